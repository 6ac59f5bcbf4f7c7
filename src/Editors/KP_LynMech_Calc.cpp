/*
 * Runs the rigging calculation behind a Mechanics page and gathers lists, grid and status in one
 * TLynMechResult. For classic arrays the grid is read into the settings, the support type picks a
 * calculator, and ReportLynFamily runs it and fills the lists before the family's own results go
 * into the grid. For QRT clusters CalcQRTMechPage normalises and stores the settings first, then
 * hands them to CalcQRTMechResult. Results are written to a copy of the grid, so the caller has to
 * take them from the returned record.
 */
#include "KP_LynMech_Calc.h"

#include "HW_Mech_E.h"
#include "HW_Mech_KLists.h"
#include "HW_Mech_QRT.h"
#include "HW_Mech_R.h"
#include "HW_Mech_R12F.h"
#include "HW_Mech_R12Lists.h"
#include "HW_Mech_R12T.h"
#include "HW_Mech_U.h"
#include "HW_Mech_Utils.h"
#include "KP_DrawGL_Composite.h"
#include "KP_QRTMech_Grid.h"
#include "KP_System_Base.h"
#include "KP_System_LynClusterBase_QRT.h"
#include "KP_Utils.h"

#include <memory>
#include <type_traits>

namespace {

/// A family's calculator after Calc and Check: its three lists and its
/// status. The K families' cluster lists take the system by pointer.
template <class TCalc, class TClusterList, class TLoadList, class TAngleList>
void ReportLynFamily(TLynMechResult& aResult, TCalc& aCalc, const TLynClassicMechRec& aSettings,
                     const TKPSystemBase& aSystem, TClusterList aClusterList, TLoadList aLoadList,
                     TAngleList aAngleList)
{
    // The lists and the status are read from the calculator's state, so Calc and Check have to run
    // before them.
    aCalc.Calc();
    aCalc.Check();
    // Decided at compile time: a cluster list function that accepts a query pointer gets the
    // system's address, the others get a reference. The branch not taken is discarded, so it need
    // not compile for that family.
    if constexpr (std::is_invocable_v<TClusterList, TChoiceItems&, const TLynClassicMechRec&, const TCalc&,
                                      const THWMechSystemQuery*>)
        aClusterList(aResult.Cluster, aSettings, aCalc, &aSystem);
    else
        aClusterList(aResult.Cluster, aSettings, aCalc, aSystem);
    aLoadList(aResult.WorkingLoad, aSettings, aSystem.IsFlown(), aCalc);
    aAngleList(aResult.RigAngles, aCalc);
    aResult.Status = aCalc.LED_Status();
}

/// A K family's hole into the grid; the bumper angle and its correction
/// show only with one rigging point.
template <class TCalc, class TConfig>
void ShowLynKHole(TLynMechResult& aResult, const TCalc& aCalc, TConfig aOneRigPoint)
{
    // Call this after ReportLynFamily, which runs the calculation the hole parameters come from.
    // TConfig is deduced from the caller's constant, so that constant must be of the type
    // Get_HoleParams fills in.
    QString hole;
    TConfig config{};
    double angle = 0, delta = 0;
    bool allowed = false;
    aCalc.Get_HoleParams(hole, config, angle, delta, allowed);
    ShowLynKHoleResult(aResult.Grid, hole, config == aOneRigPoint, angle, delta, allowed);
}

} // namespace

TLynMechResult CalcLynMechResult(const TKPSystemBase& aSystem, const TLynMechGrid& aGrid,
                                 TLynClassicMechRec& aSettings)
{
    TLynMechResult r;
    r.Grid = aGrid;
    TLynClassicMechRec& rec = aSettings;
    // This has to precede the switch and the calculators, since they work from rec. As rec refers
    // to aSettings, the caller's record changes too, even when no family matches below.
    ReadLynMechSettingsGrid(r.Grid, rec);
    const double zBump = LengthToSI(aSystem.Get_Position().P.z);
    int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    aSystem.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
    TLynRigAngleArr angles{};
    aSystem.Get_RigAngles(angles);
    TLynArraySpeakerTypeArr types{};
    aSystem.Get_ArrayTypes(types);
    switch (rec.SupportType) {
    case hms_LynR: {
        // Sync before constructing the calculator, so that it receives the adjusted configuration.
        SyncLynRConfigWithQB12(r.Grid, rec);
        THWMechCalc_R c(rec, n1, n2, zBump, angles);
        ReportLynFamily(r, c, rec, aSystem, LynRReport_Cluster, LynRReport_WorkingLoad, LynRReport_AngleSequence);
        break;
    }
    case hms_LynE: {
        // The grid was read before the mix type was set, so it is filled again from rec when
        // Set_LynEMixType returns true. This family's calculator takes the first and third speaker
        // counts, not the second.
        if (Set_LynEMixType(aSystem.Get_LynE_MixedArrType(), rec)) FillLynMechSettingsGrid(r.Grid, rec);
        THWMechCalc_E c(rec, n1, n3, zBump, angles, types);
        ReportLynFamily(r, c, rec, aSystem, LynEReport_Cluster, LynEReport_WorkingLoad, LynEReport_AngleSequence);
        break;
    }
    case hms_LynU: {
        THWMechCalc_U c(rec, n1, n2, 0, zBump, angles);
        ReportLynFamily(r, c, rec, aSystem, LynUReport_Cluster, LynUReport_WorkingLoad, LynUReport_AngleSequence);
        break;
    }
    case hms_LynR12:
        // Two calculators serve this family. The fixed one reports a bumper angle to the grid, the
        // other a hole with its actual angle and error; both are read only after ReportLynFamily
        // has calculated.
        if (IsLynR12_Fixed(rec)) {
            THWMechCalc_R12F c(rec, n1, n2, n3, zBump, angles, types);
            ReportLynFamily(r, c, rec, aSystem, R12FReport_Cluster, R12FReport_WorkingLoad, R12FReport_AngleSequence);
            ShowLynR12FixedResult(r.Grid, rec, c.Get_FibumpDeg());
        } else {
            THWMechCalc_R12T c(rec, n1, n2, n3, zBump, angles, types);
            ReportLynFamily(r, c, rec, aSystem, R12TReport_Cluster, R12TReport_WorkingLoad, R12TReport_AngleSequence);
            int32_t hole = 0;
            double actual = 0, error = 0;
            c.Get_HoleParams(hole, actual, error);
            ShowLynR12HoleResult(r.Grid, rec, c.GetHole_Status(), hole, actual, error);
        }
        break;
    case hms_LynK6: {
        THWMechCalc_K6 c(rec, n1, n2, n3, zBump, angles, types);
        ReportLynFamily(r, c, rec, aSystem, FillK6ClusterList, FillK6LoadList, FillK6AngleList);
        ShowLynKHole(r, c, hwK6_Rig1);
        break;
    }
    case hms_LynK10: {
        THWMechCalc_K10 c(rec, n1, n2, n3, aSystem.Get_UserRadDirType(), zBump, angles, types);
        ReportLynFamily(r, c, rec, aSystem, FillK10ClusterList, FillK10LoadList, FillK10AngleList);
        ShowLynKHole(r, c, hwK10_Rig1);
        break;
    }
    case hms_LynK12: {
        THWMechCalc_K12 c(rec, n1, n2, n3, aSystem.Get_UserRadDirType(), zBump, angles, types);
        ReportLynFamily(r, c, rec, aSystem, FillK12ClusterList, FillK12LoadList, FillK12AngleList);
        ShowLynKHole(r, c, hwK12_Rig1);
        break;
    }
    default:
        break;
    }
    return r;
}

TLynMechResult CalcQRTMechResult(const TKPSystemLynClusterBase_QRT& aSystem, const TLynMechGrid& aGrid,
                                 const TLynQRTMechRec& aSettings, bool aSubOnly)
{
    TLynMechResult r;
    r.Grid = aGrid;
    const int32_t columns = aSystem.Get_NumArrays();
    const double zBump = LengthToSI(aSystem.Get_Position().P.z);
    std::unique_ptr<THWMechCalc_QRT> calc;
    if (aSubOnly) {
        // A cluster of subs needs only the total speaker count and the columns; no rig angles or
        // cabinet types are gathered for it.
        calc = THWMechCalc_QRT::Create_Subs(aSettings, aSystem.Get_NumSpeakers(), columns, zBump);
    } else {
        int32_t nMain = 0, nDown = 0, nBass = 0, nSub = 0;
        aSystem.Get_NumSpeakerPrototypes(nMain, nDown, nBass, nSub);
        TLynRigAngleArr angles{};
        TLynRigModeArr modes{};
        TLynArraySpeakerTypeArr types{};
        // If the draw element is null or of another class, the cast gives null, and the angles and
        // modes keep their zero-initialised values.
        if (const auto* draw = dynamic_cast<const TKPDrawGL_LynCluster_QRT*>(aSystem.Get_DrawElement()))
            draw->Get_RigAngles(angles, modes);
        aSystem.Get_MainArraySpeakerTypes(types);
        // The order of the counts differs from the query above: that fills main, down, bass, sub,
        // while this constructor takes main, bass, sub, down. All are int32_t, so a mix-up would
        // compile unnoticed.
        calc = std::make_unique<THWMechCalc_QRT>(aSettings, nMain, nBass, nSub, nDown, columns, zBump, angles, modes,
                                                 types);
    }
    calc->Calc();
    QRTReport_Cluster(r.Cluster, *calc, aSystem);
    QRTReport_WorkingLoad(r.WorkingLoad, *calc, aSystem);
    QRTReport_AngleSequence(r.RigAngles, *calc);
    // The short-circuit order matters. The rigging point position is tried first, the bumper hole
    // row only if that returns false, and the row is blanked only if both do. A sub-only cluster
    // stops after the first attempt and its row is not blanked here.
    if (!ShowQRTRigPointPosition(r.Grid, aSettings, calc->Get_Flexa_Position(), calc->Get_LWB_Position()) &&
        !aSubOnly && !ShowQRTBumperHoleRow(r.Grid, calc->FBumperMode, calc->Get_LBumpHole()))
        BlankQRTGridRow(r.Grid);
    r.Status = calc->LED_Status();
    return r;
}

TLynMechResult CalcQRTMechPage(TKPSystemLynClusterBase_QRT& aSystem, TLynMechGrid& aGrid, bool aSubOnly)
{
    // the rules first: what the calculator sees is what the grid shows
    TLynQRTMechRec rec = aSystem.Get_QRTMechSettings();
    // The down-only flag is passed only when aSubOnly is false, so the two kinds are never both
    // set. rec is a copy, which is why it must be stored back into the system afterwards.
    Calc_QRTRiggingMode(aSystem.Get_NumArrays(), !aSubOnly && aSystem.IsDownOnly(), aSubOnly, rec);
    aSystem.Set_QRTMechSettings(rec);
    FillQRTMechSettingsGrid(aGrid, QRTGridKindOf(aSystem), rec);
    // aGrid goes in as the source of the copy and shows only the settings; the rigging point or
    // hole appears in the returned Grid.
    return CalcQRTMechResult(aSystem, aGrid, rec, aSubOnly);
}
