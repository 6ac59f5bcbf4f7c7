// The text venue files: INI-style planes, ".mesh" triangle text and EASE
// geometry (reading, the block parser, the faces export and its round
// trip), their 8-bit code page, and that a broken file leaves the venue as
// it was with a message.
#include "VenueFileTestMessages.h"
#include "KP_Common.h"
#include "KP_Venue.h"
#include "KP_VenueItemPoly.h"
#include "KP_Venue_Filer.h"
#include "Platform/Exception.h"
#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"

#include "GlobalGuard.h"
#include "TestChecks.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace {

/// A plane as a test expects it.
struct TTextPlaneExpect
{
    // The defaults equal what the INI reader gives a plane without the matching keys: seated,
    // group 1, no name. A case can therefore list only the vertices when nothing else matters to
    // it.
    TTextPlaneExpect(T3VectorVector aVertices = {}, TKPAudienceTypes aAudience = kpa_Seated, int32_t aGroup = 1,
                     QString aName = QString())
        : Vertices(std::move(aVertices)), Audience(aAudience), Group(aGroup), Name(std::move(aName))
    {
    }
    T3VectorVector Vertices;
    TKPAudienceTypes Audience = kpa_Seated;
    int32_t Group = 1;
    QString Name;
};

// The message log and the key state outlive a single test, so both are cleared before and after
// each one. The expected coordinates are in metres unless a test changes UnitType itself.
class VenueTextFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessMsgBox::Clear();
        ResetKeyState();
    }
    void TearDown() override
    {
        HeadlessMsgBox::Clear();
        ResetKeyState();
    }
    // Joins the texts of the logged boxes with a bar, so an empty result stands for "no message
    // shown". It covers everything since the last Clear, which is why the loops over broken files
    // clear the log for each case.
    static QString BoxTexts()
    {
        QStringList texts;
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) texts << r.Text;
        return texts.join(QStringLiteral("|"));
    }
    QString Write(const QString& aName, const QByteArray& aBytes) { return WriteFile(FDir, aName, aBytes); }
    /// A venue holding one plane before the import.
    static void AddExisting(TKPVenue& aVenue)
    {
        // Standing, group 9 and the name "old" differ from what the readers under test assign, so
        // a plane that was replaced or rewritten would not pass for this one.
        aVenue.Add_ImportedVenueItemPoly(T3VectorVector{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kpa_Standing, 9,
                                         QStringLiteral("old"));
    }
    // Compares planes and corners by position, so the order of the planes and the first corner of
    // each count too. The size checks are ASSERTs because the indexing after them relies on equal
    // sizes; a failing one leaves only this helper, and the calling test goes on.
    static void ExpectPlanes(const TKPVenue& aVenue, const std::vector<TTextPlaneExpect>& aPlanes)
    {
        ASSERT_EQ(aVenue.Get_VenueItems().Count(), int32_t(aPlanes.size()));
        for (size_t i = 0; i < aPlanes.size(); ++i) {
            SCOPED_TRACE(i);
            const TKPVenueItemBase& vi = *aVenue.Get_VenueItems().Get(int32_t(i));
            EXPECT_EQ(vi.Get_VenueItemType(), vit_Polygon);
            T3VectorVector v;
            vi.Get_Vertices(v);
            ASSERT_EQ(v.size(), aPlanes[i].Vertices.size());
            // Converted feet are products of doubles, so corners are compared within 1e-9 m and
            // not for equality.
            for (size_t k = 0; k < v.size(); ++k) ExpectNear(v[k], aPlanes[i].Vertices[k], 1e-9);
            EXPECT_EQ(vi.Get_AudienceType(), aPlanes[i].Audience);
            EXPECT_EQ(vi.Get_GroupIndex(), aPlanes[i].Group);
            EXPECT_EQ(vi.Get_NameStr(), aPlanes[i].Name);
        }
    }

    QTemporaryDir FDir;
    TGlobalGuard<TKPUnitTypes> FUnits{UnitType, kpu_Meter};
};

// ---------------------------------------------------------------- INI planes

struct TIniPlanesCase
{
    const char* Name;
    QByteArray Text;
    // In file order and in metres, whatever unit the text declares.
    std::vector<TTextPlaneExpect> Planes;
};

// A section gives a plane even without vertices. A missing Audience means seated, but an unknown
// word such as Balcony means kpa_NoAudience, and Show=0 wins over Audience=standing and disables
// the plane.
TEST_F(VenueTextFiles, IniPlanesAreReadByTheirKeys)
{
    const double ft = 0.3048;
    // Numbers missing from a vertex come from the one before it, in the file's unit: 1,1,1 then
    // "2" then "2,3" gives (2,1,1) and (2,3,1) feet, and only then the conversion. Carrying over
    // converted values would scale them twice. The byte 0x80 is the euro sign in Windows-1252 but
    // a control character in Latin-1, so the last case tells the two code pages apart.
    const std::vector<TIniPlanesCase> cases = {
        {"feet converted to metres",
         "[Control]\nUnitType=1\n[Plane1]\nVertex0=0,0,0\nVertex1=1,0,0\nVertex2=1,1,0\n",
         {{{{0, 0, 0}, {ft, 0, 0}, {ft, ft, 0}}}}},
        {"fewer numbers keep the others as written",
         "[Control]\nUnitType=1\n[Plane1]\nVertex0=1,1,1\nVertex1=2\nVertex2=2,3\n",
         {{{{ft, ft, ft}, {2 * ft, ft, ft}, {2 * ft, 3 * ft, ft}}}}},
        {"audience, show, name and group",
         "[Plane A]\nAnnotation=Stage\nGroupIndex=4\nVertex0=0,0,1\n"
         "[Plane B]\nAudience=standing\nShow=0\n"
         "[Plane C]\naudience=surface\nvertex0 = 1, 2, 3\n"
         "[Plane D]\nAudience=Balcony\n",
         {{{{0, 0, 1}}, kpa_Seated, 4, QStringLiteral("Stage")},
          {{}, kpa_Disabled},
          {{{1, 2, 3}}, kpa_Surface},
          {{}, kpa_NoAudience}}},
        {"vertex keys end at the first gap or empty value",
         "[Plane1]\nVertex0=0,0,0\nVertex1=1,0,0\nVertex3=1,1,0\n[Plane2]\nVertex0=5,5,5\nVertex1=\nVertex2=1,1,1\n",
         {{{{0, 0, 0}, {1, 0, 0}}}, {{{5, 5, 5}}}}},
        {"only sections beginning with Plane as written",
         "[Control]\nUnitType=0\n[plane1]\nVertex0=1,1,1\n[PlaneX]\nVertex0=2,2,2\n[Floor]\nVertex0=3,3,3\n",
         {{{{2, 2, 2}}}}},
        {"Windows-1252 names", "[Plane1]\nAnnotation=B\xfchne \x80 1\n",
         {{{}, kpa_Seated, 1, QStringLiteral("B\u00fchne \u20ac 1")}}},
    };
    for (const TIniPlanesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPVenue venue;
        // All cases reuse one file name, so Write has to replace the earlier text before the
        // reader opens the file; the venue is new for each case.
        EXPECT_TRUE(ImportPlanesIni(Write(QStringLiteral("planes.txt"), c.Text), venue, HeadlessVenueMessages()));
        EXPECT_EQ(BoxTexts(), QString());
        ExpectPlanes(venue, c.Planes);
    }
}

// Shared by the INI and the mesh tests of broken files.
struct TTextErrorCase
{
    const char* Name;
    QByteArray Text;
    const char* Reason; ///< part of the message after the file name
};

TEST_F(VenueTextFiles, BrokenIniFilesLeaveTheVenueAsItWas)
{
    QByteArray many = "[Plane1]\n";
    // The loop includes MaxStoredVertices itself, so the section holds one vertex more than the
    // limit. The keys are numbered without a gap, since reading would otherwise end early and miss
    // the excess.
    for (int k = 0; k <= MaxStoredVertices; ++k) many += "Vertex" + QByteArray::number(k) + "=1,2,3\n";
    // In the case of the later plane the first section is valid, which shows that planes already
    // read are not added once a later one fails. "nan" needs a check of its own because Qt's
    // number conversion accepts it.
    const std::vector<TTextErrorCase> cases = {
        {"not a text file", QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f", 10),
         "This file seems not to be a text-file."},
        {"malformed number in a later plane", "[Plane1]\nVertex0=1,2,3\n[Plane2]\nVertex0=1,2x,3\n",
         "'2x' is not a valid floating point value"},
        {"number that is not finite", "[Plane1]\nVertex0=1,nan,3\n", "is not a valid floating point value"},
        {"unknown unit", "[Control]\nUnitType=7\n[Plane1]\nVertex0=1,2,3\n", "Unknown unit type 7."},
        {"more vertices than a project holds", many, "has more than 10000 vertices"},
    };
    for (const TTextErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HeadlessMsgBox::Clear();
        TKPVenue venue;
        AddExisting(venue);
        const QString name = Write(QStringLiteral("broken.txt"), c.Text);
        EXPECT_FALSE(ImportPlanesIni(name, venue, HeadlessVenueMessages()));
        // The message starts with a fixed phrase, names the file and holds the reason, and the
        // three parts are checked separately.
        EXPECT_TRUE(BoxTexts().startsWith(QStringLiteral("Unable to open file "))) << BoxTexts().toStdString();
        EXPECT_TRUE(BoxTexts().contains(name));
        EXPECT_TRUE(BoxTexts().contains(QLatin1String(c.Reason))) << BoxTexts().toStdString();
        // The whole plane is compared, not just the count, so a replaced or altered plane would be
        // noticed as well.
        ExpectPlanes(venue, {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kpa_Standing, 9, QStringLiteral("old")}});
    }
}

// ---------------------------------------------------------------- mesh text

struct TMeshTextCase
{
    const char* Name;
    QByteArray Text;
    // One triangle per line of text, with its corners already moved onto the sphere and in outward
    // order.
    std::vector<T3VectorVector> Corners;
};

TEST_F(VenueTextFiles, MeshLinesBecomeTrianglesOnTheSphereFacingOutwards)
{
    const double r = 30;
    // Each coordinate of a corner on the space diagonal at radius 30: (2,2,2) has length 3.464,
    // and 2 * 30 / 3.464 = 17.32 = 30 / sqrt(3).
    const double d = 30 / std::sqrt(3.0);
    // The corners 0,1,0 / 1,0,0 / 0,0,1 have the normal (-1,-1,-1), towards the origin, so the
    // first two change places. Missing numbers are filled in before the scaling: "0,0,1" then "1"
    // then "0,1" gives (1,0,1) and (0,1,1), whose coordinates of 1 become 30 / sqrt(2) = 21.2. A
    // corner at the origin has no direction to be scaled along and keeps its place.
    const std::vector<TMeshTextCase> cases = {
        {"outward triangle kept in order", "\"1,0,0\",\"0,1,0\",\"0,0,1\"\n", {{{r, 0, 0}, {0, r, 0}, {0, 0, r}}}},
        {"inward triangle turned", "\"0,1,0\",\"1,0,0\",\"0,0,1\"\n", {{{r, 0, 0}, {0, r, 0}, {0, 0, r}}}},
        {"blank separated fields, far corners pulled in", "\"2,2,2\" \"0,5,0\" \"0,0,9\"\n",
         {{{d, d, d}, {0, r, 0}, {0, 0, r}}}},
        {"fewer numbers keep the previous corner's", "\"0,0,1\",\"1\",\"0,1\"\r\n\r\n\r\n",
         {{{0, 0, r}, {r / std::sqrt(2.0), 0, r / std::sqrt(2.0)}, {0, r / std::sqrt(2.0), r / std::sqrt(2.0)}}}},
        {"a corner at the origin stays there", "\"0,0,0\",\"1,0,0\",\"0,1,0\"\n", {{{0, 0, 0}, {r, 0, 0}, {0, r, 0}}}},
    };
    for (const TMeshTextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPVenue venue;
        EXPECT_TRUE(ImportMeshText(Write(QStringLiteral("a.mesh"), c.Text), venue, HeadlessVenueMessages()));
        EXPECT_EQ(BoxTexts(), QString());
        std::vector<TTextPlaneExpect> planes;
        // A mesh plane is named after its line, counted from 0, while group and audience are the
        // same for all of them.
        for (size_t i = 0; i < c.Corners.size(); ++i)
            planes.push_back({c.Corners[i], kpa_Surface, 1, QString::number(i)});
        ExpectPlanes(venue, planes);
    }
}

TEST_F(VenueTextFiles, MeshFilesNameEveryLineAndRefuseBrokenOnes)
{
    QByteArray five;
    // The first corners (1,0,0) to (5,0,0) all land on (30,0,0), so the five triangles coincide
    // after scaling. Five planes are still expected: equal triangles are neither merged nor
    // dropped.
    for (int i = 0; i < 5; ++i) five += "\"" + QByteArray::number(i + 1) + ",0,0\",\"0,1,0\",\"0,0,1\"\n";
    TKPVenue venue;
    ASSERT_TRUE(ImportMeshText(Write(QStringLiteral("five.mesh"), five), venue, HeadlessVenueMessages()));
    ASSERT_EQ(venue.Get_VenueItems().Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(venue.Get_VenueItems().Get(i)->Get_NameStr(), QString::number(i));
        EXPECT_EQ(venue.Get_VenueItems().Get(i)->Get_GroupIndex(), 1);
        EXPECT_EQ(venue.Get_VenueItems().Get(i)->Get_AudienceType(), kpa_Surface);
    }

    const std::vector<TTextErrorCase> cases = {
        {"a blank line between triangles", "\"1,0,0\",\"0,1,0\",\"0,0,1\"\n\n\"1,0,0\",\"0,1,0\",\"0,0,1\"\n",
         "Line 1 holds fewer than three corners."},
        {"two corners", "\"1,0,0\",\"0,1,0\",\"0,0,1\"\n\"1,0,0\",\"0,1,0\"\n", "Line 1 holds fewer than three corners."},
        {"malformed number", "\"1,0,0\",\"0,1,0\",\"0,0,one\"\n", "'one' is not a valid floating point value"},
    };
    for (const TTextErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HeadlessMsgBox::Clear();
        TKPVenue broken;
        AddExisting(broken);
        const QString name = Write(QStringLiteral("broken.mesh"), c.Text);
        EXPECT_FALSE(ImportMeshText(name, broken, HeadlessVenueMessages()));
        EXPECT_TRUE(BoxTexts().startsWith(QStringLiteral("Unable to open file ")));
        EXPECT_TRUE(BoxTexts().contains(QLatin1String(c.Reason))) << BoxTexts().toStdString();
        // Two of the broken files start with a valid triangle, so a count of 1 also shows that
        // nothing was added before the error was found.
        EXPECT_EQ(broken.Get_VenueItems().Count(), 1);
    }

    // A file that is no text goes to the caller, who shows it.
    HeadlessMsgBox::Clear();
    TKPVenue binary;
    // The length is passed because the data begins with a zero byte, at which a plain C string
    // would end.
    const QString name = Write(QStringLiteral("b.mesh"), QByteArray("\x00\x01\x02", 3));
    // Unlike a bad number or a missing corner, which give a box and false, this error leaves
    // ImportMeshText as an exception, so no box may have been logged.
    try {
        ImportMeshText(name, binary, HeadlessVenueMessages());
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("This file seems not to be a text-file."));
    }
    EXPECT_EQ(binary.Get_VenueItems().Count(), 0);
    EXPECT_EQ(BoxTexts(), QString());
}

// ---------------------------------------------------------------- EASE

struct TEaseParseCase
{
    const char* Name;
    QStringList Lines;
    // The first entry of a block is its name, the rest are its data lines exactly as written,
    // outer blanks included.
    std::vector<QStringList> Blocks;
    TKPUnitTypes Unit;
};

TEST_F(VenueTextFiles, EaseTextSplitsIntoBlocks)
{
    // A block opens at Label or Material and ends at End, at the next such line or at the end of
    // the text; a missing name becomes one blank. Inside an open block a LengthUnit line is plain
    // data, so in the third case it lands in the block and the unit stays metres. A unit line that
    // is incomplete, has an extra field or names another unit has no effect.
    const std::vector<TEaseParseCase> cases = {
        {"faces file",
         {"\"FileType\",\"Faces\"", "\"Format\",4.0", "\"LengthUnit\",\"m\"", ";", "\"Material\",\"A\"", "1,2,3",
          "4,5,6", "\"End\""},
         {{"A", "1,2,3", "4,5,6"}},
         kpu_Meter},
        {"comments and blanks inside blocks, keywords in any case",
         {"label,Floor", "  ", "; a comment", " 1,2,3 ", "END", "LENGTHUNIT ft"},
         {{"Floor", " 1,2,3 "}},
         kpu_Feet},
        {"a block without End and one without name",
         {"\"Label\",\"One\"", "1,1,1", "\"Material\"", "2,2,2", "\"LengthUnit\",\"ft\""},
         {{"One", "1,1,1"}, {" ", "2,2,2", "\"LengthUnit\",\"ft\""}},
         kpu_Meter},
        {"unit lines of other forms",
         {"\"LengthUnit\",\"ft\",\"x\"", "\"LengthUnit\",\"yd\"", "\"LengthUnit\""},
         {},
         kpu_Meter},
    };
    for (const TEaseParseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<QStringList> blocks;
        // Starting at metres makes the case that expects feet prove that the parser changed the
        // unit.
        TKPUnitTypes unit = kpu_Meter;
        ParseEaseBlocks(c.Lines, blocks, unit);
        EXPECT_EQ(blocks, c.Blocks);
        EXPECT_EQ(unit, c.Unit);
    }
}

TEST_F(VenueTextFiles, EaseFilesGivePlanesWithoutAudienceOnTheFloor)
{
    const double ft = 0.3048;
    // "Short" has only two points and gives no plane, yet it uses up group 1, so Stage gets 2 and
    // Roof 3. "10,10" and "1,2" take their height from the point before. Roof has no End and is
    // closed by the end of the file.
    const QByteArray text = "\"LengthUnit\",\"ft\"\n"
                            "\"Label\",\"Short\"\n1,1,5\n2,2,5\n\"End\"\n"
                            "\"Label\",\"Stage\"\n0,0,10\n10,0,10\n10,10\n; comment\n\n\"End\"\n"
                            "\"Material\",\"Roof\"\n0,0,20\n1,0,20\n1,1,21\n1,2\n";
    TKPVenue venue;
    ASSERT_TRUE(ImportEaseFile(Write(QStringLiteral("room.xfc"), text), venue, HeadlessVenueMessages()));
    EXPECT_EQ(BoxTexts(), QString());
    // The floor is the lowest point of the planes that were kept: 10 ft, not the 5 ft of the
    // skipped block. Stage thus goes to 0, and Roof from 20 and 21 ft to 10 and 11 ft.
    ExpectPlanes(venue,
                 {{{{0, 0, 0}, {10 * ft, 0, 0}, {10 * ft, 10 * ft, 0}}, kpa_NoAudience, 2, QStringLiteral("Stage")},
                  {{{0, 0, 10 * ft}, {ft, 0, 10 * ft}, {ft, ft, 11 * ft}, {ft, 2 * ft, 11 * ft}},
                   kpa_NoAudience,
                   3,
                   QStringLiteral("Roof")}});

    HeadlessMsgBox::Clear();
    TKPVenue broken;
    AddExisting(broken);
    // Block A is complete and valid; block B fails because its "Color" line is no keyword and is
    // read as a point. Nothing of A may reach the venue.
    const QString name = Write(QStringLiteral("broken.xar"), "\"Label\",\"A\"\n0,0,0\n1,0,0\n1,1,0\n\"Label\",\"B\"\n"
                                                             "0,0,0\n1,0,0\n\"Color\",\"Red\"\n");
    EXPECT_FALSE(ImportEaseFile(name, broken, HeadlessVenueMessages()));
    EXPECT_TRUE(BoxTexts().startsWith(QStringLiteral("Unable to open file ")));
    EXPECT_TRUE(BoxTexts().contains(QStringLiteral("is not a valid floating point value")))
        << BoxTexts().toStdString();
    ExpectPlanes(broken, {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kpa_Standing, 9, QStringLiteral("old")}});
}

TEST_F(VenueTextFiles, EaseFacesExportReadsBackWithTheSamePlanes)
{
    TKPVenue venue;
    const T3VectorVector stage{{0, 0, 0}, {8, 0, 0}, {8, 6, 0.5}, {0, 6, 0.5}};
    // The 1e-7 tests the number format: written as 0 it would be off by more than the 1e-9 that
    // ExpectPlanes allows. The lowest point of both planes together is at height 0, so reading
    // back does not shift them.
    const T3VectorVector roof{{-1, -1, 7.25}, {9, -1, 7.25}, {4, 1e-7, 9}};
    venue.Add_ImportedVenueItemPoly(stage, kpa_Seated, 1, QStringLiteral("Stage"));
    venue.Add_ImportedVenueItemPoly(roof, kpa_NoAudience, 2, QStringLiteral("Roof"));
    const QString name = FDir.filePath(QStringLiteral("out.xfc"));
    ASSERT_TRUE(ExportEaseFaces(name, false, venue));
    const QString written = QString::fromLatin1(ReadFile(name));
    EXPECT_TRUE(written.startsWith(QStringLiteral(";  EASE 4.0  ")));
    EXPECT_TRUE(written.contains(QStringLiteral("\r\n\"FileType\",\"Faces\"\r\n\"Format\",4.0\r\n\"LengthUnit\",\"m\"\r\n")));
    EXPECT_TRUE(written.contains(QStringLiteral(";  Exported on ")));
    // The corners are written last to first, so the stage starts with its fourth one, and numbers
    // carry no trailing zeros.
    EXPECT_TRUE(written.contains(QStringLiteral("\"Material\",\"A\"\r\n0,6,0.5\r\n8,6,0.5\r\n8,0,0\r\n0,0,0\r\n\"End\"")))
        << written.toStdString();

    TKPVenue back;
    ASSERT_TRUE(ImportEaseFile(name, back, HeadlessVenueMessages()));
    // The reader keeps the order of the file, so planes come back with the reversed order of the
    // export. The audience and the names do not survive either: planes return without audience,
    // named after the material "A", with groups counted anew.
    const auto reversed = [](T3VectorVector v) { return T3VectorVector(v.rbegin(), v.rend()); };
    ExpectPlanes(back, {{reversed(stage), kpa_NoAudience, 1, QStringLiteral("A")},
                        {reversed(roof), kpa_NoAudience, 2, QStringLiteral("A")}});

    // In feet the file still holds metres; only active planes when asked.
    {
        TGlobalGuard<TKPUnitTypes> feet{UnitType, kpu_Feet};
        TKPVenue inFeet;
        inFeet.Add_ImportedVenueItemPoly(T3VectorVector{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kpa_NoAudience, 1,
                                         QString());
        ASSERT_TRUE(ExportEaseFaces(name, false, inFeet));
        // The corners were given in feet: the third one, (0,1,0), is written first as 0,0.3048,0.
        EXPECT_TRUE(QString::fromLatin1(ReadFile(name)).contains(QStringLiteral("0,0.3048,0\r\n0.3048,0,0\r\n0,0,0\r\n")));
        // A plane without audience does not count as active, so this file ends right after its
        // header.
        ASSERT_TRUE(ExportEaseFaces(name, true, inFeet));
        EXPECT_TRUE(QString::fromLatin1(ReadFile(name)).endsWith(QStringLiteral("\"LengthUnit\",\"m\"\r\n")));
    }

    // A file that cannot be written is reported.
    const QString raised =
        SaveFailure([&] { return ExportEaseFaces(FDir.filePath(QStringLiteral("missing/out.xfc")), false, venue); });
    // Nothing creates the folder "missing" in FDir, so the file cannot be opened for writing.
    EXPECT_TRUE(raised.startsWith(QStringLiteral("Unable to save file "))) << raised.toStdString();
}

} // namespace
