#pragma once

// The print window of both programs ("Printing"), around the preview of one
// document of print jobs: above it the destination (the installed printers
// and "PDF file"), the copies (1 to 1000), "&Start" and "&Setup", and the
// preview's tool bar with the zoom and page texts. When the window first
// shows it starts again from one copy and the printer's own entry, views the
// document at 33 % and turns to page 1.
//
// A program's window adds its jobs (the window owns them and names them
// "PrintJob_1", "PrintJob_2", ... in the order they come) and places the
// preview, beside its job list or alone. Start prints the document on the
// program's printer with the controls disabled (a PDF file is asked for
// first); a print that fails says why and leaves the window usable. Setup
// opens the printer dialog; a confirmed set-up starts again from one copy.
// A window that keeps the printer between runs reads "Printer Settings" when
// it is made and writes them after a confirmed set-up.

#include "WI_Print_Destination.h"

#include "Platform/PrintJob.h"
#include "W_ProcsWidgets.h"

#include <cstdint>
#include <memory>
#include <vector>

class QVBoxLayout;
class TPrintJobPreview;

class TForm_PrintPreviewBase : public TForm_HelpBase
{
    Q_OBJECT

public:
    ~TForm_PrintPreviewBase() override;

    /// The program's printer, which the window shows and prints on.
    QPrinter& Printer() const;
    TMultiPrintJob& MultiPrintJob() { return FMultiPrintJob; }
    /// The job added as the aIndex-th (from 0), null past the last.
    TCustomPrintJob* Get_Job(int32_t aIndex) const;

    QComboBox* Combo_Printers = nullptr;
    QSpinBox* Spinner_NumCopies = nullptr;
    QPushButton* Button_Print = nullptr;
    QPushButton* Button_Setup = nullptr;
    QLabel* Label_Scale = nullptr;
    QLabel* Label_PageNo = nullptr;
    QToolBar* FPreviewToolbar = nullptr;
    TPrintJobPreview* FPreview = nullptr;

    /// Both do nothing while the document prints.
    void Button_Print_Click();
    void Button_Setup_Click();

protected:
    TForm_PrintPreviewBase(QWidget* aOwner, bool aKeepsPrinterSettings);

    /// The bar of the destination, copies and buttons (TPrintWindowBars); a
    /// window may add to its end.
    QHBoxLayout* TopBar() const { return FTopBar; }
    /// Makes the preview, a child of aParent, once, in the constructor.
    TPrintJobPreview* Create_Preview(QWidget* aParent);
    /// Puts aArea (the preview itself, or the container the window placed
    /// it in) below the bars and connects the bars and the tool bar to the
    /// preview; once, after Create_Preview.
    void Add_PreviewArea(QWidget* aArea);

    /// Names the job and keeps it for the life of the window; returns it.
    TCustomPrintJob& Own_Job(std::unique_ptr<TCustomPrintJob> aJob);
    int32_t Get_JobCount() const { return int32_t(FJobs.size()); }

    void Update_Preview();
    void Update_Labels();
    /// False before a print, true after it (also after a failure); the base
    /// disables the destination, copies, Start and Setup.
    virtual void Enable_PrintControls(bool aEnable);
    /// The project's file name, which the PDF file is proposed after.
    virtual QString Get_PrintFilename() const = 0;

    void showEvent(QShowEvent* e) override;

    /// True while the window fills its own controls: their handlers wait.
    bool FIsInternal = false;
    TMultiPrintJob FMultiPrintJob;

private:
    std::vector<std::unique_ptr<TCustomPrintJob>> FJobs;
    std::unique_ptr<TPrintDestinations> FDestinations;
    QVBoxLayout* FLayout = nullptr;
    QHBoxLayout* FTopBar = nullptr;
    bool FKeepsPrinterSettings;
    bool FShownOnce = false;
};
