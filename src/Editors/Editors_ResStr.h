#pragma once
// The texts of the system editor windows.

namespace EditorStr {
inline constexpr const char* SCoincide =
    "The new speaker would coincide with another system (%s)\r\nPlease check offset parameters.";
inline constexpr const char* SCaption = "System - %s";
} // namespace EditorStr
