// The window of a graph: a burst of resize steps costs one layout, the graph
// follows the window's size, and the window paints the graph.

#include "XG_Graph_BaseWidget.h"

#include "Platform/MsgBox.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

namespace {

/// Counts the full layouts.
class TCountingGraph : public TWGraph_Base
{
public:
    // Replaces the inherited layout without calling it, so a call leaves nothing behind but the
    // count and the flag.
    void Prepare_Layout() override
    {
        ++Layouts;
        // The sizing state is over again by the time the test can look, so it is sampled during
        // the layout and kept once it was seen.
        SizingSeen = SizingSeen || Get_Sizing();
    }
    int Layouts = 0;
    bool SizingSeen = false;
};

} // namespace

TEST(XG_Graph_BaseWidget, ThreeResizesInARowRunOneLayout)
{
    EnsureTestApp<QApplication>();
    auto graph = std::make_unique<TCountingGraph>();
    TCountingGraph* g = graph.get();
    TWGraph_BaseWidget w(std::move(graph));
    EXPECT_EQ(w.width(), 250);
    EXPECT_EQ(w.height(), 120);
    EXPECT_TRUE(g->HandleAllocated());
    w.show();
    QApplication::processEvents();
    // Showing the window may already have caused layouts. They are dropped here so that the counts
    // below belong to the resizes alone.
    g->Layouts = 0;

    w.resize(300, 200);
    w.resize(320, 210);
    w.resize(340, 220);
    EXPECT_EQ(g->Layouts, 0); // deferred
    QApplication::processEvents();
    // The three resizes leave one layout for the event loop, and it uses the last size, 340 by
    // 220.
    EXPECT_EQ(g->Layouts, 1);
    EXPECT_TRUE(g->SizingSeen);
    EXPECT_FALSE(g->Get_Sizing());
    EXPECT_EQ(g->Get_Width(), 340);
    EXPECT_EQ(g->Get_Height(), 220);
    // Right is the last column inside the rectangle, not the one after it: a width of 340 gives
    // 339.
    EXPECT_EQ(g->Get_GraphRects().Env.Right, 339);
    EXPECT_EQ(g->Get_Bmp32().Width(), 340);

    // while loading a resize lays out at once
    g->Set_Loading(true);
    w.resize(360, 230);
    // The count goes from 1 to 2 before any events are processed, which shows that this layout was
    // not deferred.
    EXPECT_EQ(g->Layouts, 2);
    g->Set_Loading(false);
    QApplication::processEvents();
    // A count still at 2 shows that the resize during loading left no second layout waiting in the
    // queue.
    EXPECT_EQ(g->Layouts, 2);
}

TEST(XG_Graph_BaseWidget, PaintsTheGraphBitmap)
{
    EnsureTestApp<QApplication>();
    TWGraph_BaseWidget w(std::make_unique<TWGraph_Base>());
    w.resize(200, 100);
    w.show();
    QApplication::processEvents();
    // The bitmap is filled with opaque green only after the pending events have run, so that a
    // late layout or paint cannot replace the colour before the grab.
    w.Get_Graph()->Get_Bmp32().Clear(0xFF00FF00);
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(w.Get_Graph()->Get_Window(), &w);
}

TEST(XG_Graph_BaseWidget, ShowsWhatItsGraphTellsAndAsksInMessageBoxes)
{
    EnsureTestApp<QApplication>();
    TWGraph_BaseWidget w(std::make_unique<TWGraph_Base>());
    TGraphWindowLink* link = w.Get_Graph()->Get_Window();
    // The cast converts the window's address to that of its TGraphWindowLink base, the type that
    // the graph hands out.
    ASSERT_EQ(link, static_cast<TGraphWindowLink*>(&w));
    HeadlessMsgBox::Clear();
    link->Show_Notice(QStringLiteral("noted"));
    // One answer is queued for two questions: the first takes it and returns true, the second
    // finds none and returns false. Both are logged, which with the notice makes three entries.
    HeadlessMsgBox::QueueAnswer(mrOk);
    EXPECT_TRUE(link->Ask_Confirm(QStringLiteral("sure?")));
    EXPECT_FALSE(link->Ask_Confirm(QStringLiteral("again?"))) << "unanswered: Cancel";
    const auto log = HeadlessMsgBox::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Text, QStringLiteral("noted"));
    EXPECT_EQ(log[0].Type, mtInformation);
    EXPECT_EQ(log[0].Buttons, MsgBtn(mbOK));
    EXPECT_EQ(log[1].Text, QStringLiteral("sure?"));
    EXPECT_EQ(log[1].Type, mtConfirmation);
    EXPECT_EQ(log[1].Buttons, mbOKCancel);
    // The log is shared by the whole test program, so it is emptied again for the tests that
    // follow.
    HeadlessMsgBox::Clear();
}
