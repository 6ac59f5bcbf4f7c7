#include "W_MathZ.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>

namespace {

::testing::AssertionResult NearZ(const Complex& a, const Complex& b, double tol = 1e-12)
{
    const double scale = std::max(1.0, ComplexAbs(b));
    if (std::fabs(a.x - b.x) <= tol * scale && std::fabs(a.y - b.y) <= tol * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

} // namespace

TEST(W_MathZ, Arithmetic)
{
    const Complex a{1, 2}, b{3, 4}, c{-0.5, 2}, d{0, -3};
    EXPECT_EQ(ComplexMul(a, b), (Complex{-5, 10}));
    EXPECT_EQ(ComplexDiv({-5, 10}, b), (Complex{1, 2}));
    EXPECT_EQ(ComplexInv({0, 2}), (Complex{0, -0.5}));
    EXPECT_EQ(ComplexAdd3(a, b, c), (Complex{3.5, 8}));
    EXPECT_EQ(ComplexSub(a, b), (Complex{-2, -2}));
    EXPECT_EQ(ComplexAddReal(a, 2), (Complex{3, 2}));
    EXPECT_EQ(ComplexScale(a, -2), (Complex{-2, -4}));
    EXPECT_EQ(ComplexDivReal(b, 2), (Complex{1.5, 2}));
    EXPECT_EQ(ComplexNeg(a), (Complex{-1, -2}));
    EXPECT_EQ(ComplexConj(a), (Complex{1, -2}));
    EXPECT_EQ(ComplexSqr(a), ComplexMul(a, a));
    EXPECT_EQ(ComplexSqr({3, 1e-101}), (Complex{9, 0}));
    EXPECT_TRUE(NearZ(ComplexMul3(a, b, c), ComplexMul(ComplexMul(a, b), c)));
    EXPECT_TRUE(NearZ(ComplexMul4(a, b, c, d), ComplexMul(ComplexMul(ComplexMul(a, b), c), d)));
    // quotients and inverses agree with the products they undo
    for (const Complex& z : {a, b, c, d, Complex{-7, 0}, Complex{1e-3, -5e4}}) {
        EXPECT_TRUE(NearZ(ComplexMul(ComplexDiv(a, z), z), a)) << z.x << " " << z.y;
        EXPECT_TRUE(NearZ(ComplexMul(ComplexInv(z), z), {1, 0})) << z.x << " " << z.y;
    }
}

// Quotients against std::complex in long double (wider range and precision,
// so its quotient is the true one rounded): the error, relative to the size of
// the quotient, stays within a few units in the last place across the range.
TEST(W_MathZ, QuotientsHoldToRoundingAcrossTheDoubleRange)
{
    struct Case {
        const char* name;
        Complex a, b;
    };
    const Case cases[] = {
        {"ordinary", {1, 2}, {3, 4}},
        {"real divisor", {-7.5, 3}, {2, 0}},
        {"imaginary divisor", {1, 2}, {0, -3}},
        {"negative parts", {-3.25, -1e-3}, {-0.7, 4.5}},
        {"divisor nearly real", {1, 1}, {1, 1e-20}},
        {"unequal scales", {1e-3, -5e4}, {123.456, 7e-5}},
        {"real dividend", {2, 0}, {-1.5, 0.25}},
        {"both at the top of the range", {1e308, 1e308}, {1e308, 1e308}},
        {"both near the top, mixed", {1.5e308, 1e307}, {1.2e308, 1.3e308}},
        {"largest power of two over 1 + i", {0x1p1023, 0x1p1023}, {1, 1}},
        {"huge over tiny", {1e154, -1e154}, {1e-154, 1e-154}},
        {"tiny over huge, quotient near the bottom", {1e-10, 2e-10}, {3e297, -1e297}},
        {"subnormal dividend", {1.5e-323, 0}, {1e-300, 1e-300}},
        {"subnormal divisor", {1e-300, 0}, {0, 5e-320}},
        {"both tiny", {3e-310, -1e-310}, {2e-311, 7e-311}},
    };
    for (const Case& c : cases) {
        const std::complex<long double> ref =
            std::complex<long double>(c.a.x, c.a.y) / std::complex<long double>(c.b.x, c.b.y);
        const Complex q = ComplexDiv(c.a, c.b);
        const long double err = std::abs(std::complex<long double>(q.x, q.y) - ref) / std::abs(ref);
        EXPECT_LE(err, 2 * DBL_EPSILON) << c.name << ": (" << q.x << ", " << q.y << ")";
    }
    // the inverse of a huge value is small, not 0
    const Complex inv = ComplexInv({1e308, 1e308});
    EXPECT_DOUBLE_EQ(inv.x, 5e-309);
    EXPECT_DOUBLE_EQ(inv.y, -5e-309);
}

TEST(W_MathZ, QuotientsOfVanishingOrHugeDivisorsAreExactOrExplicitFailures)
{
    // |b|^2 would underflow to 0 or overflow to infinity here; the quotient itself is representable
    EXPECT_TRUE(NearZ(ComplexDiv({1, 0}, {1e-200, 1e-200}), {0.5e200, -0.5e200}));
    EXPECT_TRUE(NearZ(ComplexDiv({1e200, 1e200}, {1e200, 1e200}), {1, 0}));
    EXPECT_TRUE(NearZ(ComplexInv({0, 1e-300}), {0, -1e300}));
    EXPECT_THROW(ComplexDiv({1, 1}, {0, 0}), EZeroDivide);
    EXPECT_THROW(ComplexDiv({0, 0}, {0, 0}), EZeroDivide);
    EXPECT_THROW(ComplexInv({0, 0}), EZeroDivide);
    EXPECT_THROW(ComplexDivReal({1, 0}, 0), EZeroDivide);
    EXPECT_THROW(ComplexDiv({1e300, 0}, {1e-300, 0}), EOverflow);
    EXPECT_THROW(ComplexDiv({0x1p1023, 0x1p1023}, {0.5, 0.5}), EOverflow);
    EXPECT_THROW(ComplexInv({1e-310, 0}), EOverflow);
    EXPECT_THROW(ComplexDivReal({1e300, 0}, 1e-300), EOverflow);
    EXPECT_THROW(ComplexLowPass2({0, 1}, 0), EZeroDivide);
    // values that already are not finite pass through
    EXPECT_TRUE(std::isnan(ComplexDiv({NAN, 0}, {1, 1}).x));
    EXPECT_TRUE(std::isnan(ComplexDiv({1, 0}, {NAN, 1}).x));
}

TEST(W_MathZ, MagnitudeLevelAndPolarForms)
{
    EXPECT_EQ(ComplexAbs({3, 4}), 5);
    EXPECT_EQ(ComplexAbs({3e300, 4e300}), 5e300);
    EXPECT_EQ(ComplexAbsSqr({3, 4}), 25);
    EXPECT_DOUBLE_EQ(ComplexLevel({3, 4}), 20 * std::log10(5.0));
    EXPECT_EQ(ComplexLevel({0, 0}), -400);
    EXPECT_TRUE(ComplexIsZero({1e-101, -1e-101}));
    EXPECT_FALSE(ComplexIsZero({1e-100, 1e-100}));
    EXPECT_TRUE(NearZ(PolarToComplex(2, 90), {0, 2}));
    EXPECT_TRUE(NearZ(PolarDegToComplex({2, -180}), {-2, 0}));
    EXPECT_TRUE(NearZ(ComplexExpJ(WConst::Pi / 3), {0.5, std::sqrt(3.0) / 2}));
    double s, c;
    GetSinCos(WConst::Pi / 6, s, c);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(c, std::sqrt(3.0) / 2);
}

TEST(W_MathZ, SecondOrderSections)
{
    EXPECT_TRUE(NearZ(ComplexLowPass2({0, 1}, 0.5), {0, -0.5}));
    EXPECT_TRUE(NearZ(ComplexLowPass2({0, 1e-6}, 0.7), {1, 0}, 1e-5)); // far below the corner
    EXPECT_TRUE(NearZ(ComplexQuadTerm({1, 2}, {4, 2}, 2), {4, 3}));
    for (const Complex& s : {Complex{0, 0.1}, Complex{0, 1}, Complex{0, 30}, Complex{0.3, -2}}) {
        EXPECT_TRUE(NearZ(ComplexBiquadRatio(s, 0.8, 0.8), {1, 0})) << s.y;
        EXPECT_TRUE(NearZ(ComplexBiquadRatio2(s, s, 2, 2), {1, 0})) << s.y;
    }
    // a notch-like ratio at the corner: (Qd / Qn)
    EXPECT_TRUE(NearZ(ComplexBiquadRatio({0, 1}, 4, 0.5), {0.125, 0}));
}
