#pragma once

// A vertical line array, flown from a bumper or stacked on one: the ordered
// cabinets (list index 0 at the bumper: the top of a flown array, the bottom
// of a stacked one), the setup of each cabinet role, the rules that add,
// remove and move cabinets within the product's limits (never more than
// LynArrayMaxCabinets in any array), the drawn array built from them, and
// the complex-pressure sum over the cabinets' radiation points.
//
// Display indices count from the top of the drawing: for a stacked array
// display index d is list index count - d - 1.
//
// Every change of the cabinets is followed by the caller with Setup, which
// rebuilds the drawn cabinets the pressure sum reads. While a map
// calculation reads the systems every change raises EKTAbort (the command
// layer asks SystemChangeAllowed first).

#include "KP_DrawGL_LynArray.h"
#include "KP_System_Base.h"
#include "KP_System_LynSpeaker.h"

#include <QString>

#include <cstdint>

class TKPProtoLynArray;
class TKPProtoSpeaker;

class TKPSystemLynArrayBase : public TKPSystemBase, public TKPDrawLynArraySystemQuery
{
public:
    /// Empty, with the drawn array and the product's default setups.
    TKPSystemLynArrayBase(TKPSystemTypes aSystemType, TKPProtoLynArray* aProtoType);
    ~TKPSystemLynArrayBase() override;

    void AfterLoadProject() override;
    /// Rebuilds the drawn array from the cabinets; tells "Setup Missing"
    /// (TKPSystemNotices) once when a cabinet's role has no setup.
    void Setup(bool aIsLoading) override;
    bool IsStacked() const override;
    bool IsFlown() const override;

    // ------------------------------------------------------------ cabinets
    int32_t Get_NumSpeakers() const { return FSpeakers.Count(); }
    /// -1 when absent.
    int32_t Get_SpeakerIndex(const TKPSystemLynSpeaker* aSpeaker) const;
    /// Nil past the end.
    TKPSystemLynSpeaker* Get_ArraySpeaker(int32_t aIndex) const;
    /// The first cabinet of the role; nil when none.
    TKPSystemLynSpeaker* Get_ArraySpeaker(TLynArraySpeakerTypes aArraySpeakerType) const;
    /// Adds aDeltaNum cabinets of the role at display index aAtIndex when
    /// positive (raising the limits text, nothing added, when a limit or
    /// LynArrayMaxCabinets would be exceeded), removes -aDeltaNum when
    /// negative (aAtIndex a list index then).
    void Increment_ArraySpeakers(TLynArraySpeakerTypes aArraySpeakerType, int32_t aDeltaNum, int32_t aAtIndex);
    /// Display index: below the count, a movable arrangement, a free cabinet.
    bool CanMove_ArraySpeaker(int32_t aSpeakerIndex) const;
    /// Display indices; true when it moved.
    bool Move_ArraySpeakers(int32_t aFromIndex, int32_t aToIndex);
    /// One cabinet to the other's list position, without checks.
    void Move_ArraySpeakers(TKPSystemLynSpeaker* aSpeakerFrom, TKPSystemLynSpeaker* aSpeakerTo);
    void Clear_SpeakerSelections();
    void Set_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType, const QString& aSetupIDStr);
    const QString& Get_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType) const;
    /// Every cabinet's links to its neighbours rebuilt from the list order.
    void Relink();
    /// The base's defaults, then the make-up of the default speaker setting
    /// (role and rig angle per cabinet), or the members' default numbers
    /// when there is none or it names a role the product lacks.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;

    // ------------------------------------------------------------ queries
    TKPPrototype* Get_Prototype_Base() const override;
    TKPProtoLynArray* Get_ProtoLynArray() const { return FProtoType; }
    QString Get_ProtoType_IDStr() const override;
    void Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass, int32_t& aNSub) const override;
    bool IsDownOnly() const;
    bool IsSubOnly() const;
    bool Get_IsStackedMixed() const;
    bool Get_HasStackedDowns() const;
    TKPMaxUnitsErrSet CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const override;
    QString Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aWithMix,
                                              TKPMaxUnitsErrSet aErrSet) const override;
    void Get_ArrayTypes(TLynArraySpeakerTypeArr& aArr) const override;
    void Get_RigAngles(TLynRigAngleArr& aArr) const override;
    bool Get_ArraySpeakerInfos(TLynArraySpeakerTypes aArraySpeakerType, bool aUseShortName, QString& aNameStr,
                               int32_t& aNumItems) const override;
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    bool HasActivePassive() const override;
    bool Has_RadSide() const;
    void Reset_RadBeamParams() override;
    void Debug_Output_Prototypes(QStringList& aStrings) const;
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    /// The rigging situation that sets the unit limits; kpmu_Standard here.
    virtual TKPMaxUnitTypes Get_MechStatus() const { return kpmu_Standard; }
    /// The drawn array; nil before the first set-up of an item without one.
    TKPDrawGL_LynArray* Get_DrawLynArray() const;

    /// The sum over the cabinets' radiation points (see the unit's notes):
    /// true when a radiation point contributed.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;

    // ------------------------------------------------------------ what the drawn array reads
    bool IsLynArrayFlown() const override;
    TLynClusterTypes Get_ClusterType() const override;
    int32_t Get_NumArrayCabinets() const override { return Get_NumSpeakers(); }
    TKPProtoSpeaker* Get_CabinetPrototype(int32_t aIndex) const override;
    TKPLynRigJointRec Get_CabinetJoint(int32_t aIndex) const override;
    int32_t Get_CabinetXPRIndex(int32_t aIndex) const override;
    bool Get_CabinetIsMute(int32_t aIndex) const override;
    TKPIndividualCardioTypes Get_CabinetIndividualCardio(int32_t aIndex) const override;
    TKPUserRadDirTypes Get_UserRadDirType() const override { return TKPSystemBase::Get_UserRadDirType(); }
    TKPSetup* Get_CabinetSetup(int32_t aIndex) const override;

protected:
    /// The cabinets block (version 3) and its reader; a cabinet naming a
    /// speaker the product lacks fails the read (the cabinets stay linked).
    void StreamWriter_Speakers(TWStreamer& S) const;
    void StreamReader_Speakers(TWStreamer& S);
    /// Empties the list and appends each member item's default number of
    /// cabinets (never more than LynArrayMaxCabinets in all).
    void Build_FromPrototypeDefaults();
    /// Display index to list index (stacked arrays count from the top).
    int32_t DisplayToListIndex(int32_t aIndex) const;

    TKPProtoLynArray* FProtoType = nullptr;   ///< not owned
    TObjListOf<TKPSystemLynSpeaker> FSpeakers;
    TLynArraySetupIDStrs FSetupIDStrs;
};
