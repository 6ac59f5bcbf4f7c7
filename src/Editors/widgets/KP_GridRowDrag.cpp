/*
 * Turns three viewport mouse events into a row move: the press arms a source row in FFrom,
 * movement only changes the cursor, and the release picks the target row and calls FOnMoved.
 * Events still reach the grid's normal handling, except the release that called FOnMoved.
 */
#include "KP_GridRowDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>

#include <algorithm>

TGridRowDrag::TGridRowDrag(QTableWidget* aGrid, std::vector<int> aDragColumns, std::function<bool(int, int)> aOnMoved)
    : QObject(aGrid), FGrid(aGrid), FViewport(aGrid->viewport()), FDragColumns(std::move(aDragColumns)),
      FOnMoved(std::move(aOnMoved))
{
    FViewport->installEventFilter(this);
}

bool TGridRowDrag::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched != FViewport) return QObject::eventFilter(aWatched, aEvent);
    const QEvent::Type type = aEvent->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(aWatched, aEvent);
    auto* e = static_cast<QMouseEvent*>(aEvent);
    switch (type) {
    case QEvent::MouseButtonPress: {
        const QModelIndex at = FGrid->indexAt(e->position().toPoint());
        const bool onName = at.isValid() && std::find(FDragColumns.begin(), FDragColumns.end(), at.column()) !=
                                                FDragColumns.end();
        // A press with another button or outside the drag columns stores -1, which disarms the
        // move and release branches below.
        FFrom = e->button() == Qt::LeftButton && onName ? at.row() : -1;
        FStart = e->position().toPoint();
        break;
    }
    case QEvent::MouseMove:
        if (FFrom >= 0 && (e->position().toPoint() - FStart).manhattanLength() >= QApplication::startDragDistance())
            FGrid->viewport()->setCursor(Qt::ClosedHandCursor);
        break;
    case QEvent::MouseButtonRelease: {
        // FFrom is cleared before FOnMoved runs, so mouse events arriving during that call find no
        // drag in progress.
        const int from = FFrom;
        FFrom = -1;
        FGrid->viewport()->unsetCursor();
        if (from < 0 || (e->position().toPoint() - FStart).manhattanLength() < QApplication::startDragDistance())
            break;
        // Only the height counts, so the release may be over another column; rowAt gives -1 below
        // the last row and nothing moves.
        const int to = FGrid->rowAt(e->position().toPoint().y());
        if (to >= 0 && to != from) {
            FOnMoved(from, to);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(aWatched, aEvent);
}
