#include "KP_Prototype_LynArray.h"

#include "HW_Mech_Utils.h"
#include "KP_Setups.h"
#include "Speakers_ResStr.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>

// ================================================================ rig lists

void RigList_Add(TKPProtoLynRigList& aList, TKPProtoLynRig* aRig)
{
    if (std::find(aList.begin(), aList.end(), aRig) == aList.end()) aList.push_back(aRig);
}

void RigList_Sort(TKPProtoLynRigList& aList)
{
    if (aList.size() < 2) return;
    const auto self = std::find_if(aList.begin(), aList.end(), [](const TKPProtoLynRig* r) {
        return r != nullptr && r->IsSelf();
    });
    if (self != aList.end()) std::rotate(aList.begin(), self, self + 1);
}

TKPProtoLynRig* RigList_Common(const TKPProtoLynRigList& aList, const TKPProtoLynRigList& aOther)
{
    for (TKPProtoLynRig* r : aList)
        if (std::find(aOther.begin(), aOther.end(), r) != aOther.end()) return r;
    return nullptr;
}

TKPProtoLynRig* RigList_Bumper(const TKPProtoLynRigList& aList)
{
    for (TKPProtoLynRig* r : aList)
        if (r != nullptr && r->FRigType == hwr_Bumper) return r;
    return nullptr;
}

TKPProtoSpeaker* SpeakerOfPrototype(TKPPrototype* aPrototype)
{
    if (aPrototype == nullptr || !aPrototype->IsSpeakerGeneral()) return nullptr;
    return dynamic_cast<TKPProtoSpeaker*>(aPrototype);
}

void RaiseRigPointsToItself(const QString& anArrayName)
{
    throw Exception(Format(SpkStr::SRigPointsToItself, {anArrayName}));
}

// ================================================================ TKPProtoLynArrayItem

TKPProtoLynArrayItem::TKPProtoLynArrayItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault,
                                           const TZahlVector& aHorizAngles, const TKPArrayMaxUnitsRec& aMaxUnits,
                                           TLynSteeringGroupTypes aMaxSteeringGroupType,
                                           TLynCreatePosTypes aCreatePosType, TLynAllowedPosTypes aAllowedPosType,
                                           TKPIndivCardioClusterSet aIndivCardioClusterSet)
    : FMaxUnits(aMaxUnits),
      FIndivCardioClusterSet(aIndivCardioClusterSet),
      FID(aID),
      FPrototypeObj(aPrototypeObj),
      FNumDefault(aNumDefault),
      FHorizAngles(aHorizAngles),
      FCreatePosType(aCreatePosType),
      FAllowedPosType(aAllowedPosType),
      FMaxSteeringGroupType(aMaxSteeringGroupType)
{
}

std::unique_ptr<TKPProtoLynArrayItem> TKPProtoLynArrayItem::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoLynArrayItem>(FID, FPrototypeObj, FNumDefault, FHorizAngles, FMaxUnits,
                                                       FMaxSteeringGroupType, FCreatePosType, FAllowedPosType,
                                                       FIndivCardioClusterSet);
    copy->FValueIndices = FValueIndices;
    copy->FProtoLynRigs = FProtoLynRigs;
    return copy;
}

QString TKPProtoLynArrayItem::Get_RefObj_ID() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_IDStr() : QString();
}

int32_t TKPProtoLynArrayItem::Get_MaxUnits(TKPMaxUnitTypes aMaxUnitType, bool aIsMixed) const
{
    return MechRoleMaxUnits(FMaxUnits, aMaxUnitType, aIsMixed);
}

double TKPProtoLynArrayItem::Get_UnitFactor() const { return MechUnitFactor(FMaxUnits); }

bool TKPProtoLynArrayItem::HasRig(const TKPProtoLynRig* aRig) const
{
    return std::find(FProtoLynRigs.begin(), FProtoLynRigs.end(), aRig) != FProtoLynRigs.end();
}

TKPProtoLynRig* TKPProtoLynArrayItem::Get_InterRig(const TKPProtoLynArrayItem* aPTI2) const
{
    return aPTI2 != nullptr ? RigList_Common(FProtoLynRigs, aPTI2->FProtoLynRigs) : nullptr;
}

TKPProtoLynRig* TKPProtoLynArrayItem::Get_RigTo(const TKPProtoLynArrayItem* aOther) const
{
    if (aOther != nullptr && aOther != this) return Get_InterRig(aOther);
    return FProtoLynRigs.empty() ? nullptr : FProtoLynRigs.front();
}

bool TKPProtoLynArrayItem::Has_IndividualCardio() const
{
    return !FIndivCardioClusterSet.IsEmpty() && !(FIndivCardioClusterSet == TKPIndivCardioClusterSet{incc_AllFR});
}

// ================================================================ TKPProtoLynArray

TKPProtoLynArray::TKPProtoLynArray(const QString& anIDStr, const QString& aNameStr, const QString& aMechIDStr,
                                   TLynClusterTypes aClusterType, TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPPrototype(kpd_LynArray, anIDStr, aNameStr, aSpeakerListShowType),
      FMechIDStr(aMechIDStr),
      FClusterType(aClusterType)
{
}

void TKPProtoLynArray::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoLynArray*>(&Source);
    if (src == nullptr) return;
    if (!KeepID) {
        FRefIDStr = src->FRefIDStr;
        FMechIDStr = src->FMechIDStr;
        FClusterType = src->FClusterType;
    }
    FArrangementType = src->FArrangementType;
    FMaxUnits = src->FMaxUnits;
    FMechSubsBeside = src->FMechSubsBeside;
    FPrototypeItems.Clear();
    for (int32_t i = 0; i < src->Get_NumItems(); ++i) FPrototypeItems.Add(src->Get_Item(i)->MakeCopy());
}

std::unique_ptr<TKPPrototype> TKPProtoLynArray::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoLynArray>(FIDStr, FNameStr, FMechIDStr, FClusterType, FSpeakerListShowType);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

bool TKPProtoLynArray::IsArrayFlown() const
{
    return IsLynArray() && FClusterType >= hwc_FlownVert && FClusterType <= hwc_FlownHorizArray;
}

bool TKPProtoLynArray::IsArrayStacked() const
{
    return IsLynArray() && FClusterType >= hwc_StackedVert && FClusterType <= hwc_StackedSubsHoriz;
}

bool TKPProtoLynArray::IsLynArrayFlownVert() const
{
    return IsLynArray() && FClusterType >= hwc_FlownVert && FClusterType <= hwc_FlownVertSubs;
}

bool TKPProtoLynArray::IsLynArrayHoriz() const
{
    return IsLynArray() && (FClusterType == hwc_FlownHorizArray || FClusterType == hwc_StackedSubsHoriz);
}

double TKPProtoLynArray::Get_Width() const
{
    const TKPProtoLynArrayItem* item = Get_ProtoTypeItem_Speaker();
    return item != nullptr ? item->FPrototypeObj->Get_Width() : 0.0;
}

double TKPProtoLynArray::Get_Depth() const
{
    const TKPProtoLynArrayItem* item = Get_ProtoTypeItem_Speaker();
    return item != nullptr ? item->FPrototypeObj->Get_Depth() : 0.0;
}

bool TKPProtoLynArray::Has_IndividualCardio() const
{
    const TKPProtoLynArrayItem* item = Get_ProtoTypeItem_BassSub();
    return item != nullptr && item->Has_IndividualCardio() && item->Get_Speaker()->Has_IndividualCardio();
}

TKPIndivCardioClusterSet TKPProtoLynArray::Get_IndivCardioClusterSet() const
{
    const TKPProtoLynArrayItem* item = Get_ProtoTypeItem_BassSub();
    return item != nullptr ? item->FIndivCardioClusterSet : TKPIndivCardioClusterSet{};
}

void TKPProtoLynArray::Debug_Output_Prototypes(QStringList& aStrings) const
{
    AddBlankLines(aStrings, 1);
    TKPPrototype::Debug_Output_Prototypes(aStrings);
    for (int32_t i = 0; i < Get_NumItems(); ++i)
        if (const TKPPrototype* p = Get_Item(i)->FPrototypeObj) p->Debug_Output_Prototypes(aStrings);
}

TKPProtoLynArrayItem* TKPProtoLynArray::Add_ProtoLynItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault,
                                                         const TZahlVector& aHorizAngles,
                                                         const TKPArrayMaxUnitsRec& aMaxUnits,
                                                         TLynSteeringGroupTypes aMaxSteeringGroupType,
                                                         TLynCreatePosTypes aCreatePosType,
                                                         TLynAllowedPosTypes aAllowedPosType,
                                                         TKPIndivCardioClusterSet aIndivCardioClusterSet)
{
    auto* item = FPrototypeItems.AddNew(aID, aPrototypeObj, aNumDefault, aHorizAngles, aMaxUnits,
                                        aMaxSteeringGroupType, aCreatePosType, aAllowedPosType,
                                        aIndivCardioClusterSet);
    if (SpeakerOfPrototype(aPrototypeObj) != nullptr && FClusterType != hwc_StackedSubsHoriz) {
        const int64_t sum = int64_t(aMaxUnits.Standard) + aMaxUnits.SingleMotor + aMaxUnits.FixedInstallation +
                            aMaxUnits.Mixed + aMaxUnits.FlexaBumper;
        if (sum == 0) throw Exception(Format(SpkStr::SArrayItemMaxUnitsMissing, {aPrototypeObj->Get_IDStr()}));
    }
    return item;
}

void TKPProtoLynArray::Fixup_RigConnections()
{
    MemberList_FixupRigConnections<TKPProtoLynArrayItem>(FPrototypeItems, FNameStr);
}

// ---------------------------------------------------------------- lookups

TKPProtoLynArrayItem* TKPProtoLynArray::Get_ProtoTypeItem_Speaker(int32_t anID) const
{
    return MemberList_ByID<TKPProtoLynArrayItem>(FPrototypeItems, anID);
}

TKPProtoLynArrayItem* TKPProtoLynArray::Get_ProtoTypeItem_Speaker(const QString& anIDStr) const
{
    return MemberList_BySpeakerID<TKPProtoLynArrayItem>(FPrototypeItems, anIDStr);
}

TKPProtoLynArrayItem* TKPProtoLynArray::Get_ProtoTypeItem_Speaker(TLynArraySpeakerTypes aArraySpeakerType) const
{
    for (int32_t i = 0; i < Get_NumItems(); ++i) {
        TKPProtoLynArrayItem* item = Get_Item(i);
        if (const TKPProtoSpeaker* sp = item->Get_Speaker();
            sp != nullptr && sp->FLynArraySpeakerType == aArraySpeakerType)
            return item;
    }
    return nullptr;
}

TKPProtoLynArrayItem* TKPProtoLynArray::Get_ProtoTypeItem_Speaker() const
{
    for (int32_t i = 0; i < Get_NumItems(); ++i)
        if (Get_Item(i)->Get_Speaker() != nullptr) return Get_Item(i);
    return nullptr;
}

TKPProtoLynArrayItem* TKPProtoLynArray::Get_ProtoTypeItem_BassSub() const
{
    for (int32_t i = 0; i < Get_NumItems(); ++i) {
        TKPProtoLynArrayItem* item = Get_Item(i);
        if (const TKPProtoSpeaker* sp = item->Get_Speaker();
            sp != nullptr && (sp->FLynArraySpeakerType == kpa_Bass || sp->FLynArraySpeakerType == kpa_Sub))
            return item;
    }
    return nullptr;
}

TKPProtoLynArrayItem* TKPProtoLynArray::Get_ProtoTypeItem_Rig(const TKPProtoLynRig* aRig) const
{
    return MemberList_Rig<TKPProtoLynArrayItem>(FPrototypeItems, aRig);
}

TKPProtoLynArrayItem* TKPProtoLynArray::Get_ProtoTypeItem_Bumper() const
{
    return MemberList_Bumper<TKPProtoLynArrayItem>(FPrototypeItems);
}

TKPProtoLynBumper* TKPProtoLynArray::Get_ProtoLynBumper() const
{
    const TKPProtoLynArrayItem* item = Get_ProtoTypeItem_Bumper();
    return item != nullptr ? static_cast<TKPProtoLynBumper*>(item->FPrototypeObj) : nullptr;
}

TLynArraySpeakerSet TKPProtoLynArray::Get_ArraySpeakerSet() const
{
    TLynArraySpeakerSet set;
    for (int32_t i = 0; i < Get_NumItems(); ++i)
        if (const TKPProtoSpeaker* sp = Get_Item(i)->Get_Speaker()) set.Include(sp->FLynArraySpeakerType);
    return set;
}

int32_t TKPProtoLynArray::NumSpeakerTypes() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < Get_NumItems(); ++i)
        if (Get_Item(i)->Get_Speaker() != nullptr) ++n;
    return n;
}

bool TKPProtoLynArray::IsItemLynSpeaker(int32_t Index) const
{
    return Get_Item(Index)->Get_Speaker() != nullptr;
}

const TList* TKPProtoLynArray::Get_Setups(TLynArraySpeakerTypes aArraySpeakerType) const
{
    const TKPProtoLynArrayItem* item = Get_ProtoTypeItem_Speaker(aArraySpeakerType);
    return item != nullptr ? &item->Get_Speaker()->Get_Setups() : nullptr;
}

void TKPProtoLynArray::Get_DefaultSetups(TLynArraySetupIDStrs& aSetupIDStrs, bool aEnforce) const
{
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
        const TKPProtoLynArrayItem* item = Get_ProtoTypeItem_Speaker(role);
        if (item == nullptr) continue;
        const TKPProtoSpeaker* sp = item->Get_Speaker();
        QString& id = aSetupIDStrs[role];
        if (aEnforce || id.isEmpty() || sp->Get_Setup(id) == nullptr) id = sp->Get_DefaultSetupIDStr();
    }
}

// ---------------------------------------------------------------- limits

int32_t TKPProtoLynArray::Get_MaxUnitsForType(TKPMaxUnitTypes aMaxUnitType) const
{
    return MechMaxUnits(FMaxUnits, aMaxUnitType);
}

void TKPProtoLynArray::Get_SpeakerItems(TKPProtoLynArrayItem*& aMain, TKPProtoLynArrayItem*& aDown,
                                        TKPProtoLynArrayItem*& aBass, TKPProtoLynArrayItem*& aSub) const
{
    aMain = Get_ProtoTypeItem_Speaker(kpa_Main);
    aDown = Get_ProtoTypeItem_Speaker(kpa_Down);
    aBass = Get_ProtoTypeItem_Speaker(kpa_Bass);
    aSub = Get_ProtoTypeItem_Speaker(kpa_Sub);
}

void TKPProtoLynArray::Get_MaxUnitsPerRole(bool aIsMixed, TKPMaxUnitTypes aMaxUnitType, int32_t& aMaxMain,
                                           int32_t& aMaxDown, int32_t& aMaxBass, int32_t& aMaxSub) const
{
    TKPProtoLynArrayItem *m, *d, *b, *s;
    Get_SpeakerItems(m, d, b, s);
    aMaxMain = m != nullptr ? m->Get_MaxUnits(aMaxUnitType, aIsMixed) : 0;
    aMaxDown = d != nullptr ? d->Get_MaxUnits(aMaxUnitType, aIsMixed) : 0;
    aMaxBass = b != nullptr ? b->Get_MaxUnits(aMaxUnitType, aIsMixed) : 0;
    aMaxSub = s != nullptr ? s->Get_MaxUnits(aMaxUnitType, aIsMixed) : 0;
}

double TKPProtoLynArray::Get_CountedLength(int32_t aNMain, int32_t aNDown, int32_t aNBass, int32_t aNSub) const
{
    TKPProtoLynArrayItem *m, *d, *b, *s;
    Get_SpeakerItems(m, d, b, s);
    double l = 0;
    if (m != nullptr) l += m->Get_UnitFactor() * aNMain;
    if (d != nullptr) l += d->Get_UnitFactor() * aNDown;
    if (b != nullptr) l += b->Get_UnitFactor() * aNBass;
    if (s != nullptr) l += s->Get_UnitFactor() * aNSub;
    return l;
}

double TKPProtoLynArray::Get_CountedLengthSubs(int32_t aNSub) const
{
    const TKPProtoLynArrayItem* b = Get_ProtoTypeItem_Speaker(kpa_Bass);
    const TKPProtoLynArrayItem* s = Get_ProtoTypeItem_Speaker(kpa_Sub);
    double f = 0;
    if (b != nullptr) f += b->Get_UnitFactor();
    if (s != nullptr) f += s->Get_UnitFactor();
    return f * aNSub;
}

TKPMaxUnitsErrSet TKPProtoLynArray::CheckArrayTotalLength(int32_t aNMain, int32_t aNDown, int32_t aNBass,
                                                          int32_t aNSub, TKPMaxUnitTypes aMaxUnitType, bool aIsMixed,
                                                          double) const
{
    THWMechProductLimits limits;
    Get_MechLimits(limits);
    return MechUnitsBeyond(limits, aNMain, aNDown, aNBass, aNSub, aMaxUnitType, aIsMixed);
}

TKPMaxUnitsErrSet TKPProtoLynArray::CheckArrayTotalLengthSubs(int32_t aNSub, TKPMaxUnitTypes aMaxUnitType,
                                                              double) const
{
    THWMechProductLimits limits;
    Get_MechLimits(limits);
    return MechSubUnitsBeyond(limits, aNSub, aMaxUnitType);
}

QString TKPProtoLynArray::Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aIsMixed,
                                                            TKPMaxUnitsErrSet aErrSet) const
{
    static const QString CrLf = QStringLiteral("\r\n");
    TKPProtoLynArrayItem* items[4];
    Get_SpeakerItems(items[0], items[1], items[2], items[3]);
    int32_t limits[4];
    Get_MaxUnitsPerRole(aIsMixed, aMaxUnitType, limits[0], limits[1], limits[2], limits[3]);
    QString s;
    for (int i = 0; i < 4; ++i) {
        const TKPProtoLynArrayItem* item = items[i];
        if (item == nullptr) continue;
        QString line = Format(SpkStr::SOverflowRole, {item->FPrototypeObj->Get_NameStr(), limits[i]});
        if (item->Get_UnitFactor() != 1) line = Format(SpkStr::SOverflowCounts, {line, item->Get_UnitFactor()});
        s += line + CrLf;
    }
    s += Format(SpkStr::SOverflowTotal, {Get_MaxUnitsForType(aMaxUnitType)}) + CrLf;
    const TKPMaxUnitsErrTypes roleErrs[4] = {mue_Nmain, mue_NDown, mue_NBass, mue_NSub};
    for (int i = 0; i < 4; ++i) {
        if (!aErrSet.Contains(roleErrs[i])) continue;
        const QString name = items[i] != nullptr ? items[i]->FPrototypeObj->Get_NameStr() : QString();
        s += Format(SpkStr::SOverflowTooManyOf, {name}) + CrLf;
    }
    if (aErrSet.Contains(mue_NArray)) s += ResStr(SpkStr::SOverflowTooManyInArray) + CrLf;
    if (aErrSet.Contains(mue_LArray)) s += ResStr(SpkStr::SOverflowLengthExceeded) + CrLf;
    return s;
}

void TKPProtoLynArray::Setup_DefaultMechSettings(TLynClassicMechRec& aMechSettings) const
{
    struct TMechKey { const char* Key; THWMechSupportTypes Type; };
    static constexpr TMechKey Keys[] = {
        {"LynR_Flown", hms_LynR},     {"LynE_Flown", hms_LynE},   {"LynU_Flown", hms_LynU},
        {"LynR12_Flown", hms_LynR12}, {"LynK6_Flown", hms_LynK6}, {"LynK10_Flown", hms_LynK10},
        {"LynK12_Flown", hms_LynK12}};
    THWMechSupportTypes type = hms_None;
    for (const TMechKey& k : Keys)
        if (FMechIDStr.compare(QLatin1String(k.Key), Qt::CaseInsensitive) == 0) type = k.Type;
    aMechSettings.SupportType = type;
    if (type == hms_LynR12 && FIDStr.compare(QLatin1String("LynCluster_R12_ST_Series_Flown"), Qt::CaseInsensitive) == 0)
        aMechSettings.LynR12ConfigType = hw12c_FixedRigid_ST;
}

void TKPProtoLynArray::Get_MechLimits(THWMechProductLimits& aLimits) const
{
    aLimits = THWMechProductLimits{};
    aLimits.Known = true;
    aLimits.Array = FMaxUnits;
    TKPProtoLynArrayItem* items[4];
    Get_SpeakerItems(items[0], items[1], items[2], items[3]);
    for (int i = 0; i < 4; ++i) {
        if (items[i] == nullptr) continue;
        aLimits.Roles[size_t(i)] = items[i]->FMaxUnits;
        aLimits.HasRole[size_t(i)] = true;
    }
    for (int32_t i = 0; i < Get_NumItems(); ++i) {
        const auto* rig = dynamic_cast<const TKPProtoLynRig*>(Get_Item(i)->FPrototypeObj);
        if (rig != nullptr && rig->Get_NumAngles() > 0)
            aLimits.MaxSplay = std::max(aLimits.MaxSplay, rig->Get_AngleRange().max);
    }
    aLimits.Beside = FMechSubsBeside;
}

int32_t TKPProtoLynArray::Get_MaxSubUnits() const
{
    THWMechProductLimits limits;
    Get_MechLimits(limits);
    int32_t n = 0;
    while (n < LynArrayMaxCabinets && MechSubUnitsBeyond(limits, n + 1, kpmu_Standard).IsEmpty()) ++n;
    return n;
}
