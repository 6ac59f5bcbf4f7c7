// The limit kernel at 4 bands per vector, two vectors in lockstep: this unit
// alone is compiled for AVX2 and FMA, and called only where the processor
// has them.
#include "bench_SystemsLimitKernel.h"

#if defined(__AVX2__) && defined(__FMA__)
void LimitKernelSum4(const TLimitSource& aSource, const double* aP, const double* aK, int32_t aNumBands, double* aRe,
                     double* aIm)
{
    LimitDetail::Sum<4, 2>(aSource, aP, aK, aNumBands, aRe, aIm);
}
#else
void LimitKernelSum4(const TLimitSource&, const double*, const double*, int32_t, double*, double*) {}
#endif
