// The limit kernel at 8 bands per vector, four vectors in lockstep (the 32
// registers hold them): this unit alone is compiled for AVX-512, and called
// only where the processor has it.
#include "bench_SystemsLimitKernel.h"

#if defined(__AVX512F__) && defined(__AVX512DQ__)
void LimitKernelSum8(const TLimitSource& aSource, const double* aP, const double* aK, int32_t aNumBands, double* aRe,
                     double* aIm)
{
    LimitDetail::Sum<8, 4>(aSource, aP, aK, aNumBands, aRe, aIm);
}
#else
void LimitKernelSum8(const TLimitSource&, const double*, const double*, int32_t, double*, double*) {}
#endif
