#pragma once

// The base of every venue plane (quadrangle, polygon, wall, sphere): the
// audience type, the group index, the plane's venue triangles from which it
// is drawn and meshed, its result mesh, an optional picture pasted on it,
// and the operations through which the venue, the plane's draw element, the
// map calculation and the editing windows treat every kind alike. Also the
// default mesh edge length of a venue and the search for a plane at given
// vertices.
//
// Geometry is kept in data coordinates with a data scale; everything handed
// out is in world coordinates. Every change of geometry, position or data
// scale ends in Setup, which rebuilds the triangles and the draw element and
// (outside loading) discards the result mesh.

#include "KP_SimBaseItem.h"
#include "KP_Utils.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_Vertices_Tri.h"
#include "W_Utils.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TGLDrawList;
class TKPDrawGL_VenueItem;
class TWStreamer;

class TKPVenueItemBase : public TKPSimBaseItem
{
public:
    /// A plane of the given audience, group and name.
    TKPVenueItemBase(TKPAudienceTypes aAudienceType, int32_t aGroupIndex, const QString& aNameStr);
    ~TKPVenueItemBase() override;

    // ------------------------------------------------------------ item operations
    /// Discards the result mesh, rebuilds the triangles and the draw element.
    void Set_DataScale(const TKPDataScaleRec& aScale) override;
    TKPPosRec Get_Position() const override { return {}; }
    void Set_Position(const TKPPosRec&) override {}
    TKPPosRec Get_Position_Undo() const override { return {}; }
    void Set_Position_Undo(const TKPPosRec&) override {}
    TKPVenueItemTypes Get_VenueItemType() const override { return FVenueItemType; }
    /// The base item's block, then the plane's block (version 2): kind,
    /// audience, result mesh (with its values only with aIncludeContours),
    /// group, reserved flag and picture.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    /// Unless loading the result mesh is discarded; triangles and draw element rebuilt.
    void Setup(bool aIsLoading) override;
    QString Get_DrawGLAnnotation() const override { return QString(); }

    // ------------------------------------------------------------ the kinds' operations
    virtual bool Setup_Tris();
    virtual void Clear();
    virtual int32_t NumOrgVertices() const { return 0; }
    virtual TMinMaxRec Get_OrgEdgeLength() const { return {}; }
    virtual QString Get_DimensionStr() const { return QString(); }
    /// Raises every triangle.
    virtual void Offset_Height(double aOffset);
    virtual bool IsTrapezoidal() const { return false; }
    virtual void Get_Vertices(T3VectorVector& /*aVertices*/) const {}
    virtual TQuadRec Get_Quad() const { return {}; }
    virtual T3Vector Get_CenterPoint() const { return {}; }
    virtual T3Vector Get_TopPoint() const { return {}; }
    virtual double Get_Min_Vert() const { return 0; }
    /// The pick triangle of vertex aIndex; false (aTri untouched) when the plane has no such vertex.
    virtual bool Get_PickVertex(int32_t aIndex, TTriRec& aTri) const;
    /// Appends every ground triangle with this plane's mesh and this plane;
    /// the kinds add their outline edges.
    virtual void Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList);
    virtual void GLDraw_Outlines(TGLDrawList& /*aList*/) const {}
    virtual void GLDraw_Fills(TGLDrawList& aList, bool aIsSel) const;

    // ------------------------------------------------------------ triangles
    int32_t Get_NumTris() const { return FTris.Count(); }
    const TKPVITri& Get_VITri(int32_t aIndex) const { return *FTris.Get(aIndex); }
    const TTriRec& Get_Tri(int32_t aIndex) const { return FTris.Get(aIndex)->Get_TriGround(); }
    const TKPVITriList& Get_Tris() const { return FTris; }
    double Get_MaxDistance() const;
    double Get_MaxDistance_Horiz() const;
    double Get_MaxDistance_Vert() const;
    /// Centroid and unit normal of the largest audience triangle; both
    /// untouched when no triangle has an area.
    void Get_CenterPointAndNormalOfLargestTri(T3Vector& aCenterPoint, T3Vector& aNormal) const;
    bool HasSamePosition(const T3VectorVector& aVertices) const;
    bool Get_PosOfRay(const TRayRec& aRay, T3Vector& aP) const;

    // ------------------------------------------------------------ audience
    TKPAudienceTypes Get_AudienceType() const { return FAudienceType; }
    void Set_AudienceType(TKPAudienceTypes aValue) { FAudienceType = aValue; }
    bool IsEnabled() const { return FAudienceType != kpa_Disabled; }
    bool IsAudienceActive(bool aIncludeNoAudience) const { return IsAudienceTypeActive(FAudienceType, aIncludeNoAudience); }
    bool IsAudienceOffset() const { return FAudienceType == kpa_Seated || FAudienceType == kpa_Standing; }
    int32_t Get_GroupIndex() const { return FGroupIndex; }
    void Set_GroupIndex(int32_t aValue) { FGroupIndex = aValue; }
    bool Get_ReservedFlag() const { return FReservedFlag; }
    double Get_RotAngle() const { return FRotAngle; }
    void Set_RotAngle(double aValue) { FRotAngle = aValue; }

    // ------------------------------------------------------------ result mesh
    TVenueContours& Get_VenueContours() const { return *FVenueContours; }
    /// For an active audience the audience triangles meshed at aEdgeLength;
    /// a failure leaves the plane without a mesh and is not passed on.
    void Setup_ContourMesh(double aEdgeLength);
    void Contours_Reset_Values() { FVenueContours->Reset_Values(); }
    bool Contours_ValidValues() const { return FVenueContours->HasValidValues(); }
    bool Contours_HasImmerivesCount() const { return FVenueContours->HasImmersiveCount(); }

    // ------------------------------------------------------------ picture
    bool Has_Picture() const { return FBitmap != nullptr; }
    const QImage* Get_Bitmap() const { return FBitmap.get(); }
    const QString& Get_BitmapName() const { return FBitmapName; }
    const TKPVenuePicCtrlRec& Get_VenuePicCtrl() const { return FVenuePicCtrl; }
    uint32_t Get_SolidColor() const { return FVenuePicCtrl.SolidColor; }
    void Picture_Clear();
    /// The picture dialog's picture: rotated by 270 degrees, a wall's unrotated.
    void Picture_SetParam_Form(const QImage* aPicture, const TKPVenuePicCtrlRec& aVenuePicCtrl,
                               const QString& aPicName);
    /// An imported picture oriented by the quad's corner-order code aSide.
    void Picture_SetParam_Import(const QImage* aBitmap, const TKPVenuePicCtrlRec& aVenuePicCtrl, int32_t aSide,
                                 const QString& aPicName);
    void Picture_GetParam(QImage* aPicture, bool aDoRot, TKPVenuePicCtrlRec& aVenuePicCtrl, QString& aPicName) const;
    /// A number 0..100 ("." as separator) stored as opacity / 100; other text is ignored.
    void Set_AlphaAsString(const QString& aValueStr);
    QString Get_AlphaAsString() const;

    // ------------------------------------------------------------ drawing (filling a draw list)
    void GLDraw_Picture(TGLDrawList& aList) const;
    void GLDraw_Tri_Fills(TGLDrawList& aList) const;
    void GLDraw_Tri_Outlines(TGLDrawList& aList) const { GLDraw_Tri_Fills(aList); }
    void GLDraw_Contour_Fills(TGLDrawList& aList) const { FVenueContours->Draw_Fills(aList); }
    void GLDraw_Contour_Outlines(TGLDrawList& aList) const { FVenueContours->Draw_Grid(aList); }
    void DrawGL_ImmersiveCountSpeakers(TGLDrawList& aList, uint32_t aGLFontList) const
    {
        FVenueContours->DrawGL_ImmersiveCountSpeakers(aList, aGLFontList);
    }
    void GLDraw_Annotations(TGLDrawList& aList, bool aShowLabels, const T3Vector& aCoord, uint32_t aGLFontList) const;
    void Set_DrawOnlyOutline();
    TKPDrawGL_VenueItem* Get_VenueDrawElement() const { return FVenueDrawElement; }

protected:
    /// Appends a triangle of the plane with its audience type.
    void AddTri(const TTriRec& aTri) { FTris.AddNew(aTri, FAudienceType); }
    /// The two triangles of a quadrangle, each kept unless its area is
    /// negligible next to the quadrangle's.
    void AddQuadTris(const TQuadRec& aQ);
    /// The four outline edges of a quadrangle.
    void AddQuadEdges(const TQuadRec& aQ, TObjListOf<TKPEdgeObj>* aEdgeList);

    TKPVenueItemTypes FVenueItemType = vit_None;
    int32_t FGroupIndex = 0;
    TKPVITriList FTris;
    TKPAudienceTypes FAudienceType = kpa_NoAudience;
    std::unique_ptr<TVenueContours> FVenueContours;
    bool FReservedFlag = false;
    std::unique_ptr<QImage> FBitmap;
    QString FBitmapName;
    TKPVenuePicCtrlRec FVenuePicCtrl;
    double FRotAngle = 0;
    TKPDrawGL_VenueItem* FVenueDrawElement = nullptr; ///< the draw element the base item owns
};

/// 5 % of the largest horizontal distance of a triangle point from the
/// origin over all planes, never less than the default edge length.
double Calc_ContourEdgeLength(const std::vector<TKPVenueItemBase*>& aVenueItems);
/// The first plane at the vertices; nil when none.
TKPVenueItemBase* FindVenueItemAtVertices(const std::vector<TKPVenueItemBase*>& aVenueItems,
                                          const T3VectorVector& aVertices);
