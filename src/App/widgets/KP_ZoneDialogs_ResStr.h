#pragma once

// The texts of the zone dialogs (read through ResStr).

namespace ZoneDialogsStr {
inline constexpr const char* SEditGroupsCaption = "Speaker Zones";
inline constexpr const char* SEditGroupsZone = "&Zone";
} // namespace ZoneDialogsStr
