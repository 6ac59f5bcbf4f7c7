#pragma once

// A sub array: a row of identical subwoofers of one line-array product,
// flown or stacked, optionally several units high, shaped electronically.
// Each sub gets an individual delay that steers the row by an angle in
// steering groups of one to four neighbouring subs (the kinds add their own
// terms); subs may be reverse mounted for a cardioid pattern. The drawn subs
// (TKPDrawGL_LynArray_Subs) are built by each kind's Setup; the pressure sum
// runs over them, one radiation point per sub.
//
// The individual delays are recomputed by every Setup: a change of the row,
// the steering group or the steering angle takes effect on the next Setup.
// What the map workers read (the delays, the cardioid response, the drawn
// subs) is read-only, allocation-free and never raises.

#include "KP_DrawGL_SubArray.h"
#include "KP_System_Base.h"

#include <QString>

#include <cstdint>
#include <vector>

class TKPProtoLynArray;
class TKPProtoLynArrayItem;
class TKPProtoSpeaker;
class TKPSetup;

class TKPSystemLynArraySubs_Base : public TKPSystemBase, public TKPDrawSubArraySystemQuery
{
public:
    /// The product's sub speaker's default setup and the drawn subs.
    TKPSystemLynArraySubs_Base(TKPSystemTypes aSystemType, TKPProtoLynArray* aPrototype);
    ~TKPSystemLynArraySubs_Base() override;

    /// The system base's blocks only; each kind writes its own after them.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// The stored vertical angle reads as 0 with a fixed vertical angle.
    void StreamReader(TWStreamer& S) override;
    /// Set up once, not loading.
    void AfterLoadProject() override;
    bool IsStacked() const override;
    bool IsFlown() const override;
    TKPPrototype* Get_Prototype_Base() const override;
    QString Get_ProtoType_IDStr() const override;
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    /// The base's defaults, then the speaker member's default number of subs, set up.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;

    // ------------------------------------------------------------ lists
    /// Raises the sub speaker's tag by the number of subs (row times stack)
    /// and lists the speaker unless it is listed already.
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    /// "speaker=legend" of the setup in use; nothing when the ID names none.
    void Get_SetupsForPrinting(QStringList& aStrings) const override;

    // ------------------------------------------------------------ array queries
    TKPMaxUnitsErrSet CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const override;
    /// The subs per row as both the bass and the sub count.
    void Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass, int32_t& aNSub) const override;
    bool Get_ArraySpeakerInfos(TLynArraySpeakerTypes aArraySpeakerType, bool aUseShortName, QString& aNameStr,
                               int32_t& aNumItems) const override;
    /// The first subs-per-row entries kpa_Bass, the rest kpa_Main.
    void Get_ArrayTypes(TLynArraySpeakerTypeArr& aArr) const override;
    QString Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aWithMix,
                                              TKPMaxUnitsErrSet aErrSet) const override;
    TLynEMixedArrTypes Get_LynE_MixedArrType() const override { return hwar_BassOnly; }
    void Get_RigAngles(TLynRigAngleArr& aArr) const override;

    // ------------------------------------------------------------ the kinds' operations
    /// The directivity data set of the subs: 0 here.
    virtual int32_t Get_CardioSideSign() const { return 0; }
    /// The subs' on-axis response and directivity are those of a cardioid sub.
    virtual bool IsCardio() const { return false; }
    /// Centre distance of neighbouring subs, metres; 0 here.
    virtual double Get_SpeakerSpacing() const { return 0; }
    /// The individual delay of drawn sub aIndex before normalisation, seconds.
    virtual double Get_SpeakerPos(int32_t aIndex) const;
    /// The response of a reverse-mounted sub: -exp(-j k d) at the speaker's
    /// back-to-back spacing d, 1 + 0j when the speaker has no individual cardioid.
    virtual Complex Calc_IndividualCardioResponse(double f, int32_t aConfigSize, int32_t aArrangement) const;
    virtual void Set_NumSpeakersPerRow(int32_t aValue);
    /// Units stacked per position: 1 here.
    virtual int32_t Get_NumStacked() const { return 1; }

    // ------------------------------------------------------------ parameters
    void Set_SetupIDStr(const QString& aValue);
    void Set_SteeringGroupType(TLynSteeringGroupTypes aValue);
    void Set_SteeringAngle(double aValue);
    /// The steering angle; 0 with fewer than two subs per row.
    double Calc_SteeringAngle() const override;
    /// The frequency range of the setup in use; (0, 0) without one.
    TMinMaxRec Get_Setup_FrequRange() const;
    TKPIndivCardioClusterSet Get_IndivCardioClusterSet() const;
    /// The steering group of drawn sub aIndex (its place in the row div the group size).
    int32_t Get_SpeakerIndex_Effective(int32_t aIndex) const;
    /// The normalised delay of drawn sub aIndex (its place in the row), seconds;
    /// 0 for a place the last Setup did not compute.
    double Get_IndividualDelay(int32_t aIndex) const;
    /// Subs per steering group: the group type's ordinal, 1 for hwsg_None.
    int32_t Get_SteeringGroupSize() const;
    /// Steering groups per row.
    int32_t Get_NumSteeringGroups() const;
    /// The steering delay of drawn sub aIndex, seconds: 0 with fewer than two
    /// groups or no angle, else group spacing / c sin(angle) times its group.
    double Calc_SteeringDelay(int32_t aIndex) const;

    TKPProtoLynArray* Get_ProtoType() const { return FPrototype; }
    /// The speaker member's product; nil without one.
    TKPProtoSpeaker* Get_Prototype_Speaker() const;
    /// The setup that the setup ID names; nil when it names none.
    TKPSetup* Get_Setup() const;
    TKPDrawGL_LynArray_Subs* Get_DrawLynArraySubs() const;
    int32_t Get_NumSpeakers() const { return FNumSpeakersPerRow; }
    TLynSteeringGroupTypes Get_SteeringGroupType() const { return FSteeringGroupType; }
    double Get_SteeringAngle() const { return FSteeringAngle; }
    const QString& Get_SetupIDStr() const { return FSetupIDStr; }
    const std::vector<double>& Get_IndividualDelays() const { return FIndividualDelays; }

    /// The sum over the drawn subs, one radiation point each, with their
    /// individual delays and cardioid responses: no line-of-sight test, no
    /// frequency weighting, air absorption at every level type. True unless
    /// muted with mute respected (0 then).
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;

protected:
    TKPProtoLynArrayItem* Get_SpeakerItem() const;
    /// The individual delays of one row: Get_SpeakerPos of each place, less
    /// the smallest, so the earliest sub has 0.
    void Calc_IndividualDelays();
    /// The subs-per-row field and the steering fields of the own block: a
    /// number of subs outside 0 .. LynArrayMaxCabinets breaks the read; an
    /// unknown group type keeps the current one.
    void Read_NumSpeakersPerRow(TWStreamer& S);
    /// After a read: hwsg_None becomes hwsg_By1, an empty setup ID the speaker's default.
    void Fixup_AfterRead();

    TKPProtoLynArray* FPrototype = nullptr;   ///< not owned
    int32_t FNumSpeakersPerRow = 0;
    TLynSteeringGroupTypes FSteeringGroupType = hwsg_By1;
    double FSteeringAngle = 0;
    QString FSetupIDStr;
    std::vector<double> FIndividualDelays;
};
