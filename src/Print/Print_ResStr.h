#pragma once

// The texts of the printed project's pages, verbatim (read through ResStr).

namespace PrintStr {
// ---------------------------------------------------------------- the frame of every page
inline constexpr const char* SHeaderProject = "Project: %s";
inline constexpr const char* SHeaderDate = "Date: %s";
inline constexpr const char* SHeaderCompany = "Company: %s";
inline constexpr const char* SHeaderAuthor = "Author: %s";
/// The maker word, the program title and the file name.
inline constexpr const char* SFooterLeft = "%s %s - %s";
/// The page number within the whole document.
inline constexpr const char* SFooterPage = "- %d -";

// ---------------------------------------------------------------- the job list, by kind code
inline constexpr const char* SJobListTexts[] = {
    "Documentation", "Equipment",          "Lyn Arrays: %s", "QRT Cluster: %s",  "Lyn Horiz: %s",
    "Combi: %s",     "Sub Arrays: %s",     "Sub Arrays Horiz: %s", "QRT Subs: %s", "Single speaker: %s",
    "Kd Array: %s",  "Monitor wedge: %s",  "Venue"};

// ---------------------------------------------------------------- the side-view page
inline constexpr const char* SSideView = "SIDE VIEW";
/// Followed by the analysis of the level graph.
inline constexpr const char* SAnalysis = "Analysis: ";

// ---------------------------------------------------------------- the adjustments page
inline constexpr const char* SSpeakerQuantity = "SPEAKER QUANTITY";
inline constexpr const char* SSpeakerArrayQuantity = "SPEAKER and ARRAY QUANTITY";
/// The cabinet's short name and the array part.
inline constexpr const char* SSpeakerOfPart = "%s (%s)";
/// The cabinets of the left, main and right arrays.
inline constexpr const char* SLeftMainRight = "%d - %d - %d";
/// Which arrays of a QRT cluster hang: "Main array", then " + left" and
/// " + right" for the side arrays that hang, then " side array" when one
/// was added, else " only".
inline constexpr const char* SHangMain = "Main array";
inline constexpr const char* SHangLeft = " + left";
inline constexpr const char* SHangRight = " + right";
inline constexpr const char* SHangSideArray = " side array";
inline constexpr const char* SHangOnly = " only";
inline constexpr const char* SRigAngles = "RIG ANGLES";
inline constexpr const char* SArrayDesign = "ARRAY DESIGN";
inline constexpr const char* SClusterDesign = "CLUSTER DESIGN";
inline constexpr const char* SRadiationType = "Radiation type";
inline constexpr const char* SClusterType = "Cluster type";
inline constexpr const char* SSteeringGroup = "Steering group";
inline constexpr const char* SQuantityOfSpeakers = "Quantity of speakers";
inline constexpr const char* SSteeringAngle = "Steering angle";
inline constexpr const char* SSubArray = "SUB ARRAY";

// ---------------------------------------------------------------- the mechanics page
inline constexpr const char* SSettings = "SETTINGS";

// ---------------------------------------------------------------- the horizontal sub array
inline constexpr const char* SSubArrayDesign = "SUB-ARRAY DESIGN";
inline constexpr const char* SCardioFRBA = "Cardio FR-BA";
inline constexpr const char* SBeamSteering = "Beam steering";
inline constexpr const char* SQuantityOfRows = "Quantity of rows";
inline constexpr const char* SBeamWidth = "Beam width";
inline constexpr const char* SArrayPosition = "Array position";
/// The array's anchor, by TKPHorizSubPosAnchorTypes.
inline constexpr const char* SArrayPositions[] = {"Center", "Left", "Right"};
inline constexpr const char* SArrayLength = "Array length";
inline constexpr const char* SCenterToCenter = "Center to center";
inline constexpr const char* SSideToSide = "Side to side";
inline constexpr const char* SFrequencyLimit = "Frequency limit";
inline constexpr const char* SHorizSubArray = "HORIZONTAL SUB-ARRAY";

// ---------------------------------------------------------------- the speaker pages
inline constexpr const char* SSpeaker = "SPEAKER";
inline constexpr const char* SSpeakers = "SPEAKERS";
inline constexpr const char* SAxialRotation = "Axial rotation";
inline constexpr const char* SHornRotation = "Horn rotation";
inline constexpr const char* SCoverage = "Coverage";
inline constexpr const char* SSeenFromSpeaker = "(seen from speaker, b-t x l-r)";
inline constexpr const char* SHorCov = "Hor Cov";
inline constexpr const char* SQuantity = "Quantity";
inline constexpr const char* SAngle = "Angle";
inline constexpr const char* SConfigurationHeading = "CONFIGURATION";
inline constexpr const char* SConfiguration = "Configuration";
inline constexpr const char* SSeenFromVertical = "(seen from vertical position, b-t x l-r)";

// ---------------------------------------------------------------- the venue page
inline constexpr const char* SVenue = "VENUE";
} // namespace PrintStr
