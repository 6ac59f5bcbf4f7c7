#pragma once

// User-facing texts of the draw elements, exactly as the program shows them.
// Patterns such as "%s" are filled in with Format().

namespace DrawStr {
inline constexpr const char* SPositionPrefix = "Position: ";
inline constexpr const char* SLaserPoint = "Laser point:";
inline constexpr const char* SLaserPointInfinite = " (infinite)";
/// "Laser point:" and the three coordinates of the hit point.
inline constexpr const char* SLaserPointXYZ = "%s x=%s, y=%s, z=%s";
} // namespace DrawStr
