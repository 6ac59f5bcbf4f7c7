#pragma once

// The sphere: a closed surface audience of radius R about a centre,
// tessellated into latitude bands of triangles at an angular step. In the
// venue's list of planes it stands as a horizontal square at the centre's
// height.

#include "KP_VenueItemBase.h"

#include <memory>

class TKPVenueSphereParamsClass : public TObject
{
public:
    TKPVenueSphereParamsRec FParams;   ///< world coordinates
    int64_t FVenueItemID = 0;
};

class TKPVenueItemSphere : public TKPVenueItemBase
{
public:
    /// Radius 10 and step 10 about aPos; the audience is always a surface.
    TKPVenueItemSphere(const T3Vector& aPos, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                       const QString& aNameStr);
    static std::unique_ptr<TKPVenueItemSphere> Create_Loading();

    TKPVenueSphereParamsRec Get_SphereParams() const;
    void Set_SphereParams(const TKPVenueSphereParamsRec& aParams);
    const TKPVenueSphereParamsRec& Get_StoredParams() const { return FParams; }
    std::unique_ptr<TKPVenueSphereParamsClass> Create_ParamObject() const;
    bool HasSamePosition(const T3Vector& aPos) const;
    using TKPVenueItemBase::HasSamePosition;

    void Set_DataScale(const TKPDataScaleRec& aScale) override;
    TKPDataScaleRec Get_DataScale() const override { return FScale; }
    TKPPosRec Get_Position() const override;
    void Set_Position(const TKPPosRec& aValue) override;
    TKPPosRec Get_Position_Undo() const override;
    void Set_Position_Undo(const TKPPosRec& aValue) override;
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void Setup(bool aIsLoading) override;
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) override;
    QString Get_DrawGLAnnotation() const override;
    void DXF_Polygon(QStringList& aSL) override;

    /// Latitude circles every 180 / (m - 1) degrees and n segments; with no
    /// radius or step the first triangle of the square. Every triangle faces
    /// away from the centre. The step is at least 0.5 degrees.
    bool Setup_Tris() override;
    int32_t NumOrgVertices() const override;
    TMinMaxRec Get_OrgEdgeLength() const override;
    QString Get_DimensionStr() const override;
    void Offset_Height(double aOffset) override;
    void Get_Vertices(T3VectorVector& aVertices) const override;
    TQuadRec Get_Quad() const override;
    T3Vector Get_CenterPoint() const override;
    T3Vector Get_TopPoint() const override;
    /// The lowest point: centre height minus the radius.
    double Get_Min_Vert() const override;
    bool Get_PickVertex(int32_t aIndex, TTriRec& aTri) const override;
    void Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList) override;
    void GLDraw_Outlines(TGLDrawList& aList) const override;
    void GLDraw_Fills(TGLDrawList& aList, bool aIsSel) const override;

private:
    TKPVenueSphereParamsRec FParams;
    TKPDataScaleRec FScale;
};

/// The smallest angular step a sphere is tessellated with (degrees).
inline constexpr double MinSphereDelta = 0.5;
