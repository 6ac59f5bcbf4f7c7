#pragma once

// User-facing texts of the product database and its reader, exactly as the
// program shows them. Patterns such as "%d" and "%s" are filled in with
// Format().

// Loading the database.
namespace LspStr {
inline constexpr const char* SProblemReadingDatabase = "Problem reading speaker database\r\n(%s)";
inline constexpr const char* SDatabaseMissing = "KP_Lsp database missing";
inline constexpr const char* SDirDataNotFound = "Directivity data file not found: %s";
inline constexpr const char* SBallonDataNotFound = "Balloon data file not found: %s";
inline constexpr const char* SNFBDataNotFound = "Boundary-element data file not found: %s";
inline constexpr const char* SUnknownCaseFile = "Unknown case data file: %s";
inline constexpr const char* SSetupsErrorAt = "Error at:";
inline constexpr const char* SNoAssociatedArray = "Could not find associated cluster or array.";
/// A database text that is not UTF-8 (or holds binary zeros), naming its source.
inline constexpr const char* SNotUTF8Text = "The speaker database is no UTF-8 text: %s";
/// The XML parser's complaint, with the line of the database text.
inline constexpr const char* SXmlParseError = "XML error in the speaker database: %s (line %d)";
/// A thumbnail that exists but cannot be read: the file and the reason.
inline constexpr const char* SPictureUnreadable = "Picture file cannot be read: %s (%s)";
/// A reload while the open project's systems still point into the database.
inline constexpr const char* SDatabaseInUse =
    "The speaker database cannot be reloaded while the project holds loudspeaker systems.\r\n"
    "Start a new project, then update the database.";
} // namespace LspStr

// The reader of the product XML.
namespace LspStr {
inline constexpr const char* SElementUnknown = "Element \"%s\" unknown.";
inline constexpr const char* STypeUnknown = "Type unknown in element \"%s\".";
inline constexpr const char* SArrangementUnknown = "Arrangement unknown in element \"%s\".";
inline constexpr const char* SCreatePositionUnknown = "CreatePosition unknown in element \"%s\".";
inline constexpr const char* SAllowedPositionUnknown = "AllowedPosistion unknown in element \"%s\".";
inline constexpr const char* SDocNotFound = "Cannot find document with ID = %s for item \"Doc\"";
inline constexpr const char* SSeriesNotFound = "Cannot find series with ID = %s for item \"Series\"";
inline constexpr const char* SInheritedNotFound = "Cannot find Element with ID = %s for item \"Inherited\"";
inline constexpr const char* SRefIDNotFound = "Cannot find element where Item (ID = %s) is pointing to in (%s).";
inline constexpr const char* SScalingFormat =
    "Formatting error of zRot=Value   or  Rot=\"x,y,z\"  or  Scale=Value  in \"%s\".";
inline constexpr const char* SAnglesFormat = "Formatting error of Angles=Value  in \"%s\".";
inline constexpr const char* SMonitorFormat = "Should be \"Angle,AxialRot,Height\"";
inline constexpr const char* SNumAnglesMismatch = "N<>NumAngles";
/// A broken rule of the reader: the text, the unit and the line.
inline constexpr const char* SReaderAssertion = "%s (%s, line %d)";
inline constexpr const char* SSafetyMissing = "Section \"Safety\" missing in \"%s\"";
inline constexpr const char* SArrayMaxUnitsMissing = "Section \"MaxUnits\" missing in Array-Item of Array \"%s\"";
inline constexpr const char* SClusterMaxUnitsMissing =
    "Section \"MaxUnits\" missing in Cluster-Item of Cluster \"%s\"";
/// A count outside what the program can hold: the item, its limit and the element.
inline constexpr const char* SValueOutOfRange = "Value of \"%s\" out of range (0 to %d) in element \"%s\".";
} // namespace LspStr
