#include "KP_Venue_FilerWidgets.h"

#include "KP_Venue_Filer.h"
#include "W_ProcsWidgets.h"

#include <QApplication>
#include <QFileDialog>

bool ShowVenueFileDialog(TKPVenueFileDialogRequest& aRequest, QWidget* aParent)
{
    QFileDialog dlg(aParent ? aParent : QApplication::activeWindow());
    if (!aRequest.Title.isEmpty()) dlg.setWindowTitle(aRequest.Title);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setAcceptMode(aRequest.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(aRequest.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setSizeGripEnabled(true);
    dlg.resize(dlg.sizeHint().expandedTo(QSize(820, 520)));   // room for the sizes and dates of the list
    SetFileDialogFilters(dlg, aRequest.Filter, aRequest.FilterIndex);
    if (!aRequest.InitialDir.isEmpty()) dlg.setDirectory(aRequest.InitialDir);
    if (!aRequest.DefaultExt.isEmpty()) dlg.setDefaultSuffix(aRequest.DefaultExt);

    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return false;
    aRequest.FileName = files.first();
    if (const int32_t chosen = FileDialogFilterIndex(dlg, aRequest.Filter)) aRequest.FilterIndex = chosen;
    return true;
}

void InstallVenueFileDialogs()
{
    SetVenueFileDialogHook([](TKPVenueFileDialogRequest& aRequest) { return ShowVenueFileDialog(aRequest); });
}
