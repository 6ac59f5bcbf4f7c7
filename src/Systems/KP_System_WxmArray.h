#pragma once

// The Wxm column array (system kind kps_WxmArray): one or two column
// cabinets of the Wxm series with 8, 16 or 24 elements, single, side by
// side or stacked, in one of nine configurations. The array product names
// one speaker per element count; the system keeps a setup ID per element
// count, a radiation type and a mounting. The drawn cabinets come from
// TKPDrawGL_WxmArray; the pressure sum runs over them.

#include "HW_Utils.h"
#include "KP_DrawGL_ColumnArray.h"
#include "KP_System_Base.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TKPProtoSpeaker;
class TKPProtoWxmArray;
class TKPSetup;

class TKPSystemWxmArray : public TKPSystemBase, public TKPDrawWxmArraySystemQuery
{
public:
    /// A single 8-element column of normal radiation hanging from its
    /// position; each element count's setup is its speaker's default.
    explicit TKPSystemWxmArray(TKPProtoWxmArray* aProtoType);
    ~TKPSystemWxmArray() override;

    // ------------------------------------------------------------ overrides
    /// The base blocks, then the array's block (version 2).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version: a version-1 block keeps the 16- and 24-element
    /// setup IDs it had.
    void StreamReader(TWStreamer& S) override;
    /// An empty setup ID becomes its speaker's default; then set up.
    void AfterLoadProject() override;
    /// Rebuilds the drawn cabinets of the configuration.
    void Setup(bool aIsLoading) override;
    TKPPrototype* Get_Prototype_Base() const override;
    /// True unless muted with mute respected (0 then). Each element radiates
    /// from six sub-points along the column (offsets in metres, whatever the
    /// display unit), weighted by the element factors and the element's
    /// position in the column; no frequency weighting, no line-of-sight
    /// test, air absorption always.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    /// The base step; from another Wxm array also its array product.
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    /// The name without "-8", "-16" and "-24"; the configuration of the
    /// selected speaker's element count, wide radiation, standing.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    QString Get_ProtoType_IDStr() const override;
    /// Each element size in use (8, 16, 24), its tag raised by its count.
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    void Reset_RadBeamParams() override;
    /// The array product, for the drawn cabinets.
    TKPProtoWxmArray* Get_ProtoWxmArray() const override { return FPrototype_Array; }

    // ------------------------------------------------------------ configuration
    /// The setups of the configuration: the one of its element size, or
    /// for the mixed stack the 16-element one first and the 24-element one
    /// second; nil where an ID names none.
    void Get_ConfigSetups(TKPSetup*& aSetup1, TKPSetup*& aSetup2) const;
    /// The IDs in the same order; both empty outside the enumeration.
    void Get_SetupIDStrs(QString& aSetupStr1, QString& aSetupStr2) const;
    /// Sets the ID of the configuration's element size whatever aItem; on
    /// the mixed stack aItem 1 the 16-element and 2 the 24-element one.
    void Set_SetupIDStr(int32_t aItem, const QString& aSetupStr);
    int32_t Get_NumSpeakers() const { return WxmArrayConfig_NumCabinets(FConfigType); }
    /// The configuration's label on two lines.
    QString Get_ConfigLabel() const;
    /// Configuration, number of cabinets, mounting and radiation, one line each.
    void Get_InfoForPrinting(QStringList& aStrings) const;
    void Debug_Output_Prototypes(QStringList& aStrings) const;

    // ------------------------------------------------------------ properties
    TKPWxmArrayConfigTypes Get_ConfigType() const { return FConfigType; }
    void Set_ConfigType(TKPWxmArrayConfigTypes aValue);
    TKPArrayRadTypes Get_ArrayRadType() const { return FArrayRadType; }
    void Set_ArrayRadType(TKPArrayRadTypes aValue);
    TKPVertTypes Get_MountingType() const { return FMountingType; }
    void Set_MountingType(TKPVertTypes aValue);
    const QString& Get_SetupIDStr8() const { return FSetupIDStr8; }
    const QString& Get_SetupIDStr16() const { return FSetupIDStr16; }
    const QString& Get_SetupIDStr24() const { return FSetupIDStr24; }
    /// The speaker of 8, 16 or 24 elements; nil for another count.
    TKPProtoSpeaker* Get_Prototype_Speaker(int32_t aElements) const;
    TKPDrawGL_WxmArray* Get_DrawWxmArray() const;

private:
    /// The setup of aSpeaker named aID exactly (ignoring case); nil else.
    static TKPSetup* NamedSetup(const TKPProtoSpeaker* aSpeaker, const QString& aID);

    TKPProtoWxmArray* FPrototype_Array = nullptr;   ///< not owned
    TKPProtoSpeaker* FPrototype_Wxm8 = nullptr;     ///< not owned
    TKPProtoSpeaker* FPrototype_Wxm16 = nullptr;    ///< not owned
    TKPProtoSpeaker* FPrototype_Wxm24 = nullptr;    ///< not owned
    TKPWxmArrayConfigTypes FConfigType = wxmc_8;
    TKPArrayRadTypes FArrayRadType = art_Normal;
    TKPVertTypes FMountingType = kdm_Top;
    QString FSetupIDStr8;
    QString FSetupIDStr16;
    QString FSetupIDStr24;
};
