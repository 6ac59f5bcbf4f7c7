#pragma once

// The exponential of W bands at a time in vector registers, for the loop
// over all bands of a directivity lookup: 2 bands in the SSE2 registers every
// x86-64 processor has, 4 with AVX2 and FMA, 8 with AVX-512, chosen once by
// what the processor offers (BandWidestSupported). It calls nothing of libm,
// so the callers see no transition stall between wide and narrow vector
// code; a function compiled for the wide registers clears their upper halves
// on return. (The map's inner sum keeps its own sine, cosine and exponential
// beside its loop, where the compiler keeps their constants in registers.)

#include <cstdint>
#include <cstring>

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
