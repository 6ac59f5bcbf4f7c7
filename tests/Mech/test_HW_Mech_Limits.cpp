// What no product allows is never green: a splay its links do not offer and
// a cabinet more than its product allows for the way of hanging and the role
// end in the family's calculation error, red, without an exception. The
// limits come from the catalogue's products; at each of them a calculation
// is what it is without the product's limits (the light the calculator's own
// rules give).

#include "ClassicTestUtils.h"
#include "HW_Mech_R12Lists.h"
#include "KTestUtils.h"
#include "QRTTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// (a namespace of its own: the test files are built together)
namespace LimitsTest {

// The catalogue id under which RunColumn asks for the product and under which RunQRT builds the
// system for the report; SubsFlown plays that part for the sub columns.
const QString Flown = QStringLiteral("QRT_Cluster_Flown");
const QString SubsFlown = QStringLiteral("QRT_ClusterSubs_Flown");
const QString CalcError = QStringLiteral("!!! CALCULATION ERROR !!!");

/// What a run gives: the calculation error, the light and the working-load list.
struct TOutcome
{
    // The start values describe neither result: an outcome that was not filled has Error set, but
    // its LED of -1 fails the check for 0 in ExpectRefused.
    bool Error = true;
    int32_t LED = -1;
    QStringList Load;
};

/// A refused input: the calculation error, red, its line heading the working-load list.
void ExpectRefused(const std::function<TOutcome()>& aRun, const std::string& aName)
{
    // Kept outside the macro so that the result can be read after it. ASSERT_NO_THROW leaves only
    // this helper when aRun throws, so the calling test goes on with its next case and aName tells
    // which one failed.
    TOutcome o;
    ASSERT_NO_THROW(o = aRun()) << aName;
    EXPECT_TRUE(o.Error) << aName;
    // 0 is the red light.
    EXPECT_EQ(o.LED, 0) << aName;
    // QStringList::value gives an empty string when the list has no entry, so an empty
    // working-load list fails here instead of being read out of range.
    EXPECT_EQ(o.Load.value(0), CalcError) << aName;
}

/// An input at a limit: what the calculator's own rules give without the product.
void ExpectAsWithoutProduct(const std::function<TOutcome(bool aProduct)>& aRun, const std::string& aName)
{
    // Runs one input twice, with the product's limits and without them, and compares all three
    // fields. Equal errors pass too: the calculator's own rules may refuse the input. A test that
    // needs the input to compute must check Error itself, as the E, QRT and QRTSubs tests do.
    TOutcome with, without;
    ASSERT_NO_THROW(with = aRun(true)) << aName;
    ASSERT_NO_THROW(without = aRun(false)) << aName;
    EXPECT_EQ(with.Error, without.Error) << aName;
    EXPECT_EQ(with.LED, without.LED) << aName;
    EXPECT_EQ(with.Load, without.Load) << aName;
}

const char* RoleName(TLynArraySpeakerTypes aRole)
{
    // Indexed by the enum's value, so the order has to stay main, down, bass, sub; With and Column
    // depend on the same order.
    const char* names[] = {"main", "down", "bass", "sub"};
    return names[aRole];
}

std::string Count(int32_t n, TLynArraySpeakerTypes aRole)
{
    return std::to_string(n) + " " + RoleName(aRole);
}

/// An ordinary curve of n cabinets: the bumper at 0, splays of 1 to 3 deg.
std::vector<double> Curve(int32_t n)
{
    // At least one entry, the bumper's, even for n = 0; a negative n would otherwise turn into a
    // huge size_t.
    std::vector<double> a(size_t(std::max(n, 1)), 0.0);
    // The splays repeat in steps of three: for n = 5 the vector is 0, 2, 3, 1, 2.
    for (size_t i = 1; i < a.size(); ++i) a[i] = 1 + double(i % 3);
    return a;
}

/// The negative splays tried: -0.5, -5 and -15 deg at the first, a middle and the last splay of n cabinets.
struct TSplayCase
{
    std::string Name;
    size_t Index;
    double Degrees;
};

// Gives nine cases, three angles at three places. Index 0 belongs to the bumper and is left out,
// so eight cabinets are tried at 1, 4 and 7. n has to be at least 2, or index 1 lies outside the
// curve; at n = 2 the three places are the same splay.
std::vector<TSplayCase> NegativeSplays(int32_t n)
{
    std::vector<TSplayCase> cases;
    const std::pair<const char*, size_t> places[] = {
        {"first", 1}, {"middle", size_t(n / 2)}, {"last", size_t(n - 1)}};
    for (double a : {-0.5, -5.0, -15.0})
        for (const auto& [place, i] : places)
            cases.push_back({QString::number(a).toStdString() + " deg at the " + place + " splay", i, a});
    return cases;
}

// ================================================================ classic families

/// A way of hanging a family and the product limits it is held to.
struct TWay
{
    const char* Name;
    // The row of limits asked of the product. It has to describe the same hanging as the settings
    // that Set writes, or a calculation is compared with the limit of another way.
    TKPMaxUnitTypes Type;
    std::function<void(TLynClassicMechRec&)> Set;
};

// A family written down as data, so that the same checks run on all of them: the catalogue array,
// its ways of hanging, the roles to try and a function that builds and runs the matching
// calculator.
struct TClassicFamily
{
    const char* Name;
    const char* ArrayID;
    std::vector<TWay> Ways;
    /// The roles the family's calculator takes.
    std::vector<TLynArraySpeakerTypes> Roles;
    // The array used for the splay checks. ExpectLargestSplay takes its length from Main alone, so
    // other roles here would move the last splay away from the index it uses.
    TClassicCounts Ordinary;
    // Gets the finished system, with the settings of a way already in it, so a family can choose
    // its calculator by those settings.
    std::function<TOutcome(const TClassicCatalogSystem&)> Run;
};

// Set works on the finished system, so its fields win over what the constructor put into Settings.
// The counts and angles are taken by value, and a caller can go on changing its own curve
// afterwards.
TClassicCatalogSystem Make(const TClassicFamily& f, const TWay& w, TClassicCounts c, std::vector<double> a = {})
{
    TClassicCatalogSystem s(QString::fromUtf8(f.ArrayID), c, std::move(a));
    w.Set(s.Settings);
    return s;
}

/// A calculator run through Calc and Check with its working-load list.
template <typename TCalc, typename TReport>
TOutcome Judged(TCalc& c, const TClassicCatalogSystem& s, TReport aReport)
{
    // The order matters: Check judges what Calc worked out, and the report and the light are read
    // only after both.
    c.Calc();
    c.Check();
    TChoiceItems wl;
    aReport(wl, s.Settings, true, c);
    return {c.Status_CalcError, c.LED_Status(), ChoiceTexts(wl)};
}

// Calls neither Calc nor Check, unlike Judged: the calculator is used as KChecked hands it over,
// and only the working-load list is taken from the lists filled for it.
TOutcome RunK(TKFamily f, const TClassicCatalogSystem& s)
{
    auto k = KChecked(f, s);
    TKLists l;
    FillKLists(l, *k, s);
    return {k->Status_CalcError, k->LED_Status(), ChoiceTexts(l.Load)};
}

// Returns a setter that keeps its own copies of the family and the number of points, so it can be
// stored in a TWay and called long after KRig has returned. Both ways hang without an extension;
// only the configuration differs.
std::function<void(TLynClassicMechRec&)> KRig(TKFamily f, bool aOnePoint)
{
    return [f, aOnePoint](TLynClassicMechRec& r) {
        switch (f) {
        case kf_K12:
            r.LynK12ExtType = hwK12_NoExt;
            r.LynK12ConfigType = aOnePoint ? hwK12_Rig1 : hwK12_Rig2;
            break;
        case kf_K10:
            r.LynK10ExtType = hwK10_NoExt;
            r.LynK10ConfigType = aOnePoint ? hwK10_Rig1 : hwK10_Rig2;
            break;
        case kf_K6:
            r.LynK6ExtType = hwK6_NoExt;
            r.LynK6ConfigType = aOnePoint ? hwK6_Rig1 : hwK6_Rig2;
            break;
        }
    };
}

TClassicFamily KFamily(TKFamily f)
{
    // Indexed by the TKFamily value, so the ids have to stand in the order K12, K10, K6.
    const char* ids[] = {"LynK12", "LynK10", "LynK6"};
    return {KFamilyName(f),
            ids[f],
            {{"two rigging points", kpmu_Standard, KRig(f, false)}, {"one rigging point", kpmu_SingleMotor, KRig(f, true)}},
            {kpa_Main, kpa_Down, kpa_Bass},
            {.Main = 8},
            [f](const TClassicCatalogSystem& s) { return RunK(f, s); }};
}

TClassicFamily R12Family()
{
    // Builds a setter for one configuration; the inner lambda holds the value itself, since c is
    // gone once config returns. The two fixed ways further down share one limit type but are run
    // separately, as they are different configurations.
    auto config = [](THWLynR12ConfigTypes c) { return [c](TLynClassicMechRec& r) { r.LynR12ConfigType = c; }; };
    return {"R12",
            "LynR12",
            {{"touring on two motors", kpmu_Standard, config(hw12c_Rig2)},
             {"touring on one motor", kpmu_SingleMotor, config(hw12c_Rig1)},
             {"a fixed rigid installation", kpmu_FixedInstallation, config(hw12c_FixedRigid)},
             {"a fixed cable installation", kpmu_FixedInstallation, config(hw12c_FixedCable)}},
            {kpa_Main, kpa_Down, kpa_Bass},
            {.Main = 8},
            [](const TClassicCatalogSystem& s) {
                // Installed and touring arrays have calculators and reports of their own. Choosing
                // by the settings on each run lets all four ways share this one Run.
                if (IsLynR12_Fixed(s.Settings)) return Judged(*R12FCalc(s), s, R12FReport_WorkingLoad);
                return Judged(*R12TCalc(s), s, R12TReport_WorkingLoad);
            }};
}

TClassicFamily R12STFamily()
{
    // Starts from the R12 family and keeps its roles, its ordinary array and its Run; the name,
    // the catalogue array and the ways are replaced, the last by a single fixed one.
    TClassicFamily f = R12Family();
    f.Name = "R12 ST";
    f.ArrayID = "LynCluster_R12_ST_Series_Flown";
    f.Ways = {{"a fixed ST installation", kpmu_FixedInstallation,
               [](TLynClassicMechRec& r) { r.LynR12ConfigType = hw12c_FixedRigid_ST; }}};
    return f;
}

TClassicFamily EFamily()
{
    // Makes a setter for the bumper top, the only setting in which the two ways of this family
    // differ.
    auto top = [](THWLynEBumperTopTypes t) { return [t](TLynClassicMechRec& r) { r.LynEBumperTopType = t; }; };
    return {"E",
            "LynE",
            {{"two motors", kpmu_Standard, top(hwbt_Motor2Ext1)}, {"one motor", kpmu_SingleMotor, top(hwbt_Motor1Ext1)}},
            {kpa_Main, kpa_Bass},
            {.Main = 8},
            [](const TClassicCatalogSystem& s) {
                return Judged(*ECalc(s), s, LynEReport_WorkingLoad);
            }};
}

// The QB18 count is not part of TClassicCounts. It is held by Run and handed to UCalc, so trying
// another count takes another family object, as the U test does with 12 and 13.
TClassicFamily UFamily(int32_t aNqb18 = 0)
{
    return {"U",
            "LynU",
            {{"two motors", kpmu_Standard, [](TLynClassicMechRec&) {}}},
            {kpa_Main, kpa_Down},
            {.Main = 8},
            [aNqb18](const TClassicCatalogSystem& s) {
                return Judged(*UCalc(s, aNqb18), s, LynUReport_WorkingLoad);
            }};
}

TClassicFamily RFamily()
{
    return {"R",
            "LynR",
            {{"two motors", kpmu_Standard, [](TLynClassicMechRec&) {}}},
            {kpa_Main, kpa_Down},
            {.Main = 8},
            [](const TClassicCatalogSystem& s) {
                return Judged(*RCalc(s), s, LynRReport_WorkingLoad);
            }};
}

/// Negative splays of an ordinary array of the family, in every way of hanging.
void ExpectNegativeSplaysRefused(const TClassicFamily& f)
{
    // The curve needs one entry for each cabinet, whatever its role. With eight cabinets this
    // gives nine refusals for each way, 36 for the four ways of R12.
    const int32_t n = f.Ordinary.Main + f.Ordinary.Down + f.Ordinary.Bass + f.Ordinary.Sub;
    for (const TWay& w : f.Ways)
        for (const TSplayCase& c : NegativeSplays(n)) {
            std::vector<double> a = Curve(n);
            // Only this one splay is made negative; the others stay at 1 to 3 deg, so they give no
            // reason of their own for a refusal.
            a[c.Index] = c.Degrees;
            const TClassicCatalogSystem s = Make(f, w, f.Ordinary, a);
            ExpectRefused([&] { return f.Run(s); }, std::string(f.Name) + ", " + w.Name + ": " + c.Name);
        }
}

/// The largest splay the product's links offer computes; beyond it is refused.
void ExpectLargestSplay(const TClassicFamily& f, double aLargest)
{
    // The last cabinet's index is n - 1, here 7. Only the first way is tried.
    const int32_t n = f.Ordinary.Main;
    const TWay& w = f.Ways.front();
    // Ties the expected figure to the catalogue, so a change of the product's links shows here by
    // itself. Comparing doubles exactly works because 7.5, 10 and 15 have exact binary forms.
    EXPECT_EQ(Make(f, w, f.Ordinary).Get_MechSettings().Product.MaxSplay, aLargest) << f.Name;
    std::vector<double> a = Curve(n);
    a[size_t(n - 1)] = aLargest;
    ExpectAsWithoutProduct(
        [&](bool p) {
            TClassicCatalogSystem s = Make(f, w, f.Ordinary, a);
            // The only difference between the two runs; counts, angles and settings are the same.
            s.HandsProduct = p;
            return f.Run(s);
        },
        std::string(f.Name) + ": the largest splay the links offer");
    // Half a degree more, on the same splay: 7.5 becomes 8 and 10 becomes 10.5.
    a[size_t(n - 1)] = aLargest + 0.5;
    const TClassicCatalogSystem s = Make(f, w, f.Ordinary, a);
    ExpectRefused([&] { return f.Run(s); }, std::string(f.Name) + ": beyond the largest splay the links offer");
}

TClassicCounts With(TLynArraySpeakerTypes aRole, int32_t n, TClassicCounts c = {})
{
    // The pointers lead into the parameter's own copy, so the caller's counts stay as they are.
    // The count is added, not set: With(kpa_Bass, 4, {.Main = 8}) gives 8 main and 4 bass.
    int32_t* counts[] = {&c.Main, &c.Down, &c.Bass, &c.Sub};
    *counts[aRole] += n;
    return c;
}

/// Each limit of the product in every way of hanging: a cabinet more of the
/// role is refused (a role the product has not, already its first), the
/// limit itself computes as without the product; and the same for the
/// array, filled with main cabinets and the next role's.
void ExpectProductLimits(const TClassicFamily& f)
{
    // The cast gives null for an unknown id as well as for a type that is no array. The assertion
    // then leaves this function before the pointer is used.
    const auto* array = dynamic_cast<const TKPProtoLynArray*>(CatalogDatabase().Get_ProtoType(QString::fromUtf8(f.ArrayID)));
    ASSERT_NE(array, nullptr) << f.ArrayID;
    for (const TWay& w : f.Ways) {
        const std::string way = std::string(f.Name) + ", " + w.Name + ": ";
        auto run = [&](const TClassicCounts& c, bool aProduct) {
            TClassicCatalogSystem s = Make(f, w, c);
            s.HandsProduct = aProduct;
            return f.Run(s);
        };
        for (TLynArraySpeakerTypes role : f.Roles) {
            // For example K12 on one rigging point allows 16 main cabinets: 17 have to be refused
            // and 16 are run with and without the product.
            const int32_t most = ProductRoleLimit(f.ArrayID, role, w.Type);
            ExpectRefused([&] { return run(With(role, most + 1), true); }, way + Count(most + 1, role));
            // A limit of 0 leaves nothing to compute: the refusal of the first cabinet above is
            // the whole check for that role.
            if (most > 0)
                ExpectAsWithoutProduct([&](bool p) { return run(With(role, most), p); }, way + Count(most, role));
        }
        // The limit for all cabinets of the array together, which can be reached before a single
        // role is full.
        const int32_t whole = array->Get_MaxUnitsForType(w.Type);
        // The role used to fill up the array: bass where the product has a bass cabinet, down
        // otherwise.
        const TLynArraySpeakerTypes next =
            array->Get_ProtoTypeItem_Speaker(kpa_Bass) != nullptr ? kpa_Bass : kpa_Down;
        // main and bass cabinets together hang in the mixed limits (unless installed)
        const bool mixed = next == kpa_Bass && w.Type != kpmu_FixedInstallation;
        // The mixed flag has to match the array that is built below; the limits of main cabinets
        // hanging alone need not hold once bass hangs with them.
        const int32_t mostMain = ProductRoleLimit(f.ArrayID, kpa_Main, w.Type, mixed);
        const int32_t mostNext = ProductRoleLimit(f.ArrayID, next, w.Type, mixed);
        // As many main cabinets as both limits permit; the rest of the count is made up so that
        // the sum is always whole + 1. Were whole 16 and mostMain 12, 12 main and 5 of the next
        // role would make 17.
        const int32_t main = std::min(whole, mostMain);
        ExpectRefused([&] { return run(With(next, whole - main + 1, {.Main = main}), true); },
                      way + std::to_string(main) + " main and " + Count(whole - main + 1, next) + ", the array's " +
                          std::to_string(whole) + " exceeded");
        // Leaves at least one place for the next role, so that the array is really mixed. Were
        // whole and mostMain both 12, this would give 11 main and, with mostNext at least 1, one
        // more. If mostNext is small the array stays below whole, but still within the limits.
        const int32_t fullMain = std::min(whole - 1, mostMain), fullNext = std::min(whole - fullMain, mostNext);
        ExpectAsWithoutProduct([&](bool p) { return run(With(next, fullNext, {.Main = fullMain}), p); },
                               way + std::to_string(fullMain) + " main and " + Count(fullNext, next));
    }
}

/// The family's negative splays, its largest splay and its product's limits.
void ExpectFamilyLimits(const TClassicFamily& f, double aLargestSplay)
{
    // The three checks are independent; an assertion that ends one of them does not stop the next.
    ExpectNegativeSplaysRefused(f);
    ExpectLargestSplay(f, aLargestSplay);
    ExpectProductLimits(f);
}

// ================================================================ QRT

TOutcome RunQRT(std::unique_ptr<THWMechCalc_QRT> aCalc, const TQRTColumn& aColumn, const QString& aClusterID)
{
    // Takes over the calculator, which is destroyed on return, so the light and the texts are
    // copied into the outcome first. The catalogue system is made only for the report, which has
    // to see the same column that was calculated.
    aCalc->Calc();
    const TQRTCatalogSystem sys(aClusterID, aColumn);
    TChoiceItems load;
    QRTReport_WorkingLoad(load, *aCalc, sys);
    return {aCalc->FStatus_CalcError, aCalc->LED_Status(), ChoiceTexts(load)};
}

TOutcome RunColumn(THWQRTRiggingModeTypes aMode, const TQRTColumn& aColumn, bool aProduct,
                   std::vector<double> aAngles = {})
{
    // The product is laid over the settings of the rigging mode only when asked for, so the run
    // without it keeps everything else the same.
    TLynQRTMechRec r = QRTSettings(aMode);
    if (aProduct) r = QRTProductSettings("QRT_Cluster_Flown", r);
    return RunQRT(QRTCalc(r, aColumn, 1, std::move(aAngles)), aColumn, Flown);
}

TOutcome RunSubs(THWQRTR118MotorTypes aMotors, int32_t n, bool aProduct)
{
    // Subs are set up by the motor type instead of a rigging mode, and the calculator comes from
    // Create_Subs, not from QRTCalc as in RunColumn.
    TLynQRTMechRec r;
    InitLynQRTMechRec(r, false);
    r.R118MotorType = aMotors;
    if (aProduct) r = QRTProductSettings("QRT_ClusterSubs_Flown", r);
    return RunQRT(THWMechCalc_QRT::Create_Subs(r, n, 1, 8), {.Sub = n}, SubsFlown);
}

struct TQRTWay
{
    // Mode goes into the calculator's settings and Type picks the product's limit for it. Several
    // modes share a Type: hoists and chains on two motors, and the two fixed installations.
    const char* Name;
    THWQRTRiggingModeTypes Mode;
    TKPMaxUnitTypes Type;
};

const TQRTWay QRTWays[] = {{"one motor on a hoist", hwqrt_1Motor_Hoist, kpmu_SingleMotor},
                           {"two motors on hoists", hwqrt_2Motors_Hoist, kpmu_Standard},
                           {"two motors on chains", hwqrt_2Motors_Chain, kpmu_Standard},
                           {"a fixed installation on two motors", hwqrt_2Motors_Fixed, kpmu_FixedInstallation},
                           {"a fixed installation on one motor", hwqrt_1Motor_Fixed, kpmu_FixedInstallation},
                           {"the FLEXA bumper", hwqrt_FlexaBumper, kpmu_FlexaBumper}};

TQRTColumn Column(TLynArraySpeakerTypes aRole, int32_t n, TQRTColumn c = {})
{
    // Does for a QRT column what With does for the classic counts, with the same dependence on the
    // order of the roles.
    int32_t* counts[] = {&c.Main, &c.Down, &c.Bass, &c.Sub};
    *counts[aRole] += n;
    return c;
}

// ================================================================ the tables

TEST(HW_Mech_Limits, K12)
{
    const TClassicFamily f = KFamily(kf_K12);
    ExpectFamilyLimits(f, 10);
    // ExpectFamilyLimits reads its limits from the catalogue and would follow any change there.
    // These figures are written out so that a changed catalogue is noticed.
    EXPECT_EQ(ProductRoleLimit("LynK12", kpa_Main, kpmu_SingleMotor), 16);
    EXPECT_EQ(ProductRoleLimit("LynK12", kpa_Bass), 12);
}

TEST(HW_Mech_Limits, K10)
{
    const TClassicFamily f = KFamily(kf_K10);
    ExpectFamilyLimits(f, 10);
}

TEST(HW_Mech_Limits, K6)
{
    const TClassicFamily f = KFamily(kf_K6);
    ExpectFamilyLimits(f, 10);
    EXPECT_EQ(ProductRoleLimit("LynK6", kpa_Down), 4);
}

TEST(HW_Mech_Limits, R12)
{
    const TClassicFamily f = R12Family();
    ExpectFamilyLimits(f, 15);
    // Only the product's limits are checked for the ST array; the splays are tried on the touring
    // family alone.
    ExpectProductLimits(R12STFamily());
    EXPECT_EQ(ProductRoleLimit("LynR12", kpa_Main, kpmu_SingleMotor), 12);
    EXPECT_EQ(ProductRoleLimit("LynR12", kpa_Bass, kpmu_SingleMotor), 6);
}

TEST(HW_Mech_Limits, E)
{
    const TClassicFamily f = EFamily();
    ExpectFamilyLimits(f, 10);
    // the one-motor limit of the product: 9 E10 compute, 10 are refused
    EXPECT_EQ(ProductRoleLimit("LynE", kpa_Main, kpmu_SingleMotor), 9);
    // The second entry of EFamily's ways; this relies on the order in which they are listed there.
    const TWay& oneMotor = f.Ways[1];
    TOutcome nine = f.Run(Make(f, oneMotor, {.Main = 9}));
    // Success is asked for outright, because ExpectAsWithoutProduct would also accept nine
    // cabinets that fail both with and without the product.
    EXPECT_FALSE(nine.Error) << "9 E10 on one motor";
    ExpectRefused([&] { return f.Run(Make(f, oneMotor, {.Main = 10})); }, "10 E10 on one motor");
}

TEST(HW_Mech_Limits, U)
{
    const TClassicFamily f = UFamily();
    ExpectFamilyLimits(f, 7.5);
    // the QB18 beside the array: the limit of the family's flown sub column
    const int32_t most = ProductRoleLimit("LynU_QB18_Subs", kpa_Sub);
    EXPECT_EQ(most, 12);
    // Both families hang the same eight main cabinets and differ only in the QB18 count kept in
    // their Run, so the thirteenth QB18 is the only new reason for a refusal.
    const TClassicFamily beside = UFamily(most), over = UFamily(most + 1);
    ExpectAsWithoutProduct(
        [&](bool p) {
            TClassicCatalogSystem s = Make(beside, beside.Ways[0], beside.Ordinary);
            s.HandsProduct = p;
            return beside.Run(s);
        },
        "U: 12 QB18 beside");
    ExpectRefused([&] { return over.Run(Make(over, over.Ways[0], over.Ordinary)); }, "U: 13 QB18 beside");
}

TEST(HW_Mech_Limits, R)
{
    const TClassicFamily f = RFamily();
    ExpectFamilyLimits(f, 15);
    // the QB12 on the link bar: the limit of the family's flown sub column
    const int32_t most = ProductRoleLimit("LynR_QB12_Subs", kpa_Sub);
    EXPECT_EQ(most, 8);
    auto run = [&](int32_t nqb12, bool p) {
        TClassicCatalogSystem s = Make(f, f.Ways[0], f.Ordinary);
        // Here the subs are part of the settings: the configuration selects the link bar and
        // LynRNumQB12 gives the number on it, while the array itself stays at eight main cabinets.
        s.Settings.LynRConfigType = hwlr_ClusterPlusQB;
        s.Settings.LynRNumQB12 = nqb12;
        s.HandsProduct = p;
        return f.Run(s);
    };
    ExpectAsWithoutProduct([&](bool p) { return run(most, p); }, "R: 8 QB12 on the link bar");
    ExpectRefused([&] { return run(most + 1, true); }, "R: 9 QB12 on the link bar");
}

TEST(HW_Mech_Limits, QRT)
{
    // negative splays of eight K46 in every rigging mode
    for (const TQRTWay& w : QRTWays)
        for (const TSplayCase& c : NegativeSplays(8)) {
            // Six rigging modes with nine splay cases give 54 refusals.
            std::vector<double> a = Curve(8);
            a[c.Index] = c.Degrees;
            ExpectRefused([&] { return RunColumn(w.Mode, {.Main = 8}, true, a); },
                          std::string("QRT, ") + w.Name + ": " + c.Name);
        }
    // the largest splay of the product's links (K46 to K28) and beyond
    EXPECT_EQ(QRTProductSettings("QRT_Cluster_Flown", {}).Product.MaxSplay, 20);
    // The fifth angle is the joint between the last of four K46 and the K28 below; the K46 hang
    // straight, so nothing but this joint is tried.
    ExpectAsWithoutProduct([](bool p) { return RunColumn(hwqrt_2Motors_Hoist, {.Main = 4, .Down = 1}, p, {0, 0, 0, 0, 20}); },
                           "QRT: 20 deg to the K28");
    ExpectRefused([] { return RunColumn(hwqrt_2Motors_Hoist, {.Main = 4, .Down = 1}, true, {0, 0, 0, 0, 20.5}); },
                  "QRT: 20.5 deg to the K28");

    // one cabinet over each limit of the product, in every rigging mode and role
    const char* id = "QRT_Array_Main_Flown";
    // The limits are read from this array, while RunColumn takes its product from the flown
    // cluster. The checks hold only as long as both give the same limits.
    const auto* array = dynamic_cast<const TKPProtoLynArray*>(CatalogDatabase().Get_ProtoType(QString::fromUtf8(id)));
    ASSERT_NE(array, nullptr);
    for (const TQRTWay& w : QRTWays) {
        const std::string way = std::string("QRT, ") + w.Name + ": ";
        for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
            const int32_t most = ProductRoleLimit(id, role, w.Type);
            ExpectRefused([&] { return RunColumn(w.Mode, Column(role, most + 1), true); }, way + Count(most + 1, role));
            if (most > 0)
                ExpectAsWithoutProduct([&](bool p) { return RunColumn(w.Mode, Column(role, most), p); },
                                       way + Count(most, role));
        }
        // bass over main cabinets: the mixed limit (none in an installation), then the array's
        const bool mixed = w.Type != kpmu_FixedInstallation;
        // The bass limit with a main cabinet present. One main cabinet is enough to make the
        // column mixed, so one bass more than this is refused.
        const int32_t bass = ProductRoleLimit(id, kpa_Bass, w.Type, mixed);
        ExpectRefused([&] { return RunColumn(w.Mode, {.Main = 1, .Bass = bass + 1}, true); },
                      way + "1 main and " + Count(bass + 1, kpa_Bass));
        const int32_t whole = array->Get_MaxUnitsForType(w.Type);
        // Filled up as in ExpectProductLimits: the main cabinets go as far as both limits permit,
        // and the bass brings the sum to whole + 1.
        const int32_t main = std::min(whole, ProductRoleLimit(id, kpa_Main, w.Type, mixed));
        ExpectRefused([&] { return RunColumn(w.Mode, {.Main = main, .Bass = whole - main + 1}, true); },
                      way + std::to_string(main) + " main and " + Count(whole - main + 1, kpa_Bass) +
                          ", the array's " + std::to_string(whole) + " exceeded");
        // One place is kept for bass, so the column stays mixed even where the main cabinets alone
        // could fill it.
        const int32_t fullMain = std::min(whole - 1, ProductRoleLimit(id, kpa_Main, w.Type, mixed));
        const int32_t fullBass = std::min(whole - fullMain, bass);
        ExpectAsWithoutProduct([&](bool p) { return RunColumn(w.Mode, {.Main = fullMain, .Bass = fullBass}, p); },
                               way + std::to_string(fullMain) + " main and " + Count(fullBass, kpa_Bass));
    }

    // the limits the product gives, and that they compute
    struct TNamed
    {
        const char* Name;
        THWQRTRiggingModeTypes Mode;
        TQRTColumn Column;
    };
    // Written out by hand, unlike the limits above, so that a change in the catalogue is seen. The
    // names are what a failure prints.
    const TNamed limits[] = {{"16 K46 on two motors", hwqrt_2Motors_Hoist, {.Main = 16}},
                             {"16 K46 on two chains", hwqrt_2Motors_Chain, {.Main = 16}},
                             {"20 K46 fixed", hwqrt_2Motors_Fixed, {.Main = 20}},
                             {"8 V112 over 8 K46", hwqrt_2Motors_Hoist, {.Main = 8, .Bass = 8}},
                             {"8 K46 on the FLEXA bumper", hwqrt_FlexaBumper, {.Main = 8}},
                             {"12 K28", hwqrt_2Motors_Hoist, {.Down = 12}}};
    for (const TNamed& l : limits) {
        // The column has to compute; the comparison in the next line would also pass on two equal
        // errors.
        EXPECT_FALSE(RunColumn(l.Mode, l.Column, true).Error) << l.Name;
        ExpectAsWithoutProduct([&](bool p) { return RunColumn(l.Mode, l.Column, p); }, l.Name);
    }
    // One cabinet more than an entry of the table before: 17 K46 against 16, 21 fixed against 20,
    // 9 V112 against 8, 13 K28 against 12.
    const TNamed beyond[] = {{"17 K46 on two motors", hwqrt_2Motors_Hoist, {.Main = 17}},
                             {"21 K46 fixed", hwqrt_2Motors_Fixed, {.Main = 21}},
                             {"9 V112 over 8 K46", hwqrt_2Motors_Hoist, {.Main = 8, .Bass = 9}},
                             {"9 K46 on the FLEXA bumper", hwqrt_FlexaBumper, {.Main = 9}},
                             {"13 K28", hwqrt_2Motors_Hoist, {.Down = 13}}};
    for (const TNamed& l : beyond) ExpectRefused([&] { return RunColumn(l.Mode, l.Column, true); }, l.Name);
}

TEST(HW_Mech_Limits, QRTSubs)
{
    const char* id = "QRT_Subs_Flown";
    const std::pair<const char*, THWQRTR118MotorTypes> ways[] = {{"one motor", hwqrR118_1Motor},
                                                                 {"two motors", hwqrR118_2Motors}};
    for (const auto& w : ways) {
        const THWQRTR118MotorTypes motors = w.second;
        // The limit has to be read for the same number of motors that the run is set to.
        const TKPMaxUnitTypes type = motors == hwqrR118_1Motor ? kpmu_SingleMotor : kpmu_Standard;
        const int32_t most = ProductRoleLimit(id, kpa_Sub, type);
        const std::string way = std::string("QRT subs, ") + w.first + ": ";
        // There is no check for a limit of 0 here as there is for the arrays, so both ways need a
        // product that allows subs.
        ExpectAsWithoutProduct([&](bool p) { return RunSubs(motors, most, p); }, way + Count(most, kpa_Sub));
        ExpectRefused([&] { return RunSubs(motors, most + 1, true); }, way + Count(most + 1, kpa_Sub));
    }
    EXPECT_EQ(ProductRoleLimit(id, kpa_Sub), 12);
    // Asked for outright, with the figure written out, since the loop above follows whatever limit
    // the catalogue holds.
    EXPECT_FALSE(RunSubs(hwqrR118_2Motors, 12, true).Error) << "12 R118";
    ExpectRefused([] { return RunSubs(hwqrR118_2Motors, 13, true); }, "13 R118");
}

} // namespace LimitsTest
