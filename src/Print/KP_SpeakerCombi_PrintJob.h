#pragma once

// The report of a combination array: "CONFIGURATION" with the
// configuration and coverage texts of its print window and, when the
// window offers one, its picture on the right.

#include "KP_SpeakerSimple_PrintJob.h"

class TKPPrintSystemForm;

class TKPSystemCombiPrintJob : public TKPSystemSpeakerSimplePrintJob
{
public:
    explicit TKPSystemCombiPrintJob(TKPPrintSystemForm& aForm);
    const TIntRect& Get_RPicture() const { return FRPicture; }

protected:
    void Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y) override;

private:
    TKPPrintSystemForm& FMainForm;
    TIntRect FRPicture{};
};
