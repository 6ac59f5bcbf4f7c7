#include "XG_Marker_Items.h"

#include "Platform/Exception.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "Platform/TextAlign.h"
#include "W_Math0.h"
#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Graph_Base.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {


int32_t ClampI(int32_t v, int32_t a, int32_t b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }


TIntRect Normalised(int32_t l, int32_t t, int32_t r, int32_t b)
{
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

/// The colour of the painter's pixel when it paints a picture, else white.
uint32_t PixelColor(QPainter& aCanvas, QPoint p)
{
    QPaintDevice* d = aCanvas.device();
    if (d && d->devType() == QInternal::Image) {
        const QImage* img = static_cast<QImage*>(d);
        if (img->valid(p)) return QColorToColor(img->pixelColor(p));
    }
    return 0xFFFFFF;
}

void Line(QPainter& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1) { c.drawLine(x0, y0, x1, y1); }

int32_t PolarKind(TGraphPolarTypes t) { return t == dpt_SemiHi ? 1 : t == dpt_SemiLo ? 2 : 0; }

} // namespace

// ================================================================ line marker

TGraphMarkerLine::TGraphMarkerLine(TWGraph_Base* aGraph) : TGraphItemBase(gi_Marker, aGraph) {}

void TGraphMarkerLine::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(1);
    S.WriteZahl(FAbsc.x);
    S.WriteZahl(FAbsc.y);
    S.WriteEnd();
}

void TGraphMarkerLine::StreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadZahl(FAbsc.x);
    S.ReadZahl(FAbsc.y);
    S.ReadEnd();
}

QString TGraphMarkerLine::GetAsText() const
{
    return FormatMarkerX(FAbsc.x, FGraph ? FGraph->Get_DeciUnits(gar_xAxis, btReal) : TDeciUnitsRec{});
}

void TGraphMarkerLine::Set_Absc(const T2Vector& Value)
{
    FAbsc = Value;
    try {
        TGraphRangeRec RE;
        FGraph->Get_xRangeEx(RE);
        const TIntRect& G = RE.GR;
        switch (RE.GraphType) {
        case gt_Cartesian:
        case gt_Contour: {
            const int32_t x = ClampI(ValueToPixelX(Value.x, RE), G.Left, G.Right);
            FM = {x, G.Bottom, x, G.Top};
            break;
        }
        case gt_Polar: {
            const double th = (90 + Value.x) * std::numbers::pi / 180;
            const double r = RE.Pol.X1();
            FM.X0 = RE.Pol.X0();
            FM.Y0 = RE.Pol.Y0();
            FM.X1 = FM.X0 + RoundClampInt32(r * std::cos(th));
            FM.Y1 = ClampI(FM.Y0 - RoundClampInt32(r * std::sin(th)), G.Top, G.Bottom);
            break;
        }
        case gt_Ballon: break;
        }
    } catch (const EMathError&) {   // a range the pixels cannot map
        FM = {};
    }
}

bool TGraphMarkerLine::CheckForClick(QPoint aMousePos)
{
    if (!FGraph) return false;
    TGraphRangeRec RE;
    FGraph->Get_xRangeEx(RE);
    const TIntRect& G = RE.GR;
    const int32_t mx = aMousePos.x(), my = aMousePos.y();
    if (FM.X0 == FM.X1) return std::abs(mx - FM.X0) <= 2 && InRange(my, G.Top - 2, G.Bottom + 2);
    if (FM.Y0 == FM.Y1) return InRange(my, FM.Y1 - 2, FM.Y0 + 2) && InRange(mx, G.Left - 2, G.Right + 2);
    const double s = double(FM.Y1 - FM.Y0) / double(FM.X1 - FM.X0);
    QPoint p;
    if (std::abs(s) >= 1) {
        const double c = -(double(FM.X1) * FM.Y0 - double(FM.Y1) * FM.X0) / double(FM.Y1 - FM.Y0);
        p = {RoundClampInt32(my / s + c), my};
    } else {
        const double c = (double(FM.X1) * FM.Y0 - double(FM.Y1) * FM.X0) / double(FM.X1 - FM.X0);
        p = {mx, RoundClampInt32(s * mx + c)};
    }
    return PtInRectExcl(G, p) && std::abs(mx - p.x()) <= 2 && std::abs(my - p.y()) <= 2;
}

void TGraphMarkerLine::SetClickOffset(QPoint aMousePos)
{
    TGraphRangeRec RE;
    FGraph->Get_xRangeEx(RE);
    if (RE.GraphType == gt_Polar) FOff.x = PointToAbscissa(aMousePos, RE) - FAbsc.x;
    else FOff.x = aMousePos.x() - FM.X1;
}

bool TGraphMarkerLine::MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix)
{
    double v = FAbsc.x;
    bool result = false;
    try {
        TGraphRangeRec RE;
        FGraph->Get_xRangeEx(RE);
        const TIntRect& G = RE.GR;
        if (RE.GraphType == gt_Polar) {
            FSignDeletion = !PtInCircleHalf(aMousePos, RE.Pol.P, RE.Pol.X1(), PolarKind(RE.Pol.PolarType));
            v = PointToAbscissa(aMousePos, RE) - FOff.x;
            if (!aIsPixByPix) v = RoundToTenth(v, aIsLargeStep);
            FitAngleToPolarType(RE.Pol.PolarType, v);
        } else {
            FSignDeletion = aMousePos.x() < G.Left - 3 || aMousePos.x() > G.Right + 3;
            result = PtInRectIncl(G, aMousePos);
            if (!result) return false;
            const int32_t col = aMousePos.x() - RoundClampInt32(FOff.x);
            v = PixelToValueX(col, RE);
            if (!aIsPixByPix) FGraph->RoundToGridLines(hv_Horiz, col, aIsLargeStep, v);
        }
    } catch (const EMathError&) {   // a range the pixels cannot map
    }
    Set_Absc({v, 0});
    return result;
}

namespace {

/// Where a duplicate of a marker at x goes: 1 % of the range's span to the
/// right, or to the left when the range ends there.
double DuplicatePosition(const TGraphRangeRec& RE, double x)
{
    if (IsValidRange(RE.R, dat_lin)) {
        const double step = 0.01 * (RE.R.max - RE.R.min);
        if (RE.R.max > x + step) x += step;
        else if (RE.R.min < x - step) x -= step;
    }
    return x;
}

} // namespace

bool TGraphMarkerLine::MoveMarker_Key(TDirTypes aDirType, bool aIsLargeStep)
{
    try {
        double v = FAbsc.x;
        if (FGraph->IsCartesian() && !FGraph->RoundToGridLines(aDirType, Get_Position().x(), aIsLargeStep, v))
            return false;
        Set_Absc({v, 0});
    } catch (const EMathError&) {   // a range the pixels cannot map
    }
    return false;
}

std::unique_ptr<TGraphItemBase> TGraphMarkerLine::Duplicate()
{
    auto m = std::make_unique<TGraphMarkerLine>(FGraph);
    TGraphRangeRec RE;
    FGraph->Get_xRangeEx(RE);
    m->ResizeMarker();
    m->Set_Absc({DuplicatePosition(RE, FAbsc.x), 0});
    return m;
}

bool TGraphMarkerLine::IsInRect(const TIntRect& R) const
{
    return PtInRectExcl(R, {FM.X0, FM.Y0}) && PtInRectExcl(R, {FM.X1, FM.Y1});
}

void TGraphMarkerLine::HandleSizes(int32_t& w, int32_t& h) const
{
    const int32_t p = FGraph->Get_PoolSize().W;
    w = MulDivInt(2, p, 3);
    h = MulDivInt(1, 2 * p, 3);
    if (w % 2 == 0) ++w;
    if (h % 2 == 0) ++h;
}

uint32_t TGraphMarkerLine::MarkerColor() const { return FGraph->Get_GridItemColor(ggi_GraphMarker); }

void TGraphMarkerLine::Draw(QPainter& aCanvas, TPenMode aPenMode)
{
    aCanvas.save();
    SetPenMode(aCanvas, aPenMode);
    int32_t w, h;
    HandleSizes(w, h);
    const uint32_t mc = MarkerColor();
    if (FIsSelected) {
        aCanvas.setPen(Qt::NoPen);
        aCanvas.setBrush(ColorToQColor(FSignDeletion ? 0x0000FF : mc));
        if (FGraph->IsCartesian())
            DrawTriangleInRect(aCanvas, Normalised(FM.X0 - w, FM.Y1, FM.X0 + w, FM.Y1 - 2 * h), dtBottom);
        else if (FGraph->IsPolar())
            aCanvas.drawEllipse(QRect(QPoint(FM.X1 - w, FM.Y1 - h), QPoint(FM.X1 + w + 1, FM.Y1 + h)));
    }
    aCanvas.setPen(QPen(ColorToQColor(mc), 1, Qt::SolidLine));
    aCanvas.setBrush(Qt::NoBrush);
    Line(aCanvas, FM.X0, FM.Y0, FM.X1, FM.Y1);
    aCanvas.restore();
}

// ================================================================ level-legend marker

TGraphMarkerLevelLegend::TGraphMarkerLevelLegend(TWGraph_Base* aGraph) : TGraphMarkerLine(aGraph)
{
    FMarkerType = mt_LevelLegend;
}

void TGraphMarkerLevelLegend::StreamWriter(TWStreamer& S) const
{
    TGraphMarkerLine::StreamWriter(S);
    S.WriteBegin(1);
    S.WriteEnd();
}

void TGraphMarkerLevelLegend::StreamReader(TWStreamer& S)
{
    TGraphMarkerLine::StreamReader(S);
    S.ReadBegin(1);
    S.ReadEnd();
}

bool TGraphMarkerLevelLegend::LegendShown() const { return FGraph && FGraph->HasLegends(false); }

void TGraphMarkerLevelLegend::Set_Absc(const T2Vector& Value)
{
    FAbsc = Value;
    try {
        TGraphRangeRec RE;
        FGraph->Get_zRangeEx(RE);
        const int32_t y = ClampI(ValueToPixelY(Value.x, RE), RE.GR.Top, RE.GR.Bottom);
        FM = {RE.GR.Left, y, RE.GR.Right, y};
    } catch (const EMathError&) {   // a range the pixels cannot map
        FM = {};
    }
}

bool TGraphMarkerLevelLegend::CheckForClick(QPoint aMousePos)
{
    if (!LegendShown()) return false;
    return std::abs(aMousePos.y() - FM.Y1) <= 2 && InRange(aMousePos.x(), FM.X0 - 2, FM.X1 + 2);
}

void TGraphMarkerLevelLegend::SetClickOffset(QPoint aMousePos) { FOff.y = aMousePos.y() - FM.Y1; }

bool TGraphMarkerLevelLegend::MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix)
{
    if (!LegendShown()) return false;
    double level = FAbsc.x;
    bool result = false;
    try {
        TGraphRangeRec RE;
        FGraph->Get_zRangeEx(RE);
        const TIntRect& bar = RE.GR;
        FSignDeletion = aMousePos.y() > bar.Bottom + 3 || aMousePos.y() < bar.Top - 3;
        const int32_t row = aMousePos.y() - RoundClampInt32(FOff.y);
        result = PtInRectIncl(bar, {aMousePos.x(), row});
        if (!result) return false;
        level = PixelToValueY(row, RE);
        TMinMaxIntRec A, B;
        if (!aIsPixByPix && FGraph->LevelLegendGridLinesToRange(row, row + 1, RE, A, B))
            level = RoundToStep(level, RE.R.max - RE.R.min, A.max - A.min, B.max - B.min, aIsLargeStep);
    } catch (const EMathError&) {   // a range the pixels cannot map
    }
    Set_Absc({level, 0});
    return result;
}

bool TGraphMarkerLevelLegend::MoveMarker_Key(TDirTypes aDirType, bool aIsLargeStep)
{
    try {
        TGraphRangeRec RE;
        FGraph->Get_zRangeEx(RE);
        double level = FAbsc.x;
        ClampToRange(RE.R, level);
        TMinMaxIntRec A, B;
        if (FGraph->LevelLegendGridLinesToRange(FM.Y0, FM.Y0 + 1, RE, A, B))
            level = NextGridValue(aDirType, level, RE.R.max - RE.R.min, A.max - A.min, B.max - B.min, aIsLargeStep);
        const bool inside = level >= std::min(RE.R.min, RE.R.max) && level <= std::max(RE.R.min, RE.R.max);
        if (inside) Set_Absc({level, 0});
        return inside;
    } catch (const EMathError&) {   // a range the pixels cannot map
        return false;
    }
}

std::unique_ptr<TGraphItemBase> TGraphMarkerLevelLegend::Duplicate()
{
    auto m = std::make_unique<TGraphMarkerLevelLegend>(FGraph);
    TGraphRangeRec RE;
    FGraph->Get_zRangeEx(RE);
    m->ResizeMarker();
    m->Set_Absc({DuplicatePosition(RE, FAbsc.x), 0});
    return m;
}

void TGraphMarkerLevelLegend::Draw(QPainter& aCanvas, TPenMode aPenMode)
{
    if (!LegendShown()) return;
    aCanvas.save();
    SetPenMode(aCanvas, aPenMode);
    int32_t w, h;
    HandleSizes(w, h);
    if (FIsSelected) {
        aCanvas.setPen(Qt::NoPen);
        aCanvas.setBrush(ColorToQColor(FSignDeletion ? 0x0000FF : MarkerColor()));
        DrawTriangleInRect(aCanvas, Normalised(FM.X0 - 2 * w, FM.Y0 - h, FM.X0, FM.Y0 + h), dtRight);
    }
    const uint32_t under = PixelColor(aCanvas, {(FM.X0 + FM.X1) / 2, FM.Y0 + 2});
    const uint32_t c = aPenMode == pmCopy ? GetContrastColor(under) : GetContrastColor3(under);
    aCanvas.setPen(QPen(ColorToQColor(c), 1, Qt::SolidLine));
    aCanvas.setBrush(Qt::NoBrush);
    Line(aCanvas, FM.X0, FM.Y0, FM.X1, FM.Y1);
    aCanvas.restore();
}

// ================================================================ cross marker

TGraphMarkerCross::TGraphMarkerCross(TWGraph_Base* aGraph) : TGraphMarkerLine(aGraph) { FMarkerType = mt_Cross; }

void TGraphMarkerCross::StreamWriter(TWStreamer& S) const
{
    TGraphMarkerLine::StreamWriter(S);
    S.WriteBegin(1);
    S.WriteEnd();
}

void TGraphMarkerCross::StreamReader(TWStreamer& S)
{
    TGraphMarkerLine::StreamReader(S);
    S.ReadBegin(1);
    S.ReadEnd();
}

void TGraphMarkerCross::Set_Absc(const T2Vector& Value)
{
    FAbsc = Value;
    try {
        TGraphRangeRec RX, RY;
        FGraph->Get_xRangeEx(RX);
        FGraph->Get_yRangeEx(RY);
        const int32_t cx = ClampI(ValueToPixelX(Value.x, RX), RX.GR.Left, RX.GR.Right);
        const int32_t cy = ClampI(ValueToPixelY(Value.y, RY), RY.GR.Top, RY.GR.Bottom);
        const int32_t d = std::min((RX.GR.Right - RX.GR.Left) / 25, (RY.GR.Bottom - RY.GR.Top) / 25);
        FM = {cx, cy + d, cx, cy - d};
        FM2 = {cx - d, cy, cx + d, cy};
        FCenter = {cx, cy};
    } catch (const EMathError&) {   // a range the pixels cannot map
        FM = FM2 = {};
        FCenter = {};
    }
}

bool TGraphMarkerCross::CheckForClick(QPoint aMousePos)
{
    const int32_t mx = aMousePos.x(), my = aMousePos.y(), cx = FCenter.x(), cy = FCenter.y();
    return (cx - 2 < mx && mx < cx + 2 && FM.Y1 < my && my < FM.Y0) ||
           (cy - 2 < my && my < cy + 2 && FM2.X0 < mx && mx < FM2.X1);
}

void TGraphMarkerCross::SetClickOffset(QPoint aMousePos)
{
    FOff = {double(aMousePos.x() - FCenter.x()), double(aMousePos.y() - FCenter.y())};
}

bool TGraphMarkerCross::MoveTo(QPoint aPoint, int32_t aKind, bool aIsLargeStep, bool aIsPixByPix)
{
    T2Vector v = FAbsc;
    bool result = false;
    try {
        TGraphRangeRec RX, RY;
        FGraph->Get_xRangeEx(RX);
        FGraph->Get_yRangeEx(RY);
        result = PtInRectIncl(aKind == 2 ? RY.GR : RX.GR, aPoint);
        if (!result) return false;
        if (aKind != 2) {
            v.x = PixelToValueX(aPoint.x(), RX);
            if (!aIsPixByPix) FGraph->RoundToGridLines(hv_Horiz, aPoint.x(), aIsLargeStep, v.x);
        }
        if (aKind != 1) {
            v.y = PixelToValueY(aPoint.y(), RY);
            if (!aIsPixByPix) FGraph->RoundToGridLines(hv_Vert, aPoint.y(), aIsLargeStep, v.y);
        }
    } catch (const EMathError&) {   // a range the pixels cannot map
    }
    Set_Absc(v);
    return result;
}

bool TGraphMarkerCross::MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix)
{
    return MoveTo({aMousePos.x() - RoundClampInt32(FOff.x), aMousePos.y() - RoundClampInt32(FOff.y)}, 0, aIsLargeStep, aIsPixByPix);
}

bool TGraphMarkerCross::MoveMarker_Key(TDirTypes aDirType, bool aIsLargeStep)
{
    try {
        T2Vector v = FAbsc;
        const bool horiz = aDirType == dtLeft || aDirType == dtRight;
        double& c = horiz ? v.x : v.y;
        if (FGraph->RoundToGridLines(aDirType, horiz ? FCenter.x() : FCenter.y(), aIsLargeStep, c)) Set_Absc(v);
    } catch (const EMathError&) {   // a range the pixels cannot map
    }
    return false;
}

std::unique_ptr<TGraphMarkerCross> TGraphMarkerCross::DuplicateAs(std::unique_ptr<TGraphMarkerCross> aNew) const
{
    TGraphRangeRec RX;
    FGraph->Get_xRangeEx(RX);
    aNew->ResizeMarker();
    aNew->Set_Absc({DuplicateAbscissa(RX.R, RX.AxisType, FAbsc.x), FAbsc.y});
    return aNew;
}

std::unique_ptr<TGraphItemBase> TGraphMarkerCross::Duplicate()
{
    return DuplicateAs(std::make_unique<TGraphMarkerCross>(FGraph));
}

void TGraphMarkerCross::Draw(QPainter& aCanvas, TPenMode aPenMode)
{
    aCanvas.save();
    SetPenMode(aCanvas, aPenMode);
    const int32_t p = FGraph->Get_PoolSize().W;
    int32_t w = MulDivInt(2, p, 3);
    if (w % 2 == 0) ++w;
    const int32_t cx = FCenter.x(), cy = FCenter.y();
    uint32_t color = 0xFF0000;
    TGraphRangeRec RX;
    FGraph->Get_xRangeEx(RX);
    if (aPenMode == pmCopy && PtInRectExcl(RX.GR, {cx - 2, cy + 2}))
        color = GetContrastColor(PixelColor(aCanvas, {cx - 2, cy + 2}));
    int32_t s = 0;
    if (FIsSelected) {
        aCanvas.setPen(Qt::NoPen);
        aCanvas.setBrush(ColorToQColor(color));
        DrawTriangleInRect(aCanvas, {cx - w, FM.Y1 - w, cx + w, FM.Y1 + w + 1}, dtBottom);
        DrawTriangleInRect(aCanvas, {cx - w, FM.Y0 - w, cx + w, FM.Y0 + w + 1}, dtTop);
        DrawTriangleInRect(aCanvas, {FM2.X0 - w, cy - w, FM2.X0 + w, cy + w + 1}, dtRight);
        DrawTriangleInRect(aCanvas, {FM2.X1 - w, cy - w, FM2.X1 + w, cy + w + 1}, dtLeft);
        s = w + 2;
    }
    aCanvas.setPen(QPen(ColorToQColor(color), 1, Qt::SolidLine));
    aCanvas.setBrush(Qt::NoBrush);
    Line(aCanvas, cx, FM.Y1 + s, cx, FM.Y0 - s + 1);
    Line(aCanvas, FM2.X0 + s, cy, FM2.X1 - s + 1, cy);
    aCanvas.restore();
}

// ================================================================ projection marker

TGraphMarkerProjection::TGraphMarkerProjection(TWGraph_Base* aGraph) : TGraphMarkerCross(aGraph)
{
    FMarkerType = mt_Projection;
    FCursorMoveId = crGraphMove;
}

void TGraphMarkerProjection::StreamWriter(TWStreamer& S) const
{
    TGraphMarkerCross::StreamWriter(S);
    S.WriteBegin(1);
    S.WriteEnd();
}

void TGraphMarkerProjection::StreamReader(TWStreamer& S)
{
    TGraphMarkerCross::StreamReader(S);
    S.ReadBegin(1);
    S.ReadEnd();
}

std::unique_ptr<TGraphItemBase> TGraphMarkerProjection::Duplicate()
{
    return DuplicateAs(std::make_unique<TGraphMarkerProjection>(FGraph));
}

bool TGraphMarkerProjection::CheckForClick(QPoint aMousePos)
{
    const int32_t mx = aMousePos.x(), my = aMousePos.y(), cx = FCenter.x(), cy = FCenter.y();
    if ((cx - 4 < mx && mx < cx + 4 && FM.Y1 < my && my < FM.Y0) ||
        (cy - 4 < my && my < cy + 4 && FM2.X0 < mx && mx < FM2.X1)) {
        FMoveType = 0;
        FCursorMoveId = crGraphMove;
        return true;
    }
    const TIntRect& G = FGraph->Get_GraphRects().Graph;
    if (InRange(mx, cx - 4, cx + 4) && InRange(my, G.Top - 2, G.Bottom + 2)) {
        FMoveType = 1;
        FCursorMoveId = crGraphMoveLR;
        return true;
    }
    if (InRange(my, FM.Y1 - 2, FM.Y0 + 2) && InRange(mx, G.Left - 2, G.Right + 2)) {
        FMoveType = 2;
        FCursorMoveId = crGraphMoveUD;
        return true;
    }
    return false;
}

bool TGraphMarkerProjection::MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix)
{
    const QPoint p(aMousePos.x() - RoundClampInt32(FOff.x), aMousePos.y() - RoundClampInt32(FOff.y));
    return MoveTo(p, FMoveType, aIsLargeStep, aIsPixByPix);
}

namespace {

QString ProjectionLabel(double v, const TDeciUnitsRec& du)
{
    return ValueToUnitStr(v, du.D, UnitTypeHasPrefix(du.U) ? ut_Eng : ut_SCI, false);
}

void DrawLabel(QPainter& c, const QRect& r, const QString& text, uint32_t fill)
{
    c.fillRect(r, ColorToQColor(fill));
    c.setPen(IsDarkColor(fill) ? Qt::white : Qt::black);
    c.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

void TGraphMarkerProjection::Draw(QPainter& aCanvas, TPenMode aPenMode)
{
    TGraphRangeRec RX, RY;
    try {
        FGraph->Get_xRangeEx(RX);
        FGraph->Get_yRangeEx(RY);
    } catch (const EMathError&) {   // a range the pixels cannot map
        return;
    }
    aCanvas.save();
    SetPenMode(aCanvas, pmNotXor);
    const int32_t x = ClampI(ValueToPixelX(FAbsc.x, RX), RX.GR.Left, RX.GR.Right);
    const int32_t y = ClampI(ValueToPixelY(FAbsc.y, RY), RY.GR.Top, RY.GR.Bottom);
    aCanvas.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    Line(aCanvas, x, RX.GR.Top, x, RX.GR.Bottom);
    Line(aCanvas, RY.GR.Left, y, RY.GR.Right, y);
    if (aPenMode == pmCopy) {
        SetPenMode(aCanvas, pmCopy);
        const QFontMetrics fm = aCanvas.fontMetrics();
        const uint32_t normal = FGraph->Get_BkGroundColor(gbk_Sliders).C;
        const uint32_t orange = 0x00A0FF;
        auto inside = [](double v, const TMinMaxRec& r) {
            return v >= std::min(r.min, r.max) && v <= std::max(r.min, r.max);
        };
        const QString sx = ProjectionLabel(FAbsc.x, RX.DeciUnits);
        const int32_t wx = fm.horizontalAdvance(sx);
        const QRect rx(x - ((wx + 3) / 2 + 1), FGraph->Get_GraphRects().Graph.Bottom, wx + 2, fm.height());
        DrawLabel(aCanvas, rx, sx, inside(FAbsc.x, RX.R) ? normal : orange);
        const QString sy = ProjectionLabel(FAbsc.y, RY.DeciUnits);
        const int32_t wy = fm.horizontalAdvance(sy) + 2;
        const int32_t right = FGraph->Get_GraphRects().Graph.Left + 4;
        const QRect ry(right - wy, y - fm.height() / 2, wy, fm.height());
        DrawLabel(aCanvas, ry, sy, inside(FAbsc.y, RY.R) ? normal : orange);
    }
    aCanvas.restore();
}

// ================================================================ pairs

void SortMarkerPairByAbsc(TGraphMarkerLine*& First, TGraphMarkerLine*& Second)
{
    if (First && Second && First->Get_Absc().x > Second->Get_Absc().x) std::swap(First, Second);
}

void SortMarkerPairByPosition(int32_t Kind, TGraphMarkerLine*& First, TGraphMarkerLine*& Second)
{
    if (!First || !Second) return;
    const QPoint a = First->Get_Position(), b = Second->Get_Position();
    bool swap = false;
    switch (Kind) {
    case 0: swap = a.x() > b.x(); break;
    case 1: swap = a.x() < b.x(); break;
    case 2: swap = a.y() > b.y(); break;
    case 3: swap = a.y() < b.y(); break;
    default: break;
    }
    if (swap) std::swap(First, Second);
}
