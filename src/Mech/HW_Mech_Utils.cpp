/*
 * Shared rules of the mechanics calculators: it turns rigging choices into grid texts and back,
 * keeps the fields of a settings record consistent, and supplies the arithmetic, statics, input
 * limits and list lines that a calculation needs. The QRT rule functions look up a bumper mode, a
 * configuration number and quantity limits, and adjust the record they are given while doing so;
 * callers that only ask work on a copy. Calculators run their steps inside MechRunCalculation,
 * where the checked arithmetic throws on a non-finite value or a zero divisor and the error is
 * turned into a flag with finite results. The text tables are indexed by enumerator, so their
 * order is part of the contract.
 */
#include "HW_Mech_Utils.h"

#include "Mech_ResStr.h"
#include "Platform/CheckedInt.h"
#include "Platform/Stream.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_Math0.h"
#include "W_Strings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {


template <size_t N>
QString TextOf(const std::array<const char*, N>& aTexts, uint32_t aIndex)
{
    // An index beyond the table, as from a corrupt enumeration value, gives an empty text instead
    // of reading past the end.
    return aIndex < N ? ResStr(aTexts[aIndex]) : QString();
}

/// The position of the first text equal to aText (exact, with case); aFallback when none is.
template <typename E, size_t N>
E IndexOfExact(const std::array<const char*, N>& aTexts, const QString& aText, E aFallback)
{
    // The candidates pass through ResStr just as in TextOf, so a text made by TextOf is found
    // again as long as ResStr returns the same texts.
    for (size_t i = 0; i < N; ++i)
        if (ResStr(aTexts[i]) == aText) return static_cast<E>(i);
    return aFallback;
}

// The position of a text in these tables is the enumerator's value. Inserting or reordering an
// entry changes both what is shown and what is read back, so it must go together with the
// enumeration.
constexpr std::array<const char*, 4> LynRConfigTexts = {"Bumper only", "Extention bar rear", "Extention bar front",
                                                        "QB12 link bar"};
constexpr std::array<const char*, 4> LynUConfigTexts = {
    "Bumper only (tension)", "Bumper + 1/2 Tolving (tension)", "Bumper + 20deg Tolving rear (compression)",
    "Bumper + 1/2 Tolving and Pivorise (compression)"};
constexpr std::array<const char*, 5> LynR12ConfigTexts = {"Two motors", "Single motor", "Fixed rigid (no QWFN)",
                                                          "Fixed cable (with QWFN)", "Fixed rigid ST"};
constexpr std::array<const char*, 6> LynR12AngleTexts = {"0", "1", "2", "3", "4", "5"};
constexpr std::array<const char*, 2> LynR12AngleDirTexts = {"Positive angles", "Negative angles"};
constexpr std::array<const char*, 2> LynELeverTexts = {"Leva750", "Leva1500"};
constexpr std::array<const char*, 6> LynEBumperTopTexts = {"1 Motor + Ex1",       "2 Motors + Ex1",
                                                           "2 Motors + Ex2",      "1 Motor + Ex1 + Ex4",
                                                           "2 Motors + Ex1 + Ex4", "2 Motors + Ex2 + Ex4"};
constexpr std::array<const char*, 2> LynEBumperBottomTexts = {"Bottom-Bumper", "Bumper + Ex3"};
// Shared by the K6, K10 and K12 functions, as is LynKExtTexts; a change here reaches all three
// families and must suit each of their enumerations.
constexpr std::array<const char*, 2> LynKConfigTexts = {"One rigging point", "Two rigging points"};
constexpr std::array<const char*, 3> LynKExtTexts = {"Extension bar rear", "Bumper only", "Extension bar front"};
constexpr std::array<const char*, 2> LynK6BumperTexts = {"XQ12 (Zub-BUMPK6)", "LYNK6 (Qrv-BUMPER)"};
constexpr std::array<const char*, 2> LynK10BumperTexts = {"XQ15 (Zub-, Zuq-BUMPK10)", "LYNK10 (Qrv-LBUMPK10)"};
constexpr std::array<const char*, 2> LynK12BumperTexts = {"XQ18 (Zub-, Zuq-BUMPK12)", "LYNK12 (Qrv-LBUMPK12)"};
constexpr std::array<const char*, 6> QRTRiggingModeTexts = {
    "1 Motor + Chain Lever Hoist", "2 Motors + Chain Lever Hoist", "2 Motors + Compression Chain",
    "2 Motors - Installation Mode", "1 Motor - Flexa Bumper",       "1 Motor - Installation Mode"};
constexpr std::array<const char*, 2> QRTBumperDirTexts = {"Downwards", "Upwards"};
constexpr std::array<const char*, 7> QRTBumperTopTexts = {"No Kbeam",  "Kbeam + Mlink", "Kbeam front", "Kbeam + Ptilt",
                                                          "LWB front", "LWB rear",      "LBump K28"};
constexpr std::array<const char*, 4> QRTCompressionTexts = {"Chain lever hoist 750 kg", "Chain lever hoist 1500 kg",
                                                            "Compression chain 1500 kg", "Compression chain 3000 kg"};
constexpr std::array<const char*, 3> QRTK28ModeTexts = {"Tension", "Compression", "Not allowed"};
constexpr std::array<const char*, 2> QRTR118MotorTexts = {"1 Motor", "2 Motors"};

/// The rigging modes whose direction and compression device the grid shows.
bool IsQRTDirMode(THWQRTRiggingModeTypes aMode)
{
    return aMode == hwqrt_1Motor_Hoist || aMode == hwqrt_2Motors_Hoist || aMode == hwqrt_2Motors_Chain ||
           aMode == hwqrt_FlexaBumper;
}

// Replaces mode, configuration and limits together. Limits set before the call survive only on the
// paths that never reach it.
void SetResult(THWQRTRuleRec& aRes, int32_t aMode, int32_t aConfig, THWQRTQtyLimitSet aLimits)
{
    aRes.BumperMode = aMode;
    aRes.Config = aConfig;
    aRes.Limits = aLimits;
}

} // namespace

// ================================================================ records

void InitLynClassicMechRec(TLynClassicMechRec& aRec)
{
    aRec = TLynClassicMechRec{};
}

// Both variants end in a record that the rules for two arrays accept. The default one starts as
// two motors with hoist, bumper down; the other as two motors with chain, bumper up.
void InitLynQRTMechRec(TLynQRTMechRec& aRec, bool aDefault)
{
    aRec = TLynQRTMechRec{};
    aRec.RiggingMode = aDefault ? hwqrt_2Motors_Hoist : hwqrt_2Motors_Chain;
    aRec.BumperDirType = aDefault ? hcqrd_Down : hcqrd_Up;
    // Only a starting value. In the default variant the rule call at the end replaces hwqrk_Ptilt
    // by hwqrk_NoKbeam, because that accessory does not fit the hoist; in the chain variant with
    // the bumper up it stays.
    aRec.BumperTopType = hwqrk_Ptilt;
    // Hoist and chain choices have a field each, so switching the rigging mode back and forth
    // keeps both; QRTCompressionType picks the one in force.
    aRec.CompressionType1 = hwqrc_Hoist750;
    aRec.CompressionType2 = hwqrc_Chain1500;
    aRec.K28ModeType = hwqr28_Tension;
    aRec.R118MotorType = hwqrR118_2Motors;
    aRec.R118Type = qrtsr_FR;
    aRec.WindSpeedType = hwws_72;
    aRec.WindType = hww_None;
    aRec.SecType = hws_Not;
    // Must come last: the rules read the mode, direction, accessory and K28 fields set above and
    // correct the accessory and the K28 mode to match.
    Calc_QRTRiggingMode(2, false, false, aRec);
}

// ================================================================ texts

QString LynRConfigStr(THWLynRConfigTypes aType) { return TextOf(LynRConfigTexts, aType); }
// The FromStr functions here never fail: a text that is not in the table, an empty or differently
// cased one included, becomes the fallback named in the call.
THWLynRConfigTypes LynRConfigFromStr(const QString& aText)
{
    return IndexOfExact(LynRConfigTexts, aText, hwlr_ClusterOnly);
}
QString LynUConfigStr(THWLynUConfigTypes aType) { return TextOf(LynUConfigTexts, aType); }
THWLynUConfigTypes LynUConfigFromStr(const QString& aText)
{
    return IndexOfExact(LynUConfigTexts, aText, hwlu_BumperOnlyTen);
}
QString LynR12ConfigStr(THWLynR12ConfigTypes aType) { return TextOf(LynR12ConfigTexts, aType); }
THWLynR12ConfigTypes LynR12ConfigFromStr(const QString& aText)
{
    return IndexOfExact(LynR12ConfigTexts, aText, hw12c_Rig2);
}
QString LynEBumperTopStr(THWLynEBumperTopTypes aType) { return TextOf(LynEBumperTopTexts, aType); }
THWLynEBumperTopTypes LynEBumperTopFromStr(const QString& aText)
{
    // The fallback is the two-motor bumper hwbt_Motor2Ext1, so an unknown text does not select a
    // single-motor arrangement.
    return IndexOfExact(LynEBumperTopTexts, aText, hwbt_Motor2Ext1);
}
QString LynEBumperBottomStr(THWLynEBumperBottomTypes aType) { return TextOf(LynEBumperBottomTexts, aType); }
THWLynEBumperBottomTypes LynEBumperBottomFromStr(const QString& aText)
{
    return IndexOfExact(LynEBumperBottomTexts, aText, hwbb_Bumper);
}
QString LynELeverStr(THWLynELeverTypes aType) { return TextOf(LynELeverTexts, aType); }
THWLynELeverTypes LynELeverFromStr(const QString& aText) { return IndexOfExact(LynELeverTexts, aText, hwlh_750); }
QString LynR12AngleStr(THWLynR12AngleTypes aType) { return TextOf(LynR12AngleTexts, aType); }
THWLynR12AngleTypes LynR12AngleFromStr(const QString& aText)
{
    return IndexOfExact(LynR12AngleTexts, aText, hw12a_0);
}
QString LynR12AngleDirStr(THWLynR12AngleDirTypes aType) { return TextOf(LynR12AngleDirTexts, aType); }
THWLynR12AngleDirTypes LynR12AngleDirFromStr(const QString& aText)
{
    return IndexOfExact(LynR12AngleDirTexts, aText, hw12a_positive);
}
QString LynK6ConfigStr(THWLynK6ConfigTypes aType) { return TextOf(LynKConfigTexts, aType); }
THWLynK6ConfigTypes LynK6ConfigFromStr(const QString& aText)
{
    return IndexOfExact(LynKConfigTexts, aText, hwK6_Rig1);
}
QString LynK6ExtStr(THWLynK6ExtTypes aType) { return TextOf(LynKExtTexts, aType); }
THWLynK6ExtTypes LynK6ExtFromStr(const QString& aText) { return IndexOfExact(LynKExtTexts, aText, hwK6_ExtRear); }
QString LynK6BumperStr(THWLynK6BumperTypes aType) { return TextOf(LynK6BumperTexts, aType); }
THWLynK6BumperTypes LynK6BumperFromStr(const QString& aText)
{
    return IndexOfExact(LynK6BumperTexts, aText, hwK6_TouringBumper);
}
QString LynK10ConfigStr(THWLynK10ConfigTypes aType) { return TextOf(LynKConfigTexts, aType); }
THWLynK10ConfigTypes LynK10ConfigFromStr(const QString& aText)
{
    return IndexOfExact(LynKConfigTexts, aText, hwK10_Rig1);
}
QString LynK10ExtStr(THWLynK10ExtTypes aType) { return TextOf(LynKExtTexts, aType); }
THWLynK10ExtTypes LynK10ExtFromStr(const QString& aText) { return IndexOfExact(LynKExtTexts, aText, hwK10_ExtRear); }
QString LynK10BumperStr(THWLynK10BumperTypes aType) { return TextOf(LynK10BumperTexts, aType); }
THWLynK10BumperTypes LynK10BumperFromStr(const QString& aText)
{
    return IndexOfExact(LynK10BumperTexts, aText, hwK10_TouringBumper);
}
QString LynK12ConfigStr(THWLynK12ConfigTypes aType) { return TextOf(LynKConfigTexts, aType); }
THWLynK12ConfigTypes LynK12ConfigFromStr(const QString& aText)
{
    return IndexOfExact(LynKConfigTexts, aText, hwK12_Rig1);
}
QString LynK12ExtStr(THWLynK12ExtTypes aType) { return TextOf(LynKExtTexts, aType); }
THWLynK12ExtTypes LynK12ExtFromStr(const QString& aText) { return IndexOfExact(LynKExtTexts, aText, hwK12_ExtRear); }
QString LynK12BumperStr(THWLynK12BumperTypes aType) { return TextOf(LynK12BumperTexts, aType); }
THWLynK12BumperTypes LynK12BumperFromStr(const QString& aText)
{
    return IndexOfExact(LynK12BumperTexts, aText, hwK12_TouringBumper);
}
QString QRTRiggingModeStr(THWQRTRiggingModeTypes aType) { return TextOf(QRTRiggingModeTexts, aType); }
THWQRTRiggingModeTypes QRTRiggingModeFromStr(const QString& aText)
{
    return IndexOfExact(QRTRiggingModeTexts, aText, hwqrt_1Motor_Hoist);
}
QString QRTBumperTopStr(THWQRTBumperTopTypes aType) { return TextOf(QRTBumperTopTexts, aType); }
THWQRTBumperTopTypes QRTBumperTopFromStr(const QString& aText)
{
    return IndexOfExact(QRTBumperTopTexts, aText, hwqrk_NoKbeam);
}
QString QRTK28ModeStr(THWQRTK28ModeTypes aType) { return TextOf(QRTK28ModeTexts, aType); }
THWQRTK28ModeTypes QRTK28ModeFromStr(const QString& aText)
{
    return IndexOfExact(QRTK28ModeTexts, aText, hwqr28_Tension);
}
QString QRTR118MotorStr(THWQRTR118MotorTypes aType) { return TextOf(QRTR118MotorTexts, aType); }
THWQRTR118MotorTypes QRTR118MotorFromStr(const QString& aText)
{
    return IndexOfExact(QRTR118MotorTexts, aText, hwqrR118_1Motor);
}
THWQRTBumperDirTypes QRTBumperDirFromStr(const QString& aText)
{
    return IndexOfExact(QRTBumperDirTexts, aText, hcqrd_Down);
}
THWQRTCompressionTypes QRTCompressionFromStr(const QString& aText)
{
    return IndexOfExact(QRTCompressionTexts, aText, hwqrc_Hoist750);
}

QString QRTBumperDirStr(THWQRTBumperDirTypes aDir, THWQRTRiggingModeTypes aMode, THWQRTBumperTopTypes aTop)
{
    // A single space marks a cell without a choice. It is no entry of the direction table, so
    // QRTBumperDirFromStr reads it back as hcqrd_Down.
    if (aTop == hwqrk_LBumpK28 || !IsQRTDirMode(aMode)) return QStringLiteral(" ");
    return TextOf(QRTBumperDirTexts, aDir);
}

QString QRTCompressionStr(THWQRTCompressionTypes aDevice, THWQRTBumperTopTypes aTop, THWQRTRiggingModeTypes aMode)
{
    // The mode is tested before the accessory, so a mode without a compression device stays blank
    // even with the LBumpK28 accessory.
    if (!IsQRTDirMode(aMode)) return QStringLiteral(" ");
    // With this accessory the text is fixed to the 750 kg hoist, whatever device is passed in.
    if (aTop == hwqrk_LBumpK28) return ResStr(QRTCompressionTexts[hwqrc_Hoist750]);
    return TextOf(QRTCompressionTexts, aDevice);
}

// ================================================================ predicates and small functions

bool IsLynE_OneMotor(const TLynClassicMechRec& aRec)
{
    // The support type is tested too because the record carries the fields of all families at
    // once; the bumper field of a family that is not selected must not count.
    return aRec.SupportType == hms_LynE &&
           (aRec.LynEBumperTopType == hwbt_Motor1Ext1 || aRec.LynEBumperTopType == hwbt_Motor1Ext1F);
}

bool IsLynE_FrontExt(const TLynClassicMechRec& aRec)
{
    // The three types with the F suffix form the group. Set_LynEMixType relies on this to keep the
    // extension on its side when it changes the type.
    return aRec.SupportType == hms_LynE &&
           (aRec.LynEBumperTopType == hwbt_Motor1Ext1F || aRec.LynEBumperTopType == hwbt_Motor2Ext1F ||
            aRec.LynEBumperTopType == hwbt_Motor2Ext2F);
}

bool IsLynR12_OneRigPoint(const TLynClassicMechRec& aRec)
{
    return aRec.SupportType == hms_LynR12 && aRec.LynR12ConfigType == hw12c_Rig1;
}

bool IsLynR12_Fixed(const TLynClassicMechRec& aRec)
{
    return aRec.SupportType == hms_LynR12 &&
           (aRec.LynR12ConfigType == hw12c_FixedRigid || aRec.LynR12ConfigType == hw12c_FixedCable ||
            aRec.LynR12ConfigType == hw12c_FixedRigid_ST);
}

bool IsLynK6_OneRigPoint(const TLynClassicMechRec& aRec)
{
    return aRec.SupportType == hms_LynK6 && aRec.LynK6ConfigType == hwK6_Rig1;
}

bool IsLynK10_OneRigPoint(const TLynClassicMechRec& aRec)
{
    return aRec.SupportType == hms_LynK10 && aRec.LynK10ConfigType == hwK10_Rig1;
}

bool IsLynK12_OneRigPoint(const TLynClassicMechRec& aRec)
{
    return aRec.SupportType == hms_LynK12 && aRec.LynK12ConfigType == hwK12_Rig1;
}

bool IsQRTOneRigPoint(const TLynQRTMechRec& aRec, bool aSubOnly)
{
    // For an array of subs only, the R118 motor choice decides alone and the rigging mode is
    // ignored.
    if (aSubOnly) return aRec.R118MotorType == hwqrR118_1Motor;
    return aRec.RiggingMode == hwqrt_1Motor_Hoist || aRec.RiggingMode == hwqrt_FlexaBumper ||
           aRec.RiggingMode == hwqrt_1Motor_Fixed;
}

bool IsQRTFlexaBumper(const TLynQRTMechRec& aRec) { return aRec.RiggingMode == hwqrt_FlexaBumper; }

bool IsQRTFixed(const TLynQRTMechRec& aRec)
{
    return aRec.RiggingMode == hwqrt_2Motors_Fixed || aRec.RiggingMode == hwqrt_1Motor_Fixed;
}

bool IsQRTBumperUp(const TLynQRTMechRec& aRec) { return aRec.BumperDirType == hcqrd_Up; }

THWQRTCompressionTypes QRTCompressionType(const TLynQRTMechRec& aRec)
{
    // Only the two-motor chain mode uses the second field; every other mode, the fixed ones
    // included, answers with the hoist field.
    return aRec.RiggingMode == hwqrt_2Motors_Chain ? aRec.CompressionType2 : aRec.CompressionType1;
}

bool IsQRTHoistOrFlexa(THWQRTRiggingModeTypes aMode)
{
    return aMode == hwqrt_1Motor_Hoist || aMode == hwqrt_2Motors_Hoist || aMode == hwqrt_FlexaBumper;
}

bool IsQRTChain(THWQRTRiggingModeTypes aMode) { return aMode == hwqrt_2Motors_Chain; }

bool IsQRTFlexaOrOneMotorFixed(THWQRTRiggingModeTypes aMode)
{
    return aMode == hwqrt_FlexaBumper || aMode == hwqrt_1Motor_Fixed;
}

// These are the codes that QRTRule_DownOnly gives the LBumpK28 accessory with one motor: 18 with
// hoist, 20 fixed. Its two-motor codes 17 and 19 do not count.
bool IsQRTLBumpMode(int32_t aBumperMode) { return aBumperMode == 18 || aBumperMode == 20; }

// Both limits are allowed; a NaN fails the comparisons and is rejected.
bool IsLynEBridleLengthValid(double aLength) { return aLength >= 0.5 && aLength <= 1.0; }

double LynR12BumpToTopAngle(THWLynR12AngleTypes aStep, THWLynR12AngleDirTypes aDir)
{
    // The enumerator's value is the angle itself, so step 3 gives 3 or, with negative angles, -3.
    // A direction outside the two gives 0.
    const double step = static_cast<double>(aStep);
    if (aDir == hw12a_positive) return step;
    if (aDir == hw12a_negative) return -step;
    return 0;
}

THWGCRec RotateGC(const THWGCRec& aPoint, double c, double s)
{
    // Rotation about the origin by the angle whose cosine is c and sine is s. A quarter turn (c =
    // 0, s = 1) takes the point (1, 0) to (0, 1), so a positive angle turns +x towards +z.
    return {aPoint.x * c - aPoint.z * s, aPoint.x * s + aPoint.z * c};
}

THWGCRec RotateGCAngle(const THWGCRec& aPoint, double aAngle)
{
    // For a single point; with many points at one angle, RotateGC saves computing sine and cosine
    // again.
    return RotateGC(aPoint, std::cos(aAngle), std::sin(aAngle));
}

void Set_QRTCompressionType(THWQRTCompressionTypes aDevice, TLynQRTMechRec& aRec)
{
    // The device must suit the rigging mode: a chain offered in a hoist mode, or a hoist in the
    // chain mode, is ignored and the record stays as it was. In the fixed modes nothing is stored.
    if (IsQRTHoistOrFlexa(aRec.RiggingMode)) {
        if (aDevice == hwqrc_Hoist750 || aDevice == hwqrc_Hoist1500) aRec.CompressionType1 = aDevice;
    } else if (aRec.RiggingMode == hwqrt_2Motors_Chain) {
        if (aDevice == hwqrc_Chain1500 || aDevice == hwqrc_Chain3000) aRec.CompressionType2 = aDevice;
    }
}

// ---------------------------------------------------------------- E family

THWLynEBumperTopSet LynEBumperTopChoices(TLynEMixedArrTypes aMixType)
{
    // Must agree with Set_LynEMixType, which forces the types listed for the bass and mixed
    // arrays; a type offered here but rejected there would jump back after being chosen.
    switch (aMixType) {
    case hwar_ArrayOnly:
        return {hwbt_Motor1Ext1, hwbt_Motor2Ext1, hwbt_Motor2Ext2, hwbt_Motor1Ext1F, hwbt_Motor2Ext1F,
                hwbt_Motor2Ext2F};
    case hwar_MixedArrayBottom:
    case hwar_MixedBassBottom:
    case hwar_BassOnly: return {hwbt_Motor2Ext2, hwbt_Motor2Ext2F};
    }
    // Reached only by a value outside the cases above; the empty set then offers nothing.
    return {};
}

bool Set_LynEMixType(TLynEMixedArrTypes aMixType, TLynClassicMechRec& aRec)
{
    // Records of other families are left untouched and reported as unchanged.
    if (aRec.SupportType != hms_LynE) return false;
    bool changed = false;
    if (aRec.MixType != aMixType) {
        aRec.MixType = aMixType;
        changed = true;
    }
    const bool mixed =
        aMixType == hwar_MixedArrayBottom || aMixType == hwar_MixedBassBottom || aMixType == hwar_BassOnly;
    if (mixed && aRec.LynEBumperTopType != hwbt_Motor2Ext2 && aRec.LynEBumperTopType != hwbt_Motor2Ext2F) {
        // IsLynE_FrontExt reads the old bumper type, so it has to be asked before the assignment
        // below. A front type such as hwbt_Motor1Ext1F becomes hwbt_Motor2Ext2F, the others
        // hwbt_Motor2Ext2.
        const THWLynEBumperTopTypes top = IsLynE_FrontExt(aRec) ? hwbt_Motor2Ext2F : hwbt_Motor2Ext2;
        if (aRec.LynEBumperTopType != top) {
            aRec.LynEBumperTopType = top;
            changed = true;
        }
    }
    // Starts from the present bottom bumper, so a mix type that neither of the next two lines
    // names leaves it unchanged.
    THWLynEBumperBottomTypes bottom = aRec.LynEBumperBottomType;
    if (aMixType == hwar_ArrayOnly || aMixType == hwar_MixedArrayBottom) bottom = hwbb_Bumper;
    if (aMixType == hwar_MixedBassBottom || aMixType == hwar_BassOnly) bottom = hwbb_BumperExt3;
    if (aRec.LynEBumperBottomType != bottom) {
        aRec.LynEBumperBottomType = bottom;
        changed = true;
    }
    // True only when a field really got another value, so a repeated call with the same mix type
    // returns false.
    return changed;
}

// ================================================================ QRT rules

THWQRTRuleRec QRTRule_General(int32_t aNumArrays, TLynQRTMechRec& aRec)
{
    THWQRTRuleRec res;
    // The limit that remains when no case applies, such as hwqrt_1Motor_Fixed or an array count
    // outside 1 to 3 in the hoist and chain modes.
    res.Limits = {hcqrq_F12};
    const int32_t a = aNumArrays;
    // Two separate tests rather than one and its negation: a direction value outside both matches
    // no direction-dependent rule, and no such code is set.
    const bool down = aRec.BumperDirType == hcqrd_Down;
    const bool up = aRec.BumperDirType == hcqrd_Up;
    // References into the record: the assignments below are the correction the caller receives,
    // not local work.
    THWQRTBumperTopTypes& top = aRec.BumperTopType;
    THWQRTK28ModeTypes& k28 = aRec.K28ModeType;
    // In one column a K28 mode that is not allowed becomes compression.
    auto allowK28 = [&k28] {
        if (k28 == hwqr28_NotAllowed) k28 = hwqr28_Compression;
    };

    // Apart from the light-weight and flexa bumpers, the positive configuration numbers are the
    // array count times 100 plus the bumper mode times 10: two arrays in mode 3 give 230. In the
    // two-motor hoist and chain modes a single array adds 1 when K28 is not in tension, as in 131.
    switch (aRec.RiggingMode) {
    case hwqrt_1Motor_Hoist:
        if (a == 1 && (down || up)) {
            // The configuration depends on the direction only; K28 and the accessory are then
            // forced, whatever was chosen before.
            SetResult(res, down ? 1 : 2, down ? 110 : 120, {hcqrq_F28});
            k28 = hwqr28_Compression;
            top = hwqrk_NoKbeam;
        } else if (a == 2 && (down || up)) {
            // the light-weight bumper at the rear (down) or at the front (up); any other accessory is removed
            const THWQRTBumperTopTypes lwb = down ? hwqrk_LWBrear : hwqrk_LWBfront;
            // The accessory is corrected before the result is chosen, because the next line tests
            // it. A rear light-weight bumper left over after switching the direction to up is
            // removed here and the plain configuration 220 results.
            if (top != lwb) top = hwqrk_NoKbeam;
            if (top == lwb) SetResult(res, down ? 8 : 9, down ? 211 : 221, {hcqrq_F12, hcqrq_K28_F3});
            else SetResult(res, down ? 1 : 2, down ? 210 : 220, {hcqrq_F12, hcqrq_K28_F3});
            k28 = hwqr28_Tension;
        } else if (a == 3) {
            // Three arrays have no arrangement on a single motor: mode -2 and configuration -1
            // stand in place of the positive codes.
            SetResult(res, -2, -1, {hcqrq_F12});
            k28 = hwqr28_NotAllowed;
        }
        break;

    case hwqrt_2Motors_Hoist:
        if (a == 1 && (down || up)) {
            top = down ? hwqrk_NoKbeam : hwqrk_KBfront;
            // K28 is tested before it is corrected: tension selects 130 or 160 with a K28 limit.
            // Any other value selects 131 or 161 without one, and only then is a mode that is not
            // allowed turned into compression.
            if (k28 == hwqr28_Tension) {
                SetResult(res, down ? 3 : 6, down ? 130 : 160, {hcqrq_F28, hcqrq_K28_F3});
            } else {
                SetResult(res, down ? 3 : 6, down ? 131 : 161, {hcqrq_F28});
                allowK28();
            }
        } else if (a == 2 && (down || up)) {
            const THWQRTBumperTopTypes lwb = down ? hwqrk_LWBrear : hwqrk_LWBfront;
            if (top != lwb) top = hwqrk_NoKbeam;
            if (top == lwb) SetResult(res, down ? 10 : 11, down ? 231 : 232, {hcqrq_F12, hcqrq_K28_F3});
            else SetResult(res, down ? 3 : 6, down ? 230 : 260, {hcqrq_F28, hcqrq_K28_F3});
            k28 = hwqr28_Tension;
        } else if (a == 3 && (down || up)) {
            // With three arrays K28 is no longer a choice, so its mode is overwritten together
            // with the accessory, and the limit set changes to the F0 member.
            SetResult(res, down ? 3 : 6, down ? 330 : 360, {hcqrq_F28, hcqrq_K28_F0});
            k28 = hwqr28_NotAllowed;
            top = down ? hwqrk_NoKbeam : hwqrk_KBfront;
        }
        break;

    case hwqrt_2Motors_Chain:
        // In the chain mode the accessory follows from the direction alone, for every array count,
        // so it is set before the count is looked at.
        if (down) top = hwqrk_Mlink;
        if (up) top = hwqrk_Ptilt;
        if (!down && !up) break;
        if (a == 1) {
            if (k28 == hwqr28_Tension) {
                SetResult(res, down ? 4 : 5, down ? 140 : 150, {hcqrq_F28, hcqrq_K28_F3});
            } else {
                SetResult(res, down ? 4 : 5, down ? 141 : 151, {hcqrq_F28});
                allowK28();
            }
        } else if (a == 2) {
            SetResult(res, down ? 4 : 5, down ? 240 : 250, {hcqrq_F28, hcqrq_K28_F3});
            k28 = hwqr28_Tension;
        } else if (a == 3) {
            SetResult(res, down ? 4 : 5, down ? 340 : 350, {hcqrq_F28, hcqrq_K28_F0});
            k28 = hwqr28_NotAllowed;
        }
        break;

    case hwqrt_2Motors_Fixed:
        if (a == 1) {
            SetResult(res, 7, 170, {hcqrq_F28, hcqrq_K28_F3});
            k28 = hwqr28_Tension;
            top = hwqrk_NoKbeam;
        } else if (a == 2) {
            // The direction plays no part in this fixed mode, so either side of the light-weight
            // bumper is kept here and selects the configuration, 271 for the rear and 272 for the
            // front.
            if (top != hwqrk_LWBrear && top != hwqrk_LWBfront) top = hwqrk_NoKbeam;
            if (top == hwqrk_LWBrear) SetResult(res, 12, 271, {hcqrq_F12, hcqrq_K28_F3});
            else if (top == hwqrk_LWBfront) SetResult(res, 13, 272, {hcqrq_F12, hcqrq_K28_F3});
            else SetResult(res, 7, 270, {hcqrq_F28, hcqrq_K28_F3});
            k28 = hwqr28_Tension;
        } else if (a == 3) {
            SetResult(res, 7, 370, {hcqrq_F28, hcqrq_K28_F0});
            k28 = hwqr28_NotAllowed;
            top = hwqrk_NoKbeam;
        }
        break;

    case hwqrt_FlexaBumper:
        // The result needs a count from 1 to 3 and a known direction, while K28 and the accessory
        // below are forced in any case.
        if (a >= 1 && a <= 3 && (down || up)) SetResult(res, down ? 15 : 16, down ? 10 : 20, {hcqrq_F8});
        k28 = hwqr28_Compression;
        top = hwqrk_NoKbeam;
        break;

    // No rule in a general array: the result keeps its defaults with the limit set at the top, and
    // the record is not changed.
    case hwqrt_1Motor_Fixed: break;
    }
    return res;
}

THWQRTRuleRec QRTRule_DownOnly(TLynQRTMechRec& aRec)
{
    THWQRTRuleRec res;
    res.Limits = {hcqrq_K28_F24};
    const bool down = aRec.BumperDirType == hcqrd_Down;
    const bool up = aRec.BumperDirType == hcqrd_Up;
    THWQRTBumperTopTypes& top = aRec.BumperTopType;
    THWQRTK28ModeTypes& k28 = aRec.K28ModeType;
    // Has to precede the switch, whose hoist and fixed cases tell only these two accessories
    // apart. An accessory left over from a general array falls back to hwqrk_NoKbeam.
    if (top != hwqrk_NoKbeam && top != hwqrk_LBumpK28) top = hwqrk_NoKbeam;

    switch (aRec.RiggingMode) {
    case hwqrt_1Motor_Hoist:
        // The LBumpK28 accessory goes first and takes no account of the direction; only without it
        // do the direction's own codes 1 and 2 apply.
        if (top == hwqrk_LBumpK28) {
            SetResult(res, 18, 40, {hcqrq_K28_F9});
            k28 = hwqr28_Compression;
        } else if (down || up) {
            SetResult(res, down ? 1 : 2, down ? 11 : 12, {hcqrq_K28_F24});
            k28 = hwqr28_Compression;
        }
        break;
    case hwqrt_2Motors_Hoist:
        if (top == hwqrk_LBumpK28) {
            SetResult(res, 17, 39, {hcqrq_K28_F9});
            k28 = hwqr28_Compression;
        } else if (down) {
            SetResult(res, 3, 13, {hcqrq_K28_F24});
            k28 = hwqr28_Compression;
        } else if (up) {
            SetResult(res, 6, 16, {hcqrq_K28_F24});
            k28 = hwqr28_Compression;
            // The reduction before the switch removes this accessory on each call and this line
            // puts it back, so applying the rules repeatedly gives the same record.
            top = hwqrk_KBfront;
        }
        break;
    case hwqrt_2Motors_Chain:
        if (down || up) {
            SetResult(res, down ? 4 : 5, down ? 14 : 15, {hcqrq_K28_F24});
            k28 = hwqr28_Compression;
            // Overrides an LBumpK28 choice as well: with the chain the direction dictates the
            // accessory.
            top = down ? hwqrk_Mlink : hwqrk_Ptilt;
        }
        break;
    case hwqrt_2Motors_Fixed:
        if (top == hwqrk_LBumpK28) SetResult(res, 19, 41, {hcqrq_K28_F9});
        else SetResult(res, 7, 17, {hcqrq_K28_F24});
        k28 = hwqr28_Tension;
        break;
    case hwqrt_FlexaBumper:
        if (down || up) SetResult(res, down ? 15 : 16, down ? 10 : 20, {hcqrq_F8});
        k28 = hwqr28_Compression;
        top = hwqrk_NoKbeam;
        break;
    case hwqrt_1Motor_Fixed:
        SetResult(res, 20, 42, {hcqrq_K28_F9});
        k28 = hwqr28_Tension;
        // The opposite of the other fixed mode: the accessory is forced rather than chosen, and
        // the codes 20 and 42 do not depend on it.
        top = hwqrk_LBumpK28;
        break;
    }
    return res;
}

THWQRTRuleRec QRTRule_SubOnly(TLynQRTMechRec& aRec)
{
    THWQRTRuleRec res;
    res.Limits = {hcqrq_R118_F18};
    // Set before the arrangement is examined, so it holds for an unknown arrangement too.
    aRec.K28ModeType = hwqr28_NotAllowed;
    // the configuration group of the arrangement: 0 one unit, 1 two, 2 back to back, 3 three; -1 unknown
    int32_t group = -1;
    switch (aRec.R118Type) {
    case qrtsr_FR: group = 0; break;
    case qrtsr_FRFR:
    case qrtsr_BAFR:
    case qrtsr_FRBA: group = 1; break;
    case qrtsr_FRBA_B2B: group = 2; break;
    case qrtsr_FRFRFR:
    case qrtsr_BAFRFR:
    case qrtsr_FRFRBA: group = 3; break;
    }
    if (aRec.R118MotorType == hwqrR118_1Motor) {
        aRec.BumperTopType = hwqrk_Mlink;
        // Indexed by group. Back to back has its own number 182 on one motor, between those for
        // two units and for three.
        constexpr std::array<int32_t, 4> configs = {180, 280, 182, 380};
        if (group >= 0) SetResult(res, 14, configs[size_t(group)], res.Limits);
    } else if (aRec.R118MotorType == hwqrR118_2Motors) {
        aRec.BumperTopType = hwqrk_Ptilt;
        // The -1 only keeps the positions aligned with the groups. Group 2 is excluded below, so
        // back to back on two motors leaves the result at its defaults with the R118 limit.
        constexpr std::array<int32_t, 4> configs = {181, 281, -1, 381};
        if (group >= 0 && group != 2) SetResult(res, 7, configs[size_t(group)], res.Limits);
    }
    return res;
}

THWQRTRuleRec QRTRule(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, TLynQRTMechRec& aRec)
{
    // The order matters when both flags are set: down-only wins. The array count is used by the
    // general rules alone.
    if (aDownOnly) return QRTRule_DownOnly(aRec);
    if (aSubOnly) return QRTRule_SubOnly(aRec);
    return QRTRule_General(aNumArrays, aRec);
}

void Calc_QRTRiggingMode(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, TLynQRTMechRec& aRec)
{
    // Called for its effect on the record; the looked-up codes are dropped. QRTMechConfig and
    // QRTBumperMode do the reverse.
    QRTRule(aNumArrays, aDownOnly, aSubOnly, aRec);
}

int32_t QRTMechConfig(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, const TLynQRTMechRec& aRec)
{
    // The rules write to their record, so a question asked through a const reference needs a copy.
    // The code returned belongs to the corrected settings, which may differ from those passed in.
    TLynQRTMechRec copy = aRec;
    return QRTRule(aNumArrays, aDownOnly, aSubOnly, copy).Config;
}

int32_t QRTBumperMode(int32_t aNumArrays, bool aDownOnly, bool aSubOnly, const TLynQRTMechRec& aRec)
{
    TLynQRTMechRec copy = aRec;
    return QRTRule(aNumArrays, aDownOnly, aSubOnly, copy).BumperMode;
}

THWQRTBumperTopSet QRTBumperTopChoices(int32_t aNumArrays, const TLynQRTMechRec& aRec)
{
    const int32_t a = aNumArrays;
    // Outside one to three arrays there is nothing to offer, whatever the mode.
    if (a < 1 || a > 3) return {};
    const bool up = aRec.BumperDirType == hcqrd_Up;
    switch (aRec.RiggingMode) {
    case hwqrt_1Motor_Hoist:
        // A single value means the rules dictate the accessory; the set has several only where the
        // user has a choice.
        if (a == 1) return {hwqrk_NoKbeam};
        if (a == 2) return up ? THWQRTBumperTopSet{hwqrk_NoKbeam, hwqrk_LWBfront}
                              : THWQRTBumperTopSet{hwqrk_NoKbeam, hwqrk_LWBrear};
        return {};
    case hwqrt_2Motors_Hoist:
        if (a == 2) return up ? THWQRTBumperTopSet{hwqrk_KBfront, hwqrk_LWBfront}
                              : THWQRTBumperTopSet{hwqrk_NoKbeam, hwqrk_LWBrear};
        return up ? THWQRTBumperTopSet{hwqrk_KBfront} : THWQRTBumperTopSet{hwqrk_NoKbeam};
    case hwqrt_2Motors_Chain: return up ? THWQRTBumperTopSet{hwqrk_Ptilt} : THWQRTBumperTopSet{hwqrk_Mlink};
    case hwqrt_2Motors_Fixed:
        if (a == 2) return {hwqrk_NoKbeam, hwqrk_LWBfront, hwqrk_LWBrear};
        return {hwqrk_NoKbeam};
    case hwqrt_FlexaBumper: return {hwqrk_NoKbeam};
    case hwqrt_1Motor_Fixed: return {};
    }
    return {};
}

THWQRTBumperTopSet QRTBumperTopChoices_DownOnly(const TLynQRTMechRec& aRec)
{
    // Anything that is not up is treated as down here, unlike in the rules, which test both
    // directions.
    const bool up = aRec.BumperDirType == hcqrd_Up;
    switch (aRec.RiggingMode) {
    case hwqrt_1Motor_Hoist:
    case hwqrt_2Motors_Fixed: return {hwqrk_NoKbeam, hwqrk_LBumpK28};
    case hwqrt_2Motors_Hoist:
        return up ? THWQRTBumperTopSet{hwqrk_KBfront, hwqrk_LBumpK28}
                  : THWQRTBumperTopSet{hwqrk_NoKbeam, hwqrk_LBumpK28};
    case hwqrt_2Motors_Chain: return up ? THWQRTBumperTopSet{hwqrk_Ptilt} : THWQRTBumperTopSet{hwqrk_Mlink};
    case hwqrt_FlexaBumper: return {hwqrk_NoKbeam};
    case hwqrt_1Motor_Fixed: return {hwqrk_LBumpK28};
    }
    return {};
}

THWQRTBumperTopSet QRTBumperTopChoices_SubOnly(const TLynQRTMechRec& aRec)
{
    return aRec.R118MotorType == hwqrR118_1Motor ? THWQRTBumperTopSet{hwqrk_Mlink} : THWQRTBumperTopSet{hwqrk_Ptilt};
}

// ---------------------------------------------------------------- QRT force helpers

double QRTLeverForce(double aMoment) { return aMoment / 0.41; }

double QRTBottomBumperS2(int32_t aIndex, const std::vector<double>& aMoments, double h, double v, double r, double c,
                         double s)
{
    // An index outside the moments counts as moment 0 rather than an error, so the formula also
    // works where no neighbouring moment exists.
    const double m = (aIndex >= 0 && size_t(aIndex) < aMoments.size()) ? aMoments[size_t(aIndex)] : 0.0;
    // The lever (0.503, 0.094) is turned by the angle of c and s exactly as in RotateGC. The
    // moment is then the turned x times v, less the turned z times (h - r), less m; QRTLeverForce
    // makes a force of it.
    return QRTLeverForce(v * (0.503 * c - 0.094 * s) + (h - r) * (-0.503 * s - 0.094 * c) - m);
}

void QRTConnectionForces(double h, double v, double& aC1, double& aC2)
{
    // Each result is the length of a vector of two components at right angles, both sharing 0.25 *
    // v, so signs drop out. With h = 0 and v = 36 the first component is 35 and the second 9 in
    // both, about 36.1 each.
    aC1 = std::sqrt(std::pow((v - h) * 35.0 / 36.0, 2) + std::pow(0.25 * v, 2));
    aC2 = std::sqrt(std::pow((7 * v - 3.4 * h) * 5.0 / 36.0, 2) + std::pow(0.25 * v, 2));
}

double QRTInternalBarRatio(TLynArraySpeakerTypes aKind, double h, double v)
{
    switch (aKind) {
    case kpa_Main:
    // The two forces are rated separately and their shares added, each by magnitude so that push
    // and pull count alike. For v = 899 and h = 677 the sum is 0.1 + 0.1 = 0.2.
    case kpa_Bass: return std::fabs(v) / 8990 + std::fabs(h) / 6770;
    case kpa_Down: return std::fabs(v) / 3750 + std::fabs(h) / 5440;
    case kpa_Sub: return std::fabs(v) / 8110 + std::fabs(h) / 6110;
    }
    return 0;
}

int32_t QRTEquivalentCount(int32_t aMain, int32_t aBass, int32_t aDown, int32_t aSub, bool aK28Compression)
{
    // exact in doubles for every 32-bit count
    double n = double(aMain) + double(aBass) + double(aSub) * 2;
    // Down units count only under K28 compression, as four thirds each. Two main, one bass and one
    // down give 4.33, cut to 4; multiplying before dividing keeps multiples of three exact.
    if (aK28Compression) n += double(aDown) * 4 / 3;
    return CheckedCast<int32_t>(std::trunc(n));
}

bool QRTEquivalentCount8Ok(int32_t aMain, int32_t aBass, int32_t aDown, int32_t aSub)
{
    const double n = double(aMain) + double(aBass) + double(aDown) * 2 / 3 + double(aSub) * 2;
    // Down units weigh two thirds here. The fraction is dropped before the comparison: seven main
    // and two down give 8.33 and pass as 8, while three down make 9 and fail.
    return CheckedCast<int32_t>(std::trunc(n)) < 9;
}

int32_t QRTPositionState(double x)
{
    // The outer range is tested first, since every value beyond it is beyond the inner one too.
    // 11.7 gives 1 and 12.5 gives 2, while the limits themselves still belong to the milder state.
    if (x < -2 || x > 12) return 2;
    if (x < -1.5 || x > 11.5) return 1;
    return 0;
}

double QRTRoundPosition(double x)
{
    const double ax = std::fabs(x);
    const double sign = x < 0 ? -1.0 : 1.0;
    // Up to 1 the grid is one half, rounded by magnitude so that both sides behave alike: 0.2
    // gives 0, -0.6 gives -0.5 and 0.8 gives 1. Above 1 the value passes through RoundSignificant5
    // in tenths.
    if (ax < 0.25) return 0;
    if (ax < 0.75) return sign * 0.5;
    if (ax <= 1) return sign;
    return sign * 0.1 * RoundSignificant5(ax * 10);
}

// ================================================================ wind

int32_t WindSign(THWWindTypes aType)
{
    if (aType == hww_front) return -1;
    if (aType == hww_rear) return 1;
    return 0;
}

THWMechCalc_WindForces::THWMechCalc_WindForces(THWWindTypes aWindType, THWWindSpeedTypes aSpeedType)
{
    FHasWind = aWindType != hww_None;
    // Without wind the speed type is not looked at, so an invalid one does no harm.
    if (!FHasWind) return;
    if (aSpeedType >= WindSpeedValues.size()) {
        // A constructor outside the guarded calculation should not throw, so the bad speed type is
        // carried as NaN; a force computed from it then fails the finite check and ends in the
        // calculation error.
        FPressureFactor = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double v = WindSpeedValues[aSpeedType] / 3.6;
    // Signed by direction, negative from the front and positive from the rear. A table value of 72
    // gives v = 20 and a magnitude of 1.3 * 400 / 1.6 = 325; a type that is neither front nor rear
    // gives 0.
    FPressureFactor = WindSign(aWindType) * 1.3 * v * v / 1.6;
}

// ================================================================ calculator base

QString MechDebugFileName() { return ResStr(MechStr::SDebugFileName); }

THWMechCalc_Base::THWMechCalc_Base(const QString& aTag) : FTestFileStr(aTag) {}

THWMechCalc_Base::~THWMechCalc_Base() = default;

void THWMechCalc_Base::Add_DebugHeading(const QString& aTitle)
{
    // Each trace method tests the switch itself, so callers can trace unconditionally and nothing
    // is collected while it is off.
    if (!OutputMechDebug) return;
    const QString rule(60, QLatin1Char('_'));
    const QString blank = QStringLiteral(" ");
    FTestLines << blank << rule << blank << (aTitle.isEmpty() ? MechDebugFileName() : aTitle) << blank << rule
               << blank;
}

void THWMechCalc_Base::Add_DebugValue(const QString& aName, const QString& aLabel, double aValue)
{
    if (!OutputMechDebug) return;
    FTestLines << aName + QStringLiteral("\t") + aLabel + QStringLiteral("\t") + Format(QStringLiteral("%.5g"), {aValue});
}

void THWMechCalc_Base::Add_DebugBlank()
{
    if (OutputMechDebug) FTestLines << QStringLiteral(" ");
}

void THWMechCalc_Base::Add_DebugLine(const QString& aLine)
{
    if (OutputMechDebug) FTestLines << aLine;
}

void THWMechCalc_Base::Save_DebugFile() const
{
    if (!OutputMechDebug) return;
    try {
        QByteArray data;
        for (const QString& line : FTestLines) data += line.toUtf8() + '\n';
        SaveBytesToFile(GetAppDataFolder() + MechDebugFileName(), data);
    } catch (const Exception&) {
        // the trace is a developer's aid: a folder that cannot be written loses only the trace
    }
}

// ================================================================ checked arithmetic

void RaiseMechInputError()
{
    // Throws the type that MechRunCalculation catches, so rejected input takes the same way out as
    // a numeric failure.
    throw EMathError(QStringLiteral("The input of the mechanical calculation is out of range"));
}

double MechChecked(double x)
{
    // Stops NaN and infinity where they arise, before later comparisons could hide them.
    if (!std::isfinite(x)) [[unlikely]] RaiseFloatOverflow();
    return x;
}

double MechDiv(double a, double b)
{
    // Tested beforehand because a floating-point division by zero would not throw by itself; the
    // quotient is still checked, since a tiny divisor can overflow.
    if (b == 0) [[unlikely]] RaiseZeroDivide();
    return MechChecked(a / b);
}

// The check is essential: std::max compares with less-than, so a NaN in x would be dropped
// silently and the old maximum kept.
void MechTakeMax(double x, double& m) { m = std::max(m, MechChecked(x)); }

void MechWorkingLoadAndSafetyFactor(double aMaxWorkingLoad, double aSafetyFactor, double& aWL, double& aSF)
{
    // The load is in percent and rounded to a whole number first; the factor then uses the rounded
    // value, so both displayed figures agree. 79.6 becomes 80, and a factor of 4 gives 40 / 0.8 =
    // 50, stored as 5.0. A load that rounds to 0 raises.
    aWL = std::trunc(MechChecked(aMaxWorkingLoad) + 0.5);
    aSF = std::trunc(MechDiv(aSafetyFactor * 10, aWL * 0.01) + 0.5) * 0.1;
}

bool MechRunCalculation(const std::function<void()>& aSteps,
                        const std::function<void(void (*aVisit)(double&))>& aForEachResult)
{
    try {
        aSteps();
        // A second net for results stored without MechChecked. aForEachResult must visit every
        // result field, because one left out is neither checked here nor cleaned below.
        aForEachResult([](double& x) { MechChecked(x); });
        return false;
    } catch (const EMathError&) {
        // Only the non-finite results are cleared; finite ones from the completed steps remain, so
        // the returned flag, not the values, tells whether they may be used. Exceptions of other
        // types pass on to the caller.
        aForEachResult([](double& x) {
            if (!std::isfinite(x)) x = 0;
        });
        return true;
    }
}

// ================================================================ statics of the hanging body

void THWMechBody::Add(double aFx, double aFz, const THWGCRec& aAt)
{
    FFx += aFx;
    FFz += aFz;
    // Moments are kept about the origin, so loads can be added in any order and the moment about
    // another point taken later. A vertical load of 530 at x = 0.345 adds 182.85.
    FM += aAt.x * aFz - aAt.z * aFx;
}

void THWMechBody::AddFaceWind(double aW, double aH, double aPsi, const THWGCRec& aTop)
{
    const double s = std::sin(aPsi), c = std::cos(aPsi), f = aW * aH;
    // The force stands at right angles to the face and acts at half its height. With psi = 0, aW =
    // 100 and aH = 0.25 it is 25 towards negative x, 0.125 below aTop.
    Add(-f * c, -f * s, {aTop.x - 0.5 * aH * s, aTop.z + 0.5 * aH * c});
}

double THWMechBody::BalancingForceX(const THWGCRec& aPoint, double aZ) const
{
    // A horizontal force has its vertical distance from the point as lever. If it acts at the
    // height of the point it can balance nothing, and MechDiv raises for the zero lever.
    return MechDiv(MomentAbout(aPoint), aZ - aPoint.z);
}

THWMechTwoPointReactions MechTwoPointReactions(const THWMechBody& aBody, const THWGCRec& p1, const THWGCRec& p2)
{
    // each chain pulls against the loads in the direction of their sum: the
    // reaction of point i is -(t, 1) V_i with t the ratio of the horizontal
    // load to the vertical one; the moment about p1 gives V2
    THWMechTwoPointReactions r;
    // Raises when the vertical loads add up to 0, where chains parallel to the load sum would have
    // no finite slope.
    const double t = MechDiv(aBody.Fx(), aBody.Fz());
    // The divisor is the lever of the second chain about p1, corrected for its slope. It is 0, and
    // raises, when p2 lies on the line of the first chain. Without wind, points 1 m apart and 1000
    // N acting 0.25 m from p1 give V2 = 250 and V1 = 750.
    r.V2 = MechDiv(aBody.MomentAbout(p1), (p2.x - p1.x) - t * (p2.z - p1.z));
    r.V1 = aBody.Fz() - r.V2;
    // V1 and V2 are the vertical loads carried, positive in tension, whereas H1 and H2 are the
    // reactions and so point against the horizontal load.
    r.H1 = -t * r.V1;
    r.H2 = -t * r.V2;
    return r;
}

// A single chain swings into the direction of the load sum, so it carries the full resultant and
// not only the vertical part.
double MechOnePointLoad(const THWMechBody& aBody) { return std::hypot(aBody.Fx(), aBody.Fz()); }

// ================================================================ ranges of the inputs

bool MechBumperAngleOK(double aDegrees) { return std::isfinite(aDegrees) && std::fabs(aDegrees) < 90; }

bool MechRigAnglesOK(const TLynRigAngleArr& aDegrees, int32_t n, const THWMechProductLimits& aProduct)
{
    // Entry 0 is the bumper angle and may be negative; the angles between cabinets that follow may
    // not.
    if (!MechBumperAngleOK(aDegrees[0])) return false;
    // the angles come from the links' tables: a tolerance for their decimals only
    constexpr double tol = 1e-9;
    for (int32_t i = 1; i < n && i < LynArrayMaxCabinets; ++i) {
        const double a = aDegrees[size_t(i)];
        // a NaN fails the comparisons
        if (!(a >= -tol)) return false;
        // Known products are held to their own largest splay, others only to less than 90 degrees.
        // The negated comparisons are deliberate: rewritten as a > limit they would let a NaN
        // through.
        if (aProduct.Known ? !(a <= aProduct.MaxSplay + tol) : !(a < 90)) return false;
    }
    return true;
}

int32_t MechMaxUnits(const TKPArrayMaxUnitsRec& aMaxUnits, TKPMaxUnitTypes aMaxUnitType)
{
    int32_t n;
    switch (aMaxUnitType) {
    case kpmu_SingleMotor: n = aMaxUnits.SingleMotor; break;
    case kpmu_FixedInstallation: n = aMaxUnits.FixedInstallation; break;
    case kpmu_FlexaBumper: n = aMaxUnits.FlexaBumper; break;
    default: n = aMaxUnits.Standard; break;
    }
    // 0 means that the product states no separate limit for this kind of rigging, so the standard
    // one applies.
    return n != 0 ? n : aMaxUnits.Standard;
}

int32_t MechRoleMaxUnits(const TKPArrayMaxUnitsRec& aMaxUnits, TKPMaxUnitTypes aMaxUnitType, bool aIsMixed)
{
    if (!aIsMixed) return MechMaxUnits(aMaxUnits, aMaxUnitType);
    // In a mixed array the mixed limit replaces the one for the rigging kind; aMaxUnitType then
    // has no influence.
    return aMaxUnits.Mixed != 0 ? aMaxUnits.Mixed : aMaxUnits.Standard;
}

bool MechIsMixedArray(TKPMaxUnitTypes aMaxUnitType, int32_t aNMain, int32_t aNBass, int32_t aNSub)
{
    // Widened before multiplying, since the product of two 32-bit counts can exceed 32 bits.
    const int64_t m = aNMain, b = aNBass, s = aNSub;
    // With counts of 0 or more the sum of products is non-zero exactly when at least two of the
    // three roles are present. Down units do not make an array mixed, and a fixed installation
    // never counts as one.
    return aMaxUnitType != kpmu_FixedInstallation && m * b + m * s + b * s != 0;
}

double MechUnitFactor(const TKPArrayMaxUnitsRec& aMaxUnits)
{
    return aMaxUnits.UnitFactor > 0 ? aMaxUnits.UnitFactor : 1.0;
}

TKPMaxUnitsErrSet MechUnitsBeyond(const THWMechProductLimits& aProduct, int32_t aNMain, int32_t aNDown,
                                  int32_t aNBass, int32_t aNSub, TKPMaxUnitTypes aMaxUnitType, bool aIsMixed)
{
    // The order main, down, bass, sub has to match aProduct.Roles, which MechSubUnitsBeyond
    // indexes by the speaker type, and the error list beside it.
    const int32_t counts[4] = {aNMain, aNDown, aNBass, aNSub};
    const TKPMaxUnitsErrTypes errs[4] = {mue_Nmain, mue_NDown, mue_NBass, mue_NSub};
    const int32_t maxArray = MechMaxUnits(aProduct.Array, aMaxUnitType);
    TKPMaxUnitsErrSet set;
    double length = 0;
    for (int i = 0; i < 4; ++i) {
        const TKPArrayMaxUnitsRec& role = aProduct.Roles[i];
        // A role the product does not have allows 0 units, so a single one is already an error; it
        // adds nothing to the length.
        if (counts[i] > (aProduct.HasRole[i] ? MechRoleMaxUnits(role, aMaxUnitType, aIsMixed) : 0))
            set.Include(errs[i]);
        if (aProduct.HasRole[i]) length += MechUnitFactor(role) * counts[i];
    }
    // Plain cabinet count of main and bass, widened so that the sum cannot overflow. Down and sub
    // units are limited through the length only.
    if (int64_t(aNMain) + aNBass > maxArray) set.Include(mue_NArray);
    // The length counts in units weighted by role and is rounded to the nearest whole: with a
    // limit of 8, a length of 8.4 passes and 8.5 does not.
    if (std::floor(length + 0.5) > maxArray) set.Include(mue_LArray);
    return set;
}

TKPMaxUnitsErrSet MechSubUnitsBeyond(const THWMechProductLimits& aProduct, int32_t aNSub,
                                     TKPMaxUnitTypes aMaxUnitType)
{
    int32_t most = 0;
    double factor = 0;
    for (TLynArraySpeakerTypes r : {kpa_Bass, kpa_Sub}) {
        if (!aProduct.HasRole[r]) continue;
        most = std::max(most, MechMaxUnits(aProduct.Roles[r], aMaxUnitType));
        // The factors of both roles are added, so each unit of aNSub counts with their sum:
        // factors of 1 and 1 make three units a length of 6. A product with neither role keeps
        // both figures at 0 and allows no units.
        factor += MechUnitFactor(aProduct.Roles[r]);
    }
    TKPMaxUnitsErrSet set;
    if (aNSub > most) set.Include(mue_NSub);
    if (std::floor(factor * aNSub + 0.5) > MechMaxUnits(aProduct.Array, aMaxUnitType)) set.Include(mue_LArray);
    return set;
}

bool MechUnitsAllowed(const THWMechProductLimits& aProduct, int32_t aNMain, int32_t aNDown, int32_t aNBass,
                      int32_t aNSub, TKPMaxUnitTypes aMaxUnitType)
{
    // A product without known limits is accepted whatever the counts; the limit fields are then
    // not read.
    return !aProduct.Known ||
           MechUnitsBeyond(aProduct, aNMain, aNDown, aNBass, aNSub, aMaxUnitType,
                           MechIsMixedArray(aMaxUnitType, aNMain, aNBass, aNSub))
               .IsEmpty();
}

bool MechSubUnitsAllowed(const THWMechProductLimits& aProduct, int32_t aNSub, TKPMaxUnitTypes aMaxUnitType)
{
    return !aProduct.Known || MechSubUnitsBeyond(aProduct, aNSub, aMaxUnitType).IsEmpty();
}

bool MechBesideUnitsAllowed(const THWMechProductLimits& aProduct, int32_t aNSub)
{
    return !aProduct.Known || aNSub <= aProduct.Beside;
}

bool MechBumperHeightOK(double aMetres) { return std::isfinite(aMetres) && std::fabs(aMetres) <= 1000; }

bool MechWindAndSecuringOK(THWWindTypes aWind, THWWindSpeedTypes aSpeed, THWSecTypes aSec)
{
    // Depends on hww_rear, hwws_160 and hws_FromTop being the last enumerators; one added behind
    // them would be rejected until this line follows.
    return aWind <= hww_rear && aSpeed <= hwws_160 && aSec <= hws_FromTop;
}

bool MechKindsOK(const TLynArraySpeakerTypeArr& aKinds, int32_t n)
{
    // Only the first n entries are examined, since those behind the cabinets carry no meaning, and
    // n is capped by the array size.
    for (int32_t i = 0; i < n && i < LynArrayMaxCabinets; ++i)
        if (aKinds[size_t(i)] > kpa_Sub) return false;
    return true;
}

void MechSectionForces(int32_t n, const std::function<THWMechSectionElem(int32_t)>& aElem, double W, double aFBR,
                       TLynRigAngleArr& Fx, TLynRigAngleArr& Fz, TLynRigAngleArr& M)
{
    if (n <= 0) return;
    {
        const size_t k = size_t(n - 1);
        const THWMechSectionElem e = aElem(n - 1);
        const double wc = W * e.H;
        // The bottom cabinet starts the sums, with aFBR pulling horizontally at its lower end. The
        // checked access covers the largest index, so an n beyond the array throws here and the
        // smaller indexes that follow need no check.
        Fx.at(k) = wc * std::cos(e.Psi) - aFBR;
        Fz[k] = e.G - wc * std::sin(e.Psi);
        M[k] = e.G * e.Xgc + (0.5 * wc - aFBR * std::cos(e.Psi)) * e.H;
    }
    // Runs upwards because each section carries everything below it: entry i needs entry i + 1
    // finished. Two cabinets of 500 N without wind give Fz of 500 at the lower and 1000 at the
    // upper.
    for (int32_t i = n - 2; i >= 0; --i) {
        const size_t k = size_t(i);
        const THWMechSectionElem e = aElem(i);
        const double wc = W * e.H, s = std::sin(e.Psi), c = std::cos(e.Psi);
        Fx[k] = Fx[k + 1] + wc * c;
        Fz[k] = Fz[k + 1] + e.G - wc * s;
        // The forces from below act at the lower end of this cabinet, so they are turned into its
        // direction and take its full height as lever, while its own wind acts at half height.
        // Wind enters Fx with positive sign, the opposite of AddFaceWind.
        M[k] = M[k + 1] + (Fx[k + 1] * c - Fz[k + 1] * s + 0.5 * wc) * e.H + e.G * e.Xgc;
    }
}

// ================================================================ result lists

QString WorkingLoadLine(const QString& aLabel, double aValue, double aAllowed)
{
    // Takes a force and its limit in the same unit: 13000 of 26000 reads 50 %. Values that are
    // percentages already belong in PercentLine.
    return aLabel + QStringLiteral("\t") + ZahlToStrFixed(aValue * 100 / aAllowed, 0) + QStringLiteral(" %");
}

QString PercentLine(const QString& aLabel, double aPercent)
{
    return aLabel + QStringLiteral("\t") + ZahlToStrFixed(aPercent, 0) + QStringLiteral(" %");
}

void AddMechCautionLines(TChoiceItems& aList, bool aTwoMotors, bool aIdenticalAngles)
{
    aList.AddObject(ResStr(MechStr::SCautionHeading), 0);
    aList.AddObject(ResStr(MechStr::SCautionManual), 0);
    aList.AddObject(ResStr(MechStr::SCautionRegulations), 0);
    // One line or the other is always added, so the caller must know whether two motors are used.
    aList.AddObject(ResStr(aTwoMotors ? MechStr::SCautionBothMotors : MechStr::SCautionTwoTimes), 0);
    if (aIdenticalAngles) aList.AddObject(ResStr(MechStr::SCautionIdenticalAngles), 0);
}

void AddStackedCautionLines(TChoiceItems& aList)
{
    for (const char* s :
         {MechStr::SStackedHeading, MechStr::SStackedHorizontal1, MechStr::SStackedHorizontal2, " ",
          MechStr::SStackedAudience1, MechStr::SStackedAudience2, MechStr::SStackedAudience3, " ",
          MechStr::SCautionHeading, MechStr::SCautionManual, MechStr::SCautionRegulations})
        aList.AddObject(ResStr(s), 0);
}

void FillMechNoCalcLists(TChoiceItems& aList1, TChoiceItems& aList2, TChoiceItems& aList3)
{
    // All three lists are held in their update brackets until the end, so that they change
    // together.
    TChoiceUpdateGuard g1(aList1), g2(aList2), g3(aList3);
    aList1.Clear();
    aList2.Clear();
    aList3.Clear();
    aList1.AddObject(ResStr(MechStr::SClusterHeading), 0);
    aList1.AddObject(QStringLiteral(" "), 0);
    aList1.AddObject(ResStr(MechStr::SNoCalcConfig), 0);
    // The third list stays empty, which removes the lines of an earlier calculation.
    AddMechCautionLines(aList2, false, false);
}

void FillMechCautionList(TChoiceItems& aList, const QString& aExtraText)
{
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    AddStackedCautionLines(aList);
    if (!aExtraText.isEmpty()) {
        aList.AddObject(QStringLiteral(" "), 0);
        // Code 100 is the one the look functions show white on red, while the caution lines above
        // carry the neutral 0.
        aList.AddObject(aExtraText, 100);
    }
}

namespace {
constexpr uint32_t clWhite = RGBToColor(255, 255, 255);
constexpr uint32_t clRed = RGBToColor(255, 0, 0);
constexpr uint32_t clSilver = RGBToColor(192, 192, 192);
constexpr uint32_t clWarning = RGBToColor(255, 128, 64);
constexpr uint32_t clGreyBand = RGBToColor(238, 238, 238);
constexpr uint32_t clGreyBandText = RGBToColor(85, 85, 85);
// Widened before negating, because the smallest 32-bit integer has no positive counterpart in 32
// bits.
int64_t AbsCode(int32_t aCode) { return aCode < 0 ? -int64_t(aCode) : int64_t(aCode); }
} // namespace

THWMechListItemLook MechList1ItemLook(int32_t aCode)
{
    THWMechListItemLook look;
    // The magnitude of the code selects the colours and its sign the rule, so -100 is a red line
    // with a rule. Code 0 cannot carry a rule, and unlisted magnitudes keep the default colours.
    switch (AbsCode(aCode)) {
    case 1:
        look.BkColor = clGreyBand;
        look.TextColor = clGreyBandText;
        break;
    case 3: look.TextColor = clSilver; break;
    case 50:
        look.BkColor = clWarning;
        look.TextColor = clWhite;
        break;
    case 100:
        look.BkColor = clRed;
        look.TextColor = clWhite;
        break;
    }
    look.Rule = aCode < 0;
    return look;
}

THWMechListItemLook MechList2ItemLook(int32_t aCode, bool aIsLast)
{
    THWMechListItemLook look;
    look.Bold = true;
    switch (AbsCode(aCode)) {
    case 50:
        look.BkColor = clWarning;
        look.TextColor = clWhite;
        break;
    case 100:
        look.BkColor = clRed;
        look.TextColor = clWhite;
        break;
    }
    // The last line gets its rule from its position, so the writer of the list need not know which
    // line will end it.
    look.Rule = aCode < 0 || aIsLast;
    return look;
}

THWMechListItemLook RigAnglesItemLook(int32_t aIndex, int32_t aCount)
{
    THWMechListItemLook look;
    // The second and the last entry carry a rule. With two entries both conditions meet on the
    // same one, and a single entry at index 0 satisfies the second.
    look.Rule = aIndex == 1 || aIndex == aCount - 1;
    return look;
}
