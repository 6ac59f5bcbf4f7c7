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

#include <atomic>
#include <memory>
#include <vector>

class TGLDrawList;
class TKPDrawElement;
class TKPDrawGL_ArrayBase;
class TKPDrawGL_VenueItem;
class TLaserPoint;
class TLynVenueCoverage;
class TLynVenueInterSectionVert;
class TLynVenueShadow;
class TList;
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
    /// The item's identifier and common properties and, from a legacy plane
    /// (TKPVenueItemOld), its group, reserved flag, audience and picture.
    /// Other objects give only what the item base takes.
    void Assign_Old(TObject* aVIO) override;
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
    /// The plane's result mesh, made on first use (an imported model holds
    /// many planes that are never meshed). Safe to call from several threads.
    TVenueContours& Get_VenueContours() const;
    /// For an active audience the audience triangles meshed at aEdgeLength;
    /// a failure leaves the plane without a mesh and is not passed on. The
    /// mesh built before from the same triangles at the same length is used
    /// again (TVenueContours::Clear_ForCalculation).
    void Setup_ContourMesh(double aEdgeLength);
    /// About how many working triangles Setup_ContourMesh would make (0 for
    /// a plane that is no active audience).
    int64_t Estimate_ContourMesh(double aEdgeLength) const;
    void Contours_Reset_Values()
    {
        if (TVenueContours* mesh = MadeContours()) mesh->Reset_Values();
    }
    bool Contours_ValidValues() const
    {
        const TVenueContours* mesh = MadeContours();
        return mesh && mesh->HasValidValues();
    }
    bool Contours_HasImmerivesCount() const
    {
        const TVenueContours* mesh = MadeContours();
        return mesh && mesh->HasImmersiveCount();
    }

    // ------------------------------------------------------------ picture
    bool Has_Picture() const { return Get_Bitmap() != nullptr; }
    const QImage* Get_Bitmap() const;
    const QString& Get_BitmapName() const;
    const TKPVenuePicCtrlRec& Get_VenuePicCtrl() const;
    uint32_t Get_SolidColor() const { return Get_VenuePicCtrl().SolidColor; }
    /// The plane's solid colour (aHas false: none).
    void Set_SolidColor(bool aHas, uint32_t aColor);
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
    void GLDraw_Contour_Fills(TGLDrawList& aList) const
    {
        if (const TVenueContours* mesh = MadeContours()) mesh->Draw_Fills(aList);
    }
    void GLDraw_Contour_Outlines(TGLDrawList& aList) const
    {
        if (const TVenueContours* mesh = MadeContours()) mesh->Draw_Grid(aList);
    }
    void DrawGL_ImmersiveCountSpeakers(TGLDrawList& aList, uint32_t aGLFontList) const
    {
        if (const TVenueContours* mesh = MadeContours()) mesh->DrawGL_ImmersiveCountSpeakers(aList, aGLFontList);
    }
    void GLDraw_Annotations(TGLDrawList& aList, bool aShowLabels, const T3Vector& aCoord, uint32_t aGLFontList) const;
    void Set_DrawOnlyOutline();
    TKPDrawGL_VenueItem* Get_VenueDrawElement() const { return FVenueDrawElement; }

    // ------------------------------------------------------------ projections of the systems
    // What the placed systems cast on the plane: vertical cuts, coverage and
    // shadow patches, laser points. Never stored. The operations that change
    // the cuts or the coverage refuse (and answer false) while a map
    // calculation runs (IsCalculating), because its workers read them.
    /// Walls and spheres take coverage and shadows on both faces.
    bool Get_BothSides() const { return FVenueItemType == vit_Wall || FVenueItemType == vit_Sphere; }
    /// The cuts of the array's vertical plane (through P0T, turned by the
    /// array's horizontal angle) with the plane's triangles, merged into one
    /// when they lie on both sides of their centre; into aList, or the
    /// plane's own list when nil. Only for an active audience.
    bool VerticalIntersections_Create(TKPDrawGL_ArrayBase* aDrawArray, const T3Vector& P0T, const T3Vector& P0B,
                                      const T3Vector& NVT, const T3Vector& NVB,
                                      TObjListOf<TLynVenueInterSectionVert>* aVerticalIntersectionList);
    /// The first cut of the array; nil when none.
    TLynVenueInterSectionVert* VerticalIntersections_Get(const TKPDrawElement* aDrawArray) const;
    /// The array's cuts freed; all with nil.
    bool VerticalIntersections_Clear(const TKPDrawElement* aDrawArray);
    const TObjListOf<TLynVenueInterSectionVert>& Get_VerticalIntersections() const;
    /// The beams of the array's cabinets (of every array with nil) against the plane's cuts.
    void RadBeams_Calc(const TKPDrawElement* aDrawArray) const;
    /// One empty coverage per triangle for the array.
    bool Coverage_Setup(TKPDrawGL_ArrayBase* aDrawArray);
    /// The patches of the array's coverages (all with nil).
    bool Coverage_Calc(const TKPDrawElement* aDrawArray, const std::vector<TKPVenueItemBase*>& aVenueItems);
    /// The array's coverages and shadows freed; both lists emptied with nil.
    bool Coverage_Clear(const TKPDrawElement* aDrawArray);
    /// Appends the array's coverages; returns how many.
    int32_t Coverages_Get(const TKPDrawElement* aDrawArray, std::vector<TLynVenueCoverage*>& aCoverages) const;
    /// aCoverages := all coverages.
    void Coverages_Get(std::vector<TLynVenueCoverage*>& aCoverages) const;
    const TObjListOf<TLynVenueCoverage>& Get_Coverages() const;
    const TObjListOf<TLynVenueShadow>& Get_Shadows() const;
    /// A shadow on triangle aTriIndex; nil (nothing made) while a calculation runs.
    TLynVenueShadow* Create_Shadow(TKPDrawGL_ArrayBase* aDrawArray, int32_t aTriIndex,
                                   const T3VectorVector& aShadowPatch);
    /// The patches of triangle aNITriIndex holding the point, over 3 (at least 0.1); always true.
    bool Calc_ImmersiveCount(int32_t aNITriIndex, const T3Vector& aPoint, double& aWeight) const;
    /// The systems (not muted) whose patch holds the element's centroid:
    /// listed with the element, their count set on its three points.
    void Calc_ImmersiveCount2(TVenueContourElement& aEL) const;
    /// The same for each of the element's points; a point is valid when
    /// reached. Runs on the map workers: reads the coverages only.
    void Calc_ImmersiveCount3(TVenueContourElement& aEL) const;
    /// The first triangle the ray passes through gives a laser point (enabled planes only).
    void LaserPoints_Calc(TKPDrawElement* aDrawSpeaker, const TRayRec& aRay);
    /// Appends the points the list does not hold yet.
    void LaserPoints_Get(TList& List) const;
    /// The element's points freed; all with nil.
    void LaserPoints_Clear(const TKPDrawElement* aDrawSpeaker);
    void LaserPoints_DeleteMarked();
    /// The element's first point handed to it; false when it has none here.
    bool LaserPoints_AssignToSpeakers(const TKPDrawElement* aDrawElement) const;
    const TObjListOf<TLaserPoint>& Get_LaserPoints() const;
    void GLDraw_Intersections(TGLDrawList& aList) const;
    void GLDraw_Coverage_Fills(TGLDrawList& aList) const;
    void GLDraw_Shadow_Fills(TGLDrawList& aList, bool aIsSel) const;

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
    /// The result mesh if made yet (nil before its first use).
    TVenueContours* MadeContours() const { return FVenueContours.load(std::memory_order_acquire); }
    /// Empties the result mesh if there is one.
    void Contours_Reset_Total();
    bool FReservedFlag = false;
    /// The picture block of a stream into the plane's picture and its settings.
    void ReadPicture(TWStreamer& S);
    double FRotAngle = 0;
    TKPDrawGL_VenueItem* FVenueDrawElement = nullptr; ///< the draw element the base item owns

private:
    /// What the placed systems cast on the plane. Most planes of an imported
    /// model never get any, so the lists are made when the first is added.
    struct TProjections;
    /// The lists, made now if need be.
    TProjections& Make();
    /// The lists made so far, or empty ones.
    const TProjections& Made() const;
    std::unique_ptr<TProjections> FProjections;
    /// The picture, its name and settings. Most planes keep the settings as
    /// they start and no picture: they hold none (nil).
    struct TPicture;
    const TPicture& Picture() const;
    /// The picture made now if need be.
    TPicture& EditPicture();
    /// Drops a picture that holds nothing but the starting settings.
    void DropEmptyPicture();
    std::unique_ptr<TPicture> FPicture;
    mutable std::atomic<TVenueContours*> FVenueContours{nullptr}; ///< owned; see Get_VenueContours
};

/// 5 % of the largest horizontal distance of a triangle point from the
/// origin over all planes, never less than the default edge length.
double Calc_ContourEdgeLength(const std::vector<TKPVenueItemBase*>& aVenueItems);
/// The first plane at the vertices; nil when none.
TKPVenueItemBase* FindVenueItemAtVertices(const std::vector<TKPVenueItemBase*>& aVenueItems,
                                          const T3VectorVector& aVertices);
