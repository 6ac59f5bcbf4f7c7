/*
 * Prints a single page with a heading and, when a drawing callback was given, a rendered picture
 * below it. DrawArea ignores other pages and area kinds, and its save and restore keep the clip,
 * font and pen from reaching the caller's later drawing.
 */
#include "KP_Venue_PrintJob.h"

#include "Print_ResStr.h"

#include "KP_System_PrintJob.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

TKPVenuePrintJob::TKPVenuePrintJob(TDrawToBitmap aDrawGLForm)
    : FDrawGLForm(std::move(aDrawGLForm)), FFont(QStringLiteral("Arial"), 10)
{
}

void TKPVenuePrintJob::DrawArea(QPainter& aCanvas, int32_t aPage, const QRect& aArea, TPrintAreaKinds aKind)
{
    if (aKind != pak_Page || aPage != 1) return;
    const TIntRect R = MakeRect(aArea.left(), aArea.top(), aArea.right() + 1, aArea.bottom() + 1);
    aCanvas.save();
    aCanvas.setClipRect(aArea, Qt::IntersectClip);
    Draw_Page(aCanvas, R);
    aCanvas.restore();
}

void TKPVenuePrintJob::Draw_Page(QPainter& aCanvas, const TIntRect& R)
{
    aCanvas.setFont(FFont);
    aCanvas.setPen(Qt::black);
    FLineHeight = GetLineHeight(aCanvas, 30);
    PrintTextOut(aCanvas, R.Left, R.Top + FLineHeight, ResStr(PrintStr::SVenue));
    FRTop = R;
    FRTop.Bottom = R.Top + 3 * FLineHeight;
    // Cleared first, so that a page drawn without a callback does not report the place of an
    // earlier picture.
    FRPicture = {};
    if (!FDrawGLForm) return;
    // the picture has the frame's shape, so that the view fills the frame
    FRPicture =
        PrintRenderedPicture(aCanvas, MakeRect(R.Left, FRTop.Bottom, R.Right, R.Bottom), BitmapSize, FDrawGLForm);
}
