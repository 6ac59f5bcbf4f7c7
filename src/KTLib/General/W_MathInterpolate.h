#pragma once

// Linear interpolation of real and complex values, bilinear interpolation
// inside a grid cell and a squared-cosine blend of two values. All inline
// and allocation-free (curve lists, directivity and balloon lookups).
//
// An interpolation whose quotient leaves the double range (abscissas closer
// than the division can resolve) raises EOverflow instead of handing on an
// infinity or a NaN; between two equal values it gives that value.

#include "W_Utils.h"

#include <cmath>
#include <initializer_list>

namespace WMathDetail {

/// (x - x1) / (x2 - x1) for x1 != x2, also where the difference leaves the double range.
inline double InterpolationFraction(double x, double x1, double x2)
{
    const double d = x2 - x1;
    if (std::isinf(d)) [[unlikely]] return (x * 0.5 - x1 * 0.5) / (x2 * 0.5 - x1 * 0.5);
    return (x - x1) / d;
}

/// The value of a linear interpolation r = y1 + t (y2 - y1) that came out
/// non-finite: r itself when an argument was non-finite; the result formed on
/// halves when the difference of the values overflowed; y1 between equal
/// values; otherwise EOverflow.
[[gnu::cold]] double RepairInterpolation(double r, double t, double y1, double y2, double x, double x1,
                                         double x2);
/// r when an argument is non-finite, else raises EOverflow.
[[gnu::cold]] double CheckInterpolationResult(double r, std::initializer_list<double> args);

} // namespace WMathDetail

/// y1 + (x - x1) / (x2 - x1) (y2 - y1); y1 when x1 = x2 exactly.
inline double InterpolateReal(double x, double x1, double x2, double y1, double y2)
{
    if (x1 == x2) return y1;
    const double t = WMathDetail::InterpolationFraction(x, x1, x2);
    const double r = y1 + t * (y2 - y1);
    if (!std::isfinite(r)) [[unlikely]] return WMathDetail::RepairInterpolation(r, t, y1, y2, x, x1, x2);
    return r;
}

/// InterpolateReal per component; z1 when x1 = x2 exactly.
inline Complex InterpolateComplex(double x, double x1, double x2, const Complex& z1, const Complex& z2)
{
    if (x1 == x2) return z1;
    const double t = WMathDetail::InterpolationFraction(x, x1, x2);
    Complex r{z1.x + t * (z2.x - z1.x), z1.y + t * (z2.y - z1.y)};
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) [[unlikely]] {
        r.x = WMathDetail::RepairInterpolation(r.x, t, z1.x, z2.x, x, x1, x2);
        r.y = WMathDetail::RepairInterpolation(r.y, t, z1.y, z2.y, x, x1, x2);
    }
    return r;
}

/// Bilinear interpolation in the cell (x1, x2) x (y1, y2) with the corner values
/// c1 (x1, y1), c2 (x2, y1), c3 (x2, y2), c4 (x1, y2). A cell without extent in
/// x (below 1e-100) interpolates along y between c1 and c4, one without extent
/// in y along x between c1 and c2. Points outside the cell extrapolate.
inline double InterpolateBilinear(double x, double y, double x1, double x2, double y1, double y2, double c1,
                                  double c2, double c3, double c4)
{
    if (std::fabs(x2 - x1) < 1e-100) return InterpolateReal(y, y1, y2, c1, c4);
    if (std::fabs(y2 - y1) < 1e-100) return InterpolateReal(x, x1, x2, c1, c2);
    const double u = WMathDetail::InterpolationFraction(x, x1, x2);
    const double t = WMathDetail::InterpolationFraction(y, y1, y2);
    const double r = (1 - u) * (1 - t) * c1 + u * (1 - t) * c2 + u * t * c3 + (1 - u) * t * c4;
    if (!std::isfinite(r)) [[unlikely]]
        return WMathDetail::CheckInterpolationResult(r, {x, y, x1, x2, y1, y2, c1, c2, c3, c4});
    return r;
}

/// InterpolateBilinear with complex corner values.
inline Complex InterpolateBilinearComplex(double x, double y, double x1, double x2, double y1, double y2,
                                          const Complex& c1, const Complex& c2, const Complex& c3,
                                          const Complex& c4)
{
    if (std::fabs(x2 - x1) < 1e-100) return InterpolateComplex(y, y1, y2, c1, c4);
    if (std::fabs(y2 - y1) < 1e-100) return InterpolateComplex(x, x1, x2, c1, c2);
    const double u = WMathDetail::InterpolationFraction(x, x1, x2);
    const double t = WMathDetail::InterpolationFraction(y, y1, y2);
    const double w1 = (1 - u) * (1 - t), w2 = u * (1 - t), w3 = u * t, w4 = (1 - u) * t;
    Complex r{w1 * c1.x + w2 * c2.x + w3 * c3.x + w4 * c4.x, w1 * c1.y + w2 * c2.y + w3 * c3.y + w4 * c4.y};
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) [[unlikely]] {
        const std::initializer_list<double> args{x, y, x1, x2, y1, y2, c1.x, c1.y, c2.x, c2.y,
                                                 c3.x, c3.y, c4.x, c4.y};
        r.x = WMathDetail::CheckInterpolationResult(r.x, args);
        r.y = WMathDetail::CheckInterpolationResult(r.y, args);
    }
    return r;
}

/// cos^2(a pi/2) p + sin^2(a pi/2) q: a = 0 gives p, 1 gives q, 0.5 the mean
/// (a counts quarter turns).
inline double InterpolateCos2(double a, double p, double q)
{
    const double phi = a * WConst::PiHalf;
    const double s = std::sin(phi), c = std::cos(phi);
    return c * c * p + s * s * q;
}
