#pragma once

// What the range dialogs of the graphs and the axes share about automatic
// ranges: an automatically found range is turned into the range that the
// chosen kind of automatic ranging asks for, measured against the range the
// axis showed before.

#include "W_Utils.h"
#include "XG_Utils.h"

/// Adjusts the automatic range NewRange against PrevRange, the range the axis
/// showed so far (callers pass it only when it is valid for AxisType):
/// max_Min keeps the previous maximum, max_Max the previous minimum; the
/// shift and anchored kinds keep the previous span or centre and anchor the
/// new one at an end (ratios of the ends instead of differences on
/// logarithmic axes, where the shift and symmetric kinds leave the range as
/// found). max_Full and the kinds from max_Full_SymRange on leave it unchanged.
void AdjustAutoRange(TMaximizingTypes MaxType, TAxisTypes AxisType, const TMinMaxRec& PrevRange,
                     TMinMaxRec& NewRange);
