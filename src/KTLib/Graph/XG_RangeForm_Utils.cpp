#include "XG_RangeForm_Utils.h"

#include "W_Strings.h"
#include "W_Math0.h"
#include "XG_Ranging.h"
#include "XG_ResStr.h"

#include "Platform/SysUtils.h"

#include <cmath>

void AdjustAutoRange(TMaximizingTypes MaxType, TAxisTypes AxisType, const TMinMaxRec& PrevRange,
                     TMinMaxRec& NewRange)
{
    const TMinMaxRec& P = PrevRange;
    TMinMaxRec& N = NewRange;
    switch (MaxType) {
    case max_Min: N.max = P.max; return;
    case max_Max: N.min = P.min; return;
    case max_Shift:
    case max_RangeSym:
    case max_RangeMin:
    case max_RangeMax:
    case max_MinShift:
    case max_MaxShift: break;
    default: return; // max_Full and the kinds the axes compute themselves
    }

    if (IsAxisNonLog(AxisType)) {
        const double spanP = std::fabs(P.max - P.min), spanN = std::fabs(N.max - N.min);
        switch (MaxType) {
        case max_Shift: {
            const double c = (N.min + N.max) * 0.5;
            N = {c - 0.5 * spanP, c + 0.5 * spanP};
            break;
        }
        case max_RangeSym: {
            const double c = (P.min + P.max) * 0.5;
            N = {c - 0.5 * spanN, c + 0.5 * spanN};
            break;
        }
        case max_RangeMin: N = {P.min, P.min + spanN}; break;
        case max_RangeMax: N = {P.max - spanN, P.max}; break;
        case max_MinShift: N = {N.min, N.min + spanP}; break;
        case max_MaxShift: N = {N.max - spanP, N.max}; break;
        default: break;
        }
        return;
    }

    // logarithmic: both ends of a valid range have one sign, the ratios are
    // positive; a range that reaches 0 is no range of these types and stays
    if (P.min == 0 || P.max == 0 || N.min == 0 || N.max == 0) return;
    switch (MaxType) {
    case max_RangeMin: N = {P.min, P.min * (N.max / N.min)}; break;
    case max_RangeMax: N = {P.max * (N.min / N.max), P.max}; break;
    case max_MinShift: N = {N.min, N.min * (P.max / P.min)}; break;
    case max_MaxShift: N = {N.max * (P.min / P.max), N.max}; break;
    default: break; // max_Shift, max_RangeSym
    }
}

TMaximizingTypes GetAutoRangeMaxType(TAxisTypes AxisType, TBodeTypes BodeType)
{
    if (IsAxisLog(AxisType)) return max_Full_FixedDecades;
    switch (BodeType) {
    case btReal:
    case btImag:
    case btPhase:
    case btComplex: return max_Full_SymRange;
    case btAmpl:
    case btAmplPhase: return max_Full_ZeroBased;
    case btLevel:
    case btLevelPhase: return max_Full_FixedLevel;
    default: return max_Full;
    }
}

TMaximizingTypes GetMaxType(bool IsShifting, int32_t Button)
{
    switch (Button) {
    case 1: return IsShifting ? max_MinShift : max_Min;
    case 2: return IsShifting ? max_MaxShift : max_Max;
    default: return max_Full;
    }
}

TMaximizingTypes GetMaxTypeEx(TAxisTypes AxisType, TBodeTypes BodeType, TGraphIsoModeTypes IsoMode, bool IsShifting,
                              int32_t Button)
{
    if (Button == -1) return GetAutoRangeMaxType(AxisType, BodeType);
    return GetMaxType(IsShifting || IsoMode != ism_off, Button);
}

QString GetFixedButtonCaption(TAxisTypes AxisType, TBodeTypes BodeType)
{
    switch (GetAutoRangeMaxType(AxisType, BodeType)) {
    case max_Full_SymRange: return ResStr(XGStr::SMaxButtonSym);
    case max_Full_ZeroBased: return ResStr(XGStr::SMaxButtonZeroBased);
    case max_Full_FixedLevel:
    case max_Full_FixedDecades: return ResStr(XGStr::SMaxButtonFixed);
    default: return QString();
    }
}

namespace {

QString RangeSpanStr(const TGraphRangeRec& Rec)
{
    return Format(ResStr(XGStr::SRangeInfoRange),
                  {ValueToUnitStr(Rec.R.max - Rec.R.min, Rec.DeciUnits.D, Rec.DeciUnits.U)});
}

QString DecadesStr(const TGraphRangeRec& Rec)
{
    return Format(ResStr(XGStr::SRangeInfoDecades),
                  {ValueToUnitStr(AxisRangeDecades(Rec.AxisType, Rec.R), Rec.DeciUnits.D, ut_SCI)});
}

QString OctavesStr(const TGraphRangeRec& Rec)
{
    return Format(ResStr(XGStr::SRangeInfoOctaves),
                  {ValueToUnitStr(AxisRangeOctaves(Rec.AxisType, Rec.R), Rec.DeciUnits.D, ut_SCI)});
}

} // namespace

QString RangeInfoStr(const TGraphRangeRec& Rec)
{
    if (IsAxisDate(Rec.AxisType)) return DurationStr(Rec.R.min, Rec.R.max);
    if (IsAxisNonLog(Rec.AxisType)) return RangeSpanStr(Rec);
    return DecadesStr(Rec) + QStringLiteral("\r\n") + OctavesStr(Rec);
}

QString RangeInfoStrX(const TGraphRangeRec& Rec, bool WithOctaves)
{
    if (IsAxisNonLog(Rec.AxisType)) return RangeSpanStr(Rec);
    if (!WithOctaves) return DecadesStr(Rec);
    return DecadesStr(Rec) + QStringLiteral("\r\n") + OctavesStr(Rec);
}

TMinMaxRec AutoRangeFromExtrema(TMaximizingTypes MaxType, TGraphRangeRec& aRE, const TGraphRangeRec& aCurrent,
                                double& Lin, double& Ratio, TGraphStepLogTypes& StepLog)
{
    TMinMaxRec result{};
    if (AdjustRangeForLogAxis(aRE.AxisType, aRE.R)) {
        if (IsAxisNonLog(aRE.AxisType)) {
            if (MaxType == max_Full_SymRange || MaxType == max_Full_ZeroBased || MaxType == max_Full_FixedLevel)
                AutoRangeSpecial(MaxType, aRE, result, Lin);
            else
                CalcRasterLinear(aRE, result, Lin);
        } else {
            CalcRasterLog(aRE, result, Ratio, StepLog, MaxType);
            if (MaxType == max_Full_FixedDecades) ApplyFixedDecades(aRE.AxisType, aCurrent.FixedDecades, result);
        }
        if (IsValidRange(aCurrent.R, aCurrent.AxisType)) AdjustAutoRange(MaxType, aRE.AxisType, aCurrent.R, result);
    } else if (IsValidRange(aCurrent.R, aCurrent.AxisType)) {
        result = aCurrent.R;
    }
    return result;
}
