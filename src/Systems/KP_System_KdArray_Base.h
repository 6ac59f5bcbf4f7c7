#pragma once

// A short stack of Kd-series cabinets in one of nine fixed configurations:
// KD84 and KD84L units, or one KD84 on the Kd sub. Each KD84 radiates in one
// of two variants; the stack may be mounted upside down and hangs from its
// top, bottom or centre. Its pressure comes from the array product's
// measured balloons at one radiation point (and the sub's own directivity
// from a second one).

#include "KP_DrawGL_ColumnArray.h"
#include "KP_System_Base.h"

#include <QString>

#include <cstdint>

class TKPProtoKdArray;
class TKPProtoSpeaker;
class TKPSetup;

class TKPSystemKdArrayBase : public TKPSystemBase, public TKPDrawKdArraySystemQuery
{
public:
    /// The member products by role from the array product (each may be
    /// none), their default setups, hung from the top.
    TKPSystemKdArrayBase(TKPSystemTypes aSystemType, TKPProtoKdArray* aProtoType);

    // ------------------------------------------------------------ overrides
    /// The base blocks, then the Kd block (version 5).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version; a radiation variant of none becomes KD84B, a
    /// second one of none takes the first.
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    /// The drawn stack of the configuration.
    void Setup(bool aIsLoading) override;
    TKPPrototype* Get_Prototype_Base() const override;
    /// The main term (and for kdc_KD84_KDS the sub term); true whenever the
    /// system is evaluated, 0 where the radiation point does not see the
    /// receiver.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    /// The base behaviour only: the array product belongs to the database
    /// and is never overwritten by another system's.
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    /// The base behaviour, then KD84 over KD84L, both KD84 narrow, hung from the top.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    QString Get_ProtoType_IDStr() const override;
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    void Reset_RadBeamParams() override;

    // ------------------------------------------------------------ the draw element's query
    TKPProtoKdArray* Get_ProtoKdArray() const override { return FPrototype_Array; }

    // ------------------------------------------------------------ Kd
    /// Stores the configuration; kdc_KD84_2KD84L makes the first KD84
    /// narrow, kdc_2KD84_2KD84L the second; kdc_KD84_KDS stands on the
    /// bottom, never upside down.
    void Set_ConfigType(TKPKdArrayConfigTypes aValue);
    TKPKdArrayConfigTypes Get_ConfigType() const { return FConfigType; }
    int32_t Get_NumSpeakers() const;
    QString Get_ConfigLabel() const;
    /// The report lines: configuration, quantity, reverse arrangement,
    /// radiation and mounting.
    void Get_InfoForPrinting(QStringList& aStrings) const;
    void Debug_Output_Prototypes(QStringList& aStrings) const;
    /// The setup amplitude of the KD84 (aSub: of the sub) at f: 1 unless its
    /// setup exists and is valid.
    double Get_SetupAmplitude(double f, bool aSub) const;
    /// The configuration's on-axis amplitude at 1 m times its level
    /// correction at f; 0 outside the configurations or without product.
    double Get_ConfigAmplitude(double f) const;

    // ------------------------------------------------------------ properties
    TKPProtoSpeaker* Get_Prototype_KD84() const { return FPrototype_KD84; }
    TKPProtoSpeaker* Get_Prototype_KD84L() const { return FPrototype_KD84L; }
    TKPProtoSpeaker* Get_Prototype_KdSub() const { return FPrototype_KdSub; }
    const QString& Get_SetupIDStr() const { return FSetupIDStr; }
    void Set_SetupIDStr(const QString& aValue);
    const QString& Get_SubSetupIDStr() const { return FSubSetupIDStr; }
    void Set_SubSetupIDStr(const QString& aValue);
    TKPKdArrayRadTypes Get_RadType1() const { return FRadType1; }
    void Set_RadType1(TKPKdArrayRadTypes aValue);
    TKPKdArrayRadTypes Get_RadType2() const { return FRadType2; }
    void Set_RadType2(TKPKdArrayRadTypes aValue);
    TKPVertTypes Get_MountingType() const { return FMountingType; }
    void Set_MountingType(TKPVertTypes aValue);
    bool Get_MountingUpsideDown() const { return FMountingUpsideDown; }
    void Set_MountingUpsideDown(bool aValue);
    TKPFarNearTypes Get_BallonType() const { return FBallonType; }
    TKPDrawGL_KdArray* Get_DrawKdArray() const;

private:
    /// The member's setup when its identifier is the one asked; else nil.
    static const TKPSetup* FindSetup(const TKPProtoSpeaker* aSpeaker, const QString& aSetupIDStr);

    TKPProtoKdArray* FPrototype_Array = nullptr;   ///< not owned
    TKPProtoSpeaker* FPrototype_KD84 = nullptr;    ///< not owned
    TKPProtoSpeaker* FPrototype_KD84L = nullptr;   ///< not owned
    TKPProtoSpeaker* FPrototype_KdSub = nullptr;   ///< not owned
    TKPKdArrayConfigTypes FConfigType = kdc_KD84;
    TKPKdArrayRadTypes FRadType1 = kdr_None;
    TKPKdArrayRadTypes FRadType2 = kdr_None;
    TKPVertTypes FMountingType = kdm_Top;
    bool FMountingUpsideDown = false;
    TKPFarNearTypes FBallonType = kdb_Far;
    QString FSetupIDStr;
    QString FSubSetupIDStr;
};
