#pragma once

// Arithmetic on Complex values: sums, products, quotients, magnitude and
// level, polar forms, and the second-order sections from which fixed
// frequency responses are built. Every operation takes its operands by value
// and returns a new value; all are inline and allocation-free (the complex
// pressure sums of the prediction run through them).
//
// A quotient by zero raises EZeroDivide; a quotient of finite operands that
// leaves the double range raises EOverflow. Non-finite operands pass through.

#include "W_Math0.h"
#include "W_Utils.h"

#include <cmath>

/// Raises EOverflow when the four parts are finite (a quotient of finite
/// operands overflowed); returns otherwise.
[[gnu::cold]] void CheckComplexQuotient(const Complex& a, const Complex& b);

/// a / b for operands of any size: both are first scaled by powers of two
/// (exactly) into [1, 2), divided, and the quotient scaled back, so that it
/// overflows or underflows only where the true quotient does. b = 0 raises
/// EZeroDivide, a finite quotient beyond the double range EOverflow.
[[gnu::cold]] Complex ComplexDivScaled(const Complex& a, const Complex& b);

namespace WMathZ_Detail {
/// Smith's quotient: scaled by the larger part of b, so that |b|^2 is never
/// formed. b must not be 0.
inline Complex SmithDiv(const Complex& a, const Complex& b)
{
    if (std::fabs(b.x) >= std::fabs(b.y)) {
        const double q = b.y / b.x;
        const double den = b.x + b.y * q;
        return {(a.x + a.y * q) / den, (a.y - a.x * q) / den};
    }
    const double q = b.x / b.y;
    const double den = b.y + b.x * q;
    return {(a.x * q + a.y) / den, (a.y * q - a.x) / den};
}

inline double MaxPart(const Complex& z)
{
    const double x = std::fabs(z.x), y = std::fabs(z.y);
    return x > y ? x : y;
}

/// Parts of a size for which Smith's method can neither overflow nor lose
/// a part of the quotient to underflow.
inline bool ModerateDivisor(double m) { return m >= 0x1p-500 && m <= 0x1p500; }
inline bool ModerateDividend(double m) { return m <= 0x1p500 && (m >= 0x1p-500 || m == 0); }
} // namespace WMathZ_Detail

inline Complex ComplexAdd(const Complex& a, const Complex& b) { return {a.x + b.x, a.y + b.y}; }
inline Complex ComplexAdd3(const Complex& a, const Complex& b, const Complex& c)
{
    return {a.x + b.x + c.x, a.y + b.y + c.y};
}
/// z + r (r added to the real part).
inline Complex ComplexAddReal(const Complex& z, double r) { return {z.x + r, z.y}; }
inline Complex ComplexSub(const Complex& a, const Complex& b) { return {a.x - b.x, a.y - b.y}; }

inline Complex ComplexMul(const Complex& a, const Complex& b)
{
    return {a.x * b.x - a.y * b.y, a.y * b.x + a.x * b.y};
}

/// a b c in one expression.
inline Complex ComplexMul3(const Complex& a, const Complex& b, const Complex& c)
{
    const double re = a.x * b.x - a.y * b.y;
    const double im = a.y * b.x + a.x * b.y;
    return {re * c.x - im * c.y, im * c.x + re * c.y};
}

/// (a b)(c d).
inline Complex ComplexMul4(const Complex& a, const Complex& b, const Complex& c, const Complex& d)
{
    return ComplexMul(ComplexMul(a, b), ComplexMul(c, d));
}

inline Complex ComplexScale(const Complex& z, double r) { return {z.x * r, z.y * r}; }

/// z / r; r = 0 raises EZeroDivide.
inline Complex ComplexDivReal(const Complex& z, double r)
{
    if (r == 0) [[unlikely]] RaiseZeroDivide();
    const Complex q{z.x / r, z.y / r};
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) [[unlikely]] CheckComplexQuotient(z, {r, 0});
    return q;
}

/// (x^2 - y^2, 2xy); (x^2, 0) when |y| < 1e-100.
inline Complex ComplexSqr(const Complex& z)
{
    if (std::fabs(z.y) < 1e-100) return {z.x * z.x, 0};
    return {z.x * z.x - z.y * z.y, 2 * z.x * z.y};
}

/// a / b, by Smith's method; operands near either end of the double range are
/// scaled first (ComplexDivScaled). b = 0 raises EZeroDivide; a finite
/// quotient beyond the double range raises EOverflow.
inline Complex ComplexDiv(const Complex& a, const Complex& b)
{
    using namespace WMathZ_Detail;
    const double mb = MaxPart(b);
    if (ModerateDivisor(mb) && ModerateDividend(MaxPart(a))) [[likely]]
        return SmithDiv(a, b);
    return ComplexDivScaled(a, b);
}

/// 1 / z; z = 0 raises EZeroDivide.
inline Complex ComplexInv(const Complex& z)
{
    using namespace WMathZ_Detail;
    if (ModerateDivisor(MaxPart(z))) [[likely]]
        return SmithDiv({1, 0}, z);
    return ComplexDivScaled({1, 0}, z);
}

inline Complex ComplexNeg(const Complex& z) { return {-z.x, -z.y}; }
inline Complex ComplexConj(const Complex& z) { return {z.x, -z.y}; }

/// |z| < 1e-100.
inline bool ComplexIsZero(const Complex& z) { return z.x * z.x + z.y * z.y < 1e-200; }

/// |z|, without overflow.
inline double ComplexAbs(const Complex& z) { return std::hypot(z.x, z.y); }
inline double ComplexAbsSqr(const Complex& z) { return z.x * z.x + z.y * z.y; }

/// 20 log10 |z|; -400 when |z| <= 1e-20.
inline double ComplexLevel(const Complex& z) { return dB20(ComplexAbs(z)); }

inline void GetSinCos(double angle, double& s, double& c)
{
    s = std::sin(angle);
    c = std::cos(angle);
}

/// (cos phi, sin phi).
inline Complex ComplexExpJ(double phi)
{
    double s, c;
    GetSinCos(phi, s, c);
    return {c, s};
}

/// Magnitude m and phase p in degrees -> (m cos p, m sin p).
inline Complex PolarToComplex(double m, double pDeg)
{
    double s, c;
    GetSinCos(pDeg * (WConst::Pi / 180.0), s, c);
    return {m * c, m * s};
}

/// A Complex holding (magnitude, phase in degrees) -> its real and imaginary parts.
inline Complex PolarDegToComplex(const Complex& z) { return PolarToComplex(z.x, z.y); }

/// a + b / q + 1 (q real; q = 0 raises EZeroDivide).
inline Complex ComplexQuadTerm(const Complex& a, const Complex& b, double q)
{
    return ComplexAddReal(ComplexAdd(a, ComplexDivReal(b, q)), 1.0);
}

/// 1 / (s^2 + s/Q + 1), s the normalised complex frequency j f/fc.
inline Complex ComplexLowPass2(const Complex& s, double Q)
{
    return ComplexInv(ComplexQuadTerm(ComplexSqr(s), s, Q));
}

/// (s^2 + s/Qn + 1) / (s^2 + s/Qd + 1).
inline Complex ComplexBiquadRatio(const Complex& s, double Qn, double Qd)
{
    const Complex s2 = ComplexSqr(s);
    return ComplexDiv(ComplexQuadTerm(s2, s, Qn), ComplexQuadTerm(s2, s, Qd));
}

/// (s1^2 + s1/Qn + 1) / (s2^2 + s2/Qd + 1).
inline Complex ComplexBiquadRatio2(const Complex& s1, const Complex& s2, double Qn, double Qd)
{
    return ComplexDiv(ComplexQuadTerm(ComplexSqr(s1), s1, Qn), ComplexQuadTerm(ComplexSqr(s2), s2, Qd));
}
