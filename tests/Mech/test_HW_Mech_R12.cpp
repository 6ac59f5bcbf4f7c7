/*
 * Checks the two calculators for R12 arrays, the fixed one made by R12FCalc and the touring one
 * made by R12TCalc. A test builds a catalogue system with R12, hands it to a calculator, runs Calc
 * and, where judged status bits or line colours count, Check after it; then it reads the public
 * results or fills lists with the report functions. Both calculators have status sets and reports
 * of their own, so tests that cover both branch on the configuration, in part through
 * IsLynR12_Fixed. Some tests assign Status by hand to see how the light and the colours follow
 * from the bits alone.
 */
#include "ClassicTestUtils.h"
#include "HW_Mech_R12Lists.h"
#include "W_Files.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// An R12 array of the catalogue: NJ18 on top, then the R1210 and the R1230 cabinets.
TClassicCatalogSystem R12(THWLynR12ConfigTypes aConfig, TClassicCounts aCounts, std::vector<double> aAngles = {})
{
    // Main counts the R1210, Down the R1230 and Bass the NJ18 cabinets. The first angle is that of
    // the top, the following ones belong to the joints downwards; some tests leave the list empty
    // or give the first angle alone.
    TClassicCatalogSystem s(QStringLiteral("LynR12"), aCounts, std::move(aAngles));
    s.Settings.LynR12ConfigType = aConfig;
    return s;
}

} // namespace

TEST(HW_Mech_R12, WeightsOfFiveR1210)
{
    struct Case
    {
        const char* name;
        THWLynR12ConfigTypes config;
        double cabinets, cluster;
    };
    // Five cabinets at 34.05 make 170.25. Both rigid bumpers add 14.5 and the cable bumper 16.25,
    // which is the whole difference between the cluster weights.
    const Case cases[] = {
        {"rigid bumper", hw12c_FixedRigid, 170.25, 184.75},
        {"rigid ST bumper", hw12c_FixedRigid_ST, 170.25, 184.75},
        {"cable bumper", hw12c_FixedCable, 170.25, 186.5},
    };
    for (const Case& c : cases) {
        auto k = R12FCalc(R12(c.config, {.Main = 5}));
        k->Calc();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_NEAR(k->MNR12, c.cabinets, 1e-9) << c.name;
        EXPECT_NEAR(k->Mcluster, c.cluster, 1e-9) << c.name;
        EXPECT_NEAR(k->Pcluster, 10 * c.cluster, 1e-9) << c.name;
    }
    // The touring calculator has its own weights: a cabinet counts 32.578 here instead of 34.05,
    // so the total is 162.89 + 20 = 182.89. Mixing up the two data sets would show at once.
    auto t = R12TCalc(R12(hw12c_Rig2, {.Main = 5}));
    t->Calc();
    EXPECT_NEAR(t->Mcluster, 5 * 32.578 + 20, 1e-9) << "the touring cabinets and bumper";
}

// Beyond a count of R1210 + R1230 + twice the NJ18 the cluster needs custom rigging:
// more than 10 for the fixed installation, more than 12 on tour.
TEST(HW_Mech_R12, QuantityLimits)
{
    struct Case
    {
        const char* name;
        THWLynR12ConfigTypes config;
        TClassicCounts counts;
        bool over;
    };
    // An NJ18 counts double: 6 + 2 * 3 = 12 is over the fixed limit, while 4 + 2 * 3 = 10 and 8 +
    // 2 = 10 just reach it and pass. On tour 8 + 2 * 2 = 12 passes and 9 + 2 * 2 = 13 does not.
    const Case cases[] = {
        {"fixed, 6 R1210 + 3 NJ18", hw12c_FixedCable, {.Main = 6, .Bass = 3}, true},
        {"fixed, 4 R1210 + 3 NJ18", hw12c_FixedCable, {.Main = 4, .Bass = 3}, false},
        {"fixed, 8 R1210 + 2 R1230", hw12c_FixedRigid, {.Main = 8, .Down = 2}, false},
        {"touring, 8 R1210 + 2 NJ18", hw12c_Rig2, {.Main = 8, .Bass = 2}, false},
        {"touring, 9 R1210 + 2 NJ18", hw12c_Rig2, {.Main = 9, .Bass = 2}, true},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = R12(c.config, c.counts);
        TChoiceItems wl;
        bool bit = false;
        // The calculators are different types with different status bits and reports, so each
        // branch keeps its own k and passes on the bit and the list for the common comparison
        // below.
        if (IsLynR12_Fixed(s.Settings)) {
            auto k = R12FCalc(s);
            k->Calc();
            k->Check();
            bit = k->Status.Contains(hwms12F_Overload_Qty);
            R12FReport_WorkingLoad(wl, s.Settings, true, *k);
        } else {
            auto k = R12TCalc(s);
            k->Calc();
            k->Check();
            bit = k->Status.Contains(hwms12T_Qty);
            R12TReport_WorkingLoad(wl, s.Settings, true, *k);
        }
        EXPECT_EQ(bit, c.over) << c.name;
        EXPECT_EQ(ChoiceTexts(wl).contains(QStringLiteral("CLUSTER REQUIRES CUSTOM DESIGNED RIGGING SYSTEM")), c.over)
            << c.name;
    }
}

TEST(HW_Mech_R12, RigAngleBelowAnNJ18IsCheckedAtConstruction)
{
    struct Case
    {
        const char* name;
        double angle;
        bool small;
    };
    for (const Case& c : {Case{"0.1 deg", 0.1, true}, Case{"0.2 deg", 0.2, false}}) {
        // The first angle is that of the NJ18 on top, the second the joint between it and the
        // first R1210, the one under test. The limit itself is allowed: 0.2 passes, 0.1 does not.
        // The assertion on Kinds makes sure that the NJ18 really is the top cabinet.
        const TClassicCatalogSystem s = R12(hw12c_FixedCable, {.Main = 4, .Bass = 1}, {0, c.angle, 1, 1, 1});
        ASSERT_EQ(s.Kinds[0], kpa_Bass);
        auto k = R12FCalc(s);
        // The bit is there as soon as the calculator exists. Calc and Check must then leave it in
        // place, since the message and the red light are expected after both have run.
        EXPECT_EQ(k->Status.Contains(hwms12F_RigAngleTooSmall), c.small) << c.name << ": before Calc";
        k->Calc();
        k->Check();
        TChoiceItems wl;
        R12FReport_WorkingLoad(wl, s.Settings, true, *k);
        EXPECT_EQ(ChoiceTexts(wl).contains(QStringLiteral("RIG-ANGLE NJ18-1210/1230 SHOULD BE >= +0.20 Deg")), c.small)
            << c.name;
        EXPECT_EQ(k->LED_Status() == 0, c.small) << c.name;
    }
}

// A rigid bumper fixation that is pushed is a connection in compression: it
// is flagged, its message is listed, and only its own line turns red.
TEST(HW_Mech_R12, RigidBumperPointInCompressionIsFlagged)
{
    struct Case
    {
        const char* name;
        std::vector<double> angles;
        THWMechR12FStatusTypes bit, negative;
        const char* message;
        const char* line;
        const char* other;
    };
    // The two rows mirror each other. Curvature to the back moves the load behind the rear point,
    // so the front one, Frp2, is pushed; the 12 degree tilt moves it ahead of the front point and
    // pushes Frp1. Each push sets two bits, one for the point out of tension and one for the
    // negative force.
    const Case cases[] = {
        {"curved back", {0, 3, 3, 3, 3, 3}, hwms12F_FrontRigNotTension, hwms12F_Negative_Frp2,
         "BUMPER FRONT CONNECTION POINT IN COMPRESSION", "Applied force on bumper front fixation point R2",
         "Applied force on bumper rear fixation point R1"},
        {"tilted forward", {12, 0, 0, 0, 0, 0}, hwms12F_RearRigNotTension, hwms12F_Negative_Frp1,
         "BUMPER REAR CONNECTION POINT IN COMPRESSION", "Applied force on bumper rear fixation point R1",
         "Applied force on bumper front fixation point R2"},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = R12(hw12c_FixedRigid, {.Main = 6}, c.angles);
        auto k = R12FCalc(s);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        const double pushed = c.negative == hwms12F_Negative_Frp2 ? k->Frp2 : k->Frp1;
        // Makes sure that the angles really bring about compression; with a positive force the
        // flags below would have nothing to prove.
        ASSERT_LT(pushed, 0) << c.name;
        EXPECT_TRUE(k->Status.Contains(c.bit)) << c.name;
        EXPECT_TRUE(k->Status.Contains(c.negative)) << c.name;
        EXPECT_EQ(k->LED_Status(), 0) << c.name;
        TChoiceItems cl, wl;
        R12FReport_Cluster(cl, s.Settings, *k, s);
        R12FReport_WorkingLoad(wl, s.Settings, true, *k);
        EXPECT_TRUE(ChoiceTexts(wl).contains(QString::fromUtf8(c.message))) << c.name;
        EXPECT_EQ(CodeOf(cl, QString::fromUtf8(c.line)), -100) << c.name;
        EXPECT_EQ(CodeOf(cl, QString::fromUtf8(c.other)), -2) << c.name << ": the other point is not in compression";
    }
}

// Each cabinet takes the wind on its own height: a single NJ18 (0.51 m high)
// in front wind under the rigid bumper, worked by hand about the bumper's
// front fixation at (0.06965 - 0.06935, -0.097), 0.16 m before the rear one.
TEST(HW_Mech_R12, FixedWindActsOnEachCabinetsOwnHeight)
{
    TClassicCatalogSystem s = R12(hw12c_FixedRigid, {.Bass = 1}, {0});
    // No wind speed is chosen, so the 325 in the hand calculation rests on the default of the
    // settings. The factor 0.697 is the width, and the minus sign stands for front wind.
    s.Settings.WindType = hww_front;
    auto k = R12FCalc(s);
    k->Calc();
    ASSERT_FALSE(k->Status_CalcError);
    const double W = -325 * 0.697, Wc = W * 0.51, G = 660, Gb = 145;
    // the wind pushes the NJ18 to the rear at half its height; the bumper hangs at its centre (0.1495, -0.0423)
    const double xFront = 0.06965 - 0.06935, zFront = -0.097;
    // Moments about the front fixation leave the rear force as the single unknown: 180.6 from the
    // cabinet, 21.6 from the bumper and -40.7 from the wind make 161.6.
    const double moment = G * (0.274 - xFront) + Gb * (0.1495 - xFront) + Wc * (0.255 - zFront);
    // The lever between the fixations is 0.16 and two sides share the load, so Frp1 is 161.6 /
    // 0.32, about 505. The sum for one side is 402.5, which leaves about -102.5 for Frp2: the
    // front fixation is pushed.
    EXPECT_NEAR(k->Frp1, moment / (2 * 0.16), 1e-9);
    EXPECT_NEAR(k->Frp1 + k->Frp2, 0.5 * (G + Gb), 1e-9) << "each side carries half the cabinet and the bumper";
    const double M0 = G * 0.274 + 0.5 * Wc * 0.51;
    // The sums of the column in the next test, with a single cabinet: Fx = Wc and Fz = G. M0 is
    // about 151.4 and A about 605.5; the quarter of the wind, 28.9, barely changes the result, so
    // S1 is about 606.2.
    const double A = (M0 - 0.0634 * G - 0.142 * Wc) / 0.208;
    EXPECT_NEAR(k->S1[0], std::hypot(A, 0.25 * Wc), 1e-9);
}

// The connecting-point loads of a column of four R1210 in wind at 72 km/h,
// worked by hand from the sums of the loads from the bottom up. Straight in
// rear wind (325 N/m2 over 0.697 m, Wc = W x 0.345 m a cabinet), the top
// cabinet carries the column: Fx = 4 Wc, Fz = 4 G, M = 4 G xgc + Wc 0.345 m 4^2 / 2,
// A = (M - 0.0634 Fz - 0.142 Fx) / 0.208, S1 = |(A, Fx / 4)|, S2 = |(Fz / 2 - A, Fx / 4)|.
// Curved (-4 deg at the top, rig angles 2, 3 and 5 deg) in front wind and
// secured from below, each cabinet at its own tilt. The touring bumper takes
// the wind on 0.675 m and splits each link as its own model says.
TEST(HW_Mech_R12, ConnectingPointLoadsOfAColumnInWind)
{
    struct Case
    {
        const char* name;
        THWLynR12ConfigTypes config;
        bool curved;
        double wlS1, wlS2v, wlS2h;   // percent of the allowed loads; S2 in wlS2v for the fixed bumper
    };
    const Case cases[] = {
        {"fixed, straight", hw12c_FixedRigid, false, 10.5827243, 4.4253429, 0},
        {"fixed, curved", hw12c_FixedRigid, true, 7.7037175, 2.4367403, 0},
        {"touring, straight", hw12c_Rig2, false, 12.7785705, 2.3450558, 7.5684375},
        {"touring, curved", hw12c_Rig2, true, 8.8426993, 4.0030891, 8.3764389},
    };
    for (const Case& c : cases) {
        // The tilt of a cabinet is the top angle less the joint angles above it, so the curved
        // column hangs at -4, -6, -9 and -14 degrees. The straight one stays at 0 throughout,
        // which is why its loads follow from the closed formula.
        TClassicCatalogSystem s = R12(c.config, {.Main = 4}, c.curved ? std::vector<double>{-4, 2, 3, 5}
                                                                    : std::vector<double>{0, 0, 0, 0});
        s.Settings.WindType = c.curved ? hww_front : hww_rear;
        s.Settings.WindSpeedType = hwws_72;
        s.Settings.SecType = c.curved ? hws_FromBottom : hws_Not;
        if (c.config == hw12c_FixedRigid) {
            auto k = R12FCalc(s);
            k->Calc();
            ASSERT_FALSE(k->Status_CalcError) << c.name;
            // The expected percentages are written with seven decimals, so their rounding stays
            // well below the tolerance of 1e-6.
            EXPECT_NEAR(k->WL_S1, c.wlS1, 1e-6) << c.name;
            EXPECT_NEAR(k->WL_S2, c.wlS2v, 1e-6) << c.name;
        } else {
            auto k = R12TCalc(s);
            k->Calc();
            ASSERT_FALSE(k->Status_CalcError) << c.name;
            EXPECT_NEAR(k->WL_S1, c.wlS1, 1e-6) << c.name;
            // The touring model judges S2 by two separate ratios where the fixed one has a single
            // WL_S2; the column wlS2h stays unused for the fixed rows.
            EXPECT_NEAR(k->WL_S2v, c.wlS2v, 1e-6) << c.name;
            EXPECT_NEAR(k->WL_S2h, c.wlS2h, 1e-6) << c.name;
        }
    }
}

TEST(HW_Mech_R12, WithoutWindTheRiggingPointsCarryTheCluster)
{
    for (THWLynR12ConfigTypes config : {hw12c_FixedCable, hw12c_Rig2}) {
        const TClassicCatalogSystem s = R12(config, {.Main = 6, .Down = 1, .Bass = 2}, {3, 1, 2, 2, 3, 3, 4, 5, 8});
        // Both calculators fill the same four values so that one comparison serves them. The share
        // differs because the fixed calculator gives the forces for one side of the bumper, half
        // the weight, and the touring one gives them for the whole cluster.
        double frp1 = 0, frp2 = 0, m = 0, share = 0;
        if (config == hw12c_FixedCable) {
            auto k = R12FCalc(s);
            k->Calc();
            ASSERT_FALSE(k->Status_CalcError);
            frp1 = k->Frp1, frp2 = k->Frp2, m = k->Mcluster, share = 0.5;
        } else {
            auto k = R12TCalc(s);
            k->Calc();
            ASSERT_FALSE(k->Status_CalcError);
            frp1 = k->Frp1, frp2 = k->Frp2, m = k->Mcluster, share = 1;
            // The shares weighted by the positions of their points must give the moment of the
            // full weight at its centre; a swap of front and rear would keep the sum right and
            // fail here.
            EXPECT_NEAR(k->Mcluster_rp1 * k->Xrp1 + k->Mcluster_rp2 * k->Xrp2, m * k->Xgc_cluster, 1e-9)
                << "the shares balance about the centre of gravity";
        }
        EXPECT_NEAR(frp1 + frp2, share * 10 * m, 1e-6) << config;
    }
}

TEST(HW_Mech_R12, OneRiggingPointPicksTheHoleAboveTheCentreOfGravity)
{
    struct Case
    {
        const char* name;
        double bumperAngle;
        bool inRange;
        int32_t index, holeStatus, holeIndex;
    };
    // Index_Rp runs from 0 at the rear end to 34 at the front end, while Get_HoleParams counts
    // from the middle hole: 34 becomes 17, 0 becomes -17 and 19 becomes 2. When the centre of
    // gravity lies outside the row, the end hole on that side is kept and AngleOK is false.
    const Case cases[] = {
        {"centre of gravity in front of the hole row", 30, false, 34, 0, 17},
        {"behind the hole row", -30, false, 0, 0, -17},
        {"straight", 0, true, 19, 1, 2},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = R12(hw12c_Rig1, {.Main = 8}, {c.bumperAngle});
        auto k = R12TCalc(s);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_EQ(k->AngleOK, c.inRange) << c.name;
        EXPECT_EQ(k->Index_Rp, c.index) << c.name;
        EXPECT_EQ(k->Status.Contains(hwms12T_AngleOutOfRange), !c.inRange) << c.name;
        EXPECT_EQ(k->GetHole_Status(), c.holeStatus) << c.name;
        int32_t hole = 0;
        double angle = 0, delta = 0;
        k->Get_HoleParams(hole, angle, delta);
        EXPECT_EQ(hole, c.holeIndex) << c.name;
        // The cluster turns until its centre lies below the chosen hole, so the angle reported is
        // the one asked for plus this correction.
        EXPECT_NEAR(angle, c.bumperAngle + delta, 1e-9) << c.name;
        // The unused front point holds a tiny positive force, which is neither a push nor an
        // overload, so its bits must stay clear.
        EXPECT_FALSE(k->Status.Contains(hwms12T_Negative_Frp2)) << c.name << ": the unused point carries 0.001 N";
        EXPECT_FALSE(k->Status.Contains(hwms12T_Overload_Frp2)) << c.name;
        EXPECT_NEAR(k->Frp1, 10 * k->Mcluster, 1e-9) << c.name << ": one point carries everything";
        if (c.inRange) {
            // the chosen hole is the nearest, and the cluster hangs with its centre below it
            EXPECT_NEAR(std::atan((k->Xgc_cluster - k->Xrp) / (k->Zgc_cluster - k->Zrp)), k->DeltaFibump, 1e-12);
            // The holes are 0.0175 apart, so the nearest one is at most half of that, 0.00875,
            // from the centre of gravity. The factor 1.001 leaves room for rounding when the
            // centre falls midway between two holes.
            EXPECT_LE(std::fabs(k->Xrp - k->Xgc_cluster), 0.0175 / 2 * 1.001) << c.name;
        }
        TChoiceItems wl;
        R12TReport_WorkingLoad(wl, s.Settings, true, *k);
        EXPECT_EQ(ChoiceTexts(wl).contains(QStringLiteral("ANGLE OUT OF RANGE")), !c.inRange) << c.name;
    }
}

TEST(HW_Mech_R12, TrafficLight)
{
    using F = THWMechR12FStatusSet;
    using T = THWMechR12TStatusSet;
    struct Case
    {
        const char* name;
        F fixed;
        T touring;
        int32_t led;
    };
    // Warnings give yellow as long as they stand alone, whether one or two; a single error beside
    // them makes the light red. An empty status is red as well, so a calculator that has judged
    // nothing never shows green.
    const Case cases[] = {
        {"only OK", {hwms12F_OK}, {hwms12T_OK}, 1},
        {"a warning", {hwms12F_FrontRigNotTensionNearly}, {hwms12T_AngleNearly}, 2},
        {"both warnings", {hwms12F_FrontRigNotTensionNearly, hwms12F_RearRigNotTensionNearly},
         {hwms12T_RearRigNotTensionNearly, hwms12T_AngleNearly}, 2},
        {"a warning and an error", {hwms12F_FrontRigNotTensionNearly, hwms12F_Overload_S2},
         {hwms12T_AngleNearly, hwms12T_Overload_S1}, 0},
        {"the calculation error", {hwms12F_CalcError}, {hwms12T_CalcError}, 0},
        {"nothing judged", {}, {}, 0},
    };
    for (const Case& c : cases) {
        // Calc is not run here: the light has to follow from the assigned status alone.
        auto f = R12FCalc(R12(hw12c_FixedCable, {.Main = 4}));
        f->Status = c.fixed;
        EXPECT_EQ(f->LED_Status(), c.led) << c.name;
        auto t = R12TCalc(R12(hw12c_Rig1, {.Main = 4}));
        t->Status = c.touring;
        EXPECT_EQ(t->LED_Status(), c.led) << c.name;
    }
    auto t = R12TCalc(R12(hw12c_Rig1, {.Main = 4}));
    t->Status = {hwms12T_AngleNearly};
    // The hole status uses the scale of the light: 0 for out of range and 1 for good in the test
    // above, 2 for the warning here.
    EXPECT_EQ(t->GetHole_Status(), 2);
}

// A line takes its colour from the bits of its own mask: a warning elsewhere
// in the status never turns an overload into a warning.
TEST(HW_Mech_R12, EachLineIsColouredByItsOwnMask)
{
    const TClassicCatalogSystem s = R12(hw12c_FixedCable, {.Main = 6});
    auto k = R12FCalc(s);
    k->Calc();
    k->Check();
    // The status mixes a warning for the front point with an overload of S2. The S2 line must be
    // red, code -100, the lines of the front point yellow, code 50 or -50, and the S1 line,
    // touched by neither bit, stays at -2.
    k->Status = {hwms12F_FrontRigNotTensionNearly, hwms12F_Overload_S2};
    TChoiceItems cl;
    R12FReport_Cluster(cl, s.Settings, *k, s);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied force on plates front connecting point S2")), -100);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Gravity center to front rigging point (A2)")), 50);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Weight on front rigging point (M2)")), 50);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied force on QWFN front suspension point R2")), -50);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied force on plates rear connecting point S1")), -2);

    // the single rigging point of a touring array follows its own overload and push
    const TClassicCatalogSystem one = R12(hw12c_Rig1, {.Main = 6});
    auto t = R12TCalc(one);
    t->Calc();
    t->Check();
    // Each bit is set alone, so that either one must suffice to turn the line red. The tab in the
    // label ends it after R, which keeps the lines of points R1 and R2 from matching.
    for (THWMechR12TStatusTypes bit : {hwms12T_Overload_Frp1, hwms12T_Negative_Frp1}) {
        t->Status = {bit};
        TChoiceItems tl;
        R12TReport_Cluster(tl, one.Settings, *t, one);
        EXPECT_EQ(CodeOf(tl, QStringLiteral("Applied force on bumper rigging point R\t")), -100) << bit;
    }
}

TEST(HW_Mech_R12, ClusterListsOfTheConfigurations)
{
    struct Case
    {
        const char* name;
        THWLynR12ConfigTypes config;
        QStringList present, absent;
        const char* firstAngleLabel;
    };
    // The labels change with the way the array hangs. A single rigging point has no distances or
    // shares between points, and the rigid fixed bumper has no angle of its own, so its list names
    // the angle of the top cabinet and the angle sequence starts with TopCab instead of Bumper.
    const Case cases[] = {
        {"one rigging point",
         hw12c_Rig1,
         {"Rigging point height\t", "Front clearance from rigging point (C2)\t",
          "Rear clearance from rigging point (C1)\t", "Cluster weight (M)\t",
          "Applied force on bumper rigging point R\t"},
         {"Distance between rigging points (A)\t", "Gravity center to front rigging point (A2)\t",
          "Rear rigging point height\t", "Applied force on bumper front rigging point R2\t"},
         "Bumper"},
        {"two motors",
         hw12c_Rig2,
         {"Distance between rigging points (A)\t", "Weight on front rigging point (M2)\t", "Bumper angle\t",
          "Applied force on Y-Arc rear connecting point S1\t"},
         {"Rigging point height\t"},
         "Bumper"},
        {"fixed rigid",
         hw12c_FixedRigid,
         {"Top cabinet angle\t", "Allowed force on bumper front fixation point R2\t+/-10.3 kN",
          "Applied force on plates rear connecting point S1\t"},
         {"Weight on front rigging point (M2)\t", "Bumper angle\t"},
         "TopCab"},
        {"fixed cable",
         hw12c_FixedCable,
         {"Bumper angle\t", "Weight on rear rigging point (M1)\t",
          "Allowed force on QWFN rear suspension point R1\t+/-2.01 kN"},
         {"Top cabinet angle\t"},
         "Bumper"},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = R12(c.config, {.Main = 6, .Bass = 1}, {4, 1, 1, 2, 2, 3, 3});
        TChoiceItems cl, angles;
        if (IsLynR12_Fixed(s.Settings)) {
            auto k = R12FCalc(s);
            k->Calc();
            k->Check();
            R12FReport_Cluster(cl, s.Settings, *k, s);
            R12FReport_AngleSequence(angles, *k);
        } else {
            auto k = R12TCalc(s);
            k->Calc();
            k->Check();
            R12TReport_Cluster(cl, s.Settings, *k, s);
            R12TReport_AngleSequence(angles, *k);
        }
        const QStringList t = ChoiceTexts(cl);
        EXPECT_EQ(t.mid(0, 4), (QStringList{"//CLUSTER", "Cluster type\tR12 flown array",
                                            "R1210 line-array element (Main) Qty\t6",
                                            "NJ18 flown subwoofer (Bass) Qty\t1"}))
            << c.name;
        for (const QString& p : c.present)
            EXPECT_NE(CodeOf(cl, p), -999) << c.name << ": " << p.toStdString();
        // CodeOf answers -999 when no line matches the text, which is how presence and absence are
        // told apart here.
        for (const QString& p : c.absent)
            EXPECT_EQ(CodeOf(cl, p), -999) << c.name << ": " << p.toStdString();
        EXPECT_EQ(t.last(), QStringLiteral(" ")) << c.name;
        // Two lines come before the seven cabinets, so the first cabinet stands at position 2 and
        // the last at 8. The assertion guards the two reads that follow.
        ASSERT_EQ(angles.Count(), 9) << c.name;
        EXPECT_EQ(angles.Text(2), QString::fromUtf8(c.firstAngleLabel) + QStringLiteral("   \t4.00\t4.00")) << c.name;
        // The last column is the running angle: 4 - 1 - 1 - 2 - 2 - 3 - 3 = -8. Below the top line
        // the cabinets are numbered from 1, so the seventh carries the number 6.
        EXPECT_EQ(angles.Text(8), QStringLiteral("6   \t3.00\t-8.00")) << c.name;
    }
}

TEST(HW_Mech_R12, DebugFileHoldsTheTraceOfTheLastCalculation)
{
    struct Case
    {
        const char* name;
        THWLynR12ConfigTypes config;
        QStringList lines;
    };
    // The fixed weight 134.1 is two cabinets at 34.05 and an NJ18 at 66. The touring weight
    // appears in the trace rounded to two decimals.
    const Case cases[] = {
        {"fixed", hw12c_FixedCable,
         {"NJ18\t1\t0\t0", "MNR12\tMNR12\t134.1", "IsCable\tC\ttrue", "2.1.2  Total Weight of cluster"}},
        {"touring", hw12c_Rig1,
         {"R1210\t0\t1\t1", "Mcluster\tMcluster\t153.16", "IsOneRigPoint\tC\ttrue", "One Rigging Point Position"}},
    };
    for (const Case& c : cases) {
        // Tracing is switched on before the calculator is made and lasts until the end of this
        // pass, so the calculation after the loop runs without it.
        TMechDebugEnv env(true);
        const TClassicCatalogSystem s = R12(c.config, {.Main = 2, .Bass = 1}, {0, 1, 1});
        QStringList trace;
        if (IsLynR12_Fixed(s.Settings)) {
            auto k = R12FCalc(s);
            k->Calc();
            trace = k->Get_TestLines();
        } else {
            auto k = R12TCalc(s);
            k->Calc();
            trace = k->Get_TestLines();
        }
        for (const QString& l : c.lines) EXPECT_TRUE(trace.contains(l)) << c.name << ": " << l.toStdString();
        QFile f(GetAppDataFolder() + QStringLiteral("KP1_DebugFile.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.name;
        // The file has to begin with the lines held in memory, so no trace of an earlier
        // calculation may stand before them. Taking just as many lines as the trace has ignores
        // what follows, such as the empty piece that split yields after a final line break.
        EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')).mid(0, trace.size()), trace) << c.name;
    }
    const TClassicCatalogSystem quiet = R12(hw12c_Rig2, {.Main = 2});
    auto k = R12TCalc(quiet);
    k->Calc();
    EXPECT_TRUE(k->Get_TestLines().isEmpty()) << "without the switch nothing is traced";
}
