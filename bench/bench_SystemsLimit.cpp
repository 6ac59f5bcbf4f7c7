// The limit the map's sum is held against: only the irreducible work of the
// direct sum over a cabinet's radiation points (distance, 1 / r, k r, one
// sine and cosine to the last place, two multiply-adds), 4 bands per vector
// and four vectors in lockstep, compiled -O3 for AVX2 and FMA in a unit of
// its own. The benchmark calls it only where the processor has them.
#include "bench_SystemsLimit.h"

#include "KP_BandMath.h"

#include <cmath>

#if defined(__FMA__) && defined(__AVX2__)
void LimitKernelSum(const TLimitSource& aSource, const double* aP, const double* aK, int32_t aNumBands,
                    double* aRe, double* aIm)
{
    using D = TBandVec<4>::D;
    using L = TBandVec<4>::L;
    constexpr int NB = 4;
    double r[LimitMaxRad], w[LimitMaxRad];
    const int32_t n = aSource.NumRad;
    for (int32_t j = 0; j < n; ++j) {
        const double dx = aSource.X[j] - aP[0], dy = aSource.Y[j] - aP[1], dz = aSource.Z[j] - aP[2];
        r[j] = std::sqrt(dx * dx + dy * dy + dz * dz);
        w[j] = 1.0 / r[j];
    }
    for (int32_t b = 0; b < aNumBands; b += 4 * NB) {
        D k[NB], sr[NB], si[NB];
        for (int i = 0; i < NB; ++i) {
            BandLoad(aK + b + 4 * i, k[i]);
            sr[i] = si[i] = D{};
        }
        for (int32_t j = 0; j < n; ++j)
            for (int i = 0; i < NB; ++i) {
                D s, c;
                BandSinCos<D, L, true>(k[i] * r[j], s, c);
                sr[i] += c * w[j];
                si[i] += s * w[j];
            }
        for (int i = 0; i < NB; ++i) {
            D re, im;
            BandLoad(aRe + b + 4 * i, re);
            BandLoad(aIm + b + 4 * i, im);
            BandStore(aRe + b + 4 * i, re + sr[i]);
            BandStore(aIm + b + 4 * i, im + si[i]);
        }
    }
}
#else
void LimitKernelSum(const TLimitSource&, const double*, const double*, int32_t, double*, double*) {}
#endif
