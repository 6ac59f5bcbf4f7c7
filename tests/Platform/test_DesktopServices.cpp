// Message boxes, window messages, the clipboard, shell opening and key state
// of the platform layer.
#include "Platform/Clipboard.h"
#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"
#include "Platform/Shell.h"
#include "Platform/WinMessages.h"

#include "TestApp.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

// An answer is looked for in three places: the queue, then the standing answer, then a cautious
// choice among the buttons on offer. A standing answer counts only if its button is offered, so
// mrOk serves the mbOKCancel box but not the mbYesNoCancel one after it.
TEST(HeadlessMsgBox, RecordsEveryBoxAndAnswersQueuedThenStandingThenSafely)
{
    // The answers and the log are reached through static calls and outlive a test, so each test
    // that reads the log starts from a cleared state.
    HeadlessMsgBox::Clear();
    HeadlessMsgBox::QueueAnswer(mrYes);
    HeadlessMsgBox::SetStandingAnswer(mrOk);
    EXPECT_EQ(MessageDlg("first", mtConfirmation, mbYesNoCancel), mrYes); // the queued answer
    EXPECT_EQ(MessageDlg("second", mtConfirmation, mbOKCancel), mrOk);     // the standing answer
    EXPECT_EQ(MessageDlg("third", mtConfirmation, mbYesNoCancel), mrCancel); // OK not on offer: the safe one
    HeadlessMsgBox::Clear();
    EXPECT_EQ(MessageDlg("a", mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageDlg("b", mtInformation, MsgBtn(mbOK)), mrOk);
    // With neither Cancel nor No on offer, Abort wins over Retry: the fallback avoids the answer
    // that would repeat the action.
    EXPECT_EQ(MessageDlg("c", mtWarning, MsgBtn(mbRetry) | MsgBtn(mbAbort)), mrAbort);
    const auto log = HeadlessMsgBox::Log();
    // Six boxes were shown, but the second Clear dropped the first three entries, so "a" is at
    // index 0 and the warning at index 2.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Text, "a");
    EXPECT_EQ(log[0].Buttons, mbYesNo);
    EXPECT_EQ(log[2].Type, mtWarning);
}

TEST(HeadlessMsgBox, AnInstalledHookAnswersInstead)
{
    HeadlessMsgBox::Clear();
    QString seen;
    // The hook captures the local variable seen by reference, so it has to be taken out again
    // before this test returns.
    SetMessageBoxHook([&](const TMessageBoxRequest& r) {
        seen = r.Text;
        return int32_t(mrRetry);
    });
    EXPECT_TRUE(HasMessageBoxHook());
    EXPECT_EQ(MessageDlg("hooked", mtError, MsgBtn(mbRetry)), mrRetry);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(seen, "hooked");
    // A box answered by the hook does not reach the headless log, so code that counts log entries
    // sees nothing while a hook is installed.
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}

namespace {

// Keeps a record of each window message and answers it with ten times its WParam. The factor lets
// a test tell a result that really came from the receiver from a default of 0.
class TReceiver : public QObject
{
public:
    struct TGot
    {
        uint32_t Msg;
        WPARAM W;
        LPARAM L;
    };
    std::vector<TGot> Got;
    bool event(QEvent* e) override
    {
        // Events of other types go on to QObject, so that Qt's own handling of them still works on
        // this receiver.
        if (e->type() != TWinMessageEvent::EventType()) return QObject::event(e);
        if (TWinMessageEvent* m = WinMessageOf(e)) {
            Got.push_back({m->Msg(), m->WParam(), m->LParam()});
            m->SetResult(static_cast<LRESULT>(m->WParam()) * 10);
        }
        return true;
    }
};

} // namespace

TEST(WinMessages, PostedMessagesArriveInOrderAndSentOnesAnswer)
{
    EnsureTestApp();
    TReceiver r;
    // The negative LParam checks that the sign survives the way through the event queue.
    EXPECT_TRUE(PostMessage(&r, 0x8002, 1, -5));
    EXPECT_TRUE(PostMessage(&r, 0x8003, 2, 0));
    // The count is taken per message number: two messages are waiting, but just one of them is
    // 0x8002.
    EXPECT_EQ(PendingMessageCount(&r, 0x8002), 1);
    EXPECT_TRUE(r.Got.empty()); // nothing before the queue is served
    // A sent message bypasses the queue and is handled before the call returns: 7 * 10 gives 70,
    // and the receiver has one entry while both posted messages still wait.
    EXPECT_EQ(SendMessage(&r, 0x9801, 7, 0), 70);
    ASSERT_EQ(r.Got.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(r.Got.size(), 3u);
    // Index 0 holds the sent message, so the posted ones follow at 1 and 2 in the order of
    // posting.
    EXPECT_EQ(r.Got[1].Msg, 0x8002u);
    EXPECT_EQ(r.Got[1].L, -5);
    EXPECT_EQ(r.Got[2].Msg, 0x8003u);
    EXPECT_EQ(PendingMessageCount(&r, 0x8002), 0);
    // A null receiver is allowed: sending answers 0 and posting reports false.
    EXPECT_EQ(SendMessage(nullptr, 1, 0, 0), 0);
    EXPECT_FALSE(PostMessage(nullptr, 1, 0, 0));
}

TEST(WinMessages, ARemovedMessageIsNeverDelivered)
{
    EnsureTestApp();
    TReceiver r;
    PostMessage(&r, 0x9801, 1, 0);
    // A message with another number stands between the two equal ones, to show that removal picks
    // by number and leaves the rest in order.
    PostMessage(&r, 0x8010, 0, 0);
    PostMessage(&r, 0x9801, 2, 0);
    EXPECT_TRUE(RemovePendingMessage(&r, 0x9801)); // the oldest one
    EXPECT_FALSE(RemovePendingMessage(&r, 0x1234));
    EXPECT_EQ(PendingMessageCount(&r, 0x9801), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(r.Got.size(), 2u);
    EXPECT_EQ(r.Got[0].Msg, 0x8010u);
    // WParam tells the two 0x9801 messages apart: the one with 1 was removed, so the one with 2 is
    // left.
    EXPECT_EQ(r.Got[1].W, 2u);
    EXPECT_FALSE(RemovePendingMessage(&r, 0x9801)); // delivered messages cannot be taken back
}

TEST(WinMessages, TheMainWindowRegistrationEndsWithTheObject)
{
    EnsureTestApp();
    {
        // The object is destroyed at the end of the inner block, without being unregistered first.
        // The registration must then read as null, or later callers would use a dangling pointer.
        QObject main;
        SetMainWindowObject(&main);
        EXPECT_EQ(MainWindowObject(), &main);
    }
    EXPECT_EQ(MainWindowObject(), nullptr);
}

TEST(Clipboard, RegisteredFormatsTravelUnderTheirMimeName)
{
    if (!EnsureTestApp()) GTEST_SKIP() << "no GUI application object";
    const uint32_t f = RegisterClipboardFormat("KTLib Curves");
    // Windows gives registered formats numbers from 0xC000 up, and the platform layer keeps to
    // that range.
    EXPECT_GE(f, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("ktlib curves"), f); // names ignore case
    EXPECT_NE(RegisterClipboardFormat("KTLib Graph Items"), f);
    EXPECT_EQ(ClipboardFormatMime(f), "application/x-qt-windows-mime;value=\"KTLib Curves\"");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);

    // The length is given because the first byte is zero and would end a C string at once: three
    // bytes plus the six of "stream" make 9.
    const QByteArray bytes("\x00\x01\x02stream", 9);
    // The private format and a plain text go onto the clipboard in one call, so other programs can
    // paste the text while this one reads its own bytes back.
    ASSERT_TRUE(ClipboardSetData(f, bytes, "a text"));
    QByteArray back;
    EXPECT_EQ(ClipboardGetData(f, back), crd_Ok);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a text");
    const uint32_t other = RegisterClipboardFormat("VxSpeaker_Items");
    EXPECT_FALSE(ClipboardHasFormat(other));
    EXPECT_EQ(ClipboardGetData(other, back), crd_NoData);
    // A number that was not registered here gives the same answer as a known format without data.
    EXPECT_EQ(ClipboardGetData(0x1234, back), crd_NoData);
}

namespace {

class ShellOpenTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::vector<QUrl> opened;
    void SetUp() override
    {
        // The hook takes the place of the desktop: addresses are collected instead of opened, and
        // returning true reports success to the caller. It captures this, so TearDown must remove
        // it before the fixture goes away.
        SetOpenUrlHook([this](const QUrl& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override { SetOpenUrlHook(nullptr); }
    QString Make(const char* name, const QByteArray& content, bool exec = false)
    {
        const QString f = WriteFile(dir, QString::fromUtf8(name), content);
        // The execute bits are added to the permissions the file already has, so that it stays
        // readable for the content check.
        if (exec) QFile::setPermissions(f, QFile::permissions(f) | QFile::ExeOwner | QFile::ExeUser);
        return f;
    }
};

} // namespace

TEST_F(ShellOpenTest, OpensDocumentsAndWebAddresses)
{
    const QString pdf = Make("manual.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n");
    const QString txt = Make("notes.TXT", "plain text\n", true); // media without permissions mark all executable
    // Blanks around the target are trimmed before it is looked up, as the recorded address equals
    // that of the bare path.
    EXPECT_TRUE(ShellOpenDocument("  " + pdf + " "));
    EXPECT_TRUE(ShellOpenDocument(txt));
    EXPECT_TRUE(ShellOpenDocument("https://example.com/kp1/manual.pdf"));
    // The scheme is compared without regard to case.
    EXPECT_TRUE(ShellOpenDocument("HTTP://example.com"));
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(pdf));
    EXPECT_EQ(opened[2].host(), "example.com");
}

TEST_F(ShellOpenTest, RefusesProgramsScriptsOtherSchemesAndMissingFiles)
{
    QUrl url;
    const struct
    {
        QString target;
        TShellOpenCheck expect;
    } cases[] = {
        {Make("Roomcast.exe", "MZ\x90\x00"), sho_Executable},
        {Make("setup.BAT", "@echo off\n"), sho_Executable},
        {Make("run.sh", "#!/bin/sh\nrm -rf /\n"), sho_Executable},
        {Make("tool", "#!/bin/sh\necho\n", true), sho_Executable},                  // a script by its content
        {Make("prog", QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(200, '\0'), true), sho_Executable},
        {Make("launcher.desktop", "[Desktop Entry]\nExec=xterm\n"), sho_Executable},
        {"file:///etc/passwd", sho_Scheme},
        {"ftp://example.com/x.pdf", sho_Scheme},
        {"javascript:alert(1)", sho_Scheme},
        {"mailto:someone@example.com", sho_Scheme},
        {"https://", sho_Scheme},
        {dir.path(), sho_Folder},
        {dir.filePath("missing.pdf"), sho_NotFound},
        {"   ", sho_Empty},
    };
    for (const auto& c : cases) {
        // Each target goes through both calls: the check names the reason, and the open call must
        // refuse for the same target without reaching the hook.
        EXPECT_EQ(CheckShellOpenTarget(c.target, url), c.expect) << c.target.toStdString();
        EXPECT_FALSE(ShellOpenDocument(c.target)) << c.target.toStdString();
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(ShellExploreFolder(dir.path())); // folders are shown, not opened
    EXPECT_FALSE(ShellExploreFolder(dir.filePath("missing")));
    // The one address comes from the existing folder; the missing folder was turned down before
    // the hook.
    EXPECT_EQ(opened.size(), 1u);
}

TEST(KeyState, APressIsSeenOnceAfterTheKeyWentUp)
{
    ResetKeyState();
    EXPECT_FALSE(KeyDownOrPressedSinceLastQuery(VK::Escape));
    NoteKeyState(VK::Escape, true);
    EXPECT_TRUE(KeyIsDown(VK::Escape));
    NoteKeyState(VK::Escape, false);
    EXPECT_FALSE(KeyIsDown(VK::Escape));
    // A press leaves a mark that outlasts the release. The query reads and clears it, so the same
    // question on the next line gives false.
    EXPECT_TRUE(KeyDownOrPressedSinceLastQuery(VK::Escape)); // pressed since the last query
    EXPECT_FALSE(KeyDownOrPressedSinceLastQuery(VK::Escape));
    NoteKeyState(VK::Escape, true);
    EXPECT_TRUE(KeyDownOrPressedSinceLastQuery(VK::Escape));
    // While the key is down the answer stays true however often it is asked, because it comes from
    // the present state and not just from the mark.
    EXPECT_TRUE(KeyDownOrPressedSinceLastQuery(VK::Escape)); // still held down
    ResetKeyState();
    // A code outside the range of virtual keys reads as not pressed.
    EXPECT_FALSE(KeyIsDown(999));
}
