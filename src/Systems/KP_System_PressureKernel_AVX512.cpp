// The map kernel for 8 bands per vector. Where the build targets x86-64 this
// unit alone is compiled for AVX-512 (with FMA, which every such processor
// has); it is called only where the processor has it, and defines nothing
// else (no inline function of a header that another unit could share in its
// AVX-512 form).
#include "KP_System_PressureKernel.h"

#if defined(__AVX512F__) && defined(__FMA__)
void PBKernel8(const TPBKernelArgs& a) { PBDetail::PBAccumulate<8, 2, true>(a); }
#else
void PBKernel8(const TPBKernelArgs& a) { PBDetail::PBAccumulate<8, 2, false>(a); }
#endif
