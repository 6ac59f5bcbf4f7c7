#pragma once

// Band vectors: W bands at a time in vector registers, for the loops over all
// bands of a directivity lookup and of the map's complex-pressure sum: 2
// bands in the SSE2 registers every x86-64 processor has, 4 with AVX2 and
// FMA, 8 with AVX-512, chosen once by what the processor offers
// (BandWidestSupported). The functions here call nothing of libm, so their
// callers see no transition stall between wide and narrow vector code; a
// function compiled for the wide registers clears their upper halves on
// return. All are forced inline: a caller compiled for a wider target gets
// them in its own registers, with their constants kept there across its loop.

#include <cstdint>
#include <cstring>

#if defined(__FMA__)
#include <immintrin.h>
#endif

template <int W>
struct TBandVec;
template <>
struct TBandVec<2>
{
    using D = double __attribute__((vector_size(16)));
    using L = int64_t __attribute__((vector_size(16)));
};
template <>
struct TBandVec<4>
{
    using D = double __attribute__((vector_size(32)));
    using L = int64_t __attribute__((vector_size(32)));
};
template <>
struct TBandVec<8>
{
    using D = double __attribute__((vector_size(64)));
    using L = int64_t __attribute__((vector_size(64)));
};

template <class D>
[[gnu::always_inline]] inline void BandLoad(const double* p, D& v)
{
    std::memcpy(&v, p, sizeof v);
}

template <class D>
[[gnu::always_inline]] inline void BandStore(double* p, const D& v)
{
    std::memcpy(p, &v, sizeof v);
}

/// a * b + c rounded once, W bands at a time: only in a unit compiled for
/// FMA, for 4 bands, and for 8 (one AVX-512 step, or without AVX-512 two
/// steps of 4, which round each band alike).
template <class D>
[[gnu::always_inline]] inline D BandFma(const D& a, const D& b, const D& c)
{
#if defined(__FMA__)
    if constexpr (sizeof(D) == 32) {
        return _mm256_fmadd_pd(a, b, c);
    } else if constexpr (sizeof(D) == 64) {
#if defined(__AVX512F__)
        return _mm512_fmadd_pd(a, b, c);
#else
        __m256d ah[2], bh[2], ch[2];
        std::memcpy(ah, &a, sizeof a);
        std::memcpy(bh, &b, sizeof b);
        std::memcpy(ch, &c, sizeof c);
        const __m256d r[2] = {_mm256_fmadd_pd(ah[0], bh[0], ch[0]), _mm256_fmadd_pd(ah[1], bh[1], ch[1])};
        D v;
        std::memcpy(&v, r, sizeof v);
        return v;
#endif
    } else {
        static_assert(sizeof(D) == 0, "fused steps are written for 4 and 8 bands");
    }
#else
    static_assert(sizeof(D) == 0, "fused steps need a unit compiled for FMA");
    (void)b;
    (void)c;
    return a;
#endif
}

/// Sine and cosine of non-huge arguments (|x| below 2^20 pi): the quadrant
/// found by rounding x 2/pi, the rest reduced by parts of pi/2 and taken by
/// the minimax kernels of the classic libm on [-pi/4, pi/4] in Horner's form
/// (the fewest operations; callers keep several independent vectors in
/// flight, which hides the longer chain). Without Fused in three parts of
/// pi/2 whose products with the quadrant are exact, each step rounded; with
/// Fused (only where the unit is compiled for FMA: BandFma) in two parts,
/// and every step of the kernels a fused multiply-add.
template <class D, class L, bool Fused = false>
[[gnu::always_inline]] inline void BandSinCos(const D& x, D& s, D& c)
{
    constexpr double twoByPi = 0.636619772367581343076;
    constexpr double shifter = 0x1.8p52;
    const D t = x * twoByPi + shifter;
    const L qi = __builtin_bit_cast(L, t);
    const D q = t - shifter;
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    D ps, pc;
    if constexpr (Fused) {
        constexpr double pio2hi = 0x1.921fb54442d18p0, pio2lo = 0x1.1a62633145c07p-54;
        const D r = BandFma<D>(-q, D{} + pio2lo, BandFma<D>(-q, D{} + pio2hi, x));
        const D z = r * r;
        D p = BandFma<D>(z, D{} + S6, D{} + S5);
        p = BandFma<D>(p, z, D{} + S4);
        p = BandFma<D>(p, z, D{} + S3);
        p = BandFma<D>(p, z, D{} + S2);
        p = BandFma<D>(p, z, D{} + S1);
        ps = BandFma<D>(r * z, p, r);
        D p2 = BandFma<D>(z, D{} + C6, D{} + C5);
        p2 = BandFma<D>(p2, z, D{} + C4);
        p2 = BandFma<D>(p2, z, D{} + C3);
        p2 = BandFma<D>(p2, z, D{} + C2);
        p2 = BandFma<D>(p2, z, D{} + C1);
        pc = BandFma<D>(z * z, p2, BandFma<D>(z, D{} - 0.5, D{} + 1.0));
    } else {
        constexpr double pio2_1 = 1.57079632673412561417e+00;
        constexpr double pio2_2 = 6.07710050630396597660e-11;
        constexpr double pio2_3 = 2.02226624871116645580e-21;
        const D r = ((x - q * pio2_1) - q * pio2_2) - q * pio2_3;
        const D z = r * r;
        ps = r + (r * z) * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)))));
        pc = 1.0 - 0.5 * z + (z * z) * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    }
    const L swap = -(qi & 1);   // all bits set where the quadrant is odd
    const L bs = __builtin_bit_cast(L, ps), bc = __builtin_bit_cast(L, pc);
    L sinBits = (bc & swap) | (bs & ~swap);
    L cosBits = (bs & swap) | (bc & ~swap);
    sinBits ^= (qi & 2) << 62;
    cosBits ^= ((qi + 1) & 2) << 62;
    s = __builtin_bit_cast(D, sinBits);
    c = __builtin_bit_cast(D, cosBits);
}

/// e^y for y in [-700, 700] (beyond, the bound's value; the caller keeps
/// such arguments away): y = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 in two
/// parts), e^r by its Taylor polynomial to degree 13 in Estrin's form (no
/// division, a short chain of dependent steps), 2^k put into the exponent
/// bits. Within two units in the last place of std::exp.
template <class D, class L>
[[gnu::always_inline]] inline void BandExp(const D& aY, D& e)
{
    constexpr double log2e = 1.4426950408889634074;
    constexpr double ln2hi = 0x1.62e42fefa3800p-1, ln2lo = 0x1.ef35793c76730p-45;
    constexpr double shifter = 0x1.8p52;
    const D lo = D{} - 700.0, hi = D{} + 700.0;
    const L below = aY < lo, above = aY > hi;
    const L yBits = (__builtin_bit_cast(L, aY) & ~(below | above)) | (__builtin_bit_cast(L, lo) & below) |
                    (__builtin_bit_cast(L, hi) & above);
    const D y = __builtin_bit_cast(D, yBits);
    const D t = y * log2e + shifter;
    const L ki = __builtin_bit_cast(L, t);
    const D k = t - shifter;
    const D r = (y - k * ln2hi) - k * ln2lo;
    const D z = r * r;
    const D z2 = z * z;
    const D z4 = z2 * z2;
    const D p01 = 1.0 + r;
    const D p23 = 1.0 / 2 + r * (1.0 / 6);
    const D p45 = 1.0 / 24 + r * (1.0 / 120);
    const D p67 = 1.0 / 720 + r * (1.0 / 5040);
    const D p89 = 1.0 / 40320 + r * (1.0 / 362880);
    const D p1011 = 1.0 / 3628800 + r * (1.0 / 39916800);
    const D p1213 = 1.0 / 479001600 + r * (1.0 / 6227020800);
    const D er = ((p01 + z * p23) + z2 * (p45 + z * p67)) + z4 * ((p89 + z * p1011) + z2 * p1213);
    // 2^k: k lies in [-1010, 1010], a valid biased exponent with 1023 added
    const L ebits = ((ki - __builtin_bit_cast(L, D{} + shifter)) + 1023) << 52;
    e = er * __builtin_bit_cast(D, ebits);
}

/// e^y for y in [-700, 0] only (below, e^-700): as BandExp, but e^r by the
/// rational form of the classic libm kernel (1 + r + r c / (2 - c), c from a
/// short polynomial in r^2), to one unit in the last place of std::exp. For
/// the absorption of the map's sum, where it is the faster of the two.
template <class D, class L>
[[gnu::always_inline]] inline void BandExpNeg(const D& aY, D& e)
{
    constexpr double log2e = 1.4426950408889634074;
    constexpr double ln2hi = 0x1.62e42fefa3800p-1, ln2lo = 0x1.ef35793c76730p-45;
    constexpr double shifter = 0x1.8p52;
    const D floor = D{} - 700.0;
    const L low = aY < floor;
    const D y = __builtin_bit_cast(D, (__builtin_bit_cast(L, aY) & ~low) | (__builtin_bit_cast(L, floor) & low));
    const D t = y * log2e + shifter;
    const L ki = __builtin_bit_cast(L, t);
    const D k = t - shifter;
    const D r = (y - k * ln2hi) - k * ln2lo;
    const D z = r * r;
    const D z2 = z * z;
    const D q = (1.66666666666666019037e-01 + z * -2.77777777770155933842e-03) +
                z2 * ((6.61375632143793436117e-05 + z * -1.65339022054652515390e-06) +
                      z2 * 4.13813679705723846039e-08);
    const D c = r - z * q;
    const D er = 1.0 + r + (r * c) / (2.0 - c);
    // 2^k: k lies in [-1010, 0], a valid biased exponent with 1023 added
    const L ebits = ((ki - __builtin_bit_cast(L, D{} + shifter)) + 1023) << 52;
    e = er * __builtin_bit_cast(D, ebits);
}

/// The widest band vector the processor runs: 8, 4 or 2.
inline int32_t BandWidestSupported()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")) return 8;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return 4;
    return 2;
#else
    return 2;
#endif
}
