/*
 * Gathers the texts that the graph library shows as compile-time C strings in one namespace. The
 * constants are inline, so many translation units can include the header and share one definition
 * of each text. Some texts are complete, some are fragments whose leading or trailing blanks and
 * commas take part in the joining, and some are printf-style patterns whose conversions fix the
 * number, order and type of the arguments. Changing a conversion or an outer blank therefore also
 * affects the code that formats or joins the text.
 */
#pragma once

// User-facing texts of the graph library, exactly as the program shows them.

namespace XGStr {
// sources of curves (curve properties)
inline constexpr const char* SCurveSourceSystem = "System";
inline constexpr const char* SCurveSourceImported = "Imported";
inline constexpr const char* SCurveSourceCreated = "Created";
inline constexpr const char* SCurveSourceInterfaced = "Interfaced";

// rasters of logarithmic axes (range dialogs)
inline constexpr const char* SStepLogDec01 = "1, 2, 3, ...";
// The three numbers are the mantissas of a decade; the dots stand for the same mantissas in the
// next one, so 1, 2, 5 goes on with 10, 20, 50.
inline constexpr const char* SStepLogDec0125 = "1, 2, 5, ...";
inline constexpr const char* SStepLogDec10 = "1, 10, 100, ...";
inline constexpr const char* SStepLogOct1 = "Octave";
// The fraction is the width of a band: three bands fill an octave, and neighbouring ones differ by
// the factor 2^(1/3), about 1.26.
inline constexpr const char* SStepLogOct3 = "Octave 1/3";
inline constexpr const char* SStepLogOct6 = "Octave 1/6";
inline constexpr const char* SStepLogOct12 = "Octave 1/12";
// The finest octave raster of the list, with 24 bands to an octave and a factor of 2^(1/24), about
// 1.03, from band to band.
inline constexpr const char* SStepLogOct24 = "Octave 1/24";

/// The twelve default curve colours: symbol ordinal, H, S, L per curve.
inline constexpr const char* SDefaultCurveHSLs =
    "1,0,160,120,4,160,160,120,2,80,80,120,3,200,80,120,5,80,0,0,7,40,240,160,6,120,240,120,8,20,240,120,"
    "9,180,240,120,10,140,240,120,11,220,240,120,0,60,240,120";

// curve data
inline constexpr const char* SOutOfMemory = "Out of memory";
inline constexpr const char* SCurveCopied = "Copied";
// Takes a string and then an integer; the order of the arguments must follow the order of the
// conversions.
inline constexpr const char* SCurveLegendImported = "%s, %d";
// Takes two strings and a double. %g prints at most six significant digits and drops trailing
// zeros, so 0.50 appears as 0.5 and 1000000 as 1e+06.
inline constexpr const char* SCurveLegendLinked = "Linked to: %s=%g";
// legend codes: source, domain, ordinate, copy
inline constexpr const char* SCurveCodeSystem = "s";
inline constexpr const char* SCurveCodeImported = "i";
// The ten code letters all differ, and the source codes are lower case while those for domain,
// ordinate and copy are upper case. A new code should keep to this, so that one letter in a legend
// still names one property.
inline constexpr const char* SCurveCodeCreated = "g";
inline constexpr const char* SCurveCodeInterfaced = "x";
inline constexpr const char* SCurveCodeDomOther = "O";
inline constexpr const char* SCurveCodeDomTime = "T";
inline constexpr const char* SCurveCodeDomFreq = "F";
inline constexpr const char* SCurveCodeLeft = "L";
inline constexpr const char* SCurveCodeRight = "R";
inline constexpr const char* SCurveCodeCopy = "C";
// Takes two strings and puts the second in quotes. The closing colon and blank let the next part
// of the legend follow directly.
inline constexpr const char* SCurveLegendName = "%s, \"%s\": ";
// The same opening for a legend without the leading part; it takes one string instead of two, so
// the two patterns cannot share an argument list.
inline constexpr const char* SCurveLegendNameOnly = "\"%s\": ";
// This remark and the five after it end in a comma and a blank, so they can be chained in any
// number, as in "hidden, level scaled, ". A chain made of them alone still ends in the separator.
inline constexpr const char* SCurveLegendHidden = "hidden, ";
inline constexpr const char* SCurveLegendLevelScaled = "level scaled, ";
inline constexpr const char* SCurveLegendValuesScaled = "values scaled, ";
inline constexpr const char* SCurveLegendPhaseScaled = "phase scaled, ";
inline constexpr const char* SCurveLegendXScaled = "x-axis scaled, ";
inline constexpr const char* SCurveLegendAborted = "aborted, ";
// Unlike the remarks above, this one starts with a blank and has no separator, which makes it a
// suffix to finished text.
inline constexpr const char* SCurveLegendInProcess = " (in process)";
// The hint texts start with a capital and are separate constants from the lower-case legend
// remarks; a change of wording has to be made in both groups.
inline constexpr const char* SCurveHintCopied = "Copied, ";
inline constexpr const char* SCurveHintLeft = "Left ordinate, ";
inline constexpr const char* SCurveHintRight = "Right ordinate, ";
inline constexpr const char* SCurveHintHidden = "Hidden, ";
// Has no trailing comma, so it fits only as the last part of a hint, as in "Copied, Left ordinate,
// Aborted".
inline constexpr const char* SCurveHintAborted = "Aborted";
// marker read-out
inline constexpr const char* SMarkerSingle = "M = ";
inline constexpr const char* SMarkerDiff = "M: d= ";
// Begins with the separator because it continues a difference read-out: SMarkerDiff, a value, this
// text and a second value give "M: d= 3, r= 2".
inline constexpr const char* SMarkerRatioNext = ", r= ";
// The ratio with the opening of its own, for a read-out in which no difference comes first.
inline constexpr const char* SMarkerRatio = "M: r= ";
// data properties of a curve
inline constexpr const char* SPropXAxis = "x-axis";
// The inner blanks of this label and of the other total, domain, unit, axis and range labels put
// their equals signs in the same column in a fixed-pitch font. A new label needs the same padding.
inline constexpr const char* SPropNumPoints = "  Total number of points = ";
inline constexpr const char* SPropDomain = "  Domain type            = ";
inline constexpr const char* SPropUnits = "  Units                  = ";
// Ends at the equals sign without the blank that the labels above have, so text joined to it has
// to bring its own.
inline constexpr const char* SPropAxisType = "  Axis type              =";
// The step is passed as a string, not as a number, so its decimals and unit are settled before
// this pattern is used. The first string stands directly before the blank and the word linear.
inline constexpr const char* SPropLinear = "%s linear, dx = %s";
inline constexpr const char* SPropLinearTo = "%s ... %s";
// Takes three strings: the leading text and the two ends of the step range, since a warped axis
// has no single dx.
inline constexpr const char* SPropWarped = "%s warped, dx = %s ... %s";
inline constexpr const char* SPropLog = "%s, log, pts/oct (tot) = %s";
inline constexpr const char* SPropNoData = "No data available";
// Label and values in one pattern, unlike the plain prefixes above; it must go through the
// formatter with two strings.
inline constexpr const char* SPropTotalRange = "  Total range            = %s ... %s";
inline constexpr const char* SPropScaling = "  Scaling";
// Four blanks of indent put shift and stretch one level below the scaling heading, which has two.
inline constexpr const char* SPropShift = "    Shift   = ";
inline constexpr const char* SPropStretch = "    Scaling = ";
inline constexpr const char* SPropProcWin = "  Process window =";
inline constexpr const char* SPropProcWinBetween = "%s in-between two points, %s ... %s";
// Mixes a string with an integer; the count must be passed as an int and not as formatted text.
inline constexpr const char* SPropProcWinN = "%s N = %d";
inline constexpr const char* SPropParameters = "Parameters";
// Takes the running number as an int and leaves room for the parameter text, so that the two
// patterns together give a line such as "  1)  Distance=0.5".
inline constexpr const char* SPropParamLine = "  %d)  ";
inline constexpr const char* SPropParamText = "%s=%s";
inline constexpr const char* SPropUsedForY = "  Used for y-axis   = ";
inline constexpr const char* SPropDrvIsRms = "  Driving is rms    = ";
inline constexpr const char* SPropCoordSystem = "  Coordinate system = ";
inline constexpr const char* SPropValues = "Values";
inline constexpr const char* SPropFormat = "  Format = ";
inline constexpr const char* SPropFormatScalar = "Scalar";
inline constexpr const char* SPropFormatComplex = "Complex";
inline constexpr const char* SPropFormatContPhase = "Complex with continuous phase";
// This line and the two below carry the conversion inside the label and need one string each,
// while SPropFormat above is a prefix that is only joined.
inline constexpr const char* SPropValUnits = "  Units      = %s";
inline constexpr const char* SPropLevelType = "  Level Type = %s";
inline constexpr const char* SPropLevelRef = "  Level Ref  = %s";
// The value labels from here to the phase angle are padded to one width without indent, so their
// equals signs line up among themselves but not with the axis labels above.
inline constexpr const char* SPropdBLevel = "dBLevel       = ";
inline constexpr const char* SPropAmplification = "Amplification = ";
inline constexpr const char* SPropDCOffset = "DC-offset     = ";
inline constexpr const char* SPropPhaseT = "Phase shift t = ";
inline constexpr const char* SPropPhaseX = "Phase shift x = ";
inline constexpr const char* SPropPhaseAngle = "Phase angle   = ";
// A flag without an equals sign: its presence alone is the statement, as with the indented status
// texts below.
inline constexpr const char* SPropConjugate = "Conjugate complex";
inline constexpr const char* SPropStatus = "Status";
inline constexpr const char* SPropLeftAxis = "  Left axis";
inline constexpr const char* SPropRightAxis = "  Right axis";
inline constexpr const char* SPropCircular = "  Circular completed";
inline constexpr const char* SPropHidden = "  Hidden";
inline constexpr const char* SPropCopied = "  Copied";
inline constexpr const char* SPropAborted = "  Aborted";
// parameter names by coordinate system
inline constexpr const char* SParamX = "X";
inline constexpr const char* SParamY = "Y";
inline constexpr const char* SParamZ = "Z";
inline constexpr const char* SParamDistance = "Distance";
inline constexpr const char* SParamPolar = "Polar angle";
inline constexpr const char* SParamAxial = "Axial angle";
inline constexpr const char* SParamAxialDistance = "Axial distance";
inline constexpr const char* SParamRadial = "Radial position";
inline constexpr const char* SParamAngle = "Angle";
inline constexpr const char* SParamDriving = "Driving";
inline constexpr const char* SParamParameter = "Parameter";
// origin of a curve
inline constexpr const char* SOrgInfo = "Info of Origin";
inline constexpr const char* SOrgTimeStamp = "Time stamp           = ";
inline constexpr const char* SOrgLink = "External link handle = ";
inline constexpr const char* SOrgHandle = "Internal Ovlis handle = ";
// curve parameters
inline constexpr const char* SParamDate = "Date";

// axis captions and grids
inline constexpr const char* SGridError = "! Grid error !";
inline constexpr const char* SContourLevelError = "! Error: Too many contour levels !";
inline constexpr const char* SValueKindLevel = "Level";
inline constexpr const char* SValueKindLevelPhase = "Level + Phase";

// graph files
inline constexpr const char* SGraphFileFilter = "Graph files (*.grf)|*.grf";
// Without a dot, and it must stay the same extension as in the *.grf pattern of the file filter
// above.
inline constexpr const char* SGraphFileExt = "grf";
inline constexpr const char* SGraphFileVersionError =
    "File seems to be created by another program or by a new version of this application.";
inline constexpr const char* SGraphTypeOpenError = "Cannot open this type of graph in this window";
inline constexpr const char* SPictureCanvasError = "The picture cannot be drawn";
// colour maps
inline constexpr const char* SContourColorPairs = "Contour color map: Paires of values expected in ";
// Ends in the word in and a blank, so that the name of the source can be appended directly.
inline constexpr const char* SContourColorFormat = "Contour color map: Formatting error of numerical value in ";
// The double comes first and the string second; swapping the arguments would be undefined
// behaviour in a printf-style call.
inline constexpr const char* SContourColorNonUnique = "Contour color map: Non-unique abscissa values (%g) in %s";
inline constexpr const char* SContourColorInternal = "%s (internal)";
inline constexpr const char* SContourColorCurrent = "Current selection";
inline constexpr const char* SContourColorSeparator = " ";
inline constexpr const char* SContourColorFromFile = "From file: ";
inline constexpr const char* SContourMapRainbow = "Rainbow (build-in)";
inline constexpr const char* SContourMapNordpol = "Nordpol (build-in)";
inline constexpr const char* SContourMapCorla = "Corla (build-in)";
inline constexpr const char* SContourMapGray = "Gray (build-in)";

// the graph-item clipboard
inline constexpr const char* SIncompatibleCopyPaste = "Incompatible copy/paste operation";
inline constexpr const char* SProblemCopyItems = "Problem with copying items to clipboard";

// the fourth maximizing button of the range dialogs
inline constexpr const char* SMaxButtonSym = "&Sym";
// The ampersand marks the letter that becomes the keyboard shortcut. The three captions use S, a
// and i, so they do not clash with each other.
inline constexpr const char* SMaxButtonZeroBased = "0..M&ax";
inline constexpr const char* SMaxButtonFixed = "F&ixed";
// the range summaries of the range dialogs
inline constexpr const char* SRangeInfoRange = "Range = %s";
inline constexpr const char* SRangeInfoDecades = "Decades = %s";
inline constexpr const char* SRangeInfoOctaves = "Octaves = %s";
// the controls of the range dialogs
inline constexpr const char* SStepLabelRatio = "Step ratio";
inline constexpr const char* SStepLabelIsoBand = "Iso band";
inline constexpr const char* SStepLabelLog = "Log step";
inline constexpr const char* SStepLabelLin = "Lin step";
inline constexpr const char* SIsoModeOff = "Off";
// The only mode text with a conversion: it needs one string, while the modes around it can be
// shown as they are.
inline constexpr const char* SIsoModeAnchored = "%s anchored";
inline constexpr const char* SIsoModeMin = "Min";
inline constexpr const char* SIsoModeMax = "Max";
inline constexpr const char* SIsoModeCentered = "Centered";
// The four labels cover the pairs of linear and logarithmic axes: a linear axis is measured by its
// range, a logarithmic one by its decades. The string names the ordinate; the x is fixed in the
// text.
inline constexpr const char* SIsoLabelRangeRange = "%s-Range/x-Range";
inline constexpr const char* SIsoLabelRangeDecades = "%s-Range/x-Decades";
inline constexpr const char* SIsoLabelDecadesRange = "%s-Decades/x-Range";
inline constexpr const char* SIsoLabelDecadesDecades = "%s-Decades/x-Decades";
inline constexpr const char* SPleaseCheckRange = "Please check range";

// read-outs of the curve graph
inline constexpr const char* SMarkerReadout = "M:  %s";
// Both coordinates arrive as strings that are already formatted, x before z.
inline constexpr const char* SPointReadout = "P:  x= %s,  z= %s";
inline constexpr const char* SLegendsMore = "...";

// commands of the marker layer
inline constexpr const char* SDeleteSelAnnots = "Delete all selected annotations ?";
inline constexpr const char* SDeleteSelAnnotsAndMarkers = "Delete all selected annotations and markers ?";
// The embedded line break splits the message into the finding and the question.
inline constexpr const char* SClipboardHasLayout =
    "The clipboard contains a graph-layout.\r\nDo you want to assign the layout to this graph ?";

// curve commands and the curve clipboard
inline constexpr const char* SCurveDeleteItem = "Curve: ";
inline constexpr const char* SCurvesCannotBeDeleted = "Processed and original curves cannot be deleted";
inline constexpr const char* SMultipleCurves = "(Multiple curves...)";
inline constexpr const char* SPastingMultipleCurves = "   Pasting multiple curves...";
inline constexpr const char* SPasteCurvesCaption = "Paste Curves";
// Ends in a blank so that the name of the target can follow directly.
inline constexpr const char* SAssignCurveTo = "Assign curve to ";
inline constexpr const char* SLeftAxis = "Left axis";
inline constexpr const char* SRightAxis = "Right axis";

// read-outs of the contour graph
inline constexpr const char* SLevelMarkerReadout = "Level Marker:  %s";
// Takes two strings, whereas the marker read-out of the curve graph, with the same opening, takes
// one.
inline constexpr const char* SContourMarkerReadout = "M:  %s, %s";
inline constexpr const char* SZNotValid = "z= (not valid)";
} // namespace XGStr
