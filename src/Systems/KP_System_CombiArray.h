#pragma once

// A fixed combination of full-range (HF), bass (LF) and sub (SF) cabinets of
// one product series, flown or stacked, chosen by a configuration code
// (system kind kps_CombiArray). Its members are single speakers made for the
// combination: it builds them from the configuration, places them, forwards
// its electronics, colour, selection and mute to them, streams their blocks
// inside its own and sums their pressures.

#include "HW_Utils.h"
#include "KP_DrawGL_Composite.h"
#include "KP_System_Base.h"
#include "KP_System_SingleSpeaker.h"

#include <QString>

#include <cstdint>

class TKPDataBase;
class TKPProtoCombiArray;
class TKPProtoCombiArrayItem;
class TKPProtoLynRig;

class TKPSystemCombiArray : public TKPSystemBase, public TKPDrawCombiArraySystemQuery
{
public:
    /// No members yet. aDataBase, the database that holds the product, gives
    /// each member its default coverage choice (without it a member starts
    /// at the first coverage).
    explicit TKPSystemCombiArray(TKPProtoCombiArray* aProtoType, const TKPDataBase* aDataBase = nullptr);
    ~TKPSystemCombiArray() override;

    /// The spacing factor between stacked or hung members.
    static constexpr double MemberSpacing = 1.02;

    // ------------------------------------------------------------ overrides (each also reaches every member)
    void Set_IsSelected(bool aValue) override;
    void Set_Color(uint32_t aColor) override;
    void Set_IsSystemMute(bool aValue) override;
    bool Get_IsSystemMute() const override;
    void Set_DelaySpecType(TKPDelaySpecTypes aValue) override;
    /// Builds the members when there are none, then places them.
    void Set_Position(const TKPPosRec& aValue) override;
    void Set_Electronics(const TKPElectronicsRec& aValue) override;
    void Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits) override;
    void Set_IsDialog(bool aValue) override;

    bool Get_HasCoverage() const override { return true; }
    /// The base blocks, then the combination's block (version 6) with the
    /// members' full blocks nested.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version; a member whose product is no member of the
    /// combination raises "Cannot link array-element to prototype (ID=%s)".
    void StreamReader(TWStreamer& S) override;
    /// Builds the members when there are none; the drawn members.
    void Setup(bool aIsLoading) override;
    /// The configuration's label; empty for an unknown series.
    QString Get_LabelDetailsStr() const override;
    TKPPrototype* Get_Prototype_Base() const override;
    /// The members' sums added; true whenever the system is evaluated.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    /// Rebuilt, then the base behaviour; electronics, colour and position
    /// reach the members again.
    void Assign_Properties(TKPSystemBase& aSource) override;
    /// The base behaviour; the configuration by the product picked, then built.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    QString Get_ProtoType_IDStr() const override;
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    /// The configuration of the series (VP: of the stacking); nothing for an
    /// unknown series.
    void Set_ConfigTypeIndex(int32_t aValue) override;
    /// -1 for an unknown series.
    int32_t Get_ConfigTypeIndex() const override;

    // ------------------------------------------------------------ the draw element's query
    TKPCombiSeriesTypes Get_CombiType() const override;

    // ------------------------------------------------------------ members
    /// Frees the members; the first HF member's coverage is remembered for
    /// the next build.
    void Reset_Speakers();
    /// Makes the members of the configuration. A configuration of an eTq or
    /// HP combination without LF or HF cabinet raises an error naming the
    /// product and the configuration.
    void Build_Combi();
    /// Member aNumber (from 1; 0 means 1) of the kind; nil when there is none.
    TKPSystemSingleSpeaker* Get_Speaker(TCombiSpeakerTypes aType, int32_t aNumber) const;
    int32_t Get_NumSpeakers() const { return FSpeakers.Count(); }
    TKPSystemSingleSpeaker* Get_SpeakerAt(int32_t aIndex) const { return FSpeakers.Get(aIndex); }
    /// The setup of the first member of the kind.
    void Set_SetupIDStr(TCombiSpeakerTypes aType, const QString& aSetupIDStr);
    /// With at least two members, the first LF's and the first HF's setup;
    /// else both stay as they are.
    void Get_SetupIDStrs(QString& aLF, QString& aHF) const;
    /// The first member's setup of each kind that exists.
    void Get_SetupIDStrs(QString& aSF, QString& aLF, QString& aHF) const;

    // ------------------------------------------------------------ configuration and rig
    bool Can_Cardio() const;
    /// coc_Omni unless the configuration can be cardioid.
    TCombiCardioTypes Get_CardioType() const;
    void Set_CardioType(TCombiCardioTypes aValue);
    /// The rig of the current configuration; nil without one.
    TKPProtoLynRig* Get_Rig() const;
    /// The rig's angle labels; nothing without a rig.
    void Get_Angles_Dialog(QStringList& aList) const;
    /// The rig's angle at the chosen step; 0 without rig.
    double Get_RigAngle() const;
    /// The rig's point of rotation at the chosen step (metres); zero without rig.
    T2Vector Get_PointOfRot() const;
    /// The rig's swap flag at the chosen step, inverted by FSwapRadSide.
    bool Get_IsAxiallySwapped() const;
    /// The total height from the members' product heights; 0 for an unknown series.
    double Get_Height() const;

    // ------------------------------------------------------------ properties
    TKPProtoCombiArray* Get_ProtoType() const { return FProtoType; }
    /// Must be a combination product (EInvalidCast otherwise; nil stays nil).
    void Set_Prototype(TKPPrototype* aValue);
    const TKPDataBase* Get_DataBase() const { return FDataBase; }
    int32_t Get_RigAngleIndex() const { return FRigAngleIndex; }
    void Set_RigAngleIndex(int32_t aValue);
    bool Get_SwapRadSide() const { return FSwapRadSide; }
    void Set_SwapRadSide(bool aValue);
    int32_t Get_CAIndex() const { return FCAIndex; }
    TKPDrawGL_CombiArray* Get_DrawCombi() const;

private:
    /// The member list position of member aNumber of the kind; -1 for none.
    int32_t SpeakerIndex(TCombiSpeakerTypes aType, int32_t aNumber) const;
    std::unique_ptr<TKPSystemSingleSpeaker> New_Member(const TKPProtoCombiArrayItem& aItem, bool aIsCardio) const;
    /// Hands the combination's electronics, colour and selection to every member.
    void Push_ToMembers();
    void Place_Members();
    void Place_eTq_HP(const TKPPosRec& aPos);
    void Place_VP(const TKPPosRec& aPos);

    TKPETQCombiConfigTypes FConfigType_eTq = etqc_6_400;
    TKPHPCombiConfigTypes FConfigType_HP = hpc_12_G15;
    TKPVPFCombiConfigTypes FConfigType_VPF = vpcf_K;
    TKPVPSCombiConfigTypes FConfigType_VPS = vpcs_2GVK;
    TKPProtoCombiArray* FProtoType = nullptr;   ///< not owned
    const TKPDataBase* FDataBase = nullptr;      ///< not owned
    TObjListOf<TKPSystemSingleSpeaker> FSpeakers;
    int32_t FRigAngleIndex = 0;
    TCombiCardioTypes FCardioType = coc_Omni;
    bool FSwapRadSide = false;
    int32_t FCAIndex = -1;
};
