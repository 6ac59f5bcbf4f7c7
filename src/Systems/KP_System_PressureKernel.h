#pragma once

// The inner loop of the map's complex-pressure sum (TKPPressureBands): for
// one (point, source) every band's sum over the source's radiation points,
// W bands at a time in vector registers. Two units compile it at -O3, where
// the lockstep blocks' small arrays stay in registers: one with the default
// flags (2 bands in SSE2, 8 with AVX-512 by a target attribute) and one with
// AVX2 and FMA (4 bands, the fused reduction of the sine's argument), which
// runs only where the processor has them.
//
// A block of bands is summed one of two ways:
// - directly: per radiation point j and band one sine, cosine (and, where
//   the air absorbs, exponential), two or three blocks in lockstep;
// - by the expansion about the reference distance r_c of the point's
//   radiation distances r_j = r_c + d_j: with s = -air + i k,
//       sum_j w_j e^(s r_j) = e^(s r_c) sum_n s^n M_n / n!,
//   M_n = sum_j w_j d_j^n, taken once per (point, source) for all bands;
//   exact but for the remainder after order N, which the caller keeps
//   below 1e-16 of M_0 (PBSeriesOrder). One sine and cosine per band then
//   replace one per radiation point.

#include "KP_BandMath.h"

#include <cstdint>

/// The highest order of the expansion, and the order that keeps its
/// remainder below 1e-16 of the sum of the weights for |s| max|d_j| = aX
/// (-1: beyond the highest order, the block is summed directly).
constexpr int32_t PBMaxOrder = 32;
int32_t PBSeriesOrder(double aX);

/// What one (point, source) call hands the loop: per band (padded to a
/// whole number of blocks of 8) the factors, and the radiation distances.
struct TPBKernelArgs
{
    /// Per radiation point (zero beyond NumRad up to a whole number of 8):
    /// the distance in metres (at least 0.5), 1 / Dist, and Dist - RefDist.
    const double* Dist;
    const double* InvDist;
    const double* Delta;
    /// Between the nearest and the farthest distance: the expansion's centre.
    double RefDist = 0;
    /// With ByReference, Delta is small enough for every band that
    /// e^(-air Delta) is a short series (PBSmallExpLimit).
    bool ByReference = false;
    int32_t NumRad;
    int32_t NumBands;        ///< padded
    const double *K, *Phi, *Air, *AmpRe, *AmpIm, *Fac;
    const uint8_t* AirBlock; ///< per block of W bands: any absorbs
    /// Per block of W bands the expansion's order, -1 to sum it directly;
    /// MaxOrder the highest of them (-1: none expands).
    const int8_t* Order;
    int32_t MaxOrder = -1;
    /// Nil, or per radiation point j the complex weights of every band at
    /// WRe[j * NumBands + b], WIm[...] (such sources are summed directly).
    const double *WRe = nullptr, *WIm = nullptr;
    double *AccRe, *AccIm;
};

/// The loop for 2, 4 and 8 bands per vector; the caller picks one the
/// processor runs.
void PBKernel2(const TPBKernelArgs& a);
void PBKernel4(const TPBKernelArgs& a);
void PBKernel8(const TPBKernelArgs& a);

namespace PBDetail {

/// How a block of bands takes air absorption: not at all, by an exponential
/// per radiation point, or by the exponential at the reference distance
/// times e^(-air Delta) of each point.
enum TPBAbsorb { pba_None, pba_PerPoint, pba_ByReference };

/// The largest |air Delta| for which PBExpSmall is e^(-x) to below a unit in
/// the last place: its first term left out, x^9 / 9!, is 5.4e-18 there.
constexpr double PBSmallExpLimit = 0.05;

/// e^(-x) for |x| <= PBSmallExpLimit by its Taylor series up to x^8.
template <class D>
[[gnu::always_inline]] inline void PBExpSmall(const D& x, D& e)
{
    const D y = -x;
    D p = D{} + 1.0 / 40320.0;
    p = p * y + 1.0 / 5040.0;
    p = p * y + 1.0 / 720.0;
    p = p * y + 1.0 / 120.0;
    p = p * y + 1.0 / 24.0;
    p = p * y + 1.0 / 6.0;
    p = p * y + 0.5;
    p = p * y + 1.0;
    e = p * y + 1.0;
}

/// Adds (a_re + j a_im) (sumRe - j sumIm) times the directivity and
/// obstruction factor (and e^(-air RefDist) with aRefAbsorb) to the block's
/// accumulators.
template <class D, class L>
[[gnu::always_inline]] inline void PBFinishBlock(const TPBKernelArgs& a, int32_t b, const D& sumRe, const D& sumIm,
                                                 bool aRefAbsorb)
{
    D are, aim, fac, accRe, accIm;
    BandLoad(a.AmpRe + b, are);
    BandLoad(a.AmpIm + b, aim);
    BandLoad(a.Fac + b, fac);
    if (aRefAbsorb) {
        D air, e;
        BandLoad(a.Air + b, air);
        BandExpNeg<D, L>(-(air * a.RefDist), e);
        fac *= e;
    }
    BandLoad(a.AccRe + b, accRe);
    BandLoad(a.AccIm + b, accIm);
    BandStore(a.AccRe + b, accRe + (are * sumRe + aim * sumIm) * fac);
    BandStore(a.AccIm + b, accIm + (aim * sumRe - are * sumIm) * fac);
}

/// NB blocks of W bands from band b summed directly, in lockstep.
template <int W, int NB, bool Weighted, TPBAbsorb Absorb, bool Fused>
[[gnu::always_inline]] inline void PBDirectBlocks(const TPBKernelArgs& a, int32_t b)
{
    using D = typename TBandVec<W>::D;
    using L = typename TBandVec<W>::L;
    D k[NB], phi[NB], air[NB], sumRe[NB], sumIm[NB];
    for (int i = 0; i < NB; ++i) {
        BandLoad(a.K + b + i * W, k[i]);
        BandLoad(a.Phi + b + i * W, phi[i]);
        BandLoad(a.Air + b + i * W, air[i]);
        sumRe[i] = D{};
        sumIm[i] = D{};
    }
    for (int32_t j = 0; j < a.NumRad; ++j) {
        const double r = a.Dist[j], w = a.InvDist[j];
        for (int i = 0; i < NB; ++i) {
            D sn, cs;
            BandSinCos<D, L, Fused>(k[i] * r + phi[i], sn, cs);
            D wgt = D{} + w;
            if constexpr (Absorb == pba_PerPoint) {
                D e;
                BandExpNeg<D, L>(air[i] * -r, e);
                wgt *= e;
            } else if constexpr (Absorb == pba_ByReference) {
                D e;
                PBExpSmall(air[i] * a.Delta[j], e);
                wgt *= e;
            }
            if constexpr (Weighted) {
                // (w_re + j w_im) (cos - j sin) = re - j im
                D wr, wi;
                BandLoad(a.WRe + size_t(j) * size_t(a.NumBands) + size_t(b + i * W), wr);
                BandLoad(a.WIm + size_t(j) * size_t(a.NumBands) + size_t(b + i * W), wi);
                sumRe[i] += (wr * cs + wi * sn) * wgt;
                sumIm[i] += (wr * sn - wi * cs) * wgt;
            } else {
                sumRe[i] += cs * wgt;
                sumIm[i] += sn * wgt;
            }
        }
    }
    for (int i = 0; i < NB; ++i)
        PBFinishBlock<D, L>(a, b + i * W, sumRe[i], sumIm[i], Absorb == pba_ByReference);
}

/// The block of W bands from band b by the expansion of order aOrder, with
/// aC[n] = M_n / n!.
template <int W, bool Fused>
[[gnu::always_inline]] inline void PBSeriesBlock(const TPBKernelArgs& a, int32_t b, const double* aC,
                                                 int32_t aOrder, bool aAbsorbs)
{
    using D = typename TBandVec<W>::D;
    using L = typename TBandVec<W>::L;
    D k, phi, air;
    BandLoad(a.K + b, k);
    BandLoad(a.Phi + b, phi);
    BandLoad(a.Air + b, air);
    // P = sum_n c_n s^n by Horner's rule, s = -air + j k
    const D sr = -air;
    D pr = D{} + aC[aOrder], pi = D{};
    for (int32_t n = aOrder - 1; n >= 0; --n) {
        const D tr = pr * sr - pi * k;
        pi = pr * k + pi * sr;
        pr = tr + aC[n];
    }
    // times e^(s r_c) e^(j phi)
    D sn, cs;
    BandSinCos<D, L, Fused>(k * a.RefDist + phi, sn, cs);
    if (aAbsorbs) {
        D e;
        BandExpNeg<D, L>(air * -a.RefDist, e);
        sn *= e;
        cs *= e;
    }
    PBFinishBlock<D, L>(a, b, cs * pr - sn * pi, sn * pr + cs * pi, false);
}

/// The expansion's coefficients M_n / n! for n <= aOrder.
template <int W>
[[gnu::always_inline]] inline void PBMoments(const TPBKernelArgs& a, int32_t aOrder, double* aC)
{
    using D = typename TBandVec<W>::D;
    D m[PBMaxOrder + 1];
    for (int32_t n = 0; n <= aOrder; ++n) m[n] = D{};
    for (int32_t j = 0; j < a.NumRad; j += W) {
        D p, d;
        BandLoad(a.InvDist + j, p);   // zero beyond NumRad
        BandLoad(a.Delta + j, d);
        for (int32_t n = 0; n <= aOrder; ++n) {
            m[n] += p;
            p *= d;
        }
    }
    double invFact = 1;
    for (int32_t n = 0; n <= aOrder; ++n) {
        if (n > 1) invFact /= n;
        double s = 0;
        for (int i = 0; i < W; ++i) s += m[n][i];
        aC[n] = s * invFact;
    }
}

template <int W, int NB, bool Weighted, bool Fused>
[[gnu::always_inline]] inline void PBDirectRun(const TPBKernelArgs& a, int32_t b)
{
    if (!a.AirBlock[b / W])
        PBDirectBlocks<W, NB, Weighted, pba_None, Fused>(a, b);
    else if (a.ByReference)
        PBDirectBlocks<W, NB, Weighted, pba_ByReference, Fused>(a, b);
    else
        PBDirectBlocks<W, NB, Weighted, pba_PerPoint, Fused>(a, b);
}

/// Every block: the expanded ones one by one, the direct ones NB at a time
/// where NB neighbours are direct and absorb alike.
template <int W, int NB, bool Weighted, bool Fused>
[[gnu::always_inline]] inline void PBAccumulateAll(const TPBKernelArgs& a)
{
    double c[PBMaxOrder + 1];
    if (!Weighted && a.MaxOrder >= 0) PBMoments<W>(a, a.MaxOrder, c);
    const int32_t blocks = a.NumBands / W;
    int32_t i = 0;
    while (i < blocks) {
        if (!Weighted && a.Order[i] >= 0) {
            PBSeriesBlock<W, Fused>(a, i * W, c, a.Order[i], a.AirBlock[i] != 0);
            ++i;
            continue;
        }
        bool group = i + NB <= blocks;
        for (int32_t g = 1; group && g < NB; ++g)
            group = (Weighted || a.Order[i + g] < 0) && a.AirBlock[i + g] == a.AirBlock[i];
        if (group) {
            PBDirectRun<W, NB, Weighted, Fused>(a, i * W);
            i += NB;
        } else {
            PBDirectRun<W, 1, Weighted, Fused>(a, i * W);
            ++i;
        }
    }
}

template <int W, int NB, bool Fused>
[[gnu::always_inline]] inline void PBAccumulate(const TPBKernelArgs& a)
{
    if (a.WRe != nullptr)
        PBAccumulateAll<W, NB, true, Fused>(a);
    else
        PBAccumulateAll<W, NB, false, Fused>(a);
}

} // namespace PBDetail
