#pragma once

// The report of a horizontal sub array, always two pages: the report
// blocks with the top view of the venue its editor renders, then the
// "SUB-ARRAY DESIGN" with its delays as "HORIZONTAL SUB-ARRAY".

#include "KP_System_PrintJob.h"

class TKPPrintSystemForm;

class TKPSystemLynSubsHorizPrintJob : public TKPSystemPrintJob
{
public:
    explicit TKPSystemLynSubsHorizPrintJob(TKPPrintSystemForm& aForm);

    /// Both pages whatever the choices.
    void Set_Range(bool, bool, bool) override {}
    int32_t Get_PageCount() const override { return 2; }
    const TIntRect& Get_RPicture() const { return FRPicture; }

protected:
    void Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R) override;

private:
    void Draw_Design(QPainter& aCanvas, const TIntRect& R);

    TKPPrintSystemForm& FForm;
    TIntRect FRClusterDesign{}, FRSubsList{}, FRPicture{};
};
