/*
 * Supplies the shared helpers for speaker systems: text parsers and captions, choice lists,
 * configuration tables for the array series, coverage lookups, and the positions and frequency
 * responses of sound sources. The choice lists store the enumeration value as the item's object,
 * so selecting and reading back go through that object and the order of display stays free. The Kd
 * and Wxm tables are indexed by the enumeration value and answer a neutral value outside it. The
 * radiation-point builders turn a shape into sample points, and the Wxm response functions supply
 * the complex weights for such points.
 */
#include "HW_Utils.h"

#include "KP_Common.h"
#include "KP_ResStr.h"
#include "Platform/ChoiceItems.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_Strings.h"
#include "XG_Utils.h"

#include <algorithm>
#include <cmath>

namespace {

/// The index of the first word of the table equal to the text ignoring case; -1 when none.
template <size_t N>
int32_t IndexOfText(const std::array<const char*, N>& aWords, const QString& aText)
{
    for (size_t i = 0; i < N; ++i)
        if (SameTextStr(ResStr(aWords[i]), aText)) return static_cast<int32_t>(i);
    return -1;
}

/// The first item of the object; then, when nothing is selected, the first item.
void SelectObjectOrFirst(TChoiceItems& aCombo, int32_t aObject, int32_t aFrom)
{
    // aFrom lets a caller skip leading items that are not enumeration values, such as the
    // broad-band entry of the subwoofer list. When the object is not found the index becomes
    // negative and the next line falls back to the first item.
    aCombo.Set_ItemIndex(aCombo.IndexOfObject(aObject, aFrom));
    if (aCombo.Get_ItemIndex() < 0 && !aCombo.IsEmpty()) aCombo.Set_ItemIndex(0);
}

/// A point count for a length sampled at a step: ceil(length / step), at
/// least 2 and at most MaxRadPoints (also for a step of no use).
int32_t SampleCount(double aLength, double aStep)
{
    // The comparisons below are negated so that a NaN from 0 / 0 gives 2 points, while a zero step
    // with a positive length gives infinity and so MaxRadPoints. A length of 0.5 at a step of 0.04
    // gives 12.5, hence 13 points. The minimum of 2 keeps the callers' division by n - 1 valid.
    const double n = std::ceil(aLength / aStep);
    if (!(n >= 2)) return 2;
    if (!(n <= MaxRadPoints)) return MaxRadPoints;
    return static_cast<int32_t>(n);
}

} // namespace

// ================================================================ identifiers of older projects

QString LegacySpeakerIDStr(const QString& aID)
{
    // One old ID has a name of its own; any other just gains the prefix, so "Abc" becomes
    // "LynAbc". The prefix is added without a test, so an ID must not be converted twice.
    if (aID == QLatin1String("Sub_Lyn")) return QStringLiteral("LynArray_ESub");
    return QStringLiteral("Lyn") + aID;
}

QString LegacyQRTSpeakerID(const QString& aID)
{
    // Two old IDs change their cabinet suffix. Their new forms match neither test, so converting
    // an ID again leaves it as it is.
    if (aID == QLatin1String("QRT_Main_V112")) return QStringLiteral("QRT_Main_K46");
    if (aID == QLatin1String("QRT_Bass_K46")) return QStringLiteral("QRT_Bass_V112");
    return aID;
}

// ================================================================ level types and octave bands

namespace {
// The position in this table is the band index. BandToSPType reads it forwards and
// SPTypeIncludesBand compares against it, so the order must follow the kpf_ band numbers.
constexpr std::array<TLynSPTypes, KPFrequCount> BandSPTypes = {
    sp_32, sp_63, sp_125, sp_250, sp_500, sp_1k, sp_2k, sp_4k, sp_8k, sp_16k};

bool InBandSet(int32_t aBand, int32_t aFirst, int32_t aLast)
{
    return aBand >= 0 && aBand <= 15 && aBand >= aFirst && aBand <= aLast;
}
} // namespace

TSPLWeightingTypes FrequWeightingType(TLynSPTypes aSPType) { return aSPType == sp_dBA ? spl_dBA : spl_Linear; }

TLynSPTypes BandToSPType(int32_t aBand)
{
    // A band outside the table is answered with the 1 kHz type instead of an error.
    if (aBand < 0 || aBand >= KPFrequCount) return sp_1k;
    return BandSPTypes[static_cast<size_t>(aBand)];
}

bool SPTypeIncludesBand(TLynSPTypes aSPType, int32_t aBand)
{
    switch (aSPType) {
    case sp_MIF: return InBandSet(aBand, kpf_2k, kpf_8k);
    case sp_dBA:
    case sp_dBPeak:
    // These types accept whatever band index they are given, even one out of range;
    // ChannelTypeMatch therefore tests the range before it calls here.
    case sp_SPL: return true;
    case sp_dBLF: return InBandSet(aBand, kpf_63, kpf_125);
    // Unlike the other types named after one band, sp_32 spans three bands, 32 to 125 Hz.
    case sp_32: return InBandSet(aBand, kpf_32, kpf_125);
    case sp_125:
    case sp_250:
    case sp_500:
    case sp_1k:
    case sp_2k:
    case sp_4k:
    case sp_8k:
    case sp_63:
    case sp_16k: return aBand >= 0 && aBand < KPFrequCount && BandSPTypes[static_cast<size_t>(aBand)] == aSPType;
    }
    return false;
}

// Bit n stands for band index n: bits 6 to 8 are 2, 4 and 8 kHz, bits 1 and 2 are 63 and 125 Hz.
// The three masks are writable globals; changing one affects ChannelTypeMatch but not
// SPTypeIncludesBand, which has its own fixed ranges.
uint32_t ChannelMask_MIF = (1u << 6) | (1u << 7) | (1u << 8);
uint32_t ChannelMask_dBLF = (1u << 1) | (1u << 2);
uint32_t ChannelMask_32 = (1u << 0) | (1u << 1) | (1u << 2);

bool ChannelTypeMatch(TLynSPTypes aSPType, int32_t aBand)
{
    // The range test has to precede the shift, because shifting by a negative count is undefined
    // in C++.
    if (aBand < 0 || aBand > 9) return false;
    const uint32_t bit = 1u << aBand;
    switch (aSPType) {
    case sp_MIF: return (ChannelMask_MIF & bit) != 0;
    case sp_dBLF: return (ChannelMask_dBLF & bit) != 0;
    case sp_32: return (ChannelMask_32 & bit) != 0;
    default: return SPTypeIncludesBand(aSPType, aBand);
    }
}

// ================================================================ sound-pressure-point plot

namespace {
bool IsBarsType(TLynSPPointsTypes t) { return t == hwsp_Oct1Bars || t == hwsp_Oct3Bars || t == hwsp_Oct6Bars; }
} // namespace

QString SPPFrequAxisCaption(TLynSPPointsTypes aPointsType)
{
    switch (aPointsType) {
    case hwsp_Oct1Bars: return ResStr(KPStr::SFrequOctaves);
    case hwsp_Oct3Bars: return ResStr(KPStr::SFrequ3rdOctaves);
    case hwsp_Oct6Bars: return ResStr(KPStr::SFrequ6thOctaves);
    default: return ResStr(KPStr::SFrequ);
    }
}

TMinMaxRec SPPFrequRange(bool aIsForSubBase)
{
    return {OctaveBandFrequ(kpf_32), OctaveBandFrequ(aIsForSubBase ? kpf_250 : kpf_16k)};
}

TOctBandsTypes SPPBandType(TLynSPPointsTypes aPointsType)
{
    // A curve uses the same third-octave resolution as the third-octave bars; kinds without a case
    // fall back to whole octaves.
    switch (aPointsType) {
    case hwsp_Curve:
    case hwsp_Oct3Bars: return oct_3;
    case hwsp_Oct6Bars: return oct_6;
    default: return oct_1;
    }
}

TCurveOutlineTypes SPPCurveStyle(TLynSPPointsTypes aPointsType)
{
    return IsBarsType(aPointsType) ? go_Bars : go_Line;
}

TAxisTypes SPPxAxisType(TLynSPPointsTypes aPointsType) { return IsBarsType(aPointsType) ? dat_oct : dat_log; }

TKPTranslateDirTypes SubArrayTranslateDir(TLynSubArrayTypes aSubArrayType)
{
    switch (aSubArrayType) {
    case hwst_VertFlown:
    case hwst_VertStacked: return kptd_Vert;
    case hwst_HorizFlown:
    case hwst_HorizStacked: return kptd_Horiz;
    }
    return kptd_Vector;
}

// ================================================================ option texts and parsers

QString SecTypeStr(THWSecTypes aType)
{
    return aType < SecTypeStrs.size() ? ResStr(SecTypeStrs[aType]) : QString();
}

THWSecTypes SecTypeFromStr(const QString& aText)
{
    const int32_t i = IndexOfText(SecTypeStrs, aText);
    // An unknown text is not reported; it reads as hws_Not, so a caller cannot tell it from that
    // choice itself.
    return i < 0 ? hws_Not : static_cast<THWSecTypes>(i);
}

QString WindTypeStr(THWWindTypes aType)
{
    const auto& row = WindTypeStrs[IsImperialUnits() ? 1 : 0];
    return aType < row.size() ? ResStr(row[aType]) : QString();
}

THWWindTypes WindTypeFromStr(const QString& aText)
{
    // The row depends on the unit system at the time of the call. A text written under metric
    // units may therefore not be found after a switch to imperial ones and then reads as hww_None.
    const int32_t i = IndexOfText(WindTypeStrs[IsImperialUnits() ? 1 : 0], aText);
    return i < 0 ? hww_None : static_cast<THWWindTypes>(i);
}

bool SpeakerKindFromStr(const QString& aText, TKPSingleSpeakerTypes& aKind)
{
    const int32_t i = IndexOfText(SingleSpeakerTypeStrs, aText);
    // On a miss the kind is still assigned, to the first value of the enumeration. The result
    // alone tells a miss from a real match of entry 0; the other parsers that return bool work the
    // same way.
    aKind = static_cast<TKPSingleSpeakerTypes>(i < 0 ? 0 : i);
    return i >= 0;
}

bool ArrayPartFromStr(const QString& aText, TLynArraySpeakerTypes& aPart)
{
    const int32_t i = IndexOfText(ArraySpeakerTypeStrs, aText);
    aPart = static_cast<TLynArraySpeakerTypes>(i < 0 ? 0 : i);
    return i >= 0;
}

bool ArrayPartsInStr(const QString& aText, TLynArraySpeakerSet& aParts)
{
    const QString text = aText.toUpper();
    aParts = {};
    // Each type word is looked for anywhere in the text, so separators and order do not matter. A
    // word that is contained in another type's word would match along with it.
    for (size_t i = 0; i < ArraySpeakerTypeStrs.size(); ++i)
        if (text.contains(ResStr(ArraySpeakerTypeStrs[i]).toUpper()))
            aParts.Include(static_cast<TLynArraySpeakerTypes>(i));
    return !aParts.IsEmpty();
}

bool KdArraySpeakerTypeFromStr(const QString& aText, TKdArraySpeakerTypes& aType)
{
    const int32_t i = IndexOfText(KdArraySpeakerTypeStrs, aText);
    aType = static_cast<TKdArraySpeakerTypes>(i < 0 ? 0 : i);
    return i >= 0;
}

bool KD84VariantFromStr(const QString& aText, int32_t& aIndex)
{
    const int32_t i = IndexOfText(KD84VariantStrs, aText);
    aIndex = i < 0 ? 0 : i;
    return i >= 0;
}

TKPAxialRotTypes AxialRotTypeFromStr(const QString& aText)
{
    // This comparison is exact, upper and lower case included, unlike the parsers that go through
    // IndexOfText.
    for (size_t i = 0; i < AxialRotTypeStrs.size(); ++i)
        if (aText == QLatin1String(AxialRotTypeStrs[i])) return static_cast<TKPAxialRotTypes>(i);
    // A database word, not a program state: a data error the caller can show,
    // in release builds as well.
    throw EConvertError(ResStr(KPStr::SAxialRotTypeInvalid) + Format(ResStr(KPStr::SAxialRotTypeFound), {aText}));
}

// ================================================================ option lists and captions

void CreateXPRRadioStrs(TLynXPRRadioStrs& aLists, const QString& aText1, const QString& aText2)
{
    // One list more than the maximum number of cabinets, so that an index equal to
    // LynArrayMaxCabinets is still valid.
    aLists.assign(LynArrayMaxCabinets + 1, QStringList{aText1, aText2});
}

// Swapping with an empty temporary gives the memory back; clear() alone may keep the vector's
// capacity.
void FreeXPRRadioStrs(TLynXPRRadioStrs& aLists) { TLynXPRRadioStrs().swap(aLists); }

QString PressurePlotCaption(const TKPAirAbsRec& aAirAbs)
{
    QString conditions;
    // With absorption on, the temperature goes in twice, once through the unit formatting and once
    // converted from Celsius to Fahrenheit. The order of the three values must match the
    // placeholders of the pattern.
    if (aAirAbs.Ignore)
        conditions = ResStr(KPStr::SAirAbsOff);
    else
        conditions = Format(ResStr(KPStr::SAirAbsConditions),
                            {ValueToUnitStr(aAirAbs.T0, 1, ut_Temperature, true),
                             ValueToUnitStr(CelsiusToFahrenheit(aAirAbs.T0), 1, ut_SCI, false),
                             ValueToUnitStr(aAirAbs.Hr, 1, ut_Percent, true)});
    return ResStr(KPStr::SPressurePlot) + conditions + ResStr(KPStr::SUnweighted);
}

// ================================================================ choice lists of the acoustic tabs

void FillSPTypeCombo(TChoiceItems& aCombo, bool aOnlyBands)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    // The summed types lead the list and are left out when the caller wants single bands. The item
    // positions differ between the two forms, so a selection has to go through the object.
    if (!aOnlyBands)
        for (TLynSPTypes t : {sp_MIF, sp_dBA, sp_dBLF, sp_SPL}) aCombo.AddObject(ResStr(SPTypeCaptions[t]), t);
    for (int32_t band = 0; band < KPFrequCount; ++band) {
        const TLynSPTypes t = BandToSPType(band);
        aCombo.AddObject(ResStr(SPTypeCaptions[t]), t);
    }
}

void FillSPPTypeCombo(TChoiceItems& aCombo)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    for (TLynSPPointsTypes t : {hwsp_Curve, hwsp_Oct1Bars, hwsp_Oct3Bars})
        aCombo.AddObject(ResStr(SPPointsTypeCaptions[t]), t);
}

void FillHorizSubSPTypeCombo(TChoiceItems& aCombo)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    // This item must stay at index 0: SelectHorizSubSPTypeCombo and HorizSubSPTypeComboValue
    // recognise broad band by position, and the search for a frequency type starts at index 1.
    aCombo.AddObject(ResStr(KPStr::SHorizSubBroadBand), HorizSubBroadBandObject);
    for (size_t i = 0; i < FrequSubTypeStrs.size(); ++i)
        aCombo.AddObject(ResStr(FrequSubTypeStrs[i]), static_cast<int32_t>(i));
}

void SelectSPTypeCombo(TChoiceItems& aCombo, TLynSPTypes aType)
{
    SelectObjectOrFirst(aCombo, static_cast<int32_t>(aType), 0);
}

void SelectSPPTypeCombo(TChoiceItems& aCombo, TLynSPPointsTypes aType)
{
    SelectObjectOrFirst(aCombo, static_cast<int32_t>(aType), 0);
}

void SelectHorizSubSPTypeCombo(TChoiceItems& aCombo, TKPFrequSubTypes aFrequType, bool aIsBroadBand)
{
    if (aIsBroadBand)
        aCombo.Set_ItemIndex(aCombo.IsEmpty() ? -1 : 0);
    else
        SelectObjectOrFirst(aCombo, static_cast<int32_t>(aFrequType), 1);
    if (aCombo.Get_ItemIndex() < 0 && !aCombo.IsEmpty()) aCombo.Set_ItemIndex(0);
}

void HorizSubSPTypeComboValue(const TChoiceItems& aCombo, TKPFrequSubTypes& aFrequType, bool& aIsBroadBand)
{
    const int32_t i = aCombo.Get_ItemIndex();
    // With broad band or no selection the function leaves before it touches aFrequType, so the
    // caller's last frequency type survives a change to broad band and back.
    aIsBroadBand = i == 0;
    if (i <= 0) return;
    const int32_t obj = aCombo.Object(i);
    // An object outside the table is ignored rather than cast to a value the enumeration does not
    // have.
    if (obj >= 0 && obj < static_cast<int32_t>(FrequSubTypeStrs.size())) aFrequType = static_cast<TKPFrequSubTypes>(obj);
}

void FillQRTSubsConfigCombo(TChoiceItems& aCombo, bool aWithThreeUnits)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    for (TQRTClusterSubsTypes t : {qrtsr_FR, qrtsr_BAFR, qrtsr_FRBA})
        aCombo.AddObject(ResStr(QRTClusterSubsTypeCaptions[t]), t);
    if (aWithThreeUnits)
        for (TQRTClusterSubsTypes t : {qrtsr_BAFRFR, qrtsr_FRFRBA})
            aCombo.AddObject(ResStr(QRTClusterSubsTypeCaptions[t]), t);
    aCombo.AddObject(ResStr(QRTClusterSubsTypeCaptions[qrtsr_FRBA_B2B]), qrtsr_FRBA_B2B);
}

void SelectQRTSubsConfigCombo(TQRTClusterSubsTypes aConfig, TChoiceItems& aCombo)
{
    // A configuration that FillQRTSubsConfigCombo did not add, such as qrtsr_FRFR or a three-unit
    // one in a two-unit list, selects the first item, qrtsr_FR.
    SelectObjectOrFirst(aCombo, static_cast<int32_t>(aConfig), 0);
}

TQRTClusterSubsTypes QRTSubsConfigComboValue(const TChoiceItems& aCombo)
{
    const int32_t i = aCombo.Get_ItemIndex();
    if (i < 0) return qrtsr_FR;
    return static_cast<TQRTClusterSubsTypes>(aCombo.Object(i));
}

// ================================================================ QRT clusters and system creation

int32_t QRTSubsConfig_NumArrays(TQRTClusterSubsTypes aConfig)
{
    switch (aConfig) {
    case qrtsr_FR: return 1;
    case qrtsr_FRFR:
    case qrtsr_BAFR:
    case qrtsr_FRBA:
    case qrtsr_FRBA_B2B: return 2;
    case qrtsr_FRFRFR:
    case qrtsr_BAFRFR:
    case qrtsr_FRFRBA: return 3;
    }
    return 0;
}

int32_t SubsKindFactor(TLynSubArrayTypes aKind)
{
    return aKind == hwst_HorizFlown || aKind == hwst_HorizStacked ? 1 : 2;
}

bool IsQRTSubsCardioConfig(TQRTClusterSubsTypes aConfig)
{
    switch (aConfig) {
    case qrtsr_BAFR:
    case qrtsr_FRBA:
    case qrtsr_FRBA_B2B:
    case qrtsr_BAFRFR:
    case qrtsr_FRFRBA: return true;
    default: return false;
    }
}

void ReduceQRTSubsConfig(bool aWithThreeUnits, TQRTClusterSubsTypes& aConfig)
{
    if (aWithThreeUnits) return;
    // Each three-unit configuration becomes a two-unit one for which IsQRTSubsCardioConfig gives
    // the same answer, so the reduction does not change whether the cluster counts as cardioid.
    // Two-unit and single configurations stay as they are.
    switch (aConfig) {
    case qrtsr_FRFRFR: aConfig = qrtsr_FRFR; break;
    case qrtsr_BAFRFR: aConfig = qrtsr_BAFR; break;
    case qrtsr_FRFRBA: aConfig = qrtsr_FRBA; break;
    default: break;
    }
}

int32_t CardioSubCount(TCardioSubTypes aType)
{
    switch (aType) {
    case cst_Cardio2_SBSR:
    case cst_Cardio2_SBSL: return 2;
    case cst_Cardio3: return 3;
    default: return 1;
    }
}

int32_t CountSetBits14(TLynCreateNewSet aSet)
{
    int32_t n = 0;
    // The bound is inclusive, hcn_SingleUnit being the last value tested; a value added after it
    // would not be counted here or found by FirstSetBit14.
    for (uint32_t i = 0; i <= hcn_SingleUnit; ++i)
        if (aSet.Contains(static_cast<TLynCreateNewTypes>(i))) ++n;
    return n;
}

TLynCreateNewTypes FirstSetBit14(TLynCreateNewSet aSet)
{
    for (uint32_t i = 0; i <= hcn_SingleUnit; ++i)
        if (aSet.Contains(static_cast<TLynCreateNewTypes>(i))) return static_cast<TLynCreateNewTypes>(i);
    // An empty set gives the same answer as a set that holds this type. A caller that must tell
    // them apart needs CountSetBits14 first.
    return hcn_ClusterFlownVert;
}

void FillSpeakerTypes(TLynArraySpeakerTypes aType, TLynArraySpeakerTypeArr& aArr) { aArr.fill(aType); }

void CopyCabinetGeometry(const TKPSpeakerVertexArr& aBox, TLynSideViewArr& aSideView)
{
    // The corners run round the outline: front top, back top, back bottom, front bottom.
    // Neighbouring points are thus edges of the side view; another order would make the outline
    // cross itself. Width is dropped, as just x and z are kept.
    constexpr std::array<TKPVertexTypes, 4> corners = {ver_FrontTopLeft, ver_BackTopLeft, ver_BackBottomLeft,
                                                       ver_FrontBottomLeft};
    for (size_t i = 0; i < corners.size(); ++i) aSideView[i] = {aBox[corners[i]].x, aBox[corners[i]].z};
}

void SwapKind1And3(bool aMirror, TKPAxialRotTypes& aAxialRotType)
{
    if (!aMirror) return;
    // The else matters: with two separate tests a 90 turned into 270 would be turned straight
    // back.
    if (aAxialRotType == gax_90)
        aAxialRotType = gax_270;
    else if (aAxialRotType == gax_270)
        aAxialRotType = gax_90;
}

// ================================================================ Kd arrays

namespace {
// One Kd configuration: its cabinets in total and by kind, the simpler configurations it splits
// into, and its labels for both ways up. kdc_2KD84_KD84L, for example, splits into kdc_KD84 and
// kdc_KD84_KD84L, one cabinet plus two. Where NumVariants is 1, First is the configuration itself
// and Second is filled with kdc_KD84.
struct TKdConfigInfo
{
    int32_t NumCabinets, NumKD84, NumKD84L, NumSubs, NumVariants;
    TKPKdArrayConfigTypes First, Second;
    const char* Label;
    const char* LabelUpsideDown;
};

// The enumeration value is the row number, so the rows must keep the order of
// TKPKdArrayConfigTypes. In each row NumCabinets is the sum of the three counts after it.
constexpr std::array<TKdConfigInfo, KdArrayConfigCount> KdConfigs = {{
    {1, 1, 0, 0, 1, kdc_KD84, kdc_KD84, KPStr::SKdSingleKD84, KPStr::SKdSingleKD84},
    {1, 0, 1, 0, 1, kdc_KD84L, kdc_KD84, KPStr::SKdSingleKD84L, KPStr::SKdSingleKD84L},
    {2, 2, 0, 0, 2, kdc_KD84, kdc_KD84, KPStr::SKdTwoKD84, KPStr::SKdTwoKD84},
    {2, 1, 1, 0, 1, kdc_KD84_KD84L, kdc_KD84, KPStr::SKdKD84_KD84L, KPStr::SKdKD84_KD84L_Up},
    {3, 2, 1, 0, 2, kdc_KD84, kdc_KD84_KD84L, KPStr::SKd2KD84_KD84L, KPStr::SKd2KD84_KD84L_Up},
    {3, 1, 2, 0, 1, kdc_KD84_2KD84L, kdc_KD84, KPStr::SKdKD84_2KD84L, KPStr::SKdKD84_2KD84L_Up},
    {4, 2, 2, 0, 2, kdc_KD84_KD84L, kdc_KD84_KD84L, KPStr::SKdKD84L_2KD84_KD84L, KPStr::SKdKD84L_2KD84_KD84L_Up},
    {4, 2, 2, 0, 2, kdc_KD84, kdc_KD84_2KD84L, KPStr::SKd2KD84_2KD84L, KPStr::SKd2KD84_2KD84L_Up},
    {2, 1, 0, 1, 2, kdc_KD84, kdc_KD84, KPStr::SKdKD84OnSub, KPStr::SKdKD84OnSub},
}};

const TKdConfigInfo* KdConfig(TKPKdArrayConfigTypes aConfig)
{
    return aConfig < KdConfigs.size() ? &KdConfigs[aConfig] : nullptr;
}

QString KdRadWord(TKPKdArrayRadTypes aType)
{
    return aType < KdArrayRadTypeStrs.size() ? ResStr(KdArrayRadTypeStrs[aType]) : QString();
}
} // namespace

int32_t KdArrayConfig_NumCabinets(TKPKdArrayConfigTypes aConfig)
{
    const TKdConfigInfo* c = KdConfig(aConfig);
    return c ? c->NumCabinets : 0;
}

void KdArrayConfig_Counts(TKPKdArrayConfigTypes aConfig, int32_t& aNumKD84, int32_t& aNumKD84L, int32_t& aNumSubs)
{
    const TKdConfigInfo* c = KdConfig(aConfig);
    aNumKD84 = c ? c->NumKD84 : 0;
    aNumKD84L = c ? c->NumKD84L : 0;
    aNumSubs = c ? c->NumSubs : 0;
}

int32_t KdArrayConfig_Variants(TKPKdArrayConfigTypes aConfig, TKPKdArrayConfigTypes& aFirst,
                               TKPKdArrayConfigTypes& aSecond)
{
    // For an unknown configuration the outputs still get valid values: one variant, with kdc_KD84
    // in both places.
    const TKdConfigInfo* c = KdConfig(aConfig);
    aFirst = c ? c->First : kdc_KD84;
    aSecond = c ? c->Second : kdc_KD84;
    return c ? c->NumVariants : 1;
}

int32_t KdArrayConfig_CabinetIndex(TKPKdArrayConfigTypes aConfig, TKPKdArrayRadTypes aRadType)
{
    // The radiation type matters for two configurations: kdc_KD84 gives 1 when broad and 0
    // otherwise, kdc_KD84_KD84L gives 4 when broad and 3 when narrow. Index 0 is also the answer
    // for combinations not listed, so it does not prove that the input was valid.
    switch (aConfig) {
    case kdc_KD84: return aRadType == kdr_KD84B ? 1 : 0;
    case kdc_KD84L: return 2;
    case kdc_KD84_KD84L: return aRadType == kdr_KD84B ? 4 : (aRadType == kdr_KD84N ? 3 : 0);
    case kdc_KD84_2KD84L: return 5;
    default: return 0;
    }
}

QString KdArrayConfigStr(TKPKdArrayConfigTypes aConfig, bool aUpsideDown)
{
    const TKdConfigInfo* c = KdConfig(aConfig);
    if (!c) return {};
    return ResStr(aUpsideDown ? c->LabelUpsideDown : c->Label);
}

QString KdArrayConfigInfoStr(TKPKdArrayConfigTypes aConfig, TKPKdArrayRadTypes aRadA, TKPKdArrayRadTypes aRadB,
                             bool aFromBottom)
{
    const QString A = KdRadWord(aRadA), B = KdRadWord(aRadB);
    const QString narrow = KdRadWord(kdr_KD84N), broad = KdRadWord(kdr_KD84B);
    QStringList parts;
    // One word per cabinet, in sequence. With kdc_2KD84_KD84L the first cabinet takes aRadA and
    // the other two share aRadB, giving A, B, B. The two KD84L of a 2KD84L group are fixed as
    // narrow and broad whatever is passed in. A value outside the enumeration leaves the list
    // empty, and just the remark on the viewing side is returned.
    switch (aConfig) {
    case kdc_KD84:
    case kdc_KD84L: parts = {A}; break;
    case kdc_2KD84: parts = {A, B}; break;
    case kdc_KD84_KD84L:
    case kdc_KD84_KDS: parts = {A, A}; break;
    case kdc_2KD84_KD84L: parts = {A, B, B}; break;
    case kdc_KD84_2KD84L: parts = {A, narrow, broad}; break;
    case kdc_KD84L_2KD84_KD84L: parts = {A, A, B, B}; break;
    case kdc_2KD84_2KD84L: parts = {A, B, narrow, broad}; break;
    }
    return parts.join(QStringLiteral(", ")) + ResStr(aFromBottom ? KPStr::SKdSeenFromBottom : KPStr::SKdSeenFromTop);
}

void KdArrayCabinetOrientation(TKPKdArrayConfigTypes aConfig, int32_t aIndex, int32_t& aLidType)
{
    const int32_t n = KdArrayConfig_NumCabinets(aConfig);
    // The first cabinet gets 1, the last -1 and those between 0. A single cabinet is both first
    // and last; the order of the tests gives it 1. The check of n keeps an index of -1 from
    // passing as the last cabinet when the configuration is unknown and n is 0.
    if (aIndex == 0)
        aLidType = 1;
    else if (n != 0 && aIndex == n - 1)
        aLidType = -1;
    else
        aLidType = 0;
}

// ================================================================ Wxm arrays

namespace {
// One Wxm configuration. Size is the element count of its cabinets except in the mixed stack,
// where 1624 stands for 16 and 24 together; do not calculate with it before ruling that case out.
struct TWxmConfigInfo
{
    int32_t NumCabinets, Size, Num8, Num16, Num24;
    const char* Label;   ///< nil for the mixed stack
};

// Rows are found by enumeration value, so their order must match TKPWxmArrayConfigTypes. In each
// row NumCabinets equals the sum of the three counts by element size.
constexpr std::array<TWxmConfigInfo, 9> WxmConfigs = {{
    {1, 8, 1, 0, 0, KPStr::SWxmSingle8},
    {2, 8, 2, 0, 0, KPStr::SWxmTwo8SideBySide},
    {1, 16, 0, 1, 0, KPStr::SWxmSingle16},
    {2, 16, 0, 2, 0, KPStr::SWxmTwo16SideBySide},
    {2, 16, 0, 2, 0, KPStr::SWxmTwo16Stacked},
    {1, 24, 0, 0, 1, KPStr::SWxmSingle24},
    {2, 24, 0, 0, 2, KPStr::SWxmTwo24SideBySide},
    {2, 24, 0, 0, 2, KPStr::SWxmTwo24Stacked},
    {2, 1624, 0, 1, 1, nullptr},
}};

const TWxmConfigInfo* WxmConfig(TKPWxmArrayConfigTypes aConfig)
{
    return aConfig < WxmConfigs.size() ? &WxmConfigs[aConfig] : nullptr;
}
} // namespace

QString WxmLabelSeparator(bool aOneLine) { return aOneLine ? QStringLiteral(", ") : QStringLiteral("\r\n"); }

QString WxmArrayConfigStr(TKPWxmArrayConfigTypes aConfig, bool aOneLine)
{
    const TWxmConfigInfo* c = WxmConfig(aConfig);
    if (!c) return {};
    if (c->Label) return ResStr(c->Label);
    // The mixed stack has no label of its own and is composed of two texts, the upper 24-element
    // cabinet first, joined by a comma or a line break.
    return ResStr(KPStr::SWxmUpper24) + WxmLabelSeparator(aOneLine) + ResStr(KPStr::SWxmLower16);
}

QString WxmArrayPartStr(TKPWxmArrayConfigTypes aConfig, TKPArrayRadTypes aRadType, bool aOneLine)
{
    return WxmArrayRadStr(aConfig, aRadType, aOneLine);
}

int32_t WxmArrayConfig_NumCabinets(TKPWxmArrayConfigTypes aConfig)
{
    const TWxmConfigInfo* c = WxmConfig(aConfig);
    // An unknown configuration counts as one cabinet here, although WxmArrayConfig_Size and
    // WxmArrayConfig_Counts answer 0 for it.
    return c ? c->NumCabinets : 1;
}

int32_t WxmArrayConfig_Size(TKPWxmArrayConfigTypes aConfig)
{
    const TWxmConfigInfo* c = WxmConfig(aConfig);
    return c ? c->Size : 0;
}

void WxmArrayConfig_Counts(TKPWxmArrayConfigTypes aConfig, int32_t& aNum8, int32_t& aNum16, int32_t& aNum24)
{
    const TWxmConfigInfo* c = WxmConfig(aConfig);
    aNum8 = c ? c->Num8 : 0;
    aNum16 = c ? c->Num16 : 0;
    aNum24 = c ? c->Num24 : 0;
}

QString WxmArrayRadStr(TKPWxmArrayConfigTypes aConfig, TKPArrayRadTypes aRadType, bool aOneLine)
{
    const QString word = aRadType < ArrayRadTypeStrs.size() ? ResStr(ArrayRadTypeStrs[aRadType]) : QString();
    switch (aConfig) {
    case wxmc_16:
    case wxmc_16sbs:
    case wxmc_24:
    case wxmc_24sbs: return word;
    // In a stack the upper cabinet is named as normal radiation whatever aRadType is; the chosen
    // type describes the lower one. For broad radiation the text therefore pairs normal above with
    // broad below. The 8-element configurations fall to the default and get an empty text.
    case wxmc_16sta:
    case wxmc_24sta:
    case wxmc_1624sta:
        return ResStr(KPStr::SWxmUpper) + ResStr(ArrayRadTypeStrs[art_Normal]) + WxmLabelSeparator(aOneLine) +
               ResStr(KPStr::SWxmLower) + word;
    default: return {};
    }
}

// Works by the order of the enumeration: the configurations of 16 and 24 elements must stay
// together between these two ends.
bool IsWxmConfigAbove8(TKPWxmArrayConfigTypes aConfig) { return aConfig >= wxmc_16 && aConfig <= wxmc_1624sta; }

bool IsWxmConfigStacked(TKPWxmArrayConfigTypes aConfig)
{
    return aConfig == wxmc_16sta || aConfig == wxmc_24sta || aConfig == wxmc_1624sta;
}

bool IsWxmConfigNotSideBySide(TKPWxmArrayConfigTypes aConfig)
{
    return !(aConfig == wxmc_8sbs || aConfig == wxmc_16sbs || aConfig == wxmc_24sbs);
}

// ================================================================ VP coverage

namespace {
/// The two-section pattern of (H1, H2); -1 for another pair.
int32_t VPHorizPattern(const TKPCoverageAngleRec& a)
{
    // The order of the two angles counts: 120 with 60 and 60 with 120 are different patterns. A
    // pair such as 90 with 90 has none and gives -1.
    if (a.H1 == 120 && a.H2 == 60) return vpch_120_60;
    if (a.H1 == 120 && a.H2 == 90) return vpch_120_90;
    if (a.H1 == 60 && a.H2 == 60) return vpch_60_60;
    if (a.H1 == 60 && a.H2 == 120) return vpch_60_120;
    if (a.H1 == 90 && a.H2 == 120) return vpch_90_120;
    return -1;
}

// A pair of coverage indices, first and second speaker, and the pattern they form. Several pairs
// share a pattern: (1, 2), (2, 1) and (2, 2) all give vpch_120_90_120. A pattern therefore cannot
// be turned back into one certain pair, and VPCoverageIndexOf answers 2 and 2 for this one.
struct TVPPair
{
    int32_t A, B;
    TKPVPCovHorizTypes Pattern;
};
/// The pairs of coverage indices of two speakers and their three-section patterns.
constexpr std::array<TVPPair, 11> VPPairs = {{
    {1, 1, vpch_120_60_120}, {1, 3, vpch_120_60_60}, {2, 3, vpch_120_90_60}, {1, 2, vpch_120_90_120},
    {2, 1, vpch_120_90_120}, {2, 2, vpch_120_90_120}, {3, 3, vpch_60_60_60}, {3, 4, vpch_60_60_120},
    {3, 5, vpch_60_90_120}, {3, 1, vpch_60_120_60}, {3, 2, vpch_60_120_90}}};
} // namespace

void VPCoverageTypeSet(const TKPCoverageAngleRec& aAngles, TKPVPCovVertSet& aVertSet, TKPVPCovHorizSet& aHorizSet)
{
    // Types are added and nothing is cleared, so the sets can gather the coverage of several
    // speakers over several calls. A caller that wants one speaker's types must pass empty sets.
    aVertSet.Include(aAngles.V1 == 20 ? vpcv_Narrow : vpcv_Wide);
    const int32_t h = VPHorizPattern(aAngles);
    if (h >= 0) aHorizSet.Include(static_cast<TKPVPCovHorizTypes>(h));
}

void VPCoverageIndices(const TKPCoverageAngleRec& aAngles, int32_t& aVert, int32_t& aHoriz)
{
    aVert = aAngles.V1 == 20 ? 1 : 0;
    // The -1 of an unknown pair is raised to 0, which makes it look like the pattern numbered 0.
    aHoriz = std::max<int32_t>(VPHorizPattern(aAngles), 0);
}

void VPCoverageKinds(int32_t aCoverageIndex, int32_t& aVert, int32_t& aHoriz)
{
    // Index 0 is the single coverage of vertical kind 0; indices 1 to 5 are vertical kind 1 with
    // horizontal kinds 0 to 4, so index 4 gives 1 and 3. Mode 0 of VPCoverageIndexOf goes the
    // other way. An index outside 0 to 5 leaves aHoriz as the caller set it.
    aVert = aCoverageIndex == 0 ? 0 : 1;
    if (aCoverageIndex == 0 || aCoverageIndex == 1)
        aHoriz = 0;
    else if (aCoverageIndex >= 2 && aCoverageIndex <= 5)
        aHoriz = aCoverageIndex - 1;
}

void VPCoverageRadioChoices(int32_t aA, int32_t aB, int32_t& aVert, int32_t& aHoriz)
{
    // A second index of 0 or less means there is just one speaker to describe.
    if (aB <= 0) {
        VPCoverageKinds(aA, aVert, aHoriz);
        return;
    }
    // Two speakers imply vertical kind 1. The pair (3, 1) then finds vpch_60_120_60; a pair
    // missing from the table leaves aHoriz unchanged.
    aVert = 1;
    for (const TVPPair& p : VPPairs)
        if (p.A == aA && p.B == aB) {
            aHoriz = p.Pattern;
            return;
        }
}

void VPCoverageIndexOf(int32_t aVert, int32_t aHoriz, int32_t aMode, int32_t& aIndex)
{
    // Mode 0 inverts VPCoverageKinds for one speaker; modes 1 and 2 give the first and second
    // speaker of a three-section pattern. For vpch_120_90_60 they give 2 and 3, the pair (2, 3) of
    // VPPairs. Without a match aIndex keeps its old value, so the caller has to preset it.
    switch (aMode) {
    case 0:
        if (aVert == 0)
            aIndex = 0;
        else if (aVert == 1 && aHoriz >= 0 && aHoriz <= static_cast<int32_t>(vpch_90_120))
            aIndex = aHoriz + 1;
        break;
    case 1:
        switch (aHoriz) {
        case vpch_120_60_120:
        case vpch_120_60_60: aIndex = 1; break;
        case vpch_120_90_60:
        case vpch_120_90_120: aIndex = 2; break;
        case vpch_60_60_60: aIndex = 3; break;
        default: break;   // the first speaker of the 60-degree-first patterns is not recovered
        }
        break;
    case 2:
        switch (aHoriz) {
        case vpch_120_60_120: aIndex = 1; break;
        case vpch_120_60_60:
        case vpch_120_90_60:
        case vpch_60_60_60: aIndex = 3; break;
        case vpch_120_90_120: aIndex = 2; break;
        case vpch_60_60_120: aIndex = 4; break;
        case vpch_60_90_120: aIndex = 5; break;
        default: break;
        }
        break;
    default: break;
    }
}

int32_t VPDirectivityIndex(int32_t aPointIndex, int32_t aVert, int32_t aHoriz)
{
    // The result is made of blocks of four: 0 to 3 for vertical kind 0, then 4, 8 or 12 plus the
    // remainder, depending on the horizontal kind. Point 6 with vertical 1 and horizontal 4 has
    // remainder 2 and gives 10. Horizontal kinds 0 and 3 share a block, as do 1 and 4. Other kinds
    // give -1, which must not be used as an index.
    const int32_t r = aPointIndex % 4;
    if (aVert == 0) return r;
    if (aVert != 1) return -1;
    switch (aHoriz) {
    case 0:
    case 3: return r + 4;
    case 1:
    case 4: return r + 8;
    case 2: return r + 12;
    default: return -1;
    }
}

TKPVPCovHorizSet VPCoverageFlagsToSet(TKPVPCovHorizSet aHornSet)
{
    // Translates two-section patterns into the three-section ones they allow. Each flag brings its
    // symmetric pattern, and a mixed one needs both of its parts: with 120_60 and 60_60 set, the
    // result holds 120_60_120, 60_60_60 and 120_60_60. The other members of aHornSet have no
    // influence.
    const bool h120_60 = aHornSet.Contains(vpch_120_60);
    const bool h120_90 = aHornSet.Contains(vpch_120_90);
    const bool h60_60 = aHornSet.Contains(vpch_60_60);
    TKPVPCovHorizSet s;
    if (h120_60) s.Include(vpch_120_60_120);
    if (h120_90) s.Include(vpch_120_90_120);
    if (h60_60) s.Include(vpch_60_60_60);
    if (h120_60 && h60_60) s.Include(vpch_120_60_60);
    if (h120_90 && h60_60) s.Include(vpch_120_90_60);
    return s;
}

int32_t RadioSelectedObject(const TChoiceItems& aGroup)
{
    if (aGroup.IsEmpty()) return 0;
    const int32_t i = aGroup.Get_ItemIndex();
    // Without a selection the first item's object counts, so a group that has not been touched
    // still gives a usable value.
    return aGroup.Object(i < 0 ? 0 : i);
}

void SelectRadioByObject(int32_t aValue, TChoiceItems& aGroup)
{
    const int32_t i = aGroup.IndexOfObject(aValue);
    // A value that no item carries leaves the present selection alone instead of clearing it.
    if (i >= 0) aGroup.Set_ItemIndex(i);
}

void VPCoverage_FixHoriz(int32_t aVert, int32_t aMode, int32_t& aHoriz, TChoiceItems& aGroup)
{
    // Vertical kind 0 allows no choice of pattern, so the horizontal value is forced: 0 in mode 1,
    // vpch_120_60_120 in mode 2. In another mode aHoriz stays and is just selected again. For
    // other vertical kinds neither the value nor the group is touched.
    if (aVert != 0) return;
    if (aMode == 1)
        aHoriz = 0;
    else if (aMode == 2)
        aHoriz = vpch_120_60_120;
    SelectRadioByObject(aHoriz, aGroup);
}

void VPCoverage_EnableHoriz(int32_t aVert, TChoiceItems& aGroup)
{
    if (aVert != 0 && aVert != 1) return;
    TChoiceUpdateGuard guard(aGroup);
    // For vertical kind 0 the items whose object is 0 stay enabled, which matches the value that
    // VPCoverage_FixHoriz sets in mode 1. A vertical value other than 0 or 1 has already left the
    // function.
    for (int32_t i = 0; i < aGroup.Count(); ++i) aGroup.Set_Enabled(i, aVert == 1 || aGroup.Object(i) == 0);
}

// ================================================================ combination arrays

int32_t CombiArraySpeakerIndex(TKPCombiSeriesTypes aSeries, TCombiSpeakerTypes aSpeakerType,
                               TKPVPFCombiConfigTypes aVPFConfig, TKPVPSCombiConfigTypes aVPSConfig, bool aIsStacked,
                               int32_t aCount, int32_t& aIndex)
{
    if (aCount == 0) return -1;
    // aIndex counts from 1 and is changed for the caller: 0 becomes 1 here, and the eTq and HP
    // branch also limits it to the range 1 to aCount. The returned index counts from 0, with -1
    // when the wanted speaker does not exist.
    if (aIndex == 0) aIndex = 1;
    switch (aSeries) {
    case cst_eTq:
    case cst_HP:
        if (aCount <= 1) return -1;
        ClampInt(1, aCount, aIndex);
        // The low-frequency cabinets come first and the single high-frequency one last. With
        // aCount 3, LF gives 0 and 1 for aIndex 1 and 2 and -1 for 3, while HF gives 2 whatever
        // aIndex is. This is why a count below 2 was refused.
        switch (aSpeakerType) {
        case cst_LF: return aIndex > aCount - 1 ? -1 : aIndex - 1;
        case cst_HF: return aCount - 1;
        default: return -1;
        }
    case cst_VP: {
        if (aIndex > aCount) return -1;
        const bool single = aIndex <= 1;
        if (!aIsStacked) {
            // The cabinets are listed in the order SF, LF, HF. Apart from vpcf_2K, whose two
            // cabinets are both HF, a type occurs once, so an aIndex above 1 finds nothing.
            switch (aVPFConfig) {
            case vpcf_K: return single && aSpeakerType == cst_HF ? 0 : -1;
            case vpcf_2K: return aSpeakerType == cst_HF ? aIndex - 1 : -1;
            case vpcf_VK:
                if (!single) return -1;
                return aSpeakerType == cst_LF ? 0 : (aSpeakerType == cst_HF ? 1 : -1);
            case vpcf_GVK:
                if (!single) return -1;
                switch (aSpeakerType) {
                case cst_SF: return 0;
                case cst_LF: return 1;
                case cst_HF: return 2;
                }
                return -1;
            }
            return -1;
        }
        // Stacks keep the same order SF, LF, HF with several cabinets of a type in a row. In
        // vpcs_2GV2K the SF are 0 and 1, the LF is 2 and the HF are 3 and 4, hence aIndex + 2 for
        // HF.
        switch (aVPSConfig) {
        case vpcs_2GVK:
            switch (aSpeakerType) {
            case cst_SF: return aIndex - 1;
            case cst_LF: return single ? 2 : -1;
            case cst_HF: return single ? 3 : -1;
            }
            return -1;
        case vpcs_2GV2K:
            switch (aSpeakerType) {
            case cst_SF: return aIndex - 1;
            case cst_LF: return single ? 2 : -1;
            case cst_HF: return aIndex + 2;
            }
            return -1;
        // The four large stacks differ in their arrangement but share one list: SF at 0 to 3, LF
        // at 4 and 5, HF at 6 and 7. The offsets 3 and 5 follow from aIndex starting at 1.
        case vpcs_4G2V2K_W_L:
        case vpcs_4G2V2K_W_R:
        case vpcs_4G2V2K_H_L:
        case vpcs_4G2V2K_H_R:
            switch (aSpeakerType) {
            case cst_SF: return aIndex - 1;
            case cst_LF: return aIndex + 3;
            case cst_HF: return aIndex + 5;
            }
            return -1;
        }
        return -1;
    }
    default: return -1;
    }
}

// ================================================================ radiation points

void ArcRadPoints(double aAngle, double aStep, double aHeight, double aZOffset, T3VectorVector& aPoints)
{
    // Written as a negation so that a NaN height also ends in one point at the centre.
    if (!(aHeight > 0)) {
        aPoints.assign(1, T3Vector(0, 0, aZOffset));
        return;
    }
    const double alpha = aAngle * WConst::DegToRad;
    const double sh = std::sin(alpha / 2);
    // A sine near zero would make the radius below infinite.
    if (!(std::fabs(sh) > 1e-12)) {
        // no curvature left: the straight line through the two ends
        const int32_t n = SampleCount(aHeight, aStep);
        aPoints.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) aPoints[i] = {0, 0, -aHeight / 2 + i * aHeight / (n - 1) + aZOffset};
        return;
    }
    // aHeight is the chord of the arc, so the radius follows from half the chord and half the
    // angle. A height of 1 at 60 degrees gives R = 0.5 / 0.5 = 1.
    const double R = (aHeight / 2) / sh;
    const double q = aHeight / (2 * R);
    // k is the cosine of half the angle; subtracting it puts both ends of the arc at x = 0 and
    // lets the middle bulge forward, by 1 - 0.866 = 0.134 in the example. The max keeps a rounding
    // error in q from giving the root of a negative number.
    const double k = std::sqrt(std::max(0.0, 1 - q * q));
    // The arc length, not the chord, decides the count: at 60 degrees and R = 1 it is 1.047, and a
    // step of 0.05 gives 21 points, 3 degrees apart.
    const int32_t n = SampleCount(std::fabs(alpha * R), aStep);
    const double delta = alpha / (n - 1);
    aPoints.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double theta = -alpha / 2 + i * delta;
        aPoints[i] = {R * (std::cos(theta) - k), 0, R * std::sin(theta) + aZOffset};
    }
}

void CabinetRadPoints(double aAngle, double aRadHeight, double aCabHeight, double aStepFactor, int32_t aAnchor,
                      T3VectorVector& aPoints)
{
    const double zc = VertAnchorSign(aAnchor) * aCabHeight / 2;
    // A step factor of 0 or less counts as 1, so it cannot produce a zero or negative step.
    const double step = (aStepFactor > 0 ? aStepFactor : 1.0) * RadPointBaseStep();
    // The test switch reduces the cabinet to one point at its centre, as it reduces the arc in
    // WedgeArcPoints.
    if (TestBallonDirectivity || !(aRadHeight > 0)) {
        aPoints.assign(1, T3Vector(0, 0, zc));
        return;
    }
    // Just angles strictly between 0 and 90 degrees curve the source; others, 0 and 90 included,
    // give the straight line below, with points on both ends.
    if (aAngle > 0 && aAngle < 90) {
        ArcRadPoints(aAngle, step, aRadHeight, zc, aPoints);
        return;
    }
    const int32_t n = SampleCount(aRadHeight, step);
    aPoints.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) aPoints[i] = {0, 0, -aRadHeight / 2 + i * aRadHeight / (n - 1) + zc};
}

void WedgeArcPoints(double aAngle, double aTilt, double aRadius, const T3Vector& aCentre, T3VectorVector& aPoints)
{
    // The tilt shortens the radius: 2 at 60 degrees becomes 1. The arc length, and with it the
    // number of points, shrinks accordingly.
    const double r = aRadius * std::cos(aTilt * WConst::DegToRad);
    const double alpha = aAngle * WConst::DegToRad;
    const double arc = std::fabs(alpha * r);
    if (TestBallonDirectivity || !(arc > 0) || !std::isfinite(arc)) {
        // one point at the middle of the arc
        aPoints.assign(1, T3Vector(aCentre.x + r, aCentre.y, aCentre.z + r));
        return;
    }
    const int32_t n = SampleCount(arc, RadPointBaseStep());
    const double delta = alpha / (n - 1);
    aPoints.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double theta = -alpha / 2 + i * delta;
        aPoints[i] = {aCentre.x + r * std::cos(theta), aCentre.y + r * std::sin(theta), aCentre.z + r};
    }
}

void WxmRadPoints(int32_t aElementCount, int32_t aAnchor, T3VectorVector& aPoints)
{
    double d;
    switch (aElementCount) {
    case 8: d = 0.48; break;
    case 16: d = 0.846; break;
    case 24: d = 1.212; break;
    default: throw Exception(ResStr(KPStr::SUnknownWxmType));
    }
    const auto elementZ = [](int32_t i) { return 0.0425 * i + (i > 0 && i % 4 == 0 ? 0.012 : 0.0); };
    const double zLast = elementZ(aElementCount - 1);
    // e is the space left at either end of the column within the length d. For 8 elements the last
    // one sits at 0.0425 * 7 = 0.2975, so e is (0.48 - 0.2975) / 2 = 0.09125.
    const double e = (d - zLast) / 2;
    double offset = 0;
    // The anchor decides where the column lies relative to its position. For 8 elements, 5 runs it
    // from 0.09125 up to 0.38875, 4 centres it between -0.14875 and 0.14875, and 3 runs it from
    // -0.38875 up to -0.09125. Other anchors start the first element at 0.
    switch (aAnchor) {
    case 5: offset = e; break;
    case 4: offset = -zLast / 2; break;
    case 3: offset = -(d - e); break;
    default: break;
    }
    const bool imperial = IsImperialUnits();
    aPoints.resize(static_cast<size_t>(aElementCount));
    for (int32_t i = 0; i < aElementCount; ++i) {
        const T3Vector p(0, 0, elementZ(i) + offset);
        // The positions are worked out in metres and converted last, so the constants above must
        // stay metric. The caller gets points in the unit system in force.
        aPoints[i] = imperial ? VectorFromSI(p) : p;
    }
}

void CurvedSourceRadPoints(int32_t aKind, int32_t aAnchor, T3VectorVector& aPoints, T3VectorVector& aDirs)
{
    // b lifts the source by its full height of 0.588, by half of it or not at all; the points then
    // run from b downwards.
    const double b = aAnchor == 5 ? 0.588 : (aAnchor == 4 ? 0.294 : 0.0);
    double R, shift, tau;
    T2Vector c1, c2;   // the chord's ends in (x, z)
    T3Vector centre;
    if (aKind == 0) {
        R = 0.7894;
        shift = -0.05;
        c1 = {R - 0.0322, 0};
        c2 = {R - 0.0813, -0.588};
        tau = std::atan((0.588 - 0.349) / R);
        centre = {-R - 0.05, 0, b - 0.239};
    } else {
        R = 1.9304;
        shift = 0;
        c1 = {R, 0};
        c2 = {R - 0.102, -0.588};
        tau = 0;
        centre = {-R, 0, b};
    }
    const double phi = ArcSinSafe(Distance2Vector(c1, c2) / 2 / R);
    // The count follows from the arc length at 0.01 spacing. For a kind other than 0 the chord is
    // about 0.597, half the angle 0.1552 and the arc 0.599, which rounds to 60 points.
    const int32_t n = static_cast<int32_t>(RoundHalfEven(2 * phi * R / 0.01));
    const double delta = 2 * phi / (n - 1);
    const bool imperial = IsImperialUnits();
    aPoints.resize(static_cast<size_t>(n));
    aDirs.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double theta = -i * delta;
        // theta runs from 0 into the negative, so point 0 is the upper end. Subtracting R moves
        // that end to x = 0 before the shift, and the rotation tilts the arc where tau is not 0.
        T3Vector p = RotateY3Vector({R * std::cos(theta) - R + shift, 0, R * std::sin(theta)}, -tau);
        p.z += b;
        // The direction points from the centre of curvature to the point and is taken before the
        // unit conversion, because centre is in metres. With a kind other than 0 the difference is
        // R * cos(theta), R * sin(theta), exactly along the radius.
        aDirs[i] = Normalize3Vector(Sub3Vector(p, centre));
        aPoints[i] = imperial ? VectorFromSI(p) : p;
    }
}

// ================================================================ element responses of the Wxm series

namespace {
/// j f / F.
inline Complex JRatio(double f, double F) { return {0, f / F}; }
} // namespace

T3Vector WxmRadPointOffset(int32_t n, const T3Vector& aPoint, const T3Vector& aDir)
{
    // Sub-points 1 to 6 get weights 2.5 down to -2.5. With a direction of length 1 they lie 0.007
    // apart, at 0.0175, 0.0105 and 0.0035 on both sides of the element's centre. Another n returns
    // the centre itself.
    const double w = (n >= 1 && n <= 6) ? 3.5 - n : 0.0;
    return AddScaled3Vector(aPoint, 0.007 * w, aDir);
}

Complex WxmOuterSourceResponse(double f)
{
    return ComplexScale(ComplexMul(ComplexBiquadRatio(JRatio(f, 8500), -8, 2), ComplexLowPass2(JRatio(f, 16000), 1)),
                        0.8);
}

Complex WxmMiddleSourceResponse(double f)
{
    return ComplexScale(ComplexMul(ComplexBiquadRatio(JRatio(f, 7700), -3, 2), ComplexLowPass2(JRatio(f, 14000), 1)),
                        0.95);
}

Complex WxmElementFactor(int32_t n, double f)
{
    // The factors mirror about the element's centre, like the offsets of WxmRadPointOffset: 1 and
    // 6 are the outer pair, 2 and 5 the middle one. The inner pair 3 and 4 stays at 1, and so does
    // an n outside 1 to 6.
    switch (n) {
    case 1:
    case 6: return WxmOuterSourceResponse(f);
    case 2:
    case 5: return WxmMiddleSourceResponse(f);
    default: return {1, 0};
    }
}

Complex WxmArrayResponse(int32_t aElement, int32_t aElementCount, TKPArrayRadTypes aRadType, double f)
{
    if (aElementCount == 8) {
        double F, Q, g;
        // Elements count from 1 and are treated in mirrored pairs from the ends inwards; the two
        // in the middle, 4 and 5, keep the factor 1. The radiation type has no influence on the
        // 8-element column.
        switch (aElement) {
        case 1:
        case 8: F = 3500, Q = 1.15, g = 0.15; break;
        case 2:
        case 7: F = 5200, Q = 1.7, g = 0.4; break;
        case 3:
        case 6: F = 4500, Q = 1.3, g = 0.707; break;
        default: return {1, 0};
        }
        const Complex s = JRatio(f, F);
        return ComplexBiquadRatio2(ComplexScale(s, std::sqrt(g)), s, Q, Q);
    }
    if ((aElementCount == 16 || aElementCount == 24) && aRadType == art_Broad) {
        // the last six elements of the column roll off
        const int32_t k = aElement - (aElementCount - 6);   // 1 .. 6 for those elements
        // With 16 elements k is 1 for element 11 and 6 for element 16; with 24 elements these are
        // 19 and 24. Earlier elements have k of 0 or less and take the default factor 1. The
        // filter frequency falls from pair to pair towards the end of the column.
        switch (k) {
        case 1:
        case 2: return ComplexLowPass2(JRatio(f, 5500), 1.4);
        case 3:
        case 4: return ComplexLowPass2(JRatio(f, 3500), 0.7);
        case 5:
        case 6: return ComplexLowPass2(JRatio(f, 1800), 0.7);
        default: return {1, 0};
        }
    }
    return {1, 0};
}
