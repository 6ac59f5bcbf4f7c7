#include "KP_Prototype_KdArray.h"

#include "KP_BallonData.h"
#include "W_Strings.h"

#include <algorithm>

namespace {

void CheckConfig(TKPKdArrayConfigTypes aType)
{
    if (aType >= static_cast<uint32_t>(KdArrayConfigCount)) throw ERangeError();
}

} // namespace

// ================================================================ TKPProtoColumnArrayItem

QString TKPProtoColumnArrayItem::Get_RefObj_ID() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_IDStr() : QString();
}

TKPProtoSpeaker* TKPProtoColumnArrayItem::SpeakerWhen(bool (TKPPrototype::*aIsKind)() const) const
{
    if (FPrototypeObj == nullptr || !(FPrototypeObj->*aIsKind)()) return nullptr;
    return dynamic_cast<TKPProtoSpeaker*>(FPrototypeObj);
}

// ================================================================ TKPProtoColumnArray

void TKPProtoColumnArray::Debug_Output_Prototypes(QStringList& aStrings) const
{
    AddBlankLines(aStrings, 1);
    TKPPrototype::Debug_Output_Prototypes(aStrings);
    for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        if (const TKPPrototype* p = FPrototypeItems.Get<TKPProtoColumnArrayItem>(i)->FPrototypeObj)
            p->Debug_Output_Prototypes(aStrings);
}

bool TKPProtoColumnArray::Has_RadSide() const
{
    for (const TKPBallonData* b : FBallonData)
        if (b != nullptr && b->Has_RadSide()) return true;
    return false;
}

TKPDirData* TKPProtoColumnArray::Get_TransFunction(int32_t aDataSet) const { return DataSetOf(FDirData, aDataSet); }
TKPBallonData* TKPProtoColumnArray::Get_Ballon(int32_t aDataSet) const { return DataSetOf(FBallonData, aDataSet); }

// ================================================================ TKPProtoKdArrayItem

std::unique_ptr<TKPProtoKdArrayItem> TKPProtoKdArrayItem::MakeCopy() const
{
    return std::make_unique<TKPProtoKdArrayItem>(FID, FPrototypeObj);
}

TKPProtoSpeaker* TKPProtoKdArrayItem::Get_Speaker() const
{
    return SpeakerWhen(&TKPPrototype::IsSpeakerGeneral);
}

// ================================================================ TKPProtoKdArray

TKPProtoKdArray::TKPProtoKdArray(const QString& anIDStr, const QString& aNameStr,
                                 TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPProtoColumnArray(kpd_KdArray, anIDStr, aNameStr, aSpeakerListShowType)
{
}

void TKPProtoKdArray::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoKdArray*>(&Source);
    if (src == nullptr) return;
    Assign_ColumnArray<TKPProtoKdArrayItem>(*src, KeepID);
    FSPL_OnAxis_1m = src->FSPL_OnAxis_1m;
    // The level/EQ table belongs to the product as much as its levels: a
    // copy without it would predict every configuration uncorrected.
    FAdjustments = src->FAdjustments;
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

TKPProtoKdArrayItem* TKPProtoKdArray::Add_ProtoKdItem(int32_t aID, TKPPrototype* aPrototypeObj)
{
    return Add_ColumnItem<TKPProtoKdArrayItem>(aID, aPrototypeObj);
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
    return FindItem(&TKPProtoKdArrayItem::Get_Speaker, [&](const TKPProtoSpeaker& sp) { return sp.CompareID(anIDStr); });
}

TKPProtoKdArrayItem* TKPProtoKdArray::Get_ProtoTypeItem_Speaker(TKdArraySpeakerTypes aArraySpeakerType) const
{
    return FindItem(&TKPProtoKdArrayItem::Get_Speaker,
                    [&](const TKPProtoSpeaker& sp) { return sp.FKdArraySpeakerType == aArraySpeakerType; });
}

TKPProtoKdArrayItem* TKPProtoKdArray::Get_ProtoTypeItem_Speaker() const
{
    return FindItem(&TKPProtoKdArrayItem::Get_Speaker, [](const TKPProtoSpeaker&) { return true; });
}

TKPProtoSpeaker* TKPProtoKdArray::Get_ProtoType_Speaker(TKdArraySpeakerTypes aArraySpeakerType) const
{
    const TKPProtoKdArrayItem* item = Get_ProtoTypeItem_Speaker(aArraySpeakerType);
    return item != nullptr ? item->Get_Speaker() : nullptr;
}

const TList* TKPProtoKdArray::Get_Setups(TKdArraySpeakerTypes aArraySpeakerType) const
{
    return SetupsOf(Get_ProtoType_Speaker(aArraySpeakerType));
}
