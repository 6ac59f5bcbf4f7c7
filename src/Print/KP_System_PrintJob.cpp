/*
 * Holds the drawing steps that report pages share: fitted text, pictures rendered for a frame,
 * lists shrunk to a width, and the top of a page. DrawArea filters the request, sets clip, pen and
 * brush, and hands over to the virtual Draw_Page. Draw_Title must run before Draw_Blocks, since it
 * sets FLineHeight and the FRTop.Bottom where the blocks start.
 */
#include "KP_System_PrintJob.h"

#include "Print_ResStr.h"

#include "KP_Print_Utils.h"
#include "KP_System_Base.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"
#include "Platform/SysUtils.h"

#include <QFontMetrics>
#include <QImage>

#include <iterator>

void PrintTextOut(QPainter& aCanvas, int32_t x, int32_t y, const QString& aText)
{
    PrintTextFitted(aCanvas, x, y, PrintRightEdge(aCanvas), aText);
}

QSize PrintPictureSize(const TIntRect& aFrame, int32_t aLongSide)
{
    const int64_t w = int64_t(aFrame.Right) - aFrame.Left, h = int64_t(aFrame.Bottom) - aFrame.Top;
    if (w <= 0 || h <= 0 || aLongSide <= 0) return {};
    // Adding half the divisor rounds the short side to the nearest pixel: a 400 x 300 frame at
    // 1500 gives (300 * 1500 + 200) / 400 = 1125. The minimum of 1 keeps a very thin frame from
    // yielding an empty size.
    if (w >= h) return {aLongSide, int(std::max<int64_t>(1, (h * aLongSide + w / 2) / w))};
    return {int(std::max<int64_t>(1, (w * aLongSide + h / 2) / h)), aLongSide};
}

TIntRect PrintRenderedPicture(QPainter& aCanvas, const TIntRect& aFrame, int32_t aLongSide,
                              const std::function<bool(QImage&)>& aDraw)
{
    QImage bitmap(PrintPictureSize(aFrame, aLongSide), QImage::Format_RGB32);
    // An empty frame ends here, before aDraw is called, since its size makes a null bitmap.
    if (bitmap.isNull()) return {};
    bitmap.fill(Qt::white);
    if (!aDraw(bitmap) || bitmap.isNull()) return {};
    const TIntRect r = FitRectAspect(aFrame, MakeRect(0, 0, bitmap.width(), bitmap.height()), false);
    CanvasStretchDIB(aCanvas, r, bitmap);
    return r;
}

void FitTabbedLines(QPainter& aCanvas, int32_t aTabColumns, const QStringList& aLines, int32_t aWidth)
{
    // The loop measures again at each size and stops before passing the minimum: 10 points allow
    // at most 12 steps down to 4, where a line may still be too wide. A font sized in pixels
    // reports -1 points and stays as it is.
    QFont f = aCanvas.font();
    const auto widest = [&] {
        int32_t w = 0;
        const QFontMetrics fm(f, aCanvas.device());
        for (const QString& l : aLines) w = std::max(w, CanvasTabbedTextWidth(fm, aTabColumns, l));
        return w;
    };
    while (widest() > aWidth && f.pointSizeF() - 0.5 >= MinListPointSize) f.setPointSizeF(f.pointSizeF() - 0.5);
    aCanvas.setFont(f);
}

TKPSystemPrintJob::TKPSystemPrintJob(TKPSystemBase& aSystem) : FSystem(aSystem), FFont(QStringLiteral("Arial"), 10) {}

QString TKPSystemPrintJob::Get_SystemLabel() const { return SystemReportTitleStr(FSystem); }

void TKPSystemPrintJob::DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind)
{
    if (aKind != pak_Page || aPage < 1 || aPage > Get_PageCount()) return;
    aCanvas.save();
    // nothing of the page reaches into the margins: its texts stop short of the edge
    aCanvas.setClipRect(aArea, Qt::IntersectClip);
    aCanvas.setPen(Qt::black);
    aCanvas.setBrush(Qt::NoBrush);
    // QRect's right() and bottom() are the last pixels inside, hence the + 1: an area 100 wide
    // from 0 has right() 99 and becomes Right 100.
    Draw_Page(aCanvas, aPage, MakeRect(aArea.left(), aArea.top(), aArea.right() + 1, aArea.bottom() + 1));
    aCanvas.restore();
}

void TKPSystemPrintJob::Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R)
{
    Draw_Title(aCanvas, R);
    if (aPage == 1) Draw_Blocks(aCanvas, R);
}

void TKPSystemPrintJob::Draw_Title(QPainter& aCanvas, const TIntRect& R)
{
    aCanvas.setFont(FFont);
    FLineHeight = GetLineHeight(aCanvas, 30);
    DrawSystemReportTitle(FSystem, aCanvas, R.Left, R.Top + FLineHeight);
    FRTop = R;
    FRTop.Bottom = R.Top + 3 * FLineHeight;
}

void TKPSystemPrintJob::Draw_Blocks(QPainter& aCanvas, const TIntRect& R)
{
    FRPos = R;
    FRPos.Top = FRTop.Bottom;
    Draw_ReportBlocks(FSystem, aCanvas, FLineHeight, FRPos);
}

int32_t SystemPrintJobCode(TKPSystemTypes aKind)
{
    // The codes index PrintStr::SJobListTexts, so both must keep the same order: 2 picks "Lyn
    // Arrays: %s".
    switch (aKind) {
    case kps_LynArray: return 2;
    case kps_QRTCluster: return 3;
    case kps_LynHorizArray: return 4;
    case kps_CombiArray: return 5;
    case kps_LynSubArray: return 6;
    case kps_LynSubHorizArray: return 7;
    case kps_QRTClusterSubs: return 8;
    case kps_SingleSpeaker: return 9;
    case kps_KdArray: return 10;
    case kps_WedgeArray: return 11;
    default: return -1;
    }
}

QString PrintJobListText(int32_t aCode, const QString& aSystemLabel)
{
    // The -1 of a kind without pages ends here with an empty text.
    if (aCode < 0 || aCode >= int32_t(std::size(PrintStr::SJobListTexts))) return QString();
    const QString t = ResStr(PrintStr::SJobListTexts[aCode]);
    return t.contains(QStringLiteral("%s")) ? Format(t, {aSystemLabel}) : t;
}
