// The marker layer's section in the block stream (older versions included)
// and the confirmations of its delete commands.

#include "XG_Graph_Curves.h"

#include "WI_Dialogs.h"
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

} // namespace
