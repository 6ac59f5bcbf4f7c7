/*
 * Turns DXF text into closed venue outlines and mesh triangles, and writes venue items back as
 * DXF. Reading goes from lines to code/value pairs, then to sections cut into entities; the
 * outline pass and the face pass each walk those same sections. Sections, groups and blocks hold
 * pointers into the data before them, so the pair list and the section list must stay alive and
 * unchanged until both passes end. Outlines go through a segment store that merges nearly equal
 * points into shared nodes, and closed entities are found from those. Both passes apply one unit
 * factor taken from the header.
 */
#include "KP_Venue_Filer_DXF.h"

#include "KP_DXF_Export.h"
#include "KP_Venue.h"
#include "KP_Venue_Filer.h"
#include "KP_VenueItemBase.h"
#include "KP_Common.h"
#include "KP_Venue_Mesh.h"
#include "Venue_ResStr.h"

#include "W_Files.h"
#include "W_MathMesh.h"
#include "W_OpenGL.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Strings.h"
#include "Platform/Exception.h"
#include "Platform/FileSystem.h"
#include "Platform/List.h"
#include "Platform/Stream.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <functional>
#include <memory>

namespace {

// The square of 1e-6, compared with squared distances so that no root is needed.
constexpr double DxfNodeTolSqr = 1e-12;
// The cell edge equals the node tolerance, so two points that match lie in the same cell or in
// adjacent ones; NodeOf relies on this when it searches one cell to each side.
constexpr double DxfNodeCell = 1e-6;
constexpr int32_t DxfMeshMaxVertices = 99999;
// Also what stops a block that inserts itself.
constexpr int32_t DxfMaxBlockDepth = 16;
constexpr int32_t DxfFaceGroup = 1;
/// Entities visited through INSERT, however often a block is placed.
constexpr int64_t DxfMaxWalk = 10000000;


double DxfSqrDist(const T3Vector& a, const T3Vector& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// ---------------------------------------------------------------- sections and entity groups

/// One entity: its code-0 name and the pairs up to the next code 0.
struct TDxfGroup
{
    TDXFEntityTypes Type = dxfe_NONE;
    QString Name;
    std::vector<const TDXFRawObj*> Pairs;
};

// One section of the file, cut into entities. The pointers lead into the pair list given to
// DxfSections, which must outlive it.
struct TDxfSection
{
    QString Kind; ///< HEADER, TABLES, ENTITIES, BLOCKS ... or empty
    std::vector<const TDXFRawObj*> Leading; ///< the pairs before its first entity (a header's variables)
    std::vector<TDxfGroup> Groups;
};

// Works in two passes: the pairs are first split at each SECTION, then each run is cut into
// entities. Pairs before the first SECTION are dropped. ENDSEC and other unknown code-0 names
// become groups too, with the type dxfe_NONE.
std::vector<TDxfSection> DxfSections(const std::vector<TDXFRawObj>& aPairs)
{
    std::vector<TDxfSection> sections;
    std::vector<std::vector<const TDXFRawObj*>> raw;
    for (const TDXFRawObj& r : aPairs) {
        if (r.FGroupCode == 0 && r.FString == QLatin1String("SECTION")) raw.emplace_back();
        if (!raw.empty()) raw.back().push_back(&r);
    }
    for (const auto& s : raw) {
        TDxfSection sec;
        // The pair right after SECTION names it; with any other code there the kind stays empty
        // and the readers pass the section over.
        if (s.size() > 1 && s[1]->FGroupCode == 2) sec.Kind = s[1]->FString;
        // Cut into entities at every code 0 after the section's own pairs.
        for (size_t i = 1; i < s.size(); ++i) {
            if (s[i]->FGroupCode == 0) {
                TDxfGroup g;
                g.Name = s[i]->FString;
                g.Type = DXF_EntityType(g.Name);
                sec.Groups.push_back(std::move(g));
            } else if (!sec.Groups.empty()) {
                sec.Groups.back().Pairs.push_back(s[i]);
            } else {
                sec.Leading.push_back(s[i]);
            }
        }
        sections.push_back(std::move(sec));
    }
    return sections;
}

/// The factor from the drawing unit the header names ($INSUNITS: inches,
/// feet, millimetres, centimetres, metres) to the program's unit; 1 when it
/// names none of these, so that the numbers stand as written.
double DxfUnitFactor(const std::vector<TDxfSection>& aSections)
{
    for (const TDxfSection& s : aSections) {
        if (s.Kind != QLatin1String("HEADER")) continue;
        // The value of a header variable is the pair after its name, hence the bound of i + 1.
        for (size_t i = 0; i + 1 < s.Leading.size(); ++i) {
            if (s.Leading[i]->FGroupCode != 9 || s.Leading[i]->FString != QLatin1String("$INSUNITS")) continue;
            if (s.Leading[i + 1]->FGroupCode != 70) return 1;
            double metres = 0;
            switch (s.Leading[i + 1]->FInteger) {
            case 1: metres = 0.0254; break;
            case 2: metres = 0.3048; break;
            case 4: metres = 0.001; break;
            case 5: metres = 0.01; break;
            case 6: metres = 1; break;
            default: return 1;
            }
            // Inches in a program set to feet give 0.0254 / 0.3048 = 0.08333, so 12 drawing units
            // become 1.
            return UnitType == kpu_Feet ? metres / 0.3048 : metres;
        }
    }
    return 1;
}

/// The names of the LAYER entries of the table sections.
QSet<QString> DxfLayerNames(const std::vector<TDxfSection>& aSections)
{
    QSet<QString> names;
    for (const TDxfSection& s : aSections) {
        if (s.Kind != QLatin1String("TABLES")) continue;
        for (const TDxfGroup& g : s.Groups)
            if (g.Name == QLatin1String("LAYER"))
                for (const TDXFRawObj* r : g.Pairs)
                    if (r->FGroupCode == 2) names.insert(r->FString);
    }
    return names;
}

// The entity's layer name, empty when it has none; the last code 8 wins. DXF_ReadPairs has made it
// upper case, as it has the names in the layer table, so the two can be compared directly.
QString DxfLayerRef(const TDxfGroup& g)
{
    QString layer;
    for (const TDXFRawObj* r : g.Pairs)
        if (r->FGroupCode == 8) layer = r->FString;
    return layer;
}

// The entity's code 70 bits, 0 when absent. Their meaning depends on the entity: 1 is closed for a
// polyline, while 64 and 128 tell the parts of a polyface mesh apart.
int32_t DxfFlags(const TDxfGroup& g)
{
    int32_t flags = 0;
    for (const TDXFRawObj* r : g.Pairs)
        if (r->FGroupCode == 70) flags = r->FInteger;
    return flags;
}

/// The point of groups 10+k, 20+k, 30+k.
T3Vector DxfPoint(const TDxfGroup& g, int32_t k)
{
    // With k = 1 this reads codes 11, 21 and 31, the second end of a LINE. A coordinate that is
    // absent keeps the vector's initial value.
    T3Vector p;
    for (const TDXFRawObj* r : g.Pairs) {
        if (r->FGroupCode == 10 + k) p.x = r->FFloat;
        if (r->FGroupCode == 20 + k) p.y = r->FFloat;
        if (r->FGroupCode == 30 + k) p.z = r->FFloat;
    }
    return p;
}

// ---------------------------------------------------------------- outlines

/// A point of an entity's own coordinate system placed in the drawing by
/// the entity's extrusion direction (DXF's arbitrary axis rule); the
/// direction (0, 0, 1), or one without length, leaves it as it is.
T3Vector DxfObjectToWorld(const T3Vector& aNormal, const T3Vector& p)
{
    const double len = std::sqrt(aNormal.x * aNormal.x + aNormal.y * aNormal.y + aNormal.z * aNormal.z);
    // Written as a negated test so that a NaN length is caught as well as zero.
    if (!(len > 0) || !std::isfinite(len)) return p;
    const T3Vector n{aNormal.x / len, aNormal.y / len, aNormal.z / len};
    if (n.x == 0 && n.y == 0 && n.z > 0) return p;
    const auto cross = [](const T3Vector& a, const T3Vector& b) {
        return T3Vector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const auto unit = [](const T3Vector& a) {
        const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        return l > 0 ? T3Vector{a.x / l, a.y / l, a.z / l} : a;
    };
    // Close to the z axis the cross product with z would have almost no length, so y serves as the
    // helper there. For the direction (0, 0, -1) this gives ax = (-1, 0, 0) and ay = (0, 1, 0),
    // which takes the point (3, 2, 5) to (-3, 2, -5).
    const T3Vector ax = unit(std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? cross({0, 1, 0}, n)
                                                                                     : cross({0, 0, 1}, n));
    const T3Vector ay = unit(cross(n, ax));
    return {p.x * ax.x + p.y * ay.x + p.z * n.x, p.x * ax.y + p.y * ay.y + p.z * n.y,
            p.x * ax.z + p.y * ay.z + p.z * n.z};
}

/// The points of one entity and how they are joined.
struct TDxfOutline
{
    int32_t EntityIndex = 0;
    TDXFEntityTypes Type = dxfe_NONE;
    QString Layer;
    T3VectorVector Points;
    bool Chain = true;   ///< consecutive points joined (else one self segment per point)
    bool Closed = false; ///< a closing segment when the ends are apart
};

// Builds the outline of one entity from its own pairs. Types without a case here, such as ARC or
// 3DFACE, come back without points; a POLYLINE does too, and DxfReadOutlines fills it from the
// VERTEX entities that follow.
TDxfOutline DxfMakeOutline(const TDxfGroup& g, int32_t aIndex)
{
    TDxfOutline o;
    o.EntityIndex = aIndex;
    o.Type = g.Type;
    o.Layer = DxfLayerRef(g);
    switch (g.Type) {
    case dxfe_POINT:
    case dxfe_VERTEX: o.Points = {DxfPoint(g, 0)}; o.Chain = false; break;
    case dxfe_LINE: o.Points = {DxfPoint(g, 0), DxfPoint(g, 1)}; break;
    case dxfe_CIRCLE: {
        const T3Vector c = DxfPoint(g, 0);
        double radius = 0;
        for (const TDXFRawObj* r : g.Pairs)
            if (r->FGroupCode == 40) radius = r->FFloat;
        // A circle becomes nine corners 40 degrees apart, starting at the largest y. The tenth
        // point takes its angle from k % 9 = 0, so it equals the first exactly and the chain
        // closes on the same node.
        for (int k = 0; k <= 9; ++k) {
            const double a = 2 * WConst::Pi * (k % 9) / 9;
            o.Points.push_back({c.x + radius * std::sin(a), c.y + radius * std::cos(a), c.z});
        }
        break;
    }
    case dxfe_LWPOLYLINE: {
        // The corners lie in the entity's own plane: x and y as written at
        // the height of group 38, turned to the extrusion direction.
        double elevation = 0;
        T3Vector normal{0, 0, 1};
        for (const TDXFRawObj* r : g.Pairs) {
            // Code 10 opens a new corner and the codes after it complete that corner; a 20 or 30
            // before the first 10 has nothing to fill and is ignored.
            if (r->FGroupCode == 10) o.Points.push_back({r->FFloat, 0, 0});
            else if (r->FGroupCode == 20 && !o.Points.empty()) o.Points.back().y = r->FFloat;
            else if (r->FGroupCode == 30 && !o.Points.empty()) o.Points.back().z = r->FFloat;
            else if (r->FGroupCode == 38) elevation = r->FFloat;
            else if (r->FGroupCode >= 210 && r->FGroupCode <= 230 && r->FGroupCode % 10 == 0)
                normal.P[(r->FGroupCode - 210) / 10] = r->FFloat;
            else if (r->FGroupCode == 70) o.Closed = (r->FInteger & 1) != 0;
        }
        // Done after the loop because the elevation and the direction may stand behind the corners
        // they apply to.
        for (T3Vector& p : o.Points) p = DxfObjectToWorld(normal, {p.x, p.y, p.z + elevation});
        break;
    }
    default: break;
    }
    return o;
}

// Stores the outline as segments: n chained points give n - 1, and a closed one gets one more from
// the last point to the first. Four corners of a closed polyline thus give four segments.
void DxfAddSegments(const TDxfOutline& o, const QString& aTag, TDXFLines& aLines, int32_t& aNodeIndex)
{
    const auto& p = o.Points;
    if (!o.Chain) {
        for (const T3Vector& q : p) aLines.Add_Line(o.Type, o.EntityIndex, aTag, q, q, aNodeIndex);
        return;
    }
    for (size_t i = 1; i < p.size(); ++i) aLines.Add_Line(o.Type, o.EntityIndex, aTag, p[i - 1], p[i], aNodeIndex);
    // The limit is the square of 1e-12: when the file repeats the first corner at the end, the
    // chain is closed already and a segment without length would be added.
    if (o.Closed && p.size() > 1 && DxfSqrDist(p.front(), p.back()) > 1e-24)
        aLines.Add_Line(o.Type, o.EntityIndex, aTag, p.back(), p.front(), aNodeIndex);
}

// ---------------------------------------------------------------- faces

struct TDxfPlacement
{
    T3Vector Base;           ///< block base point, subtracted first
    T3Vector Scale{1, 1, 1};
    double Cos = 1, Sin = 0; ///< rotation about z
    T3Vector Offset;         ///< insertion point, added last
};

// Carries a point from the innermost block out to the drawing, so the stack is read from back to
// front. Within a level the order is base, scale, rotation, offset. With base (1, 0, 0), scale 2,
// 90 degrees and offset (10, 0, 0), the point (2, 0, 0) becomes (2, 0, 0) after scaling, then (0,
// 2, 0), then (10, 2, 0). An empty stack returns the point as given.
T3Vector DxfPlace(const std::vector<TDxfPlacement>& aStack, T3Vector p)
{
    for (auto it = aStack.rbegin(); it != aStack.rend(); ++it) {
        const TDxfPlacement& t = *it;
        const double x = (p.x - t.Base.x) * t.Scale.x, y = (p.y - t.Base.y) * t.Scale.y,
                     z = (p.z - t.Base.z) * t.Scale.z;
        p = {t.Offset.x + t.Cos * x - t.Sin * y, t.Offset.y + t.Sin * x + t.Cos * y, t.Offset.z + z};
    }
    return p;
}

// A block definition as a half-open range: First is the entity after BLOCK and Last is the index
// of ENDBLK, which is not part of it. Groups points into a section that must outlive the reader.
struct TDxfBlock
{
    T3Vector Base;
    const std::vector<TDxfGroup>* Groups = nullptr;
    size_t First = 0, Last = 0; ///< the block's entities in Groups
};

// Collects the triangles of all face-like entities of the drawing. Walk sends each entity to its
// handler, and Insert calls Walk again for the content of a block, with the placement pushed on
// FStack meanwhile. All handlers end in AddTri, where stack and unit factor are applied, so they
// can work in the coordinates as written.
class TDxfFaceReader
{
public:
    TDxfFaceReader(TTriangles& aMesh, double aFactor) : FMesh(aMesh), FFactor(aFactor) {}

    // Blocks are gathered before any entity is walked, because an INSERT is resolved by name at
    // the moment it is met.
    void Read(const std::vector<TDxfSection>& aSections)
    {
        for (const TDxfSection& s : aSections)
            if (s.Kind == QLatin1String("BLOCKS")) CollectBlocks(s.Groups);
        for (const TDxfSection& s : aSections)
            if (s.Kind == QLatin1String("ENTITIES")) Walk(s.Groups, 0, s.Groups.size());
    }
    int32_t Added() const { return FAdded; }

private:
    void CollectBlocks(const std::vector<TDxfGroup>& g)
    {
        for (size_t i = 0; i < g.size(); ++i) {
            if (g[i].Name != QLatin1String("BLOCK")) continue;
            QString name;
            for (const TDXFRawObj* r : g[i].Pairs)
                if (r->FGroupCode == 2) name = r->FString;
            // A block without ENDBLK runs to the end of its section.
            size_t j = i + 1;
            while (j < g.size() && g[j].Name != QLatin1String("ENDBLK")) ++j;
            // The first block of a name counts.
            if (!FBlocks.contains(name)) FBlocks.insert(name, {DxfPoint(g[i], 0), &g, i + 1, j});
            // Resumes at the ENDBLK, which the loop then steps over, so a BLOCK is not looked for
            // inside another one.
            i = j;
        }
    }

    // Places the corners through the current block stack and adds one triangle. The unit factor
    // comes after the placement, so base points and insertion points are scaled along with the
    // corners.
    void AddTri(const QString& aLayer, const T3Vector& a, const T3Vector& b, const T3Vector& c)
    {
        if (FAdded >= MaxDXFTriangles)
            throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("too many faces")}));
        const auto place = [this](const T3Vector& p) {
            const T3Vector q = DxfPlace(FStack, p);
            return T3Vector{q.x * FFactor, q.y * FFactor, q.z * FFactor};
        };
        const TTriRec t{place(a), place(b), place(c)};
        FMesh.Add_Tri(DxfFaceGroup, aLayer, t, FTriIndex, FNodeIndex);
        ++FAdded;
    }

    // Splits a quad along the diagonal from corner 0 to corner 2. A fourth corner within 1e-6 of
    // the third is the usual way to write a triangle, and it yields one triangle here, not a
    // second one without area.
    void Face(const QString& aLayer, const T3Vector* q, int32_t n)
    {
        AddTri(aLayer, q[0], q[1], q[2]);
        if (n == 4 && DxfSqrDist(q[2], q[3]) > DxfNodeTolSqr) AddTri(aLayer, q[0], q[2], q[3]);
    }

    /// A face of any number of corners, cut into triangles that stay inside it.
    void Polygon(const QString& aLayer, const T3VectorVector& q)
    {
        std::vector<std::array<int32_t, 3>> tris;
        TriangulateFace(q.data(), static_cast<int32_t>(q.size()), tris);
        for (const auto& t : tris) AddTri(aLayer, q[size_t(t[0])], q[size_t(t[1])], q[size_t(t[2])]);
    }

    /// A polygon mesh (POLYLINE flag 16): the POLYLINE at g[i] with M x N
    /// VERTEX entities after it, row by row, closed in M (flag 1) or N (32).
    size_t PolygonMesh(const std::vector<TDxfGroup>& g, size_t i, size_t aEnd)
    {
        const QString layer = DxfLayerRef(g[i]);
        const int32_t flags = DxfFlags(g[i]);
        int64_t m = 0, n = 0;
        for (const TDXFRawObj* r : g[i].Pairs) {
            if (r->FGroupCode == 71) m = r->FInteger;
            if (r->FGroupCode == 72) n = r->FInteger;
        }
        T3VectorVector points;
        size_t j = i + 1;
        // The vertices must follow directly; the first entity of another type ends the list.
        for (; j < aEnd && g[j].Type == dxfe_VERTEX; ++j) points.push_back(DxfPoint(g[j], 0));
        if (j < aEnd && g[j].Type == dxfe_SEQEND) ++j;
        // The count has to match exactly, since the lambda below indexes the points without a
        // check. The product is taken in 64 bits, so two large 32-bit counts cannot overflow it.
        if (m < 2 || n < 2 || m * n != int64_t(points.size()))
            throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("polygon mesh of %1 x %2 vertices").arg(m).arg(n)}));
        const bool closedM = (flags & 1) != 0, closedN = (flags & 32) != 0;
        // The modulo wraps the last row or column onto the first: with m = 3 closed in M, a = 2
        // joins row 2 to row 3 % 3 = 0.
        const auto at = [&](int64_t a, int64_t b) { return points[size_t((a % m) * n + b % n)]; };
        // An open direction has one strip fewer than it has vertices: 3 x 4 open in both gives 2 *
        // 3 = 6 quads, and closed in both 12.
        for (int64_t a = 0; a < (closedM ? m : m - 1); ++a)
            for (int64_t b = 0; b < (closedN ? n : n - 1); ++b) {
                const T3Vector q[4] = {at(a, b), at(a, b + 1), at(a + 1, b + 1), at(a + 1, b)};
                Face(layer, q, 4);
                PollEscape(++FPolled);
            }
        // The index of the first entity after the mesh, from which Walk goes on.
        return j;
    }

    /// A MESH entity: its vertices (92, then 10/20/30 each) and its face list
    /// (93 entries of code 90: per face its corner count, then its vertex
    /// indices from 0). Edges and creases that follow are not needed.
    void Mesh(const TDxfGroup& e)
    {
        const QString layer = DxfLayerRef(e);
        T3VectorVector points;
        int64_t count = -1, index = -1, faceValues = -1;
        std::vector<int32_t> list;
        for (const TDXFRawObj* r : e.Pairs) {
            const int32_t c = r->FGroupCode;
            if (c == 92 && count < 0) {
                // The count is checked before the points are allocated, so a damaged number cannot
                // claim a huge amount of memory.
                if (r->FInteger < 0 || r->FInteger > DxfMeshMaxVertices)
                    throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("MESH vertex count")}));
                count = r->FInteger;
                points.assign(size_t(count), T3Vector());
            } else if ((c == 10 || c == 20 || c == 30) && faceValues < 0) {
                if (c == 10) ++index;
                if (count < 0 || index < 0 || index >= count)
                    throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("MESH vertex")}));
                points[size_t(index)].P[c / 10 - 1] = r->FFloat;
            } else if (c == 93 && faceValues < 0) {
                faceValues = r->FInteger;
                if (faceValues < 0 || faceValues > 8 * int64_t(DxfMeshMaxVertices))
                    throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("MESH face list")}));
                list.reserve(size_t(faceValues));
            } else if (c == 90 && faceValues >= 0 && int64_t(list.size()) < faceValues) {
                list.push_back(r->FInteger);
            }
        }
        // The list 4 0 1 2 3 3 0 2 4 is read as a quad of vertices 0 to 3 and a triangle of 0, 2
        // and 4.
        for (size_t k = 0; k < list.size();) {
            const int64_t corners = list[k++];
            if (corners < 0 || k + size_t(corners) > list.size())
                throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("MESH face list")}));
            T3VectorVector q;
            q.reserve(size_t(corners));
            for (int64_t c = 0; c < corners; ++c) {
                const int32_t v = list[k++];
                // Without a code 92 the count is still -1, so any index is refused here before it
                // reaches the empty point list.
                if (v < 0 || v >= count)
                    throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("face vertex %1").arg(v)}));
                q.push_back(points[size_t(v)]);
            }
            // A face of fewer than three corners is dropped, but its indices have been consumed,
            // which keeps the reading in step for the next face.
            if (q.size() >= 3) Polygon(layer, q);
            PollEscape(++FPolled);
        }
    }

    /// A polyface mesh: the POLYLINE at g[i], its VERTEX entities after it.
    size_t PolyfaceMesh(const std::vector<TDxfGroup>& g, size_t i, size_t aEnd)
    {
        const QString layer = DxfLayerRef(g[i]);
        T3VectorVector points;
        size_t j = i + 1;
        for (; j < aEnd && g[j].Type == dxfe_VERTEX; ++j) {
            const int32_t flags = DxfFlags(g[j]);
            // Vertices without bit 128 are no part of the polyface data. With it, bit 64 marks a
            // position, and its absence marks a face that names positions.
            if ((flags & 128) == 0) continue;
            if (flags & 64) {
                points.push_back(DxfPoint(g[j], 0));
                continue;
            }
            int32_t idx[4] = {0, 0, 0, 0};
            for (const TDXFRawObj* r : g[j].Pairs)
                if (r->FGroupCode >= 71 && r->FGroupCode <= 74) idx[r->FGroupCode - 71] = r->FInteger;
            T3Vector q[4];
            int32_t n = 0;
            for (int32_t k = 0; k < 4; ++k) {
                // A negative index hides the edge that starts at the corner.
                const int64_t v = std::abs(int64_t(idx[k]));
                if (v == 0) continue;
                // Indices count from 1 and can refer only to positions already read, so a face
                // ahead of its vertices is an error.
                if (v > int64_t(points.size()))
                    throw Exception(Format(ResStr(VenueStr::SDXFCorrupted),
                                           {QStringLiteral("face vertex %1").arg(idx[k])}));
                // Zero entries are closed up: the indices 3, 0, 5, -6 give the triangle of
                // positions 3, 5 and 6.
                q[n++] = points[size_t(v - 1)];
            }
            if (n >= 3) Face(layer, q, n);
            PollEscape(++FPolled);
        }
        if (j < aEnd && g[j].Type == dxfe_SEQEND) ++j;
        return j;
    }

    // Places the content of a block by pushing its transformation and walking its entities. A name
    // without a block adds nothing. Nested insertions come back here through Walk.
    void Insert(const TDxfGroup& aIns)
    {
        QString name;
        TDxfPlacement t;
        double angle = 0;
        for (const TDXFRawObj* r : aIns.Pairs) {
            switch (r->FGroupCode) {
            case 2: name = r->FString; break;
            case 41: t.Scale.x = r->FFloat; break;
            case 42: t.Scale.y = r->FFloat; break;
            case 43: t.Scale.z = r->FFloat; break;
            case 50: angle = r->FFloat; break;
            default: break;
            }
        }
        const auto it = FBlocks.constFind(name);
        if (it == FBlocks.constEnd()) return;
        // Checked before the push, so the stack holds at most DxfMaxBlockDepth placements.
        if (int32_t(FStack.size()) >= DxfMaxBlockDepth)
            throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("blocks nested too deep")}));
        t.Offset = DxfPoint(aIns, 0);
        t.Base = it->Base;
        t.Cos = std::cos(angle * WConst::Pi / 180);
        t.Sin = std::sin(angle * WConst::Pi / 180);
        FStack.push_back(t);
        Walk(*it->Groups, it->First, it->Last);
        // Must match the push above, or the entities after this INSERT would be placed by it too.
        FStack.pop_back();
    }

    // Handles the entities from aFirst up to, but not including, aEnd. The loop has no step of its
    // own: the two polyline meshes return the index after their vertices, and everything else
    // moves on by one at the end. Entities of other types are passed over.
    void Walk(const std::vector<TDxfGroup>& g, size_t aFirst, size_t aEnd)
    {
        for (size_t i = aFirst; i < aEnd;) {
            const TDxfGroup& e = g[i];
            // Counts visits, not entities: a block of 1000 entities inserted 50 times adds 50000.
            // This bounds nested insertions that multiply while staying within the depth limit.
            if (++FPolled > DxfMaxWalk)
                throw Exception(Format(ResStr(VenueStr::SDXFCorrupted), {QStringLiteral("too many block insertions")}));
            PollEscape(FPolled);
            if (e.Type == dxfe_3DFACE) {
                T3Vector q[4];
                bool quad = false;
                for (const TDXFRawObj* r : e.Pairs) {
                    const int32_t c = r->FGroupCode;
                    // The last digit is the corner and the tens digit the axis: code 21 sets y of
                    // corner 1. A code ending in 3 shows that a fourth corner is given.
                    if (c >= 10 && c <= 33 && c % 10 <= 3) {
                        q[c % 10].P[c / 10 - 1] = r->FFloat;
                        if (c % 10 == 3) quad = true;
                    }
                }
                Face(DxfLayerRef(e), q, quad ? 4 : 3);
            } else if (e.Type == dxfe_POLYLINE && (DxfFlags(e) & 64) != 0) {
                i = PolyfaceMesh(g, i, aEnd);
                continue;
            } else if (e.Type == dxfe_POLYLINE && (DxfFlags(e) & 16) != 0) {
                i = PolygonMesh(g, i, aEnd);
                continue;
            } else if (e.Type == dxfe_MESH) {
                Mesh(e);
            } else if (e.Type == dxfe_INSERT) {
                Insert(e);
            }
            ++i;
        }
    }

    TTriangles& FMesh;
    // From drawing units to the program's unit, applied in AddTri.
    double FFactor;
    QHash<QString, TDxfBlock> FBlocks;
    // The placements of the blocks being walked, outermost first; empty for entities of the
    // drawing itself.
    std::vector<TDxfPlacement> FStack;
    int32_t FTriIndex = 1, FNodeIndex = 1, FAdded = 0;
    // Visited entities and mesh faces together; it paces PollEscape and is measured against
    // DxfMaxWalk in Walk.
    int64_t FPolled = 0;
};

} // namespace

// ---------------------------------------------------------------- pairs

TDXFEntityTypes DXF_EntityType(const QString& aName)
{
    // The position plus one is cast to the enumeration, so the order must follow TDXFEntityTypes:
    // CIRCLE at position 2 becomes the value 3. A new name has to go in at the place of its
    // enumerator.
    static const char* const names[] = {"3DFACE", "ARC",    "CIRCLE", "ELLIPSE", "INSERT", "LINE",  "LWPOLYLINE",
                                        "SPLINE", "POINT",  "MESH",   "LAYER",   "MTEXT",  "LEADER", "ATTRIB",
                                        "POLYLINE", "VERTEX", "SEQEND", "TEXT",  "DIMENSION"};
    for (uint32_t i = 0; i < std::size(names); ++i)
        if (aName == QLatin1String(names[i])) return static_cast<TDXFEntityTypes>(i + 1);
    return dxfe_NONE;
}

// Pairs each group code line with the value line after it and converts the value by the range of
// the code, so later steps read FString, FFloat or FInteger without parsing. An odd number of
// lines is refused, since the last code would have no value.
std::vector<TDXFRawObj> DXF_ReadPairs(const QStringList& aLines)
{
    if (aLines.size() % 2 != 0) throw Exception(ResStr(VenueStr::SDXFOddLines));
    std::vector<TDXFRawObj> pairs;
    pairs.reserve(size_t(aLines.size() / 2));
    for (qsizetype i = 0; i + 1 < aLines.size(); i += 2) {
        TDXFRawObj r;
        r.FGroupCode = StrToInt(aLines[i].trimmed());
        const QString v = aLines[i + 1].trimmed();
        const int32_t c = r.FGroupCode;
        if (c >= 0 && c <= 9) {
            // Upper case here is what lets entity, block, layer and variable names be compared
            // exactly later on.
            r.FString = v.toUpper();
        } else if ((c >= 10 && c <= 59) || (c >= 210 && c <= 239)) {
            if (!TryStrToFloat(v, r.FFloat)) throw EConvertError(Format(ResStr(WStr::SNotAFloat), {v}));
        } else if ((c >= 60 && c <= 79) || (c >= 90 && c <= 99)) {
            r.FInteger = StrToInt(v);
        } else if (c == 999) {
            r.FString = v;
        } else {
            // Pairs with other codes are left out, so their values need not be valid numbers and
            // nothing later sees them.
            continue;
        }
        pairs.push_back(std::move(r));
    }
    return pairs;
}

QStringList DXF_ReadLines(const QString& aFileName)
{
    return TextToLines(ReadFileAnsi(aFileName));
}

// ---------------------------------------------------------------- segment store

size_t TDXFLines::TCellHash::operator()(const TCell& c) const
{
    // Unsigned arithmetic wraps without harm, also for negative cells. The shifts mix in the axes
    // before, so cells that differ just in the order of their coordinates tend to get different
    // hashes.
    uint64_t h = uint64_t(c.X) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(c.Y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= uint64_t(c.Z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return size_t(h);
}

// The three go together: the cells hold positions in FCoords and the lines hold node numbers.
void TDXFLines::Clear()
{
    FCoords.clear();
    FLines.clear();
    FCells.clear();
}

namespace {
/// The cell of a point on the 1e-6 grid. Beyond the grid's range (and for
/// values that are not finite) an axis is keyed by the number's bits: there
/// neighbouring numbers lie further apart than the tolerance, so only equal
/// ones can match.
void DxfCellOf(const T3Vector& p, int64_t out[3])
{
    for (int a = 0; a < 3; ++a) {
        // Rounds down on both sides of zero, so -0.5e-6 falls in cell -1 and not in cell 0, and
        // all cells have the same width.
        const double c = std::floor(p.P[a] / DxfNodeCell);
        // False for NaN and infinity too. The limit stays well below the 64-bit maximum of about
        // 9.2e18, so the conversion and the neighbour steps in NodeOf cannot overflow.
        if (std::fabs(c) < 4e18) {
            out[a] = int64_t(c);
        } else {
            std::memcpy(&out[a], &p.P[a], sizeof out[a]);
        }
    }
}
} // namespace

// Returns the number of a stored point within 1e-6 of aP, or stores aP under the next number and
// advances aNodeIndex. With 0 stored on an axis, 0.9e-6 gets the same node, while 1.8e-6 gets a
// new one. ConvertToVertices uses the numbers as positions in FCoords, so for it the caller must
// start at 0 and pass the same counter throughout.
int32_t TDXFLines::NodeOf(const T3Vector& aP, int32_t& aNodeIndex)
{
    int64_t cell[3];
    DxfCellOf(aP, cell);
    int32_t best = -1;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = FCells.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
                if (it == FCells.end()) continue;
                for (int32_t pos : it->second) {
                    // Positions within a cell ascend because they are appended, so nothing later
                    // in it can beat the best so far. The earliest stored match wins, whatever
                    // order the cells are searched in.
                    if (best >= 0 && pos >= best) break;
                    if (DxfSqrDist(FCoords[size_t(pos)].FCoord, aP) <= DxfNodeTolSqr) best = pos;
                }
            }
    if (best >= 0) return FCoords[size_t(best)].FNodeIndex;
    FCoords.push_back({aNodeIndex, aP});
    FCells[{cell[0], cell[1], cell[2]}].push_back(int32_t(FCoords.size() - 1));
    return aNodeIndex++;
}

void TDXFLines::Add_Line(TDXFEntityTypes aEntityType, int32_t aEntityIndex, const QString& aEntityString,
                         const T3Vector& aP1, const T3Vector& aP2, int32_t& aNodeIndex)
{
    FEntityType = aEntityType;
    TDXFLine l;
    l.FEntityIndex = aEntityIndex;
    l.FTagString = aEntityString;
    // The start is resolved before the end, so new nodes are numbered along the direction of the
    // chain.
    l.FVertexIndices.Index1 = NodeOf(aP1, aNodeIndex);
    l.FVertexIndices.Index2 = NodeOf(aP2, aNodeIndex);
    FLines.push_back(std::move(l));
}

// Turns each run of segments with the same entity index into a venue polygon, provided it is
// closed. The segments of an entity must therefore have been added one after the other. The entity
// indices that gave a polygon are appended to aMade when it is given.
void TDXFLines::ConvertToVertices(TKPVenue& aVenue, std::vector<int32_t>* aMade) const
{
    // Node indices run from 0 in list order.
    const auto coord = [this](int32_t aNode) -> const T3Vector& { return FCoords[size_t(aNode)].FCoord; };
    for (size_t first = 0; first < FLines.size();) {
        const int32_t e = FLines[first].FEntityIndex;
        size_t last = first;
        while (last < FLines.size() && FLines[last].FEntityIndex == e) ++last;
        // Collected from the last segment to the first.
        std::vector<const TDXFLine*> seg;
        for (size_t k = last; k-- > first;) seg.push_back(&FLines[k]);
        first = last;
        // A polygon needs at least three sides; this also drops points and single lines.
        if (seg.size() <= 2) continue;
        // The front is the entity's last segment and the back its first. If an end of one meets an
        // end of the other, the outline counts as closed; otherwise it is left out.
        const TDualIndexRec a = seg.front()->FVertexIndices, b = seg.back()->FVertexIndices;
        bool meet = false;
        for (int32_t u : {a.Index1, a.Index2})
            for (int32_t v : {b.Index1, b.Index2})
                if (DxfSqrDist(coord(u), coord(v)) <= DxfNodeTolSqr) meet = true;
        if (!meet) continue;
        T3VectorVector vertices;
        QString name;
        // Each segment gives its start point, so the closing corner is not repeated. A square A B
        // C D is stored as AB, BC, CD, DA and comes out as D, C, B, A.
        for (const TDXFLine* l : seg) {
            vertices.push_back(coord(l->FVertexIndices.Index1));
            if (name.isEmpty()) name = l->FTagString;
        }
        aVenue.Add_ImportedVenueItemPoly(vertices, kpa_NoAudience, e,
                                         Format(ResStr(VenueStr::SDXFEntityName), {e, name}));
        if (aMade) aMade->push_back(e);
    }
}

// ---------------------------------------------------------------- readers

namespace {

/// The closed outlines of the entity sections into aVenue, scaled by
/// aFactor; what gives no outline is noted in aSkips.
void DxfReadOutlines(const std::vector<TDxfSection>& aSections, double aFactor, TKPVenue& aVenue,
                     TImportSkips* aSkips)
{
    const QSet<QString> layers = DxfLayerNames(aSections);
    TDXFLines lines;
    // Both counters run on across sections: entity indices stay unique and node numbers stay equal
    // to the positions in the store.
    int32_t entityIndex = 0, nodeIndex = 0;
    int64_t polled = 0;
    std::vector<std::pair<int32_t, QString>> drawn; // entities that may give an outline, with their names
    for (const TDxfSection& s : aSections) {
        if (s.Kind != QLatin1String("ENTITIES")) continue;
        TDxfOutline* polyline = nullptr; // a closed POLYLINE collecting its VERTEX entities
        std::vector<TDxfOutline> outlines;
        // Needed for correctness, not just speed: polyline points into this vector, and a
        // reallocation would leave it dangling. There is at most one outline per group, so this
        // size is enough.
        outlines.reserve(s.Groups.size());
        for (const TDxfGroup& g : s.Groups) {
            PollEscape(++polled);
            switch (g.Type) {
            case dxfe_3DFACE: case dxfe_ARC: case dxfe_CIRCLE: case dxfe_ELLIPSE: case dxfe_LINE:
            case dxfe_LWPOLYLINE: case dxfe_POINT: case dxfe_POLYLINE: case dxfe_VERTEX:
                break;
            default:
                // Any entity not listed above, SEQEND among them, ends the polyline, so a later
                // stray VERTEX is not added to it.
                polyline = nullptr;
                // solids and curves this reader has no faces for
                if (aSkips && (g.Type == dxfe_SPLINE || g.Name == QLatin1String("3DSOLID") ||
                               g.Name == QLatin1String("REGION") || g.Name == QLatin1String("BODY") ||
                               g.Name == QLatin1String("SURFACE") || g.Name == QLatin1String("SOLID") ||
                               g.Name == QLatin1String("TRACE")))
                    aSkips->Add(Format(ResStr(VenueStr::SDXFSkippedEntities), {g.Name}), 1);
                continue;
            }
            outlines.push_back(DxfMakeOutline(g, ++entityIndex));
            // Scaled before a VERTEX is copied into its polyline, so the copied corner is in the
            // program's unit and must not be scaled again.
            for (T3Vector& p : outlines.back().Points) p = {p.x * aFactor, p.y * aFactor, p.z * aFactor};
            if (g.Type == dxfe_VERTEX) {
                if (polyline) polyline->Points.push_back(outlines.back().Points.front());
                continue;
            }
            polyline = nullptr;
            // A 2D or 3D polyline collects the VERTEX entities after it
            // (each stays a point entity of its own too); meshes do not.
            const int32_t flags = DxfFlags(g);
            const bool mesh = g.Type == dxfe_POLYLINE && (flags & (16 | 64)) != 0;
            if (g.Type == dxfe_POLYLINE && !mesh) {
                outlines.back().Closed = (flags & 1) != 0;
                polyline = &outlines.back();
            }
            // Remembers what should have become an outline. Points, faces and meshes are left out,
            // since they would otherwise be reported as skipped although no outline is expected of
            // them.
            if (g.Type != dxfe_POINT && g.Type != dxfe_3DFACE && !mesh) drawn.emplace_back(entityIndex, g.Name);
        }
        // Segments are made after the loop over the entities, because a polyline receives its
        // corners from entities that come after it.
        for (const TDxfOutline& o : outlines) {
            // A layer name is used as tag only if the layer table lists it.
            const QString tag = !o.Layer.isEmpty() && layers.contains(o.Layer) ? o.Layer : QString();
            DxfAddSegments(o, tag, lines, nodeIndex);
        }
    }
    std::vector<int32_t> made;
    lines.ConvertToVertices(aVenue, &made);
    if (!aSkips) return;
    const QSet<int32_t> madeSet(made.begin(), made.end());
    // Noted with a count of 1 for each entity, under a text that carries its type name.
    for (const auto& [index, name] : drawn)
        if (!madeSet.contains(index)) aSkips->Add(Format(ResStr(VenueStr::SDXFSkippedEntities), {name}), 1);
}

int32_t DxfReadFaces(const std::vector<TDxfSection>& aSections, double aFactor, TTriangles& aMesh)
{
    TDxfFaceReader reader(aMesh, aFactor);
    reader.Read(aSections);
    return reader.Added();
}

} // namespace

// Reads the outlines alone, without a record of what was skipped; an error of the pair reader
// passes to the caller.
void ReadDXFFile(const QString& aFileName, TKPVenue& aVenue)
{
    const std::vector<TDXFRawObj> pairs = DXF_ReadPairs(DXF_ReadLines(aFileName));
    const std::vector<TDxfSection> sections = DxfSections(pairs);
    DxfReadOutlines(sections, DxfUnitFactor(sections), aVenue, nullptr);
}

// Reads the faces alone and returns how many triangles were added.
int32_t ReadDXFTriangles(const QString& aFileName, TTriangles& aMesh)
{
    const std::vector<TDXFRawObj> pairs = DXF_ReadPairs(DXF_ReadLines(aFileName));
    const std::vector<TDxfSection> sections = DxfSections(pairs);
    return DxfReadFaces(sections, DxfUnitFactor(sections), aMesh);
}

// Reads outlines and faces in one go. The file is parsed once inside the callback, and both
// readers get the same sections and factor, so lines and faces of a drawing fit together.
bool ImportDxfFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages)
{
    return RunMeshVenueImport(aFileName, aVenue, kpa_NoAudience, [&](TKPVenue& aOutlines, TTriangles& aMesh) {
        const std::vector<TDXFRawObj> pairs = DXF_ReadPairs(DXF_ReadLines(aFileName));
        const std::vector<TDxfSection> sections = DxfSections(pairs);
        const double factor = DxfUnitFactor(sections);
        DxfReadOutlines(sections, factor, aOutlines, &aMesh.Skipped());
        DxfReadFaces(sections, factor, aMesh);
    }, aMessages);
}

// ---------------------------------------------------------------- export

QStringList VenueDXFLines(bool aOnlyActive, TKPVenue& aVenue)
{
    TList items;
    if (aOnlyActive)
        aVenue.Get_ActiveVenueItems(items, false);
    else
        aVenue.Get_AllVenueItems(items);
    QStringList sl;
    // Each item appends its own lines; the end of the file has to come after the last of them.
    for (int32_t i = 0; i < items.Count(); ++i) items.Get<TKPVenueItemBase>(i)->DXF_Polygon(sl);
    DXF_EndOfFile(sl);
    return sl;
}

// Returns true or throws: both kinds of exception are turned into an Exception with the
// unable-to-save text.
bool ExportVenueDXF(const QString& aFileName, bool aOnlyActive, TKPVenue& aVenue)
{
    try {
        const QStringList sl = VenueDXFLines(aOnlyActive, aVenue);
        // The bytes are complete before the file is touched, so a failure while building them
        // leaves an existing file as it was.
        QByteArray bytes;
        for (const QString& line : sl) {
            bytes += GLTextToAnsi(line);
            bytes += "\r\n";
        }
        SaveBytesToFile(aFileName, bytes);
        return true;
    } catch (const Exception& e) {
        throw Exception(UnableToSaveText(e.Message()));
    } catch (const std::exception& e) {
        throw Exception(UnableToSaveText(ExceptionText(e)));
    }
}
