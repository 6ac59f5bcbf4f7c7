#pragma once

// The report of a Kd column array: "SPEAKERS" and the array's information
// lines, each "=" a tab to the next stop of 20 characters.

#include "KP_SpeakerSimple_PrintJob.h"

class TKPSystemSpeakerKdArrayPrintJob : public TKPSystemSpeakerSimplePrintJob
{
public:
    using TKPSystemSpeakerSimplePrintJob::TKPSystemSpeakerSimplePrintJob;

protected:
    void Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y) override;
};
