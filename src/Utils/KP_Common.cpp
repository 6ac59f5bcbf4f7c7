#include "KP_Common.h"

#include <cmath>

TKPUnitTypes UnitType = kpu_Meter;

// ---------------------------------------------------------------- unit system

bool IsImperialUnits() { return UnitType == kpu_Feet; }

QString LengthUnitName(bool aSmall)
{
    const int i = IsImperialUnits() ? 1 : 0;
    return QString::fromLatin1(aSmall ? SmallLengthUnitNames[i] : LengthUnitNames[i]);
}

QString LengthUnitSymbol(bool aSmall)
{
    const int i = IsImperialUnits() ? 1 : 0;
    return QString::fromLatin1(aSmall ? SmallLengthUnitSymbols[i] : LengthUnitSymbols[i]);
}

double LengthToSI(double x) { return IsImperialUnits() ? x * WConst::Foot : x; }

double LengthFromSI(double x) { return IsImperialUnits() ? x / WConst::Foot : x; }

T3Vector VectorFromSI(const T3Vector& v) { return {LengthFromSI(v.x), LengthFromSI(v.y), LengthFromSI(v.z)}; }

double SmallLengthToSI(double x) { return IsImperialUnits() ? x * WConst::Inch : x * 0.01; }

double SmallLengthFromSI(double x) { return IsImperialUnits() ? x / WConst::Inch : x * 100; }

bool ConvertLengthUnits(TKPUnitTypes aTarget, TKPUnitTypes aSource, double& x)
{
    if (aTarget == aSource) return false;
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
