/*
 * Rewrites the points of a curve list inside a processing window, or on one common abscissa, and
 * builds the two curves that outline a y band. The list-wide procedures work in two passes: they
 * first read every new value into one buffer while all curves still hold their old points, and
 * then refill the curves from it. The first curve decides the abscissa for the whole list.
 * Whatever was refilled is checked at the end, and also before an exception is passed on, so
 * callers get checked curves either way.
 */
#include "XG_CurveDataList_Procs.h"

#include "W_Math0.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Processing_Utils.h"

#include <vector>

namespace {

/// The abscissa of the points i1 .. i2 of a curve, with a point added at
/// each bound of r that falls between points (aAddMin, aAddMax tell).
std::vector<double> WindowAbscissa(const TCurveDataGraph& c, const TMinMaxRec& r, int32_t i1, int32_t i2,
                                   int32_t imin, int32_t imax, bool& aAddMin, bool& aAddMax)
{
    // A bound gets its own point only when the curve goes on beyond the window (imin < i1) and
    // point i1 does not already stand on it, which would give two nearly equal abscissas. With
    // points 10, 20, 30, 40, a range of 15 to 30, i1 = 1, i2 = 2, imin = 0 and imax = 3, the
    // result is 15, 20, 30.
    aAddMin = imin < i1 && !SameRelative(c.Get_xAxisValue(i1), r.min, 1e-12);
    aAddMax = i2 < imax && !SameRelative(c.Get_xAxisValue(i2), r.max, 1e-12);
    std::vector<double> xs;
    if (aAddMin) xs.push_back(r.min);
    for (int32_t i = i1; i <= i2; ++i) xs.push_back(c.Get_xAxisValue(i));
    if (aAddMax) xs.push_back(r.max);
    return xs;
}

} // namespace

void ProcessCurvesInProcWin(bool aOnlySelected, TCurveDataListGraph* aCDList)
{
    if (aCDList == nullptr) return;
    if (aCDList->HasSharedxAxis()) {
        // cutting one curve would rewrite the abscissa of all the others
        CutCurveListToProcWin(aCDList);
        return;
    }
    for (int32_t k = 0; k < aCDList->Get_NumCurves(); ++k) {
        TCurveDataGraph* c = aCDList->TCurveDataListBase::Get_Curve(k);
        if (aOnlySelected && !c->Get_Selected()) continue;
        TMinMaxRec r{};
        int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
        // Each curve is cut to its own window range here; one without a range, or with no point
        // inside it, keeps all its points.
        if (!c->Get_Range_ProcWin(r, i1, i2, imin, imax) || i1 > i2) continue;
        try {
            CutCurveToRange(r, i1, i2, imin, imax, c);
        } catch (...) {
            // The cut may have stopped midway, so the curve is checked before the exception goes
            // on.
            c->Check_Curve();
            throw;
        }
        c->Check_Curve();
    }
}

void CutCurveListToProcWin(TCurveDataListGraph* aCDList)
{
    if (aCDList == nullptr || aCDList->Get_NumCurves() == 0) return;
    const int32_t count = aCDList->Get_NumCurves();
    const TCurveDataGraph* c0 = aCDList->TCurveDataListBase::Get_Curve(0);
    TMinMaxRec r{};
    int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
    // i1 and i2 come from the first curve but index the points of all curves below, which only
    // holds on a shared abscissa.
    if (!c0->Get_Range_ProcWin(r, i1, i2, imin, imax) || i2 < i1) return;
    try {
        bool addMin = false, addMax = false;
        const std::vector<double> xs = WindowAbscissa(*c0, r, i1, i2, imin, imax, addMin, addMax);
        const size_t n = xs.size();

        // One row of n values per curve, so curve k starts at k * n: with n = 5, curve 2 fills
        // places 10 to 14. It must be complete before Reset_Add, since the values are read from
        // the points being replaced.
        std::vector<Complex> zs;
        zs.reserve(n * static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
            const TCurveDataGraph* c = aCDList->TCurveDataListBase::Get_Curve(k);
            if (addMin) zs.push_back(c->Get_Value(r.min, true, true));
            for (int32_t i = i1; i <= i2; ++i) zs.push_back(c->Get_Value(i, true));
            if (addMax) zs.push_back(c->Get_Value(r.max, true, true));
        }

        // The list is reset as a whole, with the first curve's vector flag, and each curve then
        // receives the same xs.
        aCDList->Reset_Add(static_cast<int32_t>(n), c0->Get_IsVector());
        for (int32_t k = 0; k < count; ++k) {
            TCurveDataGraph* c = aCDList->TCurveDataListBase::Get_Curve(k);
            const Complex* z = zs.data() + static_cast<size_t>(k) * n;
            for (size_t j = 0; j < n; ++j) c->Point_Add(xs[j], z[j]);
        }
    } catch (...) {
        aCDList->Check_Curves();
        throw;
    }
    aCDList->Check_Curves();
}

void ResampleCurvesToCommonAbscissa(TResampleAbscissaModes aMode, TCurveDataListGraph* aCDList)
{
    if (aCDList == nullptr || aCDList->Get_NumCurves() == 0) return;
    if (aCDList->HasSharedxAxis()) {
        // the curves stand on one abscissa already
        if (aMode == ram_ProcWin) CutCurveListToProcWin(aCDList);
        return;
    }
    const int32_t count = aCDList->Get_NumCurves();
    const TCurveDataGraph* c0 = aCDList->TCurveDataListBase::Get_Curve(0);
    TMinMaxRec r{};
    // For ram_Whole, imin equals i1 and imax equals i2, so WindowAbscissa adds no bound points and
    // the empty r is never used.
    int32_t i1 = 0, i2 = c0->Get_NumPoints() - 1, imin = 0, imax = i2;
    if (aMode == ram_ProcWin) {
        if (!c0->Get_Range_ProcWin(r, i1, i2, imin, imax) || i2 < i1) return;
    } else if (i2 < 0) {
        return;
    }
    std::vector<TCurveDataGraph*> done;
    try {
        bool addMin = false, addMax = false;
        const std::vector<double> xs = WindowAbscissa(*c0, r, i1, i2, imin, imax, addMin, addMax);
        const size_t n = xs.size();

        std::vector<Complex> zs;
        zs.reserve(n * static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
            const TCurveDataGraph* c = aCDList->TCurveDataListBase::Get_Curve(k);
            if (k == 0) {
                if (addMin) zs.push_back(c->Get_Value(r.min, true, true));
                for (int32_t i = i1; i <= i2; ++i) zs.push_back(c->Get_Value(i, true));
                if (addMax) zs.push_back(c->Get_Value(r.max, true, true));
            } else {
                // The other curves may have points elsewhere, so they are read by x value, while
                // the first is read by index and keeps its values exactly.
                for (double x : xs) zs.push_back(c->Get_Value(x, true, true));
            }
        }
        for (int32_t k = 0; k < count; ++k) {
            TCurveDataGraph* c = aCDList->TCurveDataListBase::Get_Curve(k);
            // Noted before the reset, so that a curve whose refill fails is checked too; curves
            // not yet reached stay as they were.
            done.push_back(c);
            c->Reset_Add(static_cast<int32_t>(n), c->Get_IsVector());
            const Complex* z = zs.data() + static_cast<size_t>(k) * n;
            for (size_t j = 0; j < n; ++j) c->Point_Add(xs[j], z[j]);
        }
    } catch (...) {
        for (TCurveDataGraph* c : done) c->Check_Curve();
        throw;
    }
    for (TCurveDataGraph* c : done) c->Check_Curve();
}

void MakeRangeBoundCurves(TCurveDataListGraph* aCDs, const TMinMaxRec& aGraphRangeY, TAxisTypes axAxisType,
                          double axLigShift, TCurveDataBase* aCD1, TCurveDataBase* aCD2)
{
    if (aCDs == nullptr || aCDs->Get_NumCurves() == 0 || aCD1 == nullptr || aCD2 == nullptr) return;
    const TAxisTypes b = AxisTypeBasic(axAxisType);
    const TCurveDataGraph* c0 = aCDs->TCurveDataListBase::Get_Curve(0);
    TMinMaxRec r{};
    c0->Get_Range_ProcWin(r);
    int32_t i1 = -1, i2 = -1, imin = 0, imax = 0;
    if (b == dat_log) {
        c0->RangeToIndex(r, i1, i2, imin, imax);
        c0->CorrectLogRange(r, i1, i2, imin);
    } else if (b == dat_lon) {
        c0->RangeToIndex(r, i1, i2, imin, imax);
        c0->CorrectLonRange(r, i1, i2, imax);
    }
    // Tested as a linear range after any correction for dat_log or dat_lon; on failure both target
    // curves stay untouched.
    if (!IsValidRange(r, dat_lin)) return;
    constexpr int32_t N = 100;
    try {
        aCD1->Reset_Add(N, -1);
        aCD2->Reset_Add(N, -1);
        for (int32_t i = 0; i < N; ++i) {
            const double x = AxisIndexToValueRange(i, N, b, r, axLigShift, 0.1);
            aCD1->Point_Add(x, aGraphRangeY.max, 0);
            aCD2->Point_Add(x, aGraphRangeY.min, 0);
        }
    } catch (...) {
        aCD1->Check_Curve();
        aCD2->Check_Curve();
        throw;
    }
    aCD1->Check_Curve();
    aCD2->Check_Curve();
}
