#pragma once

// Closed outlines from loose edges: a cluster of adjacent triangles gives its
// boundary edges in no particular order; these two steps make one closed
// loop of them from which a polygon can be built. And the way back: the
// triangles of a planar face.

#include <array>
#include <cstdint>
#include <vector>

class TObjList;
struct T3Vector;

/// Reorders a list of TLineObj edges into a nearest-neighbour chain and turns
/// the edges so that each one runs towards the next (the last is never
/// turned). Fewer than two edges are left alone; no edge is created or freed.
/// The edges' tags are used as scratch and are 0 afterwards.
void SortEdgeChain(TObjList& aList);

/// Cuts a chained list (SortEdgeChain) into loops wherever consecutive edges
/// are more than aTolerance apart and frees every edge outside the loop of
/// the largest area (the length of its vector area; the first of equal loops
/// wins). Fewer than three edges, or one loop, change nothing. Raises
/// EKTSystem, before anything is freed, when no loop has an area.
void KeepLargestEdgeLoop(double aTolerance, TObjList& aList);

/// The triangles of one planar face given by its corners in order, as index
/// triples that keep the face's winding. A convex face is fanned from its
/// first corner, (0, k, k + 1); any other is cut ear by ear in the plane of
/// its vector area, so that no triangle leaves the face (a slit that joins
/// a hole to the outline counts as part of the outline). Fewer than three
/// corners give none; a face without area is fanned.
void TriangulateFace(const T3Vector* aCorners, int32_t aCount, std::vector<std::array<int32_t, 3>>& aTris);
