// Every kind of file the program writes, saved over an existing one onto a
// real filesystem with no space left, as the user saves it: the old file
// stays byte for byte, no temporary file is left, and the user reads the
// system's reason.

#include "MainFormTestUtils.h"
#include "ModalWindow.h"
#include "RealFullDisk.h"

#include "KP_DrawGL_Form.h"
#include "KP_Filer.h"
#include "KP_Speaker_Export_Form.h"
#include "KP_System_Base.h"
#include "KP_VenueScale_Form.h"
#include "KP_Venue_Filer.h"
#include "XG_Filer.h"
#include "XG_Graph_Curves.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drives the save paths of the main form through one table of cases, each pairing a target file
// with the action that writes it. The test loop puts old bytes at the target, then hands the
// action and those bytes to the disk helper, which judges the outcome together with the message
// texts. Read, Write and OldFile supply these bytes. The cases share one running form and one
// disk, so their order matters: the first leaves the project modified and the last closes the
// form.
class KP_MainFormFullDisk : public TMainFormTest
{
protected:
    // Gives an empty array when the file can't be opened, so a missing file and an empty one look
    // alike; the test loop rejects both.
    static QByteArray Read(const QString& aFile)
    {
        QFile f(aFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the caller runs on.
    static void Write(const QString& aFile, const QByteArray& aBytes)
    {
        QFile f(aFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(aBytes), aBytes.size());
    }
    /// An old file of 3,000 bytes.
    static QByteArray OldFile(const QString& aFile)
    {
        QByteArray old;
        // Repeats the alphabet: byte 0 is 'A', byte 26 is 'A' again, and the last, byte 2999, is
        // 'J' (2999 % 26 = 9).
        for (int i = 0; i < 3000; ++i) old += char('A' + i % 26);
        Write(aFile, old);
        return old;
    }
};

} // namespace

TEST_F(KP_MainFormFullDisk, EverySaveKeepsTheOldFileAndTellsWhy)
{
    SP_ON_A_REAL_FULL_DISK(disk);
    Start();
    ASSERT_GT(Doc().Get_NumSystems(), 0);
    const QString project = disk.Path(QStringLiteral("Hall.orva3"));
    // Saving and reopening gives the form a project file on this disk, which the first case then
    // saves over.
    Form().Save_Direct(project);
    ASSERT_TRUE(Form().OpenDirect(project));
    MainFormProcess(5);
    // Write doesn't create folders, so the one for the settings file must exist before the last
    // case.
    QDir().mkpath(disk.Path(QStringLiteral("config/ORVA")));

    struct TCase
    {
        const char* Name;
        // Also selects where the old bytes come from: the project path and an .ini ending are
        // treated specially in the loop.
        QString File;
        std::function<void()> Save;   ///< as the user saves it; the message is shown
    };
    // Declared outside the table because the lambda captures it by reference and runs later, in
    // the loop.
    TWGraph_Curves graph;
    const TCase cases[] = {
        {"File > Save", project,
         [&] {
             Doc().Get_System(0)->Set_NameStr(QStringLiteral("Main L moved"));
             SetProjectModified();
             MainFormProcess();
             Act(am_Project_Save)->trigger();
         }},
        {"Venue > Save venue...", disk.Path(QStringLiteral("Hall.ovv")),
         [&] {
             SetVenueFileDialogHook([&](TKPVenueFileDialogRequest& r) {
                 r.FileName = disk.Path(QStringLiteral("Hall.ovv"));
                 return true;
             });
             Act(am_Venue_SaveFile)->trigger();
         }},
        {"Venue > Export venue... (Autocad)", disk.Path(QStringLiteral("Hall.dxf")),
         [&] {
             SetVenueFileDialogHook([&](TKPVenueFileDialogRequest& r) {
                 r.FileName = disk.Path(QStringLiteral("Hall.dxf"));
                 return true;
             });
             // Set up before the trigger, so that the handler is waiting when the dialog opens. It
             // returns false for a null widget, another type or a form not yet visible.
             WhenModalShows(
                 [](QWidget* w) {
                     auto* form = dynamic_cast<TForm_ExportVenue*>(w);
                     if (!form || !form->isVisible()) return false;
                     form->Radio_Format()->button(vex_DXFLines)->click();
                     form->Check_IncludeSpeakers()->setChecked(false);
                     form->accept();
                     return true;
                 },
                 QApplication::activeModalWidget);
             Act(am_Venue_Export)->trigger();
         }},
        {"Speakers > Export... (positions only)", disk.Path(QStringLiteral("Positions.txt")),
         [&] {
             SetKPFileDialogHook([&](TKPFileDialogRequest& r) {
                 r.FileName = disk.Path(QStringLiteral("Positions.txt"));
                 return true;
             });
             WhenModalShows(
                 [](QWidget* w) {
                     auto* form = dynamic_cast<TForm_Speaker_Export*>(w);
                     if (!form || !form->isVisible()) return false;
                     form->Radio_Format_Txt->click();
                     form->Radio_Output_File->click();
                     form->DialogButtons->button(QDialogButtonBox::Ok)->click();
                     return true;
                 },
                 QApplication::activeModalWidget);
             Act(am_Speakers_Export)->trigger();
         }},
        {"a graph's Save", disk.Path(QStringLiteral("Response.grf")),
         [&] {
             SetGraphFileDialogHook([&](TGraphFileDialogRequest& r) {
                 r.FileName = disk.Path(QStringLiteral("Response.grf"));
                 return true;
             });
             try {
                 graph.Execute_Save();
             } catch (const Exception& e) {
                 MsgDlgError(e.Message());   // as the graph's command shows it
             }
         }},
        {"the 3D view as a picture", disk.Path(QStringLiteral("View.png")),
         [&] { Form().Form_DrawGL().SaveToFile(disk.Path(QStringLiteral("View.png")), sapf_PNG, 1); }},
        // the settings of the session, written when the program closes
        {"KP1.ini when the program closes", disk.Path(QStringLiteral("config/ORVA/KP1.ini")),
         [&] {
             // Queued inside the action, hence after the loop's call to Clear.
             HeadlessMsgBox::QueueAnswer(mrNo);   // the project changed above stays unsaved
             EXPECT_TRUE(Form().close());
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Comes before OldFile and Write, which need room on the disk for the old bytes.
        disk.Free();
        const bool settings = c.File.endsWith(QLatin1String(".ini"));
        // The project keeps its real content from Save_Direct, the settings are taken from the
        // session's own file, and the other targets get the 3,000 byte pattern.
        const QByteArray old = c.File == project  ? Read(project)
                               : settings         ? Read(Env.Path(QStringLiteral("config/ORVA/KP1.ini")))
                                                  : OldFile(c.File);
        // With no old bytes, a comparison afterwards would prove nothing, so the test stops here.
        ASSERT_FALSE(old.isEmpty());
        if (settings) {
            Write(c.File, old);
        }
        // the settings file of the session lies on the full disk from here on
        const QByteArray config = QFile::encodeName(disk.Path(QStringLiteral("config")));
        // Held by pointer so that only the settings case changes the variable, and declared in the
        // loop body so that it lasts until after the save.
        std::unique_ptr<TEnvGuard> onTheDisk;
        if (settings) onTheDisk = std::make_unique<TEnvGuard>("XDG_CONFIG_HOME", config);
        HeadlessMsgBox::Clear();
        disk.ExpectSaveRefused(c.File, old, [&] {
            c.Save();
            // Part of the action, so events still pending from the save are handled before the
            // result is checked.
            MainFormProcess(5);
        }, [this] { return MessageTexts(); });
    }
    // The hooks capture the local disk by reference and must not outlive this test.
    SetVenueFileDialogHook(nullptr);
    SetKPFileDialogHook(nullptr);
    SetGraphFileDialogHook(nullptr);
}
