/*
 * Draws the black bands and text lines that frame a printed page. The constructor derives three
 * fonts from one base font, and Setup_PrintJob resets a job's layout and hooks Draw_JobArea into
 * its draw event. That method sends header areas to Draw_Header and footer areas to Draw_Footer
 * and leaves other kinds untouched. The file name and the borrowed annotation are read only while
 * drawing, so a change made after the setup shows in the next drawing.
 */
#include "KP_Print_Frame.h"

#include "Print_ResStr.h"

#include "KP_Annot.h"
#include "Platform/SysUtils.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <QFileInfo>
#include <QPainter>
#include <QRect>

namespace {

QFont PrintFrameFont(const QFont& aBase, bool aBold, bool aFixed)
{
    QFont f = aBase;
    f.setFamily(aFixed ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
    f.setPointSize(10);
    f.setBold(aBold);
    f.setItalic(false);
    return f;
}

} // namespace

TKPPrintFrame::TKPPrintFrame(const QFont& aBase)
    : FFontInvert(PrintFrameFont(aBase, true, false)), FFontNormalProp(PrintFrameFont(aBase, false, false)),
      FFontNormalFixed(PrintFrameFont(aBase, false, true))
{
}

void TKPPrintFrame::Set_Filename(const QString& aFilename) { FFilename = QFileInfo(aFilename).fileName(); }

void TKPPrintFrame::Setup_PrintJob(TCustomPrintJob& aJob)
{
    // the layout's defaults are the frame's measures
    aJob.Layout() = TPrintJobLayout();
    // Whatever layout the job had is replaced above, so measures of its own must be set after this
    // call. The event's page number stays unused, as the footer asks the job for its document
    // page.
    aJob.Set_OnDraw([this](TCustomPrintJob& aSender, QPainter& aCanvas, int32_t, const QRect& aArea, TPrintAreaKinds aKind) {
        Draw_JobArea(aSender, aCanvas, aArea, aKind);
    });
}

void TKPPrintFrame::Draw_JobArea(const TCustomPrintJob& aJob, QPainter& aCanvas, const QRect& aArea,
                                 TPrintAreaKinds aKind) const
{
    if (aKind == pak_Header) Draw_Header(aCanvas, aArea);
    else if (aKind == pak_Footer) Draw_Footer(aCanvas, aArea, aJob.Get_DocPage());
}

void TKPPrintFrame::Draw_Header(QPainter& aCanvas, const QRect& R) const
{
    aCanvas.setFont(FFontInvert);
    // The height is measured with the font just set, so the font has to come first.
    const int32_t LH = GetLineHeight(aCanvas, 30);
    const int32_t m = LH / 10;
    // A line height of 50 gives a margin of 5 and a band 60 high; the adjustment below then leaves
    // exactly 50 for the text.
    QRect band(R.left(), R.top(), R.width(), LH + 2 * m);
    aCanvas.fillRect(band, Qt::black);
    band.adjust(m, m, -m, -m);
    aCanvas.setPen(Qt::white);
    // Without an annotation the labels are still printed, with empty values.
    const QString project = FAnnot != nullptr ? FAnnot->FProjectStr : QString();
    const QString date = FAnnot != nullptr ? FAnnot->FDateStr : QString();
    aCanvas.drawText(band, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Format(ResStr(PrintStr::SHeaderProject), {project}));
    aCanvas.drawText(band, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, Format(ResStr(PrintStr::SHeaderDate), {date}));
    aCanvas.setFont(FFontNormalProp);
    aCanvas.setPen(Qt::black);
    const int32_t LH2 = GetLineHeight(aCanvas, 30);
    // The band is the shrunken one here and QRect::bottom() is its last row, hence the 1. With
    // both line heights 50 and the area at 0, the text starts at 55 + 25 = 80, 20 below the black.
    const int32_t y = band.bottom() + 1 + LH2 / 2;
    const QString company = FAnnot != nullptr ? FAnnot->FCompanyStr : QString();
    const QString author = FAnnot != nullptr ? FAnnot->FAuthorStr : QString();
    const QRect line(R.left(), y, R.width(), LH2);
    aCanvas.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Format(ResStr(PrintStr::SHeaderCompany), {company}));
    aCanvas.drawText(line.translated(0, LH2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     Format(ResStr(PrintStr::SHeaderAuthor), {author}));
}

void TKPPrintFrame::Draw_Footer(QPainter& aCanvas, const QRect& R, int32_t aPageNo) const
{
    aCanvas.setFont(FFontInvert);
    const int32_t LH = GetLineHeight(aCanvas, 30);
    const int32_t m = LH / 10;
    // One empty line separates the band from the top of the footer area.
    QRect band(R.left(), R.top() + LH, R.width(), LH + 2 * m);
    aCanvas.fillRect(band, Qt::black);
    band.adjust(m, m, -m, -m);
    aCanvas.setPen(Qt::white);
    aCanvas.drawText(band, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     Format(ResStr(PrintStr::SFooterLeft), {PrgMakerName, PrgTitle, FFilename}));
    aCanvas.drawText(band, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, Format(ResStr(PrintStr::SFooterPage), {aPageNo}));
    // White would make later text vanish on the paper; the font is left as the inverted one.
    aCanvas.setPen(Qt::black);
}
