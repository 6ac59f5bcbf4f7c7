/*
 * Delays and places a floor row of subs from an entered size, a beam width and a steering angle.
 * Update_Size turns the entered size into lengths in metres kept in the parameters; the spacing,
 * the beam-forming points and the frequency limit all read those lengths, so a changed size takes
 * effect only with the next Setup. Setup therefore runs in a fixed order: lengths, delays, then
 * the drawn row with its pattern of front and back units.
 */
#include "KP_System_LynArraySubs_Horiz.h"

#include "KP_Filer.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t LynSubsHorizVersion = 1;

} // namespace

TKPSystemLynArraySubs_Horiz::TKPSystemLynArraySubs_Horiz(TKPProtoLynArray* aPrototype)
    : TKPSystemLynArraySubs_Base(kps_LynSubHorizArray, aPrototype)
{
    FNumSpeakersPerRow = 5;
    FSteeringAngle = 0;
    InitHorizSubRec(FParams);
    if (const TKPProtoSpeaker* sp = Get_Prototype_Speaker())
        FParams.RadiationType = FirstRadiationType(sp->FRadiation.RadiationSet);
    // The cabinet size along the row depends on the radiation type, so the lengths are worked out
    // last.
    Update_Size();
}

// ================================================================ stream

void TKPSystemLynArraySubs_Horiz::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemLynArraySubs_Base::StreamWriter(S, aIncludeContours);
    S.WriteBegin(LynSubsHorizVersion);
    S.WriteInt(FNumSpeakersPerRow);
    S.WriteType(FSteeringGroupType);
    S.WriteZahl(FSteeringAngle);
    S.WriteString(FSetupIDStr);
    WriteHorizSubRec(FParams, S);
    S.WriteEnd();
}

void TKPSystemLynArraySubs_Horiz::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemLynArraySubs_Base::StreamReader(S);
    S.ReadBegin(LynSubsHorizVersion);
    Read_NumSpeakersPerRow(S);
    S.ReadEnum(FSteeringGroupType, hwsg_By4 + 1);
    S.ReadZahl(FSteeringAngle);
    S.ReadString(FSetupIDStr);
    // Reading goes into a copy that is stored only after the stack height has passed, so a
    // rejected height never reaches the parameters.
    TKPHorizSubRec params = FParams;
    ReadHorizSubRec(S, params);
    // the drawn row allocates per stacked unit too
    if (params.NumStacked > LynArrayMaxCabinets) S.CheckReadCount(-1, 1);
    FParams = params;
    S.ReadEnd();
    Fixup_AfterRead();
}

// ================================================================ set-up and parameters

void TKPSystemLynArraySubs_Horiz::Update_Size()
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    const double cab = sp != nullptr ? DimForAngle(sp->FCabinet.Dim, RadiationTypeAngle(FParams.RadiationType)) : 0.0;
    Set_HorizSubSize(FNumSpeakersPerRow, cab, FParams);
}

void TKPSystemLynArraySubs_Horiz::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    // The delays use the sampling distance, so the lengths have to be renewed before them;
    // otherwise they would follow the previous size or radiation type.
    Update_Size();
    Calc_IndividualDelays();
    TKPDrawGL_LynArray_Subs* draw = Get_DrawLynArraySubs();
    if (draw == nullptr) return;
    draw->Setup(FPrototype, Get_Prototype_Speaker(), FNumSpeakersPerRow, Get_NumStacked(),
                RadiationTypeAngle(FParams.RadiationType),
                LengthFromSI(HorizSubAnchorOffset(FParams, FNumSpeakersPerRow)),
                LengthFromSI(FParams.SamplingDistance), Calc_IndividualCardioMatrix(),
                FPrototype != nullptr && FPrototype->Has_IndividualCardio(), FIsDialog, Get_Setup());
}

void TKPSystemLynArraySubs_Horiz::Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits)
{
    TKPSystemBase::Convert_Units(ConvertToUnits, CurrUnits);
    // The entered size is in the display unit and has to follow it. The derived lengths are in
    // metres and must not be converted here.
    ConvertLengthUnits(ConvertToUnits, CurrUnits, FParams.SizeInput);
}

int32_t TKPSystemLynArraySubs_Horiz::Get_CardioSideSign() const { return RadiationTypeSign(FParams.RadiationType); }

int32_t TKPSystemLynArraySubs_Horiz::Get_NumStacked() const { return std::max(FParams.NumStacked, 1); }

double TKPSystemLynArraySubs_Horiz::Get_SpeakerSpacing() const { return FParams.SamplingDistance; }

// Subs of one steering group share a point, as the place is the group's index times the group
// spacing. Five single subs 2.5 m apart lie at 0 to 10 m; anchored at the center y runs from -5 to
// 5, at the right from -10 to 0, otherwise from 0 to 10.
bool TKPSystemLynArraySubs_Horiz::Calc_BeamFormingPoint(int32_t aIndex, T2Vector& aPoint) const
{
    aPoint = T2Vector{0, 0};
    if (FParams.BeamWidthAngle == 0) return false;
    const int32_t G = Get_NumSteeringGroups();
    const double spacing = Get_SpeakerSpacing() * Get_SteeringGroupSize();
    const double e = Get_SpeakerIndex_Effective(aIndex) * spacing;
    double y = e;
    if (FParams.PosAnchorType == hspa_center) y = e - spacing * (G - 1) / 2.0;
    else if (FParams.PosAnchorType == hspa_right) y = e - spacing * (G - 1);
    const double theta = FParams.BeamWidthAngle / 2.0 * WConst::Pi / 180.0;
    double x = 0;
    switch (FParams.SteeringModeType) {
    case hssm_ContourCurved: {
        // a circle through the row's ends; a row of no length bends nothing
        const double R = (FParams.ArrayLength / 2.0) / std::sin(theta);
        if (std::isfinite(R) && R != 0) x = R * (1 - std::cos(ArcSinSafe(y / R)));
        break;
    }
    case hssm_ContourFlat: {
        // two straight flanks; a beam of 180 degrees or a whole turn has no finite slope
        const double h = 1.0 / std::cos(WConst::PiHalf - theta);
        // s is the size of the cotangent of theta, so x follows a hyperbola whose flanks approach
        // straight lines. At 30 degrees s is 1.73: y = 0 gives x = 2 and y = 5 m gives 3.51, a lag
        // of 1.51 m between them. The common 2 drops out when Calc_IndividualDelays takes off the
        // smallest delay.
        const double s = std::sqrt(h * h - 1);
        if (std::isfinite(s) && s != 0) {
            const double q = y / (2 * s);
            x = 2 * std::sqrt(q * q + 1);
        } else {
            x = 2;
        }
        break;
    }
    default: break;
    }
    aPoint = T2Vector{x, y};
    return true;
}

double TKPSystemLynArraySubs_Horiz::Get_SpeakerPos(int32_t aIndex) const
{
    if (Get_NumSteeringGroups() < 2) return 0;
    double d = Calc_SteeringDelay(aIndex);
    T2Vector p;
    // The lag in metres becomes a delay through the speed of sound: 1.34 m at 340 m/s is 3.9 ms.
    if (Calc_BeamFormingPoint(aIndex, p)) d += p.x / c_Medium;
    return d;
}

double TKPSystemLynArraySubs_Horiz::Calc_FrequLimit() const
{
    const double c = c_Medium;
    double limit = 1e100;
    bool found = false, havePrev = false;
    T2Vector prev{0, 0};
    for (int32_t i = 0; i < FNumSpeakersPerRow; ++i) {
        T2Vector p;
        if (!Calc_BeamFormingPoint(i, p)) continue;
        if (havePrev) {
            // The steering delay counts as extra lag in metres. The first point goes without it,
            // which changes nothing because the delay of group 0 is 0.
            p.x += Calc_SteeringDelay(i) * c;
            const double d = Distance2Vector(p, prev);
            // coincident points give no limit
            if (d > 0) {
                limit = std::min(limit, c * 0.5 / d);
                found = true;
            }
        }
        prev = p;
        havePrev = true;
    }
    return found ? limit : 0.0;
}

TKPIndividualCardioTypeMatrix TKPSystemLynArraySubs_Horiz::Calc_IndividualCardioMatrix() const
{
    const int32_t n = FNumSpeakersPerRow, rows = Get_NumStacked();
    TKPIndividualCardioTypeMatrix m;
    if (n <= 0) return m;
    const TKPIndivCardioClusterTypes t = FParams.IndividualCardioType;
    // v carries the mounting of the next unit; the BA patterns start with a back-facing unit, the
    // rest with a front-facing one.
    int32_t v = (t == incc_AllBA || t == incc_AltRowByRowBA || t == incc_AltColByColBA || t == incc_AltOneByOneBA)
                    ? int32_t(inc_BA)
                    : int32_t(inc_FR);
    const auto value = [&] { return v == int32_t(inc_BA) ? inc_BA : inc_FR; };
    switch (t) {
    case incc_AllFR:
    case incc_AllBA:
        // one entry for every unit; a row of one sub takes one per stacked unit
        m.assign(size_t(n == 1 ? rows : 1), TKPIndividualCardioTypeVector(1, value()));
        break;
    case incc_AltRowByRowFR:
    case incc_AltRowByRowBA:
        for (int32_t r = 0; r < rows; ++r) {
            if (r > 0) ToggleZeroOne(v);
            m.emplace_back(size_t(n), value());
        }
        break;
    case incc_AltColByColFR:
    case incc_AltColByColBA: {
        TKPIndividualCardioTypeVector row;
        for (int32_t j = 0; j < n; ++j) {
            if (j > 0) ToggleZeroOne(v);
            row.push_back(value());
        }
        m.assign(size_t(rows), row);
        break;
    }
    case incc_AltOneByOneFR:
    case incc_AltOneByOneBA: {
        bool first = true;
        for (int32_t r = 0; r < rows; ++r) {
            TKPIndividualCardioTypeVector row;
            for (int32_t j = 0; j < n; ++j) {
                // The alternation runs on from one stacked row into the next: with five subs the
                // first row ends on its starting mounting and the second begins with the other
                // one.
                if (!first) ToggleZeroOne(v);
                first = false;
                row.push_back(value());
            }
            m.push_back(std::move(row));
        }
        break;
    }
    default: break;
    }
    return m;
}

void TKPSystemLynArraySubs_Horiz::Set_ArraySize(double aValue)
{
    CheckSystemChangeAllowed();
    FParams.SizeInput = aValue;
}

void TKPSystemLynArraySubs_Horiz::Set_SizeInput(double aValue)
{
    CheckSystemChangeAllowed();
    FParams.SizeInput = aValue;
}

// The stored size stays as it is, so a 10 entered as a row length is taken as a centre distance or
// a gap after the change.
void TKPSystemLynArraySubs_Horiz::Set_SizeInputType(TKPHorizSubSizeInputTypes aValue)
{
    CheckSystemChangeAllowed();
    FParams.SizeInputType = aValue;
}

void TKPSystemLynArraySubs_Horiz::Set_BeamWidthAngle(double aValue)
{
    CheckSystemChangeAllowed();
    FParams.BeamWidthAngle = aValue;
}

void TKPSystemLynArraySubs_Horiz::Set_RadiationType(TKPRadiationTypes aValue)
{
    CheckSystemChangeAllowed();
    FParams.RadiationType = aValue;
}

void TKPSystemLynArraySubs_Horiz::Set_IndividualCardioType(TKPIndivCardioClusterTypes aValue)
{
    CheckSystemChangeAllowed();
    FParams.IndividualCardioType = aValue;
}

void TKPSystemLynArraySubs_Horiz::Set_SteeringModeType(TKPHorizSubSteeringModeTypes aValue)
{
    CheckSystemChangeAllowed();
    FParams.SteeringModeType = aValue;
}

void TKPSystemLynArraySubs_Horiz::Set_PosAnchorType(TKPHorizSubPosAnchorTypes aValue)
{
    CheckSystemChangeAllowed();
    FParams.PosAnchorType = aValue;
}

void TKPSystemLynArraySubs_Horiz::Set_NumStacked(int32_t aValue)
{
    CheckSystemChangeAllowed();
    FParams.NumStacked = std::max(aValue, 1);
}

QString TKPSystemLynArraySubs_Horiz::Get_RadiationDirectionStr() const
{
    const TKPRadiationTypes t = FParams.RadiationType;
    return size_t(t) < RadiationTypeStrs.size() ? QString::fromUtf8(RadiationTypeStrs[t]) : QString();
}

void TKPSystemLynArraySubs_Horiz::Get_Param(TKPRadiationTypes& aRadiationType, int32_t& aNumSpeakers,
                                            int32_t& aMaxUnits, TLynSteeringGroupTypes& aSteeringGroupType,
                                            double& aSteeringAngle, TKPHorizSubRec& aParams) const
{
    aRadiationType = FParams.RadiationType;
    aNumSpeakers = FNumSpeakersPerRow;
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    aMaxUnits = item != nullptr ? std::min(item->Get_MaxUnits(kpmu_Standard, false), FPrototype->MaxUnitsArray()) : 0;
    aSteeringGroupType = FSteeringGroupType;
    aSteeringAngle = FSteeringAngle;
    aParams = FParams;
}

void TKPSystemLynArraySubs_Horiz::Get_ReportParams(double& aArrayLength, double& aSamplingDistance,
                                                   double& aCabDistance, double& aFrequLimit) const
{
    // The lengths are those of the last Update_Size, so a size changed since then shows up only
    // after a Setup.
    aArrayLength = LengthFromSI(FParams.ArrayLength);
    aSamplingDistance = LengthFromSI(FParams.SamplingDistance);
    aCabDistance = LengthFromSI(FParams.CabDistance);
    aFrequLimit = Calc_FrequLimit();
}
