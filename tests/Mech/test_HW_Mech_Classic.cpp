// What every classic rigging family (R12 fixed and touring, E, U, R) must
// hold: broken input ends in the calculation error with finite results and a
// red light, the traffic light follows the status, and the report lists of a
// calculation that was never judged or of a system that is not flown stay
// short.

#include "ClassicTestUtils.h"
#include "HW_Mech_R12Lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Gives true only if no value is NaN or infinite, and an empty list counts as finite. The callers
// pass the results their reports print, so one bad number among them turns TOutcome::Finite false.
bool AllFinite(std::initializer_list<double> aValues)
{
    for (double x : aValues)
        if (!std::isfinite(x)) return false;
    return true;
}

/// What a run of a family gives: the calculation error, the light, whether
/// the results the reports show are all finite, and the three lists.
struct TOutcome
{
    // The starting values fail the tests if a Run leaves them unset: -1 is neither the red 0 nor
    // the 1 of an ordinary array, and Finite stays false until the results have been looked at.
    bool Error = true;
    int32_t LED = -1;
    bool Finite = false;
    TChoiceItems Cluster, WorkingLoad, Angles;
};

/// An input no rigging has: the counts or the system changed from an ordinary array.
struct TBadInput
{
    // Goes into the failure message together with the family's name, so it should describe the
    // input well enough to find the case.
    const char* Name;
    // Applied to the counts before the system is built, because the constructor of
    // TClassicCatalogSystem derives Kinds from them. Changing the counts in System instead would
    // leave Kinds describing the old stack.
    std::function<void(TClassicCounts&)> Counts = {};          ///< empty: the ordinary counts
    // Applied after the family's Setup, so it has the last word on settings, angles and bumper
    // height.
    std::function<void(TClassicCatalogSystem&)> System = {};   ///< empty: the ordinary system
};

/// One family as the mechanics page drives it: calculate, judge (unless told
/// not to) and write the three lists.
struct TFamily
{
    const char* Name;
    const char* ArrayID;
    TClassicCounts Counts;
    // One angle for each cabinet of Counts, in degrees, the first being the bumper's own. U, for
    // example, has 14 for its 12 main and 2 down cabinets.
    std::vector<double> Angles;   ///< of an ordinary, safe array
    // Runs on the settings after the constructor has filled in the defaults and the array's
    // family, so it only needs to write what differs.
    std::function<void(TLynClassicMechRec&)> Setup;
    // Makes the calculator inside the call, so an exception from its constructor is caught by the
    // tests just like one from Calc, Check or a report.
    std::function<void(const TClassicCatalogSystem&, bool aCheck, TOutcome&)> Run;
    std::vector<TBadInput> BadInputs;   ///< the family's own, beside those of every family
};

// Makes a change that writes a raw number into an enum setting, such as 9 into LynR12ConfigType.
// The enum type is deduced from the member pointer, so one helper serves settings of different
// types. Both arguments are captured by value because the returned function outlives this call.
template <typename E>
std::function<void(TClassicCatalogSystem&)> Set(E TLynClassicMechRec::*aField, uint32_t aValue)
{
    return [aField, aValue](TClassicCatalogSystem& s) { s.Settings.*aField = static_cast<E>(aValue); };
}

// Runs the steps in the order they depend on each other: Calc, then Check, and only then the error
// flag and the light are read. Without aCheck the status stays as Calc left it. Finite and the
// three lists are left to the caller, since the families name their results differently.
template <typename TCalc>
void Judge(TCalc& c, bool aCheck, TOutcome& o)
{
    c.Calc();
    if (aCheck) c.Check();
    o.Error = c.Status_CalcError;
    o.LED = c.LED_Status();
}

// Builds the table anew on each call, so no test can pass a changed family on to the next. A new
// family added here is run by every test that loops over the table, and must therefore meet all
// their expectations.
std::vector<TFamily> Families()
{
    return {
        {"R12 fixed rigid", "LynR12", {.Main = 6}, {5, 2, 2, 3, 3, 4},
         [](TLynClassicMechRec& r) { r.LynR12ConfigType = hw12c_FixedRigid; },
         [](const TClassicCatalogSystem& s, bool check, TOutcome& o) {
             // The calculator gets its settings through Get_MechSettings, which adds the product's
             // limits. The reports below are handed s.Settings directly.
             auto k = R12FCalc(s);
             Judge(*k, check, o);
             o.Finite = AllFinite({k->Mcluster, k->Xgc_cluster, k->Frp1, k->Frp2, k->S1_max, k->WL_R12, k->SF_R12,
                                   k->Hcluster, k->Mcluster_rp1});
             R12FReport_Cluster(o.Cluster, s.Settings, *k, s);
             R12FReport_WorkingLoad(o.WorkingLoad, s.Settings, s.IsFlown(), *k);
             R12FReport_AngleSequence(o.Angles, *k);
         },
         {{"configuration 9", {}, Set(&TLynClassicMechRec::LynR12ConfigType, 9)},
          {"bumper-to-top step 9", {}, Set(&TLynClassicMechRec::LynR12FiBump2Top, 9)},
          {"bumper-to-top direction 5", {}, Set(&TLynClassicMechRec::LynR12FiBump2TopDir, 5)}}},
        {"R12 touring", "LynR12", {.Main = 6, .Bass = 2}, {0, 1, 2, 2, 3, 3, 4, 5}, [](TLynClassicMechRec&) {},
         [](const TClassicCatalogSystem& s, bool check, TOutcome& o) {
             auto k = R12TCalc(s);
             Judge(*k, check, o);
             o.Finite = AllFinite({k->Mcluster, k->Xgc_cluster, k->Frp1, k->Frp2, k->S2v_max, k->WL_R12, k->SF_R12,
                                   k->Hcluster, k->Fibumpp});
             R12TReport_Cluster(o.Cluster, s.Settings, *k, s);
             R12TReport_WorkingLoad(o.WorkingLoad, s.Settings, s.IsFlown(), *k);
             R12TReport_AngleSequence(o.Angles, *k);
         },
         {{"configuration 9", {}, Set(&TLynClassicMechRec::LynR12ConfigType, 9)},
          {"a splay of 16 deg (the links offer up to 15)", {}, [](TClassicCatalogSystem& s) { s.Angles[2] = 16; }}}},
        {"E", "LynE", {.Main = 9}, {0, 1, 2, 2, 3, 3, 4, 5, 6},
         [](TLynClassicMechRec& r) { r.LynEBumperTopType = hwbt_Motor2Ext1; },
         [](const TClassicCatalogSystem& s, bool check, TOutcome& o) {
             auto k = ECalc(s);
             Judge(*k, check, o);
             o.Finite = AllFinite({k->Mcluster, k->Xgc_cluster, k->Frp1, k->Frp2, k->Fc, k->Sbot, k->WL_lynE,
                                   k->SF_lynE, k->S1_MinMax.min, k->Hcluster});
             LynEReport_Cluster(o.Cluster, s.Settings, *k, s);
             LynEReport_WorkingLoad(o.WorkingLoad, s.Settings, s.IsFlown(), *k);
             LynEReport_AngleSequence(o.Angles, *k);
         },
         {{"a one-motor bridle of -1 m", {},
           [](TClassicCatalogSystem& s) {
               // Setup chose hwbt_Motor2Ext1, so the case has to switch to a one-motor top as well
               // as set the length.
               s.Settings.LynEBumperTopType = hwbt_Motor1Ext1;
               s.Settings.LynEBridleLength = -1;
           }},
          {"a one-motor bridle of 1.5 m", {},
           [](TClassicCatalogSystem& s) {
               s.Settings.LynEBumperTopType = hwbt_Motor1Ext1F;
               s.Settings.LynEBridleLength = 1.5;
           }},
          {"mix 7", {}, Set(&TLynClassicMechRec::MixType, 7)},
          {"top bumper 9", {}, Set(&TLynClassicMechRec::LynEBumperTopType, 9)},
          {"lever 4", {}, Set(&TLynClassicMechRec::LynELeverType, 4)},
          {"more E10 than the product allows", [](TClassicCounts& c) { c.Main = ProductRoleLimit("LynE", kpa_Main) + 1; }},
          {"more E-Subs than the product allows", [](TClassicCounts& c) { c.Bass = ProductRoleLimit("LynE", kpa_Bass) + 1; }}}},
        {"U", "LynU", {.Main = 12, .Down = 2}, {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5}, [](TLynClassicMechRec&) {},
         [](const TClassicCatalogSystem& s, bool check, TOutcome& o) {
             // The QB18 count keeps its default of 0, so this family is tried without subs beside
             // the array.
             auto k = UCalc(s);
             Judge(*k, check, o);
             o.Finite = AllFinite({k->Mcluster, k->Xgc_cluster, k->F_rp1, k->F_rp2, k->F_kc, k->WL_lynU, k->SF_lynU,
                                   k->S1_U48_max, k->Hcluster});
             LynUReport_Cluster(o.Cluster, s.Settings, *k, s);
             LynUReport_WorkingLoad(o.WorkingLoad, s.Settings, s.IsFlown(), *k);
             LynUReport_AngleSequence(o.Angles, *k);
         },
         {{"configuration 9", {}, Set(&TLynClassicMechRec::LynUConfigType, 9)},
          {"more U4805 than the product allows", [](TClassicCounts& c) { c.Main = ProductRoleLimit("LynU", kpa_Main) + 1, c.Down = 0; }},
          {"more U2815 than the product allows", [](TClassicCounts& c) { c.Down = ProductRoleLimit("LynU", kpa_Down) + 1; }},
          {"more cabinets than the product allows", [](TClassicCounts& c) { c.Main = 20, c.Down = 5; }}}},
        {"R", "LynR", {.Main = 8, .Down = 1}, {0, 1, 1, 2, 2, 3, 3, 4, 6}, [](TLynClassicMechRec&) {},
         [](const TClassicCatalogSystem& s, bool check, TOutcome& o) {
             auto k = RCalc(s);
             Judge(*k, check, o);
             // R keeps its results in a cluster object of its own. It is dereferenced after broken
             // input too, so it has to exist even when the calculation ends in an error.
             const THWMechCalc_Array_R& c = *k->Cluster;
             o.Finite = AllFinite({c.M, c.GC_w.x, c.S1, c.S2, c.T, c.WL, c.SF_real, c.Dim_w.H, c.dPhi_bump});
             LynRReport_Cluster(o.Cluster, s.Settings, *k, s);
             LynRReport_WorkingLoad(o.WorkingLoad, s.Settings, s.IsFlown(), *k);
             LynRReport_AngleSequence(o.Angles, *k);
         },
         {{"configuration 9", {}, Set(&TLynClassicMechRec::LynRConfigType, 9)},
          {"99 R805 (1298 kg)", [](TClassicCounts& c) { c.Main = 99, c.Down = 0; }},
          {"more R830 than the product allows", [](TClassicCounts& c) { c.Down = ProductRoleLimit("LynR", kpa_Down) + 1; }},
          {"more QB12 than their link bar takes", {},
           [](TClassicCatalogSystem& s) {
               // The QB12 count goes with the configuration that hangs them beside the cluster.
               // The limit comes from the sub column's own product: it is 8, so the case asks for
               // 9.
               s.Settings.LynRConfigType = hwlr_ClusterPlusQB;
               s.Settings.LynRNumQB12 = ProductRoleLimit("LynR_QB12_Subs", kpa_Sub) + 1;
           }}}},
    };
}

// Takes the counts separately so that a test can change them, while the angles stay those of the
// ordinary array. With more cabinets than angles, RigAngles leaves the remaining ones at 0.
TClassicCatalogSystem MakeSystem(const TFamily& f, TClassicCounts aCounts)
{
    TClassicCatalogSystem s(QString::fromUtf8(f.ArrayID), aCounts, f.Angles);
    f.Setup(s.Settings);
    return s;
}

} // namespace

TEST(HW_Mech_Classic, AnOrdinaryArrayOfEveryFamilyIsSafe)
{
    for (const TFamily& f : Families()) {
        TClassicCatalogSystem s = MakeSystem(f, f.Counts);
        TOutcome o;
        f.Run(s, true, o);
        EXPECT_FALSE(o.Error) << f.Name;
        EXPECT_TRUE(o.Finite) << f.Name;
        EXPECT_EQ(o.LED, 1) << f.Name;
        // Keeps only the lines that contain the error marker, so a failure prints the offending
        // lines themselves.
        EXPECT_EQ(ChoiceTexts(o.WorkingLoad).filter(QStringLiteral("!!!")), QStringList()) << f.Name;
        // The angle list has two lines besides one for each cabinet: 2 + 6 = 8 for the fixed R12,
        // 2 + 12 + 2 = 16 for U.
        EXPECT_EQ(o.Angles.Count(), 2 + s.Counts.Main + s.Counts.Down + s.Counts.Bass + s.Counts.Sub) << f.Name;
    }
}

// Input no rigging has ends in the calculation error: red, the working-load
// list holds only its line, and no exception leaves the calculator. Each
// family is tried with the inputs every family must refuse and with its own.
TEST(HW_Mech_Classic, BrokenInputEndsInTheCalculationError)
{
    // Static, so that the lambda without a capture further down can read it.
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Index 0 turns the bumper, higher ones set an angle further down the array. The index is not
    // checked: each family must have at least four angles, since the cases go up to index 3.
    auto angle = [](size_t i, double a) { return [i, a](TClassicCatalogSystem& s) { s.Angles[i] = a; }; };
    // These must be refused by all families. The hundred cabinets are a total: R12 touring gets 98
    // main cabinets beside its 2 bass. A bumper at 720 deg points the same way as one at 0, yet is
    // still refused.
    const TBadInput every[] = {
        {"a hundred cabinets", [](TClassicCounts& c) { c.Main = 100 - c.Down - c.Bass - c.Sub; }},
        {"a negative count", [](TClassicCounts& c) { c.Main = -1; }},
        {"a rig angle that is no number", {}, angle(1, nan)},
        {"a rig angle of 1e20 deg", {}, angle(1, 1e20)},
        {"a rig angle of 4e21 deg", {}, angle(3, 4e21)},
        {"a rig angle of 1e300 deg", {}, angle(2, 1e300)},
        {"a rig angle of -1e300 deg", {}, angle(1, -1e300)},
        {"a bumper turned 180 deg: the array above its bumper", {}, angle(0, 180)},
        {"a bumper turned 720 deg", {}, angle(0, 720)},
        {"a bumper turned -90 deg", {}, angle(0, -90)},
        {"a bumper height that is no number", {}, [](TClassicCatalogSystem& s) { s.BumperZ = nan; }},
        {"a bumper height of 1e300 m", {}, [](TClassicCatalogSystem& s) { s.BumperZ = 1e300; }},
        {"wind of an unknown speed class", {},
         [](TClassicCatalogSystem& s) {
             // The case switches the wind on itself, so it does not depend on the default wind
             // type.
             s.Settings.WindType = hww_front;
             s.Settings.WindSpeedType = static_cast<THWWindSpeedTypes>(99);
         }},
        {"wind type 7", {}, Set(&TLynClassicMechRec::WindType, 7)},
        {"securing 9", {}, Set(&TLynClassicMechRec::SecType, 9)},
    };
    for (const TFamily& f : Families()) {
        std::vector<TBadInput> cases(std::begin(every), std::end(every));
        cases.insert(cases.end(), f.BadInputs.begin(), f.BadInputs.end());
        for (const TBadInput& cs : cases) {
            // Counts and system are made afresh for each case, so one broken input cannot leak
            // into the next.
            TClassicCounts counts = f.Counts;
            if (cs.Counts) cs.Counts(counts);
            TClassicCatalogSystem s = MakeSystem(f, counts);
            if (cs.System) cs.System(s);
            TOutcome o;
            // An assertion rather than an expectation: after an exception the outcome would be
            // only partly filled and the checks below would mean nothing. It ends the whole test,
            // including the families still to come.
            ASSERT_NO_THROW(f.Run(s, true, o)) << f.Name << ": " << cs.Name;
            EXPECT_TRUE(o.Error) << f.Name << ": " << cs.Name;
            EXPECT_TRUE(o.Finite) << f.Name << ": " << cs.Name;
            EXPECT_EQ(o.LED, 0) << f.Name << ": " << cs.Name;
            // Compares the whole list, so any further line beside the error, such as a load
            // figure, fails the case.
            EXPECT_EQ(ChoiceTexts(o.WorkingLoad), QStringList{"!!! CALCULATION ERROR !!!"}) << f.Name << ": " << cs.Name;
            EXPECT_EQ(o.WorkingLoad.Object(0), 100) << f.Name;
        }
    }
}

// What a system hands its calculators is its product's own data in the
// catalogue: the limits of the array and of each role, the largest splay of
// its links, and the subs its family's flown sub column takes beside it.
TEST(HW_Mech_Classic, TheLimitsAreTheProducts)
{
    struct TCase
    {
        const char* ArrayID;
        double MaxSplay;
        int32_t Beside;
    };
    const TCase cases[] = {{"LynR12", 15, 0}, {"LynE", 10, 12}, {"LynU", 7.5, 12}, {"LynR", 15, 8}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ArrayID);
        // No cabinets are needed, since only the product's data is read and no calculator is made.
        TClassicCatalogSystem s(QString::fromUtf8(c.ArrayID), {});
        ASSERT_NE(s.Array(), nullptr);
        const THWMechProductLimits p = s.Get_MechSettings().Product;
        EXPECT_TRUE(p.Known);
        EXPECT_EQ(p.Array, s.Array()->Get_MaxUnits());
        for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
            const TKPProtoLynArrayItem* item = s.Array()->Get_ProtoTypeItem_Speaker(role);
            // Checked both ways: a role the array lacks must be reported as missing, not as
            // present with a limit of 0.
            EXPECT_EQ(p.HasRole[role], item != nullptr) << role;
            if (item) {
                EXPECT_EQ(p.Roles[role], item->FMaxUnits) << role;
            }
        }
        // Exact comparison works here because 7.5 and the whole numbers have exact binary values.
        EXPECT_EQ(p.MaxSplay, c.MaxSplay);
        EXPECT_EQ(p.Beside, c.Beside);
    }
    // The sub columns' own limits agree with the Beside values above, 12 for LynU and 8 for LynR.
    EXPECT_EQ(ProductRoleLimit("LynU_QB18_Subs", kpa_Sub), 12);
    EXPECT_EQ(ProductRoleLimit("LynR_QB12_Subs", kpa_Sub), 8);
    // a calculator made without a system knows no product: its own rules alone
    TLynClassicMechRec r;
    InitLynClassicMechRec(r);
    EXPECT_FALSE(r.Product.Known);
}

// 99 cabinets are beyond every product's limits: the calculation error, red, in every family.
TEST(HW_Mech_Classic, NinetyNineCabinetsAreRed)
{
    for (const TFamily& f : Families()) {
        TClassicCounts counts = f.Counts;
        // The total is 99 with the other roles kept, so R gets 98 main cabinets and its 1 down
        // cabinet.
        counts.Main = 99 - counts.Down - counts.Bass - counts.Sub;
        TClassicCatalogSystem s = MakeSystem(f, counts);
        TOutcome o;
        f.Run(s, true, o);
        EXPECT_TRUE(o.Error) << f.Name;
        EXPECT_EQ(o.LED, 0) << f.Name << ": 99 cabinets overload every rigging";
    }
}

// A calculation that was never judged has an empty status: the cluster list
// stops after the quantity lines, the working-load list reports the undefined
// error, and the light is red.
TEST(HW_Mech_Classic, AnUnjudgedCalculationReportsAnUndefinedError)
{
    for (const TFamily& f : Families()) {
        TClassicCatalogSystem s = MakeSystem(f, f.Counts);
        TOutcome o;
        // Passing false skips Check, while Calc still runs and the lists are still written.
        f.Run(s, false, o);
        EXPECT_EQ(o.LED, 0) << f.Name;
        const QStringList cluster = ChoiceTexts(o.Cluster);
        // Has to stop the test if it fails, because last() below needs a list that is not empty.
        ASSERT_GE(cluster.size(), 3) << f.Name;
        EXPECT_TRUE(cluster.last().contains(QStringLiteral("Qty"))) << f.Name << ": " << cluster.last().toStdString();
        EXPECT_TRUE(ChoiceTexts(o.WorkingLoad).contains(QStringLiteral("!!! UNDEFINED ERROR OCCURRED !!!"))) << f.Name;
        // -999 is CodeOf's answer for no such line: without a judgement no load percentage may be
        // shown.
        EXPECT_EQ(CodeOf(o.WorkingLoad, QStringLiteral("% allowed working load")), -999) << f.Name;
    }
}

TEST(HW_Mech_Classic, ASystemThatIsNotFlownGetsOnlyItsHeadAndTheCautions)
{
    for (const TFamily& f : Families()) {
        TClassicCatalogSystem s = MakeSystem(f, f.Counts);
        // The calculators are not told whether the system is flown, so they still calculate and
        // judge. It is the cluster and working-load reports that shorten their lists, asking the
        // system or taking its IsFlown result.
        s.Flown = false;
        TOutcome o;
        f.Run(s, true, o);
        const QStringList cluster = ChoiceTexts(o.Cluster);
        ASSERT_FALSE(cluster.isEmpty()) << f.Name;
        EXPECT_EQ(cluster.first(), QStringLiteral("//CLUSTER")) << f.Name;
        EXPECT_EQ(cluster.last(), QStringLiteral("Mech analysis only for vertically flown configurations.")) << f.Name;
        EXPECT_EQ(o.Cluster.Object(o.Cluster.Count() - 1), 100) << f.Name;
        const QStringList wl = ChoiceTexts(o.WorkingLoad);
        ASSERT_FALSE(wl.isEmpty()) << f.Name;
        EXPECT_EQ(wl.first(), QStringLiteral("//CAUTION")) << f.Name;
        EXPECT_FALSE(wl.contains(QStringLiteral("CHECK WITH WIND FORCES IF OUTDOORS"))) << f.Name;
    }
}

TEST(HW_Mech_Classic, WindTextSaysWhatTheCheckIncludes)
{
    for (const TFamily& f : Families()) {
        // Each family runs once without wind and once with wind from the front. The expected line
        // names the check still to be made: with wind forces if none were included, without them
        // if they were. The ordinary array must get through both without a calculation error.
        for (THWWindTypes wind : {hww_None, hww_front}) {
            TClassicCatalogSystem s = MakeSystem(f, f.Counts);
            s.Settings.WindType = wind;
            TOutcome o;
            f.Run(s, true, o);
            EXPECT_FALSE(o.Error) << f.Name;
            EXPECT_TRUE(ChoiceTexts(o.WorkingLoad)
                            .contains(wind == hww_None ? QStringLiteral("CHECK WITH WIND FORCES IF OUTDOORS")
                                                       : QStringLiteral("CHECK WITHOUT WINDFORCES")))
                << f.Name << " wind " << wind;
        }
    }
}
