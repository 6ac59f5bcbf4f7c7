/*
 * Extends the line-array base with one record of rigging settings, which takes part in three
 * things. The record picks the unit-limit situation that the base asks for through Get_MechStatus,
 * it travels in the project stream behind the cabinets, and it takes the mixed-array type worked
 * out from the current cabinets. Projects of the older rigging program come in through
 * Set_Param_LynSoft2 and StreamReader_LynSoft2. Both leave the drawn array as it was, so Setup has
 * to follow.
 */
#include "KP_System_LynArray_Classic.h"

#include "HW_Filer.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "W_Stream.h"

#include <algorithm>

namespace {

constexpr int32_t LynClassicVersion = 1;
constexpr int32_t LynClassicMechVersion = 1;

} // namespace

TKPSystemLynArray_Classic::TKPSystemLynArray_Classic(TKPProtoLynArray* aProtoType)
    : TKPSystemLynArrayBase(kps_LynArray, aProtoType)
{
    Reset_LastPicLoaded();
    // Reset first, because the product then writes its defaults into the same record; without a
    // product the reset values stay.
    InitLynClassicMechRec(FMechSettings);
    if (aProtoType != nullptr) aProtoType->Setup_DefaultMechSettings(FMechSettings);
}

void TKPSystemLynArray_Classic::AfterLoadProject()
{
    Reset_LastPicLoaded();
    TKPSystemLynArrayBase::AfterLoadProject();
}

void TKPSystemLynArray_Classic::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemLynArrayBase::StreamWriter(S, aIncludeContours);
    // The rigging block is nested inside the cabinets block and has its own version number.
    // StreamReader has to open, read and close the two in the same order.
    S.WriteBegin(LynClassicVersion);
    StreamWriter_Speakers(S);
    S.WriteBegin(LynClassicMechVersion);
    WriteLynClassicMechRec(FMechSettings, S);
    S.WriteEnd();
    S.WriteEnd();
}

void TKPSystemLynArray_Classic::StreamReader(TWStreamer& S)
{
    // Checked before the first read, so a refused change raises while the cabinets and settings
    // are still the old ones.
    CheckSystemChangeAllowed();
    TKPSystemLynArrayBase::StreamReader(S);
    S.ReadBegin(LynClassicVersion);
    StreamReader_Speakers(S);
    S.ReadBegin(LynClassicMechVersion);
    ReadLynClassicMechRec(S, FMechSettings);
    S.ReadEnd();
    S.ReadEnd();
}

bool TKPSystemLynArray_Classic::HasMechSupport() const { return FMechSettings.SupportType != hms_None; }

TKPMaxUnitTypes TKPSystemLynArray_Classic::Get_MechStatus() const
{
    // The order decides: without rigging support the base's answer holds, and a fixed installation
    // wins over a single motor or rig point.
    if (!HasMechSupport()) return TKPSystemLynArrayBase::Get_MechStatus();
    if (IsLynR12_Fixed(FMechSettings)) return kpmu_FixedInstallation;
    if (IsLynE_OneMotor(FMechSettings) || IsLynR12_OneRigPoint(FMechSettings)) return kpmu_SingleMotor;
    return TKPSystemLynArrayBase::Get_MechStatus();
}

bool TKPSystemLynArray_Classic::IsOneRigPoint() const
{
    return HasMechSupport() && (IsLynE_OneMotor(FMechSettings) || IsLynR12_OneRigPoint(FMechSettings));
}

TLynEMixedArrTypes TKPSystemLynArray_Classic::Get_LynE_MixedArrType() const
{
    // Subs are counted but do not matter here. No bass gives hwar_ArrayOnly, even for an empty
    // array. With 6 mains followed by 2 basses, list index 7 is a bass, so the result is
    // hwar_MixedBassBottom.
    int32_t m, d, b, s;
    Get_NumSpeakerPrototypes(m, d, b, s);
    if (b == 0) return hwar_ArrayOnly;
    if (m == 0 && d == 0) return hwar_BassOnly;
    const TKPSystemLynSpeaker* last = Get_ArraySpeaker(Get_NumSpeakers() - 1);
    return last != nullptr && last->Get_ArraySpeakerType() == kpa_Bass ? hwar_MixedBassBottom : hwar_MixedArrayBottom;
}

bool TKPSystemLynArray_Classic::Mech_Update_LynEConfigs()
{
    if (FMechSettings.SupportType != hms_LynE) return false;
    CheckSystemChangeAllowed();
    return Set_LynEMixType(Get_LynE_MixedArrType(), FMechSettings);
}

TLynClassicMechRec TKPSystemLynArray_Classic::Get_MechSettings() const
{
    TLynClassicMechRec r = FMechSettings;
    // The limits are fetched from the product on each call and put into the copy only, so a
    // Product part stored by Set_MechSettings never comes back out.
    if (FProtoType != nullptr) FProtoType->Get_MechLimits(r.Product);
    else r.Product = {};
    return r;
}

void TKPSystemLynArray_Classic::Set_MechSettings(const TLynClassicMechRec& aValue)
{
    CheckSystemChangeAllowed();
    FMechSettings = aValue;
}

void TKPSystemLynArray_Classic::Set_Param_LynSoft2(const TKPPosRec& aPosition, const TKPElectronicsRec& aElectronics,
                                                   bool /*aShowCoverage*/, const TLynClassicMechRec& aMechSettings)
{
    Set_Position(aPosition);
    Set_Electronics(aElectronics);
    Set_MechSettings(aMechSettings);
}

void TKPSystemLynArray_Classic::StreamReader_LynSoft2(TWStreamer& S, int32_t aVersion)
{
    CheckSystemChangeAllowed();
    int32_t count = 0;
    S.ReadInt(count);
    // An entry has at least three 32-bit integers, hence 12 bytes; each value after them is one
    // more, hence 4.
    S.CheckReadCount(count, 12);
    for (int32_t e = 0; e < count; ++e) {
        int32_t memberID = 0, number = 0, k = 0;
        S.ReadInt(memberID);
        S.ReadInt(number);
        S.ReadInt(k);
        S.CheckReadCount(k, 4);
        std::vector<int32_t> values(size_t(k), 0);
        for (int32_t& v : values) S.ReadInt(v);
        // Skipped only after the whole entry is read, as the stream must stand at the next entry
        // whatever the version.
        if (aVersion != 1 || FProtoType == nullptr) continue;
        for (int32_t i = 0; i < FProtoType->Get_NumItems(); ++i) {
            TKPProtoLynArrayItem* item = FProtoType->Get_Item(i);
            if (item->FID != memberID) continue;
            // This changes the product's own member, not a copy, so later default builds from this
            // product use the imported number too. Surplus values are dropped, and slots without a
            // value keep their old one.
            item->FNumDefault = number;
            for (size_t j = 0; j < values.size() && j < item->FValueIndices.size(); ++j)
                item->FValueIndices[j] = values[j];
        }
    }
    if (aVersion == 1) {
        if (FProtoType != nullptr) Rebuild_FromItemValues();
    } else {
        StreamReader_Speakers(S);
    }
    Relink();
}

void TKPSystemLynArray_Classic::Rebuild_FromItemValues()
{
    FSpeakers.Clear();
    for (int32_t i = 0; i < FProtoType->Get_NumItems(); ++i) {
        TKPProtoLynArrayItem* item = FProtoType->Get_Item(i);
        if (item->Get_Speaker() == nullptr || !item->Get_Speaker()->IsLynArraySpeaker()) continue;
        // For a speaker member, value index k is the XPR index of its k-th cabinet; for a rig
        // member, the second pass reads the same field as angle indices.
        for (int32_t k = 0; k < item->FNumDefault && Get_NumSpeakers() < LynArrayMaxCabinets; ++k) {
            auto s = std::make_unique<TKPSystemLynSpeaker>(FProtoType, item, 0);
            s->Set_XPRIndex(item->FValueIndices[size_t(k)]);
            FSpeakers.Add(std::move(s));
        }
    }
    // The links must stand before the second pass, which asks each cabinet for the rig to its
    // predecessor.
    Relink();
    // Counts the self joints since the last bumper or inter joint. For the joints bumper, self,
    // self, inter, self the slots read are none, 0, 1, 0, 0.
    size_t counter = 0;
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        TKPSystemLynSpeaker* s = FSpeakers.Get(i);
        const TKPProtoLynRig* rig = s->Get_RigToPrev();
        if (rig == nullptr) continue;
        const TKPProtoLynArrayItem* rigItem = FProtoType->Get_ProtoTypeItem_Rig(rig);
        switch (rig->FRigType) {
        case hwr_Self:
            if (rigItem != nullptr && counter < rigItem->FValueIndices.size())
                s->Set_RigAngleIndex(rigItem->FValueIndices[counter]);
            // Advances even when no angle was set, so the following joints keep their own slots.
            ++counter;
            break;
        case hwr_Inter:
            if (rigItem != nullptr) s->Set_RigAngleIndex(rigItem->FValueIndices[0]);
            counter = 0;
            break;
        case hwr_Bumper: counter = 0; break;
        }
    }
}
