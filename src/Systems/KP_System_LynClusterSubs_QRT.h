#pragma once

// The QRT sub cluster (system kind kps_QRTClusterSubs): one to three columns
// of QRT subs side by side or back to back, as the arrangement says; in the
// cardioid arrangements one column is turned to the back and delayed by the
// product's cardioid distance. The cluster forwards selection, colour, mute,
// delay kind, electronics, units and the row parameters to its columns,
// places them and sums their pressures; it shares the rigging settings and
// questions of the QRT clusters.

#include "KP_DrawGL_Composite.h"
#include "KP_System_LynArraySubs_QRT.h"
#include "KP_System_LynClusterBase_QRT.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TKPSystemLynClusterSubs_QRT : public TKPSystemLynClusterBase_QRT
{
public:
    /// The three empty columns (the main one on the product's main array
    /// product, the side ones on its side array product), a single column
    /// arrangement, the rigging mode of a sub-only cluster.
    explicit TKPSystemLynClusterSubs_QRT(TKPProtoLynCluster* aPrototypeCluster);
    ~TKPSystemLynClusterSubs_QRT() override;

    // ------------------------------------------------------------ forwarded to the columns
    void Set_IsSelected(bool aIsSelected) override;
    void Set_Color(uint32_t aColor) override;
    void Set_IsSystemMute(bool aValue) override;
    void Set_DelaySpecType(TKPDelaySpecTypes aValue) override;
    void Set_Electronics(const TKPElectronicsRec& aValue) override;
    /// Also the cardioid distance.
    void Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits) override;
    /// Stores it and places the columns.
    void Set_Position(const TKPPosRec& aValue) override;

    // ------------------------------------------------------------ overrides
    /// The system base's blocks, then the main and the first side column's
    /// complete streams, the arrangement, the cardioid distance, the rigging
    /// settings and the second side column's stream (version 3).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version; a block without the second side column gives it
    /// the first one's row.
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    void Setup(bool aIsLoading) override;
    bool IsStacked() const override;
    TKPSystemBase* Get_SystemMain() override;
    /// The columns' sums, the turned column's delayed by the cardioid
    /// distance and inverted in the cardioid arrangements; true whenever the
    /// system is evaluated.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    void Assign_Properties(TKPSystemBase& aSource) override;
    /// The cluster's defaults, then each column's.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    bool Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName, int32_t& aCount) const override;
    /// The columns in use.
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    bool HasActivePassive() const override;
    /// The columns of the arrangement.
    int32_t Get_NumArrays() const override;
    /// The main column's subs per row.
    int32_t Get_NumSpeakers() const override;
    bool IsSubOnly() const override { return true; }

    // ------------------------------------------------------------ the editors
    /// Stores it; the columns' side-by-side sign, the cardioid distance, the
    /// places and the rigging settings' sub arrangement follow.
    void Set_ClusterSubsType(TQRTClusterSubsTypes aValue);
    TQRTClusterSubsTypes Get_ClusterSubsType() const { return FClusterSubsType; }
    /// The delay distance of the turned column, display units.
    double Get_CardioDistance() const { return FCardioDistance; }
    /// The amplitude of the turned column against the others: it cancels
    /// the rear sound of every front column of its arrangement, so 2 beside
    /// two front columns; 1 in every other arrangement.
    double Get_CardioAmplitude() const;
    void Set_SetupIDStr(const QString& aSetupIDStr);
    /// Subs per row of every column.
    void Set_NumSpeakers(int32_t aValue);
    void Set_SteeringGroupType(TLynSteeringGroupTypes aValue);
    void Set_SteeringAngle(double aValue);
    const QString& Get_SetupIDStr() const;
    /// The sub speaker's setups (TKPSetup, not owned); nil without a speaker.
    const TList* Get_Setups() const;
    TKPDrawGL_LynArray_Subs* Get_MainDrawArray() const;
    int32_t Get_SpeakerIndex_Effective(int32_t aIndex) const;
    double Get_IndividualDelay(int32_t aIndex) const;
    /// The main column's product, else the first side column's.
    TKPProtoLynArray* Get_Prototype_Array(bool aMain) const;
    /// The arrangement (a flown cluster's three-column one first reduced to
    /// two columns, and kept so), then the main column's parameters.
    void Get_Param(TQRTClusterSubsTypes& aClusterSubsType, int32_t& aNumSpeakers, int32_t& aMaxUnits,
                   TLynSteeringGroupTypes& aSteeringGroupType, double& aSteeringAngle);

    TKPSystemLynArraySubs_QRT* Get_SubsMain() const { return FSystemMain.get(); }
    TKPSystemLynArraySubs_QRT* Get_SubsSide1() const { return FSystemSide1.get(); }
    TKPSystemLynArraySubs_QRT* Get_SubsSide2() const { return FSystemSide2.get(); }
    TKPDrawGL_LynClusterSubs_QRT* Get_DrawClusterSubs() const;

private:
    /// The cardioid distance of the arrangement from the product, display units.
    void Set_CardioDistance();
    void Place_SubArrays();
    /// The columns in use by the arrangement.
    std::vector<TKPSystemLynArraySubs_QRT*> Columns() const;
    std::vector<TKPSystemLynArraySubs_QRT*> AllColumns() const;
    void Update_S2SDir();
    void Derive_RiggingMode();

    std::unique_ptr<TKPSystemLynArraySubs_QRT> FSystemMain, FSystemSide1, FSystemSide2;
    TQRTClusterSubsTypes FClusterSubsType = qrtsr_FR;
    double FCardioDistance = 0;   ///< display units
};
