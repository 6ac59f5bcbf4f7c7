#pragma once

// The rigging calculator of the R12 family in its touring configurations:
// one column of R1210, R1230 and NJ18 cabinets under the touring bumper,
// hung from two motors at the bumper's front and rear rigging points or from
// one motor at one of the 35 holes of the bumper's hole row. Cabinets,
// frame and units are those of the fixed-installation calculator; the
// connecting points take a vertical and a horizontal force.
//
// A calculator is made for one refresh of the mechanics page, calculated
// once, judged once, read and freed. No exception leaves Calc and no result
// is ever NaN or infinite: broken input or a geometry without a finite answer
// ends in the calculation error (red light) with its non-finite results set to 0.

#include "HW_Mech_R12F.h"
#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "W_Set.h"

#include <array>
#include <cstdint>
#include <memory>

/// The judgement of a touring R12 calculation; bit n of the status set is enumerator n.
enum THWMechR12TStatusTypes : uint32_t {
    hwms12T_OK,
    hwms12T_CalcError,
    hwms12T_OverLoadArray,
    hwms12T_SafetyFactorArray,
    hwms12T_FrontRigNotTensionNearly,   // warning
    hwms12T_RearRigNotTensionNearly,    // warning
    hwms12T_FrontRigNotTension,
    hwms12T_RearRigNotTension,
    hwms12T_Overload_Frp,               // never set; the single rigging point sets Overload_Frp1
    hwms12T_Overload_Frp2,
    hwms12T_Negative_Frp2,
    hwms12T_Overload_Frp1,
    hwms12T_Negative_Frp1,
    hwms12T_Overload_Sb2v,
    hwms12T_Overload_Sb2h,
    hwms12T_Overload_Sb1,
    hwms12T_Overload_S2v,
    hwms12T_Overload_S2h,
    hwms12T_Overload_S1,
    hwms12T_Qty,
    hwms12T_AngleOutOfRange,
    hwms12T_AngleNearly                 // warning
};
using THWMechR12TStatusSet = TSmallSet64<THWMechR12TStatusTypes>;
inline constexpr THWMechR12TStatusSet R12TWarningStatusSet = {
    hwms12T_FrontRigNotTensionNearly, hwms12T_RearRigNotTensionNearly, hwms12T_AngleNearly};

/// The 35 holes of the touring bumper's hole row, rear (0) to front (34).
inline constexpr int32_t R12TNumHoles = 35;
using TLyn12TBumperHoleArr = std::array<double, R12TNumHoles>;

/// The constants of the touring R12 rigging (SI units).
class TLyn12T_MechData
{
public:
    TLyn12T_MechData();

    const double SafetyFactor = 4.0;
    const double H12 = 0.345, W12 = 0.802;
    const double D1210 = 0.378, Mass_1210 = 32.578, Xgc_1210 = 0.12211765240346245, Zgc_1210 = 0.1725;
    const double D1230 = 0.4, Mass_1230 = 31.328, Xgc_1230 = 0.12240164964249235, Zgc_1230 = 0.1725;
    const double HNJ18 = 0.536, WNJ18 = 0.802, DNJ18 = 0.775, MNJ18 = 68.0, SNJ18 = 4.0, Xgc_NJ18 = 0.274,
                 Zgc_NJ18 = 0.271;
    const double Hb = 0.15387, Wb = 0.802, Db = 0.595, Mb = 20.0;
    const double Xb_rp2 = -0.12996, Zb_rp2 = -0.1095;   ///< front rigging point
    const double Xb_rp1 = 0.46504, Zb_rp1 = -0.1095;    ///< rear rigging point
    const double Xgc_b = 0.17494, Zgc_b = -0.05603;
    const double Xb_max = 0.49555, Xb_min = -0.16045, Zb_max = -0.15387;
    const double S2h_max = 8000, S2v_max = 20000, S1_max = 20000;
    const double Frp_max = 27200;
    TLyn12TBumperHoleArr Xb_Rp{}, Zb_Rp{};   ///< the holes in the bumper's frame

    double Safe(double P) const { return P / SafetyFactor; }
};

class THWMechCalc_R12T : public THWMechCalc_Base
{
public:
    /// As the fixed-installation calculator: settings, counts, bumper height
    /// (m), rig angles in degrees (entry 0 the bumper angle), cabinet kinds.
    THWMechCalc_R12T(const TLynClassicMechRec& aSettings, int32_t aNR1210, int32_t aNR1230, int32_t aNNJ18,
                     double aZ_bump, const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aSpeakerTypes);
    ~THWMechCalc_R12T() override;

    /// The whole calculation; nothing without cabinets. Never raises.
    void Calc();
    /// Judges the results into Status (emptied first).
    void Check();
    /// 1 green (only OK), 2 yellow (only warnings), 0 red (anything else, an empty status included).
    int32_t LED_Status() const;
    /// 2 when the angle is nearly out of range, 1 when it is in range, 0 otherwise.
    int32_t GetHole_Status() const;
    /// The hole from the middle one (-17 .. 17), the hanging angle of the
    /// bumper and its change against the set angle, in degrees.
    void Get_HoleParams(int32_t& aHoleIndex, double& aAngle, double& aAngleDelta) const;

    double Get_LowerCabAngle() const;
    double Get_DistanceBetweenRigPoints() const { return Xrp1 - Xrp2; }
    int32_t Get_NumAngles() const { return Ntot; }
    /// In degrees; 0 for an index outside the cabinets.
    double Get_TotalAngle(int32_t i) const;
    double Get_RigAngle(int32_t i) const;
    bool IsDown(int32_t i) const;
    bool IsBass(int32_t i) const;

    // ------------------------------------------------------------ inputs
    std::unique_ptr<THWMechCalc_WindForces> Wind;
    std::unique_ptr<TLyn12T_MechData> D;
    double Zbump = 0;
    THWSecTypes SecType = hws_Not;
    int32_t NR1210 = 0, NR1230 = 0, NNJ18 = 0, Ntot = 0;
    int32_t Index_Rp = 0;   ///< the chosen hole of the one-motor pick-up
    bool IsOneRigPoint = false;
    double Fibump = 0;       ///< the top cabinet's angle, equal to the bumper angle (radians)
    double DeltaFibump = 0;  ///< the change of the bumper angle when hung from one point
    double Fibumpp = 0;      ///< Fibump + DeltaFibump
    double Fibump_sin = 0, Fibump_cos = 1;
    TLynRigAngleArr RigAngles{};   ///< radians
    TLynArraySpeakerTypeArr SpeakerTypes{};

    // ------------------------------------------------------------ results
    TLynRigAngleArr Psi{};
    double PsiN_sin = 0, PsiN_cos = 1;
    double MNR12 = 0, Mb = 0, Mcluster = 0, PNR12 = 0, Pcluster = 0, DNR12 = 0, HNR12 = 0;
    TLynRigAngleArr Xoffset{}, Zoffset{}, Xgc_rot{}, Zgc_rot{};
    TLynRigAngleArr S1{}, S2v{}, S2h{};
    double Xrp2 = 0, Zrp2 = 0, Hrp2 = 0, Xrp1 = 0, Zrp1 = 0, Hrp1 = 0;
    double Xrp = 0, Zrp = 0, HRP = 0;   ///< the single rigging point and its height
    double Zlower = 0, Dcluster = 0, Wcluster = 0, Hcluster = 0, CL2 = 0, CL1 = 0;
    double Xbmax = 0, Zbmax = 0, Xbmin = 0, Zbmin = 0, Xmin = 0, Xmax = 0;
    double Xgc_NR12 = 0, Zgc_NR12 = 0, Xgc_b = 0, Zgc_b = 0, Xgc_cluster = 0, Zgc_cluster = 0;
    double Xgc2rp1 = 0, Xgc2rp2 = 0, Mcluster_rp2 = 0, Mcluster_rp1 = 0;
    double Frp1 = 0, Frp2 = 0;
    double S1_max = 0, S2v_max = 0, S2h_max = 0;
    double WL_S1 = 0, WL_S2h = 0, WL_S2v = 0, WL_Frp1 = 0, WL_Frp2 = 0, WL_R12 = 0, SF_R12 = 0;
    THWMechR12TStatusSet Status;
    bool Status_CalcError = false;
    bool AngleOK = false;

private:
    double CabHeight(int32_t i) const;
    double CabMass(int32_t i) const;
    double CabDepth(int32_t i) const;
    void Calc_Weights();
    void Calc_Dimensions();
    void Calc_GravityCenter();
    void Calc_OneRigPoint();
    void Calc_Clearances();
    void Calc_InternalForces();
    void Calc_SafetyFactor();
    void ForEachResult(void (*aVisit)(double&));
    void Add_ConstructionTrace(const TLynClassicMechRec& aSettings, const TLynRigAngleArr& aRigAngles);

    bool FInputError = false;
};
