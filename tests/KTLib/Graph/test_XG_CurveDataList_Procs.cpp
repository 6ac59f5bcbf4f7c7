// The processing window applied to curve lists and the bound curves of a y band.

#include "CurvePointsTestUtils.h"
#include "XG_CurveDataList_Procs.h"
#include "XG_CurveDataListGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// A marker graph whose processing window has its bounds at lo and hi (its
/// weight is 1 throughout, so that the cut itself shows) and which selects
/// the curves it is told.
struct WindowHost : TCurveGraphHost
{
    double lo = 2.5, hi = 7;
    std::vector<const TCurveDataGraph*> selected;
    bool IsCurveGraph() const override { return true; }
    bool HasProcWin() const override { return true; }
    bool ProcWinActive() const override { return true; }
    double ProcWin_Calc_Window(double) const override { return 1.0; }
    bool ProcWin_Get_LowerBound(double& x) const override
    {
        x = lo;
        return true;
    }
    bool ProcWin_Get_UpperBound(double& x) const override
    {
        x = hi;
        return true;
    }
    // Selection goes by the curve's address, so the pointers in selected must come from the list
    // under test. While selected is empty, no curve counts as selected.
    bool Get_CurveSelected(const TCurveDataGraph* c) const override
    {
        for (const TCurveDataGraph* s : selected)
            if (s == c) return true;
        return false;
    }
};

TEST(XG_CurveDataList_Procs, CurvesAreCutToTheWindow)
{
    WindowHost host;
    TCurveDataListGraph L(&host);
    for (int k = 0; k < 3; ++k) {
        TCurveDataGraph* c = L.Add_Curve(11, false, QString());
        // Curve k has the value 10k + i at abscissa i, so any interpolated value names both its
        // curve and its place: curve 1 has 12.5 at 2.5.
        for (int i = 0; i <= 10; ++i) c->Point_Add(i, 10.0 * k + i, 0);
        c->Set_yAxisOrgValue(k);
    }
    L.Check_Curves();
    host.selected = {L.Get_Curve(1)};
    // With true only the selected curve 1 is cut, and curve 0 must keep its 11 points.
    ProcessCurvesInProcWin(true, &L);
    EXPECT_EQ(L.Get_Curve(0)->Get_NumPoints(), 11);
    // The lower bound 2.5 lies between two samples, so a point is interpolated there. The upper
    // bound 7 is a sample already and must appear only once.
    EXPECT_EQ(Abscissas(*L.Get_Curve(1)), (std::vector<double>{2.5, 3, 4, 5, 6, 7}));
    EXPECT_DOUBLE_EQ(L.Get_Curve(1)->Get_Value_Org(0).x, 12.5);
    // With false the selection is ignored. Curve 1 goes through the cut a second time here and
    // must come out unchanged.
    ProcessCurvesInProcWin(false, &L);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Abscissas(*L.Get_Curve(k)), (std::vector<double>{2.5, 3, 4, 5, 6, 7}));
}

TEST(XG_CurveDataList_Procs, SharedListsAreCutAsAWhole)
{
    WindowHost host;
    host.lo = 1.5;
    host.hi = 4;
    TCurveDataListGraph L(&host);
    // The two curves share one abscissa with room for six points, which the loops below fill
    // completely.
    L.Create_SharedCurves(MakeCreateSharedCurveRecDomain(6, 2, dom_Freq, dbl_Peak, false, ut_SCI, ut_SCI));
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i <= 5; ++i) L.Get_Curve(k)->Point_Add(i, 100.0 * k + i, 0);
    L.Check_Curves();
    CutCurveListToProcWin(&L);
    ASSERT_TRUE(L.HasSharedxAxis());
    // The cut to 1.5..4 leaves the points 1.5, 2, 3 and 4, and the allocation of the shared axis
    // shrinks to match.
    EXPECT_EQ(L.Get_NumAbscPoints_Allocated(), 4);
    for (int k = 0; k < 2; ++k) {
        const TCurveDataGraph* c = L.Get_Curve(k);
        // Each curve must still refer to the list's own axis after the cut, not to a separate
        // copy.
        EXPECT_TRUE(c->IsSameSharedAbsc(L.Get_SharedxAxis()));
        EXPECT_EQ(Abscissas(*c), (std::vector<double>{1.5, 2, 3, 4}));
        EXPECT_DOUBLE_EQ(c->Get_Value_Org(0).x, 100.0 * k + 1.5);
        EXPECT_EQ(c->Get_Value_Org(3).x, 100.0 * k + 4);
    }
    // through the per-curve procedure a shared list is cut as a whole too
    host.lo = 2;
    // This window lies inside the range left by the first cut. Now the lower bound is a sample and
    // the upper one is interpolated between 3 and 4.
    host.hi = 3.5;
    ProcessCurvesInProcWin(false, &L);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(Abscissas(*L.Get_Curve(k)), (std::vector<double>{2, 3, 3.5}));
    TCurveDataListGraph empty(&host);
    CutCurveListToProcWin(&empty);
    EXPECT_EQ(empty.Get_NumCurves(), 0);
}

TEST(XG_CurveDataList_Procs, CurvesAreResampledOntoTheFirstAbscissa)
{
    WindowHost host;
    TCurveDataListGraph L(&host);
    TCurveDataGraph* a = L.Add_Curve(11, false, QString());
    for (int i = 0; i <= 10; ++i) a->Point_Add(i, i, 0);
    TCurveDataGraph* b = L.Add_Curve(3, false, QString()); // a line on other points
    // Since b follows 100 + 2x throughout, the expected value at any new abscissa is the formula
    // itself, for example 105 at 2.5.
    for (double x : {0.0, 4.0, 10.0}) b->Point_Add(x, 100 + 2 * x, 0);
    L.Check_Curves();
    struct Case { const char* name; TResampleAbscissaModes mode; std::vector<double> xs; };
    const Case cases[] = {{"whole abscissa", ram_Whole, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                          {"inside the window", ram_ProcWin, {2.5, 3, 4, 5, 6, 7}}};
    // Both cases work on the same list, so their order matters: cutting to the window first would
    // remove the points outside it that the whole-abscissa case expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResampleCurvesToCommonAbscissa(c.mode, &L);
        ASSERT_EQ(L.Get_NumCurves(), 2);
        for (int k = 0; k < 2; ++k) EXPECT_EQ(Abscissas(*L.Get_Curve(k)), c.xs);
        for (int i = 0; i < L.Get_Curve(1)->Get_NumPoints(); ++i) {
            EXPECT_DOUBLE_EQ(L.Get_Curve(0)->Get_Value_Org(i).x, c.xs[size_t(i)]);
            EXPECT_DOUBLE_EQ(L.Get_Curve(1)->Get_Value_Org(i).x, 100 + 2 * c.xs[size_t(i)]);
        }
    }
    TCurveDataListGraph empty(&host);
    ResampleCurvesToCommonAbscissa(ram_ProcWin, &empty);
    EXPECT_EQ(empty.Get_NumCurves(), 0);
}

TEST(XG_CurveDataList_Procs, RangeBoundCurves)
{
    WindowHost host;
    // The curve below runs from 10 to 40000, beyond the window on both sides, so the ends 20 and
    // 20000 of the bound curves can only come from the window.
    host.lo = 20;
    host.hi = 20000;
    TCurveDataListGraph L(&host);
    TCurveDataGraph* c = L.Add_Curve(4, false, QString());
    for (double f : {10.0, 100.0, 1000.0, 40000.0}) c->Point_Add(f, 1, 0);
    L.Check_Curves();
    TCurveDataBase up(0, false), down(0, false);
    // The maximum 8 goes to up and the minimum -3 to down, each as a constant curve over the same
    // abscissas.
    MakeRangeBoundCurves(&L, TMinMaxRec{-3, 8}, dat_log, 0, &up, &down);
    ASSERT_EQ(up.Get_NumPoints(), 100);
    ASSERT_EQ(down.Get_NumPoints(), 100);
    EXPECT_NEAR(up.Get_xAxisValue(0), 20, 1e-9);
    EXPECT_NEAR(up.Get_xAxisValue(99), 20000, 1e-6);
    // A hundred points have 99 intervals, so on a logarithmic axis each abscissa is the previous
    // one times 1000^(1/99), about 1.072.
    const double q = std::pow(1000.0, 1.0 / 99);
    for (int i = 1; i < 100; ++i) EXPECT_NEAR(up.Get_xAxisValue(i) / up.Get_xAxisValue(i - 1), q, 1e-9) << i;
    EXPECT_EQ(up.Get_Value_Org(50).x, 8);
    EXPECT_EQ(down.Get_Value_Org(50).x, -3);
    EXPECT_EQ(down.Get_xAxisValue(50), up.Get_xAxisValue(50));

    // a linear axis spaces them evenly
    MakeRangeBoundCurves(&L, TMinMaxRec{0, 1}, dat_lin, 0, &up, &down);
    // The even step is 19980 / 99, about 201.8. The call reuses up and down, so it must replace
    // their points: the old first step was only about 1.4.
    EXPECT_NEAR(up.Get_xAxisValue(1) - up.Get_xAxisValue(0), (20000.0 - 20) / 99, 1e-9);
}

} // namespace
