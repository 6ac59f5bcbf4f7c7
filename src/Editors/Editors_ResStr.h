#pragma once
// The texts of the system editor windows.

namespace EditorStr {
inline constexpr const char* SCoincide =
    "The new speaker would coincide with another system (%s)\r\nPlease check offset parameters.";
inline constexpr const char* SCaption = "System - %s";
inline constexpr const char* SDeleteSPPoints = "Delete all selected spectrum points ?";
inline constexpr const char* SOperationAborted = "Operation aborted";
inline constexpr const char* SVertAngleRange = "Vertical angle out of range (%s)";
inline constexpr const char* SDiscardNewSystem =
    "The new system and the settings made in this window will be discarded.\r\nDiscard them?";
inline constexpr const char* SDiscardChanges =
    "The settings made in this window will be discarded.\r\nDiscard them?";
inline constexpr const char* SSPPointCurve = "SP";
inline constexpr const char* SSPPointLegendExt = "(%s, %s %s)";
/// The readout of a point: its legend, then x, y and the length unit.
inline constexpr const char* SSPPointReadout = "%s, (%s %s %s)";
inline constexpr const char* SSPPointMeanCurve = "Mean value";
inline constexpr const char* SSPPointGraphTitle = "Sound pressure";
inline constexpr const char* SCopyCurve = "&Copy curve";
inline constexpr const char* SEditRange = "&Edit range...";
inline constexpr const char* SLynArrayEditRange = "Edit &range...";
inline constexpr const char* SLynArrayHeading = " LYN ARRAY DESIGN";
inline constexpr const char* SCovVert = "Vertical (bottom to top)";
inline constexpr const char* SCovHoriz = "Horizontal (bottom to top)";
inline constexpr const char* SOmni = "Omni";
inline constexpr const char* SMapCalculating =
    "A map is being calculated. Please wait until it has finished or stop it.";
inline constexpr const char* SNoObservationPlane = "Please provide a venue-plane for observation";
} // namespace EditorStr

// The side view's axes, and its note when there is no venue to cut.
namespace SideViewStr {
inline constexpr const char* SDistance = "Distance";
inline constexpr const char* SHeight = "Height";
inline constexpr const char* SSPL = "SPL";
inline constexpr const char* SNoVenue = "(No venue...)";
} // namespace SideViewStr

// The buttons of "Create a New System".
namespace NewLynStr {
inline constexpr const char* SSingleUnit = "Single &unit";
inline constexpr const char* SStackedVert = "&Stacked vertically";
inline constexpr const char* SFlownVert = "&Flown vertically";
inline constexpr const char* SFlownHoriz = "Flown &horizontally";
inline constexpr const char* SStackedHoriz = "S&tacked horizontally";
inline constexpr const char* SCardioSub = "Cardio &Sub";
inline constexpr const char* SFlownCombi = "&Flown combination";
inline constexpr const char* SStackedCombi = "&Stacked combination";
} // namespace NewLynStr

namespace MechPageStr {
inline constexpr const char* SRiggingMode = "Rigging mode";
inline constexpr const char* SWindType = "Wind type";
inline constexpr const char* SClusterSecured = "Cluster secured";
inline constexpr const char* SQtySubQB12 = "Qty sub QB12";
inline constexpr const char* SRiggingTop = "Rigging top";
inline constexpr const char* SFrontLegBridle = "Front leg bridle (%s)";
inline constexpr const char* SNoBridle = "No bridle";
inline constexpr const char* SRiggingBottom = "Rigging bottom";
inline constexpr const char* SChainLeverHoist = "Chain lever hoist";
inline constexpr const char* SRearRigPoint = "Rear rigging point";
inline constexpr const char* SFrontRigPoint = "Front rigging point";
inline constexpr const char* SRigPointPosition = "Rigging point position";
inline constexpr const char* SActualBumperAngle = "Actual bumper angle";
inline constexpr const char* SBumperAngleError = "Bumper angle error";
inline constexpr const char* SBumperTo1stCab = "Bumper to 1st cab";
inline constexpr const char* SBumpTo1stCabDir = "Bump to 1st cab dir";
inline constexpr const char* SBumperAngle = "Bumper angle";
inline constexpr const char* SBumperType = "Bumper type";
inline constexpr const char* SExtensionBar = "Extension bar";
inline constexpr const char* SNoSecuring = "  -  ";
inline constexpr const char* SQB12Range = "Qty of QB12 subs should be in the range %d ... %d";
inline constexpr const char* SBridleRange = "LynE Front Leg Bridle Length should be in the range %s ... %s  (%s)";
inline constexpr const char* SSettingsHeading = "//SETTINGS";
inline constexpr const char* SPicInfo = "(general representation only)";
inline constexpr const char* STooManySingleMotor = "Too many speakers for single-motor-mounting.\r\n%s";
inline constexpr const char* STooManyInstallation = "Too many speakers for installation mode.\r\n%s";
inline constexpr const char* SLimitsOfConfig = "Limits of current configuration:";
inline constexpr const char* SStackedNote = "This configuration must be secured under user responsability";
inline constexpr const char* SHoleNumber = "# %d";
inline constexpr const char* SAngleNotAllowed = "xx";
} // namespace MechPageStr

// The settings grid of a QRT cluster and its result row.
namespace MechPageStr {
/// Row captions of a regular and of a down-only cluster.
inline constexpr const char* SQRTRowCaptions[] = {
    "Rigging Mode", "Bumper Inclination", "Bumper Top", "Compression Device", "K28 Mode", " ", SWindType, " ",
    "Bottom secured"};
/// Row captions of a cluster of subs only.
inline constexpr const char* SQRTSubOnlyRowCaptions[] = {
    "Motor Mode", " ", "Bumper Top", " ", " ", " ", SWindType, " ", "Bottom secured"};
inline constexpr const char* SLWBHorizOffset = "LWB Horiz Offset";
inline constexpr const char* SLWBPosition = "#%d";
inline constexpr const char* SQRTRigPointPosition = "Riging point position";
inline constexpr const char* SHole = "Hole = ";
inline constexpr const char* SHoleDiff = ",  Diff = ";
} // namespace MechPageStr

// The Kd array page: the picker's own texts and the cabinet rows.
namespace KdPageStr {
inline constexpr const char* SPickerCaption = "KD84 Configurations";
inline constexpr const char* SHeader = " CLUSTER DESIGN";
inline constexpr const char* SSubRow = "Kd Sub";
inline constexpr const char* SKD84 = "KD84";
inline constexpr const char* SKD84L = "KD84L";
inline constexpr const char* SKD84OnSubUnit = "KD84 on top sub unit KDS 312";
} // namespace KdPageStr

// The simple speaker pages: rotation, coverage, the fan's limit and the
// directivity choices.
namespace SpeakerPageStr {
inline constexpr const char* SWedgeMax = "(max %d)";
inline constexpr const char* SNoAxialRotation = "No axial rotation available";
inline constexpr const char* SAxialRotationCross = "Axial rotation available only for left, right, upside";
inline constexpr const char* SAxialRotationContinuous = "Axial rotation available from -180 ... +180 deg";
inline constexpr const char* SAxialRotationInverse = "Axial rotation available only for upside";
inline constexpr const char* SCoverageSeen = "seen from speaker, bottom-top x left-right";
inline constexpr const char* SVPCoverage = "%s x %s (vert x horiz)";
inline constexpr const char* SCardioSBSR = "Cardio SBS R";
inline constexpr const char* SCardioSBSL = "Cardio SBS L";
inline constexpr const char* SCardioSBSRL = "Cardio SBS R+L";
} // namespace SpeakerPageStr

// The configuration pickers of the combination arrays.
namespace CombiPickerStr {
inline constexpr const char* SCaption_eTq = "eTq Combi Configurations";
inline constexpr const char* SCaption_HPF = "H+ Combi Flown Configurations";
inline constexpr const char* SCaption_HPS = "H+ Combi Stacked Configurations";
inline constexpr const char* SCaption_VPF = "Vorta+ Flown Configurations";
inline constexpr const char* SCaption_VPS = "Vorta+ Stacked Configurations";
/// The button of every Vorta+ configuration.
inline constexpr const char* SSelect = "Select";
/// Group and button captions by configuration code.
inline constexpr const char* SGroups_eTq[] = {"eTq6", "eTq8", "eTq8", "eTq10", "eTq10", "eTq12"};
inline constexpr const char* SButtons_eTq[] = {"eTq6 + eNJ400",   "eTq8 + eNJ400",  "eTq8 + eNJ600",
                                               "eTq&10 + eNJ600", "eTq&10 + eNJ18", "eTq12+ eNJ18"};
inline constexpr const char* SGroups_HP[] = {"H+ 12", "H+ 15", "H+ 18", "H+ 18", "H+ 12", "H+ 15", "H+ 18", "H+ 18"};
inline constexpr const char* SGroups_VPF[] = {"K210", "2 x K210", "V218 + K210", "G20 + V218 + K210"};
inline constexpr const char* SCardioTopReversed = "Cardio top reversed";
inline constexpr const char* SCardioBottomReversed = "Cardio bottom reversed";
} // namespace CombiPickerStr

// The delay list of the sub arrays.
namespace LynSubsStr {
/// The columns of the delay list, joined by tabs in its copy.
inline constexpr const char* SDelayNumber = "#";
inline constexpr const char* SDelayTime = "Delay/ms";
inline constexpr const char* SDelayRadiation = "Radiation type";
} // namespace LynSubsStr

// The rig angles of a vertical array as text.
namespace RigAnglesStr {
inline constexpr const char* STitle = "KP-1 Rig Angles";
inline constexpr const char* SProject = "Project: ";
inline constexpr const char* SClusterType = "Cluster-Type: ";
inline constexpr const char* SClusterName = "Cluster-Name: ";
/// The bumper's line: a tab for %s, then its angle.
inline constexpr const char* SBumper = "Bumper   %s%.2f";
/// A cabinet's line: its number, a tab for the first %s, then its angle's label.
inline constexpr const char* SCabinet = "%d   %s%s";
} // namespace RigAnglesStr

// The report blocks of a system on paper.
namespace ReportStr {
/// The title line: the cleaned product name, then the system's name.
inline constexpr const char* STitle = "%s:    %s";
inline constexpr const char* SPosition = "POSITION";
inline constexpr const char* SDepthXPos = "Depth x-pos";
inline constexpr const char* SHorizYPos = "Horiz y-pos";
inline constexpr const char* SHeightZPos = "Height z-pos";
inline constexpr const char* SVertAngle = "Vert angle";
inline constexpr const char* SHorizAngle = "Horiz angle";
inline constexpr const char* SElectronics = "ELECTRONICS";
inline constexpr const char* SAttenuation = "Attenuation";
inline constexpr const char* SDelayTime = "Delay-Time";
inline constexpr const char* SDelayDistance = "Delay-Distance";
inline constexpr const char* SStatus = "Status";
inline constexpr const char* SSetups = "SETUPS";
} // namespace ReportStr
