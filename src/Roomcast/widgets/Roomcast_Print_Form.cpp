#include "Roomcast_Print_Form.h"

#include "Roomcast_DrawGL_Form.h"
#include "Roomcast_ResStr.h"

#include "Platform/widgets/PrintJobWidgets.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "W_Utils.h"
#include "WI_Print_Base_Form.h"
#include "WI_Print_Destination.h"
#include "WI_ResStr.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace Roomcast {

TForm_Print::TForm_Print(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(RoomcastStr::SPrintCaption));
    setObjectName(QStringLiteral("Form_Print"));
    Set_HelpContext(3200);
    // the printer, page size and orientation of the last run
    ApplyPrinterSettings(Printer(), ReadPrgPrinterSettings());

    auto* layout = new QVBoxLayout(this);
    const TPrintWindowBars bars = Create_PrintWindowBars(this);
    FCombo_Printers = bars.Printers;
    FSpinner_NumCopies = bars.Copies;
    FButton_Print = bars.Start;
    FButton_Setup = bars.Setup;
    FPreviewToolbar = bars.PreviewToolbar;
    FLabel_Scale = bars.Scale;
    FLabel_PageNo = bars.PageNo;
    FDestinations = std::make_unique<TPrintDestinations>(*FCombo_Printers, Printer());
    FDestinations->Fill();
    layout->addLayout(bars.Top);
    layout->addLayout(bars.Navi);

    FPreview = new TPrintJobPreview(FMultiPrintJob, Printer(), this);
    FPreview->setObjectName(QStringLiteral("Panel_Preview"));
    FPreview->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(FPreview, 1);
    setTabOrder(FPreview, FCombo_Printers);
    Fill_PreviewToolbar(*FPreviewToolbar, *FPreview, [this] { Update_Labels(); }, ResStr(RoomcastStr::SPrintHelp),
                        [] { ShowPrgHelp(4); });

    connect(FPreview, &QPrintPreviewWidget::previewChanged, this, [this] { Update_Labels(); });
    connect(FButton_Print, &QPushButton::clicked, this, [this] { Button_Print_Click(); });
    connect(FButton_Setup, &QPushButton::clicked, this, [this] { Button_Setup_Click(); });
    connect(FCombo_Printers, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || i < 0) return;
        FDestinations->Apply(i);
        Update_Preview();
    });
    resize(900, 860);
}

TForm_Print::~TForm_Print()
{
    // the preview draws the document: it goes before the document and the jobs
    delete FPreview;
    FPreview = nullptr;
    FMultiPrintJob.Clear();
}

QPrinter& TForm_Print::Printer() const { return PrgPrinter(); }

QString TForm_Print::Get_DocTitle() const { return Format(ResStr(RoomcastStr::SPrintDocTitle), {PrgTitle, FFilename}); }

void TForm_Print::Set_Params(const QString& aFilename, const QStringList& aVenueDim, const QStringList& aSpeaker,
                             const QStringList& aOutput, TForm_DrawGL* aDrawGLForm)
{
    FIsInternal = true;
    FFilename = QFileInfo(aFilename).fileName();
    FMultiPrintJob.Set_Title(Get_DocTitle());
    Add_VenuePrintJob(aVenueDim, aSpeaker, aOutput, aDrawGLForm);
    FIsInternal = false;
    FPreview->Set_ViewScale(33);
    Update_Preview();
}

void TForm_Print::Add_VenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker,
                                    const QStringList& aOutput, TForm_DrawGL* aDrawGLForm)
{
    auto job = std::make_unique<TKPVenuePrintJob>(aVenueDim, aSpeaker, aOutput, [aDrawGLForm](QImage& b) {
        return aDrawGLForm && aDrawGLForm->DrawForPrinting(b);
    });
    job->Set_Name(Format(QStringLiteral("PrintJob_%d"), {++FJobCounter}));
    // margins of 20 mm left, 10 mm right, 15 mm top and 10 mm bottom, a
    // header of 20 mm and a footer of 15 mm: the layout's defaults
    job->Layout() = TPrintJobLayout();
    const QString left = Format(ResStr(RoomcastStr::SPrintFooterLeft), {PrgMakerName, PrgTitle, FFilename});
    job->Set_OnDraw([left](TCustomPrintJob& j, QPainter& c, int32_t, const QRect& area, TPrintAreaKinds kind) {
        if (kind == pak_Footer) Draw_RoomcastPrintFooter(c, area, left, j.Get_DocPage());
    });
    FMultiPrintJob.Add_Job(job.get());
    FJobs.push_back(std::move(job));
}

void TForm_Print::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    if (FShownOnce) return;
    FShownOnce = true;
    FSpinner_NumCopies->setValue(1);
    FIsInternal = true;
    FDestinations->Fill();
    FIsInternal = false;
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
    FLabel_PageNo->setText(FPreview->Get_PageText());
    FLabel_Scale->setText(Format(ResStr(RoomcastStr::SPrintZoom), {FPreview->Get_ViewScale()}));
}

void TForm_Print::Enable_RoomcastPrintControls(bool aEnable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{FCombo_Printers, FSpinner_NumCopies, FButton_Print, FButton_Setup})
        w->setEnabled(aEnable);
}

void TForm_Print::Button_Setup_Click()
{
    if (FMultiPrintJob.Get_Printing()) return;
    if (!ExecutePrinterSetupDialog(Printer(), this)) return;
    FIsInternal = true;
    FSpinner_NumCopies->setValue(1);
    FDestinations->Show_Current();
    FIsInternal = false;
    try {
        WritePrgPrinterSettings(PrinterSettingsOf(Printer()));
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
    }
    Update_Preview();
}

void TForm_Print::Button_Print_Click()
{
    if (FMultiPrintJob.Get_Printing()) return;
    if (!FDestinations->Prepare_Print(FFilename)) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Enable_RoomcastPrintControls(false);
    TPrintJobResults result = pjr_Failed;
    QString error;
    try {
        Printer().setCopyCount(FSpinner_NumCopies->value());
        result = PrintMultiPrintJob(FMultiPrintJob, Printer());
    } catch (const Exception& e) {
        error = e.Message();
    }
    Enable_RoomcastPrintControls(true);
    QGuiApplication::restoreOverrideCursor();
    if (!error.isEmpty()) MsgDlgError(error);
    else if (result == pjr_Failed) MsgDlgError(ResStr(WIStr::SPrinterOffLine));
}

} // namespace Roomcast
