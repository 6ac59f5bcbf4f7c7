#pragma once

// Scalar helpers of the general library: parity, comparisons, swaps, clamps
// and range extension, running extremes, rounding to significant digits,
// integer powers, guarded inverse trigonometry, levels in dB and cyclic index
// tuples; and the placing of values on graph axes of every axis type, grid
// steps and the fractional-octave frequency bands.
//
// The small functions are inline: they run in the inner loops of the
// prediction, the meshes and the graphs. None of them allocates.
//
// Failures are explicit: integer results that do not fit raise EIntOverflow,
// a division by zero raises EZeroDivide and a floating-point result beyond
// the range of doubles raises EOverflow; none of them wraps or hands on an
// infinity or a NaN made from finite arguments.

#include "Platform/CheckedInt.h"
#include "Platform/SysUtils.h" // RoundHalfAway, RoundHalfEven
#include "W_Utils.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------- failures

/// Raise EZeroDivide / EOverflow / EIntOverflow (kept out of line so that the
/// inline helpers stay small).
[[noreturn, gnu::cold]] void RaiseZeroDivide();
[[noreturn, gnu::cold]] void RaiseFloatOverflow();
[[noreturn, gnu::cold]] void RaiseIntOverflow();

// ---------------------------------------------------------------- integers and comparisons

/// |i|; the smallest 32-bit integer has no absolute value and raises EIntOverflow.
inline int32_t AbsInt(int32_t i)
{
    if (i == std::numeric_limits<int32_t>::min()) [[unlikely]] RaiseIntOverflow();
    return i < 0 ? -i : i;
}

/// Parity, computed on the absolute value (so the smallest integer raises EIntOverflow).
/// Rounds half to even and saturates at the int32 range (pixel positions of
/// far-off values).
inline int32_t RoundClampInt32(double v)
{
    const int64_t r = RoundHalfEven(v);
    return int32_t(r < INT32_MIN ? INT32_MIN : (r > INT32_MAX ? INT32_MAX : r));
}

inline bool IsEven(int32_t i) { return (AbsInt(i) & 1) == 0; }
inline bool IsOdd(int32_t i) { return (AbsInt(i) & 1) != 0; }
/// The integer when odd, else the next one.
inline int32_t MakeOdd(int32_t i) { return IsOdd(i) ? i : CheckedAdd<int32_t>(i, 1); }

/// |x| < 2147473647 (ten thousand below the 32-bit maximum): safe to round to a 32-bit integer.
inline bool IsIntRange(double x) { return std::fabs(x) < 2147473647.0; }

inline int CompareInt(int32_t a, int32_t b) { return a > b ? 1 : (a < b ? -1 : 0); }
/// 1, -1 or 0; unordered values (NaN) compare as 0.
inline int CompareZahl(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }

/// True when |a| + |b| < 1e-20 or |a - b| / (|a| + |b|) < tol. Computed on
/// halves so that values near the double range neither overflow nor pass.
inline bool SameRelative(double a, double b, double tol)
{
    const double s = std::fabs(a) * 0.5 + std::fabs(b) * 0.5;
    if (s < 0.5e-20) return true;
    return std::fabs(a * 0.5 - b * 0.5) / s < tol;
}

/// The decimal exponent of |x|: floor(log10 |x|), exact at the powers of ten;
/// 0 for x = 0. A non-finite x raises EIntOverflow.
int32_t DecadeExponent(double x);

/// True when a and b agree in their first n + 1 significant digits (truncated).
bool EqualToDigits(double a, double b, int32_t n);

inline bool IsTinyZahl(double x) { return std::fabs(x) < 1e-100; }

// ---------------------------------------------------------------- swaps

inline void SwapZahl(double& a, double& b) { std::swap(a, b); }
inline void SwapInt(int32_t& a, int32_t& b) { std::swap(a, b); }
inline void SwapInt64(int64_t& a, int64_t& b) { std::swap(a, b); }
inline void SwapByte(uint8_t& a, uint8_t& b) { std::swap(a, b); }
inline void Swap2Vector(T2Vector& a, T2Vector& b) { std::swap(a, b); }
inline void Swap3Vector(T3Vector& a, T3Vector& b) { std::swap(a, b); }
inline void SwapRange(TMinMaxRec& a, TMinMaxRec& b) { std::swap(a, b); }
/// Exchanges two records of two 64-bit fields (Complex, T2Vector, TMinMaxRec, TDualZahl ...).
template <typename T>
    requires(sizeof(T) == 16 && std::is_trivially_copyable_v<T>)
inline void SwapRec16(T& a, T& b)
{
    std::swap(a, b);
}

// ---------------------------------------------------------------- clamps, extension, extremes
// All return whether they assigned to their var argument.

/// x > max gives max; then min > x gives min (so for min > max the result is min).
inline bool ClampToRange(const TMinMaxRec& r, double& x)
{
    bool changed = false;
    if (x > r.max) { x = r.max; changed = true; }
    if (r.min > x) { x = r.min; changed = true; }
    return changed;
}

/// hi tested first, then lo (as ClampToRange).
inline bool ClampZahl(double lo, double hi, double& x)
{
    bool changed = false;
    if (x > hi) { x = hi; changed = true; }
    if (lo > x) { x = lo; changed = true; }
    return changed;
}

/// lo tested first, then hi (for lo > hi the result is hi).
inline bool ClampInt(int32_t lo, int32_t hi, int32_t& x)
{
    bool changed = false;
    if (x < lo) { x = lo; changed = true; }
    if (x > hi) { x = hi; changed = true; }
    return changed;
}

/// ClampZahl on x, y and z (all three always).
inline bool Clamp3Vector(double lo, double hi, T3Vector& v)
{
    const bool cx = ClampZahl(lo, hi, v.x);
    const bool cy = ClampZahl(lo, hi, v.y);
    const bool cz = ClampZahl(lo, hi, v.z);
    return cx || cy || cz;
}

inline bool ExtendRange(double x, TMinMaxRec& r)
{
    bool changed = false;
    if (x < r.min) { r.min = x; changed = true; }
    if (x > r.max) { r.max = x; changed = true; }
    return changed;
}

/// Lowers the target's min to the source's min and raises its max to the
/// source's max where they lie outside.
inline bool ExtendRangeByRange(const TMinMaxRec& src, TMinMaxRec& r)
{
    bool changed = false;
    if (src.min < r.min) { r.min = src.min; changed = true; }
    if (src.max > r.max) { r.max = src.max; changed = true; }
    return changed;
}

inline bool ExtendMinMax(double x, double& mn, double& mx)
{
    bool changed = false;
    if (x < mn) { mn = x; changed = true; }
    if (x > mx) { mx = x; changed = true; }
    return changed;
}

inline bool UpdateMax(double x, double& m) { if (x > m) { m = x; return true; } return false; }
inline bool UpdateMaxInt(int32_t x, int32_t& m) { if (x > m) { m = x; return true; } return false; }
inline bool UpdateMin(double x, double& m) { if (x < m) { m = x; return true; } return false; }
inline bool UpdateMinInt(int32_t x, int32_t& m) { if (x < m) { m = x; return true; } return false; }

/// Mode 0 takes x when x <= best (minimum search), mode 1 when x >= best
/// (maximum search), other modes never; ties go to the later candidate.
inline bool UpdateExtremeIndex(int mode, int32_t index, double x, int32_t& bestIndex, double& best)
{
    const bool take = (mode == 0 && x <= best) || (mode == 1 && x >= best);
    if (take) { best = x; bestIndex = index; }
    return take;
}

/// As UpdateExtremeIndex with a double carried instead of an index.
inline bool UpdateExtremeValue(int mode, double value, double x, double& bestValue, double& best)
{
    const bool take = (mode == 0 && x <= best) || (mode == 1 && x >= best);
    if (take) { best = x; bestValue = value; }
    return take;
}

/// Exchanges min and max.
inline bool InvertRange(TMinMaxRec& r)
{
    std::swap(r.min, r.max);
    return !(r.min == r.max);
}

// ---------------------------------------------------------------- ranges

/// True when the open intervals overlap (touching ranges do not) and both
/// spans exceed 1e-100.
inline bool RangesOverlap(const TMinMaxRec& a, const TMinMaxRec& b)
{
    const double sa = std::fabs(a.max - a.min);
    const double sb = std::fabs(b.max - b.min);
    return sa + sb - std::fabs((a.max + a.min) - (b.max + b.min)) > 0 && sa > 1e-100 && sb > 1e-100;
}

inline double RangeSpan(const TMinMaxRec& r) { return r.max - r.min; }
/// max - min; raises EIntOverflow when it does not fit.
inline int32_t RangeSpanInt(const TMinMaxIntRec& r) { return CheckedSub<int32_t>(r.max, r.min); }
inline bool SameRange(const TMinMaxRec& a, const TMinMaxRec& b) { return a.min == b.min && a.max == b.max; }

/// (a + b) / 2, without overflow for values near the double range.
inline double MeanZahl(double a, double b)
{
    const double s = a + b;
    return std::isinf(s) ? a * 0.5 + b * 0.5 : s * 0.5;
}
inline double RangeCenter(const TMinMaxRec& r) { return MeanZahl(r.min, r.max); }

/// sqrt(|min * max|), also where the product leaves the double range.
inline double RangeGeometricMean(const TMinMaxRec& r)
{
    const double p = std::fabs(r.min * r.max);
    if (std::isinf(p) || (p == 0 && r.min != 0 && r.max != 0)) [[unlikely]]
        return std::sqrt(std::fabs(r.min)) * std::sqrt(std::fabs(r.max));
    return std::sqrt(p);
}

/// The geometric mean of a range's ends, sqrt(|min * max|) (RangeGeometricMean).
inline double RangeGeoMean(const TMinMaxRec& r) { return RangeGeometricMean(r); }

inline TMinMaxRec NegateRange(const TMinMaxRec& r) { return {-r.max, -r.min}; }

/// Decades of a range valid on a linear axis: log10(max/min) for a positive
/// range, log10(min/max) for a negative one, else 0.
double RangeDecades(const TMinMaxRec& r);

// ---------------------------------------------------------------- index tuples

/// i mod n, (i + 1) mod n, (i + 2) mod n with the truncating remainder (a
/// negative i gives negative results). n = 0 raises EZeroDivide. The sums are
/// formed in 64 bits, so i near the 32-bit limits neither wraps nor raises.
inline void CyclicIndex3(int32_t i, int32_t n, int32_t& a, int32_t& b, int32_t& c)
{
    if (n == 0) [[unlikely]] RaiseZeroDivide();
    const int64_t ii = i, nn = n;
    a = static_cast<int32_t>(ii % nn);
    b = static_cast<int32_t>((ii + 1) % nn);
    c = static_cast<int32_t>((ii + 2) % nn);
}

/// i mod n to (i + 3) mod n, as CyclicIndex3.
inline void CyclicIndex4(int32_t i, int32_t n, int32_t& a, int32_t& b, int32_t& c, int32_t& d)
{
    if (n == 0) [[unlikely]] RaiseZeroDivide();
    const int64_t ii = i, nn = n;
    a = static_cast<int32_t>(ii % nn);
    b = static_cast<int32_t>((ii + 1) % nn);
    c = static_cast<int32_t>((ii + 2) % nn);
    d = static_cast<int32_t>((ii + 3) % nn);
}

// ---------------------------------------------------------------- powers, logarithms, rounding

namespace WMathDetail {
inline double PowU(double b, uint32_t k)
{
    double r = 1.0;
    while (true) {
        if (k & 1u) r *= b;
        k >>= 1;
        if (k == 0) return r;
        b *= b;
    }
}
} // namespace WMathDetail

/// x^n by repeated squaring; a negative n gives 1 / x^|n|, n = 0 gives 1.
/// 0 to a negative power raises EZeroDivide; a result beyond the double range
/// (from a finite x) raises EOverflow. Results below it underflow to 0.
inline double IntPow(double x, int32_t n)
{
    if (n >= 0) {
        const double r = WMathDetail::PowU(x, static_cast<uint32_t>(n));
        if (std::isinf(r) && std::isfinite(x)) [[unlikely]] RaiseFloatOverflow();
        return r;
    }
    if (x == 0) [[unlikely]] RaiseZeroDivide();
    const uint32_t k = 0u - static_cast<uint32_t>(n);
    const double p = WMathDetail::PowU(x, k);
    double r = 1.0 / p;
    // x^|n| left the double range: its reciprocal may still lie inside
    if ((std::isinf(p) || p == 0) && std::isfinite(x)) [[unlikely]] r = WMathDetail::PowU(1.0 / x, k);
    if (std::isinf(r) && std::isfinite(x)) [[unlikely]] RaiseFloatOverflow();
    return r;
}

/// 10^x (real exponent); a result beyond the double range raises EOverflow.
inline double Pow10(double x)
{
    const double r = std::pow(10.0, x);
    if (std::isinf(r) && std::isfinite(x)) [[unlikely]] RaiseFloatOverflow();
    return r;
}

/// log10 x; -400 where the logarithm fails (x <= 0, NaN).
inline double Log10Safe(double x) { return x > 0 ? std::log10(x) : -400.0; }

/// 10^DecadeExponent(x).
inline double DecadeOf(double x) { return IntPow(10.0, DecadeExponent(x)); }

/// The ceiling that ignores a positive fraction up to 1e-15: t := trunc(x);
/// t + 1 when x > 0 and x - t > 1e-15, else t. The result is an integral double.
inline double CeilTol(double x)
{
    const double t = std::trunc(x);
    return (x > 0 && x - t > 1e-15) ? t + 1 : t;
}

/// The floor that ignores a negative fraction down to -1e-15.
inline double FloorTol(double x)
{
    const double t = std::trunc(x);
    return (x < 0 && x - t < -1e-15) ? t - 1 : t;
}

/// x rounded to the step a * 10^trunc(log10|x| - 1) (halves away from zero);
/// 0 for x = 0. A step of 0 raises EZeroDivide.
double RoundSignificant(double x, double a);
/// x rounded up to the step 10^trunc(log10|x| - 1) (CeilTol); 0 for x = 0.
double RoundUpSignificant(double x);
/// x rounded down to the step 10^trunc(log10|x| - 1) (FloorTol); 0 for x = 0.
double RoundDownSignificant(double x);
inline double RoundUpSignificant5(double x) { return 5 * RoundUpSignificant(x * 0.2); }
inline double RoundSignificant5(double x) { return 5 * RoundSignificant(x * 0.2, 1); }

// ---------------------------------------------------------------- trigonometry (radians)

inline double HypotZahl(double a, double b) { return std::hypot(a, b); }

/// sin(x) / x; 1 for x = 0.
inline double SinC(double x) { return x == 0 ? 1.0 : std::sin(x) / x; }

/// |x| >= 1 gives sign(x) * pi/2; else arctan(x / sqrt(1 - x^2)).
inline double ArcSinSafe(double x)
{
    if (std::fabs(x) >= 1) return x > 0 ? WConst::PiHalf : -WConst::PiHalf;
    return std::atan(x / std::sqrt(1 - x * x));
}

inline double ArcCosSafe(double x) { return WConst::PiHalf - ArcSinSafe(x); }

/// atan2(x, sqrt(1 - x^2)) while 1 - x^2 > 0; else pi/2 for x > 0, -pi/2 for x < 0.
inline double ArcSinTan2(double x)
{
    const double c = 1 - x * x;
    if (c > 0) return std::atan2(x, std::sqrt(c));
    if (x > 0) return WConst::PiHalf;
    if (x < 0) return -WConst::PiHalf;
    return x; // NaN stays NaN
}

/// The angle of (x, y) in 0 .. 2pi, with guards against vanishing components.
inline double ArcTan2Full(double y, double x)
{
    if (std::fabs(y) < WConst::Tiny) return x < 0 ? WConst::Pi : 0.0;
    if (std::fabs(x) < WConst::Tiny) return y >= 0 ? WConst::PiHalf : WConst::Pi3Half;
    const double a = std::atan2(y, x);
    return y > 0 ? a : WConst::Pi2 + a;
}

/// atan2(y, x) in -pi .. pi; for |x| < 1e-30: pi/2, -pi/2 or 0 by the sign of y.
inline double ArcTan2Safe(double y, double x)
{
    if (std::fabs(x) < WConst::Tiny) return y > 0 ? WConst::PiHalf : (y < 0 ? -WConst::PiHalf : 0.0);
    return std::atan2(y, x);
}

/// arctan(y / |x|) in -pi/2 .. pi/2 (the sign of x is ignored); for |x| < 1e-30
/// pi/2, -pi/2 or 0 by the sign of y.
inline double ArcTanElevation(double y, double x)
{
    const double ax = std::fabs(x);
    if (ax < WConst::Tiny) return y > 0 ? WConst::PiHalf : (y < 0 ? -WConst::PiHalf : 0.0);
    return std::atan(y / ax);
}

/// a - trunc((a + sign(a) * offset) / 360) * 360 (degrees): offset 180 maps into
/// -180 .. 180 (180 becoming -180 and -180 becoming 180), offset 0 removes
/// whole turns toward zero.
inline double ReduceAngle360(double a, double offset)
{
    const double s = a > 0 ? 1.0 : (a < 0 ? -1.0 : 0.0);
    return a - std::trunc((a + s * offset) / 360.0) * 360.0;
}

// ---------------------------------------------------------------- logarithmic helpers and levels

/// v >= 0 -> the argument of the logarithm of the inverse hyperbolic sine:
/// 1 for v = 0, 2v for v > 1e10, v + 1 for v < 1e-10, else v + sqrt(v^2 + 1).
inline double ArSinhArg(double v)
{
    if (v == 0) return 1.0;
    if (v > 1e10) return 2 * v;
    if (v < 1e-10) return v + 1;
    return v + std::sqrt(v * v + 1);
}

/// The inverse hyperbolic sine (a logarithm for large |x|, linear near zero);
/// 0 for x = 0, odd in x.
inline double SignedLog(double x) { return std::asinh(x); }

/// SignedLog(a) - SignedLog(b).
inline double SignedLogDiff(double a, double b) { return SignedLog(a) - SignedLog(b); }

/// 20 log10 |x| when |x| > 1e-20, else -400.
inline double dB20(double x)
{
    const double a = std::fabs(x);
    return a > WConst::E_20 ? 20.0 * std::log10(a) : -400.0;
}

/// 10 log10 |x| when |x| > 1e-10, else -400.
inline double dB10(double x)
{
    const double a = std::fabs(x);
    return a > WConst::E_10 ? 10.0 * std::log10(a) : -400.0;
}

inline double FromdB20(double x) { return Pow10(x / 20.0); }
inline double FromdB10(double x) { return Pow10(x / 10.0); }

// ================================================================ axis mapping

/// Sign class of a range: 0 no usable range, 1 positive, 3 from zero upward,
/// 2 negative, 4 up to zero, 5 through zero.
int RangeSignClass(const TMinMaxRec& r);

/// sign(x) x^4 for dat_Po4, sign(x) |x|^(1/4) for dat_Ro4, x for all others.
inline double AxisPowerTransform(TAxisTypes t, double x)
{
    if (t == dat_Po4) return x * std::fabs(x) * x * x;
    if (t == dat_Ro4) return std::copysign(std::sqrt(std::sqrt(std::fabs(x))), x);
    return x;
}

/// The inverse of AxisPowerTransform.
inline double AxisPowerInverse(TAxisTypes t, double x)
{
    if (t == dat_Po4) return std::copysign(std::sqrt(std::sqrt(std::fabs(x))), x);
    if (t == dat_Ro4) return x * std::fabs(x) * x * x;
    return x;
}

/// Parameters of the signed-logarithmic axis: factor = 100 c / max(|min|, |max|)
/// (a scale c of 0 or less counts as 1), t = ((min - offset) factor,
/// (max - offset) factor). The range (0, 0) raises EZeroDivide.
void SignedLogScale(double offset, double scale, const TMinMaxRec& v, TDualZahl& t, double& factor);
/// a + sqrt(a^2 + 1), b + sqrt(b^2 + 1).
void ExpArSinhRange(const TDualZahl& p, double& ea, double& eb);
/// The inverse hyperbolic sines of a and b.
void SignedLogRange(const TDualZahl& p, double& la, double& lb);

/// The value at a position. Direction 0 places V.min at P.min, 1 reverses the
/// axis; offset and scale are those of the signed-logarithmic axis. Invalid
/// ranges give V.min.
double AxisPosToValue(double x, TAxisTypes t, int direction, const TMinMaxRec& P, const TMinMaxRec& V,
                      double offset = 0, double scale = 1);
/// The position of a value (the inverse of AxisPosToValue). Invalid ranges and
/// values on the wrong side of zero for a logarithmic axis land at the end of
/// the axis where the value range begins.
double AxisValueToPos(double x, TAxisTypes t, int direction, const TMinMaxRec& V, const TMinMaxRec& P,
                      double offset = 0, double scale = 1);

/// The value of point i of n points spaced evenly in the axis scale from
/// first to last (either may be the larger); n < 2, or two values that do not
/// span a range of the axis type, give first.
double AxisIndexToValue(int32_t i, int32_t n, TAxisTypes t, double first, double last,
                        double offset = 0, double scale = 1);
/// The same, also stored in result.
double AxisIndexToValue(int32_t i, int32_t n, TAxisTypes t, double first, double last, double& result,
                        double offset, double scale);
/// The same with the two values given as a range (min first).
double AxisIndexToValueRange(int32_t i, int32_t n, TAxisTypes t, const TMinMaxRec& r,
                             double offset = 0, double scale = 1);
double AxisIndexToValueRange(int32_t i, int32_t n, TAxisTypes t, const TMinMaxRec& r, double& result,
                             double offset, double scale);

/// The width of a range in the axis scale.
double AxisSpan(TAxisTypes t, const TMinMaxRec& r);
/// AxisSpan / (n - 1): n = 1 raises EZeroDivide, n below 1 ERangeError.
double AxisStep(TAxisTypes t, const TMinMaxRec& r, int32_t n);
/// (min + max) / 2 for non-logarithmic types, else RangeGeometricMean.
inline double RangeCenterAxis(TAxisTypes t, const TMinMaxRec& r)
{
    return IsAxisNonLog(t) ? RangeCenter(r) : RangeGeometricMean(r);
}

/// Makes a range usable for a logarithmic axis type (a range reaching or
/// crossing zero gets the missing bound three decades from the other);
/// returns whether the range can be used.
bool AdjustRangeForLogAxis(TAxisTypes t, TMinMaxRec& r);

// ================================================================ grid steps

/// The 1-2-5-10 mantissa m of a span and its decade D (m = 0, D = 1 for a
/// span that is not positive and finite).
void NiceStepMantissa(double s, double& m, double& D);
/// One tenth of the first 1-2-5-10 value at or above the span; for angles
/// (degrees) from 20 to 720: 30, 15 or 5. 0 for a span that is not positive.
double NiceStep(double s, bool isAngle);

// ================================================================ fractional-octave bands

int32_t OctBandsPerOctave(TOctBandsTypes t);
inline int32_t OctBandFirstIndex(TOctBandsTypes) { return 0; }
int32_t OctBandLastIndex(TOctBandsTypes t);
/// Nominal centre frequency in Hz: octaves from the table 8 .. 31500 Hz (index
/// clamped to 0..12), fractional bands from the preferred-number series R10,
/// R20, R40, R80 starting at 1 Hz. A negative fractional index, or a type
/// outside the enumeration, raises ERangeError.
double OctBandCenterFreq(TOctBandsTypes t, int32_t i);
/// The inner band whose edges (geometric means of neighbouring centres, lower
/// edge included) hold f; -1 when none.
int32_t OctBandIndexOfFreq(TOctBandsTypes t, double f);
/// The first index whose centre is >= f, -1 when none.
int32_t OctBandIndexAtOrAbove(TOctBandsTypes t, double f);
/// The last index whose centre is <= f, -1 when none.
int32_t OctBandIndexAtOrBelow(TOctBandsTypes t, double f);
/// The band of the other type that holds the centre frequency of band i.
int32_t ConvertOctBandIndex(TOctBandsTypes from, TOctBandsTypes to, int32_t i);
/// (fc 2^(-0.5/n), fc 2^(0.5/n)); n = 0 raises EZeroDivide.
TMinMaxRec OctaveBandRange(double n, double fc);
inline double DecadesToOctaves(double x) { return x * WConst::Ln10 / WConst::Ln2; }
/// ln 2 / x; x = 0 raises EZeroDivide, a quotient beyond the double range EOverflow.
inline double Ln2DivBy(double x)
{
    if (x == 0) [[unlikely]] RaiseZeroDivide();
    const double r = WConst::Ln2 / x;
    if (std::isinf(r)) [[unlikely]] RaiseFloatOverflow();
    return r;
}
