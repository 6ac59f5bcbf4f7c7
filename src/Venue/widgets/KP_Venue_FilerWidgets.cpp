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
    const QStringList filters = FilterToNameFilters(aRequest.Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const qsizetype i =
            aRequest.FilterIndex >= 1 && aRequest.FilterIndex <= filters.size() ? aRequest.FilterIndex - 1 : 0;
        dlg.selectNameFilter(filters[i]);
    }
    if (!aRequest.InitialDir.isEmpty()) dlg.setDirectory(aRequest.InitialDir);
    if (!aRequest.DefaultExt.isEmpty()) dlg.setDefaultSuffix(aRequest.DefaultExt);

    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return false;
    aRequest.FileName = files.first();
    const QString selected = dlg.selectedNameFilter();
    const QStringList parts = aRequest.Filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (selected == filters[i] || (2 * i < parts.size() && selected == parts[2 * i].simplified())) {
            aRequest.FilterIndex = static_cast<int32_t>(i + 1);
            break;
        }
    return true;
}

void InstallVenueFileDialogs()
{
    SetVenueFileDialogHook([](TKPVenueFileDialogRequest& aRequest) { return ShowVenueFileDialog(aRequest); });
}
