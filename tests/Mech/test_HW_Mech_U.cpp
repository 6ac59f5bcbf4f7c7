/*
 * Builds LynU arrays from catalog data, runs them through the calculator and compares masses,
 * forces, status bits and report lines with values worked out by hand. UArray sets up the system,
 * UCalc makes a calculator from it, and Calc runs before a force is read. Where the loads
 * themselves must set status bits, Check follows Calc; the last test writes Status directly
 * instead. The report functions turn the same calculator and settings into list items, which are
 * looked up by their full text.
 */
#include "ClassicTestUtils.h"
#include "KP_Common.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The 14 default angles fit an array of 12 Main and 2 Down cabinets; an array of another make-up
// can pass its own list.
TClassicCatalogSystem UArray(THWLynUConfigTypes aConfig, TClassicCounts aCounts,
                             std::vector<double> aAngles = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5})
{
    TClassicCatalogSystem s(QStringLiteral("LynU"), aCounts, std::move(aAngles));
    s.Settings.LynUConfigType = aConfig;
    return s;
}

} // namespace

TEST(HW_Mech_U, ConfigurationsAndTheirTolvingChain)
{
    struct Case
    {
        const char* name;
        THWLynUConfigTypes config;
        double bumperMass, tolvingMass;
        bool chain;
    };
    const Case cases[] = {
        {"bumper only", hwlu_BumperOnlyTen, 45, 0, false},
        {"half Tolving in tension", hwlu_Tolving05Ten, 78, 0, false},
        {"20 deg Tolving in compression", hwlu_Tolving20RearCom, 98, 20.9 + 8.5, true},
        {"half Tolving with lever hoist", hwlu_Tolving05LeveCom, 78, 20.9 + 8.5 + 20.9, true},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = UArray(c.config, {.Main = 12, .Down = 2});
        auto k = UCalc(s);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        // Bumper only gives 636 + 58 + 45 = 739 kg; the lever hoist case gives 694 + 78 + 50.3 =
        // 822.3 kg.
        EXPECT_NEAR(k->Mcluster, 12 * 53 + 2 * 29 + c.bumperMass + c.tolvingMass, 1e-9) << c.name;
        EXPECT_NEAR(k->F_rp1 + k->F_rp2, k->Pcluster, 1e-6)
            << c.name << ": without wind the weight of the cabinets, the bumper and the Tolving parts";
        EXPECT_EQ(k->F_kc > 0, c.chain) << c.name;
        if (!c.chain) {
            // Compared exactly, so without a chain the force must be a plain 0 and not a rounding
            // remainder.
            EXPECT_EQ(k->F_kc, 0) << c.name;
            EXPECT_EQ(k->WL_ch, 0) << c.name;
        }
        TChoiceItems cl;
        LynUReport_Cluster(cl, s.Settings, *k, s);
        // The load line is expected for configurations without a chain too, with the text of a
        // zero force.
        EXPECT_TRUE(ChoiceTexts(cl).contains(QStringLiteral("Applied load on Tolving chain\t") + ForceToStr(k->F_kc)))
            << c.name;
        EXPECT_TRUE(ChoiceTexts(cl).contains(QStringLiteral("Allowed load on Tolving chain\t15 kN"))) << c.name;
        const QString clearance = QStringLiteral("Clearance from front rigging point (C2)\t") + LengthSIToStr(k->CL2);
        // The lookup matches whole items, so only the 20 degree configuration may carry a second
        // length in brackets; a suffix on any other configuration fails here.
        EXPECT_TRUE(ChoiceTexts(cl).contains(c.config == hwlu_Tolving20RearCom
                                           ? clearance + QStringLiteral(" (") + LengthSIToStr(1) + QStringLiteral(")")
                                           : clearance))
            << c.name;
    }
}

// Without QB18 cabinets their rails carry nothing and never set a bit; with
// them the QB18 cluster is rated on its own.
TEST(HW_Mech_U, QB18Cluster)
{
    const TClassicCatalogSystem s = UArray(hwlu_BumperOnlyTen, {.Main = 12});
    // The counts lie on both sides of the 1900 N limit: 3 cabinets put 1200 N on each rail, 6 put
    // 2400 N.
    for (int32_t nqb18 : {0, 3, 6}) {
        auto k = UCalc(s, nqb18);
        k->Calc();
        k->Check();
        ASSERT_FALSE(k->Status_CalcError) << nqb18;
        EXPECT_NEAR(k->F_qb18, nqb18 * 1200.0 / 3, 1e-9) << nqb18 << ": a third of the weight on each rail";
        EXPECT_EQ(k->Status.Contains(hwmu_Overload_F_qb18), nqb18 * 400 > 1900) << nqb18;
        TChoiceItems cl, wl;
        LynUReport_Cluster(cl, s.Settings, *k, s);
        LynUReport_WorkingLoad(wl, s.Settings, true, *k);
        EXPECT_TRUE(ChoiceTexts(cl).contains(QStringLiteral("Applied load on QB18 flying rails\t") + ForceToStr(k->F_qb18)));
        EXPECT_TRUE(ChoiceTexts(cl).contains(QStringLiteral("Allowed load on QB18 flying rails\t1.9 kN")));
        // The sign of the code asks for a rule below the line and the number picks the colours:
        // -100 is the error look, -2 the plain one.
        EXPECT_EQ(CodeOf(cl, QStringLiteral("Applied load on QB18 flying rails")), nqb18 * 400 > 1900 ? -100 : -2);
        EXPECT_EQ(ChoiceTexts(wl).contains(QStringLiteral("QB18 Cluster")), nqb18 > 0) << nqb18;
        EXPECT_EQ(k->LED_Status(), nqb18 * 400 > 1900 ? 0 : 1) << nqb18;
    }
}

TEST(HW_Mech_U, ArrayOfU2815Only)
{
    for (THWLynUConfigTypes config : {hwlu_BumperOnlyTen, hwlu_Tolving05Ten, hwlu_Tolving20RearCom}) {
        auto k = UCalc(UArray(config, {.Down = 3}, {0, 2, 2}));
        k->Calc();
        k->Check();
        EXPECT_FALSE(k->Status_CalcError) << config;
        EXPECT_EQ(k->S1_U48_min, 0) << "a kind that is absent reports 0 / 0";
        EXPECT_EQ(k->S1_U48_max, 0);
        EXPECT_NE(k->S1_U28_max, 0);
        EXPECT_NEAR(k->F_rp1 + k->F_rp2, k->Pcluster, 1e-6) << config;
        // Masses turn into forces at 10 N per kg, so three cabinets of 29 kg weigh 870 N before
        // the bumper and the Tolving parts are added.
        EXPECT_NEAR(k->Pcluster, 3 * 290 + 10 * (k->Mb + k->Mca), 1e-9) << config;
    }
}

TEST(HW_Mech_U, WindLoadsTheRiggingPoints)
{
    TClassicCatalogSystem s = UArray(hwlu_BumperOnlyTen, {.Main = 12});
    s.Settings.WindType = hww_rear;
    auto k = UCalc(s);
    k->Calc();
    ASSERT_FALSE(k->Status_CalcError);
    // 325 is the rear wind pressure of the 72 km/h class, 1.3 * 20 * 20 / 1.6, which makes q
    // 243.75. The speed class is left at its default, so a new default would break this value.
    const double q = 325 * 0.75;
    EXPECT_NEAR(k->F_rp1 + k->F_rp2, k->Pcluster + q * (k->DNU48 + k->DNU28), 1e-6)
        << "the wind on the horizontal projection";
    EXPECT_GT(k->F_w_rp1, 0);
}

TEST(HW_Mech_U, TrafficLightAndMessages)
{
    using S = THWMechUStatusSet;
    const TClassicCatalogSystem s = UArray(hwlu_BumperOnlyTen, {.Main = 6});
    auto k = UCalc(s, 3);
    k->Calc();
    struct Case
    {
        S status;
        int32_t led;
        const char* message;
    };
    // The two "nearly" bits light 2 without a message. An overload of a single part lights 0 but
    // adds no closing message either, and an empty set counts as an error, not as OK.
    const Case cases[] = {
        {{hwmu_OK}, 1, nullptr},
        {{hwmu_FrontRigNotTensionNearly, hwmu_RearRigNotTensionNearly}, 2, nullptr},
        {{hwmu_FrontRigNotTension}, 0, "FRONT RIGGING POINT NOT IN TENSION LOAD"},
        {{hwmu_RearRigNotTension}, 0, "REAR RIGGING POINT NOT IN TENSION LOAD"},
        {{hwmu_OverLoadArray}, 0, "UNSAFE LOAD FOR LYNU CLUSTER"},
        {{hwmu_OverLoadSub}, 0, "UNSAFE LOAD FOR QB18 CLUSTER"},
        {{hwmu_SafetyFactorSub}, 0, "SAFETY FACTOR TOO LOW"},
        {{hcmu_Overload_S2_U28}, 0, nullptr},
        {{}, 0, "!!! UNDEFINED ERROR OCCURRED !!!"},
    };
    for (const Case& c : cases) {
        // Overwrites what the calculation left, so the light and the closing message depend on
        // this set alone.
        k->Status = c.status;
        EXPECT_EQ(k->LED_Status(), c.led) << c.status.ToQWord();
        TChoiceItems wl;
        LynUReport_WorkingLoad(wl, s.Settings, true, *k);
        if (c.message) {
            EXPECT_EQ(wl.Text(wl.Count() - 1), QString::fromUtf8(c.message)) << c.status.ToQWord();
        } else {
            // Without a message the list ends in an ordinary line, which is known by its code 0.
            EXPECT_EQ(wl.Object(wl.Count() - 1), 0) << c.status.ToQWord();
        }
    }
}
