/*
 * Drives the project-file framework of a main window through a headless host: opening, saving,
 * Save As, startup, closing, the recent-files menu and the messages shown to the user. Questions
 * and file dialogs are answered from queues, so the answers must be in place before the call that
 * asks. Part of the work arrives as posted messages, and the tests call Deliver where they need
 * those handled before checking or going on. What reached the disk is usually checked by reading
 * the bytes or by opening the file in a second host, never by trusting the first host's memory.
 */
#include "FilerTestHost.h"

#include "FullDisk.h"
#include "GlobalGuard.h"
#include "Platform/Shell.h"
#include "W_Stream_Utils.h"

#include "Platform/FileSystem.h"
#include "Platform/IniFile.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_Stream.h"
#include "WI_RecentMenu2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstring>
#include <functional>
#include <utility>

#include <unistd.h>

namespace {

// Gives each test its own settings environment, message-box log, dialog answers and host. The
// member order matters: FEnv is constructed first and destroyed last, so the host lives entirely
// inside the temporary environment.
class FilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QGuiApplication>());
        ASSERT_TRUE(FEnv.IsValid());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3.4"));
        // Startup reads the program parameters, so each test begins with an empty list and sets
        // its own where it needs one.
        SetProgramParams({}, true);
        QDir().mkpath(Folder());
    }
    void TearDown() override
    {
        // These settings are process-wide and would leak into the next test. TearDown runs before
        // the members are destroyed, so the final Deliver handles leftover messages while FHost
        // still exists.
        SetProgramParams({}, false);
        SetDriveKindHook({});
        QCoreApplication::setApplicationVersion(QString());
        TFilerTestHost::Deliver();
    }
    QString Folder() const { return FEnv.Path(QStringLiteral("projects")); }
    QString File(const QString& aName) const { return Folder() + QLatin1Char('/') + aName; }
    /// A project file of the test program holding the text.
    QString SaveProject(const QString& aName, const QString& aData)
    {
        // A separate host does the writing, so the name, data and modified mark of FHost stay
        // untouched and a test can prepare files at any point.
        TFilerTestHost h;
        h.Data = aData;
        h.Save_Direct(File(aName));
        return File(aName);
    }
    TFilerTestHost& Host() { return FHost; }
    TMainFiler& Filer() { return FHost.MainFiler(); }

    TTempSettingsEnv FEnv;
    TMsgBoxLog FBoxes;
    TFileDialogAnswers FDialogs;
    TFilerTestHost FHost;
};

// A reader of the envelope's bytes.
struct TBytes
{
    // P is the read position. Each read takes its bytes there and moves P on, so the calls must
    // follow the order in which the fields were written.
    QByteArray B;
    qsizetype P = 0;
    int32_t Int()
    {
        int32_t v;
        // memcpy is used because P can be any offset after a string, and reading an int32_t
        // through a cast pointer would need alignment.
        std::memcpy(&v, B.constData() + P, 4);
        P += 4;
        return v;
    }
    int64_t Int64()
    {
        int64_t v;
        std::memcpy(&v, B.constData() + P, 8);
        P += 8;
        return v;
    }
    QString Str()
    {
        // A string is a 4-byte length and then that many UTF-8 bytes, without a terminator. "Orva
        // Lynsoft 000 2.000" has 22 characters, so reading it moves P by 26.
        const int32_t n = Int();
        const QString s = QString::fromUtf8(B.constData() + P, n);
        P += n;
        return s;
    }
};

} // namespace

TEST_F(FilerTest, TheEnvelopeHoldsHeaderVersionsAndTheWindowSection)
{
    struct TCase
    {
        const char* Name;
        const char* AppVersion;
        const char* Stored;
    };
    const TCase cases[] = {{"with version", "1.2.3.4", "1.2.3 b4"}, {"without version", "", "Unknown"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QCoreApplication::setApplicationVersion(QString::fromUtf8(c.AppVersion));
        const QString name = SaveProject(QStringLiteral("Env.orva3"), QStringLiteral("Hall data"));
        TBytes b{ReadFile(name)};
        EXPECT_EQ(b.Str(), QStringLiteral("KTTeam File 000 1.000"));
        EXPECT_EQ(b.Int(), 101);
        // The absolute position where the outer section closes. It is kept now because the strings
        // read next move P.
        const int64_t end = b.Int64();
        EXPECT_EQ(b.Str(), QString::fromUtf8(c.Stored));
        EXPECT_EQ(b.Str(), QStringLiteral("Orva Lynsoft 000 2.000"));
        EXPECT_EQ(b.Int(), 121); // the window's own section
        // Only the closing 4-byte number follows the end position, so it must lie exactly 4 bytes
        // before the end of the file.
        EXPECT_EQ(end, b.B.size() - 4);
        // Jumps over the content of the window's section, so this test does not depend on what the
        // window writes there.
        b.P = end;
        EXPECT_EQ(b.Int(), 101);
    }
}

namespace {

/// The envelope written by hand: a first stream of another program when
/// asked, then a stream with the program-version string.
QByteArray HandMadeFile(const QString& aPrgVersion, bool aForeignFirst, bool aOlderLayout)
{
    std::unique_ptr<TWStreamer> s = TWStreamer::Create_Memory();
    // The older layout has no leading file-version string: the program string comes first, outside
    // any section, and the stored version is written by hand as plain text.
    if (aOlderLayout) {
        s->WriteString(aPrgVersion);
        s->WriteBegin(2);
        s->WriteString(QStringLiteral("0.9.0 b1"));
    } else {
        // The foreign stream is complete, with its own begin and end. Setup_SecondStream must come
        // after that end, so that the program's own stream follows as a second one.
        if (aForeignFirst) {
            s->WritePrincipalFileVersion();
            s->WriteBegin(1);
            s->WritePrgVersion(QStringLiteral("Other Program 000 1.000"));
            s->WriteString(QStringLiteral("foreign data"));
            s->WriteEnd();
            s->Setup_SecondStream();
        }
        s->WritePrincipalFileVersion();
        s->WriteBegin(1);
        s->WritePrgVersion(aPrgVersion);
    }
    // Common to all layouts: the window's section with two strings. The tests expect them back
    // joined, "old " and "hall" as "old hall", which shows that both were read in order.
    s->WriteBegin(21);
    s->WriteString(QStringLiteral("old "));
    s->WriteString(QStringLiteral("hall"));
    // The first end closes section 21, the second the outer section begun in the branch above.
    // They must stay in pairs with the begins.
    s->WriteEnd();
    s->WriteEnd();
    // QByteArray copies the bytes from this pointer and size, so the result stays valid after the
    // streamer and its memory are released on return.
    return QByteArray(s->Memory(), static_cast<qsizetype>(s->Size()));
}

} // namespace

TEST_F(FilerTest, FilesOfThisProgramOpenAndOthersLeaveTheOpenProjectAsItWas)
{
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        bool Opens;
    };
    // The words of the program string decide, without regard to letter case, while the version
    // number may differ: "ORVA LYNSOFT 000 3.001" opens, but a different first or second word is
    // refused.
    const TCase cases[] = {
        {"own file", HandMadeFile(QStringLiteral("Orva Lynsoft 000 2.000"), false, false), true},
        {"own file of another version", HandMadeFile(QStringLiteral("ORVA LYNSOFT 000 3.001"), false, false), true},
        {"behind a stream of another program", HandMadeFile(QStringLiteral("Orva Lynsoft 000 2.000"), true, false),
         true},
        {"older layout", HandMadeFile(QStringLiteral("Orva Lynsoft 000 2.000"), false, true), true},
        {"another company", HandMadeFile(QStringLiteral("Acme Lynsoft 000 2.000"), false, false), false},
        {"another project", HandMadeFile(QStringLiteral("Orva Roomcast 000 2.000"), false, false), false},
        {"foreign stream only", HandMadeFile(QStringLiteral("Other Program 000 1.000"), false, false), false},
        {"no project at all", QByteArray("just some text in a file"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HeadlessMsgBox::Clear();
        const QString name = File(QStringLiteral("sub/Probe.orva3"));
        // The file lies in a subfolder of its own, so the later check of the initial folder can
        // tell the refused file's folder from the usual project folder.
        QDir().mkpath(QFileInfo(name).absolutePath());
        WriteFile(name, c.Bytes);
        // an untitled project, changed
        Filer().NewProject();
        // Messages left by NewProject are handled and the box log cleared before the data are set,
        // so that what is seen afterwards comes from OpenFile alone.
        TFilerTestHost::Deliver();
        HeadlessMsgBox::Clear();
        // Setting Data alone does not tell the framework of a change. SetModified does, and the
        // failure branch relies on both surviving the attempt.
        Host().Data = QStringLiteral("the project before");
        Filer().SetModified();
        EXPECT_EQ(Filer().OpenFile(name), c.Opens);
        // Loading must be over on return in both outcomes, including the one where the file was
        // refused.
        EXPECT_FALSE(Filer().Get_Loading());
        if (c.Opens) {
            EXPECT_EQ(Host().Data, QStringLiteral("old hall"));
            EXPECT_EQ(Host().Get_ProjectFilename(), name);
            EXPECT_FALSE(Filer().Get_Modified());
            EXPECT_TRUE(FBoxes.Texts().isEmpty());
            TFilerTestHost::Deliver();
        } else {
            // the project that was open is back, still to be saved
            TFilerTestHost::Deliver();
            EXPECT_EQ(Host().Data, QStringLiteral("the project before"));
            EXPECT_TRUE(Host().Get_ProjectFilename().isEmpty());
            EXPECT_TRUE(Filer().Get_Modified());
            // A refused file still moves the initial folder to its own folder, although the
            // project itself stays as it was.
            EXPECT_EQ(Filer().Get_ProjectInitialDir(), QFileInfo(name).absolutePath());
            ASSERT_EQ(FBoxes.Texts().size(), 1);
            EXPECT_EQ(FBoxes.Texts()[0], QStringLiteral("Unable to open file \r\n") + name +
                                             QStringLiteral("\r\nFile seems to be created by another program or "
                                                            "by a new version of this application."));
        }
    }
    EXPECT_EQ(Host().Caption, QStringLiteral(" - (new)")); // the last open failed: untitled as before

    // a titled project stays titled
    const QString kept = SaveProject(QStringLiteral("Kept.orva3"), QStringLiteral("kept hall"));
    // The titled counterpart of the loop: after the failed open the data, name, caption and clean
    // state of Kept.orva3 must all be back, not an untitled project.
    ASSERT_TRUE(Filer().OpenFile(kept));
    const QString broken = File(QStringLiteral("Broken.orva3"));
    WriteFile(broken, QByteArray("just some text in a file"));
    EXPECT_FALSE(Filer().OpenFile(broken));
    TFilerTestHost::Deliver();
    EXPECT_EQ(Host().Data, QStringLiteral("kept hall"));
    EXPECT_EQ(Host().Get_ProjectFilename(), kept);
    EXPECT_FALSE(Filer().Get_Modified());
    EXPECT_EQ(Host().Caption, QStringLiteral(" - Kept"));
}

TEST_F(FilerTest, ProjectsOfTheFormerStringOpenAndForeignFilesAreNeverRead)
{
    const QString former = File(QStringLiteral("Former.orva3"));
    // One file serves all cases. Only the host's answers change: which former program string it
    // knows and which extension it refuses.
    WriteFile(former, HandMadeFile(QStringLiteral("Orva Elder 000 1.000"), false, false));
    struct TCase
    {
        const char* Name;
        QString FormerStr;
        QString ForeignExt;
        bool Opens;
    };
    // The last case knows the former string but also refuses the extension, so it shows that the
    // refusal outweighs a matching program string.
    const TCase cases[] = {
        {"former string known", QStringLiteral("Orva Elder 000 1.000"), QString(), true},
        {"former string unknown", QString(), QString(), false},
        {"a file the program refuses", QStringLiteral("Orva Elder 000 1.000"), QStringLiteral(".orva3"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Host().FormerStr = c.FormerStr;
        Host().ForeignExt = c.ForeignExt;
        Filer().NewProject();
        TFilerTestHost::Deliver();
        HeadlessMsgBox::Clear();
        Host().Data = QStringLiteral("the project before");
        EXPECT_EQ(Filer().OpenFile(former), c.Opens);
        TFilerTestHost::Deliver();
        EXPECT_EQ(Host().Data, c.Opens ? QStringLiteral("old hall") : QStringLiteral("the project before"));
        EXPECT_EQ(FBoxes.Texts().size(), c.Opens ? 0 : 1);
        // the recent-files path asks the same before anything else
        HeadlessMsgBox::Clear();
        // The data are set again because a successful OpenFile above already left "old hall"
        // there, and the second check would then pass without OpenDirectProc doing anything.
        Host().Data = QStringLiteral("the project before");
        QString newName;
        Filer().OpenDirectProc(nullptr, former, newName);
        TFilerTestHost::Deliver();
        EXPECT_EQ(Host().Data, c.Opens ? QStringLiteral("old hall") : QStringLiteral("the project before"));
        if (!c.Opens) {
            ASSERT_EQ(FBoxes.Texts().size(), 1);
            EXPECT_TRUE(FBoxes.Texts()[0].startsWith(QStringLiteral("Unable to open file ")));
            EXPECT_TRUE(FBoxes.Texts()[0].endsWith(QStringLiteral("File seems to be created by another program or "
                                                                  "by a new version of this application.")));
        }
    }
    Host().FormerStr.clear();
    Host().ForeignExt.clear();
}

TEST_F(FilerTest, AFailedSaveKeepsTheFileItsTimeStampAndTheModifiedMark)
{
    const QString name = SaveProject(QStringLiteral("Hall.orva3"), QStringLiteral("first version"));
    ASSERT_TRUE(Filer().OpenFile(name));
    // The bytes and the time stamp are taken before the failure. Both are compared exactly below,
    // since a failed save must not touch the file or move the stamp used to notice outside
    // changes.
    const QByteArray before = ReadFile(name);
    const double stamp = Filer().Get_TimeStamp();
    Host().Data = QStringLiteral("second version, half written");
    Filer().SetModified();
    Host().FailWrite = true;

    EXPECT_FALSE(Filer().Execute_Save());
    EXPECT_EQ(ReadFile(name), before);
    EXPECT_TRUE(Filer().Get_Modified());
    EXPECT_EQ(Filer().Get_TimeStamp(), stamp);
    EXPECT_EQ(Host().Get_ProjectFilename(), name);
    // Listing the folder also catches a half-written or temporary file under another name, which a
    // check of Hall.orva3 alone would miss.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("Hall.orva3")}); // no leftovers
    ASSERT_EQ(FBoxes.Texts().size(), 1);
    EXPECT_EQ(FBoxes.Texts()[0], QStringLiteral("Unable to save file \r\n") + name + QStringLiteral("\r\nThe disk is full"));

    // Save As to a new name fails the same way: the project stays on its file
    FDialogs.Answers = {File(QStringLiteral("Other.orva3"))};
    EXPECT_FALSE(Filer().Execute_SaveAs());
    EXPECT_EQ(Host().Get_ProjectFilename(), name);
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Other.orva3"))));
    EXPECT_TRUE(Filer().Get_Modified());

    Host().FailWrite = false;
    // a disk that fills half-way: the system's reason, and the file as it was
    {
        // Half the size of the old file cannot hold the new one, whose text is longer, so the
        // write stops midway. The limit ends with the block, which lets the last save succeed.
        TFullDisk full(before.size() / 2);
        EXPECT_FALSE(Filer().Execute_Save());
    }
    EXPECT_EQ(ReadFile(name), before);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("Hall.orva3")});
    // Takes the last box, because the two failures before it have already left theirs in the log.
    // FailWrite is off, so the reason now comes from the system and not from the host.
    EXPECT_EQ(FBoxes.Texts().value(FBoxes.Texts().size() - 1),
              QStringLiteral("Unable to save file \r\n") + name + QStringLiteral("\r\nCannot write file \"") + name +
                  QStringLiteral("\". No space left on device"));
    EXPECT_TRUE(Filer().Get_Modified());

    EXPECT_TRUE(Filer().Execute_Save());
    EXPECT_FALSE(Filer().Get_Modified());
    // A second host reads the file, which proves that the text reached the disk. Host() would show
    // it from memory in any case.
    TFilerTestHost h;
    ASSERT_TRUE(h.MainFiler().OpenFile(name));
    EXPECT_EQ(h.Data, QStringLiteral("second version, half written"));
}

TEST_F(FilerTest, SaveGoesToSaveAsWhenTheProjectHasNoFileOfItsKind)
{
    struct TCase
    {
        const char* Name;
        QString Current;
        QString Proposed;
    };
    const QString other = File(QStringLiteral("Hall.bak"));
    WriteFile(other, "x");
    // The proposal is the current name without folder and extension: Hall.bak gives "Hall", and an
    // untitled project gives an empty name.
    const TCase cases[] = {{"untitled", QString(), QString()}, {"other extension", other, QStringLiteral("Hall")}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FDialogs.Requests.clear();
        // An empty optional stands for Cancel in the dialog, so Execute_Save has to report false.
        FDialogs.Answers = {std::nullopt};
        Filer().SetFilename(c.Current, false);
        EXPECT_FALSE(Filer().Execute_Save());
        ASSERT_EQ(FDialogs.Requests.size(), 1u);
        EXPECT_TRUE(FDialogs.Requests[0].Save);
        EXPECT_EQ(FDialogs.Requests[0].FileName, c.Proposed);
        EXPECT_EQ(FDialogs.Requests[0].DefaultExt, QStringLiteral("orva3"));
    }
    // a chosen name without the project extension goes to the window, the project keeps its name
    FDialogs.Answers = {File(QStringLiteral("export.txt"))};
    Filer().SetFilename(QString(), false);
    // True here means that the window took over the file, not that the project was saved under
    // that name: it is still untitled afterwards.
    EXPECT_TRUE(Filer().Execute_SaveAs());
    EXPECT_TRUE(Host().Get_ProjectFilename().isEmpty());
}

TEST_F(FilerTest, SaveAsOfAReadOnlyFileProposesTheNextName)
{
    struct TCase
    {
        const char* Name;
        const char* File;
        const char* Proposed;
    };
    // A trailing number is counted up and a missing one becomes 1. In Hall09 the 9 carries into
    // the zero before it, giving Hall10 and not Hall010.
    const TCase cases[] = {{"trailing number", "Hall7.orva3", "Hall8"},
                           {"no number", "Name.orva3", "Name1"},
                           {"number with carry", "Hall09.orva3", "Hall10"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = SaveProject(QString::fromUtf8(c.File), QStringLiteral("data"));
        ASSERT_TRUE(SetFileReadOnly(name));
        ASSERT_TRUE(Filer().OpenFile(name));
        // No read-only query hook is set in this test, so the mark is still there after the posted
        // messages have been handled.
        TFilerTestHost::Deliver();
        EXPECT_TRUE(Filer().Get_ProjectReadOnly());
        FDialogs.Requests.clear();
        // Two answers are needed: OK to the read-only question, and then Cancel in the dialog.
        // Only the proposed name matters, so nothing is saved.
        HeadlessMsgBox::QueueAnswer(mrOk);
        FDialogs.Answers = {std::nullopt};
        EXPECT_FALSE(Filer().Execute_Save()); // read-only: Save goes to Save As
        ASSERT_EQ(FDialogs.Requests.size(), 1u);
        EXPECT_EQ(FDialogs.Requests[0].FileName, QString::fromUtf8(c.Proposed));
        ClearFileReadOnly(name);
    }
    // Cancel in the read-only question saves nothing and shows no dialog
    const QString name = Host().Get_ProjectFilename();
    SetFileReadOnly(name);
    FDialogs.Requests.clear();
    HeadlessMsgBox::QueueAnswer(mrCancel);
    EXPECT_FALSE(Filer().Execute_SaveAs());
    EXPECT_TRUE(FDialogs.Requests.empty());
    ClearFileReadOnly(name);
}

TEST_F(FilerTest, AModifiedProjectAsksBeforeItIsDiscarded)
{
    struct TCase
    {
        const char* Name;
        int32_t Answer;
        bool Discarded;
    };
    const TCase cases[] = {{"yes saves", mrYes, true}, {"no discards", mrNo, true}, {"cancel keeps", mrCancel, false}};
    const QString name = SaveProject(QStringLiteral("Hall7.orva3"), QStringLiteral("saved"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Opening the file again gives each case the same start: titled, unmodified and holding
        // "saved".
        ASSERT_TRUE(Filer().OpenFile(name));
        Host().Data = QStringLiteral("changed");
        Filer().SetModified();
        HeadlessMsgBox::Clear();
        HeadlessMsgBox::QueueAnswer(c.Answer);
        EXPECT_EQ(Filer().Execute_New(), c.Discarded);
        ASSERT_FALSE(FBoxes.Texts().isEmpty());
        EXPECT_EQ(FBoxes.Texts()[0], QStringLiteral("Save project?  To file:\r\n\r\n  Hall7.orva3"));
        // Empty data show that a new project took the place of the old one. The modified mark must
        // agree: it remains only after Cancel.
        EXPECT_EQ(Host().Data.isEmpty(), c.Discarded);
        EXPECT_EQ(Filer().Get_Modified(), !c.Discarded);
        TFilerTestHost h;
        ASSERT_TRUE(h.MainFiler().OpenFile(name));
        // Reads the disk through another host: only Yes may have written "changed". No discards
        // the change and leaves the file alone.
        EXPECT_EQ(h.Data, c.Answer == mrYes ? QStringLiteral("changed") : QStringLiteral("saved"));
        // The Yes case has overwritten the file, and the next case expects "saved" in it. The
        // repair has to follow the check above.
        if (c.Answer == mrYes) SaveProject(QStringLiteral("Hall7.orva3"), QStringLiteral("saved"));
    }
    // untitled: the question names no file; Yes runs Save As, whose Cancel keeps the project
    Filer().NewProject();
    Host().Data = QStringLiteral("new work");
    Filer().SetModified();
    HeadlessMsgBox::Clear();
    HeadlessMsgBox::QueueAnswer(mrYes);
    FDialogs.Answers = {std::nullopt};
    // Cancelling Save As counts as cancelling the whole action: Execute_New returns false, and the
    // work that was never written stays open.
    EXPECT_FALSE(Filer().Execute_New());
    EXPECT_EQ(FBoxes.Texts().value(0), QStringLiteral("Save project?  To file:\r\n\r\n  (new file)"));
    EXPECT_EQ(Host().Data, QStringLiteral("new work"));
}

TEST_F(FilerTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    // Reports every path as a fixed drive, so the result does not depend on the disk the test runs
    // on. TearDown removes the hook.
    SetDriveKindHook([](const QString&) { return drv_Fixed; });
    const QString name = SaveProject(QStringLiteral("Shared.orva3"), QStringLiteral("mine"));
    ASSERT_TRUE(Filer().OpenFile(name));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moves the file time two minutes ahead instead of writing again, because a quick rewrite
    // could get the same time as the stamp on a file system with coarse times.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    f.close();
    const QByteArray theirs = ReadFile(name);
    Filer().SetModified();

    // With Cancel the file must stay byte for byte as the other instance left it, and the project
    // stays unsaved.
    HeadlessMsgBox::QueueAnswer(mrCancel);
    EXPECT_FALSE(Filer().Execute_Save());
    ASSERT_EQ(FBoxes.Texts().size(), 1);
    EXPECT_TRUE(FBoxes.Texts()[0].startsWith(QStringLiteral("Attention !\r\nThe file has been modified. Possibly by "
                                                            "another instance of the application.")));
    EXPECT_EQ(ReadFile(name), theirs);

    // OK leads to Save As; choosing the same name again offers the dialog once more
    HeadlessMsgBox::QueueAnswer(mrOk);
    HeadlessMsgBox::QueueAnswer(mrOk);
    // Questions and dialogs alternate: OK to the question, the same name in the dialog, OK again,
    // then Cancel in the second dialog, which comes up without a proposed name.
    FDialogs.Answers = {name, std::nullopt};
    EXPECT_FALSE(Filer().Execute_Save());
    ASSERT_EQ(FDialogs.Requests.size(), 2u);
    EXPECT_TRUE(FDialogs.Requests[1].FileName.isEmpty());
    EXPECT_TRUE(Filer().Get_Modified());
}

TEST_F(FilerTest, ADirectSaveOfACopyLeavesTheProjectAsItIs)
{
    const QString name = SaveProject(QStringLiteral("Main.orva3"), QStringLiteral("main"));
    ASSERT_TRUE(Filer().OpenFile(name));
    Filer().SetModified();
    const double stamp = Filer().Get_TimeStamp();
    const QString copy = File(QStringLiteral("copy.orva3"));
    Host().Save_Direct(copy);
    // Save_Direct only writes the bytes. If it cleared the modified mark or took over the stamp,
    // closing would lose the changes that are not in Main.orva3.
    EXPECT_TRUE(Filer().Get_Modified());
    EXPECT_EQ(Host().Get_ProjectFilename(), name);
    EXPECT_EQ(Filer().Get_TimeStamp(), stamp);
    Host().FailWrite = true;
    // A failed direct save throws to its caller, unlike Execute_Save, which shows a message and
    // returns false.
    EXPECT_THROW(Host().Save_Direct(copy), Exception);
    EXPECT_TRUE(Filer().Get_Modified());
}

namespace {

/// The settings section "Hint Forms" and the key "PrgVersion" before the start.
void PrepareIni(const QString* aPrgVersion)
{
    std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    ini->WriteString(QStringLiteral("Hint Forms"), QStringLiteral("Tip1"), QStringLiteral("1"));
    // A null pointer leaves the key out, while a pointer to an empty string writes an empty key.
    // The test below treats these as two cases.
    if (aPrgVersion) ini->WriteString(QStringLiteral("Program"), QStringLiteral("PrgVersion"), *aPrgVersion);
    ini->UpdateFile();
}

// Opens the settings anew for each question, so the answer does not come from the object that
// prepared them.
bool HintFormsKept()
{
    return CreatePrgIniFile()->SectionExists(QStringLiteral("Hint Forms"));
}

} // namespace

TEST_F(FilerTest, AnotherProgramVersionErasesTheHintForms)
{
    struct TCase
    {
        const char* Name;
        std::optional<QString> Stored;
        bool Kept;
    };
    const TCase cases[] = {{"same version", QStringLiteral("1.2.3"), true},
                           {"other version", QStringLiteral("1.2.2"), false},
                           {"empty key", QString(), false},
                           {"missing key", std::nullopt, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Points into the optional of the case, which outlives the call, or passes null when the
        // key is to be missing.
        PrepareIni(c.Stored ? &*c.Stored : nullptr);
        TFilerTestHost h;
        h.MainFiler().Startup();
        EXPECT_EQ(HintFormsKept(), c.Kept);
        EXPECT_EQ(h.SettingsReads, 1);
        TFilerTestHost::Deliver();
        // The start reports its end with a posted message, so the target sees it only after
        // Deliver, and it must be the sole entry.
        EXPECT_EQ(h.FTarget.Others, std::vector<uint32_t>{WM_Filer::StartupDone});
        // PrepareIni with null does not remove a key that is already there, so the section is
        // erased to let the missing-key case start without one.
        CreatePrgIniFile()->EraseSection(QStringLiteral("Program"));
    }
}

TEST_F(FilerTest, TheCloneStartOpensAnUntitledCopyAndDeletesOnlyItsOwnFile)
{
    struct TCase
    {
        const char* Name;
        bool OwnTempFile;
        bool Damaged;
        const char* Switch;
        bool Opened, Titled, Deleted;
    };
    // Deletion needs three things at once: a temporary file of the program, the exact switch, and
    // a successful read. The switch is case-sensitive, so the lower-case one opens the file as an
    // ordinary titled project and keeps it.
    const TCase cases[] = {
        {"own temporary file", true, false, "-DeleteAfterOpen", true, false, true},
        {"a file of the user", false, false, "-DeleteAfterOpen", true, false, false},
        {"a file that fails to read", true, true, "-DeleteAfterOpen", false, false, false},
        {"other second parameter", true, false, "-deleteafteropen", true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFilerTestHost source;
        source.Data = QStringLiteral("cloned hall");
        source.MainFiler().SetModified();
        // Only the place and name tell the two kinds apart: a generated temporary name, or a file
        // in the project folder that belongs to the user.
        const QString name = c.OwnTempFile ? NewTempFileName(QStringLiteral("~")) : File(QStringLiteral("mine.orva3"));
        source.Save_Direct(name);
        // The file comes first and the switch second. They must be set before Startup, which acts
        // on them.
        SetProgramParams({name, QString::fromUtf8(c.Switch)}, true);
        TFilerTestHost h;
        h.FailRead = c.Damaged;
        h.MainFiler().Startup();
        TFilerTestHost::Deliver();
        EXPECT_EQ(h.Data == QStringLiteral("cloned hall"), c.Opened);
        EXPECT_EQ(!h.Get_ProjectFilename().isEmpty(), c.Titled);
        EXPECT_FALSE(h.MainFiler().Get_Modified());
        EXPECT_EQ(!QFileInfo::exists(name), c.Deleted);
        // Clears away what the case was right to keep, such as the damaged file. Removing a file
        // that is already gone merely returns false.
        QFile::remove(name);
        HeadlessMsgBox::Clear();
    }
}

TEST_F(FilerTest, TheDefaultProjectOpensUntitledInTheFormerFolder)
{
    const QString def = SaveProject(QStringLiteral("Default.orva3"), QStringLiteral("default hall"));
    std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    ini->WriteString(QStringLiteral("Program"), QStringLiteral("InitialDir"), FEnv.Path(QStringLiteral("work")));
    ini->UpdateFile();
    // The settings are written out and the object released before Startup opens them on its own.
    ini.reset();
    Host().DefaultFile = def;
    Filer().Startup();
    TFilerTestHost::Deliver();
    EXPECT_EQ(Host().Data, QStringLiteral("default hall"));
    EXPECT_TRUE(Host().Get_ProjectFilename().isEmpty());
    EXPECT_FALSE(Filer().Get_Modified());
    // The folder comes from the settings and not from the place of the default project, so the
    // first Save As does not point at the folder of the default file.
    EXPECT_EQ(Filer().Get_ProjectInitialDir(), FEnv.Path(QStringLiteral("work")));
    EXPECT_EQ(Host().Caption, QStringLiteral(" - (new)"));

    // a first parameter that is no project of this program opens nothing, and says why
    const QString text = File(QStringLiteral("notes.orva3"));
    WriteFile(text, "notes");
    SetProgramParams({text}, true);
    TFilerTestHost h;
    h.MainFiler().Startup();
    EXPECT_TRUE(h.Get_ProjectFilename().isEmpty());
    // A single box also proves that the first start, with the valid default project, showed none.
    ASSERT_EQ(FBoxes.Texts().size(), 1);
    EXPECT_TRUE(FBoxes.Texts()[0].startsWith(QStringLiteral("Unable to open file \r\n") + text));
}

TEST_F(FilerTest, AReadOnlyFileIsNotedAndCanBeClaimed)
{
    SetMainWindowObject(&Host().FTarget);
    bool claim = true;
    int queries = 0;
    TWIDialogHooks hooks;
    // Counts the calls and hands the wish back through the reference: remove set to true asks for
    // the read-only mark to be taken off. The captures refer to locals, so the hooks are cleared
    // before the test ends.
    hooks.ReadOnlyQuery = [&](const QString&, bool& remove) {
        ++queries;
        remove = claim;
        return true;
    };
    SetWIDialogHooks(hooks);
    const QString name = SaveProject(QStringLiteral("Locked.orva3"), QStringLiteral("locked"));
    SetFileReadOnly(name);
    // False has to come first: once the file has been claimed it is no longer read-only, and a
    // following case would have nothing to ask.
    for (bool c : {false, true}) {
        claim = c;
        ASSERT_TRUE(Filer().OpenFile(name));
        // Right after opening, the project is read-only in both cases. The question arrives with a
        // posted message, so only the check after Deliver depends on the answer.
        EXPECT_TRUE(Filer().Get_ProjectReadOnly());
        TFilerTestHost::Deliver();
        EXPECT_EQ(Filer().Get_ProjectReadOnly(), !c);
    }
    EXPECT_EQ(queries, 2);
    ClearFileReadOnly(name);
    SetWIDialogHooks({});
    SetMainWindowObject(nullptr);
}

TEST_F(FilerTest, TheRecentFilesMenuOpensThroughTheFramework)
{
    // A sink that claims to have a menu and ignores all drawing calls. The test reads the list
    // from the menu object itself.
    class TSink : public TWRecentMenuSink
    {
    public:
        bool Has_Menu() const override { return true; }
        void Clear_Items() override {}
        void Add_Item(const QString&, TRecentEntryKinds, int32_t, bool) override {}
        void Add_Separator() override {}
        void Set_ItemsEnabled(bool) override {}
    } sink;
    TWFileRecentMenu2 menu;
    menu.Set_Sink(&sink);
    Filer().Set_FileRecentMenu(&menu);
    const QString a = SaveProject(QStringLiteral("A.orva3"), QStringLiteral("a"));
    const QString b = SaveProject(QStringLiteral("B.orva3"), QStringLiteral("b"));
    ASSERT_TRUE(Filer().OpenFile(a));
    ASSERT_TRUE(Filer().OpenFile(b));
    // The newest file comes first: opening A and then B gives B, A.
    EXPECT_EQ(menu.Get_Filenames1(), (QStringList{b, a}));

    // The index counts from 0, so 1 is the second entry. With the list B, A this opens A, which
    // then moves to the front and leaves B at index 1 for the next click.
    menu.Click(rek_File1, 1);
    EXPECT_EQ(Host().Data, QStringLiteral("a"));
    EXPECT_EQ(menu.Get_Filenames1(), (QStringList{a, b}));

    // a listed file that is gone: the Open dialog comes with its name, Cancel drops the entry
    QFile::remove(b);
    menu.Click(rek_File1, 1);
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    EXPECT_EQ(FDialogs.Requests[0].FileName, QStringLiteral("B.orva3"));
    EXPECT_EQ(menu.Get_Filenames1(), QStringList{a});

    // a modified project asks first; Cancel keeps it and the list
    const QString c = SaveProject(QStringLiteral("C.orva3"), QStringLiteral("c"));
    ASSERT_TRUE(Filer().OpenFile(c));
    Filer().SetModified();
    HeadlessMsgBox::QueueAnswer(mrCancel);
    // Index 1 is A in the list C, A. Cancel has to stop before the file is opened, or A would move
    // to the front.
    menu.Click(rek_File1, 1);
    EXPECT_EQ(Host().Data, QStringLiteral("c"));
    EXPECT_EQ(menu.Get_Filenames1(), (QStringList{c, a}));
    // The menu is a local object and the filer belongs to the fixture, which lives longer, so the
    // pointer is taken back here.
    Filer().Set_FileRecentMenu(nullptr);
}

TEST_F(FilerTest, TheFileActionsFollowTheProjectAndStopWhenClosing)
{
    QAction save, saveAs, exit, other;
    // The filer knows its actions by these pointers. The action named other is not registered, so
    // the filer leaves it unhandled until it is closing.
    Filer().actSave = &save;
    Filer().actSaveAs = &saveAs;
    Filer().actExit = &exit;
    bool handled = false;
    Filer().Action_Update(&save, handled);
    EXPECT_TRUE(handled);
    // Handled but disabled: an unmodified project has nothing to save. After SetModified the same
    // update enables the action.
    EXPECT_FALSE(save.isEnabled());
    Filer().SetModified();
    Filer().Action_Update(&save, handled);
    EXPECT_TRUE(save.isEnabled());
    handled = false;
    Filer().Action_Update(&other, handled);
    EXPECT_FALSE(handled);
    Filer().Action_Execute(&exit, handled);
    EXPECT_EQ(Host().Closes, 1);

    // The project is still modified from above, so CloseQuery asks. No lets it close without a
    // file dialog.
    HeadlessMsgBox::QueueAnswer(mrNo);
    EXPECT_TRUE(Filer().CloseQuery());
    EXPECT_TRUE(Filer().Get_Closing());
    // While closing, the filer claims all actions, even the one it does not know, and disables
    // them, so that no command runs on a window that is going away.
    for (QAction* a : {&save, &saveAs, &exit, &other}) {
        handled = false;
        Filer().Action_Update(a, handled);
        EXPECT_TRUE(handled);
        EXPECT_FALSE(a->isEnabled());
    }
    handled = false;
    Filer().Action_Execute(&exit, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Host().Closes, 1); // swallowed
    std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    // Startup never ran in this test, so the key does not come from there. The stored form without
    // the fourth part is the one the next start accepts as the same version.
    EXPECT_EQ(ini->ReadString(QStringLiteral("Program"), QStringLiteral("PrgVersion"), QString()),
              QStringLiteral("1.2.3"));
}

TEST_F(FilerTest, EveryMessageAndQuestionGoesThroughTheWindowWithItsText)
{
    using TTold = std::vector<std::pair<TMsgDlgType, QString>>;
    const QString hall = SaveProject(QStringLiteral("Hall.orva3"), QStringLiteral("hall"));
    const QString gone = File(QStringLiteral("gone/Lost.orva3"));
    const QString empty = File(QStringLiteral("Empty.orva3"));
    WriteFile(empty, QByteArray());
    const QString cut = File(QStringLiteral("Cut.orva3"));
    // Cuts off the closing 4-byte number and the 2 bytes before it. The header stays whole, so the
    // file is still recognised as a project of this program.
    WriteFile(cut, ReadFile(hall).chopped(6));
    const QString share = QStringLiteral("\\\\tsclient");
    QAction explorer;
    Filer().actExplorer = &explorer;
    const QString fallbackConfig = FEnv.Path(QStringLiteral("blocker/config/")) + PrgMakerName + QLatin1Char('/');
    const QString fallback =
        FEnv.Path(QStringLiteral("tmp/%1-settings-%2/").arg(PrgMakerName).arg(getuid()));
    // Each case pairs an action with the messages it must cause. The expected texts are built with
    // the table, before any action runs, and the lambdas work on the shared host, so they reset
    // the switches they set.
    const struct
    {
        const char* Name;
        std::function<void()> Drive;
        TTold Expected;
    } cases[] = {
        {"a save that fails",
         [&] {
             Filer().OpenFile(hall);
             Host().FailWrite = true;
             Filer().Execute_Save();
             Host().FailWrite = false;
         },
         {{mtError, QStringLiteral("Unable to save file \r\n") + hall + QStringLiteral("\r\nThe disk is full")}}},
        {"the project's folder is gone",
         [&] {
             Host().Set_ProjectFilename(gone, false);
             Filer().Execute_Save(); // then Save As, cancelled
         },
         {{mtError, QStringLiteral("Problems saving file because path is invalid: \r\n\"") + File(QStringLiteral("gone")) +
                        QStringLiteral("\"\r\nmost likely because a folder-name has been modified.")}}},
        {"the remote client's share",
         [&] { Filer().OpenFile(share); },
         {{mtError, QStringLiteral("Unable to open file \r\n") + share +
                        QStringLiteral("\r\nThis filename should not be used (\"") + share + QStringLiteral("\")")}}},
        {"a project the reader refuses",
         [&] {
             Host().FailRead = true;
             Filer().OpenFile(hall);
             Host().FailRead = false;
         },
         {{mtError, QStringLiteral("Unable to open file \r\n") + hall + QStringLiteral("\r\nThe data are broken")}}},
        {"an empty file",
         [&] { Filer().Open_NoProjectFile(empty); },
         {{mtError, QStringLiteral("Unable to open file \r\n") + empty + QStringLiteral("\r\nThe file is empty.")}}},
        {"a project cut short",
         [&] { Filer().Open_NoProjectFile(cut); },
         {{mtError, QStringLiteral("Unable to open file \r\n") + cut +
                        QStringLiteral("\r\nThe file holds a project of this program, but it is cut short or damaged "
                                       "and cannot be read.")}}},
        {"newer data and a partial read",
         [&] {
             // Hands the two notices straight to the host instead of posting them: 1 reports newer
             // data as information, 2 reports a partial read as an error.
             Host().HandleFilerMessage(WM_Filer::OpenNotice, 1);
             Host().HandleFilerMessage(WM_Filer::OpenNotice, 2);
         },
         {{mtInformation, MsgNewerFileVersion()}, {mtError, MsgPartialRead()}}},
        {"a file of a newer version",
         [&] { Host().Show_NewerVersionMsg(QStringLiteral("9.0.0"), hall); },
         {{mtError, QStringLiteral("This file cannot be read because it has been created by a newer version of this "
                                   "application. \r\n\r\nVersion of file: 9.0.0\r\nVersion of application: 1.2.3 b4"
                                   "\r\nFilename: ") + hall}}},
        {"no file manager",
         [&] {
             // A hook that returns false stands for a system that cannot open the folder. The
             // expected text has a slash at its end although the folder is set without one.
             SetOpenUrlHook([](const QUrl&) { return false; });
             Filer().Set_ProjectInitialDir(Folder());
             bool handled = false;
             Filer().Action_Execute(&explorer, handled);
             SetOpenUrlHook({});
         },
         {{mtError, QStringLiteral("Could not invoke File-Explorer at folder ") + Folder() + QLatin1Char('/')}}},
        {"settings in the fallback folder",
         [&] {
             // A plain file where a parent folder is needed makes the settings folder impossible
             // to create, whatever the rights of the user, so the start has to fall back to the
             // temporary folder.
             WriteFile(FEnv.Path(QStringLiteral("blocker")), QByteArray("a file where a folder should be"));
             const TEnvGuard config("XDG_CONFIG_HOME", FEnv.Path(QStringLiteral("blocker/config")).toUtf8());
             const TEnvGuard temp("TMPDIR", FEnv.Path(QStringLiteral("tmp")).toUtf8());
             QDir().mkpath(FEnv.Path(QStringLiteral("tmp")));
             Filer().Startup();
         },
         {{mtError, QStringLiteral("The settings folder\r\n  ") + fallbackConfig +
                        QStringLiteral("\r\ncould not be created.\r\nThe settings are kept in\r\n  ") + fallback +
                        QStringLiteral("\r\ninstead.")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Filer().NewProject();
        TFilerTestHost::Deliver();
        // The boxes and the record of the host are emptied only after Deliver, so that messages
        // caused by NewProject are not counted for the case.
        HeadlessMsgBox::Clear();
        Host().Told.clear();
        c.Drive();
        TFilerTestHost::Deliver();
        // Stops the test on a wrong count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(Host().Told.size(), c.Expected.size());
        for (size_t i = 0; i < c.Expected.size(); ++i) {
            EXPECT_EQ(Host().Told[i].Kind, c.Expected[i].first);
            EXPECT_EQ(Host().Told[i].Text, c.Expected[i].second);
        }
        // nothing was shown past the window
        EXPECT_EQ(HeadlessMsgBox::Log().size(), c.Expected.size());
    }
}

TEST(WI_Main_Filer_Hooks, AWindowWithoutItsFileStringsRaisesItsCodes)
{
    // Overrides only the window functions and none of the file strings, so the calls below reach
    // the versions of the base class.
    class TBare : public TMainFilerHost
    {
    public:
        QObject* MessageTarget() override { return nullptr; }
        void Set_Caption(const QString&) override {}
        void Close_Window() override {}
        void Show_Error(const QString&) override {}
        void Show_Notice(const QString&) override {}
        bool Ask_Confirm(const QString&) override { return false; }
        int32_t Ask_YesNoCancel(const QString&) override { return mrCancel; }
    } bare;
    // Runs the call and turns the exception into its code. 0 means that nothing was thrown, and an
    // exception of another type passes through and fails the test.
    const auto code = [](auto f) {
        try {
            f();
        } catch (const EKTSystem& e) {
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { bare.Get_PrincipalVersionStr(); }), 763);
    EXPECT_EQ(code([&] { bare.Get_DefaultExt(); }), 773);
    EXPECT_EQ(code([&] { bare.Get_FilterStr(3); }), 778);
    EXPECT_EQ(bare.Get_JustFilename(), QStringLiteral("(new)"));
    // An empty name has no trailing number, so it follows the same rule as Name, which becomes
    // Name1: the 1 is added to nothing.
    EXPECT_EQ(TMainFiler::NextFreeName(QString()), QStringLiteral("1"));
}
