// The curve list sampled onto the value grid of a colour map (rows and
// columns per pixel, edge rows and columns at the range ends), the contour
// grid over a graph with its extrema and level-marker outlines, and the
// polar and Cartesian mapping of single curves.

#include "XG_Contour_Grid.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Curves_Mapping.h"
#include "XG_Marker_Items.h"

#include "CurveTestGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// A plane in x and y: every interpolation between curves and points of it
/// is exact.
double GridPlane(double x, double y) { return 1000 + 3 * x + 0.5 * y; }

/// Curves at the y values, each with the abscissas 100, 200, ..., 500.
void FillGridCurves(TCurveDataListGraph& L, const std::vector<double>& ys)
{
    for (double y : ys) {
        TCurveDataGraph* c = L.Add_Curve(5, false, QString());
        c->Set_yAxisOrgValue(y);
        c->CopyYAxisToParam();
        for (int i = 1; i <= 5; ++i) c->Point_Add(100.0 * i, GridPlane(100.0 * i, y), 0);
    }
    L.Check_Curves();
}

/// A grid mapped from curves at the y values over a 401 x 301 rectangle.
struct TGridCase
{
    TCurveDataListGraph L{nullptr};
    TContourMapRec M;
    const TIntRect R{0, 0, 400, 300};
    TGridCase(const std::vector<double>& ys, TMinMaxRec xr, TMinMaxRec yr, int32_t rows = -1, int32_t cols = -1)
    {
        FillGridCurves(L, ys);
        AllocContourMap(rows < 0 ? int32_t(ys.size()) + 2 : rows, cols < 0 ? 7 : cols, M);
        MapCurvesToGrid(R, xr, yr, 0, 0, dat_lin, dat_lin, btReal, L, M);
    }
    ~TGridCase() { AllocContourMap(0, 0, M); }
    double z(int r, int c) const { return M.z[size_t(r)][size_t(c)]; }
};

TEST(XG_CurvesToGrid, DataInsideTheRangesGiveNoEdgeRowsOrColumns)
{
    TGridCase g({0, 10, 20, 30}, {100, 500}, {0, 30});
    ASSERT_EQ(g.M.Rows, 4);
    ASSERT_EQ(g.M.Cols, 5);
    // pixels on [0, W] and [H, 0], W and H counting both edges (401, 301)
    const int32_t xp[] = {0, 100, 200, 301, 401}, yp[] = {301, 201, 100, 0};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g.M.Xp[size_t(c)], xp[c]) << c;
        EXPECT_EQ(g.M.x[size_t(c)], 100.0 * (c + 1)) << c;
    }
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(g.M.Yp[size_t(r)], yp[r]) << r; // rows from the bottom
        EXPECT_EQ(g.M.y[size_t(r)], 10.0 * r) << r;
        for (int c = 0; c < 5; ++c) EXPECT_DOUBLE_EQ(g.z(r, c), GridPlane(100.0 * (c + 1), 10.0 * r)) << r << c;
    }
}

TEST(XG_CurvesToGrid, TheLowerOfTwoCurvesOnOnePixelRowWins)
{
    TGridCase g({0, 0.01, 500, 1000}, {100, 500}, {0, 1000});
    ASSERT_EQ(g.M.Rows, 3);
    EXPECT_EQ(g.M.y[0], 0);
    EXPECT_EQ(g.M.y[1], 500);
    EXPECT_DOUBLE_EQ(g.z(0, 2), GridPlane(300, 0));
}

TEST(XG_CurvesToGrid, EdgeRowsAndColumnsStandAtTheRangeEnds)
{
    struct Case
    {
        const char* name;
        TMinMaxRec xr, yr;
        int rows, cols;
        bool lead, trail, bottom, top;
    };
    const Case cases[] = {
        {"leading column", {150, 500}, {0, 30}, 4, 5, true, false, false, false},
        {"trailing column", {100, 450}, {0, 30}, 4, 5, false, true, false, false},
        {"bottom and top rows", {100, 500}, {5, 25}, 4, 5, false, false, true, true},
        {"all four edges", {150, 450}, {5, 25}, 4, 5, true, true, true, true},
    };
    for (const Case& c : cases) {
        TGridCase g({0, 10, 20, 30}, c.xr, c.yr);
        ASSERT_EQ(g.M.Rows, c.rows) << c.name;
        ASSERT_EQ(g.M.Cols, c.cols) << c.name;
        const int cl = c.cols - 1, rl = c.rows - 1;
        if (c.lead) {
            EXPECT_EQ(g.M.Xp[0], 0) << c.name;
            EXPECT_EQ(g.M.x[0], c.xr.min) << c.name;
        }
        if (c.trail) {
            EXPECT_EQ(g.M.Xp[size_t(cl)], 401) << c.name; // W counts both edges
            EXPECT_EQ(g.M.x[size_t(cl)], c.xr.max) << c.name;
        }
        if (c.bottom) {
            EXPECT_EQ(g.M.Yp[0], 301) << c.name;
            EXPECT_EQ(g.M.y[0], c.yr.min) << c.name;
        }
        if (c.top) {
            EXPECT_EQ(g.M.Yp[size_t(rl)], 0) << c.name;
            EXPECT_EQ(g.M.y[size_t(rl)], c.yr.max) << c.name; // the next curve lies above the range
        }
        // every cell, edges and corners included, holds the plane at its axis values
        for (int r = 0; r < c.rows; ++r)
            for (int k = 0; k < c.cols; ++k)
                EXPECT_NEAR(g.z(r, k), GridPlane(g.M.x[size_t(k)], g.M.y[size_t(r)]), 1e-9)
                    << c.name << " row " << r << " col " << k;
    }
}

TEST(XG_CurvesToGrid, NothingForAnEmptyRangeOrAGridTooSmall)
{
    TGridCase reversed({0, 10}, {500, 100}, {0, 10});
    EXPECT_EQ(reversed.M.Rows * reversed.M.Cols, 0);
    TGridCase small({0, 10, 20, 30}, {100, 500}, {0, 30}, 2, 2);
    EXPECT_EQ(small.M.Rows * small.M.Cols, 0);
}

// ------------------------------------------------------------------ the contour grid

/// A graph whose left curve list is the map's, with a 401 x 301 graph rectangle.
struct TGridGraph
{
    TCurveTestGraph G;
    TContourGrid Grid{&G};
    TGridGraph()
    {
        FillGridCurves(G.Left(), {0, 10, 20, 30});
        TGraphRectRec r = G.Get_GraphRects();
        r.Graph = {20, 10, 420, 310};
        G.Set_GraphRects(r);
        Grid.MapToGrid(6, 7, {100, 500}, {0, 30}, 0, 0, dat_lin, dat_lin, btReal);
    }
};

TEST(XG_ContourGrid, MapsTheGraphsCurvesAndEmptiesOnReset)
{
    TGridGraph f;
    ASSERT_TRUE(f.Grid.HasValues());
    EXPECT_EQ(f.Grid.Get_Map().Rows, 4);
    EXPECT_EQ(f.Grid.Get_Map().Cols, 5);
    EXPECT_EQ(f.Grid.CalcExtrema(), (TMinMaxRec{GridPlane(100, 0), GridPlane(500, 30)}));
    f.Grid.ResetValid();
    EXPECT_FALSE(f.Grid.HasValues());
    EXPECT_EQ(f.Grid.CalcExtrema(), (TMinMaxRec{0, 0}));
    // no room allocated: nothing mapped
    f.Grid.MapToGrid(0, 7, {100, 500}, {0, 30}, 0, 0, dat_lin, dat_lin, btReal);
    EXPECT_FALSE(f.Grid.HasValues());
}

TEST(XG_ContourGrid, MarkerOutlinesFollowTheLevelMarkers)
{
    TGridGraph f;
    TGraphMarkerLevelLegend a(&f.G), b(&f.G);
    a.Set_Absc({1800, 0});
    b.Set_Absc({2200, 0});
    std::vector<TGraphMarkerLine*> markers{&a, &b};
    EXPECT_TRUE(f.Grid.MarkerOutLines_Calc(markers, false));
    EXPECT_EQ(f.Grid.MarkerOutLines_Count(), 2);
    // unchanged levels: the cached outlines stay, nothing changed
    EXPECT_FALSE(f.Grid.MarkerOutLines_Calc(markers, true));
    // a selection change and a moved level
    b.Set_Selected(true);
    a.Set_Absc({1900, 0});
    EXPECT_TRUE(f.Grid.MarkerOutLines_Calc(markers, true));
    ASSERT_EQ(f.Grid.MarkerOutLines_Count(), 2);
    std::vector<double> levels{f.Grid.MarkerOutLines_Level(0), f.Grid.MarkerOutLines_Level(1)};
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<double>{1900, 2200}));

    TGraphMarkerCross cross(&f.G);
    markers.push_back(&cross);
    try {
        f.Grid.MarkerOutLines_Calc(markers, true);
        ADD_FAILURE() << "a cross marker is no level marker";
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 137);
    }
    // without grid values every outline goes
    f.Grid.ResetValid();
    EXPECT_FALSE(f.Grid.MarkerOutLines_Calc({&a}, true));
    EXPECT_EQ(f.Grid.MarkerOutLines_Count(), 0);
}

TEST(XG_ContourGrid, OutlineCurvesAreReadOnceForOneLevelAndReference)
{
    TGridGraph f;
    TGraphMarkerLevelLegend a(&f.G);
    a.Set_Absc({2000, 0});
    f.Grid.MarkerOutLines_Calc({&a}, false);
    TCurveDataGraph cd1(nullptr), cd2(nullptr);
    const TContourMapZRec z;
    f.Grid.MarkerOutLines_Get_CDs(&f.G.Left(), {0, 30}, z, {100, 500}, dat_lin, 0, &cd1, &cd2);
    ASSERT_GT(cd1.Get_NumPoints(), 0);
    EXPECT_EQ(cd1.ExtParam.Param(), 2000);
    EXPECT_EQ(cd1.Tmpx1, 15); // the centre of the y range
    // a second call for the same outline leaves the curves alone
    cd2.Reset_Add(0, false);
    f.Grid.MarkerOutLines_Get_CDs(&f.G.Left(), {0, 30}, z, {100, 500}, dat_lin, 0, &cd1, &cd2);
    EXPECT_EQ(cd2.Get_NumPoints(), 0);
    // another reference y reads them again
    TContourMapZRec z2;
    z2.IsSpec_yValue = true;
    z2.yValue = 5;
    f.Grid.MarkerOutLines_Get_CDs(&f.G.Left(), {0, 30}, z2, {100, 500}, dat_lin, 0, &cd1, &cd2);
    EXPECT_GT(cd2.Get_NumPoints(), 0);
    EXPECT_EQ(cd1.Tmpx1, 5);
}

// ------------------------------------------------------------------ single curves

TEST(XG_CurveMapping, PolarAnglesStartUpAndTurnCounterClockwise)
{
    TCurveDataBase c(4, false);
    for (double a : {0.0, 90.0, 180.0, -90.0}) c.Point_Add(a, 10, 0);
    T4Point pol;
    pol.P = {100, 100};
    pol.R0 = 50;
    std::vector<QPoint> pts(4);
    MapCurveToPixelsPolar({0, 0, 200, 200}, pol, {0, 10}, 0, dat_lin, btReal, 1, c, pts);
    EXPECT_EQ(pts[0], QPoint(100, 50));  // straight above
    EXPECT_EQ(pts[1], QPoint(50, 100));  // left
    EXPECT_EQ(pts[2], QPoint(100, 150)); // below
    EXPECT_EQ(pts[3], QPoint(150, 100)); // right
    // the lower half circle keeps its points at or below the clip rectangle's top
    pol.PolarType = dpt_SemiLo;
    MapCurveToPixelsPolar({0, 100, 200, 200}, pol, {0, 10}, 0, dat_lin, btReal, 1, c, pts);
    EXPECT_EQ(pts[0], QPoint(100, 100));
}

TEST(XG_CurveMapping, ACartesianCurveLeftOfTheRangeMapsToNothing)
{
    TCurveTestGraph G;
    TCurveDataGraph* c = G.AddCurve(G.Left(), {{1, 1}, {2, 2}, {3, 3}}, QString());
    std::vector<QPoint> pts(3);
    int32_t n = -1;
    MapCurveToPixelsCartesian({0, 0, 100, 100}, {0, 0, 100, 100}, {100, 200}, {0, 10}, 0, 0, dat_lin, dat_lin, btReal,
                              1, *c, pts, n);
    EXPECT_EQ(n, 0);
    MapCurveToPixelsCartesian({0, 0, 100, 100}, {0, 0, 100, 100}, {0, 4}, {0, 10}, 0, 0, dat_lin, dat_lin, btReal, 1,
                              *c, pts, n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(pts[0], QPoint(25, 90));
}

} // namespace
