// The legend list and the legend tree of a curve graph, driven as a user
// drives them: the entries in the curves' order (copies behind their
// sources), the selection the graph works on, double clicks on the line
// sample and on the text, releases over no entry, keys, check boxes that
// show and hide curves, item hints, and curves dragged onto another graph.

#include "XG_DragObjs.h"

#include "CurveLegendTestLink.h"
#include "LegendTestWindows.h"
#include "Screenshot.h"

#include "Platform/KeyState.h"
#include "Platform/WinMessages.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using TListWindow = TLegendTestWindow<TWGListbox>;
using TTreeWindow = TLegendTestWindow<TWGTreeview>;

TEST(LegendList, EmptyListAndColumnLimits)
{
    TListWindow t;
    // -1 stands for a list without entries; a list with entries of which none is selected gives 0,
    // as the next test shows.
    EXPECT_EQ(t.Legend->NumSelectedCurves(), -1);
    EXPECT_EQ(t.Legend->GetSelOrFirstCurve(), nullptr);
    EXPECT_EQ(t.Legend->NumLegends(false), 0);
    EXPECT_EQ(t.Legend->Get_Curve(0), nullptr);
    // The column number is clamped to 0 .. 255 and not refused: 300 becomes 255 and -1 becomes 0.
    const struct
    {
        const char* Name;
        int32_t Asked, Set;
    } cases[] = {{"above the limit", 300, 255}, {"negative", -1, 0}, {"within", 3, 3}, {"the limit", 255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        t.Legend->Set_NumColumns(c.Asked);
        EXPECT_EQ(t.Legend->Get_NumColumns(), c.Set);
    }
}

TEST(LegendList, FirstCurveTakesTheFocusAndHiddenCurvesAreNotCounted)
{
    TListWindow t;
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    // The hidden curve keeps its entry in the list. It counts in NumLegends(false), which gives 3,
    // but not in NumLegends(true), which gives 2.
    t.Curve(QStringLiteral("Delay line"), 80)->CurvePaintStyle.Hide = true;
    t.Curve(QStringLiteral("Subwoofer"), 70, true);
    t.Update();
    EXPECT_EQ(t.Legend->NumLegends(false), 3);
    EXPECT_EQ(t.Legend->NumLegends(true), 2);
    EXPECT_EQ(t.Legend->NumSelectedCurves(), 0);
    EXPECT_EQ(t.Legend->GetSelCurve(), nullptr);
    // This call changes the list: with no curve selected it makes the first one current. So
    // GetSelCurve gives null before it and the first curve after it, and the order of these lines
    // matters.
    EXPECT_EQ(t.Legend->GetSelOrFirstCurve(), a);
    EXPECT_EQ(t.Legend->GetSelCurve(), a);
    // With three entries the valid rows are 0 to 2. Rows outside give null, so callers have to
    // check.
    EXPECT_EQ(t.Legend->Get_Curve(3), nullptr);
    EXPECT_EQ(t.Legend->Get_Curve(-1), nullptr);
}

/// Both legend controls list a copy right behind its source after the
/// graph duplicated the selected curves, and renumber the curves 1..n.
template <class W>
void CheckDuplicatesStandBehindTheirSources()
{
    W t;
    std::vector<TCurveDataGraph*> c;
    for (const char* n : {"A", "B", "C", "D", "E"}) c.push_back(t.Curve(QString::fromLatin1(n), 90));
    t.Update();
    EXPECT_EQ(t.Legends(), QStringList({"A", "B", "C", "D", "E"}));
    // B stands in the middle and E at the end, so a copy has to be put between two entries as well
    // as after the last one.
    t.Legend->Set_CurveSelected(c[1], true);
    t.Legend->Set_CurveSelected(c[4], true);
    ASSERT_EQ(t.Graph->NumSelectedCurves(), 2);
    t.Graph->Execute_CurvesDuplicate();
    EXPECT_EQ(t.Legends(), QStringList({"A", "B", "B", "C", "D", "E", "E"}));
    std::vector<int32_t> idx;
    // The rows are read through the item model, which list and tree both have, so one check serves
    // both. The copies push the later curves back: C goes from 3 to 4 and D from 4 to 6 less one,
    // which is 5.
    for (int i = 0; i < 7; ++i) idx.push_back(LegendCurveOf(t.Legend->model()->index(i, 0))->SortingIndex);
    EXPECT_EQ(idx, std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7}));
    // the copy behind a source is the new curve, the selection is kept
    EXPECT_TRUE(LegendCurveOf(t.Legend->model()->index(2, 0))->Get_IsCopy());
    EXPECT_FALSE(LegendCurveOf(t.Legend->model()->index(1, 0))->Get_IsCopy());
    EXPECT_TRUE(t.Legend->Get_CurveSelected(c[1]));
    EXPECT_TRUE(t.Legend->Get_CurveSelected(c[4]));
}

TEST(LegendList, DuplicatesStandBehindTheirSources) { CheckDuplicatesStandBehindTheirSources<TListWindow>(); }
TEST(LegendTree, DuplicatesStandBehindTheirSources) { CheckDuplicatesStandBehindTheirSources<TTreeWindow>(); }

TEST(LegendList, DoubleClickOnTheSampleAsksForColoursOnTheTextDuplicates)
{
    // two columns of 150 pixels, three entries each
    TListWindow t(300);
    t.Legend->setFixedHeight(60);
    // The number of columns is set in the graph's style, not on the list. The update carries it
    // over, which the assertion on Get_NumColumns confirms.
    t.Graph->Get_LayoutStyle().FCurves.NumColumns = 2;
    for (const char* n : {"Main L", "Main R", "Front fill", "Delay", "Sub"}) t.Curve(QString::fromLatin1(n), 90);
    t.Update();
    t.Show();
    ASSERT_EQ(t.Legend->Get_NumColumns(), 2);
    ASSERT_EQ(t.Legend->viewport()->width(), 300);
    // The line sample takes up four font sizes at the left of each column. With a font of 12
    // pixels that is 48, so x = 10 within a column hits the sample and x = 68 the text.
    const int zone = 4 * QFontInfo(t.Legend->font()).pixelSize();
    // The next two limits keep the cases honest for whatever font the machine has: 10 must lie
    // inside the sample, and the sample must end inside its column.
    ASSERT_GT(zone, 10);
    ASSERT_LT(zone, 150 - 10);
    const int y = t.RowRect(3).center().y();
    ASSERT_GE(t.RowRect(3).left(), 150) << "the fourth entry opens the second column";
    const struct
    {
        const char* Name;
        int X;
        bool Colours;
    } cases[] = {{"160 mod 150 = 10, on the sample", 160, true},
                 {"the first column's sample", 8, true},
                 {"on the text", 150 + zone + 20, false}};
    // The text case has to stay last, since it adds a curve and so moves the entries behind it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int curves = t.Legend->NumLegends(false);
        const int yy = c.X < 150 ? t.RowRect(0).center().y() : y;
        LegendDoubleClick(t.Legend, QPoint(c.X, yy));
        // Colours are asked for by a message posted to the graph window. No events run here, so it
        // is still pending and can be counted.
        EXPECT_EQ(PendingMessageCount(t.GraphWin, WM_GraphCurveColors), c.Colours ? 1 : 0);
        EXPECT_EQ(t.Legend->NumLegends(false), curves + (c.Colours ? 0 : 1));
        // Taken out of the queue unhandled, so that the next case starts its count at zero.
        RemovePendingMessage(t.GraphWin, WM_GraphCurveColors);
        // Duplicating works on the selected curves, so a selection left over from one case would
        // change the number of copies in the next.
        t.Legend->UnSelectAll();
    }
    Screenshot(&t.Window, QStringLiteral("legend_list_columns"));
}

TEST(LegendList, DoubleClickOnAHiddenCurveShowsTheSelectedOnes)
{
    TListWindow t;
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    a->CurvePaintStyle.Hide = true;
    t.Update();
    t.Show();
    // On a hidden curve the double click shows it again, even on the sample or the text, and asks
    // for no colours.
    LegendDoubleClick(t.Legend, t.RowRect(0).center());
    EXPECT_FALSE(a->CurvePaintStyle.Hide);
    EXPECT_EQ(PendingMessageCount(t.GraphWin, WM_GraphCurveColors), 0);
}

/// A release over no entry deselects every curve; over an entry the graph
/// hears of the new selection.
template <class W>
void CheckReleases(uint32_t aOverEntry)
{
    // aOverEntry is the message the control posts after a release over an entry, or 0 for a
    // control that tells the graph directly.
    W t;
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    t.Curve(QStringLiteral("Subwoofer"), 80);
    t.Update();
    t.Show();
    int changed = 0;
    t.Graph->FOnSelChangedCurves = [&](void*) { ++changed; };
    LegendClick(t.Legend, t.RowRect(0).center());
    EXPECT_TRUE(t.Legend->Get_CurveSelected(a));
    // The list has already reported the change here, while the tree's message is still waiting in
    // the queue.
    if (aOverEntry) EXPECT_EQ(PendingMessageCount(t.GraphWin, aOverEntry), 1);
    else EXPECT_EQ(changed, 1);
    QApplication::processEvents();
    // After the events both controls must have reported exactly once: the tree now, the list not a
    // second time.
    EXPECT_EQ(changed, 1);
    t.Legend->Set_CurveSelected(a, true);
    // The point lies below the two entries. The release only posts a message, so the selection is
    // cleared when the events run and not before.
    LegendMouse(t.Legend, QEvent::MouseButtonRelease, QPoint(10, 300));
    EXPECT_EQ(PendingMessageCount(t.GraphWin, WM_GraphLegendNoItem), 1);
    QApplication::processEvents();
    EXPECT_EQ(t.Graph->NumSelectedCurves(), 0);
}

TEST(LegendList, ReleasesSelectOrDeselect) { CheckReleases<TListWindow>(0); }
TEST(LegendTree, ReleasesSelectOrDeselect) { CheckReleases<TTreeWindow>(WM_GraphLegendSelChange); }

TEST(LegendList, EscapeDeselectsAndDeleteDeletesAfterTheQuestion)
{
    TListWindow t;
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    TCurveDataGraph* b = t.Curve(QStringLiteral("Subwoofer"), 80);
    t.Update();
    t.Show();
    t.Legend->Set_CurveSelected(a, true);
    LegendKey(t.Legend, Qt::Key_Escape);
    EXPECT_EQ(t.Graph->NumSelectedCurves(), 0);
    // Answers the question with yes and records its text. It has to stand before the Delete key,
    // which asks at once.
    TConfirmRecorder confirm(true);
    t.Legend->Set_CurveSelected(b, true);
    LegendKey(t.Legend, Qt::Key_Delete);
    EXPECT_EQ(confirm.Texts, QStringList({QStringLiteral("Curve: Subwoofer")}));
    EXPECT_EQ(t.Legends(), QStringList({QStringLiteral("Main array")}));
}

TEST(LegendList, DestroyedCurveLeavesAnEmptyEntryUntilTheUpdate)
{
    TListWindow t;
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    t.Curve(QStringLiteral("Subwoofer"), 80);
    t.Update();
    // The curve is deleted without a redraw. The list keeps its row but holds no curve for it, so
    // Get_Curve(0) gives null although row 0 exists, and the row counts only in NumLegends(false).
    t.Graph->Delete_Curve(a, true);
    EXPECT_EQ(t.Legend->NumLegends(false), 2);
    EXPECT_EQ(t.Legend->NumLegends(true), 1);
    EXPECT_EQ(t.Legend->Get_Curve(0), nullptr);
    t.Graph->RedrawLegends();
    EXPECT_EQ(t.Legends(), QStringList({QStringLiteral("Subwoofer")}));
}

TEST(LegendList, GraphGoneBeforeTheList)
{
    EnsureTestApp<QApplication>();
    // Held by a pointer so that the graph can be destroyed while both controls still live, the
    // reverse of the usual order on the stack.
    auto g = std::make_unique<TWGraph_Curves>();
    TWGListbox list;
    TWGTreeview tree;
    list.Set_Graph(g.get());
    tree.Set_Graph(g.get());
    g->AddLeftCurve(2, false, QStringLiteral("Main"), false);
    g->RedrawLegends();
    ASSERT_EQ(list.count(), 1);
    // The dying graph has to detach itself from both controls. Otherwise they would keep a
    // dangling pointer and the key below would use it.
    g.reset();
    EXPECT_EQ(list.Get_Graph(), nullptr);
    EXPECT_EQ(tree.Get_Graph(), nullptr);
    EXPECT_EQ(list.count(), 0);
    LegendKey(&list, Qt::Key_Delete); // nothing to do without a graph
}

TEST(LegendTree, UncheckingANodeHidesItsCurveCheckingShowsIt)
{
    TTreeWindow t;
    t.Legend->SetShowCheckboxes(true);
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    TCurveDataGraph* b = t.Curve(QStringLiteral("Subwoofer"), 80);
    t.Update();
    t.Show();
    int shownHidden = 0;
    t.Graph->FOnAfterShowHideCurves = [&](void*) { ++shownHidden; };
    // a click on the check box, as the style places it
    QStyleOptionViewItem opt;
    // The box position is asked from the style, as it differs from style to style. The check
    // indicator feature has to be set, or the style reserves no room for a box.
    opt.initFrom(t.Legend->viewport());
    opt.rect = t.RowRect(1);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = t.Legend->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, t.Legend);
    LegendClick(t.Legend, box.center());
    // Lets a change that the tree passes on through the event queue reach the graph before the
    // checks.
    QApplication::processEvents();
    EXPECT_TRUE(b->CurvePaintStyle.Hide);
    EXPECT_FALSE(a->CurvePaintStyle.Hide);
    EXPECT_EQ(shownHidden, 1);
    EXPECT_EQ(t.Legend->NumLegends(true), 1);
    auto* node = t.Legend->CurveToNode(b);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->checkState(0), Qt::Unchecked);
    Screenshot(&t.Window, QStringLiteral("legend_tree"));
    // Setting the state from code takes the same way as the click: the curve is shown and the
    // graph reports a second time.
    node->setCheckState(0, Qt::Checked);
    QApplication::processEvents();
    EXPECT_FALSE(b->CurvePaintStyle.Hide);
    EXPECT_EQ(shownHidden, 2);
}

TEST(LegendTree, CurveLookupsBySortingIndexAndNode)
{
    TTreeWindow t;
    TCurveDataGraph* a = t.Curve(QStringLiteral("Main array"), 90);
    TCurveDataGraph* b = t.Curve(QStringLiteral("Subwoofer"), 80, true);
    t.Update();
    // The tree looks a curve up by its sorting index, which starts at 1, so 2 is the second curve.
    // The list counts rows from 0 instead.
    EXPECT_EQ(t.Legend->Get_Curve(2), b);
    EXPECT_EQ(t.Legend->Get_Curve(7), nullptr);
    EXPECT_EQ(t.Legend->NumSelectedCurves(), 0);
    EXPECT_EQ(t.Legend->GetSelOrFirstCurve(), a);
    // Unlike the list, the tree hands out the first curve without making it current, so this is
    // still null after the call above.
    EXPECT_EQ(t.Legend->GetSelCurve(), nullptr); // the tree focuses nothing for it
    t.Graph->Delete_Curve(a, true);
    EXPECT_EQ(t.Legend->NumLegends(false), 1); // the node went with its curve
    EXPECT_EQ(t.Legend->CurveToNode(nullptr), nullptr);
}

TEST(LegendList, HintShowsALegendThatDoesNotFit)
{
    TListWindow t(120);
    t.Curve(QStringLiteral("Main array left, 24 m from the stage, measured at the mixing desk"), 90);
    t.Curve(QStringLiteral("Sub"), 80);
    t.Update();
    t.Show();
    const struct
    {
        const char* Name;
        int Row;
        bool Shown;
    } cases[] = {{"too long", 0, true}, {"fits", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The hint is asked for directly, with no mouse move or waiting time. The long legend
        // comes first, so the short one also has to take away a hint that is still showing.
        t.Legend->ShowItemHint(t.RowRect(c.Row).center());
        EXPECT_EQ(t.Legend->Get_HintWindow().IsVisible(), c.Shown);
        if (c.Shown) {
            // The tag holds the row the hint belongs to.
            EXPECT_EQ(t.Legend->Get_HintWindow().Tag(), c.Row);
            EXPECT_TRUE(t.Legend->Get_HintWindow().Window()->text().startsWith(QStringLiteral("Main array left")));
        }
    }
    // Shown once more, so that leaving the list has a hint to remove.
    t.Legend->ShowItemHint(t.RowRect(0).center());
    LegendMouse(t.Legend, QEvent::Leave, QPoint());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(t.Legend, &leave);
    EXPECT_FALSE(t.Legend->Get_HintWindow().IsVisible());
}

TEST(LegendList, DraggedCurvesArriveAsCopiesOnTheOtherGraph)
{
    TListWindow src;
    TTreeWindow dst;
    TCurveDataGraph* a = src.Curve(QStringLiteral("Main L"), 90);
    TCurveDataGraph* b = src.Curve(QStringLiteral("Main R"), 85);
    src.Curve(QStringLiteral("Sub"), 80);
    dst.Curve(QStringLiteral("Measured"), 70);
    src.Update();
    dst.Update();
    src.Show();
    dst.Show();
    EXPECT_EQ(src.Legend->StartDragCurves(), nullptr) << "nothing selected, nothing dragged";
    src.Legend->Set_CurveSelected(a, true);
    src.Legend->Set_CurveSelected(b, true);
    // The legend keeps the drag object and frees it in EndDragCurves, so the pointer must not be
    // used after that call.
    TCurveDragObj* drag = src.Legend->StartDragCurves();
    ASSERT_NE(drag, nullptr);
    // The curves come in list order, and Sub is left out because it is not selected.
    EXPECT_EQ(drag->Get_Curves(), std::vector<TCurveDataGraph*>({a, b}));
    EXPECT_EQ(drag->Get_Control(), src.Legend);
    // The mime data only wraps the drag object. DragObjectOfMime gets it back from there, as a
    // drop target would.
    TDragObjectMimeData mime(drag);
    EXPECT_TRUE(mime.hasFormat(QString::fromLatin1(DragObjectMimeFormat)));
    TDragObject* carried = DragObjectOfMime(&mime);
    EXPECT_TRUE(IsCurveDragObj(carried));
    EXPECT_FALSE(IsGraphDragObj(carried));
    // The first argument tells whether the target accepts the drop: accepted gives the curve
    // cursor, refused the no-drop one.
    EXPECT_EQ(carried->GetDragCursor(true, 0, 0), crGraphDragCurves);
    EXPECT_EQ(carried->GetDragCursor(false, 0, 0), crNoDrop);
    ASSERT_TRUE(dst.Graph->DragOver(carried));
    // In screen coordinates, and set before the drop; here it is the middle of the target's graph
    // window.
    drag->DragTargetPos = dst.GraphWin->mapToGlobal(dst.GraphWin->rect().center());
    dst.Graph->Do_DragDrop(carried);
    // The dragged curves are added behind the target's own, and the source keeps all three, so a
    // drag copies and does not move.
    EXPECT_EQ(dst.Legends(), QStringList({"Measured", "Main L", "Main R"}));
    EXPECT_EQ(src.Legends(), QStringList({"Main L", "Main R", "Sub"}));
    // a release while the drag runs does nothing; the drag's end frees it
    LegendMouse(src.Legend, QEvent::MouseButtonRelease, QPoint(5, 300));
    EXPECT_EQ(PendingMessageCount(src.GraphWin, WM_GraphLegendNoItem), 0);
    src.Legend->EndDragCurves();
    EXPECT_EQ(src.Legend->Get_CurveDragObj(), nullptr);
    Screenshot(&dst.Window, QStringLiteral("legend_tree_after_drop"));
}

TEST(GraphDragObject, GraphTypeOfTheDraggedGraph)
{
    TWGraph_Curves g;
    g.Set_GraphType(gt_Polar);
    TGraphDragObj withGraph(nullptr, &g);
    EXPECT_EQ(withGraph.Get_GraphType(), gt_Polar);
    EXPECT_TRUE(IsGraphDragObj(&withGraph));
    TGraphDragObj without(nullptr, nullptr);
    // Written out instead of using EXPECT_THROW, because the error code is checked too. Without a
    // graph the type cannot be told, and the call throws instead of returning a default.
    try {
        without.Get_GraphType();
        ADD_FAILURE() << "no exception";
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 77);
    }
}

} // namespace
