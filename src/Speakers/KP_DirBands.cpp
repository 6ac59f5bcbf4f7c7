#include "KP_DirBands.h"

#include "KP_BallonData.h"
#include "KP_BandMath.h"
#include "KP_DirData.h"
#include "KP_Prototype_Items.h"
#include "W_Math0.h"
#include "W_MathInterpolate.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"

#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The arithmetic below repeats that of the single lookups step by step (the
// same fractions, products and sums in the same order), so that a prepared
// lookup answers the same values; what depends on the band only is computed
// when preparing, what depends on the direction only once per call.

namespace {

/// Into [0, 360), as the curve list reduces its angles.
double DirBands_ReduceInto360(double a)
{
    a -= std::trunc(a / 360.0) * 360.0;
    if (a < 0) a += 360.0;
    return a;
}

/// Into 0 <= a < 360, as a balloon reduces its azimuth.
double DirBands_ReduceTo360(double a)
{
    double r = std::fmod(a, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0;
    return r;
}

/// e^y of every band of a balloon lookup in place, W bands at a time (the
/// last ones in a block filled up with zeros); arguments outside
/// -700 .. 700 (or no number) through std::exp itself.
template <int W>
[[gnu::always_inline]] inline void DirBandsExpInPlace(double* aY, int32_t aNum)
{
    using D = typename TBandVec<W>::D;
    using L = typename TBandVec<W>::L;
    int32_t b = 0;
    for (; b + W <= aNum; b += W) {
        D y, e;
        BandLoad(aY + b, y);
        BandExp<D, L>(y, e);
        BandStore(aY + b, e);
    }
    if (b < aNum) {
        double rest[W] = {};
        std::memcpy(rest, aY + b, sizeof(double) * size_t(aNum - b));
        D y, e;
        BandLoad(rest, y);
        BandExp<D, L>(y, e);
        BandStore(rest, e);
        std::memcpy(aY + b, rest, sizeof(double) * size_t(aNum - b));
    }
}

void DirBandsExp2(double* aY, int32_t aNum) { DirBandsExpInPlace<2>(aY, aNum); }
#if defined(__x86_64__)
[[gnu::target("avx2,fma")]] void DirBandsExp4(double* aY, int32_t aNum) { DirBandsExpInPlace<4>(aY, aNum); }
[[gnu::target("avx512f,avx512dq")]] void DirBandsExp8(double* aY, int32_t aNum) { DirBandsExpInPlace<8>(aY, aNum); }
#else
void DirBandsExp4(double* aY, int32_t aNum) { DirBandsExpInPlace<4>(aY, aNum); }
void DirBandsExp8(double* aY, int32_t aNum) { DirBandsExpInPlace<8>(aY, aNum); }
#endif

void DirBandsExp(double* aY, int32_t aNum)
{
    for (int32_t b = 0; b < aNum; ++b)
        if (!(aY[b] > -700.0 && aY[b] < 700.0)) [[unlikely]] {
            for (int32_t i = 0; i < aNum; ++i) aY[i] = std::exp(aY[i]);
            return;
        }
    static const int32_t widest = BandWidestSupported();
    switch (widest) {
    case 8: DirBandsExp8(aY, aNum); break;
    case 4: DirBandsExp4(aY, aNum); break;
    default: DirBandsExp2(aY, aNum); break;
    }
}

#if defined(__x86_64__)
/// The most balloons a file may have for the lookup of four bands at a time.
constexpr int32_t DirBandsMaxBallons = 256;

/// Keeps a product as rounded: no fused multiply-add is formed across it.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d DirBandsRounded(__m256d v)
{
    __asm__("" : "+x"(v));
    return v;
}

/// The level of every balloon at the direction, four balloons at a time
/// from their run at each corner of the cell (the runs are padded, so
/// reading past the last balloon stays inside the table): aOut[k] :=
/// w0 T0[k] + w1 T1[k] + w2 T2[k] + w3 T3[k], each product rounded, summed
/// left to right.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void DirBandsBallonLevels(const double* const aT[4],
                                                                                  const __m256d aW[4],
                                                                                  int32_t aNumBallons, double* aOut)
{
    for (int32_t k = 0; k < aNumBallons; k += 4) {
        __m256d x = DirBandsRounded(_mm256_mul_pd(aW[0], _mm256_loadu_pd(aT[0] + k)));
        x = _mm256_add_pd(x, DirBandsRounded(_mm256_mul_pd(aW[1], _mm256_loadu_pd(aT[1] + k))));
        x = _mm256_add_pd(x, DirBandsRounded(_mm256_mul_pd(aW[2], _mm256_loadu_pd(aT[2] + k))));
        x = _mm256_add_pd(x, DirBandsRounded(_mm256_mul_pd(aW[3], _mm256_loadu_pd(aT[3] + k))));
        _mm256_store_pd(aOut + k, x);
    }
}

/// The balloon lookup's exponent of four bands from b on, from the levels of
/// the balloons: the level between the band's two balloons, min(level, 600) ln 10 / 20; aInRange
/// keeps the lanes inside -700 .. 700.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d
DirBandsExponent(const double* aLevels, const int32_t* aK1, const int32_t* aK2, const double* aShare,
                 const int64_t* aHas2, int32_t b, __m256d& aInRange)
{
    // single loads, not gathers: the levels were stored just before, and a
    // gather waits for such stores to reach the cache where a load takes
    // them from the store buffer
    const __m256d x1 = _mm256_setr_pd(aLevels[aK1[b]], aLevels[aK1[b + 1]], aLevels[aK1[b + 2]], aLevels[aK1[b + 3]]);
    const __m256d x2 = _mm256_setr_pd(aLevels[aK2[b]], aLevels[aK2[b + 1]], aLevels[aK2[b + 2]], aLevels[aK2[b + 3]]);
    const __m256d d = DirBandsRounded(_mm256_mul_pd(_mm256_loadu_pd(aShare + b), _mm256_sub_pd(x2, x1)));
    const __m256d has2 = _mm256_castsi256_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(aHas2 + b)));
    const __m256d x = _mm256_blendv_pd(x1, _mm256_add_pd(x1, d), has2);
    // std::min(x, 600): 600 only where 600 < x, so no number stays no number
    const __m256d y = _mm256_mul_pd(_mm256_min_pd(_mm256_set1_pd(600.0), x), _mm256_set1_pd(WConst::Ln10 / 20));
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(y, _mm256_set1_pd(-700.0), _CMP_GT_OQ),
                                         _mm256_cmp_pd(y, _mm256_set1_pd(700.0), _CMP_LT_OQ));
    aInRange = _mm256_and_pd(aInRange, inside);
    return y;
}

/// BandExp of four values in place.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void DirBandsExp4InPlace(double* aY)
{
    using D = TBandVec<4>::D;
    using L = TBandVec<4>::L;
    D y, e;
    BandLoad(aY, y);
    BandExp<D, L>(y, e);
    BandStore(aY, e);
}

/// The amplitudes of a uniform balloon lookup, four bands at a time: the
/// level of each balloon once, with the same rounded products and sums in
/// the same order as the band-by-band loop, then each band's, and BandExp.
/// At most DirBandsMaxBallons balloons. False, with
/// the exponents left in aOut, when one of them lies outside -700 .. 700 or
/// is no number (then std::exp answers every band).
[[gnu::target("avx2,fma"), gnu::noinline]] bool DirBandsAmpl4(const double* const aT[4], const double aW[4],
                                                               int32_t aNumBallons, const int32_t* aK1,
                                                               const int32_t* aK2, const double* aShare,
                                                               const int64_t* aHas2, int32_t aNum, double* aOut)
{
    const __m256d w[4] = {_mm256_set1_pd(aW[0]), _mm256_set1_pd(aW[1]), _mm256_set1_pd(aW[2]),
                          _mm256_set1_pd(aW[3])};
    alignas(32) double levels[DirBandsMaxBallons];
    DirBandsBallonLevels(aT, w, aNumBallons, levels);
    const int32_t whole = aNum & ~3;
    alignas(32) double rest[4];
    __m256d inRange = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (int32_t b = 0; b < whole; b += 4)
        _mm256_storeu_pd(aOut + b, DirBandsExponent(levels, aK1, aK2, aShare, aHas2, b, inRange));
    if (whole < aNum) _mm256_store_pd(rest, DirBandsExponent(levels, aK1, aK2, aShare, aHas2, whole, inRange));
    if (_mm256_movemask_pd(inRange) != 0xF) {
        std::memcpy(aOut + whole, rest, sizeof(double) * size_t(aNum - whole));
        return false;
    }
    for (int32_t b = 0; b < whole; b += 4) DirBandsExp4InPlace(aOut + b);
    if (whole < aNum) {
        DirBandsExp4InPlace(rest);
        std::memcpy(aOut + whole, rest, sizeof(double) * size_t(aNum - whole));
    }
    return true;
}
#endif

} // namespace

// ================================================================ TKPDirDataBands

TKPDirDataBands::TKPDirDataBands(const TKPDirData& aDir, const std::vector<double>& aFrequs)
    : FNumBands(int32_t(aFrequs.size())), FRotZ(aDir.Get_Scaling().Rot.z), FRadSideType(aDir.Get_Scaling().RadSideType)
{
    const TCurveDataListGraph& L = aDir.Get_CDs();
    FRear.resize(aFrequs.size());
    for (size_t b = 0; b < aFrequs.size(); ++b) FRear[b] = aDir.Get_Ampl_Rear(aFrequs[b]);
    FNumCurves = L.Get_NumCurves();
    if (FNumCurves == 0) return;
    const int32_t n = FNumCurves;
    FPeriodic = L.Get_IsPeriodic();
    FHasScale = L.Get_yScaling().HasScale;
    FShift = L.Get_yScaling().Shift;
    FStretch = L.Get_yScaling().Stretch == 0 ? 1.0 : L.Get_yScaling().Stretch;
    FPeriodicShift = L.Get_PeriodicShift();
    FRange = L.Get_yRangeShifted();
    FY.resize(size_t(n) + 1);
    for (int32_t i = 0; i < n; ++i) FY[size_t(i)] = L.Get_yAxisValue(i, false);
    FY[size_t(n)] = FPeriodic ? L.Get_yAxisValue(n, false) : FY[size_t(n - 1)];

    const TCurveDataGraph* c0 = L.Get_Curve(0);
    const int32_t np = c0->Get_NumPoints();
    const size_t nb = aFrequs.size();
    FBands.resize(nb);
    FAmpl.resize(size_t(n) * nb * 2);
    for (size_t b = 0; b < nb; ++b) {
        TBand& B = FBands[b];
        B.ax = aFrequs[b];
        int32_t xi = 0;
        bool xOn = false;
        if (B.ax >= c0->Get_xMin()) {
            xi = c0->Get_xAxisIndex(B.ax);
            B.x1 = c0->Get_xAxisValue(xi);
            if (xi < np - 1) {
                B.x2 = c0->Get_xAxisValue(xi + 1);
                xOn = true;
            }
        }
        B.mode = !xOn ? bm_Point : (std::fabs(B.x2 - B.x1) < 1e-100 ? bm_Degenerate : bm_Cell);
        if (B.mode == bm_Cell) B.u = WMathDetail::InterpolationFraction(B.ax, B.x1, B.x2);
        for (int32_t c = 0; c < n; ++c) {
            const TCurveDataGraph* cd = L.Get_Curve(c);
            double* a = &FAmpl[(size_t(c) * nb + b) * 2];
            a[0] = cd->Get_Ampl(xi);
            a[1] = xOn ? cd->Get_Ampl(xi + 1) : a[0];
        }
        const double* last = &FAmpl[(size_t(n - 1) * nb + b) * 2];
        B.last = xOn ? InterpolateReal(B.ax, B.x1, B.x2, last[0], last[1]) : last[0];
    }
}

int32_t TKPDirDataBands::Find_Curve(double& ay) const
{
    const double p = FPeriodicShift;
    if (!FHasScale)
        ay = ay + p;
    else if (FPeriodic)
        ay = ay - FShift + p;
    else
        ay = (ay - FShift) / FStretch;
    if (FPeriodic) ay = DirBands_ReduceInto360(ay);
    if (FRange.min >= ay) return 0;
    if (ay >= FRange.max) return FNumCurves - 1;
    int32_t result = -1, lo = 0, hi = FNumCurves - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        switch (CompareZahl(FY[size_t(mid)], ay)) {
        case -1:
            result = mid;
            lo = mid + 1;
            break;
        case 0: return mid;
        default: hi = mid - 1; break;
        }
    }
    return result < 0 ? 0 : result;
}

void TKPDirDataBands::Get_Directivity(double aTheta, TKPUserRadDirTypes aRadSide, double* aAmpl) const
{
    const int32_t nb = FNumBands;
    if (FNumCurves == 0) {
        for (int32_t b = 0; b < nb; ++b) aAmpl[b] = 1.0;
        return;
    }
    double ay = aTheta + FRotZ;
    if ((FRadSideType == brs_Left && aRadSide == kpprd_Right) || (FRadSideType == brs_Right && aRadSide == kpprd_Left))
        ay = -ay;
    const int32_t n = FNumCurves;
    const int32_t yi = Find_Curve(ay);
    int32_t ca, cb;
    if (yi < n - 1) {
        ca = yi;
        cb = yi + 1;
    } else if (!FPeriodic) {
        for (int32_t b = 0; b < nb; ++b) aAmpl[b] = FBands[size_t(b)].last;
        return;
    } else {
        ca = n - 1;
        cb = 0;
    }
    const double y1 = FY[size_t(ca)], y2 = FY[size_t(ca + 1)];
    const bool yEqual = y1 == y2;
    const bool yFlat = std::fabs(y2 - y1) < 1e-100;
    const double t = yEqual ? 0.0 : WMathDetail::InterpolationFraction(ay, y1, y2);
    const double* A = FAmpl.data() + size_t(ca) * size_t(nb) * 2;
    const double* C = FAmpl.data() + size_t(cb) * size_t(nb) * 2;
    for (int32_t b = 0; b < nb; ++b) {
        const TBand& B = FBands[size_t(b)];
        const double c1 = A[2 * b], c2 = A[2 * b + 1], c3 = C[2 * b + 1], c4 = C[2 * b];
        double r;
        if (B.mode == bm_Cell && !yFlat) {
            const double u = B.u;
            r = (1 - u) * (1 - t) * c1 + u * (1 - t) * c2 + u * t * c3 + (1 - u) * t * c4;
            if (!std::isfinite(r)) [[unlikely]]
                r = InterpolateBilinear(B.ax, ay, B.x1, B.x2, y1, y2, c1, c2, c3, c4);
        } else if (B.mode == bm_Point) {
            if (yEqual) {
                r = c1;
            } else {
                r = c1 + t * (c4 - c1);
                if (!std::isfinite(r)) [[unlikely]]
                    r = InterpolateReal(ay, y1, y2, c1, c4);
            }
        } else {
            r = InterpolateBilinear(B.ax, ay, B.x1, B.x2, y1, y2, c1, c2, c3, c4);
        }
        aAmpl[b] = r;
    }
}

// ================================================================ TKPBallonBands

TKPBallonBands::TKPBallonBands(const TKPBallonData& aBallon, const std::vector<double>& aFrequs)
    : FData(&aBallon), FNumBands(int32_t(aFrequs.size())), FFrequs(aFrequs)
{
    const int32_t nballons = aBallon.Get_NumBallons();
    FLevels.resize(size_t(nballons));
    FUniform = nballons > 0;
    for (int32_t i = 0; i < nballons; ++i) {
        const TKPBallonDataItem* it = aBallon.Get_Ballon(i);
        FLevels[size_t(i)] = it->FMatrix.data();
        if (i == 0) {
            FRows = it->FNumPhiRows;
            FCols = it->FNumThetaCols;
            FStep = it->FBallonData ? it->FBallonData->FAngleStep : 0;
            FZRot = it->FBallonScaling_zRot;
            FRadSideType = it->FRadSideType;
        }
        const double step = it->FBallonData ? it->FBallonData->FAngleStep : 0;
        if (it->FNumPhiRows != FRows || it->FNumThetaCols != FCols || step != FStep || it->FBallonScaling_zRot != FZRot ||
            it->FRadSideType != FRadSideType || it->FMatrix.size() != size_t(FRows) * size_t(FCols))
            FUniform = false;
    }
    if (FUniform) {
        // balloon by balloon at each grid point: the corners of a cell for
        // all bands lie in a few cache lines
        const size_t cells = size_t(FRows) * size_t(FCols), nk = size_t(nballons);
        // three more at the end: the lookup reads the balloons four at a time
        FLevelsT.resize(cells * nk + 3);
        for (size_t k = 0; k < nk; ++k)
            for (size_t o = 0; o < cells; ++o) FLevelsT[o * nk + k] = FLevels[k][o];
    }
    auto indexOf = [&](const TKPBallonDataItem* p) {
        for (int32_t i = 0; i < nballons; ++i)
            if (aBallon.Get_Ballon(i) == p) return i;
        return -1;
    };
    FBands.resize(aFrequs.size());
    for (size_t b = 0; b < aFrequs.size(); ++b) {
        const TKPBallonDataItem *b1, *b2;
        TBand& B = FBands[b];
        if (!aBallon.FrequToBallons(aFrequs[b], b1, b2)) {
            FHasEmptyBands = true;
            continue;
        }
        B.b1 = indexOf(b1);
        if (b2 != nullptr && b2->FFrequency != b1->FFrequency) {
            B.b2 = indexOf(b2);
            B.w = (aFrequs[b] - b1->FFrequency) / (b2->FFrequency - b1->FFrequency);
        }
    }
    if (FUniform) {
        const size_t padded = (aFrequs.size() + 3) & ~size_t(3);
        FK1.assign(padded, 0);
        FK2.assign(padded, 0);
        FW.assign(padded, 0.0);
        FHas2.assign(padded, 0);
        for (size_t b = 0; b < aFrequs.size(); ++b) {
            const TBand& B = FBands[b];
            FK1[b] = B.b1 < 0 ? 0 : B.b1;
            FK2[b] = B.b2 >= 0 ? B.b2 : FK1[b];
            FW[b] = B.w;
            FHas2[b] = B.b2 >= 0 ? -1 : 0;
        }
    }
}

void TKPBallonBands::Get_Directivity(const T3Vector& aSphericalCoord, bool aRotHoriz,
                                     TKPUserRadDirTypes aUserRadDirType, double* aAmpl) const
{
    const int32_t nb = FNumBands;
    if (!FUniform) {
        for (int32_t b = 0; b < nb; ++b)
            aAmpl[b] = FData->Get_Directivity(FFrequs[size_t(b)], aSphericalCoord, aRotHoriz, aUserRadDirType);
        return;
    }
    // the cell of the direction on the grid: four offsets and their weights
    size_t o0 = 0, o1 = 0, o2 = 0, o3 = 0;
    double w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    const int32_t rows = FRows, cols = FCols;
    const double step = FStep;
    double theta = aSphericalCoord.theta;
    double phi = aSphericalCoord.phi;
    if (rows > 0 && cols > 0 && step > 0 && std::isfinite(theta) && std::isfinite(phi)) {
        theta = std::fmod(std::fabs(theta), 360.0);
        if (theta > 180) {
            theta = 360 - theta;
            phi += 180;
        } else if (aSphericalCoord.theta < 0) {
            phi += 180;
        }
        if (std::fabs(theta) < 1e-9) {
            w0 = 1;
        } else if (std::fabs(theta - 180) < 1e-9) {
            o0 = size_t(cols - 1);
            w0 = 1;
        } else {
            if (aRotHoriz) phi += 180;
            if ((FRadSideType == brs_Left && aUserRadDirType == kpprd_Right) ||
                (FRadSideType == brs_Right && aUserRadDirType == kpprd_Left))
                phi += 180;
            phi = DirBands_ReduceTo360(phi + FZRot);
            const int32_t i = std::min<int32_t>(int32_t(std::floor(phi / step)), rows - 1);
            const int32_t j = std::min<int32_t>(int32_t(std::floor(theta / step)), cols - 1);
            const int32_t i2 = i + 1 < rows ? i + 1 : 0;
            const double a = (phi - i * step) / step;
            o0 = size_t(i) * size_t(cols) + size_t(j);
            o1 = size_t(i2) * size_t(cols) + size_t(j);
            if (j >= cols - 1) {
                w0 = 1 - a;
                w1 = a;
            } else {
                const double t = (theta - j * step) / step;
                o2 = o1 + 1;
                o3 = o0 + 1;
                w0 = (1 - a) * (1 - t);
                w1 = a * (1 - t);
                w2 = a * t;
                w3 = (1 - a) * t;
            }
        }
    }
    // the levels of every band, then their amplitudes in one pass
    const size_t nk = FLevels.size();
    const double* T0 = FLevelsT.data() + o0 * nk;
    const double* T1 = FLevelsT.data() + o1 * nk;
    const double* T2 = FLevelsT.data() + o2 * nk;
    const double* T3 = FLevelsT.data() + o3 * nk;
#if defined(__x86_64__)
    static const bool wide = BandWidestSupported() >= 4;
    if (wide && nk <= size_t(DirBandsMaxBallons)) {
        const double* const T[4] = {T0, T1, T2, T3};
        const double W[4] = {w0, w1, w2, w3};
        if (!DirBandsAmpl4(T, W, int32_t(nk), FK1.data(), FK2.data(), FW.data(), FHas2.data(), nb, aAmpl))
            for (int32_t b = 0; b < nb; ++b) aAmpl[b] = std::exp(aAmpl[b]);
        if (FHasEmptyBands)
            for (int32_t b = 0; b < nb; ++b)
                if (FBands[size_t(b)].b1 < 0) aAmpl[b] = 0;
        return;
    }
#endif
    constexpr double toAmpl = WConst::Ln10 / 20;
    for (int32_t b = 0; b < nb; ++b) {
        const TBand& B = FBands[size_t(b)];
        const size_t k1 = B.b1 < 0 ? 0 : size_t(B.b1);
        double x = w0 * T0[k1] + w1 * T1[k1] + w2 * T2[k1] + w3 * T3[k1];
        if (B.b2 >= 0) {
            const size_t k2 = size_t(B.b2);
            const double x2 = w0 * T0[k2] + w1 * T1[k2] + w2 * T2[k2] + w3 * T3[k2];
            x = x + B.w * (x2 - x);
        }
        aAmpl[b] = std::min(x, 600.0) * toAmpl;
    }
    DirBandsExp(aAmpl, nb);
    if (FHasEmptyBands)
        for (int32_t b = 0; b < nb; ++b)
            if (FBands[size_t(b)].b1 < 0) aAmpl[b] = 0;
}

// ================================================================ TKPDirectivityBands

TKPDirectivityBands::TKPDirectivityBands(const TKPProtoSpeaker* aProto, int32_t aDirDataSet,
                                         const std::vector<double>& aFrequs)
    : FProto(aProto), FDirDataSet(aDirDataSet), FFrequs(aFrequs)
{
    if (aProto == nullptr) return;
    const int32_t set = aDirDataSet < 0 ? (aDirDataSet == INT32_MIN ? INT32_MAX : -aDirDataSet) : aDirDataSet;
    TKPBallonData* ballon = nullptr;
    TKPDirData* dir = nullptr;
    aProto->Get_DirBase(set, ballon, dir);
    if (ballon)
        FBallon = std::make_unique<TKPBallonBands>(*ballon, aFrequs);
    else if (dir)
        FDir = std::make_unique<TKPDirDataBands>(*dir, aFrequs);
}

TKPDirectivityBands::~TKPDirectivityBands() = default;
