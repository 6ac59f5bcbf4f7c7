/*
 * Replaces the speaker section with a heading and one quantity line, which reads 0 for a system
 * that is no wedge array, as num keeps its start value.
 */
#include "KP_SpeakerWedge_PrintJob.h"

#include "Print_ResStr.h"

#include "KP_System_WedgeCluster.h"
#include "W_Strings.h"

void TKPSystemWedgePrintJob::Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y)
{
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SSpeaker), QString());
    int32_t num = 0, maxNum = 0;
    if (auto* wedge = dynamic_cast<const TKPSystemWedgeArray*>(&FSystem)) wedge->Get_Param(num, maxNum);
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SQuantity), QString::number(num), false);
}
