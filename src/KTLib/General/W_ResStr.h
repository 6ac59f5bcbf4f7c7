#pragma once

// User-facing texts of the general library, exactly as the program shows them.
// Patterns such as "%d" and "%s" are filled in with Format().

namespace WStr {
inline constexpr const char* SSystemError = "System error at \"%d\"";
inline constexpr const char* SProcessAborted = "The process has been aborted";
} // namespace WStr

// Number and unit texts, unit parsing.
namespace WStr {
/// Names of the physical quantities in the order of TUnitTypes; the first two
/// entries are placeholders of the plain-number types and are never shown.
inline constexpr const char* SUnitTypeNames =
    "_A,_A,Distance,Area,Volume,Time,Frequency,Force,Pressure,Power,Voltage,Current,Level,"
    "Resistance,Conductance,Capacitance,Inductance,Mass mechanical,Percent,Degree,Velocity,"
    "Acceleration,Compliance mechanical,Resistance mechanical,Mass acoustical,"
    "Compliance acoustical,Resistance acoustical,Force factor piezo,Force factor e-dyn,Density,"
    "Viscosity,Mach,Volume velocity,Power VA,Intensity,Density electrical,Rigidity bending,"
    "Density areal,Temperature,Stiffness mechanical,Compliance specific,Resistance specific,"
    "Conductance mechanical,Distance";
inline constexpr const char* SUnitSystemSCI = "SCI";
inline constexpr const char* SUnitSystemENG = "ENG";
inline constexpr const char* SDate = "Date";
inline constexpr const char* SBodeTypeNames[] = {
    "Real", "Amplitude", "Amplitude log", "Level dB", "Imaginary", "Phase", "Real + Imaginary",
    "Amplitude + Phase", "Amplitude log + Phase", "Level dB + Phase"};
inline constexpr const char* SAxisTypeNames[] = {
    "Linear", "Logarithmic (+)", "ArSinh (lin-log)", "Logarithmic (-)", "Log const ratio (+)",
    "Log const ratio (-)", "Log iso bands (+)", "Log iso bands (-)", "Distortion begin",
    "Distortion end", "Linear binary", "Linear zero", "Date"};
inline constexpr const char* SdBLevelTypeNames[] = {
    "Peak", "Rms", "Power", "Sound pressure", "Sound power", "Impedance", "Impedance",
    "Intensity at r=1m"};
inline constexpr const char* SdBLevelTypeFormulas[] = {
    "20log[V]", "20log[V/1.4]", "10log[P]", "20log[p/(1.4*20uPa)]", "10log[P/1pW]", "10log[Z]",
    "20log[Z]", "10log[P/(4pi*1m2*1pW/m2)]"};
inline constexpr const char* SdBLevelTypeFormulasRef[] = {
    "20log[V/Ref]", "20log[V/(1.4*Ref)]", "10log[P/Ref]", "20log[p/(1.4*20uPa*Ref)]",
    "10log[P/(1pW*Ref)]", "10log[Z/Ref]", "20log[Z/Ref]", "10log[P/(4pi*1m2*1pW/m2*Ref)]"};
/// Parts of a duration, largest first.
inline constexpr const char* SDurationParts[] = {"%dy, ", "%dm, ", "%dd, ", "%dh, ", "%dmin, ", "%ds, ", "%dms, "};
inline constexpr const char* SFormatErrorNumValue = "Formatting error of numerical value ";
inline constexpr const char* SEntryMissing = "Entry is missing ";
inline constexpr const char* SFormatError = "Formatting error ";
inline constexpr const char* SNotAFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SNotAHexPair = "'%s' is not a valid hexadecimal value";
} // namespace WStr

// Block stream and load warnings.
namespace WStr {
inline constexpr const char* SBrokenStream = "File reading error due to a broken data-stream.\r\nPlease contact us.";
inline constexpr const char* SNewerFileVersion =
    "This file was saved by a newer version of this application and may contain infomation, which this "
    "version cannot support. \r\nPlease note, that some information may be lost if you save this file. \r\n"
    "It is recommended to update to the latest version of this program.";
inline constexpr const char* SPartialRead =
    "An error occured during opening the file.\r\nHowever, the data could be read partially. Some "
    "information may be lost.";
inline constexpr const char* SUnitConfigChange =
    "Please note, this project is changing the Unit-configuration of input-values.";
} // namespace WStr

// Values outside the domain of the acoustic formulas.
namespace WStr {
inline constexpr const char* SPhysTemperature = "The temperature %s °C lies below absolute zero";
inline constexpr const char* SPhysPressure = "The static pressure %s Pa is not positive";
inline constexpr const char* SPhysHumidity = "The relative humidity %s %% is negative";
inline constexpr const char* SPhysArea = "The area %s is negative";
inline constexpr const char* SPhysMedium = "The density and the speed of sound of a medium must be positive (%s)";
} // namespace WStr

// Files, folders and the prompts of the project-file framework; ini files;
// XML items; desktop helpers.
namespace WStr {
inline constexpr const char* SSaveProjectQuery = "Save project?  To file:\r\n\r\n  %s";
inline constexpr const char* SNewFileName = "(new file)";
inline constexpr const char* SUnableToOpenFile = "Unable to open file ";
inline constexpr const char* SUnableToSaveFile = "Unable to save file ";
inline constexpr const char* SFileModifiedOnSave =
    "Attention !\r\nThe file has been modified. %s\r\nIn order to prevent data-loss it is recommended\r\n"
    "to save the project under a different filename\r\nuntil the access-problem is resolved.\r\n\r\n"
    "  OK:     Proceed to File-Dialog for new filename.\r\n  CANCEL: Bail out";
inline constexpr const char* SFileModifiedOnReload =
    "Attention !\r\nThe file has been modified. %s\r\n\r\n"
    "  OK:     Reload project file (current data are lost).\r\n"
    "  CANCEL: Keep project (save later under different filename)";
inline constexpr const char* SModifiedOverNetwork = "Possibly by another user on the network.";
inline constexpr const char* SModifiedByInstance = "Possibly by another instance of the application.";
inline constexpr const char* SExplorerFailed = "Could not invoke File-Explorer at folder %s";
inline constexpr const char* SSettingsFolderFallback =
    "The settings folder\r\n  %s\r\ncould not be created.\r\n"
    "The settings are kept in\r\n  %s\r\ninstead.";
inline constexpr const char* SSettingsFolderFailed =
    "The settings folder\r\n  %s\r\ncould not be created, nor one in the temporary folder.\r\n"
    "The settings cannot be saved.";
inline constexpr const char* SFileTooLarge = "The file %s is too large to be read (%s bytes).";

inline constexpr const char* SIniSectionDesktop = "Desktop";
inline constexpr const char* SIniKeyAutoUpdating = "AutoUpdating";

inline constexpr const char* SXmlMissingRoot = "Missing root node";
inline constexpr const char* SXmlUnknownRoot = "Unknown root name";
inline constexpr const char* SXmlItemsNotFound = "Items under \"%s\" not found";
inline constexpr const char* SXmlEssentialAttribute = "aEssential attribute \"%s\" not found in item %s";
inline constexpr const char* SXmlEssentialItem = "aEssential item \"%s\" not found";
inline constexpr const char* SXmlEssentialAttributeInt = "aEssential attribute, format error in integer number in \"%s\"";
inline constexpr const char* SXmlMissingListValues = "Missing list values. Expected = %d.\r\nItem: %s";
inline constexpr const char* SXmlCommaListFormat = "Format error in comma list.\r\nItem: %s";

inline constexpr const char* SInputOutOfRange = "Entered values are out of range ";
inline constexpr const char* SInputRangeProblem = "Range problem ";
inline constexpr const char* SInputInfo = "Info";
inline constexpr const char* SVersionRec = "%d.%d.%d";
inline constexpr const char* SVersionBuild = " b%d";
inline constexpr const char* SUnknownSystem = "(unknown)";
inline constexpr const char* SMemoryStatus = "%d / %d MBytes";
} // namespace WStr

// OpenGL helpers.
namespace WStr {
inline constexpr const char* SGLPixelFormat = "The OpenGL pixel format could not be set";
} // namespace WStr

// Object lists and components.
namespace WStr {
inline constexpr const char* SClipboardFailed = "Cannot open clipboard";
} // namespace WStr
