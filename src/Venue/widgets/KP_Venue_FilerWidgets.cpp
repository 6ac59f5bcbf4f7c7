/*
 * Answers a venue file request with a Qt file dialog that writes the chosen name and filter back
 * into the request.
 */
#include "KP_Venue_FilerWidgets.h"

#include "KP_Venue_Filer.h"
#include "W_ProcsWidgets.h"

#include <QApplication>
#include <QFileDialog>

bool ShowVenueFileDialog(TKPVenueFileDialogRequest& aRequest, QWidget* aParent)
{
    QFileDialog dlg(aParent ? aParent : QApplication::activeWindow());
    if (!aRequest.Title.isEmpty()) dlg.setWindowTitle(aRequest.Title);
    SetupFileDialog(dlg, aRequest.Save, aRequest.Filter, aRequest.FilterIndex, aRequest.InitialDir,
                    aRequest.DefaultExt);
    dlg.resize(dlg.sizeHint().expandedTo(QSize(820, 520)));   // room for the sizes and dates of the list
    return ExecFileDialog(dlg, aRequest.Filter, aRequest.FileName, aRequest.FilterIndex);
}

void InstallVenueFileDialogs()
{
    // The hook passes only the request, so its dialogs fall back to the active window as parent.
    SetVenueFileDialogHook([](TKPVenueFileDialogRequest& aRequest) { return ShowVenueFileDialog(aRequest); });
}
