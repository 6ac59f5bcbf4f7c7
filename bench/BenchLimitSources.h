#pragma once
// The cabinets of line arrays as the limit kernel takes them: each drawn
// cabinet's radiation points in metres.

#include "bench_SystemsLimit.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Utils.h"
#include "W_Physics.h"

#include <algorithm>
#include <vector>

inline std::vector<TLimitSource> LimitSourcesOf(const std::vector<const TKPSystemLynArray_Classic*>& aSystems)
{
    const double toSI = LengthToSI(1.0);
    std::vector<TLimitSource> sources;
    for (const TKPSystemLynArray_Classic* sys : aSystems)
        for (int32_t c = 0; c < sys->Get_NumSpeakers(); ++c) {
            const TKPDrawGL_LynArray_Speaker* D = sys->Get_ArraySpeaker(c)->Get_DrawSpeaker();
            TLimitSource src;
            src.NumRad = std::min(D->Get_NumRadPoints(), LimitMaxRad);
            for (int32_t j = 0; j < src.NumRad; ++j) {
                const T3Vector p = D->Get_RadPoint(j);
                src.X[j] = p.x * toSI;
                src.Y[j] = p.y * toSI;
                src.Z[j] = p.z * toSI;
            }
            sources.push_back(src);
        }
    return sources;
}

/// The wave numbers of aFrequs, padded with zeros to the limit's pass.
inline std::vector<double> LimitWaveNumbers(const std::vector<double>& aFrequs)
{
    std::vector<double> k(size_t((int32_t(aFrequs.size()) + LimitBandStep - 1) / LimitBandStep * LimitBandStep), 0.0);
    for (size_t b = 0; b < aFrequs.size(); ++b) k[b] = GetWaveNumber(aFrequs[b]);
    return k;
}
