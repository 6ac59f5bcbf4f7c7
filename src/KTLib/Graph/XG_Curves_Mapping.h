#pragma once

// Values to pixels by axis type: single values, one curve as a polyline of a
// Cartesian or polar graph, and a whole curve list sampled onto the value
// grid of a colour map (at most one row per pixel row and one column per
// pixel column, with edge rows and columns where the data reach beyond the
// shown ranges). Pixel results are limited to -32000 .. 32000.

#include "W_Utils.h"
#include "XG_Utils.h"

#include <QPoint>

#include <vector>

class TCurveDataBase;
class TCurveDataGraph;
class TCurveDataListGraph;

/// x onto [aRect.Left, aRect.Right]; aRect.Left when not convertible.
int32_t MapXToPixel(TAxisTypes aAxisType, double x, const TMinMaxRec& aRange, double aLigShift, const TIntRect& aRect);
/// y onto [aRect.Top, aRect.Bottom] backwards (max at the top); aRect.Bottom
/// when not convertible.
int32_t MapYToPixel(TAxisTypes aAxisType, double y, const TMinMaxRec& aRange, double aLigShift, const TIntRect& aRect);
/// The same onto [0, W] and, backwards, [0, H]; fallbacks 0 and H.
int32_t MapXToGridPixel(TAxisTypes aAxisType, double x, const TMinMaxRec& aRange, double aLigShift, TWHRec aSize);
int32_t MapYToGridPixel(TAxisTypes aAxisType, double y, const TMinMaxRec& aRange, double aLigShift, TWHRec aSize);

/// The pixel of the value origin (0, 0), limited to the rectangle.
QPoint MapOriginToPixel(const TIntRect& aRect, const TMinMaxRec& axRange, const TMinMaxRec& ayRange,
                        double axLigShift, double ayLigShift, TAxisTypes axAxisType, TAxisTypes ayAxisType);

/// One curve component (1 real, 2 imaginary part of the value as aBodeType)
/// as a polyline: the points inside the x range (narrowed by the curve's
/// processing window), at most one per pixel column besides the first and
/// last, rows limited to aClipRect. aPoints must hold the curve's point
/// count; aCount 0 when nothing maps.
void MapCurveToPixelsCartesian(const TIntRect& aRect, const TIntRect& aClipRect, const TMinMaxRec& axRange,
                               const TMinMaxRec& ayRange, double axLigShift, double ayLigShift,
                               TAxisTypes axAxisType, TAxisTypes ayAxisType, TBodeTypes aBodeType, int32_t aComponent,
                               const TCurveDataGraph& aCurve, std::vector<QPoint>& aPoints, int32_t& aCount);
/// One point per curve point around the polar centre: the abscissa an angle
/// in degrees (0 up, counter-clockwise), the value onto radii 0.02 R .. R.
void MapCurveToPixelsPolar(const TIntRect& aClipRect, const T4Point& aPolar, const TMinMaxRec& aRange,
                           double aLigShift, TAxisTypes aAxisType, TBodeTypes aBodeType, int32_t aComponent,
                           const TCurveDataBase& aCurve, std::vector<QPoint>& aPoints);

/// Samples the curve list (one curve a row at its y) onto aMap, which must
/// be allocated for every row and column it can receive; rows from the
/// bottom, columns from the left; exceptions end the fill silently.
void MapCurvesToGrid(const TIntRect& aRect, const TMinMaxRec& axRange, const TMinMaxRec& ayRange, double axLigCenter,
                     double ayLigCenter, TAxisTypes axAxisType, TAxisTypes ayAxisType, TBodeTypes aBodeType,
                     const TCurveDataListGraph& aCDs, TContourMapRec& aMap);
