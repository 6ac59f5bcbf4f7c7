// The Mechanics pages' calculation without a window: for each rigging
// family of the classic line arrays and for the QRT clusters, the three
// result lists, the results in the grid and the tab's light, and the same
// figures in feet as in metres. The figures are those the editor windows
// show (their control images) or, for the families no window test shows,
// worked by hand from the families' tables.

#include "KP_LynMech_Calc.h"

#include "HW_Mech_Utils.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_LynArray.h"
#include "KP_QRTMech_Grid.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_Utils.h"
#include "W_Utils.h"

#include "CatalogueLineArray.h"
#include "DrawTestSystem.h"
#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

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
    std::function<void(const TLynMechGrid&)> GridResult;
    std::function<void(const TLynClassicMechRec&)> Used = nullptr;   ///< the settings the calculation used
};

/// A case of each rigging family of the classic line arrays.
const std::vector<TFamilyCase>& FamilyCases()
{
    static const std::vector<TFamilyCase> cases{
        // the R editor's control image: six cabinets on a QB12 link bar with two subs
        {"R with QB12 subs", "LynR", 6, hms_LynR,
         [](TLynClassicMechRec& r) { r.LynRConfigType = hwlr_ClusterOnly; },
         [](TLynMechGrid& g) { g.Set_Value(4, QStringLiteral("2")); },
         {{"Cluster weight (M)", "183 kg"}, {"Weight on front rigging point (M2)", "101.88 kg"},
          {"Cluster height (H)", "1.51 m"}},
         {{"% allowed working load (safety factor 1.5)", "22"}, {"Safety factor for 100% allowed working load", "6.8"}},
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
         nullptr, [](const TLynClassicMechRec& r) { EXPECT_DOUBLE_EQ(r.LynEBridleLength, 0.8); }},
        // six cabinets in a straight column (every angle 0) 9 m up, in the families' own set-ups,
        // without wind; the rigging points carry the cluster in the shares of its centre of gravity
        // U: 6 x 53 kg, the 20 deg Tolving bumper 98 kg, the beam and the chain 29.4 kg; its centre
        // 0.541 m behind the front point of 1.766 m; the chain's force 1.364 kN / 0.9566 at 44.0 deg
        {"U", "LynU", 6, hms_LynU, nullptr, nullptr,
         {{"Cluster weight (M)", "445.4 kg"}, {"Weight on front rigging point (M2)", "308.99 kg"},
          {"Applied load on bumper configuration front point R2", "3.09 kN"},
          {"Applied load on Tolving chain", "1.43 kN"},
          {"Applied min/max loads on U4805 rear point S1", "-2.24 kN / 0 kN"}},
         // the front point: 4 x 3.09 kN / 72 kN
         {{"% allowed working load (safety factor 4)", "17"}, {"Safety factor for 100% allowed working load", "23.3"}},
         nullptr},
        // R12 on one motor: 6 x 32.578 kg and the 20 kg bumper on hole 19 of 35 (0.1325 m, above the
        // centre at 0.1270 m); the bumper's rear link carries the column's moment 238.7 Nm / 0.576 m,
        // the Y-Arc under the top cabinet 5 x 325.78 N / 2 less 198.9 Nm / 0.632 m
        {"R12 touring", "LynR12", 6, hms_LynR12,
         [](TLynClassicMechRec& r) { r.LynR12ConfigType = hw12c_Rig1; }, nullptr,
         {{"Cluster weight (M)", "215.47 kg"}, {"Applied force on bumper rigging point R", "2.15 kN"},
          {"Applied force on bumper rear connecting point Sb1", "0.41 kN"},
          {"Applied force on Y-Arc front connecting point S2v", "0.5 kN"}},
         // the rigging point: 4 x 2.155 kN / 27.2 kN
         {{"% allowed working load (safety factor 4)", "32"}, {"Safety factor for 100% allowed working load", "12.5"}},
         // the hole two steps behind the middle one, turning the array by -0.3 deg
         [](const TLynMechGrid& g) {
             EXPECT_EQ(g.Value(1), QStringLiteral("# 2"));
             EXPECT_EQ(g.Value(2), QStringLiteral("-0.3 deg"));
         }},
        // R12 fixed rigid: 6 x 34.05 kg and the 14.5 kg bumper; about the front fixation the rear one
        // takes (2043 N x 0.1147 m + 145 N x 0.1492 m) / 0.32 m; the plates under the top cabinet
        // 5 x 340.5 N / 2 less (195.8 Nm - 0.0634 m x 1702.5 N) / 0.208 m
        {"R12 fixed rigid", "LynR12", 6, hms_LynR12,
         [](TLynClassicMechRec& r) { r.LynR12ConfigType = hw12c_FixedRigid; }, nullptr,
         {{"Cluster weight (M)", "218.8 kg"}, {"Applied force on bumper rear fixation point R1", "0.8 kN"},
          {"Applied force on bumper front fixation point R2", "0.29 kN"},
          {"Applied force on plates front connecting point S2", "0.43 kN"}},
         // the rear fixation: 4 x 0.8 kN / 41.2 kN
         {{"% allowed working load (safety factor 4)", "8"}, {"Safety factor for 100% allowed working load", "50"}},
         [](const TLynMechGrid& g) { EXPECT_EQ(g.Value(3), QStringLiteral("0 deg")); }},
        // the K families' top link: S1 = 6 G xgc / lever, S2v = (6 G - S1) / 2
        // K6: 6 x 9.7 kg and the touring bumper without extension 9 kg; S1 = 6 x 97 N x 0.067 m / 0.213 m
        {"K6", "LynK6", 6, hms_LynK6, nullptr, nullptr,
         {{"Cluster weight (M)", "67.2 kg"}, {"Weight on front rigging point (M2)", "55.36 kg"},
          {"Bumper rigging point R", "31 %"}, {"Cabinet front connection S2v", "20 %"},
          {"Cabinet rear  connection S1", "7 %"}},
         {{"% allowed working load (safety factor 4)", "31"}, {"Safety factor for 100% allowed working load", "12.9"}},
         [](const TLynMechGrid& g) { EXPECT_EQ(g.Value(3), QStringLiteral("#A  #N")); }},
        // K10: 6 x 21 kg and the touring bumper with the rear extension 27 kg; lever 0.315 m
        {"K10", "LynK10", 6, hms_LynK10, nullptr, nullptr,
         {{"Cluster weight (M)", "153 kg"}, {"Weight on front rigging point (M2)", "124.65 kg"},
          {"Bumper rigging point R", "44 %"}, {"Cabinet front connection S2v", "23 %"},
          {"Cabinet rear  connection S1", "6 %"}},
         {{"% allowed working load (safety factor 4)", "44"}, {"Safety factor for 100% allowed working load", "9.1"}},
         [](const TLynMechGrid& g) { EXPECT_EQ(g.Value(3), QStringLiteral("#A  #Q")); }},
        // K12: 6 x 34 kg and the touring bumper with the rear extension 31.8 kg; lever 0.355 m; the
        // bumper's points carry 4 x 2.358 kN of 20 kN
        {"K12", "LynK12", 6, hms_LynK12, nullptr, nullptr,
         {{"Cluster weight (M)", "235.8 kg"}, {"Weight on front rigging point (M2)", "193.91 kg"},
          {"Bumper rigging point R", "47 %"}, {"Cabinet front connection S2v", "22 %"},
          {"Cabinet rear  connection S1", "6 %"}},
         {{"% allowed working load (safety factor 4)", "47"}, {"Safety factor for 100% allowed working load", "8.5"}},
         [](const TLynMechGrid& g) { EXPECT_EQ(g.Value(3), QStringLiteral("#A  #T")); }},
    };
    return cases;
}

/// Opens each case in metres: its array with the case's settings stored and
/// the page's grid with the pending edit typed in, handed to aCheck.
void ForEachFamily(const std::function<void(const TFamilyCase&, TKPSystemLynArray_Classic&, TLynMechGrid&)>& aCheck)
{
    UnitType = kpu_Meter;
    for (const TFamilyCase& c : FamilyCases()) {
        SCOPED_TRACE(c.Name);
        auto sys = CatalogueLineArray(c.Product, c.Cabinets);
        TLynClassicMechRec rec = sys->Get_MechSettings();
        ASSERT_EQ(rec.SupportType, c.Family);
        if (c.Settings) c.Settings(rec);
        TLynMechGrid grid = PageGrid(*sys, rec);
        sys->Set_MechSettings(rec);
        if (c.PendingEdit) c.PendingEdit(grid);
        aCheck(c, *sys, grid);
    }
}

/// The SI factor of a unit the lists show lengths and masses in; 0 for any
/// other word.
double SIFactor(const QString& aUnit)
{
    static const std::map<QString, double> factors{{QStringLiteral("m"), 1},
                                                   {QStringLiteral("ft"), WConst::Foot},
                                                   {QStringLiteral("cm"), 0.01},
                                                   {QStringLiteral("in"), WConst::Inch},
                                                   {QStringLiteral("kg"), 1},
                                                   {QStringLiteral("lb"), WConst::Pound}};
    const auto f = factors.find(aUnit);
    return f == factors.end() ? 0 : f->second;
}

/// The words of a list line, brackets apart.
QStringList LineWords(QString aLine)
{
    aLine.replace(QLatin1Char('('), QStringLiteral("( ")).replace(QLatin1Char(')'), QStringLiteral(" )"));
    return aLine.split(QRegularExpression(QStringLiteral("[ \t]")));
}

/// The lines of a list shown in feet hold the figures of the list shown in
/// metres: the same captions and words, the lengths and masses the same in
/// SI within the two places both show. The grid shows the typed lengths to
/// two places too, so a figure worked from them may differ in its last place.
void ExpectSameFigures(const TChoiceItems& aMetres, const TChoiceItems& aFeet, const char* aList)
{
    ASSERT_EQ(aFeet.Count(), aMetres.Count()) << aList;
    for (int32_t i = 0; i < aMetres.Count(); ++i) {
        const QStringList m = LineWords(aMetres.Text(i)), f = LineWords(aFeet.Text(i));
        bool same = m.size() == f.size();
        for (qsizetype w = 0; same && w < m.size(); ++w) {
            bool isM = false, isF = false;
            const double vm = m[w].toDouble(&isM), vf = f[w].toDouble(&isF);
            if (!isM || !isF) {
                same = m[w] == f[w];
                continue;
            }
            const double um = w + 1 < m.size() ? SIFactor(m[w + 1]) : 0, uf = w + 1 < f.size() ? SIFactor(f[w + 1]) : 0;
            if (um > 0 && uf > 0) {
                // a length or a mass, with its unit
                same = std::abs(vm * um - vf * uf) <= 0.005 * (um + uf) + 1e-9;
                ++w;
            } else {
                same = std::abs(vm - vf) <= 0.01 + 1e-9;
            }
        }
        EXPECT_TRUE(same) << aList << " line " << i << ": \"" << aMetres.Text(i).toStdString() << "\" in metres, \""
                          << aFeet.Text(i).toStdString() << "\" in feet";
    }
}

/// The three lists and the light of a calculation shown in feet are those
/// shown in metres.
void ExpectSameResult(const TLynMechResult& aMetres, const TLynMechResult& aFeet)
{
    ExpectSameFigures(aMetres.Cluster, aFeet.Cluster, "cluster");
    ExpectSameFigures(aMetres.WorkingLoad, aFeet.WorkingLoad, "working load");
    ExpectSameFigures(aMetres.RigAngles, aFeet.RigAngles, "rig angles");
    EXPECT_EQ(aFeet.Status, aMetres.Status) << "the light";
}

} // namespace

TEST(LynMechCalc, EachFamilyFillsTheListsTheGridAndTheLight)
{
    ForEachFamily([](const TFamilyCase& c, TKPSystemLynArray_Classic& sys, TLynMechGrid& grid) {
        const TLynMechGrid before = grid;

        TLynClassicMechRec used = sys.Get_MechSettings();
        const TLynMechResult r = CalcLynMechResult(sys, grid, used);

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
        // the light: every figure within its limits and both rigging points well in tension
        EXPECT_EQ(r.TabImage(), 0) << "green";
        if (c.GridResult) c.GridResult(r.Grid);
        if (c.Used) c.Used(used);
        for (int32_t row = 0; row < grid.RowCount(); ++row)
            EXPECT_EQ(grid.Value(row), before.Value(row)) << "the page's grid is the page's: row " << row;
    });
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

/// The page opened on the cluster: its grid from the cluster's settings,
/// with aMode the user's choice of rigging mode in it, then the page's
/// calculation.
TLynMechResult QRTPageRun(TKPSystemLynCluster_QRT& aSystem, const QString& aMode)
{
    const TQRTGridKind kind = QRTGridKindOf(aSystem);
    TLynMechGrid grid;
    SetupQRTMechSettingsGrid(grid, kind, aSystem.Get_QRTMechSettings());
    FillQRTMechSettingsGrid(grid, kind, aSystem.Get_QRTMechSettings());
    if (!aMode.isEmpty()) {
        grid.Set_Value(0, aMode);
        TLynQRTMechRec rec = aSystem.Get_QRTMechSettings();
        ApplyQRTGridComboChange(grid, 0, kind, rec);
        aSystem.Set_QRTMechSettings(rec);
    }
    return CalcQRTMechPage(aSystem, grid, false);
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

// The system's position is in the program's units, the calculators work in
// SI: an array in a project turned to feet is rigged as it was in metres.
TEST(LynMechCalc, EachFamilyGivesTheSameFiguresInFeet)
{
    ForEachFamily([](const TFamilyCase& c, TKPSystemLynArray_Classic& sys, TLynMechGrid& grid) {
        TLynClassicMechRec used = sys.Get_MechSettings();
        const TLynMechResult metres = CalcLynMechResult(sys, grid, used);
        ASSERT_GT(metres.Cluster.Count(), 2);

        const TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        sys.Convert_Units(kpu_Feet, kpu_Meter);
        TLynClassicMechRec rec = sys.Get_MechSettings();
        grid = PageGrid(sys, rec);
        if (c.PendingEdit) c.PendingEdit(grid);
        used = sys.Get_MechSettings();
        ExpectSameResult(metres, CalcLynMechResult(sys, grid, used));
    });
    // the QRT editor's control image: two motors and a compression chain
    auto sys = MechCluster("");
    const QString mode = QStringLiteral("2 Motors + Compression Chain");
    const TLynMechResult metres = QRTPageRun(*sys, mode);
    ASSERT_GT(metres.Cluster.Count(), 2);
    const TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
    sys->Convert_Units(kpu_Feet, kpu_Meter);
    ExpectSameResult(metres, QRTPageRun(*sys, mode));
}
