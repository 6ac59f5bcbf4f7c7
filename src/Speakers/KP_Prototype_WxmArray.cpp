#include "KP_Prototype_WxmArray.h"

#include "KP_BallonData.h"
#include "W_Strings.h"

namespace {

template <typename T>
T* DataSetOf(const std::vector<T*>& aList, int32_t aIndex)
{
    if (aList.empty()) return nullptr;
    if (aIndex >= 0 && static_cast<size_t>(aIndex) < aList.size()) return aList[static_cast<size_t>(aIndex)];
    return aList.front();
}

} // namespace

// ================================================================ TKPProtoWxmArrayItem

std::unique_ptr<TKPProtoWxmArrayItem> TKPProtoWxmArrayItem::MakeCopy() const
{
    return std::make_unique<TKPProtoWxmArrayItem>(FID, FPrototypeObj);
}

QString TKPProtoWxmArrayItem::Get_RefObj_ID() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_IDStr() : QString();
}

TKPProtoSpeaker* TKPProtoWxmArrayItem::Get_WxmSpeaker() const
{
    if (FPrototypeObj == nullptr || !FPrototypeObj->IsWxmArraySpeaker()) return nullptr;
    return dynamic_cast<TKPProtoSpeaker*>(FPrototypeObj);
}

// ================================================================ TKPProtoWxmArray

TKPProtoWxmArray::TKPProtoWxmArray(const QString& anIDStr, const QString& aNameStr,
                                   TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPPrototype(kpd_WxmArray, anIDStr, aNameStr, aSpeakerListShowType)
{
}

void TKPProtoWxmArray::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoWxmArray*>(&Source);
    if (src == nullptr) return;
    if (!KeepID) FRefIDStr = src->FRefIDStr;
    FBallonData = src->FBallonData;
    FDirData = src->FDirData;
    FPrototypeItems.Clear();
    for (int32_t i = 0; i < src->NumSpeakerTypes(); ++i) FPrototypeItems.Add(src->Get_Item(i)->MakeCopy().release());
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

void TKPProtoWxmArray::Debug_Output_Prototypes(QStringList& aStrings) const
{
    AddBlankLines(aStrings, 1);
    TKPPrototype::Debug_Output_Prototypes(aStrings);
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (const TKPPrototype* p = Get_Item(i)->FPrototypeObj) p->Debug_Output_Prototypes(aStrings);
}

TKPProtoWxmArrayItem* TKPProtoWxmArray::Add_ProtoKdItem(int32_t aID, TKPPrototype* aPrototypeObj)
{
    auto* item = new TKPProtoWxmArrayItem(aID, aPrototypeObj);
    FPrototypeItems.Add(item);
    return item;
}

bool TKPProtoWxmArray::Has_RadSide() const
{
    for (const TKPBallonData* b : FBallonData)
        if (b != nullptr && b->Has_RadSide()) return true;
    return false;
}

TKPDirData* TKPProtoWxmArray::Get_TransFunction(int32_t aDataSet) const { return DataSetOf(FDirData, aDataSet); }
TKPBallonData* TKPProtoWxmArray::Get_Ballon(int32_t aDataSet) const { return DataSetOf(FBallonData, aDataSet); }

TKPProtoWxmArrayItem* TKPProtoWxmArray::Get_ProtoTypeItem_Speaker(const QString& anIDStr) const
{
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (const TKPProtoSpeaker* sp = Get_Item(i)->Get_WxmSpeaker(); sp != nullptr && sp->CompareID(anIDStr))
            return Get_Item(i);
    return nullptr;
}

TKPProtoWxmArrayItem* TKPProtoWxmArray::Get_ProtoTypeItem_Speaker(int32_t aSpeakerUnit) const
{
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (const TKPProtoSpeaker* sp = Get_Item(i)->Get_WxmSpeaker();
            sp != nullptr && sp->FSpeakerTypeParam == aSpeakerUnit)
            return Get_Item(i);
    return nullptr;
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
    const TKPProtoSpeaker* sp = Get_ProtoType_Speaker(aSpeakerUnit);
    return sp != nullptr ? &sp->Get_Setups() : nullptr;
}
