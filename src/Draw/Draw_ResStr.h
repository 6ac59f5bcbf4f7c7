#pragma once

// User-facing texts of the draw elements, exactly as the program shows them.
// Patterns such as "%s" are filled in with Format().

namespace DrawStr {
inline constexpr const char* SPositionPrefix = "Position: ";
inline constexpr const char* SLaserPoint = "Laser point:";
inline constexpr const char* SLaserPointInfinite = " (infinite)";
/// "Laser point:" and the three coordinates of the hit point.
inline constexpr const char* SLaserPointXYZ = "%s x=%s, y=%s, z=%s";
/// The label of one selected system that is muted.
inline constexpr const char* SLabelMute = "%s (mute)";
inline constexpr const char* SNumSelectedItems = "Num selected items = %d";
inline constexpr const char* SNoRenderingContext = "FGLRC = 0";
/// The value readout at the pointer: the element's text or its value, and the point.
inline constexpr const char* SSPLPickText = "%s    at  %.3g, %.3g, %.3g";
inline constexpr const char* SSPLPickValue = "%.3g    at  %.3g, %.3g, %.3g";
} // namespace DrawStr
