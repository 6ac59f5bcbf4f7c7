#pragma once

// Shared vocabulary of the main program: enumerations and sets, the plain
// records that systems, prototypes, venue planes, maps and dialogs exchange,
// the word tables of the product database and the user interface, the
// program-wide settings and state, the record initialisers; the octave-band
// and air-absorption helpers, electronics and map-parameter helpers; the
// venue-plane geometry, data scale and unit helpers; the cabinet, coverage
// and drawing geometry; and labels, names, choice lists and colours.

#include "KP_Common.h"
#include "W_Set.h"
#include "W_Utils.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QObject;
class QPainter;
class QRect;
class TChoiceItems;
class TCurveDataBase;
class TGraphStyle_Layout;
struct TContourLevelsRec;
struct TGraphRangeRec;
enum TGraphTypes : uint32_t;

// ================================================================ enumerations

enum TKPSpeakerListShowTypes : uint32_t { slst_Orva1, slst_Orva2, slst_Tesmar1, slst_Tesmar2, slst_Dev };
enum TKPDelaySpecTypes : uint32_t { dsp_Time, dsp_Distance };
enum TKPElecTypes : uint32_t { elec_Attenuation, elec_DelayTime, elec_DelayDistance, elec_Mute };
enum TKPVertTypes : uint32_t { kdm_Top, kdm_Bottom, kdm_Center };
enum TKPFarNearTypes : uint32_t { kdb_None, kdb_Far, kdb_Near };
enum TKPVenueViewTypes : uint32_t {
    vvt_3D1, vvt_3D2, vvt_Top, vvt_Bottom, vvt_Front, vvt_Rear, vvt_Left, vvt_Right,
    vvt_ZoomIn, vvt_ZoomOut, vvt_ZoomReset
};
enum TKPSketchPlaneTypes : uint32_t { kpk_xy, kpk_xz, kpk_yz };
enum TKPDrawViewTypes : uint32_t { dvt_3D, dvt_MoveSpeaker, dvt_MoveVenue, dvt_MoveVertex, dvt_FixTopView };
/// The state of the current mouse press in the 3D view.
enum TKPSelTypes : uint32_t {
    kpst_Free, kpst_FocusRect, kpst_Selector, kpst_MoveVertex, kpst_Select, kpst_SceneRotation,
    kpst_SceneTranslation
};
enum TKPVenueEditModeTypes : uint32_t { edm_3D, edm_2D };
enum TKPViewTypes : uint32_t { nvt_Standard };
enum TKPSpeakerTypes : uint32_t {
    kpd_LynArraySpeaker, kpd_LynRig, kpd_LynBumper, kpd_LynArray, kpd_LynCluster, kpd_ArrayItem,
    kpd_SingleSpeaker, kpd_KdArraySpeaker, kpd_KdArray, kpd_WxmArraySpeaker, kpd_WxmArray,
    kpd_CombiArray, kpd_CardioSub, kpd_Duplicate
};
enum TKPSingleSpeakerTypes : uint32_t {
    csp_Standard, csp_Sub, csp_Wedge, csp_Kd, csp_Coax, csp_Coverage, csp_Sim, csp_NFB,
    csp_Circular, csp_Wxm, csp_K210, csp_V218
};
enum TLynArraySpeakerTypes : uint32_t { kpa_Main, kpa_Down, kpa_Bass, kpa_Sub };
enum TKdArraySpeakerTypes : uint32_t { kda_Main, kda_Bass, kda_Sub };
enum TKPCombiSeriesTypes : uint32_t { cst_Unknown, cst_eTq, cst_HP, cst_VP };
enum TCombiSpeakerTypes : uint32_t { cst_SF, cst_LF, cst_HF };
enum TCombiArrayTypes : uint32_t { cat_Single, cat_FlownCombi, cat_StackedCombi };
enum TCombiCardioTypes : uint32_t { coc_Omni, coc_BA1, coc_BA2 };
enum TKPSubDialogTypes : uint32_t { sdt_NoSpec, sdt_Main, sdt_Sub };
enum TKPAxialRotationTypes : uint32_t { axr_None, axr_Cross, axr_Continuous, axr_Inverse };
enum TKPMaxUnitTypes : uint32_t { kpmu_Standard, kpmu_SingleMotor, kpmu_FixedInstallation, kpmu_FlexaBumper };
enum TKPMaxUnitsErrTypes : uint32_t { mue_Nmain, mue_NDown, mue_NBass, mue_NSub, mue_NArray, mue_LArray };
enum TKPRadiationTypes : uint32_t { kprad_Omni, kprad_Cardio, kprad_CardioLeft, kprad_CardioRight, kprad_CardioAlt };
enum TKPArrayRadTypes : uint32_t { art_Normal, art_Broad };
enum TKPAsymHornTypes : uint32_t { ash_Sym, ash_NarrowBottom, ash_NarrowLeft, ash_NarrowTop, ash_NarrowRight };
enum TKPCoverageDrawTypes : uint32_t { cov_Coverage, cov_Cone };
enum TKPAxialRotTypes : uint32_t { gax_None, gax_90, gax_180, gax_270 };
enum TKPRadSideTypes : uint32_t { brs_Symmetric, brs_Left, brs_Right };
enum TKPKdArrayRadTypes : uint32_t { kdr_None, kdr_KD84B, kdr_KD84N };
enum TKPUserRadDirTypes : uint32_t { kpprd_Left, kpprd_Right };
enum TKPIndividualCardioTypes : uint32_t { inc_FR, inc_BA };
enum TKPIndivCardioClusterTypes : uint32_t {
    incc_AllFR, incc_AllBA, incc_AltRowByRowFR, incc_AltRowByRowBA, incc_AltColByColFR,
    incc_AltColByColBA, incc_AltOneByOneFR, incc_AltOneByOneBA
};
enum TKPHorizSubPosAnchorTypes : uint32_t { hspa_center, hspa_left, hspa_right };
enum TKPHorizSubSteeringModeTypes : uint32_t { hssm_ContourCurved, hssm_ContourFlat, hssm_NoSteering };
enum TKPHorizSubSizeInputTypes : uint32_t { hssi_ArrayLength, hssi_SamplingDistance, hssi_CabDistance };
enum TKPHorizSubBeamFormingTypes : uint32_t { hsbf_None, hsbf_Geo, hsbf_DSP };
enum TKPItemTypes : uint32_t { it_System, it_Venue, it_VenueGroup };

/// The twelve system kinds. The numbering is fixed: the system factory, the
/// editor windows, the printing and the project files share it.
enum TKPSystemTypes : uint32_t {
    kps_LynArray = 0,
    kps_SingleSpeaker = 1,
    kps_LynHorizArray = 2,
    kps_LynSubArray = 3,
    kps_WedgeArray = 4,
    kps_QRTCluster = 5,
    kps_QRTClusterSubs = 6,
    kps_LynSubHorizArray = 7,
    kps_KdArray = 8,
    kps_WxmArray = 9,
    kps_CombiArray = 10,
    kps_CardioSub = 11
};
constexpr int KPSystemTypeCount = 12;

enum TKPVertexTypes : uint32_t {
    ver_FrontTopRight, ver_BackTopRight, ver_BackBottomRight, ver_FrontBottomRight,
    ver_FrontTopLeft, ver_BackTopLeft, ver_BackBottomLeft, ver_FrontBottomLeft
};
enum TKPTranslateDirTypes : uint32_t { kptd_Vector, kptd_Horiz, kptd_Vert };
enum TKPAudienceTypes : uint32_t { kpa_NoAudience, kpa_Seated, kpa_Standing, kpa_Disabled, kpa_Surface };
enum TKPVenueItemTypes : uint32_t { vit_None, vit_Quad, vit_Polygon, vit_Wall, vit_Sphere };
enum TKPVenueAnchorTypes : uint32_t { vat_P1, vat_P2, vat_P3, vat_P4, vat_P12, vat_P23, vat_P34, vat_P41, vat_PG };
enum TKPVenueAnchorWallTypes : uint32_t { vawt_Center, vawt_Right, vawt_Left };
enum TKPVenueRotModeTypes : uint32_t { vrm_Anchor, vrm_Gravity };
enum TKPVenuePicSideTypes : uint32_t { vps_Front, vps_Rear, vps_Both };
enum TKPSaveAsPicResTypes : uint32_t { sapr_Screen, sapr_User };
enum TKPRadBeamTargetTypes : uint32_t { kprt_None, kprt_Audience, kprt_Plane };
enum TKPShowTypes : uint32_t {
    kps_LaserBeams, kps_Contours, kps_Intersections, kps_Labels_Speaker, kps_Labels_Venue,
    kps_Coverage, kps_RadBeams
};
enum TKPContourFrequBandTypes : uint32_t { cfb_MeanBroad, cfb_MeanOct1, cfb_MeanOct3, cfb_SingleFrequ };
enum TKPContourAddingTypes : uint32_t { cad_Power, cad_Complex };
enum TKPContourAnalysisTypes : uint32_t {
    cat_DirectSound, cat_ArrivalTime_Tops, cat_ArrivalTime_Subs, cat_Immersive
};
enum TKPContourIncludeTypes : uint32_t { cit_SingleSpeaker, cit_LynCluster, cit_All };
enum TKPContourFrequResTypes : uint32_t { cfr_SingleTone, cfr_FrequBands };
enum TKPContourAmplStepTypes : uint32_t { cast_100, cast_050, cast_025 };
enum TKPContourDirectSoundTypes : uint32_t { cdst_FrequBands, cdst_BroadBand };
enum TKPContourDirectSoundBroadBandTypes : uint32_t { cdsbb_ZFlat, cdsbb_A, cdsbb_B, cdsbb_C, cdsbb_MIF, cdsbb_Sub };
enum TKPContourDirectSoundFrequBandIntTypes : uint32_t { cdsi_SingleFrequ, cdsi_Oct3, cdsi_Oct1 };
enum TKPContourDirectSoundBroadbandOctTypes : uint32_t { cdsbo_Oct1, cdsbo_Oct3, cdsbo_Oct6 };
enum TKPContourDirectSoundSPLMaxTypes : uint32_t {
    cdssm_Auto, cdssm_140, cdssm_130, cdssm_120, cdssm_110, cdssm_100, cdssm_90, cdssm_80
};
enum TKPContourDirectSoundSPLRangeTypes : uint32_t {
    cdssr_Auto, cdssr_120, cdssr_100, cdssr_80, cdssr_60, cdssr_50, cdssr_40, cdssr_30, cdssr_20
};
enum TKPContourDirectSoundSPLStepTypes : uint32_t { cdsss_6, cdsss_3, cdsss_2, cdsss_1 };
enum TKPContourDirectSoundSignalTypes : uint32_t { cdsst_PinkNoise, cdsst_PinkNoise268 };
enum TKPParamChangeTypes : uint32_t {
    pfc_None, pfc_Selection, pfc_Name, pfc_Position, pfc_Rotation, pfc_Move, pfc_Sort,
    pfc_Electronics, pfc_DelaySpec, pfc_Audience, pfc_Picture, pfc_Group, pfc_SpeakerInGroup,
    pfc_Color, pfc_Edit
};
enum TKPVenueExportTypes : uint32_t { vex_EaseFace, vex_DXFLines };
enum TKPSaveAsPicFormatTypes : uint32_t { sapf_JPG, sapf_PNG, sapf_BMP };
enum TKPGroupTypes : uint32_t { grp_Speakers };
enum TKPImportModeTypes : uint32_t { impm_New, impm_Add };
enum TKPSpeakerExportTypes : uint32_t { sep_KP1, sep_TPVX, sep_Pos };

/// The ten octave bands, 31.5 Hz to 16 kHz.
enum TKPFrequTypes : uint32_t {
    kpf_32, kpf_63, kpf_125, kpf_250, kpf_500, kpf_1k, kpf_2k, kpf_4k, kpf_8k, kpf_16k
};
constexpr int KPFrequCount = 10;
enum TKPFrequSubTypes : uint32_t { kpfs_32, kpfs_40, kpfs_50, kpfs_63, kpfs_80, kpfs_100, kpfs_125 };

// ================================================================ sets

using TLynArraySpeakerSet = TSmallSet<TLynArraySpeakerTypes>;
using TKPMaxUnitsErrSet = TSmallSet<TKPMaxUnitsErrTypes>;
using TKPRadiationSet = TSmallSet<TKPRadiationTypes>;
using TKPArrayRadSet = TSmallSet<TKPArrayRadTypes>;
using TKPAsymHornSet = TSmallSet<TKPAsymHornTypes>;
using TKPKdArrayRadSet = TSmallSet<TKPKdArrayRadTypes>;
using TKPIndividualCardioSet = TSmallSet<TKPIndividualCardioTypes>;
using TKPIndivCardioClusterSet = TSmallSet<TKPIndivCardioClusterTypes>;
using TKPItemSet = TSmallSet<TKPItemTypes>;
using TKPShowSet = TSmallSet<TKPShowTypes>;
using TKPSystemSet = TSmallSet16<TKPSystemTypes>;

// ================================================================ records

struct TKPCoverageHorizRec
{
    int32_t L = 0, R = 0;
    bool operator==(const TKPCoverageHorizRec&) const = default;
};

using TKPSpeakerVertexArr = std::array<T3Vector, 8>;          ///< indexed by TKPVertexTypes
using TKPFrequRow = std::array<double, KPFrequCount>;         ///< one value per octave band
using TKPFrequMat = std::array<TKPFrequRow, 4>;               ///< equaliser levels per band
using TKPCoverageHorizArr = std::array<TKPCoverageHorizRec, 10>;
using TKPIndividualCardioTypeVector = std::vector<TKPIndividualCardioTypes>;
using TKPIndividualCardioTypeMatrix = std::vector<TKPIndividualCardioTypeVector>;

/// Placement of a monitor wedge for a near and a far listener.
struct TKPMonitorPosRec
{
    bool IsMonitor = false;
    double Angle_Near = 0, Angle_Far = 0;
    double AxialRot_Near = 0, AxialRot_Far = 0;
    double Height_Near = 0, Height_Far = 0;
};

/// A point in the vertical plane of an array.
struct THWGCRec
{
    double x = 0, z = 0;
};

/// An edge of a cabinet box.
struct TKPEdgeRec
{
    TKPVertexTypes V1 = ver_FrontTopRight, V2 = ver_FrontTopRight;
    bool operator==(const TKPEdgeRec&) const = default;
};

struct TKPCabinetRec
{
    T3DimRec Dim;
    T4Vector Angles;       ///< the four side angles of a tapered cabinet
    double ReverseMountingDistance = 0;
    double MountingAngle = 0;
};

struct TKPSpeakerSafetyRec
{
    int32_t MaxUnits = 0;
};

/// Largest number of cabinets per rigging mode (0 = not given).
struct TKPArrayMaxUnitsRec
{
    int32_t Standard = 0, SingleMotor = 0, FixedInstallation = 0, FlexaBumper = 0, Mixed = 0;
    double UnitFactor = 0;

    bool operator==(const TKPArrayMaxUnitsRec&) const = default;
};

struct TKPProtoCombiArrayItemRec
{
    int32_t Index = 0, Num = 0;
    TKPAxialRotTypes AxialRotType = gax_None;
    int32_t AxialRotAlt180 = 0;
    double Offset = 0;
};

/// A level and its frequency.
struct TKPdBFrequRec
{
    double dB = 0;
    double f0 = 0;
};

/// Horizontal and vertical coverage in whole degrees; each part is a single
/// angle when both ends are equal, else a range.
struct TKPCoverageAngleRec
{
    int32_t H1 = 0, H2 = 0, V1 = 0, V2 = 0;
    int32_t Index = 0;   ///< numbers the coverage choice
    bool operator==(const TKPCoverageAngleRec&) const = default;
};

struct TKPCoverageParamRec
{
    TKPCoverageDrawTypes DrawType = cov_Coverage;
    bool HasSlit = false;
    bool HasFlange = false;
    double Angle = 0;
    int32_t DefaultIndex = 0;
    TKPCoverageAngleRec TransferAngles;
    double TransferRigAngle = 0;
};

struct TKPCoveragesRec
{
    std::vector<TKPCoverageAngleRec> Angles;   ///< owned; a copy of the record copies them
    TKPCoverageParamRec Param;
};

/// The radiation data of a speaker prototype.
struct TKPRadiationRec
{
    T2DimRec Aperture;
    T4Vector Clearance;
    TAnglesRec Dispersion;
    T3Vector SphereOrigin;
    T3Vector SphereHornPos;
    T2Vector RadPosOffset;
    double XPR = 0;
    double XPR_f0 = 0;
    TKPCoverageHorizArr CoverageHorizArr{};
    int32_t CoverageHorizDefault = 0;
    double SamplingFactor = 0;
    TKPAsymHornSet AsymHornSet;
    TKPAsymHornTypes AsymHornDefault = ash_Sym;
    TKPCoveragesRec Coverages;
    TKPRadiationSet RadiationSet;
    TKPArrayRadSet ArrayRadSet;
    TKPIndividualCardioSet IndividualCardioSet;
    TKPdBFrequRec SimulDirRearLevel;
    TKPKdArrayRadSet KdRadTypes;
    bool IsInfiniteBaffle = false;
    TKPMonitorPosRec MonitorPos;
};

/// A horizontal sub array. SizeInput is in display units, the three lengths
/// and the cabinet size in metres.
struct TKPHorizSubRec
{
    double SizeInput = 0;
    TKPHorizSubSizeInputTypes SizeInputType = hssi_ArrayLength;
    double ArrayLength = 0, SamplingDistance = 0, CabDistance = 0;
    double BeamWidthAngle = 0;
    TKPHorizSubBeamFormingTypes BeamFormingType = hsbf_None;
    TKPRadiationTypes RadiationType = kprad_Omni;
    TKPHorizSubPosAnchorTypes PosAnchorType = hspa_center;
    TKPHorizSubSteeringModeTypes SteeringModeType = hssm_ContourCurved;
    int32_t NumStacked = 0;
    TKPIndivCardioClusterTypes IndividualCardioType = incc_AllFR;
    double CabSize = 0;
};

struct TKPAdjustmentsRec
{
    int32_t NumLevels_Eq = 0;
    TKPFrequMat Levels_Eq{};
};

struct TKPPerformanceRec
{
    double SPL_OnAxis_1m = 0;
};

/// Level range and step of a level display (dB).
struct TKPDisplayRec
{
    TMinMaxRec Lp_Range;
    double Lp_Step = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
/// Three values read either as SideBySide1, SideBySide2, BackToBack or, the
/// same storage, as SBSL, SBSR, SBS3.
struct TKPCardioElecSettingsRec
{
    union {
        struct { double SideBySide1, SideBySide2, BackToBack; };
        struct { double SBSL, SBSR, SBS3; };
    };
    TKPCardioElecSettingsRec() : SideBySide1(0), SideBySide2(0), BackToBack(0) {}
};
#pragma GCC diagnostic pop

/// The allowed electronics of a prototype.
struct TElectronicSettingsRec
{
    TMinMaxRec Attenuation;
    TMinMaxRec DelayTime;
    TKPCardioElecSettingsRec CardioDistance, CardioTime, CardioAmpl;
    bool HasActivePassive = false;
};

/// The electronics of a placed item.
struct TKPElectronicsRec
{
    double Attenuation = 0;     ///< dB
    double DelayTime = 0;       ///< seconds
    double DelayDistance = 0;   ///< display units
    bool Mute = false;
    bool Invert = false;        ///< phase inverted
    TKPDelaySpecTypes DelaySpecType = dsp_Time;
    bool IsActiveXOver = false;
};

/// Position of an item.
struct TKPPosRec
{
    T3Vector P;
    TAnglesRec A;
    int32_t Tag = 0;
};

struct TKPContourParamExRec
{
    TKPContourFrequBandTypes FrequBandType = cfb_MeanBroad;
    TKPContourAddingTypes AddingType = cad_Power;
    double f_broad1 = 0, f_broad2 = 0, f_oct1 = 0, f_oct3 = 0, f_single = 0;   ///< Hz
    double EdgeLength = 0;
};

/// The parameters of a map calculation.
struct TKPContourParamRec
{
    TKPContourAnalysisTypes AnalysisType = cat_DirectSound;
    TKPContourAddingTypes AddingType = cad_Power;
    double Frequ = 0;   ///< Hz
    TKPContourIncludeTypes IncludeType = cit_SingleSpeaker;
    double EdgeLength = 0;   ///< mesh edge length
    bool Shadowing = false;
    TKPContourDirectSoundTypes DirectSoundType = cdst_FrequBands;
    TKPContourDirectSoundBroadBandTypes DirectSoundBroadBandType = cdsbb_ZFlat;
    TKPContourDirectSoundFrequBandIntTypes DirectSoundFrequBandIntType = cdsi_SingleFrequ;
    TKPContourDirectSoundBroadbandOctTypes DirectSoundBroadbandOctType = cdsbo_Oct1;
    TKPContourDirectSoundSPLMaxTypes DirectSoundSPLMaxType = cdssm_Auto;
    TKPContourDirectSoundSPLRangeTypes DirectSoundSPLRangeType = cdssr_Auto;
    TKPContourDirectSoundSPLStepTypes DirectSoundSPLStepType = cdsss_6;
    double DirectSoundSPLHeadroom = 0;   ///< dB
    TKPContourDirectSoundSignalTypes DirectSoundSignalType = cdsst_PinkNoise;
    TKPContourAmplStepTypes AmplStepType = cast_100;
    TMinMaxRec Doc_BroadBandRange;
    double DisplayMaxSPL = 0;
    TKPContourFrequResTypes ContourFrequResType = cfr_SingleTone;
    TSPLWeightingTypes SPLType = spl_Linear;
    TKPContourFrequBandTypes FrequBandType = cfb_MeanBroad;
    TOctBandsTypes Doc_ContourFrequRes_Low = oct_1, Doc_ContourFrequRes_High = oct_1;
    double Alpha = 0;   ///< opacity of the map
};

/// The callbacks of a map calculation, each run on the GUI thread: the
/// failure's message; the colour scale and contour levels of the result;
/// the progress (stage, number of stages, percent), whose stop flag the
/// GUI sets to end the run. The worker's progress event gives the number
/// of points just finished.
using TKPContourCalcSyn_Error = std::function<void(const QString& S)>;
using TKPContourCalcSyn_Ready = std::function<void(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels)>;
using TKPContourCalcSyn_ShowProgress =
    std::function<void(int32_t aStage, int32_t aNumStages, int32_t aPercent, bool& aStop)>;
using TKPShowProgressEvent = std::function<void(int32_t Step)>;

/// Map settings of the horizontal sub-array page.
struct TKPContourParamHorizSubsRec
{
    TKPFrequSubTypes FrequType = kpfs_32;
    bool IsBroadBand = false;
    TKPContourDirectSoundSPLMaxTypes SPLMaxType = cdssm_Auto;
    TKPContourDirectSoundSPLRangeTypes SPLRangeType = cdssr_Auto;
    double EdgeLength = 0;
};

/// Transform of imported data into the venue (only the z angle of Rot is applied).
struct TKPDataScaleRec
{
    T3Vector Rot;   ///< degrees
    T3Vector Offset;
    double ScaleFactor = 0;
    TOrderAxisRotTypes RotOrder = oar_zyx;
    TKPRadSideTypes RadSideType = brs_Symmetric;
    double Amplification = 0;
    TKPCoverageAngleRec CoverageAngles;
};

struct TKPExportSpeakerRec
{
    TKPSpeakerExportTypes FormatType = sep_KP1;
    TDataSourceTypes OutputType = dst_File;
    TKPTextLineBreakStyle BreakStyle = tlbs_CRLF;
    T3Vector Origin;
    bool OnlySelected = false;
    bool InclMuted = false;
    double Rot = 0;
    bool IsSpeakersRot = false;
};

struct TKPVenuePicCtrlRec
{
    int32_t PicSize = 0;
    bool Mirrored = false;
    TKPVenuePicSideTypes Sides = vps_Front;
    bool Blend = false;
    bool HasSolidColor = false;
    uint32_t SolidColor = 0;
    double Alpha = 0;
};

struct TKPSaveAsPicRec
{
    TKPSaveAsPicResTypes ResType = sapr_Screen;
    TKPSaveAsPicFormatTypes FormatType = sapf_JPG;
    int32_t Factor = 0;
    bool operator==(const TKPSaveAsPicRec&) const = default;
};

struct TKPVenueWallParamsRec
{
    double W = 0, H = 0, Rot = 0;
    T3Vector Pos;
    TKPVenueAnchorWallTypes Pos_AnchorType = vawt_Center;
};

/// A sloped quadrangle: front width W1, back width W2, depth D along the
/// slope, height difference dH from front to back.
struct TKPVenueQuadParamsRec
{
    double W1 = 0, W2 = 0, D = 0, dH = 0, Rot = 0;
    TCoordSystemTypes Pos_CoordSystem = gcs_Cartesian;
    TKPVenueAnchorTypes Pos_AnchorType = vat_P1;
    TKPVenueRotModeTypes RotModeType = vrm_Anchor;
    T3Vector Pos;
    bool IsAnIso = false;
};

struct TKPVenueSphereParamsRec
{
    double R = 0, Delta = 0;
    T3Vector Pos;
};

struct TKPHistogramRec
{
    double Bin = 0, Value = 0;
};
using THistogramArr = std::vector<TKPHistogramRec>;

struct TKPDrawViewRec
{
    TKPDrawViewTypes DrawViewType = dvt_3D;
    T3Vector EulerRotAngles;
    double ViewPort_Zoom = 0;
    T2Vector ViewPort_Shift;
};

/// Air conditions for air absorption.
struct TKPAirAbsRec
{
    double Pa = 0;   ///< static pressure, Pa
    double T0 = 0;   ///< temperature, degrees Celsius
    double Hr = 0;   ///< relative humidity, percent
    bool Ignore = false;   ///< air absorption switched off
    bool operator==(const TKPAirAbsRec&) const = default;
};

// ================================================================ word tables
// Indexed by the enumeration; the product database and the dialogs use these words.

inline constexpr std::array<const char*, 14> SpeakerTypeStrs = {
    "LynSpeaker", "LynRig", "LynBumper", "LynArray", "LynCluster", "Item", "FixedSpeaker",
    "KdSpeaker", "KdArray", "WxmSpeaker", "WxmArray", "CombiArray", "CardioSub", "Duplicate"};
inline constexpr std::array<const char*, 12> SingleSpeakerTypeStrs = {
    "Standard", "Sub", "Wedge", "Kd", "Coax", "Coverage", "Sim", "NFB", "Circular", "Wxm", "K210", "V218"};
inline constexpr std::array<const char*, 3> SubDialogTypeStrs = {"", "Main", "Sub"};
inline constexpr std::array<const char*, 4> AxialRotationTypeStrs = {"", "Cross", "Continuous", "Inverse"};
inline constexpr std::array<const char*, 5> RadiationTypeStrs = {
    "Omni", "Cardio", "Cardio-Left", "Cardio-Right", "Cardio-Alt"};
inline constexpr std::array<const char*, 2> ArrayRadTypeStrs = {"Normal", "Wide"};
inline constexpr std::array<const char*, 5> AsymHornTypeStrs = {
    "Sym", "NarrowBottom", "NarrowLeft", "NarrowTop", "NarrowRight"};
inline constexpr std::array<const char*, 2> UserRadDirTypeStrs = {"Left", "Right"};
inline constexpr std::array<const char*, 3> RadSideTypeStrs = {"Symmetric", "Left", "Right"};
inline constexpr std::array<const char*, 5> AudienceTypeNames = {
    "No audience", "Seated", "Standing", "Disabled", "Surface"};
inline constexpr std::array<const char*, 5> AudienceTypeCaptions = {
    "No audience (good for picture)", "Seated (SPL)", "Standing (SPL)", "Disabled", "Surface (SPL)"};
inline constexpr std::array<const char*, 2> VenueEditModeTypeStrs = {"3D", "2D"};
inline constexpr std::array<const char*, 2> IndividualCardioTypeStrs = {"FR", "BA"};
inline constexpr std::array<const char*, 8> IndivCardioClusterTypeNames = {
    "AllFR", "AllBA", "AltRowByRowFR", "AltRowByRowBA", "AltColByColFR", "AltColByColBA",
    "AltOneByOneFR", "AltOneByOneBA"};
inline constexpr std::array<const char*, 8> IndivCardioClusterTypeCaptions = {
    "All to the front", "All to the back", "Alt row by row starting FR", "Alt row by row starting BA",
    "Alt column by column starting FR", "Alt column by column starting BA",
    "Alt speaker by speaker starting FR", "Alt speaker by speaker starting BA"};
inline constexpr std::array<const char*, 6> ContourDirectSoundBroadBandTypeStrs = {
    "Z (flat)", "dB A", "dB B", "dB C", "MIF", "Sub"};
inline constexpr std::array<const char*, 4> ContourDirectSoundSPLStepTypeStrs = {"6 dB", "3 dB", "2 dB", "1 dB"};
inline constexpr std::array<double, 4> ContourDirectSoundSPLStepValues = {6, 3, 2, 1};
inline constexpr std::array<const char*, 3> ContourAmplStepTypeStrs = {"0.1", "0.05", "0.025"};
inline constexpr std::array<double, 3> ContourAmplStepValues = {0.1, 0.05, 0.025};
inline constexpr std::array<const char*, 2> ContourDirectSoundSignalTypeStrs = {"Pink Noise", "IEC 268"};
inline constexpr std::array<const char*, KPFrequCount> FrequTypeStrs = {
    "31.5", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"};
inline constexpr std::array<double, KPFrequCount> FrequTypeValues = {
    31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
inline constexpr std::array<const char*, 7> FrequSubTypeStrs = {"31.5", "40", "50", "63", "80", "100", "125"};
inline constexpr std::array<double, 7> FrequSubTypeValues = {31.5, 40, 50, 63, 80, 100, 125};

// ================================================================ constants

/// The database items that are loudspeaker cabinets.
inline constexpr TSmallSet16<TKPSpeakerTypes> GeneralSpeakerTypes = {
    kpd_LynArraySpeaker, kpd_SingleSpeaker, kpd_KdArraySpeaker, kpd_WxmArraySpeaker};
inline constexpr TSmallSet<TKPAudienceTypes> PredictedAudienceTypes = {kpa_Seated, kpa_Standing, kpa_Surface};
/// The audience kinds a wall may take.
inline constexpr TSmallSet<TKPAudienceTypes> WallAudienceTypes = {kpa_NoAudience, kpa_Disabled, kpa_Surface};
/// The audience kinds a sphere may take.
inline constexpr TSmallSet<TKPAudienceTypes> SphereAudienceTypes = {kpa_NoAudience, kpa_Disabled, kpa_Surface};

/// Ranges a prototype's electronic settings fall back to when its own range is unset.
inline constexpr TMinMaxRec AttenuationRange_Default{-200, 200};   ///< dB
inline constexpr TMinMaxRec DelayTimeRange_Default{0, 180};
inline constexpr TKPDisplayRec DisplayRec_Default{{70, 130}, 6};
inline constexpr double DisplayMaxSPL_Default = 120;   ///< dB
/// At or below this frequency the pressure sums ignore shadowing by venue planes.
inline constexpr double ShadowingMinFrequ = 200;   ///< Hz
inline constexpr TKPAirAbsRec AirAbs_Default{101325, 20, 35, false};

inline const QString DefSpeakerSettingsFile = QStringLiteral("DefSpeakerSettings.txt");
inline const QString SetupsFile = QStringLiteral("Setups.txt");

// ================================================================ program-wide state
// Written from the GUI thread (or by the map master thread before its
// sub-threads start); calculation threads only read them. Those that the map
// threads read while the window thread may change them are atomic.

extern QString ComPort;                   ///< serial port of the laser rangefinder
extern TKPDelaySpecTypes DelaySpecType;   ///< how new electronics records give their delay
extern bool IsWhiteOnBlack;               ///< dark colour scheme as stored
extern bool IsWhiteOnBlackActive;         ///< dark colour scheme in force for this run
extern bool LoadDefaultFile;              ///< open the default project at start-up
extern QString CustomColors;              ///< the colour dialog's custom colours
extern TKPAirAbsRec AirAbs;               ///< the project's air conditions
extern std::atomic<bool> IsCalculating;   ///< a map calculation is running (read by the map threads)
extern int32_t NumSubThreads;             ///< worker threads of the map calculation

// Switches of the "Program" section, each named like its key.
extern bool TestBallonDirectivity;
extern bool AllowLynUnlimitedSpeakers;
extern bool WedgeShowSphere;
extern bool OutputMechDebug;
extern bool ShowSpeakerSkeleton;
extern bool SkipRecombineTris;
extern bool ShowInvertPhase;
extern bool VL;
extern bool ShowDevPage;

extern bool ShowNFB;                      ///< draw the near-field data of speakers
extern bool ShowTopMarker;                ///< handed to new draw elements of horizontal arrays and single speakers
extern uint32_t SpeakerClipboardFormat;   ///< registered at initialisation; 0 before
extern double GlobalLevelFactor;          ///< factor of the pressure sums, 1 by default

// ================================================================ initialisers
// Each first clears the whole record, then sets the fields named.

void InitElectronicsRec(TKPElectronicsRec& aRec);
void InitHorizSubRec(TKPHorizSubRec& aRec);
void InitQuadParamsRec(TKPVenueQuadParamsRec& aRec, bool aUseDefaultSize);
void InitWallParamsRec(TKPVenueWallParamsRec& aRec, bool aUseDefaultSize);
void InitSphereParamsRec(TKPVenueSphereParamsRec& aRec, bool aUseDefaultSize);
void InitDataScaleRec(TKPDataScaleRec& aRec);
void InitVenuePicCtrlRec(TKPVenuePicCtrlRec& aRec);
void InitSaveAsPicRec(TKPSaveAsPicRec& aRec);
void InitRadiationRec(TKPRadiationRec& aRec);
void InitContourParamRec(TKPContourParamRec& aRec);
void InitContourParamExRec(TKPContourParamExRec& aRec);
void InitHorizSubPageRec(TKPContourParamHorizSubsRec& aRec);

// ================================================================ coverage records

void ClearCoveragesRec(TKPCoveragesRec& aRec);
void CopyCoveragesRec(const TKPCoveragesRec& aSource, TKPCoveragesRec& aDest);
void FreeRadiationRec(TKPRadiationRec& aRec);
void CopyRadiationRec(const TKPRadiationRec& aSource, TKPRadiationRec& aDest);

/// Reads "H1[-H2]xV1[-V2]" into H1, H2, V1, V2 (Index untouched). False, the
/// record unchanged, for a text without "x"; a part that is no integer raises
/// EConvertError.
bool ParseCoverageAngles(const QString& aText, TKPCoverageAngleRec& aRec);
/// Orders both ranges ascending, then puts the narrower part first (vertical
/// pair before horizontal when V1 < H1).
void NormalizeCoverageAngles(TKPCoverageAngleRec& aRec);
void SetCoverageAngles(int32_t h, int32_t v, TKPCoverageAngleRec& aRec);
/// "90x40" or "60-120x30"; true when either part is a range.
bool CoverageAnglesStr(const TKPCoverageAngleRec& aRec, QString& aText);
/// Kind 0: "H1-H2", kind 1: "V1-V2", another kind: empty.
void CoverageRangeStr(int aKind, const TKPCoverageAngleRec& aRec, QString& aText);
/// The angles of a coverage index of older single-speaker data; false above 11.
bool LegacyCoverageAngles(int32_t aIndex, TKPCoverageAngleRec& aRec);
/// The drawing shape of a coverage: first = (V1, H1), second = (V2, H2);
/// kind 1 one symmetric angle, 2 different horizontal and vertical angles,
/// 3 ranges with the turn 180, -90 or 90.
void CoverageShape(const TKPCoverageAngleRec& aRec, T2Vector& aFirst, T2Vector& aSecond, int32_t& aKind,
                   double& aTurn);

/// Stores aCabSize, turns SizeInput into metres in the field SizeInputType
/// names and derives the other two lengths for aNumCabinets cabinets.
void Set_HorizSubSize(int32_t aNumCabinets, double aCabSize, TKPHorizSubRec& aRec);

// ================================================================ octave bands and air absorption

/// Absorption in dB per metre of each octave band, as last computed by
/// Calc_AirAbsTable (from AirAbs_Default at start-up). Safe to read from any
/// thread: the table is replaced whole, never changed, and stays valid for
/// the life of the program.
const TKPFrequRow& AirAbsTable();
/// The Ignore flag of the record Calc_AirAbsTable last received.
extern std::atomic<bool> AirAbsIgnore;
inline constexpr double PressureScaleBase = 50000.0;
/// The band type in which frequency-band maps are computed.
inline constexpr TOctBandsTypes FrequBandsCalcType = oct_6;

double OctaveBandFrequ(int aIndex);   ///< centre frequency of band 0..9
inline constexpr double OctaveBandFrequ_Min() { return 31.5; }
inline constexpr double OctaveBandFrequ_Max() { return 16000; }
/// 0 at or below 31.5 Hz, 9 at or above 16 kHz, otherwise the highest band
/// whose centre frequency lies below f.
int OctaveBandIndex(double f);
/// Binary search in ascending values: the index of an element equal to x,
/// else of the last element below x, else -1.
int32_t FindFloorIndex(double x, const TZahlVector& aValues);
/// False with i = 0 at or below the first value and with i = the last index
/// at or above the last; otherwise true and i = FindFloorIndex. An empty
/// array raises ERangeError.
bool FindBracketIndex(double x, const TZahlVector& aValues, int32_t& i);
double InterpolateLogFrequ(double f, double f1, double f2, double v1, double v2);
/// The first 10 values; fewer raise ERangeError.
void DynArrayToFixed(const TZahlVector& aValues, TKPFrequRow& aFixed);

/// Computes the table of the record and puts it in force with the record's
/// Ignore flag (window thread). Conditions outside the formula's domain raise
/// EPhysicsValue and leave table and flag as they were.
void Calc_AirAbsTable(const TKPAirAbsRec& aAirAbsRec);
double AirAbsCoeff(double f);           ///< dB per metre at f
double AirAbsFactor(double f, double d);   ///< amplitude factor over d metres

// ================================================================ levels and factors

double PressureScale();
double SetGlobalLevelFactor(double dB);
void ResetGlobalLevelFactor();
double AttenuationToAmpl(double dB);    ///< either sign lowers the level
double CardioidFactor(double c, double r);
double CardioidFactorPos(double c, double r);
/// The rear element of a cardioid pair at spacing d metres: -exp(-j k d); 1 for d = 0.
Complex IndividualCardioFactor(double f, double d);

// ================================================================ electronics

double ElecDelayPhase(double f, const TKPElectronicsRec& aRec);   ///< radians
double ElecDelayDistanceSI(const TKPElectronicsRec& aRec);        ///< metres
/// Kind 0: seconds -> display units; kind 1: display units -> seconds; else 0.
double DelayTimeDistance(int aKind, double x);
void ConvertDelaySpec(TKPDelaySpecTypes aNewType, TKPDelaySpecTypes aOldType, double& aTime, double& aDistance);
void SyncElectronicsDelay(TKPElectronicsRec& aRec);
/// Steps attenuation (0.5 dB), delay time (0.5 ms) or delay distance (0.2
/// display units) n times; true when the stepped value is not negative.
bool ElecValueStep(int32_t aSteps, bool aClampToZero, TKPElecTypes aKind, bool aCheckOnly, TKPElectronicsRec& aRec);
/// The error text of a step that would make an electronics value negative
/// (empty for kinds other than attenuation and delays).
QString ElecValueLimitText(TKPElecTypes aKind);

// ================================================================ map parameters

TMinMaxRec ContourBroadBandRange(TKPContourDirectSoundBroadBandTypes aType);
void ContourSPLRange(TKPContourDirectSoundSPLMaxTypes aMaxType, TKPContourDirectSoundSPLRangeTypes aRangeType,
                     TMinMaxRec& aRange);
TSPLWeightingTypes BroadBandWeightingType(TKPContourDirectSoundTypes aDirectSoundType,
                                          TKPContourDirectSoundBroadBandTypes aBroadBandType);
TOctBandsTypes FrequBandIntOctBands(TKPContourDirectSoundFrequBandIntTypes aType);
TOctBandsTypes BroadbandOctBands(TKPContourDirectSoundBroadbandOctTypes aType);
void CorrectDirectSoundSignalType(TKPContourDirectSoundTypes aDirectSoundType,
                                  TKPContourDirectSoundBroadBandTypes aBroadBandType,
                                  TKPContourDirectSoundSignalTypes& aSignalType);
/// The amplitude factor of the signal at f: the IEC 268 programme
/// spectrum for cdsst_PinkNoise268, 1 for plain pink noise.
double LFWeighting(TKPContourDirectSoundSignalTypes aSignalType, double f);
/// Kind 0: 20 level classes 73..130 dB; kinds 1 and 2: 11 classes 0..1; other kinds change nothing.
void Init_HistogramClasses(int aKind, THistogramArr& aClasses, double& aStart, double& aStep);
bool IsAudienceTypeActive(TKPAudienceTypes aType, bool aIncludeNoAudience);
/// The band loop of a direct-sound map: bands aFirst..aLast of aBandType (at
/// Frequ alone when aIsSingle), the sum of squared pressures divided by aDivisor.
void ContourParam_BandSettings(const TKPContourParamRec& aParam, int32_t& aFirst, int32_t& aLast,
                               int32_t& aDivisor, TOctBandsTypes& aBandType, bool& aIsSingle);
/// The parameter caption of a direct-sound map; empty for other analyses.
QString ContourParamLegendStr(const TKPContourParamRec& aParam);

// ================================================================ curves

/// Smooths the stored values of a curve of the graph library in place with
/// the five-point rule (start formulas for the first two points, the centred
/// formula inside, end formulas for the last two, all from the unsmoothed
/// values; imaginary parts become 0), then checks the curve (Check_Curve).
/// Curves of 4 points or fewer stay as they are.
void SmoothCurve5Point(TCurveDataBase& aCurve);

// ================================================================ venue-plane geometry, data scale, units

// Fixed lengths, held in metres and returned in display units.
double PositionTolerance();
double RadPointBaseStep();
double SideViewSPStep();
double DefaultContourEdgeLength();
/// Listening height above an audience plane, in display units.
double AudienceHeight(TKPAudienceTypes aType);
/// Default (width, depth) of a new plane: (20, 32) metric, (60, 100) imperial.
TDualZahl DefaultPlaneSize();
/// Raises a distance in metres to at least 0.5.
void LimitMinDistance(double& d);

/// True when any component of Rot or Offset is not 0 or ScaleFactor is not 1.
bool IsDataScaleActive(const TKPDataScaleRec& aScale);
/// Scaled, turned about z by the z angle of Rot, shifted by Offset.
T3Vector DataToWorld(const T3Vector& p, const TKPDataScaleRec& aScale);
T3Vector WorldToData(const T3Vector& p, const TKPDataScaleRec& aScale);
/// A plane's parameters in world terms and back. The sizes scale by the
/// factor's magnitude: a negative factor (a mirror through the origin)
/// turns the plane half round, changes the sign of its heights and stands
/// a wall on its lowest edge, so that the world record describes the same
/// plane with sizes above 0.
TKPVenueQuadParamsRec QuadParamsToWorld(const TKPVenueQuadParamsRec& aParams, const TKPDataScaleRec& aScale);
TKPVenueQuadParamsRec QuadParamsToData(const TKPVenueQuadParamsRec& aParams, const TKPDataScaleRec& aScale);
TKPVenueWallParamsRec WallParamsToWorld(const TKPVenueWallParamsRec& aParams, const TKPDataScaleRec& aScale);
TKPVenueWallParamsRec WallParamsToData(const TKPVenueWallParamsRec& aParams, const TKPDataScaleRec& aScale);
TKPVenueSphereParamsRec SphereParamsToWorld(const TKPVenueSphereParamsRec& aParams, const TKPDataScaleRec& aScale);
TKPVenueSphereParamsRec SphereParamsToData(const TKPVenueSphereParamsRec& aParams, const TKPDataScaleRec& aScale);
/// p + Offset, turned about z, times ScaleFactor; nothing when not active.
void ShiftRotPoint(T3Vector& p, const TKPDataScaleRec& aScale);
/// ((p - centre) turned about z + centre + Offset) times ScaleFactor; nothing when not active.
void RotShiftPoint(T3Vector& p, const T3Vector& aCentre, const TKPDataScaleRec& aScale);

T3Vector QuadAnchorPoint(const TQuadRec& aCorners, TKPVenueAnchorTypes aAnchorType);
T3Vector WallAnchorPoint(const TQuadRec& aCorners, TKPVenueAnchorWallTypes aAnchorType);
TQuadRec QuadParamsToCorners(const TKPVenueQuadParamsRec& aParams, const TKPDataScaleRec& aScale);
TQuadRec WallParamsToCorners(const TKPVenueWallParamsRec& aParams, const TKPDataScaleRec& aScale);
/// The square that stands for a sphere in the venue's list of planes.
TQuadRec SphereParamsToCorners(const TKPVenueSphereParamsRec& aParams, const TKPDataScaleRec& aScale);
/// Three corner points of a small triangle for picking vertex v.
TTriRec VertexPickTri(const T3Vector& v, const T3Vector& p, const T3Vector& q);

bool ConvertVectorUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, T3Vector& aVec);
bool ConvertDataScaleUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, TKPDataScaleRec& aScale);
bool ConvertDimUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, T3DimRec& aDim);
bool ConvertVector4Units(TKPUnitTypes aTarget, TKPUnitTypes aSource, T4Vector& aVec);
/// Moves a position to the next default placement of a new item.
void OffsetNextPosition(TKPPosRec& aPos);

// ================================================================ cabinet, coverage and drawing geometry
// The draw elements build cabinets, coverage cones, horn openings and markers
// with these helpers; the systems place sub arrays and turn horns with them.
// Angles are in degrees unless a sine and cosine pair (s, c) is passed:
//   about x:  y' = c y - s z,  z' = s y + c z
//   about y:  x' = c x - s z,  z' = s x + c z
//   about z and in the plane:  x' = c x - s y,  y' = s x + c y
// A cabinet box has its front face at x = 0 and its back at x = -depth;
// right is +y, top is +z (corners indexed by TKPVertexTypes).

// ---------------------------------------------------------------- point operations

void RotVec_XAxis(double s, double c, T3Vector& p);
void RotVec_YAxis(double s, double c, T3Vector& p);
void RotVec_ZAxis(double s, double c, T3Vector& p);
/// The three axis vectors of a speaker (or any three points) about x.
void RotAxes_XAxis(double s, double c, TTriRec& aAxes);
void RotTri_YAxis(double s, double c, TTriRec& aTri);
void RotTri_ZAxis(double s, double c, TTriRec& aTri);
void RotBox_XAxis(double s, double c, TKPSpeakerVertexArr& aBox);
void RotBox_YAxis(double s, double c, TKPSpeakerVertexArr& aBox);
void RotBox_ZAxis(double s, double c, TKPSpeakerVertexArr& aBox);
void RotVecArray_XAxis(double s, double c, T3VectorVector& aPoints);
void RotVecArray_YAxis(double s, double c, T3VectorVector& aPoints);
void RotVecArray_ZAxis(double s, double c, T3VectorVector& aPoints);

void TranslatePoint(const T3Vector& aOffset, T3Vector& p);
void TranslateBox(const T3Vector& aOffset, TKPSpeakerVertexArr& aBox);
void TranslateVecArray(const T3Vector& aOffset, T3VectorVector& aPoints);

/// x' = -x - d for a depth d.
void MirrorValue(double d, double& x);
void MirrorX(double d, T3Vector& p);
void MirrorTriX(double d, TTriRec& aTri);
void MirrorBoxX(double d, TKPSpeakerVertexArr& aBox);
void MirrorVecArrayX(double d, T3VectorVector& aPoints);

/// 90 degrees about x: (x, y, z) becomes (x, z, -y).
void RotVec90(T3Vector& p);
void RotBox90(TKPSpeakerVertexArr& aBox);
void RotVecArray90(T3VectorVector& aPoints);
/// The same rule for points held in any other contiguous storage.
void RotPointArray90(std::span<T3Vector> aPoints);
/// Three points and a triangle, 90 degrees about x.
void RotPointsTri90(T3Vector& p1, T3Vector& p2, T3Vector& p3, TTriRec& aTri);

void RotVec2D(double s, double c, T2Vector& p);
/// About z by an angle in degrees.
void RotVec_ZAxisDeg(double aAngle, T3Vector& p);
/// sqrt(x^2 + y^2).
double HorizLength(const T3Vector& p);
/// |z|.
double VertLength(const T3Vector& p);

// ---------------------------------------------------------------- boxes

/// The eight corners of a cabinet of width, height and depth, narrowed
/// towards the back by the four side angles (x0 left, x1 top, x2 right, x3
/// bottom; a negative angle narrows towards the front). Anchor 0 puts the
/// left side at y = 0, 2 the right side, 1 and 5 centre it in y; 3 hangs the
/// box from z = 0, 4 centres it in z, the others stand it on z = 0.
void CabinetBoxVertices(const T3DimRec& aDim, const T4Vector& aAngles, int32_t aAnchor, TKPSpeakerVertexArr& aBox);
/// Front and back half sizes of a side of half size h narrowed by the angle
/// over the depth.
void SideInset(double h, double aDepth, double aAngle, double& aFront, double& aBack);
void BoxExtents(const TKPSpeakerVertexArr& aBox, TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ);
/// The centres of the three ranges.
T3Vector BoxCenter(const TKPSpeakerVertexArr& aBox);
/// The absolute spans along x, y and z.
T3Vector BoxSize(const TKPSpeakerVertexArr& aBox);
void OffsetBoxCorners(const T3Vector& aOffset, TKPSpeakerVertexArr& aBox);
/// The ranges over the points; (0, 0) each for an empty array.
void PointsExtents(const T3VectorVector& aPoints, TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ);
/// The centre of the ranges; the zero vector for an empty array.
T3Vector PointsBoxCenter(const T3VectorVector& aPoints);
/// Turns the corners about the z axis through the box's own centre.
void RotBoxAboutCenter(double s, double c, TKPSpeakerVertexArr& aBox);
/// Shifts the corners along x so that the largest x becomes 0.
void AlignBoxFrontToZero(TKPSpeakerVertexArr& aBox);
T3Vector BoxTopMarkerPos(const TKPSpeakerVertexArr& aBox);
/// Kind 0 the front face centre, 1 the same with y = 0, 2 the centre of the
/// front top edge, 3 of the front bottom edge, 4 the box centre; another
/// kind leaves the point unchanged.
void CabinetBoxAnchorPoint(int32_t aKind, const TKPSpeakerVertexArr& aBox, T3Vector& aPoint);
/// The two corners of the pivot edge of a cabinet.
void Get_RotationCornerIndices(double aTilt, bool aIsVertFlown, bool aIsHorizStacked, bool aIsReverseMounted,
                               TKPEdgeRec& aPair);
/// The size of a cabinet along a row: its depth when the angle is not 0, else its width.
double DimForAngle(const T3DimRec& aDim, double aAngle);

// ---------------------------------------------------------------- coverage and radiation

/// The identity matrix and the unit directions at plus and minus half the
/// angle in the x-z plane; (0, 0, +-1) for an angle of about 0 or of 180 or more.
void CoverageOutlinePoints(double aAngle, T3Matrix& aMatrix, T3Vector& aUpper, T3Vector& aLower);
/// The horn-cone outline of length L: the apex and four edges of 7 points
/// (29 points), from the (V, H) pairs that CoverageShape prepares, turned
/// about x by aTurn + 90 degrees.
void RadConeVertices_Horn(double L, double aTurn, const T2Vector& aFirst, const T2Vector& aSecond,
                          T3VectorVector& aPoints);
/// The round coverage outline of length L: 19 points across H1, then 19
/// across V1, tilted by aTilt (38 points).
void RadConeVertices_Round(double L, double aTilt, const TKPCoverageAngleRec& aAngles, T3VectorVector& aPoints);
/// A slit opening of width w in the plane x: kind 1 a circle of 32 points,
/// 2 a rectangle, 3 a trapezoid (both turned about x by aAngle); other kinds
/// leave the points as they were.
void SlitVertices(double w, double x, int32_t aKind, double aAngle, T3VectorVector& aPoints);
/// A square of half side a with corners rounded by r in the plane x (24 points).
void FlangeVertices(double a, double r, double x, T3VectorVector& aPoints);
/// (distance, angle off the main axis aAxes[0], angle about it from aAxes[1]
/// towards aAxes[2] in 0..360), degrees; with aFold the last angle becomes 0
/// (front half) or 180 (rear half).
T3Vector PointToSpeakerPolar(const TTriRec& aAxes, const T3Vector& aSpeaker, const T3Vector& aPoint, bool aFold);
/// The signed angle off the main axis (degrees, negative towards -aAxes[1]),
/// the share of aAxes[1] in the side direction and the cosine off the main
/// axis; all 0 for a point at the speaker.
void PointToSpeakerAngles(const TTriRec& aAxes, const T3Vector& aSpeaker, const T3Vector& aPoint, double& aAngle,
                          double& aRatio, double& aCosine);
/// The place of a sub-array cabinet at distance a from p1 towards p2, along
/// the line, along y or along z by the kind; p2 itself when there is no
/// distance to go (and for an unknown kind).
T3Vector SubArrayAnchorPos(TKPTranslateDirTypes aKind, const T3Vector& p1, const T3Vector& p2, double a);
/// Offset of a horizontal sub row of n cabinets from its anchor (metres).
double HorizSubAnchorOffset(const TKPHorizSubRec& aRec, int32_t n);
double QuantizeAngle(double aAngle, TKPAxialRotationTypes aAxialRotationType);
/// The turn of an asymmetric horn (degrees).
double AxialRotationAngle(TKPAsymHornTypes aAsymHornType);
double RadiationTypeAngle(TKPRadiationTypes aType);
int32_t RadiationTypeSign(TKPRadiationTypes aType);
bool IsCardioRadiation(TKPRadiationTypes aType);
/// The lowest type in the set; kprad_Omni when it is empty.
TKPRadiationTypes FirstRadiationType(TKPRadiationSet aSet);
/// The lowest of the first two members of a two-option set; 0 when empty.
template <typename E>
int32_t FirstOptionIndex(TSmallSet<E> aSet)
{
    if (aSet.Contains(static_cast<E>(0))) return 0;
    if (aSet.Contains(static_cast<E>(1))) return 1;
    return 0;
}

// ---------------------------------------------------------------- small codes of the 3D view and the command layer

/// 0 becomes 1 and 1 becomes 0; other values stay.
void ToggleZeroOne(int32_t& n);
/// 2 for the first flag plus 1 for the second.
int32_t TwoFlagsCode(bool aFirst, bool aSecond);
/// move for codes 1 and 3, edit for codes 2 and 3.
void SplitMoveEditRequest(int32_t aCode, bool& aEdit, bool& aMove);
/// 1 and 2 stay, every other code gives 0.
int32_t EditRequestMode(int32_t aCode);
/// Toggles element 0 to 7 of a one-byte set; other elements change nothing.
void ToggleSetBit(uint8_t& aSet, int32_t aElement);
template <typename E>
void ToggleSetBit(TSmallSet<E>& aSet, int32_t aElement)
{
    uint8_t b = aSet.ToByte();
    ToggleSetBit(b, aElement);
    aSet = TSmallSet<E>::FromByte(b);
}
bool IsMoveViewType(TKPDrawViewTypes aType);
bool IsMoveItemViewType(TKPDrawViewTypes aType);

// ================================================================ labels, names, colours, speaker clipboard
// State texts of electronics, audience names, names of new systems and
// venue items, documentation files, the choice lists of radiation,
// audience and Kd coverage, list colours of the dark scheme, the layout of
// the small embedded graphs, and the speaker-item clipboard format
// "VxSpeaker_Items" (registered when the program starts, kept in
// SpeakerClipboardFormat). The parts that take windows (the units label,
// the open-form test) are in widgets/KP_UtilsWidgets.h.

/// "Mute" when muted, else "Activated (phase inverted)" or "Activated".
QString MuteStateStr(bool aMute, bool aInvert);
/// "active x-over" or "passive x-over" when the speaker offers the choice, else empty.
QString XOverStr(bool aHasChoice, bool aIsActive);
QString AudienceTypeStr(TKPAudienceTypes aType);
/// The audience type whose name equals the text ignoring case; kpa_NoAudience when none does.
TKPAudienceTypes AudienceTypeFromStr(const QString& aText);
/// The text of a units label: the name of the current length unit, with
/// aWithPrefix preceded by "Units: ".
QString UnitsLabelStr(bool aWithPrefix);

/// A base name ending in a number gives its text (blank: "V") and the number
/// plus one ("Balcony 3" gives "Balcony 4", "7" gives "V 8"); any other
/// gives "V" and aCount + 1 ("V6").
QString NewVenueItemName(const QString& aBaseName, int32_t aCount);
/// A base name with a number gives its text before the number (empty: the
/// prototype name), the number plus one and the text after it ("Array 1
/// left" gives "Array 2 left"); any other the prototype name and aCount + 1.
QString NewSystemName(const QString& aBaseName, const QString& aPrototypeName, int32_t aCount);

/// Opens a documentation file with the desktop. An empty name and a missing
/// file raise an Exception whose message is the whole text for the user; a
/// failed start ends in the notice that a PDF reader is needed.
void OpenDocumentFile(const QString& aFileName);
/// The notice that a PDF reader is needed, as the windows layer shows it
/// (the interface library's ShowGetAcrobatReader); without one nothing is shown.
using TPdfReaderNoticeHook = std::function<void()>;
void SetPdfReaderNoticeHook(TPdfReaderNoticeHook aHook);

// Choice lists: the item object of each item is the enumeration value.

/// One item per radiation type of the set, in enumeration order; an empty
/// set counts as {kprad_Omni}.
void FillRadiationTypeCombo(TKPRadiationSet aAllowedSet, TChoiceItems& aCombo);
/// Selects the item of the type, else the first item when there is one.
void SelectRadiationTypeCombo(TKPRadiationTypes aType, TChoiceItems& aCombo);
/// The selected type; kprad_Omni without a selection.
TKPRadiationTypes RadiationTypeComboValue(const TChoiceItems& aCombo);
/// The audience captions in the order no audience, surface, seated,
/// standing, disabled: those of the set, or all five for an empty set.
void FillAudienceTypeCombo(TChoiceItems& aCombo, TSmallSet<TKPAudienceTypes> aAllowedSet);
void SelectAudienceTypeCombo(TKPAudienceTypes aType, TChoiceItems& aCombo);
/// The selected type; kpa_Seated without a selection.
TKPAudienceTypes AudienceTypeComboValue(const TChoiceItems& aCombo);
/// The text colour of an audience item (Windows colour value): grey in a
/// disabled list; unless drawn selected, maroon for predicted audiences,
/// green for none and grey for disabled; the highlight text colour for a
/// selected item.
uint32_t AudienceTypeComboItemColor(TKPAudienceTypes aType, bool aComboEnabled, bool aSelected);
/// Draws item aIndex of the list into aRect: the background (highlight when
/// selected), then its caption in AudienceTypeComboItemColor, 5 pixels in
/// from the left at the top. Nothing for an index outside the list.
void DrawAudienceTypeComboItem(const TChoiceItems& aCombo, bool aComboEnabled, int32_t aIndex, QPainter& aCanvas,
                               const QRect& aRect, bool aSelected);
/// " - " (kdr_None), "Broad" (kdr_KD84B), "Narrow" (kdr_KD84N) for the members of the set.
void FillKdHFCoverageCombo(TKPKdArrayRadSet aAllowedSet, TChoiceItems& aCombo);
void SelectKdHFCoverageCombo(TKPKdArrayRadTypes aValue, TChoiceItems& aCombo);
/// The selected value; kdr_KD84B without a selection.
TKPKdArrayRadTypes KdHFCoverageComboValue(const TChoiceItems& aCombo);

/// Black in the dark colour scheme, else the desktop's window colour.
uint32_t BackgroundColor();
/// Light grey (204, 204, 204) in the dark colour scheme, else the desktop's window-text colour.
uint32_t TextColor();

/// Prepares the layout style of the small graphs of the side views and the
/// venue histogram: grid style 0 for the graph type, centred horizontal
/// legends, two-digit scientific axis numbers, a level span of 30 dB, pixel
/// spacing (legends 40 and 20, level legend 45), curves 3 pixels wide, an
/// 8-point font of fixed size.
void InitGraphLayoutStyle(TGraphStyle_Layout& aLayout, TGraphTypes aGraphType);
