#include "Platform/PrintJob.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace {

int PrintMmToPx(double mm, double dpi) { return int(mm / 25.4 * dpi + 0.5); }

} // namespace

void TCustomPrintJob::Get_Areas(const QSize& aPageSize, double aDpi, QRect& aHeader, QRect& aPage, QRect& aFooter) const
{
    const int l = PrintMmToPx(FLayout.MarginLeft, aDpi), r = PrintMmToPx(FLayout.MarginRight, aDpi);
    const int t = PrintMmToPx(FLayout.MarginTop, aDpi), b = PrintMmToPx(FLayout.MarginBottom, aDpi);
    const int hh = PrintMmToPx(FLayout.Header, aDpi), fh = PrintMmToPx(FLayout.Footer, aDpi);
    const int w = std::max(1, aPageSize.width() - l - r);
    const int bottom = aPageSize.height() - b;
    aHeader = QRect(l, t, w, hh);
    aFooter = QRect(l, bottom - fh, w, fh);
    aPage = QRect(l, t + hh, w, std::max(1, bottom - fh - (t + hh)));
}

void TCustomPrintJob::DrawPage(QPainter& aCanvas, int32_t aPage, int32_t aDocPage, const QSize& aPageSize, double aDpi)
{
    FDocPage = aDocPage;
    QRect areas[3];
    Get_Areas(aPageSize, aDpi, areas[pak_Header], areas[pak_Page], areas[pak_Footer]);
    for (TPrintAreaKinds k : {pak_Header, pak_Page, pak_Footer}) {
        aCanvas.save();
        DrawArea(aCanvas, aPage, areas[k], k);
        if (FOnDraw) FOnDraw(*this, aCanvas, aPage, areas[k], k);
        aCanvas.restore();
    }
}

int32_t TMultiPrintJob::Get_PageCount() const
{
    int32_t n = 0;
    for (const TCustomPrintJob* j : FJobs) n += j->Get_PageCount();
    return n;
}

void TMultiPrintJob::DrawPage(QPainter& aCanvas, int32_t aDocPage, const QSize& aPageSize, double aDpi)
{
    int32_t first = 1;
    for (TCustomPrintJob* j : FJobs) {
        const int32_t n = j->Get_PageCount();
        if (aDocPage < first + n) {
            j->DrawPage(aCanvas, aDocPage - first + 1, aDocPage, aPageSize, aDpi);
            return;
        }
        first += n;
    }
}

bool TMultiPrintJob::Print(QPagedPaintDevice& aDevice)
{
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&aDevice)) pdf->setTitle(FTitle);
    QPainter p;
    if (!p.begin(&aDevice)) return false;
    const QSize size(aDevice.width(), aDevice.height());
    const double dpi = aDevice.logicalDpiX();
    const int32_t n = Get_PageCount();
    for (int32_t i = 1; i <= n; ++i) {
        if (i > 1) aDevice.newPage();
        DrawPage(p, i, size, dpi);
    }
    return p.end();
}
