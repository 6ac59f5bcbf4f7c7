// The colour-map graph in its window, driven as a user drives it: a
// level-legend marker dragged out of the pool beside the level legend and
// moved along it (its outline on the map follows), a zoom rectangle on the
// legend, and a double click on the legend that brings the previous z range
// back.

#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"

#include "ContourGraphTestUtils.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

void SendMouse(QWidget& w, QEvent::Type t, QPoint p)
{
    const Qt::MouseButton b = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, QPointF(p), QPointF(w.mapToGlobal(p)), b, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void DragOnWidget(QWidget& w, QPoint a, QPoint b)
{
    SendMouse(w, QEvent::MouseButtonPress, a);
    SendMouse(w, QEvent::MouseMove, (a + b) / 2);
    SendMouse(w, QEvent::MouseMove, b);
    SendMouse(w, QEvent::MouseButtonRelease, b);
}

/// The outline cells of the first level-legend marker on the map.
int32_t OutlineCells(TWGraph_Contour& g)
{
    return g.Grid().MarkerOutLines_Count() > 0 ? g.Grid().MarkerOutLines_Get(0)->Get_LineCount() : 0;
}

TEST(ContourGraphWindow, LevelMarkerZoomAndPreviousRangeOnTheLegend)
{
    EnsureTestApp<QApplication>();
    InitializeGraphUtils();
    auto owner = std::make_unique<TWGraph_Contour>();
    TWGraph_Contour* g = owner.get();
    g->FShowContourLevelLegend = true;
    g->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Distance"), ut_Distance);
    g->Set_LegendStrUnits(gar_yAxis, QStringLiteral("Angle"), ut_Degree);
    g->Set_LegendStr(gar_zAxis, QStringLiteral("SPL"));
    FillContourTestField(*g, 101, 37);
    TWGraph_BaseWidget w(std::move(owner));
    w.resize(900, 560);
    w.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    g->UpdateGraph(GraphAxesAll);
    g->Set_zRange({-30, 0});
    g->UpdateGraph(TGraphAxisSet{});
    QApplication::processEvents();
    ASSERT_TRUE(g->Grid().Get_IsValid());
    ASSERT_TRUE(g->HasLegends(true));
    const TIntRect L = g->LevelLegend().Get_RectInner();
    ASSERT_GT(L.Bottom - L.Top, 200);

    // a level-legend marker out of the pool, dragged onto the bar at a third
    const TIntRect pool = g->Get_MarkerPoolRect(false);
    const QPoint start((pool.Left + pool.Right) / 2, (pool.Top + pool.Bottom) / 2);
    const int32_t xBar = (L.Left + L.Right) / 2;
    const QPoint upper(xBar, L.Top + (L.Bottom - L.Top) / 3);
    DragOnWidget(w, start, upper);
    ASSERT_EQ(g->NumMarkersOfType(mt_LevelLegend), 1);
    double level1 = 0;
    ASSERT_TRUE(g->GetLevelLegendMarkerValue(level1));
    EXPECT_GT(level1, -30);
    EXPECT_LT(level1, 0);
    EXPECT_TRUE(g->Get_MarkerLegend().MarkerStr.startsWith(QStringLiteral("Level Marker:  ")))
        << g->Get_MarkerLegend().MarkerStr.toStdString();
    const int32_t cells1 = OutlineCells(*g);
    EXPECT_GT(cells1, 0) << "the marker's level is outlined on the map";

    // drag it lower down the bar: a lower level, and the outline follows
    const QPoint lower(xBar, L.Top + 2 * (L.Bottom - L.Top) / 3);
    TGraphMarkerLine* m = g->GetLevelLegendMarkerSelected();
    ASSERT_NE(m, nullptr);
    const QPoint onMarker(m->Get_Points().X0 + (m->Get_Points().X1 - m->Get_Points().X0) / 2, m->Get_Points().Y0);
    DragOnWidget(w, onMarker, QPoint(onMarker.x(), lower.y()));
    double level2 = 0;
    ASSERT_TRUE(g->GetLevelLegendMarkerValue(level2));
    EXPECT_LT(level2, level1 - 3);
    const int32_t cells2 = OutlineCells(*g);
    EXPECT_GT(cells2, 0);
    EXPECT_NE(cells2, cells1);
    w.repaint();
    Screenshot(&w, QStringLiteral("contour_graph_level_marker"));

    // a zoom rectangle over the middle of the legend, begun at its left edge,
    // narrows the z range
    const TMinMaxRec before = g->Get_zRange();
    const int32_t xl = g->LevelLegend().Get_RectOuter().Left + 1;
    DragOnWidget(w, QPoint(xl, L.Top + (L.Bottom - L.Top) / 4), QPoint(xl, L.Top + 3 * (L.Bottom - L.Top) / 4));
    const TMinMaxRec zoomed = g->Get_zRange();
    EXPECT_GT(zoomed.min, before.min);
    EXPECT_LT(zoomed.max, before.max);
    EXPECT_TRUE(g->Grid().Get_IsValid());

    // a double click on the legend steps back to the range before the zoom
    const QPoint mid(xl, (L.Top + L.Bottom) / 2);
    SendMouse(w, QEvent::MouseButtonPress, mid);
    SendMouse(w, QEvent::MouseButtonRelease, mid);
    SendMouse(w, QEvent::MouseButtonDblClick, mid);
    SendMouse(w, QEvent::MouseButtonRelease, mid);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_EQ(g->Get_zRange(), before);

    // the read-out of a cross marker on the map
    g->Add_Marker(mt_Cross, {50, 0}, nullptr);
    g->Show_MarkerReadout(g->MarkerList().Get(0), nullptr);
    EXPECT_TRUE(g->Get_MarkerLegend().MarkerStr.startsWith(QStringLiteral("M:  ")))
        << g->Get_MarkerLegend().MarkerStr.toStdString();
    w.repaint();
    Screenshot(&w, QStringLiteral("contour_graph_window"));
}

} // namespace
