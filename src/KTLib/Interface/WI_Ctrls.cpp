/*
 * Holds the rules of number edit fields apart from any control: reading text into a value, writing
 * a value as text, spinning, filtering typed characters and composing the texts shown to the user.
 * The functions keep no state; unit, range, decimals and spin settings come in through TWNPropRec.
 * The spin functions read the text with the Interpret functions, continue from the limit when it
 * is out of range and give up when it is no number.
 */
#include "WI_Ctrls.h"

#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_ResStr.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

/// k times ten to the power e, with a division for negative powers so that
/// decimal steps ("0.601") come out as near as a double gets.
double ScaledPow10(double k, int e)
{
    // 601 / 1000 is rounded once, as 1000 is exact in a double; 601 * 0.001 would add the error of
    // 0.001 itself.
    return e >= 0 ? k * std::pow(10.0, e) : k / std::pow(10.0, -e);
}

double Clamp(double v, const TMinMaxRec& r)
{
    // Crossed limits are allowed, unlike with std::clamp: the upper one then wins. NaN passes
    // through, as both comparisons fail.
    if (v < r.min) v = r.min;
    if (v > r.max) v = r.max;
    return v;
}

/// The exponent of the next power of ten at or above v (a fractional part
/// up to 1e-15 counts as none).
int NextDecade(double v)
{
    // v must be greater than 0. 250 gives 3, 100 gives 2 and 0.05 gives -1.
    const double e = std::log10(v);
    const double f = std::floor(e);
    return static_cast<int>(e - f <= 1e-15 ? f : f + 1);
}

void AppendSplit(QStringList& aLines, const QString& aText)
{
    aLines << aText.split(QStringLiteral("\r\n"));
}

} // namespace

TWNPropRec DefaultNumProp()
{
    TWNPropRec p;
    p.UnitType = ut_SCI;
    // This range holds the single value 0: until the caller sets MM, an entry of 5 is reported as
    // if_OverflowMax.
    p.MM = {0, 0};
    p.Deci = 3;
    p.BlankAsZero = false;
    p.SpinType = sed_lin;
    p.SpinLogMin = 0.01;
    p.SpinLinStep = 1.0;
    return p;
}

// The result code tells what aValue holds: the typed number, even when it is out of range, 0 on an
// error, and the caller's old value for a blank that is not allowed.
TInputFieldTypes InterpretRealNumber(const QString& aText, const TWNPropRec& aProp, double& aValue)
{
    double v = 0;
    switch (StrToUnitValue(aText, aProp.UnitType, false, v)) {
    case if_Value:
        aValue = v;
        if (v < aProp.MM.min) return if_OverflowMin;
        if (v > aProp.MM.max) return if_OverflowMax;
        return if_Value;
    case if_Blank:
        if (!aProp.BlankAsZero) return if_Blank;
        aValue = 0;
        return if_Value;
    default: aValue = 0; return if_Err;
    }
}

// Unlike the real version, this one leaves aValue untouched on if_Err. A number out of range is
// still stored, so the caller can show it.
TInputFieldTypes InterpretIntegerNumber(const QString& aText, const TWNPropRec& aProp, int32_t& aValue)
{
    const QString t = aText.trimmed();
    if (t.isEmpty()) {
        if (!aProp.BlankAsZero) return if_Blank;
        aValue = 0;
        return if_Value;
    }
    int32_t n = 0;
    if (!TryStrToInt(t, n)) return if_Err;
    aValue = n;
    if (n < aProp.MM.min) return if_OverflowMin;
    if (n > aProp.MM.max) return if_OverflowMax;
    return if_Value;
}

QString NumberToEditText(double aValue, const TWNPropRec& aProp, bool aIsInteger)
{
    // The counterpart of reading a blank as 0: the empty text written here is read back as 0.
    if (aProp.BlankAsZero && aValue == 0) return {};
    if (aIsInteger) {
        // NaN and infinities become 0. The clamp comes before the rounding, so 1e12 gives
        // 2147483647 and the text stays within 32 bits.
        double v = std::isfinite(aValue) ? aValue : 0.0;
        v = std::clamp(v, -2147483647.0, 2147483647.0);
        return QString::number(RoundHalfEven(v));
    }
    return ValueToUnitStr(aValue, aProp.Deci, aProp.UnitType).trimmed();
}

double LogSpinStep(double v, bool aBigStep)
{
    if (!(v > 0) || !std::isfinite(v)) return 0;
    // The step lies three decades below the next power of ten, or two for a big step: 250 moves by
    // 1 or 10, and 100 by 0.1 or 1. Zero means that no step exists.
    return ScaledPow10(1, NextDecade(v) - (aBigStep ? 2 : 3));
}

// Finds a start value, rounds it to a whole number of steps and moves one step up or down. On
// false aValue is unchanged.
bool SpinRealNumber(const QString& aText, const TWNPropRec& aProp, int aDirection, bool aBigStep, double& aValue)
{
    const bool log = aProp.SpinType == sed_log;
    double v = 0;
    if (aText.trimmed().isEmpty()) {
        // A blank field starts at this value and still moves: with a linear step of 1, up gives 2
        // if the range allows it.
        v = log ? aProp.SpinLogMin : aProp.SpinLinStep;
    } else {
        switch (InterpretRealNumber(aText, aProp, v)) {
        case if_Value: break;
        case if_OverflowMin: v = aProp.MM.min; break;
        case if_OverflowMax: v = aProp.MM.max; break;
        default: return false;
        }
    }
    // Zero has no decade to take a step from. The clamp that follows may bring back zero, which
    // the log branch then refuses.
    if (log && std::fabs(v) < 1e-100) v = aProp.SpinLogMin;
    v = Clamp(v, aProp.MM);
    const double sign = v < 0 ? -1.0 : 1.0;
    const double a = std::fabs(v);
    const int dir = aDirection < 0 ? -1 : 1;
    double r = 0;
    try {
        if (log) {
            if (!(a > 0) || !std::isfinite(a)) return false;
            const int e = NextDecade(a) - (aBigStep ? 2 : 3); // the step is 10^e
            // Counting in whole steps keeps the digits clean: 0.6 is 600 steps of 0.001, and up
            // gives 601 / 1000 = 0.601. The sign is applied before dir, so -0.6 goes up to -0.599.
            const int64_t n = RoundHalfAway(ScaledPow10(a, -e));
            r = ScaledPow10(sign * static_cast<double>(n) + dir, e);
        } else {
            const double h = aProp.SpinLinStep * (aBigStep ? 10 : 1);
            if (!(h > 0) || !std::isfinite(h)) return false;
            // Values between steps are pulled onto the grid: with a step of 5, 7 counts as 1 step,
            // so up gives 10 and down gives 0.
            const int64_t n = RoundHalfAway(a / h);
            r = (sign * static_cast<double>(n) + dir) * h;
        }
    } catch (const Exception&) {
        return false; // no step fits the value
    }
    // Tested before the clamp, which would turn an infinity into a limit and hide the failure.
    if (!std::isfinite(r)) return false;
    aValue = Clamp(r, aProp.MM);
    return true;
}

bool SpinIntegerNumber(const QString& aText, const TWNPropRec& aProp, int aDirection, bool aBigStep,
                       double& aValue)
{
    try {
        const double lo = static_cast<double>(RoundHalfEven(aProp.MM.min));
        const double hi = static_cast<double>(RoundHalfEven(aProp.MM.max));
        // A step that rounds to less than 1 becomes 1, so that a spin moves the value.
        const int64_t step = std::max<int64_t>(1, RoundHalfEven(aProp.SpinLinStep));
        double v = 0;
        if (aText.trimmed().isEmpty()) {
            v = static_cast<double>(RoundHalfEven(aProp.SpinLinStep));
        } else {
            int32_t n = 0;
            switch (InterpretIntegerNumber(aText, aProp, n)) {
            case if_Value: v = n; break;
            case if_OverflowMin: v = lo; break;
            case if_OverflowMax: v = hi; break;
            default: return false;
            }
        }
        // The step is added without a grid: 7 with a step of 5 goes up to 12. Calculating in
        // double lets 2147483647 + 1 exist until the clamp brings it back into range.
        v += (aDirection < 0 ? -1.0 : 1.0) * static_cast<double>(step) * (aBigStep ? 10 : 1);
        aValue = Clamp(v, {lo, hi});
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool IsValidNumberChar(QChar c, TUnitTypes aUnit, bool aIsInteger)
{
    const char16_t u = c.unicode();
    if (u < 32) return true; // backspace and the control keys of copy, paste and undo
    if (IsDigitChar(c) || c == QLatin1Char('+') || c == QLatin1Char('-')) return true;
    // The casts below keep the low byte alone, so other characters have to stop here: U+012E would
    // be cut to 0x2E and pass as a point.
    if (u > 127) return false;
    // the decimal point (also as a comma) and the exponent: an integer field
    // takes them as well, so that "2.5" or "1e3" stands as typed and is
    // refused whole; dropped, its digits would run together into another
    // number ("25", "13")
    if (std::string_view(".,eE").find(static_cast<char>(u)) != std::string_view::npos) return true;
    if (aIsInteger) return false;
    // These letters pass in real fields of whatever unit; the cases below add just what is
    // missing, so "cm" needs the c alone.
    if (std::string_view("GMTkmnpu").find(static_cast<char>(u)) != std::string_view::npos) return true;
    switch (aUnit) {
    case ut_Distance:
    case ut_Area: return c == QLatin1Char('c') || c == QLatin1Char('i');
    case ut_Volume: return c == QLatin1Char('L') || c == QLatin1Char('c') || c == QLatin1Char('i');
    case ut_MechMass: return c == QLatin1Char('g');
    default: return false;
    }
}

bool CapsLockLikelyOn(QChar c, bool aShiftDown)
{
    // An upper-case letter without Shift, or a letter that is not upper-case with Shift, points to
    // Caps Lock.
    return c.isLetter() && c.isUpper() != aShiftDown;
}

bool IsNumberStartChar(QChar c)
{
    // Not a subset of IsValidNumberChar: the equals sign starts a number here but is refused
    // there, while the comma and the exponent letter cannot start one.
    return IsDigitChar(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char('=');
}

QString EditErrorText(TInputFieldTypes aError, const QString& aInfo)
{
    QString s = InputFieldMsg(aError);
    // The extra information is joined on for an error alone; with if_Value it is ignored.
    if (aError != if_Value && !aInfo.isEmpty()) s += ResStr(WIStr::SErrorInfoJoin) + aInfo;
    return s;
}

namespace {

/// A label's text as the label shows it: "&" before a key letter is dropped, "&&" is one "&".
QString WICtrlsShownLabelText(const QString& aText)
{
    QString r;
    r.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        // The increment steps over the ampersand, so the character after it is copied whatever it
        // is: "&Left && right" gives "Left & right". A lone ampersand at the end is dropped.
        if (aText[i] == QLatin1Char('&') && ++i >= aText.size()) break;
        r += aText[i];
    }
    return r;
}

} // namespace

QString EditPropertyTitle(const QString& aHeader, const QString& aCaption)
{
    // Stripped before the empty test, so a header of just "&" counts as missing and the caption
    // stands alone.
    const QString header = WICtrlsShownLabelText(aHeader), caption = WICtrlsShownLabelText(aCaption);
    if (!header.isEmpty() && !caption.isEmpty()) return Format(ResStr(WIStr::SCaptionPattern), {header, caption});
    return header.isEmpty() ? caption : header;
}

QString EditPropertyMessage(const QString& aMessage, const QString& aErrorStr, bool aWasAmbiguous)
{
    // The order is the priority: an explicit message hides the error text, and the note on an
    // ambiguous field appears when both are empty.
    if (!aMessage.isEmpty()) return aMessage;
    if (!aErrorStr.isEmpty()) return aErrorStr;
    return aWasAmbiguous ? ResStr(WIStr::SAmbiguousField) : QString();
}

// Builds the text from the top down, with empty entries as spacing, and skips the parts whose
// input is empty. Integer fields return early; kinds other than integer and real get just the
// title, message and hint.
QStringList EditPropertyLines(const QString& aTitle, const QString& aMessage, const QString& aHint,
                              TKTEditKinds aKind, const TWNPropRec& aProp)
{
    QStringList lines;
    if (!aTitle.isEmpty()) lines << QString() << aTitle << ResStr(WIStr::SEditPropRule) << QString();
    if (!aMessage.isEmpty()) {
        AppendSplit(lines, aMessage);
        lines << QString() << QString();
    }
    if (!aHint.isEmpty()) {
        const qsizetype bar = aHint.indexOf(QLatin1Char('|'));
        // Of a hint in two parts the one after the first bar is used: "Speed|Speed of the pump"
        // gives "Speed of the pump". Without a bar the whole hint is taken.
        lines << ResStr(WIStr::SEditPropParameter) + (bar >= 0 ? aHint.mid(bar + 1) : aHint) << QString();
    }
    const QString sci = ResStr(WIStr::SFormatSCI);
    const QString eng = ResStr(WIStr::SFormatENG);
    if (aKind == kte_Integer) {
        QString range;
        try {
            range = QString::number(RoundHalfEven(aProp.MM.min)) + QStringLiteral(" ... ") +
                    QString::number(RoundHalfEven(aProp.MM.max));
        } catch (const Exception&) {
            // Limits whose rounding raises an exception are written as real numbers instead, so
            // the range line is still there.
            range = RangeToStr(aProp.MM, 0, ut_SCI, true, false);
        }
        lines << QString() << ResStr(WIStr::SEditPropRange) + range << QString() << ResStr(WIStr::SEnterIntegers);
        return lines;
    }
    if (aKind != kte_Real) return lines;
    const TUnitTypes u = aProp.UnitType;
    QString format;
    // Scientific format with 0 decimals is described as an integer; the choice of the entry help
    // below has to use the same condition.
    if (u == ut_SCI)
        format = aProp.Deci == 0 ? ResStr(WIStr::SEditPropInteger) : sci;
    else if (u == ut_Eng)
        format = eng;
    else
        format = UnitTypeName(u) + QStringLiteral(", ") + ResStr(UnitSymbols[u]);
    lines << ResStr(WIStr::SEditPropFormat) + format << QString();
    lines << ResStr(WIStr::SEditPropRange) + RangeToStr(aProp.MM, aProp.Deci, u, true, false) << QString();
    if (u == ut_SCI && aProp.Deci == 0) {
        lines << ResStr(WIStr::SEnterIntegers);
    } else if (u == ut_SCI || u == ut_Eng) {
        lines << ResStr(WIStr::SEnterFloats) << sci << eng;
    } else if (u == ut_Distance) {
        // The format text is joined on before the split, so it continues the last line of the
        // unit's text, or stands on its own line when that text ends with a break.
        AppendSplit(lines, ResStr(WIStr::SEnterDistance) + sci);
    } else if (u == ut_Area) {
        AppendSplit(lines, ResStr(WIStr::SEnterArea) + sci);
    } else if (u == ut_Volume) {
        AppendSplit(lines, ResStr(WIStr::SEnterVolume) + sci);
    } else if (u == ut_MechMass) {
        AppendSplit(lines, ResStr(WIStr::SEnterMass) + sci);
    } else {
        lines << ResStr(WIStr::SEnterFloatsNoUnit) << sci << eng;
    }
    return lines;
}
