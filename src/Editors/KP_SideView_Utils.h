#pragma once

// What the side view of a vertical array computes without a window: the
// projected cuts it draws, its automatic extent, the number of points of a
// level curve along a cut, and the stored settings it reads back.

#include "KP_Utils.h"
#include "HW_Utils.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <cstdint>
#include <vector>

class TKPDrawElement;
class TKPDrawGL_ArrayBase;
class TKPVenue;
class TList;
class TLynVenueInterSectionVert;

/// One vertical cut as the side view draws it: the plane line Pas0-Pbs0,
/// the audience line Pas1-Pbs1 (side-view coordinates) and its audience type.
struct TLynSideViewCoord
{
    T2Vector Pas0, Pbs0, Pas1, Pbs1;
    TKPAudienceTypes AudienceType = kpa_NoAudience;
};

/// The cuts of a list of TLynVenueInterSectionVert as the side view draws them.
std::vector<TLynSideViewCoord> Calc_SideViewCoord(const TList* aVerticalIntersections);

/// The automatic extent of the side view: the cuts, the points shown (nil:
/// none), the array as drawn, the graph's data-rectangle width over height
/// (0: unknown) to keep equal scale. Lengths in display units.
void Calc_SideViewDimensions(const std::vector<TLynSideViewCoord>& aCoords, const std::vector<T2Vector>* aPoints,
                             const TKPDrawElement* aArray, double aAspect, TMinMaxRec& aX, TMinMaxRec& aY);

/// The points of the level curve along a cut of aLength (display units):
/// one per half metre, 5 to 50.
int32_t SideViewLevelPointCount(double aLength);

/// A stored level quantity as the side view reads it: the peak level is shown as SPL.
TLynSPTypes SideViewStoredSPType(TLynSPTypes aStored);
/// A stored y-to-x scale ratio: 0 reads as 1.
double SideViewStoredRatio(double aStored);

/// The cuts of the venue's items by an array's vertical plane (aDraw's
/// radiation vectors aP0T, aP0B, aNVT, aNVB), made into aCuts and listed in
/// aCutList, each with its beams calculated.
void Make_SideViewCuts(const TKPVenue& aVenue, TKPDrawGL_ArrayBase* aDraw, const T3Vector& aP0T, const T3Vector& aP0B,
                       const T3Vector& aNVT, const T3Vector& aNVB, TObjListOf<TLynVenueInterSectionVert>& aCuts,
                       TList& aCutList);
