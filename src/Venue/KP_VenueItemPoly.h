#pragma once

// The free venue plane: a closed polygon of any number of vertices held in a
// vertex set, triangulated by ear clipping. Its vertices can be dragged in
// the 3D view one by one.

#include "KP_VenueItemBase.h"
#include "KP_Vertices.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TObjList;

class TKPVenueItemPoly : public TKPVenueItemBase
{
public:
    TKPVenueItemPoly(const T3VectorVector& aVertices, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr, bool aReservedFlag);
    TKPVenueItemPoly(const TKPVertices& aVertices, TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                     const QString& aNameStr);
    /// A seated rectangle of the default plane size.
    static std::unique_ptr<TKPVenueItemPoly> Create_Default(int32_t aGroupIndex, const QString& aNameStr);
    static std::unique_ptr<TKPVenueItemPoly> Create_Loading();
    static std::unique_ptr<TKPVenueItemPoly> Create_EditAs(const TKPVenueItemBase& aSource);
    /// The merged polygon of a cluster of imported triangles: through the
    /// first point of every edge (TLineObj) of the cluster's outline chain,
    /// its triangles taken from the cluster (Set_TrisFromCluster) rather than
    /// cut from the outline.
    static std::unique_ptr<TKPVenueItemPoly> Create_FromCluster(const TObjList& aEdges,
                                                                const std::vector<TKPVenueItemPoly*>& aCluster,
                                                                TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                                                const QString& aNameStr);

    TKPVertices& Get_OrgVertices() { return FOrgVertices; }
    const TKPVertices& Get_OrgVertices() const { return FOrgVertices; }
    /// One vertex moved to a world point; the plane is rebuilt.
    void Set_AlteredVertex(int32_t aVertexIndex, const T3Vector& aCoord);
    /// Both are three-vertex polygons, parallel, sharing at least two
    /// vertices no further apart than aSmallDistance.
    bool IsNeighbourTri(double aSmallDistance, const TKPVenueItemPoly& aVenueItem) const
    {
        return FOrgVertices.IsNeighbourTri(aSmallDistance, aVenueItem.FOrgVertices);
    }
    /// The triangles of the cluster's three-vertex polygons (in world
    /// coordinates, cluster order) become this plane's triangles with its
    /// audience, instead of an ear clipping of its outline; the result mesh
    /// is discarded and the draw element set up again. Holds until the next
    /// Setup.
    void Set_TrisFromCluster(const std::vector<TKPVenueItemPoly*>& aCluster);

    void Set_DataScale(const TKPDataScaleRec& aScale) override;
    TKPDataScaleRec Get_DataScale() const override { return FOrgVertices.Get_DataScale(); }
    /// From a legacy plane that is no quadrangle (TKPVerticesOld::IsQuadrangle
    /// false, so also one of the quadrangle type without depth): the base
    /// conversion and its stored points; anything else leaves the polygon
    /// unchanged.
    void Assign_Old(TObject* aVIO) override;
    TKPPosRec Get_Position() const override;
    /// Moves the centre to the target (in data coordinates, so an active
    /// data scale applies once) and turns by the third angle.
    void Set_Position(const TKPPosRec& aValue) override;
    TKPPosRec Get_Position_Undo() const override;
    void Set_Position_Undo(const TKPPosRec& aValue) override;
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) override;
    QString Get_DrawGLAnnotation() const override;
    void DXF_Polygon(QStringList& aSL) override;

    bool Setup_Tris() override;
    void Clear() override;
    int32_t NumOrgVertices() const override { return FOrgVertices.Get_NumVertices(); }
    TMinMaxRec Get_OrgEdgeLength() const override { return FOrgVertices.Get_OrgEdgeLength(); }
    QString Get_DimensionStr() const override { return FOrgVertices.VerticesToStr(); }
    void Offset_Height(double aOffset) override;
    bool IsTrapezoidal() const override { return FOrgVertices.IsTrapezoidal(); }
    void Get_Vertices(T3VectorVector& aVertices) const override { FOrgVertices.Get_Vertices(aVertices); }
    TQuadRec Get_Quad() const override;
    T3Vector Get_CenterPoint() const override { return FOrgVertices.Get_CenterPoint(); }
    T3Vector Get_TopPoint() const override { return FOrgVertices.Get_TopPoint(); }
    double Get_Min_Vert() const override { return FOrgVertices.Get_MinHeight(); }
    bool Get_PickVertex(int32_t aIndex, TTriRec& aTri) const override;
    void Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList) override;
    void GLDraw_Outlines(TGLDrawList& aList) const override;

private:
    TKPVertices FOrgVertices;
};

// ---------------------------------------------------------------- clusters of imported triangles
// Each imported triangle is first a three-vertex polygon; the venue merges
// connected coplanar ones into one polygon. The item tags mark visited
// triangles (0 not yet, 1 visited).

/// The imported triangles indexed by their corners, so that the neighbours
/// of a triangle are found without looking at every other one.
class TKPTriNeighbours
{
public:
    /// aTris: the three-vertex polygons, in list order; they must outlive
    /// the index. aSmallDistance: how far apart two corners may lie and
    /// still be one (a length).
    TKPTriNeighbours(double aSmallDistance, const std::vector<TKPVenueItemPoly*>& aTris);
    /// Marks aTris[aIndex]; every unmarked triangle connected to it through
    /// neighbours (IsNeighbourTri) is marked and appended to aCluster, depth
    /// first. Each triangle is looked at a bounded number of times, however
    /// the triangles crowd.
    void Collect_NeighbourTris(int32_t aIndex, std::vector<TKPVenueItemPoly*>& aCluster);

private:
    double FSmallDistance;
    double FCellSize;
    const std::vector<TKPVenueItemPoly*>& FTris;
    std::unordered_map<uint64_t, std::vector<int32_t>> FCells; ///< triangle positions by corner cell
    std::vector<int32_t> FUnhashed; ///< triangles with a corner too far out for a cell
};

/// With at least two polygons, every one after the first whose triangle is
/// antiparallel to the first one's has its vertex order reversed.
void Align_TriNormals(const std::vector<TKPVenueItemPoly*>& aCluster);
/// Every edge (vertex i to i+1, the last to 0, data coordinates) of the
/// cluster's polygons that no other polygon of the cluster has, in either
/// direction within aSmallDistance, appended to aEdges as a TLineObj (tag
/// -1): the cluster's outline, in cluster and edge order.
void Collect_OuterEdges(double aSmallDistance, const std::vector<TKPVenueItemPoly*>& aCluster, TObjList& aEdges);
/// Chains the outer edges (SortEdgeChain) and tells whether they are one
/// closed loop, consecutive edges meeting within aSmallDistance, whose area
/// is that of the cluster's triangles: only then does the outline stand for
/// the cluster. A hole, pieces that only touch, or a bent cluster give false.
bool IsOneOutline(double aSmallDistance, const std::vector<TKPVenueItemPoly*>& aCluster, TObjList& aEdges);
