/*
 * Keeps a one-unit-high column of subs with its radiation type, the mounting of each position, its
 * steering and its rigging settings, and streams them as a versioned block behind the base blocks.
 * The setters store values without recomputing the delays; Setup then derives the delays and hands
 * the drawn column its geometry and mountings. The mounting table has to match the number of subs,
 * so reading, resizing, Setup and the mounting setter all run the same resize.
 */
#include "KP_System_LynArraySubs_Classic.h"

#include "HW_Filer.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"

#include <algorithm>

namespace {

constexpr int32_t LynSubsClassicVersion = 5;
constexpr int32_t LynSubsClassicMechVersion = 1;

} // namespace

TKPSystemLynArraySubs_Classic::TKPSystemLynArraySubs_Classic(TKPProtoLynArray* aPrototype)
    : TKPSystemLynArraySubs_Base(kps_LynSubArray, aPrototype)
{
    if (const TKPProtoSpeaker* sp = Get_Prototype_Speaker()) FRadiationType = FirstRadiationType(sp->FRadiation.RadiationSet);
    // The reset comes first because the product's default settings are laid over it; in the other
    // order they would be lost. Without a product the reset values stay.
    InitLynClassicMechRec(FMechSettings);
    Reset_LastPicLoaded();
    if (aPrototype != nullptr) aPrototype->Setup_DefaultMechSettings(FMechSettings);
}

void TKPSystemLynArraySubs_Classic::AfterLoadProject()
{
    Reset_LastPicLoaded();
    TKPSystemLynArraySubs_Base::AfterLoadProject();
}

// ================================================================ stream

void TKPSystemLynArraySubs_Classic::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemLynArraySubs_Base::StreamWriter(S, aIncludeContours);
    // The fields go out in the order StreamReader takes them in, so a new field needs a higher
    // version and a matching guarded read.
    S.WriteBegin(LynSubsClassicVersion);
    S.WriteInt(FNumSpeakersPerRow);
    S.WriteType(FRadiationType);
    S.WriteType(FSteeringGroupType);
    S.WriteZahl(FSteeringAngle);
    S.WriteType(uint32_t(0));
    S.WriteString(FSetupIDStr);
    TIntegerVector types(FIndividualCardioTypes.begin(), FIndividualCardioTypes.end());
    WriteIntVectorBlock(types, S);
    S.WriteBegin(LynSubsClassicMechVersion);
    WriteLynClassicMechRec(FMechSettings, S);
    S.WriteEnd();
    S.WriteEnd();
}

void TKPSystemLynArraySubs_Classic::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemLynArraySubs_Base::StreamReader(S);
    const int32_t v = S.ReadBegin(LynSubsClassicVersion);
    Read_NumSpeakersPerRow(S);
    S.ReadEnum(FRadiationType, kprad_CardioAlt + 1);
    S.ReadEnum(FSteeringGroupType, hwsg_By4 + 1);
    S.ReadZahl(FSteeringAngle);
    S.ReadDummyBytes(4, 2);
    S.ReadString(FSetupIDStr, 3);
    // Blocks before version 4 hold no mounting table. It is emptied here and refilled with inc_FR
    // by the resize at the end, so such a column faces the front throughout.
    if (v >= 4) {
        TIntegerVector types;
        ReadIntVectorBlock(S, types);
        FIndividualCardioTypes.clear();
        // an unknown mounting faces the front
        for (int32_t t : types) FIndividualCardioTypes.push_back(t == int32_t(inc_BA) ? inc_BA : inc_FR);
    } else {
        FIndividualCardioTypes.clear();
    }
    if (S.InVersionWindow(5, 0)) {
        S.ReadBegin(LynSubsClassicMechVersion);
        ReadLynClassicMechRec(S, FMechSettings);
        S.ReadEnd();
    }
    S.ReadEnd();
    Fixup_AfterRead();
    if (FRadiationType == kprad_CardioAlt) FRadiationType = kprad_Cardio;
    // the drawn column takes one entry per sub, whatever the block held
    Check_IndividualCardioTypes();
}

// ================================================================ set-up and parameters

void TKPSystemLynArraySubs_Classic::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    // The delays are computed before the test for the drawn column, so they are up to date even
    // when there is nothing to draw.
    Calc_IndividualDelays();
    TKPDrawGL_LynArray_Subs* draw = Get_DrawLynArraySubs();
    if (draw == nullptr) return;
    Check_IndividualCardioTypes();
    // One unit high means at most one matrix row: four subs give one row of four mountings, no
    // subs an empty matrix.
    TKPIndividualCardioTypeMatrix matrix;
    if (!FIndividualCardioTypes.empty()) matrix.push_back(FIndividualCardioTypes);
    // The 1 is the stack height; the two zeros stand where the horizontal kind passes its anchor
    // offset and sampling distance.
    draw->Setup(FPrototype, Get_Prototype_Speaker(), FNumSpeakersPerRow, 1, RadiationTypeAngle(FRadiationType), 0, 0,
                matrix, FPrototype != nullptr && FPrototype->Has_IndividualCardio(), false, Get_Setup());
}

TLynClassicMechRec TKPSystemLynArraySubs_Classic::Get_MechSettings() const
{
    // The product's limits go into the returned copy on each call; the stored settings stay
    // untouched, and without a product the limits are cleared.
    TLynClassicMechRec r = FMechSettings;
    if (FPrototype != nullptr) FPrototype->Get_MechLimits(r.Product);
    else r.Product = {};
    return r;
}

void TKPSystemLynArraySubs_Classic::Set_MechSettings(const TLynClassicMechRec& aValue)
{
    CheckSystemChangeAllowed();
    FMechSettings = aValue;
}

int32_t TKPSystemLynArraySubs_Classic::Get_CardioSideSign() const { return RadiationTypeSign(FRadiationType); }

bool TKPSystemLynArraySubs_Classic::IsCardio() const { return IsCardioRadiation(FRadiationType); }

double TKPSystemLynArraySubs_Classic::Get_SpeakerSpacing() const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    return sp != nullptr ? sp->FCabinet.Dim.H : 0.0;
}

double TKPSystemLynArraySubs_Classic::Get_SpeakerPos(int32_t aIndex) const
{
    // Negating reverses the order once Calc_IndividualDelays takes off the smallest value: 0, 1, 2
    // ms become 0, -1, -2 and, less -2, end as 2, 1, 0 ms.
    const double d = TKPSystemLynArraySubs_Base::Get_SpeakerPos(aIndex);
    return FPrototype != nullptr && FPrototype->IsLynArrayFlownVert() ? -d : d;
}

void TKPSystemLynArraySubs_Classic::Set_NumSpeakersPerRow(int32_t aValue)
{
    TKPSystemLynArraySubs_Base::Set_NumSpeakersPerRow(aValue);
    Check_IndividualCardioTypes();
}

void TKPSystemLynArraySubs_Classic::Check_IndividualCardioTypes()
{
    // Positions that remain keep their mounting. Cutting a row from 4 to 3 and growing it again
    // gives the fourth sub inc_FR, not its former mounting. The lower bound of 0 keeps a negative
    // count from turning into a huge size.
    FIndividualCardioTypes.resize(size_t(std::max(FNumSpeakersPerRow, 0)), inc_FR);
}

void TKPSystemLynArraySubs_Classic::Set_RadiationType(TKPRadiationTypes aValue)
{
    CheckSystemChangeAllowed();
    FRadiationType = aValue;
}

QString TKPSystemLynArraySubs_Classic::Get_RadiationDirectionStr() const
{
    return size_t(FRadiationType) < RadiationTypeStrs.size() ? QString::fromUtf8(RadiationTypeStrs[FRadiationType])
                                                              : QString();
}

void TKPSystemLynArraySubs_Classic::Set_IndividualCardioSpeaker(int32_t aIndex, TKPIndividualCardioTypes aValue)
{
    CheckSystemChangeAllowed();
    Check_IndividualCardioTypes();
    if (aIndex >= 0 && size_t(aIndex) < FIndividualCardioTypes.size()) FIndividualCardioTypes[size_t(aIndex)] = aValue;
}

TKPIndividualCardioTypes TKPSystemLynArraySubs_Classic::Get_IndividualCardioSpeaker(int32_t aIndex) const
{
    // A const query cannot resize the table, so the index is tested against both the row and the
    // table.
    return aIndex >= 0 && aIndex < FNumSpeakersPerRow && size_t(aIndex) < FIndividualCardioTypes.size()
               ? FIndividualCardioTypes[size_t(aIndex)]
               : inc_FR;
}

void TKPSystemLynArraySubs_Classic::Get_Param(TKPRadiationTypes& aRadiationType, int32_t& aNumSpeakers,
                                              int32_t& aMaxUnits, TLynSteeringGroupTypes& aSteeringGroupType,
                                              double& aSteeringAngle) const
{
    aRadiationType = FRadiationType;
    aNumSpeakers = FNumSpeakersPerRow;
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    // With limits of 12 and 16 units the result is 12; without a speaker item it is 0.
    aMaxUnits = item != nullptr ? std::min(item->Get_MaxUnits(kpmu_Standard, false), FPrototype->MaxUnitsArray()) : 0;
    aSteeringGroupType = FSteeringGroupType;
    aSteeringAngle = FSteeringAngle;
}
