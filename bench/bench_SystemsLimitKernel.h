#pragma once

// The limit kernel at W bands per vector, for the units that compile it for
// AVX2 and FMA or for AVX-512 (with contraction of a * b + c into one fused
// multiply-add): per radiation point the distance and 1 / r, then per
// radiation point and band k r, one sine and cosine to full double precision
// and the two fused multiply-adds of the sum. The sine and cosine reduce by
// pi/2 in two fused steps and take the minimax kernels of the classic libm
// in Estrin's form, whose short chains of dependent steps keep the pipes full
// within the processor's window. NB vectors of bands run in lockstep.

#include "bench_SystemsLimit.h"

#include <cmath>
#include <cstring>

namespace LimitDetail {

template <int W>
struct TVec;
template <>
struct TVec<4>
{
    using D = double __attribute__((vector_size(32)));
    using L = int64_t __attribute__((vector_size(32)));
};
template <>
struct TVec<8>
{
    using D = double __attribute__((vector_size(64)));
    using L = int64_t __attribute__((vector_size(64)));
};

template <class D, class L>
[[gnu::always_inline]] inline void SinCos(const D& x, D& s, D& c)
{
    constexpr double twoByPi = 0.636619772367581343076;
    constexpr double shifter = 0x1.8p52;
    constexpr double pio2hi = 0x1.921fb54442d18p0, pio2lo = 0x1.1a62633145c07p-54;
    const D t = x * twoByPi + shifter;
    const L qi = __builtin_bit_cast(L, t);
    const D q = t - shifter;
    const D r = (x - q * pio2hi) - q * pio2lo;
    const D z = r * r;
    const D z2 = z * z;
    const D sa = z * 8.33333333332248946124e-03 + -1.66666666666666324348e-01;
    const D sb = z * 2.75573137070700676789e-06 + -1.98412698298579493134e-04;
    const D sc = z * 1.58969099521155010221e-10 + -2.50507602534068634195e-08;
    const D ps = (r * z) * ((sc * z2 + sb) * z2 + sa) + r;
    const D ca = z * -1.38888888888741095749e-03 + 4.16666666666666019037e-02;
    const D cb = z * -2.75573143513906633035e-07 + 2.48015872894767294178e-05;
    const D cc = z * -1.13596475577881948265e-11 + 2.08757232129817482790e-09;
    const D pc = z2 * ((cc * z2 + cb) * z2 + ca) + (z * -0.5 + 1.0);
    const L swap = -(qi & 1);
    const L bs = __builtin_bit_cast(L, ps), bc = __builtin_bit_cast(L, pc);
    const L sinBits = ((bc & swap) | (bs & ~swap)) ^ ((qi & 2) << 62);
    const L cosBits = ((bs & swap) | (bc & ~swap)) ^ (((qi + 1) & 2) << 62);
    s = __builtin_bit_cast(D, sinBits);
    c = __builtin_bit_cast(D, cosBits);
}

template <int W, int NB>
[[gnu::always_inline]] inline void Sum(const TLimitSource& aSource, const double* aP, const double* aK,
                                       int32_t aNumBands, double* aRe, double* aIm)
{
    using D = typename TVec<W>::D;
    using L = typename TVec<W>::L;
    double r[LimitMaxRad], w[LimitMaxRad];
    const int32_t n = aSource.NumRad;
    for (int32_t j = 0; j < n; ++j) {
        const double dx = aSource.X[j] - aP[0], dy = aSource.Y[j] - aP[1], dz = aSource.Z[j] - aP[2];
        r[j] = __builtin_sqrt(dx * dx + dy * dy + dz * dz);
        w[j] = 1.0 / r[j];
    }
    for (int32_t b = 0; b < aNumBands; b += NB * W) {
        D k[NB], sr[NB], si[NB];
        for (int i = 0; i < NB; ++i) {
            std::memcpy(&k[i], aK + b + W * i, sizeof(D));
            sr[i] = si[i] = D{};
        }
        for (int32_t j = 0; j < n; ++j)
            for (int i = 0; i < NB; ++i) {
                D s, c;
                SinCos<D, L>(k[i] * r[j], s, c);
                sr[i] = c * w[j] + sr[i];
                si[i] = s * w[j] + si[i];
            }
        for (int i = 0; i < NB; ++i) {
            D re, im;
            std::memcpy(&re, aRe + b + W * i, sizeof(D));
            std::memcpy(&im, aIm + b + W * i, sizeof(D));
            re += sr[i];
            im += si[i];
            std::memcpy(aRe + b + W * i, &re, sizeof(D));
            std::memcpy(aIm + b + W * i, &im, sizeof(D));
        }
    }
}

} // namespace LimitDetail
