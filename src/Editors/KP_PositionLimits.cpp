#include "KP_PositionLimits.h"

#include "KP_Common.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "Platform/List.h"

#include <algorithm>
#include <cmath>

std::array<TMinMaxRec, 3> SystemPositionLimits(const TKPVenue* aVenue, const T3Vector& aPresent)
{
    std::array<TMinMaxRec, 3> r;
    for (auto& m : r) m = {0, 0};
    auto take = [&r](const T3Vector& p) {
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
            if (std::isfinite(c[k])) r[size_t(k)] = {std::min(r[size_t(k)].min, c[k]), std::max(r[size_t(k)].max, c[k])};
    };
    take(aPresent);
    if (aVenue != nullptr) {
        TList items;
        aVenue->Get_AllVenueItems(items);
        for (int32_t i = 0; i < items.Count(); ++i) {
            const auto* item = dynamic_cast<const TKPVenueItemBase*>(items.Get(i));
            if (item == nullptr) continue;
            T3VectorVector vertices;
            item->Get_Vertices(vertices);
            for (const T3Vector& v : vertices) take(v);
            for (int32_t t = 0; t < item->Get_NumTris(); ++t)
                for (int k = 0; k < 3; ++k) take(item->Get_Tri(t)[k]);
        }
    }
    const double margin = LengthFromSI(SystemPositionMargin);
    constexpr double most = 1e15;
    for (auto& m : r) m = {std::max(m.min - margin, -most), std::min(m.max + margin, most)};
    return r;
}
