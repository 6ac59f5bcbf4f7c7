/*
 * Holds the captions, labels, units and questions that the zone dialogs look up when they are
 * built or when they ask for confirmation.
 */
#pragma once

// The texts of the zone dialogs (read through ResStr).

namespace ZoneDialogsStr {
inline constexpr const char* SEditGroupsCaption = "Speaker Zones";
// The ampersand marks Z as the shortcut key, which moves the focus to the combo that is the
// label's buddy.
inline constexpr const char* SEditGroupsZone = "&Zone";
inline constexpr const char* SSelZoneCaption = "Select";
inline constexpr const char* SSelZoneLabel = "Select Zone of selected speaker";
inline constexpr const char* SColorCaption = "Color";
inline constexpr const char* SColorNone = "None";
inline constexpr const char* SGainCaption = "Attenuation";
inline constexpr const char* SDelayTimeCaption = "Delay Time";
inline constexpr const char* SDelayDistanceCaption = "Delay Distance";
inline constexpr const char* SApplyToZone = "Apply value to all speakers of this zone.";
inline constexpr const char* SUnitDB = "dB";
inline constexpr const char* SUnitMs = "ms";
// The trailing space separates the text from the number appended directly after it.
inline constexpr const char* SEquivDistance = "Equiv distance = ";
inline constexpr const char* SEquivDelay = "Equiv delay = ";
inline constexpr const char* SReplaceGains = "Sure to replace all gains to new value?";
// Shared by the delay time and delay distance dialogs, so the wording must suit both.
inline constexpr const char* SReplaceDelays = "Sure to replace all delays to new value?";
inline constexpr const char* SCheck = "Check";
inline constexpr const char* SUncheck = "Uncheck";
inline constexpr const char* SEsc = "Esc";
} // namespace ZoneDialogsStr
