#include "KP_Utils.h"
#include "XG_CurveDataBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A curve with the abscissas 0, 1, 2 ... and the given real parts (imaginary parts 0.5).
std::unique_ptr<TCurveDataBase> curveOf(std::initializer_list<double> ys)
{
    auto c = std::make_unique<TCurveDataBase>(static_cast<int32_t>(ys.size()), true);
    for (double y : ys) c->Point_Add(c->Get_NumPoints(), y, 0.5);
    return c;
}

} // namespace

TEST(KP_Utils_Smooth, ShortCurvesStayAsTheyAre)
{
    const auto c = curveOf({1, 5, -2, 7});
    SmoothCurve5Point(*c);
    EXPECT_EQ(c->Get_Value_Org(1), (Complex{5, 0.5}));
    EXPECT_EQ(c->Get_Value_Org(2), (Complex{-2, 0.5}));
}

TEST(KP_Utils_Smooth, StraightLineStaysStraightAndTheCurveIsChecked)
{
    TCurveDataBase c(7, true);
    for (int i = 0; i < 7; ++i) c.Point_Add(7 - i, 2.0 * (7 - i), 1);   // abscissas descending
    SmoothCurve5Point(c);
    ASSERT_EQ(c.Get_NumPoints(), 7);
    for (int i = 0; i < 7; ++i) {   // sorted by the check afterwards
        EXPECT_EQ(c.Get_xAxisValue_Org(i), i + 1) << i;
        EXPECT_NEAR(c.Get_Value_Org(i).x, 2.0 * (i + 1), 1e-12) << i;
        EXPECT_EQ(c.Get_Value_Org(i).y, 0) << i;   // imaginary parts are cleared
    }
}

TEST(KP_Utils_Smooth, SpikeIsSpreadFromTheUnsmoothedValues)
{
    const auto c = curveOf({0, 0, 0, 0, 1, 0, 0, 0, 0});
    SmoothCurve5Point(*c);
    EXPECT_NEAR(c->Get_Value_Org(4).x, 17.0 / 35, 1e-15);
    EXPECT_NEAR(c->Get_Value_Org(3).x, 12.0 / 35, 1e-15);   // from the original values, not the smoothed neighbour
    EXPECT_NEAR(c->Get_Value_Org(5).x, 12.0 / 35, 1e-15);
    EXPECT_NEAR(c->Get_Value_Org(2).x, -3.0 / 35, 1e-15);
    EXPECT_NEAR(c->Get_Value_Org(0).x, -1.0 / 70, 1e-15);   // the spike is the fifth value of the start formula
    EXPECT_NEAR(c->Get_Value_Org(8).x, -1.0 / 70, 1e-15);

    const auto e = curveOf({0, 0, 0, 0, 1});   // five points: start, centre and end formulas
    SmoothCurve5Point(*e);
    EXPECT_NEAR(e->Get_Value_Org(0).x, -1.0 / 70, 1e-15);
    EXPECT_NEAR(e->Get_Value_Org(1).x, 2.0 / 35, 1e-15);
    EXPECT_NEAR(e->Get_Value_Org(2).x, -3.0 / 35, 1e-15);
    EXPECT_NEAR(e->Get_Value_Org(3).x, 2.0 / 35, 1e-15);
    EXPECT_NEAR(e->Get_Value_Org(4).x, 69.0 / 70, 1e-15);

    TCurveDataBase real(6, false);   // a curve of real values is smoothed the same way
    for (double y : {0.0, 0.0, 1.0, 0.0, 0.0, 0.0}) real.Point_Add(real.Get_NumPoints(), y, 0);
    SmoothCurve5Point(real);
    EXPECT_NEAR(real.Get_Value_Org(2).x, 17.0 / 35, 1e-15);
}
