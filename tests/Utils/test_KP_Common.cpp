/*
 * Checks how numbers are turned into display text, how lengths move between the display unit and
 * SI, and how the installer's file picks the unit system. These paths meet in the global UnitType:
 * formatters and converters read it, and ReadInstallerDefaultUnits may set it. The tests therefore
 * assign UnitType before each group of calls.
 */
#include "KP_Common.h"
#include "KP_SettingsTestEnv.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

namespace {

class KP_Common_Units : public ::testing::Test
{
protected:
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType};
};

using KP_Common_Installer = KP_SettingsTest;

} // namespace

// LengthSIToStr converts from metres, so 3.048 becomes 10 ft, while LengthToStr takes a value
// already in the display unit and merely formats it. Forces and moments keep kN and kNm in both
// systems.
TEST_F(KP_Common_Units, FormattersFollowTheUnitSystemOnlyForLengthsAndMasses)
{
    UnitType = kpu_Feet;
    EXPECT_EQ(MassToStr(100), QStringLiteral("220.46 lb"));
    EXPECT_EQ(ForceToStr(1500), QStringLiteral("1.5 kN"));
    EXPECT_EQ(MomentToStr(2500), QStringLiteral("2.5 kNm"));
    EXPECT_EQ(LengthSIToStr(3.048), QStringLiteral("10 ft"));
    EXPECT_EQ(LengthToStr(2.25, true), QStringLiteral("2.25 ft"));
    UnitType = kpu_Meter;
    EXPECT_EQ(MassToStr(100), QStringLiteral("100 kg"));
    EXPECT_EQ(ForceToStr(1500), QStringLiteral("1.5 kN"));
    EXPECT_EQ(LengthSIToStr(3.048), QStringLiteral("3.05 m"));
    EXPECT_EQ(LengthToStr(2.5, false), QStringLiteral("2.5"));
    EXPECT_EQ(AngleToStr(-12.5), QStringLiteral("-12.5 deg"));
    // Delays come in seconds and are shown in milliseconds; the flag adds the unit.
    EXPECT_EQ(DelayToStr(0.0123, true), QStringLiteral("12.3 ms"));
    EXPECT_EQ(DelayToStr(0.001, false), QStringLiteral("1"));
    // The sign is dropped, so -6 reads as 6.
    EXPECT_EQ(LevelToStr(-6, true), QStringLiteral("6 dB"));
    EXPECT_EQ(LevelToStr(-6, false), QStringLiteral("6"));
}

TEST_F(KP_Common_Units, ConversionsBetweenDisplayUnitAndSI)
{
    UnitType = kpu_Meter;
    EXPECT_FALSE(IsImperialUnits());
    EXPECT_EQ(LengthToSI(2), 2);
    // Small lengths are centimetres in the metric system and inches in the imperial one: 150 cm is
    // 1.5 m, and further down 10 inches are 0.254 m.
    EXPECT_EQ(SmallLengthToSI(150), 1.5);
    EXPECT_EQ(SmallLengthFromSI(1.5), 150);
    EXPECT_EQ(LengthUnitName(false), QStringLiteral("Meter"));
    EXPECT_EQ(LengthUnitSymbol(true), QStringLiteral("cm"));

    UnitType = kpu_Feet;
    EXPECT_TRUE(IsImperialUnits());
    EXPECT_DOUBLE_EQ(LengthToSI(10), 3.048);
    EXPECT_DOUBLE_EQ(LengthFromSI(3.048), 10);
    EXPECT_DOUBLE_EQ(SmallLengthToSI(10), 0.254);
    EXPECT_DOUBLE_EQ(SmallLengthFromSI(0.254), 10);
    EXPECT_EQ(VectorFromSI(T3Vector(0.3048, 0, -0.6096)), T3Vector(1, 0, -2));
    EXPECT_EQ(LengthUnitName(true), QStringLiteral("Inch"));
    EXPECT_EQ(LengthUnitSymbol(false), QStringLiteral("ft"));

    double x = 10;
    // The target unit comes first and the source second. Equal units return false and leave x
    // alone; otherwise x is converted in place, here 10 ft to 3.048 m and back.
    EXPECT_FALSE(ConvertLengthUnits(kpu_Feet, kpu_Feet, x));
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(ConvertLengthUnits(kpu_Meter, kpu_Feet, x));
    EXPECT_DOUBLE_EQ(x, 3.048);
    EXPECT_TRUE(ConvertLengthUnits(kpu_Feet, kpu_Meter, x));
    EXPECT_DOUBLE_EQ(x, 10);

    EXPECT_EQ(LineBreakStr(tlbs_LF), QStringLiteral("\n"));
    EXPECT_EQ(LineBreakStr(tlbs_CR), QStringLiteral("\r"));
    EXPECT_EQ(LineBreakStr(tlbs_CRLF), QStringLiteral("\r\n"));
    // A value outside the enum falls back to CRLF.
    EXPECT_EQ(LineBreakStr(static_cast<TKPTextLineBreakStyle>(9)), QStringLiteral("\r\n"));
}

TEST_F(KP_Common_Installer, UnitsOfTheInstallerFile)
{
    const QDateTime t = QDateTime::currentDateTime();
    UnitType = kpu_Meter;
    EXPECT_FALSE(ReadInstallerDefaultUnits());   // no file
    EXPECT_EQ(UnitType, kpu_Meter);

    WriteInstallerFile("[DEFAULTS]\r\nUnits=imperial\r\n", t);
    QString name;
    EXPECT_TRUE(InstallerDefaultsFilename(name));
    EXPECT_EQ(name, GetExeFolder() + QStringLiteral("InstallerDefaults.ini"));
    EXPECT_TRUE(ReadInstallerDefaultUnits());
    EXPECT_EQ(UnitType, kpu_Feet);

    // Section, key and value ignore case, and blanks around the equals sign are accepted.
    WriteInstallerFile("[defaults]\nunits = METRIC\n", t);
    EXPECT_TRUE(ReadInstallerDefaultUnits());
    EXPECT_EQ(UnitType, kpu_Meter);

    UnitType = kpu_Feet;
    WriteInstallerFile("[DEFAULTS]\nUnits=Yards\n", t);
    // The result tells whether a value was found, not whether it was understood, so Yards returns
    // true and feet stay. An empty value or a key in another section counts as not found.
    EXPECT_TRUE(ReadInstallerDefaultUnits());   // a value, but no unit system
    EXPECT_EQ(UnitType, kpu_Feet);

    WriteInstallerFile("[DEFAULTS]\nUnits=\n", t);
    EXPECT_FALSE(ReadInstallerDefaultUnits());
    WriteInstallerFile("[Other]\nUnits=Metric\n", t);
    EXPECT_FALSE(ReadInstallerDefaultUnits());
    EXPECT_EQ(UnitType, kpu_Feet);
}
