/*
 * Checks the E array calculator against hand-made balances, and the report lists built from its
 * results. A test builds a catalogue system with EArray, hands it to ECalc and reads the result
 * fields after Calc; Check then judges those results. The list tests pass the calculator, the
 * system and its settings to the LynEReport functions. Where the colour or the wording for a given
 * status is at stake, the test writes Status itself, bypassing the judgement.
 */
#include "ClassicTestUtils.h"
#include "KP_Common.h"
#include "W_Math2.h"
#include "W_Strings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// An E array of the catalogue with its top bumper and mix; E-Subs on top.
TClassicCatalogSystem EArray(THWLynEBumperTopTypes aTop, TClassicCounts aCounts, std::vector<double> aAngles,
                             TLynEMixedArrTypes aMix = hwar_ArrayOnly)
{
    TClassicCatalogSystem s(QStringLiteral("LynE"), aCounts, std::move(aAngles));
    s.Settings.LynEBumperTopType = aTop;
    Set_LynEMixType(aMix, s.Settings);
    return s;
}

// Nine angles fit the longest stacks built with this list, the nine-cabinet ones. Shorter stacks
// get the same list, so a six-cabinet case leaves its last three entries over.
const std::vector<double> Curve = {0, 1, 2, 2, 3, 3, 4, 5, 6};

} // namespace

TEST(HW_Mech_E, WithoutWindTheRiggingPointsCarryTheCluster)
{
    struct Case
    {
        const char* name;
        THWLynEBumperTopTypes top;
        TLynEMixedArrTypes mix;
        TClassicCounts counts;
        // Masses in the same unit as the 57 and 86 per cabinet used in the sum below; they change
        // with the top bumper type and with what hangs lowest.
        double bumperMass, bottomMass;
    };
    const Case cases[] = {
        {"one motor", hwbt_Motor1Ext1, hwar_ArrayOnly, {.Main = 6}, 51, 8.4},
        {"two motors, one extension", hwbt_Motor2Ext1, hwar_ArrayOnly, {.Main = 9}, 51, 8.4},
        {"two motors, two extensions, front extension", hwbt_Motor2Ext2F, hwar_ArrayOnly, {.Main = 9}, 66.5, 8.4},
        {"E-Subs above the array", hwbt_Motor2Ext2, hwar_MixedArrayBottom, {.Main = 6, .Bass = 2}, 59, 8.4},
        {"E-Subs at the bottom", hwbt_Motor2Ext2, hwar_MixedBassBottom, {.Main = 2, .Bass = 4}, 59, 62},
    };
    for (const Case& c : cases) {
        TClassicCatalogSystem s = EArray(c.top, c.counts, Curve, c.mix);
        if (c.mix == hwar_MixedBassBottom) {   // the subs hang below the array
            // The order EArray leaves has the subs on top, so it is cleared and rebuilt from
            // position 0. With 2 main cabinets and 4 subs, positions 0 and 1 become main and 2 to
            // 5 bass.
            s.Kinds = {};
            for (int32_t i = 0; i < c.counts.Main + c.counts.Bass; ++i)
                s.Kinds[size_t(i)] = i < c.counts.Main ? kpa_Main : kpa_Bass;
        }
        auto k = ECalc(s);
        k->Calc();
        k->Check();
        // ASSERT leaves the whole test at the first failing case, since balances drawn from a
        // failed calculation would say nothing.
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        // For the one-motor case this is 6 x 57 + 51 + 8.4 + 3 + 8 = 412.4; with the subs at the
        // bottom it is 2 x 57 + 4 x 86 + 59 + 62 + 11 = 590.
        EXPECT_NEAR(k->Mcluster, c.counts.Main * 57 + c.counts.Bass * 86 + c.bumperMass + c.bottomMass + 3 + 8, 1e-9)
            << c.name << ": cabinets, bumpers, lever 750 and chain";
        EXPECT_NEAR(k->Frp1 + k->Frp2, k->Pcluster, 1e-6) << c.name;
        // Moment balance along x: the two shares at their rigging points must weigh as much as the
        // whole cluster at its centre of gravity. Both sides are in mass, so gravity drops out.
        EXPECT_NEAR(k->Mcluster_rp1 * k->Xrp1 + k->Mcluster_rp2 * k->Xrp2, k->Mcluster * k->Xgc_cluster, 1e-9)
            << c.name;
        // A chain can only pull, so its force may be zero but not negative.
        EXPECT_GE(k->Fc, 0) << c.name;
    }
}

// The chain lever hoist tensions the chain until every hinge closes: with two
// motors no rear link is left in tension.
TEST(HW_Mech_E, TheChainCompressesEveryRearLink)
{
    for (THWWindTypes wind : {hww_None, hww_front, hww_rear}) {
        TClassicCatalogSystem s = EArray(hwbt_Motor2Ext1, {.Main = 9}, Curve);
        s.Settings.WindType = wind;
        auto k = ECalc(s);
        k->Calc();
        ASSERT_FALSE(k->Status_CalcError) << wind;
        EXPECT_GT(k->Fc, 0) << wind;
        // Tension counts as positive, so bounding the largest link force bounds them all; 1e-6
        // leaves room for rounding at a hinge that just closes.
        EXPECT_LE(k->S1_MinMax.max, 1e-6) << wind;
    }
}

// One motor hangs the cluster on a bridle: the chain force is the rear leg's,
// and the two legs balance the weight and the horizontal load.
TEST(HW_Mech_E, OneMotorBridleBalancesTheCluster)
{
    for (THWWindTypes wind : {hww_None, hww_rear}) {
        TClassicCatalogSystem s = EArray(hwbt_Motor1Ext1, {.Main = 6}, {0, 1, 2, 3, 4, 5});
        s.Settings.WindType = wind;
        auto k = ECalc(s);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError) << wind;
        EXPECT_TRUE(k->IsOneRigPoint);
        // The test sets no securing type, so this value comes from the calculator itself.
        EXPECT_EQ(k->SecType, hws_FromBottom) << "one motor is always secured from the bottom";
        EXPECT_EQ(k->Fc, k->FcC);
        // the vertical load: the weight and the wind on the horizontal projection of the faces
        EXPECT_NEAR(k->Fgv, k->Pcluster + k->Wind->FPressureFactor * 0.744 * k->DNE, 1e-6) << wind;
        // The leg angles are measured from the vertical: cosines give the vertical parts, which
        // add up. On the next line the sines are subtracted because the legs lean to opposite
        // sides, and what remains must equal the horizontal load.
        EXPECT_NEAR(k->FcA * std::cos(k->gammaA) + k->FcC * std::cos(k->gammaC), k->Fgv, 1e-6) << wind;
        EXPECT_NEAR(k->FcA * std::sin(k->gammaA) - k->FcC * std::sin(k->gammaC), k->Fgh, 1e-6) << wind;
        // The horizontal reach of the front leg must equal the distance from the second rigging
        // point to the centre of gravity, otherwise the cluster would not hang plumb under its
        // motor.
        EXPECT_NEAR(k->Lbr * std::sin(k->gammaA), k->Xgc_cluster - k->Xrp2, 1e-12) << "the motor above the centre";
    }
}

TEST(HW_Mech_E, LightBottomBumperLeverCorrection)
{
    struct Case
    {
        const char* name;
        THWLynEBumperTopTypes top;
        TLynEMixedArrTypes mix;
        TClassicCounts counts;
        // True when the bottom force is expected to differ from an even half of the chain force.
        bool corrected;
    };
    const Case cases[] = {
        {"light bottom bumper", hwbt_Motor2Ext1, hwar_ArrayOnly, {.Main = 9}, true},
        {"heavy bottom bumper", hwbt_Motor2Ext2, hwar_BassOnly, {.Bass = 4}, false},
    };
    for (const Case& c : cases) {
        auto k = ECalc(EArray(c.top, c.counts, {0, 2, 2, 2}, c.mix));
        k->Calc();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        // With no chain force, half of it would be zero as well and the comparison below would
        // prove little.
        ASSERT_GT(k->Fc, 0) << c.name;
        EXPECT_EQ(std::fabs(k->Sbot - k->Fc / 2) > 1e-9, c.corrected) << c.name;
    }
}

TEST(HW_Mech_E, TrafficLight)
{
    using S = THWMechEStatusSet;
    // Only OK gives 1, and warnings alone give 2. One error beside a warning pulls the result down
    // to 0, and so does an empty set, so a cluster that was never judged does not show as good.
    const std::pair<S, int32_t> cases[] = {
        {{hwme_OK}, 1},
        {{hwme_FrontRigNotTensionNearly}, 2},
        {{hwme_FrontRigNotTensionNearly, hwme_RearRigNotTensionNearly}, 2},
        {{hwme_RearRigNotTensionNearly, hwme_Overload_Fc}, 0},
        {{hwme_CalcError}, 0},
        {{}, 0},
    };
    // Calc is not needed here, because the light is derived from the status assigned in the loop.
    auto k = ECalc(EArray(hwbt_Motor2Ext1, {.Main = 4}, {}));
    for (const auto& [status, led] : cases) {
        k->Status = status;
        EXPECT_EQ(k->LED_Status(), led) << status.ToQWord();
    }
}

// A cluster whose front rigging point carries little: the lines of the front
// point are warnings, an overload found with it stays an error.
TEST(HW_Mech_E, WarningLinesOfTheClusterList)
{
    const TClassicCatalogSystem s = EArray(hwbt_Motor2Ext1, {.Main = 9}, Curve);
    auto k = ECalc(s);
    k->Calc();
    k->Check();
    // Assigned after Calc and Check so that neither replaces it, and before the lists are filled,
    // because their line codes depend on it.
    k->Status = {hwme_FrontRigNotTensionNearly, hwme_Overload_Fc};
    TChoiceItems cl, wl;
    LynEReport_Cluster(cl, s.Settings, *k, s);
    LynEReport_WorkingLoad(wl, s.Settings, true, *k);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Gravity center to front rigging point (A2)")), 50);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Weight on front rigging point (M2)")), 50);
    // The rear point is not named in the status, so its line keeps the ordinary code -2, against
    // 50 for a warning and -100 for an error.
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Weight on rear rigging point (M1)")), -2);
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied force on Chain Lever Hoist")), -100);
    EXPECT_EQ(CodeOf(wl, QStringLiteral("% allowed working load")), 0);
}

TEST(HW_Mech_E, ClusterListOfOneAndTwoMotors)
{
    const TClassicCatalogSystem one = EArray(hwbt_Motor1Ext1, {.Main = 6}, {0, 1, 2, 3, 4, 5});
    auto k = ECalc(one);
    k->Calc();
    k->Check();
    TChoiceItems cl, wl;
    LynEReport_Cluster(cl, one.Settings, *k, one);
    LynEReport_WorkingLoad(wl, one.Settings, true, *k);
    const QStringList t = ChoiceTexts(cl);
    // The legs lean to opposite sides, so the angle between them is the sum of the magnitudes: 10
    // and 15 degrees would make 25. The tab separates label and value in the list text.
    EXPECT_TRUE(t.contains(QStringLiteral("Bridle front leg to rear leg angle\t") +
                           AngleToStr((std::fabs(k->gammaA) + std::fabs(k->gammaC)) * WConst::RadToDeg)));
    EXPECT_TRUE(t.contains(QStringLiteral("Rigging point height\t") + LengthSIToStr(k->Zbump + std::fabs(k->hAG))));
    // CL1 is shifted from the first rigging point to the centre of gravity, because the single
    // motor hangs above that centre.
    EXPECT_TRUE(t.contains(QStringLiteral("Rear clearance from rigging point (C1)\t") +
                           LengthSIToStr(k->CL1 + k->Xrp1 - k->Xgc_cluster)));
    EXPECT_TRUE(t.contains(QStringLiteral("Applied force on front bridle leg\t") + ForceToStr(k->FcA)));
    // One motor has no second point to measure to, so this line yields -999, just as the bridle
    // line does for two motors further down.
    EXPECT_EQ(CodeOf(cl, QStringLiteral("Distance between rigging points")), -999);
    EXPECT_TRUE(ChoiceTexts(wl).contains(QStringLiteral("MOTORS MUST BE DIMENSIONED FOR TWO TIMES TOTAL CLUSTER WEIGHT")));
    EXPECT_TRUE(ChoiceTexts(wl).contains(QStringLiteral("% allowed working load (safety factor 4)\t") +
                                   ZahlToStrFixed(k->WL_lynE, 0)));

    const TClassicCatalogSystem two = EArray(hwbt_Motor2Ext2F, {.Main = 9}, Curve);
    auto t2 = ECalc(two);
    t2->Calc();
    t2->Check();
    TChoiceItems cl2, wl2;
    LynEReport_Cluster(cl2, two.Settings, *t2, two);
    LynEReport_WorkingLoad(wl2, two.Settings, true, *t2);
    EXPECT_EQ(CodeOf(cl2, QStringLiteral("Bridle front leg")), -999);
    // The front limits are unequal, -5 and 15 kN, while the rear ones below are 15 kN both ways,
    // so mixing up S1 and S2 would show.
    EXPECT_TRUE(
        ChoiceTexts(cl2).contains(QStringLiteral("Allowed force on bumper front connecting point S2\t-5 kN / 15 kN")));
    EXPECT_TRUE(
        ChoiceTexts(cl2).contains(QStringLiteral("Allowed force on cabinet rear connecting point S1\t-15 kN / 15 kN")));
    EXPECT_TRUE(ChoiceTexts(wl2).contains(QStringLiteral("BOTH MOTORS MUST BE DIMENSIONED FOR TOTAL CLUSTER WEIGHT")));
    EXPECT_TRUE(ChoiceTexts(wl2).contains(QStringLiteral("ENSURE THE ANGLES SETTINGS ARE IDENTICAL ON BOTH SIDES")));
}

TEST(HW_Mech_E, StatusMessages)
{
    const TClassicCatalogSystem s = EArray(hwbt_Motor2Ext1, {.Main = 4}, {});
    auto k = ECalc(s);
    k->Calc();
    const std::pair<THWMechEStatusTypes, const char*> cases[] = {
        {hwme_FrontRigNotTension, "FRONT RIGGING POINT NOT IN TENSION LOAD"},
        {hwme_RearRigNotTension, "REAR RIGGING POINT NOT IN TENSION LOAD"},
        {hwme_OverLoadArray, "UNSAFE LOAD FOR LYNE CLUSTER"},
        {hwme_SafetyFactorArray, "SAFETY FACTOR TOO LOW"},
        {hcme_S1_Max_NotInCompression, "COMPRESSION IS NOT APPLIED ON ALL CABINETS"},
    };
    for (const auto& [bit, text] : cases) {
        // One member at a time, replacing the one from the pass before, ties each message to a
        // single cause.
        k->Status = {bit};
        TChoiceItems wl;
        LynEReport_WorkingLoad(wl, s.Settings, true, *k);
        // Guards the index Count() - 1 below and demands at least one line besides the message.
        ASSERT_GE(wl.Count(), 2);
        // The message is expected as the last line, with code 100 stored as its object.
        EXPECT_EQ(wl.Text(wl.Count() - 1), QString::fromUtf8(text));
        EXPECT_EQ(wl.Object(wl.Count() - 1), 100);
    }
}
