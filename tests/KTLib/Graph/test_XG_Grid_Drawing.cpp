// Axis legends, grid drawing lists, the grid-line search and the colour
// rules of the graph core they read.

#include "XG_Graph_Base.h"
#include "XG_Grid_Drawing.h"

#include "Platform/Bitmap32.h"
#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <memory>

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

/// A graph core with a 300 x 200 graph rectangle and a spacer of 12 pixels.
class TTestGraph : public TWGraph_Base
{
public:
    TTestGraph(int w = 300, int h = 200)
    {
        TGraphRectRec r = InitGraphRectRec({0, 0, w - 1, h - 1});
        Set_GraphRects(r);
        StyleSpacing().Units = mu_Pixel;
        StyleSpacing().Spacer = 12;
    }
};

/// Records which items are painted instead of drawing them.
class TRecordingLegendList : public TDrawAxisLegendList
{
public:
    using TDrawAxisLegendList::TDrawAxisLegendList;
    void PaintLegend(const TAxisLegend& a, QPainter&) override { Painted.push_back(a.FParams.S); }
    std::vector<QString> Painted;
};

struct TPicture
{
    explicit TPicture(int w = 64, int h = 64) : Img(w, h, QImage::Format_RGB32)
    {
        EnsureTestApp();
        Img.fill(0xFFFFFFFF);
    }
    int CountNotWhite() const
    {
        int n = 0;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width(); ++x) n += Img.pixel(x, y) != 0xFFFFFFFF;
        return n;
    }
    QImage Img;
};

std::vector<T4Point> Points(const TDrawGridList& l)
{
    std::vector<T4Point> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l.Items(i)->Pt);
    return v;
}

T4Point Line(int x0, int y0, int x1, int y1)
{
    T4Point p;
    p.Set_Points({x0, y0}, {x1, y1});
    return p;
}

TEST(XG_GraphBase, ColoursFollowTheLayoutStyle)
{
    TTestGraph g;
    auto& grid = g.StyleGrid();
    grid.GridLineHSLs[ggl_GraphGrid0].PaintType = gp_Transparent;
    grid.GridLineHSLs[ggl_GraphGrid1].PaintType = gp_Opaque;
    grid.GridLineHSLs[ggl_GraphGrid2].PaintType = gp_Merge;
    grid.GridLineHSLs[ggl_ContourGrid1].PaintType = gp_Transparent;
    EXPECT_EQ(g.Get_GridLineColor(ggl_GraphGrid1).PaintType, gp_Transparent);
    EXPECT_EQ(g.Get_GridLineColor(ggl_GraphGrid2).PaintType, gp_Transparent); // through the level above
    EXPECT_EQ(g.Get_GridLineColor(ggl_ContourGrid2).PaintType, gp_Transparent);
    EXPECT_EQ(g.Get_GridLineColor(ggl_ContourGrid0).PaintType, grid.GridLineHSLs[ggl_ContourGrid0].PaintType);
    grid.GridLineHSLs[ggl_GraphGrid0].PaintType = gp_Opaque;
    const TGridLineColorRec c = g.Get_GridLineColor(ggl_GraphGrid2);
    EXPECT_EQ(c.PaintType, gp_Merge);
    EXPECT_EQ(c.C, GridLineHSLToColor(grid.GridLineHSLs[ggl_GraphGrid2]));

    grid.BkGroundHSLs[gbk_BkGround] = MakeBkGroundHSL(bp_Opaque, 0, 0, 0);
    grid.BkGroundHSLs[gbk_GraphRect] = MakeBkGroundHSL(bp_Transparent, 0, 0, 240);
    grid.BkGroundHSLs[gbk_LegendList] = MakeBkGroundHSL(bp_Transparent, 0, 0, 240);
    g.Set_Color(0x123456);
    EXPECT_EQ(g.Get_BkGroundColor(gbk_GraphRect).C, 0u); // the opaque window background's
    EXPECT_EQ(g.Get_BkGroundColor(gbk_GraphRect).PaintType, bp_Transparent);
    EXPECT_EQ(g.Get_BkGroundColor(gbk_LegendList).C, 0x123456u);
    grid.BkGroundHSLs[gbk_BkGround].PaintType = bp_Transparent;
    EXPECT_EQ(g.Get_BkGroundColor(gbk_GraphRect).C, 0x123456u);
    g.Set_ThemePortType(gtp_Copy);
    EXPECT_EQ(g.Get_BkGroundColor(gbk_GraphRect).C, 0xFFFFFFu);

    EXPECT_EQ(g.Get_Spacer(), 12);
    g.StyleSpacing().Spacer = 0;
    EXPECT_EQ(g.Get_Spacer(), DefaultSpacer());
    TGraphRectRec r = g.Get_GraphRects();
    r.Graph = {10, 10, 5, 5};
    g.Set_GraphRects(r);
    EXPECT_EQ(g.Get_GraphRectSize(), (TWHRec{1, 1}));
}

TEST(XG_GridDrawing, TickSizeFromSpacerAndGraphSize)
{
    TTestGraph big(300, 200), small(30, 30);
    TDrawGridList a(&big), b(&small);
    a.SetGridLineType(ggl_GraphGrid1);
    a.Add_Line(0, 0, 1, 1, gtt_Line, false);
    a.Size_Initialize();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Get_TickSize(), 3);
    EXPECT_EQ(a.Get_GridLineColor().C, big.Get_GridLineColor(ggl_GraphGrid1).C);
    b.Size_Initialize();
    EXPECT_EQ(b.Get_TickSize(), 1);
}

TEST(XG_GridDrawing, LinesAndTicks)
{
    TDrawGridList l(nullptr);
    l.Set_TickSize(4);
    l.Add_Line(7.5, 0, 100, 200, 100, gtt_Tick, true);
    l.Add_Line(1, 2, 50, 150, 50, 10, gtt_Tick, false);
    l.Add_Line(0, 100, 30, 70, gtt_Tick, false); // oblique, 45 degrees up
    l.Add_Line(3, 0, 0, 9, 9, gtt_Line, false);
    const std::vector<T4Point> want{Line(0, 100, 4, 100),   Line(196, 100, 200, 100), Line(50, 150, 50, 146),
                                    Line(50, 14, 50, 10),   Line(0, 100, 3, 97),      Line(27, 73, 30, 70),
                                    Line(0, 0, 9, 9)};
    EXPECT_EQ(Points(l), want);
    EXPECT_EQ(l.Items(0)->FValues, TZahlVector{7.5});
    EXPECT_TRUE(l.Items(0)->ForceSolid && l.Items(1)->ForceSolid);
    EXPECT_EQ(l.Items(1)->NumValues(), 0);
    EXPECT_EQ(l.Items(2)->FValues, (TZahlVector{1, 2}));
    EXPECT_EQ(l.Items(2)->Get_Value(1), 2);
    EXPECT_EQ(l.Items(2)->Get_Value(2), 0);
    EXPECT_EQ(l.Items(6)->FValues, TZahlVector{3});

    THorizVertTypes hv = hv_Vert;
    EXPECT_TRUE(l.Items(2)->HVType(hv));
    EXPECT_EQ(hv, hv_Horiz);
    EXPECT_TRUE(l.Items(0)->HVType(hv));
    EXPECT_EQ(hv, hv_Vert);
    EXPECT_FALSE(l.Items(6)->HVType(hv));
    TGridLine zero(5, 5, 5, 5, false, false);
    EXPECT_TRUE(zero.HVType(hv));
    EXPECT_EQ(hv, hv_Horiz);

    TDrawGridList r(nullptr);
    r.Set_TickSize(4);
    r.Add_Tickes_Right(2.5, 300, 80, false);
    r.Add_Rect({10, 20, 110, 120}, true);
    EXPECT_EQ(Points(r), (std::vector<T4Point>{Line(300, 80, 296, 80), Line(10, 120, 110, 120),
                                               Line(110, 120, 110, 20), Line(10, 120, 10, 20),
                                               Line(10, 20, 110, 20)}));
    EXPECT_TRUE(r.Items(0)->IsRight);
    EXPECT_EQ(r.Items(0)->FValues, TZahlVector{2.5});
    EXPECT_TRUE(r.Items(4)->ForceSolid);
    EXPECT_EQ(std::unique_ptr<TGridLine>(TGridLine::Create_Right(1, 0, 0, 0, 0, false, false))->IsRight, true);
}

TEST(XG_GridDrawing, PolarCirclesAndRadials)
{
    TDrawGridList l(nullptr);
    l.Set_TickSize(5);
    l.Add_Arc({100, 100}, 50, dpt_Full, gtt_Tick, true);
    EXPECT_EQ(Points(l), (std::vector<T4Point>{Line(50, 102, 50, 98), Line(150, 102, 150, 98),
                                               Line(98, 50, 102, 50), Line(98, 150, 102, 150)}));
    EXPECT_TRUE(l.Items(3)->ForceSolid);

    TDrawGridList one(nullptr);
    one.Set_TickSize(1);
    one.Add_Arc({100, 100}, 50, dpt_Full, gtt_Tick, false);
    EXPECT_EQ(one.Items(0)->Pt, Line(50, 101, 50, 99));
    one.Clear();
    one.Set_TickSize(6);
    one.Add_Arc({100, 100}, 50, dpt_SemiHi, gtt_Tick, false);
    one.Add_Arc({100, 100}, 50, dpt_SemiLo, gtt_Tick, false);
    EXPECT_EQ(Points(one), (std::vector<T4Point>{Line(50, 100, 50, 94), Line(150, 100, 150, 94),
                                                 Line(97, 50, 103, 50), Line(50, 106, 50, 100),
                                                 Line(150, 106, 150, 100), Line(97, 150, 103, 150)}));

    TDrawGridList arc(nullptr);
    arc.Add_Arc({100, 90}, 40, dpt_SemiLo, gtt_Line, true);
    ASSERT_EQ(arc.Count(), 1);
    EXPECT_TRUE(arc.Items(0)->IsArc);
    EXPECT_FALSE(arc.Items(0)->ForceSolid);
    EXPECT_EQ(arc.Items(0)->Pt.P, QPoint(100, 90));
    EXPECT_EQ(arc.Items(0)->Pt.R0, 40);
    EXPECT_EQ(arc.Items(0)->Pt.PolarType, dpt_SemiLo);

    T4Point pol;
    pol.P = {100, 100};
    pol.PolarType = dpt_Full;
    TDrawGridList rad(nullptr);
    rad.Set_TickSize(10);
    rad.Add_Radial(pol, 0.6, 0.8, 3, 4, 30, 40, false);
    rad.Add_Radial(pol, 0.6, 0.8, 3, 4, 30, 40, true);
    pol.PolarType = dpt_SemiLo;
    rad.Add_Radial(pol, 0.6, 0.8, 3, 4, 30, 40, true);
    EXPECT_EQ(Points(rad), (std::vector<T4Point>{Line(130, 60, 103, 96), Line(130, 140, 103, 104),
                                                 Line(130, 60, 124, 68), Line(130, 140, 124, 132),
                                                 Line(130, 140, 124, 132)}));
}

TEST(XG_GridDrawing, NearestGridLines)
{
    TDrawGridList main(nullptr), sub(nullptr);
    main.Add_Line(2, 150, 0, 150, 100, gtt_Line, false);
    sub.Add_Line(1, 50, 0, 50, 100, gtt_Line, false);
    sub.Add_Line(9, 9, 80, 0, 80, 100, gtt_Line, false); // two values: not an abscissa line
    TMinMaxRec vr{-7, -3};
    TMinMaxIntRec pr{-70, -30};
    EXPECT_TRUE(NearestGridLinesX(100, 101, &main, &sub, nullptr, vr, pr));
    EXPECT_EQ(vr, (TMinMaxRec{1, 2}));
    EXPECT_EQ(pr, (TMinMaxIntRec{50, 150}));
    vr = {-7, -3};
    pr = {-70, -30};
    EXPECT_TRUE(NearestGridLinesX(10, 11, &main, &sub, nullptr, vr, pr));
    EXPECT_EQ(vr, (TMinMaxRec{-7, 1}));     // the left side keeps the caller's value
    EXPECT_EQ(pr, (TMinMaxIntRec{-70, 50}));
    EXPECT_FALSE(NearestGridLinesX(10, 11, nullptr, nullptr, nullptr, vr, pr));

    TDrawGridList rows(nullptr);
    rows.Set_TickSize(4);
    rows.Add_Line(10, 100, 0, 20, 300, 20, gtt_Line, false);  // top row: the larger value
    rows.Add_Line(0, -100, 0, 120, 300, 120, gtt_Line, false);
    rows.Add_Tickes_Right(55, 300, 60, false);
    vr = {0, 0};
    pr = {0, 0};
    EXPECT_TRUE(NearestGridLinesY(1, 70, 71, &rows, nullptr, nullptr, vr, pr));
    EXPECT_EQ(vr, (TMinMaxRec{-100, 100}));
    EXPECT_EQ(pr, (TMinMaxIntRec{20, 120}));
    vr = {0, 0};
    EXPECT_TRUE(NearestGridLinesY(0, 70, 71, &rows, nullptr, nullptr, vr, pr));
    EXPECT_EQ(vr, (TMinMaxRec{0, 55}));
    vr = {-1, 1};
    pr = {0, 0};
    EXPECT_TRUE(NearestGridLinesRight(30, 31, &rows, nullptr, nullptr, vr, pr));
    EXPECT_EQ(vr, (TMinMaxRec{1, 55})); // only the right tick counts; the caller's max stays and is ordered
    EXPECT_EQ(pr, (TMinMaxIntRec{0, 60}));
}

TEST(XG_GridDrawing, SnappingToTheGridCell)
{
    TDrawGridList main(nullptr);
    for (int i = 0; i <= 4; ++i) main.Add_Line(i * 25.0, i * 100, 0, i * 100, 400, gtt_Line, false);
    const TIntRect gr{0, 0, 400, 400};
    const TMinMaxRec r{0, 100};
    double v = 37.1234;
    SnapToGridLines(gr, r, 150, hv_Horiz, &main, nullptr, nullptr, true, v);
    EXPECT_NEAR(v, 37, 1e-12); // a cell of 25 over a quarter of the graph: steps of 0.25
    v = 37.1234;
    SnapToGridLines(gr, r, 150, hv_Horiz, &main, nullptr, nullptr, false, v);
    EXPECT_NEAR(v, 37.125, 1e-12);
    v = 37.1234;
    SnapToGridLines(gr, r, 150, hv_Vert, &main, nullptr, nullptr, true, v); // no rows: unchanged
    EXPECT_EQ(v, 37.1234);

    v = 37.1234;
    StepToGridLine(gr, r, 150, dtRight, &main, nullptr, nullptr, true, v);
    EXPECT_NEAR(v, 37.5, 1e-12);
    StepToGridLine(gr, r, 150, dtLeft, &main, nullptr, nullptr, true, v);
    EXPECT_NEAR(v, 37.25, 1e-12);
    v = 99.95;
    StepToGridLine(gr, r, 390, dtRight, &main, nullptr, nullptr, true, v);
    EXPECT_EQ(v, 99.95); // one step more would leave the range
}

TEST(XG_GridDrawing, PaintingOnCanvasAndBitmap)
{
    TGridLineColorRec gc;
    gc.C = RGBToColor(255, 0, 0);
    gc.PaintType = gp_Opaque;
    gc.Style = gps_Solid;
    gc.Penwidth = 1;
    TDrawGridList l(nullptr);
    l.Set_GridLineColor(gc);
    l.Add_Line(10, 10, 20, 10, gtt_Line, false);

    {
        TPicture p;
        QPainter c(&p.Img);
        l.Paint(c, nullptr);
        c.end();
        EXPECT_EQ(p.Img.pixel(10, 10), 0xFFFF0000u);
        EXPECT_EQ(p.Img.pixel(20, 10), 0xFFFF0000u); // the end pixel is drawn
        EXPECT_EQ(p.Img.pixel(21, 10), 0xFFFFFFFFu);
        EXPECT_EQ(p.CountNotWhite(), 11);
    }
    {
        TPicture p;
        TBitmap32 bmp(64, 64);
        QPainter c(&p.Img);
        l.Paint(c, &bmp); // thin lines go on the bitmap
        c.end();
        EXPECT_EQ(p.CountNotWhite(), 0);
        EXPECT_NE(qAlpha(bmp.Get_Pixel(20, 10)), 0);
        EXPECT_EQ(bmp.Get_PenColor(), Color32(gc.C));
    }
    {
        gc.Penwidth = 2;
        l.Set_GridLineColor(gc);
        TPicture p;
        TBitmap32 bmp(64, 64);
        QPainter c(&p.Img);
        l.Paint(c, &bmp); // wide lines always on the canvas
        c.end();
        EXPECT_GT(p.CountNotWhite(), 0);
        EXPECT_EQ(qAlpha(bmp.Get_Pixel(15, 10)), 0);
    }
    {
        gc.PaintType = gp_Transparent;
        l.Set_GridLineColor(gc);
        TPicture p;
        TBitmap32 bmp(64, 64);
        QPainter c(&p.Img);
        l.Paint(c, &bmp);
        c.end();
        EXPECT_EQ(p.CountNotWhite(), 0);
        EXPECT_EQ(qAlpha(bmp.Get_Pixel(15, 10)), 0);
    }
    {
        gc.PaintType = gp_Merge; // not-xor: painting twice restores all but the end pixel
        gc.Penwidth = 1;
        l.Set_GridLineColor(gc);
        TPicture p;
        QPainter c(&p.Img);
        l.Paint(c, nullptr);
        EXPECT_EQ(p.Img.pixel(15, 10), 0xFFFF0000u);
        l.Paint(c, nullptr);
        c.end();
        EXPECT_EQ(p.Img.pixel(15, 10), 0xFFFFFFFFu);
        EXPECT_EQ(p.Img.pixel(20, 10), 0xFFFF0000u);
    }
    {
        gc.PaintType = gp_Opaque;
        gc.Style = gps_DashDot;
        l.Set_GridLineColor(gc);
        TPicture p;
        TBitmap32 bmp(64, 64);
        QPainter c(&p.Img);
        c.setBrush(QColor(0, 0, 255));
        l.Paint(c, &bmp);
        c.end();
        ASSERT_EQ(bmp.Get_Stipple().size(), 6u);
        EXPECT_EQ(bmp.Get_Stipple()[3], Color32(RGBToColor(0, 0, 255)));
        EXPECT_EQ(bmp.Get_StippleStep(), 0.5);
    }
}

TEST(XG_AxisLegends, SetupTakesFontsAndKeepsLabelsVisible)
{
    TTestGraph g;
    g.Set_FontMetrics(glg_Numbers, 9, 14);
    g.Set_FontMetrics(glg_Legends, 11, 17);
    g.StyleGrid().BkGroundHSLs[gbk_BkGround] = MakeBkGroundHSL(bp_Opaque, 0, 0, 0); // black
    g.StyleGrid().BkGroundHSLs[gbk_GraphRect] = MakeBkGroundHSL(bp_Opaque, 0, 0, 240); // white
    g.StyleFont().Fonts[glg_Numbers].Color = 0; // black on black
    g.StyleFont().Fonts[glg_Legends].Color = 0x0000FF;
    g.StyleFont().Fonts[glg_Legends].ColorAuto = true;
    TDrawAxisLegendList l(&g);
    l.AddNumLegend(10, 20, 2, gar_zLAxis, glt_Sub1, QStringLiteral("1k"), false);
    l.AddNumLegend(10, 20, 2, gar_zLAxis, glt_Sub1, QStringLiteral("1k"), true);
    l.AddLegend(5, 6, 100, 6, true, QStringLiteral("Frequency"), glt_xAxis, false);
    const TGraphLegendDrawRec& a = l.Items(0)->FParams;
    EXPECT_EQ(a.ItemType, glt_Number);
    EXPECT_EQ(a.LegendType, glg_Numbers);
    EXPECT_EQ(a.GraphAxisType, gar_zLAxis);
    EXPECT_EQ(a.GridLevel, glt_Sub1);
    EXPECT_EQ(a.H, 14);
    EXPECT_EQ(a.FontSize, 9);
    EXPECT_EQ(a.FontStyle.Color, 0xFFFFFFu); // black text would vanish on black
    EXPECT_EQ(l.Items(1)->FParams.FontStyle.Color, 0u); // inside: on the white graph rectangle
    const TGraphLegendDrawRec& c = l.Items(2)->FParams;
    EXPECT_EQ(c.LegendType, glg_Legends);
    EXPECT_EQ(c.GraphAxisType, gar_DontCare);
    EXPECT_EQ(c.H, 17);
    EXPECT_EQ(c.W, 100);
    EXPECT_EQ(c.FontStyle.Color, 0u); // automatic: contrast to the white graph rectangle
}

TEST(XG_AxisLegends, TextRectangles)
{
    TAxisLegend a;
    a.FParams.X = 100;
    a.FParams.Y = 10;
    a.FTextExtent = QSize(21, 12);
    EXPECT_EQ(a.Get_TextRect(), (TIntRect{98, 8, 123, 27}));
    a.FParams.HorizAlign = 2;
    EXPECT_EQ(a.Get_TextRect(), (TIntRect{77, 8, 102, 27}));
    a.FParams.HorizAlign = 6;
    EXPECT_EQ(a.Get_TextRect(), (TIntRect{88, 8, 112, 27}));
    EXPECT_TRUE(a.IsNumGridLevel({glt_Main}));
    EXPECT_FALSE(a.IsNumGridLevel({glt_Sub1}));
    EXPECT_TRUE(LegendRectsOverlap({0, 0, 10, 10}, {9, 9, 20, 20}));
    EXPECT_FALSE(LegendRectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}));

    TPicture p;
    QPainter c(&p.Img);
    TAxisLegend m;
    m.FParams.S = QStringLiteral("1000");
    m.Calc_TextExtent(c);
    EXPECT_GT(m.FTextExtent.width(), 0);
    const QSize first = m.FTextExtent;
    m.FParams.S = QStringLiteral("1000000");
    m.Calc_TextExtent(c); // measured once
    EXPECT_EQ(m.FTextExtent, first);
}

/// Adds a tick label with a fixed text extent of 20 x 10.
void AddLabel(TDrawAxisLegendList& l, int x, TGraphGridLevelTypes level, const char* s)
{
    l.AddNumLegend(x, 0, 0, gar_xAxis, level, QString::fromUtf8(s), false);
    l.Items(l.Count() - 1)->FTextExtent = QSize(20, 10);
}

TEST(XG_AxisLegends, OverlappingLabelsOfLowerLevelsAreDropped)
{
    TPicture p;
    QPainter c(&p.Img);
    TRecordingLegendList l(nullptr);
    AddLabel(l, 0, glt_Main, "m1");
    AddLabel(l, 10, glt_Main, "m2");  // overlaps m1: skipped
    AddLabel(l, 30, glt_Main, "m3");  // clear of m1: painted
    AddLabel(l, 24, glt_Sub1, "s1");  // overlaps only the skipped m2: skipped as well
    l.Items(l.Count() - 1)->FTextExtent = QSize(2, 10);
    AddLabel(l, 60, glt_Sub1, "s2");
    AddLabel(l, 65, glt_Sub1, "s3");  // overlaps s2
    AddLabel(l, 90, glt_Sub1, "s4");
    AddLabel(l, 112, glt_Sub2, "t1"); // overlaps the sub-1 label s4
    AddLabel(l, 140, glt_Sub2, "t2");
    l.AddLegend(0, 50, 100, 0, false, QStringLiteral("caption"), glt_xAxis, false);
    l.Paint(c);
    EXPECT_EQ(l.Painted, (std::vector<QString>{"m1", "m3", "caption", "s2", "s4", "t2"}));

    // sorted by position on the first paint; a second paint keeps that order
    EXPECT_EQ(l.Items(0)->FParams.S, QStringLiteral("m1"));
    EXPECT_EQ(l.Items(2)->FParams.S, QStringLiteral("s1"));
    EXPECT_EQ(l.Items(3)->FParams.S, QStringLiteral("m3"));
    l.Painted.clear();
    l.Paint(c);
    EXPECT_EQ(l.Painted.size(), 6u);
}

TEST(XG_AxisLegends, SortingOnlyAboveThreeItems)
{
    TPicture p;
    QPainter c(&p.Img);
    TRecordingLegendList three(nullptr);
    AddLabel(three, 200, glt_Main, "c");
    AddLabel(three, 100, glt_Main, "b");
    AddLabel(three, 0, glt_Main, "a");
    three.Paint(c);
    EXPECT_EQ(three.Painted, (std::vector<QString>{"c", "b", "a"}));

    TRecordingLegendList four(nullptr);
    AddLabel(four, 200, glt_Main, "c");
    AddLabel(four, 100, glt_Main, "b");
    AddLabel(four, 0, glt_Main, "a");
    four.AddNumLegend(50, 0, 0, gar_yAxis, glt_Main, QStringLiteral("y"), false);
    four.Items(3)->FTextExtent = QSize(20, 10);
    four.Paint(c);
    EXPECT_EQ(four.Painted, (std::vector<QString>{"a", "b", "c", "y"}));
    four.Clear();
    EXPECT_EQ(four.Count(), 0);
}

TEST(XG_AxisLegends, MouseHitsCaptionsOnly)
{
    TDrawAxisLegendList l(nullptr);
    l.AddNumLegend(0, 0, 0, gar_xAxis, glt_Main, QStringLiteral("10"), false);
    l.Items(0)->FParams.W = 50;
    l.Items(0)->FParams.H = 10;
    l.AddLegend(200, 10, 80, 2, false, QStringLiteral("Level"), glt_zLAxis, false);
    l.Items(1)->FParams.H = 12;
    l.AddLegend(20, 100, 60, 0, false, QStringLiteral("Pressure"), glt_zRAxis, true);
    l.Items(2)->FParams.H = 12;
    l.AddLegend(400, 10, 80, 0, false, QString(), glt_Header, false);
    l.Items(3)->FParams.H = 12;
    TGraphLegendItemTypes t = glt_Curve;
    EXPECT_FALSE(l.MouseDownCheck({5, 5}, t)); // a tick label never hits
    EXPECT_EQ(t, glt_Number);
    EXPECT_TRUE(l.MouseDownCheck({120, 15}, t));
    EXPECT_EQ(t, glt_zLAxis);
    EXPECT_TRUE(l.MouseDownCheck({199, 21}, t));
    EXPECT_FALSE(l.MouseDownCheck({200, 15}, t));
    EXPECT_FALSE(l.MouseDownCheck({119, 15}, t));
    EXPECT_TRUE(l.MouseDownCheck({25, 71}, t)); // a vertical caption stands around its anchor
    EXPECT_EQ(t, glt_zRAxis);
    EXPECT_FALSE(l.MouseDownCheck({25, 130}, t));
    EXPECT_FALSE(l.MouseDownCheck({410, 15}, t)); // no text: no hit
}

TEST(XG_AxisLegends, PaintingDrawsText)
{
    TTestGraph g;
    g.Set_FontMetrics(glg_Numbers, 8, 12);
    g.Set_FontMetrics(glg_Legends, 8, 12);
    TPicture p(200, 100);
    QPainter c(&p.Img);
    TDrawAxisLegendList l(&g);
    l.AddNumLegend(10, 10, 0, gar_xAxis, glt_Main, QStringLiteral("123"), false);
    l.AddLegend(100, 40, 80, 6, false, QStringLiteral("Hz"), glt_xAxis, false);
    l.AddLegend(180, 50, 40, 0, false, QStringLiteral("dB"), glt_zLAxis, true);
    l.AddLegend(150, 10, 40, 0, false, QString(), glt_Header, false);
    l.Paint(c);
    c.end();
    EXPECT_GT(p.CountNotWhite(), 0);
}

} // namespace
