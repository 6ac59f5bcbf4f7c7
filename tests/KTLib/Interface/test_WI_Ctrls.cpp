/*
 * Checks the functions behind number fields: reading typed text, writing a value back as text,
 * stepping it up and down, filtering single characters and explaining the field to the user. A
 * TWNPropRec carries unit, limits, step and blank handling into most of them, and the tests build
 * it with Field and then alter single members. Reading returns a TInputFieldTypes verdict and
 * delivers the number through a reference, while the spin functions return false when they cannot
 * step. Most tests run a table of named cases, and the name is printed when a case fails.
 */
#include "WI_Ctrls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Starts from the default properties and sets only unit and limits, so step, spin type and
// BlankAsZero keep their defaults unless a test changes them.
TWNPropRec Field(TUnitTypes u, double mn, double mx)
{
    TWNPropRec p = DefaultNumProp();
    p.UnitType = u;
    p.MM = {mn, mx};
    return p;
}

} // namespace

TEST(WI_Ctrls, ADistanceFieldReadsValuesWithUnits)
{
    struct TCase
    {
        const char* Name;
        const char* Text;
        TInputFieldTypes Error;
        double Value;
    };
    const TCase cases[] = {
        {"centimetres", "60cm", if_Value, 0.6},
        {"with a blank", "60 cm", if_Value, 0.6},
        {"decimal comma", "0,6m", if_Value, 0.6},
        {"bare number in metres", "0.6", if_Value, 0.6},
        {"feet", "6ft", if_Value, 1.8288},
        {"inches", "6in", if_Value, 0.1524},
        {"two signs", "--1", if_Err, 0},
        {"a lone sign", "-", if_Err, 0},
        {"unknown unit", "6yd", if_Err, 0},
        {"empty", "  ", if_Blank, 0},
        {"below the minimum", "-1m", if_OverflowMin, -1},
        {"above the maximum", "2km", if_OverflowMax, 2000},
    };
    // The limits apply to the converted value in metres: "2km" becomes 2000 and exceeds 100, while
    // "6ft" becomes 6 * 0.3048 = 1.8288 and fits.
    const TWNPropRec p = Field(ut_Distance, 0, 100);
    for (const TCase& c : cases) {
        // The odd start value shows that the function really writes its result: unreadable text
        // must turn -99 into 0, and an out-of-range entry must still deliver its number, such as
        // -1 for "-1m".
        double v = -99;
        EXPECT_EQ(InterpretRealNumber(QString::fromUtf8(c.Text), p, v), c.Error) << c.Name;
        // For a blank field only the verdict is checked; what v holds then is left open.
        if (c.Error != if_Blank) {
            EXPECT_NEAR(v, c.Value, 1e-12) << c.Name;
        }
    }
    // With BlankAsZero an empty text is a valid entry of 0 and no longer if_Blank.
    TWNPropRec blankZero = p;
    blankZero.BlankAsZero = true;
    double v = -1;
    EXPECT_EQ(InterpretRealNumber(QString(), blankZero, v), if_Value);
    EXPECT_EQ(v, 0);
    // limits never set: every value but 0 is out of range
    EXPECT_EQ(InterpretRealNumber(QStringLiteral("1"), DefaultNumProp(), v), if_OverflowMax);
}

TEST(WI_Ctrls, AnIntegerFieldReadsWholeNumbers)
{
    struct TCase
    {
        const char* Name;
        const char* Text;
        TInputFieldTypes Error;
    };
    const TCase cases[] = {{"plain", " 42 ", if_Value}, {"fraction", "4.5", if_Err}, {"letters", "4k", if_Err},
                           {"empty", "", if_Blank},      {"low", "-3", if_OverflowMin}, {"high", "101", if_OverflowMax}};
    const TWNPropRec p = Field(ut_SCI, 0, 100);
    for (const TCase& c : cases) {
        int32_t v = 0;
        // Only the verdict is compared here; v just receives the number.
        EXPECT_EQ(InterpretIntegerNumber(QString::fromUtf8(c.Text), p, v), c.Error) << c.Name;
    }
}

TEST(WI_Ctrls, TheShownTextReadsBackAsTheValue)
{
    struct TCase
    {
        const char* Name;
        TUnitTypes Unit;
        double Value;
    };
    const TCase cases[] = {{"distance below a metre", ut_Distance, 0.6},  {"distance", ut_Distance, 12.5},
                           {"kilometres", ut_Distance, 2500},             {"frequency", ut_Frequency, 1600},
                           {"time", ut_Time, 0.025},                     {"mass", ut_MechMass, 0.6},
                           {"plain number", ut_SCI, 1500},                {"engineering", ut_Eng, 0.0016},
                           {"negative", ut_Distance, -3.25}};
    for (const TCase& c : cases) {
        // The limits are far wider than the values in the table, so a failure points to the text
        // or its unit and not to the range.
        TWNPropRec p = Field(c.Unit, -1e6, 1e6);
        const QString text = NumberToEditText(c.Value, p, false);
        double v = 0;
        EXPECT_EQ(InterpretRealNumber(text, p, v), if_Value) << c.Name << " " << text.toStdString();
        // The tolerance grows with the value, as the text holds a limited number of digits: 2500
        // may be off by 2.5e-6.
        EXPECT_NEAR(v, c.Value, std::fabs(c.Value) * 1e-9) << c.Name << " " << text.toStdString();
    }
    TWNPropRec p = Field(ut_SCI, 0, 10);
    EXPECT_EQ(NumberToEditText(2.5, p, true), QStringLiteral("2"));   // halves to even
    // Whole-number text is capped at the largest 32-bit integer. The field's own maximum of 10
    // does not limit the text.
    EXPECT_EQ(NumberToEditText(1e12, p, true), QStringLiteral("2147483647"));
    // This is the counterpart of reading a blank as zero: 0 is shown as an empty text.
    p.BlankAsZero = true;
    EXPECT_EQ(NumberToEditText(0, p, false), QString());
}

TEST(WI_Ctrls, SpinningSnapsToTheStepAndMovesByOne)
{
    struct TCase
    {
        const char* Name;
        TSpinTypes Spin;
        const char* Text;
        int Direction;
        bool Big;
        double Result;
    };
    // The value is first rounded to a multiple of the step, halves away from zero, and then moved
    // by one step. With step 1, 2.5 becomes 3 and goes to 4 or 2; -2.5 becomes -3 and goes to -2
    // or -4. A big linear step is 10, so 3 snaps to 0 and goes to 10, and 8 snaps to 10 and goes
    // to 0. In log mode 1001 has step 10, snaps to 1000 and goes to 1010 or 990.
    const TCase cases[] = {
        {"linear up from a half", sed_lin, "2.5", +1, false, 4},
        {"linear down from a half", sed_lin, "2.5", -1, false, 2},
        {"linear up from a negative half", sed_lin, "-2.5", +1, false, -2},
        {"linear down from a negative half", sed_lin, "-2.5", -1, false, -4},
        {"linear big step", sed_lin, "3", +1, true, 10},
        {"linear big step from near one", sed_lin, "8", -1, true, 0},
        {"log below one", sed_log, "0.6", +1, false, 0.601},
        {"log below one, big", sed_log, "0.6", +1, true, 0.61},
        {"log at a power of ten", sed_log, "1000", +1, false, 1001},
        {"log above a power of ten", sed_log, "1001", +1, false, 1010},
        {"log down above a power of ten", sed_log, "1001", -1, false, 990},
        {"blank linear starts at the step", sed_lin, "", +1, false, 2},
        {"blank log starts at the minimum", sed_log, "", +1, false, 0.01001},
        {"below the minimum starts there", sed_lin, "-50", +1, false, -9},
        {"kept within the maximum", sed_lin, "1999.5", +1, false, 2000},
    };
    for (const TCase& c : cases) {
        // The lower limit of -10 is where "-50" is put before it steps to -9. A blank log field
        // starts at 0.01 instead and goes to 0.01001.
        TWNPropRec p = Field(ut_SCI, -10, 2000);
        p.SpinType = c.Spin;
        double v = 0;
        ASSERT_TRUE(SpinRealNumber(QString::fromUtf8(c.Text), p, c.Direction, c.Big, v)) << c.Name;
        EXPECT_NEAR(v, c.Result, 1e-12) << c.Name;
    }
    double v = 0;
    // Text that cannot be read gives no value to step from, so the function reports false.
    EXPECT_FALSE(SpinRealNumber(QStringLiteral("abc"), Field(ut_SCI, 0, 10), 1, false, v));
    TWNPropRec noStep = Field(ut_SCI, 0, 10);
    // Snapping needs a step to round to, so a step of 0 is refused as well.
    noStep.SpinLinStep = 0;
    EXPECT_FALSE(SpinRealNumber(QStringLiteral("1"), noStep, 1, false, v));
    // The log step is a thousandth of the next power of ten at or above the value: 0.6 counts up
    // to 1 and gives 0.001, 1000 is itself a power and gives 1, 1001 counts up to 10000 and gives
    // 10.
    EXPECT_EQ(LogSpinStep(0.6, false), 0.001);
    EXPECT_EQ(LogSpinStep(1000, false), 1);
    EXPECT_EQ(LogSpinStep(1001, false), 10);
    // Zero lies below every power of ten, so it has no log step and yields 0.
    EXPECT_EQ(LogSpinStep(0, false), 0);
}

TEST(WI_Ctrls, IntegerFieldsSpinByWholeSteps)
{
    struct TCase
    {
        const char* Name;
        double Step;
        const char* Text;
        int Direction;
        bool Big;
        double Result;
    };
    // Whole fields move by at least 1, so a step of 0.2 takes 5 to 4. The big step adds 10 without
    // snapping, 5 to 15. A blank starts at 1 and goes to 2, and 500 is brought down to the maximum
    // of 100 before it steps to 99.
    const TCase cases[] = {{"by one", 1, "5", +1, false, 6},    {"configured step", 5, "5", +1, false, 10},
                           {"step below one", 0.2, "5", -1, false, 4}, {"big step", 1, "5", +1, true, 15},
                           {"blank", 1, "", +1, false, 2},          {"limited", 1, "100", +1, false, 100},
                           {"above the maximum", 1, "500", -1, false, 99}};
    for (const TCase& c : cases) {
        TWNPropRec p = Field(ut_SCI, 0, 100);
        p.SpinLinStep = c.Step;
        double v = 0;
        ASSERT_TRUE(SpinIntegerNumber(QString::fromUtf8(c.Text), p, c.Direction, c.Big, v)) << c.Name;
        EXPECT_EQ(v, c.Result) << c.Name;
    }
}

TEST(WI_Ctrls, FieldsTakeTheCharactersOfTheirQuantity)
{
    struct TCase
    {
        const char* Name;
        TUnitTypes Unit;
        bool Integer;
        // Both strings are sets of characters tried one at a time, not entries: "60cm6in" stands
        // for the digits and letters it contains.
        const char* Taken;
        const char* Refused;
    };
    const TCase cases[] = {
        // a decimal point, comma or exponent stands in an integer field, to be refused whole
        {"integer", ut_SCI, true, "0123456789+-\b.,eE", "kmMc "},
        {"plain number", ut_SCI, false, "0.5e-3kMGTmunpE,", "cigLft "},
        {"distance", ut_Distance, false, "60cm6in", "ftdg"},
        {"area", ut_Area, false, "ci", "Lg"},
        {"volume", ut_Volume, false, "Lci", "g"},
        {"mass", ut_MechMass, false, "kg", "tc"},
    };
    for (const TCase& c : cases) {
        for (const char* t = c.Taken; *t; ++t)
            EXPECT_TRUE(IsValidNumberChar(QLatin1Char(*t), c.Unit, c.Integer)) << c.Name << " '" << *t << "'";
        for (const char* r = c.Refused; *r; ++r)
            EXPECT_FALSE(IsValidNumberChar(QLatin1Char(*r), c.Unit, c.Integer)) << c.Name << " '" << *r << "'";
    }
    // An upper-case letter counts as a sign of Caps Lock only while the second argument is false.
    // A digit has no case and tells nothing.
    EXPECT_TRUE(CapsLockLikelyOn(QLatin1Char('F'), false));
    EXPECT_FALSE(CapsLockLikelyOn(QLatin1Char('F'), true));
    EXPECT_FALSE(CapsLockLikelyOn(QLatin1Char('5'), false));
}

TEST(WI_Ctrls, TheInformationWindowExplainsTheField)
{
    TWNPropRec p = Field(ut_Distance, 0, 50);
    // The lines come in a fixed order: a blank, the title, a rule, a blank, then the error text at
    // index 4. Of the hint, only the part after the bar appears as the parameter.
    const QStringList lines = EditPropertyLines(EditPropertyTitle(QStringLiteral("Position"), QStringLiteral("Height")),
                                                EditErrorText(if_OverflowMax, QStringLiteral("max 50 m")),
                                                QStringLiteral("Height|Height above the floor"), kte_Real, p);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"", "Position - Height", "------------------", ""}));
    EXPECT_EQ(lines[4], QStringLiteral("Entered values are out of range  --> max 50 m"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Parameter: Height above the floor")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Format: Distance, m")));
    EXPECT_TRUE(lines.contains(QStringLiteral("   0.6m, 60cm, 600mm, 6um, or inches 6in.")));
    EXPECT_EQ(lines.last(), QStringLiteral("Default unit is meter: SCI  (1.6e-6, 1.6e-3, 1.6, 1.6e3, 1.6e6,..)"));

    // Empty title, error and hint drop their sections entirely, leaving the range and the advice
    // for whole numbers.
    const QStringList ints = EditPropertyLines(QString(), QString(), QString(), kte_Integer, Field(ut_SCI, 1, 16));
    EXPECT_EQ(ints, (QStringList{"", "Range: 1 ... 16", "", "Enter integer numbers such as 1, 2, 100, etc."}));
    // A plain text field has nothing to explain, even though p carries a unit and limits.
    EXPECT_TRUE(EditPropertyLines(QString(), QString(), QString(), kte_Plain, p).isEmpty());
    EXPECT_EQ(EditPropertyMessage(QString(), QString(), true),
              QStringLiteral("This field is disregarded because of ambiguous data. Enter a value or press F4 to "
                             "toggle state"));
    // A valid entry has no error text, whatever limit text is passed along.
    EXPECT_EQ(EditErrorText(if_Value, QStringLiteral("ignored")), QString());

    // the labels' key letters are not part of the title
    EXPECT_EQ(EditPropertyTitle(QString(), QStringLiteral("&Magnification factor")),
              QStringLiteral("Magnification factor"));
    // A doubled ampersand stands for one real "&", while a single one is dropped, even at the end
    // of the text as in "Time&".
    EXPECT_EQ(EditPropertyTitle(QStringLiteral("Gain && &Delay"), QStringLiteral("Time&")),
              QStringLiteral("Gain & Delay - Time"));
}
