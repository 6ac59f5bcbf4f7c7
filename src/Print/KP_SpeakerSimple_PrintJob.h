#pragma once

// The one-page report of a single speaker: title, report blocks and the
// "SPEAKER" section with its rotations, coverage and horizontal coverage.
// The wedge and the horizontal line array replace or extend the section.

#include "KP_System_PrintJob.h"

class TKPSystemSpeakerSimplePrintJob : public TKPSystemPrintJob
{
public:
    using TKPSystemPrintJob::TKPSystemPrintJob;
    const TIntRect& Get_RSpeakerInfo() const { return FRSpeakerInfo; }

protected:
    void Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R) override;
    /// The speaker section from FRSpeakerInfo's top; y is the line to write next.
    virtual void Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y);
    /// A label (cleaned unless aClean is false) and its value in the second column.
    void Draw_InfoLine(QPainter& aCanvas, const TIntRect& R, int32_t& y, const QString& aLabel, const QString& aValue,
                       bool aClean = true);

    TIntRect FRSpeakerInfo{};
};
