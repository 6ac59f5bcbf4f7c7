// Mouse gestures of the marker layer on a curve graph without a window:
// rubber-band selection, pressing and dragging annotations, resizing by the
// sizing bands, dragging a point of an editable curve; and the curve graph's
// curves taken out, deleted, copied in from another list, and its ordinate
// settings copied from another graph.

#include "XG_Annot_Item.h"
#include "XG_Graph_Curves.h"

#include "CurveGraphTestUtils.h"
#include "ItemTestGraph.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "XG_Marker_Items.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

/// A laid-out curve graph with one curve on 0 .. 1000 and fixed ranges.
struct TGestureGraph
{
    TTestCurves g;
    // Belongs to the graph's left list until a test takes it out with Remove_Curve.
    TCurveDataGraph* Curve;
    TGestureGraph()
    {
        // Eleven points over 0 to 1000 stand 100 apart and rise by 5 each, so point 5 is at 500
        // with the value 25.
        Curve = g.Line(false, Ramp(0, 1000, 11, 0, 50));
        g.Set_xRange({0, 1000});
        g.Set_zLRange({0, 50});
        // Comes last, because the pixel positions used by the tests depend on the ranges set
        // above.
        g.Layout();
    }
    const TIntRect& G() const { return g.Get_GraphRects().Graph; }
    TGraphAnnot* Annot(const TIntRect& r, bool selected)
    {
        auto a = std::make_unique<TGraphAnnot>(&g, QStringLiteral("note"));
        a->Set_OuterRect(r);
        a->Set_Selected(selected);
        // Taken before the move, after which a is empty; the list then owns the annotation.
        TGraphAnnot* p = a.get();
        g.AnnotList().Add(std::move(a));
        return p;
    }
    TGraphMarkerLine* Marker(TMarkerTypes t, double x)
    {
        TGraphMarkerLine* m = g.Add_Marker(t, {x, 0}, nullptr);
        // Add_Marker leaves the new marker selected. The tests here start from unselected markers
        // and select on their own.
        m->Set_Selected(false);
        return m;
    }
    // Only presses, so a test can look at the gesture while it runs; the test has to end it with
    // CaptureReleased.
    void Press(QPoint p, bool ctrl = false)
    {
        TShiftState s;
        s.Ctrl = ctrl;
        g.MouseDown(mbLeft, s, p.x(), p.y());
    }
    void Drag(QPoint a, QPoint b) { g.Drag(a, b); }
    int32_t Px(double x) { return g.Px(x); }
};

// ------------------------------------------------------------------ rubber band

TEST(MarkerGraphRubberBand, SelectsOnlyTheFirstMarkersGroup)
{
    TGestureGraph f;
    // The band runs from 250 to 600 and so covers the markers at 300, 400 and 500, but not the one
    // at 900. The line at 300 comes first and sets the group, which leaves out the cross.
    TGraphMarkerLine* line = f.Marker(mt_Line, 300);
    TGraphMarkerLine* cross = f.Marker(mt_Cross, 400);
    TGraphMarkerLine* line2 = f.Marker(mt_Line, 500);
    TGraphMarkerLine* outside = f.Marker(mt_Line, 900);
    // a line marker spans the graph's height: the band reaches beyond it
    f.Drag({f.Px(250), f.G().Top - 4}, {f.Px(600), f.G().Bottom + 4});
    EXPECT_EQ(f.g.Get_SelType(), gis_Free);
    EXPECT_TRUE(line->Get_Selected());
    EXPECT_FALSE(cross->Get_Selected()); // another group than the first selected marker
    EXPECT_TRUE(line2->Get_Selected());
    EXPECT_FALSE(outside->Get_Selected());
}

TEST(MarkerGraphRubberBand, AnAnnotationInTheBandDeselectsAllMarkers)
{
    TGestureGraph f;
    TGraphMarkerLine* m = f.Marker(mt_Line, 300);
    m->Set_Selected(true);
    const int32_t l = f.Px(250);
    // Lies wholly inside the band, 10 to 60 pixels from its left edge.
    TGraphAnnot* a = f.Annot({l + 10, f.G().Top + 20, l + 60, f.G().Top + 50}, false);
    int fired = 0;
    // Adds 1 only for the annotation type, so other selection events do not disturb the count.
    f.g.FOnGraphItemSel = [&](void*, TObject*, TGraphItemSelTypes t) { fired += t == gis_SelectAnnot; };
    f.Drag({l, f.G().Top + 2}, {f.Px(600), f.G().Bottom - 2});
    EXPECT_TRUE(a->Get_Selected());
    EXPECT_FALSE(m->Get_Selected());
    EXPECT_EQ(fired, 1);
}

TEST(MarkerGraphRubberBand, AnEmptyClickDeselectsAndCtrlStartsNoBand)
{
    TGestureGraph f;
    TGraphMarkerLine* m = f.Marker(mt_Line, 300);
    m->Set_Selected(true);
    f.Press({f.Px(700), f.G().Top + 30}, true);
    EXPECT_EQ(f.g.Get_SelType(), gis_Free); // with Ctrl the platform drags the graph
    // Ends the press with Ctrl before the next one, so the second press starts from the free
    // state.
    f.g.CaptureReleased(true);
    f.Press({f.Px(700), f.G().Top + 30});
    EXPECT_EQ(f.g.Get_SelType(), gis_FocusRect);
    // Released without a move: the band has no extent, catches nothing and so clears the
    // selection.
    f.g.CaptureReleased(false);
    EXPECT_FALSE(m->Get_Selected());
}

// ------------------------------------------------------------------ annotations

TEST(MarkerGraphAnnots, PressWithoutMoveKeepsOnlyThePressedOneDragMovesAll)
{
    struct Case { const char* name; bool drag; };
    for (const Case c : {Case{"click", false}, Case{"drag", true}}) {
        TGestureGraph f;
        // Both annotations are 100 pixels wide and 50 high, as the right and bottom edges count.
        // They start 200 pixels apart, so a press in the middle of the first cannot hit the
        // second.
        const int32_t x0 = f.G().Left + 40, y0 = f.G().Top + 40;
        TGraphAnnot* a = f.Annot({x0, y0, x0 + 99, y0 + 49}, true);
        TGraphAnnot* b = f.Annot({x0 + 200, y0, x0 + 299, y0 + 49}, true);
        const TIntRect ra = a->Get_OuterRect(), rb = b->Get_OuterRect();
        const QPoint inside(x0 + 50, y0 + 25);
        // Pressing a selected annotation must leave the others selected for now, or they could not
        // be dragged along. Whether they lose their selection is decided on release: without a
        // move only the pressed one keeps it.
        f.Press(inside);
        ASSERT_EQ(f.g.Get_SelType(), gis_MoveAnnot) << c.name;
        if (c.drag) {
            f.g.MouseMove({}, inside.x() + 10, inside.y() + 10);
            f.g.MouseMove({}, inside.x() + 20, inside.y() + 12);
            f.g.MouseMove({}, inside.x() + 40, inside.y() + 20);
        }
        f.g.CaptureReleased(false);
        EXPECT_TRUE(a->Get_Selected()) << c.name;
        EXPECT_EQ(b->Get_Selected(), c.drag) << c.name;
        if (c.drag) {
            EXPECT_NE(a->Get_OuterRect().Left, ra.Left) << c.name;
            // The exact distance is left open; what counts is that both annotations shift by the
            // same amount.
            EXPECT_EQ(a->Get_OuterRect().Left - ra.Left, b->Get_OuterRect().Left - rb.Left) << c.name;
        } else {
            EXPECT_EQ(a->Get_OuterRect().Left, ra.Left) << c.name;
        }
    }
}

// ------------------------------------------------------------------ sizing

TEST(MarkerGraphSizing, RightAndBottomBandsResizeTheOuterFrame)
{
    struct Case { const char* name; TDirTypes side; int dx, dy; TGraphSizingDirTypes dir; };
    const Case cases[] = {{"right", dtRight, 30, 0, gsd_Horiz}, {"bottom", dtBottom, 0, -40, gsd_Vert}};
    for (const Case& c : cases) {
        TGestureGraph f;
        // Stays empty until the sizing callback runs, so a gesture that never reports is told
        // apart from one reporting a wrong size.
        std::optional<std::pair<TGraphSizingDirTypes, TWHRec>> got;
        f.g.Setup_Sizing(TDirSet{dtRight, dtBottom}, gsm_OuterFrame,
                         [&](void*, TGraphSizingDirTypes d, bool, TWHRec s) { got = std::make_pair(d, s); });
        // A copy of the frame before the gesture, from which the expected size is worked out.
        const TIntRect O = f.g.Get_OuterRect();
        // A right edge smaller than the left one marks an empty band.
        EXPECT_LT(f.g.Get_SizingBand(dtLeft).Right, f.g.Get_SizingBand(dtLeft).Left) << c.name; // not in the sizing set
        const TIntRect band = f.g.Get_SizingBand(c.side);
        const QPoint p((band.Left + band.Right) / 2, (band.Top + band.Bottom) / 2);
        f.g.MouseMove({}, p.x(), p.y());
        f.Press(p);
        ASSERT_EQ(f.g.Get_SelType(), gis_Sizing) << c.name;
        // The sizer line exists only while the gesture runs: it is there after the press and gone
        // after the release.
        EXPECT_FALSE(f.g.Get_SizerLine().isEmpty()) << c.name;
        f.g.MouseMove({}, p.x() + c.dx, p.y() + c.dy);
        f.g.CaptureReleased(false);
        EXPECT_TRUE(f.g.Get_SizerLine().isEmpty()) << c.name;
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(got->first, c.dir) << c.name;
        // Edges are inclusive, hence the 1. A frame from 0 to 399 is 400 wide, and dragging its
        // right band by 30 must report 430 with the height unchanged. The bottom case shrinks the
        // height by 40 and keeps the width.
        EXPECT_EQ(got->second.W, O.Right - O.Left + 1 + c.dx) << c.name;
        EXPECT_EQ(got->second.H, O.Bottom - O.Top + 1 + c.dy) << c.name;
    }
}

TEST(MarkerGraphSizing, NoSizingWithoutMovementOrWithDialogsOff)
{
    TGestureGraph f;
    int calls = 0;
    f.g.Setup_Sizing(TDirSet{dtRight}, gsm_GraphArea, [&](void*, TGraphSizingDirTypes, bool, TWHRec) { ++calls; });
    const TIntRect band = f.g.Get_SizingBand(dtRight);
    const QPoint p(band.Left + 1, (band.Top + band.Bottom) / 2);
    // Press and release at the same point change no size, so the callback must not run.
    f.Press(p);
    f.g.CaptureReleased(false);
    EXPECT_EQ(calls, 0);
    // The point that served as a handle before must no longer count as one.
    f.g.FNoDialogs = true;
    TDirTypes side;
    EXPECT_FALSE(f.g.IsOnSizingHandle(p, side));
}

// ------------------------------------------------------------------ editable curve points

/// A curve graph whose curve point 5 can be picked where it is drawn.
class TManuCurves : public TTestCurves
{
public:
    // Replaces the real hit test, so picking depends only on the position the test has stored in
    // CurveManu. On a miss it returns false and leaves aCurve as it was.
    bool IsPointOnCurve(QPoint Pos, TCurveDataGraph*& aCurve) override
    {
        // The distance is the sum of both offsets: 2 and 1 pixels still hit, 2 and 2 miss.
        if (!Manu || (Pos - Manu->CurveManu.P0).manhattanLength() > 3) return false;
        aCurve = Manu;
        return true;
    }
    // Not owned. While it is null no point can be picked, so a test sets it once the pixel
    // positions are filled in.
    TCurveDataGraph* Manu = nullptr;
};

TEST(MarkerGraphCurvePoint, DragMovesThePointVerticallyWithTheReadOut)
{
    TManuCurves g;
    TCurveDataGraph* c = g.Line(false, Ramp(0, 1000, 11, 0, 50));
    g.Set_xRange({0, 1000});
    g.Set_zLRange({0, 50});
    g.Layout();
    // The records convert values to pixels and are fetched after Layout, when ranges and
    // rectangles are settled.
    TGraphRangeRec RX, RZ;
    g.Get_xRangeEx(RX);
    g.Get_zLRangeEx(RZ);
    c->CurveManu.Typ = gmt_OnDot;
    // Describes point 5 as if the mouse had found it: P0 is its own position at 500 and 25, P_1
    // and P1 are its neighbours at 400 and 20 and at 600 and 30.
    c->CurveManu.Index = 5;
    c->CurveManu.Comp = 1;
    c->CurveManu.P_1 = {ValueToPixelX(400, RX), ValueToPixelY(20, RZ)};
    c->CurveManu.P0 = {ValueToPixelX(500, RX), ValueToPixelY(25, RZ)};
    c->CurveManu.P1 = {ValueToPixelX(600, RX), ValueToPixelY(30, RZ)};
    g.Manu = c;
    // A copy, so the later mouse positions do not depend on what the drag does to CurveManu.
    const QPoint p0 = c->CurveManu.P0;
    g.MouseDown(mbLeft, {}, p0.x(), p0.y());
    ASSERT_EQ(g.Get_SelType(), gis_CurveManu);
    EXPECT_EQ(g.Get_ManuCurve(), c);
    EXPECT_TRUE(g.GraphContextPopup(p0)); // no context menu over the picked curve
    const int32_t yTarget = ValueToPixelY(40, RZ);
    // Goes 30 pixels sideways as well, so the check after the release can show that the abscissa
    // ignores this.
    g.MouseMove({}, p0.x() + 30, (p0.y() + yTarget) / 2);
    g.MouseMove({}, p0.x() + 30, yTarget);
    EXPECT_TRUE(g.Get_MarkerLegend().ManuStr.startsWith(QStringLiteral("P:  x= "))) << g.Get_MarkerLegend().ManuStr.toStdString();
    QImage img(g.Get_Width(), g.Get_Height(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // Painted before the release, so the drawing of a running gesture is covered too.
    g.Paint(p); // the kept picture with the rubber lines over it
    p.end();
    g.CaptureReleased(false);
    // without Ctrl the point keeps its abscissa
    EXPECT_DOUBLE_EQ(c->Get_xAxisValue(5), 500);
    // The target is a whole pixel row, so the value read back can miss 40 by a rounding error;
    // hence the tolerance.
    EXPECT_NEAR(c->Get_Value_BodeType(btReal, 500, false, false).x, 40, 0.5);
}

// ------------------------------------------------------------------ curves out, in and settings

TEST(CurveGraphCurves, DeletingAndRemovingTakeTheCurveOutOfItsList)
{
    TGestureGraph f;
    TCurveDataGraph* right = f.g.Line(true, Ramp(0, 1000, 11, -5, 5));
    TCurveDataGraph* left2 = f.g.Line(false, Ramp(0, 1000, 11, 10, 20));
    f.g.Layout();
    // Counted after Layout, so the deletion below can be checked as a difference of one.
    const int32_t drawn = f.g.DrawCurveList().Count();
    // without an update the drawn curves forget the freed one: painting stays safe
    f.g.Delete_Curve(left2, true);
    EXPECT_EQ(f.g.Get_zLCurveDataList()->Get_NumCurves(), 1);
    EXPECT_EQ(f.g.DrawCurveList().Count(), drawn - 1);
    QImage img(f.g.Get_Width(), f.g.Get_Height(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // Draws from the shortened list; an entry left for the freed curve would be used here.
    f.g.Paint_Data(p);
    p.end();
    // This overload finds the curve by its ID instead of by pointer.
    f.g.Delete_Curve(right->Get_ID(), false);
    EXPECT_EQ(f.g.Get_zRCurveDataList()->Get_NumCurves(), 0);
    // A null curve has to be accepted. The cast states that the overload taking a curve is meant.
    f.g.Delete_Curve(static_cast<TCurveDataGraph*>(nullptr), false);
    // taken out, the curve is the caller's
    f.g.Remove_Curve(f.Curve);
    // Remove_Curve does not free the curve, so the test takes ownership and lets it go at the end
    // of the scope.
    std::unique_ptr<TCurveDataGraph> own(f.Curve);
    EXPECT_EQ(f.g.Get_zLCurveDataList()->Get_NumCurves(), 0);
    EXPECT_EQ(f.g.DrawCurveList().Count(), 0);
    // a curve's own delete goes through the graph
    TCurveDataGraph* c = f.g.Line(false, Ramp(0, 1000, 11, 0, 1));
    // Frees the curve by way of its graph, so c must not be used after this line.
    c->Delete();
    EXPECT_EQ(f.g.Get_zLCurveDataList()->Get_NumCurves(), 0);
}

TEST(CurveGraphCurves, CopiedListTakesConsecutiveColoursNumbersAndSorting)
{
    TGestureGraph f; // holds C1 with colour 0 and sorting 1
    TTestCurves source;
    // All source curves get colour 7, which would show up in the copies if the colour were simply
    // taken over.
    for (int i = 0; i < 3; ++i) source.Line(false, Ramp(0, 1000, 5, i, i + 1))->CurvePaintStyle.ColorIndex = 7;
    f.g.AddRightCurveDataList(*source.Get_zLCurveDataList());
    ASSERT_EQ(f.g.Get_zRCurveDataList()->Get_NumCurves(), 3);
    for (int i = 0; i < 3; ++i) {
        TCurveDataGraph* c = f.g.Get_zRCurveDataList()->Get_Curve(i);
        // The target already uses colour 0, number 1 and sorting 1. The three copies therefore
        // continue with colours 1 to 3, names C2 to C4 and sorting 2 to 4.
        EXPECT_EQ(c->CurvePaintStyle.ColorIndex, 1 + i) << i;
        EXPECT_EQ(c->Get_Curvename(), QStringLiteral("C%1").arg(2 + i)) << i;
        EXPECT_EQ(c->SortingIndex, 2 + i) << i;
        EXPECT_EQ(c->Get_OrdiLocation(), olt_Right) << i;
        // Different objects, so later changes to the target's curves do not touch the source.
        EXPECT_NE(c, source.Get_zLCurveDataList()->Get_Curve(i)) << i;
    }
    EXPECT_EQ(source.Get_zLCurveDataList()->Get_NumCurves(), 3); // the source keeps its curves
}

TEST(CurveGraphCurves, GraphPropertiesCarryTheOrdinatesButNoCurves)
{
    TGestureGraph source, target;
    // One setting for each ordinate and one for the graph itself, so that all three parts of the
    // transfer are checked.
    source.g.Set_zLBodeType(btLevel);
    source.g.Set_zRAxisType(dat_log);
    source.g.FShowOnlyLegends = true;
    target.g.AssignGraphProperties(&source.g);
    EXPECT_EQ(target.g.Get_zLBodeType(), btLevel);
    EXPECT_EQ(target.g.zRAxis().Get_AxisType(), dat_log);
    EXPECT_TRUE(target.g.FShowOnlyLegends);
    EXPECT_EQ(target.g.Get_zLCurveDataList()->Get_NumCurves(), 1); // its own curve, none of the source's
    EXPECT_EQ(target.g.Get_zLCurveDataList()->Get_Curve(0), target.Curve);
}

} // namespace

// ------------------------------------------------------------------ double click

TEST(MarkerGraphDoubleClick, TheFirstTargetHitOpensItsDialog)
{
    struct Hits { int ProcWin = 0, Marker = 0, Annots = 0, Area = 0; };
    TGestureGraph f;
    Hits h;
    // Keeps the whole set of dialogs. The hooks below refer to locals of this test, so the old set
    // is put back at the end.
    TGraphMarkerDialogs keep = GraphMarkerDialogs();
    GraphMarkerDialogs().ProcWin = [&](TWGraph_Marker*) { ++h.ProcWin; };
    GraphMarkerDialogs().EditMarker = [&](TWGraph_Marker*, TGraphMarkerLine*, T2Vector&) { ++h.Marker; return false; };
    // Adds the number of annotations handed over, so a result of 1 means one call with exactly the
    // annotation that was hit.
    GraphMarkerDialogs().EditAnnots = [&](TWGraph_Marker*, const std::vector<TGraphAnnot*>& l) { h.Annots += int(l.size()); };
    f.g.FOnDblClickGraphAreaProc = [&](void*, const QPoint&, TGraphAxisTypes, bool) { ++h.Area; };
    f.g.ProcWin().GenerallyEnabled = true;
    f.Marker(mt_Line, 300);
    const int32_t y = f.G().Top + 30;
    // Spans 60 pixels from 600 and encloses the row y, so the click 5 pixels from its left edge
    // lands inside.
    f.Annot({f.Px(600), y - 10, f.Px(600) + 60, y + 20}, false);
    auto dbl = [&](QPoint p) {
        TShiftState s;
        s.Double = true;
        f.g.MouseDown(mbLeft, s, p.x(), p.y());
        // Ends each press, so the next double click does not meet a gesture still running.
        f.g.CaptureReleased(false);
    };
    const int32_t pool = f.g.Get_PoolSize().W;
    dbl({f.G().Left - 2 - pool / 2, f.G().Top + pool});   // the processing window's left pool
    dbl({f.Px(300), y});                                   // the marker, inside the graph area
    dbl({f.Px(600) + 5, y});                               // the annotation
    dbl({f.Px(800), y});                                   // the free graph area
    // Four clicks and a count of 1 for each target: the marker and the annotation lie inside the
    // graph area, yet their clicks must not reach the area's handler as well.
    EXPECT_EQ(h.ProcWin, 1);
    EXPECT_EQ(h.Marker, 1);
    EXPECT_EQ(h.Annots, 1);
    EXPECT_EQ(h.Area, 1);
    GraphMarkerDialogs() = keep;
}

// ------------------------------------------------------------------ faults in the handlers

namespace {

/// A graph whose x range raises what the test sets.
class TFaultyRangeGraph : public TItemTestGraph
{
public:
    // Empty by default, in which case the graph behaves like its base class.
    std::function<void()> Fault;
    void Get_xRangeEx(TGraphRangeRec& RE) override
    {
        // Raised before the base class fills RE, so the caller is left without a range.
        if (Fault) Fault();
        TItemTestGraph::Get_xRangeEx(RE);
    }
};

} // namespace

TEST(MarkerHandlers, IgnoreAFailedCalculationButNoIndexOrAssertionFault)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Fault;
        // True when the exception has to reach the caller, false when the marker has to swallow
        // it.
        bool Raises;
    };
    const TCase cases[] = {
        {"division by zero", [] { throw EZeroDivide(); }, false},
        {"floating-point overflow", [] { throw EOverflow(); }, false},
        {"integer overflow", [] { throw EIntOverflow(); }, false},
        {"index out of range", [] { throw ERangeError(); }, true},
        {"list index", [] { throw EListError(7); }, true},
        {"assertion", [] { throw EAssertionFailed(QStringLiteral("XG_Marker_Items"), 1); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFaultyRangeGraph g;
        TGraphMarkerLine marker(&g);
        // Set only after the marker is built, so the fault meets the two calls under test and not
        // the constructor.
        g.Fault = c.Fault;
        if (c.Raises) {
            // These cases also prove that both calls do ask for the x range; without that, the
            // cases expecting no exception would pass without testing anything.
            EXPECT_ANY_THROW(marker.MoveMarker_Mouse({100, 100}, false, true));
            EXPECT_ANY_THROW(marker.Set_Absc({300, 0}));
        } else {
            EXPECT_NO_THROW(marker.MoveMarker_Mouse({100, 100}, false, true));
            EXPECT_NO_THROW(marker.Set_Absc({300, 0}));
        }
    }
}
