// Collada documents into the triangle mesh: the primitive elements and their
// corner order, node transforms composed in document order, the up axis and
// the length unit, groups, numbering and tags, references to other files
// inside the document's folder, the bounds on cycles, and real files.
#include "KP_Venue_Filer_Collada.h"
#include "KP_Venue_Mesh.h"
#include "KT_DAE_Model.h"

#include "TestChecks.h"
#include "TestFiles.h"
#include "VenueMeshTestUtils.h"

#include "Platform/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A document around the given geometry and scene texts; Z up unless the
// asset names an up axis or is "-" (none at all).
QByteArray DaeDocument(QByteArray aAsset, const QByteArray& aGeometries, const QByteArray& aNodes,
                       const QByteArray& aMore = {})
{
    // The asset text has three forms: "-" gives an empty asset, one with an up_axis goes in as it
    // is, and anything else gets Z_UP added. So a lone unit element still yields a document with z
    // up, and positions arrive unturned.
    if (aAsset == "-")
        aAsset.clear();
    else if (!aAsset.contains("up_axis"))
        aAsset += "<up_axis>Z_UP</up_axis>";
    // aMore goes between the geometries and the scene. Its place matters: library nodes are read
    // before the scene's nodes, and the tag test relies on the later one giving the last name.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
           "<asset>" + aAsset + "</asset>\n"
           "<library_geometries>" + aGeometries + "</library_geometries>\n" + aMore +
           "<library_visual_scenes><visual_scene id=\"scene\">" + aNodes + "</visual_scene></library_visual_scenes>\n"
           "</COLLADA>\n";
}

// A geometry of the positions with the given primitive elements, whose
// inputs name the geometry's vertices as "#<id>-v".
QByteArray DaeGeometry(const QByteArray& aId, const QByteArray& aPositions, const QByteArray& aPrimitives)
{
    // One id makes three: for "g" the geometry is g, its source g-pos and its vertices g-v.
    // Primitive texts passed in must refer to "#g-v". The stride of 3 makes every three numbers
    // one position.
    return "<geometry id=\"" + aId + "\"><mesh>"
           "<source id=\"" + aId + "-pos\"><float_array>" + aPositions + "</float_array>"
           "<technique_common><accessor stride=\"3\"/></technique_common></source>"
           "<vertices id=\"" + aId + "-v\"><input semantic=\"POSITION\" source=\"#" + aId + "-pos\"/></vertices>" +
           aPrimitives + "</mesh></geometry>";
}

QByteArray DaeTriangles(const QByteArray& aId, const QByteArray& aP)
{
    // With a single input at offset 0 each number in aP is one corner, so three numbers make a
    // triangle. aId must be the id given to DaeGeometry, or the reference has no target.
    return "<triangles material=\"m\"><input semantic=\"VERTEX\" source=\"#" + aId + "-v\" offset=\"0\"/><p>" + aP +
           "</p></triangles>";
}

// The unit triangle, one geometry "tri".
const QByteArray DaeUnitTri = DaeGeometry("tri", "0 0 0 1 0 0 0 1 0", DaeTriangles("tri", "0 1 2"));

QByteArray DaeNode(const QByteArray& aId, const QByteArray& aInner, const QByteArray& aName = "N")
{
    return "<node id=\"" + aId + "\" name=\"" + aName + "\">" + aInner + "</node>";
}

const QByteArray DaePlaceTri = "<instance_geometry url=\"#tri\"/>";

struct TDaeResult
{
    std::vector<TTriRec> Tris;
    QString Error;
    int32_t Triangles = 0;
};

TDaeResult DaeLoad(const QTemporaryDir& aDir, const QString& aName, const QByteArray& aDoc)
{
    TDaeResult r;
    TTriangles m(100);
    try {
        // An exception becomes text in the result, so that a test table can hold documents that
        // load and ones that do not. The mesh is read afterwards in both cases.
        Load_ColladaTriangles(WriteFile(aDir, aName, aDoc), m);
    } catch (const Exception& e) {
        r.Error = e.Message();
    }
    r.Tris = MeshTriangles(m);
    r.Triangles = m.Get_NumTriangles();
    return r;
}

} // namespace

TEST(VenueCollada, PrimitiveElementsReachTheMeshWithTheOppositeWinding)
{
    // Seven positions, the same as p0 to p6 below: index n in a primitive's list means pn. The
    // first four are a unit square, the last three a separate triangle.
    const QByteArray pos5 = "0 0 0 1 0 0 1 1 0 0 1 0 5 5 0 6 5 0 5 6 0";
    struct Case { const char* name; QByteArray primitives; std::vector<TTriRec> tris; };
    const T3Vector p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 1, 0}, p3{0, 1, 0}, p4{5, 5, 0}, p5{6, 5, 0}, p6{5, 6, 0};
    // Expected corners are listed as they arrive: a face a, b, c comes out as a, c, b. In the
    // strip 0 1 3 2 the second triangle 1 3 2 is first turned to 3 1 2 and then arrives as p3, p2,
    // p1. With shared offsets the highest offset is 1, so a corner takes two numbers: twelve
    // numbers make six corners and two triangles, and the 9s, beyond the seven positions, belong
    // to the texture input and raise no error.
    const Case cases[] = {
        {"triangles with three inputs",
         "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><input semantic=\"NORMAL\" source=\"#g-pos\" offset=\"1\"/>"
         "<input semantic=\"TEXCOORD\" source=\"#g-pos\" offset=\"2\"/><p>0 0 0 1 1 1 2 2 2</p></triangles>",
         {{p0, p2, p1}}},
        {"polylist of a quadrilateral and a triangle",
         "<polylist count=\"2\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><vcount>4 3</vcount><p>0 1 2 3 4 5 6</p></polylist>",
         {{p0, p2, p1}, {p0, p3, p2}, {p4, p6, p5}}},
        {"polygons are fanned like polylist",
         "<polygons count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 2 3</p></polygons>",
         {{p0, p2, p1}, {p0, p3, p2}}},
        {"every primitive element is read, in document order",
         "<polylist count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><vcount>3</vcount><p>4 5 6</p></polylist>"
             + DaeTriangles("g", "0 1 2"),
         {{p4, p6, p5}, {p0, p2, p1}}},
        {"inputs sharing an offset take one index a corner",
         "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><input semantic=\"NORMAL\" source=\"#g-pos\" offset=\"0\"/>"
         "<input semantic=\"TEXCOORD\" source=\"#g-pos\" offset=\"1\"/><p>0 9 1 9 2 9 4 9 5 9 6 9</p></triangles>",
         {{p0, p2, p1}, {p4, p6, p5}}},
        {"a strip turns every second triangle back",
         "<tristrips><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 3 2</p></tristrips>",
         {{p0, p3, p1}, {p3, p2, p1}}},
        {"a fan turns about its first corner",
         "<trifans><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 2 3</p></trifans>",
         {{p0, p2, p1}, {p0, p3, p2}}},
        {"a concave face is cut into ears inside it",
         // a dart (6,5) (1,1) (5,6) (0,0): fanned from (6,5) it would cover its notch
         "<polylist count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><vcount>4</vcount><p>5 2 6 0</p></polylist>",
         {{p0, p2, p5}, {p2, p0, p6}}},
        {"lines give no triangles",
         "<lines><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1</p></lines>", {}},
        {"an element without inputs adds nothing",
         "<triangles><p>0 1 2</p></triangles>", {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty asset means z up and no unit, so the expected positions are those of pos5
        // without turning or scaling.
        const TDaeResult r = DaeLoad(dir, "p.dae", DaeDocument("", DaeGeometry("g", pos5, c.primitives),
                                                              DaeNode("n", "<instance_geometry url=\"#g\"/>")));
        EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
        ASSERT_EQ(r.Tris.size(), c.tris.size());
        for (size_t i = 0; i < r.Tris.size(); ++i)
            for (int k = 0; k < 3; ++k) ExpectNear(r.Tris[i][k], c.tris[i][k]);
    }
}

TEST(VenueCollada, TransformsComposeInDocumentOrderAndAlongTheNodes)
{
    // Two corners are followed: where (0,0,0) and (1,0,0) of the unit triangle end up. The origin
    // alone shows the shift, the tip also the turning and the scale.
    struct Case { const char* name; QByteArray asset, nodes; T3Vector origin, xTip; };
    // The element written last acts on the point first. With rotate before translate, the origin
    // goes to (1,0,0) and is then turned to (0,1,0); in the other order it is turned in place and
    // ends at (1,0,0). The matrix is read by rows with its shift in the fourth column, so the tip
    // gives 2 * 1 + 1 = 3. In inches, the origin at 10 and the tip at 11 become 0.254 and 0.2794.
    const Case cases[] = {
        {"rotate about z by 90", "", DaeNode("n", "<rotate>0 0 1 90</rotate>" + DaePlaceTri), {0, 0, 0}, {0, 1, 0}},
        {"rotate, then translate: the translation is turned", "",
         DaeNode("n", "<rotate>0 0 1 90</rotate><translate>1 0 0</translate>" + DaePlaceTri), {0, 1, 0}, {0, 2, 0}},
        {"translate, then rotate", "",
         DaeNode("n", "<translate>1 0 0</translate><rotate>0 0 1 90</rotate>" + DaePlaceTri), {1, 0, 0}, {1, 1, 0}},
        {"scale and matrix compose with the rest", "",
         DaeNode("n", "<translate>0 0 3</translate><matrix>2 0 0 1 0 2 0 0 0 0 2 0 0 0 0 1</matrix>" + DaePlaceTri),
         {1, 0, 3}, {3, 0, 3}},
        {"child placed by its parent", "",
         DaeNode("p", "<translate>1 0 0</translate>" + DaeNode("c", "<translate>0 2 0</translate>" + DaePlaceTri)),
         {1, 2, 0}, {2, 2, 0}},
        {"turned parent", "",
         DaeNode("p", "<rotate>0 0 1 90</rotate>" + DaeNode("c", "<translate>1 0 0</translate>" + DaePlaceTri)),
         {0, 1, 0}, {0, 2, 0}},
        {"Y up turns to z up", "<up_axis>Y_UP</up_axis>",
         DaeNode("n", "<translate>0 1 0</translate>" + DaePlaceTri), {0, 0, 1}, {1, 0, 1}},
        {"X up turns to z up", "<up_axis>X_UP</up_axis>",
         DaeNode("n", "<translate>1 0 0</translate>" + DaePlaceTri), {0, 0, 1}, {0, 0, 2}},
        {"inches become metres", "<unit meter=\"0.0254\" name=\"inch\"/><up_axis>Z_UP</up_axis>",
         DaeNode("n", "<translate>10 0 0</translate>" + DaePlaceTri), {0.254, 0, 0}, {0.2794, 0, 0}},
        {"a meter of 0 leaves the unit", "<unit meter=\"0\"/>", DaeNode("n", DaePlaceTri), {0, 0, 0}, {1, 0, 0}},
        {"a unit with a decimal comma", "<unit meter=\"0,010000\"/>", DaeNode("n", "<translate>100 0 0</translate>" + DaePlaceTri),
         {1, 0, 0}, {1.01, 0, 0}},
        {"no up axis is Y up", "-", DaeNode("n", "<translate>0 1 0</translate>" + DaePlaceTri), {0, 0, 1}, {1, 0, 1}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDaeResult r = DaeLoad(dir, "t.dae", DaeDocument(c.asset, DaeUnitTri, c.nodes));
        EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
        ASSERT_EQ(r.Tris.size(), 1u);
        // The corners (0,0,0), (1,0,0), (0,1,0) arrive as a, c, b.
        ExpectNear(r.Tris[0].P1, c.origin);
        ExpectNear(r.Tris[0].P3, c.xTip);
    }
}

TEST(VenueCollada, GroupsNumbersTagsAndPlacements)
{
    // Positions 4 and 5 with the origin give legs of 0.001, so the cross product is 1e-6 and the
    // area half of that. Testing the cross product instead of the area would put this triangle
    // right at the limit.
    const QByteArray twoElements = DaeGeometry(
        "g", "0 0 0 1 0 0 0 1 0 0 0 1 0.001 0 0 0 0.001 0",
        DaeTriangles("g", "0 1 2") + DaeTriangles("g", "0 1 3") +
            // 5e-7 square units is dropped, 1e-6 kept (first its half).
            DaeTriangles("g", "0 4 5"));
    // The reference says #G while the geometry's id is g; the four triangles expected below need
    // it to be found, so case does not matter here.
    const QByteArray more = "<library_nodes>" + DaeNode("lib", "<instance_geometry url=\"#G\"/>", "Lib") + "</library_nodes>";
    QTemporaryDir dir;
    TTriangles m(10);
    Load_ColladaTriangles(
        WriteFile(dir, "g.dae",
                  DaeDocument("", twoElements,
                              DaeNode("stage", "<instance_geometry url=\"#g\"/>", "Stage") +
                                  DaeNode("again", "<translate>0 0 5</translate><instance_node url=\"#lib\"/>"),
                              more)),
        m);
    // Placed twice: by "stage" and through the library node; the small
    // triangle never.
    ASSERT_EQ(m.Get_NumTriangles(), 4);
    // The group number starts again at each placement and counts the primitive elements of the
    // geometry, while the index runs on through both placements, from 101 to 104.
    const int32_t groups[] = {0, 1, 0, 1};
    for (int32_t i = 0; i < 4; ++i) {
        const TTriangle& t = m.Get_Triangle(i);
        EXPECT_EQ(t.FGroup, groups[i]);
        EXPECT_EQ(t.FIndex, 101 + i);
        // Both nodes with an id named the mesh; the scene's node, read
        // after the library's, gave the last name.
        EXPECT_EQ(t.FTagString, "Stage");
    }
    EXPECT_EQ(m.Get_Triangle(0).FVertexIndices.Index1, 1001);
    // Just above 1e-6 is kept.
    TTriangles k(10);
    // Legs of 0.001 and 0.0021 give an area of 0.5 * 2.1e-6 = 1.05e-6.
    Load_ColladaTriangles(WriteFile(dir, "k.dae", DaeDocument("", DaeGeometry("tri", "0 0 0 0.001 0 0 0 0.0021 0",
                                                                           DaeTriangles("tri", "0 1 2")),
                                                              DaeNode("n", DaePlaceTri))),
                          k);
    EXPECT_EQ(k.Get_NumTriangles(), 1);
}

TEST(VenueCollada, CorruptAndForeignDocumentsGiveClearErrors)
{
    struct Case { const char* name; QByteArray doc; const char* error; };
    // The number in the index messages is the position that was looked up. "0 1 7" fails on 7
    // among three vertices; "0 1" fails on 2, the place of the missing third entry; the huge
    // polylist count fails on 1, the second entry of a vcount that has only one, so it is not
    // walked to its end. The bad number is reported although no node places its geometry.
    const Case cases[] = {
        {"unknown geometry", DaeDocument("", DaeUnitTri, DaeNode("n", "<instance_geometry url=\"#nothing\"/>")),
         "Mesh id #nothing not found. File is corrupt."},
        {"node that places itself",
         DaeDocument("", DaeUnitTri, DaeNode("loop", DaePlaceTri + "<instance_node url=\"#loop\"/>")),
         "Mesh id #loop not found. File is corrupt."},
        {"unknown controller", DaeDocument("", DaeUnitTri, DaeNode("n", "<instance_controller url=\"#c\"/>")),
         "Controller id #c not found. File is corrupt."},
        {"unknown effect",
         DaeDocument("", DaeUnitTri, DaeNode("n", DaePlaceTri),
                     "<library_materials><material id=\"m\"><instance_effect url=\"#fx\"/></material></library_materials>"),
         "Effect id #fx not found. File is corrupt."},
        {"index beyond the list", DaeDocument("", DaeGeometry("tri", "0 0 0 1 0 0 0 1 0", DaeTriangles("tri", "0 1 7")),
                                               DaeNode("n", DaePlaceTri)),
         "Index 7 beyond its list. File is corrupt."},
        {"short index list", DaeDocument("", DaeGeometry("tri", "0 0 0 1 0 0 0 1 0", DaeTriangles("tri", "0 1")),
                                          DaeNode("n", DaePlaceTri)),
         "Index 2 beyond its list. File is corrupt."},
        {"polylist count beyond vcount",
         DaeDocument("", DaeGeometry("g", "0 0 0 1 0 0 0 1 0",
                                     "<polylist count=\"2000000000\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
                                     "<vcount>3</vcount><p>0 1 2</p></polylist>"),
                     DaeNode("n", "<instance_geometry url=\"#g\"/>")),
         "Index 1 beyond its list. File is corrupt."},
        {"bad number", DaeDocument("", DaeGeometry("tri", "0 0 zero 1 0 0 0 1 0", DaeTriangles("tri", "0 1 2")), ""),
         "'zero' is not a valid floating point value"},
        {"no visual scene", "<COLLADA><library_geometries/></COLLADA>", "No visual scene found. File is corrupt."},
        {"not Collada", "<model/>", "Unknown root name"},
        {"not XML", "solid cube\nfacet normal 0 0 1\n", "Missing root node"},
        {"broken XML", "<COLLADA><asset></COLLADA>", "XML error in the Collada file: Start-end tags mismatch (line 1)"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DaeLoad(dir, "e.dae", c.doc).Error, QString::fromUtf8(c.error));
    }
    // Library nodes that each place the next twice: 2^22 placements are
    // refused once the walk's bound is spent.
    QByteArray lib = "<library_nodes>";
    // Nodes l0 to l21 each place their successor twice, so l22 would be placed 2^22 = 4194304
    // times, above the bound of 2000000. No node contains itself, so a check for cycles alone
    // would let this through.
    for (int k = 0; k < 22; ++k) {
        const QByteArray next = "#l" + QByteArray::number(k + 1);
        lib += DaeNode("l" + QByteArray::number(k), "<instance_node url=\"" + next + "\"/><instance_node url=\"" + next + "\"/>");
    }
    lib += DaeNode("l22", DaePlaceTri) + "</library_nodes>";
    EXPECT_EQ(DaeLoad(dir, "e.dae", DaeDocument("", DaeUnitTri, "<node><instance_node url=\"#l0\"/></node>", lib)).Error,
              "The scene places more than 2000000 nodes and triangles. File is corrupt.");
}

TEST(VenueCollada, ExternalNodesComeFromTheDocumentsFolderOnly)
{
    QTemporaryDir dir;
    // The shift of 7 marks the triangle as the one from the other file, since the referring
    // document has a "tri" of its own.
    const QByteArray lib = DaeDocument("", DaeUnitTri, DaeNode("part", "<translate>0 0 7</translate>" + DaePlaceTri));
    WriteFile(dir, "venue/parts.dae", lib);
    // The same content lies inside and outside the folder, so only the place can be the reason for
    // a refusal.
    WriteFile(dir, "outside.dae", lib);
    struct Case { const char* name; QByteArray url; const char* error; };
    // The Windows path names another folder, yet the part is expected from parts.dae beside the
    // document. A file outside the folder gives the same kind of message as one that is missing.
    const Case cases[] = {
        {"beside the document", "parts.dae#part", ""},
        {"with a Windows path to the same folder", "C:\\models\\parts.dae#part", ""},
        {"outside the folder", "../outside.dae#part", "Mesh id ../outside.dae#part not found. File is corrupt."},
        {"missing file", "gone.dae#part", "Mesh id gone.dae#part not found. File is corrupt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDaeResult r = DaeLoad(dir, "venue/main.dae",
                                     DaeDocument("", DaeUnitTri, DaeNode("n", "<instance_node url=\"" + c.url + "\"/>")));
        EXPECT_EQ(r.Error, QString::fromUtf8(c.error));
        if (!*c.error) {
            ASSERT_EQ(r.Triangles, 1);
            ExpectNear(r.Tris[0].P1, {0, 0, 7});
        }
    }
    // Two files that refer to each other: the chain back is refused.
    WriteFile(dir, "venue/a.dae", DaeDocument("", DaeUnitTri, DaeNode("na", "<instance_node url=\"b.dae#nb\"/>")));
    // Loading starts at b.dae, goes to na in a.dae and from there back to nb in b.dae. That last
    // step is the one refused, so the message quotes the reference written in a.dae.
    const TDaeResult r = DaeLoad(dir, "venue/b.dae",
                                 DaeDocument("", DaeUnitTri, DaeNode("nb", "<instance_node url=\"a.dae#na\"/>")));
    EXPECT_EQ(r.Error, "Mesh id b.dae#nb not found. File is corrupt.");
}

TEST(VenueCollada, RealFilesTriangulatedOrNotGiveTheSameModel)
{
    TTriangles duck(1000), duckTri(1000), cube(100), cubeTri(100);
    Load_ColladaTriangles(RealModel("Collada/duck.dae"), duck);
    Load_ColladaTriangles(RealModel("Collada/duck_triangulate.dae"), duckTri);
    EXPECT_EQ(duck.Get_NumTriangles(), duckTri.Get_NumTriangles());
    const T3Vector e = MeshExtent(duck);
    ExpectNear(e, MeshExtent(duckTri), 1e-6);
    // Centimetres to metres; the duck stands on z.
    EXPECT_GT(e.z, 1.0);
    // The range checks two things at once: without the unit the height would be a hundred times
    // larger, and with y left as up the z extent would be another dimension of the duck.
    EXPECT_LT(e.z, 2.0);
    Load_ColladaTriangles(RealModel("Collada/cube_UTF8BOM.dae"), cube);
    Load_ColladaTriangles(RealModel("Collada/cube_triangulate.dae"), cubeTri);
    ASSERT_EQ(cube.Get_NumTriangles(), 12);
    EXPECT_EQ(cubeTri.Get_NumTriangles(), 12);
    // Sizes are compared and not single triangles, as the two files may cut the faces along
    // different diagonals.
    ExpectNear(MeshExtent(cube), MeshExtent(cubeTri), 1e-9);
}
