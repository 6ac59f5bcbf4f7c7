#pragma once

// The unit system in which distances are shown and edited (metres or feet),
// its default from the installer's file, the conversions between the display
// unit and SI values, and the short formatters of reports and captions.

#include "W_Utils.h"

#include <QString>

#include <array>
#include <cstdint>

enum TKPUnitTypes : uint32_t { kpu_Meter, kpu_Feet };

enum TKPTextLineBreakStyle : uint32_t { tlbs_CRLF, tlbs_LF, tlbs_CR };

/// The program's unit system; distances of the document are held in it.
/// kpu_Meter when the program starts.
extern TKPUnitTypes UnitType;

/// Unit words, indexed by the unit system.
inline constexpr std::array<const char*, 2> LengthUnitNames = {"Meter", "Feet"};
inline constexpr std::array<const char*, 2> LengthUnitSymbols = {"m", "ft"};
inline constexpr std::array<const char*, 2> SmallLengthUnitNames = {"Centimeter", "Inch"};
inline constexpr std::array<const char*, 2> SmallLengthUnitSymbols = {"cm", "in"};

// ---------------------------------------------------------------- installer default

/// aName := the program's folder followed by "InstallerDefaults.ini"; true when
/// that file exists.
bool InstallerDefaultsFilename(QString& aName);

/// Takes the unit system from section "DEFAULTS", key "Units" of the installer
/// file: "Metric" or "Imperial" (any case); another word changes nothing.
/// False, and nothing changes, without the file or with an empty value.
bool ReadInstallerDefaultUnits();

// ---------------------------------------------------------------- unit system

bool IsImperialUnits();
QString LengthUnitName(bool aSmall);
/// The choice of "Change of units": false (nothing changes) when aChosen is
/// the program's unit system; else the program's unit system becomes it.
bool ApplyUnitChoice(TKPUnitTypes aChosen);
QString LengthUnitSymbol(bool aSmall);

double LengthToSI(double x);     ///< display unit -> metres
double LengthFromSI(double x);   ///< metres -> display unit
T3Vector VectorFromSI(const T3Vector& v);
double SmallLengthToSI(double x);   ///< centimetres or inches -> metres
double SmallLengthFromSI(double x); ///< metres -> centimetres or inches

/// Converts x from aSource into aTarget; true when the systems differ.
bool ConvertLengthUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, double& x);

QString LineBreakStr(TKPTextLineBreakStyle aStyle);

// ---------------------------------------------------------------- formatters
// Two decimals, "." as separator, trailing zeros removed.

QString LengthSIToStr(double x);                 ///< metres, shown in the display unit with its symbol
QString LengthToStr(double x, bool aWithUnit);   ///< a value already in the display unit
QString ForceToStr(double x);                    ///< newtons, shown in kN
QString MomentToStr(double x);                   ///< newton-metres, shown in kNm
QString MassToStr(double x);                     ///< kilograms, shown in kg or lb
QString AngleToStr(double x);                    ///< degrees
QString DelayToStr(double x, bool aWithUnit);    ///< seconds, shown in ms
QString LevelToStr(double x, bool aWithUnit);    ///< dB, shown as magnitude
