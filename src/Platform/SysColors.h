#pragma once

// Windows-style colour values as the programs store them: 0x00BBGGRR for a
// plain colour, 0x80000000 | n for the desktop's system colour number n
// (0 scroll bar ... 30 menu bar, in the numbering of the Windows desktop).

#include <QColor>
#include <cstdint>

inline constexpr uint32_t SysColorFlag = 0x80000000u;

// The system colour numbers the programs name.
inline constexpr int SysColorWindow = 5;
inline constexpr int SysColorWindowText = 8;
inline constexpr int SysColorHighlight = 13;
inline constexpr int SysColorHighlightText = 14;
inline constexpr int SysColorBtnFace = 15;
inline constexpr int SysColorGrayText = 17;

inline constexpr bool IsSystemColor(uint32_t c) { return (c & 0xFF000000u) == SysColorFlag; }
inline constexpr uint32_t SystemColor(int index) { return SysColorFlag | (uint32_t(index) & 0xFFu); }

/// A system colour resolved to its RGB value: from the application's palette
/// while a GUI application exists, else from the classic desktop defaults.
/// Every other value is returned unchanged.
uint32_t ColorToRGB(uint32_t c);

inline constexpr uint8_t GetRValue(uint32_t c) { return uint8_t(c & 0xFF); }
inline constexpr uint8_t GetGValue(uint32_t c) { return uint8_t((c >> 8) & 0xFF); }
inline constexpr uint8_t GetBValue(uint32_t c) { return uint8_t((c >> 16) & 0xFF); }
inline constexpr uint32_t RGBToColor(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

/// The opaque QColor of a colour value (system colours resolved).
QColor ColorToQColor(uint32_t c);
/// The colour value of a QColor (its alpha is dropped).
uint32_t QColorToColor(const QColor& c);
