#pragma once

// Text placement by the Windows text-alignment flags: the reference point of
// a text is its left, right or centre on its top, bottom or baseline.

#include <QString>

#include <cstdint>

class QPainter;

inline constexpr uint32_t TA_NOUPDATECP = 0;
inline constexpr uint32_t TA_UPDATECP = 1; ///< has no meaning here: painters keep no current position
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;

/// Writes the text in the painter's font and pen with its reference point,
/// chosen by the flags, at (x, y).
void TextOutWithAlign(QPainter& aCanvas, int x, int y, uint32_t aFlags, const QString& aText);
