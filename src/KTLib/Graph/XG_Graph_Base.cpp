/*
 * Keeps the common part of a graph: its size, style, fonts, band rectangles, grid-line and caption
 * lists, x axis, and the drawing, saving and command handling built on them. A layout run starts
 * in SizeAll: the x range is checked, fonts are sized, a Layout_* method cuts the outer rectangle
 * into bands, the x axis and captions refill the lists, and the result is painted into FBmp32.
 * Later paints copy that bitmap and draw data, markers and annotations over it, so a change to
 * lists or style shows only after the bitmap is redrawn. Window resizing is posted as a message
 * and laid out when the last such message arrives. A process-wide registry holds a plain pointer
 * to each living graph and finds graphs by ID or handle for broadcasts and posted commands.
 */
#include "XG_Graph_Base.h"

#include "Platform/Exception.h"
#include "Platform/DragObject.h"

#include "XG_CurveDataListBase.h"
#include "XG_Filer.h"
#include "XG_Graph_Axis.h"
#include "XG_Graph_Axis_Utils.h"
#include "XG_Grid_Drawing.h"
#include "XG_IniFiles.h"
#include "XG_Ranging.h"
#include "XG_ResStr.h"

#include "Platform/Application.h"
#include "Platform/CheckedInt.h"
#include "Platform/GlobalLock.h"
#include "Platform/SysColors.h"
#include "Platform/TextAlign.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_ProcsCanvas.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Style_Contours.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace {

// Without a GUI application or a primary screen the size is 0 x 0, so a graph can also be
// constructed in a program that has no screen.
TWHRec CurrentScreenSize()
{
    if (HasGuiApplication())
        if (QScreen* s = QGuiApplication::primaryScreen()) return {s->size().width(), s->size().height()};
    return {0, 0};
}

// Short names for the checked arithmetic, so that the nested edge sums of the layouts stay
// readable while each step is still checked.
int32_t Add(int32_t a, int32_t b) { return CheckedAdd<int32_t>(a, b); }
int32_t Sub(int32_t a, int32_t b) { return CheckedSub<int32_t>(a, b); }
int32_t Mul(int32_t a, int32_t b) { return CheckedMul<int32_t>(a, b); }

/// The platform's multiply-divide; a result that does not fit is a range error.
int32_t MulDivChecked(int32_t a, int32_t b, int32_t c)
{
    // Tested first because the division below is done in floating point, where a zero divisor
    // would give an infinity or NaN that cannot be converted to an integer.
    if (c == 0) throw ERangeError();
    // The product of two 32-bit values fits in 64 bits, so only the quotient needs a range test.
    // Example: 2 x 10 / 3 is 20 / 3 = 6.67, which gives 7.
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t q = static_cast<int64_t>(RoundHalfAway(static_cast<double>(p) / c));
    if (q < INT32_MIN || q > INT32_MAX) throw ERangeError();
    return static_cast<int32_t>(q);
}

int32_t RoundToInt32(double x)
{
    // The test is written as a negation so that NaN, for which both comparisons are false, is
    // refused as well. The bounds themselves are excluded; what lies between them still fits in 32
    // bits after rounding.
    if (!(x > -2147483648.0 && x < 2147483647.0)) throw ERangeError();
    return static_cast<int32_t>(RoundHalfEven(x));
}

/// Width and height of a rectangle, both edges counted, checked.
TWHRec SizeIncl(const TIntRect& r) { return {Add(Sub(r.Right, r.Left), 1), Add(Sub(r.Bottom, r.Top), 1)}; }

} // namespace

// ================================================================ construction

TWGraph_Base::TWGraph_Base()
{
    // Registers the graph before anything else, which gives it its server handle. From here on a
    // failing step must take it out again, because the destructor does not run for an object whose
    // constructor throws.
    GraphServer().Add_Graph(this);
    try {
        FGraphType = gt_Cartesian;
        FWidth = 250;
        FHeight = 120;
        FScreenSize = CurrentScreenSize();
        FID = NewUniqueID();
        FNonCrtBkColor = 0xFFFFFF;
        FStyleLayout = std::make_unique<TGraphStyle_Layout>();
        FStyleLayout->Init_Base();
        FDrawGridList_Main = std::make_unique<TDrawGridList>(this);
        FDrawGridList_Sub1 = std::make_unique<TDrawGridList>(this);
        FDrawGridList_Sub2 = std::make_unique<TDrawGridList>(this);
        FDrawGridList_Phase = std::make_unique<TDrawGridList>(this);
        // These are the kinds for a Cartesian graph, the type set above. Calc_GridAndAxes sets
        // them anew on each run, since a contour graph uses the contour kinds.
        FDrawGridList_Main->SetGridLineType(ggl_GraphGrid0);
        FDrawGridList_Sub1->SetGridLineType(ggl_GraphGrid1);
        FDrawGridList_Sub2->SetGridLineType(ggl_GraphGrid2);
        FDrawGridList_Phase->SetGridLineType(ggl_GraphGridPhase);
        FDrawAxisLegendList = std::make_unique<TDrawAxisLegendList>(this);
        FXAxis = std::make_unique<TWAxisX>(this);
        // A provisional set of rectangles, so that the getters have something to read before the
        // first layout; Setup_LegendSizes replaces it.
        FGraphRects = InitGraphRectRec(Get_ClientRect());
    } catch (...) {
        // Without this the registry would keep a pointer to an object that was never completed,
        // and the next search through the graphs would read it.
        GraphServer().Remove_Graph(this);
        throw;
    }
}

TWGraph_Base::~TWGraph_Base()
{
    // the parts go in this order; the registry lets go of the graph in any case
    try {
        FDrawGridList_Main.reset();
        FDrawGridList_Sub1.reset();
        FDrawGridList_Sub2.reset();
        FDrawGridList_Phase.reset();
        FDrawAxisLegendList.reset();
        FXAxis.reset();
        FGraphDragObj.reset();
        FStyleLayout.reset();
    } catch (const std::exception&) {
        // a destructor passes nothing on
    }
    // Remove_Graph calls the PictureWindowReset hook with this graph while its lists, x axis and
    // style are already released. A hook may compare or forget the pointer but must not call
    // getters that read those parts.
    GraphServer().Remove_Graph(this);
}

void TWGraph_Base::Set_GraphType(TGraphTypes aValue)
{
    FGraphType = aValue;
    Set_Modified();
}

void TWGraph_Base::Set_Size(int32_t aWidth, int32_t aHeight)
{
    // Negative sizes become 0. The call only stores the values; the bands and the bitmap follow
    // with the next Resize or SizeAll.
    FWidth = std::max(0, aWidth);
    FHeight = std::max(0, aHeight);
}

void TWGraph_Base::Set_DrawNonBold(bool aValue)
{
    FDrawNonBold = aValue;
    Invalidate();
}

void TWGraph_Base::Invalidate()
{
    if (FWindow) FWindow->Invalidate();
}

// ================================================================ resize and the deferred layout

void TWGraph_Base::Resize()
{
    // In the designer and while loading the layout is done at once. The posted way would not do
    // for loading, because WMGraphSizing skips the layout as long as FLoading is set.
    if (FDesigning || FLoading) {
        SizeAll();
        Invalidate();
        return;
    }
    if (HandleAllocated()) PostMessage(FWindow->Get_MessageTarget(), WM_GraphSizing, 0, 0);
}

intptr_t TWGraph_Base::WMGraphSizing()
{
    // The count is taken after this message has left the queue, so 0 means that no newer resize is
    // waiting. With three messages posted, the first two calls return without a layout and the
    // third does it. A graph that lost its window or started loading in the meantime is skipped
    // too.
    if (HandleAllocated() && !FLoading && PendingMessageCount(FWindow->Get_MessageTarget(), WM_GraphSizing) == 0) {
        // a burst of resize steps costs one layout: only the last message lays out
        FSizing = true;
        try {
            SizeAll();
        } catch (...) {
            // FSizing marks a layout in progress, so it has to be cleared on the way out through
            // an exception as well; otherwise the graph would look as if it were still being
            // sized.
            FSizing = false;
            throw;
        }
        FSizing = false;
        Invalidate();
    }
    // The answer is 1 also when the layout was skipped, since the message is dealt with either
    // way.
    return 1;
}

bool TWGraph_Base::HandleMessage(TWinMessageEvent& aMessage)
{
    switch (aMessage.Msg()) {
    case WM_GraphSizing: aMessage.SetResult(WMGraphSizing()); return true;
    case WM_GraphRangeLayout: {
        const WPARAM w = aMessage.WParam();
        // The parameter comes as a plain number, so it is compared with the last axis kind before
        // the cast. A larger value is treated as "no particular axis".
        const TGraphAxisTypes axis = w <= gar_Mesh ? static_cast<TGraphAxisTypes>(w) : gar_DontCare;
        // LParam chooses the command: 0 the range, 1 the layout. Other values do nothing, yet the
        // message still counts as handled and is answered with 1.
        if (aMessage.LParam() == 0) Execute_Range(axis);
        else if (aMessage.LParam() == 1) Execute_Layout(axis);
        aMessage.SetResult(1);
        return true;
    }
    case WM_GraphEditLegends: {
        const WPARAM w = aMessage.WParam();
        // A number beyond the last legend item is dropped without an error, and the message is
        // still reported as handled.
        if (w <= glt_Header) Execute_EditLegends(static_cast<TGraphLegendItemTypes>(w));
        return true;
    }
    default: return false;
    }
}

// ================================================================ size and type queries

TIntRect TWGraph_Base::Get_OuterRect() const { return FIsExternalScreen ? FOuterRect : Get_ClientRect(); }

TWHRec TWGraph_Base::Get_OuterRectSize() const { return SizeIncl(Get_OuterRect()); }

int32_t TWGraph_Base::Get_OuterRectWidth() const { return Get_OuterRectSize().W; }

int32_t TWGraph_Base::Get_OuterRectHeight() const { return Get_OuterRectSize().H; }

int32_t TWGraph_Base::Get_GraphRectWidth() const
{
    // Both edges belong to the area, so Left 40 and Right 239 give 200. The sum is formed in 64
    // bits and held to at least 1, which means that an area squeezed to nothing or turned inside
    // out still yields a usable width.
    const int64_t w = static_cast<int64_t>(FGraphRects.Graph.Right) - FGraphRects.Graph.Left + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(w, 1, INT32_MAX));
}

int32_t TWGraph_Base::Get_GraphRectHeight() const
{
    const int64_t h = static_cast<int64_t>(FGraphRects.Graph.Bottom) - FGraphRects.Graph.Top + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(h, 1, INT32_MAX));
}

TWHRec TWGraph_Base::Get_PoolSize() const
{
    // The width is a third of the spacer, limited to a thirtieth of the shorter side of the graph
    // area and not below 2; the height is twice the width. A spacer of 12 and a side of 300 give
    // min(4, 10) = 4, hence 4 x 8; on a side of 60 the limit is 2, hence 2 x 4.
    const int32_t side = std::min(Get_GraphRectWidth(), Get_GraphRectHeight());
    const int32_t p = std::max(2, std::min(MulDivChecked(1, Get_Spacer(), 3), side / 30));
    return {p, Mul(2, p)};
}

int32_t TWGraph_Base::Get_Spacer() const
{
    const TStyleSpacingRec& s = FStyleLayout->FSpacing;
    // A style spacer of 0 or less means "not set" and falls back to the default. A set one is
    // stored in the style's units and has to be converted to pixels.
    if (s.Spacer > 0) return MarginUnitsToPixels(s.Units, s.Spacer);
    return DefaultSpacer();
}

void TWGraph_Base::Get_SpacerParts(int32_t& sp, int32_t& sp2, int32_t& sp4, int32_t& sp23) const
{
    // The half and the quarter are cut off, the two thirds are rounded: a spacer of 10 gives 5, 2
    // and 7. The layouts use these parts as gaps between the bands.
    sp = Get_Spacer();
    sp2 = sp / 2;
    sp4 = sp / 4;
    sp23 = MulDivChecked(2, sp, 3);
}

TIntRect TWGraph_Base::Get_Space() const
{
    const TStyleSpacingRec& s = FStyleLayout->FSpacing;
    // The result is not a rectangle but four margins in pixels. The layouts below read Left and
    // Right from it and take 0 as "work the width out from the fonts".
    return {MarginUnitsToPixels(s.Units, s.NumLegLeft), MarginUnitsToPixels(s.Units, s.Top),
            MarginUnitsToPixels(s.Units, s.NumLegRight), MarginUnitsToPixels(s.Units, s.Bottom)};
}

// A result of 0 means that the style sets no width; Layout_Contour and Layout_Ballon then derive
// one from the decimals of the z axis.
int32_t TWGraph_Base::Get_LevelLegendWidth() const
{
    const TStyleSpacingRec& s = FStyleLayout->FSpacing;
    return MarginUnitsToPixels(s.Units, s.ContourLevelLegendWidth);
}

TGraphLegendLayoutTypes TWGraph_Base::Get_LegendLayout() const { return FStyleLayout->FGrid.LegendLayout; }

// Any setting other than gro_Coupled counts as detached, so a new kind of right ordinate would be
// given its own space by Layout_Cartesian without a change here.
bool TWGraph_Base::IsRightOrdiDetached() const { return FStyleLayout->FGrid.RightOrdi != gro_Coupled; }

T4Point TWGraph_Base::Get_PolarData() const
{
    const TIntRect& G = FGraphRects.Graph;
    T4Point p;
    // The x axis is missing while the graph is being built or taken down; the full circle stands
    // in for it then.
    p.PolarType = FXAxis ? FXAxis->Get_PolarType() : dpt_Full;
    switch (p.PolarType) {
    case dpt_Full:
        // A full circle sits on the centre of the area and reaches up to its top edge. The two
        // half circles put the centre on the bottom or the top edge and use the whole height. With
        // Top 20 and Bottom 219 the centre is at 119, so the full radius is 99 and the half-circle
        // radius 199. FGraphCenter must belong to the present rectangles, which Setup_LegendSizes
        // sees to.
        p.P = FGraphCenter;
        p.R0 = Sub(FGraphCenter.y(), G.Top);
        break;
    case dpt_SemiHi:
        p.P = QPoint(FGraphCenter.x(), G.Bottom);
        p.R0 = Sub(G.Bottom, G.Top);
        break;
    case dpt_SemiLo:
        p.P = QPoint(FGraphCenter.x(), G.Top);
        p.R0 = Sub(G.Bottom, G.Top);
        break;
    }
    return p;
}

bool TWGraph_Base::Get_AspectRatioEnabled() const
{
    // Polar and balloon graphs have a fixed shape whatever the style says. For the others the
    // style must both ask for a ratio and give a positive one.
    if (IsPolar() || IsBallon()) return true;
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    return g.SizingType == gsz_AspectRatio && g.AspectRatio > 0;
}

double TWGraph_Base::Get_AspectRatio() const
{
    // The ratio is height to width: a full circle needs a square, a half circle is twice as wide
    // as high and so gets 0.5. At the end, 0 stands for "no fixed ratio".
    if (IsPolar()) return (FXAxis ? FXAxis->Get_PolarType() : dpt_Full) == dpt_Full ? 1.0 : 0.5;
    if (IsBallon()) return 1.0;
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    return g.SizingType == gsz_AspectRatio ? g.AspectRatio : 0.0;
}

// The graph keeps no caption of its own. The text is asked from the handler each time, and without
// a handler it is empty.
QString TWGraph_Base::Get_GraphCaption()
{
    QString s;
    if (FOnGraphCaptionGet) FOnGraphCaptionGet(this, s);
    return s;
}

void TWGraph_Base::Set_GraphCaption(const QString& aValue)
{
    if (FOnGraphCaptionSet) FOnGraphCaptionSet(this, aValue);
}

void TWGraph_Base::Set_FontMetrics(TGraphLegendTypes aLegendType, int32_t aSize, int32_t aHeight)
{
    FFontSizes[aLegendType] = aSize;
    FFontHeights[aLegendType] = aHeight;
}

TStyleGraphFontSubRec TWGraph_Base::Get_FontStyle(TGraphLegendTypes aLegendType) const
{
    return FStyleLayout->FFont.Fonts[aLegendType];
}

// ================================================================ colours

TBkGroundColorRec TWGraph_Base::Get_BkGroundColor(TGraphBkGroundTypes aItem) const
{
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    const TBkGroundHSLRec& e = g.BkGroundHSLs[aItem];
    // An opaque item has a colour of its own. Otherwise the colour returned is the one that lies
    // behind the item, while the paint type stays transparent, so that a caller can tell the two
    // cases apart and still has a colour to work with.
    if (e.PaintType == bp_Opaque) return {bp_Opaque, BkGroundHSLToColor(e)};
    const TBkGroundHSLRec& bk = g.BkGroundHSLs[gbk_BkGround];
    const bool inner = aItem == gbk_GraphRect || aItem == gbk_Handles || aItem == gbk_Sliders;
    // Items inside the graph look through to the general background if that is opaque. If it is
    // transparent too, or if the general background itself was asked for, the colour beneath the
    // whole graph is returned: FColor on the CRT port, FNonCrtBkColor elsewhere.
    if (inner && bk.PaintType == bp_Opaque) return {bp_Transparent, BkGroundHSLToColor(bk)};
    return {bp_Transparent, FThemePortType == gtp_Crt ? FColor : FNonCrtBkColor};
}

TGridLineColorRec TWGraph_Base::Get_GridLineColor(TGraphGridLineTypes aItem) const
{
    const TGridLineHSLRec& e = FStyleLayout->FGrid.GridLineHSLs[aItem];
    TGridLineColorRec r;
    r.Style = e.PenStyle;
    r.Penwidth = e.PenWidth;
    r.PaintType = e.PaintType;
    r.C = GridLineHSLToColor(e);
    // A finer grid is hidden together with the next coarser one, whatever its own setting. The
    // call repeats for the coarser kind, so switching off the main lines hides the sub-1 lines and
    // through them the sub-2 lines. It ends at the main kinds, which have no coarser one.
    TGraphGridLineTypes coarser = aItem;
    switch (aItem) {
    case ggl_GraphGrid1: coarser = ggl_GraphGrid0; break;
    case ggl_GraphGrid2: coarser = ggl_GraphGrid1; break;
    case ggl_ContourGrid1: coarser = ggl_ContourGrid0; break;
    case ggl_ContourGrid2: coarser = ggl_ContourGrid1; break;
    default: break;
    }
    if (coarser != aItem && Get_GridLineColor(coarser).PaintType == gp_Transparent) r.PaintType = gp_Transparent;
    return r;
}

// ================================================================ services of the axes

void TWGraph_Base::Get_LegendFormat(TGraphLegendFormatRec& aFormat, TGraphAxisTypes aGraphAxisType,
                                    bool aCleanLegend) const
{
    FStyleLayout->Get_LegendFormat(FGraphType, aGraphAxisType, aFormat);
    // With aCleanLegend false the text comes back exactly as stored. Code that writes the record
    // back, or that tests the mark, has to ask for it this way.
    if (aCleanLegend) aFormat.LegendStr = StripUserLegendMark(aFormat.LegendStr);
}

TGridStyleTypes TWGraph_Base::Get_GridStyle() const { return FStyleLayout->FGrid.GridStyles[FGraphType]; }

bool TWGraph_Base::IsGridLineVisible(TGraphGridLevelTypes aLevel) const
{
    // The kind is found by adding the level to the main kind, so the three graph kinds and the
    // three contour kinds must each stay consecutive in the enumeration, in the order main, sub 1,
    // sub 2. Levels above sub 2 are treated as sub 2.
    const uint32_t base = IsContour() ? ggl_ContourGrid0 : ggl_GraphGrid0;
    const auto kind = static_cast<TGraphGridLineTypes>(base + std::min<uint32_t>(aLevel, glt_Sub2));
    return Get_GridLineColor(kind).PaintType != gp_Transparent;
}

void TWGraph_Base::Init_RangeEx(TGraphAxisTypes aGraphAxisType, TGraphRangeRec& RE)
{
    // Fills what all axes have in common; axis type, range and step are left for the caller, as
    // Get_xRangeEx shows.
    InitGraphRangeRec(RE);
    RE.GraphAxisType = aGraphAxisType;
    RE.GR = FGraphRects.Graph;
    RE.NLR = FGraphRects.NumLeg;
    RE.Spacer = Get_Spacer();
    // Built from the graph area, number band and spacer of the same record, so those three have to
    // be filled in first.
    RE.GRR = RightOrdiRect(FStyleLayout->FGrid.RightOrdi, RE.GR, RE.NLR, RE.Spacer);
    // Two thirds of the height of the number font, by which SizeAxis_VertLeft lifts a label so
    // that it stands beside its grid line and not below it. A font height of 12 gives 8.
    RE.YLegOffset = MulDivChecked(2, FFontHeights[glg_Numbers], 3);
    RE.Pol = Get_PolarData();
    RE.GraphType = FGraphType;
    RE.xAxisType = FXAxis->Get_AxisType();
    RE.xRange = FXAxis->Get_Range();
    RE.FixeddB = FStyleLayout->FRangeLevel.FixeddB;
    RE.FixedDecades = FStyleLayout->FRangeLevel.FixedDecades;
    RE.LogDyn = Get_LogDyn(aGraphAxisType);
    RE.IsShifting = Get_RangeShifting(aGraphAxisType);
}

void TWGraph_Base::Get_xRangeEx(TGraphRangeRec& RE)
{
    Init_RangeEx(gar_xAxis, RE);
    RE.AxisType = FXAxis->Get_AxisType();
    RE.LigShift = FXAxis->Get_LigShift();
    RE.Step = FXAxis->Get_Step();
    RE.DeciUnits = Get_DeciUnits(gar_xAxis, btReal);
    // Whether numbers are shown with prefix letters follows from the unit, so the decimals and
    // unit must be fetched first.
    RE.IsEng = UnitTypeHasPrefix(RE.DeciUnits.U);
    RE.R = FXAxis->Get_Range();
    RE.GridError = FXAxis->Get_GridError();
    // Comes last, when type, range, step and units are all in the record.
    CalcGraphRangeRaster(RE);
}

// The base graph has no value axes, so this and the next three fill only the common part. Axis
// type, range and step stay as InitGraphRangeRec leaves them.
void TWGraph_Base::Get_yRangeEx(TGraphRangeRec& RE) { Init_RangeEx(gar_yAxis, RE); }

void TWGraph_Base::Get_zLRangeEx(TGraphRangeRec& RE) { Init_RangeEx(gar_zLAxis, RE); }

void TWGraph_Base::Get_zRRangeEx(TGraphRangeRec& RE) { Init_RangeEx(gar_zRAxis, RE); }

void TWGraph_Base::Get_zRangeEx(TGraphRangeRec& RE) { Init_RangeEx(gar_zAxis, RE); }

namespace {

/// The grid list of a level.
TDrawGridList* LevelList(TGraphGridLevelTypes aLevel, TDrawGridList* aMain, TDrawGridList* aSub1,
                         TDrawGridList* aSub2)
{
    // Whatever is neither main nor sub 1 goes to the sub-2 list, so a list is returned for each
    // level.
    switch (aLevel) {
    case glt_Main: return aMain;
    case glt_Sub1: return aSub1;
    default: return aSub2;
    }
}

} // namespace

void TWGraph_Base::SizeAxis_Horiz(TGraphRangeRec& RE, double Raster, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                  bool DoLegend)
{
    // Records one grid value of a horizontal axis as a line across the height of the graph area
    // and, if wanted, its label below. A hidden level returns before the label, so numbers do not
    // appear without their lines.
    if (!IsGridLineVisible(GridLevel)) return;
    // The finest level is drawn as ticks even when the grid style asks for lines, which keeps a
    // dense grid readable.
    const TGridTickTypes tick = (HasGridTicks(Get_GridStyle()) || GridLevel == glt_Sub2) ? gtt_Tick : gtt_Line;
    TDrawGridList* list = LevelList(GridLevel, FDrawGridList_Main.get(), FDrawGridList_Sub1.get(),
                                    FDrawGridList_Sub2.get());
    list->Add_Line(Raster, Rast, RE.GR.Bottom, Rast, RE.GR.Top, tick, false);
    if (!DoLegend) return;
    QString text;
    if (RE.AxisType == dat_Date) {
        // The level doubles as the kind of label: main lines carry the year, sub-1 lines the month
        // name, sub-2 lines the day of the month. A line on 1 March is a sub-1 line and reads as
        // the month. The values of the level enumeration and the label kinds must therefore stay
        // in step.
        text = FormatDateAxisLabel(Raster, static_cast<int32_t>(GridLevel));
    } else {
        // FormatAxisValue may end in a blank, as in "0 " with prefix letters. It is cut off here
        // because it would push a centred label off its grid line.
        text = FormatAxisValue(RE, Raster, 1);
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    }
    const int32_t align = FStyleLayout->FGrid.HorizLegendCentered ? TA_CENTER : TA_LEFT;
    FDrawAxisLegendList->AddNumLegend(Rast, RE.NLR.Bottom, align, RE.GraphAxisType, GridLevel, text, false);
}

void TWGraph_Base::SizeAxis_VertLeft(TGraphRangeRec& RE, double Raster, int32_t Rast,
                                     TGraphGridLevelTypes GridLevel, bool DoLegend)
{
    if (!IsGridLineVisible(GridLevel)) return;
    const TGridStyleTypes gs = Get_GridStyle();
    const TGridTickTypes tick = (HasGridTicks(gs) || GridLevel == glt_Sub2) ? gtt_Tick : gtt_Line;
    TDrawGridList* list = LevelList(GridLevel, FDrawGridList_Main.get(), FDrawGridList_Sub1.get(),
                                    FDrawGridList_Sub2.get());
    list->Add_Line(Raster, RE.GR.Left, Rast, RE.GR.Right, Rast, tick, false);
    // The line is already stored at this point; only the label depends on the style. Numbers
    // beside the axis exist only in the two styles that put them outside the graph area.
    if (!DoLegend || (gs != gs_Outside && gs != gs_OutsideTicks)) return;
    const QString text =
        RE.AxisType == dat_Date ? FormatDateAxisLabel(Raster, static_cast<int32_t>(GridLevel)) : FormatAxisValue(RE, Raster, 1);
    // The text ends at the left edge of the number band and is raised by YLegOffset, so that it is
    // level with its line.
    FDrawAxisLegendList->AddNumLegend(RE.NLR.Left, Sub(Rast, RE.YLegOffset), TA_RIGHT, RE.GraphAxisType, GridLevel,
                                      text, false);
}

// The base graph has no ordinates, so nothing is recorded for a right one, nor for a coupled pair
// in the method that follows.
void TWGraph_Base::SizeAxis_OrdiRight_Cartesian(TGraphRangeRec&, double, int32_t, TGraphRightOrdiTypes,
                                                TGraphGridLevelTypes, bool)
{
}

void TWGraph_Base::SizeAxis_OrdiBoth_Cartesian(TGraphRangeRec&, TGraphRangeRec&, double, double, int32_t,
                                               TGraphGridLevelTypes, bool)
{
}

// Nothing is recorded here either; the result only tells whether lines of this level are to be
// drawn at all. The overload for a coupled pair answers in the same way.
bool TWGraph_Base::SizeAxis_Ordi_Polar(TGraphRangeRec&, double, const T4Point&, int32_t, int32_t, int32_t, int32_t,
                                       TGraphGridLevelTypes GridLevel, TGraphAxisTypes, bool)
{
    return IsGridLineVisible(GridLevel);
}

bool TWGraph_Base::SizeAxis_Ordi_Polar(TGraphRangeRec&, TGraphRangeRec&, double, double, const T4Point&, int32_t,
                                       int32_t, int32_t, int32_t, TGraphGridLevelTypes GridLevel, bool)
{
    return IsGridLineVisible(GridLevel);
}

void TWGraph_Base::Calc_GridAndAxes()
{
    // The line kinds are set on each run because the graph type can change between two runs. The
    // lists are emptied before CalcAxis, since otherwise lines and labels of the previous run
    // would remain beside the new ones. The caption comes last and reads the rectangles and the
    // centre, so a layout must have been made before.
    const bool contour = IsContour();
    FDrawGridList_Main->SetGridLineType(contour ? ggl_ContourGrid0 : ggl_GraphGrid0);
    FDrawGridList_Sub1->SetGridLineType(contour ? ggl_ContourGrid1 : ggl_GraphGrid1);
    FDrawGridList_Sub2->SetGridLineType(contour ? ggl_ContourGrid2 : ggl_GraphGrid2);
    FDrawGridList_Phase->SetGridLineType(ggl_GraphGridPhase);
    for (TDrawGridList* l : {FDrawGridList_Main.get(), FDrawGridList_Sub1.get(), FDrawGridList_Sub2.get(),
                             FDrawGridList_Phase.get()})
        l->Size_Initialize();
    FDrawAxisLegendList->Clear();
    FXAxis->CalcAxis();
    Place_xCaptionAndHeader();
}

// ================================================================ layout

void TWGraph_Base::SizeAll()
{
    // The bitmap gets its size only when there is a window. Without one it stays as it is, and
    // Paint_GridBitmap at the end does nothing if it is empty.
    if (HandleAllocated()) FBmp32.SetSize(FWidth, FHeight);
    // Icons are loaded only when neither picture is present, which spares repeated loading while
    // resizing. LayoutChanged clears them first in order to have them loaded again.
    if (!FUserIcons_Pic1.HasGraphic() && !FUserIcons_Pic2.HasGraphic()) Load_UserIcons();
    // The empty set asks for no axis in particular, but AutoRange still repairs an x range that is
    // not valid. This has to happen before the layout and the grid, which work with the range.
    AutoRange(TGraphAxisSet{});
    Prepare_Layout();
    // Settles fonts, bands and centre. The grid lines, captions and graph items that follow are
    // placed in these rectangles, so the order of the remaining steps matters.
    Setup_LegendSizes();
    Update_DrawData();
    Calc_GridAndAxes();
    Resize_GraphItems();
    Paint_GridBitmap();
}

void TWGraph_Base::SizeAllAndUpdate()
{
    SizeAll();
    Invalidate();
}

void TWGraph_Base::DesignTimeSizeAll()
{
    // Setters such as Set_xRange call this to show a change in the designer at once. At run time
    // nothing happens here and the caller decides when to lay out.
    if (FDesigning && !FLoading) SizeAllAndUpdate();
}

void TWGraph_Base::SizeAxisAndUpdate()
{
    // The short way after a change of range or step: lines, labels and bitmap are renewed, while
    // fonts and rectangles stay. A change that needs other band widths calls for SizeAll.
    Calc_GridAndAxes();
    Update_GridBitmap();
}

// Sets the size and pixel height of each legend kind and returns the point size fitted to EnvSize,
// or the style's own size when the fonts do not follow the graph. Callers compare two results to
// see whether a layout has to be repeated.
int32_t TWGraph_Base::Setup_Fonts(TWHRec EnvSize)
{
    const TStyleGraphFontRec& sf = FStyleLayout->FFont;
    const int32_t base = sf.Size > 0 ? sf.Size : GraphDefaultFontSize;
    FCanvasFont.setFamily(sf.Name.isEmpty() ? GraphDefaultFontName : sf.Name);
    FCanvasFont.setPointSize(base);
    int32_t fs = base;
    if (sf.SizeGraphDyn && HasGuiApplication()) {
        // Fitting a font needs a painter to measure with, and the one-pixel image exists only for
        // that.
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter p(&scratch);
        p.setFont(FCanvasFont);
        fs = FitFontSizeToBox(p, EnvSize);
    }
    FFontScaleParameter = static_cast<double>(fs) / base;
    const int32_t ppi = ScreenPixelsPerInch();
    for (int k = 0; k < GraphLegendTypeCount; ++k) {
        // The difference of a legend kind is added before scaling, so it grows with the graph.
        // With a base of 10 fitted to 12 the factor is 1.2; a kind with difference 2 gets 12 x 1.2
        // = 14.4, hence 14 points. At 96 pixels per inch its height is 14 x 96 / 72 = 18.67, hence
        // 19 pixels. Sizes below 2 points are raised to 2.
        const int32_t styleSize = Add(base, sf.Fonts[static_cast<size_t>(k)].SizeDiff);
        const int32_t size = std::max(2, RoundToInt32(styleSize * FFontScaleParameter));
        FFontSizes[static_cast<size_t>(k)] = size;
        // After the loop the font is left at the size of the last legend kind. Code that measures
        // a text must set the size it needs, as Place_xCaptionAndHeader does on a copy.
        FCanvasFont.setPointSize(size);
        // the platform's font height: points at the screen's resolution
        FFontHeights[static_cast<size_t>(k)] = std::abs(MulDivChecked(size, ppi, 72));
    }
    return fs;
}

void TWGraph_Base::Setup_LegendSizes()
{
    const TIntRect O = Get_OuterRect();
    // The first pass fits the fonts to the outer rectangle, because the picture size is not known
    // yet. A fixed aspect ratio may make the picture smaller than that, hence the second fit
    // below. It is done once at most and not repeated until the sizes settle.
    const int32_t fs0 = Setup_Fonts(SizeIncl(O));
    Layout_GraphType(gsd_Fixed, O, TWHRec{0, 0}, FGraphRects);
    // fonts that follow the graph size are fitted to the picture once more
    if (FStyleLayout->FFont.SizeGraphDyn && Setup_Fonts(SizeIncl(FGraphRects.Env)) != fs0)
        Layout_GraphType(gsd_Fixed, O, TWHRec{0, 0}, FGraphRects);
    const TIntRect& G = FGraphRects.Graph;
    // Must follow the last layout, as polar frames, captions and sketches are placed by this
    // point. The sum is formed in 64 bits and an odd one is cut: 40 and 239 give 139.
    FGraphCenter = QPoint((static_cast<int64_t>(G.Left) + G.Right) / 2, (static_cast<int64_t>(G.Top) + G.Bottom) / 2);
}

// Works out the outer size a graph needs for a wanted size of its graph area. The rectangles go
// into a local record, so FGraphRects is untouched, but the font sizes of the graph do change and
// hold until the next Setup_Fonts.
void TWGraph_Base::SizeLayout_CalcOnly(TGraphSizingDirTypes CalcDir, TWHRec GSize, TWHRec& NewEnvSize)
{
    TWHRec requested{0, 0};
    // No wanted size: NewEnvSize is taken as given, or as 30 x 30 if it is empty in both
    // directions. Without a fixed aspect ratio there is nothing to correct and the value stands.
    if (static_cast<int64_t>(GSize.W) + GSize.H < 1) {
        if (NewEnvSize.W < 1 && NewEnvSize.H < 1) NewEnvSize = {30, 30};
        if (!Get_AspectRatioEnabled()) return;
    } else {
        requested = FitSizeToAspect(GSize, CalcDir, Get_AspectRatio());
        // A first guess for the outer size, a tenth larger than the graph area and based on at
        // least 30 pixels. A request of 200 x 100 that already suits the ratio starts with 220 x
        // 110. The guess serves to choose the fonts; the layout then gives the real size.
        NewEnvSize = {RoundToInt32(std::max(30, requested.W) * 1.1), RoundToInt32(std::max(30, requested.H) * 1.1)};
    }
    const int32_t fs0 = Setup_Fonts(NewEnvSize);
    TIntRect R = Get_OuterRect();
    TGraphRectRec scratch;
    for (int pass = 0; pass < 2; ++pass) {
        // Both edges are part of the rectangle, so the right edge is left + width - 1, the reverse
        // of SizeIncl.
        R.Right = Sub(Add(R.Left, NewEnvSize.W), 1);
        R.Bottom = Sub(Add(R.Top, NewEnvSize.H), 1);
        Layout_GraphType(CalcDir, R, requested, scratch);
        NewEnvSize = SizeIncl(scratch.Env);
        if (!FStyleLayout->FFont.SizeGraphDyn) break;
        // A second pass is needed only if the fonts follow the graph and the new size leads to
        // another font size. The loop ends after two passes even if the sizes would still change.
        if (Setup_Fonts(NewEnvSize) == fs0) break;
    }
}

void TWGraph_Base::Setup_Sizing(TDirSet aSizingSet, TGraphSizingModeTypes aSizingMode,
                                const TGraphSizingEvent& aOnSizing)
{
    FSizingSet = aSizingSet;
    FSizingMode = aSizingMode;
    FOnOuterSizing = aOnSizing;
}

void TWGraph_Base::Set_SizingType_Window() { FStyleLayout->FGrid.SizingType = gsz_Window; }

void TWGraph_Base::Set_ScreenSize(TWHRec aValue)
{
    // From now on Get_OuterRect returns FOuterRect and no longer the client rectangle. A caller
    // that sets a foreign screen size therefore has to give the outer rectangle as well;
    // Set_ScreenSizeToCRT goes back to the window.
    FIsExternalScreen = true;
    FScreenSize = aValue;
}

void TWGraph_Base::Set_OuterRect(const TIntRect& aValue)
{
    FIsExternalScreen = true;
    FOuterRect = aValue;
}

void TWGraph_Base::Set_ScreenSizeToCRT()
{
    FIsExternalScreen = false;
    FScreenSize = CurrentScreenSize();
}

int32_t TWGraph_Base::HeaderHeight(int32_t aSpacerPart) const
{
    // Without a header no height is reserved, not even the gap. Place_xCaptionAndHeader relies on
    // this sum when it places the text.
    return Get_Has_Header() ? Add(FFontHeights[glg_Header], aSpacerPart) : 0;
}

void TWGraph_Base::Layout_GraphType(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested,
                                    TGraphRectRec& aRects)
{
    // Each layout works on a local record and assigns it at the very end, so aRects keeps its old
    // content if a checked sum throws on the way.
    switch (FGraphType) {
    case gt_Cartesian: Layout_Cartesian(aDir, O, aRequested, aRects); break;
    case gt_Polar: Layout_Polar(aDir, O, aRequested, aRects); break;
    case gt_Contour: Layout_Contour(aDir, O, aRequested, aRects); break;
    case gt_Ballon: Layout_Ballon(aDir, O, aRequested, aRects); break;
    }
}

namespace {

/// The shared bottom edges of the Cartesian, polar and contour layouts.
void LayoutBottom(TGraphRectRec& L, const TIntRect& O, bool horiz, int32_t hLeg, int32_t hMark, int32_t hNum,
                  int32_t sp2, int32_t sp4)
{
    // Works from the bottom upwards. With O.Bottom 299, legend height 14, number height 12, sp2 5
    // and sp4 2, horizontal captions put the axis band at 280, the numbers at 266 and the graph at
    // 264. With vertical captions the marker text needs a row of its own: a marker height of 12
    // gives 268, 254 and 252.
    L.Env.Bottom = O.Bottom;
    L.AnnotLeg.Bottom = L.Env.Bottom;
    L.AxisLeg.Bottom = Sub(Sub(L.AnnotLeg.Bottom, hLeg), sp2);
    L.ExLeg.Bottom = horiz ? L.AxisLeg.Bottom : Sub(L.AxisLeg.Bottom, hMark);
    L.NumLeg.Bottom = Sub(Sub(L.ExLeg.Bottom, hNum), sp4);
    L.Graph.Bottom = Sub(L.NumLeg.Bottom, sp4);
}

/// Left edges: the outer bands at O.Left, the numbers wN further in (and the
/// vertical captions beside them), the graph area aGap further still.
void LayoutLeft(TGraphRectRec& L, const TIntRect& O, bool horiz, int32_t wN, int32_t hLeg, int32_t sp2, int32_t aGap)
{
    // With O.Left 0, number width 48 and gap 7 the numbers end at 48 and the graph starts at 55.
    // Vertical captions take a further strip of legend height plus sp2: with 14 and 5 this gives
    // 67 and 74.
    L.Env.Left = L.AnnotLeg.Left = L.AxisLeg.Left = O.Left;
    L.NumLeg.Left = horiz ? Add(L.AxisLeg.Left, wN) : Add(Add(Add(L.AxisLeg.Left, wN), hLeg), sp2);
    L.Graph.Left = Add(L.NumLeg.Left, aGap);
}

} // namespace

void TWGraph_Base::Layout_Cartesian(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested,
                                    TGraphRectRec& aRects)
{
    TGraphRectRec L = InitGraphRectRec(O);
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, sp2, sp4, sp23);
    const int32_t hNum = FFontHeights[glg_Numbers], hLeg = FFontHeights[glg_Legends];
    const int32_t hMark = FFontHeights[glg_Marker];
    const int32_t H = HeaderHeight(sp);
    const TIntRect M = Get_Space();
    const bool horiz = Get_LegendLayout() == gll_Horiz;
    const TGridStyleTypes gs = Get_GridStyle();
    // Only these two styles place numbers outside the graph area, so only they need a band as wide
    // as the numbers.
    const bool outside = gs == gs_Outside || gs == gs_OutsideTicks;
    const bool detached = IsRightOrdiDetached();
    const bool showLeft = ShowOrdiLeft(), showRight = ShowOrdiRight();
    TGraphLegendFormatRec fL, fR;
    Get_LegendFormat(fL, gar_zLAxis, false);
    Get_LegendFormat(fR, gar_zRAxis, false);
    // A margin set in the style wins. Otherwise the band is as wide as the number of decimals plus
    // 2, times the height of the number font: 2 decimals at height 12 give 48 pixels. Where no
    // numbers stand, one spacer is enough. The right side follows the same rule, but a detached
    // right ordinate has numbers in any style.
    const int32_t wL = M.Left != 0 ? M.Left : (outside && showLeft) ? Mul(Add(fL.DeciUnits.D, 2), hNum) : sp;
    const int32_t wR =
        M.Right != 0 ? M.Right : ((outside || detached) && showRight) ? Mul(Add(fR.DeciUnits.D, 2), hNum) : sp;

    L.Env.Top = O.Top;
    L.ExLeg.Top = Add(O.Top, H);
    // Horizontal captions stand in a row above the graph and push the lower bands down by their
    // height. Vertical ones stand at the sides, where the left and right edges make room for them.
    L.AxisLeg.Top = horiz ? Add(Add(L.ExLeg.Top, hLeg), sp2) : L.ExLeg.Top;
    L.NumLeg.Top = L.AxisLeg.Top;
    L.Graph.Top = Add(L.NumLeg.Top, sp);

    LayoutBottom(L, O, horiz, hLeg, hMark, hNum, sp2, sp4);
    LayoutLeft(L, O, horiz, wL, hLeg, sp2, sp23);

    L.Env.Right = L.AnnotLeg.Right = L.AxisLeg.Right = O.Right;
    L.NumLeg.Right = horiz ? Sub(L.AxisLeg.Right, wR) : Sub(Sub(Sub(L.AxisLeg.Right, wR), hLeg), sp2);
    // A detached right ordinate is drawn as an axis of its own beside the graph, so it gets a gap
    // of one and a half spacers where otherwise two thirds are enough.
    L.Graph.Right = (showRight && detached) ? Sub(L.NumLeg.Right, Add(sp, sp2)) : Sub(L.NumLeg.Right, sp23);

    // Done when all edges are known, since the bands around the graph area decide how much of the
    // outer rectangle is left for it.
    ApplyAspectToLayout(aDir, Get_AspectRatio(), O, aRequested, L);
    aRects = L;
}

void TWGraph_Base::Layout_Polar(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested,
                                TGraphRectRec& aRects)
{
    TGraphRectRec L = InitGraphRectRec(O);
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, sp2, sp4, sp23);
    const int32_t hNum = FFontHeights[glg_Numbers], hLeg = FFontHeights[glg_Legends];
    const int32_t hMark = FFontHeights[glg_Marker];
    const int32_t H = HeaderHeight(sp);
    const TIntRect M = Get_Space();
    const bool horiz = Get_LegendLayout() == gll_Horiz;
    // One width serves both sides and comes from the left margin of the style, or is three times
    // the number height. The labels on the two sides thus take the same space and the circle stays
    // near the middle.
    const int32_t wN = M.Left != 0 ? M.Left : Mul(3, hNum);

    L.Env.Top = O.Top;
    L.ExLeg.Top = Add(O.Top, H);
    L.AxisLeg.Top = Add(Add(L.ExLeg.Top, hLeg), sp2);
    // The number band begins half a spacer higher than the axis band, which gives labels above the
    // circle a little more room.
    L.NumLeg.Top = Sub(L.AxisLeg.Top, sp2);
    L.Graph.Top = Add(L.AxisLeg.Top, sp);

    LayoutBottom(L, O, horiz, hLeg, hMark, hNum, sp2, sp4);
    LayoutLeft(L, O, horiz, wN, hLeg, sp2, sp2);

    L.Env.Right = L.AnnotLeg.Right = L.AxisLeg.Right = O.Right;
    L.NumLeg.Right = horiz ? Sub(L.AxisLeg.Right, wN) : Sub(Sub(Sub(L.AxisLeg.Right, wN), hLeg), sp2);
    L.Graph.Right = Sub(L.NumLeg.Right, sp23);

    ApplyAspectToLayout(aDir, Get_AspectRatio(), O, aRequested, L);
    aRects = L;
}

void TWGraph_Base::Layout_Contour(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested,
                                  TGraphRectRec& aRects)
{
    TGraphRectRec L = InitGraphRectRec(O);
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    Get_SpacerParts(sp, sp2, sp4, sp23);
    const int32_t hNum = FFontHeights[glg_Numbers], hLeg = FFontHeights[glg_Legends];
    const int32_t hMark = FFontHeights[glg_Marker];
    const int32_t H = HeaderHeight(sp);
    const TIntRect M = Get_Space();
    const bool horiz = Get_LegendLayout() == gll_Horiz;
    TGraphLegendFormatRec fY, fZ;
    Get_LegendFormat(fY, gar_yAxis, false);
    Get_LegendFormat(fZ, gar_zAxis, false);
    const int32_t wL = M.Left != 0 ? M.Left : Mul(Add(fY.DeciUnits.D, 2), hNum);
    const bool hasLegends = HasLegends(false);
    int32_t wLev = 0;
    if (hasLegends) {
        // The strip for the level legend takes its width from the style, or from the decimals of
        // the z axis plus 1 times the number height: 1 decimal at height 12 gives 24. With no
        // legends to show it stays 0 and the graph gets the space.
        wLev = Get_LevelLegendWidth();
        if (wLev == 0) wLev = Mul(Add(fZ.DeciUnits.D, 1), hNum);
    }

    L.Env.Top = O.Top;
    L.ExLeg.Top = Add(O.Top, H);
    L.AxisLeg.Top = Add(Add(L.ExLeg.Top, hLeg), sp2);
    L.NumLeg.Top = L.AxisLeg.Top;
    L.Graph.Top = Add(L.AxisLeg.Top, sp);

    LayoutBottom(L, O, horiz, hLeg, hMark, hNum, sp2, sp4);
    LayoutLeft(L, O, horiz, wL, hLeg, sp2, sp23);

    L.Env.Right = L.AnnotLeg.Right = L.AxisLeg.Right = O.Right;
    // The right side holds the level legend in place of axis numbers, so its width is taken off
    // here, and the direction of the captions has no influence.
    L.NumLeg.Right = Sub(Sub(L.AxisLeg.Right, wLev), sp);
    L.Graph.Right = Sub(L.NumLeg.Right, sp);

    ApplyAspectToLayout(aDir, Get_AspectRatio(), O, aRequested, L);
    // Set after the aspect ratio has been applied, because the strip must have the final top and
    // bottom of the graph area and start at the final right edge of the number band.
    if (hasLegends) L.LevelLeg = {L.NumLeg.Right, L.Graph.Top, Add(L.NumLeg.Right, wLev), L.Graph.Bottom};
    aRects = L;
}

void TWGraph_Base::Layout_Ballon(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested,
                                 TGraphRectRec& aRects)
{
    TGraphRectRec L = InitGraphRectRec(O);
    // the balloon layout spaces by the screen's resolution, not by the style
    int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
    DefaultSpacerParts(sp, sp2, sp4, sp23);
    const int32_t hNum = FFontHeights[glg_Numbers], hLeg = FFontHeights[glg_Legends];
    // The header gap is a quarter spacer here, against a whole one in the other layouts.
    const int32_t H = HeaderHeight(sp4);
    TGraphLegendFormatRec fZ;
    Get_LegendFormat(fZ, gar_zAxis, false);
    const bool hasLegends = HasLegends(false);
    int32_t wLev = 0;
    if (hasLegends) {
        wLev = Get_LevelLegendWidth();
        if (wLev == 0) wLev = Mul(Add(fZ.DeciUnits.D, 1), hNum);
    }

    L.Env.Top = O.Top;
    L.ExLeg.Top = Add(O.Top, H);
    L.AxisLeg.Top = Add(Add(L.ExLeg.Top, hLeg), sp2);
    L.NumLeg.Top = Sub(L.AxisLeg.Top, sp2);
    L.Graph.Top = Add(L.AxisLeg.Top, sp);

    L.Env.Bottom = O.Bottom;
    L.AnnotLeg.Bottom = L.Env.Bottom;
    // A balloon has no row of axis numbers, so marker, number and axis bands share one bottom
    // edge, and the graph area ends a quarter spacer above it. The side bands likewise coincide
    // with the outer rectangle.
    L.AxisLeg.Bottom = Sub(Sub(L.AnnotLeg.Bottom, hLeg), sp2);
    L.ExLeg.Bottom = L.AxisLeg.Bottom;
    L.NumLeg.Bottom = L.ExLeg.Bottom;
    L.Graph.Bottom = Sub(L.NumLeg.Bottom, sp4);

    L.Env.Left = L.AnnotLeg.Left = L.AxisLeg.Left = L.NumLeg.Left = O.Left;
    L.Graph.Left = Add(L.NumLeg.Left, sp2);

    L.Env.Right = L.AnnotLeg.Right = L.AxisLeg.Right = L.NumLeg.Right = O.Right;
    L.Graph.Right = Sub(L.NumLeg.Right, sp);

    ApplyAspectToLayout(aDir, Get_AspectRatio(), O, aRequested, L);
    if (hasLegends) L.LevelLeg = {L.NumLeg.Right, L.Graph.Top, Add(L.NumLeg.Right, wLev), L.Graph.Bottom};
    aRects = L;
}

// ================================================================ registry

void TWGraph_Server::Add_Graph(TWGraph_Base* aGraph)
{
    if (!aGraph) return;
    FGraphs.push_back(aGraph);
    // Handles count upwards and are not given out again when a graph leaves. A handle kept in a
    // posted message therefore finds its own graph or none, and does not hit a newer one.
    FGraphServerHandles = CheckedAdd<int32_t>(FGraphServerHandles, 1);
    aGraph->FGraphServerHandle = FGraphServerHandles;
}

void TWGraph_Server::Remove_Graph(TWGraph_Base* aGraph)
{
    if (PictureWindowReset) {
        // the picture window lets go of the graph first; a graph leaves the
        // registry whatever the window does
        try {
            PictureWindowReset(aGraph);
        } catch (const std::exception&) {
        }
    }
    const auto it = std::find(FGraphs.begin(), FGraphs.end(), aGraph);
    // Removing a graph that is not in the list is allowed and changes nothing.
    if (it != FGraphs.end()) FGraphs.erase(it);
}

TWGraph_Base* TWGraph_Server::Get_GraphOnID(int64_t anID) const
{
    // A plain search that returns the first match, or null. The pointer is not owned by the caller
    // and holds only as long as the graph lives.
    for (TWGraph_Base* g : FGraphs)
        if (g->Get_ID() == anID) return g;
    return nullptr;
}

TWGraph_Base* TWGraph_Server::Get_GraphOnHandle(int32_t aHandle) const
{
    for (TWGraph_Base* g : FGraphs)
        if (g->Get_GraphServerHandle() == aHandle) return g;
    return nullptr;
}

int64_t TWGraph_Server::Get_GraphIDOnHandle(int32_t aHandle) const
{
    const TWGraph_Base* g = Get_GraphOnHandle(aHandle);
    // 0 stands for a handle that belongs to no graph, for instance because the graph has been
    // freed since.
    return g ? g->Get_ID() : 0;
}

TWGraph_Server& GraphServer()
{
    // never destroyed: graphs that outlive static destruction still find it
    static TWGraph_Server* server = new TWGraph_Server;
    return *server;
}

// ================================================================ hooks of the picture window and the graph items

std::function<void(TWGraph_Base*)> ShowGraphInPictureWindow;
// These hooks are empty until another part of the program installs them. Each place that calls one
// tests it first, so the graph works without a picture window and without drag objects.
std::function<void(TWGraph_Base*)> PictureWindowReset;
std::function<std::unique_ptr<TObject>(TWGraph_Base*)> CreateGraphDragObject;

// ================================================================ registry: broadcasts and link lookups

void TWGraph_Server::LayoutChanged(TWGraph_Base* ExcludeGraph)
{
    const std::vector<TWGraph_Base*> graphs = FGraphs; // a layout may create or free graphs
    for (TWGraph_Base* g : graphs) {
        if (g == ExcludeGraph || !g->Get_Visible()) continue;
        if (std::find(FGraphs.begin(), FGraphs.end(), g) == FGraphs.end()) continue;
        g->LayoutChanged();
    }
}

bool TWGraph_Server::Get_DataLinkIDClass(TGraphLinkIDClass* aLID) const
{
    if (!aLID || aLID->LinkIDStr.isEmpty()) return false;
    bool found = false;
    for (TWGraph_Base* g : FGraphs) {
        int64_t dataID = 0;
        bool match = false;
        // A contour graph is linked as a whole, so the link is compared with its data list and the
        // list's ID is reported. In a curve graph a single curve carries the link and gives its
        // ID.
        if (g->IsContour()) {
            if (TCurveDataListBase* list = g->Get_CurveDataList(); list && list->CompareLinkIDStr(aLID->LinkIDStr)) {
                match = true;
                dataID = list->Get_ID();
            }
        } else if (g->IsCurveGraph()) {
            if (TCurveDataBase* c = g->Get_CurveOnLinkIDStr(aLID->LinkIDStr)) {
                match = true;
                dataID = c->Get_ID();
            }
        }
        // The search goes on after a match, so with several graphs on the same link the one
        // registered last is reported. Without a match the fields of aLID keep their values.
        if (match) {
            found = true;
            aLID->DataID = dataID;
            aLID->GraphID = g->Get_ID();
            aLID->GraphType = g->Get_GraphType();
        }
    }
    return found;
}

// ================================================================ painting

void TWGraph_Base::PaintStaticLayer(QPainter& aCanvas, TBitmap32* aBmp, bool aWithAxisHandles)
{
    // The background comes first and the frame last. The grids go from fine to coarse so that a
    // main line covers the finer lines it crosses. aBmp may be null when the target is not a
    // 32-bit bitmap; the drawing then goes through the canvas.
    Paint_Background(aCanvas, aBmp);
    for (TDrawGridList* l : {FDrawGridList_Phase.get(), FDrawGridList_Sub2.get(), FDrawGridList_Sub1.get(),
                             FDrawGridList_Main.get()})
        l->Paint(aCanvas, aBmp);
    FDrawAxisLegendList->Paint(aCanvas);
    if (aWithAxisHandles) Paint_AxisHandles(aCanvas);
    Paint_Sketch(aCanvas, aBmp);
    Paint_Frame(aCanvas, aBmp);
}

void TWGraph_Base::Paint_GridBitmap()
{
    // The bitmap is empty as long as no window has been there for SizeAll, and then there is
    // nothing to draw into.
    if (FBmp32.Empty()) return;
    // the painter leaves the bitmap when it goes, also when drawing fails
    QPainter canvas(&FBmp32.Image());
    canvas.setFont(FCanvasFont);
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    canvas.setBrush(QBrush(ColorToQColor(Get_BkGroundColor(gbk_BkGround).C), Qt::SolidPattern));
    const TIntRect c = Get_ClientRect();
    FillRectIncl(canvas, {c.Left, c.Top, Add(c.Right, 1), Add(c.Bottom, 1)});
    PaintStaticLayer(canvas, &FBmp32, true);
}

void TWGraph_Base::Update_GridBitmap()
{
    // For changes that affect only the look of the fixed layer, such as colours. The stored lines
    // and rectangles are used again, so it cannot show a new range or size.
    Paint_GridBitmap();
    Invalidate();
}

void TWGraph_Base::Paint(QPainter& aCanvas)
{
    aCanvas.setBrush(QBrush(ColorToQColor(FColor), Qt::SolidPattern));
    // In the designer only an outline is drawn and the data layers are left out.
    if (FDesigning) {
        aCanvas.setPen(QPen(Qt::black, 1));
        aCanvas.setBrush(Qt::NoBrush);
        DrawRectOutline(aCanvas, Get_ClientRect());
        return;
    }
    // The two wishes were left here by Paint_All(bool, bool). They are taken over and cleared
    // before anything is drawn, so they hold for one paint, and the next ordinary one shows
    // markers and annotations again.
    const bool skipMarkers = FPendingSkipMarkers, skipAnnots = FPendingSkipAnnots;
    FPendingSkipMarkers = FPendingSkipAnnots = false;
    Paint_All(aCanvas, skipMarkers, skipAnnots);
}

void TWGraph_Base::Paint_All(QPainter& Canvas, bool SkipMarkers, bool SkipAnnots)
{
    // The fixed layer is copied from the bitmap and only what changes often is drawn anew. The
    // later layers lie on top, so the order decides what covers what: markers lie over the data,
    // annotations over both, and the focus frame above everything.
    if (!FBmp32.Empty()) Canvas.drawImage(0, 0, FBmp32.Image());
    Paint_SizingHandles(Canvas);
    Paint_Data(Canvas);
    Paint_Markers(Canvas, SkipMarkers);
    Paint_UserIcons(Canvas);
    Paint_Annots(Canvas, SkipAnnots);
    Paint_FocusRect(Canvas, false);
}

void TWGraph_Base::Paint_All(bool SkipMarkers, bool SkipAnnots)
{
    // The flags have to be set before Repaint, because the window may come back into Paint during
    // that call. Without a window they wait for the next Paint.
    FPendingSkipMarkers = SkipMarkers;
    FPendingSkipAnnots = SkipAnnots;
    if (FWindow) FWindow->Repaint();
}

void TWGraph_Base::ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                                 TGraphCtrlExtPaintSet Ctrl)
{
    (void)DoItems, (void)Ctrl; // for the marker layer, which draws its items after this
    aCanvas.setFont(FCanvasFont);
    aCanvas.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    aCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    aCanvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The handles of the axes serve the mouse and have no place in a printed or exported picture.
    PaintStaticLayer(aCanvas, aBmp, false);
}

QRect TWGraph_Base::Get_PictureRect(TGraphDoExtPaintSet DoItems)
{
    const TIntRect& E = FGraphRects.Env;
    const TWHRec size = SizeIncl(E);
    int32_t h = size.H;
    // Legends are placed below the graph, so they add to the height and leave the width alone: a
    // graph 300 high with legends 60 high gives 360. If there is nothing to measure the height
    // stays.
    if (DoItems.Contains(dxp_DrawLegends)) {
        TIntRect r;
        int32_t legendHeight = 0, numColumns = 0;
        if (DrawLegendsMeasure(r, legendHeight, numColumns)) h = Add(h, SizeIncl(r).H);
    }
    return QRect(E.Left, E.Top, size.W, h);
}

void TWGraph_Base::Picture_Metafile(QPaintDevice& MF, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl)
{
    const QRect P = Get_PictureRect(DoItems);
    QPainter canvas;
    if (!canvas.begin(&MF)) throw Exception(ResStr(XGStr::SPictureCanvasError));
    // one unit is one pixel, the top-left corner of the picture at the origin
    canvas.setWindow(P);
    canvas.setViewport(0, 0, P.width(), P.height());
    // No bitmap is passed, as a metafile has none. The sketch handler that needs one is skipped,
    // the ordinary one still runs.
    ExternalPaint(canvas, nullptr, DoItems, Ctrl);
}

void TWGraph_Base::Picture_Bitmap32(TBitmap32& aBmp, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl)
{
    const QRect P = Get_PictureRect(DoItems);
    // The lists draw thin lines straight into the bitmap in graph pixels, so
    // the graph is drawn at its own place into a bitmap that reaches the
    // picture's right and bottom edge, and the picture is cut out of it.
    // (A picture that starts left of or above the client area is drawn on
    // the canvas alone.)
    const int32_t left = std::max(0, P.left()), top = std::max(0, P.top());
    TBitmap32 scratch(Add(left, P.width()), Add(top, P.height()));
    scratch.Clear(Color32(0xFFFFFF));
    {
        // The inner block ends the painter before the image is copied below.
        QPainter canvas(&scratch.Image());
        canvas.translate(left - P.left(), top - P.top());
        const bool direct = P.left() >= 0 && P.top() >= 0;
        ExternalPaint(canvas, direct ? &scratch : nullptr, DoItems, Ctrl);
    }
    aBmp.Assign(scratch.Image().copy(left, top, P.width(), P.height()));
}

void TWGraph_Base::Picture_Bitmap(TGraphBitmap& aTarget, TBmpPixelFormatTypes PixelFormat,
                                  TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl)
{
    TBitmap32 picture;
    Picture_Bitmap32(picture, DoItems, Ctrl);
    QImage::Format format = QImage::Format_RGB32;
    switch (PixelFormat) {
    case bpf_1bit:
    case bpf_Custom: format = QImage::Format_Mono; break;
    case bpf_4bit:
    // QImage has no format with 4 bits per pixel, so 16-colour pictures are kept with 8 bits.
    case bpf_8bit: format = QImage::Format_Indexed8; break;
    case bpf_15bit: format = QImage::Format_RGB555; break;
    case bpf_16bit: format = QImage::Format_RGB16; break;
    case bpf_24bit: format = QImage::Format_RGB888; break;
    case bpf_Device:
    case bpf_32bit: format = QImage::Format_RGB32; break;
    }
    aTarget.Image = picture.Image().convertToFormat(format);
    const TBkGroundColorRec bk = Get_BkGroundColor(gbk_BkGround);
    // For a transparent background Get_BkGroundColor gives the colour that shows through, and this
    // is the colour the target is to treat as see-through.
    aTarget.Transparent = bk.PaintType == bp_Transparent;
    aTarget.TransparentColor = aTarget.Transparent ? bk.C : 0;
}

void TWGraph_Base::Paint_Sketch(QPainter& Canvas, TBitmap32* Bmp32)
{
    if (FOnDrawSketch) FOnDrawSketch(this, Canvas, FGraphRects.Graph, FGraphCenter);
    // The second handler draws straight into the bitmap, so it is called only where there is one,
    // while the first runs on any canvas.
    if (FOnDrawSketchG32 && Bmp32) FOnDrawSketchG32(this, Canvas, *Bmp32, FGraphRects.Graph, FGraphCenter);
}

void TWGraph_Base::Paint_Frame(QPainter& Canvas, TBitmap32* Bmp32)
{
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    const uint32_t color = Get_GridItemColor(ggi_FrameRect);
    Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The width is held to at least 1, because the style may hold 0 or less. The square caps and
    // mitred joins keep the corners of the frame filled.
    Canvas.setPen(QPen(ColorToQColor(color), std::max(1, g.GraphLineWidth), Qt::SolidLine, Qt::SquareCap,
                       Qt::MiterJoin));
    switch (FGraphType) {
    case gt_Cartesian:
    case gt_Contour: DrawGraphFrame(Canvas, FGraphRects.Graph, g.GraphFrameType, color); break;
    case gt_Polar: DrawPolarFrame(Canvas, Bmp32, Get_PolarData(), g.GraphFrameType, color); break;
    case gt_Ballon: break;
    }
}

void TWGraph_Base::Paint_UserIcons(QPainter& Canvas)
{
    Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!HasUserIcons()) return;
    DrawUserIcons(Canvas, FGraphType, Get_PolarData().PolarType, Get_Spacer(), FGraphRects.Graph,
                  FStyleLayout->FUserIcons, FUserIcons_Pic1, FUserIcons_Pic2);
}

void TWGraph_Base::Paint_FocusRect(QPainter& Canvas, bool Force)
{
    // Force draws the frame without regard to the focus; otherwise the window must exist and have
    // it.
    if (!Force && !(FWindow && FWindow->HasFocus())) return;
    const TIntRect& E = FGraphRects.Env;
    Canvas.save();
    // a dotted frame that inverts what lies below it, as the desktop draws
    // focus frames (whatever the window-frame colour)
    Canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    Canvas.setPen(pen);
    Canvas.setBrush(Qt::NoBrush);
    // Drawn one pixel inside the picture on each side.
    DrawRectOutline(Canvas, {Add(E.Left, 1), Add(E.Top, 1), Sub(E.Right, 1), Sub(E.Bottom, 1)});
    Canvas.restore();
}

void TWGraph_Base::Load_UserIcons()
{
    if (!FStyleLayout->FUserIcons.Show) {
        Clear_UserIcons();
        return;
    }
    // Missing or unreadable icons must not stop a layout. The graph is then shown without them,
    // and both pictures are cleared so that no half-loaded pair remains.
    try {
        FStyleLayout->Setup_UserIcons(FUserIcons_Pic1, FUserIcons_Pic2);
    } catch (const Exception&) {
        Clear_UserIcons();
    }
}

void TWGraph_Base::Clear_UserIcons()
{
    FUserIcons_Pic1 = TGraphPicture();
    FUserIcons_Pic2 = TGraphPicture();
}

// ================================================================ colours and fonts of the style

uint32_t TWGraph_Base::Get_GridItemColor(TGraphGridItemTypes aItem) const
{
    return GridItemHSLToColor(FStyleLayout->FGrid.GridItemHSLs[aItem]);
}

TContourOutlineRec TWGraph_Base::Get_ContourOutlineColor(TContourOutlineTypes aItem) const
{
    const TContourOutlineHSLRec& o = FStyleLayout->FContours->FOutlineHSLs[aItem];
    // The width is held within 1 .. 100, so a style value outside that range cannot make the
    // outlines vanish or cover the map.
    return {std::clamp(o.PenWidth, 1, 100), o.PaintType, ContourOutlineHSLToColor(o)};
}

TCurveColorRec TWGraph_Base::Get_CurveColor(int32_t Index) const
{
    // The remainder of a negative number is negative too and would turn into a huge index after
    // the cast. Indexes from CurveHSLCount on start again with the first colour, so more curves
    // than colours are allowed and repeat the series.
    if (Index < 0) throw ERangeError();
    const TCurveHSLRec& e = FStyleLayout->FCurves.HSLs[static_cast<size_t>(Index % CurveHSLCount)];
    return {e.Symbol, CurveHSLToColor(e)};
}

bool TWGraph_Base::HaveSymbols() const { return FStyleLayout->FCurves.HaveSymbols; }

void TWGraph_Base::Get_ProcWinColors(uint32_t& HandleColor, uint32_t& StopColor, uint32_t& TransColor,
                                     uint32_t& PassColor) const
{
    HandleColor = Get_BkGroundColor(gbk_Handles).C;
    StopColor = Get_GridItemColor(ggi_ProcWinStop);
    TransColor = Get_GridItemColor(ggi_ProcWinTrans);
    PassColor = Get_GridItemColor(ggi_ProcWinPass);
}

QString TWGraph_Base::Get_FontName() const
{
    const QString& n = FStyleLayout->FFont.Name;
    return n.isEmpty() ? GraphDefaultFontName : n;
}

QString TWGraph_Base::Get_Stylename() const { return FStyleLayout->Get_Stylename(); }

// ================================================================ legend formats

namespace {

// The stored legend format of one axis, changed by aChange and written back; the graph notes the change.
template <class F>
void ChangeLegendFormat(TWGraph_Base& aGraph, TGraphAxisTypes aGraphAxisType, F&& aChange)
{
    // The record is read as a whole and unstripped, then written back as a whole, so the fields
    // that aChange leaves alone survive, including the mark at the end of a caption.
    TGraphLegendFormatRec f = aGraph.Get_LegendFormat(aGraphAxisType, false);
    aChange(f);
    aGraph.Set_LegendFormat(aGraphAxisType, f);
    aGraph.Set_Modified();
}

// One property of the x axis set through its setter; the graph notes the change.
template <class C, class Arg>
void SetXAxisValue(TWGraph_Base& aGraph, void (C::*aSetter)(Arg), std::type_identity_t<Arg> Value)
{
    (aGraph.Get_XAxis()->*aSetter)(Value);
    // Comes after the setter, so a value that the axis refuses with an exception does not mark the
    // graph as changed.
    aGraph.Set_Modified();
}

} // namespace

TGraphLegendFormatRec TWGraph_Base::Get_LegendFormat(TGraphAxisTypes aGraphAxisType, bool aCleanLegend) const
{
    TGraphLegendFormatRec f;
    Get_LegendFormat(f, aGraphAxisType, aCleanLegend);
    return f;
}

void TWGraph_Base::Set_LegendFormat(TGraphAxisTypes aGraphAxisType, const TGraphLegendFormatRec& Value)
{
    FStyleLayout->Set_LegendFormat(FGraphType, aGraphAxisType, Value);
}

TDeciUnitsRec TWGraph_Base::Get_DeciUnits(TGraphAxisTypes aGraphAxisType, TBodeTypes aBodeType) const
{
    TDeciUnitsRec d = Get_LegendFormat(aGraphAxisType, false).DeciUnits;
    // The stored unit is that of the plain value; the Bode type may call for another one. The
    // decimals do not depend on the type, which is why Get_Decimals can ask with btReal.
    d.U = BodeTypeUnit(aBodeType, d.U);
    return d;
}

TUnitTypes TWGraph_Base::Get_Units(TGraphAxisTypes aGraphAxisType, TBodeTypes aBodeType) const
{
    return Get_DeciUnits(aGraphAxisType, aBodeType).U;
}

int32_t TWGraph_Base::Get_Decimals(TGraphAxisTypes aGraphAxisType) const
{
    return Get_DeciUnits(aGraphAxisType, btReal).D;
}

void TWGraph_Base::Set_DeciUnits(TGraphAxisTypes aGraphAxisType, TDeciUnitsRec Value)
{
    ChangeLegendFormat(*this, aGraphAxisType, [&](TGraphLegendFormatRec& f) { f.DeciUnits = Value; });
}

void TWGraph_Base::Set_Units(TGraphAxisTypes aGraphAxisType, TUnitTypes Value)
{
    // Read from the stored format and not through Get_DeciUnits, so that no unit converted for a
    // Bode type gets into the style. The decimals pass through unchanged.
    TDeciUnitsRec d = Get_LegendFormat(aGraphAxisType, false).DeciUnits;
    d.U = Value;
    Set_DeciUnits(aGraphAxisType, d);
}

void TWGraph_Base::Set_Decimals(TGraphAxisTypes aGraphAxisType, int32_t Value)
{
    TDeciUnitsRec d = Get_LegendFormat(aGraphAxisType, false).DeciUnits;
    d.D = Value;
    Set_DeciUnits(aGraphAxisType, d);
}

QString TWGraph_Base::Get_LegendStr(TGraphAxisTypes aGraphAxisType) const
{
    return Get_LegendFormat(aGraphAxisType, true).LegendStr;
}

void TWGraph_Base::Set_LegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value)
{
    ChangeLegendFormat(*this, aGraphAxisType, [&](TGraphLegendFormatRec& f) { f.LegendStr = Value; });
}

void TWGraph_Base::Set_LegendStrUnits(TGraphAxisTypes aGraphAxisType, const QString& Value, TUnitTypes Units)
{
    ChangeLegendFormat(*this, aGraphAxisType, [&](TGraphLegendFormatRec& f) {
        f.LegendStr = Value;
        f.DeciUnits.U = Units;
    });
}

bool TWGraph_Base::Set_UserLegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value)
{
    TGraphLegendFormatRec f = Get_LegendFormat(aGraphAxisType, false);
    // The line end closing the stored text is the mark of such a caption. Value is stored as it
    // is, so passing a text with that ending protects it from later calls of this method;
    // Set_LegendStr overwrites it all the same.
    if (EndsWithCRLF(f.LegendStr)) return false; // a caption of the user's own stays
    f.LegendStr = Value;
    Set_LegendFormat(aGraphAxisType, f);
    Set_Modified();
    return true;
}

bool TWGraph_Base::Get_DefRangeActive(TGraphAxisTypes aGraphAxisType) const
{
    return Get_LegendFormat(aGraphAxisType, false).DefRangeActive;
}

void TWGraph_Base::Set_DefRangeActive(TGraphAxisTypes aGraphAxisType, bool Value)
{
    ChangeLegendFormat(*this, aGraphAxisType, [&](TGraphLegendFormatRec& f) { f.DefRangeActive = Value; });
}

bool TWGraph_Base::Get_LogDyn(TGraphAxisTypes aGraphAxisType) const
{
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    // There are only two flags, one shared by the x and y axes and one by the value axes. Setting
    // it for one axis of a pair therefore changes the other as well.
    return (aGraphAxisType == gar_xAxis || aGraphAxisType == gar_yAxis) ? g.LogDynAbsc : g.LogDynOrdi;
}

void TWGraph_Base::Set_LogDyn(TGraphAxisTypes aGraphAxisType, bool Value)
{
    TStyleGridStyleRec& g = FStyleLayout->FGrid;
    ((aGraphAxisType == gar_xAxis || aGraphAxisType == gar_yAxis) ? g.LogDynAbsc : g.LogDynOrdi) = Value;
    Set_Modified();
}

bool TWGraph_Base::Get_RangeShifting(TGraphAxisTypes aGraphAxisType) const
{
    return aGraphAxisType == gar_xAxis && FXAxis->Get_RangeShifting();
}

void TWGraph_Base::Set_RangeShifting(TGraphAxisTypes aGraphAxisType, bool Value)
{
    // Only the x axis can shift its range here. Other axes are ignored without an error, and the
    // graph is not marked as changed.
    if (aGraphAxisType != gar_xAxis) return;
    SetXAxisValue(*this, &TWAxisX::Set_RangeShifting, Value);
}

// ================================================================ x axis

TAxisTypes TWGraph_Base::Get_xAxisType() const { return FXAxis->Get_AxisType(); }

// The type of the value is taken from the setter alone, as the helper keeps its last parameter out
// of the deduction; an argument that merely converts to it is accepted.
void TWGraph_Base::Set_xAxisType(TAxisTypes Value) { SetXAxisValue(*this, &TWAxisX::Set_AxisType, Value); }

bool TWGraph_Base::Get_xLinOnly() const { return FXAxis->Get_LinOnlyAxis(); }

void TWGraph_Base::Set_xLinOnly(bool Value) { SetXAxisValue(*this, &TWAxisX::Set_LinOnlyAxis, Value); }

TMinMaxRec TWGraph_Base::Get_xRange() const { return FXAxis->Get_Range(); }

void TWGraph_Base::Set_xRange(const TMinMaxRec& Value)
{
    SetXAxisValue(*this, &TWAxisX::Set_Range, Value);
    // Only the designer sees the new range at once. At run time a call such as SizeAxisAndUpdate
    // has to follow before the grid matches it.
    DesignTimeSizeAll();
}

double TWGraph_Base::Get_xLigShift() const { return FXAxis->Get_LigShift(); }

void TWGraph_Base::Set_xLigShift(double Value) { SetXAxisValue(*this, &TWAxisX::Set_LigShift, Value); }

TGraphStepRec TWGraph_Base::Get_xStep() const { return FXAxis->Get_Step(); }

void TWGraph_Base::Set_xStep(const TGraphStepRec& Value) { SetXAxisValue(*this, &TWAxisX::Set_Step, Value); }

void TWGraph_Base::ResetRange_xAxis()
{
    FXAxis->Reset_Range();
    DesignTimeSizeAll();
}

void TWGraph_Base::AutoRange(TGraphAxisSet aAxes)
{
    TGraphRangeRec r;
    Get_xRangeEx(r);
    // An x range that cannot be used is replaced even if the set does not name the axis, which is
    // what SizeAll counts on when it passes an empty set.
    if (!IsValidGraphRange(r) || aAxes.Contains(gar_xAxis)) AutoRange_xAxis(max_Full);
}

// An ordinate is also shown without data when its default range is active, so an empty graph can
// already carry its scale.
bool TWGraph_Base::ShowOrdiLeft() { return HasValuesLeft(true) || Get_DefRangeActive(gar_zLAxis); }

bool TWGraph_Base::ShowOrdiRight() { return HasValuesRight(true) || Get_DefRangeActive(gar_zRAxis); }

// ================================================================ x caption and header

QString TWGraph_Base::xAxisCaption() const
{
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    return FormatLegendUnitCaption(FXAxis->Get_GridError(), FXAxis->Get_AxisType() == dat_Date, g.UnitBracketType,
                                   Get_LegendFormat(gar_xAxis, true));
}

void TWGraph_Base::Place_xCaptionAndHeader()
{
    const TGraphRectRec& L = FGraphRects;
    const int32_t hLeg = FFontHeights[glg_Legends];
    const QString caption = xAxisCaption();
    const int32_t cx = FGraphCenter.x();
    if (Get_LegendLayout() == gll_Horiz) {
        // Under a circle the row is split at the centre: the axis caption runs to the right from
        // there, the marker text ends one legend height left of it and may reach back to the edge
        // of the picture.
        if (IsPolar() || IsBallon()) {
            FDrawAxisLegendList->AddLegend(cx, L.AxisLeg.Bottom, Sub(L.Env.Right, cx), TA_LEFT, false, caption,
                                           glt_xAxis, false);
            SetMarkerLegendPosition(Sub(cx, hLeg), L.AxisLeg.Bottom, Sub(Sub(cx, L.Env.Left), hLeg), TA_RIGHT);
        } else {
            int32_t textWidth = 0;
            if (HasGuiApplication()) {
                QFont f = FCanvasFont;
                f.setPointSize(std::max(1, FFontSizes[glg_Legends]));
                textWidth = QFontMetrics(f).horizontalAdvance(caption);
            }
            // The caption takes its text width plus three legend heights at the right end, the
            // marker text gets the rest. With a text of 60, a legend height of 14 and the graph
            // ending at 380 in a picture starting at 0, W is 102, and the marker text ends at 278
            // with 278 pixels to use. Without a GUI application nothing can be measured and the
            // text counts as 0.
            const int32_t W = Add(textWidth, Mul(3, hLeg));
            FDrawAxisLegendList->AddLegend(L.Graph.Right, L.AxisLeg.Bottom, W, TA_RIGHT, false, caption, glt_xAxis,
                                           false);
            SetMarkerLegendPosition(Sub(L.Graph.Right, W), L.AxisLeg.Bottom, Sub(Sub(L.Graph.Right, L.Env.Left), W),
                                    TA_RIGHT);
        }
    } else {
        // With vertical captions both texts are centred under the graph in two rows. The upper
        // one, for the marker, is the row that LayoutBottom left free by its marker height.
        const int32_t W = Sub(L.Graph.Right, L.Graph.Left);
        SetMarkerLegendPosition(L.Graph.Left, L.ExLeg.Bottom, W, TA_CENTER);
        FDrawAxisLegendList->AddLegend(L.Graph.Left, L.AxisLeg.Bottom, W, TA_CENTER, false, caption, glt_xAxis,
                                       false);
    }
    if (!Get_Has_Header()) return;
    // Counted back from the top of the band below the header. The layout put that band at header
    // height plus gap, so the gap ends up above the text: with O.Top 0, height 18 and gap 10 the
    // band starts at 28 and the text at 10.
    const int32_t Y = Sub(L.ExLeg.Top, FFontHeights[glg_Header]);
    const QString header = Get_GraphCaption();
    if (FStyleLayout->FGrid.HeaderAlign == ghat_LeftAligned) {
        if (IsPolar() || IsBallon()) {
            // The circle may begin well inside the picture, so a left-aligned header starts at the
            // picture's edge, a quarter spacer in, and may use its full width.
            int32_t sp = 0, sp2 = 0, sp4 = 0, sp23 = 0;
            DefaultSpacerParts(sp, sp2, sp4, sp23);
            FDrawAxisLegendList->AddLegend(Add(L.Env.Left, sp4), Y, Sub(SizeIncl(L.Env).W, sp4), TA_LEFT, false,
                                           header, glt_Header, false);
        } else {
            FDrawAxisLegendList->AddLegend(L.Graph.Left, Y, Get_GraphRectWidth(), TA_LEFT, false, header,
                                           glt_Header, false);
        }
    } else {
        FDrawAxisLegendList->AddLegend(L.Graph.Left, Y, Get_GraphRectWidth(), TA_CENTER, false, header, glt_Header,
                                       false);
    }
}

// ================================================================ grid snapping, hit tests, view

void TWGraph_Base::RoundToGridLines(THorizVertTypes aDir, int32_t aPos, bool aIsLargeStep, double& Value)
{
    TGraphRangeRec RE;
    if (aDir == hv_Horiz) Get_xRangeEx(RE);
    else if (aDir == hv_Vert) Get_yRangeEx(RE);
    else return;
    // The snapping uses the lines stored by the last Calc_GridAndAxes, so these must belong to the
    // range now in force. For a direction that is neither horizontal nor vertical the method has
    // already returned with Value unchanged.
    SnapToGridLines(RE.GR, RE.R, aPos, aDir, FDrawGridList_Main.get(), FDrawGridList_Sub1.get(),
                    FDrawGridList_Sub2.get(), aIsLargeStep, Value);
}

bool TWGraph_Base::RoundToGridLines(TDirTypes aDir, int32_t aPos, bool aIsLargeStep, double& Value)
{
    TGraphRangeRec RE;
    const bool horiz = aDir == dtLeft || aDir == dtRight;
    if (horiz) Get_xRangeEx(RE);
    else Get_yRangeEx(RE);
    // The range may run downwards, and std::clamp needs its bounds in ascending order.
    const double lo = std::min(RE.R.min, RE.R.max), hi = std::max(RE.R.min, RE.R.max);
    // Happens before the direction is checked, so Value may have been moved into the range even
    // when the call returns false.
    Value = std::clamp(Value, lo, hi);
    if (!horiz && aDir != dtTop && aDir != dtBottom) return false;
    // one step to the next grid value in the direction, kept only inside the range
    StepToGridLine(RE.GR, RE.R, aPos, aDir, FDrawGridList_Main.get(), FDrawGridList_Sub1.get(),
                   FDrawGridList_Sub2.get(), aIsLargeStep, Value);
    // A step beyond the end of the range is reported with false, but Value then holds the position
    // outside. The caller must look at the result before using it.
    return Value >= lo && Value <= hi;
}

TGraphAxisTypes TWGraph_Base::ScreenPointToGraphAxisType(QPoint aPoint)
{
    // Without a window there is nothing to convert, and the point is taken as already lying in
    // graph pixels.
    const QPoint p = FWindow ? FWindow->ScreenToClient(aPoint) : aPoint;
    return PointToGraphAxisType(p, FGraphType, FGraphRects.Graph, FGraphRects.LevelLeg);
}

TGraphViewRec TWGraph_Base::Get_GraphView()
{
    TGraphViewRec v;
    v.GraphType = FGraphType;
    v.xAxisType = FXAxis->Get_AxisType();
    v.xRange = FXAxis->Get_Range();
    v.xLigShift = FXAxis->Get_LigShift();
    v.xUnits = Get_Units(gar_xAxis, btReal);
    v.GraphRect = FGraphRects.Graph;
    v.Pol = Get_PolarData();
    v.HasLegend = HasLegends(false);
    return v;
}

// ================================================================ streaming and copying

void TWGraph_Base::StreamWriter(TWStreamer& S)
{
    // StreamReader must read the same fields in the same order, so a new field belongs at the end,
    // with a higher version number here and in ReadBegin.
    S.WriteBegin(4);
    S.WriteID(FID);
    // From version 3 on the reader passes over this and the ratio without using them, since the
    // style block is stored too. They have to stay, because the fields behind them are found by
    // position.
    S.WriteType(FStyleLayout->FGrid.SizingType);
    S.WriteZahl(FStyleLayout->FGrid.AspectRatio);
    S.WriteString(FInfoStr);
    FXAxis->StreamWriter(S);
    FStyleLayout->StreamWriter(S);
    S.WriteType(FGraphType);
    S.WriteEnd();
}

void TWGraph_Base::StreamReader(TWStreamer& S, bool WithID)
{
    const int32_t v = S.ReadBegin(4);
    int64_t id = FID;
    S.ReadID(id);
    // The stored ID is read in any case to move on in the stream, but taken only on request. A
    // copy made by Assign keeps its own, so two living graphs do not share one.
    if (WithID) FID = LoadedUniqueID(id);
    uint32_t sizing = gsz_Window;
    S.ReadCardinal(sizing, 2);
    S.ReadDummyBytes(4, 0, 1);
    double aspect = FStyleLayout->FGrid.AspectRatio;
    S.ReadZahl(aspect);
    S.ReadString(FInfoStr);
    FXAxis->StreamReader(S);
    if (v >= 3) FStyleLayout->StreamReader(S);
    uint32_t type = FGraphType;
    S.ReadCardinal(type, 4);
    S.ReadEnd();
    // Blocks before version 4 do not supply a type, and a number outside the known types is
    // ignored; the graph then keeps the type it has. The check has to stand before the cast to the
    // enumeration.
    if (v >= 4 && type < static_cast<uint32_t>(GraphTypeCount)) FGraphType = static_cast<TGraphTypes>(type);
    if (v < 3) {
        // older blocks carry the style's sizing here
        FStyleLayout->FGrid.SizingType =
            (v >= 2 && sizing <= gsz_AspectRatio) ? static_cast<TGraphSizingTypes>(sizing) : gsz_Window;
        FStyleLayout->FGrid.AspectRatio = aspect;
    }
}

// Belongs after StreamReader, as in Assign: the icons are described by the style, which is known
// only when the stream has been read.
void TWGraph_Base::AfterLoad()
{
    Load_UserIcons();
    FXAxis->AfterLoad();
}

void TWGraph_Base::Initialize() { FXAxis->Initialize(FGraphType); }

void TWGraph_Base::Clear()
{
    // Drops lines, captions and pictures; style, x axis and ID are kept.
    Clear_Data();
    Clear_UserIcons();
}

void TWGraph_Base::Clear_Data()
{
    for (TDrawGridList* l : {FDrawGridList_Main.get(), FDrawGridList_Sub1.get(), FDrawGridList_Sub2.get(),
                             FDrawGridList_Phase.get()})
        l->Clear();
    FDrawAxisLegendList->Clear();
}

void TWGraph_Base::StreamWriter_GraphProperties(TWStreamer& S)
{
    // Held for the whole block, as in the reader. This block has a version number of its own and
    // leaves out ID, sizing and graph type, so it cannot be exchanged with the one of
    // StreamWriter.
    TGlobalLockGuard lock;
    S.WriteBegin(1);
    S.WriteString(FInfoStr);
    FXAxis->StreamWriter(S);
    FStyleLayout->StreamWriter(S);
    S.WriteEnd();
}

void TWGraph_Base::StreamReader_GraphProperties(TWStreamer& S)
{
    TGlobalLockGuard lock;
    S.ReadBegin(1);
    S.ReadString(FInfoStr);
    FXAxis->StreamReader(S);
    FStyleLayout->StreamReader(S);
    S.ReadEnd();
}

void TWGraph_Base::AssignGraphProperties(TWGraph_Base* Source)
{
    if (!Source || Source == this) return;
    TGlobalLockGuard lock;
    const TGraphTypes T = FGraphType;
    try {
        FStyleLayout->Assign(*Source->FStyleLayout);
        // The style keeps settings per graph type. After the plain copy those of the source's type
        // are carried over to this graph's type, so a polar graph can take its look from a
        // Cartesian one and remain polar.
        FStyleLayout->Copy_GraphType(Source->FGraphType, T);
        FInfoStr = Source->FInfoStr;
        // The axis has no direct copy here; it is written to memory and read back. The block
        // around it supplies the version that the reader expects, and Reset goes back to the start
        // before reading.
        auto M = TWStreamer::Create_Memory();
        M->WriteBegin(1);
        Source->FXAxis->StreamWriter(*M);
        M->WriteEnd();
        M->Reset();
        M->ReadBegin(1);
        FXAxis->StreamReader(*M);
        M->ReadEnd();
    } catch (...) {
        // Both ways out pass through Set_GraphType, which also marks the graph as changed. That is
        // right after a failure too, because style and text may already have been replaced.
        Set_GraphType(T);
        throw;
    }
    Set_GraphType(T);
}

void TWGraph_Base::Assign(TWGraph_Base* Source)
{
    // The test for the graph itself must come before Clear, which would otherwise empty the source
    // before it is written.
    if (!Source || Source == this) return;
    Clear();
    auto M = TWStreamer::Create_Memory();
    Source->StreamWriter(*M);
    M->Reset();
    StreamReader(*M, false);
    AfterLoad();
}

void TWGraph_Base::Assign_Style(const TGraphStyle_Layout& aStyle, bool aWithLegends, bool aWithDefRanges)
{
    // Copied before Assign overwrites the whole style, and put back afterwards if the captions are
    // to stay.
    const TStyleLegendsRec legends = FStyleLayout->FLegends;
    FStyleLayout->Assign(aStyle);
    if (!aWithLegends) FStyleLayout->FLegends = legends;
    if (aWithDefRanges) FXAxis->Assign_Style_DefRange();
    // The handler takes a pointer that is not const, although the caller's style is. It must only
    // read from it.
    if (FOnAssignStyleForSibling)
        FOnAssignStyleForSibling(this, const_cast<TGraphStyle_Layout*>(&aStyle), aWithLegends, aWithDefRanges);
}

// The new graph enters the registry through its constructor and leaves it when the caller's
// pointer lets go of it.
std::unique_ptr<TWGraph_Base> TWGraph_Base::NewEmptyGraph() const { return std::make_unique<TWGraph_Base>(); }

// ================================================================ graph files

bool TWGraph_Base::SaveGraphFile()
{
    TGraphFileDialogRequest r;
    r.Save = true;
    r.Filter = ResStr(XGStr::SGraphFileFilter);
    r.DefaultExt = ResStr(XGStr::SGraphFileExt);
    r.InitialDir = ReadGraphInitialDir();
    // False means that the user closed the dialog. A failure to write is reported by an exception,
    // so the two cases stay apart.
    if (!ExecuteGraphFileDialog(r)) return false;
    // The folder is remembered before the file is written, so the next dialog opens there even
    // after a failed attempt.
    WriteGraphInitialDir(QFileInfo(r.FileName).absolutePath());
    try {
        WriteGraphFile(*this, r.FileName);
        return true;
    } catch (const Exception& e) {
        // The platform's own exception is caught first, since it brings its message as ready text;
        // others have theirs converted.
        throw Exception(UnableToSaveText(e.Message()));
    } catch (const std::exception& e) {
        throw Exception(UnableToSaveText(ExceptionText(e)));
    }
}

bool TWGraph_Base::OpenGraphFile()
{
    TGraphFileDialogRequest r;
    r.Save = false;
    r.Filter = ResStr(XGStr::SGraphFileFilter);
    r.DefaultExt = ResStr(XGStr::SGraphFileExt);
    r.InitialDir = ReadGraphInitialDir();
    if (!ExecuteGraphFileDialog(r)) return false;
    WriteGraphInitialDir(QFileInfo(r.FileName).absolutePath());
    try {
        // Reading does not mark anything as changed here. Execute_Open does that, and only when a
        // file was really opened.
        ReadGraphFile(*this, r.FileName);
        return true;
    } catch (const Exception& e) {
        throw Exception(UnableToOpenText(r.FileName, e.Message()));
    } catch (const std::exception& e) {
        throw Exception(UnableToOpenText(r.FileName, ExceptionText(e)));
    }
}

// ================================================================ notifications

void TWGraph_Base::Set_Modified()
{
    // Values set in the designer or while a file is being read are not changes by the user. At
    // other times a handler takes the place of the project-wide flag, so only one of them is
    // notified.
    if (FDesigning || FLoading) return;
    if (FOnSetModified) FOnSetModified(this);
    else SetProjectModified();
}

void TWGraph_Base::NotifyRangeSet(TGraphRangeTypes RangeType)
{
    if (FOnRangeSet) FOnRangeSet(this, RangeType);
}

void TWGraph_Base::NotifyRangeSetForSibling(TGraphRangeTypes RangeType)
{
    if (FOnRangeSetForSibling) FOnRangeSetForSibling(this, RangeType);
}

void TWGraph_Base::NotifyLegendForSibling(TGraphAxisTypes GraphAxisType)
{
    if (FOnLegendForSibling) FOnLegendForSibling(this, GraphAxisType);
}

void TWGraph_Base::NotifyDataPropForSibling(const TDataPropRec& aDataProp)
{
    if (FOnDataPropForSibling) FOnDataPropForSibling(this, aDataProp);
}

void TWGraph_Base::PostToHostingForm(uint32_t Msg, WPARAM WParam, LPARAM LParam)
{
    // Checked before the hooks are asked, so a bad parameter is reported even when no form is
    // there.
    if (LParam < 0) throw ERangeError();
    void* obj = nullptr;
    // The contour hook comes first and the balloon hook is asked only if the other is not set. If
    // neither supplies an object, nothing is posted. The pointer travels as void* and is cast back
    // to QObject*, so a hook must store a QObject* and not the address of another base of its
    // form.
    if (FOnPointerToHostingContourForm) FOnPointerToHostingContourForm(this, 0, QString(), obj);
    else if (FOnPointerToHostingBallonForm) FOnPointerToHostingBallonForm(this, 0, QString(), obj);
    // the hosting forms hand their window as the object that takes messages
    if (obj) PostMessage(static_cast<QObject*>(obj), Msg, WParam, LParam);
}

void* TWGraph_Base::Get_PointerToHostingRichView()
{
    void* obj = nullptr;
    if (FOnPointerToHostingRichView) FOnPointerToHostingRichView(this, 0, QString(), obj);
    return obj;
}

void TWGraph_Base::UpdateGraph() { UpdateGraph(GraphAxesAll); }

void TWGraph_Base::UpdateGraph_Values() { UpdateGraph(GraphAxesValues); }

void TWGraph_Base::UpdateGraph(TGraphAxisSet AutoRangeSet)
{
    (void)AutoRangeSet;
    // The base graph leaves the choice of axes unused and only passes the wish on, so both
    // variants above end in the same call.
    if (FOnUpdateGraph) FOnUpdateGraph(this);
}

void TWGraph_Base::TransposeSphAngles()
{
    if (TCurveDataListBase* list = Get_CurveDataList()) {
        list->TransposeSphAngles();
        // Swapping the angles exchanges what belongs to the y direction, so its range is checked
        // again afterwards.
        list->Check_YRange();
    }
}

void TWGraph_Base::LayoutChanged()
{
    // SizeAll loads the icons only when both are missing. Clearing them first makes a changed
    // style show its new ones.
    Clear_UserIcons();
    SizeAllAndUpdate();
    if (FOnLayoutChanged) FOnLayoutChanged(this);
}

// ================================================================ commands

bool TWGraph_Base::Execute_Open()
{
    const bool opened = OpenGraphFile();
    if (opened) Set_Modified();
    return opened;
}

bool TWGraph_Base::Execute_Save() { return SaveGraphFile(); }

void TWGraph_Base::Execute_ExportAsPicture()
{
    if (ShowGraphInPictureWindow) ShowGraphInPictureWindow(this);
}

void TWGraph_Base::Execute_Import(bool aWantsHere, QPoint aPopupPoint)
{
    if (!IsMainFormReady()) return;
    const TGraphAxisTypes axis = aWantsHere ? ScreenPointToGraphAxisType(aPopupPoint) : gar_DontCare;
    // The message carries the server handle and not the address. It is dealt with later, when the
    // graph may already be gone, and a handle can then simply be found to be unknown.
    PostMsgToMainForm(WM_GraphImport, axis, static_cast<uint32_t>(FGraphServerHandle));
}

void TWGraph_Base::Execute_Export()
{
    if (IsMainFormReady()) PostMsgToMainForm(WM_GraphExport, 0, static_cast<uint32_t>(FGraphServerHandle));
}

void TWGraph_Base::Execute_Paste(bool aWantsHere, QPoint aPopupPoint)
{
    // The graph tries its own items first, even when the main form is not ready. Only if nothing
    // was pasted does the main form get the task, with the axis under the mouse or gar_DontCare.
    if (Paste_GraphItems(aWantsHere, aPopupPoint) || !IsMainFormReady()) return;
    const TGraphAxisTypes axis = aWantsHere ? ScreenPointToGraphAxisType(aPopupPoint) : gar_DontCare;
    PostMsgToMainForm(WM_GraphPaste, axis, static_cast<uint32_t>(FGraphServerHandle));
}

// ================================================================ input

void TWGraph_Base::MouseDown()
{
    if (FWindow && !FWindow->HasFocus()) FWindow->SetFocus();
}

void TWGraph_Base::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    MouseDown();
}

void TWGraph_Base::MouseUp()
{
    if (FWindow && FWindow->HasMouseCapture()) FWindow->ReleaseMouseCapture();
}

void TWGraph_Base::CaptureChanged(bool aToThisWindow, bool aCtrlDown)
{
    // Only the loss of the capture matters; gaining it needs no action.
    if (!aToThisWindow) CaptureReleased(aCtrlDown);
}

void TWGraph_Base::CaptureReleased(bool CtrlDown)
{
    (void)CtrlDown;
    // Tested first, because the capture may already have gone elsewhere and must then not be taken
    // away from its new owner.
    if (FWindow && FWindow->HasMouseCapture()) FWindow->ReleaseMouseCapture();
}

void TWGraph_Base::CancelMode()
{
    if (FGraphActive) Invalidate();
}

void TWGraph_Base::FocusChanged(const void* aFocused)
{
    const void* legend = GetLegendObject();
    // The graph also counts as active while its legend has the focus. Both null tests are needed:
    // without them a missing focus would match a missing legend.
    FGraphActive = aFocused != nullptr && (aFocused == this || (legend != nullptr && aFocused == legend));
}

void TWGraph_Base::FocusIn() { Invalidate(); }

void TWGraph_Base::FocusOut() { Invalidate(); }

void TWGraph_Base::KeyDown(int aKey, bool aShiftKey, bool aCtrlKey)
{
    (void)aShiftKey;
    // Shift and Ctrl are left out, so pressing them alone does not reset the cursor during a mouse
    // action. This step runs even when the keyboard commands below are switched off.
    if (aKey != Qt::Key_Shift && aKey != Qt::Key_Control && FWindow) FWindow->ResetCursor();
    if (FNoDialogs || FNoKeyBoard) return;
    if (aKey != Qt::Key_Return && aKey != Qt::Key_Enter) return;
    if (aCtrlKey) Execute_Something();
    else Execute_Range(gar_DontCare);
}

TObject* TWGraph_Base::DragStart()
{
    // The graph owns the drag object. The pointer returned is good until DragEnd, the next
    // DragStart or the end of the graph, and it is null when no hook is installed.
    FGraphDragObj = CreateGraphDragObject ? CreateGraphDragObject(this) : nullptr;
    return FGraphDragObj.get();
}

void TWGraph_Base::DragEnd() { FGraphDragObj.reset(); }

void TWGraph_Base::DragDrop(TObject* aSource, QPoint aScreenPos)
{
    if (!aSource || !DragOver(aSource)) return;
    // The position must be stored before Do_DragDrop, which gets only the object. DragOver is
    // asked once more above, so a source that is no longer accepted is dropped without effect.
    if (auto* drag = dynamic_cast<TDragObject*>(aSource)) drag->DragTargetPos = aScreenPos;
    Do_DragDrop(aSource);
}

// ================================================================ other virtual operations

TCurveDataBase* TWGraph_Base::Get_CurveOnID(int64_t anID)
{
    TCurveDataListBase* list = Get_CurveDataList();
    // A graph without a data list answers null, the same as for an unknown ID.
    return list ? list->Get_CurveOnID(anID) : nullptr;
}

TCurveDataBase* TWGraph_Base::Get_CurveOnLinkIDStr(const QString& aLinkIDStr)
{
    TCurveDataListBase* list = Get_CurveDataList();
    return list ? list->Get_CurveOnLinkIDStr(aLinkIDStr) : nullptr;
}

bool TWGraph_Base::GetLegendRect(TIntRect& aRect)
{
    // The rectangle is filled in any case with the graph area; the result tells whether there are
    // legends to place in it.
    aRect = FGraphRects.Graph;
    return HasLegends(false);
}

bool TWGraph_Base::Get_SelMarker_Value(TBodeTypes aBodeType, bool aKeepContPhase, T2Vector& aAbsc, Complex& aValue)
{
    (void)aBodeType, (void)aKeepContPhase;
    // The base graph has no markers. The outputs are still reset, so a caller that overlooks the
    // result reads zeros and not old values.
    aAbsc = T2Vector{};
    aValue = Complex{};
    return false;
}
