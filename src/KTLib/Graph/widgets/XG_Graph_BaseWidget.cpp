/*
 * Connects a graph object to a Qt widget in both directions. Qt events are translated into the
 * graph's own button, shift and coordinate arguments and passed on, while the graph calls back
 * through TGraphWindowLink for repaints, cursor, focus, messages and the sizing line. The
 * constructor links the two and the destructor unlinks them before the graph is freed. Most of the
 * layout and drawing state lives in the graph; the widget itself keeps the graph and the rubber
 * band.
 */
#include "XG_Graph_BaseWidget.h"

#include "Platform/CursorTable.h"
#include "Platform/DragObject.h"
#include "Platform/WinMessages.h"
#include "W_ProcsForms.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QRubberBand>
#include <QShowEvent>
#include <QWheelEvent>

TWGraph_BaseWidget::TWGraph_BaseWidget(std::unique_ptr<TWGraph_Base> aGraph, QWidget* aParent)
    : QWidget(aParent), FGraph(std::move(aGraph))
{
    // A null argument is replaced by a plain base graph, so the event handlers can use FGraph
    // without a test.
    if (!FGraph) FGraph = std::make_unique<TWGraph_Base>();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the graph sets its cursor by what lies under the idle mouse
    // the graph paints every pixel itself: no background erase before a paint
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true); // what the graph takes (DragOver)
    resize(FGraph->Get_Width(), FGraph->Get_Height());
    // Linked last, so that calls back from the graph meet a widget that is already set up.
    FGraph->Set_Window(this);
}

TWGraph_BaseWidget::~TWGraph_BaseWidget()
{
    // The line may be a child of the parent widget and would then outlive this one. The QPointer
    // is null if its host has already deleted it, and deleting null does nothing.
    delete FSizingLine.data();
    // Unlinked first, so the graph no longer refers to this window while it is being destroyed.
    FGraph->Set_Window(nullptr);
    FGraph.reset();
}

bool TWGraph_BaseWidget::event(QEvent* e)
{
    if (e->type() == TWinMessageEvent::EventType()) {
        TWinMessageEvent* m = WinMessageOf(e);
        if (!m) return true; // taken back before delivery
        // A message the graph does not handle goes on to QWidget below.
        if (FGraph->HandleMessage(*m)) return true;
    }
    // The event carries no modifiers, so the present keyboard state is queried. The event still
    // reaches QWidget afterwards.
    if (e->type() == QEvent::UngrabMouse)
        FGraph->CaptureChanged(false, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    return QWidget::event(e);
}

void TWGraph_BaseWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The new size is stored before Resize runs, so the resize step can work with it.
    FGraph->Set_Size(e->size().width(), e->size().height());
    FGraph->Resize();
}

void TWGraph_BaseWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FGraph->Paint(p);
}

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers m, bool aDouble = false)
{
    TShiftState s;
    s.Shift = m.testFlag(Qt::ShiftModifier);
    s.Ctrl = m.testFlag(Qt::ControlModifier);
    s.Alt = m.testFlag(Qt::AltModifier);
    s.Double = aDouble;
    return s;
}

TMouseButton ButtonOf(Qt::MouseButton b)
{
    // Buttons other than right and middle, such as the side buttons, count as left.
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

void TWGraph_BaseWidget::SetCursor(int aCursorId)
{
    switch (aCursorId) {
    // Unsetting lets the parent's cursor show again, which setting an arrow would not do.
    case crDefault: unsetCursor(); break;
    case crSizeNS: setCursor(Qt::SizeVerCursor); break;
    case crSizeWE: setCursor(Qt::SizeHorCursor); break;
    case crHSplit: setCursor(Qt::SplitHCursor); break;
    case crVSplit: setCursor(Qt::SplitVCursor); break;
    case crNo: setCursor(Qt::ForbiddenCursor); break;
    case crHandPoint: setCursor(Qt::PointingHandCursor); break;
    case crHourGlass: setCursor(Qt::WaitCursor); break;
    // Ids without a matching Qt shape above are looked up as the program's own cursors.
    default: setCursor(ScreenCursor(aCursorId)); break;
    }
}

void TWGraph_BaseWidget::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    FGraph->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers()), p.x(), p.y());
}

// Qt sends this event in place of the second press, so it has to be reported as a MouseDown too,
// marked by Double.
void TWGraph_BaseWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    const QPoint p = e->position().toPoint();
    FGraph->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), true), p.x(), p.y());
}

void TWGraph_BaseWidget::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    FGraph->MouseMove(ShiftOf(e->modifiers()), p.x(), p.y());
}

void TWGraph_BaseWidget::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    FGraph->MouseUp();
    // the press held the window's implicit capture, which ends with this release
    FGraph->CaptureReleased(e->modifiers().testFlag(Qt::ControlModifier));
}

void TWGraph_BaseWidget::wheelEvent(QWheelEvent* e)
{
    // angleDelta is in eighths of a degree; a usual wheel notch gives 120. A wheel turn the graph
    // does not use goes to QWidget, which lets the parent scroll.
    const int delta = e->angleDelta().y();
    // wheel towards the user: a negative delta
    if (FGraph->DoMouseWheel(ShiftOf(e->modifiers()), delta, e->position().toPoint())) e->accept();
    else QWidget::wheelEvent(e);
}

void TWGraph_BaseWidget::keyPressEvent(QKeyEvent* e)
{
    QWidget::keyPressEvent(e);
    const Qt::KeyboardModifiers m = e->modifiers();
    FGraph->KeyDown(e->key(), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier));
}

void TWGraph_BaseWidget::keyReleaseEvent(QKeyEvent* e)
{
    QWidget::keyReleaseEvent(e);
    // Holding a key makes Qt send repeated release and press pairs. The false releases are dropped
    // here, while the repeated presses do reach KeyDown.
    if (!e->isAutoRepeat()) FGraph->KeyUp(e->key(), ShiftOf(e->modifiers()));
}

void TWGraph_BaseWidget::focusInEvent(QFocusEvent* e)
{
    // The graph passes as its own focus holder here; focusOutEvent passes the widget that has the
    // focus next.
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

void TWGraph_BaseWidget::Show_Notice(const QString& aText) { MsgDlgInfo(aText); }

bool TWGraph_BaseWidget::Ask_Confirm(const QString& aText) { return MsgDlgConfirm(aText); }

void TWGraph_BaseWidget::ShowSizingLine(bool aShow, const QRect& aBand)
{
    if (!aShow || aBand.isEmpty()) {
        // The line is hidden, not deleted, so the next resize can use it again.
        if (FSizingLine) FSizingLine->hide();
        return;
    }
    QWidget* host = parentWidget() ? parentWidget() : this;
    // A line made for an earlier parent is rebuilt, because its coordinates and clipping follow
    // its host.
    if (!FSizingLine || FSizingLine->parentWidget() != host) {
        delete FSizingLine.data();
        FSizingLine = new QRubberBand(QRubberBand::Line, host);
    }
    // aBand is in this widget's coordinates. With the widget at x 100 in its parent, a band at x
    // 10 has to be drawn at x 110.
    const QRect r = host == this ? aBand : aBand.translated(pos());
    FSizingLine->setGeometry(r);
    FSizingLine->show();
    FSizingLine->raise();
}

QWidget* TWGraph_BaseWidget::Get_SizingLine() const
{
    return FSizingLine && FSizingLine->isVisible() ? FSizingLine.data() : nullptr;
}

bool TWGraph_BaseWidget::AcceptsDrag(const QMimeData* aData) const
{
    // Data without a source object is refused before the graph is asked, so DragOver gets no null
    // from here.
    TObject* source = DragSourceOf(aData);
    return source && FGraph->DragOver(source);
}

void TWGraph_BaseWidget::dragEnterEvent(QDragEnterEvent* e)
{
    if (AcceptsDrag(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TWGraph_BaseWidget::dragMoveEvent(QDragMoveEvent* e)
{
    if (AcceptsDrag(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TWGraph_BaseWidget::dropEvent(QDropEvent* e)
{
    // The test is repeated at the drop, so DragDrop is reached with a source that the graph takes
    // at this moment.
    if (!AcceptsDrag(e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    FGraph->DragDrop(DragSourceOf(e->mimeData()), mapToGlobal(e->position().toPoint()));
}
