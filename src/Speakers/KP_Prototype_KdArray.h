#pragma once

// The Kd column array: main, bass and sub cabinets in nine fixed
// configurations, with an on-axis level and a level/EQ table per
// configuration and the array's own measured transfer-function and balloon
// data. Built once, then only read; the level and data lookups are called
// from the map worker threads (const, no lock, no allocation).

#include "HW_Utils.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Items.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"
#include "W_Utils.h"

class TKPBallonData;
class TKPDirData;
class TList;

/// One member of a column array of either series: a cabinet type.
class TKPProtoColumnArrayItem : public TObject
{
public:
    TKPProtoColumnArrayItem(int32_t aID, TKPPrototype* aPrototypeObj) : FID(aID), FPrototypeObj(aPrototypeObj) {}

    QString Get_RefObj_ID() const;

    int32_t FID = 0;
    TKPPrototype* FPrototypeObj = nullptr;   ///< not owned

protected:
    /// The member as a speaker when aIsKind holds for it; else nil.
    TKPProtoSpeaker* SpeakerWhen(bool (TKPPrototype::*aIsKind)() const) const;
};

/// What both column-array series share: the owned member items and the
/// array's own measured transfer-function and balloon data.
class TKPProtoColumnArray : public TKPPrototype
{
public:
    using TKPPrototype::TKPPrototype;

    /// A blank line, the base lines, then the listing of each member prototype.
    void Debug_Output_Prototypes(QStringList& aStrings) const override;

    void Add_TransFunctionData(TKPDirData* aData) { FDirData.push_back(aData); }
    void Add_BallonData(TKPBallonData* aData) { FBallonData.push_back(aData); }
    bool Has_RadSide() const;
    /// Data set aDataSet, else the first, else nil.
    TKPDirData* Get_TransFunction(int32_t aDataSet) const;
    TKPBallonData* Get_Ballon(int32_t aDataSet) const;
    /// The number of member items.
    int32_t NumSpeakerTypes() const { return FPrototypeItems.Count(); }

    TObjListOf<TKPProtoColumnArrayItem> FPrototypeItems; ///< the member items of the series
    std::vector<TKPBallonData*> FBallonData;  ///< not owned
    std::vector<TKPDirData*> FDirData;        ///< not owned

protected:
    /// The reference ID (unless KeepID), the shared data sets and copies of
    /// the members of aSource (the own ones are freed first).
    template <typename TItem>
    void Assign_ColumnArray(const TKPProtoColumnArray& aSource, bool KeepID)
    {
        if (!KeepID) FRefIDStr = aSource.FRefIDStr;
        FBallonData = aSource.FBallonData;
        FDirData = aSource.FDirData;
        FPrototypeItems.Clear();
        for (int32_t i = 0; i < aSource.NumSpeakerTypes(); ++i)
            FPrototypeItems.Add(aSource.FPrototypeItems.Get<TItem>(i)->MakeCopy());
    }
    /// A new member item, appended to the owned list.
    template <typename TItem>
    TItem* Add_ColumnItem(int32_t aID, TKPPrototype* aPrototypeObj)
    {
        return FPrototypeItems.AddNew<TItem>(aID, aPrototypeObj);
    }
    /// The first member item whose speaker (as aSpeakerOf gives it) is not
    /// nil and passes aTest; nil when none does.
    template <typename TItem, typename TTest>
    TItem* FindItem(TKPProtoSpeaker* (TItem::*aSpeakerOf)() const, TTest aTest) const
    {
        for (int32_t i = 0; i < NumSpeakerTypes(); ++i)
        {
            TItem* item = FPrototypeItems.Get<TItem>(i);
            if (const TKPProtoSpeaker* sp = (item->*aSpeakerOf)(); sp != nullptr && aTest(*sp)) return item;
        }
        return nullptr;
    }
    /// The setups of a member speaker; nil without one.
    static const TList* SetupsOf(const TKPProtoSpeaker* aSpeaker)
    {
        return aSpeaker != nullptr ? &aSpeaker->Get_Setups() : nullptr;
    }
};

/// One member of a Kd column array: a cabinet type.
class TKPProtoKdArrayItem : public TKPProtoColumnArrayItem
{
public:
    using TKPProtoColumnArrayItem::TKPProtoColumnArrayItem;

    std::unique_ptr<TKPProtoKdArrayItem> MakeCopy() const;
    /// The member's speaker; nil when it is none.
    TKPProtoSpeaker* Get_Speaker() const;
};

class TKPProtoKdArray : public TKPProtoColumnArray
{
public:
    TKPProtoKdArray(const QString& anIDStr, const QString& aNameStr, TKPSpeakerListShowTypes aSpeakerListShowType);
    ~TKPProtoKdArray() override = default;

    /// The base copy, then (from a Kd array) the shared data sets, both level
    /// tables and copies of the members (the own ones are freed first).
    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    /// Those of the first speaker member; 0 without.
    double Get_Width() const override;
    double Get_Depth() const override;

    TKPProtoKdArrayItem* Add_ProtoKdItem(int32_t aID, TKPPrototype* aPrototypeObj);
    /// The first 9 values; fewer raise ERangeError.
    void Set_SPL_OnAxis_1m(const TZahlVector& aValues);
    /// 90 values row by row (configuration k, band l at 10k + l); fewer raise ERangeError.
    void Set_Adjustments(const TZahlVector& aValues);
    /// The level/EQ correction of a configuration at a frequency, dB
    /// (ERangeError for a value outside the configurations).
    double Get_Levels_Eq(double f, TKPKdArrayConfigTypes aType) const;
    /// The on-axis pressure at 1 m of a configuration, Pa.
    double Get_MaxAmplOnAxis1m(TKPKdArrayConfigTypes aType) const;

    TKPProtoKdArrayItem* Get_ProtoTypeItem_Speaker(const QString& anIDStr) const;
    TKPProtoKdArrayItem* Get_ProtoTypeItem_Speaker(TKdArraySpeakerTypes aArraySpeakerType) const;
    TKPProtoKdArrayItem* Get_ProtoTypeItem_Speaker() const;
    TKPProtoSpeaker* Get_ProtoType_Speaker(TKdArraySpeakerTypes aArraySpeakerType) const;
    /// That speaker's setups; nil without such a member.
    const TList* Get_Setups(TKdArraySpeakerTypes aArraySpeakerType) const;
    /// FPrototypeItems holds TKPProtoKdArrayItem.
    TKPProtoKdArrayItem* Get_Item(int32_t aIndex) const { return FPrototypeItems.Get<TKPProtoKdArrayItem>(aIndex); }

    TKPKdArraySPLmaxArr FSPL_OnAxis_1m{};     ///< dB re 20 uPa per configuration
    TKPFrequKdArrayArr FAdjustments{};        ///< dB per configuration and octave band
};
