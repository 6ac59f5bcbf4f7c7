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

/// The constants of the fixed R12 rigging (SI units).
class TLyn12F_MechData
{
public:
    const double SafetyFactor = 4.0;
    const double BB = 0.06935;   ///< shift of the rigging and bumper points for positive bumper-to-top angles
    const double H12 = 0.345, W12 = 0.697;
    const double D1210 = 0.378, Mass_1210 = 34.05, Xgc_1210 = 0.115, Ygc_1210 = 0, Zgc_1210 = 0.1725;
    const double D1230 = 0.4, Mass_1230 = 32.8, Xgc_1230 = 0.115, Ygc_1230 = 0, Zgc_1230 = 0.1725;
    const double HNJ18 = 0.51, WNJ18 = 0.802, DNJ18 = 0.775, MNJ18 = 66.0, SNJ18 = 4.0, Xgc_NJ18 = 0.274,
                 Zgc_NJ18 = 0.271;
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

class THWMechCalc_R12F : public THWMechCalc_Base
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
    std::unique_ptr<TLyn12F_MechData> D;
    THWSecTypes SecType = hws_Not;
    int32_t NR1210 = 0, NR1230 = 0, NNJ18 = 0, Ntot = 0;
    bool IsCable = false, IsPositive = false, IsR12ST = false;
    double FiBump0Deg = 0;
    double FiBump = 0, FiTop = 0;
    double Zbump = 0;
    double Fibump_sin = 0, Fibump_cos = 1, Fitop_sin = 0, Fitop_cos = 1;
    TLynRigAngleArr RigAngles{};   ///< radians
    TLynArraySpeakerTypeArr SpeakerTypes{};

    // ------------------------------------------------------------ results
    TLynRigAngleArr Psi{};   ///< absolute tilt of each cabinet (radians)
    double PsiN_sin = 0, PsiN_cos = 1;
    double MNR12 = 0, Mb = 0, Mcluster = 0, PNR12 = 0, Pcluster = 0;
    double DNR12 = 0, HNR12 = 0;
    TLynRigAngleArr Xoffset{}, Zoffset{};   ///< top front corner of each cabinet; entry i + 1 below cabinet i
    TLynRigAngleArr Xgc_rot{}, Zgc_rot{};
    TLynRigAngleArr S1{}, S2{};             ///< rear and front connecting-point force below each cabinet
    double Xrp2 = 0, Zrp2 = 0, Hrp2 = 0, Xrp1 = 0, Zrp1 = 0, Hrp1 = 0;
    double Zlower = 0, Dcluster = 0, Wcluster = 0, Hcluster = 0;
    double CL2 = 0, CL1 = 0;
    double Xbmax = 0, Zbmax = 0, Xbmin = 0, Zbmin = 0;
    double Xmin = 0, Xmax = 0;
    double Xgc_NR12 = 0, Zgc_NR12 = 0, Xgc_b = 0, Zgc_b = 0, Xgc_cluster = 0, Zgc_cluster = 0;
    double Xgc2rp1 = 0, Xgc2rp2 = 0;
    double Mcluster_rp2 = 0, Mcluster_rp1 = 0;
    double Frp1 = 0, Frp2 = 0, Frp1_max = 0, Frp2_max = 0;
    double S1_max = 0, S2_max = 0;   ///< largest connecting-point forces below cabinets 1 and further
    double WL_S1 = 0, WL_S2 = 0, WL_Frp1 = 0, WL_Frp2 = 0, WL_R12 = 0;
    double SF_R12 = 0;
    THWMechR12FStatusSet Status;
    bool Status_CalcError = false;

    /// The allowed force of a rigging point: the cable suspension or the bumper fixation.
    double Get_Frp_Allowed() const { return IsCable ? D->FrpC_max : D->FrpF_max; }

private:
    double CabHeight(int32_t i) const;
    double CabMass(int32_t i) const;
    void Calc_Weights();
    void Calc_Dimensions();
    void Calc_GravityCenter();
    void Calc_InternalForces();
    void Calc_SafetyFactor();
    void ForEachResult(void (*aVisit)(double&));
    void Add_ConstructionTrace(const TLynClassicMechRec& aSettings, const TLynRigAngleArr& aRigAngles);

    bool FInputError = false;
};

// ================================================================ the R12 stack
// The geometry and the section forces of a column of R12 cabinets, shared by
// the fixed-installation and the touring calculator. Per-cabinet tables hold
// one entry per cabinet from the top (index 0).

/// The tilt of each of the n cabinets (aPsi[0] = aTop, then less each rig
/// angle), the extents of the stack (D = -sum h sin psi, H = sum h cos psi)
/// and the top front corner of each cabinet below the top one (entry i + 1 of
/// the offsets lies below cabinet i; n = 100 raises ERangeError) with the
/// ranges the corners span, both starting at [0, 0].
void R12Stack(int32_t n, double aTop, const TLynRigAngleArr& aRigAngles, const TLynRigAngleArr& aHeights,
              TLynRigAngleArr& aPsi, TLynRigAngleArr& aXoffset, TLynRigAngleArr& aZoffset, double& aD, double& aH,
              TMinMaxRec& aXRange, TMinMaxRec& aZRange);
/// The centre of gravity of each cabinet turned by its tilt (aXgcRot,
/// aZgcRot) and the mass-weighted centre of the n cabinets; aMass the total.
void R12CabinetsGC(int32_t n, const TLynRigAngleArr& aPsi, const TLynRigAngleArr& aXg, const TLynRigAngleArr& aZg,
                   const TLynRigAngleArr& aMasses, const TLynRigAngleArr& aXoffset, const TLynRigAngleArr& aZoffset,
                   double aMass, TLynRigAngleArr& aXgcRot, TLynRigAngleArr& aZgcRot, double& aXgc, double& aZgc);
/// The forces at the top of each cabinet, walked up from the lowest one: the
/// force along x (Fx), along z (Fz) and the moment (M). Each cabinet takes the
/// wind W x its own height (W per metre of height) and its weight; the
/// restraint aFBR acts at the bottom of the lowest cabinet.
void R12SectionForces(int32_t n, const TLynRigAngleArr& aPsi, const TLynRigAngleArr& aHeights,
                      const TLynRigAngleArr& aWeights, const TLynRigAngleArr& aXgcRot, double W, double aFBR,
                      TLynRigAngleArr& Fx, TLynRigAngleArr& Fz, TLynRigAngleArr& M);
