#pragma once

#include <cstdint>

constexpr int32_t LimitMaxRad = 64;

/// A cabinet's radiation points, metres.
struct TLimitSource
{
    double X[LimitMaxRad], Y[LimitMaxRad], Z[LimitMaxRad];
    int32_t NumRad = 0;
};

/// Adds sum_j e^(j k r_j) / r_j of the source's points seen from aP to aRe,
/// aIm for aNumBands bands (a whole number of 16) of wave numbers aK.
void LimitKernelSum(const TLimitSource& aSource, const double* aP, const double* aK, int32_t aNumBands,
                    double* aRe, double* aIm);
