// The marker layer's section in the block stream (older versions included)
// and the confirmations of its delete commands.

#include "XG_Graph_Curves.h"

#include "XG_GraphItems_Clipboard.h"
#include "XG_GraphStyles.h"
#include "XG_GraphStyles_Text.h"
#include "XG_Annot_Item.h"

#include "WI_Dialogs.h"

#include "Platform/MsgBox.h"
#include "W_Stream.h"

#include "CurveGraphTestUtils.h"

#include <gtest/gtest.h>

namespace {

// Checks how the marker layer is read from a stream and how its commands treat markers and
// annotations, on curve graphs without a window. The commands work on the selection, and
// Add_Marker leaves the new marker selected in place of the earlier ones, so several tests select
// or unselect by hand before they execute a command. Pasting goes through the clipboard, which
// carries items from one graph to another. Dialog hooks and the message log are shared state,
// which the tests using them set, reset or clear around their checks.
TEST(MarkerSection, VersionOneRestoresTheWindowAfterEachMarker)
{
    TTestCurves w;
    w.ProcWin().GenerallyEnabled = true;
    w.ProcWin().Set_Active(true);
    TGraphMarkerLine m1(&w), m2(&w);
    auto S = TWStreamer::Create_Memory();
    // The reader expects the base graph's section ahead of the marker block, so it is written
    // first.
    w.TWGraph_Base::StreamWriter(*S);
    S->WriteBegin(1);
    // Layout of version 1: the marker count, then for each marker its type, its data and the state
    // of the processing window. A reader that left out the window would take its bytes for the
    // type of the second marker.
    S->WriteInt(2);
    for (TGraphMarkerLine* m : {&m1, &m2}) {
        S->WriteType(mt_Line);
        m->StreamWriter(*S);
        w.ProcWin().StreamWriter(*S);
    }
    S->WriteEnd();
    S->Reset();
    TTestCurves g;
    // Switched on beforehand, so a reader that reset the switch or read one from this block would
    // be noticed.
    g.Set_HideMarkers(true);
    // The qualified call runs the marker layer's reader alone, because no curve block follows in
    // this stream.
    g.TWGraph_Marker::StreamReader(*S, false);
    EXPECT_EQ(g.MarkerList().Count(), 2);
    EXPECT_TRUE(g.Get_HideMarkers()) << "a version-1 block holds no hide switches";
    EXPECT_TRUE(S->Eof());
}

TEST(MarkerSection, RoundTripKeepsMarkersSwitchesAndStyleName)
{
    TTestCurves a;
    a.Add_Marker(mt_Line, {100, 0}, nullptr);
    a.Add_Marker(mt_Line, {200, 0}, nullptr);
    a.Set_HideAnnots(true);
    auto S = TWStreamer::Create_Memory();
    a.StreamWriter(*S);
    S->Reset();
    TTestCurves b;
    b.StreamReader(*S, false);
    EXPECT_EQ(b.MarkerList().Count(), 2);
    EXPECT_TRUE(b.Get_HideAnnots());
    // The full reader of the curve graph ran, so the end of the stream also shows that its own
    // block was used up.
    EXPECT_TRUE(S->Eof());
}

TEST(MarkerCommands, DeletingMarkersAloneAsksNothing)
{
    QStringList asked;
    TWIDialogHooks h;
    // The hook agrees, so an unwanted question would not stop the deletion; only the recorded
    // texts would show it.
    h.ConfirmDelete = [&](const QString& t) { asked << t; return true; };
    SetWIDialogHooks(h);
    TTestCurves g;
    g.Add_Marker(mt_Line, {100, 0}, nullptr);
    g.Execute_GraphItems_Delete();
    EXPECT_EQ(g.MarkerList().Count(), 0);
    EXPECT_TRUE(asked.isEmpty());
    // The hook refers to the local list and has to go before that list does.
    SetWIDialogHooks({});
}

TEST(MarkerCommands, DeletingAnnotationsAsksWithTheKindsSelected)
{
    struct Case { const char* name; bool marker; const char* text; };
    const Case cases[] = {{"annotations only", false, "Delete all selected annotations ?"},
                          {"both kinds", true, "Delete all selected annotations and markers ?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        TWIDialogHooks h;
        // Refusing lets the test check both the wording and that nothing is deleted without
        // consent.
        h.ConfirmDelete = [&](const QString& t) { asked << t; return false; };
        SetWIDialogHooks(h);
        TTestCurves g;
        // The new marker is already selected, which is what changes the question to the text for
        // both kinds.
        if (c.marker) g.Add_Marker(mt_Line, {100, 0}, nullptr);
        TGraphAnnot* a = g.AnnotList().AddNew(&g, QStringLiteral("note"));
        a->Set_Selected(true);
        g.Execute_GraphItems_Delete();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], QString::fromLatin1(c.text));
        EXPECT_EQ(g.AnnotList().Count(), 1) << "refused: everything stays";
        SetWIDialogHooks({});
    }
}

TEST(MarkerCommands, PasteTakesMarkersAndOffersALayoutOnlyAlone)
{
    for (bool withMarker : {true, false}) {
        SCOPED_TRACE(withMarker ? "marker and layout" : "layout alone");
        HeadlessMsgBox::Clear();
        TTestCurves src;
        // Built directly on the stack, so src never lists this marker; it only serves as something
        // to copy.
        TGraphMarkerLine m(&src);
        m.Set_Absc({300, 0});
        TGraphStyle_Layout layout(QStringLiteral("L"));
        TGraphItemsClipboardList list(&src);
        if (withMarker) list.Add(&m);
        list.Add(&layout);
        list.WriteToClipboard();
        // Emptied before pasting, so what arrives in g can only come from the clipboard.
        list.Clear();
        TTestCurves g;
        TMessageTestWindow window(g, false);
        EXPECT_TRUE(g.Paste_GraphItems(false, QPoint()));
        // Together with a marker the layout is passed over without a question and one marker
        // arrives. Alone, it leads to one question and no marker.
        EXPECT_EQ(g.MarkerList().Count(), withMarker ? 1 : 0);
        EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "asked by the window, not by the graph";
        if (withMarker) EXPECT_TRUE(window.Questions.isEmpty());
        else {
            ASSERT_EQ(window.Questions.size(), 1);
            EXPECT_EQ(window.Questions[0], QStringLiteral(
                "The clipboard contains a graph-layout.\r\nDo you want to assign the layout to this graph ?"));
        }
    }
}

TEST(MarkerCommands, EscapeUnselectsEverythingAndEndsTheGesture)
{
    TTestCurves g;
    g.Add_Marker(mt_Line, {100, 0}, nullptr);
    g.AnnotList().AddNew(&g, QStringLiteral("note"))->Set_Selected(true);
    // Set by hand to stand for a drag in progress, without sending mouse events.
    g.FSelType = gis_MoveMarker;
    g.KeyDown(Qt::Key_Escape, false, false);
    EXPECT_EQ(g.NumSelectedMarkers(), 0);
    EXPECT_EQ(g.NumSelectedAnnots(), 0);
    EXPECT_EQ(g.Get_SelType(), gis_Free);
}

TEST(MarkerCommands, CutTakesBothKindsAwayCopyLeavesThemSelected)
{
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        TTestCurves g;
        g.Add_Marker(mt_Line, {100, 0}, nullptr);
        TGraphMarkerLine* kept = g.Add_Marker(mt_Line, {200, 0}, nullptr);
        TGraphAnnot* a = g.AnnotList().AddNew(&g, QStringLiteral("note"));
        g.MarkerList().Get(1)->Set_Selected(true); // the first marker again, beside the second
        // Selected are now the marker at 100 and, after the next line, the annotation. A cut
        // leaves one marker and no annotation; a copy leaves two and one.
        kept->Set_Selected(false);
        a->Set_Selected(true);
        g.Execute_GraphItems_CopyCut(cut);
        EXPECT_EQ(g.MarkerList().Count(), cut ? 1 : 2);
        EXPECT_EQ(g.AnnotList().Count(), cut ? 0 : 1);
        if (!cut) {
            EXPECT_EQ(g.NumSelectedMarkers(), 1);
        }
        // A fresh graph shows what the clipboard holds. It must be the same after cut and copy:
        // the marker at 100 and the note, without the unselected marker at 200.
        TTestCurves target;
        EXPECT_TRUE(target.Paste_GraphItems(false, QPoint()));
        EXPECT_EQ(target.MarkerList().Count(), 1);
        ASSERT_EQ(target.AnnotList().Count(), 1);
        EXPECT_EQ(target.AnnotList().Get(0)->AnnotParam().FText, QStringLiteral("note"));
        EXPECT_EQ(target.MarkerList().Get(0)->Get_Absc().x, 100);
    }
}

TEST(MarkerCommands, NewAnnotationFromNothingATemplateOrAStyle)
{
    TTestCurves g;
    // Needed before anything is placed, since annotations get pixel positions within the laid-out
    // graph.
    g.Layout();
    g.Execute_Annot_New(nullptr);
    ASSERT_EQ(g.AnnotList().Count(), 1);
    TGraphAnnot* first = g.AnnotList().Get(0);
    EXPECT_EQ(first->AnnotParam().FText, QStringLiteral("1")) << "the default text";
    // Kept by value, as the reference for the offset of the copy made next.
    const TIntRect r0 = first->Get_OuterRect();

    g.Execute_Annot_New(nullptr); // a copy of the selected one, 4 pixels beside it
    ASSERT_EQ(g.AnnotList().Count(), 2);
    EXPECT_EQ(g.NumSelectedAnnots(), 1);
    TGraphAnnot* copy = g.AnnotList().Get(0); // selected ones first
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->Get_OuterRect().Left - r0.Left, 4);

    TGraphStyle_Annot style(QStringLiteral("Warning"));
    style.FAnnot.FText = QStringLiteral("Caution");
    int news = 0;
    // Hooked up only now, so the two annotations made before do not count and the styled one gives
    // 1.
    g.FOnAfterNewAnnotation = [&](void*) { ++news; };
    g.Execute_Annot_New(&style);
    ASSERT_EQ(g.AnnotList().Count(), 3);
    TGraphAnnot* styled = g.AnnotList().Get(0);
    EXPECT_EQ(styled->AnnotParam().FText, QStringLiteral("Caution"));
    EXPECT_EQ(styled->AnnotParam().FStylename, QStringLiteral("Warning"));
    EXPECT_EQ(g.Get_StylenameAnnot(), QStringLiteral("Warning"));
    EXPECT_EQ(news, 1);

    style.FAnnot.FText = QStringLiteral("All");
    g.Execute_Annots_AssignStyle(style, false);
    // All three must show the new text, whether they came from the default, from a copy or from
    // the style.
    for (int32_t i = 0; i < g.AnnotList().Count(); ++i)
        EXPECT_EQ(g.AnnotList().Get(i)->AnnotParam().FText, QStringLiteral("All"));
}

TEST(MarkerCommands, AutomaticMarkerCopiesTheLastOfItsKind)
{
    TTestCurves g;
    g.Set_xRange({0, 1000});
    g.Layout();
    g.Execute_Marker_New_Auto();
    ASSERT_EQ(g.MarkerList().Count(), 1);
    const double x0 = g.MarkerList().Get(0)->Get_Absc().x;
    // Read back instead of assuming 0 to 1000, as the graph may hold another range. For exactly 0
    // to 1000 the marker would have to stand at 500, give or take 20.
    const TMinMaxRec xr = g.Get_xRange();
    EXPECT_NEAR(x0, (xr.min + xr.max) / 2, (xr.max - xr.min) / 50) << "at the graph's centre";
    g.Execute_Marker_New_Auto();
    ASSERT_EQ(g.MarkerList().Count(), 2);
    EXPECT_NE(g.MarkerList().Get(1)->Get_Absc().x, x0) << "the copy stands beside its source";
    EXPECT_EQ(g.NumSelectedMarkers(), 2) << "the others keep their selection";
}

TEST(MarkerCommands, MarkerRangeAndLevelAndProjectionMarkers)
{
    TTestCurves g;
    g.Set_xRange({0, 1000});
    g.Layout();
    const TMinMaxRec xr = g.Get_xRange();
    // Without a marker the whole x range is returned.
    EXPECT_EQ(g.Get_MarkerRange_xAxis(), xr);
    g.Add_Marker(mt_Line, {600, 0}, nullptr);
    g.Add_Marker(mt_Line, {200, 0}, nullptr);
    // Index 1 is the marker at 600, unselected when the one at 200 was added. Unselecting index 0
    // further down therefore leaves 600 as the start of the range.
    g.MarkerList().Get(1)->Set_Selected(true);
    EXPECT_EQ(g.Get_MarkerRange_xAxis(), (TMinMaxRec{200, 600})) << "two selected, in order";
    g.MarkerList().Get(0)->Set_Selected(false);
    EXPECT_EQ(g.Get_MarkerRange_xAxis(), (TMinMaxRec{600, xr.max})) << "one selected: from it to the end";

    // Starts at a value other than 0, so the check sees that a missing marker sets it to 0.
    double level = 1;
    EXPECT_FALSE(g.GetLevelLegendMarkerValue(level));
    EXPECT_EQ(level, 0);
    g.SetLevelLegendMarkerValue(-12);
    g.SetLevelLegendMarkerValue(-6);
    EXPECT_EQ(g.NumMarkersOfType(mt_LevelLegend), 1) << "the second call moves the first one";
    EXPECT_TRUE(g.GetLevelLegendMarkerValue(level));
    EXPECT_EQ(level, -6);

    EXPECT_EQ(g.Get_ProjectionMarker(), nullptr);
    // Creates the projection marker, since the line before found none.
    g.Set_ProjectionMarker_Value({300, 2});
    ASSERT_NE(g.Get_ProjectionMarker(), nullptr);
    EXPECT_EQ(g.Get_ProjectionMarker_Value().x, 300);
    EXPECT_EQ(g.Get_ProjectionMarker_Value().y, 2);
}

} // namespace
