/*
 * Keeps the camera and the selection of a room view and changes them on wheel, key and click
 * input, without drawing anything. Setup_DrawElements takes the elements, derives the extents from
 * them and fits the zoom to a room of a new size. Get_Projection then turns extents, zoom, shift
 * and rotation into the box to render. The zoom scales the half size of that box, so a larger zoom
 * shows more of the scene, smaller. The client size should be known before the elements are set,
 * as the fit uses it.
 */
#include "Roomcast_DrawGL_Control.h"

#include "KP_Common.h"
#include "W_OpenGL.h"

#include <Qt>

#include <algorithm>
#include <cmath>

namespace Roomcast {

TRoomcastDrawGLControl::TRoomcastDrawGLControl() : FDrawGLRot(glr_EulerZ, DefaultEulerAngles) {}

void TRoomcastDrawGLControl::NewProject()
{
    FViewPort_Zoom0 = Zoom0;
    // Forgetting the size makes the next room be fitted even if it measures the same as the last.
    FFittedRoom = {};
    Reset_ZoomAndShift();
}

void TRoomcastDrawGLControl::Reset_ZoomAndShift()
{
    FViewPort_Zoom = FViewPort_Zoom0;
    FViewPort_Shift = {};
}

void TRoomcastDrawGLControl::Setup_DrawElements(const TRoomcastDrawElements* aElements)
{
    FDrawElements.clear();
    if (aElements)
        for (const auto& e : *aElements) FDrawElements.push_back(e.get());
    // The extents come first, since the fit needs a projection and that needs FMaxDim.
    Calc_MaxDims();
    Fit_Room();
}

void TRoomcastDrawGLControl::Set_ClientSize(int32_t w, int32_t h)
{
    // At least 1, as the fit divides by shares of this size. A resize alone doesn't fit the room
    // again.
    FClientW = std::max(1, w);
    FClientH = std::max(1, h);
}

namespace {

const TRoomcastDrawRoom* RoomcastRoomOf(const std::vector<TRoomcastDrawElement*>& aElements)
{
    for (const TRoomcastDrawElement* e : aElements)
        if (const auto* room = dynamic_cast<const TRoomcastDrawRoom*>(e)) return room;
    return nullptr;
}

} // namespace

double TRoomcastDrawGLControl::Get_RoomFitZoom() const
{
    const TRoomcastDrawRoom* room = RoomcastRoomOf(FDrawElements);
    TRoomcastProjection p;
    // The result holds for the current rotation and shift, both of which are in the projection.
    if (!room || !Get_Projection(FClientW, FClientH, p) || p.HalfSize <= 0) return 0;
    // the client area is the middle of the square viewport: the share of
    // the half size it shows across and down
    const double fx = double(FClientW) / std::max(1, p.Viewport.W), fy = double(FClientH) / std::max(1, p.Viewport.H);
    const TGLMatrixf4& m = p.Rotation;
    double need = 0;
    for (const TQuadRec& q : room->Get_Quads())
        for (const T3Vector& c : {q.P1, q.P2, q.P3, q.P4}) {
            const double x = m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12];
            const double y = m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13];
            // Distances are divided by the visible share: in an 800 x 800 viewport for a client of
            // 800 x 400, fy is 0.5, so a corner 3 units above the centre needs a half size of 6.
            need = std::max({need, std::fabs(x - p.CenterX) / fx, std::fabs(y - p.CenterY) / fy});
        }
    // the half size is FMaxDim / 2 at zoom 1
    return need / (FMaxDim * 0.5);
}

void TRoomcastDrawGLControl::Fit_Room()
{
    const TRoomcastDrawRoom* room = RoomcastRoomOf(FDrawElements);
    if (!room) return;
    const TRoomcastVenueDimRec& v = room->Get_VenueDim();
    const T3Vector size{v.Length, v.Width, v.Height};
    // The same size again leaves the user's zoom and shift alone.
    if (size.x == FFittedRoom.x && size.y == FFittedRoom.y && size.z == FFittedRoom.z) return;
    FFittedRoom = size;
    // Cleared before the fit is measured, because a shift moves the centre that the corners are
    // measured from.
    FViewPort_Shift = {};
    // a room that fits at the start's zoom keeps it; a larger one gets a
    // margin of 5 % around it
    const double need = Get_RoomFitZoom();
    // A need of 0.9 gives 1, 1.2 gives 1.26, and 99 stops at 100, the limit of Zoom_By too.
    FViewPort_Zoom0 = need <= Zoom0 ? Zoom0 : std::min(100.0, 1.05 * need);
    FViewPort_Zoom = FViewPort_Zoom0;
}

void TRoomcastDrawGLControl::Calc_MaxDims()
{
    FMaxDim = FMaxDim_Horiz = FMaxDim_Vert = 0;
    for (const TRoomcastDrawElement* e : FDrawElements) {
        FMaxDim_Horiz = std::max(FMaxDim_Horiz, e->Get_MaxDistance_Horiz());
        FMaxDim_Vert = std::max(FMaxDim_Vert, e->Get_MaxDistance_Vert());
        FMaxDim = std::max(FMaxDim, e->Get_MaxDistance());
    }
    FMaxDim_Horiz = std::max(FMaxDim_Horiz, 1.0);
    FMaxDim_Vert = std::max(FMaxDim_Vert, 3.0);
    // True when no element has an extent; the default length then keeps FMaxDim above zero, which
    // Get_Projection requires.
    if (FMaxDim == 0) {
        FMaxDim = FMaxDim_Horiz = LengthFromSI(10);
    } else if (FMaxDim_Vert > FMaxDim_Horiz) {
        FMaxDim_Horiz = FMaxDim_Vert;
    }
    // With 13 overall, 12 across and 5 up, FMaxDim becomes 26 and the vertical offset -20.
    FMaxDim = std::max(FMaxDim, FMaxDim_Horiz) * MaxDimFactor;
    FViewPort_Offset = {0, -2 * MaxDimFactor * FMaxDim_Vert};
}

void TRoomcastDrawGLControl::Zoom_By(double aFactor)
{
    if (aFactor == 0)
        FViewPort_Zoom = FViewPort_Zoom0;
    else
        FViewPort_Zoom = std::clamp(FViewPort_Zoom * aFactor, 0.01, 100.0);
}

void TRoomcastDrawGLControl::Shift_By(double dx, double dy)
{
    FViewPort_Shift.x += dx;
    FViewPort_Shift.y += dy;
}

bool TRoomcastDrawGLControl::Get_Projection(int32_t w, int32_t h, TRoomcastProjection& p) const
{
    if (FMaxDim == 0) return false;
    p.Viewport = GLSquareViewport(w, h);
    const double vw = std::max(1, p.Viewport.W), vh = std::max(1, p.Viewport.H);
    // Shift and offset are in pixels: with FMaxDim 40 and a viewport 500 wide, a shift of 50 moves
    // the centre by 4 units. The minus sign below turns the vertical direction round.
    p.CenterX = FMaxDim * (FViewPort_Shift.x - FViewPort_Offset.x) / vw;
    p.CenterY = -FMaxDim * (FViewPort_Shift.y - FViewPort_Offset.y) / vh;
    p.HalfSize = FMaxDim * 0.5 * FViewPort_Zoom;
    p.Near = -FMaxDim;
    p.Far = FMaxDim;
    p.Rotation = FDrawGLRot.Get_OpenGLMatrix();
    return true;
}

void TRoomcastDrawGLControl::Wheel(int aSteps, bool aCtrl)
{
    for (int i = 0; i < std::abs(aSteps); ++i)
        Zoom_By(aSteps > 0 ? (aCtrl ? 1.4 : 1.1) : (aCtrl ? 0.7 : 0.9));
}

bool TRoomcastDrawGLControl::Key(int aQtKey, bool aShift, bool aCtrl, int32_t aClientHeight)
{
    if (aShift) {
        // Scaling by the zoom makes a step look equally long at any zoom: at height 400 and zoom 2
        // the step is 8, which moves the picture by 4 pixels, 1 % of the height.
        const double step = aClientHeight * (aCtrl ? 0.05 : 0.01) * FViewPort_Zoom;
        switch (aQtKey) {
        case Qt::Key_Escape:
        case Qt::Key_Home: FViewPort_Shift = {}; return true;
        // A larger x shift moves the centre right, so the picture goes left, as the key says.
        case Qt::Key_Left: Shift_By(step, 0); return true;
        case Qt::Key_Right: Shift_By(-step, 0); return true;
        case Qt::Key_Up: Shift_By(0, step); return true;
        case Qt::Key_Down: Shift_By(0, -step); return true;
        default: return false;
        }
    }
    const double incr = aCtrl ? 10 : 1;
    switch (aQtKey) {
    case Qt::Key_Escape: Zoom_By(0); return true;
    case Qt::Key_PageUp: Zoom_By(0.7); return true;
    case Qt::Key_PageDown: Zoom_By(1.4); return true;
    case Qt::Key_End:
    case Qt::Key_Home: FDrawGLRot.Set_RotAngles(DefaultEulerAngles); return true;
    case Qt::Key_Left: FDrawGLRot.KeyDown(incr, dtLeft); return true;
    case Qt::Key_Right: FDrawGLRot.KeyDown(incr, dtRight); return true;
    case Qt::Key_Up: FDrawGLRot.KeyDown(incr, dtTop); return true;
    case Qt::Key_Down: FDrawGLRot.KeyDown(incr, dtBottom); return true;
    default: return false;
    }
}

void TRoomcastDrawGLControl::Deselect_All()
{
    for (TRoomcastDrawElement* e : FDrawElements) e->Set_IsSelected(false);
}

TRoomcastDrawElement* TRoomcastDrawGLControl::Select_OnClick(uint32_t aName, bool aCtrl)
{
    // Comes before the test for 0, so a plain click on nothing clears the selection, while one
    // with Ctrl keeps it.
    if (!aCtrl) Deselect_All();
    if (aName == 0) return nullptr;
    for (TRoomcastDrawElement* e : FDrawElements) {
        if (!e->Set_SelectedOnPickname(aName, false)) continue;
        const bool select = e->Get_DoSelect() == 1;
        e->Set_IsSelected(aCtrl ? select : true);
        return e;
    }
    return nullptr;
}

TRoomcastViewState TRoomcastDrawGLControl::Get_ViewState() const
{
    TRoomcastViewState s;
    s.EulerAngles = FDrawGLRot.Get_RotAngles();
    s.ShowSet = FShowSet;
    return s;
}

// Zoom and shift are not part of the state and stay as they are; the room isn't fitted again for
// the new angles.
void TRoomcastDrawGLControl::Set_ViewState(const TRoomcastViewState& aState)
{
    FDrawGLRot.Set_RotAngles(aState.EulerAngles);
    FShowSet = aState.ShowSet;
}

} // namespace Roomcast
