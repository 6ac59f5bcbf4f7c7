#pragma once

// The base of every loudspeaker system placed in a project, whatever its
// kind: the binding to its product by ID, position, electronics, user
// radiation direction, zones and stored alternatives, the system block of
// the project stream, and the virtual operations through which the windows,
// the reports and the prediction ask any system about itself. What the base
// answers is the answer of a kind that does not override it.
//
// Map threads read systems while they compute: nothing may change a system
// meanwhile. The command layer asks SystemChangeAllowed first and refuses
// (or stops the map); the base's mutators raise when asked anyway.

#include "HW_Mech_SystemQuery.h"
#include "HW_Mech_Utils.h"
#include "KP_SimBaseItem.h"
#include "KP_Systems_AltBase.h"
#include "W_Procs.h"
#include "Platform/DragObject.h"
#include "Platform/List.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TKPPrototype;
class TKPDefSpeakerSetting;
class TKPSeries;
class TLynVenueInterSectionVert;
class TList;
class TCurveDataGraph;
class TCurveDataListGraph;
class TWGraph_Base;

/// No map calculation reads the systems now (IsCalculating is clear).
bool SystemChangeAllowed();
/// Raises EKTAbort while a map calculation reads the systems.
void CheckSystemChangeAllowed();

/// What building and setting up systems meets that the user is told of (a
/// product the database does not hold, a cabinet whose setup is missing).
/// While a TKPSystemNotices lives on the thread, each notice goes to the
/// innermost one, for its owner to show once its work is done, in the order
/// met. Otherwise it goes at once to the function the windows install
/// (SetHandler); without one nobody is told.
class TKPSystemNotices
{
public:
    TKPSystemNotices();
    ~TKPSystemNotices();
    TKPSystemNotices(const TKPSystemNotices&) = delete;
    TKPSystemNotices& operator=(const TKPSystemNotices&) = delete;

    /// The notices collected so far, in the order met.
    const QStringList& Texts() const { return FTexts; }
    /// Hands the collected notices over, leaving none.
    QStringList Take();

    static void Tell(const QString& aText);
    /// The function that shows a notice no collector takes (GUI thread).
    static void SetHandler(std::function<void(const QString&)> aHandler);

private:
    QStringList FTexts;
    TKPSystemNotices* FOuter;
};

class TKPSystemBase : public TKPSimBaseItem, public THWMechSystemQuery
{
public:
    /// An item of kind it_System with reset electronics (the delay given as
    /// the program setting says), the kind and, with a prototype, its ID.
    TKPSystemBase(TKPSystemTypes aSystemType, const TKPPrototype* aProtoType);
    ~TKPSystemBase() override;

    // ------------------------------------------------------------ overrides of the item
    void Set_IsSystemMute(bool aValue) override;
    bool Get_IsSystemMute() const override;
    void Set_DelaySpecType(TKPDelaySpecTypes aValue) override;
    TKPDelaySpecTypes Get_DelaySpecType() const override;
    /// The stored position; the vertical angle reads 0 with a fixed vertical angle.
    TKPPosRec Get_Position() const override;
    void Set_Position(const TKPPosRec& aValue) override;
    /// Stores the record with non-negative delays.
    void Set_Electronics(const TKPElectronicsRec& aValue) override;
    /// The main system's record.
    TKPElectronicsRec Get_Electronics() const override;
    bool Get_ShowCoverage() const override;
    /// The base item block, then the system block (version 5).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    void Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits) override;
    QString Get_LabelStr() const override;
    QString Get_DrawGLAnnotation() const override;
    bool IsStacked() const override;
    bool IsFlown() const override;
    void DXF_Polygon(QStringList& aSL) override;

    // ------------------------------------------------------------ virtual operations
    TLynClassicMechRec Get_MechSettings() const override;
    virtual void Set_MechSettings(const TLynClassicMechRec& aValue);
    /// The system itself; the clusters answer their main array.
    virtual TKPSystemBase* Get_SystemMain();
    const TKPSystemBase* Get_SystemMain() const { return const_cast<TKPSystemBase*>(this)->Get_SystemMain(); }
    /// Nil here.
    virtual TKPPrototype* Get_Prototype_Base() const;
    TKPUserRadDirTypes Get_UserRadDirType() const override;
    virtual void Set_UserRadDirType(TKPUserRadDirTypes aValue);
    /// The complex pressure of the system at a field point (display units)
    /// for one frequency; true when a radiation point contributed. Called
    /// from several map threads at once: reads the system only. The sum is
    /// scaled by PressureScaleBase alone: the headroom of a map run reaches
    /// only the map (Calc_Pressure_3D), never a side view computed meanwhile.
    /// Pressure 0 and false here; each kind sums its cabinets.
    virtual bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                               const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                               TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const;
    /// Unless KeepID takes Source's prototype ID; always its electronics.
    virtual void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID);
    /// Takes aSource's place: position, electronics, colour, zones, its
    /// alternatives with aSource as the newest, and its radiation direction
    /// when both are of one product.
    virtual void Assign_Properties(TKPSystemBase& aSource);
    /// The name; the vertical angle of a default speaker setting when given.
    virtual void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                               const TKPDefSpeakerSetting* aDefSpeakerSetting);
    virtual void Set_IsDialog(bool aValue) { FIsDialog = aValue; }
    bool HasMechSupport() const override { return false; }
    virtual bool IsOneRigPoint() const { return false; }
    bool Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName, int32_t& aCount) const override;
    /// The prototype's name; empty without one.
    virtual QString Get_ProtypeName_Short() const;
    virtual QString Get_ProtoType_IDStr() const { return QString(); }
    virtual void Get_ListOfPrototypeSpeakers(TList& aList) const;
    virtual void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const;
    virtual void Get_SetupsForPrinting(QStringList& aStrings) const;
    virtual bool Get_XPR(int32_t aIndex, QString& aStr1, QString& aStr2) const;
    virtual void Set_ConfigTypeIndex(int32_t aValue);
    virtual int32_t Get_ConfigTypeIndex() const { return 0; }
    /// The prototype exists in an active and a passive version.
    virtual bool HasActivePassive() const;
    /// The pressure of a venue point for the maps: mute respected, no band,
    /// level type sp_SPL, times the map's level factor (its headroom).
    bool Calc_Pressure_3D(double af, const T3Vector& aP1, TList* aTriList, TList* aEdgeList,
                          const void* aCurContourHandle, Complex& ap, double aLevelFactor = 1.0) const;
    // ------------------------------------------------------------ the side view
    /// The level along the audience line of the cut aVIS: one point per
    /// allocated point of aCD (at least two), evenly spaced from the cut's
    /// start abscissa, each the sum over the octave bands of aSPType of the
    /// squared pressure, mute ignored, lines of sight through aInterSections;
    /// then the curve is checked and smoothed over five points.
    void Calc_Pressure_SideView(TLynSPTypes aSPType, TLynVenueInterSectionVert* aVIS, TList* aInterSections,
                                TCurveDataGraph* aCD) const;
    /// The response at the side-view position aSidePos: aNf frequencies,
    /// logarithmically spaced over afRange, into aFrequs, their squared
    /// pressures (sp_SPL, mute ignored) into aResponse; true when any
    /// frequency got a contribution. Both vectors are sized to aNf.
    bool Calc_Pressure_SPP(const T2Vector& aSidePos, int32_t aNf, const TMinMaxRec& afRange, TList* aInterSections,
                           std::vector<double>& aFrequs, std::vector<double>& aResponse) const;
    /// The 40 x 50 level map of the side-view plane over the two ranges into
    /// aCurveDataList (cleared first): a curve per row, its y the row's
    /// height. aGraph is not used.
    void Calc_Pressure_SideViewContour(const TMinMaxRec& axRange, const TMinMaxRec& ayRange, TLynSPTypes aSPType,
                                       TList* aInterSections, TWGraph_Base* aGraph,
                                       TCurveDataListGraph* aCurveDataList) const;
    /// The band sum of the side view at each of aPoints (global coordinates,
    /// display units), unsmoothed: the sum over the octave bands of aSPType
    /// of the squared pressure, mute ignored. Kinds the map sums on its
    /// all-band path take that path here too; a point whose line of sight
    /// to a radiation point is blocked by a cut of aInterSections is summed
    /// band by band through Calc_Pressure.
    void Calc_SideViewPowers(TLynSPTypes aSPType, const std::vector<T3Vector>& aPoints,
                             TLynVenueInterSectionVert* aVIS, TList* aInterSections,
                             std::vector<double>& aPowers) const;
    /// The field points of Calc_Pressure_SideView for aN points along aVIS,
    /// with their abscissae.
    static void SideViewCutPoints(const TLynVenueInterSectionVert& aVIS, int32_t aN, std::vector<T3Vector>& aPoints,
                                  std::vector<double>& aAbsc);

    virtual void Reset_RadBeamParams() {}
    virtual TLynEMixedArrTypes Get_LynE_MixedArrType() const { return hwar_ArrayOnly; }
    virtual void Reset_LastPicLoaded() {}
    virtual TKPMaxUnitsErrSet CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const;
    void Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass, int32_t& aNSub) const override;
    bool Get_ArraySpeakerInfos(TLynArraySpeakerTypes aArraySpeakerType, bool aUseShortName, QString& aNameStr,
                               int32_t& aNumItems) const override;
    virtual void Get_ArrayTypes(TLynArraySpeakerTypeArr& aArr) const;
    virtual QString Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aWithMix,
                                                      TKPMaxUnitsErrSet aErrSet) const;
    virtual void Get_RigAngles(TLynRigAngleArr& aArr) const;

    // ------------------------------------------------------------ the rigging query
    QString Get_MechSystemName() const override { return Get_NameStr(); }
    double Get_MechPositionAngle() const override { return Get_Position().A.a; }

    // ------------------------------------------------------------ electronics of the main system
    double GetAttenuation() const;
    double GetDelayTime() const;
    double GetDelayDistance() const;
    /// Negative values are ignored.
    void SetAttenuation(double aValue);
    void SetDelayTime(double aValue);
    void SetDelayDistance(double aValue);
    void ToggleMute();
    /// Steps one electronics value of the own record (ElecValueStep).
    bool ElecIncrease(int32_t aDir, bool aAllowAllZero, TKPElecTypes aElecType, bool aOnlyTest);
    /// Not muted; the include type is not consulted.
    bool IsContourAnalysis(TKPContourIncludeTypes aIncludeType) const;

    // ------------------------------------------------------------ zones
    /// The first zone's ID; nil without zones.
    const TELIDObj* Get_GroupID() const;
    /// Clears the zones unless aDoAdd, then adds the ID unless it is nil.
    void Set_GroupID(const TELIDObj* aID, bool aDoAdd);
    void Reset_Group() { FGroupIDs.clear(); }
    int32_t Get_NumGroupIDs() const { return static_cast<int32_t>(FGroupIDs.size()); }
    int64_t Get_GroupIDAt(int32_t aIndex) const;

    // ------------------------------------------------------------ alternatives and drawing
    bool HasAltSystem() const { return FSystemsAltBase.HasAltSystem(); }
    void ClearRestoreAltSystem() { FSystemsAltBase.Clear(); }
    TKPSystemsAltBase& Get_SystemsAltBase() { return FSystemsAltBase; }
    double Get_MaxDistance_Horiz() const;
    double Get_MaxDistance_Vert() const;
    /// The speaker prototype's series; nil when the prototype is no speaker.
    TKPSeries* Get_SpeakerSeries() const;

    // ------------------------------------------------------------ properties
    TKPSystemTypes Get_SystemType() const { return FSystemType; }
    const QString& Get_ProtoTypeIDStr() const { return FProtoTypeIDStr; }
    bool Get_FixedVerticalAngle() const { return FFixedVerticalAngle; }
    bool Get_IsDialog() const { return FIsDialog; }

protected:
    TKPSystemTypes FSystemType = kps_LynArray;
    TKPPosRec FPosition;
    TKPElectronicsRec FElectronics;
    bool FFixedVerticalAngle = false;
    TKPUserRadDirTypes FUserRadDirType = kpprd_Left;
    QString FProtoTypeIDStr;
    std::vector<std::unique_ptr<TELIDObj>> FGroupIDs;   ///< the zones, in order
    TKPSystemsAltBase FSystemsAltBase;
    bool FIsDialog = false;
};

/// The drag object that carries systems between windows (the zone tree, the
/// positions table); the list does not own them.
class TKPDragObj_System : public TDragControlObject
{
public:
    explicit TKPDragObj_System(QObject* AControl) : TDragControlObject(AControl) {}
    TList FSystems;
};

/// aSource is a drag object of systems.
bool IsDragObj_System(const TObject* aSource);

/// The first system of the list (of TKPSystemBase) whose position lies
/// strictly closer to aPoint than PositionTolerance; nil when none.
TKPSystemBase* FindSystemAtPosition(const TList& aList, const T3Vector& aPoint);
/// Shifts every system of the list, then turns it about the z axis through
/// the origin by aAngle degrees (its horizontal angle with it).
void ShiftRotSystems(const T3Vector& aShift, double aAngle, const TList& aList);
