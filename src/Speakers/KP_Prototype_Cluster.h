#pragma once

// The cluster product: several line arrays hung or stacked together from
// one bumper (a main array, side arrays beside or behind it, sub arrays),
// with the mounting distances and separations between the arrays, the roles
// present, the flown or stacked state and the setups offered. Built once,
// then only read.

#include "HW_Utils.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"

class TKPProtoLynBumper;
class TList;

/// One member of a cluster: a line array or the bumper.
class TKPProtoLynClusterItem : public TObject
{
public:
    TKPProtoLynClusterItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault, int32_t aMaxUnits,
                           TQRTClusterHangSet aHangSet);

    std::unique_ptr<TKPProtoLynClusterItem> MakeCopy() const;
    QString Get_RefObj_ID() const;
    int32_t Get_MaxUnits() const { return FMaxUnits; }
    /// The member's width and depth in the current distance unit; 0 without a member.
    double Get_Width() const;
    double Get_Depth() const;
    /// A bumper member's separations in the current distance unit; 0 for other members.
    double Get_Separation_Side() const;
    double Get_Separation_Rear() const;
    /// The member as a line array; nil for the bumper.
    TKPProtoLynArray* Get_Array() const { return dynamic_cast<TKPProtoLynArray*>(FPrototypeObj); }

    int32_t FMaxUnits = 0;   ///< how many arrays of this member the cluster may hold
    int32_t FID = 0;
    TKPPrototype* FPrototypeObj = nullptr;   ///< not owned
    int32_t FNumDefault = 0;
    TQRTClusterHangSet FHangSet;
};

class TKPProtoLynCluster : public TKPPrototype
{
public:
    TKPProtoLynCluster(const QString& anIDStr, const QString& aNameStr, const QString& aMechIDStr,
                       TLynClusterTypes aClusterType, TKPSpeakerListShowTypes aSpeakerListShowType);
    ~TKPProtoLynCluster() override = default;

    /// The base copy, then the unit limit and copies of Source's members. A
    /// full copy also takes the mechanics key, the cluster type and the
    /// reference ID; an inheriting row keeps its own.
    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    void Synchronize() override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    /// The main array's answer; true without a main array.
    bool IsArrayFlown() const override;
    bool IsArrayStacked() const override;

    /// Appends a member; an array member with a unit limit of 0 raises
    /// "Section "MaxUnits" missing in Cluster-Item of Cluster "%s"" (the item stays).
    TKPProtoLynClusterItem* Add_ProtoLynItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault,
                                             int32_t aClusterItemMaxUnits, TQRTClusterHangSet aHangSet);

    int32_t Get_NumItems() const { return FPrototypeItems.Count(); }
    TKPProtoLynClusterItem* Get_Item(int32_t aIndex) const { return FPrototypeItems.Get<TKPProtoLynClusterItem>(aIndex); }

    /// The first array member that qualifies as main (vertical and sub
    /// arrays) or as side (side and sub arrays); nil if none.
    TKPProtoLynClusterItem* Get_ProtoTypeItem_Array(bool aIsMain) const;
    void Get_PrototypeItems(TKPProtoLynClusterItem*& aPTI_Main, TKPProtoLynClusterItem*& aPTI_Side) const;
    void Get_PrototypeArrays(TKPProtoLynArray*& aProtoTypeArrayMain, TKPProtoLynArray*& aProtoTypeArraySide) const;
    /// What the product allows the rigging of one of its columns: that of
    /// the main array; no product (Known false) without one.
    void Get_MechLimits(THWMechProductLimits& aLimits) const;
    /// The first array item, over the array members in order, whose speaker has that ID (ignoring case).
    TKPProtoLynArrayItem* Get_ProtoTypeItem_Speaker(const QString& anIDStr) const;
    TKPProtoLynClusterItem* Get_ProtoTypeItem_Bumper() const;
    TKPProtoLynBumper* Get_ProtoLynBumper() const;
    /// The union of the roles of all array members.
    TLynArraySpeakerSet Get_ArraySpeakerSet() const;
    /// Half the sum of the main and side array widths (depths); 0 without either.
    double GetMountingDistance_Side() const;
    double GetMountingDistance_Rear() const;
    /// The bumper member's separations; 0 without a bumper.
    double GetMountingSeparation_Side() const;
    double GetMountingSeparation_Rear() const;
    /// Empties aSetups and fills it with the role's setups of the main array,
    /// then those of the side array not yet in the list.
    void Get_Setups(TLynArraySpeakerTypes aArraySpeakerType, TList& aSetups) const;

    const QString& Get_MechIDStr() const { return FMechIDStr; }
    TLynClusterTypes Get_ClusterType() const { return FClusterType; }

    QString FMechIDStr;
    TLynClusterTypes FClusterType = hwc_FlownCluster;
    int32_t FMaxUnits = 0;      ///< cluster-wide unit limit
    TObjListOf<TKPProtoLynClusterItem> FPrototypeItems;
};
