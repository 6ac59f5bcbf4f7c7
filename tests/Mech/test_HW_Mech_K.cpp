#include "KTestUtils.h"
#include "KP_Common.h"
#include "W_Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

/// A K12 calculator whose working-load step can be run on results set by hand.
class TK12Probe : public THWMechCalc_K12
{
public:
    using THWMechCalc_K12::THWMechCalc_K12;
    using THWMechCalc_K12::Calc_WorkingLoads;
};

std::vector<double> Splays(int32_t n, double aBumper, double aSplay)
{
    std::vector<double> a(size_t(n), aSplay);
    if (n > 0) a[0] = aBumper;
    return a;
}

} // namespace

// The masses of cabinets, subs and bumpers as the families' tables give them;
// without wind the rigging points carry the weight and balance its moment.
TEST(HW_Mech_K, WeightsAndBalanceOfTheCatalogueArrays)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        TClassicCounts counts;
        TKRig rig;
        double cabinets, cluster;
    };
    const Case cases[] = {
        {"8 K12, touring bumper, rear extension", kf_K12, {.Main = 8}, {0, 0, false}, 272, 303.8},
        {"2 XQ18 + 6 K12 with the bumper between", kf_K12, {.Main = 6, .Bass = 2}, {0, 1, false}, 335.2, 356.4},
        {"4 K12, light bumper, front extension", kf_K12, {.Main = 4}, {1, 2, false}, 136, 156.2},
        {"8 K10, touring bumper, rear extension", kf_K10, {.Main = 8}, {0, 0, false}, 168, 195},
        {"2 XQ15 + 6 K10, light bumper", kf_K10, {.Main = 6, .Bass = 2}, {1, 1, false}, 221.6, 229.4},
        {"6 K6B + 1 K620, touring bumper", kf_K6, {.Main = 6, .Down = 1}, {0, 1, false}, 67.9, 76.9},
        {"4 XQ12 + 8 K6B with the sub bumper", kf_K6, {.Main = 8, .Bass = 4}, {0, 1, false}, 178.6, 187.6},
        {"6 K6B, one rigging point", kf_K6, {.Main = 6}, {0, 0, true}, 58.2, 69.2},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = KArray(c.family, c.counts, Splays(12, -2, 3), c.rig);
        auto k = KChecked(c.family, s);
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_NEAR(k->FMNM, c.cabinets, 1e-9) << c.name;
        EXPECT_NEAR(k->FMcluster, c.cluster, 1e-9) << c.name;
        if (c.rig.OnePoint) {
            EXPECT_NEAR(k->FFrp1, 10 * c.cluster, 1e-9) << c.name;
        } else {
            EXPECT_NEAR(k->FFrp1 + k->FFrp2, 10 * c.cluster, 1e-6) << c.name;
            EXPECT_NEAR(k->FMcluster_rp1 * k->FPos_rp1.x + k->FMcluster_rp2 * k->FPos_rp2.x,
                        k->FMcluster * k->FGC_cluster.x, 1e-9)
                << c.name;
        }
    }
}

// Worked link forces of short stacks at 0 deg without wind: the lever of the
// first main cabinet, the sub rule, and the two rows of the last sub of a
// mixed array (with the bumper under it) against the sub's breaking forces.
TEST(HW_Mech_K, LinkForcesOfShortStacks)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        TClassicCounts counts;
        double wlS1, wlS2v;   // percent of the allowed load
    };
    const Case cases[] = {
        // S1 = 340 x 0.114 / 0.355, S2v = (340 - S1) / 2
        {"one K12", kf_K12, {.Main = 1}, 400 * (340 * 0.114 / 0.355) / 42000,
         400 * (340 - 340 * 0.114 / 0.355) / 2 / 12800},
        // S1 = 550 x 0.241 / 1.092, S2v = 550 / 2 - S1
        {"one XQ18", kf_K12, {.Bass = 1}, 400 * (550 * 0.241 / 1.092) / 20000,
         400 * (275 - 550 * 0.241 / 1.092) / 20000},
        // the top of the sub carries the K12, the bumper between and the sub itself
        {"one XQ18 over one K12", kf_K12, {.Main = 1, .Bass = 1},
         400 * ((340 * 0.114 + 212 * 0.258 + 550 * 0.241) / 1.092) / 20000,
         400 * (1102.0 / 2 - (340 * 0.114 + 212 * 0.258 + 550 * 0.241) / 1.092) / 20000},
        {"one K10", kf_K10, {.Main = 1}, 400 * (210 * 0.088 / 0.315) / 24000,
         400 * (210 - 210 * 0.088 / 0.315) / 2 / 8000},
        // S1 = 97 x 0.067 / 0.213, S2v = (97 - S1) / 2
        {"one K6B", kf_K6, {.Main = 1}, 400 * (97 * 0.067 / 0.213) / 10000, 400 * (97 - 97 * 0.067 / 0.213) / 2 / 4000},
        // S1 = (230 x 0.184 - 0.139 x 230) / 0.32, S2v = 230 / 2 - S1
        {"one XQ12", kf_K6, {.Bass = 1}, 400 * ((230 * 0.184 - 0.139 * 230) / 0.32) / 6000,
         400 * (115 - (230 * 0.184 - 0.139 * 230) / 0.32) / 6000},
    };
    for (const Case& c : cases) {
        auto k = KChecked(c.family, KArray(c.family, c.counts, {0, 0}));
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_NEAR(k->FWL_S1_max, c.wlS1, 1e-9) << c.name;
        EXPECT_NEAR(k->FWL_S2v_max, c.wlS2v, 1e-9) << c.name;
        EXPECT_NEAR(k->FWL_S2h_max, 0, 1e-12) << c.name << ": no wind, no tilt";
    }
}

// Wind acts on the stack's height: from the front it lowers the load on the
// rigging points of a curved array by the pressure x cabinet width x depth of the stack.
TEST(HW_Mech_K, WindFromTheFrontPushesTheCurvedArrayBack)
{
    for (TKFamily f : {kf_K12, kf_K10, kf_K6}) {
        TClassicCatalogSystem calm = KArray(f, {.Main = 8}, Splays(8, 0, 4));
        TClassicCatalogSystem windy = calm;
        windy.Settings.WindType = hww_front;
        auto a = KChecked(f, calm), b = KChecked(f, windy);
        ASSERT_FALSE(b->Status_CalcError) << KFamilyName(f);
        const double q = -1.3 * 20 * 20 / 1.6 * b->FData->WCab;   // 72 km/h from the front
        EXPECT_GT(b->FDNK, 0) << KFamilyName(f);
        EXPECT_NEAR(b->FFrp1 + b->FFrp2, a->FFrp1 + a->FFrp2 + q * b->FDNK, 1e-6) << KFamilyName(f);
        EXPECT_GT(b->FS2h_rel_max, a->FS2h_rel_max) << KFamilyName(f);
    }
}

// The link loads of a column of four cabinets in wind at 72 km/h (325 N/m2
// times the cabinet width: q per metre of height), worked by hand from the
// sums of the loads from the bottom up. Straight in rear wind, the top row
// carries the column: S1 = (4 G xgc + q L^2 4^2 / 2) / lever, S2v = (4 G - S1) / 2,
// S2h = 4 q L / 2 (K12 4 x 340 N at 0.114 m, lever 0.355 m: 10.07 %, 4.72 %,
// 21.11 % of the allowed loads). Curved (bumper -4 deg, splays 2, 3 and 5
// deg) in front wind and secured from below, each row is worked the same way
// at its own tilt, with its splay in the lever rule.
TEST(HW_Mech_K, LinkLoadsOfAColumnInWind)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        bool curved;
        double wlS1, wlS2v, wlS2h;   // percent of the allowed loads
    };
    const Case cases[] = {
        {"K12 straight", kf_K12, false, 10.0724153, 4.7249437, 21.112},
        {"K12 curved", kf_K12, true, 7.0109101, 9.6377794, 8.5876431},
        {"K10 straight", kf_K10, false, 9.2739454, 7.0890819, 17.5968},
        {"K10 curved", kf_K10, true, 6.6018510, 10.7103483, 7.7427705},
        {"K6 straight", kf_K6, false, 11.6839301, 5.1905465, 9.38366},
        {"K6 curved", kf_K6, true, 7.7088202, 9.2082697, 4.4963639},
    };
    for (const Case& c : cases) {
        TClassicCatalogSystem s =
            KArray(c.family, {.Main = 4}, c.curved ? std::vector<double>{-4, 2, 3, 5} : std::vector<double>{0, 0, 0, 0});
        s.Settings.WindType = c.curved ? hww_front : hww_rear;
        s.Settings.WindSpeedType = hwws_72;
        s.Settings.SecType = c.curved ? hws_FromBottom : hws_Not;
        auto k = KChecked(c.family, s);
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_NEAR(k->FWL_S1_max, c.wlS1, 1e-6) << c.name;
        EXPECT_NEAR(k->FWL_S2v_max, c.wlS2v, 1e-6) << c.name;
        EXPECT_NEAR(k->FWL_S2h_max, c.wlS2h, 1e-6) << c.name;
    }
}

// The K6 sub bumper is an element of its own: the main cabinets move one
// place down with their angles.
TEST(HW_Mech_K, K6MixedArrayHoldsTheSubBumper)
{
    const std::vector<double> angles = {1, 0, 0, 0, 7, 2, 3, 4, 5, 6, 7, 8};
    auto k = KChecked(kf_K6, KArray(kf_K6, {.Main = 8, .Bass = 4}, angles));
    ASSERT_FALSE(k->Status_CalcError);
    ASSERT_EQ(k->Get_NumElements(), 13);
    EXPECT_EQ(k->FIndexSubBumper, 4);
    for (int32_t i = 0; i < 13; ++i) {
        const TLynArraySpeakerTypes want = i < 4 ? kpa_Bass : (i == 4 ? kpa_Sub : kpa_Main);
        EXPECT_EQ(k->FSpeakerTypes[size_t(i)], want) << "element " << i;
    }
    EXPECT_DOUBLE_EQ(k->Get_SplayAngle(4), 0) << "the sub bumper";
    EXPECT_NEAR(k->Get_SplayAngle(5), 7, 1e-12) << "the angle of input position 4";
    EXPECT_NEAR(k->Get_SplayAngle(12), 8, 1e-12);
    EXPECT_NEAR(k->Get_LowerCabinetAngle(), 1 - (7 + 2 + 3 + 4 + 5 + 6 + 7 + 8), 1e-9);
}

// At most 12 cabinets count, a sub as two thirds of one. Counts beyond the
// product's own limits are tried without the product: with it they end in
// the calculation error.
TEST(HW_Mech_K, QuantityRule)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        TClassicCounts counts;
        bool exceeded;
        bool beyondProduct = false;
    };
    const Case cases[] = {
        {"12 K12", kf_K12, {.Main = 12}, false},
        {"12 K12 + 1 XQ18", kf_K12, {.Main = 12, .Bass = 1}, true},
        {"10 K12 + 3 XQ18", kf_K12, {.Main = 10, .Bass = 3}, false},
        {"18 XQ18", kf_K12, {.Bass = 18}, false, true},
        {"19 XQ18", kf_K12, {.Bass = 19}, true, true},
        {"13 K10", kf_K10, {.Main = 13}, true},
        {"11 K6B + 1 K620", kf_K6, {.Main = 11, .Down = 1}, false},
        {"10 K6B + 3 XQ12", kf_K6, {.Main = 10, .Bass = 3}, false},
        {"11 K6B + 2 XQ12", kf_K6, {.Main = 11, .Bass = 2}, true},
    };
    for (const Case& c : cases) {
        TClassicCatalogSystem s = KArray(c.family, c.counts, {});
        EXPECT_EQ(KChecked(c.family, s)->Status_CalcError, c.beyondProduct) << c.name;
        s.HandsProduct = !c.beyondProduct;
        auto k = KChecked(c.family, s);
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_EQ(k->Get_KStatus().Contains(hwmsK_MaxQty), c.exceeded) << c.name;
        TKLists l;
        FillKLists(l, *k, s);
        EXPECT_EQ(ChoiceTexts(l.Load).contains(QStringLiteral("MAXIMUM ALLOWED QUANTITY EXCEEDED")), c.exceeded)
            << c.name;
    }
}

// The governing working load rounds to a whole percent; the safety factor at
// full allowed load is 4 x 100 / working load to one decimal.
TEST(HW_Mech_K, WorkingLoadAndSafetyFactor)
{
    struct Case
    {
        const char* name;
        double percent, sf;
        THWMechK12StatusSet status;
        const char* message;
    };
    const Case cases[] = {
        {"80 %", 80, 5.0, {hwmsK12_OK}, nullptr},
        {"100 %", 100, 4.0, {hwmsK12_OK}, nullptr},
        {"101 %", 101, 4.0, {hwmsK12_OverLoadArray}, "UNSAFE LOAD FOR LYN-K12-CLUSTER"},
        {"102 %", 102, 3.9, {hwmsK12_OverLoadArray, hwmsK12_SafetyFactorArray}, "SAFETY-FACTOR TOO LOW"},
    };
    const TClassicCatalogSystem s = KArray(kf_K12, {.Main = 8}, {}, {0, 0, false});
    for (const Case& c : cases) {
        TK12Probe k(s.Settings, 8, 0, 0, kpprd_Left, s.BumperZ, s.RigAngles(), s.Kinds);
        k.Calc();
        ASSERT_FALSE(k.Status_CalcError) << c.name;
        // the rigging points share the load so that neither alone is overloaded
        k.FS1_rel_max = k.FS2v_rel_max = k.FS2h_rel_max = 0;
        k.FFrp1 = k.FFrp2 = c.percent * 20000 / 400 / 2;
        k.Calc_WorkingLoads();
        k.Check();
        EXPECT_DOUBLE_EQ(k.FWL, c.percent) << c.name;
        EXPECT_NEAR(k.FSF, c.sf, 1e-12) << c.name;
        EXPECT_EQ(k.Status, c.status) << c.name;
        TChoiceItems wl;
        FillK12LoadList(wl, s.Settings, true, k);
        EXPECT_EQ(CodeOf(wl, QStringLiteral("Safety factor for 100% allowed working load\t") +
                                 ZahlToStrFixed(c.sf, 1)),
                  c.status.Contains(hwmsK12_SafetyFactorArray) ? -100 : -2)
            << c.name;
        if (c.message) {
            EXPECT_EQ(CodeOf(wl, QString::fromUtf8(c.message)), 100) << c.name;
        }
    }
}

// Broken input and geometry without a finite answer end in the calculation
// error: no exception, finite results, exactly the error member, red light.
TEST(HW_Mech_K, CalculationErrorIsRed)
{
    struct Case
    {
        const char* name;
        TClassicCounts counts;
        double z, bumper, angle;
        THWWindSpeedTypes speed;
        std::function<void(TClassicCatalogSystem&, TKFamily)> change = {};   ///< empty: the settings as they are
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // a raw value in the family's configuration (0), bumper (1) or extension (2) setting
    auto setting = [](int32_t aWhich, uint32_t v) {
        return [=](TClassicCatalogSystem& s, TKFamily f) {
            TLynClassicMechRec& r = s.Settings;
            switch (f) {
            case kf_K12:
                if (aWhich == 0) r.LynK12ConfigType = THWLynK12ConfigTypes(v);
                else if (aWhich == 1) r.LynK12BumperType = THWLynK12BumperTypes(v);
                else r.LynK12ExtType = THWLynK12ExtTypes(v);
                break;
            case kf_K10:
                if (aWhich == 0) r.LynK10ConfigType = THWLynK10ConfigTypes(v);
                else if (aWhich == 1) r.LynK10BumperType = THWLynK10BumperTypes(v);
                else r.LynK10ExtType = THWLynK10ExtTypes(v);
                break;
            case kf_K6:
                if (aWhich == 0) r.LynK6ConfigType = THWLynK6ConfigTypes(v);
                else if (aWhich == 1) r.LynK6BumperType = THWLynK6BumperTypes(v);
                else r.LynK6ExtType = THWLynK6ExtTypes(v);
                break;
            }
        };
    };
    const Case cases[] = {
        {"bumper height not a number", {.Main = 6}, nan, 0, 0, hwws_72},
        {"a bumper height of 1e300 m", {.Main = 6}, 1e300, 0, 0, hwws_72},
        {"rig angle infinite", {.Main = 6}, 8, 0, std::numeric_limits<double>::infinity(), hwws_72},
        {"a rig angle of 1e20 deg", {.Main = 6}, 8, 0, 1e20, hwws_72},
        {"a rig angle of 4e21 deg", {.Main = 6}, 8, 0, 4e21, hwws_72},
        {"a second rig angle of -1e300 deg", {.Main = 6}, 8, 0, -1e300, hwws_72},
        {"a splay of 11 deg (the links offer up to 10)", {.Main = 6}, 8, 0, 11, hwws_72},
        {"a bumper angle of 1e300 deg", {.Main = 6}, 8, 1e300, 0, hwws_72},
        {"a bumper turned 180 deg: the array above its bumper", {.Main = 6}, 8, 180, 0, hwws_72},
        {"a bumper turned 720 deg", {.Main = 6}, 8, 720, 0, hwws_72},
        {"unknown wind speed class", {.Main = 6}, 8, 0, 0, THWWindSpeedTypes(99)},
        {"wind type 7", {.Main = 6}, 8, 0, 0, hwws_72,
         [](TClassicCatalogSystem& s, TKFamily) { s.Settings.WindType = THWWindTypes(7); }},
        {"securing 9", {.Main = 6}, 8, 0, 0, hwws_72,
         [](TClassicCatalogSystem& s, TKFamily) { s.Settings.SecType = THWSecTypes(9); }},
        {"configuration 7", {.Main = 6}, 8, 0, 0, hwws_72, setting(0, 7)},
        {"bumper type 5", {.Main = 6}, 8, 0, 0, hwws_72, setting(1, 5)},
        {"extension 9", {.Main = 6}, 8, 0, 0, hwws_72, setting(2, 9)},
        {"the side of the array 4", {.Main = 6}, 8, 0, 0, hwws_72,
         [](TClassicCatalogSystem& s, TKFamily) { s.Side = TKPUserRadDirTypes(4); }},
        {"more cabinets than the tables hold", {.Main = 60, .Bass = 40}, 8, 0, 0, hwws_72},
        {"negative count", {.Main = 6, .Down = -1}, 8, 0, 0, hwws_72},
    };
    for (TKFamily f : {kf_K12, kf_K10, kf_K6}) {
        for (const Case& c : cases) {
            const std::string name = std::string(KFamilyName(f)) + ", " + c.name;
            TClassicCatalogSystem s = KArray(f, c.counts, {c.bumper, c.angle, 2});
            s.BumperZ = c.z;
            s.Settings.WindType = hww_rear;
            s.Settings.WindSpeedType = c.speed;
            if (c.change) c.change(s, f);
            if (f == kf_K6 && s.Side != kpprd_Left) continue;   // the K6 family has no side
            auto k = KCalc(f, s);
            EXPECT_NO_THROW(k->Calc()) << name;
            EXPECT_NO_THROW(k->Check()) << name;
            EXPECT_TRUE(k->Status_CalcError) << name;
            EXPECT_EQ(k->Get_KStatus(), THWMechKStatusSet{hwmsK_CalcError}) << name;
            EXPECT_EQ(k->LED_Status(), 0) << name;
            EXPECT_TRUE(std::isfinite(k->FZbump) && std::isfinite(k->FFrp1) && std::isfinite(k->FWL)) << name;
        }
    }
    // the K6 sub bumper takes a place of its own: 99 cabinets with subs do not fit
    auto k6 = KChecked(kf_K6, KArray(kf_K6, {.Main = 95, .Bass = 4}));
    EXPECT_EQ(k6->Get_KStatus(), THWMechKStatusSet{hwmsK_CalcError});
    // (beyond the product's limits; without it, by the rules of the tables)
    TClassicCatalogSystem s12 = KArray(kf_K12, {.Main = 95, .Bass = 4});
    s12.HandsProduct = false;
    auto k12 = KChecked(kf_K12, s12);
    EXPECT_FALSE(k12->Status_CalcError) << "the K12 bumper between belongs to the last sub";
}

TEST(HW_Mech_K, TrafficLight)
{
    struct Case
    {
        const char* name;
        THWMechK12StatusSet status;
        int32_t led;
    };
    const Case cases[] = {
        {"OK", {hwmsK12_OK}, 1},
        {"front nearly without tension", {hwmsK12_FrontRigNotTensionNearly}, 2},
        {"rear nearly without tension", {hwmsK12_RearRigNotTensionNearly}, 2},
        {"both nearly", {hwmsK12_FrontRigNotTensionNearly, hwmsK12_RearRigNotTensionNearly}, 2},
        {"nearly and an overload", {hwmsK12_FrontRigNotTensionNearly, hwmsK12_Overload_S1}, 0},
        {"front without tension", {hwmsK12_FrontRigNotTension}, 0},
        {"never judged", {}, 0},
        {"calculation error", {hwmsK12_CalcError}, 0},
    };
    auto k = K12Calc(KArray(kf_K12, {.Main = 8}));
    for (const Case& c : cases) {
        k->Status = c.status;
        EXPECT_EQ(k->LED_Status(), c.led) << c.name;
    }
}

// The rules of subs: the bumper angle, the bumper and the extension bar.
TEST(HW_Mech_K, RulesOfSubs)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        TKRig rig;
        double angle;
        THWMechKStatusSet members;   // the sub rules' members expected
    };
    const THWMechKStatusSet subRules = {hwmsK_FibumpSubs, hwmsK_FibumpMain, hwmsK_LightBumperWithSubs,
                                        hwmsK_ExtBarWithSubs};
    const Case cases[] = {
        {"K12, 2 deg", kf_K12, {0, 0, false}, 2, {}},
        {"K12, 3 deg", kf_K12, {0, 0, false}, 3, {hwmsK_FibumpSubs}},
        {"K12, 21 deg", kf_K12, {0, 0, false}, 21, {hwmsK_FibumpSubs, hwmsK_FibumpMain}},
        {"K12, -20 deg", kf_K12, {0, 0, false}, -20, {hwmsK_FibumpSubs}},
        {"K12, light bumper", kf_K12, {1, 0, false}, 0, {hwmsK_LightBumperWithSubs}},
        {"K12, light bumper at 21 deg", kf_K12, {1, 0, false}, 21, {hwmsK_LightBumperWithSubs}},
        {"K10, 21 deg", kf_K10, {0, 0, false}, -21, {hwmsK_FibumpSubs, hwmsK_FibumpMain}},
        {"K6, 2 deg", kf_K6, {0, 1, false}, 2, {}},
        {"K6, 3 deg", kf_K6, {0, 1, false}, 3, {hwmsK_FibumpSubs}},
        {"K6, rear extension", kf_K6, {0, 0, false}, 0, {hwmsK_ExtBarWithSubs}},
        {"K6, light bumper", kf_K6, {1, 1, false}, 0, {hwmsK_LightBumperWithSubs}},
        {"K6, 21 deg", kf_K6, {0, 1, false}, 21, {hwmsK_FibumpSubs, hwmsK_FibumpMain}},
        {"K6, light bumper at 21 deg", kf_K6, {1, 1, false}, 21, {hwmsK_FibumpSubs, hwmsK_LightBumperWithSubs}},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = KArray(c.family, {.Main = 6, .Bass = 2}, {c.angle, 0, 0, 1, 1, 1}, c.rig);
        auto k = KChecked(c.family, s);
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_EQ(k->Get_KStatus() * subRules, c.members) << c.name;
        TKLists l;
        FillKLists(l, *k, s);
        const QStringList texts = ChoiceTexts(l.Load);
        EXPECT_EQ(texts.contains(QStringLiteral("Zub BUMPER ANGLE MUST NOT EXCEED +/-20\u00B0")),
                  c.members.Contains(hwmsK_FibumpMain))
            << c.name;
        const QString sub = c.family == kf_K12 ? "XQ18" : (c.family == kf_K10 ? "XQ15" : "XQ12");
        EXPECT_EQ(texts.contains(QStringLiteral("Zub BUMPER MUST BE SET AT 0\u00B0 +/-2.5\u00B0 WITH ") + sub),
                  c.members.Contains(hwmsK_FibumpSubs))
            << c.name;
        EXPECT_EQ(texts.contains(sub + QStringLiteral(" NOT ALLOWED WITH LIGHT BUMPER")),
                  c.members.Contains(hwmsK_LightBumperWithSubs))
            << c.name;
        EXPECT_EQ(texts.contains(QStringLiteral("EXTENSION BAR IS NOT ALLOWED")),
                  c.members.Contains(hwmsK_ExtBarWithSubs))
            << c.name;
    }
    // the 20 deg rule needs subs
    auto k = KChecked(kf_K6, KArray(kf_K6, {.Main = 6}, {21}, {0, 1, false}));
    EXPECT_FALSE(k->Get_KStatus().Contains(hwmsK_FibumpMain));
}

// One-point hanging picks the bumper hole nearest the centre of gravity along
// x (the first of equally near ones) and reports how far the bumper hangs off.
TEST(HW_Mech_K, OnePointHanging)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        TKRig rig;
        TKPUserRadDirTypes side;
        const char* letters;   // the row's letters; the label is the chosen hole's
        int32_t firstIndex;    // the chosen hole is at least this one
        bool noExtBar;
    };
    const Case cases[] = {
        {"K12 touring, rear extension", kf_K12, {0, 0, true}, kpprd_Left, "ABCDEFGHIJKLMNOPQRST", 0, false},
        {"K12 touring, front extension", kf_K12, {0, 2, true}, kpprd_Left, "TSRQPONMLKJIHGFEDCBA", 0, false},
        {"K12 touring without extension", kf_K12, {0, 1, true}, kpprd_Left, "                    ", 0, true},
        {"K12 light, left", kf_K12, {1, 1, true}, kpprd_Left, "ABCDEFG", 0, false},
        {"K12 light, right", kf_K12, {1, 1, true}, kpprd_Right, "GFEDCBA", 0, false},
        {"K12 light, rear extension", kf_K12, {1, 0, true}, kpprd_Left, "HIJKLMNOPQ", 0, false},
        {"K10 touring without extension", kf_K10, {0, 1, true}, kpprd_Left, "                 ", 0, true},
        {"K10 light, right", kf_K10, {1, 1, true}, kpprd_Right, "GFEDCBA", 0, false},
        {"K6 touring, rear extension", kf_K6, {0, 0, true}, kpprd_Left, "OPQRSTUUUUUUUU", 7, false},
        {"K6 touring without extension", kf_K6, {0, 1, true}, kpprd_Left, "ABCDEFGHIJKLMN", 0, false},
        {"K6 light, rear extension", kf_K6, {1, 0, true}, kpprd_Left, "123456789", 0, false},
    };
    for (const Case& c : cases) {
        TClassicCatalogSystem s = KArray(c.family, {.Main = 6}, {-1, 1, 1, 2, 2, 3}, c.rig);
        s.Side = c.side;
        auto k = KChecked(c.family, s);
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        ASSERT_TRUE(k->IsOneRigPoint()) << c.name;
        EXPECT_GE(k->FIndex_rp, c.firstIndex) << c.name;
        EXPECT_EQ(k->Get_HoleLabel(k->FIndex_rp), QString(QString::fromLatin1(c.letters)[k->FIndex_rp])) << c.name;
        EXPECT_NEAR(k->FHrp, k->FZbump - k->Fb_rp_min.z, 1e-12) << c.name;
        const double dx = k->FGC_cluster.x - k->Fb_rp_min.x, dz = k->FGC_cluster.z - k->Fb_rp_min.z;
        EXPECT_NEAR(k->FDeltaFibump, std::atan(dx / dz) * 57.29577951308232, 1e-9) << c.name;
        EXPECT_EQ(k->Get_KStatus().Contains(hwmsK_DeltaFibump), std::fabs(k->FDeltaFibump) > 5) << c.name;
        EXPECT_EQ(k->Get_KStatus().Contains(hwmsK_TouringNoExtBar), c.noExtBar) << c.name;
        EXPECT_NEAR(k->FFrp2, 0.001, 1e-15) << c.name;
    }
    // every K10 touring hole without extension lies at the reference point: the first wins
    auto k10 = KChecked(kf_K10, KArray(kf_K10, {.Main = 6}, {}, {0, 1, true}));
    EXPECT_EQ(k10->FIndex_rp, 0);
    EXPECT_DOUBLE_EQ(k10->FHrp, k10->FZbump);
}

// With two rigging points the hole advice is the pair of outer holes, no angle error.
TEST(HW_Mech_K, HoleAdviceOfTwoPoints)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        TKRig rig;
        const char* pair;
    };
    const Case cases[] = {
        {"K12 touring", kf_K12, {0, 0, false}, "#A  #T"},     {"K12 light", kf_K12, {1, 1, false}, "#A  #G"},
        {"K12 light, extension", kf_K12, {1, 2, false}, "#H  #Q"}, {"K10 touring", kf_K10, {0, 1, false}, "#A  #Q"},
        {"K6 touring, rear", kf_K6, {0, 0, false}, "#A  #U"},  {"K6 touring, front", kf_K6, {0, 2, false}, "#U  #N"},
        {"K6 light", kf_K6, {1, 1, false}, "#A  #E"},          {"K6 light, front", kf_K6, {1, 2, false}, "#E  #9"},
    };
    for (const Case& c : cases) {
        const TClassicCatalogSystem s = KArray(c.family, {.Main = 6}, {2}, c.rig);
        auto k = KChecked(c.family, s);
        QString hole;
        double angle = 0, delta = -1;
        bool ok = true;
        if (auto* k12 = dynamic_cast<THWMechCalc_K12*>(k.get())) {
            THWLynK12ConfigTypes config = hwK12_Rig1;
            k12->Get_HoleParams(hole, config, angle, delta, ok);
            EXPECT_EQ(config, hwK12_Rig2) << c.name;
        } else if (auto* k10 = dynamic_cast<THWMechCalc_K10*>(k.get())) {
            THWLynK10ConfigTypes config = hwK10_Rig1;
            k10->Get_HoleParams(hole, config, angle, delta, ok);
        } else if (auto* k6 = dynamic_cast<THWMechCalc_K6*>(k.get())) {
            THWLynK6ConfigTypes config = hwK6_Rig1;
            k6->Get_HoleParams(hole, config, angle, delta, ok);
        }
        EXPECT_EQ(hole, QString::fromLatin1(c.pair)) << c.name;
        EXPECT_DOUBLE_EQ(angle, 2) << c.name;
        EXPECT_DOUBLE_EQ(delta, 0) << c.name;
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(k->GetHole_Status(), 1) << c.name;
    }
}

// A centre of gravity outside the two rigging points makes one of them push;
// one that carries less than 5 % of the cluster is a warning.
TEST(HW_Mech_K, RiggingPointsOutOfTension)
{
    struct Case
    {
        const char* name;
        TKFamily family;
        int32_t count;
        std::vector<double> angles;
        THWMechKStatusTypes member;
        int32_t led;
    };
    const Case cases[] = {
        {"K12 tilted far forward", kf_K12, 8, Splays(8, 25, 0), hwmsK_RearRigNotTension, 0},
        {"K6 tilted far forward", kf_K6, 8, Splays(8, 25, 0), hwmsK_RearRigNotTension, 0},
        {"K10 tilted far back", kf_K10, 8, Splays(8, -25, 6), hwmsK_FrontRigNotTension, 0},
        {"12 K12 curved by 4 deg", kf_K12, 12, Splays(12, 0, 4), hwmsK_FrontRigNotTensionNearly, 2},
        {"12 K10 tilted back, curved by 2 deg", kf_K10, 12, Splays(12, -10, 2), hwmsK_FrontRigNotTensionNearly, 2},
        {"12 K6B tilted back, curved by 4 deg", kf_K6, 12, Splays(12, -5, 4), hwmsK_FrontRigNotTensionNearly, 2},
    };
    for (const Case& c : cases) {
        auto k = KChecked(c.family, KArray(c.family, {.Main = c.count}, c.angles));
        ASSERT_FALSE(k->Status_CalcError) << c.name;
        EXPECT_TRUE(k->Get_KStatus().Contains(c.member)) << c.name;
        EXPECT_EQ(k->LED_Status(), c.led) << c.name;
        if (c.led == 2) {
            EXPECT_GT(k->FMcluster_rp2, 0) << c.name;
            EXPECT_LT(k->FMcluster_rp2, 0.05 * k->FMcluster) << c.name;
        }
    }
}

// Without cabinets nothing is calculated: the zero results fail the safety
// factor, and the rigging points carry nothing.
TEST(HW_Mech_K, NoCabinets)
{
    auto two = KChecked(kf_K12, KArray(kf_K12, {}, {}, {0, 0, false}));
    EXPECT_EQ(two->Get_KStatus(), (THWMechKStatusSet{hwmsK_SafetyFactorArray, hwmsK_Negative_Frp}));
    auto one = KChecked(kf_K12, KArray(kf_K12, {}, {}, {0, 0, true}));
    EXPECT_EQ(one->Get_KStatus(), (THWMechKStatusSet{hwmsK_SafetyFactorArray, hwmsK_DeltaFibump}));
    EXPECT_EQ(one->Get_NumElements(), 0);
    EXPECT_DOUBLE_EQ(one->Get_LowerCabinetAngle(), 0);
}

// The debug trace is collected only while the switch is on, with the family's names.
TEST(HW_Mech_K, DebugTrace)
{
    {
        TMechDebugEnv env(false);
        auto k = KChecked(kf_K6, KArray(kf_K6, {.Main = 4, .Down = 1}));
        EXPECT_TRUE(k->Get_TestLines().isEmpty());
    }
    TMechDebugEnv env(true);
    auto k = KChecked(kf_K6, KArray(kf_K6, {.Main = 4, .Down = 1}, {}, {0, 0, true}));
    const QStringList lines = k->Get_TestLines();
    EXPECT_EQ(k->Get_TestFileStr(), QStringLiteral("LynK6"));
    EXPECT_TRUE(lines.contains(QStringLiteral("K620\t0\t0\t0\t0\t1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("XQ12\t0\t0\t0\t0\t0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("IsOneRigPoint\tC\t0 (one point)")));
    const auto at = [&](const char* aStart) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QString::fromLatin1(aStart))) return i;
        return qsizetype(-1);
    };
    EXPECT_LT(at("index_rp+1"), at("FDeltaFibump"));
    EXPECT_LT(at("FDeltaFibump"), at("Fb_rp_min.z"));
    EXPECT_GE(at("FHNK6\tHNK6\t"), 0);
}
