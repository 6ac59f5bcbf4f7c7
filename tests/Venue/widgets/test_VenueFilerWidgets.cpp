// The venue file dialogs shown as a user meets them: the open dialog of
// venue files with its title and the entry chosen last, cancelling, and the
// export dialog that adds the extension of its kind.
#include "../VenueFileTestMessages.h"
#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_Venue.h"
#include "KP_Venue_Filer.h"
#include "KP_Venue_FilerWidgets.h"

#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QWidget* ActiveVenueModal() { return QApplication::activeModalWidget(); }

/// Types the name into the dialog's name field and accepts; should the
/// dialog stay open (the test then fails), it is cancelled a little later.
void TypeNameAndAccept(QFileDialog* aDlg, const QString& aName)
{
    // The name is that of the input field inside Qt's own file dialog; a native dialog of the
    // platform has no such child, and the lookup would give null.
    auto* name = aDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_TRUE(name);
    if (name) name->setText(aName);
    // QFileDialog declares accept() protected while it is public in QDialog. The cast makes the
    // call possible, and as the method is virtual, the file dialog's own version still runs.
    static_cast<QDialog*>(aDlg)->accept();
    // A dialog that stays open would block the caller's modal loop and hang the test run. Passing
    // aDlg as the context cancels the timer when the dialog is destroyed, so the lambda does not
    // touch a dead pointer.
    QTimer::singleShot(3000, aDlg, [aDlg] {
        if (aDlg->isVisible()) {
            ADD_FAILURE() << "the dialog did not accept";
            aDlg->reject();
        }
    });
}

/// Two triangles sharing an edge, as ASCII STL.
const char* const TwoFacetsStl = "solid pair\n"
                                 " facet normal 0 0 1\n  outer loop\n"
                                 "   vertex 0 0 0\n   vertex 4 0 0\n   vertex 4 4 0\n"
                                 "  endloop\n endfacet\n"
                                 " facet normal 0 0 1\n  outer loop\n"
                                 "   vertex 0 0 0\n   vertex 4 4 0\n   vertex 0 4 0\n"
                                 "  endloop\n endfacet\n"
                                 "endsolid pair\n";

class VenueFilerWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        InstallVenueFileDialogs();
        // The index of the last chosen entry outlives a dialog and also a test, so it is set to
        // the first entry before and after each one.
        Set_VenueOpenFilterIndex(1);
    }
    void TearDown() override
    {
        // Takes back what InstallVenueFileDialogs() set up, so that tests outside this fixture do
        // not get real dialogs.
        SetVenueFileDialogHook(nullptr);
        Set_VenueOpenFilterIndex(1);
    }
    TTempSettingsEnv FEnv;
    QTemporaryDir FDir;
    TGlobalGuard<TKPUnitTypes> FUnits{UnitType, kpu_Meter};
};

} // namespace

TEST_F(VenueFilerWidgets, OpenDialogReadsTheChosenFileAndKeepsTheEntry)
{
    const QString stl = WriteText(FDir, QStringLiteral("stage.stl"), QString::fromLatin1(TwoFacetsStl));
    // The folder must be written before the dialog opens, as that is where it starts.
    Write_VenueDir(FDir.path() + QLatin1Char('/'));
    TKPVenue venue;

    QString title, firstEntry;
    // The handler has to be registered before the import is called, because that call returns only
    // once the dialog is closed. It returns false for a window that is not a file dialog and true
    // when it has done its work. The strings are captured by reference and checked afterwards.
    WhenModalShows(
        [&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            title = dlg->windowTitle();
            firstEntry = dlg->selectedNameFilter();
            EXPECT_EQ(dlg->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(QDir(dlg->directory()).absolutePath(), QDir(FDir.path()).absolutePath());
            // Qt counts the filters from 0 and the stored index counts from 1, so at(3) is
            // remembered as 4.
            dlg->selectNameFilter(dlg->nameFilters().at(3));   // 3D Systems
            ScreenshotOfTheMoment(dlg, QStringLiteral("venue_open_dialog"));   // a temporary folder and its dates
            TypeNameAndAccept(dlg, stl);
            return true;
        },
        ActiveVenueModal);
    ASSERT_TRUE(venue.Import_OpenFile(false, false, QString(), HeadlessVenueMessages()));
    EXPECT_EQ(title, QStringLiteral("Open and Replacing Venue"));
    EXPECT_TRUE(firstEntry.startsWith(QStringLiteral("Venue files")));
    // Each facet becomes an item of its own; the two triangles are not merged although they share
    // an edge.
    EXPECT_EQ(venue.Get_VenueItems().Count(), 2);
    EXPECT_EQ(Get_VenueOpenFilterIndex(), 4);

    // the next one starts with that entry; cancelling keeps the planes
    QString nextEntry;
    WhenModalShows(
        [&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            title = dlg->windowTitle();
            nextEntry = dlg->selectedNameFilter();
            static_cast<QDialog*>(dlg)->reject();
            return true;
        },
        ActiveVenueModal);
    // Cancelling makes the import return false. With both flags true the title speaks of adding
    // instead of replacing.
    EXPECT_FALSE(venue.Import_OpenFile(true, true, QString(), HeadlessVenueMessages()));
    EXPECT_EQ(title, QStringLiteral("Open and Adding to Venue"));
    EXPECT_TRUE(nextEntry.startsWith(QStringLiteral("3D Systems")));
    EXPECT_EQ(venue.Get_VenueItems().Count(), 2);
}

TEST_F(VenueFilerWidgets, ExportDialogAddsTheExtensionOfItsKind)
{
    const QString stl = WriteText(FDir, QStringLiteral("stage.stl"), QString::fromLatin1(TwoFacetsStl));
    TKPVenue venue;
    // With a path given, the import runs without a dialog, so no handler is needed; it provides
    // the planes to export.
    ASSERT_TRUE(venue.Import_OpenFile(false, false, stl, HeadlessVenueMessages()));
    Write_VenueDir(FDir.path() + QLatin1Char('/'));

    struct TCase
    {
        const char* name;
        TKPVenueExportTypes kind;
        const char* entry;
        const char* file;
        const char* firstLine;
    };
    // The file column is the name expected on disk, while the dialog is given only "hall". The
    // first line tells the formats apart: a DXF file opens with the group code 0, right-aligned to
    // three characters.
    const TCase cases[] = {
        {"EASE faces", vex_EaseFace, "Ease Face files", "hall.xfc", ";"},
        {"DXF lines", vex_DXFLines, "AutoCad Lines", "hall.dxf", "  0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString entry;
        // Registered anew in each turn, since every export opens a dialog of its own.
        WhenModalShows(
            [&](QWidget* w) {
                auto* dlg = qobject_cast<QFileDialog*>(w);
                if (!dlg) return false;
                EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
                entry = dlg->selectedNameFilter();
                // a temporary folder and its dates
                ScreenshotOfTheMoment(dlg, QStringLiteral("venue_export_dialog_") + QString::fromLatin1(c.file));
                TypeNameAndAccept(dlg, QStringLiteral("hall"));
                return true;
            },
            ActiveVenueModal);
        ASSERT_TRUE(venue.ExportFile(c.kind, false));
        EXPECT_TRUE(entry.startsWith(QString::fromLatin1(c.entry)));
        // Reading the file under this path shows two things at once: the extension was added, and
        // the bare name was resolved against the folder set above.
        const QByteArray bytes = ReadFile(FDir.filePath(QString::fromLatin1(c.file)));
        EXPECT_TRUE(bytes.startsWith(c.firstLine)) << bytes.left(40).toStdString();
    }
}
