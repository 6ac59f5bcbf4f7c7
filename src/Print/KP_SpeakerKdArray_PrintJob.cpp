/*
 * Prints the array's information lines as a two-column table under the speakers heading.
 */
#include "KP_SpeakerKdArray_PrintJob.h"

#include "Print_ResStr.h"

#include "KP_System_KdArray_Base.h"
#include "KP_System_PrintJob.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

void TKPSystemSpeakerKdArrayPrintJob::Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y)
{
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SSpeakers), QString());
    QStringList lines;
    // For another class of system the list stays empty and only the heading is printed.
    if (auto* kd = dynamic_cast<const TKPSystemKdArrayBase*>(&FSystem)) kd->Get_InfoForPrinting(lines);
    for (QString& line : lines) line.replace(QLatin1Char('='), QLatin1Char('\t'));
    // the lines narrow to the page's width, keeping their spacing
    FitTabbedLines(aCanvas, 20, lines, R.Right - R.Left);
    for (const QString& line : lines) {
        CanvasTabbedTextOut(aCanvas, R.Left, y, 20, line);
        y += FLineHeight;
    }
    // The fitting above may leave a narrower font on the canvas.
    aCanvas.setFont(FFont);
}
