/*
 * Runs a print window around one FMultiPrintJob, which both the preview and the real print draw
 * from. A descendant's constructor adds its jobs, calls Create_Preview and then Add_PreviewArea,
 * which makes the signal connections. From then on a change of destination or set-up alters the
 * shared printer first and refreshes the preview afterwards. FIsInternal keeps the window's own
 * changes to the combo from being taken for the user's choice.
 */
#include "WI_Print_Preview_Form.h"

#include "WI_Print_Base_Form.h"
#include "WI_ResStr.h"

#include "Platform/Exception.h"
#include "Platform/widgets/PrintJobWidgets.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

TForm_PrintPreviewBase::TForm_PrintPreviewBase(QWidget* aOwner, bool aKeepsPrinterSettings)
    : TForm_HelpBase(aOwner), FKeepsPrinterSettings(aKeepsPrinterSettings)
{
    setWindowTitle(ResStr(WIStr::SPrintCaption));
    setObjectName(QStringLiteral("Form_Print"));
    Set_HelpContext(3200);
    // the printer, page size and orientation of the last run
    if (FKeepsPrinterSettings) ApplyPrinterSettings(Printer(), ReadPrgPrinterSettings());

    FLayout = new QVBoxLayout(this);
    const TPrintWindowBars bars = Create_PrintWindowBars(this);
    Combo_Printers = bars.Printers;
    Spinner_NumCopies = bars.Copies;
    Button_Print = bars.Start;
    Button_Setup = bars.Setup;
    FPreviewToolbar = bars.PreviewToolbar;
    Label_Scale = bars.Scale;
    Label_PageNo = bars.PageNo;
    FTopBar = bars.Top;
    FDestinations = std::make_unique<TPrintDestinations>(*Combo_Printers, Printer());
    // The stored settings are applied to the printer before this, because Fill selects its entry
    // from the printer's current target.
    FDestinations->Fill();
    FLayout->addLayout(bars.Top);
    FLayout->addLayout(bars.Navi);
}

TForm_PrintPreviewBase::~TForm_PrintPreviewBase()
{
    // the preview draws the document: it goes before the document and the jobs
    delete FPreview;
    FPreview = nullptr;
    // FJobs is declared after FMultiPrintJob and is therefore destroyed before it; clearing here
    // empties the document while the jobs still exist.
    FMultiPrintJob.Clear();
}

QPrinter& TForm_PrintPreviewBase::Printer() const { return PrgPrinter(); }

TCustomPrintJob* TForm_PrintPreviewBase::Get_Job(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < Get_JobCount() ? FJobs[size_t(aIndex)].get() : nullptr;
}

TCustomPrintJob& TForm_PrintPreviewBase::Own_Job(std::unique_ptr<TCustomPrintJob> aJob)
{
    // The number is taken before the job is stored, so the first job gets 0 + 1. aJob must not be
    // null.
    aJob->Set_Name(Format(QStringLiteral("PrintJob_%d"), {Get_JobCount() + 1}));
    FJobs.push_back(std::move(aJob));
    // The reference stays valid as more jobs are added: the vector may move its pointers, but not
    // the jobs they own.
    return *FJobs.back();
}

TPrintJobPreview* TForm_PrintPreviewBase::Create_Preview(QWidget* aParent)
{
    FPreview = new TPrintJobPreview(FMultiPrintJob, Printer(), aParent);
    FPreview->setObjectName(QStringLiteral("Panel_Preview"));
    FPreview->setFocusPolicy(Qt::StrongFocus);
    return FPreview;
}

void TForm_PrintPreviewBase::Add_PreviewArea(QWidget* aArea)
{
    FLayout->addWidget(aArea, 1);
    // FPreview is used from here on, so Create_Preview must have run, even when aArea is a
    // container.
    setTabOrder(FPreview, Combo_Printers);
    // the preview's tool bar: pages, zoom and help
    Fill_PreviewToolbar(*FPreviewToolbar, *FPreview, [this] { Update_Labels(); }, ResStr(WIStr::SPrintHelp),
                        [] { ShowPrgHelp(4); });
    connect(FPreview, &QPrintPreviewWidget::previewChanged, this, [this] { Update_Labels(); });
    // scrolling through the pages moves the page text along
    for (QScrollBar* bar : FPreview->findChildren<QScrollBar*>())
        connect(bar, &QScrollBar::valueChanged, this, [this] { Update_Labels(); });
    // An index of -1 means that nothing is selected and leaves the printer as it is.
    connect(Combo_Printers, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || i < 0) return;
        FDestinations->Apply(i);
        Update_Preview();
    });
    connect(Button_Print, &QPushButton::clicked, this, [this] { Button_Print_Click(); });
    connect(Button_Setup, &QPushButton::clicked, this, [this] { Button_Setup_Click(); });
}

void TForm_PrintPreviewBase::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    // Showing the window again after hiding it keeps the user's copies, zoom and page.
    if (FShownOnce) return;
    FShownOnce = true;
    Spinner_NumCopies->setValue(1);
    FIsInternal = true;
    // The list was already filled in the constructor; this second pass takes in a printer target
    // changed between construction and first showing.
    FDestinations->Fill();
    FIsInternal = false;
    FPreview->Set_ViewScale(33);
    Update_Preview();
    FPreview->setCurrentPage(1);
    FPreview->setFocus();
    Update_Labels();
}

void TForm_PrintPreviewBase::Update_Preview()
{
    FPreview->updatePreview();
    Update_Labels();
}

void TForm_PrintPreviewBase::Update_Labels()
{
    Label_PageNo->setText(FPreview->Get_PageText());
    Label_Scale->setText(Format(ResStr(WIStr::SPrintZoom), {FPreview->Get_ViewScale()}));
}

void TForm_PrintPreviewBase::Enable_PrintControls(bool aEnable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Combo_Printers, Spinner_NumCopies, Button_Print, Button_Setup})
        w->setEnabled(aEnable);
}

void TForm_PrintPreviewBase::Button_Print_Click()
{
    if (FMultiPrintJob.Get_Printing()) return;
    // The file question comes before the wait cursor and the disabling, so a cancel has nothing to
    // undo.
    if (!FDestinations->Prepare_Print(Get_PrintFilename())) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Enable_PrintControls(false);
    // Starting from pjr_Failed lets an exception with an empty message still end in the printer
    // message below. Results other than pjr_Failed show nothing.
    TPrintJobResults result = pjr_Failed;
    QString error;
    try {
        Printer().setCopyCount(Spinner_NumCopies->value());
        result = PrintMultiPrintJob(FMultiPrintJob, Printer());
    } catch (const Exception& e) {
        error = e.Message();
    }
    // Controls and cursor are restored before a message box opens, so the user does not meet it
    // under a wait cursor.
    Enable_PrintControls(true);
    QGuiApplication::restoreOverrideCursor();
    if (!error.isEmpty()) MsgDlgError(error);
    else if (result == pjr_Failed) MsgDlgError(ResStr(WIStr::SPrinterOffLine));
}

void TForm_PrintPreviewBase::Button_Setup_Click()
{
    if (FMultiPrintJob.Get_Printing()) return;
    if (!ExecutePrinterSetupDialog(Printer(), this)) return;
    FIsInternal = true;
    Spinner_NumCopies->setValue(1);
    // The dialog has already changed the printer, so only the list follows; applying the entry
    // again could overwrite a file target just chosen.
    FDestinations->Show_Current();
    FIsInternal = false;
    if (FKeepsPrinterSettings) {
        // A failed write is reported but does not undo the set-up, which stays in force for this
        // window.
        try {
            WritePrgPrinterSettings(PrinterSettingsOf(Printer()));
        } catch (const Exception& e) {
            MsgDlgError(e.Message());
        }
    }
    // Paper size or orientation may have changed, and with them the pages shown.
    Update_Preview();
}
