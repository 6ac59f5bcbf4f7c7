// The axes: range and log gap, the range memory, automatic ranges, widening,
// the iso grid, the value axes per Bode type with their curves, moving
// curves between the ordinates, and the stream blocks (round trips and the
// conversion of older blocks).

#include "AxisTestGraph.h"

#include "W_Math0.h"
#include "W_Stream.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Filer.h"
#include "XG_RangeForm_Utils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TMinMaxRec R(double a, double b) { return {a, b}; }

// Compares exactly, so it suits ranges that were copied or took the same calculation; results with
// rounding are checked with a tolerance instead.
bool Same(const TMinMaxRec& a, const TMinMaxRec& b) { return a.min == b.min && a.max == b.max; }

// The range is copied into a local first, so an argument that is a getter call runs once. The
// do/while form makes the macro a single statement.
#define EXPECT_RANGE(r, a, b)                                                                                      \
    do {                                                                                                           \
        const TMinMaxRec r_ = (r);                                                                                 \
        EXPECT_DOUBLE_EQ(r_.min, (a));                                                                             \
        EXPECT_DOUBLE_EQ(r_.max, (b));                                                                             \
    } while (0)

/// A curve with the points (x, value) on the list.
TCurveDataGraph* AddCurve(TCurveDataListGraph& L, const std::vector<std::pair<double, double>>& pts)
{
    // The list keeps the curve and callers do not free the returned pointer. Check_Curve comes
    // last because it has to see the complete points.
    TCurveDataGraph* c = L.Add_Curve(static_cast<int32_t>(pts.size()), false, QString());
    for (const auto& p : pts) c->Point_Add(p.first, p.second, 0);
    c->Check_Curve();
    return c;
}

/// The step blocks keep no rounding mode of btMag and btMagPhase.
bool SameSteps(const TAxisStepArr& a, const TAxisStepArr& b)
{
    // Works on copies and equalises the rounding mode of the two types that do not store it, so
    // the remaining step fields are still compared for them.
    for (int i = 0; i < BodeTypeCount; ++i) {
        TGraphStepRec x = a[i], y = b[i];
        if (i == btMag || i == btMagPhase) x.RoundingMode = y.RoundingMode;
        if (!SameGraphStepRec(x, y)) return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- range memory

TEST(XG_Graph_Axis, ElevenRangesThenTenResetsComeBackNewestFirst)
{
    // The memory holds the ranges shown before the current one. After eleven ranges 0..110 is
    // current and the ten entries are 0..100 down to 0..10; the first 0..5 has dropped out. Each
    // reset takes the front entry and moves it to the back, so k = 0 gives 100 and k = 9 gives 10.
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 5));
    x.Reset_PrevRange();
    for (int i = 1; i <= 11; ++i) x.Set_Range(R(0, 10.0 * i));
    EXPECT_RANGE(x.Get_Range(), 0, 110);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k + 1);
        x.Reset_Range();
        EXPECT_RANGE(x.Get_Range(), 0, 10.0 * (10 - k));
    }
    // ten entries only: the eleventh step comes round to the newest again
    x.Reset_Range();
    EXPECT_RANGE(x.Get_Range(), 0, 100);
}

TEST(XG_Graph_Axis, SetRangeIgnoresEqualAndInvalidRanges)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 10));
    x.Reset_PrevRange();
    // A copy of the memory, taken to show that a refused range not only leaves the current range
    // but also pushes no entry.
    const TAxisPrevRangeArr before = x.Get_PrevRanges();
    x.Set_Range(R(0, 10)); // the stored ends
    x.Set_Range(R(3, 3));  // no span
    EXPECT_EQ(x.Get_PrevRanges(), before);
    EXPECT_RANGE(x.Get_Range(), 0, 10);

    x.Set_AxisType(dat_log);
    x.Set_Range(R(20, 20000));
    const TAxisPrevRangeArr logBefore = x.Get_PrevRanges();
    x.Set_Range(R(1e-30, 100)); // not above the logarithmic limit
    EXPECT_EQ(x.Get_PrevRanges(), logBefore);
    EXPECT_RANGE(x.Get_Range(), 20, 20000);

    x.Set_Range(R(20, 500)); // any other valid range rotates the memory

    // The entry starts at 0 and not at 20: on a logarithmic axis the new minimum is kept apart as
    // the log gap, and the stored range still has the linear minimum 0 from the first call.
    EXPECT_RANGE(x.Get_PrevRanges()[0], 0, 20000);
}

TEST(XG_Graph_Axis, LogGapKeepsTheLinearMinimum)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 20000));
    x.Set_AxisType(dat_log);
    x.Set_Range(R(20, 20000));
    x.Set_Range(R(20, 5000));
    TMinMaxRec range, gap;
    // Get_RangeOrg returns the two stored parts separately, while Get_Range combines them by axis
    // type. The linear minimum 0 stays in the range and the logarithmic minimum 20 in gap.max; the
    // maximum 5000 is shared by both views.
    x.Get_RangeOrg(range, gap);
    EXPECT_RANGE(range, 0, 5000);
    EXPECT_DOUBLE_EQ(gap.max, 20);
    x.Set_AxisType(dat_lin);
    EXPECT_RANGE(x.Get_Range(), 0, 5000);
    x.Set_AxisType(dat_log);
    EXPECT_RANGE(x.Get_Range(), 20, 5000);

    // a negative logarithmic axis keeps the max of the range
    x.Set_AxisType(dat_lin);
    x.Set_Range(R(-100, 50));
    x.Set_AxisType(dat_lon);
    // The mirror case: negative values end at -1, which goes into gap.min, and the linear maximum
    // 50 stays in the range.
    x.Set_Range(R(-100, -1));
    x.Get_RangeOrg(range, gap);
    EXPECT_RANGE(range, -100, 50);
    EXPECT_DOUBLE_EQ(gap.min, -1);
}

TEST(XG_Graph_Axis, ResetRangeWithAnEmptyEntryOnlyRotates)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 10));
    x.Reset_PrevRange(); // (0, 10), then nine empty entries
    x.Reset_Range();     // takes (0, 10) back; it moves to position 9
    EXPECT_TRUE(Same(x.Get_PrevRanges()[0], TMinMaxRec{}));
    EXPECT_RANGE(x.Get_PrevRanges()[9], 0, 10);
    // Widens by 5 % of the span at each end, 0.5 for a span of 10. The current range now differs
    // from the remembered one, so a later change by the reset would be noticed.
    x.IncreaseRange(); // a new range without a memory entry
    // The front entry is empty, so the range stays at -0.5..10.5. The memory still turns by one:
    // 0..10 moves from position 9 to 8 and the empty entry goes to the end.
    x.Reset_Range();
    EXPECT_RANGE(x.Get_Range(), -0.5, 10.5);
    EXPECT_RANGE(x.Get_PrevRanges()[8], 0, 10);
    EXPECT_TRUE(Same(x.Get_PrevRanges()[9], TMinMaxRec{}));
}

TEST(XG_Graph_Axis, LinearOnlyAxisStaysLinear)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_LinOnlyAxis(false); // any argument restricts
    EXPECT_TRUE(x.Get_LinOnlyAxis());
    x.Set_AxisType(dat_log);
    EXPECT_EQ(x.Get_AxisType(), dat_lin);

    TAxisTestGraph src;
    src.Get_XAxis()->Set_AxisType(dat_log);
    auto S = TWStreamer::Create_Memory();
    src.Get_XAxis()->StreamWriter(*S);
    S->Reset();
    // The block carries a logarithmic type from an unrestricted axis. The restriction must hold
    // against loaded data as well as against Set_AxisType.
    x.StreamReader(*S);
    EXPECT_EQ(x.Get_AxisType(), dat_lin);
}

// ---------------------------------------------------------------- widening and automatic ranges

TEST(XG_Graph_Axis, IncreaseRangeWidens)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 100));
    x.Reset_PrevRange();
    x.IncreaseRange();
    // 5 % of the span of 100 is added at each end.
    EXPECT_RANGE(x.Get_Range(), -5, 105);
    EXPECT_RANGE(x.Get_PrevRanges()[0], 0, 100); // the memory is not touched

    x.Set_AxisType(dat_log);
    x.Set_Range(R(10, 200)); // 20 times: widened by the factor 2 at each end
    x.IncreaseRange();
    EXPECT_NEAR(x.Get_Range().min, 5, 1e-9);
    EXPECT_NEAR(x.Get_Range().max, 400, 1e-9);

    g.Set_GraphType(gt_Polar);
    TMinMaxRec r0, g0, r1, g1;
    x.Get_RangeOrg(r0, g0);
    x.IncreaseRange();
    x.Get_RangeOrg(r1, g1);
    // In a polar graph the abscissa is an angle, so widening has to leave both stored parts alone,
    // and they come back unchanged when the graph type is switched back.
    EXPECT_TRUE(Same(r0, r1) && Same(g0, g1));
    EXPECT_RANGE(x.Get_Range(), -180, 180); // a polar abscissa shows angles
}

TEST(XG_Graph_Axis, IsoGridOrdinateWidensTheAbscissa)
{
    TAxisTestGraph g;
    g.Set_GraphType(gt_Contour);
    TWAxisX& x = *g.Get_XAxis();
    TWAxisY& y = g.MakeYAxis();
    EXPECT_EQ(x.Get_YAxis(), &y);
    // The spans 300 and 100 set the ratio of 3 to 1 that the iso grid will hold.
    x.Set_Range(R(0, 300));
    y.Set_Range(R(0, 100));
    TIsoGridRec iso;
    iso.Mode = ism_min;
    // Reading the range for the first time computes the missing factor. This must happen before
    // the abscissa changes, otherwise the factor would be measured from the new range.
    y.Set_IsoGrid(iso);
    // the factor is measured from the current ranges first, then kept
    EXPECT_RANGE(y.Get_Range(), 0, 100);
    EXPECT_GT(y.Get_IsoGrid().yLin_xLin, 0);
    x.Set_Range(R(0, 600));
    const TMinMaxRec yr = y.Get_Range();
    EXPECT_DOUBLE_EQ(yr.min, 0);
    // With the abscissa doubled to 600 and the ratio kept, the ordinate shows a span of 200. This
    // range is computed from the abscissa when it is asked for.
    EXPECT_NEAR(yr.max, 200, 1e-9);

    y.IncreaseRange();
    // The ordinate follows the abscissa, so the widening is applied there: 5 % of 600 is 30 at
    // each end. The ordinate's own stored range remains 0..100.
    EXPECT_RANGE(x.Get_Range(), -30, 630);
    TMinMaxRec r, gap;
    y.Get_RangeOrg(r, gap);
    EXPECT_RANGE(r, 0, 100);
}

TEST(XG_Graph_Axis, AutoRangeRoundsDataOrOnlyRecomputesTheStep)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 100));
    TGraphStepRec s;
    InitGraphStepRec(s);
    s.Lin = 7;
    x.Set_Step(s);
    x.Reset_PrevRange();
    // An empty data range means there is nothing to fit. The range stays, the manual step of 7 is
    // replaced by a computed one, and position 1 of the memory is still empty because nothing was
    // pushed.
    x.Set_AutoRange(max_Full, TMinMaxRec{});
    EXPECT_RANGE(x.Get_Range(), 0, 100);
    EXPECT_GT(x.Get_Step().Lin, 0);
    EXPECT_NE(x.Get_Step().Lin, 7);
    EXPECT_TRUE(Same(x.Get_PrevRanges()[1], TMinMaxRec{}));

    // The data are rounded outwards to even limits, so 3..97 becomes 0..100, the range already
    // shown.
    x.Set_AutoRange(max_Full, R(3, 97));
    EXPECT_RANGE(x.Get_Range(), 0, 100 / 1.0);
    x.Set_AutoRange(max_Full, R(3, 170));
    EXPECT_RANGE(x.Get_PrevRanges()[0], 0, 100);
    EXPECT_GE(x.Get_Range().max, 170);
    // keeping the minimum shown so far
    x.Set_AutoRange(max_Max, R(30, 400));
    EXPECT_DOUBLE_EQ(x.Get_Range().min, 0);
    EXPECT_GE(x.Get_Range().max, 400);

    // data of one sign switch a logarithmic type to that sign
    x.Set_AxisType(dat_log);
    // Both ends are negative, which a positive logarithmic axis cannot show, so the type changes
    // to dat_lon before the range is set.
    x.Set_AutoRange(max_Full, R(-1000, -10));
    EXPECT_EQ(x.Get_AxisType(), dat_lon);
    EXPECT_LE(x.Get_Range().min, -1000);
    EXPECT_GE(x.Get_Range().max, -10);
}

TEST(XG_Graph_Axis, AdjustAutoRangeByKind)
{
    struct Case
    {
        TMaximizingTypes Kind;
        TAxisTypes Type;
        // P is the range shown so far, N the range of the new data and Want the result. On linear
        // axes a kind combines position and width of the two by differences: max_Shift puts P's
        // width 10 round N's centre 30, giving 25..35, and max_RangeSym puts N's width 20 round
        // P's centre 5, giving -5..15. On logarithmic axes ratios take their place: max_MinShift
        // starts at 2 with P's ratio of 100 and ends at 200.
        TMinMaxRec P, N, Want;
    } cases[] = {
        {max_Min, dat_log, {10, 1000}, {1, 100}, {1, 1000}},
        {max_Min, dat_Date, {100, 200}, {50, 150}, {50, 200}},
        {max_Max, dat_lin, {0, 10}, {5, 20}, {0, 20}},
        {max_Shift, dat_log, {10, 1000}, {1, 100}, {1, 100}},
        {max_Shift, dat_lin, {0, 10}, {20, 40}, {25, 35}},
        {max_RangeSym, dat_lin, {0, 10}, {20, 40}, {-5, 15}},
        {max_RangeMin, dat_lin, {0, 10}, {20, 40}, {0, 20}},
        {max_RangeMax, dat_lin, {0, 10}, {20, 40}, {-10, 10}},
        {max_MinShift, dat_lin, {0, 10}, {20, 40}, {20, 30}},
        {max_MaxShift, dat_lin, {0, 10}, {20, 40}, {30, 40}},
        {max_RangeMin, dat_lon, {-1000, -10}, {-100, -1}, {-1000, -10}},
        {max_RangeMin, dat_log, {10, 1000}, {1, 100}, {10, 1000}},
        {max_RangeMax, dat_log, {10, 1000}, {1, 100}, {10, 1000}},
        {max_MinShift, dat_log, {10, 1000}, {2, 20}, {2, 200}},
        {max_MaxShift, dat_log, {10, 1000}, {2, 20}, {0.2, 20}},
        {max_Full, dat_lin, {0, 10}, {20, 40}, {20, 40}},
        {max_Full_FixedDecades, dat_log, {10, 1000}, {1, 100}, {1, 100}},
    };
    for (const Case& c : cases) {
        // AdjustAutoRange overwrites its last argument, so it gets a copy and the table row stays
        // as it is.
        TMinMaxRec n = c.N;
        AdjustAutoRange(c.Kind, c.Type, c.P, n);
        EXPECT_NEAR(n.min, c.Want.min, 1e-9) << c.Kind << " " << c.Type;
        EXPECT_NEAR(n.max, c.Want.max, 1e-9) << c.Kind << " " << c.Type;
    }
}

// ---------------------------------------------------------------- style defaults

TEST(XG_Graph_Axis, InitializeTakesTheStyleDefaults)
{
    TAxisTestGraph g;
    // A reference into the graph's own style, so the later change to d.Range reaches the axis
    // without being assigned again.
    TStyleRangeRec& d = g.Get_LayoutStyle().FDefRange.Cartesian.xAxis;
    d.AxisType = dat_log;
    d.Range = R(20, 20000);
    d.Step = ManualStep(5);
    d.LigShift = 3;
    g.Get_LayoutStyle().FDefRange.Polar.PolarType = dpt_SemiLo;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 1));
    x.Initialize(gt_Polar); // the graph's own type decides
    EXPECT_EQ(x.Get_AxisType(), dat_log);
    EXPECT_RANGE(x.Get_Range(), 20, 20000);
    // The default range 20..20000 belongs to a logarithmic axis, so its minimum is found in the
    // log gap, also in the first memory entry.
    EXPECT_RANGE(x.Get_PrevLogGaps()[0], 0, 20);
    EXPECT_DOUBLE_EQ(x.Get_LigShift(), 3);
    EXPECT_EQ(x.Get_PolarType(), dpt_SemiLo);

    // re-applying keeps the memory and the polar type unless the style has one
    x.Set_Range(R(50, 500));
    x.Set_PolarType(dpt_Full);
    d.Range = R(30, 3000);
    x.Assign_Style_DefRange();
    // Re-applying the style does not push the range it replaces: the first entry is still the one
    // saved by the change to 50..500. A pushed entry would end at 500.
    EXPECT_RANGE(x.Get_Range(), 30, 3000);
    EXPECT_RANGE(x.Get_PrevRanges()[0], 0, 20000);
    EXPECT_EQ(x.Get_PolarType(), dpt_Full);
    // Without this flag the style's polar type counts just in Initialize. Re-applying the defaults
    // uses it once the flag is set.
    g.Get_LayoutStyle().FDefRange.Polar.HasPolarType = true;
    x.Assign_Style_DefRange();
    EXPECT_EQ(x.Get_PolarType(), dpt_SemiLo);
}

// ---------------------------------------------------------------- value axes

TEST(XG_Graph_Axis, ValueAxisKeepsEachBodeTypesScaling)
{
    TAxisTestGraph g;
    TWAxisZLR& z = g.MakeZAxes();
    // Axis type, range and step are kept per Bode type, so the type has to be selected before the
    // setters are called. The later switches back check that nothing spilled over from one type to
    // another.
    z.Set_BodeType(btLevel);
    z.Set_AxisType(dat_lin);
    z.Set_Range(R(-40, 0));
    z.Set_Step(ManualStep(10));
    z.Set_BodeType(btAmpl);
    z.Set_AxisType(dat_log);
    z.Set_Range(R(0.01, 10));
    z.Set_BodeType(btPhase);
    z.Set_Range(R(-180, 180));
    // The logarithmic type was given to btAmpl and must not follow the axis to the phase.
    EXPECT_EQ(z.Get_AxisType(), dat_lin);

    z.Set_BodeType(btLevel);
    EXPECT_RANGE(z.Get_Range(), -40, 0);
    EXPECT_DOUBLE_EQ(z.Get_Step().Lin, 10);
    z.Set_BodeType(btAmpl);
    EXPECT_EQ(z.Get_AxisType(), dat_log);
    EXPECT_RANGE(z.Get_Range(), 0.01, 10);
    z.Reset_Range(); // the memory of btAmpl, not of btLevel
    EXPECT_TRUE(Same(z.Get_Range_Bode(btLevel), R(-40, 0)));

    z.Set_LinOnlyAxis(true);
    z.Set_BodeType(btAmpl);
    EXPECT_EQ(z.Get_AxisType(), dat_lin);
    // The restriction changes what Get_AxisType reports; the logarithmic type stored for btAmpl is
    // kept.
    EXPECT_EQ(z.Get_AxisTypes()[btAmpl], dat_log);
}

TEST(XG_Graph_Axis, AutoRangeValues)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 1000));
    TWAxisZLR& z = g.MakeZAxes();
    TCurveDataListGraph& L = *z.Get_CurveDataList_Left();

    // identical values: a zero-based range, not an empty one
    AddCurve(L, {{100, 5}, {200, 5}, {300, 5}});
    z.Set_BodeType(btReal);
    TGraphRangeRec re;
    // The limits and settings for the automatic range come from the graph. They are fetched again
    // after the Bode type changes, so that they belong to the type being ranged.
    g.Get_zLRangeEx(re);
    z.AutoRange_Values(max_Full, re);
    // The data have no span at all, so a range fitted to them would be invalid; starting it at 0
    // gives it a width.
    EXPECT_DOUBLE_EQ(z.Get_Range().min, 0);
    EXPECT_GE(z.Get_Range().max, 5);

    // an amplitude with phase ranges both views alike
    L.Clear();
    AddCurve(L, {{100, 1}, {200, 3}, {300, 8}});
    z.Set_BodeType(btAmplPhase);
    g.Get_zLRangeEx(re);
    z.AutoRange_Values(max_Full, re);
    EXPECT_TRUE(IsValidRange(z.Get_Range_Bode(btAmpl), dat_lin));
    // Ranging btAmplPhase also writes the range of btAmpl, so switching between the two views does
    // not change the scaling.
    EXPECT_TRUE(Same(z.Get_Range_Bode(btAmpl), z.Get_Range_Bode(btAmplPhase)));
    EXPECT_LE(z.Get_Range_Bode(btAmpl).min, 1);
    EXPECT_GE(z.Get_Range_Bode(btAmpl).max, 8);

    // a fixed level of 0 dB behaves as the full range
    TAxisTestGraph g2;
    g2.Get_XAxis()->Set_Range(R(0, 1000));
    TWAxisZLR& z2 = g2.MakeZAxes();
    AddCurve(*z2.Get_CurveDataList_Left(), {{100, -33}, {200, -7}});
    z2.Set_BodeType(btLevel);
    z.Set_BodeType(btLevel);
    L.Clear();
    AddCurve(L, {{100, -33}, {200, -7}});
    g.Get_zLRangeEx(re);
    z.AutoRange_Values(max_Full, re);
    TGraphRangeRec re2;
    g2.Get_zLRangeEx(re2);
    // The comparison holds for a fixed level of 0, so the test stops if the graph supplies another
    // one.
    ASSERT_EQ(re2.FixeddB, 0);
    z2.AutoRange_Values(max_Full_FixedLevel, re2);
    // Two axes with the same data, one ranged with max_Full and one with max_Full_FixedLevel, must
    // agree exactly.
    EXPECT_TRUE(Same(z.Get_Range(), z2.Get_Range()));
    EXPECT_TRUE(IsValidRange(z2.Get_Range(), dat_lin));
}

TEST(XG_Graph_Axis, AutoRangeOfComplexValuesRangesThemThemselves)
{
    TAxisTestGraph g;
    g.Get_XAxis()->Set_Range(R(0, 1000));
    TWAxisZLR& z = g.MakeZAxes();
    TCurveDataListGraph& L = *z.Get_CurveDataList_Left();
    // The second argument makes the curve complex, so the points carry a real and an imaginary
    // part.
    TCurveDataGraph* c = L.Add_Curve(2, true, QString());
    c->Point_Add(100, 3, -4);
    c->Point_Add(200, -2, 6);
    c->Check_Curve();
    z.Set_BodeType(btComplex);
    TGraphRangeRec re;
    g.Get_zLRangeEx(re);
    z.AutoRange_Values(max_Full, re);
    const TMinMaxRec r = z.Get_Range_Bode(btComplex);
    EXPECT_TRUE(IsValidRange(r, dat_lin));
    // The limits come from the parts: -4 and 6 are both imaginary values. Magnitudes, here 5 and
    // about 6.3, would never give a negative minimum.
    EXPECT_LE(r.min, -4);
    EXPECT_GE(r.max, 6);
    // The result belongs to btComplex alone; the range of btReal is still empty.
    EXPECT_TRUE(Same(z.Get_Range_Bode(btReal), TMinMaxRec{}));
}

TEST(XG_Graph_Axis, CurveNumbersRunThroughBothSides)
{
    TAxisTestGraph g;
    TWAxisZLR& z = g.MakeZAxes();
    TCurveDataListGraph& L = *z.Get_CurveDataList_Left();
    TCurveDataListGraph& Rt = *z.Get_CurveDataList_Right();
    AddCurve(L, {{1, 1}, {2, 2}});
    AddCurve(L, {{1, 1}, {2, 2}});
    TCurveDataGraph* right = AddCurve(Rt, {{1, 1}, {2, 2}});
    right->Set_OrdiLocation(olt_Right);
    // The number is both input and output. The left list has two curves, so 0 and 1 belong to it,
    // and 2 is the first on the right and comes back as 0, its index in that list. 3 is past the
    // last curve and gives a null pointer.
    int32_t n = 1;
    EXPECT_EQ(z.Get_CurveDataList(n), &L);
    n = 2;
    EXPECT_EQ(z.Get_CurveDataList(n), &Rt);
    EXPECT_EQ(n, 0);
    n = 3;
    EXPECT_EQ(z.Get_CurveDataList(n), nullptr);
    EXPECT_EQ(z.Get_CurveDataList(right), &Rt);
    EXPECT_EQ(z.Get_CurveDataList(L.Get_Curve(0)), &L);
    EXPECT_TRUE(z.ValidData(true));
    EXPECT_TRUE(z.HasValuesL(false) && z.HasValuesR(false));
}

TEST(XG_Graph_Axis, SwapAxisMovesOnlyDeletableCurves)
{
    TAxisTestGraph g;
    TWAxisZLR& z = g.MakeZAxes();
    TCurveDataListGraph& L = *z.Get_CurveDataList_Left();
    TCurveDataListGraph& Rt = *z.Get_CurveDataList_Right();
    TCurveDataGraph* sys = AddCurve(L, {{1, 1}, {2, 2}});
    // A system curve cannot be deleted from its list, so the swap has to leave it where it is.
    sys->Set_CurveSourceType(gst_System);
    TCurveDataGraph* free = AddCurve(L, {{1, 1}, {2, 2}});
    z.SwapAxis(sys);
    EXPECT_TRUE(L.Has_Curve(sys));
    EXPECT_EQ(Rt.Get_NumCurves(), 0);
    // The curve object itself changes lists and is not copied, so the pointer stays valid for the
    // swap back. Its ordinate location has to change along with the list.
    z.SwapAxis(free);
    EXPECT_FALSE(L.Has_Curve(free));
    EXPECT_TRUE(Rt.Has_Curve(free));
    EXPECT_EQ(free->Get_OrdiLocation(), olt_Right);
    z.SwapAxis(free);
    EXPECT_TRUE(L.Has_Curve(free));
    EXPECT_EQ(free->Get_OrdiLocation(), olt_Left);
    EXPECT_EQ(Rt.Get_NumCurves(), 0);
}

TEST(XG_Graph_Axis, AutoRangeOfTheAbscissaOverBothSides)
{
    TAxisTestGraph g;
    TWAxisZLR& z = g.MakeZAxes();
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range(R(0, 1));
    // The left side is still empty here and must not add anything to the range, such as a zero.
    AddCurve(*z.Get_CurveDataList_Right(), {{100, 1}, {1000, 2}});
    z.AutoRange_xAxis(max_Full);
    EXPECT_LE(x.Get_Range().min, 100);
    EXPECT_GE(x.Get_Range().max, 1000);
    // An upper limit for the rounding: the range may go beyond 1000, but not to twice that.
    EXPECT_LT(x.Get_Range().max, 2000);
    AddCurve(*z.Get_CurveDataList_Left(), {{-500, 1}, {10, 2}});
    // The result now spans both lists, with the minimum -500 from the left and the maximum 1000
    // from the right.
    z.AutoRange_xAxis(max_Full);
    EXPECT_LE(x.Get_Range().min, -500);
    EXPECT_GE(x.Get_Range().max, 1000);
}

TEST(XG_Graph_Axis, ScalingCopiesToTheOtherOrdinate)
{
    TAxisTestGraph g;
    TWAxisZLR& z = g.MakeZAxes();
    TWAxisZ& r = *z.Get_ZAxisR();
    // Two Bode types get their own scaling, so that the copy has to carry the arrays for the types
    // and not just the range currently shown.
    z.Set_BodeType(btLevel);
    z.Set_Range(R(-60, 10));
    z.Set_BodeType(btAmpl);
    z.Set_AxisType(dat_log);
    z.Set_Range(R(0.1, 100));
    z.Set_LigShift(4);
    z.PropertiesToRightYAxis();
    EXPECT_EQ(r.Get_BodeType(), btAmpl);
    EXPECT_EQ(r.Get_AxisType(), dat_log);
    EXPECT_EQ(r.Get_Ranges(), z.Get_Ranges());
    EXPECT_EQ(r.Get_PrevRanges(), z.Get_PrevRanges());
    EXPECT_DOUBLE_EQ(r.Get_LigShift(), 4);
    // The right axis is changed after the first copy, so the way back has something new to bring.
    r.Set_BodeType(btPhase);
    r.Set_Range(R(-90, 90));
    z.PropertiesToLeftYAxis();
    EXPECT_EQ(z.Get_BodeType(), btPhase);
    EXPECT_RANGE(z.Get_Range(), -90, 90);
}

// ---------------------------------------------------------------- stream blocks

TEST(XG_Graph_Axis, AxisBlocksRoundTrip)
{
    TAxisTestGraph a;
    a.Set_GraphType(gt_Contour);
    TWAxisX& xa = *a.Get_XAxis();
    TWAxisY& ya = a.MakeYAxis();
    // A linear range followed by two logarithmic ones leaves a minimum of 0, a log gap of 3 and
    // memory entries of both kinds, so the separately stored parts are all in use.
    xa.Set_Range(R(0, 10));
    xa.Set_AxisType(dat_log);
    xa.Set_Range(R(2, 50));
    xa.Set_Range(R(3, 40));
    TGraphStepRec s = ManualStep(2.5);
    s.Oct = gsl_oct6;
    s.Log = gsl_Dec0125;
    s.Ratio = 1.5;
    xa.Set_Step(s);
    xa.Set_PolarType(dpt_SemiHi);
    xa.Set_LigShift(7);
    xa.Set_RangeShifting(true);
    ya.Set_Range(R(-5, 5));
    ya.Set_Range(R(-6, 6));
    TIsoGridRec iso;
    iso.Mode = ism_center;
    // Four different factors, so that an exchange between two of them in the block would be found.
    iso.yLin_xLin = 1.25;
    iso.yLin_xLog = 2.5;
    iso.yLog_xLin = 3.75;
    iso.yLog_xLog = 5;
    ya.Set_IsoGrid(iso);

    auto S = TWStreamer::Create_Memory();
    // The blocks stand one after the other without a name, so they have to be read in the order in
    // which they were written.
    xa.StreamWriter(*S);
    ya.StreamWriter(*S);
    S->Reset();

    TAxisTestGraph b;
    b.Set_GraphType(gt_Contour);
    TWAxisX& xb = *b.Get_XAxis();
    TWAxisY& yb = b.MakeYAxis();
    xb.StreamReader(*S);
    yb.StreamReader(*S);
    TMinMaxRec ra, ga, rb, gb;
    xa.Get_RangeOrg(ra, ga);
    xb.Get_RangeOrg(rb, gb);
    EXPECT_TRUE(Same(ra, rb) && Same(ga, gb));
    EXPECT_EQ(xb.Get_AxisType(), dat_log);
    EXPECT_EQ(xb.Get_PrevRanges(), xa.Get_PrevRanges());
    EXPECT_EQ(xb.Get_PrevLogGaps(), xa.Get_PrevLogGaps());
    EXPECT_TRUE(SameGraphStepRec(xb.Get_Step(), s));
    EXPECT_EQ(xb.Get_PolarType(), dpt_SemiHi);
    EXPECT_DOUBLE_EQ(xb.Get_LigShift(), 7);
    EXPECT_TRUE(xb.Get_RangeShifting());
    EXPECT_TRUE(SameIsoGridRec(yb.Get_IsoGrid(), iso));
    EXPECT_EQ(yb.Get_PrevRanges(), ya.Get_PrevRanges());
    // The stored parts are compared because Get_Range of an ordinate with an iso grid depends on
    // the abscissa.
    ya.Get_RangeOrg(ra, ga);
    yb.Get_RangeOrg(rb, gb);
    EXPECT_TRUE(Same(ra, rb) && Same(ga, gb));
}

TEST(XG_Graph_Axis, ValueAxisBlocksRoundTripEveryBodeType)
{
    TAxisTestGraph a;
    TWAxisZLR& za = a.MakeZAxes();
    // Gives the Bode types scalings that differ by their index. Setting two ranges per type also
    // leaves an entry in that type's memory, and a block that mixed up two types could not pass.
    for (int b = 0; b < BodeTypeCount; ++b) {
        const auto bt = static_cast<TBodeTypes>(b);
        za.Set_BodeType(bt);
        za.Set_AxisType(b % 3 == 0 ? dat_log : dat_lin);
        za.Set_Range(R(b + 1, 10 * (b + 2)));
        za.Set_Range(R(b + 2, 20 * (b + 2)));
        za.Set_Step(ManualStep(b + 0.5));
        TIsoGridRec iso;
        iso.Mode = b % 2 ? ism_max : ism_min;
        iso.yLog_xLin = b * 1.5;
        za.Set_IsoGrid(iso);
    }
    za.Set_BodeType(btAmpl); // written in its older magnitude form as well
    za.Get_ZAxisR()->Set_BodeType(btPhase);
    za.Get_ZAxisR()->Set_Range(R(-180, 180));

    auto S = TWStreamer::Create_Memory();
    za.StreamWriter(*S);
    S->Reset();
    TAxisTestGraph b;
    TWAxisZLR& zb = b.MakeZAxes();
    zb.StreamReader(*S);

    // The same checks run for the left axis, which is the combined object itself, and for the
    // right axis it holds; pb is the matching axis of the loaded graph.
    for (const TWAxisZ* pa : {static_cast<const TWAxisZ*>(&za), static_cast<const TWAxisZ*>(za.Get_ZAxisR())}) {
        const TWAxisZ* pb = pa == &za ? static_cast<const TWAxisZ*>(&zb) : zb.Get_ZAxisR();
        EXPECT_EQ(pb->Get_BodeType(), pa->Get_BodeType());
        EXPECT_EQ(pb->Get_AxisType(), pa->Get_AxisType());
        EXPECT_EQ(pb->Get_Ranges(), pa->Get_Ranges());
        EXPECT_EQ(pb->Get_LogGaps(), pa->Get_LogGaps());
        EXPECT_EQ(pb->Get_AxisTypes(), pa->Get_AxisTypes());
        EXPECT_EQ(pb->Get_PrevRanges(), pa->Get_PrevRanges());
        EXPECT_EQ(pb->Get_PrevLogGaps(), pa->Get_PrevLogGaps());
        EXPECT_TRUE(SameSteps(pb->Get_Steps(), pa->Get_Steps()));
        for (int i = 0; i < BodeTypeCount; ++i)
            EXPECT_TRUE(SameIsoGridRec(pb->Get_IsoGrids()[i], pa->Get_IsoGrids()[i])) << i;
    }
}

TEST(XG_Graph_Axis, CurveDataOfBothSidesRoundTrip)
{
    TAxisTestGraph a;
    TWAxisZLR& za = a.MakeZAxes();
    AddCurve(*za.Get_CurveDataList_Left(), {{1, 2}, {3, 4}});
    AddCurve(*za.Get_CurveDataList_Right(), {{5, 6}, {7, 8}, {9, 10}});
    auto S = TWStreamer::Create_Memory();
    za.StreamWriter_CurveData(*S);
    S->Reset();
    TAxisTestGraph b;
    TWAxisZLR& zb = b.MakeZAxes();
    zb.StreamReader_CurveData(*S, true);
    // Called once the curve data are in and before they are used.
    zb.AfterLoad();
    // ASSERTs, because Get_Curve(0) below needs a curve in each list.
    ASSERT_EQ(zb.Get_CurveDataList_Left()->Get_NumCurves(), 1);
    ASSERT_EQ(zb.Get_CurveDataList_Right()->Get_NumCurves(), 1);
    EXPECT_EQ(zb.Get_CurveDataList_Right()->Get_Curve(0)->Get_NumPoints(), 3);
    EXPECT_EQ(zb.Get_CurveDataList_Left()->Get_Curve(0)->Get_ID(), za.Get_CurveDataList_Left()->Get_Curve(0)->Get_ID());
    zb.Clear_Data();
    // Clearing reaches both sides, otherwise the curve of the other list would still count as
    // data.
    EXPECT_FALSE(zb.ValidData(false));
}

namespace {

/// The base block as an older program wrote it (version 4: no axis type of
/// its own, the logarithmic flag instead).
void WriteOldBaseBlock(TWStreamer& S, int32_t aVersion, bool aLog, int32_t aDeci, TUnitTypes aUnit,
                       const QString& aLegend, TGridStyleTypes aGrid)
{
    S.WriteBegin(aVersion);
    S.WriteType(gt_Cartesian);
    S.WriteType(dpt_Full);
    S.WriteInt(aLog ? 1 : 0);
    S.WriteInt(aDeci);
    S.WriteBoolean(false);
    S.WriteType(aUnit);
    // The block grew with its versions: this byte came with version 2 and the number below with
    // version 4. A version 1 block has neither, and the reader must not expect them.
    if (aVersion >= 2) S.WriteDummyBytes(1);
    S.WriteType(aGrid);
    S.WriteString(aLegend);
    if (aVersion >= 4) S.WriteZahl(0);
    S.WriteEnd();
}

void WriteOldXBlock(TWStreamer& S)
{
    TAxisPrevRangeArr prev{};
    prev[0] = {0, 20000};
    TAxisPrevRangeArr gaps{};
    // The log gap next to the range 0..20000 makes a logarithmic axis show 20..20000, while a
    // linear one starts at 0.
    gaps[0] = {0, 20};
    S.WriteBegin(4);
    S.WriteZahl(10);
    S.WriteType(rmt_Auto);
    S.WriteRange({0, 20000});
    WriteAxisPrevRangeArr(S, prev);
    S.WriteRange({0, 20});
    WriteAxisPrevRangeArr(S, gaps);
    S.WriteEnd();
}

} // namespace

TEST(XG_Graph_Axis, OlderLogAbscissaBecomesAnOctaveAxis)
{
    for (bool applicable : {true, false}) {
        TAxisTestGraph g;
        // The older block just says "logarithmic". Whether that means octaves or decades is
        // decided by these settings, so they have to be in the style before the axis is read.
        g.Get_LayoutStyle().FCompatibility = {applicable, 0, gla_oct_3, glo_LogDecades};
        auto S = TWStreamer::Create_Memory();
        WriteOldBaseBlock(*S, 4, true, 1, ut_Frequency, QStringLiteral("Frequency"), gs_Outside);
        WriteOldXBlock(*S);
        S->Reset();
        TWAxisX& x = *g.Get_XAxis();
        x.StreamReader(*S);
        if (applicable) {
            EXPECT_EQ(x.Get_AxisType(), dat_oct);
            EXPECT_EQ(x.Get_Step().Oct, gsl_oct3);
        } else {
            EXPECT_EQ(x.Get_AxisType(), dat_log);
        }
        // The conversion of the axis type does not touch the range: the log gap of 20 applies to
        // both the octave and the decade axis.
        EXPECT_RANGE(x.Get_Range(), 20, 20000);
        // the older block's legend went into the layout style (its decimals only before version 3)
        TGraphLegendFormatRec f;
        g.Get_LegendFormat(f, gar_xAxis, false);
        EXPECT_EQ(f.LegendStr, QStringLiteral("Frequency"));
        EXPECT_EQ(f.DeciUnits.U, ut_Frequency);
    }
}

TEST(XG_Graph_Axis, OlderBaseBlockSetsDecimalsAndGridStyle)
{
    TAxisTestGraph g;
    g.Get_LayoutStyle().FGrid.GridStyles[gt_Cartesian] = gs_Outside;
    auto S = TWStreamer::Create_Memory();
    // Version 1 still sets the decimals. The grid style differs from the gs_Outside preset in the
    // style, so the check below shows that the block replaced it.
    WriteOldBaseBlock(*S, 1, false, 2, ut_Time, QStringLiteral("t"), gs_InsideTicks);
    WriteOldXBlock(*S);
    S->Reset();
    g.Get_XAxis()->StreamReader(*S);
    TGraphLegendFormatRec f;
    g.Get_LegendFormat(f, gar_xAxis, false);
    EXPECT_EQ(f.DeciUnits.D, 2);
    EXPECT_EQ(g.Get_GridStyle(), gs_InsideTicks);
    EXPECT_EQ(g.Get_XAxis()->Get_AxisType(), dat_lin);
}

TEST(XG_Graph_Axis, OlderMagnitudeAxisBecomesAnAmplitudeOnALogAxis)
{
    TAxisTestGraph src;
    TWAxisZ& zs = src.MakeZAxes();
    auto S = TWStreamer::Create_Memory();
    // The qualified call writes just the base part in its current form; the block of the value
    // axis after it is then built by hand as version 6.
    zs.TWAxisBase::StreamWriter(*S);
    TAxisStepArr steps{};
    TAxisRangeArr ranges{}, gaps{};
    // The two types differ in their minimum, so the result shows which one was used: the 0.01 of
    // btMag becomes the log gap of btAmpl, and the axis shows 0.01..10. The axis types stored in
    // the block are linear, so the logarithmic one comes from the conversion.
    ranges[btMag] = {0.01, 10};
    ranges[btAmpl] = {0, 10};
    TAxisPrevRangeMat mat{};
    TAxisTypeArr types{};
    types.fill(dat_lin);
    S->WriteBegin(6);
    S->WriteType(btMag);
    S->WriteInt(0);
    WriteAxisStepArr(*S, steps);
    WriteAxisRangeArr(*S, ranges);
    WriteAxisPrevRangeMat(*S, mat);
    S->WriteBoolean(false);
    WriteAxisTypeArr(*S, types);
    WriteAxisRangeArr(*S, gaps);
    WriteAxisPrevRangeMat(*S, mat);
    S->WriteEnd();
    S->Reset();

    TAxisTestGraph g;
    TWAxisZ& z = g.MakeZAxes();
    // The object is a TWAxisZLR, whose own StreamReader would go on to read the right axis, which
    // this stream does not have. The qualified call reads just the part of TWAxisZ.
    z.TWAxisZ::StreamReader(*S);
    EXPECT_EQ(z.Get_BodeType(), btAmpl);
    EXPECT_EQ(z.Get_AxisType(), dat_log);
    EXPECT_DOUBLE_EQ(z.Get_LogGaps()[btAmpl].max, 0.01);
    EXPECT_RANGE(z.Get_Range(), 0.01, 10);
}

TEST(XG_Graph_Axis, OlderValueAxisTakesIsoGridAndPolarTypeFromTheCompatibilitySettings)
{
    TAxisTestGraph src;
    TWAxisZ& zs = src.MakeZAxes();
    auto S = TWStreamer::Create_Memory();
    zs.TWAxisBase::StreamWriter(*S);
    TAxisStepArr steps{};
    TAxisRangeArr ranges{};
    ranges[btLevel] = {-50, 10};
    TAxisPrevRangeMat mat{};
    // Compared with version 6 this block ends after the polar flag: it has no axis types and no
    // log gaps, so the axis type has to be derived.
    S->WriteBegin(5);
    S->WriteType(btLevel);
    S->WriteInt(2); // the older iso scaling
    WriteAxisStepArr(*S, steps);
    WriteAxisRangeArr(*S, ranges);
    WriteAxisPrevRangeMat(*S, mat);
    S->WriteBoolean(true); // a polar axis of the fourth power
    S->WriteEnd();
    S->Reset();

    TAxisTestGraph g;
    g.Set_GraphType(gt_Polar);
    // Supplies the slope of 6 dB per octave, which the old block does not carry, so it must be set
    // before the read.
    g.Get_LayoutStyle().FCompatibility = {true, 6, gla_Continuous, glo_LogDecades};
    TWAxisZ& z = g.MakeZAxes();
    z.TWAxisZ::StreamReader(*S);
    EXPECT_EQ(z.Get_BodeType(), btLevel);
    EXPECT_EQ(z.Get_AxisType(), dat_Po4);
    EXPECT_EQ(z.Get_IsoGrid().Mode, ism_max);
    // The factor is kept per decade: 6 dB per octave times the octaves in one decade, a little
    // over 3.3, gives about 20 dB.
    EXPECT_NEAR(z.Get_IsoGrid().yLin_xLog, 6 * DecadesToOctaves(1), 1e-12);
    EXPECT_RANGE(z.Get_Range_Bode(btLevel), -50, 10);
}
