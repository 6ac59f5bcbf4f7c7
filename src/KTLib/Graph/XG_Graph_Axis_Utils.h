#pragma once

// Axis steps, ticks and contour levels: the per-Bode-type arrays the value
// axes keep, the texts of tick labels and axis captions, the grid-line values
// of an axis range with their pixels (linear, date, ratio and decade axes),
// the grid level of each line, the mapping of a coupled second ordinate, and
// the contour levels of a colour map.
//
// Grid lists. The computations fill arrays that the caller has sized: Values
// and, when given (not null), the pixels, positions (unrounded distances in
// pixels from the start of the axis) and level or tag arrays. The capacity is
// the length of Values (the axes allocate 210; a shorter optional array
// lowers it). Count is the number of entries stored. Full is written after
// every stored entry, true once Count has reached the capacity, and the
// computation then stops at once; it is not written when nothing is stored,
// so the caller clears it first. Every run of candidates is bounded by 10000.
//
// All routines are free functions of their arguments; the only data is the
// read-only mantissa table.

#include "W_Utils.h"
#include "XG_Utils.h"

#include <array>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------- types

/// Which contour levels of a colour map are rendered: all, those below Value,
/// or those below the range maximum minus |Value|.
struct TContourRenderLevelRec
{
    TContourRenderLevelTypes RenderLevelType = crl_All;
    double Value = 0;
};

/// One entry per Bode type (btReal .. btLevelPhase).
using TAxisRangeArr = std::array<TMinMaxRec, BodeTypeCount>;
/// The ten positions of an axis' range memory.
using TAxisPrevRangeArr = std::array<TMinMaxRec, 10>;
/// Position in the range memory, then Bode type.
using TAxisPrevRangeMat = std::array<TAxisRangeArr, 10>;
using TAxisStepArr = std::array<TGraphStepRec, BodeTypeCount>;
using TAxisTypeArr = std::array<TAxisTypes, BodeTypeCount>;
using TIsoGridArr = std::array<TIsoGridRec, BodeTypeCount>;
using TContourRenderLevelArr = std::array<TContourRenderLevelRec, BodeTypeCount>;
using TGridLevelTypeArr = std::vector<TGraphGridLevelTypes>;

/// The decimal logarithm of a decade mantissa and its level: 0 the decades,
/// 1 the steps 2 and 5, 2 the other whole mantissas, 3 the half steps.
struct TLogMantissaRec
{
    double LogValue = 0;
    int32_t Level = 0;
};
using TLogMantissaTable = std::array<TLogMantissaRec, 14>;
/// Mantissas 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 7, 8, 9, 10.
extern const TLogMantissaTable LogMantissaTable;

// ---------------------------------------------------------------- texts

/// The tick label of Value x Factor on an axis whose range is R: a mantissa
/// with Decimals decimals and an exponent that is a multiple of 3, shown as a
/// prefix letter ("2.5k") with IsEng or as "e3" without. "0" ("0 " with
/// IsEng) for 0 and for values too small for the range, "xxx " for a range of
/// no size and for magnitudes above 1e15.
QString FormatAxisNumber(int32_t Decimals, bool IsEng, TAxisTypes AxisType, const TMinMaxRec& R, double Value,
                         double Factor);
/// FormatAxisNumber with the decimals, engineering flag, axis type and range
/// of the record.
QString FormatAxisValue(const TGraphRangeRec& RE, double Value, double Factor);
/// Kind 0: the year, 1: the short month name, 2: the day of the month; other
/// kinds: empty.
QString FormatDateAxisLabel(double Value, int32_t Kind);
/// 2 N / 3 rounded by the multiply-divide.
int32_t TwoThirds(int32_t N);
bool HasGridTicks(TGridStyleTypes GridStyle);
QString GridErrorText(bool Flag);
/// "Level", "Level + Phase" or the name of the Bode type.
QString ValueKindCaption(TBodeTypes BodeType);
/// The caption of a value axis in one line: legend text, value kind and unit.
QString FormatAxisCaption(bool GridError, bool HideUnit, bool UnitFirst, bool AllScalar, bool ShowValueKind,
                          TBodeTypes BodeType, TUnitBracketTypes Bracket, const TGraphLegendFormatRec& Format);
/// The same caption as the legend text (Text1) and the unit and value-kind
/// part (Text2), for captions on two lines.
void FormatAxisCaptionParts(bool GridError, bool HideUnit, bool UnitFirst, bool AllScalar, bool ShowValueKind,
                            TBodeTypes BodeType, TUnitBracketTypes Bracket, const TGraphLegendFormatRec& Format,
                            QString& Text1, QString& Text2);
/// The caption from the legend text and the unit only.
QString FormatAxisUnitCaption(bool GridError, bool UnitFirst, bool IsDate, TUnitBracketTypes Bracket,
                              const TGraphLegendFormatRec& Format);
/// As FormatAxisUnitCaption with the legend text first (the x caption).
QString FormatLegendUnitCaption(bool GridError, bool IsDate, TUnitBracketTypes Bracket,
                                const TGraphLegendFormatRec& Format);
QString ContourLevelErrorText(bool Flag);

// ---------------------------------------------------------------- grid values

/// The pixel of a distance Pos from the start of the axis: Dir 0 for
/// horizontal axes (pixels grow with the value), 1 for vertical ones; the
/// negative logarithmic types run the other way. True when the pixel lies in
/// PixMin .. PixMax; another Dir leaves Pix as it is.
bool GridValueToPixel(TAxisTypes AxisType, int32_t Dir, double PixMin, double PixMax, double Pos, int32_t& Pix);
/// Grid lines of a linear-stepped axis on whole multiples of Step (counted
/// from 0 when R holds 0); R is the shown range, G the grid range to visit.
void CalcGridValues(TAxisTypes AxisType, const TMinMaxRec& R, const TMinMaxRec& G, double Step, double PixMin,
                    double PixMax, int32_t Dir, int32_t& Count, bool& Full, TZahlVector& Values,
                    TIntegerVector* Pixels, TZahlVector* Positions);
/// Grid lines of a date axis on years, months or days by the span, with their
/// levels (main: 1 January, sub 1: first of a month, sub 2: other days).
void CalcDateGridValues(const TMinMaxRec& R, double PixMin, double PixMax, int32_t Dir, int32_t& Count, bool& Full,
                        TZahlVector& Values, TIntegerVector* Pixels, TGridLevelTypeArr* Levels);
/// Grid lines of a ratio axis on whole powers of Ratio.
void CalcRatioGridValues(TAxisTypes AxisType, const TMinMaxRec& R, const TMinMaxRec& G, double Ratio, double PixMin,
                         double PixMax, int32_t Dir, int32_t& Count, bool& Full, TZahlVector& Values,
                         TIntegerVector* Pixels, TZahlVector* Positions);
/// Scales a range of magnitude below 1 so that its end nearest to 0 lies
/// between 1 and 10; grid values are multiplied back by Factor.
void NormalizeLogRange(const TMinMaxRec& R, TMinMaxRec& Rn, double& Factor);
/// The logarithmic range LR of an axis (decimal for decade and octave types,
/// natural for ratio types; unchanged for others) and its whole decades.
void CalcLogAxisRange(TAxisTypes AxisType, const TMinMaxRec& R, TMinMaxRec& LR, double& Factor, int32_t& NDec);
/// How crowded the decade labels are (0 crowded .. 4 roomy).
void LogLabelDensity(bool LogDyn, double NDec, const TMinMaxRec& LR, int32_t AxisLength, int32_t Spacer,
                     int32_t& Density);
bool IsLogStepMantissa(TGraphStepLogTypes StepLog, int32_t Index);
/// Grid lines of a decade axis on the mantissas of the raster; LevelTags
/// receive the mantissa levels, Indexes the table indexes.
void CalcLogDecadeGridValues(TAxisTypes AxisType, TGraphStepLogTypes StepLog, const TMinMaxRec& LR, int32_t NDec,
                             double PixMin, double PixMax, int32_t Dir, int32_t& Count, bool& Full,
                             TZahlVector& Values, TIntegerVector* Pixels, TIntegerVector* LevelTags,
                             TIntegerVector* Indexes, TZahlVector* Positions);
void LogGridLineVisibility(int32_t Density, int32_t LevelTag, int32_t Index, int32_t NDec, bool& ShowLine,
                           bool& ShowLabel);
TGraphGridLevelTypes LogLevelToGridLevel(int32_t LevelTag);
TOctBandsTypes StepLogToOctBands(TGraphStepLogTypes StepLog);
/// Main lines on the even multiples of the step, sub-1 lines on the others.
TGraphGridLevelTypes LinearGridLevel(double V, double Step);
/// Main lines on the even powers of the ratio, sub-1 lines on the odd ones.
TGraphGridLevelTypes RatioGridLevel(double V, double Ratio);

/// The scale of an axis for AxisPixelToValue; outputs a type does not set
/// keep their values.
void PrepareAxisPixelScale(TAxisTypes AxisType, double PixMin, double PixMax, const TMinMaxRec& R, double LigShift,
                           double& Scale, double& Factor, double& LogMin, double& LigMin, double& LigK);
/// The value of the axis at position Pos of the other axis (the caller
/// multiplies it by the Factor of PrepareAxisPixelScale).
double AxisPixelToValue(TAxisTypes OtherAxisType, TAxisTypes AxisType, double Length, double Pos, double Scale,
                        double LinMin, double LogMin, double LigMin, double LigK, double LigShift);

// ---------------------------------------------------------------- contour levels

/// Count := round(span / Step) kept within 2 .. 100 (Step then recomputed);
/// false when the count had to be lowered.
bool FitContourLevelCount(const TMinMaxRec& R, double& Step, int32_t& Count);
/// The top of the rendered levels.
double ContourRenderTop(const TContourRenderLevelRec& RL, double Max);
/// The contour levels of a colour map, ascending; Overflow when the levels
/// do not fit (the colour-map graph allocates 100).
void CalcContourLevels(TAxisTypes AxisType, const TMinMaxRec& R, const TMinMaxRec& G, double Step,
                       const TContourRenderLevelRec& RL, int32_t& Count, bool& Overflow, TZahlVector& Levels);
