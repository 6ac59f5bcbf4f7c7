#pragma once

// One cabinet of the product database placed on its own (system kind
// kps_SingleSpeaker), and the member cabinet of a combination: its axial
// mounting, horn and coverage choices, radiation variant, setup, its block
// in the project stream and its complex-pressure sum. The prototype's
// single-speaker type selects the behaviour; Kd, coax and coverage units
// are the coverage types, chosen by a coverage index into the product's
// table.

#include "KP_DrawGL_SingleSpeaker.h"
#include "KP_System_Base.h"

#include <QString>

#include <cstdint>

class TChoiceItems;
class TKPProtoSpeaker;

class TKPSystemSingleSpeaker : public TKPSystemBase
{
public:
    /// A cabinet of aProtoType alone: defaults of the product, the product's
    /// default horizontal coverage when it has a horizontal-coverage table.
    explicit TKPSystemSingleSpeaker(TKPProtoSpeaker* aProtoType);
    /// A member of a combination in role aCombiArrayType, facing backwards
    /// when aIsCardio.
    static std::unique_ptr<TKPSystemSingleSpeaker> CreateCombi(TKPProtoSpeaker* aProtoType,
                                                               TCombiArrayTypes aCombiArrayType, bool aIsCardio);

    // ------------------------------------------------------------ overrides
    bool Get_HasCoverage() const override { return true; }
    /// The base blocks, then the speaker's block (version 15).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version; the older coverage fields converted to the
    /// product's table.
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    /// Rebuilds the drawn cabinet by the single-speaker type.
    void Setup(bool aIsLoading) override;
    void Set_AxialRotation(double aRotCabinet, int32_t aCoverageIndex) override;
    void Get_AxialRotation(double& aRotCabinet, double& aRotHorn, bool& aOnlyCab, bool& aOnlyHorn) const override;
    TKPAsymHornSet Get_AsymHornSet() const override;
    TKPPrototype* Get_Prototype_Base() const override;
    /// The sum over the drawn cabinet's radiation points (see the unit's
    /// notes); true whenever the system is evaluated.
    bool Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList, TList* aEdgeList,
                       const void* aCurContourHandle, int32_t aBand, TLynSPTypes aSPType,
                       TLynVenueInterSectionVert* aVIS, TList* aInterSections, Complex& ap) const override;
    /// The base behaviour; from another single speaker also the mounting and
    /// type fields, and the coverage nearest to its coverage angles.
    void Assign_Properties(TKPSystemBase& aSource) override;
    QString Get_ProtoType_IDStr() const override;
    void Get_ListOfPrototypeSpeakers(TList& aList) const override;
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const override;
    void Get_SetupsForPrinting(QStringList& aStrings) const override;
    bool Get_XPR(int32_t aIndex, QString& aStr1, QString& aStr2) const override;

    // ------------------------------------------------------------ parameters of the editors
    /// The editor of ordinary single speakers: the rotation normalised by the
    /// product's rotation type, the rest stored as given.
    void Set_Param(double aRotation, TKPRadiationTypes aRadiationType, int32_t aXPRIndex,
                   TKPIndividualCardioTypes aIndividualCardioType, TKPAsymHornTypes aAsymHornType,
                   const QString& aSetupIDStr);
    /// The editors of coverage and simulated speakers: continuous rotation, omni.
    void Set_Param(double aRotation, int32_t aCoverageIndex, const QString& aSetupIDStr);
    /// Both store the normalised rotation back first.
    void Get_Param(double& aRotation, TKPAxialRotationTypes& aAxialRotationType, TKPRadiationTypes& aRadiationType,
                   int32_t& aXPRIndex, TKPIndividualCardioTypes& aIndividualCardioType,
                   TKPAsymHornTypes& aAsymHornType);
    void Get_Param(double& aRotation, int32_t& aCoverageIndex);
    THorizVertTypes Get_HornCabRotType() const;
    /// The product's height and width, swapped for quarter turns.
    double Get_CabHeight() const;
    double Get_CabWidth() const;
    /// The index of directivity data used by drawing and pressure.
    int32_t Get_DirIndex() const;
    bool Has_IndividualCardio() const;
    bool Has_XPR() const;
    bool Has_CoverageHorizArr() const;
    bool Get_CoverageAngleStrs(TChoiceItems& aStrings) const;
    bool IsMonitor() const;

    // ------------------------------------------------------------ properties
    TKPProtoSpeaker* Get_ProtoType() const { return FProtoSpeaker; }
    /// Must be a speaker prototype (nil is kept as nil).
    void Set_Prototype(TKPPrototype* aValue);
    TKPSingleSpeakerTypes Get_SingleSpeakerType() const;
    const QString& Get_SetupIDStr() const { return FSetupIDStr; }
    void Set_SetupIDStr(const QString& aValue) { FSetupIDStr = aValue.trimmed(); }
    int32_t Get_CoverageIndex() const { return FCoverageAngleIndex; }
    void Set_CoverageIndex(int32_t aValue) { FCoverageAngleIndex = aValue; }
    int32_t Get_XPRIndex() const { return FXPRIndex; }
    void Set_XPRIndex(int32_t aValue) { FXPRIndex = aValue; }
    TKPIndividualCardioTypes Get_IndividualCardioType() const { return FIndividualCardioType; }
    void Set_IndividualCardioType(TKPIndividualCardioTypes aValue) { FIndividualCardioType = aValue; }
    TKPVertTypes Get_VertMountingType() const { return FVertMountingType; }
    void Set_VertMountingType(TKPVertTypes aValue) { FVertMountingType = aValue; }
    TKPArrayRadTypes Get_ArrayRadType() const { return FArrayRadType; }
    void Set_ArrayRadType(TKPArrayRadTypes aValue) { FArrayRadType = aValue; }
    /// Any rotation other than 0 reads as upside down; true stores 180.
    bool Get_MountingUpsideDown() const { return FAxialRotationCabinet != 0; }
    void Set_MountingUpsideDown(bool aValue) { FAxialRotationCabinet = aValue ? 180 : 0; }
    TKPAxialRotTypes Get_AxialRotType() const { return FAxialRotType; }
    void Set_AxialRotType(TKPAxialRotTypes aValue) { FAxialRotType = aValue; }
    TCombiArrayTypes Get_CombiArrayType() const { return FCombiArrayType; }
    void Set_CombiArrayType(TCombiArrayTypes aValue) { FCombiArrayType = aValue; }
    TKPRadiationTypes Get_RadiationType() const { return FRadiationType; }
    TKPAsymHornTypes Get_AsymHornType() const { return FAsymHornType; }
    double Get_AxialRotationCabinet() const { return FAxialRotationCabinet; }
    /// The drawn element; nil never after construction.
    TKPDrawGL_SingleSpeakerArray* Get_DrawSingle() const;
    /// The drawn cabinet; nil before the first set-up.
    TKPDrawGL_SingleSpeaker* Get_DrawSpeaker() const;

private:
    TKPSystemSingleSpeaker(TKPProtoSpeaker* aProtoType, TCombiArrayTypes aCombiArrayType);
    void Init_FromPrototype();
    bool IsCoverageType() const;

    TKPProtoSpeaker* FProtoSpeaker = nullptr;   ///< not owned
    double FAxialRotationCabinet = 0;
    TKPAxialRotTypes FAxialRotType = gax_None;
    TKPRadiationTypes FRadiationType = kprad_Omni;
    TKPArrayRadTypes FArrayRadType = art_Normal;
    TKPVertTypes FVertMountingType = kdm_Top;
    TKPAsymHornTypes FAsymHornType = ash_Sym;
    TCombiArrayTypes FCombiArrayType = cat_Single;
    int32_t FCoverageAngleIndex = 0;
    int32_t FXPRIndex = 0;
    TKPIndividualCardioTypes FIndividualCardioType = inc_FR;
    QString FSetupIDStr;
};
