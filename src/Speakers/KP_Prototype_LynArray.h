#pragma once

// The line-array product: a named arrangement of member items (cabinet
// types, rigs, bumpers) with the limits on how many cabinets of each role
// it may hold, the rig between two neighbouring cabinets, the check of a
// requested make-up against the limits with its overflow text, the default
// setups and the default rigging family. Built once, then only read.

#include "HW_Utils.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Items.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <array>
#include <memory>
#include <vector>

class TList;
struct THWMechProductLimits;
struct TLynClassicMechRec;

/// Default value index per unit of an array member (100 entries).
using TKPIndexArr = std::array<int32_t, LynArrayMaxCabinets>;

/// The rigs linked to a member of an array or a combination (not owned).
using TKPProtoLynRigList = std::vector<TKPProtoLynRig*>;

// Rig lists of array and combination members.

/// Appends the rig unless the list holds it already.
void RigList_Add(TKPProtoLynRigList& aList, TKPProtoLynRig* aRig);
/// With two or more rigs, moves the first self rig to the front; the others keep their order.
void RigList_Sort(TKPProtoLynRigList& aList);
/// The first rig of aList that aOther holds too; nil if none.
TKPProtoLynRig* RigList_Common(const TKPProtoLynRigList& aList, const TKPProtoLynRigList& aOther);
/// The first rig of type hwr_Bumper; nil if none.
TKPProtoLynRig* RigList_Bumper(const TKPProtoLynRigList& aList);

/// The member's speaker: its prototype when that is a loudspeaker cabinet, else nil.
TKPProtoSpeaker* SpeakerOfPrototype(TKPPrototype* aPrototype);

// Member lists of arrays and combinations: a TObjList of TItem, an item type
// with FID, FPrototypeObj, Get_Speaker, Add_ProtoLynRig and Sort_ProtoLynRigs.

/// The first member with that item ID (any kind); nil if none.
template <typename TItem>
TItem* MemberList_ByID(const TObjList& aItems, int32_t anID)
{
    for (int32_t i = 0; i < aItems.Count(); ++i)
        if (TItem* item = aItems.Get<TItem>(i); item->FID == anID) return item;
    return nullptr;
}

/// The first speaker member whose speaker has that ID (ignoring case); nil if none.
template <typename TItem>
TItem* MemberList_BySpeakerID(const TObjList& aItems, const QString& anIDStr)
{
    for (int32_t i = 0; i < aItems.Count(); ++i) {
        TItem* item = aItems.Get<TItem>(i);
        if (const TKPProtoSpeaker* sp = item->Get_Speaker(); sp != nullptr && sp->CompareID(anIDStr)) return item;
    }
    return nullptr;
}

/// The first member whose prototype is the rig aRig; nil if none.
template <typename TItem>
TItem* MemberList_Rig(const TObjList& aItems, const TKPProtoLynRig* aRig)
{
    for (int32_t i = 0; i < aItems.Count(); ++i) {
        TItem* item = aItems.Get<TItem>(i);
        if (item->FPrototypeObj != nullptr && item->FPrototypeObj->IsLynRig() && item->FPrototypeObj == aRig)
            return item;
    }
    return nullptr;
}

/// The first member whose prototype is a bumper; nil if none.
template <typename TItem>
TItem* MemberList_Bumper(const TObjList& aItems)
{
    for (int32_t i = 0; i < aItems.Count(); ++i) {
        TItem* item = aItems.Get<TItem>(i);
        if (dynamic_cast<const TKPProtoLynBumper*>(item->FPrototypeObj) != nullptr) return item;
    }
    return nullptr;
}

/// Raises "Rig connection ID reference number points to itself (%s)" with the array's name.
[[noreturn]] void RaiseRigPointsToItself(const QString& anArrayName);

/// Links every rig member to the speaker members it joins, then puts each
/// speaker member's self rig first. A rig whose connection names the rig
/// item itself raises RaiseRigPointsToItself(anArrayName).
template <typename TItem>
void MemberList_FixupRigConnections(const TObjList& aItems, const QString& anArrayName)
{
    for (int32_t r = 0; r < aItems.Count(); ++r) {
        TItem* rigItem = aItems.Get<TItem>(r);
        auto* rig = dynamic_cast<TKPProtoLynRig*>(rigItem->FPrototypeObj);
        if (rig == nullptr) continue;
        for (int32_t s = 0; s < aItems.Count(); ++s) {
            TItem* item = aItems.Get<TItem>(s);
            if (item->Get_Speaker() == nullptr) continue;
            if (rig->FConnectionID1 == item->FID) item->Add_ProtoLynRig(rig);
            if (rig->FConnectionID2 == item->FID) item->Add_ProtoLynRig(rig);
            if (rig->FConnectionID1 == rigItem->FID || rig->FConnectionID2 == rigItem->FID)
                RaiseRigPointsToItself(anArrayName);
        }
    }
    for (int32_t i = 0; i < aItems.Count(); ++i)
        if (TItem* item = aItems.Get<TItem>(i); item->Get_Speaker() != nullptr) item->Sort_ProtoLynRigs();
}

// ================================================================ member

class TKPProtoLynArrayItem : public TObject
{
public:
    TKPProtoLynArrayItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault,
                         const TZahlVector& aHorizAngles, const TKPArrayMaxUnitsRec& aMaxUnits,
                         TLynSteeringGroupTypes aMaxSteeringGroupType, TLynCreatePosTypes aCreatePosType,
                         TLynAllowedPosTypes aAllowedPosType, TKPIndivCardioClusterSet aIndivCardioClusterSet);

    /// A new item with the same values, value indexes and (shared) rigs.
    std::unique_ptr<TKPProtoLynArrayItem> MakeCopy() const;
    /// The member prototype's ID; empty without one.
    QString Get_RefObj_ID() const;
    /// The mixed limit with aIsMixed, else the limit of the type; 0 falls back to Standard.
    int32_t Get_MaxUnits(TKPMaxUnitTypes aMaxUnitType, bool aIsMixed) const;
    /// How many units one cabinet counts for; 1 when not given.
    double Get_UnitFactor() const;
    bool HasRig(const TKPProtoLynRig* aRig) const;
    void Add_ProtoLynRig(TKPProtoLynRig* aRig) { RigList_Add(FProtoLynRigs, aRig); }
    void Sort_ProtoLynRigs() { RigList_Sort(FProtoLynRigs); }
    /// The first of this item's rigs that aPTI2 has too; nil if none.
    TKPProtoLynRig* Get_InterRig(const TKPProtoLynArrayItem* aPTI2) const;
    TKPProtoLynRig* Get_BumperRig() const { return RigList_Bumper(FProtoLynRigs); }
    /// The rig to another item; the item's first rig for nil or itself.
    TKPProtoLynRig* Get_RigTo(const TKPProtoLynArrayItem* aOther) const;
    /// Cardioid arrangements are offered beyond "all to the front".
    bool Has_IndividualCardio() const;
    /// The member's speaker; nil for a rig or bumper member.
    TKPProtoSpeaker* Get_Speaker() const { return SpeakerOfPrototype(FPrototypeObj); }

    TKPArrayMaxUnitsRec FMaxUnits;
    TKPIndivCardioClusterSet FIndivCardioClusterSet;
    int32_t FID = 0;
    TKPPrototype* FPrototypeObj = nullptr;   ///< not owned
    int32_t FNumDefault = 0;
    TKPIndexArr FValueIndices{};
    TZahlVector FHorizAngles;                ///< degrees
    TLynCreatePosTypes FCreatePosType = hwap_Unknown;
    TLynAllowedPosTypes FAllowedPosType = hwal_Free;
    TLynSteeringGroupTypes FMaxSteeringGroupType = hwsg_None;
    TKPProtoLynRigList FProtoLynRigs;
};

// ================================================================ array

class TKPProtoLynArray : public TKPPrototype
{
public:
    TKPProtoLynArray(const QString& anIDStr, const QString& aNameStr, const QString& aMechIDStr,
                     TLynClusterTypes aClusterType, TKPSpeakerListShowTypes aSpeakerListShowType);
    ~TKPProtoLynArray() override = default;

    /// The base copy, then arrangement, limits and copies of Source's items
    /// (the own items are freed first). A full copy also takes the mechanics
    /// key, the cluster type and the reference ID; an inheriting row keeps its own.
    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    bool IsArrayFlown() const override;
    bool IsArrayStacked() const override;
    /// Those of the first speaker member; 0 without.
    double Get_Width() const override;
    double Get_Depth() const override;
    bool Has_IndividualCardio() const override;
    /// A blank line, the base lines, then the listing of each member prototype.
    void Debug_Output_Prototypes(QStringList& aStrings) const override;

    /// Appends a member. A speaker member of an array other than a horizontal
    /// sub array needs unit limits: without any, "Section "MaxUnits" missing
    /// in Array-Item of Array "%s"" is raised (the item stays appended).
    TKPProtoLynArrayItem* Add_ProtoLynItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault,
                                           const TZahlVector& aHorizAngles, const TKPArrayMaxUnitsRec& aMaxUnits,
                                           TLynSteeringGroupTypes aMaxSteeringGroupType,
                                           TLynCreatePosTypes aCreatePosType, TLynAllowedPosTypes aAllowedPosType,
                                           TKPIndivCardioClusterSet aIndivCardioClusterSet);
    /// Links every rig to the speaker items it joins, then puts each item's
    /// self rig first. A rig whose connection names the rig item itself
    /// raises "Rig connection ID reference number points to itself (%s)".
    void Fixup_RigConnections();

    int32_t Get_NumItems() const { return FPrototypeItems.Count(); }
    TKPProtoLynArrayItem* Get_Item(int32_t aIndex) const { return FPrototypeItems.Get<TKPProtoLynArrayItem>(aIndex); }
    const TObjList& Get_ProtoTypeItems() const { return FPrototypeItems; }

    // Lookups over the items in order: the first match, nil if none.
    TKPProtoLynArrayItem* Get_ProtoTypeItem_Speaker(int32_t anID) const;
    TKPProtoLynArrayItem* Get_ProtoTypeItem_Speaker(const QString& anIDStr) const;
    TKPProtoLynArrayItem* Get_ProtoTypeItem_Speaker(TLynArraySpeakerTypes aArraySpeakerType) const;
    TKPProtoLynArrayItem* Get_ProtoTypeItem_Speaker() const;
    TKPProtoLynArrayItem* Get_ProtoTypeItem_BassSub() const;
    TKPProtoLynArrayItem* Get_ProtoTypeItem_Rig(const TKPProtoLynRig* aRig) const;
    TKPProtoLynArrayItem* Get_ProtoTypeItem_Bumper() const;
    TKPProtoLynBumper* Get_ProtoLynBumper() const;

    /// The roles of all speaker members.
    TLynArraySpeakerSet Get_ArraySpeakerSet() const;
    int32_t NumSpeakerTypes() const;
    bool IsItemLynSpeaker(int32_t Index) const;
    /// The setups of the speaker of that role; nil without such a member.
    const TList* Get_Setups(TLynArraySpeakerTypes aArraySpeakerType) const;
    /// Each role with a member takes its speaker's default setup when
    /// aEnforce holds, its ID is empty or the speaker has no setup for it.
    void Get_DefaultSetups(TLynArraySetupIDStrs& aSetupIDStrs, bool aEnforce) const;

    // Limits.
    /// The array's limit for kpmu_Standard.
    int32_t MaxUnitsArray() const { return Get_MaxUnitsForType(kpmu_Standard); }
    /// The array's limit by type; 0 falls back to Standard.
    int32_t Get_MaxUnitsForType(TKPMaxUnitTypes aMaxUnitType) const;
    void Get_SpeakerItems(TKPProtoLynArrayItem*& aMain, TKPProtoLynArrayItem*& aDown, TKPProtoLynArrayItem*& aBass,
                          TKPProtoLynArrayItem*& aSub) const;
    /// Each role's member limit; 0 for a role without member.
    void Get_MaxUnitsPerRole(bool aIsMixed, TKPMaxUnitTypes aMaxUnitType, int32_t& aMaxMain, int32_t& aMaxDown,
                             int32_t& aMaxBass, int32_t& aMaxSub) const;
    /// The sum over the roles with a member of unit factor times count.
    double Get_CountedLength(int32_t aNMain, int32_t aNDown, int32_t aNBass, int32_t aNSub) const;
    /// (bass factor + sub factor, each when present) times aNSub.
    double Get_CountedLengthSubs(int32_t aNSub) const;
    /// The exceeded limits of a make-up: role counts, main plus bass against
    /// the array limit (mue_NArray), the rounded counted length against it (mue_LArray).
    TKPMaxUnitsErrSet CheckArrayTotalLength(int32_t aNMain, int32_t aNDown, int32_t aNBass, int32_t aNSub,
                                            TKPMaxUnitTypes aMaxUnitType, bool aIsMixed, double aSizeOfNew) const;
    /// The same for a sub array: the larger of the bass and sub limits, and the counted length.
    TKPMaxUnitsErrSet CheckArrayTotalLengthSubs(int32_t aNSub, TKPMaxUnitTypes aMaxUnitType, double aSizeOfNew) const;
    /// The limits of every role, the array's limit and the exceeded limits,
    /// one line each, each ending in CR LF.
    QString Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aIsMixed,
                                              TKPMaxUnitsErrSet aErrSet) const;
    /// The rigging family of the mechanics key (and the R12 ST configuration).
    void Setup_DefaultMechSettings(TLynClassicMechRec& aMechSettings) const;
    /// What the product allows its rigging: the array's and each role's
    /// limits, the largest angle of its rigs, the subs beside it.
    void Get_MechLimits(THWMechProductLimits& aLimits) const;
    /// The most subs the array takes as a sub column on two motors (the
    /// largest count CheckArrayTotalLengthSubs finds nothing beyond).
    int32_t Get_MaxSubUnits() const;
    /// The most subs of the family's own flown sub column that hang beside
    /// the array; 0 until set.
    void Set_MechSubsBeside(int32_t aValue) { FMechSubsBeside = aValue; }
    int32_t Get_MechSubsBeside() const { return FMechSubsBeside; }

    bool IsLynArrayFlownVert() const;
    bool IsLynArrayHoriz() const;
    /// That of the bass/sub member; empty without one.
    TKPIndivCardioClusterSet Get_IndivCardioClusterSet() const;

    const QString& Get_MechIDStr() const { return FMechIDStr; }
    TLynClusterTypes Get_ClusterType() const { return FClusterType; }
    TLynArrangementTypes Get_ArrangementType() const { return FArrangementType; }
    const TKPArrayMaxUnitsRec& Get_MaxUnits() const { return FMaxUnits; }

    QString FMechIDStr;
    TLynClusterTypes FClusterType = hwc_FlownVert;
    TLynArrangementTypes FArrangementType = hwar_Fixed;
    TKPArrayMaxUnitsRec FMaxUnits;   ///< limits of the whole array
    int32_t FMechSubsBeside = 0;
    TObjListOf<TKPProtoLynArrayItem> FPrototypeItems;
};
