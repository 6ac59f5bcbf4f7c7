#pragma once

// The rigging calculator of the R12 family in its fixed-installation
// configurations (rigid bumper, cable bumper with QWFN suspension, rigid ST):
// one column of R1210, R1230 and NJ18 cabinets under a bumper with a front
// and a rear rigging point. It computes weights, the stack geometry, the
// centre of gravity and the share of the weight on each rigging point, the
// forces on the rigging and connecting points with wind, the working loads
// and the safety factor, and judges them by a status set with a traffic
// light.
//
// A calculator is made for one refresh of the mechanics page, calculated
// once, judged once, read and freed. No exception leaves Calc and no result
// is ever NaN or infinite: broken input or a geometry without a finite answer
// ends in the calculation error (red light) with its non-finite results set to 0.
//
// Frame: x horizontal towards the rear, z downwards from the top front
// corner of the top cabinet; metres, kilograms, newtons (a mass weighs m x 10 N).

#include "HW_Mech_R12Base.h"
#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "W_Set.h"

#include <cstdint>
#include <memory>

/// The judgement of a fixed R12 calculation; bit n of the status set is enumerator n.
enum THWMechR12FStatusTypes : uint32_t {
    hwms12F_OK,
    hwms12F_CalcError,
    hwms12F_OverLoadArray,
    hwms12F_SafetyFactorArray,
    hwms12F_FrontRigNotTensionNearly,   // warning
    hwms12F_RearRigNotTensionNearly,    // warning
    hwms12F_FrontRigNotTension,
    hwms12F_RearRigNotTension,
    hwms12F_Overload_Frp2,
    hwms12F_Overload_Frp1,
    hwms12F_Negative_Frp2,
    hwms12F_Negative_Frp1,
    hwms12F_Overload_S2,
    hwms12F_Overload_S1,
    hwms12F_Overload_Sb2,
    hwms12F_Overload_Sb1,
    hwms12F_Overload_Qty,
    hwms12F_RigAngleTooSmall
};
using THWMechR12FStatusSet = TSmallSet64<THWMechR12FStatusTypes>;
inline constexpr THWMechR12FStatusSet R12FWarningStatusSet = {hwms12F_FrontRigNotTensionNearly,
                                                             hwms12F_RearRigNotTensionNearly};

/// The constants of the fixed R12 rigging (SI units); the cabinets' in the base.
class TLyn12F_MechData : public TLyn12_CabinetData
{
public:
    TLyn12F_MechData();

    const double SafetyFactor = 4.0;
    const double BB = 0.06935;   ///< shift of the rigging and bumper points for positive bumper-to-top angles
    const double Ygc_1210 = 0, Ygc_1230 = 0;
    // rigid bumper (bumper 1)
    const double Hb1 = 0.0935, Wb1 = 0.697, Db1 = 0.214, Mb1 = 14.5;
    const double Xb1_rp2 = 0.06965, Zb1_rp2 = -0.097;   ///< front rigging point
    const double Xb1_rp1 = 0.22965, Zb1_rp1 = -0.097;   ///< rear rigging point
    const double Xgc1_b = 0.1495, Zgc1_b = -0.0423;
    const double Xb1_max = 0.257, Xb1_min = 0.0425, Zb1_max = -0.0935;
    // cable bumper (bumper 2)
    const double Hb2 = 0.137, Wb2 = 0.697, Db2 = 0.301, Mb2 = 16.25;
    const double Xb2_rp2 = 0.0173, Zb2_rp2 = -0.123;    ///< front suspension point
    const double Xb2_rp1 = 0.2819, Zb2_rp1 = -0.123;    ///< rear suspension point
    const double Xgc2_b = 0.1495, Zgc2_b = -0.0798;
    const double Xb2_max = 0.3, Xb2_min = -0.01, Zb2_max = -0.137;
    // allowed forces
    const double S2_max = 44000, S1_max = 44000;   ///< front and rear connecting points
    const double FrpF_max = 41200;                 ///< a bumper fixation point
    const double FrpC_max = 8024;                  ///< a cable (QWFN) suspension point

    /// The allowed share of a force at the safety factor.
    double Safe(double P) const { return P / SafetyFactor; }
};

class THWMechCalc_R12F : public THWMechCalc_R12Base
{
public:
    /// The settings, the cabinet counts, the bumper height (m), the rig angles
    /// in degrees (entry 0 the top cabinet's angle) and the kind of each
    /// cabinet from the top. More than 99 cabinets, negative counts or values
    /// that are not finite make Calc end in the calculation error.
    THWMechCalc_R12F(const TLynClassicMechRec& aSettings, int32_t aNR1210, int32_t aNR1230, int32_t aNNJ18,
                     double aZ_bump, const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aSpeakerTypes);
    ~THWMechCalc_R12F() override;

    /// The whole calculation; nothing without cabinets. Never raises.
    void Calc();
    /// Judges the results into Status (adds to the bits set at construction).
    void Check();
    /// 1 green (only OK), 2 yellow (only warnings), 0 red (anything else, an empty status included).
    int32_t LED_Status() const;

    double Get_FibumpDeg() const { return FiBump0Deg; }
    /// The allowed force of a rigging point: the cable suspension or the bumper fixation.
    double Get_Frp_Allowed() const { return IsCable ? D->FrpC_max : D->FrpF_max; }

    std::unique_ptr<TLyn12F_MechData> D;
    bool IsCable = false, IsPositive = false, IsR12ST = false;
    double FiBump0Deg = 0;
    double FiBump = 0, FiTop = 0;   ///< bumper angle and top cabinet angle (radians)
    double Fibump_sin = 0, Fibump_cos = 1, Fitop_sin = 0, Fitop_cos = 1;
    TLynRigAngleArr S2{};           ///< front connecting-point force below each cabinet
    double Frp1_max = 0, Frp2_max = 0;
    double S2_max = 0;              ///< largest front connecting-point force below cabinets 1 and further
    double WL_S2 = 0;
    THWMechR12FStatusSet Status;

private:
    void ForEachResult(void (*aVisit)(double&)) override;
    void Calc_Dimensions();
    void Calc_GravityCenter();
    void Calc_InternalForces();
    void Calc_SafetyFactor();
};
