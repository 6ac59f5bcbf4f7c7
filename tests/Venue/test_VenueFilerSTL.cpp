// STL files into the triangle mesh: the ASCII form with its keywords in any
// case, the binary form with its count bounded by the file size, the head
// test, and real files written by other programs.
#include "KP_Venue_Filer_STL.h"
#include "KP_Venue_Mesh.h"

#include "TestChecks.h"
#include "TestFiles.h"
#include "VenueMeshTestUtils.h"

#include "Platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Triangles are compared by position and corner by corner, so a different order fails even when
// the surface is the same. The size check comes first because b is indexed with the length of a;
// when it fails, only this helper is left and the calling test goes on.
void ExpectSameTriangles(const std::vector<TTriRec>& a, const std::vector<TTriRec>& b, double tol)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k) ExpectNear(a[i][k], b[i][k], tol);
}

// An empty result means that no Exception was thrown, so the checks against a message also catch
// input that was wrongly accepted.
QString StlError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(VenueSTL, AsciiCubeReadsTheSameInAnyCaseAsTheBinaryCube)
{
    QTemporaryDir dir;
    const std::vector<TTriRec> cube = StlCube();
    for (bool capitals : {false, true}) {
        SCOPED_TRACE(capitals ? "capitals" : "lower case");
        TTriangles m(1000);
        EXPECT_TRUE(STL_ReadAscii(WriteFile(dir, "cube.stl", StlAsciiText(cube, capitals)), m));
        ExpectSameTriangles(MeshTriangles(m), cube, 0);
        const TTriangle& last = m.Get_Triangle(11);
        // Triangles are fetched from 0, but FIndex and the vertex indices count from 1. Corners
        // are not shared between facets: 12 triangles have 36 vertices, and the last triangle
        // holds 34 to 36, as 11 x 3 + 1 = 34.
        EXPECT_EQ(last.FGroup, 1);
        EXPECT_EQ(last.FIndex, 12);
        EXPECT_EQ(last.FVertexIndices.Index1, 34);
        EXPECT_TRUE(last.FTagString.isEmpty());
    }
    TTriangles b(1000);
    EXPECT_TRUE(STL_ReadBinary(WriteFile(dir, "cube_bin.stl", StlBinary(cube, 12)), b));
    ExpectSameTriangles(MeshTriangles(b), cube, 0);
    EXPECT_EQ(b.Get_Triangle(11).FVertexIndices.Index3, 36);
}

TEST(VenueSTL, AsciiFacetsAndVertexLines)
{
    struct Case { const char* name; const char* body; int triangles; int vertices; T3Vector first; };
    // In the first case the four corners of the refused facet stay in the mesh, hence 4 + 3 = 7
    // vertices for one triangle. In the other two the ignored line adds no vertex, and the loop
    // still ends with exactly three corners.
    const Case cases[] = {
        {"four vertices give no triangle, the next facet its own",
         "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 1 1 0\nendloop\nendfacet\n"
         "facet normal 0 0 1\nouter loop\nvertex 0 0 5\nvertex 1 0 5\nvertex 0 1 5\nendloop\nendfacet\n",
         1, 7, {0, 0, 5}},
        {"vertex outside the loop is ignored",
         "facet normal 0 0 1\nvertex 9 9 9\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n", 1, 3, {0, 0, 0}},
        {"four numbers are ignored, commas split",
         "facet normal 0 0 1\nouter loop\nvertex 0 0 0 0\nvertex 0,0,5\nvertex 1 0 5\nvertex 0 1 5\nendloop\nendfacet\n", 1, 3, {0, 0, 5}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTriangles m(10);
        EXPECT_TRUE(STL_ReadAscii(WriteFile(dir, "f.stl", QByteArray("solid x\n") + c.body + "endsolid x\n"), m));
        EXPECT_EQ(m.Get_NumTriangles(), c.triangles);
        EXPECT_EQ(m.Get_NumVertices(), c.vertices);
        // The corner compared is that of the last triangle in the mesh, not the first.
        ExpectNear(MeshTriangles(m).back().P1, c.first);
    }
}

TEST(VenueSTL, BadInputGivesClearErrors)
{
    QTemporaryDir dir;
    const std::vector<TTriRec> cube = StlCube();
    // A count of a billion in a file of one record is refused before anything is allocated.
    QByteArray huge = StlBinary({cube[0]}, 1000000000u);
    TTriangles m(10);
    EXPECT_EQ(StlError([&] { STL_ReadBinary(WriteFile(dir, "huge.stl", huge), m); }), "File not of STL-format");
    // Five bytes cannot hold the 80-byte header and the 4-byte count, so the file is refused
    // before a count is read.
    EXPECT_EQ(StlError([&] { STL_ReadBinary(WriteFile(dir, "short.stl", "solid"), m); }), "File not of STL-format");
    EXPECT_EQ(m.Get_NumTriangles(), 0);
    // n x 50 bytes fit when the header is not counted: the missing bytes read as zero.
    QByteArray two = StlBinary({cube[0], cube[1]}, 2);
    // Two records make 84 + 2 x 50 = 184 bytes. Cutting 84 leaves 100, exactly 2 x 50, of which
    // only 16 belong to the first record. Both triangles are still counted.
    two.chop(84);
    EXPECT_TRUE(STL_ReadBinary(WriteFile(dir, "cut.stl", two), m));
    EXPECT_EQ(m.Get_NumTriangles(), 2);
    TTriangles none(1);
    // A well-formed file with a count of 0 is no error: the reader returns false and adds nothing.
    EXPECT_FALSE(STL_ReadBinary(WriteFile(dir, "empty.stl", StlBinary({}, 0)), none));
    EXPECT_EQ(none.Get_NumVertices(), 0);
    EXPECT_EQ(StlError([&] {
                  STL_ReadAscii(WriteFile(dir, "bad.stl", "solid\nfacet\nouter loop\nvertex 1 x 2\n"), none);
              }),
              "'x' is not a valid floating point value");
    // A file that cannot be opened raises an Exception instead of returning false; its text is
    // left open.
    EXPECT_FALSE(StlError([&] { STL_ReadAscii(dir.filePath("missing.stl"), none); }).isEmpty());
}

TEST(VenueSTL, AsciiHeadTest)
{
    struct Case { const char* name; const char* head; bool ascii; };
    // The third case begins with "solid" and even contains "endfacet", yet must be taken as
    // binary: these two words alone do not make a file ASCII. The fourth shows that facet keywords
    // without a leading "solid" do not either.
    const Case cases[] = {
        {"lower case", "solid a facet normal 0 0 1 outer loop vertex 0 0 0 endloop endfacet", true},
        {"capitals", "SOLID A FACET NORMAL 0 0 1 OUTER LOOP VERTEX 0 0 0 ENDLOOP ENDFACET", true},
        {"binary header named solid", "solid exported by a modeller \x01\x02 endfacet", false},
        {"no solid", "facet normal endfacet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(STL_IsAscii(QString::fromLatin1(c.head)), c.ascii);
    }
}

TEST(VenueSTL, RealFilesAsciiAndBinaryGiveTheSameModel)
{
    TTriangles a(1000), b(1000), w(1000);
    ASSERT_TRUE(STL_ReadAscii(RealModel("STL/Spider_ascii.stl"), a));
    ASSERT_TRUE(STL_ReadBinary(RealModel("STL/Spider_binary.stl"), b));
    EXPECT_EQ(a.Get_NumTriangles(), 1368);
    // Both files must list their triangles in the same order. The tolerance leaves room for the
    // rounded decimals of the ASCII file, where the cube above had to match exactly.
    ExpectSameTriangles(MeshTriangles(a), MeshTriangles(b), 1e-4);
    ExpectNear(MeshExtent(a), {6.2298, 8, 3.2987}, 1e-4);
    ASSERT_TRUE(STL_ReadBinary(RealModel("STL/Wuson.stl"), w));
    EXPECT_EQ(w.Get_NumTriangles(), 3732);
    ExpectNear(MeshExtent(w), {0.92, 1.5158, 3.2445}, 1e-4);
}
