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

#include "HW_Mech_R12Base.h"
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

/// The constants of the touring R12 rigging (SI units); the cabinets' in the base.
class TLyn12T_MechData : public TLyn12_CabinetData
{
public:
    TLyn12T_MechData();

    const double SafetyFactor = 4.0;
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

class THWMechCalc_R12T : public THWMechCalc_R12Base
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

    std::unique_ptr<TLyn12T_MechData> D;
    int32_t Index_Rp = 0;   ///< the chosen hole of the one-motor pick-up
    bool IsOneRigPoint = false;
    double Fibump = 0;       ///< the top cabinet's angle, equal to the bumper angle (radians)
    double DeltaFibump = 0;  ///< the change of the bumper angle when hung from one point
    double Fibumpp = 0;      ///< Fibump + DeltaFibump
    double Fibump_sin = 0, Fibump_cos = 1;
    TLynRigAngleArr S2v{}, S2h{};   ///< vertical and horizontal front connecting-point force
    double Xrp = 0, Zrp = 0, HRP = 0;   ///< the single rigging point and its height
    double S2v_max = 0, S2h_max = 0;
    double WL_S2h = 0, WL_S2v = 0;
    THWMechR12TStatusSet Status;
    bool AngleOK = false;

private:
    void ForEachResult(void (*aVisit)(double&)) override;
    void Calc_Dimensions();
    void Calc_OneRigPoint();
    void Calc_Clearances();
    void Calc_InternalForces();
    void Calc_SafetyFactor();
};
