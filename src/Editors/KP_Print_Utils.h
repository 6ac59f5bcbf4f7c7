#pragma once

// The plain drawing routines of the printed system reports and of the
// editors' print hooks: labels cleaned for printing, a system's title line,
// its block of position, electronics and setups, a picture fitted below a
// text and the shade of a report line. Coordinates are device pixels of the
// painter drawn on (printer, preview or picture); every routine draws in the
// painter's current font unless it says otherwise.

#include "W_Utils.h"
#include "XG_Utils.h"

#include <QString>
#include <QStringList>

#include <functional>

class QFontMetrics;
class QPainter;
class TKPSystemBase;
class TWGraph_Base;
class TWGraph_Curves;

/// The right edge of what the painter may write on: its clip (the page area
/// a report job sets) or, without one, no edge.
int32_t PrintRightEdge(const QPainter& aCanvas);
/// aText written with its top-left corner at (x, y) in the painter's font,
/// shortened with an ellipsis where it would reach past aRight.
void PrintTextFitted(QPainter& aCanvas, int32_t x, int32_t y, int32_t aRight, const QString& aText);
/// aText broken between words into lines no wider than aWidth in the font
/// of fm; a word too long for a line of its own is shortened with an
/// ellipsis. An empty text is one empty line.
QStringList PrintWrappedLines(const QFontMetrics& fm, const QString& aText, int32_t aWidth);

/// Every "&" and ":" a blank, the first "//" removed, then trimmed.
QString StripLabelStr(const QString& aText);
/// "<product>:    <system name>", the product name cleaned.
QString SystemReportTitleStr(const TKPSystemBase& aSystem);
/// The title line with its top-left corner at (x, y), inside the painter's clip.
void DrawSystemReportTitle(const TKPSystemBase& aSystem, QPainter& aCanvas, int32_t x, int32_t y);
/// The position, electronics and setups block of the system from R.Top in
/// four columns of a quarter of (R.Left + R.Right) each; R.Bottom becomes the
/// position below the block (two lines below its lower side). A value too
/// wide for its column up to R.Right goes on in the next lines.
void Draw_ReportBlocks(const TKPSystemBase& aSystem, QPainter& aCanvas, int32_t aLineHeight, TIntRect& R);
/// Where a picture of width-to-height ratio aRatio stands below aTop in R:
/// as high as the space below aTop allows, narrowed to R's width, centred.
TIntRect FitPrintRect(const TIntRect& R, int32_t aTop, double aRatio);
/// Pen, font and background of a report line by its shade (its absolute
/// value): 3 silver, 50 white bold on grey, 100 white bold on black, any
/// other black on white. True for the alarm shade 100.
bool SetPrintTextShade(QPainter& aCanvas, int32_t aShade);
/// The legend entries of all curves of the graph (hidden ones too, in the
/// graph's order) in columns of R, top to bottom and then left to right,
/// each aLineHeight high: a line sample in the curve's colour and its text.
void PrintCurveLegends(const TIntRect& R, int32_t aLineHeight, QPainter& aCanvas, TWGraph_Curves& aGraph);
/// The graph's picture (its items aDoItems, drawn as for a printer) with the
/// graph's aspect ratio, placed below aTop in R by FitPrintRect and scaled
/// into that place. aOverlay, when set, draws over the picture in the
/// graph's own pixels. Returns where the picture went; nothing is drawn
/// and the rectangle is empty when the graph has no size.
TIntRect PrintGraphPicture(TWGraph_Base& aGraph, TGraphDoExtPaintSet aDoItems, const TIntRect& R, int32_t aTop,
                           QPainter& aCanvas, const std::function<void(QPainter&)>& aOverlay = {});
