// The triangle mesh of an import: vertices shared by position within a
// group, lookups by (group, index) that take the first match, scaling and
// the group order, and the array fillers.
#include "KP_Venue_Mesh.h"

#include "TestChecks.h"

#include "Platform/List.h"

#include <gtest/gtest.h>

namespace {

TTriRec MeshTri(const T3Vector& a, const T3Vector& b, const T3Vector& c) { return {a, b, c}; }

// Reads by position in the list, not by triangle index; the two differ once the mesh is sorted. A
// position past the end throws EListError.
TTriRec MeshTriAt(const TTriangles& m, int32_t pos)
{
    TTriRec t;
    int32_t g = 0, i = 0;
    QString tag;
    m.Get_TriCoord(pos, t, g, i, tag);
    return t;
}

} // namespace

// tri and node are counters that Add_Tri advances. The first triangle takes vertices 1001 to 1003.
// The second finds two of its corners there and creates just 1004 for (1, 1, 0), so node ends at
// 1005 and tri at 103.
TEST(VenueMesh, TrianglesSharingAnEdgeShareItsVertices)
{
    TTriangles m(10);
    int32_t tri = 101, node = 1001;
    m.Add_Tri(0, "A", MeshTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), tri, node);
    m.Add_Tri(0, "A", MeshTri({1, 0, 0}, {1, 1, 0}, {0, 1, 0}), tri, node);
    EXPECT_EQ(m.Get_NumVertices(), 4);
    EXPECT_EQ(node, 1005);
    EXPECT_EQ(tri, 103);
    const TTriIndexRec& second = m.Get_Triangle(1).FVertexIndices;
    EXPECT_EQ(second.Index1, 1002);
    EXPECT_EQ(second.Index2, 1004);
    EXPECT_EQ(second.Index3, 1003);
    ExpectNear(MeshTriAt(m, 1).P2, {1, 1, 0});
}

TEST(VenueMesh, PositionsShareWithinTheToleranceAndTheGroup)
{
    struct Case { const char* name; T3Vector p; int32_t group; int vertices; };
    const Case cases[] = {
        {"within 1e-6", {1e-6 * 0.9, 0, 0}, 0, 3},
        {"2e-6 away", {2e-6, 0, 0}, 0, 4},
        // Cells of the position hash must not hide a neighbour across a border.
        {"across a cell border", {-1e-7, 0, 0}, 0, 3},
        {"same point, other group", {0, 0, 0}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTriangles m(1);
        int32_t tri = 1, node = 1;
        m.Add_Tri(0, "", MeshTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), tri, node);
        // Looked up before the second triangle is added, so a hit can only be a vertex of the
        // first one.
        const TVertex* v = m.Find_VertexOnCoord(c.p, c.group);
        if (c.vertices == 3) {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->FIndex, 1);
        } else {
            EXPECT_EQ(v, nullptr);
        }
        m.Add_Tri(c.group, "", MeshTri(c.p, {1, 0, 0}, {0, 1, 0}), tri, node);
        // The other two corners repeat those of the first triangle. In group 0 they are shared,
        // while in group 1 nothing can be, which makes 3 + 3 = 6 vertices.
        EXPECT_EQ(m.Get_NumVertices(), c.vertices + (c.group == 1 ? 2 : 0));
        // Each triangle reads back its own points.
        ExpectNear(MeshTriAt(m, 1).P1, c.vertices == 3 ? T3Vector{0, 0, 0} : c.p);
    }
}

TEST(VenueMesh, FirstVertexOfAPairWinsAndMissingIndicesDropTheTriangle)
{
    TTriangles m(1);
    m.Add_Vertex(1, 1, {0, 0, 0});
    m.Add_Vertex(1, 1, {9, 9, 9});
    m.Add_Vertex(1, 2, {1, 0, 0});
    m.Add_Vertex(1, 3, {0, 1, 0});
    m.Add_Vertex(2, 4, {0, 0, 1});
    ExpectNear(m.Get_Vertex(1, 1)->FCoord, {0, 0, 0});
    m.Add_TriIndices(1, 1, {0, 1, 2, 3});
    // One index that cannot be found in the triangle's own group drops the whole triangle, without
    // an exception. Position 1 is therefore past the end below.
    m.Add_TriIndices(1, 2, {0, 1, 2, 4}); // vertex 4 is in group 2
    EXPECT_EQ(m.Get_NumTriangles(), 1);
    EXPECT_THROW(MeshTriAt(m, 1), EListError);
    EXPECT_EQ(m.Get_Vertex(3, 1), nullptr);
}

// Triangles of group 2 share the vertices at (1, 0, 0) and (0, 1, 0), so a scale must move each
// vertex once, not once per triangle. The sort must be stable: groups 2, 1, 2 with indices 1, 2, 3
// become 1, 2, 2 with indices 2, 1, 3.
TEST(VenueMesh, ScaleAndSortKeepWhatEachTriangleReads)
{
    TTriangles m(4);
    int32_t tri = 1, node = 1;
    m.Add_Tri(2, "b", MeshTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), tri, node);
    m.Add_Tri(1, "a", MeshTri({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), tri, node);
    m.Add_Tri(2, "b", MeshTri({5, 0, 0}, {1, 0, 0}, {0, 1, 0}), tri, node);
    m.Scale(1.0);
    ExpectNear(MeshTriAt(m, 1).P2, {2, 0, 0});
    m.Scale(0.0254);
    ExpectNear(MeshTriAt(m, 1).P2, {0.0508, 0, 0});
    // After scaling the shared positions move too.
    ASSERT_NE(m.Find_VertexOnCoord({0.0254, 0, 0}, 2), nullptr);
    m.SortByGroup();
    const int32_t groups[] = {1, 2, 2};
    const int32_t indices[] = {2, 1, 3};
    for (int32_t i = 0; i < 3; ++i) {
        TTriRec t;
        int32_t g = 0, idx = 0;
        QString tag;
        m.Get_TriCoord(i, t, g, idx, tag);
        EXPECT_EQ(g, groups[i]);
        EXPECT_EQ(idx, indices[i]);
        EXPECT_EQ(tag, g == 1 ? "a" : "b");
    }
    ExpectNear(MeshTriAt(m, 0).P2, {0.0508, 0, 0});
    ExpectNear(MeshTriAt(m, 2).P1, {0.127, 0, 0});
}

TEST(VenueMesh, ArraysGiveVerticesFromZeroAndTrianglesByPairing)
{
    TTriangles m(1);
    // Three numbers make a vertex, so seven give two and the last is ignored.
    m.Assign_VerticesByArray(1, {0, 0, 0, 1, 0, 0, 7});
    EXPECT_EQ(m.Get_NumVertices(), 2);
    // Numbering starts at 0 again with this call, which adds a second vertex of index 0 behind the
    // first.
    m.Assign_VerticesByArray(1, {0, 1, 0});
    EXPECT_EQ(m.Get_Vertex(1, 0)->FCoord.y, 0); // the first vertex of index 0 wins
    int32_t tri = 5;
    // Pairing 2: position index, then another index, per corner.
    m.Assign_TrianglesByArray(1, 2, tri, {0, 9, 1, 9, 0, 9, 0, 9, 1, 9, 4, 9});
    EXPECT_EQ(tri, 7);
    EXPECT_EQ(m.Get_NumTriangles(), 1); // index 4 names no vertex
    // Arrays too short for a single vertex or triangle are reported as an error, unlike a surplus
    // at the end.
    EXPECT_NE(SystemCode([&] { m.Assign_VerticesByArray(1, {1, 2}); }), 0);
    EXPECT_NE(SystemCode([&] { m.Assign_TrianglesByArray(1, 1, tri, {1, 2}); }), 0);
}
