#pragma once

// The window of a graph: a widget that shows one graph control base (or any
// graph derived from it) and owns it. It hands the graph its size and its
// resize steps, delivers the graph's posted messages (the deferred layout)
// and paints it; everything the graph computes stays in the graph itself.
// Mouse presses, moves and releases, the wheel, keys, focus and visibility
// are handed on to the graph, and the graph sets the window's cursor and
// shows the line of a running resize through it. Drops of the program's own
// drag objects go to the graph when it takes them.

#include "XG_Graph_Base.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QMimeData;

class TWGraph_BaseWidget : public QWidget, public TGraphWindowLink
{
public:
    /// Takes the graph over; the widget starts at the graph's size and takes
    /// the focus by tab and by click.
    explicit TWGraph_BaseWidget(std::unique_ptr<TWGraph_Base> aGraph, QWidget* aParent = nullptr);
    /// Lets the graph go of the window, then frees it.
    ~TWGraph_BaseWidget() override;

    TWGraph_Base* Get_Graph() const { return FGraph.get(); }

    // TGraphWindowLink
    QObject* Get_MessageTarget() override { return this; }
    void Invalidate() override { update(); }
    void Repaint() override { repaint(); }
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(Qt::MouseFocusReason); }
    bool HasMouseCapture() const override { return QWidget::mouseGrabber() == this; }
    void ReleaseMouseCapture() override { releaseMouse(); }
    QPoint ScreenToClient(QPoint aScreenPoint) const override { return mapFromGlobal(aScreenPoint); }
    void ResetCursor() override { unsetCursor(); }
    void SetCursor(int aCursorId) override;
    QPoint CursorPos() const override { return mapFromGlobal(QCursor::pos()); }
    /// The line of a running resize, shown on the parent (over the window
    /// itself when it has none), so that it can reach beyond the window.
    void ShowSizingLine(bool aShow, const QRect& aBand) override;
    /// In a message box (information, OK / confirmation, OK and Cancel).
    void Show_Notice(const QString& aText) override;
    bool Ask_Confirm(const QString& aText) override;
    /// The line's widget while one is shown (nil otherwise).
    QWidget* Get_SizingLine() const;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    /// Drags carrying a drag object the graph takes are accepted; a drop
    /// hands it to the graph with the drop point on the screen.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool AcceptsDrag(const QMimeData* aData) const;

    std::unique_ptr<TWGraph_Base> FGraph;
    QPointer<QWidget> FSizingLine;
};
