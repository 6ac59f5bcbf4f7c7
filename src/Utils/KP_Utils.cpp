#include "KP_Utils.h"

#include <algorithm>
#include <cmath>
#include <utility>

// ================================================================ program-wide state

QString ComPort = QStringLiteral("COM1");
TKPDelaySpecTypes DelaySpecType = dsp_Time;
bool IsWhiteOnBlack = false;
bool IsWhiteOnBlackActive = false;
bool LoadDefaultFile = true;
QString CustomColors;
TKPAirAbsRec AirAbs = AirAbs_Default;
bool IsCalculating = false;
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

TKPFrequRow AirAbsTable{};
bool AirAbsIgnore = false;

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

double InterpolateLogFrequ(double f, double f1, double f2, double v1, double v2)
{
    return v1 + (std::log(f) - std::log(f1)) / (std::log(f2) - std::log(f1)) * (v2 - v1);
}

void DynArrayToFixed(const TZahlVector& aValues, TKPFrequRow& aFixed)
{
    if (aValues.size() < aFixed.size()) throw ERangeError();
    std::copy_n(aValues.begin(), aFixed.size(), aFixed.begin());
}

double AirAbsCoeff(double f)
{
    if (AirAbsIgnore) return 0;
    if (f <= OctaveBandFrequ_Min()) return AirAbsTable[0];
    if (f >= OctaveBandFrequ_Max()) return AirAbsTable[KPFrequCount - 1];
    const int i = OctaveBandIndex(f);
    return InterpolateLogFrequ(f, FrequTypeValues[i], FrequTypeValues[i + 1], AirAbsTable[i], AirAbsTable[i + 1]);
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

double IEC268Weighting(TKPContourDirectSoundSignalTypes aSignalType, double f)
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
