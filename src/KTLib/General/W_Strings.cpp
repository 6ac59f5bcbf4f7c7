/*
 * Converts numbers, quantities with units, durations and enumeration codes to display text, and
 * reads typed text back into values. Formatting goes from ValueToUnitStr through ZahlToStrDigits
 * to fixedText. Reading goes from StrToUnitValue through scanNumber, UnitTextFactor and
 * convertNumber. Both directions rely on the symbol and word tables, which are indexed by unit
 * kind and must stay in step with the enumeration. Smaller helpers trim, split and quote text,
 * partly in place on null-terminated buffers, and the last part moves a value along tables of
 * preferred numbers. Between calls nothing is kept but a few constants filled on first use.
 */
#include "W_Strings.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_ResStr.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

// ---------------------------------------------------------------- unit tables

const char* const UnitSymbols[UnitTypeCount] = {
    "",      "",      "m",     "m2",    "m3",     "s",      "Hz",    "N",     "Pa",   "W",    "V",
    "A",     "dB",    "ohm",   "S",     "F",      "H",      "kg",    "%",     "deg",  "m/s",  "m/s2",
    "m/N",   "Ns/m",  "kg/m4", "m3/Pa", "Pas/m3", "N/V",    "N/A",   "kg/m3", "m2/s", "mach", "m3/s",
    "W",     "W/m2",  "J/m3",  "Nm",    "kg/m2",  "C",      "N/m",   "m/Pas", "Pas/m", "m/Ns", "m"};

// Accepted spellings per unit kind, separated by commas and in the same order as UnitSymbols.
// UnitTextFactor looks here first, then asks factorRule for the factor, so a word added here is
// still refused unless factorRule can resolve it. The kinds left to the default branch there give
// each listed word the factor 1.
const char* const UnitWords[UnitTypeCount] = {
    "",
    "T,G,M,k,m,u,n,p",
    "cm,m,dm,mm,um,nm,pm,km,in,ft",
    "cm2,m2,dm2,mm2,um2,nm2,pm2,km2,in2,ft2",
    "L,Liter,m3,dm3,cm3,mm3,um3,nm3,pm3,in3,ft3",
    "s,ms,us,ns,ps",
    "Hz,kHz,MHz,GHz,mHz,THz",
    "N,kN,mN,uN,MN,GN,nN,pN",
    "Pa,kPa,mPa,uPa,GPa,TPa,MPa,nPa,pPa",
    "W,kW,mW,uW,MW,nW,pW",
    "V,mV,uV,nV,pV,kV,MV",
    "A,mA,uA,nA,pA,kA",
    "dB,mdB,ndB,pdB,kdB",
    "ohm,kohm,Mohm,mohm,Gohm,uohm,Tohm,nohm,pohm",
    "S,kS,mS,MS,GS,TS,uS,nS,pS",
    "uF,nF,pF,mF,F,kF",
    "mH,uH,nH,pH,H,kH",
    "kg,g,mg,ug,ng,pg,t",
    "pc,%",
    "deg",
    "m/s",
    "m/s2",
    "m/N,mm/N,um/N",
    "Ns/m,mks",
    "kg/m4",
    "m5/N,m3/Pa",
    "Ns/m5,Pas/m3",
    "N/V",
    "N/A,Tm",
    "kg/m3,g/m3",
    "m2/s",
    "mach",
    "m3/s",
    "W",
    "W/m2",
    "J/m3",
    "Nm",
    "kg/m2,g/m2,gsm",
    "C",
    "N/m",
    "m3/Ns,m/Pas",
    "Ns/m3,Pas/m",
    "m/Ns",
    "cm,m,dm,mm,um,nm,pm,km,in,ft"};

namespace {

// Guards the table accesses: a code outside the enumeration raises instead of indexing past the
// end of the unit tables.
int checkedUnit(TUnitTypes u)
{
    if (u >= static_cast<uint32_t>(UnitTypeCount)) throw EKTSystem(1111);
    return static_cast<int>(u);
}

/// Exact powers of ten 1e0 .. 1e22 (every one is a double without rounding).
double exactPow10(int k)
{
    static const std::array<double, 23> t = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Beyond 22 the power comes from std::pow and may be rounded. Callers therefore pass a
    // positive exponent and divide by the result when they need a negative power.
    if (k >= 0 && k < static_cast<int>(t.size())) return t[k];
    return std::pow(10.0, k);
}

/// v × 10^k, by division for negative k so that 12 × 10^-3 is the double
/// nearest to 0.012.
double scalePow10(double v, int k) { return k >= 0 ? v * exactPow10(k) : v / exactPow10(-k); }

// A negative count is taken by its magnitude, so -3 means 3 decimals and 25 becomes 18. The
// smallest int has no positive counterpart and is mapped to 18 directly.
int clampDigits(int d)
{
    // the platform's fixed notation takes at most 18 decimals
    if (d < 0) d = d == std::numeric_limits<int>::min() ? 18 : -d;
    return std::min(d, 18);
}

// Returns a window into the caller's characters without copying, so the result is valid only while
// that text lives unchanged. The overload for QString below makes a copy.
QStringView trimCtrl(QStringView s)
{
    const char16_t* d = s.utf16();
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlankOrControl(d[b])) ++b;
    while (e > b && IsBlankOrControl(d[e - 1])) --e;
    return s.sliced(b, e - b);
}

QString trimCtrl(const QString& s) { return trimCtrl(QStringView(s)).toString(); }

/// Fixed notation; a value that rounds to zero carries no minus sign.
QString fixedText(double v, int decimals)
{
    // Infinity and NaN have no fixed notation and take the short form instead.
    if (!std::isfinite(v)) return FloatToStrShort(v);
    QString s = FloatToStrFixed(v, decimals);
    // With one decimal, -0.04 is first written as "-0.0". As no digit from 1 to 9 is left, the
    // sign goes and "0.0" remains.
    if (s.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (QChar c : s)
            if (c.unicode() >= '1' && c.unicode() <= '9') { allZero = false; break; }
        if (allZero) s.remove(0, 1);
    }
    return s;
}

// Quotes inside the text are doubled before the outer pair is added: it's becomes 'it''s'.
QString quotedStr(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// ---- number reading

/// End (exclusive) of the longest number at position from: sign, digits with
/// an optional "." and decimals, and an exponent only when it is complete.
/// Returns from when no digit is there.
qsizetype scanNumber(QStringView s, qsizetype from)
{
    const char16_t* d = s.utf16();
    const qsizetype n = s.size();
    const auto digit = [d](qsizetype k) { return IsDigitChar(d[k]); };
    qsizetype i = from;
    if (i < n && (d[i] == u'+' || d[i] == u'-')) ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" are numbers while a lone
    // "." or "+" is not.
    int digits = 0;
    while (i < n && digit(i)) { ++i; ++digits; }
    if (i < n && d[i] == u'.') {
        ++i;
        while (i < n && digit(i)) { ++i; ++digits; }
    }
    if (digits == 0) return from;
    if (i < n && (d[i] == u'e' || d[i] == u'E')) {
        // Looks ahead with j and moves i only once an exponent digit is found. In "12e" the scan
        // ends after the 2, and the "e" is left to the caller as the start of the unit text.
        qsizetype j = i + 1;
        if (j < n && (d[j] == u'+' || d[j] == u'-')) ++j;
        int ed = 0;
        while (j < n && digit(j)) { ++j; ++ed; }
        if (ed > 0) i = j;
    }
    return i;
}

// strtod follows the locale of the process, which may expect a decimal comma. This fixed "C"
// locale keeps the point; it is created on first use and kept until the program ends.
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

/// Converts a text that scanNumber accepted whole. Overflow fails; underflow
/// gives the nearest representable value (0 or a subnormal).
bool convertNumber(QStringView s, double& v)
{
    // The text is ASCII (scanNumber took it), so its characters are its
    // bytes. Most numbers of the data files are short: they convert from
    // the stack, correctly rounded like strtod; what from_chars leaves (an
    // exponent beyond the range, odd forms) goes through strtod.
    std::array<char, 64> small;
    QByteArray large;
    char* p = small.data();
    // One place is needed for the terminating null, so 63 characters still fit the stack buffer
    // and 64 go to the heap. QByteArray keeps a null behind its last byte, which makes the write
    // at p[s.size()] valid there too.
    if (s.size() >= qsizetype(small.size())) {
        large.resize(s.size());
        p = large.data();
    }
    const char16_t* d = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i) p[i] = char(d[i]);
    p[s.size()] = '\0';
    const char* const last = p + s.size();
    // std::from_chars does not accept a leading plus sign, strtod does. Only the first attempt
    // therefore skips it.
    const char* first = p + (*p == '+' ? 1 : 0);
    double r = 0;
    const auto [ptr, ec] = std::from_chars(first, last, r);
    // The quick result counts only if the whole text was used up. Otherwise nothing is stored yet
    // and strtod_l decides.
    if (ec == std::errc() && ptr == last && std::isfinite(r)) {
        v = r;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    r = strtod_l(p, &end, cLocale());
    if (end != last) return false;
    // ERANGE is reported for underflow as well, so the test for infinity separates the two: 1e400
    // fails, while 1e-400 passes and gives the nearest value.
    if (errno == ERANGE && std::isinf(r)) return false;
    if (!std::isfinite(r)) return false;
    v = r;
    return true;
}

/// A plain number text: blanks around it allowed, "NAN" and "INF" with an
/// optional sign for infinity.
bool parseZahl(QStringView text, double& v)
{
    const QStringView s = trimCtrl(text);
    // This test has to come first: for an empty text scanNumber returns 0, which equals the size,
    // and the text would pass as a complete number.
    if (s.isEmpty()) return false;
    // (no text that is a number whole is "NAN" or "INF")
    if (scanNumber(s, 0) == s.size()) return convertNumber(s, v);
    if (s.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        v = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // The sign is taken off for infinity alone, so "-INF" gives minus infinity while "-NAN" is
    // refused. On failure v keeps its old value.
    QStringView t = s;
    double sign = 1;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        if (t.at(0) == QLatin1Char('-')) sign = -1;
        t = t.mid(1);
    }
    if (t.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0) {
        v = sign * std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

// Reads a whole decimal integer with an optional sign and blanks around it. Any other character, a
// lone sign or a value outside 32 bits gives false and leaves v as it was.
bool parseInt32(const QString& text, int32_t& v)
{
    const QString s = trimCtrl(text);
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool neg = false;
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) neg = s.at(i++) == QLatin1Char('-');
    if (i >= n) return false;
    int64_t r = 0;
    for (; i < n; ++i) {
        if (!IsDigitChar(s.at(i))) return false;
        r = r * 10 + (s.at(i).unicode() - '0');
        // Leaves before r can outgrow 64 bits, however many digits follow. 4294967296 itself still
        // gets past here and fails in the range check below.
        if (r > int64_t(1) << 32) return false;
    }
    if (neg) r = -r;
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return false;
    v = static_cast<int32_t>(r);
    return true;
}

/// 1 to 3 digits (not beginning with 0), a comma and exactly three digits:
/// the reader cannot tell 1,000 (one thousand) from 1,000 (one).
bool looksThousandsGrouped(const QString& s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
    const qsizetype d0 = i;
    while (i < n && IsDigitChar(s.at(i))) ++i;
    const qsizetype nd = i - d0;
    // The digit count is tested first, so s.at(d0) exists. A leading 0 settles the question:
    // "0,125" can only be a decimal. Four digits as in "1234,567" are no group either, and that
    // text is read as 1234.567.
    if (nd < 1 || nd > 3 || s.at(d0) == QLatin1Char('0')) return false;
    if (i >= n || s.at(i) != QLatin1Char(',')) return false;
    const qsizetype a = ++i;
    while (i < n && IsDigitChar(s.at(i))) ++i;
    // Only the digits directly behind the comma count, whatever follows them: "1,500" and
    // "1,500kHz" are both ambiguous, "1,50" and "1,5000" are not.
    return i - a == 3;
}

// ---- unit factors

/// Prefix letter (or "d", "c") followed by word w, raised to power p.
double prefixedFactor(const QString& t, const QString& w, int p)
{
    // The bare word is the unit itself. From here on 0 means that the text does not fit, which
    // callers take as an unknown unit.
    if (t == w) return 1;
    if (t.size() != w.size() + 1 || !t.endsWith(w)) return 0;
    const QChar c = t.at(0);
    // The power applies to the prefix as well: "dm2" has p = 2 and gives 0.01, "cm3" has p = 3 and
    // gives 1e-6.
    if (c == QLatin1Char('d')) return 1.0 / exactPow10(p);
    if (c == QLatin1Char('c')) return 1.0 / exactPow10(2 * p);
    // A blank is no prefix, even if the list of prefix characters contains one.
    if (c == QLatin1Char(' ')) return 0;
    // strchr also finds the terminating null of its list, so a null character must be ruled out
    // separately in the next test.
    const char* pos = c.unicode() < 128 ? std::strchr(SIPrefixChars, static_cast<char>(c.unicode())) : nullptr;
    if (pos == nullptr || c.unicode() == 0) return 0;
    // Index 4 of the prefix list stands for the factor 1, and each place away from it is three
    // decades. For "mm3" the m lies one place below, so e = 3 × (-1) × 3 = -9 and the factor is
    // 1e-9.
    const int e = 3 * (static_cast<int>(pos - SIPrefixChars) - 4) * p;
    return e >= 0 ? exactPow10(e) : 1.0 / exactPow10(-e);
}

// Compares with complete words. The substring test in UnitTextFactor also lets fragments through,
// such as "5/N" out of "m5/N", and these end here with 0.
double exactWordFactor(const QString& t, TUnitTypes u)
{
    const QStringList words = ResStr(UnitWords[u]).split(QLatin1Char(','));
    return words.contains(t) ? 1.0 : 0.0;
}

// Gives the factor from a unit text to the SI unit of its kind, or 0 for an unknown text. Units
// that are not a prefix plus a base word are looked up in short lists; the others are taken apart
// by prefixedFactor.
double factorRule(const QString& t, TUnitTypes u)
{
    struct Word { const char* w; double f; };
    auto lookup = [&t](std::initializer_list<Word> list) -> double {
        for (const Word& w : list)
            if (t == QLatin1String(w.w)) return w.f;
        // A negative result means "not in the list" and lets the caller go on to the prefix rule;
        // factors themselves are positive.
        return -1;
    };
    double f;
    switch (u) {
    case ut_Eng:
        return prefixedFactor(t, QString(), 1);
    case ut_Distance:
    case ut_Scaling:
        if ((f = lookup({{"in", WConst::Inch}, {"ft", WConst::Foot}})) >= 0) return f;
        return prefixedFactor(t, QStringLiteral("m"), 1);
    // Square and cubic units hand their power to prefixedFactor, so "mm2" becomes 1e-6 and not
    // 1e-3.
    case ut_Area:
        if ((f = lookup({{"in2", 6.4516e-4}, {"ft2", 0.09290304}})) >= 0) return f;
        return prefixedFactor(t, QStringLiteral("m2"), 2);
    case ut_Volume:
        if ((f = lookup({{"in3", 1.6387064e-5}, {"ft3", 0.028316846592}, {"L", 1e-3}, {"Liter", 1e-3}})) >= 0)
            return f;
        return prefixedFactor(t, QStringLiteral("m3"), 3);
    case ut_Time:
    case ut_Frequency:
    case ut_Force:
    case ut_Pressure:
    case ut_Power:
    case ut_Voltage:
    case ut_Current:
    case ut_Level:
    case ut_Resistance:
    case ut_Conductance:
    case ut_Capacitance:
    case ut_Inductance:
        // The displayed symbol doubles as the base word, so a changed entry in UnitSymbols also
        // changes what can be read for these kinds: "kHz" is k in front of "Hz".
        return prefixedFactor(t, ResStr(UnitSymbols[u]), 1);
    case ut_MechMass:
        // The SI unit of mass already carries a prefix, so the factors cannot be derived from the
        // base word and are written out.
        f = lookup({{"t", 1e3}, {"kg", 1}, {"g", 1e-3}, {"mg", 1e-6}, {"ug", 1e-9}, {"ng", 1e-12}, {"pg", 1e-15}});
        return f >= 0 ? f : 0;
    case ut_MechCompliance:
        f = lookup({{"m/N", 1}, {"mm/N", 1e-3}, {"um/N", 1e-6}});
        return f >= 0 ? f : 0;
    case ut_MassDensity:
        f = lookup({{"kg/m3", 1}, {"g/m3", 1e-3}});
        return f >= 0 ? f : 0;
    case ut_MassAreaDensity:
        f = lookup({{"kg/m2", 1}, {"g/m2", 1e-3}, {"gsm", 1e-3}});
        return f >= 0 ? f : 0;
    default:
        // every other quantity: each word of its list is the SI unit itself
        return exactWordFactor(t, u);
    }
}

/// value × factor; a decimal factor below 1 divides by its exact power of
/// ten, so "12mm" is the double nearest to 0.012.
double applyFactor(double v, double f)
{
    if (f > 0 && f < 1) {
        // Rounding the reciprocal recovers the power of ten from a factor such as 1e-3, whose
        // double is not exact. For a square inch 1 / 6.4516e-4 gives about 1550, which is no power
        // of ten, so that value is multiplied.
        const double d = std::nearbyint(1.0 / f);
        for (int k = 1; k <= 22; ++k)
            if (d == exactPow10(k)) return v / d;
    }
    return v * f;
}

// ---- date-times

struct TMoment
{
    QDate d;
    int64_t ms = 0; ///< of the day
    bool operator<(const TMoment& o) const { return d < o.d || (d == o.d && ms < o.ms); }
};

/// The calendar day and time of a date-time, as it stands (no time zone).
bool toMoment(double t, TMoment& m)
{
    const QDateTime dt = DateTimeToQDateTime(t, Qt::UTC);
    if (!dt.isValid()) return false;
    m.d = dt.date();
    m.ms = dt.time().msecsSinceStartOfDay();
    return true;
}

// The list is split once and kept, so the returned references stay valid. Kinds up to ut_Eng and
// indices beyond the list give the empty text.
const QString& unitName(int u)
{
    static const QStringList names = ResStr(WStr::SUnitTypeNames).split(QLatin1Char(','));
    static const QString none;
    if (u <= static_cast<int>(ut_Eng) || u >= names.size()) return none;
    return names.at(u);
}

} // namespace

// ---------------------------------------------------------------- number and unit formatting

bool UnitTypeHasPrefix(TUnitTypes u)
{
    // Depends on the order of the enumeration: a kind inserted between ut_Eng and ut_MechMass
    // counts as one with prefixes. ValueToUnitStr takes several of them, such as area and volume,
    // out again.
    return (u >= ut_Eng && u <= ut_MechMass) || u == ut_Temperature;
}

QString TrimTrailingZeros(const QString& s, bool keep)
{
    if (s.isEmpty()) return QStringLiteral("0");
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    // Without a point the zeros belong to the integer part ("100"), and in a text with an exponent
    // the last zeros may belong to the exponent ("1.5e10"). Both are returned as they are.
    if (keep || dot < 0 || s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E'))) return s;
    qsizetype e = s.size();
    while (e > dot + 1 && s.at(e - 1) == QLatin1Char('0')) --e;
    // If no decimal is left, the point goes too: "5.000" becomes "5".
    if (e == dot + 1) e = dot;
    const QString r = s.left(e);
    return (r.isEmpty() || r == QLatin1String("-")) ? QStringLiteral("0") : r;
}

QString ZahlToStrDigits(double v, int n, bool keepZeros)
{
    // A negative n means no decimals here, whereas clampDigits takes its magnitude.
    return TrimTrailingZeros(fixedText(v, std::clamp(n, 0, 18)), keepZeros);
}

QString ZahlToStrFixed(double v, int n) { return ZahlToStrDigits(v, n, false); }

QString FixedToUnitStr(double v, int digits, bool blank, bool keepZeros, const QString& unit)
{
    // Zero is written without a unit and without decimals, whatever the other arguments say.
    if (v == 0) return QStringLiteral("0");
    const int d = clampDigits(digits);
    QString s = fixedText(v, d);
    // With a single decimal the zero stays: 5 gives "5.0" for one digit but "5" for two, unless
    // keepZeros is set.
    if (d > 1) s = TrimTrailingZeros(s, keepZeros);
    if (!unit.isEmpty()) {
        if (blank) s += QLatin1Char(' ');
        s += unit;
    }
    return s;
}

// Scales v to a multiple of three decades and shows that as a prefix letter where the unit kind
// allows one, otherwise as an exponent. With prefixOnly the unit symbol is left out, giving a
// compact form for input fields.
QString ValueToUnitStr(double v, int digits, TUnitTypes u, bool blank, bool keepZeros, bool prefixOnly)
{
    checkedUnit(u);
    const int d = clampDigits(digits);
    if (prefixOnly) blank = false;
    if (std::isnan(v)) return QStringLiteral("NAN");
    const double g = std::fabs(v);
    // Magnitudes below 1e-15 are shown as zero without a unit. Infinity exceeds the upper limit
    // and becomes "xxx" like every value above 1e15; NaN had to be caught earlier because it fails
    // both comparisons.
    if (g < 1e-15) return QStringLiteral("0");
    if (g > 1e15) return QStringLiteral("xxx");

    // A letter in front of m2 or m3 would be read with its power, and kg already has a prefix, so
    // these kinds use an exponent. Times from one second up get no prefix letter either.
    const bool noPrefix = !UnitTypeHasPrefix(u) || u == ut_SCI || u == ut_Area || u == ut_Volume ||
                          u == ut_MechMass || u == ut_MassDensity || u == ut_MassAreaDensity ||
                          (u == ut_Time && g >= 1);

    if (!noPrefix && !prefixOnly && u == ut_Distance) {
        // Lengths below 1 m are given in millimetres rather than by decade: 0.05 m becomes 50 mm.
        // The lower limit lies just under 1e-6 so that a micrometre with a small rounding error
        // still lands here. From 1 m to below 1000 m the general path follows.
        if (g >= 9.999999e-7 && g < 1) return FixedToUnitStr(v * 1000, d, blank, keepZeros, QStringLiteral("mm"));
        if (g >= 1000) return FixedToUnitStr(v / 1000, d, blank, keepZeros, QStringLiteral("km"));
    }

    const int e = DecadeExponent(g);
    // A decade exponent of 4 gives L = 3, so 12000 is written as 12 with the letter k.
    const int L = 3 * (e / 3); // truncated toward zero: 0.05 stays 0.05
    const QString M = ZahlToStrDigits(scalePow10(v, -L), d, keepZeros);
    // The letters cover nine steps, from -12 to 12. At the ends of the accepted range L can be -15
    // or 15, and the exponent form takes over.
    const bool withLetter = !noPrefix && std::abs(L) <= 12;
    // Uses the same index rule as prefixedFactor: L = -12 picks place 0, L = 12 place 8. For L = 0
    // no letter is written at all.
    const QString P = (withLetter && L != 0) ? QString(QLatin1Char(SIPrefixChars[L / 3 + 4])) : QString();

    if (prefixOnly) {
        // The compact form must read back: a distance takes the letters k, u, n, p
        // (and mm), not M, G, T, which the reader keeps for no quantity of length.
        if (withLetter && !(u == ut_Distance && L >= 6)) {
            // The bare letter m would be read back as metres, so the unit is written out here.
            if (u == ut_Distance && L == -3) return M + QStringLiteral("mm");
            return M + P;
        }
        return L == 0 ? M : Format(QStringLiteral("%se%d"), {M, L});
    }

    const QString S = ResStr(UnitSymbols[u]);
    if (withLetter) return Format(blank ? QStringLiteral("%s %s%s") : QStringLiteral("%s%s%s"), {M, P, S});
    // An area of 0.00025 m2 has L = -3 and comes out as 0.25e-3 m2.
    if (L != 0) return Format(blank ? QStringLiteral("%se%d %s") : QStringLiteral("%se%d%s"), {M, L, S});
    return Format(blank ? QStringLiteral("%s %s") : QStringLiteral("%s%s"), {M, S});
}

QString DeciUnitsToStr(double v, const TDeciUnitsRec& du, bool blank, bool keepZeros)
{
    return ValueToUnitStr(v, du.D, du.U, blank, keepZeros, false);
}

// ut_SCI takes no prefix letter and has an empty symbol, so 12000 comes out as "12e3".
QString ValueToStr(double v, int digits) { return ValueToUnitStr(v, digits, ut_SCI, false, false, false); }

QString UnitSystemText(TUnitTypes u) { return ResStr(u == ut_SCI ? WStr::SUnitSystemSCI : WStr::SUnitSystemENG); }

// Gives the unit text for headings and labels. For a date the unit code is neither used nor
// checked. A kind without a symbol gives an empty text, or the name of the number system if
// showSciEng is set.
QString UnitBracketStr(TUnitTypes u, bool isDate, TUnitBracketTypes b, bool showSciEng)
{
    QString s;
    if (isDate) {
        s = ResStr(WStr::SDate);
    } else {
        s = ResStr(UnitSymbols[checkedUnit(u)]);
        if (s.isEmpty()) {
            if (!showSciEng) return {};
            s = UnitSystemText(u);
        }
    }
    switch (b) {
    case ubt_NoUnit: return {};
    case ubt_NoBracket: return s;
    case ubt_Round: return Format(QStringLiteral("(%s)"), {s});
    case ubt_Rect: return Format(QStringLiteral("[%s]"), {s});
    }
    // Reached only by a bracket code outside the enumeration.
    throw EKTSystem(1112);
}

QString UnitTypeName(TUnitTypes u) { return unitName(checkedUnit(u)); }

QString QuantityName(TUnitTypes u) { return UnitTypeName(u); }

// A part that is zero is left out, so 2j gives "+j2". The minus of the imaginary part moves in
// front of the j, and brackets appear only if both parts and a unit are present: 3 - 2j in ohm
// gives "(3-j2) ohm".
QString ComplexToStr(const Complex& z, int digits, TUnitTypes u, bool blank)
{
    if (z.x == 0 && z.y == 0) return QStringLiteral("0");
    const QString R = z.x != 0 ? ValueToStr(z.x, digits) : QString();
    QString I;
    if (z.y > 0)
        I = QStringLiteral("+j") + ValueToStr(z.y, digits);
    else if (z.y < 0)
        I = QStringLiteral("-j") + ValueToStr(std::fabs(z.y), digits);
    const QString U = UnitBracketStr(u, false, ubt_NoBracket, false);
    if (U.isEmpty()) return R + I;
    const QString sep = blank ? QStringLiteral(" ") : QString();
    if (!R.isEmpty() && !I.isEmpty()) return Format(QStringLiteral("(%s%s)"), {R, I}) + sep + U;
    return R + I + sep + U;
}

QString RangeToStr(const TMinMaxRec& r, int digits, TUnitTypes u, bool blank, bool onlyValid)
{
    const QString a = ValueToUnitStr(r.min, digits, u, blank, false, false);
    // With onlyValid a range that fails the check is shown by its lower limit alone.
    if (onlyValid && !IsValidRange(r, dat_lin)) return a;
    return a + (blank ? QStringLiteral(" ... ") : QStringLiteral("...")) +
           ValueToUnitStr(r.max, digits, u, blank, false, false);
}

// The order of the two times does not matter. Either one being no valid date-time gives an empty
// text, and so do two equal times, since parts of zero are left out.
QString DurationStr(double t1, double t2)
{
    TMoment a, b;
    if (!toMoment(t1, a) || !toMoment(t2, b)) return {};
    if (b < a) std::swap(a, b);

    // whole calendar months from the earlier moment, then whole days, then the rest
    int months = (b.d.year() - a.d.year()) * 12 + b.d.month() - a.d.month();
    // The difference of the month numbers is one too many if the day or time has not been reached
    // yet. From 31 January 10:00 to 1 March 09:00 it is 2, but 31 March lies later, so 1 month
    // remains.
    if (months > 0 && b < TMoment{a.d.addMonths(months), a.ms}) --months;
    // QDate::addMonths moves to the last day of a shorter month. In the example c is 28 February
    // 10:00 in a common year; a full day would overshoot 09:00 on 1 March, so days falls from 1 to
    // 0 and the rest is 23 hours.
    const TMoment c{a.d.addMonths(months), a.ms};
    qint64 days = c.d.daysTo(b.d);
    if (days > 0 && b < TMoment{c.d.addDays(days), c.ms}) --days;
    const QDate cd = c.d.addDays(days);
    int64_t rest = cd.daysTo(b.d) * 86400000 + b.ms - c.ms; // 0 .. one day

    // Years, months, days, hours, minutes, seconds, milliseconds: the order must match
    // SDurationParts, which is read with the same index.
    const int64_t parts[7] = {months / 12,         months % 12,           days,
                              rest / 3600000,      rest / 60000 % 60,     rest / 1000 % 60,
                              rest % 1000};
    QString s;
    for (int i = 0; i < 7; ++i)
        if (parts[i] > 0) s += Format(ResStr(WStr::SDurationParts[i]), {static_cast<long long>(parts[i])});
    // Drops the separators that the part texts leave at either end.
    return TrimSeparators(s);
}

// The range test protects the access to the name table, as in the functions below. The error
// number tells which table was addressed.
QString BodeTypeName(TBodeTypes t)
{
    if (t >= static_cast<uint32_t>(BodeTypeCount)) throw EKTSystem(1113);
    return ResStr(WStr::SBodeTypeNames[t]);
}

QString AxisTypeName(TAxisTypes t)
{
    if (t >= static_cast<uint32_t>(AxisTypeCount)) throw EKTSystem(1114);
    return ResStr(WStr::SAxisTypeNames[t]);
}

QString DomainTypeName(TDomainTypes t) { return DomainName(t); }

QString dBLevelTypeText(TdBLevelTypes t, const QString& middle)
{
    if (t >= static_cast<uint32_t>(dBLevelTypeCount)) throw EKTSystem(1115);
    return ResStr(WStr::SdBLevelTypeNames[t]) + middle + ResStr(WStr::SdBLevelTypeFormulas[t]);
}

// Shares the range check and error number of dBLevelTypeText; the difference lies in the table of
// formulas.
QString dBLevelTypeTextRef(TdBLevelTypes t, const QString& middle)
{
    if (t >= static_cast<uint32_t>(dBLevelTypeCount)) throw EKTSystem(1115);
    return ResStr(WStr::SdBLevelTypeNames[t]) + middle + ResStr(WStr::SdBLevelTypeFormulasRef[t]);
}

// Both forms can be read back by StrToBooleanCode.
QString BooleanToStr(bool b, bool asWords)
{
    if (asWords) return BooleanName(b);
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// ---------------------------------------------------------------- text helpers

bool IsBlankOrControlAt(const QString& s, int i)
{
    // i counts from 1; positions outside the text give false.
    return i >= 1 && i <= s.size() && IsBlankOrControl(s.at(i - 1));
}

// Each character is replaced on its own, so a CR LF pair becomes two blanks and the length of the
// text does not change.
QString CrLfToBlank(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return r;
}

QString ReplaceCharsByBlank(const QString& s, const TSysCharSet& set)
{
    QString r = s;
    for (QChar& c : r)
        if (set.Contains(c)) c = QLatin1Char(' ');
    return r;
}

// Works in place up to the terminating null and keeps the length, so other pointers into the
// buffer stay valid.
void ReplaceCharsByBlankPChar(QChar* p, const TSysCharSet& set)
{
    if (p == nullptr) return;
    for (; !p->isNull(); ++p)
        if (set.Contains(*p)) *p = QLatin1Char(' ');
}

QString RemoveChars(const QString& s, const TSysCharSet& set)
{
    // An empty set does not mean "remove nothing": it stands for tab and blank.
    const TSysCharSet used = set.IsEmpty() ? TSysCharSet{'\t', ' '} : set;
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!used.Contains(c)) r += c;
    return r;
}

// Counts blanks and tabs only. A text of line breaks is not blank here, although the trimming
// functions would reduce it to nothing. An empty text is blank.
bool IsBlankStr(const QString& s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) return false;
    return true;
}

bool IsBlankPChar(const QChar* p)
{
    if (p == nullptr) return true;
    for (; !p->isNull(); ++p)
        if (*p != QLatin1Char(' ') && *p != QLatin1Char('\t')) return false;
    return true;
}

// Returns a pointer into the caller's buffer, moved past the leading blanks, and overwrites the
// trailing ones with nulls. Nothing but IsBlankOrControl ends the first loop, so that test must
// stay false for the null character.
QChar* TrimPChar(QChar* p)
{
    if (p == nullptr) return p;
    while (IsBlankOrControl(*p)) ++p;
    QChar* e = p;
    while (!e->isNull()) ++e;
    while (e > p && IsBlankOrControl(*(e - 1))) *--e = QChar(0);
    return p;
}

QString TrimTail(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && IsBlankOrControl(s.at(e - 1))) --e;
    return s.left(e);
}

QString TrimSeparators(const QString& s)
{
    // Strips these characters from the two ends only; separators between the parts stay.
    auto strip = [](QChar c) {
        return IsBlankOrControl(c) || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('|');
    };
    qsizetype b = 0, e = s.size();
    while (b < e && strip(s.at(b))) ++b;
    while (e > b && strip(s.at(e - 1))) --e;
    return s.mid(b, e - b);
}

QString CollapseWhiteSpace(const QString& s, QChar c)
{
    QString r;
    r.reserve(s.size());
    bool inRun = false;
    for (QChar ch : s) {
        if (IsBlankOrControl(ch)) {
            if (!inRun) r += c;
            inRun = true;
        } else {
            r += ch;
            inRun = false;
        }
    }
    // Takes off what the runs at both ends left behind, provided c itself is a blank or control
    // character. With a comma as c, " a b " becomes ",a,b,".
    return trimCtrl(r);
}

QString CommaToPoint(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char(','), QLatin1Char('.'));
    return r;
}

// A doubled quote inside stands for one quote character, and text behind the closing quote is
// dropped. Text without an opening quote is returned trimmed.
QString DequoteStr(const QString& s)
{
    const QString t = trimCtrl(s);
    if (t.isEmpty()) return t;
    const QChar q = t.at(0);
    if (q != QLatin1Char('"') && q != QLatin1Char('\'')) return t;
    QString r;
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t.at(i) == q) {
            if (i + 1 < t.size() && t.at(i + 1) == q) {
                r += q;
                ++i;
                continue;
            }
            return r; // the closing quote
        }
        r += t.at(i);
    }
    return t; // no closing quote: not a quoted text
}

QString ShortenWithEllipsis(const QString& s, int max)
{
    // A max of 0 means no limit. Text is kept whole up to max - 3 characters: with max = 8 five
    // characters stay as they are, and a longer text becomes its first five plus the dots.
    if (max == 0 || max - 3 >= s.size()) return s;
    return s.left(std::max(max - 3, 0)) + QStringLiteral("...");
}

QByteArray RepeatAnsiStr(const QByteArray& s, int n)
{
    return n > 0 ? s.repeated(n) : QByteArray();
}

void AddBlankLines(QStringList& list, int n)
{
    for (int i = 0; i < n; ++i) list.append(QStringLiteral(" "));
}

int LastPosStr(const QString& sub, const QString& s)
{
    if (sub.isEmpty() || s.isEmpty()) return 0;
    // Counts from 1, with 0 for "not found". SplitAtSeparator subtracts 1 and so gets -1 in that
    // case.
    return static_cast<int>(s.lastIndexOf(sub) + 1);
}

bool SplitAtSeparator(const QString& s, const QString& sep, bool fromEnd, QString& left, QString& right)
{
    // The results are cleared before s is read, so neither of them may be the same object as s.
    left.clear();
    right.clear();
    if (s.isEmpty()) return false;
    qsizetype p = -1;
    if (!sep.isEmpty()) p = fromEnd ? LastPosStr(sep, s) - 1 : s.indexOf(sep);
    // Without a separator in the text, or with an empty one, the whole trimmed text goes to left
    // and right stays empty.
    if (p < 0) {
        left = trimCtrl(s);
        return false;
    }
    left = trimCtrl(s.left(p));
    right = trimCtrl(s.mid(p + sep.size()));
    return true;
}

// Appends to the list without clearing it. Items may be quoted, with "" for a quote inside, and
// are divided by the delimiter or by blanks alone: a b,c gives three items.
bool SplitQuotedList(const QString& s, QStringList* list, QChar delimiter)
{
    if (s.isEmpty() || list == nullptr) return false;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto skipCtrl = [&] { while (i < n && IsBlankOrControl(s.at(i))) ++i; };
    skipCtrl();
    while (i < n) {
        QString item;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += s.at(i++);
            }
        } else {
            while (i < n && !IsBlankOrControl(s.at(i)) && s.at(i) != delimiter) item += s.at(i++);
        }
        list->append(item);
        skipCtrl();
        // Skipping the delimiter here also guarantees progress when the item was empty: "a,,b"
        // gives a, an empty item and b. A delimiter at the very end adds no further item.
        if (i < n && s.at(i) == delimiter) {
            ++i;
            skipCtrl();
        }
    }
    return true;
}

// Cuts the next piece off in place: the first character of the separator is overwritten with null,
// and rest points behind the separator. The caller passes rest as text in the next call until
// false is returned, so the buffer must be writable and is used up on the way.
bool NextPCharToken(QChar* text, QChar*& rest, const QChar* separator)
{
    rest = text;
    if (text == nullptr || text->isNull() || separator == nullptr) return false;
    qsizetype sepLen = 0;
    while (!separator[sepLen].isNull()) ++sepLen;
    QChar* p = text;
    for (; !p->isNull(); ++p) {
        if (sepLen == 0) continue;
        // The comparison cannot run past the end of the text: the terminating null differs from
        // each separator character and stops it.
        qsizetype k = 0;
        while (k < sepLen && p[k] == separator[k]) ++k;
        if (k == sepLen) {
            *p = QChar(0);
            rest = p + sepLen;
            return true;
        }
    }
    // The last piece reaches to the terminating null. The next call starts on that null and
    // returns false, so a separator at the end of the text yields no empty piece.
    rest = p; // the end of the text
    return true;
}

bool SameTextStr(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// ---------------------------------------------------------------- unit text parsing

double UnitTextFactor(const QString& unit, TUnitTypes u, bool strict)
{
    // An empty unit counts as the SI unit. For ut_SCI any text gives 1, which is why
    // StrToUnitValue changes that kind to ut_Eng beforehand.
    if (unit.isEmpty() || u == ut_SCI) return 1;
    if (u >= static_cast<uint32_t>(UnitTypeCount)) return 0;
    // Unless strict, a prefix letter may stand alone: "4.7k" for a resistance means 4700.
    if (!strict && ResStr(UnitWords[ut_Eng]).contains(unit)) {
        if (u == ut_Distance || u == ut_Scaling) {
            // For lengths a bare m means metre, not milli, so just k, n, p and u count as prefixes
            // here. For a mass no bare letter is accepted.
            const QChar c = unit.at(0);
            if (c == QLatin1Char('k') || c == QLatin1Char('n') || c == QLatin1Char('p') || c == QLatin1Char('u'))
                u = ut_Eng;
        } else if (u != ut_MechMass) {
            u = ut_Eng;
        }
    }
    // A coarse filter by substring; factorRule then decides on the exact text.
    if (!ResStr(UnitWords[u]).contains(unit)) return 0;
    return factorRule(unit, u);
}

// Reads a number with an optional unit, such as "2,5 kHz", as 2500. The argument value is written
// only when if_Value is returned. Blanks and tabs are removed throughout, so "1 000" is one
// thousand.
TInputFieldTypes StrToUnitValue(const QString& text, TUnitTypes u, bool strict, double& value)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) s += c;
    if (s.isEmpty()) return if_Blank;
    // "," is the decimal point; a number that reads like one grouped in
    // thousands is ambiguous and refused rather than read as 1.000
    if (looksThousandsGrouped(s)) return if_Err;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    // Zero needs no unit, even in strict mode where other numbers without one are refused.
    if (s == QLatin1String("0") || s == QLatin1String("0.0")) {
        value = 0;
        return if_Value;
    }
    const QChar c0 = s.at(0);
    if (c0 == QLatin1Char('+') || c0 == QLatin1Char('-')) {
        if (s.size() < 2 || s.at(1) == QLatin1Char('+') || s.at(1) == QLatin1Char('-')) return if_Err;
    }
    // A quantity without a unit may still carry a prefix letter, so it is read by the rules for
    // ut_Eng and without strictness.
    if (u == ut_SCI) {
        u = ut_Eng;
        strict = false;
    }
    const qsizetype end = scanNumber(s, 0);
    double v = 0;
    if (end == s.size()) {
        if (strict || !convertNumber(s, v)) return if_Err;
        value = v;
        return if_Value;
    }
    // Everything behind the number is taken as the unit. In "12mm" the number ends at 2, "mm"
    // gives 1e-3, and applyFactor divides 12 by 1000.
    const double f = UnitTextFactor(s.mid(end), u, strict);
    if (f == 0 || end == 0) return if_Err;
    if (!convertNumber(s.left(end), v)) return if_Err;
    v = applyFactor(v, f);
    // The number alone was finite, but a large prefix can still carry the product beyond the range
    // of double.
    if (!std::isfinite(v)) return if_Err;
    value = v;
    return if_Value;
}

// The raising form of TryReadUnitValue, for input where a missing entry and a malformed one need
// different messages. Neither insists on a unit.
double ReadUnitValue(const QString& s, TUnitTypes u, bool allowBlank)
{
    double v = 0;
    switch (StrToUnitValue(s, u, false, v)) {
    case if_Value: return v;
    case if_Blank:
        if (allowBlank) return 0;
        throw EConvertError(ResStr(WStr::SEntryMissing));
    default: throw EConvertError(ResStr(WStr::SFormatErrorNumValue) + quotedStr(s));
    }
}

// On false value is unchanged. A blank entry stores 0 and succeeds only if allowBlank is set.
bool TryReadUnitValue(const QString& s, TUnitTypes u, bool allowBlank, double& value)
{
    double v = 0;
    switch (StrToUnitValue(s, u, false, v)) {
    case if_Value: value = v; return true;
    case if_Blank:
        if (allowBlank) value = 0;
        return allowBlank;
    default: return false;
    }
}

// ---------------------------------------------------------------- number input

double StrToZahl(QStringView s, bool tolerant)
{
    double v = 0;
    if (parseZahl(s, v)) return v;
    // A tolerant reader gets the marker NoValue instead of an exception. Unlike StrToUnitValue,
    // this path takes neither a decimal comma nor a unit.
    if (tolerant) return WConst::NoValue;
    throw EConvertError(Format(ResStr(WStr::SNotAFloat), {s.toString()}));
}

bool TryStrToZahl(QStringView s, double& value)
{
    double v = 0;
    if (!parseZahl(s, v)) return false;
    value = v;
    return true;
}

bool IsZahlText(const QString& s)
{
    double v;
    return parseZahl(s, v);
}

// Judges the first two characters at most, so "3abc" passes. IsZahlText is the test for a complete
// number.
bool StartsLikeNumber(const QString& s)
{
    if (s.isEmpty()) return false;
    const QChar c = s.at(0);
    if (IsDigitChar(c) || c == QLatin1Char('.')) return true;
    return s.size() >= 2 && (c == QLatin1Char('+') || c == QLatin1Char('-')) &&
           (IsDigitChar(s.at(1)) || s.at(1) == QLatin1Char('.'));
}

bool IsNumberText(const QString& s)
{
    const QString t = trimCtrl(s);
    if (t.isEmpty()) return false;
    if (StartsLikeNumber(t)) return true;
    // The two words are accepted here without a sign; "-INF" is a number for IsZahlText but not
    // for this test.
    return t.size() == 3 && (SameTextStr(t, QStringLiteral("NAN")) || SameTextStr(t, QStringLiteral("INF")));
}

// Decides from the neighbours whether the character at position i, counted from 1, can belong to a
// number. A sign needs a number behind it, an "e" needs a digit before it and an exponent after
// it, and a comma needs digits on both sides. The helper at returns null outside the text, so no
// end needs special care.
bool IsNumberCharAt(int i, const QString& s, bool allowComma)
{
    const int n = static_cast<int>(s.size());
    if (i < 1 || i > n) return false;
    auto at = [&](int k) { return (k >= 1 && k <= n) ? s.at(k - 1) : QChar(0); };
    auto isSign = [](QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); };
    const QChar c = at(i);
    if (IsDigitChar(c)) return true;
    if (isSign(c)) return IsDigitChar(at(i + 1)) || (at(i + 1) == QLatin1Char('.') && IsDigitChar(at(i + 2)));
    if (c == QLatin1Char(','))
        return allowComma && i > 1 && i < n && IsDigitChar(at(i + 1)) && IsDigitChar(at(i - 1));
    if (c == QLatin1Char('.')) return IsDigitChar(at(i + 1));
    if (c == QLatin1Char('e') || c == QLatin1Char('E'))
        return i > 1 && IsDigitChar(at(i - 1)) &&
               (IsDigitChar(at(i + 1)) || (isSign(at(i + 1)) && IsDigitChar(at(i + 2))));
    return false;
}

// Searches backwards for the last number and ignores what follows it: "Level-12 dB" gives the head
// "Level" and -12. The head keeps its blanks on success; without a number it is the whole text,
// trimmed, and value is unchanged.
bool SplitTrailingNumber(const QString& s, QString& head, double& value)
{
    int i = static_cast<int>(s.size());
    while (i >= 1 && !IsNumberCharAt(i, s, false)) --i;
    if (i >= 1) {
        const int last = i;
        int first = i;
        // Positions count from 1, so s.at(first - 1) is the character at first itself. Once that
        // is a sign the walk ends, as the sign begins the number.
        while (first > 1 && IsNumberCharAt(first - 1, s, false) && s.at(first - 1) != QLatin1Char('+') &&
               s.at(first - 1) != QLatin1Char('-'))
            --first;
        double v = 0;
        if (parseZahl(s.mid(first - 1, last - first + 1), v)) {
            head = s.left(first - 1);
            value = v;
            return true;
        }
    }
    head = trimCtrl(s);
    return false;
}

// Takes digits alone, so a minus stays with the head: "Level-12" gives "Level-" and 12. A run of
// digits too large for 32 bits counts as no number.
bool SplitTrailingInt(const QString& s, QString& head, int32_t& value)
{
    int i = static_cast<int>(s.size());
    while (i >= 1 && !IsDigitChar(s.at(i - 1))) --i;
    if (i >= 1) {
        const int last = i;
        int first = i;
        while (first > 1 && IsDigitChar(s.at(first - 2))) --first;
        int32_t v = 0;
        if (parseInt32(s.mid(first - 1, last - first + 1), v)) {
            head = s.left(first - 1);
            value = v;
            return true;
        }
    }
    head = trimCtrl(s);
    return false;
}

namespace {

/// Cuts s at each occurrence of sep and hands each trimmed piece to read,
/// at most n times.
template <typename F>
int readPieces(const QString& s, int n, const QString& sep, F read)
{
    if (n <= 0 || s.isEmpty()) return 0;
    // A copy is needed because NextPCharToken and TrimPChar write nulls into the text they work
    // on.
    QString buf = s;
    QString sp = sep;
    QChar* p = buf.data();
    // NextPCharToken gives up on a null pointer but takes an empty separator as "no separator". A
    // null string is therefore passed on as an empty one.
    const QChar* sepP = sp.isNull() ? reinterpret_cast<const QChar*>(u"") : sp.constData();
    int count = 0;
    while (count < n) {
        QChar* rest = nullptr;
        if (!NextPCharToken(p, rest, sepP)) break;
        // rest was set before this call, so trimming, which stays inside the piece, cannot disturb
        // the position of the next one.
        read(count, QString(TrimPChar(p)));
        ++count;
        p = rest;
    }
    return count;
}

} // namespace

T3Vector StrTo3Vector(const QString& s, const QString& sep)
{
    T3Vector v;
    // An empty or unreadable piece raises. With fewer than three pieces the other components keep
    // their initial values; text behind the third piece is ignored.
    readPieces(s, 3, sep, [&v](int k, const QString& piece) { v.P[k] = StrToZahl(piece, false); });
    return v;
}

// The array must have room for n values. Elements beyond the returned count are not touched, but
// if a piece raises, those before it have already been stored.
int StrToZahlArray(const QString& s, int n, double* arr, const QString& sep)
{
    if (arr == nullptr) return 0;
    return readPieces(s, n, sep, [arr](int k, const QString& piece) { arr[k] = StrToZahl(piece, false); });
}

int StrToIntArray(const QString& s, int n, int32_t* arr, const QString& sep)
{
    if (arr == nullptr) return 0;
    return readPieces(s, n, sep, [arr](int k, const QString& piece) { arr[k] = StrToInt(piece); });
}

// Returns 1, 0 or -1 for a text that is neither. Just the first character of a numeric text is
// looked at, so "10" also gives 1.
int StrToBooleanCode(const QString& s)
{
    if (s.isEmpty()) return -1;
    if (SameTextStr(s, BooleanName(true)) || s.startsWith(QLatin1Char('1'))) return 1;
    if (SameTextStr(s, BooleanName(false)) || s.startsWith(QLatin1Char('0'))) return 0;
    return -1;
}

bool StrToBoolean(const QString& s, bool raiseOnError)
{
    const int code = StrToBooleanCode(s);
    if (code < 0 && raiseOnError)
        throw EConvertError(ResStr(WStr::SFormatError) + BooleanName(false) + QLatin1Char(' ') + BooleanName(true));
    // Without raiseOnError an unreadable text counts as false.
    return code == 1;
}

void StrToVersionRec(const QString& s, TVersionControlRecord& rec)
{
    // Cleared first, so fields without a part in the text, and all of them for an empty text, keep
    // their defaults.
    rec = TVersionControlRecord{};
    if (s.isEmpty()) return;
    QString t = trimCtrl(s);
    t.replace(QLatin1Char('b'), QLatin1Char(' '));
    t.replace(QLatin1Char('r'), QLatin1Char(' '));
    // Runs of blanks must shrink to one before they turn into points, or empty parts would arise.
    // "1.2 b3" becomes "1.2  3", then "1.2 3", then "1.2.3". Parts after the fourth are ignored.
    t = trimCtrl(CollapseWhiteSpace(t, QLatin1Char(' ')));
    if (t.isEmpty()) return;
    t.replace(QLatin1Char(' '), QLatin1Char('.'));
    const QStringList parts = t.split(QLatin1Char('.'));
    int32_t* fields[4] = {&rec.Major, &rec.Minor, &rec.Release, &rec.Build};
    for (int k = 0; k < 4 && k < parts.size(); ++k) *fields[k] = StrToInt(trimCtrl(parts.at(k)));
}

QString HexToStr(const QString& s)
{
    const QByteArray b = s.toLatin1();
    auto hexDigit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    QString r;
    r.reserve(b.size() / 2);
    // Takes two digits at a time, so "4142" gives "AB". A single digit left over at the end is
    // ignored.
    for (qsizetype k = 0; k + 1 < b.size(); k += 2) {
        const int h = hexDigit(b.at(k)), l = hexDigit(b.at(k + 1));
        if (h < 0 || l < 0) throw EConvertError(Format(ResStr(WStr::SNotAHexPair), {s.mid(k, 2)}));
        r += QChar(static_cast<char16_t>(h * 16 + l)); // single-byte code page: Latin-1
    }
    return r;
}

// ---------------------------------------------------------------- preferred-number steps

namespace {

// Series 96 with the values of series 12 (and the round hundreds) among it.
constexpr std::array<int16_t, 114> SeriesA = {
    100, 102, 105, 107, 110, 113, 115, 118, 120, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150,
    154, 158, 162, 165, 169, 174, 178, 180, 182, 187, 191, 196, 200, 205, 210, 215, 220, 221, 226,
    232, 237, 243, 249, 255, 261, 267, 270, 274, 280, 287, 294, 300, 301, 309, 316, 324, 330, 332,
    340, 348, 357, 365, 374, 383, 390, 392, 400, 402, 412, 422, 432, 442, 453, 464, 470, 475, 487,
    499, 500, 511, 523, 536, 549, 560, 562, 576, 590, 600, 604, 619, 634, 649, 665, 680, 681, 698,
    700, 715, 732, 750, 768, 787, 800, 806, 820, 825, 845, 866, 887, 900, 909, 931, 953, 976, 1000};
constexpr std::array<int16_t, 14> SeriesB = {100, 120, 150, 180, 200, 220, 270, 330, 390, 470, 560, 680, 820, 1000};
constexpr std::array<int16_t, 35> SeriesC = {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 220,
                                             240, 260, 280, 300, 320, 340, 360, 380, 400, 420, 450, 500,
                                             520, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000};
constexpr std::array<int16_t, 14> SeriesD = {100, 125, 150, 175, 200, 250, 300, 400, 500, 600, 700, 800, 900, 1000};

// Checked at compile time because stepSeries relies on it: both ends are the same number one
// decade apart, so a step past one end can continue at the other.
constexpr bool ascending(const int16_t* t, size_t n)
{
    for (size_t i = 1; i < n; ++i)
        if (t[i] <= t[i - 1]) return false;
    return t[0] == 100 && t[n - 1] == 1000;
}
static_assert(ascending(SeriesA.data(), SeriesA.size()) && ascending(SeriesB.data(), SeriesB.size()) &&
              ascending(SeriesC.data(), SeriesC.size()) && ascending(SeriesD.data(), SeriesD.size()));

// Moves x by n entries along the table T, which covers one decade and is repeated over all others.
// For 0.047 and one step in SeriesB: a = 4.7 with fexp = 2, m = 470 is entry 10, entry 11 is 560,
// and 560 × 10^(0 - 2 - 2) gives 0.056.
void stepSeries(const int16_t* T, int N, int n, double& x)
{
    // Zero belongs to no decade and has no neighbour in the series, so it stays as it is, like
    // infinity and NaN.
    if (x == 0 || n == 0 || !std::isfinite(x)) return;
    // Steps count in the direction of the value, not of its magnitude: one step up from -470 is
    // -390, which is a step down in the table.
    const int s = x < 0 ? -1 : 1;
    // any overshoot beyond one decade lands on the same entry
    const int k = static_cast<int>(std::clamp<int64_t>(int64_t(s) * n, -(N + 1), N + 1));
    double a = std::fabs(x);
    int fexp = 0; // a = |x| × 10^fexp
    // Lifts the magnitude to at least 1, so that the logarithm is not negative and truncating it
    // gives the decade.
    while (a < 1) {
        a *= 10;
        ++fexp;
    }
    const double L = std::log10(a);
    int D = static_cast<int>(std::trunc(L));
    // The leading three digits, 100 to 1000, compared directly with the table.
    const int m = static_cast<int>(RoundHalfEven(std::pow(10.0, L - D + 2)));
    int i; // 1-based
    if (k > 0) {
        // Upward, counting starts at the last entry not above m, downward at the first not below
        // it. From 500 in SeriesB, which lies between 470 and 560, one step therefore leads to 560
        // or to 470.
        i = 0;
        for (int j = 1; j <= N; ++j)
            if (T[j - 1] <= m) i = j;
        i += k;
        if (i > N) {
            // The last entry equals the first of the next decade, so the wrap goes on with the
            // second: 820 and two steps up give 1200.
            i = 2;
            ++D;
        }
    } else {
        i = N + 1;
        for (int j = N; j >= 1; --j)
            if (T[j - 1] >= m) i = j;
        i += k;
        if (i < 1) {
            // The mirror case: 100 and one step down give entry N - 1 of the decade below, which
            // is 82 in SeriesB.
            i = N - 1;
            --D;
        }
    }
    i = std::clamp(i, 1, N);
    x = s * scalePow10(T[i - 1], D - 2 - fexp);
}

} // namespace

void StepIECSeries(int series, int n, double& x)
{
    // 96 selects the long table; any other number gets the short one.
    if (series == 96)
        stepSeries(SeriesA.data(), static_cast<int>(SeriesA.size()), n, x);
    else
        stepSeries(SeriesB.data(), static_cast<int>(SeriesB.size()), n, x);
}

void StepLogSeries(bool fine, int n, double& x)
{
    if (fine)
        stepSeries(SeriesC.data(), static_cast<int>(SeriesC.size()), n, x);
    else
        stepSeries(SeriesD.data(), static_cast<int>(SeriesD.size()), n, x);
}
