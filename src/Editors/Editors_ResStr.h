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
inline constexpr const char* SSPPointMeanCurve = "Mean value";
inline constexpr const char* SSPPointGraphTitle = "Sound pressure";
inline constexpr const char* SCopyCurve = "&Copy curve";
inline constexpr const char* SEditRange = "&Edit range...";
inline constexpr const char* SLynArrayEditRange = "Edit &range...";
inline constexpr const char* SLynArrayHeading = " LYN ARRAY DESIGN";
inline constexpr const char* SCovVert = "Vertical (bottom to top)";
inline constexpr const char* SCovHoriz = "Horizontal (bottom to top)";
} // namespace EditorStr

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
} // namespace MechPageStr
