/*
 * Keeps the venue cuts, axis ranges and level map of an array's side view in step, and fills a
 * separate graph with the level along each active cut. A refresh runs from the cuts to projected
 * coordinates, from these to the axis ranges, and from the ranges to the map, so each stage relies
 * on the one before. Painting goes through Draw_Sketch, which records the graph rectangle that
 * both pixel conversions use later. The sketch and the level graph number the active cuts alike,
 * which ties a curve to its line.
 */
#include "KP_SideView_Contour.h"

#include "Editors_ResStr.h"
#include "KP_Common.h"
#include "KP_DrawGL_Element.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "HW_Rad.h"
#include "KP_VenueItemBase.h"
#include "Platform/List.h"
#include "W_Strings.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Curves.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TLynSideView_Contour::TLynSideView_Contour(TGetSystem aOnGet_System, TGetCuts aOnGet_VerticalIntersections)
    : FOnGet_System(std::move(aOnGet_System)), FOnGet_VerticalIntersections(std::move(aOnGet_VerticalIntersections))
{
    // a view of a system, no part of the project: its changes mark nothing modified
    FOnSetModified = [](void*) {};
    Set_LegendStrUnits(gar_xAxis, ResStr(SideViewStr::SDistance), ut_Distance);
    Set_LegendStrUnits(gar_yAxis, ResStr(SideViewStr::SHeight), ut_Distance);
    Set_LegendStr(gar_zAxis, ResStr(SideViewStr::SSPL));
    // The callback holds this object's address and runs at paint time, so it reads the coordinates
    // and ranges as they are then.
    FOnDrawSketch = [this](void*, QPainter& aCanvas, const TIntRect& aGR, QPoint) { Draw_Sketch(aCanvas, aGR); };
    // The member's initial 1 alone would not reach the axis; this call hands it to the iso grid.
    Set_yLin_xLin(FyLin_xLin);
}

void TLynSideView_Contour::Set_yLin_xLin(double aValue)
{
    FyLin_xLin = SideViewStoredRatio(aValue);
    // The whole record is read and written back so that the iso grid's other settings survive a
    // change of the ratio.
    TIsoGridRec iso = Get_yIsoGrid();
    iso.yLin_xLin = FyLin_xLin;
    Set_yIsoGrid(iso);
}

// The way back from Set_yLin_xLin: the axis's ratio is copied into the member, with 0 again turned
// into 1.
void TLynSideView_Contour::Store_yLin_xLin() { FyLin_xLin = SideViewStoredRatio(Get_yIsoGrid().yLin_xLin); }

QColor TLynSideView_Contour::AudienceColor(int32_t aIndex)
{
    static const QColor colors[] = {QColor(0xC0, 0x00, 0x00), QColor(0x00, 0x70, 0xC0), QColor(0x00, 0x90, 0x30),
                                    QColor(0xB0, 0x60, 0x00), QColor(0x80, 0x00, 0xA0), QColor(0x00, 0x90, 0x90)};
    // The six colours repeat: index 7 gives the second one, and a negative index counts as 0.
    return colors[size_t(std::max(aIndex, 0)) % std::size(colors)];
}

void TLynSideView_Contour::Calc_SideViewCoord()
{
    // The leading :: is needed, since the plain name would find this method, which takes no
    // argument. Without a callback the null list yields no coordinates.
    FSideViewCoords = ::Calc_SideViewCoord(FOnGet_VerticalIntersections ? FOnGet_VerticalIntersections() : nullptr);
}

void TLynSideView_Contour::Calc_Dimensions(bool aAutoRange)
{
    const TKPSystemBase* sys = FOnGet_System ? FOnGet_System() : nullptr;
    const TIntRect& R = Get_GraphRects().Graph;
    const int32_t w = R.Right - R.Left, h = R.Bottom - R.Top;
    // A graph 800 wide and 400 high gives 2. A height of zero gives 0, which switches off the
    // widening to the window's shape in Calc_SideViewDimensions.
    const double aspect = h > 0 ? double(w) / double(h) : 0;
    TMinMaxRec x, y;
    Calc_SideViewDimensions(FSideViewCoords, nullptr, sys != nullptr ? sys->Get_DrawElement() : nullptr, aspect, x, y);
    if (!aAutoRange) return;
    Set_xRange(x);
    Set_yRange(y);
}

// The map is calculated over the ranges the axes have at the call, so Calc_Dimensions has to set
// them first. When the map is hidden or there is no system, the curve data is cleared so that no
// earlier map stays on show.
void TLynSideView_Contour::Calc_SPContour(bool aAutoRange)
{
    const TKPSystemBase* sys = FOnGet_System ? FOnGet_System() : nullptr;
    if (FShowContour && sys != nullptr) {
        sys->Calc_Pressure_SideViewContour(Get_xRange(), Get_yRange(), FSPType,
                                           FOnGet_VerticalIntersections ? FOnGet_VerticalIntersections() : nullptr,
                                           this, &CurveDataList());
        Set_zBodeType(btLevel);
    } else {
        CurveDataList().Clear();
    }
    FShowContourLevelLegend = FShowContour;
    // Taken before UpdateGraph, which may move the ranges. They are put back except when the map
    // is shown without auto range; then the ranges UpdateGraph leaves stand.
    const TMinMaxRec x = Get_xRange(), y = Get_yRange();
    UpdateGraph(TGraphAxisSet{});
    if (aAutoRange || !FShowContour) {
        // the extent stays the side view's own, not the map's
        Set_xRange(x);
        Set_yRange(y);
    }
}

void TLynSideView_Contour::UpdateGraphRange(bool aAutoRange)
{
    // the side view sets its ranges itself: both keep them
    const TMinMaxRec x = Get_xRange(), y = Get_yRange();
    UpdateGraph(TGraphAxisSet{});
    Set_xRange(x);
    Set_yRange(y);
    // Comes after the ranges are restored, so that the grid is built for the ranges that stay.
    Update_GridBitmap();
    if (aAutoRange) Store_yLin_xLin();
}

// The order matters: the extent is derived from the fresh coordinates, and the map from the ranges
// that extent sets.
void TLynSideView_Contour::Execute_UpdateContour(bool aAutoRange)
{
    Calc_SideViewCoord();
    Calc_Dimensions(aAutoRange);
    Calc_SPContour(aAutoRange);
    Invalidate();
}

// Scales linearly within the last painted rectangle. With x from 0 to 70 and the rectangle from
// 100 to 800, x = 35 gives 100 + 35 * 700 / 70 = 450. Heights are subtracted from the bottom
// because pixel rows grow downwards. Before the first paint the rectangle is all zero and each
// point lands on (0, 0).
QPoint TLynSideView_Contour::SideToPixel(const T2Vector& aPos) const
{
    auto* self = const_cast<TLynSideView_Contour*>(this);   // the range getters are not const
    const TMinMaxRec X = self->Get_xRange(), Y = self->Get_yRange();
    // The negated test also catches a NaN bound, which a plain "max <= min" would let through.
    if (!(X.max > X.min) || !(Y.max > Y.min)) return {};
    const double x = FLastGR.Left + (aPos.x - X.min) * (FLastGR.Right - FLastGR.Left) / (X.max - X.min);
    const double y = FLastGR.Bottom - (aPos.y - Y.min) * (FLastGR.Bottom - FLastGR.Top) / (Y.max - Y.min);
    // Clamping before rounding keeps far-off points within the range of int.
    return {int(std::lround(std::clamp(x, -1e6, 1e6))), int(std::lround(std::clamp(y, -1e6, 1e6)))};
}

// The inverse of SideToPixel: in its example pixel 450 gives 0 + 350 * 70 / 700 = 35. Here the
// divisor is the rectangle's size, so that is what gets checked; an empty rectangle returns a
// default vector.
T2Vector TLynSideView_Contour::PixelToSide(QPoint aPixel) const
{
    auto* self = const_cast<TLynSideView_Contour*>(this);
    const TMinMaxRec X = self->Get_xRange(), Y = self->Get_yRange();
    const int32_t w = FLastGR.Right - FLastGR.Left, h = FLastGR.Bottom - FLastGR.Top;
    if (w <= 0 || h <= 0) return {};
    return {X.min + (aPixel.x() - FLastGR.Left) * (X.max - X.min) / w,
            Y.min + (FLastGR.Bottom - aPixel.y()) * (Y.max - Y.min) / h};
}

void TLynSideView_Contour::Draw_Sketch(QPainter& aCanvas, const TIntRect& aGR)
{
    // Stored before the range check, so the pixel conversions follow the rectangle of the latest
    // paint even when nothing is drawn.
    FLastGR = aGR;
    const TMinMaxRec X = Get_xRange(), Y = Get_yRange();
    if (!(X.max > X.min) || !(Y.max > Y.min)) return;
    // Pixels per unit, for example 700 pixels over 70 units give 10. The array's draw element gets
    // the same factors, which keeps cabinets and venue lines on one scale.
    const T2Vector norm{(aGR.Right - aGR.Left) / (X.max - X.min), (aGR.Bottom - aGR.Top) / (Y.max - Y.min)};
    auto px = [&](const T2Vector& p) {
        const double x = std::clamp(aGR.Left + (p.x - X.min) * norm.x, -1e6, 1e6);
        const double y = std::clamp(aGR.Bottom - (p.y - Y.min) * norm.y, -1e6, 1e6);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    };
    aCanvas.save();
    aCanvas.setClipRect(QRect(QPoint(aGR.Left, aGR.Top), QPoint(aGR.Right, aGR.Bottom)));
    aCanvas.setRenderHint(QPainter::Antialiasing, true);
    int32_t audience = 0;
    for (const TLynSideViewCoord& c : FSideViewCoords) {
        const bool active = IsAudienceTypeActive(c.AudienceType, false);
        // Only active cuts advance the counter. For active, inactive, active the colours are 0,
        // grey and 1, matching the curve indices of Calc_SideViewLevelCurves.
        const QColor color = active ? AudienceColor(audience) : QColor(0x90, 0x90, 0x90);
        aCanvas.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
        aCanvas.drawLine(px(c.Pas0), px(c.Pbs0));
        if (active) {
            aCanvas.setPen(QPen(color, 1, Qt::DotLine));
            aCanvas.drawLine(px(c.Pas1), px(c.Pbs1));
            ++audience;
        }
    }
    if (const TKPSystemBase* sys = FOnGet_System ? FOnGet_System() : nullptr)
        if (const TKPDrawElement* draw = sys->Get_DrawElement()) {
            draw->Draw_SideView(aCanvas, X, Y, norm, aGR);
            draw->Draw_SideView_RadLines(aCanvas, X, Y, norm, aGR);
        }
    aCanvas.restore();
    // Drawn after restore, so the clip rectangle no longer applies to the text.
    if (FSideViewCoords.empty()) {
        aCanvas.setPen(Qt::black);
        const int32_t lh = aCanvas.fontMetrics().height();
        aCanvas.drawText(aGR.Left + 20, aGR.Top + 2 * lh, ResStr(SideViewStr::SNoVenue));
    }
}

int32_t Calc_SideViewLevelCurves(const TKPSystemBase& aSystem, TLynSPTypes aSPType, TList* aCuts,
                                 TWGraph_Curves& aGraph)
{
    aGraph.Clear();
    aGraph.Set_LegendStrUnits(gar_xAxis, ResStr(SideViewStr::SDistance), ut_Distance);
    int32_t made = 0;
    // A null list simply gives no curves; entries of another type and inactive audiences are
    // passed over without using up a colour index.
    for (int32_t i = 0; aCuts != nullptr && i < aCuts->Count(); ++i) {
        auto* cut = dynamic_cast<TLynVenueInterSectionVert*>(aCuts->Get(i));
        if (cut == nullptr || !IsAudienceTypeActive(cut->Get_AudienceType(), false)) continue;
        const TKPVenueItemBase* item = cut->Get_VenueItem();
        TCurveDataGraph* c = aGraph.AddLeftCurve(SideViewLevelPointCount(cut->Get_Len()), false,
                                                 item != nullptr ? item->Get_NameStr() : QString(), false);
        c->Set_DataProps(dbl_Power);
        c->Set_ColorIndex(made);
        aSystem.Calc_Pressure_SideView(aSPType, cut, aCuts, c);
        ++made;
    }
    // the product's level scale; levels range the axis in its steps
    const TKPPrototype* proto = aSystem.Get_Prototype_Base();
    // Without a product a default record is passed on; SideViewLevelRange and SideViewLevelStep
    // replace a range or step in it that cannot be used.
    const TKPDisplayRec display = proto != nullptr ? proto->Get_Display() : TKPDisplayRec{};
    Set_SideViewLevelDisplay(aGraph, display);
    // With no curves only the x axis is updated, so the level axis keeps the range set just
    // before.
    aGraph.UpdateGraph(made > 0 ? GraphAxesAll : TGraphAxisSet{gar_xAxis});
    aGraph.RedrawLegends();
    return made;
}

// An empty or reversed range is replaced as a whole, never one bound alone. The step is judged
// separately, so a product may supply one and take the default for the other.
TMinMaxRec SideViewLevelRange(const TKPDisplayRec& aDisplay)
{
    return aDisplay.Lp_Range.max > aDisplay.Lp_Range.min ? aDisplay.Lp_Range : DisplayRec_Default.Lp_Range;
}

double SideViewLevelStep(const TKPDisplayRec& aDisplay)
{
    return aDisplay.Lp_Step > 0 ? aDisplay.Lp_Step : DisplayRec_Default.Lp_Step;
}

void Set_SideViewLevelDisplay(TWGraph_Curves& aGraph, const TKPDisplayRec& aDisplay)
{
    aGraph.Set_zLBodeType(btLevel);
    TGraphStepRec step;
    // Fills the record first, so that the fields not set below hold defined values.
    InitGraphStepRec(step);
    step.Lin = SideViewLevelStep(aDisplay);
    step.RoundingMode = rmt_Manual;   // ranging keeps the step and ends on whole steps
    aGraph.Set_zLStep(step);
    aGraph.Set_zLRange(SideViewLevelRange(aDisplay));
}
