/*
 * Holds the texts of the speaker export dialog and the column headings of the speaker positions
 * grid as plain constants. Being inline constexpr, they can be included by several sources without
 * clashing at link time, and the literals they point to live as long as the program.
 */
#pragma once

// The texts of the project document's dialogs, verbatim (read through ResStr).

namespace AppWidgetsStr {
// ---------------------------------------------------------------- "Export of Speakers"
inline constexpr const char* SSpeakerExportCaption = "Export of Speakers";
inline constexpr const char* SSpeakerExportFormat = "Format";
// The three formats name their file extension in brackets; of the three, this one alone promises
// configurations besides positions.
inline constexpr const char* SSpeakerExportOvs = "Positions and configurations (ovs)";
inline constexpr const char* SSpeakerExportOts = "Positions for Tesmar PVX Editor (ots)";
inline constexpr const char* SSpeakerExportTxt = "Positions only (txt)";
// The shift by dX, dY and dZ and the rotation about the origin are worded as separate settings.
inline constexpr const char* SSpeakerExportShift = "Shift positions by";
inline constexpr const char* SSpeakerExportDX = "dX";
inline constexpr const char* SSpeakerExportDY = "dY";
inline constexpr const char* SSpeakerExportDZ = "dZ";
inline constexpr const char* SSpeakerExportFrame = "(in KP-1 coordinates)";
inline constexpr const char* SSpeakerExportRotate = "Rotate horizontally about origin";
inline constexpr const char* SSpeakerExportB = "&b";
inline constexpr const char* SSpeakerExportDeg = "deg";
inline constexpr const char* SSpeakerExportOutput = "Output";
inline constexpr const char* SSpeakerExportToFile = "Save to file";
inline constexpr const char* SSpeakerExportToClipboard = "Copy to clipboard";
inline constexpr const char* SSpeakerExportOnlySelected = "Export only selected";
inline constexpr const char* SSpeakerExportInclMuted = "Export also muted";

// ---------------------------------------------------------------- the speaker positions grid
inline constexpr const char* SPosGridIndex = "#";
inline constexpr const char* SPosGridSystem = "Speaker System";
// The inner runs of spaces belong to the text, here and in the headings below. Depth goes with x,
// horizontal with y and height with z.
inline constexpr const char* SPosGridX = "Depth   x-position";
inline constexpr const char* SPosGridY = "Horizontal y-position";
inline constexpr const char* SPosGridZ = "Height   z-position";
inline constexpr const char* SPosGridHoriz = "Horizontal Angle";
inline constexpr const char* SPosGridVert = "Vertical    Angle";
inline constexpr const char* SPosGridAtt = "Attenuation";
inline constexpr const char* SPosGridDelayTime = "Delay Time";
inline constexpr const char* SPosGridDelayDist = "Delay Distance";
inline constexpr const char* SPosGridMute = "Mute";
inline constexpr const char* SPosGridZone = "Zone";
} // namespace AppWidgetsStr
