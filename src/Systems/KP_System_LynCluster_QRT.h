#pragma once

// The QRT line-array cluster (system kind kps_QRTCluster): a main array and
// a left and a right side array, of which the hang set says which hang. The
// editors change the cabinets through the main array; the side arrays are
// rebuilt from it and are not stored. The cluster forwards selection,
// colour, mute, delay kind, electronics and units to its arrays,
// places them beside one another and sums their pressures.

#include "KP_DrawGL_Composite.h"
#include "KP_System_LynArray_QRT.h"
#include "KP_System_LynClusterBase_QRT.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TKPSystemLynCluster_QRT : public TKPSystemLynClusterBase_QRT
{
public:
    /// The three empty arrays on the product's main and side array products,
    /// hanging the main array only.
    explicit TKPSystemLynCluster_QRT(TKPProtoLynCluster* aPrototypeCluster);
    ~TKPSystemLynCluster_QRT() override;

    // ------------------------------------------------------------ forwarded to the arrays
    void Set_IsSelected(bool aIsSelected) override;
    void Set_Color(uint32_t aColor) override;
    void Set_IsSystemMute(bool aValue) override;
    void Set_DelaySpecType(TKPDelaySpecTypes aValue) override;
    void Set_Electronics(const TKPElectronicsRec& aValue) override;
    void Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits) override;
    /// Stores it and places the arrays.
    void Set_Position(const TKPPosRec& aValue) override;

    // ------------------------------------------------------------ overrides
    bool Get_HasCoverage() const override { return true; }
    /// The system base's blocks, then the hang set, the main array's
    /// complete stream and the rigging settings (version 2).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version; the hang set always holds the main array, the
    /// side arrays are rebuilt after loading.
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    void Setup(bool aIsLoading) override;
    bool IsStacked() const override;
    bool IsFlown() const override;
    TKPSystemBase* Get_SystemMain() override;
    /// The main array's sum plus the hung side arrays' ones; true whenever
    /// the system is evaluated.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    void Assign_Prototypes(const TKPSystemBase& Source, bool KeepID) override;
    void Assign_Properties(TKPSystemBase& aSource) override;
    /// The cluster's defaults, the main array's, side arrays copied from it;
    /// the hang set of a default setting when given.
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    bool Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName, int32_t& aCount) const override;
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    bool HasActivePassive() const override;
    TKPMaxUnitsErrSet CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const override;
    void Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass, int32_t& aNSub) const override;
    QString Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aWithMix,
                                              TKPMaxUnitsErrSet aErrSet) const override;
    /// 1 and one for each hung side array.
    int32_t Get_NumArrays() const override;
    int32_t Get_NumSpeakers() const override;
    void Get_MainArraySpeakerTypes(TLynArraySpeakerTypeArr& aArr) const override;
    bool IsDownOnly() const override;
    bool IsSubOnly() const override;

    // ------------------------------------------------------------ the editors
    bool Has_RadSide() const;
    bool CanMove_ArraySpeakers(int32_t aIndex) const;
    /// The main array's product, else the left array's.
    TKPProtoLynArray* Get_Prototype_Array(bool aMain) const;
    void Set_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType, const QString& aSetupIDStr);
    const QString& Get_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType) const;
    void Clear_SpeakerSelections();
    /// On the main array; the side arrays follow only when it moved.
    bool Move_ArraySpeakers(int32_t aFromIndex, int32_t aToIndex);
    /// On the main array (nothing for 0); the side arrays rebuilt from it.
    void Increment_ArraySpeakers(TLynArraySpeakerTypes aArraySpeakerType, int32_t aDeltaNum, int32_t aAtIndex);
    /// The cabinet of the main, left or right array; nil past its end.
    TKPSystemLynSpeaker* Get_ArraySpeaker(TQRTClusterHangTypes aHangType, int32_t aIndex) const;
    using TKPSystemLynClusterBase_QRT::Get_ArraySpeakerInfos;
    /// The main array's count and each hung side array's (the others 0);
    /// true when any holds cabinets of the role.
    bool Get_ArraySpeakerInfos(TLynArraySpeakerTypes aArraySpeakerType, QString& aNameStr, int32_t& aNumMain,
                               int32_t& aNumLeft, int32_t& aNumRight) const;
    void Debug_Output_Prototypes(QStringList& aStrings) const;

    TQRTClusterHangSet Get_ClusterHangSet() const { return FClusterHangSet; }
    /// Always with the main array; the arrays placed again.
    void Set_ClusterHangSet(TQRTClusterHangSet aValue);
    TKPSystemLynArray_QRT* Get_SystemLeft() const { return FSystemLeft.get(); }
    TKPSystemLynArray_QRT* Get_SystemRight() const { return FSystemRight.get(); }
    TKPSystemLynArray_QRT* Get_MainArray() const { return FSystemMain.get(); }
    TKPDrawGL_LynCluster_QRT* Get_DrawCluster() const;

private:
    void Place_Arrays();
    std::vector<TKPSystemLynArray_QRT*> Arrays() const;

    std::unique_ptr<TKPSystemLynArray_QRT> FSystemMain, FSystemLeft, FSystemRight;
    TQRTClusterHangSet FClusterHangSet{qrth_Main};
};
