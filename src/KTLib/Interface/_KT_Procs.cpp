/*
 * Cuts dragged coordinates down to the grid and outlines the drag rectangle with the painter's
 * current pen.
 */
#include "_KT_Procs.h"

#include <QPainter>

bool SnapToGrid(int& aValue)
{
    const int snapped = aValue / ResizeGrid * ResizeGrid;
    const bool changed = snapped != aValue;
    aValue = snapped;
    return changed;
}

bool SnapToGrid2(int& aX, int& aY)
{
    // Both calls run before the ||, so a changed X cannot skip Y.
    const bool x = SnapToGrid(aX);
    const bool y = SnapToGrid(aY);
    return x || y;
}

void DrawResizeFrame(QPainter& aCanvas, const QRect& aRect)
{
    aCanvas.save();
    aCanvas.setBrush(Qt::NoBrush);
    aCanvas.drawRect(QRect(aRect.left(), aRect.top(), aRect.width() + 1, aRect.height() + 1));
    aCanvas.restore();
}
