// Systems in speaker files and clipboard images read without a clipboard:
// both envelopes written and read back, damaged and foreign files, the
// renaming of incoming systems, collisions and the hand-over, and the
// document's speaker-file export and import.

#include "SpeakerTestUtils.h"
#include "TempSettingsEnv.h"
#include "TestFiles.h"

#include "KP_EquipmentList.h"
#include "KP_Filer.h"
#include "KP_SpeakerClipboard.h"
#include "KP_UndoList.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "W_Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

namespace {

// Writes the file envelope into memory. Without aWriteAll only the selected systems go in, so what
// the caller selects beforehand decides the content.
QByteArray SpeakerFileBytes(TKPMain& aDoc, bool aWriteAll)
{
    TKPSpeakerClipboardList clip;
    if (aWriteAll) clip.Set_WriteAll();
    auto S = TWStreamer::Create_Memory();
    clip.WriteFileContent(*S, aDoc.Get_Database(), aDoc.Get_Systems());
    // This QByteArray constructor copies the data, so the result outlives the stream, which ends
    // with the function.
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

// Writes the clipboard image of all systems, whatever their selection. aInstance goes into the
// image, and the reader weighs it against its own instance to set Get_IsOtherInstance.
QByteArray SpeakerImageBytes(TKPMain& aDoc, int64_t aInstance)
{
    TKPSpeakerClipboardList clip;
    clip.Set_WriteAll();
    auto S = TWStreamer::Create_Memory();
    clip.WriteImage(*S, aDoc.Get_Database(), aDoc.Get_Systems(), aInstance);
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

/// A stored string as the block stream writes it.
QByteArray SpeakerStoredString(const char* aText)
{
    // Going through WriteString keeps the stored form of a string out of the tests: they search
    // and replace these bytes without knowing how the stream lays them out.
    auto S = TWStreamer::Create_Memory();
    S->WriteString(QString::fromUtf8(aText));
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

// Doc is the receiving document, with window services whose answers the tests set and whose calls
// they count. Source supplies the systems that are written, so incoming and existing systems never
// share a document by accident.
class SpeakerFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Doc = NewTestDocument(&Services);
        Source = NewTestDocument();
        HeadlessMsgBox::Clear();
    }
    // The hook must go because the export test installs a lambda that refers to its own local
    // variables, which are gone by now. The undo lists are cleared here while both documents still
    // exist, as members are destroyed only after TearDown.
    void TearDown() override
    {
        SetKPFileDialogHook(nullptr);
        HeadlessMsgBox::Clear();
        Clear_UndoLists();
    }

    /// The speaker file of the source's systems, in the temporary folder.
    QString SourceFile()
    {
        const QString name = Env.Path(QStringLiteral("source.ovs"));
        TKPSpeakerClipboardList clip;
        // Takes every system, so the tests need not select anything in Source first.
        clip.Set_WriteAll();
        clip.WriteToFile(Source->Get_Database(), Source->Get_Systems(), name);
        return name;
    }
    int32_t Redraws() const { return Services.Redraws(); }

    TTempSettingsEnv Env;
    // Declared before Doc, which is given its address in SetUp. Members are destroyed in reverse
    // order, so Services outlives the document that reports to it.
    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    std::unique_ptr<TKPMain> Source;
    // Initialised with the fixture, thus before SetUp creates the documents.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType, kpu_Meter};
};

} // namespace

// ---------------------------------------------------------------- the envelopes

TEST_F(SpeakerFile, SystemsComeBackFromTheFileAndTheImage)
{
    SpeakerTestAdd(*Source, "Sim_PPoint", "Front fill", {1, 2, 3});
    TKPSystemBase* array = SpeakerTestAdd(*Source, "LynK12", "Main L", {4, 0, 8});
    TKPSystemBase* wedge = SpeakerTestAdd(*Source, "M12W", "Wedge", {0, 6, 0});
    ASSERT_NE(array, nullptr);
    ASSERT_NE(wedge, nullptr);
    // Two of the three systems are selected, so the file, written by selection, holds two and the
    // image, which ignores it, holds three.
    array->Set_IsSelected(true);
    wedge->Set_IsSelected(true);

    const QByteArray file = SpeakerFileBytes(*Source, false);
    const QByteArray image = SpeakerImageBytes(*Source, 77);
    // The file starts with the principal header, the image with its magic.
    EXPECT_TRUE(file.startsWith(SpeakerStoredString("KTTeam File 000 1.000")));
    EXPECT_TRUE(image.startsWith(SpeakerStoredString("ORVA Speaker 000 1.000")));

    // Both envelopes run through the same checks; the expected names also fix the order, which is
    // that of the source project.
    struct
    {
        const char* Name;
        QByteArray Bytes;
        bool IsFile;
        QStringList Names;
    } cases[] = {
        {"file of the selected systems", file, true, {QStringLiteral("Main L"), QStringLiteral("Wedge")}},
        {"image of all systems", image, false,
         {QStringLiteral("Front fill"), QStringLiteral("Main L"), QStringLiteral("Wedge")}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPSpeakerClipboardList clip;
        auto S = StreamOf(c.Bytes);
        if (c.IsFile)
            clip.ReadFileContent(*S, Doc->Get_Database(), Doc->Get_Systems());
        else
            clip.ReadImage(*S, Doc->Get_Database(), Doc->Get_Systems());
        // The reader has to stop exactly at the end. Bytes left over would mean that writer and
        // reader disagree about the layout.
        EXPECT_EQ(S->Position(), S->Size());
        ASSERT_EQ(SpeakerTestNames(clip.Get_Systems()), c.Names);
        EXPECT_EQ(clip.Get_IsOtherInstance(), !c.IsFile);   // 77 is no running instance
        for (int32_t i = 0; i < clip.Get_Systems().Count(); ++i) {
            TKPSystemBase* read = clip.Get_Systems().Get(i);
            // The original is found by name, which works because the names are distinct in Source
            // and were just found unchanged after reading.
            TKPSystemBase* org = nullptr;
            for (int32_t j = 0; j < Source->Get_NumSystems(); ++j)
                if (Source->Get_System(j)->Get_NameStr() == read->Get_NameStr()) org = Source->Get_System(j);
            ASSERT_NE(org, nullptr);
            EXPECT_EQ(read->Get_SystemType(), org->Get_SystemType());
            EXPECT_EQ(read->Get_ProtoType_IDStr(), org->Get_ProtoType_IDStr());
            EXPECT_EQ(SpeakerTestBlock(*read), SpeakerTestBlock(*org)) << read->Get_NameStr().toStdString();
        }
    }

    // Written by this instance, an image says so.
    TKPSpeakerClipboardList own;
    auto S = StreamOf(SpeakerImageBytes(*Source, SpeakerClipInstance()));
    own.ReadImage(*S, Doc->Get_Database(), Doc->Get_Systems());
    EXPECT_FALSE(own.Get_IsOtherInstance());

    // Nothing selected and not all: an empty set.
    Source->UnSelectAll();
    // An empty set is still a valid file: it reads without an exception and yields no system.
    TKPSpeakerClipboardList none;
    auto E = StreamOf(SpeakerFileBytes(*Source, false));
    none.ReadFileContent(*E, Doc->Get_Database(), Doc->Get_Systems());
    EXPECT_EQ(none.Get_Systems().Count(), 0);
}

// Every case has to end in an Exception with the list empty, at whatever depth of the data the
// reader gives up.
TEST_F(SpeakerFile, ForeignOrDamagedDataRaisesAndLeavesNoSystem)
{
    SpeakerTestAdd(*Source, "Sim_PPoint", "One", {1, 2, 3});
    SpeakerTestAdd(*Source, "LynK12", "Two", {4, 0, 8});
    const QByteArray file = SpeakerFileBytes(*Source, true);
    const QByteArray image = SpeakerImageBytes(*Source, 1);

    QByteArray otherMagic = file;
    const QByteArray magic = SpeakerStoredString("ORVA Speaker 000 1.000");
    // Only the magic of the speaker records changes, to one of the same length. The principal
    // header stays intact, so the refusal comes from the second check and not from the first.
    otherMagic.replace(magic, SpeakerStoredString("ORVA Venue   000 1.000"));
    QByteArray otherImage = image;
    otherImage.replace(magic, SpeakerStoredString("ORVA Speaker 000 2.000"));
    QByteArray hugeCount = image;
    {
        // The count of systems sits behind the database version.
        const QByteArray version = SpeakerStoredString(Source->Get_Database().Get_VersionStr().toUtf8().constData());
        // The search starts behind the magic. If the version is not found, indexOf gives -1 and
        // the sum is version.size() - 1, which the assertion below catches before anything is
        // overwritten.
        const qsizetype at = hugeCount.indexOf(version, magic.size()) + version.size();
        ASSERT_GT(at, version.size());
        // The largest int32_t, 2147483647, replaces the four bytes of the count in place. The rest
        // of the image stays as it was, so the reader is promised far more systems than there is
        // data for.
        const int32_t n = 0x7fffffff;
        hugeCount.replace(at, 4, QByteArray(reinterpret_cast<const char*>(&n), 4));
    }

    // An image read as a file fails at the principal header, since it begins with the speaker
    // magic instead. The shortened data has an intact beginning and fails only further on.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        bool IsFile;
        const char* Message;   ///< nullptr: the block stream's own error
    } cases[] = {
        {"file of another program", image, true,
         "File seems to be created by another program or by a new version of this application."},
        {"file of other records", otherMagic, true, "Data format of speaker records not compatible."},
        {"image of another version", otherImage, false, "Data format of speaker records not compatible."},
        {"file cut short", file.left(file.size() - 40), true, nullptr},
        {"image cut short", image.left(image.size() / 2), false, nullptr},
        {"count beyond the data", hugeCount, false, nullptr},
        {"empty", QByteArray(), false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new list for each case, so the count checked at the end comes from this read alone.
        TKPSpeakerClipboardList clip;
        auto S = StreamOf(c.Bytes);
        try {
            if (c.IsFile)
                clip.ReadFileContent(*S, Doc->Get_Database(), Doc->Get_Systems());
            else
                clip.ReadImage(*S, Doc->Get_Database(), Doc->Get_Systems());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read without error";
        } catch (const Exception& E) {
            if (c.Message != nullptr) {
                EXPECT_EQ(E.Message(), QString::fromUtf8(c.Message));
            }
        }
        // Also holds where the reader had already begun on the systems when the data ran out: a
        // partial set must not remain.
        EXPECT_EQ(clip.Get_Systems().Count(), 0);
    }
}

// A clashing name takes one more than the highest number in use for that text, and the clash is
// judged against the systems of the receiving document and those read before it. With "Fill"
// present, incoming "Fill" becomes "Fill 2", and "fill" after it becomes "fill 3", keeping its own
// letter case. A name that is free stays, even if it leaves a gap, as "Delay 3" does after "Delay
// 1".
TEST_F(SpeakerFile, IncomingNamesThatClashTakeTheNextNumber)
{
    const struct
    {
        const char* Name;
        std::vector<const char*> Existing;
        std::vector<const char*> Incoming;
        std::vector<const char*> Expected;
    } cases[] = {
        {"next after the highest", {"Left 1", "Left 2"}, {"Left 1"}, {"Left 3"}},
        {"text after the number stays", {"Array 1 left"}, {"Array 1 left"}, {"Array 2 left"}},
        {"unnumbered counts as the first", {"Array"}, {"Array"}, {"Array 2"}},
        {"letter case aside", {"LEFT 1"}, {"left 1"}, {"left 2"}},
        {"two of one name", {"Fill"}, {"Fill", "fill"}, {"Fill 2", "fill 3"}},
        {"no clash", {"Delay 1"}, {"Delay 3", "Main"}, {"Delay 3", "Main"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both projects start empty, or the names of the previous case would count towards the
        // next number.
        Doc->NewProject();
        Source->NewProject();
        // x runs on through both loops, so no two systems share a place: in the first case the
        // existing ones stand at 2 and 4, the incoming one at 6.
        double x = 0;
        for (const char* n : c.Existing) SpeakerTestAdd(*Doc, "Sim_PPoint", n, {x += 2, 0, 1});
        for (const char* n : c.Incoming) SpeakerTestAdd(*Source, "Sim_PPoint", n, {x += 2, 0, 1});
        TKPSpeakerClipboardList clip;
        auto S = StreamOf(SpeakerImageBytes(*Source, 1));
        clip.ReadImage(*S, Doc->Get_Database(), Doc->Get_Systems());
        QStringList expected;
        for (const char* n : c.Expected) expected.append(QString::fromUtf8(n));
        EXPECT_EQ(SpeakerTestNames(clip.Get_Systems()), expected);
    }

    // Systems of another kind keep their names.
    Doc->NewProject();
    Source->NewProject();
    // The same name in two kinds of system is no clash, because names are compared within one
    // kind.
    SpeakerTestAdd(*Doc, "LynK12", "Main", {0, 0, 8});
    SpeakerTestAdd(*Source, "Sim_PPoint", "Main", {3, 0, 1});
    TKPSpeakerClipboardList clip;
    auto S = StreamOf(SpeakerImageBytes(*Source, 1));
    clip.ReadImage(*S, Doc->Get_Database(), Doc->Get_Systems());
    EXPECT_EQ(SpeakerTestNames(clip.Get_Systems()), QStringList{QStringLiteral("Main")});
}

TEST_F(SpeakerFile, CollisionShiftAndHandOver)
{
    SpeakerTestAdd(*Doc, "Sim_PPoint", "Here", {1, 1, 1});
    SpeakerTestAdd(*Source, "Sim_PPoint", "A", {5, 5, 1});
    SpeakerTestAdd(*Source, "Sim_PPoint", "B", {9, 9, 1});
    // "Here" stands at (1, 1, 1) and "A" at (5, 5, 1), so the offset (-4, -4, 0) puts A exactly
    // onto it. B then lands at (5, 5, 1), where nothing stands: one system in the way is enough
    // for a collision.
    const struct
    {
        const char* Name;
        T3Vector Offset;
        bool Collides;
    } cases[] = {
        {"onto the system", {-4, -4, 0}, true},
        // Distances a double holds exactly, either side of the tolerance of 0.05.
        {"1/32 beside it", {-4 + 0.03125, -4, 0}, true},
        {"1/16 beside it", {-4 + 0.0625, -4, 0}, false},
        {"far away", {10, 0, 0}, false},
    };
    for (const auto& c : cases) {
        // Read anew each time, since Speakers_ShiftRot moves the systems in the list itself and
        // offsets would add up.
        TKPSpeakerClipboardList clip;
        auto S = StreamOf(SpeakerImageBytes(*Source, 1));
        clip.ReadImage(*S, Doc->Get_Database(), Doc->Get_Systems());
        clip.Speakers_ShiftRot(c.Offset, 0);
        EXPECT_EQ(clip.Check_Collision(Doc->Get_Systems()), c.Collides) << c.Name;
    }

    // Turned about the origin after the shift.
    TKPSpeakerClipboardList clip;
    auto S = StreamOf(SpeakerImageBytes(*Source, 1));
    clip.ReadImage(*S, Doc->Get_Database(), Doc->Get_Systems());
    // B goes from (9, 9) to (4, 4) and then by a quarter turn to (-4, 4). Turned first and shifted
    // afterwards it would end at (-14, 4). A lands on the origin, where a turn does not show.
    clip.Speakers_ShiftRot({-5, -5, 0}, 90);
    EXPECT_NEAR(clip.Get_Systems().Get(1)->Get_Position().P.x, -4, 1e-9);
    EXPECT_NEAR(clip.Get_Systems().Get(1)->Get_Position().P.y, 4, 1e-9);

    // In the order of the image, all selected, the list empty afterwards.
    TObjList target;
    // The target must own the systems: Transfer takes them out of the clipboard list, so it no
    // longer deletes them.
    target.Set_OwnsObjects(true);
    clip.Transfer(target);
    EXPECT_EQ(clip.Get_Systems().Count(), 0);
    EXPECT_EQ(SpeakerTestNames(target), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(target.Get<TKPSystemBase>(0)->Get_IsSelected() && target.Get<TKPSystemBase>(1)->Get_IsSelected());
}

// ---------------------------------------------------------------- the document's export and import

TEST_F(SpeakerFile, ExportAsksForANewFileAndWritesTheChosenSystems)
{
    SpeakerTestAdd(*Doc, "Sim_PPoint", "Open", {1, 1, 1});
    TKPSystemBase* muted = SpeakerTestAdd(*Doc, "Sim_PPoint", "Muted", {3, 1, 1});
    TKPSystemBase* chosen = SpeakerTestAdd(*Doc, "Sim_PPoint", "Chosen", {5, 1, 1});
    // One system is only muted and selected, one only selected, one neither, so each combination
    // of the two export options gives a different set.
    muted->Set_IsSystemMute(true);
    chosen->Set_IsSelected(true);
    muted->Set_IsSelected(true);

    const QString folder = Env.Path(QStringLiteral("export"));
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<TKPFileDialogRequest> asked;
    QString answer;
    // An empty answer stands for Cancel. The request is recorded before FileName is filled in, so
    // asked holds what the document passed to the dialog.
    SetKPFileDialogHook([&](TKPFileDialogRequest& r) {
        asked.push_back(r);
        if (answer.isEmpty()) return false;
        r.FileName = answer;
        return true;
    });
    const auto readBack = [&](const QString& aName) {
        TKPSpeakerClipboardList clip;
        // Read against Source, which has no systems here. Against Doc the names would clash with
        // the exported systems still in it and come back renumbered.
        clip.ReadFromFile(Source->Get_Database(), Source->Get_Systems(), aName);
        return SpeakerTestNames(clip.Get_Systems());
    };

    // In the first case OnlySelected is set but HasSel is false: the option then has no effect and
    // all unmuted systems are written. The order is the project's, not that of selecting.
    const struct
    {
        const char* Name;
        bool HasSel, OnlySelected, InclMuted;
        QStringList Written;
    } cases[] = {
        {"all but the muted one", false, true, false, {QStringLiteral("Open"), QStringLiteral("Chosen")}},
        {"all", true, false, true, {QStringLiteral("Open"), QStringLiteral("Muted"), QStringLiteral("Chosen")}},
        {"the selected ones", true, true, true, {QStringLiteral("Muted"), QStringLiteral("Chosen")}},
        {"the selected unmuted ones", true, true, false, {QStringLiteral("Chosen")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        answer = QDir(folder).filePath(QStringLiteral("set%1.ovs").arg(++n));
        TKPExportSpeakerRec params;
        params.OnlySelected = c.OnlySelected;
        params.InclMuted = c.InclMuted;
        // An arbitrary value that shows the parameters are kept in the document after the export.
        params.Rot = 12;
        Doc->Speaker_Export_Bin(c.HasSel, params);
        EXPECT_EQ(Doc->Get_ExportSpeaker().Rot, 12);
        ASSERT_TRUE(QFileInfo::exists(answer));
        EXPECT_EQ(readBack(answer), c.Written);
    }
    // A save dialog: the file need not exist; it starts in the speaker folder
    // and makes the chosen folder the next one.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].Kind, kfd_SaveFile);
    EXPECT_EQ(asked[0].Filter, QStringLiteral("Speaker binary files (*.ovs)|*.ovs"));
    EXPECT_EQ(asked[0].DefaultExt, QStringLiteral("ovs"));
    // The first request cannot show this: only after set1.ovs was written does the dialog open in
    // its folder.
    EXPECT_EQ(asked[1].InitialDir, QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'));
    EXPECT_EQ(Read_SpeakerDir(), asked[1].InitialDir);

    // Cancel writes nothing.
    answer.clear();
    const QString kept = QDir(folder).filePath(QStringLiteral("set1.ovs"));
    const QByteArray before = ReadFile(kept);
    Doc->Speaker_Export_Bin(false, TKPExportSpeakerRec());
    EXPECT_EQ(ReadFile(kept), before);
    // Still the four files of the cases above, so cancelling created no fifth.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
}

TEST_F(SpeakerFile, ImportAddsOrReplacesOnlyWhenTheWholeFileRead)
{
    // "Stage 1" has the same name and place in both documents, so an import has to deal with both
    // clashes.
    SpeakerTestAdd(*Doc, "Sim_PPoint", "Stage 1", {1, 1, 1});
    SpeakerTestAdd(*Doc, "LynK12", "Main", {0, 0, 8});
    SpeakerTestAdd(*Source, "Sim_PPoint", "Stage 1", {1, 1, 1});
    SpeakerTestAdd(*Source, "Sim_PPoint", "Side", {6, 1, 1});
    const QString good = SourceFile();
    const QByteArray goodBytes = ReadFile(good);

    const QString broken = Env.Path(QStringLiteral("broken.ovs"));
    // Only the end is missing, so the reader gets past the headers before it fails, and the
    // project must still be untouched.
    WriteFile(broken, goodBytes.left(goodBytes.size() - 30));
    // Every product unknown to the database: the factory's stand-ins stay out.
    const QString unknown = Env.Path(QStringLiteral("unknown.ovs"));
    QByteArray unknownBytes = goodBytes;
    // The replacement has the same length, so the stored strings remain readable and only the
    // product lookup fails. Both source systems are of this product, which leaves nothing to
    // import.
    unknownBytes.replace(QByteArray("Sim_PPoint"), QByteArray("Sim_QPoint"));
    WriteFile(unknown, unknownBytes);

    // The project's written form serves as the yardstick: any change that would be saved shows up
    // as a difference.
    const QByteArray project = SectionBytes(*Doc);
    struct
    {
        const char* Name;
        QString File;
        bool Answer;
        int32_t Mode;
    } unchanged[] = {
        {"cancelled", good, false, 0},
        {"broken, create new", broken, true, 0},
        {"broken, add", broken, true, 1},
        {"products unknown, create new", unknown, true, 0},
        {"no such file", Env.Path(QStringLiteral("none.ovs")), true, 0},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.Name);
        HeadlessMsgBox::Clear();
        // Redraws are counted per case, so the earlier ones have to go first.
        Services.Posts.clear();
        Services.ImportAnswer = c.Answer;
        Services.ImportMode = c.Mode;
        EXPECT_FALSE(Doc->Speakers_Import_Bin(c.File));
        EXPECT_EQ(SectionBytes(*Doc), project);
        EXPECT_EQ(Redraws(), c.Answer ? 1 : 0);   // the views are refreshed once asked
        if (c.Answer) {
            EXPECT_FALSE(HeadlessMsgBox::Log().empty());   // and the user told why
        }
    }

    // Create new: the file's systems in place of the project's, named as stored.
    Services.ImportAnswer = true;
    Services.ImportMode = 0;
    Services.ImportOffset = {0, 0, 2};
    Services.Posts.clear();
    EXPECT_TRUE(Doc->Speakers_Import_Bin(good));
    // "Stage 1" keeps its number although the project had one, because the old systems are being
    // replaced and do not count as a clash.
    EXPECT_EQ(SpeakerTestNames(Doc->Get_Systems()), (QStringList{QStringLiteral("Stage 1"), QStringLiteral("Side")}));
    // Stored at height 1 and raised by the import offset of 2.
    EXPECT_NEAR(Doc->Get_System(0)->Get_Position().P.z, 3, 1e-9);
    EXPECT_EQ(Redraws(), 1);
    // Two systems of one product make a single record, and the replaced LynK12 has left the list.
    EXPECT_EQ(Doc->Get_EquipmentRecords().Count(), 1);   // the equipment list follows

    // Add to existing: onto the systems there, so the user is asked for a further offset.
    Services.ImportMode = 1;
    Services.MoveAnswer = false;
    const QByteArray replaced = SectionBytes(*Doc);
    // ImportOffset is still (0, 0, 2), so the file's systems land exactly on those just imported.
    // Declining the further move gives up the import and leaves the project as it was.
    EXPECT_FALSE(Doc->Speakers_Import_Bin(good));
    EXPECT_EQ(Services.MoveDialogs, 1);
    EXPECT_EQ(SectionBytes(*Doc), replaced);

    Services.MoveAnswer = true;
    Services.MoveOffset = {0, 10, 0};
    EXPECT_TRUE(Doc->Speakers_Import_Bin(good));
    // Added systems follow the existing ones and are renumbered: "Stage 1" becomes "Stage 2", and
    // "Side", counting as the first, is followed by "Side 2".
    EXPECT_EQ(SpeakerTestNames(Doc->Get_Systems()), (QStringList{QStringLiteral("Stage 1"), QStringLiteral("Side"),
                                                                 QStringLiteral("Stage 2"), QStringLiteral("Side 2")}));
    EXPECT_FALSE(Doc->Get_System(0)->Get_IsSelected());
    EXPECT_TRUE(Doc->Get_System(2)->Get_IsSelected() && Doc->Get_System(3)->Get_IsSelected());
    // Stored at y = 1 and moved on by the 10 of MoveOffset.
    EXPECT_NEAR(Doc->Get_System(2)->Get_Position().P.y, 11, 1e-9);
    std::set<int64_t> ids;
    for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) ids.insert(Doc->Get_System(i)->Get_ID());
    // The IDs are distinct although both pairs came from the same file.
    EXPECT_EQ(ids.size(), 4u);
}
