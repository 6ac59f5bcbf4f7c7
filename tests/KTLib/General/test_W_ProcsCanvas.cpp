/*
 * Checks page-unit conversion, rectangle and grid helpers, colour choice, painting and bitmap
 * transforms. The calculation tests compare returned numbers, while the painting tests draw into a
 * small white image and then inspect single pixels or the box around the ink. Many expectations
 * turn on whether the right and bottom edges belong to a shape, so pixels on both sides of an edge
 * are probed. The arc tests look at alpha instead of colour, because their bitmaps start out
 * transparent.
 */
#include "Platform/CheckedInt.h"
#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"

#include "TestApp.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A white picture to paint on, with the painter's usual state.
struct TCanvasFixture : ::testing::Test
{
    QImage Img{40, 40, QImage::Format_RGB32};
    static void SetUpTestSuite() { EnsureTestApp(); }   // fonts need the GUI application
    void SetUp() override { Img.fill(Qt::white); }
    // Drops the alpha byte, which is 255 in this format, so colours compare as plain 0xRRGGBB.
    QRgb At(int x, int y) const { return Img.pixel(x, y) & 0xFFFFFFu; }
    bool Ink(int x, int y) const { return At(x, y) != 0xFFFFFFu; }
    /// Bounding box of every pixel that is not white.
    QRect InkBox() const
    {
        // Starts as a null rectangle, which united ignores, so a blank picture gives an empty box.
        QRect r;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width(); ++x)
                if (Ink(x, y)) r = r.united(QRect(x, y, 1, 1));
        return r;
    }
};

} // namespace

// ---------------------------------------------------------------- page units

TEST(W_ProcsCanvas, PageUnitsAt96DPI)
{
    // 25.4 mm are one inch, hence 96 pixels.
    EXPECT_EQ(MarginUnitsToPixels(mu_Millimeter, 25.4, 96), 96);
    EXPECT_EQ(MarginUnitsToPixels(mu_Inch, 1.5, 96), 144);
    EXPECT_EQ(MarginUnitsToPixels(mu_Pixel, 2.5, 96), 2); // halves to even
    // An unknown unit gives 0 instead of raising.
    EXPECT_EQ(MarginUnitsToPixels(TMarginUnitTypes(7), 10, 96), 0);
    // 96 pixels are 25.4 mm, and millimetres are rounded to whole ones. Inches are not: 48 pixels
    // stay 0.5.
    EXPECT_EQ(PixelsToMarginUnits(mu_Millimeter, 96, 96), 25);
    EXPECT_EQ(PixelsToMarginUnits(mu_Inch, 96, 96), 1);
    EXPECT_EQ(PixelsToMarginUnits(mu_Inch, 48, 96), 0.5);
    EXPECT_EQ(PixelsToMarginUnits(mu_Pixel, 17, 96), 17);
    EXPECT_EQ(PixelsToMarginUnits(mu_Millimeter, 2, 96), 1); // 0.529 mm -> 1
    // 1e12 inches times 96 does not fit in a 32-bit pixel count, so the conversion raises.
    EXPECT_THROW(MarginUnitsToPixels(mu_Inch, 1e12, 96), EIntOverflow);
}

TEST(W_ProcsCanvas, ConvertMarginUnits)
{
    EXPECT_EQ(ConvertMarginUnits(mu_Inch, mu_Millimeter, 1, 96), 25);
    EXPECT_NEAR(ConvertMarginUnits(mu_Millimeter, mu_Inch, 10, 96), 0.3937007874, 1e-9);
    // The input is rounded first: 2 mm are 2 / 25.4 * 96 = 7.56, so 8 pixels. An unrounded 2.5 mm
    // would be 9.45 and give 9.
    EXPECT_EQ(ConvertMarginUnits(mu_Millimeter, mu_Pixel, 2.5, 96), 8); // 2 mm, not 2.5 mm
    // Rounded to 96 whole pixels first, which gives 25.4 mm and so 25. With 96.4 it would be 25.51
    // and end up as 26.
    EXPECT_EQ(ConvertMarginUnits(mu_Pixel, mu_Millimeter, 96.4, 96), 25);
    EXPECT_EQ(ConvertMarginUnits(mu_Pixel, mu_Inch, 144.2, 96), 1.5);
    // Equal units return the value untouched, without the rounding seen above.
    EXPECT_EQ(ConvertMarginUnits(mu_Millimeter, mu_Millimeter, 2.345, 96), 2.345);
    EXPECT_EQ(ConvertMarginUnits(TMarginUnitTypes(5), mu_Pixel, 2.345, 96), 2.345);
}

TEST(W_ProcsCanvas, ScreenResolutionWithoutDisplayIs96)
{
    // the logic tests run without a GUI application
    ASSERT_EQ(ScreenPixelsPerInch(), 96);
    EXPECT_EQ(MarginUnitsToPixels(mu_Millimeter, 25.4), 96);
    EXPECT_EQ(PixelsToMarginUnits(mu_Millimeter, 96), 25);
    EXPECT_EQ(GetScreenDPI(), QPoint(96, 96));
    EXPECT_EQ(GetPrinterDPI(), QPoint(96, 96));
    SetPrinterDPIQuery([] { return QPoint(600, 300); });
    EXPECT_EQ(GetPrinterDPI(), QPoint(600, 300));
    // The query outlives this test, so it has to be taken out again or later callers would still
    // get 600 by 300.
    SetPrinterDPIQuery(nullptr);
}

// ---------------------------------------------------------------- rectangles

TEST(W_ProcsCanvas, RectAroundPoint)
{
    EXPECT_EQ(RectAroundPoint(1, 10, 10), MakeRect(9, 9, 12, 12)); // half side at least 1
    // 7 div 2 = 3 on each side, with right and bottom one past the last pixel: 10 - 3 = 7 and 10 +
    // 3 + 1 = 14.
    EXPECT_EQ(RectAroundPoint(7, 10, 10), MakeRect(7, 7, 14, 14));
    const T4Vector r = RectAroundPoint2D(1, T2Vector(5, 6));
    // The floating-point variant keeps the smallest half side of 1 but adds no extra pixel: 5 - 1
    // = 4 and 5 + 1 = 6.
    EXPECT_EQ(r.Left, 4);
    EXPECT_EQ(r.Top, 5);
    EXPECT_EQ(r.Right, 6);
    EXPECT_EQ(r.Bottom, 7);
    EXPECT_EQ(RectAroundPoint2D(50, T2Vector(0, 0)).Right, 25);
}

// The arguments are the target, the picture, and whether the picture keeps its own size. At its
// own size a 20 by 10 picture runs from 50 - 10 = 40 to 50 + 10 + 1 = 61, so the result is one
// pixel wider than the picture.
TEST(W_ProcsCanvas, FitRectAspect)
{
    // a wide picture in a square target: a band across the middle
    EXPECT_EQ(FitRectAspect(MakeRect(0, 0, 100, 100), MakeRect(0, 0, 200, 100), false), MakeRect(0, 25, 100, 75));
    // The scaled height is 100 * 100 / 200 = 50, so the top is 20 + (100 - 50) / 2 = 45. The
    // picture's own origin (5, 5) has no influence.
    EXPECT_EQ(FitRectAspect(MakeRect(10, 20, 110, 120), MakeRect(5, 5, 205, 105), false),
              MakeRect(10, 45, 110, 95));
    // a tall picture in a wide target: a column in the middle
    EXPECT_EQ(FitRectAspect(MakeRect(0, 0, 300, 100), MakeRect(0, 0, 50, 100), false), MakeRect(125, 0, 175, 100));
    // no picture height, no target height: the target itself
    EXPECT_EQ(FitRectAspect(MakeRect(0, 0, 300, 100), MakeRect(0, 0, 50, 0), false), MakeRect(0, 0, 300, 100));
    EXPECT_EQ(FitRectAspect(MakeRect(0, 0, 300, 0), MakeRect(0, 0, 50, 10), false), MakeRect(0, 0, 300, 0));
    // own size, centred
    EXPECT_EQ(FitRectAspect(MakeRect(0, 0, 100, 100), MakeRect(0, 0, 20, 10), true), MakeRect(40, 45, 61, 56));
}

TEST(W_ProcsCanvas, RectExcessAndGapOffset)
{
    int32_t e = 0;
    EXPECT_TRUE(RectExcessWidth(MakeRect(0, 0, 120, 10), MakeRect(0, 0, 100, 10), 5, e));
    // 120 is 20 wider than 100, and the margin of 5 takes that down to 15.
    EXPECT_EQ(e, 15);
    EXPECT_FALSE(RectExcessWidth(MakeRect(0, 0, 90, 10), MakeRect(0, 0, 100, 10), 5, e));
    // The output is written even when the answer is false.
    EXPECT_EQ(e, -5);
    EXPECT_TRUE(RectExcessHeight(MakeRect(0, 0, 1, 50), MakeRect(0, 0, 1, 20), 0, e));
    EXPECT_EQ(e, 30);

    const TIntRect a = MakeRect(0, 0, 100, 100);
    int32_t dx = 0, dy = 0;
    // The offset is the gap plus the margin, signed towards b: 110 - 100 + 2 = 12. Vertically b
    // lies within the range of a, so dy is 0.
    EXPECT_TRUE(RectGapOffset(a, MakeRect(110, 10, 130, 20), 2, dx, dy)); // b right of a
    EXPECT_EQ(dx, 12);
    EXPECT_EQ(dy, 0);
    // Both axes have a gap here: 10 + 2 to the left and 20 + 2 upwards.
    EXPECT_TRUE(RectGapOffset(a, MakeRect(-30, -40, -10, -20), 2, dx, dy)); // b left of and above a
    EXPECT_EQ(dx, -12);
    EXPECT_EQ(dy, -22);
    EXPECT_TRUE(RectGapOffset(a, MakeRect(10, 105, 20, 120), 1, dx, dy)); // b below
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 6);
    EXPECT_FALSE(RectGapOffset(a, MakeRect(10, 100, 20, 120), 0, dx, dy)); // touching, no margin
    // dy still held 6 from the call before, so this shows that a false result overwrites it too.
    EXPECT_EQ(dy, 0);
    EXPECT_FALSE(RectGapOffset(a, MakeRect(10, 10, 20, 20), 3, dx, dy)); // overlapping
}

TEST(W_ProcsCanvas, RectFromCornersAndSnapping)
{
    TIntRect r;
    EXPECT_TRUE(RectFromCorners(10, 20, 5, 2, r));
    EXPECT_EQ(r, MakeRect(5, 2, 10, 20));
    // Equal x values leave no width, which counts as no rectangle.
    EXPECT_FALSE(RectFromCorners(5, 2, 5, 20, r));
    EXPECT_TRUE(RectNormalized(MakeRect(3, 9, 1, 4), r));
    EXPECT_EQ(r, MakeRect(1, 4, 3, 9));

    int32_t x = 27;
    // The result tells whether the value was moved, so a value already on the grid gives false.
    EXPECT_TRUE(SnapToGrid(10, x));
    EXPECT_EQ(x, 20);
    x = -27;
    EXPECT_TRUE(SnapToGrid(10, x)); // towards zero
    EXPECT_EQ(x, -20);
    x = 30;
    EXPECT_FALSE(SnapToGrid(10, x));
    EXPECT_FALSE(SnapToGrid(0, x)); // no grid, no change
    EXPECT_EQ(x, 30);
    double v = 2.75;
    // 2.75 / 0.5 = 5.5, cut to 5 steps, gives 2.5.
    EXPECT_TRUE(SnapValueToGrid(0.5, v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(SnapValueToGrid(0.0, v));
    QPoint p(15, 20);
    // One moved coordinate is enough for true. The second call finds the point on the grid
    // already.
    EXPECT_TRUE(SnapPointToGrid(p));
    EXPECT_EQ(p, QPoint(10, 20));
    EXPECT_FALSE(SnapPointToGrid(p));
}

TEST(W_ProcsCanvas, RectHitHandle)
{
    const TIntRect r = MakeRect(0, 0, 100, 60);
    TRectHandleTypes h = grh_Outside;
    EXPECT_TRUE(RectHitHandle(QPoint(0, 0), r, 4, h));
    EXPECT_EQ(h, grh_TopLeft); // not grh_Center
    EXPECT_TRUE(RectHitHandle(QPoint(51, 1), r, 4, h));
    EXPECT_EQ(h, grh_TopCenter);
    // A size of 4 reaches two pixels to each side of the handle point, so this hits (100, 30)
    // although it lies outside the rectangle.
    EXPECT_TRUE(RectHitHandle(QPoint(102, 31), r, 4, h));
    EXPECT_EQ(h, grh_RightCenter);
    EXPECT_TRUE(RectHitHandle(QPoint(100, 60), r, 4, h));
    EXPECT_EQ(h, grh_BottomRight);
    EXPECT_TRUE(RectHitHandle(QPoint(-1, 58), r, 4, h));
    EXPECT_EQ(h, grh_BottomLeft);
    // Inside the rectangle but away from the edge handles, the body itself answers as grh_Center.
    EXPECT_TRUE(RectHitHandle(QPoint(20, 20), r, 4, h));
    EXPECT_EQ(h, grh_Center);
    EXPECT_FALSE(RectHitHandle(QPoint(20, -3), r, 4, h)); // in the border, on no handle
    EXPECT_FALSE(RectHitHandle(QPoint(200, 20), r, 4, h));
    EXPECT_EQ(RectHandlePoint(r, grh_BottomCenter), QPoint(50, 60));
}

// ---------------------------------------------------------------- colours

TEST(W_ProcsCanvas, Colours)
{
    EXPECT_EQ(GreyColor(128), 0x808080u);
    // Values outside 0 to 255 raise instead of wrapping into another grey.
    EXPECT_THROW(GreyColor(256), ERangeError);
    EXPECT_THROW(GreyColor(-1), ERangeError);
    // Per channel this is colour * 0.7 + grey * 0.3: 128 * 0.7 + 69 = 158.6 rounds to 0x9F, and 0
    // + 69 is 0x45.
    EXPECT_EQ(BlendColorGrey(0x800000, 230, 0.7), 0x9F4545u);
    EXPECT_EQ(BlendColorGrey(0x123456, 0, 1.0), 0x123456u);
    EXPECT_THROW(BlendColorGrey(0x000000, 300, 0.0), ERangeError);

    struct Case { int grey; uint32_t c3, c, bw; bool dark; };
    // The greys sit on both sides of the switching points: 84 and 85 for the three-way contrast,
    // 99 and 100 for the dark flag, 100 and 128 for the two-way contrast. At 100 a colour is no
    // longer dark but still gets white as its contrast. In each row c and bw are opposites.
    const Case cases[] = {{0, 0xFFFFFF, 0xFFFFFF, 0x000000, true},   {84, 0xFFFFFF, 0xFFFFFF, 0x000000, true},
                          {85, 0x808080, 0xFFFFFF, 0x000000, true},  {99, 0x808080, 0xFFFFFF, 0x000000, true},
                          {100, 0x808080, 0xFFFFFF, 0x000000, false}, {128, 0x808080, 0x000000, 0xFFFFFF, false},
                          {170, 0x000000, 0x000000, 0xFFFFFF, false}, {255, 0x000000, 0x000000, 0xFFFFFF, false}};
    for (const Case& k : cases) {
        const uint32_t g = GreyColor(k.grey);
        EXPECT_EQ(GetContrastColor3(g), k.c3) << k.grey;
        EXPECT_EQ(GetContrastColor(g), k.c) << k.grey;
        EXPECT_EQ(GetNearestBW(g), k.bw) << k.grey;
        EXPECT_EQ(IsDarkColor(g), k.dark) << k.grey;
    }
    // (255 + 0 + 1) / 3 = 85.33, cut to 85.
    EXPECT_EQ(ColorMean(RGBToColor(255, 0, 1)), 85);
    // system colours are resolved first: the window colour is light
    EXPECT_EQ(GetContrastColor(SystemColor(5)), 0x000000u);
}

// ---------------------------------------------------------------- painting

TEST_F(TCanvasFixture, CanvasLineStopsShortOfItsEnd)
{
    QPainter p(&Img);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the scale, which makes single-pixel
    // checks possible.
    p.setPen(QPen(Qt::black, 0));
    CanvasLine(p, 2, 5, 10, 5);
    CanvasLineP(p, QPoint(20, 2), QPoint(20, 8));
    // The painter ends before the image is read, so that the drawing has reached the pixels.
    p.end();
    for (int x = 2; x < 10; ++x) EXPECT_TRUE(Ink(x, 5)) << x;
    EXPECT_FALSE(Ink(10, 5));
    EXPECT_FALSE(Ink(1, 5));
    EXPECT_TRUE(Ink(20, 7));
    EXPECT_FALSE(Ink(20, 8));
}

TEST_F(TCanvasFixture, FrameShapeIncludesRightAndBottomEdge)
{
    QPainter p(&Img);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::red);
    CanvasFrameShape(p, MakeRect(2, 2, 6, 6), rst_Rectangle);
    EXPECT_EQ(p.brush().color(), QColor(Qt::red)); // restored
    p.end();
    // The frame paints column and row 6 as well, whereas a fill of the same rectangle stops at 5.
    EXPECT_EQ(InkBox(), QRect(QPoint(2, 2), QPoint(6, 6)));
    EXPECT_TRUE(Ink(6, 4));
    EXPECT_TRUE(Ink(4, 6));
    EXPECT_FALSE(Ink(4, 4)); // clear brush
}

TEST_F(TCanvasFixture, FrameShapesStayInsideTheirBox)
{
    for (TRectStyleTypes s : {rst_Rounded, rst_Ellipse, rst_Circle}) {
        Img.fill(Qt::white);
        QPainter p(&Img);
        p.setPen(QPen(Qt::black, 0));
        CanvasFrameShape(p, MakeRect(4, 4, 34, 24), s);
        p.end();
        const QRect box = InkBox();
        EXPECT_GE(box.left(), 4) << s;
        EXPECT_GE(box.top(), 4) << s;
        EXPECT_FALSE(Ink(19, 14)) << s; // the inside stays clear
        if (s == rst_Circle) {
            EXPECT_LE(box.bottom(), 4 + 26) << s; // side (31 + 21) div 2
        } else {
            EXPECT_EQ(box.bottom(), 24) << s;
        }
        if (s != rst_Rounded) {
            EXPECT_FALSE(Ink(4, 4)) << s; // round corners
        }
    }
}

TEST_F(TCanvasFixture, FillShapeCoversTheRectangleWithoutOutline)
{
    QPainter p(&Img);
    // A wide green pen would leave a visible rim if the fill drew an outline, and its return shows
    // that the painter's state is restored.
    p.setPen(QPen(Qt::green, 3));
    // Colour arguments hold blue in the high byte, while At gives red there, so 0xFF0000 is read
    // back as 0x0000FF.
    CanvasFillShape(p, 0xFF0000, MakeRect(2, 2, 6, 6), rst_Rectangle); // blue
    EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    EXPECT_EQ(p.pen().width(), 3);
    CanvasFillShape(p, 0x0000FF, MakeRect(10, 10, 30, 30), rst_Ellipse); // red
    p.end();
    EXPECT_EQ(At(2, 2), 0x0000FFu);
    EXPECT_EQ(At(5, 5), 0x0000FFu);
    EXPECT_FALSE(Ink(6, 6));
    EXPECT_EQ(At(20, 20), 0xFF0000u);
    EXPECT_FALSE(Ink(10, 10));
    EXPECT_FALSE(Ink(30, 20));
}

TEST_F(TCanvasFixture, RectHandles)
{
    QPainter p(&Img);
    // The first flag fills the squares, the second limits them to the right and bottom handles.
    CanvasDrawRectHandles(p, MakeRect(10, 10, 30, 30), 4, 0x000000, true, false);
    p.end();
    // the square around the top-left corner (8, 8, 13, 13)
    EXPECT_TRUE(Ink(8, 8));
    EXPECT_TRUE(Ink(12, 12));
    EXPECT_FALSE(Ink(13, 13));
    EXPECT_TRUE(Ink(20, 10)); // top centre
    EXPECT_TRUE(Ink(30, 30)); // bottom right
    EXPECT_FALSE(Ink(20, 20));

    Img.fill(Qt::white);
    QPainter q(&Img);
    q.setPen(QPen(Qt::black, 0));
    CanvasDrawRectHandles(q, MakeRect(10, 10, 30, 30), 4, 0x000000, false, true);
    q.end();
    EXPECT_FALSE(Ink(10, 10)); // only the handles that resize right and down
    EXPECT_TRUE(Ink(28, 18));  // right-centre outline (28, 18, 33, 23)
    EXPECT_FALSE(Ink(30, 20)); // its inside stays clear
    // The last pixel of the handle around the corner (30, 30): 30 + 2 = 32.
    EXPECT_TRUE(Ink(32, 32));
    EXPECT_TRUE(Ink(18, 28));
}

TEST_F(TCanvasFixture, SelectFrameInvertsDotsAndRemovesItself)
{
    Img.fill(QColor(0x20, 0x40, 0x60));
    const QImage before = Img.copy();
    QPainter p(&Img);
    CanvasDrawSelectFrame(p, MakeRect(12, 10, 2, 2), 0x000000); // corners in any order
    p.end();
    // Each channel is taken from 255: 0x20 becomes 0xDF, 0x40 becomes 0xBF and 0x60 becomes 0x9F.
    EXPECT_EQ(At(2, 2), 0xDFBF9Fu); // inverted
    EXPECT_EQ(At(3, 2), 0x204060u); // every other pixel
    EXPECT_EQ(At(4, 2), 0xDFBF9Fu);
    EXPECT_EQ(At(11, 9), 0xDFBF9Fu); // the far corner is the last pixel inside
    EXPECT_EQ(At(12, 10), 0x204060u);
    EXPECT_EQ(At(6, 6), 0x204060u);
    // Inverting the alpha byte as well would turn the pixel transparent.
    EXPECT_EQ(qAlpha(Img.pixel(2, 2)), 255);
    QPainter q(&Img);
    // The corners come in the other order than in the first call. The dots must not depend on that
    // order, or the second frame would not cancel the first.
    CanvasDrawSelectFrame(q, MakeRect(2, 2, 12, 10), 0x000000);
    q.end();
    EXPECT_EQ(Img, before);

    QPainter e(&Img);
    CanvasDrawSelectFrame(e, MakeRect(2, 2, 2, 10), 0x000000); // empty: nothing
    e.end();
    EXPECT_EQ(Img, before);

    // a frame far larger than the picture costs only its visible part
    QPainter h(&Img);
    // The width of 4,000,000,000 is more than a 32-bit integer holds, so the frame has to be
    // clipped without computing it in that type.
    CanvasDrawSelectFrame(h, MakeRect(-2000000000, 5, 2000000000, 30), 0x000000);
    h.end();
    // The dots checked here have an even x + y in image coordinates: 1 + 5 here, 2 + 2 and 11 + 9
    // above. Counted from the left end of this frame, the pixel would be an odd one and stay
    // plain.
    EXPECT_EQ(At(1, 5), 0xDFBF9Fu);
    EXPECT_EQ(At(2, 5), 0x204060u);
    EXPECT_EQ(At(1, 29), 0xDFBF9Fu);
    EXPECT_EQ(At(0, 10), 0x204060u); // the sides lie outside
    QPainter h2(&Img);
    CanvasDrawSelectFrame(h2, MakeRect(-2000000000, 5, 2000000000, 30), 0x000000);
    h2.end();
    EXPECT_EQ(Img, before);
}

TEST_F(TCanvasFixture, InvertRect)
{
    Img.fill(QColor(0x10, 0x80, 0xF0));
    const QImage before = Img.copy();
    QPainter p(&Img);
    // The corners are swapped, yet the pixels 2 to 4 are inverted and 5 stays out, as for an
    // ordered rectangle.
    CanvasInvertRect(p, MakeRect(5, 5, 2, 2));
    p.end();
    EXPECT_EQ(At(2, 2), 0xEF7F0Fu);
    EXPECT_EQ(At(4, 4), 0xEF7F0Fu);
    EXPECT_EQ(At(5, 5), 0x1080F0u);
    EXPECT_EQ(qAlpha(Img.pixel(3, 3)), 255);
    QPainter q(&Img);
    CanvasInvertRect(q, MakeRect(2, 2, 5, 5));
    q.end();
    EXPECT_EQ(Img, before);
}

TEST_F(TCanvasFixture, StretchDIB)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    src.setPixel(0, 1, qRgb(0, 0, 255));
    src.setPixel(1, 1, qRgb(0, 0, 0));
    QPainter p(&Img);
    // Each source pixel covers a 10 by 10 block, and the samples keep clear of the seams at 20.
    CanvasStretchDIB(p, MakeRect(10, 10, 30, 30), src);
    p.end();
    EXPECT_EQ(At(12, 12), 0xFF0000u);
    EXPECT_EQ(At(27, 12), 0x00FF00u);
    EXPECT_EQ(At(12, 27), 0x0000FFu);
    EXPECT_EQ(At(29, 29), 0x000000u);
    EXPECT_FALSE(Ink(30, 30));
}

TEST_F(TCanvasFixture, TextRotatedByKind)
{
    // Six wide letters need more room than the 40 pixels of the fixture's picture.
    Img = QImage(120, 120, QImage::Format_RGB32);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    for (int kind : {0, 1, 2}) {
        Img.fill(Qt::white);
        QPainter p(&Img);
        // Strike-out marks the painter's font, so a font left behind by the rotated drawing would
        // be noticed.
        f.setStrikeOut(true);
        p.setFont(f);
        p.setPen(Qt::black);
        CanvasTextOutRotated(p, 60, 60, kind, QStringLiteral("WWWWWW"));
        EXPECT_TRUE(p.font().strikeOut()) << kind; // the painter's font is restored
        p.end();
        const QRect box = InkBox();
        ASSERT_FALSE(box.isEmpty()) << kind;
        if (kind == 0) { // reads bottom to top, to the right of the point
            EXPECT_GE(box.left(), 59);
            EXPECT_GT(box.height(), box.width());
            // Ink well above and below y = 60 shows that the text is centred on the point along
            // its reading direction. The sideways limits leave one pixel of slack.
            EXPECT_LT(box.top(), 55);
            EXPECT_GT(box.bottom(), 65);
        } else if (kind == 1) { // top to bottom, to the left of the point
            EXPECT_LE(box.right(), 61);
            EXPECT_GT(box.height(), box.width());
            EXPECT_LT(box.top(), 55);
        } else { // not turned, centred below the point
            EXPECT_GE(box.top(), 59);
            EXPECT_GT(box.width(), box.height());
            EXPECT_LT(box.left(), 55);
            EXPECT_GT(box.right(), 65);
        }
    }
}

TEST_F(TCanvasFixture, TextLinesAndTabs)
{
    Img = QImage(200, 40, QImage::Format_RGB32);
    Img.fill(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    QPainter p(&Img);
    p.setFont(f);
    p.setPen(Qt::black);
    // Expected sizes come from the painter's own metrics, so they hold whichever font is really
    // used.
    const QFontMetrics fm = p.fontMetrics();
    EXPECT_EQ(GetLineHeight(p, 0), fm.height());
    // The second argument is extra spacing in percent: 30 multiplies the height by 1.3 before
    // rounding.
    EXPECT_EQ(GetLineHeight(p, 30), int(std::nearbyint(fm.height() * 1.3)));

    // Left and top are input; the zeros are replaced by the measured right and bottom.
    TIntRect r = MakeRect(5, 7, 0, 0);
    CanvasCalcTextRect(p, QStringLiteral("Hello"), r);
    EXPECT_EQ(r, MakeRect(5, 7, 5 + fm.horizontalAdvance(QStringLiteral("Hello")), 7 + fm.height()));

    // A tab stop is three average characters wide, so the letter after the tab has to start near
    // 10 + tab.
    const int tab = 3 * fm.averageCharWidth();
    CanvasTabbedTextOut(p, 10, 2, 3, QStringLiteral("\tI"));
    p.end();
    const QRect box = InkBox();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 10 + tab - 1);
    EXPECT_LE(box.right(), 10 + tab + fm.averageCharWidth() + 1);
    EXPECT_GE(box.top(), 2); // (x, y) is the top-left corner of the text

    Img.fill(Qt::white);
    QPainter q(&Img);
    q.setFont(f);
    q.setPen(Qt::black);
    CanvasTextOut2Cols(q, 10, 120, 5, QStringLiteral("I"), QStringLiteral("I"));
    q.end();
    // Ink is sorted into three bands: x below 30 is the first column, x from 115 on the second,
    // and the band between them has to stay blank.
    bool left = false, right = false, middle = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (Ink(x, y)) (x < 30 ? left : x >= 115 ? right : middle) = true;
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    EXPECT_FALSE(middle);
}

// ---------------------------------------------------------------- bitmaps

TEST(W_ProcsCanvas, BitmapToGrey)
{
    QImage a(2, 1, QImage::Format_ARGB32);
    a.setPixel(0, 0, qRgba(255, 0, 0, 255));
    a.setPixel(1, 0, qRgba(0, 0, 255, 128));
    BitmapToGrey(a);
    // The usual luma weights apply: 255 * 0.299 = 76.2 for red, 255 * 0.114 = 29.1 for blue, and
    // 255 * 0.587 = 149.7, rounded to 150, for green below. Alpha keeps its value.
    EXPECT_EQ(a.pixel(0, 0), qRgba(76, 76, 76, 255));
    EXPECT_EQ(a.pixel(1, 0), qRgba(29, 29, 29, 128));
    QImage b(1, 1, QImage::Format_RGB888);
    b.setPixel(0, 0, qRgb(0, 255, 0));
    BitmapToGrey(b);
    EXPECT_EQ(b.pixel(0, 0), qRgb(150, 150, 150));
}

TEST(W_ProcsCanvas, AssignGraphicTransformed)
{
    // A B C
    // D E F
    QImage src(3, 2, QImage::Format_RGB32);
    // The red channel carries the letter: A is 10, B is 20, up to F with 60. The lambda below
    // turns it back into an index from 0 for A to 5 for F.
    for (int i = 0; i < 6; ++i) src.setPixel(i % 3, i / 3, qRgb(10 * (i + 1), 0, 0));
    auto at = [](const QImage& m, int x, int y) { return qRed(m.pixel(x, y)) / 10 - 1; };
    QImage t;
    AssignGraphicTransformed(1, &src, t); // flipped vertically
    EXPECT_EQ(at(t, 0, 0), 3);
    AssignGraphicTransformed(2, &src, t); // flipped horizontally
    EXPECT_EQ(at(t, 0, 0), 2);
    AssignGraphicTransformed(3, &src, t); // a quarter turn clockwise: D A / E B / F C
    ASSERT_EQ(t.size(), QSize(2, 3));
    EXPECT_EQ(at(t, 0, 0), 3);
    EXPECT_EQ(at(t, 1, 0), 0);
    EXPECT_EQ(at(t, 0, 2), 5);
    AssignGraphicTransformed(4, &src, t);
    // F, the last pixel, comes first, as after a half turn.
    EXPECT_EQ(at(t, 0, 0), 5);
    AssignGraphicTransformed(5, &src, t); // C F / B E / A D
    ASSERT_EQ(t.size(), QSize(2, 3));
    EXPECT_EQ(at(t, 0, 0), 2);
    EXPECT_EQ(at(t, 0, 2), 0);
    AssignGraphicTransformed(9, &src, t); // unknown kind: unchanged
    EXPECT_EQ(at(t, 0, 0), 0);
    EXPECT_EQ(t.size(), QSize(3, 2));
    AssignGraphicTransformed(0, &src, t);
    EXPECT_EQ(t, src);
    QImage keep(1, 1, QImage::Format_RGB32);
    AssignGraphicTransformed(1, nullptr, keep); // no source: nothing
    EXPECT_EQ(keep.size(), QSize(1, 1));
}

namespace {

// Tests alpha, not colour, so black pen strokes differ from the transparent background.
bool painted(const TBitmap32& b, int x, int y) { return qAlpha(b.Get_Pixel(x, y)) > 0; }

/// Whether any pixel within one pixel of (x, y) is painted.
bool paintedNear(const TBitmap32& b, int x, int y)
{
    // Probes at the border also ask for x = -1 or 41 in a bitmap of 41 columns, so Get_Pixel has
    // to answer for coordinates outside it as unpainted.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (painted(b, x + dx, y + dy)) return true;
    return false;
}

} // namespace

TEST(W_ProcsCanvas, Bitmap32DrawArcFullCircleAndQuarter)
{
    TMyBitmap32 b(41, 41);
    b.Set_PenColor(qRgb(0, 0, 0));
    Bitmap32DrawArc(b, false, false, MakeRect(0, 0, 40, 40), 90, 90); // equal angles: the full circle
    // The last two points lie on the diagonals of a circle with centre and radius 20: 20 - 14.1 is
    // about 6 and 20 + 14.1 about 34.
    for (QPoint p : {QPoint(0, 20), QPoint(20, 0), QPoint(40, 20), QPoint(20, 40), QPoint(6, 34), QPoint(34, 6)})
        EXPECT_TRUE(paintedNear(b, p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_FALSE(paintedNear(b, 20, 20));

    TMyBitmap32 q(41, 41);
    q.Set_PenColor(qRgb(0, 0, 0));
    // Angles run clockwise on the picture from the left point: 0 is (0, 20) and 90 is (20, 0), so
    // 180 to 360 is the lower half.
    Bitmap32DrawArc(q, false, false, MakeRect(0, 0, 40, 40), 0, 90); // from the left point over the top
    EXPECT_TRUE(painted(q, 0, 20));
    EXPECT_TRUE(painted(q, 20, 0)); // the last piece keeps its end pixel
    EXPECT_TRUE(paintedNear(q, 6, 6));
    EXPECT_FALSE(paintedNear(q, 40, 20));
    EXPECT_FALSE(paintedNear(q, 20, 40));
    EXPECT_FALSE(paintedNear(q, 34, 34));
    // (10, 10) is the middle of the straight line between the two ends, which an open arc leaves
    // blank.
    EXPECT_FALSE(paintedNear(q, 10, 10));
}

TEST(W_ProcsCanvas, Bitmap32DrawArcClosedAndPatterned)
{
    TMyBitmap32 b(41, 41);
    b.Set_PenColor(qRgb(0, 0, 0));
    Bitmap32DrawArc(b, false, true, MakeRect(0, 0, 40, 40), 0, 90);
    EXPECT_TRUE(paintedNear(b, 10, 10)); // the chord from the top back to the left point
    EXPECT_FALSE(paintedNear(b, 40, 20));

    // the lower half (180 to 360) in a two-colour pattern
    TMyBitmap32 s(41, 41);
    // Two red and two blue entries, advanced by one per step, so both colours turn up along the
    // half circle.
    s.SetStipple({qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255)});
    s.Set_StippleStep(1);
    Bitmap32DrawArc(s, true, false, MakeRect(0, 0, 40, 40), 180, 360);
    EXPECT_TRUE(paintedNear(s, 20, 40));
    EXPECT_FALSE(paintedNear(s, 20, 0));
    bool red = false, blue = false;
    for (int y = 20; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            const QRgb c = s.Get_Pixel(x, y);
            // The limits accept nearly pure, nearly opaque pixels, so a blend where red meets blue
            // counts for neither colour.
            if (qAlpha(c) > 200 && qRed(c) > 200 && qBlue(c) < 50) red = true;
            if (qAlpha(c) > 200 && qBlue(c) > 200 && qRed(c) < 50) blue = true;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}
