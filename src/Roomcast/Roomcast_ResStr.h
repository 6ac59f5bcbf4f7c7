/*
 * Holds the fixed texts as compile-time constants, so that the windows, the settings, the project
 * files and the export take their wording from one place. The constants are inline, which lets
 * several source files include them without duplicate definitions. The blocks below reopen one and
 * the same namespace, so a name has to be unique across all of them, not just within its block.
 * Some texts are only shown, while others are stored in files or matched against them, and those
 * cannot be reworded freely.
 */
#pragma once

// Texts and settings names of the companion, exactly as it shows and stores
// them (read through ResStr).

namespace Roomcast {

namespace RoomcastStr {
// These words are the lookup names in settings files already on users' disks. Respelling one makes
// the value stored under the old name unreachable, and the default applies again.
inline constexpr const char* SIniProgram = "Program";
inline constexpr const char* SIniUnitType = "UnitType";
inline constexpr const char* SIniLoadDefaultFile = "LoadDefaultFile";
inline constexpr const char* SIniSpeakerDir = "SpeakerDir";
inline constexpr const char* SSpeakersFolder = "Speakers";

/// The program-version string of the companion's projects, and the one
/// they carried before (the main program's).
inline constexpr const char* SPrincipalVersion = "Orva Roomcast 000 2.000";
// Both programs' files can carry this string, so it does not tell by itself whose project a file
// is; IsMainProgramProjectFile looks at the project section for that.
inline constexpr const char* SPrincipalVersionFormer = "Orva Lynsoft 000 2.000";
inline constexpr const char* SDefaultExt = "rmn";
/// The extensions of the main program's projects.
inline constexpr const char* SMainProgramExt = "orva3";
inline constexpr const char* SMainProgramExtOld = "orva";
// A description and a pattern, parted by a bar. The extension is spelled out again in SDefaultExt
// and in the two default file names, so a change of extension has to be made in all four.
inline constexpr const char* SProjectFilter = "Project (*.rmn)|*.rmn";
inline constexpr const char* SDefaultFile = "Default.rmn";
inline constexpr const char* SDefaultFileImp = "DefaultImp.rmn";

// The speaker-list export.
inline constexpr const char* SExportHeader = "  Index\tSpeaker System\tx-Pos\ty-Pos\tz-Pos\tHoriz-Rot\tVert-Rot";
inline constexpr const char* SExportRule = "  --------------";
inline constexpr const char* SExportFeet = "  Distances in Feet";
inline constexpr const char* SExportMeter = "  Distances in meter";
inline constexpr const char* SKindFOH = "FOH";
inline constexpr const char* SKindSR = "Surround";
inline constexpr const char* SKindSR2 = "Surround (aux)";
inline constexpr const char* SKindTop = "Top";
inline constexpr const char* STextFilter = "Text files (*.txt)|*.txt";
inline constexpr const char* STextExt = "txt";
} // namespace RoomcastStr

// The main window.
namespace RoomcastStr {
// Contains the wording of SPrgTitle as a separate literal; a new title has to be entered in both.
inline constexpr const char* SMainCaption = "ORVA - Sound Roomcast Design Assistant";
inline constexpr const char* SPrgTitle = "Sound Roomcast Design Assistant";
inline constexpr const char* SDesignAssistant = "Design Assistant";
inline constexpr const char* SGroupVenue = "  Venue Dimensions";
inline constexpr const char* SHeadVenue = "Venue";
inline constexpr const char* SHeadStage = "Stage";
inline constexpr const char* SHeadAisle = "Aisle Width";
inline constexpr const char* SGroupAudience = "Audience";
inline constexpr const char* SSeated = "Seated";
inline constexpr const char* SStanding = "Standing";
inline constexpr const char* SGroupCoverages = "  Speaker -6dB Coverages";
inline constexpr const char* SHeadFOH = "Front of House";
inline constexpr const char* SHeadSurrounds = "Surrounds";
inline constexpr const char* SHeadTops = "Tops";
inline constexpr const char* SHeadTopSurrounds = "Top Surrounds";
// Same wording as the heading SHeadFOH, but a constant of its own, as are the next two. Rewording
// one leaves the other as it is.
inline constexpr const char* SShowFOH = "Front of House";
inline constexpr const char* SShowSurrounds = "Surrounds";
inline constexpr const char* SShowTops = "Tops";
inline constexpr const char* SShowNoFronts = "No fronts";
inline constexpr const char* SGroupResults = "  Proposed Layout";
inline constexpr const char* SQty = "Qty";
inline constexpr const char* SHorizSpacing = "Horiz Spacing";
inline constexpr const char* SHeight = "Height";
inline constexpr const char* SFront = "Front";
inline constexpr const char* SEachSide = "Each Side";
inline constexpr const char* SRear = "Rear";
// L1 is the lower surround layer, computed by Calc_SR, and L2 the upper one from Calc_SR2. The
// export names the same layers through SKindSR and SKindSR2.
inline constexpr const char* SL1Qty = "L1 Qty";
inline constexpr const char* SL1Spacing = "L1 Spacing";
inline constexpr const char* SL1Height = "L1 Height";
inline constexpr const char* SL2Qty = "L2 Qty";
inline constexpr const char* SL2Spacing = "L2 Spacing";
inline constexpr const char* SL2Height = "L2 Height";
inline constexpr const char* SF2BSpacing = "F-B Spacing";
inline constexpr const char* SL2RSpacing = "L-R Spacing";
inline constexpr const char* SGroupNotes = "  Notes";
inline constexpr const char* SMenuFile = "&File";
inline constexpr const char* SMenuHelp = "&Help";
inline constexpr const char* SLogo = "ORVA";
// Complete as it stands, since coverage angles are in degrees whatever length unit is chosen.
inline constexpr const char* SUnitsDegree = "Units: Degree";
/// Followed by the length unit's name.
inline constexpr const char* SUnitsPrefix = "Units: ";
} // namespace RoomcastStr

// The room view, the export dialog, the print window and the report.
namespace RoomcastStr {
inline constexpr const char* SDrawGLCaption = "DrawGL";
inline constexpr const char* SNoGLContext = "FGLRC = 0";

inline constexpr const char* SExportCaption = "Export Speaker Positions";
inline constexpr const char* SExportOutput = "Output";
inline constexpr const char* SExportToFile = "Save to file";
inline constexpr const char* SExportToClipboard = "Copy to clipboard";
inline constexpr const char* SExportRotate = "Rotate horizontally about origin";
inline constexpr const char* SExportRotateAngle = "&b";
inline constexpr const char* SExportDegree = "deg";
inline constexpr const char* SExportShift = "Shift positions by";
// Indexed by axis in the order x, y, z, so the order of the entries matters.
inline constexpr const char* SExportShiftAxes[] = {"dX", "dY", "dZ"};

/// The program title and the file name.
inline constexpr const char* SPrintDocTitle = "%s - %s";
/// The maker word, the program title and the file name.
inline constexpr const char* SPrintFooterLeft = "%s %s - %s";
// Takes one integer: 3 gives "- 3 -".
inline constexpr const char* SPrintFooterPage = "- %d -";
// The report has its own capitalised headings; a change to the window's group captions does not
// reach them.
inline constexpr const char* SReportVenue = "VENUE DIMENSIONS";
inline constexpr const char* SReportCoverages = "SPEAKER -6dB COVERAGES";
inline constexpr const char* SReportLayout = "LAYOUT";
} // namespace RoomcastStr

// The About window.
namespace RoomcastStr {
inline constexpr const char* SAboutCaption = "About";
inline constexpr const char* SAboutUnknownVersion = "unknown";
/// The version with its build, and the program's bitness.
inline constexpr const char* SAboutVersionFmt = "%s - %d";
inline constexpr const char* SAboutVersion = "Version";
inline constexpr const char* SAboutOS = "OS:";
inline constexpr const char* SAboutMemory = "Memory:";
inline constexpr const char* SAboutNotice = "Sound Roomcast is a product of ORVA. All rights reserved.";
inline constexpr const char* SAboutInfo = "Info";
// One string: the compiler joins the adjacent literals. It holds HTML line breaks and links, so it
// needs a control that renders rich text; a plain one would show the tags.
inline constexpr const char* SAboutContactText =
    "Please write to us with your enquiries, suggestions and error reports:"
    "<br><br><a href=\"mailto:roomcast@orva.example\">roomcast@orva.example</a>"
    "<br><a href=\"https://orva.example/roomcast\">orva.example/roomcast</a>";
inline constexpr const char* SAboutContact = "Contact";
} // namespace RoomcastStr

namespace RoomcastStr {
// Ends in a space so that a file name can follow directly.
inline constexpr const char* SUnableToSave = "Unable to save file ";
/// A room whose layout the room view and the export cannot hold.
inline constexpr const char* SLayoutTooLarge =
    "This room would need %d speaker positions, more than the %d a layout can hold.\r\n"
    "Please check the room's dimensions.";
} // namespace RoomcastStr

} // namespace Roomcast
