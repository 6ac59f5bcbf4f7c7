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

// ---------------------------------------------------------------- "Speaker Zones"
inline constexpr const char* SZonesColumnName = "Zone / system";
inline constexpr const char* SZonesColumnProduct = "Product";
inline constexpr const char* SZonesWithout = "(no zone)";

// ---------------------------------------------------------------- "Venue Planes"
inline constexpr const char* SPlanesColumnName = "Venue plane";
inline constexpr const char* SPlanesColumnKind = "Kind";
inline constexpr const char* SPlanesColumnAudience = "Audience";
inline constexpr const char* SPlanesKinds[] = {"", "Quadrangle", "Polygon", "Wall", "Sphere"};
inline constexpr const char* SPlanesWithoutGroup = "(no group)";
} // namespace ToolWindowsStr
