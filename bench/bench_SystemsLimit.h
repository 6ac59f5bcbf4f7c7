#pragma once

// The limit the map's complex-pressure sum is held against: per (radiation
// point, band) only the work no method of the direct sum can leave out, at
// the widest vector width the processor offers.

#include <cstdint>

constexpr int32_t LimitMaxRad = 64;

/// A cabinet's radiation points, metres.
struct TLimitSource
{
    double X[LimitMaxRad], Y[LimitMaxRad], Z[LimitMaxRad];
    int32_t NumRad = 0;
};

/// The widest width the limit runs on this processor: 8 (AVX-512), 4 (AVX2
/// and FMA) or 0 (neither).
int32_t LimitWidestWidth();

/// Whether the limit runs at aWidth (4 or 8) on this processor.
bool LimitRunsAt(int32_t aWidth);

/// The bands the limit takes in one pass: aNumBands is a whole number of
/// them (the wave numbers padded with zeros).
constexpr int32_t LimitBandStep = 32;

/// Adds sum_j e^(j k r_j) / r_j of the source's points seen from aP to aRe,
/// aIm for aNumBands bands of wave numbers aK, aWidth bands per vector (one
/// LimitRunsAt).
void LimitKernelSum(int32_t aWidth, const TLimitSource& aSource, const double* aP, const double* aK,
                    int32_t aNumBands, double* aRe, double* aIm);
