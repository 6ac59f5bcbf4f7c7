#include "KP_Prototype_WxmArray.h"

// ================================================================ TKPProtoWxmArrayItem

std::unique_ptr<TKPProtoWxmArrayItem> TKPProtoWxmArrayItem::MakeCopy() const
{
    return std::make_unique<TKPProtoWxmArrayItem>(FID, FPrototypeObj);
}

TKPProtoSpeaker* TKPProtoWxmArrayItem::Get_WxmSpeaker() const
{
    return SpeakerWhen(&TKPPrototype::IsWxmArraySpeaker);
}

// ================================================================ TKPProtoWxmArray

TKPProtoWxmArray::TKPProtoWxmArray(const QString& anIDStr, const QString& aNameStr,
                                   TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPProtoColumnArray(kpd_WxmArray, anIDStr, aNameStr, aSpeakerListShowType)
{
}

void TKPProtoWxmArray::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoWxmArray*>(&Source);
    if (src == nullptr) return;
    Assign_ColumnArray<TKPProtoWxmArrayItem>(*src, KeepID);
}

std::unique_ptr<TKPPrototype> TKPProtoWxmArray::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoWxmArray>(FIDStr, FNameStr, FSpeakerListShowType);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

double TKPProtoWxmArray::Get_Width() const
{
    const TKPProtoWxmArrayItem* item = Get_ProtoTypeItem_Speaker();
    return item != nullptr && item->FPrototypeObj != nullptr ? item->FPrototypeObj->Get_Width() : 0.0;
}

double TKPProtoWxmArray::Get_Depth() const
{
    const TKPProtoWxmArrayItem* item = Get_ProtoTypeItem_Speaker();
    return item != nullptr && item->FPrototypeObj != nullptr ? item->FPrototypeObj->Get_Depth() : 0.0;
}

TKPProtoWxmArrayItem* TKPProtoWxmArray::Add_ProtoKdItem(int32_t aID, TKPPrototype* aPrototypeObj)
{
    return Add_ColumnItem<TKPProtoWxmArrayItem>(aID, aPrototypeObj);
}

TKPProtoWxmArrayItem* TKPProtoWxmArray::Get_ProtoTypeItem_Speaker(const QString& anIDStr) const
{
    return FindItem(&TKPProtoWxmArrayItem::Get_WxmSpeaker,
                    [&](const TKPProtoSpeaker& sp) { return sp.CompareID(anIDStr); });
}

TKPProtoWxmArrayItem* TKPProtoWxmArray::Get_ProtoTypeItem_Speaker(int32_t aSpeakerUnit) const
{
    return FindItem(&TKPProtoWxmArrayItem::Get_WxmSpeaker,
                    [&](const TKPProtoSpeaker& sp) { return sp.FSpeakerTypeParam == aSpeakerUnit; });
}

TKPProtoWxmArrayItem* TKPProtoWxmArray::Get_ProtoTypeItem_Speaker() const
{
    return NumSpeakerTypes() > 0 ? Get_Item(0) : nullptr;
}

TKPProtoSpeaker* TKPProtoWxmArray::Get_ProtoType_Speaker(int32_t aSpeakerUnit) const
{
    const TKPProtoWxmArrayItem* item = Get_ProtoTypeItem_Speaker(aSpeakerUnit);
    return item != nullptr ? item->Get_WxmSpeaker() : nullptr;
}

const TList* TKPProtoWxmArray::Get_Setups(int32_t aSpeakerUnit) const
{
    return SetupsOf(Get_ProtoType_Speaker(aSpeakerUnit));
}
