/*
 * Keeps a combo box of print destinations and a QPrinter in step, and builds the two control bars
 * of a print window. The PDF entry sits last in the list and is recognised by that position alone.
 * Fill lists the printers, lets Show_Current pick the entry from the printer's state, then uses
 * Apply to write that entry back to the printer. Prepare_Print belongs directly before a job,
 * since it is where a PDF target gets its file name.
 */
#include "WI_Print_Destination.h"

#include "WI_Dialogs.h"
#include "WI_ResStr.h"

#include "W_Files.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include "Platform/widgets/PrintJobWidgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

namespace {

/// The name the PDF of a project is proposed under: the project's, or the
/// program's title for a project not saved yet.
QString PdfFileBaseName(const QString& aProjectFile)
{
    // Only the last suffix is cut, so "Mill.v2.prj" is proposed as "Mill.v2".
    const QString name = QFileInfo(aProjectFile).completeBaseName().trimmed();
    if (name.isEmpty() || aProjectFile == ResStr(WIStr::SNewProjectName)) return PrgTitle;
    return name;
}

} // namespace

TPrintDestinations::TPrintDestinations(QComboBox& aCombo, QPrinter& aPrinter) : FCombo(aCombo), FPrinter(aPrinter) {}

// With two printers the list has three entries and this is 2; without printers it is 0. Fill must
// have run, as an empty combo gives -1.
int TPrintDestinations::PdfIndex() const { return FCombo.count() - 1; }

bool TPrintDestinations::Is_PdfFile() const { return FCombo.currentIndex() == PdfIndex(); }

void TPrintDestinations::Fill()
{
    // Clearing and refilling would otherwise report index changes to a connected handler, which
    // would retarget the printer halfway through. The earlier blocking state is put back rather
    // than simply switched off, so a caller that already blocked signals stays blocked.
    const bool blocked = FCombo.blockSignals(true);
    FCombo.clear();
    const QStringList printers = AvailablePrinterNames();
    FCombo.addItems(printers);
    FCombo.addItem(ResStr(WIStr::SPrintToPdfFile));
    FCombo.blockSignals(blocked);
    Show_Current();
    // Signals were blocked while the entry was selected, so the printer has to be set explicitly.
    // This matters when the selection is a fallback that the printer does not yet match.
    Apply(FCombo.currentIndex());
}

void TPrintDestinations::Show_Current()
{
    int index = PdfIndex();
    // A PDF index of 0 means that no printer is installed, so PDF stays selected even for a
    // printer in native format.
    if (FPrinter.outputFormat() == QPrinter::NativeFormat && PdfIndex() > 0) {
        index = FCombo.findText(FPrinter.printerName());
        // An unknown printer name (-1), or one found only as the text of the PDF entry, falls back
        // to the first printer.
        if (index < 0 || index == PdfIndex()) index = 0;
    }
    const bool blocked = FCombo.blockSignals(true);
    FCombo.setCurrentIndex(index);
    FCombo.setToolTip(index == PdfIndex() ? FPrinter.outputFileName() : QString());
    FCombo.blockSignals(blocked);
}

void TPrintDestinations::Apply(int aIndex)
{
    if (aIndex < 0) return;
    if (aIndex >= PdfIndex()) {
        // the file keeps its name from the last print; Prepare_Print asks for it
        const QString file = FPrinter.outputFileName();
        // The file name was read before this switch of format and is set again after it, so
        // choosing a printer entry is what drops it, not choosing PDF again.
        FPrinter.setOutputFormat(QPrinter::PdfFormat);
        if (!file.isEmpty()) FPrinter.setOutputFileName(file);
        FCombo.setToolTip(file);
        return;
    }
    // The file target is cleared first, because a QPrinter with an output file name writes to that
    // file instead of the device. The printer name follows once the native format is set.
    FPrinter.setOutputFileName(QString());
    FPrinter.setOutputFormat(QPrinter::NativeFormat);
    FPrinter.setPrinterName(FCombo.itemText(aIndex));
    FCombo.setToolTip(QString());
}

bool TPrintDestinations::Prepare_Print(const QString& aProjectFile)
{
    if (!Is_PdfFile()) return true;
    TWIFileDialogRequest r;
    r.Save = true;
    r.Title = ResStr(WIStr::SPrintToPdfTitle);
    r.Filter = ResStr(WIStr::SPdfFilter);
    r.DefaultExt = ResStr(WIStr::SPdfExt);
    const QString last = FPrinter.outputFileName();
    if (!last.isEmpty()) {
        r.InitialDir = QFileInfo(last).absolutePath();
        r.FileName = last;
    } else {
        r.InitialDir = GetMyDocumentsFolder();
        // The extension is held without its dot, which is added here; the same extension also
        // serves as the dialog's default.
        r.FileName = QDir(r.InitialDir).filePath(PdfFileBaseName(aProjectFile) + QLatin1Char('.') + r.DefaultExt);
    }
    // Leaving before the setters keeps the printer's previous file when the question is cancelled.
    if (!ExecuteWIFileDialog(r) || r.FileName.isEmpty()) return false;
    // With the format set explicitly, a name typed without a PDF suffix still gets PDF output.
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setOutputFileName(r.FileName);
    FCombo.setToolTip(r.FileName);
    return true;
}

bool ExecutePrinterSetupDialog(QPrinter& aPrinter, QWidget* aOwner)
{
    QPrintDialog dlg(&aPrinter, aOwner);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dlg.exec() == QDialog::Accepted;
}

// The widgets are children of aOwner and die with it, but the two layouts are made without a
// parent: the caller must add both to a layout of its own.
TPrintWindowBars Create_PrintWindowBars(QWidget* aOwner)
{
    TPrintWindowBars b;
    auto* lp = new QLabel(ResStr(WIStr::SPrintPrinters), aOwner);
    b.Printers = new QComboBox(aOwner);
    b.Printers->setObjectName(QStringLiteral("Combo_Printers"));
    b.Printers->setMinimumWidth(200);
    lp->setBuddy(b.Printers);
    auto* lc = new QLabel(ResStr(WIStr::SPrintCopies), aOwner);
    b.Copies = new QSpinBox(aOwner);
    b.Copies->setObjectName(QStringLiteral("Spinner_NumCopies"));
    b.Copies->setRange(1, 1000);
    b.Copies->setValue(1);
    lc->setBuddy(b.Copies);
    b.Start = new QPushButton(ResStr(WIStr::SPrintStart), aOwner);
    b.Start->setObjectName(QStringLiteral("Button_Print"));
    b.Setup = new QPushButton(ResStr(WIStr::SPrintSetup), aOwner);
    b.Setup->setObjectName(QStringLiteral("Button_Setup"));
    // Push buttons in a dialog are auto-default, so Enter in another control could otherwise start
    // a print or open the set-up.
    for (QPushButton* p : {b.Start, b.Setup}) p->setAutoDefault(false);
    b.Top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lp, b.Printers, lc, b.Copies, b.Start, b.Setup}) b.Top->addWidget(w);
    b.Top->addStretch(1);

    b.PreviewToolbar = new QToolBar(aOwner);
    b.PreviewToolbar->setObjectName(QStringLiteral("Panel_Navi"));
    b.PreviewToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b.Scale = new QLabel(QStringLiteral("Scale"), aOwner);
    b.PageNo = new QLabel(QStringLiteral("PageNo"), aOwner);
    for (QLabel* l : {b.Scale, b.PageNo}) l->setMinimumWidth(90);
    b.Navi = new QHBoxLayout;
    b.Navi->setContentsMargins(24, 0, 0, 0);
    b.Navi->addWidget(b.PreviewToolbar);
    b.Navi->addSpacing(16);
    b.Navi->addWidget(b.Scale);
    b.Navi->addWidget(b.PageNo);
    b.Navi->addStretch(1);
    return b;
}
