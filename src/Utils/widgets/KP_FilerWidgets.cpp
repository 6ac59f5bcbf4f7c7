/*
 * Runs file and picture dialogs from a request record, which brings in the kind, filter and folder
 * and takes back the choice. Picture kinds also get a label that follows the current file.
 * Requests that come through the installed hook name no parent, so the active window serves as
 * one.
 */
#include "KP_FilerWidgets.h"

#include "KP_Filer.h"
#include "W_ProcsWidgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int PreviewSize = 200;

/// A preview beside the file list of a (non-native) file dialog.
void addPreview(QFileDialog& aDialog)
{
    auto* grid = qobject_cast<QGridLayout*>(aDialog.layout());
    if (!grid) return;
    auto* preview = new QLabel(&aDialog);
    preview->setFixedSize(PreviewSize, PreviewSize);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // The new column lies past the last one: in a grid of 3 columns the label gets index 3, beside
    // all rows.
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&aDialog, &QFileDialog::currentChanged, preview, [preview](const QString& aPath) {
        QImage pic;
        try {
            if (QFileInfo(aPath).isFile()) LoadPictureFile(aPath, pic);
        } catch (const Exception&) {   // no preview of a file that is no picture
            pic = QImage();
        }
        if (pic.isNull()) {
            preview->clear();
            return;
        }
        // An 800 x 400 picture becomes 196 x 98; a smaller one is enlarged.
        preview->setPixmap(QPixmap::fromImage(
            pic.scaled(PreviewSize - 4, PreviewSize - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
}

} // namespace

bool ShowKPFileDialog(TKPFileDialogRequest& aRequest, QWidget* aParent)
{
    const bool picture = aRequest.Kind == kfd_OpenPicture || aRequest.Kind == kfd_SavePicture;
    const bool save = aRequest.Kind == kfd_SavePicture || aRequest.Kind == kfd_SaveFile;
    QFileDialog dlg(aParent ? aParent : QApplication::activeWindow());
    // Has to precede addPreview, which finds no grid layout in a native dialog and would add
    // nothing.
    if (picture) dlg.setOption(QFileDialog::DontUseNativeDialog, true);   // room for the preview
    SetupFileDialog(dlg, save, aRequest.Filter, aRequest.FilterIndex, aRequest.InitialDir, aRequest.DefaultExt);
    if (picture) addPreview(dlg);
    return ExecFileDialog(dlg, aRequest.Filter, aRequest.FileName, aRequest.FilterIndex);
}

void InstallKPFileDialogs()
{
    SetKPFileDialogHook([](TKPFileDialogRequest& aRequest) { return ShowKPFileDialog(aRequest); });
}
