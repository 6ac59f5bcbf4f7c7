/*
 * Holds the display texts of the venue windows as compile-time constants, grouped by window.
 * Single texts are plain C strings; choices form arrays sized by their initialisers, so code that
 * picks an entry by index depends on the order here. An ampersand marks the next letter as the
 * mnemonic in Qt widgets that support one, and %s or %d mark places to be filled with values.
 * Being inline, each constant is one object shared by the sources that include the header.
 */
#pragma once

// The texts of the venue windows, verbatim (read through ResStr).

namespace VenueWidgetsStr {
// ---------------------------------------------------------------- "Venue Contours"
inline constexpr const char* SContoursCaption = "Venue Contours";
inline constexpr const char* SContoursGroupAnalysis = "Analysis";
inline constexpr const char* SContoursAnalysis[] = {"Direct sound", "Time coherency main", "Time coherency subs to main"};
inline constexpr const char* SContoursTestSignal = "&Test signal";
inline constexpr const char* SContoursTestSignals[] = {"Pink noise", "Pink noise + IEC 268"};
inline constexpr const char* SContoursGroupFrequency = "Frequency";
inline constexpr const char* SContoursDirectSoundTypes[] = {"Frequency bands", "Broad band"};
inline constexpr const char* SContoursWidth = "&Width";
inline constexpr const char* SContoursWidthHint = "Width of integration over frequency";
inline constexpr const char* SContoursWidths[] = {"Single frequency", "1/3 Octave Band", "1/1 Octave Band"};
// Entries 4 and 5, dB MIF and dB LF, are the two that SContoursSignalWarning names. The double
// space in the last text belongs to it, so a comparison with a single-spaced copy fails.
inline constexpr const char* SContoursBroadBands[] = {"dB Z (flat)", "dB A", "dB B", "dB C", "dB MIF (2-8kHz)",
                                                      "dB LF  (32-125Hz)"};
inline constexpr const char* SContoursDensity = "&Density";
inline constexpr const char* SContoursDensityHint = "Density of integration";
inline constexpr const char* SContoursDensities[] = {"1 Point/Octave", "3 Points/Octave", "6 Points/Octave"};
inline constexpr const char* SContoursResolution = "&Resolution";
// Takes one text; with 3 dB filled in it reads "Default: 3 dB".
inline constexpr const char* SContoursDefault = "Default: %s";
inline constexpr const char* SContoursRangeInfo = "Leave empty for auto-level and auto-resolution";
inline constexpr const char* SContoursMaximum = "&Maximum";
// Auto takes index 0 and the levels fall from there: from index 1 on the value is 150 - 10 * index
// dB, so index 3 is 120 dB and index 7, the last, 80 dB.
inline constexpr const char* SContoursMaxima[] = {"Auto", "140 dB", "130 dB", "120 dB", "110 dB", "100 dB", "90 dB", "80 dB"};
inline constexpr const char* SContoursStep = "&Step";
inline constexpr const char* SContoursSPLSteps[] = {"6 dB", "3 dB", "2 dB", "1 dB"};
// Plain numbers without a unit, each half the one before. There are three here against four in dB,
// so index 3 is valid in SContoursSPLSteps but past the end of this list; an index carried over
// from there needs a range check.
inline constexpr const char* SContoursAmplSteps[] = {"0.1", "0.05", "0.025"};
inline constexpr const char* SContoursHeadroom = "&Headroom";
inline constexpr const char* SContoursShadowing = "Shadowing";
inline constexpr const char* SContoursTransparency = "Transparency";
inline constexpr const char* SContoursStart = "&Start";
inline constexpr const char* SContoursStop = "S&top";
inline constexpr const char* SContoursClose = "Close";
inline constexpr const char* SContoursHelp = "Help";
inline constexpr const char* SContoursSignalWarning = "For dB MIF and dB LF signal-type = Pink Noise will be used";
inline constexpr const char* SContoursIdle = "Ready to calculate the map of the audience planes.";
inline constexpr const char* SContoursRunning = "Calculating the map ...";
inline constexpr const char* SContoursDone = "The map is shown in the 3D view.";

// ---------------------------------------------------------------- plane editors
inline constexpr const char* SPlaneName = "&Name";
inline constexpr const char* SPlaneAudience = "&Audience";
// The per cent sign is literal. Sent through printf-style formatting it would start an invalid
// conversion, so this text has to be shown as it is.
inline constexpr const char* SPlaneOpacity = "&Opaq (%)";
// The trailing space separates a unit appended behind it: with m the result is "Coordinates in m".
// Trimmed, the words would run together.
inline constexpr const char* SPlaneCoordinatesIn = "Coordinates in ";
inline constexpr const char* SPlaneOK = "&OK";
inline constexpr const char* SPlaneApply = "&Apply";
inline constexpr const char* SPlaneNew = "&New";
// Has no mnemonic, while SPolygonClosePort carries one on the C, so using one for the other
// changes which keys a window reacts to.
inline constexpr const char* SPlaneClose = "Close";
inline constexpr const char* SPlaneEsc = "Esc";
inline constexpr const char* SPlaneHelp = "Help";
inline constexpr const char* SPolygonCaption = "Venue Plane as Polygon";
inline constexpr const char* SPolygonPoint = "Point";
inline constexpr const char* SPolygonVertexGroup = "Vertex";
inline constexpr const char* SPolygonItemGroup = "Venue-Item";
inline constexpr const char* SPolygonAdd = "A&dd";
inline constexpr const char* SPolygonInsert = "&Insert";
inline constexpr const char* SPolygonDelete = "&Delete";
inline constexpr const char* SPolygonDeleteAll = "Delete a&ll";
inline constexpr const char* SPolygonUp = "U&p";
inline constexpr const char* SPolygonDown = "Do&wn";
inline constexpr const char* SPolygonInvert = "&Invert";
inline constexpr const char* SPolygonUndo = "&Undo";
inline constexpr const char* SPolygonPortGroup = "COM Port for Range Finder Device";
inline constexpr const char* SPolygonSettings = "Se&ttings...";
inline constexpr const char* SPolygonOpen = "&Open";
inline constexpr const char* SPolygonClosePort = "&Close";
inline constexpr const char* SPolygonPortNotYet = "COM-Port not yet opened.";
// This text and the next two each need one value: with COM3 filled in, this one reads "COM-Port is
// open: COM3".
inline constexpr const char* SPolygonPortOpen = "COM-Port is open: %s";
inline constexpr const char* SPolygonPortIsClosed = "COM-Port is closed (%s)";
inline constexpr const char* SPolygonPortError = "Error on COM-Port (%s)";
// Takes no value despite the similar name, unlike SPolygonPortOpen and SRangerOpened, where an
// unfilled %s would show up in the window.
inline constexpr const char* SPolygonPortOpened = "COM-Port opened";
inline constexpr const char* SPolygonPortClosed = "COM-Port closed";
inline constexpr const char* SPolygonDeviceMissing = "Range Finder Device not available";
inline constexpr const char* SPolygonDeviceActive = "Range Finder Device is active";
// ---------------------------------------------------------------- "Laser Ranger Settings"
inline constexpr const char* SRangerCaption = "Laser Ranger Settings";
// The compiler joins the two literals without adding anything, so the space that ends the first
// one keeps "no parity" two words. The doubled line feed leaves a blank line before the request
// for the port.
inline constexpr const char* SRangerText = "For TruPulse the COM Port parameter are\n  4800 baud, 8 data-bit, 1 stop-bit, no "
                                           "parity\n\nPlease specify COM-Port as selected during installation";
inline constexpr const char* SRangerPort = "COM port";
inline constexpr const char* SRangerTestGroup = "Testing COM";
inline constexpr const char* SRangerTestResult = "Test result";
inline constexpr const char* SRangerOpen = "&Open";
inline constexpr const char* SRangerClose = "Close";
inline constexpr const char* SRangerOpened = "COM-Port is open: %s";
// ---------------------------------------------------------------- "Scaling Venue", "Exporting venue"
inline constexpr const char* SScaleCaption = "Scaling Venue";
inline constexpr const char* SScaleShift = "Shift by";
/// The shifts along x, y and z.
inline constexpr const char* SScaleShiftCaptions[] = {"dX", "dY", "dZ"};
inline constexpr const char* SScaleRotate = "Rotate horizontally about origin";
inline constexpr const char* SScaleAngle = "Angle";
inline constexpr const char* SScaleScaling = "Scaling";
inline constexpr const char* SScaleFactor = "Factor";
inline constexpr const char* SScaleApply = "Apply";
inline constexpr const char* SScaleReset = "&Reset";
inline constexpr const char* SExportCaption = "Exporting venue";
inline constexpr const char* SExportFormat = "File format";
// Entry 0 is the xfc file and entry 1 the dxf file. A new format put in front would shift both,
// moving dxf from index 1 to 2, so code that uses the index has to change with the list.
inline constexpr const char* SExportFormats[] = {"Ease face file (*.xfc)", "Autocad file (*.dxf)"};
inline constexpr const char* SExportOnlyActive = "&Only active audience planes";
inline constexpr const char* SExportIncludeSpeakers = "&Include Speakers";
// ---------------------------------------------------------------- "Histogram"
inline constexpr const char* SHistogramCopy = "&Copy";
inline constexpr const char* SHistogramSPL = "SPL";
inline constexpr const char* SHistogramCoherency = "Time Coherency";
inline constexpr const char* SHistogramShare = "Share";
// ---------------------------------------------------------------- quadrangle, wall and sphere editors
inline constexpr const char* SPlaneMapping = "&Mapping";
inline constexpr const char* SPlanePosition = "Position";
inline constexpr const char* SPlaneOrigin = "&Origin";
inline constexpr const char* SPlaneUpdateXYZ = "&Update xyz";
inline constexpr const char* SQuadCaption = "Venue-Plane as Quadrangle";
inline constexpr const char* SQuadSize = "Size";
inline constexpr const char* SQuadW1 = "Width 1";
inline constexpr const char* SQuadW2 = "Width 2";
inline constexpr const char* SQuadLength = "Length";
inline constexpr const char* SQuadIsAnIso = "&Is trapezoidal";
inline constexpr const char* SQuadOrientation = "Inclination and Orientation";
inline constexpr const char* SQuadSlope = "Slope";
inline constexpr const char* SQuadRotation = "Rotation";
inline constexpr const char* SQuadRotMode = "Rot &mode";
inline constexpr const char* SQuadRotModes[] = {"Origin", "Point of gravity"};
// Nine points in three runs: indexes 0 to 3 are the corners P1 to P4, 4 to 7 the edges, 8 the
// point of gravity. The edge at index 4 + i starts at corner i + 1 and goes to the next one,
// wrapping at the end, so index 7 runs from P4 back to P1. The trailing spaces of the corner texts
// are part of them and count in comparisons.
inline constexpr const char* SQuadAnchors[] = {"Vertex P1 ", "Vertex P2 ", "Vertex P3 ", "Vertex P4 ",
                                               "Between P1 - P2", "Between P2 - P3", "Between P3 - P4",
                                               "Between P4 - P1", "Point of gravity"};
inline constexpr const char* SWallCaption = "Venue Wall";
inline constexpr const char* SWallW = "Width &W";
inline constexpr const char* SWallH = "Height &H";
inline constexpr const char* SWallOrientation = "Orientation";
inline constexpr const char* SWallRotation = "&Rotation";
// The order is centre, right, left and not the order along the wall, so index 0 is the middle and
// neighbouring indexes are not always neighbouring points.
inline constexpr const char* SWallAnchors[] = {"Bottom center", "Bottom right", "Bottom left"};
inline constexpr const char* SSphereCaption = "Venue Sphere";
inline constexpr const char* SSphereR = "&Radius";
inline constexpr const char* SSphereDelta = "&Delta";
// ---------------------------------------------------------------- "Assigning Picture"
inline constexpr const char* SPicCaption = "Assigning Picture";
inline constexpr const char* SPicOpen = "&Open file...";
inline constexpr const char* SPicPaste = "&Paste...";
inline constexpr const char* SPicSize = "&Size of new picture";
inline constexpr const char* SPicSizeHint = "Size of picture when opened as file or pasted from clipboard.";
inline constexpr const char* SPicSide = "&Side";
inline constexpr const char* SPicSides[] = {"Front", "Rear", "Both"};
inline constexpr const char* SPicSideHint = "Side where picture appears";
inline constexpr const char* SPicBlend = "&Blend, transparent";
// The wording of SPicOpen without its mnemonic; a change of wording has to be made in both.
inline constexpr const char* SPicMenuOpen = "Open file...";
inline constexpr const char* SPicMenuPaste = "Paste";
inline constexpr const char* SPicMenuClear = "Clear";
inline constexpr const char* SPicFlipV = "Flip vertical";
inline constexpr const char* SPicFlipH = "Flip horizontal";
inline constexpr const char* SPicRot90 = "Rotate 90 deg";
inline constexpr const char* SPicRot180 = "Rotate 180 deg";
inline constexpr const char* SPicRot270 = "Rotate 270 deg";
inline constexpr const char* SPicGrey = "Convert gray scale";
// Takes two integers in the order shown: 640 and 480 give "Org pic size = 640 x 480".
inline constexpr const char* SPicOrgSize = "Org pic size = %d x %d";
// Takes two texts, first the picture and then the reason. In the wrong order the sentence still
// formats, but it names the reason as the picture.
inline constexpr const char* SPicUnreadable = "The picture %s cannot be read: %s";
// Carriage return and line feed split this into three lines: what happens, that it is final, and
// the question itself.
inline constexpr const char* SPicGreyQuestion =
    "This command converts the picture gray-scaled.\r\nThis step cannot be reversed.\r\nProceed converting?";
inline constexpr const char* SPicClearQuestion = "Sure to delete bitmap and replace by solid color?";
// ---------------------------------------------------------------- colour picker
inline constexpr const char* SColorClear = "Clear";
inline constexpr const char* SColorDefault = "Default";
inline constexpr const char* SColorMore = "More...";
inline constexpr const char* SPlaneColor = "&Color";
inline constexpr const char* SPicSolidColor = "&Solid color";
} // namespace VenueWidgetsStr
