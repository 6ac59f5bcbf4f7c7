/*
 * Keeps the wording of the windows apart from their widget code as compile-time constants, which
 * the widgets turn into display text at the moment they need it. Some texts carry marks their
 * users depend on: an "&" before a letter gives a Qt button or label its Alt shortcut, and a %s is
 * a slot that a formatting call has to fill. A few constants are shared between windows, so a
 * changed wording can show in more than one place.
 */
#pragma once

// The texts of the four tool windows of the main program (read through ResStr).

namespace ToolWindowsStr {
inline constexpr const char* SSpeakerPositionsCaption = "Speaker Positions";
inline constexpr const char* SSpeakerZonesCaption = "Speaker Zones";
inline constexpr const char* SVenuePlanesCaption = "Venue Planes";

// ---------------------------------------------------------------- "Venue Contours" (the document side)
inline constexpr const char* SContoursMeshTooFine =
    "A mesh edge length of %s gives about %s triangles on the audience planes; a map takes at most %s.\r\n"
    "Please choose a longer mesh edge. The map shown stays as it is.";

// ---------------------------------------------------------------- "Speaker Positions"
inline constexpr const char* SPosMovingInList = "&Moving in list";
inline constexpr const char* SPosRenum = "&Renum";
inline constexpr const char* SPosEdit = "&Edit";
inline constexpr const char* SPosDelete = "Delete";
inline constexpr const char* SPosExport = "Export...";
inline constexpr const char* SPosMute = "Mute";
inline constexpr const char* SPosMuteAll = "All";
inline constexpr const char* SPosMuteNone = "None";
inline constexpr const char* SPosDelayInputAs = "Delay input as";
inline constexpr const char* SPosDelayTime = "Time";
inline constexpr const char* SPosDelayDistance = "Distance";
// This text and SPosHelp also label the Close and Help buttons of the venue-planes window, so they
// must stay free of anything specific to speakers.
inline constexpr const char* SPosClose = "Close";
inline constexpr const char* SPosHelp = "Help";
inline constexpr const char* SPosHintDrag = "To drag to Zone-form click at first column with CTRL+SHIFT pressed";
inline constexpr const char* SPosHintDelete = "For deleting any selected speaker press Ctrl+Del. Undo: Ctrl+Z";
// The SPosMenu texts word commands a second time, without "&"; renaming a command means changing
// both, for example SPosRenum and SPosMenuRenumber.
inline constexpr const char* SPosMenuZone = "Zone...";
inline constexpr const char* SPosMenuRenumber = "Renumber";
inline constexpr const char* SPosMenuEdit = "Edit...";
inline constexpr const char* SPosMenuDelete = "Delete";
inline constexpr const char* SPosMenuExport = "Export to file...";
inline constexpr const char* SPosMenuMuteAll = "Mute all";
inline constexpr const char* SPosMenuMuteNone = "Mute none";
inline constexpr const char* SPosMenuDelayTime = "Delay as time";
inline constexpr const char* SPosMenuDelayDistance = "Delay as distance";

// ---------------------------------------------------------------- "Speaker Zones"
inline constexpr const char* SZonesColumnName = "Zone or Speaker";
inline constexpr const char* SZonesColumnColor = "Color";
inline constexpr const char* SZonesColumnAttenuation = "Attenuation";
inline constexpr const char* SZonesColumnDelayTime = "Delay (ms)";
// Unlike the time heading, whose unit is fixed as ms, this one has a %s and must be formatted with
// a unit before it is shown.
inline constexpr const char* SZonesColumnDelayDistance = "Delay (%s)";
inline constexpr const char* SZonesColumnMute = "Mute";
// The shortcut letters of these five buttons are A, C, P, N and R; two equal letters in one window
// would make the shortcut ambiguous.
inline constexpr const char* SZonesAddSpeaker = "&Add Speaker";
inline constexpr const char* SZonesChangeZone = "&Change Zone";
inline constexpr const char* SZonesSpeakerPos = "Speaker &Pos...";
inline constexpr const char* SZonesNewZone = "&New Zone";
inline constexpr const char* SZonesRemoveZone = "&Remove Zone";
inline constexpr const char* SZonesSpinFrame = "Spin values of Zone";
inline constexpr const char* SZonesFlatZero = "Press shift-key to allow flat zero";
inline constexpr const char* SZonesDragHint = "To change Zone drag with pressed shift-key";
inline constexpr const char* SZonesMenuAddSpeaker = "Add speaker";
inline constexpr const char* SZonesMenuChangeZone = "Change zone";
inline constexpr const char* SZonesMenuSpeakerPos = "Speaker positions...";
inline constexpr const char* SZonesMenuNewZone = "New zone";
inline constexpr const char* SZonesMenuRemoveZone = "Remove zone";
inline constexpr const char* SZonesMenuClose = "Close";
// The %s stands between the quotation marks, so the name to fill in must come without quotes of
// its own.
inline constexpr const char* SZonesSureToDelete = "Sure to delete Zone \"%s\"";
inline constexpr const char* SZonesMute = "Mute";
inline constexpr const char* SZonesActive = "Active";

// ---------------------------------------------------------------- "Venue Planes"
inline constexpr const char* SPlanesColumnName = "Name";
inline constexpr const char* SPlanesColumnAudience = "Audience";
inline constexpr const char* SPlanesColumnKind = "Type";
inline constexpr const char* SPlanesColumnAnnot = "Annotation";
// TForm_VenuePlanes::Write_Heading fills the %s with the name of the current length unit.
inline constexpr const char* SPlanesColumnDim = "Dimensions (Units: %s)";
// Indexed by the item type of a plane, capped at vit_Sphere, so the order must follow that
// enumeration and an entry for vit_Sphere must exist. The empty texts leave the cell blank; planes
// with a picture show SPlanesPicture instead.
inline constexpr const char* SPlanesKinds[] = {"", "Quadrangle", "Polygon", "Wall", ""};
inline constexpr const char* SPlanesPicture = "Picture";
inline constexpr const char* SPlanesDelete = "Delete";
inline constexpr const char* SPlanesEdit = "&Edit...";
inline constexpr const char* SPlanesAudience = "&Audience...";
inline constexpr const char* SPlanesQuadNew = "&Quad   new...";
inline constexpr const char* SPlanesPolygonNew = "&Polygon new...";
inline constexpr const char* SPlanesWallNew = "&Wall   new...";
// The window replaces each \r\n by \n before it hands the text to its label.
inline constexpr const char* SPlanesHint = "For deleting any selected \r\nvenue-item press Ctrl+Del.\r\nUndo: Ctrl+Z";

// ---------------------------------------------------------------- "Assign Audience Type"
inline constexpr const char* SAudienceCaption = "Assign Audience Type";
inline constexpr const char* SAudienceType = "Audience &Type";
inline constexpr const char* SAudienceToAll = "To &all";
inline constexpr const char* SAudienceToSelected = "To &selected";
inline constexpr const char* SAudienceEsc = "ESC";
inline constexpr const char* SAudienceToAllHint = "Copy Audience-Type to all others.";
inline constexpr const char* SAudienceToSelectedHint = "Copy Audience-Type only to selected items.";
// Appended to SAudienceToSelectedHint when one row is selected; the leading blank separates the
// two texts.
inline constexpr const char* SAudienceAlsoPictures = " (also Pictures and Disabled)";
inline constexpr const char* SAudienceIgnorePictures = "Ignore p&ictures";
inline constexpr const char* SAudienceIgnoreDisabled = "Ignore disabled";
} // namespace ToolWindowsStr
