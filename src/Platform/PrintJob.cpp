#include "Platform/PrintJob.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <algorithm>

namespace {

int PrintMmToPx(double mm, double dpi) { return int(mm / 25.4 * dpi + 0.5); }

/// The font at its size in pixels of a device of aDpi, so that laying out
/// and drawing measure alike on any device.
QFont PrintFontAtDpi(const QFont& aFont, double aDpi)
{
    QFont f = aFont;
    const double pt = aFont.pointSizeF() > 0 ? aFont.pointSizeF() : 10.0;
    f.setPixelSize(std::max(1, int(pt * aDpi / 72.0 + 0.5)));
    return f;
}

/// Tabs to the next multiple of eight characters.
QString ExpandPrintTabs(const QString& aLine)
{
    QString out;
    for (QChar c : aLine) {
        if (c == QLatin1Char('\t')) {
            do out += QLatin1Char(' ');
            while (out.size() % 8 != 0);
        } else {
            out += c;
        }
    }
    return out;
}

/// Breaks a line between words (or inside a word longer than the width)
/// into pieces no wider than aWidth.
QStringList WrapPrintLine(const QString& aLine, const QFontMetricsF& aMetrics, double aWidth)
{
    QStringList out;
    QString rest = aLine;
    while (aMetrics.horizontalAdvance(rest) > aWidth && rest.size() > 1) {
        int fit = 1;
        while (fit < rest.size() && aMetrics.horizontalAdvance(rest.left(fit + 1)) <= aWidth) ++fit;
        int cut = fit;
        const int blank = rest.lastIndexOf(QLatin1Char(' '), fit);
        if (blank > 0) cut = blank;
        out.append(rest.left(cut));
        rest = rest.mid(cut);
        if (blank > 0 && rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
    }
    out.append(rest);
    return out;
}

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

// ================================================================ text job

namespace {
bool IsBlankPrintLine(const QString& aLine)
{
    return std::all_of(aLine.begin(), aLine.end(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}
bool IsBlankPrintPage(const QStringList& aLines) { return std::all_of(aLines.begin(), aLines.end(), IsBlankPrintLine); }
} // namespace

int32_t TTextPrintJob::Get_PageCount() const
{
    if (FLaidOutDpi > 0) return int32_t(FPages.size());
    return IsBlankPrintPage(FLines) ? 0 : 1;
}

void TTextPrintJob::Update_Pages(const QSize& aPageSize, double aDpi)
{
    FLaidOutDpi = aDpi;
    FPages.clear();
    QRect header, page, footer;
    Get_Areas(aPageSize, aDpi, header, page, footer);
    const QFontMetricsF fm(PrintFontAtDpi(FFont, aDpi));
    const double lh = fm.lineSpacing();
    const int perPage = std::max(1, int(page.height() / std::max(1.0, lh)));
    QStringList current;
    // a page of blank lines alone (no text at all, or after a form feed) is
    // not printed
    auto newPage = [&] {
        if (!IsBlankPrintPage(current)) FPages.push_back(current);
        current.clear();
    };
    for (const QString& raw : FLines) {
        QStringList parts;
        if (FInterpretControls) {
            parts = raw.split(QLatin1Char('\f'));
        } else {
            parts = {raw};
        }
        for (int32_t k = 0; k < parts.size(); ++k) {
            if (k > 0) newPage();
            QString line = parts[k];
            if (FInterpretControls) {
                line = ExpandPrintTabs(line);
            } else {
                for (QChar& c : line)
                    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
            }
            const QStringList pieces = FWordWrap ? WrapPrintLine(line, fm, page.width()) : QStringList{line};
            for (const QString& piece : pieces) {
                if (current.size() >= perPage) newPage();
                current.append(piece);
            }
        }
    }
    newPage();
}

QStringList TTextPrintJob::Get_PageLines(int32_t aPage) const
{
    if (aPage < 1 || aPage > int32_t(FPages.size())) return {};
    return FPages[size_t(aPage - 1)];
}

void TTextPrintJob::DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind)
{
    if (aKind != pak_Page) return;
    const double dpi = FLaidOutDpi > 0 ? FLaidOutDpi : aCanvas.device()->logicalDpiY();
    const QFont font = PrintFontAtDpi(FFont, dpi);
    aCanvas.setFont(font);
    aCanvas.setPen(Qt::black);
    const QFontMetricsF fm(font);
    double y = aArea.top() + fm.ascent();
    for (const QString& line : Get_PageLines(aPage)) {
        aCanvas.drawText(QPointF(aArea.left(), y), line);
        y += fm.lineSpacing();
    }
}

// ================================================================ document

int32_t TMultiPrintJob::Get_PageCount() const
{
    int32_t n = 0;
    for (const TCustomPrintJob* j : FJobs) n += j->Get_PageCount();
    return n;
}

void TMultiPrintJob::Update_Pages(const QSize& aPageSize, double aDpi)
{
    for (TCustomPrintJob* j : FJobs) j->Update_Pages(aPageSize, aDpi);
}

void TMultiPrintJob::DrawPage(QPainter& aCanvas, int32_t aDocPage, const QSize& aPageSize, double aDpi)
{
    int32_t first = 1;
    for (TCustomPrintJob* j : FJobs) {
        const int32_t n = j->Get_PageCount();
        if (aDocPage < first + n) {
            FCurrentPage = aDocPage;
            j->DrawPage(aCanvas, aDocPage - first + 1, aDocPage, aPageSize, aDpi);
            return;
        }
        first += n;
    }
}

bool TMultiPrintJob::Print(QPagedPaintDevice& aDevice, bool aReportProgress)
{
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&aDevice)) pdf->setTitle(FTitle);
    FAborted = false;
    QPainter p;
    if (!p.begin(&aDevice)) return false;
    FPrinting = true;
    const QSize size(aDevice.width(), aDevice.height());
    const double dpi = aDevice.logicalDpiX();
    Update_Pages(size, dpi);
    const int32_t n = Get_PageCount();
    const TProgressEvent progress = aReportProgress ? FOnProgress : TProgressEvent();
    if (progress && !progress(0, 0, n)) FAborted = true;
    for (int32_t i = 1; i <= n && !FAborted; ++i) {
        if (i > 1) aDevice.newPage();
        DrawPage(p, i, size, dpi);
        if (progress && !progress(i, 0, n)) FAborted = true;
    }
    FCurrentPage = 0;
    if (FAborted && FOnAbortDevice) FOnAbortDevice();
    const bool ended = p.end();
    FPrinting = false;
    return ended && !FAborted;
}
