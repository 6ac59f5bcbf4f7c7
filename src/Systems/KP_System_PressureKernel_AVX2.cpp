// The map kernel for 4 bands per vector. Where the build targets x86-64 this
// unit alone is compiled for AVX2 and FMA; it is called only where the
// processor has them, and defines nothing else (no inline function of a
// header that another unit could share in its AVX2 form).
#include "KP_System_PressureKernel.h"

#if defined(__FMA__) && defined(__AVX2__)
void PBKernel4(const TPBKernelArgs& a) { PBDetail::PBAccumulate<4, 2, true>(a); }
#else
void PBKernel4(const TPBKernelArgs& a) { PBDetail::PBAccumulate<4, 2, false>(a); }
#endif
