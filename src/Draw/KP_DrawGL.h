#pragma once

// The 3D view of the main program without its window: the list of draw
// elements it shows (not owned), the scene size, the orthographic camera
// (zoom, pan and the mouse rotation), the view types with their presets and
// the 3D angles kept while a top view is shown, the view record of the named
// views, the texts in the view's corner, the order in which the elements
// draw, the coordinate axes and the layout of pictures with legends, and the
// view's block in the project stream. The window (KP_DrawGLWidgets) renders
// what this computes and hands it its size; this unit calls no OpenGL and
// runs without a display. GUI thread only.

#include "KP_DrawGL_Element.h"
#include "KP_Utils.h"
#include "Platform/List.h"
#include "W_MouseRot.h"
#include "W_OpenGL.h"
#include "W_Procs.h"
#include "W_Utils.h"
#include "XG_Utils.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class TWStreamer;

/// The messages the view posts to the main window: one system or one venue
/// plane selected, moved or turned (wParam the code, lParam the item or 0).
inline constexpr uint32_t DrawGLMsg_SystemSelected = 0x8002;
inline constexpr uint32_t DrawGLMsg_VenueSelected = 0x8003;
/// A double click on an element (wParam the modifier code, lParam its item).
inline constexpr uint32_t DrawGLMsg_ElementDblClick = 0x8008;
/// A product dropped on the view (wParam 1 when its drop position was set,
/// lParam the prototype).
inline constexpr uint32_t DrawGLMsg_PrototypeDropped = 0x800A;
/// A quadrangle is to become a polygon for vertex editing (lParam the plane).
inline constexpr uint32_t DrawGLMsg_QuadToPolygon = 0x8020;
/// The view was turned, panned or zoomed by the user.
inline constexpr uint32_t DrawGLMsg_ViewChanged = 0x8025;
/// To the view's owner: a right-button release (wParam x in the low and y in
/// the high 16 bits, lParam 0 nothing, 1 a system, 2 a venue plane picked).
inline constexpr uint32_t DrawGLMsg_ContextMenu = 0x9813;

/// What the view asks of its window.
class TKPDrawGLViewLink
{
public:
    virtual ~TKPDrawGLViewLink() = default;
    /// Draws at the next paint.
    virtual void Invalidate() = 0;
    /// Draws at once.
    virtual void Repaint() = 0;
    /// The client area in pixels.
    virtual QSize Get_ClientSize() const = 0;
};

/// The camera of one draw, pick or conversion.
struct TKPGLViewTransform
{
    /// The square viewport centred over the drawing area (x, y negative on the
    /// shorter side).
    TRectRec Viewport;
    /// The orthographic window: left, right, bottom, top, near, far.
    double Left = 0, Right = 0, Bottom = 0, Top = 0, Near = 0, Far = 0;
    /// The rotation multiplied onto the projection.
    TGLMatrixf4 Rotation{};
    /// For 2D work: the centre pixel, pixels per world unit, and the world
    /// centre.
    QPoint Center;
    T2Vector Norm;
    T2Vector Shift;
};

/// Where the parts of a picture with legends go: the scene's square or
/// rectangle at (0, 0), the header, the level legend and the parameter text
/// to its right.
struct TKPDrawGLPictureLayout
{
    QSize Scene;
    QSize Total;
    QPoint HeaderPos;
    QPoint LegendPos;
    QPoint ParamPos;
};

/// The picture of the clipboard: a square scene of the larger of aFactor
/// times the client width and height, and the legends beside it.
TKPDrawGLPictureLayout DrawGL_ClipboardLayout(int32_t aFactor, QSize aClient, QSize aLegend, QSize aHeader,
                                              QSize aParam);
/// The picture for printing of a given total size: the scene takes the
/// width the legends leave (the larger of their widths and 40 pixels) and
/// the whole height; without a legend and a header the whole picture.
TKPDrawGLPictureLayout DrawGL_PrintingLayout(QSize aTotal, QSize aLegend, QSize aHeader, QSize aParam);

class TKPDrawGLControl;

/// What the view's window keeps beside the view: the levels and range of the
/// last map and the legend's two captions.
struct TKPDrawGLWindowRec
{
    TContourLevelsRec ContourLevels;
    TGraphRangeRec RE;
    QString LegendCaption, ParamsCaption;
};
/// The window's block of version 3: the view's block, the levels, the range
/// and the two captions.
void WriteDrawGLWindowBlock(TKPDrawGLControl& aView, const TKPDrawGLWindowRec& aRec, TWStreamer& S);
/// Reads the window's block and returns its version: the levels and range
/// from version 2, the captions from version 3 (otherwise left as they were).
int32_t ReadDrawGLWindowBlock(TWStreamer& S, TKPDrawGLControl& aView, TKPDrawGLWindowRec& aRec);

class TKPDrawGLControl : public TObject
{
public:
    static constexpr double ZoomMin = 0.01;
    static constexpr double ZoomMax = 100;
    /// The angles of a new view and of the first 3D preset.
    static constexpr T3Vector DefaultAngles{-240, 180, 65};

    /// A view inside a dialog (a preview) posts nothing to the main window.
    explicit TKPDrawGLControl(bool aIsDialog);
    ~TKPDrawGLControl() override;

    /// The window the view invalidates and whose size it reads (nil: none).
    void Set_ViewLink(TKPDrawGLViewLink* aLink) { FLink = aLink; }
    TKPDrawGLViewLink* Get_ViewLink() const { return FLink; }

    // ------------------------------------------------------------ project and
    // elements
    /// Zoom and pan reset, the 3D view without touching its angles, the
    /// item coordinates and the four texts cleared.
    void NewProject();
    /// The view shows a copy of the list (empty for nil); the selector is
    /// reset and the scene size computed.
    void Setup_DrawElements(const TList* aDrawElements);
    /// Selects only aElement (nil: nothing, and the selector is reset).
    void Select_Element(TKPDrawElement* aElement);
    /// Removes the element before its owner frees it.
    void Remove_Element(TKPDrawElement* aElement);
    const TList& Get_DrawElements() const { return FDrawElements; }
    int32_t Get_ElementCount() const { return FDrawElements.Count(); }
    TKPDrawElement* Get_Element(int32_t i) const { return FDrawElements.Get<TKPDrawElement>(i); }
    /// A venue element above index 0 moves to the end, to be drawn and picked
    /// last.
    void Move_VenueElementToEnd(TKPDrawElement* aElement);
    /// The first selected venue-item element; nil if none.
    TKPDrawElement* Get_SelVenueElement() const;
    TKPDrawElement* Get_FirstSelElement() const;

    // ------------------------------------------------------------ camera
    /// The scene size from the elements' extents: the horizontal part at
    /// least 1, the vertical at least 3, 10 m in the display unit for an
    /// empty scene, times the factor.
    void Calc_MaxDims();
    double Get_MaxDim() const { return FMaxDim; }
    double Get_MaxDim_Horiz() const { return FMaxDim_Horiz; }
    double Get_MaxDim_Vert() const { return FMaxDim_Vert; }
    void Set_MaxDimFactor(double aValue) { FMaxDimFactor = aValue; }
    /// The camera for a drawing area of w x h pixels; false while the scene has
    /// no size.
    bool Get_ViewTransform(int32_t w, int32_t h, TKPGLViewTransform& aT) const;
    /// The camera for the window's client area.
    bool Get_ViewTransform(TKPGLViewTransform& aT) const;
    /// The camera of a printed picture of w x h pixels: at one scale both
    /// ways, all that the view shows on the screen (a client area of aScreen
    /// pixels; the view's whole square when aScreen is empty) fits into the
    /// picture, centred, and the picture fills with the scene around it; the
    /// viewport is the whole picture. False while the scene has no size.
    bool Get_PrintViewTransform(int32_t w, int32_t h, QSize aScreen, TKPGLViewTransform& aT) const;
    /// The world point of the sketch plane under a client pixel; false while the
    /// camera fails.
    bool PixelToReal(QPoint aPixel, T2Vector& aReal) const;
    /// Factor 0 restores the reset zoom, any other multiplies; the zoom stays
    /// within ZoomMin .. ZoomMax.
    void Zoom_View(double aFactor);
    void Reset_ZoomAndShift();
    double Get_Zoom() const { return FViewPort_Zoom; }
    const T2Vector& Get_Shift() const { return FViewPort_Shift; }
    /// The pan of the view centre in pixels of the square viewport at zoom 1.
    void Set_Shift(const T2Vector& aShift) { FViewPort_Shift = aShift; }
    TWMouseRot& Get_MouseRot() { return *FMouseRot; }
    const TWMouseRot& Get_MouseRot() const { return *FMouseRot; }

    // ------------------------------------------------------------ view types and
    // presets
    void Set_VenueViewType(TKPVenueViewTypes aType);
    /// The camera preset (vvt_3D1 .. vvt_Right) whose angles the 3D view
    /// shows; -1 for angles of no preset or in another view type.
    int32_t Get_CameraPreset() const;
    TKPDrawViewTypes Get_DrawViewType() const { return FDrawViewType; }
    /// Changing into a top view keeps the 3D angles; back in 3D they return.
    void Set_DrawViewType(TKPDrawViewTypes aType);
    TKPSketchPlaneTypes Get_SketchPlane() const { return FSketchPlane; }
    void Set_SketchPlane(TKPSketchPlaneTypes aPlane);
    const T3Vector& Get_EulerRotAngles_Save() const { return FEulerRotAngles_Save; }
    TKPDrawViewRec Get_DrawView() const;
    void Set_DrawView(const TKPDrawViewRec& aRec);
    TKPShowSet Get_ShowSet() const { return FShowSet; }
    void Set_ShowSet(TKPShowSet aValue, bool aDoUpdate);
    void Draw_Update(bool aUpdateLabel);
    void HideCoordSystem() { FHideCoordSystem = true; }
    bool Get_HideCoordSystem() const { return FHideCoordSystem; }
    void ForbitSelection() { FForbitSelection = true; }
    bool Get_ForbitSelection() const { return FForbitSelection; }
    bool Get_IsDialog() const { return FIsDialog; }

    // ------------------------------------------------------------ selector
    void Reset_Selector() { FDrawSelector.Reset(); }
    /// Every element's pixel position, and the box of the selected movable
    /// ones as the selector's rectangle; false while the camera fails.
    bool Update_SelectorRect();
    TKPDrawSelector& Get_DrawSelector() { return FDrawSelector; }
    const TKPDrawSelector& Get_DrawSelector() const { return FDrawSelector; }

    // ------------------------------------------------------------ drawing
    /// The label, position and laser-point texts of the selection.
    void Update_LabelStrs();
    const QString& Get_LabelStr() const { return FLabelStr; }
    const QString& Get_PosStr() const { return FPosStr; }
    const QString& Get_LaserPointStr() const { return FLaserPointStr; }
    const QString& Get_SPLPickStr() const { return FSPLPickStr; }
    void Set_SPLPickStr(const QString& aValue) { FSPLPickStr = aValue; }
    /// The elements in drawing order: systems, then the systems drawn last,
    /// then venue elements, then the venue elements drawn last.
    std::vector<TKPDrawElement*> Get_DrawOrder() const;
    /// The coordinate axes (unless hidden): in a move view red x and green y
    /// lines through the scene, else short red, green and blue axes from the
    /// origin; opacity 0.4, colours never inverted.
    void Fill_CoordSystem(TGLDrawList& aList) const;
    TKPSelTypes Get_SelType() const { return FSelType; }
    const TIntRect& Get_FocusRect() const { return FFocusRect; }

    // ------------------------------------------------------------ picking and selection
    // The window renders a pick in OpenGL's selection mode (the elements of
    // Get_PickOrder with their pick names) and hands the hit records here.

    /// One element of a pick, drawing its vertices first when asked.
    struct TKPPickDrawRec
    {
        TKPDrawElement* Element = nullptr;
        bool Vertices = false;
    };
    /// What draws in a pick: in 3D and the fixed top view every element; in
    /// the item move views those that may move there; in the vertex view the
    /// movable ones, selected first, each with its vertices.
    std::vector<TKPPickDrawRec> Get_PickOrder() const;
    /// The pick-name ranges searched in the current view type, in order:
    /// systems, vertices, venue items in 3D and the fixed top view.
    std::vector<uint32_t> Get_PickRanges() const;
    /// The nearest hit of the first range that has one; false without any.
    bool Find_PickName(int32_t aHitCount, const std::vector<uint32_t>& aBuffer, uint32_t& aName) const;
    /// The value readout at a world point: the first element that answers
    /// one gives "%s    at  %.3g, %.3g, %.3g" (its text) or "%.3g    at ..."
    /// (its value); empty when none does or one asks to stop.
    QString Calc_SPLPickStr(const T3Vector& aPoint) const;
    /// The readout where the line of sight from aNear to aFar first meets a
    /// map: its value (or text) and that point on the plane; empty when it
    /// meets none or the nearest map it meets holds no value there.
    QString Calc_SPLPickStr(const T3Vector& aNear, const T3Vector& aFar) const;
    /// Marks the element of the name for selection; true when it may move in the view type.
    bool Select_OnPickname(uint32_t aName, bool aCheckSubElements);
    /// Selects the element of the name (toggling its host's selection with
    /// aToggle); nil when no element has it or selection is forbidden.
    TKPDrawElement* Select_PickedElement(uint32_t aName, bool aToggle);
    /// The hover flags of the elements that may move in detail; true when one is hovered.
    bool Hover_OnPickname(uint32_t aName);

    /// Deselects everything; true for a list that is not empty.
    bool Clear_Selection();
    /// Clear_Selection, and for a list that was not empty the selector, the
    /// texts and the notification (code 1).
    void Clear_SelectionAndNotify();
    /// Carries out the pending marks (only the first selection stays with
    /// aOnlyFirst), then the texts and the notification.
    void Apply_PendingSelection(bool aOnlyFirst);
    /// The movable elements inside the rubber band are selected, the others
    /// not; a change updates the texts and notifies.
    void Select_InFocusRect(bool aOnlyFirst);
    void Set_FocusRect(const TIntRect& aRect) { FFocusRect = aRect; }
    void Set_SelType(TKPSelTypes aValue) { FSelType = aValue; }
    void Set_MousePos(QPoint aPos) { FMousePos1 = aPos; }
    void Set_CtrlPressed(bool aValue) { FCtrlPressed = aValue; }
    /// The selector (selected or rotating) and the selected movable elements
    /// take the pointer as click offset; true when any did.
    bool Set_ClickOffsets();
    bool Update_PixelPositions();
    /// The selected movable elements take their positions from their pixel
    /// positions and mark their item coordinates changed.
    bool Update_RealPositions();
    /// Snapshots of the selected items that may move in detail.
    void Save_UndoCoords();
    void Mark_UndoCoordChanged(const TKPDrawElement* aElement);
    /// The end of a drag in an item move view: the selected movable elements
    /// go to the pointer (or turn with the selector), the undo list of the
    /// view type takes their old positions, and the main window is told
    /// (code 3 moved, 4 turned).
    void Finish_ElementMove();
    const TObjListOf<TKPItemCoord>& Get_UndoCoords() const { return FUndoCoords; }
    /// Tells the main window what is selected (code 1), moved (3) or turned
    /// (4): 0x8002 for one system, 0x8003 for one venue plane, both with
    /// lParam 0 for several, and for none after a selection change. A
    /// dialog's view tells nothing.
    void Post_SelectionChanged(int32_t aCode) const;

    // ------------------------------------------------------------ keys and wheel
    /// The zoom factor of one wheel step: in (0.9, 0.7 with Ctrl) for a delta
    /// of 0 or more, out (1.1, 1.4 with Ctrl) for a negative one.
    static double WheelZoomFactor(int32_t aDelta, bool aCtrl);
    /// A wheel step: zoom, invalidate and, unless in a dialog, 0x8025.
    void MouseWheel(int32_t aDelta, bool aCtrl);
    /// One key (a Qt key code) with its modifiers: Ctrl takes the big step,
    /// Alt counts only in the item move views (move or turn the selection),
    /// Shift pans, the plain keys zoom, turn, reset and deselect. True when the
    /// key was used (and is consumed).
    bool KeyDown(int32_t aKey, bool aShift, bool aCtrl, bool aAlt);
    /// The end of a key: the view tells the main window what changed.
    void KeyUp();
    TGLKeyTypes Get_KeyType() const { return FKeyType; }
    /// The selected elements that may move in detail go by the step in x
    /// and y (item move views only); then the selector and a new frame.
    void Move_SelectedByKey(int32_t aSignX, int32_t aSignY, bool aBig);
    /// The selected elements that may move in detail turn by +-1 (+-5 big)
    /// degrees about the selector's centre (item move views only).
    void Rotate_SelectedByKey(int32_t aSign, bool aBig);
    /// Pan by 1/100 (1/20 big) of the screen height times the zoom; aReset
    /// sets the pan to 0 without a new frame.
    void Shift_ViewByKey(int32_t aSignX, int32_t aSignY, bool aBig, bool aReset);

    /// A block of version 3: the saved 3D angles, the show set, the
    /// rotation and 64 reserved bytes. Reading restores the saved angles.
    void StreamWriter(TWStreamer& S);
    void StreamReader(TWStreamer& S);

protected:
    // the window drives a press through the state below
    friend class TKPDrawGLControlWidget;
    void Invalidate() const;
    void Repaint() const;

    TKPDrawViewTypes FDrawViewType = dvt_3D;
    double FViewPort_Zoom0 = 1.0;
    double FViewPort_Zoom = 1.0;
    T2Vector FViewPort_Shift;
    T3Vector FEulerRotAngles_Save;
    TList FDrawElements;
    TKPDrawSelector FDrawSelector;
    // the state of a mouse press, kept for the window's mouse handling
    bool FMouseClick = false, FMouseDblClick = false, FMouseDragged = false, FShiftPressed = false,
         FCtrlPressed = false;
    QPoint FMousePos0, FMousePos1;
    TIntRect FFocusRect;
    TGLKeyTypes FKeyType = glk_None;
    TKPSelTypes FSelType = kpst_Free;
    bool FHasMovedElement = false;
    QString FLabelStr, FPosStr, FLaserPointStr, FSPLPickStr;
    double FMaxDim = 0, FMaxDim_Horiz = 0, FMaxDim_Vert = 0;
    TKPShowSet FShowSet;
    std::unique_ptr<TWMouseRot> FMouseRot;
    TKPSketchPlaneTypes FSketchPlane = kpk_xy;
    TObjListOf<TKPItemCoord> FUndoCoords;
    bool FHideCoordSystem = false;
    bool FForbitSelection = false;
    double FMaxDimFactor = 2.0;
    bool FIsDialog = false;
    TKPDrawGLViewLink* FLink = nullptr;
};
