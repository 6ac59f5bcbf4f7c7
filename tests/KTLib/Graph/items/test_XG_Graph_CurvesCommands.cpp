// The curve graph's commands on the selection of its legend control:
// delete, duplicate, show and hide, moving to the other ordinate, the keys,
// the messages of the legend controls and dropped curves.

#include "XG_CurveDragObj.h"
#include "XG_Curves_Clip_Paste.h"
#include "XG_Graph_Curves.h"

#include "Platform/MsgBox.h"
#include "Platform/WinMessages.h"

#include "CurveGraphTestUtils.h"
#include "CurveLegendTestLink.h"

#include <gtest/gtest.h>

namespace {

// Runs the curve graph's selection commands without a window and checks curve counts, event
// counts, questions and notices. TCommandGraph gives a test three left curves, the last marked as
// a system curve, with a legend link and event counters attached to the graph before any curve is
// added. A test selects through Link, executes a command and then reads Count() and Events. The
// message log and the dialog hooks outlive a single test, so the constructor clears the log and
// tests reset the hooks they set.
struct TCommandGraph
{
    TCommandGraph() : Link(G), Events(G)
    {
        HeadlessMsgBox::Clear();
        A = G.Line(false, {{1, 1}, {2, 2}}, QStringLiteral("alpha"));
        B = G.Line(false, {{1, 3}, {2, 4}}, QStringLiteral("beta"));
        S = G.Line(false, {{1, 5}, {2, 6}}, QStringLiteral("system"));
        S->Set_CurveSourceType(gst_System);
    }
    int32_t Count() const
    {
        return G.Get_zLCurveDataList()->Get_NumCurves() + G.Get_zRCurveDataList()->Get_NumCurves();
    }
    // Must stay declared before Link and Events: both are built from G, and members are
    // initialised in declaration order.
    TTestCurves G;
    TTestLegendLink Link;
    TCurveEventCounts Events;
    TCurveDataGraph *A, *B, *S;
};

TEST(CurveDelete, OneCurveAsksWithItsLegend)
{
    // With yes the count drops from 3 to 2 and one Deleted event arrives; with no it stays at 3
    // without an event.
    for (bool yes : {true, false}) {
        TCommandGraph t;
        TConfirmRecorder confirm(yes);
        t.Link.Select({t.B});
        t.G.Execute_CurvesDelete();
        ASSERT_EQ(confirm.Texts.size(), 1);
        EXPECT_EQ(confirm.Texts[0], QStringLiteral("Curve: beta"));
        EXPECT_EQ(t.Count(), yes ? 2 : 3);
        EXPECT_EQ(t.Events.Deleted, yes ? 1 : 0);
    }
}

TEST(CurveDelete, ASystemCurveIsNotDeleted)
{
    TCommandGraph t;
    TMessageTestWindow window(t.G);
    TConfirmRecorder confirm(true);
    t.Link.Select({t.S});
    t.G.Execute_CurvesDelete();
    // The recorder would answer yes, so the empty list shows that the refusal comes before any
    // question.
    EXPECT_TRUE(confirm.Texts.isEmpty());
    EXPECT_EQ(window.Notices, QStringList{QStringLiteral("Processed and original curves cannot be deleted")});
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "told by the window, not by the graph";
    EXPECT_EQ(t.Count(), 3);
}

TEST(CurveDelete, SeveralCurvesAskOnceAndSkipTheProtectedOne)
{
    TCommandGraph t;
    TConfirmRecorder confirm(true);
    t.Link.Select({t.A, t.B, t.S});
    t.G.Execute_CurvesDelete();
    EXPECT_EQ(confirm.Texts, QStringList{QStringLiteral("(Multiple curves...)")});
    // Of the three selected curves alpha and beta go and the protected one stays. The events below
    // count the command, not the curves: two deletions give one Deleted and one SelChanged.
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.G.Get_zLCurveDataList()->Get_Curve(0), t.S);
    EXPECT_EQ(t.Events.Deleted, 1);
    EXPECT_EQ(t.Events.SelChanged, 1);
}

TEST(CurveCommands, DuplicateNegatesTheSortingIndexAndMarksACopy)
{
    TCommandGraph t;
    t.B->SortingIndex = 3;
    t.Link.Select({t.B});
    t.G.Execute_CurvesDuplicate();
    ASSERT_EQ(t.Count(), 4);
    std::vector<TCurveDataBase*> all;
    t.G.Get_AllCurves(all, false);
    auto* dup = static_cast<TCurveDataGraph*>(all.front()); // shown first
    EXPECT_EQ(dup->SortingIndex, -3);
    EXPECT_TRUE(dup->Get_IsCopy());
    EXPECT_EQ(dup->Get_NumPoints(), 2);
    // The copy does not take over the legend "beta"; with three curves present it gets the next
    // number, 4.
    EXPECT_EQ(dup->Get_Curvename(), QStringLiteral("C4"));
    EXPECT_NE(dup->Get_ColorIndex(), t.B->Get_ColorIndex());
    EXPECT_EQ(t.Link.Focused, t.B); // the focus stays on the original
    EXPECT_EQ(t.Events.Pasted, 1);
}

TEST(CurveCommands, ShowHideTogglesOnlyCurvesWithValidData)
{
    TCommandGraph t;
    // No points means no valid data. Hide is then set by hand, so the first command has something
    // to clear.
    TCurveDataGraph* empty = t.G.AddLeftCurve(0, false, QStringLiteral("empty"), false);
    empty->CurvePaintStyle.Hide = true;
    t.Link.Select({t.A, empty});
    t.G.Execute_CurvesShowHide(nullptr);
    // The first call hides alpha and shows the empty curve; the second shows alpha again and
    // leaves the empty one alone. Each call reports one event.
    EXPECT_TRUE(t.A->CurvePaintStyle.Hide);
    EXPECT_FALSE(empty->CurvePaintStyle.Hide);
    t.G.Execute_CurvesShowHide(nullptr);
    EXPECT_FALSE(t.A->CurvePaintStyle.Hide);
    EXPECT_FALSE(empty->CurvePaintStyle.Hide); // without valid data it stays shown
    EXPECT_EQ(t.Events.ShownHidden, 2);
}

TEST(CurveCommands, SwapToAnEmptyRightOrdinateTakesTheLeftSettingsFirst)
{
    TTestCurves g;
    TTestLegendLink link(g);
    // Both settings go to the left ordinate only, so finding them on the right after the swap
    // proves they were taken over.
    g.Set_zLBodeType(btLevel);
    g.Set_zLAxisType(dat_log);
    TCurveDataGraph* c = g.Line(false, {{1, 1}, {2, 2}});
    link.Select({c});
    EXPECT_TRUE(g.CanCurvesSwapAxis());
    g.Execute_CurvesSwapAxis();
    EXPECT_EQ(c->Get_OrdiLocation(), olt_Right);
    EXPECT_EQ(g.Get_zRCurveDataList()->Get_NumCurves(), 1);
    EXPECT_EQ(g.Get_zRBodeType(), btLevel);
    EXPECT_EQ(g.zRAxis().Get_AxisType(), dat_log);
}

TEST(CurveCommands, CopyCutNeedsASelection)
{
    TCommandGraph t;
    EXPECT_FALSE(t.G.CanCurvesCopyCut());
    t.Link.Select({t.A, t.S});
    EXPECT_TRUE(t.G.CanCurvesCopyCut());
    // True cuts. Alpha leaves the graph, while the system curve may be selected for copying but is
    // not removed, so 3 becomes 2.
    t.G.Execute_CurvesCopyCut(true);
    EXPECT_EQ(t.Count(), 2); // the system curve stays
    EXPECT_EQ(t.Events.Deleted, 1);
}

TEST(CurveKeys, EscapeClearsTheSelectionUnlessKeysAreOff)
{
    for (bool noKeys : {false, true}) {
        TCommandGraph t;
        t.G.FNoKeyBoard = noKeys;
        t.Link.Select({t.A, t.B});
        t.G.KeyDown(Qt::Key_Escape, false, false);
        EXPECT_EQ(t.G.NumSelectedCurves(), noKeys ? 2 : 0);
    }
}

TEST(CurveMessages, LegendAndAxisMessages)
{
    TCommandGraph t;
    int colorDialogs = 0;
    // The hook gets the first selected curve. Returning true accepts the index written to idx,
    // hence colour 11 below.
    GraphMarkerDialogs().CurveColors = [&](TWGraph_Base*, TCurveDataGraph* c, int32_t& idx, bool&) {
        ++colorDialogs;
        EXPECT_EQ(c, t.A);
        idx = 11;
        return true;
    };
    t.Link.Select({t.A, t.B});
    TWinMessageEvent colors(WM_GraphCurveColors, 0, 0);
    EXPECT_TRUE(t.G.HandleMessage(colors));
    EXPECT_EQ(colors.Result(), 1);
    EXPECT_EQ(colorDialogs, 1);
    EXPECT_EQ(t.A->Get_ColorIndex(), 11);
    // The hook refers to locals of this test and must not stay set after it returns.
    GraphMarkerDialogs().CurveColors = nullptr;

    TWinMessageEvent sel(WM_GraphLegendSelChange, 0, 0);
    EXPECT_TRUE(t.G.HandleMessage(sel));
    EXPECT_EQ(t.Events.SelChanged, 1);
    TWinMessageEvent none(WM_GraphLegendNoItem, 0, 0);
    EXPECT_TRUE(t.G.HandleMessage(none));
    EXPECT_EQ(t.G.NumSelectedCurves(), 0);

    // an axis the curve graph has no range of only reports a change
    int ranges = 0;
    t.G.FOnRangeSet = [&](void*, TGraphRangeTypes) { ++ranges; };
    // Earlier messages may already have counted, so the check compares with this value instead of
    // a fixed number.
    const int modified = t.Events.Modified;
    TWinMessageEvent other(WM_GraphResetRange, 1, 0);
    EXPECT_TRUE(t.G.HandleMessage(other));
    EXPECT_EQ(ranges, 0);
    EXPECT_EQ(t.Events.Modified, modified + 1);
    TWinMessageEvent left(WM_GraphResetRange, gar_zLAxis, 0);
    EXPECT_TRUE(t.G.HandleMessage(left));
    EXPECT_EQ(ranges, 1);
}

TEST(CurveDrop, DroppedCurvesArePastedAsCopies)
{
    TCommandGraph src;
    TTestCurves target;
    TCurveEventCounts ev(target);
    // The drag object only refers to the curves of src, so src must live as long as the drop can
    // happen.
    TCurveDragObj drag(nullptr, &src.G);
    drag.Add_Curve(src.A);
    drag.Add_Curve(src.S);
    EXPECT_TRUE(target.DragOver(&drag));
    target.Do_DragDrop(&drag);
    ASSERT_EQ(target.Get_zLCurveDataList()->Get_NumCurves(), 2);
    EXPECT_TRUE(target.Get_zLCurveDataList()->Get_Curve(0)->Get_IsCopy());
    EXPECT_EQ(src.Count(), 3); // the source keeps its curves
    // Two curves in one drop give one Pasted event.
    EXPECT_EQ(ev.Pasted, 1);

    // a cancelled drop ends silently
    SetPasteCurvesDialog([](TWGraph_Curves&, int32_t, int32_t&, TOrdiLocTypes&) { return false; });
    EXPECT_NO_THROW(target.Do_DragDrop(&drag));
    // The dialog is set globally; an empty function takes the refusing one away again for later
    // tests.
    SetPasteCurvesDialog({});
    EXPECT_EQ(target.Get_zLCurveDataList()->Get_NumCurves(), 2);
    EXPECT_EQ(ev.Pasted, 1);
}

} // namespace
