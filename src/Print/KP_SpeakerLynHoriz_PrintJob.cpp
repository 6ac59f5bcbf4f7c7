/*
 * Extends the single speaker's section by two lines, moving y on through each part.
 */
#include "KP_SpeakerLynHoriz_PrintJob.h"

#include "Print_ResStr.h"

#include "KP_Common.h"
#include "KP_System_LynArray_Horiz.h"
#include "W_Strings.h"

void TKPSystemLynHorizPrintJob::Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y)
{
    TKPSystemSpeakerSimplePrintJob::Draw_SpeakerInfo(aCanvas, R, y);
    int32_t num = 0, maxUnits = 0;
    double angle = 0;
    TZahlVector angles;
    // Maximum units and single angles come along but are not printed; if the cast fails, quantity
    // and angle print as zero.
    if (auto* horiz = dynamic_cast<const TKPSystemLynArray_Horiz*>(&FSystem)) horiz->Get_Param(num, maxUnits, angle, angles);
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SQuantity), QString::number(num), false);
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SAngle), AngleToStr(angle), false);
}
