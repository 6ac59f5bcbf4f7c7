#pragma once

// What the small dialogs of the program decide, without their windows: the
// temperatures and the record of the air-absorption dialog, the unit choice
// of "Change of units", and the lines of the About box.

#include "KP_Common.h"
#include "KP_Utils.h"
#include "W_Physics.h"

#include <QString>

#include <cstdint>

class TKPMain;

/// The record the air-absorption dialog gives: the pressure of the program's
/// default, the dialog's temperature (Celsius), humidity and switch.
TKPAirAbsRec AirAbsDialogRecord(double aCelsius, double aHumidity, bool aIgnore);

/// The air-absorption dialog's record taken into the project on OK: refused
/// (false, nothing changed) while a map is calculated, whose workers read the
/// band table; otherwise the computed maps are reset, the band table is
/// computed for the record and the record is stored in the project. A record
/// outside the formula's domain raises and leaves table and project as they were.
bool ApplyAirAbsRecord(TKPMain& aDoc, const TKPAirAbsRec& aRec);


/// The program's version as the build gives it: "major.minor.release", a
/// build number after a fourth dot when the build has one.
QString ProgramBuildVersion();
/// Declares the build's version as the application's (the version the
/// program carries), unless one is declared already.
void DeclareProgramVersion();
/// "<major.minor.release b<build>> - 64" of the application's version, or
/// "unknown" when it declares none that reads.
QString AboutVersionLine();
/// "GL=%d.%d, GLU=%d.%d".
QString AboutOpenGLLine(int32_t aGLMajor, int32_t aGLMinor, int32_t aGLUMajor, int32_t aGLUMinor);
