// "Doc" and "Author" under Xvfb: the annotation in and out trimmed, the
// memo's text files opened (marking the project modified even when the
// dialog is cancelled) and saved, the folder remembered; the author dialog
// shown or not at start-up and storing its trimmed texts.

#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"

#include "KP_Annot.h"
#include "KP_Annot_Form.h"
#include "KP_Filer.h"
#include "Platform/MsgBox.h"
#include "WI_CtrlsWidgets.h"
#include "Platform/WinMessages.h"
#include "W_ProcsForms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Operates the annotation and author dialogs the way a user would and then looks at the record,
// the files and the stored settings. A modal dialog blocks its caller, so each test first hands
// WhenModalShows a callback that fills in the fields and presses OK, and only then opens the
// dialog. File dialogs are answered by a hook, and a small object stands in for the main window to
// count the modified message.
QWidget* AnnotFormActiveModal() { return QApplication::activeModalWidget(); }

/// The main window as far as the project-modified message goes.
class TAnnotFormMainDouble : public QObject
{
public:
    int32_t Modified = 0;
    bool event(QEvent* e) override
    {
        // Ordinary Qt events keep their default handling. Each window message is reported as
        // handled, but only WM_ProjectModified is counted.
        if (e->type() != TWinMessageEvent::EventType()) return QObject::event(e);
        if (TWinMessageEvent* m = WinMessageOf(e))
            if (m->Msg() == WM_ProjectModified) ++Modified;
        return true;
    }
};

class KP_AnnotForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Widgets need a full QApplication; a core application would not do.
        EnsureTestApp<QApplication>();
        HeadlessMsgBox::Clear();
        ASSERT_TRUE(Settings.IsValid());
    }
    void TearDown() override
    {
        // The hook set in a test refers to that test's local variables, so it must not outlast the
        // test.
        SetKPFileDialogHook(nullptr);
        HeadlessMsgBox::Clear();
    }

    // A member of the fixture, so each test has its own settings; the author test relies on
    // starting with nothing stored.
    TTempSettingsEnv Settings;
};

} // namespace

TEST_F(KP_AnnotForm, DocShowsTheAnnotationAndTakesItBackTrimmed)
{
    TKPAnnot annot;
    annot.FProjectStr = QStringLiteral("Arena");
    annot.FDateStr = QStringLiteral("2026-12-16");
    annot.FCompanyStr = QStringLiteral("Stage & Sound");
    annot.FAuthorStr = QStringLiteral("J. Doe");
    annot.FMemoStr = QStringLiteral("Main hall\n\tsecond show");
    annot.FInitialDir = Settings.Path(QStringLiteral("docs/"));
    bool shown = false;
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = qobject_cast<TForm_KPAnnot*>(w);
            // False means the expected dialog is not up yet; true is returned once it has been
            // answered.
            if (form == nullptr || !form->isVisible()) return false;
            shown = true;
            // ASSERT cannot be used in a lambda that returns bool, and leaving early would skip
            // the click on OK that lets Execute_AnnotDialog return.
            EXPECT_EQ(form->CompanyLabel()->text(), QStringLiteral("Stage & Sound"));
            EXPECT_EQ(form->AuthorLabel()->text(), QStringLiteral("J. Doe"));
            EXPECT_EQ(form->Memo()->toPlainText(), QStringLiteral("Main hall\n\tsecond show"));
            Screenshot(form, QStringLiteral("Doc"));
            form->ProjectEdit()->setText(QStringLiteral("  Arena, evening "));
            // Line breaks at the ends are trimmed as well as blanks.
            form->Memo()->setPlainText(QStringLiteral("\n  Notes  \n"));
            form->OkButton()->click();
            return true;
        },
        AnnotFormActiveModal);
    EXPECT_TRUE(Execute_AnnotDialog(nullptr, annot));
    EXPECT_TRUE(shown);
    EXPECT_EQ(annot.FProjectStr, QStringLiteral("Arena, evening"));
    EXPECT_EQ(annot.FMemoStr, QStringLiteral("Notes"));
    EXPECT_EQ(annot.FCompanyStr, QStringLiteral("Stage & Sound")) << "not editable here";
}

TEST_F(KP_AnnotForm, MemoTextFilesOpenAndSaveAndTheFolderIsRemembered)
{
    const QString inFile = Settings.Path(QStringLiteral("in.txt"));
    {
        // The inner scope closes the file, so its text is on disk before the form reads it.
        QFile f(inFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Line 1\nLine 2\n");
    }
    const QString outFile = Settings.Path(QStringLiteral("out/memo.txt"));
    ASSERT_TRUE(QDir().mkpath(Settings.Path(QStringLiteral("out"))));
    std::vector<TKPFileDialogRequest> asked;
    SetKPFileDialogHook([&](TKPFileDialogRequest& r) {
        // Recorded before the file name is filled in, so the list holds the requests as the form
        // made them.
        asked.push_back(r);
        r.FileName = r.Kind == kfd_SaveFile ? outFile : inFile;
        return true;
    });

    TKPAnnot annot;
    annot.FInitialDir = Settings.Path(QStringLiteral("docs/"));
    TForm_KPAnnot form(nullptr);
    form.Set_Param(annot);
    TAnnotFormMainDouble main;
    SetMainWindowObject(&main);
    form.Open_MemoText();
    // Taken back at once, since the object is a local variable and the registered pointer would
    // outlive it.
    SetMainWindowObject(nullptr);
    EXPECT_EQ(form.Memo()->toPlainText(), QStringLiteral("Line 1\nLine 2\n"));
    EXPECT_EQ(main.Modified, 1) << "marked modified though the dialog may still be cancelled";
    // The folder now follows the chosen file: in.txt lies directly in the settings folder, so
    // "docs/" is replaced.
    EXPECT_EQ(form.Get_InitialDir(), Settings.Path(QString()) + QLatin1Char('/'));
    form.Memo()->appendPlainText(QStringLiteral("Line 3"));
    form.Save_MemoText();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Kind, kfd_OpenFile);
    EXPECT_EQ(asked[0].Filter, QStringLiteral("Text files (*.txt)|*.txt|Any files (*.*)|*.*"));
    EXPECT_EQ(asked[0].DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(asked[0].InitialDir, Settings.Path(QStringLiteral("docs/")));
    EXPECT_EQ(asked[1].Kind, kfd_SaveFile);
    EXPECT_EQ(asked[1].InitialDir, Settings.Path(QString()) + QLatin1Char('/'));
    QFile f(outFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The loaded text ended with a line break, so the appended paragraph comes after an empty
    // line. Nothing is added at the end of the file.
    EXPECT_EQ(f.readAll(), QByteArray("Line 1\nLine 2\n\nLine 3"));
    TKPAnnot back;
    form.Get_Param(back);
    // Saving moved the folder on again, to the one that holds memo.txt.
    EXPECT_EQ(back.FInitialDir, Settings.Path(QStringLiteral("out/")));
}

TEST_F(KP_AnnotForm, AuthorIsAskedOnlyWhenMissingAtStartUp)
{
    TKPAnnot annot;
    int32_t shown = 0;
    auto answer = [&](const char* aCompany, const char* aAuthor) {
        // The two texts are captured by value because they are parameters of this lambda, which
        // has returned by the time the dialog shows. The counter lives in the test and can be
        // captured by reference.
        WhenModalShows(
            [&, aCompany, aAuthor](QWidget* w) {
                auto* form = qobject_cast<TForm_KPAuthor*>(w);
                if (form == nullptr || !form->isVisible()) return false;
                ++shown;
                if (shown == 1) Screenshot(form, QStringLiteral("Author"));
                form->CompanyEdit()->setText(QString::fromLatin1(aCompany));
                form->AuthorEdit()->setText(QString::fromLatin1(aAuthor));
                form->OkButton()->click();
                return true;
            },
            AnnotFormActiveModal);
    };

    answer("  ORVA Audio ", " Kim ");
    EXPECT_TRUE(Execute_AuthorDialog(nullptr, annot, true)) << "nothing stored yet";
    EXPECT_EQ(shown, 1);
    QString company, author;
    // Reads the stored texts back, which shows that the dialog saved them and did not just fill
    // the annotation.
    Read_PrgAuthor(company, author);
    EXPECT_EQ(company, QStringLiteral("ORVA Audio"));
    EXPECT_EQ(author, QStringLiteral("Kim"));
    EXPECT_EQ(annot.FCompanyStr, QStringLiteral("ORVA Audio"));
    EXPECT_EQ(annot.FAuthorStr, QStringLiteral("Kim"));

    // No answer is prepared for this call, so a dialog that did appear would have nobody to press
    // OK.
    EXPECT_FALSE(Execute_AuthorDialog(nullptr, annot, true)) << "both stored: not shown at start-up";
    EXPECT_EQ(shown, 1);

    answer("ORVA", "Lee");
    EXPECT_TRUE(Execute_AuthorDialog(nullptr, annot, false)) << "the Options command always shows it";
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(annot.FAuthorStr, QStringLiteral("Lee"));
}
