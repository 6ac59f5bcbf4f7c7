#include "XG_HSL_Utils.h"
#include "XG_ResStr.h"
#include "W_Strings.h"

#include "Platform/Exception.h"

#include <gtest/gtest.h>

namespace {

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) + 256u * uint32_t(g) + 65536u * uint32_t(b); }

struct HslCase
{
    int H, S, L;
    uint32_t Expected;
};

TEST(XG_HSL_Utils, HSLToColorKnownColours)
{
    const HslCase cases[] = {
        {0, 0, 120, Rgb(128, 128, 128)}, // mid grey: 127.5 rounds to the even 128
        {0, 240, 120, Rgb(255, 0, 0)},   // pure red
        // hue runs over 239 steps, so 80 and 160 lie a little past green and blue
        {80, 240, 120, Rgb(0, 255, 2)},
        {160, 240, 120, Rgb(4, 0, 255)},
        {40, 240, 120, Rgb(254, 255, 0)},
        {0, 0, 240, Rgb(255, 255, 255)},
        {160, 240, 240, Rgb(255, 255, 255)},
        {0, 0, 0, 0},
        {100, 240, 0, 0},
        {239, 240, 120, Rgb(255, 0, 0)}, // the end of the hue circle is red again
        {0, 0, 100, Rgb(106, 106, 106)},
    };
    for (const HslCase& c : cases)
        EXPECT_EQ(HSLToColor(uint8_t(c.H), uint8_t(c.S), uint8_t(c.L)), c.Expected)
            << "H " << c.H << " S " << c.S << " L " << c.L;
}

TEST(XG_HSL_Utils, HSLToColorStaysInsideTheChannelsForOutOfScaleBytes)
{
    // bytes above the 240 scale must not spill into a neighbouring channel
    const uint32_t c = HSLToColor(255, 255, 200);
    EXPECT_EQ(c & 0xFF000000u, 0u);
    EXPECT_EQ(HSLToColor(30, 255, 255) & 0xFF000000u, 0u);
}

TEST(XG_HSL_Utils, RecordConversionsUseTheirHSL)
{
    EXPECT_EQ(CurveHSLToColor(TCurveHSLRec{cst_circle, {0, 240, 120, 0}}), Rgb(255, 0, 0));
    EXPECT_EQ(GridItemHSLToColor(MakeGridItemHSL(0, 0, 240)), Rgb(255, 255, 255));
    EXPECT_EQ(BkGroundHSLToColor(MakeBkGroundHSL(bp_Opaque, 160, 240, 120)), Rgb(4, 0, 255));
    EXPECT_EQ(GridLineHSLToColor(MakeGridLineHSL(gps_Dot, gp_Merge, 3, 0, 0, 0)), 0u);
    EXPECT_EQ(ContourOutlineHSLToColor(MakeContourOutlineHSL(1, coup_Merge, 0, 240, 120)), Rgb(255, 0, 0));
}

TEST(XG_HSL_Utils, DefaultCurveTableParsesToTheListedEntries)
{
    struct Entry
    {
        TCurveSymbolTypes Symbol;
        int H, S, L;
    };
    const Entry expected[CurveHSLCount] = {
        {cst_circle, 0, 160, 120}, {cst_square, 160, 160, 120}, {cst_tri, 80, 80, 120},
        {cst_del, 200, 80, 120},   {cst_caro, 80, 0, 0},        {cst_star, 40, 240, 160},
        {cst_cross, 120, 240, 120}, {cst_plus, 20, 240, 120},   {cst_vert, 180, 240, 120},
        {cst_barup, 140, 240, 120}, {cst_bardn, 220, 240, 120}, {cst_none, 60, 240, 120},
    };
    TCurveHSLArr a{};
    DefaultCurveHSLs(a);
    for (int i = 0; i < CurveHSLCount; ++i) {
        EXPECT_EQ(a[i].Symbol, expected[i].Symbol) << i;
        EXPECT_EQ(a[i].HSL.H, expected[i].H) << i;
        EXPECT_EQ(a[i].HSL.S, expected[i].S) << i;
        EXPECT_EQ(a[i].HSL.L, expected[i].L) << i;
        EXPECT_EQ(a[i].HSL.Spare, 0) << i;
    }
    EXPECT_EQ(CurveHSLToColor(a[4]), 0u); // black
}

TEST(XG_HSL_Utils, ParseTakesAnyNonDigitAsSeparator)
{
    QString semi = ResStr(XGStr::SDefaultCurveHSLs);
    semi.replace(QLatin1Char(','), QStringLiteral(" ; "));
    TCurveHSLArr a{}, b{};
    DefaultCurveHSLs(a);
    ParseCurveHSLs(semi, b);
    for (int i = 0; i < CurveHSLCount; ++i) EXPECT_TRUE(SameCurveHSL(a[i], b[i])) << i;

    // signs and points separate as well: "-5.7" reads as the numbers 5 and 7
    QString signs = ResStr(XGStr::SDefaultCurveHSLs);
    signs.prepend(QStringLiteral("4-2.1+0,"));
    ParseCurveHSLs(signs, b);
    EXPECT_EQ(b[0].Symbol, cst_square);
    EXPECT_EQ(b[0].HSL.H, 2);
    EXPECT_EQ(b[0].HSL.S, 1);
    EXPECT_EQ(b[0].HSL.L, 0);
}

TEST(XG_HSL_Utils, ParseRejectsShortAndOutOfRangeTablesWithoutTouchingTheArray)
{
    TCurveHSLArr a{};
    DefaultCurveHSLs(a);
    const TCurveHSLArr before = a;
    auto unchanged = [&] {
        for (int i = 0; i < CurveHSLCount; ++i)
            if (!SameCurveHSL(a[i], before[i])) return false;
        return true;
    };

    ParseCurveHSLs(QString(), a);
    ParseCurveHSLs(QStringLiteral("   "), a);
    EXPECT_TRUE(unchanged());

    EXPECT_THROW(ParseCurveHSLs(QStringLiteral(",,,;;"), a), EAbort);
    EXPECT_THROW(ParseCurveHSLs(QStringLiteral("1,2,3,4"), a), EAbort);
    EXPECT_TRUE(unchanged());

    QString big = ResStr(XGStr::SDefaultCurveHSLs);
    big.replace(big.lastIndexOf(QStringLiteral("120")), 3, QStringLiteral("256"));
    EXPECT_THROW(ParseCurveHSLs(big, a), ERangeError);
    EXPECT_TRUE(unchanged());

    QString huge = ResStr(XGStr::SDefaultCurveHSLs);
    huge.prepend(QStringLiteral("99999999999999999999999,"));
    huge.chop(QStringLiteral(",120").size()); // keep 48 numbers
    EXPECT_THROW(ParseCurveHSLs(huge, a), ERangeError);

    QString symbol = ResStr(XGStr::SDefaultCurveHSLs);
    symbol.replace(0, 1, QStringLiteral("12")); // no such symbol
    EXPECT_THROW(ParseCurveHSLs(symbol, a), ERangeError);
    EXPECT_TRUE(unchanged());
}

TEST(XG_HSL_Utils, FilterDigitsText)
{
    EXPECT_EQ(FilterDigitsText(QStringLiteral("  \t ")), QString());
    EXPECT_EQ(FilterDigitsText(QStringLiteral(" 1,2;x-3 ")), QStringLiteral(" 1 2   3 "));
}

TEST(XG_HSL_Utils, MakeAndSame)
{
    EXPECT_EQ(MakeContourOutlineHSL(0, coup_Opaque, 1, 2, 3).PenWidth, 1);
    EXPECT_EQ(MakeContourOutlineHSL(500, coup_Opaque, 1, 2, 3).PenWidth, 100);
    EXPECT_EQ(MakeContourOutlineHSL(-7, coup_Opaque, 1, 2, 3).PenWidth, 1);
    EXPECT_EQ(MakeContourOutlineHSL(42, coup_Opaque, 1, 2, 3).PenWidth, 42);

    const TGridLineHSLRec g = MakeGridLineHSL(gps_Dash, gp_Merge, 2, 10, 20, 30);
    EXPECT_EQ(g.HSL.Packed(), 10u | (20u << 8) | (30u << 16));
    TGridLineHSLRec h = g;
    EXPECT_TRUE(SameGridLineHSL(g, h));
    h.PenWidth = 3;
    EXPECT_FALSE(SameGridLineHSL(g, h));
    h = g;
    h.HSL.L = 31;
    EXPECT_FALSE(SameGridLineHSL(g, h));
    h = g;
    h.HSL.Spare = 1; // the packed field is compared whole
    EXPECT_FALSE(SameGridLineHSL(g, h));
    EXPECT_FALSE(SameBkGroundHSL(MakeBkGroundHSL(bp_Opaque, 1, 2, 3), MakeBkGroundHSL(bp_Transparent, 1, 2, 3)));
    EXPECT_FALSE(SameCurveHSL(TCurveHSLRec{cst_tri, {1, 2, 3, 0}}, TCurveHSLRec{cst_del, {1, 2, 3, 0}}));
}

} // namespace
