#pragma once

// A horizontal fan of identical monitor wedges of one speaker product
// (system kind kps_WedgeArray): the number of cabinets, one setup, the
// drawn fan, its block in the project stream and its complex-pressure sum.

#include "KP_DrawGL_FanArray.h"
#include "KP_System_Base.h"

#include <QString>

#include <cstdint>

class TKPProtoSpeaker;

class TKPSystemWedgeArray : public TKPSystemBase
{
public:
    /// No cabinets yet, the product's default setup.
    explicit TKPSystemWedgeArray(TKPProtoSpeaker* aProtoType);

    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    /// Rebuilds the drawn fan.
    void Setup(bool aIsLoading) override;
    TKPPrototype* Get_Prototype_Base() const override;
    /// The sum over the drawn wedges (see the unit's notes); true whenever
    /// the system is evaluated.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    /// The base's defaults, one cabinet, set up.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    QString Get_ProtoType_IDStr() const override;
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;

    void Set_Param(int32_t aNumSpeakers, const QString& aSetupIDStr);
    /// The number of cabinets, and the most that close a full circle:
    /// 360 / the wedge's horizontal angle rounded, 1 when that is not positive.
    void Get_Param(int32_t& aNumSpeakers, int32_t& aMaxNumSpeakers) const;

    TKPProtoSpeaker* Get_ProtoType() const { return FProtoSpeaker; }
    int32_t Get_NumSpeakers() const { return FNumSpeakers; }
    const QString& Get_SetupIDStr() const { return FSetupIDStr; }
    TKPDrawGL_WedgeArray* Get_DrawWedgeArray() const;

private:
    TKPProtoSpeaker* FProtoSpeaker = nullptr;   ///< not owned
    int32_t FNumSpeakers = 0;
    QString FSetupIDStr;
};
