#pragma once

// The rigging calculator of the E family: a flown cluster of E10 cabinets,
// optionally mixed with E-Subs, under a top bumper with one or two
// extensions (optionally a front extension), hung from one motor through a
// bridle or from two motors, with a bottom bumper and a chain from the top
// bumper to the bottom bumper that a chain lever hoist tensions so that every
// cabinet link is compressed. It computes masses, envelope and clearances,
// rigging-point heights, the centre of gravity, the wind reaction, the forces
// in the bridle legs, the chain, the cabinet links, at the bottom bumper and
// on the rigging points, the working load of every part and the safety
// factor; it judges them by a status set with a traffic light, and its report
// writers fill the three lists of the mechanics page.
//
// A calculator is made for one refresh, calculated once, judged once, read
// and freed. No exception leaves Calc and no result is ever NaN or infinite:
// broken input or a geometry without a finite answer ends in the calculation
// error (red light) with its non-finite results set to 0.
//
// Frame: origin at the upper front hinge of the top cabinet, x towards the
// rear, z downwards; metres, kilograms, newtons (a mass weighs m x 10 N).

#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "Platform/ChoiceItems.h"
#include "W_Set.h"

#include <QString>

#include <cstdint>
#include <memory>

class THWMechSystemQuery;

/// The judgement of an E calculation; bit n of the status set is enumerator n.
enum THWMechEStatusTypes : uint32_t {
    hwme_OK,
    hwme_CalcError,
    hwme_OverLoadArray,
    hwme_SafetyFactorArray,
    hwme_FrontRigNotTensionNearly,   // warning
    hwme_RearRigNotTensionNearly,    // warning
    hwme_FrontRigNotTension,
    hwme_RearRigNotTension,
    hwme_Negative_Frp1,
    hwme_Negative_Frp2,
    hwme_Overload_Frp1,
    hwme_Overload_Frp2,
    hcme_Overload_S1_0,
    hcmu_Overload_S2_0,
    hcme_Overload_S1_MinMax,
    hcme_Overload_S2_MinMax,
    hwme_Overload_Sh_max,
    hwme_Overload_Fc,
    hwme_Overload_Sbot,
    hwme_Overload_FcA,
    hcme_S1_Max_NotInCompression
};
using THWMechEStatusSet = TSmallSet64<THWMechEStatusTypes>;
inline constexpr THWMechEStatusSet EWarningStatusSet = {hwme_FrontRigNotTensionNearly, hwme_RearRigNotTensionNearly};

/// The constants of the E family (SI units); C4: the top bumper carries the
/// front extension.
class TLynE_MechData
{
public:
    explicit TLynE_MechData(int32_t aC4);

    const int32_t C4;
    const double SafetyFactor = 4;
    const double S_max = 60000, S_min = -60000;   ///< a cabinet link, tension positive
    const double S2h_max = 14200;                  ///< perpendicular to the reinforcement bar
    const double HE10 = 0.345, WE10 = 0.744, DE10 = 0.687, ME10 = 57;
    const double Xgc_E10 = 0.2677, Ygc_E10 = 0, Zgc_E10 = 0.1725;
    const double S_E10_max = 60000, S_E10_min = -60000, S2h_E10_max = 14200;
    const double HHW = 0.5175, WHW = 0.744, DHW = 1.0685, MHW = 86;
    const double Xgc_HW = 0.4135, Ygc_HW = 0, Zgc_HW = 0.2588;
    const double S_HW_max = 60000, S_HW_min = -60000, S2h_HW_max = 14200;
    // the short top bumper (one extension)
    const double Hb1 = 0.163, Wb1 = 0.744, Db1 = 0.634;
    const double Mb1;
    const double Xb1_rp2, Zb1_rp2;   ///< front rigging point R2 (both top bumpers)
    const double Xb1_rp1 = 0.743, Zb1_rp1 = -0.107;
    const double Xgc_b1, Zgc_b1;
    const double Xb1_kc = 0.858, Zb1_kc = -0.107;
    // the long top bumper (two extensions)
    const double Hb2 = 0.163, Wb2 = 0.744, Db2 = 1.084;
    const double Mb2;
    const double Xb2_rp2, Yb2_rp2 = 0, Zb2_rp2;
    const double Frp_b1_max = 94400, Frp_b2_max = 94400;
    const double S_b1_max = 60000, S_b1_min = -20000, S_b2_max = 60000, S_b2_min = -20000;
    const double Slv1_max = 30000, Slv2_max = 60000;   ///< chain lever hoist 750 and 1500
    const double Xb2_rp1 = 1.193, Yb2_rp1 = 0, Zb2_rp1 = -0.107;
    const double Xgc_b2, Ygc_b2 = 0, Zgc_b2;
    const double Xb2_kc = 1.308, Zb2_kc = -0.107;
    // the light and the heavy bottom bumper
    const double Hbt1 = 0.071, Wbt1 = 0.744, Dbt1 = 0.293, Mbt1 = 8.4;
    const double Xgc_bt1 = 0.709, Zgc_bt1 = 0.155;
    const double Xbt1_kc = 0.652, Zbt1_kc = 0.27;
    const double Fibt1_contact = 36.6;   ///< degrees
    const double Hbt2 = 0.163, Wbt2 = 0.744, Dbt2 = 1.235, Mbt2 = 62;
    const double Xgc_bt2 = 0.39, Zgc_bt2 = 0.6245;
    const double Xbt2_kc = 1.133, Zbt2_kc = 0.6195;
    const double Mlv1 = 3, Mlv2 = 10;   ///< chain lever hoist 750 and 1500
    const double Mch = 8;               ///< the chain
    const double Sbr_max = 30000;       ///< the front bridle leg

    double Safe(double v) const { return v / SafetyFactor; }
};

class THWMechCalc_E
{
public:
    /// The settings, the E10 and E-Sub counts, the bumper height (m), the rig
    /// angles in degrees (entry 0 the bumper angle) and the role of each
    /// cabinet from the top (kpa_Bass an E-Sub). Counts beyond the product's
    /// or below 0, settings outside their enumerations, angles, heights and
    /// bridle lengths outside their ranges (HW_Mech_Utils) make Calc end in
    /// the calculation error.
    THWMechCalc_E(const TLynClassicMechRec& aSettings, int32_t aNE10, int32_t aNHW, double aZbump,
                  const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aArrayTypes);
    ~THWMechCalc_E();
    THWMechCalc_E(const THWMechCalc_E&) = delete;
    THWMechCalc_E& operator=(const THWMechCalc_E&) = delete;

    /// The whole calculation; nothing without cabinets. Never raises.
    void Calc();
    /// Judges the results into Status.
    void Check();
    /// 1 green (only OK), 2 yellow (only warnings), 0 red (anything else, an empty status included).
    int32_t LED_Status() const;

    int32_t Get_NumAngles() const { return NE; }
    /// In degrees; 0 for an index outside the cabinets.
    double Get_RigAngle(int32_t n) const;
    double Get_TotalAngle(int32_t n) const;
    double Get_LowerCabAngle() const;
    double Get_DistanceBetweenRigPoints() const { return Xrp1 - Xrp2; }
    /// The allowed force of the chain lever hoist; 0 for an unknown lever.
    double Get_Slv_Allowed() const;
    double Get_S1_0() const { return S1[0]; }
    double Get_S2_0() const { return S2[0]; }
    bool IsBass(int32_t n) const;
    QString Format_S_b1_AllowedMinMax_Safe() const;
    QString Format_S_b2_AllowedMinMax_Safe() const;
    QString Format_S_AllowedMinMax_Safe() const;
    QString Format_S1_MinMax() const;
    QString Format_S2_MinMax() const;

    // ------------------------------------------------------------ inputs
    std::unique_ptr<THWMechCalc_WindForces> Wind;
    std::unique_ptr<TLynE_MechData> D;
    double Zbump = 0;
    THWSecTypes SecType = hws_Not;
    THWLynELeverTypes LynELeverType = hwlh_750;
    int32_t NE10 = 0, NHW = 0, NE = 0;
    int32_t C1 = 0, C2 = 0, C3 = 0, C4 = 0;   ///< short/long top bumper with light/heavy bottom bumper; front extension
    bool IsOneRigPoint = false;
    double Fibump = 0, Fibump_sin = 0, Fibump_cos = 1;
    TLynRigAngleArr RigAngles{};   ///< radians
    TLynArraySpeakerTypeArr ArrayTypes{};

    // ------------------------------------------------------------ results
    TLynRigAngleArr Psi{};
    double PsiNE_sin = 0, PsiNE_cos = 1;
    TLynRigAngleArr S1{}, S2{};   ///< rear and front link force at the upper hinge of each cabinet
    TMinMaxRec S1_MinMax, S2_MinMax;
    double MNE = 0, Mb = 0, Mbt = 0, Mlv = 0, Mcluster = 0, PNE = 0, Pcluster = 0;
    double Wcluster = 0, DNE = 0, HNE = 0, Xbottom = 0, Zbottom = 0;
    TLynRigAngleArr Xoffset{}, Zoffset{}, Xgc_rot{}, Zgc_rot{};
    double Xrp2 = 0, Zrp2 = 0, Hrp2 = 0, Xrp1 = 0, Zrp1 = 0, Hrp1 = 0;
    double Xbt_kc = 0, Zbt_kc = 0;
    double Xgc_b = 0, Zgc_b = 0, Xgc_bt = 0, Zgc_bt = 0, Xgc_ch = 0, Zgc_ch = 0, Xgc_lv = 0, Zgc_lv = 0;
    double Zlower = 0, Dcluster = 0, Hcluster = 0, CL2 = 0, CL1 = 0;
    double Xkc1 = 0, Zkc1 = 0, Xkc2 = 0, Zkc2 = 0;
    double Xgc_NE = 0, Zgc_NE = 0, Xgc_cluster = 0, Zgc_cluster = 0, Xgc2rp1 = 0, Xgc2rp2 = 0;
    double Mcluster_rp2 = 0, Mcluster_rp1 = 0;
    double Fc = 0, Frp1 = 0, Frp2 = 0;
    double Fgv = 0, Fgh = 0, FcC = 0, FcA = 0;   ///< one-motor hanging: loads and bridle leg forces
    double Lbr = 0;                              ///< length of the front bridle leg
    double hAG = 0, gammaA = 0, gammaC = 0, alpha = 0, beta = 0;
    double WL_S1 = 0, WL_S2 = 0, S2h_max = 0, Sbot = 0, WL_Frp1 = 0, WL_Frp2 = 0, WL_Slv = 0, WL_S1b = 0, WL_S2b = 0,
           WL_S2h = 0, WL_lynE = 0, WL_bot = 0, SF_lynE = 0, WL_br = 0;
    THWMechEStatusSet Status;
    bool Status_CalcError = false;

private:
    double CabHeight(int32_t n) const;
    double CabMass(int32_t n) const;
    void Total_Weight();
    void Dimensions_Clearance_without_wind();
    void Cluster_Gravity_Center_Position();
    void Internal_Forces();
    void Loads_Safety();
    void ForEachResult(void (*aVisit)(double&));

    bool FInputError = false;
};

// ================================================================ reports
// Each writer clears its list and fills it within one update bracket.

void LynEReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_E& aCalc,
                        const THWMechSystemQuery& aSystem);
void LynEReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aShowResults,
                            const THWMechCalc_E& aCalc);
void LynEReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_E& aCalc);
