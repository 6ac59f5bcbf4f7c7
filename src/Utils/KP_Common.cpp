/*
 * Keeps one global unit system and makes the length conversions and texts follow it. The
 * conversions read that global on each call, so a value converted before a switch and one
 * converted after it are in different units. ConvertLengthUnits is the exception: it takes both
 * systems as arguments. The formatters build on the conversions and round only the text, not the
 * value.
 */
#include "KP_Common.h"

#include "KP_ResStr.h"
#include "Platform/IniFile.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_Strings.h"

#include <QFileInfo>

#include <cmath>

namespace {
} // namespace

TKPUnitTypes UnitType = kpu_Meter;

// ---------------------------------------------------------------- unit system

bool IsImperialUnits() { return UnitType == kpu_Feet; }

// Only the global changes here; no stored distance is touched. Numbers held in the old unit need
// ConvertLengthUnits with the old and new system, so keep the old one before calling.
bool ApplyUnitChoice(TKPUnitTypes aChosen)
{
    if (aChosen == UnitType) return false;
    UnitType = aChosen;
    return true;
}

QString LengthUnitName(bool aSmall)
{
    // The index must match the order of the word tables: 0 metric, 1 imperial.
    const int i = IsImperialUnits() ? 1 : 0;
    return ResStr(aSmall ? SmallLengthUnitNames[i] : LengthUnitNames[i]);
}

QString LengthUnitSymbol(bool aSmall)
{
    const int i = IsImperialUnits() ? 1 : 0;
    return ResStr(aSmall ? SmallLengthUnitSymbols[i] : LengthUnitSymbols[i]);
}

double LengthToSI(double x) { return IsImperialUnits() ? x * WConst::Foot : x; }

double LengthFromSI(double x) { return IsImperialUnits() ? x / WConst::Foot : x; }

T3Vector VectorFromSI(const T3Vector& v) { return {LengthFromSI(v.x), LengthFromSI(v.y), LengthFromSI(v.z)}; }

double SmallLengthToSI(double x) { return IsImperialUnits() ? x * WConst::Inch : x * 0.01; }

double SmallLengthFromSI(double x) { return IsImperialUnits() ? x / WConst::Inch : x * 100; }

bool ConvertLengthUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, double& x)
{
    if (aTarget == aSource) return false;
    // The systems differ here, so a metre target means x is in feet: 10 ft becomes 3.048 m.
    if (aTarget == kpu_Meter)
        x *= WConst::Foot;
    else
        x /= WConst::Foot;
    return true;
}

QString LineBreakStr(TKPTextLineBreakStyle aStyle)
{
    switch (aStyle) {
    case tlbs_LF: return QStringLiteral("\n");
    case tlbs_CR: return QStringLiteral("\r");
    default: return QStringLiteral("\r\n");
    }
}

// ---------------------------------------------------------------- installer default

bool InstallerDefaultsFilename(QString& aName)
{
    // The name is filled in even when the result is false.
    aName = GetExeFolder() + ResStr(KPStr::SInstallerDefaultsFile);
    return QFileInfo(aName).isFile();
}

bool ReadInstallerDefaultUnits()
{
    QString name;
    if (!InstallerDefaultsFilename(name)) return false;
    const auto ini = CreateIniFile(name);
    const QString units = ini->ReadString(ResStr(KPStr::SInstallerSection), ResStr(KPStr::SInstallerUnits), QString());
    if (units.compare(ResStr(KPStr::SInstallerMetric), Qt::CaseInsensitive) == 0)
        UnitType = kpu_Meter;
    else if (units.compare(ResStr(KPStr::SInstallerImperial), Qt::CaseInsensitive) == 0)
        UnitType = kpu_Feet;
    // True means a non-empty entry was found, not that it was recognised: an unknown word also
    // returns true but leaves UnitType as it was.
    return !units.isEmpty();
}

// ---------------------------------------------------------------- formatters

namespace {

QString fixed2(double x) { return ZahlToStrFixed(x, 2); }

QString withSuffix(double x, bool aWithUnit, const char* aSuffix)
{
    return aWithUnit ? fixed2(x) + ResStr(aSuffix) : fixed2(x);
}

} // namespace

QString LengthSIToStr(double x) { return fixed2(LengthFromSI(x)) + QLatin1Char(' ') + LengthUnitSymbol(false); }

// Converts nothing: a value in metres passed here under imperial units would be labelled as feet.
// LengthSIToStr takes metres.
QString LengthToStr(double x, bool aWithUnit)
{
    return aWithUnit ? fixed2(x) + QLatin1Char(' ') + LengthUnitSymbol(false) : fixed2(x);
}

QString ForceToStr(double x) { return fixed2(x * 0.001) + ResStr(KPStr::SSuffixkN); }

QString MomentToStr(double x) { return fixed2(x * 0.001) + ResStr(KPStr::SSuffixkNm); }

QString MassToStr(double x)
{
    // The input is in kilograms under both systems: 10 gives about 22.05 in pounds.
    if (IsImperialUnits()) return fixed2(x / WConst::Pound) + ResStr(KPStr::SSuffixlb);
    return fixed2(x) + ResStr(KPStr::SSuffixkg);
}

QString AngleToStr(double x) { return fixed2(x) + ResStr(KPStr::SSuffixdeg); }

QString DelayToStr(double x, bool aWithUnit) { return withSuffix(x * 1000, aWithUnit, KPStr::SSuffixms); }

// The sign is lost, so -6 and 6 give the same text.
QString LevelToStr(double x, bool aWithUnit) { return withSuffix(std::fabs(x), aWithUnit, KPStr::SSuffixdB); }
