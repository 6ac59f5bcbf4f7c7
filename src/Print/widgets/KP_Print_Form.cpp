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
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "W_Utils.h"
#include "WI_Print_Base_Form.h"
#include "WI_Print_Destination.h"
#include "WI_ResStr.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int32_t JobRole = Qt::UserRole + 1;

} // namespace

bool& TForm_Print::PageChoice(int32_t aIndex)
{
    static bool choices[3] = {true, true, true};
    return choices[std::clamp(aIndex, 0, 2)];
}

TForm_Print::TForm_Print(QWidget* aOwner) : TForm_HelpBase(aOwner), FFrame(font())
{
    setWindowTitle(ResStr(PrintWidgetsStr::SPrintCaption));
    setObjectName(QStringLiteral("Form_Print"));
    Set_HelpContext(3200);
    auto* layout = new QVBoxLayout(this);

    // the top panel: printer, copies, start and set-up, the preview's
    // tool bar, zoom and page texts, progress
    const TPrintWindowBars bars = Create_PrintWindowBars(this);
    Combo_Printers = bars.Printers;
    Spinner_NumCopies = bars.Copies;
    Button_Print = bars.Start;
    Button_Setup = bars.Setup;
    FPreviewToolbar = bars.PreviewToolbar;
    Label_Scale = bars.Scale;
    Label_PageNo = bars.PageNo;
    FDestinations = std::make_unique<TPrintDestinations>(*Combo_Printers, PrgPrinter());
    FDestinations->Fill();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumWidth(160);
    bars.Top->addWidget(ProgressBar);
    layout->addLayout(bars.Top);
    layout->addLayout(bars.Navi);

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
        connect(Check_ClusterPages[i], &QCheckBox::toggled, this, [this] {
            if (FIsInternal) return;
            Apply_ClusterPages();
            Update_Preview();
        });
    }
    leftLayout->addWidget(group);

    FPreview = new TPrintJobPreview(FMultiPrintJob, PrgPrinter(), splitter);
    FPreview->setObjectName(QStringLiteral("Panel_Preview"));
    FPreview->setFocusPolicy(Qt::StrongFocus);
    splitter->addWidget(left);
    splitter->addWidget(FPreview);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 700});
    layout->addWidget(splitter, 1);
    setTabOrder(FPreview, Combo_Printers);

    // the preview's tool bar: pages, zoom and help
    Fill_PreviewToolbar(*FPreviewToolbar, *FPreview, [this] { Update_Labels(); }, ResStr(PrintWidgetsStr::SHelp),
                        [] { ShowPrgHelp(4); });

    connect(FPreview, &QPrintPreviewWidget::previewChanged, this, [this] { Update_Labels(); });
    // scrolling through the pages moves the page text along
    for (QScrollBar* bar : FPreview->findChildren<QScrollBar*>())
        connect(bar, &QScrollBar::valueChanged, this, [this] { Update_Labels(); });
    connect(Combo_Printers, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || i < 0) return;
        FDestinations->Apply(i);
        Update_Preview();
    });
    connect(Listbox, &QListWidget::itemChanged, this, [this] {
        if (FIsInternal) return;
        Update_MultiPrintJob();
        Update_Preview();
    });
    connect(Button_Print, &QPushButton::clicked, this, [this] { Button_Print_Click(); });
    connect(Button_Setup, &QPushButton::clicked, this, [this] { Button_Setup_Click(); });
    FMultiPrintJob.Set_OnProgress(
        [this](int32_t aPosition, int32_t aMin, int32_t aMax) { return Print_Progress(aPosition, aMin, aMax); });
    resize(937, 624);
}

TForm_Print::~TForm_Print()
{
    for (int32_t i = 0; i < 3; ++i) PageChoice(i) = Check_ClusterPages[i]->isChecked();
    // the preview draws the document: it goes before the document and the jobs
    delete FPreview;
    FPreview = nullptr;
    FMultiPrintJob.Clear();
}

TCustomPrintJob* TForm_Print::Get_Job(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < int32_t(FJobs.size()) ? FJobs[size_t(aIndex)].Job.get() : nullptr;
}

int32_t TForm_Print::Get_JobCode(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < int32_t(FJobs.size()) ? FJobs[size_t(aIndex)].Code : -1;
}

// ================================================================ the document

void TForm_Print::Set_Params(int32_t aBatchNumber, int32_t aBatches, const QString& aFilename, const TKPAnnot& aAnnot,
                             const TKPEquipmentRecords& aEquipmentRecords, TKPVenuePrintJob::TDrawToBitmap aDrawGLForm,
                             const std::vector<TKPPrintSystemForm*>& aSystemForms)
{
    FIsInternal = true;
    for (int32_t i = 0; i < 3; ++i) Check_ClusterPages[i]->setChecked(PageChoice(i));
    FFrame.Set_Filename(aFilename);
    FFrame.Set_Annot(&aAnnot);
    FAnnot = &aAnnot;
    FEquipmentRecords = &aEquipmentRecords;
    const QString filename = FFrame.Get_Filename();
    FMultiPrintJob.Set_Title(aBatches <= 1 ? Format(ResStr(PrintWidgetsStr::SDocTitle), {PrgTitle, filename})
                                           : Format(ResStr(PrintWidgetsStr::SDocTitleBatch),
                                                    {PrgTitle, filename, aBatchNumber, aBatches}));
    Add_DocumentationJob(aBatchNumber, aBatches);
    Add_EquipmentJob();
    for (TKPPrintSystemForm* form : aSystemForms)
        if (form != nullptr) Add_SystemJob(*form);
    Add_VenueJob(std::move(aDrawGLForm));
    Update_MultiPrintJob();
    FIsInternal = false;
    Update_Preview();
}

void TForm_Print::Add_JobToList(std::unique_ptr<TCustomPrintJob> aJob, int32_t aCode, const QString& aText)
{
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    auto* item = new QListWidgetItem(aText, Listbox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setToolTip(aText);
    item->setData(JobRole, int(FJobs.size()));
    FJobs.push_back({std::move(aJob), aCode});
    FIsInternal = wasInternal;
}

void TForm_Print::Add_DocumentationJob(int32_t aBatchNumber, int32_t aBatches)
{
    auto job = std::make_unique<TTextPrintJob>();
    FFrame.Setup_PrintJob(*job);
    QStringList lines;
    if (aBatches > 1) {
        lines.append(QStringLiteral(" "));
        lines.append(Format(ResStr(PrintWidgetsStr::SMultipleBatches), {aBatchNumber, aBatches}));
    }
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
    QStringList lines{QStringLiteral(" ")};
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
    if (code < 0) return;
    std::unique_ptr<TKPSystemPrintJob> job = Create_SystemPrintJob(aForm);
    if (!job) return;
    FFrame.Setup_PrintJob(*job);
    job->SetFont(FFrame.Get_FontNormalProp());
    if (code == 2 || code == 3 || code == 6 || code == 7 || code == 8)
        job->Set_Range(PageChoice(0), PageChoice(1), PageChoice(2));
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
    for (TJobLine& line : FJobs) {
        auto* job = dynamic_cast<TKPSystemPrintJob*>(line.Job.get());
        if (job == nullptr) continue;
        if (line.Code == 2 || line.Code == 3 || line.Code == 8) job->Set_Range(side, adj, mech);
        else if (line.Code == 6 || line.Code == 7) job->Set_Range(side, adj, false);
    }
}

// ================================================================ preview

void TForm_Print::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    if (FShownOnce) return;
    FShownOnce = true;
    ProgressBar->setValue(0);
    Spinner_NumCopies->setValue(1);
    FIsInternal = true;
    FDestinations->Fill();
    FIsInternal = false;
    FPreview->Set_ViewScale(33);
    Update_Preview();
    FPreview->setCurrentPage(1);
    FPreview->setFocus();
    Update_Labels();
}

void TForm_Print::Update_Preview()
{
    FPreview->updatePreview();
    Update_Labels();
}

void TForm_Print::Update_Labels()
{
    Label_PageNo->setText(FPreview->Get_PageText());
    Label_Scale->setText(Format(ResStr(PrintWidgetsStr::SZoom), {FPreview->Get_ViewScale()}));
}

// ================================================================ printing

void TForm_Print::Enable_PrintControls(bool aEnable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Combo_Printers, Spinner_NumCopies, Button_Print, Button_Setup, Listbox})
        w->setEnabled(aEnable);
    for (QCheckBox* c : Check_ClusterPages) c->setEnabled(aEnable);
}

void TForm_Print::Button_Print_Click()
{
    if (FMultiPrintJob.Get_Printing()) return;
    if (!FDestinations->Prepare_Print(FFrame.Get_Filename())) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FDoTerminate = false;
    FEscapePressed = false;
    Enable_PrintControls(false);
    qApp->installEventFilter(this);
    QPrinter& printer = PrgPrinter();
    printer.setCopyCount(Spinner_NumCopies->value());
    TPrintJobResults result = pjr_Failed;
    QString error;
    try {
        result = PrintMultiPrintJob(FMultiPrintJob, printer);
    } catch (const Exception& e) {
        error = e.Message();
    }
    qApp->removeEventFilter(this);
    Enable_PrintControls(true);
    QGuiApplication::restoreOverrideCursor();
    if (!error.isEmpty()) MsgDlgError(error);
    else if (result == pjr_Failed) MsgDlgError(ResStr(WIStr::SPrinterOffLine));
}

bool TForm_Print::Print_Progress(int32_t aPosition, int32_t aMin, int32_t aMax)
{
    ProgressBar->setValue(aMax > aMin ? int(RoundHalfEven(aPosition * 100.0 / (aMax - aMin))) : 0);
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
        FEscapePressed = true;
        return true;
    }
    return TForm_HelpBase::eventFilter(aObject, aEvent);
}

void TForm_Print::Check_TerminatePrinting()
{
    if (FDoTerminate || !FEscapePressed) return;
    FEscapePressed = false;
    if (MessageDlg(ResStr(PrintWidgetsStr::STerminatePrinting), mtConfirmation, mbYesNo) == mrYes) {
        FDoTerminate = true;
        FMultiPrintJob.Abort();
    }
}

void TForm_Print::Button_Setup_Click()
{
    if (FMultiPrintJob.Get_Printing()) return;
    if (!ExecutePrinterSetupDialog(PrgPrinter(), this)) return;
    FIsInternal = true;
    Spinner_NumCopies->setValue(1);
    FDestinations->Show_Current();
    FIsInternal = false;
    Update_Preview();
}
