#pragma once

// The texts of the map calculation, verbatim (read through ResStr).

namespace CalcStr {
inline constexpr const char* SMissingSpeakers = "Missing speakers for SPL calculation.";
inline constexpr const char* SAllSpeakersMuted = "No SPL calculation possible because all speakers muted";
inline constexpr const char* SInvalidContourMesh = "Invalid contour mesh";
inline constexpr const char* SProcessAborted = "The process has been aborted";
} // namespace CalcStr
