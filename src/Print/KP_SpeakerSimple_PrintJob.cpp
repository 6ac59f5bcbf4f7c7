/*
 * Lays out the single page from top to bottom: title, report blocks, then a section of label and
 * value lines. The order matters, because the title sets the font and line height and the blocks
 * set FRPos, whose bottom is where the section starts. One running y goes through the section, and
 * Draw_InfoLine moves it down a line per call. Draw_SpeakerInfo is virtual, so a derived report
 * can swap the section and keep the page around it.
 */
#include "KP_SpeakerSimple_PrintJob.h"

#include "Print_ResStr.h"

#include "KP_Common.h"
#include "KP_Print_Utils.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_SingleSpeaker.h"
#include "Platform/ChoiceItems.h"
#include "W_Strings.h"

void TKPSystemSpeakerSimplePrintJob::Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R)
{
    if (aPage != 1) return;
    Draw_Title(aCanvas, R);
    Draw_Blocks(aCanvas, R);
    FRSpeakerInfo = R;
    FRSpeakerInfo.Top = FRPos.Bottom;
    int32_t y = FRSpeakerInfo.Top;
    Draw_SpeakerInfo(aCanvas, R, y);
    // y now stands on the first unwritten line, so the recorded area ends one blank line below the
    // section.
    FRSpeakerInfo.Bottom = y + FLineHeight;
}

void TKPSystemSpeakerSimplePrintJob::Draw_InfoLine(QPainter& aCanvas, const TIntRect& R, int32_t& y,
                                                   const QString& aLabel, const QString& aValue, bool aClean)
{
    const int32_t q = (R.Left + R.Right) / 4;
    PrintTextOut(aCanvas, R.Left, y, aClean ? StripLabelStr(aLabel) : aLabel);
    if (!aValue.isEmpty()) PrintTextOut(aCanvas, q, y, StripLabelStr(aValue));
    y += FLineHeight;
}

void TKPSystemSpeakerSimplePrintJob::Draw_SpeakerInfo(QPainter& aCanvas, const TIntRect& R, int32_t& y)
{
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SSpeaker), QString());
    double rotCab = 0, rotHorn = 0;
    bool onlyCab = false, onlyHorn = false;
    FSystem.Get_AxialRotation(rotCab, rotHorn, onlyCab, onlyHorn);
    Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SAxialRotation), AngleToStr(rotCab));
    if (!FSystem.Get_AsymHornSet().IsEmpty()) Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SHornRotation), AngleToStr(rotHorn));
    if (auto* single = dynamic_cast<const TKPSystemSingleSpeaker*>(&FSystem)) {
        // the list, not the answer: that only tells whether an entry is a range
        TChoiceItems coverages;
        if (single->Get_SingleSpeakerType() == csp_Coax) single->Get_CoverageAngleStrs(coverages);
        if (!coverages.IsEmpty()) {
            // An index outside the list takes the nearest entry: with 3 coverages, 5 gives entry 2
            // and -1 gives entry 0.
            const int32_t i = std::clamp(single->Get_CoverageIndex(), 0, coverages.Count() - 1);
            Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SCoverage), coverages.Text(i));
            Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SSeenFromSpeaker), QString());
        }
    }
    // the horizontal coverage setting of a speaker or of a horizontal array's cabinets
    int32_t xprIndex = 0;
    // Other system kinds keep index 0 and so print the first text below.
    if (auto* single = dynamic_cast<const TKPSystemSingleSpeaker*>(&FSystem)) xprIndex = single->Get_XPRIndex();
    else if (auto* horiz = dynamic_cast<const TKPSystemLynArray_Horiz*>(&FSystem)) xprIndex = horiz->Get_XPRIndex();
    QString xpr1, xpr2;
    if (FSystem.Get_XPR(0, xpr1, xpr2))
        Draw_InfoLine(aCanvas, R, y, ResStr(PrintStr::SHorCov), xprIndex == 0 ? xpr1 : xpr2, false);
}
