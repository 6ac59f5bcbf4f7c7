#include "KP_Utils.h"

#include "KP_ResStr.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Clipboard.h"
#include "Platform/Exception.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math1.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "XG_CurveDataBase.h"
#include "XG_GraphStyles.h"

#include <QFileInfo>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

// ================================================================ program-wide state

QString ComPort = QStringLiteral("COM1");
TKPDelaySpecTypes DelaySpecType = dsp_Time;
bool IsWhiteOnBlack = false;
bool IsWhiteOnBlackActive = false;
bool LoadDefaultFile = true;
QString CustomColors;
TKPAirAbsRec AirAbs = AirAbs_Default;
std::atomic<bool> IsCalculating{false};
int32_t NumSubThreads = 1;

bool TestBallonDirectivity = false;
bool AllowLynUnlimitedSpeakers = false;
bool WedgeShowSphere = false;
bool OutputMechDebug = false;
bool ShowSpeakerSkeleton = false;
bool SkipRecombineTris = false;
bool ShowInvertPhase = false;
bool VL = false;
bool ShowDevPage = false;

bool ShowNFB = false;
bool ShowTopMarker = false;
uint32_t SpeakerClipboardFormat = 0;
double GlobalLevelFactor = 1.0;

// ================================================================ initialisers

void InitElectronicsRec(TKPElectronicsRec& aRec)
{
    aRec = TKPElectronicsRec{};
    aRec.DelaySpecType = DelaySpecType;
}

void InitHorizSubRec(TKPHorizSubRec& aRec)
{
    aRec = TKPHorizSubRec{};
    aRec.SizeInput = IsImperialUnits() ? 30 : 10;
    aRec.BeamWidthAngle = 60;
    aRec.NumStacked = 1;
}

void InitQuadParamsRec(TKPVenueQuadParamsRec& aRec, bool aUseDefaultSize)
{
    aRec = TKPVenueQuadParamsRec{};
    aRec.Pos_AnchorType = vat_P12;
    if (aUseDefaultSize) {
        const TDualZahl size = DefaultPlaneSize();
        aRec.W1 = size.v1;
        aRec.W2 = size.v1;
        aRec.D = size.v2;
    }
}

void InitWallParamsRec(TKPVenueWallParamsRec& aRec, bool aUseDefaultSize)
{
    aRec = TKPVenueWallParamsRec{};
    aRec.Pos_AnchorType = vawt_Center;
    if (aUseDefaultSize) {
        const TDualZahl size = DefaultPlaneSize();
        aRec.W = size.v2;
        aRec.H = size.v1;
    }
}

void InitSphereParamsRec(TKPVenueSphereParamsRec& aRec, bool aUseDefaultSize)
{
    aRec = TKPVenueSphereParamsRec{};
    if (aUseDefaultSize) {
        aRec.R = 10;
        aRec.Delta = 10;
    }
}

void InitDataScaleRec(TKPDataScaleRec& aRec)
{
    aRec = TKPDataScaleRec{};
    aRec.ScaleFactor = 1;
    aRec.Amplification = 1;
}

void InitVenuePicCtrlRec(TKPVenuePicCtrlRec& aRec)
{
    aRec = TKPVenuePicCtrlRec{};
    aRec.SolidColor = clNone;
    aRec.Alpha = 1;
}

void InitSaveAsPicRec(TKPSaveAsPicRec& aRec)
{
    aRec = TKPSaveAsPicRec{};
    aRec.ResType = sapr_Screen;
    aRec.FormatType = sapf_JPG;
    aRec.Factor = 3;
}

void InitRadiationRec(TKPRadiationRec& aRec)
{
    FreeRadiationRec(aRec);
    aRec = TKPRadiationRec{};
    aRec.SamplingFactor = 1;
}

void InitContourParamRec(TKPContourParamRec& aRec)
{
    aRec = TKPContourParamRec{};
    aRec.AnalysisType = cat_DirectSound;
    aRec.AddingType = cad_Power;
    aRec.Frequ = 125;
    aRec.DirectSoundType = cdst_BroadBand;
    aRec.DirectSoundBroadBandType = cdsbb_MIF;
    aRec.DirectSoundFrequBandIntType = cdsi_Oct3;
    aRec.DirectSoundBroadbandOctType = cdsbo_Oct3;
    aRec.DirectSoundSPLMaxType = cdssm_Auto;
    aRec.DirectSoundSPLRangeType = cdssr_50;
    aRec.DirectSoundSPLStepType = cdsss_3;
    aRec.DirectSoundSPLHeadroom = 0;
    aRec.DirectSoundSignalType = cdsst_PinkNoise268;
    aRec.Doc_BroadBandRange = ContourBroadBandRange(cdsbb_MIF);
    aRec.Alpha = 1;
    aRec.AmplStepType = cast_050;
    aRec.ContourFrequResType = cfr_FrequBands;
    aRec.DisplayMaxSPL = DisplayMaxSPL_Default;
    aRec.FrequBandType = cfb_MeanBroad;
    aRec.SPLType = spl_Linear;
}

void InitContourParamExRec(TKPContourParamExRec& aRec)
{
    aRec = TKPContourParamExRec{};
    aRec.f_broad1 = 31.5;
    aRec.f_broad2 = 2000;
    aRec.f_oct1 = 200;
    aRec.f_oct3 = 200;
    aRec.f_single = 200;
    aRec.EdgeLength = DefaultContourEdgeLength();
}

void InitHorizSubPageRec(TKPContourParamHorizSubsRec& aRec)
{
    aRec = TKPContourParamHorizSubsRec{};
    aRec.FrequType = kpfs_80;
}

// ================================================================ coverage records

void ClearCoveragesRec(TKPCoveragesRec& aRec) { aRec = TKPCoveragesRec{}; }

void CopyCoveragesRec(const TKPCoveragesRec& aSource, TKPCoveragesRec& aDest)
{
    if (&aSource == &aDest) return;
    aDest.Param = aSource.Param;
    aDest.Angles = aSource.Angles;   // the destination's own copy
}

void FreeRadiationRec(TKPRadiationRec& aRec) { std::vector<TKPCoverageAngleRec>().swap(aRec.Coverages.Angles); }

void CopyRadiationRec(const TKPRadiationRec& aSource, TKPRadiationRec& aDest)
{
    if (&aSource == &aDest) return;
    aDest = aSource;   // value semantics: the angles are copied, not shared
}

bool ParseCoverageAngles(const QString& aText, TKPCoverageAngleRec& aRec)
{
    QString horiz, vert;
    if (!SplitAtSeparator(aText, QStringLiteral("x"), false, horiz, vert)) return false;
    // both parts are read before anything is stored: a bad part raises and
    // leaves the record as it was
    const auto readPart = [](const QString& aPart, int32_t& a1, int32_t& a2) {
        QString first, second;
        SplitAtSeparator(aPart, QStringLiteral("-"), false, first, second);
        if (second.isEmpty()) second = first;
        a1 = StrToInt(first);
        a2 = StrToInt(second);
    };
    int32_t h1, h2, v1, v2;
    readPart(horiz, h1, h2);
    readPart(vert, v1, v2);
    aRec.H1 = h1;
    aRec.H2 = h2;
    aRec.V1 = v1;
    aRec.V2 = v2;
    return true;
}

void NormalizeCoverageAngles(TKPCoverageAngleRec& aRec)
{
    if (aRec.H2 < aRec.H1) std::swap(aRec.H1, aRec.H2);
    if (aRec.V2 < aRec.V1) std::swap(aRec.V1, aRec.V2);
    if (aRec.V1 < aRec.H1) {
        std::swap(aRec.H1, aRec.V1);
        std::swap(aRec.H2, aRec.V2);
    }
}

void SetCoverageAngles(int32_t h, int32_t v, TKPCoverageAngleRec& aRec)
{
    aRec.H1 = h;
    aRec.H2 = h;
    aRec.V1 = v;
    aRec.V2 = v;
    aRec.Index = 0;
}

namespace {

QString anglePartStr(int32_t a1, int32_t a2)
{
    if (a1 == a2) return QString::number(a1);
    return QString::number(a1) + QLatin1Char('-') + QString::number(a2);
}

} // namespace

bool CoverageAnglesStr(const TKPCoverageAngleRec& aRec, QString& aText)
{
    aText = anglePartStr(aRec.H1, aRec.H2) + QLatin1Char('x') + anglePartStr(aRec.V1, aRec.V2);
    return aRec.H1 != aRec.H2 || aRec.V1 != aRec.V2;
}

void CoverageRangeStr(int aKind, const TKPCoverageAngleRec& aRec, QString& aText)
{
    switch (aKind) {
    case 0: aText = QString::number(aRec.H1) + QLatin1Char('-') + QString::number(aRec.H2); break;
    case 1: aText = QString::number(aRec.V1) + QLatin1Char('-') + QString::number(aRec.V2); break;
    default: aText.clear(); break;
    }
}

bool LegacyCoverageAngles(int32_t aIndex, TKPCoverageAngleRec& aRec)
{
    static constexpr int32_t table[12][4] = {
        {90, 90, 40, 40},   {60, 100, 40, 40}, {100, 60, 40, 40},   {60, 60, 60, 60},
        {40, 40, 60, 100},  {40, 40, 100, 60}, {40, 40, 90, 90},    {110, 110, 60, 60},
        {100, 100, 100, 100}, {60, 60, 110, 110}, {100, 100, 100, 100}, {140, 140, 90, 90}};
    aRec = TKPCoverageAngleRec{};
    aRec.Index = aIndex;
    if (aIndex < 0 || aIndex > 11) return false;
    aRec.H1 = table[aIndex][0];
    aRec.H2 = table[aIndex][1];
    aRec.V1 = table[aIndex][2];
    aRec.V2 = table[aIndex][3];
    return true;
}

void CoverageShape(const TKPCoverageAngleRec& aRec, T2Vector& aFirst, T2Vector& aSecond, int32_t& aKind,
                   double& aTurn)
{
    aFirst = T2Vector(aRec.V1, aRec.H1);
    aSecond = T2Vector(aRec.V2, aRec.H2);
    if (aRec.H1 == aRec.H2 && aRec.V1 == aRec.V2) {
        aKind = aRec.H1 == aRec.V1 ? 1 : 2;
        aTurn = 0;
    } else {
        aKind = 3;
        if (aRec.H1 < aRec.H2)
            aTurn = 180;
        else if (aRec.V1 < aRec.V2)
            aTurn = -90;
        else
            aTurn = 90;
    }
}

// ================================================================ horizontal sub arrays

void Set_HorizSubSize(int32_t aNumCabinets, double aCabSize, TKPHorizSubRec& aRec)
{
    const int32_t n = aNumCabinets;
    aRec.CabSize = aCabSize;
    const double size = LengthToSI(aRec.SizeInput);
    switch (aRec.SizeInputType) {
    case hssi_ArrayLength:
        aRec.ArrayLength = size;
        aRec.SamplingDistance = n < 2 ? aCabSize : aRec.ArrayLength / (n - 1);
        aRec.CabDistance = aRec.SamplingDistance - aCabSize;
        break;
    case hssi_SamplingDistance:
        aRec.SamplingDistance = size;
        aRec.ArrayLength = n < 2 ? aCabSize : aRec.SamplingDistance * (n - 1);
        aRec.CabDistance = aRec.SamplingDistance - aCabSize;
        break;
    case hssi_CabDistance:
        aRec.CabDistance = size;
        if (n < 2) {
            aRec.ArrayLength = aCabSize;
            aRec.SamplingDistance = aCabSize;
        } else {
            aRec.SamplingDistance = aRec.CabDistance + aCabSize;
            aRec.ArrayLength = aRec.SamplingDistance * (n - 1);
        }
        break;
    }
}

// ================================================================ octave bands and air absorption

namespace {
const TKPFrequRow gNoAirAbs{};
// The table in force. Tables are never changed once published, and never
// freed: a map thread may still be reading the one it loaded when a new one
// is swapped in. Each distinct table is kept once.
std::atomic<const TKPFrequRow*> gAirAbsTable{&gNoAirAbs};

const TKPFrequRow* KeepAirAbsTable(const TKPFrequRow& aTable)
{
    static std::mutex lock;
    static std::deque<TKPFrequRow> tables;   // deque: elements never move
    std::lock_guard<std::mutex> guard(lock);
    for (const TKPFrequRow& t : tables)
        if (t == aTable) return &t;
    return &tables.emplace_back(aTable);
}
} // namespace

std::atomic<bool> AirAbsIgnore{false};

const TKPFrequRow& AirAbsTable() { return *gAirAbsTable.load(std::memory_order_acquire); }

double OctaveBandFrequ(int aIndex)
{
    if (aIndex < 0 || aIndex >= KPFrequCount) throw ERangeError();
    return FrequTypeValues[aIndex];
}

int OctaveBandIndex(double f)
{
    if (f <= OctaveBandFrequ_Min()) return 0;
    if (f >= OctaveBandFrequ_Max()) return KPFrequCount - 1;
    int result = 0;
    for (int i = 1; i < KPFrequCount; ++i)
        if (FrequTypeValues[i] < f) result = i;
    return result;
}

int32_t FindFloorIndex(double x, const TZahlVector& aValues)
{
    int32_t lo = 0, hi = static_cast<int32_t>(aValues.size()) - 1, result = -1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = CompareZahl(aValues[mid], x);
        if (c == 0) return mid;
        if (c < 0) {
            result = mid;
            lo = mid + 1;
        } else
            hi = mid - 1;
    }
    return result;
}

bool FindBracketIndex(double x, const TZahlVector& aValues, int32_t& i)
{
    if (aValues.empty()) throw ERangeError();
    if (x <= aValues.front()) {
        i = 0;
        return false;
    }
    if (x >= aValues.back()) {
        i = static_cast<int32_t>(aValues.size()) - 1;
        return false;
    }
    i = FindFloorIndex(x, aValues);
    return true;
}

double InterpolateLogFrequ(double f, double f1, double f2, double v1, double v2)
{
    return v1 + (std::log(f) - std::log(f1)) / (std::log(f2) - std::log(f1)) * (v2 - v1);
}

void DynArrayToFixed(const TZahlVector& aValues, TKPFrequRow& aFixed)
{
    if (aValues.size() < aFixed.size()) throw ERangeError();
    std::copy_n(aValues.begin(), aFixed.size(), aFixed.begin());
}

void Calc_AirAbsTable(const TKPAirAbsRec& aAirAbsRec)
{
    // computed aside first: conditions outside the formula's domain raise
    // and leave the table and the flag as they were
    TKPFrequRow table{};
    for (int i = 0; i < KPFrequCount; ++i) {
        const double f = FrequTypeValues[i];
        if (f >= 4000) table[i] = CalcAirAbsorption(aAirAbsRec.T0, aAirAbsRec.Pa, aAirAbsRec.Hr, f);
    }
    gAirAbsTable.store(KeepAirAbsTable(table), std::memory_order_release);
    AirAbsIgnore = aAirAbsRec.Ignore;
}

namespace {
// The table of the program default, ready before any caller runs.
const bool sAirAbsTableReady = (Calc_AirAbsTable(AirAbs_Default), true);
} // namespace

double AirAbsCoeff(double f)
{
    if (AirAbsIgnore) return 0;
    const TKPFrequRow& table = AirAbsTable();   // one table for the whole lookup
    if (f <= OctaveBandFrequ_Min()) return table[0];
    if (f >= OctaveBandFrequ_Max()) return table[KPFrequCount - 1];
    const int i = OctaveBandIndex(f);
    return InterpolateLogFrequ(f, FrequTypeValues[i], FrequTypeValues[i + 1], table[i], table[i + 1]);
}

double AirAbsFactor(double f, double d) { return std::pow(10.0, -0.05 * AirAbsCoeff(f) * d); }

// ================================================================ levels and factors

double PressureScale() { return (GlobalLevelFactor == 0 ? 1.0 : GlobalLevelFactor) * PressureScaleBase; }

double SetGlobalLevelFactor(double dB)
{
    GlobalLevelFactor = AttenuationToAmpl(dB);
    return GlobalLevelFactor;
}

void ResetGlobalLevelFactor() { GlobalLevelFactor = 1.0; }

double AttenuationToAmpl(double dB) { return std::pow(10.0, -std::fabs(dB) / 20.0); }

double CardioidFactor(double c, double r) { return (1 + c + r - c * r) / 2; }

double CardioidFactorPos(double c, double r) { return r > 0 ? CardioidFactor(c, r) : 1.0; }

Complex IndividualCardioFactor(double f, double d)
{
    if (d == 0) return {1, 0};
    const double kd = GetWaveNumber(f) * d;
    return {-std::cos(kd), std::sin(kd)};   // -exp(-j k d)
}

// ================================================================ electronics

double ElecDelayPhase(double f, const TKPElectronicsRec& aRec)
{
    switch (aRec.DelaySpecType) {
    case dsp_Time: return WConst::Pi2 * f * aRec.DelayTime;
    case dsp_Distance: return GetWaveNumber(f) * LengthToSI(aRec.DelayDistance);
    }
    return 0;
}

double ElecDelayDistanceSI(const TKPElectronicsRec& aRec)
{
    switch (aRec.DelaySpecType) {
    case dsp_Time: return c_Medium * aRec.DelayTime;
    case dsp_Distance: return LengthToSI(aRec.DelayDistance);
    }
    return 0;
}

double DelayTimeDistance(int aKind, double x)
{
    switch (aKind) {
    case 0: return LengthFromSI(x * c_Medium);
    case 1: return LengthToSI(x) / c_Medium;
    default: return 0;
    }
}

void ConvertDelaySpec(TKPDelaySpecTypes aNewType, TKPDelaySpecTypes aOldType, double& aTime, double& aDistance)
{
    if (aOldType == dsp_Time && aNewType == dsp_Distance)
        aDistance = DelayTimeDistance(0, aTime);
    else if (aOldType == dsp_Distance && aNewType == dsp_Time)
        aTime = DelayTimeDistance(1, aDistance);
}

void SyncElectronicsDelay(TKPElectronicsRec& aRec)
{
    switch (aRec.DelaySpecType) {
    case dsp_Time: aRec.DelayDistance = DelayTimeDistance(0, aRec.DelayTime); break;
    case dsp_Distance: aRec.DelayTime = DelayTimeDistance(1, aRec.DelayDistance); break;
    }
}

bool ElecValueStep(int32_t aSteps, bool aClampToZero, TKPElecTypes aKind, bool aCheckOnly, TKPElectronicsRec& aRec)
{
    double att = aRec.Attenuation, time = aRec.DelayTime, dist = aRec.DelayDistance;
    bool result;
    switch (aKind) {
    case elec_Attenuation: att += aSteps * 0.5; result = att >= 0; break;
    case elec_DelayTime: time += aSteps * 0.0005; result = time >= 0; break;
    case elec_DelayDistance: dist += aSteps * 0.2; result = dist >= 0; break;
    default: result = false; break;
    }
    if (aCheckOnly) return result;
    if (aClampToZero) {
        att = std::max(att, 0.0);
        time = std::max(time, 0.0);
        dist = std::max(dist, 0.0);
    } else if (!result)
        return false;
    if (aKind == elec_DelayTime)
        dist = DelayTimeDistance(0, time);
    else if (aKind == elec_DelayDistance)
        time = DelayTimeDistance(1, dist);
    aRec.Attenuation = att;
    aRec.DelayTime = time;
    aRec.DelayDistance = dist;
    return result;
}

QString ElecValueLimitText(TKPElecTypes aKind)
{
    switch (aKind) {
    case elec_Attenuation: return ResStr(KPStr::SAttenuationLimit);
    case elec_DelayTime:
    case elec_DelayDistance: return ResStr(KPStr::SDelayLimit);
    default: return {};
    }
}

// ================================================================ map parameters

TMinMaxRec ContourBroadBandRange(TKPContourDirectSoundBroadBandTypes aType)
{
    switch (aType) {
    case cdsbb_MIF: return {FrequTypeValues[kpf_2k], FrequTypeValues[kpf_8k]};
    case cdsbb_Sub: return {FrequTypeValues[kpf_32], FrequTypeValues[kpf_125]};
    default: return {FrequTypeValues[kpf_32], FrequTypeValues[kpf_16k]};
    }
}

void ContourSPLRange(TKPContourDirectSoundSPLMaxTypes aMaxType, TKPContourDirectSoundSPLRangeTypes aRangeType,
                     TMinMaxRec& aRange)
{
    double top = aRange.max;
    switch (aMaxType) {
    case cdssm_140: top = 140; break;
    case cdssm_130: top = 130; break;
    case cdssm_120: top = 120; break;
    case cdssm_110: top = 110; break;
    case cdssm_100: top = 100; break;
    case cdssm_90: top = 90; break;
    case cdssm_80: top = 80; break;
    default: break;   // cdssm_Auto keeps the top already in the range
    }
    double span = 50;
    switch (aRangeType) {
    case cdssr_120: span = 120; break;
    case cdssr_100: span = 100; break;
    case cdssr_80: span = 80; break;
    case cdssr_60: span = 60; break;
    case cdssr_40: span = 40; break;
    case cdssr_30: span = 30; break;
    case cdssr_20: span = 20; break;
    default: break;   // cdssr_50 and cdssr_Auto
    }
    aRange.max = top;
    aRange.min = top - span;
}

TSPLWeightingTypes BroadBandWeightingType(TKPContourDirectSoundTypes aDirectSoundType,
                                          TKPContourDirectSoundBroadBandTypes aBroadBandType)
{
    if (aDirectSoundType != cdst_BroadBand) return spl_Linear;
    switch (aBroadBandType) {
    case cdsbb_A: return spl_dBA;
    case cdsbb_B: return spl_dBB;
    case cdsbb_C: return spl_dBC;
    default: return spl_Linear;
    }
}

TOctBandsTypes FrequBandIntOctBands(TKPContourDirectSoundFrequBandIntTypes aType)
{
    return aType == cdsi_Oct3 ? oct_3 : oct_1;
}

TOctBandsTypes BroadbandOctBands(TKPContourDirectSoundBroadbandOctTypes aType)
{
    switch (aType) {
    case cdsbo_Oct3: return oct_3;
    case cdsbo_Oct6: return oct_6;
    default: return oct_1;
    }
}

void CorrectDirectSoundSignalType(TKPContourDirectSoundTypes aDirectSoundType,
                                  TKPContourDirectSoundBroadBandTypes aBroadBandType,
                                  TKPContourDirectSoundSignalTypes& aSignalType)
{
    if (aDirectSoundType == cdst_BroadBand && (aBroadBandType == cdsbb_MIF || aBroadBandType == cdsbb_Sub) &&
        aSignalType == cdsst_PinkNoise268)
        aSignalType = cdsst_PinkNoise;
}

double LFWeighting(TKPContourDirectSoundSignalTypes aSignalType, double f)
{
    if (aSignalType != cdsst_PinkNoise268) return 1.0;
    const double f2 = f * f;
    const double d = (f2 + 35.0 * 35.0) * (f2 + 28.0 * 28.0) * (f2 + 20.0 * 20.0) * (f2 + 4000.0 * 4000.0) *
                     (f2 + 9000.0 * 9000.0);
    return 3.654e7 * f2 * f / std::sqrt(d);
}

void Init_HistogramClasses(int aKind, THistogramArr& aClasses, double& aStart, double& aStep)
{
    int n;
    switch (aKind) {
    case 0: n = 20; aStart = 73; aStep = 3; break;
    case 1:
    case 2: n = 11; aStart = 0; aStep = 0.1; break;
    default: return;
    }
    aClasses.assign(n, TKPHistogramRec{});
    for (int i = 0; i < n; ++i) aClasses[i].Bin = aStart + i * aStep;
}

bool IsAudienceTypeActive(TKPAudienceTypes aType, bool aIncludeNoAudience)
{
    return PredictedAudienceTypes.Contains(aType) || (aType == kpa_NoAudience && aIncludeNoAudience);
}

void ContourParam_BandSettings(const TKPContourParamRec& aParam, int32_t& aFirst, int32_t& aLast,
                               int32_t& aDivisor, TOctBandsTypes& aBandType, bool& aIsSingle)
{
    aFirst = 0;
    aLast = 0;
    aDivisor = 0;
    aBandType = static_cast<TOctBandsTypes>(0);
    aIsSingle = false;
    switch (aParam.DirectSoundType) {
    case cdst_FrequBands:
        switch (aParam.DirectSoundFrequBandIntType) {
        case cdsi_SingleFrequ:
            aIsSingle = true;
            break;
        case cdsi_Oct3:
        case cdsi_Oct1: {
            const double n = aParam.DirectSoundFrequBandIntType == cdsi_Oct3 ? 3 : 1;
            const TMinMaxRec band = OctaveBandRange(n, aParam.Frequ);
            aBandType = FrequBandsCalcType;
            aFirst = OctBandIndexOfFreq(aBandType, band.min);
            aLast = OctBandIndexOfFreq(aBandType, band.max);
            break;
        }
        default:
            return;
        }
        aDivisor = aLast - aFirst + 1;
        break;
    case cdst_BroadBand: {
        const TMinMaxRec range = ContourBroadBandRange(aParam.DirectSoundBroadBandType);
        aBandType = BroadbandOctBands(aParam.DirectSoundBroadbandOctType);
        aFirst = OctBandIndexOfFreq(aBandType, range.min);
        aLast = OctBandIndexOfFreq(aBandType, range.max);
        aDivisor = OctBandsPerOctave(aBandType);
        break;
    }
    }
}

QString ContourParamLegendStr(const TKPContourParamRec& aParam)
{
    if (aParam.AnalysisType != cat_DirectSound) return {};
    QString s;
    switch (aParam.DirectSoundType) {
    case cdst_FrequBands: {
        const QString f = ValueToUnitStr(aParam.Frequ, 2, ut_Frequency, false);
        switch (aParam.DirectSoundFrequBandIntType) {
        case cdsi_SingleFrequ: s = f; break;
        case cdsi_Oct3: s = Format(ResStr(KPStr::SFrequBandLegend), {f, 3}); break;
        case cdsi_Oct1: s = Format(ResStr(KPStr::SFrequBandLegend), {f, 1}); break;
        }
        break;
    }
    case cdst_BroadBand: {
        const TKPContourDirectSoundBroadBandTypes bb = aParam.DirectSoundBroadBandType;
        const QString range = RangeToStr(ContourBroadBandRange(bb), 2, ut_Frequency, false, false);
        const QString word = bb <= cdsbb_Sub ? ResStr(ContourDirectSoundBroadBandTypeStrs[bb]) : QString();
        s = Format(ResStr(KPStr::SBroadBandLegend), {range, word});
        break;
    }
    }
    TKPContourDirectSoundSignalTypes signal = aParam.DirectSoundSignalType;
    CorrectDirectSoundSignalType(aParam.DirectSoundType, aParam.DirectSoundBroadBandType, signal);
    if (signal <= cdsst_PinkNoise268)
        s += QStringLiteral(", ") + ResStr(ContourDirectSoundSignalTypeStrs[signal]);
    return s;
}

// ================================================================ curves

void SmoothCurve5Point(TCurveDataBase& aCurve)
{
    const int32_t n = aCurve.Get_NumPoints();
    if (n <= 4) return;
    TZahlVector y(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) y[i] = aCurve.Get_Value_Org(i).x;
    double s1, s2;
    SmoothStart5(y[0], y[1], y[2], y[3], y[4], s1, s2);
    aCurve.Value_Mod(0, s1, 0.0);
    aCurve.Value_Mod(1, s2, 0.0);
    for (int32_t i = 2; i <= n - 3; ++i) aCurve.Value_Mod(i, Smooth5(y[i - 2], y[i - 1], y[i], y[i + 1], y[i + 2]), 0.0);
    SmoothEnd5(y[n - 5], y[n - 4], y[n - 3], y[n - 2], y[n - 1], s1, s2);
    aCurve.Value_Mod(n - 2, s1, 0.0);
    aCurve.Value_Mod(n - 1, s2, 0.0);
    aCurve.Check_Curve();
}

// ================================================================ fixed lengths and units

double PositionTolerance() { return LengthFromSI(0.05); }
double RadPointBaseStep() { return LengthFromSI(0.01); }
double SideViewSPStep() { return LengthFromSI(0.5); }
double DefaultContourEdgeLength() { return LengthFromSI(1.5); }

double AudienceHeight(TKPAudienceTypes aType)
{
    switch (aType) {
    case kpa_Seated: return LengthFromSI(1.2);
    case kpa_Standing: return LengthFromSI(1.6);
    default: return 0;
    }
}

TDualZahl DefaultPlaneSize() { return IsImperialUnits() ? TDualZahl{60, 100} : TDualZahl{20, 32}; }

void LimitMinDistance(double& d)
{
    if (!(d >= 0.5)) d = 0.5;   // also a distance that is no number
}

bool ConvertVectorUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, T3Vector& aVec)
{
    if (aTarget == aSource) return false;
    for (double& c : aVec.P) ConvertLengthUnits(aTarget, aSource, c);
    return true;
}

bool ConvertDataScaleUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, TKPDataScaleRec& aScale)
{
    return ConvertVectorUnits(aTarget, aSource, aScale.Offset);
}

bool ConvertDimUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, T3DimRec& aDim)
{
    if (aTarget == aSource) return false;
    ConvertLengthUnits(aTarget, aSource, aDim.W);
    ConvertLengthUnits(aTarget, aSource, aDim.H);
    ConvertLengthUnits(aTarget, aSource, aDim.D);
    return true;
}

bool ConvertVector4Units(TKPUnitTypes aTarget, TKPUnitTypes aSource, T4Vector& aVec)
{
    if (aTarget == aSource) return false;
    for (double& c : aVec.P) ConvertLengthUnits(aTarget, aSource, c);
    return true;
}

void OffsetNextPosition(TKPPosRec& aPos)
{
    const double d = IsImperialUnits() ? 3 : 1;
    aPos.P.x += d;
    aPos.P.y += d;
}

// ================================================================ data scale

namespace {

T3Matrix scaleRotMatrix(const TKPDataScaleRec& aScale, double aSign)
{
    return RotMatrixZ(aSign * aScale.Rot.z * WConst::DegToRad);
}

// The inverse of the scale factor; a vanishing factor cannot be inverted and
// leaves lengths unscaled rather than making them infinite.
double inverseScale(const TKPDataScaleRec& aScale)
{
    return std::fabs(aScale.ScaleFactor) < WConst::Tiny ? 1.0 : 1.0 / aScale.ScaleFactor;
}

T3Vector scaleShift(const T3Vector& p, const TKPDataScaleRec& aScale)
{
    return Add3Vector(Scale3Vector(p, aScale.ScaleFactor), aScale.Offset);
}

T3Vector unscaleShift(const T3Vector& p, const TKPDataScaleRec& aScale)
{
    return Scale3Vector(Sub3Vector(p, aScale.Offset), inverseScale(aScale));
}

} // namespace

bool IsDataScaleActive(const TKPDataScaleRec& aScale)
{
    return !IsZero3Vector(aScale.Rot) || !IsZero3Vector(aScale.Offset) || aScale.ScaleFactor != 1;
}

T3Vector DataToWorld(const T3Vector& p, const TKPDataScaleRec& aScale)
{
    if (!IsDataScaleActive(aScale)) return p;
    return RotateMove3Vector(scaleRotMatrix(aScale, 1), Scale3Vector(p, aScale.ScaleFactor), aScale.Offset);
}

T3Vector WorldToData(const T3Vector& p, const TKPDataScaleRec& aScale)
{
    if (!IsDataScaleActive(aScale)) return p;
    const T3Vector q = MulMatrix3Vector(scaleRotMatrix(aScale, -1), Sub3Vector(p, aScale.Offset));
    return Scale3Vector(q, inverseScale(aScale));
}

// A negative factor mirrors the venue through the origin: the sizes of a
// plane stay its sizes (their magnitude scales), the plane turns half round
// and its heights change sign. A wall stands on its lowest edge in world
// terms: its position names the point of the mirrored top edge. The world
// record describes the same plane as the data record, so that either turns
// into the other and back unchanged.
namespace {

/// Half a turn for a mirroring factor, else none.
double mirrorTurn(const TKPDataScaleRec& aScale) { return aScale.ScaleFactor < 0 ? 180.0 : 0.0; }

/// The quadrangle's corners before it turns, with its anchor at the origin
/// (none without a length).
TQuadRec quadLocalCorners(const TKPVenueQuadParamsRec& aParams)
{
    TQuadRec q;
    if (aParams.D == 0) return q;
    double w1 = aParams.W1, w2 = aParams.W2;
    if (w2 == 0)
        w2 = w1;
    else if (w1 == 0)
        w1 = w2;
    const double d = aParams.D;
    double dH = aParams.dH;
    ClampZahl(-d, d, dH);
    const double x = std::sqrt(std::fabs(d * d - dH * dH));
    q.P1 = T3Vector(0, w1 / 2, 0);
    q.P2 = T3Vector(0, -w1 / 2, 0);
    q.P3 = T3Vector(x, -w2 / 2, dH);
    q.P4 = T3Vector(x, w2 / 2, dH);
    MoveQuadBack(q, QuadAnchorPoint(q, aParams.Pos_AnchorType));
    return q;
}

/// The point the quadrangle turns about, from its anchor before it turns:
/// its centre for a turn about the point of gravity, else the anchor itself.
/// The venue's turn and mirror move that point with the plane, not the anchor.
T3Vector quadTurnOffset(const TKPVenueQuadParamsRec& aParams)
{
    if (aParams.RotModeType != vrm_Gravity || aParams.Pos_CoordSystem != gcs_Cartesian) return {};
    return CenterQuad(quadLocalCorners(aParams));
}

} // namespace

TKPVenueQuadParamsRec QuadParamsToWorld(const TKPVenueQuadParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TKPVenueQuadParamsRec r = aParams;
    if (!IsDataScaleActive(aScale)) return r;
    const double f = aScale.ScaleFactor;
    r.W1 *= std::fabs(f);
    r.W2 *= std::fabs(f);
    r.D *= std::fabs(f);
    r.dH *= f;
    r.Pos = Sub3Vector(DataToWorld(Add3Vector(aParams.Pos, quadTurnOffset(aParams)), aScale), quadTurnOffset(r));
    r.Rot = ReduceAngle360(aParams.Rot + aScale.Rot.z + mirrorTurn(aScale), 0);
    return r;
}

TKPVenueQuadParamsRec QuadParamsToData(const TKPVenueQuadParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TKPVenueQuadParamsRec r = aParams;
    if (!IsDataScaleActive(aScale)) return r;
    const double f = inverseScale(aScale);
    r.W1 *= std::fabs(f);
    r.W2 *= std::fabs(f);
    r.D *= std::fabs(f);
    r.dH *= f;
    r.Pos = Sub3Vector(WorldToData(Add3Vector(aParams.Pos, quadTurnOffset(aParams)), aScale), quadTurnOffset(r));
    r.Rot = ReduceAngle360(aParams.Rot - aScale.Rot.z - mirrorTurn(aScale), 0);
    return r;
}

TKPVenueWallParamsRec WallParamsToWorld(const TKPVenueWallParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TKPVenueWallParamsRec r = aParams;
    if (!IsDataScaleActive(aScale)) return r;
    const double f = std::fabs(aScale.ScaleFactor);
    r.W *= f;
    r.H *= f;
    T3Vector base = aParams.Pos;
    if (aScale.ScaleFactor < 0) base.z += aParams.H;
    r.Pos = DataToWorld(base, aScale);
    r.Rot = ReduceAngle360(aParams.Rot + aScale.Rot.z + mirrorTurn(aScale), 0);
    return r;
}

TKPVenueWallParamsRec WallParamsToData(const TKPVenueWallParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TKPVenueWallParamsRec r = aParams;
    if (!IsDataScaleActive(aScale)) return r;
    const double f = std::fabs(inverseScale(aScale));
    r.W *= f;
    r.H *= f;
    r.Pos = WorldToData(aParams.Pos, aScale);
    if (aScale.ScaleFactor < 0) r.Pos.z -= r.H;
    r.Rot = ReduceAngle360(aParams.Rot - aScale.Rot.z - mirrorTurn(aScale), 0);
    return r;
}

TKPVenueSphereParamsRec SphereParamsToWorld(const TKPVenueSphereParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TKPVenueSphereParamsRec r = aParams;
    if (!IsDataScaleActive(aScale)) return r;
    r.R *= std::fabs(aScale.ScaleFactor);
    r.Pos = scaleShift(aParams.Pos, aScale);
    return r;
}

TKPVenueSphereParamsRec SphereParamsToData(const TKPVenueSphereParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TKPVenueSphereParamsRec r = aParams;
    if (!IsDataScaleActive(aScale)) return r;
    r.R *= std::fabs(inverseScale(aScale));
    r.Pos = unscaleShift(aParams.Pos, aScale);
    return r;
}

void ShiftRotPoint(T3Vector& p, const TKPDataScaleRec& aScale)
{
    if (!IsDataScaleActive(aScale)) return;
    p = Scale3Vector(MoveRotate3Vector(scaleRotMatrix(aScale, 1), p, aScale.Offset), aScale.ScaleFactor);
}

void RotShiftPoint(T3Vector& p, const T3Vector& aCentre, const TKPDataScaleRec& aScale)
{
    if (!IsDataScaleActive(aScale)) return;
    const T3Vector q = RotateMove3Vector(scaleRotMatrix(aScale, 1), Sub3Vector(p, aCentre), aCentre);
    p = Scale3Vector(Add3Vector(q, aScale.Offset), aScale.ScaleFactor);
}

// ================================================================ corner construction

T3Vector QuadAnchorPoint(const TQuadRec& aCorners, TKPVenueAnchorTypes aAnchorType)
{
    switch (aAnchorType) {
    case vat_P1: return aCorners.P1;
    case vat_P2: return aCorners.P2;
    case vat_P3: return aCorners.P3;
    case vat_P4: return aCorners.P4;
    case vat_P12: return Mid3Vector(aCorners.P1, aCorners.P2);
    case vat_P23: return Mid3Vector(aCorners.P2, aCorners.P3);
    case vat_P34: return Mid3Vector(aCorners.P3, aCorners.P4);
    case vat_P41: return Mid3Vector(aCorners.P4, aCorners.P1);
    case vat_PG: return CenterQuad(aCorners);
    }
    return {};
}

T3Vector WallAnchorPoint(const TQuadRec& aCorners, TKPVenueAnchorWallTypes aAnchorType)
{
    switch (aAnchorType) {
    case vawt_Center: return Mid3Vector(aCorners.P1, aCorners.P2);
    case vawt_Right: return aCorners.P2;
    case vawt_Left: return aCorners.P1;
    }
    return {};
}

namespace {

/// Turns the corners about the z axis by aAngle degrees around aPivot.
void rotateCornersZ(TQuadRec& q, double aAngle, const T3Vector& aPivot)
{
    const T3Matrix m = RotMatrixZ(aAngle * WConst::DegToRad);
    for (int i = 0; i < 4; ++i) q[i] = RotateMove3Vector(m, Sub3Vector(q[i], aPivot), aPivot);
}

void cornersToWorld(TQuadRec& q, const TKPDataScaleRec& aScale)
{
    for (int i = 0; i < 4; ++i) q[i] = DataToWorld(q[i], aScale);
}

} // namespace

TQuadRec QuadParamsToCorners(const TKPVenueQuadParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TQuadRec q = quadLocalCorners(aParams);
    if (aParams.D == 0) return q;
    if (aParams.Rot != 0)
        rotateCornersZ(q, aParams.Rot, aParams.RotModeType == vrm_Gravity ? CenterQuad(q) : T3Vector());
    T3Vector pos;
    ConvertCoordSystem(pos, aParams.Pos_CoordSystem, gcs_Cartesian, aParams.Pos, true);
    MoveQuad(q, pos);
    cornersToWorld(q, aScale);
    return q;
}

TQuadRec WallParamsToCorners(const TKPVenueWallParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    TQuadRec q;
    if (aParams.W * aParams.H == 0) return q;
    const double w = aParams.W, h = aParams.H;
    q.P1 = T3Vector(0, -w / 2, 0);
    q.P2 = T3Vector(0, w / 2, 0);
    q.P3 = T3Vector(0, w / 2, h);
    q.P4 = T3Vector(0, -w / 2, h);
    MoveQuadBack(q, WallAnchorPoint(q, aParams.Pos_AnchorType));
    if (aParams.Rot != 0) rotateCornersZ(q, aParams.Rot, WallAnchorPoint(q, aParams.Pos_AnchorType));
    MoveQuad(q, aParams.Pos);
    cornersToWorld(q, aScale);
    return q;
}

TQuadRec SphereParamsToCorners(const TKPVenueSphereParamsRec& aParams, const TKPDataScaleRec& aScale)
{
    const double r = aParams.R, d = 2 * r;
    TQuadRec q;
    q.P1 = T3Vector(0, r, 0);
    q.P2 = T3Vector(0, -r, 0);
    q.P3 = T3Vector(d, -r, d);
    q.P4 = T3Vector(d, r, d);
    MoveQuadBack(q, Mid3Vector(q.P1, q.P2));
    MoveQuad(q, aParams.Pos);
    cornersToWorld(q, aScale);
    return q;
}

TTriRec VertexPickTri(const T3Vector& v, const T3Vector& p, const T3Vector& q)
{
    return {v, Lerp3Vector(v, p, 0.25), Lerp3Vector(v, q, 0.25)};
}

// ================================================================ cabinet, coverage and drawing geometry

// ---------------------------------------------------------------- point operations

void RotVec_XAxis(double s, double c, T3Vector& p)
{
    const double y = p.y, z = p.z;
    p.y = c * y - s * z;
    p.z = s * y + c * z;
}

void RotVec_YAxis(double s, double c, T3Vector& p)
{
    const double x = p.x, z = p.z;
    p.x = c * x - s * z;
    p.z = s * x + c * z;
}

void RotVec_ZAxis(double s, double c, T3Vector& p)
{
    const double x = p.x, y = p.y;
    p.x = c * x - s * y;
    p.y = s * x + c * y;
}

void RotAxes_XAxis(double s, double c, TTriRec& aAxes)
{
    for (int i = 0; i < 3; ++i) RotVec_XAxis(s, c, aAxes[i]);
}

void RotTri_YAxis(double s, double c, TTriRec& aTri)
{
    for (int i = 0; i < 3; ++i) RotVec_YAxis(s, c, aTri[i]);
}

void RotTri_ZAxis(double s, double c, TTriRec& aTri)
{
    for (int i = 0; i < 3; ++i) RotVec_ZAxis(s, c, aTri[i]);
}

void RotBox_XAxis(double s, double c, TKPSpeakerVertexArr& aBox)
{
    for (T3Vector& p : aBox) RotVec_XAxis(s, c, p);
}

void RotBox_YAxis(double s, double c, TKPSpeakerVertexArr& aBox)
{
    for (T3Vector& p : aBox) RotVec_YAxis(s, c, p);
}

void RotBox_ZAxis(double s, double c, TKPSpeakerVertexArr& aBox)
{
    for (T3Vector& p : aBox) RotVec_ZAxis(s, c, p);
}

void RotVecArray_XAxis(double s, double c, T3VectorVector& aPoints)
{
    for (T3Vector& p : aPoints) RotVec_XAxis(s, c, p);
}

void RotVecArray_YAxis(double s, double c, T3VectorVector& aPoints)
{
    for (T3Vector& p : aPoints) RotVec_YAxis(s, c, p);
}

void RotVecArray_ZAxis(double s, double c, T3VectorVector& aPoints)
{
    for (T3Vector& p : aPoints) RotVec_ZAxis(s, c, p);
}

void TranslatePoint(const T3Vector& aOffset, T3Vector& p) { p = Add3Vector(p, aOffset); }

void TranslateBox(const T3Vector& aOffset, TKPSpeakerVertexArr& aBox)
{
    for (T3Vector& p : aBox) TranslatePoint(aOffset, p);
}

void TranslateVecArray(const T3Vector& aOffset, T3VectorVector& aPoints)
{
    for (T3Vector& p : aPoints) TranslatePoint(aOffset, p);
}

void MirrorValue(double d, double& x) { x = -x - d; }
void MirrorX(double d, T3Vector& p) { MirrorValue(d, p.x); }

void MirrorTriX(double d, TTriRec& aTri)
{
    for (int i = 0; i < 3; ++i) MirrorX(d, aTri[i]);
}

void MirrorBoxX(double d, TKPSpeakerVertexArr& aBox)
{
    for (T3Vector& p : aBox) MirrorX(d, p);
}

void MirrorVecArrayX(double d, T3VectorVector& aPoints)
{
    for (T3Vector& p : aPoints) MirrorX(d, p);
}

void RotVec90(T3Vector& p)
{
    const double y = p.y;
    p.y = p.z;
    p.z = -y;
}

void RotBox90(TKPSpeakerVertexArr& aBox)
{
    for (T3Vector& p : aBox) RotVec90(p);
}

void RotVecArray90(T3VectorVector& aPoints)
{
    for (T3Vector& p : aPoints) RotVec90(p);
}

void RotPointArray90(std::span<T3Vector> aPoints)
{
    for (T3Vector& p : aPoints) RotVec90(p);
}

void RotPointsTri90(T3Vector& p1, T3Vector& p2, T3Vector& p3, TTriRec& aTri)
{
    RotVec90(p1);
    RotVec90(p2);
    RotVec90(p3);
    for (int i = 0; i < 3; ++i) RotVec90(aTri[i]);
}

void RotVec2D(double s, double c, T2Vector& p)
{
    const double x = p.x, y = p.y;
    p.x = c * x - s * y;
    p.y = s * x + c * y;
}

void RotVec_ZAxisDeg(double aAngle, T3Vector& p)
{
    const double a = aAngle * WConst::DegToRad;
    RotVec_ZAxis(std::sin(a), std::cos(a), p);
}

double HorizLength(const T3Vector& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
double VertLength(const T3Vector& p) { return std::fabs(p.z); }

// ---------------------------------------------------------------- boxes

void SideInset(double h, double aDepth, double aAngle, double& aFront, double& aBack)
{
    if (aAngle < 0) {
        aFront = h - aDepth * std::tan(-aAngle * WConst::DegToRad);
        aBack = h;
    } else {
        aFront = h;
        aBack = h - aDepth * std::tan(aAngle * WConst::DegToRad);
    }
}

void CabinetBoxVertices(const T3DimRec& aDim, const T4Vector& aAngles, int32_t aAnchor, TKPSpeakerVertexArr& aBox)
{
    const double W = aDim.W, H = aDim.H, D = aDim.D;
    double oy = 0, oz = H / 2;
    switch (aAnchor) {
    case 0: oy = W / 2; break;
    case 2: oy = -W / 2; break;
    case 3: oz = -H / 2; break;
    case 4: oz = 0; break;
    default: break;
    }
    for (TKPVertexTypes v : {ver_FrontTopRight, ver_FrontBottomRight, ver_FrontTopLeft, ver_FrontBottomLeft})
        aBox[v].x = 0;
    for (TKPVertexTypes v : {ver_BackTopRight, ver_BackBottomRight, ver_BackTopLeft, ver_BackBottomLeft})
        aBox[v].x = -D;

    double front, back;
    SideInset(W / 2, D, aAngles.P[2], front, back);   // right
    aBox[ver_FrontTopRight].y = aBox[ver_FrontBottomRight].y = front + oy;
    aBox[ver_BackTopRight].y = aBox[ver_BackBottomRight].y = back + oy;
    SideInset(W / 2, D, aAngles.P[0], front, back);   // left
    aBox[ver_FrontTopLeft].y = aBox[ver_FrontBottomLeft].y = oy - front;
    aBox[ver_BackTopLeft].y = aBox[ver_BackBottomLeft].y = oy - back;

    SideInset(H / 2, D, aAngles.P[1], front, back);   // top
    aBox[ver_FrontTopRight].z = front + oz;
    aBox[ver_BackTopRight].z = back + oz;
    SideInset(H / 2, D, aAngles.P[3], front, back);   // bottom
    aBox[ver_BackBottomRight].z = oz - back;
    aBox[ver_FrontBottomRight].z = oz - front;
    for (int i = 0; i < 4; ++i) aBox[i + 4].z = aBox[i].z;
}

namespace {
void ExtentsOf(const T3Vector* p, size_t n, TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ)
{
    if (n == 0) {
        aX = aY = aZ = TMinMaxRec{};
        return;
    }
    aX = {p[0].x, p[0].x};
    aY = {p[0].y, p[0].y};
    aZ = {p[0].z, p[0].z};
    for (size_t i = 1; i < n; ++i) {
        ExtendRange(p[i].x, aX);
        ExtendRange(p[i].y, aY);
        ExtendRange(p[i].z, aZ);
    }
}
} // namespace

void BoxExtents(const TKPSpeakerVertexArr& aBox, TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ)
{
    ExtentsOf(aBox.data(), aBox.size(), aX, aY, aZ);
}

T3Vector BoxCenter(const TKPSpeakerVertexArr& aBox)
{
    TMinMaxRec x, y, z;
    BoxExtents(aBox, x, y, z);
    return {RangeCenter(x), RangeCenter(y), RangeCenter(z)};
}

T3Vector BoxSize(const TKPSpeakerVertexArr& aBox)
{
    TMinMaxRec x, y, z;
    BoxExtents(aBox, x, y, z);
    return {std::fabs(RangeSpan(x)), std::fabs(RangeSpan(y)), std::fabs(RangeSpan(z))};
}

void OffsetBoxCorners(const T3Vector& aOffset, TKPSpeakerVertexArr& aBox) { TranslateBox(aOffset, aBox); }

void PointsExtents(const T3VectorVector& aPoints, TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ)
{
    ExtentsOf(aPoints.data(), aPoints.size(), aX, aY, aZ);
}

T3Vector PointsBoxCenter(const T3VectorVector& aPoints)
{
    if (aPoints.empty()) return {};
    TMinMaxRec x, y, z;
    PointsExtents(aPoints, x, y, z);
    return {RangeCenter(x), RangeCenter(y), RangeCenter(z)};
}

void RotBoxAboutCenter(double s, double c, TKPSpeakerVertexArr& aBox)
{
    const T3Vector centre = BoxCenter(aBox);
    for (T3Vector& p : aBox) {
        T3Vector q = Sub3Vector(p, centre);
        RotVec_ZAxis(s, c, q);
        p = Add3Vector(q, centre);
    }
}

void AlignBoxFrontToZero(TKPSpeakerVertexArr& aBox)
{
    TMinMaxRec x, y, z;
    BoxExtents(aBox, x, y, z);
    for (T3Vector& p : aBox) p.x -= x.max;
}

T3Vector BoxTopMarkerPos(const TKPSpeakerVertexArr& aBox)
{
    const T3Vector& r = aBox[ver_FrontTopRight];
    return {r.x, (r.y + aBox[ver_FrontTopLeft].y) / 2, 0.95 * r.z};
}

void CabinetBoxAnchorPoint(int32_t aKind, const TKPSpeakerVertexArr& aBox, T3Vector& aPoint)
{
    const T3Vector& ftr = aBox[ver_FrontTopRight];
    switch (aKind) {
    case 0:
    case 1:
        aPoint = {ftr.x, aKind == 0 ? (ftr.y + aBox[ver_FrontTopLeft].y) / 2 : 0.0,
                  (ftr.z + aBox[ver_FrontBottomRight].z) / 2};
        break;
    case 2: aPoint = Mid3Vector(ftr, aBox[ver_FrontTopLeft]); break;
    case 3: aPoint = Mid3Vector(aBox[ver_FrontBottomRight], aBox[ver_FrontBottomLeft]); break;
    case 4: aPoint = BoxCenter(aBox); break;
    default: break;
    }
}

void Get_RotationCornerIndices(double aTilt, bool aIsVertFlown, bool aIsHorizStacked, bool aIsReverseMounted,
                               TKPEdgeRec& aPair)
{
    // rows: plain, vertically flown, horizontally stacked; columns: tilt = 0, < 0, > 0
    static constexpr TKPEdgeRec Normal[3][3] = {
        {{ver_FrontTopRight, ver_FrontTopLeft}, {ver_BackTopRight, ver_FrontTopRight}, {ver_BackTopLeft, ver_FrontTopLeft}},
        {{ver_FrontBottomRight, ver_FrontBottomLeft}, {ver_BackBottomRight, ver_FrontBottomRight},
         {ver_BackBottomLeft, ver_FrontBottomLeft}},
        {{ver_FrontBottomRight, ver_FrontBottomRight}, {ver_BackBottomRight, ver_BackBottomRight},
         {ver_FrontBottomLeft, ver_FrontBottomLeft}}};
    static constexpr TKPEdgeRec Reverse[3] = {
        {ver_BackTopLeft, ver_BackTopRight}, {ver_BackBottomLeft, ver_BackBottomRight},
        {ver_BackBottomRight, ver_BackBottomRight}};
    const int row = aIsHorizStacked ? 2 : (aIsVertFlown ? 1 : 0);
    if (aIsReverseMounted)
        aPair = Reverse[row];
    else
        aPair = Normal[row][aTilt == 0 ? 0 : (aTilt < 0 ? 1 : 2)];
}

double DimForAngle(const T3DimRec& aDim, double aAngle) { return aAngle != 0 ? aDim.D : aDim.W; }

// ---------------------------------------------------------------- coverage and radiation

void CoverageOutlinePoints(double aAngle, T3Matrix& aMatrix, T3Vector& aUpper, T3Vector& aLower)
{
    aMatrix = IdentityMatrix3();
    const double a = std::fabs(aAngle);
    if (!(a > 1e-100) || a >= 180) {
        aUpper = {0, 0, 1};
        aLower = {0, 0, -1};
        return;
    }
    const double h = aAngle / 2 * WConst::DegToRad;
    aUpper = {std::cos(h), 0, std::sin(h)};
    aLower = {std::cos(h), 0, -std::sin(h)};
}

void RadConeVertices_Horn(double L, double aTurn, const T2Vector& aFirst, const T2Vector& aSecond,
                          T3VectorVector& aPoints)
{
    const double V1 = aFirst.x, H1 = aFirst.y, V2 = aSecond.x, H2 = aSecond.y;
    // (elevation, azimuth) at the start and the end of each edge
    const T2Vector edges[4][2] = {{{V1 / 2, -H2 / 2}, {V2 / 2, H2 / 2}},
                                  {{V1 / 2, -H2 / 2}, {-V1 / 2, -H1 / 2}},
                                  {{-V1 / 2, -H1 / 2}, {-V2 / 2, H1 / 2}},
                                  {{V2 / 2, H2 / 2}, {-V2 / 2, H1 / 2}}};
    const double turn = (aTurn + 90) * WConst::DegToRad;
    aPoints.resize(29);
    aPoints[0] = {};
    size_t k = 1;
    for (const auto& e : edges)
        for (int i = 0; i <= 6; ++i) {
            const double t = i / 6.0;
            const double el = e[0].x + t * (e[1].x - e[0].x);
            const double az = e[0].y + t * (e[1].y - e[0].y);
            T3Vector sph;
            sph.r = L;
            sph.theta = 90 - el;
            sph.phi = az;
            T3Vector p = SphericalToCartesian(sph, true);
            std::swap(p.y, p.z);
            aPoints[k++] = RotateX3Vector(p, turn);
        }
}

void RadConeVertices_Round(double L, double aTilt, const TKPCoverageAngleRec& aAngles, T3VectorVector& aPoints)
{
    constexpr int32_t n = 19;
    aPoints.resize(2 * n);
    const auto sweep = [&](const TTriRec& t, double aAngle, size_t aFirst) {
        T3Vector a, b, c;
        TriRotationTerms(t, L, a, b, c);
        for (int32_t i = 0; i < n; ++i) {
            const double ang = AxisIndexToValue(i, n, dat_lin, -aAngle / 2, aAngle / 2);
            aPoints[aFirst + i] = RotateByTerms(ang * WConst::DegToRad, a, b, c);
        }
    };
    TTriRec horiz = UnitTri();
    TransformTri(0, 0, -aTilt, 0, horiz);   // P2 about P1P3: the axis raised by the tilt
    sweep(horiz, aAngles.H1, 0);
    TTriRec vert = UnitTri();
    TransformTri(aTilt, 0, 0, 0, vert);   // P2 and P3 about the normal
    Rotate90XTri(vert);
    sweep(vert, aAngles.V1, n);
}

void SlitVertices(double w, double x, int32_t aKind, double aAngle, T3VectorVector& aPoints)
{
    const double h = w / 2;
    const double a = aAngle * WConst::DegToRad;
    switch (aKind) {
    case 1:
        aPoints.resize(32);
        for (int i = 0; i < 32; ++i) aPoints[i] = RotateX3Vector({x, h, 0}, i * WConst::Pi2 / 32);
        break;
    case 2:
    case 3: {
        const double b = 0.618 * h;
        const double bb = aKind == 2 ? b : 0.7 * b;
        const T3Vector q[4] = {{x, b, h}, {x, -b, h}, {x, -bb, -h}, {x, bb, -h}};
        aPoints.resize(4);
        for (int i = 0; i < 4; ++i) aPoints[i] = RotateX3Vector(q[i], a);
        break;
    }
    default: break;
    }
}

void FlangeVertices(double a, double r, double x, T3VectorVector& aPoints)
{
    aPoints.resize(24);
    const double m = a - r;
    aPoints[0] = {x, a, 0};
    aPoints[1] = {x, a, m};
    for (int i = 1; i <= 3; ++i) {
        const double t = i * 22.5 * WConst::DegToRad;
        aPoints[1 + i] = {x, m + r * std::cos(t), m + r * std::sin(t)};
    }
    aPoints[5] = {x, m, a};
    for (int i = 6; i < 24; ++i) aPoints[i] = Rotate90X3Vector(aPoints[i - 6]);
}

T3Vector PointToSpeakerPolar(const TTriRec& aAxes, const T3Vector& aSpeaker, const T3Vector& aPoint, bool aFold)
{
    const T3Vector v = Sub3Vector(aPoint, aSpeaker);
    const T3Vector u = Normalize3Vector(v);
    T3Vector res;
    res.r = Length3Vector(v);
    res.theta = ArcCosSafe(Dot3Vector(u, aAxes[0])) * WConst::RadToDeg;
    double phi = ArcTan2Full(Dot3Vector(u, aAxes[2]), Dot3Vector(u, aAxes[1])) * WConst::RadToDeg;
    if (aFold) phi = (phi < 90 || phi >= 270) ? 0.0 : 180.0;
    res.phi = phi;
    return res;
}

void PointToSpeakerAngles(const TTriRec& aAxes, const T3Vector& aSpeaker, const T3Vector& aPoint, double& aAngle,
                          double& aRatio, double& aCosine)
{
    const T3Vector v = Sub3Vector(aPoint, aSpeaker);
    const double l = Length3Vector(v);
    if (!(l >= 1e-100)) {
        aAngle = aRatio = aCosine = 0;
        return;
    }
    const T3Vector u = Scale3Vector(v, 1 / l);
    const double c0 = Dot3Vector(u, aAxes[0]), c1 = Dot3Vector(u, aAxes[1]), c2 = Dot3Vector(u, aAxes[2]);
    aAngle = ArcCosSafe(c0) * WConst::RadToDeg;
    if (c1 < 0) aAngle = -aAngle;
    const double hyp = std::hypot(c1, c2);
    aRatio = hyp == 0 ? 1.0 : std::fabs(c1) / hyp;
    aCosine = c0;
}

T3Vector SubArrayAnchorPos(TKPTranslateDirTypes aKind, const T3Vector& p1, const T3Vector& p2, double a)
{
    switch (aKind) {
    case kptd_Vector: {
        const T3Vector d = Sub3Vector(p2, p1);
        const double l = Length3Vector(d);
        if (a == 0 || !(l >= 1e-6)) return p2;
        return AddScaled3Vector(p1, a / l, d);
    }
    case kptd_Horiz: {
        const double dy = p2.y - p1.y;
        if (!(a > 0) || !(std::fabs(dy) > 1e-6)) return p2;
        return {p1.x, p1.y + (dy > 0 ? a : -a), p2.z};
    }
    case kptd_Vert: {
        const double dz = p2.z - p1.z;
        if (!(a > 0) || !(std::fabs(dz) > 1e-6)) return p2;
        return {p1.x, p1.y, p1.z + (dz > 0 ? a : -a)};
    }
    }
    return p2;
}

double HorizSubAnchorOffset(const TKPHorizSubRec& aRec, int32_t n)
{
    if (n <= 1) return 0;
    switch (aRec.PosAnchorType) {
    case hspa_center: return -aRec.ArrayLength / 2;
    case hspa_right: return -aRec.ArrayLength;
    default: return 0;
    }
}

double QuantizeAngle(double aAngle, TKPAxialRotationTypes aAxialRotationType)
{
    switch (aAxialRotationType) {
    case axr_Cross:
        if (aAngle > 90) return 180;
        if (aAngle > 0) return 90;
        if (aAngle < -90) return -180;
        if (aAngle < 0) return -90;
        return 0;
    case axr_Continuous: return std::clamp(aAngle, -180.0, 180.0);
    case axr_Inverse: return aAngle > 0 ? 180.0 : (aAngle < 0 ? -180.0 : 0.0);
    default: return 0;
    }
}

double AxialRotationAngle(TKPAsymHornTypes aAsymHornType)
{
    switch (aAsymHornType) {
    case ash_NarrowBottom: return 180;
    case ash_NarrowLeft: return 90;
    case ash_NarrowRight: return -90;
    default: return 0;
    }
}

double RadiationTypeAngle(TKPRadiationTypes aType)
{
    switch (aType) {
    case kprad_Cardio:
    case kprad_CardioRight: return 90;
    case kprad_CardioLeft: return -90;
    default: return 0;
    }
}

int32_t RadiationTypeSign(TKPRadiationTypes aType)
{
    switch (aType) {
    case kprad_Cardio:
    case kprad_CardioLeft: return 1;
    case kprad_CardioRight: return -1;
    default: return 0;
    }
}

bool IsCardioRadiation(TKPRadiationTypes aType) { return aType >= kprad_Cardio && aType <= kprad_CardioAlt; }

TKPRadiationTypes FirstRadiationType(TKPRadiationSet aSet)
{
    for (uint32_t t = kprad_Omni; t <= kprad_CardioAlt; ++t)
        if (aSet.Contains(static_cast<TKPRadiationTypes>(t))) return static_cast<TKPRadiationTypes>(t);
    return kprad_Omni;
}

// ---------------------------------------------------------------- small codes of the 3D view and the command layer

void ToggleZeroOne(int32_t& n)
{
    if (n == 0)
        n = 1;
    else if (n == 1)
        n = 0;
}

int32_t TwoFlagsCode(bool aFirst, bool aSecond) { return (aFirst ? 2 : 0) + (aSecond ? 1 : 0); }

void SplitMoveEditRequest(int32_t aCode, bool& aEdit, bool& aMove)
{
    aMove = aCode == 1 || aCode == 3;
    aEdit = aCode == 2 || aCode == 3;
}

int32_t EditRequestMode(int32_t aCode) { return aCode == 1 || aCode == 2 ? aCode : 0; }

void ToggleSetBit(uint8_t& aSet, int32_t aElement)
{
    if (aElement < 0 || aElement > 7) return;
    aSet = static_cast<uint8_t>(aSet ^ (1u << aElement));
}

bool IsMoveViewType(TKPDrawViewTypes aType)
{
    return aType == dvt_MoveSpeaker || aType == dvt_MoveVenue || aType == dvt_MoveVertex;
}

bool IsMoveItemViewType(TKPDrawViewTypes aType) { return aType == dvt_MoveSpeaker || aType == dvt_MoveVenue; }

// ================================================================ labels, names, colours, speaker clipboard

namespace {

// Colour values as the desktop stores them (0x00BBGGRR; system colours by number).
constexpr uint32_t ColorBlack = 0x000000;
constexpr uint32_t ColorGray = 0x808080;
constexpr uint32_t ColorMaroon = 0x000080;
constexpr uint32_t ColorGreen = 0x008000;
constexpr uint32_t ColorLightGray = 0xCCCCCC;   // 204, 204, 204

/// The speaker-item clipboard format, registered once when the program starts.
const bool sSpeakerClipboardFormatReady =
    (SpeakerClipboardFormat = RegisterClipboardFormat(ResStr(KPStr::SSpeakerClipboardFormatName)), true);

TPdfReaderNoticeHook& pdfReaderNoticeHook()
{
    static TPdfReaderNoticeHook hook;
    return hook;
}

/// Selects the item whose object is aValue, else the first item when there is one.
void selectObject(TChoiceItems& aCombo, int32_t aValue)
{
    const int32_t i = aCombo.IndexOfObject(aValue);
    if (i >= 0) aCombo.Set_ItemIndex(i);
    else if (!aCombo.IsEmpty()) aCombo.Set_ItemIndex(0);
}

/// The object of the selected item, else aDefault.
int32_t selectedObject(const TChoiceItems& aCombo, int32_t aDefault)
{
    const int32_t i = aCombo.Get_ItemIndex();
    return i >= 0 && i < aCombo.Count() ? aCombo.Object(i) : aDefault;
}

/// "<text> <number + 1>" when the base name ends in a number (the text
/// trimmed, aBlankText in place of an empty one); false otherwise.
bool numberedName(const QString& aBaseName, const QString& aBlankText, QString& aName)
{
    if (aBaseName.isEmpty()) return false;
    QString head;
    int32_t number = 0;
    if (!SplitTrailingInt(aBaseName, head, number)) return false;
    QString text = head.trimmed();
    if (text.isEmpty()) text = aBlankText.trimmed();
    aName = Format(ResStr(KPStr::SNameNumberFmt), {text, static_cast<long long>(number) + 1});
    return true;
}

} // namespace

QString MuteStateStr(bool aMute, bool aInvert)
{
    if (aMute) return ResStr(KPStr::SMute);
    return ResStr(aInvert ? KPStr::SActivatedInverted : KPStr::SActivated);
}

QString XOverStr(bool aHasChoice, bool aIsActive)
{
    if (!aHasChoice) return {};
    return ResStr(aIsActive ? KPStr::SActiveXOver : KPStr::SPassiveXOver);
}

QString AudienceTypeStr(TKPAudienceTypes aType)
{
    return static_cast<size_t>(aType) < AudienceTypeNames.size() ? ResStr(AudienceTypeNames[aType]) : QString();
}

TKPAudienceTypes AudienceTypeFromStr(const QString& aText)
{
    for (size_t i = 0; i < AudienceTypeNames.size(); ++i)
        if (SameTextStr(aText, ResStr(AudienceTypeNames[i]))) return static_cast<TKPAudienceTypes>(i);
    return kpa_NoAudience;
}

QString UnitsLabelStr(bool aWithPrefix)
{
    const QString unit = LengthUnitName(false);
    return aWithPrefix ? ResStr(KPStr::SUnitsPrefix) + unit : unit;
}

QString NewVenueItemName(const QString& aBaseName, int32_t aCount)
{
    QString name;
    if (numberedName(aBaseName, ResStr(KPStr::SVenueItemBaseName), name)) return name;
    return Format(ResStr(KPStr::SVenueItemNumberFmt), {static_cast<long long>(aCount) + 1});
}

QString NewSystemName(const QString& aBaseName, const QString& aPrototypeName, int32_t aCount)
{
    QString name;
    if (numberedName(aBaseName, aPrototypeName, name)) {
        // What follows the number stays: "Array 1 left" gives "Array 2 left".
        int end = static_cast<int>(aBaseName.size());
        while (end > 0 && !aBaseName.at(end - 1).isDigit()) --end;
        return name + aBaseName.mid(end);
    }
    return Format(ResStr(KPStr::SNameNumberFmt), {aPrototypeName, static_cast<long long>(aCount) + 1});
}

void SetPdfReaderNoticeHook(TPdfReaderNoticeHook aHook) { pdfReaderNoticeHook() = std::move(aHook); }

void OpenDocumentFile(const QString& aFileName)
{
    if (aFileName.isEmpty()) throw Exception(ResStr(KPStr::SNoDocumentation));
    if (!QFileInfo(aFileName).isFile()) throw Exception(Format(ResStr(KPStr::SDocumentationSoon), {aFileName}));
    if (!ShellOpen(aFileName) && pdfReaderNoticeHook()) pdfReaderNoticeHook()();
}

void FillRadiationTypeCombo(TKPRadiationSet aAllowedSet, TChoiceItems& aCombo)
{
    if (aAllowedSet.IsEmpty()) aAllowedSet = {kprad_Omni};
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    for (size_t i = 0; i < RadiationTypeStrs.size(); ++i)
        if (aAllowedSet.Contains(static_cast<TKPRadiationTypes>(i)))
            aCombo.AddObject(ResStr(RadiationTypeStrs[i]), static_cast<int32_t>(i));
}

void SelectRadiationTypeCombo(TKPRadiationTypes aType, TChoiceItems& aCombo)
{
    selectObject(aCombo, static_cast<int32_t>(aType));
}

TKPRadiationTypes RadiationTypeComboValue(const TChoiceItems& aCombo)
{
    const int32_t v = selectedObject(aCombo, kprad_Omni);
    return v >= 0 && v <= int32_t(kprad_CardioAlt) ? static_cast<TKPRadiationTypes>(v) : kprad_Omni;
}

void FillAudienceTypeCombo(TChoiceItems& aCombo, TSmallSet<TKPAudienceTypes> aAllowedSet)
{
    static constexpr TKPAudienceTypes order[] = {kpa_NoAudience, kpa_Surface, kpa_Seated, kpa_Standing, kpa_Disabled};
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    for (TKPAudienceTypes t : order)
        if (aAllowedSet.IsEmpty() || aAllowedSet.Contains(t))
            aCombo.AddObject(ResStr(AudienceTypeCaptions[t]), static_cast<int32_t>(t));
}

void SelectAudienceTypeCombo(TKPAudienceTypes aType, TChoiceItems& aCombo)
{
    selectObject(aCombo, static_cast<int32_t>(aType));
}

TKPAudienceTypes AudienceTypeComboValue(const TChoiceItems& aCombo)
{
    const int32_t v = selectedObject(aCombo, kpa_Seated);
    return v >= 0 && v <= int32_t(kpa_Surface) ? static_cast<TKPAudienceTypes>(v) : kpa_Seated;
}

uint32_t AudienceTypeComboItemColor(TKPAudienceTypes aType, bool aComboEnabled, bool aSelected)
{
    if (!aComboEnabled) return ColorGray;
    if (aSelected) return SystemColor(SysColorHighlightText);
    if (PredictedAudienceTypes.Contains(aType)) return ColorMaroon;
    if (aType == kpa_NoAudience) return ColorGreen;
    if (aType == kpa_Disabled) return ColorGray;
    return SystemColor(SysColorWindowText);
}

void DrawAudienceTypeComboItem(const TChoiceItems& aCombo, bool aComboEnabled, int32_t aIndex, QPainter& aCanvas,
                               const QRect& aRect, bool aSelected)
{
    if (aIndex < 0 || aIndex >= aCombo.Count()) return;
    const int32_t object = aCombo.Object(aIndex);
    const TKPAudienceTypes type =
        object >= 0 && object <= int32_t(kpa_Surface) ? static_cast<TKPAudienceTypes>(object) : kpa_NoAudience;
    aCanvas.save();
    aCanvas.fillRect(aRect, ColorToQColor(SystemColor(aSelected ? SysColorHighlight : SysColorWindow)));
    aCanvas.setPen(ColorToQColor(AudienceTypeComboItemColor(type, aComboEnabled, aSelected)));
    const QRect textRect(aRect.left() + 5, aRect.top(), std::max(0, aRect.width() - 5), aRect.height());
    aCanvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, aCombo.Text(aIndex));
    aCanvas.restore();
}

void FillKdHFCoverageCombo(TKPKdArrayRadSet aAllowedSet, TChoiceItems& aCombo)
{
    static constexpr const char* captions[] = {KPStr::SKdHFCoverageNone, KPStr::SKdHFCoverageBroad,
                                               KPStr::SKdHFCoverageNarrow};
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    for (int32_t i = 0; i < 3; ++i)
        if (aAllowedSet.Contains(static_cast<TKPKdArrayRadTypes>(i))) aCombo.AddObject(ResStr(captions[i]), i);
}

void SelectKdHFCoverageCombo(TKPKdArrayRadTypes aValue, TChoiceItems& aCombo)
{
    selectObject(aCombo, static_cast<int32_t>(aValue));
}

TKPKdArrayRadTypes KdHFCoverageComboValue(const TChoiceItems& aCombo)
{
    const int32_t v = selectedObject(aCombo, kdr_KD84B);
    return v >= 0 && v <= int32_t(kdr_KD84N) ? static_cast<TKPKdArrayRadTypes>(v) : kdr_KD84B;
}

uint32_t BackgroundColor() { return IsWhiteOnBlack ? ColorBlack : SystemColor(SysColorWindow); }
uint32_t TextColor() { return IsWhiteOnBlack ? ColorLightGray : SystemColor(SysColorWindowText); }

void InitGraphLayoutStyle(TGraphStyle_Layout& aLayout, TGraphTypes aGraphType)
{
    aLayout.FGrid.GridStyles[aGraphType] = static_cast<TGridStyleTypes>(0);
    aLayout.FGrid.HorizLegendCentered = true;
    for (TGraphAxisTypes axis : {gar_xAxis, gar_yAxis, gar_zLAxis, gar_zAxis}) {
        TGraphLegendFormatRec format;
        aLayout.Get_LegendFormat(aGraphType, axis, format);
        format.DeciUnits.D = 2;
        format.DeciUnits.U = ut_SCI;
        aLayout.Set_LegendFormat(aGraphType, axis, format);
    }
    aLayout.FRangeLevel.FixeddB = 30;
    aLayout.FSpacing.Units = mu_Pixel;
    aLayout.FSpacing.NumLegLeft = 40;
    aLayout.FSpacing.NumLegRight = 20;
    aLayout.FSpacing.ContourLevelLegendWidth = 45;
    aLayout.FCurves.LineWidth = 3;
    aLayout.FFont.Size = 8;
    aLayout.FFont.SizeGraphDyn = false;
    aLayout.FFont.SizeLegendDyn = false;
}
