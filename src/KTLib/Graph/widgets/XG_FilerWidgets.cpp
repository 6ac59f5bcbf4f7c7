/*
 * Runs a Qt file dialog from a request record and writes the answer back into the same record.
 * InstallGraphFileDialogs registers this as the graph library's hook; calls through the hook name
 * no parent, so the dialog then belongs to the active window.
 */
#include "XG_FilerWidgets.h"

#include "W_ProcsWidgets.h"
#include "XG_Filer.h"

#include <QApplication>
#include <QFileDialog>

bool ShowGraphFileDialog(TGraphFileDialogRequest& aRequest, QWidget* aParent)
{
    QFileDialog dlg(aParent ? aParent : QApplication::activeWindow());
    dlg.setAcceptMode(aRequest.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // saving needs an existing folder, opening an existing file
    dlg.setFileMode(aRequest.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    dlg.setOption(QFileDialog::ReadOnly, false);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setSizeGripEnabled(true);
    // Empty request fields are skipped, which leaves the dialog's own defaults in force.
    if (!aRequest.Filter.isEmpty()) SetFileDialogFilters(dlg, aRequest.Filter, aRequest.FilterIndex);
    if (!aRequest.InitialDir.isEmpty()) dlg.setDirectory(aRequest.InitialDir);
    if (!aRequest.DefaultExt.isEmpty()) dlg.setDefaultSuffix(aRequest.DefaultExt);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    // Up to here the request is unchanged, so a cancelled dialog leaves its file name and filter
    // index as they were.
    if (files.isEmpty() || files.first().isEmpty()) return false;
    aRequest.FileName = files.first();
    if (!aRequest.Filter.isEmpty()) {
        const int32_t chosen = FileDialogFilterIndex(dlg, aRequest.Filter);
        // An index of zero or less names no filter and must not replace the request's index.
        if (chosen > 0) aRequest.FilterIndex = chosen;
    }
    return true;
}

void InstallGraphFileDialogs()
{
    SetGraphFileDialogHook([](TGraphFileDialogRequest& aRequest) { return ShowGraphFileDialog(aRequest); });
}
