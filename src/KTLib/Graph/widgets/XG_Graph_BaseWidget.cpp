#include "XG_Graph_BaseWidget.h"

#include "WinMessages.h"

#include <QPainter>
#include <QResizeEvent>

TWGraph_BaseWidget::TWGraph_BaseWidget(std::unique_ptr<TWGraph_Base> aGraph, QWidget* aParent)
    : QWidget(aParent), FGraph(std::move(aGraph))
{
    if (!FGraph) FGraph = std::make_unique<TWGraph_Base>();
    setFocusPolicy(Qt::StrongFocus);
    resize(FGraph->Get_Width(), FGraph->Get_Height());
    FGraph->Set_Window(this);
}

TWGraph_BaseWidget::~TWGraph_BaseWidget()
{
    FGraph->Set_Window(nullptr);
    FGraph.reset();
}

bool TWGraph_BaseWidget::event(QEvent* e)
{
    if (e->type() == TWinMessageEvent::EventType()) {
        TWinMessageEvent* m = WinMessageOf(e);
        if (!m) return true; // taken back before delivery
        if (FGraph->HandleMessage(*m)) return true;
    }
    return QWidget::event(e);
}

void TWGraph_BaseWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FGraph->Set_Size(e->size().width(), e->size().height());
    FGraph->Resize();
}

void TWGraph_BaseWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FGraph->Paint(p);
}
