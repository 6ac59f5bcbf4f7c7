// The document root: its section saved and read back, every older section
// version, damaged sections, the database reload, and the operations on
// the systems of a project (add, duplicate, delete with undo, collisions,
// positions of new systems, starting a map).

#include "AppTestUtils.h"
#include "GlobalGuard.h"
#include "TestFiles.h"

#include "KP_Annot.h"
#include "KP_Filer.h"
#include "KP_Groups.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_Base.h"
#include "KP_Systems_AltBase.h"
#include "KP_Systems_Factory.h"
#include "KP_UndoList.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "W_Procs.h"

#include <QTemporaryDir>

#include <cstring>
#include <set>

namespace {

// A miss is recorded as a failure, but the null pointer is still returned and the test runs on. A
// caller that uses the result at once needs its own ASSERT to stop there.
TKPPrototype* MainTestProduct(TKPMain& aDoc, const char* aID)
{
    TKPPrototype* p = aDoc.Get_Database().Get_ProtoType(QString::fromLatin1(aID));
    EXPECT_NE(p, nullptr) << aID;
    return p;
}

/// A system of the product, built as from the product list, at (x, y, z).
TKPSystemBase* MainTestAdd(TKPMain& aDoc, TKPPrototype* aProto, const T3Vector& aAt)
{
    // Add_System can give null, which is passed on before anything is built. Callers that chain a
    // call onto the result therefore rely on the product being one the factory can make.
    TKPSystemBase* sys = aDoc.Add_System(aProto);
    if (sys == nullptr) return nullptr;
    aDoc.Build_Default(aProto, nullptr, *sys);
    // The whole position record is read and only P is replaced, so whatever else Build_Default put
    // into it stays. Setup comes last, so that it runs on the final place.
    TKPPosRec pos = sys->Get_Position();
    pos.P = aAt;
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

/// One system of every kind the catalogue's products give and the system
/// factory makes, 5 m apart; the kinds made.
std::set<TKPSystemTypes> MainTestAddEveryKind(TKPMain& aDoc)
{
    std::set<TKPSystemTypes> kinds;
    const TKPDataBase& db = aDoc.Get_Database();
    // The order of these lists decides which product represents a kind: the first one that yields
    // it wins, and later products of the same kind are passed over.
    for (const TObjList* list : {&db.Get_LynArrays(), &db.Get_Speakers(), &db.Get_LynClusters(), &db.Get_CombiArrays(),
                                 &db.Get_CardioSubs(), &db.Get_KdArrays(), &db.Get_WxmArrays()}) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            auto* proto = list->Get<TKPPrototype>(i);
            TKPSystemTypes kind = kps_LynArray;
            TKPPrototype* systemProto = nullptr;
            // Two sorts of product are skipped: those that map to no system kind, and those whose
            // kind is already in the project. The set thus serves both as the result and as the
            // filter.
            if (!SystemKindOfPrototype(db, *proto, kind, systemProto) || kinds.count(kind) > 0) continue;
            // The place follows from the number of kinds made so far: the first system stands at x
            // = 0, the second at 5, the third at 10. A product that could not be added leaves the
            // set unchanged, so the next one tries the same place, and a later product of that
            // kind still gets its chance.
            const double x = 5.0 * static_cast<double>(kinds.size());
            if (MainTestAdd(aDoc, proto, {x, 0, 2}) != nullptr) kinds.insert(kind);
        }
    }
    return kinds;
}

/// The system takes the place of an earlier one of its kind and product
/// (at its own place), which becomes its stored alternative.
void MainTestGiveAlternative(TKPMain& aDoc, TKPSystemBase& aSystem)
{
    auto earlier = NewSystemOfKind(aSystem.Get_SystemType(), aSystem.Get_ProtoType_IDStr(), aDoc.Get_Database());
    // The prefix marks the stored alternative. The restore test looks for it to tell that the
    // system it got back is this one and not a copy of the current system.
    earlier->Build_Default(QStringLiteral("Earlier ") + aSystem.Get_NameStr(), nullptr, nullptr);
    earlier->Set_Position(aSystem.Get_Position());
    earlier->Setup(false);
    // The earlier system is complete, with name, position and setup, before it is handed over. The
    // receiving system is then set up again, because its properties have just been assigned.
    aSystem.Assign_Properties(*earlier);
    aSystem.Setup(false);
}

/// Two zones, the first system in the first one; planes of every kind in a
/// group; annotations, map parameters, air and export settings off their defaults.
void MainTestFillProject(TKPMain& aDoc)
{
    // At least one system must already be in the project, since system 0 is put into this zone
    // below. The second zone stays empty, so a save also has to carry a zone without members.
    TKPGroupSpeakers* zone = aDoc.Get_SpeakerGroups().AddNew(grp_Speakers);
    aDoc.Get_SpeakerGroups().AddNew(grp_Speakers);
    TELIDObj id(zone->Get_ID(), 0);
    aDoc.Get_System(0)->Set_GroupID(&id, false);
    TKPVenue& venue = aDoc.Get_Venue();
    venue.Add_NewVenueItem_Group();
    venue.Add_NewVenueItem_Quad(nullptr, 0, true);
    venue.Add_NewVenueItem_Poly(nullptr, 0, true);
    venue.Add_NewVenueItem_Wall(nullptr, -1, true);
    venue.Add_NewVenueItem_Sphere(nullptr, -1, true);
    aDoc.Get_Annot().FCompanyStr = QStringLiteral("Stage & Sound");
    aDoc.Get_Annot().FMemoStr = QStringLiteral("Main hall, second show");
    aDoc.Get_ContourParamEx().EdgeLength = 0.75;
    // Like the other values set here, this differs from the defaults. A field that is not saved or
    // not read then shows up as a difference, instead of matching by chance.
    aDoc.Get_AirAbs() = {100000, 12, 60, true};
    aDoc.Get_ExportSpeaker().OnlySelected = true;
    aDoc.Get_ExportSpeaker().Rot = 30;
}

// Gives each test a fresh document wired to recording window services, with an empty message box
// log. Members are destroyed in reverse order, so Services, declared before Doc, outlives the
// document that was given its address.
class KP_Main : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessMsgBox::Clear();
        Doc = NewTestDocument(&Services);
    }
    // Runs while Doc still exists, because members are destroyed only after TearDown. That order
    // matters for the undo lists: the deleted systems they keep refer to products of the
    // document's database.
    void TearDown() override
    {
        HeadlessMsgBox::Clear();
        Clear_UndoLists();
    }

    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    // Several tests assign the global UnitType, directly or by reading a section, and do not put
    // it back themselves; that is left to this guard.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

// ---------------------------------------------------------------- the section

TEST_F(KP_Main, ProductsTheDatabaseLacksAreToldOnceTheProjectIsRead)
{
    MainTestAdd(*Doc, MainTestProduct(*Doc, "P12"), {0, 0, 1})->Set_NameStr(QStringLiteral("Left"));
    MainTestAdd(*Doc, MainTestProduct(*Doc, "P12"), {4, 0, 1})->Set_NameStr(QStringLiteral("Right"));
    QByteArray bytes = SectionBytes(*Doc);
    // the product's ID as the stream stores it, in either encoding, becomes one the database lacks
    const QByteArray utf16(reinterpret_cast<const char*>(u"P12"), 6), gone16(reinterpret_cast<const char*>(u"Z12"), 6);
    const qsizetype before = bytes.size();
    // Checked before the replacement, because replacing text that does not occur changes nothing
    // and the test would then reopen an undamaged project.
    const bool replaced = bytes.contains(utf16) || bytes.contains("P12");
    bytes.replace(utf16, gone16).replace("P12", "Z12");
    ASSERT_TRUE(replaced);
    // The new ID must be as long as the old one. The stream holds lengths and an end position, and
    // these would no longer fit if the bytes after the ID moved.
    ASSERT_EQ(bytes.size(), before);

    auto reopened = NewTestDocument(&Services);
    // Making the second document may itself have called the services, so the records are emptied
    // here and the counts below cover only the read and what follows it.
    Services.Calls.clear();
    HeadlessMsgBox::Clear();
    bool toldByTheRead = false;
    {
        auto S = StreamOf(bytes);
        reopened->StreamReader(*S);
        // Taken before AfterLoadProject runs, so it can only be true if the message came from the
        // read itself. The total of two is checked later, after both steps.
        toldByTheRead = Services.Count("Show_Error") > 0;
    }
    reopened->AfterLoadProject();
    EXPECT_TRUE(toldByTheRead) << "told by the document as its read ends";
    EXPECT_EQ(Services.Count("Show_Error"), 2) << "one box per system, as met";
    const auto log = HeadlessMsgBox::Log();
    ASSERT_EQ(log.size(), 2u);
    for (const TMessageBoxRequest& box : log) {
        EXPECT_EQ(box.Text, QStringLiteral("This system is not supported in this version."));
        EXPECT_EQ(box.Type, mtError);
    }
    ASSERT_EQ(reopened->Get_NumSystems(), 2);
    // An unknown product does not cost the project its system: both systems are still there, and
    // the first now rests on the database's simulated point product.
    EXPECT_EQ(reopened->Get_System(0)->Get_Prototype_Base(), reopened->Get_Database().Get_Prototype_Sim_Point());
}

TEST_F(KP_Main, ProjectOfEveryKindSavesAndReopensWithAnEqualStream)
{
    // a project in feet: the systems whose lengths are entered in the
    // display unit (the horizontal sub row) are made in it too
    UnitType = kpu_Feet;
    const std::set<TKPSystemTypes> kinds = MainTestAddEveryKind(*Doc);
    // Guards the test itself: if a kind had no product in the catalogue, the round trip below
    // would pass without ever having covered it.
    EXPECT_EQ(kinds.size(), size_t(KPSystemTypeCount)) << "a kind the catalogue's products do not give";
    for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) MainTestGiveAlternative(*Doc, *Doc->Get_System(i));
    MainTestFillProject(*Doc);
    const QByteArray saved = SectionBytes(*Doc);

    // The unit is changed before reopening, so that finding feet afterwards proves it was read
    // from the section and not just left over from the saving side.
    UnitType = kpu_Meter;
    auto reopened = NewTestDocument();
    auto S = StreamOf(saved);
    reopened->StreamReader(*S);
    reopened->AfterLoadProject();

    EXPECT_EQ(UnitType, kpu_Feet);
    EXPECT_EQ(reopened->Get_NumSystems(), static_cast<int32_t>(kinds.size()));
    EXPECT_EQ(reopened->Get_SpeakerGroups().NumGroups(), 2);
    EXPECT_EQ(reopened->Get_Venue().Get_VenueItems().Count(), 4);
    EXPECT_TRUE(reopened->Get_Annot() == Doc->Get_Annot());
    EXPECT_EQ(reopened->Get_AirAbs(), Doc->Get_AirAbs());
    // system by system first, so a difference names its kind
    for (int32_t i = 0; i < std::min(Doc->Get_NumSystems(), reopened->Get_NumSystems()); ++i) {
        auto a = TWStreamer::Create_Memory(), b = TWStreamer::Create_Memory();
        Doc->Get_System(i)->StreamWriter(*a, false);
        reopened->Get_System(i)->StreamWriter(*b, false);
        EXPECT_EQ(QByteArray(a->Memory(), qsizetype(a->Size())), QByteArray(b->Memory(), qsizetype(b->Size())))
            << "kind " << Doc->Get_System(i)->Get_SystemType();
        ASSERT_TRUE(reopened->Get_System(i)->HasAltSystem()) << "kind " << Doc->Get_System(i)->Get_SystemType();
    }
    // Comparing whole sections also covers fields not looked at one by one above, as far as they
    // are saved at all.
    EXPECT_EQ(SectionBytes(*reopened), saved);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}

namespace {

// One row of the version test. Version and LegacyItems steer what MainTestOldSection writes, while
// the flags Params to Export say which fields the reader is then expected to have taken over. A
// new field needs a change on both sides.
struct TSectionVersionCase
{
    const char* Name;
    int32_t Version;
    bool Params, Unit, Zones, Air, Export;
    int32_t LegacyItems = 0;
    bool Trailing = false;
};

/// A section of an older (or newer) version with one single speaker and the
/// fields of that version's window, each off its default.
QByteArray MainTestOldSection(TKPMain& aSource, const TSectionVersionCase& c)
{
    auto S = TWStreamer::Create_Memory();
    // Everything up to the matching WriteEnd belongs to one section carrying this version number.
    // The order of writes is the file format: the blocks below may only be added to at the end,
    // each under its own version check.
    S->WriteBegin(c.Version);
    S->WriteString(QStringLiteral("old database"));
    S->WriteInt(1);
    TKPSystemBase* sys = aSource.Get_System(0);
    // For each system the product ID and the kind come before its own data, so a reader can pick
    // the product and make the right object first. The damaged section test relies on this same
    // order to find the kind.
    S->WriteString(sys->Get_ProtoType_IDStr());
    S->WriteType(sys->Get_SystemType());
    sys->StreamWriter(*S, false);
    aSource.Get_Venue().StreamWriter(*S, false);
    TKPContourParamExRec ex;
    InitContourParamExRec(ex);
    // The two map parameter records get different edge lengths, 0.4 here and 0.3 in the older
    // record below. If the reader mixed them up, the values would show it.
    ex.EdgeLength = 0.4;
    WriteContourParamExRec(ex, *S);
    TKPAnnot annot;
    annot.FProjectStr = QStringLiteral("Old show");
    annot.StreamWriter(*S);
    if (c.Version >= 2) {
        TKPContourParamRec param;
        InitContourParamRec(param);
        param.EdgeLength = 0.3;
        WriteContourParamRec(param, *S);
    }
    if (c.Version >= 3) S->WriteType(kpu_Feet);
    if (c.Version >= 4) {
        // The count is written from version 4 on even when it is 0. Each item is a number followed
        // by a small section of its own, which the reader has to pass over in full to find the
        // next field.
        S->WriteInt(c.LegacyItems);
        for (int32_t i = 0; i < c.LegacyItems; ++i) {
            S->WriteInt(7);
            S->WriteBegin(1);
            S->WriteInt64(123);
            S->WriteInt(2);
            S->Write2Vector({1, 2});
            S->WriteInt64(456);
            S->WriteEnd();
        }
    }
    // Version 5 adds just this one number. Version 6 adds nothing, so there is no check for it,
    // and its section differs from version 5 only in the version number.
    if (c.Version >= 5) S->WriteInt(0);
    if (c.Version >= 7) {
        TKPGroupSpeakersList zones;
        zones.AddNew(grp_Speakers);
        zones.StreamWriter(*S);
    }
    if (c.Version >= 8) WriteAirAbsRec({99000, 30, 10, false}, *S);
    if (c.Version >= 9) {
        TKPExportSpeakerRec rec;
        rec.Rot = 45;
        WriteExportSpeakerRec(rec, *S);
    }
    // Written before WriteEnd, so the extra data lies inside the section. A reader that knows only
    // the older fields must go to the section's end and not stop after the last field it
    // understands.
    if (c.Trailing) {
        S->WriteString(QStringLiteral("a field of a newer program"));
        S->WriteInt(77);
    }
    S->WriteEnd();
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

} // namespace

TEST_F(KP_Main, EverySectionVersionReadsTheFieldsOfItsWindow)
{
    const TSectionVersionCase cases[] = {
        {"version 1 keeps the defaults", 1, false, false, false, false, false},
        {"version 2 adds the map parameters", 2, true, false, false, false, false},
        {"version 3 adds the unit", 3, true, true, false, false, false},
        {"version 4 passes over legacy items", 4, true, true, false, false, false, 2},
        {"version 5 skips the reserved bytes", 5, true, true, false, false, false},
        {"version 6 reads like version 5", 6, true, true, false, false, false},
        {"version 7 adds the zones", 7, true, true, true, false, false},
        {"version 8 adds the air absorption", 8, true, true, true, true, false},
        {"version 9 adds the export settings", 9, true, true, true, true, true},
        {"a newer version's trailing data is skipped", 10, true, true, true, true, true, 1, true},
    };
    auto source = NewTestDocument();
    ASSERT_NE(MainTestAdd(*source, MainTestProduct(*source, "Sim_PPoint"), {1, 2, 3}), nullptr);
    source->Get_Venue().Add_NewVenueItem_Quad(nullptr, -1, true);

    for (const TSectionVersionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reading a section of version 3 or later leaves the global unit in feet, so it is set
        // back for each row. Otherwise a row without a stored unit could see the value of the row
        // before.
        UnitType = kpu_Meter;
        Doc->NewProject();
        // A value that is neither the default nor the stored 45. For versions below 9 it must
        // still be 10 after the read, which shows that the reader leaves these settings alone when
        // the section has none.
        Doc->Get_ExportSpeaker().Rot = 10;   // the previous project's export settings
        auto S = StreamOf(MainTestOldSection(*source, c));
        Doc->StreamReader(*S);

        EXPECT_EQ(Doc->Get_NumSystems(), 1);
        EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 1);
        EXPECT_DOUBLE_EQ(Doc->Get_ContourParamEx().EdgeLength, 0.4);
        EXPECT_EQ(Doc->Get_Annot().FProjectStr, QStringLiteral("Old show"));
        TKPContourParamRec defaults;
        InitContourParamRec(defaults);
        EXPECT_DOUBLE_EQ(Doc->Get_ContourParam().EdgeLength, c.Params ? 0.3 : defaults.EdgeLength);
        EXPECT_EQ(UnitType, c.Unit ? kpu_Feet : kpu_Meter);
        EXPECT_EQ(Doc->Get_SpeakerGroups().NumGroups(), c.Zones ? 1 : 0);
        const TKPAirAbsRec stored{99000, 30, 10, false};
        // Without a stored record the document is expected to hold the global AirAbs values. The
        // stored one differs from them, so the two outcomes can be told apart.
        EXPECT_EQ(Doc->Get_AirAbs(), c.Air ? stored : AirAbs);
        EXPECT_DOUBLE_EQ(Doc->Get_ExportSpeaker().Rot, c.Export ? 45 : 10);
        EXPECT_EQ(S->Get_IsNewerStream(), c.Trailing);
        // The read must end exactly at the end of the data, also when there were legacy items or
        // fields of a newer version to pass over.
        EXPECT_EQ(S->Position(), S->Size());
    }
}

TEST_F(KP_Main, DamagedSectionLeavesTheProjectAsItWas)
{
    MainTestAdd(*Doc, MainTestProduct(*Doc, "Sim_PPoint"), {0, 0, 1});
    MainTestAdd(*Doc, MainTestProduct(*Doc, "Sim_PPoint"), {3, 0, 1});
    MainTestFillProject(*Doc);
    const QByteArray good = SectionBytes(*Doc);

    auto other = NewTestDocument();
    MainTestAdd(*other, MainTestProduct(*other, "Sim_PPoint"), {7, 7, 1});
    other->Get_SpeakerGroups().AddNew(grp_Speakers);
    other->Get_Annot().FProjectStr = QStringLiteral("Untouched");
    const QByteArray before = SectionBytes(*other);
    // The address is kept as well as the bytes: an equal section could also come from a rebuilt
    // project, while the same address shows that the system object was not replaced.
    const TKPSystemBase* kept = other->Get_System(0);

    // The stored count of systems follows the tag, the end position and the version text.
    int32_t versionLen = 0;
    // The tag and the end position take the first 12 bytes, and the length of the version text
    // follows in 4 more. The text starts at 16, so with a length of 20 the count of systems would
    // lie at 36.
    memcpy(&versionLen, good.constData() + 12, 4);
    const qsizetype countAt = 16 + versionLen;
    struct Damage
    {
        const char* Name;
        QByteArray Bytes;
    };
    // Works on a copy, so each damage starts from the good bytes. Only the 4 bytes of the count
    // change and the length stays the same; the error must come from the value itself.
    auto withCount = [&](int32_t n) {
        QByteArray b = good;
        memcpy(b.data() + countAt, &n, 4);
        return b;
    };
    // Steps over the count (4 bytes) to the length of the first product ID, then over that length
    // and the text to the kind. With countAt = 36 and an ID of 10 bytes, the kind lies at 36 + 8 +
    // 10 = 54.
    auto withKind = [&](uint32_t k) {
        QByteArray b = good;
        int32_t idLen = 0;
        memcpy(&idLen, good.constData() + countAt + 4, 4);
        memcpy(b.data() + countAt + 8 + idLen, &k, 4);
        return b;
    };
    const Damage damages[] = {
        {"cut in the first system", good.left(countAt + 40)},
        {"cut in the zones near the end", good.left(good.size() - 60)},
        {"a negative count of systems", withCount(-1)},
        {"a count of systems larger than the data", withCount(1000000)},
        {"a system kind no program knows", withKind(99)},
    };
    // All damages are read into the same document, one after the other. Each pass therefore starts
    // from what the failed read before it left behind, and the comparison with the first state
    // covers them all.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.Name);
        auto S = StreamOf(d.Bytes);
        // The read must throw and still leave nothing half done: even when the cut comes near the
        // end, after the systems, the old system and all saved fields have to be in place.
        EXPECT_THROW(other->StreamReader(*S), Exception);
        EXPECT_EQ(other->Get_System(0), kept);
        EXPECT_EQ(SectionBytes(*other), before);
    }
}

// ---------------------------------------------------------------- the database

TEST_F(KP_Main, DatabaseReloadUnderLiveSystemsIsRefused)
{
    MainTestAdd(*Doc, MainTestProduct(*Doc, "Sim_PPoint"), {0, 0, 1});
    const TKPDataBase* db = &Doc->Get_Database();
    SetProgramFilePathOverride(AppTestProgramPath());
    EXPECT_FALSE(Doc->Setup_Database());
    SetProgramFilePathOverride(QString());
    // A refused reload keeps the very same database object, since the live system still points at
    // one of its products. The user is told with a single message.
    EXPECT_EQ(&Doc->Get_Database(), db);
    EXPECT_NE(Doc->Get_Database().Get_ProtoType(QStringLiteral("Sim_PPoint")), nullptr);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
}

TEST_F(KP_Main, UpdateDatabaseRebuildsTheProjectOnTheNewDatabase)
{
    MainTestAddEveryKind(*Doc);
    MainTestFillProject(*Doc);
    // A deleted system kept for undo.
    Doc->UnSelectAll();
    MainTestAdd(*Doc, MainTestProduct(*Doc, "Sim_PPoint"), {50, 50, 1})->Set_IsSelected(true);
    Doc->Delete_Selected_Systems();
    // Makes sure the deleted system really is in the undo list. Without a record here, the check
    // that the update empties the list would pass for nothing.
    ASSERT_EQ(Get_UndoList(1)->Get_RecordCount(), 1);
    // Deleting moves the selection to a remaining system, so it is cleared again before the
    // reference bytes are taken.
    Doc->UnSelectAll();
    const QByteArray before = SectionBytes(*Doc);
    const TKPDataBase* oldDb = &Doc->Get_Database();
    const TKPSystemBase* oldFirst = Doc->Get_System(0);

    SetProgramFilePathOverride(AppTestProgramPath());
    EXPECT_TRUE(Doc->Update_Database(nullptr, nullptr));
    SetProgramFilePathOverride(QString());

    // What the undo list kept pointed at the old database's products.
    EXPECT_EQ(Get_UndoList(1)->Get_RecordCount(), 0);

    EXPECT_NE(&Doc->Get_Database(), oldDb);
    EXPECT_NE(Doc->Get_System(0), oldFirst);
    // The ID text links the old and the new world: each system must point at the product of that
    // ID in the new database, not at the one it was first built from.
    EXPECT_EQ(Doc->Get_System(0)->Get_Prototype_Base(),
              Doc->Get_Database().Get_ProtoType(Doc->Get_System(0)->Get_ProtoType_IDStr()));
    // Database and systems are new objects, but the saved form must not change: the update
    // rebuilds the project without altering it.
    EXPECT_EQ(SectionBytes(*Doc), before);
    // The new database is guarded too.
    EXPECT_TRUE(Doc->Get_Database().PrototypesInUse());
}

TEST_F(KP_Main, UpdateDatabaseThatCannotHoldTheProjectKeepsProjectAndDatabase)
{
    // Both products are kept as pointers into the old database. After the refused update the
    // systems must still point at exactly these objects.
    TKPPrototype* simPoint = MainTestProduct(*Doc, "Sim_PPoint");
    TKPPrototype* product = MainTestProduct(*Doc, "P12");
    MainTestAdd(*Doc, simPoint, {0, 0, 1});
    MainTestAdd(*Doc, product, {4, 0, 2});
    MainTestFillProject(*Doc);
    const QByteArray before = SectionBytes(*Doc);
    const TKPDataBase* oldDb = &Doc->Get_Database();
    const TKPSystemBase* oldFirst = Doc->Get_System(0);

    // The catalogue without the project's products and without "Sim_PPoint".
    QString xml = QString::fromUtf8(ReadFile(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml")));
    // One unknown product alone need not stop a read, as the test of products the database lacks
    // shows: the system falls back to the simulated point. Here both IDs are taken away and the
    // rebuild is expected to fail.
    for (const char* id : {"Sim_PPoint", "P12"}) {
        const QString attr = QStringLiteral("ID=\"%1\"").arg(QString::fromLatin1(id));
        ASSERT_TRUE(xml.contains(attr)) << id;
        // The closing quote is part of the search text, so only the exact ID is renamed: ID="P12"
        // becomes ID="P12_Gone", while a longer ID that starts with P12 stays as it is.
        xml.replace(attr, QStringLiteral("ID=\"%1_Gone\"").arg(QString::fromLatin1(id)));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteText(dir, QStringLiteral("KP_Lsp.xml"), xml);
    SetProgramFilePathOverride(dir.filePath(QStringLiteral("sonaplan")));
    HeadlessMsgBox::Clear();
    Services.Calls.clear();
    EXPECT_FALSE(Doc->Update_Database(nullptr, nullptr));
    SetProgramFilePathOverride(QString());
    // The catalogue's missing files, the product the read did not find and
    // why the project stays go through the window services, in that order.
    ASSERT_GE(HeadlessMsgBox::Log().size(), 2u);
    EXPECT_EQ(Services.Count("Show_Error"), 3);
    EXPECT_EQ(HeadlessMsgBox::Log().end()[-2].Text, QStringLiteral("This system is not supported in this version."));
    const QString reason = HeadlessMsgBox::Log().back().Text;
    // Only the beginning is compared. The detail in the brackets comes from the failed rebuild and
    // is left open.
    EXPECT_TRUE(reason.startsWith(QStringLiteral("The product database could not be updated: the project cannot be "
                                                 "rebuilt on the new database.\r\nThe project and the database stay "
                                                 "as they were.\r\n(")))
        << reason.toStdString();

    EXPECT_EQ(&Doc->Get_Database(), oldDb);
    EXPECT_EQ(Doc->Get_System(0), oldFirst);
    EXPECT_EQ(Doc->Get_System(0)->Get_Prototype_Base(), simPoint);
    EXPECT_EQ(Doc->Get_System(1)->Get_Prototype_Base(), product);
    EXPECT_EQ(SectionBytes(*Doc), before);
}

// ---------------------------------------------------------------- systems

TEST_F(KP_Main, DuplicateTakesTheNextNumberAndKeepsTheSuffix)
{
    // Each row gives a name and the one its duplicate must get. The number counts up as a number,
    // not as a digit, so 9 becomes 10, and the text after it is kept.
    const struct
    {
        const char* Name;
        const char* Duplicate;
    } cases[] = {
        {"Array 1 left", "Array 2 left"},
        {"Left 1", "Left 2"},
        {"Delay 9", "Delay 10"},
        {"Fill 2 (rear) B", "Fill 3 (rear) B"},
    };
    TKPPrototype* proto = MainTestProduct(*Doc, "Sim_PPoint");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Doc->NewProject();
        TKPSystemBase* org = MainTestAdd(*Doc, proto, {1, 1, 1});
        org->Set_NameStr(QString::fromUtf8(c.Name));
        TKPSystemBase* dup = Doc->Duplicate_System(*org);
        ASSERT_NE(dup, nullptr);
        EXPECT_EQ(dup->Get_NameStr(), QString::fromUtf8(c.Duplicate));
        EXPECT_NE(dup->Get_ID(), org->Get_ID());
        EXPECT_TRUE(dup->Get_IsSelected());
        // The duplicate is appended to the list and selected, so a caller can find it as the last
        // system as well as through the returned pointer.
        EXPECT_EQ(Doc->Get_LastSystem(), dup);
    }
    // A name without a number takes the product's name and the count.
    Doc->NewProject();
    TKPSystemBase* org = MainTestAdd(*Doc, proto, {1, 1, 1});
    org->Set_NameStr(QStringLiteral("Main"));
    EXPECT_EQ(Doc->Duplicate_System(*org)->Get_NameStr(), proto->Get_NameStr() + QStringLiteral(" 2"));
}

TEST_F(KP_Main, NewSystemsAreNumberedFromOneByTheirProduct)
{
    // a column element stands for its array: the arrays of it are counted
    for (const char* id : {"P12", "LynK12", "KD84", "Wxm1_8"}) {
        SCOPED_TRACE(id);
        Doc->NewProject();
        TKPPrototype* proto = MainTestProduct(*Doc, id);
        ASSERT_NE(proto, nullptr);
        TKPSystemBase* first = MainTestAdd(*Doc, proto, {0, 0, 1});
        TKPSystemBase* second = MainTestAdd(*Doc, proto, {3, 0, 1});
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // (a Wxm column leaves its element count out of the name)
        EXPECT_TRUE(first->Get_NameStr().endsWith(QStringLiteral(" column 1")) ||
                    first->Get_NameStr() == proto->Get_NameStr() + QStringLiteral(" 1"))
            << first->Get_NameStr().toStdString();
        // Only two systems are made, so the number is a single digit. Without that last character
        // both names must be equal, which allows for the column names that cannot be derived from
        // the product's name.
        EXPECT_EQ(second->Get_NameStr().chopped(1), first->Get_NameStr().chopped(1));
        EXPECT_TRUE(second->Get_NameStr().endsWith(QStringLiteral(" 2"))) << second->Get_NameStr().toStdString();
    }
}

TEST_F(KP_Main, RestoredAlternativeJoinsTheProjectOrSaysWhyNot)
{
    TKPSystemBase* sys = MainTestAdd(*Doc, MainTestProduct(*Doc, "P12"), {3, 0, 1});
    MainTestGiveAlternative(*Doc, *sys);
    QString reason;
    // The alternative is passed by reference and becomes a system of the project, at the end of
    // the list. On failure the reason text says why, so it is printed with the ASSERT.
    TKPSystemBase* back = Doc->Add_System_Restore(*sys->Get_SystemsAltBase().GetFirstSystemAlt(), &reason);
    ASSERT_NE(back, nullptr) << reason.toStdString();
    EXPECT_EQ(Doc->Get_LastSystem(), back);
    EXPECT_TRUE(back->Get_NameStr().startsWith(QStringLiteral("Earlier ")));

    // a stored alternative of a product the database no longer has
    const std::unique_ptr<TKPSystemAlt> gone = AppTestGoneAlternative();
    const QByteArray before = SectionBytes(*Doc);
    // A refusal has two parts: null with a reason for the caller, and a project whose saved bytes
    // are the same as before.
    EXPECT_EQ(Doc->Add_System_Restore(*gone, &reason), nullptr);
    EXPECT_EQ(reason, QStringLiteral("This system is not supported in this version."));
    EXPECT_EQ(SectionBytes(*Doc), before);
}

TEST_F(KP_Main, UnitChangeConvertsTheExportShiftWithTheOtherLengths)
{
    MainTestAdd(*Doc, MainTestProduct(*Doc, "P12"), {3, 0, 1});
    Doc->Get_ExportSpeaker().Origin = {1, -2, 0.5};
    Doc->Get_ContourParamEx().EdgeLength = 0.6;
    // The new unit comes first and the old one second. Lengths are divided by WConst::Foot, the
    // metres in a foot, so the system at x = 3 m ends up at about 9.84 ft.
    Doc->Convert_Units(kpu_Feet, kpu_Meter);
    const T3Vector origin = Doc->Get_ExportSpeaker().Origin;
    EXPECT_NEAR(origin.x, 1 / WConst::Foot, 1e-9);
    EXPECT_NEAR(origin.y, -2 / WConst::Foot, 1e-9);
    EXPECT_NEAR(origin.z, 0.5 / WConst::Foot, 1e-9);
    EXPECT_NEAR(Doc->Get_ContourParamEx().EdgeLength, 0.6 / WConst::Foot, 1e-9);
    EXPECT_NEAR(Doc->Get_System(0)->Get_Position().P.x, 3 / WConst::Foot, 1e-9);
    // The way back must give the old value again, here -2, to within the rounding of one division
    // and one multiplication.
    Doc->Convert_Units(kpu_Meter, kpu_Feet);
    EXPECT_NEAR(Doc->Get_ExportSpeaker().Origin.y, -2, 1e-9);
}

TEST_F(KP_Main, DeletedSystemsGoToTheUndoListAndTheSelectionMovesOn)
{
    TKPPrototype* proto = MainTestProduct(*Doc, "Sim_PPoint");
    TKPSystemBase* a = MainTestAdd(*Doc, proto, {0, 0, 1});
    TKPSystemBase* b = MainTestAdd(*Doc, proto, {2, 0, 1});
    TKPSystemBase* c = MainTestAdd(*Doc, proto, {4, 0, 1});
    TKPUndoList* undo = Get_UndoList(1);
    ASSERT_NE(undo, nullptr);
    // The undo list is reached through a global function and is not part of the document, so it is
    // emptied to make the record counts below start at zero.
    undo->Clear_Records();

    // The first of the list: the new first one is selected.
    Doc->UnSelectAll();
    a->Set_IsSelected(true);
    Doc->Delete_Selected_Systems();
    EXPECT_EQ(Doc->Get_NumSystems(), 2);
    EXPECT_EQ(Doc->Get_SelSystem(false), b);
    EXPECT_EQ(undo->Get_RecordCount(), 1);

    // A later one: the one before it is selected.
    Doc->UnSelectAll();
    c->Set_IsSelected(true);
    Doc->Delete_Selected_Systems();
    EXPECT_EQ(Doc->Get_SelSystem(false), b);

    // Undo puts the last deleted back at its place.
    TObjList& systems = const_cast<TObjList&>(static_cast<const TObjList&>(Doc->Get_Systems()));
    // Only the latest deletion is taken back: c returns to index 1, behind b, as the same object
    // and not a copy. The record of a is not touched by this step.
    EXPECT_TRUE(undo->UndoToRestoreDeleted(it_System, systems));
    ASSERT_EQ(Doc->Get_NumSystems(), 2);
    EXPECT_EQ(Doc->Get_System(1), c);

    // All of them: nothing is left selected.
    for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) Doc->Get_System(i)->Set_IsSelected(true);
    Doc->Delete_Selected_Systems();
    EXPECT_FALSE(Doc->Has_Systems());
    EXPECT_EQ(Doc->Get_SelSystem(true), nullptr);
}

TEST_F(KP_Main, SystemsCloserThanTheToleranceCollide)
{
    // The rows close in on the limit: it must lie above 0.04 and not above 0.05, and a distance of
    // exactly 0.05 no longer counts as a collision.
    const struct
    {
        const char* Name;
        double Distance;
        bool Collide;
    } cases[] = {
        {"0.04 apart collide", 0.04, true},
        {"0.05 apart do not", 0.05, false},
        {"one place collides", 0.0, true},
    };
    TKPPrototype* proto = MainTestProduct(*Doc, "Sim_PPoint");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Doc->NewProject();
        HeadlessMsgBox::Clear();
        // Stands well away from the other two. Its name must not turn up in the messages, which
        // shows that only the systems that collide are listed.
        MainTestAdd(*Doc, proto, {10, 0, 1})->Set_NameStr(QStringLiteral("Elsewhere"));
        MainTestAdd(*Doc, proto, {0, 0, 1})->Set_NameStr(QStringLiteral("Left 1"));
        MainTestAdd(*Doc, proto, {c.Distance, 0, 1})->Set_NameStr(QStringLiteral("Left 2"));

        HeadlessMsgBox::QueueAnswer(mrCancel);
        // With a collision the answer decides: cancel gives false and OK gives true. Without one
        // the result is true at once and no box is shown, so the queued answers are not used.
        EXPECT_EQ(Doc->Check_SpeakerCollision_Calc(), !c.Collide);
        HeadlessMsgBox::QueueAnswer(mrOk);
        EXPECT_TRUE(Doc->Check_SpeakerCollision_Calc());
        // The check on opening only tells and asks nothing, so it takes no queued answer. It adds
        // the third log entry, after the two questions.
        Doc->Check_SpeakerCollision_Open();
        const auto log = HeadlessMsgBox::Log();
        if (!c.Collide) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        // The document asks and tells through the window services only.
        EXPECT_EQ(Services.Count("Ask_Confirm"), 2);
        EXPECT_EQ(Services.Count("Show_Notice"), 1);
        // The services keep recording across the rows, so the calls are emptied here; otherwise
        // the next colliding row would count four questions instead of two.
        Services.Calls.clear();
        ASSERT_EQ(log.size(), 3u);
        // The system added later is named first: Left 2 comes before Left 1, although it stands
        // behind it in the project.
        EXPECT_EQ(log[0].Text, QStringLiteral("We have a collision of position for following speakers:\r\nLeft 2\r\nLeft 1\r\n"
                                              "Calculate nevertheless (OK) or abort (ESC)?"));
        EXPECT_EQ(log[2].Text,
                  QStringLiteral("This project features a collision of position for following speakers:\r\nLeft 2\r\nLeft 1"));
    }
}

TEST_F(KP_Main, NewSystemsStandAtTheirDefaultPlace)
{
    TKPPrototype* array = Doc->Get_Database().Get_LynArrays().Get<TKPPrototype>(0);
    // The heights in the table are those for flown arrays, so the test stops here if the
    // catalogue's first array is not one.
    ASSERT_TRUE(array->IsArrayFlown());
    const struct
    {
        const char* Name;
        TKPUnitTypes Unit;
        double Height, Step;
    } cases[] = {
        {"metric", kpu_Meter, 10, 1},
        {"imperial", kpu_Feet, 30, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the new project and the request for a position, since both the height and the
        // step depend on the display unit.
        UnitType = c.Unit;
        Doc->NewProject();
        TKPPosRec pos;
        Doc->Get_InitialPosition(*array, pos);
        EXPECT_DOUBLE_EQ(pos.P.z, c.Height);
        EXPECT_DOUBLE_EQ(pos.P.x, 0);
        TKPSystemBase* first = Doc->Add_System(array);
        first->Set_Position(pos);
        // With one system at the default place, the next one moves on by a step in x and y and
        // keeps the height: from x = 0 at height 10 to (1, 1, 10) in metres, or to (3, 3, 30) in
        // feet.
        Doc->Get_InitialPosition(*array, pos);
        EXPECT_DOUBLE_EQ(pos.P.x, c.Step);
        EXPECT_DOUBLE_EQ(pos.P.y, c.Step);
        EXPECT_DOUBLE_EQ(pos.P.z, c.Height);
    }
}

TEST_F(KP_Main, GroupStepRefusedByOneMemberChangesNone)
{
    TKPPrototype* proto = MainTestProduct(*Doc, "Sim_PPoint");
    TKPGroupSpeakers* zone = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
    TELIDObj id(zone->Get_ID(), 0);
    TKPSystemBase* a = MainTestAdd(*Doc, proto, {0, 0, 1});
    TKPSystemBase* b = MainTestAdd(*Doc, proto, {2, 0, 1});
    a->Set_GroupID(&id, false);
    b->Set_GroupID(&id, false);
    // The step of -1 is chosen to split the zone: a stands at 1 and has room to go down, while b
    // stands at 0 and would become negative. If the members were changed one by one without a
    // check first, a would already have moved.
    a->SetAttenuation(1);
    b->SetAttenuation(0);
    // The return value is true when the step was refused and false when it was carried out, as the
    // second call shows.
    EXPECT_TRUE(Doc->SpeakerGroupValueIncrease2(-1, false, elec_Attenuation, *zone));
    EXPECT_DOUBLE_EQ(a->GetAttenuation(), 1);
    EXPECT_DOUBLE_EQ(b->GetAttenuation(), 0);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Attenuation should be >= zero"));
    EXPECT_EQ(Services.Count("Show_Error"), 1); // told by the window services
    EXPECT_FALSE(Doc->SpeakerGroupValueIncrease2(1, false, elec_Attenuation, *zone));
    EXPECT_GT(a->GetAttenuation(), 1);
    EXPECT_GT(b->GetAttenuation(), 0);
}

// ---------------------------------------------------------------- maps

TEST_F(KP_Main, MapStartIsRefusedWhileOneRunsOrWhenTheUserAbortsAtACollision)
{
    TKPPrototype* proto = MainTestProduct(*Doc, "Sim_PPoint");
    MainTestAdd(*Doc, proto, {0, 0, 1});
    TKPContourParamRec param;
    InitContourParamRec(param);
    // The global flag is set by hand to look like a running calculation. The start must then
    // return without a message and without posting anything.
    IsCalculating = true;
    Doc->Execute_VenueContour_Start(param);
    IsCalculating = false;
    EXPECT_TRUE(Services.Posts.empty());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());

    // Only 0.01 from the first system and so within the collision limit. The start now asks the
    // user, and the cancel queued next must end it before the flag is set or anything is posted.
    MainTestAdd(*Doc, proto, {0.01, 0, 1});
    HeadlessMsgBox::QueueAnswer(mrCancel);
    Doc->Execute_VenueContour_Start(param);
    EXPECT_TRUE(Services.Posts.empty());
    EXPECT_FALSE(IsCalculating);
    EXPECT_EQ(HeadlessMsgBox::Log().size(), 1u);
}

TEST_F(KP_Main, MapCallbacksReachTheMainWindow)
{
    // the stop flag stays as the run hands it: a stop reaches the run through the runner
    bool stop = false;
    // The first and the third number reach the window, as 2 and 40 in the expected posts, while
    // the 3 does not appear there. The stop flag is tried with both values, since the callback
    // must neither set nor clear it.
    Doc->ContourCalc_OnProgress(2, 3, 40, stop);
    EXPECT_FALSE(stop);
    stop = true;
    Doc->ContourCalc_OnProgress(2, 3, 41, stop);
    EXPECT_TRUE(stop);
    // without a run going a stop asks nothing
    Doc->Execute_VenueContour_Stop();
    EXPECT_FALSE(Doc->Get_ContourCalcStop());
    // A finished run resets the progress with a post of zeros and then posts 0x8001. Besides these
    // two posts the services get one direct call, counted in ReadyCalls.
    Doc->ContourCalc_OnReady(TGraphRangeRec(), TContourLevelsRec());
    EXPECT_FALSE(Doc->Get_ContourCalcStop());
    EXPECT_EQ(Services.ReadyCalls, 1);
    Doc->ContourCalc_OnError(QStringLiteral("The process has been aborted"));
    using P = std::tuple<uint32_t, uintptr_t, intptr_t>;
    // The order counts as well as the content: two progress posts, then the same closing pair
    // twice, once for the ready call and once for the error. The stop without a run leaves no
    // entry.
    const std::vector<P> expected{P{0x8005, 2, 40}, P{0x8005, 2, 41}, P{0x8005, 0, 0}, P{0x8001, 0, 0},
                                  P{0x8005, 0, 0}, P{0x8001, 0, 0}};
    EXPECT_EQ(Services.Posts, expected);
    EXPECT_EQ(Services.Count("Show_Error"), 1);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("The process has been aborted"));
}
