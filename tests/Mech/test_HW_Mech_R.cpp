/*
 * Checks the calculation of LynR arrays and the report lines made from it. RArray builds a
 * catalogue system for one configuration, RCalc makes the calculator for it, Calc fills the
 * Cluster results and Check judges them into Status. The report functions and LED_Status then read
 * that status, so some tests replace it by hand after the calculation to try the colours and
 * messages one by one. Wind, securing and configuration are set before RCalc is called.
 */
#include "ClassicTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The nine default angles fit eight Main and one Down cabinet; a test with fewer cabinets may pass
// them too. The QB12 configuration gets four subs here, the number that WeightsOfTheConfigurations
// counts on with its 4 * 35.
TClassicCatalogSystem RArray(THWLynRConfigTypes aConfig, TClassicCounts aCounts,
                             std::vector<double> aAngles = {0, 1, 1, 2, 2, 3, 3, 4, 6})
{
    TClassicCatalogSystem s(QStringLiteral("LynR"), aCounts, std::move(aAngles));
    s.Settings.LynRConfigType = aConfig;
    if (aConfig == hwlr_ClusterPlusQB) s.Settings.LynRNumQB12 = 4;
    return s;
}

} // namespace

TEST(HW_Mech_R, LiftingFactorFollowsTheWind)
{
    for (THWWindTypes wind : {hww_None, hww_front}) {
        TClassicCatalogSystem s = RArray(hwlr_ClusterOnly, {.Main = 8, .Down = 1});
        s.Settings.WindType = wind;
        auto k = RCalc(s);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError);
        const QString factor = wind == hww_None ? QStringLiteral("1.2") : QStringLiteral("1.0");
        EXPECT_EQ(k->Get_LiftingFactor(), factor);
        // S1 is the plain force raised by the safety factor 1.5 and the lifting factor: an Fs1 of
        // 1000 becomes 1800 without wind and 1500 in wind. The text of the factor is used as the
        // number, so the printed and the applied value cannot drift apart.
        EXPECT_NEAR(k->Cluster->S1, k->Cluster->Fs1 * 1.5 * factor.toDouble(), 1e-9);
        TChoiceItems wl;
        LynRReport_WorkingLoad(wl, s.Settings, true, *k);
        EXPECT_TRUE(ChoiceTexts(wl).contains(QStringLiteral("Lifting factor\t") + factor)) << wind;
    }
}

// Without wind nothing swings; with wind the cluster swings about the pivot
// until the weight balances the wind moment, unless it is secured.
TEST(HW_Mech_R, WindSwingsTheClusterUnlessSecured)
{
    struct Case
    {
        const char* name;
        THWWindTypes wind;
        THWSecTypes sec;
        bool swings;
    };
    const Case cases[] = {
        {"no wind", hww_None, hws_Not, false},
        {"front wind", hww_front, hws_Not, true},
        {"rear wind", hww_rear, hws_Not, true},
        {"front wind, secured from the bottom", hww_front, hws_FromBottom, false},
        {"front wind, secured from the top", hww_front, hws_FromTop, false},
    };
    for (const Case& c : cases) {
        TClassicCatalogSystem s = RArray(hwlr_ClusterOnly_ExRear, {.Main = 8, .Down = 1});
        s.Settings.WindType = c.wind;
        s.Settings.SecType = c.sec;
        auto k = RCalc(s);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        const THWMechCalc_Array_R& r = *k->Cluster;
        EXPECT_EQ(r.dPhi_bump != 0, c.swings) << c.name;
        EXPECT_NEAR(k->Phi_bump_w, k->Phi_bump + r.dPhi_bump, 1e-12) << c.name;
        // Solved for the angle, the balance reads sin(dPhi_bump) = MRP0 / (P * lever), with the
        // lever measured from the pivot to the centre of gravity before the swing. It has a
        // solution as long as the quotient stays within -1 and 1; the next test goes beyond that.
        if (c.swings) {
            // the swing balances: the moment of the whole cluster's weight about the pivot against the wind's
            EXPECT_NEAR(std::sin(r.dPhi_bump) * r.P * (r.GC.z - k->RP0.z), k->MRP0, 1e-6) << c.name;
            // The sign gives the direction: front wind turns the cluster to negative angles, rear
            // wind to positive ones.
            EXPECT_EQ(r.dPhi_bump < 0, c.wind == hww_front) << c.name;
        } else {
            EXPECT_NEAR(r.GC_w.x, r.GC.x, 1e-12) << c.name;
        }
        if (c.wind == hww_None) {
            EXPECT_EQ(r.Fw, 0);
            EXPECT_NEAR(r.M_rp1_w, r.M_rp1, 1e-9) << c.name;
        }
        // the rigging points carry the weight and the wind on the horizontal projection of the faces
        double d = 0;
        // Psi_w is the tilt of a face in radians after the swing. A face at -pi/6 adds 0.125 to d
        // and so 0.05 times the pressure factor to the load, an upright face adds nothing, and a
        // positive tilt takes load off. The 10 below turns mass into force.
        for (int32_t n = 0; n < k->NR8; ++n) d -= 0.25 * std::sin(k->Psi_w[size_t(n)]);
        EXPECT_NEAR(10 * (r.M_rp1_w + r.M_rp2_w), r.P + k->Wind->FPressureFactor * 0.4 * d, 1e-9) << c.name;
    }
}

// A wind moment the weight cannot balance sets the overload before the check:
// "UNSAFE LOADING" is listed though every working load is below 100 %.
TEST(HW_Mech_R, UnbalancedWindMomentIsUnsafeLoading)
{
    TClassicCatalogSystem s = RArray(hwlr_ClusterOnly, {.Main = 8}, {0, 0, 0, 0, 0, 0, 0, 0});
    s.Settings.WindType = hww_front;
    s.Settings.WindSpeedType = hwws_160;
    auto k = RCalc(s);
    k->Calc();
    ASSERT_FALSE(k->Status_CalcError);
    EXPECT_TRUE(k->Status.Contains(hwms_OverLoad)) << "set by the calculation";
    // The wind moment exceeds what the weight can give even when the cluster hangs out sideways,
    // so no sine fits and the swing stops at a right angle. The sign is left open by taking the
    // absolute value.
    EXPECT_NEAR(std::fabs(k->Cluster->dPhi_bump), M_PI / 2, 1e-12);
    // Check must not wipe out the overload that Calc has set: WL alone is below 1 and would pass,
    // yet the light has to be red and the message listed afterwards.
    k->Check();
    EXPECT_LT(k->Cluster->WL, 1);
    EXPECT_EQ(k->LED_Status(), 0);
    TChoiceItems wl;
    LynRReport_WorkingLoad(wl, s.Settings, true, *k);
    EXPECT_TRUE(ChoiceTexts(wl).contains(QStringLiteral("UNSAFE LOADING")));
    EXPECT_EQ(CodeOf(wl, QStringLiteral("% allowed working load (safety factor 1.5)")), 100);
}

// Lines of the extension bar, the link bar and the QB12 rails apply only to
// their configurations; elsewhere they are grey whatever the status.
TEST(HW_Mech_R, LinesOfOtherConfigurationsAreGrey)
{
    struct Case
    {
        const char* name;
        THWLynRConfigTypes config;
        bool exBar, linkBar;
    };
    const Case cases[] = {
        {"bumper only", hwlr_ClusterOnly, false, false},
        {"extension bar rear", hwlr_ClusterOnly_ExRear, true, false},
        {"extension bar front", hwlr_ClusterOnly_ExFront, true, false},
        {"QB12 link bar", hwlr_ClusterPlusQB, false, true},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = RArray(c.config, {.Main = 8, .Down = 1});
        auto k = RCalc(s);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        // The three bits replace the real result, so a line that applies must turn red, code -100,
        // and one that does not must stay grey, code 3 or -3. The S1 line belongs to none of these
        // bits and keeps -2.
        k->Status = {hwms_LoadExtBar, hwms_LoadLinkBar, hwms_LoadSubBumper};
        TChoiceItems cl;
        LynRReport_Cluster(cl, s.Settings, *k, s);
        EXPECT_EQ(CodeOf(cl, QStringLiteral("Allowed moment on extension bar\t")), c.exBar ? 0 : 3) << c.name;
        EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied moment on extension bar (M0)\t")), c.exBar ? -100 : -3) << c.name;
        EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied moment on link bar (M0)\t")), c.linkBar ? -100 : -3) << c.name;
        EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied load on QB12 flying rails (FS3)\t")), c.linkBar ? -100 : -3)
            << c.name;
        EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied loads on bumper rear points S1\t")), -2) << c.name;
        if (c.config == hwlr_ClusterOnly) {
            EXPECT_EQ(k->Cluster->T, 0) << "without subs the bumper alone has no bar moment";
        }
    }
}

TEST(HW_Mech_R, WeightsOfTheConfigurations)
{
    struct Case
    {
        const char* name;
        THWLynRConfigTypes config;
        double mass;
    };
    // Nine cabinets at 13 and the bumper at 11 make 128. The extension bar adds 4 for 132; the
    // link bar configuration adds 140 for the subs and 24 more for 292. The two rigging points
    // together must carry the same total.
    const Case cases[] = {
        {"bumper only", hwlr_ClusterOnly, 9 * 13 + 11},
        {"extension bar", hwlr_ClusterOnly_ExFront, 9 * 13 + 11 + 4},
        {"QB12 link bar with four subs", hwlr_ClusterPlusQB, 9 * 13 + 11 + 4 * 35 + 15 + 9},
    };
    for (const Case& c : cases) {
        auto k = RCalc(RArray(c.config, {.Main = 8, .Down = 1}));
        k->Calc();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_NEAR(k->Cluster->M, c.mass, 1e-9) << c.name;
        EXPECT_NEAR(k->Cluster->M_rp1 + k->Cluster->M_rp2, c.mass, 1e-9) << c.name;
    }
}

TEST(HW_Mech_R, AClusterWithoutCabinetsDoesNotSwing)
{
    TClassicCatalogSystem s = RArray(hwlr_ClusterOnly, {});
    s.Settings.WindType = hww_rear;
    auto k = RCalc(s);
    k->Calc();
    k->Check();
    EXPECT_FALSE(k->Status_CalcError);
    // The zeros are compared exactly, which also fails on NaN, the likely result if an empty
    // cluster were divided by its own weight or height. Rear wind is set, so a zero Fw means that
    // the bumper alone catches no wind.
    EXPECT_EQ(k->Phi_bump_w, 0);
    EXPECT_EQ(k->Cluster->Fw, 0);
}

TEST(HW_Mech_R, TrafficLightAndMessages)
{
    using S = THWMechRStatusSet;
    const TClassicCatalogSystem s = RArray(hwlr_ClusterPlusQB, {.Main = 6});
    auto k = RCalc(s);
    k->Calc();
    struct Case
    {
        S status;
        int32_t led;
        const char* message;
    };
    // Green needs hwms_OK, yellow appears when the status holds nothing but warnings, and an error
    // makes it red. An empty status means that nothing was judged; it counts as an error with a
    // message of its own instead of passing as OK.
    const Case cases[] = {
        {{hwms_OK}, 1, nullptr},
        {{hwms_FrontRigNotTensionNearly}, 2, nullptr},
        {{hwms_FrontRigNotTensionNearly, hwms_RearRigNotTensionNearly}, 2, nullptr},
        {{hwms_LoadExtBar}, 0, "UNSAFE LOAD FOR EXTENSION BAR"},
        {{hwms_LoadLinkBar}, 0, "UNSAFE LOAD FOR LINK BAR"},
        {{hwms_LoadArrayBumper2}, 0, "UNSAFE LOAD FOR LYN R BUMPER"},
        {{hwms_LoadSubBumper}, 0, "UNSAFE LOAD FOR QB12 BUMPER"},
        {{hwms_SafetyFactor}, 0, "SAFETY FACTOR TOO LOW"},
        {{hwms_RearRigNotTension}, 0, "REAR RIGGING POINT NOT IN TENSION LOAD"},
        {{}, 0, "!!! UNDEFINED ERROR OCCURRED !!!"},
    };
    for (const Case& c : cases) {
        k->Status = c.status;
        EXPECT_EQ(k->LED_Status(), c.led) << c.status.ToWord();
        TChoiceItems wl;
        LynRReport_WorkingLoad(wl, s.Settings, true, *k);
        if (c.message) {
            // The message is expected as the last line of the list. It follows the status bit and
            // not the configuration: this system has the link bar, yet the extension bar message
            // appears, unlike the grey lines of the cluster report.
            EXPECT_EQ(wl.Text(wl.Count() - 1), QString::fromUtf8(c.message)) << c.status.ToWord();
        }
    }
}
