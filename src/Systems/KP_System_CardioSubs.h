#pragma once

// A small cluster of identical subwoofers of a cardioid sub product (system
// kind kps_CardioSub): one sub alone, two side by side or three in a row, of
// which one (the treated sub) faces backwards with its own amplitude, delay
// and polarity so that it cancels the rear radiation of the others. The
// arrangement and the setup, the drawn subs, the block in the project stream
// and the complex-pressure sum over the drawn subs.

#include "KP_DrawGL_SubArray.h"
#include "KP_System_Base.h"

#include <QString>

#include <cstdint>

class TKPProtoCardioSub;
class TKPProtoSpeaker;

class TKPSystemCardioSub : public TKPSystemBase
{
public:
    /// One sub (cst_Omni1), no setup yet.
    explicit TKPSystemCardioSub(TKPProtoCardioSub* aProtoType);

    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    /// Rebuilds the drawn subs of the arrangement with the named setup.
    void Setup(bool aIsLoading) override;
    TKPPrototype* Get_Prototype_Base() const override;
    /// The sum over the drawn subs (see the unit's notes); true whenever the
    /// system is evaluated.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    /// The base's; from another cardioid sub its product too.
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    /// The base's; from another cardioid sub its arrangement too.
    void Assign_Properties(TKPSystemBase& aSource) override;
    QString Get_ProtoType_IDStr() const override;
    /// The sub speaker, counted once per sub the arrangement holds.
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    /// One line: the sub speaker's name and the number of subs.
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;

    void Set_Prototype(TKPProtoCardioSub* aPrototype);
    /// Both stored as given.
    void Set_Params(TCardioSubTypes aCardioType, const QString& aSetupIDStr);
    /// Taken only when the product offers the arrangement.
    void Set_CardioType(TCardioSubTypes aValue);
    /// Stored without leading and trailing blanks.
    void Set_SetupIDStr(const QString& aValue);
    /// Amplitude and delay (s) of drawn sub aIndex: 1 and 0, except for the
    /// treated sub, which takes the product's values of the arrangement.
    void Get_SubCardioSettings(int32_t aIndex, double& aAmpl, double& aDelay) const;

    TCardioSubTypes Get_CardioType() const { return FCardioType; }
    const QString& Get_SetupIDStr() const { return FSetupIDStr; }
    TKPProtoCardioSub* Get_Prototype() const { return FPrototype; }
    TKPProtoSpeaker* Get_ProtoType_Speaker() const;
    TKPDrawGL_CardioSub* Get_DrawCardioSub() const;

private:
    TKPProtoCardioSub* FPrototype = nullptr;   ///< not owned
    TCardioSubTypes FCardioType = cst_Omni1;
    QString FSetupIDStr;
};

/// The index of the treated sub among the drawn subs of an arrangement; -1
/// for one sub alone.
int32_t CardioSubTreatedIndex(TCardioSubTypes aType);
