#include "KP_SpeakerCombi_PrintJob.h"

#include "Print_ResStr.h"

#include "KP_DialogServices.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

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
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SConfigurationHeading), QString());
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SConfiguration), configuration);
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SCoverage), coverage);
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SSeenFromVertical), QString());
}
