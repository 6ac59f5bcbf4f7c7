/*
 * Turns axis values into pixels, and from those builds curve polylines and the value grid of a
 * colour map. The single-value mappers all go through MapForward, which gets a real position from
 * AxisValueToPos and hands it to ToPixel for rounding and limiting. The two curve mappers choose
 * one component of each complex value and write into a buffer owned by the caller. An EMathError
 * ends the work quietly, but with different results: the Cartesian mapper reports no points, the
 * polar one keeps the points already written, the grid keeps its finished rows.
 */
#include "XG_Curves_Mapping.h"

#include "W_Math0.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The range test must come before the rounding, because converting a NaN or a huge double to an
// integer is undefined. A usable position is then limited, so 100000.0 ends at PixelClamp, while
// the fallback is returned as given.
int32_t ToPixel(double pos, int32_t aFallback)
{
    if (!IsIntRange(pos)) return aFallback; // NaN and infinities too
    return static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(pos), -PixelClamp, PixelClamp));
}

// Direction 0 lets the position run from p0 to p1 with rising values, direction 1 the other way
// round, which the y mappers use because pixel rows count downwards.
int32_t MapForward(TAxisTypes t, double v, const TMinMaxRec& aRange, double aLig, int32_t p0, int32_t p1,
                   int aDirection, int32_t aFallback)
{
    const double pos = AxisValueToPos(v, t, aDirection, aRange, TMinMaxRec{double(p0), double(p1)}, aLig, LigScale);
    return ToPixel(pos, aFallback);
}

/// The value axis of a phase component is linear whatever the ordinate's type.
TAxisTypes ComponentAxisType(TAxisTypes t, TBodeTypes aBodeType, int32_t aComponent)
{
    // Only component 2 is tested, so a phase drawn as component 1 keeps the ordinate's own type.
    return aComponent == 2 && BodeTypeComponent(aBodeType, 2) == btPhase ? dat_lin : t;
}

double ComponentValue(const Complex& z, int32_t aComponent) { return aComponent == 1 ? z.x : z.y; }

} // namespace

int32_t MapXToPixel(TAxisTypes aAxisType, double x, const TMinMaxRec& aRange, double aLigShift, const TIntRect& aRect)
{
    return MapForward(aAxisType, x, aRange, aLigShift, aRect.Left, aRect.Right, 0, aRect.Left);
}

int32_t MapYToPixel(TAxisTypes aAxisType, double y, const TMinMaxRec& aRange, double aLigShift, const TIntRect& aRect)
{
    return MapForward(aAxisType, y, aRange, aLigShift, aRect.Top, aRect.Bottom, 1, aRect.Bottom);
}

int32_t MapXToGridPixel(TAxisTypes aAxisType, double x, const TMinMaxRec& aRange, double aLigShift, TWHRec aSize)
{
    return MapForward(aAxisType, x, aRange, aLigShift, 0, aSize.W, 0, 0);
}

int32_t MapYToGridPixel(TAxisTypes aAxisType, double y, const TMinMaxRec& aRange, double aLigShift, TWHRec aSize)
{
    return MapForward(aAxisType, y, aRange, aLigShift, 0, aSize.H, 1, aSize.H);
}

QPoint MapOriginToPixel(const TIntRect& aRect, const TMinMaxRec& axRange, const TMinMaxRec& ayRange,
                        double axLigShift, double ayLigShift, TAxisTypes axAxisType, TAxisTypes ayAxisType)
{
    // Zero often lies outside the shown range: with a linear abscissa of 20 to 120 it would land
    // left of the rectangle and is pulled to Left. The clamps need Left <= Right and Top <=
    // Bottom.
    const int32_t x = std::clamp(MapXToPixel(axAxisType, 0, axRange, axLigShift, aRect), aRect.Left, aRect.Right);
    const int32_t y = std::clamp(MapYToPixel(ayAxisType, 0, ayRange, ayLigShift, aRect), aRect.Top, aRect.Bottom);
    return {x, y};
}

void MapCurveToPixelsCartesian(const TIntRect& aRect, const TIntRect& aClipRect, const TMinMaxRec& axRange,
                               const TMinMaxRec& ayRange, double axLigShift, double ayLigShift,
                               TAxisTypes axAxisType, TAxisTypes ayAxisType, TBodeTypes aBodeType, int32_t aComponent,
                               const TCurveDataGraph& aCurve, std::vector<QPoint>& aPoints, int32_t& aCount)
{
    // Cleared first, so that each early return below leaves an empty polyline.
    aCount = 0;
    try {
        const TAxisTypes yType = ComponentAxisType(ayAxisType, aBodeType, aComponent);
        // The window narrows only this copy. The pixels are still computed from axRange, so the
        // curve does not shift or stretch when its window changes.
        TMinMaxRec r = axRange;
        if (!aCurve.Correct_Range_ProcWin(r) || !RangesOverlap(r, axRange)) return;
        int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
        if (!aCurve.CorrectRange(r, i1, i2, imin, imax)) return;
        int32_t count = 0, lastX = 0;
        for (int32_t i = i1; i <= i2; ++i) {
            const double x = aCurve.Get_xAxisValue(i);
            const int32_t px = MapXToPixel(axAxisType, x, axRange, axLigShift, aRect);
            if (px < aRect.Left || px > aRect.Right) continue;
            // Keeps the first point of a pixel column and drops the rest, except the last point of
            // the range, so that the line reaches its end. Columns 10, 10, 11, 11 with the last
            // point at i2 give 10, 11, 11.
            if (count > 0 && i != i2 && px <= lastX) continue;
            const double v = ComponentValue(aCurve.Get_Value_BodeType(aBodeType, i, false), aComponent);
            // Values beyond the ordinate range are moved to the clip edge instead of being left
            // out, so the line stays connected.
            const int32_t py = std::clamp(MapYToPixel(yType, v, ayRange, ayLigShift, aRect), aClipRect.Top,
                                          aClipRect.Bottom);
            // Grows a buffer that is too short but never trims a longer one; aCount, not the
            // vector's size, tells which entries are valid.
            if (size_t(count) >= aPoints.size()) aPoints.resize(size_t(count) + 1);
            aPoints[size_t(count++)] = QPoint(px, py);
            lastX = px;
        }
        aCount = count;
    } catch (const EMathError&) {
        // A half-mapped curve is dropped as a whole.
        aCount = 0;
    }
}

void MapCurveToPixelsPolar(const TIntRect& aClipRect, const T4Point& aPolar, const TMinMaxRec& aRange,
                           double aLigShift, TAxisTypes aAxisType, TBodeTypes aBodeType, int32_t aComponent,
                           const TCurveDataBase& aCurve, std::vector<QPoint>& aPoints)
{
    try {
        const TAxisTypes t = ComponentAxisType(aAxisType, aBodeType, aComponent);
        const double R = aPolar.R0;
        const int32_t n = aCurve.Get_NumPoints();
        // The max guards the conversion, since a negative count turned into size_t would ask for
        // an enormous buffer. A longer buffer keeps its old entries behind the n new ones.
        if (aPoints.size() < size_t(std::max(n, 0))) aPoints.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            const double v = ComponentValue(aCurve.Get_Value_BodeType(aBodeType, i, false), aComponent);
            // The range minimum lies at 2 % of the radius rather than in the centre: with R = 200
            // the values spread over radii 4 to 200.
            double r = AxisValueToPos(v, t, 0, aRange, TMinMaxRec{0.02 * R, R}, aLigShift, LigScale);
            // Values below the range may still move in to the centre, those above it stop at the
            // outer circle.
            r = std::clamp(r, 0.0, R);
            // Adding a quarter turn puts 0 degrees at the top: 0 gives cos 0 and sin 1, straight
            // up, and 90 gives cos -1, straight left.
            const double th = std::numbers::pi / 2 + aCurve.Get_xAxisValue(i) * std::numbers::pi / 180;
            const double dx = std::clamp(r * std::cos(th), -32000.0, 32000.0);
            const double dy = std::clamp(r * std::sin(th), -32000.0, 32000.0);
            int32_t px = aPolar.P.x() + int32_t(RoundHalfEven(dx));
            int32_t py = aPolar.P.y() - int32_t(RoundHalfEven(dy));
            // The lower half circle is limited at the clip's top edge, the other polar types at
            // its bottom edge.
            if (aPolar.PolarType == dpt_SemiLo) py = std::max(py, aClipRect.Top);
            else py = std::min(py, aClipRect.Bottom);
            aPoints[size_t(i)] = QPoint(px, py);
        }
    } catch (const EMathError&) {
        // the points written so far stay
    }
}

void MapCurvesToGrid(const TIntRect& aRect, const TMinMaxRec& axRange, const TMinMaxRec& ayRange, double axLigCenter,
                     double ayLigCenter, TAxisTypes axAxisType, TAxisTypes ayAxisType, TBodeTypes aBodeType,
                     const TCurveDataListGraph& aCDs, TContourMapRec& aMap)
{
    if (axRange.min >= axRange.max || aCDs.Get_NumCurves() == 0) return;
    try {
        const TWHRec size{aRect.Right - aRect.Left + 1, aRect.Bottom - aRect.Top + 1};
        const int32_t W = size.W, H = size.H;
        // The first curve's abscissae serve for the whole grid, so an index in colI must mean the
        // same x in each curve.
        const TCurveDataGraph* first = aCDs.Get_Curve(0);
        int32_t i1 = 0, i2 = 0, imin = 0, imax = 0, j1 = 0, j2 = 0, jmin = 0, jmax = 0;
        if (!first || !first->RangeToIndex(axRange, i1, i2, imin, imax)) return;
        if (!aCDs.RangeToIndex(ayRange, j1, j2, jmin, jmax)) return;
        // Data beyond the indices inside the range ask for an extra edge row or column: i1 = 3
        // with imin = 0 sets lead.
        const bool lead = imin < i1, trail = i2 < imax, bottom = jmin < j1, top = j2 < jmax;

        // one row per pixel row (the lowest curve wins), one column per pixel column
        std::vector<int32_t> rowJ, rowPy, colI, colPx;
        // Starting at H + 1 lets a curve on the bottom pixel row H pass. The strict comparison
        // then keeps the first of several curves on one row: rows 300, 300, 299 keep the first and
        // third.
        for (int32_t j = j1, last = H + 1; j <= j2; ++j) {
            const int32_t py = MapYToGridPixel(ayAxisType, aCDs.Get_yAxisValue(j, true), ayRange, ayLigCenter, size);
            if (py < last) rowJ.push_back(j), rowPy.push_back(last = py);
        }
        for (int32_t i = i1, last = -1; i <= i2; ++i) {
            const int32_t px = MapXToGridPixel(axAxisType, first->Get_xAxisValue(i), axRange, axLigCenter, size);
            if (px > last) colI.push_back(i), colPx.push_back(last = px);
        }
        const int32_t r0 = bottom ? 1 : 0, c0 = lead ? 1 : 0;
        const int32_t nRows = r0 + int32_t(rowJ.size()) + (top ? 1 : 0);
        const int32_t nCols = c0 + int32_t(colI.size()) + (trail ? 1 : 0);
        // a map allocated too small is left empty rather than overrun
        if (size_t(nRows) > aMap.z.size() || size_t(nRows) > aMap.y.size() || size_t(nCols) > aMap.x.size()) return;
        for (int32_t r = 0; r < nRows; ++r)
            if (aMap.z[size_t(r)].size() < size_t(nCols)) return;

        auto z = [&](int32_t r, int32_t c) -> double& { return aMap.z[size_t(r)][size_t(c)]; };
        const int32_t cLast = nCols - 1, rLast = nRows - 1;
        aMap.Cols = nCols;
        // columns: pixels and abscissae (the edge columns stand at the range ends)
        for (size_t m = 0; m < colI.size(); ++m) {
            aMap.Xp[size_t(c0) + m] = colPx[m];
            aMap.x[size_t(c0) + m] = first->Get_xAxisValue(colI[m]);
        }
        // Written without an offset, because c0 has already moved the data columns one place to
        // the right.
        if (lead) aMap.Xp[0] = 0, aMap.x[0] = axRange.min;
        if (trail) aMap.Xp[size_t(cLast)] = W, aMap.x[size_t(cLast)] = axRange.max;

        // Fills a row that has no curve of its own, with values interpolated at the ordinate y.
        auto interRow = [&](int32_t r, double y) {
            for (size_t m = 0; m < colI.size(); ++m)
                z(r, c0 + int32_t(m)) = aCDs.Get_InterValue_BodeType(aBodeType, colI[m], y).x;
            if (lead) z(r, 0) = aCDs.Get_InterValue_BodeType(aBodeType, axRange.min, y).x;
            if (trail) z(r, cLast) = aCDs.Get_InterValue_BodeType(aBodeType, axRange.max, y).x;
        };
        // Rows is raised only after a row is complete, so an exception never makes a half-filled
        // row count.
        aMap.Rows = 0;
        if (bottom) {
            aMap.Yp[0] = H;
            aMap.y[0] = ayRange.min;
            interRow(0, ayRange.min);
            aMap.Rows = 1;
        }
        for (size_t k = 0; k < rowJ.size(); ++k) {
            const int32_t r = r0 + int32_t(k);
            const TCurveDataGraph* cd = aCDs.Get_Curve(rowJ[k]);
            for (size_t m = 0; m < colI.size(); ++m)
                z(r, c0 + int32_t(m)) = aCDs.Get_CurveValue_BodeType(aBodeType, colI[m], rowJ[k], false).x;
            // The edge cells come from this row's own curve, taken at the ends of the x range.
            if (lead) z(r, 0) = cd->Get_Value_BodeType(aBodeType, axRange.min, false, false).x;
            if (trail) z(r, cLast) = cd->Get_Value_BodeType(aBodeType, axRange.max, false, false).x;
            aMap.Yp[size_t(r)] = rowPy[k];
            aMap.y[size_t(r)] = aCDs.Get_yAxisValue(rowJ[k], true);
            aMap.Rows = r + 1;
        }
        if (top) {
            // The top row stands at the next curve above or at the range end, whichever is lower:
            // a next curve at 5000 with a maximum of 4000 gives 4000.
            const double yTop = std::min(aCDs.Get_yAxisValue(j2 + 1, true), ayRange.max);
            aMap.Yp[size_t(rLast)] = MapYToGridPixel(ayAxisType, yTop, ayRange, ayLigCenter, size);
            aMap.y[size_t(rLast)] = yTop;
            interRow(rLast, yTop);
            aMap.Rows = nRows;
        }
    } catch (const EMathError&) {
        // the grid keeps what was filled
    }
}
