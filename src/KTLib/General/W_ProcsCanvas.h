#pragma once

// Drawing helpers of the general library: page units and pixels, lines,
// shapes and texts on a canvas (any QPainter: screen, picture, printer),
// grab handles of a selected rectangle, rectangle arithmetic for fitting
// pictures and moving items, grid snapping, colours for contrast, and a few
// bitmap operations (grey conversion, flips and rotations, anti-aliased arcs).
//
// Rectangles are (Left, Top, Right, Bottom) with Right and Bottom one past the
// last pixel, unless a name says Incl. Colours are Windows-style values
// 0x00BBGGRR; system colours are resolved to RGB first.

#include "Platform/Bitmap32.h"
#include "W_Utils.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

class QFontMetrics;
class QPainter;

/// The plain 32-bit bitmap of the general library (work bitmap of the flips
/// and rotations).
class TMyBitmap32 : public TBitmap32
{
public:
    using TBitmap32::TBitmap32;
};

/// Step of the snapping grid, in pixels.
inline constexpr int32_t GridSnapStep = 10;

// ---------------------------------------------------------------- page units

/// The screen's resolution (pixels per inch, vertical) that every page-unit
/// conversion uses in both directions: read once from the primary screen when
/// the GUI application exists, 96 before.
int32_t ScreenPixelsPerInch();

/// Millimetres: round(value x 100 x dpi / 2540); inches: round(value x dpi);
/// pixels: round(value); 0 for any other unit. Halves round to even; raises
/// EIntOverflow beyond 32 bits.
int32_t MarginUnitsToPixels(TMarginUnitTypes aUnit, double aValue);
int32_t MarginUnitsToPixels(TMarginUnitTypes aUnit, double aValue, int32_t aDPI);
/// Millimetres: pixels x 25.4 / dpi to a whole number (halves away from zero);
/// inches: pixels / dpi; pixels unchanged; 0 for any other unit.
double PixelsToMarginUnits(TMarginUnitTypes aUnit, int32_t aPixels);
double PixelsToMarginUnits(TMarginUnitTypes aUnit, int32_t aPixels, int32_t aDPI);
/// Converts between two page units (see the conversions above; millimetres
/// come out whole, a value headed for pixels is rounded before it is converted).
double ConvertMarginUnits(TMarginUnitTypes aFrom, TMarginUnitTypes aTo, double aValue);
double ConvertMarginUnits(TMarginUnitTypes aFrom, TMarginUnitTypes aTo, double aValue, int32_t aDPI);

/// Horizontal and vertical resolution of the screen.
QPoint GetScreenDPI();
/// Horizontal and vertical resolution of the current printer, as the print
/// layer reports it (SetPrinterDPIQuery); the screen's while none is installed.
QPoint GetPrinterDPI();
void SetPrinterDPIQuery(std::function<QPoint()> aQuery);

// ---------------------------------------------------------------- canvas drawing

/// Text height of "Wg" in the painter's font; enlarged by percent when above 0.
int32_t GetLineHeight(QPainter& aCanvas, double aPercent);
/// A line in the current pen that stops short of its end pixel.
void CanvasLine(QPainter& aCanvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void CanvasLineP(QPainter& aCanvas, QPoint p1, QPoint p2);
/// Outline of a shape in the current pen, right and bottom edge included.
void CanvasFrameShape(QPainter& aCanvas, const TIntRect& aRect, TRectStyleTypes aShape);
/// The same shape filled in a colour, without outline.
void CanvasFillShape(QPainter& aCanvas, uint32_t aColor, const TIntRect& aRect, TRectStyleTypes aShape);
/// The picture stretched into the rectangle.
void CanvasStretchDIB(QPainter& aCanvas, const TIntRect& aRect, const QImage& aBitmap);
/// The rectangle a one-line text needs, from aRect's top-left corner.
void CanvasCalcTextRect(QPainter& aCanvas, const QString& aText, TIntRect& aRect);
/// Writes a text turned by 90 degrees: kind 0 reads bottom to top, kind 1 top
/// to bottom, any other kind is not turned. (x, y) is the middle of the text's
/// top edge. The painter's font is used without strike-out.
void CanvasTextOutRotated(QPainter& aCanvas, int32_t x, int32_t y, int32_t aKind, const QString& aText);
/// Writes texts with their top-left corner at the points.
void CanvasTextOut2Cols(QPainter& aCanvas, int32_t x1, int32_t x2, int32_t y, const QString& aText1,
                        const QString& aText2);
/// Writes a text from (x, y) with a tab stop every aTabColumns average
/// character widths (8 when aTabColumns is 0 or less).
void CanvasTabbedTextOut(QPainter& aCanvas, int32_t x, int32_t y, int32_t aTabColumns, const QString& aText);
/// How wide CanvasTabbedTextOut writes aText in the font of fm.
int32_t CanvasTabbedTextWidth(const QFontMetrics& fm, int32_t aTabColumns, const QString& aText);
/// The eight grab handles (or only the right, bottom-right and bottom ones) of
/// a rectangle as squares of the size: filled in the colour, or outlines in
/// the current pen.
void CanvasDrawRectHandles(QPainter& aCanvas, const TIntRect& aRect, int32_t aSize, uint32_t aColor, bool aFilled,
                           bool aRightBottomOnly);
/// The handle point of a rectangle (grh_Center and grh_Outside: the centre).
QPoint RectHandlePoint(const TIntRect& aRect, TRectHandleTypes aHandle);
/// Which handle of the rectangle the point hits (see the handle order above).
bool RectHitHandle(QPoint aPoint, const TIntRect& aRect, int32_t aTolerance, TRectHandleTypes& aHandle);
/// A dotted focus frame between two corner points (Left, Top) and (Right,
/// Bottom). On pictures it inverts the pixels, so drawing it twice removes it;
/// on other devices it is a dotted outline in the colour.
void CanvasDrawSelectFrame(QPainter& aCanvas, const TIntRect& aCorners, uint32_t aColor);
/// Inverts the pixels between two corner points (on pictures; nothing elsewhere).
void CanvasInvertRect(QPainter& aCanvas, const TIntRect& aCorners);

// ---------------------------------------------------------------- rectangles and snapping

/// Square of half side size div 2 (at least 1) around (x, y), right and
/// bottom one past the square.
TIntRect RectAroundPoint(int32_t aSize, int32_t x, int32_t y);
/// Square of half side size / 2 (at least 1) around the point.
T4Vector RectAroundPoint2D(double aSize, const T2Vector& aPoint);
/// The rectangle in which a picture is drawn into a target: at its own size
/// and centred, or scaled to fit with its aspect ratio kept and centred.
TIntRect FitRectAspect(const TIntRect& aTarget, const TIntRect& aPicture, bool aCentreOnly);
bool RectExcessWidth(const TIntRect& a, const TIntRect& b, int32_t aMargin, int32_t& aExcess);
bool RectExcessHeight(const TIntRect& a, const TIntRect& b, int32_t aMargin, int32_t& aExcess);
/// The move that brings b back next to a when it lies wholly beside it.
bool RectGapOffset(const TIntRect& a, const TIntRect& b, int32_t aMargin, int32_t& dx, int32_t& dy);
/// Orders the corners; true when the rectangle is not empty.
bool RectFromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TIntRect& aRect);
bool RectNormalized(const TIntRect& aIn, TIntRect& aOut);
/// x := trunc(x / step) x step; true when x changed (nothing for a step of 0).
bool SnapToGrid(int32_t aStep, int32_t& x);
bool SnapValueToGrid(double aStep, double& x);
bool SnapPointToGrid(QPoint& aPoint);

// ---------------------------------------------------------------- colours

/// Mean of the three channels of a colour, (r + g + b) div 3.
int32_t ColorMean(uint32_t aColor);
/// Grey of the level 0..255; raises ERangeError outside.
uint32_t GreyColor(int32_t aLevel);
/// Each channel weight x channel + (1 - weight) x grey, rounded; raises
/// ERangeError when a channel leaves 0..255.
uint32_t BlendColorGrey(uint32_t aColor, int32_t aGrey, double aWeight);
bool IsDarkColor(uint32_t aColor);
/// White, grey $808080 or black, by the mean below 85, below 170, or above.
uint32_t GetContrastColor3(uint32_t aColor);
/// White on dark colours, else black (for text on the colour).
uint32_t GetContrastColor(uint32_t aColor);
/// Black for dark colours, else white.
uint32_t GetNearestBW(uint32_t aColor);

// ---------------------------------------------------------------- bitmaps

/// Sets every pixel to its grey value 0.299 r + 0.587 g + 0.114 b (alpha kept).
void BitmapToGrey(QImage& aBitmap);
/// Copies a picture transformed: 0 unchanged, 1 flipped vertically, 2 flipped
/// horizontally, 3, 4, 5 turned by 90, 180, 270 degrees clockwise; other kinds
/// copy it unchanged. Nothing when there is no source.
void AssignGraphicTransformed(int32_t aKind, const QImage* aSource, QImage& aTarget);
/// An arc of the circle of radius (right - left) / 2 around the rectangle's
/// centre, in straight anti-aliased pieces about five pixels long. Angles in
/// degrees: 0 lies left of the centre, angles grow through the top; equal
/// angles give the full circle. Stippled in the bitmap's pattern when
/// patterned, else in its pen colour. Closed: the ends are joined.
void Bitmap32DrawArc(TBitmap32& aBitmap, bool aPatterned, bool aClosed, const TIntRect& aRect, int32_t aStartAngle,
                     int32_t aEndAngle);
