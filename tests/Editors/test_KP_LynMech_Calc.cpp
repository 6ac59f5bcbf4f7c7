// The Mechanics pages' calculation without a window: for each rigging
// family of the classic line arrays and for the QRT clusters, the three
// result lists, the results in the grid and the tab's light. The figures
// are those the editor windows show (their control images); where no
// window shows any, the light is the family calculator's own verdict.

#include "KP_LynMech_Calc.h"

#include "HW_Mech_E.h"
#include "HW_Mech_K10.h"
#include "HW_Mech_K12.h"
#include "HW_Mech_K6.h"
#include "HW_Mech_R.h"
#include "HW_Mech_R12F.h"
#include "HW_Mech_R12T.h"
#include "HW_Mech_U.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_LynArray.h"
#include "KP_QRTMech_Grid.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_Utils.h"

#include "CatalogueLineArray.h"
#include "DrawTestSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

/// The grid as the page fills it from the system's settings.
TLynMechGrid PageGrid(const TKPSystemBase& aSystem, TLynClassicMechRec& aRec)
{
    Set_LynEMixType(aSystem.Get_LynE_MixedArrType(), aRec);
    TLynMechGrid g;
    SetupLynMechSettingsGrid(g, aRec);
    FillLynMechSettingsGrid(g, aRec);
    return g;
}

/// The value of the line that starts with aCaption (a tab between them);
/// "-" when no line does.
QString LineValue(const TChoiceItems& aList, const QString& aCaption)
{
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (aList.Text(i).startsWith(aCaption + QLatin1Char('\t')))
            return aList.Text(i).mid(aCaption.size() + 1).trimmed();
    return QStringLiteral("-");
}

/// The light of a calculator run on its own.
template <class TCalc>
int32_t Verdict(TCalc& aCalc)
{
    aCalc.Calc();
    aCalc.Check();
    return LynMechTabImage(aCalc.LED_Status());
}

struct TFigure
{
    const char* Caption;
    const char* Value;
};

struct TFamilyCase
{
    const char* Name;
    const char* Product;
    int32_t Cabinets;
    THWMechSupportTypes Family;
    std::function<void(TLynClassicMechRec&)> Settings;   ///< before the grid is filled
    std::function<void(TLynMechGrid&)> PendingEdit;      ///< typed into the grid, not yet stored
    std::vector<TFigure> Cluster, WorkingLoad;           ///< figures the window shows
    std::function<int32_t(const TKPSystemBase&, const TLynClassicMechRec&)> Light;   ///< else green
    std::function<void(const TLynMechGrid&)> GridResult;
    std::function<void(const TLynClassicMechRec&)> Used = nullptr;   ///< the settings the calculation used
};

TLynRigAngleArr Angles(const TKPSystemBase& s)
{
    TLynRigAngleArr a{};
    s.Get_RigAngles(a);
    return a;
}
TLynArraySpeakerTypeArr Types(const TKPSystemBase& s)
{
    TLynArraySpeakerTypeArr t{};
    s.Get_ArrayTypes(t);
    return t;
}

} // namespace

TEST(LynMechCalc, EachFamilyFillsTheListsTheGridAndTheLight)
{
    UnitType = kpu_Meter;
    const std::vector<TFamilyCase> cases{
        // the R editor's control image: six cabinets on a QB12 link bar with two subs
        {"R with QB12 subs", "LynR", 6, hms_LynR,
         [](TLynClassicMechRec& r) { r.LynRConfigType = hwlr_ClusterOnly; },
         [](TLynMechGrid& g) { g.Set_Value(4, QStringLiteral("2")); },
         {{"Cluster weight (M)", "183 kg"}, {"Weight on front rigging point (M2)", "101.88 kg"},
          {"Cluster height (H)", "1.51 m"}},
         {{"% allowed working load (safety factor 1.5)", "22"}, {"Safety factor for 100% allowed working load", "6.8"}},
         nullptr,
         [](const TLynMechGrid& g) { EXPECT_EQ(g.Value(0), QStringLiteral("QB12 link bar")); },
         // the typed count took part, and the link bar with it
         [](const TLynClassicMechRec& r) {
             EXPECT_EQ(r.LynRNumQB12, 2);
             EXPECT_EQ(r.LynRConfigType, hwlr_ClusterPlusQB);
         }},
        // the E editor's window as it opens: four cabinets, one motor and an extension, an 80 cm bridle
        {"E with one motor", "LynE", 4, hms_LynE,
         [](TLynClassicMechRec& r) {
             r.LynEBumperTopType = hwbt_Motor1Ext1;
             r.LynEBridleLength = 0.8;
         },
         nullptr,
         {{"Cluster weight (M)", "298.4 kg"}, {"Bridle front leg to bumper angle", "75.28 deg"},
          {"Rigging point height", "9.77 m"}},
         {{"% allowed working load (safety factor 4)", "30"}, {"Safety factor for 100% allowed working load", "13.3"}},
         nullptr, nullptr, [](const TLynClassicMechRec& r) { EXPECT_DOUBLE_EQ(r.LynEBridleLength, 0.8); }},
        {"U", "LynU", 6, hms_LynU, nullptr, nullptr, {}, {},
         [](const TKPSystemBase& s, const TLynClassicMechRec& r) {
             int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
             s.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
             THWMechCalc_U c(r, n1, n2, 0, 9, Angles(s));
             return Verdict(c);
         },
         nullptr},
        {"R12 touring", "LynR12", 6, hms_LynR12,
         [](TLynClassicMechRec& r) { r.LynR12ConfigType = hw12c_Rig1; }, nullptr, {}, {},
         [](const TKPSystemBase& s, const TLynClassicMechRec& r) {
             int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
             s.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
             THWMechCalc_R12T c(r, n1, n2, n3, 9, Angles(s), Types(s));
             return Verdict(c);
         },
         // one rigging point: the hole and its angles
         [](const TLynMechGrid& g) { EXPECT_TRUE(g.Value(1).startsWith(QStringLiteral("# "))) << g.Value(1).toStdString(); }},
        {"R12 fixed rigid", "LynR12", 6, hms_LynR12,
         [](TLynClassicMechRec& r) { r.LynR12ConfigType = hw12c_FixedRigid; }, nullptr, {}, {},
         [](const TKPSystemBase& s, const TLynClassicMechRec& r) {
             int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
             s.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
             THWMechCalc_R12F c(r, n1, n2, n3, 9, Angles(s), Types(s));
             return Verdict(c);
         },
         [](const TLynMechGrid& g) { EXPECT_TRUE(g.Value(3).endsWith(QStringLiteral("deg"))) << g.Value(3).toStdString(); }},
        {"K6", "LynK6", 6, hms_LynK6, nullptr, nullptr, {}, {},
         [](const TKPSystemBase& s, const TLynClassicMechRec& r) {
             int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
             s.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
             THWMechCalc_K6 c(r, n1, n2, n3, 9, Angles(s), Types(s));
             return Verdict(c);
         },
         [](const TLynMechGrid& g) { EXPECT_FALSE(g.Value(3).trimmed().isEmpty()); }},
        {"K10", "LynK10", 6, hms_LynK10, nullptr, nullptr, {}, {},
         [](const TKPSystemBase& s, const TLynClassicMechRec& r) {
             int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
             s.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
             THWMechCalc_K10 c(r, n1, n2, n3, s.Get_UserRadDirType(), 9, Angles(s), Types(s));
             return Verdict(c);
         },
         [](const TLynMechGrid& g) { EXPECT_FALSE(g.Value(3).trimmed().isEmpty()); }},
        // the array of the K12 editor's window test (its light is not the grey of no calculation)
        {"K12", "LynK12", 6, hms_LynK12, nullptr, nullptr, {}, {},
         [](const TKPSystemBase& s, const TLynClassicMechRec& r) {
             int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
             s.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
             THWMechCalc_K12 c(r, n1, n2, n3, s.Get_UserRadDirType(), 9, Angles(s), Types(s));
             return Verdict(c);
         },
         [](const TLynMechGrid& g) { EXPECT_FALSE(g.Value(3).trimmed().isEmpty()); }},
    };
    for (const TFamilyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto sys = CatalogueLineArray(c.Product, c.Cabinets);
        TLynClassicMechRec rec = sys->Get_MechSettings();
        ASSERT_EQ(rec.SupportType, c.Family);
        if (c.Settings) c.Settings(rec);
        TLynMechGrid grid = PageGrid(*sys, rec);
        sys->Set_MechSettings(rec);
        if (c.PendingEdit) c.PendingEdit(grid);
        const TLynMechGrid before = grid;

        TLynClassicMechRec used = sys->Get_MechSettings();
        const TLynMechResult r = CalcLynMechResult(*sys, grid, used);

        // the lists under their headings, one angle line per cabinet
        ASSERT_GT(r.Cluster.Count(), 2);
        EXPECT_EQ(r.Cluster.Text(0), QStringLiteral("//CLUSTER"));
        ASSERT_GT(r.WorkingLoad.Count(), 1);
        EXPECT_EQ(r.WorkingLoad.Text(0), QStringLiteral("//WORKING LOAD - SAFETY FACTOR"));
        EXPECT_EQ(r.RigAngles.Count(), c.Cabinets + 2);
        for (const TFigure& f : c.Cluster)
            EXPECT_EQ(LineValue(r.Cluster, QString::fromUtf8(f.Caption)), QString::fromUtf8(f.Value)) << f.Caption;
        for (const TFigure& f : c.WorkingLoad)
            EXPECT_EQ(LineValue(r.WorkingLoad, QString::fromUtf8(f.Caption)), QString::fromUtf8(f.Value)) << f.Caption;
        // the light: green where the window shows it, else the calculator's own
        const int32_t light = c.Light ? c.Light(*sys, used) : 0;
        EXPECT_EQ(r.TabImage(), light);
        EXPECT_NE(r.TabImage(), 2) << "a family calculates";
        if (c.GridResult) c.GridResult(r.Grid);
        if (c.Used) c.Used(used);
        for (int32_t row = 0; row < grid.RowCount(); ++row)
            EXPECT_EQ(grid.Value(row), before.Value(row)) << "the page's grid is the page's: row " << row;
    }
}

TEST(LynMechCalc, WithoutAFamilyNothingIsCalculated)
{
    auto sys = CatalogueLineArray("LynK12", 4);
    TLynClassicMechRec rec = sys->Get_MechSettings();
    rec.SupportType = hms_None;
    TLynMechGrid grid;
    SetupLynMechSettingsGrid(grid, rec);
    const TLynMechResult r = CalcLynMechResult(*sys, grid, rec);
    EXPECT_TRUE(r.Cluster.IsEmpty());
    EXPECT_TRUE(r.WorkingLoad.IsEmpty());
    EXPECT_TRUE(r.RigAngles.IsEmpty());
    EXPECT_EQ(r.Status, -1);
    EXPECT_EQ(r.TabImage(), 2);   // grey
}

namespace {

std::unique_ptr<TKPSystemLynCluster_QRT> MechCluster(const char* aHangset)
{
    auto sys = std::make_unique<TKPSystemLynCluster_QRT>(CatalogueProduct<TKPProtoLynCluster>("QRT_Cluster_Flown"));
    TKPDefSpeakerSetting setting(QStringLiteral("test"));
    setting.FParamValues << QStringLiteral("Hangset=") + QString::fromLatin1(aHangset);
    sys->Build_Default(QStringLiteral("Cluster"), nullptr, *aHangset ? &setting : nullptr);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

/// The page's steps before the calculation: the rigging rules, then the
/// grid from the settings; with aMode the user's choice of rigging mode.
TLynMechResult QRTPageRun(TKPSystemLynCluster_QRT& aSystem, const QString& aMode)
{
    const TQRTGridKind kind = QRTGridKindOf(aSystem);
    TLynQRTMechRec rec = aSystem.Get_QRTMechSettings();
    Calc_QRTRiggingMode(aSystem.Get_NumArrays(), aSystem.IsDownOnly(), false, rec);
    TLynMechGrid grid;
    SetupQRTMechSettingsGrid(grid, kind, rec);
    FillQRTMechSettingsGrid(grid, kind, rec);
    if (!aMode.isEmpty()) {
        grid.Set_Value(0, aMode);
        ApplyQRTGridComboChange(grid, 0, kind, rec);
        Calc_QRTRiggingMode(aSystem.Get_NumArrays(), aSystem.IsDownOnly(), false, rec);
        FillQRTMechSettingsGrid(grid, kind, rec);
    }
    aSystem.Set_QRTMechSettings(rec);
    return CalcQRTMechResult(aSystem, grid, rec, false);
}

} // namespace

TEST(LynMechCalc, QRTClustersShowTheirFiguresAndTheReasonOfARedLight)
{
    UnitType = kpu_Meter;
    // the QRT editor's control image: two motors and a compression chain
    {
        auto sys = MechCluster("");
        const TLynMechResult r = QRTPageRun(*sys, QStringLiteral("2 Motors + Compression Chain"));
        EXPECT_EQ(sys->Get_QRTMechSettings().RiggingMode, hwqrt_2Motors_Chain);
        ASSERT_GT(r.Cluster.Count(), 2);
        EXPECT_EQ(r.Cluster.Text(0), QStringLiteral("//CLUSTER"));
        EXPECT_EQ(LineValue(r.Cluster, QStringLiteral("Cluster weight (M)")), QStringLiteral("426.4 kg"));
        EXPECT_EQ(LineValue(r.Cluster, QStringLiteral("Weight on front rigging point (M1)")), QStringLiteral("273.53 kg"));
        EXPECT_EQ(LineValue(r.Cluster, QStringLiteral("Compression device")), QStringLiteral("10 %"));
        EXPECT_EQ(LineValue(r.WorkingLoad, QStringLiteral("% allowed working load (safety factor 4)")),
                  QStringLiteral("19"));
        EXPECT_EQ(LineValue(r.WorkingLoad, QStringLiteral("Safety factor for 100% allowed working load")),
                  QStringLiteral("21.1"));
        EXPECT_EQ(r.RigAngles.Count(), 6 + 2);
        EXPECT_EQ(r.TabImage(), 0);   // green
    }
    // the red light of three columns with a down cabinet, and its reason
    {
        auto sys = MechCluster("Left,Right");
        sys->Increment_ArraySpeakers(kpa_Down, 1, -1);
        sys->Setup(false);
        const TLynMechResult r = QRTPageRun(*sys, QString());
        EXPECT_EQ(r.TabImage(), 1);   // red
        int32_t found = -1;
        for (int32_t i = 0; i < r.WorkingLoad.Count(); ++i)
            if (r.WorkingLoad.Text(i).contains(QStringLiteral("K28 NOT ALLOWED IN 3-COLUMN CONFIGURATIONS"))) found = i;
        ASSERT_GE(found, 0);
        EXPECT_EQ(std::abs(r.WorkingLoad.Object(found)), 100);
    }
}
