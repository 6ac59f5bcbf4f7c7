#pragma once

// The prototypes of single products: the loudspeaker cabinet (line-array
// cabinet, fixed speaker, cabinet of either column-array series), the
// rigging accessories (frames and links with their angle steps, bumpers)
// and the cardioid subwoofer arrangement.
//
// Built once while the database loads, then only read, also by the map
// worker threads: every query is const, takes no lock and allocates nothing
// (apart from the texts of the editor windows). Lengths are held in metres
// and returned in the current distance unit unless aKeepSIUnits is asked.

#include "HW_Utils.h"
#include "KP_Prototype_Base.h"
#include "KP_Utils.h"
#include "Platform/List.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TChoiceItems;
class TKPBallonData;
class TKPCaseEdgeData;
class TKPCaseFaceData;
class TKPDirData;
class TKPNFBData;
class TKPSetup;
class TNFBObj;

/// The level correction of one octave-band table at a frequency: the band-0
/// value at or below 31.5 Hz, the band-9 value at or above 16 kHz, else the
/// straight line over log frequency between the two bands around f.
double LevelsEqAtFrequ(const TKPFrequRow& aRow, double f);

/// 2e-5 Pa times 10^(L / 20): the pressure an on-axis level stands for.
double OnAxisLevelToPressure(double aSPL);

/// The entry of a data-set list for a coverage choice: aIndex when it
/// exists, else the first, else nil.
template <typename T>
T* DataSetOf(const std::vector<T*>& aList, int32_t aIndex)
{
    if (aList.empty()) return nullptr;
    if (aIndex >= 0 && static_cast<size_t>(aIndex) < aList.size()) return aList[static_cast<size_t>(aIndex)];
    return aList.front();
}

// ================================================================ loudspeaker cabinet

class TKPProtoSpeaker : public TKPPrototype
{
public:
    /// Image index -1, radiation record reset (sampling factor 1), no data sets.
    TKPProtoSpeaker(TKPSpeakerTypes aDataType, const QString& anIDStr, const QString& aNameStr,
                    const QString& aShortNameStr, TKPSpeakerListShowTypes aSpeakerListShowType);
    ~TKPProtoSpeaker() override;

    // ------------------------------------------------------------ virtual operations
    /// The base copy, then the speaker's values when Source is a speaker.
    /// Measured data, cabinet data, series and setups are shared. The
    /// inheriting row (KeepID) keeps its image index, reference ID, kind
    /// parameter and list flags; a full copy takes them too.
    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    /// A bass or sub role, or a fixed speaker of kind csp_Sub.
    bool IsSub() const override;
    bool IsMonitor() const override;
    double Get_Width() const override;
    double Get_Height() const override;
    double Get_Depth() const override;
    /// Back-facing mounting (inc_BA) is offered.
    bool Has_IndividualCardio() const override;
    void Set_DefaultCoverageAngleIndex(int32_t aValue) override;
    int32_t Get_DefaultCoverageAngleIndex() const override;
    /// The device angle of column aXPRIndex with a device, else the horizontal dispersion.
    virtual double Get_XPRAngle(int32_t aXPRIndex) const;

    /// Stores the coverages with an own copy of their angle table.
    void Assign_Coverages(const TKPCoveragesRec& aValue);

    // ------------------------------------------------------------ measured data
    void Add_DirData(TKPDirData* aData);
    void Add_BallonData(TKPBallonData* aData);
    void Add_NFBData(TKPNFBData* aData);
    int32_t Get_NumDirData() const { return static_cast<int32_t>(FDirData.size()); }
    int32_t Get_NumBallonData() const { return static_cast<int32_t>(FBallonData.size()); }
    int32_t Get_NumNFBData() const { return static_cast<int32_t>(FNFBData.size()); }
    /// The data set of a coverage choice in each list: entry aDirDataSet, else
    /// the first, else nil.
    void Get_DirBase(int32_t aDirDataSet, TKPBallonData*& aBallonData, TKPDirData*& aDirData) const;
    void Get_DirBase(int32_t aDirDataSet, TKPDirData*& aDirData) const;
    /// The boundary-element result of the data set chosen the same way; nil without one.
    TNFBObj* Get_NFB(int32_t aDirDataSet) const;
    /// Any directivity, balloon or boundary-element set belongs to one side.
    bool Has_RadSide() const;
    bool HasCaseData() const { return FCaseEdgeData != nullptr || FCaseFaceData != nullptr; }
    /// The culling mode of the face data; 0 without.
    int32_t Get_Culling() const;

    // ------------------------------------------------------------ dimensions and positions
    /// The dimensions of the face data when there are faces, else of the cabinet record.
    T3DimRec GetCabinetDim(bool aKeepSIUnits) const;
    /// The front offset of the face data; 0 without.
    double GetCabinetOffsetX(bool aKeepSIUnits) const;
    /// The stored reverse-mounting distance, else the stored cabinet depth.
    double Get_ReverseMountingDistance(bool aKeepSIUnits) const;
    T4Vector GetApertureClearance() const;
    T2DimRec GetAperture() const;
    T3Vector GetSphereOrigin() const;
    /// The horn position with only its radius converted.
    T3Vector GetSphereHornPos() const;
    /// Left plus right side angle: the angle one cabinet takes in a horizontal array.
    double GetCabinetAngleHoriz() const;
    /// Theta and Phi of the dispersion, Axial 0.
    TAnglesRec GetRadAngles() const;
    /// The two radiation-point offsets differ.
    bool Has_RadPointOffset() const;
    /// (0, offsets), converted.
    T3Vector Get_RadPointOffset() const;
    /// aP := the monitor positions; true when the far (near) position has an
    /// angle or an axial turn; false for kdb_None.
    bool GetMonitorPositions(TKPFarNearTypes aType, TKPMonitorPosRec& aP) const;
    bool IsInfiniteBaffle() const { return FRadiation.IsInfiniteBaffle; }

    // ------------------------------------------------------------ kind predicates
    bool IsLynSpeakerSub() const;
    bool IsLynSpeakerBassOrSub() const;
    bool UseSubDialog() const;
    bool HasSampledDirectivity() const;
    /// A line-array cabinet with a directivity device.
    bool Has_XPR() const;
    bool Has_CoverageHorizArr() const;

    // ------------------------------------------------------------ cardioid and directivity device
    /// The back-to-back spacing of an individual cardioid mounting; 0 otherwise.
    double Get_IndividualCardio_Distance(TKPIndividualCardioTypes aValue, int32_t aConfigSize) const;
    /// " " without individual cardioid; "FR  " or "BA".
    QString Get_IndividualCardioStr(TKPIndividualCardioTypes aValue) const;
    /// Without a device 0; column 0 the horizontal dispersion, column 1 the device angle.
    double Get_XPR(int32_t aIndex) const;
    /// The device's amplitude factor in an octave band: 1 below XPR_f0,
    /// else sqrt(dispersion / device angle).
    double Get_XPR_Ampl(int32_t aIndex, TKPFrequTypes ft) const;
    /// The same at a frequency, blended over log frequency within the octave
    /// that holds XPR_f0.
    double Get_XPR_Ampl(int32_t aIndex, double aFrequ) const;
    /// The texts of the two device columns of the editor grids.
    QString Get_XPRStr(int32_t aIndex) const;
    /// Writes both column texts into the first two lines; EKTSystem 262 for
    /// a missing list or one of fewer than two lines.
    void Get_XPRStrs(QStringList* aStrs) const;

    // ------------------------------------------------------------ levels
    /// Table aIndex (0..3, else ERangeError) in band ft, dB.
    double Get_Speaker_Levels_Eq(int32_t aIndex, TKPFrequTypes ft) const;
    /// Table aIndex at a frequency (LevelsEqAtFrequ).
    double Get_Speaker_Levels_Eq(int32_t aIndex, double f) const;
    /// The on-axis pressure at 1 m, Pa.
    double Get_Speaker_MaxAmplOnAxis1m() const;

    // ------------------------------------------------------------ coverage choices
    /// Entry aIndex; the first outside the table; 180 x 180 with index -1 for an empty table.
    TKPCoverageAngleRec Get_CoverageAngle(int32_t aIndex) const;
    TKPCoverageParamRec Get_CoverageParam(int32_t aIndex) const;
    /// 1 plus the entries whose ordered angles differ from the ordered first; 0 when empty.
    int32_t Get_NumCoverageHorns() const;
    /// Appends the text of every entry not yet held (ignoring case) with its
    /// index as object; true when any entry is a range.
    bool Get_CoverageAngleStrs(TChoiceItems& aStrings) const;
    /// The horizontal or vertical choices of the combination series' speakers.
    void Get_CoverageAngleStrsVP(THorizVertTypes aType, TChoiceItems& aStrings) const;
    void VP_K210_CovTypeSets(TKPVPCovVertSet& aVert, TKPVPCovHorizSet& aHoriz) const;
    /// The first entry with exactly these angles; 0 when none.
    int32_t CoverageAngleIndex_Find(const TKPCoverageAngleRec& aCovAngle) const;
    /// The nearest entry by squared angle differences (an exact match at once,
    /// the earliest on ties); 0 for an empty table.
    int32_t CoverageAngleIndex_Search(const TKPCoverageAngleRec& aCovAngle) const;
    /// Entry 0..9 of the horizontal coverages; another index raises ERangeError.
    TKPCoverageHorizRec Get_CoverageHoriz(int32_t aIndex) const;
    /// Empty for an empty entry, "2L°" for L = R, else "L°/R°".
    QString Get_CoverageHorizStr(int32_t aIndex) const;
    /// Clears the list and appends the texts up to and including the first
    /// empty one (at most ten); EKTSystem 844 for a missing list.
    void Get_CoverageHorizStrs(QStringList* aStrs) const;

    // ------------------------------------------------------------ setups
    /// Nil for an empty ID or no setups; the setup of that identifier, else the default one.
    TKPSetup* Get_Setup(const QString& aSetupIDStr) const;
    /// Element aIndex (EListError outside).
    TKPSetup* Get_Setup(int32_t aIndex) const;
    /// The identifier of the default setup; empty without setups.
    QString Get_DefaultSetupIDStr() const;
    const TList& Get_Setups() const { return FSetups; }

    // ------------------------------------------------------------ directivity without measured data
    /// A cardioid blended with an omni whose rear part falls with frequency:
    /// 1 on the axis, r = 10^(L/20) / (1 + (f/fc)^2) straight behind.
    double Simulate_Directivity(const T3Vector& aP0, const T3Vector& aP1, const T3Vector& aN, double aFrequ,
                                bool aIsCardio) const;
    /// A power of the cardioid that is -6 dB at half the coverage angle.
    double Simulate_SimpleDir(const T3Vector& aP0, const T3Vector& aP1, const T3Vector& aN) const;
    /// aIsIB and the point lies behind the baffle (direction against aN).
    bool IsRearInfiniteBaffle(bool aIsIB, const T3Vector& aP0, const T3Vector& aP1, const T3Vector& aN) const;

    const QString& Get_ShortNameStr() const { return FShortNameStr; }

    // ------------------------------------------------------------ fields
    // Filled by the database while it loads; afterwards only read.
    TKPCabinetRec FCabinet;
    TKPSpeakerSafetyRec FSafety;
    TKPAdjustmentsRec FAdjustments;
    TKPPerformanceRec FPerformance;
    TKPRadiationRec FRadiation;
    std::vector<TKPDirData*> FDirData;       ///< not owned, document order
    std::vector<TKPBallonData*> FBallonData; ///< not owned, document order (= coverage choices)
    std::vector<TKPNFBData*> FNFBData;       ///< not owned
    TKPCaseEdgeData* FCaseEdgeData = nullptr; ///< not owned
    TKPCaseFaceData* FCaseFaceData = nullptr; ///< not owned
    TKPSeries* FSeries = nullptr;             ///< not owned
    TList FSetups;                            ///< TKPSetup, not owned
    int32_t FImageListIndex = -1;
    bool FIsBeginOfSeries = false;
    TKPSingleSpeakerTypes FSingleSpeakerType = csp_Standard;
    TLynArraySpeakerTypes FLynArraySpeakerType = kpa_Main;
    TKdArraySpeakerTypes FKdArraySpeakerType = kda_Main;
    int32_t FSpeakerTypeParam = 0;            ///< unit size (8, 16, 24) of the second column-array series
    TKPSubDialogTypes FSubDialogType = sdt_NoSpec;
    TKPAxialRotationTypes FAxialRotationType = axr_None;
    bool FHideFromSpeakerList = false;
    bool FNotSingleSpeaker = false;
    QString FShortNameStr;

private:
    /// sqrt(Phi / device angle of the column); 1 where that has no meaning.
    double XPR_Ratio(int32_t aIndex) const;
};

// ================================================================ rigging accessories

/// Base of rigs and bumpers: the mass. The list type is always slst_Orva1.
class TKPProtoLynAccessoir : public TKPPrototype
{
public:
    TKPProtoLynAccessoir(TKPSpeakerTypes aDataType, const QString& anIDStr, const QString& aNameStr);

    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;

    double FMass = 0;   ///< kg
};

/// A rigging frame or link joining two cabinets (or a cabinet and a bumper)
/// at one of a table of angle steps.
class TKPProtoLynRig : public TKPProtoLynAccessoir
{
public:
    TKPProtoLynRig(const QString& anIDStr, const QString& aNameStr);

    /// The accessory copy, then every field of the rig: type, steps with
    /// labels, codes, modes, points of rotation and axial-swap flags, offset,
    /// order and connections.
    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    /// The base lines, then "Connection: %d-%d".
    void Debug_Output_Prototypes(QStringList& aStrings) const override;

    /// Resizes the angle and mode tables (kept values stay, new ones are 0)
    /// and sets every mode to -1.
    void SetNumAngles(int32_t Value);
    int32_t Get_NumAngles() const { return FNumAngles; }
    /// The first NumAngles values; a shorter array raises ERangeError.
    void Assign_Angles(const TZahlVector& WZ);
    void Assign_AngleMode(const TIntegerVector& WI);
    /// Points (a[2i], a[2i + 1]); a trailing odd value is ignored.
    void Assign_PointOfRotArr(const TZahlVector& aArr);
    /// One flag per element, 1 true.
    void Assign_IsAxiallySwapped(const TIntegerVector& aArr);
    /// One value joins two cabinets of one item, two values two items; any
    /// other count, or a negative ID, raises the connection messages.
    void SetConnectionIDs(const TIntegerVector& aConnectionIDs);

    bool IsSelf() const { return FRigType == hwr_Self; }
    /// Clamps to 0 .. NumAngles - 1 (lower bound first).
    void Limit_Index(int32_t& aIndex) const;
    /// The entry of the clamped index; a rig without angles raises ERangeError.
    double Get_Angle(int32_t aIndex) const;
    int32_t Get_AngleMode(int32_t aIndex) const;
    /// From the first to the last angle, in order; ERangeError without angles.
    TMinMaxRec Get_AngleRange() const;
    /// The step an angle falls into: the step of the largest angle at or
    /// below it, the lowest step for an angle below all. A descending table
    /// (a reversed rig) is searched in its own order, so both give the same step.
    int32_t AngleToNextIndex(double aAngle) const;
    /// "code  label" when there is a code per label, else the label; empty
    /// when the step has no label.
    QString Get_AngleLabel(int32_t aIndex) const;
    /// Appends the label of every step, a reversed rig from its last step.
    void Get_Angles_Dialog(QStringList& aList) const;
    /// (0, 0) outside the table.
    T2Vector Get_PointOfRot(int32_t aIndex) const;
    /// False outside the table.
    bool Get_IsAxiallySwapped(int32_t aIndex) const;

    int32_t FNumAngles = 0;
    TLynRigTypes FRigType = hwr_Self;
    TZahlVector FAngles;            ///< degrees, database order
    TIntegerVector FAngleModes;     ///< -1 when not given
    QStringList FAngleLabels;
    QStringList FAngleCodes;
    double FOffset = 0;             ///< metres
    T2VectorVector FPointOfRot;     ///< metres
    TBooleanVector FIsAxiallySwapped;
    bool FIsReverseOrder = false;
    int32_t FConnectionID1 = -1;    ///< item IDs within the holding array; -1 until set
    int32_t FConnectionID2 = -1;
};

/// The frame an array hangs from or stands on.
class TKPProtoLynBumper : public TKPProtoLynAccessoir
{
public:
    TKPProtoLynBumper(const QString& anIDStr, const QString& aNameStr);

    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    double Get_Width() const override;
    double Get_Depth() const override;

    TLynBumperTypes FBumperType = hwb_Top;
    T3DimRec FDim;                  ///< metres
    double FSeparation_Side = 0;    ///< metres
    double FSeparation_Rear = 0;    ///< metres
};

// ================================================================ cardioid subwoofer

/// A cardioid arrangement of one subwoofer; its amplitudes and delays are
/// the inherited cardioid electronics (Get_CardioSubSettings).
class TKPProtoCardioSub : public TKPPrototype
{
public:
    TKPProtoCardioSub(const QString& anIDStr, const QString& aNameStr, TKPSpeakerListShowTypes aSpeakerListShowType);

    void Assign_Prototypes(const TKPPrototype& Source, bool KeepID) override;
    std::unique_ptr<TKPPrototype> MakeCopy() const override;
    /// The subwoofer when its ID equals anIDStr exactly; else nil.
    TKPProtoSpeaker* Get_ProtoType_Speaker(const QString& anIDStr) const;

    TKPProtoSpeaker* FProtoSpeaker = nullptr;   ///< not owned
    TCardioSubSet FCardioSubSet;
};
