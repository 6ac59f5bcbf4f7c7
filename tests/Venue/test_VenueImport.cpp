// Venue files by kind into the venue: which reader a file goes to, that a
// bad file is shown and changes nothing, the mesh imports (STL, Collada,
// DXF surfaces) with real files of other programs, the recombination of
// imported triangles into polygons, and the dialogs' requests.
#include "VenueFileTestMessages.h"
#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_Venue.h"
#include "KP_VenueItemPoly.h"
#include "KP_Venue_Filer.h"
#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"
#include "W_Math2.h"

#include "GlobalGuard.h"
#include "TempSettingsEnv.h"
#include "TestChecks.h"
#include "TestFiles.h"
#include "VenueMeshTestUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <limits>

namespace {

/// Width, depth and height of the box around all planes; its bottom height in aBottom.
T3Vector ImpExtent(const TKPVenue& v, double& aBottom)
{
    // Starting from the infinities lets the first corner set both bounds. A venue without corners
    // keeps them, which gives a bottom of plus infinity and extents of minus infinity.
    constexpr double inf = std::numeric_limits<double>::infinity();
    T3Vector lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const T3VectorVector& p : PolygonsOf(v))
        for (const T3Vector& q : p)
            for (int a = 0; a < 3; ++a) {
                lo.P[a] = std::min(lo.P[a], q.P[a]);
                hi.P[a] = std::max(hi.P[a], q.P[a]);
            }
    aBottom = lo.z;
    return {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

// Corners are compared index by index, so both venues need the same planes in the same order, each
// starting at the same corner. This suits two forms of one triangle list, not meshes whose
// polygons may be cut differently.
void ExpectSamePlanes(const TKPVenue& a, const TKPVenue& b, double tol)
{
    const std::vector<T3VectorVector> pa = PolygonsOf(a), pb = PolygonsOf(b);
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) {
        ASSERT_EQ(pa[i].size(), pb[i].size()) << "plane " << i;
        for (size_t k = 0; k < pa[i].size(); ++k) ExpectNear(pa[i][k], pb[i][k], tol);
    }
}

/// Two triangles of a 4 x 4 square at height 2 sharing its diagonal, and a
/// lone triangle standing apart.
std::vector<TTriRec> ImpSquareAndLoneTriangle()
{
    // The two halves have an area of 8 each, 16 together. The lone triangle is upright and has no
    // edge in common with them, so it cannot be merged. It reaches down to height 0, so putting
    // the model on the floor leaves the square at height 2.
    return {{{0, 0, 2}, {4, 0, 2}, {4, 4, 2}}, {{0, 0, 2}, {4, 4, 2}, {0, 4, 2}}, {{10, 0, 0}, {12, 0, 0}, {10, 0, 2}}};
}

// Each argument becomes one line. DXF text is made of pairs, a group code line and a value line,
// so the arguments have to come in twos.
QByteArray ImpDxf(std::initializer_list<const char*> aPairs)
{
    QByteArray s;
    for (const char* p : aPairs) s += QByteArray(p) + "\n";
    return s;
}

// The message log, the key state, the dialog hook and the chosen filter entry are shared by the
// whole process, so the fixture resets them around each test.
class VenueImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessMsgBox::Clear();
        ResetKeyState();
        Set_VenueOpenFilterIndex(1);
    }
    void TearDown() override
    {
        HeadlessMsgBox::Clear();
        ResetKeyState();
        // The dialog test installs a hook that refers to its local variables, so the hook has to
        // be gone once that test has ended.
        SetVenueFileDialogHook(nullptr);
        Set_VenueOpenFilterIndex(1);
    }
    static QStringList ImpBoxes()
    {
        QStringList texts;
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) texts << r.Text;
        return texts;
    }
    // Press and release, so the key is up again afterwards. Pressed before a task starts, this
    // does not abort it, as the recombination test shows.
    static void ImpPressEscape()
    {
        NoteKeyState(VK::Escape, true);
        NoteKeyState(VK::Escape, false);
    }
    /// Escape pressed while the task runs: at its first look at the key.
    static void ImpPressEscapeWhileRunning()
    {
        // Waiting for the task's own look at the key places the press inside the task, since an
        // earlier one would be ignored. The hook removes itself first, so Escape is pressed once
        // and a later run is undisturbed; looks at other keys pass without effect.
        SetKeyPollHook([](int vk) {
            if (vk != VK::Escape) return;
            SetKeyPollHook({});
            ImpPressEscape();
        });
    }
    QString Put(const QString& aName, const QByteArray& aBytes) { return WriteFile(FDir, aName, aBytes); }
    /// A venue holding one seated quadrangle-shaped polygon and one group.
    static void ImpFillVenue(TKPVenue& v)
    {
        // The plane shows whether an import replaced, kept or added to the old contents; the group
        // shows that replacing planes leaves groups alone.
        v.Add_ImportedVenueItemPoly(T3VectorVector{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, kpa_Seated, 1,
                                    QStringLiteral("old"));
        v.Add_NewVenueItem_Group();
    }

    QTemporaryDir FDir;
    TGlobalGuard<TKPUnitTypes> FUnits{UnitType, kpu_Meter};
};

} // namespace

// Extensions count in any case. Being openable is not enough: .dxf and .txt files are read by
// OpenVenueFileByExt in the next test, but are not taken as venue files here.
TEST_F(VenueImport, DroppedFilesAreVenueFilesByExtension)
{
    const struct
    {
        const char* name;
        bool venueFile;
    } cases[] = {{"hall.OVV", true},  {"hall.mesh", true}, {"hall.dae", true}, {"hall.Stl", true},
                 {"hall.xar", true},  {"hall.xfc", true},  {"plan.dxf", false}, {"notes.txt", false},
                 {"hall", false},     {"hall.kmz", false}};
    for (const auto& c : cases) EXPECT_EQ(IsVenueFileExt(QString::fromLatin1(c.name)), c.venueFile) << c.name;
}

// The native and the EASE file are written by the program's own export, the others by hand. Each
// is opened into a venue that already holds a plane and a group.
TEST_F(VenueImport, EachKindGoesToItsReaderAndReplacesThePlanes)
{
    TKPVenue source;
    source.Add_ImportedVenueItemPoly(T3VectorVector{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, kpa_NoAudience, 1,
                                     QStringLiteral("T"));
    const QString ovv = FDir.filePath(QStringLiteral("hall.ovv"));
    ASSERT_TRUE(SaveVenueFile(ovv, {source.Get_VenueItems().Get(0)}));
    const QString xfc = FDir.filePath(QStringLiteral("hall.xfc"));
    ASSERT_TRUE(ExportEaseFaces(xfc, false, source));

    const struct
    {
        const char* name;
        QString path;
        // Planes right after reading, before any merging: the DXF face has four corners and gives
        // two triangles.
        int planes;
        // True for the kinds that deliver loose triangles, false for those that store whole
        // polygons.
        bool recombinable;
        TKPAudienceTypes audience;
    } cases[] = {
        {"ASCII STL", Put(QStringLiteral("pair.STL"), StlAsciiText(ImpSquareAndLoneTriangle(), false)), 3, true,
         kpa_Seated},
        {"mesh text", Put(QStringLiteral("dome.mesh"), "\"0,0,10\",\"10,0,10\",\"0,10,10\"\n"), 1, true, kpa_Surface},
        {"DXF faces", Put(QStringLiteral("faces.dxf"),
                          ImpDxf({"0", "SECTION", "2", "ENTITIES", "0", "3DFACE", "8", "HALL", "10", "0", "20", "0",
                                  "30", "0", "11", "4", "21", "0", "31", "0", "12", "4", "22", "3", "32", "0", "13",
                                  "0", "23", "3", "33", "0", "0", "ENDSEC", "0", "EOF"})),
         2, true, kpa_NoAudience},
        {"native", ovv, 1, false, kpa_NoAudience},
        {"EASE", xfc, 1, false, kpa_NoAudience},
        {"INI planes", Put(QStringLiteral("planes.txt"), "[Plane1]\nVertex0=0,0,0\nVertex1=3,0,0\nVertex2=3,3,0\n"), 1,
         false, kpa_Seated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMsgBox::Clear();
        TKPVenue venue;
        ImpFillVenue(venue);
        // Starts as the opposite of the expected value, so a reader that leaves the flag alone
        // fails the test.
        bool recombinable = !c.recombinable;
        ASSERT_TRUE(OpenVenueFileByExt(c.path, recombinable, venue, HeadlessVenueMessages()))
            << ImpBoxes().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(recombinable, c.recombinable);
        // An exact count also proves that the plane put in by ImpFillVenue is gone.
        ASSERT_EQ(venue.Get_VenueItems().Count(), c.planes);
        EXPECT_EQ(venue.Get_VenueItems().Get(0)->Get_AudienceType(), c.audience);
        EXPECT_EQ(venue.Get_VenueGroups().Count(), 1) << "the groups stay";
        EXPECT_TRUE(ImpBoxes().isEmpty());
    }
}

TEST_F(VenueImport, BadFilesAreShownAndChangeNothing)
{
    // A binary STL has an 80-byte header, a 4-byte count with the lowest byte first, and 50 bytes
    // per triangle. Five triangles would need 84 + 5 * 50 = 334 bytes, but the file ends after 84.
    QByteArray shortStl(84, '\0');
    shortStl[80] = 5;   // five records claimed, none there
    QByteArray odd;
    // Eleven lines cannot be split into pairs of code and value.
    for (int i = 0; i < 11; ++i) odd += "0\n";
    // The face in the last case asks for corners 1, 2 and 9 of a mesh that has a single one.
    const struct
    {
        const char* name;
        QString path;
        const char* reason;
    } cases[] = {
        {"not a text file", Put(QStringLiteral("globe.kmz"), QByteArray("PK\x03\x04\0\0\0\0\x01\x02", 10)),
         "This file seems not to be a text-file."},
        {"STL count beyond the file", Put(QStringLiteral("short.stl"), shortStl), "File not of STL-format"},
        {"DXF of an odd number of lines", Put(QStringLiteral("odd.dxf"), odd),
         "DXF-file seems to be corrupted (odd number of lines)"},
        {"Collada that is no XML", Put(QStringLiteral("broken.dae"), "<COLLADA><library_geometries>"), "XML error"},
        {"DXF face index outside its mesh",
         Put(QStringLiteral("mesh.dxf"), ImpDxf({"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "8", "M", "66", "1",
                                                 "70", "64", "0", "VERTEX", "8", "M", "10", "0", "20", "0", "30", "0",
                                                 "70", "192", "0", "VERTEX", "8", "M", "10", "0", "20", "0", "30", "0",
                                                 "70", "128", "71", "1", "72", "2", "73", "9", "0", "SEQEND", "0",
                                                 "ENDSEC", "0", "EOF"})),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMsgBox::Clear();
        TKPVenue venue;
        ImpFillVenue(venue);
        // Compared for exact equality afterwards: a failed import must not even rescale or reorder
        // the planes.
        const std::vector<T3VectorVector> before = PolygonsOf(venue);
        bool recombinable = false;
        // Import_OpenFile takes the recombination flag first and the adding flag second, so this
        // call would have replaced the planes. The boxes are counted before OpenVenueFileByExt
        // tries the same file, because the log is not cleared between the two.
        EXPECT_FALSE(venue.Import_OpenFile(true, false, c.path, HeadlessVenueMessages()));
        EXPECT_EQ(PolygonsOf(venue), before);
        ASSERT_EQ(ImpBoxes().size(), 1);
        EXPECT_TRUE(ImpBoxes()[0].startsWith(QStringLiteral("Unable to open file "))) << ImpBoxes()[0].toStdString();
        EXPECT_TRUE(ImpBoxes()[0].contains(QString::fromLatin1(c.reason))) << ImpBoxes()[0].toStdString();
        EXPECT_FALSE(OpenVenueFileByExt(c.path, recombinable, venue, HeadlessVenueMessages()));
        EXPECT_EQ(PolygonsOf(venue), before);
    }

    // a mesh text that is no text goes to the caller, the venue as it was
    TKPVenue venue;
    ImpFillVenue(venue);
    // The explicit length keeps the leading zero byte, which marks the data as no text.
    const QString mesh = Put(QStringLiteral("dome.mesh"), QByteArray("\0\1\2\3\4\5", 6));
    // For this kind of error Import_OpenFile passes the reader's exception on and does not turn it
    // into a box.
    try {
        venue.Import_OpenFile(true, false, mesh, HeadlessVenueMessages());
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("This file seems not to be a text-file."));
    }
    EXPECT_EQ(venue.Get_VenueItems().Count(), 1);

    // Escape during the reading of a mesh file: shown, nothing added
    HeadlessMsgBox::Clear();
    // A valid cube of 12 triangles, so the abort is the only reason left for the import to fail.
    const QString stl = Put(QStringLiteral("cube.stl"), StlBinary(StlCube(), 12));
    ImpPressEscapeWhileRunning();
    // This import would have added to the venue, so a count still at 1 means that no triangle read
    // before the abort was kept.
    EXPECT_FALSE(venue.Import_OpenFile(false, true, stl, HeadlessVenueMessages()));
    EXPECT_EQ(venue.Get_VenueItems().Count(), 1);
    ASSERT_EQ(ImpBoxes().size(), 1);
    EXPECT_TRUE(ImpBoxes()[0].endsWith(QStringLiteral("The process has been aborted")));
}

// When something was skipped but planes remain, the user is asked and only Yes opens the file.
// When no plane remains there is nothing to choose, and a message with an OK button tells why.
TEST_F(VenueImport, WhatCannotBeReadIsNamedAndTheUserMayDecline)
{
    // The two lines are no outline and are skipped, while the circle becomes the one plane on
    // offer. Skipped parts of one kind are told as a sum.
    const QByteArray lineAndCircle = ImpDxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "11", "1", "0", "LINE",
                                             "11", "2", "0", "CIRCLE", "40", "2", "0", "ENDSEC", "0", "EOF"});
    const QByteArray lineOnly = ImpDxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "11", "1", "0", "ENDSEC", "0", "EOF"});
    // The triangle is the only part of this geometry that gives a plane. The line element and the
    // geometry made of a spline are counted under separate reasons.
    const QByteArray daeLines =
        "<COLLADA><library_geometries><geometry id=\"g\"><mesh><source id=\"p\"><float_array>0 0 0 1 0 0 0 1 0"
        "</float_array></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
        "<lines><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1</p></lines>"
        "<triangles><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles></mesh>"
        "</geometry><geometry id=\"s\"><spline/></geometry></library_geometries><library_visual_scenes>"
        "<visual_scene><node id=\"n\"><instance_geometry url=\"#g\"/></node></visual_scene>"
        "</library_visual_scenes></COLLADA>";
    // In the last case one corner lies at 2e6 m, which is 2000 km and beyond the limit of 1000 km.
    // Its triangle is dropped and the other one is still offered.
    const struct
    {
        const char* name;
        const char* file;
        QByteArray bytes;
        int32_t answer;   ///< to the question; mrNone: no question but a message
        int planes;       ///< in the venue afterwards (it held one)
        QStringList told; ///< in the box
    } cases[] = {
        {"declined", "d.dxf", lineAndCircle, mrNo, 1,
         {"These parts of d.dxf could not be read and were skipped:", "2 LINE entities that are no closed outline or surface",
          "Open the 1 planes that could be made?"}},
        {"accepted", "d.dxf", lineAndCircle, mrYes, 1, {"2 LINE entities"}},
        {"nothing but lines", "l.dxf", lineOnly, mrNone, 1,
         {"No venue plane could be made of l.dxf", "1 LINE entities that are no closed outline or surface"}},
        {"Collada lines and a spline", "c.dae", daeLines, mrYes, 1,
         {"1 elements of lines", "1 geometries that are not meshes", "Open the 1 planes"}},
        {"an STL of no triangles", "e.stl", StlBinary({}, 0), mrNone, 1, {"No venue plane could be made of e.stl"}},
        {"a broken corner", "b.stl", StlBinary({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 2e6, 0}}}, 2),
         mrYes, 1, {"1 corners that are not numbers or lie more than 1000 km from the origin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMsgBox::Clear();
        // An answer is queued only where a question is expected, so none is left over for the next
        // case.
        if (c.answer != mrNone) HeadlessMsgBox::QueueAnswer(c.answer);
        TKPVenue venue;
        ImpFillVenue(venue);
        const bool opened =
            venue.Import_OpenFile(false, false, Put(QString::fromUtf8(c.file), c.bytes), HeadlessVenueMessages());
        EXPECT_EQ(opened, c.answer == mrYes);
        ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
        const TMessageBoxRequest box = HeadlessMsgBox::Log()[0];
        // The buttons tell the question from the plain message.
        EXPECT_EQ(box.Buttons, c.answer == mrNone ? MsgBtn(mbOK) : mbYesNo);
        for (const QString& t : c.told) EXPECT_TRUE(box.Text.contains(t)) << box.Text.toStdString();
        EXPECT_EQ(venue.Get_VenueItems().Count(), c.planes);
        // The count is 1 whether the old plane was kept or replaced by a single new one, so for a
        // refused import the name has to show that it is still the old plane.
        if (!opened) {
            EXPECT_EQ(venue.Get_VenueItems().Get(0)->Get_NameStr(), QStringLiteral("old"));
        }
    }
}

TEST_F(VenueImport, StlFilesBecomeSeatedPlanesOnTheFloor)
{
    // Heights run from 5 to 7, so a model set on the floor has its bottom at 0 and a height of 2.
    // The lowest point is shared by both triangles, which have to move down by the same 5 m.
    const std::vector<TTriRec> raised = {{{0, 0, 5}, {1, 0, 5}, {0, 1, 6}}, {{0, 0, 7}, {1, 0, 5}, {1, 1, 5}}};
    // an 80-byte header that begins with "solid" does not make a binary file ASCII
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"ASCII in capitals", StlAsciiText(raised, true)}, {"binary with solid header", StlBinary(raised, 2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVenue venue;
        ImportStlFile(Put(QStringLiteral("raised.stl"), c.bytes), venue, HeadlessVenueMessages());
        ASSERT_EQ(venue.Get_VenueItems().Count(), 2);
        double bottom = 1;
        ExpectNear(ImpExtent(venue, bottom), T3Vector{1, 1, 2}, 1e-6);
        EXPECT_NEAR(bottom, 0, 1e-9);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(venue.Get_VenueItems().Get(i)->Get_AudienceType(), kpa_Seated);
            // STL planes are numbered from 1, and the blank at the end belongs to the name.
            EXPECT_EQ(venue.Get_VenueItems().Get(i)->Get_NameStr(), QStringLiteral("Plane=%1 ").arg(i + 1));
        }
        EXPECT_TRUE(ImpBoxes().isEmpty());
    }
}

TEST_F(VenueImport, RealModelsOfOtherPrograms)
{
    struct TModel
    {
        const char* file;
        // Opening does not merge anything, so this is the number of triangles in the file.
        int planes;
        // Rounded to four decimals, which is why the comparison below allows 1e-4.
        T3Vector extent;
    };
    const TModel models[] = {
        {"STL/Spider_ascii.stl", 1368, {6.2298, 8, 3.2987}},
        {"STL/Spider_binary.stl", 1368, {6.2298, 8, 3.2987}},
        {"STL/Wuson.stl", 3732, {0.92, 1.5158, 3.2445}},
        {"DXF/wuson.dxf", 3732, {0.92, 1.5158, 3.2445}},
    };
    for (const TModel& m : models) {
        SCOPED_TRACE(m.file);
        TKPVenue venue;
        bool recombinable = false;
        ASSERT_TRUE(OpenVenueFileByExt(RealModel(m.file), recombinable, venue, HeadlessVenueMessages()));
        EXPECT_EQ(venue.Get_VenueItems().Count(), m.planes);
        double bottom = 1;
        ExpectNear(ImpExtent(venue, bottom), m.extent, 1e-4);
        EXPECT_NEAR(bottom, 0, 1e-9);
    }

    // the same model written two ways: the same planes (the STL forms list
    // them alike; the Collada ones may cut their polygons differently, so
    // count, extent and area, up to the bend of their quads, agree)
    const struct
    {
        const char* a;
        const char* b;
        bool alike;
    } pairs[] = {{"STL/Spider_ascii.stl", "STL/Spider_binary.stl", true},
                 {"Collada/duck.dae", "Collada/duck_triangulate.dae", false},
                 {"Collada/cube_UTF8BOM.dae", "Collada/cube_triangulate.dae", false}};
    // Takes only the first three corners of each plane. That is the full area only because these
    // models are opened without recombination, so that each plane is a triangle.
    const auto area = [](const TKPVenue& v) {
        double sum = 0;
        for (const T3VectorVector& p : PolygonsOf(v)) sum += AreaTri(TTriRec{p[0], p[1], p[2]});
        return sum;
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.a);
        TKPVenue a, b;
        bool recombinable = false;
        ASSERT_TRUE(OpenVenueFileByExt(RealModel(p.a), recombinable, a, HeadlessVenueMessages()));
        ASSERT_TRUE(OpenVenueFileByExt(RealModel(p.b), recombinable, b, HeadlessVenueMessages()));
        // One file holds decimal text and the other single-precision numbers, so the corners agree
        // only within a tolerance.
        if (p.alike) ExpectSamePlanes(a, b, 1e-4);
        ASSERT_EQ(a.Get_VenueItems().Count(), b.Get_VenueItems().Count());
        double bottomA = 1, bottomB = 1;
        ExpectNear(ImpExtent(a, bottomA), ImpExtent(b, bottomB), 1e-6);
        EXPECT_NEAR(area(a), area(b), 1e-3 * area(a));   // bent quads cut along the other diagonal
        const TKPVenueItemBase& first = *a.Get_VenueItems().Get(0);
        // Only the Collada pairs get here: their planes come without an audience, and the number
        // in the first name is 101, not 1 as for STL.
        if (!p.alike) {
            EXPECT_EQ(first.Get_AudienceType(), kpa_NoAudience);
            EXPECT_TRUE(first.Get_NameStr().startsWith(QStringLiteral("Plane=101 "))) << first.Get_NameStr().toStdString();
        }
    }
    TKPVenue cube;
    bool recombinable = false;
    ASSERT_TRUE(OpenVenueFileByExt(RealModel("Collada/cube_UTF8BOM.dae"), recombinable, cube, HeadlessVenueMessages()));
    // Six sides of two triangles each.
    EXPECT_EQ(cube.Get_VenueItems().Count(), 12);
    EXPECT_TRUE(recombinable);
}

TEST_F(VenueImport, CoplanarNeighboursAreRecombinedIntoPolygons)
{
    const struct
    {
        const char* name;
        std::vector<TTriRec> tris;
        bool recombine;
        // The cube's 12 triangles become six squares, as only triangles in one plane are joined.
        // Two identical facets lie in one plane too, yet both stay as they are.
        std::vector<int> vertices; ///< of each plane, in order
    } cases[] = {
        {"square and lone triangle", ImpSquareAndLoneTriangle(), true, {4, 3}},
        {"recombination off", ImpSquareAndLoneTriangle(), false, {3, 3, 3}},
        {"cube: one square per side", StlCube(), true, {4, 4, 4, 4, 4, 4}},
        {"a facet written twice stays twice", {StlCube()[0], StlCube()[0]}, true, {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVenue venue;
        // Import_OpenFile does the merging here; OpenVenueFileByExt only reports whether a file is
        // suited to it.
        ASSERT_TRUE(venue.Import_OpenFile(c.recombine, false,
                                          Put(QStringLiteral("m.stl"), StlBinary(c.tris, uint32_t(c.tris.size()))),
                                          HeadlessVenueMessages()));
        std::vector<int> counts;
        for (const T3VectorVector& p : PolygonsOf(venue)) counts.push_back(int(p.size()));
        EXPECT_EQ(counts, c.vertices);
        for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i)
            EXPECT_EQ(venue.Get_VenueItems().Get(i)->Get_AudienceType(), kpa_Seated);
    }

    // the merged square keeps the area of its triangles and the first one's name
    TKPVenue venue;
    ASSERT_TRUE(venue.Import_OpenFile(true, false, Put(QStringLiteral("sq.stl"), StlBinary(ImpSquareAndLoneTriangle(), 3)),
                                      HeadlessVenueMessages()));
    // Two triangles sharing a diagonal make one plane with four corners, which takes the place of
    // the first of them in the list and its name as well.
    const TKPVenueItemBase& square = *venue.Get_VenueItems().Get(0);
    EXPECT_EQ(square.Get_NameStr(), QStringLiteral("Plane=1 "));
    double area = 0;
    // The sum runs over the triangles the merged plane is cut into, 4 * 4 = 16. A wrong outline or
    // overlapping triangles would change it.
    for (int32_t t = 0; t < square.Get_NumTris(); ++t) area += AreaTri(square.Get_Tri(t));
    EXPECT_NEAR(area, 16, 1e-9);
    // The merged plane needs an ID of its own among the planes that are left.
    EXPECT_NE(square.Get_ID(), venue.Get_VenueItems().Get(1)->Get_ID());

    // native files are not recombined
    const QString ovv = FDir.filePath(QStringLiteral("tris.ovv"));
    ASSERT_TRUE(SaveVenueFile(ovv, {venue.Get_VenueItems().Get(1), venue.Get_VenueItems().Get(1)}));
    TKPVenue native;
    ASSERT_TRUE(native.Import_OpenFile(true, false, ovv, HeadlessVenueMessages()));
    EXPECT_EQ(native.Get_VenueItems().Count(), 2);
}

TEST_F(VenueImport, EscapeDuringRecombinationLeavesThePlanes)
{
    TKPVenue venue;
    // a strip of 120 triangles in one plane
    for (int i = 0; i < 60; ++i) {
        // Square i spans x from i to i + 1 and is cut along the diagonal from (i,0) to (i+1,1).
        // Each square shares an edge with the next, so the 120 triangles can join into one 60 x 1
        // plane.
        const double x = i;
        venue.Add_ImportedVenueItemPoly(T3VectorVector{{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}}, kpa_Seated, 1, QString());
        venue.Add_ImportedVenueItemPoly(T3VectorVector{{x, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}}, kpa_Seated, 1, QString());
    }
    // Serves twice: to build the strip again after it was merged, and to check that the abort
    // changed nothing.
    const std::vector<T3VectorVector> before = PolygonsOf(venue);
    // an Escape from before the task is not its own
    ImpPressEscape();
    venue.Recombine_Tris();
    EXPECT_EQ(venue.Get_VenueItems().Count(), 1);
    venue.Clear_VenueItems();
    for (const T3VectorVector& p : before) venue.Add_ImportedVenueItemPoly(p, kpa_Seated, 1, QString());
    // Confirms that the rebuilt strip equals the first one; otherwise the comparison after the
    // abort would say nothing.
    ASSERT_EQ(PolygonsOf(venue), before);
    ImpPressEscapeWhileRunning();
    // Called directly, the abort arrives as an exception. The triangles must come through it in
    // the same order, without a half-finished merge.
    EXPECT_THROW(venue.Recombine_Tris(), EKTAbort);
    EXPECT_EQ(PolygonsOf(venue), before);
    // The hook took itself out at its first use, and the Escape noted then came before this run,
    // so the same strip now merges completely.
    venue.Recombine_Tris();
    ASSERT_EQ(venue.Get_VenueItems().Count(), 1);
    double bottom = 1;
    ExpectNear(ImpExtent(venue, bottom), T3Vector{60, 1, 0}, 1e-9);
}

TEST_F(VenueImport, ReplacingKeepsTheGroupsAddingTakesTheFirstPlanesScale)
{
    const QString stl = Put(QStringLiteral("pair.stl"), StlBinary(ImpSquareAndLoneTriangle(), 3));
    TKPVenue venue;
    ImpFillVenue(venue);
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    // An offset other than zero makes it visible which planes took over the scale and which kept
    // the identity.
    scale.Offset = {10, 0, 0};
    scale.ScaleFactor = 1;
    venue.Set_DataScale(scale);

    // Adding: the one old plane and three triangles make four. The new ones take the offset of the
    // first plane, so old and new share one scale.
    ASSERT_TRUE(venue.Import_OpenFile(false, true, stl, HeadlessVenueMessages()));
    ASSERT_EQ(venue.Get_VenueItems().Count(), 4);
    for (int32_t i = 0; i < 4; ++i) ExpectNear(venue.Get_VenueItems().Get(i)->Get_DataScale().Offset, T3Vector{10, 0, 0}, 0);
    TList all;
    // Collects from the venue as a whole and compares each pair once, so an imported plane may not
    // repeat an ID that was already in use.
    venue.Get_AllVenueItems(all);
    for (int32_t i = 0; i < all.Count(); ++i)
        for (int32_t j = i + 1; j < all.Count(); ++j)
            EXPECT_NE(all.Get<TKPVenueItemBase>(i)->Get_ID(), all.Get<TKPVenueItemBase>(j)->Get_ID());

    // Replacing drops the old planes together with their scale. The group stays, and the new
    // planes start with the identity scale.
    ASSERT_TRUE(venue.Import_OpenFile(false, false, stl, HeadlessVenueMessages()));
    EXPECT_EQ(venue.Get_VenueItems().Count(), 3);
    EXPECT_EQ(venue.Get_VenueGroups().Count(), 1);
    ExpectNear(venue.Get_VenueItems().Get(0)->Get_DataScale().Offset, T3Vector{0, 0, 0}, 0);   // the identity
}

TEST_F(VenueImport, DialogsAskWhatTheKindNeeds)
{
    // Set up before any dialog, because opening a file stores its folder, which is read back below
    // with Read_VenueDir.
    TTempSettingsEnv env;
    const QString stl = Put(QStringLiteral("pair.stl"), StlBinary(ImpSquareAndLoneTriangle(), 3));
    TKPVenueFileDialogRequest asked;
    int shown = 0;
    QString answer;
    // Stands in for the file dialog. The request is copied before it is changed, so "asked" holds
    // what the program proposed, not what the user chose. An empty answer plays the user
    // cancelling; otherwise the file and entry 4 are returned.
    SetVenueFileDialogHook([&](TKPVenueFileDialogRequest& r) {
        asked = r;
        ++shown;
        if (answer.isEmpty()) return false;
        r.FileName = answer;
        r.FilterIndex = 4;
        return true;
    });

    TKPVenue venue;
    bool recombinable = false;
    EXPECT_FALSE(OpenVenueFileDialog(true, recombinable, venue, HeadlessVenueMessages())) << "cancelled";
    EXPECT_EQ(asked.Title, QStringLiteral("Open and Adding to Venue"));
    EXPECT_FALSE(asked.Save);
    // DXF plans are offered with the other venue files
    EXPECT_EQ(asked.Filter, QStringLiteral("Venue files (*.ovv;*.dae;*.kmz;*.stl;*.dxf;*.xar;*.xfc)|*.ovv;*.dae;*.kmz;"
                                           "*.stl;*.dxf;*.xar;*.xfc|Orva (*.ovv;*.ovz)|*.ovv;*.ovz|Collada (*.dae)|*.dae|"
                                           "3D Systems (*.stl)|*.stl|AutoCad (*.dxf)|*.dxf|Ease Audience/Face "
                                           "(*.xar;*.xfc)|*.xar;*.xfc|Text (*.txt)|*.txt"));
    EXPECT_EQ(asked.FilterIndex, 1);
    // The entry is remembered only after a file was chosen, so cancelling leaves it at 1.
    EXPECT_EQ(Get_VenueOpenFilterIndex(), 1);

    answer = stl;
    ASSERT_TRUE(OpenVenueFileDialog(false, recombinable, venue, HeadlessVenueMessages()));
    EXPECT_EQ(asked.Title, QStringLiteral("Open and Replacing Venue"));
    EXPECT_TRUE(recombinable);
    EXPECT_EQ(venue.Get_VenueItems().Count(), 3);
    // Entry 4 came from the hook; the request itself had proposed entry 1.
    EXPECT_EQ(Get_VenueOpenFilterIndex(), 4);
    EXPECT_EQ(QDir(Read_VenueDir()).absolutePath(), QDir(FDir.path()).absolutePath());
    // Opens the same file once more just to see the request, which now has to propose the
    // remembered entry.
    OpenVenueFileDialog(false, recombinable, venue, HeadlessVenueMessages());
    EXPECT_EQ(asked.FilterIndex, 4) << "the entry chosen last";

    const struct
    {
        TKPVenueExportTypes kind;
        const char* filter;
        const char* ext;
        const char* file;
    } exports[] = {{vex_EaseFace, "Ease Face files (*.xfc)|*.xfc", "xfc", "out.xfc"},
                   {vex_DXFLines, "AutoCad Lines (*.dxf)|*.dxf", "dxf", "out.dxf"}};
    // The venue still holds the three triangles of the STL file, so both exports have planes to
    // write.
    for (const auto& e : exports) {
        SCOPED_TRACE(e.ext);
        answer = FDir.filePath(QString::fromLatin1(e.file));
        ASSERT_TRUE(venue.ExportFile(e.kind, false));
        EXPECT_TRUE(asked.Save);
        EXPECT_EQ(asked.Filter, QString::fromLatin1(e.filter));
        EXPECT_EQ(asked.DefaultExt, QString::fromLatin1(e.ext));
        // The hook only names the file; that it exists shows that the export went on to write it.
        EXPECT_TRUE(QFile::exists(answer));
    }
    // Counted from 0 again, since the dialogs above have already raised it.
    shown = 0;
    EXPECT_FALSE(ExportVenueFile(static_cast<TKPVenueExportTypes>(7), false, venue));
    EXPECT_EQ(shown, 0) << "no dialog for another kind";
}
