#include "KP_System_PressureKernel.h"

#include <array>
#include <cmath>

namespace {

/// Per order N the largest x with x^(N+1) / (N+1)! e^x <= 1e-16: a bound of
/// the expansion's remainder after order N relative to the sum of the
/// weights, as |d_j| <= max|d_j| and the weights are positive.
std::array<double, PBMaxOrder + 1> PBSeriesLimitTable()
{
    std::array<double, PBMaxOrder + 1> limits{};
    const double logTol = std::log(1e-16);
    for (int32_t n = 0; n <= PBMaxOrder; ++n) {
        auto logBound = [n](double x) { return (n + 1) * std::log(x) - std::lgamma(n + 2.0) + x; };
        double lo = 0, hi = 16;
        for (int32_t i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (logBound(mid) <= logTol ? lo : hi) = mid;
        }
        limits[size_t(n)] = lo;
    }
    return limits;
}

} // namespace

const double* PBSeriesLimits()
{
    static const std::array<double, PBMaxOrder + 1> limits = PBSeriesLimitTable();
    return limits.data();
}

void PBKernel2(const TPBKernelArgs& a) { PBDetail::PBAccumulate<2, 3, false>(a); }
