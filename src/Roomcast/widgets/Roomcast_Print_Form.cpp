#include "Roomcast_Print_Form.h"

#include "Roomcast_DrawGL_Form.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TForm_Print::TForm_Print(QWidget* owner) : TForm_HelpBase(owner), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Printing"));
    Set_HelpContext(3200);
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* lp = new QLabel(QStringLiteral("&Printers"), this);
    FCombo_Printers = new QComboBox(this);
    FCombo_Printers->setMinimumWidth(220);
    lp->setBuddy(FCombo_Printers);
    auto* lc = new QLabel(QStringLiteral("&Copies"), this);
    FSpinner_NumCopies = new QSpinBox(this);
    FSpinner_NumCopies->setRange(1, 1000);
    FSpinner_NumCopies->setValue(1);
    lc->setBuddy(FSpinner_NumCopies);
    FButton_Setup = new QPushButton(QStringLiteral("&Setup"), this);
    FButton_Print = new QPushButton(QStringLiteral("&Start"), this);
    auto* zoomIn = new QToolButton(this);
    zoomIn->setText(QStringLiteral("+"));
    auto* zoomOut = new QToolButton(this);
    zoomOut->setText(QStringLiteral("-"));
    auto* help = new QToolButton(this);
    help->setText(QStringLiteral("?"));
    FLabel_PageNo = new QLabel(this);
    FLabel_Scale = new QLabel(this);
    for (QWidget* w : std::initializer_list<QWidget*>{lp, FCombo_Printers, lc, FSpinner_NumCopies, FButton_Setup,
                                                      FButton_Print, zoomIn, zoomOut, help, FLabel_PageNo, FLabel_Scale})
        bar->addWidget(w);
    bar->addStretch(1);
    layout->addLayout(bar);
    FPreview = new QPrintPreviewWidget(FPrinter.get(), this);
    layout->addWidget(FPreview, 1);
    connect(FPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { FMultiPrintJob.Print(*p); });
    connect(FPreview, &QPrintPreviewWidget::previewChanged, this, [this] { Update_Labels(); });
    connect(zoomIn, &QToolButton::clicked, FPreview, [this] { FPreview->zoomIn(); });
    connect(zoomOut, &QToolButton::clicked, FPreview, [this] { FPreview->zoomOut(); });
    connect(help, &QToolButton::clicked, this, [] { ShowPrgHelp(4); });
    connect(FButton_Print, &QPushButton::clicked, this, [this] { Button_Print_Click(); });
    connect(FButton_Setup, &QPushButton::clicked, this, [this] { Button_Setup_Click(); });

    FIsInternal = true;
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    FCombo_Printers->addItems(printers);
    const int current = printers.indexOf(FPrinter->printerName());
    if (current >= 0) FCombo_Printers->setCurrentIndex(current);
    FIsInternal = false;
    connect(FCombo_Printers, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || i < 0) return;
        FPrinter->setPrinterName(FCombo_Printers->itemText(i));
        Update_Preview();
    });
    resize(900, 860);
}

TForm_Print::~TForm_Print() = default;

QString TForm_Print::Get_DocTitle() const { return Format(QStringLiteral("%s - %s"), {PrgTitle, FFilename}); }

void TForm_Print::Set_Params(const QString& aFilename, const QStringList& aVenueDim, const QStringList& aSpeaker,
                             const QStringList& aOutput, TForm_DrawGL* aDrawGLForm)
{
    FIsInternal = true;
    FFilename = QFileInfo(aFilename).fileName();
    FMultiPrintJob.Set_Title(Get_DocTitle());
    FPrinter->setDocName(Get_DocTitle());
    Add_VenuePrintJob(aVenueDim, aSpeaker, aOutput, aDrawGLForm);
    FIsInternal = false;
    FPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    FPreview->setZoomFactor(0.33);
    Update_Preview();
}

void TForm_Print::Add_VenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker,
                                    const QStringList& aOutput, TForm_DrawGL* aDrawGLForm)
{
    auto job = std::make_unique<TKPVenuePrintJob>(aVenueDim, aSpeaker, aOutput, [aDrawGLForm](QImage& b) {
        return aDrawGLForm && aDrawGLForm->DrawForPrinting(b);
    });
    job->Set_Name(Format(QStringLiteral("PrintJob_%d"), {++FJobCounter}));
    const QString left = Format(QStringLiteral("%s %s - %s"), {PrgMakerName, PrgTitle, FFilename});
    job->Set_OnDraw([left](TCustomPrintJob& j, QPainter& c, int32_t, const QRect& area, TPrintAreaKinds kind) {
        if (kind == pak_Footer) Draw_RoomcastPrintFooter(c, area, left, j.Get_DocPage());
    });
    FMultiPrintJob.Add_Job(job.get());
    FJobs.push_back(std::move(job));
}

void TForm_Print::Update_Preview()
{
    FPreview->updatePreview();
    Update_Labels();
}

void TForm_Print::Update_Labels()
{
    FLabel_PageNo->setText(Format(QStringLiteral("Page %d of %d"), {FPreview->currentPage(), FPreview->pageCount()}));
    FLabel_Scale->setText(Format(QStringLiteral("Zoom: %d"), {int(FPreview->zoomFactor() * 100 + 0.5)}));
}

void TForm_Print::Enable_RoomcastPrintControls(bool aEnable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{FCombo_Printers, FSpinner_NumCopies, FButton_Print, FButton_Setup})
        w->setEnabled(aEnable);
}

void TForm_Print::Button_Setup_Click()
{
    QPageSetupDialog dlg(FPrinter.get(), this);
    if (dlg.exec() != QDialog::Accepted) return;
    FIsInternal = true;
    FSpinner_NumCopies->setValue(1);
    FIsInternal = false;
    Update_Preview();
}

void TForm_Print::Button_Print_Click()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Enable_RoomcastPrintControls(false);
    try {
        FPrinter->setCopyCount(FSpinner_NumCopies->value());
        if (!FMultiPrintJob.Print(*FPrinter)) MsgDlgError(QStringLiteral("Error - Printer could be off line"));
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
    }
    Enable_RoomcastPrintControls(true);
    QGuiApplication::restoreOverrideCursor();
}
