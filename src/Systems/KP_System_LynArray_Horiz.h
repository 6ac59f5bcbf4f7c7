#pragma once

// The horizontal line array (system kind kps_LynHorizArray): identical
// cabinets of one line-array product set side by side in a horizontal fan
// with one angle between neighbours. Its drawn fan (TKPDrawGL_LynHorizArray)
// is built from the number of cabinets, the angle, the radiation direction
// and the cabinets' setup; the pressure sum runs over the drawn cabinets.

#include "KP_System_Base.h"

#include <QString>

#include <cstdint>

class TKPDrawGL_LynHorizArray;
class TKPProtoLynArray;
class TKPProtoLynArrayItem;
class TKPProtoSpeaker;
class TKPSetup;

class TKPSystemLynArray_Horiz : public TKPSystemBase
{
public:
    /// No cabinets yet, the speaker's default setup, the drawn fan.
    explicit TKPSystemLynArray_Horiz(TKPProtoLynArray* aPrototype);
    ~TKPSystemLynArray_Horiz() override;

    /// The base block, then the number, angle, XPR setting and setup ID.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Fields of a later version than the stored one keep their values; a
    /// number of cabinets outside 0 .. LynArrayMaxCabinets breaks the read.
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    /// Rebuilds the drawn fan; its cabinets take the XPR setting.
    void Setup(bool aIsLoading) override;
    TKPPrototype* Get_Prototype_Base() const override;
    /// True unless muted with mute respected (0 then): no frequency
    /// weighting, no line-of-sight test, air absorption always.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    /// The base's defaults, then the speaker member's default number and its
    /// first allowed angle, set up; without a speaker member only the base.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    QString Get_ProtoType_IDStr() const override;
    /// Raises the speaker's tag by the number of cabinets.
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    /// "speaker=legend" of the setup in use; nothing when the ID names none.
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    /// False without an XPR device; else the speaker's two XPR column texts
    /// (the setting in use is Get_XPRIndex).
    bool Get_XPR(int32_t aIndex, QString& aStr1, QString& aStr2) const override;

    /// Stores the four values; the caller then calls Setup.
    void Set_Param(int32_t aNumSpeakers, double aAngle, int32_t aXPRIndex, const QString& aSetupIDStr);
    /// The number, the speaker member's standard limit, the angle and the
    /// member's allowed angles (degrees).
    void Get_Param(int32_t& aNumSpeakers, int32_t& aMaxUnits, double& aAngle, TZahlVector& aHorizAngles) const;

    TKPProtoLynArray* Get_ProtoType() const { return FPrototype; }
    /// The array's speaker member's product; nil without one.
    TKPProtoSpeaker* Get_Prototype_Speaker() const;
    /// The setup that the setup ID names; nil when it names none.
    TKPSetup* Get_Setup() const;
    TKPDrawGL_LynHorizArray* Get_DrawLynHorizArray() const;
    int32_t Get_NumSpeakers() const { return FNumSpeakers; }
    double Get_Angle() const { return FAngle; }
    int32_t Get_XPRIndex() const { return FXPRIndex; }
    const QString& Get_SetupIDStr() const { return FSetupIDStr; }

private:
    TKPProtoLynArrayItem* Get_SpeakerItem() const;

    TKPProtoLynArray* FPrototype = nullptr;   ///< not owned
    int32_t FNumSpeakers = 0;
    double FAngle = 0;
    int32_t FXPRIndex = 0;
    QString FSetupIDStr;
};
