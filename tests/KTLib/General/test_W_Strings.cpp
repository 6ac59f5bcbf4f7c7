/*
 * Checks the conversions between values and texts: numbers with units written and read back, plain
 * numbers, durations, splitting, versions, hex digits and steps along number series. Tests on the
 * fixture run with a German default locale in Qt and, where one can be had, in the C library, so a
 * conversion that followed the locale would show a comma. Many tests walk a table of inputs and
 * expected results. Output variables often start with a marker value, which shows whether a
 * refused input left them alone.
 */
#include "W_Strings.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

/// Runs every case under a German locale (decimal comma) for Qt and for the C
/// library, and restores the defaults afterwards.
class W_StringsGerman : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale is the current default, so it has to be taken before the
        // next line replaces it.
        FOldQt = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FCLocale = setGermanC();
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(FOldQt);
        // Removes the variable only if this fixture set it; a LOCPATH from the environment stays
        // as it was.
        if (FSetLocPath) unsetenv("LOCPATH");
    }

    /// True when the C library now writes a decimal comma. A machine without a
    /// German locale gets one compiled into a temporary folder.
    bool setGermanC()
    {
        // The first name the library accepts decides. Its effect is still tested, since a locale
        // name alone does not prove that a comma is written.
        for (const char* n : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_ALL, n)) return cWritesComma();
        // Static, so the folder with the compiled locale serves all tests of the process and is
        // removed at its end.
        static QTemporaryDir dir;
        // Runs localedef at most once per process. A failed attempt is remembered too, and later
        // tests then do without the C locale.
        static const bool built =
            dir.isValid() &&
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), dir.path() + QStringLiteral("/de_DE.UTF-8")}) == 0;
        // A LOCPATH that is already set is not replaced, even if that means testing with the Qt
        // locale only.
        if (!built || getenv("LOCPATH") != nullptr) return false;
        // Must come before setlocale, which looks for the compiled locale in this folder.
        setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
        // Noted before setlocale is tried, so that TearDown removes the variable even when loading
        // the locale fails.
        FSetLocPath = true;
        return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && cWritesComma();
    }
    // Prints 1.5 with one decimal: the text is "1.5" or "1,5", and the character at index 1 is the
    // separator.
    static bool cWritesComma()
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        return buf[1] == ',';
    }

    QLocale FOldQt;
    // False does not fail a test: the Qt locale is German either way, and only the check of the C
    // library is lost.
    bool FCLocale = false;
    bool FSetLocPath = false;
};

// One call of ValueToUnitStr. The flag between blank and prefixOnly, which keeps trailing zeros,
// is not part of the table; the loop passes false for it.
struct FmtCase
{
    double v;
    int digits;
    TUnitTypes u;
    bool blank;
    bool prefixOnly;
    const char* expected;
};

} // namespace

TEST_F(W_StringsGerman, ValueToUnitStrUsesPointWhateverTheLocale)
{
    if (!FCLocale) std::fprintf(stderr, "note: no German C locale available, Qt locale only\n");
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5")); // the locale is really German
    // The exponent goes in steps of three and the digits round after scaling: 4.7e-5 F becomes
    // 0.047 milli, and two digits leave "0.05m". Prefix letters depend on the unit: 2500 Hz gives
    // "2.5 kHz", but 2500 s gives "2.5e3 s". Below 1e-15 the text is a bare "0", above 1e15 it is
    // "xxx". The compact form drops the unit unless the rest would be misread: "2m" would be two
    // metres, so 2e-3 stays "2mm".
    const FmtCase cases[] = {
        {2500, 2, ut_Frequency, true, false, "2.5 kHz"},
        {2500, 2, ut_Frequency, false, false, "2.5kHz"},
        {-2500, 2, ut_Frequency, true, false, "-2.5 kHz"},
        {440, 1, ut_Frequency, true, false, "440 Hz"},
        {0.5, 1, ut_Distance, true, false, "500.0 mm"}, // one decimal keeps its zero
        {1.25e-2, 2, ut_Distance, true, false, "12.5 mm"},
        {2500, 1, ut_Distance, true, false, "2.5 km"},
        {3, 2, ut_Distance, true, false, "3 m"},
        {2.5e-3, 1, ut_Time, true, false, "2.5 ms"},
        {2500, 1, ut_Time, true, false, "2.5e3 s"},
        {5e-5, 3, ut_SCI, false, false, "0.05e-3"},
        {0.05, 3, ut_SCI, false, false, "0.05"},
        {1500, 2, ut_SCI, true, false, "1.5e3 "}, // a blank and no symbol
        {1500, 1, ut_Area, true, false, "1.5e3 m2"},
        {1234.5, 1, ut_Eng, true, false, "1.2 k"},
        {1234.5, -3, ut_Eng, false, false, "1.234k"}, // the sign of the digits is ignored; 1.2345 is a hair below the half
        {1e-16, 2, ut_Frequency, true, false, "0"},
        {-1e-16, 2, ut_SCI, true, false, "0"},
        {2e15, 2, ut_Frequency, true, false, "xxx"},
        {1e15, 0, ut_SCI, false, false, "1e15"}, // both limits are strict
        {1e-15, 0, ut_SCI, false, false, "1e-15"},
        {-4e-5, 0, ut_SCI, false, false, "0e-3"}, // rounds to zero: no "-0"
        // compact form of the numeric edit
        {2e-3, 2, ut_Distance, true, true, "2mm"},
        {2000, 2, ut_Frequency, true, true, "2k"},
        {5, 2, ut_Degree, true, true, "5"},
        {1500, 2, ut_SCI, true, true, "1.5e3"},
        {2e-6, 2, ut_SCI, true, true, "2e-6"},
        {2e6, 2, ut_Distance, true, true, "2e6"}, // "2M" would not read back as a length
        {4.7e-6, 2, ut_Capacitance, true, true, "4.7u"},
        {4.7e-5, 2, ut_Capacitance, true, true, "0.05m"}, // exponent -5 takes the milli prefix
    };
    for (const FmtCase& c : cases)
        EXPECT_EQ(ValueToUnitStr(c.v, c.digits, c.u, c.blank, false, c.prefixOnly), QString::fromUtf8(c.expected))
            << c.v << " unit " << c.u;
    // The fifth argument keeps trailing zeros, so two digits give "2.50" where the table's calls
    // give "2.5".
    EXPECT_EQ(ValueToUnitStr(2.5, 2, ut_Frequency, true, true), QStringLiteral("2.50 Hz"));
    // NaN has a text of its own, while infinity is treated like any value that is too large.
    EXPECT_EQ(ValueToUnitStr(std::nan(""), 2, ut_SCI), QStringLiteral("NAN"));
    EXPECT_EQ(ValueToUnitStr(INFINITY, 2, ut_SCI), QStringLiteral("xxx"));
    EXPECT_EQ(DeciUnitsToStr(0.5, {1, ut_Distance}, false, false), QStringLiteral("500.0mm"));
    EXPECT_EQ(ValueToStr(1250, 3), QStringLiteral("1.25e3"));
}

TEST_F(W_StringsGerman, PrefixOnlyTextReadsBackToTheSameValue)
{
    // Each value needs few digits once it is scaled, so three decimals lose nothing, and only the
    // rounding of the arithmetic is left for the tolerance below.
    const struct { double v; TUnitTypes u; } cases[] = {
        {2000, ut_Frequency}, {2e-3, ut_Distance}, {3.3e-6, ut_Distance}, {4500, ut_Distance},
        {2.5e-3, ut_Time},    {25, ut_Time},       {4.7e-9, ut_Capacitance}, {-1.5e6, ut_Power},
        {0.3, ut_Level},      {1500, ut_SCI},      {2.2e7, ut_Distance},  {250, ut_MechMass},
        {2.5e4, ut_Percent},  {1.2e-3, ut_Area},
    };
    for (const auto& c : cases) {
        // The last argument asks for the compact form. What it prints must be accepted by
        // StrToUnitValue for the same unit type; a distance printed as "2M" would be refused
        // there.
        const QString s = ValueToUnitStr(c.v, 3, c.u, false, false, true);
        double back = 0;
        // Stops the test on a refused text, because `back` holds a result only for if_Value.
        ASSERT_EQ(StrToUnitValue(s, c.u, false, back), if_Value) << s.toStdString();
        EXPECT_NEAR(back, c.v, std::fabs(c.v) * 1e-12) << s.toStdString();
    }
}

TEST_F(W_StringsGerman, NumberTextsAndTrailingZeros)
{
    EXPECT_EQ(ZahlToStrDigits(2.5, 2, true), QStringLiteral("2.50"));
    EXPECT_EQ(ZahlToStrDigits(2.5, 2, false), QStringLiteral("2.5"));
    EXPECT_EQ(ZahlToStrFixed(1234.5, 2), QStringLiteral("1234.5")); // no thousands separator
    EXPECT_EQ(ZahlToStrFixed(3.0, 0), QStringLiteral("3"));
    EXPECT_EQ(TrimTrailingZeros(QStringLiteral("3.000"), false), QStringLiteral("3"));
    EXPECT_EQ(TrimTrailingZeros(QStringLiteral("3.000"), true), QStringLiteral("3.000"));
    // Zeros are cut only behind a decimal point; without one they are part of the value, and "100"
    // must not become "1".
    EXPECT_EQ(TrimTrailingZeros(QStringLiteral("100"), false), QStringLiteral("100"));
    // An empty text becomes "0", so the result can still be read as a number.
    EXPECT_EQ(TrimTrailingZeros(QString(), false), QStringLiteral("0"));
    // Zero is written without its unit, although "mm" and a blank were asked for.
    EXPECT_EQ(FixedToUnitStr(0, 2, true, false, QStringLiteral("mm")), QStringLiteral("0"));
    // Without a unit text the blank is dropped as well, so the number has no trailing space.
    EXPECT_EQ(FixedToUnitStr(1.5, 1, true, false, QString()), QStringLiteral("1.5"));
    EXPECT_EQ(FixedToUnitStr(1.5, 3, false, true, QStringLiteral("km")), QStringLiteral("1.500km"));
}

TEST_F(W_StringsGerman, ComplexRangesAndCaptions)
{
    // With both parts present, a unit puts the number in round brackets so that it applies to the
    // whole value. A zero real part is left out and the sign stays, as in "+j2Pa"; a zero
    // imaginary part leaves a plain number; zero altogether loses the unit too.
    EXPECT_EQ(ComplexToStr({1, -2}, 2, ut_SCI, false), QStringLiteral("1-j2"));
    EXPECT_EQ(ComplexToStr({1, 2}, 2, ut_Pressure, true), QStringLiteral("(1+j2) Pa"));
    EXPECT_EQ(ComplexToStr({0, 2}, 2, ut_Pressure, false), QStringLiteral("+j2Pa"));
    EXPECT_EQ(ComplexToStr({0, 0}, 2, ut_Pressure, false), QStringLiteral("0"));
    EXPECT_EQ(ComplexToStr({1500, 0}, 1, ut_Pressure, true), QStringLiteral("1.5e3 Pa")); // no prefix letters

    // The fourth argument puts blanks around the dots and before the units. Each end is scaled by
    // itself, hence "20 Hz" next to "20 kHz".
    EXPECT_EQ(RangeToStr({20, 20000}, 2, ut_Frequency, true, true), QStringLiteral("20 Hz ... 20 kHz"));
    EXPECT_EQ(RangeToStr({20, 20000}, 2, ut_Frequency, false, true), QStringLiteral("20Hz...20kHz"));
    // The last argument joins equal ends into one value. The trailing blank is the one that
    // normally precedes a unit, and ut_SCI has no symbol to follow it.
    EXPECT_EQ(RangeToStr({5, 5}, 2, ut_SCI, true, true), QStringLiteral("5 "));
    EXPECT_EQ(RangeToStr({5, 5}, 2, ut_SCI, false, false), QStringLiteral("5...5"));

    // The second argument replaces the unit by "Date". The last one decides whether the types
    // without a symbol show their name, SCI or ENG; without it they give an empty text and no
    // empty brackets.
    EXPECT_EQ(UnitBracketStr(ut_Frequency, false, ubt_Rect, false), QStringLiteral("[Hz]"));
    EXPECT_EQ(UnitBracketStr(ut_Frequency, false, ubt_Round, false), QStringLiteral("(Hz)"));
    EXPECT_EQ(UnitBracketStr(ut_Frequency, false, ubt_NoUnit, true), QString());
    EXPECT_EQ(UnitBracketStr(ut_Frequency, true, ubt_Round, false), QStringLiteral("(Date)"));
    EXPECT_EQ(UnitBracketStr(ut_SCI, false, ubt_Round, false), QString());
    EXPECT_EQ(UnitBracketStr(ut_Eng, false, ubt_Rect, true), QStringLiteral("[ENG]"));
    EXPECT_EQ(UnitBracketStr(ut_SCI, false, ubt_NoBracket, true), QStringLiteral("SCI"));
}

TEST(W_Strings, NamesOfQuantitiesAndEnumerations)
{
    EXPECT_EQ(UnitTypeName(ut_SCI), QString());
    EXPECT_EQ(UnitTypeName(ut_Eng), QString());
    EXPECT_EQ(UnitTypeName(ut_Distance), QStringLiteral("Distance"));
    EXPECT_EQ(UnitTypeName(ut_MechMass), QStringLiteral("Mass mechanical"));
    EXPECT_EQ(QuantityName(ut_MechConductance), QStringLiteral("Conductance mechanical"));
    // Scaling has no name of its own here; it shares that of the distance.
    EXPECT_EQ(QuantityName(ut_Scaling), QStringLiteral("Distance"));
    EXPECT_EQ(UnitSymbols[ut_Temperature], std::string("C"));
    // Walks the whole enumeration, so inserting or moving a type shows up here: prefixes belong to
    // the values 1 to 17 and to 38.
    for (int u = 0; u < UnitTypeCount; ++u)
        EXPECT_EQ(UnitTypeHasPrefix(TUnitTypes(u)), (u >= 1 && u <= 17) || u == 38) << u;
    EXPECT_EQ(BodeTypeName(btMag), QStringLiteral("Amplitude log"));
    EXPECT_EQ(BodeTypeName(btLevelPhase), QStringLiteral("Level dB + Phase"));
    EXPECT_EQ(AxisTypeName(dat_lig), QStringLiteral("ArSinh (lin-log)"));
    EXPECT_EQ(AxisTypeName(dat_Date), QStringLiteral("Date"));
    EXPECT_EQ(DomainTypeName(dom_Freq), QStringLiteral("Frequency"));
    EXPECT_EQ(dBLevelTypeText(dbl_Sound_Pressure, QStringLiteral(": ")),
              QStringLiteral("Sound pressure: 20log[p/(1.4*20uPa)]"));
    EXPECT_EQ(dBLevelTypeTextRef(dbl_Intensity_1m, QStringLiteral(" ")),
              QStringLiteral("Intensity at r=1m 10log[P/(4pi*1m2*1pW/m2*Ref)]"));
    EXPECT_EQ(BooleanToStr(true, true), QStringLiteral("true"));
    EXPECT_EQ(BooleanToStr(false, false), QStringLiteral("0"));
    // A number that is no known type raises EKTSystem instead of yielding an empty name, which
    // would look like ut_SCI.
    EXPECT_THROW(BodeTypeName(TBodeTypes(10)), EKTSystem);
    EXPECT_THROW(ValueToUnitStr(1, 1, TUnitTypes(44)), EKTSystem);
}

namespace {

// Builds a day number with the time of day as its fraction: 86400000 milliseconds make one day, so
// 12:00 adds 0.5. Adding is right only for day numbers from zero on, because before that the
// fraction counts away from zero.
double dt(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateToDateTime(QDate(y, mo, d)) + QTime(h, mi, s, ms).msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

TEST(W_Strings, DurationIsTheElapsedTime)
{
    // Years and months are counted by the calendar, and the rest as days and time. From 31 January
    // 2024 one month leads to 29 February, and one more day to 1 March: "1m, 1d". Here "m" is
    // months and "min" minutes. Parts that are zero are left out, so two equal times give an empty
    // text.
    const struct { double a, b; const char* expected; } cases[] = {
        // across a full hour: the elapsed two minutes, not "1h, 58min"
        {dt(2024, 3, 5, 10, 59), dt(2024, 3, 5, 11, 1), "2min"},
        {dt(2023, 12, 31, 23, 0), dt(2024, 1, 1, 1, 0), "2h"}, // across the year
        {dt(2024, 1, 31, 12, 0), dt(2024, 3, 1, 12, 0), "1m, 1d"},
        {dt(2020, 5, 1, 8, 0), dt(2023, 7, 3, 9, 30, 15, 250), "3y, 2m, 2d, 1h, 30min, 15s, 250ms"},
        {dt(2024, 3, 5, 11, 1), dt(2024, 3, 5, 10, 59), "2min"}, // either order
        {dt(2024, 3, 5, 11, 1), dt(2024, 3, 5, 11, 1), ""},
        {dt(2024, 3, 5, 0, 0), dt(2024, 3, 5, 0, 0, 0, 7), "7ms"},
    };
    for (const auto& c : cases) EXPECT_EQ(DurationStr(c.a, c.b), QString::fromUtf8(c.expected)) << c.expected;
    // NaN has no elapsed time and gives an empty text, not an error.
    EXPECT_EQ(DurationStr(NAN, 1), QString());
    // before 1899 the fraction is the time of day: -1.25 is 29 December 1899, 06:00
    EXPECT_EQ(DurationStr(-1.25, -1.5), QStringLiteral("6h"));
}

TEST(W_Strings, ResourceTextsKeepTheirSigns)
{
    // the sources are UTF-8: a degree or micro sign is one character, not two
    const QString t = ResStr("20 °C, 5 µm");
    EXPECT_EQ(t, QStringLiteral("20 \u00B0C, 5 \u00B5m"));
    // Eleven characters from thirteen UTF-8 bytes: the degree and the micro sign take two bytes
    // each, so reading the bytes one by one would give 13.
    EXPECT_EQ(t.size(), 11);
    EXPECT_EQ(ResStr(WStr::SPhysTemperature), QStringLiteral("The temperature %s \u00B0C lies below absolute zero"));
}

TEST(W_Strings, TextHelpers)
{
    // Each of the two characters becomes a blank of its own, so the length of the text and the
    // positions in it stay the same.
    EXPECT_EQ(CrLfToBlank(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(ReplaceCharsByBlank(QStringLiteral("a;b|c"), {';', '|'}), QStringLiteral("a b c"));
    // Without a list, blanks and tabs are removed everywhere, not just at the ends. A list
    // replaces this default, as the next line shows with '-'.
    EXPECT_EQ(RemoveChars(QStringLiteral(" a\tb c ")), QStringLiteral("abc"));
    EXPECT_EQ(RemoveChars(QStringLiteral("a-b_c"), {'-'}), QStringLiteral("ab_c"));
    EXPECT_TRUE(IsBlankStr(QStringLiteral(" \t ")));
    EXPECT_TRUE(IsBlankStr(QString()));
    // A line feed does not count as blank here, whereas TrimTail below does remove line ends.
    EXPECT_FALSE(IsBlankStr(QStringLiteral(" \n")));
    EXPECT_EQ(TrimTail(QStringLiteral(" a \r\n")), QStringLiteral(" a"));
    EXPECT_EQ(TrimSeparators(QStringLiteral(" ,a, b;| ")), QStringLiteral("a, b"));
    // Each run of white space becomes one fill character. With '_' the runs at both ends leave one
    // too; with a blank the ends are trimmed.
    EXPECT_EQ(CollapseWhiteSpace(QStringLiteral("  a \t\r\n b  "), QLatin1Char('_')), QStringLiteral("_a_b_"));
    EXPECT_EQ(CollapseWhiteSpace(QStringLiteral("  a \t b  "), QLatin1Char(' ')), QStringLiteral("a b"));
    EXPECT_EQ(CommaToPoint(QStringLiteral("1,5;2,5")), QStringLiteral("1.5;2.5"));
    // The outer quotes go and doubled quotes inside become single ones. A text whose quote is
    // never closed is returned with the quote in place.
    EXPECT_EQ(DequoteStr(QStringLiteral("  \"a \"\"b\"\"\"  ")), QStringLiteral("a \"b\""));
    EXPECT_EQ(DequoteStr(QStringLiteral("'x'")), QStringLiteral("x"));
    EXPECT_EQ(DequoteStr(QStringLiteral("\"open")), QStringLiteral("\"open"));
    EXPECT_EQ(DequoteStr(QStringLiteral(" plain ")), QStringLiteral("plain"));
    // The three dots count towards the limit: 6 leaves three letters. The eight letters stay whole
    // only from 11 on, which is 8 + 3; at 10 they are cut to seven. A limit of 0 means none, and
    // one below three still gives all three dots.
    EXPECT_EQ(ShortenWithEllipsis(QStringLiteral("abcdefgh"), 6), QStringLiteral("abc..."));
    EXPECT_EQ(ShortenWithEllipsis(QStringLiteral("abcdefgh"), 10), QStringLiteral("abcdefg..."));
    EXPECT_EQ(ShortenWithEllipsis(QStringLiteral("abcdefgh"), 11), QStringLiteral("abcdefgh"));
    EXPECT_EQ(ShortenWithEllipsis(QStringLiteral("abcdefgh"), 0), QStringLiteral("abcdefgh"));
    EXPECT_EQ(ShortenWithEllipsis(QStringLiteral("abcdefgh"), 2), QStringLiteral("..."));
    EXPECT_EQ(RepeatAnsiStr("ab", 3), QByteArray("ababab"));
    // A negative count gives an empty result, like a count of zero would.
    EXPECT_EQ(RepeatAnsiStr("ab", -1), QByteArray());
    QStringList l{QStringLiteral("x")};
    AddBlankLines(l, 2);
    EXPECT_EQ(l, (QStringList{QStringLiteral("x"), QStringLiteral(" "), QStringLiteral(" ")}));
    // Positions count from 1, which leaves 0 free for "not found"; searching for an empty text
    // also gives 0.
    EXPECT_EQ(LastPosStr(QStringLiteral(","), QStringLiteral("a,b,")), 4);
    EXPECT_EQ(LastPosStr(QString(), QStringLiteral("a")), 0);
    EXPECT_TRUE(IsBlankOrControlAt(QStringLiteral("a b"), 2));
    // Place 4 lies behind the three characters, and a place outside the text answers false.
    EXPECT_FALSE(IsBlankOrControlAt(QStringLiteral("a b"), 4));
    EXPECT_TRUE(SameTextStr(QStringLiteral("Hz"), QStringLiteral("hZ")));
    EXPECT_TRUE(StrIsEmpty(QString()));
    EXPECT_FALSE(PCharNotEmpty(nullptr));
}

TEST(W_Strings, SplittingAndTokens)
{
    QString left, right;
    // True splits at the last separator, false at the first: "a.b.c" becomes "a.b" and "c", while
    // " a = b = c " becomes "a" and "b = c". Both parts are trimmed.
    EXPECT_TRUE(SplitAtSeparator(QStringLiteral("a.b.c"), QStringLiteral("."), true, left, right));
    EXPECT_EQ(left, QStringLiteral("a.b"));
    EXPECT_EQ(right, QStringLiteral("c"));
    EXPECT_TRUE(SplitAtSeparator(QStringLiteral(" a = b = c "), QStringLiteral("="), false, left, right));
    EXPECT_EQ(left, QStringLiteral("a"));
    EXPECT_EQ(right, QStringLiteral("b = c"));
    // A separator at the very end counts as found. The right part must then be emptied, as it
    // still holds "b = c" from the call before.
    EXPECT_TRUE(SplitAtSeparator(QStringLiteral("a,"), QStringLiteral(","), true, left, right));
    EXPECT_EQ(right, QString());
    // Without a separator the answer is false, and the left part receives the whole trimmed text.
    EXPECT_FALSE(SplitAtSeparator(QStringLiteral(" abc "), QStringLiteral(";"), false, left, right));
    EXPECT_EQ(left, QStringLiteral("abc"));
    EXPECT_FALSE(SplitAtSeparator(QString(), QStringLiteral(";"), false, left, right));
    EXPECT_EQ(left, QString());

    // The new pieces are appended, so "old" has to survive. Inside quotes the comma does not
    // split, and doubled quotes stand for one.
    QStringList list{QStringLiteral("old")};
    EXPECT_TRUE(SplitQuotedList(QStringLiteral(" a, \"b, \"\"c\"\"\" ,d e"), &list, QLatin1Char(',')));
    EXPECT_EQ(list, (QStringList{QStringLiteral("old"), QStringLiteral("a"), QStringLiteral("b, \"c\""),
                                 QStringLiteral("d"), QStringLiteral("e")}));
    EXPECT_FALSE(SplitQuotedList(QStringLiteral("a"), nullptr, QLatin1Char(',')));

    QString buf = QStringLiteral(" 1 ;; 2 ");
    // The tokens are cut inside this buffer and the pointers refer into it, so buf must stay alive
    // and unchanged while they are in use.
    QChar* p = buf.data();
    QChar* rest = nullptr;
    const QString sep = QStringLiteral(";;");
    ASSERT_TRUE(NextPCharToken(p, rest, sep.constData()));
    // Reading "1" as a text of its own works only because the token ends where the separator
    // stood.
    EXPECT_EQ(QString(TrimPChar(p)), QStringLiteral("1"));
    // The remainder serves as both input and output, which is how a loop over all tokens would
    // call it. The last token still returns true; the call after it, at the end of the text,
    // returns false.
    ASSERT_TRUE(NextPCharToken(rest, rest, sep.constData()));
    EXPECT_TRUE(rest->isNull()); // no separator: rest is the end
    EXPECT_FALSE(NextPCharToken(rest, rest, sep.constData()));
    EXPECT_FALSE(NextPCharToken(buf.data(), rest, nullptr));
    QString blanks = QStringLiteral(" \t ");
    EXPECT_TRUE(IsBlankPChar(blanks.data()));
    EXPECT_TRUE(IsBlankPChar(nullptr));
}

// ---------------------------------------------------------------- parsing

namespace {

// For blank or refused texts the value is not compared, so the table writes 0 there.
struct ParseCase
{
    const char* text;
    TUnitTypes u;
    TInputFieldTypes result;
    double value; ///< when if_Value
};

} // namespace

TEST_F(W_StringsGerman, StrToUnitValueTable)
{
    // A lone letter is read by the rules of its quantity: "5m" is five metres but five
    // milliseconds, and "5k" is 5000 Hz but no mass. For areas and volumes the prefix is raised
    // with the unit: 2 cm2 is 2 times 0.01 squared, or 2e-4, and one square inch is 0.0254
    // squared, or 6.4516e-4. A comma followed by exactly three digits is refused as grouping,
    // unless the number starts with 0.
    const ParseCase cases[] = {
        {"3,5kHz", ut_Frequency, if_Value, 3500},
        {"3.5 kHz", ut_Frequency, if_Value, 3500},
        {"5k", ut_Frequency, if_Value, 5000},
        {"5kHz2", ut_Frequency, if_Err, 0},
        {"5z", ut_Frequency, if_Err, 0}, // inside "Hz", but no unit
        {"", ut_Frequency, if_Blank, 0},
        {"  \t", ut_Frequency, if_Blank, 0},
        {"0", ut_Frequency, if_Value, 0},
        {"12mm", ut_Distance, if_Value, 0.012},
        {"2 in", ut_Distance, if_Value, 5.08e-2},
        {"3FT", ut_Distance, if_Err, 0}, // unit words are case-sensitive
        {"5m", ut_Distance, if_Value, 5},
        {"5M", ut_Distance, if_Err, 0},
        {"5k", ut_Distance, if_Value, 5000},
        {"5u", ut_Distance, if_Value, 5e-6},
        {"5dm", ut_Distance, if_Value, 0.5},
        {"1,5 m", ut_Scaling, if_Value, 1.5},
        {"2cm2", ut_Area, if_Value, 2e-4},
        {"1km2", ut_Area, if_Value, 1e6},
        {"3um2", ut_Area, if_Value, 3e-12},
        {"1in2", ut_Area, if_Value, 6.4516e-4},
        {"1in3", ut_Volume, if_Value, 1.6387064e-5},
        {"1ft3", ut_Volume, if_Value, 0.028316846592},
        {"2L", ut_Volume, if_Value, 2e-3},
        {"2Liter", ut_Volume, if_Value, 2e-3},
        {"2t", ut_MechMass, if_Value, 2000},
        {"5g", ut_MechMass, if_Value, 5e-3},
        {"5k", ut_MechMass, if_Err, 0},
        {"5m", ut_Time, if_Value, 5e-3},
        {"5ms", ut_Time, if_Value, 5e-3},
        {"5ks", ut_Time, if_Err, 0},
        {"2.2k", ut_SCI, if_Value, 2200},
        {"47u", ut_SCI, if_Value, 4.7e-5},
        {"1e3", ut_SCI, if_Value, 1000},
        {"12abc", ut_SCI, if_Err, 0},
        {"--3", ut_SCI, if_Err, 0},
        {"+-3", ut_SCI, if_Err, 0},
        {"-", ut_SCI, if_Err, 0},
        {"+3", ut_SCI, if_Value, 3},
        {"-.5k", ut_SCI, if_Value, -500},
        {"k", ut_Frequency, if_Err, 0},
        {"1e400", ut_SCI, if_Err, 0},
        {"1e300T", ut_SCI, if_Err, 0}, // beyond the largest double
        {"5 %", ut_Percent, if_Value, 5},
        {"5pc", ut_Percent, if_Value, 5},
        {"90deg", ut_Degree, if_Value, 90},
        {"100W", ut_VAPower, if_Value, 100},
        {"2Tm", ut_ForceFactor, if_Value, 2},
        {"20C", ut_Temperature, if_Value, 20},
        {"3mm/N", ut_MechCompliance, if_Value, 3e-3},
        {"80gsm", ut_MassAreaDensity, if_Value, 0.08},
        {"4.7kohm", ut_Resistance, if_Value, 4700},
        {"10nF", ut_Capacitance, if_Value, 1e-8},
        // "," is the decimal point; a thousands-grouped text is refused, never read as 1
        {"1,000", ut_SCI, if_Err, 0},
        {"-12,500", ut_SCI, if_Err, 0},
        {"12,500kHz", ut_Frequency, if_Err, 0},
        {"1,000,000", ut_SCI, if_Err, 0},
        {"1,000.5", ut_SCI, if_Err, 0},
        {"0,500", ut_SCI, if_Value, 0.5}, // a leading zero is never grouped
        {"1,50", ut_SCI, if_Value, 1.5},
        {"1,0000", ut_SCI, if_Value, 1.0},
        {"1000,5", ut_SCI, if_Value, 1000.5},
    };
    for (const ParseCase& c : cases) {
        // A marker that no row expects, so the check below can tell that a blank or refused text
        // left the variable untouched.
        double v = -777;
        EXPECT_EQ(StrToUnitValue(QString::fromUtf8(c.text), c.u, false, v), c.result) << c.text;
        if (c.result == if_Value)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -777) << c.text; // untouched
    }
    double v = 0;
    ASSERT_EQ(StrToUnitValue(QStringLiteral("12mm"), ut_Distance, false, v), if_Value);
    EXPECT_EQ(v, 0.012); // the double nearest to 0.012, not 12 × 0.001
}

TEST(W_Strings, StrictParsingAndFactors)
{
    double v = 0;
    // The third argument makes the unit compulsory, and a prefix alone is not enough. For ut_SCI
    // there is no unit to ask for, so a plain "5" passes.
    EXPECT_EQ(StrToUnitValue(QStringLiteral("5"), ut_Distance, true, v), if_Err); // a unit is required
    EXPECT_EQ(StrToUnitValue(QStringLiteral("5k"), ut_Frequency, true, v), if_Err);
    EXPECT_EQ(StrToUnitValue(QStringLiteral("5kHz"), ut_Frequency, true, v), if_Value);
    EXPECT_EQ(v, 5000);
    EXPECT_EQ(StrToUnitValue(QStringLiteral("5"), ut_SCI, true, v), if_Value); // plain numbers stay plain
    // A missing unit text means the factor 1, while 0 reports a text that is no unit of this type.
    // "um" is a length and therefore 0 for an area.
    EXPECT_EQ(UnitTextFactor(QString(), ut_Distance, false), 1);
    EXPECT_EQ(UnitTextFactor(QStringLiteral("xyz"), ut_SCI, false), 1);
    EXPECT_EQ(UnitTextFactor(QStringLiteral("um"), ut_Area, false), 0);
    EXPECT_EQ(UnitTextFactor(QStringLiteral("k"), ut_Frequency, true), 0);
    // Exact comparison: one foot is 0.3048 m, and its square is 0.09290304.
    EXPECT_EQ(UnitTextFactor(QStringLiteral("ft2"), ut_Area, false), 0.09290304);
    // The prefix is cubed together with the metre: 1e-12 to the third power is 1e-36.
    EXPECT_DOUBLE_EQ(UnitTextFactor(QStringLiteral("pm3"), ut_Volume, false), 1e-36);
    // An unknown type gives the factor 0 here and does not raise, unlike the naming functions.
    EXPECT_EQ(UnitTextFactor(QStringLiteral("x"), TUnitTypes(99), false), 0);
}

TEST_F(W_StringsGerman, ReadUnitValueRaisesWithTheInput)
{
    EXPECT_DOUBLE_EQ(ReadUnitValue(QStringLiteral("12mm"), ut_Distance, false), 0.012);
    try {
        ReadUnitValue(QStringLiteral("12x"), ut_Frequency, false);
        // Reached only if nothing was raised; without it a call that accepted the text would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Formatting error of numerical value '12x'"));
    }
    try {
        ReadUnitValue(QStringLiteral("1'0"), ut_SCI, false);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The input is quoted in the message, so a quote inside it is doubled: 1'0 appears as
        // '1''0'.
        EXPECT_EQ(e.Message(), QStringLiteral("Formatting error of numerical value '1''0'"));
    }
    try {
        ReadUnitValue(QStringLiteral("  "), ut_SCI, false);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // A blank entry has a message of its own, as there is no text to quote.
        EXPECT_EQ(e.Message(), QStringLiteral("Entry is missing "));
    }
    EXPECT_THROW(ReadUnitValue(QStringLiteral("1,000"), ut_SCI, false), EConvertError);
    // With the last argument true, a blank entry is allowed and reads as 0.
    EXPECT_EQ(ReadUnitValue(QString(), ut_SCI, true), 0);

    double v = 5;
    EXPECT_TRUE(TryReadUnitValue(QStringLiteral(" "), ut_SCI, true, v));
    EXPECT_EQ(v, 0);
    // Set again before the refused calls, so that a 0 written by mistake would be noticed.
    v = 5;
    // The same blank text is now refused because blanks are not allowed, and v keeps its 5.
    EXPECT_FALSE(TryReadUnitValue(QStringLiteral(" "), ut_SCI, false, v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(TryReadUnitValue(QStringLiteral("x"), ut_SCI, true, v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(TryReadUnitValue(QStringLiteral("2k"), ut_SCI, false, v));
    EXPECT_EQ(v, 2000);
}

TEST_F(W_StringsGerman, PlainNumbers)
{
    EXPECT_EQ(StrToZahl(QStringLiteral(" 1.5e3 ")), 1500);
    EXPECT_EQ(StrToZahl(QStringLiteral("-.5")), -0.5);
    EXPECT_EQ(StrToZahl(QStringLiteral("5.")), 5);
    EXPECT_THROW(StrToZahl(QStringLiteral("1,5")), EConvertError); // files use "." only
    EXPECT_THROW(StrToZahl(QStringLiteral("abc")), EConvertError);
    EXPECT_THROW(StrToZahl(QString()), EConvertError);
    EXPECT_THROW(StrToZahl(QStringLiteral("1e999")), EConvertError);
    // A value too small for a double becomes 0, whereas one too large raises, as with "1e999"
    // above.
    EXPECT_EQ(StrToZahl(QStringLiteral("1e-999")), 0);
    // The second argument replaces the exception by the value NoValue.
    EXPECT_EQ(StrToZahl(QStringLiteral("abc"), true), WConst::NoValue);
    EXPECT_TRUE(std::isnan(StrToZahl(QStringLiteral("nan"))));
    EXPECT_EQ(StrToZahl(QStringLiteral("-INF")), -INFINITY);
    double v = 3;
    // An exponent without digits makes the whole text invalid; the leading 1 is not taken on its
    // own.
    EXPECT_FALSE(TryStrToZahl(QStringLiteral("1e"), v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(TryStrToZahl(QStringLiteral("2.25"), v));
    EXPECT_EQ(v, 2.25);
    EXPECT_TRUE(IsZahlText(QStringLiteral("+7")));
    EXPECT_FALSE(IsZahlText(QStringLiteral("7 7")));

    // every text reads to the double that the C library's reader (in the C
    // locale, whatever the program's) rounds it to: short and long, signed,
    // at the ends of the range and below it
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // Hard cases for rounding: 9007199254740993 is 2 to the power 53 plus 1, halfway between two
    // doubles, and goes to the even one, 9007199254740992. Others lie at the largest double or
    // among the smallest, which have fewer digits.
    const char* const exact[] = {"0.1", "+7.25", "-0", "1e-320", "4.9e-324", "2.2250738585072011e-308",
                                 "1.7976931348623157e308", "9007199254740993", "123.456e-7",
                                 "0.000000000000000000000000000000000000000000000000000000000000000000000001234567",
                                 "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899"};
    for (const char* t : exact) {
        double want = strtod_l(t, nullptr, c);
        // NaN equals nothing, so a result that was never written fails the comparison.
        double got = std::nan("");
        EXPECT_TRUE(TryStrToZahl(QString::fromLatin1(t), got)) << t;
        EXPECT_EQ(got, want) << t;
        // Needed for "-0", because -0.0 == 0.0 holds and the comparison above would miss a lost
        // sign.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << t;
    }
    EXPECT_THROW(StrToZahl(QStringLiteral("+1e999")), EConvertError);
    // One leading plus is accepted, as "+7.25" shows, but a second one is an error.
    EXPECT_THROW(StrToZahl(QStringLiteral("++1")), EConvertError);
    freelocale(c);

    EXPECT_TRUE(IsNumberText(QStringLiteral("  nan ")));
    // A looser check than StrToZahl: ".a" passes although it cannot be read as a number.
    EXPECT_TRUE(IsNumberText(QStringLiteral(".a")));
    EXPECT_FALSE(IsNumberText(QStringLiteral("-a")));
    EXPECT_FALSE(IsNumberText(QStringLiteral("INFINITY")));
    EXPECT_FALSE(IsNumberText(QString()));
    EXPECT_TRUE(StartsLikeNumber(QStringLiteral("-.5")));
    EXPECT_FALSE(StartsLikeNumber(QStringLiteral("-")));

    const QString t = QStringLiteral("a-1,5e+3.");
    // One entry per place, counted from 1. The comma at place 4 counts only because the flag is
    // set for it; the point at place 9, behind the exponent, does not count.
    const bool expected[] = {false, true, true, true, true, true, true, true, false};
    for (int i = 1; i <= t.size(); ++i) EXPECT_EQ(IsNumberCharAt(i, t, i == 4), expected[i - 1]) << i;
    EXPECT_FALSE(IsNumberCharAt(4, t, false));
    EXPECT_FALSE(IsNumberCharAt(0, t, true));
    EXPECT_FALSE(IsNumberCharAt(1, QStringLiteral("e5"), false)); // not at the first place
}

TEST(W_Strings, TrailingNumbers)
{
    // A minus directly before the digits belongs to the number: "3-4" gives "3" and -4. The letter
    // behind "3a" is skipped. If no number can be split off, the head receives the whole trimmed
    // text.
    const struct { const char* text; bool ok; const char* head; double value; } cases[] = {
        {"Array-12", true, "Array", -12},
        {"Line 3a", true, "Line ", 3},
        {"1e-5", true, "1e", -5},
        {"Pos 2.5e3", true, "Pos ", 2500},
        {"3-4", true, "3", -4},
        {" none ", false, "none", 0},
        {"v1.2.3", false, "v1.2.3", 0},
    };
    for (const auto& c : cases) {
        QString head;
        double v = 0;
        EXPECT_EQ(SplitTrailingNumber(QString::fromUtf8(c.text), head, v), c.ok) << c.text;
        EXPECT_EQ(head, QString::fromUtf8(c.head)) << c.text;
        // The value is compared only for a successful split.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    QString head;
    int32_t n = 0;
    EXPECT_TRUE(SplitTrailingInt(QStringLiteral("Speaker 12b"), head, n));
    EXPECT_EQ(head, QStringLiteral("Speaker "));
    EXPECT_EQ(n, 12);
    // Unlike SplitTrailingNumber, the integer form leaves the minus in the head: "Array-12" gives
    // "Array-" and 12, not -12.
    EXPECT_TRUE(SplitTrailingInt(QStringLiteral("Array-12"), head, n));
    EXPECT_EQ(head, QStringLiteral("Array-"));
    // 99999999999 is beyond the largest 32-bit integer, 2147483647, so the split is refused and
    // the head keeps the trimmed text with its digits.
    EXPECT_FALSE(SplitTrailingInt(QStringLiteral(" X99999999999 "), head, n));
    EXPECT_EQ(head, QStringLiteral("X99999999999"));
    EXPECT_FALSE(SplitTrailingInt(QStringLiteral("none"), head, n));
}

TEST(W_Strings, ListsBooleansVersionsHex)
{
    int32_t ints[2] = {0, 0};
    // The second argument is the room in the array. The third piece is not stored, and the result
    // counts the values written.
    EXPECT_EQ(StrToIntArray(QStringLiteral("1;2;3"), 2, ints, QStringLiteral(";")), 2);
    EXPECT_EQ(ints[1], 2);
    double z[4] = {0, 0, 0, 0};
    // The comma at the end does not open a fourth, empty piece, so three values are reported.
    EXPECT_EQ(StrToZahlArray(QStringLiteral(" 1.5 , -2 ,3e2,"), 4, z, QStringLiteral(",")), 3);
    EXPECT_EQ(z[2], 300);
    EXPECT_EQ(StrToZahlArray(QString(), 4, z, QStringLiteral(",")), 0);
    double y[3] = {9, 9, 9};
    EXPECT_THROW(StrToZahlArray(QStringLiteral("1,x,3"), 3, y, QStringLiteral(",")), EConvertError);
    // The pieces are stored as they are read, so after the exception the array is partly filled:
    // the first entry is new, the last still 9.
    EXPECT_EQ(y[0], 1); // read before the bad piece
    EXPECT_EQ(y[2], 9);
    EXPECT_THROW(StrToIntArray(QStringLiteral("1;2.5"), 2, ints, QStringLiteral(";")), EConvertError);
    // Missing components become 0, and pieces beyond the third are ignored.
    EXPECT_EQ(StrTo3Vector(QStringLiteral("1 2"), QStringLiteral(" ")), T3Vector(1, 2, 0));
    EXPECT_EQ(StrTo3Vector(QStringLiteral("1;2;3;4"), QStringLiteral(";")), T3Vector(1, 2, 3));

    // Three answers: 1 for true, 0 for false and -1 for anything else, an empty text included.
    // Letter case is ignored, and "1x" is accepted despite its tail.
    EXPECT_EQ(StrToBooleanCode(QStringLiteral("TRUE")), 1);
    EXPECT_EQ(StrToBooleanCode(QStringLiteral("1x")), 1);
    EXPECT_EQ(StrToBooleanCode(QStringLiteral("False")), 0);
    EXPECT_EQ(StrToBooleanCode(QStringLiteral("0")), 0);
    EXPECT_EQ(StrToBooleanCode(QStringLiteral("yes")), -1);
    EXPECT_EQ(StrToBooleanCode(QString()), -1);
    // With false, an unknown text quietly counts as false; with true it raises, as checked next.
    EXPECT_FALSE(StrToBoolean(QStringLiteral("yes"), false));
    try {
        StrToBoolean(QStringLiteral("yes"), true);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Formatting error false true"));
    }

    // Starts with nines, so a field that the reader left alone would show in the comparison.
    TVersionControlRecord r{9, 9, 9, 9};
    StrToVersionRec(QStringLiteral("1.4.2b17"), r);
    EXPECT_EQ(r, (TVersionControlRecord{1, 4, 2, 17}));
    StrToVersionRec(QStringLiteral(" 1.4.2 b17 "), r);
    EXPECT_EQ(r, (TVersionControlRecord{1, 4, 2, 17}));
    StrToVersionRec(QStringLiteral("2.0r3"), r);
    // The number behind "r" goes to the third field, the one behind "b" to the fourth. A field the
    // text does not mention becomes 0, here the 17 left from before.
    EXPECT_EQ(r, (TVersionControlRecord{2, 0, 3, 0}));
    StrToVersionRec(QString(), r);
    EXPECT_EQ(r, TVersionControlRecord{});
    EXPECT_THROW(StrToVersionRec(QStringLiteral("1.x"), r), EConvertError);

    // Two digits make one character: 41, 42 and 43 are the codes of A, B and C.
    EXPECT_EQ(HexToStr(QStringLiteral("414243")), QStringLiteral("ABC"));
    EXPECT_EQ(HexToStr(QStringLiteral("6a6B7")), QStringLiteral("jk")); // the odd tail is ignored
    EXPECT_THROW(HexToStr(QStringLiteral("4G")), EConvertError);
}

TEST(W_Strings, PreferredNumberSteps)
{
    // A value between two members moves to its neighbour in the direction of the step: 101 goes up
    // to 102 or down to 100. A step up raises the value itself, so -0.47 becomes -0.39. Huge
    // counts stop one member outside the decade: 47 ends at 120 or 8.2. Zero stays zero, and no
    // steps leave the value alone.
    const struct { int series; int n; double x; double expected; } iec[] = {
        {96, 1, 976, 1000},   {96, 2, 976, 1020},   {96, -1, 100, 97.6},  {12, 1, 0.47, 0.56},
        {12, 1, -0.47, -0.39}, {96, 1, 101, 102},   {96, -1, 101, 100},   {96, 1, 619, 634},
        {96, -1, 649, 634},   {96, 1, 0, 0},        {96, 0, 47, 47},      {12, 1000, 47, 120},
        {12, -1000, 47, 8.2}, {12, 1, 8.2e-9, 1e-8}, {96, 1, 6.34e3, 6.49e3},
    };
    for (const auto& c : iec) {
        // The step works in place, so the table's value is copied first.
        double x = c.x;
        StepIECSeries(c.series, c.n, x);
        EXPECT_DOUBLE_EQ(x, c.expected) << c.series << " " << c.n << " " << c.x;
    }
    double x = 950;
    StepLogSeries(true, 1, x);
    // 950 is no member of this series; one step up ends at 1000.
    EXPECT_DOUBLE_EQ(x, 1000);
    x = 1;
    StepLogSeries(false, -1, x);
    // Crossing a power of ten downwards changes the step width: below 1 the next member is 0.9.
    EXPECT_DOUBLE_EQ(x, 0.9);
    x = 0.56;
    StepIECSeries(12, 1, x);
    EXPECT_EQ(x, 0.68); // exactly the double of the written value
    x = NAN;
    StepLogSeries(true, 1, x);
    // NaN has no neighbours; the call must return and leave it as NaN.
    EXPECT_TRUE(std::isnan(x));
}
