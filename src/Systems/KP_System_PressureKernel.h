#pragma once

// The inner loop of the map's complex-pressure sum (TKPPressureBands): for
// one (point, source) every band's sum over the source's radiation points,
// W bands at a time in vector registers. Three units compile it at -O3,
// where the lockstep blocks' small arrays stay in registers: one with the
// default flags (2 bands in SSE2), one with AVX2 and FMA (4 bands; and 8 in
// steps of 4, for the tests) and one with AVX-512 (8 bands); the last two
// take the sine's argument and its kernels by fused multiply-adds, and run
// only where the processor has them.
//
// A block of bands is summed one of two ways:
// - directly: per radiation point j and band one sine, cosine (and, where
//   the air absorbs, exponential), two or three blocks in lockstep, or a
//   block alone two radiation points at a time;
// - by the expansion about the reference distance r_c of the point's
//   radiation distances r_j = r_c + d_j: with s = -air + i k,
//       sum_j w_j e^(s r_j) = e^(s r_c) sum_n s^n M_n / n!,
//   M_n = sum_j w_j d_j^n, taken once per (point, source) for all bands;
//   exact but for the remainder after order N, which the order chosen per
//   block keeps below 1e-16 of M_0 (PBSeriesLimits). One sine and cosine
//   per band then replace one per radiation point. The expanded blocks run
//   side by side in vectors of the full width, each polynomial as two
//   Horner chains (even and odd orders), so that the latency of a chain's
//   steps is hidden as the direct sum's is.
// The distances themselves are taken in the same units, in vector steps.

#include "KP_BandMath.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// The most radiation points of a source, and the highest order of the
/// expansion.
constexpr int32_t PBMaxRadPoints = 1024;
constexpr int32_t PBMaxOrder = 32;
/// Per order N the largest |s| max|d_j| for which the remainder after order
/// N stays below 1e-16 of the sum of the weights (rising with N).
const double* PBSeriesLimits();

/// What one (point, source) call hands the loop: per band (padded to a
/// whole number of blocks of 8) the factors, the radiation points and the
/// point.
struct TPBKernelArgs
{
    const double *RadX, *RadY, *RadZ;   ///< radiation points, display units
    double P[3];                        ///< the point, display units
    double ToSI;                        ///< metres per display unit
    double AirMax;                      ///< the largest absorption per metre
    int32_t NumRad;
    int32_t NumBands;        ///< padded
    int32_t NumBandsUsed;    ///< the bands of the sum; the blocks beyond are left out
    const double *K, *Phi, *Air, *AmpRe, *AmpIm, *Fac;
    /// Per block of PBBlockBands(W) bands (PBBlockBands): any absorbs, and
    /// the largest |-air + j k|.
    const uint8_t* AirBlock;
    const double* BlockSMax;
    /// Nil, or per radiation point j the complex weights of every band at
    /// WRe[j * NumBands + b], WIm[...] (such sources are summed directly).
    const double *WRe = nullptr, *WIm = nullptr;
    /// Per band of the sum its term (each set once; the blocks beyond are
    /// left as they were).
    double *OutRe, *OutIm;
};

/// The loop for 2, 4 and 8 bands per vector; the caller picks one the
/// processor runs (PBKernel8 needs AVX-512; PBKernel8OnAVX2 is the same
/// loop, band for band the same results, in steps of 4 bands, for the tests
/// of processors with AVX2 and FMA alone).
void PBKernel2(const TPBKernelArgs& a);
void PBKernel4(const TPBKernelArgs& a);
void PBKernel8(const TPBKernelArgs& a);
void PBKernel8OnAVX2(const TPBKernelArgs& a);

/// The bands of one entry of TPBKernelArgs::AirBlock and BlockSMax, and of
/// one decision between the expansion and the direct sum, for the loop of W
/// bands per vector: W, but 4 for W = 8, whose expansion, and whose direct
/// sum beside a block of the expansion or at the end of the bands, takes 4
/// bands at a time: a block of 8 would sum more bands directly than need it
/// (the expansion reaches higher in steps of 4) and the padding of 28 bands.
constexpr int32_t PBBlockBands(int32_t aWidth) { return aWidth == 8 ? 4 : aWidth; }

namespace PBDetail {

/// How a block of bands takes air absorption: not at all, by an exponential
/// per radiation point, or by the exponential at the reference distance
/// times e^(-air Delta) of each point (by a short series, or where |air
/// Delta| is smaller still by a shorter one).
enum TPBAbsorb { pba_None, pba_PerPoint, pba_ByReference, pba_ByReferenceShort };

/// The largest |air Delta| for which PBExpSmall is e^(-x) to below a unit in
/// the last place: its first term left out, x^9 / 9!, is 5.4e-18 there.
constexpr double PBSmallExpLimit = 0.05;
/// The same for PBExpSmall<5>: x^6 / 6! is below 2.2e-17 there.
constexpr double PBShortExpLimit = 0.005;

/// e^(-x) for |x| <= PBSmallExpLimit by its Taylor series up to x^8 (up to
/// x^5 for |x| <= PBShortExpLimit with Degree 5).
template <class D, int Degree = 8>
[[gnu::always_inline]] inline void PBExpSmall(const D& x, D& e)
{
    static_assert(Degree == 8 || Degree == 5, "the series of PBSmallExpLimit or PBShortExpLimit");
    const D y = -x;
    D p;
    if constexpr (Degree == 8) {
        p = D{} + 1.0 / 40320.0;
        p = p * y + 1.0 / 5040.0;
        p = p * y + 1.0 / 720.0;
        p = p * y + 1.0 / 120.0;
    } else {
        p = D{} + 1.0 / 120.0;
    }
    p = p * y + 1.0 / 24.0;
    p = p * y + 1.0 / 6.0;
    p = p * y + 0.5;
    p = p * y + 1.0;
    e = p * y + 1.0;
}

/// The geometry of one call: per radiation point (zero beyond NumRad up to
/// a whole number of 8) the distance in metres (at least 0.5), 1 / Dist and
/// Dist - RefDist, RefDist between the nearest and the farthest distance
/// (the expansion's centre), and per block its order (-1: summed directly).
struct TPBGeometry
{
    alignas(64) double Dist[PBMaxRadPoints + 8];
    alignas(64) double InvDist[PBMaxRadPoints + 8];
    alignas(64) double Delta[PBMaxRadPoints + 8];
    int32_t NumPadded = 0;   ///< NumRad up to a whole number of 8
    double RefDist = 0;
    /// Delta is small enough for every band that e^(-air Delta) is a short
    /// series (PBSmallExpLimit).
    bool ByReference = false;
    bool ByReferenceShort = false;   ///< even by the shorter series (PBShortExpLimit)
    int8_t Order[64];   ///< per block of PBBlockBands(W) bands
    int32_t MaxOrder = -1;
};

/// Sets the block's bands of OutRe, OutIm to (a_re + j a_im) (sumRe - j
/// sumIm) times the directivity and obstruction factor (and e^(-air
/// RefDist) with aRefAbsorb).
template <class D, class L>
[[gnu::always_inline]] inline void PBFinishBlock(const TPBKernelArgs& a, const TPBGeometry& g, int32_t b, const D& sumRe,
                                                 const D& sumIm, bool aRefAbsorb)
{
    D are, aim, fac;
    BandLoad(a.AmpRe + b, are);
    BandLoad(a.AmpIm + b, aim);
    BandLoad(a.Fac + b, fac);
    if (aRefAbsorb) {
        D air, e;
        BandLoad(a.Air + b, air);
        BandExpNeg<D, L>(-(air * g.RefDist), e);
        fac *= e;
    }
    BandStore(a.OutRe + b, (are * sumRe + aim * sumIm) * fac);
    BandStore(a.OutIm + b, (aim * sumRe - are * sumIm) * fac);
}

/// NB blocks of W bands from band b summed directly, in lockstep; a block
/// alone takes two radiation points at a time into two sums, so that two
/// chains of the sine's steps are in flight where one would wait on the
/// other.
template <int W, int NB, bool Weighted, TPBAbsorb Absorb, bool Fused>
[[gnu::always_inline]] inline void PBDirectBlocks(const TPBKernelArgs& a, const TPBGeometry& g, int32_t b)
{
    using D = typename TBandVec<W>::D;
    using L = typename TBandVec<W>::L;
    constexpr int P = NB == 1 ? 2 : 1;   // radiation points side by side
    D k[NB], phi[NB], air[NB], sumRe[NB][P], sumIm[NB][P];
    for (int i = 0; i < NB; ++i) {
        BandLoad(a.K + b + i * W, k[i]);
        BandLoad(a.Phi + b + i * W, phi[i]);
        BandLoad(a.Air + b + i * W, air[i]);
        for (int q = 0; q < P; ++q) sumRe[i][q] = sumIm[i][q] = D{};
    }
    const auto term = [&](int32_t j, int i, D& aRe, D& aIm) __attribute__((always_inline)) {
        const double r = g.Dist[j], w = g.InvDist[j];
        D sn, cs;
        BandSinCos<D, L, Fused>(k[i] * r + phi[i], sn, cs);
        D wgt = D{} + w;
        if constexpr (Absorb == pba_PerPoint) {
            D e;
            BandExpNeg<D, L>(air[i] * -r, e);
            wgt *= e;
        } else if constexpr (Absorb == pba_ByReference || Absorb == pba_ByReferenceShort) {
            D e;
            PBExpSmall<D, Absorb == pba_ByReference ? 8 : 5>(air[i] * g.Delta[j], e);
            wgt *= e;
        }
        if constexpr (Weighted) {
            // (w_re + j w_im) (cos - j sin) = re - j im
            D wr, wi;
            BandLoad(a.WRe + size_t(j) * size_t(a.NumBands) + size_t(b + i * W), wr);
            BandLoad(a.WIm + size_t(j) * size_t(a.NumBands) + size_t(b + i * W), wi);
            aRe += (wr * cs + wi * sn) * wgt;
            aIm += (wr * sn - wi * cs) * wgt;
        } else {
            aRe += cs * wgt;
            aIm += sn * wgt;
        }
    };
    int32_t j = 0;
    for (; j + P <= a.NumRad; j += P)
        for (int q = 0; q < P; ++q)
            for (int i = 0; i < NB; ++i) term(j + q, i, sumRe[i][q], sumIm[i][q]);
    for (; j < a.NumRad; ++j)
        for (int i = 0; i < NB; ++i) term(j, i, sumRe[i][0], sumIm[i][0]);
    for (int i = 0; i < NB; ++i) {
        for (int q = 1; q < P; ++q) {
            sumRe[i][0] += sumRe[i][q];
            sumIm[i][0] += sumIm[i][q];
        }
        PBFinishBlock<D, L>(a, g, b + i * W, sumRe[i][0], sumIm[i][0],
                            Absorb == pba_ByReference || Absorb == pba_ByReferenceShort);
    }
}

/// Whether any of the blocks of G bands in the V bands from band b absorbs.
template <int V, int G>
[[gnu::always_inline]] inline bool PBAnyAbsorbs(const TPBKernelArgs& a, int32_t b)
{
    bool any = false;
    for (int32_t m = 0; m < V / G; ++m) any = any || a.AirBlock[b / G + m] != 0;
    return any;
}

/// NB vectors of V bands from the bands aBand[i] by the expansion, all of
/// order aOrder (the highest any of them needs; a higher one is as exact),
/// aC[n] = M_n / n!, in lockstep. Each sum is split by the parity of its
/// orders, P(s) = E(s^2) + s O(s^2), so that every vector runs two chains
/// of Horner steps of half the length: with NB vectors 2 NB chains hide the
/// latency of each step's two dependent fused multiply-adds.
template <int V, int G, int NB, bool Fused>
[[gnu::always_inline]] inline void PBSeriesBlocks(const TPBKernelArgs& a, const TPBGeometry& g, const int32_t* aBand,
                                                  const double* aC, int32_t aOrder)
{
    using D = typename TBandVec<V>::D;
    using L = typename TBandVec<V>::L;
    D ur[NB], ui[NB], er[NB], ei[NB], odr[NB], odi[NB];
    for (int i = 0; i < NB; ++i) {
        D k, air;
        BandLoad(a.K + aBand[i], k);
        BandLoad(a.Air + aBand[i], air);
        const D sr = -air;
        // u = s^2, s = -air + j k
        ur[i] = sr * sr - k * k;
        ui[i] = (sr + sr) * k;
        er[i] = ei[i] = odr[i] = odi[i] = D{};
    }
    // E = sum_m c_2m u^m, O = sum_m c_2m+1 u^m by Horner's rule (a
    // coefficient beyond aOrder is 0)
    for (int32_t m = aOrder / 2; m >= 0; --m) {
        const double ce = aC[2 * m], co = 2 * m + 1 <= aOrder ? aC[2 * m + 1] : 0.0;
        for (int i = 0; i < NB; ++i) {
            const D tr = (er[i] * ur[i] + ce) - ei[i] * ui[i];
            ei[i] = er[i] * ui[i] + ei[i] * ur[i];
            er[i] = tr;
            const D to = (odr[i] * ur[i] + co) - odi[i] * ui[i];
            odi[i] = odr[i] * ui[i] + odi[i] * ur[i];
            odr[i] = to;
        }
    }
    for (int i = 0; i < NB; ++i) {
        const int32_t bi = aBand[i];
        D k, air, phi, sn, cs;
        BandLoad(a.K + bi, k);
        BandLoad(a.Air + bi, air);
        BandLoad(a.Phi + bi, phi);
        const D sr = -air;
        // P = E + s O
        const D pr = er[i] + (sr * odr[i] - k * odi[i]);
        const D pi = ei[i] + (sr * odi[i] + k * odr[i]);
        // times e^(s r_c) e^(j phi)
        BandSinCos<D, L, Fused>(k * g.RefDist + phi, sn, cs);
        if (PBAnyAbsorbs<V, G>(a, bi)) {
            D e;
            BandExpNeg<D, L>(sr * g.RefDist, e);
            sn *= e;
            cs *= e;
        }
        PBFinishBlock<D, L>(a, g, bi, cs * pr - sn * pi, sn * pr + cs * pi, false);
    }
}

/// The expanded vectors of V bands from the bands aBand[0 .. aCount - 1]
/// (orders aOrder[...]), NB neighbours at a time at the highest order of
/// them (neighbours need orders close to each other).
template <int V, int G, bool Fused>
[[gnu::always_inline]] inline void PBSeriesRun(const TPBKernelArgs& a, const TPBGeometry& g, const int32_t* aBand,
                                               const int32_t* aOrder, int32_t aCount, const double* aC)
{
    // the chains of three lockstep vectors take 18 of the 32 registers of
    // AVX-512, those of two 12 of the 16 of AVX2
    constexpr int NB = sizeof(typename TBandVec<V>::D) == 64 ? 3 : 2;
    const auto highest = [&](int32_t i, int32_t n) {
        int32_t o = aOrder[i];
        for (int32_t m = 1; m < n; ++m) o = aOrder[i + m] > o ? aOrder[i + m] : o;
        return o;
    };
    int32_t i = 0;
    for (; i + NB <= aCount; i += NB) PBSeriesBlocks<V, G, NB, Fused>(a, g, aBand + i, aC, highest(i, NB));
    if (aCount - i == 2) PBSeriesBlocks<V, G, 2, Fused>(a, g, aBand + i, aC, highest(i, 2));
    if (aCount - i == 1) PBSeriesBlocks<V, G, 1, Fused>(a, g, aBand + i, aC, aOrder[i]);
}

/// 1 / n! for n < PBMaxOrder + 8 (the orders up to PBMaxOrder in whole
/// vectors of 8).
inline constexpr std::array<double, PBMaxOrder + 8> PBInvFactorials = [] {
    std::array<double, PBMaxOrder + 8> f{};
    double fact = 1;
    for (int32_t n = 0; n < PBMaxOrder + 8; ++n) {
        if (n > 1) fact *= n;
        f[size_t(n)] = 1.0 / fact;
    }
    return f;
}();

/// The sums of the lanes of v[0 .. W - 1], in one vector: pairs of lanes
/// added, then pairs of pairs, by shuffles of whole vectors.
template <int W, class D>
[[gnu::always_inline]] inline D PBLaneSums(const D* v)
{
    if constexpr (W == 8) {
        D s[4], t[2];
        for (int k = 0; k < 4; ++k)
            s[k] = __builtin_shufflevector(v[2 * k], v[2 * k + 1], 0, 8, 2, 10, 4, 12, 6, 14) +
                   __builtin_shufflevector(v[2 * k], v[2 * k + 1], 1, 9, 3, 11, 5, 13, 7, 15);
        for (int k = 0; k < 2; ++k)
            t[k] = __builtin_shufflevector(s[2 * k], s[2 * k + 1], 0, 1, 8, 9, 4, 5, 12, 13) +
                   __builtin_shufflevector(s[2 * k], s[2 * k + 1], 2, 3, 10, 11, 6, 7, 14, 15);
        return __builtin_shufflevector(t[0], t[1], 0, 1, 2, 3, 8, 9, 10, 11) +
               __builtin_shufflevector(t[0], t[1], 4, 5, 6, 7, 12, 13, 14, 15);
    } else if constexpr (W == 4) {
        const D s0 = __builtin_shufflevector(v[0], v[1], 0, 4, 2, 6) + __builtin_shufflevector(v[0], v[1], 1, 5, 3, 7);
        const D s1 = __builtin_shufflevector(v[2], v[3], 0, 4, 2, 6) + __builtin_shufflevector(v[2], v[3], 1, 5, 3, 7);
        return __builtin_shufflevector(s0, s1, 0, 1, 4, 5) + __builtin_shufflevector(s0, s1, 2, 3, 6, 7);
    } else {
        return __builtin_shufflevector(v[0], v[1], 0, 2) + __builtin_shufflevector(v[0], v[1], 1, 3);
    }
}

/// The expansion's coefficients M_n / n! for n <= aOrder, at aC[0 ..
/// aOrder rounded up to a whole number of W]: four vectors of radiation
/// points at a time, whose chains of powers run side by side, the lanes of
/// W orders summed at once.
template <int W>
[[gnu::always_inline]] inline void PBMoments(const TPBKernelArgs&, const TPBGeometry& g, int32_t aOrder, double* aC)
{
    using D = typename TBandVec<W>::D;
    D m[PBMaxOrder + 1];
    bool set = true;   // the first vectors set the sums (no clearing before)
    int32_t j = 0;
    for (; j + 4 * W <= g.NumPadded; j += 4 * W) {
        D p[4], d[4];
        for (int i = 0; i < 4; ++i) {
            BandLoad(g.InvDist + j + i * W, p[i]);   // zero beyond the last point
            BandLoad(g.Delta + j + i * W, d[i]);
        }
        for (int32_t n = 0; n <= aOrder; ++n) {
            const D t = (p[0] + p[1]) + (p[2] + p[3]);
            m[n] = set ? t : m[n] + t;
            for (int i = 0; i < 4; ++i) p[i] *= d[i];
        }
        set = false;
    }
    for (; j < g.NumPadded; j += W) {
        D p, d;
        BandLoad(g.InvDist + j, p);
        BandLoad(g.Delta + j, d);
        for (int32_t n = 0; n <= aOrder; ++n) {
            m[n] = set ? p : m[n] + p;
            p *= d;
        }
        set = false;
    }
    for (int32_t n = 0; n <= aOrder; n += W) {
        D v[W], f;
        for (int i = 0; i < W; ++i) v[i] = n + i <= aOrder ? m[n + i] : D{};
        BandLoad(PBInvFactorials.data() + n, f);
        BandStore(aC + n, PBLaneSums<W>(v) * f);
    }
}

template <int W, int G, int NB, bool Weighted, bool Fused>
[[gnu::always_inline]] inline void PBDirectRun(const TPBKernelArgs& a, const TPBGeometry& g, int32_t b)
{
    if (!a.AirBlock[b / G])
        PBDirectBlocks<W, NB, Weighted, pba_None, Fused>(a, g, b);
    else if (g.ByReferenceShort)
        PBDirectBlocks<W, NB, Weighted, pba_ByReferenceShort, Fused>(a, g, b);
    else if (g.ByReference)
        PBDirectBlocks<W, NB, Weighted, pba_ByReference, Fused>(a, g, b);
    else
        PBDirectBlocks<W, NB, Weighted, pba_PerPoint, Fused>(a, g, b);
}

/// Every block of G bands: the expanded ones gathered into vectors of W
/// bands where a vector's blocks are all expanded (else G), those summed
/// side by side; the direct ones NB at a time where NB neighbours are
/// direct and absorb alike. With W = 2 G (8 bands a vector, decided in
/// blocks of 4) a direct pair of blocks that starts at an even block is one
/// vector; a direct block alone takes a vector of G.
template <int W, int G, int NB, bool Weighted, bool Fused>
[[gnu::always_inline]] inline void PBAccumulateAll(const TPBKernelArgs& a, const TPBGeometry& g)
{
    static_assert(G == W || 2 * G == W, "a vector is one block or two");
    constexpr int32_t per = W / G;   // blocks a vector
    double c[PBMaxOrder + 8];
    if (!Weighted && g.MaxOrder >= 0) PBMoments<W>(a, g, g.MaxOrder, c);
    const int32_t blocks = (a.NumBandsUsed + G - 1) / G;
    const auto direct = [&](int32_t i) { return Weighted || g.Order[i] < 0; };
    // blocks i .. i + aCount - 1 direct and absorbing as block i
    const auto directRun = [&](int32_t i, int32_t aCount) {
        if (i + aCount > blocks) return false;
        for (int32_t m = 0; m < aCount; ++m)
            if (!direct(i + m) || a.AirBlock[i + m] != a.AirBlock[i]) return false;
        return true;
    };
    // the expanded vectors of W and of G bands: their first bands and
    // orders; the direct runs: their first blocks and kinds (0: NB vectors
    // of W bands, 1: one of W, 2: one of G)
    int32_t wideBand[64], wideOrder[64], narrowBand[64], narrowOrder[64], runBlock[64], runKind[64];
    int32_t wide = 0, narrow = 0, runs = 0;
    int32_t i = 0;
    while (i < blocks) {
        if (!direct(i)) {
            if (per == 1) {
                wideBand[wide] = i * G;
                wideOrder[wide++] = g.Order[i];
                ++i;
            } else if (i % per == 0 && i + 1 < blocks && !direct(i + 1)) {
                wideBand[wide] = i * G;
                wideOrder[wide++] = g.Order[i] > g.Order[i + 1] ? g.Order[i] : g.Order[i + 1];
                i += 2;
            } else {
                narrowBand[narrow] = i * G;
                narrowOrder[narrow++] = g.Order[i];
                ++i;
            }
        } else if (i % per == 0 && directRun(i, NB * per)) {
            runBlock[runs] = i;
            runKind[runs++] = 0;
            i += NB * per;
        } else if (i % per == 0 && directRun(i, per)) {
            runBlock[runs] = i;
            runKind[runs++] = 1;
            i += per;
        } else {
            runBlock[runs] = i;
            runKind[runs++] = 2;
            ++i;
        }
    }
    // the expansion first: the direct sums after it fill the pipes while
    // its last chains finish
    if (wide > 0) PBSeriesRun<W, G, Fused>(a, g, wideBand, wideOrder, wide, c);
    if constexpr (per == 2)
        if (narrow > 0) PBSeriesRun<G, G, Fused>(a, g, narrowBand, narrowOrder, narrow, c);
    for (int32_t r = 0; r < runs; ++r) {
        const int32_t b = runBlock[r] * G;
        if (runKind[r] == 0)
            PBDirectRun<W, G, NB, Weighted, Fused>(a, g, b);
        else if (runKind[r] == 1)
            PBDirectRun<W, G, 1, Weighted, Fused>(a, g, b);
        else
            PBDirectRun<G, G, 1, Weighted, Fused>(a, g, b);
    }
}

/// The call's geometry: distances, their spread and the blocks' orders.
template <int W>
[[gnu::always_inline]] inline void PBGeometry(const TPBKernelArgs& a, TPBGeometry& g)
{
    using D = typename TBandVec<W>::D;
    const int32_t n = a.NumRad, padded = n > 0 ? (n + 7) & ~7 : 8, whole = n & ~7;
    const auto distance = [&](double aX, double aY, double aZ) {
        const double dx = aX - a.P[0], dy = aY - a.P[1], dz = aZ - a.P[2];
        const double r = __builtin_sqrt(dx * dx + dy * dy + dz * dz) * a.ToSI;
        return r >= 0.5 ? r : 0.5;   // also a distance that is no number
    };
    for (int32_t j = 0; j < whole; ++j) g.Dist[j] = distance(a.RadX[j], a.RadY[j], a.RadZ[j]);
    if (n == 0) {
        for (int32_t j = 0; j < 8; ++j) g.Dist[j] = 0.5;   // a whole vector even of a source without points
    } else if (whole < padded) {
        // the last 8 in vector steps too, from a copy of their points; the
        // first point beyond the last
        double x[8], y[8], z[8];
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t j = whole + i < n ? whole + i : 0;
            x[i] = a.RadX[j];
            y[i] = a.RadY[j];
            z[i] = a.RadZ[j];
        }
        for (int32_t i = 0; i < 8; ++i) g.Dist[whole + i] = distance(x[i], y[i], z[i]);
    }
    D lo, hi;
    BandLoad(g.Dist, lo);
    hi = lo;
    for (int32_t j = W; j < padded; j += W) {
        D d;
        BandLoad(g.Dist + j, d);
        lo = d < lo ? d : lo;
        hi = d > hi ? d : hi;
    }
    double rMin = lo[0], rMax = hi[0];
    for (int i = 1; i < W; ++i) {
        rMin = lo[i] < rMin ? lo[i] : rMin;
        rMax = hi[i] > rMax ? hi[i] : rMax;
    }
    const double rc = 0.5 * (rMin + rMax);
    for (int32_t j = 0; j < whole; ++j) {
        g.InvDist[j] = 1.0 / g.Dist[j];
        g.Delta[j] = g.Dist[j] - rc;
    }
    if (whole < padded)
        for (int32_t j = whole; j < whole + 8; ++j) {   // zero beyond the last point, in fixed steps
            const bool real = j < n;
            g.InvDist[j] = real ? 1.0 / g.Dist[j] : 0.0;
            g.Delta[j] = real ? g.Dist[j] - rc : 0.0;
            g.Dist[j] = real ? g.Dist[j] : 0.0;
        }
    g.NumPadded = padded;
    g.RefDist = rc;
    // The radiation points of a cabinet lie close together: the absorption
    // of each is the one at the middle distance times a factor near 1, which
    // a short series gives in place of an exponential per point and band.
    const double spread = 0.5 * (rMax - rMin);
    g.ByReference = a.AirMax * spread <= PBSmallExpLimit;
    g.ByReferenceShort = a.AirMax * spread <= PBShortExpLimit;
    // the blocks whose expansion about rc converges to the last place
    const double* limits = PBSeriesLimits();
    constexpr int32_t G = PBBlockBands(W);
    const int32_t blocks = (a.NumBandsUsed + G - 1) / G;
    g.MaxOrder = -1;
    if (a.WRe != nullptr) {
        for (int32_t i = 0; i < blocks; ++i) g.Order[i] = -1;
        return;
    }
    // per block the first order whose limit reaches x = |s| max|d_j|, the
    // count of the limits below x, for W blocks at once
    using L = typename TBandVec<W>::L;
    for (int32_t i0 = 0; i0 < blocks; i0 += W) {
        D x = D{};
        for (int32_t i = 0; i < W && i0 + i < blocks; ++i) x[i] = a.BlockSMax[i0 + i] * spread;
        L below = L{};
        for (int32_t o = 0; o <= PBMaxOrder; ++o) below -= (D{} + limits[o]) < x;   // true is -1
        const L converges = x <= limits[PBMaxOrder];   // false also for no number
        const L order = (below & converges) | ~converges;   // -1: summed directly
        for (int32_t i = 0; i < W && i0 + i < blocks; ++i) {
            g.Order[i0 + i] = int8_t(order[i]);
            g.MaxOrder = int32_t(order[i]) > g.MaxOrder ? int32_t(order[i]) : g.MaxOrder;
        }
    }
}

template <int W, int NB, bool Fused>
[[gnu::always_inline]] inline void PBAccumulate(const TPBKernelArgs& a)
{
    constexpr int32_t G = PBBlockBands(W);
    TPBGeometry g;
    PBGeometry<W>(a, g);
    if (a.WRe != nullptr)
        PBAccumulateAll<W, G, NB, true, Fused>(a, g);
    else
        PBAccumulateAll<W, G, NB, false, Fused>(a, g);
}

} // namespace PBDetail

/// The polar angles of the point aP (display units) from four frames at
/// once, as PointToSpeakerPolar gives them before any folding: row r of the
/// frames (0..2 the origin's x, y, z, 3 + 3 i + c component c of axis i)
/// at aRows[r][0..3]. Out per lane the distance, theta and phi (degrees).
/// The arithmetic is PointToSpeakerPolar's step by step (the same rounded
/// products and sums), but for the arc tangents, which stay within a few
/// units in the last place of libm's. Returns the lanes (bit l) whose
/// angles take one of PointToSpeakerPolar's guards (a point at an origin
/// or on an axis, no number): the caller asks PointToSpeakerPolar itself
/// for them. Only where the processor has AVX2 and FMA.
uint32_t PBPolar4(const double* const aRows[12], const double aP[3], double* aR, double* aTheta, double* aPhi);
