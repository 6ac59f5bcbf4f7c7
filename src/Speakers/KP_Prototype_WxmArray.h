#pragma once

// The second column-array series: cabinets of three unit sizes (8, 16 and
// 24 elements) and the array's own measured transfer-function and balloon
// data. Built once, then only read.

#include "KP_Prototype_KdArray.h"
#include "KP_Utils.h"
#include "W_Procs.h"

class TKPProtoSpeaker;
class TKPPrototype;
class TList;

/// One member of the series: a cabinet type.
class TKPProtoWxmArrayItem : public TKPProtoColumnArrayItem
{
public:
    using TKPProtoColumnArrayItem::TKPProtoColumnArrayItem;

    std::unique_ptr<TKPProtoWxmArrayItem> MakeCopy() const;
    /// The member when it is a cabinet of this series; else nil.
    TKPProtoSpeaker* Get_WxmSpeaker() const;
};

class TKPProtoWxmArray : public TKPProtoColumnArray
{
public:
    TKPProtoWxmArray(const QString& anIDStr, const QString& aNameStr, TKPSpeakerListShowTypes aSpeakerListShowType);
    ~TKPProtoWxmArray() override = default;

    /// The base copy, then (from an array of this series) the shared data
    /// sets and copies of the members.
    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    /// Those of the first item's member; 0 without items.
    double Get_Width() const override;
    double Get_Depth() const override;

    TKPProtoWxmArrayItem* Add_ProtoKdItem(int32_t aID, TKPPrototype* aPrototypeObj);

    /// The first cabinet of this series with that ID (ignoring case).
    TKPProtoWxmArrayItem* Get_ProtoTypeItem_Speaker(const QString& anIDStr) const;
    /// The first cabinet of this series of that unit size.
    TKPProtoWxmArrayItem* Get_ProtoTypeItem_Speaker(int32_t aSpeakerUnit) const;
    /// The first item of any kind.
    TKPProtoWxmArrayItem* Get_ProtoTypeItem_Speaker() const;
    TKPProtoSpeaker* Get_ProtoType_Speaker(int32_t aSpeakerUnit) const;
    const TList* Get_Setups(int32_t aSpeakerUnit) const;
    /// FPrototypeItems holds TKPProtoWxmArrayItem.
    TKPProtoWxmArrayItem* Get_Item(int32_t aIndex) const { return FPrototypeItems.Get<TKPProtoWxmArrayItem>(aIndex); }
};
