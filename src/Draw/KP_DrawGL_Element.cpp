/*
 * Gives every draw element its common behavior: host data passed through with fallbacks, neutral
 * answers for geometry and drawing that derived elements replace, and the handling of picks and 2D
 * moves. Selection takes two steps: a pick only leaves a mark in FDoSelect, and
 * DrawElements_ApplyPendingSelection later turns it into the host's state. A 2D drag runs from
 * Set_PixelPos through SetClickOffset and Move_PixPos to Set_RealPos, each using what the one
 * before stored. The selector follows the same press and move pattern for the rectangle around a
 * whole selection, including its rotation. The free functions at the end apply selection and hover
 * changes to a view's list of elements.
 */
#include "KP_DrawGL_Element.h"

#include "Draw_ResStr.h"
#include "KP_Common.h"
#include "KP_DrawGL_Utils.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

#include <cmath>

namespace {

/// (x, y) turned about c by the angle in degrees.
T2Vector TurnAbout(const T2Vector& c, const T2Vector& p, double aAngle)
{
    // Standard rotation, counterclockwise for positive angles when y points up: (2,0) turned by 90
    // degrees about (1,0) has u = 1, v = 0 and lands on (1,1).
    const double a = aAngle * WConst::DegToRad;
    const double s = std::sin(a), co = std::cos(a);
    const double u = p.x - c.x, v = p.y - c.y;
    return {c.x + u * co - v * s, c.y + u * s + v * co};
}

// Both rotation methods bring their angles into one common range through this helper, so that
// repeated turns do not let them grow.
double Reduce(double a) { return ReduceAngle360(a, 180); }

} // namespace

// ================================================================ TKPDrawElement

TKPDrawElement::TKPDrawElement(TObject* aHostingBaseItem)
    : FHostingBaseItem(aHostingBaseItem), FHost(dynamic_cast<TKPSimBaseItem*>(aHostingBaseItem))
{
    // An element takes a pick name only when its host is a system or a venue item. Others keep the
    // initial value, and the pick and hover tests treat 0 as no name.
    const uint32_t base = Get_PicknameBase();
    if (base != 0) FPickname = NextPickName(base);
}

TKPDrawElement::~TKPDrawElement() = default;

// Also serves as the range check in Set_SelectedOnPickname, so a name is accepted only for the
// kind of host it was drawn for.
uint32_t TKPDrawElement::Get_PicknameBase() const
{
    if (FHost == nullptr) return 0;
    switch (FHost->Get_ItemType()) {
    case it_System: return PickNameBase_System;
    case it_Venue: return PickNameBase_Venue;
    default: return 0;
    }
}

// ---------------------------------------------------------------- virtual operations

void TKPDrawElement::Set_IsSelected(bool aValue)
{
    // The selected state lives in the host item; the element holds only the pending mark, which
    // any explicit change makes obsolete.
    if (FHost) FHost->Set_IsSelected(aValue);
    FDoSelect = 0;
}

// A mark of 1 already counts as selected before it is applied, while a mark of -1 does not hide a
// selection the host still has.
bool TKPDrawElement::Get_IsSelected() const { return FHost && (FHost->Get_IsSelected() || FDoSelect == 1); }

void TKPDrawElement::GLDraw_Label(TGLDrawList& aList, uint32_t aGLFontList) const
{
    aList.Color(GLColorVec(KPGL::TextColor), 1);
    // Anchored slightly above the virtual top point, so a composite's label follows the member
    // that supplies that point.
    aList.Text(Add3Vector(Get_TopPoint(), {0, 0, 0.2}), aGLFontList, Get_LabelStr());
}

void TKPDrawElement::Clear() { FIsLaserPointInfinite = false; }

void TKPDrawElement::Reset_RadBeamParams() {}

// Does not change the host; it records the wish to toggle: -1 to deselect when selected now, 1 to
// select otherwise. The mark waits until DrawElements_ApplyPendingSelection or Set_IsSelected
// deals with it.
bool TKPDrawElement::Set_SelectedOnPickname(uint32_t aPickname, bool)
{
    if (aPickname != FPickname || !IsPickNameInRange(aPickname, Get_PicknameBase())) return false;
    FDoSelect = Get_IsSelected() ? -1 : 1;
    return true;
}

bool TKPDrawElement::HasSelectedPickname(uint32_t aPickname) const
{
    // The test against 0 keeps elements without a pick name from matching a pick that hit nothing
    // named.
    return Get_IsSelected() && aPickname == FPickname && FPickname != 0;
}

// Zero sizes and origin points are the answers of an element without geometry; a maximum taken
// over several elements is not affected by them.
double TKPDrawElement::Get_MaxDistance() const { return 0; }
double TKPDrawElement::Get_MaxDistance_Horiz() const { return 0; }
double TKPDrawElement::Get_MaxDistance_Vert() const { return 0; }
T3Vector TKPDrawElement::Get_CenterPoint() const { return {}; }
T3Vector TKPDrawElement::Get_TopPoint() const { return {}; }
T3Vector TKPDrawElement::Get_BottomPoint() const { return {}; }
// Resets the ray instead of leaving it alone, which the composites rely on when they call this
// before asking a member.
void TKPDrawElement::Get_LaserRay(TRayRec& aRay) const { aRay = TRayRec{}; }
void TKPDrawElement::Get_RadRay(TRayRec& aRay) const { aRay = TRayRec{}; }

// Explicit points end the infinite state, so Get_LaserPointStr shows the coordinates of P2 again.
void TKPDrawElement::Setup_LaserPoints(const TLineRec& aLine)
{
    FLaserPoints = aLine;
    FIsLaserPointInfinite = false;
}

// Writes the pixel position back to the host after a move, as the reverse of Set_PixelPos. It
// depends on the plane stored there: only the two coordinates of that plane change, and the third
// keeps its value.
void TKPDrawElement::Set_RealPos(QPoint aViewCenter, const T2Vector& aShiftCoord, const T2Vector& aNorm)
{
    // A zero scale on either axis gives no usable conversion, so the position stays as it is.
    if (aNorm.x == 0 || aNorm.y == 0) return;
    const T2Vector r = PixelToRealPos(FPixPos, aViewCenter, aShiftCoord, aNorm);
    TKPPosRec pos = Get_Position();
    // The screen's horizontal and vertical values go into the plane's two axes; in the xz plane,
    // for example, r.y becomes the height z and y is untouched.
    switch (FPlaneType) {
    case kpk_xy: pos.P.x = r.x, pos.P.y = r.y; break;
    case kpk_xz: pos.P.x = r.x, pos.P.z = r.y; break;
    case kpk_yz: pos.P.y = r.x, pos.P.z = r.y; break;
    }
    Set_Position(pos);
}

// Projects the host's position into the given plane and remembers both the pixel and the plane for
// hit tests, moves and Set_RealPos.
T2Vector TKPDrawElement::Set_PixelPos(TKPSketchPlaneTypes aPlaneType, QPoint aViewCenter, const T2Vector& aShiftCoord,
                                      const T2Vector& aNorm)
{
    const T3Vector p = Get_Position().P;
    switch (aPlaneType) {
    case kpk_xy: FPixPos = RealPosToPixel(p.x, p.y, aViewCenter, aShiftCoord, aNorm); break;
    case kpk_xz: FPixPos = RealPosToPixel(p.x, p.z, aViewCenter, aShiftCoord, aNorm); break;
    case kpk_yz: FPixPos = RealPosToPixel(p.y, p.z, aViewCenter, aShiftCoord, aNorm); break;
    // An unknown plane keeps the former pixel and plane together, so the pair used by Set_RealPos
    // stays consistent.
    default: return FPixPos;
    }
    FPlaneType = aPlaneType;
    return FPixPos;
}

void TKPDrawElement::Maximize_SideView(TMinMaxRec&, TMinMaxRec&) const {}
T2Vector TKPDrawElement::Get_RadPointBase_SideView() const { return {}; }
T2Vector TKPDrawElement::Get_RadBeamVenue_SideView() const { return {}; }
TTriRec TKPDrawElement::Get_RadNormal() const { return {}; }
bool TKPDrawElement::Get_RadCovConeLeft(int32_t&, T3Vector&) const { return false; }
bool TKPDrawElement::Get_RadCovConeRight(int32_t&, T3Vector&) const { return false; }

bool TKPDrawElement::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const
{
    // The outputs are zeroed as well as false being returned, so a caller that ignores the result
    // does not read old values.
    aP0T = aP0B = aNVT = aNVB = T3Vector{};
    return false;
}

// Returns 0 and leaves the output arguments untouched, so callers must look at the result before
// using them.
int32_t TKPDrawElement::Get_ValueOnPos(const T3Vector&, double&, QString&) const { return 0; }

int32_t TKPDrawElement::Get_ValueOnRay(const T3Vector&, const T3Vector&, double&, T3Vector&, double&, QString&) const
{
    return 0;
}
bool TKPDrawElement::MouseMoveAllowed(TKPDrawViewTypes, bool) const { return false; }
bool TKPDrawElement::IsRadCovAnglesSingle() const { return IsRadiator(); }

// Describes the mark for a selected element at its last pixel position; an unselected one gets the
// default record.
TKPSelectorMarkRec TKPDrawElement::Get_SelectorMark() const
{
    TKPSelectorMarkRec m;
    if (!Get_IsSelected()) return m;
    m.Show = true;
    m.Pos = FPixPos;
    m.MarkColor = 0xFF0000;
    const TKPVenueItemTypes vit = Get_VenueItemType();
    // Only items with a heading get an arrow: systems, quads and walls.
    if (IsRadiator() || vit == vit_Quad || vit == vit_Wall) {
        const double b = Get_Position().A.b * WConst::DegToRad;
        m.HasArrow = true;
        // The arrow is 50 pixels long. The sine is subtracted because pixel rows count downward:
        // an angle of 0 points right to (x + 50, y), and 90 degrees points up to (x, y - 50).
        m.ArrowTip = {FPixPos.x + 50 * std::cos(b), FPixPos.y - 50 * std::sin(b)};
        m.ArrowColor = BlendColorGrey(0x800000, 230, 0.7);
    }
    return m;
}

void TKPDrawElement::GlDraw(TGLDrawList&, uint32_t, TKPShowSet, TKPDrawViewTypes, bool, bool) const {}
void TKPDrawElement::GLDraw_Vertices(TGLDrawList&, uint32_t, bool) const {}
void TKPDrawElement::GLDraw_MovingVertex(TGLDrawList&) const {}
void TKPDrawElement::GLDraw_Hovering(TGLDrawList&) const {}
void TKPDrawElement::DXFDraw(QStringList&) const {}
void TKPDrawElement::Draw_TopView(QPainter&, const TMinMaxRec&, const TMinMaxRec&, const T2Vector&,
                                  const TIntRect&) const
{
}
void TKPDrawElement::Draw_SideView(QPainter&, const TMinMaxRec&, const TMinMaxRec&, const T2Vector&,
                                   const TIntRect&) const
{
}
void TKPDrawElement::Draw_SideView_RadLines(QPainter&, const TMinMaxRec&, const TMinMaxRec&, const T2Vector&,
                                            const TIntRect&) const
{
}

// A simple element is its own main element; the composites return a member instead.
TKPDrawElement* TKPDrawElement::Get_MainDrawElement() { return this; }
bool TKPDrawElement::Get_DrawLast() const { return false; }
void TKPDrawElement::Reset_IsMouseHover() { FIsMouseHover = false; }

// Sets or clears the flag in one step, so offering the current pick name to every element also
// removes the hover from those that no longer match. A name of 0 never hovers.
bool TKPDrawElement::Set_IsMouseHover(uint32_t aPickname)
{
    FIsMouseHover = aPickname == FPickname && FPickname != 0;
    return FIsMouseHover;
}

bool TKPDrawElement::HasMouseHover() const { return FIsMouseHover; }

// ---------------------------------------------------------------- kind tests and host accessors

bool TKPDrawElement::IsRadiator() const { return FHost && FHost->Get_ItemType() == it_System; }
bool TKPDrawElement::IsVenue() const { return FHost && FHost->Get_ItemType() == it_Venue; }
// Like the other accessors here, it tolerates an element without a host item and falls back to a
// neutral answer.
bool TKPDrawElement::IsStacked() const { return FHost && FHost->IsStacked(); }
TKPVenueItemTypes TKPDrawElement::Get_VenueItemType() const { return FHost ? FHost->Get_VenueItemType() : vit_None; }
bool TKPDrawElement::IsHostSelected() const { return FHost && FHost->Get_IsSelected(); }
TKPPosRec TKPDrawElement::Get_Position() const { return FHost ? FHost->Get_Position() : TKPPosRec{}; }

void TKPDrawElement::Set_Position(const TKPPosRec& aValue)
{
    // Without a host item the new position is dropped, as the element keeps no position of its
    // own.
    if (FHost) FHost->Set_Position(aValue);
}

uint32_t TKPDrawElement::Get_Color() const { return FHost ? FHost->Get_Color() : clNone; }
bool TKPDrawElement::Get_IsSystemMute() const { return FHost && FHost->Get_IsSystemMute(); }
bool TKPDrawElement::Get_IsHidden() const { return FHost && FHost->Get_IsHidden(); }
bool TKPDrawElement::Get_ShowCoverage() const { return FHost && FHost->Get_ShowCoverage(); }
QString TKPDrawElement::Get_LabelStr() const { return FHost ? FHost->Get_LabelStr() : QString(); }
QString TKPDrawElement::Get_DXFLayernameStr() const { return FHost ? FHost->Get_DXFLayernameStr() : QString(); }

void TKPDrawElement::Get_AxialRotation(double& aRotCabinet, double& aRotHorn, bool& aOnlyCab, bool& aOnlyHorn) const
{
    // Preset so that all four outputs are defined when there is no host to fill them.
    aRotCabinet = aRotHorn = 0;
    aOnlyCab = aOnlyHorn = false;
    if (FHost) FHost->Get_AxialRotation(aRotCabinet, aRotHorn, aOnlyCab, aOnlyHorn);
}

bool TKPDrawElement::IsMountedUpsideDown() const { return FHost && FHost->IsMountedUpsideDown(); }

TKPDataScaleRec TKPDrawElement::Get_DataScale() const
{
    if (FHost) return FHost->Get_DataScale();
    // Without a host the caller still gets an initialized scale record, not one with undefined
    // content.
    TKPDataScaleRec s;
    InitDataScaleRec(s);
    return s;
}

void TKPDrawElement::Calc_Beamwidth(TZahlVector& aAngles) const
{
    // For anything but a system aAngles is left as the caller passed it.
    if (FHost && IsRadiator()) FHost->Calc_Beamwidth(aAngles);
}

QString TKPDrawElement::Get_PosStr() const
{
    if (FHost == nullptr) return QString();
    return ResStr(DrawStr::SPositionPrefix) + FHost->Get_DrawGLAnnotation();
}

// ---------------------------------------------------------------- laser points

QString TKPDrawElement::Get_LaserPointStr() const
{
    if (!IsRadiator()) return QString();
    // An infinite laser has no real end point; P2 is then only a drawing aid from
    // Set_LaserPointInfinite, so its coordinates are not shown.
    if (FIsLaserPointInfinite) return ResStr(DrawStr::SLaserPoint) + ResStr(DrawStr::SLaserPointInfinite);
    const T3Vector& p = FLaserPoints.P2;
    return Format(ResStr(DrawStr::SLaserPointXYZ), {ResStr(DrawStr::SLaserPoint), LengthToStr(p.x, true),
                                                    LengthToStr(p.y, true), LengthToStr(p.z, true)});
}

// Builds a drawable segment for a laser that hits nothing: it starts at the ray's origin and runs
// 30 SI length units, converted by LengthFromSI, along the ray's direction. The ray comes from the
// virtual Get_LaserRay, so a derived element supplies its own.
void TKPDrawElement::Set_LaserPointInfinite()
{
    TRayRec ray;
    Get_LaserRay(ray);
    ray.t = LengthFromSI(30);
    FLaserPoints.P1 = ray.P;
    FLaserPoints.P2 = AddScaled3Vector(ray.P, ray.t, ray.N);
    // Set last and directly, since Setup_LaserPoints would clear the flag.
    FIsLaserPointInfinite = true;
}

// Draws whatever segment was stored last, so the points must have been set before by
// Setup_LaserPoints or Set_LaserPointInfinite.
void TKPDrawElement::GLDraw_LaserPoint(TGLDrawList& aList) const
{
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    aList.LineWidth(1);
    aList.Color(GLColorVec({0, 1, 0}), 1);
    aList.Begin(glp_Lines);
    aList.Vertex(FLaserPoints.P1);
    aList.Vertex(FLaserPoints.P2);
    aList.End();
}

// ---------------------------------------------------------------- side view

T2Vector TKPDrawElement::Get_SideViewOffset() const
{
    const TKPPosRec pos = Get_Position();
    return {GlobalToSideView(pos.P).x, pos.P.z};
}

// Measures a point along the element's horizontal heading, which becomes the side view's x, and
// keeps the height as y. With a heading of 90 degrees the point (3,4,1) becomes (4,1); the offset
// across the heading is lost.
T2Vector TKPDrawElement::GlobalToSideView(const T3Vector& aP) const
{
    const double b = Get_Position().A.b * WConst::DegToRad;
    return {aP.x * std::cos(b) + aP.y * std::sin(b), aP.z};
}

// Reverses GlobalToSideView for points in the vertical plane through the element's position, which
// replaces the lost sideways offset. With heading 0 and position (2,5,1), the side view point
// (6,3) has qx = 2 and u = 4 and becomes (6,5,3).
T3Vector TKPDrawElement::SideViewToGlobal(const T2Vector& aP) const
{
    const TKPPosRec pos = Get_Position();
    const double b = pos.A.b * WConst::DegToRad;
    const double s = std::sin(b), c = std::cos(b);
    const double qx = pos.P.x * c + pos.P.y * s;
    const double u = aP.x - qx;
    return {pos.P.x + u * c, pos.P.y + u * s, pos.P.z + (aP.y - pos.P.z)};
}

// ---------------------------------------------------------------- 2D move views

bool TKPDrawElement::CheckForClick(QPoint aMousePos) const
{
    // The hit area is a square around the element: 9 pixels off on an axis is a hit, 10 is not.
    return std::fabs(aMousePos.x() - FPixPos.x) < 10 && std::fabs(aMousePos.y() - FPixPos.y) < 10;
}

// Call at the start of a drag. The offset keeps the element from jumping to the pointer in
// Move_PixPos, and the stored angle and position are the fixed start from which Rotate_PixPos
// works.
void TKPDrawElement::SetClickOffset(QPoint aMousePos)
{
    FClickOffset = {aMousePos.x() - FPixPos.x, aMousePos.y() - FPixPos.y};
    FPixPos0 = FPixPos;
    const TKPPosRec pos = Get_Position();
    FRotAngle0 = pos.A.b;
    FOldRotPos = {pos.P.x, pos.P.y};
}

// Changes only the pixel position; the host follows when Set_RealPos is called.
void TKPDrawElement::Move_PixPos(QPoint aMousePos)
{
    FPixPos = {aMousePos.x() - FClickOffset.x, aMousePos.y() - FClickOffset.y};
}

// aAlpha is the whole turn since SetClickOffset, not the last step. Because each call starts again
// from the stored position and angle, rounding does not add up over a long drag.
void TKPDrawElement::Rotate_PixPos(const T2Vector& aCenterRealPos, double aAlpha, double aAlphaDelta,
                                   bool aIsMouseMove)
{
    TKPPosRec pos = Get_Position();
    const T2Vector p = TurnAbout(aCenterRealPos, FOldRotPos, aAlpha);
    pos.P.x = p.x;
    pos.P.y = p.y;
    pos.A.b = Reduce(FRotAngle0 + aAlpha);
    pos.A.c = Reduce(aAlphaDelta);
    // Tells the host whether the change belongs to a running mouse move (1) or not (0).
    pos.Tag = aIsMouseMove ? 1 : 0;
    Set_Position(pos);
}

// Turns from the current position, so repeated calls add up: two calls with 10 degrees turn the
// element by 20. No earlier SetClickOffset is needed.
void TKPDrawElement::Rotate_ByAngle(const T2Vector& aCenterRealPos, double aAlpha)
{
    TKPPosRec pos = Get_Position();
    const T2Vector p = TurnAbout(aCenterRealPos, {pos.P.x, pos.P.y}, aAlpha);
    pos.P.x = p.x;
    pos.P.y = p.y;
    pos.A.b = Reduce(pos.A.b + aAlpha);
    pos.A.c = Reduce(aAlpha);
    Set_Position(pos);
}

bool TKPDrawElement::IsInRect(const TIntRect& aRect) const
{
    // The corners are sorted first, so a rectangle dragged up or to the left works too. Points on
    // the edge count as inside.
    const double l = std::min(aRect.Left, aRect.Right), r = std::max(aRect.Left, aRect.Right);
    const double t = std::min(aRect.Top, aRect.Bottom), b = std::max(aRect.Top, aRect.Bottom);
    return FPixPos.x >= l && FPixPos.x <= r && FPixPos.y >= t && FPixPos.y <= b;
}

// ================================================================ TKPDrawSelector

void TKPDrawSelector::Reset() { FIsSelected = FHasSel = FDoRotation = false; }

// Takes two opposite corners as (x0,x1) and (x2,x3) and derives the center and the rotation ring
// from them. The corners (0,0) and (60,80) give the center (30,40) and the radius 0.5 * 100 + 10 =
// 60.
void TKPDrawSelector::SetRect(const T4Vector& aSelRect, bool aHasSel)
{
    FSelRect = aSelRect;
    FHasSel = aHasSel;
    FCenterPos = {(aSelRect.x0 + aSelRect.x2) / 2, (aSelRect.x1 + aSelRect.x3) / 2};
    const double r = 0.5 * std::hypot(aSelRect.x2 - aSelRect.x0, aSelRect.x3 - aSelRect.x1) + 10;
    // The lower limit of 50 keeps the ring usable around a tiny selection: a 10 by 10 rectangle
    // would otherwise get about 17.
    FRotRadius = static_cast<int32_t>(std::max<int64_t>(50, RoundHalfEven(r)));
    // Without a selection there is nothing to hold on to, so a former grab ends here.
    if (!aHasSel) FIsSelected = false;
}

bool TKPDrawSelector::CheckForClick(QPoint aMousePos)
{
    // The former state is saved before the test overwrites it.
    FWasSelected = FIsSelected;
    FIsSelected = FHasSel && std::fabs(aMousePos.x() - FCenterPos.x) < 10 && std::fabs(aMousePos.y() - FCenterPos.y) < 10;
    return FIsSelected;
}

bool TKPDrawSelector::CheckForRot(QPoint aMousePos)
{
    const double d = std::hypot(aMousePos.x() - FCenterPos.x, aMousePos.y() - FCenterPos.y);
    // The ring is 5 pixels wide to either side, limits included: a radius of 60 accepts distances
    // from 55 to 65.
    FDoRotation = FHasSel && d >= FRotRadius - 5 && d <= FRotRadius + 5;
    return FDoRotation;
}

double TKPDrawSelector::PointerAngle(QPoint aMousePos) const
{
    // The vertical difference is reversed because pixel rows count downward, so angles grow
    // counterclockwise on the screen and a pointer straight above the center gives 90.
    return ArcTan2Safe(FCenterPos.y - aMousePos.y(), aMousePos.x() - FCenterPos.x) * WConst::RadToDeg;
}

// Fixes the start of a drag for both cases: the distance to the center for moving and the
// pointer's angle for rotating. Move_PixPos measures from these.
void TKPDrawSelector::SetClickOffset(QPoint aMousePos)
{
    FClickOffset = {aMousePos.x() - FCenterPos.x, aMousePos.y() - FCenterPos.y};
    FAlphaOffset = PointerAngle(aMousePos);
    FAlpha = FAlphaDelta = 0;
}

// While rotating, FAlpha is the turn since the press and FAlphaDelta the turn since the last call.
// Without the Ctrl key, a press at 30 degrees followed by moves to 50 and 57 gives FAlpha 20 and
// then 27, with deltas of 20 and 7.
void TKPDrawSelector::Move_PixPos(QPoint aMousePos, bool aIsCtrlKey)
{
    if (IsRotation()) {
        double a = PointerAngle(aMousePos);
        if (aIsCtrlKey) SnapValueToGrid(5, a);
        a -= FAlphaOffset;
        // Taken before FAlpha is overwritten, since it needs the value of the previous call.
        FAlphaDelta = a - FAlpha;
        if (aIsCtrlKey) SnapValueToGrid(5, FAlphaDelta);
        FAlpha = a;
    } else {
        FCenterPos = {aMousePos.x() - FClickOffset.x, aMousePos.y() - FClickOffset.y};
    }
}

// ================================================================ the view's list

namespace {
// Visits the elements in list order and skips empty entries, so the callbacks can take a
// reference.
template <class F>
void ForElements(const TList& aList, F aF)
{
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (auto* e = aList.Get<TKPDrawElement>(i)) aF(*e);
}
} // namespace

bool DrawElements_ResetMouseHover(const TList& aList)
{
    bool had = false;
    // The reset runs for every element, while the result only remembers whether one had been
    // hovered, which tells the caller if the picture changed.
    ForElements(aList, [&](TKPDrawElement& e) {
        had = had || e.HasMouseHover();
        e.Reset_IsMouseHover();
    });
    return had;
}

bool DrawElements_DeselectAll(const TList& aList)
{
    ForElements(aList, [](TKPDrawElement& e) {
        e.Reset_DoSelect();
        e.Set_IsSelected(false);
    });
    // Reports whether the list has entries, not whether something had been selected.
    return aList.Count() > 0;
}

// Second step of a pick: elements that may move in this view take over their mark. The others are
// passed over with their mark in place, so a mark of 1 there still makes Get_IsSelected true.
void DrawElements_ApplyPendingSelection(const TList& aList, TKPDrawViewTypes aDrawViewType)
{
    ForElements(aList, [&](TKPDrawElement& e) {
        if (!e.MouseMoveAllowed(aDrawViewType, false)) return;
        // Read into a local first, because Set_IsSelected clears the mark. A mark of 0 leaves the
        // selection unchanged.
        const int32_t mark = e.Get_DoSelect();
        if (mark == -1) e.Set_IsSelected(false);
        else if (mark == 1) e.Set_IsSelected(true);
        e.Reset_DoSelect();
    });
}

// Reduces a multiple selection to the element that comes first in the list. A pending mark of 1
// counts as selected too, since Get_IsSelected includes it.
void DrawElements_KeepFirstSelected(const TList& aList)
{
    bool found = false;
    ForElements(aList, [&](TKPDrawElement& e) {
        if (found) e.Set_IsSelected(false);
        else found = e.Get_IsSelected();
    });
}

// Both conditions must hold for the same element; a selected one that cannot move in this view
// does not count.
bool DrawElements_HasSelectedMovable(const TList& aList, TKPDrawViewTypes aDrawViewType)
{
    bool any = false;
    ForElements(aList, [&](TKPDrawElement& e) {
        any = any || (e.MouseMoveAllowed(aDrawViewType, false) && e.Get_IsSelected());
    });
    return any;
}

// More than a search: the element found has its selection mark toggled by Set_SelectedOnPickname.
// The search stops at the first match in list order, so only that one gets a mark, and without a
// match aElement is null.
bool DrawElements_FindOnPickname(const TList& aList, uint32_t aPickname, bool aCheckSubElements,
                                 TKPDrawElement*& aElement)
{
    aElement = nullptr;
    for (int32_t i = 0; i < aList.Count(); ++i) {
        auto* e = aList.Get<TKPDrawElement>(i);
        if (e && e->Set_SelectedOnPickname(aPickname, aCheckSubElements)) {
            aElement = e;
            return true;
        }
    }
    return false;
}
