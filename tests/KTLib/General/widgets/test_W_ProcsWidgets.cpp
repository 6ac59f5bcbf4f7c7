#include "W_ProcsWidgets.h"

#include "Platform/Help.h"
#include "Platform/IniFile.h"
#include "Platform/KeyState.h"
#include "Platform/widgets/MsgBoxWidgets.h"
#include "Platform/MsgBox.h"
#include "Platform/WinMessages.h"

#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>

namespace {

void PressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

QApplication* App()
{
    return EnsureTestApp<QApplication>();
}

} // namespace

TEST(W_ProcsWidgets, F1ShowsTheHelpTopicOfTheActiveWindow)
{
    ASSERT_TRUE(App());
    InstallFormHelpContext();
    std::vector<int32_t> asked;
    int32_t ctx = -1;
    TForm_HelpBase form;
    form.Set_HelpContext(4711);
    EXPECT_EQ(form.Get_HelpContext(), 4711);
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    ctx = ActiveHelpContext();
    EXPECT_EQ(ctx, 4711);

    // F1 reaches ShowPrgHelp(4), which asks for the active window's topic
    const QString file = QCoreApplication::applicationDirPath() + "/W_ProcsWidgets_test.chm";
    QFile q(file);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.close();
    const TGlobalGuard help(PrgHelpName, "W_ProcsWidgets_test.chm");
    SetHelpViewer([&](THelpSystem, const QString&, int32_t cmd, int32_t c) {
        if (cmd == HelpCmd::HelpContext) asked.push_back(c);
        return true;
    });
    PressKey(&form, Qt::Key_F1);
    SetHelpViewer(nullptr);
    QFile::remove(file);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], 4711);
}

TEST(W_ProcsWidgets, PlacesWindowsOnTheScreensWorkArea)
{
    ASSERT_TRUE(App());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget form;
    form.setWindowFlag(Qt::FramelessWindowHint);
    form.resize(300, 200);
    PlaceFormOnWorkArea(QPoint(work.right() - 100, work.top() + 10), &form, true);
    EXPECT_EQ(form.frameGeometry().right(), work.right());
    EXPECT_EQ(form.y(), work.top() + 10);

    QWidget main;
    main.setWindowFlag(Qt::FramelessWindowHint);
    main.setGeometry(work.left() + 200, work.top() + 100, 400, 300);
    SetMainWindowObject(&main);
    PlaceFormAtRect(QRect(work.left() + 50, work.top() + 150, 10, 10), &form);
    EXPECT_EQ(form.pos(), QPoint(work.left() + 200, work.top() + 150)); // onto the main window's left edge
    PlaceFormOnWorkArea(QPoint(work.left() + 50, work.top() + 150), &form, true);
    EXPECT_EQ(form.pos(), QPoint(work.left() + 50, work.top() + 150));
    SetMainWindowObject(nullptr);

    EXPECT_EQ(GetFormNormalBounds(nullptr), QRect(0, 0, 0, 0));
    EXPECT_EQ(GetFormNormalBounds(&form).size(), QSize(300, 200));
    QWidget child(&main);
    child.move(10, 20);
    EXPECT_EQ(RichViewRectToParent(QRect(1, 2, 5, 5), &child), QRect(11, 22, 5, 5));
    EXPECT_EQ(RichViewRectToParent(QRect(1, 2, 5, 5), &main), QRect(0, 0, 0, 0));
}

TEST(W_ProcsWidgets, CaretGoesToTheEndAfterPendingEvents)
{
    ASSERT_TRUE(App());
    QLineEdit edit("12.5 m");
    edit.setCursorPosition(0);
    PostEditCaretToEnd(&edit, edit.text());
    EXPECT_EQ(edit.cursorPosition(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.cursorPosition(), 6);
    EXPECT_NO_THROW(InitPrinterIndex());
}

TEST(W_ProcsWidgets, WidgetMessageBoxesAnswerTheButtonClicked)
{
    ASSERT_TRUE(App());
    InstallDesktopServices();
    EXPECT_TRUE(HasMessageBoxHook());
    QString shown;
    WhenModalShows(
        [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return false;
            shown = box->text();
            box->button(QMessageBox::No)->click();
            return true;
        },
        &QApplication::activeModalWidget);
    EXPECT_EQ(MessageDlg("Save project?\r\nTo file:", mtWarning, mbYesNoCancel), mrNo);
    EXPECT_EQ(shown, "Save project?\nTo file:");

    WhenModalShows(
        [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box) PressKey(box, Qt::Key_Escape);
            return box != nullptr;
        },
        &QApplication::activeModalWidget);
    EXPECT_EQ(MessageDlg("Delete?", mtConfirmation, mbOKCancel), mrCancel); // Escape is the safe answer
    SetMessageBoxHook(nullptr);

    // a settings write that fails is told in an error box
    HeadlessMsgBox::Clear();
    QTemporaryDir dir;
    {
        TIniFile ini(dir.filePath("missing-folder/y.ini"));
        ini.WriteBool("A", "x", true);
        EXPECT_FALSE(ini.UpdateFileOrTell());
    }
    SetIniWriteFailureHandler(nullptr);
    const auto log = HeadlessMsgBox::Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.front().Type, mtError);
    EXPECT_EQ(log.front().Buttons, MsgBtn(mbOK));
    EXPECT_TRUE(log.front().Text.contains("y.ini"));
    HeadlessMsgBox::Clear();

    // the key state follows the application's key events
    QWidget w;
    ResetKeyState();
    PressKey(&w, Qt::Key_Escape);
    EXPECT_TRUE(IsEscapePressed());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
    EXPECT_FALSE(IsEscapePressed());
}

TEST(W_ProcsWidgets, FilterTextsBecomeNameFilters)
{
    const struct
    {
        const char* name;
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"pictures and every file", "All bitmaps (*.jpg;*.png)|*.jpg;*.png|Any files (*.*)|*.*",
         {"All bitmaps (*.jpg;*.png) (*.jpg *.JPG *.png *.PNG)", "Any files (*.*) (*)"}},
        {"projects", "Projects (*.orva3)|*.orva3|All (*.*)|*.*", {"Projects (*.orva3) (*.orva3 *.ORVA3)", "All (*.*) (*)"}},
        {"graph files", "Graph files (*.grf)|*.grf", {"Graph files (*.grf) (*.grf *.GRF)"}},
        {"upper-case and digit patterns stay single", " Data | *.TXT ; *.1 ", {"Data (*.TXT *.1)"}},
        {"a description without patterns is dropped", "Lonely", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilterToNameFilters(QString::fromUtf8(c.filter)), c.expected);
    }
}
