#pragma once

// Automatic range rounding: turns the range of an axis into the range and
// step of its grid (its raster), rounding linear ranges to whole steps and
// logarithmic ones to decade mantissas, octave bands or powers of a ratio;
// the special automatic ranges (symmetric, zero-based, fixed level span,
// fixed decades); the range plus log gap by which an axis keeps one range for
// linear and logarithmic display; widening by one step; the iso grid of an
// ordinate that follows the abscissa.
//
// All routines are pure functions of their arguments and keep no state, so
// any thread may call them (ZeroBasedRange runs in the map calculation).
// A range that is not valid for its axis type gives the empty range (0, 0)
// or stays unchanged. Dir is +1 to round a range's maximum up and -1 to round
// its minimum down; a negative value has its magnitude rounded the other way,
// so that the range still widens.

#include "W_Utils.h"
#include "XG_Utils.h"

// ---------------------------------------------------------------- range, log gap and widening

/// The shown range: the range itself on linear axes, from the log gap's max
/// to the range's max on positive logarithmic axes, from the range's min to
/// the log gap's min on negative ones (the empty range when that is not valid).
TMinMaxRec RangeWithLogGap(TAxisTypes AxisType, const TMinMaxRec& Range, const TMinMaxRec& LogGap);
/// The inverse of RangeWithLogGap: stores a shown range; the other ends keep
/// their values.
void SplitRangeToLogGap(TAxisTypes AxisType, const TMinMaxRec& Value, TMinMaxRec& Range, TMinMaxRec& LogGap);
/// Gives a log gap that is no valid linear range the logarithmic lower limit
/// that the range allows.
void CompleteLogGap(const TMinMaxRec& Range, TMinMaxRec& LogGap);
/// Widens the shown range by one step: 5 % at each end on linear axes; on
/// logarithmic axes by a factor that grows with the span (2 for 20 times).
void WidenAxisRange(TAxisTypes AxisType, TMinMaxRec& Range, TMinMaxRec& LogGap);
/// A range from 0 to the rounded far end ((0, 1) or (-1, 0) at least), or
/// (-1, 1) for a range that holds 0.
void ZeroBasedRange(TMinMaxRec& R);
/// The span in decades (octaves) of a logarithmic range; 0 otherwise.
double AxisRangeDecades(TAxisTypes AxisType, const TMinMaxRec& R);
double AxisRangeOctaves(TAxisTypes AxisType, const TMinMaxRec& R);

// ---------------------------------------------------------------- iso grid

/// The iso factor of the pair of axis kinds is set (above 0).
bool IsoFactorSet(TAxisTypes xAxisType, TAxisTypes yAxisType, const TIsoGridRec& IsoGrid);
/// The y range that keeps the stored iso factor for the x range on a graph
/// rectangle of the size; the empty range when none applies or the
/// arithmetic fails.
TMinMaxRec IsoRangeFromX(TAxisTypes xAxisType, TAxisTypes yAxisType, const TMinMaxRec& xRange,
                         const TMinMaxRec& yRange, QPoint Size, const TIsoGridRec& IsoGrid);
/// Stores the current ratio of y units per pixel to x units per pixel as the
/// iso factor of the pair.
void CalcIsoFactor(TAxisTypes xAxisType, TAxisTypes yAxisType, const TMinMaxRec& xRange, const TMinMaxRec& yRange,
                   QPoint Size, TIsoGridRec& IsoGrid);

// ---------------------------------------------------------------- raster of a range record

/// Fills RE.RR (the grid range) and the step of RE.Step from RE.R.
void CalcGraphRangeRaster(TGraphRangeRec& RE);
void CalcRasterLinear(const TGraphRangeRec& RE, TMinMaxRec& R, double& StepLin);
void CalcRasterLog(const TGraphRangeRec& RE, TMinMaxRec& R, double& Ratio, TGraphStepLogTypes& StepLog,
                   TMaximizingTypes MaxType);
/// The symmetric, zero-based and fixed-level automatic ranges of linear-stepped axes.
void AutoRangeSpecial(TMaximizingTypes MaxType, const TGraphRangeRec& RE, TMinMaxRec& R, double& StepLin);
/// Keeps the end farther from zero and puts the other Decades away from it.
void ApplyFixedDecades(TAxisTypes AxisType, double Decades, TMinMaxRec& R);
/// Narrows a grid range G on the step grid to the neighbourhood of the shown range R.
void AlignGridRangeToStep(const TMinMaxRec& R, double Step, TMinMaxRec& G);

// ---------------------------------------------------------------- helpers

/// The manual step in the manual and exact modes, else a nice step for the
/// span; never 0.
void ChooseLinearStep(TRoundingModeTypes RoundingMode, double ManualStep, double Span, TUnitTypes UnitType,
                      double& StepLin);
void RoundRangeToStep(double Step, TMinMaxRec& R);
void SymmetricRange(TMinMaxRec& R);
void ZeroBasedStepRange(double Step, TMinMaxRec& R);
void RoundUpToStep(double Step, double& X);
/// The default raster of a logarithmic axis for a span in decades.
void DefaultLogStep(double Decades, TAxisTypes AxisType, double& Ratio, TGraphStepLogTypes& StepLog);
/// Rounds a valid logarithmic range outward to the raster; EKTSystem 29 when
/// the raster is not set for the axis type.
void RoundLogRange(TAxisTypes AxisType, double Ratio, TGraphStepLogTypes StepLog, TMinMaxRec& R);
double RoundLogDecade(TGraphStepLogTypes StepLog, int32_t Dir, double Value);
double RoundOctaveBand(TGraphStepLogTypes StepLog, int32_t Dir, double Value);
double RoundRatioPower(double Ratio, int32_t Dir, double Value);
