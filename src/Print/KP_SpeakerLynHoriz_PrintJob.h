#pragma once

// The report of a horizontal line array: the single speaker's section,
// then the quantity and the angle between the cabinets.

#include "KP_SpeakerSimple_PrintJob.h"

class TKPSystemLynHorizPrintJob : public TKPSystemSpeakerSimplePrintJob
{
public:
    using TKPSystemSpeakerSimplePrintJob::TKPSystemSpeakerSimplePrintJob;

protected:
    void Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y) override;
};
