#pragma once

// The rigging calculator of the QRT cluster series: for one cluster of one to
// three coupled columns (or one sub cluster of R118 subs) it computes weights,
// dimensions and rigging points, the centre of gravity, the forces on the
// bumper rigging points and on the compression device, the internal forces
// of every cabinet connection, the working loads and the safety factor; it
// judges the result by a status set with a traffic light, and its report
// writers fill the cluster, working-load and rig-angle lists of the
// mechanics page.
//
// A calculator is made for one refresh of the page, calculated once, read
// and freed; it runs on the GUI thread. No exception leaves Calc and no
// result is ever NaN or infinite: broken input or a geometry without a finite
// answer ends in the calculation error (status bit hwmqrt_CalcError, red
// light) with its non-finite results set to 0.

#include "HW_Mech_QRT_Data.h"
#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "KP_Utils.h"
#include "Platform/ChoiceItems.h"
#include "W_Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THWMechSystemQuery;

/// The judgement of a QRT calculation; bit n of the status set is enumerator n.
enum THWMechQRTStatusTypes : uint32_t {
    hwmqrt_OK,                             //  0 nothing else is set
    hwmqrt_AllowedForce,                   //  1 never set
    hwmqrt_CalcError,                      //  2
    hwmqrt_NoData,                         //  3 no cabinets
    hwmqrt_OverLoadCluster,                //  4
    hwmqrt_SafetyFactorCluster,            //  5
    hwmqrt_ConfigNotSupported,             //  6
    hwmqrt_FrontRigNotTensionNearly,       //  7 warning
    hwmqrt_RearRigNotTensionNearly,        //  8 warning
    hwmqrt_FrontRigNotTension,             //  9
    hwmqrt_RearRigNotTension,              // 10
    hwmqrt_MissingCompression,             // 11
    hwmqrt_GC_Off,                         // 12
    hwmqrt_LBumpK28_DeltaAngle,            // 13
    hwmqrt_LBumpK28_Off,                   // 14
    hwmqrt_BridleChain_Problem,            // 15
    hwmqrt_BridleChain_Overload,           // 16
    hwmqrt_CompressionDevice_Overload,     // 17
    hwmqrt_F1_Overload,                    // 18
    hwmqrt_F2_Overload,                    // 19
    hwmqrt_S1_I_Overload,                  // 20
    hwmqrt_S1_II_Overload,                 // 21
    hwmqrt_S2_Overload,                    // 22
    hwmqrt_C1_Overload,                    // 23
    hwmqrt_C2_Overload,                    // 24
    hwmqrt_MI_Overload,                    // 25
    hwmqrt_S2bt_Overload,                  // 26
    hwmqrt_LWB_OffsetExceeded,             // 27
    hwmqrt_FlexaBumper_Fibump,             // 28
    hwmqrt_Qty_F8,                         // 29
    hwmqrt_Qty_F12,                        // 30
    hwmqrt_Qty_F28,                        // 31
    hwmqrt_Qty_K28_F18,                    // 32
    hwmqrt_Qty_K28_F3,                     // 33
    hwmqrt_Qty_K28_F9,                     // 34
    hwmqrt_K28NotFixed,                    // 35 never set
    hwmqrt_K28NotAllowed,                  // 36
    hwmqrt_K28Only_C1,                     // 37
    hwmqrt_K28RigAngle_Inter,              // 38
    hwmqrt_K28RigAngle_Self_Compression,   // 39
    hwmqrt_K28RigAngle_Self_Tension,       // 40
    hwmqrt_FlexaBumper_C1,                 // 41
    hwmqrt_FlexaBumper_Pos,                // 42
    hwmqrt_FlexaBumper_PosNearly,          // 43 warning
    hwmqrt_Qty_R118_F18                    // 44 more than 18 subs in a sub cluster
};
using THWMechQRTStatusSet = TSmallSet64<THWMechQRTStatusTypes>;

/// The warning bits: a status of nothing else gives the yellow light.
inline constexpr THWMechQRTStatusSet QRTWarningStatusSet = {
    hwmqrt_FrontRigNotTensionNearly, hwmqrt_RearRigNotTensionNearly, hwmqrt_FlexaBumper_PosNearly};

/// The largest number of cabinets a column may hold.
inline constexpr int32_t QRTMaxCabinets = 99;

/// The rounded working load in percent (halves up) and the safety factor at
/// full allowed load to one decimal, for the largest working load of a
/// configuration and its allowed safety factor. A working load that rounds
/// to 0 % has no safety factor: raises EZeroDivide.
void QRTWorkingLoadAndSafetyFactor(double aMaxWorkingLoad, double aSafetyFactor, double& aWL, double& aSF);

class THWMechCalc_QRT : public THWMechCalc_Base
{
public:
    /// A cluster with full-range cabinets, or of K28 cabinets only: the
    /// settings, the cabinets of each kind in one column, the coupled
    /// columns, the bumper height (m), the rig angles in degrees (entry 0 the
    /// bumper angle), the rig-angle modes and the kind of each cabinet from
    /// the top.
    THWMechCalc_QRT(const TLynQRTMechRec& aMechSettings, int32_t aNmain, int32_t aNbass, int32_t aNsub,
                    int32_t aNDown, int32_t aNumArrays, double aBumper_Z, const TLynRigAngleArr& aRigAngles,
                    const TLynRigModeArr& aRigAngleModes, const TLynArraySpeakerTypeArr& aSpeakerTypes);
    /// A sub cluster of aNsub R118 subs per column.
    static std::unique_ptr<THWMechCalc_QRT> Create_Subs(const TLynQRTMechRec& aMechSettings, int32_t aNsub,
                                                        int32_t aNumArrays, double aBumper_Z);
    ~THWMechCalc_QRT() override;

    /// The whole calculation, ending with the status check; the results stay
    /// in the fields. Never raises.
    void Calc();
    /// 1 green (only hwmqrt_OK), 2 yellow (only warning bits), 0 red
    /// (anything else, an empty status included).
    int32_t LED_Status() const;

    int32_t Get_NumAngles() const;
    /// In degrees; 0 for an index outside 0..99.
    double Get_RigAngle(int32_t aIndex) const;
    double Get_TotalAngle(int32_t aIndex) const;
    double Get_LowerCabAngle() const;
    double Get_DistanceBetweenRigPoints() const;
    double Get_RigPointHeight() const;
    /// The rigging position of the light-weight bumper in 5 mm steps (halves to even).
    int32_t Get_LWB_Position() const;
    double Get_Flexa_Position() const { return FFlexa_Index_rp; }
    THWLBumpK28HoleRec Get_LBumpHole() const { return FLBumpHole; }

    // Helpers the report writers share.
    bool IsQRTOneRigPoint() const;
    bool IsFlexa() const;
    bool IsSecured() const;
    double Get_Sb1_max() const;
    double Get_Sb2_max() const;
    double Get_S2bt_max() const;
    double Get_CompressionDevice_Smax() const;
    double Get_ClusterWeight() const { return FMcluster * 10; }

    // ------------------------------------------------------------ inputs (after the rule)
    std::unique_ptr<THWMechCalc_WindForces> FWind;
    std::unique_ptr<TLynQRT_MechData> FData;
    TLynQRTMechRec FMechSettings;   ///< private copy, corrected by the rigging-mode rule
    int32_t FBumperMode = -1;       ///< 1..20; -1 none; -2 not supported
    THWQRTCompressionTypes FCompressionType = hwqrc_Hoist750;
    int32_t FNumArrays = 0;
    int32_t FNmain = 0, FNbass = 0, FNsub = 0, FNDown = 0;
    int32_t FNqrt = 0;    ///< cabinets of one column
    int32_t FNqrt2 = 0;   ///< cabinets of the compression stack
    double FBumper_Z = 0;
    double Fibump = 0, Fibump_sin = 0, Fibump_cos = 1;
    TLynRigAngleArr FRigAngles{};   ///< radians
    TLynRigModeArr FRigAngleModes{};
    TLynArraySpeakerTypeArr FSpeakerTypes{};
    THWQRTQtyLimitSet FQtyLimitsSet;
    bool FIsK28Only = false, FIsR118Only = false, FIsR118B2B = false, FIsFixed = false;

    // ------------------------------------------------------------ results
    TLynRigAngleArr FPsi{};   ///< absolute tilt of each cabinet (radians)
    double FPsi_cos = 0, FPsi_sin = 0, FPsi2_cos = 0, FPsi2_sin = 0;
    double FMNarray = 0, FMNqrt = 0, FMcluster = 0, FMcluster_rp1 = 0, FMcluster_rp2 = 0;
    THWGCRec FClusterGC;
    double FClusterGCy = 0;
    T3DimRec FClusterDim;
    T3DimRec FDimNQRT;
    THWGCRec FPos_rp1, FPos_rp2;
    double FHrp1 = 0, FHrp2 = 0;
    THWGCRec FPos_CP3, FPos_CP4;
    TLBQRTGCArray FPos_rplb{};
    TLynRigPosArr FOffsets{};   ///< top of each cabinet; entry i + 1 the bottom of cabinet i
    double FZlower = 0, FCL2 = 0, FCL1 = 0;
    TLynRigPosArr FRotations{};
    double FGC2_rp1x = 0, FGC2_rp2x = 0;
    double Falpha = 0, Fbeta = 0, Fgamma = 0;   ///< bridle angles, degrees
    THWGCRec Frp0;
    double FF1 = 0, FF2 = 0, FFc = 0;
    double FC1_max = 0, FC2_max = 0, FMBI_max = 0;
    double FWL_S2 = 0, FWL_S1_II = 0, FWL_S1_I = 0, FWL_Sbr = 0, FWL_Sb1 = 0, FWL_Sb2 = 0, FWL_C1 = 0, FWL_C2 = 0,
           FWL_MI = 0, FWL_QRT = 0, FSF_QRT = 0;
    double FFlexa_Index_rp = 0;
    bool FIsBridleLengthOK = false, FIsTest_br_Negative = false, FIsMaxS2Positive = false;
    THWLBumpK28HoleRec FLBumpHole;
    THWMechQRTStatusSet FStatus;
    bool FStatus_CalcError = false;   ///< the calculation ended in an error

private:
    struct TSubsTag {};
    THWMechCalc_QRT(TSubsTag, const TLynQRTMechRec& aMechSettings, int32_t aNsub, int32_t aNumArrays,
                    double aBumper_Z);

    // per cabinet (index 0..FNqrt - 1)
    T3Vector Get_CabVector(int32_t i) const;
    THWGCRec Cab_GravityCenter(int32_t i) const;
    double Cab_Mass(int32_t i) const;
    double Cab_Weight(int32_t i) const { return Cab_Mass(i) * 10; }
    double Cab_Height(int32_t i) const;
    int32_t Cab_Count(int32_t i) const;
    double WindPerMetre() const;
    double Cab_WindForce(int32_t i) const { return WindPerMetre() * Cab_Height(i); }
    double Get_ChainAngle() const;
    double Get_ChainLevelHoistMass() const;
    double Get_CompressionChainMass() const;
    bool IsLBumpOneMotor() const { return IsQRTLBumpMode(FBumperMode); }
    int32_t ColumnIndex() const { return FIsR118B2B ? 1 : FNumArrays; }
    double Table(const THWQRTZahlArray& aTable) const;
    THWGCRec Table(const THWQRTGCArray& aTable) const;
    THWGCRec Get_BumperBHolePoint(int32_t i) const;

    // steps of Calc
    void CheckInputs() const;
    void Calc_Weights();
    /// The angle of every cabinet from the bumper's on (the angle sequence).
    void Calc_TotalAngles();
    void Calc_Dimensions(double& aXmin, double& aXmax);
    void Calc_GravityCenter(double aXmin, double aXmax);
    void Calc_LWBCorrection();
    void Calc_Forces(double& aFcv, double& aFch, double& aFBR);
    void Calc_Forces_Bridle(double& aFcv, double& aFch, double& aFBR);
    void Calc_Forces_TwoPoint(double& aFcv, double& aFch, double& aFBR);
    void Calc_Forces_Chain(double& aFcv, double& aFch, double& aFBR);
    void Calc_Forces_Fixed(double& aFBR);
    void Calc_Forces_SubsOneMotor(double& aFBR);
    void Calc_Forces_Flexa(double& aFcv, double& aFch, double& aFBR);
    void Calc_Forces_LBumpHoist(double& aFcv, double& aFch, double& aFBR);
    void Calc_Forces_LBumpFixed(double& aFBR);
    /// The columns of a cabinet that face the wind: a down cabinet hangs in
    /// one column, the others in every column (one of a back-to-back pair).
    int32_t WindColumns(int32_t i) const { return FSpeakerTypes.at(size_t(i)) == kpa_Down ? 1 : ColumnIndex(); }
    /// The loads of the whole cluster: its weight at its centre of gravity
    /// and the wind on the faces of every column.
    THWMechBody ClusterLoads() const;
    /// The moment of the cluster's horizontal wind about the level aZ.
    double HorizontalWindMoment(double aZ) const;
    /// The restraint of a cluster on two points (0 unsecured), horizontal at
    /// the lower end of the compression device.
    double TwoPointRestraint() const;
    /// FF1 and FF2 from the statics of the cluster with the restraint.
    void TwoPointForces(double aRestraint);
    /// Hangs the cluster from one point: FF1 the vector sum of its loads
    /// (with the restraint that balances it there when secured, returned).
    double OnePointForces(const THWGCRec& aHangPoint);
    void StackWalk(double aFBR);
    void Calc_InternalForceArrays(double aFcv, double aFch, double aFBR, std::vector<double>& V,
                                  std::vector<double>& Hz, std::vector<double>& Mo) const;
    void Calc_InternalForces_S1S2(const std::vector<double>& Mo, const std::vector<double>& Hz,
                                  const std::vector<double>& V);
    void Calc_InternalForces_C1C2MI(double aFcv, double aFch, double aFBR, const std::vector<double>& Mo);
    void Calc_SafetyFactor();
    void Check_Status();
    void Check_K28InterAngle();
    void Check_K28SelfAngles();
    void Check_QuantityLimits();
    void ForEachResult(const std::function<void(double&)>& aVisit);
    void Add_ConstructionTrace();

    bool FInputError = false;   ///< an input out of its range or not finite
};

// ================================================================ reports
// Each writer clears its list and fills it within one update bracket.

/// The cluster block: the type and quantities, the dimensions, rigging
/// points and weights, and the allowed working loads.
void QRTReport_Cluster(TChoiceItems& aList, const THWMechCalc_QRT& aCalc, const THWMechSystemQuery& aSystem);
/// The working load and safety factor, the caution lines and the message of every status bit.
void QRTReport_WorkingLoad(TChoiceItems& aList, const THWMechCalc_QRT& aCalc, const THWMechSystemQuery& aSystem);
/// The angle of each cabinet against the one above and its total tilt.
void QRTReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_QRT& aCalc);
