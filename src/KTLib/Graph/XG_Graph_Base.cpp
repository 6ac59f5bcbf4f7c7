#include "XG_Graph_Base.h"

#include "XG_Graph_Axis.h"
#include "XG_Grid_Drawing.h"
#include "XG_Ranging.h"

#include "CheckedInt.h"
#include "SysUtils.h"
#include "W_ProcsCanvas.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

TWHRec CurrentScreenSize()
{
    if (HasGuiApplication())
        if (QScreen* s = QGuiApplication::primaryScreen()) return {s->size().width(), s->size().height()};
    return {0, 0};
}

int32_t Add(int32_t a, int32_t b) { return CheckedAdd<int32_t>(a, b); }
int32_t Sub(int32_t a, int32_t b) { return CheckedSub<int32_t>(a, b); }
int32_t Mul(int32_t a, int32_t b) { return CheckedMul<int32_t>(a, b); }

/// The platform's multiply-divide; a result that does not fit is a range error.
int32_t MulDivChecked(int32_t a, int32_t b, int32_t c)
{
    if (c == 0) throw ERangeError();
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t q = static_cast<int64_t>(RoundHalfAway(static_cast<double>(p) / c));
    if (q < INT32_MIN || q > INT32_MAX) throw ERangeError();
    return static_cast<int32_t>(q);
}

int32_t RoundToInt32(double x)
{
    if (!(x > -2147483648.0 && x < 2147483647.0)) throw ERangeError();
    return static_cast<int32_t>(RoundHalfEven(x));
}

/// Width and height of a rectangle, both edges counted, checked.
TWHRec SizeIncl(const TIntRect& r) { return {Add(Sub(r.Right, r.Left), 1), Add(Sub(r.Bottom, r.Top), 1)}; }

} // namespace

// ================================================================ construction

TWGraph_Base::TWGraph_Base()
{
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
        FDrawGridList_Main->SetGridLineType(ggl_GraphGrid0);
        FDrawGridList_Sub1->SetGridLineType(ggl_GraphGrid1);
        FDrawGridList_Sub2->SetGridLineType(ggl_GraphGrid2);
        FDrawGridList_Phase->SetGridLineType(ggl_GraphGridPhase);
        FDrawAxisLegendList = std::make_unique<TDrawAxisLegendList>(this);
        FXAxis = std::make_unique<TWAxisX>(this);
        FGraphRects = InitGraphRectRec(Get_ClientRect());
    } catch (...) {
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
    } catch (...) {
    }
    GraphServer().Remove_Graph(this);
}

void TWGraph_Base::Set_GraphType(TGraphTypes aValue) { FGraphType = aValue; }

void TWGraph_Base::Set_Size(int32_t aWidth, int32_t aHeight)
{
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
    if (FDesigning || FLoading) {
        SizeAll();
        Invalidate();
        return;
    }
    if (HandleAllocated()) PostMessage(FWindow->Get_MessageTarget(), WM_GraphSizing, 0, 0);
}

intptr_t TWGraph_Base::WMGraphSizing()
{
    if (HandleAllocated() && !FLoading && PendingMessageCount(FWindow->Get_MessageTarget(), WM_GraphSizing) == 0) {
        // a burst of resize steps costs one layout: only the last message lays out
        FSizing = true;
        try {
            SizeAll();
        } catch (...) {
            FSizing = false;
            throw;
        }
        FSizing = false;
        Invalidate();
    }
    return 1;
}

bool TWGraph_Base::HandleMessage(TWinMessageEvent& aMessage)
{
    if (aMessage.Msg() != WM_GraphSizing) return false;
    aMessage.SetResult(WMGraphSizing());
    return true;
}

// ================================================================ size and type queries

TIntRect TWGraph_Base::Get_OuterRect() const { return FIsExternalScreen ? FOuterRect : Get_ClientRect(); }

TWHRec TWGraph_Base::Get_OuterRectSize() const { return SizeIncl(Get_OuterRect()); }

int32_t TWGraph_Base::Get_OuterRectWidth() const { return Get_OuterRectSize().W; }

int32_t TWGraph_Base::Get_OuterRectHeight() const { return Get_OuterRectSize().H; }

int32_t TWGraph_Base::Get_GraphRectWidth() const
{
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
    const int32_t side = std::min(Get_GraphRectWidth(), Get_GraphRectHeight());
    const int32_t p = std::max(2, std::min(MulDivChecked(1, Get_Spacer(), 3), side / 30));
    return {p, Mul(2, p)};
}

int32_t TWGraph_Base::Get_Spacer() const
{
    const TStyleSpacingRec& s = FStyleLayout->FSpacing;
    if (s.Spacer > 0) return MarginUnitsToPixels(s.Units, s.Spacer);
    return DefaultSpacer();
}

void TWGraph_Base::Get_SpacerParts(int32_t& sp, int32_t& sp2, int32_t& sp4, int32_t& sp23) const
{
    sp = Get_Spacer();
    sp2 = sp / 2;
    sp4 = sp / 4;
    sp23 = MulDivChecked(2, sp, 3);
}

TIntRect TWGraph_Base::Get_Space() const
{
    const TStyleSpacingRec& s = FStyleLayout->FSpacing;
    return {MarginUnitsToPixels(s.Units, s.NumLegLeft), MarginUnitsToPixels(s.Units, s.Top),
            MarginUnitsToPixels(s.Units, s.NumLegRight), MarginUnitsToPixels(s.Units, s.Bottom)};
}

int32_t TWGraph_Base::Get_LevelLegendWidth() const
{
    const TStyleSpacingRec& s = FStyleLayout->FSpacing;
    return MarginUnitsToPixels(s.Units, s.ContourLevelLegendWidth);
}

TGraphLegendLayoutTypes TWGraph_Base::Get_LegendLayout() const { return FStyleLayout->FGrid.LegendLayout; }

bool TWGraph_Base::IsRightOrdiDetached() const { return FStyleLayout->FGrid.RightOrdi != gro_Coupled; }

T4Point TWGraph_Base::Get_PolarData() const
{
    const TIntRect& G = FGraphRects.Graph;
    T4Point p;
    p.PolarType = FXAxis ? FXAxis->Get_PolarType() : dpt_Full;
    switch (p.PolarType) {
    case dpt_Full:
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
    if (IsPolar() || IsBallon()) return true;
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    return g.SizingType == gsz_AspectRatio && g.AspectRatio > 0;
}

double TWGraph_Base::Get_AspectRatio() const
{
    if (IsPolar()) return (FXAxis ? FXAxis->Get_PolarType() : dpt_Full) == dpt_Full ? 1.0 : 0.5;
    if (IsBallon()) return 1.0;
    const TStyleGridStyleRec& g = FStyleLayout->FGrid;
    return g.SizingType == gsz_AspectRatio ? g.AspectRatio : 0.0;
}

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
    if (e.PaintType == bp_Opaque) return {bp_Opaque, BkGroundHSLToColor(e)};
    const TBkGroundHSLRec& bk = g.BkGroundHSLs[gbk_BkGround];
    const bool inner = aItem == gbk_GraphRect || aItem == gbk_Handles || aItem == gbk_Sliders;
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
    if (aCleanLegend) aFormat.LegendStr = StripUserLegendMark(aFormat.LegendStr);
}

TGridStyleTypes TWGraph_Base::Get_GridStyle() const { return FStyleLayout->FGrid.GridStyles[FGraphType]; }

bool TWGraph_Base::IsGridLineVisible(TGraphGridLevelTypes aLevel) const
{
    const uint32_t base = IsContour() ? ggl_ContourGrid0 : ggl_GraphGrid0;
    const auto kind = static_cast<TGraphGridLineTypes>(base + std::min<uint32_t>(aLevel, glt_Sub2));
    return Get_GridLineColor(kind).PaintType != gp_Transparent;
}

void TWGraph_Base::Get_xRangeEx(TGraphRangeRec& RE)
{
    InitGraphRangeRec(RE);
    RE.GraphType = FGraphType;
    RE.GraphAxisType = gar_xAxis;
    RE.AxisType = FXAxis->Get_AxisType();
    RE.LigShift = FXAxis->Get_LigShift();
    RE.Step = FXAxis->Get_Step();
    TGraphLegendFormatRec f;
    Get_LegendFormat(f, gar_xAxis, false);
    RE.DeciUnits = f.DeciUnits;
    RE.IsEng = f.DeciUnits.U == ut_Eng;
    RE.R = FXAxis->Get_Range();
    RE.GridError = FXAxis->Get_GridError();
    RE.IsShifting = FXAxis->Get_RangeShifting();
    RE.LogDyn = FStyleLayout->FGrid.LogDynAbsc;
    RE.GR = FGraphRects.Graph;
    RE.NLR = FGraphRects.NumLeg;
    RE.Spacer = Get_Spacer();
    RE.GRR = RightOrdiRect(FStyleLayout->FGrid.RightOrdi, RE.GR, RE.NLR, RE.Spacer);
    RE.Pol = Get_PolarData();
    CalcGraphRangeRaster(RE);
}

void TWGraph_Base::Get_yRangeEx(TGraphRangeRec& RE) { InitGraphRangeRec(RE); }

void TWGraph_Base::Get_zLRangeEx(TGraphRangeRec& RE) { InitGraphRangeRec(RE); }

void TWGraph_Base::Get_zRRangeEx(TGraphRangeRec& RE) { InitGraphRangeRec(RE); }

void TWGraph_Base::SizeAxis_Horiz(TGraphRangeRec&, double, int32_t, TGraphGridLevelTypes, bool) {}

void TWGraph_Base::SizeAxis_VertLeft(TGraphRangeRec&, double, int32_t, TGraphGridLevelTypes, bool) {}

void TWGraph_Base::SizeAxis_OrdiRight_Cartesian(TGraphRangeRec&, double, int32_t, TGraphRightOrdiTypes,
                                                TGraphGridLevelTypes, bool)
{
}

void TWGraph_Base::SizeAxis_OrdiBoth_Cartesian(TGraphRangeRec&, TGraphRangeRec&, double, double, int32_t,
                                               TGraphGridLevelTypes, bool)
{
}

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
}

void TWGraph_Base::Paint(QPainter& aCanvas)
{
    if (!FBmp32.Empty()) aCanvas.drawImage(0, 0, FBmp32.Image());
}

// ================================================================ layout

void TWGraph_Base::SizeAll()
{
    if (HandleAllocated()) FBmp32.SetSize(FWidth, FHeight);
    if (!FUserIcons_Pic1.HasGraphic() && !FUserIcons_Pic2.HasGraphic()) Load_UserIcons();
    AutoRange(TGraphAxisSet{});
    Prepare_Layout();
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
    if (FDesigning && !FLoading) SizeAllAndUpdate();
}

void TWGraph_Base::SizeAxisAndUpdate()
{
    Calc_GridAndAxes();
    Update_GridBitmap();
}

int32_t TWGraph_Base::Setup_Fonts(TWHRec EnvSize)
{
    const TStyleGraphFontRec& sf = FStyleLayout->FFont;
    const int32_t base = sf.Size > 0 ? sf.Size : GraphDefaultFontSize;
    FCanvasFont.setFamily(sf.Name.isEmpty() ? GraphDefaultFontName : sf.Name);
    FCanvasFont.setPointSize(base);
    int32_t fs = base;
    if (sf.SizeGraphDyn && HasGuiApplication()) {
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter p(&scratch);
        p.setFont(FCanvasFont);
        fs = FitFontSizeToBox(p, EnvSize);
    }
    FFontScaleParameter = static_cast<double>(fs) / base;
    const int32_t ppi = ScreenPixelsPerInch();
    for (int k = 0; k < GraphLegendTypeCount; ++k) {
        const int32_t styleSize = Add(base, sf.Fonts[static_cast<size_t>(k)].SizeDiff);
        const int32_t size = std::max(2, RoundToInt32(styleSize * FFontScaleParameter));
        FFontSizes[static_cast<size_t>(k)] = size;
        FCanvasFont.setPointSize(size);
        // the platform's font height: points at the screen's resolution
        FFontHeights[static_cast<size_t>(k)] = std::abs(MulDivChecked(size, ppi, 72));
    }
    return fs;
}

void TWGraph_Base::Setup_LegendSizes()
{
    const TIntRect O = Get_OuterRect();
    const int32_t fs0 = Setup_Fonts(SizeIncl(O));
    Layout_GraphType(gsd_Fixed, O, TWHRec{0, 0}, FGraphRects);
    // fonts that follow the graph size are fitted to the picture once more
    if (FStyleLayout->FFont.SizeGraphDyn && Setup_Fonts(SizeIncl(FGraphRects.Env)) != fs0)
        Layout_GraphType(gsd_Fixed, O, TWHRec{0, 0}, FGraphRects);
    const TIntRect& G = FGraphRects.Graph;
    FGraphCenter = QPoint((static_cast<int64_t>(G.Left) + G.Right) / 2, (static_cast<int64_t>(G.Top) + G.Bottom) / 2);
}

void TWGraph_Base::SizeLayout_CalcOnly(TGraphSizingDirTypes CalcDir, TWHRec GSize, TWHRec& NewEnvSize)
{
    TWHRec requested{0, 0};
    if (static_cast<int64_t>(GSize.W) + GSize.H < 1) {
        if (NewEnvSize.W < 1 && NewEnvSize.H < 1) NewEnvSize = {30, 30};
        if (!Get_AspectRatioEnabled()) return;
    } else {
        requested = FitSizeToAspect(GSize, CalcDir, Get_AspectRatio());
        NewEnvSize = {RoundToInt32(std::max(30, requested.W) * 1.1), RoundToInt32(std::max(30, requested.H) * 1.1)};
    }
    const int32_t fs0 = Setup_Fonts(NewEnvSize);
    TIntRect R = Get_OuterRect();
    TGraphRectRec scratch;
    for (int pass = 0; pass < 2; ++pass) {
        R.Right = Sub(Add(R.Left, NewEnvSize.W), 1);
        R.Bottom = Sub(Add(R.Top, NewEnvSize.H), 1);
        Layout_GraphType(CalcDir, R, requested, scratch);
        NewEnvSize = SizeIncl(scratch.Env);
        if (!FStyleLayout->FFont.SizeGraphDyn) break;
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
    return Get_Has_Header() ? Add(FFontHeights[glg_Header], aSpacerPart) : 0;
}

void TWGraph_Base::Layout_GraphType(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested,
                                    TGraphRectRec& aRects)
{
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
    const bool outside = gs == gs_Outside || gs == gs_OutsideTicks;
    const bool detached = IsRightOrdiDetached();
    const bool showLeft = ShowOrdiLeft(), showRight = ShowOrdiRight();
    TGraphLegendFormatRec fL, fR;
    Get_LegendFormat(fL, gar_zLAxis, false);
    Get_LegendFormat(fR, gar_zRAxis, false);
    const int32_t wL = M.Left != 0 ? M.Left : (outside && showLeft) ? Mul(Add(fL.DeciUnits.D, 2), hNum) : sp;
    const int32_t wR =
        M.Right != 0 ? M.Right : ((outside || detached) && showRight) ? Mul(Add(fR.DeciUnits.D, 2), hNum) : sp;

    L.Env.Top = O.Top;
    L.ExLeg.Top = Add(O.Top, H);
    L.AxisLeg.Top = horiz ? Add(Add(L.ExLeg.Top, hLeg), sp2) : L.ExLeg.Top;
    L.NumLeg.Top = L.AxisLeg.Top;
    L.Graph.Top = Add(L.NumLeg.Top, sp);

    LayoutBottom(L, O, horiz, hLeg, hMark, hNum, sp2, sp4);
    LayoutLeft(L, O, horiz, wL, hLeg, sp2, sp23);

    L.Env.Right = L.AnnotLeg.Right = L.AxisLeg.Right = O.Right;
    L.NumLeg.Right = horiz ? Sub(L.AxisLeg.Right, wR) : Sub(Sub(Sub(L.AxisLeg.Right, wR), hLeg), sp2);
    L.Graph.Right = (showRight && detached) ? Sub(L.NumLeg.Right, Add(sp, sp2)) : Sub(L.NumLeg.Right, sp23);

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
    const int32_t wN = M.Left != 0 ? M.Left : Mul(3, hNum);

    L.Env.Top = O.Top;
    L.ExLeg.Top = Add(O.Top, H);
    L.AxisLeg.Top = Add(Add(L.ExLeg.Top, hLeg), sp2);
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
    L.NumLeg.Right = Sub(Sub(L.AxisLeg.Right, wLev), sp);
    L.Graph.Right = Sub(L.NumLeg.Right, sp);

    ApplyAspectToLayout(aDir, Get_AspectRatio(), O, aRequested, L);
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
    FGraphServerHandles = CheckedAdd<int32_t>(FGraphServerHandles, 1);
    aGraph->FGraphServerHandle = FGraphServerHandles;
}

void TWGraph_Server::Remove_Graph(TWGraph_Base* aGraph)
{
    const auto it = std::find(FGraphs.begin(), FGraphs.end(), aGraph);
    if (it != FGraphs.end()) FGraphs.erase(it);
}

TWGraph_Base* TWGraph_Server::Get_GraphOnID(int64_t anID) const
{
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
    return g ? g->Get_ID() : 0;
}

TWGraph_Server& GraphServer()
{
    // never destroyed: graphs that outlive static destruction still find it
    static TWGraph_Server* server = new TWGraph_Server;
    return *server;
}
