/*
 * Exercises the helpers of W_Utils.h with literal values: enumeration sizes, the four-part vector,
 * axis ranges, rectangles, curve classifications, unique ids and number texts. The id tests share
 * one process-wide counter, so they measure from a value taken at run time and would break if
 * other code drew ids in between. The test that raises this counter to its top does so in a child
 * process. The locale test changes the Qt default locale for the rest of the run.
 */
#include "Platform/SysUtils.h"
#include "W_Utils.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

TEST(W_Utils, EnumerationsAreFourBytesAndSetsOneByte)
{
    static_assert(sizeof(TAxisTypes) == 4 && sizeof(TUnitTypes) == 4 && sizeof(TBodeTypes) == 4);
    static_assert(sizeof(TFontStyleSet) == 1);
    // Pins enumerator numbers at compile time, so inserting a member further up shifts these
    // values and stops the build.
    static_assert(ut_Scaling == 43 && dat_Date == 12 && btLevelPhase == 9 && if_Info == 8);
    TFontStyleSet s{gfsBold, gfsStrikeOut};
    // Two members set bits 0 and 3, so the byte is 1 + 8 = 9.
    EXPECT_EQ(s.ToByte(), 0b1001);
    EXPECT_TRUE(s.Contains(gfsStrikeOut));
    EXPECT_FALSE(s.Contains(gfsItalic));
}

TEST(W_Utils, FourVectorAccessorsReadAndWriteTheirParts)
{
    T4Vector q(1, 2, 3, 4);
    EXPECT_EQ(q.y(), (Complex{2, 3}));
    q.Set_y({-5, 6}); // the two middle parts only
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.yRe, -5);
    EXPECT_EQ(q.yIm, 6);
    EXPECT_EQ(q.z, 4);
    // The two halves cut through the complex middle part: its real part goes with x, its imaginary
    // part with z.
    EXPECT_EQ(q.TopLeft(), T2Vector(1, -5));
    EXPECT_EQ(q.BottomRight(), T2Vector(6, 4));
}

TEST(W_Utils, IsValidRange)
{
    // A range of no width is refused for each axis type; the streamed number tells which type
    // failed.
    for (int t = 0; t < AxisTypeCount; ++t)
        EXPECT_FALSE(IsValidRange({1, 1}, TAxisTypes(t))) << t;
    EXPECT_TRUE(IsValidRange({0, 10}, dat_lin));
    // Zero has no logarithm, so a lower end of 0 rules out dat_log, while dat_lon takes a wholly
    // negative range.
    EXPECT_FALSE(IsValidRange({0, 10}, dat_log));
    EXPECT_TRUE(IsValidRange({-10, -1}, dat_lon));
    EXPECT_FALSE(IsValidRange({-10, -1}, dat_log));
    // date-times closer than a millisecond are the same moment
    const double ms = 1.0 / 86400000.0;
    // Dates count in days, so 1/86400000 is one millisecond. Doubles near 45000 are spaced far
    // finer than that, so the 0.4 ms gap is a real difference that must still be refused.
    EXPECT_FALSE(IsValidRange({45000.0, 45000.0 + 0.4 * ms}, dat_Date));
    EXPECT_TRUE(IsValidRange({45000.0, 45000.0 + 2 * ms}, dat_Date));
    // a date range read from a damaged file: no date at all
    EXPECT_FALSE(IsValidRange({std::nan(""), 45000.0}, dat_Date));
    EXPECT_FALSE(IsValidRange({0, 1e300}, dat_Date));
}

TEST(W_Utils, AdjustAxisTypeToRange)
{
    TAxisTypes t = dat_log;
    // The result tells whether the type was changed. Here -100 to -1 turns dat_log into dat_lon; 1
    // to 100 already suits dat_log, which stays.
    EXPECT_TRUE(AdjustAxisTypeToRange({-100, -1}, t));
    EXPECT_EQ(t, dat_lon);
    t = dat_log;
    EXPECT_FALSE(AdjustAxisTypeToRange({1, 100}, t));
    EXPECT_EQ(t, dat_log);
    t = dat_one;
    EXPECT_TRUE(AdjustAxisTypeToRange({1, 100}, t));
    EXPECT_EQ(t, dat_oct);
}

TEST(W_Utils, RangesAndRectangles)
{
    TMinMaxRec r{5, 2};
    // The range is ordered in place, and false does not mean failure: {5, 2} gives false yet ends
    // as {2, 5}.
    EXPECT_FALSE(SortRange(r));
    EXPECT_EQ(r, (TMinMaxRec{2, 5}));
    r = {3, 3};
    EXPECT_TRUE(SortRange(r));
    // Both edges count, so equal edges give 7 - 7 + 1 = 1.
    EXPECT_EQ(RectWidthIncl({7, 0, 7, 0}), 1);
    EXPECT_EQ(RectCenter({-3, -3, 0, 0}), QPoint(-1, -1)); // truncated toward zero
    // The width would be 2^32, which in 32 bits wraps to 0; an exception has to come instead.
    EXPECT_THROW(RectWidthIncl({INT32_MIN, 0, INT32_MAX, 0}), EIntOverflow);
    EXPECT_THROW(AddIntPoint({INT32_MAX, 0}, {1, 0}), EIntOverflow);
    // Distances of 2 and 1 pass with a tolerance of 2, so the limit is inclusive. At INT32_MIN,
    // subtracting the tolerance in 32 bits would overflow.
    EXPECT_TRUE(IntPointNear({INT32_MIN, 0}, {INT32_MIN + 2, 1}, 2));
}

TEST(W_Utils, Classifications)
{
    // Components are numbered from 1, not 0.
    EXPECT_EQ(BodeTypeComponent(btLevelPhase, 2), btPhase);
    EXPECT_EQ(BodeTypeComponent(btComplex, 1), btReal);
    TBodeTypes b = btPhase;
    EXPECT_FALSE(BodeTypeAddPhase(b));
    EXPECT_EQ(b, btPhase);
    b = btMag;
    EXPECT_TRUE(BodeTypeAddPhase(b));
    EXPECT_EQ(b, btMagPhase);

    // round trip through the older curve flags
    for (int i = 0; i < dBLevelTypeCount; ++i) {
        const auto t = TdBLevelTypes(i);
        bool ac, pw, imp;
        dBLevelTypeToFlags(t, ac, pw, imp);
        // The flags go back in a different order from the one they came out in. The last argument
        // settles what they cannot tell: dbl_Peak returns as dbl_Rms because dbl_Rms is passed
        // here.
        const auto back = dBLevelTypeFromFlags(pw, imp, ac, dbl_Rms);
        TdBLevelTypes expected = t;
        if (t == dbl_Intensity_1m) expected = dbl_Sound_Power;
        if (t == dbl_Impedance20) expected = dbl_Impedance10;
        if (t == dbl_Peak || t == dbl_Rms) expected = dbl_Rms;
        EXPECT_EQ(back, expected) << i;
    }
    EXPECT_EQ(AxisTypeBasic(dat_rne), dat_lon);
    EXPECT_EQ(AxisTypeBasic(dat_Po4), dat_lin);
    EXPECT_FALSE(IsAxisLinear(dat_Ro4));
}

TEST(W_Utils, UniqueIdsIncreaseAndStayAboveLoadedOnes)
{
    const int64_t a = NewUniqueID();
    EXPECT_EQ(NewUniqueID(), a + 1);
    // Noting an id raises the counter to it, so the next new id is a + 1000 + 1.
    NoteLoadedUniqueID(a + 1000);
    EXPECT_EQ(NewUniqueID(), a + 1001);
    NoteLoadedUniqueID(a); // an older id leaves the counter alone
    EXPECT_EQ(NewUniqueID(), a + 1002);

    const QDateTime t(QDate(1, 1, 2), QTime(0, 0, 1, 5));
    // The day goes in the upper 32 bits and the milliseconds of the day in the lower: 2 January of
    // year 1 gives 1, and 1 s 5 ms gives 1005. A day's 86400000 ms fit below 2^32, so later
    // moments get larger seeds. The 2^40 added below equals 256 day steps.
    EXPECT_EQ(UniqueIDSeed(t), (int64_t(1) << 32) | 1005);
    // the seeds of every date up to the year 9999 lie inside the range, with room after the last
    EXPECT_LT(UniqueIDSeed(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))) + (int64_t(1) << 40), MaxUniqueID);
}

TEST(W_Utils, LoadedIdsOutsideTheCounterRangeNeitherStickNorMoveTheCounter)
{
    const int64_t top = std::numeric_limits<int64_t>::max();
    for (int64_t stored : {top, top - 1, MaxUniqueID + 1, int64_t(0), int64_t(-1), std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(stored);
        // Read anew in each pass, because a pass uses up two ids: the replacement for the stored
        // one and the one drawn after it.
        const int64_t before = CurrentUniqueID();
        NoteLoadedUniqueID(stored);
        EXPECT_EQ(CurrentUniqueID(), before);
        const int64_t given = LoadedUniqueID(stored);
        EXPECT_EQ(given, before + 1);
        EXPECT_EQ(NewUniqueID(), before + 2);
    }
    // one inside the range is kept and noted
    const int64_t inRange = CurrentUniqueID() + 500;
    EXPECT_EQ(LoadedUniqueID(inRange), inRange);
    EXPECT_EQ(NewUniqueID(), inRange + 1);
}

// MaxUniqueID bounds the ids accepted from storage, not those handed out, so new ones continue at
// MaxUniqueID + 1. The child reports through its exit code, since a failed expectation there would
// not reach the parent's results.
TEST(W_UtilsDeathTest, AStoredIdAtTheTopOfTheRangeStillLeavesNewOnes)
{
    // in a child process, since the counter stays raised for the rest of a run
    EXPECT_EXIT(
        {
            const bool kept = LoadedUniqueID(MaxUniqueID) == MaxUniqueID;
            const int64_t a = NewUniqueID();
            const int64_t b = NewUniqueID();
            std::exit(kept && a == MaxUniqueID + 1 && b == a + 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(W_Utils, ExceptionTexts)
{
    EXPECT_EQ(EKTSystem(1560).Message(), QStringLiteral("System error at \"1560\""));
    EXPECT_EQ(EKTAbort().Message(), QStringLiteral("The process has been aborted"));
}

TEST(SysUtils, NumbersIgnoreTheUserLocale)
{
    // German writes a decimal comma, so the points expected below can't come from the starting
    // locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetPointDecimalSeparator();
    EXPECT_EQ(Format("%.1f", {1234.5}), QStringLiteral("1234.5"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1234.5"));
}
