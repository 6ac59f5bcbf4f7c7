#include "KP_SpeakerWedge_PrintJob.h"

#include "KP_System_WedgeCluster.h"

void TKPSystemWedgePrintJob::Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y)
{
    Draw_InfoLine(aCanvas, R, y, QStringLiteral("SPEAKER"), QString());
    int32_t num = 0, maxNum = 0;
    if (auto* wedge = dynamic_cast<const TKPSystemWedgeArray*>(&FSystem)) wedge->Get_Param(num, maxNum);
    Draw_InfoLine(aCanvas, R, y, QStringLiteral("Quantity"), QString::number(num), false);
}
