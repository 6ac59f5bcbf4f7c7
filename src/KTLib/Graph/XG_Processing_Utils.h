#pragma once

// Conversion of stored curve values into the value kinds a graph shows (the
// Bode types), the weights of a processing window, and the cut of a curve to
// an index range with exact points at the window's bounds.

#include "W_Utils.h"
#include "XG_Utils.h"

#include <cstdint>

class TCurveDataBase;

/// A real value as the value kind: |x| for the amplitude kinds, its level
/// (20 log10 |x|, -400 at or below 1e-20, halved for power quantities) minus
/// aLevelRefdB for the level kinds, x itself for the others.
double RealToBodeType(bool aIs10LogLevel, double aLevelRefdB, TBodeTypes aBodeType, double x);
/// A complex value as the value kind; the phase in degrees, the pair kinds
/// give (magnitude or level, phase), btComplex the value itself.
Complex ComplexToBodeType(bool aIs10LogLevel, double aLevelRefdB, TBodeTypes aBodeType, const Complex& z);
/// ComplexToBodeType for a vector value, else (RealToBodeType (z.x), 0).
Complex ValueToBodeType(bool aIsVector, bool aIs10LogLevel, double aLevelRefdB, TBodeTypes aBodeType,
                        const Complex& z);

/// The raised cosine from 0 at x = a to 1 at x = b.
double ProcWinTaper(double a, double b, double x);
/// The weight of one edge of a processing window at x: the rising edge
/// (pwst_Up) from a to b or the falling edge (pwst_Down) from a to b. A
/// cosine edge without width acts as a step. pwst_Both raises EKTSystem 224.
double ProcWinWeightSide(double a, double b, double x, TProcWinSideTypes aSide, TProcWinTypes aWinType);
/// The weight of a window with both edges: 0 outside [a1, b2], the rising
/// edge from a1 to b1, the falling edge from a2 to b2 (winning where they
/// overlap), 1 between.
double ProcWinWeightBoth(double a1, double b1, double a2, double b2, double x, TProcWinTypes aWinType1,
                         TProcWinTypes aWinType2);

/// Keeps the points ai1 .. ai2 of the curve and adds an interpolated point at
/// each bound of axRange that falls between points (aimin, aimax: the first
/// and last index of the whole curve). Negative indexes empty the curve. The
/// curve passes Check_Curve in every case.
void CutCurveToRange(const TMinMaxRec& axRange, int32_t ai1, int32_t ai2, int32_t aimin, int32_t aimax,
                     TCurveDataBase* aCD);
