/*
 * Holds the fixed texts of the systems library as constant strings, some of them patterns that are
 * filled in by Format. The number, order and type of the placeholders are a contract with the
 * calling code, so a changed pattern needs its callers changed as well. The label tables at the
 * end are addressed by position.
 */
#pragma once

// The texts of the systems library, verbatim (read through ResStr).

namespace SysStr {
inline constexpr const char* SDrawGLAnnotation = "x=%s, y=%s, z=%s;  horiz=%s, vert=%s";
inline constexpr const char* SCannotLinkArrayElement = "Cannot link array-element to prototype (ID=%s)";
inline constexpr const char* SSetupMissing = "Setup Missing";
inline constexpr const char* SMaxUnitsExceeded =
    "The max allowed total number of speaker units\r\nwill be exceeded after adding more items.\r\nLimits of current configuration:";
// Serves both as the notice of the factory and as the exception text there and in
// TKPSystemAlt::Create_System.
inline constexpr const char* SSystemNotSupported = "This system is not supported in this version.";
inline constexpr const char* SUnknownPrototype = "Unknown prototype";
// Get_ListLegend passes the system's name first and the prototype's name second.
inline constexpr const char* SAltListLegend = "%s  [%s]";
inline constexpr const char* SWxmSetup = "Setup = %s";
// Blanks pad this label and the next to the same width, so their equals signs line up in a
// fixed-width font.
inline constexpr const char* SWxmSetupBottom = "Setup bottom = %s";
inline constexpr const char* SWxmSetupTop = "Setup top    = %s";
// The print labels from here on are padded to 14 characters before the equals sign, those of the
// Kd arrays further down included; a new label needs the same width to stay in the column.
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
/// The configurations of the combination arrays, by their configuration types.
inline constexpr const char* SCombiLabels_eTq[] = {"eTq6 + NJ400",  "eTq8 + NJ400", "eTq8 + NJ600",
                                                   "eTq10 + NJ600", "eTq10 + NJ18", "eTq12 + NJ18"};
// An entry's position is its configuration number, so inserting or reordering entries would attach
// labels to the wrong configurations.
inline constexpr const char* SCombiLabels_HP[] = {"H12 + G15",   "H15 + G18",   "H18 + G18",   "H18 + G20",
                                                  "H12 + 2xG15", "H15 + 2xG18", "H18 + 2xG18", "H18 + 2xG20"};
inline constexpr const char* SCombiLabels_VPF[] = {"K210", "2xK210", "V218 + K210", "G20 + V218 + K210"};
inline constexpr const char* SCombiLabels_VPS[] = {
    "2xG20 + V218 + K210",
    "2xG20 + V218 + 2xK210",
    "4xG20 + 2xV218 + 2xK210 W (left)",
    "4xG20 + 2xV218 + 2xK210 W (right)",
    "4xG20 + 2xV218 + 2xK210 H (left)",
    "4xG20 + 2xV218 + 2xK210 H (right)"};
} // namespace SysStr
