#pragma once

// Texts and settings names of the companion's design, exactly as it shows
// and stores them.

namespace RoomcastStr {
inline constexpr const char* SIniProgram = "Program";
inline constexpr const char* SIniUnitType = "UnitType";
inline constexpr const char* SIniLoadDefaultFile = "LoadDefaultFile";
inline constexpr const char* SIniSpeakerDir = "SpeakerDir";
inline constexpr const char* SSpeakersFolder = "Speakers";

/// The program-version string of the companion's projects, and the one
/// they carried before (the main program's).
inline constexpr const char* SPrincipalVersion = "Orva Roomcast 000 2.000";
inline constexpr const char* SPrincipalVersionFormer = "Orva Lynsoft 000 2.000";
inline constexpr const char* SDefaultExt = "rmn";
inline constexpr const char* SProjectFilter = "Project (*.rmn)|*.rmn";
inline constexpr const char* SDefaultFile = "Default.rmn";
inline constexpr const char* SDefaultFileImp = "DefaultImp.rmn";

// The speaker-list export.
inline constexpr const char* SExportHeader = "  Index\tSpeaker System\tx-Pos\ty-Pos\tz-Pos\tHoriz-Rot\tVert-Rot";
inline constexpr const char* SExportRule = "  --------------";
inline constexpr const char* SExportFeet = "  Distances in Feet";
inline constexpr const char* SExportMeter = "  Distances in meter";
inline constexpr const char* SKindFOH = "FOH";
inline constexpr const char* SKindSR = "Surround";
inline constexpr const char* SKindSR2 = "Surround (aux)";
inline constexpr const char* SKindTop = "Top";
inline constexpr const char* STextFilter = "Text files (*.txt)|*.txt";
inline constexpr const char* STextExt = "txt";
} // namespace RoomcastStr
