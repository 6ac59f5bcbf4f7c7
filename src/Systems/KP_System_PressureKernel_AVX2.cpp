// The map kernel for 4 bands per vector, the kernel of 8 in steps of 4, and
// the polar angles of four sources. Where the build targets x86-64 this unit
// alone is compiled for AVX2 and FMA; it is called only where the processor
// has them, and defines nothing else (no inline function of a header that
// another unit could share in its AVX2 form).
#include "KP_System_PressureKernel.h"


#if defined(__FMA__) && defined(__AVX2__)
#include <immintrin.h>

void PBKernel4(const TPBKernelArgs& a) { PBDetail::PBAccumulate<4, 2, true>(a); }

void PBKernel8OnAVX2(const TPBKernelArgs& a) { PBDetail::PBAccumulate<8, 2, true>(a); }

namespace {

constexpr double PolarPi = 3.14159265358979323846;
constexpr double PolarRadToDeg = 57.29577951308232;

/// Keeps a product as rounded: no fused multiply-add is formed across it.
[[gnu::always_inline]] inline __m256d PolarRounded(__m256d v)
{
    __asm__("" : "+x"(v));
    return v;
}

/// a.x b.x + a.y b.y + a.z b.z, each product rounded, summed left to right.
[[gnu::always_inline]] inline __m256d PolarDot(__m256d ax, __m256d ay, __m256d az, __m256d bx, __m256d by, __m256d bz)
{
    const __m256d xx = PolarRounded(_mm256_mul_pd(ax, bx));
    const __m256d yy = PolarRounded(_mm256_mul_pd(ay, by));
    const __m256d zz = PolarRounded(_mm256_mul_pd(az, bz));
    return _mm256_add_pd(_mm256_add_pd(xx, yy), zz);
}

/// The arc tangent of aNum / aDen for 0 <= aNum, 0 < aDen (the angle in
/// 0 .. pi/2), the quotient reduced as the classic libm's does (above
/// tan(3 pi/8) by pi/2 - atan(den / num), above 0.66 by pi/4 + atan((q - 1)
/// / (q + 1))), with one division, and the rational kernel on [0, 0.66].
[[gnu::always_inline]] inline __m256d PolarAtanQ(__m256d aNum, __m256d aDen)
{
    const __m256d big = _mm256_cmp_pd(aNum, _mm256_mul_pd(aDen, _mm256_set1_pd(2.41421356237309504880)), _CMP_GT_OQ);
    const __m256d mid = _mm256_andnot_pd(big, _mm256_cmp_pd(aNum, _mm256_mul_pd(aDen, _mm256_set1_pd(0.66)), _CMP_GT_OQ));
    const __m256d num =
        _mm256_blendv_pd(_mm256_blendv_pd(aNum, _mm256_sub_pd(aNum, aDen), mid), _mm256_sub_pd(_mm256_setzero_pd(), aDen), big);
    const __m256d den = _mm256_blendv_pd(_mm256_blendv_pd(aDen, _mm256_add_pd(aNum, aDen), mid), aNum, big);
    const __m256d x = _mm256_div_pd(num, den);
    const __m256d base =
        _mm256_blendv_pd(_mm256_blendv_pd(_mm256_setzero_pd(), _mm256_set1_pd(PolarPi / 4), mid), _mm256_set1_pd(PolarPi / 2), big);
    // pi/2 beyond its double
    constexpr double more = 6.123233995736765886130E-17;
    const __m256d extra =
        _mm256_blendv_pd(_mm256_blendv_pd(_mm256_setzero_pd(), _mm256_set1_pd(0.5 * more), mid), _mm256_set1_pd(more), big);
    const __m256d z = _mm256_mul_pd(x, x);
    __m256d p = _mm256_set1_pd(-8.750608600031904122785E-1);
    p = _mm256_fmadd_pd(p, z, _mm256_set1_pd(-1.615753718733365076637E1));
    p = _mm256_fmadd_pd(p, z, _mm256_set1_pd(-7.500855792314704667340E1));
    p = _mm256_fmadd_pd(p, z, _mm256_set1_pd(-1.228866684490136173410E2));
    p = _mm256_fmadd_pd(p, z, _mm256_set1_pd(-6.485021904942025371773E1));
    __m256d q = _mm256_add_pd(z, _mm256_set1_pd(2.485846490142306297962E1));
    q = _mm256_fmadd_pd(q, z, _mm256_set1_pd(1.650270098316988542046E2));
    q = _mm256_fmadd_pd(q, z, _mm256_set1_pd(4.328810604912902668951E2));
    q = _mm256_fmadd_pd(q, z, _mm256_set1_pd(4.853903996359136964868E2));
    q = _mm256_fmadd_pd(q, z, _mm256_set1_pd(1.945506571482613964425E2));
    const __m256d r = _mm256_div_pd(_mm256_mul_pd(z, p), q);
    return _mm256_add_pd(base, _mm256_add_pd(_mm256_fmadd_pd(x, r, x), extra));
}

} // namespace

uint32_t PBPolar4(const double* const aRows[12], const double aP[3], double* aR, double* aTheta, double* aPhi)
{
    const __m256d tiny = _mm256_set1_pd(1e-30), one = _mm256_set1_pd(1.0), zero = _mm256_setzero_pd();
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d vx = _mm256_sub_pd(_mm256_set1_pd(aP[0]), _mm256_loadu_pd(aRows[0]));
    const __m256d vy = _mm256_sub_pd(_mm256_set1_pd(aP[1]), _mm256_loadu_pd(aRows[1]));
    const __m256d vz = _mm256_sub_pd(_mm256_set1_pd(aP[2]), _mm256_loadu_pd(aRows[2]));
    // the distance and the unit vector
    const __m256d l = _mm256_sqrt_pd(PolarDot(vx, vy, vz, vx, vy, vz));
    const __m256d f = _mm256_div_pd(one, l);
    const __m256d ux = PolarRounded(_mm256_mul_pd(vx, f));
    const __m256d uy = PolarRounded(_mm256_mul_pd(vy, f));
    const __m256d uz = PolarRounded(_mm256_mul_pd(vz, f));
    __m256d c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = PolarDot(ux, uy, uz, _mm256_loadu_pd(aRows[3 + 3 * i]), _mm256_loadu_pd(aRows[4 + 3 * i]),
                        _mm256_loadu_pd(aRows[5 + 3 * i]));
    // theta = pi/2 - atan(c0 / sqrt(1 - c0^2)), degrees
    const __m256d c0 = c[0];
    const __m256d rest = _mm256_sub_pd(one, PolarRounded(_mm256_mul_pd(c0, c0)));
    const __m256d q = _mm256_div_pd(c0, _mm256_sqrt_pd(rest));
    const __m256d qAbs = _mm256_andnot_pd(signBit, q);
    const __m256d asn = _mm256_or_pd(PolarAtanQ(qAbs, one), _mm256_and_pd(signBit, q));
    const __m256d theta = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(PolarPi / 2), asn), _mm256_set1_pd(PolarRadToDeg));
    // phi = the angle of (c1, c2) in 0 .. 2 pi, degrees
    const __m256d x = c[1], y = c[2];
    const __m256d xAbs = _mm256_andnot_pd(signBit, x), yAbs = _mm256_andnot_pd(signBit, y);
    __m256d t = PolarAtanQ(yAbs, xAbs);
    t = _mm256_blendv_pd(t, _mm256_sub_pd(_mm256_set1_pd(PolarPi), t), _mm256_cmp_pd(x, zero, _CMP_LT_OQ));
    const __m256d yPos = _mm256_cmp_pd(y, zero, _CMP_GT_OQ);
    const __m256d a = _mm256_blendv_pd(_mm256_sub_pd(_mm256_set1_pd(2 * PolarPi), t), t, yPos);
    const __m256d phi = _mm256_mul_pd(a, _mm256_set1_pd(PolarRadToDeg));
    // the lanes of the guards: |v| <= 1e-30 or no number, |c0| >= 1 or
    // 1 - c0^2 <= 0, |c1| or |c2| below 1e-30
    __m256d ordinary = _mm256_cmp_pd(l, tiny, _CMP_GT_OQ);
    ordinary = _mm256_and_pd(ordinary, _mm256_cmp_pd(_mm256_andnot_pd(signBit, c0), one, _CMP_LT_OQ));
    ordinary = _mm256_and_pd(ordinary, _mm256_cmp_pd(rest, zero, _CMP_GT_OQ));
    ordinary = _mm256_and_pd(ordinary, _mm256_cmp_pd(xAbs, tiny, _CMP_GE_OQ));
    ordinary = _mm256_and_pd(ordinary, _mm256_cmp_pd(yAbs, tiny, _CMP_GE_OQ));
    ordinary = _mm256_and_pd(ordinary, _mm256_cmp_pd(_mm256_mul_pd(theta, phi), zero, _CMP_ORD_Q));
    _mm256_storeu_pd(aR, l);
    _mm256_storeu_pd(aTheta, theta);
    _mm256_storeu_pd(aPhi, phi);
    return uint32_t(~_mm256_movemask_pd(ordinary)) & 0xFu;
}

#else

void PBKernel4(const TPBKernelArgs& a) { PBDetail::PBAccumulate<4, 2, false>(a); }

void PBKernel8OnAVX2(const TPBKernelArgs& a) { PBDetail::PBAccumulate<8, 2, false>(a); }

uint32_t PBPolar4(const double* const[12], const double[3], double*, double*, double*) { return 0xFu; }

#endif
