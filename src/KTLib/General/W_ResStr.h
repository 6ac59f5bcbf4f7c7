#pragma once

// User-facing texts of the general library, exactly as the program shows them.
// Patterns such as "%d" and "%s" are filled in with Format().

namespace WStr {
inline constexpr const char* SSystemError = "System error at \"%d\"";
inline constexpr const char* SProcessAborted = "The process has been aborted";
} // namespace WStr
