#include "XG_Graph_BaseWidget.h"

#include "Platform/WinMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

TWGraph_BaseWidget::TWGraph_BaseWidget(std::unique_ptr<TWGraph_Base> aGraph, QWidget* aParent)
    : QWidget(aParent), FGraph(std::move(aGraph))
{
    if (!FGraph) FGraph = std::make_unique<TWGraph_Base>();
    setFocusPolicy(Qt::StrongFocus);
    // the graph paints every pixel itself: no background erase before a paint
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    if (e->type() == QEvent::UngrabMouse)
        FGraph->CaptureChanged(false, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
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

void TWGraph_BaseWidget::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    FGraph->MouseDown();
}

void TWGraph_BaseWidget::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    FGraph->MouseUp();
}

void TWGraph_BaseWidget::keyPressEvent(QKeyEvent* e)
{
    QWidget::keyPressEvent(e);
    const Qt::KeyboardModifiers m = e->modifiers();
    FGraph->KeyDown(e->key(), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier));
}

void TWGraph_BaseWidget::focusInEvent(QFocusEvent* e)
{
    FGraph->FocusChanged(FGraph.get());
    FGraph->FocusIn();
    QWidget::focusInEvent(e);
}

void TWGraph_BaseWidget::focusOutEvent(QFocusEvent* e)
{
    // the graph stays active when its legend control took the focus
    FGraph->FocusChanged(QApplication::focusWidget());
    FGraph->FocusOut();
    QWidget::focusOutEvent(e);
}

void TWGraph_BaseWidget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) FGraph->Set_Visible(true); // not for a window coming back from the task bar
}

void TWGraph_BaseWidget::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous()) FGraph->Set_Visible(false); // a minimised window keeps its graphs shown
}
