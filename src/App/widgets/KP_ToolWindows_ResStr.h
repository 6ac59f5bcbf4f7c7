#pragma once

// The texts of the four tool windows of the main program (read through ResStr).

namespace ToolWindowsStr {
inline constexpr const char* SVenueContoursCaption = "Venue Contours";
inline constexpr const char* SSpeakerPositionsCaption = "Speaker Positions";
inline constexpr const char* SSpeakerZonesCaption = "Speaker Zones";
inline constexpr const char* SVenuePlanesCaption = "Venue Planes";

// ---------------------------------------------------------------- "Venue Contours"
inline constexpr const char* SContoursAnalysis = "Analysis";
inline constexpr const char* SContoursAnalysisTypes[] = {"Direct sound (SPL)", "Arrival time of the tops",
                                                         "Arrival time of the subs", "Immersive count"};
inline constexpr const char* SContoursEdgeLength = "Mesh edge length";
inline constexpr const char* SContoursStart = "&Start";
inline constexpr const char* SContoursStop = "Sto&p";
inline constexpr const char* SContoursIdle = "Ready to calculate the map of the audience planes.";
inline constexpr const char* SContoursRunning = "Calculating the map ...";
inline constexpr const char* SContoursDone = "The map is shown in the 3D view.";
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
