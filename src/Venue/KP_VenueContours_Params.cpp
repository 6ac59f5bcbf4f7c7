/*
 * Translates between the project's map-parameter record and the plain integers the window's
 * controls hold. VenueContoursChoiceOf reads a record into a choice and VenueContoursParamOf
 * writes a choice over a copy of a record; both address bands by their index in one list shared by
 * all callers. VenueContoursEnabling is consulted on the way back, so that the band and the two
 * step settings are written only while their controls apply.
 */
#include "KP_VenueContours_Params.h"

#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>

const std::vector<TKPVenueContoursBand>& VenueContoursBands()
{
    // Filled once, on the first call; the initialisation is thread-safe and the returned reference
    // stays valid for the rest of the program.
    static const std::vector<TKPVenueContoursBand> bands = [] {
        std::vector<TKPVenueContoursBand> out;
        const int32_t first = OctBandIndexOfFreq(oct_3, 31.5);
        const int32_t last = OctBandIndexOfFreq(oct_3, 16000);
        for (int32_t i = first; i <= last; ++i) {
            const double f = OctBandCenterFreq(oct_3, i);
            // The tag keeps tenths of a hertz: a centre of 31.5 gives 315, and Frequ() turns it
            // back into 31.5.
            out.push_back({ValueToUnitStr(f, 2, ut_Frequency), static_cast<int32_t>(std::lround(f * 10))});
        }
        return out;
    }();
    return bands;
}

int VenueContoursBandOfFrequ(double aFrequ)
{
    const auto& bands = VenueContoursBands();
    for (size_t i = 0; i < bands.size(); ++i)
        if (bands[i].Frequ() >= aFrequ) return static_cast<int>(i);
    // Reached when f lies above the last band: the choice then falls to the first band, not to the
    // nearest one.
    return 0;
}

int TransparencyOfAlpha(double aAlpha)
{
    // Alpha 0.7 gives position 30. Alpha 0.1 gives 90, which is limited to 80, so the way back
    // yields 0.2.
    const int pos = static_cast<int>(std::lround((1 - aAlpha) * 100));
    return std::clamp(pos, 0, VenueContoursTransparencyMax);
}

double AlphaOfTransparency(int aPosition) { return 1 - aPosition * 0.01; }

TKPVenueContoursChoice VenueContoursChoiceOf(const TKPContourParamRec& aParam)
{
    // A copy, so that the signal correction does not reach the caller's record.
    TKPContourParamRec p = aParam;
    CorrectDirectSoundSignalType(p.DirectSoundType, p.DirectSoundBroadBandType, p.DirectSoundSignalType);
    TKPVenueContoursChoice c;
    c.Analysis = static_cast<int>(p.AnalysisType);
    c.TestSignal = static_cast<int>(p.DirectSoundSignalType);
    c.DirectSoundType = static_cast<int>(p.DirectSoundType);
    c.Band = VenueContoursBandOfFrequ(p.Frequ);
    c.FrequBandIntType = static_cast<int>(p.DirectSoundFrequBandIntType);
    c.BroadBandType = static_cast<int>(p.DirectSoundBroadBandType);
    c.BroadbandOcts = static_cast<int>(p.DirectSoundBroadbandOctType);
    c.SPLMax = static_cast<int>(p.DirectSoundSPLMaxType);
    c.SPLStep = static_cast<int>(p.DirectSoundSPLStepType);
    c.AmplStep = static_cast<int>(p.AmplStepType);
    // The sign is lost here: a stored -6 is shown as 6, and VenueContoursParamOf writes 6 back.
    c.Headroom = std::fabs(p.DirectSoundSPLHeadroom);
    c.EdgeLength = p.EdgeLength;
    c.Shadowing = p.Shadowing;
    c.Transparency = TransparencyOfAlpha(p.Alpha);
    return c;
}

TKPContourParamRec VenueContoursParamOf(const TKPContourParamRec& aProject, const TKPVenueContoursChoice& aChoice)
{
    // Starting from the project's record carries through the fields that no control shows.
    TKPContourParamRec p = aProject;
    const TKPVenueContoursChoice& c = aChoice;
    p.AnalysisType = static_cast<TKPContourAnalysisTypes>(c.Analysis);
    p.DirectSoundType = static_cast<TKPContourDirectSoundTypes>(c.DirectSoundType);
    p.DirectSoundFrequBandIntType = static_cast<TKPContourDirectSoundFrequBandIntTypes>(c.FrequBandIntType);
    p.DirectSoundBroadBandType = static_cast<TKPContourDirectSoundBroadBandTypes>(c.BroadBandType);
    p.DirectSoundBroadbandOctType = static_cast<TKPContourDirectSoundBroadbandOctTypes>(c.BroadbandOcts);
    p.DirectSoundSPLMaxType = static_cast<TKPContourDirectSoundSPLMaxTypes>(c.SPLMax);
    p.DirectSoundSignalType = static_cast<TKPContourDirectSoundSignalTypes>(c.TestSignal);
    p.DirectSoundSPLHeadroom = c.Headroom;
    const TKPVenueContoursEnabling e = VenueContoursEnabling(c.Analysis, c.DirectSoundType);
    if (e.SPLStepVisible) p.DirectSoundSPLStepType = static_cast<TKPContourDirectSoundSPLStepTypes>(c.SPLStep);
    if (e.AmplStepVisible) p.AmplStepType = static_cast<TKPContourAmplStepTypes>(c.AmplStep);
    const auto& bands = VenueContoursBands();
    // With an index outside the list the project's frequency stays.
    if (e.Bands && c.Band >= 0 && c.Band < static_cast<int>(bands.size()))
        p.Frequ = bands[static_cast<size_t>(c.Band)].Frequ();
    p.EdgeLength = c.EdgeLength;
    p.Shadowing = c.Shadowing;
    p.Alpha = AlphaOfTransparency(c.Transparency);
    return p;
}

TKPVenueContoursEnabling VenueContoursEnabling(int aAnalysis, int aDirectSoundType)
{
    TKPVenueContoursEnabling e;
    const bool direct = aAnalysis == 0;
    e.DirectSoundType = e.SPLMax = e.Headroom = direct;
    // Type 0 works with single bands, type 1 with broad bands; another type enables neither group.
    e.Bands = e.BandWidth = direct && aDirectSoundType == 0;
    e.BroadBand = e.BroadbandOcts = direct && aDirectSoundType == 1;
    e.SPLStepVisible = direct;
    e.AmplStepVisible = aAnalysis >= 1 && aAnalysis <= 3;
    return e;
}

bool VenueContoursSignalWarning(const TKPVenueContoursChoice& aChoice)
{
    return aChoice.Analysis == 0 && aChoice.DirectSoundType == 1 && aChoice.TestSignal == cdsst_PinkNoise268 &&
           (aChoice.BroadBandType == cdsbb_MIF || aChoice.BroadBandType == cdsbb_Sub);
}
