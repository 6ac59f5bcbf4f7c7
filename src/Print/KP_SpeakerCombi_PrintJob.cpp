#include "KP_SpeakerCombi_PrintJob.h"

#include "KP_DialogServices.h"
#include "W_ProcsCanvas.h"

#include <QImage>

TKPSystemCombiPrintJob::TKPSystemCombiPrintJob(TKPPrintSystemForm& aForm)
    : TKPSystemSpeakerSimplePrintJob(aForm.Get_System()), FMainForm(aForm)
{
}

void TKPSystemCombiPrintJob::Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y)
{
    QString configuration, angle, coverage;
    QImage picture;
    FMainForm.Get_PrintParameter(configuration, angle, coverage, &picture);
    FRPicture = {};
    if (!picture.isNull()) {
        // fitted with its aspect ratio into the right half below the blocks
        // (at its own pixel size it would shrink to a stamp on a printer)
        const int32_t q = (R.Left + R.Right) / 4;
        FRPicture = FitRectAspect(MakeRect(2 * q, y, R.Right, R.Bottom), MakeRect(0, 0, picture.width(), picture.height()), false);
        CanvasStretchDIB(aCanvas, FRPicture, picture);
    }
    Draw_InfoLine(aCanvas, R, y, QStringLiteral("CONFIGURATION"), QString());
    Draw_InfoLine(aCanvas, R, y, QStringLiteral("Configuration"), configuration);
    Draw_InfoLine(aCanvas, R, y, QStringLiteral("Coverage"), coverage);
    Draw_InfoLine(aCanvas, R, y, QStringLiteral("(seen from vertical position, b-t x l-r)"), QString());
}
