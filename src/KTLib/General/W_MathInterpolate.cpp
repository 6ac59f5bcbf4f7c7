/*
 * Cold path for interpolations that came out non-finite: non-finite arguments pass the result
 * through, finite ones are recomputed or raise overflow.
 */
#include "W_MathInterpolate.h"

#include "W_Math0.h"

namespace WMathDetail {

double RepairInterpolation(double r, double t, double y1, double y2, double x, double x1, double x2)
{
    if (std::isfinite(r)) return r;
    if (!std::isfinite(x) || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) ||
        !std::isfinite(y2))
        return r;
    if (std::isfinite(t)) {
        // the difference of the values overflowed: form the result on halves
        const double h = y1 * 0.5 + t * (y2 * 0.5 - y1 * 0.5);
        // Doubling must stay finite; y1 = -1.5e308, y2 = 1.5e308, t = 0.5 gives h = 0.
        if (std::fabs(h) <= std::numeric_limits<double>::max() * 0.5) return 2 * h;
    }
    // An infinite t times a zero difference gave NaN here.
    if (y1 == y2) return y1;
    RaiseFloatOverflow();
}

double CheckInterpolationResult(double r, std::initializer_list<double> args)
{
    if (std::isfinite(r)) return r;
    for (double a : args)
        if (!std::isfinite(a)) return r;
    // All arguments were finite, so the arithmetic itself overflowed.
    RaiseFloatOverflow();
}

} // namespace WMathDetail
