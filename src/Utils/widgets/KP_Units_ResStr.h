/*
 * Holds the dialog's wording as compile-time constants in one namespace, so that a text can change
 * without touching the form.
 */
#pragma once

// The texts of "Change of units", verbatim (read through ResStr).

namespace UnitsDlgStr {
inline constexpr const char* SOk = "OK";
inline constexpr const char* SCancel = "Cancel";
inline constexpr const char* SHelp = "Help";
inline constexpr const char* SUnitsCaption = "Change of units";
inline constexpr const char* SUnitsText = "Specification of distance values can be \rdone in meter or in feet.";
inline constexpr const char* SUnitsGroup = "Distance in units";
inline constexpr const char* SUnitsMeter = "Meter";
inline constexpr const char* SUnitsFeet = "Feet";
inline constexpr const char* SUnitsCurrent = "Current units: ";
// In Qt button texts the ampersand makes the next letter the keyboard shortcut, here D, and is not
// shown itself.
inline constexpr const char* SUnitsDoConvert = "&Do convert";
inline constexpr const char* SUnitsDoConvertText =
    "If \"Do Convert\" is checked then all currently\rentered values are converted after \rpressing OK or Return-key.";
} // namespace UnitsDlgStr
