#include "KP_Filer.h"
#include "KP_FilerWidgets.h"
#include "KP_Utils.h"
#include "KP_UtilsWidgets.h"

#include "Platform/codecs/BmpImage.h"
#include "W_Utils.h"

#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "TestApp.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

QApplication* App() { return EnsureTestApp<QApplication>(); }

QWidget* ActiveModal() { return QApplication::activeModalWidget(); }

/// Accepts the dialog; should it stay open (the test then fails), it is
/// cancelled a little later, so that no test waits forever.
void AcceptOrGiveUp(QFileDialog* dlg)
{
    static_cast<QDialog*>(dlg)->accept();   // QFileDialog::accept, through QDialog
    QTimer::singleShot(3000, dlg, [dlg] {
        if (dlg->isVisible()) {
            ADD_FAILURE() << "the dialog did not accept";
            dlg->reject();
        }
    });
}

} // namespace

TEST(KP_UtilsWidgets, UnitsLabel)
{
    ASSERT_TRUE(App());
    const TGlobalGuard unit(UnitType, kpu_Feet);
    QLabel label;
    SetUnitsLabel(label, true);
    EXPECT_EQ(label.text(), QStringLiteral("Units: Feet"));
    UnitType = kpu_Meter;
    SetUnitsLabel(label, false);
    EXPECT_EQ(label.text(), QStringLiteral("Meter"));
}

TEST(KP_UtilsWidgets, LiveForms)
{
    ASSERT_TRUE(App());
    auto form = std::make_unique<QDialog>();
    auto* child = new QLabel(form.get());
    EXPECT_TRUE(IsLiveForm(form.get()));   // open, whether shown or not
    EXPECT_FALSE(IsLiveForm(child));       // a control, no form
    EXPECT_FALSE(IsLiveForm(nullptr));
    const QObject* gone = form.get();
    form.reset();
    EXPECT_FALSE(IsLiveForm(gone));   // only compared
}

TEST(KP_UtilsWidgets, PictureDialogChoosesAFileAndItsFilter)
{
    ASSERT_TRUE(App());
    QTemporaryDir dir;
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    const QString file = WriteFile(dir, QStringLiteral("stage.bmp"), SaveBmpImage(img));

    bool hadPreview = false;
    QString shownFilter;
    WhenModalShows(
        [&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            shownFilter = dlg->selectedNameFilter();
            hadPreview = !dlg->findChildren<QLabel*>().isEmpty();
            dlg->selectNameFilter(dlg->nameFilters().at(3));   // Windows bitmap
            // typed into the name field (selectFile leaves a focused field alone)
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_TRUE(name);
            if (name) name->setText(file);
            AcceptOrGiveUp(dlg);
            return true;
        },
        ActiveModal);
    TKPFileDialogRequest r;
    r.Kind = kfd_OpenPicture;
    r.Filter = QStringLiteral("All bitmaps (*.jpg;*.png;*.bmp)|*.jpg;*.png;*.bmp|JPG bitmap (*.jpg)|*.jpg|"
                              "PNG bitmap (*.png)|*.png|Windows bitmap (*.bmp)|*.bmp");
    r.InitialDir = dir.path();
    ASSERT_TRUE(ShowKPFileDialog(r));
    EXPECT_EQ(QFileInfo(r.FileName).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    EXPECT_EQ(r.FilterIndex, 4);
    EXPECT_TRUE(shownFilter.startsWith(QStringLiteral("All bitmaps")));
    EXPECT_TRUE(hadPreview);
}

TEST(KP_UtilsWidgets, InstalledDialogsServeTheProgramHelpers)
{
    ASSERT_TRUE(App());
    InstallKPFileDialogs();
    ASSERT_TRUE(HasKPFileDialogHook());
    QTemporaryDir dir;
    // cancelled
    WhenModalShows(
        [](QWidget* w) {
            if (!qobject_cast<QFileDialog*>(w)) return false;
            static_cast<QDialog*>(w)->reject();
            return true;
        },
        ActiveModal);
    QString file = QStringLiteral("keep");
    EXPECT_FALSE(ExecuteOpenAnyFileDialog(file));
    EXPECT_EQ(file, QStringLiteral("keep"));

    // a save dialog: a name typed without extension gets that of the chosen entry
    WhenModalShows(
        [&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_TRUE(dlg->selectedNameFilter().startsWith(QStringLiteral("PNG bitmap")));
            // typed into the name field (selectFile leaves a focused field alone)
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_TRUE(name);
            if (name) name->setText(QStringLiteral("view"));
            AcceptOrGiveUp(dlg);
            return true;
        },
        ActiveModal);
    QString folder = dir.path();
    TKPSaveAsPicFormatTypes fmt = sapf_PNG;
    ASSERT_TRUE(ExecuteSavePictureDialog(folder, fmt, file));
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("view.png"));
    EXPECT_EQ(fmt, sapf_PNG);
    SetKPFileDialogHook({});
}

TEST(KP_UtilsWidgets, SaveFileDialogTakesANameThatDoesNotExistYet)
{
    ASSERT_TRUE(App());
    QTemporaryDir dir;
    WhenModalShows(
        [&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return false;
            EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dlg->fileMode(), QFileDialog::AnyFile);
            EXPECT_EQ(dlg->defaultSuffix(), QStringLiteral("txt"));
            auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_TRUE(name);
            if (name) name->setText(QStringLiteral("new positions"));
            AcceptOrGiveUp(dlg);
            return true;
        },
        ActiveModal);
    TKPFileDialogRequest r;
    r.Kind = kfd_SaveFile;
    r.Filter = QStringLiteral("Text files (*.txt)|*.txt");
    r.DefaultExt = QStringLiteral("txt");
    r.InitialDir = dir.path();
    ASSERT_TRUE(ShowKPFileDialog(r));
    EXPECT_EQ(QFileInfo(r.FileName).fileName(), QStringLiteral("new positions.txt"));
    EXPECT_FALSE(QFileInfo::exists(r.FileName));
}
