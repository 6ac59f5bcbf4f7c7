#pragma once

// User-facing texts of the graph library, exactly as the program shows them.

namespace XGStr {
// sources of curves (curve properties)
inline constexpr const char* SCurveSourceSystem = "System";
inline constexpr const char* SCurveSourceImported = "Imported";
inline constexpr const char* SCurveSourceCreated = "Created";
inline constexpr const char* SCurveSourceInterfaced = "Interfaced";

// rasters of logarithmic axes (range dialogs)
inline constexpr const char* SStepLogDec01 = "1, 2, 3, ...";
inline constexpr const char* SStepLogDec0125 = "1, 2, 5, ...";
inline constexpr const char* SStepLogDec10 = "1, 10, 100, ...";
inline constexpr const char* SStepLogOct1 = "Octave";
inline constexpr const char* SStepLogOct3 = "Octave 1/3";
inline constexpr const char* SStepLogOct6 = "Octave 1/6";
inline constexpr const char* SStepLogOct12 = "Octave 1/12";
inline constexpr const char* SStepLogOct24 = "Octave 1/24";

/// The twelve default curve colours: symbol ordinal, H, S, L per curve.
inline constexpr const char* SDefaultCurveHSLs =
    "1,0,160,120,4,160,160,120,2,80,80,120,3,200,80,120,5,80,0,0,7,40,240,160,6,120,240,120,8,20,240,120,"
    "9,180,240,120,10,140,240,120,11,220,240,120,0,60,240,120";
} // namespace XGStr
