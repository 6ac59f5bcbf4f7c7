// The marker layer's section in the block stream (older versions included)
// and the confirmations of its delete commands.

#include "XG_Graph_Curves.h"

#include "XG_GraphItems_Clipboard.h"
#include "XG_GraphStyles.h"

#include "WI_Dialogs.h"

#include "Platform/MsgBox.h"
#include "W_Stream.h"

#include "CurveGraphTestUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkerSection, VersionOneRestoresTheWindowAfterEachMarker)
{
    TTestCurves w;
    w.ProcWin().GenerallyEnabled = true;
    w.ProcWin().Set_Active(true);
    TGraphMarkerLine m1(&w), m2(&w);
    auto S = TWStreamer::Create_Memory();
    w.TWGraph_Base::StreamWriter(*S);
    S->WriteBegin(1);
    S->WriteInt(2);
    for (TGraphMarkerLine* m : {&m1, &m2}) {
        S->WriteType(mt_Line);
        m->StreamWriter(*S);
        w.ProcWin().StreamWriter(*S);
    }
    S->WriteEnd();
    S->Reset();
    TTestCurves g;
    g.Set_HideMarkers(true);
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
    EXPECT_TRUE(S->Eof());
}

TEST(MarkerCommands, DeletingMarkersAloneAsksNothing)
{
    QStringList asked;
    TWIDialogHooks h;
    h.ConfirmDelete = [&](const QString& t) { asked << t; return true; };
    SetWIDialogHooks(h);
    TTestCurves g;
    g.Add_Marker(mt_Line, {100, 0}, nullptr);
    g.Execute_GraphItems_Delete();
    EXPECT_EQ(g.MarkerList().Count(), 0);
    EXPECT_TRUE(asked.isEmpty());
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
        h.ConfirmDelete = [&](const QString& t) { asked << t; return false; };
        SetWIDialogHooks(h);
        TTestCurves g;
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
        QStringList asked;
        SetMessageBoxHook([&](const TMessageBoxRequest& r) { asked << r.Text; return int32_t(mrCancel); });
        TTestCurves src;
        TGraphMarkerLine m(&src);
        m.Set_Absc({300, 0});
        TGraphStyle_Layout layout(QStringLiteral("L"));
        TGraphItemsClipboardList list(&src);
        if (withMarker) list.Add(&m);
        list.Add(&layout);
        list.WriteToClipboard();
        list.Clear();
        TTestCurves g;
        EXPECT_TRUE(g.Paste_GraphItems(false, QPoint()));
        EXPECT_EQ(g.MarkerList().Count(), withMarker ? 1 : 0);
        if (withMarker) EXPECT_TRUE(asked.isEmpty());
        else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0], QStringLiteral(
                "The clipboard contains a graph-layout.\r\nDo you want to assign the layout to this graph ?"));
        }
        SetMessageBoxHook({});
    }
}

TEST(MarkerCommands, UnselectAllEndsTheGesture)
{
    TTestCurves g;
    g.Add_Marker(mt_Line, {100, 0}, nullptr);
    g.Execute_GraphItems_UnSelAll(false);
    EXPECT_EQ(g.NumSelectedMarkers(), 0);
    EXPECT_EQ(g.Get_SelType(), gis_Free);
}

} // namespace
