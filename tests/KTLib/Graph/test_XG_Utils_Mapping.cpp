// Record operations and coordinate mapping of the graph records.

#include "CurvePointsTestUtils.h"
#include "XG_Utils.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Linear range drawn in a field from (10, 0) to (110, 100), so 100 pixels each way. The same
// record serves for y, where pixels grow downwards: in a range from 0 to 10 the value 5 lands at x
// = 60 and y = 50.
TGraphRangeRec LinearX(double aMin, double aMax)
{
    TGraphRangeRec r;
    r.AxisType = dat_lin;
    r.R = {aMin, aMax};
    r.GR = {10, 0, 110, 100};
    return r;
}

TEST(XG_Mapping, ValueToPixelClampsAndFallsBackToTheEdge)
{
    const TGraphRangeRec r = LinearX(0, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // For 1e6 the formula gives 10 + 1e6 / 10 * 100 = 10000010, a valid 32-bit number that is
    // limited to 32000. For 1e300 no such number exists, so the edge where the range begins is
    // returned instead of the limit.
    struct Case { double v; int32_t x, y; } cases[] = {
        {5, 60, 50},        {0, 10, 100},         {10, 110, 0},
        {1e6, 32000, -32000}, {-1e6, -32000, 32000}, // beyond the clamp range
        {1e300, 10, 100},   {nan, 10, 100},       {inf, 10, 100}, // not a 32-bit pixel: left / bottom edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueToPixelX(c.v, r), c.x) << c.v;
        EXPECT_EQ(ValueToPixelY(c.v, r), c.y) << c.v;
    }
}

TEST(XG_Mapping, PixelsAndValuesOnLogarithmicAxes)
{
    TGraphRangeRec r = LinearX(10, 1000);
    r.AxisType = dat_log;
    // 100 lies halfway between 10 and 1000 on a logarithmic scale, hence the middle pixel 60.
    EXPECT_EQ(ValueToPixelX(100, r), 60);
    EXPECT_NEAR(PixelToValueX(60, r), 100, 1e-9);
    EXPECT_NEAR(PixelToValueY(0, r), 1000, 1e-9);
    // a value on the wrong side of zero lands where the range begins
    EXPECT_EQ(ValueToPixelX(-5, r), 10);

    TMinMaxRec range{-1, -1};
    // The right-hand pixel is passed first, and the result is still ordered. Pixel 35 is a quarter
    // of the width, so the lower end is 10 to the power 1 + 0.25 * 2, about 31.6.
    PixelsToRangeX(110, 35, r, range);
    EXPECT_NEAR(range.min, std::sqrt(10.0) * 10, 1e-9);
    EXPECT_NEAR(range.max, 1000, 1e-9);
}

TEST(XG_Mapping, PolarPointsGiveAngleAndRadius)
{
    TGraphRangeRec r;
    r.GraphType = gt_Polar;
    r.AxisType = dat_lin;
    r.R = {0, 10};
    // The centre is (100, 100) and the outer circle has a radius of 50 pixels, which stands for
    // the value 10.
    r.Pol.P = {100, 100};
    r.Pol.R0 = 50;
    // Angles start at the top and grow to the left, with negative ones on the right. The points
    // lie 60 pixels out, beyond the circle, which does not disturb the angle.
    EXPECT_DOUBLE_EQ(PointToAbscissa({100, 40}, r), 0);   // straight above
    EXPECT_DOUBLE_EQ(PointToAbscissa({40, 100}, r), 90);  // left
    EXPECT_DOUBLE_EQ(PointToAbscissa({160, 100}, r), -90); // right
    EXPECT_NEAR(PointToAbscissa({50, 50}, r), 45, 1e-12);
    EXPECT_NEAR(PointToOrdinate({130, 60}, r), 10, 1e-12); // distance 50 (3-4-5)
    // 25 pixels from the centre is half the radius, so half of the range 0 to 10.
    EXPECT_NEAR(PointToOrdinate({100, 125}, r), 5, 1e-12);
    r.GraphType = gt_Ballon;
    // A balloon point has no such reading here, and both functions answer 0.
    EXPECT_EQ(PointToAbscissa({1, 2}, r), 0);
    EXPECT_EQ(PointToOrdinate({1, 2}, r), 0);
}

TEST(XG_Mapping, StepValidityByAxisType)
{
    TGraphRangeRec r = LinearX(1, 100);
    // The step is still 0, which does not count as a step.
    EXPECT_FALSE(HasValidStep(r));
    r.Step.Lin = 5;
    EXPECT_TRUE(IsValidGraphRange(r));
    r.AxisType = dat_log;
    // The linear step of 5 is of no use to a logarithmic axis, which looks at its own member of
    // Step.
    EXPECT_FALSE(HasValidStep(r));
    SetStepByAxisType(dat_log, 0, 0, gsl_Dec0125, r.Step);
    EXPECT_EQ(r.Step.Log, gsl_Dec0125);
    EXPECT_TRUE(HasValidStep(r));
    r.AxisType = dat_one;
    EXPECT_FALSE(HasValidStep(r));
    r.AxisType = dat_rne;
    // Three step values are offered, but only the one that belongs to the axis type is stored.
    // Ratio becomes 2, while Lin keeps its 5 and Oct remains empty.
    SetStepByAxisType(dat_rne, 7, 2, gsl_oct3, r.Step);
    EXPECT_EQ(r.Step.Ratio, 2);
    EXPECT_EQ(r.Step.Lin, 5);
    EXPECT_EQ(r.Step.Oct, gsl_None);
    EXPECT_TRUE(HasValidStep(r));
    EXPECT_FALSE(IsValidGraphRange(r)); // a positive range on a negative axis
    // This axis type reads the linear member, which still holds the 5 set at the start.
    EXPECT_EQ(GetStepValue(dat_lib, r.Step), 5);
    EXPECT_EQ(GetStepLogType(dat_lin, r.Step), gsl_None);
    // An octave axis accepts a numeric step of 0, a ratio axis does not; the linear axis refuses
    // even a step of 3 with the last argument true.
    EXPECT_TRUE(StepChoiceValid(dat_oct, 0, true));
    EXPECT_FALSE(StepChoiceValid(dat_rat, 0, true));
    EXPECT_FALSE(StepChoiceValid(dat_lin, 3, true));
}

TEST(XG_Mapping, PolarTypesAndAngles)
{
    // A range inside -90 to 90 fits the upper half and one entirely beyond 90 on one side fits the
    // lower half. A range that reaches into both, such as -10 to 175, needs the full circle.
    EXPECT_EQ(PolarTypeOfAngleRange({-45, 45}), dpt_SemiHi);
    EXPECT_EQ(PolarTypeOfAngleRange({100, 170}), dpt_SemiLo);
    EXPECT_EQ(PolarTypeOfAngleRange({-170, -100}), dpt_SemiLo);
    EXPECT_EQ(PolarTypeOfAngleRange({-100, 100}), dpt_Full);
    EXPECT_EQ(PolarTypeOfAngleRange({-10, 175}), dpt_Full);

    // An angle outside the visible half goes to the nearer border: 45 becomes 90 in the lower
    // half. Angles are first brought into one turn, so 200 is -160 and ends at -90. For 370 this
    // gives 10, and turning alone is not reported as a move.
    struct Case { TGraphPolarTypes t; double in, out; bool moved; } cases[] = {
        {dpt_SemiLo, 45, 90, true},  {dpt_SemiLo, -45, -90, true}, {dpt_SemiLo, 120, 120, false},
        {dpt_SemiHi, 200, -90, true}, {dpt_SemiHi, 30, 30, false},  {dpt_Full, 370, 10, false},
    };
    for (const Case& c : cases) {
        double a = c.in;
        EXPECT_EQ(FitAngleToPolarType(c.t, a), c.moved) << c.in;
        EXPECT_DOUBLE_EQ(a, c.out) << c.in;
    }
    // Runs downwards from 180 to 90, so min is the larger number; code that uses it may not assume
    // ascending order.
    EXPECT_EQ(PolarAngleLabelRange(dpt_SemiLo), (TMinMaxRec{180, 90}));
    EXPECT_EQ(PolarAngleRange(dpt_SemiHi), (TMinMaxRec{-90, 90}));

    T4Point pol;
    pol.P = {100, 100};
    pol.PolarType = dpt_SemiHi;
    int32_t v = 0;
    bool vis = false;
    PolarLabelSide(false, pol, 10, 120, v, vis);
    // The position is delivered even though the label is not visible.
    EXPECT_EQ(v, 120);
    EXPECT_FALSE(vis);
    // The point is exactly 40 pixels above the centre, so the circle line itself belongs to the
    // inside. Half 1 accepts it and half 2 does not.
    EXPECT_TRUE(PtInCircleHalf({100, 60}, {100, 100}, 40, 1));
    EXPECT_FALSE(PtInCircleHalf({100, 60}, {100, 100}, 40, 2));
    // The distance is the root of 30 * 30 + 30 * 30, about 42.4, and so outside the radius of 40.
    EXPECT_FALSE(PtInCircleHalf({130, 130}, {100, 100}, 40, 0));
}

TEST(XG_Mapping, AxisUnderAPoint)
{
    const TIntRect g{0, 0, 200, 100}, values{210, 0, 240, 100};
    EXPECT_EQ(PointToGraphAxisType({220, 50}, gt_Contour, g, values), gar_zAxis);
    // The same point in the strip beside the graph means the value axis of a contour plot but the
    // right ordinate of a Cartesian one.
    EXPECT_EQ(PointToGraphAxisType({220, 50}, gt_Cartesian, g, values), gar_zRAxis);
    EXPECT_EQ(PointToGraphAxisType({50, 80}, gt_Cartesian, g, values), gar_xAxis);
    // Five pixels higher than the previous point the answer changes, so the band that belongs to
    // the x axis begins between y = 75 and y = 80.
    EXPECT_EQ(PointToGraphAxisType({50, 75}, gt_Cartesian, g, values), gar_zLAxis);
    EXPECT_EQ(PointToGraphAxisType({150, 20}, gt_Contour, g, values), gar_yAxis);
    EXPECT_EQ(MulDivInt(2, 10, 3), 7);
    // Halves are rounded away from zero: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(MulDivInt(5, 1, 2), 3);
    EXPECT_EQ(MulDivInt(-5, 1, 2), -3);
    // Division by zero and a result beyond 32 bits both return -1, which a caller cannot tell from
    // a true result of -1.
    EXPECT_EQ(MulDivInt(1, 1, 0), -1);
    EXPECT_EQ(MulDivInt(INT32_MAX, 4, 1), -1);
}

TEST(XG_Mapping, CurveScaling)
{
    TCurveScaleValueRec v;
    v.Ampl = 0;
    // A factor of 0 would erase the curve, so it is replaced with 1. False means that nothing is
    // left to scale.
    EXPECT_FALSE(UpdateCurveScaleValue(v));
    EXPECT_EQ(v.Ampl, 1);
    v.dBLevel = 20;
    EXPECT_TRUE(UpdateCurveScaleValue(v));
    // 20 dB are a factor of 10 for peak values, giving 2 * 10 = 20, and 100 for power, giving 200.
    // ScaledMagnitude squares the value for power as well, so 3 becomes 9 * 200 = 1800.
    v.Ampl = 2;
    const TDataPropRec peak = MakeDataProp(dom_Freq, dbl_Peak, 1), power = MakeDataProp(dom_Freq, dbl_Power, 1);
    EXPECT_NEAR(ScaledAmplification(v, peak), 20, 1e-12);
    EXPECT_NEAR(ScaledAmplification(v, power), 200, 1e-12);
    EXPECT_NEAR(ScaledMagnitude(3, v, peak), 60, 1e-12);
    EXPECT_NEAR(ScaledMagnitude(3, v, power), 9 * 2 * 100, 1e-9);

    TCurveScaleAxisRec a;
    a.Stretch = 1;
    EXPECT_FALSE(UpdateCurveScaleAxis(a));
    a.Stretch = 2;
    EXPECT_TRUE(UpdateCurveScaleAxis(a));
    TCurveScalePhaseRec p;
    EXPECT_FALSE(UpdateCurveScalePhase(p));
    p.phi = 90;
    // The constant angle is given in degrees and returned in radians, so 90 becomes half of pi.
    EXPECT_NEAR(ScalePhaseAngle(1000, p), WConst::PiHalf, 1e-15);
    p.t = 0.001;
    // A delay of 0.001 at a frequency of 1000 is one full turn, added to the quarter turn from
    // phi.
    EXPECT_NEAR(ScalePhaseAngle(1000, p), WConst::Pi2 + WConst::PiHalf, 1e-12);
}

TEST(XG_Mapping, ResetCurveScalePartsSetsTheFlagsAndKeepsTheValues)
{
    // The three booleans are the flags wanted after the call. Conjugation alone does not count as
    // a phase change and a negative factor does count as scaling. A stretch of 0 is taken as no
    // stretch, but the stored 0 stays.
    struct Case
    {
        const char* Name;
        void (*Edit)(TCurveScaleRec&);
        bool Phase, Value, Axis;
    } cases[] = {
        {"neutral", [](TCurveScaleRec&) {}, false, false, false},
        {"delay", [](TCurveScaleRec& s) { s.Phase.t = 1e-3; }, true, false, false},
        {"distance", [](TCurveScaleRec& s) { s.Phase.x = -2; }, true, false, false},
        {"conjugate only", [](TCurveScaleRec& s) { s.Phase.Conj = true; }, false, false, false},
        {"vanishing factor", [](TCurveScaleRec& s) { s.ScaleValue.Ampl = 1e-101; }, false, false, false},
        {"negative factor", [](TCurveScaleRec& s) { s.ScaleValue.Ampl = -1; }, false, true, false},
        {"level", [](TCurveScaleRec& s) { s.ScaleValue.dBLevel = 3; }, false, true, false},
        {"offset", [](TCurveScaleRec& s) { s.ScaleValue.DCOffset = 0.5; }, false, true, false},
        {"stretch 0", [](TCurveScaleRec& s) { s.ScaleXAxis.Stretch = 0; }, false, false, false},
        {"stretch 2", [](TCurveScaleRec& s) { s.ScaleXAxis.Stretch = 2; }, false, false, true},
        {"shift", [](TCurveScaleRec& s) { s.ScaleXAxis.Shift = -10; }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCurveScaleRec s;
        InitCurveScaleRec(s);
        // stale flags of the other way round
        s.Phase.HasPhase = true;
        s.ScaleValue.HasScale = true;
        s.ScaleXAxis.HasScale = true;
        c.Edit(s);
        // Taken after the edit and before the call, so the comparisons below find a value the call
        // should have left alone.
        TCurveScaleRec expected = s;
        ResetCurveScaleParts(s);
        EXPECT_EQ(s.Phase.HasPhase, c.Phase);
        EXPECT_EQ(s.ScaleValue.HasScale, c.Value);
        EXPECT_EQ(s.ScaleXAxis.HasScale, c.Axis);
        // The factor is the one value that may be altered: 1e-101 lies under the limit of 1e-100
        // and becomes 1.
        if (std::fabs(expected.ScaleValue.Ampl) < 1e-100) expected.ScaleValue.Ampl = 1;
        EXPECT_EQ(s.ScaleValue.Ampl, expected.ScaleValue.Ampl);
        EXPECT_EQ(s.ScaleValue.dBLevel, expected.ScaleValue.dBLevel);
        EXPECT_EQ(s.ScaleValue.DCOffset, expected.ScaleValue.DCOffset);
        EXPECT_EQ(s.Phase.t, expected.Phase.t);
        EXPECT_EQ(s.Phase.x, expected.Phase.x);
        EXPECT_EQ(s.Phase.Conj, expected.Phase.Conj);
        EXPECT_EQ(s.ScaleXAxis.Stretch, expected.ScaleXAxis.Stretch);
        EXPECT_EQ(s.ScaleXAxis.Shift, expected.ScaleXAxis.Shift);
        EXPECT_EQ(s.Props, expected.Props);
    }
}

TEST(XG_Mapping, FitSizeToAspect)
{
    // The ratio is height divided by width. For 400 x 300 at 0.5 the height shrinks to 200; for
    // 400 x 100 the 200 would not fit, so the width shrinks to 200 instead. A side of 0 is worked
    // out from the other one. gsd_Horiz changes the width even beyond what was given, 300 / 0.5 =
    // 600, and a ratio of 0 changes nothing.
    struct Case { TWHRec in; TGraphSizingDirTypes d; double q; TWHRec out; } cases[] = {
        {{400, 300}, gsd_Fixed, 0.5, {400, 200}}, {{400, 100}, gsd_Fixed, 0.5, {200, 100}},
        {{0, 100}, gsd_Fixed, 0.5, {200, 100}},   {{0, 100}, gsd_Vert, 0.5, {200, 100}},
        {{400, 0}, gsd_Fixed, 0.5, {400, 200}},   {{400, 300}, gsd_Horiz, 0.5, {600, 300}},
        {{400, 300}, gsd_Vert, 0.5, {400, 200}},  {{400, 300}, gsd_Fixed, 0, {400, 300}},
        {{400, 300}, gsd_Horiz, 1e-12, {400, 300}}, // a width beyond 32 bits is not taken
    };
    for (const Case& c : cases) EXPECT_EQ(FitSizeToAspect(c.in, c.d, c.q), c.out) << c.in.W << "x" << c.in.H;
}

TEST(XG_Mapping, AspectAppliedToALayoutIsCentred)
{
    TGraphRectRec L = InitGraphRectRec({0, 0, 419, 319});
    L.Graph = {10, 10, 409, 309}; // 400 x 300
    L.LevelLeg = {1, 2, 3, 4};
    // The graph goes from 400 x 300 to 400 x 200, so the surrounding rectangle loses 100 in height
    // and becomes 420 x 220. Inside a width of 620 it moves right by (620 - 420) / 2 = 100. It is
    // not centred vertically and stays at the top.
    ApplyAspectToLayout(gsd_Fixed, 0.5, {0, 0, 619, 319}, {0, 0}, L);
    EXPECT_EQ(L.Graph, (TIntRect{110, 10, 509, 209}));
    EXPECT_EQ(L.Env, (TIntRect{100, 0, 519, 219}));
    EXPECT_EQ(L.LevelLeg, (TIntRect{1, 2, 3, 4}));

    TGraphRectRec W = InitGraphRectRec({0, 0, 419, 319});
    W.Graph = {10, 10, 409, 309};
    // The wanted 300 x 300 replaces the ratio. The graph becomes 100 pixels narrower, and the
    // right edge of NumLeg moves with it from 419 to 319.
    ApplyAspectToLayout(gsd_Fixed, 0.5, {0, 0, 619, 319}, {300, 300}, W); // a wanted size is not centred
    EXPECT_EQ(W.Graph, (TIntRect{10, 10, 309, 309}));
    EXPECT_EQ(W.NumLeg, (TIntRect{0, 0, 319, 319}));
}

TEST(XG_Mapping, LayoutRectangles)
{
    const TIntRect r{0, 100, 50, 200};
    EXPECT_EQ(RightOrdiHalfRect(gro_Detached_Bottom, r), (TIntRect{0, 150, 50, 200}));
    EXPECT_EQ(RightOrdiHalfRect(gro_Detached_Top, r), (TIntRect{0, 100, 50, 150}));
    EXPECT_EQ(RightOrdiRect(gro_Coupled, r, {0, 0, 300, 0}, 10), r);
    // The right edge is set back from 300 by half of 11 in whole numbers, which is 5.
    EXPECT_EQ(RightOrdiRect(gro_Detached, r, {0, 0, 300, 0}, 11), (TIntRect{0, 100, 295, 200}));
    TIntRect below, left, right;
    // Each strip is 5 pixels deep. The lower and left ones lie against the graph, while the right
    // one takes its height, 30 to 90, from the second rectangle and reaches 5 pixels past that
    // one's edge at 130.
    SliderRects({10, 20, 110, 120}, {0, 30, 130, 90}, 5, below, left, right);
    EXPECT_EQ(below, (TIntRect{10, 120, 110, 125}));
    EXPECT_EQ(left, (TIntRect{5, 20, 10, 120}));
    EXPECT_EQ(right, (TIntRect{110, 30, 135, 90}));
    // Edges count as part of the rectangle: from 30 to 110 are 81 pixels and from 20 to 120 are
    // 101.
    EXPECT_EQ(RectPartFromPoint(0, {30, 0}, {10, 20, 110, 120}), (TWHRec{81, 101}));
    EXPECT_EQ(RectPartFromPoint(3, {30, 40}, {10, 20, 110, 120}), (TWHRec{101, 21}));
}

TEST(XG_Mapping, SnappingToFractionsOfTheSpan)
{
    // No step can be derived from a size of 0. The step 0 then means that rounding returns the
    // value unchanged.
    EXPECT_EQ(SnapStep(10, 0, 5, true), 0);
    EXPECT_EQ(RoundToStep(1.234, 10, 0, 5, true), 1.234);
    // The sign of the span does not matter. A span of 100 gives a step of 1 for 200 in the third
    // argument and a coarser 10 for 50; with the last argument false both are ten times finer.
    EXPECT_DOUBLE_EQ(SnapStep(-100, 400, 200, true), 1);
    EXPECT_DOUBLE_EQ(SnapStep(100, 400, 50, true), 10);
    EXPECT_DOUBLE_EQ(SnapStep(100, 400, 200, false), 0.1);
    EXPECT_DOUBLE_EQ(SnapStep(100, 400, 50, false), 1);
    EXPECT_DOUBLE_EQ(RoundToStep(123.5, 100, 400, 200, true), 124);
    // Halves go away from zero on either side, so rounding is symmetrical.
    EXPECT_DOUBLE_EQ(RoundToStep(-123.5, 100, 400, 200, true), -124);
    // The value is first taken to the grid in the direction of travel and then moved one step:
    // 123.4 goes to 124 and on to 125, or to the left to 123 and on to 122. A value already on the
    // grid, such as 123, moves by a single step.
    EXPECT_DOUBLE_EQ(NextGridValue(dtRight, 123.4, 100, 400, 200, true), 125);
    EXPECT_DOUBLE_EQ(NextGridValue(dtTop, 123, 100, 400, 200, true), 124);
    EXPECT_DOUBLE_EQ(NextGridValue(dtLeft, 123.4, 100, 400, 200, true), 122);
    EXPECT_DOUBLE_EQ(NextGridValue(dtBottom, 123, 100, 400, 200, true), 122);
    EXPECT_NEAR(RoundToTenth(2.26, false), 2.3, 1e-12);
    EXPECT_NEAR(RoundToTenth(-2.26, false), -2.3, 1e-12);
    // With true the result is a whole number instead of a tenth.
    EXPECT_EQ(RoundToTenth(2.5, true), 3);
}

TEST(XG_Mapping, CurveParameterNamesAndUnits)
{
    // The same parameter changes its meaning with the coordinate system: x2 is a distance in
    // cylindrical coordinates and an angle in spherical ones. Unit, name and IsAngleParam have to
    // agree about this.
    EXPECT_EQ(CurveParamUnit(cpy_x3, gcs_Cylindrical), ut_Degree);
    EXPECT_EQ(CurveParamUnit(cpy_x2, gcs_Cylindrical), ut_Distance);
    EXPECT_EQ(CurveParamUnit(cpy_x2, gcs_Spherical), ut_Degree);
    EXPECT_EQ(CurveParamUnit(cpy_Date, gcs_Cartesian), ut_Time);
    EXPECT_EQ(CurveParamName(cpy_x3, gcs_Cylindrical, false), QStringLiteral("Angle"));
    EXPECT_EQ(CurveParamName(cpy_x2, gcs_Cylindrical, false), QStringLiteral("Radial position"));
    EXPECT_EQ(CurveParamName(cpy_x1, gcs_Spherical, false), QStringLiteral("Distance"));
    // The date has a name only when the last argument asks for it; otherwise the empty text lets a
    // caller leave it out.
    EXPECT_TRUE(CurveParamName(cpy_Date, gcs_Cartesian, false).isEmpty());
    EXPECT_EQ(CurveParamName(cpy_Date, gcs_Cartesian, true), QStringLiteral("Date"));
    EXPECT_TRUE(IsAngleParam(cpy_x2, gcs_Spherical));
    EXPECT_FALSE(IsAngleParam(cpy_x2, gcs_Cylindrical));

    TCurveExtParamRec e;
    e.CoordType = gcs_Spherical;
    e.Params[cpy_x2] = 45;
    EXPECT_EQ(CurveParamText(cpy_x2, e), QStringLiteral("Polar angle=") + CurveParamValueText(cpy_x2, e));
    // Just the beginning is compared, because further text may follow the number.
    EXPECT_TRUE(CurveParamValueText(cpy_x2, e).startsWith(QStringLiteral("45")));
    e.Date() = 1e300; // no calendar date: no text, no failure
    EXPECT_TRUE(CurveParamValueText(cpy_Date, e).isEmpty());
    // In cylindrical coordinates the last component moves to the front and the others follow; the
    // spherical triple passes unchanged.
    EXPECT_EQ(ReorderCylindricalCoord(gcs_Cylindrical, {1, 2, 3}), (T3Vector{3, 1, 2}));
    EXPECT_EQ(ReorderCylindricalCoord(gcs_Spherical, {1, 2, 3}), (T3Vector{1, 2, 3}));
}

TEST(XG_Mapping, DataPropertiesText)
{
    QStringList l;
    AddFormatLine(true, true, l);
    // For scalar data the second argument has no effect, even when it is true.
    AddFormatLine(false, true, l);
    EXPECT_EQ(l.at(0), QStringLiteral("  Format = Complex with continuous phase"));
    EXPECT_EQ(l.at(1), QStringLiteral("  Format = Scalar"));

    QStringList s;
    TCurveScaleValueRec v;
    // Scaling and phase are both flagged as present, so the lines of both appear. The indices
    // below fix their order: level and factor first, then the phase angle and finally the
    // conjugation.
    v.HasScale = true;
    v.Ampl = 2;
    TCurveScalePhaseRec p;
    p.HasPhase = true;
    p.Conj = true;
    AddScalingLines(v, p, false, ut_Voltage, s, 2);
    ASSERT_EQ(s.size(), 6);
    EXPECT_TRUE(s.at(0).startsWith(QStringLiteral("  dBLevel       = ")));
    EXPECT_TRUE(s.at(1).startsWith(QStringLiteral("  Amplification = 2")));
    EXPECT_EQ(s.at(5), QStringLiteral("  Conjugate complex"));
    EXPECT_TRUE(s.at(4).startsWith(QStringLiteral("  Phase angle   = ")));
}

TEST(XG_Mapping, UserLegendTexts)
{
    const QString crlf = QStringLiteral("\r\n");
    // A line end at the close of the text marks a legend as the user's own. Both characters are
    // needed, so a lone line feed is no mark.
    EXPECT_TRUE(EndsWithCRLF(QStringLiteral("a") + crlf));
    EXPECT_FALSE(EndsWithCRLF(QStringLiteral("\n")));
    EXPECT_EQ(AsUserLegend(QStringLiteral("a")), QStringLiteral("a") + crlf);
    // Marking a text that already has the mark adds no second one.
    EXPECT_EQ(AsUserLegend(QStringLiteral("a") + crlf), QStringLiteral("a") + crlf);
    EXPECT_EQ(StripUserLegendMark(QStringLiteral("a") + crlf), QStringLiteral("a"));
    EXPECT_EQ(LegendDisplayText(QStringLiteral("abc") + crlf, QStringLiteral("F")), QStringLiteral("abc"));
    EXPECT_EQ(LegendDisplayText(QStringLiteral("a") + crlf + QStringLiteral("b"), QStringLiteral("F")),
              QStringLiteral("a; b"));
    // The closing mark is removed before inner line ends become "; ", otherwise the text would end
    // in a stray separator.
    EXPECT_EQ(LegendDisplayText(QStringLiteral("a") + crlf + QStringLiteral("b") + crlf, QStringLiteral("F")),
              QStringLiteral("a; b"));
    // An empty legend falls back to the second text.
    EXPECT_EQ(LegendDisplayText(QString(), QStringLiteral("F")), QStringLiteral("F"));

    QString t;
    // An empty line is ignored and adds no line end either.
    AppendLegendLine(QString(), t);
    EXPECT_TRUE(t.isEmpty());
    AppendLegendLine(QStringLiteral("one"), t);
    AppendLegendLine(QStringLiteral("two"), t);
    EXPECT_EQ(t, QStringLiteral("one") + crlf + QStringLiteral("two"));
    // A leading null character means replace: the lines collected so far are dropped and the
    // character itself does not appear.
    AppendLegendLine(QString(QChar(0)) + QStringLiteral("new"), t);
    EXPECT_EQ(t, QStringLiteral("new"));
    EXPECT_EQ(SanitizeCurveName(QStringLiteral("a b,c.d:e;f=g\th")), QStringLiteral("a_b_c_d_e_f_g_h"));
}

TEST(XG_Mapping, SortingMovesTheValuesWithTheirAbscissas)
{
    double x[] = {3, 1, 2, 1, 0};
    // The tens of each value repeat its abscissa, so dividing by 10 shows whether the pairs stayed
    // together. The values 10 and 11 share the abscissa 1, and the check accepts them in either
    // order.
    TCurvePointsRec P = RealPoints({30, 10, 20, 11, 0});
    // Fetched before the sort and read after it, so the sort has to work in place and may not
    // replace the array.
    const double* v = P.R();
    SortCurvePoints(5, x, P);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::floor(v[i] / 10), x[i]) << i;

    double cx[] = {2, 0, 1};
    TCurvePointsRec PC = ComplexPoints({{2, -2}, {0, 0}, {1, -1}});
    const TCurveComplex* c = PC.C();
    SortCurvePoints(3, cx, PC);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[i].y, -cx[i]);

    // a rise broken only by its last point, and one that is not broken
    for (const bool broken : {true, false}) {
        // The check for an ascending order has to reach the last pair: 2.5 after 3 is the only
        // break, and the point belongs between 2 and 3.
        double rx[] = {0, 1, 2, 3, broken ? 2.5 : 4};
        TCurvePointsRec R = RealPoints({0, 10, 20, 30, broken ? 25.0 : 40.0});
        SortCurvePoints(5, rx, R);
        const double wantRX[] = {0, 1, 2, broken ? 2.5 : 3.0, broken ? 3.0 : 4.0};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rx[i], wantRX[i]) << i;
            EXPECT_EQ(R.R()[i], 10 * wantRX[i]) << i;
        }
    }

    double a[] = {5, 4, 3, 2, 1, 0}, b[] = {50, 40, 30, 20, 10, 0};
    TCurvePointsRec S = RealPoints({5, 4, 3, 2, 1, 0}, true);
    const double* sx = S.R();
    // The record holds six points, so seven is out of range and the call changes nothing instead
    // of reading past the end.
    SortSharedAbscissa(S, 7, {a, b}); // more than the record holds: untouched
    EXPECT_EQ(sx[0], 5);
    // Sorts the first four points: 5, 4, 3, 2 become 2, 3, 4, 5, while 1 and 0 behind them stay.
    // Both value arrays must follow the shared abscissa in the same order.
    SortSharedAbscissa(S, 4, {a, b});
    const double wantX[] = {2, 3, 4, 5, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sx[i], wantX[i]);
        EXPECT_EQ(a[i], wantX[i]);
        EXPECT_EQ(b[i], 10 * wantX[i]);
    }
}

TEST(XG_Mapping, KindsAndProcessingWindow)
{
    // Level and phase displays have fixed units, while the amplitude display keeps the unit of the
    // curve itself.
    EXPECT_EQ(BodeTypeUnit(btLevelPhase, ut_Voltage), ut_Level);
    EXPECT_EQ(BodeTypeUnit(btPhase, ut_Voltage), ut_Degree);
    EXPECT_EQ(BodeTypeUnit(btAmpl, ut_Voltage), ut_Voltage);
    EXPECT_EQ(LegendItemFontKind(glt_zAxis), glg_Legends);
    EXPECT_EQ(LegendItemFontKind(glt_Curve), glg_Numbers);
    EXPECT_EQ(LegendItemFontKind(glt_Header), glg_Header);
    EXPECT_EQ(OrdiLocationToGraphAxis(olt_Right), gar_zRAxis);
    // An empty set stands for all properties; as soon as it has a member, a property must be
    // listed.
    EXPECT_TRUE(InPropertySet(gpy_Values, {}));
    EXPECT_FALSE(InPropertySet(gpy_Values, {gpy_xAxis}));

    TGraphProcWinRec w;
    w.v1main = 1;
    w.v1sub = 2;
    w.WinType1 = pwt_Cos;
    w.SideType = pwst_Down;
    double v = 0;
    // The window is not active yet, which makes the result false, but the bound is delivered all
    // the same. With this side type it is v1sub, 2, and not v1main.
    EXPECT_FALSE(ProcWinLowerBound(w, v));
    EXPECT_EQ(v, 2); // set in every case
    w.Active = true;
    w.v2main = 7;
    EXPECT_TRUE(ProcWinUpperBound(w, v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(IsCurveGraphType(gt_Polar));
    EXPECT_FALSE(IsCurveGraphType(gt_Contour));
}

} // namespace
