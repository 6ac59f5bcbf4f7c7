/*
 * Exercises the main window base class together with its filer: the modified flag, the message
 * boxes, and the start and close of a window. Free functions such as SetProjectModified find the
 * current main window by themselves; some act at once, while posted ones take effect only when
 * events are processed. Two small subclasses make this visible by counting resets and startup
 * messages. Answers to questions are queued in HeadlessMsgBox before the call that asks.
 */
#include "WI_Main_FilerWidgets.h"

#include "WI_Acrobat_Form.h"

#include "WI_RecentMenu2Widgets.h"

#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "ModalWindow.h"
#include "TestApp.h"
#include "W_IniFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <iterator>

namespace {

// Counts the calls of the virtual reset and still passes them on, so the modified flag is cleared
// as in the base class.
class TMainWindow : public TForm_MainBase
{
public:
    int Resets = 0;
    void ResetModified() override
    {
        ++Resets;
        TForm_MainBase::ResetModified();
    }
};

} // namespace

TEST(WI_Main_Filer, TheMainWindowAnswersTheProjectModifiedMessage)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    TMainWindow main;
    EXPECT_TRUE(IsMainFormReady());
    EXPECT_FALSE(main.MainFiler().Get_Modified());

    SetProjectModified();
    EXPECT_TRUE(main.MainFiler().Get_Modified()); // synchronous

    // A second post while the first is pending adds nothing: two calls here lead to one reset, as
    // the count below shows.
    PostProjectUnmodified();
    PostProjectUnmodified();
    EXPECT_TRUE(main.MainFiler().Get_Modified()); // posted: not yet
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.MainFiler().Get_Modified());
    EXPECT_EQ(main.Resets, 1); // one message arrived, through the overridable reset

    main.MainFiler().Set_Loading(true);
    SetProjectModified();
    EXPECT_FALSE(main.MainFiler().Get_Modified()); // loading never marks the project modified
    // While the flag is set, SetProjectModified has no effect, so it must be cleared before the
    // next step can mark the project.
    main.MainFiler().Set_Loading(false);

    SetProjectModified();
    main.MainFiler().ResetModified(false); // the filer lets the window reset first
    EXPECT_FALSE(main.MainFiler().Get_Modified());
    EXPECT_EQ(main.Resets, 2);
}

TEST(WI_Main_Filer, TheMainWindowShowsTheFrameworksMessagesInBoxes)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    TMainWindow main;
    HeadlessMsgBox::Clear();
    main.Show_Error(QStringLiteral("Unable to save file \r\n/x/a.orva3"));
    main.Show_Notice(QStringLiteral("newer"));
    // Queued just before the question it is meant for. One answer serves one question: "read only"
    // gets mrOk, and "unanswered" then finds the queue empty and yields false.
    HeadlessMsgBox::QueueAnswer(mrOk);
    EXPECT_TRUE(main.Ask_Confirm(QStringLiteral("read only")));
    EXPECT_FALSE(main.Ask_Confirm(QStringLiteral("unanswered"))); // the safe answer
    HeadlessMsgBox::QueueAnswer(mrNo);
    EXPECT_EQ(main.Ask_YesNoCancel(QStringLiteral("Save project?")), mrNo);
    // With nothing left in the queue the three-way question yields mrCancel, the choice that
    // neither saves nor discards.
    EXPECT_EQ(main.Ask_YesNoCancel(QStringLiteral("Save project?")), mrCancel);
    const auto log = HeadlessMsgBox::Log();
    // The rows stand in the order of the calls above, since the log is compared entry by entry.
    const struct
    {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Text;
    } expected[] = {{mtError, MsgBtn(mbOK), "Unable to save file \r\n/x/a.orva3"},
                    {mtInformation, MsgBtn(mbOK), "newer"},
                    {mtConfirmation, mbOKCancel, "read only"},
                    {mtConfirmation, mbOKCancel, "unanswered"},
                    {mtWarning, mbYesNoCancel, "Save project?"},
                    {mtWarning, mbYesNoCancel, "Save project?"}};
    // Fatal, because the loop runs over the log and uses the same index for the expected rows.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].Type, expected[i].Type) << i;
        EXPECT_EQ(log[i].Buttons, expected[i].Buttons) << i;
        EXPECT_EQ(log[i].Text, QString::fromUtf8(expected[i].Text)) << i;
    }
    HeadlessMsgBox::Clear();
}

TEST(WI_Main_Filer, MessagesOfAClosedMainWindowReachNoOther)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    {
        TMainWindow main;
        // No events are processed inside the block, so the window is destroyed with this message
        // still waiting.
        PostProjectUnmodified(); // pending when the window goes
    }
    EXPECT_FALSE(IsMainFormReady());
    SetProjectModified(); // no main window: nothing to mark

    TMainWindow next;
    EXPECT_FALSE(next.MainFiler().Get_Modified());
    SetProjectModified();
    // This would deliver the old reset if it were bound to whichever main window exists. The flag
    // would then be cleared and Resets would be 1.
    QCoreApplication::processEvents();
    EXPECT_TRUE(next.MainFiler().Get_Modified()); // the old window's pending reset did not arrive here
    EXPECT_EQ(next.Resets, 0);
}

TEST(WI_Acrobat_Form, TheReaderNoticeClosesWithItsButton)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    QString caption;
    WhenModalShows(
        [&](QWidget* w) {
            // Takes whatever modal window comes up, without a check of its type; the caption
            // compared after the call tells whether it was the right one.
            caption = w->windowTitle();
            Screenshot(w, QStringLiteral("acrobat_notice"));
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == "Close") b->click();
            return true;
        },
        &QApplication::activeModalWidget);
    ShowGetAcrobatReader();
    EXPECT_EQ(caption, "Please note...");
}

namespace {

/// The main window of a program: its file strings and a recent-files menu.
class TProgramWindow : public TForm_MainBase
{
public:
    TProgramWindow()
    {
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&New"));
        Recent = file->addMenu(QStringLiteral("&Recent files"));
        file->addSeparator();
        file->addAction(QStringLiteral("E&xit"));
        // The sink is built on RecentList and given its menu before the filer learns of the list,
        // so that entries loaded later have a place to appear.
        Sink = std::make_unique<TWRecentMenuQtSink>(RecentList);
        Sink->Set_FileMenu(Recent);
        MainFiler().Set_FileRecentMenu(&RecentList);
        resize(640, 400);
    }
    // Members of this class are destroyed before the base class part. The filer is therefore told
    // to let go of RecentList while the list still exists.
    ~TProgramWindow() override { MainFiler().Set_FileRecentMenu(nullptr); }
    QString Get_PrincipalVersionStr() override { return QStringLiteral("Orva Lynsoft 000 2.000"); }
    QString Get_DefaultExt() override { return QStringLiteral("orva3"); }
    QString Get_FilterStr(int32_t) override { return QStringLiteral("Projects (*.orva3)|*.orva3"); }
    int StartupsDone = 0;
    // Belongs to the File menu that created it, so it is not deleted here.
    QMenu* Recent = nullptr;
    TWFileRecentMenu2 RecentList;
    // Declared after RecentList on purpose of order: members are destroyed in reverse, so the sink
    // goes before the list it was built on.
    std::unique_ptr<TWRecentMenuQtSink> Sink;

protected:
    bool HandleWinMessage(TWinMessageEvent& m) override
    {
        // Startup is taken as handled here and does not reach the base class. Other messages must
        // be passed on, or the base class would no longer answer them.
        if (m.Msg() == WM_Filer::StartupDone) {
            ++StartupsDone;
            return true;
        }
        return TForm_MainBase::HandleWinMessage(m);
    }
};

} // namespace

TEST(WI_Main_FilerWidgets, TheWindowStartsWhenShownAndAsksBeforeItCloses)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    TTempSettingsEnv env;
    SetProgramParams({}, true);
    const QString title = PrgTitle;
    PrgTitle = QStringLiteral("KP-1");
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.1.17"));
    HeadlessMsgBox::Clear();
    {
        // The lists are stored before the window exists, so that its startup finds them. The block
        // releases the ini object before the window uses the settings itself.
        std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
        ini->WriteString(QStringLiteral("Recent files1"), QStringLiteral("C0"), QStringLiteral("/srv/venues/Arena.orva3"));
        ini->WriteString(QStringLiteral("Recent files1"), QStringLiteral("C1"), QStringLiteral("/srv/venues/Hall 7.orva3"));
        ini->WriteString(QStringLiteral("Recent files3"), QStringLiteral("C0"), QStringLiteral("/srv/venues/"));
    }
    {
        TProgramWindow w;
        w.show();
        // Startup is finished by a message, not by show(). The loop gives it up to five rounds and
        // stops at the first one counted, so a window that never starts fails the next check
        // instead of hanging.
        for (int i = 0; i < 5 && w.StartupsDone == 0; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(w.StartupsDone, 1);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("KP-1 - (new)"));
        EXPECT_EQ(w.RecentList.Get_Filenames1().size(), 2);
        // the window's own items stay, the list's entries follow them
        QStringList texts;
        for (QAction* a : w.Recent->actions()) texts << a->text();
        // The two file paths appear shortened, with ".." in place of the first folder, and the
        // folder from "Recent files3" appears in full. An entry without text stands between the
        // groups.
        EXPECT_EQ(texts, (QStringList{"/../venues/Arena.orva3", "/../venues/Hall 7.orva3", "", "/srv/venues/"}));
        Screenshot(&w, QStringLiteral("main_window"));
        w.Recent->popup(w.mapToGlobal(QPoint(40, 40)));
        QCoreApplication::processEvents();
        Screenshot(w.Recent, QStringLiteral("main_window_recent_menu"));
        w.Recent->hide();

        SetProjectModified();
        // The modified project makes close() ask. Cancel keeps the window open and IsClosing()
        // false, so the same window can be closed again; No then lets it go.
        HeadlessMsgBox::QueueAnswer(mrCancel);
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.IsClosing());
        HeadlessMsgBox::QueueAnswer(mrNo);
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(w.IsClosing());
    }
    std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    EXPECT_EQ(ini->ReadString(QStringLiteral("Program"), QStringLiteral("PrgVersion"), QString()), QStringLiteral("2.4.1"));
    EXPECT_EQ(ini->ReadString(QStringLiteral("Recent files1"), QStringLiteral("C1"), QString()),
              QStringLiteral("/srv/venues/Hall 7.orva3"));
    // Title, version and program parameters are global and outlast this test, so they are put
    // back.
    PrgTitle = title;
    QCoreApplication::setApplicationVersion(QString());
    SetProgramParams({}, false);
}
