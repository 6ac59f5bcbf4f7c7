#include "Platform/widgets/PrintJobWidgets.h"

#include "Platform/Stream.h"

#include <QAction>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

#include <cmath>

namespace {

std::function<QStringList()>& PrinterNamesHook()
{
    static std::function<QStringList()> hook;
    return hook;
}

} // namespace

QStringList AvailablePrinterNames()
{
    const auto& hook = PrinterNamesHook();
    return hook ? hook() : QPrinterInfo::availablePrinterNames();
}

void SetAvailablePrinterNamesHook(std::function<QStringList()> aHook) { PrinterNamesHook() = std::move(aHook); }

TPrintJobResults PrintMultiPrintJob(TMultiPrintJob& aDoc, QPrinter& aPrinter)
{
    aPrinter.setDocName(aDoc.Get_Title());
    const QString target = aPrinter.outputFormat() == QPrinter::PdfFormat ? aPrinter.outputFileName() : QString();
    if (target.isEmpty()) {
        aDoc.Set_OnAbortDevice([&aPrinter] { aPrinter.abort(); });
        const bool ok = aDoc.Print(aPrinter);
        aDoc.Set_OnAbortDevice({});
        return ok ? pjr_Printed : aDoc.Get_Aborted() ? pjr_Aborted : pjr_Failed;
    }
    // A PDF file is made in memory on the printer's page and resolution (the
    // same pages as the printer's own PDF output) and written through the
    // save stream, which replaces the file only once it is whole and names
    // the system's reason when it cannot (the printer's file output would
    // leave a cut file without a word on a full disk).
    QBuffer pdfData;
    pdfData.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        QPdfWriter pdf(&pdfData);
        pdf.setPageLayout(aPrinter.pageLayout());
        pdf.setResolution(aPrinter.resolution());
        pdf.setCreator(aPrinter.creator());
        ok = aDoc.Print(pdf);
    }
    if (!ok) return aDoc.Get_Aborted() ? pjr_Aborted : pjr_Failed;
    SaveBytesToFile(target, pdfData.data());
    return pjr_Printed;
}

TPrintJobPreview::TPrintJobPreview(TMultiPrintJob& aDoc, QPrinter& aPrinter, QWidget* aParent)
    : QPrintPreviewWidget(&aPrinter, aParent)
{
    // a preview asked for while the document prints shows nothing new
    connect(this, &QPrintPreviewWidget::paintRequested, this, [&aDoc](QPrinter* p) {
        if (!aDoc.Get_Printing()) aDoc.Print(*p, false);
    });
}

QString TPrintJobPreview::Get_PageText() const
{
    return QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount());
}

int32_t TPrintJobPreview::Get_ViewScale() const { return int32_t(std::lround(zoomFactor() * 100)); }

void TPrintJobPreview::Set_ViewScale(int32_t aPercent)
{
    setZoomMode(QPrintPreviewWidget::CustomZoom);
    setZoomFactor(aPercent / 100.0);
}

void Fill_PreviewToolbar(QToolBar& aBar, TPrintJobPreview& aPreview, const std::function<void()>& aChanged,
                         const QString& aUserTip, const std::function<void()>& aUser)
{
    auto add = [&aBar, aChanged](const QString& aText, const QString& aTip, std::function<void()> aStep) {
        QAction* a = aBar.addAction(aText);
        a->setToolTip(aTip);
        QObject::connect(a, &QAction::triggered, &aBar, [aStep, aChanged] {
            aStep();
            if (aChanged) aChanged();
        });
    };
    TPrintJobPreview* p = &aPreview;
    add(QStringLiteral("|<"), QStringLiteral("First page"), [p] { p->setCurrentPage(1); });
    add(QStringLiteral("<"), QStringLiteral("Previous page"), [p] { p->setCurrentPage(p->currentPage() - 1); });
    add(QStringLiteral(">"), QStringLiteral("Next page"), [p] { p->setCurrentPage(p->currentPage() + 1); });
    add(QStringLiteral(">|"), QStringLiteral("Last page"), [p] { p->setCurrentPage(p->pageCount()); });
    add(QStringLiteral("-"), QStringLiteral("Zoom out"), [p] { p->zoomOut(); });
    add(QStringLiteral("+"), QStringLiteral("Zoom in"), [p] { p->zoomIn(); });
    QAction* user = aBar.addAction(QStringLiteral("?"));
    user->setToolTip(aUserTip);
    QObject::connect(user, &QAction::triggered, &aBar, [aUser] {
        if (aUser) aUser();
    });
}
