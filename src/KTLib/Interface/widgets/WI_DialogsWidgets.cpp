/*
 * Shows the file dialog described by a TWIFileDialogRequest and writes the user's choice back into
 * the same request. InstallInterfaceDialogs registers this function and the small forms as hooks,
 * so code that knows only WI_Dialogs can open these windows.
 */
#include "WI_DialogsWidgets.h"

#include "Platform/WinMessages.h"
#include "WI_About_Form.h"
#include "WI_Caption_Form.h"
#include "WI_Confirm_Form.h"
#include "WI_ReadOnly_Form.h"
#include "W_ProcsWidgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

bool ShowWIFileDialog(TWIFileDialogRequest& aRequest, QWidget* aParent)
{
    // Without a given parent the dialog belongs to the active window, or else to the main window.
    QWidget* parent = aParent ? aParent : QApplication::activeWindow();
    if (!parent) parent = qobject_cast<QWidget*>(MainWindowObject());
    QFileDialog dlg(parent);
    if (!aRequest.Title.isEmpty()) dlg.setWindowTitle(aRequest.Title);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setAcceptMode(aRequest.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(aRequest.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setSizeGripEnabled(true);
    const QStringList filters = FilterToNameFilters(aRequest.Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // The request counts filters from 1 and the list from 0: FilterIndex 2 picks filters[1],
        // while 0 or a number past the end picks the first.
        const qsizetype i =
            aRequest.FilterIndex >= 1 && aRequest.FilterIndex <= filters.size() ? aRequest.FilterIndex - 1 : 0;
        dlg.selectNameFilter(filters[i]);
    }
    if (!aRequest.InitialDir.isEmpty() && QFileInfo(aRequest.InitialDir).isDir()) dlg.setDirectory(aRequest.InitialDir);
    if (!aRequest.DefaultExt.isEmpty()) dlg.setDefaultSuffix(aRequest.DefaultExt);
    if (!aRequest.FileName.isEmpty()) dlg.selectFile(aRequest.FileName);
    // On cancel the request keeps all its old values.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    aRequest.FileName = dlg.selectedFiles().front();
    // indexOf gives -1 when the dialog's filter isn't in the list, as with an empty list; the
    // index reported is then 1.
    const qsizetype chosen = filters.indexOf(dlg.selectedNameFilter());
    aRequest.FilterIndex = chosen >= 0 ? static_cast<int32_t>(chosen + 1) : 1;
    return true;
}

void InstallInterfaceDialogs()
{
    SetWIFileDialogHook([](TWIFileDialogRequest& r) { return ShowWIFileDialog(r); });
    TWIDialogHooks hooks;
    hooks.EditCaption = [](QString& text) { return ShowEditCaptionForm(text); };
    hooks.ConfirmDelete = [](const QString& text) { return ShowConfirmDeleteForm(text); };
    hooks.ShowDebugText = [](const QStringList& lines) { return ShowDebugTextForm(lines); };
    hooks.ShowAbout = [](const QString& module) { ShowAboutForm(module); };
    hooks.ReadOnlyQuery = [](const QString& file, bool& remove) { return ShowReadOnlyForm(file, remove); };
    SetWIDialogHooks(hooks);
}
