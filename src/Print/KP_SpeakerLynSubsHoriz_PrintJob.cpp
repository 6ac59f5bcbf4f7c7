/*
 * Prints the two fixed pages of a horizontal sub array. Draw_Page puts the title on both, then the
 * report blocks and the venue picture on page one and Draw_Design on page two. The design block
 * takes its values from the system, while the print window decides which optional entries appear
 * and supplies the delay lines. The rectangles of the printed parts are kept in fields as drawing
 * goes on.
 */
#include "KP_SpeakerLynSubsHoriz_PrintJob.h"

#include "Print_ResStr.h"

#include "HW_Utils.h"
#include "KP_Common.h"
#include "KP_DialogServices.h"
#include "KP_Print_Utils.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "W_ProcsCanvas.h"
#include "W_Strings.h"

#include <QImage>

TKPSystemLynSubsHorizPrintJob::TKPSystemLynSubsHorizPrintJob(TKPPrintSystemForm& aForm)
    : TKPSystemPrintJob(aForm.Get_System()), FForm(aForm)
{
}

void TKPSystemLynSubsHorizPrintJob::Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R)
{
    Draw_Title(aCanvas, R);
    if (aPage == 1) {
        // The blocks come first, as the picture's frame begins at FRPos.Bottom and takes the rest
        // of the page.
        Draw_Blocks(aCanvas, R);
        // the picture takes the frame's shape and fills it
        FRPicture = PrintRenderedPicture(aCanvas, MakeRect(R.Left, FRPos.Bottom, R.Right, R.Bottom), 1500,
                                         [this](QImage& aBitmap) { return FForm.Print_DrawVenue(aBitmap); });
    } else {
        Draw_Design(aCanvas, R);
    }
}

void TKPSystemLynSubsHorizPrintJob::Draw_Design(QPainter& aCanvas, const TIntRect& R)
{
    const int32_t LH = FLineHeight;
    // A quarter of the sum of both edges, so 2 * q is the centre of the page. With edges at 200
    // and 2000, q is 550: labels stand at 200 and 1100, their values at 750 and 1650.
    const int32_t q = (R.Left + R.Right) / 4;
    const auto* subs = dynamic_cast<const TKPSystemLynArraySubs_Horiz*>(&FSystem);
    TKPRadiationTypes radiation = kprad_Omni;
    int32_t num = 0, maxUnits = 0;
    TLynSteeringGroupTypes group = hwsg_None;
    double steering = 0, length = 0, sampling = 0, cabDistance = 0, frequLimit = 0;
    TKPHorizSubRec params;
    if (subs != nullptr) {
        subs->Get_Param(radiation, num, maxUnits, group, steering, params);
        subs->Get_ReportParams(length, sampling, cabDistance, frequLimit);
    }
    FRClusterDesign = R;
    FRClusterDesign.Top = FRTop.Bottom + 2 * LH;
    int32_t y = FRClusterDesign.Top;
    PrintTextOut(aCanvas, R.Left, y, ResStr(PrintStr::SSubArrayDesign));
    y += LH;
    // y is captured by reference, so each call writes on the line reached so far.
    auto pair = [&](int32_t x, const QString& aLabel, const QString& aValue) {
        PrintTextOut(aCanvas, x, y, StripLabelStr(aLabel));
        PrintTextOut(aCanvas, x + q, y, StripLabelStr(aValue));
    };
    // Either entry may be left out, but the line is used up anyway and the rows below keep their
    // places.
    if (FForm.Print_HasRadiationType())
        pair(R.Left, ResStr(PrintStr::SRadiationType), ResStr(RadiationTypeStrs[radiation]));
    if (FForm.Print_HasIndivCardio())
        pair(2 * q, ResStr(PrintStr::SCardioFRBA), ResStr(IndivCardioClusterTypeNames[params.IndividualCardioType]));
    y += LH;
    pair(R.Left, ResStr(PrintStr::SSteeringGroup), ResStr(SteeringGroupTypeCaptions[group]));
    pair(2 * q, ResStr(PrintStr::SQuantityOfSpeakers), QString::number(num));
    y += LH;
    pair(R.Left, ResStr(PrintStr::SBeamSteering), AngleToStr(steering));
    pair(2 * q, ResStr(PrintStr::SQuantityOfRows), QString::number(params.NumStacked));
    y += LH;
    pair(R.Left, ResStr(PrintStr::SBeamWidth), AngleToStr(params.BeamWidthAngle));
    // Limits the index to the three position texts; a value of 5 prints the third one.
    const uint32_t anchor = std::min<uint32_t>(params.PosAnchorType, 2);
    pair(2 * q, ResStr(PrintStr::SArrayPosition), ResStr(PrintStr::SArrayPositions[anchor]));
    y += LH;
    pair(R.Left, ResStr(PrintStr::SArrayLength), LengthToStr(length, true));
    pair(2 * q, ResStr(PrintStr::SCenterToCenter), LengthToStr(sampling, true));
    y += LH;
    pair(R.Left, ResStr(PrintStr::SSideToSide), LengthToStr(cabDistance, true));
    pair(2 * q, ResStr(PrintStr::SFrequencyLimit), ValueToUnitStr(frequLimit, 2, ut_Frequency));
    y += LH;
    // The design area ends here, before the two empty lines and the delay list.
    FRClusterDesign.Bottom = y;

    // the delays, 2 points smaller when they do not fit
    y += 2 * LH;
    QStringList lines;
    FForm.Print_Delays(lines);
    PrintTextOut(aCanvas, R.Left, y, ResStr(PrintStr::SHorizSubArray));
    y += LH;
    int32_t lh = LH;
    // The inner maximum keeps a line height of zero from dividing by zero.
    if (lines.size() - 2 >= (R.Bottom - y) / std::max(1, LH)) {
        QFont f = aCanvas.font();
        f.setPointSizeF(std::max(1.0, f.pointSizeF() - 2));
        aCanvas.setFont(f);
    }
    FitTabbedLines(aCanvas, 20, lines, R.Right - R.Left);
    // The row height is measured again only when shrinking or fitting has changed the font;
    // otherwise the page's own height stays.
    if (aCanvas.font() != FFont) lh = GetLineHeight(aCanvas, 30);
    for (const QString& line : lines) {
        CanvasTabbedTextOut(aCanvas, R.Left, y, 20, line);
        y += lh;
    }
    aCanvas.setFont(FFont);
    // The top is that of the list's heading; the bottom lies one normal line below the last delay.
    FRSubsList = MakeRect(R.Left, FRClusterDesign.Bottom + 2 * LH, R.Right, y + LH);
}
