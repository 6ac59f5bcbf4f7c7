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
