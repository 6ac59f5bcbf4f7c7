#pragma once

// The plain drawing routines of the printed system reports and of the
// editors' print hooks: labels cleaned for printing, a system's title line,
// its block of position, electronics and setups, a picture fitted below a
// text and the shade of a report line. Coordinates are device pixels of the
// painter drawn on (printer, preview or picture); every routine draws in the
// painter's current font unless it says otherwise.

#include "W_Utils.h"

#include <QString>

class QPainter;
class TKPSystemBase;

/// Every "&" and ":" a blank, the first "//" removed, then trimmed.
QString StripLabelStr(const QString& aText);
/// "<product>:    <system name>", the product name cleaned.
QString SystemReportTitleStr(const TKPSystemBase& aSystem);
/// The title line with its top-left corner at (x, y).
void DrawSystemReportTitle(const TKPSystemBase& aSystem, QPainter& aCanvas, int32_t x, int32_t y);
/// The position, electronics and setups block of the system from R.Top in
/// four columns of a quarter of (R.Left + R.Right) each; R.Bottom becomes the
/// position below the block (two lines below its lower side).
void Draw_ReportBlocks(const TKPSystemBase& aSystem, QPainter& aCanvas, int32_t aLineHeight, TIntRect& R);
/// Where a picture of width-to-height ratio aRatio stands below aTop in R:
/// as high as the space below aTop allows, narrowed to R's width, centred.
TIntRect FitPrintRect(const TIntRect& R, int32_t aTop, double aRatio);
/// Pen, font and background of a report line by its shade (its absolute
/// value): 3 silver, 50 white bold on grey, 100 white bold on black, any
/// other black on white. True for the alarm shade 100.
bool SetPrintTextShade(QPainter& aCanvas, int32_t aShade);
