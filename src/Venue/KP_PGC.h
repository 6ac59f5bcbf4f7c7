#pragma once

// Boolean operations of two polygons in the plane (difference, intersection,
// exclusive-or, union) by Vatti's scanbeam method. Each polygon is any number
// of contours, which may be concave, self-intersecting or nested; a contour
// is closed implicitly. The plane is cut into horizontal strips at every
// vertex height; within a strip the edges of both polygons are kept in one
// x-sorted list, and every boundary vertex and every edge crossing is
// classified by which of its four quadrants lie inside the result.
//
// All coordinate comparisons use the absolute tolerance ClipEpsilon. The
// venue uses the intersection to cut a coverage or shadow outline down to one
// triangle.

#include <cstdint>
#include <vector>

struct TClipVertex
{
    double x = 0;
    double y = 0;
};

/// One contour.
struct TClipVertexList
{
    int32_t NumVertices = 0;
    std::vector<TClipVertex> Vertex;
};

/// Contours with one hole flag each (filled in results; inputs' flags are not read).
struct TClipPolygon
{
    int32_t NumContours = 0;
    std::vector<int32_t> Hole;
    std::vector<TClipVertexList> Contour;
};

enum TClipOperations : uint32_t { clo_Diff, clo_Int, clo_Xor, clo_Union };

/// Tolerance of every coordinate comparison of the clipper.
constexpr double ClipEpsilon = 2.220446049250313e-16;

/// aResult := aSubject op aClip (difference: subject minus clip). The inputs
/// are not changed; aResult may not be one of them.
void ClipPolygons(TClipOperations aOp, const TClipPolygon& aSubject, const TClipPolygon& aClip,
                  TClipPolygon& aResult);
/// One contour of n vertices (values to be filled by the caller), no hole flags.
void CreateSingleContourPolygon(int32_t n, TClipPolygon& aPolygon);
/// The vertex count of the first contour, 0 when there is none.
int32_t Get_NumVerticesFirstContour(const TClipPolygon& aPolygon);
/// Frees every array; NumContours := 0.
void FreePolygon(TClipPolygon& aPolygon);
