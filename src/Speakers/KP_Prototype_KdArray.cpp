#include "KP_Prototype_KdArray.h"

#include "KP_BallonData.h"
#include "W_Strings.h"

#include <algorithm>

namespace {

template <typename T>
T* DataSetOf(const std::vector<T*>& aList, int32_t aIndex)
{
    if (aList.empty()) return nullptr;
    if (aIndex >= 0 && static_cast<size_t>(aIndex) < aList.size()) return aList[static_cast<size_t>(aIndex)];
    return aList.front();
}

void CheckConfig(TKPKdArrayConfigTypes aType)
{
    if (aType >= static_cast<uint32_t>(KdArrayConfigCount)) throw ERangeError();
}

} // namespace

// ================================================================ TKPProtoKdArrayItem

std::unique_ptr<TKPProtoKdArrayItem> TKPProtoKdArrayItem::MakeCopy() const
{
    return std::make_unique<TKPProtoKdArrayItem>(FID, FPrototypeObj);
}

QString TKPProtoKdArrayItem::Get_RefObj_ID() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_IDStr() : QString();
}

TKPProtoSpeaker* TKPProtoKdArrayItem::Get_Speaker() const
{
    if (FPrototypeObj == nullptr || !FPrototypeObj->IsSpeakerGeneral()) return nullptr;
    return dynamic_cast<TKPProtoSpeaker*>(FPrototypeObj);
}

// ================================================================ TKPProtoKdArray

TKPProtoKdArray::TKPProtoKdArray(const QString& anIDStr, const QString& aNameStr,
                                 TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPPrototype(kpd_KdArray, anIDStr, aNameStr, aSpeakerListShowType)
{
}

void TKPProtoKdArray::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoKdArray*>(&Source);
    if (src == nullptr) return;
    if (!KeepID) FRefIDStr = src->FRefIDStr;
    FBallonData = src->FBallonData;
    FDirData = src->FDirData;
    FSPL_OnAxis_1m = src->FSPL_OnAxis_1m;
    // The level/EQ table belongs to the product as much as its levels: a
    // copy without it would predict every configuration uncorrected.
    FAdjustments = src->FAdjustments;
    FPrototypeItems.Clear();
    for (int32_t i = 0; i < src->NumSpeakerTypes(); ++i) FPrototypeItems.Add(src->Get_Item(i)->MakeCopy().release());
}

std::unique_ptr<TKPPrototype> TKPProtoKdArray::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoKdArray>(FIDStr, FNameStr, FSpeakerListShowType);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

double TKPProtoKdArray::Get_Width() const
{
    const TKPProtoKdArrayItem* item = Get_ProtoTypeItem_Speaker();
    return item != nullptr ? item->FPrototypeObj->Get_Width() : 0.0;
}

double TKPProtoKdArray::Get_Depth() const
{
    const TKPProtoKdArrayItem* item = Get_ProtoTypeItem_Speaker();
    return item != nullptr ? item->FPrototypeObj->Get_Depth() : 0.0;
}

void TKPProtoKdArray::Debug_Output_Prototypes(QStringList& aStrings) const
{
    AddBlankLines(aStrings, 1);
    TKPPrototype::Debug_Output_Prototypes(aStrings);
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (const TKPPrototype* p = Get_Item(i)->FPrototypeObj) p->Debug_Output_Prototypes(aStrings);
}

TKPProtoKdArrayItem* TKPProtoKdArray::Add_ProtoKdItem(int32_t aID, TKPPrototype* aPrototypeObj)
{
    auto* item = new TKPProtoKdArrayItem(aID, aPrototypeObj);
    FPrototypeItems.Add(item);
    return item;
}

void TKPProtoKdArray::Set_SPL_OnAxis_1m(const TZahlVector& aValues)
{
    if (aValues.size() < FSPL_OnAxis_1m.size()) throw ERangeError();
    std::copy_n(aValues.begin(), FSPL_OnAxis_1m.size(), FSPL_OnAxis_1m.begin());
}

void TKPProtoKdArray::Set_Adjustments(const TZahlVector& aValues)
{
    if (aValues.size() < size_t(KdArrayConfigCount) * KPFrequCount) throw ERangeError();
    for (size_t k = 0; k < size_t(KdArrayConfigCount); ++k)
        for (size_t l = 0; l < size_t(KPFrequCount); ++l) FAdjustments[k][l] = aValues[k * KPFrequCount + l];
}

bool TKPProtoKdArray::Has_RadSide() const
{
    for (const TKPBallonData* b : FBallonData)
        if (b != nullptr && b->Has_RadSide()) return true;
    return false;
}

TKPDirData* TKPProtoKdArray::Get_TransFunction(int32_t aDataSet) const { return DataSetOf(FDirData, aDataSet); }
TKPBallonData* TKPProtoKdArray::Get_Ballon(int32_t aDataSet) const { return DataSetOf(FBallonData, aDataSet); }

double TKPProtoKdArray::Get_Levels_Eq(double f, TKPKdArrayConfigTypes aType) const
{
    CheckConfig(aType);
    return LevelsEqAtFrequ(FAdjustments[aType], f);
}

double TKPProtoKdArray::Get_MaxAmplOnAxis1m(TKPKdArrayConfigTypes aType) const
{
    CheckConfig(aType);
    return OnAxisLevelToPressure(FSPL_OnAxis_1m[aType]);
}

TKPProtoKdArrayItem* TKPProtoKdArray::Get_ProtoTypeItem_Speaker(const QString& anIDStr) const
{
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (const TKPProtoSpeaker* sp = Get_Item(i)->Get_Speaker(); sp != nullptr && sp->CompareID(anIDStr))
            return Get_Item(i);
    return nullptr;
}

TKPProtoKdArrayItem* TKPProtoKdArray::Get_ProtoTypeItem_Speaker(TKdArraySpeakerTypes aArraySpeakerType) const
{
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (const TKPProtoSpeaker* sp = Get_Item(i)->Get_Speaker();
            sp != nullptr && sp->FKdArraySpeakerType == aArraySpeakerType)
            return Get_Item(i);
    return nullptr;
}

TKPProtoKdArrayItem* TKPProtoKdArray::Get_ProtoTypeItem_Speaker() const
{
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (Get_Item(i)->Get_Speaker() != nullptr) return Get_Item(i);
    return nullptr;
}

TKPProtoSpeaker* TKPProtoKdArray::Get_ProtoType_Speaker(TKdArraySpeakerTypes aArraySpeakerType) const
{
    const TKPProtoKdArrayItem* item = Get_ProtoTypeItem_Speaker(aArraySpeakerType);
    return item != nullptr ? item->Get_Speaker() : nullptr;
}

const TList* TKPProtoKdArray::Get_Setups(TKdArraySpeakerTypes aArraySpeakerType) const
{
    const TKPProtoSpeaker* sp = Get_ProtoType_Speaker(aArraySpeakerType);
    return sp != nullptr ? &sp->Get_Setups() : nullptr;
}
