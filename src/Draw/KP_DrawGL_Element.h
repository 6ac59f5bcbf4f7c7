#pragma once

// The draw element: what the 3D view, the DXF export and the side view draw
// of one project item (a system or a venue item). The element belongs to its
// hosting item, which creates it and frees it with itself; it keeps no copy
// of the item's position, colour, name or selection but reads and writes
// them through the item. It adds what only drawing needs: an OpenGL pick
// name, a pending selection mark of mouse selection, a hover flag, the pixel
// position of the 2D move views and the two points of the laser ray.
//
// Also: the selection rectangle with its rotation handle of the move views,
// and the operations on the view's (non-owning) list of elements.
//
// Nothing here calls OpenGL: an element says what it draws by filling a draw
// list (TGLDrawList), which the GL library renders (KP_DrawGL_ElementGL).
// Everything runs on the GUI thread.

#include "KP_SimBaseItem.h"
#include "KP_Utils.h"
#include "W_Utils.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPainter;
class TGLDrawList;
class TList;

/// What GLDraw_Selector draws in the overlay of a 2D move view (pixel
/// coordinates, y down): a square mark and, for radiators, quads and walls,
/// an arrow along the horizontal angle.
struct TKPSelectorMarkRec
{
    bool Show = false;         ///< the element is selected
    T2Vector Pos;              ///< the element's pixel position
    uint32_t MarkColor = 0;    ///< Windows colour of the square mark
    bool HasArrow = false;
    T2Vector ArrowTip;         ///< 50 pixels along the angle
    uint32_t ArrowColor = 0;   ///< Windows colour of the arrow
};

class TKPDrawElement : public TKPHostedDrawElement
{
public:
    /// An element of the hosting project item (not owned, may be nil): it
    /// takes a pick name of the system range for a system, of the venue range
    /// for a venue item, and none (0) for a venue group or without a host.
    explicit TKPDrawElement(TObject* aHostingBaseItem);
    ~TKPDrawElement() override;

    // ------------------------------------------------------------ virtual operations
    /// The host's selection := aValue; the pending mark is cleared.
    virtual void Set_IsSelected(bool aValue);
    /// A host whose own flag is set or whose element is marked to be selected.
    virtual bool Get_IsSelected() const;
    /// LabelStr 0.2 length units above Get_TopPoint, in the text colour.
    virtual void GLDraw_Label(TGLDrawList& aList, uint32_t aGLFontList) const;
    /// Empties what the element derived from its host's last set-up.
    void Clear() override;
    virtual void Reset_RadBeamParams();
    /// For the element's own name (which must lie in its own range): marks
    /// it -1 when selected, else 1. True when the name is its own.
    virtual bool Set_SelectedOnPickname(uint32_t aPickname, bool aCheckSubElements);
    virtual bool HasSelectedPickname(uint32_t aPickname) const;
    virtual double Get_MaxDistance() const;
    virtual double Get_MaxDistance_Horiz() const;
    virtual double Get_MaxDistance_Vert() const;
    virtual T3Vector Get_CenterPoint() const;
    virtual T3Vector Get_TopPoint() const;
    virtual T3Vector Get_BottomPoint() const;
    /// All zero here.
    virtual void Get_LaserRay(TRayRec& aRay) const;
    virtual void Get_RadRay(TRayRec& aRay) const;
    /// The segment the venue found; the infinite flag is cleared.
    virtual void Setup_LaserPoints(const TLineRec& aLine);
    /// The new position from the pixel position, inverted in the plane of the
    /// last Set_PixelPos: x, y for kpk_xy, x, z for kpk_xz, y, z for kpk_yz;
    /// written through the host. Nothing for a norm component of 0.
    virtual void Set_RealPos(QPoint aViewCenter, const T2Vector& aShiftCoord, const T2Vector& aNorm);
    /// The pixel position of the element in the plane; another plane value
    /// leaves it unchanged. Returns it.
    virtual T2Vector Set_PixelPos(TKPSketchPlaneTypes aPlaneType, QPoint aViewCenter, const T2Vector& aShiftCoord,
                                  const T2Vector& aNorm);
    virtual void Maximize_SideView(TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y) const;
    virtual T2Vector Get_RadPointBase_SideView() const;
    virtual T2Vector Get_RadBeamVenue_SideView() const;
    virtual TTriRec Get_RadNormal() const;
    virtual bool Get_RadCovConeLeft(int32_t& aIndex, T3Vector& aNL) const;
    virtual bool Get_RadCovConeRight(int32_t& aIndex, T3Vector& aNR) const;
    /// All four null; false.
    virtual bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const;
    /// 0: no value at this point (venue elements answer 1 with a value or
    /// text, -1 to stop the search).
    virtual int32_t Get_ValueOnPos(const T3Vector& aCoord, double& aValue, QString& aStr) const;
    /// As Get_ValueOnPos for the first point of the element's map that the
    /// line aOrigin + t aDir (t >= 0) meets: aDist is that t and aHit the
    /// point; 0 where the line meets no map of the element.
    virtual int32_t Get_ValueOnRay(const T3Vector& aOrigin, const T3Vector& aDir, double& aDist, T3Vector& aHit,
                                   double& aValue, QString& aStr) const;
    virtual bool MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool aAlsoForDetails) const;
    virtual bool IsRadCovAnglesSingle() const;
    /// What the 2D selection mark shows.
    virtual TKPSelectorMarkRec Get_SelectorMark() const;
    virtual void GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                        TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick) const;
    virtual void GLDraw_Vertices(TGLDrawList& aList, uint32_t aGLFontList, bool aIsSelect) const;
    virtual void GLDraw_MovingVertex(TGLDrawList& aList) const;
    virtual void GLDraw_Hovering(TGLDrawList& aList) const;
    virtual void DXFDraw(QStringList& aSL) const;
    virtual void Draw_TopView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                              const T2Vector& aNorm, const TIntRect& aGR) const;
    virtual void Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                               const T2Vector& aNorm, const TIntRect& aGR) const;
    virtual void Draw_SideView_RadLines(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                                        const T2Vector& aNorm, const TIntRect& aGR) const;
    /// The element that stands for the whole item; itself here.
    TKPDrawElement* Get_MainDrawElement() override;
    virtual bool Get_DrawLast() const;
    virtual void Reset_IsMouseHover();
    /// The hover flag := the name is the element's own; returns it.
    virtual bool Set_IsMouseHover(uint32_t aPickname);
    virtual bool HasMouseHover() const;

    // ------------------------------------------------------------ pick names
    void Assign_Pickname(uint32_t aPickname) { FPickname = aPickname; }
    uint32_t Get_Pickname() const { return FPickname; }
    /// The base of the element's range: systems, venue items; 0 for none.
    uint32_t Get_PicknameBase() const;

    // ------------------------------------------------------------ kind tests
    bool IsRadiator() const;
    bool IsVenue() const;
    bool IsStacked() const;
    TKPVenueItemTypes Get_VenueItemType() const;
    bool IsDoSelect() const { return FDoSelect == 1; }
    bool IsHostSelected() const;
    int32_t Get_DoSelect() const { return FDoSelect; }
    /// The pending mark := 0; the selection stays.
    void Reset_DoSelect() { FDoSelect = 0; }

    // ------------------------------------------------------------ host accessors
    // Each answers the neutral value given without a host.
    TKPSimBaseItem* Get_Host() const { return FHost; }
    TObject* Get_HostingBaseItem() const { return FHostingBaseItem; }
    TKPPosRec Get_Position() const;                ///< all zero
    void Set_Position(const TKPPosRec& aValue);    ///< nothing
    uint32_t Get_Color() const;                    ///< clNone
    bool Get_IsSystemMute() const;
    bool Get_IsHidden() const;
    bool Get_ShowCoverage() const;
    QString Get_LabelStr() const;
    QString Get_DXFLayernameStr() const;
    void Get_AxialRotation(double& aRotCabinet, double& aRotHorn, bool& aOnlyCab, bool& aOnlyHorn) const;
    bool IsMountedUpsideDown() const;
    TKPDataScaleRec Get_DataScale() const;        ///< the identity scale
    /// The host's beam-width angles for a radiator; else unchanged.
    void Calc_Beamwidth(TZahlVector& aAngles) const;
    /// "Position: " and the host's annotation; empty without a host.
    QString Get_PosStr() const;

    // ------------------------------------------------------------ laser points
    /// Empty for an element that is no radiator; "Laser point: (infinite)"
    /// while the ray meets nothing; else the hit point with its coordinates.
    QString Get_LaserPointStr() const;
    /// The laser segment of the ray's first 30 m (in the display unit), marked infinite.
    void Set_LaserPointInfinite();
    const TLineRec& Get_LaserPoints() const { return FLaserPoints; }
    bool Get_IsLaserPointInfinite() const { return FIsLaserPointInfinite; }
    /// The laser segment in green, line width 1.
    void GLDraw_LaserPoint(TGLDrawList& aList) const;

    // ------------------------------------------------------------ side view
    /// The system position turned about z by minus the horizontal angle: (x, z).
    T2Vector Get_SideViewOffset() const;
    /// (p.x cos b + p.y sin b, p.z).
    T2Vector GlobalToSideView(const T3Vector& aP) const;
    T3Vector SideViewToGlobal(const T2Vector& aP) const;

    // ------------------------------------------------------------ 2D move views
    const T2Vector& Get_PixelPos() const { return FPixPos; }
    /// The pointer lies strictly closer than 10 pixels in x and in y.
    bool CheckForClick(QPoint aMousePos) const;
    void SetClickOffset(QPoint aMousePos);
    void Move_PixPos(QPoint aMousePos);
    /// The drag's start point turned about the centre by Alpha; A.b the
    /// start angle plus Alpha, A.c the step, both reduced into -180 .. 180.
    void Rotate_PixPos(const T2Vector& aCenterRealPos, double aAlpha, double aAlphaDelta, bool aIsMouseMove);
    void Rotate_ByAngle(const T2Vector& aCenterRealPos, double aAlpha);
    /// The pixel position lies in the normalised rectangle, edges included.
    bool IsInRect(const TIntRect& aRect) const;

protected:
    T2Vector FPixPos;
    T2Vector FPixPos0;
    T2Vector FClickOffset;
    double FRotAngle0 = 0;
    T2Vector FOldRotPos;
    uint32_t FPickname = 0;
    TLineRec FLaserPoints;
    bool FIsLaserPointInfinite = false;
    TObject* FHostingBaseItem = nullptr;
    int32_t FDoSelect = 0;
    bool FIsMouseHover = false;
    TKPSketchPlaneTypes FPlaneType = kpk_xy;   ///< plane of the last Set_PixelPos

private:
    TKPSimBaseItem* FHost = nullptr;   ///< FHostingBaseItem when it is an item
};

// ---------------------------------------------------------------- the selection rectangle

class TKPDrawSelector : public TObject
{
public:
    TKPDrawSelector() = default;

    void Reset();
    void Reset_DoRotation() { FDoRotation = false; }
    /// Stores the rectangle; the rotation radius is the larger of 50 and half
    /// its diagonal plus 10.
    void SetRect(const T4Vector& aSelRect, bool aHasSel);
    void Set_CenterRealPos(const T2Vector& aValue) { FCenterRealPos = aValue; }
    bool CheckForClick(QPoint aMousePos);
    /// The pointer lies on the rotation circle, within 5 pixels.
    bool CheckForRot(QPoint aMousePos);
    void SetClickOffset(QPoint aMousePos);
    void Move_PixPos(QPoint aMousePos, bool aIsCtrlKey);
    bool IsSelected() const { return FHasSel && FIsSelected; }
    bool IsRotation() const { return FHasSel && FDoRotation; }
    bool HasSelected() const { return FHasSel; }
    bool Get_WasSelected() const { return FWasSelected; }

    double Get_Alpha() const { return FAlpha; }
    double Get_AlphaDelta() const { return FAlphaDelta; }
    const T2Vector& Get_CenterPos() const { return FCenterPos; }
    const T2Vector& Get_CenterRealPos() const { return FCenterRealPos; }
    int32_t Get_RotRadius() const { return FRotRadius; }
    const T4Vector& Get_SelRect() const { return FSelRect; }

private:
    /// The pointer angle about the centre, counter-clockwise on the screen.
    double PointerAngle(QPoint aMousePos) const;

    bool FHasSel = false;
    bool FIsSelected = false;
    bool FWasSelected = false;
    bool FDoRotation = false;
    T4Vector FSelRect;
    T2Vector FCenterPos;
    T2Vector FClickOffset;
    T2Vector FCenterRealPos;
    int32_t FRotRadius = 50;
    double FAlpha = 0;
    double FAlphaDelta = 0;
    double FAlphaOffset = 0;
};

// ---------------------------------------------------------------- the view's list of elements
// The list holds TKPDrawElement objects and owns none.

/// Clears every hover flag; true when any was set.
bool DrawElements_ResetMouseHover(const TList& aList);
/// Clears every mark and deselects every element; true for a list that is not empty.
bool DrawElements_DeselectAll(const TList& aList);
/// Carries out the marks of the elements that may move in the view type.
void DrawElements_ApplyPendingSelection(const TList& aList, TKPDrawViewTypes aDrawViewType);
/// Only the first selected element (in list order) stays selected.
void DrawElements_KeepFirstSelected(const TList& aList);
bool DrawElements_HasSelectedMovable(const TList& aList, TKPDrawViewTypes aDrawViewType);
/// The first element that takes the name (and is marked by it); nil and false when none.
bool DrawElements_FindOnPickname(const TList& aList, uint32_t aPickname, bool aCheckSubElements,
                                 TKPDrawElement*& aElement);
