#pragma once

// The print dialog "Print Control" that both programs print through: it
// shows the printer, its page size and orientation, changes them with the
// page set-up dialog, remembers them in "Printer Settings" of the program's
// ini file (WI_Print_Settings) and prints a document on the printer while
// the progress window is shown. A descendant supplies the document by
// overriding Print. A print that fails says why and leaves the dialog open.
//
// TPrintingBase holds the page metrics of a document printed on a page:
// its margins from the page's short side, the tab stops, the width of "."
// and the line height in the printer's font.

#include "W_ProcsWidgets.h"
#include "WI_Print_Settings.h"

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class TForm_PrintAbort;

/// The program's printer, which every print dialog sets up and prints on;
/// it lives as long as the application object.
QPrinter& PrgPrinter();
/// Makes the printer of that name (ignoring case) the printer's target when
/// the system has one (else the target stays), then sets its page size and
/// orientation from the codes (a code that names no page keeps the page).
void ApplyPrinterSettings(QPrinter& aPrinter, const TPrinterSettingsRec& aRec);
/// The printer's name, page-size and orientation codes.
TPrinterSettingsRec PrinterSettingsOf(const QPrinter& aPrinter);
/// What the dialog shows as the printer: its name, or the file a PDF
/// printer writes.
QString PrinterDisplayName(const QPrinter& aPrinter);

class TForm_PrintBase : public TForm_HelpBase
{
public:
    /// Reads "Printer Settings" and applies them to the printer.
    TForm_PrintBase(QWidget* aOwner, const QString& aProjectName, QPrinter& aPrinter = PrgPrinter());
    ~TForm_PrintBase() override;

    bool IsAborted() const;
    QPrinter& Printer() const { return FPrinter; }
    const QString& ProjectName() const { return FProjectName; }
    /// The printer choice as read or as last set up.
    const TPrinterSettingsRec& Settings() const { return FSettings; }
    TForm_PrintAbort* FormAbort() const { return FForm_Abort; }

    QGroupBox* Group_Printer;
    QLabel* Label_Printer_Name;
    QLabel* Label_Printer_Orientation;
    QLabel* Label_Printer_PageSize;
    QPushButton* Button_Setup;
    QPushButton* Button_Print;
    QPushButton* Button_Esc;

    /// The page set-up dialog; on OK the new choice is shown and written
    /// to "Printer Settings".
    void Button_SetupClick();
    /// Prints the document: on success the dialog closes with OK; a job
    /// that cannot start or a document that fails shows the error and the
    /// dialog stays open; a job cancelled in the progress window is
    /// abandoned and the dialog closes.
    void Button_Print_Click();

protected:
    /// The document, on the started job: aCanvas paints on the printer's
    /// first page (Printer().newPage() starts the next one). Raising an
    /// Exception fails the print with its message. The base prints nothing.
    virtual void Print(QPainter& aCanvas);

private:
    void FormCreate();
    void ShowPrinterLabels();
    void EnableControls(bool aEnabled);

    TForm_PrintAbort* FForm_Abort;
    TPrinterSettingsRec FSettings;
    QString FProjectName;
    QPrinter& FPrinter;
};

class TPrintingBase
{
public:
    /// The metrics of the page that aCanvas paints on (a started printer job).
    TPrintingBase(QPainter& aCanvas, QPrinter& aPrinter, const QString& aCompanyName, const QString& aProjectName);
    virtual ~TPrintingBase() = default;
    TPrintingBase(const TPrintingBase&) = delete;
    TPrintingBase& operator=(const TPrintingBase&) = delete;

    /// Page margins in printer pixels (left, top, right, bottom).
    const std::array<int32_t, 4>& Margins() const { return FRect; }
    const std::array<int32_t, 2>& TabStops() const { return FTabStops; }
    int32_t DotWidth() const { return FDotWidth; }
    int32_t LineHeight() const { return FLineHeight; }

protected:
    QPainter& FCanvas;
    QPrinter& FPrinter;
    QString FCompanyName, FProjectName;
    int32_t FPageNo = 0, FPagePos = 0;
    std::array<int32_t, 4> FRect{};
    int32_t FDotWidth = 0, FLineHeight = 0;
    std::array<int32_t, 2> FTabStops{};
};
