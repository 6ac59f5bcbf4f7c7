// The level legend: sizes, ticks and bands, painting, pixel and value
// conversion, the marker pool.

#include "XG_Contour_LevelLegend.h"

#include "ContourTestMap.h"
#include "TestApp.h"
#include "ControlImage.h"
#include "ScreenshotImage.h"

#include "XG_ContourColors.h"
#include "XG_Contour_Bitmap.h"

#include "W_ProcsCanvas.h"

#include "Platform/SysColors.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TGraphRangeRec Z(double aMin, double aMax, double aStep)
{
    TGraphRangeRec z;
    z.AxisType = dat_lin;
    z.R = {aMin, aMax};
    z.RR = z.R;
    z.Step.Lin = aStep;
    z.DeciUnits.D = 0;
    return z;
}

TContourLevelsRec Levels(std::initializer_list<double> aLevels, const TContourColor& aMap)
{
    TContourLevelsRec r;
    r.N = static_cast<int32_t>(aLevels.size());
    r.Ls = aLevels;
    TContourColor m(&aMap);
    m.Set_NumColors(r.N);
    r.Cs = m.Get_Colors();
    return r;
}

} // namespace

TEST(XG_Contour_LevelLegend, SizesPoolAndConversions)
{
    TContourLevelLegend l;
    l.Set_Sizes({60, 20, 100, 200}, {10, 20}, 12);
    EXPECT_EQ(l.Get_RectInner(), (TIntRect{60, 32, 100, 188}));
    EXPECT_EQ(l.Get_ClickRectMarkerPool(false), (TIntRect{102, 180, 112, 200}));
    EXPECT_EQ(l.Get_ClickRectMarkerPool(true), (TIntRect{100, 178, 114, 202}));

    const TGraphRangeRec z = Z(0, 100, 10);
    EXPECT_DOUBLE_EQ(l.PixelToValue(32, z), 100);
    EXPECT_DOUBLE_EQ(l.PixelToValue(188, z), 0);
    EXPECT_DOUBLE_EQ(l.PixelToValue(110, z), 50);
    TMinMaxRec zoom;
    l.PixelToRange(z, 188, 110, zoom);
    EXPECT_EQ(zoom, (TMinMaxRec{0, 50}));

    TIntRect r{0, 5, 0, 6};
    EXPECT_TRUE(l.Get_ZoomRect({65, 100}, 10, r));
    EXPECT_EQ(r, (TIntRect{60, 5, 100, 6}));
    EXPECT_FALSE(l.Get_ZoomRect({75, 100}, 10, r));

    // a bar of no height: always R.min, the zoom range R
    TContourLevelLegend flat;
    flat.Set_Sizes({0, 0, 20, 20}, {5, 5}, 12);
    EXPECT_DOUBLE_EQ(flat.PixelToValue(0, z), 0);
    EXPECT_DOUBLE_EQ(flat.PixelToValue(19, z), 0);
    flat.PixelToRange(z, 0, 19, zoom);
    EXPECT_EQ(zoom, z.R);

    // right of left: a legend of no width, which paints nothing
    TContourLevelLegend narrow;
    narrow.Set_Sizes({50, 0, 40, 100}, {5, 5}, 12);
    EXPECT_EQ(narrow.Get_RectOuter().Right, 50);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    narrow.Draw_LevelColors(p, true);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(XG_Contour_LevelLegend, BandsTicksAndLabels)
{
    EnsureTestApp();
    const auto rainbow = TContourColor::Create_Rainbow();
    TContourLevelLegend l;
    l.Set_Sizes({10, 0, 50, 224}, {10, 10}, 12);
    const TGraphRangeRec z = Z(0, 100, 10);

    // no levels: ticks only, a white bar
    l.CalcLevels(z);
    EXPECT_FALSE(l.HasLevels());
    EXPECT_EQ(l.Get_LevelLegends().size(), 11u);
    EXPECT_EQ(l.Get_LevelLegends().front().Legend, QStringLiteral("100"));
    QImage img(80, 230, QImage::Format_RGB32);
    img.fill(Qt::gray);
    {
        QPainter p(&img);
        l.Draw_LevelColors(p, false);
    }
    EXPECT_EQ(img.pixel(30, 100), qRgb(255, 255, 255));

    // one level: the level and the background below it
    l.Set_ContourLevels(Levels({50}, *rainbow));
    l.CalcLevels(z);
    ASSERT_TRUE(l.HasLevels());
    ASSERT_EQ(l.Get_LevelColors().size(), 2u);
    EXPECT_EQ(l.Get_LevelColors()[0].Rast, 112);  // bar 12 .. 212, level in its middle
    EXPECT_EQ(l.Get_LevelColors()[1].Rast, 224);  // the bitmap's bottom
    {
        QPainter p(&img);
        l.Draw_LevelColors(p, false);
    }
    const uint32_t c0 = l.Get_LevelColors()[0].Color;
    EXPECT_EQ(img.pixel(30, 50), ColorToQColor(c0).rgb());               // above the level
    EXPECT_EQ(img.pixel(30, 150), ColorToQColor(GetNearestBW(c0)).rgb()); // below it

    // ticks every pixel: only the upper of overlapping labels, every line
    TContourLevelLegend dense;
    dense.Set_Sizes({10, 0, 60, 112}, {10, 10}, 12);
    dense.CalcLevels(Z(0, 100, 2));
    QImage t(80, 120, QImage::Format_RGB32);
    t.fill(Qt::white);
    {
        QPainter p(&t);
        dense.Draw_LevelColors(p, false);
        TGridLineColorRec pen;
        pen.C = 0x0000FFu; // red
        pen.Penwidth = 1;
        dense.Draw_LevelLegends(p, gft_Line, 1, 0, pen, false);
    }
    const auto& ticks = dense.Get_LevelLegends();
    ASSERT_EQ(ticks.size(), 51u);
    int lines = 0;
    for (const TLevelLegendItem& k : ticks) lines += t.pixel(11, k.Rast) == qRgb(255, 0, 0);
    EXPECT_EQ(lines, 51);
    // labels sit 22 pixels from the bar's left: no text rows between the
    // rows of two drawn labels closer than one font height
    int textRows = 0;
    for (int y = 12; y < 100; ++y)
        for (int x = 22; x < 60; ++x)
            if (t.pixel(x, y) == qRgb(0, 0, 0)) {
                ++textRows;
                break;
            }
    EXPECT_GT(textRows, 10);
    EXPECT_LT(textRows, 88);

    // snapping a drag to the ticks
    TMinMaxRec v{0, 0};
    TMinMaxIntRec full, pix;
    EXPECT_TRUE(dense.GridLinesToRange(40, 20, v, full, pix));
    EXPECT_EQ(full, (TMinMaxIntRec{12, 100}));
    EXPECT_LT(v.min, v.max);
    EXPECT_LE(pix.min, pix.max);
}

namespace {

/// A map of two sources and its legend, the legend moved right by
/// aLegendShift pixels; with aTitleBand a band above for the title aTitle.
QImage MapBesideLegend(int32_t aLegendShift = 0, bool aTitleBand = false, const QString& aTitle = QString(),
                       int32_t* aLevels = nullptr)
{
    TTestContourMap g(61, 91, 4, [](int32_t r, int32_t c) {
        const double a = std::hypot(c - 30.0, r - 35.0), b = std::hypot(c - 65.0, r - 20.0);
        return 100 - 12 * std::log1p(a * a / 40) + 6 * std::exp(-b * b / 60);
    });
    TContourBitmap map(nullptr);
    map.SetSize(361, g.Height() + 1);
    TContourLevelsRec lv;
    TGraphRangeRec z = Z(40, 100, 3);
    map.DrawContour(z, g.M, TContourRenderLevelRec{}, lv);
    map.MarkerOutLines_AddAndCalc(70, false, g.M);

    const int32_t top = aTitleBand ? 20 : 0;
    QImage pic(460, g.Height() + 21 + top, QImage::Format_RGB32);
    pic.fill(Qt::white);
    TContourLevelLegend leg;
    QPainter p(&pic);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(10, 2, 440, 16), Qt::AlignLeft | Qt::AlignVCenter, aTitle);
    p.translate(0, top);
    leg.Set_Sizes({380 + aLegendShift, 0, 412 + aLegendShift, g.Height() + 21}, {10, 20}, 11);
    leg.Set_ContourLevels(lv);
    leg.CalcLevels(z);
    EXPECT_TRUE(leg.HasLevels());
    p.drawImage(10, 10, map.Image());
    map.DrawOutlineMarker(p, nullptr, {10, 10, 371, 10 + g.Height()});
    leg.Draw_LevelColors(p, false);
    TGridLineColorRec pen;
    pen.Penwidth = 1;
    leg.Draw_LevelLegends(p, gft_Line, 1, 0, pen, false);
    p.end();
    if (aLevels) *aLevels = lv.N;
    return pic;
}

} // namespace

TEST(XG_Contour_LevelLegend, PictureOfAMapBesideItsLegend)
{
    // a look at the whole: a map of two sources and its legend
    EnsureTestApp();
    int32_t levels = 0;
    const QImage pic = MapBesideLegend(0, false, QString(), &levels);
    EXPECT_EQ(levels, 20);
    ScreenshotImage(pic, QStringLiteral("XG_Contour_MapAndLegend"));
}

TEST(XG_Contour_LevelLegend, ControlImageComparisonSeesAMovedLegendAndALostTitle)
{
    EnsureTestApp();
    const QString Title = QStringLiteral("SPL map, 1 kHz, two sources");
    const QImage pic = MapBesideLegend(0, true, Title);
    // painted twice alike
    EXPECT_TRUE(CompareControlImage(MapBesideLegend(0, true, Title), pic).Matches());
    // a few stray pixels (a blinking cursor) and a faint tint pass
    QImage noisy = pic.copy();
    for (int y = 30; y < 44; ++y) noisy.setPixel(200, y, qRgb(0, 0, 0));
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb c = noisy.pixel(x, y);
            noisy.setPixel(x, y, qRgb(std::max(qRed(c) - 20, 0), qGreen(c), qBlue(c)));
        }
    EXPECT_TRUE(CompareControlImage(noisy, pic).Matches());

    // the legend 10 pixels to the right: the difference shows both places
    const TControlImageDiff moved = CompareControlImage(MapBesideLegend(10, true, Title), pic);
    EXPECT_FALSE(moved.Matches()) << moved.Mismatches << " of " << moved.Budget;
    ASSERT_EQ(moved.Difference.size(), pic.size());
    int64_t redInLegend = 0, redInMap = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if (moved.Difference.pixel(x, y) == qRgb(255, 0, 0)) ++(x >= 375 ? redInLegend : redInMap);
    EXPECT_GT(redInLegend, moved.Budget);
    EXPECT_EQ(redInMap, 0);

    // the title line dropped
    EXPECT_FALSE(CompareControlImage(MapBesideLegend(0, true), pic).Matches());
    // another size never matches
    EXPECT_FALSE(CompareControlImage(pic.copy(0, 0, pic.width() - 1, pic.height()), pic).Matches());
}
