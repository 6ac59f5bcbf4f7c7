#pragma once

// The report of a monitor wedge array: the speaker section holds the
// quantity only.

#include "KP_SpeakerSimple_PrintJob.h"

class TKPSystemWedgePrintJob : public TKPSystemSpeakerSimplePrintJob
{
public:
    using TKPSystemSpeakerSimplePrintJob::TKPSystemSpeakerSimplePrintJob;

protected:
    void Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y) override;
};
