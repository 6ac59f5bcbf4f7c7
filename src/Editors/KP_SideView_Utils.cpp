/*
 * Supplies the geometry behind the side view: it creates the venue's vertical cuts, projects them
 * to two dimensions, and works out axis ranges that hold them together with the array.
 * Make_SideViewCuts delivers the list that Calc_SideViewCoord reads, and those coordinates then
 * feed Calc_SideViewDimensions. Fixed sizes are written in metres and pass through SideViewMetres
 * before they meet coordinates.
 */
#include "KP_SideView_Utils.h"

#include "HW_Rad.h"
#include "KP_Common.h"
#include "KP_DrawGL_Element.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "Platform/List.h"
#include "W_Math0.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double SideViewMetres(double aMetres)
{
    double x = aMetres;
    ConvertLengthUnits(UnitType, kpu_Meter, x);
    return x;
}

void SideViewWiden(TMinMaxRec& aX, TMinMaxRec& aY, const T2Vector& p)
{
    aX.min = std::min(aX.min, p.x);
    aX.max = std::max(aX.max, p.x);
    aY.min = std::min(aY.min, p.y);
    aY.max = std::max(aY.max, p.y);
}

} // namespace

std::vector<TLynSideViewCoord> Calc_SideViewCoord(const TList* aVerticalIntersections)
{
    std::vector<TLynSideViewCoord> coords;
    if (aVerticalIntersections == nullptr) return coords;
    for (int32_t i = 0; i < aVerticalIntersections->Count(); ++i) {
        const auto* cut = dynamic_cast<const TLynVenueInterSectionVert*>(aVerticalIntersections->Get(i));
        if (cut == nullptr) continue;
        TLynSideViewCoord c;
        cut->Get_ProjCoords(c.Pas0, c.Pbs0, c.Pas1, c.Pbs1);
        c.AudienceType = cut->Get_AudienceType();
        coords.push_back(c);
    }
    return coords;
}

void Calc_SideViewDimensions(const std::vector<TLynSideViewCoord>& aCoords, const std::vector<T2Vector>* aPoints,
                             const TKPDrawElement* aArray, double aAspect, TMinMaxRec& aX, TMinMaxRec& aY)
{
    constexpr double big = std::numeric_limits<double>::max();
    // Starts inverted, so the first point sets both bounds; min above max later means that nothing
    // was added.
    TMinMaxRec x{big, -big}, y{big, -big};
    for (const TLynSideViewCoord& c : aCoords)
        for (const T2Vector& p : {c.Pas1, c.Pbs1, c.Pbs0}) SideViewWiden(x, y, p);
    if (aPoints != nullptr)
        for (const T2Vector& p : *aPoints) SideViewWiden(x, y, p);
    // A flat venue is stretched to height 0: a line at 3 gives 0 to 3, one at -2 gives -2 to 0.
    // The negated test also takes in the inverted start values.
    if (!(y.max - y.min > 1e-30)) {
        if (y.min >= 0) y.min = 0;
        else y.max = 0;
    }
    if (aArray != nullptr) aArray->Maximize_SideView(x, y);
    if (x.min > x.max) x = {0, 0};
    if (y.min > y.max) y = {std::min(y.min, 0.0), std::max(y.max, 0.0)};
    double W = x.max - x.min;
    double H = y.max - y.min;
    if (aCoords.empty()) W = SideViewMetres(70);
    if (W <= 0) W = std::max(H, SideViewMetres(20));
    // Widens the view when the height would not fit the window's shape. In metres, with aspect 2,
    // W = 20 and H = 15, 20 / 2 is below 15, so W becomes 15 * 2 + 4 = 34.
    if (aAspect > 0 && W / aAspect < H) W = H * aAspect + SideViewMetres(4);
    W = RoundUpSignificant(W);
    H = RoundUpSignificant(H);
    const double margin = 0.1 * H;
    aX = {x.min, x.min + W};
    aY = {y.min - margin, y.max + margin};
}

int32_t SideViewLevelPointCount(double aLength)
{
    // One point per half metre, within 5 to 50: 12 m gives 24, 1 m gives 5 and 40 m gives 50.
    // Clamping precedes the cast, so a huge length cannot overflow.
    const double n = std::round(aLength / SideViewMetres(0.5));
    return int32_t(std::clamp(n, 5.0, 50.0));
}

TLynSPTypes SideViewStoredSPType(TLynSPTypes aStored) { return aStored == sp_dBPeak ? sp_SPL : aStored; }

double SideViewStoredRatio(double aStored) { return aStored == 0 ? 1.0 : aStored; }

void Make_SideViewCuts(const TKPVenue& aVenue, TKPDrawGL_ArrayBase* aDraw, const T3Vector& aP0T, const T3Vector& aP0B,
                       const T3Vector& aNVT, const T3Vector& aNVB, TObjListOf<TLynVenueInterSectionVert>& aCuts,
                       TList& aCutList)
{
    TList items;
    aVenue.Get_AllVenueItems(items);
    for (int32_t i = 0; i < items.Count(); ++i)
        if (auto* item = dynamic_cast<TKPVenueItemBase*>(items.Get(i)))
            item->VerticalIntersections_Create(aDraw, aP0T, aP0B, aNVT, aNVB, &aCuts);
    // Runs over the whole of aCuts, including cuts it held before the call. aCutList receives the
    // same pointers, so the cuts must live as long as that list is used.
    for (int32_t i = 0; i < aCuts.Count(); ++i) {
        aCutList.Add(aCuts.Get(i));
        aCuts.Get(i)->Calc_RadBeams();
    }
}
