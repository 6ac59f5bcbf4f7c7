#pragma once

// What the speaker positions table computes without a window: the change
// kind each column reports, which cells take input, the text of a cell,
// the check of a typed value against the product's ranges and the writing
// of a value into the system. Rows count from 0 here; the table's heading
// is its header.

#include "KP_Utils.h"

#include <QString>

#include <cstdint>

class TKPGroupSpeakersList;
class TKPSystemBase;

/// The columns of the positions table.
enum TKPPosGridColumns : int32_t {
    pgc_Index, pgc_Name, pgc_X, pgc_Y, pgc_Z, pgc_HorAngle, pgc_VertAngle,
    pgc_Attenuation, pgc_DelayTime, pgc_DelayDistance, pgc_Mute, pgc_Zone
};

/// The change an edit of the column reports: name 2, position 3 (x, y, z),
/// rotation 4 (both angles), electronics 7 (attenuation, delays, mute),
/// zone membership 12; nothing for the index column and any other.
TKPParamChangeTypes PosColumnChangeType(int32_t aColumn);

/// The delay column that is not used for input (greyed, not editable).
int32_t PosGridOtherDelayColumn(TKPDelaySpecTypes aInput);

/// The cell takes input: never while a map runs, never the index column;
/// the vertical angle only without a fixed one; the delay time only while
/// delays are entered as time, the distance only while they are entered
/// as distance.
bool PosCellEditable(const TKPSystemBase& aSystem, int32_t aColumn, TKPDelaySpecTypes aInput);

/// The system's electronics with both delays given as aInput takes them in
/// (the system is not changed).
TKPElectronicsRec PosGridElectronics(const TKPSystemBase& aSystem, TKPDelaySpecTypes aInput);

/// The text of a cell of the system on row aRow (0-based): "%d-%s" with the
/// row number and the short product name, the name, numbers with at most
/// two decimals, the delay time in ms, the zone's name; the mute column
/// shows no text.
QString PosCellText(const TKPSystemBase& aSystem, int32_t aRow, int32_t aColumn, TKPDelaySpecTypes aInput,
                    const TKPGroupSpeakersList* aZones);

/// Why a typed value cannot go into the column (position, angles,
/// electronics); empty when it can. The bounds are inclusive.
QString PosCellCheck(const TKPSystemBase& aSystem, int32_t aColumn, const QString& aText);

/// Writes a number into column 2 to 9 of the system (a delay recomputes
/// the other delay value). With aCompare a value equal to the stored one
/// changes nothing. True when the system changed.
bool PosCellApplyValue(TKPSystemBase& aSystem, int32_t aColumn, double aValue, bool aCompare);

/// The range a spin editor of the column keeps to, and its step.
TMinMaxRec PosCellSpinRange(const TKPSystemBase& aSystem, int32_t aColumn);
double PosCellSpinStep(int32_t aColumn);
