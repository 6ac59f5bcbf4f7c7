// The contour bitmap: levels, background, iso-bands and outlines, the
// level-marker outlines and the bitmap block.

#include "XG_Contour_Bitmap.h"

#include "ContourTestMap.h"
#include "TestApp.h"

#include "XG_CurveDataBase.h"
#include "XG_Graph_Base.h"
#include "XG_HSL_Utils.h"
#include "XG_Style_Contours.h"

#include "W_Stream.h"

#include "Platform/SysColors.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TGraphRangeRec LinearZ(double aMin, double aMax, double aStep)
{
    TGraphRangeRec z;
    z.AxisType = dat_lin;
    z.R = {aMin, aMax};
    z.RR = z.R;
    z.Step.Lin = aStep;
    return z;
}

/// A graph whose style draws contours of the type with the outline pen.
struct TContourGraph
{
    TWGraph_Base G;
    TContourGraph(TContourTypes aType, int32_t aPenWidth, TContourOutlinePaintTypes aPaint, bool aBW)
    {
        EnsureTestApp();
        TStyleContours& c = *G.Get_LayoutStyle().FContours;
        c.Init(QStringLiteral("/nonexistent"));
        c.FContourType = aType;
        c.FContourOutlineBW = aBW;
        c.FOutlineHSLs[cou_Outline] = MakeContourOutlineHSL(aPenWidth, aPaint, 160, 240, 60); // a blue
        G.Get_LayoutStyle().FGrid.BkGroundHSLs[gbk_Contour] = MakeBkGroundHSL(bp_Opaque, 40, 240, 200);
    }
};

int CountPixels(const QImage& img, const QRect& r, QRgb c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) == c;
    return n;
}

} // namespace

TEST(XG_Contour_Bitmap, FasterRenderingEqualsFillingEveryCellAtEveryLevel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // levels at the half steps: plateaus on the levels, saddles of a
    // checkerboard, a slope, a cell without value
    auto field = [&](int32_t r, int32_t c) {
        if (r == 3 && c == 4) return nan;
        if (r >= 5) return ((r + c) % 2 == 0) ? 3.0 : 0.5;
        return std::round(2 * (1.5 + 1.2 * std::sin(0.9 * c) * std::cos(0.7 * r))) / 2;
    };
    TTestContourMap g(8, 9, 7, field);
    struct TStyle
    {
        const char* Name;
        TContourTypes Type;
        int32_t Width;
        TContourOutlinePaintTypes Paint;
        bool BW;
    };
    const TStyle styles[] = {
        {"colours", con_ColorsOnly, 1, coup_Opaque, false},
        {"outlines in level colours", con_OutlinesOnly, 1, coup_Opaque, false},
        {"outlines black and white", con_OutlinesOnly, 1, coup_Opaque, true},
        {"outlines wide", con_OutlinesOnly, 3, coup_Opaque, false},
        {"colours and outlines", con_ColorsOutlines, 1, coup_Opaque, false},
        {"colours and merged outlines", con_ColorsOutlines, 2, coup_Merge, false},
    };
    for (const TStyle& s : styles) {
        SCOPED_TRACE(s.Name);
        TContourGraph graph(s.Type, s.Width, s.Paint, s.BW);
        TContourBitmap fast(&graph.G), plain(&graph.G);
        plain.Set_PlainRendering(true);
        for (TContourBitmap* b : {&fast, &plain}) {
            b->SetSize(8 * 7 + 3, g.Height() + 3);
            TContourLevelsRec lv;
            b->DrawContour(LinearZ(0, 3, 0.5), g.M, TContourRenderLevelRec{}, lv);
            EXPECT_EQ(lv.N, 6);
            EXPECT_TRUE(b->Get_IsValid());
        }
        ASSERT_EQ(fast.Image(), plain.Image());
        // the picture is not just the background
        EXPECT_GT(fast.Width() * fast.Height() - CountPixels(fast.Image(), fast.Image().rect(), fast.Image().pixel(0, 0)),
                  400);
    }
}

TEST(XG_Contour_Bitmap, LevelsAndBackground)
{
    EnsureTestApp();
    TTestContourMap g({{0, 10}, {10, 20}});
    TContourBitmap b(nullptr);
    b.SetSize(200, 60);

    // more than 100 levels: 100 are drawn, and the message on red
    TContourLevelsRec lv;
    b.DrawContour(LinearZ(0, 1000, 1), g.M, TContourRenderLevelRec{}, lv);
    EXPECT_EQ(lv.N, 100);
    EXPECT_EQ(b.Get_ContourColor().Get_NumColors(), 100);
    EXPECT_TRUE(b.Get_ContourError());
    EXPECT_GT(CountPixels(b.Image(), QRect(10, 10, 40, 8), qRgb(255, 0, 0)), 100);
    EXPECT_EQ(lv.Cs[0], b.Get_ContourColor().Get_Colors()[0]);

    // the background: black below a dark first level colour, white else
    TContourBitmap d(nullptr);
    d.SetSize(30, 30);
    TTestContourMap low({{-5, -5}, {-5, -5}});
    TContourColor gray(QStringLiteral("g"), QStringLiteral("0 0, 1 1"), QStringLiteral("0 0, 1 1"), QStringLiteral("0 0, 1 1"));
    d.Assign_ContourColor(&gray);
    d.DrawContour(LinearZ(0, 10, 1), low.M, TContourRenderLevelRec{}, lv);
    EXPECT_EQ(d.Image().pixel(5, 5), qRgb(0, 0, 0));
    TContourColor white(QStringLiteral("w"), QStringLiteral("0 1"), QStringLiteral("0 1"), QStringLiteral("0 1"));
    d.Assign_ContourColor(&white);
    d.DrawContour(LinearZ(0, 10, 1), low.M, TContourRenderLevelRec{}, lv);
    EXPECT_EQ(d.Image().pixel(5, 5), qRgb(255, 255, 255));

    // no step: no levels, the map back at 10 colours
    lv.N = 3;
    d.DrawContour(LinearZ(0, 10, 0), g.M, TContourRenderLevelRec{}, lv);
    EXPECT_EQ(lv.N, 0);
    EXPECT_TRUE(lv.Ls.empty());
    EXPECT_EQ(d.Get_ContourColor().Get_NumColors(), 10);

    // a logarithmic z axis renders the levels given, the map untouched
    TContourLevelsRec given;
    given.N = 1;
    given.Ls = {15};
    given.Cs = {0x0000FFu};
    TGraphRangeRec z = LinearZ(1, 100, 0);
    z.AxisType = dat_log;
    d.DrawContour(z, g.M, TContourRenderLevelRec{}, given);
    EXPECT_EQ(given.N, 1);
    EXPECT_EQ(given.Ls, TZahlVector{15});
    EXPECT_EQ(d.Get_ContourColor().Get_NumColors(), 10);
    EXPECT_EQ(d.Image().pixel(9, 1), qRgb(255, 0, 0));
    EXPECT_EQ(d.Image().pixel(1, 9), qRgb(0, 0, 0));
}

TEST(XG_Contour_Bitmap, OutlineTypesAndTheirBackground)
{
    TTestContourMap g({{0, 10}, {10, 20}});
    // no contours: only the background, the contrast of the outline colour
    // when the map's background is transparent
    TContourGraph none(con_None, 1, coup_Opaque, false);
    none.G.Get_LayoutStyle().FGrid.BkGroundHSLs[gbk_Contour] = MakeBkGroundHSL(bp_Transparent, 0, 0, 0);
    none.G.Get_LayoutStyle().FContours->FOutlineHSLs[cou_Outline] = MakeContourOutlineHSL(1, coup_Opaque, 0, 0, 0);
    TContourBitmap b(&none.G);
    b.SetSize(30, 30);
    TContourLevelsRec lv;
    b.DrawContour(LinearZ(0, 20, 5), g.M, TContourRenderLevelRec{}, lv);
    EXPECT_EQ(CountPixels(b.Image(), b.Image().rect(), qRgb(255, 255, 255)), 30 * 30);

    // outlines only on the map's own background; in the outline colour when
    // black and white
    TContourGraph bw(con_OutlinesOnly, 1, coup_Opaque, true);
    TContourBitmap o(&bw.G);
    o.SetSize(30, 30);
    o.DrawContour(LinearZ(0, 20, 5), g.M, TContourRenderLevelRec{}, lv);
    const QRgb bk = QColor(ColorToQColor(BkGroundHSLToColor(MakeBkGroundHSL(bp_Opaque, 40, 240, 200)))).rgb();
    const QRgb pen = ColorToQColor(bw.G.Get_ContourOutlineColor(cou_Outline).C).rgb();
    EXPECT_EQ(o.Image().pixel(29, 29), bk);
    // the level 10 runs from 10 (10, 10) to 01 (0, 0): the diagonal
    EXPECT_EQ(o.Image().pixel(5, 5), pen);
}

TEST(XG_Contour_Bitmap, MarkerOutlines)
{
    TTestContourMap g(3, 4, 10, [](int32_t, int32_t c) { return double(c); });
    TContourGraph graph(con_ColorsOnly, 1, coup_Opaque, false);
    TContourBitmap b(&graph.G);
    b.MarkerOutLines_AddAndCalc(1.5, true, g.M);
    b.MarkerOutLines_AddAndCalc(2.5, false, g.M);
    ASSERT_EQ(b.MarkerOutLines_Count(), 2);
    EXPECT_EQ(b.MarkerOutLines_Level(1), 2.5);
    EXPECT_EQ(b.MarkerOutLines_Level(2), 0.0);
    const TContourMarkerOutline* m = b.MarkerOutLines_Get(0);
    EXPECT_EQ(m->Get_Size(), 6);
    EXPECT_EQ(m->Get_LineCount(), 2); // only the crossed cells keep a record
    ASSERT_NE(m->Get_Line(1), nullptr);
    EXPECT_EQ(m->Get_Line(0), nullptr);
    TContourMarkerOutline own(6, 1, false);
    EXPECT_THROW(own.Create_Line(6), EKTSystem);
    try {
        own.Create_Line(6);
    } catch (const EKTSystem& e) {
        EXPECT_EQ(e.Code(), 126);
    }

    // the selected outline (pen 1) is drawn 3 pixels wide on the canvas,
    // the other one anti-aliased on the bitmap, 1 pixel wide
    QImage canvas(40, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    TBitmap32 bmp(40, 30);
    bmp.Clear(0xFFFFFFFFu);
    {
        QPainter p(&canvas);
        b.DrawOutlineMarker(p, &bmp, {0, 0, 40, 30});
    }
    EXPECT_EQ(CountPixels(canvas, QRect(13, 10, 5, 1), qRgb(0, 0, 0)), 3); // x = 15
    EXPECT_EQ(CountPixels(bmp.Image(), QRect(23, 10, 5, 1), qRgb(0, 0, 0)), 1); // x = 25

    // an update keeps the confirmed outline and drops the other
    EXPECT_TRUE(b.MarkerOutLines_SetTag(1, true));
    EXPECT_TRUE(b.MarkerOutLines_DeleteNonTagged());
    ASSERT_EQ(b.MarkerOutLines_Count(), 1);
    EXPECT_EQ(b.MarkerOutLines_Level(0), 2.5);
    EXPECT_TRUE(b.MarkerOutLines_Get(0)->Get_IsSelected());
    b.ResetValid();
    EXPECT_EQ(b.MarkerOutLines_Count(), 0);
    EXPECT_FALSE(b.Get_IsValid());
}

TEST(XG_Contour_Bitmap, MarkerOutlineAsCurves)
{
    // a circle of radius sqrt(9.5) around (4, 4): the nearest crossings above
    // and below y = 4 at x = 4 and x = 3.5; x = 20 lies outside the range
    TTestContourMap g(9, 9, 10, [](int32_t r, int32_t c) { return 16.0 - (c - 4) * (c - 4) - (r - 4) * (r - 4); });
    TContourBitmap b(nullptr);
    b.MarkerOutLines_AddAndCalc(6.5, false, g.M);
    for (TContourMapZTypes kind : {cmz_First, cmz_Mean}) {
        SCOPED_TRACE(kind);
        TCurveDataBase up(3, false), down(3, false);
        for (double x : {3.5, 4.0, 20.0}) {
            up.Point_Add(x, 100, 0);
            down.Point_Add(x, -100, 0);
        }
        TContourMapZRec z;
        z.ProcType = kind;
        b.MarkerOutLines_Get(0)->Get_CDs(z, {0, 8}, 4, up, down);
        const double y = 4 + 0.5 / 7.0 + 3; // between rows 7 (z 7) and 8 (z 0)
        EXPECT_NEAR(up.Get_Value_Org(1).x, y, 1e-12);
        EXPECT_NEAR(down.Get_Value_Org(1).x, 8 - y, 1e-12);
        EXPECT_GT(up.Get_Value_Org(0).x, 6.9);
        EXPECT_LT(up.Get_Value_Org(0).x, y);
        EXPECT_EQ(up.Get_Value_Org(2).x, 100);
        EXPECT_EQ(down.Get_Value_Org(2).x, -100);
    }
}

TEST(XG_Contour_Bitmap, Block)
{
    TContourColorList maps;
    Add_BuildInContourColors(maps);
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(2);
    S->WriteInt(3);
    for (size_t i = 1; i < 4; ++i) maps[i]->StreamWriter(*S);
    S->WriteEnd();
    S->Reset();
    TContourBitmap b(nullptr);
    b.StreamReader(*S);
    EXPECT_EQ(b.Get_ContourColor().Get_MapName(), QStringLiteral("Nordpol (build-in)"));
    EXPECT_TRUE(S->Eof());

    auto W = TWStreamer::Create_Memory();
    b.StreamWriter(*W);
    W->Reset();
    TContourBitmap c(nullptr);
    c.StreamReader(*W);
    EXPECT_EQ(c.Get_ContourColor().Get_Colors(), b.Get_ContourColor().Get_Colors());

    for (int32_t count : {-1, 1000000}) {
        SCOPED_TRACE(count);
        auto D = TWStreamer::Create_Memory();
        D->WriteBegin(2);
        D->WriteInt(count);
        maps[2]->StreamWriter(*D);
        D->WriteEnd();
        D->Reset();
        EXPECT_THROW(c.StreamReader(*D), Exception);
        EXPECT_EQ(c.Get_ContourColor().Get_MapName(), QStringLiteral("Nordpol (build-in)"));
    }
}
