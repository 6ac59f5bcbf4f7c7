/*
 * Holds the texts of the venue code as compile-time C strings in one namespace that is reopened
 * for each subject, so a name can be defined once across all the blocks. Many are format patterns
 * whose placeholders are filled in order by the caller, as TGEMesh does when it passes a corner's
 * position index with SDAEBadIndex. Changing the number, order or type of the placeholders in a
 * text therefore means changing its callers too.
 */
#pragma once

// The texts of the venue library, verbatim (read through ResStr).

namespace VenueStr {
inline constexpr const char* SMeshOverflow = "Overflow in venue contour-plot auto-mesher.";
// The coordinates are %s, so the caller passes them as finished text and decides on the decimals,
// unlike the fixed two decimals of SVerticesEntry.
inline constexpr const char* SVertexLabelSel = " P%d  x=%s, y=%s, z=%s";
inline constexpr const char* SVertexLabel = " P%d";
// The leading %s takes text to stand before the vertex, so entries can be chained. With an empty
// one, vertex 1 at (0, 2.5, 1) reads "P1 = 0.00 2.50 1.00,  ", and the closing comma and spaces
// follow the last entry as well.
inline constexpr const char* SVerticesEntry = "%sP%d = %.2f %.2f %.2f,  ";
inline constexpr const char* SImmersiveCountValue = "N = %d";
inline constexpr const char* SDimensionPos = "xyz = %.2f %.2f %.2f,  ";
// Takes four numbers, two of them widths; SDimensionQuad has a single W and takes three.
inline constexpr const char* SDimensionQuadAnIso = "W1 = %.2f,  W2 = %.2f,  D = %.2f,  H = %.2f";
inline constexpr const char* SDimensionQuad = "W = %.2f,  D = %.2f,  H = %.2f";
inline constexpr const char* SDimensionWall = "W = %.2f,  H = %.2f";
inline constexpr const char* SDimensionSphere = "R = %.2f,  Delta = %.2f";
inline constexpr const char* SOriginMark = "x";
inline constexpr const char* SNotSTLFormat = "File not of STL-format";
inline constexpr const char* SDAEMeshNotFound = "Mesh id %s not found. File is corrupt.";
inline constexpr const char* SDAEControllerNotFound = "Controller id %s not found. File is corrupt.";
inline constexpr const char* SDAEEffectNotFound = "Effect id %s not found. File is corrupt.";
inline constexpr const char* SDAENoVisualScene = "No visual scene found. File is corrupt.";
// One number covers nodes and triangles together, and the limit is an argument, so the text needs
// no edit when the limit changes.
inline constexpr const char* SDAETooManyPlacements = "The scene places more than %d nodes and triangles. File is corrupt.";
// The parser's message comes first, the line number second.
inline constexpr const char* SDAEXmlError = "XML error in the Collada file: %s (line %d)";
// Thrown by TGEMesh for a negative position index as well as for one past the end, so it can read
// "Index -1 beyond its list."
inline constexpr const char* SDAEBadIndex = "Index %d beyond its list. File is corrupt.";
// This and the next two are lower-case noun phrases without a full stop, naming kinds of content
// that give no faces, not errors that end a load.
inline constexpr const char* SDAESkippedGeometry = "geometries that are not meshes";
inline constexpr const char* SDAESkippedLines = "elements of lines";
inline constexpr const char* SDAESkippedHoles = "polygons with holes";
// Number 3 and name Wall give "3-Wall"; SMeshPlaneName makes "Plane=3 Wall" of the same two
// values.
inline constexpr const char* SLegacyPlaneName = "%d-%s";
inline constexpr const char* SVenueFileVersion = "Orva Venue 000 3.000";
inline constexpr const char* SVenueFileFilter = "Venue files Sonaplan (*.ovv)|*.ovv";
inline constexpr const char* SVenueFileExt = "ovv";
inline constexpr const char* SFileIsEmpty = "File is empty.";
inline constexpr const char* SNoTextFile = "This file seems not to be a text-file.";
inline constexpr const char* STooManyPlaneVertices = "Plane %s has more than %d vertices. File is corrupt.";
inline constexpr const char* SUnknownUnitType = "Unknown unit type %d. File is corrupt.";
inline constexpr const char* SMeshLineCorners = "Line %d holds fewer than three corners. File is corrupt.";
inline constexpr const char* SEaseFormatName = "EASE 4.0";
inline constexpr const char* SEaseMaker = "AFMG";
inline constexpr const char* SEaseExportedOn = ";  Exported on %s";
} // namespace VenueStr

// Venue groups.
namespace VenueStr {
inline constexpr const char* SGroupName = "Group%d";
} // namespace VenueStr

// DXF files.
namespace VenueStr {
inline constexpr const char* SDXFOddLines = "DXF-file seems to be corrupted (odd number of lines)";
inline constexpr const char* SDXFCorrupted = "DXF-file seems to be corrupted (%s)";
inline constexpr const char* SDXFEntityName = "Enitity=%d %s";
// The first value is text, so a count has to be converted before it is passed.
inline constexpr const char* SDXFSkippedEntities = "%s entities that are no closed outline or surface";
} // namespace VenueStr

// Venue files by kind: the open and export dialogs, imported mesh planes.
namespace VenueStr {
// Labels and patterns alternate, separated by bars, with semicolons between the patterns of one
// entry. The adjacent literals join into one string, so the bar closing each piece must stay or
// two entries run together. A new file kind needs its own pair and a place in the first, combined
// pattern.
inline constexpr const char* SVenueOpenFilter =
    "Venue files (*.ovv;*.dae;*.kmz;*.stl;*.dxf;*.xar;*.xfc)|*.ovv;*.dae;*.kmz;*.stl;*.dxf;*.xar;*.xfc|"
    "Orva (*.ovv;*.ovz)|*.ovv;*.ovz|Collada (*.dae)|*.dae|3D Systems (*.stl)|*.stl|AutoCad (*.dxf)|*.dxf|"
    "Ease Audience/Face (*.xar;*.xfc)|*.xar;*.xfc|Text (*.txt)|*.txt";
inline constexpr const char* SVenueOpenAddTitle = "Open and Adding to Venue";
inline constexpr const char* SVenueOpenReplaceTitle = "Open and Replacing Venue";
inline constexpr const char* SEaseFaceFilter = "Ease Face files (*.xfc)|*.xfc";
// The bare extension, without dot or star, has to agree with the pattern in the filter above it.
inline constexpr const char* SEaseFaceExt = "xfc";
inline constexpr const char* SDXFLinesFilter = "AutoCad Lines (*.dxf)|*.dxf";
inline constexpr const char* SDXFLinesExt = "dxf";
inline constexpr const char* SMeshPlaneName = "Plane=%d %s";
inline constexpr const char* SVenueNoPlane = "No venue plane could be made of %s";
inline constexpr const char* SVenueSkipped = "These parts of %s could not be read and were skipped:";
inline constexpr const char* SVenueOpenRest = "Open the %d planes that could be made?";
// The distance is given in kilometres and rounded to a whole number: 0.4 would show as 0.
inline constexpr const char* SVenueFarCorners =
    "corners that are not numbers or lie more than %.0f km from the origin";
} // namespace VenueStr

// the laser rangefinder
namespace VenueStr {
inline constexpr const char* SRangeFinderEmpty = "empty sentence";
inline constexpr const char* SRangeFinderNoChecksum = "no \"*\" after the fields";
inline constexpr const char* SRangeFinderNotMeasurement = "not a measurement";
inline constexpr const char* SRangeFinderBadNumber = "unreadable number";
// Covers zero and negative distances; SRangeFinderShortDistance is worded for those above 0 but
// under 1 mm, so the two cases need separate tests.
inline constexpr const char* SRangeFinderBadDistance = "slope distance %s is not above 0";
inline constexpr const char* SRangeFinderShortDistance = "slope distance %s is below the device's 1 mm";
inline constexpr const char* SRangeFinderBadAzimuth = "azimuth %s outside 0 to 360 degrees";
inline constexpr const char* SRangeFinderBadInclination = "inclination %s outside -90 to 90 degrees";
inline constexpr const char* SRangeFinderFarVertex = "a vertex coordinate beyond \u00b1%s";
inline constexpr const char* SRangeFinderEast = "East";
inline constexpr const char* SRangeFinderWest = "West";
// Fixed widths keep the rows in columns: 12.5 prints as " 12.50m", and both -90.0 and 360.0 fill
// their five places exactly. The feet row is one character wider up to its first angle.
inline constexpr const char* SRangeFinderLogMeter = "%6.2fm   %5.1f\u00b0  %5.1f\u00b0  %s";
inline constexpr const char* SRangeFinderLogFeet = "%7.2fft  %5.1f\u00b0  %5.1f\u00b0  %s";
inline constexpr const char* SRangeFinderLogHeader = "  Distance    Inclination     Azimuth";
// The short reasons above fit the first placeholder, as in "Dropped (unreadable number): "
// followed by the second text.
inline constexpr const char* SRangeFinderDropped = "Dropped (%s): %s";
// the histogram of a map
inline constexpr const char* SHistogramCaption = "Histogram";
inline constexpr const char* SHistogramSPL = "Histogram of SPL Values";
inline constexpr const char* SHistogramCoherency = "Histogram of Time Coherency Values";
// Spaces after each equals sign bring the numbers to the same column in a fixed-width font, so a
// changed label needs its padding adjusted. The values are mean, deviation, minimum, maximum, then
// the spectrum as text.
inline constexpr const char* SHistogramTextSPL =
    "Mean Value Lp =         %7.2f dB\r\nStandard deviation Lp = %7.2f dB\r\nMin, Max Lp =           %7.2f, %7.2f "
    "dB\r\nSpectrum =                %s";
// Four numbers without a unit and no spectrum, so the argument list differs from that of
// SHistogramTextSPL.
inline constexpr const char* SHistogramTextCoherency =
    "Mean Value =            %7.2f\r\nStandard deviation =    %7.2f\r\nMin, Max =              %7.2f, %7.2f";
// the vertex table of the polygon editor
inline constexpr const char* SVertexNotANumber = "The coordinates of P%d are not numbers.";
// The vertex number comes first, then both limits as finished text.
inline constexpr const char* SVertexOutOfRange = "A coordinate of P%d lies outside the range %s to %s.";
inline constexpr const char* SVertexNoArea = "The polygon has no area. Please check vertex coordinates.";
inline constexpr const char* SVertexTooFew = "A venue plane needs at least 3 vertices with x, y and z given.";
inline constexpr const char* SVertexNotUnique = "Non-unique vertices. Please check vertex coodinates.";
// The placeholder names the item already there, not the new one; \r\n puts the advice on a second
// line.
inline constexpr const char* SVertexCoincides =
    "The new venue-item would coincide with another item (%s)\r\nPlease check offset parameters.";
} // namespace VenueStr
