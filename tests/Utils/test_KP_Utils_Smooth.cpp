#include "KP_Utils.h"

#include <gtest/gtest.h>

namespace {

/// The part of a graph-library curve that the smoothing uses.
struct FakeCurve
{
    std::vector<Complex> V;
    int Checks = 0;

    int32_t Get_NumPoints() const { return static_cast<int32_t>(V.size()); }
    Complex Get_Value_Org(int32_t i) const { return V.at(i); }
    void Value_Mod(int32_t i, double za, double zb) { V.at(i) = {za, zb}; }
    bool Check_Curve() { ++Checks; return !V.empty(); }
};

FakeCurve curveOf(std::initializer_list<double> ys)
{
    FakeCurve c;
    for (double y : ys) c.V.push_back({y, 0.5});
    return c;
}

} // namespace

TEST(KP_Utils_Smooth, ShortCurvesStayAsTheyAre)
{
    FakeCurve c = curveOf({1, 5, -2, 7});
    SmoothCurve5Point(c);
    EXPECT_EQ(c.V[1], (Complex{5, 0.5}));
    EXPECT_EQ(c.V[2], (Complex{-2, 0.5}));
    EXPECT_EQ(c.Checks, 0);
}

TEST(KP_Utils_Smooth, StraightLineStaysStraight)
{
    FakeCurve c = curveOf({1, 3, 5, 7, 9, 11, 13});
    SmoothCurve5Point(c);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(c.V[i].x, 1 + 2 * i, 1e-12) << i;
        EXPECT_EQ(c.V[i].y, 0) << i;   // imaginary parts are cleared
    }
    EXPECT_EQ(c.Checks, 1);
}

TEST(KP_Utils_Smooth, SpikeIsSpreadFromTheUnsmoothedValues)
{
    FakeCurve c = curveOf({0, 0, 0, 0, 1, 0, 0, 0, 0});
    SmoothCurve5Point(c);
    EXPECT_NEAR(c.V[4].x, 17.0 / 35, 1e-15);
    EXPECT_NEAR(c.V[3].x, 12.0 / 35, 1e-15);   // from the original values, not the smoothed neighbour
    EXPECT_NEAR(c.V[5].x, 12.0 / 35, 1e-15);
    EXPECT_NEAR(c.V[2].x, -3.0 / 35, 1e-15);
    EXPECT_NEAR(c.V[0].x, -1.0 / 70, 1e-15);   // the spike is the fifth value of the start formula
    EXPECT_NEAR(c.V[8].x, -1.0 / 70, 1e-15);

    FakeCurve e = curveOf({0, 0, 0, 0, 1});   // five points: start, centre and end formulas
    SmoothCurve5Point(e);
    EXPECT_NEAR(e.V[0].x, -1.0 / 70, 1e-15);
    EXPECT_NEAR(e.V[1].x, 2.0 / 35, 1e-15);
    EXPECT_NEAR(e.V[2].x, -3.0 / 35, 1e-15);
    EXPECT_NEAR(e.V[3].x, 2.0 / 35, 1e-15);
    EXPECT_NEAR(e.V[4].x, 69.0 / 70, 1e-15);
}
