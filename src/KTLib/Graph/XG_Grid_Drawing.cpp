/*
 * Collects the axis texts and grid lines of a graph as lists of items, paints them, and finds the
 * grid cell around a pixel so that a value can be snapped or stepped. Texts take font and colour
 * from the graph when they are added. They are measured and sorted on the first Paint, and tick
 * labels that would collide are then left out. Grid lines hold pixel end points and optionally the
 * axis values they stand for. Size_Initialize has to run before lines are added, because it
 * empties the list and sets the tick length. The search functions at the end read these stored
 * pixels and values, so their answers follow the lines as last laid out.
 */
#include "XG_Grid_Drawing.h"

#include "Platform/Bitmap32.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_ProcsCanvas.h"
#include "XG_Graph_Base.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

// ================================================================ axis legends

namespace {
/// The canvas font and pen colour of one legend item.
void ApplyLegendFont(QPainter& aCanvas, const TGraphLegendDrawRec& p)
{
    // Font and pen stay changed on return, so callers wrap this in save and restore. A font size
    // of zero or less keeps the point size the canvas already has.
    QFont f = aCanvas.font();
    if (p.FontSize > 0) f.setPointSize(p.FontSize);
    FontStyleSetToFontStyles(p.FontStyle.StyleSet, f);
    aCanvas.setFont(f);
    QPen pen = aCanvas.pen();
    pen.setColor(ColorToQColor(p.FontStyle.Color));
    aCanvas.setPen(pen);
}

bool IsTickLabel(const TAxisLegend& a)
{
    return a.FParams.LegendType == glg_Numbers;
}
} // namespace

void TAxisLegend::Setup(const TWGraph_Base* Graph)
{
    // Without a graph the item keeps the font and colour it already has. LegendType and IsInside
    // must be filled in before this call, since they select the font and the background that the
    // colour is compared with.
    if (Graph == nullptr) return;
    const TGraphLegendTypes t = FParams.LegendType;
    FParams.H = Graph->Get_FontHeight(t);
    FParams.FontStyle = Graph->Get_FontStyle(t);
    FParams.FontSize = Graph->Get_FontSize(t);
    const TBkGroundColorRec bk = Graph->Get_BkGroundColor(FParams.IsInside ? gbk_GraphRect : gbk_BkGround);
    // a label never vanishes into its background
    if (FParams.FontStyle.ColorAuto || FParams.FontStyle.Color == bk.C)
        FParams.FontStyle.Color = GetContrastColor(bk.C);
}

void TAxisLegend::Calc_TextExtent(QPainter& aCanvas)
{
    // A positive width marks the item as measured, so a later change of text or font would not be
    // noticed here. An empty text has width 0 and is simply measured again.
    if (FTextExtent.width() > 0) return;
    // measured in the font the item is painted in, so that the overlap tests
    // of the painting see the real text sizes
    aCanvas.save();
    ApplyLegendFont(aCanvas, FParams);
    const QFontMetrics fm = aCanvas.fontMetrics();
    FTextExtent = QSize(fm.horizontalAdvance(FParams.S), fm.height());
    aCanvas.restore();
}

// Builds the rectangle used for sorting and overlap tests; Calc_TextExtent must have run first. X
// is the right edge for HorizAlign 2, the centre for 6 and the left edge otherwise. With X=100,
// Y=50, a 40 by 12 text and HorizAlign 6, the rectangle is 80..120 by 50..65, and the margin of 2
// widens it to 78..122 by 48..67.
TIntRect TAxisLegend::Get_TextRect() const
{
    const int32_t ew = FTextExtent.width(), eh = FTextExtent.height();
    const TGraphLegendDrawRec& p = FParams;
    TIntRect r{p.X, p.Y, p.X + ew, p.Y + eh + 3};
    if (p.HorizAlign == 2) {
        r.Left = p.X - ew;
        r.Right = p.X;
    } else if (p.HorizAlign == 6) {
        r.Left = p.X - ew / 2;
        r.Right = p.X + ew / 2;
    }
    return {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2};
}

bool TAxisLegend::IsNumGridLevel(TGraphGridLevelSet GridLevels) const
{
    return FParams.LegendType == glg_Numbers && GridLevels.Contains(FParams.GridLevel);
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap, and neither
// does one of zero width or height.
bool LegendRectsOverlap(const TIntRect& a, const TIntRect& b)
{
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Groups labels by axis, direction and alignment first, then orders them from top to bottom and
// left to right. This puts neighbours on screen next to each other in the list, which the overlap
// tests in Paint rely on. Both items must be measured, because the position comes from
// Get_TextRect.
int CompareAxisLegends(const TAxisLegend& a, const TAxisLegend& b)
{
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const TGraphLegendDrawRec &p = a.FParams, &q = b.FParams;
    if (int c = cmp(p.GraphAxisType, q.GraphAxisType)) return c;
    if (int c = cmp(p.IsVertical, q.IsVertical)) return c;
    if (int c = cmp(p.HorizAlign, q.HorizAlign)) return c;
    const TIntRect ra = a.Get_TextRect(), rb = b.Get_TextRect();
    if (int c = cmp(ra.Top, rb.Top)) return c;
    return cmp(ra.Left, rb.Left);
}

TDrawAxisLegendList::TDrawAxisLegendList(TWGraph_Base* aGraph) : FGraph(aGraph) {}

TDrawAxisLegendList::~TDrawAxisLegendList()
{
    TDrawAxisLegendList::Clear();
}

void TDrawAxisLegendList::Clear()
{
    TObjList::Clear();
    // Makes the next Paint measure and sort again. Adding an item does not reset this flag, so a
    // list must be cleared before it is refilled after painting.
    FHasDrawMeasures = false;
}

void TDrawAxisLegendList::AddLegend(int32_t X, int32_t Y, int32_t W, int32_t HorizAlign, bool IsInside,
                                    const QString& LegendStr, TGraphLegendItemTypes ItemType, bool IsVertical)
{
    auto a = std::make_unique<TAxisLegend>();
    TGraphLegendDrawRec& p = a->FParams;
    p.ItemType = ItemType;
    p.GraphAxisType = gar_DontCare;
    p.LegendType = LegendItemFontKind(ItemType);
    p.X = X;
    p.Y = Y;
    p.W = W;
    p.HorizAlign = HorizAlign;
    p.IsVertical = IsVertical;
    p.IsInside = IsInside;
    p.S = LegendStr;
    // Setup reads LegendType and IsInside, so it comes after the fields are filled. The list then
    // takes ownership of the item.
    a->Setup(FGraph);
    Add(std::move(a));
}

void TDrawAxisLegendList::AddNumLegend(int32_t X, int32_t Y, int32_t HorizAlign, TGraphAxisTypes GraphAxisType,
                                       TGraphGridLevelTypes GridLevel, const QString& LegendStr, bool IsInside)
{
    auto a = std::make_unique<TAxisLegend>();
    TGraphLegendDrawRec& p = a->FParams;
    // W stays unset for tick labels: they are drawn from their anchor point, and both the painting
    // and the mouse test handle numbers without it.
    p.ItemType = glt_Number;
    p.LegendType = glg_Numbers;
    p.GraphAxisType = GraphAxisType;
    p.GridLevel = GridLevel;
    p.X = X;
    p.Y = Y;
    p.HorizAlign = HorizAlign;
    p.IsInside = IsInside;
    p.S = LegendStr;
    a->Setup(FGraph);
    Add(std::move(a));
}

// Tick labels are aligned to the point X, Y, vertical texts are rotated, and other texts are laid
// out in a box of W by H + 3. The font and pen set here are undone by the restore at the end of
// Paint.
void TDrawAxisLegendList::PaintLegend(const TAxisLegend& aAxisLegend, QPainter& aCanvas)
{
    const TGraphLegendDrawRec p = aAxisLegend.FParams;
    if (p.S.isEmpty()) return;
    ApplyLegendFont(aCanvas, p);
    if (p.ItemType == glt_Number) {
        TextOutAligned(aCanvas, p.S, p.X, p.Y, static_cast<uint32_t>(p.HorizAlign));
    } else if (p.IsVertical) {
        // Vertical text is drawn for alignments 0 and 2, which select the two rotation variants;
        // other alignments draw nothing.
        if (p.HorizAlign == 0) CanvasTextOutRotated(aCanvas, p.X, p.Y, 0, p.S);
        else if (p.HorizAlign == 2) CanvasTextOutRotated(aCanvas, p.X, p.Y, 1, p.S);
    } else {
        TIntRect r{p.X, p.Y, p.X + p.W, p.Y + p.H + 3};
        // X is the right edge of the box here: X=200 and W=80 give a box from 120 to 200 instead
        // of 200 to 280.
        if (p.HorizAlign == 2) {
            r.Left = p.X - p.W;
            r.Right = p.X;
        }
        TextOutInRect(aCanvas, p.S, r, static_cast<uint32_t>(p.HorizAlign));
    }
}

void TDrawAxisLegendList::Paint(QPainter& aCanvas)
{
    if (Count() == 0) return;
    if (!FHasDrawMeasures) {
        // Measuring has to precede sorting, because the comparison uses the text rectangles. Both
        // are done once and kept until Clear.
        for (int32_t i = 0; i < Count(); ++i) Items(i)->Calc_TextExtent(aCanvas);
        // Lists of three items or fewer keep the order in which they were added.
        if (Count() > 3)
            Sort([](TObject* a, TObject* b) {
                return CompareAxisLegends(*static_cast<TAxisLegend*>(a), *static_cast<TAxisLegend*>(b));
            });
        FHasDrawMeasures = true;
    }
    aCanvas.save();
    aCanvas.setBackgroundMode(Qt::TransparentMode);

    // pass 1: captions and main labels
    const TAxisLegend* lastMain = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        const TAxisLegend* a = Items(i);
        if (!IsTickLabel(*a)) {
            PaintLegend(*a, aCanvas);
        } else if (a->FParams.GridLevel == glt_Main) {
            // The comparison is with the last main label actually painted, so a skipped label does
            // not block the one after it. For labels spanning 0..30, 25..55 and 50..80, the second
            // is dropped and the third is painted.
            if (lastMain == nullptr || !LegendRectsOverlap(a->Get_TextRect(), lastMain->Get_TextRect())) {
                PaintLegend(*a, aCanvas);
                lastMain = a;
            }
        }
    }

    // passes 2 and 3: sub labels that overlap neither the higher labels
    // around them (painted or not) nor the last one of their own level
    auto subPass = [&](TGraphGridLevelTypes aLevel, TGraphGridLevelSet aHigher) {
        // prevHigher is the closest higher label before the current item, and nextIndex the
        // position of the closest one after it. Thanks to the sort order, testing these two stands
        // in for testing all higher labels.
        const TAxisLegend* prevHigher = nullptr;
        const TAxisLegend* last = nullptr;
        int32_t nextIndex = -1;
        for (int32_t i = 0; i < Count(); ++i) {
            const TAxisLegend* a = Items(i);
            if (a->IsNumGridLevel(aHigher)) {
                prevHigher = a;
                continue;
            }
            if (!IsTickLabel(*a) || a->FParams.GridLevel != aLevel) continue;
            // The search ahead is repeated only once the remembered position has been passed or
            // none was found. With higher labels at 0 and 3, item 1 searches and finds 3, item 2
            // reuses it, and item 4 searches again.
            if (nextIndex <= i) {
                nextIndex = -1;
                for (int32_t j = i + 1; j < Count(); ++j)
                    if (Items(j)->IsNumGridLevel(aHigher)) {
                        nextIndex = j;
                        break;
                    }
            }
            const TIntRect r = a->Get_TextRect();
            if (prevHigher != nullptr && LegendRectsOverlap(r, prevHigher->Get_TextRect())) continue;
            if (nextIndex >= 0 && LegendRectsOverlap(r, Items(nextIndex)->Get_TextRect())) continue;
            if (last == nullptr || !LegendRectsOverlap(r, last->Get_TextRect())) {
                PaintLegend(*a, aCanvas);
                last = a;
            }
        }
    };
    subPass(glt_Sub1, TGraphGridLevelSet{glt_Main});
    // Sub1 labels count as higher here even when the pass before left them out, so a Sub2 label
    // does not fill the gap of a suppressed Sub1 label.
    subPass(glt_Sub2, TGraphGridLevelSet{glt_Main, glt_Sub1});
    aCanvas.restore();
}

// Finds the first caption in list order whose box contains the point. The boxes come from W and H
// rather than from measured text, so this works before the first Paint. Tick labels are skipped,
// and glt_Number is what aItemType holds when nothing is hit.
bool TDrawAxisLegendList::MouseDownCheck(QPoint Pt, TGraphLegendItemTypes& aItemType) const
{
    aItemType = glt_Number;
    for (int32_t i = 0; i < Count(); ++i) {
        const TGraphLegendDrawRec& p = Items(i)->FParams;
        if (p.S.isEmpty() || p.ItemType == glt_Number) continue;
        TIntRect r;
        if (p.IsVertical) {
            // For vertical text W runs along the screen height, centred on Y, and H is the
            // thickness. X=20, Y=100, W=60, H=12 with alignment 0 gives 20..32 across and 70..130
            // down.
            r.Top = p.Y - p.W / 2;
            r.Bottom = p.Y + p.W / 2;
            if (p.HorizAlign == 2) {
                r.Left = p.X - p.H;
                r.Right = p.X;
            } else {
                r.Left = p.X;
                r.Right = p.X + p.H;
            }
        } else {
            r.Top = p.Y;
            r.Bottom = p.Y + p.H;
            if (p.HorizAlign == 2) {
                r.Left = p.X - p.W;
                r.Right = p.X;
            } else {
                r.Left = p.X;
                r.Right = p.X + p.W;
            }
        }
        // Left and top edges belong to the box, right and bottom edges do not, so a point on the
        // border between two adjoining boxes hits just one.
        if (Pt.x() >= r.Left && Pt.x() < r.Right && Pt.y() >= r.Top && Pt.y() < r.Bottom) {
            aItemType = p.ItemType;
            return true;
        }
    }
    return false;
}

// ================================================================ grid lines

TGridLine::TGridLine(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool anIsArc, bool anForceSolid)
    : IsArc(anIsArc), ForceSolid(anForceSolid)
{
    // For an arc the same four numbers carry the centre, the radius and the polar type, as passed
    // by Add_Arc.
    Pt.Set_Points({X0, Y0}, {X1, Y1});
}

TGridLine::TGridLine(double V, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool anIsArc, bool anForceSolid)
    : TGridLine(X0, Y0, X1, Y1, anIsArc, anForceSolid)
{
    FValues = {V};
}

TGridLine::TGridLine(double VL, double VR, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool anIsArc,
                     bool anForceSolid)
    : TGridLine(X0, Y0, X1, Y1, anIsArc, anForceSolid)
{
    FValues = {VL, VR};
}

std::unique_ptr<TGridLine> TGridLine::Create_Right(double V, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1,
                                                   bool anIsArc, bool anForceSolid)
{
    auto g = std::make_unique<TGridLine>(V, X0, Y0, X1, Y1, anIsArc, anForceSolid);
    g->IsRight = true;
    return g;
}

// HV names the axis along which the line marks a position, not the direction it is drawn in: equal
// x gives hv_Horiz, although the line is upright on screen. A line shrunk to one point also counts
// as hv_Horiz. For slanted lines the result is false and HV is left untouched, so it must not be
// read.
bool TGridLine::HVType(THorizVertTypes& HV) const
{
    if (X0() == X1()) {
        HV = hv_Horiz;
        return true;
    }
    if (Y0() == Y1()) {
        HV = hv_Vert;
        return true;
    }
    return false;
}

double TGridLine::Get_Value(int32_t Index) const
{
    // An index outside the stored values yields 0, which looks like a real value; the search
    // filters check NumValues first.
    if (Index < 0 || Index >= NumValues()) return 0;
    return FValues[static_cast<size_t>(Index)];
}

TDrawGridList::TDrawGridList(TWGraph_Base* aGraph) : FGraph(aGraph)
{
    InitGridLineColor(FGridLineColor);
}

TDrawGridList::~TDrawGridList() = default;

void TDrawGridList::Size_Initialize()
{
    Clear();
    if (FGraph == nullptr) return;
    const int32_t side = std::min(FGraph->Get_GraphRectWidth(), FGraph->Get_GraphRectHeight());
    // The tick length is the smaller of a quarter of the spacer and a fortieth of the shorter
    // side, but at least 1 so that ticks stay visible. A spacer of 20 and a rectangle of 800 by
    // 400 give min(5, 10) = 5.
    FTickSize = std::max(1, std::min(FGraph->Get_Spacer() / 4, side / 40));
    FGridLineColor = FGraph->Get_GridLineColor(FGridLineType);
}

void TDrawGridList::AddLineValues(const TZahlVector& aValues, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1,
                                  TGridTickTypes Tick, bool ForceSolid)
{
    auto add = [&](int32_t a, int32_t b, int32_t c, int32_t d, bool withValues) {
        auto g = std::make_unique<TGridLine>(a, b, c, d, false, ForceSolid);
        if (withValues) g->FValues = aValues;
        AddItem(std::move(g));
    };
    // Anything but gtt_Tick becomes one full line. In tick mode the line is replaced by two short
    // strokes at its ends, and only the first carries the values, so that the searches find the
    // position once.
    if (Tick != gtt_Tick) {
        add(X0, Y0, X1, Y1, true);
        return;
    }
    const int32_t t = FTickSize;
    if (Y0 == Y1) {
        add(X0, Y0, X0 + t, Y0, true);
        add(X1 - t, Y1, X1, Y1, false);
    } else if (X0 == X1) {
        // Y0 is expected to be the lower end, with the larger pixel row, so that both strokes
        // point into the graph. With t=5, a line from row 300 to row 50 becomes the strokes
        // 300..295 and 55..50.
        add(X0, Y0, X0, Y0 - t, true);
        add(X1, Y1 + t, X1, Y1, false);
    } else {
        // X1 differs from X0 here, so the division is defined. The strokes run inward when X1 lies
        // right of X0. With t=5, the line (0,100) to (100,0) has an angle of 45 degrees and dx =
        // dy = 4, giving (0,100)-(4,96) and (96,4)-(100,0).
        const double a = std::atan(static_cast<double>(Y0 - Y1) / (X1 - X0));
        const int32_t dx = static_cast<int32_t>(RoundHalfEven(t * std::cos(a)));
        const int32_t dy = static_cast<int32_t>(RoundHalfEven(t * std::sin(a)));
        add(X0, Y0, X0 + dx, Y0 - dy, true);
        add(X1 - dx, Y1 + dy, X1, Y1, false);
    }
}

void TDrawGridList::Add_Line(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, TGridTickTypes Tick, bool ForceSolid)
{
    AddLineValues({}, X0, Y0, X1, Y1, Tick, ForceSolid);
}

void TDrawGridList::Add_Line(double V, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, TGridTickTypes Tick,
                             bool ForceSolid)
{
    AddLineValues({V}, X0, Y0, X1, Y1, Tick, ForceSolid);
}

void TDrawGridList::Add_Line(double VL, double VR, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1,
                             TGridTickTypes Tick, bool ForceSolid)
{
    AddLineValues({VL, VR}, X0, Y0, X1, Y1, Tick, ForceSolid);
}

void TDrawGridList::Add_Tickes_Right(double V, int32_t X0, int32_t Y0, bool ForceSolid)
{
    // The tick runs leftward from X0 and is marked as a right tick, which is what
    // NearestGridLinesRight selects by.
    AddItem(TGridLine::Create_Right(V, X0, Y0, X0 - FTickSize, Y0, false, ForceSolid));
}

void TDrawGridList::Add_Rect(const TIntRect& R, bool ForceSolid)
{
    // No value is passed with the edges, so the frame does not act as a grid line in the searches.
    AddNew(R.Left, R.Bottom, R.Right, R.Bottom, false, ForceSolid);
    AddNew(R.Right, R.Bottom, R.Right, R.Top, false, ForceSolid);
    AddNew(R.Left, R.Bottom, R.Left, R.Top, false, ForceSolid);
    AddNew(R.Left, R.Top, R.Right, R.Top, false, ForceSolid);
}

void TDrawGridList::Add_Arc(QPoint P0, int32_t R0, TGraphPolarTypes PolarType, TGridTickTypes Tick, bool ForceSolid)
{
    const int32_t cx = P0.x(), cy = P0.y(), r = R0;
    if (Tick != gtt_Tick) {
        // Radius and polar type take the places that hold the end point of a straight line.
        AddNew(cx, cy, r, static_cast<int32_t>(PolarType), true, false);
        return;
    }
    const int32_t n = FTickSize;
    // On a full circle the ticks are centred on the outline and reach h to both sides. On a half
    // circle the ticks at its two ends start on the centre row and extend the full length n into
    // the half that is drawn.
    const int32_t h = std::max(1, n / 2);
    auto add = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        AddNew(a, b, c, d, false, ForceSolid);
    };
    switch (PolarType) {
    case dpt_Full:
        add(cx - r, cy + h, cx - r, cy - h);
        add(cx + r, cy + h, cx + r, cy - h);
        add(cx - h, cy - r, cx + h, cy - r);
        add(cx - h, cy + r, cx + h, cy + r);
        break;
    case dpt_SemiHi:
        add(cx - r, cy, cx - r, cy - n);
        add(cx + r, cy, cx + r, cy - n);
        add(cx - h, cy - r, cx + h, cy - r);
        break;
    case dpt_SemiLo:
        add(cx - r, cy + n, cx - r, cy);
        add(cx + r, cy + n, cx + r, cy);
        add(cx - h, cy + r, cx + h, cy + r);
        break;
    default: break;
    }
}

void TDrawGridList::Add_Radial(const T4Point& Pol, double cosphi, double sinphi, int32_t Xi, int32_t Yi, int32_t Xr,
                               int32_t Yr, bool IsTick)
{
    // The offsets count from the centre with y pointing up, so the upper half subtracts them from
    // Cy and the lower half mirrors them by adding. A full circle gets both.
    const int32_t Cx = Pol.X0(), Cy = Pol.Y0();
    const TGraphPolarTypes t = Pol.PolarType;
    const bool upper = t == dpt_Full || t == dpt_SemiHi;
    const bool lower = t == dpt_Full || t == dpt_SemiLo;
    auto add = [&](int32_t a, int32_t b, int32_t c, int32_t d) { AddNew(a, b, c, d, false, false); };
    if (!IsTick) {
        if (upper) add(Cx + Xr, Cy - Yr, Cx + Xi, Cy - Yi);
        if (lower) add(Cx + Xr, Cy + Yr, Cx + Xi, Cy + Yi);
        return;
    }
    // The tick starts at the offset Xr, Yr and goes back towards the centre. With centre
    // (200,200), Xr=60, Yr=80, cosphi=0.6, sinphi=0.8 and a tick size of 5, a is 3 and b is 4, so
    // the upper tick runs from (260,120) to (257,124).
    const int32_t a = static_cast<int32_t>(RoundHalfEven(FTickSize * cosphi));
    const int32_t b = static_cast<int32_t>(RoundHalfEven(FTickSize * sinphi));
    if (upper) add(Cx + Xr, Cy - Yr, Cx + Xr - a, Cy - Yr + b);
    if (lower) add(Cx + Xr, Cy + Yr, Cx + Xr - a, Cy + Yr - b);
}

Qt::PenStyle CanvasPenStyle(TGraphPenStyleTypes s)
{
    switch (s) {
    case gps_Dash: return Qt::DashLine;
    case gps_Dot: return Qt::DotLine;
    case gps_DashDot: return Qt::DashDotLine;
    case gps_DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

namespace {

/// A line on the canvas with its end pixel, as the desktop draws a line and
/// then sets the end pixel: the line (in the painter's mode) stops short of
/// its end, the end pixel is set plainly in the pen colour.
void CanvasLineWithEnd(QPainter& p, QPoint a, QPoint b, const QColor& aColor)
{
    if (a != b) {
        QPen pen = p.pen();
        if (pen.width() > 1) {
            p.drawLine(a, b);
        } else {
            const int dx = b.x() - a.x(), dy = b.y() - a.y();
            // n is the number of pixel steps along the longer direction, and e lies one step
            // before the end. From (0,0) to (10,4), n is 10 and e is (9,4). For a line of one step
            // e equals a, so a single point is drawn.
            const int n = std::max(std::abs(dx), std::abs(dy));
            const QPoint e(a.x() + static_cast<int>(RoundHalfAway(double(dx) * (n - 1) / n)),
                           a.y() + static_cast<int>(RoundHalfAway(double(dy) * (n - 1) / n)));
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            if (e == a) p.drawPoint(a);
            else p.drawLine(a, e);
        }
    }
    const QPainter::CompositionMode mode = p.compositionMode();
    // The end pixel must not be combined with the ground by the raster operation of the merge
    // mode; the caller's mode is put back afterwards.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(b.x(), b.y(), 1, 1), aColor);
    p.setCompositionMode(mode);
}
} // namespace

void TDrawGridList::Paint(QPainter& aCanvas, TBitmap32* Bmp)
{
    if (Count() == 0) return;
    const TGridLineColorRec& gc = FGridLineColor;
    if (gc.PaintType == gp_Transparent) return;
    aCanvas.save();
    // The merge mode XORs the inverted pen colour with the pixels below, so a pixel drawn twice
    // returns to its former colour.
    aCanvas.setCompositionMode(gc.PaintType == gp_Merge ? QPainter::RasterOp_NotSourceXorDestination
                                                        : QPainter::CompositionMode_SourceOver);
    // The canvas brush supplies the colour of the gaps in the dash patterns set on Bmp below.
    const uint32_t bk = QColorToColor(aCanvas.brush().color());
    const QColor penColor = ColorToQColor(gc.C);
    // Thin lines go to Bmp when one is given. Wider lines, and everything when Bmp is null, are
    // drawn through the painter, whose pen carries the width.
    const bool thin = gc.Penwidth < 2;
    aCanvas.setBackgroundMode(Qt::TransparentMode);
    if (Bmp != nullptr) {
        const TColor32 c = Color32(gc.C), b = Color32(bk);
        Bmp->Set_PenColor(c);
        Bmp->Set_StippleStep(0.5);
        switch (gc.Style) {
        case gps_Dash: Bmp->SetStipple({c, c, c, b, b}); break;
        case gps_Dot: Bmp->SetStipple({c, b, c, b}); break;
        case gps_DashDot: Bmp->SetStipple({c, c, c, b, c, b}); break;
        case gps_DashDotDot: Bmp->SetStipple({c, c, c, b, c, b, c, b}); break;
        default: break;
        }
    }
    for (int32_t i = 0; i < Count(); ++i) {
        const TGridLine* g = Items(i);
        // ForceSolid overrides the list's dash style for this one line.
        const bool solid = g->ForceSolid || gc.Style == gps_Solid;
        QPen pen(penColor);
        pen.setWidth(gc.Penwidth);
        pen.setStyle(solid ? Qt::SolidLine : CanvasPenStyle(gc.Style));
        aCanvas.setPen(pen);
        if (g->IsArc) {
            if (thin && Bmp != nullptr) DrawPolarArc32(*Bmp, g->Pt, !solid, false);
            else DrawPolarArc(aCanvas, g->Pt, false);
        } else if (thin && Bmp != nullptr) {
            if (solid) Bmp->LineAS(g->X0(), g->Y0(), g->X1(), g->Y1(), Bmp->Get_PenColor(), true);
            else Bmp->LineFSP(g->X0(), g->Y0(), g->X1(), g->Y1(), true);
        } else {
            CanvasLineWithEnd(aCanvas, {g->X0(), g->Y0()}, {g->X1(), g->Y1()}, penColor);
        }
    }
    aCanvas.restore();
}

// ================================================================ grid-line search

namespace {
using TLineFilter = bool (*)(const TGridLine&, int32_t);

// Gathers the matching lines of up to three lists, skipping null ones. The pointers still belong
// to the lists and become invalid when those are cleared.
std::vector<const TGridLine*> CollectLines(const TDrawGridList* Main, const TDrawGridList* Sub1,
                                           const TDrawGridList* Sub2, TLineFilter aFilter, int32_t aIndex)
{
    std::vector<const TGridLine*> v;
    for (const TDrawGridList* l : {Main, Sub1, Sub2}) {
        if (l == nullptr) continue;
        for (int32_t i = 0; i < l->Count(); ++i) {
            const TGridLine* g = l->Items(i);
            if (g != nullptr && aFilter(*g, aIndex)) v.push_back(g);
        }
    }
    return v;
}

bool IsVerticalWithOneValue(const TGridLine& g, int32_t)
{
    THorizVertTypes hv;
    // hv is read only after HVType has succeeded, as it is not set otherwise. Lines with two
    // values are excluded.
    return g.HVType(hv) && hv == hv_Horiz && g.NumValues() == 1;
}

bool IsHorizontalWithValue(const TGridLine& g, int32_t aIndex)
{
    THorizVertTypes hv;
    // Index 1 needs a line with at least two values, so Get_Value(1) later returns a stored one.
    return g.HVType(hv) && hv == hv_Vert && g.NumValues() >= aIndex + 1;
}

bool IsRightTick(const TGridLine& g, int32_t aIndex)
{
    return g.IsRight && IsHorizontalWithValue(g, aIndex);
}

// Takes the vector by value because it sorts it. With lines at rows 50, 100 and 150 for the values
// 3, 2 and 1, P1=120 and P2=121 find row 100 with value 2 as the maximum and row 150 with value 1
// as the minimum. The pixel range is then put in ascending order as well.
bool NearestHorizontal(int32_t Index, int32_t P1, int32_t P2, std::vector<const TGridLine*> v, TMinMaxRec& VR,
                       TMinMaxIntRec& PR)
{
    if (v.size() > 1)
        std::sort(v.begin(), v.end(), [](const TGridLine* a, const TGridLine* b) { return a->Y0() < b->Y0(); });
    // pixel rows grow downward: the line above P1 carries the larger value
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if ((*it)->Y0() <= P1) {
            VR.max = (*it)->Get_Value(Index);
            PR.max = (*it)->Y0();
            break;
        }
    for (const TGridLine* g : v)
        if (g->Y0() >= P2) {
            VR.min = g->Get_Value(Index);
            PR.min = g->Y0();
            break;
        }
    SortRange(VR);
    SortRangeInt(PR);
    return !v.empty();
}
} // namespace

// Finds the closest upright lines at or left of P1 and at or right of P2. Lines at 100 and 200
// with values 1 and 2 give VR 1..2 and PR 100..200 for P1=150, P2=151. A side without a line keeps
// the bound passed in, so callers preset both ranges. The result is false when there are no
// candidate lines.
bool NearestGridLinesX(int32_t P1, int32_t P2, const TDrawGridList* Main, const TDrawGridList* Sub1,
                       const TDrawGridList* Sub2, TMinMaxRec& VR, TMinMaxIntRec& PR)
{
    std::vector<const TGridLine*> v = CollectLines(Main, Sub1, Sub2, IsVerticalWithOneValue, 0);
    if (v.size() > 1)
        std::sort(v.begin(), v.end(), [](const TGridLine* a, const TGridLine* b) { return a->X0() < b->X0(); });
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if ((*it)->X0() <= P1) {
            VR.min = (*it)->Get_Value(0);
            PR.min = (*it)->X0();
            break;
        }
    for (const TGridLine* g : v)
        if (g->X0() >= P2) {
            VR.max = g->Get_Value(0);
            PR.max = g->X0();
            break;
        }
    SortRange(VR);
    SortRangeInt(PR);
    return !v.empty();
}

bool NearestGridLinesY(int32_t Index, int32_t P1, int32_t P2, const TDrawGridList* Main, const TDrawGridList* Sub1,
                       const TDrawGridList* Sub2, TMinMaxRec& VR, TMinMaxIntRec& PR)
{
    return NearestHorizontal(Index, P1, P2, CollectLines(Main, Sub1, Sub2, IsHorizontalWithValue, Index), VR, PR);
}

bool NearestGridLinesRight(int32_t P1, int32_t P2, const TDrawGridList* Main, const TDrawGridList* Sub1,
                           const TDrawGridList* Sub2, TMinMaxRec& VR, TMinMaxIntRec& PR)
{
    return NearestHorizontal(0, P1, P2, CollectLines(Main, Sub1, Sub2, IsRightTick, 0), VR, PR);
}

namespace {
int32_t SpanInt(const TMinMaxIntRec& r)
{
    // Subtracting in 64 bits avoids overflow for extreme coordinates, and the result is clamped
    // back to 32 bits.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(r.max) - r.min, INT32_MIN, INT32_MAX));
}
} // namespace

void SnapToGridLines(const TIntRect& GR, const TMinMaxRec& R, int32_t Pos, THorizVertTypes Dir,
                     const TDrawGridList* Main, const TDrawGridList* Sub1, const TDrawGridList* Sub2,
                     bool IsLargeStep, double& Value)
{
    // The full axis range is the starting value, for use where no line lies on one side of the
    // position.
    TMinMaxRec VR = R;
    TMinMaxIntRec PR;
    bool found = false;
    int32_t n = 0;
    if (Dir == hv_Horiz) {
        PR = {GR.Left, GR.Right};
        // The span of the whole rectangle has to be taken before the search, which overwrites PR
        // with the pixel bounds of the cell.
        n = SpanInt(PR);
        found = NearestGridLinesX(Pos, Pos + 1, Main, Sub1, Sub2, VR, PR);
    } else {
        PR = {GR.Top, GR.Bottom};
        n = SpanInt(PR);
        found = NearestGridLinesY(0, Pos, Pos + 1, Main, Sub1, Sub2, VR, PR);
    }
    // The step follows from the value width of the cell together with the pixel spans of graph and
    // cell. Without grid lines Value stays as it is.
    if (found) Value = RoundToStep(Value, VR.max - VR.min, n, SpanInt(PR), IsLargeStep);
}

void StepToGridLine(const TIntRect& GR, const TMinMaxRec& R, int32_t Pos, TDirTypes Dir, const TDrawGridList* Main,
                    const TDrawGridList* Sub1, const TDrawGridList* Sub2, bool IsLargeStep, double& Value)
{
    TMinMaxRec VR = R;
    const bool horiz = Dir == dtLeft || Dir == dtRight;
    TMinMaxIntRec PR = horiz ? TMinMaxIntRec{GR.Left, GR.Right} : TMinMaxIntRec{GR.Top, GR.Bottom};
    const int32_t n = SpanInt(PR);
    bool found = false;
    switch (Dir) {
    // The pair of positions selects the cell on the side of the movement when Pos lies on a line.
    // With lines at 100, 200 and 300 and Pos=200, dtLeft searches from 199 and 200 and gets the
    // cell 100..200, while dtRight gets 200..300. Top and bottom work the same way in rows.
    case dtLeft: found = NearestGridLinesX(Pos - 1, Pos, Main, Sub1, Sub2, VR, PR); break;
    case dtRight: found = NearestGridLinesX(Pos, Pos + 1, Main, Sub1, Sub2, VR, PR); break;
    case dtTop: found = NearestGridLinesY(0, Pos - 1, Pos, Main, Sub1, Sub2, VR, PR); break;
    case dtBottom: found = NearestGridLinesY(0, Pos, Pos + 1, Main, Sub1, Sub2, VR, PR); break;
    default: break;
    }
    if (!found) return;
    const double v = NextGridValue(Dir, Value, VR.max - VR.min, n, SpanInt(PR), IsLargeStep);
    // A step that would leave the axis range is dropped rather than cut to the limit, so Value
    // keeps its old position.
    if (R.min <= v && v <= R.max) Value = v;
}
