// DXF drawings into the venue: closed outlines as polygons, surfaces as
// triangles of the mesh, the errors of broken files, real files written by
// other programs, and the venue written as DXF.
#include "VenueFileTestMessages.h"
#include "KP_Common.h"
#include "KP_VenueItemPoly.h"
#include "KP_Venue.h"
#include "KP_Venue_Filer_DXF.h"
#include "KP_Venue_Mesh.h"

#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"

#include "GlobalGuard.h"
#include "TestChecks.h"
#include "TestFiles.h"
#include "VenueMeshTestUtils.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

/// The pairs as DXF lines ("code value" items, each group on two lines).
QByteArray DxfOf(std::initializer_list<std::pair<int, const char*>> aPairs)
{
    // Each group takes two CRLF lines, and the code gets two blanks in front whatever its length,
    // so 40 becomes "  40". The refusal cases below replace text that depends on this exact
    // layout. Values are copied into the result, so a pointer from constData() needs to live only
    // until the call returns.
    QByteArray s;
    for (const auto& [code, value] : aPairs) s += "  " + QByteArray::number(code) + "\r\n" + value + "\r\n";
    return s;
}

/// A drawing with the layer HALL in its table and the entity text in its
/// entity section.
QByteArray DxfDrawing(const QByteArray& aEntities, const QByteArray& aBlocks = {})
{
    // The layer is written "hall" here while the entities say "HALL" or "Hall". The plane names
    // expected below end in "HALL", so a layer is found without regard to case and its name comes
    // out in capitals.
    QByteArray s = DxfOf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                          {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "hall"},
                          {70, "0"}, {0, "ENDTAB"}, {0, "ENDSEC"}});
    // The BLOCKS section is written only when there is block text, and stands before ENTITIES, so
    // a block is defined before an INSERT names it.
    if (!aBlocks.isEmpty()) s += DxfOf({{0, "SECTION"}, {2, "BLOCKS"}}) + aBlocks + DxfOf({{0, "ENDSEC"}});
    return s + DxfOf({{0, "SECTION"}, {2, "ENTITIES"}}) + aEntities + DxfOf({{0, "ENDSEC"}, {0, "EOF"}});
}

// A rectangle 4 wide and 3 deep at height 2, starting at the origin, with its corners as repeated
// 10/20/30 groups inside one entity. aFlag and aRepeatFirst are independent: the flag declares the
// outline closed, while the repeated corner closes it by geometry only. That lets the cases test
// both ways of closing separately.
QByteArray DxfSquare(const char* aEntity, const char* aFlag, bool aRepeatFirst)
{
    QByteArray s = DxfOf({{0, aEntity}, {8, "HALL"}, {70, aFlag}});
    const char* c[5][2] = {{"0", "0"}, {"4", "0"}, {"4", "3"}, {"0", "3"}, {"0", "0"}};
    for (int k = 0; k < (aRepeatFirst ? 5 : 4); ++k) s += DxfOf({{10, c[k][0]}, {20, c[k][1]}, {30, "2"}});
    return s;
}

// The same rectangle in the older form, where each corner is an entity of its own and SEQEND ends
// the list. The flag is a sum of bits: 8 marks a 3D polyline, 1 a closed one and 64 a polyface
// mesh, so "9" is a closed 3D polyline and "65" a polyface mesh.
QByteArray DxfPolyline(const char* aFlag, bool aRepeatFirst)
{
    QByteArray s = DxfOf({{0, "POLYLINE"}, {8, "HALL"}, {66, "1"}, {70, aFlag}});
    const char* c[5][2] = {{"0", "0"}, {"4", "0"}, {"4", "3"}, {"0", "3"}, {"0", "0"}};
    for (int k = 0; k < (aRepeatFirst ? 5 : 4); ++k)
        s += DxfOf({{0, "VERTEX"}, {8, "HALL"}, {10, c[k][0]}, {20, c[k][1]}, {30, "2"}, {70, "32"}});
    return s + DxfOf({{0, "SEQEND"}});
}

// Returns the message of the Exception thrown by f, or an empty string when nothing is thrown, so
// comparing with an expected message also fails when a broken file is accepted. Exceptions of
// other types pass through to the test framework.
QString DxfError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// Message log and key state are shared by the whole test program, so both are reset before each
// test; otherwise a message left by an earlier test would count in the checks on the log. The
// folder belongs to the fixture object and goes away with it.
class VenueDXF : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessMsgBox::Clear();
        ResetKeyState();
    }
    void TearDown() override { HeadlessMsgBox::Clear(); }
    // The file name is the same for each call, so the path has to be read before the next Write
    // replaces the bytes behind it.
    QString Write(const QByteArray& aBytes) { return WriteFile(FDir, QStringLiteral("f.dxf"), aBytes); }
    QTemporaryDir FDir;
};

} // namespace

TEST_F(VenueDXF, ClosedOutlinesBecomePolygons)
{
    const QByteArray square = DxfSquare("LWPOLYLINE", "129", false);
    // A vertex count of 0 means that no item at all may come out; group and plane name are then
    // not looked at.
    struct Case { const char* name; QByteArray entities; int vertices; int group; const char* planeName; };
    // The group index and the number in the plane name count the entities of the section, not the
    // polygons found. The circle follows a LINE that gives no polygon, so it is entity 2 and its
    // name starts with "Enitity=2". For STAGE, which is not in the layer table, the name ends
    // after the blank.
    const Case cases[] = {
        {"closed lightweight polyline (129), reversed", square, 4, 1, "Enitity=1 HALL"},
        {"flag 1 closes too", DxfSquare("LWPOLYLINE", "1", false), 4, 1, "Enitity=1 HALL"},
        {"open, first vertex repeated", DxfSquare("LWPOLYLINE", "0", true), 4, 1, "Enitity=1 HALL"},
        {"open", DxfSquare("LWPOLYLINE", "0", false), 0, 0, ""},
        {"closed 3D polyline", DxfPolyline("9", false), 4, 1, "Enitity=1 HALL"},
        {"3D polyline, first vertex repeated (as exported)", DxfPolyline("8", true), 4, 1, "Enitity=1 HALL"},
        {"open 3D polyline", DxfPolyline("8", false), 0, 0, ""},
        {"polyface mesh gives no outline", DxfPolyline("65", true), 0, 0, ""},
        {"circle in lower case after a line",
         DxfOf({{0, "LINE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}, {0, "circle"},
                {8, "Hall"}, {10, "5"}, {20, "5"}, {30, "1"}, {40, "2"}}),
         9, 2, "Enitity=2 HALL"},
        {"layer missing from the table", DxfSquare("LWPOLYLINE", "1", false).replace("HALL", "STAGE"), 4, 1,
         "Enitity=1 "},
        {"a MESH gives faces, no outline",
         DxfOf({{0, "MESH"}, {92, "5"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "0"},
                {20, "1"}, {10, "0"}, {20, "0"}}),
         0, 0, ""},
        {"line, point, arc, ellipse, 3D face",
         DxfOf({{0, "LINE"}, {11, "1"}, {0, "POINT"}, {0, "ARC"}, {40, "1"}, {51, "90"}, {0, "ELLIPSE"}, {11, "1"},
                {40, "0.5"}, {0, "3DFACE"}, {11, "1"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"}}),
         0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVenue v;
        ReadDXFFile(Write(DxfDrawing(c.entities)), v);
        // A failed ASSERT leaves the whole test, not just this case, which keeps Get(0) below from
        // being called on an empty list.
        ASSERT_EQ(v.Get_VenueItems().Count(), c.vertices ? 1 : 0);
        if (!c.vertices) continue;
        const TKPVenueItemBase& p = *v.Get_VenueItems().Get(0);
        EXPECT_EQ(PolygonsOf(v)[0].size(), size_t(c.vertices));
        EXPECT_EQ(p.Get_GroupIndex(), c.group);
        EXPECT_EQ(p.Get_NameStr(), QString::fromUtf8(c.planeName));
        EXPECT_EQ(p.Get_AudienceType(), kpa_NoAudience);
    }
    // A lightweight polyline lies in its own plane: at its elevation, turned
    // by its extrusion direction (here facing down, so x and the height turn).
    const struct { const char* name; QByteArray extra; T3Vector first; } raised[] = {
        {"elevation 5", DxfOf({{38, "5"}}), {0, 3, 5}},
        {"elevation 5 seen from below", DxfOf({{38, "5"}, {210, "0"}, {220, "0"}, {230, "-1"}}), {0, 3, -5}},
    };
    // The corners are written as (0,0), (4,0), (4,3), (0,3) and come out in reverse, so the first
    // one is (0,3) at height 5. With the extrusion direction (0,0,-1) the plane's own x axis
    // points to -x and its y axis stays, so the point (0,3) at elevation 5 lands at (0,3,-5).
    for (const auto& r : raised) {
        SCOPED_TRACE(r.name);
        TKPVenue v;
        const QByteArray outline = DxfOf({{0, "LWPOLYLINE"}, {70, "1"}}) + r.extra +
                                   DxfOf({{10, "0"}, {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "3"}, {10, "0"}, {20, "3"}});
        ReadDXFFile(Write(DxfDrawing(outline)), v);
        ASSERT_EQ(v.Get_VenueItems().Count(), 1);
        ExpectNear(PolygonsOf(v)[0][0], r.first);
    }

    // The outline runs against the file's direction.
    TKPVenue v;
    // DxfSquare writes (0,0), (4,0), (4,3), (0,3); the reader hands them back last to first. Code
    // that takes the winding of an imported polygon for the facing of its plane depends on this
    // order.
    ReadDXFFile(Write(DxfDrawing(square)), v);
    const T3VectorVector expected{{0, 3, 2}, {4, 3, 2}, {4, 0, 2}, {0, 0, 2}};
    for (size_t k = 0; k < 4; ++k) ExpectNear(PolygonsOf(v)[0][k], expected[k]);
}

TEST_F(VenueDXF, OnlyTheEntitySectionIsRead)
{
    // The block holds an outline that would give a polygon if it stood in the entity section.
    // Neither its definition nor the INSERT naming it may add an item here, whereas
    // ReadDXFTriangles does follow an INSERT into its block.
    const QByteArray block = DxfOf({{0, "BLOCK"}, {2, "B"}}) + DxfSquare("LWPOLYLINE", "1", false) +
                             DxfOf({{0, "ENDBLK"}});
    TKPVenue v;
    ReadDXFFile(Write(DxfDrawing(DxfOf({{0, "INSERT"}, {2, "B"}}), block)), v);
    EXPECT_EQ(v.Get_VenueItems().Count(), 0);
}

TEST_F(VenueDXF, ImportedCircleIsLoweredToTheFloor)
{
    // ImportDxfFile does more than ReadDXFFile: the circle is drawn at height 1 and must end at 0.
    // The drawing has no lower outline. In the test on units, where a floor outline already lies
    // at 0, the balcony keeps its height of 5.
    TKPVenue v;
    ASSERT_TRUE(ImportDxfFile(
        Write(DxfDrawing(DxfOf({{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {30, "1"}, {40, "2"}}))), v,
        HeadlessVenueMessages()));
    ASSERT_EQ(v.Get_VenueItems().Count(), 1);
    const T3VectorVector p = PolygonsOf(v)[0];
    ASSERT_EQ(p.size(), 9u);
    for (const T3Vector& q : p) {
        // The nine corners must lie on the circle itself, at distance 2 from the centre (5,5), so
        // neither the centre nor the radius is changed by the lowering.
        EXPECT_NEAR(std::hypot(q.x - 5, q.y - 5), 2, 1e-9);
        EXPECT_NEAR(q.z, 0, 1e-9);
    }
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}

TEST_F(VenueDXF, DrawingUnitsAndHeightsAreTaken)
{
    // A 20 x 12 m floor drawn in the header's unit, and a balcony outline at
    // elevation 5 of that unit above it.
    const auto drawing = [](const char* aUnit, double aPerMetre) {
        // Seventeen significant digits carry a double through text without loss. With fewer,
        // lengths such as 20 / 0.0254 would come back rounded and could miss the tight tolerance
        // below.
        const auto n = [aPerMetre](double v) { return QByteArray::number(v * aPerMetre, 'g', 17); };
        // The texts are kept in named arrays because the groups below hold only pointers into
        // them. The balcony is 4 m deep, less than the 12 m of the floor, so the largest depth
        // comes from the floor and the largest height from the balcony.
        const QByteArray w = n(20), d = n(12), e = n(5), b = n(4);
        QByteArray header = DxfOf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}});
        // A null unit leaves the $INSUNITS variable out altogether, which is a different case from
        // the value 0 written in the header; both must leave the numbers as they are.
        if (aUnit) header += DxfOf({{9, "$INSUNITS"}, {70, aUnit}});
        header += DxfOf({{0, "ENDSEC"}});
        return header + DxfOf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"},
                               {10, w.constData()}, {20, "0"}, {10, w.constData()}, {20, d.constData()}, {10, "0"},
                               {20, d.constData()}, {0, "LWPOLYLINE"}, {70, "1"}, {38, e.constData()}, {10, "0"},
                               {20, "0"}, {10, w.constData()}, {20, "0"}, {10, w.constData()}, {20, b.constData()},
                               {0, "ENDSEC"}, {0, "EOF"}});
    };
    // The expected value is the length in program units that one metre of the drawing must become.
    // In millimetres the 20 m width is written as 20000 and has to arrive as 20; with the program
    // in feet it arrives as 20 / 0.3048, about 65.6. Without a usable unit it stays 20000, so the
    // factor is 1000.
    const struct { const char* name; const char* unit; double perMetre; TKPUnitTypes program; double expected; } cases[] = {
        {"millimetres", "4", 1000, kpu_Meter, 1},
        {"centimetres", "5", 100, kpu_Meter, 1},
        {"metres", "6", 1, kpu_Meter, 1},
        {"inches", "1", 1 / 0.0254, kpu_Meter, 1},
        {"feet", "2", 1 / 0.3048, kpu_Meter, 1},
        {"millimetres into a program in feet", "4", 1000, kpu_Feet, 1 / 0.3048},
        {"no unit: as written", nullptr, 1000, kpu_Meter, 1000},
        {"unitless: as written", "0", 1000, kpu_Meter, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The program's unit is a global, and it has to be in place before the import runs, since
        // the conversion goes from the file's unit to this one.
        TGlobalGuard<TKPUnitTypes> units{UnitType, c.program};
        TKPVenue v;
        ASSERT_TRUE(ImportDxfFile(Write(drawing(c.unit, c.perMetre)), v, HeadlessVenueMessages()));
        ASSERT_EQ(v.Get_VenueItems().Count(), 2);
        double width = 0, depth = 0, height = 0;
        for (const T3VectorVector& p : PolygonsOf(v))
            for (const T3Vector& q : p) {
                width = std::max(width, q.x);
                depth = std::max(depth, q.y);
                height = std::max(height, q.z);
            }
        // The tolerance grows with the expected factor, so the check is equally strict for 20 and
        // for 20000.
        EXPECT_NEAR(width, 20 * c.expected, 1e-9 * c.expected);
        EXPECT_NEAR(depth, 12 * c.expected, 1e-9 * c.expected);
        EXPECT_NEAR(height, 5 * c.expected, 1e-9 * c.expected);
    }
}

TEST_F(VenueDXF, BrokenFilesAreRefusedAndLeaveTheVenueUnchanged)
{
    // In the three MESH cases this valid circle stands before the broken entity, so an outline has
    // already been passed when the error comes up, and it still must not reach the venue.
    const QByteArray circle = DxfOf({{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "2"}});
    struct Case { const char* name; QByteArray bytes; const char* message; };
    // Each case spoils one spot of a good drawing. Replacing " 40\r\n" leaves one of the two
    // blanks before the x, yet the message quotes 'x' without it. The radius is found by its
    // place, as the value 2 directly before the section's end, and gets a decimal comma. In the
    // MESH cases group 92 gives the vertex count: far too large for the file, too small for the
    // second group 10, or absent.
    const Case cases[] = {
        {"odd number of lines", DxfDrawing(circle) + "999\r\n", "DXF-file seems to be corrupted (odd number of lines)"},
        {"code that is no number", DxfDrawing(circle).replace(" 40\r\n", "x\r\n"), "'x' is not a valid integer value"},
        {"radius that is no number", DxfDrawing(circle).replace("2\r\n  0\r\nENDSEC", "2,5\r\n  0\r\nENDSEC"),
         "'2,5' is not a valid floating point value"},
        {"mesh of 100000 vertices", DxfDrawing(circle + DxfOf({{0, "MESH"}, {92, "100000"}, {10, "1"}})),
         "DXF-file seems to be corrupted (MESH vertex count)"},
        {"mesh vertex beyond its count",
         DxfDrawing(circle + DxfOf({{0, "MESH"}, {92, "1"}, {10, "1"}, {10, "2"}})),
         "DXF-file seems to be corrupted (MESH vertex)"},
        {"mesh coordinate before its count", DxfDrawing(circle + DxfOf({{0, "MESH"}, {10, "1"}})),
         "DXF-file seems to be corrupted (MESH vertex)"},
    };
    // An 11-line file, as the message says.
    EXPECT_EQ(DxfError([&] {
                  TKPVenue v;
                  // Five groups make ten lines and the lone "999" is the eleventh. It has no line
                  // end, so the last line must be counted without one.
                  ReadDXFFile(Write(DxfOf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "CIRCLE"}, {40, "2"}, {0, "EOF"}}) +
                                    "999"),
                              v);
              }),
              "DXF-file seems to be corrupted (odd number of lines)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVenue v;
        // The venue starts with one polygon at height 3. After the refused import the count shows
        // that nothing was added or removed, and the height of 3 that the remaining item was not
        // lowered to the floor either.
        v.Add_ImportedVenueItemPoly(T3VectorVector{{0, 0, 3}, {1, 0, 3}, {1, 1, 3}}, kpa_Seated, 7,
                                    QStringLiteral("kept"));
        // The log is emptied for each case because exactly one message is expected from each
        // import.
        HeadlessMsgBox::Clear();
        const QString path = Write(c.bytes);
        EXPECT_FALSE(ImportDxfFile(path, v, HeadlessVenueMessages()));
        ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
        EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.contains(QStringLiteral("Unable to open file ")));
        EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.contains(QString::fromUtf8(c.message)))
            << HeadlessMsgBox::Log()[0].Text.toStdString();
        ASSERT_EQ(v.Get_VenueItems().Count(), 1);
        EXPECT_NEAR(PolygonsOf(v)[0][0].z, 3, 1e-12);
    }
}

TEST_F(VenueDXF, SurfacesBecomeTriangles)
{
    const QByteArray tri = DxfOf({{0, "3DFACE"}, {8, "WALLS"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"},
                                  {31, "0"}, {12, "1"}, {22, "1"}, {32, "0"}});
    // Coordinates that are left out count as 0, here the heights of all corners. The four corners
    // give two triangles that share vertices: 4 in the mesh, not 6.
    const QByteArray quad = DxfOf({{0, "3DFACE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"},
                                   {13, "0"}, {23, "1"}});
    // The fourth corner equals the third, the usual way to write a triangle as a 3DFACE. It must
    // give one triangle with three vertices, not a second one without area.
    const QByteArray triAsQuad = DxfOf({{0, "3DFACE"}, {11, "1"}, {12, "1"}, {22, "1"}, {13, "1"}, {23, "1"}});
    // Four vertices, a quad face and a triangle face, one index negative (hidden edge).
    const QByteArray polyface =
        DxfOf({{0, "POLYLINE"}, {8, "WALLS"}, {66, "1"}, {70, "64"}, {71, "5"}, {72, "2"},
               {0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "192"}, {0, "VERTEX"}, {10, "2"}, {20, "0"}, {70, "192"},
               {0, "VERTEX"}, {10, "2"}, {20, "2"}, {70, "192"}, {0, "VERTEX"}, {10, "0"}, {20, "2"}, {70, "192"},
               {0, "VERTEX"}, {10, "1"}, {20, "1"}, {30, "1"}, {70, "192"},
               {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-3"}, {74, "4"},
               {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "5"}, {0, "SEQEND"}});
    // A polygon mesh of 3 x 2 vertices, row by row: two quads.
    const QByteArray polygonMesh =
        DxfOf({{0, "POLYLINE"}, {66, "1"}, {70, "16"}, {71, "3"}, {72, "2"}, {0, "VERTEX"}, {70, "64"},
               {0, "VERTEX"}, {10, "1"}, {70, "64"}, {0, "VERTEX"}, {20, "1"}, {70, "64"}, {0, "VERTEX"}, {10, "1"},
               {20, "1"}, {70, "64"}, {0, "VERTEX"}, {20, "2"}, {70, "64"}, {0, "VERTEX"}, {10, "1"}, {20, "2"},
               {70, "64"}, {0, "SEQEND"}});
    // A MESH of five vertices: a quad and a triangle, then edges that are not faces.
    const QByteArray mesh =
        DxfOf({{0, "MESH"}, {71, "2"}, {72, "0"}, {91, "0"}, {92, "5"}, {10, "0"}, {20, "0"}, {30, "0"}, {10, "2"},
               {20, "0"}, {30, "0"}, {10, "2"}, {20, "2"}, {30, "0"}, {10, "0"}, {20, "2"}, {30, "0"}, {10, "1"},
               {20, "3"}, {30, "0"}, {93, "9"}, {90, "4"}, {90, "0"}, {90, "1"}, {90, "2"}, {90, "3"}, {90, "3"},
               {90, "3"}, {90, "2"}, {90, "4"}, {94, "1"}, {90, "0"}, {90, "1"}});
    // The block's base point (1,0,0) is subtracted first, then come scale, rotation and the
    // insertion point. With scale 2, 90 degrees and (10,0,5), the corner (0,0,0) goes to (-1,0,0),
    // (-2,0,0), (0,-2,0) and finally (10,-2,5). Another order of these steps gives other corners.
    const QByteArray block = DxfOf({{0, "BLOCK"}, {2, "B"}, {10, "1"}, {20, "0"}, {30, "0"}}) + tri +
                             DxfOf({{0, "ENDBLK"}});
    struct Case { const char* name; QByteArray entities; QByteArray blocks; int triangles; int vertices; TTriRec first; };
    // A quad counts as two triangles, so polyface and MESH give 2 + 1 = 3, and the 3 x 2 polygon
    // mesh 2 x 2 = 4. Face indices count from 1 in the polyface but from 0 in the MESH. There,
    // group 93 announces 9 numbers: 4 and its four indices, 3 and its three. The 90 groups after
    // 94 are edges and must not be taken as faces. The INSERT names "b" for block "B", so case
    // does not matter.
    const Case cases[] = {
        {"3D face of three corners", tri, {}, 1, 3, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"3D face of four corners", quad, {}, 2, 4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"fourth corner on the third", triAsQuad, {}, 1, 3, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"polyface mesh", polyface, {}, 3, 5, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
        {"polygon mesh", polygonMesh, {}, 4, 6, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"MESH faces", mesh, {}, 3, 5, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
        {"block placed by INSERT: moved, scaled, turned",
         DxfOf({{0, "INSERT"}, {2, "b"}, {10, "10"}, {20, "0"}, {30, "5"}, {41, "2"}, {42, "2"}, {43, "2"},
                {50, "90"}}),
         block, 1, 3, {{10, -2, 5}, {10, 0, 5}, {8, 0, 5}}},
        {"block without INSERT", tri.left(0), block, 0, 0, {}},
        {"outline entities", DxfSquare("LWPOLYLINE", "1", false), {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTriangles m(10);
        EXPECT_EQ(ReadDXFTriangles(Write(DxfDrawing(c.entities, c.blocks)), m), c.triangles);
        ASSERT_EQ(m.Get_NumTriangles(), c.triangles);
        EXPECT_EQ(m.Get_NumVertices(), c.vertices);
        // Without triangles there is no first one to compare, and front() on an empty list is
        // undefined.
        if (!c.triangles) continue;
        const TTriRec t = MeshTriangles(m).front();
        for (int k = 0; k < 3; ++k) ExpectNear(t[k], c.first[k], 1e-12);
    }
    TTriangles m(10);
    ReadDXFTriangles(Write(DxfDrawing(tri + quad)), m);
    // The tag is the layer name as the entity gives it, although WALLS is not in the drawing's
    // layer table; the outline reader leaves such a name out of the plane name.
    EXPECT_EQ(m.Get_Triangle(0).FTagString, QStringLiteral("WALLS"));
    EXPECT_EQ(m.Get_Triangle(1).FGroup, 1);
}

TEST_F(VenueDXF, BrokenSurfacesAreRefused)
{
    // One vertex record (flag 192) is followed by one face record (flag 128) with the indices 1, 1
    // and 2. Index 2 has no vertex, and it is the number quoted in the message.
    const QByteArray badIndex = DxfOf({{0, "POLYLINE"}, {70, "64"}, {0, "VERTEX"}, {70, "192"}, {0, "VERTEX"},
                                       {70, "128"}, {71, "1"}, {72, "1"}, {73, "2"}, {0, "SEQEND"}});
    QByteArray nested;
    // Block 0 inserts block 1 and so on up to block 19, which inserts block 20, the only one with
    // a face. Following the chain means entering 21 blocks, one within the other.
    for (int b = 0; b < 20; ++b)
        nested += DxfOf({{0, "BLOCK"}, {2, QByteArray::number(b).constData()}, {0, "INSERT"},
                         {2, QByteArray::number(b + 1).constData()}, {0, "ENDBLK"}});
    nested += DxfOf({{0, "BLOCK"}, {2, "20"}, {0, "3DFACE"}, {11, "1"}, {22, "1"}, {0, "ENDBLK"}});
    // A block inserting itself.
    const QByteArray loop = DxfOf({{0, "BLOCK"}, {2, "L"}, {0, "INSERT"}, {2, "L"}, {0, "ENDBLK"}});
    struct Case { const char* name; QByteArray bytes; const char* message; };
    // The block that inserts itself ends in the same message as the long chain: the limit on depth
    // is also what stops an endless recursion.
    const Case cases[] = {
        {"face index beyond the vertices", DxfDrawing(badIndex), "DXF-file seems to be corrupted (face vertex 2)"},
        {"blocks nested 21 deep", DxfDrawing(DxfOf({{0, "INSERT"}, {2, "0"}}), nested),
         "DXF-file seems to be corrupted (blocks nested too deep)"},
        {"block inserting itself", DxfDrawing(DxfOf({{0, "INSERT"}, {2, "L"}}), loop),
         "DXF-file seems to be corrupted (blocks nested too deep)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTriangles m(10);
        EXPECT_EQ(DxfError([&] { ReadDXFTriangles(Write(c.bytes), m); }), QString::fromUtf8(c.message));
    }
}

TEST_F(VenueDXF, RealPolyfaceMeshFile)
{
    // The mesh is made with 1000 but takes 3732 triangles, so that number is no upper limit. The
    // triangle count and the extent are the same as those expected of Wuson.stl in the STL tests.
    TTriangles m(1000);
    EXPECT_EQ(ReadDXFTriangles(RealModel("DXF/wuson.dxf"), m), 3732);
    EXPECT_EQ(m.Get_NumTriangles(), 3732);
    ExpectNear(MeshExtent(m), {0.92, 1.5158, 3.2445}, 1e-4);
}

TEST_F(VenueDXF, ExportWritesEachPlaneAndReadsBack)
{
    TKPVenue empty;
    // An empty venue still gives a complete group, code and value, so the file has an even number
    // of lines and passes the reader's line check.
    EXPECT_EQ(VenueDXFLines(false, empty), (QStringList{QStringLiteral("  0"), QStringLiteral("EOF")}));
    const QString path = FDir.filePath(QStringLiteral("out.dxf"));
    ASSERT_TRUE(ExportVenueDXF(path, false, empty));
    EXPECT_EQ(ReadFile(path), QByteArray("  0\r\nEOF\r\n"));

    TKPVenue v;
    v.Add_ImportedVenueItemPoly(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, kpa_NoAudience, 1,
                                QStringLiteral("Stage  Left"));
    v.Add_ImportedVenueItemPoly(T3VectorVector{{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, kpa_NoAudience, 2,
                                QStringLiteral("Balcony"));
    // With true as first argument neither plane is written, as both are kpa_NoAudience; what
    // remains equals the output of an empty venue.
    EXPECT_EQ(VenueDXFLines(true, v), (QStringList{QStringLiteral("  0"), QStringLiteral("EOF")}));
    const QStringList sl = VenueDXFLines(false, v);
    EXPECT_EQ(sl.count(QStringLiteral("SECTION")), 2);
    EXPECT_EQ(sl.count(QStringLiteral("ENDSEC")), 2);
    EXPECT_EQ(sl.mid(sl.size() - 4), (QStringList{QStringLiteral("  0"), QStringLiteral("ENDSEC"),
                                                  QStringLiteral("  0"), QStringLiteral("EOF")}));
    // The path still holds the file of the empty venue, so reading two items back also shows that
    // the old content was replaced.
    ASSERT_TRUE(ExportVenueDXF(path, false, v));
    TKPVenue back;
    ReadDXFFile(path, back);
    ASSERT_EQ(back.Get_VenueItems().Count(), 2);
    // The corner counts must survive the round trip: a closing vertex that was written but not
    // removed on reading would show up as 4 and 5.
    EXPECT_EQ(PolygonsOf(back)[0].size(), 3u);
    EXPECT_EQ(PolygonsOf(back)[1].size(), 4u);
    // A folder where the file should be: nothing written, the error raised for the user.
    HeadlessMsgBox::Clear();
    // Only the start of the message is compared; what follows the line break is left open.
    EXPECT_TRUE(SaveFailure([&] { return ExportVenueDXF(FDir.path(), false, v); })
                    .startsWith(QStringLiteral("Unable to save file \r\n")));
}
