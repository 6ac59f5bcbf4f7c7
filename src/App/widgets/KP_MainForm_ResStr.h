#pragma once

// The texts of the main window, verbatim (read through ResStr).

namespace MainFormStr {
inline constexpr const char* SPrgTitle = "KP-1";
/// The program-version string of the project files, also that of the older layout.
inline constexpr const char* SPrincipalVersion = "Orva Lynsoft 000 2.000";
/// The extension of the companion's projects.
inline constexpr const char* SCompanionExt = "rmn";
inline constexpr const char* SDefaultExt = "orva3";
inline constexpr const char* SOpenFilter =
    "Projects (*.orva3;*.orva)|*.orva3;*.orva|sonaplan projects (*.orva3)|*.orva3|LynSoft2 projects (*.orva)|*.orva";
inline constexpr const char* SSaveFilter = "sonaplan Project (*.orva3)|*.orva3";
inline constexpr const char* SDefaultProject = "Default.orva3";
inline constexpr const char* SDefaultProjectImp = "DefaultImp.orva3";

inline constexpr const char* SUnitsChanged = "Note, units of distance-values changed to %s";
inline constexpr const char* SOtherAuthor =
    "Original author of file is:\r\n  %s  (%s)\r\n\r\n[OK]: On saving this will be replaced with:\r\n  %s  (%s)"
    "\r\n\r\n[CANCEL]:  No saving";

/// The camera presets of the combo, in the order of TKPVenueViewTypes.
inline constexpr const char* SVenueViewTypes[] = {"3D view 1",  "3D view 2", "Top view",  "Bottom view",
                                                  "Front view", "Rear view", "Left view", "Right view"};
inline constexpr const char* SCalcStage = "%d of 3";
/// The stage label when a map starts, before its first stage reports.
inline constexpr const char* SCalcStarting = "starting";
inline constexpr const char* SVersionLabel = "%s - %d";
/// The stop button beside the map's progress.
inline constexpr const char* SStopMap = "Stop";
inline constexpr const char* SStopMapHint = "Stop the map calculation";
} // namespace MainFormStr
