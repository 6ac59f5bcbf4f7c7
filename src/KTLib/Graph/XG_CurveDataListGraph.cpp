/*
 * Manages a set of curves as a surface over x and y, where each curve carries one y value. Those
 * values appear in three forms: the original value kept in the curve, the stored value (original
 * plus periodic shift, plus 360 per repeated turn) used for searching and interpolating, and the
 * scaled value seen by callers. Check_YRange keeps FYRange in step with the curves, and
 * Check_Curves sorts them by y, an order the binary search behind index lookup, interpolation and
 * window scans depends on. A periodic list treats its curves as one full turn, so indexes and
 * angles wrap around.
 */
#include "XG_CurveDataListGraph.h"

#include "Platform/GlobalLock.h"
#include "W_Math0.h"
#include "W_MathInterpolate.h"
#include "W_Strings.h"

#include <cmath>

namespace {

// Accepts a range that roughly fills 0 to 360 degrees although the grid stops short of the ends: 0
// to 350 passes, 0 to 180 does not.
bool IsRangeLike360(const TMinMaxRec& r) { return r.min >= 0 && r.min <= 80 && r.max >= 290 && r.max <= 360; }

// The same test for angles counted from -180 to 180: -170 to 180 passes, -90 to 90 does not.
bool IsRangeLike180(const TMinMaxRec& r) { return r.min >= -180 && r.min <= -100 && r.max >= 100 && r.max <= 180; }

/// A stretch of 0 means none (it would map every value onto the shift).
double EffectiveStretch(const TCurveScaleAxisRec& a) { return a.Stretch == 0 ? 1.0 : a.Stretch; }

/// Into [0, 360).
double ReduceInto360(double a)
{
    // Dropping the whole turns keeps the sign of the angle, so a negative remainder still needs
    // one turn added: 725 becomes 5, while -30 stays -30 here and then becomes 330.
    a -= std::trunc(a / 360.0) * 360.0;
    if (a < 0) a += 360.0;
    return a;
}

// The two kinds of value the interpolation between curves reads.
struct AmplReader
{
    using T = double;
    // The Bode type is ignored here. It is a parameter so that both readers have the same
    // signature and one template body can serve either.
    static T At(const TCurveDataGraph* c, int32_t i, TBodeTypes) { return c->Get_Ampl(i); }
    static T Lin(double x, double x1, double x2, T a, T b) { return InterpolateReal(x, x1, x2, a, b); }
    static T Bilin(double x, double y, double x1, double x2, double y1, double y2, T c1, T c2, T c3, T c4)
    {
        return InterpolateBilinear(x, y, x1, x2, y1, y2, c1, c2, c3, c4);
    }
};

// Complex counterpart of AmplReader. T, At, Lin and Bilin form the interface the interpolation
// templates expect from R, so a further kind of value would need these four.
struct BodeReader
{
    using T = Complex;
    static T At(const TCurveDataGraph* c, int32_t i, TBodeTypes b) { return c->Get_Value_BodeType(b, i, true); }
    static T Lin(double x, double x1, double x2, const T& a, const T& b) { return InterpolateComplex(x, x1, x2, a, b); }
    static T Bilin(double x, double y, double x1, double x2, double y1, double y2, const T& c1, const T& c2,
                   const T& c3, const T& c4)
    {
        return InterpolateBilinearComplex(x, y, x1, x2, y1, y2, c1, c2, c3, c4);
    }
};

} // namespace

// Sort callback giving ascending original y values. The casts are unchecked, so the list being
// sorted must hold nothing but objects derived from TCurveDataBase.
int CompareCurves_yAxisValue(TObject* a, TObject* b)
{
    return CompareZahl(static_cast<TCurveDataBase*>(a)->Get_yAxisOrgValue(),
                       static_cast<TCurveDataBase*>(b)->Get_yAxisOrgValue());
}

// ================================================================ construction and overrides

TCurveDataListGraph::TCurveDataListGraph(TCurveGraphHost* aGraph) : TCurveDataListBase(aGraph)
{
    InitCurveScaleAxis(FScalingYAxis);
}

TCurveDataListGraph::~TCurveDataListGraph() = default;

// The periodic flag is stored as given, without the CanPeriodic test that Set_IsPeriodic makes, so
// the caller vouches for it. UpdateCurveScaleAxis runs on the member after the copy, leaving the
// caller's record untouched.
void TCurveDataListGraph::Set_YParams(TUnitTypes aYUnit, const TCurveScaleAxisRec& aYScaling, bool aIsPeriodic)
{
    FYUnit = aYUnit;
    FScalingYAxis = aYScaling;
    FIsPeriodic = aIsPeriodic;
    UpdateCurveScaleAxis(FScalingYAxis);
}

void TCurveDataListGraph::Get_YParams(TUnitTypes& aYUnit, TCurveScaleAxisRec& aYScaling, bool& aIsPeriodic) const
{
    aYUnit = FYUnit;
    aYScaling = FScalingYAxis;
    aIsPeriodic = FIsPeriodic;
}

void TCurveDataListGraph::StreamWriter(TWStreamer& S)
{
    TGlobalLockGuard lock;
    TCurveDataListBase::StreamWriter(S);
}

void TCurveDataListGraph::StreamReader(TWStreamer& S, bool WithID)
{
    TGlobalLockGuard lock;
    try {
        TCurveDataListBase::StreamReader(S, WithID);
    } catch (...) {
        // A failed read may leave some curves in the list, so range and shift state are brought in
        // line with whatever is there before the exception goes on.
        Check_YRange();
        Update_Needs180Shift();
        throw;
    }
    Check_YRange();
    Update_Needs180Shift();
}

void TCurveDataListGraph::AfterLoad()
{
    TGlobalLockGuard lock;
    TCurveDataListBase::AfterLoad();
}

void TCurveDataListGraph::Clear()
{
    TGlobalLockGuard lock;
    TCurveDataListBase::Clear();
    FYRange = TMinMaxRec{};
}

void TCurveDataListGraph::Create_SharedCurves(const TCreateSharedCurveRec& aParam)
{
    TGlobalLockGuard lock;
    TCurveDataListBase::Create_SharedCurves(aParam);
    // The upper limit is the last curve index, so 5 curves give 4. The lower limit is left as it
    // stands.
    FYRange.max = aParam.NumCurves - 1;
}

bool TCurveDataListGraph::Check_Curves()
{
    TGlobalLockGuard lock;
    bool result = false;
    try {
        result = TCurveDataListBase::Check_Curves();
        if (result) {
            // Sorting sets up the ascending y order that Find_yIndexBelow needs. It is skipped
            // when the range is not valid on a linear axis.
            if (IsValidRange(FYRange, dat_lin)) Sort_Curves(CompareCurves_yAxisValue);
        } else {
            FYRange = TMinMaxRec{};
        }
    } catch (...) {
        // The shift state is refreshed on the failure path too, since the curves may have changed
        // before the exception was thrown.
        Update_Needs180Shift();
        throw;
    }
    Update_Needs180Shift();
    return result;
}

// Recomputes FYRange from the original y values, without shift or scaling. It looks at all curves
// rather than just the two ends, so it also works while the list is unsorted. Methods that add or
// remove curves call it afterwards.
void TCurveDataListGraph::Check_YRange()
{
    const int32_t n = FCurves.Count();
    if (n == 0) {
        FYRange = TMinMaxRec{};
        return;
    }
    // Starting from the first curve instead of from zero keeps 0 out of the range: values 20, 10
    // and 30 give 10 to 30.
    const double v0 = CurveAt(0)->Get_yAxisOrgValue();
    FYRange = TMinMaxRec{v0, v0};
    for (int32_t i = 1; i < n; ++i) ExtendRange(CurveAt(i)->Get_yAxisOrgValue(), FYRange);
}

// In a periodic list any index is valid and wraps around: with 36 curves, index 36 gives curve 0
// and index -1 gives curve 35. An empty list has to throw first, because the modulo would
// otherwise divide by zero.
TCurveDataGraph* TCurveDataListGraph::Get_Curve(int32_t aCurveIndex) const
{
    if (!FIsPeriodic) return TCurveDataListBase::Get_Curve(aCurveIndex);
    const int32_t n = FCurves.Count();
    if (n == 0) throw EListError(aCurveIndex);
    int32_t r = aCurveIndex % n;
    // The C++ remainder takes the sign of the dividend, so a negative index needs one more n to
    // land in 0 to n - 1.
    if (r < 0) r += n;
    return CurveAt(r);
}

// The range is listed in scaled values as Get_yRange returns them, while shift and stretch are
// printed as they are held in FScalingYAxis.
void TCurveDataListGraph::Add_DataProperties(QStringList& aLines, const TGraphPropertySet& aPropertySet)
{
    TCurveDataListBase::Add_DataProperties(aLines, aPropertySet);
    if (!InPropertySet(gpy_yAxis, aPropertySet)) return;
    const TMinMaxRec r = Get_yRange();
    aLines.append(QStringLiteral(" "));
    aLines.append(QStringLiteral("y-axis"));
    aLines.append(QStringLiteral("  Number of data sets = ") + QString::number(FCurves.Count()));
    if (FIsPeriodic) aLines.append(QStringLiteral("  Periodic modulo 360 deg"));
    aLines.append(QStringLiteral("  Linear"));
    aLines.append(QStringLiteral("  dy = ") + ValueToUnitStr(LinearGrid_dy(), 6, FYUnit, true));
    aLines.append(QStringLiteral("  Range = ") + ValueToUnitStr(r.min, 6, FYUnit, true) + QStringLiteral(" ... ") +
                  ValueToUnitStr(r.max, 6, FYUnit, true));
    aLines.append(QStringLiteral("  Units = ") + UnitBracketStr(FYUnit, false, ubt_NoBracket, false));
    aLines.append(QStringLiteral("  Scaling"));
    aLines.append(QStringLiteral("    Shift = ") + ValueToUnitStr(FScalingYAxis.Shift, 6, FYUnit, false));
    aLines.append(QStringLiteral("    Stretch = ") + ValueToUnitStr(FScalingYAxis.Stretch, 6, ut_SCI, true));
}

// ================================================================ curves in and out

void TCurveDataListGraph::Move_Curves(TCurveDataListGraph& aSourceCDs)
{
    if (HasSharedxAxis()) throw EKTSystem(240);
    // Without this return a move onto itself would never end, as the loop would append each curve
    // it had just removed.
    if (&aSourceCDs == this) return;
    // Takes the first curve until the source is empty, so the source order is kept at the end of
    // this list. Appending does not sort; that is left to Check_Curves.
    while (aSourceCDs.Get_NumCurves() > 0) {
        TCurveDataGraph* c = aSourceCDs.CurveAt(0);
        aSourceCDs.Remove_Curve(c); // 559 for a source with a shared abscissa, before anything moved
        std::unique_ptr<TCurveDataGraph> owned(c); // handed back by Remove_Curve
        TGlobalLockGuard lock;
        FCurves.Add(std::move(owned));
    }
    Check_YRange();
}

void TCurveDataListGraph::Remove_Curve(TCurveDataBase* aCD)
{
    if (HasSharedxAxis()) throw EKTSystem(559);
    TGlobalLockGuard lock;
    // Delete detaches the curve without destroying it, and the caller becomes its owner, as
    // Move_Curves does. Delete_Curve uses FreeObj instead, which ends the curve's life.
    FCurves.Delete(FCurves.IndexOf(aCD));
    Check_YRange();
}

void TCurveDataListGraph::Delete_Curve(TCurveDataBase* aCD)
{
    if (HasSharedxAxis()) throw EKTSystem(470);
    TGlobalLockGuard lock;
    FCurves.FreeObj(aCD);
    Check_YRange();
}

void TCurveDataListGraph::Delete_OrgCurves()
{
    if (HasSharedxAxis()) throw EKTSystem(491);
    TGlobalLockGuard lock;
    // Runs from the end so that freeing an entry does not shift the ones still to be visited.
    // Curves that report CanBeDeleted stay in the list.
    for (int32_t i = FCurves.Count() - 1; i >= 0; --i)
        if (!CurveAt(i)->CanBeDeleted()) FCurves.FreeObject(i);
    Check_YRange();
}

void TCurveDataListGraph::Delete_NonCopiedCurves()
{
    if (HasSharedxAxis()) throw EKTSystem(514);
    TGlobalLockGuard lock;
    for (int32_t i = FCurves.Count() - 1; i >= 0; --i)
        if (!CurveAt(i)->Get_IsCopy()) FCurves.FreeObject(i);
    Check_YRange();
}

void TCurveDataListGraph::Delete_FlaggedCurves()
{
    if (HasSharedxAxis()) throw EKTSystem(538);
    TGlobalLockGuard lock;
    for (int32_t i = FCurves.Count() - 1; i >= 0; --i) {
        const TCurveDataGraph* c = CurveAt(i);
        // Both conditions must hold: a flagged curve that does not report CanBeDeleted stays in
        // the list.
        if (c->CanBeDeleted() && c->TmpFlag) FCurves.FreeObject(i);
    }
    Check_YRange();
}

void TCurveDataListGraph::Setup_MarkerStrings(bool aShowMarker, bool aShowDiff, double ax1, double ax2,
                                              TBodeTypes aBodeType, int32_t aDeci)
{
    if (HasSharedxAxis()) throw EKTSystem(865);
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        CurveAt(i)->Setup_MarkerStrings(aShowMarker, aShowDiff, ax1, ax2, aBodeType, aDeci);
}

void TCurveDataListGraph::Set_AsYAxis(TCurveParamTypes aValue)
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->ExtParam.AsYAxis = aValue;
}

void TCurveDataListGraph::Get_CurveExtParam(TCurveExtParamRec& aCurveExtParam) const
{
    // The result is reset first, so a list without values yields a default record and nothing left
    // over from the caller.
    aCurveExtParam = TCurveExtParamRec{};
    TGlobalLockGuard lock;
    if (HasValues(false)) aCurveExtParam = CurveAt(0)->ExtParam;
}

// ================================================================ y values

double TCurveDataListGraph::Scale_yValue(double y) const
{
    const double p = Get_PeriodicShift();
    if (!FScalingYAxis.HasScale) return y - p;
    if (FIsPeriodic) return y + FScalingYAxis.Shift - p;
    return y * EffectiveStretch(FScalingYAxis) + FScalingYAxis.Shift;
}

// Exact inverse of Scale_yValue, branch by branch, so the two must be changed together. With
// Stretch 2 and Shift 10, 20 goes back to 5. EffectiveStretch keeps a stretch of 0 from dividing
// by zero.
double TCurveDataListGraph::Unscale_yValue(double y) const
{
    const double p = Get_PeriodicShift();
    if (!FScalingYAxis.HasScale) return y + p;
    if (FIsPeriodic) return y - FScalingYAxis.Shift + p;
    return (y - FScalingYAxis.Shift) / EffectiveStretch(FScalingYAxis);
}

// The range in stored values, the scale in which Find_yIndex and IsValueInyAxisRange compare.
TMinMaxRec TCurveDataListGraph::Get_yRangeShifted() const
{
    const double p = Get_PeriodicShift();
    return TMinMaxRec{FYRange.min + p, FYRange.max + p};
}

// Gives the y value of a curve index before scaling; in a periodic list the index may run over
// several turns. With 36 curves at 0, 10 to 350 and no shift, index 37 gives 370 and index -1
// gives -10, so values keep rising with the index across the turn.
double TCurveDataListGraph::StoredValue(int32_t aCurveIndex) const
{
    const double p = Get_PeriodicShift();
    if (!FIsPeriodic) return TCurveDataListBase::Get_Curve(aCurveIndex)->Get_yAxisOrgValue() + p;
    const int32_t n = FCurves.Count();
    if (n == 0) throw EListError(aCurveIndex);
    int32_t turns = aCurveIndex / n;
    int32_t r = aCurveIndex % n;
    // Division truncates toward zero, so -1 / 36 is 0 with remainder -1. Moving the remainder up
    // to 35 must be paid for with one turn less, or the value would be 360 too high.
    if (r < 0) {
        r += n;
        --turns;
    }
    return CurveAt(r)->Get_yAxisOrgValue() + p + 360.0 * turns;
}

double TCurveDataListGraph::Get_yAxisValue(int32_t aCurveIndex, bool aWithScaling) const
{
    const double v = StoredValue(aCurveIndex);
    return aWithScaling ? Scale_yValue(v) : v;
}

double TCurveDataListGraph::Get_yMin() const
{
    TGlobalLockGuard lock;
    return FIsPeriodic ? Scale_yValue(0) : Scale_yValue(FYRange.min);
}

double TCurveDataListGraph::Get_yMax() const
{
    TGlobalLockGuard lock;
    return FIsPeriodic ? Scale_yValue(360) : Scale_yValue(FYRange.max);
}

// Get_yMin and Get_yMax take the same lock again while it is held here, so the lock has to be
// reentrant.
TMinMaxRec TCurveDataListGraph::Get_yRange() const
{
    TGlobalLockGuard lock;
    return TMinMaxRec{Get_yMin(), Get_yMax()};
}

double TCurveDataListGraph::Get_yCenter() const
{
    TMinMaxRec r = Get_yRange();
    // A grid that nearly fills a turn is centred on the whole turn: 0 to 350 gives 180 instead of
    // 175.
    if (!FIsPeriodic && CanPeriodic()) {
        if (IsRangeLike360(r))
            r = TMinMaxRec{0, 360};
        else if (IsRangeLike180(r))
            r = TMinMaxRec{-180, 180};
    }
    return RangeCenter(r);
}

TMinMaxRec TCurveDataListGraph::Get_yRange_180() const
{
    return FIsPeriodic ? TMinMaxRec{-180, 180} : Get_yRange();
}

bool TCurveDataListGraph::Get_yRange_Show(TAxisTypes aAxisType, TMinMaxRec& aRange) const
{
    TGlobalLockGuard lock;
    if (FIsPeriodic) {
        aRange = TMinMaxRec{Scale_yValue(0), Scale_yValue(360)};
    } else {
        // A logarithmic axis cannot include zero, so the limit next to zero is replaced by that of
        // the nearest usable curve. The other limit stays the plain minimum or maximum.
        switch (AxisLogSign(aAxisType)) {
        case -1: aRange = TMinMaxRec{Get_yMin(), Get_yMaxLogNeg()}; break;
        case 1: aRange = TMinMaxRec{Get_yMinLogPos(), Get_yMax()}; break;
        default: aRange = Get_yRange(); break;
        }
    }
    return IsValidRange(aRange, aAxisType);
}

double TCurveDataListGraph::Get_yMinLogPos() const
{
    TGlobalLockGuard lock;
    const int32_t n = FCurves.Count();
    if (FIsPeriodic || n == 0) return 0;
    const double a = Scale_yValue(FYRange.min), b = Scale_yValue(FYRange.max);
    if (a > 0) return a;
    if (a == 0) return n > 1 ? Get_yAxisValue(1, true) : 0.0; // a single curve at 0 has no positive part
    // The data straddle zero here. The search finds the last curve at or below 0, and the next one
    // is the smallest positive value: for -10, -2, 5 and 20 the index is 1 and the result 5.
    if (b >= 0) {
        const int32_t i = Get_yAxisIndex(0.0);
        if (i != -1 && i != n - 1) return Get_yAxisValue(i + 1, true);
    }
    return b * 0.1;
}

double TCurveDataListGraph::Get_yMaxLogNeg() const
{
    TGlobalLockGuard lock;
    const int32_t n = FCurves.Count();
    if (FIsPeriodic || n == 0) return 0;
    const double a = Scale_yValue(FYRange.min), b = Scale_yValue(FYRange.max);
    if (b < 0) return b;
    // In ascending order the last but one curve is the nearest below zero: -20, -5 and 0 give -5.
    if (b == 0) return n > 1 ? Get_yAxisValue(n - 2, true) : 0.0; // a single curve at 0 has no negative part
    if (a <= 0) {
        const int32_t i = Get_yAxisIndex(0.0);
        if (i > 0 && i < n - 1) return Get_yAxisValue(i - 1, true);
        return a * 10;
    }
    return a * 10;
}

int32_t TCurveDataListGraph::Get_NumCurves(const TMinMaxRec& ayRange) const
{
    const int32_t n = FCurves.Count();
    if (!FIsPeriodic) return n;
    // Counts started turns, so a span of exactly 360 already counts as two: with 36 curves, 0 to
    // 350 gives 36 and 0 to 360 gives 72.
    const double turns = std::trunc(std::fabs(ayRange.max - ayRange.min) / 360.0) + 1;
    // more turns than indexes can address are not drawn anyway
    const double total = std::min(turns * n, 2147483647.0);
    return static_cast<int32_t>(total);
}

// Takes the distance between the first two curves as the grid step, which describes the whole list
// only if the curves are evenly spaced. Min_dy compares all neighbours instead.
double TCurveDataListGraph::LinearGrid_dy() const
{
    if (!ValidData(false) || FCurves.Count() < 2) return 0;
    return std::fabs(Get_yAxisValue(1, true) - Get_yAxisValue(0, true));
}

double TCurveDataListGraph::Min_dy() const
{
    const int32_t n = FCurves.Count();
    if (!ValidData(false) || n < 2) return 0;
    double r = std::fabs(Get_yAxisValue(1, true) - Get_yAxisValue(0, true));
    for (int32_t i = 2; i < n; ++i) UpdateMin(std::fabs(Get_yAxisValue(i, true) - Get_yAxisValue(i - 1, true)), r);
    return r;
}

// Compares neighbours only, so equal y values are found when they stand next to each other, as
// they do after sorting. Lists with fewer than two curves pass.
bool TCurveDataListGraph::Check_YAxisValues() const
{
    for (int32_t i = 1; i < FCurves.Count(); ++i)
        if (SameRelative(Get_Curve(i - 1)->Get_yAxisOrgValue(), Get_Curve(i)->Get_yAxisOrgValue(), 1e-12))
            return false;
    return true;
}

void TCurveDataListGraph::Default_YAxisValues()
{
    const int32_t n = FCurves.Count();
    if (n < 2) return;
    TMinMaxRec R{0, 1};
    const double step = 360.0 / n;
    const TCurveExtParamRec& e = CurveAt(0)->ExtParam;
    if (e.AsYAxis == cpy_x2 && e.CoordType == gcs_Spherical)
        R = TMinMaxRec{0, 90};
    else if (e.AsYAxis == cpy_x3 && (e.CoordType == gcs_Spherical || e.CoordType == gcs_Cylindrical))
        R = n >= 24 ? TMinMaxRec{0, 360 - step} : TMinMaxRec{-90, 90};
    for (int32_t i = 0; i < n; ++i) {
        TCurveDataGraph* c = CurveAt(i);
        c->Set_yAxisOrgValue(AxisIndexToValueRange(i, n, dat_lin, R));
        c->CopyYAxisToParam();
    }
}

// Takes a scaled value and tests it in stored form. A periodic value is first reduced to one turn,
// so 370 is tested as 10. With stored values from 0 to 350, 355 still counts as outside, although
// interpolation can bridge that gap.
bool TCurveDataListGraph::IsValueInyAxisRange(double ay, TAxisTypes aAxisType) const
{
    if (FCurves.Count() == 0) return false;
    const TMinMaxRec r = Get_yRangeShifted();
    if (!IsValidRange(r, aAxisType)) return false;
    double v = Unscale_yValue(ay);
    if (FIsPeriodic) v = ReduceInto360(v);
    return IsInRange(v, r);
}

bool TCurveDataListGraph::ValidData(const TMinMaxRec& axRange, const TMinMaxRec& yR, bool AllValid) const
{
    TGlobalLockGuard lock;
    if (FCurves.Count() == 0) return false;
    if (!IsValueInyAxisRange(yR.min, dat_lin) || !IsValueInyAxisRange(yR.max, dat_lin)) return false;
    return TCurveDataListBase::ValidData(axRange, AllValid);
}

// A list can be periodic if y is an angle and the original values nearly fill a turn. The span
// must stay below 360, since curves at both 0 and 360 would hold the same direction twice.
bool TCurveDataListGraph::CanPeriodic() const
{
    if (!ValidData(false)) return false;
    return ExtParamYIsAngle(CurveAt(0)->ExtParam) && (IsRangeLike360(FYRange) || IsRangeLike180(FYRange)) &&
           std::fabs(FYRange.max - FYRange.min) < 360;
}

// A request for true is silently dropped when the present curves do not qualify, so callers should
// read the flag back. The check is made at this moment and is not repeated here when curves change
// later.
void TCurveDataListGraph::Set_IsPeriodic(bool aValue) { FIsPeriodic = aValue && CanPeriodic(); }

void TCurveDataListGraph::Set_yScaling(const TCurveScaleAxisRec& aValue)
{
    FScalingYAxis = aValue;
    UpdateCurveScaleAxis(FScalingYAxis);
}

TUnitTypes TCurveDataListGraph::Get_yUnit() const
{
    TGlobalLockGuard lock;
    return FYUnit;
}

void TCurveDataListGraph::Set_yUnit(TUnitTypes aValue)
{
    TGlobalLockGuard lock;
    FYUnit = aValue;
}

// ================================================================ indexes

int32_t TCurveDataListGraph::Find_yIndexBelow(double v) const
{
    int32_t result = -1;
    int32_t lo = 0, hi = FCurves.Count() - 1;
    const double p = Get_PeriodicShift();
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        // A smaller value must come back as exactly -1, because anything other than -1 and 0 is
        // taken as greater.
        switch (CompareZahl(CurveAt(mid)->Get_yAxisOrgValue() + p, v)) {
        case -1:
            result = mid;
            lo = mid + 1;
            break;
        case 0: return mid;
        default: hi = mid - 1; break;
        }
    }
    return result;
}

// Takes a scaled ay and overwrites it with the stored value, reduced to one turn if periodic. The
// index is set even when the result is false: values below the data get 0, values above get n - 1.
bool TCurveDataListGraph::Find_yIndex(int32_t& ayi, double& ay) const
{
    const int32_t n = FCurves.Count();
    ay = Unscale_yValue(ay);
    const TMinMaxRec r = Get_yRangeShifted();
    if (FIsPeriodic) ay = ReduceInto360(ay);
    if (r.min >= ay)
        ayi = 0;
    else if (ay >= r.max)
        ayi = n - 1;
    else
        ayi = Find_yIndexBelow(ay);
    return IsInRange(ay, r);
}

bool TCurveDataListGraph::Get_yAxisIndex(int32_t& ayi, double& ay) const
{
    if (FCurves.Count() == 0) throw EKTSystem(1255);
    return Find_yIndex(ayi, ay);
}

// Works on its own copy of ay, so the caller's value is not converted as it is in the overload
// with references.
int32_t TCurveDataListGraph::Get_yAxisIndex(double ay) const
{
    int32_t i = 0;
    Get_yAxisIndex(i, ay);
    return i;
}

bool TCurveDataListGraph::Get_yAxisIndex(int32_t& ayi1, int32_t& ayi2, TMinMaxRec& ayR1) const
{
    const int32_t n = FCurves.Count();
    if (n == 0) throw EKTSystem(1255);
    double mn = Unscale_yValue(ayR1.min), mx = Unscale_yValue(ayR1.max);
    if (FIsPeriodic) {
        const double span = mx - mn;
        mn = ReduceInto360(mn);
        // The upper limit is rebuilt from the reduced lower one plus the old span. A window across
        // the turn can therefore end with mx below mn, which leads to the split scan in
        // ScanCurves.
        mx = ReduceAngle360(mn + span, 0);
    }
    const TMinMaxRec r = Get_yRangeShifted();
    // Same clamping as in Find_yIndex, so limits outside the data still give the index of an end
    // curve.
    auto indexOf = [&](double v) {
        if (r.min >= v) return 0;
        if (v >= r.max) return n - 1;
        return Find_yIndexBelow(v);
    };
    ayi1 = indexOf(mn);
    ayi2 = indexOf(mx);
    ayR1 = TMinMaxRec{mn, mx};
    // The indexes and the converted range are set even when this is false. Get_ScanIndexes then
    // ignores them and takes the whole list.
    return mn != mx && IsInRange(mn, r) && IsInRange(mx, r);
}

// Snaps a scaled y window onto curves lying inside it. With curves at 0, 10, 20 and 30, a window
// from 5 to 27 becomes 10 to 20 with indexes 1 and 2. Here aimin and aimax span the whole list,
// whereas in the periodic case they hug the window. Without overlap both indexes are -1.
bool TCurveDataListGraph::CorrectRange(TMinMaxRec& ayRange, int32_t& ai1, int32_t& ai2, int32_t& aimin,
                                       int32_t& aimax) const
{
    if (FIsPeriodic) return CorrectRangePeriodic(ayRange, ai1, ai2, aimin, aimax);
    const int32_t n = FCurves.Count();
    aimin = 0;
    aimax = n - 1;
    const double lo = Scale_yValue(FYRange.min), hi = Scale_yValue(FYRange.max);
    if (n == 0 || !RangesOverlap(ayRange, TMinMaxRec{lo, hi})) {
        ai1 = -1;
        ai2 = -1;
        return false;
    }
    if (ayRange.min < lo) ayRange.min = lo;
    if (ayRange.max > hi) ayRange.max = hi;
    if (ayRange.max < ayRange.min) std::swap(ayRange.min, ayRange.max);
    if (ayRange.min <= lo) {
        ai1 = 0;
    } else {
        ai1 = Get_yAxisIndex(ayRange.min);
        const double v = Get_yAxisValue(ai1, true);
        // The search rounds down, so a curve below the window start is passed over in favour of
        // the next. Agreement to 6 digits counts as equal, so rounding in the scaling does not
        // drop a curve lying on the limit.
        if (v < ayRange.min && !EqualToDigits(v, ayRange.min, 6)) ++ai1;
        ClampInt(aimin, aimax, ai1);
        ayRange.min = Get_yAxisValue(ai1, true);
    }
    ai2 = Get_yAxisIndex(ayRange.max);
    ayRange.max = Get_yAxisValue(ai2, true);
    return true;
}

bool TCurveDataListGraph::CorrectRangePeriodic(TMinMaxRec& ayRange, int32_t& ai1, int32_t& ai2, int32_t& aimin,
                                               int32_t& aimax) const
{
    const int32_t n = FCurves.Count();
    // Unlike the non-periodic path, an empty list returns here with the output arguments
    // untouched, so callers should preset them.
    if (n == 0) return false;
    // These lookups must come before the two conversions below, because Get_yAxisIndex expects
    // scaled values and converts them itself.
    const int32_t i1 = Get_yAxisIndex(ayRange.min);
    const int32_t i2 = Get_yAxisIndex(ayRange.max);
    ayRange.min = Unscale_yValue(ayRange.min);
    ayRange.max = Unscale_yValue(ayRange.max);
    // indexes counted over repeated turns; far beyond the index range they stop at its ends
    auto turnIndex = [n](int32_t i, double y) {
        // Floor, not truncation, gives negative angles the turn below. With 36 curves at 0, 10 to
        // 350, y = -10 has index 35 in turn -1, which makes -1, and y = 725 has index 0 in turn 2,
        // which makes 72.
        const double t = std::floor(y / 360.0) * n + i;
        // The limit is about half the int32_t range, which leaves room for the steps by one made
        // below.
        return static_cast<int32_t>(std::clamp(t, -1073741823.0, 1073741823.0));
    };
    ai1 = turnIndex(i1, ayRange.min);
    ai2 = turnIndex(i2, ayRange.max);
    const double y1 = StoredValue(ai1), y2 = StoredValue(ai2);
    // The curve below the window start stays in aimin while ai1 moves to the first one inside.
    // With curves 10 apart and a window from 5 to 27, ai1 to ai2 is 1 to 2 and aimin to aimax is 0
    // to 3, one neighbour beyond each limit.
    if (y1 < ayRange.min) {
        aimin = ai1;
        ++ai1;
        ayRange.min = StoredValue(ai1);
    } else {
        aimin = ai1;
        ayRange.min = y1;
    }
    aimax = y2 < ayRange.max ? ai2 + 1 : ai2;
    ayRange.max = y2;
    return true;
}

// The range is taken by value, so the snapped limits from CorrectRange are dropped and the
// caller's window stays as it was.
bool TCurveDataListGraph::RangeToIndex(TMinMaxRec ayRange, int32_t& ai1, int32_t& ai2, int32_t& aimin,
                                       int32_t& aimax) const
{
    return CorrectRange(ayRange, ai1, ai2, aimin, aimax);
}

void TCurveDataListGraph::RangeToIndex(TMinMaxRec ayRange, int32_t& ai1, int32_t& ai2) const
{
    int32_t imin = 0, imax = 0;
    CorrectRange(ayRange, ai1, ai2, imin, imax);
}

// ================================================================ interpolation

namespace {

/// The curves of a list as the interpolation reads them.
struct TCurveList
{
    const std::vector<TObject*>& V;
    const TCurveDataGraph* operator[](int32_t i) const
    {
        return static_cast<const TCurveDataGraph*>(V[static_cast<size_t>(i)]);
    }
};

/// The value at point xi of the curves around the stored value ay (curve
/// index yi as Find_yIndex gives it), linear in y; the last curve of a
/// non-periodic list holds above the data, the first two extrapolate below.
template <typename R>
typename R::T InterpolateY(const TCurveDataListGraph& L, int32_t n, bool periodic, int32_t yi, double ay,
                           int32_t xi, TBodeTypes b, const TCurveList& curves)
{
    if (yi < n - 1)
        return R::Lin(ay, L.Get_yAxisValue(yi, false), L.Get_yAxisValue(yi + 1, false), R::At(curves[yi], xi, b),
                      R::At(curves[yi + 1], xi, b));
    if (!periodic) return R::At(curves[n - 1], xi, b);
    // Closes the turn: index n is the first curve again, one turn later. With curves from 0 to 350
    // in steps of 10, ay = 355 lies halfway between the last curve at 350 and the first at 360.
    return R::Lin(ay, L.Get_yAxisValue(n - 1, false), L.Get_yAxisValue(n, false), R::At(curves[n - 1], xi, b),
                  R::At(curves[0], xi, b));
}

} // namespace

// Interpolates in x and y, where ay is a stored value and yi its index. The x position is looked
// up in c0 alone and its point index is used for all curves, so they must share the same abscissa.
// Outside the x data the first or last point is held, and above the y data of a non-periodic list
// the last curve is.
template <typename R>
static typename R::T InterpolateXY(const TCurveDataListGraph& L, int32_t n, bool periodic, const TCurveDataGraph* c0,
                                   int32_t yi, double ax, double ay, TBodeTypes b,
                                   const TCurveList& curves)
{
    const int32_t np = c0->Get_NumPoints();
    int32_t xi = 0;
    double x1 = 0, x2 = 0;
    bool xOn = false;
    if (ax >= c0->Get_xMin()) {
        xi = c0->Get_xAxisIndex(ax);
        x1 = c0->Get_xAxisValue(xi);
        if (xi < np - 1) {
            x2 = c0->Get_xAxisValue(xi + 1);
            xOn = true;
        }
    }
    // With no x interval around ax, xi is the first or the last point, and just the y direction is
    // left to interpolate.
    if (!xOn) return InterpolateY<R>(L, n, periodic, yi, ay, xi, b, curves);
    const TCurveDataGraph* ca;
    const TCurveDataGraph* cb;
    double y1, y2;
    if (yi < n - 1) {
        ca = curves[yi];
        cb = curves[yi + 1];
        y1 = L.Get_yAxisValue(yi, false);
        y2 = L.Get_yAxisValue(yi + 1, false);
    } else if (!periodic) {
        const TCurveDataGraph* last = curves[n - 1];
        return R::Lin(ax, x1, x2, R::At(last, xi, b), R::At(last, xi + 1, b));
    } else {
        ca = curves[n - 1];
        cb = curves[0];
        y1 = L.Get_yAxisValue(n - 1, false);
        y2 = L.Get_yAxisValue(n, false);
    }
    // The corners go around the cell: (x1, y1), (x2, y1), (x2, y2), (x1, y2). The second curve is
    // therefore read at xi + 1 before xi.
    return R::Bilin(ax, ay, x1, x2, y1, y2, R::At(ca, xi, b), R::At(ca, xi + 1, b), R::At(cb, xi + 1, b),
                    R::At(cb, xi, b));
}

Complex TCurveDataListGraph::Get_InterValue_BodeType(TBodeTypes aBodeType, int32_t aAbscIndex, double ay) const
{
    const int32_t n = FCurves.Count();
    int32_t yi = 0;
    // This call rewrites ay from scaled to stored form, which the interpolation needs because it
    // reads y values without scaling. It throws on an empty list, and its false result for values
    // outside the data is ignored on purpose, as the end index still serves.
    Get_yAxisIndex(yi, ay);
    const TCurveList curves{FCurves.Vector()};
    return InterpolateY<BodeReader>(*this, n, FIsPeriodic, yi, ay, aAbscIndex, aBodeType, curves);
}

Complex TCurveDataListGraph::Get_InterValue_BodeType(TBodeTypes aBodeType, double ax, double ay) const
{
    const int32_t n = FCurves.Count();
    int32_t yi = 0;
    // Must come before curves[0] is used: the exception for an empty list is raised here.
    Get_yAxisIndex(yi, ay);
    const TCurveList curves{FCurves.Vector()};
    return InterpolateXY<BodeReader>(*this, n, FIsPeriodic, curves[0], yi, ax, ay, aBodeType, curves);
}

double TCurveDataListGraph::Get_Ampl(int32_t aAbscIndex, double ay) const
{
    const int32_t n = FCurves.Count();
    int32_t yi = 0;
    Get_yAxisIndex(yi, ay);
    const TCurveList curves{FCurves.Vector()};
    return InterpolateY<AmplReader>(*this, n, FIsPeriodic, yi, ay, aAbscIndex, btAmpl, curves);
}

double TCurveDataListGraph::Get_Ampl(double ax, double ay) const
{
    const int32_t n = FCurves.Count();
    int32_t yi = 0;
    Get_yAxisIndex(yi, ay);
    const TCurveList curves{FCurves.Vector()};
    return InterpolateXY<AmplReader>(*this, n, FIsPeriodic, curves[0], yi, ax, ay, btAmpl, curves);
}

// Takes the value opposite the start of the turn. If the angles begin below 0, the two end curves
// near -180 and 180 are averaged. Otherwise the middle curve is used: with 36 curves from 0 to
// 350, index 18 stands at 180.
double TCurveDataListGraph::Get_Ampl_Rear(int32_t aAbscIndex) const
{
    const int32_t n = FCurves.Count();
    if (n == 0) throw EListError(0);
    if (FYRange.min < 0) return MeanZahl(CurveAt(0)->Get_Ampl(aAbscIndex), CurveAt(n - 1)->Get_Ampl(aAbscIndex));
    return CurveAt(n / 2)->Get_Ampl(aAbscIndex);
}

double TCurveDataListGraph::Get_Ampl_Rear(double ax) const
{
    if (FCurves.Count() == 0) throw EListError(0);
    // the first curve's index search directly: this runs on worker threads without the lock
    return Get_Ampl_Rear(CurveAt(0)->Get_xAxisIndex(ax));
}

// ================================================================ extrema

void TCurveDataListGraph::Get_ScanIndexes(const TMinMaxRec& ayRange, int32_t& ri1, int32_t& ri2) const
{
    ri1 = -1;
    ri2 = -1;
    TMinMaxRec r = ayRange;
    if (!IsValidRange(ayRange, dat_lin) || !Get_yAxisIndex(ri1, ri2, r)) {
        ri1 = 0;
        ri2 = FCurves.Count() - 1;
    }
}

namespace {

/// Calls f (i) for the curve indexes of a y window: ri1 .. ri2, or for a
/// periodic window across the turn 0 .. ri2 and then ri1 .. n - 1.
template <typename F>
void ScanCurves(bool periodic, int32_t n, int32_t ri1, int32_t ri2, F f)
{
    // A periodic window with ri1 above ri2 crosses the turn: with 36 curves, 34 and 2 visit 0, 1,
    // 2 and then 34, 35.
    if (!periodic || ri1 < ri2) {
        for (int32_t i = std::max(ri1, 0); i <= ri2 && i < n; ++i) f(i);
        return;
    }
    // Equal indexes in a periodic list lead to a scan of all curves. The last one is then visited
    // twice, so f must tolerate a repeated index, as a search for extremes does.
    if (ri1 == ri2) ri1 = ri2 = n - 1;
    for (int32_t i = 0; i <= ri2 && i < n; ++i) f(i);
    for (int32_t i = std::max(ri1, 0); i < n; ++i) f(i);
}

} // namespace

bool TCurveDataListGraph::Get_xyAxisIndex_MinMax(TBodeTypes aBodeType, TMinMaxTypes aMinMaxType,
                                                 const TMinMaxRec& axRange, const TMinMaxRec& ayRange,
                                                 int32_t& axIndex, int32_t& ayIndex) const
{
    axIndex = -1;
    ayIndex = -1;
    bool result = false;
    const int32_t n = FCurves.Count();
    if (n == 0) return false;
    // An x range the base class does not accept is no error: the search then covers all points of
    // the curves.
    const bool useX = TCurveDataListBase::ValidData(axRange, false);
    TGlobalLockGuard lock;
    int32_t ri1, ri2;
    Get_ScanIndexes(ayRange, ri1, ri2);
    double best = 0;
    ScanCurves(FIsPeriodic, n, ri1, ri2, [&](int32_t i) {
        const TCurveDataGraph* c = CurveAt(i);
        // Hidden curves and curves without valid data do not take part; return leaves the lambda
        // for this one curve and the scan goes on.
        if (c->Get_HideCurve() || !c->ValidData()) return;
        int32_t xi = -1;
        bool found;
        if (useX) {
            int32_t i1 = -1, i2 = -1;
            c->RangeToIndex(axRange, i1, i2);
            found = c->Get_xAxisIndex_MinMax(i1, i2, aBodeType, aMinMaxType, xi);
        } else {
            found = c->Get_xAxisIndex_MinMax(aBodeType, aMinMaxType, xi);
        }
        if (!found) return;
        const double z = c->Get_Value_Org_BodeType(aBodeType, xi, false).x;
        if (!result) {
            axIndex = xi;
            best = z;
            result = true;
        }
        if (UpdateExtremeIndex(static_cast<int>(aMinMaxType), xi, z, axIndex, best)) ayIndex = i;
    });
    return result;
}

bool TCurveDataListGraph::Get_Extrema(TBodeTypes aBodeType, const TMinMaxRec& axRange, const TMinMaxRec& ayRange,
                                      bool aKeepContPhase, TMinMaxRec& azRange) const
{
    azRange = TMinMaxRec{};
    const int32_t n = FCurves.Count();
    if (n == 0) return false;
    const bool useX = TCurveDataListBase::ValidData(axRange, false);
    TGlobalLockGuard lock;
    int32_t ri1, ri2;
    Get_ScanIndexes(ayRange, ri1, ri2);
    bool found = false;
    ScanCurves(FIsPeriodic, n, ri1, ri2, [&](int32_t i) {
        const TCurveDataGraph* c = CurveAt(i);
        if (c->Get_HideCurve() || !c->ValidData()) return;
        TMinMaxRec xr{}, zr{};
        if (useX) {
            int32_t i1 = -1, i2 = -1;
            // A curve with no points in the x window is skipped, so it does not add its empty
            // range to the result.
            if (!c->RangeToIndex(axRange, i1, i2)) return;
            c->Get_Extrema(aBodeType, i1, i2, aKeepContPhase, xr, zr);
        } else {
            c->Get_Extrema(aBodeType, aKeepContPhase, xr, zr);
        }
        // The first range found replaces the default record instead of extending it, which would
        // mix the default limits into the result. If no curve contributes, azRange stays at its
        // default and the method returns false.
        if (!found) {
            azRange = zr;
            found = true;
        } else {
            ExtendRangeByRange(zr, azRange);
        }
    });
    return found;
}
