/*
 * Answers questions about a cluster by searching its member list and passing the question on to
 * the member's prototype. The main and side arrays are found anew on each request by testing the
 * arrays' cluster types in list order, and the flown state, limits, mounting distances and setups
 * start from that search. Members only point to their prototypes, so a copied cluster has its own
 * member objects but shares the prototypes with its source, and these must outlive both.
 */
#include "KP_Prototype_Cluster.h"

#include "HW_Mech_Utils.h"
#include "Speakers_ResStr.h"
#include "Platform/SysUtils.h"

namespace {

// Sub arrays pass this test and the side test alike, so one member can fill both roles. With
// hwc_FlownVert followed by hwc_FlownVertSubs the first is main and the second is side; with
// hwc_FlownVertSubs alone the same item is returned for both.
bool QualifiesAsMain(TLynClusterTypes t)
{
    return t == hwc_FlownVert || t == hwc_StackedVert || t == hwc_FlownVertSubs || t == hwc_StackedSubs;
}

bool QualifiesAsSide(TLynClusterTypes t)
{
    return t == hwc_FlownVertSide || t == hwc_StackedSide || t == hwc_FlownVertSubs || t == hwc_StackedSubs;
}

} // namespace

// ================================================================ TKPProtoLynClusterItem

TKPProtoLynClusterItem::TKPProtoLynClusterItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault,
                                               int32_t aMaxUnits, TQRTClusterHangSet aHangSet)
    : FMaxUnits(aMaxUnits), FID(aID), FPrototypeObj(aPrototypeObj), FNumDefault(aNumDefault), FHangSet(aHangSet)
{
}

std::unique_ptr<TKPProtoLynClusterItem> TKPProtoLynClusterItem::MakeCopy() const
{
    return std::make_unique<TKPProtoLynClusterItem>(FID, FPrototypeObj, FNumDefault, FMaxUnits, FHangSet);
}

QString TKPProtoLynClusterItem::Get_RefObj_ID() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_IDStr() : QString();
}

double TKPProtoLynClusterItem::Get_Width() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_Width() : 0.0;
}

double TKPProtoLynClusterItem::Get_Depth() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_Depth() : 0.0;
}

double TKPProtoLynClusterItem::Get_Separation_Side() const
{
    // The cast gives null for an array member and for a missing prototype alike, so both end in 0.
    // A bumper's value is held in metres and converted on each call, which lets it follow a change
    // of the distance unit.
    const auto* b = dynamic_cast<const TKPProtoLynBumper*>(FPrototypeObj);
    return b != nullptr ? LengthFromSI(b->FSeparation_Side) : 0.0;
}

double TKPProtoLynClusterItem::Get_Separation_Rear() const
{
    const auto* b = dynamic_cast<const TKPProtoLynBumper*>(FPrototypeObj);
    return b != nullptr ? LengthFromSI(b->FSeparation_Rear) : 0.0;
}

// ================================================================ TKPProtoLynCluster

TKPProtoLynCluster::TKPProtoLynCluster(const QString& anIDStr, const QString& aNameStr, const QString& aMechIDStr,
                                       TLynClusterTypes aClusterType, TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPPrototype(kpd_LynCluster, anIDStr, aNameStr, aSpeakerListShowType),
      FMechIDStr(aMechIDStr),
      FClusterType(aClusterType)
{
}

void TKPProtoLynCluster::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    // Copying onto itself would empty the member list below before reading it.
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoLynCluster*>(&Source);
    if (src == nullptr) return;
    if (!KeepID) {
        FRefIDStr = src->FRefIDStr;
        FMechIDStr = src->FMechIDStr;
        FClusterType = src->FClusterType;
    }
    FMaxUnits = src->FMaxUnits;
    // The old members go in both modes, so an inheriting row takes over the source's members in
    // full instead of adding to its own.
    FPrototypeItems.Clear();
    for (int32_t i = 0; i < src->Get_NumItems(); ++i) FPrototypeItems.Add(src->Get_Item(i)->MakeCopy());
}

void TKPProtoLynCluster::Synchronize() {}

std::unique_ptr<TKPPrototype> TKPProtoLynCluster::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoLynCluster>(FIDStr, FNameStr, FMechIDStr, FClusterType, FSpeakerListShowType);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

// Without a main array this and IsArrayStacked both answer true, so the two can't be used as
// opposites. The array itself needs no null test, since the search returns array members only.
bool TKPProtoLynCluster::IsArrayFlown() const
{
    const TKPProtoLynClusterItem* main = Get_ProtoTypeItem_Array(true);
    return main == nullptr || main->Get_Array()->IsArrayFlown();
}

bool TKPProtoLynCluster::IsArrayStacked() const
{
    const TKPProtoLynClusterItem* main = Get_ProtoTypeItem_Array(true);
    return main == nullptr || main->Get_Array()->IsArrayStacked();
}

TKPProtoLynClusterItem* TKPProtoLynCluster::Add_ProtoLynItem(int32_t aID, TKPPrototype* aPrototypeObj,
                                                             int32_t aNumDefault, int32_t aClusterItemMaxUnits,
                                                             TQRTClusterHangSet aHangSet)
{
    // The member is appended before the check, so it is still in the list when the exception
    // leaves. A bumper, or a member without prototype, may have a limit of 0 because Get_Array is
    // null for it.
    auto* item = FPrototypeItems.AddNew(aID, aPrototypeObj, aNumDefault, aClusterItemMaxUnits, aHangSet);
    if (item->Get_Array() != nullptr && aClusterItemMaxUnits == 0)
        throw Exception(Format(SpkStr::SClusterItemMaxUnitsMissing, {aPrototypeObj->Get_IDStr()}));
    return item;
}

TKPProtoLynClusterItem* TKPProtoLynCluster::Get_ProtoTypeItem_Array(bool aIsMain) const
{
    for (int32_t i = 0; i < Get_NumItems(); ++i) {
        TKPProtoLynClusterItem* item = Get_Item(i);
        const TKPProtoLynArray* a = item->Get_Array();
        if (a == nullptr) continue;
        if (aIsMain ? QualifiesAsMain(a->FClusterType) : QualifiesAsSide(a->FClusterType)) return item;
    }
    return nullptr;
}

void TKPProtoLynCluster::Get_PrototypeItems(TKPProtoLynClusterItem*& aPTI_Main, TKPProtoLynClusterItem*& aPTI_Side) const
{
    aPTI_Main = Get_ProtoTypeItem_Array(true);
    aPTI_Side = Get_ProtoTypeItem_Array(false);
}

void TKPProtoLynCluster::Get_PrototypeArrays(TKPProtoLynArray*& aProtoTypeArrayMain,
                                             TKPProtoLynArray*& aProtoTypeArraySide) const
{
    TKPProtoLynClusterItem *m, *s;
    Get_PrototypeItems(m, s);
    aProtoTypeArrayMain = m != nullptr ? m->Get_Array() : nullptr;
    aProtoTypeArraySide = s != nullptr ? s->Get_Array() : nullptr;
}

void TKPProtoLynCluster::Get_MechLimits(THWMechProductLimits& aLimits) const
{
    const TKPProtoLynClusterItem* item = Get_ProtoTypeItem_Array(true);
    if (item != nullptr && item->Get_Array() != nullptr) item->Get_Array()->Get_MechLimits(aLimits);
    else aLimits = THWMechProductLimits{};
}

TKPProtoLynArrayItem* TKPProtoLynCluster::Get_ProtoTypeItem_Speaker(const QString& anIDStr) const
{
    for (int32_t i = 0; i < Get_NumItems(); ++i)
        if (const TKPProtoLynArray* a = Get_Item(i)->Get_Array())
            if (TKPProtoLynArrayItem* item = a->Get_ProtoTypeItem_Speaker(anIDStr)) return item;
    return nullptr;
}

TKPProtoLynClusterItem* TKPProtoLynCluster::Get_ProtoTypeItem_Bumper() const
{
    for (int32_t i = 0; i < Get_NumItems(); ++i)
        if (dynamic_cast<const TKPProtoLynBumper*>(Get_Item(i)->FPrototypeObj) != nullptr) return Get_Item(i);
    return nullptr;
}

TKPProtoLynBumper* TKPProtoLynCluster::Get_ProtoLynBumper() const
{
    const TKPProtoLynClusterItem* item = Get_ProtoTypeItem_Bumper();
    // The static cast is valid because the search returns a member only after the dynamic cast to
    // the same class succeeded.
    return item != nullptr ? static_cast<TKPProtoLynBumper*>(item->FPrototypeObj) : nullptr;
}

TLynArraySpeakerSet TKPProtoLynCluster::Get_ArraySpeakerSet() const
{
    TLynArraySpeakerSet set;
    for (int32_t i = 0; i < Get_NumItems(); ++i)
        if (const TKPProtoLynArray* a = Get_Item(i)->Get_Array()) set = set + a->Get_ArraySpeakerSet();
    return set;
}

double TKPProtoLynCluster::GetMountingDistance_Side() const
{
    TKPProtoLynClusterItem *m, *s;
    Get_PrototypeItems(m, s);
    // Half of each width gives the distance between the centres of two arrays side by side without
    // a gap: widths of 1.2 and 0.8 give 1.0. When one sub array fills both roles the result is its
    // own width.
    return m != nullptr && s != nullptr ? (m->Get_Width() + s->Get_Width()) * 0.5 : 0.0;
}

double TKPProtoLynCluster::GetMountingDistance_Rear() const
{
    TKPProtoLynClusterItem *m, *s;
    Get_PrototypeItems(m, s);
    return m != nullptr && s != nullptr ? (m->Get_Depth() + s->Get_Depth()) * 0.5 : 0.0;
}

double TKPProtoLynCluster::GetMountingSeparation_Side() const
{
    const TKPProtoLynClusterItem* b = Get_ProtoTypeItem_Bumper();
    return b != nullptr ? b->Get_Separation_Side() : 0.0;
}

double TKPProtoLynCluster::GetMountingSeparation_Rear() const
{
    const TKPProtoLynClusterItem* b = Get_ProtoTypeItem_Bumper();
    return b != nullptr ? b->Get_Separation_Rear() : 0.0;
}

void TKPProtoLynCluster::Get_Setups(TLynArraySpeakerTypes aArraySpeakerType, TList& aSetups) const
{
    // Clearing first means that a cluster without a main array yields an empty list, even when a
    // side array has setups.
    aSetups.Clear();
    TKPProtoLynArray *main, *side;
    Get_PrototypeArrays(main, side);
    if (main == nullptr) return;
    if (const TList* m = main->Get_Setups(aArraySpeakerType))
        for (TObject* s : *m) aSetups.Add(s);
    // Setups already taken from the main array are not added a second time. A sub array that is
    // main and side at once therefore adds nothing here.
    if (side != nullptr)
        if (const TList* s = side->Get_Setups(aArraySpeakerType))
            for (TObject* o : *s)
                if (!aSetups.Contains(o)) aSetups.Add(o);
}
