/*
 * Draws on a QPainter by the pixel rules of desktop canvas calls, and supplies the arithmetic
 * around it: page units, rectangle fitting, snapping, hit tests, colours and bitmaps. Integer
 * coordinates are widened to 64 bits or go through checked operations, so an overflow raises
 * instead of wrapping. Rectangles mostly exclude Right and Bottom, but the frame and fill
 * functions take them as included and add 1 before they call drawShape. RectHandlePoint and
 * RectAroundPoint serve both the drawing and the hit test of handles, which keeps the two in step.
 * Canvas functions that change pen, brush, font or transform put the old state back before they
 * return.
 */
#include "W_ProcsCanvas.h"

#include "Platform/Application.h"
#include "Platform/CheckedInt.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t ColBlack = 0x000000, ColWhite = 0xFFFFFF, ColGray = 0x808080;
constexpr int32_t DefaultDPI = 96;

// Raises when the value does not fit; the 64-bit results below are narrowed through here.
int32_t toInt32(int64_t v) { return CheckedCast<int32_t>(v); }
int32_t roundInt32(double v) { return toInt32(RoundHalfEven(v)); }

int32_t rectWidth(const TIntRect& r) { return CheckedSub(r.Right, r.Left); }
int32_t rectHeight(const TIntRect& r) { return CheckedSub(r.Bottom, r.Top); }

// The desktop's rectangle call: outline on the pixels Left .. Right - 1 and
// Top .. Bottom - 1 in the current pen, the inside in the current brush.
void drawRectangle(QPainter& p, int32_t l, int32_t t, int32_t r, int32_t b)
{
    // Empty and inverted rectangles draw nothing.
    if (r <= l || b <= t) return;
    if (p.pen().style() == Qt::NoPen) {
        // For 0, 0, 10, 10 this fills pixels 0 to 8, while the outlined form below reaches pixel
        // 9, because drawRect adds the pen width to the rectangle's size.
        p.fillRect(QRect(l, t, r - l - 1, b - t - 1), p.brush());
        return;
    }
    p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

void drawShape(QPainter& p, int32_t l, int32_t t, int32_t r, int32_t b, TRectStyleTypes shape)
{
    const int32_t w = CheckedSub(r, l), h = CheckedSub(b, t);
    if (w <= 0 || h <= 0) return;
    // An outline covers Left .. Right - 1 (a one-pixel pen); a figure without
    // outline fills the same pixels less its right and bottom edge.
    switch (shape) {
    case rst_Rectangle:
        drawRectangle(p, l, t, r, b);
        break;
    case rst_Rounded: {
        // The corner diameter is a tenth of the shorter side: 95 pixels give 9 and thus a radius
        // of 4.5, and below 10 pixels the corners are square.
        const double d = std::min(w, h) / 10; // corner ellipse, integer division
        p.drawRoundedRect(QRectF(l, t, w - 1, h - 1), d / 2.0, d / 2.0);
        break;
    }
    case rst_Ellipse:
        p.drawEllipse(QRectF(l, t, w - 1, h - 1));
        break;
    case rst_Circle: {
        // The diameter is the mean of width and height, 30 for 40 by 20, and the circle hangs from
        // the top left corner.
        const int32_t s = CheckedAdd(w, h) / 2;
        if (s > 0) p.drawEllipse(QRectF(l, t, s - 1, s - 1));
        break;
    }
    }
}

bool hasRasterOps(QPainter& p)
{
    // An inactive painter has no engine. Callers ask here first, since an engine without this
    // feature cannot carry out the inverting composition modes.
    QPaintEngine* e = p.paintEngine();
    return e && e->hasFeature(QPaintEngine::RasterOpModes);
}

void textOutTopLeft(QPainter& p, int32_t x, int32_t y, const QString& text)
{
    const QFontMetrics fm = p.fontMetrics();
    // Qt places text by its baseline; adding the ascent makes y the top of the line.
    p.drawText(QPointF(x, y + fm.ascent()), text);
}

std::function<QPoint()>& printerDPIQuery()
{
    // Created on first use, so a query can be registered even while other units are still
    // initialising.
    static std::function<QPoint()> q;
    return q;
}

} // namespace

// ---------------------------------------------------------------- page units

int32_t ScreenPixelsPerInch()
{
    // Cached after the first successful reading, so a later change of the screen's resolution goes
    // unnoticed here.
    static int32_t dpi = 0;
    if (dpi > 0) return dpi;
    // This fallback is not cached: a call made before the application exists must not fix the
    // value at 96 for good.
    if (!HasGuiApplication() || !QGuiApplication::primaryScreen()) return DefaultDPI;
    dpi = roundInt32(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    if (dpi <= 0) dpi = DefaultDPI;
    return dpi;
}

int32_t MarginUnitsToPixels(TMarginUnitTypes aUnit, double aValue, int32_t aDPI)
{
    switch (aUnit) {
    // 2540 is an inch in hundredths of a millimetre. 10 mm at 96 dpi give 96000 / 2540 = 37.8, so
    // 38 pixels.
    case mu_Millimeter: return roundInt32(aValue * 100 * aDPI / 2540);
    case mu_Inch: return roundInt32(aValue * aDPI);
    case mu_Pixel: return roundInt32(aValue);
    }
    return 0;
}

int32_t MarginUnitsToPixels(TMarginUnitTypes aUnit, double aValue)
{
    return MarginUnitsToPixels(aUnit, aValue, ScreenPixelsPerInch());
}

double PixelsToMarginUnits(TMarginUnitTypes aUnit, int32_t aPixels, int32_t aDPI)
{
    // The resolution is a divisor here, so zero or less is replaced by the default.
    if (aDPI <= 0) aDPI = DefaultDPI;
    switch (aUnit) {
    // Millimetres come back whole: 100 pixels at 96 dpi are 26.46 mm and return 26. Inches keep
    // their fraction, so 48 pixels return 0.5.
    case mu_Millimeter: return double(RoundHalfAway(aPixels * 25.4 / aDPI));
    case mu_Inch: return double(aPixels) / aDPI;
    case mu_Pixel: return aPixels;
    }
    return 0;
}

double PixelsToMarginUnits(TMarginUnitTypes aUnit, int32_t aPixels)
{
    return PixelsToMarginUnits(aUnit, aPixels, ScreenPixelsPerInch());
}

double ConvertMarginUnits(TMarginUnitTypes aFrom, TMarginUnitTypes aTo, double aValue, int32_t aDPI)
{
    // Equal units return the value unrounded. The comparisons with mu_Pixel rely on it being the
    // last unit and let unknown ones pass unchanged.
    if (aFrom == aTo || aFrom > mu_Pixel || aTo > mu_Pixel) return aValue;
    switch (aTo) {
    case mu_Millimeter:
        // Inches and millimetres convert directly, so the resolution plays no part. The result is
        // a whole number of millimetres: 0.5 inch is 12.7 and returns 13.
        if (aFrom == mu_Inch) return double(RoundHalfAway(InchToMillimeter(aValue)));
        // Only pixels are left as the source at this point, and they are rounded to a whole pixel
        // first.
        return PixelsToMarginUnits(mu_Millimeter, roundInt32(aValue), aDPI);
    case mu_Inch:
        if (aFrom == mu_Millimeter) return MillimeterToInch(aValue);
        return PixelsToMarginUnits(mu_Inch, roundInt32(aValue), aDPI);
    case mu_Pixel:
        return MarginUnitsToPixels(aFrom, double(RoundHalfEven(aValue)), aDPI);
    }
    return aValue;
}

double ConvertMarginUnits(TMarginUnitTypes aFrom, TMarginUnitTypes aTo, double aValue)
{
    return ConvertMarginUnits(aFrom, aTo, aValue, ScreenPixelsPerInch());
}

QPoint GetScreenDPI()
{
    // Read afresh on each call and per axis, unlike the cached vertical value of
    // ScreenPixelsPerInch.
    if (!HasGuiApplication() || !QGuiApplication::primaryScreen()) return {DefaultDPI, DefaultDPI};
    const QScreen* s = QGuiApplication::primaryScreen();
    return {roundInt32(s->logicalDotsPerInchX()), roundInt32(s->logicalDotsPerInchY())};
}

QPoint GetPrinterDPI()
{
    const auto& q = printerDPIQuery();
    // Until a query is set, or after an empty one is set, the screen's resolution stands in for
    // the printer's.
    return q ? q() : GetScreenDPI();
}

void SetPrinterDPIQuery(std::function<QPoint()> aQuery) { printerDPIQuery() = std::move(aQuery); }

// ---------------------------------------------------------------- canvas drawing

int32_t GetLineHeight(QPainter& aCanvas, double aPercent)
{
    const int32_t h = aCanvas.fontMetrics().size(Qt::TextSingleLine, QStringLiteral("Wg")).height();
    // The percentage is extra spacing: a height of 20 with 25 percent gives 25. Zero or a negative
    // percentage adds nothing.
    if (aPercent > 0) return roundInt32(h * (1 + aPercent / 100));
    return h;
}

void CanvasLine(QPainter& aCanvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Without its end point, a line of no length has no pixel left to draw.
    if (x1 == x2 && y1 == y2) return;
    // A flat cap leaves the end point out, as the desktop's line call does.
    const QPen old = aCanvas.pen();
    QPen pen = old;
    pen.setCapStyle(Qt::FlatCap);
    aCanvas.setPen(pen);
    aCanvas.drawLine(x1, y1, x2, y2);
    aCanvas.setPen(old);
}

void CanvasLineP(QPainter& aCanvas, QPoint p1, QPoint p2) { CanvasLine(aCanvas, p1.x(), p1.y(), p2.x(), p2.y()); }

void CanvasFrameShape(QPainter& aCanvas, const TIntRect& aRect, TRectStyleTypes aShape)
{
    const QBrush old = aCanvas.brush();
    aCanvas.setBrush(Qt::NoBrush);
    // drawShape leaves out Right and Bottom, so 1 is added to include them: a frame from 0 to 9
    // has its outline on pixels 0 and 9.
    drawShape(aCanvas, aRect.Left, aRect.Top, CheckedAdd(aRect.Right, 1), CheckedAdd(aRect.Bottom, 1), aShape);
    aCanvas.setBrush(old);
}

void CanvasFillShape(QPainter& aCanvas, uint32_t aColor, const TIntRect& aRect, TRectStyleTypes aShape)
{
    const QPen oldPen = aCanvas.pen();
    const QBrush oldBrush = aCanvas.brush();
    // Without a pen drawShape covers one pixel less to the right and below. For 0 to 9 a rectangle
    // fills 0 to 8, and a frame on the same rectangle supplies pixel 9.
    aCanvas.setPen(Qt::NoPen);
    aCanvas.setBrush(QBrush(ColorToQColor(aColor), Qt::SolidPattern));
    drawShape(aCanvas, aRect.Left, aRect.Top, CheckedAdd(aRect.Right, 1), CheckedAdd(aRect.Bottom, 1), aShape);
    aCanvas.setBrush(oldBrush);
    aCanvas.setPen(oldPen);
}

void CanvasStretchDIB(QPainter& aCanvas, const TIntRect& aRect, const QImage& aBitmap)
{
    if (aBitmap.isNull()) return;
    // Right and Bottom are excluded here, unlike in the frame and fill functions; the image is
    // scaled to the rectangle.
    aCanvas.drawImage(QRect(aRect.Left, aRect.Top, rectWidth(aRect), rectHeight(aRect)), aBitmap);
}

void CanvasCalcTextRect(QPainter& aCanvas, const QString& aText, TIntRect& aRect)
{
    const QFontMetrics fm = aCanvas.fontMetrics();
    // Left and Top are the caller's anchor and stay as they are; the extent is that of one line in
    // the current font.
    aRect.Right = CheckedAdd(aRect.Left, int32_t(fm.horizontalAdvance(aText)));
    aRect.Bottom = CheckedAdd(aRect.Top, int32_t(fm.height()));
}

void CanvasTextOutRotated(QPainter& aCanvas, int32_t x, int32_t y, int32_t aKind, const QString& aText)
{
    const QFont oldFont = aCanvas.font();
    QFont f = oldFont;
    // The weight is reduced to bold or normal and strike-out is dropped; the other attributes of
    // the font are kept.
    f.setWeight(oldFont.bold() ? QFont::Bold : QFont::Normal);
    f.setStrikeOut(false);
    // Saved before the font and the transform change, so the restore at the end undoes both.
    aCanvas.save();
    aCanvas.setFont(f);
    const QFontMetrics fm = aCanvas.fontMetrics();
    aCanvas.translate(x, y);
    // Positive angles turn clockwise in Qt, so kind 0 reads upwards and kind 1 downwards. Other
    // kinds stay horizontal.
    if (aKind == 0)
        aCanvas.rotate(-90);
    else if (aKind == 1)
        aCanvas.rotate(90);
    const double w = fm.horizontalAdvance(aText);
    // In the rotated system the text is centred on the anchor with its top edge there: a text 60
    // wide starts at -30.
    aCanvas.drawText(QPointF(-w / 2, fm.ascent()), aText);
    aCanvas.restore();
}

void CanvasTextOut2Cols(QPainter& aCanvas, int32_t x1, int32_t x2, int32_t y, const QString& aText1,
                        const QString& aText2)
{
    textOutTopLeft(aCanvas, x1, y, aText1);
    textOutTopLeft(aCanvas, x2, y, aText2);
}

namespace {

/// Each part of a tabbed text with its offset from the text's start; the
/// width of the whole.
template <class F>
int64_t ForEachTabbedPart(const QFontMetrics& fm, int32_t aTabColumns, const QString& aText, F aPart)
{
    // At least 1, since the tab width derived from it is a divisor below.
    const int64_t avg = std::max(1, fm.averageCharWidth());
    const int64_t tab = (aTabColumns > 0 ? aTabColumns : 8) * avg;
    int64_t cx = 0;
    const QStringList parts = aText.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty()) {
            aPart(cx, parts[i]);
            cx += fm.horizontalAdvance(parts[i]);
        }
        // A tab moves to the next stop strictly beyond the current offset: with stops every 56
        // pixels, 30 goes to 56 and 56 goes to 112. The last part has no tab after it, while empty
        // parts between two tabs still advance one stop each.
        if (i + 1 < parts.size()) cx = (cx / tab + 1) * tab;
    }
    return cx;
}

} // namespace

void CanvasTabbedTextOut(QPainter& aCanvas, int32_t x, int32_t y, int32_t aTabColumns, const QString& aText)
{
    ForEachTabbedPart(aCanvas.fontMetrics(), aTabColumns, aText,
                      [&](int64_t aOffset, const QString& aPart) { textOutTopLeft(aCanvas, toInt32(x + aOffset), y, aPart); });
}

int32_t CanvasTabbedTextWidth(const QFontMetrics& fm, int32_t aTabColumns, const QString& aText)
{
    // Runs the same walk as the drawing with an empty action, so the measured width matches what
    // is drawn, trailing tabs included.
    return toInt32(ForEachTabbedPart(fm, aTabColumns, aText, [](int64_t, const QString&) {}));
}

QPoint RectHandlePoint(const TIntRect& r, TRectHandleTypes aHandle)
{
    // The sum is formed in 64 bits because two large coordinates could overflow. The division
    // truncates towards zero, so -3 and 0 give -1.
    const int32_t cx = int32_t((int64_t(r.Left) + r.Right) / 2), cy = int32_t((int64_t(r.Top) + r.Bottom) / 2);
    switch (aHandle) {
    case grh_TopLeft: return {r.Left, r.Top};
    case grh_TopCenter: return {cx, r.Top};
    case grh_TopRight: return {r.Right, r.Top};
    case grh_RightCenter: return {r.Right, cy};
    case grh_BottomRight: return {r.Right, r.Bottom};
    case grh_BottomCenter: return {cx, r.Bottom};
    case grh_BottomLeft: return {r.Left, r.Bottom};
    case grh_LeftCenter: return {r.Left, cy};
    case grh_Center:
    case grh_Outside: break;
    }
    return {cx, cy};
}

void CanvasDrawRectHandles(QPainter& aCanvas, const TIntRect& aRect, int32_t aSize, uint32_t aColor, bool aFilled,
                           bool aRightBottomOnly)
{
    static constexpr TRectHandleTypes all[] = {grh_TopLeft,    grh_TopCenter,    grh_TopRight,   grh_RightCenter,
                                               grh_BottomRight, grh_BottomCenter, grh_BottomLeft, grh_LeftCenter};
    static constexpr TRectHandleTypes rightBottom[] = {grh_RightCenter, grh_BottomRight, grh_BottomCenter};
    const QBrush old = aCanvas.brush();
    const QColor c = ColorToQColor(aColor);
    aCanvas.setBrush(Qt::NoBrush);
    auto draw = [&](TRectHandleTypes h) {
        const QPoint p = RectHandlePoint(aRect, h);
        const TIntRect s = RectAroundPoint(aSize, p.x(), p.y());
        // Both forms cover the same pixels. The filled one uses aColor, the outlined one the
        // painter's current pen, and then aColor has no effect.
        if (aFilled)
            aCanvas.fillRect(QRect(s.Left, s.Top, rectWidth(s), rectHeight(s)), c);
        else
            drawRectangle(aCanvas, s.Left, s.Top, s.Right, s.Bottom);
    };
    if (aRightBottomOnly)
        for (TRectHandleTypes h : rightBottom) draw(h);
    else
        for (TRectHandleTypes h : all) draw(h);
    aCanvas.setBrush(old);
}

bool RectHitHandle(QPoint aPoint, const TIntRect& aRect, int32_t aTolerance, TRectHandleTypes& aHandle)
{
    const int64_t px = aPoint.x(), py = aPoint.y();
    // A cheap rejection of distant points, in 64 bits so that the tolerance cannot overflow at
    // extreme coordinates.
    if (px < int64_t(aRect.Left) - aTolerance || px > int64_t(aRect.Right) + aTolerance ||
        py < int64_t(aRect.Top) - aTolerance || py > int64_t(aRect.Bottom) + aTolerance)
        return false;
    // Handles go before the inside, and where they overlap on a small rectangle the first in
    // enumeration order wins. The loop needs the values from grh_TopLeft to grh_LeftCenter to be
    // consecutive.
    for (int h = int(grh_TopLeft); h <= int(grh_LeftCenter); ++h) {
        const QPoint hp = RectHandlePoint(aRect, TRectHandleTypes(h));
        // The tolerance is the full size of the square here, so 8 reaches 4 pixels to either side
        // of the handle.
        const TIntRect s = RectAroundPoint(aTolerance, hp.x(), hp.y());
        if (px >= s.Left && px < s.Right && py >= s.Top && py < s.Bottom) {
            aHandle = TRectHandleTypes(h);
            return true;
        }
    }
    // A miss on all handles but inside the rectangle reports the centre. When the function returns
    // false, aHandle is left untouched.
    if (px >= aRect.Left && px < aRect.Right && py >= aRect.Top && py < aRect.Bottom) {
        aHandle = grh_Center;
        return true;
    }
    return false;
}

void CanvasDrawSelectFrame(QPainter& aCanvas, const TIntRect& aCorners, uint32_t aColor)
{
    TIntRect r;
    if (!RectFromCorners(aCorners.Left, aCorners.Top, aCorners.Right, aCorners.Bottom, r)) return;
    aCanvas.save();
    // Smoothed edges would blend with the picture, and a second pass could not take them back.
    aCanvas.setRenderHint(QPainter::Antialiasing, false);
    aCanvas.setBrush(Qt::NoBrush);
    if (hasRasterOps(aCanvas)) {
        // Every other pixel of the frame is inverted; each pixel once, so a
        // second frame over the first restores the picture.
        const int32_t l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
        // only the part of the frame that can reach the device is visited
        QRect vis(-1, -1, 2, 2);
        // The device's area is mapped back into the painter's coordinates and grown by a pixel
        // against rounding. However far a frame extends under a zoom, the loops below then stay
        // within the visible part.
        if (const QPaintDevice* d = aCanvas.device())
            vis = aCanvas.worldTransform().inverted().mapRect(QRect(0, 0, d->width(), d->height())).adjusted(-1, -1, 1, 1);
        const int32_t x0 = std::max(l, vis.left()), x1 = std::min(rr, vis.right());
        // The corner pixels belong to the rows, so the columns start one below the top and end one
        // above the bottom.
        const int32_t y0 = std::max(t + 1, vis.top()), y1 = std::min(b - 1, vis.bottom());
        QList<QPoint> dots;
        auto dot = [&dots](int32_t x, int32_t y) {
            // The parity of x + y picks the pixels, independent of where the frame starts, so the
            // same frame yields the same dots again.
            if (((int64_t(x) + y) & 1) == 0) dots.append(QPoint(x, y));
        };
        for (int32_t x = x0; x <= x1; ++x) {
            dot(x, t);
            // A frame one pixel high has t equal to b; inverting its row twice would cancel it
            // out. The column test below does the same for the width.
            if (b > t) dot(x, b);
        }
        for (int32_t y = y0; y <= y1; ++y) {
            dot(l, y);
            if (rr > l) dot(rr, y);
        }
        // XOR with white flips all colour bits. The pen is cosmetic so that a dot stays one pixel
        // under any scaling.
        aCanvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(QColor(255, 255, 255), 1);
        pen.setCosmetic(true);
        aCanvas.setPen(pen);
        aCanvas.drawPoints(dots.constData(), int(dots.size()));
    } else {
        // Without raster operations a dotted line in aColor takes the place of the inversion.
        // Drawing it again does not remove it, so the caller has to repaint.
        QPen pen(ColorToQColor(aColor), 0, Qt::DotLine);
        aCanvas.setPen(pen);
        aCanvas.drawRect(QRect(r.Left, r.Top, rectWidth(r) - 1, rectHeight(r) - 1));
    }
    aCanvas.restore();
}

void CanvasInvertRect(QPainter& aCanvas, const TIntRect& aCorners)
{
    TIntRect r;
    if (!RectFromCorners(aCorners.Left, aCorners.Top, aCorners.Right, aCorners.Bottom, r)) return;
    // There is no substitute drawing here: on such an engine the rectangle stays as it was.
    if (!hasRasterOps(aCanvas)) return;
    aCanvas.save();
    // This mode inverts the destination and ignores the source, so the black below has no
    // influence. A second call restores the picture.
    aCanvas.setCompositionMode(QPainter::RasterOp_NotDestination);
    aCanvas.fillRect(QRect(r.Left, r.Top, rectWidth(r), rectHeight(r)), QColor(0, 0, 0));
    aCanvas.restore();
}

// ---------------------------------------------------------------- rectangles and snapping

TIntRect RectAroundPoint(int32_t aSize, int32_t x, int32_t y)
{
    // At least 1, so the smallest square is 3 pixels wide. The extra 1 on the far sides makes the
    // width odd and centres the point: size 6 around 10, 10 gives 7 to 14 with 14 excluded.
    const int32_t h = std::max(aSize / 2, 1);
    return {CheckedSub(x, h), CheckedSub(y, h), CheckedAdd(CheckedAdd(x, h), 1), CheckedAdd(CheckedAdd(y, h), 1)};
}

T4Vector RectAroundPoint2D(double aSize, const T2Vector& aPoint)
{
    // In real coordinates no extra unit is needed: size 6 gives exactly 6, and the minimum is 2.
    const double h = std::max(0.5 * aSize, 1.0);
    return {aPoint.x - h, aPoint.y - h, aPoint.x + h, aPoint.y + h};
}

TIntRect FitRectAspect(const TIntRect& aTarget, const TIntRect& aPicture, bool aCentreOnly)
{
    const int64_t tw = rectWidth(aTarget), th = rectHeight(aTarget);
    const int64_t pw = rectWidth(aPicture), ph = rectHeight(aPicture);
    TIntRect r;
    if (aCentreOnly) {
        r.Left = toInt32(((int64_t(aTarget.Left) + aTarget.Right) - (int64_t(aPicture.Left) + aPicture.Right)) / 2);
        r.Right = toInt32(int64_t(r.Left) + pw + 1);
        r.Top = toInt32(((int64_t(aTarget.Top) + aTarget.Bottom) - (int64_t(aPicture.Top) + aPicture.Bottom)) / 2);
        r.Bottom = toInt32(int64_t(r.Top) + ph + 1);
        return r;
    }
    // Without a height on either side there is no aspect ratio to compare, and the target is
    // returned as it is.
    if (ph <= 0 || th <= 0) return aTarget;
    const double a = double(pw) / double(ph);
    // A relatively wider picture takes the full width: 400 by 100 in a target of 200 by 100 has a
    // = 4 against 2, so h is 50 and it lies from 25 to 75 below the top. A square one goes to the
    // other branch, is 100 wide and starts 50 from the left.
    if (a >= double(tw) / double(th)) {
        const int64_t h = a > 0 ? RoundHalfEven(double(tw) / a) : th;
        r.Left = aTarget.Left;
        r.Right = aTarget.Right;
        r.Top = toInt32(aTarget.Top + (th - h) / 2);
        r.Bottom = toInt32(int64_t(r.Top) + h);
    } else {
        const int64_t w = RoundHalfEven(double(th) * a);
        r.Top = aTarget.Top;
        r.Bottom = aTarget.Bottom;
        r.Left = toInt32(aTarget.Left + (tw - w) / 2);
        r.Right = toInt32(int64_t(r.Left) + w);
    }
    return r;
}

bool RectExcessWidth(const TIntRect& a, const TIntRect& b, int32_t aMargin, int32_t& aExcess)
{
    // The margin comes off after the difference is held at 0 or above: widths 120 and 100 with
    // margin 5 give 15, widths 103 and 100 give -2. A negative aExcess accompanies a false result
    // and is no distance to use.
    aExcess = toInt32(std::max<int64_t>(0, int64_t(rectWidth(a)) - rectWidth(b)) - aMargin);
    return aExcess > 0;
}

bool RectExcessHeight(const TIntRect& a, const TIntRect& b, int32_t aMargin, int32_t& aExcess)
{
    aExcess = toInt32(std::max<int64_t>(0, int64_t(rectHeight(a)) - rectHeight(b)) - aMargin);
    return aExcess > 0;
}

bool RectGapOffset(const TIntRect& a, const TIntRect& b, int32_t aMargin, int32_t& dx, int32_t& dy)
{
    // dx is the shift that brings a into b by the margin. With a from 0 to 10, b from 15 to 30 and
    // margin 2 it is 7, and a then ends at 17. Edges that merely touch count as apart; overlapping
    // ranges need no shift.
    if (b.Left >= a.Right)
        dx = toInt32(int64_t(b.Left) - a.Right + aMargin);
    else if (a.Left >= b.Right)
        dx = toInt32(int64_t(b.Right) - a.Left - aMargin);
    else
        dx = 0;
    if (b.Top >= a.Bottom)
        dy = toInt32(int64_t(b.Top) - a.Bottom + aMargin);
    else if (a.Top >= b.Bottom)
        dy = toInt32(int64_t(b.Bottom) - a.Top - aMargin);
    else
        dy = 0;
    return dx != 0 || dy != 0;
}

bool RectFromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TIntRect& aRect)
{
    // Written even when the result is false, so the caller gets sorted corners for a rectangle
    // without area too.
    aRect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return aRect.Right > aRect.Left && aRect.Bottom > aRect.Top;
}

bool RectNormalized(const TIntRect& aIn, TIntRect& aOut)
{
    // The corners are passed by value, so aIn and aOut may be the same rectangle.
    return RectFromCorners(aIn.Left, aIn.Top, aIn.Right, aIn.Bottom, aOut);
}

bool SnapToGrid(int32_t aStep, int32_t& x)
{
    if (aStep == 0) return false;
    const int64_t s = aStep;
    // Integer division snaps towards zero: with step 10, 27 becomes 20 and -27 becomes -20. A
    // negative step gives the same points, and 64 bits keep the division by -1 from overflowing.
    const int32_t n = toInt32((int64_t(x) / s) * s);
    const bool changed = n != x;
    x = n;
    return changed;
}

bool SnapValueToGrid(double aStep, double& x)
{
    if (aStep == 0 || !std::isfinite(aStep) || !std::isfinite(x)) return false;
    // Truncation matches the integer version: with step 0.25, 1.6 becomes 1.5 and -1.6 becomes
    // -1.5.
    const double n = aStep * std::trunc(x / aStep);
    const bool changed = n != x;
    x = n;
    return changed;
}

bool SnapPointToGrid(QPoint& aPoint)
{
    int32_t x = aPoint.x(), y = aPoint.y();
    // Both axes are snapped before the results are combined; a direct || would skip y whenever x
    // had moved.
    const bool cx = SnapToGrid(GridSnapStep, x);
    const bool cy = SnapToGrid(GridSnapStep, y);
    aPoint = {x, y};
    return cx || cy;
}

// ---------------------------------------------------------------- colours

int32_t ColorMean(uint32_t aColor)
{
    const uint32_t c = ColorToRGB(aColor);
    // A plain average without weights for the eye, rounded down: full yellow gives 170, full blue
    // 85.
    return (int32_t(GetRValue(c)) + GetGValue(c) + GetBValue(c)) / 3;
}

uint32_t GreyColor(int32_t aLevel)
{
    if (aLevel < 0 || aLevel > 255) throw ERangeError();
    // The multiplication copies the level into three bytes, so 0x80 becomes 0x808080. Above 255 it
    // would carry into the neighbouring byte, hence the range check.
    return uint32_t(aLevel) * 0x010101u;
}

uint32_t BlendColorGrey(uint32_t aColor, int32_t aGrey, double aWeight)
{
    const uint32_t c = ColorToRGB(aColor);
    auto channel = [aGrey, aWeight](int v) {
        // Weight 1 keeps the colour and 0 gives the grey: 200 against grey 100 at 0.25 is 50 + 75
        // = 125. Weights outside 0 to 1 can leave the byte range, which raises.
        const int64_t r = RoundHalfEven(aWeight * v + (1 - aWeight) * aGrey);
        if (r < 0 || r > 255) throw ERangeError();
        return uint8_t(r);
    };
    return RGBToColor(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

// The limit is lower than the 128 of GetContrastColor, so means from 100 to 127 do not count as
// dark yet still get white as contrast.
bool IsDarkColor(uint32_t aColor) { return ColorMean(aColor) < 100; }

uint32_t GetContrastColor3(uint32_t aColor)
{
    const int32_t m = ColorMean(aColor);
    // The scale is cut into thirds: up to 84 white, 85 to 169 grey, from 170 black.
    if (m < 85) return ColWhite;
    if (m < 170) return ColGray;
    return ColBlack;
}

uint32_t GetContrastColor(uint32_t aColor) { return ColorMean(aColor) < 128 ? ColWhite : ColBlack; }

// Uses the same limit as GetContrastColor with the answers swapped, so the two never return the
// same colour.
uint32_t GetNearestBW(uint32_t aColor) { return ColorMean(aColor) < 128 ? ColBlack : ColWhite; }

// ---------------------------------------------------------------- bitmaps

void BitmapToGrey(QImage& aBitmap)
{
    if (aBitmap.isNull()) return;
    const QImage::Format f = aBitmap.format();
    // These formats are edited in place. Others, such as palette images, are converted first, so
    // the caller's image may come back in a different format.
    const bool direct = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_RGB888;
    if (!direct) aBitmap = aBitmap.convertToFormat(aBitmap.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                             : QImage::Format_RGB32);
    // The weights add up to 1, so white stays 255; full red becomes 76.
    auto grey = [](int r, int g, int b) { return int(RoundHalfEven(0.299 * r + 0.587 * g + 0.114 * b)); };
    for (int y = 0; y < aBitmap.height(); ++y) {
        // Non-const scanLine detaches shared pixel data, so other copies of the image keep their
        // colours.
        uchar* line = aBitmap.scanLine(y);
        if (aBitmap.format() == QImage::Format_RGB888) {
            for (int x = 0; x < aBitmap.width(); ++x) {
                uchar* p = line + 3 * x;
                const uchar v = uchar(grey(p[0], p[1], p[2]));
                p[0] = p[1] = p[2] = v;
            }
        } else {
            QRgb* p = reinterpret_cast<QRgb*>(line);
            for (int x = 0; x < aBitmap.width(); ++x) {
                const int v = grey(qRed(p[x]), qGreen(p[x]), qBlue(p[x]));
                p[x] = qRgba(v, v, v, qAlpha(p[x]));
            }
        }
    }
}

void AssignGraphicTransformed(int32_t aKind, const QImage* aSource, QImage& aTarget)
{
    // Without a source the target keeps its old picture.
    if (!aSource) return;
    if (aKind == 0) {
        aTarget = *aSource;
        return;
    }
    TMyBitmap32 work(*aSource);
    switch (aKind) {
    case 1: work.FlipVert(); break;
    case 2: work.FlipHorz(); break;
    case 3: work.Rotate90(); break;
    case 4: work.Rotate180(); break;
    case 5: work.Rotate270(); break;
    // An unknown kind goes through the working bitmap without being turned or flipped.
    default: break;
    }
    aTarget = work.Image();
}

void Bitmap32DrawArc(TBitmap32& aBitmap, bool aPatterned, bool aClosed, const TIntRect& aRect, int32_t aStartAngle,
                     int32_t aEndAngle)
{
    constexpr double DegToRad = WConst::Pi / 180.0;
    // The remainder keeps the sign of the angle, so a turn is added and reduced again: -90 becomes
    // 270.
    const int32_t s = ((aStartAngle % 360) + 360) % 360;
    const int32_t e = ((aEndAngle % 360) + 360) % 360;
    // The start moves back a turn unless it lies below the end, so the loop can count upwards: 270
    // to 90 runs from -90 to 90. Equal angles give a full circle.
    const int32_t a0 = s < e ? s : s - 360;
    const int32_t a1 = e;
    // The radius comes from the width alone, so the arc is circular in a rectangle of any height.
    const double r = (double(aRect.Right) - aRect.Left) / 2;
    const double cx = (double(aRect.Left) + aRect.Right) / 2, cy = (double(aRect.Top) + aRect.Bottom) / 2;
    int32_t step = 4;
    if (r > 0) {
        // The angle in degrees that spans about 5 pixels of arc: radius 50 gives 5.7 and thus 6.
        // Testing against 10 before the conversion keeps a tiny radius from overflowing the
        // integer.
        const double q = 5 / r * 57.29577951308232;
        step = q > 10 ? 10 : int32_t(RoundHalfEven(q));
    }
    step = std::clamp(step, 4, 10);
    auto point = [&](int32_t a) {
        // Angle 0 lies at the left and 90 at the top, so growing angles run clockwise on the
        // bitmap.
        return T2Vector(cx - r * std::cos(a * DegToRad), cy - r * std::sin(a * DegToRad));
    };
    auto piece = [&](const T2Vector& p, const T2Vector& q, bool lastPixel) {
        if (aPatterned)
            aBitmap.LineFSP(p.x, p.y, q.x, q.y, lastPixel);
        else
            aBitmap.LineFS(p.x, p.y, q.x, q.y, aBitmap.Get_PenColor(), lastPixel);
    };
    const T2Vector first = point(a0);
    T2Vector prev = first;
    int32_t a = a0;
    while (a < a1) {
        // The last piece is shortened so that the arc ends exactly on a1.
        const int32_t next = std::min(a + step, a1);
        const T2Vector p = point(next);
        // Each piece leaves out its last pixel because the next one starts there. Only the end of
        // an open arc has no successor and draws it.
        piece(prev, p, next == a1 && !aClosed);
        prev = p;
        a = next;
    }
    // The straight line back to the start omits its last pixel, which the first piece has already
    // drawn.
    if (aClosed) piece(prev, first, false);
}
