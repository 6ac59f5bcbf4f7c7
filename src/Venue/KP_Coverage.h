#pragma once

// The last step of every coverage and shadow patch: an outline found on a
// plane cut down to one triangle in the triangle's own plane.

#include "W_Utils.h"

/// aPatch := the first contour of the outline's intersection with the
/// triangle, 0.1 in front of the triangle's plane. False with fewer than 3
/// outline points (aPatch untouched) or when nothing of the outline lies on
/// the triangle (aPatch cleared).
bool IntersectCoverageWithTri(const T3VectorVector& aPoints, const TTriRec& aTri, T3VectorVector& aPatch);
