// The curve graph in its window, driven as a user drives it: a marker
// dragged out of the pool, moved by arrow keys, the x range zoomed by the
// wheel and by a rectangle on the slider strip below the graph; the window
// resized by dragging its right sizing band beyond its edge.

#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Mouse(QWidget& w, QEvent::Type t, QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    const Qt::MouseButton b = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, QPointF(p), QPointF(w.mapToGlobal(p)), b, held, m);
    QApplication::sendEvent(&w, &e);
}
void Press(QWidget& w, QPoint p) { Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton); }
void MoveTo(QWidget& w, QPoint p) { Mouse(w, QEvent::MouseMove, p, Qt::LeftButton); }
void Release(QWidget& w, QPoint p) { Mouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton); }
void KeyClick(QWidget& w, int key, Qt::KeyboardModifiers m)
{
    QKeyEvent down(QEvent::KeyPress, key, m);
    QApplication::sendEvent(&w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, m);
    QApplication::sendEvent(&w, &up);
}

TWGraph_Curves* MakeGraph(std::unique_ptr<TWGraph_Curves>& aOwner)
{
    aOwner = std::make_unique<TWGraph_Curves>();
    TWGraph_Curves* g = aOwner.get();
    g->Set_xAxisType(dat_log);
    g->Set_xRange({20, 20000});
    g->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Frequency"), ut_Frequency);
    g->Set_zLBodeType(btLevelPhase);
    g->Set_LegendStr(gar_zLAxis, QStringLiteral("Level"));
    g->Set_zRBodeType(btLevel);
    g->Set_LegendStr(gar_zRAxis, QStringLiteral("Impedance"));
    // a phase-and-level response on the left, a level curve on the right
    TCurveDataGraph* a = g->AddLeftCurve(200, true, QStringLiteral("Main array, 10 m"), false);
    TCurveDataGraph* b = g->AddLeftCurve(200, true, QStringLiteral("Main array, 30 m"), false);
    TCurveDataGraph* c = g->AddRightCurve(200, false, QStringLiteral("Subwoofer, 20 m"), false);
    for (int i = 0; i < 200; ++i) {
        const double f = 20 * std::pow(1000.0, i / 199.0);
        const double lf = std::log10(f);
        const double ampl = 2 / std::sqrt(1 + std::pow(60 / f, 4)) / std::sqrt(1 + std::pow(f / 16000, 2));
        const double ph = -std::atan2(f, 1000) * 2 + 0.5;
        a->Point_Add(f, ampl * std::cos(ph), ampl * std::sin(ph));
        b->Point_Add(f, 0.35 * ampl * std::cos(ph - 0.4), 0.35 * ampl * std::sin(ph - 0.4));
        c->Point_Add(f, 8 * std::exp(-std::pow((lf - 1.9) / 0.35, 2)) + 0.2, 0);
    }
    for (TCurveDataGraph* x : {a, b, c}) x->Check_Curve();
    return g;
}

TEST(CurveGraphWindow, MarkerFromPoolKeysAndZooms)
{
    EnsureTestApp<QApplication>();
    InitializeGraphUtils(); // the graph cursors
    std::unique_ptr<TWGraph_Curves> owner;
    TWGraph_Curves* g = MakeGraph(owner);
    TWGraph_BaseWidget w(std::move(owner));
    w.resize(900, 520);
    w.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    g->UpdateGraph(GraphAxesAll);
    g->Set_xRange({20, 20000});
    g->SizeAllAndUpdate();
    QApplication::processEvents();
    const TIntRect G = g->Get_GraphRects().Graph;
    ASSERT_GT(G.Right - G.Left, 300);
    EXPECT_TRUE(g->HasValuesLeft(false));
    EXPECT_TRUE(g->HasValuesRight(false));

    // drag a marker out of the pool left of the lower-left corner into the graph
    const TIntRect pool = g->Get_MarkerPoolRect_Left(false);
    const QPoint start((pool.Left + pool.Right) / 2, (pool.Top + pool.Bottom) / 2);
    Press(w, start);
    EXPECT_EQ(g->Get_SelType(), gis_MoveMarker);
    const QPoint target((G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2);
    MoveTo(w, start + QPoint(30, 0));
    MoveTo(w, target);
    Release(w, target);
    ASSERT_EQ(g->MarkerList().Count(), 1);
    TGraphMarkerLine* m = g->MarkerList().Get(0);
    EXPECT_TRUE(m->Get_Selected());
    EXPECT_NEAR(m->Get_Position().x(), target.x(), 2);
    EXPECT_TRUE(g->Get_MarkerLegend().MarkerStr.startsWith(QStringLiteral("M:  "))) << g->Get_MarkerLegend().MarkerStr.toStdString();

    // arrow keys: Shift one pixel, Ctrl+Shift ten
    const int32_t x0 = m->Get_Position().x();
    KeyClick(w, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(m->Get_Position().x(), x0 + 1);
    KeyClick(w, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(m->Get_Position().x(), x0 - 9);
    EXPECT_EQ(g->Get_SelType(), gis_Free); // the key release ended the move

    // wheel towards the user widens the log axis around the pointer, min stays above 0
    const TMinMaxRec before = g->Get_xRange();
    QWheelEvent wheel(QPointF(target), QPointF(w.mapToGlobal(target)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &wheel);
    const TMinMaxRec wider = g->Get_xRange();
    EXPECT_LT(wider.min, before.min);
    EXPECT_GT(wider.max, before.max);
    EXPECT_GT(wider.min, 0);

    // a rectangle on the slider strip below the graph zooms in
    const int32_t ys = G.Bottom + 3;
    const QPoint z0(G.Left + (G.Right - G.Left) / 4, ys), z1(G.Left + 3 * (G.Right - G.Left) / 4, ys);
    Press(w, z0);
    EXPECT_EQ(g->Get_SelType(), gis_Zoom);
    MoveTo(w, z1);
    Release(w, z1);
    const TMinMaxRec zoomed = g->Get_xRange();
    EXPECT_GT(zoomed.min, wider.min);
    EXPECT_LT(zoomed.max, wider.max);

    // back to the full band with a second marker for the picture
    g->Set_xRange({20, 20000});
    g->SizeAllAndUpdate();
    g->Add_Marker(mt_Line, {1000, 0}, nullptr)->Set_Selected(true);
    m->Set_Selected(true);
    g->Update_MarkerLegend();
    w.repaint();
    Screenshot(&w, QStringLiteral("curve_graph_window"));

    // the picture of the graph carries the legends below it
    const TGraphDoExtPaintSet items{dxp_Marker, dxp_DrawLegends};
    TIntRect lr;
    int32_t lh = 0, nc = 0;
    ASSERT_TRUE(g->DrawLegendsMeasure(lr, lh, nc));
    EXPECT_EQ(g->LegendsToText().count(QStringLiteral("\r\n")), 3);
    const QRect pr = g->Get_PictureRect(items);
    EXPECT_GT(pr.height(), g->Get_GraphRects().Env.Bottom - g->Get_GraphRects().Env.Top + lh);
    TBitmap32 bmp;
    g->Picture_Bitmap32(bmp, items, TGraphCtrlExtPaintSet{});
    const QByteArray dir = qgetenv("SP_SCREENSHOT_DIR");
    if (!dir.isEmpty()) bmp.Image().save(QString::fromLocal8Bit(dir) + QStringLiteral("/curve_graph_picture.png"));
}

TEST(CurveGraphWindow, RightSizingBandResizesTheWindowThroughItsLine)
{
    EnsureTestApp<QApplication>();
    InitializeGraphUtils();
    QWidget host;
    host.resize(1000, 560);
    host.setStyleSheet(QStringLiteral("background: #d8d8d8"));
    std::unique_ptr<TWGraph_Curves> owner;
    TWGraph_Curves* g = MakeGraph(owner);
    auto* w = new TWGraph_BaseWidget(std::move(owner), &host);
    w->setGeometry(10, 10, 700, 460);
    g->Setup_Sizing(TDirSet{dtRight, dtBottom}, gsm_OuterFrame,
                    [w](void*, TGraphSizingDirTypes, bool, TWHRec s) { w->resize(s.W, s.H); });
    host.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    g->UpdateGraph(GraphAxesAll);
    g->SizeAllAndUpdate();
    QApplication::processEvents();

    const TIntRect band = g->Get_SizingBand(dtRight);
    ASSERT_GE(band.Right, band.Left);
    const QPoint p((band.Left + band.Right) / 2, (band.Top + band.Bottom) / 2);
    MoveTo(*w, p);
    EXPECT_EQ(w->cursor().shape(), Qt::SizeHorCursor);
    Press(*w, p);
    EXPECT_EQ(g->Get_SelType(), gis_Sizing);
    // the line follows the mouse beyond the window's right edge, on the host
    const QPoint out = p + QPoint(180, 0);
    MoveTo(*w, p + QPoint(90, 0));
    MoveTo(*w, out);
    QWidget* line = w->Get_SizingLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parentWidget(), &host);
    EXPECT_GT(line->geometry().left(), w->geometry().right());
    host.repaint();
    Screenshot(&host, QStringLiteral("curve_graph_sizing_line"));
    const int oldWidth = w->width();
    Release(*w, out);
    EXPECT_EQ(w->Get_SizingLine(), nullptr);
    EXPECT_EQ(w->width(), oldWidth + 180);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    host.repaint();
    Screenshot(&host, QStringLiteral("curve_graph_sized"));
}

} // namespace
