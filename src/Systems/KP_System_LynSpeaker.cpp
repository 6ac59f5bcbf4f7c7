/*
 * Holds the settings of a single line-array cabinet and answers questions about it by asking the
 * product data it is linked to. Most queries go through the member item to its speaker, or through
 * the joint to the previous cabinet to a rig, and fall back to a neutral value when that link is
 * null. Settings live here as indices into the product's tables; device, cardioid and selection
 * changes are also passed to the drawn cabinet while one is linked. Setters that call
 * CheckSystemChangeAllowed do so before storing, so a refused change leaves the cabinet as it was.
 */
#include "KP_System_LynSpeaker.h"

#include "KP_DrawGL_LynArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SimBaseItem.h"
#include "KP_System_Base.h"
#include "Platform/SysUtils.h"
#include "Systems_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"

namespace {

// Written at the head of each block and handed to ReadBegin; the reader picks its ID conversion by
// the version it gets back.
constexpr int32_t LynSpeakerVersion = 11;

} // namespace

TKPSystemLynSpeaker::TKPSystemLynSpeaker(TKPProtoLynArray* aProtoLynArray, TKPProtoLynArrayItem* aPTI,
                                         int32_t aXPRIndex)
    : FProtoLynArray(aProtoLynArray), FProtoTypeItem(aPTI), FXPRIndex(aXPRIndex)
{
    // FXPRIndex serves both as device setting and as entry in the horizontal coverage table. Only
    // the latter case replaces the caller's index, and only when both product and item are given.
    if (FProtoLynArray != nullptr && FProtoTypeItem != nullptr) {
        if (const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker(); sp != nullptr && sp->Has_CoverageHorizArr())
            FXPRIndex = sp->Get_DefaultCoverageAngleIndex();
    }
}

// ================================================================ the cabinet block

void TKPSystemLynSpeaker::StreamWriter(TWStreamer& S) const
{
    // The order of the writes is the file format and must match StreamReader. Without a speaker
    // the ID is written as an empty string.
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    S.WriteBegin(LynSpeakerVersion);
    S.WriteType(Get_ArraySpeakerType());
    S.WriteString(sp != nullptr ? sp->Get_IDStr() : QString());
    S.WriteInt(FXPRIndex);
    S.WriteInt(FRigAngleIndex);
    S.WriteBoolean(FIsItemMute);
    S.WriteType(FIndividualCardioType);
    S.WriteEnd();
}

void TKPSystemLynSpeaker::StreamReader(TWStreamer& S)
{
    // The fields are filled straight from the stream, so a failed link at the end leaves them
    // already overwritten and the member item null.
    const int32_t v = S.ReadBegin(LynSpeakerVersion);
    uint32_t role = 0;
    S.ReadCardinal(role);   // follows from the member item
    QString id = S.ReadString();
    S.ReadInt(FXPRIndex);
    S.ReadInt(FRigAngleIndex);
    S.ReadBoolean(FIsItemMute, 2);
    S.ReadEnum(FIndividualCardioType, inc_BA + 1, 11);
    S.ReadEnd();

    // Blocks before version 10 name the speakers of the older rigging program.
    id = v < 10 ? LegacySpeakerIDStr(id) : LegacyQRTSpeakerID(id);
    // The stored ID is looked up only after conversion: a version 9 block goes through
    // LegacySpeakerIDStr, versions 10 and 11 through LegacyQRTSpeakerID. A cabinet without a
    // product always ends in the exception.
    FProtoTypeItem = FProtoLynArray != nullptr ? FProtoLynArray->Get_ProtoTypeItem_Speaker(id) : nullptr;
    if (FProtoTypeItem == nullptr) throw Exception(Format(ResStr(SysStr::SCannotLinkArrayElement), {id}));
}

// ================================================================ product

TKPProtoSpeaker* TKPSystemLynSpeaker::Get_ProtoTypeSpeaker() const
{
    return FProtoTypeItem != nullptr ? FProtoTypeItem->Get_Speaker() : nullptr;
}

TLynArraySpeakerTypes TKPSystemLynSpeaker::Get_ArraySpeakerType() const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    // Without a speaker the role falls back to kpa_Main, which is also what StreamWriter then
    // stores.
    return sp != nullptr ? sp->FLynArraySpeakerType : kpa_Main;
}

TLynAllowedPosTypes TKPSystemLynSpeaker::AllowedPosType() const
{
    // No member item means no restriction, so AllowedToMove is true for such a cabinet.
    return FProtoTypeItem != nullptr ? FProtoTypeItem->FAllowedPosType : hwal_Free;
}

bool TKPSystemLynSpeaker::HasActivePassive() const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    return sp != nullptr && sp->HasActivePassive();
}

// ================================================================ rig

TKPProtoLynRig* TKPSystemLynSpeaker::Get_RigToPrev() const
{
    // The rig is looked up on each call from the two neighbouring items, not stored. After FPrev
    // changes, the same FRigAngleIndex may therefore select an angle from a different rig.
    if (FProtoTypeItem == nullptr) return nullptr;
    if (FPrev != nullptr)
        return FPrev->FProtoTypeItem != nullptr ? FPrev->FProtoTypeItem->Get_RigTo(FProtoTypeItem) : nullptr;
    return FProtoTypeItem->Get_BumperRig();
}

QString TKPSystemLynSpeaker::Get_AngleLabel() const
{
    const TKPProtoLynRig* rig = Get_RigToPrev();
    return rig != nullptr ? rig->Get_AngleLabel(FRigAngleIndex) : QString();
}

int32_t TKPSystemLynSpeaker::Get_AngleMode() const
{
    const TKPProtoLynRig* rig = Get_RigToPrev();
    return rig != nullptr ? rig->Get_AngleMode(FRigAngleIndex) : -1;
}

bool TKPSystemLynSpeaker::Get_RigAngleValue(double& aAngle, double& aOffset) const
{
    // Cleared first so that the caller gets zeros on the false return too.
    aAngle = 0;
    aOffset = 0;
    const TKPProtoLynRig* rig = Get_RigToPrev();
    // A rig without angles has no value to give either.
    if (rig == nullptr || rig->Get_NumAngles() <= 0) return false;
    aAngle = rig->Get_Angle(FRigAngleIndex);
    aOffset = rig->FOffset;
    return true;
}

void TKPSystemLynSpeaker::Set_RigAngleValue(double aAngle)
{
    // Without a rig the index stays unchanged.
    if (const TKPProtoLynRig* rig = Get_RigToPrev()) FRigAngleIndex = rig->AngleToNextIndex(aAngle);
}

void TKPSystemLynSpeaker::Set_RigAngleIndex_Dialog(int32_t aValue)
{
    const TKPProtoLynRig* rig = Get_RigToPrev();
    // With 11 angles on a reversed rig, row 0 becomes index 10 and row 10 becomes index 0. Without
    // a rig the row is stored as it is.
    FRigAngleIndex = rig != nullptr && rig->FIsReverseOrder ? rig->Get_NumAngles() - 1 - aValue : aValue;
}

// ================================================================ device, coverage, cardioid

bool TKPSystemLynSpeaker::Has_XPR() const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    return sp != nullptr && sp->Has_XPR();
}

void TKPSystemLynSpeaker::Set_XPRIndex(int32_t aValue)
{
    CheckSystemChangeAllowed();
    FXPRIndex = aValue;
    if (FDrawSpeaker != nullptr) FDrawSpeaker->Set_XPR(aValue);
}

double TKPSystemLynSpeaker::Get_XPRAngle() const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    if (sp == nullptr) return 0;
    // Without a device FXPRIndex may hold a coverage entry, so setting 0 is asked for instead.
    return sp->Get_XPRAngle(sp->Has_XPR() ? FXPRIndex : 0);
}

bool TKPSystemLynSpeaker::Has_CoverageHorizArr() const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    return sp != nullptr && sp->Has_CoverageHorizArr();
}

TKPCoverageHorizRec TKPSystemLynSpeaker::Get_CoverageHoriz(int32_t aIndex) const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    return sp != nullptr ? sp->Get_CoverageHoriz(aIndex) : TKPCoverageHorizRec{};
}

QString TKPSystemLynSpeaker::Get_CoverageHorizStr(int32_t aIndex) const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    return sp != nullptr ? sp->Get_CoverageHorizStr(aIndex) : QString();
}

void TKPSystemLynSpeaker::Get_CoverageHorizStrs(QStringList* aStrs) const
{
    if (const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker()) sp->Get_CoverageHorizStrs(aStrs);
}

bool TKPSystemLynSpeaker::Has_IndividualCardio() const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    // A non-null speaker implies a member item, which is why the item is used here without its own
    // null test.
    return sp != nullptr && sp->Has_IndividualCardio() && FProtoTypeItem->Has_IndividualCardio();
}

void TKPSystemLynSpeaker::Set_IndividualCardioType(TKPIndividualCardioTypes aValue)
{
    // Tested ahead of the change check, so a cabinet without the option ignores the call silently
    // even while changes are refused.
    if (!Has_IndividualCardio()) return;
    CheckSystemChangeAllowed();
    FIndividualCardioType = aValue;
    if (FDrawSpeaker != nullptr) FDrawSpeaker->Set_IndividualCardio(aValue);
}

void TKPSystemLynSpeaker::Set_IsItemMute(bool aValue)
{
    CheckSystemChangeAllowed();
    // Unlike the device and cardioid settings, the mute is kept here only and not handed to the
    // drawn cabinet.
    FIsItemMute = aValue;
}

// ================================================================ drawn cabinet and selection

void TKPSystemLynSpeaker::Set_DrawElement(TKPDrawGL_LynArray_Speaker* aDrawElement)
{
    // Passing null unlinks. Only the selection is copied on linking; the device and cardioid
    // settings are not sent from here.
    FDrawSpeaker = aDrawElement;
    if (FDrawSpeaker != nullptr) FDrawSpeaker->SpeakerSelected = FSpeakerSelected;
}

void TKPSystemLynSpeaker::Set_SpeakerSelection()
{
    FSpeakerSelected = true;
    if (FDrawSpeaker != nullptr) FDrawSpeaker->SpeakerSelected = true;
}

void TKPSystemLynSpeaker::Clear_SpeakerSelection()
{
    FSpeakerSelected = false;
    if (FDrawSpeaker != nullptr) FDrawSpeaker->SpeakerSelected = false;
}

double TKPSystemLynSpeaker::Get_RadBeamVenue_Distance() const
{
    return FDrawSpeaker != nullptr ? FDrawSpeaker->Get_RadBeamVenue_Distance() : -1.0;
}

void TKPSystemLynSpeaker::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    const TKPProtoSpeaker* sp = Get_ProtoTypeSpeaker();
    if (sp == nullptr) return;
    auto item = std::make_unique<TKPEquipmentItem>(sp->Get_NameStr(), 1);
    // The parameter text is set for speakers with a device only; a coverage table entry held in
    // FXPRIndex does not appear in the list.
    if (sp->Has_XPR()) item->FParamStr = sp->Get_XPRStr(FXPRIndex);
    aList.Add(std::move(item));
}
