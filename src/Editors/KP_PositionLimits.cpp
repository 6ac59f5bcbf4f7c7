/*
 * Works out how far a coordinate of a system or of a side-view point may go. Both functions grow
 * one span per axis from 0, so the origin lies inside from the start, skip coordinates that are
 * not finite, and let Widen_ByMargin add the margin last. Nothing is kept between calls.
 */
#include "KP_PositionLimits.h"

#include "KP_Common.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "Platform/List.h"

#include <algorithm>
#include <cmath>

namespace {

/// Each span widened by the margin on both sides, never beyond 1e15.
template <size_t N>
void Widen_ByMargin(std::array<TMinMaxRec, N>& aSpans)
{
    // The margin is in metres but the spans are in display units, hence the conversion; with
    // metres displayed, a span of -5 to 30 becomes -1005 to 1030.
    const double margin = LengthFromSI(SystemPositionMargin);
    constexpr double most = 1e15;
    for (auto& m : aSpans) m = {std::max(m.min - margin, -most), std::min(m.max + margin, most)};
}

} // namespace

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
    // Without a venue the span holds just the origin and the present place. Items that are no
    // TKPVenueItemBase add nothing.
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
    Widen_ByMargin(r);
    return r;
}

std::array<TMinMaxRec, 2> SideViewPointLimits(const TMinMaxRec& aX, const TMinMaxRec& aY, const T2Vector& aPresent)
{
    std::array<TMinMaxRec, 2> r;
    const TMinMaxRec spans[2] = {aX, aY};
    const double present[2] = {aPresent.x, aPresent.y};
    for (size_t k = 0; k < 2; ++k) {
        r[k] = {0, 0};
        for (const double c : {spans[k].min, spans[k].max, present[k]})
            if (std::isfinite(c)) r[k] = {std::min(r[k].min, c), std::max(r[k].max, c)};
    }
    Widen_ByMargin(r);
    return r;
}
