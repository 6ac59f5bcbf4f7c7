#pragma once

// Speaker-family and configuration helpers of the main program: the
// enumerations, sets, array types and word tables of line arrays and their
// rigging, of the QRT clusters, cardioid subs, the Kd and Wxm arrays and the
// combination arrays; identifiers of older projects, the side-view quantities
// and their octave bands, texts and parsers of rigging options and database
// words, the choice lists of the array acoustic tabs, the configuration
// helpers of the fixed-configuration arrays and the VP coverage choices; and
// the radiation points of cabinets with the element responses of the Wxm
// series.
//
// Everything here is a plain function without state of its own. The
// radiation points and element responses run in the prediction's inner
// loops: they allocate nothing beyond resizing the caller's point arrays.

#include "KP_Utils.h"
#include "W_Set.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class TChoiceItems;
enum TCurveOutlineTypes : uint32_t;

// ================================================================ enumerations
// Handled by ordinal everywhere (item objects, table indices, streams): keep the order.

/// Quantity shown at the sound-pressure points of an array's side view. Note
/// the order: 63 Hz and 16 kHz follow 8 kHz, and 31.5 Hz comes last.
enum TLynSPTypes : uint32_t {
    sp_MIF, sp_dBA, sp_dBPeak, sp_SPL, sp_125, sp_250, sp_500, sp_1k, sp_2k, sp_4k, sp_8k, sp_63, sp_16k,
    sp_dBLF, sp_32
};
constexpr int LynSPTypeCount = 15;
/// Plot type of the sound-pressure points.
enum TLynSPPointsTypes : uint32_t { hwsp_Curve, hwsp_Oct1Bars, hwsp_Oct3Bars, hwsp_Oct6Bars };
/// Wind load of a rigging calculation.
enum THWWindTypes : uint32_t { hww_None, hww_front, hww_rear };
/// Wind speed class.
enum THWWindSpeedTypes : uint32_t {
    hwws_72, hwws_88, hwws_102, hwws_117, hwws_120, hwws_130, hwws_140, hwws_150, hwws_160
};
/// Securing of a rigging configuration.
enum THWSecTypes : uint32_t { hws_Not, hws_FromBottom, hws_FromTop };
/// Kind of new system offered when a system is created from a speaker.
enum TLynCreateNewTypes : uint32_t {
    hcn_ClusterFlownVert, hcn_ArrayFlownVert, hcn_ArrayFlownHoriz, hcn_CombiFlown, hcn_ClusterFlownVertSubs,
    hcn_ArrayFlownVertSubs, hcn_ClusterStacked, hcn_ArrayStacked, hcn_CombiStacked, hcn_CardioSub,
    hcn_ClusterStackedSubs, hcn_ArrayStackedSubs, hcn_ArrayStackedHorizSubs, hcn_SingleUnit
};
/// Arrangement of an array or cluster prototype.
enum TLynClusterTypes : uint32_t {
    hwc_FlownCluster, hwc_FlownClusterSubs, hwc_FlownVert, hwc_FlownVertSide, hwc_FlownVertSubs,
    hwc_FlownHorizArray, hwc_FlownCombi, hcs_StackedCluster, hcs_StackedClusterSubs, hwc_StackedVert,
    hwc_StackedSide, hwc_StackedSubs, hwc_StackedSubsHoriz, hwc_StackedCombi, hwc_CardioSub
};
/// Position where an array item is created.
enum TLynCreatePosTypes : uint32_t { hwap_Unknown, hwap_Bottom, hwap_Top };
/// Position an array item may take.
enum TLynAllowedPosTypes : uint32_t { hwal_Free, hwal_Bottom, hwal_Top };
enum TLynArrangementTypes : uint32_t { hwar_Fixed, hwar_Movable };
/// Mix of an array of the E family.
enum TLynEMixedArrTypes : uint32_t { hwar_ArrayOnly, hwar_MixedArrayBottom, hwar_MixedBassBottom, hwar_BassOnly };
/// Grouping of array cabinets for steering.
enum TLynSteeringGroupTypes : uint32_t { hwsg_None, hwsg_By1, hwsg_By2, hwsg_By3, hwsg_By4 };
enum TLynRigTypes : uint32_t { hwr_Self, hwr_Inter, hwr_Bumper };
enum TLynBumperTypes : uint32_t { hwb_Top, hwb_Bottom, hwb_TopQRT, hwb_Spacer };
/// Orientation and mounting of a sub array.
enum TLynSubArrayTypes : uint32_t { hwst_VertFlown, hwst_VertStacked, hwst_HorizFlown, hwst_HorizStacked };
/// Configuration of a Kd array: KD84 and KD84L cabinets and the Kd sub in one column.
enum TKPKdArrayConfigTypes : uint32_t {
    kdc_KD84, kdc_KD84L, kdc_2KD84, kdc_KD84_KD84L, kdc_2KD84_KD84L, kdc_KD84_2KD84L, kdc_KD84L_2KD84_KD84L,
    kdc_2KD84_2KD84L, kdc_KD84_KDS
};
constexpr int KdArrayConfigCount = 9;
/// Configuration of a Wxm array: 8, 16 or 24 elements, single, side by side
/// (sbs) or stacked (sta).
enum TKPWxmArrayConfigTypes : uint32_t {
    wxmc_8, wxmc_8sbs, wxmc_16, wxmc_16sbs, wxmc_16sta, wxmc_24, wxmc_24sbs, wxmc_24sta, wxmc_1624sta
};
enum TKPETQCombiConfigTypes : uint32_t { etqc_6_400, etqc_8_400, etqc_8_600, etqc_10_600, etqc_10_18, etqc_12_18 };
enum TKPHPCombiConfigTypes : uint32_t {
    hpc_12_G15, hpc_15_G18, hpc_18_G18, hpc_18_G20, hpc_12_2G15, hpc_15_2G18, hpc_18_2G18, hpc_18_2G20
};
/// Flown configuration of a VP combination array.
enum TKPVPFCombiConfigTypes : uint32_t { vpcf_K, vpcf_2K, vpcf_VK, vpcf_GVK };
/// Stacked configuration of a VP combination array.
enum TKPVPSCombiConfigTypes : uint32_t {
    vpcs_2GVK, vpcs_2GV2K, vpcs_4G2V2K_W_L, vpcs_4G2V2K_W_R, vpcs_4G2V2K_H_L, vpcs_4G2V2K_H_R
};
/// Vertical coverage of a VP horn.
enum TKPVPCovVertTypes : uint32_t { vpcv_Wide, vpcv_Narrow };
/// Horizontal coverage pattern of a VP horn: two sections (one cabinet) or
/// three sections (two cabinets), in degrees.
enum TKPVPCovHorizTypes : uint32_t {
    vpch_120_60, vpch_120_90, vpch_60_60, vpch_60_120, vpch_90_120, vpch_120_60_120, vpch_120_60_60,
    vpch_120_90_60, vpch_120_90_120, vpch_60_60_60, vpch_60_60_120, vpch_60_90_120, vpch_60_120_60,
    vpch_60_120_90
};
/// Hang position of an array in a cluster of the QRT series.
enum TQRTClusterHangTypes : uint32_t { qrth_Main, qrth_Left, qrth_Right };
/// Arrangement of a sub cluster of the QRT series: the order of front-facing
/// (FR) and back-facing (BA) units.
enum TQRTClusterSubsTypes : uint32_t {
    qrtsr_FR, qrtsr_FRFR, qrtsr_BAFR, qrtsr_FRBA, qrtsr_FRBA_B2B, qrtsr_FRFRFR, qrtsr_BAFRFR, qrtsr_FRFRBA
};
/// Arrangement of a cardioid sub.
enum TCardioSubTypes : uint32_t { cst_Omni1, cst_Cardio2_SBSR, cst_Cardio2_SBSL, cst_Cardio3 };

// ================================================================ sets

using TLynCreateNewSet = TSmallSet16<TLynCreateNewTypes>;
using TKPVPCovVertSet = TSmallSet<TKPVPCovVertTypes>;
using TKPVPCovHorizSet = TSmallSet16<TKPVPCovHorizTypes>;
using TQRTClusterHangSet = TSmallSet<TQRTClusterHangTypes>;
using TCardioSubSet = TSmallSet<TCardioSubTypes>;

// ================================================================ array types
// The five types of 100 entries hold one entry per cabinet of an array.

constexpr int LynArrayMaxCabinets = 100;

using TLynSideViewArr = std::array<T2Vector, 4>;   ///< x, z of four corners of a cabinet in the side view
using TLynRigAngleArr = std::array<double, LynArrayMaxCabinets>;
using TLynRigModeArr = std::array<int32_t, LynArrayMaxCabinets>;
using TLynRigAnglePosArr = std::array<THWGCRec, LynArrayMaxCabinets>;
using TLynRigPosArr = std::array<T3Vector, LynArrayMaxCabinets>;
using TLynArraySpeakerTypeArr = std::array<TLynArraySpeakerTypes, LynArrayMaxCabinets>;
/// The XPR choices of each cabinet position; the array owns its lists.
using TLynXPRRadioStrs = std::vector<QStringList>;
using TLynArraySetupIDStrs = std::array<QString, 4>;   ///< one per TLynArraySpeakerTypes value
using TKPFrequKdArrayArr = std::array<std::array<double, KPFrequCount>, KdArrayConfigCount>;
using TKPKdArraySPLmaxArr = std::array<double, KdArrayConfigCount>;

// ================================================================ word tables
// One text per enumerator, in the enumeration's order.

inline constexpr std::array<const char*, 15> ClusterTypeStrs = {
    "FlownCluster", "FlownClusterSubs", "FlownVert", "FlownVertSide", "FlownVertSubs", "FlownHorizArray",
    "FlownCombi", "StackedCluster", "StackedClusterSubs", "Stacked", "StackedSide", "StackedSubs",
    "StackedSubsHoriz", "StackedCombi", "CardioSub"};
inline constexpr std::array<const char*, 3> CreatePosTypeStrs = {"", "Bottom", "Top"};
inline constexpr std::array<const char*, 3> AllowedPosTypeStrs = {"Free", "Bottom", "Top"};
inline constexpr std::array<const char*, 4> ArraySpeakerTypeStrs = {"Main", "Down", "Bass", "Sub"};
inline constexpr std::array<const char*, 3> RigTypeStrs = {"Self", "Inter", "Bumper"};
inline constexpr std::array<const char*, 4> BumperTypeStrs = {"Top", "Bottom", "TopQRT", "Spacer"};
inline constexpr std::array<const char*, 2> ArrangementTypeStrs = {"Fixed", "Movable"};
inline constexpr std::array<const char*, 5> SteeringGroupTypeStrs = {"None", "By1", "By2", "By3", "By4"};
inline constexpr std::array<const char*, 5> SteeringGroupTypeCaptions = {
    "None", "Individually", "Grouped by 2", "Grouped by 3", "Grouped by 4"};
inline constexpr std::array<const char*, 8> QRTClusterSubsTypeCaptions = {
    "Omni Single", "Omni Double", "S2S 1BA - 1FR Left", "S2S 1BA - 1FR Right", "B2B", "Omni Triple",
    "S2S 1BA - 2FR Left", "S2S 1BA - 2FR Right"};
inline constexpr std::array<const char*, 3> QRTClusterHangTypeStrs = {"Main", "Left", "Right"};
/// HF coverage of TKPKdArrayRadTypes: kdr_None counts as broad.
inline constexpr std::array<const char*, 3> KdArrayRadTypeStrs = {"Broad", "Broad", "Narrow"};
inline constexpr std::array<const char*, 4> CardioSubTypeStrs = {"Omni1", "Cardio2_SBSR", "Cardio2_SBSL", "Cardio3"};
inline constexpr std::array<const char*, 14> VPCovHorizTypeStrs = {
    "120-60", "120-90", "60-60", "60-120", "90-120", "120-60-120", "120-60-60", "120-90-60", "120-90-120",
    "60-60-60", "60-60-120", "60-90-120", "60-120-60", "60-120-90"};
/// Mounting of Kd and Wxm arrays (TKPVertTypes).
inline constexpr std::array<const char*, 3> VertTypeStrs = {"Top", "Bottom", "Center"};
inline constexpr std::array<const char*, LynSPTypeCount> SPTypeCaptions = {
    "dB MIF", "dBA", "dBPeak", "SPL", "f = 125 Hz", "f = 250 Hz", "f = 500 Hz", "f = 1 kHz", "f = 2 kHz",
    "f = 4 kHz", "f = 8 kHz", "f = 63 Hz", "f = 16 kHz", "dBLF", "f = 31.5 Hz"};
inline constexpr std::array<const char*, 4> SPPointsTypeCaptions = {
    "Curve 1/3 octave", "Bars octave", "Bars 1/3 octave", "Bars 1/6 octave"};
inline constexpr std::array<const char*, 3> SecTypeStrs = {"No", "From bottom", "From top"};
/// Wind texts, one row per unit system (TKPUnitTypes: metric, imperial).
inline constexpr std::array<std::array<const char*, 3>, 2> WindTypeStrs = {{
    {"No wind", "From front 72 km/h B8", "From rear 72 km/h B8"},
    {"No wind", "From front 45 mph B8", "From rear 45 mph B8"}}};
inline constexpr std::array<const char*, 3> KdArraySpeakerTypeStrs = {"Main", "Bass", "Sub"};
inline constexpr std::array<const char*, 3> KD84VariantStrs = {"KD84L", "KD84B", "KD84N"};
/// Axial rotations by index 0 to 3 (TKPAxialRotTypes).
inline constexpr std::array<const char*, 4> AxialRotTypeStrs = {"0", "90", "180", "270"};
/// Wind speeds of THWWindSpeedTypes in km/h.
inline constexpr std::array<double, 9> WindSpeedValues = {72, 88, 102, 117.36, 120, 130, 140, 150, 160};

// ================================================================ identifiers of older projects
// Compared exactly, with case.

/// "LynArray_ESub" for "Sub_Lyn"; otherwise "Lyn" followed by the id.
QString LegacySpeakerIDStr(const QString& aID);
/// "QRT_Main_K46" for "QRT_Main_V112", "QRT_Bass_V112" for "QRT_Bass_K46"; other ids unchanged.
QString LegacyQRTSpeakerID(const QString& aID);

// ================================================================ level types and octave bands
// Bands 0 to 9 as TKPFrequTypes (31.5 Hz to 16 kHz).

/// spl_dBA for sp_dBA, else spl_Linear.
TSPLWeightingTypes FrequWeightingType(TLynSPTypes aSPType);
/// The quantity of an octave band; any other number gives sp_1k.
TLynSPTypes BandToSPType(int32_t aBand);
/// Whether the band contributes to the quantity: sp_MIF bands 6..8, sp_dBLF
/// bands 1..2, sp_32 bands 0..2; sp_dBA, sp_dBPeak, sp_SPL every band; a
/// single-band quantity only its own band.
bool SPTypeIncludesBand(TLynSPTypes aSPType, int32_t aBand);
/// Whether octave band aBand (0 to 9) belongs to the side-view level type:
/// sp_MIF, sp_dBLF and sp_32 by the settable masks below (bit n for band
/// n), the single-band types their own band, the others every band.
bool ChannelTypeMatch(TLynSPTypes aSPType, int32_t aBand);
extern uint32_t ChannelMask_MIF;    ///< bands 6, 7, 8 at start
extern uint32_t ChannelMask_dBLF;   ///< bands 1, 2 at start
extern uint32_t ChannelMask_32;     ///< bands 0, 1, 2 at start

// ================================================================ sound-pressure-point plot

QString SPPFrequAxisCaption(TLynSPPointsTypes aPointsType);
/// Bands 0..3 (31.5 to 250 Hz) for a sub base, else 0..9 (31.5 Hz to 16 kHz).
TMinMaxRec SPPFrequRange(bool aIsForSubBase);
/// oct_3 for the curve and 1/3-octave bars, oct_6 for 1/6-octave bars, else oct_1.
TOctBandsTypes SPPBandType(TLynSPPointsTypes aPointsType);
TCurveOutlineTypes SPPCurveStyle(TLynSPPointsTypes aPointsType);
TAxisTypes SPPxAxisType(TLynSPPointsTypes aPointsType);

/// How the draw element of a sub array places each cabinet from its
/// reference points: along z (vertical kinds), along y (horizontal kinds),
/// else along the line between the points.
TKPTranslateDirTypes SubArrayTranslateDir(TLynSubArrayTypes aSubArrayType);

// ================================================================ option texts and parsers
// The Boolean parsers never raise: an unknown text gives false and the value 0.

QString SecTypeStr(THWSecTypes aType);   ///< empty for a value outside the enumeration
/// The first type whose text equals the text ignoring case; hws_Not when none does.
THWSecTypes SecTypeFromStr(const QString& aText);
/// The wind text in the current unit system; empty outside the enumeration.
QString WindTypeStr(THWWindTypes aType);
/// The first type whose text in the current unit system equals the text
/// ignoring case; hww_None when none does.
THWWindTypes WindTypeFromStr(const QString& aText);
bool SpeakerKindFromStr(const QString& aText, TKPSingleSpeakerTypes& aKind);
bool ArrayPartFromStr(const QString& aText, TLynArraySpeakerTypes& aPart);
/// Every array part whose word occurs anywhere in the text (ignoring case;
/// a substring test); true when the set is not empty.
bool ArrayPartsInStr(const QString& aText, TLynArraySpeakerSet& aParts);
bool KdArraySpeakerTypeFromStr(const QString& aText, TKdArraySpeakerTypes& aType);
/// Index 0, 1, 2 of "KD84L", "KD84B", "KD84N" ignoring case.
bool KD84VariantFromStr(const QString& aText, int32_t& aIndex);
/// gax_None .. gax_270 for exactly "0", "90", "180", "270". Any other text is
/// a broken database word: raises EConvertError naming it.
TKPAxialRotTypes AxialRotTypeFromStr(const QString& aText);

// ================================================================ option lists and captions

/// 101 lists (one per cabinet position), each holding aText1 and aText2.
void CreateXPRRadioStrs(TLynXPRRadioStrs& aLists, const QString& aText1, const QString& aText2);
void FreeXPRRadioStrs(TLynXPRRadioStrs& aLists);
/// " PRESSURE PLOT  ", the air conditions and ", unweighted".
QString PressurePlotCaption(const TKPAirAbsRec& aAirAbs);

// ================================================================ choice lists of the acoustic tabs
// Item objects are the enumeration values. Each filler clears the list first,
// inside one update bracket.

/// Object of the broadband item of the horizontal-sub quantity list.
inline constexpr int32_t HorizSubBroadBandObject = 9991;

/// Unless aOnlyBands "dB MIF", "dBA", "dBLF", "SPL"; then the ten octave
/// bands. sp_dBPeak is never offered.
void FillSPTypeCombo(TChoiceItems& aCombo, bool aOnlyBands);
/// "Curve 1/3 octave", "Bars octave", "Bars 1/3 octave".
void FillSPPTypeCombo(TChoiceItems& aCombo);
/// "dB LF (flat)" (HorizSubBroadBandObject), then the seven sub bands (objects 0 to 6).
void FillHorizSubSPTypeCombo(TChoiceItems& aCombo);
/// The first item of the type, else the first item of a list that is not empty.
void SelectSPTypeCombo(TChoiceItems& aCombo, TLynSPTypes aType);
void SelectSPPTypeCombo(TChoiceItems& aCombo, TLynSPPointsTypes aType);
/// The first item when broadband, else the first band item (from the second
/// item on) of the band; else the first item of a list that is not empty.
void SelectHorizSubSPTypeCombo(TChoiceItems& aCombo, TKPFrequSubTypes aFrequType, bool aIsBroadBand);
/// aIsBroadBand = the first item is selected; otherwise aFrequType = the
/// selected band (left as it was when the selection is no sub band).
void HorizSubSPTypeComboValue(const TChoiceItems& aCombo, TKPFrequSubTypes& aFrequType, bool& aIsBroadBand);
/// The single, side-by-side and back-to-back arrangements; the three-unit
/// ones with the flag. "Omni Double" and "Omni Triple" are never offered.
void FillQRTSubsConfigCombo(TChoiceItems& aCombo, bool aWithThreeUnits);
/// The first item of the configuration, else the first item.
void SelectQRTSubsConfigCombo(TQRTClusterSubsTypes aConfig, TChoiceItems& aCombo);
/// The object of the selected item; qrtsr_FR when none is selected.
TQRTClusterSubsTypes QRTSubsConfigComboValue(const TChoiceItems& aCombo);

// ================================================================ QRT clusters and system creation

int32_t QRTSubsConfig_NumArrays(TQRTClusterSubsTypes aConfig);   ///< 0 outside the enumeration
/// The direction a sub array is chained in: 2 (kptd_Vert) for the two
/// vertical kinds, 1 (kptd_Horiz) for the two horizontal kinds.
int32_t SubsKindFactor(TLynSubArrayTypes aKind);
bool IsQRTSubsCardioConfig(TQRTClusterSubsTypes aConfig);        ///< with a back-facing unit
/// Unless aWithThreeUnits, a three-unit arrangement becomes its two-unit one.
void ReduceQRTSubsConfig(bool aWithThreeUnits, TQRTClusterSubsTypes& aConfig);
int32_t CardioSubCount(TCardioSubTypes aType);
int32_t CountSetBits14(TLynCreateNewSet aSet);
/// The lowest member; hcn_ClusterFlownVert for an empty set.
TLynCreateNewTypes FirstSetBit14(TLynCreateNewSet aSet);
void FillSpeakerTypes(TLynArraySpeakerTypes aType, TLynArraySpeakerTypeArr& aArr);
/// x and z of the four left corners: front-top, back-top, back-bottom, front-bottom.
void CopyCabinetGeometry(const TKPSpeakerVertexArr& aBox, TLynSideViewArr& aSideView);
/// With aMirror, 90 degrees becomes 270 and 270 becomes 90.
void SwapKind1And3(bool aMirror, TKPAxialRotTypes& aAxialRotType);

// ================================================================ Kd arrays

int32_t KdArrayConfig_NumCabinets(TKPKdArrayConfigTypes aConfig);
void KdArrayConfig_Counts(TKPKdArrayConfigTypes aConfig, int32_t& aNumKD84, int32_t& aNumKD84L, int32_t& aNumSubs);
/// Splits a configuration into its elementary stacks (whose measured
/// balloons combine into the array's directivity); returns their number.
int32_t KdArrayConfig_Variants(TKPKdArrayConfigTypes aConfig, TKPKdArrayConfigTypes& aFirst,
                               TKPKdArrayConfigTypes& aSecond);
/// The balloon data set of the Kd prototype for an elementary stack.
int32_t KdArrayConfig_CabinetIndex(TKPKdArrayConfigTypes aConfig, TKPKdArrayRadTypes aRadType);
QString KdArrayConfigStr(TKPKdArrayConfigTypes aConfig, bool aUpsideDown);
/// The HF coverage of each cabinet for printing, with the reading direction.
QString KdArrayConfigInfoStr(TKPKdArrayConfigTypes aConfig, TKPKdArrayRadTypes aRadA, TKPKdArrayRadTypes aRadB,
                             bool aFromBottom);
/// Lid marker of cabinet aIndex (from 0): 1 for the first, -1 for the last, else 0.
void KdArrayCabinetOrientation(TKPKdArrayConfigTypes aConfig, int32_t aIndex, int32_t& aLidType);

// ================================================================ Wxm arrays

/// ", " when aOneLine, else CR LF.
QString WxmLabelSeparator(bool aOneLine);
QString WxmArrayConfigStr(TKPWxmArrayConfigTypes aConfig, bool aOneLine);
/// The radiation label of a configuration, as WxmArrayRadStr gives it.
QString WxmArrayPartStr(TKPWxmArrayConfigTypes aConfig, TKPArrayRadTypes aRadType, bool aOneLine);
int32_t WxmArrayConfig_NumCabinets(TKPWxmArrayConfigTypes aConfig);
/// 8, 16, 24, or 1624 for the mixed stack; 0 outside the enumeration.
int32_t WxmArrayConfig_Size(TKPWxmArrayConfigTypes aConfig);
void WxmArrayConfig_Counts(TKPWxmArrayConfigTypes aConfig, int32_t& aNum8, int32_t& aNum16, int32_t& aNum24);
/// The radiation setting for printing (the upper cabinet of a stack is always normal).
QString WxmArrayRadStr(TKPWxmArrayConfigTypes aConfig, TKPArrayRadTypes aRadType, bool aOneLine);
bool IsWxmConfigAbove8(TKPWxmArrayConfigTypes aConfig);
bool IsWxmConfigStacked(TKPWxmArrayConfigTypes aConfig);
bool IsWxmConfigNotSideBySide(TKPWxmArrayConfigTypes aConfig);

// ================================================================ VP coverage
// A VP single speaker (K210) has a coverage index 0..5: one vertical choice
// and one two-section horizontal pattern; two speakers together form a
// three-section pattern.

/// Adds the vertical choice and the horizontal pattern of a coverage record.
void VPCoverageTypeSet(const TKPCoverageAngleRec& aAngles, TKPVPCovVertSet& aVertSet, TKPVPCovHorizSet& aHorizSet);
/// vert = 1 for V1 = 20, else 0; horiz = the pattern's ordinal, 0 for other pairs.
void VPCoverageIndices(const TKPCoverageAngleRec& aAngles, int32_t& aVert, int32_t& aHoriz);
/// vert and horiz of a coverage index; horiz is left as it was for an index outside 0..5.
void VPCoverageKinds(int32_t aCoverageIndex, int32_t& aVert, int32_t& aHoriz);
/// One speaker (aB <= 0): as VPCoverageKinds (aA); a pair: vert 1 and the
/// three-section pattern (horiz left as it was for a pair without one).
void VPCoverageRadioChoices(int32_t aA, int32_t aB, int32_t& aVert, int32_t& aHoriz);
/// Mode 0: the index of one speaker; modes 1 and 2: the first and the second
/// speaker's index of a pair. Values not listed leave the index as it was.
void VPCoverageIndexOf(int32_t aVert, int32_t aHoriz, int32_t aMode, int32_t& aIndex);
/// The directivity data set of a radiation point; -1 for an unknown choice.
int32_t VPDirectivityIndex(int32_t aPointIndex, int32_t aVert, int32_t aHoriz);
/// The three-section patterns that the available two-section horns allow.
TKPVPCovHorizSet VPCoverageFlagsToSet(TKPVPCovHorizSet aHornSet);
inline void FlagToInt(bool aFlag, int32_t& aValue) { aValue = aFlag ? 1 : 0; }

// Radio groups of the VP coverage (items carry their choice as object).

/// The object of the selected item, of the first when none is; 0 for an empty group.
int32_t RadioSelectedObject(const TChoiceItems& aGroup);
/// Selects the first item whose object equals the value; nothing when none does.
void SelectRadioByObject(int32_t aValue, TChoiceItems& aGroup);
/// With vert 0 (wide): horiz becomes 0 in mode 1 and vpch_120_60_120 in mode
/// 2, and that item is selected; otherwise nothing.
void VPCoverage_FixHoriz(int32_t aVert, int32_t aMode, int32_t& aHoriz, TChoiceItems& aGroup);
/// vert 1 enables every item, vert 0 only those whose object is 0.
void VPCoverage_EnableHoriz(int32_t aVert, TChoiceItems& aGroup);

// ================================================================ combination arrays

/// The position, among the members of a combination array, of member number
/// aIndex (from 1; 0 is first set to 1) of the kind aSpeakerType, of which
/// there are aCount; -1 when the combination has no such member.
int32_t CombiArraySpeakerIndex(TKPCombiSeriesTypes aSeries, TCombiSpeakerTypes aSpeakerType,
                               TKPVPFCombiConfigTypes aVPFConfig, TKPVPSCombiConfigTypes aVPSConfig, bool aIsStacked,
                               int32_t aCount, int32_t& aIndex);

// ================================================================ radiation points
// Lengths are in the display unit of RadPointBaseStep unless said otherwise;
// x points forward from the front face, z up. The point arrays belong to the
// caller and are resized (no allocation once they are large enough).

/// Largest number of points a cabinet is sampled with (a step that would ask
/// for more spaces the points wider).
inline constexpr int32_t MaxRadPoints = 10000;

/// Vertical anchor kinds 3 (hanging from the top), 4 (centred), 5 (standing):
/// -1 for 3, +1 for 5, 0 otherwise.
inline int32_t VertAnchorSign(int32_t aAnchor) { return aAnchor == 3 ? -1 : (aAnchor == 5 ? 1 : 0); }

/// Points on the circular arc of opening angle aAngle (degrees) through the
/// ends of a vertical line of height aHeight centred at z = aZOffset, about
/// aStep apart (at least 2). A height that is not positive gives the single
/// point (0, 0, aZOffset); an angle of about 0 the straight line.
void ArcRadPoints(double aAngle, double aStep, double aHeight, double aZOffset, T3VectorVector& aPoints);
/// The radiation points of a line-array or single cabinet: an arc for
/// 0 < angle < 90 degrees, else a straight line over the radiating height,
/// centred on the anchor height; one point for no height or with
/// TestBallonDirectivity. A step factor that is not positive counts as 1.
void CabinetRadPoints(double aAngle, double aRadHeight, double aCabHeight, double aStepFactor, int32_t aAnchor,
                      T3VectorVector& aPoints);
/// The radiation points of a wedge cabinet on a horizontal arc of opening
/// aAngle around aCentre (tilt aTilt, degrees). An arc of any length gives at
/// least 2 points; an arc of no length (or TestBallonDirectivity) one point
/// at its middle.
void WedgeArcPoints(double aAngle, double aTilt, double aRadius, const T3Vector& aCentre, T3VectorVector& aPoints);
/// One point per element of a Wxm cabinet of 8, 16 or 24 elements, placed
/// inside the cabinet's body for the anchor kind, in display units. Another
/// count raises Exception "Unknown Wxm type" and leaves the points as they were.
void WxmRadPoints(int32_t aElementCount, int32_t aAnchor, T3VectorVector& aPoints);
/// The 60 radiation points (display units) and their unit directions of the
/// curved source of the K210 cabinet: kind 0 the narrow, any other the wide
/// vertical coverage.
void CurvedSourceRadPoints(int32_t aKind, int32_t aAnchor, T3VectorVector& aPoints, T3VectorVector& aDirs);

// ================================================================ element responses of the Wxm series
// f in Hz; n numbers the six sub-sources 1 to 6, 7 mm apart.

/// aPoint + aDir * 0.007 * w, w = 2.5, 1.5, 0.5, -0.5, -1.5, -2.5 for n = 1..6, else 0.
T3Vector WxmRadPointOffset(int32_t n, const T3Vector& aPoint, const T3Vector& aDir);
Complex WxmOuterSourceResponse(double f);
Complex WxmMiddleSourceResponse(double f);
/// The outer response for n = 1 and 6, the middle for 2 and 5, else exactly 1 + 0j.
Complex WxmElementFactor(int32_t n, double f);
/// The weight of element aElement (from 1) of a Wxm cabinet of aElementCount elements.
Complex WxmArrayResponse(int32_t aElement, int32_t aElementCount, TKPArrayRadTypes aRadType, double f);
