/*
 * Turns the parts of a project into print jobs, lists each with a check box and feeds the checked
 * ones to FMultiPrintJob for the preview and the print. Set_Params builds the jobs once;
 * Add_JobToList keeps the list lines, the owned jobs and FJobCodes in the same order. A tick
 * rebuilds the set of jobs, a page check box changes the range of the system jobs, and FIsInternal
 * silences both handlers while code changes the widgets. During a print, the event filter notes
 * Escape, and the progress callback asks the question and stops the jobs.
 */
#include "KP_Print_Form.h"

#include "KP_Print_JobFactory.h"
#include "PrintWidgets_ResStr.h"

#include "KP_Annot.h"
#include "KP_DialogServices.h"
#include "KP_EquipmentList.h"
#include "KP_System_Base.h"
#include "Platform/MsgBox.h"
#include "Platform/SysUtils.h"
#include "Platform/widgets/PrintJobWidgets.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Item data role that holds the index of the line's job, as Get_Job takes it.
constexpr int32_t JobRole = Qt::UserRole + 1;

} // namespace

// The function's static array is shared by all windows of this class and starts with every page
// on. The index is clamped, so -1 reaches the first choice and 5 the third.
bool& TForm_Print::PageChoice(int32_t aIndex)
{
    static bool choices[3] = {true, true, true};
    return choices[std::clamp(aIndex, 0, 2)];
}

TForm_Print::TForm_Print(QWidget* aOwner) : TForm_PrintPreviewBase(aOwner, false), FFrame(font())
{
    // the top bar ends in the progress of a print
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumWidth(160);
    TopBar()->addWidget(ProgressBar);

    // the job list and the page choices left of the preview
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    Listbox = new QListWidget(left);
    Listbox->setObjectName(QStringLiteral("Listbox"));
    leftLayout->addWidget(Listbox, 1);
    auto* group = new QGroupBox(ResStr(PrintWidgetsStr::SClusterPages), left);
    auto* groupLayout = new QVBoxLayout(group);
    for (int32_t i = 0; i < 3; ++i) {
        Check_ClusterPages[i] = new QCheckBox(ResStr(PrintWidgetsStr::SClusterPageChoices[i]), group);
        groupLayout->addWidget(Check_ClusterPages[i]);
        // toggled also fires when code calls setChecked, hence the test of FIsInternal.
        connect(Check_ClusterPages[i], &QCheckBox::toggled, this, [this] {
            if (FIsInternal) return;
            Apply_ClusterPages();
            Update_Preview();
        });
    }
    leftLayout->addWidget(group);
    splitter->addWidget(left);
    splitter->addWidget(Create_Preview(splitter));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 700});
    Add_PreviewArea(splitter);

    // itemChanged reports any change of an item, its tooltip and data included, so building the
    // list would come through here for each line without the guard.
    connect(Listbox, &QListWidget::itemChanged, this, [this] {
        if (FIsInternal) return;
        Update_MultiPrintJob();
        Update_Preview();
    });
    FMultiPrintJob.Set_OnProgress(
        [this](int32_t aPosition, int32_t aMin, int32_t aMax) { return Print_Progress(aPosition, aMin, aMax); });
    resize(937, 624);
}

TForm_Print::~TForm_Print()
{
    // The check boxes are children that the QWidget base destroys later, so they can still be read
    // here. The next window takes these values over in Set_Params.
    for (int32_t i = 0; i < 3; ++i) PageChoice(i) = Check_ClusterPages[i]->isChecked();
}

int32_t TForm_Print::Get_JobCode(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < int32_t(FJobCodes.size()) ? FJobCodes[size_t(aIndex)] : -1;
}

// ================================================================ the document

void TForm_Print::Set_Params(int32_t aBatchNumber, int32_t aBatches, const QString& aFilename, const TKPAnnot& aAnnot,
                             const TKPEquipmentRecords& aEquipmentRecords, TKPVenuePrintJob::TDrawToBitmap aDrawGLForm,
                             const std::vector<TKPPrintSystemForm*>& aSystemForms)
{
    // Held until all jobs exist: otherwise the check boxes set next could refresh the preview from
    // a half-built document.
    FIsInternal = true;
    for (int32_t i = 0; i < 3; ++i) Check_ClusterPages[i]->setChecked(PageChoice(i));
    FFrame.Set_Filename(aFilename);
    FFrame.Set_Annot(&aAnnot);
    // Only the addresses are kept, and the Add_ methods below read them, so they must be set
    // before the first job is made.
    FAnnot = &aAnnot;
    FEquipmentRecords = &aEquipmentRecords;
    const QString filename = FFrame.Get_Filename();
    // Batch 2 of 3 ends the title in "(2 of 3)"; a single batch gets the program title and file
    // name alone.
    FMultiPrintJob.Set_Title(aBatches <= 1 ? Format(ResStr(PrintWidgetsStr::SDocTitle), {PrgTitle, filename})
                                           : Format(ResStr(PrintWidgetsStr::SDocTitleBatch),
                                                    {PrgTitle, filename, aBatchNumber, aBatches}));
    Add_DocumentationJob(aBatchNumber, aBatches);
    Add_EquipmentJob();
    for (TKPPrintSystemForm* form : aSystemForms)
        if (form != nullptr) Add_SystemJob(*form);
    Add_VenueJob(std::move(aDrawGLForm));
    // The list handler was silent while the lines were added, so the checked jobs are collected
    // here by hand, before the one refresh of the preview.
    Update_MultiPrintJob();
    FIsInternal = false;
    Update_Preview();
}

void TForm_Print::Add_JobToList(std::unique_ptr<TCustomPrintJob> aJob, int32_t aCode, const QString& aText)
{
    // The old value is restored rather than set to false, since Set_Params already holds the flag
    // and needs it for the jobs that follow.
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    auto* item = new QListWidgetItem(aText, Listbox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setToolTip(aText);
    // Read before Own_Job adds the job, the count is the new job's index: with three jobs owned,
    // the line stores 3.
    item->setData(JobRole, Get_JobCount());
    Own_Job(std::move(aJob));
    FJobCodes.push_back(aCode);
    FIsInternal = wasInternal;
}

void TForm_Print::Add_DocumentationJob(int32_t aBatchNumber, int32_t aBatches)
{
    auto job = std::make_unique<TTextPrintJob>();
    FFrame.Setup_PrintJob(*job);
    QStringList lines;
    if (aBatches > 1) {
        lines.append(ResStr(PrintWidgetsStr::SBlankLine));
        lines.append(Format(ResStr(PrintWidgetsStr::SMultipleBatches), {aBatchNumber, aBatches}));
    }
    // The pair \r\n stands first in the pattern so that it counts as one break: "a\r\nb" gives two
    // lines, not three with an empty one between.
    if (FAnnot != nullptr)
        lines.append(FAnnot->Get_Printing_Lines().split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
    job->Lines() = lines;
    job->Set_Font(FFrame.Get_FontNormalFixed());
    job->Set_WordWrap(true);
    job->Set_InterpretControls(true);
    Add_JobToList(std::move(job), 0, PrintJobListText(0, QString()));
}

void TForm_Print::Add_EquipmentJob()
{
    auto job = std::make_unique<TTextPrintJob>();
    FFrame.Setup_PrintJob(*job);
    QStringList lines{ResStr(PrintWidgetsStr::SBlankLine)};
    if (FEquipmentRecords != nullptr) FEquipmentRecords->Get_Printing_Lines(lines);
    job->Lines() = lines;
    job->Set_Font(FFrame.Get_FontNormalFixed());
    job->Set_WordWrap(false);
    job->Set_InterpretControls(false);
    Add_JobToList(std::move(job), 1, PrintJobListText(1, QString()));
}

void TForm_Print::Add_SystemJob(TKPPrintSystemForm& aForm)
{
    const int32_t code = SystemPrintJobCode(aForm.Get_System().Get_SystemType());
    // A system with a negative code or without a job gets no line, so list positions need not
    // match positions in aSystemForms.
    if (code < 0) return;
    std::unique_ptr<TKPSystemPrintJob> job = Create_SystemPrintJob(aForm);
    if (!job) return;
    FFrame.Setup_PrintJob(*job);
    job->SetFont(FFrame.Get_FontNormalProp());
    if (code == 2 || code == 3 || code == 6 || code == 7 || code == 8)
        job->Set_Range(PageChoice(0), PageChoice(1), PageChoice(2));
    // The label is taken before the call below, because std::move(job) in the same argument list
    // could empty the pointer first.
    const QString text = PrintJobListText(code, job->Get_SystemLabel());
    Add_JobToList(std::move(job), code, text);
}

void TForm_Print::Add_VenueJob(TKPVenuePrintJob::TDrawToBitmap aDrawGLForm)
{
    auto job = std::make_unique<TKPVenuePrintJob>(std::move(aDrawGLForm));
    FFrame.Setup_PrintJob(*job);
    job->SetFont(FFrame.Get_FontNormalProp());
    Add_JobToList(std::move(job), 12, PrintJobListText(12, QString()));
}

void TForm_Print::Update_MultiPrintJob()
{
    FMultiPrintJob.Clear();
    for (int32_t i = 0; i < Listbox->count(); ++i) {
        QListWidgetItem* item = Listbox->item(i);
        if (item->checkState() == Qt::Checked) FMultiPrintJob.Add_Job(Get_Job(item->data(JobRole).toInt()));
    }
}

void TForm_Print::Apply_ClusterPages()
{
    const bool side = Check_ClusterPages[0]->isChecked(), adj = Check_ClusterPages[1]->isChecked(),
               mech = Check_ClusterPages[2]->isChecked();
    for (int32_t i = 0; i < Get_JobCount(); ++i) {
        // The cast passes over the text and venue jobs; system jobs with codes not named below
        // keep their range.
        auto* job = dynamic_cast<TKPSystemPrintJob*>(Get_Job(i));
        if (job == nullptr) continue;
        const int32_t code = FJobCodes[size_t(i)];
        if (code == 2 || code == 3 || code == 8) job->Set_Range(side, adj, mech);
        else if (code == 6 || code == 7) job->Set_Range(side, adj, false);
    }
}

// ================================================================ printing

void TForm_Print::Enable_PrintControls(bool aEnable)
{
    TForm_PrintPreviewBase::Enable_PrintControls(aEnable);
    Listbox->setEnabled(aEnable);
    for (QCheckBox* c : Check_ClusterPages) c->setEnabled(aEnable);
    // The filter sits on the application, so it sees Escape whichever widget has the focus. It is
    // installed only while the controls are disabled, and both flags are cleared first so that an
    // Escape from an earlier print can't stop this one.
    if (aEnable) {
        qApp->removeEventFilter(this);
        return;
    }
    FDoTerminate = false;
    FEscapePressed = false;
    qApp->installEventFilter(this);
}

bool TForm_Print::Print_Progress(int32_t aPosition, int32_t aMin, int32_t aMax)
{
    // From 0 to 8, position 1 is 12.5 % and shows as 12, as halves go to the even number. An empty
    // range shows 0 instead of dividing by zero.
    ProgressBar->setValue(aMax > aMin ? int(RoundHalfEven(aPosition * 100.0 / (aMax - aMin))) : 0);
    // The print keeps the event loop waiting, so pending key presses are delivered here; only then
    // can the check below see an Escape.
    QCoreApplication::processEvents();
    Check_TerminatePrinting();
    return !FDoTerminate;
}

bool TForm_Print::eventFilter(QObject* aObject, QEvent* aEvent)
{
    // Escape pressed in this window (not in the question it asks)
    const QWidget* modal = QApplication::activeModalWidget();
    if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Escape &&
        (modal == nullptr || modal == this)) {
        // Only a note is made here; the question waits for the next progress call. Returning true
        // keeps the key from the widget it was meant for.
        FEscapePressed = true;
        return true;
    }
    return TForm_PrintPreviewBase::eventFilter(aObject, aEvent);
}

void TForm_Print::Check_TerminatePrinting()
{
    if (FDoTerminate || !FEscapePressed) return;
    // Cleared before the question, so that after a "No" the print goes on until Escape is pressed
    // again.
    FEscapePressed = false;
    if (MessageDlg(ResStr(PrintWidgetsStr::STerminatePrinting), mtConfirmation, mbYesNo) == mrYes) {
        FDoTerminate = true;
        FMultiPrintJob.Abort();
    }
}
