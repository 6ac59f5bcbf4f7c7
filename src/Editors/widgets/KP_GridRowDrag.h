#pragma once

// Rows of a rig-angle grid dragged by their name cells: pressed on a cell
// of one of the given columns, moved beyond the drag distance (the cursor
// shows a closed hand) and released over another row, the owner is asked to
// move the row there. The drag is a child of its grid, which owns it.

#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class QTableWidget;

class TGridRowDrag : public QObject
{
public:
    /// aOnMoved(from, to) moves the row and says whether it did.
    TGridRowDrag(QTableWidget* aGrid, std::vector<int> aDragColumns, std::function<bool(int, int)> aOnMoved);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QTableWidget* FGrid;
    /// The grid's viewport, kept so that the events the grid's destruction
    /// sends it are told apart without calling into the half-destroyed grid.
    QObject* FViewport;
    std::vector<int> FDragColumns;
    std::function<bool(int, int)> FOnMoved;
    int FFrom = -1;
    QPoint FStart;
};
