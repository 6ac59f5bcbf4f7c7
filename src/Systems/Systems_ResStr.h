#pragma once

// The texts of the systems library, verbatim (read through ResStr).

namespace SysStr {
inline constexpr const char* SDrawGLAnnotation = "x=%s, y=%s, z=%s;  horiz=%s, vert=%s";
inline constexpr const char* SCannotLinkArrayElement = "Cannot link array-element to prototype (ID=%s)";
inline constexpr const char* SSetupMissing = "Setup Missing";
inline constexpr const char* SMaxUnitsExceeded =
    "The max allowed total number of speaker units\r\nwill be exceeded after adding more items.\r\nLimits of current configuration:";
inline constexpr const char* SSystemNotSupported = "This system is not supported in this version.";
inline constexpr const char* SUnknownPrototype = "Unknown prototype";
inline constexpr const char* SAltListLegend = "%s  [%s]";
inline constexpr const char* SWxmSetup = "Setup = %s";
inline constexpr const char* SWxmSetupBottom = "Setup bottom = %s";
inline constexpr const char* SWxmSetupTop = "Setup top    = %s";
inline constexpr const char* SPrintConfiguration = "Configuration = %s";
inline constexpr const char* SPrintQtySpeakers = "Qty speakers  = %d";
inline constexpr const char* SPrintMounting = "Mounting      = %s";
inline constexpr const char* SPrintRadiation = "Radiation     = %s";
inline constexpr const char* SCombiConfigIncomplete =
    "The combination \"%s\" has no LF or no HF cabinet in its configuration %s.";
inline constexpr const char* SCombiConfigMissing = "The combination \"%s\" has no configuration %s.";
inline constexpr const char* SKdPrintReverse = "Arrangement   = reverse";
inline constexpr const char* SKdPrintCrossOver = "Cross-Over    = %s";
inline constexpr const char* SKdPrintCrossOverSub = "Cross-Over Sub= %s";
} // namespace SysStr
