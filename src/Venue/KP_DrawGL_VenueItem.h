#pragma once

// The draw element of a venue plane: the plane in one of its looks (picture,
// coloured result map, plain fill, outline), its annotations and, while the
// plane is selected, its vertices as pickable points with labels. In the
// vertex-moving view it keeps each vertex's pixel position in the top view,
// lets the user grab a vertex and computes the vertex's world position while
// it is dragged. It reads everything from its plane and owns only its drawn
// vertices; like every element it fills a draw list and never calls OpenGL.

#include "KP_DrawGL_Element.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <QPoint>

#include <cstdint>
#include <memory>

class TKPDrawGL_VenueItem;
class TKPVenueItemBase;

/// The texture-pool index that the picture of a plane is bound to.
inline constexpr int32_t VenuePictureTexturePoolIndex = 10;

/// One drawn vertex of a plane.
class TKPDrawGL_VenueItemVertex : public TObject
{
public:
    /// Draws a fresh pick name from the vertex range.
    TKPDrawGL_VenueItemVertex(TKPDrawGL_VenueItem* aOwner, int32_t aVertexIndex, const TTriRec& aTri);

    const T3Vector& Get_VertexCoord() const { return FTri.P1; }
    /// Pick disc: a filled 16-sided polygon at z = 0 of radius half the pick triangle's mean edge.
    void GLDraw_PickDisc(TGLDrawList& aList) const;
    /// The point (size 17 selected, else 12) and its label.
    void GLDraw_PointAndLabel(TGLDrawList& aList, uint32_t aGLFontList) const;

    TKPDrawGL_VenueItem* FDrawVenueItem = nullptr;
    TTriRec FTri;
    int32_t FVertexIndex = 0;
    uint32_t FPickname = 0;
    bool FIsSelected = false;
    bool FIsMouseHover = false;
    T2Vector FPixPos;
    T2Vector FPixPos0;
    T2Vector FClickOffset;
};

class TKPDrawGL_VenueItem : public TKPDrawElement
{
public:
    explicit TKPDrawGL_VenueItem(TKPVenueItemBase* aVenueItem);
    ~TKPDrawGL_VenueItem() override;

    TKPVenueItemBase* Get_VenueItem() const { return FVenueItem; }
    /// One drawn vertex per original vertex (fresh pick names, no selection,
    /// made when first asked for), the normal and annotation anchor of the
    /// largest triangle.
    void Setup();
    /// Empties the drawn vertices.
    void Clear() override;
    void Set_DrawOnlyOutline() { FDrawOnlyOutline = true; }
    bool Get_DrawOnlyOutline() const { return FDrawOnlyOutline; }
    const T3Vector& Get_Normal() const { return FNormal; }
    const T3Vector& Get_PosText() const { return FPos_Text; }
    int32_t Get_NumDrawVertices() const { return DrawVertices().Count(); }
    TKPDrawGL_VenueItemVertex* Get_DrawVertex(int32_t i) const { return DrawVertices().Get(i); }
    bool IsPolygone() const;

    // ------------------------------------------------------------ element operations
    void Set_IsSelected(bool aValue) override;
    bool Set_SelectedOnPickname(uint32_t aPickname, bool aCheckSubElements) override;
    bool HasSelectedPickname(uint32_t aPickname) const override;
    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    T3Vector Get_CenterPoint() const override;
    T3Vector Get_TopPoint() const override;
    T2Vector Set_PixelPos(TKPSketchPlaneTypes aPlaneType, QPoint aViewCenter, const T2Vector& aShiftCoord,
                          const T2Vector& aNorm) override;
    int32_t Get_ValueOnPos(const T3Vector& aCoord, double& aValue, QString& aStr) const override;
    int32_t Get_ValueOnRay(const T3Vector& aOrigin, const T3Vector& aDir, double& aDist, T3Vector& aHit,
                           double& aValue, QString& aStr) const override;
    bool MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool aAlsoForDetails) const override;
    void GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, TKPDrawViewTypes aDrawViewType,
                bool aSimple, bool aPick) const override;
    void GLDraw_Vertices(TGLDrawList& aList, uint32_t aGLFontList, bool aIsPickingMode) const override;
    void GLDraw_MovingVertex(TGLDrawList& aList) const override;
    void GLDraw_Hovering(TGLDrawList& aList) const override;
    bool Get_DrawLast() const override;
    void Reset_IsMouseHover() override;
    bool Set_IsMouseHover(uint32_t aPickname) override;
    bool HasMouseHover() const override;

    // ------------------------------------------------------------ vertices
    bool Set_SelectedVertexOnPickname(uint32_t aPickname);
    TKPDrawGL_VenueItemVertex* Get_SelectedVertex() const;
    bool Get_SelectedVertexParams(int32_t& aVertexIndex, T3Vector& aCoord) const;
    /// The selected vertex with the one before and after it (cyclic); all nil without a selection.
    void Get_SelectedVertexNeighbours(TKPDrawGL_VenueItemVertex*& aPrev, TKPDrawGL_VenueItemVertex*& aSel,
                                      TKPDrawGL_VenueItemVertex*& aNext) const;
    TKPDrawGL_VenueItemVertex* Get_HoverVertex() const;
    bool Set_SelectedVertexClickOffset(const T2Vector& aPixPos);
    void Set_ClickOffset_SelectedVertex(const T2Vector& aPixPos);
    void Set_PixPos_SelectedVertex(const T2Vector& aPixPos);
    /// The dragged vertex's world point for the mouse at aPixPos (z kept).
    T3Vector Calc_RealPos_Vertex(int32_t aVertexIndex, const T2Vector& aPixPos, QPoint aViewCenter,
                                 const T2Vector& aShiftCoord, const T2Vector& aNorm);

private:
    TKPVenueItemBase* FVenueItem = nullptr;
    T3Vector FNormal;
    T3Vector FPos_Text;
    /// The drawn vertices, made by the first call after Setup.
    const TObjListOf<TKPDrawGL_VenueItemVertex>& DrawVertices() const;

    /// Nil while none are drawn (every plane of a large model has an element).
    mutable std::unique_ptr<TObjListOf<TKPDrawGL_VenueItemVertex>> FDrawVertexList;
    mutable bool FDrawVerticesMade = true;
    bool FDrawOnlyOutline = false;
};
