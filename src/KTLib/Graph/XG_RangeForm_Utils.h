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

/// The automatic range of a value axis from the extrema of its data in
/// aRE.R (axis type aRE.AxisType; aRE.R is made usable for logarithmic
/// types on the way): special, linear or logarithmic raster by MaxType, then
/// adjusted against the range the axis shows now (aCurrent.R, when valid
/// for aCurrent.AxisType). Without a usable range, the current range (or
/// 0..0). Lin, Ratio and StepLog come in as the current step and leave as
/// the step found.
TMinMaxRec AutoRangeFromExtrema(TMaximizingTypes MaxType, TGraphRangeRec& aRE, const TGraphRangeRec& aCurrent,
                                double& Lin, double& Ratio, TGraphStepLogTypes& StepLog);

/// The default automatic range of a value axis: fixed decades on any
/// logarithmic type; on linear-stepped types by value kind: symmetric for
/// real, imaginary, phase and complex, zero based for amplitudes, a fixed
/// level span for levels, the full range for magnitudes.
TMaximizingTypes GetAutoRangeMaxType(TAxisTypes AxisType, TBodeTypes BodeType);
/// The kind a maximizing button asks for on an axis without iso grid:
/// 0 full, 1 min (shifting: min shift), 2 max (max shift), others full.
TMaximizingTypes GetMaxType(bool IsShifting, int32_t Button);
/// The same for axes with a fourth button (-1: the axis' default kind); an
/// iso grid counts as shifting.
TMaximizingTypes GetMaxTypeEx(TAxisTypes AxisType, TBodeTypes BodeType, TGraphIsoModeTypes IsoMode, bool IsShifting,
                              int32_t Button);
/// The caption of the fourth button: "&Sym", "0..M&ax", "F&ixed" or empty.
QString GetFixedButtonCaption(TAxisTypes AxisType, TBodeTypes BodeType);

/// The range summary of a value axis: the duration on a date axis, "Range
/// = " and the span with the legend's decimals and unit on other
/// linear-stepped axes, "Decades = " and, on a second line, "Octaves = " on
/// logarithmic ones (decimals, no unit).
QString RangeInfoStr(const TGraphRangeRec& Rec);
/// The summary of an abscissa: "Range = " on linear-stepped axes (a date
/// axis too), "Decades = " on logarithmic ones and with WithOctaves the
/// octaves on a second line.
QString RangeInfoStrX(const TGraphRangeRec& Rec, bool WithOctaves);
