#pragma once

// User-facing texts and settings names of the program helpers, exactly as the
// program shows and stores them. Patterns such as "%d" and "%s" are filled in
// with Format().

// Electronics and map parameters.
namespace KPStr {
inline constexpr const char* SAttenuationLimit = "Attenuation should be >= zero";
inline constexpr const char* SDelayLimit = "Delay should be >= zero";
inline constexpr const char* SFrequBandLegend = "Frequ Band %s 1/%d oct";
inline constexpr const char* SBroadBandLegend = "Broad Band %s %s";
} // namespace KPStr

// Installer defaults.
namespace KPStr {
inline constexpr const char* SInstallerDefaultsFile = "InstallerDefaults.ini";
inline constexpr const char* SInstallerSection = "DEFAULTS";
inline constexpr const char* SInstallerUnits = "Units";
inline constexpr const char* SInstallerMetric = "Metric";
inline constexpr const char* SInstallerImperial = "Imperial";
} // namespace KPStr

// Program settings in the ini file: section "Program" and its keys.
namespace KPStr {
inline constexpr const char* SIniProgram = "Program";
inline constexpr const char* SIniUnitType = "UnitType";
inline constexpr const char* SIniAirAbs_T = "AirAbs_T";
inline constexpr const char* SIniAirAbs_Hr = "AirAbs_Hr";
inline constexpr const char* SIniAirAbs_Ignore = "AirAbs_Ignore";
inline constexpr const char* SIniIsWhiteOnBlack = "IsWhiteOnBlack";
inline constexpr const char* SIniCom_Port = "Com_Port";
inline constexpr const char* SIniDelaySpecType = "DelaySpecType";
inline constexpr const char* SIniLoadDefaultFile = "LoadDefaultFile";
inline constexpr const char* SIniCustomColors = "CustomColors";
inline constexpr const char* SIniMain_Left = "Main_Left";
inline constexpr const char* SIniMain_Top = "Main_Top";
inline constexpr const char* SIniMain_Right = "Main_Right";
inline constexpr const char* SIniMain_Bottom = "Main_Bottom";
inline constexpr const char* SIniMain_Maximized = "Main_Maximized";
inline constexpr const char* SIniVenueDir = "VenueDir";
inline constexpr const char* SIniSpeakerDir = "SpeakerDir";
inline constexpr const char* SIniVenuePicDir = "VenuePicDir";
inline constexpr const char* SIniSaveAsPicFolder = "SaveAsPicFolder";
inline constexpr const char* SIniSaveAsPicResType = "SaveAsPicResType";
inline constexpr const char* SIniSaveAsPicFormatType = "SaveAsPicFormatType";
inline constexpr const char* SIniSaveAsPicFactor = "SaveAsPicFactor";
inline constexpr const char* SVenuesFolder = "Venues";
inline constexpr const char* SSpeakersFolder = "Speakers";
inline constexpr const char* SAirAbsAsInitialConfirm = "Sure to use these parameters as initial values of new projects?";
} // namespace KPStr

// Unit suffixes of the short formatters.
namespace KPStr {
inline constexpr const char* SSuffixkN = " kN";
inline constexpr const char* SSuffixkNm = " kNm";
inline constexpr const char* SSuffixlb = " lb";
inline constexpr const char* SSuffixkg = " kg";
inline constexpr const char* SSuffixdeg = " deg";
inline constexpr const char* SSuffixms = " ms";
inline constexpr const char* SSuffixdB = " dB";
} // namespace KPStr

// Speaker-family and configuration helpers.
namespace KPStr {
inline constexpr const char* SUnknownWxmType = "Unknown Wxm type";
inline constexpr const char* SAxialRotTypeInvalid = "AxialRotType should be 0,90,180,270";
inline constexpr const char* SAxialRotTypeFound = " (found \"%s\")";
inline constexpr const char* SPressurePlot = " PRESSURE PLOT  ";
inline constexpr const char* SAirAbsOff = "(air absorption off)";
inline constexpr const char* SAirAbsConditions = "(T=%s, %sF, Hr=%s)";
inline constexpr const char* SUnweighted = ", unweighted";
inline constexpr const char* SFrequOctaves = "Frequency, octaves";
inline constexpr const char* SFrequ3rdOctaves = "Frequency, 3rd octaves";
inline constexpr const char* SFrequ6thOctaves = "Frequency, 6th octaves";
inline constexpr const char* SFrequ = "Frequency";
inline constexpr const char* SHorizSubBroadBand = "dB LF (flat)";
inline constexpr const char* SKdSeenFromBottom = " (seen from bottom to top)";
inline constexpr const char* SKdSeenFromTop = " (seen from top to bottom)";
inline constexpr const char* SKdSingleKD84 = "Single KD84";
inline constexpr const char* SKdSingleKD84L = "Single KD84L";
inline constexpr const char* SKdTwoKD84 = "Two KD84";
inline constexpr const char* SKdKD84OnSub = "KD84 on top of Kd sub";
inline constexpr const char* SKdKD84_KD84L = "Single KD84 top and one KD84L bottom";
inline constexpr const char* SKdKD84_KD84L_Up = "Single KD84 bottom and one KD84L top";
inline constexpr const char* SKd2KD84_KD84L = "Two KD84 top and one KD84L bottom";
inline constexpr const char* SKd2KD84_KD84L_Up = "Two KD84 bottom and one KD84L top";
inline constexpr const char* SKdKD84_2KD84L = "Single KD84 top and two KD84L bottom";
inline constexpr const char* SKdKD84_2KD84L_Up = "Single KD84 bottom and two KD84L top";
inline constexpr const char* SKdKD84L_2KD84_KD84L = "Two KD84 middle, one KD84L top and one KD84L bottom";
inline constexpr const char* SKdKD84L_2KD84_KD84L_Up = "Two KD84 middle, one KD84L bottom and one KD84L top";
inline constexpr const char* SKd2KD84_2KD84L = "Two KD84 top and two KD84L bottom";
inline constexpr const char* SKd2KD84_2KD84L_Up = "Two KD84 bottom and two KD84L top";
inline constexpr const char* SWxmSingle8 = "Single Wxm1-8";
inline constexpr const char* SWxmTwo8SideBySide = "Two Wxm1-8 side-by-side";
inline constexpr const char* SWxmSingle16 = "Single Wxm1-16";
inline constexpr const char* SWxmTwo16SideBySide = "Two Wxm1-16 side-by-side";
inline constexpr const char* SWxmTwo16Stacked = "Two Wxm1-16 stacked";
inline constexpr const char* SWxmSingle24 = "Single Wxm1-24";
inline constexpr const char* SWxmTwo24SideBySide = "Two Wxm1-24 side-by-side";
inline constexpr const char* SWxmTwo24Stacked = "Two Wxm1-24 stacked";
inline constexpr const char* SWxmUpper24 = "Upper: Wxm1-24";
inline constexpr const char* SWxmLower16 = "Lower: Wxm1-16";
inline constexpr const char* SWxmUpper = "Upper: ";
inline constexpr const char* SWxmLower = "Lower: ";
} // namespace KPStr

// Record streaming and picture dialogs.
namespace KPStr {
inline constexpr const char* SBitmapZipTag = "BMP-ZIP15";
inline constexpr const char* SOpenPictureFilter =
    "All bitmaps (*.jpg;*.png;*.bmp)|*.jpg;*.png;*.bmp|JPG bitmap (*.jpg)|*.jpg|PNG bitmap (*.png)|*.png|"
    "Windows bitmap (*.bmp)|*.bmp";
inline constexpr const char* SSavePictureFilter =
    "JPG bitmap (*.jpg)|*.jpg|PNG bitmap (*.png)|*.png|Windows bitmap (*.bmp)|*.bmp";
inline constexpr const char* SAnyFilesFilter = "Any files (*.*)|*.*";
inline constexpr const char* SPictureUnknownFormat = "The file is no JPG, PNG or Windows bitmap picture.";
} // namespace KPStr

// Labels, names, documentation and the speaker clipboard.
namespace KPStr {
inline constexpr const char* SMute = "Mute";
inline constexpr const char* SActivatedInverted = "Activated (phase inverted)";
inline constexpr const char* SActivated = "Activated";
inline constexpr const char* SActiveXOver = "active x-over";
inline constexpr const char* SPassiveXOver = "passive x-over";
inline constexpr const char* SUnitsPrefix = "Units: ";
inline constexpr const char* SVenueItemBaseName = "V";
inline constexpr const char* SNameNumberFmt = "%s %d";
inline constexpr const char* SVenueItemNumberFmt = "V%d";
inline constexpr const char* SNoDocumentation = "There is currently no documentation for this item.";
inline constexpr const char* SDocumentationSoon = "Documentation file will be available soon:\r\n%s";
inline constexpr const char* SKdHFCoverageNone = " - ";
inline constexpr const char* SKdHFCoverageBroad = "Broad";
inline constexpr const char* SKdHFCoverageNarrow = "Narrow";
inline constexpr const char* SSpeakerClipboardFormatName = "VxSpeaker_Items";
} // namespace KPStr
