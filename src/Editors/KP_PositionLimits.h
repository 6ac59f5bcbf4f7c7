#pragma once

// How far from its venue a system may be placed on the "GPS" tab of its
// editor window: a number far beyond the venue (a typing slip of a few
// digits) would move the array out of every view and every map.

#include "W_Utils.h"

#include <array>

class TKPVenue;

/// The distance a system may stand beyond the venue, in metres.
inline constexpr double SystemPositionMargin = 1000;

/// The limits of x, y and z (display units): on each axis the span of the
/// venue's planes, the origin and the system's present place aPresent,
/// widened by SystemPositionMargin on both sides, and never beyond 1e15.
std::array<TMinMaxRec, 3> SystemPositionLimits(const TKPVenue* aVenue, const T3Vector& aPresent);

/// The limits of a microphone's place in the side view (display units): on
/// each axis the span aX or aY of the side view, the origin and the point's
/// present place aPresent, widened as a system's by SystemPositionMargin.
std::array<TMinMaxRec, 2> SideViewPointLimits(const TMinMaxRec& aX, const TMinMaxRec& aY, const T2Vector& aPresent);
