#pragma once

// What the "Venue Contours" window shows of the map parameters, without the
// window: the choices of its controls read from and written into the
// project's record, its band list, the transparency track bar, which
// controls a choice enables, and the signal warning on Start.

#include "KP_Utils.h"

#include <QString>

#include <vector>

/// The controls' state; indexes are the enumerators of the record's fields.
struct TKPVenueContoursChoice
{
    int Analysis = 0;            ///< 0..2; 3 (immersive) shows no item
    int TestSignal = 1;
    int DirectSoundType = 0;
    int Band = 0;                ///< index into VenueContoursBands
    int FrequBandIntType = 0;
    int BroadBandType = 0;
    int BroadbandOcts = 0;
    int SPLMax = 0;
    int SPLStep = 0;
    int AmplStep = 0;
    double Headroom = 0;         ///< dB, as shown (absolute value)
    double EdgeLength = 0;       ///< display unit; 0 = automatic
    bool Shadowing = false;
    int Transparency = 0;        ///< track bar, 0..80
};

/// Which controls the analysis and the direct-sound type enable.
struct TKPVenueContoursEnabling
{
    bool DirectSoundType = false, SPLMax = false, Headroom = false;
    bool Bands = false, BandWidth = false;
    bool BroadBand = false, BroadbandOcts = false;
    bool SPLStepVisible = false, AmplStepVisible = false;
};

struct TKPVenueContoursBand
{
    QString Text;   ///< "31.5 Hz" ... "16 kHz"
    int32_t Tag = 0;   ///< Round(frequency x 10)
    double Frequ() const { return Tag * 0.1; }
};

inline constexpr int VenueContoursTransparencyMax = 80;

/// The 1/3-octave bands from 31.5 Hz to 16 kHz.
const std::vector<TKPVenueContoursBand>& VenueContoursBands();
/// The first band at or above f; the first band when none is.
int VenueContoursBandOfFrequ(double aFrequ);
int TransparencyOfAlpha(double aAlpha);
double AlphaOfTransparency(int aPosition);

/// The window's choices for the project's record (the signal corrected for
/// the MIF and LF broad bands).
TKPVenueContoursChoice VenueContoursChoiceOf(const TKPContourParamRec& aParam);
/// The record a Start hands on: the project's with the choices written in;
/// the band only while the band list is enabled, the step of the analysis
/// shown only.
TKPContourParamRec VenueContoursParamOf(const TKPContourParamRec& aProject, const TKPVenueContoursChoice& aChoice);
TKPVenueContoursEnabling VenueContoursEnabling(int aAnalysis, int aDirectSoundType);
/// True when Start must say that pink noise is used for dB MIF and dB LF.
bool VenueContoursSignalWarning(const TKPVenueContoursChoice& aChoice);
