#pragma once

// The state of the companion's room view without its window: the
// orthographic camera (extents, zoom, shift, rotation), the selection by
// pick names, and what a wheel step, a key or a click does to them. The
// window (RoomcastWidgets) renders through RoomcastGL and hands its input
// events here.

#include "Roomcast_DrawGL_Utils.h"
#include "Roomcast_Filer.h"

#include "KP_Utils.h"
#include "W_MouseRot.h"

#include <vector>

namespace Roomcast {

/// The state of a mouse press in the room view: kpst_Free, kpst_SceneRotation
/// or kpst_SceneTranslation of the program helpers' states.
using TRoomcastSelTypes = TKPSelTypes;

/// The orthographic box of a frame: centre and half size in scene units,
/// near and far planes, and the viewport in pixels.
struct TRoomcastProjection
{
    TRectRec Viewport;
    double CenterX = 0, CenterY = 0;
    double HalfSize = 0;
    double Near = 0, Far = 0;
    TGLMatrixf4 Rotation{};
};

class TRoomcastDrawGLControl
{
public:
    static constexpr double Zoom0 = 1.0;
    static constexpr double MaxDimFactor = 2.0;
    inline static const T3Vector DefaultEulerAngles{-240, 180, 65};

    TRoomcastDrawGLControl();

    /// Zoom and shift back to the start; the next room is fitted afresh.
    void NewProject();
    /// Zoom back to the room's fit (Zoom0 before a room was fitted), shift (0, 0).
    void Reset_ZoomAndShift();
    /// The elements to draw (not owned; nullptr: none), then the extents.
    /// A room of another size than the one shown before is fitted: the zoom
    /// widens from Zoom0 as far as the whole room then needs to stay in the
    /// client area, and the shift goes back to (0, 0).
    void Setup_DrawElements(const TRoomcastDrawElements* aElements);
    /// The size in pixels of the area the view renders into (400 x 400
    /// before its window shows).
    void Set_ClientSize(int32_t w, int32_t h);
    /// The zoom Escape returns to: Zoom0, or wider for a room that needs it.
    double Get_Zoom0() const { return FViewPort_Zoom0; }
    /// The zoom at which every corner of the room element lies inside the
    /// client area (0 without a room).
    double Get_RoomFitZoom() const;
    const std::vector<TRoomcastDrawElement*>& Get_DrawElements() const { return FDrawElements; }
    bool Get_HasExtents() const { return FMaxDim != 0; }
    double Get_MaxDim() const { return FMaxDim; }
    double Get_MaxDim_Horiz() const { return FMaxDim_Horiz; }
    double Get_MaxDim_Vert() const { return FMaxDim_Vert; }

    double Get_Zoom() const { return FViewPort_Zoom; }
    /// Multiplies the zoom (0 resets it), kept within 0.01 .. 100.
    void Zoom_By(double aFactor);
    const T2Vector& Get_Shift() const { return FViewPort_Shift; }
    void Shift_By(double dx, double dy);
    TWMouseRot& Get_MouseRot() { return FDrawGLRot; }
    const TWMouseRot& Get_MouseRot() const { return FDrawGLRot; }

    /// The camera of a client area w x h; false without extents.
    bool Get_Projection(int32_t w, int32_t h, TRoomcastProjection& aProj) const;

    /// One wheel step towards (aSteps > 0) or away from the user.
    void Wheel(int aSteps, bool aCtrl);
    /// A key press: true when it did something (then the view redraws).
    bool Key(int aQtKey, bool aShift, bool aCtrl, int32_t aClientHeight);
    /// A click without drag on the element of the pick name (0: none):
    /// without Ctrl all are deselected and it is selected, with Ctrl its
    /// selection toggles. Returns the element, or nullptr.
    TRoomcastDrawElement* Select_OnClick(uint32_t aName, bool aCtrl);
    void Deselect_All();

    /// The view's block in the project.
    TRoomcastViewState Get_ViewState() const;
    void Set_ViewState(const TRoomcastViewState& aState);

private:
    void Calc_MaxDims();
    void Fit_Room();

    double FViewPort_Zoom0 = Zoom0;
    double FViewPort_Zoom = Zoom0;
    int32_t FClientW = 400, FClientH = 400;
    /// Length, width and height of the room last fitted (all 0: none yet).
    T3Vector FFittedRoom;
    T2Vector FViewPort_Shift;
    T2Vector FViewPort_Offset;
    std::vector<TRoomcastDrawElement*> FDrawElements;
    double FMaxDim = 0, FMaxDim_Horiz = 0, FMaxDim_Vert = 0;
    TWMouseRot FDrawGLRot;
    TRoomcastShowSet FShowSet;
};

} // namespace Roomcast
