/*
 * Holds message and caption texts as compile-time constants, grouped by reopening one namespace,
 * so a name must be unique across all groups. The constants are inline, so all source files that
 * include them share one object. Placeholders are filled by position: whoever changes a text must
 * keep their number, order and types in step with the arguments at the place of use.
 */
#pragma once

// User-facing texts of the speaker data model, exactly as the program shows
// them. Patterns such as "%d" and "%s" are filled in with Format().

// Errors of the measured-data files, re-raised with the full file name.
namespace SpkStr {
// The message comes first and the file name second; both are texts, so swapping them would go
// unnoticed when formatting.
inline constexpr const char* SErrorInFile = "%s in %s";
} // namespace SpkStr

// Balloon data.
namespace SpkStr {
// The expected count goes before the found one: 37 and 36 give "Expecting 37 number of columns,
// but 36 found."
inline constexpr const char* SBallonColumns =
    "Problem interpreting balloon data: %s\r\nExpecting %d number of columns, but %d found.";
// The frequency is a text placeholder, so a number has to be formatted before it is passed.
inline constexpr const char* SBallonFrequency = "Problem interpreting balloon data: %s\r\nFrequency: %s";
inline constexpr const char* SBallonRows = "Problem interpreting balloon data: %s\r\nMore than %d rows found.";
inline constexpr const char* SBallonCount = "Problem interpreting balloon data: %s\r\nMore than %d balloons found.";
} // namespace SpkStr

// Boundary-element data.
namespace SpkStr {
inline constexpr const char* SFileOtherProgram =
    "File seems to be created by another program or by a new version of this application.";
// Takes three whole numbers in the order points, triangles, frequencies; their equal types cannot
// reveal a mix-up.
inline constexpr const char* SNFBMismatch =
    "Boundary-element data do not fit their mesh: %d points, %d triangles, %d frequencies.";
inline constexpr const char* SNFBValues = "Boundary-element data hold a value that is no usable number.";
} // namespace SpkStr

// Cabinet edges and faces.
namespace SpkStr {
inline constexpr const char* SCaseXedHeader = "Missing \"Filetype\" and \"Format\" in xed case file in \"%s\".";
inline constexpr const char* SCaseXfcHeader = "Missing \"Filetype\" and \"Format\" in xfc case file in \"%s\".";
inline constexpr const char* SCaseOddVertices = "Number of vertices should be an even number in \"%s\".";
inline constexpr const char* SCaseFaceVertices = "Faces should have more than two vertices in \"%s\".";
inline constexpr const char* SCaseVertexCount = "Too many vertices in \"%s\".";
} // namespace SpkStr

// Controller setups.
namespace SpkStr {
inline constexpr const char* SSetupLegendShort = "%s   %s";
} // namespace SpkStr

// Text data import control.
namespace SpkStr {
inline constexpr const char* SImportMissingStartEnd = "Data Import: Missing STARTSTRING_DATA= or ENDSTRING_DATA=";
// The xxx is literal text and appears in the message as it stands; it is not a placeholder.
inline constexpr const char* SImportMissingSettings = "Data Import: Missing DATA_xxx= settings";
inline constexpr const char* SImportErrorFormat = "Data Import: Error at DATA_FORMAT=";
inline constexpr const char* SImportErrorDomain = "Data Import: Error at DATA_DOMAIN=";
inline constexpr const char* SImportErrorLevelType = "Data Import: Error at DATA_LEVELTYPE=";
inline constexpr const char* SImportErrorCoordType = "Data Import: Error at PARAM_COORD_TYPE=";
inline constexpr const char* SImportMissingValues = "Data Import: Missing data-values";
inline constexpr const char* SImportFormatValues = "Data Import: Format error of data-values";
/// A number that does not convert: the conversion message and the line (from 1).
inline constexpr const char* SImportNumberAtLine = "%s (line %d)";
} // namespace SpkStr

// Directivity data.
namespace SpkStr {
inline constexpr const char* SImportCtrlParam = "ImportCtrl-Param";
inline constexpr const char* SImportCurveLegend = "File: %s";
} // namespace SpkStr

// Prototypes.
namespace SpkStr {
inline constexpr const char* SPrototypeLegend = "%s, \"%s\"";
// The blanks after the colon pad this label and the next three to ten characters each, so the
// values line up in a fixed-width font.
inline constexpr const char* SDebugDataType = "DataType: %s";
inline constexpr const char* SDebugNameStr = "NameStr:  %s";
inline constexpr const char* SDebugIDStr = "IDStr:    %s";
inline constexpr const char* SDebugRefIDStr = "RefIDStr: %s";
inline constexpr const char* SDefSpeakers = "Speakers";
inline constexpr const char* SDefHangset = "Hangset";
inline constexpr const char* SDefAlpha = "Alpha";
} // namespace SpkStr

// Simulated items.
namespace SpkStr {
// The same form as the caption of a TKPEquipmentItem. An empty second text would leave a bare pair
// of brackets, so that case needs the caption alone.
inline constexpr const char* SEquipmentCaption = "%s (%s)";
} // namespace SpkStr

// Prototype kinds: cabinets, rigging accessories, arrays, clusters, combinations.
namespace SpkStr {
inline constexpr const char* SRigConnectionsCount =
    "Rig connections to speaker items should be entered as one or two comma separated values (%s)";
inline constexpr const char* SRigConnectionsMissing = "Rig connections to speaker items missing or incorrect (%s)";
inline constexpr const char* SRigPointsToItself = "Rig connection ID reference number points to itself (%s)";
// The numbers 12 and 15 give "Connection: 12-15".
inline constexpr const char* SDebugConnection = "Connection: %d-%d";
inline constexpr const char* SRigAngleLabel = "%s  %s";
inline constexpr const char* SArrayItemMaxUnitsMissing = "Section \"MaxUnits\" missing in Array-Item of Array \"%s\"";
inline constexpr const char* SClusterItemMaxUnitsMissing =
    "Section \"MaxUnits\" missing in Cluster-Item of Cluster \"%s\"";
// The two leading blanks are part of the text and indent the line; SOverflowCounts has none, as it
// begins with the text passed in.
inline constexpr const char* SOverflowRole = "  %s: Nmax = %d";
// The %g form takes a floating-point number and drops trailing zeros: 1.5 shows as 1.5, but 2.0 as
// 2.
inline constexpr const char* SOverflowCounts = "%s  (counts %g)";
inline constexpr const char* SOverflowTotal = "  Total array: Nmax = %d";
inline constexpr const char* SOverflowTooManyOf = "  Too many units of %s";
inline constexpr const char* SOverflowTooManyInArray = "  Too many units in Lyn-Array";
inline constexpr const char* SOverflowLengthExceeded = "  Total length of Lyn-Array exceeded";
inline constexpr const char* SIndivCardioNone = " ";
inline constexpr const char* SIndivCardioFR = "FR  ";
inline constexpr const char* SIndivCardioBA = "BA";
inline constexpr const char* SCoverageRangeTo = "%d to %d";
inline constexpr const char* SCoverageVert20 = "-20 to 0";
// Written out because %d prints no plus sign: SCoverageRangeTo with -20 and 20 would give "-20 to
// 20".
inline constexpr const char* SCoverageVert40 = "-20 to +20";
// The escape is the degree sign, so 90 gives 90 followed by that sign. It takes more than one byte
// in UTF-8, so the text has to be decoded as a whole and not byte by byte.
inline constexpr const char* SCoverageHorizSym = "%d\u00B0";
inline constexpr const char* SCoverageHorizAsym = "%d\u00B0/%d\u00B0";
} // namespace SpkStr

// Captions of the Undo action.
namespace SpkStr {
// In a Qt menu the ampersand makes the next letter the keyboard mnemonic and is not shown itself.
// TKPUndoList::Get_MenuStr takes this text only when the newest record is a deletion whose items
// are all systems.
inline constexpr const char* SUndoDelSpeakers = "&Undo deleting speakers";
inline constexpr const char* SUndoDelVenueItems = "&Undo deleting venue-items";
// The caption for all other cases: position and vertex records, deletions of mixed kinds and a
// list without an undo.
inline constexpr const char* SUndo = "&Undo";
} // namespace SpkStr
