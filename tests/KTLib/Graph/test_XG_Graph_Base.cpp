// The graph control base without a window: fonts, the seven layout
// rectangles of every graph type, aspect fitting, the outer size of a
// picture, the full layout sequence and the graph registry.

#include "XG_Graph_Axis.h"
#include "XG_Graph_Base.h"
#include "XG_Grid_Drawing.h"

#include "W_ProcsCanvas.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rectangles hold inclusive edges, hence the + 1: {0, 0, 399, 299} is 400 x 300. The layout tests
// compare sizes through this helper, because a bare Right - Left would come out one pixel short.
TWHRec Size(const TIntRect& r) { return {r.Right - r.Left + 1, r.Bottom - r.Top + 1}; }

/// A graph whose hooks can be watched and whose ordinates can be shown.
class TLayoutGraph : public TWGraph_Base
{
public:
    // Spacings count in pixels and the fonts ignore the picture size, so the rectangles expected
    // below can be worked out by hand. A test that wants scaling fonts switches SizeGraphDyn on
    // again itself.
    TLayoutGraph(int w = 400, int h = 300)
    {
        EnsureTestApp();
        Set_Size(w, h);
        StyleSpacing().Units = mu_Pixel;
        StyleSpacing().Spacer = 12;
        StyleFont().SizeGraphDyn = false;
    }
    // A layout pass asks this hook once, so OrdiQueries doubles as a counter of passes.
    bool ShowOrdiLeft() override
    {
        ++OrdiQueries;
        return ShowLeft;
    }
    bool ShowOrdiRight() override { return ShowRight; }
    bool HasLegends(bool) override { return Legends; }
    void Prepare_Layout() override { Log += "P"; }
    void Update_DrawData() override { Log += "U"; }
    // Unlike the other logging hooks, this one still runs the base calculation. The full layout
    // test reads the axis record and the grid lists, which would otherwise stay unfilled.
    void Calc_GridAndAxes() override
    {
        Log += "C";
        TWGraph_Base::Calc_GridAndAxes();
    }
    void Resize_GraphItems() override { Log += "R"; }
    void Paint_GridBitmap() override { Log += "B"; }

    bool ShowLeft = false, ShowRight = false, Legends = false;
    int OrdiQueries = 0;
    // One letter per hook in call order, so a single string comparison catches a step that is
    // missing, repeated or swapped.
    std::string Log;
};

} // namespace

TEST(XG_Graph_Base, ConstructionDefaults)
{
    // Declared before the plain graph because its constructor runs EnsureTestApp, which plain does
    // not do for itself. It also supplies the second identifier for the uniqueness check.
    TLayoutGraph g;
    TWGraph_Base plain;
    EXPECT_EQ(plain.Get_Width(), 250);
    EXPECT_EQ(plain.Get_Height(), 120);
    EXPECT_EQ(plain.Get_GraphType(), gt_Cartesian);
    ASSERT_NE(plain.Get_XAxis(), nullptr);
    EXPECT_EQ(plain.Get_XAxis()->Get_GraphAxisType(), gar_xAxis);
    EXPECT_GT(plain.Get_ID(), 0);
    EXPECT_NE(plain.Get_ID(), g.Get_ID());
    EXPECT_EQ(plain.Get_OuterRectSize(), (TWHRec{250, 120}));
    EXPECT_FALSE(plain.HandleAllocated());
    // Starts at 0 so that the 5 can only come from the call.
    int32_t pw = 0;
    plain.Get_HandleSize(pw);
    EXPECT_EQ(pw, 5);
}

TEST(XG_Graph_Base, FontsFollowTheStyle)
{
    TLayoutGraph g;
    g.StyleFont().Size = 10;
    // SizeDiff is added to the base size: 10 + 3 gives 13 points for the header, while the numbers
    // stay at 10.
    g.StyleFont().Fonts[glg_Header].SizeDiff = 3;
    EXPECT_EQ(g.Setup_Fonts({400, 300}), 10);
    EXPECT_DOUBLE_EQ(g.Get_FontScaleParameter(), 1);
    EXPECT_EQ(g.Get_FontSize(glg_Numbers), 10);
    EXPECT_EQ(g.Get_FontSize(glg_Header), 13);
    // Points become pixels at 72 points per inch: at 96 pixels per inch, 10 points are 960 / 72,
    // about 13 pixels.
    EXPECT_EQ(g.Get_FontHeight(glg_Numbers), MulDivInt(10, ScreenPixelsPerInch(), 72));
    EXPECT_EQ(g.Get_CanvasFont().pointSize(), g.Get_FontSize(glg_CurveLegends));

    // fonts that follow the graph size shrink on a small picture, never below 2 points
    g.StyleFont().SizeGraphDyn = true;
    const int32_t small = g.Setup_Fonts({60, 40});
    EXPECT_LE(small, 10);
    EXPECT_GE(g.Get_FontSize(glg_Numbers), 2);
    // The scale is the fitted size over the style's size, so 6 points out of 10 would give 0.6.
    // The divisor is 10.0 because an integer division would cut that to 0.
    EXPECT_DOUBLE_EQ(g.Get_FontScaleParameter(), small / 10.0);
}

TEST(XG_Graph_Base, CartesianWithoutValuesUsesOneSpacerForNumbers)
{
    TLayoutGraph g;
    g.Set_SizingType_Window();
    g.Setup_LegendSizes();
    // A reference into the graph, not a copy: another layout changes what it shows.
    const TGraphRectRec& r = g.Get_GraphRects();
    int32_t sp, sp2, sp4, sp23;
    g.Get_SpacerParts(sp, sp2, sp4, sp23);
    EXPECT_EQ(sp, 12);
    EXPECT_EQ(r.Env, (TIntRect{0, 0, 399, 299}));
    // Left edges count up from 0 and right edges down from 399, so with a spacer of 12 the numbers
    // run from 12 to 387 and the graph lies further inside.
    EXPECT_EQ(r.NumLeg.Left, sp);
    EXPECT_EQ(r.Graph.Left, sp + sp23);
    EXPECT_EQ(r.NumLeg.Right, 399 - sp);
    EXPECT_EQ(r.Graph.Right, 399 - sp - sp23);
    const int32_t hLeg = g.Get_FontHeight(glg_Legends), hNum = g.Get_FontHeight(glg_Numbers);
    // Vertically the axis legend takes the outermost line at both ends. At the bottom the numbers
    // need a line of their own between the legend and the graph, which is why two more steps
    // follow there.
    EXPECT_EQ(r.AxisLeg.Top, hLeg + sp2);
    EXPECT_EQ(r.Graph.Top, hLeg + sp2 + sp);
    EXPECT_EQ(r.AxisLeg.Bottom, 299 - hLeg - sp2);
    EXPECT_EQ(r.NumLeg.Bottom, r.AxisLeg.Bottom - hNum - sp4);
    EXPECT_EQ(r.Graph.Bottom, r.NumLeg.Bottom - sp4);
    EXPECT_EQ(g.Get_GraphCenter(), QPoint((r.Graph.Left + r.Graph.Right) / 2, (r.Graph.Top + r.Graph.Bottom) / 2));

    // shown ordinates make room for their decimals; margins of the style win
    g.ShowLeft = true;
    TGraphLegendFormatRec f;
    // The room for the ordinate's numbers is measured in number heights: two decimals make it four
    // heights wide instead of the single spacer used before.
    f.DeciUnits.D = 2;
    g.Get_LayoutStyle().Set_LegendFormat(gt_Cartesian, gar_zLAxis, f);
    g.Setup_LegendSizes();
    EXPECT_EQ(g.Get_GraphRects().NumLeg.Left, 4 * hNum);
    // The style's margin replaces the calculated width and is not added to it, so the edge lands
    // on exactly 50.
    g.StyleSpacing().NumLegLeft = 50;
    g.Setup_LegendSizes();
    EXPECT_EQ(g.Get_GraphRects().NumLeg.Left, 50);

    // a detached right ordinate keeps a spacer and a half to the numbers
    g.ShowRight = true;
    // Detaching the ordinate widens the gap to 12 + 6 = 18 pixels.
    g.StyleGrid().RightOrdi = gro_Detached;
    g.Setup_LegendSizes();
    EXPECT_EQ(g.Get_GraphRects().Graph.Right, g.Get_GraphRects().NumLeg.Right - (sp + sp2));
}

TEST(XG_Graph_Base, VerticalLegendsAndHeader)
{
    TLayoutGraph g;
    g.Set_SizingType_Window();
    g.StyleGrid().LegendLayout = gll_Vert;
    // The caption is not stored by the test but asked for through this handler, so the last check
    // sees the text only if the graph really calls it.
    g.FOnGraphCaptionGet = [](void*, QString& s) { s = QStringLiteral("Caption"); };
    g.Set_Has_Header(true);
    g.Setup_LegendSizes();
    const TGraphRectRec& r = g.Get_GraphRects();
    const int32_t hLeg = g.Get_FontHeight(glg_Legends), hHead = g.Get_FontHeight(glg_Header);
    EXPECT_EQ(r.ExLeg.Top, hHead + 12);
    // With vertical legends no legend line is reserved above the graph, so both legend rectangles
    // start directly below the header and its spacer. The line moves to the left margin instead:
    // 12 + legend height + 6.
    EXPECT_EQ(r.AxisLeg.Top, r.ExLeg.Top);
    EXPECT_EQ(r.NumLeg.Left, 12 + hLeg + 6);
    EXPECT_EQ(r.ExLeg.Bottom, r.AxisLeg.Bottom - g.Get_FontHeight(glg_Marker));
    EXPECT_EQ(g.Get_GraphCaption(), QStringLiteral("Caption"));
}

TEST(XG_Graph_Base, NarrowControlReportsAGraphOfOnePixel)
{
    // In 20 pixels the margins already cross: the numbers would start at 12 and end at 19 - 12 =
    // 7.
    TLayoutGraph g(20, 20);
    g.Set_SizingType_Window();
    g.Setup_LegendSizes();
    EXPECT_LT(g.Get_GraphRects().Graph.Right, g.Get_GraphRects().Graph.Left);
    // The rectangle itself stays crossed; only the size getters clamp to 1. Code that works on the
    // edges directly must therefore cope with Right < Left.
    EXPECT_EQ(g.Get_GraphRectWidth(), 1);
    EXPECT_EQ(g.Get_GraphRectHeight(), 1);
    EXPECT_EQ(g.Get_PoolSize(), (TWHRec{2, 4}));
}

TEST(XG_Graph_Base, HalfPolarGraphIsTwiceAsWideAsHigh)
{
    // Much wider than twice its height, so the height limits the graph and spare width is left for
    // the centring check.
    TLayoutGraph g(800, 200);
    g.Set_GraphType(gt_Polar);
    g.Get_XAxis()->Set_PolarType(dpt_SemiHi);
    EXPECT_TRUE(g.Get_AspectRatioEnabled());
    // The ratio is height over width, so 0.5 means twice as wide as high. The test sets no sizing
    // type; it only chooses the polar type and its half.
    EXPECT_DOUBLE_EQ(g.Get_AspectRatio(), 0.5);
    g.Setup_LegendSizes();
    const TWHRec s = Size(g.Get_GraphRects().Graph);
    EXPECT_EQ(s.W, 2 * s.H);
    // centred horizontally in the control
    const TGraphRectRec& r = g.Get_GraphRects();
    // Compares the free space on the left with that on the right. One pixel of difference is
    // allowed because an odd remainder cannot be halved.
    EXPECT_LE(std::abs((r.Env.Left - 0) - (799 - r.Env.Right)), 1);
    // the polar centre sits on the bottom edge, the radius is the height
    const T4Point p = g.Get_PolarData();
    EXPECT_EQ(p.PolarType, dpt_SemiHi);
    EXPECT_EQ(p.Y0(), r.Graph.Bottom);
    // The radius is the distance between the edge pixels, so no 1 is added here as it is for a
    // size.
    EXPECT_EQ(p.R0, r.Graph.Bottom - r.Graph.Top);
    // No new layout runs in between: the polar data follows the axis type at once, using the
    // rectangle that is already there.
    g.Get_XAxis()->Set_PolarType(dpt_SemiLo);
    EXPECT_EQ(g.Get_PolarData().Y0(), r.Graph.Top);
}

TEST(XG_Graph_Base, FullPolarAndBalloonGraphsAreSquare)
{
    for (TGraphTypes t : {gt_Polar, gt_Ballon}) {
        TLayoutGraph g(600, 300);
        g.Set_GraphType(t);
        g.Setup_LegendSizes();
        const TWHRec s = Size(g.Get_GraphRects().Graph);
        EXPECT_EQ(s.W, s.H) << t;
        const TGraphRectRec& r = g.Get_GraphRects();
        // The square can be at most 300 wide, so centred in 600 pixels it starts near 150 or
        // later. A square left at its margin would fail this.
        EXPECT_GT(r.Graph.Left, 100) << t; // moved to the middle
        if (t == gt_Polar) {
            const T4Point p = g.Get_PolarData();
            EXPECT_EQ(p.P, g.Get_GraphCenter());
            EXPECT_EQ(p.R0, g.Get_GraphCenter().y() - r.Graph.Top);
        }
    }
}

TEST(XG_Graph_Base, ContourLevelLegendBesideTheGraph)
{
    TLayoutGraph g;
    g.Set_GraphType(gt_Contour);
    g.Set_SizingType_Window();
    g.Legends = true;
    g.StyleSpacing().ContourLevelLegendWidth = 40;
    g.Setup_LegendSizes();
    const TGraphRectRec& r = g.Get_GraphRects();
    // The level legend takes its width and a spacer from the right: 399 - 40 - 12 = 347. The graph
    // ends at 335, and the legend fills 347 to 387 at the graph's own height.
    EXPECT_EQ(r.NumLeg.Right, 399 - 40 - 12);
    EXPECT_EQ(r.Graph.Right, r.NumLeg.Right - 12);
    EXPECT_EQ(r.LevelLeg, (TIntRect{r.NumLeg.Right, r.Graph.Top, r.NumLeg.Right + 40, r.Graph.Bottom}));
    // The configured width of 40 stays set; without legends it must not reserve any room.
    g.Legends = false;
    g.Setup_LegendSizes();
    EXPECT_EQ(g.Get_GraphRects().NumLeg.Right, 399 - 12);
}

TEST(XG_Graph_Base, FontsFittedToThePictureRunAtMostTwoPasses)
{
    TLayoutGraph g;
    g.Set_SizingType_Window();
    g.Setup_LegendSizes();
    EXPECT_EQ(g.OrdiQueries, 1);
    // Fitted fonts depend on the graph size, which in turn depends on the font heights. The layout
    // may correct itself once but must not iterate until it settles.
    g.StyleFont().SizeGraphDyn = true;
    g.OrdiQueries = 0;
    g.Setup_LegendSizes();
    EXPECT_GE(g.OrdiQueries, 1);
    EXPECT_LE(g.OrdiQueries, 2);
}

TEST(XG_Graph_Base, OuterSizeOfAPicture)
{
    TLayoutGraph g;
    g.Set_SizingType_Window();
    // Receives the outer size. A graph area of nothing still yields 30 x 30.
    TWHRec env{0, 0};
    g.SizeLayout_CalcOnly(gsd_Fixed, {0, 0}, env);
    EXPECT_EQ(env, (TWHRec{30, 30}));
    // A copy, so that it can prove the calculation leaves the graph's own rectangles alone.
    const TGraphRectRec before = g.Get_GraphRects();

    // the outer size for a graph area of 300 x 150: laid out at that size,
    // the graph area is exactly that big
    env = {0, 0};
    g.SizeLayout_CalcOnly(gsd_Fixed, {300, 150}, env);
    EXPECT_GT(env.W, 300);
    EXPECT_GT(env.H, 150);
    EXPECT_EQ(g.Get_GraphRects().Graph, before.Graph); // untouched
    // Lays the graph out at the calculated size to check the calculation backwards. The corners
    // are inclusive, hence the - 1.
    g.Set_OuterRect({0, 0, env.W - 1, env.H - 1});
    g.Setup_LegendSizes();
    EXPECT_EQ(Size(g.Get_GraphRects().Graph), (TWHRec{300, 150}));
    EXPECT_EQ(Size(g.Get_GraphRects().Env), env);

    // with an aspect ratio the graph size is adjusted first
    g.StyleGrid().SizingType = gsz_AspectRatio;
    g.StyleGrid().AspectRatio = 0.5;
    env = {0, 0};
    // The vertical direction keeps the width and adapts the height: 300 x 0.5 = 150 replaces the
    // 400 asked for.
    g.SizeLayout_CalcOnly(gsd_Vert, {300, 400}, env);
    g.Set_OuterRect({0, 0, env.W - 1, env.H - 1});
    g.Setup_LegendSizes();
    EXPECT_EQ(Size(g.Get_GraphRects().Graph), (TWHRec{300, 150}));
}

TEST(XG_Graph_Base, FullLayoutRunsItsStepsInOrder)
{
    TLayoutGraph g;
    g.Get_XAxis()->Set_Range({0, 10});
    g.SizeAll();
    // Prepare, update the data, calculate grid and axes, resize the items, paint the bitmap: the
    // painting comes last, when everything it shows has its place.
    EXPECT_EQ(g.Log, "PUCRB");
    // the x axis' record carries the new layout and its raster
    TGraphRangeRec re;
    g.Get_xRangeEx(re);
    EXPECT_EQ(re.GR, g.Get_GraphRects().Graph);
    EXPECT_EQ(re.NLR, g.Get_GraphRects().NumLeg);
    EXPECT_EQ(re.Spacer, 12);
    EXPECT_DOUBLE_EQ(re.R.max, 10);
    EXPECT_GT(re.Step.Lin, 0);
    EXPECT_TRUE(IsValidRange(re.RR, dat_lin));
    // the grid lists were set up for the new graph rectangle
    EXPECT_GE(g.Get_DrawGridList_Main()->Get_TickSize(), 1);
}

TEST(XG_Graph_Base, ResizeWithoutAWindowLaysOutOnlyWhileLoading)
{
    TLayoutGraph g;
    g.Resize();
    EXPECT_EQ(g.Log, "");
    // While loading, the same call runs the whole sequence although there is still no window.
    g.Set_Loading(true);
    g.Resize();
    EXPECT_EQ(g.Log, "PUCRB");
}

TEST(XG_Graph_Base, RegistryHandsOutHandlesOnce)
{
    TWGraph_Server& s = GraphServer();
    // The registry is shared by the whole process, so counts are compared with this starting value
    // and not with fixed numbers.
    const int32_t n0 = s.Count();
    auto a = std::make_unique<TWGraph_Base>();
    auto b = std::make_unique<TWGraph_Base>();
    auto c = std::make_unique<TWGraph_Base>();
    const int32_t ha = a->Get_GraphServerHandle(), hb = b->Get_GraphServerHandle();
    const int32_t hc = c->Get_GraphServerHandle();
    EXPECT_EQ(hb, ha + 1);
    EXPECT_EQ(hc, ha + 2);
    EXPECT_EQ(s.Count(), n0 + 3);
    // Destroying a graph takes it out of the registry. Its handle then finds nothing, while the
    // handles of its neighbours stay valid.
    b.reset();
    EXPECT_EQ(s.Count(), n0 + 2);
    EXPECT_EQ(s.Get_GraphOnHandle(hb), nullptr);
    EXPECT_EQ(s.Get_GraphIDOnHandle(hb), 0);
    EXPECT_EQ(s.Get_GraphOnHandle(hc), c.get());
    EXPECT_EQ(s.Get_GraphOnID(a->Get_ID()), a.get());
    EXPECT_EQ(s.Get_GraphOnID(-5), nullptr);
    auto d = std::make_unique<TWGraph_Base>();
    // The freed handle hb is not given out again, so a handle kept from a destroyed graph cannot
    // suddenly mean another one. A handle taken from the count could collide with hc, which is
    // still in use.
    EXPECT_EQ(d->Get_GraphServerHandle(), hc + 1);
}
