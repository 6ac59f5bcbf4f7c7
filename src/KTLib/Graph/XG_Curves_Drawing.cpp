/*
 * Turns curves into pixel lines and paints them as lines, spikes or bars. The MapGraphData methods
 * add one draw curve per shown component of each visible curve and store its pixels; Paint later
 * works from these pixels, so mapping has to come first. The list's Paint picks a SelMode for each
 * draw curve (-1 lightened, 0 plain, 1 emphasised), and the draw curve then chooses its outline
 * kind. Setup_Pen opens each of the paint methods, because it also stores the colour, width,
 * spacer and symbol settings that the later steps read.
 */
#include "XG_Curves_Drawing.h"

#include "W_Math0.h"
#include "W_ProcsCanvas.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Curves_Mapping.h"
#include "XG_Graph_Base.h"
#include "XG_Grid_Drawing.h"

#include "Platform/SysColors.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int32_t GreyLevel = 230;

const TStyleCurveRec& CurveStyle(const TWGraph_Base* g) { return g->Get_LayoutStyle().FCurves; }

} // namespace

// For the three kinds with a phase, the second component gets a fixed scale of -200 to 200,
// whatever the range of the first; other kinds draw both components on zRange.
TMinMaxRec Get_SecondCurveRange(TBodeTypes BodeType, const TMinMaxRec& zRange)
{
    switch (BodeType) {
    case btAmplPhase:
    case btMagPhase:
    case btLevelPhase: return {-200, 200};
    default: return zRange;
    }
}

// ================================================================ TDrawCurve

TDrawCurve::TDrawCurve(TWGraph_Base* aGraph, QPoint Pol, bool IsMainCurve, bool HasDots, TCurveDataGraph* aCurve)
    : FPol(Pol), FGraph(aGraph), FIsMainCurve(IsMainCurve), FCD(aCurve)
{
    (void)HasDots; // handle points are never created: curves are not edited by their pixels
    // A cartesian graph gets room for two pixels per point and a count of 0 until FixCurveLine
    // sets the real one; otherwise there is one pixel per point and the count is final at once.
    // For 500 points that is 1000 places with count 0, or 500 places with count 500.
    const int32_t n = aCurve ? std::max(aCurve->Get_NumPoints(), 0) : 0;
    FCurveLine.resize(size_t(n) * (aGraph && aGraph->IsCartesian() ? 2 : 1));
    FCount = aGraph && aGraph->IsCartesian() ? 0 : n;
}

bool TDrawCurve::IsSelected() const
{
    return FCD && FGraph && FGraph->IsCurveGraph() && FCD->Get_Selected();
}

// Drops the spare places left after mapping; a negative count is taken as 0.
void TDrawCurve::FixCurveLine(int32_t NumPoints)
{
    FCount = std::max(NumPoints, 0);
    FCurveLine.resize(size_t(FCount));
}

void TDrawCurve::Check_DrawDimmed()
{
    // A limit of 0 or below turns the size test off. The test reads FCount, so on cartesian graphs
    // it must run after FixCurveLine.
    const int32_t limit = GraphCurveDefaults.CurveSelDrawLimit;
    FDrawDimmed = CurveStyle(FGraph).DrawDimmed || (limit > 0 && FCount > limit);
}

void TDrawCurve::Setup_Pen(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry)
{
    const TStyleCurveRec& st = CurveStyle(FGraph);
    const TGraphPenStyleTypes ps = FCD->CurvePaintStyle.ForceSolid ? gps_Solid : FIsMainCurve ? st.StyleMain : st.StyleSub;
    // A dimmed curve gets width 0, which Qt draws as a one-pixel line at any scaling; external
    // painting keeps the style's width.
    int32_t width = (!FDrawDimmed || IsExternal) ? st.LineWidth : 0;
    uint32_t color = Entry.C;
    // Selection changes only the main component: -1 blends its colour towards grey, 1 widens an
    // undimmed line by 2, so a width of 2 becomes 4. The second component is paler instead, but
    // only when wider than one pixel.
    if (SelMode == -1 && FIsMainCurve) color = BlendColorGrey(color, GreyLevel, 0.5);
    if (SelMode == 1 && FIsMainCurve && !FDrawDimmed) width = st.LineWidth + 2;
    if (!FIsMainCurve && width > 1) color = BlendColorGrey(color, GreyLevel, 0.3);
    FColor = color;
    FPenWidth = width;
    QPen pen(ColorToQColor(color), width, CanvasPenStyle(ps), Qt::FlatCap, Qt::MiterJoin);
    Canvas.setPen(pen);
    FBKGroundColor = FGraph->Get_BkGroundColor(gbk_GraphRect).C;
    FSpacer = FGraph->Get_Spacer();
    FHaveSymbols = Entry.Symbol != cst_none && st.HaveSymbols;
    FSymbolDensity = st.SymbolDensity;
}

void TDrawCurve::Paint(QPainter& Canvas, int32_t SelMode, bool IsExternal)
{
    if (!FCD || FCD->Get_NumPoints() == 0) return;
    Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Canvas.setBackgroundMode(Qt::TransparentMode);
    TCurveOutlineTypes kind = CurveStyle(FGraph).Outline;
    // A single point gives no line, so it becomes a bar. This has to stand before the polar test,
    // which turns bars into spikes: one point on a polar graph ends as a spike.
    if (FCD->Get_NumPoints() == 1) kind = go_Bars;
    if (kind == go_Bars && FGraph->IsPolar()) kind = go_Spikes;
    if (kind == go_LineManu) kind = go_Line; // no handle points are kept
    const TCurveColorRec entry = FGraph->Get_CurveColor(std::max(FCD->CurvePaintStyle.ColorIndex, 0));
    // The pens and brushes set by the paint methods end with the restore and do not reach the next
    // curve.
    Canvas.save();
    switch (kind) {
    case go_Spikes: Paint_Spikes(Canvas, SelMode, IsExternal, entry); break;
    case go_Bars: Paint_Bars(Canvas, SelMode, IsExternal, entry); break;
    default: Paint_Line(Canvas, SelMode, IsExternal, entry); break;
    }
    Canvas.restore();
}

void TDrawCurve::Paint_Line(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry)
{
    Setup_Pen(Canvas, SelMode, IsExternal, Entry);
    if (FCount <= 0) return;
    if (FCount == 1) Canvas.drawPoint(FCurveLine[0]);
    else Canvas.drawPolyline(FCurveLine.data(), FCount);
    if (FHaveSymbols) Draw_Symbols(Canvas, Entry);
}

void TDrawCurve::Paint_Spikes(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry)
{
    Setup_Pen(Canvas, SelMode, IsExternal, Entry);
    const bool polar = FGraph->IsPolar();
    // Spikes start at the graph's bottom edge or at the height of the origin; on a polar graph
    // base is ignored and they start at the pole.
    const int32_t base = CurveStyle(FGraph).BarFromBottom ? FGraph->Get_GraphRects().Graph.Bottom : FPol.y();
    for (int32_t i = 0; i < FCount; ++i) {
        const QPoint p = FCurveLine[size_t(i)];
        Canvas.drawLine(polar ? FPol : QPoint(p.x(), base), p);
    }
    if (FHaveSymbols) Draw_Symbols(Canvas, Entry);
}

void TDrawCurve::Draw_Symbols(QPainter& Canvas, const TCurveColorRec& Entry)
{
    // The sum is taken in 64 bits so that a huge pen width cannot overflow. The size is the pen
    // width plus 2 but at least 3: width 0 gives 3, width 4 gives 6.
    const int32_t s = int32_t(std::clamp<int64_t>(int64_t(FPenWidth) + 2, 3, INT32_MAX));
    // Filled with the background colour, so that the line does not show through the symbols.
    Canvas.setBrush(QBrush(ColorToQColor(FBKGroundColor), Qt::SolidPattern));
    Canvas.setPen(QPen(ColorToQColor(FColor), 1, Qt::SolidLine));
    auto symbol = [&](int32_t i) { DrawCurveSymbol(Canvas, Entry.Symbol, FCurveLine[size_t(i)], s); };
    // Must stand before the switch, whose cases index the first, middle and last pixel.
    if (FCount <= 0) return;
    switch (FSymbolDensity) {
    case gsd_Three:
        // With fewer than three pixels the indexes coincide and symbols are drawn over each other:
        // two pixels give 0, 0 and 1.
        symbol(0), symbol((FCount - 1) / 2), symbol(FCount - 1);
        break;
    case gsd_Left: symbol(0); break;
    case gsd_Center: symbol((FCount - 1) / 2); break;
    case gsd_Right: symbol(FCount - 1); break;
    default: {
        // The smallest distance between symbols, in symbol sizes: gsd_Medium with s = 4 asks for
        // more than 40 pixels.
        const int64_t k = FSymbolDensity == gsd_Narrow ? 2 : FSymbolDensity == gsd_Medium ? 10 : 50;
        // in floating point: a pen width or points out of any sensible range
        // must not overflow the squares
        const double step = double(k) * s, d2 = step * step;
        QPoint last(-100, -100);
        for (int32_t i = 0; i < FCount; ++i) {
            const QPoint p = FCurveLine[size_t(i)];
            const double dx = double(p.x()) - last.x(), dy = double(p.y()) - last.y();
            // The distance counts from the last marked pixel, not from the previous one, so
            // closely spaced pixels add up until a symbol is due.
            if (dx * dx + dy * dy > d2) symbol(i), last = p;
        }
    }
    }
}

void TDrawCurve::Paint_Bars(QPainter& Canvas, int32_t SelMode, bool IsExternal, const TCurveColorRec& Entry)
{
    // Needed here for FSpacer; the pen it sets is replaced below, so the mode is passed as 0 and
    // SelMode is applied to the bar colours instead.
    Setup_Pen(Canvas, 0, IsExternal, Entry);
    const TStyleCurveRec& st = CurveStyle(FGraph);
    const TIntRect& G = FGraph->Get_GraphRects().Graph;
    // -1 lightened, 0 plain, 1 emphasised (full colour with its outline)
    const bool emphasised = SelMode == 1;
    const QColor full = ColorToQColor(Entry.C);
    const QColor shown = SelMode == -1 ? ColorToQColor(BlendColorGrey(Entry.C, GreyLevel, 0.5)) : full;
    const bool filled = st.BarType == cbt_Filled;
    QPen pen(shown, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (filled) {
        Canvas.setPen(emphasised ? QPen(full, 1) : QPen(Qt::NoPen));
        Canvas.setBrush(QBrush(shown, Qt::SolidPattern));
    } else {
        Canvas.setPen(pen);
        Canvas.setBrush(Qt::NoBrush);
    }
    const int32_t base = st.BarFromBottom ? G.Bottom : FPol.y();
    // Draws one bar from base to top. Its sides are clamped to the graph, and a bar that ends up
    // narrower than 2 pixels becomes a single vertical line.
    auto bar = [&](int32_t x, int32_t top, int32_t left, int32_t right) {
        ClampInt(G.Left, G.Right, left);
        ClampInt(G.Left, G.Right, right);
        if (right - left < 2) {
            Canvas.setPen(pen);
            Canvas.drawLine(x, base, x, top);
            // The thin line needed a visible pen; the one for filled bars is put back for the next
            // bar.
            if (filled) Canvas.setPen(emphasised ? QPen(full, 1) : QPen(Qt::NoPen));
            return;
        }
        // On screen top can lie above or below base, so the two are ordered before the rectangle
        // is built.
        const int32_t t = std::min(top, base), b = std::max(top, base);
        if (filled) {
            // The fill is one pixel wider and higher than the outlined rectangle's arguments,
            // because an outline of width 1 also covers the right and bottom edge pixels.
            if (emphasised) Canvas.drawRect(left, t, right - left, b - t);
            else Canvas.fillRect(left, t, right - left + 1, b - t + 1, shown);
            return;
        }
        const int32_t dir = top < base ? -1 : 1;
        // Three lines only: the side along the base stays open.
        Canvas.drawLine(left, base, left, top + (emphasised ? dir : 0));
        Canvas.drawLine(left, top, right, top);
        Canvas.drawLine(right, top, right, base);
    };
    if (FCount == 1) {
        const QPoint p = FCurveLine[0];
        // Without a neighbour there is no spacing to derive a width from, so the spacer is used on
        // both sides.
        bar(p.x(), p.y(), p.x() - FSpacer, p.x() + FSpacer);
        return;
    }
    if (FCount < 2) return;
    const auto& L = FCurveLine;
    const int32_t n = FCount;
    // The end bars have one neighbour each and use half that gap on both sides. Pixels 10 apart
    // give a bar from x - 4 to x + 4; pixels 3 apart give a width of 0, and so a line.
    const int32_t w0 = L[1].x() - L[0].x(), wn = L[size_t(n - 1)].x() - L[size_t(n - 2)].x();
    bar(L[0].x(), L[0].y(), L[0].x() - w0 / 2 + 1, L[0].x() + w0 / 2 - 1);
    bar(L[size_t(n - 1)].x(), L[size_t(n - 1)].y(), L[size_t(n - 1)].x() - wn / 2 + 1, L[size_t(n - 1)].x() + wn / 2 - 1);
    for (int32_t i = 1; i < n - 1; ++i) {
        const int32_t x = L[size_t(i)].x();
        // Inner bars reach nearly halfway to each neighbour separately, which suits uneven
        // spacing: x = 100 with neighbours at 90 and 120 gives 96 to 109. The 1 taken off each
        // side keeps a gap between bars.
        bar(x, L[size_t(i)].y(), x - (x - L[size_t(i - 1)].x()) / 2 + 1, x + (L[size_t(i + 1)].x() - x) / 2 - 1);
    }
}

// ================================================================ TDrawCurveList

TDrawCurve* TDrawCurveList::Add_DrawCurve(QPoint Pol, bool IsMainCurve, bool HasDots, TCurveDataGraph* aCurve)
{
    return AddNew<TDrawCurve>(FGraph, Pol, IsMainCurve, HasDots, aCurve);
}

void TDrawCurveList::MapGraphData_Cartesian(const TCurveDataListGraph& CDs, TAxisTypes xAxisType,
                                            TAxisTypes zAxisType, TBodeTypes BodeType, const TMinMaxRec& xRange,
                                            const TMinMaxRec& zRange, double xLigCenter, double zLigCenter,
                                            const TIntRect& GraphRect, const TIntRect& GraphRectClip)
{
    for (int32_t i = 0; i < CDs.Get_NumCurves(); ++i) {
        TCurveDataGraph* cd = CDs.Get_Curve(i);
        if (!cd || !cd->ValidData() || cd->CurvePaintStyle.Hide) continue;
        // The pixel of the origin, from which spikes and bars start unless the style draws them
        // from the bottom.
        const QPoint pol =
            MapOriginToPixel(GraphRect, xRange, zRange, xLigCenter, zLigCenter, xAxisType, zAxisType);
        // Vector data shown as a two-valued kind gives two draw curves for the same curve: the
        // main one on zRange, then the second on the range from Get_SecondCurveRange.
        const int components = cd->Get_IsVector() && IsBodeTwoValued(BodeType) ? 2 : 1;
        for (int c = 1; c <= components; ++c) {
            TDrawCurve* dc = Add_DrawCurve(pol, c == 1, false, cd);
            int32_t count = 0;
            MapCurveToPixelsCartesian(GraphRect, GraphRectClip, xRange, c == 1 ? zRange : Get_SecondCurveRange(BodeType, zRange),
                                      xLigCenter, zLigCenter, xAxisType, zAxisType, BodeType, c, *cd,
                                      dc->CurveLine(), count);
            // The mapping reports how many pixels it wrote; the line must be cut to that before
            // the dimming test looks at its length.
            dc->FixCurveLine(count);
            dc->Check_DrawDimmed();
        }
    }
}

void TDrawCurveList::MapGraphData_Polar(const TCurveDataListGraph& CDs, TAxisTypes zAxisType, TBodeTypes BodeType,
                                        const T4Point& Pol, const TMinMaxRec& zRange, double zLigCenter,
                                        const TIntRect& GraphRect)
{
    for (int32_t i = 0; i < CDs.Get_NumCurves(); ++i) {
        TCurveDataGraph* cd = CDs.Get_Curve(i);
        if (!cd || !cd->ValidData() || cd->CurvePaintStyle.Hide) continue;
        const int components = cd->Get_IsVector() && IsBodeTwoValued(BodeType) ? 2 : 1;
        for (int c = 1; c <= components; ++c) {
            TDrawCurve* dc = Add_DrawCurve(Pol.P, c == 1, false, cd);
            // No FixCurveLine follows, since the constructor has already set the count to one
            // pixel per point.
            MapCurveToPixelsPolar(GraphRect, Pol, c == 1 ? zRange : Get_SecondCurveRange(BodeType, zRange),
                                  zLigCenter, zAxisType, BodeType, c, *cd, dc->CurveLine());
            dc->Check_DrawDimmed();
        }
    }
}

void TDrawCurveList::Paint(QPainter& Canvas, bool DrawNonBold, bool HasSel, bool IsExternal)
{
    const int32_t n = Count();
    // Without a selection to bring out, all curves are painted plainly in list order.
    if (DrawNonBold || !HasSel) {
        for (int32_t i = 0; i < n; ++i) Get(i)->Paint(Canvas, 0, IsExternal);
        return;
    }
    // There are two ways to bring out the selection: dimmed lightens the others (-1) and paints
    // the selected ones plainly (0); otherwise the others are plain (0) and the selected ones
    // emphasised (1).
    const bool dimmed = FGraph->Get_LayoutStyle().FCurves.DrawDimmed || GraphCurveDefaults.CurveSelDrawType == csd_Dimmed;
    std::vector<bool> sel(size_t(std::max(n, 0)));
    // Asked once per curve, so that both passes agree and each curve is painted exactly once; the
    // selected ones come second and lie on top.
    for (int32_t i = 0; i < n; ++i) sel[size_t(i)] = Get(i)->IsSelected();
    for (int32_t i = 0; i < n; ++i)
        if (!sel[size_t(i)]) Get(i)->Paint(Canvas, dimmed ? -1 : 0, IsExternal);
    for (int32_t i = 0; i < n; ++i)
        if (sel[size_t(i)]) Get(i)->Paint(Canvas, dimmed ? 0 : 1, IsExternal);
}

void TDrawCurveList::SortOnLastSelected()
{
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->IsSelected()) {
            // Only the first selected entry found is moved to the end, where it is painted last
            // within its pass. The loop stops there, as the move shifts the indexes behind it.
            Move(i, Count() - 1);
            return;
        }
}

bool TDrawCurveList::IsPixPointOnCurveManu(QPoint P, TCurveDataGraph*& aCurve) const
{
    (void)P, (void)aCurve;
    // With no handle points there is nothing to hit; aCurve keeps the value the caller gave it.
    return false;
}
