#pragma once

// The texts of the project document, verbatim (read through ResStr).

namespace AppStr {
inline constexpr const char* SCollisionCalc = "We have a collision of position for following speakers:\r\n";
inline constexpr const char* SCollisionCalcAsk = "Calculate nevertheless (OK) or abort (ESC)?";
inline constexpr const char* SCollisionOpen = "This project features a collision of position for following speakers:\r\n";
/// The database was reloaded but the project could not be rebuilt on it.
inline constexpr const char* SUpdateDatabaseFailed =
    "The product database could not be updated: the project cannot be rebuilt on the new database.\r\n"
    "The project and the database stay as they were.\r\n(%s)";
/// The project section could not be read.
inline constexpr const char* SProjectSectionBroken = "The project could not be read; it stays as it was.\r\n(%s)";
/// Data of an older rigging program's project that cannot be taken over.
inline constexpr const char* SLynSoft2ReadError = "Error in reading LynSoft 2 file";
/// The About box's version line and its OpenGL versions.
inline constexpr const char* SAboutVersion = "%s - %d";
inline constexpr const char* SAboutVersionUnknown = "unknown";
inline constexpr const char* SAboutOpenGL = "GL=%d.%d, GLU=%d.%d";
} // namespace AppStr
