#pragma once
// A curve graph window beside its legend control (the list or the tree) in
// one top-level window, with three level curves, and the mouse and key
// events a user sends to the legend.

#include "XG_Curves_LegendTree.h"
#include "XG_Curves_Legends.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include "TestApp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <memory>

/// A window with a curve graph and a legend control of type L at its right.
template <class L>
struct TLegendTestWindow
{
    explicit TLegendTestWindow(int aLegendWidth = 220)
    {
        auto g = std::make_unique<TWGraph_Curves>();
        Graph = g.get();
        Graph->Set_xAxisType(dat_log);
        Graph->Set_xRange({20, 20000});
        Graph->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Frequency"), ut_Frequency);
        Graph->Set_LegendStr(gar_zLAxis, QStringLiteral("Level"));
        Window.resize(620 + aLegendWidth, 380);
        auto* lay = new QHBoxLayout(&Window);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        GraphWin = new TWGraph_BaseWidget(std::move(g), &Window);
        Legend = new L(&Window);
        Legend->setFixedWidth(aLegendWidth);
        lay->addWidget(GraphWin, 1);
        lay->addWidget(Legend);
        Legend->Set_Graph(Graph);
    }
    /// A level curve of ten points over the audio band.
    TCurveDataGraph* Curve(const QString& aLegend, double aLevel, bool aRight = false)
    {
        TCurveDataGraph* c = aRight ? Graph->AddRightCurve(10, false, aLegend, false)
                                    : Graph->AddLeftCurve(10, false, aLegend, false);
        for (int i = 0; i < 10; ++i) c->Point_Add(20 * std::pow(1000.0, i / 9.0), aLevel - i * 0.4 + (i % 3), 0);
        c->Check_Curve();
        return c;
    }
    void Update()
    {
        Graph->UpdateGraph();
        Graph->RedrawLegends();
    }
    void Show()
    {
        Window.show();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
    }
    /// The legends in the control's order.
    QStringList Legends() const
    {
        QStringList r;
        for (int i = 0; i < Legend->Get_NumItems(); ++i) {
            const QModelIndex ix = Legend->model()->index(i, 0);
            if (TCurveDataGraph* c = LegendCurveOf(ix)) r << c->Get_LegendStr();
        }
        return r;
    }
    QRect RowRect(int aRow) const { return Legend->visualRect(Legend->model()->index(aRow, 0)); }

    /// The application comes before the first widget.
    bool AppReady = (EnsureTestApp<QApplication>(), InitializeGraphUtils(), true);
    QWidget Window;
    TWGraph_Curves* Graph;
    TWGraph_BaseWidget* GraphWin;
    L* Legend;
};

inline void LegendMouse(QWidget* aView, QEvent::Type aType, QPoint aPos, Qt::MouseButton aButton = Qt::LeftButton)
{
    QWidget* vp = aView;
    if (auto* a = qobject_cast<QAbstractItemView*>(aView)) vp = a->viewport();
    const Qt::MouseButtons held = aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(aButton);
    QMouseEvent e(aType, QPointF(aPos), QPointF(vp->mapToGlobal(aPos)), aButton, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}
inline void LegendClick(QWidget* aView, QPoint aPos)
{
    LegendMouse(aView, QEvent::MouseButtonPress, aPos);
    LegendMouse(aView, QEvent::MouseButtonRelease, aPos);
}
inline void LegendDoubleClick(QWidget* aView, QPoint aPos)
{
    LegendClick(aView, aPos);
    LegendMouse(aView, QEvent::MouseButtonDblClick, aPos);
    LegendMouse(aView, QEvent::MouseButtonRelease, aPos);
}
inline void LegendKey(QWidget* aView, int aKey)
{
    QKeyEvent down(QEvent::KeyPress, aKey, Qt::NoModifier);
    QApplication::sendEvent(aView, &down);
    QKeyEvent up(QEvent::KeyRelease, aKey, Qt::NoModifier);
    QApplication::sendEvent(aView, &up);
}
