// Number formatting and rounding of the platform layer.
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SysUtils, FormatTakesTheClassicPatterns)
{
    // The padding shows in the last fields: %5.1f fills 3.1 with two blanks on the left, %-4d
    // fills 12 with two on the right, and %x writes capital digits.
    EXPECT_EQ(Format("%s in %s: %d, %.2f, %5.1f|%-4d|%x %%", {"a", QStringLiteral("b"), -7, 2.345, 3.14159, 12, 255}),
              QStringLiteral("a in b: -7, 2.35,   3.1|12  |FF %"));
    // A placeholder with no argument left stays in the text as it stands.
    EXPECT_EQ(Format("%d of %d", {3}), QStringLiteral("3 of %d"));
}

TEST(SysUtils, RoundingOfHalvesAndTheIntegerRange)
{
    struct Case { const char* name; double x; int64_t even, away; };
    // The two expected columns differ only for some exact halves: 2.5 gives 2 and 3, while 3.5
    // gives 4 in both. 4503599627370495.5 is the last double below 2^52 and so the largest that
    // still has a half.
    const Case cases[] = {
        {"half to even below", 2.5, 2, 3},
        {"half to even above", 3.5, 4, 4},
        {"negative half", -2.5, -2, -3},
        {"negative odd half", -3.5, -4, -4},
        {"half of zero", 0.5, 0, 1},
        {"no half", 2.4999999999999996, 2, 2},
        {"just above the half", 2.5000000000000004, 3, 3},
        {"integral", -7, -7, -7},
        {"large half", 4503599627370495.5, 4503599627370496, 4503599627370496},
        {"lowest integer", -9223372036854775808.0, INT64_MIN, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.x), c.even) << c.name;
        EXPECT_EQ(RoundHalfAway(c.x), c.away) << c.name;
    }
    // results that do not fit raise instead of wrapping
    for (double x : {1e30, -1e30, 9223372036854775808.0, double(NAN), double(INFINITY)}) {
        // 2^63 is one more than INT64_MAX, whereas -2^63 in the table above still fits. NaN
        // compares false with both ends of a range, so it has to be caught as well.
        EXPECT_THROW(RoundHalfEven(x), EIntOverflow) << x;
        EXPECT_THROW(RoundHalfAway(x), EIntOverflow) << x;
    }
}

TEST(SysUtils, GeneralFormatKeepsTheSignificantDigitsAsked)
{
    struct Case
    {
        const char* name;
        double value;
        const char* text;
    };
    // The choice between fixed and scientific follows the rounded value: 99999.5 becomes 100000 at
    // five digits, which needs six places before the point, so it is written 1E5.
    const Case cases[] = {
        {"rounded to five digits", 0.1234567, "0.12346"},
        {"trailing zeros dropped", 2.5, "2.5"},
        {"integral value without point", 293.9 + 0.1, "294"},
        {"negative value", -325.0, "-325"},
        {"five digits before the point stay fixed", 12345.4, "12345"},
        {"six digits before the point go scientific", 123456.0, "1.2346E5"},
        {"rounding carries into a new digit", 99999.5, "1E5"},
        {"small values stay fixed down to 1e-5", 0.000012345, "0.000012345"},
        {"smaller values go scientific", 0.0000012345, "1.2345E-6"},
        {"zero", 0.0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format("%.5g", {c.value}), QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(Format("%g", {0.1234567}), QStringLiteral("0.1234567")) << "without a precision the shortest text";
}
