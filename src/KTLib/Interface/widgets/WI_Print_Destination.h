#pragma once

// Where a print window prints: the list of the installed printers followed
// by "PDF file", a destination of its own that writes the document into a
// file asked for when the print starts. On a machine without printers
// "PDF file" is the only entry and is selected, so the first Start already
// gives a report. The printer follows the list: choosing an entry makes it
// the printer's target.

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class QToolBar;
class QWidget;

class TPrintDestinations
{
public:
    TPrintDestinations(QComboBox& aCombo, QPrinter& aPrinter);

    /// Fills the list and selects the printer's target: its printer, or
    /// "PDF file" when it writes a PDF or no printer is installed; the
    /// printer is then set to the selected entry.
    void Fill();
    /// Makes entry aIndex of the list the printer's target.
    void Apply(int aIndex);
    /// Selects the entry of the printer's target (after a set-up dialog
    /// changed it) without changing the printer.
    void Show_Current();
    bool Is_PdfFile() const;
    /// Before a print: for "PDF file" asks for the file (proposed: the file
    /// of the last print, else the project's name with ".pdf" in the
    /// documents folder) and sets it; false when the question was cancelled.
    /// A printer needs nothing.
    bool Prepare_Print(const QString& aProjectFile);

private:
    int PdfIndex() const;

    QComboBox& FCombo;
    QPrinter& FPrinter;
};

/// The printer set-up dialog on the printer: printer or file, paper,
/// orientation; true when confirmed.
bool ExecutePrinterSetupDialog(QPrinter& aPrinter, QWidget* aOwner);

/// The two bars a print window shows above its preview: "&Printers" with the
/// destination list, "&Copies" (1 to 1000, at 1), "&Start" and "&Setup",
/// ending in a stretch; below, indented, the preview's toolbar with the zoom
/// and page texts ("Scale", "PageNo" until the preview fills them).
struct TPrintWindowBars
{
    QComboBox* Printers = nullptr;
    QSpinBox* Copies = nullptr;
    QPushButton* Start = nullptr;
    QPushButton* Setup = nullptr;
    QToolBar* PreviewToolbar = nullptr;
    QLabel* Scale = nullptr;
    QLabel* PageNo = nullptr;
    QHBoxLayout* Top = nullptr;
    QHBoxLayout* Navi = nullptr;
};
TPrintWindowBars Create_PrintWindowBars(QWidget* aOwner);
