#include "W_MathInterpolate.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(W_MathInterpolate, LinearInterpolation)
{
    struct Case { double x, x1, x2, y1, y2, want; };
    const Case cases[] = {
        {5, 0, 10, 1, 3, 2},   {5, 2, 2, 1, 3, 1},       {-5, 0, 10, 1, 3, 0}, // extrapolation
        {7, 10, 0, 1, 3, 1.6}, {0, -1e308, 1e308, 0, 4, 2},                    // abscissas spanning the double range
        {0.5, 0, 1, -1e308, 1e308, 0},                                          // so do the values
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(InterpolateReal(c.x, c.x1, c.x2, c.y1, c.y2), c.want) << c.x;
    const Complex z = InterpolateComplex(5, 0, 10, {1, -2}, {3, 2});
    EXPECT_EQ(z, (Complex{2, 0}));
    EXPECT_EQ(InterpolateComplex(5, 2, 2, {1, -2}, {3, 2}), (Complex{1, -2}));
}

TEST(W_MathInterpolate, AbscissasTooCloseForTheDivisionFailExplicitly)
{
    const double x1 = 1, x2 = std::nextafter(1.0, 2.0);
    EXPECT_THROW(InterpolateReal(1e300, x1, x2, 1, 3), EOverflow);
    EXPECT_THROW(InterpolateComplex(1e300, x1, x2, {1, 0}, {3, 0}), EOverflow);
    EXPECT_THROW(InterpolateBilinear(1e300, 0.5, x1, x2, 0, 1, 1, 2, 3, 4), EOverflow);
    // between equal values the result is that value, not NaN
    EXPECT_EQ(InterpolateReal(1e300, x1, x2, 2, 2), 2);
    EXPECT_EQ(InterpolateComplex(1e300, x1, x2, {2, -1}, {2, -1}), (Complex{2, -1}));
    // a NaN argument is handed on, not reported
    EXPECT_TRUE(std::isnan(InterpolateReal(NAN, 0, 1, 1, 3)));
}

TEST(W_MathInterpolate, BilinearInterpolationInACell)
{
    // corners (x1, y1), (x2, y1), (x2, y2), (x1, y2)
    const double c1 = 1, c2 = 2, c3 = 7, c4 = 10;
    EXPECT_DOUBLE_EQ(InterpolateBilinear(1.5, 20, 1, 2, 10, 30, c1, c2, c3, c4), 5);
    EXPECT_DOUBLE_EQ(InterpolateBilinear(1, 30, 1, 2, 10, 30, c1, c2, c3, c4), c4);
    EXPECT_DOUBLE_EQ(InterpolateBilinear(2, 10, 1, 2, 10, 30, c1, c2, c3, c4), c2);
    EXPECT_DOUBLE_EQ(InterpolateBilinear(3, 10, 1, 2, 10, 30, c1, c2, c3, c4), 3); // extrapolates
    // a cell without extent in y interpolates along x between c1 and c2
    EXPECT_DOUBLE_EQ(InterpolateBilinear(1.5, 10, 1, 2, 10, 10, c1, c2, c3, c4), 1.5);
    // a cell without extent in x interpolates along y between the corners at x1: c1 (y1) and c4 (y2)
    EXPECT_DOUBLE_EQ(InterpolateBilinear(1, 30, 1, 1, 10, 30, c1, c2, c3, c4), c4);
    EXPECT_DOUBLE_EQ(InterpolateBilinear(1, 20, 1, 1, 10, 30, c1, c2, c3, c4), 5.5);

    const Complex z1{1, 0}, z2{2, 1}, z3{7, -1}, z4{10, 4};
    const Complex m = InterpolateBilinearComplex(1.5, 20, 1, 2, 10, 30, z1, z2, z3, z4);
    EXPECT_DOUBLE_EQ(m.x, 5);
    EXPECT_DOUBLE_EQ(m.y, 1);
    EXPECT_EQ(InterpolateBilinearComplex(1, 30, 1, 1, 10, 30, z1, z2, z3, z4), z4);
    EXPECT_EQ(InterpolateBilinearComplex(2, 10, 1, 2, 10, 10, z1, z2, z3, z4), z2);
}

TEST(W_MathInterpolate, SquaredCosineBlend)
{
    EXPECT_DOUBLE_EQ(InterpolateCos2(0.5, 2, 4), 3);
    EXPECT_DOUBLE_EQ(InterpolateCos2(0, 2, 4), 2);
    EXPECT_DOUBLE_EQ(InterpolateCos2(1, 2, 4), 4);
    EXPECT_DOUBLE_EQ(InterpolateCos2(2, 2, 4), 2); // a half turn comes back
}
