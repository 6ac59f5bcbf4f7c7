// Which width of the limit kernel runs here, and the call at a width.
#include "bench_SystemsLimit.h"

// Asks the processor which vector widths it can run and passes a sum to the kernel built for the
// chosen width. Callers must check the width first, because the dispatch does not.
void LimitKernelSum4(const TLimitSource& aSource, const double* aP, const double* aK, int32_t aNumBands,
                     double* aRe, double* aIm);
void LimitKernelSum8(const TLimitSource& aSource, const double* aP, const double* aK, int32_t aNumBands,
                     double* aRe, double* aIm);

bool LimitRunsAt(int32_t aWidth)
{
#if defined(__x86_64__)
    if (aWidth == 8) return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    if (aWidth == 4) return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#endif
    (void)aWidth;
    return false;
}

int32_t LimitWidestWidth() { return LimitRunsAt(8) ? 8 : LimitRunsAt(4) ? 4 : 0; }

void LimitKernelSum(int32_t aWidth, const TLimitSource& aSource, const double* aP, const double* aK, int32_t aNumBands,
                    double* aRe, double* aIm)
{
    // Every width other than 8 lands in the 4-band kernel, so a 0 from LimitWidestWidth must not
    // be passed on.
    if (aWidth == 8)
        LimitKernelSum8(aSource, aP, aK, aNumBands, aRe, aIm);
    else
        LimitKernelSum4(aSource, aP, aK, aNumBands, aRe, aIm);
}
