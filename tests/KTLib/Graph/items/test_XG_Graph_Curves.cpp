// The curve graph and its marker layer without a window: curves added with
// colour, name and sorting index, the layout of phase grids and legends,
// zooms by rectangle and wheel, key moves of markers, curve drawing.

#include "XG_Graph_Curves.h"

#include "XG_Curves_Drawing.h"
#include "XG_Grid_Drawing.h"
#include "XG_RangeForm_Utils.h"

#include "W_Math0.h"
#include "W_Strings.h"

#include "CurveGraphTestUtils.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ------------------------------------------------------------------ adding curves

TEST(CurveGraph, NewCurvesTakeNextColourNameAndSorting)
{
    TTestCurves g;
    TCurveDataGraph* a = g.Line(false, Ramp(0, 10, 5, 0, 1));
    // The second curve goes to the right ordinate and still continues the numbering of the left
    // one, so colour, name and sorting are counted over both ordinates. Colours start at 0, names
    // and sorting indices at 1.
    TCurveDataGraph* b = g.Line(true, Ramp(0, 10, 5, 0, 1));
    EXPECT_EQ(a->CurvePaintStyle.ColorIndex, 0);
    EXPECT_EQ(a->Get_Curvename(), QStringLiteral("C1"));
    EXPECT_EQ(a->SortingIndex, 1);
    EXPECT_EQ(b->CurvePaintStyle.ColorIndex, 1);
    EXPECT_EQ(b->Get_Curvename(), QStringLiteral("C2"));
    EXPECT_EQ(b->SortingIndex, 2);
    EXPECT_EQ(b->Get_OrdiLocation(), olt_Right);
}

TEST(CurveGraph, NextColourIndexFillsTheFirstGap)
{
    struct Case { const char* name; std::vector<int32_t> idx; int32_t expected; };
    // The result is the smallest index not in use. Duplicates count once, so {0, 0, 1} gives 2,
    // and an empty list gives 0.
    const Case cases[] = {{"gap at 3", {0, 1, 2, 5}, 3}, {"duplicates", {0, 0, 1}, 2}, {"0 free", {1, 2}, 0},
                          {"gap at 1", {0, 2}, 1},       {"none", {}, 0},           {"one", {0}, 1}};
    for (const Case& c : cases) EXPECT_EQ(NextColorIndex(c.idx), c.expected) << c.name;
}

TEST(CurveGraph, AsFirstRenumbersOnlyWhenNoRoomIsLeft)
{
    struct Case { const char* name; std::vector<int32_t> sorting; int32_t expected; std::vector<int32_t> after; };
    // Before 1 there is no room, as indices start at 1: the old curves move up to 2, 3, 4 and the
    // new one takes 1. Before 5 the index 4 is free, so the new curve takes it and the old ones
    // keep theirs.
    const Case cases[] = {{"1 2 3", {1, 2, 3}, 1, {2, 3, 4}}, {"5 6", {5, 6}, 4, {5, 6}}};
    for (const Case& c : cases) {
        TTestCurves g;
        std::vector<TCurveDataGraph*> old;
        // The comma keeps both steps in the loop body: the curve is added first, then the sorting
        // index it was given is overwritten with that of the case.
        for (int32_t s : c.sorting) old.push_back(g.Line(false, Ramp(0, 1, 2, 0, 1))), old.back()->SortingIndex = s;
        TCurveDataGraph* n = g.AddLeftCurve(2, false, QString(), true);
        EXPECT_EQ(n->SortingIndex, c.expected) << c.name;
        for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(old[i]->SortingIndex, c.after[i]) << c.name;
    }
}

TEST(CurveGraph, TrailingNumberOfAnyNameGivesTheNextName)
{
    TTestCurves g;
    g.Line(false, Ramp(0, 1, 2, 0, 1))->Set_Curvename(QStringLiteral("Front12"));
    // The number 12 is taken from the end of the other name and raised by one, but the prefix
    // "Front" is not taken over; the new name keeps the usual "C".
    EXPECT_EQ(g.Line(false, Ramp(0, 1, 2, 0, 1))->Get_Curvename(), QStringLiteral("C13"));
}

// ------------------------------------------------------------------ range kinds

TEST(CurveGraph, OrdinatesKeepTheirOwnShiftingAndPreviousRanges)
{
    TTestCurves g;
    // Only the right ordinate is switched. The left one and the abscissa must stay off, so the
    // flag cannot be shared between the axes.
    g.Set_RangeShifting(gar_zRAxis, true);
    EXPECT_TRUE(g.Get_RangeShifting(gar_zRAxis));
    EXPECT_FALSE(g.Get_RangeShifting(gar_zLAxis));
    EXPECT_FALSE(g.Get_RangeShifting(gar_xAxis));
    TGraphRangeRec re;
    g.Get_zRRangeEx(re);
    EXPECT_TRUE(re.IsShifting) << "the range record reports the ordinate's flag";

    g.Set_zLRange({0, 50});
    // This call pushes 0 .. 50 into the left ordinate's history, and the reset below brings it
    // back.
    g.Set_zLRange({10, 40});
    g.ResetRange_zLAxis();
    EXPECT_EQ(g.Get_zLRange().min, 0);
    EXPECT_EQ(g.Get_zLRange().max, 50);

    TIsoGridRec iso;
    iso.Mode = ism_center;
    // An iso grid set on the right ordinate must not reach the left one, which stays at ism_off.
    g.Set_zRIsoGrid(iso);
    EXPECT_EQ(g.zRAxis().Get_IsoGrid().Mode, ism_center);
    EXPECT_EQ(g.zAxis().Get_IsoGrid().Mode, ism_off);
}

TEST(CurveGraph, PolarTypeOnlyOnPolarGraphs)
{
    TTestCurves g;
    g.Set_PolarType(dpt_SemiLo);
    EXPECT_EQ(g.Get_PolarType(), dpt_Full) << "a Cartesian graph keeps the full circle";
    // The graph type has to change first, since the polar type is ignored on a Cartesian graph, as
    // the call above shows.
    g.Set_GraphType(gt_Polar);
    g.Set_PolarType(dpt_SemiLo);
    EXPECT_EQ(g.Get_PolarType(), dpt_SemiLo);
}

TEST(RangeProcedures, DefaultAutoRangeKindByAxisAndValueKind)
{
    struct Case { TAxisTypes at; TBodeTypes bt; TMaximizingTypes expected; };
    // On a linear axis the kind of value decides: levels get a fixed span, amplitudes start at
    // zero, phases are symmetric. The logarithmic types listed give fixed decades whether the
    // value is a level, an amplitude or real.
    const Case cases[] = {{dat_lin, btLevel, max_Full_FixedLevel}, {dat_lin, btAmpl, max_Full_ZeroBased},
                          {dat_lin, btPhase, max_Full_SymRange},   {dat_lin, btMag, max_Full},
                          {dat_log, btLevel, max_Full_FixedDecades}, {dat_oct, btAmpl, max_Full_FixedDecades},
                          {dat_lon, btReal, max_Full_FixedDecades}};
    for (const Case& c : cases) EXPECT_EQ(GetAutoRangeMaxType(c.at, c.bt), c.expected) << c.at << " " << c.bt;
    EXPECT_EQ(GetMaxTypeEx(dat_lin, btReal, ism_max, false, 1), max_MinShift); // an iso grid shifts
    // Without an iso grid the result is the same as the default kind for a linear amplitude axis.
    EXPECT_EQ(GetMaxTypeEx(dat_lin, btAmpl, ism_off, false, -1), max_Full_ZeroBased);
    EXPECT_EQ(GetFixedButtonCaption(dat_log, btReal), QStringLiteral("F&ixed"));
}

TEST(RangeProcedures, RangeSummariesByAxisType)
{
    TGraphRangeRec r;
    r.DeciUnits = {2, ut_SCI};
    r.AxisType = dat_lin;
    r.R = {-20, 80};
    // 80 - (-20) = 100. Only the start of the text is compared, which leaves the formatting of the
    // rest open.
    EXPECT_TRUE(RangeInfoStr(r).startsWith(QStringLiteral("Range = 100"))) << RangeInfoStr(r).toStdString();
    EXPECT_EQ(RangeInfoStrX(r, true), RangeInfoStr(r));
    r.AxisType = dat_log;
    r.R = {20, 20000};
    // The ratio 20000 / 20 is 1000, which is 3 decades and log2(1000) = 9.97 octaves. The two
    // stand on separate lines joined by a carriage return and line feed.
    const QStringList lines = RangeInfoStr(r).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << RangeInfoStr(r).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Decades = 3"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Octaves = 9.9"))) << lines[1].toStdString();
    EXPECT_EQ(RangeInfoStrX(r, false), lines[0]); // one line without octaves
    EXPECT_EQ(RangeInfoStrX(r, true), RangeInfoStr(r));
    r.AxisType = dat_Date;
    r.R = {0, 1.5};
    EXPECT_EQ(RangeInfoStr(r), DurationStr(0, 1.5));
    EXPECT_TRUE(RangeInfoStrX(r, false).startsWith(QStringLiteral("Range = "))); // the abscissa shows its span
}

// ------------------------------------------------------------------ phase grid

TEST(CurveGraphLayout, CartesianPhaseGridSpansNinetyPercentOfTheBand)
{
    TTestCurves g;
    TGraphRectRec r = g.Get_GraphRects();
    r.Graph = {60, 20, 560, 420}; // 400 pixels between top and bottom
    g.Set_GraphRects(r);
    // Both lists are emptied first, so that the counts below hold only what the one call adds.
    g.Get_DrawGridList_Phase()->Size_Initialize();
    g.Get_DrawAxisLegendList()->Clear();
    g.Add_PhaseGrid_Cartesian(true, false);
    TDrawGridList& L = *g.Get_DrawGridList_Phase();
    ASSERT_EQ(L.Count(), 5);
    std::vector<int32_t> ys;
    for (int32_t i = 0; i < L.Count(); ++i) ys.push_back(L.Items(i)->Y0());
    EXPECT_EQ(ys, (std::vector<int32_t>{400, 310, 220, 130, 40})); // centre 220, +-180 at 180 pixels
    std::vector<QString> labels;
    for (int32_t i = 0; i < g.Get_DrawAxisLegendList()->Count(); ++i)
        labels.push_back(g.Get_DrawAxisLegendList()->Items(i)->FParams.S);
    // Five lines carry only three labels: the outer ones at -180 and +180 degrees get none.
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral(" -90\u00B0 "), QStringLiteral(" 0\u00B0 "),
                                            QStringLiteral(" +90\u00B0 ")}));
}

TEST(CurveGraphLayout, NoPhaseGridWhenBothPhasesAndTheRightOrdinateIsDetachedToAHalf)
{
    TTestCurves g;
    g.StyleGrid().RightOrdi = gro_Detached_Bottom;
    g.Get_DrawGridList_Phase()->Size_Initialize();
    g.Add_PhaseGrid_Cartesian(true, true);
    EXPECT_EQ(g.Get_DrawGridList_Phase()->Count(), 0);
}

// ------------------------------------------------------------------ legends

TEST(CurveGraphLegends, RowsAndColumnsFollowTheDrawLimit)
{
    struct Case { const char* name; int curves; int limit; const char* legend; int columns; int rowsPlusSpare; };
    // The measured height is the rows plus one spare line. Seven short names in two columns need
    // four rows, so 5 lines; ten long names fit one column only and also get four rows and the
    // spare one.
    const Case cases[] = {{"seven in two columns", 7, 7, "L", 2, 5},
                          {"ten in one column, limit 3", 10, 3,
                           "a long legend text that fills more than half of the graph, and then some more words to be sure of it", 1, 5}};
    // The defaults are global, so the test saves them here and puts them back at the end.
    // Otherwise the small draw limit would reach the tests that run later.
    const TCurveDefaultsRec saved = GraphCurveDefaults;
    for (const Case& c : cases) {
        GraphCurveDefaults.LegendsDrawLimit = c.limit;
        TTestCurves g(1200, 460);
        for (int i = 0; i < c.curves; ++i) g.Line(false, Ramp(0, 1, 2, 0, 1), QString::fromLatin1(c.legend));
        g.Layout();
        TIntRect R;
        int32_t lh = 0, nc = 0;
        ASSERT_TRUE(g.DrawLegendsMeasure(R, lh, nc)) << c.name;
        EXPECT_EQ(nc, c.columns) << c.name;
        EXPECT_EQ(R.Bottom - R.Top, c.rowsPlusSpare * lh) << c.name;
        if (c.columns == 1) {
            QImage img(800, R.Bottom + 4, QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setFont(g.LegendFont());
            // the fifth curve finds no room: "..." stands in the spare row
            QImage before = img.copy();
            // The legend is drawn into the measured rectangle with the line height and columns
            // that DrawLegendsMeasure returned. The copy taken just before tells which pixels the
            // drawing has changed.
            g.DrawLegends(p, R, lh, nc);
            p.end();
            bool inkInSpareRow = false;
            // Looks at the last line height of the rectangle, and only at its first 30 pixels,
            // where the dots begin.
            for (int y = R.Bottom - lh; y < R.Bottom && !inkInSpareRow; ++y)
                for (int x = R.Left; x < R.Left + 30; ++x)
                    if (img.pixel(x, y) != before.pixel(x, y)) inkInSpareRow = true;
            EXPECT_TRUE(inkInSpareRow) << c.name;
        }
    }
    GraphCurveDefaults = saved;
}

// ------------------------------------------------------------------ read-outs and zoom

/// A graph of two curves on a linear x axis 0 .. 1000 with fixed ranges.
struct TZoomFixture
{
    TTestCurves g;
    TZoomFixture()
    {
        g.Line(false, Ramp(0, 1000, 101, 0, 50));
        g.Line(true, Ramp(0, 1000, 101, -10, 10));
        // The fixed range must stand before Layout, because the pixel positions used by Px and
        // Drag come from the layout.
        g.Set_xRange({0, 1000});
        g.Layout();
    }
    const TIntRect& G() const { return g.Get_GraphRects().Graph; }
    void Drag(QPoint a, QPoint b) { g.Drag(a, b); }
    int32_t Px(double x) { return g.Px(x); }
};

TEST(MarkerGraphZoom, SliderRectangleSnapsToGridLines)
{
    TZoomFixture f;
    const int32_t y = f.G().Bottom + 3; // the slider strip below the graph
    // The limits snap outwards: the new range must contain 210 .. 590 and still be narrower than
    // the old 0 .. 1000.
    f.Drag({f.Px(210), y}, {f.Px(590), y});
    EXPECT_EQ(f.g.Get_SelType(), gis_Free);
    const TMinMaxRec r = f.g.Get_xRange();
    EXPECT_LE(r.min, 210);
    EXPECT_GE(r.max, 590);
    EXPECT_LT(r.max - r.min, 1000);
}

TEST(MarkerGraphZoom, RectanglesThatAreNoZoomChangeNothing)
{
    struct Case { const char* name; int dx; int dyEnd; };
    // Neither drag may zoom: the first is too narrow at 5 pixels, the second is wide enough but is
    // released 2000 pixels further down.
    const Case cases[] = {{"5 pixels", 5, 0}, {"released outside", 100, 2000}};
    for (const Case& c : cases) {
        TZoomFixture f;
        const int32_t y = f.G().Bottom + 3, x0 = f.Px(400);
        f.Drag({x0, y}, {x0 + c.dx, y + c.dyEnd});
        EXPECT_EQ(f.g.Get_xRange(), (TMinMaxRec{0, 1000})) << c.name;
    }
}

TEST(MarkerGraphZoom, BeyondTheGraphRoundsToSignificantDigits)
{
    TZoomFixture f;
    // The right edge stands at 2469, a value that is not round, so rounding up beyond the edge
    // must change it.
    f.g.Set_xRange({0, 1234.5 * 2});
    f.g.Layout();
    // from inside to beyond the right edge: the maximum is the value there, rounded up
    const int32_t y = f.G().Bottom + 3;
    f.Drag({f.Px(500), y}, {f.G().Right + 5, y});
    const TMinMaxRec r = f.g.Get_xRange();
    EXPECT_GT(r.max, 2469);
    // A value that rounding up leaves unchanged is already rounded, so the zoom must have used the
    // same rounding.
    EXPECT_DOUBLE_EQ(r.max, RoundUpSignificant(r.max));
    EXPECT_DOUBLE_EQ(RoundDownSignificant(1234), 1200);
}

TEST(MarkerGraphZoom, WheelKeepsTheAbscissaUnderThePointer)
{
    struct Case { const char* name; int delta; bool ctrl; double factor; };
    // Negative wheel steps widen the range and positive ones narrow it; Ctrl makes either change
    // stronger.
    const Case cases[] = {{"towards", -120, false, 1.1}, {"towards ctrl", -120, true, 1.4},
                          {"away", 120, false, 0.9},     {"away ctrl", 120, true, 0.7}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(WheelZoomFactor(c.delta, c.ctrl), c.factor) << c.name;
        TMinMaxRec n;
        ASSERT_TRUE(WheelZoomRange(dat_lin, {0, 1000}, 250, c.factor, n)) << c.name;
        // The distances from the pointer value to both limits are scaled, and the pointer value
        // itself stays where it is. With factor 1.1 the distances -250 and 750 become -275 and
        // 825, which gives -25 .. 1075.
        EXPECT_NEAR(n.min, -250 * c.factor + 250, 1e-9) << c.name;
        EXPECT_NEAR(n.max, 750 * c.factor + 250, 1e-9) << c.name;
    }
    TZoomFixture f;
    TShiftState s;
    // The same zoom through the real wheel event: a span of 1000 times 1.1 is 1100, with 20
    // allowed either way.
    f.g.DoMouseWheel(s, -120, {f.Px(250), f.G().Top + 10});
    const TMinMaxRec r = f.g.Get_xRange();
    EXPECT_NEAR(r.max - r.min, 1100, 20);
}

TEST(MarkerGraphZoom, WheelOnALogAxisNeverReachesZero)
{
    TMinMaxRec r{20, 20000};
    // Scaled linearly around 25, the minimum would be 25 - 5 * 1.4^n and fall below zero at the
    // fifth step. The logarithmic axis has to scale the ratios instead, so the minimum only comes
    // nearer to zero.
    for (int i = 0; i < 12; ++i) {
        TMinMaxRec n;
        ASSERT_TRUE(WheelZoomRange(dat_log, r, 25, 1.4, n));
        r = n;
    }
    EXPECT_GT(r.min, 0);
    TMinMaxRec n;
    EXPECT_FALSE(WheelZoomRange(dat_log, {20, 20000}, -5, 1.1, n)); // no pointer value on that axis
    // the graph refuses a range that is not valid for its own axis type
    TZoomFixture f;
    f.g.Set_xAxisType(dat_log);
    f.g.Set_xRange({20, 20000});
    // The range is refused as a whole: the valid maximum is not taken over when the minimum is
    // negative.
    f.g.Set_ZoomRange({-10, 20000}, false, gar_xAxis);
    EXPECT_EQ(f.g.Get_xRange(), (TMinMaxRec{20, 20000}));
}

// ------------------------------------------------------------------ keys

TEST(MarkerGraphKeys, ArrowsMoveByGridPixelAndTenPixels)
{
    struct Case { const char* name; bool shift, ctrl; int expectedPixels; };
    // Shift moves by one pixel, Ctrl and Shift together by ten. Without either key the marker
    // moves along the grid, which is checked after the loop.
    const Case cases[] = {{"shift", true, false, 1}, {"ctrl shift", true, true, 10}};
    for (const Case& c : cases) {
        TZoomFixture f;
        TGraphMarkerLine* m = f.g.Add_Marker(mt_Line, {333, 0}, nullptr);
        // The start is taken in pixels after the marker is placed, so rounding 333 to a pixel does
        // not enter the difference.
        const int32_t x0 = m->Get_Position().x();
        f.g.KeyDown(Qt::Key_Right, c.shift, c.ctrl);
        f.g.KeyUp(Qt::Key_Right, {});
        EXPECT_EQ(m->Get_Position().x() - x0, c.expectedPixels) << c.name;
    }
    TZoomFixture f;
    TGraphMarkerLine* m = f.g.Add_Marker(mt_Line, {333, 0}, nullptr);
    f.g.KeyDown(Qt::Key_Right, false, false);
    EXPECT_GT(m->Get_Absc().x, 333); // a grid step to the right
}

TEST(MarkerGraphKeys, TwoMarkersKeepTheirPixelDistance)
{
    TZoomFixture f;
    TGraphMarkerLine* a = f.g.Add_Marker(mt_Line, {300, 0}, nullptr);
    TGraphMarkerLine* b = f.g.Add_Marker(mt_Line, {520, 0}, nullptr);
    a->Set_Selected(true);
    // Three steps of ten pixels follow. If each marker were rounded by itself at every step, the
    // distance could drift, so it must be equal to the pixel.
    const int32_t d = b->Get_Position().x() - a->Get_Position().x();
    for (int i = 0; i < 3; ++i) f.g.KeyDown(Qt::Key_Right, true, true);
    f.g.KeyUp(Qt::Key_Right, {});
    EXPECT_EQ(b->Get_Position().x() - a->Get_Position().x(), d);
    EXPECT_TRUE(f.g.Get_MarkerLegend().MarkerStr.startsWith(QStringLiteral("M:  ")));
}

// ------------------------------------------------------------------ drawing

TEST(CurveDrawing, SelectionWidensOnlyCurvesBelowTheDrawLimit)
{
    const TCurveDefaultsRec saved = GraphCurveDefaults;
    GraphCurveDefaults.CurveSelDrawLimit = 500;
    struct Case { const char* name; int points; int expectedWidth; };
    // The limit is 500 points. A selected curve of 600 is drawn with pen width 0 in spite of a
    // line width of 1, while 400 points get the bold width 3.
    const Case cases[] = {{"600 points thin", 600, 0}, {"400 points bold", 400, 3}};
    for (const Case& c : cases) {
        // 1400 pixels leave more than two for each of the 600 points before margins, so that
        // points are not lost by falling on the same pixel.
        TTestCurves g(1400, 400);
        g.Get_LayoutStyle().FCurves.LineWidth = 1;
        g.Line(false, Ramp(0, 1000, c.points, 0, 1));
        g.Set_xRange({0, 1000});
        g.Layout();
        ASSERT_EQ(g.DrawCurveList().Count(), 1);
        TDrawCurve* dc = g.DrawCurveList().Get(0);
        QImage img(1400, 400, QImage::Format_ARGB32);
        QPainter p(&img);
        dc->Paint(p, 1, false);
        EXPECT_EQ(dc->Get_PenWidth(), c.expectedWidth) << c.name << " mapped " << dc->Get_Count();
    }
    GraphCurveDefaults = saved;
}

TEST(CurveDrawing, OnePointIsOneBarOfTwoSpacers)
{
    TTestCurves g;
    TCurveDataGraph* c = g.Line(false, {{500, 40}});
    g.Layout();
    // one mapped point, 40 pixels above the zero line
    TDrawCurve dcOwn(&g, QPoint(300, 300), true, false, c);
    TDrawCurve* dc = &dcOwn;
    // The line must be given its one point before that point can be written by index.
    dc->FixCurveLine(1);
    dc->CurveLine()[0] = QPoint(300, 260);
    QImage img(g.Get_Width(), g.Get_Height(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    dc->Paint(p, 0, false);
    p.end();
    const QPoint pt = dc->CurveLine()[0];
    // Halfway between the point and the base of the bar, so the row crosses the bar away from both
    // of its ends.
    const int y = (pt.y() + dc->Get_Pol().y()) / 2;
    int w = 0;
    for (int x = pt.x() - 40; x <= pt.x() + 40; ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) ++w;
    // The scan covers 40 pixels to each side of the point, wide enough for the whole bar; one
    // pixel is allowed for its edges.
    EXPECT_NEAR(w, 2 * g.Get_Spacer(), 1);
}

TEST(CurveDrawing, VectorAmplitudeAndPhaseGiveTwoDrawCurves)
{
    TTestCurves g;
    g.Set_zLBodeType(btAmplPhase);
    TCurveDataGraph* c = g.AddLeftCurve(50, true, QString(), false);
    // The points run round the unit circle: the amplitude stays 1 and the phase grows by 0.3
    // radians per point. Up to the last point that is 14.7 radians, more than two turns, so the
    // phase has to wrap to stay in range.
    for (int i = 0; i < 50; ++i) c->Point_Add(20 * i, std::cos(i * 0.3), std::sin(i * 0.3));
    c->Check_Curve();
    g.Set_xRange({0, 1000});
    g.Layout();
    ASSERT_EQ(g.DrawCurveList().Count(), 2);
    EXPECT_TRUE(g.DrawCurveList().Get(0)->Get_IsMainCurve());
    EXPECT_FALSE(g.DrawCurveList().Get(1)->Get_IsMainCurve());
    // The second curve has a fixed range of its own for a phase kind; btReal has no second part
    // and returns the given range.
    EXPECT_EQ(Get_SecondCurveRange(btAmplPhase, {0, 1}), (TMinMaxRec{-200, 200}));
    EXPECT_EQ(Get_SecondCurveRange(btReal, {0, 1}), (TMinMaxRec{0, 1}));
    // the phase stays inside the rows of -200 .. 200 degrees
    const TIntRect& G = g.Get_GraphRects().Graph;
    for (const QPoint& p : g.DrawCurveList().Get(1)->CurveLine()) {
        // The phase ends at 180 degrees and the range at 200, so the curve may not even touch the
        // edges.
        EXPECT_GT(p.y(), G.Top);
        EXPECT_LT(p.y(), G.Bottom);
    }
}

TEST(CurveDrawing, DimmedBarsAreLighterThanSelectedOnes)
{
    TTestCurves g;
    g.Get_LayoutStyle().FCurves.Outline = go_Bars;
    g.Line(false, Ramp(100, 900, 5, 10, 40));
    g.Set_xRange({0, 1000});
    g.Set_zLRange({0, 50});
    g.Layout();
    TDrawCurve* dc = g.DrawCurveList().Get(0);
    // Paints the same curve in the given mode on a fresh white image, so no mode sees what another
    // one drew, and returns one colour from inside the bar.
    auto barColour = [&](int mode) {
        QImage img(g.Get_Width(), g.Get_Height(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        dc->Paint(p, mode, false);
        p.end();
        // Takes the middle one of the five bars, 3 pixels beside its centre and halfway up, away
        // from the outline.
        const QPoint pt = dc->CurveLine()[2];
        return QColor(img.pixel(pt.x() + 3, (pt.y() + dc->Get_Pol().y()) / 2));
    };
    const QColor dimmed = barColour(-1), plain = barColour(0), selected = barColour(1);
    EXPECT_GT(dimmed.lightness(), plain.lightness());
    // Selecting leaves the fill colour of a bar as it is; only dimming changes it.
    EXPECT_EQ(plain, selected);
}

} // namespace
