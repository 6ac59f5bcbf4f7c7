/*
 * Keeps the camera, the selection and the key and wheel handling of a 3D or top view over a list
 * of draw elements, plus its stream blocks. Calc_MaxDims derives a world span from the elements;
 * Get_ViewTransform combines it with zoom, shift and angles into the camera that selecting, moving
 * and printing share. Elements carry pixel and real positions: Update_PixelPositions and
 * Update_SelectorRect refresh the pixel side, Update_RealPositions goes back. Finish_ElementMove
 * ends a drag and relies on the coordinates from Save_UndoCoords and the offsets from
 * Set_ClickOffsets. Selection, move and view changes are posted to the main window unless the view
 * belongs to a dialog.
 */
#include "KP_DrawGL.h"

#include "Draw_ResStr.h"
#include "KP_Common.h"
#include "KP_DrawGL_Utils.h"
#include "KP_Filer.h"
#include "KP_UndoList.h"
#include "Platform/SysUtils.h"
#include "Platform/WinMessages.h"
#include "W_Math2.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The 64 zero bytes at the end of the view's stream block. StreamWriter and StreamReader share
// this length, so another value would no longer fit the blocks already saved.
constexpr int32_t DrawGLReservedBytes = 16 * 4;

/// The angles of the camera presets, in the order of TKPVenueViewTypes up to
/// vvt_Right.
constexpr std::array<T3Vector, 8> DrawGLPresetAngles = {
    TKPDrawGLControl::DefaultAngles, T3Vector{-240, 180, 155}, T3Vector{0, 0, 0},     T3Vector{180, 0, 0},
    T3Vector{-90, 0, -90},           T3Vector{-90, 0, 90},     T3Vector{-90, 0, 180}, T3Vector{-90, 0, 0}};

int32_t PictureSideMax(QSize a, QSize b) { return std::max(a.width(), b.width()); }

// Stacks the header, the legend and the parameters to the right of the scene, 20 pixels apart.
// With a scene 800 wide, a header 50 high and a legend 200 high, the header starts at (820, 20),
// the legend at (840, 90) and the parameters at (820, 310).
TKPDrawGLPictureLayout ComposePicture(QSize aScene, QSize aTotal, QSize aLegend, QSize aHeader)
{
    TKPDrawGLPictureLayout r;
    r.Scene = aScene;
    r.Total = aTotal;
    const int32_t w = aScene.width();
    r.HeaderPos = {w + 20, 20};
    r.LegendPos = {w + 40, 20 + aHeader.height() + 20};
    r.ParamPos = {w + 20, r.LegendPos.y() + aLegend.height() + 20};
    return r;
}

} // namespace

// The scene becomes a square over the longer client side, matching the square camera of
// Get_ViewTransform. Factor 2 on a client area of 400 x 300 gives a side of 800; with a legend 100
// and a header 150 wide the picture is 800 + 150 + 40 = 990 wide.
TKPDrawGLPictureLayout DrawGL_ClipboardLayout(int32_t aFactor, QSize aClient, QSize aLegend, QSize aHeader,
                                              QSize aParam)
{
    const int32_t side = std::max(aFactor * aClient.width(), aFactor * aClient.height());
    const QSize total(side + PictureSideMax(aLegend, aHeader) + 40,
                      std::max(aHeader.height() + aLegend.height() + aParam.height() + 40, side));
    return ComposePicture(QSize(side, side), total, aLegend, aHeader);
}

// Here the total size is given and the scene takes what the captions leave: 1000 x 700 with a
// widest caption of 150 leaves a scene of 810 x 700. Without legend and header the scene fills the
// page, and a page narrower than the captions gives a width of 0, not a negative one.
TKPDrawGLPictureLayout DrawGL_PrintingLayout(QSize aTotal, QSize aLegend, QSize aHeader, QSize)
{
    const bool legends = !aLegend.isEmpty() || !aHeader.isEmpty();
    const QSize scene(std::max(0, aTotal.width() - (legends ? PictureSideMax(aLegend, aHeader) + 40 : 0)),
                      aTotal.height());
    return ComposePicture(scene, aTotal, aLegend, aHeader);
}

// ---------------------------------------------------------------- the view

TKPDrawGLControl::TKPDrawGLControl(bool aIsDialog)
    : FEulerRotAngles_Save(DefaultAngles), FMouseRot(std::make_unique<TWMouseRot>(glr_EulerZ, DefaultAngles)),
      FIsDialog(aIsDialog)
{}

TKPDrawGLControl::~TKPDrawGLControl() = default;

// A view without a link has nothing to redraw, so the state can be changed before a window is
// attached; the same holds for Repaint.
void TKPDrawGLControl::Invalidate() const
{
    if (FLink) FLink->Invalidate();
}

void TKPDrawGLControl::Repaint() const
{
    if (FLink) FLink->Repaint();
}

void TKPDrawGLControl::NewProject()
{
    Reset_ZoomAndShift();
    FDrawViewType = dvt_3D;
    FUndoCoords.Clear();
    FLabelStr.clear();
    FPosStr.clear();
    FLaserPointStr.clear();
    FSPLPickStr.clear();
}

// Takes over the list's entries; null leaves the view empty. The selector and the undo coordinates
// refer to the previous elements and are dropped with them. Calc_MaxDims comes last because it
// measures the new elements.
void TKPDrawGLControl::Setup_DrawElements(const TList* aDrawElements)
{
    FDrawElements.Clear();
    if (aDrawElements) FDrawElements.Assign(*aDrawElements);
    Reset_Selector();
    FUndoCoords.Clear();
    Calc_MaxDims();
}

// Makes aElement the sole selection, together with the elements that name it as their main one.
// Null deselects everything and also drops the selector.
void TKPDrawGLControl::Select_Element(TKPDrawElement* aElement)
{
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        // a system drawn as several elements is named by its main one
        e->Set_IsSelected(aElement != nullptr && (e == aElement || e->Get_MainDrawElement() == aElement));
    }
    if (!aElement) Reset_Selector();
    Update_LabelStrs();
    Repaint();
}

void TKPDrawGLControl::Remove_Element(TKPDrawElement* aElement)
{
    FDrawElements.Remove(aElement);
    Update_LabelStrs();
    Repaint();
}

// Get_DrawOrder keeps the list order within its groups, so the list position decides which of two
// planes with the same draw-last flag is drawn later. Null and elements that are not venue planes
// are ignored.
void TKPDrawGLControl::Move_VenueElementToEnd(TKPDrawElement* aElement)
{
    if (!aElement || !aElement->IsVenue()) return;
    const int32_t i = FDrawElements.IndexOf(aElement);
    if (i > 0) FDrawElements.Move(i, FDrawElements.Count() - 1);
}

TKPDrawElement* TKPDrawGLControl::Get_SelVenueElement() const
{
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (e->IsVenue() && e->Get_IsSelected()) return e;
    }
    return nullptr;
}

TKPDrawElement* TKPDrawGLControl::Get_FirstSelElement() const
{
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (e->Get_IsSelected()) return e;
    }
    return nullptr;
}

// ---------------------------------------------------------------- camera

void TKPDrawGLControl::Calc_MaxDims()
{
    // The maxima are rebuilt from zero, so removed elements no longer count. Example: one element
    // with 0.5 horizontally, 2 vertically and 2 overall is raised to 1 and 3, the horizontal value
    // follows to 3, and FMaxDim becomes 3 times FMaxDimFactor.
    FMaxDim = FMaxDim_Horiz = FMaxDim_Vert = 0;
    for (TObject* o : FDrawElements) {
        const auto* e = static_cast<const TKPDrawElement*>(o);
        FMaxDim_Horiz = std::max(FMaxDim_Horiz, e->Get_MaxDistance_Horiz());
        FMaxDim_Vert = std::max(FMaxDim_Vert, e->Get_MaxDistance_Vert());
        FMaxDim = std::max(FMaxDim, e->Get_MaxDistance());
    }
    FMaxDim_Horiz = std::max(FMaxDim_Horiz, 1.0);
    FMaxDim_Vert = std::max(FMaxDim_Vert, 3.0);
    // The overall distance has no lower limit yet, so 0 here still means an empty list or elements
    // without extent. Such a scene gets 10 metres in the current length unit, which gives the
    // camera a span to work with.
    if (FMaxDim == 0) {
        FMaxDim_Horiz = FMaxDim_Vert = LengthFromSI(10);
    } else if (FMaxDim_Vert > FMaxDim_Horiz) {
        FMaxDim_Horiz = FMaxDim_Vert;
    }
    FMaxDim = std::max(FMaxDim, FMaxDim_Horiz) * FMaxDimFactor;
    Update_SelectorRect();
}

// Builds the orthographic camera for a drawing area of w x h pixels; on false aT is not filled.
// FMaxDim is the world span of the square at zoom 1, so a smaller zoom value shows less of the
// scene, larger.
bool TKPDrawGLControl::Get_ViewTransform(int32_t w, int32_t h, TKPGLViewTransform& aT) const
{
    // a drawing area without pixels has no camera either
    if (FMaxDim == 0 || w <= 0 || h <= 0) return false;
    aT.Viewport = GLSquareViewport(w, h);
    const double s = aT.Viewport.W;
    // The shift is kept in pixels at zoom 1 and becomes a world distance here. The sign of y turns
    // because pixels count downwards and the world upwards. With FMaxDim 20 and a square of 800
    // pixels, a shift of 40 to the right is 1 world unit.
    aT.Shift = {FMaxDim * FViewPort_Shift.x / s, -FMaxDim * FViewPort_Shift.y / s};
    // the square stands over the longer side of the area; the fixed top
    // view of a page fits the scene into its shorter side, so that a tall,
    // narrow panel still shows the whole venue
    const double fit = FDrawViewType == dvt_FixTopView ? s / double(std::min(w, h)) : 1.0;
    // Half the visible world span. With FMaxDim 20, zoom 1 and a square of 800 it is 10, so Norm
    // below becomes 800 / 20 = 40 pixels per unit. In the fixed top view of an 800 x 400 area fit
    // is 2: the span doubles to 40, and the 400 pixels of height show the full 20.
    const double hs = 0.5 * FMaxDim * FViewPort_Zoom * fit;
    aT.Left = aT.Shift.x - hs;
    aT.Right = aT.Shift.x + hs;
    aT.Bottom = aT.Shift.y - hs;
    aT.Top = aT.Shift.y + hs;
    // The depth range does not depend on the zoom, so zooming in does not cut off near or far
    // parts of the scene.
    aT.Near = -FMaxDim;
    aT.Far = FMaxDim;
    aT.Rotation = FMouseRot->Get_OpenGLMatrix();
    aT.Center = {aT.Viewport.X + aT.Viewport.W / 2, aT.Viewport.Y + aT.Viewport.H / 2};
    aT.Norm = {s / (2 * hs), s / (2 * hs)};
    return true;
}

// Fits what the screen shows into a picture of another shape, with one scale for both directions
// so that nothing is distorted. An empty aScreen is replaced by a square over the picture's longer
// side.
bool TKPDrawGLControl::Get_PrintViewTransform(int32_t w, int32_t h, QSize aScreen, TKPGLViewTransform& aT) const
{
    if (w <= 0 || h <= 0) return false;
    const bool screen = aScreen.width() > 0 && aScreen.height() > 0;
    const int32_t sw = screen ? aScreen.width() : std::max(w, h), sh = screen ? aScreen.height() : std::max(w, h);
    // the camera of the screen: its shift and the world span of its square
    if (!Get_ViewTransform(sw, sh, aT)) return false;
    const double side = std::max(sw, sh);
    const double fx = sw / side, fy = sh / side;   // the screen's share of the square in each direction
    // The smaller scale wins, so that the whole screen area fits. A screen of 800 x 400 has the
    // shares 1 and 0.5; a picture of 1000 x 1000 gives min(1000, 2000) = 1000. The screen's part
    // then covers 1000 x 500, and the rest of the height shows more of the scene above and below.
    const double S = std::min(w / fx, h / fy);     // the picture's pixels for the square's span
    const double hs = 0.5 * (aT.Right - aT.Left);
    aT.Viewport = {0, 0, w, h};
    aT.Left = aT.Shift.x - hs * w / S;
    aT.Right = aT.Shift.x + hs * w / S;
    aT.Bottom = aT.Shift.y - hs * h / S;
    aT.Top = aT.Shift.y + hs * h / S;
    aT.Center = {w / 2, h / 2};
    aT.Norm = {S / (2 * hs), S / (2 * hs)};
    return true;
}

bool TKPDrawGLControl::Get_ViewTransform(TKPGLViewTransform& aT) const
{
    // Without a link the default QSize has negative sides, which the overload rejects, so callers
    // get false instead of a camera.
    const QSize c = FLink ? FLink->Get_ClientSize() : QSize();
    return Get_ViewTransform(c.width(), c.height(), aT);
}

// Converts with the current camera; on false aReal keeps its old value.
bool TKPDrawGLControl::PixelToReal(QPoint aPixel, T2Vector& aReal) const
{
    TKPGLViewTransform t;
    if (!Get_ViewTransform(t)) return false;
    aReal = PixelToRealPos(T2Vector(aPixel.x(), aPixel.y()), t.Center, t.Shift, t.Norm);
    return true;
}

// aFactor multiplies the visible span: 0.7 zooms in, 1.4 zooms out and 0 stands for the reset to
// FViewPort_Zoom0. The limits apply to the reset as well. The zoom moves every element's pixel
// position, hence the update of the selector.
void TKPDrawGLControl::Zoom_View(double aFactor)
{
    FViewPort_Zoom = aFactor == 0 ? FViewPort_Zoom0 : FViewPort_Zoom * aFactor;
    FViewPort_Zoom = std::clamp(FViewPort_Zoom, ZoomMin, ZoomMax);
    Update_SelectorRect();
}

void TKPDrawGLControl::Reset_ZoomAndShift()
{
    Zoom_View(0);
    FViewPort_Shift = {0, 0};
}

// ---------------------------------------------------------------- view types
// and presets

void TKPDrawGLControl::Set_VenueViewType(TKPVenueViewTypes aType)
{
    // The zoom commands and the top preset act in every view type. The other presets would tilt a
    // top view, so they are taken in 3D alone, and the size check keeps types beyond the table
    // from being used as an index.
    switch (aType) {
    case vvt_ZoomIn: Zoom_View(0.7); break;
    case vvt_ZoomOut: Zoom_View(1.4); break;
    case vvt_ZoomReset: Reset_ZoomAndShift(); break;
    case vvt_Top: FMouseRot->Set_RotAngles(DrawGLPresetAngles[vvt_Top]); break;
    default:
        if (FDrawViewType == dvt_3D && aType < DrawGLPresetAngles.size())
            FMouseRot->Set_RotAngles(DrawGLPresetAngles[aType]);
        break;
    }
    Invalidate();
}

// Switches between the free 3D camera and the top views. Angles set in 3D survive a detour: going
// from 3D to one move view, then to another and back saves them at the first step and restores
// them at the last.
void TKPDrawGLControl::Set_DrawViewType(TKPDrawViewTypes aType)
{
    if (aType == FDrawViewType) return;
    const TKPDrawViewTypes old = FDrawViewType;
    FDrawViewType = aType;
    Reset_Selector();
    if (aType == dvt_3D) {
        FMouseRot->Set_RotAngles(FEulerRotAngles_Save);
        Invalidate();
        return;
    }
    // only the 3D view's own angles are kept: a change between two top
    // views would otherwise keep the top view's (0, 0, 0) instead
    if (old == dvt_3D) FEulerRotAngles_Save = FMouseRot->Get_RotAngles();
    if (aType == dvt_FixTopView) {
        for (TObject* o : FDrawElements) static_cast<TKPDrawElement*>(o)->Set_IsSelected(false);
        Set_VenueViewType(vvt_Top);
        return;
    }
    // Elements that cannot be moved in the new view lose their selection, otherwise a later step
    // would count them as selected although the view cannot touch them.
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (!e->MouseMoveAllowed(aType, false)) e->Set_IsSelected(false);
    }
    Set_VenueViewType(vvt_Top);
    Update_SelectorRect();
}

// Pixel positions are computed for the sketch plane, so the selector's old box is void and, in a
// top view, is built again for the new plane.
void TKPDrawGLControl::Set_SketchPlane(TKPSketchPlaneTypes aPlane)
{
    FSketchPlane = aPlane;
    Reset_Selector();
    // the planes' own presets act only in 3D: a top view stays a top view
    if (IsMoveViewType(FDrawViewType) || FDrawViewType == dvt_FixTopView) {
        Set_VenueViewType(vvt_Top);
        Update_SelectorRect();
    }
}

TKPDrawViewRec TKPDrawGLControl::Get_DrawView() const
{
    TKPDrawViewRec r;
    r.DrawViewType = FDrawViewType;
    // In a move view the camera holds the top view's angles, so the saved 3D angles are reported
    // instead.
    r.EulerRotAngles = IsMoveViewType(FDrawViewType) ? FEulerRotAngles_Save : FMouseRot->Get_RotAngles();
    r.ViewPort_Zoom = FViewPort_Zoom;
    r.ViewPort_Shift = FViewPort_Shift;
    return r;
}

// The angles go both to the camera and to the saved copy before the type changes: Set_DrawViewType
// saves the former when it leaves 3D and restores the latter when it returns, and finds the same
// values either way. The final Invalidate covers an unchanged type, for which that method returns
// at once.
void TKPDrawGLControl::Set_DrawView(const TKPDrawViewRec& aRec)
{
    FMouseRot->Set_RotAngles(aRec.EulerRotAngles);
    FEulerRotAngles_Save = aRec.EulerRotAngles;
    // A stored zoom is brought into the same limits that Zoom_View keeps; a zoom of 0 would
    // otherwise give a camera without extent.
    FViewPort_Zoom = std::clamp(aRec.ViewPort_Zoom, ZoomMin, ZoomMax);
    FViewPort_Shift = aRec.ViewPort_Shift;
    Set_DrawViewType(aRec.DrawViewType);
    Invalidate();
}

void TKPDrawGLControl::Set_ShowSet(TKPShowSet aValue, bool aDoUpdate)
{
    if (aValue == FShowSet) return;
    FShowSet = aValue;
    if (aDoUpdate) Invalidate();
}

void TKPDrawGLControl::Draw_Update(bool aUpdateLabel)
{
    if (aUpdateLabel) {
        Update_LabelStrs();
        Reset_Selector();
        Update_SelectorRect();
    }
    Invalidate();
}

// Refreshes the pixel position of all elements, drops their hover state and encloses the selected
// movable ones in the selector's box. The result tells whether there is a camera, not whether
// something is selected; with nothing selected the box is left as it is.
bool TKPDrawGLControl::Update_SelectorRect()
{
    TKPGLViewTransform t;
    if (!Get_ViewTransform(t)) return false;
    bool any = false;
    T4Vector box;
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        e->Reset_IsMouseHover();
        const T2Vector p = e->Set_PixelPos(FSketchPlane, t.Center, t.Shift, t.Norm);
        if (!e->MouseMoveAllowed(FDrawViewType, false) || !e->Get_IsSelected()) continue;
        // The first selected element opens the box and the others widen it: pixels (100, 200) and
        // (300, 120) give x0 = 100, x1 = 120, x2 = 300, x3 = 200. Starting from zeros instead
        // would pull the box to the window's corner.
        if (!any) {
            box.x0 = box.x2 = p.x;
            box.x1 = box.x3 = p.y;
            any = true;
        } else {
            box.x0 = std::min(box.x0, p.x);
            box.x1 = std::min(box.x1, p.y);
            box.x2 = std::max(box.x2, p.x);
            box.x3 = std::max(box.x3, p.y);
        }
    }
    if (any) {
        FDrawSelector.SetRect(box, true);
        const T2Vector c = FDrawSelector.Get_CenterPos();
        FDrawSelector.Set_CenterRealPos(PixelToRealPos(c, t.Center, t.Shift, t.Norm));
    }
    return true;
}

// ---------------------------------------------------------------- drawing

void TKPDrawGLControl::Update_LabelStrs()
{
    // Clearing first leaves the texts empty when nothing is selected. One selected element
    // supplies its label, position and laser point; several give just their number, since no
    // single position applies.
    FLabelStr.clear();
    FPosStr.clear();
    FLaserPointStr.clear();
    int32_t n = 0;
    const TKPDrawElement* sel = nullptr;
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<const TKPDrawElement*>(o);
        if (!e->Get_IsSelected()) continue;
        if (n++ == 0) sel = e;
    }
    if (n == 1) {
        FLabelStr =
            sel->Get_IsSystemMute() ? Format(ResStr(DrawStr::SLabelMute), {sel->Get_LabelStr()}) : sel->Get_LabelStr();
        FPosStr = sel->Get_PosStr();
        FLaserPointStr = sel->Get_LaserPointStr();
    } else if (n > 1) {
        FLabelStr = Format(ResStr(DrawStr::SNumSelectedItems), {n});
    }
}

// Four passes over the list: elements other than venue planes come first, then the planes, and in
// both groups those marked to be drawn last follow the rest. Within a group the list order stays.
std::vector<TKPDrawElement*> TKPDrawGLControl::Get_DrawOrder() const
{
    std::vector<TKPDrawElement*> r;
    r.reserve(size_t(FDrawElements.Count()));
    for (const bool venue : {false, true})
        for (const bool last : {false, true})
            for (TObject* o : FDrawElements) {
                auto* e = static_cast<TKPDrawElement*>(o);
                if (e->IsVenue() == venue && e->Get_DrawLast() == last) r.push_back(e);
            }
    return r;
}

void TKPDrawGLControl::Fill_CoordSystem(TGLDrawList& aList) const
{
    if (FHideCoordSystem) return;
    const T3Vector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const bool move = IsMoveViewType(FDrawViewType);
    // A move view gets x and y axes across the whole scene, the other views three short ones from
    // the origin. For FMaxDim 20 that is -11 to 11 against 0 to 1.
    const double m = (move ? 0.55 : 0.05) * FMaxDim;
    aList.LineWidth(1);
    for (int i = 0; i < (move ? 2 : 3); ++i) {
        const T3Vector& a = axes[i];
        // The axis's unit vector also serves as its colour, which gives the axes different
        // colours.
        aList.Color(a, 0.4);
        aList.Begin(glp_Lines);
        if (move)
            aList.Vertex(-m * a.x, -m * a.y, -m * a.z);
        else
            aList.Vertex(0, 0, 0);
        aList.Vertex(m * a.x, m * a.y, m * a.z);
        aList.End();
    }
}

// ---------------------------------------------------------------- picking and selection

std::vector<TKPDrawGLControl::TKPPickDrawRec> TKPDrawGLControl::Get_PickOrder() const
{
    // In 3D and in the fixed top view every element can be picked; the move views offer the
    // movable ones alone. Vertex editing lists the selected elements before the others and is the
    // one case that sets the record's flag.
    std::vector<TKPPickDrawRec> r;
    const TKPDrawViewTypes vt = FDrawViewType;
    if (vt == dvt_3D || vt == dvt_FixTopView) {
        for (TObject* o : FDrawElements) r.push_back({static_cast<TKPDrawElement*>(o), false});
    } else if (vt == dvt_MoveVertex) {
        for (const bool selected : {true, false})
            for (TObject* o : FDrawElements) {
                auto* e = static_cast<TKPDrawElement*>(o);
                if (e->MouseMoveAllowed(vt, false) && e->Get_IsSelected() == selected) r.push_back({e, true});
            }
    } else {
        for (TObject* o : FDrawElements) {
            auto* e = static_cast<TKPDrawElement*>(o);
            if (e->MouseMoveAllowed(vt, false)) r.push_back({e, false});
        }
    }
    return r;
}

// The order of the bases is a priority, because Find_PickName takes the first range that yields a
// name. In vertex editing a vertex therefore wins over the plane it belongs to, and the plane is
// named when no vertex was hit.
std::vector<uint32_t> TKPDrawGLControl::Get_PickRanges() const
{
    switch (FDrawViewType) {
    case dvt_MoveSpeaker: return {PickNameBase_System};
    case dvt_MoveVenue: return {PickNameBase_Venue};
    case dvt_MoveVertex: return {PickNameBase_Vertex, PickNameBase_Venue};
    default: return {PickNameBase_System, PickNameBase_Vertex, PickNameBase_Venue};
    }
}

bool TKPDrawGLControl::Find_PickName(int32_t aHitCount, const std::vector<uint32_t>& aBuffer, uint32_t& aName) const
{
    for (uint32_t base : Get_PickRanges())
        if (GLPickHitName(aHitCount, aBuffer.data(), int32_t(aBuffer.size()), base, aName)) return true;
    return false;
}

// Asks the elements in list order. An answer of 1 supplies the readout, -1 ends the search with an
// empty text, and other answers pass the question on. An element's own text takes precedence over
// its number.
QString TKPDrawGLControl::Calc_SPLPickStr(const T3Vector& aPoint) const
{
    for (TObject* o : FDrawElements) {
        double value = 0;
        QString text;
        const int32_t r = static_cast<const TKPDrawElement*>(o)->Get_ValueOnPos(aPoint, value, text);
        if (r == -1) return {};
        if (r != 1) continue;
        if (!text.isEmpty()) return Format(ResStr(DrawStr::SSPLPickText), {text, aPoint.x, aPoint.y, aPoint.z});
        return Format(ResStr(DrawStr::SSPLPickValue), {value, aPoint.x, aPoint.y, aPoint.z});
    }
    return {};
}

// Finds the preset whose angles the camera has now, as its index in the preset table; -1 when none
// matches or outside 3D.
int32_t TKPDrawGLControl::Get_CameraPreset() const
{
    if (FDrawViewType != dvt_3D) return -1;
    const T3Vector a = FMouseRot->Get_RotAngles();
    // angles a whole turn apart show the same camera
    auto same = [](double x, double y) {
        // The remainder may fall just above 0 or just below 360 through rounding, so both ends
        // count as equal. Angles of -90 and 270 differ by 360, leave 0 and are the same.
        const double d = std::fmod(std::fabs(x - y), 360.0);
        return d < 1e-6 || d > 360.0 - 1e-6;
    };
    for (size_t i = 0; i < DrawGLPresetAngles.size(); ++i) {
        const T3Vector& p = DrawGLPresetAngles[i];
        if (same(a.x, p.x) && same(a.y, p.y) && same(a.z, p.z)) return int32_t(i);
    }
    return -1;
}

// The element hit nearest to aNear decides, even if it has no value to show. An answer of -1 at t
// = 0.3 thus hides a value at t = 0.5 and the text stays empty; with the two distances exchanged
// the value is shown.
QString TKPDrawGLControl::Calc_SPLPickStr(const T3Vector& aNear, const T3Vector& aFar) const
{
    const T3Vector dir = Sub3Vector(aFar, aNear);
    int32_t answer = 0;
    double nearest = 0, value = 0;
    T3Vector at;
    QString text;
    for (TObject* o : FDrawElements) {
        double t = 0, v = 0;
        T3Vector hit;
        QString s;
        const int32_t r = static_cast<const TKPDrawElement*>(o)->Get_ValueOnRay(aNear, dir, t, hit, v, s);
        // The answer check lets the first hit through while nearest is still 0. At equal distance
        // the earlier element in the list keeps its place.
        if (r == 0 || (answer != 0 && t >= nearest)) continue;
        answer = r;
        nearest = t;
        value = v;
        at = hit;
        text = s;
    }
    if (answer != 1) return {};
    if (!text.isEmpty()) return Format(ResStr(DrawStr::SSPLPickText), {text, at.x, at.y, at.z});
    return Format(ResStr(DrawStr::SSPLPickValue), {value, at.x, at.y, at.z});
}

bool TKPDrawGLControl::Select_OnPickname(uint32_t aName, bool aCheckSubElements)
{
    TKPDrawElement* e = nullptr;
    return DrawElements_FindOnPickname(FDrawElements, aName, aCheckSubElements, e) &&
           e->MouseMoveAllowed(FDrawViewType, false);
}

// A toggle goes by the host's selection instead of the element's own flag. Labels and messages are
// left to the caller, and null means that selecting is forbidden or the name belongs to no
// element.
TKPDrawElement* TKPDrawGLControl::Select_PickedElement(uint32_t aName, bool aToggle)
{
    if (FForbitSelection) return nullptr;
    TKPDrawElement* e = nullptr;
    if (!DrawElements_FindOnPickname(FDrawElements, aName, false, e)) return nullptr;
    e->Set_IsSelected(aToggle ? !e->IsHostSelected() : true);
    return e;
}

// The loop goes on after a hit, so that the other movable elements learn the new name too and can
// give up an earlier hover.
bool TKPDrawGLControl::Hover_OnPickname(uint32_t aName)
{
    bool any = false;
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (e->MouseMoveAllowed(FDrawViewType, true) && e->Set_IsMouseHover(aName)) any = true;
    }
    return any;
}

bool TKPDrawGLControl::Clear_Selection() { return DrawElements_DeselectAll(FDrawElements); }

// With nothing selected before, no message is posted. Otherwise code 1 with an empty selection
// tells the main window that neither a system nor a plane is selected.
void TKPDrawGLControl::Clear_SelectionAndNotify()
{
    if (!Clear_Selection()) return;
    Reset_Selector();
    Update_LabelStrs();
    Post_SelectionChanged(1);
}

// Reducing to the first element needs the applied selection, and the labels and the message need
// the final one, so the order matters.
void TKPDrawGLControl::Apply_PendingSelection(bool aOnlyFirst)
{
    DrawElements_ApplyPendingSelection(FDrawElements, FDrawViewType);
    if (aOnlyFirst) DrawElements_KeepFirstSelected(FDrawElements);
    Update_LabelStrs();
    Post_SelectionChanged(1);
}

// Compares the selection before and after, so that a rectangle without effect posts nothing.
// Example: A is selected and the rectangle holds A and B; with aOnlyFirst B is dropped again, the
// state equals the old one and the method returns silently.
void TKPDrawGLControl::Select_InFocusRect(bool aOnlyFirst)
{
    std::vector<bool> before;
    before.reserve(size_t(FDrawElements.Count()));
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        before.push_back(e->Get_IsSelected());
        if (e->MouseMoveAllowed(FDrawViewType, false)) e->Set_IsSelected(e->IsInRect(FFocusRect));
    }
    if (aOnlyFirst) DrawElements_KeepFirstSelected(FDrawElements);
    // a change is told also when only keeping the first changed the selection
    bool changed = false;
    for (int32_t i = 0; i < FDrawElements.Count(); ++i)
        changed = changed || before[size_t(i)] != Get_Element(i)->Get_IsSelected();
    if (!changed) return;
    Update_LabelStrs();
    Invalidate();
    Post_SelectionChanged(1);
}

// Records where the press at FMousePos1 lies relative to the selector and the selected elements,
// so that a drag does not make them jump to the pointer. False means there is nothing to drag.
bool TKPDrawGLControl::Set_ClickOffsets()
{
    bool any = false;
    if (FDrawSelector.IsSelected() || FDrawSelector.IsRotation()) {
        FDrawSelector.SetClickOffset(FMousePos1);
        any = true;
    }
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (!e->MouseMoveAllowed(FDrawViewType, false) || !e->Get_IsSelected()) continue;
        e->SetClickOffset(FMousePos1);
        any = true;
    }
    return any;
}

// Unlike Update_SelectorRect this leaves the hover states and the selector's box alone.
bool TKPDrawGLControl::Update_PixelPositions()
{
    TKPGLViewTransform t;
    if (!Get_ViewTransform(t)) return false;
    for (TObject* o : FDrawElements)
        static_cast<TKPDrawElement*>(o)->Set_PixelPos(FSketchPlane, t.Center, t.Shift, t.Norm);
    return true;
}

// The way back from pixels to the world for the selected movable elements. Their pixel positions
// must belong to the current camera, since the conversion uses its centre, shift and scale.
bool TKPDrawGLControl::Update_RealPositions()
{
    TKPGLViewTransform t;
    if (!Get_ViewTransform(t)) return false;
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (!e->MouseMoveAllowed(FDrawViewType, false) || !e->Get_IsSelected()) continue;
        e->Set_RealPos(t.Center, t.Shift, t.Norm);
        Mark_UndoCoordChanged(e);
    }
    return true;
}

// Must run before the elements move, because the entries stand for the state to return to.
// Mark_UndoCoordChanged later flags those whose hosts were really moved.
void TKPDrawGLControl::Save_UndoCoords()
{
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (e->Get_IsSelected() && e->MouseMoveAllowed(FDrawViewType, true)) FUndoCoords.AddNew(e->Get_Host(), false);
    }
}

// Entries are matched by the host's ID. An element without a host, or one that was not saved
// beforehand, is ignored.
void TKPDrawGLControl::Mark_UndoCoordChanged(const TKPDrawElement* aElement)
{
    const TKPSimBaseItem* host = aElement ? aElement->Get_Host() : nullptr;
    if (!host) return;
    for (int32_t i = 0; i < FUndoCoords.Count(); ++i)
        if (FUndoCoords.Get(i)->FID == host->Get_ID()) {
            FUndoCoords.Get(i)->FHasChanged = true;
            return;
        }
}

void TKPDrawGLControl::Finish_ElementMove()
{
    // The selector follows the pointer first, because the rotation below reads its angle and
    // centre.
    if (FDrawSelector.HasSelected()) FDrawSelector.Move_PixPos(FMousePos1, FCtrlPressed);
    const int32_t code = FDrawSelector.IsRotation() ? 4 : 3;
    std::vector<TKPDrawElement*> moved;
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (!e->MouseMoveAllowed(FDrawViewType, false) || !e->Get_IsSelected()) continue;
        Mark_UndoCoordChanged(e);
        moved.push_back(e);
    }
    if (moved.empty()) return;
    // The undo list receives the saved coordinates after the entries are flagged and before the
    // elements change; this is why the moved elements are collected in a loop of their own.
    // Without an undo list the move still takes place.
    if (TKPUndoList* undo = Get_UndoList(int32_t(FDrawViewType))) undo->ItemCoordToUndo(FUndoCoords);
    for (TKPDrawElement* e : moved) {
        if (code == 3)
            e->Move_PixPos(FMousePos1);
        else
            e->Rotate_PixPos(FDrawSelector.Get_CenterRealPos(), FDrawSelector.Get_Alpha(),
                             FDrawSelector.Get_AlphaDelta(), false);
    }
    // A shift has changed pixel positions, which still have to be converted to real ones. A
    // rotation was already given the real centre and the angles.
    if (code == 3) Update_RealPositions();
    Post_SelectionChanged(code);
}

// Tells the main window what is selected; the callers here pass code 1 for a changed selection, 3
// for a shift and 4 for a rotation. A single element's host travels as a raw pointer in LPARAM, so
// it has to exist until the message is handled.
void TKPDrawGLControl::Post_SelectionChanged(int32_t aCode) const
{
    if (FIsDialog) return;
    QObject* main = MainWindowObject();
    if (!main) return;
    int32_t n = 0;
    TKPSimBaseItem* first = nullptr;
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<const TKPDrawElement*>(o);
        if (!e->MouseMoveAllowed(FDrawViewType, false) || !e->Get_IsSelected()) continue;
        if (n++ == 0) first = e->Get_Host();
    }
    const WPARAM code = WPARAM(aCode);
    if (n == 1 && first) {
        const LPARAM item = reinterpret_cast<LPARAM>(first);
        if (first->Get_ItemType() == it_System) PostMessage(main, DrawGLMsg_SystemSelected, code, item);
        if (first->Get_ItemType() == it_Venue) PostMessage(main, DrawGLMsg_VenueSelected, code, item);
    } else if (n > 1 || (n == 0 && aCode == 1)) {
        PostMessage(main, DrawGLMsg_SystemSelected, code, 0);
        PostMessage(main, DrawGLMsg_VenueSelected, code, 0);
    }
}

// ---------------------------------------------------------------- keys and wheel

namespace {
void PostDrawGLViewChanged()
{
    if (QObject* main = MainWindowObject()) PostMessage(main, DrawGLMsg_ViewChanged, 0, 0);
}
} // namespace

// The factors scale the visible span, so a negative delta zooms out. Opposite steps do not cancel
// exactly: 0.9 * 1.1 = 0.99 and 0.7 * 1.4 = 0.98.
double TKPDrawGLControl::WheelZoomFactor(int32_t aDelta, bool aCtrl)
{
    if (aDelta < 0) return aCtrl ? 1.4 : 1.1;
    return aCtrl ? 0.7 : 0.9;
}

void TKPDrawGLControl::MouseWheel(int32_t aDelta, bool aCtrl)
{
    FMouseClick = false;
    Zoom_View(WheelZoomFactor(aDelta, aCtrl));
    Invalidate();
    if (!FIsDialog) PostDrawGLViewChanged();
}

void TKPDrawGLControl::Move_SelectedByKey(int32_t aSignX, int32_t aSignY, bool aBig)
{
    if (!IsMoveItemViewType(FDrawViewType)) return;
    // Steps in the displayed length unit: 0.2 or 1 in metric units, 0.5 or 3 in imperial ones.
    const double step = IsImperialUnits() ? (aBig ? 3.0 : 0.5) : (aBig ? 1.0 : 0.2);
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (!e->Get_IsSelected() || !e->MouseMoveAllowed(FDrawViewType, true)) continue;
        TKPPosRec p = e->Get_Position();
        p.P.x += aSignX * step;
        p.P.y += aSignY * step;
        e->Set_Position(p);
    }
    Update_SelectorRect();
    Invalidate();
}

void TKPDrawGLControl::Rotate_SelectedByKey(int32_t aSign, bool aBig)
{
    if (!IsMoveItemViewType(FDrawViewType)) return;
    const double angle = aSign * (aBig ? 5.0 : 1.0);
    T2Vector centre;
    // The selector's centre is converted again with the current camera, since zoom or shift may
    // have changed since it was last set. All selected elements turn about this one point, which
    // keeps their arrangement; without a camera nothing turns.
    const T2Vector& pc = FDrawSelector.Get_CenterPos();
    if (!PixelToReal(QPoint(int32_t(std::lround(pc.x)), int32_t(std::lround(pc.y))), centre)) return;
    FDrawSelector.Set_CenterRealPos(centre);
    for (TObject* o : FDrawElements) {
        auto* e = static_cast<TKPDrawElement*>(o);
        if (e->Get_IsSelected() && e->MouseMoveAllowed(FDrawViewType, true)) e->Rotate_ByAngle(centre, angle);
    }
    Update_SelectorRect();
    Invalidate();
}

void TKPDrawGLControl::Shift_ViewByKey(int32_t aSignX, int32_t aSignY, bool aBig, bool aReset)
{
    if (aReset) {
        FViewPort_Shift = {0, 0};
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int32_t h = screen ? screen->size().height() : 1024;
    // The division is in whole pixels: a screen 1080 high gives 54 or 10. Get_ViewTransform
    // converts the shift without the zoom, so the factor here keeps the visible movement equal at
    // every zoom; at zoom 0.5 the shift grows by 27, which again shows as 54 pixels in 3D.
    const double step = (aBig ? h / 20 : h / 100) * FViewPort_Zoom;
    FViewPort_Shift.x += aSignX * step;
    FViewPort_Shift.y += aSignY * step;
    Invalidate();
}

// Alt has a meaning in the item move views alone; elsewhere it is ignored and the key acts as if
// pressed without it. A false result marks the key as not handled and leaves FKeyType at glk_None,
// so its release has no effect.
bool TKPDrawGLControl::KeyDown(int32_t aKey, bool aShift, bool aCtrl, bool aAlt)
{
    FKeyType = glk_None;
    const bool big = aCtrl;
    const bool alt = aAlt && IsMoveItemViewType(FDrawViewType);
    if (alt && aShift) {
        switch (aKey) {
        case Qt::Key_Left: Move_SelectedByKey(-1, 0, big); break;
        case Qt::Key_Right: Move_SelectedByKey(1, 0, big); break;
        case Qt::Key_Up: Move_SelectedByKey(0, 1, big); break;
        case Qt::Key_Down: Move_SelectedByKey(0, -1, big); break;
        default: return false;
        }
        FKeyType = glk_MoveShift;
    } else if (alt) {
        switch (aKey) {
        // The page keys turn by the big step even without Ctrl.
        case Qt::Key_PageUp: Rotate_SelectedByKey(1, true); break;
        case Qt::Key_Left:
        case Qt::Key_Up: Rotate_SelectedByKey(1, big); break;
        case Qt::Key_PageDown: Rotate_SelectedByKey(-1, true); break;
        case Qt::Key_Right:
        case Qt::Key_Down: Rotate_SelectedByKey(-1, big); break;
        default: return false;
        }
        FKeyType = glk_MoveRot;
    } else if (aShift) {
        switch (aKey) {
        case Qt::Key_Escape:
        case Qt::Key_Home: Shift_ViewByKey(0, 0, big, true); break;
        // The signs are those of the camera: it moves right, so the scene moves left, the way the
        // arrow points. The vertical keys work alike through the turned y sign in
        // Get_ViewTransform.
        case Qt::Key_Left: Shift_ViewByKey(1, 0, big, false); break;
        case Qt::Key_Right: Shift_ViewByKey(-1, 0, big, false); break;
        case Qt::Key_Up: Shift_ViewByKey(0, 1, big, false); break;
        case Qt::Key_Down: Shift_ViewByKey(0, -1, big, false); break;
        default: return false;
        }
        FKeyType = glk_ViewPort;
    } else {
        switch (aKey) {
        case Qt::Key_Escape: Zoom_View(0); break;
        case Qt::Key_PageUp:
        case Qt::Key_Plus:
        case Qt::Key_Equal: Zoom_View(0.7); break; // the main keyboard's plus key unshifted
        case Qt::Key_PageDown:
        case Qt::Key_Minus: Zoom_View(1.4); break;
        case Qt::Key_End: Clear_SelectionAndNotify(); break;
        case Qt::Key_Home: FMouseRot->Set_RotAngles(DefaultAngles); break;
        case Qt::Key_Left: FMouseRot->KeyDown(big ? 10 : 1, dtLeft); break;
        case Qt::Key_Right: FMouseRot->KeyDown(big ? 10 : 1, dtRight); break;
        case Qt::Key_Up: FMouseRot->KeyDown(big ? 10 : 1, dtTop); break;
        case Qt::Key_Down: FMouseRot->KeyDown(big ? 10 : 1, dtBottom); break;
        default: return false;
        }
        FKeyType = glk_ViewPort;
    }
    Update_LabelStrs();
    return true;
}

// Reports once on release, however often the held key repeated. The zoom keys do not ask for a
// redraw in KeyDown; it comes from here. Clearing FKeyType keeps a second release from posting
// again.
void TKPDrawGLControl::KeyUp()
{
    switch (FKeyType) {
    case glk_ViewPort:
    case glk_MoveShift:
        Invalidate();
        if (!FIsDialog) PostDrawGLViewChanged();
        break;
    case glk_MoveRot:
        if (!FIsDialog) Post_SelectionChanged(4);
        break;
    case glk_None: break;
    }
    FKeyType = glk_None;
}

// ---------------------------------------------------------------- stream

void TKPDrawGLControl::StreamWriter(TWStreamer& S)
{
    // In 3D the live angles are newer than the saved copy, so they are taken over first. In a top
    // view the copy already holds the 3D angles and must not be replaced by those of the top view.
    if (FDrawViewType == dvt_3D) FEulerRotAngles_Save = FMouseRot->Get_RotAngles();
    const std::array<char, DrawGLReservedBytes> zeros{};
    S.WriteBegin(3);
    S.Write3Vector(FEulerRotAngles_Save);
    WriteShowSet(FShowSet, S);
    FMouseRot->StreamWriter(S);
    S.WriteBytes(zeros.data(), DrawGLReservedBytes);
    S.WriteEnd();
}

void TKPDrawGLControl::StreamReader(TWStreamer& S)
{
    std::array<char, DrawGLReservedBytes> skip{};
    const int32_t version = S.ReadBegin(3);
    S.Read3Vector(FEulerRotAngles_Save);
    ReadShowSet(S, FShowSet);
    // Version 1 blocks end after the show set, and reading further would run past their data.
    if (version >= 2) {
        FMouseRot->StreamReader(S);
        S.ReadBytes(skip.data(), DrawGLReservedBytes);
    }
    S.ReadEnd();
    // Comes after the rotation's own reader, so the angles at the head of the block apply whatever
    // that reader has loaded.
    FMouseRot->Set_RotAngles(FEulerRotAngles_Save);
}

// The view's block is nested with a version of its own. New fields belong at the end under a
// higher version, because ReadDrawGLWindowBlock decides by the version how far to read.
void WriteDrawGLWindowBlock(TKPDrawGLControl& aView, const TKPDrawGLWindowRec& aRec, TWStreamer& S)
{
    S.WriteBegin(3);
    aView.StreamWriter(S);
    WriteContourLevelsRec(aRec.ContourLevels, S);
    WriteContourRangeRec(aRec.RE, S);
    S.WriteString(aRec.LegendCaption);
    S.WriteString(aRec.ParamsCaption);
    S.WriteEnd();
}

// Fields that an older block lacks keep the values the caller put into aRec: version 1 has the
// view alone, version 2 adds levels and range, version 3 the captions. The returned version tells
// the caller which of them were read.
int32_t ReadDrawGLWindowBlock(TWStreamer& S, TKPDrawGLControl& aView, TKPDrawGLWindowRec& aRec)
{
    const int32_t version = S.ReadBegin(3);
    aView.StreamReader(S);
    if (version >= 2) {
        ReadContourLevelsRec(S, aRec.ContourLevels);
        ReadContourRangeRec(S, aRec.RE);
    }
    if (version >= 3) {
        S.ReadString(aRec.LegendCaption);
        S.ReadString(aRec.ParamsCaption);
    }
    S.ReadEnd();
    return version;
}
