#include "XG_FilerWidgets.h"

#include "XG_Filer.h"

#include <QApplication>
#include <QFileDialog>

namespace {

/// "Graph files (*.grf)|*.grf" as the dialog's name filters.
QStringList NameFilters(const QString& aFilter)
{
    QStringList result;
    const QStringList parts = aFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        result << (desc.contains(QLatin1Char('(')) ? desc : desc + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

} // namespace

bool ShowGraphFileDialog(TGraphFileDialogRequest& aRequest, QWidget* aParent)
{
    QFileDialog dlg(aParent ? aParent : QApplication::activeWindow());
    dlg.setAcceptMode(aRequest.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // saving needs an existing folder, opening an existing file
    dlg.setFileMode(aRequest.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    dlg.setOption(QFileDialog::ReadOnly, false);
    dlg.setSizeGripEnabled(true);
    const QStringList filters = NameFilters(aRequest.Filter);
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    if (!aRequest.InitialDir.isEmpty()) dlg.setDirectory(aRequest.InitialDir);
    if (!aRequest.DefaultExt.isEmpty()) dlg.setDefaultSuffix(aRequest.DefaultExt);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return false;
    aRequest.FileName = files.first();
    return true;
}

void InstallGraphFileDialogs()
{
    SetGraphFileDialogHook([](TGraphFileDialogRequest& aRequest) { return ShowGraphFileDialog(aRequest); });
}
