#pragma once

// What the calculators of the K12, K10 and K6 families share: the constants
// of a family (cabinet, sub, bumpers, hole rows, breaking forces), and the
// calculation of a flown array of main cabinets topped by subs: weights,
// outline and clearances, centre of gravity, one-point hanging from the
// nearest bumper hole, section and link forces with wind, working loads,
// safety factor, and the judgement into a status set that the families read
// in their own enumerations.
//
// Frame: x horizontal towards the rear, z downwards from the top front
// corner of the first cabinet (the bumper's reference point); metres,
// kilograms, newtons (a mass weighs m x 10 N); radians inside, degrees at
// the interface. No exception leaves Calc or Check, and no result is ever
// NaN or infinite: broken input or a geometry without a finite answer ends
// in the calculation error with its non-finite results set to 0.

#include "HW_Mech_Utils.h"
#include "HW_Utils.h"
#include "KP_Utils.h"
#include "W_Set.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

/// The judgements of a K-family calculation. Each family has its own
/// enumeration of 20 members; this one holds the members of all three
/// (the first 20 in the order of the K12 and K10 families), so that the
/// rules and the result lists are written once.
enum THWMechKStatusTypes : uint32_t {
    hwmsK_OK,
    hwmsK_CalcError,
    hwmsK_OverLoadArray,
    hwmsK_SafetyFactorArray,
    hwmsK_FrontRigNotTensionNearly,   // warning
    hwmsK_RearRigNotTensionNearly,    // warning
    hwmsK_FrontRigNotTension,
    hwmsK_RearRigNotTension,
    hwmsK_Overload_Frp,
    hwmsK_Negative_Frp,
    hwmsK_Overload_S1,
    hwmsK_Overload_S2v,
    hwmsK_Overload_S2h,
    hwmsK_FibumpSubs,          ///< subs present and the bumper beyond +-2.5 deg
    hwmsK_AngleError25,        ///< one point: the bumper hangs more than 2.5 deg off
    hwmsK_FibumpMain,          ///< subs on the touring bumper beyond +-20 deg
    hwmsK_LightBumperWithSubs,
    hwmsK_TouringNoExtBar,
    hwmsK_MaxQty,
    hwmsK_DeltaFibump,         ///< one point: no hole within 5 deg
    hwmsK_ExtBarWithSubs       ///< K6: subs with an extension bar
};
using THWMechKStatusSet = TSmallSet64<THWMechKStatusTypes>;
inline constexpr THWMechKStatusSet KWarningStatusSet = {hwmsK_FrontRigNotTensionNearly,
                                                        hwmsK_RearRigNotTensionNearly};
/// A family's status member n is the shared member of entry n.
using THWMechKStatusMap = std::array<THWMechKStatusTypes, 20>;

/// The family's set from the shared one; members the family lacks are dropped.
template <typename E>
TSmallSet64<E> KStatusToFamily(THWMechKStatusSet aShared, const THWMechKStatusMap& aMap)
{
    TSmallSet64<E> s;
    for (size_t n = 0; n < aMap.size(); ++n)
        if (aShared.Contains(aMap[n])) s.Include(static_cast<E>(n));
    return s;
}
/// The shared set from the family's.
template <typename E>
THWMechKStatusSet KStatusFromFamily(TSmallSet64<E> aFamily, const THWMechKStatusMap& aMap)
{
    THWMechKStatusSet s;
    for (size_t n = 0; n < aMap.size(); ++n)
        if (aFamily.Contains(static_cast<E>(n))) s.Include(aMap[n]);
    return s;
}

/// A row of holes of a bumper, in the bumper's frame, with one letter each.
struct TLynKHoleRow
{
    std::vector<THWGCRec> Holes;
    QString Letters;        ///< one letter per hole (a blank when unlabelled)
    QString LettersRight;   ///< the letters for an array radiating to the right; empty: as Letters
    QString PairLabel;      ///< the two outer holes, shown for two-point hanging
};

/// A row of the holes listed, all at height z; aLettersRight empty when
/// the letters do not depend on the side of the array.
TLynKHoleRow KHoleRow(std::initializer_list<double> aX, double z, const char* aLetters, const char* aPairLabel,
                      const char* aLettersRight = "");
/// A row of n evenly spaced holes from x0, each x rounded to aDecimals decimals.
TLynKHoleRow KEvenHoleRow(double x0, double aStep, int32_t n, int32_t aDecimals, double z, const char* aLetters,
                          const char* aPairLabel);

/// The constants of a K family. Tables by bumper are [bumper] (touring,
/// light); by extension and bumper [extension][bumper] (rear, none, front).
class TLynK_MechData
{
public:
    using TBArray = std::array<double, 2>;
    using TEBArray = std::array<TBArray, 3>;

    double SafetyFactor = 4.0;
    double SafetyFactor_1 = 0.25;
    double HCab = 0, WCab = 0, DCab = 0, MCab = 0, Xgc_Cab = 0, Zgc_Cab = 0;   ///< main cabinet
    double HSub = 0, WSub = 0, DSub = 0, MSub = 0, Xgc_Sub = 0, Zgc_Sub = 0;   ///< sub
    TBArray Wb{}, Frpb_max{};
    TEBArray Xb_max{}, Xb_min{}, Zb_max{}, Mb{}, Xb_rp1{}, Zb_rp1{}, Xb_rp2{}, Zb_rp2{}, Xgc_b{}, Zgc_b{};
    std::array<std::array<TLynKHoleRow, 2>, 3> HoleRows;
    double S2h_Cabmax = 0, S2v_Cabmax = 0, S1_Cabmax = 0;   ///< links between main cabinets
    double S2h_Submax = 0, S2v_Submax = 0, S1_Submax = 0;   ///< links at subs and at the bumper between them
    THWHDRec DimMbsequ;   ///< the bumper between the lowest sub and the first main cabinet
    /// The lever of the first main cabinet's links (no splay) and of the others' (with splay).
    double LeverFirst = 0, LeverOther = 0;

    double Safe(double P) const { return P / SafetyFactor; }
    /// The bumper between subs and main cabinets is the touring bumper without extension.
    double MbInter() const { return Mb[1][0]; }
    THWGCRec GCInter() const { return {Xgc_b[1][0], Zgc_b[1][0]}; }
};

/// The names a family's debug trace uses.
struct TLynKDebugNames
{
    const char* NCab;        ///< "FNK12"
    const char* NSub;        ///< "FNXQ18"
    const char* CabRow;      ///< "K12"
    TLynArraySpeakerTypes CabRowType;
    const char* SubRow;      ///< "XQ18"
    const char* DNK;         ///< "FDNK12"
    const char* DNKLabel;    ///< "DNK12"
    const char* HNK;
    const char* HNKLabel;
};

class THWMechCalc_KBase : public THWMechCalc_Base
{
public:
    ~THWMechCalc_KBase() override;

    /// The whole calculation; nothing without cabinets. Never raises.
    void Calc();
    /// Judges the results into the family's status. Never raises.
    void Check();
    /// 1 green (only OK), 2 yellow (only the two warnings), 0 red (anything
    /// else, an empty status of a calculation never judged included).
    int32_t LED_Status() const;
    /// Always 1: the hole advice has no state of its own.
    int32_t GetHole_Status() const { return 1; }
    /// The label of hole i: the pair of outer holes for two-point hanging,
    /// else the letter of the hole (a blank outside the row).
    QString Get_HoleLabel(int32_t i) const;

    /// The family's status in the shared members.
    virtual THWMechKStatusSet Get_KStatus() const = 0;

    /// Tilt of the lowest cabinet in degrees; 0 without cabinets.
    double Get_LowerCabinetAngle() const;
    double Get_BumperWidth() const;
    double Get_RigPointDistance() const { return FPos_rp1.x - FPos_rp2.x; }
    int32_t Get_NumElements() const { return FNtot; }
    /// Tilt of element i in degrees; 0 outside the elements.
    double Get_ElementAngle(int32_t i) const;
    /// Rig angle of element i (entry 0 the bumper) in degrees; 0 outside the elements.
    double Get_SplayAngle(int32_t i) const;
    bool IsOneRigPoint() const { return FIsOneRigPoint; }

    // ------------------------------------------------------------ inputs
    std::unique_ptr<THWMechCalc_WindForces> FWind;
    std::unique_ptr<TLynK_MechData> FData;
    double FZbump = 0;
    THWSecTypes FSecType = hws_Not;
    int32_t FNCab = 0, FNSub = 0, FNtot = 0;   ///< main (and down) cabinets, subs, elements
    uint32_t FBumper = 0;   ///< 0 touring, 1 light
    uint32_t FExt = 1;      ///< 0 rear, 1 none, 2 front
    bool FIsOneRigPoint = false;
    TKPUserRadDirTypes FRadDirType = kpprd_Left;
    double FBumperAngle = 0;   ///< as given, in degrees
    double Fibump = 0, Fibump_sin = 0, Fibump_cos = 1;
    TLynRigAngleArr FRigAngles{};   ///< radians; entry 0 the bumper angle
    TLynArraySpeakerTypeArr FSpeakerTypes{};
    /// The sub carrying the bumper between subs and main cabinets (K12, K10);
    /// -1 when the array is not mixed.
    int32_t FLastSubIndex = -1;
    /// The sub bumper as an element of its own (K6); -1 when not mixed.
    int32_t FIndexSubBumper = -1;

    // ------------------------------------------------------------ results
    bool FIsDeltaFibumpOK = false;
    double FDeltaFibump = 0;   ///< degrees
    TLynRigAngleArr FPsi{};
    double PsiN_sin = 0, PsiN_cos = 1;
    double FMNM = 0, FMcluster = 0;
    double FDNK = 0, FHNK = 0;
    double FDcluster = 0, FHcluster = 0;
    TLynRigAnglePosArr FOffset{};
    TLynRigAnglePosArr FGC_Rot{};
    double FHrp2 = 0, FHrp1 = 0, FHrp = 0;
    THWGCRec FPos_rp1, FPos_rp2;
    double FXmin = 0, FXmax = 0;
    THWGCRec FGC_cluster;
    double FXgc2rp1 = 0, FXgc2rp2 = 0;
    double FMcluster_rp2 = 0, FMcluster_rp1 = 0;
    THWGCRec Fb_rp_min;
    int32_t FIndex_rp = 0;
    double FS1_rel_max = 0, FS2v_rel_max = 0, FS2h_rel_max = 0;
    double FZlower = 0;
    double FCL2 = 0, FCL1 = 0;
    double FFrp1 = 0, FFrp2 = 0;
    double FWL_S1_max = 0, FWL_S2h_max = 0, FWL_S2v_max = 0, FWL_Frp = 0;
    double FWL = 0;   ///< governing working load, percent (whole number)
    double FSF = 0;   ///< resulting safety factor (one decimal)
    bool Status_CalcError = false;

protected:
    /// The element kinds of the calculation.
    enum TKElemKind : uint32_t { ke_Cab, ke_Sub, ke_LastSub, ke_SubBumper };

    /// aSubBumperElement: the sub bumper of a mixed array is an element of
    /// its own (K6), else it belongs to the last sub (K12, K10). Counts that
    /// are negative or leave no room for the lowest cabinet's corner,
    /// settings outside their enumerations, angles and heights outside their
    /// ranges are an input error that Calc turns into its error.
    THWMechCalc_KBase(const QString& aTag, std::unique_ptr<TLynK_MechData> aData, const TLynClassicMechRec& aSettings,
                      int32_t aNMain, int32_t aNDown, int32_t aNSub, uint32_t aBumper, uint32_t aExt,
                      bool aIsOneRigPoint, TKPUserRadDirTypes aRadDir, double aZ_bump,
                      const TLynRigAngleArr& aRigAngles, const TLynArraySpeakerTypeArr& aSpeakerTypes,
                      bool aSubBumperElement, const TLynKDebugNames& aNames);

    TKElemKind ElemKind(int32_t i) const;
    double ElemHeight(int32_t i) const;
    double ElemDepth(int32_t i) const;
    double ElemMass(int32_t i) const;
    THWGCRec ElemGC(int32_t i) const;
    const TLynKHoleRow& HoleRow() const;

    /// The steps of Calc, in order.
    void Calc_Weights();
    void Calc_Dimensions();
    void Calc_GravityCenter();
    void Calc_OneRigPoint();
    void Calc_Clearances();
    void Calc_InternalForces();
    void Calc_WorkingLoads();

    /// The section forces at the top of each element, walked up from the
    /// lowest: along x (A), along z (B) and the moment (C); q is the wind
    /// per metre of height, H the restraint at the bottom.
    void Calc_SectionForces(double q, double H, TLynRigAngleArr& A, TLynRigAngleArr& B, TLynRigAngleArr& C) const;
    /// The link forces of every connection row and their largest ratios to
    /// the breaking forces (FS1_rel_max, ...); the K12 and K10 lever model,
    /// the K6 family has its own.
    virtual void Calc_LinkRows(double q, const TLynRigAngleArr& A, const TLynRigAngleArr& B,
                               const TLynRigAngleArr& C);
    /// Takes one row's forces into the largest ratios, against the main
    /// cabinets' breaking forces or the subs'.
    void Take_Row(double S1, double S2v, double S2h, bool aSubRow);
    /// The shared rules into the shared members.
    THWMechKStatusSet CheckRules() const;
    /// Stores a judgement in the family's own status.
    virtual void Set_KStatus(THWMechKStatusSet aStatus) = 0;

    void ForEachResult(void (*aVisit)(double&));

    bool FInputError = false;
    bool FSubBumperElement = false;
    TLynKDebugNames FNames;
    std::vector<double> FRowS1, FRowS2v, FRowS2h;   ///< the link forces of each row, for the trace
};

/// What each K family adds to the shared calculator: its settings in its own
/// enumerations, its status set (E the family's status enumeration) and the
/// hole advice for the settings grid.
template <typename E, typename TConfig, typename TBumper, typename TExt>
class THWMechCalc_KFamily : public THWMechCalc_KBase
{
public:
    /// The hole to hang from (or the pair of outer holes), the configuration,
    /// the hanging angle of the bumper (degrees), its error against the set
    /// angle and whether the error is acceptable (false with two points).
    void Get_HoleParams(QString& aHoleStr, TConfig& aConfigType, double& aAngle, double& aAngleDelta,
                        bool& aIsAngleOK) const
    {
        aHoleStr = Get_HoleLabel(FIndex_rp);
        aConfigType = FConfigType;
        aAngle = FBumperAngle + FDeltaFibump;
        aAngleDelta = FDeltaFibump;
        aIsAngleOK = FIsDeltaFibumpOK;
    }
    THWMechKStatusSet Get_KStatus() const override { return KStatusFromFamily(Status, FMap); }

    TConfig FConfigType;
    TBumper FBumperType;
    TExt FExtType;
    TSmallSet64<E> Status;

protected:
    /// aMap: the shared member of each of the family's members.
    THWMechCalc_KFamily(const QString& aTag, std::unique_ptr<TLynK_MechData> aData, const THWMechKStatusMap& aMap,
                        const TLynClassicMechRec& aSettings, TConfig aConfig, TBumper aBumper, TExt aExt,
                        bool aIsOneRigPoint, int32_t aNMain, int32_t aNDown, int32_t aNSub,
                        TKPUserRadDirTypes aRadDir, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                        const TLynArraySpeakerTypeArr& aSpeakerTypes, bool aSubBumperElement,
                        const TLynKDebugNames& aNames)
        : THWMechCalc_KBase(aTag, std::move(aData), aSettings, aNMain, aNDown, aNSub, aBumper, aExt, aIsOneRigPoint,
                            aRadDir, aZ_bump, aRigAngles, aSpeakerTypes, aSubBumperElement, aNames),
          FConfigType(aConfig),
          FBumperType(aBumper),
          FExtType(aExt),
          FMap(aMap)
    {
        // a configuration outside its enumeration is judged as the calculation error
        if (uint32_t(aConfig) > 1) FInputError = true;
    }
    void Set_KStatus(THWMechKStatusSet aStatus) override { Status = KStatusToFamily<E>(aStatus, FMap); }

private:
    const THWMechKStatusMap& FMap;
};
