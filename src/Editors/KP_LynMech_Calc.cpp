#include "KP_LynMech_Calc.h"

#include "HW_Mech_E.h"
#include "HW_Mech_KLists.h"
#include "HW_Mech_QRT.h"
#include "HW_Mech_R.h"
#include "HW_Mech_R12F.h"
#include "HW_Mech_R12Lists.h"
#include "HW_Mech_R12T.h"
#include "HW_Mech_U.h"
#include "KP_DrawGL_Composite.h"
#include "KP_QRTMech_Grid.h"
#include "KP_System_Base.h"
#include "KP_System_LynClusterBase_QRT.h"
#include "KP_Utils.h"

#include <memory>

namespace {

/// A K family's run: the calculator's lists and its hole into the grid.
/// The bumper angle and its correction show only with one rigging point.
template <class TCalc, class TConfig>
void CalcLynK(TLynMechResult& aResult, TCalc& aCalc, TConfig aOneRigPoint, const TLynClassicMechRec& aSettings,
              const TKPSystemBase& aSystem,
              void (*aClusterList)(TChoiceItems&, const TLynClassicMechRec&, const TCalc&, const THWMechSystemQuery*),
              void (*aLoadList)(TChoiceItems&, const TLynClassicMechRec&, bool, const TCalc&),
              void (*aAngleList)(TChoiceItems&, const TCalc&))
{
    aCalc.Calc();
    aCalc.Check();
    aClusterList(aResult.Cluster, aSettings, aCalc, &aSystem);
    aLoadList(aResult.WorkingLoad, aSettings, aSystem.IsFlown(), aCalc);
    aAngleList(aResult.RigAngles, aCalc);
    QString hole;
    TConfig config{};
    double angle = 0, delta = 0;
    bool allowed = false;
    aCalc.Get_HoleParams(hole, config, angle, delta, allowed);
    ShowLynKHoleResult(aResult.Grid, hole, config == aOneRigPoint, angle, delta, allowed);
    aResult.Status = aCalc.LED_Status();
}

} // namespace

TLynMechResult CalcLynMechResult(const TKPSystemBase& aSystem, const TLynMechGrid& aGrid,
                                 TLynClassicMechRec& aSettings)
{
    TLynMechResult r;
    r.Grid = aGrid;
    TLynClassicMechRec& rec = aSettings;
    ReadLynMechSettingsGrid(r.Grid, rec);
    const double zBump = LengthToSI(aSystem.Get_Position().P.z);
    int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    aSystem.Get_NumSpeakerPrototypes(n1, n2, n3, n4);
    TLynRigAngleArr angles{};
    aSystem.Get_RigAngles(angles);
    TLynArraySpeakerTypeArr types{};
    aSystem.Get_ArrayTypes(types);
    const bool isFlown = aSystem.IsFlown();
    switch (rec.SupportType) {
    case hms_LynR: {
        SyncLynRConfigWithQB12(r.Grid, rec);
        THWMechCalc_R c(rec, n1, n2, zBump, angles);
        c.Calc();
        c.Check();
        LynRReport_Cluster(r.Cluster, rec, c, aSystem);
        LynRReport_WorkingLoad(r.WorkingLoad, rec, isFlown, c);
        LynRReport_AngleSequence(r.RigAngles, c);
        r.Status = c.LED_Status();
        break;
    }
    case hms_LynE: {
        if (Set_LynEMixType(aSystem.Get_LynE_MixedArrType(), rec)) FillLynMechSettingsGrid(r.Grid, rec);
        THWMechCalc_E c(rec, n1, n3, zBump, angles, types);
        c.Calc();
        c.Check();
        LynEReport_Cluster(r.Cluster, rec, c, aSystem);
        LynEReport_WorkingLoad(r.WorkingLoad, rec, isFlown, c);
        LynEReport_AngleSequence(r.RigAngles, c);
        r.Status = c.LED_Status();
        break;
    }
    case hms_LynU: {
        THWMechCalc_U c(rec, n1, n2, 0, zBump, angles);
        c.Calc();
        c.Check();
        LynUReport_Cluster(r.Cluster, rec, c, aSystem);
        LynUReport_WorkingLoad(r.WorkingLoad, rec, isFlown, c);
        LynUReport_AngleSequence(r.RigAngles, c);
        r.Status = c.LED_Status();
        break;
    }
    case hms_LynR12:
        if (IsLynR12_Fixed(rec)) {
            THWMechCalc_R12F c(rec, n1, n2, n3, zBump, angles, types);
            c.Calc();
            c.Check();
            R12FReport_Cluster(r.Cluster, rec, c, aSystem);
            R12FReport_WorkingLoad(r.WorkingLoad, rec, isFlown, c);
            R12FReport_AngleSequence(r.RigAngles, c);
            ShowLynR12FixedResult(r.Grid, rec, c.Get_FibumpDeg());
            r.Status = c.LED_Status();
        } else {
            THWMechCalc_R12T c(rec, n1, n2, n3, zBump, angles, types);
            c.Calc();
            c.Check();
            R12TReport_Cluster(r.Cluster, rec, c, aSystem);
            R12TReport_WorkingLoad(r.WorkingLoad, rec, isFlown, c);
            R12TReport_AngleSequence(r.RigAngles, c);
            int32_t hole = 0;
            double actual = 0, error = 0;
            c.Get_HoleParams(hole, actual, error);
            ShowLynR12HoleResult(r.Grid, rec, c.GetHole_Status(), hole, actual, error);
            r.Status = c.LED_Status();
        }
        break;
    case hms_LynK6: {
        THWMechCalc_K6 c(rec, n1, n2, n3, zBump, angles, types);
        CalcLynK(r, c, hwK6_Rig1, rec, aSystem, FillK6ClusterList, FillK6LoadList, FillK6AngleList);
        break;
    }
    case hms_LynK10: {
        THWMechCalc_K10 c(rec, n1, n2, n3, aSystem.Get_UserRadDirType(), zBump, angles, types);
        CalcLynK(r, c, hwK10_Rig1, rec, aSystem, FillK10ClusterList, FillK10LoadList, FillK10AngleList);
        break;
    }
    case hms_LynK12: {
        THWMechCalc_K12 c(rec, n1, n2, n3, aSystem.Get_UserRadDirType(), zBump, angles, types);
        CalcLynK(r, c, hwK12_Rig1, rec, aSystem, FillK12ClusterList, FillK12LoadList, FillK12AngleList);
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
        calc = THWMechCalc_QRT::Create_Subs(aSettings, aSystem.Get_NumSpeakers(), columns, zBump);
    } else {
        int32_t nMain = 0, nDown = 0, nBass = 0, nSub = 0;
        aSystem.Get_NumSpeakerPrototypes(nMain, nDown, nBass, nSub);
        TLynRigAngleArr angles{};
        TLynRigModeArr modes{};
        TLynArraySpeakerTypeArr types{};
        if (const auto* draw = dynamic_cast<const TKPDrawGL_LynCluster_QRT*>(aSystem.Get_DrawElement()))
            draw->Get_RigAngles(angles, modes);
        aSystem.Get_MainArraySpeakerTypes(types);
        calc = std::make_unique<THWMechCalc_QRT>(aSettings, nMain, nBass, nSub, nDown, columns, zBump, angles, modes,
                                                 types);
    }
    calc->Calc();
    QRTReport_Cluster(r.Cluster, *calc, aSystem);
    QRTReport_WorkingLoad(r.WorkingLoad, *calc, aSystem);
    QRTReport_AngleSequence(r.RigAngles, *calc);
    if (!ShowQRTRigPointPosition(r.Grid, aSettings, calc->Get_Flexa_Position(), calc->Get_LWB_Position()) &&
        !aSubOnly && !ShowQRTBumperHoleRow(r.Grid, calc->FBumperMode, calc->Get_LBumpHole()))
        BlankQRTGridRow(r.Grid);
    r.Status = calc->LED_Status();
    return r;
}
