#pragma once

// The rigging calculator of the R family: a flown array of R805 and R830
// cabinets under the R8 bumper, optionally with an extension bar (rear or
// front) or with a QB12 link bar that carries a column of QB12 subs beside
// the array. It works with a safety factor of 1.5 and a lifting factor (1.2
// without wind, 1.0 with wind), and computes everything twice: for the
// cluster hanging straight, and for the cluster swung by the wind about a
// pivot one metre above the bumper (the wind offset angle); the forces,
// working loads and every reported figure use the swung geometry. It judges
// them by a status set with a traffic light, and its report writers fill
// the three lists of the mechanics page.
//
// A calculator is made for one refresh, calculated once, judged once, read
// and freed. No exception leaves Calc and no result is ever NaN or infinite:
// broken input or a geometry without a finite answer ends in the calculation
// error (red light) with its non-finite results set to 0.
//
// Frame: origin at the upper front hinge of the top cabinet, x towards the
// rear, z downwards; metres, kilograms, newtons; working loads are fractions
// (1.0 = 100 %).

#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "Platform/ChoiceItems.h"
#include "W_Set.h"
#include "W_Utils.h"

#include <QString>

#include <cstdint>
#include <memory>

class THWMechSystemQuery;

/// The judgement of an R calculation; bit n of the status set is enumerator n.
enum THWMechRStatusTypes : uint32_t {
    hwms_OK,
    hwms_FrontRigNotTension,
    hwms_RearRigNotTension,
    hwms_FrontRigNotTensionNearly,   // warning
    hwms_RearRigNotTensionNearly,    // warning
    hwms_OverLoad,
    hwms_LoadExtBar,
    hwms_LoadLinkBar,
    hwms_LoadArrayBumper1,
    hwms_LoadArrayBumper2,
    hwms_LoadSubBumper,
    hwms_SafetyFactor,
    hwms_CalcError                   // the calculation ended in an error
};
using THWMechRStatusSet = TSmallSet16<THWMechRStatusTypes>;
inline constexpr THWMechRStatusSet RWarningStatusSet = {hwms_FrontRigNotTensionNearly, hwms_RearRigNotTensionNearly};
/// The configurations a report line applies to, bit n = THWLynRConfigTypes ordinal n.
using THWLynRConfigSet = TSmallSet<THWLynRConfigTypes>;

/// A part of the R rigging: its size, mass, weight (10 x mass) and centre of gravity.
class THWMechCalc_Data
{
public:
    THWMechCalc_Data(const T3DimRec& aDim, double aMass, const THWGCRec& aGC);
    virtual ~THWMechCalc_Data();
    THWMechCalc_Data(const THWMechCalc_Data&) = delete;
    THWMechCalc_Data& operator=(const THWMechCalc_Data&) = delete;

    /// GC turned by the angle.
    THWGCRec Rot_GC(double aAngle) const { return RotateGCAngle(GC, aAngle); }

    T3DimRec Dim;
    double M = 0;
    double P = 0;
    THWGCRec GC;
};

class TLynR_MechData_Array_R8 : public THWMechCalc_Data
{
public:
    TLynR_MechData_Array_R8();
    const double Wrig = 0.43, Drig = 0.276, SF = 1.5, LF = 1.2;
};

class TLynR_MechData_Sub_QB12 : public THWMechCalc_Data
{
public:
    TLynR_MechData_Sub_QB12();
    const double SF = 1.5, LF = 1.2;
};

class TLynR_MechData_Bumper_R8 : public THWMechCalc_Data
{
public:
    TLynR_MechData_Bumper_R8();
    const THWGCRec RP1{0.247, -0.131}, RP2{0.077, -0.131};                ///< rear and front rigging points
    const TMinMaxRec S1{-13700, 9000}, S2{-13700, 7100};                  ///< allowed rear and front connection forces
};

class TLynR_MechData_Linkbar : public THWMechCalc_Data
{
public:
    TLynR_MechData_Linkbar();
    const double D_rp = 1.355;
    const double T_limit = 2400;   ///< allowed moment (N m)
};

class TLynR_MechData_QB12BumperLinkbar : public THWMechCalc_Data
{
public:
    TLynR_MechData_QB12BumperLinkbar();
    std::unique_ptr<TLynR_MechData_Linkbar> LB;
    const THWGCRec RP1{1.43, -0.11}, RP2{0.075, -0.13};
    const double S_fr = 1900;   ///< allowed load of the QB12 flying rails
};

class TLynR_MechData_Extensionbar : public THWMechCalc_Data
{
public:
    /// aExType: 1 rear, -1 front, any other none (points and centre 0).
    explicit TLynR_MechData_Extensionbar(int32_t aExType);
    int32_t ExType = 0;
    THWGCRec RP1, RP2;
    double D_rp = 0;
    const double T_limit = 2400;

private:
    void Init_Rear();
    void Init_Front();
};

/// The cluster: its own Dim, M, P and GC hang straight; the _w fields are swung by the wind.
class THWMechCalc_Array_R : public THWMechCalc_Data
{
public:
    explicit THWMechCalc_Array_R(double aZ_bump);
    /// The shares of the mass on the rigging points, straight and swung.
    void Weights_On_Rigging_Points_without_wind();
    void Weights_On_Rigging_Points_with_wind();

    double Z_bump = 0;
    double Z_lower = 0, Z_lower_w = 0;
    double M_rp1 = 0, M_rp2 = 0, M_rp1_w = 0, M_rp2_w = 0;
    double C1 = 0, C2 = 0, C1_w = 0, C2_w = 0;   ///< rear and front clearance
    THWGCRec RP1, RP1_w, RP2, RP2_w;             ///< x in the cluster frame, z the height above the floor
    THWGCRec GC_w;
    TMinMaxRec XNR8, XNR8_w;
    T3DimRec Dim_w;
    double dPhi_bump = 0;   ///< wind offset angle (radians)
    double Fs1 = 0, Fs2 = 0;
    double WL = 0, SF_real = 0;
    double S = 0, S1 = 0, S2 = 0;
    double WLs = 0, WLs1 = 0, WLs2 = 0, WLT = 0;
    double T = 0;     ///< moment on the extension or link bar
    double Ffr = 0;   ///< load per QB12 flying rail
    double Fw = 0;    ///< wind force on the cluster
};

class THWMechCalc_R
{
public:
    /// The settings, the R805 and R830 counts, the bumper height (m) and the
    /// rig angles in degrees (entry 0 the bumper angle). Counts beyond the
    /// products' or below 0, settings outside their enumerations, angles and
    /// heights outside their ranges make Calc end in the calculation error.
    THWMechCalc_R(const TLynClassicMechRec& aSettings, int32_t aNR805, int32_t aNR830, double aZbump,
                  const TLynRigAngleArr& aRigAngles);
    ~THWMechCalc_R();
    THWMechCalc_R(const THWMechCalc_R&) = delete;
    THWMechCalc_R& operator=(const THWMechCalc_R&) = delete;

    /// The whole calculation, straight and swung. Never raises.
    void Calc();
    /// Adds its judgement to the bits the calculation set.
    void Check();
    /// 1 green (only OK), 2 yellow (only warnings), 0 red (anything else, an empty status included).
    int32_t LED_Status() const;
    /// "1.0" with wind, "1.2" without.
    QString Get_LiftingFactor() const;
    /// "min / max" of the bumper's allowed rear (S1) and front (S2) connection forces.
    QString Get_BR8_S1() const;
    QString Get_BR8_S2() const;

    // all on the swung geometry
    int32_t Get_NumAngles() const { return NR8; }
    /// In degrees; 0 for an index outside the cabinets.
    double Get_RigAngle(int32_t n) const;
    double Get_TotalAngle(int32_t n) const;
    double Get_LowerCabAngle() const;
    double Get_DistanceBetweenRigPoints() const;
    double Get_DistanceGCToRP1() const;
    double Get_DistanceGCToRP2() const;

    // ------------------------------------------------------------ inputs
    std::unique_ptr<THWMechCalc_WindForces> Wind;
    std::unique_ptr<TLynR_MechData_Array_R8> R8;
    std::unique_ptr<TLynR_MechData_Sub_QB12> QB12;
    std::unique_ptr<TLynR_MechData_Bumper_R8> BR8;
    std::unique_ptr<TLynR_MechData_QB12BumperLinkbar> BQB12;
    std::unique_ptr<TLynR_MechData_Extensionbar> Ex;
    THWLynRConfigTypes ConfigType = hwlr_ClusterOnly;
    int32_t NQB12 = 0, NR805 = 0, NR830 = 0, NR8 = 0;
    TLynRigAngleArr RigAngles{};   ///< radians
    THWSecTypes SecType = hws_Not;
    const T3Vector P0{0.11, 0, 0};
    double Phi_bump = 0, Phi_bump_w = 0;
    int32_t bc_B = 0, bc_Ex = 0, bc_QB12 = 0;

    // ------------------------------------------------------------ results
    double MNR8 = 0, MNQB12 = 0, MEx = 0, MLB = 0, MBQB12 = 0;
    THWGCRec GCNR8, GCNR8_w, GCNQB12, GCNQB12_w;
    double D_NR8 = 0, H_NR8 = 0, D_NR8_w = 0, H_NR8_w = 0, D_NQB12 = 0, H_NQB12 = 0, D_NQB12_w = 0, H_NQB12_w = 0;
    TLynRigAngleArr Psi{}, Psi_w{}, Psi_w_deg{};
    THWGCRec BRP2, BRP1;
    double MRP0 = 0;
    double FSec = 0;   ///< the securing at the bottom of the swung stack (N)
    const THWGCRec RP0{0, -1};   ///< the pivot of the swing, one metre above the origin
    THWGCRec FWR8, FWQB12, FWR8_w, FWQB12_w;   ///< x on the horizontal, z on the vertical projection
    std::unique_ptr<THWMechCalc_Array_R> Cluster;
    THWMechRStatusSet Status;
    bool Status_CalcError = false;

private:
    void Calc_Weights();
    void Calc_Dimensions(double aPhi, TLynRigAngleArr& aPsi, bool aSwung);
    THWGCRec Calc_GravityCenter(double aPhi, const TLynRigAngleArr& aPsi, THWGCRec& aGCNR8, THWGCRec& aGCNQB12) const;
    void Calc_WindOffset();
    /// The loads of the cluster in a geometry: aWeight at aGC, the wind on
    /// every cabinet face and on the subs beside (at their centre aGCNQB12).
    THWMechBody Loads(double aWeight, const THWGCRec& aGC, const TLynRigAngleArr& aPsi,
                      const THWGCRec& aGCNQB12) const;
    /// With wind, the loads on the rigging points of the swung cluster from
    /// its statics, as masses (M_rp1_w, M_rp2_w).
    void Calc_RiggingPointLoads();
    void Calc_Forces();
    void ForEachResult(void (*aVisit)(double&));

    bool FInputError = false;
};

// ================================================================ reports
// Each writer clears its list and fills it within one update bracket.

void LynRReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_R& aCalc,
                        const THWMechSystemQuery& aSystem);
void LynRReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aShowResults,
                            const THWMechCalc_R& aCalc);
void LynRReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_R& aCalc);
