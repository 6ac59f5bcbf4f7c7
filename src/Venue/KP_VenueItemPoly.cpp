/*
 * Keeps a venue plane with any number of corners and joins clusters of imported triangles into one
 * such plane. The corners live in FOrgVertices, and methods that alter the outline mostly end in
 * Setup so that derived data follows. For the joining, TKPTriNeighbours gathers connected
 * triangles, Collect_OuterEdges keeps the edges that no other member of the cluster has, and
 * IsOneOutline sorts these edges and tests whether they form a single closed outline.
 * Create_FromCluster then takes its corners from the edges in list order, so it needs them already
 * sorted. Corner searches share one grid of hashed cells, which only proposes candidates; the
 * exact distance tests decide.
 */
#include "KP_VenueItemPoly.h"

#include "KP_DXF_Export.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemOld.h"
#include "W_Math2.h"
#include "W_MathMesh.h"
#include "W_OpenGL.h"
#include "W_Procs.h"
#include "W_Stream.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr int32_t PolyVersion = 1;

// Corner cells of the cluster searches. Two corners count as one when they
// lie no further apart than the small distance, so a cell as wide as it
// holds every match of a corner in the 27 cells around it.

/// Cells beyond this many widths from the origin are not hashed.
constexpr double PolyCellLimit = 1e15;

double PolyCellSize(double aSmallDistance)
{
    // The size is used as a divisor, so zero, negative, tiny, infinite and NaN distances fall back
    // to 1.0. For a distance of 0 the wider cell still holds every match; it merely proposes more
    // candidates.
    return std::isfinite(aSmallDistance) && aSmallDistance > 1e-300 ? aSmallDistance : 1.0;
}

/// The cell of a point; false when it lies too far out (or is no number).
bool PolyCornerCell(const T3Vector& p, double aCellSize, int64_t aCell[3])
{
    for (int a = 0; a < 3; ++a) {
        // Rounding down, not towards zero, keeps all cells equally wide: at width 0.01 the value
        // 0.025 falls in cell 2 and -0.005 in cell -1. Truncation would make cell 0 twice as wide
        // as the others.
        const double v = std::floor(p.P[a] / aCellSize);
        // Written as a negated comparison so that NaN, which fails every comparison, is rejected
        // too. The limit also keeps the cast to int64_t below within range.
        if (!(std::fabs(v) < PolyCellLimit)) return false;
        aCell[a] = static_cast<int64_t>(v);
    }
    return true;
}

// Mixes the three cell numbers in unsigned arithmetic, where overflow wraps and is well defined.
// Different cells may get the same key; that only adds candidates, since the users of the index
// still test the real distance.
uint64_t PolyCellKey(int64_t x, int64_t y, int64_t z)
{
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

/// Calls aVisit with the key of each of the 27 cells around aCell.
template <class F>
void PolyCellsAround(const int64_t aCell[3], F&& aVisit)
{
    // Matching corners can lie on two sides of a cell border: at width 0.01, x = 0.0099 is in cell
    // 0 and x = 0.0101 in cell 1, although they are 0.0002 apart. Looking one cell each way along
    // all three axes finds them.
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) aVisit(PolyCellKey(aCell[0] + dx, aCell[1] + dy, aCell[2] + dz));
}

/// Every stored point of the polygon, or false when one has no cell.
bool PolyCells(const TKPVertices& v, double aCellSize, std::vector<std::array<int64_t, 3>>& aCells)
{
    aCells.clear();
    for (const T3Vector& p : v.Get_StoredVertices()) {
        std::array<int64_t, 3> c{};
        // On failure aCells holds only the corners before the bad one, so the caller must not use
        // it.
        if (!PolyCornerCell(p, aCellSize, c.data())) return false;
        aCells.push_back(c);
    }
    return true;
}

/// The positions of the polygons by the cells of their corners (each
/// position once a cell, ascending); those with a corner without a cell in
/// aUnhashed.
void PolyIndexCorners(const std::vector<TKPVenueItemPoly*>& aPolys, double aCellSize,
                      std::unordered_map<uint64_t, std::vector<int32_t>>& aCells, std::vector<int32_t>& aUnhashed)
{
    aCells.reserve(aPolys.size() * 3);
    std::vector<std::array<int64_t, 3>> corners;
    for (size_t i = 0; i < aPolys.size(); ++i) {
        const auto pos = static_cast<int32_t>(i);
        // All cells are worked out before the first bucket is touched, so a polygon is either
        // fully in the buckets or only in aUnhashed.
        if (!PolyCells(aPolys[i]->Get_OrgVertices(), aCellSize, corners)) {
            aUnhashed.push_back(pos);
            continue;
        }
        for (const auto& c : corners) {
            std::vector<int32_t>& bucket = aCells[PolyCellKey(c[0], c[1], c[2])];
            // Positions arrive in ascending order, so a repeat can only be the last entry. A small
            // triangle with two corners in one cell is thus stored there once, without a search
            // through the bucket.
            if (bucket.empty() || bucket.back() != pos) bucket.push_back(pos);
        }
    }
}

} // namespace

TKPVenueItemPoly::TKPVenueItemPoly(const T3VectorVector& aVertices, TKPAudienceTypes aAudienceType,
                                   int32_t aGroupIndex, const QString& aNameStr, bool aReservedFlag)
    : TKPVenueItemBase(aAudienceType, aGroupIndex, aNameStr)
{
    FVenueItemType = vit_Polygon;
    FReservedFlag = aReservedFlag;
    FOrgVertices.Assign(aVertices);
    Setup(false);
}

TKPVenueItemPoly::TKPVenueItemPoly(const TKPVertices& aVertices, TKPAudienceTypes aAudienceType,
                                   int32_t aGroupIndex, const QString& aNameStr)
    : TKPVenueItemBase(aAudienceType, aGroupIndex, aNameStr)
{
    FVenueItemType = vit_Polygon;
    FOrgVertices.Assign(&aVertices);
    Setup(false);
}

std::unique_ptr<TKPVenueItemPoly> TKPVenueItemPoly::Create_Default(int32_t aGroupIndex, const QString& aNameStr)
{
    const TDualZahl size = DefaultPlaneSize();
    const double w = size.v1, d = size.v2;
    // The rectangle lies at height 0 with the origin in the middle of its edge at x = 0. With w =
    // 4 and d = 3 the corners are (0,2), (0,-2), (3,-2) and (3,2), counter-clockwise seen from
    // above.
    return std::make_unique<TKPVenueItemPoly>(
        T3VectorVector{{0, w / 2, 0}, {0, -w / 2, 0}, {d, -w / 2, 0}, {d, w / 2, 0}}, kpa_Seated, aGroupIndex,
        aNameStr, false);
}

std::unique_ptr<TKPVenueItemPoly> TKPVenueItemPoly::Create_Loading()
{
    return std::make_unique<TKPVenueItemPoly>(T3VectorVector{}, kpa_NoAudience, 0, QString(), false);
}

std::unique_ptr<TKPVenueItemPoly> TKPVenueItemPoly::Create_EditAs(const TKPVenueItemBase& aSource)
{
    auto p = std::make_unique<TKPVenueItemPoly>(T3VectorVector{}, aSource.Get_AudienceType(),
                                                aSource.Get_GroupIndex(), aSource.Get_NameStr(), false);
    p->Set_InfoStr(aSource.Get_InfoStr());
    // The scale is given to the vertex set before the corners, so that SetFromQuad already works
    // under the source's scale.
    p->FOrgVertices.Set_DataScale(aSource.Get_DataScale());
    p->FOrgVertices.SetFromQuad(aSource.Get_Quad());
    p->Setup(false);
    return p;
}

void TKPVenueItemPoly::Set_AlteredVertex(int32_t aVertexIndex, const T3Vector& aCoord)
{
    FOrgVertices.SetFromVertex(aVertexIndex, aCoord);
    Setup(false);
}

void TKPVenueItemPoly::Set_DataScale(const TKPDataScaleRec& aScale)
{
    FOrgVertices.Set_DataScale(aScale);
    TKPVenueItemBase::Set_DataScale(aScale);
}

void TKPVenueItemPoly::Assign_Old(TObject* aVIO)
{
    const auto* old = dynamic_cast<const TKPVenueItemOld*>(aVIO);
    // A null pointer, an object of another class and an old plane that is a quadrangle all leave
    // this polygon unchanged.
    if (!old || old->Get_OrgVertices().IsQuadrangle()) return;
    TKPVenueItemBase::Assign_Old(aVIO);
    FOrgVertices.Assign_Old(&old->Get_OrgVertices());
    Setup(true); // as after loading: the picture of an audience plane stays
}

TKPPosRec TKPVenueItemPoly::Get_Position() const
{
    TKPPosRec r;
    r.P = FOrgVertices.Get_CenterPoint();
    r.A.b = FRotAngle;
    return r;
}

// Moves the centre to aValue.P and then turns the corners by A.c. The target is first mapped to
// data coordinates, because the unscaled centre is in those: from centre (2,0,0) to target (5,1,0)
// each corner moves by (3,1,0). A.b is only stored, and A.c is not reported by Get_Position, so
// setting the same A.c again turns the plane further.
void TKPVenueItemPoly::Set_Position(const TKPPosRec& aValue)
{
    FRotAngle = aValue.A.b;
    const T3Vector target = WorldToData(aValue.P, FOrgVertices.Get_DataScale());
    // both ends of the move are data points already: the difference is added as it is
    FOrgVertices.OffsetVertices(Sub3Vector(target, FOrgVertices.Get_CenterPoint_Unscaled()));
    FOrgVertices.LocalRotVerticesZ(aValue.A.c);
    Setup(false);
}

// Pairs with Set_Position_Undo: P and A.b are the vertex set's own undo values, not the centre and
// FRotAngle that Get_Position returns, so the two kinds of record must not be mixed.
TKPPosRec TKPVenueItemPoly::Get_Position_Undo() const
{
    TKPPosRec r;
    FOrgVertices.Get_UndoCoords(r.P, r.A.b);
    return r;
}

void TKPVenueItemPoly::Set_Position_Undo(const TKPPosRec& aValue)
{
    FOrgVertices.Set_Position_Undo(aValue.P, aValue.A.b);
    Setup(false);
}

void TKPVenueItemPoly::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPVenueItemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(PolyVersion);
    FOrgVertices.StreamWriter(S);
    S.WriteEnd();
}

void TKPVenueItemPoly::StreamReader(TWStreamer& S)
{
    TKPVenueItemBase::StreamReader(S);
    // The base's block comes first and this block second, as StreamWriter wrote them; changing one
    // side alone makes stored polygons unreadable.
    S.ReadBegin(PolyVersion);
    FOrgVertices.StreamReader(S);
    S.ReadEnd();
}

void TKPVenueItemPoly::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    TKPVenueItemBase::Convert_Units(aConvertToUnits, aCurrUnits);
    FOrgVertices.ConvertUnits_Vertices(aConvertToUnits, aCurrUnits);
}

QString TKPVenueItemPoly::Get_DrawGLAnnotation() const
{
    return AudienceTypeStr(FAudienceType) + QStringLiteral(", ") + Get_DimensionStr();
}

void TKPVenueItemPoly::DXF_Polygon(QStringList& aSL)
{
    T3VectorVector v;
    FOrgVertices.Get_Vertices(v);
    DXF_BeginSection(aSL);
    DXF_Entities(aSL);
    DXF_Polyline(Get_DXFLayernameStr(), v, true, aSL);
    DXF_EndSection(aSL);
}

bool TKPVenueItemPoly::Setup_Tris()
{
    TKPVenueItemBase::Setup_Tris();
    if (FOrgVertices.Get_NumVertices() < 3) return false;
    TKPVertices work;
    // CutWedge takes corners away as it delivers triangles, so it works on a copy and the outline
    // in FOrgVertices survives. A simple outline of five corners comes apart into three triangles.
    work.Assign(&FOrgVertices);
    TTriRec t;
    while (work.CutWedge(t)) AddTri(t);
    Tris_DeleteSmall(FTris);
    return true;
}

void TKPVenueItemPoly::Clear()
{
    FOrgVertices.Clear();
    TKPVenueItemBase::Clear();
}

void TKPVenueItemPoly::Offset_Height(double aOffset)
{
    TKPVenueItemBase::Offset_Height(aOffset);
    FOrgVertices.Offset_Height(aOffset);
}

TQuadRec TKPVenueItemPoly::Get_Quad() const
{
    TQuadRec q;
    FOrgVertices.GetFirstQuad(q);
    return q;
}

bool TKPVenueItemPoly::Get_PickVertex(int32_t aIndex, TTriRec& aTri) const
{
    if (aIndex < 0 || aIndex >= FOrgVertices.Get_NumVertices()) return false;
    aTri = FOrgVertices.Get_PickVertex(aIndex);
    return true;
}

void TKPVenueItemPoly::Get_GroundTris(TObjListOf<TKPGroundTriObj>* aTriList, TObjListOf<TKPEdgeObj>* aEdgeList)
{
    TKPVenueItemBase::Get_GroundTris(aTriList, aEdgeList);
    const int32_t n = FOrgVertices.Get_NumVertices();
    // The base call above has already dealt with the triangle list, so leaving here skips the
    // outline edges alone. With two corners or fewer there is no closed outline to add.
    if (!aEdgeList || n <= 2) return;
    for (int32_t i = 0; i < n; ++i)
        aEdgeList->AddNew(FOrgVertices.Get_Vertex(i), FOrgVertices.Get_Vertex((i + 1) % n), &Get_VenueContours(), this);
}

void TKPVenueItemPoly::GLDraw_Outlines(TGLDrawList& aList) const
{
    if (FOrgVertices.Get_NumVertices() == 0) return;
    aList.Begin(glp_Polygon);
    for (int32_t i = 0; i < FOrgVertices.Get_NumVertices(); ++i) aList.Vertex(FOrgVertices.Get_Vertex(i));
    aList.End();
}

std::unique_ptr<TKPVenueItemPoly> TKPVenueItemPoly::Create_FromCluster(const TObjList& aEdges,
                                                                     const std::vector<TKPVenueItemPoly*>& aCluster,
                                                                     TKPAudienceTypes aAudienceType,
                                                                     int32_t aGroupIndex, const QString& aNameStr)
{
    T3VectorVector points;
    points.reserve(size_t(aEdges.Count()));
    // Taking the first point of each edge yields every corner once, provided that the edges follow
    // each other: A-B, B-C, C-A give A, B, C. Unsorted edges would give a crossing outline.
    for (int32_t i = 0; i < aEdges.Count(); ++i) points.push_back(aEdges.Get<TLineObj>(i)->Line.P1);
    // made empty, so that the outline (of any length) is not cut into ears
    // only to be replaced by the cluster's triangles
    auto p = std::make_unique<TKPVenueItemPoly>(T3VectorVector{}, aAudienceType, aGroupIndex, aNameStr, false);
    p->FOrgVertices.Assign(points);
    p->Set_TrisFromCluster(aCluster);
    return p;
}

void TKPVenueItemPoly::Set_TrisFromCluster(const std::vector<TKPVenueItemPoly*>& aCluster)
{
    FTris.Clear();
    FVenueDrawElement->Clear();
    Contours_Reset_Total();
    // Only members with exactly three corners contribute a triangle; others are passed over. The
    // draw element is set up after the loop, when the triangle list is complete.
    for (const TKPVenueItemPoly* p : aCluster)
        if (p->FOrgVertices.Get_NumVertices() == 3) AddTri(p->FOrgVertices.Get_Tri(0));
    FVenueDrawElement->Setup();
}

// ---------------------------------------------------------------- clusters of imported triangles

TKPTriNeighbours::TKPTriNeighbours(double aSmallDistance, const std::vector<TKPVenueItemPoly*>& aTris)
    : FSmallDistance(aSmallDistance), FCellSize(PolyCellSize(aSmallDistance)), FTris(aTris)
{
    // The index stores positions in FTris under the cells of the corners as they are now. The
    // polygons must stay alive and their corners in place while the index is used, or lookups will
    // miss neighbours.
    PolyIndexCorners(aTris, FCellSize, FCells, FUnhashed);
}

// Marks the start triangle and everything connected to it, but appends only the found ones to
// aCluster, not the start itself. Tags must be 0 beforehand and stay set afterwards, so a later
// call does not collect the same triangles again. If 0 touches 1, 1 touches 2 and 3 lies apart, a
// call with 0 appends 1 and then 2, while 3 keeps tag 0.
void TKPTriNeighbours::Collect_NeighbourTris(int32_t aIndex, std::vector<TKPVenueItemPoly*>& aCluster)
{
    // Depth first over a stack of triangles: each is marked when found, so
    // it is looked at once, and the stack never holds more than the triangles.
    // Marked triangles are dropped from a bucket once they are half of it.
    const auto scan = [this](std::vector<int32_t>& aBucket, const TKPVenueItemPoly& aFrom,
                             std::vector<int32_t>& aStack, std::vector<TKPVenueItemPoly*>& aOut) {
        size_t marked = 0;
        for (const int32_t j : aBucket) {
            TKPVenueItemPoly* other = FTris[size_t(j)];
            // This also skips the triangle being searched from, which was marked before it went on
            // the stack.
            if (other->Get_Tag() != 0) {
                ++marked;
                continue;
            }
            if (!aFrom.IsNeighbourTri(FSmallDistance, *other)) continue;
            other->Set_Tag(1);
            aOut.push_back(other);
            aStack.push_back(j);
        }
        // Removal waits until the loop is over, as erasing inside it would invalidate the
        // iteration. With 3 of 5 entries marked the bucket is cleaned, with 2 of 4 it is not;
        // entries marked during this pass go as well.
        if (2 * marked > aBucket.size())
            std::erase_if(aBucket, [this](int32_t j) { return FTris[size_t(j)]->Get_Tag() != 0; });
    };
    std::vector<int32_t> stack{aIndex};
    FTris[size_t(aIndex)]->Set_Tag(1);
    std::vector<std::array<int64_t, 3>> cells;
    while (!stack.empty()) {
        // The reference is to the polygon, not to the stack entry, so it stays valid through the
        // pop and the pushes made by scan.
        const TKPVenueItemPoly& from = *FTris[size_t(stack.back())];
        stack.pop_back();
        if (!PolyCells(from.Get_OrgVertices(), FCellSize, cells)) {
            // a corner too far out for a cell: every triangle is asked
            std::vector<int32_t> all(FTris.size());
            for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i);
            scan(all, from, stack, aCluster);
            continue;
        }
        // Neighbouring corners can lead to the same bucket several times; the tags keep a triangle
        // from being collected twice.
        for (const auto& c : cells)
            PolyCellsAround(c.data(), [&](uint64_t aKey) {
                const auto it = FCells.find(aKey);
                if (it != FCells.end()) scan(it->second, from, stack, aCluster);
            });
        // Triangles without cells are in no bucket, so each search has to ask them separately.
        scan(FUnhashed, from, stack, aCluster);
    }
}

void Align_TriNormals(const std::vector<TKPVenueItemPoly*>& aCluster)
{
    if (aCluster.size() < 2) return;
    const TKPVertices& first = aCluster[0]->Get_OrgVertices();
    // The first triangle sets the direction, and only those reported as parallel but opposite (-1)
    // are turned over. Any other result leaves a triangle as it is.
    for (size_t i = 1; i < aCluster.size(); ++i)
        if (aCluster[i]->Get_OrgVertices().IsParallelTri(first) == -1) aCluster[i]->Get_OrgVertices().SwapNormal();
}

// An edge is outer when no other polygon of the cluster has it within the small distance. Two
// triangles with a common side have six edges; the common one is found from both sides and dropped
// twice, which leaves four.
void Collect_OuterEdges(double aSmallDistance, const std::vector<TKPVenueItemPoly*>& aCluster, TObjList& aEdges)
{
    const double cellSize = PolyCellSize(aSmallDistance);
    // the cluster's polygons by corner cell; those with a corner too far out
    // are asked about every edge
    std::unordered_map<uint64_t, std::vector<int32_t>> cells;
    std::vector<int32_t> unhashed;
    PolyIndexCorners(aCluster, cellSize, cells, unhashed);
    std::vector<int32_t> near;
    for (size_t i = 0; i < aCluster.size(); ++i) {
        const TKPVertices& v = aCluster[i]->Get_OrgVertices();
        for (int32_t k = 0; k < v.Get_NumVertices(); ++k) {
            const TLineRec e = v.Get_Edge(k);
            near = unhashed;
            int64_t c[3];
            // Looking around one end is enough: a polygon that shares the edge, in either
            // direction, has a corner near P1 and is therefore indexed in one of these cells.
            if (PolyCornerCell(e.P1, cellSize, c)) {
                PolyCellsAround(c, [&](uint64_t aKey) {
                    const auto it = cells.find(aKey);
                    if (it != cells.end()) near.insert(near.end(), it->second.begin(), it->second.end());
                });
            } else {
                // The list is started again because the full range already includes the unhashed
                // polygons copied in above.
                near.clear();
                for (size_t j = 0; j < aCluster.size(); ++j) near.push_back(static_cast<int32_t>(j));
            }
            bool shared = false;
            for (const int32_t j : near)
                if (j != static_cast<int32_t>(i) && aCluster[size_t(j)]->Get_OrgVertices().Has_Edge(aSmallDistance, e)) {
                    shared = true;
                    break;
                }
            if (!shared) aEdges.Add(new TLineObj(e, -1));
        }
    }
}

// Reorders aEdges in place, even when the answer is false. True means that successive edges meet,
// the last one meets the first, and the enclosed area equals that of the triangles.
bool IsOneOutline(double aSmallDistance, const std::vector<TKPVenueItemPoly*>& aCluster, TObjList& aEdges)
{
    const int32_t n = aEdges.Count();
    if (n < 3) return false;
    SortEdgeChain(aEdges);
    const double limit = aSmallDistance * aSmallDistance;
    // All four pairings of end points are accepted, because edges may run in either direction.
    // Distances are compared squared, so a small distance of 0.01 gives a limit of 0.0001.
    const auto meet = [limit](const TLineRec& a, const TLineRec& b) {
        return WithinSqrDistance3Vector(a.P2, b.P1, limit) || WithinSqrDistance3Vector(a.P1, b.P1, limit) ||
               WithinSqrDistance3Vector(a.P2, b.P2, limit) || WithinSqrDistance3Vector(a.P1, b.P2, limit);
    };
    for (int32_t k = 0; k < n; ++k)
        if (!meet(aEdges.Get<TLineObj>(k)->Line, aEdges.Get<TLineObj>((k + 1) % n)->Line)) return false;
    // the vector area of the outline through the edges' first points
    T3Vector area;
    // Half the length of the summed cross products is the area of a flat outline: for the unit
    // square the z parts are 0, 1, 1 and 0, which gives 1. For a folded cluster the result falls
    // short of the triangles' sum, as areas facing different ways do not add up fully.
    for (int32_t k = 0; k < n; ++k)
        area = Add3Vector(area, Cross3Vector(aEdges.Get<TLineObj>(k)->Line.P1, aEdges.Get<TLineObj>((k + 1) % n)->Line.P1));
    const double outline = 0.5 * Length3Vector(area);
    double tris = 0;
    for (const TKPVenueItemPoly* p : aCluster) {
        const T3VectorVector& v = p->Get_OrgVertices().Get_StoredVertices();
        if (v.size() == 3) tris += AreaTri(TTriRec{v[0], v[1], v[2]});
    }
    // The tolerance is relative: triangles of 50 in total allow a difference of 0.00005. Requiring
    // tris > 0 rejects a cluster without area, where 0 would otherwise match 0.
    return tris > 0 && std::fabs(outline - tris) <= 1e-6 * tris;
}
