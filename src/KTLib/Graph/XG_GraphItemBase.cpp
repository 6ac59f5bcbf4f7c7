/*
 * Mouse selection over a list of graph items, the small moves of markers and zoom frames, and the
 * text and painting of marker read-outs are worked out here. An item's selection has two parts,
 * the stored state and the pending mark DoSelect. ClickSelectGraphItems sets marks at mouse-down,
 * and DeSelectGraphItems later carries out the marks of -1 and clears the rest, so the two calls
 * belong to one gesture. The functions keep nothing between calls: the state lives in the items
 * and in the caller's arguments.
 */
#include "XG_GraphItemBase.h"

#include "Platform/List.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "Platform/TextAlign.h"
#include "W_Strings.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

// Raster operations need a QImage underneath, so on other devices pmNotXor falls back to plain
// drawing and a second draw does not erase the first. Antialiasing goes off because half-covered
// edge pixels would not return to their old value. It is not switched on again here, so callers
// wrap the call in save and restore.
void SetPenMode(QPainter& aCanvas, TPenMode aMode)
{
    const bool raster = aCanvas.device() && aCanvas.device()->devType() == QInternal::Image;
    if (aMode == pmNotXor && raster) {
        aCanvas.setRenderHint(QPainter::Antialiasing, false);
        aCanvas.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    } else {
        aCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

TGraphItemBase::TGraphItemBase(TGraphItemTypes aGraphItemType, TWGraph_Base* aGraph)
    : FGraphItemType(aGraphItemType), FGraph(aGraph)
{
}

namespace {

TGraphItemBase* Item(const TList& L, int32_t i) { return L.Get<TGraphItemBase>(i); }

} // namespace

bool ClickSelectGraphItems(const TList& List, QPoint MousePos, bool AddToSelection, bool& SingleSelected)
{
    const int32_t n = List.Count();
    if (AddToSelection) {
        // The group of the first selected item decides. With nothing selected it stays 0, so an
        // add-click on an item of another group turns into a plain click.
        int32_t group = 0;
        for (int32_t i = 0; i < n; ++i)
            if (Item(List, i)->Get_Selected()) {
                group = Item(List, i)->GetGroup();
                break;
            }
        for (int32_t i = 0; i < n; ++i) {
            TGraphItemBase* it = Item(List, i);
            if (it->CheckForClick(MousePos)) {
                if (it->GetGroup() != group) AddToSelection = false;
                break;
            }
        }
    }
    bool hit = false, wasSelected = false;
    for (int32_t i = 0; i < n; ++i) {
        TGraphItemBase* it = Item(List, i);
        // Where items overlap, the first one hit in list order takes the click; later ones count
        // as not hit.
        if (!hit && it->CheckForClick(MousePos)) {
            hit = true;
            if (AddToSelection) {
                it->DoSelect = it->Get_Selected() ? -1 : 1;
            } else {
                // Read before the two lines below, since Get_Selected also answers true for a mark
                // of 1 and Set_Selected would hide the old state.
                wasSelected = it->Get_Selected();
                it->DoSelect = 0;
                it->Set_Selected(true);
            }
        } else if (!AddToSelection && it->Get_Selected()) {
            // A plain click that hits nothing gets here for each selected item as well: they stay
            // selected, marked -1, until DeSelectGraphItems runs.
            it->DoSelect = -1;
        }
    }
    // The clicked item was not selected before, so no drag of the old selection can be meant and
    // the marks are carried out at once.
    if (hit && !AddToSelection && !wasSelected) {
        for (int32_t i = 0; i < n; ++i) {
            TGraphItemBase* it = Item(List, i);
            if (it->DoSelect == -1) {
                it->Set_Selected(false);
                it->DoSelect = 0;
            }
        }
        return true;
    }
    bool pending = false;
    int32_t selected = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TGraphItemBase* it = Item(List, i);
        if (it->DoSelect != 0) pending = true;
        if (it->Get_Selected()) ++selected;
    }
    // A pending mark means the selection may still change. With three items selected, a plain
    // click on one marks the other two -1, so this yields false.
    SingleSelected = !pending && selected == 1;
    return hit;
}

void SelectAllGraphItems(const TList& List)
{
    for (int32_t i = 0; i < List.Count(); ++i) Item(List, i)->Set_Selected(true);
}

bool DeSelectGraphItems(const TList& List, bool All)
{
    bool changed = false;
    for (int32_t i = 0; i < List.Count(); ++i) {
        TGraphItemBase* it = Item(List, i);
        // A mark of 1 is dropped below without becoming a stored selection; a caller that wants to
        // keep it must call Set_Selected(true) first. With All, the result is true for a list that
        // has items, whether or not one was selected.
        if (All || it->DoSelect == -1) {
            it->Set_Selected(false);
            changed = true;
        }
        it->DoSelect = 0;
    }
    return changed;
}

bool GetSelectedMarkerPair(const TList& List, TGraphItemBase*& First, TGraphItemBase*& Second, int32_t& Count)
{
    First = Second = nullptr;
    Count = 0;
    for (int32_t i = 0; i < List.Count(); ++i) {
        TGraphItemBase* it = Item(List, i);
        if (!it->Get_Selected()) continue;
        ++Count;
        // First is overwritten at each selected item while Second keeps the earliest. With items 1
        // and 4 selected, First ends as item 4 and Second as item 1.
        First = it;
        if (!Second) Second = it;
    }
    // Count keeps the real number, such as 3, even though both pointers are cleared.
    if (Count != 1 && Count != 2) {
        First = Second = nullptr;
        return false;
    }
    if (First == Second) Second = nullptr;
    return true;
}

void SwapGraphItems(TGraphItemBase*& A, TGraphItemBase*& B) { std::swap(A, B); }

bool IsValidZoomRect(const TIntRect& FocusRect, const TIntRect& Area, QPoint EndPoint, int32_t AxisKind)
{
    if (!PtInRectIncl(Area, EndPoint)) return false;
    // Widened to 64 bits before subtracting, so far-apart corners cannot overflow. The corners may
    // come in either order; a width of 5 is refused and 6 accepted.
    const int64_t w = std::llabs(int64_t(FocusRect.Right) - FocusRect.Left);
    const int64_t h = std::llabs(int64_t(FocusRect.Bottom) - FocusRect.Top);
    return AxisKind == 0 ? w > 5 : h > 5;
}

QPoint StepPointX(const TIntRect& Rect, QPoint Pt, int32_t Step)
{
    if (Step == 0) return {Rect.Left, Pt.y()};
    if (Step == INT_MAX) return {Rect.Right, Pt.y()};
    // The 64-bit sum keeps a large Step from overflowing. With edges 10 and 200, x = 195 and Step
    // 10 give 205, clamped to 200. The std::max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow; a reversed rectangle yields Left.
    const int64_t x = std::clamp<int64_t>(int64_t(Pt.x()) + Step, Rect.Left, std::max(Rect.Left, Rect.Right));
    return {int32_t(x), Pt.y()};
}

QPoint StepPointXY(const TIntRect& Rect, int32_t Kind, QPoint Pt, int32_t Step)
{
    if (Kind == 0) return StepPointX(Rect, Pt, Step);
    if (Kind != 1) return Pt;
    // Pixel rows count downwards, so a positive Step moves up. Step 0 and INT_MAX have no branch
    // of their own here: 0 just clamps y, and INT_MAX ends at Top.
    const int64_t y = std::clamp<int64_t>(int64_t(Pt.y()) - Step, Rect.Top, std::max(Rect.Top, Rect.Bottom));
    return {Pt.x(), int32_t(y)};
}

double StepAngle(double RangeMin, double RangeMax, double Current, int32_t Step)
{
    if (Step == 0) return RangeMin;
    if (Step == INT_MAX) return RangeMax;
    // Current 179.6 becomes 180, and Step 5 makes 185, which wraps to -175. One turn at most is
    // added or taken, so the sum must lie within -540 .. 540 for the result to stay in range. The
    // result is not clamped to RangeMin and RangeMax.
    double a = double(RoundHalfEven(Current)) + Step;
    if (a > 180) a -= 360;
    else if (a < -180) a += 360;
    return a;
}

double DuplicateAbscissa(const TMinMaxRec& R, TAxisTypes AxisType, double x)
{
    if (!IsValidRange(R, dat_lin)) return x;
    // A logarithmic axis whose limits differ in sign or touch zero has no usable ratio, so it is
    // stepped linearly too. For 0 .. 200 the step is 2: x = 50 gives 52, while x = 199 would pass
    // the end and gives 197.
    if (IsAxisLinear(AxisType) || R.max * R.min <= 1e-100) {
        const double step = 0.01 * (R.max - R.min);
        if (R.max >= x + step) return x + step;
        if (R.min < x - step) return x - step;
        return x;
    }
    // A hundredth of the span in decades, as a factor. For 1 .. 10000 it is 10 to the power 0.04,
    // about 1.096, so x = 100 gives about 109.6.
    const double f = std::pow(R.max / R.min, 0.01);
    if (R.max >= x * f) return x * f;
    if (R.min < x / f) return x / f;
    return x;
}

void DrawCurveManuLines(QPainter& Canvas, uint32_t Color, const TCurveManuRec& Manu, int32_t NumPoints, QPoint PtA,
                        QPoint PtB)
{
    Canvas.save();
    SetPenMode(Canvas, pmNotXor);
    Canvas.setPen(QPen(ColorToQColor(Color), 0));
    // Both positions are drawn in the inverting mode: if PtA's lines are already on the picture
    // they vanish, and PtB's appear. Equal points cancel out.
    for (QPoint p : {PtA, PtB}) {
        // Without IsMoveXY the point moves vertically only and keeps the x of P0.
        const QPoint np(Manu.IsMoveXY ? p.x() : Manu.P0.x(), p.y());
        // The first point of the curve has no left neighbour and the last no right one, so that
        // line is left out.
        if (Manu.Index > 0) Canvas.drawLine(Manu.P_1, np);
        if (Manu.Index < NumPoints - 1) Canvas.drawLine(np, Manu.P1);
    }
    Canvas.restore();
}

// ---------------------------------------------------------------- read-out texts

namespace {

// Ratios carry no unit, so only the D of the axis format is taken over.
QString Plain(double v, int32_t D) { return ValueToUnitStr(v, D, ut_SCI, false); }

} // namespace

QString FormatMarkerX(double x, const TDeciUnitsRec& DU) { return QStringLiteral("x= ") + DeciUnitsToStr(x, DU, true); }

QString FormatMarkerDx(double a, double b, const TDeciUnitsRec& DU)
{
    QString s = QStringLiteral("dx=") + DeciUnitsToStr(b - a, DU, false);
    // The ratio is left out for a = 0. For a = 2 and b = 5 the difference is 3 and the ratio 2.5.
    if (a != 0) s += QStringLiteral(", rx=") + Plain(b / a, DU.D);
    return s;
}

QString FormatMarkerXY(const T2Vector& V, const TDeciUnitsRec& DUx, const TDeciUnitsRec& DUy)
{
    return QStringLiteral("x= ") + DeciUnitsToStr(V.x, DUx, true) + QStringLiteral(",  y= ") +
           DeciUnitsToStr(V.y, DUy, true);
}

QString FormatMarkerDxDy(const T2Vector& V1, const T2Vector& V2, const TDeciUnitsRec& DUx, const TDeciUnitsRec& DUy)
{
    QString s = QStringLiteral("dx=") + DeciUnitsToStr(V2.x - V1.x, DUx, false) + QStringLiteral(", dy=") +
                DeciUnitsToStr(V2.y - V1.y, DUy, false);
    if (V1.x != 0) s += QStringLiteral(", rx=") + Plain(V2.x / V1.x, DUx.D);
    return s;
}

QString FormatMarkerZ(double z, const TDeciUnitsRec& DU) { return QStringLiteral("z= ") + DeciUnitsToStr(z, DU, false); }

QString FormatMarkerRz(double a, double b, TBodeTypes BodeType, const TDeciUnitsRec& DU)
{
    switch (BodeType) {
    case btReal:
    case btAmpl:
    case btMag:
    case btImag:
        return a == 0 ? QStringLiteral("rz=oo") : QStringLiteral("rz=") + Plain(b / a, DU.D);
    case btLevel:
    // The difference keeps the unit of DU, while the ratio above takes just its D.
    case btPhase: return QStringLiteral("rz=") + DeciUnitsToStr(b - a, DU, false);
    default: return QString();
    }
}

QString MarkerLegendText(const TGraphMarkerLegendRec& Legend)
{
    QString s;
    for (const QString* p : {&Legend.MarkerStr, &Legend.ProcWinStr, &Legend.ManuStr})
        if (!p->isEmpty()) s += *p + QStringLiteral(";   ");
    // Cuts the separator after the last part, four characters long. Empty parts add none, so "A",
    // "" and "B" give "A;   B".
    if (!s.isEmpty()) s.chop(4);
    return s;
}

void DrawMarkerLegendText(QPainter& Canvas, uint32_t Color, bool Transparent, const TIntRect& Rect,
                          const TGraphMarkerLegendRec& Legend)
{
    const QString text = MarkerLegendText(Legend);
    Canvas.save();
    Canvas.setBackgroundMode(Qt::TransparentMode);
    const uint32_t align = uint32_t(Legend.HorizAlign);
    // Without a width there is no box, so the text is neither clipped nor given a background, and
    // Color, Transparent and Rect play no part.
    if (Legend.W == 0) {
        TextOutAligned(Canvas, text, Legend.X, Legend.Y, align);
        Canvas.restore();
        return;
    }
    TIntRect box;
    box.Top = Legend.Y;
    box.Bottom = Legend.Y + Legend.H + 3;
    // X is the right edge for right-aligned text and the left edge otherwise, for centred text
    // too. With X = 100 and W = 40 the box spans 60 .. 100 or 100 .. 140.
    if (align == TA_RIGHT) {
        box.Right = Legend.X;
        box.Left = std::max(Legend.X - Legend.W, 3);
    } else {
        box.Left = std::max(Legend.X, 3);
        box.Right = Legend.X + Legend.W;
    }
    // The edges are clamped one by one, so a box reaching over the border shrinks instead of
    // moving.
    const TIntRect lim{Rect.Left + 10, Rect.Top + 1, Rect.Right - 10, Rect.Bottom - 1};
    box.Top = std::clamp(box.Top, lim.Top, std::max(lim.Top, lim.Bottom));
    box.Bottom = std::clamp(box.Bottom, lim.Top, std::max(lim.Top, lim.Bottom));
    box.Left = std::clamp(box.Left, lim.Left, std::max(lim.Left, lim.Right));
    box.Right = std::clamp(box.Right, lim.Left, std::max(lim.Left, lim.Right));
    // QRect counts its bottom right corner as inside, hence the -1: edges 10 and 60 make 50
    // pixels.
    const QRect r(QPoint(box.Left, box.Top), QPoint(box.Right - 1, box.Bottom - 1));
    if (!Transparent) Canvas.fillRect(r, ColorToQColor(Color));
    const int h = align == TA_RIGHT ? Qt::AlignRight : align == TA_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    // The text is a single line, so whatever is wider than the box is cut off here.
    Canvas.setClipRect(r);
    Canvas.drawText(r, h | Qt::AlignVCenter | Qt::TextSingleLine, text);
    Canvas.restore();
}
