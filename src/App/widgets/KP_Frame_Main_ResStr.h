#pragma once

// The texts of the main window's side panel, verbatim (read through ResStr).

namespace FrameMainStr {
inline constexpr const char* SPageSystems = "Systems";
inline constexpr const char* SPageEquipment = "Equ-List";
inline constexpr const char* SPageProperties = "Properties";
/// The tabs of the product list, one per list type.
inline constexpr const char* SListShowTypes[] = {"ORVA 1", "ORVA 2", "Tesmar 1", "Tesmar 2", "Dev"};
inline constexpr const char* SType = "Type";
inline constexpr const char* SZone = "Zone";
inline constexpr const char* SColor = "Color";
inline constexpr const char* SUnits = "Units:";
inline constexpr const char* SMute = "Mute this system";
inline constexpr const char* SActiveXover = "Active &x-over";
inline constexpr const char* SEditSpeaker = "Edit Speaker...";
} // namespace FrameMainStr
