// Painting of the graph base without a window: the picture of a graph shows
// its grid lines, tick labels and sketched curve where the axis mapping puts
// them; colour rules of the style; the static layer on screen; ticks,
// captions and header placed by the layout.

#include "XG_Graph_Axis.h"
#include "XG_Graph_Base.h"
#include "XG_Grid_Drawing.h"
#include "XG_HSL_Utils.h"

#include "Platform/Bitmap32.h"
#include "Platform/SysColors.h"
#include "XG_Style_Contours.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QPainter>

namespace {

// the grid colours of the test style (hue 0 and 80 at full saturation)
const uint32_t PaintRed = HSLToColor(0, 240, 120);
const uint32_t PaintGreen = HSLToColor(80, 240, 120);
constexpr uint32_t PaintBlue = 0xFF0000; // 0x00BBGGRR

TGraphStepRec Step(double lin)
{
    TGraphStepRec s;
    InitGraphStepRec(s);
    s.Lin = lin;
    s.RoundingMode = rmt_Manual;
    return s;
}

/// A Cartesian graph of 400 x 300 pixels over x 0 .. 100 with a red main
/// grid every 10 and a green sub grid, fixed fonts and spacing.
class TPaintGraph : public TWGraph_Base
{
public:
    TPaintGraph()
    {
        EnsureTestApp();
        Set_Size(400, 300);
        StyleSpacing().Units = mu_Pixel;
        StyleSpacing().Spacer = 12;
        StyleFont().SizeGraphDyn = false;
        StyleGrid().SizingType = gsz_Window;
        StyleGrid().GridLineHSLs[ggl_GraphGrid0] = MakeGridLineHSL(gps_Solid, gp_Opaque, 1, 0, 240, 120);
        StyleGrid().GridLineHSLs[ggl_GraphGrid1] = MakeGridLineHSL(gps_Solid, gp_Opaque, 1, 80, 240, 120);
        StyleGrid().GraphFrameType = gft_Transparent;
        Get_XAxis()->Set_AxisType(dat_lin);
        Get_XAxis()->Set_Step(Step(10));
        Get_XAxis()->Set_Range({0, 100});
    }
};

/// The window of a graph without a widget: a message target and counters.
class TFakeWindow : public TGraphWindowLink
{
public:
    QObject* Get_MessageTarget() override { return &Target; }
    void Invalidate() override { ++Invalidates; }
    bool HasFocus() const override { return Focused; }
    QObject Target;
    int Invalidates = 0;
    bool Focused = false;
};

bool IsColor(QRgb px, uint32_t c) { return (px & 0xFFFFFF) == (Color32(c) & 0xFFFFFF); }

/// Pixels of the picture in a rectangle that are not white.
int InkIn(const QImage& img, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}

int CountColor(const QImage& img, uint32_t c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (IsColor(img.pixel(x, y), c)) ++n;
    return n;
}

} // namespace

TEST(XG_Graph_Paint, PictureShowsGridLabelsAndCurveWhereTheMappingPutsThem)
{
    TPaintGraph g;
    // the curve y = x over a 0 .. 100 ordinate, sketched in blue
    auto yRecord = [&g]() {
        TGraphRangeRec RY;
        g.Init_RangeEx(gar_yAxis, RY);
        RY.AxisType = dat_lin;
        RY.R = {0, 100};
        return RY;
    };
    g.FOnDrawSketch = [&](void*, QPainter& c, const TIntRect&, QPoint) {
        const TGraphRangeRec RX = g.Get_xRangeEx(), RY = yRecord();
        c.setPen(QPen(ColorToQColor(PaintBlue), 3));
        c.drawLine(ValueToPixelX(0, RX), ValueToPixelY(0, RY), ValueToPixelX(100, RX), ValueToPixelY(100, RY));
    };
    g.SizeAll();
    TBitmap32 pic;
    g.Picture_Bitmap32(pic, {}, {});
    const TGraphRectRec& L = g.Get_GraphRects();
    const QRect P = g.Get_PictureRect({});
    ASSERT_EQ(pic.Width(), P.width());
    ASSERT_EQ(pic.Height(), P.height());
    const QImage& img = pic.Image();
    const TGraphRangeRec RX = g.Get_xRangeEx();
    const TGraphRangeRec RY = yRecord();
    const int midY = (L.Graph.Top + L.Graph.Bottom) / 2 - P.top();
    const int lowY = L.Graph.Bottom - 12 - P.top(); // the curve is still near x = 0 here

    // main grid lines on the even multiples of the step, sub-grid lines on
    // the odd ones, nothing between them
    for (double v : {20.0, 40.0, 60.0, 80.0}) {
        const int x = ValueToPixelX(v, RX) - P.left();
        EXPECT_TRUE(IsColor(img.pixel(x, lowY), PaintRed)) << v;
        EXPECT_TRUE(IsColor(img.pixel(x + 3, lowY), 0xFFFFFF)) << v;
    }
    for (double v : {10.0, 30.0, 90.0})
        EXPECT_TRUE(IsColor(img.pixel(ValueToPixelX(v, RX) - P.left(), lowY), PaintGreen))
            << v;
    // the numbers stand below the graph at their ticks
    const int hNum = g.Get_FontHeight(glg_Numbers);
    const int x50 = ValueToPixelX(50, RX) - P.left();
    EXPECT_GT(InkIn(img, x50, L.NumLeg.Bottom - P.top(), x50 + 2 * hNum, L.NumLeg.Bottom - P.top() + hNum), 10);
    const int x55 = ValueToPixelX(55, RX) - P.left();
    EXPECT_EQ(InkIn(img, x55 - 2, L.NumLeg.Bottom - P.top(), x55 + 2, L.NumLeg.Bottom - P.top() + hNum), 0);
    // the curve passes through (30, 30) and (70, 70)
    for (double v : {30.0, 70.0})
        EXPECT_TRUE(IsColor(img.pixel(ValueToPixelX(v, RX) - P.left(), ValueToPixelY(v, RY) - P.top()), PaintBlue)) << v;

    // the vector picture draws the same at the same place
    QImage vec(P.width(), P.height(), QImage::Format_RGB32);
    vec.fill(Qt::white);
    g.Picture_Metafile(vec, {}, {});
    EXPECT_TRUE(IsColor(vec.pixel(ValueToPixelX(40, RX) - P.left(), lowY), PaintRed));
    EXPECT_TRUE(IsColor(vec.pixel(ValueToPixelX(50, RX) - P.left(), midY), PaintBlue));
}

TEST(XG_Graph_Paint, SubGridUnderTransparentParentIsNotDrawn)
{
    TPaintGraph g;
    g.StyleGrid().GridLineHSLs[ggl_GraphGrid0].PaintType = gp_Transparent;
    EXPECT_EQ(g.Get_GridLineColor(ggl_GraphGrid1).PaintType, gp_Transparent);
    EXPECT_FALSE(g.IsGridLineVisible(glt_Sub1));
    EXPECT_FALSE(g.IsGridLineVisible(glt_Sub2));
    g.SizeAll();
    EXPECT_EQ(g.Get_DrawGridList_Main()->Count(), 0);
    EXPECT_EQ(g.Get_DrawGridList_Sub1()->Count(), 0);
    TBitmap32 pic;
    g.Picture_Bitmap32(pic, {}, {});
    EXPECT_EQ(CountColor(pic.Image(), PaintGreen), 0);
    EXPECT_EQ(CountColor(pic.Image(), PaintRed), 0);

    // with the parent shown, the sub grid comes back
    g.StyleGrid().GridLineHSLs[ggl_GraphGrid0].PaintType = gp_Opaque;
    g.Get_XAxis()->Set_Step(Step(5)); // main every 10, sub 1 on the fives
    g.SizeAll();
    g.Picture_Bitmap32(pic, {}, {});
    EXPECT_GT(CountColor(pic.Image(), PaintRed), 0);
}

TEST(XG_Graph_Paint, ColoursOfTheStyle)
{
    TPaintGraph g;
    EXPECT_EQ(g.Get_CurveColor(13).C, g.Get_CurveColor(1).C);
    EXPECT_EQ(g.Get_CurveColor(13).Symbol, g.Get_CurveColor(1).Symbol);
    EXPECT_EQ(g.Get_CurveColor(12).C, g.Get_CurveColor(0).C);
    EXPECT_THROW(g.Get_CurveColor(-1), ERangeError);

    // a transparent background: the control's colour on screen, white in copies
    g.StyleGrid().BkGroundHSLs[gbk_BkGround].PaintType = bp_Transparent;
    g.Set_Color(0x123456);
    EXPECT_EQ(g.Get_BkGroundColor(gbk_BkGround).C, 0x123456u);
    g.Set_ThemePortType(gtp_Copy);
    EXPECT_EQ(g.Get_BkGroundColor(gbk_BkGround).C, 0xFFFFFFu);
    EXPECT_EQ(g.Get_BkGroundColor(gbk_BkGround).PaintType, bp_Transparent);

    g.SizeAll();
    TGraphBitmap bmp;
    g.Picture_Bitmap(bmp, bpf_24bit, {}, {});
    EXPECT_TRUE(bmp.Transparent);
    EXPECT_EQ(bmp.TransparentColor, 0xFFFFFFu);
    EXPECT_EQ(bmp.Image.format(), QImage::Format_RGB888);
    g.Picture_Bitmap(bmp, bpf_Custom, {}, {});
    EXPECT_EQ(bmp.Image.format(), QImage::Format_Mono);
    g.StyleGrid().BkGroundHSLs[gbk_BkGround].PaintType = bp_Opaque;
    g.Picture_Bitmap(bmp, bpf_32bit, {}, {});
    EXPECT_FALSE(bmp.Transparent);

    // contour outline pens are limited to 1 .. 100 pixels
    g.Get_LayoutStyle().FContours->FOutlineHSLs[cou_Outline].PenWidth = 500;
    EXPECT_EQ(g.Get_ContourOutlineColor(cou_Outline).PenWidth, 100);
    g.Get_LayoutStyle().FFont.Name.clear();
    EXPECT_EQ(g.Get_FontName(), QStringLiteral("Verdana"));
}

TEST(XG_Graph_Paint, PictureOfAGraphWithoutLegendsHasTheSizeOfItsFrame)
{
    TPaintGraph g;
    g.StyleGrid().SizingType = gsz_AspectRatio;
    g.StyleGrid().AspectRatio = 1.5; // narrower than the window: centred, Env does not start at 0
    g.SizeAll();
    const TIntRect& E = g.Get_GraphRects().Env;
    const QRect P = g.Get_PictureRect({dxp_DrawLegends});
    EXPECT_EQ(P.left(), E.Left);
    EXPECT_EQ(P.top(), E.Top);
    EXPECT_EQ(P.width(), E.Right - E.Left + 1);
    EXPECT_EQ(P.height(), E.Bottom - E.Top + 1);
    EXPECT_GT(E.Left, 0);

    // lines drawn straight into the bitmap and lines drawn on its canvas
    // meet in the picture where the graph has them
    TBitmap32 pic;
    g.Picture_Bitmap32(pic, {}, {});
    const TGraphRangeRec RX = g.Get_xRangeEx();
    const int y = g.Get_GraphRects().Graph.Bottom - 12 - P.top();
    EXPECT_TRUE(IsColor(pic.Image().pixel(ValueToPixelX(20, RX) - P.left(), y), PaintRed));
    EXPECT_TRUE(IsColor(pic.Image().pixel(ValueToPixelX(20, RX) - P.left() + 3, y), 0xFFFFFF));
}

TEST(XG_Graph_Paint, ScreenPaintCopiesTheStaticLayer)
{
    TPaintGraph g;
    TFakeWindow w;
    g.Set_Window(&w);
    g.SizeAll(); // with a window the bitmap takes the client size
    ASSERT_EQ(g.Get_Bmp32().Width(), 400);
    QImage screen(400, 300, QImage::Format_RGB32);
    screen.fill(Qt::black);
    {
        QPainter p(&screen);
        g.Paint(p);
    }
    const TGraphRangeRec RX = g.Get_xRangeEx();
    const TGraphRectRec& L = g.Get_GraphRects();
    const int midY = (L.Graph.Top + L.Graph.Bottom) / 2;
    EXPECT_TRUE(IsColor(screen.pixel(ValueToPixelX(20, RX), midY), PaintRed));
    EXPECT_TRUE(IsColor(screen.pixel(2, 2), g.Get_BkGroundColor(gbk_BkGround).C));

    // Update_GridBitmap repaints the layer and asks the window for a repaint
    const int before = w.Invalidates;
    g.Update_GridBitmap();
    EXPECT_EQ(w.Invalidates, before + 1);

    // while the control is designed only its frame is drawn
    g.Set_Designing(true);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        g.Paint(p);
    }
    EXPECT_TRUE(IsColor(screen.pixel(0, 0), 0));
    EXPECT_TRUE(IsColor(screen.pixel(200, 150), 0xFFFFFF));
    g.Set_Designing(false);
    g.Set_Window(nullptr);
}

TEST(XG_Graph_Paint, TicksCaptionsAndHeader)
{
    TPaintGraph g;
    g.SizeAll();
    TGraphRangeRec RE = g.Get_xRangeEx();
    TDrawAxisLegendList& legends = *g.Get_DrawAxisLegendList();

    // inside grid styles: a left ordinate gets lines but no numbers
    g.StyleGrid().GridStyles[gt_Cartesian] = gs_Inside;
    const int32_t lines = g.Get_DrawGridList_Main()->Count(), texts = legends.Count();
    g.SizeAxis_VertLeft(RE, 5, 100, glt_Main, true);
    EXPECT_EQ(g.Get_DrawGridList_Main()->Count(), lines + 1);
    EXPECT_EQ(legends.Count(), texts);
    g.SizeAxis_Horiz(RE, 5, 100, glt_Main, true);
    EXPECT_EQ(legends.Count(), texts + 1);
    // outside: the number stands left of the graph, above its line
    g.StyleGrid().GridStyles[gt_Cartesian] = gs_Outside;
    g.SizeAxis_VertLeft(RE, 7, 120, glt_Main, true);
    const TGraphLegendDrawRec& n = legends.Items(legends.Count() - 1)->FParams;
    EXPECT_EQ(n.X, RE.NLR.Left);
    EXPECT_EQ(n.Y, 120 - RE.YLegOffset);
    EXPECT_EQ(n.HorizAlign, 2);
    // a transparent level adds nothing
    g.StyleGrid().GridLineHSLs[ggl_GraphGrid1].PaintType = gp_Transparent;
    const int32_t subLines = g.Get_DrawGridList_Sub1()->Count(), subTexts = legends.Count();
    g.SizeAxis_Horiz(RE, 6, 110, glt_Sub1, true);
    EXPECT_EQ(g.Get_DrawGridList_Sub1()->Count(), subLines);
    EXPECT_EQ(legends.Count(), subTexts);
    g.StyleGrid().GridLineHSLs[ggl_GraphGrid1].PaintType = gp_Opaque;

    // caption and header
    g.FOnGraphCaptionGet = [](void*, QString& s) { s = QStringLiteral("Hall response"); };
    g.Set_Has_Header(true);
    g.Set_LegendStr(gar_xAxis, QStringLiteral("Frequency"));
    g.SizeAll();
    auto find = [&legends](TGraphLegendItemTypes t) -> const TGraphLegendDrawRec* {
        for (int32_t i = 0; i < legends.Count(); ++i)
            if (legends.Items(i)->FParams.ItemType == t) return &legends.Items(i)->FParams;
        return nullptr;
    };
    const TGraphLegendDrawRec* cap = find(glt_xAxis);
    ASSERT_NE(cap, nullptr);
    EXPECT_TRUE(cap->S.startsWith(QStringLiteral("Frequency")));
    EXPECT_EQ(cap->X, g.Get_GraphRects().Graph.Right);
    EXPECT_EQ(cap->HorizAlign, 2);
    const TGraphLegendDrawRec* head = find(glt_Header);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->S, QStringLiteral("Hall response"));
    EXPECT_EQ(head->Y, g.Get_GraphRects().ExLeg.Top - g.Get_FontHeight(glg_Header));

    // a grid error shows in place of the caption
    g.Get_XAxis()->Set_Step(Step(0.001));
    g.SizeAll();
    ASSERT_TRUE(g.Get_XAxis()->Get_GridError());
    cap = find(glt_xAxis);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->S, QStringLiteral("! Grid error !"));
}

TEST(XG_Graph_Paint, LegendFormatsAndAxisSettings)
{
    TPaintGraph g;
    g.Set_LegendStr(gar_xAxis, QStringLiteral("Freq\r\n"));
    EXPECT_EQ(g.Get_LegendStr(gar_xAxis), QStringLiteral("Freq"));
    EXPECT_FALSE(g.Set_UserLegendStr(gar_xAxis, QStringLiteral("Auto")));
    EXPECT_EQ(g.Get_LegendStr(gar_xAxis), QStringLiteral("Freq"));
    g.Set_LegendStr(gar_xAxis, QStringLiteral("Freq"));
    EXPECT_TRUE(g.Set_UserLegendStr(gar_xAxis, QStringLiteral("Auto")));
    EXPECT_EQ(g.Get_LegendStr(gar_xAxis), QStringLiteral("Auto"));

    g.Set_RangeShifting(gar_yAxis, true);
    EXPECT_FALSE(g.Get_RangeShifting(gar_yAxis));
    g.Set_RangeShifting(gar_xAxis, true);
    EXPECT_TRUE(g.Get_RangeShifting(gar_xAxis));
    EXPECT_TRUE(g.Get_xRangeEx().IsShifting);

    g.Set_DeciUnits(gar_xAxis, {2, ut_Frequency});
    EXPECT_EQ(g.Get_Decimals(gar_xAxis), 2);
    EXPECT_EQ(g.Get_Units(gar_xAxis, btReal), ut_Frequency);
    EXPECT_EQ(g.Get_Units(gar_xAxis, btLevel), ut_Level);
    EXPECT_EQ(g.Get_Units(gar_xAxis, btPhase), ut_Degree);

    g.Set_LogDyn(gar_yAxis, false);
    EXPECT_FALSE(g.Get_LogDyn(gar_xAxis));
    EXPECT_TRUE(g.Get_LogDyn(gar_zLAxis) == g.StyleGrid().LogDynOrdi);

    const TGraphViewRec v = g.Get_GraphView();
    EXPECT_EQ(v.xRange, (TMinMaxRec{0, 100}));
    EXPECT_EQ(v.xUnits, ut_Frequency);
    EXPECT_FALSE(v.HasLegend);
}
