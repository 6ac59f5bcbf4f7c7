// Projects of the older rigging program: every section and element version
// read from hand-built streams, the variant in use kept, positions as the
// older program wrote them, planes converted from metres, the errors of data
// that cannot be taken, the document taking the project over, and whole
// hand-made project files opened through the project-file framework.

#include "AppTestUtils.h"
#include "GlobalGuard.h"
#include "LynSoft2Blocks.h"

#include "HW2_Import.h"
#include "KP_Annot.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "TestApp.h"
#include "TestFiles.h"
#include "WI_Main_Filer.h"
#include "WI_ProjectEnvelope.h"
#include "W_Files.h"

#include <QTemporaryDir>

#include <cstring>

namespace {

// Leaves the stream reset after the write, so a caller can read the section from its start. The
// stream belongs to the caller.
std::unique_ptr<TWStreamer> Lyn2Stream(const TLyn2Project& aProject)
{
    auto S = TWStreamer::Create_Memory();
    WriteLyn2Section(*S, aProject);
    S->Reset();
    return S;
}

/// Opens the section block, reads its content with aRead, closes the block.
template <class F>
void Lyn2Read(TWStreamer& S, F aRead)
{
    // The version is read here and passed on, because the readers under test take it as an
    // argument and do not open the block themselves. If aRead throws, ReadEnd is skipped and the
    // exception goes straight to the caller, which the error tests rely on.
    const int32_t v = S.ReadBegin(21);
    aRead(v);
    S.ReadEnd();
}

// Every test gets a document of its own. A project can be read in two ways: Read and ReadError run
// the older program's reader alone on the document's database, while the takeover tests go through
// the document itself.
class HW2_Import : public ::testing::Test
{
protected:
    void SetUp() override { Doc = NewTestDocument(&Services); }

    /// The reader's result for the project; fails the test on an exception.
    std::unique_ptr<TKPLynSoft2> Read(const TLyn2Project& aProject)
    {
        // The reader is given the database and not the document, so what it read is checked in its
        // own F fields and not in Doc.
        auto reader = std::make_unique<TKPLynSoft2>(Doc->Get_Database());
        auto S = Lyn2Stream(aProject);
        Lyn2Read(*S, [&](int32_t v) { reader->StreamReader(*S, v); });
        // Section versions up to 9 are written by these tests, and none of them may count as newer
        // than the reader knows.
        EXPECT_FALSE(S->Get_IsNewerStream());
        return reader;
    }

    /// The message of the exception reading the project raises.
    QString ReadError(const TLyn2Project& aProject)
    {
        TKPLynSoft2 reader(Doc->Get_Database());
        auto S = Lyn2Stream(aProject);
        // Only the platform's Exception is turned into text; other types leave the function and
        // fail the test. When nothing is thrown the result is empty, so comparing it with an
        // expected message fails as well.
        try {
            Lyn2Read(*S, [&](int32_t v) { reader.StreamReader(*S, v); });
        } catch (const Exception& E) {
            return E.Message();
        }
        return QString();
    }

    // Declared before Doc and therefore destroyed after it, since the document was given the
    // address of these services.
    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    // Members are built before SetUp runs, so the guard is handed the global unit before the
    // document or a test can change it. The takeover test sets UnitType itself.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

TEST_F(HW2_Import, EverySectionVersionReadsTheFieldsOfItsLayout)
{
    struct Case
    {
        const char* name;
        // Both numbers go into the written project. The rows from version 3 on give 0 as the
        // layout and still expect the edit mode and names that layout 3 brings.
        int32_t section, layout;
        TKPVenueEditModeTypes editMode;   // read
        bool names, airAbs;
    };
    const Case cases[] = {
        {"version 1, layout 1: no edit mode, no names", 1, 1, edm_3D, false, false},
        {"version 1, layout 2: names", 1, 2, edm_3D, true, false},
        {"version 2, layout 3", 2, 3, edm_2D, true, false},
        {"version 3: layout 3 assumed", 3, 0, edm_2D, true, false},
        {"version 4: air absorption", 4, 0, edm_2D, true, true},
        {"version 9", 9, 0, edm_2D, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLyn2Project p;
        p.SectionVersion = c.section;
        p.Layout = c.layout;
        p.Unit = kpu_Feet;
        p.ContourParamEx.EdgeLength = 0.4;
        auto r = Read(p);
        EXPECT_EQ(r->FUnitType, kpu_Feet);
        EXPECT_EQ(r->FVenueEditMode, c.editMode);
        EXPECT_EQ(r->FAnnot.FProjectStr, p.Title);
        EXPECT_EQ(r->FAnnot.FCompanyStr, p.Company);
        EXPECT_EQ(r->FAnnot.FAuthorStr, p.Author);
        EXPECT_EQ(r->FAnnot.FDateStr, p.Date);
        EXPECT_EQ(r->FAnnot.FMemoStr, p.Memo);
        ASSERT_EQ(r->FSystems.Count(), 1);
        // The comparison itself is compared with the flag: with layout 1 the system must not be
        // called "Left hang", with the later layouts it must.
        EXPECT_EQ(r->FSystems.Get(0)->Get_NameStr() == QStringLiteral("Left hang"), c.names);
        if (c.airAbs) {
            // The first field is expected to be the program's own AirAbs.Pa even here; only the
            // other three have values of their own.
            EXPECT_EQ(r->FAirAbs, (TKPAirAbsRec{AirAbs.Pa, 25, 60, true}));
        } else {
            EXPECT_EQ(r->FAirAbs, AirAbs) << "the program's default";
        }
        EXPECT_EQ(r->FContourParamEx.EdgeLength, 0.4);
        EXPECT_EQ(r->FVenueItems.Count(), 1);
    }
}

// Two limits are walked through: the rigging data count from version 3 and the electronics from
// version 7. Version 6, for example, must give the stored bridle length 2.5 but the electronics of
// InitElectronicsRec.
TEST_F(HW2_Import, SystemElementVersionsGiveElectronicsAndRiggingFromTheirWindow)
{
    TLynClassicMechRec zero;
    // Below version 3 the rigging must be all zero, which a default-constructed record need not
    // be, so the bytes are cleared by hand. The cast to void* keeps the compiler from warning
    // about memset on a class type.
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    TLynClassicMechRec stored;
    stored.LynEBridleLength = 2.5;
    stored.WindType = hww_rear;
    for (int32_t v = 1; v <= 7; ++v) {
        SCOPED_TRACE(v);
        TLyn2Project p;
        p.Systems[0].Version = v;
        p.Systems[0].Mech = stored;
        auto r = Read(p);
        ASSERT_EQ(r->FSystems.Count(), 1);
        TKPSystemLynArray_Classic* sys = r->FSystems.Get(0);
        const TKPElectronicsRec elec = sys->Get_Electronics();
        // Here the values must come from the file: -3, 0.002 and muted. The older elements fall
        // back to the same reset values that the program uses, taken from InitElectronicsRec and
        // not repeated as numbers.
        if (v >= 7) {
            EXPECT_DOUBLE_EQ(elec.Attenuation, -3);
            EXPECT_DOUBLE_EQ(elec.DelayTime, 0.002);
            EXPECT_TRUE(elec.Mute);
        } else {
            TKPElectronicsRec reset;
            InitElectronicsRec(reset);
            EXPECT_EQ(elec.Attenuation, reset.Attenuation);
            EXPECT_EQ(elec.DelayTime, reset.DelayTime);
            EXPECT_EQ(elec.Mute, reset.Mute);
        }
        const TLynClassicMechRec mech = sys->Get_MechSettings();
        const TLynClassicMechRec& expected = v >= 3 ? stored : zero;
        EXPECT_EQ(mech.LynEBridleLength, expected.LynEBridleLength);
        EXPECT_EQ(mech.WindType, expected.WindType);
        EXPECT_EQ(mech.WindSpeedType, expected.WindSpeedType);
        // The position is expected in every version, whatever else the element holds.
        EXPECT_DOUBLE_EQ(sys->Get_Position().P.y, 2);
    }
}

TEST_F(HW2_Import, OnlyTheVariantInUseBecomesASystem)
{
    TLyn2Project p;
    // A reference into p, so the later change of InUse reaches the second Read. It would dangle if
    // p.Systems grew in between.
    TLyn2System& s = p.Systems[0];
    s.Arrays = {{QStringLiteral("K12")}, {QStringLiteral("K10"), 2}, {QStringLiteral("Sub_Lyn")}};
    s.InUse = QStringLiteral("k10");   // matched ignoring case
    auto r = Read(p);
    ASSERT_EQ(r->FSystems.Count(), 1);
    // The new ID cannot be formed by putting a prefix before the old one: K10 becomes LynK10, but
    // Sub_Lyn becomes LynArray_ESub.
    EXPECT_EQ(r->FSystems.Get(0)->Get_ProtoType_IDStr(), QStringLiteral("LynK10"));

    s.InUse = QStringLiteral("Sub_Lyn");
    r = Read(p);
    ASSERT_EQ(r->FSystems.Count(), 1);
    EXPECT_EQ(r->FSystems.Get(0)->Get_ProtoType_IDStr(), QStringLiteral("LynArray_ESub"));
}

TEST_F(HW2_Import, PositionsAreReadAsTheOlderProgramWroteThem)
{
    TLyn2Project p;
    // The five texts are x, y, z and the angles a and b. Comma and point both serve as the decimal
    // sign, blanks around the number are dropped and an empty text counts as 0, so "1,5" gives 1.5
    // and " -2.25 " gives -2.25.
    p.Systems[0].Pos = {QStringLiteral("1,5"), QString(), QStringLiteral(" -2.25 "), QStringLiteral("10"),
                        QStringLiteral("-5,5")};
    auto r = Read(p);
    ASSERT_EQ(r->FSystems.Count(), 1);
    const TKPPosRec pos = r->FSystems.Get(0)->Get_Position();
    EXPECT_DOUBLE_EQ(pos.P.x, 1.5);
    EXPECT_DOUBLE_EQ(pos.P.y, 0);
    EXPECT_DOUBLE_EQ(pos.P.z, -2.25);
    EXPECT_DOUBLE_EQ(pos.A.a, 10);
    EXPECT_DOUBLE_EQ(pos.A.b, -5.5);

    // The whole text must be a number; a unit behind it is not cut off. The message quotes the
    // text as it was stored, and it differs from the general read error that the damaged elements
    // give.
    p.Systems[0].Pos[2] = QStringLiteral("2 m");
    EXPECT_EQ(ReadError(p), QStringLiteral("'2 m' is not a valid floating point value"));
}

TEST_F(HW2_Import, PlanesStoredInMetresAreConvertedToTheProjectUnit)
{
    for (TKPUnitTypes unit : {kpu_Meter, kpu_Feet}) {
        SCOPED_TRACE(unit);
        TLyn2Project p;
        p.Unit = unit;
        // The system gets the same x of 10 as the corner checked below. In a project in feet the
        // two must part: the corner becomes about 32.81 while the system stays at 10.
        p.Systems[0].Pos[0] = QStringLiteral("10");
        auto r = Read(p);
        ASSERT_EQ(r->FVenueItems.Count(), 1);
        TKPVenueItemBase* item = r->FVenueItems.Get(0);
        EXPECT_EQ(item->Get_VenueItemType(), vit_Polygon) << "four loose corners make a polygon";
        EXPECT_EQ(item->Get_NameStr(), QStringLiteral("1-Floor"));
        // Feet per metre, about 3.2808. The corner (10, 8, 1) therefore becomes about (32.81,
        // 26.25, 3.28) in feet and stays as it is in metres.
        const double f = unit == kpu_Feet ? 1 / 0.3048 : 1;
        T3VectorVector corners;
        item->Get_Vertices(corners);
        ASSERT_EQ(corners.size(), 4u);
        // This corner has no zero coordinate, so a factor left out on one axis shows.
        const T3Vector c = corners[2];
        EXPECT_NEAR(c.x, 10 * f, 1e-9);
        EXPECT_NEAR(c.y, 8 * f, 1e-9);
        EXPECT_NEAR(c.z, 1 * f, 1e-9);
        EXPECT_DOUBLE_EQ(r->FSystems.Get(0)->Get_Position().P.x, 10) << "systems are stored in the file's unit";
    }
}

TEST_F(HW2_Import, DataThatCannotBeTakenRaisesTheReadError)
{
    const QString readError = QStringLiteral("Error in reading LynSoft 2 file");
    struct Case
    {
        const char* name;
        void (*change)(TLyn2Project&);
    };
    // Each change spoils only the first of two systems. One bad element is enough to refuse the
    // whole project, and all three faults give the same message. The lambdas capture nothing, so
    // they convert to the plain function pointer.
    const Case cases[] = {
        {"unknown product", [](TLyn2Project& p) { p.Systems[0].Arrays[0].OldID = QStringLiteral("K99"); }},
        {"no variant in use", [](TLyn2Project& p) { p.Systems[0].InUse = QStringLiteral("K10"); }},
        {"wrong element type", [](TLyn2Project& p) { p.Systems[0].ElementType = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLyn2Project p;
        p.Systems.push_back(TLyn2System());
        c.change(p);
        EXPECT_EQ(ReadError(p), readError);
    }
}

TEST_F(HW2_Import, DocumentTakesTheProjectOverAndKeepsItsOwnOnAnError)
{
    TLyn2Project p;
    p.Unit = kpu_Feet;
    p.Systems.push_back(TLyn2System());
    p.Systems[1].Name = QStringLiteral("Right hang");
    p.ContourParamEx.EdgeLength = 0.4;
    // Set to differ from the file's feet, so the check below proves that the document took the
    // unit over.
    UnitType = kpu_Meter;
    {
        auto S = Lyn2Stream(p);
        Lyn2Read(*S, [&](int32_t v) { Doc->StreamReader_LynSoft2(*S, v); });
    }
    EXPECT_EQ(UnitType, kpu_Feet);
    ASSERT_EQ(Doc->Get_Systems().Count(), 2);
    EXPECT_EQ(Doc->Get_System(1)->Get_NameStr(), QStringLiteral("Right hang"));
    EXPECT_DOUBLE_EQ(Doc->Get_System(0)->Get_Position().P.z, 3) << "unchanged by the unit";
    EXPECT_EQ(Doc->Get_Annot().FProjectStr, p.Title);
    EXPECT_EQ(Doc->Get_AirAbs(), (TKPAirAbsRec{AirAbs.Pa, 25, 60, true}));
    EXPECT_EQ(Doc->Get_ContourParamEx().EdgeLength, 0.4);
    EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 1);

    // The document's written section stands for its state, so comparing the bytes covers every
    // field that is saved, not just a chosen few.
    const QByteArray before = SectionBytes(*Doc);
    // The second system now names a variant it does not hold, while the first is still sound. The
    // read thus fails after good data, and none of that may reach the document.
    p.Systems[1].InUse = QStringLiteral("R12");
    auto S = Lyn2Stream(p);
    EXPECT_THROW(Lyn2Read(*S, [&](int32_t v) { Doc->StreamReader_LynSoft2(*S, v); }), EFileVersion);
    EXPECT_EQ(SectionBytes(*Doc), before) << "the project stays as it was";

    // a damaged stream: cut anywhere, the read fails and nothing of it stays
    p.Systems[1].InUse = QStringLiteral("K12");
    // The project is valid again, so only the cut can make the following reads fail.
    auto whole = TWStreamer::Create_Memory();
    WriteLyn2Section(*whole, p);
    const QByteArray bytes(whole->Memory(), static_cast<qsizetype>(whole->Size()));
    // The cuts make the read stop at different depths. The last one drops just 20 bytes, so nearly
    // the whole project is there and must still be refused.
    for (const qsizetype cut : {bytes.size() / 5, bytes.size() / 2, bytes.size() * 4 / 5, bytes.size() - 20}) {
        SCOPED_TRACE(cut);
        auto T = StreamOf(bytes.left(cut));
        // Where the cut falls decides what goes wrong, so only the base type is asked for, not
        // EFileVersion as above.
        EXPECT_THROW(Lyn2Read(*T, [&](int32_t v) { Doc->StreamReader_LynSoft2(*T, v); }), Exception);
        EXPECT_EQ(SectionBytes(*Doc), before);
    }
}

namespace {

/// The program's main window as far as opening a project goes: its section
/// block, handed to the older program's reader below version 10.
class TLyn2FileHost : public TMainFilerHost
{
public:
    // Keeps a reference only, so the document must outlive the host.
    explicit TLyn2FileHost(TKPMain& aDoc) : FDoc(aDoc) {}
    QObject* MessageTarget() override { return &FTarget; }
    void Set_Caption(const QString&) override {}
    void Close_Window() override {}
    // the messages go on to the headless message boxes, as the window's would
    void Show_Error(const QString& aText) override { MsgDlgError(aText); }
    void Show_Notice(const QString& aText) override { MsgDlgInfo(aText); }
    bool Ask_Confirm(const QString& aText) override { return MsgDlgConfirm(aText); }
    int32_t Ask_YesNoCancel(const QString& aText) override { return MessageDlg(aText, mtWarning, mbYesNoCancel); }
    // This text and the next are the same as the one Lyn2File puts into its files, in both
    // layouts.
    QString Get_PrincipalVersionStr() override { return QStringLiteral("Orva Lynsoft 000 2.000"); }
    QString Get_PrincipalVersionStrOld() override { return QStringLiteral("Orva Lynsoft 000 2.000"); }
    QString Get_DefaultExt() override { return QStringLiteral("orva3"); }
    void Project_StreamReader(TWStreamer& S, const TFileVersionRec&) override
    {
        const int32_t v = S.ReadBegin(21);
        // Version 9 is still read as an older project and 10 is refused. The exception leaves the
        // block open, so the stream cannot be read on after it.
        if (v >= 10) throw Exception(QStringLiteral("not an older project"));
        FDoc.StreamReader_LynSoft2(S, v);
        S.ReadEnd();
    }
    // Empties the document before the new data come in. A second file therefore replaces the first
    // instead of adding to it, and a failed load leaves an empty project behind.
    void Project_BeforeLoad() override { FDoc.NewProject(); }
    void NewProject() override
    {
        // The document is emptied first, then the base class does its own part.
        FDoc.NewProject();
        TMainFilerHost::NewProject();
    }

private:
    TKPMain& FDoc;
    QObject FTarget;
};

/// A whole ".orva" file: the project envelope, or the older layout that
/// begins with the program-version string, around the section.
QByteArray Lyn2File(const TLyn2Project& aProject, bool aOlderLayout)
{
    auto S = TWStreamer::Create_Memory();
    const QString prg = QStringLiteral("Orva Lynsoft 000 2.000");
    if (aOlderLayout) {
        // In this layout the program string stands in front of the block, not inside it. The
        // block, version 2, then holds a version text followed by the section.
        S->WriteString(prg);
        S->WriteBegin(2);
        S->WriteString(QStringLiteral("2.0.4 b12"));
        WriteLyn2Section(*S, aProject);
        S->WriteEnd();
    } else {
        WriteProjectEnvelope(*S, prg, [&](TWStreamer& W) { WriteLyn2Section(W, aProject); });
    }
    // The bytes are copied, because the stream and its memory are gone once the function returns.
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

} // namespace

TEST_F(HW2_Import, AHandMadeOlderProjectFileOpensWithItsSystemAndPlane)
{
    EnsureTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TLyn2Project p;   // one K12 array with a curve graph block, one plane of four corners
    p.Systems[0].Version = 7;
    // No check looks at the curve graph itself; the file has to open with that block in it.
    p.WithGraph = true;
    p.Planes[0].Corners[2] = {10, 8, 0};
    p.Planes[0].Corners[3] = {0, 8, 0};
    // Both files are opened into the same document, so the counts of 1 also show that the second
    // project did not add to the first.
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "older layout" : "project envelope");
        HeadlessMsgBox::Clear();
        const QString name = dir.filePath(older ? QStringLiteral("Old.orva") : QStringLiteral("Arena.orva"));
        WriteFile(name, Lyn2File(p, older));
        TLyn2FileHost host(*Doc);
        ASSERT_TRUE(host.MainFiler().OpenDirect(name));
        // The text behind << is evaluated only when the check fails, that is, when the log has an
        // entry, so index 0 is valid there.
        EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << HeadlessMsgBox::Log()[0].Text.toStdString();
        ASSERT_EQ(Doc->Get_Systems().Count(), 1);
        EXPECT_EQ(Doc->Get_System(0)->Get_ProtoType_IDStr(), QStringLiteral("LynK12"));
        EXPECT_EQ(Doc->Get_System(0)->Get_NameStr(), QStringLiteral("Left hang"));
        EXPECT_DOUBLE_EQ(Doc->Get_System(0)->Get_Position().P.z, 3);
        ASSERT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 1);
        TKPVenueItemBase* plane = Doc->Get_Venue().Get_VenueItems().Get(0);
        EXPECT_EQ(plane->Get_NameStr(), QStringLiteral("1-Floor"));
        T3VectorVector corners;
        plane->Get_Vertices(corners);
        ASSERT_EQ(corners.size(), 4u);
        EXPECT_NEAR(corners[2].x, 10, 1e-9);
        EXPECT_NEAR(corners[2].y, 8, 1e-9);
        EXPECT_EQ(Doc->Get_Annot().FProjectStr, QStringLiteral("Arena"));
    }

    // a damaged file fails with the stream's error and leaves a new project
    QByteArray broken = Lyn2File(p, false);
    // Keeps two thirds of the file, so its beginning is intact and the stream ends too early.
    broken.truncate(broken.size() * 2 / 3);
    const QString name = dir.filePath(QStringLiteral("Broken.orva"));
    WriteFile(name, broken);
    HeadlessMsgBox::Clear();
    TLyn2FileHost host(*Doc);
    // OpenDirect gives true although the load fails. The failure is seen only in the one logged
    // message and in the emptied document, so the return value alone does not tell whether a
    // project was read.
    EXPECT_TRUE(host.MainFiler().OpenDirect(name));
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u) << "the reason is shown";
    EXPECT_EQ(Doc->Get_Systems().Count(), 0);
    EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 0) << "no half-read plane";
}
