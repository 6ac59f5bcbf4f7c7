/*
 * Pins down the numeric helpers: integer arithmetic, comparisons, rounding, levels, axis mapping,
 * grid steps and fractional-octave bands. Mostly, a table of cases runs through one loop and
 * NearRel compares the results, while EXPECT_EQ marks values that have to be exact. Much of the
 * effort goes into the limits, where a plain formula would overflow, wrap or give NaN: some
 * functions raise there and others return a fixed substitute, and callers depend on which. The
 * axis and band tests also check that paired functions undo or agree with each other. Each test
 * stands alone, without shared state.
 */
#include "W_Math0.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

::testing::AssertionResult NearRel(double actual, double expected, double tol = 1e-12)
{
    // The tolerance is relative above 1 and absolute below: an expected 1000 allows 1e-9, an
    // expected 0.001 still 1e-12. Very small results therefore have to be compared as a ratio. A
    // NaN fails the comparison and is reported as a failure.
    if (std::fabs(actual - expected) <= tol * std::max(1.0, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << actual << ", expected " << expected;
}

} // namespace

// ---------------------------------------------------------------- integers

TEST(W_Math0, ParityAndOddNumbers)
{
    EXPECT_TRUE(IsEven(0));
    EXPECT_TRUE(IsEven(-4));
    EXPECT_TRUE(IsOdd(-3));
    EXPECT_TRUE(IsOdd(INT_MAX));
    EXPECT_EQ(MakeOdd(4), 5);
    // An even number moves up by one, also below zero: -4 becomes -3, not -5.
    EXPECT_EQ(MakeOdd(-4), -3);
    EXPECT_EQ(MakeOdd(7), 7);
    // the smallest integer has no absolute value: an overflow error, never a wrapped parity
    EXPECT_THROW(IsEven(INT_MIN), EIntOverflow);
    EXPECT_THROW(IsOdd(INT_MIN), EIntOverflow);
    EXPECT_THROW(MakeOdd(INT_MIN), EIntOverflow);
    // The accepted range ends 10000 short of the largest integer: 2147483647 - 10000 is refused,
    // one less is accepted.
    EXPECT_TRUE(IsIntRange(2147473646.0));
    EXPECT_FALSE(IsIntRange(2147473647.0));
    EXPECT_FALSE(IsIntRange(2147483647.0));
    EXPECT_FALSE(IsIntRange(NAN));
}

TEST(W_Math0, IntegerSumsRaiseInsteadOfWrapping)
{
    // The span is max - min, here 7 - (-5) = 12.
    EXPECT_EQ(RangeSpanInt({-5, 7}), 12);
    EXPECT_THROW(RangeSpanInt({INT_MIN, INT_MAX}), EIntOverflow);
    // INT_MAX + 1 is the smallest span that no longer fits.
    EXPECT_THROW(RangeSpanInt({-1, INT_MAX}), EIntOverflow);
    // The two values are equal, yet the digit count enters the arithmetic and overflows there, so
    // the call raises before any comparison helps.
    EXPECT_THROW(EqualToDigits(10.0, 10.0, INT_MIN), EIntOverflow);
}

TEST(W_Math0, CyclicIndexTuples)
{
    int32_t a, b, c, d;
    // The start is reduced modulo the count and its successors wrap round: 4 of 5 is followed by 0
    // and 1.
    CyclicIndex3(4, 5, a, b, c);
    EXPECT_EQ((std::array{a, b, c}), (std::array{4, 0, 1}));
    CyclicIndex4(3, 4, a, b, c, d);
    EXPECT_EQ((std::array{a, b, c, d}), (std::array{3, 0, 1, 2}));
    // In C++ -1 % 3 is -1, so a negative start stays negative in the first place while the next
    // ones come out as 0 and 1.
    CyclicIndex3(-1, 3, a, b, c); // the truncating remainder
    EXPECT_EQ((std::array{a, b, c}), (std::array{-1, 0, 1}));
    // sums near the 32-bit limit are formed without wrapping
    CyclicIndex4(INT_MAX, 10, a, b, c, d);
    // 2147483647 leaves 7 modulo 10, followed by 8, 9 and 0; adding 3 in 32 bits would have
    // overflowed first.
    EXPECT_EQ((std::array{a, b, c, d}), (std::array{7, 8, 9, 0}));
    // The quotient of INT_MIN and -1 does not fit 32 bits, which makes the plain remainder
    // undefined in C++; the expected remainder is 0.
    CyclicIndex3(INT_MIN, -1, a, b, c);
    EXPECT_EQ((std::array{a, b, c}), (std::array{0, 0, 0}));
    EXPECT_THROW(CyclicIndex3(1, 0, a, b, c), EZeroDivide);
    EXPECT_THROW(CyclicIndex4(1, 0, a, b, c, d), EZeroDivide);
}

TEST(W_Math0, ComparisonsAndRelativeEquality)
{
    // NaN is neither smaller nor larger and so comes out as equal; a caller sorting by this has to
    // handle NaN itself.
    EXPECT_EQ(CompareZahl(NAN, 1), 0);
    EXPECT_EQ(CompareZahl(2, 1), 1);
    EXPECT_EQ(CompareInt(-2, 1), -1);
    EXPECT_TRUE(SameRelative(1e-21, -1e-21, 1e-9)); // both vanish
    EXPECT_TRUE(SameRelative(1000, 1000.001, 1e-6));
    EXPECT_FALSE(SameRelative(1000, 1001, 1e-6));
    // near the double range the sum of magnitudes overflows; the test must still tell them apart
    EXPECT_FALSE(SameRelative(1e308, 1.5e308, 1e-3));
    EXPECT_TRUE(SameRelative(1.7e308, 1.7e308, 1e-12));
    EXPECT_TRUE(EqualToDigits(1.5, 1.7, 0));
    EXPECT_FALSE(EqualToDigits(1.5, 1.7, 1));
    // With 3 digits a difference of 4 in 12345 is ignored and one of 14 is not. With 0 digits 1.5
    // and 1.7 count as equal.
    EXPECT_TRUE(EqualToDigits(12345, 12349, 3));
    EXPECT_FALSE(EqualToDigits(12345, 12359, 3));
}

// ---------------------------------------------------------------- clamps and extremes

TEST(W_Math0, ClampsTestTheirBoundsInTheStatedOrder)
{
    double x = 3;
    // The result tells whether x was changed. With crossed bounds the lower one wins: 3 is below
    // 5, becomes 5, and is not then pulled down to 1.
    EXPECT_TRUE(ClampToRange({5, 1}, x));
    EXPECT_EQ(x, 5);
    x = 3;
    EXPECT_FALSE(ClampToRange({1, 5}, x));
    EXPECT_EQ(x, 3);
    x = 3;
    EXPECT_TRUE(ClampZahl(5, 1, x));
    EXPECT_EQ(x, 5);
    int32_t i = 3;
    // The integer version ends at the upper bound for the same crossed input, so the two cannot be
    // exchanged where bounds may be reversed.
    EXPECT_TRUE(ClampInt(5, 1, i));
    EXPECT_EQ(i, 1);
    T3Vector v(-2, 0.5, 7);
    EXPECT_TRUE(Clamp3Vector(0, 1, v));
    EXPECT_EQ(v, T3Vector(0, 0.5, 1)); // all three components, not only the first that changed
}

TEST(W_Math0, RangeExtensionAndRunningExtremes)
{
    TMinMaxRec r{0, 1};
    // True means that the range has grown: -2 moves the lower end, while 0.5 lies inside and
    // changes nothing.
    EXPECT_TRUE(ExtendRange(-2, r));
    EXPECT_FALSE(ExtendRange(0.5, r));
    // Each end is extended on its own: -1 lies inside and leaves -2 standing, 4 replaces the upper
    // end 1.
    EXPECT_TRUE(ExtendRangeByRange({-1, 4}, r));
    EXPECT_EQ(r, (TMinMaxRec{-2, 4}));

    int32_t bi = -1;
    double best = 5;
    // The first argument selects the search: 0 for the smallest, 1 for the largest, and another
    // value such as 2 accepts nothing.
    EXPECT_TRUE(UpdateExtremeIndex(0, 3, 5, bi, best)); // ties go to the later candidate
    EXPECT_EQ(bi, 3);
    EXPECT_FALSE(UpdateExtremeIndex(0, 4, 6, bi, best));
    EXPECT_TRUE(UpdateExtremeIndex(1, 5, 6, bi, best));
    EXPECT_EQ(bi, 5);
    EXPECT_FALSE(UpdateExtremeIndex(2, 6, -100, bi, best));
    EXPECT_FALSE(UpdateExtremeIndex(2, 6, 100, bi, best));
    double bv = 0;
    // The candidate 6 ties with the best so far and is accepted; its companion value 2.5 is stored
    // along with it.
    EXPECT_TRUE(UpdateExtremeValue(1, 2.5, 6, bv, best));
    EXPECT_EQ(bv, 2.5);
}

TEST(W_Math0, Ranges)
{
    // Ranges that merely touch in one point do not overlap.
    EXPECT_FALSE(RangesOverlap({0, 1}, {1, 2}));
    EXPECT_TRUE(RangesOverlap({0, 1}, {0.5, 2}));
    EXPECT_TRUE(RangesOverlap({2, 0}, {0.5, 0.7})); // orientation does not matter
    // A range without width overlaps nothing, even when it lies inside the other.
    EXPECT_FALSE(RangesOverlap({0.5, 0.5}, {0, 1}));
    // Decades are log10(1000 / 10) = 2, also for a purely negative range. A range across zero or
    // without width has 0 decades.
    EXPECT_EQ(RangeDecades({10, 1000}), 2);
    EXPECT_EQ(RangeDecades({-1000, -10}), 2);
    EXPECT_EQ(RangeDecades({-1, 10}), 0);
    EXPECT_EQ(RangeDecades({10, 10}), 0);
    EXPECT_TRUE(NearRel(RangeDecades({1e-300, 1e300}), 600)); // the quotient leaves the double range
    // centres and geometric means of ranges near the double limits stay finite
    EXPECT_TRUE(NearRel(RangeCenter({1e308, 1.5e308}), 1.25e308));
    // The product 1e402 under the root would be infinite, although its root 1e201 is an ordinary
    // number.
    EXPECT_TRUE(NearRel(RangeGeometricMean({1e200, 1e202}), 1e201));
    EXPECT_EQ(RangeGeometricMean({10, 1000}), 100);
    // The ends change places with the sign, so that min stays below max.
    EXPECT_EQ(NegateRange({1, 2}), (TMinMaxRec{-2, -1}));
}

// ---------------------------------------------------------------- rounding and powers

TEST(W_Math0, RoundingToSignificantDigits)
{
    struct Case { double got, want; };
    // 1234 is rounded in steps of 100 to 1200 or 1300, and in steps of 50 to 1250 by the variants
    // ending in 5. Below 1 the step is coarser: 0.0123 goes up to 0.02. A tie goes away from zero,
    // so -1250 gives -1300. CeilTol and FloorTol overlook an excess of the size of a rounding
    // error, hence 2 + 4.4e-16 stays 2.
    const Case cases[] = {
        {RoundSignificant(1234, 1), 1200},   {RoundUpSignificant(1234), 1300},
        {RoundDownSignificant(1234), 1200},  {RoundUpSignificant(56), 56},
        {RoundUpSignificant(1.23e-2), 2e-2}, {RoundUpSignificant5(1234), 1250},
        {RoundSignificant5(1234), 1250},     {RoundSignificant(-1250, 1), -1300},
        {RoundUpSignificant(0.07), 0.07},    {RoundSignificant(0, 1), 0},
        {CeilTol(2 + 4.4e-16), 2},           {CeilTol(2.1), 3},
        {CeilTol(-2.5), -2},                 {FloorTol(-2 - 4.4e-16), -2},
        {FloorTol(-2.1), -3},                {FloorTol(2.9), 2},
    };
    // The index in the message identifies the failing row, since the rows hold finished results
    // and not their inputs.
    for (size_t k = 0; k < std::size(cases); ++k) EXPECT_TRUE(NearRel(cases[k].got, cases[k].want)) << k;
    // Zero digits raise instead of returning some rounded value.
    EXPECT_THROW(RoundSignificant(5, 0), EZeroDivide);
    // An infinite value has no decade that fits an integer.
    EXPECT_THROW(RoundUpSignificant(INFINITY), EIntOverflow);
    // the step of a value at the resolution of doubles underflows: the value stays
    EXPECT_EQ(RoundUpSignificant(5e-324), 5e-324);
}

TEST(W_Math0, IntegerPowersAndDecades)
{
    EXPECT_EQ(IntPow(2, -3), 0.125);
    EXPECT_EQ(IntPow(-3, 3), -27);
    EXPECT_EQ(IntPow(0, 0), 1);
    // An exponent of 0 gives 1 whatever the base, even for NaN.
    EXPECT_EQ(IntPow(NAN, 0), 1);
    EXPECT_EQ(IntPow(10, 22), 1e22);
    EXPECT_EQ(IntPow(10, -400), 0); // underflow is no failure
    // 10^311 is beyond the doubles, so computing it first and then inverting would give 0.
    EXPECT_GT(IntPow(10, -311), 0); // a subnormal result is formed from the reciprocal
    // Compared as a ratio, because the absolute tolerance of NearRel would accept 0 as well. The
    // tolerance is wider, as subnormal numbers carry fewer digits.
    EXPECT_TRUE(NearRel(IntPow(10, -311) / 1e-311, 1, 1e-9));
    // The exponent INT_MIN cannot be negated in 32 bits; the true result is far below the smallest
    // double.
    EXPECT_EQ(IntPow(2, INT_MIN), 0);
    EXPECT_THROW(IntPow(0, -1), EZeroDivide);
    EXPECT_THROW(IntPow(10, 400), EOverflow);
    // A base below 1 with a negative exponent overflows too, and raises like 10^400.
    EXPECT_THROW(IntPow(0.1, -400), EOverflow);
    EXPECT_THROW(Pow10(400), EOverflow);
    // Zero and negative arguments give the floor value -400 instead of an infinity or NaN.
    EXPECT_EQ(Log10Safe(0), -400);
    EXPECT_EQ(Log10Safe(-1), -400);

    // Zero has no decade and counts as 0. The sign is ignored: -0.05 is 5e-2 in size, hence -2.
    EXPECT_EQ(DecadeExponent(0), 0);
    EXPECT_EQ(DecadeExponent(-0.05), -2);
    EXPECT_EQ(DecadeOf(4321), 1000);
    EXPECT_THROW(DecadeExponent(INFINITY), EIntOverflow);
    EXPECT_THROW(DecadeExponent(NAN), EIntOverflow);
    // exact at every power of ten the doubles hold, and one step below it
    for (int k = -307; k <= 308; ++k) {
        // Parsing the text yields the double nearest to the power of ten; a computed power might
        // be off in the last bit and land on the wrong side of the boundary.
        const double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        ASSERT_EQ(DecadeExponent(p), k) << k;
        // The next double towards zero belongs to the decade below: just under 1000 the exponent
        // is 2.
        ASSERT_EQ(DecadeExponent(std::nextafter(p, 0.0)), k - 1) << k;
    }
}

// ---------------------------------------------------------------- trigonometry and levels

TEST(W_Math0, GuardedInverseTrigonometry)
{
    struct Case { double got, want; };
    // ArcTan2Full runs from 0 to a full turn, so (-1, 1) gives 7/4 Pi, and ArcTanElevation ignores
    // the sign of its second argument. Arguments of 1e-31 count as zero. ArcSinSafe limits 1.5 to
    // 1, and HypotZahl must not square 3e300 directly, as that would overflow.
    const Case cases[] = {
        {ArcTan2Full(0, -1), WConst::Pi},          {ArcTan2Full(-1, 0), 3 * WConst::Pi / 2},
        {ArcTan2Full(-1, 1), 7 * WConst::Pi / 4},  {ArcTan2Full(1e-31, 1), 0},
        {ArcTan2Full(1, 1e-31), WConst::Pi / 2},   {ArcTan2Safe(-2, 1e-31), -WConst::Pi / 2},
        {ArcTan2Safe(0, 0), 0},             {ArcTanElevation(1, -1), WConst::Pi / 4},
        {ArcTanElevation(-3, 0), -WConst::Pi / 2}, {ArcSinSafe(1.5), WConst::Pi / 2},
        {ArcSinSafe(-1), -WConst::Pi / 2},         {ArcSinSafe(0.5), WConst::Pi / 6},
        {ArcCosSafe(0.5), WConst::Pi / 3},         {ArcSinTan2(-1), -WConst::Pi / 2},
        {ArcSinTan2(0.5), WConst::Pi / 6},         {SinC(0), 1},
        {HypotZahl(3e300, 4e300), 5e300},
    };
    for (size_t k = 0; k < std::size(cases); ++k) EXPECT_TRUE(NearRel(cases[k].got, cases[k].want)) << k;
}

TEST(W_Math0, ReduceAngle360)
{
    struct Case { double a, offset, want; };
    // The results fit a - 360 * trunc((a ± offset) / 360), the offset taking the sign of the
    // angle. For 190 and offset 180 this is 370 / 360, one whole turn, hence -170. Exactly 180
    // therefore goes to -180, and -180 to 180. With offset 0 the angle keeps its sign, as -725
    // gives -5.
    const Case cases[] = {{190, 180, -170}, {-190, 180, 170}, {725, 0, 5},   {180, 180, -180},
                          {-180, 180, 180}, {0, 180, 0},      {-725, 0, -5}, {540, 180, -180}};
    for (const Case& c : cases) EXPECT_EQ(ReduceAngle360(c.a, c.offset), c.want) << c.a << " " << c.offset;
}

TEST(W_Math0, LevelsAndSignedLogarithm)
{
    EXPECT_EQ(dB20(1e-20), -400);
    EXPECT_TRUE(NearRel(dB20(1e-19), -380));
    // The level uses the magnitude, so -10 gives the same 20 as 10.
    EXPECT_TRUE(NearRel(dB20(-10), 20));
    // The floor starts at the threshold itself and is a jump: 1e-10 gives -400, while 2e-10
    // already follows the formula with about -97.
    EXPECT_EQ(dB10(1e-10), -400);
    EXPECT_TRUE(NearRel(dB10(2e-10), 10 * std::log10(2e-10)));
    EXPECT_EQ(dB20(NAN), -400);
    EXPECT_TRUE(NearRel(FromdB20(-6.0205999132796239), 0.5));
    EXPECT_TRUE(NearRel(FromdB10(30), 1000));

    EXPECT_EQ(SignedLog(0), 0);
    // This is the inverse hyperbolic sine, ln(x + sqrt(x² + 1)), mirrored for negative values; for
    // 1 it is ln(1 + √2), about 0.881.
    EXPECT_TRUE(NearRel(SignedLog(-1), -std::log(1 + std::sqrt(2.0))));
    // For tiny values the result is about x itself. Taking the ratio makes the check meaningful at
    // 1e-11, where NearRel alone would pass a wide error.
    EXPECT_TRUE(NearRel(SignedLog(1e-11) / std::log1p(1e-11), 1, 1e-9));
    // The square of 1e300 overflows, so the limit form ln(2x) has to take over.
    EXPECT_TRUE(NearRel(SignedLog(1e300), std::log(2e300)));
    EXPECT_EQ(SignedLogDiff(0, 0), 0);
    EXPECT_EQ(ArSinhArg(0), 1);
    // The argument of that logarithm: 2x for large values, 1 + x for small ones, and 1 at zero.
    EXPECT_EQ(ArSinhArg(1e11), 2e11);
    EXPECT_EQ(ArSinhArg(1e-11), 1 + 1e-11);
}

// ---------------------------------------------------------------- axis mapping

TEST(W_Math0, AxisMappingBothWays)
{
    // One row serves both directions: pos has to map to value and value back to pos. P is the
    // range of positions, V that of values, and dir 1 reverses the axis.
    struct Case
    {
        TAxisTypes type;
        int dir;
        TMinMaxRec P, V;
        double pos, value;
    };
    // On the logarithmic axis position 50 of 100 lies at 10 * 100^0.5 = 100. Reversed, position 75
    // is a quarter of the way from the low end: 10 * 100^0.25 = 31.62. dat_lon does the same for
    // negative values. dat_Po4 takes the fourth root going to the value, (1/16)^(1/4) = 0.5, and
    // dat_Ro4 the fourth power. dat_lin reversed at 150 of 200 gives 1 - 0.75 * 2 = -0.5.
    const Case cases[] = {
        {dat_log, 0, {0, 100}, {10, 1000}, 50, 100},
        {dat_log, 0, {0, 100}, {10, 1000}, 0, 10},
        {dat_log, 1, {0, 100}, {10, 1000}, 0, 1000},
        {dat_rat, 1, {0, 100}, {10, 1000}, 75, 31.622776601683793},
        {dat_lon, 0, {0, 100}, {-1000, -10}, 0, -1000},
        {dat_lon, 0, {0, 100}, {-1000, -10}, 100, -10},
        {dat_lon, 0, {0, 100}, {-1000, -10}, 50, -100},
        {dat_lon, 1, {0, 100}, {-1000, -10}, 0, -10},
        {dat_Po4, 0, {0, 1}, {0, 1}, 1.0 / 16, 0.5},
        {dat_Ro4, 0, {0, 1}, {0, 1}, 0.5, 1.0 / 16},
        {dat_lin, 0, {0, 200}, {-1, 1}, 150, 0.5},
        {dat_lin, 1, {0, 200}, {-1, 1}, 150, -0.5},
        {dat_liz, 0, {10, 20}, {0, 5}, 12, 1},
        {dat_lig, 0, {0, 100}, {-50, 50}, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " dir " << c.dir << " pos " << c.pos);
        EXPECT_TRUE(NearRel(AxisPosToValue(c.pos, c.type, c.dir, c.P, c.V, 0, 1), c.value));
        // The way back takes the value range before the position range, the reverse of the call
        // above. Both have the same type, so the compiler does not notice a swap.
        EXPECT_TRUE(NearRel(AxisValueToPos(c.value, c.type, c.dir, c.V, c.P, 0, 1), c.pos));
    }
}

TEST(W_Math0, AxisMappingRoundTripsForEveryType)
{
    const TMinMaxRec P{-20, 380};
    for (int t = 0; t < AxisTypeCount; ++t) {
        const TAxisTypes at = TAxisTypes(t);
        // Logarithmic axes need a range entirely on one side of zero, so the range is chosen by
        // family before the mapping is tried.
        const TMinMaxRec V = IsAxisLogNegative(at) ? TMinMaxRec{-5e4, -2e-3}
                             : IsAxisLog(at)       ? TMinMaxRec{2e-3, 5e4}
                             : IsAxisDate(at)      ? TMinMaxRec{45000, 45010}
                                                   : TMinMaxRec{-3, 1e3};
        for (int dir = 0; dir < 2; ++dir)
            for (double x = P.min; x <= P.max; x += 17) {
                // The trailing 7 and 2.5 have to be the same on the way back, or the signed
                // logarithmic axis would not return to x.
                const double v = AxisPosToValue(x, at, dir, P, V, 7, 2.5);
                // Stops here on an infinite or NaN value, which would make the way back
                // meaningless.
                ASSERT_TRUE(std::isfinite(v)) << t;
                EXPECT_TRUE(NearRel(AxisValueToPos(v, at, dir, V, P, 7, 2.5), x, 1e-9)) << t << " " << x;
            }
        // direction 0 puts V.min at P.min for every family, direction 1 reverses
        EXPECT_TRUE(NearRel(AxisPosToValue(P.min, at, 0, P, V, 7, 2.5), V.min, 1e-9)) << t;
        EXPECT_TRUE(NearRel(AxisPosToValue(P.min, at, 1, P, V, 7, 2.5), V.max, 1e-9)) << t;
    }
}

TEST(W_Math0, AxisMappingOfInvalidRangesAndValues)
{
    // A value range without width maps every position to its one value; the way back has no unique
    // answer and gives the start of the position range.
    EXPECT_EQ(AxisPosToValue(30, dat_lin, 0, {0, 100}, {5, 5}), 5);
    EXPECT_EQ(AxisValueToPos(30, dat_lin, 0, {5, 5}, {0, 100}), 0);
    // A range starting at 0 cannot be drawn logarithmically, so the lower value comes back.
    EXPECT_EQ(AxisPosToValue(30, dat_log, 0, {0, 100}, {0, 5}), 0);
    EXPECT_EQ(AxisPosToValue(30, dat_lin, 0, {7, 7}, {0, 5}), 0);
    // A value the axis cannot show is put at the end where the lower limit sits: position 0
    // normally, 100 when reversed.
    EXPECT_EQ(AxisValueToPos(-5, dat_log, 0, {10, 1000}, {0, 100}), 0);
    EXPECT_EQ(AxisValueToPos(-5, dat_log, 1, {10, 1000}, {0, 100}), 100);
    // On a negative axis a positive value lies beyond the upper limit and so goes to the opposite
    // end.
    EXPECT_EQ(AxisValueToPos(5, dat_lon, 0, {-1000, -10}, {0, 100}), 100);
    // A direction other than 0 or 1 is answered with the start of the position range.
    EXPECT_EQ(AxisValueToPos(5, dat_lin, 2, {0, 10}, {0, 100}), 0);
    // a value range spanning the whole double range stays finite
    EXPECT_TRUE(NearRel(AxisPosToValue(50, dat_lin, 0, {0, 100}, {-1.5e308, 1.5e308}), 0));
    EXPECT_TRUE(NearRel(AxisValueToPos(0, dat_lin, 0, {-1.5e308, 1.5e308}, {0, 100}), 50));
    // The quotient of the limits, 1e320, overflows; the middle follows from the exponents, (-20 +
    // 300) / 2 = 140.
    EXPECT_TRUE(NearRel(AxisPosToValue(50, dat_log, 0, {0, 100}, {1e-20, 1e300}), 1e140, 1e-9));
}

TEST(W_Math0, SignedLogarithmicAxis)
{
    // a scale of 0 or less counts as 1; the factor is 100 c / max(|min|, |max|)
    TDualZahl t;
    double factor;
    // Scale 0 counts as 1, so the factor is 100 / 200 = 0.5. The limits are taken relative to the
    // offset 10: (-50 - 10) * 0.5 = -30 and (200 - 10) * 0.5 = 95.
    SignedLogScale(10, 0, {-50, 200}, t, factor);
    EXPECT_EQ(factor, 0.5);
    EXPECT_EQ(t.v1, -30);
    EXPECT_EQ(t.v2, 95);
    // Both limits are 0, so the factor would need a division by zero.
    EXPECT_THROW(SignedLogScale(0, 1, {0, 0}, t, factor), EZeroDivide);
    double a, b;
    // Returns the arguments of the logarithm, 1 for 0 and 1 + √2 for 1; SignedLogRange below
    // returns the logarithms themselves.
    ExpArSinhRange({0, 1}, a, b);
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(NearRel(b, 1 + std::sqrt(2.0)));
    SignedLogRange({-1, 0}, a, b);
    EXPECT_TRUE(NearRel(a, -std::log(1 + std::sqrt(2.0))));
    EXPECT_EQ(b, 0);
    // symmetric about zero: zero in the middle; about the offset with a shifted range
    EXPECT_TRUE(NearRel(AxisValueToPos(0, dat_lig, 0, {-7, 7}, {0, 300}, 0, 1), 150));
    EXPECT_TRUE(NearRel(AxisValueToPos(5, dat_lig, 0, {-5, 15}, {0, 300}, 5, 3), 150));
}

TEST(W_Math0, AxisSpanStepAndIndexedValues)
{
    // The span is measured in the units the axis is linear in: ln(1000 / 10) here, 2^4 - 0 = 16
    // for dat_Po4, a plain difference for dat_lin.
    EXPECT_TRUE(NearRel(AxisSpan(dat_log, {10, 1000}), std::log(100.0)));
    EXPECT_TRUE(NearRel(AxisSpan(dat_one, {-1000, -10}), std::log(100.0)));
    EXPECT_EQ(AxisSpan(dat_log, {-1, 10}), 0); // not a logarithmic range: no NaN
    EXPECT_EQ(AxisSpan(dat_lin, {2, 5}), 3);
    EXPECT_EQ(AxisSpan(dat_Po4, {0, 2}), 16);
    EXPECT_TRUE(NearRel(AxisSpan(dat_lig, {-1, 1}), 2 * std::asinh(1.0)));
    // An unknown axis type has span 0 and raises nothing.
    EXPECT_EQ(AxisSpan(TAxisTypes(99), {0, 1}), 0);
    // The count is that of the points, not of the gaps: three points share ln(100) in two steps of
    // ln(10).
    EXPECT_TRUE(NearRel(AxisStep(dat_log, {10, 1000}, 3), std::log(10.0)));
    // One point leaves no gap to divide by; a count of 0 is refused with a different error.
    EXPECT_THROW(AxisStep(dat_lin, {0, 1}, 1), EZeroDivide);
    EXPECT_THROW(AxisStep(dat_lin, {0, 1}, 0), ERangeError);

    // Indices start at 0, so index 1 of 3 is the middle. The values may also fall: index 1 of 4
    // between 1000 and 1 is 100.
    EXPECT_TRUE(NearRel(AxisIndexToValue(1, 3, dat_log, 10, 1000), 100));
    EXPECT_TRUE(NearRel(AxisIndexToValue(1, 3, dat_log, 1000, 10), 100));
    EXPECT_TRUE(NearRel(AxisIndexToValue(1, 4, dat_log, 1000, 1), 100));
    EXPECT_EQ(AxisIndexToValue(18, 19, dat_lin, -0.1, 0.3), 0.3); // the end points exactly
    EXPECT_EQ(AxisIndexToValue(0, 19, dat_lin, -0.1, 0.3), -0.1);
    EXPECT_TRUE(NearRel(AxisIndexToValue(9, 19, dat_lin, -45, 45), 0));
    // With a single point the first value is returned, whatever the index.
    EXPECT_EQ(AxisIndexToValue(3, 1, dat_lin, 4, 8), 4);
    EXPECT_EQ(AxisIndexToValue(1, 3, dat_log, 0, 8), 0); // no logarithmic range: the first value
    double r = 0;
    EXPECT_TRUE(NearRel(AxisIndexToValueRange(1, 3, dat_lin, {2, 4}, r, 0, 1), 3));
    // The value is also passed out through the reference argument.
    EXPECT_TRUE(NearRel(r, 3));
    // The centre depends on the axis: the geometric mean 100 on a logarithmic one, 505 on a linear
    // one.
    EXPECT_TRUE(NearRel(RangeCenterAxis(dat_log, {10, 1000}), 100));
    EXPECT_EQ(RangeCenterAxis(dat_lin, {10, 1000}), 505);
}

TEST(W_Math0, RangeSignClassAndLogAdjustment)
{
    struct Case
    {
        TAxisTypes type;
        TMinMaxRec in;
        int cls;
        bool ok;
        TMinMaxRec out;
    };
    // The class is 0 for no width, 1 for positive, 2 for negative, 3 for starting at zero, 4 for
    // ending at zero and 5 for crossing it. A logarithmic axis replaces the unusable end by a
    // thousandth of the other, so {0, 100} becomes {0.1, 100}. A range on the wrong side of zero
    // or without width is refused and left alone; a linear axis keeps what it gets.
    const Case cases[] = {
        {dat_log, {0, 100}, 3, true, {0.1, 100}},      {dat_log, {-100, -1}, 2, false, {-100, -1}},
        {dat_log, {-1, 100}, 5, true, {0.1, 100}},     {dat_log, {-100, 0}, 4, false, {-100, 0}},
        {dat_rat, {1, 100}, 1, true, {1, 100}},        {dat_lon, {-100, 50}, 5, true, {-100, -0.1}},
        {dat_one, {-100, 0}, 4, true, {-100, -0.1}},   {dat_lon, {1, 100}, 1, false, {1, 100}},
        {dat_lin, {-3, 4}, 5, true, {-3, 4}},          {dat_log, {5, 5}, 0, false, {5, 5}},
        {dat_lin, {5, 5}, 0, false, {5, 5}},
    };
    for (const Case& c : cases) {
        // A copy, because the adjustment works in place and the row is still needed for the
        // messages.
        TMinMaxRec r = c.in;
        EXPECT_EQ(RangeSignClass(c.in), c.cls) << c.in.min << " " << c.in.max;
        EXPECT_EQ(AdjustRangeForLogAxis(c.type, r), c.ok) << c.type << " " << c.in.min << " " << c.in.max;
        EXPECT_TRUE(NearRel(r.min, c.out.min) && NearRel(r.max, c.out.max)) << c.type << " " << c.in.min;
    }
}

// ---------------------------------------------------------------- grid steps

TEST(W_Math0, NiceSteps)
{
    struct Case { double span; bool angle; double want; };
    // The positive spans are divided into 6 to 24 steps: 35 by 5, 0.35 by 0.05. Angles use steps
    // such as 15 and 30, so 360 gives 30, but 800 falls back to 100. Zero, negative, infinite and
    // NaN spans give 0, which a caller must rule out before stepping by it.
    const Case cases[] = {{35, false, 5},     {100, false, 10},  {7, false, 1},    {0.35, false, 0.05},
                          {180, true, 15},    {360, true, 30},   {10, true, 1},    {50, true, 5},
                          {720, true, 30},    {800, true, 100},  {1.5e-7, false, 2e-8},
                          {0, false, 0},      {-3, false, 0},    {INFINITY, false, 0}, {NAN, false, 0}};
    for (const Case& c : cases) EXPECT_EQ(NiceStep(c.span, c.angle), c.want) << c.span << " " << c.angle;

    double m, D;
    // The step is split up as m * D / 10: for 35 this is 5 * 10 / 10 = 5, for 0.35 it is 5 * 0.1 /
    // 10 = 0.05.
    NiceStepMantissa(35, m, D);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(D, 10);
    NiceStepMantissa(0.35, m, D);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(D, 0.1);
    // Without a usable span the mantissa is 0, while D stays at 1 and can still be divided by.
    NiceStepMantissa(-1, m, D);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(D, 1);
}

// ---------------------------------------------------------------- fractional-octave bands

TEST(W_Math0, OctaveBandTables)
{
    // Third-octave bands count from 1 Hz with ten to the decade, so index 30 is 1000 Hz and 31 is
    // 1250 Hz.
    EXPECT_EQ(OctBandCenterFreq(oct_3, 31), 1250);
    EXPECT_EQ(OctBandCenterFreq(oct_3, 30), 1000);
    EXPECT_EQ(OctBandCenterFreq(oct_3, 0), 1);
    EXPECT_EQ(OctBandCenterFreq(oct_3, 49), 80000);
    EXPECT_EQ(OctBandCenterFreq(oct_24, 1), 1.03);
    EXPECT_EQ(OctBandCenterFreq(oct_1, 20), 31500); // clamped
    EXPECT_EQ(OctBandCenterFreq(oct_1, -3), 8);
    EXPECT_EQ(OctBandCenterFreq(oct_1, 7), 1000);
    EXPECT_EQ(OctBandsPerOctave(oct_12), 12);
    EXPECT_EQ(OctBandLastIndex(oct_6), 99);
    EXPECT_EQ(OctBandsPerOctave(TOctBandsTypes(9)), 1);
    // A last index of -1 makes a loop over the bands of an unknown type run zero times.
    EXPECT_EQ(OctBandLastIndex(TOctBandsTypes(9)), -1);
    // Unlike whole octaves, which clamp the index, this series raises when it is out of range.
    EXPECT_THROW(OctBandCenterFreq(oct_3, -1), ERangeError);
    EXPECT_THROW(OctBandCenterFreq(TOctBandsTypes(9), 0), ERangeError);
}

TEST(W_Math0, FractionalBandCentresAreTheStandardNominalFrequencies)
{
    // third-octave nominal mid-band frequencies, 10 Hz to 20 kHz
    const double third[] = {10,   12.5, 16,   20,   25,   31.5, 40,   50,    63,    80,    100,   125,
                            160,  200,  250,  315,  400,  500,  630,  800,   1000,  1250,  1600,  2000,
                            2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    // Index 10 is 10 Hz, one decade above the start of the series; the 34 entries end at index 43
    // with 20 kHz.
    for (size_t k = 0; k < std::size(third); ++k) EXPECT_EQ(OctBandCenterFreq(oct_3, int32_t(10 + k)), third[k]);
    // sixth, twelfth and twenty-fourth octaves: the R20, R40 and R80 series
    const double r20[] = {1000, 1120, 1250, 1400, 1600, 1800, 2000, 2240, 2500, 2800,
                          3150, 3550, 4000, 4500, 5000, 5600, 6300, 7100, 8000, 9000};
    // Twenty bands to the decade put 1000 Hz at index 60.
    for (size_t k = 0; k < std::size(r20); ++k) EXPECT_EQ(OctBandCenterFreq(oct_6, int32_t(60 + k)), r20[k]);
    const double r80[] = {1.00, 1.03, 1.06, 1.09, 1.12, 1.15, 1.18, 1.22, 1.25, 1.28, 1.32, 1.36, 1.40, 1.45,
                          1.50, 1.55, 1.60, 1.65, 1.70, 1.75, 1.80, 1.85, 1.90, 1.95, 2.00, 2.06, 2.12, 2.18,
                          2.24, 2.30, 2.36, 2.43, 2.50, 2.58, 2.65, 2.72, 2.80, 2.90, 3.00, 3.07, 3.15, 3.25,
                          3.35, 3.45, 3.55, 3.65, 3.75, 3.87, 4.00, 4.12, 4.25, 4.37, 4.50, 4.62, 4.75, 4.87,
                          5.00, 5.15, 5.30, 5.45, 5.60, 5.80, 6.00, 6.15, 6.30, 6.50, 6.70, 6.90, 7.10, 7.30,
                          7.50, 7.75, 8.00, 8.25, 8.50, 8.75, 9.00, 9.25, 9.50, 9.75};
    // A missing or doubled entry would shift all later comparisons, so the length is checked at
    // compile time.
    static_assert(std::size(r80) == 80);
    for (int k = 0; k < 80; ++k) {
        // Eighty bands to the decade put 1000 Hz at index 240.
        EXPECT_TRUE(NearRel(OctBandCenterFreq(oct_24, 240 + k), r80[k] * 1000, 1e-15)) << k;
        // a nominal value lies within 1.5 % of the exact 10^(k/80)
        EXPECT_NEAR(r80[k] / std::pow(10.0, k / 80.0), 1, 0.015) << k;
    }
    // the coarser series are every 2nd, 4th and 8th member of R80, over every decade
    for (int i = 0; i <= 49; ++i) EXPECT_EQ(OctBandCenterFreq(oct_3, i), OctBandCenterFreq(oct_24, 8 * i)) << i;
    for (int i = 0; i <= 99; ++i) EXPECT_EQ(OctBandCenterFreq(oct_6, i), OctBandCenterFreq(oct_24, 4 * i)) << i;
    for (int i = 0; i <= 199; ++i) EXPECT_EQ(OctBandCenterFreq(oct_12, i), OctBandCenterFreq(oct_24, 2 * i)) << i;
    // The centres have to rise strictly, or a frequency could not be assigned to one band.
    for (int i = 1; i <= 399; ++i) EXPECT_GT(OctBandCenterFreq(oct_24, i), OctBandCenterFreq(oct_24, i - 1)) << i;
}

TEST(W_Math0, BandOfAFrequency)
{
    EXPECT_EQ(OctBandIndexOfFreq(oct_3, 1000), 30);
    // Neighbouring bands meet at the geometric mean of their centres, here about 1118.03 Hz: 1122
    // lies above it and 1118 just below.
    EXPECT_EQ(OctBandIndexOfFreq(oct_3, 1122), 31); // above sqrt(1000 * 1250)
    EXPECT_EQ(OctBandIndexOfFreq(oct_3, 1118), 30);
    EXPECT_EQ(OctBandIndexOfFreq(oct_3, std::sqrt(800.0 * 1000.0)), 30); // lower edge included
    EXPECT_EQ(OctBandIndexOfFreq(oct_1, 1000), 7);
    // The first and last bands have a neighbour on one side alone, so they have no complete pair
    // of edges and are not reported, even at their own centre.
    EXPECT_EQ(OctBandIndexOfFreq(oct_1, 8), -1);     // first band
    EXPECT_EQ(OctBandIndexOfFreq(oct_1, 31500), -1); // last band
    EXPECT_EQ(OctBandIndexOfFreq(oct_3, NAN), -1);
    EXPECT_EQ(OctBandIndexOfFreq(TOctBandsTypes(9), 1000), -1);
    // every inner band holds its own centre, its lower edge, and not its upper edge
    for (int t = 0; t <= int(oct_24); ++t) {
        const TOctBandsTypes bt = TOctBandsTypes(t);
        // Leaves out the first and the last band, which the search does not return.
        for (int i = 1; i < OctBandLastIndex(bt); ++i) {
            const double lo = std::sqrt(OctBandCenterFreq(bt, i - 1) * OctBandCenterFreq(bt, i));
            const double hi = std::sqrt(OctBandCenterFreq(bt, i) * OctBandCenterFreq(bt, i + 1));
            ASSERT_EQ(OctBandIndexOfFreq(bt, OctBandCenterFreq(bt, i)), i) << t;
            ASSERT_EQ(OctBandIndexOfFreq(bt, lo), i) << t;
            // The last double below the upper edge still belongs to the band; the edge itself is
            // the lower edge of the next one.
            ASSERT_EQ(OctBandIndexOfFreq(bt, std::nextafter(hi, 0.0)), i) << t;
        }
    }
    EXPECT_EQ(ConvertOctBandIndex(oct_1, oct_3, 7), 30);
    // The conversion goes by frequency: 1250 Hz lies below the octave edge sqrt(1000 * 2000),
    // about 1414 Hz, and so falls into the 1000 Hz octave.
    EXPECT_EQ(ConvertOctBandIndex(oct_3, oct_1, 31), 7);
    // Within the same series the index is passed through without a range check; 500 is beyond the
    // last index 399.
    EXPECT_EQ(ConvertOctBandIndex(oct_24, oct_24, 500), 500);
    // The search goes by centres, not edges: the first centre not below 1001 is 2000 Hz, while
    // 1000 finds itself.
    EXPECT_EQ(OctBandIndexAtOrAbove(oct_1, 1001), 8);
    EXPECT_EQ(OctBandIndexAtOrAbove(oct_1, 1000), 7);
    EXPECT_EQ(OctBandIndexAtOrAbove(oct_1, 40000), -1);
    // -1 means that no centre qualifies: 7.9 lies below the first octave centre of 8 Hz.
    EXPECT_EQ(OctBandIndexAtOrBelow(oct_1, 7.9), -1);
    EXPECT_EQ(OctBandIndexAtOrBelow(oct_1, 1999), 7);
    EXPECT_EQ(OctBandIndexAtOrBelow(oct_3, 1e9), 49);
    EXPECT_EQ(OctBandIndexAtOrAbove(oct_24, 0), 0);

    // The band reaches half its width to either side, a factor of 2^(1/6) for thirds: about 891 to
    // 1122 Hz around 1000 Hz.
    const TMinMaxRec r = OctaveBandRange(3, 1000);
    EXPECT_TRUE(NearRel(r.min, 1000 * std::pow(2.0, -1.0 / 6)));
    EXPECT_TRUE(NearRel(r.max, 1000 * std::pow(2.0, 1.0 / 6)));
    EXPECT_THROW(OctaveBandRange(0, 1000), EZeroDivide);
    // One decade is log2(10) octaves.
    EXPECT_TRUE(NearRel(DecadesToOctaves(1), 3.3219280948873622));
    EXPECT_TRUE(NearRel(Ln2DivBy(2), WConst::Ln2 / 2));
    EXPECT_THROW(Ln2DivBy(0), EZeroDivide);
}
