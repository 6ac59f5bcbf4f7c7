#pragma once

// Grid snapping for resizing a picture in the annotation editor: while a
// handle of a picture is dragged, every moved edge coordinate goes through
// the snapping, and the drag frame is drawn as an outline.

#include <QRect>

class QPainter;

/// The grid of the snapping, in pixels.
inline constexpr int ResizeGrid = 10;

/// Cuts the coordinate down to a whole multiple of the grid (toward zero);
/// true when it changed.
bool SnapToGrid(int& aValue);
/// Both coordinates; true when either changed.
bool SnapToGrid2(int& aX, int& aY);
/// The drag frame: an outline with a transparent brush, one pixel wider and
/// higher than the rectangle.
void DrawResizeFrame(QPainter& aCanvas, const QRect& aRect);
