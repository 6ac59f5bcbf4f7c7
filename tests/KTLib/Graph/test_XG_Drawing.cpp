#include "XG_Utils.h"

#include "Platform/Bitmap32.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "Platform/TextAlign.h"
#include "W_ProcsCanvas.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr QRgb Bk = 0xFFFFFFFF;  // the ground of every test picture
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;

/// A white picture with a painter in a red pen and a blue brush.
class Canvas
{
public:
    explicit Canvas(int w = 64, int h = 64) : Img(w, h, QImage::Format_RGB32)
    {
        Img.fill(Bk);
        P.begin(&Img);
        P.setPen(QPen(QColor(Red), 1));
        P.setBrush(QBrush(QColor(Blue)));
    }
    QImage& Done()
    {
        if (P.isActive()) P.end();
        return Img;
    }
    QRgb At(int x, int y) { return Done().pixel(x, y); }
    int Count(QRgb c)
    {
        int n = 0;
        const QImage& i = Done();
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) n += i.pixel(x, y) == c;
        return n;
    }
    QRect Bounds() // of everything that is not ground
    {
        QRect r;
        const QImage& i = Done();
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                if (i.pixel(x, y) != Bk) r |= QRect(x, y, 1, 1);
        return r;
    }
    QImage Img;
    QPainter P;
};

QRgb Rgb(uint32_t windowsColor) { return ColorToQColor(windowsColor).rgb(); }

TEST(XG_Drawing, SymbolsOfSizeZeroAreSinglePixels)
{
    for (TCurveSymbolTypes s : {cst_circle, cst_plus, cst_vert, cst_square}) {
        Canvas c;
        DrawCurveSymbol(c.P, s, QPoint(20, 30), 0);
        EXPECT_EQ(c.Bounds(), QRect(20, 30, 1, 1)) << s;
    }
    Canvas none;
    DrawCurveSymbol(none.P, cst_none, QPoint(20, 30), 5);
    EXPECT_TRUE(none.Bounds().isNull());
}

TEST(XG_Drawing, SymbolShapes)
{
    {   // plus of size 3: seven pixels across and down, end pixels included
        Canvas c;
        DrawCurveSymbol(c.P, cst_plus, QPoint(20, 20), 3);
        EXPECT_EQ(c.Bounds(), QRect(17, 17, 7, 7));
        EXPECT_EQ(c.Count(Red), 13);
        EXPECT_EQ(c.At(17, 20), Red);
        EXPECT_EQ(c.At(23, 20), Red);
        EXPECT_EQ(c.At(20, 17), Red);
        EXPECT_EQ(c.At(18, 18), Bk);
    }
    {   // square of size 4: b = round(2.828) = 3, outline in the pen, inside in the brush
        Canvas c;
        DrawCurveSymbol(c.P, cst_square, QPoint(20, 20), 4);
        EXPECT_EQ(c.Bounds(), QRect(17, 17, 7, 7));
        EXPECT_EQ(c.At(17, 17), Red);
        EXPECT_EQ(c.At(23, 23), Red);
        EXPECT_EQ(c.At(20, 20), Blue);
    }
    {   // triangle pointing up: apex at y - s, base at y + b
        Canvas c;
        DrawCurveSymbol(c.P, cst_tri, QPoint(20, 20), 4);
        EXPECT_EQ(c.Bounds(), QRect(17, 16, 7, 8));
        EXPECT_EQ(c.At(20, 16), Red);
        EXPECT_EQ(c.At(20, 21), Blue);
    }
    {   // the upper half of the square
        Canvas c;
        DrawCurveSymbol(c.P, cst_barup, QPoint(20, 20), 4);
        EXPECT_EQ(c.Bounds(), QRect(17, 17, 7, 4));
    }
    {   // the circle stays inside its box and is filled
        Canvas c;
        DrawCurveSymbol(c.P, cst_circle, QPoint(30, 30), 10); // b = 7
        EXPECT_EQ(c.Bounds(), QRect(23, 23, 15, 15));
        EXPECT_EQ(c.At(30, 30), Blue);
        EXPECT_EQ(c.At(23, 30), Red);
    }
}

TEST(XG_Drawing, SymbolsAreDrawnSolidAndThePenComesBack)
{
    Canvas c;
    c.P.setPen(QPen(QColor(Red), 1, Qt::DotLine));
    DrawCurveSymbol(c.P, cst_vert, QPoint(20, 20), 5);
    EXPECT_EQ(c.P.pen().style(), Qt::DotLine);
    EXPECT_EQ(c.Count(Red), 11); // a dotted pen would leave gaps
}

TEST(XG_Drawing, RectangleHelpers)
{
    {
        Canvas c;
        FillRectIncl(c.P, MakeRect(10, 10, 20, 15));
        EXPECT_EQ(c.Bounds(), QRect(10, 10, 11, 6));
        EXPECT_EQ(c.Count(Blue), 66);
    }
    {
        Canvas c;
        DrawRectOutline(c.P, MakeRect(10, 10, 20, 15));
        EXPECT_EQ(c.Bounds(), QRect(10, 10, 11, 6));
        EXPECT_EQ(c.Count(Red), 2 * 11 + 2 * 4);
    }
    {
        Canvas c;
        FillRectIncl(c.P, MakeRect(10, 10, 10, 15));
        DrawRectOutline(c.P, MakeRect(10, 10, 20, 9));
        DrawGraphFrame(c.P, MakeRect(5, 5, 5, 20), gft_Line, 0);
        EXPECT_TRUE(c.Bounds().isNull());
    }
}

TEST(XG_Drawing, GraphFrames)
{
    const uint32_t frame = RGBToColor(0, 128, 0);
    const TIntRect r = MakeRect(10, 10, 40, 30);
    {
        Canvas c;
        DrawGraphFrame(c.P, r, gft_Line, frame);
        EXPECT_EQ(c.P.pen().color().rgb(), Rgb(frame)); // the pen keeps the last colour
        EXPECT_EQ(c.Bounds(), QRect(10, 10, 31, 21));
        EXPECT_EQ(c.At(10, 10), Rgb(frame));
        EXPECT_EQ(c.At(40, 30), Rgb(frame));
        EXPECT_EQ(c.At(25, 20), Bk);
        EXPECT_EQ(c.Count(Rgb(frame)), 2 * 31 + 2 * 19);
    }
    {
        Canvas c;
        c.Img.fill(0xFF303030); // dark ground so that white shows
        DrawGraphFrame(c.P, r, gft_Lowered, frame);
        EXPECT_EQ(c.At(9, 30), Rgb(0x808080));   // grey left of the area
        EXPECT_EQ(c.At(20, 9), Rgb(0x808080));   // and above it
        EXPECT_EQ(c.At(10, 10), Rgb(frame));     // frame colour inside the grey
        EXPECT_EQ(c.At(41, 20), Rgb(0xFFFFFF));  // white right of the area
        EXPECT_EQ(c.At(20, 31), Rgb(0xFFFFFF));  // and below it
        EXPECT_EQ(c.At(40, 30), 0xFF303030u);    // the area's own corner is not drawn
    }
    {
        Canvas c;
        c.Img.fill(0xFF303030);
        DrawGraphFrame(c.P, r, gft_Raised, frame);
        EXPECT_EQ(c.At(10, 20), Rgb(0xFFFFFF));
        EXPECT_EQ(c.At(40, 20), Rgb(0x808080));
        EXPECT_EQ(c.At(41, 20), Rgb(frame));
        EXPECT_EQ(c.At(20, 31), Rgb(frame));
    }
    {
        Canvas c;
        DrawGraphFrame(c.P, r, gft_Transparent, frame);
        EXPECT_TRUE(c.Bounds().isNull());
    }
    EXPECT_EQ(EffectiveFrameType(false, gft_Raised), gft_Lowered);
    EXPECT_EQ(EffectiveFrameType(true, gft_Raised), gft_Raised);
    EXPECT_EQ(EffectiveFrameType(false, gft_Bump), gft_Bump);
}

TEST(XG_Drawing, Triangles)
{
    const TIntRect r = MakeRect(10, 10, 20, 30);
    {
        Canvas c;
        DrawTriangleInRect(c.P, r, dtLeft);
        EXPECT_EQ(c.Bounds(), QRect(10, 10, 11, 21));
        EXPECT_EQ(c.At(10, 20), Red);  // apex
        EXPECT_EQ(c.At(10, 10), Bk);
        EXPECT_EQ(c.At(20, 10), Red);  // base corners
        EXPECT_EQ(c.At(20, 30), Red);
    }
    {
        Canvas c;
        DrawTriangleInRect(c.P, r, dtBottom);
        EXPECT_EQ(c.At(15, 30), Red);
        EXPECT_EQ(c.At(10, 30), Bk);
        EXPECT_EQ(c.At(15, 15), Blue);
    }
}

TEST(XG_Drawing, PolarArcs)
{
    T4Point pol;
    pol.P = QPoint(32, 32);
    pol.R0 = 20;
    {
        Canvas c;
        DrawPolarArc(c.P, pol, false);
        EXPECT_EQ(c.Bounds(), QRect(12, 12, 41, 41));
        EXPECT_EQ(c.At(52, 32), Red);
        EXPECT_EQ(c.At(32, 12), Red);
        EXPECT_EQ(c.At(12, 32), Red);
        EXPECT_EQ(c.At(32, 52), Red);
        EXPECT_EQ(c.At(32, 32), Bk); // an arc is not filled
    }
    {
        Canvas c;
        pol.PolarType = dpt_SemiHi;
        DrawPolarArc(c.P, pol, false);
        EXPECT_EQ(c.At(32, 12), Red);
        EXPECT_EQ(c.At(32, 52), Bk);
        EXPECT_LE(c.Bounds().bottom(), 33);
    }
    {
        Canvas c;
        pol.PolarType = dpt_SemiLo;
        DrawPolarArc(c.P, pol, false);
        EXPECT_EQ(c.At(32, 12), Bk);
        EXPECT_EQ(c.At(32, 52), Red);
    }
    {   // closed: a chord, filled with the brush
        Canvas c;
        pol.PolarType = dpt_SemiHi;
        DrawPolarArc(c.P, pol, true);
        EXPECT_EQ(c.At(32, 25), Blue);
        EXPECT_EQ(c.At(32, 45), Bk);
    }
    {   // on a 32-bit bitmap, anti-aliased
        TBitmap32 bmp(64, 64);
        bmp.Clear(0xFFFFFFFF);
        bmp.Set_PenColor(0xFF000000);
        pol.PolarType = dpt_SemiLo;
        DrawPolarArc32(bmp, pol, false, false);
        EXPECT_LT(qRed(bmp.Get_Pixel(32, 52)), 128);
        EXPECT_EQ(bmp.Get_Pixel(32, 12), 0xFFFFFFFFu);
        EXPECT_EQ(bmp.Get_Pixel(32, 32), 0xFFFFFFFFu);
    }
}

TEST(XG_Drawing, PolarFrames)
{
    const uint32_t frame = RGBToColor(0, 128, 0);
    T4Point pol;
    pol.P = QPoint(32, 32);
    pol.R0 = 20;
    {
        Canvas c;
        c.Img.fill(0xFF303030);
        DrawPolarFrame(c.P, nullptr, pol, gft_Lowered, frame);
        EXPECT_EQ(c.At(32, 12), Rgb(0));        // upper-left side, inner arc black
        EXPECT_EQ(c.At(32, 11), Rgb(0x808080)); // and its outer arc grey
        EXPECT_EQ(c.At(32, 53), Rgb(0xFFFFFF)); // lower-right side: only the outer arc, white
        EXPECT_EQ(c.At(32, 52), 0xFF303030u);
        EXPECT_EQ(c.At(12, 32), Rgb(0));        // the left end belongs to the upper-left side
        EXPECT_EQ(c.At(53, 32), Rgb(0xFFFFFF)); // the right end to the lower-right side
    }
    {   // upper half of a raised frame: the diameter grey at cy and in the frame colour above
        Canvas c;
        c.Img.fill(0xFF303030);
        pol.PolarType = dpt_SemiHi;
        DrawPolarFrame(c.P, nullptr, pol, gft_Raised, frame);
        EXPECT_EQ(c.At(32, 12), Rgb(0xFFFFFF));
        EXPECT_EQ(c.At(32, 32), Rgb(0x808080));
        EXPECT_EQ(c.At(32, 31), Rgb(frame));
        int below = 0;
        for (int y = 34; y < 64; ++y)
            for (int x = 0; x < 64; ++x) below += c.At(x, y) != 0xFF303030u;
        EXPECT_EQ(below, 0); // nothing in the lower half
    }
    {   // the line type closes a half circle by its diameter
        Canvas c;
        pol.PolarType = dpt_SemiLo;
        DrawPolarFrame(c.P, nullptr, pol, gft_Line, frame);
        EXPECT_EQ(c.At(32, 32), Rgb(frame));
        EXPECT_EQ(c.At(32, 52), Rgb(frame));
        EXPECT_EQ(c.At(32, 12), Bk);
    }
    {   // on the bitmap: the same colours, anti-aliased; its pen comes back
        TBitmap32 bmp(64, 64);
        bmp.Clear(0xFF303030);
        bmp.Set_PenColor(0xFF123456);
        pol.PolarType = dpt_Full;
        Canvas unused;
        DrawPolarFrame(unused.P, &bmp, pol, gft_Bump, frame);
        EXPECT_EQ(bmp.Get_PenColor(), 0xFF123456u);
        const QRgb top = bmp.Get_Pixel(31, 12), topOuter = bmp.Get_Pixel(31, 11);
        EXPECT_GT(qGreen(top), 0x50);      // frame colour (0, 128, 0) on the upper-left inner arc
        EXPECT_LT(qRed(top), 0x40);
        EXPECT_GT(qRed(topOuter), 0x90);   // white on its outer arc
        EXPECT_TRUE(unused.Bounds().isNull());
    }
    {
        Canvas c;
        DrawPolarFrame(c.P, nullptr, pol, gft_Transparent, frame);
        EXPECT_TRUE(c.Bounds().isNull());
    }
}

TEST(XG_Drawing, CircleMarkerInTheContrastColour)
{
    Canvas d(64, 64);
    d.Img.fill(0xFF000000);
    DrawCircleMarker(d.P, MakeRect(10, 10, 29, 29), 0x000000); // dark: a white circle
    EXPECT_EQ(d.P.brush().style(), Qt::SolidPattern);
    QImage& img = d.Done();
    // size max(3, 20 div 2) = 10, b = 7 around the centre (19, 19); not filled
    EXPECT_EQ(img.pixel(12, 19), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(19, 19), 0xFF000000u);
    EXPECT_EQ(img.pixel(11, 19), 0xFF000000u);
}

TEST(XG_Drawing, CurveLegendSample)
{
    EnsureTestApp();
    const TCurveColorRec cc{cst_square, 0x0000FF}; // red
    {   // measuring draws nothing and returns left + 3 + w
        Canvas c;
        const int32_t x = DrawCurveLegendSample(c.P, MakeRect(10, 10, 50, 20), cc, true, false, false, true);
        EXPECT_EQ(x, 10 + 3 + (49 - 11 - 4));
        EXPECT_TRUE(c.Bounds().isNull());
    }
    {
        Canvas c;
        QFont f = c.P.font();
        f.setPixelSize(7);
        c.P.setFont(f);
        EXPECT_EQ(DrawCurveLegendSample(c.P, MakeRect(10, 10, 50, 20), cc, false, true, false, true), 13 + 14);
    }
    {   // a plain sample: a bar of the curve colour around the middle row
        Canvas c;
        const int32_t x = DrawCurveLegendSample(c.P, MakeRect(10, 10, 50, 20), cc, false, false, false, false);
        EXPECT_EQ(c.P.pen().color().rgb(), Red); // pen and brush come back
        EXPECT_EQ(c.P.brush().color().rgb(), Blue);
        EXPECT_EQ(c.At(13, 15), Red);
        EXPECT_EQ(c.At(x, 15), Red);
        EXPECT_EQ(c.At(x + 1, 15), Bk);
        EXPECT_EQ(c.At(13, 18), Bk);
    }
    {   // selected: with a grey shadow below and to the right, symbol included
        Canvas c;
        const int32_t x = DrawCurveLegendSample(c.P, MakeRect(10, 10, 50, 30), cc, true, false, true, false);
        EXPECT_EQ(c.At(x + 3, 24), Rgb(0x808080));
        EXPECT_EQ(c.At(14, 20), Red);
        EXPECT_NE(c.Count(Blue), 0); // the symbol is filled with the brush colour
    }
}

TEST(XG_Drawing, FitFontSizeToBox)
{
    EnsureTestApp();
    Canvas c;
    QFont f(QStringLiteral("Sans"));
    f.setPointSize(30);
    c.P.setFont(f);
    EXPECT_EQ(FitFontSizeToBox(c.P, MakeWH(0, 0)), 30);
    const QFontMetrics fm(c.P.font(), c.P.device());
    const double cy = fm.height();
    // width 600 and height 300: only the height counts
    const int expectH = std::clamp(int(RoundHalfEven(30 * (300 / cy) / 20)), 2, 30);
    EXPECT_EQ(FitFontSizeToBox(c.P, MakeWH(600, 300)), expectH);
    EXPECT_EQ(FitFontSizeToBox(c.P, MakeWH(0, 300)), expectH);
    EXPECT_EQ(FitFontSizeToBox(c.P, MakeWH(5, 0)), 2);           // tiny graphs: at least 2
    EXPECT_EQ(FitFontSizeToBox(c.P, MakeWH(100000, 0)), 30);     // never above the current size
}

TEST(XG_Drawing, UserIconPosition)
{
    TGraphUserIconsRec icons;
    const TIntRect g = MakeRect(100, 50, 300, 250);
    icons.IconPos = qct_TopLeft;
    EXPECT_EQ(UserIconPosition(gt_Cartesian, dpt_Full, 10, g, icons, 20, 16), QPoint(105, 55));
    icons.IconPos = qct_BottomRight;
    EXPECT_EQ(UserIconPosition(gt_Cartesian, dpt_Full, 10, g, icons, 20, 16), QPoint(300 - 5 - 20, 250 - 5 - 16));
    // polar full circle: centred on the corner
    EXPECT_EQ(UserIconPosition(gt_Polar, dpt_Full, 10, g, icons, 20, 16), QPoint(300 - 10, 250 - 8));
    // upper half: bottom corners lie beside the diameter
    EXPECT_EQ(UserIconPosition(gt_Polar, dpt_SemiHi, 10, g, icons, 20, 16), QPoint(300 - 10 - 20, 250 - 5 - 16));
    icons.IconPos = qct_TopRight;
    EXPECT_EQ(UserIconPosition(gt_Polar, dpt_SemiHi, 10, g, icons, 20, 16), QPoint(300 + 10 - 20, 50 - 8));
    EXPECT_EQ(UserIconPosition(gt_Polar, dpt_SemiLo, 10, g, icons, 20, 16), QPoint(300 - 10 - 20, 50 + 5));
    icons.IconPos = qct_BottomLeft;
    EXPECT_EQ(UserIconPosition(gt_Polar, dpt_SemiLo, 10, g, icons, 20, 16), QPoint(100 - 10, 250 + 8 - 16));
}

TEST(XG_Drawing, UserIcons)
{
    TGraphUserIconsRec icons;
    icons.IconPos = qct_TopLeft;
    TGraphPicture big, small, none;
    big.Bitmap = QImage(12, 10, QImage::Format_RGB32);
    big.Bitmap.fill(Red);
    small.Bitmap = QImage(6, 6, QImage::Format_RGB32);
    small.Bitmap.fill(Blue);
    {   // 100 x 100 pixels: n = 5, no icon
        Canvas c(300, 300);
        DrawUserIcons(c.P, gt_Cartesian, dpt_Full, 10, MakeRect(0, 0, 99, 99), icons, big, small);
        EXPECT_TRUE(c.Bounds().isNull());
    }
    {   // 200 x 200: n = 10; the second picture fits, so it is the one drawn
        Canvas c(300, 300);
        DrawUserIcons(c.P, gt_Cartesian, dpt_Full, 10, MakeRect(0, 0, 199, 199), icons, big, small);
        EXPECT_EQ(c.Bounds(), QRect(5, 5, 6, 6));
        EXPECT_EQ(c.At(5, 5), Blue);
    }
    {   // the second one too large: the first
        Canvas c(300, 300);
        DrawUserIcons(c.P, gt_Cartesian, dpt_Full, 10, MakeRect(0, 0, 139, 139), icons, big, big);
        EXPECT_EQ(c.Bounds(), QRect(5, 5, 12, 10));
    }
    {   // a second picture alone is not drawn
        Canvas c(300, 300);
        DrawUserIcons(c.P, gt_Cartesian, dpt_Full, 10, MakeRect(0, 0, 199, 199), icons, none, small);
        EXPECT_TRUE(c.Bounds().isNull());
    }
    {   // a vector picture is scaled to an area of w x h / 400 on a white ground
        TGraphPicture vec;
        QPainter rec(&vec.Metafile);
        rec.fillRect(QRect(0, 0, 40, 20), QColor(Red));
        rec.end();
        Canvas c(300, 300);
        c.Img.fill(0xFF000000);
        DrawUserIcons(c.P, gt_Cartesian, dpt_Full, 10, MakeRect(0, 0, 199, 199), icons, vec, none);
        // area 100, aspect 2: 14 x 7 pixels at (5, 5), a white margin of 2 around it
        const QRect red = [&] {
            QRect r;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    if (c.Img.pixel(x, y) == Red) r |= QRect(x, y, 1, 1);
            return r;
        }();
        EXPECT_EQ(red, QRect(5, 5, 14, 7));
        EXPECT_EQ(c.Img.pixel(3, 3), 0xFFFFFFFFu);
        EXPECT_EQ(c.Img.pixel(2, 2), 0xFF000000u);
    }
}

TEST(XG_Drawing, Texts)
{
    EnsureTestApp();
    {   // right-aligned: the text ends at x
        Canvas c(200, 60);
        TextOutAligned(c.P, QStringLiteral("WWW"), 100, 10, TA_RIGHT | TA_TOP);
        const QRect b = c.Bounds();
        ASSERT_FALSE(b.isNull());
        EXPECT_LE(b.right(), 100);
        EXPECT_GE(b.top(), 10);
        EXPECT_GT(b.right(), 90);
    }
    {   // bottom-aligned: nothing below y
        Canvas c(200, 60);
        TextOutAligned(c.P, QStringLiteral("WWW"), 20, 40, TA_LEFT | TA_BOTTOM);
        const QRect b = c.Bounds();
        ASSERT_FALSE(b.isNull());
        EXPECT_LT(b.bottom(), 40);
        EXPECT_GE(b.left(), 20);
    }
    {   // in a rectangle: centred on it and clipped to it
        Canvas c(200, 60);
        const TIntRect r = MakeRect(50, 10, 70, 30);
        TextOutInRect(c.P, QStringLiteral("WWWWWWWWWW"), r, TA_CENTER | TA_TOP);
        const QRect b = c.Bounds();
        ASSERT_FALSE(b.isNull());
        EXPECT_GE(b.left(), 50);
        EXPECT_LE(b.right(), 69);
        EXPECT_GE(b.top(), 10);
        EXPECT_FALSE(c.P.hasClipping());
    }
}

TEST(XG_Drawing, CopyBitmapToClipboard)
{
    EnsureTestApp();
    QClipboard* clip = QGuiApplication::clipboard();
    ASSERT_NE(clip, nullptr);
    clip->setText(QStringLiteral("keep me"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Red);
    CopyBitmapToClipboard(cpf_WMF, img);
    EXPECT_EQ(clip->text(), QStringLiteral("keep me"));

    CopyBitmapToClipboard(cpf_PNG, img);
    const QMimeData* m = clip->mimeData();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->hasFormat(QStringLiteral("image/png")));
    QImage back;
    ASSERT_TRUE(back.loadFromData(m->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(back.pixel(3, 3), Red);

    CopyBitmapToClipboard(cpf_JPG, img);
    ASSERT_TRUE(clip->mimeData()->hasFormat(QStringLiteral("image/jpeg")));

    CopyBitmapToClipboard(cpf_BMP, img);
    EXPECT_EQ(clip->image().pixel(3, 3), Red);
}

} // namespace
