/*
 * Turns the settings record of a horizontal sub row into calculation parameters, stores it in a
 * stream and reads it back, and builds the rows of the delay grid. The write and read functions
 * form a pair whose field order has to stay the same. The functions keep no state between calls.
 */
#include "KP_LynSubsHoriz_Page.h"

#include "Editors_ResStr.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "Platform/Exception.h"
#include "W_Math0.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <cmath>

double HorizSubBandFrequ(TKPFrequSubTypes aType)
{
    // Indexed by the enum value, so the table needs one entry for each value up to kpfs_125, in
    // the same order.
    static const double f[] = {31.5, 40, 50, 63, 80, 100, 125};
    return aType <= kpfs_125 ? f[aType] : 80;
}

TKPContourParamRec HorizSubContourParams(const TKPContourParamHorizSubsRec& aRec)
{
    TKPContourParamRec p;
    InitContourParamRec(p);
    p.AnalysisType = cat_DirectSound;
    p.Frequ = HorizSubBandFrequ(aRec.FrequType);
    p.EdgeLength = aRec.EdgeLength;
    p.DirectSoundType = aRec.IsBroadBand ? cdst_BroadBand : cdst_FrequBands;
    p.DirectSoundBroadBandType = cdsbb_Sub;
    p.DirectSoundFrequBandIntType = cdsi_SingleFrequ;
    p.DirectSoundSPLMaxType = aRec.SPLMaxType;
    p.DirectSoundSPLRangeType = aRec.SPLRangeType;
    return p;
}

void WriteHorizSubPageState(TWStreamer& S, const TKPContourParamHorizSubsRec& aRec,
                            const std::function<void(TWStreamer&)>& aView)
{
    S.WriteBegin(2);
    S.WriteType(aRec.FrequType);
    S.WriteType(aRec.SPLMaxType);
    S.WriteType(aRec.SPLRangeType);
    S.WriteZahl(aRec.EdgeLength);
    // The reader needs a matching aView, because the broadband flag follows directly. With the
    // flag last, the fields before it keep the order of version 1.
    if (aView) aView(S);
    S.WriteBoolean(aRec.IsBroadBand);
    S.WriteEnd();
}

void ReadHorizSubPageState(TWStreamer& S, TKPContourParamHorizSubsRec& aRec,
                           const std::function<void(TWStreamer&)>& aView)
{
    // Reading goes into a copy that replaces aRec only after ReadEnd, so an exception on the way
    // leaves aRec unchanged.
    TKPContourParamHorizSubsRec r = aRec;
    const int32_t v = S.ReadBegin(2);
    S.ReadType(r.FrequType);
    S.ReadType(r.SPLMaxType);
    S.ReadType(r.SPLRangeType);
    S.ReadZahl(r.EdgeLength);
    if (r.FrequType > kpfs_125 || r.SPLMaxType > cdssm_80 || r.SPLRangeType > cdssr_20 ||
        !std::isfinite(r.EdgeLength))
        throw EKTSystem(1008);
    // Runs after the range checks, so damaged settings raise before the view reads anything.
    if (aView) aView(S);
    r.IsBroadBand = false;
    if (v >= 2) S.ReadBoolean(r.IsBroadBand);
    S.ReadEnd();
    aRec = r;
}

QString HorizSubStartRefusal(bool aCalcRunning, bool aHasPlane)
{
    if (aCalcRunning) return ResStr(EditorStr::SMapCalculating);
    if (!aHasPlane) return ResStr(EditorStr::SNoObservationPlane);
    return QString();
}

std::vector<TLynSubsDelayRow> LynSubsHorizDelayRows(const TKPSystemLynArraySubs_Horiz& aSystem)
{
    const int32_t n = aSystem.Get_NumSpeakers();
    // The clamp keeps a negative count from becoming a huge size_t.
    std::vector<TLynSubsDelayRow> rows(size_t(std::max(n, 0)));
    const QString radiation = aSystem.Get_RadiationDirectionStr();
    for (int32_t i = 0; i < n; ++i) {
        TLynSubsDelayRow& r = rows[size_t(i)];
        r.Sub = i;
        r.Number = QString::number(i + 1);
        r.Delay = ZahlToStrFixed(aSystem.Get_IndividualDelay(i) * 1000, 2);
        r.Radiation = radiation;
        r.Shade = IsEven(aSystem.Get_SpeakerIndex_Effective(i)) ? LynSubsShadeEven : LynSubsShadeOdd;
    }
    return rows;
}
