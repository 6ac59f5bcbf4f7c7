#include "XG_Ranging.h"

#include "XG_Graph_Axis_Utils.h"

#include "W_Math0.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr TMinMaxRec EmptyRange{0, 0};

/// A quotient that lies within rounding error of a whole number becomes that
/// number, so that values already on the grid (0.3 / 0.1 = 2.9999...) are
/// not rounded past it.
double SnapWhole(double x)
{
    if (!std::isfinite(x)) return x;
    const double w = std::nearbyint(x);
    return std::fabs(x - w) < 1e-9 * std::max(1.0, std::fabs(x)) ? w : x;
}

bool ValidLinear(const TMinMaxRec& r)
{
    return IsValidRange(r, dat_lin);
}

/// The field of the iso-grid record that belongs to the pair of axis kinds.
template <class Rec>
auto& IsoField(TAxisTypes xAxisType, TAxisTypes yAxisType, Rec& g)
{
    const bool xLog = !IsAxisNonLog(xAxisType), yLog = !IsAxisNonLog(yAxisType);
    if (yLog) return xLog ? g.yLog_xLog : g.yLog_xLin;
    return xLog ? g.yLin_xLog : g.yLin_xLin;
}

/// The step is set for the axis type (a decade, octave or ratio raster).
bool StepSetForType(TAxisTypes t, double aRatio, TGraphStepLogTypes aStepLog)
{
    return StepChoiceValid(t, aRatio, aStepLog != gsl_None);
}
} // namespace

// ---------------------------------------------------------------- range, log gap and widening

TMinMaxRec RangeWithLogGap(TAxisTypes AxisType, const TMinMaxRec& Range, const TMinMaxRec& LogGap)
{
    const int c = AxisLogSign(AxisType);
    if (c == 0) return Range;
    const TMinMaxRec r = c > 0 ? MakeMinMax(LogGap.max, Range.max) : MakeMinMax(Range.min, LogGap.min);
    return IsValidRange(r, AxisType) ? r : EmptyRange;
}

void SplitRangeToLogGap(TAxisTypes AxisType, const TMinMaxRec& Value, TMinMaxRec& Range, TMinMaxRec& LogGap)
{
    const int c = AxisLogSign(AxisType);
    if (c == 0) {
        Range = Value;
    } else if (c > 0) {
        LogGap.max = Value.min;
        Range.max = Value.max;
    } else {
        Range.min = Value.min;
        LogGap.min = Value.max;
    }
}

void CompleteLogGap(const TMinMaxRec& Range, TMinMaxRec& LogGap)
{
    if (ValidLinear(LogGap) || !ValidLinear(Range)) return;
    if (Range.min > 0) LogGap.max = Range.min;
    if (Range.max < 0) LogGap.min = Range.max;
}

void WidenAxisRange(TAxisTypes AxisType, TMinMaxRec& Range, TMinMaxRec& LogGap)
{
    const int c = AxisLogSign(AxisType);
    if (c == 0) {
        const double d = std::fabs(Range.max - Range.min) * 0.05;
        Range.min -= d;
        Range.max += d;
        return;
    }
    // a shown range that has no logarithm stays as it is
    if (!IsValidRange(RangeWithLogGap(AxisType, Range, LogGap), AxisType)) return;
    if (c > 0) {
        const double f = 1 + std::log(Range.max / LogGap.max) / std::log(20.0);
        LogGap.max /= f;
        Range.max *= f;
    } else {
        const double f = 1 + std::log(Range.min / LogGap.min) / std::log(20.0);
        LogGap.min /= f;
        Range.min *= f;
    }
}

void ZeroBasedRange(TMinMaxRec& R)
{
    if (!std::isfinite(R.min) || !std::isfinite(R.max)) {
        R = {-1, 1};
    } else if (R.min > 0) {
        R = {0, RoundUpSignificant5(R.max)};
        if (R.max == 0) R.max = 1;
    } else if (R.max < 0) {
        R = {-RoundUpSignificant5(std::fabs(R.max)), 0};
        if (R.min == 0) R.min = -1;
    } else {
        R = {-1, 1};
    }
}

namespace {
/// The ratio of the far end to the near end of a valid logarithmic range
/// (at least 1); 0 for a linear axis or an invalid range.
double LogRangeRatio(TAxisTypes AxisType, const TMinMaxRec& R)
{
    if (!IsValidRange(R, AxisType)) return 0;
    const int c = AxisLogSign(AxisType);
    if (c > 0) return R.max / R.min;
    if (c < 0) return R.min / R.max;
    return 0;
}
} // namespace

double AxisRangeDecades(TAxisTypes AxisType, const TMinMaxRec& R)
{
    const double q = LogRangeRatio(AxisType, R);
    return q > 0 ? std::log10(q) : 0;
}

double AxisRangeOctaves(TAxisTypes AxisType, const TMinMaxRec& R)
{
    const double q = LogRangeRatio(AxisType, R);
    return q > 0 ? std::log2(q) : 0;
}

// ---------------------------------------------------------------- iso grid

bool IsoFactorSet(TAxisTypes xAxisType, TAxisTypes yAxisType, const TIsoGridRec& IsoGrid)
{
    return IsoField(xAxisType, yAxisType, IsoGrid) > 0;
}

TMinMaxRec IsoRangeFromX(TAxisTypes xAxisType, TAxisTypes yAxisType, const TMinMaxRec& xRange,
                         const TMinMaxRec& yRange, QPoint Size, const TIsoGridRec& IsoGrid)
{
    if (Size.x() <= 0 || Size.y() <= 0 || IsoGrid.Mode == ism_off) return EmptyRange;
    TMinMaxRec r = EmptyRange;
    try {
        const double a = static_cast<double>(Size.y()) / Size.x();
        const double k = !IsAxisNonLog(xAxisType) ? a * RangeDecades(xRange) : std::fabs(a * (xRange.max - xRange.min));
        const double F = IsoField(xAxisType, yAxisType, IsoGrid);
        const int c = AxisLogSign(yAxisType);
        if (c != 0) {
            switch (IsoGrid.Mode) {
            case ism_max: {
                const double f = Pow10(-k * F);
                r = c > 0 ? MakeMinMax(yRange.max * f, yRange.max) : MakeMinMax(yRange.min, yRange.min * f);
                break;
            }
            case ism_min: {
                const double f = Pow10(k * F);
                r = c > 0 ? MakeMinMax(yRange.min, yRange.min * f) : MakeMinMax(yRange.max * f, yRange.max);
                break;
            }
            case ism_center: {
                const double f = Pow10(-0.5 * k * F);
                const double gm = std::sqrt(std::fabs(yRange.max * yRange.min));
                r = c > 0 ? MakeMinMax(gm * f, gm / f) : MakeMinMax(-gm / f, -gm * f);
                break;
            }
            default: break;
            }
        } else {
            const double d = k * F;
            switch (IsoGrid.Mode) {
            case ism_max: r = MakeMinMax(yRange.max - d, yRange.max); break;
            case ism_min: r = MakeMinMax(yRange.min, yRange.min + d); break;
            case ism_center: {
                const double m = (yRange.max + yRange.min) / 2;
                r = MakeMinMax(m - d / 2, m + d / 2);
                break;
            }
            default: break;
            }
        }
    } catch (const Exception&) {
        return EmptyRange;
    }
    if (!std::isfinite(r.min) || !std::isfinite(r.max)) return EmptyRange;
    SortRange(r);
    return r;
}

void CalcIsoFactor(TAxisTypes xAxisType, TAxisTypes yAxisType, const TMinMaxRec& xRange, const TMinMaxRec& yRange,
                   QPoint Size, TIsoGridRec& IsoGrid)
{
    if (Size.x() <= 0 || Size.y() <= 0) return;
    const double r = static_cast<double>(Size.x()) / Size.y();
    auto span = [](TAxisTypes t, const TMinMaxRec& v) {
        return !IsAxisNonLog(t) ? RangeDecades(v) : v.max - v.min;
    };
    const double sx = span(xAxisType, xRange), sy = span(yAxisType, yRange);
    // without an x span there is no scale ratio to keep
    if (sx == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return;
    IsoField(xAxisType, yAxisType, IsoGrid) = std::fabs(r * sy / sx);
}

// ---------------------------------------------------------------- raster of a range record

void CalcGraphRangeRaster(TGraphRangeRec& RE)
{
    TMinMaxRec rr;
    double lin = RE.Step.Lin, ratio = RE.Step.Ratio;
    TGraphStepLogTypes logStep = GetStepLogType(RE.AxisType, RE.Step);
    if (IsAxisNonLog(RE.AxisType)) CalcRasterLinear(RE, rr, lin);
    else CalcRasterLog(RE, rr, ratio, logStep, max_Full);
    RE.RR = rr;
    SetStepByAxisType(RE.AxisType, lin, ratio, logStep, RE.Step);
}

void CalcRasterLinear(const TGraphRangeRec& RE, TMinMaxRec& R, double& StepLin)
{
    if (!ValidLinear(RE.R)) {
        StepLin = RE.Step.Lin;
        R = EmptyRange;
        return;
    }
    const TMinMaxRec shown = RE.R;
    ChooseLinearStep(RE.Step.RoundingMode, RE.Step.Lin, std::fabs(shown.max - shown.min), RE.DeciUnits.U, StepLin);
    R = shown;
    if (RE.Step.RoundingMode != rmt_Exact && RE.AxisType != dat_Date) RoundRangeToStep(StepLin, R);
}

void CalcRasterLog(const TGraphRangeRec& RE, TMinMaxRec& R, double& Ratio, TGraphStepLogTypes& StepLog,
                   TMaximizingTypes MaxType)
{
    StepLog = GetStepLogType(RE.AxisType, RE.Step);
    Ratio = RE.Step.Ratio;
    if (!ValidLinear(RE.R)) {
        R = EmptyRange;
        return;
    }
    const TMinMaxRec shown = RE.R;
    const bool chooseAnew =
        RE.Step.RoundingMode == rmt_Auto || !StepSetForType(RE.AxisType, Ratio, StepLog);
    double span = 3;
    if (MaxType == max_Full_FixedDecades && RE.FixedDecades > 0) span = RE.FixedDecades;
    else if (IsValidRange(shown, RE.AxisType)) span = RangeDecades(shown);
    if (chooseAnew) DefaultLogStep(span, RE.AxisType, Ratio, StepLog);
    R = shown;
    if (RE.Step.RoundingMode != rmt_Exact) RoundLogRange(RE.AxisType, Ratio, StepLog, R);
}

void AutoRangeSpecial(TMaximizingTypes MaxType, const TGraphRangeRec& RE, TMinMaxRec& R, double& StepLin)
{
    if (!ValidLinear(RE.R)) return;
    R = RE.R;
    const TRoundingModeTypes mode = RE.Step.RoundingMode;
    switch (MaxType) {
    case max_Full_SymRange:
        ChooseLinearStep(mode, RE.Step.Lin, 2 * std::max(std::fabs(R.min), std::fabs(R.max)), RE.DeciUnits.U,
                         StepLin);
        SymmetricRange(R);
        if (mode != rmt_Exact) RoundRangeToStep(StepLin, R);
        break;
    case max_Full_ZeroBased:
        ChooseLinearStep(mode, RE.Step.Lin, std::fabs(R.max), RE.DeciUnits.U, StepLin);
        R.min = 0;
        if (mode != rmt_Exact) ZeroBasedStepRange(StepLin, R);
        break;
    case max_Full_FixedLevel:
        ChooseLinearStep(mode, RE.Step.Lin, RE.FixeddB, RE.DeciUnits.U, StepLin);
        if (mode != rmt_Exact) RoundUpToStep(StepLin, R.max);
        R.min = R.max - RE.FixeddB;
        break;
    default: break;
    }
}

void ApplyFixedDecades(TAxisTypes AxisType, double Decades, TMinMaxRec& R)
{
    if (!IsValidRange(R, AxisType) || Decades == 0) return;
    const int c = AxisLogSign(AxisType);
    if (c > 0) R.min = R.max / Pow10(Decades);
    else if (c < 0) R.max = R.min / Pow10(Decades);
}

void AlignGridRangeToStep(const TMinMaxRec& R, double Step, TMinMaxRec& G)
{
    auto stepsBeyond = [Step](double d) {
        if (!(Step != 0) || !std::isfinite(Step)) return 0.0;
        const double n = std::trunc(std::fabs(d) / Step) - 1;
        return n > 0 && std::isfinite(n) ? n : 0.0;
    };
    if (R.min <= G.min) G.min = R.min;
    else G.min += stepsBeyond(R.min - G.min) * Step;
    if (G.max <= R.max) G.max = R.max;
    else G.max -= stepsBeyond(R.max - G.max) * Step;
}

// ---------------------------------------------------------------- helpers

void ChooseLinearStep(TRoundingModeTypes RoundingMode, double ManualStep, double Span, TUnitTypes UnitType,
                      double& StepLin)
{
    if ((RoundingMode == rmt_Manual || RoundingMode == rmt_Exact) && ManualStep != 0) StepLin = ManualStep;
    else StepLin = NiceStep(Span, UnitType == ut_Degree);
    if (StepLin == 0) StepLin = 1;
}

void RoundRangeToStep(double Step, TMinMaxRec& R)
{
    if (!ValidLinear(R) || Step == 0) return;
    R.max = Step * CeilTol(SnapWhole(R.max / Step));
    R.min = Step * FloorTol(SnapWhole(R.min / Step));
}

void SymmetricRange(TMinMaxRec& R)
{
    const double m = std::max(std::fabs(R.min), std::fabs(R.max));
    R = {-m, m};
}

void ZeroBasedStepRange(double Step, TMinMaxRec& R)
{
    if (Step != 0) R.max = Step * CeilTol(SnapWhole(R.max / Step));
    R.min = 0;
}

void RoundUpToStep(double Step, double& X)
{
    if (Step != 0) X = Step * CeilTol(SnapWhole(X / Step));
}

void DefaultLogStep(double Decades, TAxisTypes AxisType, double& Ratio, TGraphStepLogTypes& StepLog)
{
    const double s = Decades;
    if (IsAxisLogPlain(AxisType)) StepLog = s <= 4 ? gsl_Dec01 : (s <= 8 ? gsl_Dec0125 : gsl_Dec10);
    else if (IsAxisRatio(AxisType)) Ratio = s <= 5 ? 2 : 10;
    else if (IsAxisOctave(AxisType)) StepLog = s <= 3 ? gsl_oct6 : (s <= 5 ? gsl_oct3 : gsl_oct1);
}

void RoundLogRange(TAxisTypes AxisType, double Ratio, TGraphStepLogTypes StepLog, TMinMaxRec& R)
{
    if (!StepSetForType(AxisType, Ratio, StepLog)) throw EKTSystem(29);
    if (!IsValidRange(R, AxisType)) return;
    if (IsAxisLogPlain(AxisType)) {
        R.max = RoundLogDecade(StepLog, +1, R.max);
        R.min = RoundLogDecade(StepLog, -1, R.min);
    } else if (IsAxisRatio(AxisType)) {
        R.max = RoundRatioPower(Ratio, +1, R.max);
        R.min = RoundRatioPower(Ratio, -1, R.min);
    } else if (IsAxisOctave(AxisType)) {
        R.max = RoundOctaveBand(StepLog, +1, R.max);
        R.min = RoundOctaveBand(StepLog, -1, R.min);
    }
}

double RoundLogDecade(TGraphStepLogTypes StepLog, int32_t Dir, double Value)
{
    if (Value == 0 || !std::isfinite(Value)) return Value == 0 ? 0 : Value;
    double a = std::fabs(Value);
    const bool up = Value < 0 ? Dir < 0 : Dir > 0;
    double D = 1;
    if (a < 1 || a > 10) {
        D = DecadeOf(a);
        a = SnapWhole(a / D);
    }
    double m = 0;
    switch (StepLog) {
    case gsl_Dec01: m = up ? CeilTol(a) : FloorTol(a); break;
    case gsl_Dec0125:
        if (up) m = a <= 1 ? 1 : a <= 2 ? 2 : a <= 5 ? 5 : a <= 10 ? 10 : 20;
        else m = a <= 1 ? 0.5 : a <= 2 ? 1 : a <= 5 ? 2 : a <= 10 ? 5 : 10;
        break;
    case gsl_Dec10:
        if (up) m = a <= 1 ? 1 : a <= 10 ? 10 : 100;
        else m = a <= 1 ? 0.1 : a <= 10 ? 1 : 10;
        break;
    default: m = 0; break;
    }
    return (Value < 0 ? -1.0 : 1.0) * D * m;
}

double RoundOctaveBand(TGraphStepLogTypes StepLog, int32_t Dir, double Value)
{
    if (Value == 0 || !std::isfinite(Value)) return Value == 0 ? 0 : Value;
    const bool up = Value < 0 ? Dir < 0 : Dir > 0;
    const TOctBandsTypes t = StepLogToOctBands(StepLog);
    const double a = std::fabs(Value);
    int32_t i = 0;
    if (up) {
        i = OctBandIndexAtOrAbove(t, a);
        if (i < 0) i = OctBandLastIndex(t);
    } else {
        i = OctBandIndexAtOrBelow(t, a);
        if (i < 0) i = OctBandFirstIndex(t);
    }
    return (Value < 0 ? -1.0 : 1.0) * OctBandCenterFreq(t, i);
}

double RoundRatioPower(double Ratio, int32_t Dir, double Value)
{
    if (Value == 0 || !std::isfinite(Value)) return Value == 0 ? 0 : Value;
    // the powers of a ratio below 1 are those of its inverse; 0, 1 and
    // negative ratios have no powers to round to
    const double r = Ratio > 0 && Ratio < 1 ? 1 / Ratio : Ratio;
    if (!(r > 1) || !std::isfinite(r)) return Value;
    const bool up = Value < 0 ? Dir < 0 : Dir > 0;
    const double q = SnapWhole(std::log(std::fabs(Value)) / std::log(r));
    const double p = std::pow(r, up ? CeilTol(q) : FloorTol(q));
    return Value < 0 ? -p : p;
}
