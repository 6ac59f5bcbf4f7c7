#include "Roomcast_Venue_PrintJob.h"

#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <QFontMetrics>

namespace {

int RoomcastLineHeight(const QPainter& aCanvas) { return int(QFontMetrics(aCanvas.font(), aCanvas.device()).height() * 1.3); }

} // namespace

TKPVenuePrintJob::TKPVenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker, const QStringList& aOutput,
                                   TPictureSource aPicture)
    : FFont(QStringLiteral("Arial"), 10), FVenueDim(aVenueDim), FSpeaker(aSpeaker), FOutput(aOutput),
      FPicture(std::move(aPicture))
{
}

void TKPVenuePrintJob::DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind)
{
    if (aKind != pak_Page || aPage != 1) return;
    aCanvas.setFont(FFont);
    FLineHeight = RoomcastLineHeight(aCanvas);
    Draw_ReportPicture(aCanvas, aArea);
    Draw_ReportText(aCanvas, aArea);
}

void TKPVenuePrintJob::Draw_ReportPicture(QPainter& aCanvas, const QRect& aArea)
{
    if (!FPicture) return;
    QImage picture(1500, 1500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (!FPicture(picture) || picture.isNull()) return;
    QSize fit = picture.size().scaled(aArea.size(), Qt::KeepAspectRatio);
    const QRect target(aArea.left() + (aArea.width() - fit.width()) / 2, aArea.top() + (aArea.height() - fit.height()) / 2,
                       fit.width(), fit.height());
    aCanvas.drawImage(target, picture);
}

void TKPVenuePrintJob::Draw_ReportText(QPainter& aCanvas, const QRect& aArea)
{
    aCanvas.setPen(Qt::black);
    const int x = aArea.left();
    const int ascent = QFontMetrics(aCanvas.font(), aCanvas.device()).ascent();
    int y = aArea.top() + FLineHeight; // the title one line below the top
    auto line = [&](const QString& s) {
        aCanvas.drawText(x, y + ascent, s);
        y += FLineHeight;
    };
    auto block = [&](const char* aTitle, const QStringList& aList) {
        QFont bold = FFont;
        bold.setBold(true);
        aCanvas.setFont(bold);
        line(QString::fromLatin1(aTitle));
        aCanvas.setFont(FFont);
        y += FLineHeight;
        for (const QString& s : aList) line(s);
        y += FLineHeight;
    };
    block("VENUE DIMENSIONS", FVenueDim);
    block("SPEAKER -6dB COVERAGES", FSpeaker);
    block("LAYOUT", FOutput);
}

void Draw_RoomcastPrintFooter(QPainter& aCanvas, const QRect& aArea, const QString& aLeft, int32_t aPage)
{
    QFont invert(QStringLiteral("Arial"), 10);
    invert.setBold(true);
    aCanvas.setFont(invert);
    const int lh = int(QFontMetrics(invert, aCanvas.device()).height() * 1.3);
    const int m = lh / 10;
    const QRect band(aArea.left(), aArea.top() + lh, aArea.width(), lh + 2 * m);
    aCanvas.fillRect(band, Qt::black);
    aCanvas.setPen(Qt::white);
    const QRect inner = band.adjusted(m, m, -m, -m);
    aCanvas.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, aLeft);
    aCanvas.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, Format(QStringLiteral("- %d -"), {aPage}));
}
