/*
 * Checks the mechanical analysis of QRT clusters and the report lists built from it. Nearly every
 * test builds a THWMechCalc_QRT, runs Calc and reads its fields, status set or LED_Status; the
 * report tests then pass the same object with a TQRTCatalogSystem to the QRTReport functions and
 * compare lines and colour codes. Calc has to run before results are read, except where a test
 * writes FStatus or FClusterGCy itself to drive a single method. The larger tests are tables of
 * named cases whose lambdas build each calculation inside the loop. Expected loads are worked out
 * from masses, lengths and moments in a frame where x grows towards the rear and z grows
 * downwards.
 */
#include "HW_Mech_QRT.h"

#include "QRTTestUtils.h"
#include "W_Files.h"
#include "W_Math2.h"
#include "W_Strings.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

// The product name handed to TQRTCatalogSystem decides which report comes out: with the stacked
// name used further down, the same finished calculation yields no analysis lines. Flown clusters
// with cabinets and flown clusters of subs therefore need their own names.
const QString Flown = QStringLiteral("QRT_Cluster_Flown");
const QString FlownSubs = QStringLiteral("QRT_ClusterSubs_Flown");

TLynQRTMechRec SubSettings(THWQRTR118MotorTypes aMotors, TQRTClusterSubsTypes aArrangement)
{
    TLynQRTMechRec r;
    // The defaults go in first and the two R118 fields are written afterwards, so the arguments
    // win over whatever the initialiser puts there.
    InitLynQRTMechRec(r, false);
    r.R118MotorType = aMotors;
    r.R118Type = aArrangement;
    return r;
}

/// What every finished calculation must hold: no calculation error and finite results.
void ExpectFiniteResults(const THWMechCalc_QRT& c, const std::string& aName)
{
    // Finiteness is the only thing tested here; the error flag is left to the caller, so
    // calculations that ended in an error can be passed too. The list is kept by hand: a new
    // result field is covered only once it is added.
    for (double x : {c.FMcluster, c.FMcluster_rp1, c.FMcluster_rp2, c.FClusterGC.x, c.FClusterGC.z, c.FF1, c.FF2,
                     c.FFc, c.FC1_max, c.FC2_max, c.FMBI_max, c.FWL_QRT, c.FSF_QRT, c.FHrp1, c.FZlower, c.FCL1,
                     c.FClusterDim.D, c.Falpha, c.Frp0.z, c.FFlexa_Index_rp, c.FLBumpHole.DeltaAngle, c.FClusterGCy})
        EXPECT_TRUE(std::isfinite(x)) << aName;
}

} // namespace

// Baseline worked by hand. Four cabinets of 59 give 236, the other parts add 57.9, and the total
// is 293.9, which the report and debug file tests expect again. The height is 4 * 0.35 = 1.4. A
// change to any of these masses has to be carried through all three tests.
TEST(HW_Mech_QRT, FourMainCabinetsInOneColumn)
{
    auto c = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4});
    c->Calc();
    EXPECT_FALSE(c->FStatus_CalcError);
    EXPECT_EQ(c->FBumperMode, 3);
    EXPECT_DOUBLE_EQ(c->FMNqrt, 236);
    EXPECT_NEAR(c->FMcluster, 236 + 23.5 + 15.4 + 9 + 0 + 5 + 5, 1e-9);
    EXPECT_NEAR(c->FDimNQRT.H, 1.4, 1e-12);
    EXPECT_NEAR(c->FClusterDim.W, 0.6, 1e-12);
    EXPECT_NEAR(c->FF1 + c->FF2, c->Get_ClusterWeight(), 1e-9);
    EXPECT_EQ(c->LED_Status(), 1) << "four K46 on two motors are a safe cluster";
}

// Whatever the bumper mode, the rigging points carry the whole cluster.
TEST(HW_Mech_QRT, EveryBumperModeBalancesTheClusterWeight)
{
    // How the load reaches the motors decides which equations apply. With TwoPoint both points
    // pull vertically, with OnePoint everything hangs on FF1, and with Bridle two slanted legs
    // meet at Frp0, so only their vertical parts add up to the weight.
    enum TModel { TwoPoint, OnePoint, Bridle };
    struct Case
    {
        const char* name;
        // A factory rather than a finished object: each calculation is created when its row runs.
        // Lambdas that capture by reference rely on the column constants below, which outlive the
        // loop.
        std::function<std::unique_ptr<THWMechCalc_QRT>()> make;
        int32_t mode;
        TModel model;
    };
    const TQRTColumn six{.Main = 6};
    const TQRTColumn k46k28{.Main = 4, .Down = 2};
    const TQRTColumn k28{.Down = 6};
    // The mode is an expected result, not an input: Calc has to derive it from rigging mode,
    // bumper direction, top accessory, column count and cabinet kinds. Modes 1 to 20 all appear,
    // and 7 appears twice, because subs on two motors share it with the plain installation. A new
    // mode needs its own row.
    const Case cases[] = {
        {"one motor down", [&] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Down), six); }, 1, Bridle},
        {"one motor up", [&] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Up), six); }, 2, Bridle},
        {"two motors, two columns", [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), six, 2); }, 3, TwoPoint},
        {"chain down", [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Chain, hcqrd_Down), six); }, 4, TwoPoint},
        {"chain up, three columns", [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Chain, hcqrd_Up), six, 3); }, 5,
         TwoPoint},
        {"two motors up", [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Up), six); }, 6, TwoPoint},
        {"installation", [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Fixed), six); }, 7, TwoPoint},
        {"one motor, LWB rear",
         [&] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Down, hwqrk_LWBrear), k46k28, 2); }, 8, Bridle},
        {"one motor, LWB front",
         [&] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Up, hwqrk_LWBfront), k46k28, 2); }, 9, Bridle},
        {"two motors, LWB rear",
         [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_LWBrear), k46k28, 2); }, 10,
         TwoPoint},
        {"two motors, LWB front",
         [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Up, hwqrk_LWBfront), k46k28, 2); }, 11,
         TwoPoint},
        {"installation, LWB rear",
         [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Fixed, hcqrd_Down, hwqrk_LWBrear), k46k28, 2); }, 12,
         TwoPoint},
        {"installation, LWB front",
         [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Fixed, hcqrd_Down, hwqrk_LWBfront), k46k28, 2); }, 13,
         TwoPoint},
        {"subs on one motor",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_1Motor, qrtsr_FRFR), 4, 2, 8); }, 14,
         OnePoint},
        {"subs on two motors",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_2Motors, qrtsr_FR), 4, 1, 8); }, 7, TwoPoint},
        {"FLEXA down", [&] { return QRTCalc(QRTSettings(hwqrt_FlexaBumper, hcqrd_Down), six); }, 15, OnePoint},
        {"FLEXA up", [&] { return QRTCalc(QRTSettings(hwqrt_FlexaBumper, hcqrd_Up), six); }, 16, OnePoint},
        {"K28 light bumper, two motors",
         [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_LBumpK28), k28); }, 17, TwoPoint},
        {"K28 light bumper, one motor",
         [&] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Down, hwqrk_LBumpK28), k28); }, 18, OnePoint},
        {"K28 light bumper, installation",
         [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Fixed, hcqrd_Down, hwqrk_LBumpK28), k28); }, 19, TwoPoint},
        {"K28 one-motor installation", [&] { return QRTCalc(QRTSettings(hwqrt_1Motor_Fixed), k28); }, 20, OnePoint},
    };
    for (const Case& c : cases) {
        auto calc = c.make();
        calc->Calc();
        // A failed ASSERT leaves the whole test, so the rows after it do not run. That is accepted
        // here because with a calculation error or a wrong mode the load equations below would say
        // nothing useful.
        ASSERT_FALSE(calc->FStatus_CalcError) << c.name;
        ASSERT_EQ(calc->FBumperMode, c.mode) << c.name;
        ExpectFiniteResults(*calc, c.name);
        EXPECT_FALSE(calc->FStatus.IsEmpty()) << c.name;
        const double g = calc->Get_ClusterWeight();
        EXPECT_NEAR(calc->FMcluster_rp1 + calc->FMcluster_rp2, calc->FMcluster, 1e-9) << c.name;
        // Moment balance about x = 0: the two mass shares at their points must equal the whole
        // mass at the centre of gravity. Together with the sum above this fixes both shares,
        // provided the two points differ in x.
        EXPECT_NEAR(calc->FMcluster_rp1 * calc->FPos_rp1.x + calc->FMcluster_rp2 * calc->FPos_rp2.x,
                    calc->FMcluster * calc->FClusterGC.x, 1e-9)
            << c.name << ": the shares balance about the centre of gravity";
        switch (c.model) {
        case TwoPoint:
            EXPECT_NEAR(calc->FF1 + calc->FF2, g, 1e-6) << c.name;
            // The factor 10 turns a mass share into a force. The rows leave the wind setting at
            // its default, so the front force has to be the plain share with nothing added.
            EXPECT_NEAR(calc->FF1, calc->FMcluster_rp1 * 10, 1e-6) << c.name;
            break;
        case OnePoint:
            EXPECT_NEAR(calc->FF1, g, 1e-6) << c.name;
            EXPECT_EQ(calc->FF2, 0) << c.name;
            break;
        case Bridle: {
            const THWGCRec &p0 = calc->Frp0, &p1 = calc->FPos_rp1, &p2 = calc->FPos_rp2;
            // Both angles are measured from the vertical, outwards from the ring at p0. Since z
            // grows downwards, p1.z - p0.z is positive when the ring is above the bumper. Swapping
            // the operands in only one of the two lines would break the sum used for Fgamma.
            const double g1 = std::atan2(p0.x - p1.x, p1.z - p0.z), g2 = std::atan2(p2.x - p0.x, p2.z - p0.z);
            EXPECT_TRUE(calc->FIsBridleLengthOK) << c.name;
            EXPECT_NEAR(calc->FF1 * std::cos(g1) + calc->FF2 * std::cos(g2), g, 1e-6) << c.name << ": vertical";
            // Without wind the sideways pulls of the two legs have to cancel; the wind test below
            // expects a difference instead.
            EXPECT_NEAR(calc->FF1 * std::sin(g1), calc->FF2 * std::sin(g2), 1e-6) << c.name << ": horizontal";
            EXPECT_NEAR(calc->Fgamma, (g1 + g2) * WConst::RadToDeg, 1e-9) << c.name;
            break;
        }
        }
    }
}

TEST(HW_Mech_QRT, WindShiftsTheLoadBetweenTheRiggingPoints)
{
    TLynQRTMechRec r = QRTSettings(hwqrt_2Motors_Hoist);
    // Only the wind is changed, so whatever moves between the two points comes from it. The wind
    // pushes horizontally and therefore must not alter the sum of the vertical forces.
    r.WindType = hww_front;
    auto open = QRTCalc(r, {.Main = 6});
    open->Calc();
    ASSERT_FALSE(open->FStatus_CalcError);
    EXPECT_NEAR(open->FF1 + open->FF2, open->Get_ClusterWeight(), 1e-6) << "wind adds no weight";
    // Wind force per metre of cluster height, negative for wind from the front: -325 * 0.575 =
    // -186.875. With six cabinets h is 2.1, so the whole push is about -392.4.
    const double w = -325 * 0.575, h = open->FDimNQRT.H;
    // The push acts at half the height. Its lever runs from the front rigging point down to there,
    // and dividing the moment by the distance between the points gives the load that changes
    // sides. With a negative w and the rear point behind the front one dF is negative, so
    // subtracting it raises FF1.
    const double dF = w * h * (0.5 * h - open->FPos_rp1.z) / (open->FPos_rp2.x - open->FPos_rp1.x);
    EXPECT_NEAR(open->FF1, open->FMcluster_rp1 * 10 - dF, 1e-6);

    // Same record and column with only the restraint added, so dF has to vanish and FF1 has to
    // fall back to its plain mass share.
    r.SecType = hws_FromBottom;
    auto secured = QRTCalc(r, {.Main = 6});
    secured->Calc();
    ASSERT_FALSE(secured->FStatus_CalcError);
    EXPECT_NEAR(secured->FF1, secured->FMcluster_rp1 * 10, 1e-6) << "the restraint takes the wind moment";

    // one motor on a bridle: the legs balance the wind besides the weight
    TLynQRTMechRec b = QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Down);
    b.WindType = hww_rear;
    auto bridle = QRTCalc(b, {.Main = 6});
    bridle->Calc();
    ASSERT_FALSE(bridle->FStatus_CalcError);
    const THWGCRec &p0 = bridle->Frp0, &p1 = bridle->FPos_rp1, &p2 = bridle->FPos_rp2;
    const double g1 = std::atan2(p0.x - p1.x, p1.z - p0.z), g2 = std::atan2(p2.x - p0.x, p2.z - p0.z);
    // Rear wind counts positive, hence no minus sign here. The legs no longer cancel sideways:
    // their difference must take up the push of 325 * 0.575 * 2.1, about 392.4, while the vertical
    // parts still add up to the weight alone.
    EXPECT_NEAR(bridle->FF1 * std::sin(g1) - bridle->FF2 * std::sin(g2), 325 * 0.575 * bridle->FDimNQRT.H, 1e-6);
    EXPECT_NEAR(bridle->FF1 * std::cos(g1) + bridle->FF2 * std::cos(g2), bridle->Get_ClusterWeight(), 1e-6);
}

// The restraint of a secured cluster acts once, at the lower end of the
// compression device. Two cabinets at 0 degrees, worked by hand.
TEST(HW_Mech_QRT, RestraintEntersTheCompressionForceOnce)
{
    TLynQRTMechRec r = QRTSettings(hwqrt_2Motors_Hoist);
    r.WindType = hww_front;
    r.SecType = hws_FromBottom;
    auto c = QRTCalc(r, {.Main = 2});
    c->Calc();
    ASSERT_FALSE(c->FStatus_CalcError);
    const double w = -325 * 0.575, h = 0.7;
    // At 0 degrees the points can be written down directly. z is negative above the reference
    // level and positive below it, so cp4, the lower end of the device, lies at 0.094 + 0.7 =
    // 0.794.
    const THWGCRec rp1{-0.36, -0.1965}, cp3{0.5552, -0.0956}, cp4{0.503, 0.094 + h};
    // Moments about the front rigging point give the force of the restraint at cp4. The push is
    // -186.875 * 0.7 = -130.8 with a lever of 0.35 + 0.1965 = 0.5465, the restraint has a lever of
    // 0.794 + 0.1965 = 0.9905, and fbr is about -72.2.
    const double fbr = w * h * (0.5 * h - rp1.z) / (cp4.z - rp1.z);
    // Slant of the device against the vertical. The lower end lies slightly further forward than
    // the upper one, so the angle is small and negative, about -3.4 degrees.
    const double chain = std::atan2(cp4.x - cp3.x, cp4.z - cp3.z);
    // moment about the top of the lower cabinet: restraint, weight and wind of that cabinet
    const double moment = -fbr * (cp4.z - 0.35) + 590 * 0.09 + w * 0.35 * 0.5 * 0.35;
    // Lever of the slanted force about the same pivot: 0.502 from the vertical part and 0.026 from
    // the horizontal part, about 0.528 in all.
    const double lever = std::cos(chain) * cp4.x - std::sin(chain) * (cp4.z - 0.35);
    // 73.7 / 0.528 gives about 139.5. A negative quotient is taken as zero, so the expected force
    // never changes sign.
    EXPECT_NEAR(c->FFc, std::max(0.0, moment / lever), 1e-6);
}

TEST(HW_Mech_QRT, WorkingLoadIsRoundedAndGivesTheSafetyFactor)
{
    struct Case
    {
        double max, wl, sf;
    };
    // The load is rounded to whole percent with halves going up, as 100.5 becoming 101 shows. The
    // safety factor is then 4 * 100 divided by the rounded load, with one decimal. The 33.3 row
    // tells the two apart: 400 / 33 gives 12.1, while 400 / 33.3 would give 12.0.
    const Case cases[] = {{80.4, 80, 5.0}, {100.5, 101, 4.0}, {100.4, 100, 4.0}, {33.3, 33, 12.1}, {0.5, 1, 400}};
    for (const Case& c : cases) {
        double wl = 0, sf = 0;
        QRTWorkingLoadAndSafetyFactor(c.max, 4, wl, sf);
        EXPECT_EQ(wl, c.wl) << c.max;
        EXPECT_NEAR(sf, c.sf, 1e-9) << c.max;
    }
    double wl = 0, sf = 0;
    // 0.4 rounds to a load of 0, so the division has no answer and the function throws. Calc
    // itself must not let an exception out, which the broken input test below checks.
    EXPECT_THROW(QRTWorkingLoadAndSafetyFactor(0.4, 4, wl, sf), EZeroDivide) << "no load has no safety factor";
}

TEST(HW_Mech_QRT, PreChecksStopWithTheirOwnBitOnly)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<THWMechCalc_QRT>()> make;
        THWMechQRTStatusTypes bit;
    };
    // Combinations refused before any mechanics are worked out. A configuration often breaks more
    // than one rule, for instance a short K28-only cluster in two columns, so the order of the
    // checks inside Calc decides which bit is reported.
    const Case cases[] = {
        {"no cabinets", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {}); }, hwmqrt_NoData},
        {"K28 only in two columns", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Down = 4}, 2); },
         hwmqrt_K28Only_C1},
        {"FLEXA in two columns", [] { return QRTCalc(QRTSettings(hwqrt_FlexaBumper), {.Main = 4}, 2); },
         hwmqrt_FlexaBumper_C1},
        {"K28 in three columns", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4, .Down = 1}, 3); },
         hwmqrt_K28NotAllowed},
        {"one motor in three columns", [] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist), {.Main = 4}, 3); },
         hwmqrt_ConfigNotSupported},
        {"subs back to back on two motors",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_2Motors, qrtsr_FRBA_B2B), 4, 2, 8); },
         hwmqrt_ConfigNotSupported},
    };
    for (const Case& c : cases) {
        auto calc = c.make();
        calc->Calc();
        // The whole set is compared, not just the one bit, so a pre-check that runs on and
        // collects further bits fails here. A refusal is also kept apart from a calculation error:
        // the error flag stays false, yet the light is red.
        EXPECT_EQ(calc->FStatus, THWMechQRTStatusSet{c.bit}) << c.name;
        EXPECT_FALSE(calc->FStatus_CalcError) << c.name;
        EXPECT_EQ(calc->LED_Status(), 0) << c.name;
        EXPECT_EQ(calc->FMcluster, 0) << c.name << ": nothing was calculated";
    }
}

TEST(HW_Mech_QRT, K28OnlyInTwoColumnsReportsOnlyItsMessage)
{
    const TQRTColumn col{.Down = 4};
    auto c = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), col, 2);
    c->Calc();
    // The catalogue entry is built from the same column as the calculation, because the reports
    // take both.
    const TQRTCatalogSystem sys(Flown, col);
    TChoiceItems cluster, load;
    QRTReport_Cluster(cluster, *c, sys);
    EXPECT_EQ(ChoiceTexts(cluster), (QStringList{"//CLUSTER", "Cluster type\tQRT flown cluster",
                                           "K28 cluster down-fill (Down) Qty\t4"}));
    QRTReport_WorkingLoad(load, *c, sys);
    const QStringList t = ChoiceTexts(load);
    // Guards the slices below: with fewer than three lines, size() - 3 would be negative.
    ASSERT_GE(t.size(), 3);
    // Calc stopped at the pre-check, so both figures are still 0 and have to be printed as such
    // instead of being left out.
    EXPECT_EQ(t.mid(0, 4), (QStringList{"//WORKING LOAD - SAFETY FACTOR", "QRT Cluster",
                                        "% allowed working load (safety factor 4)\t0",
                                        "Safety factor for 100% allowed working load\t0"}));
    EXPECT_EQ(t.mid(t.size() - 3),
              (QStringList{"CHECK WITH WIND FORCES IF OUTDOORS", " ",
                           "K28-ONLY NOT ALLOWED IN MULTI-COLUMN CONFIGURATIONS"}));
    // 100 is the colour code for red; the message belongs to the last line of the list.
    EXPECT_EQ(load.Object(load.Count() - 1), 100);
}

TEST(HW_Mech_QRT, EveryQuantityLimitIsTested)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<THWMechCalc_QRT>()> make;
        THWMechQRTStatusTypes bit;
        bool exceeded;
        const char* message;
    };
    const auto k28Only = QRTSettings(hwqrt_2Motors_Hoist);
    const auto lbump = QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Down, hwqrk_LBumpK28);
    const char* const k28Max = "K28 MAX QUANTITY EXCEEDED (18)";
    const char* const max = "MAX QUANTITY EXCEEDED";
    // Most limits are tested on both sides, one cabinet above and exactly at the limit, so an
    // off-by-one shows up. The FLEXA limit is not a plain count of cabinets: nine K46 exceed it,
    // but six K46 with three K28, also nine cabinets, do not.
    const Case cases[] = {
        {"25 K28", [&] { return QRTCalc(k28Only, {.Down = 25}); }, hwmqrt_Qty_K28_F18, true, k28Max},
        {"19 K28", [&] { return QRTCalc(k28Only, {.Down = 19}); }, hwmqrt_Qty_K28_F18, true, k28Max},
        {"18 K28", [&] { return QRTCalc(k28Only, {.Down = 18}); }, hwmqrt_Qty_K28_F18, false, k28Max},
        {"19 R118",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_1Motor, qrtsr_FR), 19, 1, 12); },
         hwmqrt_Qty_R118_F18, true, max},
        {"18 R118",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_1Motor, qrtsr_FR), 18, 1, 12); },
         hwmqrt_Qty_R118_F18, false, max},
        {"13 K46 on one motor in two columns",
         [] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist), {.Main = 13}, 2); }, hwmqrt_Qty_F12, true, max},
        {"12 K46 on one motor in two columns",
         [] { return QRTCalc(QRTSettings(hwqrt_1Motor_Hoist), {.Main = 12}, 2); }, hwmqrt_Qty_F12, false, max},
        {"29 K46 on two motors", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 29}); },
         hwmqrt_Qty_F28, true, max},
        {"28 K46 on two motors", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 28}); },
         hwmqrt_Qty_F28, false, max},
        {"9 K46 on the FLEXA bumper", [] { return QRTCalc(QRTSettings(hwqrt_FlexaBumper), {.Main = 9}); },
         hwmqrt_Qty_F8, true, max},
        {"6 K46 and 5 K28 on the FLEXA bumper",
         [] { return QRTCalc(QRTSettings(hwqrt_FlexaBumper), {.Main = 6, .Down = 5}); }, hwmqrt_Qty_F8, true, max},
        {"6 K46 and 3 K28 on the FLEXA bumper",
         [] { return QRTCalc(QRTSettings(hwqrt_FlexaBumper), {.Main = 6, .Down = 3}); }, hwmqrt_Qty_F8, false, max},
        {"4 K28 in tension", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4, .Down = 4}); },
         hwmqrt_Qty_K28_F3, true, "K28 MAX QUANTITY EXCEEDED (3)"},
        {"3 K28 in tension", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4, .Down = 3}); },
         hwmqrt_Qty_K28_F3, false, "K28 MAX QUANTITY EXCEEDED (3)"},
        {"10 K28 on the light bumper", [&] { return QRTCalc(lbump, {.Down = 10}); }, hwmqrt_Qty_K28_F9, true,
         "K28 QTY LIMITED TO 9 WITH LBUMPK28"},
        {"9 K28 on the light bumper", [&] { return QRTCalc(lbump, {.Down = 9}); }, hwmqrt_Qty_K28_F9, false,
         "K28 QTY LIMITED TO 9 WITH LBUMPK28"},
    };
    for (const Case& c : cases) {
        auto calc = c.make();
        calc->Calc();
        // Exceeding a quantity is a status, not a calculation error: the calculation still has to
        // run to its end.
        ASSERT_FALSE(calc->FStatus_CalcError) << c.name;
        EXPECT_EQ(calc->FStatus.Contains(c.bit), c.exceeded) << c.name;
        // The product name has to fit the kind of cluster, and the quantities are read back from
        // the calculation so that both describe the same column.
        const TQRTCatalogSystem sys(calc->FIsR118Only ? FlownSubs : Flown,
                                    {.Main = calc->FNmain, .Down = calc->FNDown, .Sub = calc->FNsub});
        TChoiceItems load;
        QRTReport_WorkingLoad(load, *calc, sys);
        // The list is searched for a whole line, not for part of one. The plain maximum message is
        // therefore not found inside the longer K28 message that contains the same words.
        EXPECT_EQ(ChoiceTexts(load).contains(QString::fromUtf8(c.message)), c.exceeded) << c.name;
        // The light is checked only above the limit, since a row within it may still carry another
        // bit.
        if (c.exceeded) {
            EXPECT_EQ(calc->LED_Status(), 0) << c.name;
        }
    }
}

// The FLEXA bumper tilts up to 25 deg either way; past that the working-load
// list says so in red and the light turns red.
TEST(HW_Mech_QRT, TheFlexaBumperTiltedPastItsLimitIsRed)
{
    const TQRTColumn column{.Main = 6};
    const QString warning = QString::fromUtf8("FLEXA BUMPER ANGLE LIMITED TO +/-25°");
    // The limit itself is still allowed, in both directions. Even 40 degrees only sets the status
    // bit; the calculation must finish without an error, unlike the 180 and 720 degree bumpers in
    // the broken input test.
    for (const auto& [angle, past] : {std::pair{25.0, false}, std::pair{-25.0, false}, std::pair{25.5, true},
                                       std::pair{-26.0, true}, std::pair{40.0, true}}) {
        SCOPED_TRACE(angle);
        auto calc = QRTCalc(QRTSettings(hwqrt_FlexaBumper), column, 1, {angle});
        calc->Calc();
        ASSERT_FALSE(calc->FStatus_CalcError);
        EXPECT_EQ(calc->FStatus.Contains(hwmqrt_FlexaBumper_Fibump), past);
        TChoiceItems load;
        QRTReport_WorkingLoad(load, *calc, TQRTCatalogSystem(Flown, column));
        // indexOf returns -1 when the line is absent, and that value must not reach Object()
        // below.
        const int32_t line = int32_t(ChoiceTexts(load).indexOf(warning));
        EXPECT_EQ(line >= 0, past) << "the warning line at " << angle << " deg";
        if (past) {
            EXPECT_EQ(calc->LED_Status(), 0) << "the light at " << angle << " deg";
            // a missing line is reported above: the next angles still run
            if (line >= 0) {
                // The sign is dropped because red comes as 100 or as -100, as the A1 and A2 lines
                // further down show.
                EXPECT_EQ(std::abs(load.Object(line)), 100) << "red at " << angle << " deg";
            }
        }
    }
}

TEST(HW_Mech_QRT, K28RigAngleRules)
{
    struct Case
    {
        const char* name;
        THWQRTK28ModeTypes k28;
        double transition;   // the rig angle between the last K46 and the first K28
        int32_t mode;        // rig-angle mode of the second K28
        THWMechQRTStatusSet bits;
    };
    // Used as a mask on FStatus, so load or tension bits that the small cluster may also set do
    // not disturb the comparison.
    const THWMechQRTStatusSet rules = {hwmqrt_K28RigAngle_Inter, hwmqrt_K28RigAngle_Self_Compression,
                                       hwmqrt_K28RigAngle_Self_Tension};
    // Hanging K28 expect a transition of 10 degrees and mode 1, while the compression row passes
    // with 4 degrees and mode 2. Each failing row changes one value of a good row, so exactly one
    // bit may appear.
    const Case cases[] = {
        {"tension as it should be", hwqr28_Tension, 10, 1, {}},
        {"tension with another transition angle", hwqr28_Tension, 8, 1, {hwmqrt_K28RigAngle_Inter}},
        {"tension with a compression angle", hwqr28_Tension, 10, 0, {hwmqrt_K28RigAngle_Self_Tension}},
        {"compression as it should be", hwqr28_Compression, 4, 2, {}},
        {"compression with a tension angle", hwqr28_Compression, 4, 1, {hwmqrt_K28RigAngle_Self_Compression}},
    };
    for (const Case& c : cases) {
        // Entry 0 is the bumper and entries 1 to 3 lie between the four K46. Entry 4 is therefore
        // the joint from the last K46 to the first K28, and entry 5 the joint between the two K28,
        // whose mode is set at the same index in the second list.
        auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, c.k28), {.Main = 4, .Down = 2},
                            1, {0, 1, 1, 1, c.transition, 2}, {0, 0, 0, 0, 0, c.mode});
        calc->Calc();
        ASSERT_FALSE(calc->FStatus_CalcError) << c.name;
        EXPECT_EQ(calc->FStatus * rules, c.bits) << c.name;
    }
}

TEST(HW_Mech_QRT, TrafficLight)
{
    struct Case
    {
        const char* name;
        THWMechQRTStatusSet status;
        int32_t led;
    };
    // Green needs the OK bit on its own, yellow needs a set made of warnings only, and everything
    // else is red. An empty set is red too, so a calculation that never ran cannot look finished.
    const Case cases[] = {
        {"safe", {hwmqrt_OK}, 1},
        {"safe and a warning never goes together", {hwmqrt_OK, hwmqrt_FrontRigNotTensionNearly}, 0},
        {"rear point nearly slack", {hwmqrt_RearRigNotTensionNearly}, 2},
        {"two warnings", {hwmqrt_FrontRigNotTensionNearly, hwmqrt_FlexaBumper_PosNearly}, 2},
        {"an error beside a warning", {hwmqrt_RearRigNotTension, hwmqrt_FlexaBumper_PosNearly}, 0},
        {"calculation error", {hwmqrt_CalcError}, 0},
        {"no status at all", {}, 0},
    };
    // Calc is not run: the status is written directly, and the light has to follow from that set
    // alone.
    auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4});
    for (const Case& c : cases) {
        calc->FStatus = c.status;
        EXPECT_EQ(calc->LED_Status(), c.led) << c.name;
    }
}

TEST(HW_Mech_QRT, ClusterLinesAreColouredByTheBitsOfTheirOwnMask)
{
    struct Case
    {
        const char* name;
        THWMechQRTStatusSet status;
        int32_t a1, a2, m1, m2;   // codes of the A1, A2, M1 and M2 lines
    };
    // Front lines may react only to the front bits and rear lines only to the rear bits. The FLEXA
    // warning in the second row must neither colour the front nor weaken the rear from 100 to 50.
    // Rear codes are negative, and the neutral code is 0 for the front lines but -2 for the rear
    // ones.
    const Case cases[] = {
        {"rear point nearly slack", {hwmqrt_RearRigNotTensionNearly}, 0, -50, 0, -50},
        {"rear point slack beside a FLEXA warning", {hwmqrt_RearRigNotTension, hwmqrt_FlexaBumper_PosNearly}, 0,
         -100, 0, -100},
        {"front nearly slack, rear slack", {hwmqrt_FrontRigNotTensionNearly, hwmqrt_RearRigNotTension}, 50, -100, 50,
         -100},
        {"front slack", {hwmqrt_FrontRigNotTension}, 100, -2, 100, -2},
    };
    const TQRTColumn col{.Main = 4};
    auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), col);
    calc->Calc();
    const TQRTCatalogSystem sys(Flown, col);
    for (const Case& c : cases) {
        // Calc has already filled the values; only the status is replaced, so the report has to
        // take its colours from the current set each time it is called.
        calc->FStatus = c.status;
        TChoiceItems l;
        QRTReport_Cluster(l, *calc, sys);
        EXPECT_EQ(CodeOf(l, QStringLiteral("Gravity center to front rigging point (A1)\t")), c.a1) << c.name;
        EXPECT_EQ(CodeOf(l, QStringLiteral("Gravity center to rear rigging point (A2)\t")), c.a2) << c.name;
        EXPECT_EQ(CodeOf(l, QStringLiteral("Weight on front rigging point (M1)\t")), c.m1) << c.name;
        EXPECT_EQ(CodeOf(l, QStringLiteral("Weight on rear rigging point (M2)\t")), c.m2) << c.name;
    }
}

TEST(HW_Mech_QRT, ReportsOfASafeCluster)
{
    const TQRTColumn col{.Main = 4};
    auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), col, 1, {}, {}, 8.5);
    calc->Calc();
    // Exactly the OK bit is required, since one extra warning would recolour lines and change the
    // lists compared below.
    ASSERT_EQ(calc->FStatus, THWMechQRTStatusSet{hwmqrt_OK});
    const TQRTCatalogSystem sys(Flown, col);

    TChoiceItems cluster;
    QRTReport_Cluster(cluster, *calc, sys);
    const QStringList t = ChoiceTexts(cluster);
    ASSERT_GE(t.size(), 6);
    EXPECT_EQ(t.mid(0, 6), (QStringList{"//CLUSTER", "Cluster type\tQRT flown cluster",
                                        "K46 cluster element (Main) Qty\t4", "Coupled columns\t1",
                                        "Bumper angle\t0 deg", "Lower cabinet angle\t0 deg"}));
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("K46 cluster element")), -2);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Lower cabinet angle")), -2);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Cluster width (W)\t0.6 m")), 0);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Cluster weight (M)\t293.9 kg")), 0);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Front rigging point height\t8.7 m")), 0) << "0.1965 m above 8.5 m";
    // CodeOf gives -999 for a line that is not there, so this asks only whether the heading
    // exists, whatever its colour.
    EXPECT_NE(CodeOf(cluster, QStringLiteral("//ALLOWED WORKLOADS")), -999);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Compression device\t")), -2);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Bridle")), -999) << "two rigging points have no bridle";
    EXPECT_EQ(t.last(), QStringLiteral(" "));

    TChoiceItems load;
    QRTReport_WorkingLoad(load, *calc, sys);
    // The complete list is compared, which fixes the order as well. The two figures are formatted
    // from the calculation, so a changed load does not break this test.
    EXPECT_EQ(ChoiceTexts(load),
              (QStringList{"//WORKING LOAD - SAFETY FACTOR", "QRT Cluster",
                           QStringLiteral("% allowed working load (safety factor 4)\t") + ZahlToStrFixed(calc->FWL_QRT, 0),
                           QStringLiteral("Safety factor for 100% allowed working load\t") + ZahlToStrFixed(calc->FSF_QRT, 1),
                           " ",
                           "//CAUTION", "READ USER MANUAL PRIOR TO OPERATION",
                           "CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS",
                           "BOTH MOTORS MUST BE DIMENSIONED FOR TOTAL CLUSTER WEIGHT",
                           "CHECK WITH WIND FORCES IF OUTDOORS"}));
    EXPECT_EQ(load.Object(3), -2);
}

TEST(HW_Mech_QRT, ReportsOfABridleClusterInWind)
{
    TLynQRTMechRec r = QRTSettings(hwqrt_1Motor_Hoist, hcqrd_Down);
    // With wind set, the closing advice turns round: this list tells the user to check without
    // wind, the calm cluster above to check with it.
    r.WindType = hww_front;
    const TQRTColumn col{.Main = 6};
    auto calc = QRTCalc(r, col);
    calc->Calc();
    ASSERT_FALSE(calc->FStatus_CalcError);
    const TQRTCatalogSystem sys(Flown, col);
    TChoiceItems cluster, load;
    QRTReport_Cluster(cluster, *calc, sys);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Bridle front leg to rear leg angle\t")), -2);
    EXPECT_NE(CodeOf(cluster, QStringLiteral("Bridle ring/chain \t")), -999);
    // A bridle cluster hangs from one motor, so the report names a single point R, and the
    // separate front point R1 must be absent.
    EXPECT_NE(CodeOf(cluster, QStringLiteral("Bumper rigging point R\t")), -999);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Bumper front rigging point R1")), -999);
    QRTReport_WorkingLoad(load, *calc, sys);
    EXPECT_TRUE(ChoiceTexts(load).contains(QStringLiteral("MOTORS MUST BE DIMENSIONED FOR TWO TIMES TOTAL CLUSTER WEIGHT")));
    EXPECT_TRUE(ChoiceTexts(load).contains(QStringLiteral("CHECK WITHOUT WIND FORCES")));
}

TEST(HW_Mech_QRT, StackedClusterHasNoMechanicalAnalysis)
{
    const TQRTColumn col{.Main = 4};
    auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), col);
    calc->Calc();
    // The calculation is the ordinary flown one from above; the stacked product name alone has to
    // switch the analysis off in both reports.
    const TQRTCatalogSystem sys(QStringLiteral("QRT_Cluster_Stacked"), col);
    TChoiceItems cluster, load;
    QRTReport_Cluster(cluster, *calc, sys);
    EXPECT_EQ(ChoiceTexts(cluster).last(), QStringLiteral("Mech analysis only for vertically flown configurations."));
    EXPECT_EQ(cluster.Object(cluster.Count() - 1), 100);
    EXPECT_EQ(CodeOf(cluster, QStringLiteral("Coupled columns")), -999);
    QRTReport_WorkingLoad(load, *calc, sys);
    EXPECT_EQ(ChoiceTexts(load).first(), QStringLiteral("//CAUTION")) << "caution lines only";
    EXPECT_EQ(load.Count(), 4);
}

TEST(HW_Mech_QRT, AngleSequence)
{
    auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 3}, 1, {-2, 2, 4});
    calc->Calc();
    TChoiceItems l;
    QRTReport_AngleSequence(l, *calc);
    // The sum starts at the bumper angle and each cabinet angle is subtracted: -2, then -2 - 2 =
    // -4, then -4 - 4 = -8. The last sum is also the lower cabinet angle checked below.
    EXPECT_EQ(ChoiceTexts(l), (QStringList{"//ANGLE SEQUENCE", "#     \tDelta\tSum", "Bumper   \t-2.00\t-2.00",
                                     "1   \t2.00\t-4.00", "2   \t4.00\t-8.00"}));
    EXPECT_DOUBLE_EQ(calc->Get_LowerCabAngle(), -8);

    auto empty = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {});
    empty->Calc();
    // The list still holds the lines of the first report, so this shows that the report clears it
    // even when there are no cabinets to write.
    QRTReport_AngleSequence(l, *empty);
    EXPECT_TRUE(l.IsEmpty());
}

// Broken input or a geometry without a finite answer: never an exception,
// never a green light, never a NaN in a result or a report line.
TEST(HW_Mech_QRT, BrokenInputEndsInTheCalculationError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<THWMechCalc_QRT>()> make;
    };
    // Gives all cabinets a kind outside the known values. It calls the constructor directly in
    // order to pass its own array of kinds.
    auto withKinds = [](TLynArraySpeakerTypes aKind) {
        TLynArraySpeakerTypeArr kinds{};
        kinds.fill(aKind);
        return std::make_unique<THWMechCalc_QRT>(QRTSettings(hwqrt_2Motors_Hoist), 4, 0, 0, 0, 1, 8.0,
                                                 TLynRigAngleArr{}, TLynRigModeArr{}, kinds);
    };
    // Three groups of bad input: values that are not finite, finite values too large or
    // geometrically impossible, and enum numbers or counts outside their range. All must end the
    // same way, so a new setting with a limited range deserves a row here.
    const Case cases[] = {
        {"cabinets of an unknown kind (no allowed load to divide by)",
         [&] { return withKinds(TLynArraySpeakerTypes(9)); }},
        {"a bumper height that is no number",
         [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4}, 1, {}, {}, nan); }},
        {"an infinite rig angle", [&] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4}, 1, {0, inf}); }},
        {"a hundred cabinets", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 100}); }},
        {"a negative count", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4, .Down = -1}); }},
        {"an unknown wind speed",
         [] {
             TLynQRTMechRec r = QRTSettings(hwqrt_2Motors_Hoist);
             r.WindType = hww_front;
             r.WindSpeedType = THWWindSpeedTypes(12);
             return QRTCalc(r, {.Main = 4});
         }},
        {"an unknown compression device",
         [] {
             TLynQRTMechRec r = QRTSettings(hwqrt_2Motors_Hoist);
             r.CompressionType1 = THWQRTCompressionTypes(8);
             return QRTCalc(r, {.Main = 4});
         }},
        {"a hoist mode holding a chain (no allowed load to divide by)",
         [] {
             TLynQRTMechRec r = QRTSettings(hwqrt_2Motors_Hoist);
             r.CompressionType1 = hwqrc_Chain3000;
             return QRTCalc(r, {.Main = 4});
         }},
        {"a sub cluster of four columns",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_1Motor, qrtsr_FR), 4, 4, 8); }},
        {"a rig angle of 1e20 deg", [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4}, 1, {0, 1e20}); }},
        {"a rig angle of 4e21 deg",
         [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4}, 1, {0, 1, 1, 4e21}); }},
        {"a rig angle of -1e300 deg",
         [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4}, 1, {0, -1e300}); }},
        {"a splay of 25 deg (the links offer up to 20)",
         [] { return QRTCalc(QRTProductSettings("QRT_Cluster_Flown", QRTSettings(hwqrt_2Motors_Hoist)), {.Main = 4},
                             1, {0, 25}); }},
        {"a bumper turned 180 deg: the cluster above its bumper",
         [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4}, 1, {180}); }},
        {"a bumper turned 720 deg", [] { return QRTCalc(QRTSettings(hwqrt_FlexaBumper), {.Main = 4}, 1, {720}); }},
        {"a bumper height of 1e300 m",
         [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4}, 1, {}, {}, 1e300); }},
        {"a sub cluster at a height of 1e300 m",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_1Motor, qrtsr_FR), 4, 1, 1e300); }},
        {"top accessory 99",
         [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Chain, hcqrd_Down, THWQRTBumperTopTypes(99)), {.Main = 4}); }},
        {"rigging mode 9", [] { return QRTCalc(QRTSettings(THWQRTRiggingModeTypes(9)), {.Main = 4}); }},
        {"bumper direction 3",
         [] { return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, THWQRTBumperDirTypes(3)), {.Main = 4}); }},
        {"K28 mode 7",
         [] {
             return QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, THWQRTK28ModeTypes(7)),
                            {.Main = 4});
         }},
        {"wind type 7",
         [] {
             TLynQRTMechRec r = QRTSettings(hwqrt_2Motors_Hoist);
             r.WindType = THWWindTypes(7);
             return QRTCalc(r, {.Main = 4});
         }},
        {"securing 9",
         [] {
             TLynQRTMechRec r = QRTSettings(hwqrt_2Motors_Hoist);
             r.SecType = THWSecTypes(9);
             return QRTCalc(r, {.Main = 4});
         }},
        {"sub arrangement 12",
         [] {
             return THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_1Motor, TQRTClusterSubsTypes(12)), 4, 1, 8);
         }},
        {"sub motors 5",
         [] { return THWMechCalc_QRT::Create_Subs(SubSettings(THWQRTR118MotorTypes(5), qrtsr_FR), 4, 1, 8); }},
    };
    for (const Case& c : cases) {
        auto calc = c.make();
        // A calculation that throws would end the test at this row, while the checks below only
        // record a failure and let the remaining rows run.
        ASSERT_NO_THROW(calc->Calc()) << c.name;
        EXPECT_TRUE(calc->FStatus_CalcError) << c.name;
        // Bits collected before the failure must be gone: the error bit has to stand alone.
        EXPECT_EQ(calc->FStatus, THWMechQRTStatusSet{hwmqrt_CalcError}) << c.name;
        EXPECT_EQ(calc->LED_Status(), 0) << c.name;
        // After an error the fields still have to hold finite numbers, so a value computed halfway
        // must not be left behind as NaN or infinity.
        ExpectFiniteResults(*calc, c.name);
        EXPECT_TRUE(std::isfinite(calc->Get_RigAngle(1)) && std::isfinite(calc->Get_TotalAngle(1))) << c.name;

        // One fixed catalogue entry serves every row, including the sub clusters. The reports have
        // to stop because of the error status, whichever product they are given.
        const TQRTCatalogSystem sys(Flown, {.Main = 4});
        TChoiceItems cluster, load, angles;
        QRTReport_Cluster(cluster, *calc, sys);
        EXPECT_EQ(cluster.Count(), 3) << c.name << ": heading, type and quantity only";
        QRTReport_WorkingLoad(load, *calc, sys);
        EXPECT_EQ(ChoiceTexts(load), QStringList{"!!! CALCULATION ERROR !!!"}) << c.name;
        QRTReport_AngleSequence(angles, *calc);
        // Checks the printed text rather than the numbers, because the angles go into the list as
        // strings and a NaN or infinite input could surface there.
        for (const QString& line : ChoiceTexts(angles))
            EXPECT_FALSE(line.contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
                         line.contains(QStringLiteral("inf"), Qt::CaseInsensitive))
                << c.name << ": " << line.toStdString();
    }
}

TEST(HW_Mech_QRT, SubClusters)
{
    auto b2b = THWMechCalc_QRT::Create_Subs(SubSettings(hwqrR118_1Motor, qrtsr_FRBA_B2B), 4, 2, 8);
    b2b->Calc();
    ASSERT_FALSE(b2b->FStatus_CalcError);
    EXPECT_EQ(b2b->FBumperMode, 14);
    // 2 * 4 * 86 = 688. Adding the two rigging parts, 8.5 and 15.4, gives 711.9 for the whole
    // cluster.
    EXPECT_DOUBLE_EQ(b2b->FMNqrt, 2 * 4 * 86.0) << "back to back counts the subs twice";
    EXPECT_NEAR(b2b->FClusterDim.W, 0.6, 1e-12) << "and uses the tables of one column";
    EXPECT_DOUBLE_EQ(b2b->FMcluster, 688 + 8.5 + 15.4) << "no compression device on a sub cluster";
    // The angle count follows the four subs of one column, not the eight cabinets in total.
    EXPECT_EQ(b2b->Get_NumAngles(), 4);
}

TEST(HW_Mech_QRT, K28InTensionHangBelowTheCompressionStack)
{
    // Entry 4 sets the 10 degree joint below the last K46 and mode entry 5 belongs to the joint
    // between the K28, matching the rules tested above for hanging K28.
    auto tension = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4, .Down = 2}, 2, {0, 0, 0, 0, 10},
                           {0, 0, 0, 0, 0, 1});
    tension->Calc();
    ASSERT_FALSE(tension->FStatus_CalcError);
    // Hanging K28 are not part of the compressed stack, so only the four K46 count, and the lower
    // end of the device sits at 0.094 + 1.4 = 1.494. With the compression setting below, the K28
    // join the stack and the count is 6.
    EXPECT_EQ(tension->FNqrt2, 4);
    EXPECT_NEAR(tension->FPos_CP4.x, 0.503, 1e-12);
    EXPECT_NEAR(tension->FPos_CP4.z, 0.094 + 4 * 0.35, 1e-12) << "under the last K46";

    auto compression = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_NoKbeam, hwqr28_Compression),
                               {.Main = 4, .Down = 2});
    compression->Calc();
    EXPECT_EQ(compression->FNqrt2, 6);
}

TEST(HW_Mech_QRT, RiggingPositionsForTheSettingsGrid)
{
    auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4});
    calc->FClusterGCy = 0.0125;
    // The offset is counted in steps of 0.005. 0.0125 is 2.5 steps and becomes 2, 0.0175 is 3.5
    // steps and becomes 4. The working load rounds its halves upwards instead, so the two must not
    // share one rounding helper.
    EXPECT_EQ(calc->Get_LWB_Position(), 2) << "2.5 steps round to even";
    calc->FClusterGCy = 0.0175;
    EXPECT_EQ(calc->Get_LWB_Position(), 4);

    auto lwb = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist, hcqrd_Down, hwqrk_LWBrear), {.Main = 4, .Down = 2}, 2);
    lwb->Calc();
    ASSERT_FALSE(lwb->FStatus_CalcError);
    // The sideways offset is a moment of 2 * 38 * 0.2975 = 22.61 divided by the mass of the whole
    // cluster, so extra mass on the centre line makes it smaller.
    EXPECT_NEAR(lwb->FClusterGCy, 2 * 38 * 0.2975 / lwb->FMcluster, 1e-12);
}

TEST(HW_Mech_QRT, DebugFileHoldsTheTraceOfTheLastCalculation)
{
    TMechDebugEnv env(true);
    auto calc = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4});
    calc->Calc();
    QFile f(GetAppDataFolder() + QStringLiteral("KP1_DebugFile.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The line breaks on both sides are part of the search, so each entry has to stand on a line
    // of its own with exactly these tabs.
    EXPECT_TRUE(text.contains(QStringLiteral("\nMain K46seq\t1\t1\t1\t1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nFMcluster\tMcluster\t293.9\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n2.1.1  Total Weight of cluster\n")));
    // The file is closed before it is removed below, because some platforms refuse to delete a
    // file that is still open.
    f.close();

    // With the trace switched off and the old file deleted, a file found at the end could only
    // come from the second calculation. Its trace lines have to stay empty as well.
    OutputMechDebug = false;
    QFile::remove(f.fileName());
    auto quiet = QRTCalc(QRTSettings(hwqrt_2Motors_Hoist), {.Main = 4});
    quiet->Calc();
    EXPECT_TRUE(quiet->Get_TestLines().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.fileName()));
}
