// The tick and label layout of the axes: the ticks every axis kind hands to
// its graph, the limit of 210 ticks, octave bands, polar angles, and the
// shared grid of coupled ordinates.

#include "AxisTestGraph.h"

#include "XG_Grid_Drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Keeps the recorded order, so front() and back() of the result are still the first and last tick
// of that kind.
std::vector<TRecordedTick> Of(const std::vector<TRecordedTick>& T, char kind)
{
    std::vector<TRecordedTick> r;
    for (const TRecordedTick& t : T)
        if (t.Kind == kind) r.push_back(t);
    return r;
}

// Repeated texts stay in the list, so a label placed twice shows up both in the size and in
// CountOf.
std::vector<QString> LegendTexts(const TWGraph_Base& g)
{
    std::vector<QString> v;
    const TDrawAxisLegendList& l = *g.Get_DrawAxisLegendList();
    for (int i = 0; i < l.Count(); ++i) v.push_back(l.Items(i)->FParams.S);
    return v;
}

int CountOf(const std::vector<QString>& v, const QString& s) { return static_cast<int>(std::count(v.begin(), v.end(), s)); }

// Built from the code point, so the comparisons do not depend on the encoding of the source file.
const QString Deg = QString(QChar(0x00B0));

} // namespace

TEST(XG_Graph_Axis_Layout, LinearAxisMainLinesOnEvenSteps)
{
    TAxisTestGraph g; // graph area 50 .. 350
    TWAxisX& x = *g.Get_XAxis();
    x.Set_Range({0, 10});
    x.Set_Step(ManualStep(1));
    x.CalcAxis();
    // Both ends get a tick, hence 11 for ten steps. The ASSERT ends the test on a wrong count,
    // because the loop below indexes entries 0 to 10.
    ASSERT_EQ(g.Ticks.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        const TRecordedTick& t = g.Ticks[static_cast<size_t>(i)];
        EXPECT_EQ(t.Kind, 'H');
        EXPECT_DOUBLE_EQ(t.Value, i);
        // Ten units over 300 pixels make 30 pixels per unit, so the value 4 lies at 50 + 120 =
        // 170.
        EXPECT_EQ(t.Pix, 50 + 30 * i);
        EXPECT_EQ(t.Level, i % 2 == 0 ? glt_Main : glt_Sub1) << i;
        EXPECT_TRUE(t.Label);
    }
    EXPECT_FALSE(x.Get_GridError());
}

TEST(XG_Graph_Axis_Layout, TooManyTicksStopAt210AndReportAGridError)
{
    TAxisTestGraph g;
    TWAxisY& y = g.MakeYAxis();
    g.Set_GraphType(gt_Contour);
    y.Set_Range({0, 1000});
    // Step 1 over this span asks for 1001 ticks, so the layout has to stop early and raise the
    // flag.
    y.Set_Step(ManualStep(1));
    y.CalcAxis();
    EXPECT_EQ(g.Ticks.size(), 210u);
    EXPECT_TRUE(y.Get_GridError());
    for (const TRecordedTick& t : g.Ticks) EXPECT_EQ(t.Kind, 'V');
    // the ordinate grows upward: the first tick is at the bottom
    EXPECT_EQ(g.Ticks.front().Pix, 220);

    g.Ticks.clear();
    y.Set_Step(ManualStep(100));
    y.CalcAxis();
    EXPECT_EQ(g.Ticks.size(), 11u);
    // The flag describes the latest layout: it drops back to false once the ticks fit, without a
    // reset by the caller.
    EXPECT_FALSE(y.Get_GridError());
}

TEST(XG_Graph_Axis_Layout, OctaveBandsLabelTheWholeOctaveBandsOnly)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_AxisType(dat_oct);
    TGraphStepRec s;
    // Has to come before the single fields are set, since it initialises the whole record.
    InitGraphStepRec(s);
    s.Oct = gsl_oct3;
    s.RoundingMode = rmt_Manual; // else the raster follows the span
    x.Set_Step(s);
    x.Set_Range({8, 40});
    x.CalcAxis();
    // 8, 10, 12.5, 16, 20, 25, 31.5, 40 Hz: from 11.3 Hz on in the whole-octave bands
    ASSERT_EQ(g.Ticks.size(), 8u);
    int labelled = 0;
    for (const TRecordedTick& t : g.Ticks) {
        // 8 and 10 Hz stay unlabelled and the six bands from 12.5 Hz on carry a label; the level
        // has to agree with that flag.
        EXPECT_EQ(t.Label, t.Value > 11.3) << t.Value;
        EXPECT_EQ(t.Level, t.Label ? glt_Main : glt_Sub1);
        EXPECT_EQ(t.D, 1);
        labelled += t.Label;
    }
    EXPECT_EQ(labelled, 6);
    EXPECT_EQ(g.Ticks.front().Pix, 50);
    EXPECT_EQ(g.Ticks.back().Pix, 350);
    // As long as ticks are labelled themselves, the axis adds no number labels to the legend list;
    // the next test covers the opposite case.
    EXPECT_EQ(g.Get_DrawAxisLegendList()->Count(), 0);
}

TEST(XG_Graph_Axis_Layout, OctaveBandsOutsideTheOctaveBandsGetNumberLabels)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_AxisType(dat_oct);
    TGraphStepRec s;
    InitGraphStepRec(s);
    s.Oct = gsl_oct3;
    s.RoundingMode = rmt_Manual; // else the raster follows the span
    x.Set_Step(s);
    // All of this range lies below 11.3 Hz, so no tick gets a band label and the axis writes
    // number labels instead.
    x.Set_Range({2, 10});
    x.CalcAxis();
    // On an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(g.Ticks.empty());
    for (const TRecordedTick& t : g.Ticks) EXPECT_FALSE(t.Label);
    const TDrawAxisLegendList& l = *g.Get_DrawAxisLegendList();
    // One number label belongs to each tick, in the same order, which is why index i can address
    // both lists below.
    ASSERT_EQ(l.Count(), static_cast<int>(g.Ticks.size()));
    for (int i = 0; i < l.Count(); ++i) {
        EXPECT_EQ(l.Items(i)->FParams.X, g.Ticks[static_cast<size_t>(i)].Pix);
        EXPECT_EQ(l.Items(i)->FParams.GridLevel, glt_Sub1);
        EXPECT_FALSE(l.Items(i)->FParams.IsInside);
    }
}

TEST(XG_Graph_Axis_Layout, PolarAnglesOfTheFullCircle)
{
    // A square area of 200 by 200 pixels: the circle has its centre at (200, 150) and the radius
    // 100.
    TAxisTestGraph g({100, 50, 300, 250});
    g.Set_GraphType(gt_Polar);
    g.Get_XAxis()->CalcAxis();
    const std::vector<QString> texts = LegendTexts(g);
    // Spokes every 30 degrees from -180 to +180 make 13 angles, but both ends fall on the same
    // line and share the text "+/-180", which leaves 12.
    EXPECT_EQ(texts.size(), 12u);
    EXPECT_EQ(CountOf(texts, "0" + Deg), 1);
    EXPECT_EQ(CountOf(texts, "-90" + Deg), 1);
    EXPECT_EQ(CountOf(texts, "+90" + Deg), 1);
    EXPECT_EQ(CountOf(texts, "+/-180" + Deg), 1);
    EXPECT_EQ(CountOf(texts, "+150" + Deg), 1);
    // 0 degrees above the centre, centred
    const TDrawAxisLegendList& l = *g.Get_DrawAxisLegendList();
    for (int i = 0; i < l.Count(); ++i)
        if (l.Items(i)->FParams.S == "0" + Deg) {
            // 50 is the top edge of the area and so of the circle; the label has to stand outside
            // it.
            EXPECT_LT(l.Items(i)->FParams.Y, 50);
            EXPECT_EQ(l.Items(i)->FParams.X, 200);
            EXPECT_EQ(l.Items(i)->FParams.HorizAlign, 6);
        }
    // 13 spokes over the three grid levels, each drawn in both half circles
    EXPECT_EQ(g.Get_DrawGridList_Main()->Count() + g.Get_DrawGridList_Sub1()->Count() +
                  g.Get_DrawGridList_Sub2()->Count(),
              26);
    // At two segments per spoke these are 3 main spokes, and the 12 below are 6 spokes. The
    // remaining 26 - 6 - 12 = 8 segments leave 4 spokes for the Sub1 list.
    EXPECT_EQ(g.Get_DrawGridList_Main()->Count(), 6);
    EXPECT_EQ(g.Get_DrawGridList_Sub2()->Count(), 12);
}

TEST(XG_Graph_Axis_Layout, LowerHalfCircleReadsPlusMinus180AtTheBottom)
{
    // Half as high as it is wide, so that a half circle fills it.
    TAxisTestGraph g({100, 50, 300, 150});
    g.Set_GraphType(gt_Polar);
    g.Get_XAxis()->Set_PolarType(dpt_SemiLo);
    g.Get_LayoutStyle().FGrid.GridStyles[gt_Polar] = gs_OutsideTicks;
    g.Get_XAxis()->CalcAxis();
    const T4Point pol = g.Get_PolarData();
    const std::vector<QString> texts = LegendTexts(g);
    const std::set<QString> want = {"-90" + Deg,  "-120" + Deg, "-150" + Deg, "+/-180" + Deg,
                                    "+150" + Deg, "+120" + Deg, "+90" + Deg};
    EXPECT_EQ(std::set<QString>(texts.begin(), texts.end()), want);
    // The set above ignores order and repeats; the size check adds that none of the seven texts
    // occurs twice.
    EXPECT_EQ(texts.size(), 7u);
    const TDrawAxisLegendList& l = *g.Get_DrawAxisLegendList();
    for (int i = 0; i < l.Count(); ++i)
        if (l.Items(i)->FParams.S == "+/-180" + Deg) {
            EXPECT_GT(l.Items(i)->FParams.Y, pol.Y0() + pol.R0 / 2);
        }
    // tick styles put one segment downward into the main grid first
    EXPECT_EQ(g.Get_DrawGridList_Main()->Count(), 1 + 3);
}

TEST(XG_Graph_Axis_Layout, DateAxisRunsAlongTheAbscissa)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_AxisType(dat_Date);
    x.Set_Range({45000, 45400});
    x.CalcAxis();
    // Guards the loop, which would accept an empty list. The loop checks only that the ticks are
    // abscissa ticks inside the graph area, not on which dates they fall.
    ASSERT_FALSE(g.Ticks.empty());
    for (const TRecordedTick& t : g.Ticks) {
        EXPECT_EQ(t.Kind, 'H');
        EXPECT_GE(t.Pix, 50);
        EXPECT_LE(t.Pix, 350);
    }
}

TEST(XG_Graph_Axis_Layout, DecadeLabelsCarryTheirDecimals)
{
    TAxisTestGraph g;
    TWAxisX& x = *g.Get_XAxis();
    x.Set_AxisType(dat_log);
    TGraphStepRec s;
    InitGraphStepRec(s);
    s.Log = gsl_Dec0125;
    s.RoundingMode = rmt_Manual;
    x.Set_Step(s);
    x.Set_Range({1, 1000});
    x.CalcAxis();
    ASSERT_FALSE(g.Ticks.empty());
    int decades = 0;
    for (const TRecordedTick& t : g.Ticks) {
        const double l = std::log10(t.Value);
        // The logarithm of a computed tick value need not be an exact integer, so whole decades
        // are recognised with a tolerance.
        if (std::fabs(l - std::round(l)) < 1e-9) {
            ++decades;
            EXPECT_EQ(t.Level, glt_Main);
            EXPECT_EQ(t.D, 0);
        }
    }
    // 1, 10, 100 and 1000: both ends of the range count.
    EXPECT_EQ(decades, 4);
}

TEST(XG_Graph_Axis_Layout, CoupledOrdinatesShareOneGrid)
{
    TAxisTestGraph g;
    TWAxisZLR& z = g.MakeZAxes();
    z.Set_Range({0, 10});
    z.Set_Step(ManualStep(2));
    TWAxisZ& r = *z.Get_ZAxisR();
    r.Set_AxisType(dat_log);
    r.Set_Range({1, 1000});
    // The left axis sets the grid here: 0 to 10 in steps of 2 gives six ticks, and each carries
    // the values of both ordinates.
    z.CalcAxis_Cartesian(true, true, gro_Coupled);
    ASSERT_EQ(g.Ticks.size(), 6u);
    // Three decades on the right face ten units on the left, so the left value 4 pairs with 10 to
    // the power 1.2, about 15.8.
    for (const TRecordedTick& t : g.Ticks) {
        EXPECT_EQ(t.Kind, 'B');
        // the right axis' value at the left tick's height
        EXPECT_NEAR(std::log10(t.ValueR), 3 * t.Value / 10, 1e-6) << t.Value;
    }
    // Pixel rows grow downward, so the first and lowest value has the largest row.
    EXPECT_EQ(g.Ticks.front().Pix, 220);
    EXPECT_EQ(g.Ticks.back().Pix, 20);

    // detached: each ordinate by itself
    g.Ticks.clear();
    // Without coupling the left ticks are recorded as 'V' and the right ones as 'R', each from its
    // own step, and no shared 'B' tick may appear.
    z.CalcAxis_Cartesian(true, true, gro_Detached);
    EXPECT_EQ(Of(g.Ticks, 'V').size(), 6u);
    EXPECT_FALSE(Of(g.Ticks, 'R').empty());
    EXPECT_TRUE(Of(g.Ticks, 'B').empty());
    // only the right side
    g.Ticks.clear();
    // Coupling needs both sides: with the left one switched off, the right axis falls back to
    // ticks of its own.
    z.CalcAxis_Cartesian(false, true, gro_Coupled);
    EXPECT_TRUE(Of(g.Ticks, 'V').empty());
    EXPECT_FALSE(Of(g.Ticks, 'R').empty());
}

TEST(XG_Graph_Axis_Layout, PolarRadiusCountsTheAcceptedCircles)
{
    TAxisTestGraph g({100, 50, 300, 250});
    g.Set_GraphType(gt_Polar);
    TWAxisZLR& z = g.MakeZAxes();
    z.Set_Range({0, 10});
    z.Set_Step(ManualStep(2));
    z.CalcAxis_Polar(true, false, 3, 4);
    const auto P = Of(g.Ticks, 'P');
    ASSERT_EQ(P.size(), 6u);
    // The index numbers the accepted circles from 0 without gaps.
    for (size_t i = 0; i < P.size(); ++i) EXPECT_EQ(P[i].Index, static_cast<int32_t>(i));
    EXPECT_EQ(P.front().Pix, 2);   // 0.02 of the radius 100
    EXPECT_EQ(P.back().Pix, 100);

    g.Ticks.clear();
    z.Get_ZAxisR()->Set_Range({0, 100});
    // With both sides on, the circles are recorded as 'Q' and also carry the right axis' value,
    // which reaches its maximum of 100 on the outermost circle.
    z.CalcAxis_Polar(true, true, 3, 4);
    const auto Q = Of(g.Ticks, 'Q');
    ASSERT_EQ(Q.size(), 6u);
    EXPECT_NEAR(Q.back().ValueR, 100, 1e-9);
}

TEST(XG_Graph_Axis_Layout, OctaveAndDateTypesLayOutNoValueAxis)
{
    TAxisTestGraph g;
    TWAxisZLR& z = g.MakeZAxes();
    z.Set_AxisType(dat_oct);
    z.Set_Range({20, 20000});
    z.CalcAxis_Cartesian(true, false, gro_Coupled);
    z.Set_AxisType(dat_Date);
    z.Set_Range({45000, 45400});
    z.CalcAxis_Cartesian(true, false, gro_Coupled);
    // Checked once for both types, as the list is not cleared between the two layouts.
    EXPECT_TRUE(g.Ticks.empty());
}
