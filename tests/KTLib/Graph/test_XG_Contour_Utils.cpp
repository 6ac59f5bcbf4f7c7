// Iso-band polygons and iso-line crossings of one grid cell.

#include "XG_Contour_Utils.h"

#include "ContourTestMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TCell
{
    const char* Name;
    double z00, z10, z11, z01;
    int32_t Result;
    int32_t m;
    int32_t Segments;
};

// Pixels of the one cell: 00 at (0, 10), 10 at (10, 10), 11 at (10, 0), 01 at (0, 0).
int32_t Calc(const TTestContourMap& g, double aLevel, TContourCellPoints& pts, TContourOutlineVertices& o,
             TIntRect& cell)
{
    return Calc_ContourCell(g.M, 0, 0, aLevel, pts, o, cell);
}

} // namespace

TEST(XG_Contour_Utils, CellCases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCell cases[] = {
        {"all below", 0.5, 0.5, 0.5, 0.5, 0, 0, 0},
        {"all on the level", 1, 1, 1, 1, -1, 0, 0},
        {"one corner above", 2, 0, 0, 0, 3, 2, 1},
        {"one corner on the level", 1, 0, 0, 0, 1, 0, 0},
        {"saddle 00 and 11", 2, 0, 2, 0, 6, 4, 2},
        {"saddle 10 and 01", 0, 2, 0, 2, 6, 4, 2},
        {"two neighbours on the level", 0, 1, 2, 1, 3, 2, 1},
        {"line ends in a corner", 2, 1, 0, 0, 3, 2, 1},
        {"corner without value", nan, 2, 0, 0, 2, 1, 0},
    };
    for (const TCell& k : cases) {
        SCOPED_TRACE(k.Name);
        TTestContourMap g({{k.z00, k.z10}, {k.z01, k.z11}});
        TContourCellPoints pts;
        TContourOutlineVertices o;
        TIntRect cell{};
        EXPECT_EQ(Calc(g, 1.0, pts, o, cell), k.Result);
        EXPECT_EQ(o.m, k.m);
        std::array<TOutlinePixSegment, 2> segs;
        EXPECT_EQ(Get_OutlinePixSegment(&o, segs), k.Segments);
    }
}

TEST(XG_Contour_Utils, WholeCellAndCrossingPoints)
{
    TTestContourMap g({{1, 1}, {1, 1}});
    TContourCellPoints pts;
    TContourOutlineVertices o;
    TIntRect cell{};
    ASSERT_EQ(Calc(g, 1.0, pts, o, cell), -1);
    // left Xp[c], top Yp[r+1], right Xp[c+1] + 1, bottom Yp[r] + 1
    EXPECT_EQ(cell, (TIntRect{0, 0, 11, 11}));

    TTestContourMap one({{2, 0}, {0, 0}});
    ASSERT_EQ(Calc(one, 1.0, pts, o, cell), 3);
    EXPECT_EQ(pts[0], QPoint(0, 10));  // corner 00
    EXPECT_EQ(pts[1], QPoint(5, 10));  // edge 1 at one half
    EXPECT_EQ(pts[2], QPoint(0, 5));   // edge 4 at one half
    EXPECT_EQ(o.PixPos[0], QPoint(5, 10)); // the edge-1 crossing first
    EXPECT_DOUBLE_EQ(o.Value[0], 0.5);
    EXPECT_DOUBLE_EQ(o.Absc[0].x, 0.5);
    EXPECT_DOUBLE_EQ(o.Absc[1].y, 0.5);

    // both neighbours of 00 on the level: the polygon 10, 11, 01 and the
    // outline from corner 10 to corner 01
    TTestContourMap tie({{0, 1}, {1, 2}});
    ASSERT_EQ(Calc(tie, 1.0, pts, o, cell), 3);
    EXPECT_EQ(pts[0], QPoint(10, 10));
    EXPECT_EQ(pts[1], QPoint(10, 0));
    EXPECT_EQ(pts[2], QPoint(0, 0));
    EXPECT_EQ(o.PixPos[0], QPoint(10, 10));
    EXPECT_EQ(o.PixPos[1], QPoint(0, 0));
    EXPECT_DOUBLE_EQ(o.Value[0], 1.0);
}

TEST(XG_Contour_Utils, SaddlesYieldTheSegmentsThatCutOffTheOutsideCorners)
{
    TContourCellPoints pts;
    TContourOutlineVertices o;
    TIntRect cell{};
    std::array<TOutlinePixSegment, 2> s;

    // 00 and 11 inside: 10 is cut off by edge 1 - edge 2, 01 by edge 3 - edge 4
    TTestContourMap a({{2, 0}, {0, 2}});
    ASSERT_EQ(Calc(a, 1.0, pts, o, cell), 6);
    ASSERT_EQ(Get_OutlinePixSegment(&o, s), 2);
    EXPECT_EQ(s[0].From, QPoint(5, 10));
    EXPECT_EQ(s[0].To, QPoint(10, 5));
    EXPECT_EQ(s[1].From, QPoint(5, 0));
    EXPECT_EQ(s[1].To, QPoint(0, 5));

    // 10 and 01 inside: 11 is cut off by edge 2 - edge 3, 00 by edge 4 - edge 1
    TTestContourMap b({{0, 2}, {2, 0}});
    ASSERT_EQ(Calc(b, 1.0, pts, o, cell), 6);
    ASSERT_EQ(Get_OutlinePixSegment(&o, s), 2);
    EXPECT_EQ(s[0].From, QPoint(10, 5));
    EXPECT_EQ(s[0].To, QPoint(5, 0));
    EXPECT_EQ(s[1].From, QPoint(0, 5));
    EXPECT_EQ(s[1].To, QPoint(5, 10));

    // read as a curve: both branches answer where they meet in x
    std::array<double, 2> y;
    ASSERT_EQ(Get_OutlineValueAt(&o, 0.5, {0, 1}, y), 2);
    EXPECT_DOUBLE_EQ(y[0], 1.0);
    EXPECT_DOUBLE_EQ(y[1], 0.0);
    ASSERT_EQ(Get_OutlineValueAt(&o, 0.25, {0, 1}, y), 1);
    EXPECT_DOUBLE_EQ(y[0], 0.25);
    EXPECT_EQ(Get_OutlineValueAt(&o, 0.25, {0.3, 1}, y), 0); // ends outside the range
    EXPECT_EQ(Get_OutlineValueAt(nullptr, 0.25, {0, 1}, y), 0);
}

TEST(XG_Contour_Utils, NeighboursShareTheirEdgeCrossings)
{
    // a slanted plane over three columns and rows, pitch 7 pixels
    TTestContourMap g(3, 3, 7, [](int32_t r, int32_t c) { return 0.37 * c + 0.71 * r; });
    // the crossing of the outline that lies on the column (or row) 1
    auto onLine = [&](int32_t c, int32_t r, double L, bool column) {
        TContourCellPoints pts;
        TContourOutlineVertices o;
        TIntRect cell{};
        Calc_ContourCell(g.M, c, r, L, pts, o, cell);
        for (size_t i = 0; i < static_cast<size_t>(o.m); ++i)
            if ((column ? o.Absc[i].x : o.Absc[i].y) == 1.0) return std::make_pair(o.PixPos[i], o.Absc[i].x + o.Absc[i].y);
        return std::make_pair(QPoint(-1, -1), -1.0);
    };
    for (double L : {0.5, 0.9, 1.3}) {
        SCOPED_TRACE(L);
        const auto left = onLine(0, 0, L, true), right = onLine(1, 0, L, true);
        EXPECT_EQ(left, right);
        const auto below = onLine(1, 0, L, false), above = onLine(1, 1, L, false);
        EXPECT_EQ(below, above);
    }
    // and at least one of them really crosses there
    EXPECT_NE(onLine(0, 0, 0.9, true).first, QPoint(-1, -1));
    EXPECT_NE(onLine(1, 0, 1.3, false).first, QPoint(-1, -1));
}
