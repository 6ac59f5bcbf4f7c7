// The curve list of a graph: y values, periodic lists, interpolation between
// curves (the directivity lookup), range snapping, extrema, moving and
// deleting curves.

#include "W_Stream.h"
#include "XG_CurveDataListGraph.h"

#include <gtest/gtest.h>

#include "Platform/GlobalLock.h"

#include "CurveFreeCounter.h"
#include "TestChecks.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

/// The amplitude of the test fields: a plane in x and y, so that every
/// linear or bilinear interpolation of it is exact.
double Field(double x, double y) { return 1000 + 3 * x + 0.5 * y; }

/// Curves at the y values given (spherical axial angles, the default
/// parameters), each with the abscissas 100, 200, ..., 100 nx and the
/// amplitudes Field (x, y).
void Fill(TCurveDataListGraph& L, const std::vector<double>& ys, int nx = 5)
{
    // The list owns the curves that Add_Curve returns, so nothing is freed here. Each y value goes
    // into the curve and, through CopyYAxisToParam, into its parameters as well. The ys may come
    // in any order, because Check_Curves puts the curves in order at the end.
    for (double y : ys) {
        TCurveDataGraph* c = L.Add_Curve(nx, false, QString());
        c->Set_yAxisOrgValue(y);
        c->CopyYAxisToParam();
        // Point index i - 1 holds the abscissa 100 i, so index 2 means x = 300 in the tests that
        // look up by index.
        for (int i = 1; i <= nx; ++i) c->Point_Add(100.0 * i, Field(100.0 * i, y), 0);
    }
    L.Check_Curves();
}

// The tolerance of 1e-9 keeps the end value when the summed steps overshoot it by rounding. The
// step must be positive, or the loop does not end. Steps (0, 350, 10) gives 36 values; 360 is left
// out because it is the direction of 0 again.
std::vector<double> Steps(double from, double to, double step)
{
    std::vector<double> r;
    for (double v = from; v <= to + 1e-9; v += step) r.push_back(v);
    return r;
}

TEST(XG_CurveDataListGraph, PeriodicTurnOfThirtySixCurves)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, Steps(0, 350, 10));
    EXPECT_TRUE(L.CanPeriodic());
    L.Set_IsPeriodic(true);
    ASSERT_TRUE(L.Get_IsPeriodic());
    EXPECT_FALSE(L.Get_Needs180Shift());
    // Indexes wrap modulo the 36 curves: 36 becomes 0, -1 becomes 35, and -37 + 72 gives 35 as
    // well.
    EXPECT_EQ(L.Get_Curve(36), L.Get_Curve(0));
    EXPECT_EQ(L.Get_Curve(-1), L.Get_Curve(35));
    EXPECT_EQ(L.Get_Curve(-37), L.Get_Curve(35));
    // The y value keeps the turns that the curve lookup drops: index 36 is the curve stored at 0,
    // but its value reads 360.
    EXPECT_EQ(L.Get_yAxisValue(36, false), 360);
    EXPECT_EQ(L.Get_yAxisValue(-1, false), -10);
    // The count comes in whole turns: 0 ... 720 gives 3 * 36 = 108, not the 73 grid values from 0
    // to 720.
    EXPECT_EQ(L.Get_NumCurves(TMinMaxRec{0, 720}), 108);
    // The range closes the turn at 360, one step beyond the last curve at 350.
    EXPECT_EQ(L.Get_yRange(), (TMinMaxRec{0, 360}));

    // 355 lies halfway between the curve at 350 and the curve at 0, one turn on
    const double half = (L.Get_Curve(35)->Get_Ampl(2) + L.Get_Curve(0)->Get_Ampl(2)) / 2;
    // The type of the first argument chooses the overload: a double is an abscissa, an int a point
    // index, so 300.0 and 2 mean the same point. The mean is (2075 + 1900) / 2 = 1987.5, whereas
    // the plane continued to 355 would give 2077.5; only a lookup that wraps can pass.
    EXPECT_DOUBLE_EQ(L.Get_Ampl(300.0, 355.0), half);
    EXPECT_DOUBLE_EQ(L.Get_Ampl(2, 355.0), half);
    // 355 + 720 and -5 are both 355 modulo 360, so turns above and below the stored range must be
    // reduced alike.
    EXPECT_DOUBLE_EQ(L.Get_Ampl(2, 355.0 + 720), half);
    EXPECT_DOUBLE_EQ(L.Get_Ampl(2, -5.0), half);
    EXPECT_DOUBLE_EQ(L.Get_InterValue_BodeType(btReal, 300.0, 355.0).x, half);
    // between two measured curves and two abscissas: bilinear
    EXPECT_NEAR(L.Get_Ampl(250.0, 123.0), Field(250, 123), 1e-9);
    // The point lies between the abscissas 200 and 300 and the curves at 120 and 130; the plane
    // gives 1000 + 750 + 61.5 = 1811.5.
    EXPECT_NEAR(L.Get_InterValue_BodeType(btAmpl, 250.0, 123.0).x, Field(250, 123), 1e-9);
    EXPECT_NEAR(L.Get_Ampl(1, 123.0), Field(200, 123), 1e-9);
    // on a curve exactly
    EXPECT_NEAR(L.Get_Ampl(300.0, 40.0), Field(300, 40), 1e-9);
}

TEST(XG_CurveDataListGraph, CurvesThatDoNotMakeATurnRefusePeriodic)
{
    TCurveDataListGraph L(nullptr);
    // Three curves 90 apart would close at 270, not 360, so they make no full turn. Set_IsPeriodic
    // then leaves the flag false without an error, and index 3 throws instead of wrapping.
    Fill(L, {0, 90, 180});
    EXPECT_FALSE(L.CanPeriodic());
    L.Set_IsPeriodic(true);
    EXPECT_FALSE(L.Get_IsPeriodic());
    EXPECT_THROW(L.Get_Curve(3), EListError);

    // angles that are not angles of the coordinates refuse too
    TCurveDataListGraph D(nullptr);
    // These are the same 36 values that the first test accepts, so the refusal depends on the y
    // parameter alone.
    Fill(D, Steps(0, 350, 10));
    D.Set_AsYAxis(cpy_x1);
    EXPECT_FALSE(D.CanPeriodic());
    // and a list without data
    TCurveDataListGraph E(nullptr);
    E.Set_IsPeriodic(true);
    EXPECT_FALSE(E.Get_IsPeriodic());
}

TEST(XG_CurveDataListGraph, PeriodicTurnAroundZero)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, Steps(-180, 170, 10));
    L.Set_IsPeriodic(true);
    ASSERT_TRUE(L.Get_IsPeriodic());
    EXPECT_TRUE(L.Get_Needs180Shift());
    EXPECT_EQ(L.Get_PeriodicShift(), 180);
    EXPECT_EQ(L.Get_yRange(), (TMinMaxRec{-180, 180}));
    // The second argument selects the stored value (true, -180) or the one moved by the periodic
    // shift (false, -180 + 180 = 0).
    EXPECT_EQ(L.Get_yAxisValue(0, false), 0);
    EXPECT_EQ(L.Get_yAxisValue(0, true), -180);
    EXPECT_NEAR(L.Get_Ampl(300.0, -95.0), Field(300, -95), 1e-9);
    // 175 lies between the last curve at 170 and the first at -180, taken one turn on: (1985 +
    // 1810) / 2 = 1897.5, not the 1987.5 of the plane. -175 lies between two stored neighbours and
    // follows the plane.
    EXPECT_NEAR(L.Get_Ampl(300.0, 175.0), (Field(300, 170) + Field(300, -180)) / 2, 1e-9);
    EXPECT_NEAR(L.Get_Ampl(300.0, -175.0), Field(300, -175), 1e-9);
}

TEST(XG_CurveDataListGraph, AbscissaOutsideTheDataHoldsTheEndPoints)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, Steps(0, 350, 10));
    L.Set_IsPeriodic(true);
    // Only x is held at the first or last point; y = 25 is still interpolated between the curves
    // at 20 and 30.
    EXPECT_NEAR(L.Get_Ampl(10.0, 25.0), Field(100, 25), 1e-9);
    EXPECT_NEAR(L.Get_Ampl(1e6, 25.0), Field(500, 25), 1e-9);
    EXPECT_NEAR(L.Get_Ampl(500.0, 25.0), Field(500, 25), 1e-9);

    // a list that is not periodic holds the last curve above and extrapolates below
    TCurveDataListGraph N(nullptr);
    Fill(N, {10, 20, 30});
    EXPECT_NEAR(N.Get_Ampl(300.0, 40.0), Field(300, 30), 1e-9);
    EXPECT_NEAR(N.Get_Ampl(250.0, 40.0), Field(250, 30), 1e-9);
    // Below the first curve the line through the curves at 10 and 20 is continued: 1905 and 1910
    // lead to 1900 at y = 0.
    EXPECT_NEAR(N.Get_Ampl(300.0, 0.0), Field(300, 0), 1e-9);
    // The 4 is an int and so a point index, which stands for x = 500.
    EXPECT_NEAR(N.Get_InterValue_BodeType(btReal, 4, 40.0).x, Field(500, 30), 1e-9);

    // With a single curve the y value has no influence, but x is still interpolated: 1000 + 750 +
    // 22.5 = 1772.5.
    TCurveDataListGraph one(nullptr);
    Fill(one, {45});
    EXPECT_NEAR(one.Get_Ampl(250.0, 0.0), Field(250, 45), 1e-9);
    TCurveDataListGraph empty(nullptr);
    EXPECT_ANY_THROW(empty.Get_Ampl(250.0, 0.0));
}

TEST(XG_CurveDataListGraph, RearAmplitude)
{
    TCurveDataListGraph A(nullptr);
    Fill(A, Steps(-180, 170, 10));
    // When the curves start at -180, the rear value is the mean of the first and the last curve,
    // (1810 + 1985) / 2 = 1897.5. The list needs no periodic flag for this.
    EXPECT_DOUBLE_EQ(A.Get_Ampl_Rear(2), (Field(300, -180) + Field(300, 170)) / 2);
    EXPECT_DOUBLE_EQ(A.Get_Ampl_Rear(300.0), (Field(300, -180) + Field(300, 170)) / 2);
    TCurveDataListGraph B(nullptr);
    Fill(B, Steps(0, 350, 10));
    EXPECT_DOUBLE_EQ(B.Get_Ampl_Rear(2), Field(300, 180));
    // The abscissa is not interpolated here: 320 gives the value of the point at 300, which is
    // 1990, and not 2050.
    EXPECT_DOUBLE_EQ(B.Get_Ampl_Rear(320.0), Field(300, 180));
}

TEST(XG_CurveDataListGraph, CorrectRangeSnapsInwardsToCurves)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, {0, 10, 20, 30});
    TMinMaxRec r{5, 25};
    int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
    EXPECT_TRUE(L.CorrectRange(r, i1, i2, imin, imax));
    EXPECT_EQ(r, (TMinMaxRec{10, 20}));
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 2);
    // i1 and i2 are the curves inside the range, while imin and imax are those that enclose the
    // range asked for: 5 ... 25 lies between the curves at 0 and 30.
    EXPECT_EQ(imin, 0);
    EXPECT_EQ(imax, 3);

    // No curve lies within 40 ... 50, so the call fails, sets both indexes to -1 and leaves the
    // range as it was.
    r = TMinMaxRec{40, 50};
    EXPECT_FALSE(L.CorrectRange(r, i1, i2, imin, imax));
    EXPECT_EQ(i1, -1);
    EXPECT_EQ(i2, -1);
    EXPECT_EQ(r, (TMinMaxRec{40, 50}));

    // a range beyond both ends is limited to the curves; one on curve values stays
    r = TMinMaxRec{-5, 100};
    EXPECT_TRUE(L.CorrectRange(r, i1, i2, imin, imax));
    EXPECT_EQ(r, (TMinMaxRec{0, 30}));
    EXPECT_EQ(i1, 0);
    EXPECT_EQ(i2, 3);
    EXPECT_TRUE(L.RangeToIndex(TMinMaxRec{10, 20}, i1, i2, imin, imax));
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 2);

    // with a display scaling the range is in shown values
    TCurveScaleAxisRec s;
    s.Stretch = 2;
    s.Shift = 100;
    L.Set_yScaling(s);
    // The shown value is 2 y + 100, so the curves appear at 100, 120, 140 and 160, and 105 ... 145
    // shrinks to 120 ... 140.
    r = TMinMaxRec{105, 145};
    EXPECT_TRUE(L.CorrectRange(r, i1, i2, imin, imax));
    EXPECT_EQ(r, (TMinMaxRec{120, 140}));
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 2);
}

TEST(XG_CurveDataListGraph, CorrectRangeOfAPeriodicList)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, Steps(0, 350, 10));
    L.Set_IsPeriodic(true);
    TMinMaxRec r{355, 385};
    int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
    EXPECT_TRUE(L.CorrectRange(r, i1, i2, imin, imax));
    // The indexes run on past the turn instead of being reduced: 36 to 38 are the curves 0 to 2,
    // one turn on. This keeps i1 <= i2 for a range that crosses 360.
    EXPECT_EQ(i1, 36);
    EXPECT_EQ(i2, 38);
    EXPECT_EQ(imin, 35);
    EXPECT_EQ(imax, 39);
    EXPECT_EQ(r, (TMinMaxRec{360, 380}));
}

TEST(XG_CurveDataListGraph, YIndexes)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, {0, 10, 20, 30});
    int32_t i = 0;
    double y = 15;
    // 15 is equally far from 10 and 20, and the lower curve is taken.
    EXPECT_TRUE(L.Get_yAxisIndex(i, y));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(L.Get_yAxisIndex(20.0), 2);
    // This overload limits a value outside the curves to the nearest end, while the one that
    // returns a bool refuses 35.
    EXPECT_EQ(L.Get_yAxisIndex(-5.0), 0);
    EXPECT_EQ(L.Get_yAxisIndex(35.0), 3);
    y = 35;
    EXPECT_FALSE(L.Get_yAxisIndex(i, y));
    int32_t a = 0, b = 0;
    TMinMaxRec r{5, 25};
    // Unlike CorrectRange, this does not snap inwards: 5 gives curve 0 and 25 gives curve 2, the
    // curve below each bound.
    EXPECT_TRUE(L.Get_yAxisIndex(a, b, r));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    TCurveDataListGraph E(nullptr);
    EXPECT_EQ(SystemCode([&] { E.Get_yAxisIndex(5.0); }), 1255);
    EXPECT_EQ(SystemCode([&] { E.Get_yAxisIndex(a, b, r); }), 1255);
}

TEST(XG_CurveDataListGraph, YValuesAndSpacing)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, {30, 0, 20, 10}); // sorted by Check_Curves
    for (int k = 0; k < 4; ++k) EXPECT_EQ(L.Get_yAxisValue(k, false), 10 * k);
    EXPECT_EQ(L.Get_yRange(), (TMinMaxRec{0, 30}));
    EXPECT_EQ(L.Get_yCenter(), 15);
    EXPECT_EQ(L.LinearGrid_dy(), 10);
    EXPECT_EQ(L.Min_dy(), 10);
    EXPECT_TRUE(L.Check_YAxisValues());
    EXPECT_TRUE(L.IsValueInyAxisRange(12, dat_lin));
    EXPECT_FALSE(L.IsValueInyAxisRange(31, dat_lin));
    EXPECT_TRUE(L.ValidData(TMinMaxRec{100, 300}, TMinMaxRec{5, 25}, true));
    EXPECT_FALSE(L.ValidData(TMinMaxRec{100, 300}, TMinMaxRec{5, 45}, true));

    TCurveDataListGraph T(nullptr);
    // The first two values differ as doubles, but by so little that the check counts them as not
    // distinct.
    Fill(T, {1, 1 + 1e-14, 3});
    EXPECT_FALSE(T.Check_YAxisValues());

    // a turn that is not shown periodically is centred on the turn
    TCurveDataListGraph P(nullptr);
    Fill(P, Steps(0, 350, 10));
    // The centre is that of the full turn, 180, and not (0 + 350) / 2 = 175, although the periodic
    // flag is off.
    EXPECT_EQ(P.Get_yCenter(), 180);
    TMinMaxRec s{};
    EXPECT_TRUE(P.Get_yRange_Show(dat_log, s));
    // Zero has no logarithm, so the logarithmic range starts at the first positive curve, 10.
    EXPECT_EQ(s, (TMinMaxRec{10, 350}));
}

TEST(XG_CurveDataListGraph, DefaultYValues)
{
    TCurveDataListGraph L(nullptr);
    // All curves start with the same y value, so the spacing checked below can only come from
    // Default_YAxisValues. It writes the value to the curve and to its parameter.
    Fill(L, std::vector<double>(36, 7.0));
    L.Default_YAxisValues();
    for (int k = 0; k < 36; ++k) {
        EXPECT_NEAR(L.Get_Curve(k)->Get_yAxisOrgValue(), 10.0 * k, 1e-9);
        EXPECT_NEAR(L.Get_Curve(k)->ExtParam.Params[cpy_x3], 10.0 * k, 1e-9);
    }
    TCurveDataListGraph M(nullptr);
    // Twelve curves get a half turn with both ends included, -90 ... 90, hence the division by 11
    // steps instead of 12 curves.
    Fill(M, std::vector<double>(12, 7.0));
    M.Default_YAxisValues();
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(M.Get_Curve(k)->Get_yAxisOrgValue(), -90 + k * 180.0 / 11, 1e-9);
}

TEST(XG_CurveDataListGraph, MoveRemoveAndDeleteKeepOwnership)
{
    // The counter is declared outside the block so that it outlives both lists and can still count
    // what their destructors free.
    FreeCounter fc;
    {
        TCurveDataListGraph src(nullptr), dst(nullptr);
        Fill(src, {1, 2, 3});
        TCurveDataGraph* c[3];
        for (int k = 0; k < 3; ++k) fc.Watch(c[k] = src.Get_Curve(k));
        // The curves themselves change owner and are not copied: the pointers stay the same, and
        // the source is left empty with the range 0 ... 0.
        dst.Move_Curves(src);
        EXPECT_EQ(src.Get_NumCurves(), 0);
        EXPECT_EQ(src.Get_yRange(), (TMinMaxRec{0, 0}));
        ASSERT_EQ(dst.Get_NumCurves(), 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(dst.Get_Curve(k), c[k]);
        EXPECT_EQ(dst.Get_yRange(), (TMinMaxRec{1, 3}));

        // Remove_Curve gives a curve up without freeing it, so somebody else has to own it; here
        // that is taken. The count stays 0 until taken.reset ().
        std::unique_ptr<TCurveDataGraph> taken(c[2]);
        dst.Remove_Curve(c[2]);
        EXPECT_EQ(dst.Get_NumCurves(), 2);
        EXPECT_EQ(dst.Get_yRange(), (TMinMaxRec{1, 2}));
        // The curve is still alive in taken, but no longer in the list. Removing it again throws,
        // whereas Delete_Curve ignores a curve that is not there.
        EXPECT_THROW(dst.Remove_Curve(c[2]), EListError);
        EXPECT_EQ(fc.count, 0);
        taken.reset();
        EXPECT_EQ(fc.count, 1);

        dst.Delete_Curve(c[0]);
        EXPECT_EQ(fc.count, 2);
        dst.Delete_Curve(c[0]); // no longer there: ignored
        EXPECT_EQ(fc.count, 2);
        EXPECT_EQ(dst.Get_yRange(), (TMinMaxRec{2, 2}));
    }
    // The third one is c[1], which was still in dst and was freed with it.
    EXPECT_EQ(fc.count, 3);
}

TEST(XG_CurveDataListGraph, DeletingByKind)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, {0, 1, 2, 3, 4});
    L.Get_Curve(0)->Set_CurveSourceType(gst_System);
    L.Get_Curve(1)->Set_Processing();
    L.Get_Curve(2)->TmpFlag = true;
    L.Get_Curve(3)->Set_IsCopy();
    L.Get_Curve(1)->TmpFlag = true; // processing: may not be deleted
    // Only the curve at 2 goes. The curve at 1 has the flag too but is protected, so 0, 1, 3 and 4
    // remain and index 2 now holds y = 3.
    L.Delete_FlaggedCurves();
    ASSERT_EQ(L.Get_NumCurves(), 4);
    EXPECT_EQ(L.Get_Curve(2)->Get_yAxisOrgValue(), 3);
    // The system curve at 0 and the processing curve at 1 go; the protection against
    // Delete_FlaggedCurves does not hold here. The copy at 3 and the untouched curve at 4 stay.
    L.Delete_OrgCurves();
    ASSERT_EQ(L.Get_NumCurves(), 2);
    EXPECT_EQ(L.Get_yRange(), (TMinMaxRec{3, 4}));
    L.Delete_NonCopiedCurves();
    ASSERT_EQ(L.Get_NumCurves(), 1);
    EXPECT_TRUE(L.Get_Curve(0)->Get_IsCopy());
    L.ClearCurveFlags();
}

TEST(XG_CurveDataListGraph, SharedListsRefuseSingleCurveChanges)
{
    TCurveDataListGraph S(nullptr), P(nullptr);
    S.Create_SharedCurves(MakeCreateSharedCurveRecDomain(4, 2, dom_Freq, dbl_Peak, false, ut_SCI, ut_SCI));
    EXPECT_EQ(S.Get_yRange().max, 1);
    Fill(P, {1});
    TCurveDataGraph* c = S.Get_Curve(0);
    // The code tells which side is shared: 240 for a shared target, 559 for a shared source, the
    // same as for Remove_Curve. The counts at the end show that a refused call moves nothing.
    EXPECT_EQ(SystemCode([&] { S.Move_Curves(P); }), 240);
    EXPECT_EQ(SystemCode([&] { P.Move_Curves(S); }), 559);
    EXPECT_EQ(SystemCode([&] { S.Remove_Curve(c); }), 559);
    EXPECT_EQ(SystemCode([&] { S.Delete_Curve(c); }), 470);
    EXPECT_EQ(SystemCode([&] { S.Delete_OrgCurves(); }), 491);
    EXPECT_EQ(SystemCode([&] { S.Delete_NonCopiedCurves(); }), 514);
    EXPECT_EQ(SystemCode([&] { S.Delete_FlaggedCurves(); }), 538);
    EXPECT_EQ(SystemCode([&] { S.Setup_MarkerStrings(true, false, 1, 2, btAmpl, 3); }), 865);
    EXPECT_EQ(S.Get_NumCurves(), 2);
    EXPECT_EQ(P.Get_NumCurves(), 1);
}

TEST(XG_CurveDataListGraph, ExtremaIgnoreHiddenCurves)
{
    // curve values 0 .. 350; curve k holds the amplitude k at every point,
    // except the hidden ones, which hold 1000
    TCurveDataListGraph L(nullptr);
    Fill(L, Steps(0, 350, 10));
    for (int k = 0; k < 36; ++k) {
        TCurveDataGraph* c = L.Get_Curve(k);
        const bool hide = k == 0 || k == 5 || k == 35;
        for (int i = 0; i < c->Get_NumPoints(); ++i) c->Value_Mod(i, hide ? 1000 : k, 0);
        c->Set_HideCurve(hide);
    }
    TMinMaxRec z{};
    int32_t xi = 0, yi = 0;
    // An empty range record sets no limit. The hidden curves 0, 5 and 35 hold 1000, so any of them
    // that was counted would show up as the maximum.
    EXPECT_TRUE(L.Get_Extrema(btReal, TMinMaxRec{}, TMinMaxRec{}, false, z));
    EXPECT_EQ(z, (TMinMaxRec{1, 34}));
    EXPECT_TRUE(L.Get_Extrema(btReal, TMinMaxRec{}, TMinMaxRec{40, 60}, false, z));
    EXPECT_EQ(z, (TMinMaxRec{4, 6})); // curve 5 lies between them, hidden
    EXPECT_TRUE(L.Get_xyAxisIndex_MinMax(btReal, mm_Max, TMinMaxRec{}, TMinMaxRec{40, 60}, xi, yi));
    EXPECT_EQ(yi, 6);
    // within the x range 150 .. 350 (points 1 and 2; equal values: the later point)
    EXPECT_TRUE(L.Get_xyAxisIndex_MinMax(btReal, mm_Min, TMinMaxRec{150, 350}, TMinMaxRec{40, 60}, xi, yi));
    EXPECT_EQ(yi, 4);
    EXPECT_EQ(xi, 2);

    // a periodic window across the turn: 340 .. 20, curves 34, 35 (hidden), 0 (hidden), 1, 2
    L.Set_IsPeriodic(true);
    ASSERT_TRUE(L.Get_IsPeriodic());
    EXPECT_TRUE(L.Get_Extrema(btReal, TMinMaxRec{}, TMinMaxRec{340, 380}, false, z));
    EXPECT_EQ(z, (TMinMaxRec{1, 34}));
    EXPECT_TRUE(L.Get_xyAxisIndex_MinMax(btReal, mm_Min, TMinMaxRec{}, TMinMaxRec{340, 380}, xi, yi));
    // Here the index is reduced to the stored curves: y = 370 is reported as 1, not as 37 as
    // CorrectRange would count it.
    EXPECT_EQ(yi, 1);
    EXPECT_TRUE(L.Get_xyAxisIndex_MinMax(btReal, mm_Max, TMinMaxRec{}, TMinMaxRec{340, 380}, xi, yi));
    EXPECT_EQ(yi, 34);
}

TEST(XG_CurveDataListGraph, YAxisPropertiesText)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, {0, 10, 20});
    QStringList base;
    // The base class's own lines are counted first, so that the test of the ten y-axis lines does
    // not depend on how many the base adds.
    L.TCurveDataListBase::Add_DataProperties(base, TGraphPropertySet{gpy_yAxis});
    QStringList lines;
    L.Add_DataProperties(lines, TGraphPropertySet{gpy_yAxis});
    // This must be an ASSERT, because the lines below index y[0] to y[9].
    ASSERT_EQ(lines.size(), base.size() + 10);
    const QStringList y = lines.mid(base.size());
    EXPECT_EQ(y[0], QStringLiteral(" "));
    EXPECT_EQ(y[1], QStringLiteral("y-axis"));
    EXPECT_EQ(y[2], QStringLiteral("  Number of data sets = 3"));
    EXPECT_EQ(y[3], QStringLiteral("  Linear"));
    EXPECT_TRUE(y[4].startsWith(QStringLiteral("  dy = ")));
    EXPECT_TRUE(y[5].startsWith(QStringLiteral("  Range = ")) && y[5].contains(QStringLiteral(" ... ")));
    EXPECT_TRUE(y[6].startsWith(QStringLiteral("  Units = ")));
    EXPECT_EQ(y[7], QStringLiteral("  Scaling"));
    EXPECT_TRUE(y[8].startsWith(QStringLiteral("    Shift = ")));
    EXPECT_TRUE(y[9].startsWith(QStringLiteral("    Stretch = ")));

    TCurveDataListGraph P(nullptr);
    Fill(P, Steps(0, 350, 10));
    P.Set_IsPeriodic(true);
    lines.clear();
    // An empty property set still gives the y-axis section; a set that names only the x-axis
    // leaves it out.
    P.Add_DataProperties(lines, TGraphPropertySet{});
    EXPECT_TRUE(lines.contains(QStringLiteral("  Periodic modulo 360 deg")));
    lines.clear();
    P.Add_DataProperties(lines, TGraphPropertySet{gpy_xAxis});
    EXPECT_FALSE(lines.contains(QStringLiteral("y-axis")));
}

TEST(XG_CurveDataListGraph, ReadingGivesTheYRange)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, Steps(-180, 170, 10));
    L.Set_IsPeriodic(true);
    auto S = TWStreamer::Create_Memory();
    L.StreamWriter(*S);
    // The same memory stream is read back, so it has to return to its start first.
    S->Reset();
    TCurveDataListGraph R(nullptr);
    R.StreamReader(*S, false);
    R.AfterLoad();
    EXPECT_TRUE(R.Get_IsPeriodic());
    EXPECT_TRUE(R.Get_Needs180Shift());
    EXPECT_EQ(R.Get_yRange(), (TMinMaxRec{-180, 180}));
    // 175 lies across the turn, so the values agree only if the periodic flag and the curves have
    // both been restored.
    EXPECT_DOUBLE_EQ(R.Get_Ampl(300.0, 175.0), L.Get_Ampl(300.0, 175.0));
    // Clear keeps the flag, although Set_IsPeriodic refuses to set it on a list without data.
    R.Clear();
    EXPECT_EQ(R.Get_NumCurves(), 0);
    EXPECT_TRUE(R.Get_IsPeriodic()); // the flag stays
}

TEST(XG_CurveDataListGraph, DirectivityLookupsNeedNoLock)
{
    TCurveDataListGraph L(nullptr);
    Fill(L, Steps(0, 350, 10), 40);
    L.Set_IsPeriodic(true);
    std::vector<double> expected;
    // The samples stay within the 40 abscissas (100 to 3970.3), while y runs from -400 to 517.7,
    // over more than two turns. The values are computed before the workers start, which then only
    // read them.
    for (int i = 0; i < 400; ++i) expected.push_back(L.Get_Ampl(100.0 + 9.7 * i, -400.0 + 2.3 * i));

    // while another thread holds the library's lock, worker threads still read
    std::unique_lock<std::recursive_mutex> lock(GlobalMutex());
    // The mutex is recursive, so a lookup in this thread would pass even if it locked; only other
    // threads can show a wait. std::launch::async makes sure that they are started and not
    // deferred until get ().
    std::vector<std::future<bool>> workers;
    for (int t = 0; t < 4; ++t)
        workers.push_back(std::async(std::launch::async, [&] {
            bool same = true;
            for (int rep = 0; rep < 50; ++rep)
                for (int i = 0; i < 400; ++i) {
                    // An exact comparison is right here, because the same arithmetic runs on the
                    // same input.
                    same = same && L.Get_Ampl(100.0 + 9.7 * i, -400.0 + 2.3 * i) == expected[i];
                    same = same && L.Get_Ampl_Rear(100.0 + 9.7 * i) == L.Get_Ampl_Rear(100.0 + 9.7 * i);
                }
            return same;
        }));
    bool allDone = true;
    // After the first timeout the && skips the other waits, so a failure costs about 20 seconds
    // and not 80.
    for (auto& w : workers) allDone = allDone && w.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The lock has to be released before get (): a worker that waits for it could otherwise never
    // finish, and the test would hang instead of failing.
    lock.unlock();
    EXPECT_TRUE(allDone) << "a lookup waits for the lock";
    for (auto& w : workers) EXPECT_TRUE(w.get());
}

} // namespace
