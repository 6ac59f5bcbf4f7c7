// The polygon clipper: the four operations on small named shapes, judged by
// vertex counts where the shape is known and by area where only the region is.
#include "KP_PGC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using TClipPts = std::vector<TClipVertex>;

TClipPolygon ClipShape(const std::vector<TClipPts>& aContours)
{
    TClipPolygon p;
    p.NumContours = int32_t(aContours.size());
    for (const TClipPts& c : aContours) p.Contour.push_back({int32_t(c.size()), c});
    return p;
}

TClipPts ClipSquare(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

/// Sum of the contours' areas (holes counted negative).
double ClipArea(const TClipPolygon& p)
{
    double total = 0;
    for (int32_t c = 0; c < p.NumContours; ++c) {
        const TClipVertexList& l = p.Contour[size_t(c)];
        double a = 0;
        for (int32_t i = 0; i < l.NumVertices; ++i) {
            const TClipVertex& u = l.Vertex[size_t(i)];
            const TClipVertex& v = l.Vertex[size_t((i + 1) % l.NumVertices)];
            a += u.x * v.y - v.x * u.y;
        }
        a = std::fabs(a) / 2;
        total += (p.Hole.size() > size_t(c) && p.Hole[size_t(c)]) ? -a : a;
    }
    return total;
}

struct TClipCase
{
    const char* Name;
    TClipOperations Op;
    std::vector<TClipPts> Subject, Clip;
    int32_t Contours;      ///< expected contour count
    int32_t FirstVertices; ///< expected vertices of the first contour (-1: not checked)
    double Area;
};

class PolygonClipper : public testing::TestWithParam<TClipCase>
{
};

TEST_P(PolygonClipper, GivesTheExpectedRegion)
{
    const TClipCase& c = GetParam();
    const TClipPolygon subject = ClipShape(c.Subject), clip = ClipShape(c.Clip);
    TClipPolygon result;
    ClipPolygons(c.Op, subject, clip, result);
    EXPECT_EQ(result.NumContours, c.Contours);
    if (c.FirstVertices >= 0) {
        EXPECT_EQ(Get_NumVerticesFirstContour(result), c.FirstVertices);
    }
    EXPECT_NEAR(ClipArea(result), c.Area, 1e-9);
    // The inputs are as they were.
    ASSERT_EQ(subject.NumContours, int32_t(c.Subject.size()));
    for (size_t i = 0; i < c.Subject.size(); ++i) EXPECT_EQ(subject.Contour[i].NumVertices, int32_t(c.Subject[i].size()));
}

const TClipPts Tri = {{1, 1}, {3, 1}, {2, 3}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonClipper,
    testing::Values(
        TClipCase{"TriangleInsideSquare", clo_Int, {Tri}, {ClipSquare(0, 0, 4)}, 1, 3, 2},
        TClipCase{"SquareCutsOffOneCorner", clo_Int, {{{1, 1}, {3, 1}, {2, 5}}}, {ClipSquare(0, 0, 4)}, 1, 4, 3.75},
        TClipCase{"DisjointSquares", clo_Int, {ClipSquare(0, 0, 1)}, {ClipSquare(5, 5, 1)}, 0, 0, 0},
        TClipCase{"EmptyClip", clo_Int, {ClipSquare(0, 0, 1)}, {}, 0, 0, 0},
        TClipCase{"EmptySubject", clo_Int, {}, {ClipSquare(0, 0, 1)}, 0, 0, 0},
        TClipCase{"BothEmptyUnion", clo_Union, {}, {}, 0, 0, 0},
        TClipCase{"OverlapIntersection", clo_Int, {ClipSquare(0, 0, 2)}, {ClipSquare(1, 1, 2)}, 1, 4, 1},
        TClipCase{"OverlapUnion", clo_Union, {ClipSquare(0, 0, 2)}, {ClipSquare(1, 1, 2)}, 1, 8, 7},
        TClipCase{"OverlapDifference", clo_Diff, {ClipSquare(0, 0, 2)}, {ClipSquare(1, 1, 2)}, 1, 6, 3},
        TClipCase{"OverlapXor", clo_Xor, {ClipSquare(0, 0, 2)}, {ClipSquare(1, 1, 2)}, 2, -1, 6},
        TClipCase{"DifferenceOfDisjointKeepsSubject", clo_Diff, {ClipSquare(0, 0, 1)}, {ClipSquare(5, 5, 1)}, 1, 4, 1},
        TClipCase{"CoincidentEdgesBundle", clo_Union, {ClipSquare(0, 0, 1)}, {ClipSquare(1, 0, 1)}, 1, -1, 2},
        TClipCase{"ConcaveSubject", clo_Int, {{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}}, {ClipSquare(0, 0, 4)}, 1, 5,
                  10},
        TClipCase{"HoleByDifference", clo_Diff, {ClipSquare(0, 0, 4)}, {ClipSquare(1, 1, 2)}, 2, -1, 12}),
    [](const testing::TestParamInfo<TClipCase>& i) { return std::string(i.param.Name); });

TEST(PolygonClipperHelpers, SingleContourAndFree)
{
    TClipPolygon p;
    CreateSingleContourPolygon(5, p);
    EXPECT_EQ(p.NumContours, 1);
    EXPECT_EQ(Get_NumVerticesFirstContour(p), 5);
    EXPECT_TRUE(p.Hole.empty());
    FreePolygon(p);
    EXPECT_EQ(p.NumContours, 0);
    EXPECT_EQ(Get_NumVerticesFirstContour(p), 0);
}

} // namespace
