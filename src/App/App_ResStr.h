#pragma once

// The texts of the project document, verbatim (read through ResStr).

namespace AppStr {
inline constexpr const char* SCollisionCalc = "We have a collision of position for following speakers:\r\n";
inline constexpr const char* SCollisionCalcAsk = "Calculate nevertheless (OK) or abort (ESC)?";
inline constexpr const char* SCollisionOpen = "This project features a collision of position for following speakers:\r\n";
/// The database was reloaded but the project could not be rebuilt on it.
inline constexpr const char* SUpdateDatabaseFailed =
    "The product database could not be updated: the project cannot be rebuilt on the new database.\r\n"
    "The project and the database stay as they were.\r\n(%s)";
/// The project section could not be read.
inline constexpr const char* SProjectSectionBroken = "The project could not be read; it stays as it was.\r\n(%s)";
/// Data of an older rigging program's project that cannot be taken over.
inline constexpr const char* SLynSoft2ReadError = "Error in reading LynSoft 2 file";
/// The About box's version line and its OpenGL versions.
inline constexpr const char* SAboutVersion = "%s - %d";
inline constexpr const char* SAboutVersionUnknown = "unknown";
inline constexpr const char* SAboutOpenGL = "GL=%d.%d, GLU=%d.%d";
/// A moved or duplicated system or venue plane would stand on another one.
inline constexpr const char* SSpeakerCoincides =
    "The new speaker would coincide with another system (%s)\r\nPlease check offset parameters.";
inline constexpr const char* SVenueItemCoincides =
    "The new venue-item would coincide with another item (%s)\r\nPlease check offset parameters.";
// ---------------------------------------------------------------- positions texts
inline constexpr const char* SPositionsHeader = "Index\tSpeaker System\tx-Pos\ty-Pos\tz-Pos\tHoriz-Rot\tVert-Rot\t"
                                                "Attenuation\tDelay-Time\tDelay-Distance\tMute\tZone";
inline constexpr const char* SPositionsRule = "--------------";
inline constexpr const char* SPositionsFeet = "  Distances in Feet";
inline constexpr const char* SPositionsMeter = "  Distances in meter";
inline constexpr const char* SPositionsUnits = "  Attenuation in dB, Delay Time in milli-seconds, Rotation Angles in Degree";
/// An entry line of a positions text with a field count no entry has.
inline constexpr const char* SPositionsFieldCount =
    "Line %d of the positions text holds %d fields: an entry holds 7 (product, name, position and angles), "
    "10 (with attenuation and delays) or more (with the mute flag).";
/// A field of a positions text that is not a number.
inline constexpr const char* SPositionsNumber = "Line %d of the positions text: \"%s\" is not a number.";
inline constexpr const char* STextSaveFilter = "Text files (*.txt)|*.txt";
inline constexpr const char* SPVXSaveFilter = "Tesmar PVX (*.ots)|*.ots";
inline constexpr const char* SDXFSaveFilter = "AutoCad Lines (*.dxf)|*.dxf";
inline constexpr const char* SSpeakerOpenFilter =
    "Speaker files (*.ovs;*.txt)|*.ovs;*.txt|Binary (*.ovs)|*.ovs|Positions (*.txt)|*.txt";

// Settings keys of the project annotations (section "Program").
inline constexpr const char* SIniDocCompany = "Doc_Company";
inline constexpr const char* SIniDocAuthor = "Doc_Author";
inline constexpr const char* SIniDocEditDir = "Doc_EditDir";

// The equipment list as text.
inline constexpr const char* SEquipmentListFor = "Equipment List for \"%s\"";
inline constexpr const char* SEquipmentList = "Equipment List";
inline constexpr const char* SEquipmentLineFmt = "%s: %2d";

// Speakers on the clipboard and in speaker files.
inline constexpr const char* SSpeakerClipMagic = "ORVA Speaker 000 1.000";
inline constexpr const char* SSpeakerRecordsIncompatible = "Data format of speaker records not compatible.";
inline constexpr const char* SSpeakerBinFilter = "Speaker binary files (*.ovs)|*.ovs";
inline constexpr const char* SSpeakerBinExt = "ovs";
inline constexpr const char* SPasteCollision =
    "Some of incoming speakers collide with existing speakers.\r\n  OK:     Proceed import\r\n  Cancel: Bail out";
// The property inspector of the side panel.
inline constexpr const char* SInspName = "Name";
inline constexpr const char* SInspInfo = "Info";
inline constexpr const char* SInspPosX = "Depth, x";
inline constexpr const char* SInspPosY = "Horiz, y";
inline constexpr const char* SInspPosZ = "Height, z";
inline constexpr const char* SInspAngleA = "Vert angle";
inline constexpr const char* SInspAngleB = "Horiz angle";
inline constexpr const char* SInspDeg = "deg";
inline constexpr const char* SInspAttenuation = "Attenuation";
inline constexpr const char* SInspDB = "dB";
inline constexpr const char* SInspDelay = "Delay";
inline constexpr const char* SInspDelayTime = "Delay as time";
inline constexpr const char* SInspDelayDistance = "Delay as Distance";
inline constexpr const char* SInspMs = "ms";
inline constexpr const char* SInspDifferent = "(different)";
inline constexpr const char* SInspMissingName = "Missing name of speaker";
inline constexpr const char* SInspMultiSel = "Multiple selection. Yellow fields indicate an ambiguous state. \r\n"
                                             "Values entered here will be assigned to all parameters.";
/// An entry into the inspector while a map calculation reads the systems.
inline constexpr const char* SInspMapRunning =
    "The systems cannot be changed while a map is being calculated.\r\nStop the calculation or wait for its end.";
/// A change of the project's systems or planes while a map calculation reads them.
inline constexpr const char* SProjectMapRunning =
    "The project cannot be changed while a map is being calculated.\r\nStop the calculation or wait for its end.";
/// The colours of the inspector's colour picker.
inline constexpr const char* SInspColorNames[] = {
    "Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red",
    "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White", "Money Green", "Sky Blue", "Cream", "Medium Gray"};

// The commands.
inline constexpr const char* SUndoCaption = "Undo";
inline constexpr const char* SClearRestoreAsk = "Clearing all databases for restoring alternative speakers.\r\nAre you sure?";
inline constexpr const char* SRestoreAllAsk = "Sure to restore all selected speakers?";
inline constexpr const char* SNoVenueYet = "There is no venue specified yet.";
inline constexpr const char* SRoomcastMissing = "Roomcast Design Assistant coming soon...";
inline constexpr const char* SRoomcastProgram = "Roomcast";
inline constexpr const char* SCloneTempPrefix = "~";
/// The clone's new instance could not be started.
inline constexpr const char* SCloneNotStarted = "A new instance of the program could not be started.";

// Named views and the prototype list.
inline constexpr const char* SViewCaption = "View-%d";
inline constexpr const char* SProtoNameBallons = " (%d)";
inline constexpr const char* SProtoNameCaseData = " c";
inline constexpr const char* SProtoListHint =
    "%s\r\nCabDim  W=%g  H=%g  D=%g\r\nCabOffsetX = %g\r\nRevMountDistance = %g";
// ---------------------------------------------------------------- the speaker positions table
inline constexpr const char* SPosVertAngleRange = "Vertical angle out of range (%s)";
inline constexpr const char* SPosAttenuationRange = "Attenuation out of range (%g ... %g) dB";
inline constexpr const char* SPosDelayTimeRange = "Delay-Time out of range (%g ... %g ms)";
inline constexpr const char* SPosDelayDistanceNegative = "Delay-Distance should be >= 0";
} // namespace AppStr
