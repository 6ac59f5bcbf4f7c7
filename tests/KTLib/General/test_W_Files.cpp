/*
 * Checks the file helpers against real files on disk and against text alone. Tests that need files
 * build them in a QTemporaryDir of their own, mostly through WriteFile, whose result is passed
 * straight on as the path to examine. Some of the state is shared by the whole process:
 * environment variables, the program parameters, the hooks for drive kinds and opened URLs, and
 * the log of the headless message box. Such state has to be set before the call that reads it.
 * Hooks and parameters are reset at the end of their test, and the log is cleared at the start of
 * the tests that read it.
 */
#include "Platform/Stream.h"
#include "W_Files.h"

#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"
#include "Platform/Shell.h"
#include "Platform/SysUtils.h"
#include "W_Utils.h"

#include "GlobalGuard.h"
#include "TestApp.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

} // namespace

// The four ways of having or lacking a slash at the joint give one result. Backslashes in either
// part become slashes, and an empty folder adds no leading separator, so "a\b" stays relative.
TEST(W_Files, JoinsPathsWithExactlyOneSeparator)
{
    EXPECT_EQ(JoinPath("/data/", "/x.txt"), "/data/x.txt");
    EXPECT_EQ(JoinPath("/data", "x.txt"), "/data/x.txt");
    EXPECT_EQ(JoinPath("/data/", "x.txt"), "/data/x.txt");
    EXPECT_EQ(JoinPath("/data", "/x.txt"), "/data/x.txt");
    EXPECT_EQ(JoinPath("C:\\data", "sub\\x.txt"), "C:/data/sub/x.txt"); // Windows paths of older files
    EXPECT_EQ(JoinPath("", "a\\b"), "a/b");
}

// An extension starts at the last dot of the last path part: "b.c.d" is the name "b.c" with
// extension "d", and ".hidden" is all extension with an empty name.
TEST(W_Files, NamePartsAndExtensions)
{
    EXPECT_EQ(ExtractJustFilename("C:\\a\\b.c.d"), "b.c");
    EXPECT_EQ(ExtractJustFilename("/home/me/Default.orva3"), "Default");
    EXPECT_EQ(ExtractJustFilename("/home/me.d/noext"), "noext"); // a dot in a folder is no extension
    EXPECT_EQ(ExtractJustFilename(".hidden"), "");
    EXPECT_EQ(GetFileExtLower("/x/Project.ORVA3"), "orva3");
    // A trailing dot and a missing dot both give an empty extension, so the result cannot tell
    // "name." from "name".
    EXPECT_EQ(GetFileExtLower("/x/name."), "");
    EXPECT_EQ(GetFileExtLower("/x.y/name"), "");
    EXPECT_TRUE(HasFileExt("Venue.OVV", "ovv"));
    EXPECT_TRUE(HasFileExt("a.dae", "DAE"));
    // The extension is compared as a whole, ignoring case; a mere beginning such as "da" does not
    // match "dae".
    EXPECT_FALSE(HasFileExt("a.dae", "da"));
    EXPECT_TRUE(HasFileExtIn("plane.XFC", {"xar", "xfc"}));
    EXPECT_FALSE(HasFileExtIn("plane.stl", QStringList{"xar", "xfc"}));
    EXPECT_EQ(SetFileExt("pic", "png"), "pic.png");
    EXPECT_EQ(SetFileExt("pic", ".png"), "pic.png");
    EXPECT_EQ(SetFileExt("/a.b/pic.jpg", "png"), "/a.b/pic.png");
    // An empty new extension still leaves the dot behind, and a name that already ends in a dot is
    // returned as it is.
    EXPECT_EQ(SetFileExt("pic.jpg", ""), "pic.");
    EXPECT_EQ(SetFileExt("pic.", "png"), "pic.");
    // An empty name stays empty; otherwise a file called ".png" would come out of no name at all.
    EXPECT_EQ(SetFileExt("", "png"), "");
    EXPECT_EQ(SlashToBackslash("a/b/c"), "a\\b\\c");
    EXPECT_EQ(BackslashToSlash("a\\b\\c"), "a/b/c");
}

// Folders between the root and the last folder collapse into "..", with the separator of the input
// kept. With a single folder, as in C:\a\file.ext, there is nothing to leave out and the path
// comes back unchanged.
TEST(W_Files, ShortenPathKeepsRootLastFolderAndName)
{
    EXPECT_EQ(ShortenPath("C:\\Users\\me\\Documents\\proj\\file.ext"), "C:\\..\\proj\\file.ext");
    EXPECT_EQ(ShortenPath("/home/me/Documents/proj/file.ext"), "/../proj/file.ext");
    // The root of a network path is the double backslash alone, so server and share disappear into
    // the ".." too.
    EXPECT_EQ(ShortenPath("\\\\server\\share\\dir\\file.ext"), "\\\\..\\dir\\file.ext");
    EXPECT_EQ(ShortenPath("C:\\file.ext"), "C:\\file.ext");
    EXPECT_EQ(ShortenPath("C:\\a\\file.ext"), "C:\\a\\file.ext");
    EXPECT_EQ(ShortenPath("file.ext"), "file.ext");
    EXPECT_EQ(ShortenPath(""), "");
}

TEST(W_Files, TextFileTest)
{
    QTemporaryDir dir;
    QByteArray eighty(80, 'a');
    // 80 letters and 20 control bytes: a share of exactly 80 in 100 still passes as text in the
    // strict mode.
    QByteArray mixed = eighty + QByteArray(20, '\x01');
    QByteArray high = QByteArray(50, 'a') + QByteArray(50, '\xe4');
    EXPECT_TRUE(IsTextFile(WriteFile(dir, "80of100.txt", mixed), true));
    // One zero byte decides against text, although 80 of the 81 bytes are letters and the mode is
    // the lenient one.
    EXPECT_FALSE(IsTextFile(WriteFile(dir, "zero.bin", QByteArray(1, '\0') + eighty), false));
    EXPECT_FALSE(IsTextFile(WriteFile(dir, "empty.txt", ""), false));
    // A missing file and a folder give false, like an empty file, and raise nothing.
    EXPECT_FALSE(IsTextFile(dir.filePath("missing.txt"), false));
    EXPECT_FALSE(IsTextFile(dir.path(), false));
    EXPECT_FALSE(IsTextFile(WriteFile(dir, "high.txt", high), true)); // strictly, bytes above 127 are no text
    EXPECT_TRUE(IsTextFile(WriteFile(dir, "high2.txt", high), false));

    // the stream test looks at what lies after the position only
    TMemoryStream s;
    const QByteArray bytes = QByteArray(10, '\0') + "text";
    s.WriteBuffer(bytes.constData(), bytes.size());
    // Skips the ten zero bytes, so just the four letters are judged; read from the start, the
    // stream would be mostly zeros.
    s.Set_Position(10);
    EXPECT_TRUE(IsMostlyTextStream(s, true));
    // At the end of the stream nothing is left to judge, which counts as no text, in line with the
    // empty file above.
    s.Set_Position(s.Size());
    EXPECT_FALSE(IsMostlyTextStream(s, true));
}

TEST(W_Files, ReadFileUTF8KeepsTheByteOrderMark)
{
    QTemporaryDir dir;
    // The bytes EF BB BF decode to the one character U+FEFF, which stays in front. A caller
    // comparing the start of the text has to allow for it.
    EXPECT_EQ(ReadFileUTF8(WriteFile(dir, "bom.txt", "\xef\xbb\xbf" "Grüße")), QString(QChar(0xFEFF)) + "Grüße");
    // Line ends come back as stored; CR LF is not folded into LF.
    EXPECT_EQ(ReadFileUTF8(WriteFile(dir, "plain.txt", "x\r\ny")), "x\r\ny");
    EXPECT_EQ(ReadFileUTF8(WriteFile(dir, "empty.txt", "")), "");
    // An unreadable path raises while an empty file gives an empty string, so a caller can tell
    // the two apart.
    EXPECT_THROW(ReadFileUTF8(dir.filePath("missing.txt")), EFOpenError);
    EXPECT_THROW(ReadFileUTF8(dir.path()), EFOpenError);
}

TEST(W_Files, SizesTimesAndReadOnly)
{
    QTemporaryDir dir;
    const QString f = WriteFile(dir, "data.xml", QByteArray(1234, 'x'));
    EXPECT_EQ(GetFileSize64(f), 1234);
    // A wildcard in the name is resolved: the folder holds one .xml file, whose 1234 bytes are
    // reported. No match gives 0, the same as a missing file.
    EXPECT_EQ(GetFileSize64(dir.filePath("*.xml")), 1234);
    EXPECT_EQ(GetFileSize64(dir.filePath("*.none")), 0);
    EXPECT_EQ(GetFileSize64(dir.filePath("missing")), 0);

    QFile q(f);
    const QDateTime t(QDate(2021, 6, 15), QTime(13, 45, 31));
    // QFile can set a file time only while the file is open.
    ASSERT_TRUE(q.open(QIODevice::ReadWrite));
    ASSERT_TRUE(q.setFileTime(t, QFileDevice::FileModificationTime));
    q.close();
    const uint32_t dos = static_cast<uint32_t>(GetFileDosDate(f));
    // The high word packs the date as years since 1980, month and day: 2021 - 1980 = 41 in the
    // bits from 9 up, 6 from bit 5, 15 below.
    EXPECT_EQ(dos >> 16, (41u << 9) | (6u << 5) | 15u);
    EXPECT_EQ(dos & 0xFFFF, (13u << 11) | (45u << 5) | 15u); // seconds in steps of two
    // Failure is -1 here but 0.0 from GetFileDateTime below, so the two need different checks.
    EXPECT_EQ(GetFileDosDate(dir.filePath("missing")), -1);
    EXPECT_EQ(GetFileDosDate(dir.path()), -1);
    // Whole days plus the fraction of a day: 13:45:31 is 49531 of 86400 seconds. Unlike the DOS
    // form, this keeps the odd second.
    EXPECT_DOUBLE_EQ(GetFileDateTime(f), QDateToDateTime(t.date()) + (13 * 3600 + 45 * 60 + 31) / 86400.0);
    EXPECT_EQ(GetFileDateTime(dir.filePath("missing")), 0.0);

    EXPECT_FALSE(IsFileReadOnly(f));
    EXPECT_TRUE(SetFileReadOnly(f));
    EXPECT_TRUE(IsFileReadOnly(f));
    // The result is false although the flag has been cleared, as the next line shows, so it must
    // not be taken for a sign of success.
    EXPECT_FALSE(ClearFileReadOnly(f));
    EXPECT_FALSE(IsFileReadOnly(f));
    EXPECT_FALSE(SetFileReadOnly(dir.filePath("missing")));
    EXPECT_FALSE(IsFileReadOnly(""));
}

TEST(W_Files, ListsFilesByExtensionAndDroppedFiles)
{
    QTemporaryDir dir;
    WriteFile(dir, "a.xml", "1");
    WriteFile(dir, "B.XML", "2");
    WriteFile(dir, "c.txt", "3");
    WriteFile(dir, ".hidden.xml", "4");
    // A folder whose name matches the extension; it must show up neither in the listing nor among
    // the dropped files.
    QDir(dir.path()).mkdir("folder.xml");
    QStringList list{"kept"};
    // Matches are appended behind "kept" with the second argument put in front of the bare name.
    // Case is ignored, and the hidden file is left out.
    ListFilesByExt(dir.path(), "KP_Lsp", "xml", list);
    // Makes the comparison independent of the order in which the folder is read. The sort is
    // case-sensitive, so "B.XML" comes before "a.xml".
    list.sort();
    EXPECT_EQ(list, QStringList({"KP_Lsp/B.XML", "KP_Lsp/a.xml", "kept"}));

    QMimeData drop;
    // Of the four URLs just the first names an existing local file; the others are a missing file,
    // a folder and a web address.
    drop.setUrls({QUrl::fromLocalFile(dir.filePath("a.xml")), QUrl::fromLocalFile(dir.filePath("gone.orva3")),
                  QUrl::fromLocalFile(dir.filePath("folder.xml")), QUrl("https://example.com/x.orva3")});
    QStringList dropped;
    EXPECT_TRUE(DropFilesToList(&drop, dropped, false));
    EXPECT_EQ(dropped, QStringList({dir.filePath("a.xml")}));
    QStringList none;
    EXPECT_FALSE(DropFilesToList(nullptr, none, false));
    // The result tells whether the list holds anything, not whether this drop added to it: with
    // the same null drop, the empty list gives false and the filled one true.
    EXPECT_TRUE(DropFilesToList(nullptr, dropped, false));
}

TEST(W_Files, TempFilesAreNewAndEmpty)
{
    QTemporaryDir dir;
    const TEnvGuard g("TMPDIR", dir.path().toLocal8Bit());
    // the fourth character of the prefix is one that the unique part of a
    // name (letters and digits) never holds
    const QString a = NewTempFileName("~cl~one");
    // The same prefix again must lead to another name.
    const QString b = NewTempFileName("~cl~one");
    EXPECT_NE(a, b);
    // Three characters of the prefix are used: "~cl~one" contributes "~cl", and the unique part
    // follows directly.
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("~cl"));
    EXPECT_FALSE(QFileInfo(a).fileName().startsWith("~cl~"));
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(a).size(), 0);
    // TMPDIR now names a plain file, in which nothing can be created, so the call has to raise
    // instead of returning an unusable name.
    qputenv("TMPDIR", WriteFile(dir, "not-a-folder", "x").toLocal8Bit());
    EXPECT_THROW(NewTempFileName("x"), EInOutError);
}

TEST(W_Files, CommandLineSwitches)
{
    SetProgramParams({"/data/x.orva3", "-DeleteAfterOpen"}, true);
    EXPECT_TRUE(HasCmdLineSwitch("deleteafteropen"));
    // Case is ignored, but the whole switch has to match; the beginning "DeleteAfter" is not
    // enough.
    EXPECT_FALSE(HasCmdLineSwitch("DeleteAfter"));
    // The file path starts with a slash, as a switch may, yet it is not mistaken for one.
    EXPECT_EQ(GetComServerSwitch(), 0);
    EXPECT_FALSE(IsComServerStart());
    // Embedding and automation give 1, registering 2, unregistering 3. Registering wins even when
    // it stands second, and a double dash is not accepted as a switch.
    const struct
    {
        QStringList params;
        int expect;
    } cases[] = {{{"/Embedding"}, 1}, {{"-automation"}, 1}, {{"-REGSERVER"}, 2},
                 {{"/unregserver"}, 3}, {{"-unregserver", "/regserver"}, 2}, {{"--regserver"}, 0}};
    for (const auto& c : cases) {
        SetProgramParams(c.params, true);
        EXPECT_EQ(GetComServerSwitch(), c.expect) << c.params.join(' ').toStdString();
    }
    // The parameters belong to the process, so those of the last case are replaced before other
    // tests run.
    SetProgramParams({}, false);
}

TEST(W_Files, ProjectPromptsThroughTheMessageBoxes)
{
    HeadlessMsgBox::Clear();
    // The prompt shows the bare file name without its folder; an empty name stands for a project
    // not yet saved.
    EXPECT_EQ(SaveProjectQueryText("/home/me/Hall.orva3"), "Save project?  To file:\r\n\r\n  Hall.orva3");
    EXPECT_EQ(SaveProjectQueryText(""), "Save project?  To file:\r\n\r\n  (new file)");
    MsgDlgUnableToOpen("/x/a.orva3", "broken");
    MsgDlgUnableToSave("/x/a.orva3");
    const auto log = HeadlessMsgBox::Log();
    // Must stop the test on failure, as the lines below index both entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Text, "Unable to open file \r\n/x/a.orva3\r\nbroken");
    EXPECT_EQ(log[0].Type, mtError);
    EXPECT_EQ(log[1].Text, "Unable to save file \r\n/x/a.orva3");
}

TEST(W_Files, ModifiedOnDiskChecksAskOnlyForFixedAndNetworkDrives)
{
    QTemporaryDir dir;
    const QString f = WriteFile(dir, "p.orva3", "x");
    // Times are counted in days, so 1.0 / 24 is one hour.
    const double loaded = GetFileDateTime(f) - 1.0 / 24; // loaded an hour before the last write
    TDriveKind kind = drv_Fixed;
    // The hook captures the variable by reference, so assigning to kind is enough to change the
    // drive for the calls that follow.
    SetDriveKindHook([&](const QString&) { return kind; });
    HeadlessMsgBox::Clear();

    EXPECT_EQ(FileModifiedOnSaveQuestion(f, loaded),
              "Attention !\r\nThe file has been modified. Possibly by another instance of the application."
              "\r\nIn order to prevent data-loss it is recommended\r\nto save the project under a "
              "different filename\r\nuntil the access-problem is resolved.\r\n\r\n  OK:     Proceed "
              "to File-Dialog for new filename.\r\n  CANCEL: Bail out");
    // The same file and time now yield the wording for a network drive, in both questions.
    kind = drv_Remote;
    EXPECT_EQ(FileModifiedOnReloadQuestion(f, loaded),
              "Attention !\r\nThe file has been modified. Possibly by another user on the network."
              "\r\n\r\n  OK:     Reload project file (current data are lost).\r\n  CANCEL: Keep "
              "project (save later under different filename)");
    EXPECT_TRUE(FileModifiedOnSaveQuestion(f, loaded).contains("Possibly by another user on the network."));

    // On these drives no question comes up even though the file is newer than the loaded time.
    for (TDriveKind k : {drv_Removable, drv_CDRom, drv_Unknown, drv_RamDisk}) {
        kind = k;
        EXPECT_TRUE(FileModifiedOnSaveQuestion(f, loaded).isEmpty());
        EXPECT_TRUE(FileModifiedOnReloadQuestion(f, loaded).isEmpty());
    }
    kind = drv_Fixed;
    EXPECT_TRUE(FileModifiedOnSaveQuestion(f, GetFileDateTime(f)).isEmpty()); // not newer
    EXPECT_TRUE(FileModifiedOnSaveQuestion(f, 0).isEmpty());                  // no time stamp
    EXPECT_TRUE(FileModifiedOnSaveQuestion("", loaded).isEmpty());
    EXPECT_TRUE(FileModifiedOnSaveQuestion(dir.filePath("gone"), loaded).isEmpty());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()); // the questions are the caller's to ask
    // The hook refers to a local variable and has to go before that variable does.
    SetDriveKindHook(nullptr);
    // Without the hook the real drive decides; the line checks that both functions agree, whatever
    // kind of drive the test runs on.
    EXPECT_EQ(IsFileOnFixedOrNetDrive(f), GetFileDriveType(f) == drv_Fixed || GetFileDriveType(f) == drv_Remote);
    EXPECT_EQ(GetFileDriveType("relative/name"), drv_Unknown);
}

TEST(W_Files, SettingsFolderUnderTheMakerWordWithAToldFallback)
{
    QTemporaryDir dir;
    const TEnvGuard gc("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    const TEnvGuard gt("TMPDIR", dir.filePath("tmp").toLocal8Bit());
    const TGlobalGuard maker(PrgMakerName, "ORVA");
    // The temporary folder has to exist beforehand, whereas the configuration folder is left for
    // GetAppDataFolder to create.
    QDir(dir.path()).mkdir("tmp");
    HeadlessMsgBox::Clear();
    EXPECT_EQ(GetAppDataFolder(), dir.filePath("config/ORVA/"));
    EXPECT_TRUE(QFileInfo(dir.filePath("config/ORVA")).isDir());
    EXPECT_TRUE(TakeSettingsFolderNotice().isEmpty());

    // the configuration folder cannot be created: a private temporary folder, said once
    WriteFile(dir, "blocker", "a file where a folder should be");
    // The path leads through a plain file, so no folder can be made there, whatever rights the
    // user has.
    qputenv("XDG_CONFIG_HOME", dir.filePath("blocker/config").toLocal8Bit());
    const QString fallback = GetAppDataFolder();
    EXPECT_TRUE(fallback.startsWith(dir.filePath("tmp/ORVA-settings-")));
    EXPECT_TRUE(fallback.endsWith('/'));
    EXPECT_EQ(QFileInfo(fallback).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    // Repeated calls must agree on the folder, or settings written through one call would be
    // missed by the next.
    EXPECT_EQ(GetAppDataFolder(), fallback);
    const QString notice = TakeSettingsFolderNotice();
    EXPECT_EQ(notice, "The settings folder\r\n  " + dir.filePath("blocker/config/ORVA/") +
                          "\r\ncould not be created.\r\nThe settings are kept in\r\n  " + fallback + "\r\ninstead.");
    EXPECT_TRUE(TakeSettingsFolderNotice().isEmpty()); // said once
    // Using the fallback once more does not bring the notice back.
    EXPECT_EQ(GetAppDataFolder(), fallback);
    EXPECT_TRUE(TakeSettingsFolderNotice().isEmpty());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()); // the windows show it

    // neither can be had: an error that says so instead of silently dropped settings
    qputenv("TMPDIR", dir.filePath("blocker").toLocal8Bit());
    // The fallback made earlier still exists but is not handed out once TMPDIR has changed; the
    // call raises.
    EXPECT_THROW(GetAppDataFolder(), Exception);
}

TEST(W_Files, DocumentsAndSpecialFolders)
{
    QTemporaryDir dir;
    const TEnvGuard g("XDG_CONFIG_HOME", dir.filePath("cfg").toLocal8Bit());
    EXPECT_THROW(GetSpecialFolder(9999, false), EOSError);
    // With true as second argument the folder is created on the way, and the path ends in a slash
    // so that a name can be appended.
    EXPECT_EQ(GetSpecialFolder(CSIDL::LocalAppData, true), dir.filePath("cfg/"));
    EXPECT_TRUE(QFileInfo(dir.filePath("cfg")).isDir());
    const QString docs = GetMyDocumentsFolder();
    // The machine may have no documents folder; an empty result is accepted, a path without the
    // closing slash is not.
    EXPECT_TRUE(docs.isEmpty() || docs.endsWith('/'));
    EXPECT_TRUE(GetExeFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(GetExeFolder()).isDir());
}

TEST(W_Files, ExploreFileFolderShowsTheFolderOrSaysItCouldNot)
{
    QTemporaryDir dir;
    const QString f = WriteFile(dir, "venue.ovv", "x");
    std::vector<QUrl> shown;
    // Records the URL instead of opening a window; returning true reports success to the caller.
    SetOpenUrlHook([&](const QUrl& u) {
        shown.push_back(u);
        return true;
    });
    HeadlessMsgBox::Clear();
    ExploreFileFolder(f);
    QString reason;
    // Catching here keeps the message for the comparison and makes sure that the hook, which
    // refers to local variables, is still removed below.
    try {
        ExploreFileFolder(dir.filePath("gone/venue.ovv"));
    } catch (const Exception& e) {
        reason = e.Message();
    }
    SetOpenUrlHook(nullptr);
    // One URL in all: the call for the missing folder raised without reaching the hook.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QUrl::fromLocalFile(dir.path()));
    EXPECT_EQ(reason, "Could not invoke File-Explorer at folder " + dir.filePath("gone/"));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}
