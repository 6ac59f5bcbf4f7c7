// Graph items of the graph library: click selection and read-outs, the
// markers, the processing window and the graph styles.

#include "XG_GraphItemBase.h"
#include "XG_GraphStyles.h"
#include "XG_Marker_Items.h"
#include "XG_Marker_ProcWin.h"

#include "ItemTestGraph.h"
#include "Platform/List.h"
#include "W_Stream.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A box item hit inside its rectangle.
class TBoxItem : public TGraphItemBase
{
public:
    // The item gets no graph, so the selection functions run on the hit test, the group and the
    // selection flags alone.
    TBoxItem(const TIntRect& r, int32_t group = 0) : TGraphItemBase(gi_User1, nullptr), R(r), Group(group) {}
    void StreamWriter(TWStreamer&) const override {}
    void StreamReader(TWStreamer&) override {}
    std::unique_ptr<TGraphItemBase> Duplicate() override { return nullptr; }
    TGraphSet SuitableFor() const override { return {}; }
    bool CheckForClick(QPoint p) override { return PtInRectIncl(R, p); }
    int32_t GetGroup() const override { return Group; }
    TIntRect R;
    int32_t Group;
};

} // namespace

TEST(GraphItemSelection, PlainClickOnOneOfTwoSelectedKeepsBothPending)
{
    TBoxItem a({0, 0, 10, 10}), b({20, 0, 30, 10});
    // The list holds plain pointers to the items on the stack, which outlive it because they are
    // declared first.
    TList list;
    list.Add(&a);
    list.Add(&b);
    a.Set_Selected(true);
    b.Set_Selected(true);
    bool single = true;
    EXPECT_TRUE(ClickSelectGraphItems(list, {5, 5}, false, single));
    EXPECT_TRUE(a.Get_Selected());
    EXPECT_TRUE(b.Get_Selected());
    // The click does not deselect b at once but marks it with DoSelect = -1. DeSelectGraphItems
    // then carries the mark out and sets it back to 0, so the two calls belong together in this
    // order.
    EXPECT_EQ(b.DoSelect, -1);
    EXPECT_FALSE(single);
    EXPECT_TRUE(DeSelectGraphItems(list, false));
    EXPECT_TRUE(a.Get_Selected());
    EXPECT_FALSE(b.Get_Selected());
    EXPECT_EQ(b.DoSelect, 0);
}

// In these cases a is selected and the click lands on b. Adding works within one group: when b is
// in group 1 and a in group 0, the add flag has no effect and b ends up selected alone.
TEST(GraphItemSelection, ClicksOnUnselectedAndOtherGroups)
{
    struct Case
    {
        const char* Name;
        bool Add;
        int32_t GroupB;
        bool ExpectA, ExpectB;
    };
    const Case cases[] = {
        {"plain click selects alone", false, 0, false, true},
        {"add-click gathers the group", true, 0, true, true},
        {"add-click on another group is plain", true, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBoxItem a({0, 0, 10, 10}), b({20, 0, 30, 10}, c.GroupB);
        TList list;
        list.Add(&a);
        list.Add(&b);
        a.Set_Selected(true);
        bool single = false;
        ClickSelectGraphItems(list, {25, 5}, c.Add, single);
        // mouse-up: pending selections join, pending deselections leave
        if (b.DoSelect == 1) b.Set_Selected(true);
        DeSelectGraphItems(list, false);
        EXPECT_EQ(a.Get_Selected(), c.ExpectA);
        EXPECT_EQ(b.Get_Selected(), c.ExpectB);
    }
}

TEST(GraphItemReadOut, Texts)
{
    const TDeciUnitsRec du{2, ut_SCI};
    // A zero as first value would mean a division by zero in the ratio, so the text shows "oo" in
    // place of a number.
    EXPECT_EQ(FormatMarkerRz(0, 5, btAmpl, du), QStringLiteral("rz=oo"));
    EXPECT_EQ(FormatMarkerRz(1, 5, btAmplPhase, du), QString());
    EXPECT_FALSE(FormatMarkerDx(0, 5, du).contains(QStringLiteral("rx=")));
    EXPECT_TRUE(FormatMarkerDx(2, 5, du).contains(QStringLiteral("rx=")));
    TGraphMarkerLegendRec L;
    EXPECT_EQ(MarkerLegendText(L), QString());
    L.ProcWinStr = QStringLiteral("W:  x");
    EXPECT_EQ(MarkerLegendText(L), QStringLiteral("W:  x"));
    L.MarkerStr = QStringLiteral("x= 1");
    EXPECT_EQ(MarkerLegendText(L), QStringLiteral("x= 1;   W:  x"));
    // One step of 1 beyond 179.8 passes the upper end of 180 and wraps round by 360 degrees, which
    // lands on the whole step -179.
    EXPECT_EQ(StepAngle(-180, 180, 179.8, 1), -179);
}

TEST(GraphMarkers, PolarLineDirections)
{
    TItemTestGraph g(gt_Polar);
    TGraphMarkerLine m(&g);
    const QPoint c = g.Get_GraphCenter();
    // Pixel y grows downwards, so an end point with a smaller y lies above the centre. Angle 0
    // thus points up and 90 points left: angles run counter-clockwise.
    m.Set_Absc({0, 0});
    EXPECT_EQ(m.Get_Points().X1, c.x());
    EXPECT_LT(m.Get_Points().Y1, c.y());
    m.Set_Absc({90, 0});
    EXPECT_LT(m.Get_Points().X1, c.x());
    EXPECT_EQ(m.Get_Points().Y1, c.y());
}

TEST(GraphMarkers, DraggedOutIsMarkedAndDrawnRed)
{
    TItemTestGraph g;
    TGraphMarkerLine m(&g);
    m.Set_Absc({500, 0});
    m.Set_Selected(true);
    const TIntRect G = g.Get_GraphRects().Graph;
    // The drag starts on the line itself, so the line follows the pointer without a sideways
    // offset.
    m.SetClickOffset({m.Get_Points().X0, 100});
    // Four pixels left of the graph rectangle is outside and sets the mark. Moving back to ten
    // pixels inside clears it again, so the mark follows the current position and the item still
    // exists in between.
    m.MoveMarker_Mouse({G.Left - 4, 100}, false, true);
    EXPECT_TRUE(m.ToBeDeleted());
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    m.Draw(p, pmCopy);
    // Painting is ended before the pixels of the image are read.
    p.end();
    // the handle above the line's top end is red
    EXPECT_EQ(img.pixelColor(m.Get_Points().X0, m.Get_Points().Y1 - 2), QColor(Qt::red));
    m.MoveMarker_Mouse({G.Left + 10, 100}, false, true);
    EXPECT_FALSE(m.ToBeDeleted());
}

TEST(GraphMarkers, DuplicateAtRightEndGoesLeft)
{
    TItemTestGraph g;
    TGraphMarkerLine m(&g);
    m.Set_Absc({1000, 0});
    auto d = m.Duplicate();
    // From 1000, the right end, the copy is placed 10 lower, as a place further right would lie
    // outside the range.
    EXPECT_DOUBLE_EQ(static_cast<TGraphMarkerLine*>(d.get())->Get_Absc().x, 990);
}

TEST(GraphMarkers, StreamKeepsOnlyTheAbscissaOfALine)
{
    // A cross is written and a line reads the block, so both kinds share one layout. The line
    // takes x = 300 and drops y = 400, which has no meaning for it.
    TItemTestGraph g;
    TGraphMarkerCross c(&g);
    c.Set_Absc({300, 400});
    auto S = TWStreamer::Create_Memory();
    c.StreamWriter(*S);
    S->Reset();
    TGraphMarkerLine l(&g);
    l.StreamReader(*S);
    EXPECT_EQ(l.Get_Absc().x, 300);
    EXPECT_EQ(l.Get_Absc().y, 0);
}

TEST(ProcessingWindow, Weights)
{
    TItemTestGraph g;
    TGraphProcWin w(&g);
    w.GenerallyEnabled = true;
    struct Case
    {
        const char* Name;
        TGraphProcWinRec P;
        bool Rect;
        double x, expected;
    };
    // The window rises from 0 at v1sub = 100 to 1 at v1main = 200 along a cosine. Half way, at
    // 150, the weight is (1 - cos(90°)) / 2 = 0.5.
    TGraphProcWinRec hann;
    hann.Active = true;
    hann.SideType = pwst_Up;
    hann.WinType1 = pwt_Cos;
    hann.v1sub = 100;
    hann.v1main = 200;
    // A rectangular band from 100 to 200. A point exactly on an edge weighs 0.5, and outside the
    // band the weight is 0, but just while ApplyRectWin is set; without it the point at 50 keeps
    // the weight 1.
    TGraphProcWinRec band;
    band.Active = true;
    band.SideType = pwst_Both;
    band.v1main = 100;
    band.v2main = 200;
    TGraphProcWinRec off = band;
    off.Active = false;
    const Case cases[] = {
        {"hann below", hann, false, 99, 0},     {"hann middle", hann, false, 150, 0.5},
        {"hann inner", hann, false, 200, 1},    {"hann pass", hann, false, 500, 1},
        {"band edge low", band, true, 100, 0.5}, {"band edge high", band, true, 200, 0.5},
        {"band inside", band, true, 150, 1},    {"band below", band, true, 50, 0},
        {"band above", band, true, 250, 0},     {"band no rect", band, false, 50, 1},
        {"inactive", off, true, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        w.SetParamRec(c.P);
        w.ApplyRectWin = c.Rect;
        EXPECT_NEAR(w.Calc_Window(c.x), c.expected, 1e-12);
    }
    w.SetParamRec(off);
    // An inactive window has no bounds: both getters return false and must not write to the
    // argument, which the 42 makes visible.
    double x = 42;
    EXPECT_FALSE(w.Get_LowerBound(x));
    EXPECT_FALSE(w.Get_UpperBound(x));
    EXPECT_EQ(x, 42);
}

TEST(ProcessingWindow, VersionOneBlockKeepsNewerFlags)
{
    TItemTestGraph g;
    TGraphProcWin w(&g);
    // The block below has neither of these two flags, so the values set here have to survive the
    // read.
    w.Set_OnlyOnSelectedCurves(false);
    w.Set_OnlyPhase(true);
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    // Four different numbers tell the bounds apart; the first one written is v1main.
    for (double v : {1.0, 2.0, 3.0, 4.0}) S->WriteZahl(v);
    for (int i = 0; i < 3; ++i) S->WriteInt(0);
    S->WriteBoolean(true);
    S->WriteDummyBytes(1);
    S->WriteBoolean(true);
    S->WriteBoolean(true);
    S->WriteEnd();
    S->Reset();
    w.StreamReader(*S);
    EXPECT_FALSE(w.Get_OnlyOnSelectedCurves());
    EXPECT_TRUE(w.GetOnlyPhase());
    EXPECT_EQ(w.Get_ParamRec().v1main, 1);
}

TEST(ProcessingWindow, CtrlClickOnPoolTwoMakesHannLowPass)
{
    TItemTestGraph g;
    TGraphProcWin w(&g);
    w.GenerallyEnabled = true;
    const TIntRect pool = w.Get_ClickRectPool2(false);
    // EnableFromPoolClick works on the pool that MouseDownCheck has found, so the order matters,
    // and an ASSERT stops the test if the hit fails.
    ASSERT_TRUE(w.MouseDownCheck({pool.Left, pool.Top + 1}, true));
    ASSERT_TRUE(w.EnableFromPoolClick(true));
    const TGraphProcWinRec& P = w.Get_ParamRec();
    EXPECT_TRUE(w.Get_Active());
    EXPECT_EQ(P.SideType, pwst_Down);
    EXPECT_EQ(P.WinType2, pwt_Cos);
    // Main and sub bound both start at 1000, the upper end of the axis, so the new window has no
    // slope until a bound is dragged.
    EXPECT_EQ(P.v2main, 1000);
    EXPECT_EQ(P.v2sub, 1000);
    EXPECT_TRUE(w.Create_Legend().startsWith(QStringLiteral("x21= ")));
}

TEST(ProcessingWindow, DraggingLowerPastUpperPushesIt)
{
    TItemTestGraph g;
    TGraphProcWin w(&g);
    w.GenerallyEnabled = true;
    TGraphProcWinRec P;
    P.Active = true;
    P.SideType = pwst_Both;
    P.v1sub = P.v1main = 100;
    P.v2main = P.v2sub = 300;
    w.SetParamRec(P);
    w.ResizeMarker();
    TGraphRangeRec RE;
    g.Get_xRangeEx(RE);
    TGraphProcWinRec Q = w.Get_ParamRec();
    // The function changes the record passed in, here the copy Q, and not the window item. Moving
    // the lower bound from 100 to 500 passes the upper one at 300, which is pushed above 500
    // together with its sub bound so that the order of the bounds holds.
    AdjustProcWinBounds(gpwc_Main1, TGraphProcWinCompSet{gpwc_Main1}, 5, 500, RE, Q);
    EXPECT_EQ(Q.v1main, 500);
    EXPECT_GT(Q.v2main, 500);
    EXPECT_GE(Q.v2sub, Q.v2main);
}

TEST(GraphStyles, AssignAndMerge)
{
    TGraphStyle_Layout a(QStringLiteral("A")), b(QStringLiteral("B"));
    a.Init_Base();
    b.Init_Base();
    // A size set on the target beforehand shows that Assign overwrites it, while name and ID of
    // the target stay its own.
    b.FFont.Size = 17;
    b.Assign(a, true);
    EXPECT_EQ(b.Get_Stylename(), QStringLiteral("B"));
    EXPECT_NE(b.Get_ID(), a.Get_ID());
    EXPECT_EQ(b.FFont.Size, a.FFont.Size);

    // derived changed its font size; the ancestor changes font, grid and ranges
    TGraphStyle_Layout oldAnc, newAnc, derived;
    oldAnc.Init_Base();
    newAnc.Init_Base();
    derived.Init_Base();
    derived.FFont.Size = oldAnc.FFont.Size + 3;
    derived.FDefRange.Cartesian.xAxis.Range = {7, 8};
    newAnc.FFont.Size = oldAnc.FFont.Size + 1;
    newAnc.FGrid.GraphLineWidth = oldAnc.FGrid.GraphLineWidth + 2;
    newAnc.FDefRange.Cartesian.xAxis.Range = {1, 2};
    // A three-way merge: a group that still equals the old ancestor takes the new one's values, as
    // the grid does, and a changed group keeps its own, as the font does. The default ranges are
    // the exception in this call: {7, 8} was changed too, yet {1, 2} replaces it.
    derived.Assign_Compare(newAnc, oldAnc, true);
    EXPECT_EQ(derived.FFont.Size, oldAnc.FFont.Size + 3);
    EXPECT_EQ(derived.FGrid.GraphLineWidth, newAnc.FGrid.GraphLineWidth);
    EXPECT_EQ(derived.FDefRange.Cartesian.xAxis.Range, (TMinMaxRec{1, 2}));

    TGraphStyle_Picture pic;
    // A picture style cannot be the ancestor of a layout style, so no ancestor is set.
    derived.Assign_NewAncestor(pic);
    EXPECT_FALSE(derived.HasAncestor());
    EXPECT_TRUE(derived.HasSameValues(derived));
}
