// Axis steps, ticks, labels and contour levels.

#include "XG_Graph_Axis_Utils.h"

#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Strings.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <cmath>
#include <vector>

namespace {

/// One grid computation's output, sized as the axes size it.
struct TGridOut
{
    // The length of the arrays is the capacity of the grid computation: it stores at most n lines
    // and then reports Full.
    explicit TGridOut(size_t n = 210) : Values(n), Pixels(n), Positions(n), Tags(n), Indexes(n), Levels(n) {}
    TZahlVector Values;
    TIntegerVector Pixels;
    TZahlVector Positions;
    TIntegerVector Tags, Indexes;
    TGridLevelTypeArr Levels;
    // Starts at an impossible count, so a call that fails to set it cannot pass for an empty
    // result. ValueList and PixelList need a computed count, as -1 would put the end before the
    // beginning.
    int32_t Count = -1;
    bool Full = false;

    std::vector<double> ValueList() const { return {Values.begin(), Values.begin() + Count}; }
    std::vector<int32_t> PixelList() const { return {Pixels.begin(), Pixels.begin() + Count}; }
};

// Dates are day numbers: adding 1 moves on by one day, which the date tests below rely on.
double Day(int y, int m, int d) { return QDateToDateTime(QDate(y, m, d)); }

TEST(XG_AxisUtils, FormatAxisNumber)
{
    // The fields stand in the order of FormatAxisNumber's arguments, so each row reads like a
    // call. The engineering form uses prefix letters and the other one powers of ten. Zero and
    // "xxx" get a trailing blank in the engineering form where a prefix would stand.
    struct Case { int d; bool eng; TAxisTypes t; TMinMaxRec r; double v, f; const char* text; } cases[] = {
        {2, true, dat_lin, {0, 10000}, 2500, 1, "2.5k"},
        {2, false, dat_lin, {0, 10000}, 2500, 1, "2.5e3"},
        {2, true, dat_lin, {0, 100}, 0, 1, "0 "},
        {2, false, dat_lin, {0, 100}, 0, 1, "0"},
        {2, false, dat_lin, {0, 100}, 1e-9, 1, "0"},     // below 1e-8 of the range: zero
        {2, true, dat_lin, {0, 100}, 1e-9, 1, "0 "},
        {2, true, dat_lin, {0, 0}, 5, 1, "xxx "},        // a range of no size
        {2, true, dat_lin, {0, 1e17}, 2e16, 1, "xxx "},  // beyond 1e15
        {2, true, dat_lin, {0, 1e-14}, 1e-16, 1, "0.1e-15"}, // beyond the prefix letters
        {2, true, dat_lin, {0, 0.01}, 0.005, 1, "5m"},
        {2, true, dat_lin, {0, 0.01}, 0.0025, 1, "2.5m"},
        {2, true, dat_lin, {0, 1}, 0.05, 1, "0.05"},
        {2, false, dat_lin, {0, 1e-5}, 2e-6, 1, "2e-6"},
        {2, false, dat_log, {10, 1000}, 0.5, 1, "0.5"},
        {2, true, dat_lin, {0, 10}, 3, 1000, "3k"},     // the factor scales value and range
        {1, true, dat_lin, {-1e6, 1e6}, -1.5e6, 1, "-1.5M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAxisNumber(c.d, c.eng, c.t, c.r, c.v, c.f), QString::fromUtf8(c.text)) << c.text;

    // FormatAxisValue takes decimals, number form and range from the record; these settings repeat
    // the first row of the table and must give the same text.
    TGraphRangeRec re;
    re.DeciUnits.D = 2;
    re.IsEng = true;
    re.R = {0, 10000};
    EXPECT_EQ(FormatAxisValue(re, 2500, 1), QStringLiteral("2.5k"));
}

TEST(XG_AxisUtils, CaptionsAndTexts)
{
    EXPECT_EQ(GridErrorText(true), QStringLiteral("! Grid error !"));
    EXPECT_TRUE(GridErrorText(false).isEmpty());
    EXPECT_EQ(ContourLevelErrorText(true), QStringLiteral("! Error: Too many contour levels !"));
    EXPECT_EQ(ValueKindCaption(btLevelPhase), QStringLiteral("Level + Phase"));
    // Only the combined kind above is compared with a text of its own; the amplitude has to match
    // the general type name.
    EXPECT_EQ(ValueKindCaption(btAmpl), BodeTypeName(btAmpl));

    TGraphLegendFormatRec f;
    f.LegendStr = QStringLiteral("Pressure");
    f.DeciUnits.U = ut_Pressure;
    const QString U = UnitBracketStr(ut_Pressure, false, ubt_Rect, false);
    // With an empty unit text, the checks for its presence and position below would prove little.
    ASSERT_FALSE(U.isEmpty());
    // A grid error replaces the whole caption, legend and unit included.
    EXPECT_EQ(FormatAxisCaption(true, false, false, false, false, btAmpl, ubt_Rect, f), QStringLiteral("! Grid error !"));
    EXPECT_EQ(FormatAxisCaption(false, false, false, false, false, btAmpl, ubt_Rect, f), f.LegendStr + "  " + U);
    // The third flag puts the unit in front of the legend text.
    EXPECT_EQ(FormatAxisCaption(false, false, true, false, false, btAmpl, ubt_Rect, f), U + "  " + f.LegendStr);
    EXPECT_EQ(FormatAxisCaption(false, false, false, false, true, btAmpl, ubt_Rect, f),
              f.LegendStr + ", " + BodeTypeName(btAmpl) + "  " + U);
    // With the value kind included, the third flag reverses the whole sequence, so the kind also
    // moves ahead of the legend text.
    EXPECT_EQ(FormatAxisCaption(false, false, true, false, true, btAmpl, ubt_Rect, f),
              U + "  " + BodeTypeName(btAmpl) + ", " + f.LegendStr);
    // The second flag drops the unit together with its two separating blanks.
    EXPECT_EQ(FormatAxisCaption(false, true, false, false, false, btAmpl, ubt_Rect, f), f.LegendStr);
    EXPECT_EQ(FormatAxisCaption(false, false, false, true, true, btReal, ubt_NoUnit, f), f.LegendStr);

    TGraphLegendFormatRec empty;
    empty.DeciUnits.U = ut_Pressure;
    // no dangling separator when the legend text is empty
    EXPECT_EQ(FormatAxisCaption(false, true, false, false, true, btLevel, ubt_Rect, empty), QStringLiteral("Level"));
    // The unit follows the value kind: for a level the caption shows the level unit although the
    // record says pressure.
    EXPECT_EQ(FormatAxisCaption(false, false, false, false, false, btLevel, ubt_Rect, empty),
              UnitBracketStr(ut_Level, false, ubt_Rect, false));

    QString t1, t2;
    // The same caption split in two: the legend text forms the first part, value kind and unit the
    // second, and the comma that joins them on one line disappears.
    FormatAxisCaptionParts(false, false, false, false, true, btAmpl, ubt_Rect, f, t1, t2);
    EXPECT_EQ(t1, f.LegendStr);
    EXPECT_EQ(t2, BodeTypeName(btAmpl) + "  " + U);
    // In reversed order unit and kind come first. The empty legend text then leaves the second
    // part empty rather than the first.
    FormatAxisCaptionParts(false, false, true, false, true, btAmpl, ubt_Rect, empty, t1, t2);
    EXPECT_EQ(t1, U + "  " + BodeTypeName(btAmpl));
    EXPECT_TRUE(t2.isEmpty());
    FormatAxisCaptionParts(true, false, true, false, true, btAmpl, ubt_Rect, f, t1, t2);
    EXPECT_EQ(t1, QStringLiteral("! Grid error !"));
    EXPECT_TRUE(t2.isEmpty());

    EXPECT_EQ(FormatAxisUnitCaption(true, false, false, ubt_Round, f), QStringLiteral("! Grid error !"));
    // Here the second flag moves the unit to the front, whereas in FormatAxisCaption the second
    // flag drops it; the flag lists are not interchangeable.
    EXPECT_EQ(FormatAxisUnitCaption(false, true, false, ubt_Round, f),
              UnitBracketStr(ut_Pressure, false, ubt_Round, false) + "  " + f.LegendStr);
    EXPECT_EQ(FormatLegendUnitCaption(false, false, ubt_NoUnit, f), f.LegendStr);

    // 20 / 3 is 6.67 and rounds up to 7; cutting off would give 6.
    EXPECT_EQ(TwoThirds(10), 7);
    EXPECT_TRUE(HasGridTicks(gs_InsideTicks));
    EXPECT_FALSE(HasGridTicks(gs_Inside));
    const double jan1 = Day(2020, 1, 1);
    // The second argument selects the part of the date: 0 the year, 1 the month, 2 the day, and 3
    // yields no text. Day 40 after 1 January is 10 February.
    EXPECT_EQ(FormatDateAxisLabel(jan1, 0), QStringLiteral("2020"));
    // The expected name comes from the current locale, so the test does not depend on the language
    // of the machine.
    EXPECT_EQ(FormatDateAxisLabel(jan1 + 40, 1), QLocale().monthName(2, QLocale::ShortFormat));
    EXPECT_EQ(FormatDateAxisLabel(jan1 + 40, 2), QStringLiteral("10"));
    EXPECT_TRUE(FormatDateAxisLabel(jan1, 3).isEmpty());
    // A day number far beyond the calendar gives an empty text instead of a wrong year.
    EXPECT_TRUE(FormatDateAxisLabel(1e12, 0).isEmpty());
}

TEST(XG_AxisUtils, LinearGridValuesStartAtZero)
{
    TGridOut g;
    // Zero comes first, then the run below it, then the run above it, so the list is not sorted.
    // 17 units over 170 pixels make 10 pixels per unit, which puts 0 at pixel 50.
    CalcGridValues(dat_lin, {-5, 12}, {-5, 12}, 5, 0, 170, 0, g.Count, g.Full, g.Values, &g.Pixels, &g.Positions);
    EXPECT_EQ(g.ValueList(), (std::vector<double>{0, -5, 5, 10}));
    EXPECT_EQ(g.PixelList(), (std::vector<int32_t>{50, 0, 100, 150}));
    EXPECT_DOUBLE_EQ(g.Positions[2], 100);
    EXPECT_FALSE(g.Full);

    // vertical: pixel rows grow downward
    CalcGridValues(dat_lin, {-5, 12}, {-5, 12}, 5, 0, 170, 1, g.Count, g.Full, g.Values, &g.Pixels, nullptr);
    // Each row is the horizontal pixel mirrored at 170: 0 moves from 50 to 170 - 50 = 120.
    EXPECT_EQ(g.PixelList(), (std::vector<int32_t>{120, 170, 70, 20}));

    // a range away from zero runs from the grid range's end
    CalcGridValues(dat_lin, {12, 31}, {10, 35}, 5, 0, 190, 0, g.Count, g.Full, g.Values, &g.Pixels, nullptr);
    // The run starts at 10, the end nearer to zero; 10 and 35 lie outside the visible range from
    // 12 to 31 and are dropped.
    EXPECT_EQ(g.ValueList(), (std::vector<double>{15, 20, 25, 30}));
    CalcGridValues(dat_lin, {-31, -12}, {-35, -10}, 5, 0, 190, 0, g.Count, g.Full, g.Values, &g.Pixels, nullptr);
    // For negative ranges the end nearer to zero is the upper one, so the values run downward from
    // -10.
    EXPECT_EQ(g.ValueList(), (std::vector<double>{-15, -20, -25, -30}));

    // binary-linear: the step doubles away from zero
    CalcGridValues(dat_lib, {-100, 100}, {-100, 100}, 1, 0, 200, 0, g.Count, g.Full, g.Values, nullptr, nullptr);
    // The next doubling, 128, lies outside the range on both sides, which leaves seven lines on
    // each side of zero.
    EXPECT_EQ(g.ValueList(),
              (std::vector<double>{0, -1, -2, -4, -8, -16, -32, -64, 1, 2, 4, 8, 16, 32, 64}));
}

TEST(XG_AxisUtils, GridListsStopWhenFull)
{
    TGridOut g;
    CalcGridValues(dat_lin, {0, 1000}, {0, 1000}, 1, 0, 1000, 0, g.Count, g.Full, g.Values, &g.Pixels, &g.Positions);
    EXPECT_EQ(g.Count, 210);
    EXPECT_TRUE(g.Full);
    // Zero is entry 0, so the last of the 210 stored lines is 209: the step is kept and the upper
    // part of the range gets no lines.
    EXPECT_EQ(g.Values[209], 209);

    // a shorter optional array is never written past its end
    TGridOut small(210);
    // Only the pixel array shrinks while the value array keeps its 210 entries, so the shortest
    // array passed in has to set the limit.
    small.Pixels.resize(3);
    CalcGridValues(dat_lin, {0, 1000}, {0, 1000}, 1, 0, 1000, 0, small.Count, small.Full, small.Values,
                   &small.Pixels, nullptr);
    EXPECT_EQ(small.Count, 3);
    EXPECT_TRUE(small.Full);

    // nothing stored: Full keeps what the caller set
    g.Full = true;
    // The grid range lies wholly above the visible one, so no candidate is accepted. A caller that
    // wants a fresh Full has to set it before the call.
    CalcGridValues(dat_lin, {1, 10}, {20, 30}, 1, 0, 100, 0, g.Count, g.Full, g.Values, nullptr, nullptr);
    EXPECT_EQ(g.Count, 0);
    EXPECT_TRUE(g.Full);
    g.Full = false;
    // A step of zero stores nothing and does not loop; Full stays false here for the same reason
    // as it stayed true above.
    CalcGridValues(dat_lin, {0, 10}, {0, 10}, 0, 0, 100, 0, g.Count, g.Full, g.Values, nullptr, nullptr);
    EXPECT_EQ(g.Count, 0);
    EXPECT_FALSE(g.Full);

    // a wildly small step cannot stall: at most 10000 candidates per run
    CalcGridValues(dat_lin, {0, 1}, {0, 1}, 1e-9, 0, 100, 0, g.Count, g.Full, g.Values, nullptr, nullptr);
    // The list is full after 210 accepted lines, long before the limit on candidates is reached.
    EXPECT_EQ(g.Count, 210);
}

TEST(XG_AxisUtils, GridValueToPixel)
{
    int32_t p = -7;
    // Direction 0 counts from the start of the span: 10 + 30.4 = 40.4, rounded to 40.
    EXPECT_TRUE(GridValueToPixel(dat_lin, 0, 10, 110, 30.4, p));
    EXPECT_EQ(p, 40);
    EXPECT_TRUE(GridValueToPixel(dat_lin, 1, 10, 110, 30.5, p));
    EXPECT_EQ(p, 80); // 79.5 to even
    // The negative logarithmic type runs the other way: 110 - 30 = 80 horizontally. The vertical
    // case below is reversed as well and gives 10 + 30 = 40.
    EXPECT_TRUE(GridValueToPixel(dat_lon, 0, 10, 110, 30, p));
    EXPECT_EQ(p, 80);
    EXPECT_TRUE(GridValueToPixel(dat_one, 1, 10, 110, 30, p));
    EXPECT_EQ(p, 40);
    // The span is 100 pixels long, so position 101 lies outside and is refused.
    EXPECT_FALSE(GridValueToPixel(dat_lin, 0, 10, 110, 101, p));
    p = 50;
    EXPECT_TRUE(GridValueToPixel(dat_lin, 5, 10, 110, 30, p)); // another direction keeps the pixel
    EXPECT_EQ(p, 50);
}

TEST(XG_AxisUtils, DateGridValues)
{
    TGridOut g;
    const double a = Day(2021, 2, 25), b = Day(2021, 3, 7);
    // Ten days of span, both ends included, give 11 daily lines. In this range the first day of a
    // month stands out with a level of its own.
    CalcDateGridValues({a, b}, 0, 100, 0, g.Count, g.Full, g.Values, &g.Pixels, &g.Levels);
    ASSERT_EQ(g.Count, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(g.Values[i], a + i);
        EXPECT_EQ(g.Levels[i], g.Values[i] == Day(2021, 3, 1) ? glt_Sub1 : glt_Sub2) << i;
    }
    EXPECT_EQ(g.Pixels[10], 100);

    CalcDateGridValues({Day(2020, 12, 25), Day(2021, 1, 5)}, 0, 100, 0, g.Count, g.Full, g.Values, &g.Pixels,
                       &g.Levels);
    // A span of 11 days already gets no daily lines; only 1 January remains, and the start of a
    // year is a main line.
    ASSERT_EQ(g.Count, 1);
    EXPECT_EQ(g.Values[0], Day(2021, 1, 1));
    EXPECT_EQ(g.Levels[0], glt_Main);

    CalcDateGridValues({Day(2019, 1, 1), Day(2021, 12, 31)}, 0, 1000, 0, g.Count, g.Full, g.Values, nullptr,
                       &g.Levels);
    // Over three years a line falls on every second month, January to November: 6 per year, 18 in
    // all.
    ASSERT_EQ(g.Count, 18);
    for (int i = 0; i < g.Count; ++i) {
        const QDate d = DateTimeToQDate(g.Values[i]);
        EXPECT_EQ(d.day(), 1);
        EXPECT_EQ(d.month() % 2, 1);
    }
    CalcDateGridValues({1e12, 2e12}, 0, 100, 0, g.Count, g.Full, g.Values, nullptr, nullptr); // no calendar
    EXPECT_EQ(g.Count, 0);
}

TEST(XG_AxisUtils, RatioGridValues)
{
    TGridOut g;
    // From 0.25 to 8 there are five doublings over 500 pixels, 100 pixels each, so 1 lies at 200.
    // The run starts at 1, halves down to the lower end and then doubles upward.
    CalcRatioGridValues(dat_rat, {0.25, 8}, {0.25, 8}, 2, 0, 500, 0, g.Count, g.Full, g.Values, &g.Pixels, nullptr);
    EXPECT_EQ(g.ValueList(), (std::vector<double>{1, 0.5, 0.25, 2, 4, 8}));
    EXPECT_EQ(g.PixelList(), (std::vector<int32_t>{200, 100, 0, 300, 400, 500}));

    CalcRatioGridValues(dat_rne, {-8, -0.25}, {-8, -0.25}, 2, 0, 500, 0, g.Count, g.Full, g.Values, &g.Pixels,
                        &g.Positions);
    EXPECT_EQ(g.ValueList(), (std::vector<double>{-1, -0.5, -0.25, -2, -4, -8}));
    // The negative axis is the mirror image: -1 lies at pixel 500 - 200 = 300.
    EXPECT_EQ(g.PixelList(), (std::vector<int32_t>{300, 400, 500, 200, 100, 0}));
    // Positions count from the far end on a reversed axis, so the position of -1 is 200 although
    // its pixel is 300.
    EXPECT_NEAR(g.Positions[0], 200, 1e-9);

    // a ratio below 1 gives the same lines as its inverse
    CalcRatioGridValues(dat_rat, {3, 100}, {3, 100}, 0.5, 0, 100, 0, g.Count, g.Full, g.Values, nullptr, nullptr);
    // The range does not contain 1, so the run starts at its lower end, 3, and doubles up to 96;
    // 192 is outside.
    EXPECT_EQ(g.ValueList(), (std::vector<double>{3, 6, 12, 24, 48, 96}));
    // A ratio of 1 would never leave its starting value, so it yields no lines at all.
    CalcRatioGridValues(dat_rat, {3, 100}, {3, 100}, 1, 0, 100, 0, g.Count, g.Full, g.Values, nullptr, nullptr);
    EXPECT_EQ(g.Count, 0);
}

TEST(XG_AxisUtils, DecadeGridValues)
{
    TMinMaxRec LR;
    double factor = 0;
    int32_t ndec = -1;
    // Returns the logarithms of the limits in LR, a factor to multiply the values by afterwards,
    // and the number of decades.
    CalcLogAxisRange(dat_log, {15, 15000}, LR, factor, ndec);
    EXPECT_EQ(factor, 1);
    EXPECT_EQ(ndec, 3);
    TGridOut g;
    CalcLogDecadeGridValues(dat_log, gsl_Dec0125, LR, ndec, 0, 300, 0, g.Count, g.Full, g.Values, &g.Pixels, &g.Tags,
                            &g.Indexes, &g.Positions);
    const std::vector<double> want{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    // Tag 0 marks the whole decades, tag 1 the lines at 2 and 5 between them.
    const std::vector<int32_t> tags{1, 1, 0, 1, 1, 0, 1, 1, 0};
    ASSERT_EQ(g.Count, 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(g.Values[i], want[i], want[i] * 1e-12);
        EXPECT_EQ(g.Tags[i], tags[i]);
        // The index is the entry in LogMantissaTable: 2 for the mantissa 2, 8 for the mantissa 5.
        // Powers of ten carry 13, the entry with the logarithm 1, so 100 counts as the end of the
        // decade from 10.
        EXPECT_EQ(g.Indexes[i], tags[i] == 0 ? 13 : (i % 3 == 0 ? 2 : 8));
    }
    // Three decades over 300 pixels make 100 per decade; log10(100 / 15) is about 0.824, so the
    // line is at pixel 82.
    EXPECT_EQ(g.Pixels[2], RoundHalfEven((2 - std::log10(15.0)) * 100));

    // a range below 1 is normalised; the caller multiplies by the factor
    CalcLogAxisRange(dat_lon, {-0.5, -0.02}, LR, factor, ndec);
    // Divided by 0.01 the magnitudes become 2 to 50, so the lower logarithm is not negative. The
    // sign is not part of LR; the grid values get it back from the axis type.
    EXPECT_DOUBLE_EQ(factor, 0.01);
    EXPECT_NEAR(LR.min, std::log10(2.0), 1e-12);
    EXPECT_EQ(ndec, 1);
    CalcLogDecadeGridValues(dat_lon, gsl_Dec10, LR, ndec, 0, 100, 0, g.Count, g.Full, g.Values, &g.Pixels, nullptr,
                            nullptr, nullptr);
    ASSERT_EQ(g.Count, 1);
    // Only the power 10 lies between 2 and 50. The stored value is -10, and the factor turns it
    // into -0.1.
    EXPECT_NEAR(g.Values[0] * factor, -0.1, 1e-15);
    // 10 is the geometric mean of 2 and 50, so it falls in the middle of the reversed axis, at
    // pixel 50.
    EXPECT_EQ(g.Pixels[0], RoundHalfEven(100 - (1 - std::log10(2.0)) / (std::log10(50.0) - std::log10(2.0)) * 100));

    // The ratio type uses the natural logarithm, not the decimal one.
    CalcLogAxisRange(dat_rat, {1, std::exp(2.0)}, LR, factor, ndec);
    EXPECT_NEAR(LR.max, 2, 1e-12);
    CalcLogAxisRange(dat_log, {-1, 10}, LR, factor, ndec); // no logarithm: no decades
    EXPECT_EQ(ndec, 0);
}

TEST(XG_AxisUtils, DecadeLabelsAndLevels)
{
    int32_t d = -1;
    LogLabelDensity(false, 3, {1, 4}, 10, 10, d);
    EXPECT_EQ(d, 4);
    // Three decades take denser labels as the axis gets longer, from 0 at length 80 to 4 at length
    // 200. The last row spans less than a decade and gets 3 even at length 10.
    struct Case { double ndec; TMinMaxRec lr; int32_t len, want; } cases[] = {
        {3, {1, 4}, 80, 0}, {3, {1, 4}, 100, 1}, {3, {1, 4}, 150, 2}, {3, {1, 4}, 200, 4}, {0, {1, 1.3}, 10, 3},
    };
    for (const Case& c : cases) {
        LogLabelDensity(true, c.ndec, c.lr, c.len, 10, d);
        EXPECT_EQ(d, c.want) << c.len;
    }
    bool line = false, label = false;
    // Line and label are decided separately: this call gives a label without a line, the next one
    // a line without a label.
    LogGridLineVisibility(0, 2, 4, 3, line, label);
    EXPECT_FALSE(line);
    EXPECT_TRUE(label);
    LogGridLineVisibility(1, 1, 2, 3, line, label);
    EXPECT_TRUE(line);
    EXPECT_FALSE(label);
    LogGridLineVisibility(4, 2, 4, 3, line, label);
    EXPECT_FALSE(label);
    // Only the last argument differs from the call before, 1 instead of 3, and that alone turns
    // the label on.
    LogGridLineVisibility(4, 2, 4, 1, line, label);
    EXPECT_TRUE(label);
    LogGridLineVisibility(4, 3, 1, 1, line, label);
    EXPECT_TRUE(line);
    EXPECT_FALSE(label);

    EXPECT_TRUE(IsLogStepMantissa(gsl_Dec01, 5));
    EXPECT_TRUE(IsLogStepMantissa(gsl_Dec0125, 8));
    // Entry 4 lies between the mantissas 2.5 and 5, so it is no line of the 1-2-5 step.
    EXPECT_FALSE(IsLogStepMantissa(gsl_Dec0125, 4));
    EXPECT_FALSE(IsLogStepMantissa(gsl_Dec10, 2));
    EXPECT_FALSE(IsLogStepMantissa(gsl_oct3, 0));
    EXPECT_EQ(LogMantissaTable[13].LogValue, 1.0);
    EXPECT_NEAR(LogMantissaTable[3].LogValue, std::log10(2.5), 1e-15);
    EXPECT_EQ(LogLevelToGridLevel(0), glt_Main);
    EXPECT_EQ(LogLevelToGridLevel(2), glt_Sub1);
    EXPECT_EQ(LogLevelToGridLevel(3), glt_Sub2);
    EXPECT_EQ(StepLogToOctBands(gsl_oct12), oct_12);
    // A decade step has no octave counterpart and falls back to whole octaves.
    EXPECT_EQ(StepLogToOctBands(gsl_Dec01), oct_1);
}

TEST(XG_AxisUtils, GridLevelsOfLinearAndRatioLines)
{
    // Even multiples of the step are main lines. The quotient has to be rounded before the parity
    // test: 0.7 / 0.1 comes out just below 7, and cutting it to 6 would make a main line of it.
    struct Case { double v, step; TGraphGridLevelTypes want; } lin[] = {
        {0.2, 0.1, glt_Main}, {0.3, 0.1, glt_Sub1}, {0, 0.1, glt_Main},
        {1.2, 0.1, glt_Main},  // q just below a whole number
        {-0.4, 0.1, glt_Main}, {-0.3, 0.1, glt_Sub1}, {0.7, 0.1, glt_Sub1}, {1e6 + 2, 1, glt_Main},
    };
    for (const Case& c : lin) EXPECT_EQ(LinearGridLevel(c.v, c.step), c.want) << c.v;

    // main lines on the even powers of the ratio
    Case ratio[] = {{1, 2, glt_Main},  {2, 2, glt_Sub1},     {4, 2, glt_Main},  {8, 2, glt_Sub1},
                    {16, 2, glt_Main}, {0.25, 2, glt_Main},  {-4, 2, glt_Main}, {100, 10, glt_Main},
                    {1000, 10, glt_Sub1}, {1e6, 10, glt_Main}};
    // The exponent decides, whatever its sign: 0.25 is 2 to the power -2 and counts as even. For
    // negative values the magnitude is used, so -4 behaves like 4.
    for (const Case& c : ratio) EXPECT_EQ(RatioGridLevel(c.v, c.step), c.want) << c.v;
}

TEST(XG_AxisUtils, CoupledOrdinateValues)
{
    double scale = 0, factor = 1, logMin = 0, ligMin = 0, ligK = 0;
    // Computes the constants of one axis once; AxisPixelToValue then takes them for each position.
    // They belong to this axis type, length and range and must be prepared again when one of these
    // changes.
    PrepareAxisPixelScale(dat_log, 0, 200, {10, 1000}, 0, scale, factor, logMin, ligMin, ligK);
    EXPECT_EQ(factor, 1);
    // Two decades over 200 pixels: position 100 is one decade above 10, which gives 100.
    EXPECT_NEAR(AxisPixelToValue(dat_lin, dat_log, 200, 100, scale, 0, logMin, ligMin, ligK, 0) * factor, 100, 1e-9);
    // the other axis runs the other way: positions count from the far end
    EXPECT_NEAR(AxisPixelToValue(dat_lon, dat_log, 200, 0, scale, 0, logMin, ligMin, ligK, 0), 1000, 1e-9);

    PrepareAxisPixelScale(dat_rat, 0, 200, {0.01, 0.1}, 0, scale, factor, logMin, ligMin, ligK);
    EXPECT_DOUBLE_EQ(factor, 0.01);
    // The conversion works on the normalised range from 1 to 10; only multiplying by the factor
    // gives the true value, 10 * 0.01 = 0.1.
    EXPECT_NEAR(AxisPixelToValue(dat_lin, dat_rat, 200, 200, scale, 0, logMin, ligMin, ligK, 0) * factor, 0.1, 1e-12);

    PrepareAxisPixelScale(dat_lin, 0, 200, {10, 60}, 0, scale, factor, logMin, ligMin, ligK);
    // The linear minimum is passed in as an argument: 10 + 100 * 50 / 200 = 35.
    EXPECT_NEAR(AxisPixelToValue(dat_lin, dat_lin, 200, 100, scale, 10, logMin, ligMin, ligK, 0), 35, 1e-12);

    const TMinMaxRec lig{-100, 1000};
    PrepareAxisPixelScale(dat_lig, 0, 200, lig, 5, scale, factor, logMin, ligMin, ligK);
    // The prepared conversion has to agree with the general one at both ends and in between, on a
    // range that runs through zero.
    for (double pos : {0.0, 37.0, 150.0, 200.0})
        EXPECT_NEAR(AxisPixelToValue(dat_lin, dat_lig, 200, pos, scale, 0, logMin, ligMin, ligK, 5),
                    AxisPosToValue(pos, dat_lig, 0, {0, 200}, lig, 5, 0.1), 1e-9)
            << pos;
    // A date axis has no value to pair with, and the result is 0.
    EXPECT_EQ(AxisPixelToValue(dat_lin, dat_Date, 200, 10, scale, 0, logMin, ligMin, ligK, 0), 0);
}

TEST(XG_AxisUtils, ContourLevels)
{
    TZahlVector levels(100);
    int32_t n = -1;
    bool overflow = false;
    const TContourRenderLevelRec all;
    // A step as wide as the range still gives two levels, half the range apart. The upper limit,
    // 10, is not a level itself.
    CalcContourLevels(dat_lin, {0, 10}, {0, 10}, 10, all, n, overflow, levels);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[1], 5);
    EXPECT_FALSE(overflow);

    // 1000 steps do not fit into the 100 entries. The spacing is widened to 1000 / 100 = 10, so
    // the levels still cover the range and end at 990, unlike grid lines, which break off when
    // full.
    CalcContourLevels(dat_lin, {0, 1000}, {0, 1000}, 1, all, n, overflow, levels);
    EXPECT_EQ(n, 100);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(ContourLevelErrorText(overflow), QStringLiteral("! Error: Too many contour levels !"));
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[99], 990);

    CalcContourLevels(dat_liz, {-10, 10}, {-10, 10}, 4, all, n, overflow, levels);
    EXPECT_EQ(std::vector<double>(levels.begin(), levels.begin() + n), (std::vector<double>{-10, -6, -2, 2, 6}));
    EXPECT_FALSE(overflow);

    // The bound is exclusive: 50 would be a level of this step but is left out.
    TContourRenderLevelRec below{crl_BelowValue, 50};
    CalcContourLevels(dat_lin, {0, 100}, {0, 100}, 10, below, n, overflow, levels);
    EXPECT_EQ(std::vector<double>(levels.begin(), levels.begin() + n), (std::vector<double>{0, 10, 20, 30, 40}));

    overflow = true;
    CalcContourLevels(dat_lin, {0, 100}, {0, 100}, 0, all, n, overflow, levels);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(overflow); // no step: nothing happens

    // The array length is the limit here as well: three entries stop the doubling levels and set
    // the overflow flag.
    TZahlVector three(3);
    CalcContourLevels(dat_lib, {-100, 100}, {-100, 100}, 2, all, n, overflow, three);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(overflow);
    // Logarithmic axes get no levels from this function, even with a valid range and step.
    CalcContourLevels(dat_log, {1, 100}, {1, 100}, 2, all, n, overflow, levels);
    EXPECT_EQ(n, 0);

    // The relative mode adds its value to the maximum, 100 - 20 = 80, the absolute mode returns it
    // as it is, and crl_All ignores it.
    EXPECT_EQ(ContourRenderTop({crl_BelowRelValue, -20}, 100), 80);
    EXPECT_EQ(ContourRenderTop({crl_BelowValue, -20}, 100), -20);
    EXPECT_EQ(ContourRenderTop({crl_All, -20}, 100), 100);

    double step = 3;
    // 10 / 3 holds three whole steps, and a usable step is left unchanged.
    EXPECT_TRUE(FitContourLevelCount({0, 10}, step, n));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(step, 3);
    step = 0;
    // A step of zero gives no count, so the function returns false, falls back to 100 levels and
    // replaces the step by 10 / 100 = 0.1.
    EXPECT_FALSE(FitContourLevelCount({0, 10}, step, n));
    EXPECT_EQ(n, 100);
    EXPECT_DOUBLE_EQ(step, 0.1);
}

} // namespace
