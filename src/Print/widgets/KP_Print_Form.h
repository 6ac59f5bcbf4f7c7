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

#include "WI_Print_Preview_Form.h"

#include <vector>

class QCheckBox;
class QListWidget;
class QProgressBar;
class TKPAnnot;
class TKPEquipmentRecords;
class TKPPrintSystemForm;

class TForm_Print : public TForm_PrintPreviewBase
{
public:
    explicit TForm_Print(QWidget* aOwner);
    ~TForm_Print() override;

    /// Builds the document of batch aBatchNumber (from 1) of aBatches; once,
    /// before the window shows.
    void Set_Params(int32_t aBatchNumber, int32_t aBatches, const QString& aFilename, const TKPAnnot& aAnnot,
                    const TKPEquipmentRecords& aEquipmentRecords, TKPVenuePrintJob::TDrawToBitmap aDrawGLForm,
                    const std::vector<TKPPrintSystemForm*>& aSystemForms);

    /// The kind code of the job of list line aIndex.
    int32_t Get_JobCode(int32_t aIndex) const;

    QListWidget* Listbox = nullptr;
    QCheckBox* Check_ClusterPages[3] = {};
    QProgressBar* ProgressBar = nullptr;

    /// The page choices of the program run (side view, adjustments, mechanics).
    static bool& PageChoice(int32_t aIndex);

protected:
    bool eventFilter(QObject* aObject, QEvent* aEvent) override;
    /// Also the job list and the page choices; while a print runs Escape in
    /// this window asks whether to stop it.
    void Enable_PrintControls(bool aEnable) override;
    QString Get_PrintFilename() const override { return FFrame.Get_Filename(); }

private:
    void Add_JobToList(std::unique_ptr<TCustomPrintJob> aJob, int32_t aCode, const QString& aText);
    void Add_DocumentationJob(int32_t aBatchNumber, int32_t aBatches);
    void Add_EquipmentJob();
    void Add_SystemJob(TKPPrintSystemForm& aForm);
    void Add_VenueJob(TKPVenuePrintJob::TDrawToBitmap aDrawGLForm);
    void Update_MultiPrintJob();
    void Apply_ClusterPages();
    bool Print_Progress(int32_t aPosition, int32_t aMin, int32_t aMax);
    void Check_TerminatePrinting();

    /// Header and footer of every job.
    TKPPrintFrame FFrame;
    /// The kind code of every job, in the order of the jobs.
    std::vector<int32_t> FJobCodes;
    const TKPAnnot* FAnnot = nullptr;
    const TKPEquipmentRecords* FEquipmentRecords = nullptr;
    bool FDoTerminate = false;
    bool FEscapePressed = false;
};
