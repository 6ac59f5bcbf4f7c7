/*
 * Runs the dialogs through the calls a program would use and checks what comes back to the caller.
 * A modal call blocks, so a callback is registered with WhenModalShows beforehand; it returns
 * false while the active window is not the form it waits for, and otherwise reads the form and
 * clicks a button to end the call. The text editor is shown without blocking instead, and its
 * questions take their answers from the HeadlessMsgBox queue, which also has to be filled before
 * the step that asks.
 */
#include "WI_About_Form.h"
#include "WI_Caption_Form.h"
#include "WI_Confirm_Form.h"
#include "WI_CtrlsWidgets.h"
#include "WI_DialogsWidgets.h"
#include "WI_Edit_Form.h"
#include "WI_ReadOnly_Form.h"

#include "Platform/KeyState.h"
#include "Platform/MsgBox.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "ModalWindow.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

/// Clicks the button with the text in the window.
bool Click(QWidget* w, const QString& aText)
{
    // The text must match exactly and the button must be visible. The first match ends the search;
    // false tells the calling callback that nothing was clicked.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == aText && b->isVisible()) {
            b->click();
            return true;
        }
    return false;
}

// The dialog hooks, the message log with its queued answers and the noted key states all live
// outside the fixture object. TearDown resets them even when a test stops early, so that no test
// inherits them from the one before.
class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no widget is made without an
        // application object.
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        InstallInterfaceDialogs();
        HeadlessMsgBox::Clear();
    }
    void TearDown() override
    {
        SetWIDialogHooks({});
        SetWIFileDialogHook({});
        HeadlessMsgBox::Clear();
        ResetKeyState();
    }
};

} // namespace

TEST_F(DialogsTest, TheCaptionEditorTrimsOnOkAndKeepsOnCancel)
{
    // Typed goes into the edit field and Result is what the caller's string holds afterwards. "
    // Main hall  " comes back as "Main hall" after OK.
    struct TCase
    {
        const char* Name;
        const char* Button;
        const char* Typed;
        const char* Result;
        bool Ok;
    };
    const TCase cases[] = {{"ok", "OK", "  Main hall  ", "Main hall", true},
                           {"cancel", "Cancel", "Other", "  Left array  ", false}};
    for (const TCase& c : cases) {
        QString shown;
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_Caption*>(w);
                if (!form) return false;
                shown = form->Edit()->text();
                form->Edit()->setText(QString::fromUtf8(c.Typed));
                Screenshot(form, QStringLiteral("caption_editor_") + QString::fromUtf8(c.Name));
                return Click(form, QString::fromUtf8(c.Button));
            },
            &QApplication::activeModalWidget);
        QString text = QStringLiteral("  Left array  ");
        EXPECT_EQ(EditCaption(text), c.Ok) << c.Name;
        EXPECT_EQ(text, QString::fromUtf8(c.Result)) << c.Name;
        // The field shows the old caption already trimmed. The cancel row proves that this
        // trimming stays in the dialog, since the caller's string keeps its two spaces on either
        // side.
        EXPECT_EQ(shown, QStringLiteral("Left array")) << c.Name;
    }
}

TEST_F(DialogsTest, TheDeleteConfirmationAsksUnlessCtrlIsHeld)
{
    // No callback is registered yet, so a dialog opening here would wait for a click that nobody
    // gives. The key has to be released again before the second half, which needs the dialog.
    NoteKeyState(VK::Control, true);
    EXPECT_TRUE(ConfirmDelete(QStringLiteral("Marker 1")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    NoteKeyState(VK::Control, false);

    QString memo;
    // Starts as true so that the later EXPECT_FALSE can only pass when the callback has run and
    // read the form.
    bool checkBoxShown = true;
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = qobject_cast<TForm_Confirm*>(w);
            if (!form) return false;
            memo = form->Memo()->toPlainText();
            checkBoxShown = form->DoNotShowAgain()->isVisible();
            Screenshot(form, QStringLiteral("confirm_delete"));
            return Click(form, QStringLiteral("Cancel"));
        },
        &QApplication::activeModalWidget);
    EXPECT_FALSE(ConfirmDelete(QStringLiteral("Marker 1\nMarker 2")));
    EXPECT_EQ(memo, QStringLiteral("Delete these item(s)?\nMarker 1\nMarker 2"));
    EXPECT_FALSE(checkBoxShown);

    QString caption, family;
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = qobject_cast<TForm_Confirm*>(w);
            if (!form) return false;
            caption = form->windowTitle();
            family = form->Memo()->font().family();
            Screenshot(form, QStringLiteral("debug_text"));
            return Click(form, QStringLiteral("OK"));
        },
        &QApplication::activeModalWidget);
    // The debug text uses the same form class as the delete confirmation, which is why the
    // callback casts to TForm_Confirm again; here OK gives true.
    EXPECT_TRUE(ShowDebugText({QStringLiteral("Bumper  load 1234.5 N"), QStringLiteral("Link 1  load  234.5 N")}));
    EXPECT_EQ(caption, QStringLiteral("Debug"));
    EXPECT_FALSE(family.isEmpty());
}

TEST_F(DialogsTest, TheAboutBoxAndTheFileProtectionDialog)
{
    // PrgTitle and the application version are global and feed the texts checked below, so both
    // are set to known values and put back at the end.
    const QString title = PrgTitle;
    PrgTitle = QStringLiteral("KP-1");
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4.15"));
    QString module, version;
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = qobject_cast<TForm_About*>(w);
            if (!form) return false;
            module = form->ModuleLabel()->text();
            version = form->VersionLabel()->text();
            EXPECT_FALSE(form->OSLabel()->text().isEmpty());
            EXPECT_TRUE(form->MemoryLabel()->text().endsWith(QStringLiteral("MBytes")));
            ScreenshotOfTheMoment(form, QStringLiteral("about"));   // the free memory and the system of the moment
            return Click(form, QStringLiteral("OK"));
        },
        &QApplication::activeModalWidget);
    ShowAbout(QString());
    EXPECT_EQ(module, QStringLiteral("KP-1"));
    EXPECT_EQ(version, QStringLiteral("3.1.4 b15"));

    struct TCase
    {
        const char* Name;
        bool Tick;
        const char* Button;
        bool Ok, Remove;
    };
    // Remove is expected only when the box is ticked and OK is clicked. The last row shows that
    // Cancel overrules the tick.
    const TCase cases[] = {{"claimed", true, "OK", true, true},
                           {"kept", false, "OK", true, false},
                           {"cancelled with the claim ticked", true, "Cancel", false, false}};
    for (const TCase& c : cases) {
        QString text;
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_ReadOnly_Form*>(w);
                if (!form) return false;
                // Joins the texts of all labels, so the checks below do not depend on which label
                // carries the message and which the path.
                for (QLabel* l : form->findChildren<QLabel*>()) text += l->text() + QLatin1Char('\n');
                form->ClaimBox()->setChecked(c.Tick);
                Screenshot(form, c.Tick ? QStringLiteral("file_protection_claimed") : QStringLiteral("file_protection"));
                return Click(form, QString::fromUtf8(c.Button));
            },
            &QApplication::activeModalWidget);
        // Starts as the opposite of the expected value, so a call that left it alone would fail.
        // For the cancelled row it starts as true and must come back false: the call writes it on
        // Cancel too.
        bool remove = !c.Remove;
        EXPECT_EQ(ShowReadOnlyQuery(QStringLiteral("/srv/venues/Arena.orva3"), remove), c.Ok) << c.Name;
        EXPECT_EQ(remove, c.Remove) << c.Name;
        EXPECT_TRUE(text.contains(QStringLiteral("File is in use by another instance of KP-1"))) << c.Name;
        EXPECT_TRUE(text.contains(QStringLiteral("/srv/venues/Arena.orva3"))) << c.Name;
    }
    PrgTitle = title;
    QCoreApplication::setApplicationVersion(QString());
}

TEST_F(DialogsTest, TheTextEditorAsksOnlyForChangedText)
{
    TTempSettingsEnv env;
    const QString file = env.Path(QStringLiteral("setup.txt"));
    {
        // Opened without the Text flag, so the CR LF pairs reach the disk as written. The block
        // closes the file before the form reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Gain\t-3.0 dB\r\nDelay\t12 ms\r\n");
    }
    int applied = 0;
    // The callback counts how often the form hands over accepted changes; both saving to the file
    // and using the caller's data go through it.
    TForm_Edit form(nullptr, [&](void*) { ++applied; });
    form.SetParamTextFile(file);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("setup.txt"));
    EXPECT_FALSE(form.SaveButton()->isEnabled());
    EXPECT_FALSE(form.Modified());
    form.show();
    Screenshot(&form, QStringLiteral("text_editor"));
    form.reject(); // unchanged: closes without a question
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());

    form.show();
    // The file ends with a line break, so the end of the text is the start of an empty third line.
    form.Memo()->moveCursor(QTextCursor::End);
    form.Memo()->insertPlainText(QStringLiteral("Polarity\tnormal"));
    EXPECT_TRUE(form.SaveButton()->isEnabled());
    EXPECT_EQ(form.MessagePane()->text(), QStringLiteral("(modified)"));
    EXPECT_EQ(form.PositionPane()->text(), QStringLiteral("    3: 16"));
    // reject() asks at once, so the answer must already be waiting. Cancel calls off the closing
    // and leaves the text modified, which the second round relies on.
    HeadlessMsgBox::QueueAnswer(mrCancel);
    form.reject();
    EXPECT_TRUE(form.isVisible());
    // Fatal, because the next line indexes the log.
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Save changes?  To file:\r\n\r\n  ") + file);
    Screenshot(&form, QStringLiteral("text_editor_modified"));

    HeadlessMsgBox::QueueAnswer(mrYes);
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(applied, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved text has CR LF between the lines and none added after the last one.
    EXPECT_EQ(f.readAll(), QByteArray("Gain\t-3.0 dB\r\nDelay\t12 ms\r\nPolarity\tnormal"));

    // data of the caller: Yes applies them
    form.SetParamLines({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Data"));
    form.show();
    // The cursor stands at the start after new lines are set, so the x lands before the "a" and
    // the first line becomes "xa".
    form.Memo()->insertPlainText(QStringLiteral("x"));
    // Empties the log so that entry 0 below is the question about the data and not the earlier one
    // about the file.
    HeadlessMsgBox::Clear();
    HeadlessMsgBox::QueueAnswer(mrYes);
    form.reject();
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Data modified. Use the modified data?"));
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(form.GetLines(), (QStringList{"xa", "b"}));
}

TEST_F(DialogsTest, ASaveDialogTakesANewFileAndTheFiltersKeepTheirEntries)
{
    TTempSettingsEnv env;
    const QString folder = env.Path(QStringLiteral("home/Documents"));
    QFileDialog* seen = nullptr;
    WhenModalShows(
        [&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            seen = dlg;
            EXPECT_EQ(dlg->fileMode(), QFileDialog::AnyFile);
            EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
            // The description of each filter entry is kept whole, with its own parentheses, and
            // the real pattern is added behind it. The project pattern also gets an upper-case
            // form, and *.* becomes a plain *.
            EXPECT_EQ(dlg->nameFilters(), (QStringList{"Projects (*.orva3) (*.orva3 *.ORVA3)", "All (*.*) (*)"}));
            ScreenshotOfTheMoment(dlg, QStringLiteral("save_dialog"));   // a temporary folder and its dates
            dlg->selectFile(folder + QStringLiteral("/New hall"));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dlg, "accept");
            return true;
        },
        &QApplication::activeModalWidget);
    TWIFileDialogRequest r;
    r.Save = true;
    r.Title = QStringLiteral("Save As");
    r.Filter = QStringLiteral("Projects (*.orva3)|*.orva3|All (*.*)|*.*");
    r.DefaultExt = QStringLiteral("orva3");
    r.InitialDir = folder;
    r.FileName = QStringLiteral("Hall8");
    ASSERT_TRUE(ExecuteWIFileDialog(r));
    // The pointer is only compared with null: it shows that the callback met a file dialog, which
    // may be gone by now.
    ASSERT_NE(seen, nullptr);
    // The name was chosen without an extension, so DefaultExt is appended: "New hall" becomes "New
    // hall.orva3". The choice also replaces the proposed "Hall8".
    EXPECT_EQ(r.FileName, folder + QStringLiteral("/New hall.orva3"));
    EXPECT_EQ(r.FilterIndex, 1);
}
