#pragma once

// The combination product: full-range cabinets with subwoofer or bass
// cabinets of matching series, flown or stacked, in a small set of fixed
// configurations. Each configuration names by item ID which member plays
// the sub (SF), low-frequency (LF) and high-frequency (HF) part, how many,
// their axial turn and offset, and the rig between them. Built once, then
// only read.

#include "HW_Utils.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"

class TKPProtoLynRig;
class TKPProtoSpeaker;
class TList;

/// One member of a combination: a speaker, a rig or a bumper.
class TKPProtoCombiArrayItem : public TObject
{
public:
    TKPProtoCombiArrayItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault, int32_t aMaxUnits,
                           TLynSteeringGroupTypes aSteeringGroupType,
                           TKPIndivCardioClusterSet aIndivCardioClusterSet);

    /// The same values and the same (shared) rigs.
    std::unique_ptr<TKPProtoCombiArrayItem> MakeCopy() const;
    QString Get_RefObj_ID() const;
    bool HasRig(const TKPProtoLynRig* aRig) const;
    void Add_ProtoLynRig(TKPProtoLynRig* aRig) { RigList_Add(FProtoLynRigs, aRig); }
    void Sort_ProtoLynRigs() { RigList_Sort(FProtoLynRigs); }
    TKPProtoLynRig* Get_InterRig(const TKPProtoCombiArrayItem* aPTI2) const;
    TKPProtoLynRig* Get_BumperRig() const { return RigList_Bumper(FProtoLynRigs); }
    bool Has_IndividualCardio() const;
    TKPProtoSpeaker* Get_Speaker() const { return SpeakerOfPrototype(FPrototypeObj); }

    TKPIndivCardioClusterSet FIndivCardioClusterSet;
    int32_t FID = 0;
    TKPPrototype* FPrototypeObj = nullptr;   ///< not owned
    int32_t FNumDefault = 0;
    TLynSteeringGroupTypes FSteeringGroupType = hwsg_None;
    TKPProtoLynRigList FProtoLynRigs;
    int32_t FMaxUnits = 0;
};

/// One configuration of a combination.
class TKPProtoCombiArrayConfig : public TObject
{
public:
    explicit TKPProtoCombiArrayConfig(const QString& aIDStr) : FIDStr(aIDStr) {}

    /// A configuration with the same values.
    std::unique_ptr<TKPProtoCombiArrayConfig> MakeCopy() const;
    /// Reads the configuration text: series word, display name, then
    /// key=value items (SF, LF, HF, SFN, LFN, HFN, SFAxRot, LFAxRot, HFAxRot,
    /// HFAlt, SFOff, LFOff, HFOff, Rig; keys with case counting). A malformed
    /// number raises EConvertError, a text of fewer than two items EListError.
    void Set_ParamStr(const QString& aParamStr);
    /// The part record of cst_SF, cst_LF or cst_HF.
    const TKPProtoCombiArrayItemRec& Get_Part(TCombiSpeakerTypes aType) const;

    QString FIDStr;
    TKPCombiSeriesTypes FCombiSeriesType = cst_Unknown;
    TKPETQCombiConfigTypes FConfigType_eTq = etqc_6_400;
    TKPHPCombiConfigTypes FConfigType_HP = hpc_12_G15;
    TKPVPFCombiConfigTypes FConfigType_VPF = vpcf_K;
    TKPVPSCombiConfigTypes FConfigType_VPS = vpcs_2GVK;
    QString FSeriesStr;
    QString FNameStr;
    TKPProtoCombiArrayItemRec FItemSF, FItemLF, FItemHF;
    int32_t FItemRig = 0;   ///< item ID of the rig joining the LF and HF parts
};

class TKPProtoCombiArray : public TKPPrototype
{
public:
    /// The series from the ID: "Combi_HPG" HP, "Combi_eTqeNJ" eTq, "Combi_VortaPlus" VP.
    TKPProtoCombiArray(const QString& anIDStr, const QString& aNameStr, TLynClusterTypes aClusterType,
                       TKPSpeakerListShowTypes aSpeakerListShowType);
    ~TKPProtoCombiArray() override = default;

    /// The base copy, then copies of Source's members (the own ones are freed
    /// first). A full copy also takes copies of the configurations, the
    /// series, the arrangement and the reference ID; an inheriting row keeps
    /// its own configurations.
    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    bool IsArrayFlown() const override { return FClusterType == hwc_FlownCombi; }
    bool IsArrayStacked() const override { return FClusterType == hwc_StackedCombi; }

    /// Appends a member and gives its prototype the default coverage choice.
    TKPProtoCombiArrayItem* Add_ProtoCombiItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aCoverageDefault,
                                               int32_t aNumDefault, int32_t aMaxUnits,
                                               TLynSteeringGroupTypes aSteeringGroupType,
                                               TKPIndivCardioClusterSet aIndivCardioClusterSet);
    /// Appends a configuration read from its text.
    TKPProtoCombiArrayConfig* Add_CombiItem(const QString& aCombiIDStr, const QString& aParamStr);
    /// The rig fix-up of the line arrays over the members.
    void Fixup_RigConnections();

    int32_t Get_NumItems() const { return FPrototypeItems.Count(); }
    TKPProtoCombiArrayItem* Get_Item(int32_t aIndex) const { return FPrototypeItems.Get<TKPProtoCombiArrayItem>(aIndex); }
    int32_t Get_NumConfigurations() const { return FConfigurations.Count(); }
    /// EListError outside the list.
    TKPProtoCombiArrayConfig* Get_Configuration(int32_t aConfigIndex) const
    {
        return FConfigurations.Get<TKPProtoCombiArrayConfig>(aConfigIndex);
    }

    /// The member of that item ID (any kind); nil if none.
    TKPProtoCombiArrayItem* Get_ProtoTypeItem_Speaker(int32_t anID) const;
    /// The first speaker member whose speaker has that ID (ignoring case).
    TKPProtoCombiArrayItem* Get_ProtoTypeItem_Speaker(const QString& anIDStr) const;
    TKPProtoCombiArrayItem* Get_ProtoTypeItem_Rig(const TKPProtoLynRig* aRig) const;
    TKPProtoCombiArrayItem* Get_ProtoTypeItem_Bumper() const;

    /// The members and part records of the LF and HF parts of a configuration.
    void Get_CombiPrototypes(int32_t aConfigIndex, TKPProtoCombiArrayItem*& aPTI_LF, TKPProtoCombiArrayItem*& aPTI_HF,
                             TKPProtoCombiArrayItemRec& aItemLF, TKPProtoCombiArrayItemRec& aItemHF) const;
    /// The same for all three parts.
    void Get_CombiPrototypes(int32_t aConfigIndex, TKPProtoCombiArrayItem*& aPTI_SF, TKPProtoCombiArrayItem*& aPTI_LF,
                             TKPProtoCombiArrayItem*& aPTI_HF, TKPProtoCombiArrayItemRec& aItemSF,
                             TKPProtoCombiArrayItemRec& aItemLF, TKPProtoCombiArrayItemRec& aItemHF) const;
    /// The rig of the configuration; nil when no member has its ID,
    /// EInvalidCast when that member is no rig.
    TKPProtoLynRig* Get_RigPrototype(int32_t aConfigIndex) const;
    /// The setups of a part's speaker; nil without a member (EInvalidCast
    /// when the member is no speaker).
    const TList* Get_Setups(int32_t aConfigIndex, TCombiSpeakerTypes aCombiSpeakerType) const;
    using TKPPrototype::Has_IndividualCardio;
    /// The LF member offers individual cardioid and so does its speaker.
    bool Has_IndividualCardio(int32_t aConfigIndex) const;
    /// The part's offset along the axis (metres); 0 for another type.
    double Get_OffsetOnAxis(int32_t aConfigIndex, TCombiSpeakerTypes aCombiSpeakerType) const;
    TCombiArrayTypes Get_CombiArrayType() const;

    TKPCombiSeriesTypes Get_CombiType() const { return FCombiType; }
    TLynClusterTypes Get_ClusterType() const { return FClusterType; }

    TKPCombiSeriesTypes FCombiType = cst_Unknown;
    TLynClusterTypes FClusterType = hwc_FlownCombi;
    TObjListOf<TKPProtoCombiArrayItem> FPrototypeItems;
    TObjListOf<TKPProtoCombiArrayConfig> FConfigurations;
};
