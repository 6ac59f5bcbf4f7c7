// The native venue file: its layout, the round trip of every plane kind,
// unit conversion on opening, the older records and the older plain form,
// the messages of foreign, empty and damaged files, that Escape or a
// failing writer leaves the previous file as it was, and the venue's own
// saving and opening.
#include "VenueFileTestMessages.h"
#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_Venue.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "KP_Venue_Filer.h"
#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"
#include "Platform/codecs/ZipArchive.h"
#include "W_Stream.h"

#include "FullDisk.h"
#include "GlobalGuard.h"
#include "LegacyVenueBlocks.h"
#include "StreamTestUtils.h"
#include "TempSettingsEnv.h"
#include "TestChecks.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString UnableToOpen = QStringLiteral("Unable to open file ");
const QString Foreign =
    QStringLiteral("File seems to be created by another program or by a new version of this application.");

/// A quad, a polygon, a wall and a sphere, with names and groups.
struct TFourPlanes
{
    // The tests compare saved and reopened planes by position, so the sphere has to stay last in
    // All(): it yields no plane on opening, and further forward it would shift the planes after
    // it.
    TKPVenueItemQuad Quad{T3Vector{0, 0, 0}, kpa_Seated, 1, QStringLiteral("Q")};
    TKPVenueItemPoly Poly{T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 6, 1}, {0, 4, 1}}, kpa_Standing, 2,
                          QStringLiteral("P"), false};
    TKPVenueItemWall Wall{T3Vector{1, 2, 0}, kpa_Surface, 3, QStringLiteral("W")};
    TKPVenueItemSphere Sphere{T3Vector{0, 0, 5}, kpa_Surface, 4, QStringLiteral("S")};
    std::vector<TKPVenueItemBase*> All() { return {&Quad, &Poly, &Wall, &Sphere}; }
};

/// Clears the boxes answered so far and the Escape state, before and after.
class VenueFiler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The box log and the key state are shared by the whole process, so a press or a box left
        // by one test would otherwise count in the next.
        HeadlessMsgBox::Clear();
        ResetKeyState();
    }
    void TearDown() override
    {
        HeadlessMsgBox::Clear();
        ResetKeyState();
    }
    static QStringList Boxes()
    {
        QStringList texts;
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) texts << r.Text;
        return texts;
    }
    static void PressEscape()
    {
        // Down and up again: the press has to be remembered after the key is released, because the
        // task under test looks at the key only later.
        NoteKeyState(VK::Escape, true);
        NoteKeyState(VK::Escape, false);
    }
    /// Escape pressed while the task runs: at its first look at the key.
    static void PressEscapeWhileRunning()
    {
        // The hook takes itself out before it presses, so it fires once. Looks at other keys pass
        // without effect and leave it in place, waiting for the first look at Escape.
        SetKeyPollHook([](int vk) {
            if (vk != VK::Escape) return;
            SetKeyPollHook({});
            PressEscape();
        });
    }
    // Hidden files are listed as well, so a leftover temporary file with a dotted name would show
    // up in the comparisons.
    QStringList Files() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }
    QString Path(const QString& aName) const { return FDir.filePath(aName); }
    /// The planes of a venue file opened into a list, as into a venue without scaling.
    static ::testing::AssertionResult OpenInto(const QString& aPath, TObjListOf<TKPVenueItemBase>& aItems)
    {
        TKPDataScaleRec scale;
        InitDataScaleRec(scale);
        TKPVenueItemListTarget target(aItems, scale);
        // A failure is reported here only as not opened; the reason stands in the box log, which
        // Boxes() gives.
        if (OpenVenueFile(aPath, target, HeadlessVenueMessages())) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not opened";
    }

    QTemporaryDir FDir;
    TGlobalGuard<TKPUnitTypes> FUnits{UnitType, kpu_Meter};
};

/// A record whose writer writes part of its block, then fails.
class TFailingRecord : public TKPVenueItemStreamObj
{
public:
    void StreamWriter(TWStreamer& S) const override
    {
        // The block is begun and never ended: the exception leaves while half a record is in the
        // stream, and the previous file must survive exactly that.
        S.WriteBegin(5);
        S.WriteInt(0);
        throw Exception(QStringLiteral("disk full"));
    }
};

/// A stream of venue records written by hand, with the given identification.
QByteArray HandVenueStream(const QString& aIdent, const std::function<void(TWStreamer&)>& aRecords, int32_t aCount)
{
    // The order is fixed: principal version, a block of version 2, program version with
    // identification, count, records and a closing flag. A reader takes these one after another
    // without names, so a step moved or left out makes the rest unreadable.
    auto S = TWStreamer::Create_Memory();
    S->WritePrincipalFileVersion();
    S->WriteBegin(2);
    S->WritePrgVersion(aIdent);
    // aCount is written as given and not compared with what aRecords writes, so a caller can
    // announce 1000000 records and supply none.
    S->WriteInt(aCount);
    aRecords(*S);
    S->WriteBoolean(false);
    S->WriteEnd();
    return BytesOf(*S);
}

// The entry name is separate from the file's, so that archives whose entry is called something
// else can be made. The path comes back so that a call can stand where a path is expected.
QString VenueZipOf(const QString& aPath, const QString& aEntryName, const QByteArray& aData)
{
    TZipWriter w(aPath);
    w.AddDeflated(aEntryName, aData);
    w.Commit();
    return aPath;
}

} // namespace

TEST_F(VenueFiler, EntryIsNamedByTheFileAndStartsWithTheHeaders)
{
    TFourPlanes planes;
    const QString path = Path(QStringLiteral("hall.ovv"));
    ASSERT_TRUE(SaveVenueFile(path, planes.All()));
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(Files(), QStringList{QStringLiteral("hall.ovv")});

    TZipReader zip(path);
    ASSERT_EQ(zip.Count(), 1);
    EXPECT_EQ(zip.EntryName(0), QStringLiteral("hall.ovv"));
    const QByteArray entry = zip.ReadEntry(0);
    // The text is 21 characters long and starts after the first four bytes; it is checked in the
    // raw bytes before the streamer reads the same header.
    EXPECT_EQ(entry.mid(4, 21), QByteArray("KTTeam File 000 1.000"));
    auto S = StreamerOf(entry);
    EXPECT_TRUE(S->ReadPrincipalFileVersion(false));
    EXPECT_EQ(S->ReadBegin(2), 2);
    QString s;
    S->ReadString(s);
    EXPECT_FALSE(s.isEmpty()) << "program version";
    S->ReadString(s);
    EXPECT_EQ(s, QStringLiteral("Orva Venue 000 3.000"));
    int32_t count = 0;
    S->ReadInt(count);
    EXPECT_EQ(count, 4) << "the sphere is written too";
}

TEST_F(VenueFiler, PlanesReopenWithoutTheSphere)
{
    TFourPlanes planes;
    QImage pic(8, 4, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    TKPVenuePicCtrlRec ctrl;
    InitVenuePicCtrlRec(ctrl);
    ctrl.Alpha = 0.5;
    // Importing the picture also takes the audience away from the polygon: it was made as
    // kpa_Standing, yet both the source and the reopened plane are expected as kpa_NoAudience
    // below.
    planes.Poly.Picture_SetParam_Import(&pic, ctrl, 0, QStringLiteral("floor.png"));
    const QString path = Path(QStringLiteral("v.ovv"));
    ASSERT_TRUE(SaveVenueFile(path, planes.All()));

    TObjListOf<TKPVenueItemBase> items;
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    TKPVenueItemListTarget target(items, scale);
    ASSERT_TRUE(OpenVenueFile(path, target, HeadlessVenueMessages()));
    EXPECT_TRUE(Boxes().isEmpty());
    ASSERT_EQ(items.Count(), 3);
    // Planes 0 to 2 correspond to these three; the sphere was the fourth record and yields no
    // plane.
    const TKPVenueItemBase* sources[] = {&planes.Quad, &planes.Poly, &planes.Wall};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TKPVenueItemBase& got = *items.Get(i);
        const TKPVenueItemBase& was = *sources[i];
        EXPECT_EQ(got.Get_VenueItemType(), was.Get_VenueItemType());
        EXPECT_EQ(got.Get_NameStr(), was.Get_NameStr());
        EXPECT_EQ(got.Get_GroupIndex(), was.Get_GroupIndex());
        EXPECT_EQ(got.Get_AudienceType(), was.Get_AudienceType());
        T3VectorVector a, b;
        got.Get_Vertices(a);
        was.Get_Vertices(b);
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) ExpectNear(a[k], b[k], 1e-9);
    }
    const TKPVenueItemBase& poly = *items.Get(1);
    ASSERT_TRUE(poly.Has_Picture());
    EXPECT_EQ(poly.Get_Bitmap()->size(), pic.size());
    EXPECT_EQ(poly.Get_BitmapName(), QStringLiteral("floor.png"));
    EXPECT_DOUBLE_EQ(poly.Get_VenuePicCtrl().Alpha, 0.5);
    EXPECT_EQ(poly.Get_AudienceType(), kpa_NoAudience) << "a plane with a picture is no audience";
}

TEST_F(VenueFiler, AQuadrangleComesBackWithItsFourCornersAndItsShape)
{
    struct TCase
    {
        const char* Name;
        double W1, W2, D, dH, Rot;
        TKPVenueAnchorTypes Anchor;
        bool Trapezoid;
        const char* Dimensions;   ///< what the planes tree shows of it
    };
    // The first two cases have unequal widths, 26 and 34 or 30 and 10.25; the third has 20 for
    // both and is no trapezoid. Angles and anchors differ too, so corners that come back right
    // only for one anchor or for an unturned quadrangle would be noticed.
    const TCase cases[] = {
        {"a balcony widening to the back", 26, 34, 12, 3.5, 30, vat_P12, true, "W1 = 26.00,  W2 = 34.00,  D = 12.00"},
        {"narrowing and turned about its centre", 30, 10.25, 8, 1, 247.5, vat_PG, true, "W1 = 30.00,  W2 = 10.25"},
        {"a rectangle, turned", 20, 20, 32, 2, 47.3, vat_P3, false, "W = 20.00,  D = 32.00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPVenueQuadParamsRec p;
        InitQuadParamsRec(p, false);
        p.W1 = c.W1;
        p.W2 = c.W2;
        p.D = c.D;
        p.dH = c.dH;
        p.Rot = c.Rot;
        p.Pos_AnchorType = c.Anchor;
        p.Pos = T3Vector{3.25, -7.5, 4};
        p.IsAnIso = c.Trapezoid;
        TKPVenueItemQuad quad(p, kpa_Seated, 2, QStringLiteral("Balcony"));
        quad.Setup(false);
        const QString path = Path(QStringLiteral("quad.ovv"));
        ASSERT_TRUE(SaveVenueFile(path, {&quad}));

        TObjListOf<TKPVenueItemBase> items;
        ASSERT_TRUE(OpenInto(path, items));
        ASSERT_EQ(items.Count(), 1);
        // A plane reopened as a polygon could have the right corners too; the cast makes sure that
        // the kind survived, and it must succeed before back is used.
        const auto* back = dynamic_cast<const TKPVenueItemQuad*>(items.Get(0));
        ASSERT_NE(back, nullptr);
        const TQuadRec was = quad.Get_Quad(), got = back->Get_Quad();
        for (int k = 0; k < 4; ++k) ExpectNear(got[k], was[k], 1e-9);
        EXPECT_EQ(back->Get_QuadParams().IsAnIso, c.Trapezoid) << "as the editor's \"Is trapezoidal\" shows it";
        EXPECT_NEAR(back->Get_QuadParams().W2, c.W2, 1e-9);
        EXPECT_TRUE(back->Get_DimensionStr().contains(QLatin1String(c.Dimensions))) << back->Get_DimensionStr().toStdString();
    }
}

TEST_F(VenueFiler, FileWrittenInFeetOpensInMetres)
{
    // The polygon carries bare numbers; the unit comes from UnitType at the moment of saving. So
    // 10 means ten feet here, and opening in metres gives 10 * 0.3048 = 3.048 and 5 * 0.3048 =
    // 1.524.
    TKPVenueItemPoly poly(T3VectorVector{{10, 0, 0}, {0, 10, 0}, {-10, 0, 5}}, kpa_Seated, 1, QStringLiteral("P"),
                          false);
    const QString path = Path(QStringLiteral("feet.ovv"));
    UnitType = kpu_Feet;
    ASSERT_TRUE(SaveVenueFile(path, {&poly}));
    // Switched back before opening, because the reader converts to the unit that is current then.
    UnitType = kpu_Meter;
    TObjListOf<TKPVenueItemBase> items;
    ASSERT_TRUE(OpenInto(path, items));
    ASSERT_EQ(items.Count(), 1);
    T3VectorVector v;
    items.Get(0)->Get_Vertices(v);
    ASSERT_EQ(v.size(), 3u);
    ExpectNear(v[0], {3.048, 0, 0});
    ExpectNear(v[2], {-3.048, 0, 1.524});
}

TEST_F(VenueFiler, OlderFormsAndEntryNamesAreRead)
{
    TFourPlanes planes;
    TKPVenueItemStreamList records;
    for (TKPVenueItemBase* p : planes.All()) {
        auto r = std::make_unique<TKPVenueItemStreamObj>();
        r->Set_Params(*p);
        records.Add(std::move(r));
    }
    auto S = TWStreamer::Create_Memory();
    WriteVenueBlocks(*S, records);
    const QByteArray stream = BytesOf(*S);

    // a record of version 1 keeps only its corners and is a polygon
    const QByteArray version1 = HandVenueStream(
        QStringLiteral("Orva Venue 000 3.000"),
        [](TWStreamer& W) {
            // An integer stands before the record, outside the record's own block; the number
            // given to WriteBegin is the version of the record.
            W.WriteInt(0);
            W.WriteBegin(1);
            W.WriteInt(0);
            W.WriteType(edm_3D);
            W.WriteType(kpa_Seated);
            W.WriteType(kpu_Meter);
            for (const T3Vector& p : {T3Vector{0, 0, 0}, T3Vector{2, 0, 0}, T3Vector{2, 3, 0}, T3Vector{0, 3, 0}})
                W.Write3Vector(p);
            W.WriteString(QStringLiteral("old"));
            W.WriteEnd();
        },
        1);
    // a record of version 2 holds a legacy vertex set
    const QByteArray version2 = HandVenueStream(
        QStringLiteral("orva VENUE 001 4.000"),
        [](TWStreamer& W) {
            W.WriteInt(0);
            W.WriteBegin(2);
            W.WriteInt(0);
            W.WriteType(edm_3D);
            W.WriteType(kpa_Seated);
            W.WriteType(kpu_Meter);
            // The four corners are all zero while the vertex set below has three points. The three
            // vertices expected of this file can therefore come only from the set.
            for (int i = 0; i < 4; ++i) W.Write3Vector(T3Vector{});
            W.WriteString(QStringLiteral("legacy"));
            TLegacyVertices v;
            v.Version = 3;
            v.Points = {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}};
            WriteLegacyVertices(W, v);
            W.WriteEnd();
        },
        1);

    struct Case
    {
        const char* name;
        // Each file is made only when its case runs: the lambdas refer to the streams above and
        // write into the folder at that time.
        std::function<QString()> file;
        int32_t planes;
        TKPVenueItemTypes firstKind;
        int32_t firstVertices;
    };
    const Case cases[] = {
        {"plain block stream", [&] { return WriteFile(Path(QStringLiteral("plain.ovv")), stream); }, 3, vit_Quad, 4},
        {"entry named by an absolute path",
         [&] { return VenueZipOf(Path(QStringLiteral("abs.ovv")), QStringLiteral("/home/user/Venues/abs.ovv"), stream); },
         3, vit_Quad, 4},
        {"entry of another name", [&] { return VenueZipOf(Path(QStringLiteral("other.ovv")), QStringLiteral("x"), stream); },
         3, vit_Quad, 4},
        {"record of version 1", [&] { return WriteFile(Path(QStringLiteral("v1.ovv")), version1); }, 1, vit_Polygon, 4},
        {"record of version 2, identification in other case and version",
         [&] { return VenueZipOf(Path(QStringLiteral("v2.ovv")), QStringLiteral("v2.ovv"), version2); }, 1, vit_Polygon, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMsgBox::Clear();
        TObjListOf<TKPVenueItemBase> items;
        TKPDataScaleRec scale;
        InitDataScaleRec(scale);
        TKPVenueItemListTarget target(items, scale);
        EXPECT_TRUE(OpenVenueFile(c.file(), target, HeadlessVenueMessages()));
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QStringLiteral(" | ")).toStdString();
        // Three planes come from the four records that include the sphere, one from each
        // hand-written stream. A wrong count ends the test before Get(0) could be asked of an
        // empty list.
        ASSERT_EQ(items.Count(), c.planes);
        EXPECT_EQ(items.Get(0)->Get_VenueItemType(), c.firstKind);
        EXPECT_EQ(items.Get(0)->NumOrgVertices(), c.firstVertices);
    }
}

TEST_F(VenueFiler, BadFilesShowWhyTheyCannotBeOpened)
{
    const QByteArray otherProgram = HandVenueStream(QStringLiteral("Orva Lynsoft 000 2.000"), [](TWStreamer&) {}, 0);
    // A ZIP end record alone: the signature and 18 zero bytes, 22 together, which is a well-formed
    // archive with no entries.
    QByteArray emptyZip("PK\x05\x06", 4);
    emptyZip += QByteArray(18, '\0');
    // The sound archive is built in a folder of its own, and only its bytes are used, to be cut
    // and damaged in memory.
    QTemporaryDir made;
    const QByteArray goodZip = ReadFile(VenueZipOf(made.filePath(QStringLiteral("g.ovv")), QStringLiteral("g.ovv"),
                                              HandVenueStream(QStringLiteral("Orva Venue 000 3.000"),
                                                          [](TWStreamer& W) {
                                                              TKPVenueItemStreamObj r;
                                                              W.WriteInt(0);
                                                              r.StreamWriter(W);
                                                          },
                                                          1)));
    QByteArray damagedZip = goodZip;
    // A ZIP local header has 30 bytes and the name g.ovv adds 5, so bytes 40 to 59 lie past both.
    // XOR with a nonzero value changes each of them, so none can stay right by chance.
    for (qsizetype i = 40; i < 60; ++i) damagedZip[i] = char(damagedZip[i] ^ 0x33);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool inZip;
        QString reason; ///< empty: any reason
    };
    // Cutting 30 bytes takes away more than the 22 bytes of a ZIP end record, so the archive loses
    // its end. The last case announces a million records in a stream without any. Where a case
    // leaves the reason empty, the wording is open and only its presence is checked.
    const Case cases[] = {
        {"text file", "just some text, no venue", false, Foreign},
        {"empty file", QByteArray(), false, QString()},
        {"another program's stream", otherProgram, false, Foreign},
        {"another program's stream in a ZIP", otherProgram, true, Foreign},
        {"ZIP without entries", emptyZip, false, QStringLiteral("File is empty.")},
        {"ZIP cut before its end", goodZip.left(goodZip.size() - 30), false, QString()},
        {"damaged ZIP entry", damagedZip, false, QString()},
        {"record count beyond the stream",
         HandVenueStream(QStringLiteral("Orva Venue 000 3.000"), [](TWStreamer&) {}, 1000000), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMsgBox::Clear();
        const QString path = c.inZip ? VenueZipOf(Path(QStringLiteral("bad.ovv")), QStringLiteral("bad.ovv"), c.bytes)
                                     : WriteFile(Path(QStringLiteral("bad.ovv")), c.bytes);
        TObjListOf<TKPVenueItemBase> items;
        TKPDataScaleRec scale;
        InitDataScaleRec(scale);
        TKPVenueItemListTarget target(items, scale);
        EXPECT_FALSE(OpenVenueFile(path, target, HeadlessVenueMessages()));
        // Unlike an opening stopped with Escape, a file that cannot be read adds nothing to the
        // list.
        EXPECT_EQ(items.Count(), 0);
        const auto log = HeadlessMsgBox::Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Type, mtError);
        const QStringList lines = log[0].Text.split(QStringLiteral("\r\n"));
        // Checked before the lines are indexed: the first is the fixed heading, the second the
        // path, the third the reason.
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], UnableToOpen);
        EXPECT_EQ(lines[1], path);
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(lines[2], c.reason);
        }
        EXPECT_FALSE(lines[2].isEmpty());
        QFile::remove(path);
    }
}

TEST_F(VenueFiler, EscapeAndWriteErrorsLeaveThePreviousFileByteIdentical)
{
    TFourPlanes planes;
    const QString path = Path(QStringLiteral("keep.ovv"));
    ASSERT_TRUE(SaveVenueFile(path, planes.All()));
    const QByteArray before = ReadFile(path);
    TKPVenueItemStreamList good;
    good.Add(std::make_unique<TKPVenueItemStreamObj>());

    struct Case
    {
        const char* name;
        // Runs one failing save. The cases that call WriteVenueZip directly check the exception
        // themselves and return an empty text, which their empty message then matches.
        std::function<QString()> run;   ///< what the save raised for the user
        QString message;
    };
    const Case cases[] = {
        {"Escape while preparing the records",
         [&] {
             PressEscapeWhileRunning();
             return SaveFailure([&] { return SaveVenueFile(path, planes.All()); });
         },
         QStringLiteral("Unable to save file \r\nThe process has been aborted")},
        {"Escape while writing the records",
         [&] {
             // Pressed beforehand, since WriteVenueZip is called directly here; the pending press
             // must end it with EKTAbort.
             PressEscape();
             EXPECT_THROW(WriteVenueZip(path, good), EKTAbort);
             return QString();
         },
         QString()},
        {"writer failing half-way",
         [&] {
             TKPVenueItemStreamList records;
             // One record that can be written goes first, so the failure comes when part of the
             // list has already been handled.
             records.Add(std::make_unique<TKPVenueItemStreamObj>());
             records.Add(std::make_unique<TFailingRecord>());
             EXPECT_THROW(WriteVenueZip(path, records), Exception);
             return QString();
         },
         QString()},
        {"a disk that fills half-way",
         [&] {
             // Half the size of the earlier file is allowed while the same planes are saved again,
             // so the space must run out before the end.
             TFullDisk full(before.size() / 2);
             return SaveFailure([&] { return SaveVenueFile(path, planes.All()); });
         },
         QStringLiteral("Unable to save file \r\nCannot write file \"") + path +
             QStringLiteral("\". No space left on device")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMsgBox::Clear();
        // A press left over from the previous case would abort this one for the wrong reason.
        ResetKeyState();
        const QString raised = c.run();
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("keep.ovv")}) << "no temporary file stays";
        EXPECT_EQ(raised, c.message);
    }
}

TEST_F(VenueFiler, EscapeWhileOpeningKeepsThePlanesAddedSoFar)
{
    std::vector<std::unique_ptr<TKPVenueItemPoly>> polys;
    std::vector<TKPVenueItemBase*> all;
    for (int i = 0; i < 60; ++i) {
        polys.push_back(std::make_unique<TKPVenueItemPoly>(T3VectorVector{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kpa_Seated,
                                                           1, QString::number(i), false));
        all.push_back(polys.back().get());
    }
    const QString path = Path(QStringLiteral("many.ovv"));
    ASSERT_TRUE(SaveVenueFile(path, all));

    // the press comes while the planes are added: after the first one
    struct TPressingTarget : TKPVenueItemListTarget
    {
        using TKPVenueItemListTarget::TKPVenueItemListTarget;
        void Add_ImportedVenueItemPoly(const T3VectorVector& v, const QImage* b, const TKPVenuePicCtrlRec& c,
                                       const QString& n, TKPAudienceTypes a, int32_t g, const QString& s) override
        {
            // The base adds the plane first and the press follows, so this plane counts as added.
            // Escape is seen before the second one, which leaves 1 of 60.
            TKPVenueItemListTarget::Add_ImportedVenueItemPoly(v, b, c, n, a, g, s);
            if (++FAdded == 1) PressEscape();
        }
        int FAdded = 0;
    };
    TObjListOf<TKPVenueItemBase> items;
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    TPressingTarget target(items, scale);
    // False comes back although a plane was added, so a failed opening does not mean an unchanged
    // list.
    EXPECT_FALSE(OpenVenueFile(path, target, HeadlessVenueMessages()));
    EXPECT_EQ(items.Count(), 1);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].endsWith(QStringLiteral("\r\nThe process has been aborted")));
}

TEST_F(VenueFiler, DialogsGoThroughTheInstalledHook)
{
    // Choosing a file stores its folder in the settings, as the last check shows, so the test
    // works on settings of its own.
    TTempSettingsEnv env;
    TFourPlanes planes;
    SetVenueFileDialogHook(nullptr);
    EXPECT_FALSE(Import_SaveFile(planes.All())) << "without windows the dialog counts as cancelled";
    QString name;
    EXPECT_FALSE(ExecuteOpenVenueFileDialog(name));

    const QString target = Path(QStringLiteral("chosen.ovv"));
    TKPVenueFileDialogRequest asked;
    SetVenueFileDialogHook([&](TKPVenueFileDialogRequest& r) {
        // Copied before the name is filled in, so asked holds the request as the hook received it.
        // Returning true stands for a user who confirmed the dialog.
        asked = r;
        r.FileName = target;
        return true;
    });
    EXPECT_TRUE(Import_SaveFile(planes.All()));
    // The hook holds asked and target by reference, so it has to be removed before they go.
    SetVenueFileDialogHook(nullptr);
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(asked.Filter, QStringLiteral("Venue files Sonaplan (*.ovv)|*.ovv"));
    EXPECT_EQ(asked.DefaultExt, QStringLiteral("ovv"));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(QDir(Read_VenueDir()).absolutePath(), QDir(FDir.path()).absolutePath()) << "the folder is kept";
}

TEST_F(VenueFiler, AVenueSavesFourRecordsAndReopensAsThreePlanes)
{
    TTempSettingsEnv env;
    TKPVenue venue;
    TObjListOf<TKPVenueItemBase>& items = venue.Get_VenueItems();
    items.AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 1, QStringLiteral("Q"));
    items.AddNew<TKPVenueItemPoly>(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {2, 3, 0}}, kpa_Standing, 2,
                                   QStringLiteral("P"), false);
    items.AddNew<TKPVenueItemWall>(T3Vector{1, 2, 0}, kpa_Surface, 3, QStringLiteral("W"));
    items.AddNew<TKPVenueItemSphere>(T3Vector{0, 0, 5}, kpa_Surface, 4, QStringLiteral("S"));
    const QString path = Path(QStringLiteral("venue.ovv"));
    SetVenueFileDialogHook([&](TKPVenueFileDialogRequest& r) {
        r.FileName = path;
        return true;
    });
    // The result is kept and checked only after the hook is removed: a failed ASSERT returns at
    // once and would leave a hook referring to the destroyed path.
    const bool saved = venue.Import_SaveFile();
    SetVenueFileDialogHook(nullptr);
    ASSERT_TRUE(saved);

    TKPVenueItemStreamList records;
    bool isNewer = false;
    // Reads the raw records instead of planes, because only there does the sphere show; opening
    // drops it.
    ReadVenueZip(path, records, isNewer);
    ASSERT_EQ(records.Count(), 4);
    EXPECT_EQ(records.Get(3)->FVenueItemType, vit_Sphere);

    TKPVenue reopened;
    // A plane already in the venue: if opening replaced the list, the name "kept" would be missing
    // below.
    reopened.Get_VenueItems().AddNew<TKPVenueItemQuad>(T3Vector{0, 0, 0}, kpa_Seated, 1, QStringLiteral("kept"));
    // The venue itself is the target here, in place of the list target that the other tests open
    // into.
    ASSERT_TRUE(OpenVenueFile(path, reopened, HeadlessVenueMessages()));
    EXPECT_TRUE(Boxes().isEmpty());
    QStringList names;
    for (int32_t i = 0; i < reopened.Get_VenueItems().Count(); ++i)
        names << reopened.Get_VenueItems().Get(i)->Get_NameStr();
    EXPECT_EQ(names, (QStringList{"kept", "Q", "P", "W"})) << "appended after the planes there were";
}
