/*
 * Supplies one array of a cluster, whose rigging settings belong to the cluster and are only
 * looked up here to find the unit-limit situation. The project stream still has a rigging block
 * for each array, filled with default values and thrown away on reading. Assign_Sibling rebuilds
 * the array from another one, translating the cabinet roles; the caller then runs Setup to get the
 * drawn array back.
 */
#include "KP_System_LynArray_QRT.h"

#include "HW_Filer.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynClusterBase_QRT.h"
#include "W_Stream.h"
#include "W_Utils.h"

namespace {

constexpr int32_t QRTArrayVersion = 1;
constexpr int32_t QRTArrayMechVersion = 1;

} // namespace

TKPSystemLynArray_QRT::TKPSystemLynArray_QRT(TKPProtoLynArray* aProtoType, TKPSystemLynClusterBase_QRT* aCluster)
    : TKPSystemLynArrayBase(kps_LynArray, aProtoType), FSystemCluster(aCluster)
{
}

void TKPSystemLynArray_QRT::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemLynArrayBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(QRTArrayVersion);
    StreamWriter_Speakers(S);
    S.WriteBegin(QRTArrayMechVersion);
    WriteLynQRTMechRec(TLynQRTMechRec{}, S);
    S.WriteEnd();
    S.WriteEnd();
}

void TKPSystemLynArray_QRT::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemLynArrayBase::StreamReader(S);
    S.ReadBegin(QRTArrayVersion);
    StreamReader_Speakers(S);
    S.ReadBegin(QRTArrayMechVersion);
    // The block must be read to bring the stream to its end, but its values are dropped because
    // the cluster's settings are the ones that count.
    TLynQRTMechRec scratch{};
    ReadLynQRTMechRec(S, scratch);
    S.ReadEnd();
    S.ReadEnd();
}

TKPMaxUnitTypes TKPSystemLynArray_QRT::Get_MechStatus() const
{
    // Without a cluster, or with one that has no rigging support, the base's standard limits
    // apply.
    if (FSystemCluster != nullptr && FSystemCluster->HasMechSupport()) {
        const TLynQRTMechRec& m = FSystemCluster->Get_QRTMechSettings();
        if (IsQRTFixed(m)) return kpmu_FixedInstallation;
        if (IsQRTFlexaBumper(m)) return kpmu_FlexaBumper;
    }
    return TKPSystemLynArrayBase::Get_MechStatus();
}

void TKPSystemLynArray_QRT::Assign_Sibling(const TKPSystemLynArrayBase& aMain)
{
    CheckSystemChangeAllowed();
    // Emptied before the cabinets it was built from are deleted below.
    if (TKPDrawElement* draw = Get_DrawElement()) draw->Clear();
    Clear_DialogStreamer();
    Set_IsSelected(false);
    FElectronics = aMain.Get_Electronics();
    Set_Color(aMain.Get_Color());

    FSpeakers.Clear();
    try {
        for (int32_t i = 0; i < aMain.Get_NumSpeakers(); ++i) {
            const TKPSystemLynSpeaker* m = aMain.Get_ArraySpeaker(i);
            // Downs are left out, subs stay subs and the other roles become basses: main, main,
            // sub, down gives bass, bass, sub.
            TLynArraySpeakerTypes role = kpa_Bass;
            switch (m->Get_ArraySpeakerType()) {
            case kpa_Down: continue;
            case kpa_Sub: role = kpa_Sub; break;
            default: role = kpa_Bass; break;
            }
            TKPProtoLynArrayItem* item =
                FProtoType != nullptr ? FProtoType->Get_ProtoTypeItem_Speaker(role) : nullptr;
            if (item == nullptr) throw EKTSystem(125);
            auto s = std::make_unique<TKPSystemLynSpeaker>(FProtoType, item, m->Get_XPRIndex());
            s->Set_XPRIndex(m->Get_XPRIndex());
            s->Set_IsItemMute(m->Get_IsItemMute());
            FSpeakers.Add(std::move(s));
        }
    } catch (...) {
        // A product lacking the role ends the copy midway; the cabinets added so far are linked
        // before the error goes on, so the list stays consistent.
        Relink();
        throw;
    }
    Relink();
    for (int32_t i = 0; i < FSpeakers.Count() && i < aMain.Get_NumSpeakers(); ++i) {
        double angle = 0, offset = 0;
        // The angle goes over as a value, not as an index, since the changed roles can bring a
        // different rig with its own list of angles.
        if (aMain.Get_ArraySpeaker(i)->Get_RigAngleValue(angle, offset)) FSpeakers.Get(i)->Set_RigAngleValue(angle);
    }
}
