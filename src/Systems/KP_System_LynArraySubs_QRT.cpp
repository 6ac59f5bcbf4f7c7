/*
 * Streams, sets up and positions one row of subs on top of what the shared sub array base does.
 * Writer and reader wrap the same fields in a block of their own behind the base's data, so their
 * order has to stay in step. Setup computes the delays before it fills the drawn row, and most
 * changes first ask CheckSystemChangeAllowed.
 */
#include "KP_System_LynArraySubs_QRT.h"

#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "W_Stream.h"

namespace {

constexpr int32_t LynSubsQRTVersion = 3;

} // namespace

TKPSystemLynArraySubs_QRT::TKPSystemLynArraySubs_QRT(TKPProtoLynArray* aPrototype)
    : TKPSystemLynArraySubs_Base(kps_LynSubArray, aPrototype)
{
}

// ================================================================ stream

void TKPSystemLynArraySubs_QRT::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemLynArraySubs_Base::StreamWriter(S, aIncludeContours);
    S.WriteBegin(LynSubsQRTVersion);
    S.WriteInt(FNumSpeakersPerRow);
    S.WriteType(FSteeringGroupType);
    S.WriteZahl(FSteeringAngle);
    S.WriteString(FSetupIDStr);
    // This single zero byte has its counterpart in the reader's ReadDummyBytes, so the two must
    // stay or go together.
    S.WriteChar(0);
    S.WriteEnd();
}

void TKPSystemLynArraySubs_QRT::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemLynArraySubs_Base::StreamReader(S);
    S.ReadBegin(LynSubsQRTVersion);
    Read_NumSpeakersPerRow(S);
    S.ReadEnum(FSteeringGroupType, hwsg_By4 + 1);
    S.ReadZahl(FSteeringAngle);
    S.ReadString(FSetupIDStr, 2);
    S.ReadDummyBytes(1, 3);
    S.ReadEnd();
    Fixup_AfterRead();
}

// ================================================================ set-up and parameters

void TKPSystemLynArraySubs_QRT::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    // Runs ahead of the null check, so the delays are up to date even when there is no drawn
    // element.
    Calc_IndividualDelays();
    TKPDrawGL_LynArray_Subs* draw = Get_DrawLynArraySubs();
    if (draw == nullptr) return;
    draw->Setup(FPrototype, Get_Prototype_Speaker(), FNumSpeakersPerRow, 1, 0, 0, 0, TKPIndividualCardioTypeMatrix{},
                false, false, Get_Setup());
}

double TKPSystemLynArraySubs_QRT::Get_SpeakerSpacing() const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    return sp != nullptr ? sp->FCabinet.Dim.H : 0.0;
}

double TKPSystemLynArraySubs_QRT::Get_SpeakerPos(int32_t aIndex) const
{
    const double d = TKPSystemLynArraySubs_Base::Get_SpeakerPos(aIndex);
    // A base value of 0.5 comes back as -0.5 for a flown vertical array; without a prototype the
    // sign stays as it is.
    return FPrototype != nullptr && FPrototype->IsLynArrayFlownVert() ? -d : d;
}

void TKPSystemLynArraySubs_QRT::Get_Param(int32_t& aNumSpeakers, int32_t& aMaxUnits,
                                          TLynSteeringGroupTypes& aSteeringGroupType, double& aSteeringAngle) const
{
    aNumSpeakers = FNumSpeakersPerRow;
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    aMaxUnits = item != nullptr ? item->Get_MaxUnits(kpmu_Standard, false) : 0;
    aSteeringGroupType = FSteeringGroupType;
    aSteeringAngle = FSteeringAngle;
}

void TKPSystemLynArraySubs_QRT::Set_UseS2SDir(bool aValue)
{
    CheckSystemChangeAllowed();
    FUseS2SDir = aValue;
}

void TKPSystemLynArraySubs_QRT::Assign_Sibling(const TKPSystemLynArraySubs_QRT& aMain)
{
    CheckSystemChangeAllowed();
    if (TKPDrawElement* draw = Get_DrawElement()) draw->Clear();
    Clear_DialogStreamer();
    Set_IsSelected(false);
    FElectronics = aMain.FElectronics;
    // Only the electronics and the subs per row are read from aMain; the steering fields are not
    // touched here.
    Set_NumSpeakersPerRow(aMain.FNumSpeakersPerRow);
}
