#pragma once

// The rigging calculator of the U family: a flown array of U4805 cabinets,
// optionally continued below by U2815 cabinets, under a top bumper on two
// rigging points, either on the bumper alone in tension or with a Tolving
// chain (bottom beam, chain and in one configuration a lever hoist) that
// pulls the array back; besides an optional QB18 sub cluster whose rigging it
// rates. It computes weights, envelope, rigging points, centre of gravity,
// the external forces (weight and wind on each rigging point, the Tolving
// chain force), the forces of every cabinet's rear (S1) and front (S2) links,
// the working loads and safety factors of the array and of the QB18 cluster;
// it judges them by a status set with a traffic light, and its report
// writers fill the three lists of the mechanics page.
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

#include <QString>

#include <cstdint>
#include <memory>

class THWMechSystemQuery;

/// The judgement of a U calculation; bit n of the status set is enumerator n.
enum THWMechUStatusTypes : uint32_t {
    hwmu_OK,
    hwmu_OverLoadArray,
    hwmu_OverLoadSub,
    hwmu_SafetyFactorArray,
    hwmu_SafetyFactorSub,
    hwmu_FrontRigNotTension,
    hwmu_RearRigNotTension,
    hwmu_FrontRigNotTensionNearly,   // warning
    hwmu_RearRigNotTensionNearly,    // warning
    hwmu_Overload_f_rp1,
    hwmu_Overload_f_rp2,
    hcmu_Overload_S1_U48,
    hcmu_Overload_S2_U48,
    hcmu_Overload_S1_U28,
    hcmu_Overload_S2_U28,
    hwmu_Overload_f_kc,
    hwmu_Overload_F_qb18,
    hwmu_,                           // never set
    hwmu_CalcError                   // the calculation ended in an error
};
using THWMechUStatusSet = TSmallSet64<THWMechUStatusTypes>;
inline constexpr THWMechUStatusSet UWarningStatusSet = {hwmu_FrontRigNotTensionNearly, hwmu_RearRigNotTensionNearly};

/// A point of a bumper in its own frame.
struct THWLynUPointRec
{
    double X = 0, Y = 0, Z = 0;
};

/// The constants of the U family (SI units).
class TLynU_MechData
{
public:
    // U4805
    const double HU48 = 0.25, WU48 = 0.75, WU48p = 0.903, DU48 = 0.627, MU48 = 53, PU48 = 530, SFU48 = 4, LFU48 = 0;
    const double Xgc_U48 = 0.345, Ygc_U48 = 0, Zgc_U48 = 0.125;
    const double Xom_U48 = 0.345, Yom_U48 = 0, Zom_U48 = 0;
    const double Xor_U48 = 0.231, Yor_U48 = 0, Zor_U48 = 0;   ///< the pivot
    const double S1U48max = 104000, S1U48min = -144000, S2U48max = 138000, S2U48min = -144000;
    // U2815
    const double HU28 = 0.21, WU28 = 0.75, WU28p = 0.903, DU28 = 0.537, MU28 = 29, PU28 = 290, SFU28 = 4, LFU28 = 0;
    const double Xgc_U28 = 0.363, Ygc_U28 = 0, Zgc_U28 = 0.106;
    const double Xor_U28 = 0.231, Yor_U28 = 0, Zor_U28 = 0;
    const double S1U28max = 59000, S1U28min = -144000, S2U28max = 138000, S2U28min = -144000;
    // QB18
    const double Hqb18 = 0.75, Wqb18 = 0.75, Dqb18 = 1.2, Mqb18 = 120, Pqb18 = 1200, SFqb18 = 4, LFqb18 = 1.2;
    const double SQB18 = 7600;   ///< allowed load of the QB18 rigging
    // bumper b1
    const double Hb1 = 0.234, Wb1 = 0.911, Mb1 = 45, Pb1 = 450;
    const THWLynUPointRec b1_rp2{0.118, 0, -0.234}, b1_rp1{0.668, 0, -0.234}, b1_gc{0.393, 0, -0.092};
    const double S1b1_max = 229000, S1b1_min = 0, S2b1_max = 229000, S2b1_min = 0;
    // bumper b2
    const double Hb2 = 0.344, Wb2 = 0.911, Mb2 = 78, Pb2 = 750;
    const THWLynUPointRec b2_rp2{-0.106, 0, -0.344}, b2_rp1{0.894, 0, -0.344}, b2_gc{0.42, 0, -0.148};
    const double Xb2_kc = 0.894, Zb2_kc = 0.124;
    const double S1b2_max = 72000, S2b2_max = 72000;
    // bumper b3 (no configuration selects it)
    const double Hb3 = 0.344, Wb3 = 0.911, Mb3 = 98, Pb3 = 980;
    const THWLynUPointRec b3_rp2{-0.106, 0, -0.344}, b3_rp1{1.669, 0, -0.233}, b3_gc{0.622, 0, -0.142};
    const double Fi3_kb = 0;   ///< degrees
    const double S1b3_max = 72000, S2b3_max = 16160;
    // bumper b5
    const double Hb5 = 0.344, Wb5 = 0.911, Mb5 = 98, Pb5 = 980;
    const THWLynUPointRec b5_rp2{-0.106, 0, -0.344}, b5_rp1{1.66, 0, 0.038}, b5_gc{0.616, 0, -0.107};
    const double Xb5_kc = 1.585, Zb5_kc = 0.244;
    const double S1b5_max = 193000, S2b5_max = 72000;
    const double Fi5_kb = 20;   ///< degrees
    // Tolving parts
    const double Hbt = 0.035, Wbt = 0.836, Dbt = 0.474, Mbt = 20.9, Pbt = 209;
    const double Mch = 8.5, Pch = 85, Sbch_max = 15000;
    const double Mlv = 20.9, Plv = 209;
    // allowed link ranges
    const TMinMaxRec S1_U48{-36000, 26000}, S2_U48{-36000, 34500}, S1_U28{0, 14750}, S2_U28{-36000, 34500};
    const double F_ch_max = 15000;       ///< the Tolving chain
    const double F_qb18rig_max = 1900;   ///< the QB18 flying rails
};

class THWMechCalc_U
{
public:
    /// The settings, the U4805, U2815 and QB18 counts (U4805 cabinets first),
    /// the bumper height (m) and the rig angles in degrees (entry 0 the bumper
    /// angle). Counts beyond the products' or below 0, settings outside their
    /// enumerations, angles and heights outside their ranges make Calc end in
    /// the calculation error.
    THWMechCalc_U(const TLynClassicMechRec& aSettings, int32_t aNU48, int32_t aNU28, int32_t aNqb18, double aZbump,
                  const TLynRigAngleArr& aRigAngles);
    ~THWMechCalc_U();
    THWMechCalc_U(const THWMechCalc_U&) = delete;
    THWMechCalc_U& operator=(const THWMechCalc_U&) = delete;

    /// The whole calculation; nothing without cabinets. Never raises.
    void Calc();
    /// Judges the results into Status.
    void Check();
    /// 1 green (only OK), 2 yellow (only warnings), 0 red (anything else, an empty status included).
    int32_t LED_Status() const;

    int32_t Get_NumAngles() const { return NU48 + NU28; }
    /// In degrees; 0 for an index outside the cabinets.
    double Get_RigAngle(int32_t n) const;
    double Get_TotalAngle(int32_t n) const;
    double Get_LowerCabAngle() const;
    double Get_DistanceBetweenRigPoints() const { return Xrp1 - Xrp2; }
    double Get_S1bmax_SFU48() const { return S1b_max / D->SFU48; }
    double Get_S2bmax_SFU48() const { return S2b_max / D->SFU48; }
    QString Get_PressureTensile_U48_S1() const;
    QString Get_PressureTensile_U48_S2() const;
    QString Get_PressureTensile_U28_S1() const;
    QString Get_PressureTensile_U28_S2() const;
    QString Get_LoadApplied_U48_S1() const;
    QString Get_LoadApplied_U48_S2() const;
    QString Get_LoadApplied_U28_S1() const;
    QString Get_LoadApplied_U28_S2() const;
    QString Get_LoadOnTolvingBeamChain() const;
    QString Get_LoadOnQB18Rig() const;
    QString Get_Clearance_C2() const;

    // ------------------------------------------------------------ inputs
    std::unique_ptr<THWMechCalc_WindForces> Wind;
    std::unique_ptr<TLynU_MechData> D;
    double Zbump = 0;
    THWLynUConfigTypes ConfigType = hwlu_BumperOnlyTen;
    int32_t NU48 = 0, NU28 = 0, Nqb18 = 0;
    int32_t C1 = 0, C2 = 0, C3 = 0, C5 = 0, C6 = 0;   ///< configuration selectors; C3 is never set
    double Fibump = 0, Fibump_sin = 0, Fibump_cos = 1;
    TLynRigAngleArr RigAngles{};   ///< radians

    // ------------------------------------------------------------ results
    TLynRigAngleArr Psi{}, S1{}, S2{}, WS1{}, WS2{};
    double S1_U48_min = 0, S1_U48_max = 0, S2_U48_min = 0, S2_U48_max = 0;
    double S1_U28_min = 0, S1_U28_max = 0, S2_U28_min = 0, S2_U28_max = 0;
    double MNU48 = 0, MNU28 = 0, MNU8 = 0, MNqb18 = 0, Mb = 0, Mca = 0, Mcluster = 0, PNU8 = 0, Pcluster = 0;
    double Wcluster = 0, DNU48 = 0, HNU48 = 0, DNU28 = 0, HNU28 = 0, DNU8 = 0, HNU8 = 0, DNqb18 = 0, HNqb18 = 0;
    double XNU8_min = 0, XNU8_max = 0;
    double Xbrp2 = 0, Zbrp2 = 0, Xbrp1 = 0, Zbrp1 = 0;
    double Xrp2 = 0, Zrp2 = 0, Hrp2 = 0, Xrp1 = 0, Zrp1 = 0, Hrp1 = 0;
    double PNU8_rp1 = 0, PNU8_rp2 = 0, F_w_rp1 = 0, F_w_rp2 = 0, F_rp2 = 0, F_rp1 = 0;
    double L_kc = 0, Fi_kc = 0, F_kc = 0, Xkc = 0, Zkc = 0;
    double Zlower = 0, Dcluster = 0, Hcluster = 0, Mcluster_rp1 = 0, Mcluster_rp2 = 0, CL2 = 0, CL2p = 0, CL1 = 0;
    double Xgc_NU28 = 0, Zgc_NU28 = 0, Xgc_NU48 = 0, Zgc_NU48 = 0, Xgc_b = 0, Zgc_b = 0, Xgc_bt = 0, Zgc_bt = 0,
           Xgc_ch = 0, Zgc_ch = 0, Xgc_lv = 0, Zgc_lv = 0, Xgc_ca = 0, Zgc_ca = 0, Xgc_cluster = 0, Zgc_cluster = 0,
           Xgc2rp1 = 0, Xgc2rp2 = 0;
    double PNqb18 = 0, F_qb18 = 0;
    double Fi_kb = 0;
    double WLs1_U = 0, WLs2_U = 0, S1b_max = 0, S2b_max = 0, WLs1_b = 0, WLs2_b = 0, WL_ch = 0, WL_lynU = 0,
           SF_lynU = 0, WL_qb18 = 0, SF_qb18 = 0;
    THWMechUStatusSet Status;
    bool Status_CalcError = false;

private:
    int32_t Ncab() const { return NU48 + NU28; }
    bool IsU48(int32_t n) const { return n < NU48; }
    double CabHeight(int32_t n) const;
    double CabMass(int32_t n) const;
    void Calc_Weights();
    void Calc_Dimensions();
    void Calc_GravityCenter();
    void Calc_ExternalForces();
    void Calc_InternalForces();
    void Calc_QB18();
    void Calc_Loads();
    void ForEachResult(void (*aVisit)(double&));

    bool FInputError = false;
    double FQ = 0;   ///< wind per metre of array height
};

// ================================================================ reports
// Each writer clears its list and fills it within one update bracket.

void LynUReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_U& aCalc,
                        const THWMechSystemQuery& aSystem);
void LynUReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aShowResults,
                            const THWMechCalc_U& aCalc);
void LynUReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_U& aCalc);
