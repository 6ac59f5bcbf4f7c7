/*
 * Exercises the helpers through which the program meets the desktop: message boxes, messages to
 * the main window, the clipboard, opening documents, help, key state, window placement, version
 * texts and range arithmetic. Real dialogs, viewers and browsers are replaced by hooks, and a
 * small QObject plays the main window, so a test can script the answers and inspect what was
 * asked. These replacements are process-wide: the tests clear old state before they start and take
 * their hooks and window out again at the end.
 */
#include "Platform/Stream.h"
#include "W_ProcsForms.h"

#include "Platform/CheckedInt.h"
#include "Platform/Clipboard.h"
#include "Platform/FileSystem.h"
#include "Platform/Help.h"
#include "Platform/KeyState.h"
#include "Platform/Shell.h"
#include "W_Files.h"

#include "GlobalGuard.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

// A box takes the next queued answer. With the queue empty the confirm and yes/no helpers return
// false, while the information and error boxes still return mrOk.
TEST(W_ProcsForms, MessageBoxesAskTheirKindAndButtons)
{
    HeadlessMsgBox::Clear();
    HeadlessMsgBox::QueueAnswer(mrOk);
    EXPECT_TRUE(MsgDlgConfirm("Delete?"));
    EXPECT_FALSE(MsgDlgConfirmFmt("Delete %d items?", {3})); // unanswered: Cancel
    HeadlessMsgBox::QueueAnswer(mrYes);
    EXPECT_TRUE(MsgDlgYesNo("Replace?"));
    EXPECT_FALSE(MsgDlgYesNo("Replace?"));
    HeadlessMsgBox::QueueAnswer(mrNo);
    EXPECT_EQ(MsgDlgYesNoCancel("Save?"), mrNo);
    EXPECT_EQ(MsgDlgInfo("Done"), mrOk);
    MsgDlgInfoFmt("%.2f m", {1.5});
    EXPECT_EQ(MsgDlgError("Broken"), mrOk);
    MsgDlgErrorFmt("File %s", {"x.ovv"});
    const auto log = HeadlessMsgBox::Log();
    // Fatal on purpose: the loop below indexes expect by the log's size, so a tenth box would read
    // past the table's nine rows.
    ASSERT_EQ(log.size(), 9u);
    const struct
    {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* text;
    } expect[] = {{mtConfirmation, mbOKCancel, "Delete?"}, {mtConfirmation, mbOKCancel, "Delete 3 items?"},
                  {mtConfirmation, mbYesNo, "Replace?"},   {mtConfirmation, mbYesNo, "Replace?"},
                  {mtConfirmation, mbYesNoCancel, "Save?"}, {mtInformation, MsgBtn(mbOK), "Done"},
                  {mtInformation, MsgBtn(mbOK), "1.50 m"}, {mtError, MsgBtn(mbOK), "Broken"},
                  {mtError, MsgBtn(mbOK), "File x.ovv"}};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].Type, expect[i].type) << i;
        EXPECT_EQ(log[i].Buttons, expect[i].buttons) << i;
        EXPECT_EQ(log[i].Text, expect[i].text) << i;
    }
}

namespace {

// Plays the main window. It takes window messages through event(), keeps the WParam of
// WM_ProjectModified in arrival order and replies to a window message with Answer.
class TMainWindowDouble : public QObject
{
public:
    std::vector<WPARAM> Got;
    LRESULT Answer = 0;
    bool event(QEvent* e) override
    {
        // Other Qt events must go to QObject, or the object would lose its normal event handling.
        if (e->type() != TWinMessageEvent::EventType()) return QObject::event(e);
        if (TWinMessageEvent* m = WinMessageOf(e)) {
            if (m->Msg() == WM_ProjectModified) Got.push_back(m->WParam());
            m->SetResult(Answer);
        }
        return true;
    }
};

} // namespace

// The helpers find the window through one global pointer. Sending runs the handler before it
// returns; posting waits for the event loop. WParam 0 means modified and 1 means unmodified.
TEST(W_ProcsForms, ProjectModifiedNotification)
{
    EnsureTestApp();
    SetMainWindowObject(nullptr);
    EXPECT_FALSE(IsMainFormReady());
    SetProjectModified(); // nothing happens without a main window
    PostProjectUnmodified();
    EXPECT_EQ(SendMsgToMainForm(0x8010, 0, 0), 0);

    TMainWindowDouble main;
    SetMainWindowObject(&main);
    EXPECT_TRUE(IsMainFormReady());
    SetProjectModified();
    ASSERT_EQ(main.Got.size(), 1u); // sent: handled on return
    EXPECT_EQ(main.Got[0], 0u);

    // Two posts leave one pending message, so processEvents adds one entry and Got grows from 1 to
    // 2, not to 3.
    PostProjectUnmodified();
    PostProjectUnmodified();
    EXPECT_EQ(PendingMessageCount(&main, WM_ProjectModified), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(main.Got.size(), 2u);
    EXPECT_EQ(main.Got[1], 1u);

    PostMsgToMainForm(WM_ProjectModified, 5, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.Got.back(), 5u);
    main.Answer = -42;
    EXPECT_EQ(SendMsgToMainForm(0x8020, 0, 0xFFFFFFFFu), -42);
    // The low 32 bits of 2^40 are zero, so cutting the reply down would look like a plain 0. The
    // overflow has to raise instead.
    main.Answer = LRESULT(1) << 40;
    EXPECT_THROW(SendMsgToMainForm(0x8020, 0, 0), EIntOverflow);
    // main is a local object; the global pointer has to be dropped before it goes out of scope.
    SetMainWindowObject(nullptr);
}

TEST(W_ProcsForms, ClipboardCarriesAMemoryStream)
{
    if (!EnsureTestApp()) GTEST_SKIP() << "no GUI application object";
    const uint32_t f = RegisterClipboardFormat("KTLib Graph Items");
    TMemoryStream out;
    // The length is given because the data contain a NUL: 21 characters of text and the bytes 0, 1
    // and 2 make 24. Taking it as a C string would stop at 21.
    const QByteArray bytes("KTTeam File 000 1.000\0\x01\x02", 24);
    out.WriteBuffer(bytes.constData(), bytes.size());
    StreamToClipboard(f, "2 graph items", out);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2 graph items");

    TMemoryStream in;
    ASSERT_TRUE(ClipboardToStream(f, in));
    // The stream comes back rewound, so a caller can read from the start without a seek.
    EXPECT_EQ(in.Position(), 0);
    EXPECT_EQ(in.Bytes(), bytes);

    TMemoryStream none;
    EXPECT_FALSE(ClipboardToStream(RegisterClipboardFormat("VxSpeaker_Items"), none));

    // offered, but no data arrive: a failure, not an empty success
    auto* md = new QMimeData;
    md->setData(ClipboardFormatMime(f), QByteArray());
    // The clipboard takes ownership of md, which is why nothing here deletes it.
    QGuiApplication::clipboard()->setMimeData(md);
    TMemoryStream unread;
    // Content put in beforehand shows that a failed read leaves the target stream as it was.
    unread.WriteBuffer("keep", 4);
    EXPECT_FALSE(ClipboardToStream(f, unread));
    EXPECT_EQ(unread.Bytes(), QByteArray("keep"));
    EXPECT_THROW(StreamToClipboard(0x1234, "", out), Exception); // no such format
}

// Refused names do not reach the hook. Accepted are a local document path, with blanks and tabs
// around it trimmed, and a web address; a program, a file URL and a network share are refused.
TEST(W_ProcsForms, ShellOpenOpensDocumentsOnly)
{
    QTemporaryDir dir;
    std::vector<QUrl> opened;
    SetOpenUrlHook([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    QFile exe(dir.filePath("Roomcast.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("MZ");
    exe.close();
    QFile pdf(dir.filePath("Rigging.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    EXPECT_FALSE(ShellOpen(exe.fileName()));
    EXPECT_FALSE(ShellOpen("file://" + pdf.fileName()));
    EXPECT_FALSE(ShellOpen("smb://server/share/x.pdf"));
    EXPECT_TRUE(ShellOpen(" " + pdf.fileName() + "\t"));
    EXPECT_TRUE(ShellOpen("https://example.com/update"));
    // From here the result of the hook is what ShellOpen hands back. This hook records nothing, so
    // opened keeps its two entries.
    SetOpenUrlHook([](const QUrl&) { return false; }); // the desktop fails
    EXPECT_FALSE(ShellOpen(pdf.fileName()));
    SetOpenUrlHook(nullptr);
    EXPECT_EQ(opened.size(), 2u);
}

TEST(W_ProcsForms, HelpOpensTheProgramsHelpFileByKind)
{
    struct TCall
    {
        THelpSystem sys;
        QString file;
        int32_t cmd, ctx;
    };
    std::vector<TCall> calls;
    SetHelpViewer([&](THelpSystem s, const QString& f, int32_t c, int32_t x) {
        calls.push_back({s, f, c, x});
        return true;
    });
    int32_t active = 0;
    // The lambda reads active by reference, so assigning to the variable later changes the context
    // that help sees.
    SetActiveHelpContextHook([&] { return active; });
    const TGlobalGuard help(PrgHelpName);
    const TGlobalGuard winHelp(PrgWinHelpName);
    // The file must really exist beside the program: the bare name in PrgHelpName is completed
    // with that folder, and a missing file leads to no viewer call.
    const QString file = GetExeFolder() + "W_ProcsForms_test.chm";
    QFile q(file);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.close();

    PrgHelpName = "W_ProcsForms_test.chm";
    PrgWinHelpName.clear();
    // Six kinds here and one more request below make seven, yet six calls are recorded: kind 9 is
    // unknown and opens nothing.
    for (int kind : {0, 1, 2, 3, 4, 9}) ShowPrgHelp(kind);
    active = 1234;
    ShowPrgHelp(4);
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].cmd, HelpCmd::CloseAll);
    EXPECT_TRUE(calls[0].file.isEmpty());
    EXPECT_EQ(calls[1].cmd, HelpCmd::DisplayTOC);
    EXPECT_EQ(calls[1].file, file);
    EXPECT_EQ(calls[2].cmd, HelpCmd::DisplayIndex);
    EXPECT_EQ(calls[3].cmd, HelpCmd::HelpContext);
    EXPECT_EQ(calls[3].ctx, 1000);
    EXPECT_EQ(calls[4].cmd, HelpCmd::DisplayTOC); // no help context: the contents
    EXPECT_EQ(calls[5].cmd, HelpCmd::HelpContext);
    EXPECT_EQ(calls[5].ctx, 1234);

    calls.clear();
    PrgHelpName.clear();
    PrgWinHelpName = "W_ProcsForms_test.chm";
    // With only the WinHelp name set, these two requests lead to a single viewer call, which
    // carries the active context 1234.
    ShowPrgHelp(0);
    ShowPrgHelp(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sys, hs_WinHelp);
    EXPECT_EQ(calls[0].ctx, 1234);

    calls.clear();
    PrgWinHelpName.clear();
    PrgHelpName = "missing.chm";
    ShowPrgHelp(1);
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and not fit the hook.
    SetHelpViewer([](THelpSystem, const QString&, int32_t, int32_t) -> bool { throw Exception("viewer broke"); });
    PrgHelpName = "W_ProcsForms_test.chm";
    EXPECT_NO_THROW(ShowPrgHelp(1)); // help never raises
    EXPECT_TRUE(calls.empty());

    QFile::remove(file);
    SetHelpViewer(nullptr);
    SetActiveHelpContextHook(nullptr);
}

// A press is remembered until IsEscapePressed asks for it, even if the key is up again by then.
// Asking uses it up, so the second question gives false.
TEST(W_ProcsForms, EscapeAndModifierKeys)
{
    ResetKeyState();
    EXPECT_FALSE(IsEscapePressed());
    NoteKeyState(VK::Escape, true);
    NoteKeyState(VK::Escape, false);
    EXPECT_TRUE(IsEscapePressed()); // pressed in between
    EXPECT_FALSE(IsEscapePressed());
    WaitEscapeReleased();           // up already: returns at once
    NoteKeyState(VK::Control, true);
    EXPECT_TRUE(IsCtrlDown());
    EXPECT_FALSE(IsCtrlShiftDown());
    NoteKeyState(VK::Shift, true);
    EXPECT_TRUE(IsCtrlShiftDown());
    EXPECT_TRUE(IsKeyDown(VK::Shift));
    ResetKeyState();
    EXPECT_FALSE(IsShiftDown());
}

TEST(W_ProcsForms, PlacingWindowsOnTheWorkArea)
{
    const QRect work(0, 0, 1920, 1040);
    const QSize form(300, 200);
    // 100 pixels left of the right edge: pulled back so that its right edge is the work area's
    EXPECT_EQ(PlaceFormPosition({1820, 100}, form, work, nullptr, false), QPoint(1620, 100));
    // The lower edge works the same way: 1000 + 200 passes 1040, so y becomes 1040 - 200 = 840.
    EXPECT_EQ(PlaceFormPosition({100, 1000}, form, work, nullptr, false), QPoint(100, 840));
    EXPECT_EQ(PlaceFormPosition({-50, -10}, form, work, nullptr, false), QPoint(0, 0));
    const QRect main(400, 300, 800, 600);
    EXPECT_EQ(PlaceFormPosition({200, 350}, form, work, &main, false), QPoint(400, 350)); // onto the main window's edge
    EXPECT_EQ(PlaceFormPosition({200, 350}, form, work, &main, true), QPoint(200, 350));  // free
    // The result is an offset from the control, here 80 by 20. Side 0 puts the form 10 below it
    // (20 + 10), side 1 to the left by the form's width, side 2 above by its height; sides 3 and 4
    // overlap the control by one pixel (80 - 1, 20 - 1). An unknown side gives no offset.
    EXPECT_EQ(PlaceFormNearControlPoint(0, form, {80, 20}), QPoint(0, 30));
    EXPECT_EQ(PlaceFormNearControlPoint(1, form, {80, 20}), QPoint(-300, 0));
    EXPECT_EQ(PlaceFormNearControlPoint(2, form, {80, 20}), QPoint(0, -200));
    EXPECT_EQ(PlaceFormNearControlPoint(3, form, {80, 20}), QPoint(79, 0));
    EXPECT_EQ(PlaceFormNearControlPoint(4, form, {80, 20}), QPoint(0, 19));
    EXPECT_EQ(PlaceFormNearControlPoint(7, form, {80, 20}), QPoint(0, 0));
}

TEST(W_ProcsForms, VersionAndSystemTexts)
{
    TVersionControlRecord r{3, 1, 4, 15};
    EXPECT_EQ(VersionRecToStr(r, false), "3.1.4");
    EXPECT_EQ(VersionRecToStr(r, true), "3.1.4 b15");

    EnsureTestApp();
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("2.5.0.317");
    TVersionControlRecord v;
    // An empty name means the running program, whose version is parsed from the application
    // version text.
    ASSERT_TRUE(GetFileVersionRec(v, ""));
    EXPECT_EQ(v, (TVersionControlRecord{2, 5, 0, 317}));
    EXPECT_TRUE(GetFileVersionRec(v, ProgramFilePath()));
    EXPECT_FALSE(GetFileVersionRec(v, "/bin/sh")); // other files carry no version here
    EXPECT_EQ(v, TVersionControlRecord());
    QCoreApplication::setApplicationVersion("beta");
    EXPECT_FALSE(GetFileVersionRec(v, ""));
    QCoreApplication::setApplicationVersion(saved);

    EXPECT_FALSE(GetWindowsVersionStr().isEmpty());
    EXPECT_TRUE(QRegularExpression("^\\d+ / \\d+ MBytes$").match(GetMemoryStatusStr()).hasMatch())
        << GetMemoryStatusStr().toStdString();
}

TEST(W_ProcsForms, InputFieldTextsColourAndRangeSteps)
{
    EXPECT_EQ(InputFieldMsg(if_Blank), "Entry is missing ");
    EXPECT_EQ(InputFieldMsg(if_Err), "Formatting error ");
    EXPECT_EQ(InputFieldMsg(if_OverflowMin), "Entered values are out of range ");
    EXPECT_EQ(InputFieldMsg(if_OverflowMax), "Entered values are out of range ");
    EXPECT_EQ(InputFieldMsg(if_RangeErr), "Range problem ");
    EXPECT_EQ(InputFieldMsg(if_Info), "Info");
    EXPECT_EQ(InputFieldMsg(if_Value), "");
    EXPECT_EQ(InputFieldMsg(if_List), "");
    EXPECT_EQ(AmbiguousColor(), 0x00D7FCFDu); // red 253, green 252, blue 215

    // The results fit the span raised to a power of ten and divided by 1000: 452 goes to 1000 and
    // gives 1, 0.03 goes to 0.1 and gives 1e-4. An empty range has no such power and gives 1.
    EXPECT_DOUBLE_EQ(MinMaxResolution({-2, 450}), 1);
    EXPECT_DOUBLE_EQ(MinMaxResolution({0, 0}), 1);
    EXPECT_DOUBLE_EQ(MinMaxResolution({0, 1000}), 1);     // a whole decade stays
    EXPECT_DOUBLE_EQ(MinMaxResolution({0.02, 0.05}), 1e-4);
    // Here the epsilon is 1e-9 of the upper bound, 200 * 1e-9 = 2e-7; a range of zeros falls back
    // to 1e-9 itself.
    EXPECT_DOUBLE_EQ(MinMaxEpsilon({0, 200}), 2e-7);
    EXPECT_DOUBLE_EQ(MinMaxEpsilon({0, 0}), 1e-9);
    EXPECT_DOUBLE_EQ(MinMaxEpsilon({-20, 100}), 0.02);
    EXPECT_DOUBLE_EQ(MinMaxOnePlusEpsilon({-20, 100}), 1.02);
}
