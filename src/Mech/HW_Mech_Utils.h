#pragma once

// Vocabulary of the rigging mechanics: how a flown array is rigged (the
// calculator family and the configuration choices of each family, the
// settings of the QRT cluster series), the two mechanical settings records
// that the systems keep, with their defaults, texts and small predicates;
// the rules that turn the QRT settings into a bumper mode, a configuration
// number and quantity limits, with the force helpers of the QRT calculator;
// the wind model, the calculator base with its debug trace, and the shared
// lines and item looks of the three result lists of a mechanics page.
//
// Units: metres, kilograms, newtons; a mass m weighs m x 10 N. Nothing here
// keeps state except the calculator base's debug lines.

#include "HW_Utils.h"
#include "KP_Utils.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "W_Set.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// ================================================================ enumerations
// Stored as 4-byte values in the project stream: keep the order.

/// The calculator family of a classic system; hms_None: no mechanics.
enum THWMechSupportTypes : uint32_t {
    hms_None, hms_LynR, hms_LynE, hms_LynU, hms_LynR12, hms_LynK6, hms_LynK10, hms_LynK12
};
enum THWLynRConfigTypes : uint32_t {
    hwlr_ClusterOnly, hwlr_ClusterOnly_ExRear, hwlr_ClusterOnly_ExFront, hwlr_ClusterPlusQB
};
enum THWLynUConfigTypes : uint32_t {
    hwlu_BumperOnlyTen, hwlu_Tolving05Ten, hwlu_Tolving20RearCom, hwlu_Tolving05LeveCom
};
enum THWLynR12ConfigTypes : uint32_t {
    hw12c_Rig2, hw12c_Rig1, hw12c_FixedRigid, hw12c_FixedCable, hw12c_FixedRigid_ST
};
/// The bumper-to-top angle step of the R12 family; the ordinal is the number of degrees.
enum THWLynR12AngleTypes : uint32_t { hw12a_0, hw12a_1, hw12a_2, hw12a_3, hw12a_4, hw12a_5 };
enum THWLynR12AngleDirTypes : uint32_t { hw12a_positive, hw12a_negative };
enum THWLynELeverTypes : uint32_t { hwlh_750, hwlh_1500 };
enum THWLynEBumperTopTypes : uint32_t {
    hwbt_Motor1Ext1, hwbt_Motor2Ext1, hwbt_Motor2Ext2, hwbt_Motor1Ext1F, hwbt_Motor2Ext1F, hwbt_Motor2Ext2F
};
enum THWLynEBumperBottomTypes : uint32_t { hwbb_Bumper, hwbb_BumperExt3 };
enum THWLynK6ConfigTypes : uint32_t { hwK6_Rig1, hwK6_Rig2 };
enum THWLynK6BumperTypes : uint32_t { hwK6_TouringBumper, hwK6_LightBumper };
enum THWLynK6ExtTypes : uint32_t { hwK6_ExtRear, hwK6_NoExt, hwK6_ExtFront };
enum THWLynK10ConfigTypes : uint32_t { hwK10_Rig1, hwK10_Rig2 };
enum THWLynK10BumperTypes : uint32_t { hwK10_TouringBumper, hwK10_LightBumper };
enum THWLynK10ExtTypes : uint32_t { hwK10_ExtRear, hwK10_NoExt, hwK10_ExtFront };
enum THWLynK12ConfigTypes : uint32_t { hwK12_Rig1, hwK12_Rig2 };
enum THWLynK12BumperTypes : uint32_t { hwK12_TouringBumper, hwK12_LightBumper };
enum THWLynK12ExtTypes : uint32_t { hwK12_ExtRear, hwK12_NoExt, hwK12_ExtFront };

// QRT cluster series.
enum THWQRTRiggingModeTypes : uint32_t {
    hwqrt_1Motor_Hoist, hwqrt_2Motors_Hoist, hwqrt_2Motors_Chain, hwqrt_2Motors_Fixed, hwqrt_FlexaBumper,
    hwqrt_1Motor_Fixed
};
enum THWQRTBumperDirTypes : uint32_t { hcqrd_Down, hcqrd_Up };
/// The top accessory of a QRT bumper.
enum THWQRTBumperTopTypes : uint32_t {
    hwqrk_NoKbeam, hwqrk_Mlink, hwqrk_KBfront, hwqrk_Ptilt, hwqrk_LWBfront, hwqrk_LWBrear, hwqrk_LBumpK28
};
/// The compression device: a chain lever hoist (hoist modes) or a compression chain (chain mode).
enum THWQRTCompressionTypes : uint32_t { hwqrc_Hoist750, hwqrc_Hoist1500, hwqrc_Chain1500, hwqrc_Chain3000 };
/// How the K28 down cabinets hang below the column.
enum THWQRTK28ModeTypes : uint32_t { hwqr28_Tension, hwqr28_Compression, hwqr28_NotAllowed };
enum THWQRTR118MotorTypes : uint32_t { hwqrR118_1Motor, hwqrR118_2Motors };
/// The quantity limits a QRT configuration is checked against.
enum THWQRTQtyLimitTypes : uint32_t {
    hcqrq_F12, hcqrq_F8, hcqrq_F28, hcqrq_K28_F0, hcqrq_K28_F3, hcqrq_K28_F9, hcqrq_K28_F24, hcqrq_R118_F18
};

using THWQRTQtyLimitSet = TSmallSet<THWQRTQtyLimitTypes>;
using THWQRTBumperTopSet = TSmallSet<THWQRTBumperTopTypes>;
using THWLynEBumperTopSet = TSmallSet<THWLynEBumperTopTypes>;

// ================================================================ records

/// What the product of a system allows its rigging, as the catalogue gives
/// it: the largest number of cabinets of each role and of the whole array
/// for each way of hanging, and the largest splay its links offer. It is no
/// setting: the system hands it on with its settings, nothing streams it,
/// and a record made without a system names no product (Known false); its
/// calculation is then judged by the calculator's own rules alone.
struct THWMechProductLimits
{
    bool Known = false;
    /// The main and bass cabinets of the array together.
    TKPArrayMaxUnitsRec Array;
    /// Each role's cabinets, by TLynArraySpeakerTypes, with how many units
    /// one counts for; all 0 for a role the product has not, so that any
    /// cabinet of it is too many.
    std::array<TKPArrayMaxUnitsRec, 4> Roles{};
    std::array<bool, 4> HasRole{};
    /// The most subs of the family's own flown sub column that hang beside
    /// the array (the QB12 on the R link bar, the QB18 cluster beside the U
    /// array); 0 when the family has none.
    int32_t Beside = 0;
    /// The largest splay any link of the product offers, degrees (the
    /// smallest is 0: no link splays the other way).
    double MaxSplay = 0;

    bool operator==(const THWMechProductLimits&) const = default;
};

/// The product limits as a settings record carries them. They are no
/// setting: two records with the same settings are equal whatever product
/// they were handed on with.
struct THWMechSettingsProduct : THWMechProductLimits
{
    bool operator==(const THWMechSettingsProduct&) const { return true; }
};

/// The mechanical settings of a classic line-array system. The system owns
/// it and streams it; calculators receive a copy.
struct TLynClassicMechRec
{
    THWWindSpeedTypes WindSpeedType = hwws_72;
    THWWindTypes WindType = hww_None;
    /// Picture code of the configuration picture shown; -1 = none. Not
    /// streamed (the owner resets it), so it is as wide as the code.
    int64_t LastPicLoaded = -1;
    THWSecTypes SecType = hws_Not;
    THWMechSupportTypes SupportType = hms_None;
    THWLynRConfigTypes LynRConfigType = hwlr_ClusterOnly;
    THWLynUConfigTypes LynUConfigType = hwlu_Tolving20RearCom;
    THWLynR12ConfigTypes LynR12ConfigType = hw12c_Rig2;
    THWLynELeverTypes LynELeverType = hwlh_750;
    THWLynEBumperTopTypes LynEBumperTopType = hwbt_Motor1Ext1;
    THWLynEBumperBottomTypes LynEBumperBottomType = hwbb_Bumper;
    TLynEMixedArrTypes MixType = hwar_ArrayOnly;
    double LynEBridleLength = 1.0;   ///< metres
    THWLynR12AngleTypes LynR12FiBump2Top = hw12a_0;
    THWLynR12AngleDirTypes LynR12FiBump2TopDir = hw12a_positive;
    int32_t LynRNumQB12 = 0;
    THWLynK6ConfigTypes LynK6ConfigType = hwK6_Rig2;
    THWLynK6BumperTypes LynK6BumperType = hwK6_TouringBumper;
    THWLynK6ExtTypes LynK6ExtType = hwK6_NoExt;
    THWLynK10ConfigTypes LynK10ConfigType = hwK10_Rig2;
    THWLynK10BumperTypes LynK10BumperType = hwK10_TouringBumper;
    THWLynK10ExtTypes LynK10ExtType = hwK10_ExtRear;
    THWLynK12ConfigTypes LynK12ConfigType = hwK12_Rig2;
    THWLynK12BumperTypes LynK12BumperType = hwK12_TouringBumper;
    THWLynK12ExtTypes LynK12ExtType = hwK12_ExtRear;
    /// What the system's product allows (not a setting; not streamed).
    THWMechSettingsProduct Product;

    bool operator==(const TLynClassicMechRec&) const = default;
};

/// The mechanical settings of a QRT cluster system. A value-initialised
/// record is the zeroed record (every field its first enumerator);
/// InitLynQRTMechRec gives the defaults.
struct TLynQRTMechRec
{
    THWQRTRiggingModeTypes RiggingMode = hwqrt_1Motor_Hoist;
    THWQRTBumperDirTypes BumperDirType = hcqrd_Down;
    THWQRTBumperTopTypes BumperTopType = hwqrk_NoKbeam;
    THWQRTCompressionTypes CompressionType1 = hwqrc_Hoist750;   ///< hoist of the hoist modes
    THWQRTCompressionTypes CompressionType2 = hwqrc_Hoist750;   ///< chain of the chain mode
    THWQRTK28ModeTypes K28ModeType = hwqr28_Tension;
    THWQRTR118MotorTypes R118MotorType = hwqrR118_1Motor;
    TQRTClusterSubsTypes R118Type = qrtsr_FR;
    THWWindSpeedTypes WindSpeedType = hwws_72;
    THWWindTypes WindType = hww_None;
    THWSecTypes SecType = hws_Not;
    /// What the cluster's product allows (not a setting; not streamed).
    THWMechSettingsProduct Product;

    bool operator==(const TLynQRTMechRec&) const = default;
};

/// A height and a depth of a rigging part.
struct THWHDRec
{
    double H = 0, D = 0;
};

/// Every field to its first enumerator or zero, then the defaults: no
/// picture (-1), U config hwlu_Tolving20RearCom, bridle 1 m, and the
/// two-point rigging and K6 bumper-only defaults of the K families.
void InitLynClassicMechRec(TLynClassicMechRec& aRec);
/// Zeroes the record, sets its defaults (with aDefault the two-motor hoist
/// downwards, else the two-motor chain upwards; top Ptilt, hoist 750 kg,
/// chain 1500 kg, K28 in tension, two R118 motors, no wind) and normalises
/// it with the general rule for two columns.
void InitLynQRTMechRec(TLynQRTMechRec& aRec, bool aDefault);

// ================================================================ texts
// A text function gives the text shown for an enumerator (empty for a value
// outside its enumeration); a parse function gives the first enumerator whose
// text equals the text exactly, with case, else its fallback (the first
// enumerator; hwbt_Motor2Ext1 for the E top bumper).

QString LynRConfigStr(THWLynRConfigTypes aType);
THWLynRConfigTypes LynRConfigFromStr(const QString& aText);
QString LynUConfigStr(THWLynUConfigTypes aType);
THWLynUConfigTypes LynUConfigFromStr(const QString& aText);
QString LynR12ConfigStr(THWLynR12ConfigTypes aType);
THWLynR12ConfigTypes LynR12ConfigFromStr(const QString& aText);
QString LynEBumperTopStr(THWLynEBumperTopTypes aType);
THWLynEBumperTopTypes LynEBumperTopFromStr(const QString& aText);
QString LynEBumperBottomStr(THWLynEBumperBottomTypes aType);
THWLynEBumperBottomTypes LynEBumperBottomFromStr(const QString& aText);
QString LynELeverStr(THWLynELeverTypes aType);
THWLynELeverTypes LynELeverFromStr(const QString& aText);
QString LynR12AngleStr(THWLynR12AngleTypes aType);
THWLynR12AngleTypes LynR12AngleFromStr(const QString& aText);
QString LynR12AngleDirStr(THWLynR12AngleDirTypes aType);
THWLynR12AngleDirTypes LynR12AngleDirFromStr(const QString& aText);
QString LynK6ConfigStr(THWLynK6ConfigTypes aType);
THWLynK6ConfigTypes LynK6ConfigFromStr(const QString& aText);
QString LynK6ExtStr(THWLynK6ExtTypes aType);
THWLynK6ExtTypes LynK6ExtFromStr(const QString& aText);
QString LynK6BumperStr(THWLynK6BumperTypes aType);
THWLynK6BumperTypes LynK6BumperFromStr(const QString& aText);
QString LynK10ConfigStr(THWLynK10ConfigTypes aType);
THWLynK10ConfigTypes LynK10ConfigFromStr(const QString& aText);
QString LynK10ExtStr(THWLynK10ExtTypes aType);
THWLynK10ExtTypes LynK10ExtFromStr(const QString& aText);
QString LynK10BumperStr(THWLynK10BumperTypes aType);
THWLynK10BumperTypes LynK10BumperFromStr(const QString& aText);
QString LynK12ConfigStr(THWLynK12ConfigTypes aType);
THWLynK12ConfigTypes LynK12ConfigFromStr(const QString& aText);
QString LynK12ExtStr(THWLynK12ExtTypes aType);
THWLynK12ExtTypes LynK12ExtFromStr(const QString& aText);
QString LynK12BumperStr(THWLynK12BumperTypes aType);
THWLynK12BumperTypes LynK12BumperFromStr(const QString& aText);
QString QRTRiggingModeStr(THWQRTRiggingModeTypes aType);
THWQRTRiggingModeTypes QRTRiggingModeFromStr(const QString& aText);
QString QRTBumperTopStr(THWQRTBumperTopTypes aType);
THWQRTBumperTopTypes QRTBumperTopFromStr(const QString& aText);
QString QRTK28ModeStr(THWQRTK28ModeTypes aType);
THWQRTK28ModeTypes QRTK28ModeFromStr(const QString& aText);
QString QRTR118MotorStr(THWQRTR118MotorTypes aType);
THWQRTR118MotorTypes QRTR118MotorFromStr(const QString& aText);
THWQRTBumperDirTypes QRTBumperDirFromStr(const QString& aText);
THWQRTCompressionTypes QRTCompressionFromStr(const QString& aText);
/// The direction's text for a hoist, chain or FLEXA rigging mode without the
/// K28 light bumper on top; a single blank otherwise.
QString QRTBumperDirStr(THWQRTBumperDirTypes aDir, THWQRTRiggingModeTypes aMode, THWQRTBumperTopTypes aTop);
/// For a hoist, chain or FLEXA rigging mode the device's text ("Chain lever
/// hoist 750 kg" with the K28 light bumper on top); a single blank otherwise.
QString QRTCompressionStr(THWQRTCompressionTypes aDevice, THWQRTBumperTopTypes aTop, THWQRTRiggingModeTypes aMode);

// ================================================================ predicates and small functions

bool IsLynE_OneMotor(const TLynClassicMechRec& aRec);
bool IsLynE_FrontExt(const TLynClassicMechRec& aRec);
bool IsLynR12_OneRigPoint(const TLynClassicMechRec& aRec);
bool IsLynR12_Fixed(const TLynClassicMechRec& aRec);
bool IsLynK6_OneRigPoint(const TLynClassicMechRec& aRec);
bool IsLynK10_OneRigPoint(const TLynClassicMechRec& aRec);
bool IsLynK12_OneRigPoint(const TLynClassicMechRec& aRec);
/// The cluster hangs from one rigging point: a sub cluster with one motor,
/// else the one-motor hoist, the FLEXA bumper or the one-motor installation.
bool IsQRTOneRigPoint(const TLynQRTMechRec& aRec, bool aSubOnly);
bool IsQRTFlexaBumper(const TLynQRTMechRec& aRec);
bool IsQRTFixed(const TLynQRTMechRec& aRec);
bool IsQRTBumperUp(const TLynQRTMechRec& aRec);
/// The chain of the chain mode, else the hoist.
THWQRTCompressionTypes QRTCompressionType(const TLynQRTMechRec& aRec);
bool IsQRTHoistOrFlexa(THWQRTRiggingModeTypes aMode);
bool IsQRTChain(THWQRTRiggingModeTypes aMode);
bool IsQRTFlexaOrOneMotorFixed(THWQRTRiggingModeTypes aMode);
/// Bumper modes 18 and 20: the K28 light bumper on one rigging point.
bool IsQRTLBumpMode(int32_t aBumperMode);
bool IsLynEBridleLengthValid(double aLength);
/// The signed bumper-to-top angle in degrees; 0 for an unknown sign.
double LynR12BumpToTopAngle(THWLynR12AngleTypes aStep, THWLynR12AngleDirTypes aDir);
inline double WeightOfMass(double m) { return m * 10; }
inline THWGCRec operator+(const THWGCRec& a, const THWGCRec& b) { return {a.x + b.x, a.z + b.z}; }
inline THWGCRec operator*(const THWGCRec& a, double f) { return {a.x * f, a.z * f}; }
/// (x c - z s, x s + z c).
THWGCRec RotateGC(const THWGCRec& aPoint, double c, double s);
THWGCRec RotateGCAngle(const THWGCRec& aPoint, double aAngle);
/// Stores a hoist in a hoist or FLEXA mode and a chain in the chain mode;
/// any other combination changes nothing.
void Set_QRTCompressionType(THWQRTCompressionTypes aDevice, TLynQRTMechRec& aRec);

// E family.

/// The top bumpers offered for a mix: all six for the array only, the two
/// two-motor Ex2 bumpers for the mixed arrays, none otherwise.
THWLynEBumperTopSet LynEBumperTopChoices(TLynEMixedArrTypes aMixType);
/// Gives an E record the mix and the bumpers it allows; true when something
/// changed. A record of another family is left alone (false).
bool Set_LynEMixType(TLynEMixedArrTypes aMixType, TLynClassicMechRec& aRec);

// ================================================================ QRT rules

/// What a QRT rule gives: the bumper mode (row of the QRT tables; -1 none,
/// -2 not supported), the configuration number (its picture; -1 none) and
/// the quantity limits.
struct THWQRTRuleRec
{
    int32_t BumperMode = -1;
    int32_t Config = -1;
    THWQRTQtyLimitSet Limits;
};

/// The rule of clusters with full-range cabinets, for aNumArrays columns.
/// Corrects the top accessory and the K28 mode where the combination does
/// not allow them; the limits are those of the corrected record, so a
/// second pass gives the same results.
THWQRTRuleRec QRTRule_General(int32_t aNumArrays, TLynQRTMechRec& aRec);
/// The rule of clusters of K28 cabinets only.
THWQRTRuleRec QRTRule_DownOnly(TLynQRTMechRec& aRec);
/// The rule of clusters of R118 subs only.
THWQRTRuleRec QRTRule_SubOnly(TLynQRTMechRec& aRec);
/// The down-only rule for K28-only clusters, else the sub-only rule for
/// sub-only clusters, else the general rule; the record is corrected in place.
THWQRTRuleRec QRTRule(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, TLynQRTMechRec& aRec);
void Calc_QRTRiggingMode(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, TLynQRTMechRec& aRec);
/// The configuration number of the rules, the record unchanged.
int32_t QRTMechConfig(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, const TLynQRTMechRec& aRec);
/// The bumper mode of the rules, the record unchanged.
int32_t QRTBumperMode(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, const TLynQRTMechRec& aRec);

/// The top accessories the settings grid offers.
THWQRTBumperTopSet QRTBumperTopChoices(int32_t aNumArrays, const TLynQRTMechRec& aRec);
THWQRTBumperTopSet QRTBumperTopChoices_DownOnly(const TLynQRTMechRec& aRec);
THWQRTBumperTopSet QRTBumperTopChoices_SubOnly(const TLynQRTMechRec& aRec);

// QRT force helpers (N, m).

/// The force at the rear connecting point of a moment: moment / 0.41.
double QRTLeverForce(double aMoment);
/// The S2 force at the bottom-bumper connection: h, v the compression force
/// components, r the restraint, c and s cosine and sine of the cabinet tilt,
/// less the moment of the moment array's entry at aIndex (0 outside it).
double QRTBottomBumperS2(int32_t aIndex, const std::vector<double>& aMoments, double h, double v, double r, double c,
                         double s);
/// The forces of the side-to-front (C1) and side-to-rear (C2) connections.
void QRTConnectionForces(double h, double v, double& aC1, double& aC2);
/// The bending ratio of the internal bar of a cabinet kind; 0 for another kind.
double QRTInternalBarRatio(TLynArraySpeakerTypes aKind, double h, double v);
/// The whole part of the cabinet count a limit compares: down cabinets count
/// 4/3 in compression and not at all otherwise, subs twice. Raises
/// EIntOverflow when it does not fit.
int32_t QRTEquivalentCount(int32_t aMain, int32_t aBass, int32_t aDown, int32_t aSub, bool aK28Compression);
/// The FLEXA count (down cabinets 2/3, subs twice) stays below 9.
bool QRTEquivalentCount8Ok(int32_t aMain, int32_t aBass, int32_t aDown, int32_t aSub);
/// 2 outside [-2, 12], 1 outside [-1.5, 11.5], else 0.
int32_t QRTPositionState(double x);
/// A rigging position rounded for display: to 0, +-0.5 and +-1 up to 1, then
/// to significant half steps.
double QRTRoundPosition(double x);

// ================================================================ wind

/// -1 for wind from the front, +1 from the rear, 0 otherwise.
int32_t WindSign(THWWindTypes aType);

/// The wind pressure of a wind setting.
class THWMechCalc_WindForces
{
public:
    /// With wind, the signed pressure 1.3 v^2 / 1.6 (v the class's speed in
    /// m/s); an unknown speed class gives a NaN pressure, which a calculator
    /// turns into its calculation error.
    THWMechCalc_WindForces(THWWindTypes aWindType, THWWindSpeedTypes aSpeedType);

    bool FHasWind = false;
    double FPressureFactor = 0;   ///< N/m2, shape factor included; negative from the front
};

// ================================================================ calculator base

/// The base of the rigging calculators: a debug trace that is collected
/// while the "OutputMechDebug" switch is on and saved as "KP1_DebugFile.txt".
class THWMechCalc_Base
{
public:
    explicit THWMechCalc_Base(const QString& aTag);
    virtual ~THWMechCalc_Base();
    THWMechCalc_Base(const THWMechCalc_Base&) = delete;
    THWMechCalc_Base& operator=(const THWMechCalc_Base&) = delete;

    // Each appends only while the switch is on.
    /// " ", 60 underscores, " ", the title (the debug file name when empty), " ", 60 underscores, " ".
    void Add_DebugHeading(const QString& aTitle);
    /// name TAB label TAB value ("%.5g").
    void Add_DebugValue(const QString& aName, const QString& aLabel, double aValue);
    void Add_DebugBlank();
    void Add_DebugLine(const QString& aLine);
    /// With the switch on, replaces the debug file in the settings folder by
    /// the lines (through a temporary file renamed over it); errors are ignored.
    void Save_DebugFile() const;

    const QString& Get_TestFileStr() const { return FTestFileStr; }
    const QStringList& Get_TestLines() const { return FTestLines; }

protected:
    QString FTestFileStr;
    QStringList FTestLines;
};

/// The name of the debug file.
QString MechDebugFileName();

// ================================================================ checked arithmetic
// The calculators compute without traps and raise on the first value that
// is not finite, so that their calculation error catches it.

/// Raises for inputs the calculation cannot take (a count, an angle or a
/// height outside its table): a calculation error of the arithmetic family.
[[noreturn]] void RaiseMechInputError();

/// x when finite; a NaN or an infinity raises EOverflow.
double MechChecked(double x);
/// a / b; a zero divisor raises EZeroDivide, a quotient that is not finite EOverflow.
double MechDiv(double a, double b);
/// m := max(m, x) for a finite x; a NaN, which no comparison would let in, raises.
void MechTakeMax(double x, double& m);
/// The rounded working load in percent (halves up) and the safety factor at
/// full allowed load to one decimal, for the largest working load of a
/// configuration and its allowed safety factor. A working load that rounds
/// to 0 % has no safety factor: raises EZeroDivide.
void MechWorkingLoadAndSafetyFactor(double aMaxWorkingLoad, double aSafetyFactor, double& aWL, double& aSF);
/// Runs the steps of a calculation and tells whether it ended in the
/// calculation error: any exception of a step (a range error, an overflow, a
/// zero divisor, a value that is not finite) or a result that is not finite
/// afterwards. Then every result that is not finite is set to 0, so that
/// nothing but finite numbers reach the reports. aForEachResult visits every
/// result of the calculator.
bool MechRunCalculation(const std::function<void()>& aSteps,
                        const std::function<void(void (*aVisit)(double&))>& aForEachResult);
/// The traffic light of a status set: 1 (green) when it holds only the OK
/// bit; 2 (yellow) when it holds warning bits and nothing else; 0 (red)
/// otherwise, an empty status (a calculation never judged) included.
template <typename TSet, typename E>
int32_t MechLED(TSet aStatus, TSet aWarnings, E aOK)
{
    if (aStatus == TSet{aOK}) return 1;
    if (aStatus.IsEmpty() || !(aStatus - aWarnings).IsEmpty()) return 0;
    return 2;
}
/// The tension bits of the two rigging points from the mass on the rear (a)
/// and on the front point (b) of a cluster of mass m: a point that would
/// have to push, else one that carries less than 5 % of the cluster.
template <typename TSet, typename E>
void IncludeRigTensionBits(TSet& aStatus, double a, double b, double m, E aFront, E aFrontNearly, E aRear,
                           E aRearNearly)
{
    if (a > 0 && b < 0) aStatus.Include(aFront);
    else if (a > 0 && b < 0.05 * m) aStatus.Include(aFrontNearly);
    if (a < 0 && b > 0) aStatus.Include(aRear);
    else if (a < 0.05 * m && b > 0) aStatus.Include(aRearNearly);
}
/// One element of a hanging column, for its section forces: height (m),
/// weight (N), tilt (radians) and the x of its centre of gravity turned by
/// the tilt, from its top front corner (m).
struct THWMechSectionElem
{
    double H = 0, G = 0, Psi = 0, Xgc = 0;
};
/// The section forces at the top of each of n elements of a column, walked
/// up from the lowest: along x (Fx), along z (Fz) and the moment (M). Each
/// element takes the wind W x its own height (W per metre of height) and its
/// weight; the restraint aFBR acts at the bottom of the lowest.
void MechSectionForces(int32_t n, const std::function<THWMechSectionElem(int32_t)>& aElem, double W, double aFBR,
                       TLynRigAngleArr& Fx, TLynRigAngleArr& Fz, TLynRigAngleArr& M);
// ================================================================ statics of the hanging body
// The support forces of a hang are the reactions of the whole hanging body:
// every load on it (the weights of all its parts, the wind on every face,
// a restraint at the bottom) is summed as forces and as a moment, and the
// hang points take what balances them.

/// The loads on a hanging body in the plane of the array, as their sums: the
/// force along x (towards the rear) and along z (downwards), N, and the
/// moment about the origin, N m (positive where it turns +x towards +z).
class THWMechBody
{
public:
    /// A force (N) acting at a point (m).
    void Add(double aFx, double aFz, const THWGCRec& aAt);
    void AddWeight(double aWeight, const THWGCRec& aAt) { Add(0, aWeight, aAt); }
    /// The wind on the front face of an element of height aH tilted by aPsi
    /// (radians) whose front line runs down from aTop: aW x aH (aW the signed
    /// wind per metre of height, negative from the front) normal to the face,
    /// through the middle of the front line. Wind from the front pushes the
    /// body towards the rear; on a tilted face it also pushes up or down.
    void AddFaceWind(double aW, double aH, double aPsi, const THWGCRec& aTop);
    double Fx() const { return FFx; }
    double Fz() const { return FFz; }
    /// The moment of the loads about a point.
    double MomentAbout(const THWGCRec& aPoint) const { return FM - aPoint.x * FFz + aPoint.z * FFx; }
    /// The horizontal force at height aZ that makes the moment about aPoint
    /// vanish (a restraint balancing the body about its hang point); raises
    /// EZeroDivide when aZ is the point's height.
    double BalancingForceX(const THWGCRec& aPoint, double aZ) const;

private:
    double FFx = 0, FFz = 0, FM = 0;
};

/// The reactions of two hang points (N): the vertical forces upwards and the
/// horizontal ones, opposing the loads. The body hangs on two chains that
/// stay parallel, so each point takes a share of the horizontal load in
/// proportion to its vertical one; where the points are level this is the
/// horizontal reaction at the rigging level.
struct THWMechTwoPointReactions
{
    double V1 = 0, V2 = 0, H1 = 0, H2 = 0;
};
/// The reactions of the hang points p1 and p2 to the loads of the body: the
/// vertical ones sum to the vertical load and, with the horizontal ones,
/// balance the moment about every point.
THWMechTwoPointReactions MechTwoPointReactions(const THWMechBody& aBody, const THWGCRec& p1, const THWGCRec& p2);
/// The load on a single hang point: the vector sum of the loads.
double MechOnePointLoad(const THWMechBody& aBody);

// ================================================================ ranges of the inputs
// A calculator checks its inputs before it calculates: a value outside its
// range ends in the calculation error, never in a number from nonsense.

/// The bumper angle (entry 0, degrees) hangs the array below its bumper
/// (less than 90 deg either way), and every splay of entries 1 to n - 1 is
/// one the product's links offer: from 0 (no link splays the other way) to
/// their largest; without a product, less than a right angle.
bool MechRigAnglesOK(const TLynRigAngleArr& aDegrees, int32_t n, const THWMechProductLimits& aProduct);
/// A bumper angle in degrees that hangs the array below its bumper.
bool MechBumperAngleOK(double aDegrees);
/// The height of a bumper above the floor: finite and within a kilometre.
bool MechBumperHeightOK(double aMetres);
/// The wind and securing settings name their enumerators.
bool MechWindAndSecuringOK(THWWindTypes aWind, THWWindSpeedTypes aSpeed, THWSecTypes aSec);
/// The kind of each of the first n cabinets is one of the four kinds.
bool MechKindsOK(const TLynArraySpeakerTypeArr& aKinds, int32_t n);

/// How many units one cabinet of a role counts for; 1 when not given.
double MechUnitFactor(const TKPArrayMaxUnitsRec& aMaxUnits);
/// The limit of one way of hanging; an unset (0) limit is the standard one.
int32_t MechMaxUnits(const TKPArrayMaxUnitsRec& aMaxUnits, TKPMaxUnitTypes aMaxUnitType);
/// The limit of a role: in a mixed array its mixed limit (0: the standard
/// one), else the limit of the way of hanging.
int32_t MechRoleMaxUnits(const TKPArrayMaxUnitsRec& aMaxUnits, TKPMaxUnitTypes aMaxUnitType, bool aIsMixed);
/// An array is mixed when it holds two of its main, bass and sub kinds,
/// unless it is a fixed installation.
bool MechIsMixedArray(TKPMaxUnitTypes aMaxUnitType, int32_t aNMain, int32_t aNBass, int32_t aNSub);
/// What is beyond the product's limits for the way of hanging: each role
/// whose count is beyond its limit, mue_NArray when the main and bass
/// cabinets together are beyond the array's limit, and mue_LArray when the
/// units all cabinets count for (whole, rounded) are.
TKPMaxUnitsErrSet MechUnitsBeyond(const THWMechProductLimits& aProduct, int32_t aNMain, int32_t aNDown,
                                  int32_t aNBass, int32_t aNSub, TKPMaxUnitTypes aMaxUnitType, bool aIsMixed);
/// The same for a column of subs only: mue_NSub when the count is beyond
/// the larger of the bass and the sub limit, mue_LArray when its units are
/// beyond the array's limit.
TKPMaxUnitsErrSet MechSubUnitsBeyond(const THWMechProductLimits& aProduct, int32_t aNSub,
                                     TKPMaxUnitTypes aMaxUnitType);
/// The counts are ones the product allows for the way of hanging, mixed as
/// MechIsMixedArray tells (every count, when no product is named).
bool MechUnitsAllowed(const THWMechProductLimits& aProduct, int32_t aNMain, int32_t aNDown, int32_t aNBass,
                      int32_t aNSub, TKPMaxUnitTypes aMaxUnitType);
/// The same for a column of subs only.
bool MechSubUnitsAllowed(const THWMechProductLimits& aProduct, int32_t aNSub, TKPMaxUnitTypes aMaxUnitType);
/// The subs beside the array within the limit of the family's sub column
/// (every count, when no product is named).
bool MechBesideUnitsAllowed(const THWMechProductLimits& aProduct, int32_t aNSub);

/// The largest number of cabinets a calculator takes: the stack of the last
/// cabinet ends in the 100th entry of the per-cabinet tables.
inline constexpr int32_t MechMaxCabinets = LynArrayMaxCabinets - 1;
/// A cabinet count limited to the per-cabinet tables (0 .. LynArrayMaxCabinets).
inline int32_t MechClampCount(int64_t n)
{
    return int32_t(n < 0 ? 0 : (n > LynArrayMaxCabinets ? LynArrayMaxCabinets : n));
}
/// Degrees to radians and back, as the calculators hold and show their angles.
inline constexpr double MechDegToRad = 0.017453292519943295;
inline constexpr double MechRadToDeg = 57.29577951308232;
/// -1, 0 or +1 by the sign of x.
inline double MechSign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// ================================================================ result lists
// The cluster, working-load and rig-angle lists of a mechanics page: texts
// with a style code each (the item object): 0 plain; -2 plain with a rule
// under the line; 1 grey band; 3 grey text; 50 or -50 warning; 100 or -100
// error; a negative code also draws a rule under the line.

/// label TAB value x 100 / allowed (no decimals) " %".
QString WorkingLoadLine(const QString& aLabel, double aValue, double aAllowed);
/// label TAB percent (no decimals) " %".
QString PercentLine(const QString& aLabel, double aPercent);
/// The caution block of every flown configuration (code 0).
void AddMechCautionLines(TChoiceItems& aList, bool aTwoMotors, bool aIdenticalAngles);
/// The caution block of a stacked configuration (code 0).
void AddStackedCautionLines(TChoiceItems& aList);
/// The three lists of a configuration without calculation.
void FillMechNoCalcLists(TChoiceItems& aList1, TChoiceItems& aList2, TChoiceItems& aList3);
/// The list of a stacked configuration, with an extra error line when given.
void FillMechCautionList(TChoiceItems& aList, const QString& aExtraText);

/// How a list item is drawn: its text in the list's tab columns on the
/// background and in the text colour (clNone keeps the list's own), bold or
/// not, and a solid black rule one pixel above the bottom of the item.
struct THWMechListItemLook
{
    uint32_t BkColor = clNone;
    uint32_t TextColor = clNone;
    bool Bold = false;
    bool Rule = false;
    bool operator==(const THWMechListItemLook&) const = default;
};

/// The cluster list: by |code| 1 grey band, 3 silver text, 50 orange, 100
/// red; a rule under negative codes.
THWMechListItemLook MechList1ItemLook(int32_t aCode);
/// The working-load list: bold; 50 orange, 100 red; a rule under negative
/// codes and under the last item.
THWMechListItemLook MechList2ItemLook(int32_t aCode, bool aIsLast);
/// The rig-angle list: plain; a rule under the column header (index 1) and the last item.
THWMechListItemLook RigAnglesItemLook(int32_t aIndex, int32_t aCount);
