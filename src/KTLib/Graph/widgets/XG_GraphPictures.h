#pragma once

// Pictures of a graph for files and the clipboard. The vector picture of
// the graphs is SVG (or PDF for print-ready files); the clipboard gets the
// bitmap and the SVG picture together, so that other programs take the form
// they prefer. One picture unit is one screen pixel of the graph.

#include "XG_Utils.h"

#include <QByteArray>

class TWGraph_Base;
struct TGraphBitmap;

/// The MIME type under which the clipboard carries the vector picture.
inline const QString GraphSvgMimeType = QStringLiteral("image/svg+xml");

/// The graph as an SVG document of the size of its picture rectangle; its
/// title is the maker's name and its description the program's name.
QByteArray GraphPictureToSvg(TWGraph_Base& aGraph, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl);
/// The graph as a one-page PDF document of the picture's size at the
/// screen's resolution.
QByteArray GraphPictureToPdf(TWGraph_Base& aGraph, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl);
/// Puts the graph on the clipboard as a bitmap of the pixel format and as
/// an SVG picture. A transparent background makes the bitmap's transparent
/// colour transparent.
void CopyGraphToClipboard(TWGraph_Base& aGraph, TBmpPixelFormatTypes aPixelFormat, TGraphDoExtPaintSet DoItems,
                          TGraphCtrlExtPaintSet Ctrl);
/// The bitmap as the clipboard takes it: transparent where the transparent
/// colour is, when the bitmap has one.
QImage GraphBitmapForClipboard(const TGraphBitmap& aBitmap);
