/*
 * Runs the print dialog around one QPrinter and supplies the page measures for drawing. FormCreate
 * reads the stored settings and applies them to the printer; the setup button changes the printer
 * and stores the result, with FSettings as the copy that the labels show. Button_Print_Click opens
 * a painter on the printer, checks once for a cancel and calls Print. TPrintingBase derives
 * margins, line height and tab stops from the printer's page.
 */
#include "WI_Print_Base_Form.h"

#include "WI_Print_Abort_Form.h"
#include "WI_ResStr.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

namespace PBStr {
inline constexpr const char* SCaption = "Print Control";
inline constexpr const char* SPrinter = "Printer";
inline constexpr const char* SSetup = "&Setup...";
inline constexpr const char* SPrint = "&Print";
inline constexpr const char* SCancel = "Cancel";
} // namespace PBStr

constexpr int32_t PrintBaseHelpContext = 1281;

/// Keeps the program's printer until the application object goes.
class TPrgPrinterHolder : public QObject
{
public:
    using QObject::QObject;
    QPrinter Printer{QPrinter::HighResolution};
};

} // namespace

// The holder is a child of the application object and is deleted with it. The QPointer then turns
// null, and a later call makes a new printer; a reference kept from before is no longer valid.
QPrinter& PrgPrinter()
{
    static QPointer<TPrgPrinterHolder> holder;
    if (!holder) holder = new TPrgPrinterHolder(QCoreApplication::instance());
    return holder->Printer;
}

// The printer is chosen first, because the new layout is built from that printer's current one. A
// stored name that matches no installed printer leaves the present printer in place.
void ApplyPrinterSettings(QPrinter& aPrinter, const TPrinterSettingsRec& aRec)
{
    if (!aRec.PrinterName.isEmpty()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        const auto it = std::find_if(names.begin(), names.end(),
                                     [&](const QString& n) { return SameTextStr(n, aRec.PrinterName); });
        // Takes the system's own spelling of the name, not the stored one.
        if (it != names.end()) aPrinter.setPrinterName(*it);
    }
    const QPageLayout layout = PrinterSettingsPageLayout(aPrinter.pageLayout(), aRec);
    if (!aPrinter.setPageLayout(layout)) {
        // margins the new page cannot take: the page and orientation still count
        aPrinter.setPageSize(layout.pageSize());
        aPrinter.setPageOrientation(layout.orientation());
    }
}

TPrinterSettingsRec PrinterSettingsOf(const QPrinter& aPrinter)
{
    TPrinterSettingsRec r;
    r.PrinterName = aPrinter.printerName();
    PageLayoutToPrinterSettings(aPrinter.pageLayout(), r);
    return r;
}

QString PrinterDisplayName(const QPrinter& aPrinter)
{
    if (!aPrinter.printerName().isEmpty()) return aPrinter.printerName();
    // A PDF printer has no printer name; "/home/plan.pdf" is shown as "plan.pdf".
    if (aPrinter.outputFormat() == QPrinter::PdfFormat) return QFileInfo(aPrinter.outputFileName()).fileName();
    return {};
}

TForm_PrintBase::TForm_PrintBase(QWidget* aOwner, const QString& aProjectName, QPrinter& aPrinter)
    : TForm_HelpBase(aOwner), FProjectName(aProjectName), FPrinter(aPrinter)
{
    setWindowTitle(ResStr(PBStr::SCaption));
    Set_HelpContext(PrintBaseHelpContext);

    Group_Printer = new QGroupBox(ResStr(PBStr::SPrinter), this);
    Group_Printer->setMinimumWidth(260);
    Label_Printer_Name = new QLabel(Group_Printer);
    Label_Printer_Name->setObjectName(QStringLiteral("Label_Printer_Name"));
    QFont bold = Label_Printer_Name->font();
    bold.setBold(true);
    Label_Printer_Name->setFont(bold);
    Label_Printer_PageSize = new QLabel(Group_Printer);
    Label_Printer_PageSize->setObjectName(QStringLiteral("Label_Printer_PageSize"));
    Label_Printer_Orientation = new QLabel(Group_Printer);
    Label_Printer_Orientation->setObjectName(QStringLiteral("Label_Printer_Orientation"));
    auto* labels = new QVBoxLayout(Group_Printer);
    for (QLabel* l : {Label_Printer_Name, Label_Printer_PageSize, Label_Printer_Orientation}) {
        l->setMinimumHeight(fontMetrics().height() + 2);
        labels->addWidget(l);
    }
    labels->addStretch();

    Button_Setup = new QPushButton(ResStr(PBStr::SSetup), this);
    Button_Print = new QPushButton(ResStr(PBStr::SPrint), this);
    Button_Esc = new QPushButton(ResStr(PBStr::SCancel), this);
    Button_Print->setDefault(true);
    Button_Setup->setAutoDefault(false);
    Button_Esc->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button_Setup);
    buttons->addStretch();
    buttons->addWidget(Button_Print);
    buttons->addWidget(Button_Esc);

    auto* main = new QHBoxLayout(this);
    main->addWidget(Group_Printer, 1);
    main->addLayout(buttons);

    connect(Button_Setup, &QPushButton::clicked, this, [this] { Button_SetupClick(); });
    connect(Button_Print, &QPushButton::clicked, this, [this] { Button_Print_Click(); });
    connect(Button_Esc, &QPushButton::clicked, this, &QDialog::reject);

    // Must come last, as it fills the labels created above.
    FormCreate();
}

TForm_PrintBase::~TForm_PrintBase() = default;

void TForm_PrintBase::FormCreate()
{
    FForm_Abort = new TForm_PrintAbort(this);
    FSettings = ReadPrgPrinterSettings();
    ApplyPrinterSettings(FPrinter, FSettings);
    // The stored printer may not be installed, so the name actually in use replaces it.
    FSettings.PrinterName = FPrinter.printerName();
    ShowPrinterLabels();
}

void TForm_PrintBase::ShowPrinterLabels()
{
    Label_Printer_Name->setText(PrinterDisplayName(FPrinter));
    Label_Printer_PageSize->setText(PaperSizeLabel(FSettings.PageSize));
    Label_Printer_Orientation->setText(OrientationLabel(FSettings.Orientation));
}

bool TForm_PrintBase::IsAborted() const { return FForm_Abort->IsAborted(); }

void TForm_PrintBase::Button_SetupClick()
{
    // The dialog works on FPrinter itself; FSettings is then read back from it.
    QPageSetupDialog dialog(&FPrinter, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FSettings = PrinterSettingsOf(FPrinter);
    ShowPrinterLabels();
    try {
        // A failure to store is just reported: the choice already holds for this dialog.
        WritePrgPrinterSettings(FSettings);
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
    }
}

void TForm_PrintBase::EnableControls(bool aEnabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Group_Printer, Button_Setup, Button_Print, Button_Esc})
        w->setEnabled(aEnabled);
}

void TForm_PrintBase::Button_Print_Click()
{
    // processEvents below handles waiting clicks; with the controls disabled, a second click on
    // Print can't start a job inside this one.
    EnableControls(false);
    FForm_Abort->SetParam(ResStr(WIStr::SPrinting));
    FForm_Abort->show();
    // Paints at once, since control doesn't return to the event loop before printing starts.
    FForm_Abort->repaint();
    QString error;
    bool aborted = false;
    {
        FPrinter.setDocName(PrgTitle);
        QPainter canvas;
        if (!canvas.begin(&FPrinter)) {
            error = ResStr(WIStr::SPrinterOffLine);
        } else {
            // Lets a click on Cancel arrive. The check after it is the only one in this method,
            // made before anything is drawn.
            QCoreApplication::processEvents();
            if (IsAborted()) {
                aborted = true;
            } else {
                try {
                    Print(canvas);
                } catch (const Exception& e) {
                    error = e.Message();
                } catch (const std::exception& e) {
                    error = ExceptionText(e);
                }
            }
            // The job has to be aborted while the painter is still active; after end() it would
            // already be finished and on its way to the printer.
            if (aborted || !error.isEmpty()) FPrinter.abort();
            // end() stands first in the condition so that it runs in every case. Its failure is
            // reported only if there was no cancel and no earlier error to hide.
            if (!canvas.end() && !aborted && error.isEmpty()) error = ResStr(WIStr::SPrinterOffLine);
        }
    }
    FForm_Abort->hide();
    EnableControls(true);
    // An error leaves the dialog open for another try; a finished or cancelled job closes it as
    // accepted.
    if (!error.isEmpty()) {
        MsgDlgError(error);
        return;
    }
    accept();
}

// Called between the painter's begin and end; an exception thrown from here aborts the job and its
// text is shown to the user.
void TForm_PrintBase::Print(QPainter& /*aCanvas*/) {}

TPrintingBase::TPrintingBase(QPainter& aCanvas, QPrinter& aPrinter, const QString& aCompanyName,
                             const QString& aProjectName)
    : FCanvas(aCanvas), FPrinter(aPrinter), FCompanyName(aCompanyName), FProjectName(aProjectName)
{
    const int32_t pw = aPrinter.width(), ph = aPrinter.height();
    // The shorter side of an upright page in either orientation, so turning the page doesn't
    // change the margins.
    const int32_t s = aPrinter.pageLayout().orientation() == QPageLayout::Landscape ? ph : pw;
    const auto margin = [s](double f) { return static_cast<int32_t>(RoundHalfEven(f * s)); };
    // With s = 5000 the factors give 478.45 and 358.85, rounded to 478 and 359 printer pixels.
    FRect = {margin(0.09569), margin(0.09569), margin(0.07177), margin(0.09569)};
    // Measured for the printer, not the screen, so the sizes are in the same units as the page
    // width.
    const QFontMetrics fm(aCanvas.font(), &aPrinter);
    FDotWidth = fm.horizontalAdvance(QLatin1Char('.'));
    FLineHeight = 2 * std::abs(fm.height());
    // Tab stops at a sixth and a half of the page width: 833 and 2500 for a width of 5000.
    FTabStops = {pw / 6, pw / 2};
}
