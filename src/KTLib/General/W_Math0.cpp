#include "W_Math0.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------- failures

void RaiseZeroDivide() { throw EZeroDivide(); }
void RaiseFloatOverflow() { throw EOverflow(); }
void RaiseIntOverflow() { throw EIntOverflow(); }

namespace {

constexpr int kPow10Min = -323;
constexpr int kPow10Max = 308;

/// The doubles nearest to 10^k for every k the double range holds, as the
/// literals "1e<k>" read them: the decade boundaries a user expects.
const std::array<double, kPow10Max - kPow10Min + 1>& Pow10Table()
{
    static const auto table = [] {
        std::array<double, kPow10Max - kPow10Min + 1> t{};
        char buf[16];
        for (int k = kPow10Min; k <= kPow10Max; ++k) {
            std::snprintf(buf, sizeof buf, "1e%d", k); // no decimal point: locale-independent
            t[static_cast<size_t>(k - kPow10Min)] = std::strtod(buf, nullptr);
        }
        return t;
    }();
    return table;
}

double Pow10Nearest(int k)
{
    if (k < kPow10Min) return 0.0;
    if (k > kPow10Max) return std::numeric_limits<double>::infinity();
    return Pow10Table()[static_cast<size_t>(k - kPow10Min)];
}

/// ln(a / b) for a and b of the same sign, also where the quotient leaves the
/// double range.
double LogRatio(double a, double b)
{
    const double q = a / b;
    if (std::isinf(q) || q == 0) [[unlikely]]
        return std::log(std::fabs(a)) - std::log(std::fabs(b));
    return std::log(q);
}

/// V.min + g (V.max - V.min), also for a span beyond the double range.
double LinearAt(const TMinMaxRec& v, double g)
{
    const double span = v.max - v.min;
    if (std::isinf(span)) [[unlikely]] return v.min * (1 - g) + v.max * g;
    return v.min + g * span;
}

/// (x - V.min) / (V.max - V.min), also for a span beyond the double range.
double LinearFraction(double x, const TMinMaxRec& v)
{
    const double span = v.max - v.min;
    if (std::isinf(span)) [[unlikely]] return (x * 0.5 - v.min * 0.5) / (v.max * 0.5 - v.min * 0.5);
    return (x - v.min) / span;
}

enum TAxisFamily { af_Linear, af_PosLog, af_NegLog, af_SignedLog, af_Power, af_None };

TAxisFamily AxisFamily(TAxisTypes t)
{
    switch (t) {
    case dat_lin:
    case dat_lib:
    case dat_liz:
    case dat_Date: return af_Linear;
    case dat_log:
    case dat_rat:
    case dat_oct: return af_PosLog;
    case dat_lon:
    case dat_rne:
    case dat_one: return af_NegLog;
    case dat_lig: return af_SignedLog;
    case dat_Po4:
    case dat_Ro4: return af_Power;
    }
    return af_None;
}

/// The step exponent k of the rounding helpers: trunc(log10|x| - 1).
int32_t SignificantStepExponent(double x)
{
    return CheckedCast<int32_t>(std::trunc(Log10Safe(std::fabs(x)) - 1));
}

} // namespace

// ---------------------------------------------------------------- integers, comparisons, decades

int32_t DecadeExponent(double x)
{
    const double a = std::fabs(x);
    if (a == 0) return 0;
    if (!std::isfinite(a)) RaiseIntOverflow();
    int32_t e = static_cast<int32_t>(std::floor(std::log10(a))); // -324 .. 308
    // the logarithm rounds: put the boundaries exactly at the powers of ten
    if (a >= Pow10Nearest(e + 1)) ++e;
    else if (a < Pow10Nearest(e)) --e;
    return e;
}

bool EqualToDigits(double a, double b, int32_t n)
{
    const double f = IntPow(10.0, CheckedSub<int32_t>(n, DecadeExponent(a)));
    return std::trunc(a * f) == std::trunc(b * f);
}

double RangeDecades(const TMinMaxRec& r)
{
    if (!IsValidRange(r, dat_lin)) return 0;
    if (r.min > 0) return LogRatio(r.max, r.min) / WConst::Ln10;
    if (r.max < 0) return LogRatio(r.min, r.max) / WConst::Ln10;
    return 0;
}

// ---------------------------------------------------------------- rounding

double RoundSignificant(double x, double a)
{
    if (x == 0) return 0;
    const double d = a * IntPow(10.0, SignificantStepExponent(x));
    if (d == 0) {
        if (a == 0) RaiseZeroDivide();
        return x; // the step lies below the double range: x is already that fine
    }
    return d * static_cast<double>(RoundHalfAway(x / d));
}

double RoundUpSignificant(double x)
{
    if (x == 0) return 0;
    const double d = IntPow(10.0, SignificantStepExponent(x));
    if (d == 0) return x;
    return d * CeilTol(x / d);
}

double RoundDownSignificant(double x)
{
    if (x == 0) return 0;
    const double d = IntPow(10.0, SignificantStepExponent(x));
    if (d == 0) return x;
    return d * FloorTol(x / d);
}

// ================================================================ axis mapping

int RangeSignClass(const TMinMaxRec& r)
{
    if (!(r.max - WConst::Tiny > r.min)) return 0;
    if (r.min > WConst::Tiny) return 1;
    if (r.min >= 0) return 3;
    if (r.max < -WConst::Tiny) return 2;
    if (r.max <= 0) return 4;
    return 5;
}

void SignedLogScale(double offset, double scale, const TMinMaxRec& v, TDualZahl& t, double& factor)
{
    const double c = scale > 0 ? scale : 1.0;
    const double m = std::max(std::fabs(v.min), std::fabs(v.max));
    if (m == 0) RaiseZeroDivide();
    factor = 100.0 * c / m;
    if (std::isinf(factor)) RaiseFloatOverflow();
    t.v1 = (v.min - offset) * factor;
    t.v2 = (v.max - offset) * factor;
}

void ExpArSinhRange(const TDualZahl& p, double& ea, double& eb)
{
    ea = p.v1 + std::hypot(p.v1, 1.0);
    eb = p.v2 + std::hypot(p.v2, 1.0);
}

void SignedLogRange(const TDualZahl& p, double& la, double& lb)
{
    la = std::asinh(p.v1);
    lb = std::asinh(p.v2);
}

double AxisPosToValue(double x, TAxisTypes t, int direction, const TMinMaxRec& P, const TMinMaxRec& V,
                      double offset, double scale)
{
    if (!IsValidRange(P, dat_lin) || !IsValidRange(V, t)) return V.min;
    const double span = P.max - P.min;
    const TAxisFamily fam = AxisFamily(t);
    double g = 0;
    if (fam == af_NegLog) {
        if (direction == 0) g = (P.max - x) / span;
        else if (direction == 1) g = (x - P.min) / span;
    } else {
        if (direction == 0) g = (x - P.min) / span;
        else if (direction == 1) g = (P.max - x) / span;
    }
    switch (fam) {
    case af_PosLog: return V.min * std::exp(g * LogRatio(V.max, V.min));
    case af_NegLog: return V.max * std::exp(g * LogRatio(V.min, V.max));
    case af_SignedLog: {
        TDualZahl tt;
        double factor;
        SignedLogScale(offset, scale, V, tt, factor);
        const double a0 = std::asinh(tt.v1), a1 = std::asinh(tt.v2);
        return offset + std::sinh(a0 + g * (a1 - a0)) / factor;
    }
    case af_Power: return LinearAt(V, AxisPowerInverse(t, g));
    default: return LinearAt(V, g);
    }
}

double AxisValueToPos(double x, TAxisTypes t, int direction, const TMinMaxRec& V, const TMinMaxRec& P,
                      double offset, double scale)
{
    const TAxisFamily fam = AxisFamily(t);
    double rel = 0;
    if (IsValidRange(V, t) && IsValidRange(P, dat_lin)) {
        const double pspan = P.max - P.min;
        switch (fam) {
        case af_PosLog:
            if (x > 0) rel = LogRatio(x, V.min) / LogRatio(V.max, V.min) * pspan;
            break;
        case af_NegLog:
            if (x < 0) rel = LogRatio(x, V.max) / LogRatio(V.min, V.max) * pspan;
            break;
        case af_SignedLog: {
            TDualZahl tt;
            double factor;
            SignedLogScale(offset, scale, V, tt, factor);
            const double a0 = std::asinh(tt.v1), a1 = std::asinh(tt.v2);
            if (a1 > a0) rel = (SignedLog((x - offset) * factor) - a0) / (a1 - a0) * pspan;
            break;
        }
        case af_Power: rel = AxisPowerTransform(t, LinearFraction(x, V)) * pspan; break;
        default: rel = LinearFraction(x, V) * pspan; break;
        }
    }
    if (fam == af_NegLog) {
        if (direction == 0) return P.max - rel;
        if (direction == 1) return P.min + rel;
    } else {
        if (direction == 0) return P.min + rel;
        if (direction == 1) return P.max - rel;
    }
    return P.min;
}

double AxisIndexToValue(int32_t i, int32_t n, TAxisTypes t, double first, double last, double offset,
                        double scale)
{
    if (n < 2 || i == 0) return first;
    if (i == n - 1) return last;
    const TMinMaxRec v{std::min(first, last), std::max(first, last)};
    if (!IsValidRange(v, t)) return first;
    const TMinMaxRec p{0.0, static_cast<double>(n - 1)};
    return AxisPosToValue(static_cast<double>(i), t, first <= last ? 0 : 1, p, v, offset, scale);
}

double AxisIndexToValue(int32_t i, int32_t n, TAxisTypes t, double first, double last, double& result,
                        double offset, double scale)
{
    result = AxisIndexToValue(i, n, t, first, last, offset, scale);
    return result;
}

double AxisIndexToValueRange(int32_t i, int32_t n, TAxisTypes t, const TMinMaxRec& r, double offset,
                             double scale)
{
    return AxisIndexToValue(i, n, t, r.min, r.max, offset, scale);
}

double AxisIndexToValueRange(int32_t i, int32_t n, TAxisTypes t, const TMinMaxRec& r, double& result,
                             double offset, double scale)
{
    result = AxisIndexToValue(i, n, t, r.min, r.max, offset, scale);
    return result;
}

double AxisSpan(TAxisTypes t, const TMinMaxRec& r)
{
    switch (AxisFamily(t)) {
    case af_Linear: return r.max - r.min;
    case af_PosLog: return (r.min > 0 && r.max > 0) ? LogRatio(r.max, r.min) : 0.0;
    case af_NegLog: return (r.min < 0 && r.max < 0) ? LogRatio(r.min, r.max) : 0.0;
    case af_SignedLog: return SignedLogDiff(r.max, r.min);
    case af_Power: return AxisPowerTransform(t, r.max - r.min);
    case af_None: break;
    }
    return 0;
}

double AxisStep(TAxisTypes t, const TMinMaxRec& r, int32_t n)
{
    if (n == 1) RaiseZeroDivide();
    if (n < 1) throw ERangeError();
    return AxisSpan(t, r) / (n - 1);
}

bool AdjustRangeForLogAxis(TAxisTypes t, TMinMaxRec& r)
{
    const int c = RangeSignClass(r);
    if (c == 0) return false;
    const int sign = AxisLogSign(t);
    if (sign > 0) {
        if (c == 3 || c == 5) r.min = r.max * 1e-3;
        return c == 1 || c == 3 || c == 5;
    }
    if (sign < 0) {
        if (c == 4 || c == 5) r.max = r.min * 1e-3;
        return c == 2 || c == 4 || c == 5;
    }
    return true;
}

// ================================================================ grid steps

namespace {

/// The mantissa m and the decimal exponent e of the decade of a span.
void NiceStepParts(double s, double& m, int32_t& e)
{
    if (!(s > 0) || !std::isfinite(s)) {
        m = 0;
        e = 0;
        return;
    }
    double a = s;
    e = 0;
    if (a < 1 || a > 10) {
        e = DecadeExponent(a);
        a = a / IntPow(10.0, e);
    }
    m = a <= 1 ? 1 : a <= 2 ? 2 : a <= 5 ? 5 : a <= 10 ? 10 : 20;
}

} // namespace

void NiceStepMantissa(double s, double& m, double& D)
{
    int32_t e;
    NiceStepParts(s, m, e);
    D = IntPow(10.0, e);
}

double NiceStep(double s, bool isAngle)
{
    if (!(s > 0)) return 0;
    if (isAngle && s >= 20 && s <= 720) return s > 200 ? 30.0 : (s >= 70 ? 15.0 : 5.0);
    double m;
    int32_t e;
    NiceStepParts(s, m, e);
    // m 10^(e - 1), formed so that the step is the double nearest to its decimal value
    const double step = e >= 1 ? m * IntPow(10.0, e - 1) : m / IntPow(10.0, 1 - e);
    if (std::isinf(step)) RaiseFloatOverflow();
    return step;
}

// ================================================================ fractional-octave bands

namespace {

constexpr std::array<double, 13> kOctaveCenters = {8,    16,   31.5, 63,   125,   250,  500,
                                                   1000, 2000, 4000, 8000, 16000, 31500};

/// The R80 series of preferred numbers (ISO 3) in hundredths; every 2nd entry
/// is R40, every 4th R20, every 8th R10 (the third-octave series of ISO 266).
constexpr std::array<int16_t, 80> kR80 = {
    100, 103, 106, 109, 112, 115, 118, 122, 125, 128, 132, 136, 140, 145, 150, 155,
    160, 165, 170, 175, 180, 185, 190, 195, 200, 206, 212, 218, 224, 230, 236, 243,
    250, 258, 265, 272, 280, 290, 300, 307, 315, 325, 335, 345, 355, 365, 375, 387,
    400, 412, 425, 437, 450, 462, 475, 487, 500, 515, 530, 545, 560, 580, 600, 615,
    630, 650, 670, 690, 710, 730, 750, 775, 800, 825, 850, 875, 900, 925, 950, 975};

constexpr std::array<int32_t, 5> kBandsPerOctave = {1, 3, 6, 12, 24};
constexpr std::array<int32_t, 5> kLastIndex = {12, 49, 99, 199, 399};
constexpr std::array<int32_t, 5> kBandsPerDecade = {0, 10, 20, 40, 80};
constexpr std::array<int32_t, 5> kR80Stride = {0, 8, 4, 2, 1};

bool IsBandType(TOctBandsTypes t) { return t <= oct_24; }

/// Centre of band i of a valid type, i within 0 .. last.
double CenterFreq(TOctBandsTypes t, int32_t i)
{
    if (t == oct_1) return kOctaveCenters[static_cast<size_t>(i)];
    const int32_t b = kBandsPerDecade[t];
    const int32_t k = i / b;
    const double m = kR80[static_cast<size_t>((i % b) * kR80Stride[t])];
    return m * Pow10Nearest(k) / 100.0;
}

} // namespace

int32_t OctBandsPerOctave(TOctBandsTypes t) { return IsBandType(t) ? kBandsPerOctave[t] : 1; }

int32_t OctBandLastIndex(TOctBandsTypes t) { return IsBandType(t) ? kLastIndex[t] : -1; }

double OctBandCenterFreq(TOctBandsTypes t, int32_t i)
{
    if (!IsBandType(t)) throw ERangeError();
    if (t == oct_1) return kOctaveCenters[static_cast<size_t>(std::clamp(i, 0, 12))];
    if (i < 0) throw ERangeError();
    // beyond 10^22 the decade no longer forms exactly; no band of interest lies there
    if (i / kBandsPerDecade[t] > 22) throw ERangeError();
    return CenterFreq(t, i);
}

int32_t OctBandIndexOfFreq(TOctBandsTypes t, double f)
{
    const int32_t last = OctBandLastIndex(t);
    if (last < 2) return -1;
    // the inner bands 1 .. last-1 partition [edge(1), edge(last)); edge(i) is
    // the lower edge of band i, sqrt(fc(i-1) fc(i)), rising with i
    auto edge = [t](int32_t i) { return std::sqrt(CenterFreq(t, i - 1) * CenterFreq(t, i)); };
    if (!(f >= edge(1) && f < edge(last))) return -1;
    int32_t lo = 1, hi = last - 1; // edge(lo) <= f < edge(hi + 1)
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (edge(mid) <= f) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

int32_t OctBandIndexAtOrAbove(TOctBandsTypes t, double f)
{
    const int32_t last = OctBandLastIndex(t);
    if (last < 0 || !(CenterFreq(t, last) >= f)) return -1;
    int32_t lo = 0, hi = last; // answer in lo .. hi
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (CenterFreq(t, mid) >= f) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

int32_t OctBandIndexAtOrBelow(TOctBandsTypes t, double f)
{
    const int32_t last = OctBandLastIndex(t);
    if (last < 0 || !(CenterFreq(t, 0) <= f)) return -1;
    int32_t lo = 0, hi = last;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (CenterFreq(t, mid) <= f) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

int32_t ConvertOctBandIndex(TOctBandsTypes from, TOctBandsTypes to, int32_t i)
{
    if (from == to) return i;
    return OctBandIndexOfFreq(to, OctBandCenterFreq(from, i));
}

TMinMaxRec OctaveBandRange(double n, double fc)
{
    if (n == 0) RaiseZeroDivide();
    const double h = 0.5 / n;
    const TMinMaxRec r{fc * std::exp2(-h), fc * std::exp2(h)};
    if ((std::isinf(r.min) || std::isinf(r.max)) && std::isfinite(fc)) RaiseFloatOverflow();
    return r;
}
