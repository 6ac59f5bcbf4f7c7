#pragma once

// The labels and row colours of the speaker positions grid: twelve columns
// (number, product, x, y, z, horizontal and vertical angle, attenuation,
// delay time, delay distance, mute, zone), the numeric ones headed with
// their unit, and the delay column that is not used for input greyed.

#include <cstdint>

class QTableWidget;

/// The columns of the positions grid.
inline constexpr int32_t PositionsGridColumns = 12;

/// Gives the grid its twelve columns and their headers; the headers of
/// columns 2 to 9 carry their unit on a second line: the length unit,
/// "degree", "dB" or "ms".
void SetPositionsGridHeaders(QTableWidget& aGrid);
/// Greys the delay cell of the row that is not used for input: the delay
/// distance for delay type 0 (time), the delay time for type 1 (distance);
/// the other delay cell gets the grid's base colour. Other types change
/// nothing.
void ColorPositionsGridRow(QTableWidget& aGrid, int32_t aDelayType, int32_t aRow);
