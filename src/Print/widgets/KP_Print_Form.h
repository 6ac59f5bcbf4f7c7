#pragma once

// "Printing": one batch of a project as one document of print jobs (the
// documentation, the equipment list, one report per system of the batch,
// the venue), in a preview at 33 %, with the printer, the copies, the jobs
// that take part, the pages the array reports print, and the print itself
// with a progress bar; Escape asks whether to stop a running print.
//
// The page choices are kept for the program run. Every job reads its
// system (or its editor window) whenever a page is drawn: the windows of
// the batch must outlive this window.

#include "KP_Print_Frame.h"
#include "KP_System_PrintJob.h"
#include "KP_Venue_PrintJob.h"

#include "Platform/PrintJob.h"
#include "W_ProcsWidgets.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolBar;
class TKPAnnot;
class TKPEquipmentRecords;
class TKPPrintSystemForm;
class TPrintDestinations;
class TPrintJobPreview;

class TForm_Print : public TForm_HelpBase
{
public:
    explicit TForm_Print(QWidget* aOwner);
    ~TForm_Print() override;

    /// Builds the document of batch aBatchNumber (from 1) of aBatches; once,
    /// before the window shows.
    void Set_Params(int32_t aBatchNumber, int32_t aBatches, const QString& aFilename, const TKPAnnot& aAnnot,
                    const TKPEquipmentRecords& aEquipmentRecords, TKPVenuePrintJob::TDrawToBitmap aDrawGLForm,
                    const std::vector<TKPPrintSystemForm*>& aSystemForms);

    TMultiPrintJob& MultiPrintJob() { return FMultiPrintJob; }
    /// The job of list line aIndex and its kind code.
    TCustomPrintJob* Get_Job(int32_t aIndex) const;
    int32_t Get_JobCode(int32_t aIndex) const;

    /// The installed printers and "PDF file" (selected without printers).
    QComboBox* Combo_Printers = nullptr;
    QSpinBox* Spinner_NumCopies = nullptr;
    QPushButton* Button_Print = nullptr;
    QPushButton* Button_Setup = nullptr;
    QListWidget* Listbox = nullptr;
    QCheckBox* Check_ClusterPages[3] = {};
    QLabel* Label_Scale = nullptr;
    QLabel* Label_PageNo = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QToolBar* FPreviewToolbar = nullptr;
    TPrintJobPreview* FPreview = nullptr;

    void Button_Print_Click();
    void Button_Setup_Click();
    /// The page choices of the program run (side view, adjustments, mechanics).
    static bool& PageChoice(int32_t aIndex);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* aObject, QEvent* aEvent) override;

private:
    struct TJobLine
    {
        std::unique_ptr<TCustomPrintJob> Job;
        int32_t Code = 0;
    };

    void Add_JobToList(std::unique_ptr<TCustomPrintJob> aJob, int32_t aCode, const QString& aText);
    void Add_DocumentationJob(int32_t aBatchNumber, int32_t aBatches);
    void Add_EquipmentJob();
    void Add_SystemJob(TKPPrintSystemForm& aForm);
    void Add_VenueJob(TKPVenuePrintJob::TDrawToBitmap aDrawGLForm);
    void Update_MultiPrintJob();
    void Apply_ClusterPages();
    void Update_Preview();
    void Update_Labels();
    void Enable_PrintControls(bool aEnable);
    bool Print_Progress(int32_t aPosition, int32_t aMin, int32_t aMax);
    void Check_TerminatePrinting();

    /// Header and footer of every job; it outlives the jobs it draws for.
    TKPPrintFrame FFrame;
    std::unique_ptr<TPrintDestinations> FDestinations;
    TMultiPrintJob FMultiPrintJob;
    std::vector<TJobLine> FJobs;
    const TKPAnnot* FAnnot = nullptr;
    const TKPEquipmentRecords* FEquipmentRecords = nullptr;
    bool FIsInternal = false;
    bool FDoTerminate = false;
    bool FEscapePressed = false;
    bool FShownOnce = false;
};
