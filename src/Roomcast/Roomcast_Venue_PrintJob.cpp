/*
 * Turns three lists of text into report rows, splits the rows over pages and paints them. The
 * constructor builds the rows. Update_Pages then measures the type and stores a point size and the
 * first row of each page, which Get_PageLines and the drawing methods read. If DrawArea comes
 * before any layout, it makes one from the area it is given. The footer band is a free function
 * that shares no state with the class.
 */
#include "Roomcast_Venue_PrintJob.h"

#include "Roomcast_ResStr.h"

#include "Platform/SysUtils.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace Roomcast {

namespace {

QFont RoomcastFontOfSize(QFont aFont, double aPointSize)
{
    aFont.setPointSizeF(aPointSize);
    return aFont;
}

} // namespace

TKPVenuePrintJob::TKPVenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker, const QStringList& aOutput,
                                   TPictureSource aPicture)
    : FFont(QStringLiteral("Arial"), 10), FVenueDim(aVenueDim), FSpeaker(aSpeaker), FOutput(aOutput),
      FPicture(std::move(aPicture))
{
    Build_Rows();
}

void TKPVenuePrintJob::Build_Rows()
{
    // the title one line below the top; each title is followed by an empty
    // line, each listing by an empty line
    FRows.clear();
    FRows.push_back({});
    auto block = [this](const char* aTitle, const QStringList& aList, bool aLast) {
        FRows.push_back({ResStr(aTitle), true});
        FRows.push_back({});
        for (const QString& s : aList) FRows.push_back({s, false});
        if (!aLast) FRows.push_back({});
    };
    // One leading empty row, then per list a title, an empty row, the entries and, except after
    // the last list, an empty row. Lists of 2, 3 and 4 entries give 1 + 5 + 6 + 6 = 18 rows.
    block(RoomcastStr::SReportVenue, FVenueDim, false);
    block(RoomcastStr::SReportCoverages, FSpeaker, false);
    block(RoomcastStr::SReportLayout, FOutput, true);
}

void TKPVenuePrintJob::Lay_Out(int32_t aAreaHeight, const std::function<int32_t(double)>& aLineHeight)
{
    FLaidOut = true;
    // One page starting at row 0 is already the complete result when a size in the loop fits.
    FPageRows.assign(1, 0);
    // pointSizeF() is negative for a font sized in pixels, so 10 points stand in.
    const double base = FFont.pointSizeF() > 0 ? FFont.pointSizeF() : 10.0;
    // a smaller type first, in half points
    for (double pt = base; pt >= MinPointSize - 1e-9; pt -= 0.5) {
        const int32_t lh = std::max(1, aLineHeight(pt));
        // The product is taken in 64 bits so that long lists cannot overflow it. From 10 points
        // the sizes tried are 10, 9.5 and so on to 7. A font below 7 skips the loop and keeps its
        // own size.
        if (int64_t(FRows.size()) * lh <= aAreaHeight) {
            FTextPointSize = pt;
            return;
        }
    }
    // then further pages in the job's own type; a title never ends a page
    FTextPointSize = base;
    // At least three rows a page, however small the area, so that every cut below can move
    // forward.
    const size_t perPage = size_t(std::max(3, aAreaHeight / std::max(1, aLineHeight(base))));
    size_t first = 0;
    // From the second page on, first lies one row before the page's real start, to count its empty
    // top line. With 20 rows a page and 50 plain rows, the pages start at rows 0, 20 and 39.
    while (FRows.size() - first > perPage) {
        size_t next = first + perPage;
        while (next > first + 1 && (FRows[next - 1].Title || FRows[next - 1].Text.isEmpty())) --next;
        // a page after the first starts with its empty top line in place of
        // the empty lines that ended the one before
        while (next < FRows.size() && FRows[next].Text.isEmpty()) ++next;
        // Stepping back over titles and empty rows may end at the current page's own start.
        // Cutting at the full page instead keeps the page starts rising and the loop finite.
        if (next <= FPageRows.back()) next = first + perPage;
        // Nothing but empty rows was left, so no further page is opened.
        if (next >= FRows.size()) break;
        FPageRows.push_back(next);
        first = next - 1;
    }
}

QStringList TKPVenuePrintJob::Get_PageLines(int32_t aPage) const
{
    QStringList lines;
    if (aPage < 1 || aPage > Get_PageCount()) return lines;
    // The last page has no following entry in FPageRows and ends with the rows themselves.
    const size_t end = size_t(aPage) < FPageRows.size() ? FPageRows[size_t(aPage)] : FRows.size();
    for (size_t i = FPageRows[size_t(aPage - 1)]; i < end; ++i)
        if (!FRows[i].Text.isEmpty()) lines.append(FRows[i].Text);
    return lines;
}

void TKPVenuePrintJob::Update_Pages(const QSize& aPageSize, double aDpi)
{
    QRect header, page, footer;
    Get_Areas(aPageSize, aDpi, header, page, footer);
    // the type measured on a device of the page's resolution
    QImage probe(1, 1, QImage::Format_RGB32);
    // QImage takes its resolution in dots per metre: 300 dpi becomes 300 / 0.0254, rounded to
    // 11811.
    probe.setDotsPerMeterX(int(std::lround(aDpi / 0.0254)));
    probe.setDotsPerMeterY(int(std::lround(aDpi / 0.0254)));
    QPainter p(&probe);
    Lay_Out(page.height(), [&](double pt) {
        p.setFont(RoomcastFontOfSize(FFont, pt));
        return GetLineHeight(p, 30);
    });
}

void TKPVenuePrintJob::DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind)
{
    if (aKind != pak_Page || aPage < 1) return;
    // The page count is known only after a layout, so the upper check on aPage has to follow this
    // step.
    if (!FLaidOut)
        Lay_Out(aArea.height(), [&](double pt) {
            aCanvas.setFont(RoomcastFontOfSize(FFont, pt));
            return GetLineHeight(aCanvas, 30);
        });
    if (aPage > Get_PageCount()) return;
    // The picture is painted first because the text is written over it.
    if (aPage == 1) Draw_ReportPicture(aCanvas, aArea);
    Draw_ReportText(aCanvas, aPage, aArea);
}

void TKPVenuePrintJob::Draw_ReportPicture(QPainter& aCanvas, const QRect& aArea)
{
    if (!FPicture) return;
    QImage picture(1500, 1500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The source gets the image by reference and may replace it, so the size is read afterwards.
    if (!FPicture(picture) || picture.isNull()) return;
    // A square picture in a 2000 x 2800 area becomes 2000 x 2000 and starts 400 below the top.
    QSize fit = picture.size().scaled(aArea.size(), Qt::KeepAspectRatio);
    const QRect target(aArea.left() + (aArea.width() - fit.width()) / 2, aArea.top() + (aArea.height() - fit.height()) / 2,
                       fit.width(), fit.height());
    aCanvas.drawImage(target, picture);
}

void TKPVenuePrintJob::Draw_ReportText(QPainter& aCanvas, int32_t aPage, const QRect& aArea)
{
    const size_t first = FPageRows[size_t(aPage - 1)];
    const size_t end = size_t(aPage) < FPageRows.size() ? FPageRows[size_t(aPage)] : FRows.size();
    // a page after the first begins with an empty line, as the first does
    const size_t rows = end - first + (aPage > 1 ? 1 : 0);
    const QFont font = RoomcastFontOfSize(FFont, FTextPointSize);
    QFont bold = font;
    bold.setBold(true);
    aCanvas.setFont(font);
    // the lines as laid out, never below the area on a device that measures
    // the type a little larger
    FLineHeight = std::min<int>(GetLineHeight(aCanvas, 30), aArea.height() / int(std::max<size_t>(1, rows)));
    aCanvas.setPen(Qt::black);
    // drawText places the baseline, so the ascent is added to the row's top. Bold titles use the
    // same ascent to stay on the same grid.
    const int ascent = QFontMetrics(font, aCanvas.device()).ascent();
    int y = aArea.top() + (aPage > 1 ? FLineHeight : 0);
    for (size_t i = first; i < end; ++i, y += FLineHeight) {
        const TReportRow& row = FRows[i];
        // Empty rows draw nothing, but the loop header still moves y down for them.
        if (row.Text.isEmpty()) continue;
        aCanvas.setFont(row.Title ? bold : font);
        aCanvas.drawText(aArea.left(), y + ascent, row.Text);
    }
    aCanvas.setFont(font);
}

void Draw_RoomcastPrintFooter(QPainter& aCanvas, const QRect& aArea, const QString& aLeft, int32_t aPage)
{
    QFont invert(QStringLiteral("Arial"), 10);
    invert.setBold(true);
    aCanvas.setFont(invert);
    const int lh = int(QFontMetrics(invert, aCanvas.device()).height() * 1.3);
    const int m = lh / 10;
    // With lh = 50 the margin m is 5: the band starts 50 below the top, is 60 high and leaves 50
    // for the text. The painter keeps the bold font and white pen afterwards.
    const QRect band(aArea.left(), aArea.top() + lh, aArea.width(), lh + 2 * m);
    aCanvas.fillRect(band, Qt::black);
    aCanvas.setPen(Qt::white);
    const QRect inner = band.adjusted(m, m, -m, -m);
    aCanvas.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, aLeft);
    aCanvas.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, Format(ResStr(RoomcastStr::SPrintFooterPage), {aPage}));
}

} // namespace Roomcast
