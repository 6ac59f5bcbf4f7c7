/*
 * Turns axis ranges into what a graph axis shows: number and date labels, captions, grid lines
 * with their pixels, and contour levels. The grid functions fill arrays the caller has already
 * sized; they never grow them, and report the number of entries in Count and a filled array in
 * Full. Logarithmic decade axes take two steps: CalcLogAxisRange yields the log range and decade
 * count, which CalcLogDecadeGridValues then walks using the constant mantissa table.
 * PrepareAxisPixelScale must run before AxisPixelToValue, which reverses the mapping with the
 * scale values prepared there. Apart from that table and constants, no state is kept between
 * calls.
 */
#include "XG_Graph_Axis_Utils.h"

#include "XG_ResStr.h"

#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math1.h"
#include "W_Strings.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------- mantissa table

namespace {
// Level ranks a mantissa by importance: 0 for the decade ends 1 and 10, 1 for 2 and 5, 2 for the
// other whole numbers, 3 for the halves such as 1.5. The step filter, line visibility and grid
// level functions all rely on this ranking. The logarithms of both ends are set to exactly 0 and
// 1, so that the 10 of one decade and the 1 of the next fall on the same number.
TLogMantissaTable MakeLogMantissaTable()
{
    static constexpr double Mantissas[14] = {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 7, 8, 9, 10};
    static constexpr int32_t Levels[14] = {0, 3, 1, 3, 2, 3, 2, 3, 1, 2, 2, 2, 2, 0};
    TLogMantissaTable t{};
    for (int i = 0; i < 14; ++i) {
        t[i].Level = Levels[i];
        t[i].LogValue = i == 0 ? 0.0 : (i == 13 ? 1.0 : Log10Safe(Mantissas[i]));
    }
    return t;
}

// Bounds a candidate run whose end test is never met, for example with a step of the wrong sign or
// one too small to leave the range. It also keeps the doubled counter far from integer overflow.
constexpr int32_t MaxCandidates = 10000;
} // namespace

// Filled by a function call at start-up, so initialisers of static objects in other source files
// must not depend on it.
const TLogMantissaTable LogMantissaTable = MakeLogMantissaTable();

// ---------------------------------------------------------------- texts

QString FormatAxisNumber(int32_t Decimals, bool IsEng, TAxisTypes AxisType, const TMinMaxRec& R, double Value,
                         double Factor)
{
    // Zero is answered before the magnitude test, so it is printed as zero even when the range is
    // degenerate.
    const QString zero = IsEng ? QStringLiteral("0 ") : QStringLiteral("0");
    const QString none = QStringLiteral("xxx ");
    if (Value == 0) return zero;
    const double v = Value * Factor;
    // The typical size of the axis values, used to judge whether a value is negligible: the
    // geometric mean of the limits on a logarithmic axis, the mean of their absolute values
    // otherwise.
    const double m = (IsAxisLog(AxisType) && R.min != 0) ? Factor * std::sqrt(std::fabs(R.min * R.max))
                                                         : Factor * (std::fabs(R.min) + std::fabs(R.max)) / 2;
    // Written as a negated comparison so that NaN is caught together with ranges that are too
    // small.
    if (!(m > 1e-15)) return none;
    const double av = std::fabs(v);
    if (std::isnan(av)) return none;
    // The upper limit keeps the power below at 1e-306 or more, which a double still represents.
    const int32_t d = std::clamp<int32_t>(Decimals, 0, 300);
    // Hides rounding residue near zero. On a range from 0 to 1 with two decimals, m is 0.5 and the
    // limit is 1e-8, so a leftover of 1e-17 prints as zero instead of a tiny number with an
    // exponent.
    if (av / m < std::pow(10.0, -(d + 6.0))) return zero;
    if (av > 1e15) return none;
    // Rounds the decade exponent towards zero to a multiple of three. An exponent of 4 gives 3, so
    // 12345 is shown as 12.345 with a prefix or e3; an exponent of -2 gives 0, so 0.05 stays
    // without either.
    const int32_t E = (DecadeExponent(av) / 3) * 3;
    QString s = ZahlToStrDigits(v * IntPow(10.0, -E), d, false);
    if (IsEng) {
        if (std::abs(E) > 12) {
            s += QLatin1Char('e') + QString::number(E);
        } else {
            // E is a multiple of 3 between -12 and 12 here, so the index runs from 0 to 8.
            const QChar c = QLatin1Char(SIPrefixChars[E / 3 + 4]);
            if (c != QLatin1Char(' ')) s += c;
        }
    } else if (E != 0) {
        s += QLatin1Char('e') + QString::number(E);
    }
    return s;
}

QString FormatAxisValue(const TGraphRangeRec& RE, double Value, double Factor)
{
    return FormatAxisNumber(RE.DeciUnits.D, RE.IsEng, RE.AxisType, RE.R, Value, Factor);
}

namespace {
/// Date-times are days since 30 December 1899; the calendar covers the years
/// 1 to 9999.
constexpr double FirstCalendarDay = -693593.0; // 1 January 0001
constexpr double LastCalendarDay = 2958465.0;  // 31 December 9999

// The upper limit is exclusive and one day later, so any time of day on the last date still
// counts. NaN fails both comparisons and is outside.
bool InCalendar(double v)
{
    return v >= FirstCalendarDay && v < LastCalendarDay + 1;
}

} // namespace

// Kind selects the part of the date: 0 the year, 1 the short month name in the default locale, 2
// the day. Any other kind, or a value outside the calendar, gives an empty text.
QString FormatDateAxisLabel(double Value, int32_t Kind)
{
    if (!InCalendar(Value)) return QString();
    const QDate d = DateTimeToQDate(Value);
    switch (Kind) {
    case 0: return QString::number(d.year());
    case 1: return QLocale().monthName(d.month(), QLocale::ShortFormat);
    case 2: return QString::number(d.day());
    default: return QString();
    }
}

int32_t TwoThirds(int32_t N)
{
    return MulDivInt(2, N, 3);
}

bool HasGridTicks(TGridStyleTypes GridStyle)
{
    return GridStyle == gs_OutsideTicks || GridStyle == gs_InsideTicks;
}

QString GridErrorText(bool Flag)
{
    return Flag ? ResStr(XGStr::SGridError) : QString();
}

QString ValueKindCaption(TBodeTypes BodeType)
{
    if (BodeType == btLevel) return ResStr(XGStr::SValueKindLevel);
    if (BodeType == btLevelPhase) return ResStr(XGStr::SValueKindLevelPhase);
    return BodeTypeName(BodeType);
}

namespace {
/// The unit and value-kind parts of a value-axis caption.
void CaptionParts(bool HideUnit, bool AllScalar, bool ShowValueKind, TBodeTypes BodeType, TUnitBracketTypes Bracket,
                  const TGraphLegendFormatRec& Format, QString& U, QString& K)
{
    U.clear();
    K.clear();
    // Both texts are cleared first, so an empty U or K tells the callers that this part is to be
    // left out, separators included. The kind btReal is dropped only when AllScalar is set.
    if (!HideUnit && Bracket != ubt_NoUnit)
        U = UnitBracketStr(BodeTypeUnit(BodeType, Format.DeciUnits.U), false, Bracket, false);
    if (ShowValueKind && !(AllScalar && BodeType == btReal)) K = ValueKindCaption(BodeType);
}

const QString Blank2 = QStringLiteral("  ");
const QString Comma = QStringLiteral(", ");
} // namespace

// Builds the caption on one line. With unit "[V]", kind "Real" and legend "Input", the result is
// "[V]  Real, Input" when the unit comes first and "Input, Real  [V]" otherwise; a grid error
// replaces everything.
QString FormatAxisCaption(bool GridError, bool HideUnit, bool UnitFirst, bool AllScalar, bool ShowValueKind,
                          TBodeTypes BodeType, TUnitBracketTypes Bracket, const TGraphLegendFormatRec& Format)
{
    if (GridError) return GridErrorText(true);
    QString U, K;
    CaptionParts(HideUnit, AllScalar, ShowValueKind, BodeType, Bracket, Format, U, K);
    const QString& L = Format.LegendStr;
    const bool hasU = !U.isEmpty(), hasK = !K.isEmpty();
    QString s;
    if (hasU && hasK) s = UnitFirst ? U + Blank2 + K + Comma + L : L + Comma + K + Blank2 + U;
    else if (hasU) s = UnitFirst ? U + Blank2 + L : L + Blank2 + U;
    else if (hasK) s = UnitFirst ? K + Comma + L : L + Comma + K;
    else s = L;
    // With an empty legend the joined text has a dangling separator, such as "Real, ".
    return TrimSeparators(s);
}

// The two-line variant of FormatAxisCaption: the legend goes to Text1, unit and kind to Text2.
void FormatAxisCaptionParts(bool GridError, bool HideUnit, bool UnitFirst, bool AllScalar, bool ShowValueKind,
                            TBodeTypes BodeType, TUnitBracketTypes Bracket, const TGraphLegendFormatRec& Format,
                            QString& Text1, QString& Text2)
{
    Text1.clear();
    Text2.clear();
    if (GridError) {
        Text1 = GridErrorText(true);
        return;
    }
    QString U, K;
    CaptionParts(HideUnit, AllScalar, ShowValueKind, BodeType, Bracket, Format, U, K);
    Text1 = Format.LegendStr;
    if (!U.isEmpty() && !K.isEmpty()) Text2 = UnitFirst ? U + Blank2 + K : K + Blank2 + U;
    else if (!U.isEmpty()) Text2 = U;
    else if (!K.isEmpty()) Text2 = K;
    // Moves the second line up when there is no legend, so Text2 is filled only if Text1 is.
    if (Text1.isEmpty()) {
        Text1 = Text2;
        Text2.clear();
    }
}

// Joins unit and legend without a value kind. The unit comes straight from the format record, not
// through BodeTypeUnit as in the other captions.
QString FormatAxisUnitCaption(bool GridError, bool UnitFirst, bool IsDate, TUnitBracketTypes Bracket,
                              const TGraphLegendFormatRec& Format)
{
    if (GridError) return GridErrorText(true);
    const QString U = UnitBracketStr(Format.DeciUnits.U, IsDate, Bracket, false);
    if (U.isEmpty()) return Format.LegendStr;
    return UnitFirst ? U + Blank2 + Format.LegendStr : Format.LegendStr + Blank2 + U;
}

QString FormatLegendUnitCaption(bool GridError, bool IsDate, TUnitBracketTypes Bracket,
                                const TGraphLegendFormatRec& Format)
{
    return FormatAxisUnitCaption(GridError, false, IsDate, Bracket, Format);
}

QString ContourLevelErrorText(bool Flag)
{
    return Flag ? ResStr(XGStr::SContourLevelError) : QString();
}

// ---------------------------------------------------------------- grid values

bool GridValueToPixel(TAxisTypes AxisType, int32_t Dir, double PixMin, double PixMax, double Pos, int32_t& Pix)
{
    // Negative logarithmic axes run the other way. With PixMin 0, PixMax 100 and Pos 30, Dir 0
    // gives 30 and Dir 1 gives 70; on a reversed axis the two results change places.
    const bool reversed = IsAxisLogNegative(AxisType);
    double p = 0;
    bool set = true;
    if (Dir == 0) p = reversed ? PixMax - Pos : PixMin + Pos;
    else if (Dir == 1) p = reversed ? PixMin + Pos : PixMax - Pos;
    else set = false;
    if (set) {
        // Must precede the cast, because converting a double that does not fit into an int is
        // undefined.
        if (!IsIntRange(p)) return false;
        Pix = static_cast<int32_t>(RoundHalfEven(p));
    }
    return PixMin <= Pix && Pix <= PixMax;
}

namespace {
/// The sink of one grid computation: stores entries up to the capacity and
/// keeps Count and Full.
struct TGridSink
{
    // Count and Full refer to the caller's variables, so each stored entry is visible there at
    // once. Count is also the index of the next free slot.
    int32_t& Count;
    bool& Full;
    size_t Capacity;

    /// Stores nothing and reports full when there is no room at all.
    bool NoRoom()
    {
        if (Capacity > 0) return false;
        Full = true;
        return true;
    }
    /// After an entry was stored at index Count.
    bool Stored()
    {
        ++Count;
        // Full means that the last slot is taken, not that a value was lost: it is also set when
        // the last grid value exactly fills the arrays.
        Full = static_cast<size_t>(Count) >= Capacity;
        return Full;
    }
};

// The smallest size among the value array and those optional arrays that are not null, so one
// index is valid in all of them. The cap lets the int32_t Count hold any possible number of
// entries.
template <typename... V>
size_t CapacityOf(const TZahlVector& aValues, const V*... aOptional)
{
    size_t c = aValues.size();
    ((c = aOptional != nullptr ? std::min(c, aOptional->size()) : c), ...);
    return std::min<size_t>(c, static_cast<size_t>(std::numeric_limits<int32_t>::max()));
}

/// One run of candidates: v := start; while not ended: treat(v) (true stops
/// everything), next candidate from the counter, counter doubled (dat_lib) or
/// raised by one, at most up to 10000. Returns false when treat stopped.
template <typename Next, typename Ended, typename Treat>
bool RunCandidates(double aStart, int32_t aFirst, bool aDoubling, const Next& next, const Ended& ended,
                   const Treat& treat)
{
    double v = aStart;
    int32_t i = aFirst;
    while (true) {
        if (ended(v)) return true;
        // A treat that merely skips a value returns false, so the run continues past it; true is
        // reserved for a full array.
        if (treat(v)) return false;
        v = next(i);
        i = aDoubling ? 2 * i : i + 1;
        if (i > MaxCandidates) return true;
    }
}
} // namespace

// Values are stored in the order they are found, not sorted. With G from -2 to 3 and Step 1 the
// order is 0, -1, -2, 1, 2, 3. For dat_lib the multiples double instead: 0, -1, -2, -4 and so on
// downwards, then 1, 2, 4, 8 upwards.
void CalcGridValues(TAxisTypes AxisType, const TMinMaxRec& R, const TMinMaxRec& G, double Step, double PixMin,
                    double PixMax, int32_t Dir, int32_t& Count, bool& Full, TZahlVector& Values,
                    TIntegerVector* Pixels, TZahlVector* Positions)
{
    Count = 0;
    TGridSink sink{Count, Full, CapacityOf(Values, Pixels, Positions)};
    // A zero or non-finite span would make the scale useless, so such input ends with Count 0 and
    // leaves Full as the caller set it.
    const double span = AxisPowerTransform(AxisType, R.max - R.min);
    if (span == 0 || !std::isfinite(span) || !std::isfinite(Step) || Step == 0) return;
    if (sink.NoRoom()) return;
    const double scale = std::fabs((PixMax - PixMin) / span);
    const bool lib = AxisType == dat_lib;

    // Stores a candidate in every array given, under the same index. One that falls outside the
    // pixel range is skipped without ending the run, since later candidates may still lie inside.
    auto treat = [&](double v) {
        const double pos = AxisPowerTransform(AxisType, v - R.min) * scale;
        int32_t pix = 0;
        if (!IsIntRange(pos) || !GridValueToPixel(AxisType, Dir, PixMin, PixMax, pos, pix)) return false;
        Values[Count] = v;
        if (Pixels != nullptr) (*Pixels)[Count] = pix;
        if (Positions != nullptr) (*Positions)[Count] = pos;
        return sink.Stored();
    };
    // Only the limit in the direction of travel is tested; candidates beyond the other one are
    // left to the pixel test.
    auto belowMin = [&](double v) { return v < G.min; };
    auto aboveMax = [&](double v) { return v > G.max; };

    // Without zero in the range there is no natural origin, so counting starts at a limit of G:
    // downwards from G.max when that is not positive, otherwise upwards from G.min. Each candidate
    // is computed from its counter rather than by repeated addition, which keeps rounding errors
    // from piling up.
    if (R.min > 0 || R.max < 0) {
        if (G.max <= 0)
            RunCandidates(G.max, 1, lib, [&](int32_t i) { return G.max - i * Step; }, belowMin, treat);
        else
            RunCandidates(G.min, 1, lib, [&](int32_t i) { return G.min + i * Step; }, aboveMax, treat);
        return;
    }
    // Starts at zero, so the grid hits it exactly. If this run filled the arrays, the second must
    // not start, as it would write behind their end.
    if (!RunCandidates(0.0, 1, lib, [&](int32_t i) { return -i * Step; }, belowMin, treat)) return;
    RunCandidates(Step, 2, lib, [&](int32_t i) { return i * Step; }, aboveMax, treat);
}

void CalcDateGridValues(const TMinMaxRec& R, double PixMin, double PixMax, int32_t Dir, int32_t& Count, bool& Full,
                        TZahlVector& Values, TIntegerVector* Pixels, TGridLevelTypeArr* Levels)
{
    Count = 0;
    size_t cap = CapacityOf(Values, Pixels);
    if (Levels != nullptr) cap = std::min(cap, Levels->size());
    TGridSink sink{Count, Full, cap};
    // dates outside the calendar have no years, months or days to mark
    if (!InCalendar(R.min) || !InCalendar(R.max) || R.max == R.min) return;
    if (sink.NoRoom()) return;
    const double scale = std::fabs((PixMax - PixMin) / (R.max - R.min));
    // Counts calendar years touched, not elapsed years: 10 December to 20 January gives NY 2.
    const int y0 = DateTimeToQDate(R.min).year(), y1 = DateTimeToQDate(R.max).year();
    const int NY = y1 - y0 + 1;

    // Thins the months out as the years grow: all of them for up to two years, the odd ones for
    // three or four, January and June for five, January alone beyond that. Index 0 is unused, so
    // months index directly.
    bool months[13] = {};
    for (int m = 1; m <= 12; ++m) {
        if (NY <= 2) months[m] = true;
        else if (NY <= 4) months[m] = (m % 2) == 1;
        else if (NY == 5) months[m] = m == 1 || m == 6;
        else months[m] = m == 1;
    }
    const double monthSpan = std::fabs(R.max - R.min) / 30.4375;
    // Days are marked only inside a single calendar year and below three rounded months, where a
    // month is 365.25 / 12 days. 60 days give 1.97, rounded to 2, and get daily lines; 80 days
    // give 2.63, rounded to 3, and do not.
    const bool everyDay = NY == 1 && IsIntRange(monthSpan) && RoundHalfEven(monthSpan) < 3;

    for (int y = y0; y <= y1; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if (!months[m]) continue;
            const int lastDay = everyDay ? QDate(y, m, 1).daysInMonth() : 1;
            for (int d = 1; d <= lastDay; ++d) {
                const double v = QDateToDateTime(QDate(y, m, d));
                if (v < R.min || v > R.max) continue;
                const double pos = (v - R.min) * scale;
                int32_t pix = 0;
                if (!IsIntRange(pos) || !GridValueToPixel(dat_Date, Dir, PixMin, PixMax, pos, pix)) continue;
                Values[Count] = v;
                if (Pixels != nullptr) (*Pixels)[Count] = pix;
                // 1 January is a main line, the first of another month a first sub level, and
                // other days a second sub level.
                if (Levels != nullptr) (*Levels)[Count] = d != 1 ? glt_Sub2 : (m == 1 ? glt_Main : glt_Sub1);
                if (sink.Stored()) return;
            }
        }
    }
}

// Places lines at powers of Ratio, evenly spaced on a logarithmic axis. Negative axes are computed
// on the negated ranges and get their sign back when a value is stored.
void CalcRatioGridValues(TAxisTypes AxisType, const TMinMaxRec& R, const TMinMaxRec& G, double Ratio, double PixMin,
                         double PixMax, int32_t Dir, int32_t& Count, bool& Full, TZahlVector& Values,
                         TIntegerVector* Pixels, TZahlVector* Positions)
{
    Count = 0;
    TGridSink sink{Count, Full, CapacityOf(Values, Pixels, Positions)};
    const int s = AxisLogSign(AxisType);
    const TMinMaxRec r = s == 1 ? R : NegateRange(R);
    const TMinMaxRec g = s == 1 ? G : NegateRange(G);
    // the powers of a ratio below 1 are those of its inverse
    const double q = Ratio > 0 && Ratio < 1 ? 1 / Ratio : Ratio;
    // q must exceed 1 or the powers would never advance. The negated comparisons also reject NaN.
    if (!(r.min > 0) || !(r.max > 0) || !(q > 1) || !std::isfinite(q)) return;
    TMinMaxRec LR = MakeMinMax(std::log(r.min), std::log(r.max));
    SortRange(LR);
    if (!(LR.max - LR.min > 0) || !std::isfinite(LR.max - LR.min)) return;
    if (sink.NoRoom()) return;
    const double scale = std::fabs((PixMax - PixMin) / std::fabs(LR.max - LR.min));

    auto treat = [&](double v) {
        // Unlike r, g is not checked for positive limits, so a candidate can be zero or negative
        // here and would have no logarithm.
        if (!(v > 0)) return false;
        const double pos = (std::log(v) - LR.min) * scale;
        int32_t pix = 0;
        if (!IsIntRange(pos) || !GridValueToPixel(AxisType, Dir, PixMin, PixMax, pos, pix)) return false;
        Values[Count] = s == 1 ? v : -v;
        if (Pixels != nullptr) (*Pixels)[Count] = pix;
        if (Positions != nullptr) (*Positions)[Count] = pos;
        return sink.Stored();
    };
    auto belowMin = [&](double v) { return v < g.min; };
    auto aboveMax = [&](double v) { return v > g.max; };
    auto power = [q](int32_t i) { return std::pow(q, static_cast<double>(i)); };

    // The counterpart of the zero test in CalcGridValues, with 1 as the origin. For q = 2 and g
    // from 0.25 to 8 the order is 1, 0.5, 0.25, 2, 4, 8; a range without 1 is stepped from a limit
    // of g instead.
    if (r.min > 1 || r.max < 1) {
        if (g.max <= 1)
            RunCandidates(g.max, 1, false, [&](int32_t i) { return g.max * power(-i); }, belowMin, treat);
        else
            RunCandidates(g.min, 1, false, [&](int32_t i) { return g.min * power(i); }, aboveMax, treat);
        return;
    }
    if (!RunCandidates(1.0, 1, false, [&](int32_t i) { return power(-i); }, belowMin, treat)) return;
    // Starts at q because 1 was already handled by the downward run.
    RunCandidates(q, 2, false, power, aboveMax, treat);
}

// Rescales a range whose limit nearest to zero has a magnitude below 1, so that its logarithm is
// not negative. With Factor 0.01, the range 0.02 to 50 becomes 2 to 5000. Other ranges keep Factor
// 1; results computed from Rn must be multiplied by Factor to return to the units of R.
void NormalizeLogRange(const TMinMaxRec& R, TMinMaxRec& Rn, double& Factor)
{
    Rn = R;
    Factor = 1;
    if (R.min > 0 && R.min < 1) Factor = DecadeOf(R.min);
    else if (R.max > -1 && R.max < 0) Factor = DecadeOf(std::fabs(R.max));
    else return;
    Rn.min = R.min / Factor;
    Rn.max = R.max / Factor;
}

// LR is the logarithm of the normalised range, in base 10 except for dat_rat and dat_rne, which
// use the natural one. For 0.02 to 50 the normalised 2 to 5000 gives LR 0.301 to 3.699 and NDec 3.
void CalcLogAxisRange(TAxisTypes AxisType, const TMinMaxRec& R, TMinMaxRec& LR, double& Factor, int32_t& NDec)
{
    TMinMaxRec Rn;
    NormalizeLogRange(R, Rn, Factor);
    switch (AxisType) {
    case dat_log:
    case dat_oct: LR = MakeMinMax(std::log10(Rn.min), std::log10(Rn.max)); break;
    case dat_lon:
    // On a negative axis the upper limit has the smaller magnitude, so the limits change places
    // when mirrored.
    case dat_one: LR = MakeMinMax(std::log10(-Rn.max), std::log10(-Rn.min)); break;
    case dat_rat: LR = MakeMinMax(std::log(Rn.min), std::log(Rn.max)); break;
    case dat_rne: LR = MakeMinMax(std::log(-Rn.max), std::log(-Rn.min)); break;
    default: break;
    }
    SortRange(LR);
    // Also the final result for ranges the test below rejects; the bound of 1e6 keeps both casts
    // to int within range.
    NDec = 0;
    // a range that has no logarithm (or none a double can count in decades)
    // has no decades
    if (std::isfinite(LR.min) && std::isfinite(LR.max) && std::fabs(LR.min) < 1e6 && std::fabs(LR.max) < 1e6)
        NDec = std::abs(static_cast<int32_t>(std::trunc(LR.max)) - static_cast<int32_t>(std::trunc(LR.min)));
}

// Picks the density from the pixels available per decade, lowest for the tightest axis. With three
// decades and Spacer 20 the limits are 180, 240 and 360 pixels, so a length of 200 gives 1.
// Without a full decade step the length does not matter, and a span below half a decade gives 3.
void LogLabelDensity(bool LogDyn, double NDec, const TMinMaxRec& LR, int32_t AxisLength, int32_t Spacer,
                     int32_t& Density)
{
    if (!LogDyn) {
        Density = 4;
        return;
    }
    const double n = NDec;
    const double len = AxisLength, sp = Spacer;
    if (n > 0 && len < 3 * sp * n) Density = 0;
    else if (n > 0 && len < 4 * sp * n) Density = 1;
    else if (n > 0 && len < 6 * sp * n) Density = 2;
    else if (std::fabs(LR.max - LR.min) < 0.5) Density = 3;
    else Density = 4;
}

// Filters the table by level: gsl_Dec01 takes all mantissas, gsl_Dec0125 takes 1, 2, 5 and 10, and
// gsl_Dec10 only 1 and 10.
bool IsLogStepMantissa(TGraphStepLogTypes StepLog, int32_t Index)
{
    if (Index < 0 || Index > 13) return false;
    const int32_t level = LogMantissaTable[Index].Level;
    switch (StepLog) {
    case gsl_Dec01: return true;
    case gsl_Dec0125: return level == 0 || level == 1;
    case gsl_Dec10: return level == 0;
    default: return false;
    }
}

// Expects LR and NDec from CalcLogAxisRange, so the values belong to the normalised range and
// still need its Factor. For 3 to 4000 with gsl_Dec0125 it stores 5, 10, 20, 50, 100, 200, 500,
// 1000 and 2000, in rising magnitude.
void CalcLogDecadeGridValues(TAxisTypes AxisType, TGraphStepLogTypes StepLog, const TMinMaxRec& LR, int32_t NDec,
                             double PixMin, double PixMax, int32_t Dir, int32_t& Count, bool& Full,
                             TZahlVector& Values, TIntegerVector* Pixels, TIntegerVector* LevelTags,
                             TIntegerVector* Indexes, TZahlVector* Positions)
{
    Count = 0;
    size_t cap = CapacityOf(Values, Pixels, Positions);
    if (LevelTags != nullptr) cap = std::min(cap, LevelTags->size());
    if (Indexes != nullptr) cap = std::min(cap, Indexes->size());
    TGridSink sink{Count, Full, cap};
    if (!std::isfinite(LR.min) || !std::isfinite(LR.max) || !(LR.max > LR.min) || std::fabs(LR.min) > 1e6 ||
        std::fabs(LR.max) > 1e6)
        return;
    if (sink.NoRoom()) return;
    const double sign = IsAxisLogNegative(AxisType) ? -1.0 : 1.0;
    const double scale = std::fabs((PixMax - PixMin) / (LR.max - LR.min));
    // Truncation finds the decade below LR.min only when LR.min is not negative, which the
    // normalisation provides.
    const double base = std::trunc(LR.min);
    for (int32_t d = 0; d <= NDec; ++d) {
        if (base + d > LR.max) break; // every later decade lies above the range
        // Mantissa 1 is used in the first decade only; later it would repeat the 10 of the decade
        // before.
        for (int32_t j = d == 0 ? 0 : 1; j <= 13; ++j) {
            if (!IsLogStepMantissa(StepLog, j)) continue;
            // Mantissa 2 in decade 1 above base 0 gives 0.301 + 1 = 1.301, which becomes the value
            // 20.
            const double lv = LogMantissaTable[j].LogValue + d + base;
            if (lv < LR.min || lv > LR.max) continue;
            const double pos = (lv - LR.min) * scale;
            int32_t pix = 0;
            if (!IsIntRange(pos) || !GridValueToPixel(AxisType, Dir, PixMin, PixMax, pos, pix)) continue;
            Values[Count] = sign * std::pow(10.0, lv);
            if (Pixels != nullptr) (*Pixels)[Count] = pix;
            if (LevelTags != nullptr) (*LevelTags)[Count] = LogMantissaTable[j].Level;
            if (Indexes != nullptr) (*Indexes)[Count] = j;
            if (Positions != nullptr) (*Positions)[Count] = pos;
            if (sink.Stored()) return;
        }
    }
}

// LevelTag is the table level stored by CalcLogDecadeGridValues, and Density comes from
// LogLabelDensity. Density 1, for instance, draws lines at 1, 2, 5 and 10 but labels only the
// decades.
void LogGridLineVisibility(int32_t Density, int32_t LevelTag, int32_t /*Index*/, int32_t NDec, bool& ShowLine,
                           bool& ShowLabel)
{
    const int32_t lv = LevelTag;
    switch (Density) {
    case 0:
        ShowLine = lv == 0;
        ShowLabel = true;
        break;
    case 1:
        ShowLine = lv == 0 || lv == 1;
        ShowLabel = lv == 0;
        break;
    case 2:
        ShowLine = true;
        ShowLabel = lv == 0;
        break;
    case 3:
        ShowLine = true;
        ShowLabel = true;
        break;
    default:
        ShowLine = true;
        // Over more than one decade only 1, 2, 5 and 10 are labelled; on a shorter range all whole
        // mantissas are, and just the halves stay bare.
        ShowLabel = NDec > 1 ? (lv == 0 || lv == 1) : lv != 3;
        break;
    }
}

// The two middle levels share one grid level, so 2 and 5 are not told apart from 3 or 7 here.
TGraphGridLevelTypes LogLevelToGridLevel(int32_t LevelTag)
{
    if (LevelTag == 1 || LevelTag == 2) return glt_Sub1;
    if (LevelTag == 3) return glt_Sub2;
    return glt_Main;
}

TOctBandsTypes StepLogToOctBands(TGraphStepLogTypes StepLog)
{
    switch (StepLog) {
    case gsl_oct3: return oct_3;
    case gsl_oct6: return oct_6;
    case gsl_oct12: return oct_12;
    case gsl_oct24: return oct_24;
    default: return oct_1;
    }
}

namespace {
/// Main when the halved multiple q lies on a whole number. q is compared
/// with its nearest whole number, so a q just below one (1.2 / 0.1 gives
/// 11.999...) counts as well; the tolerance follows the size of q.
TGraphGridLevelTypes WholeNumberLevel(double q)
{
    if (!std::isfinite(q)) return glt_Main;
    const double w = std::nearbyint(q);
    return std::fabs(q - w) < 1e-9 * std::max(1.0, std::fabs(q)) ? glt_Main : glt_Sub1;
}
} // namespace

// Makes every second multiple of Step a main line. With Step 0.1, 1.2 gives 6 and is main, while
// 1.3 gives 6.5 and is a sub line.
TGraphGridLevelTypes LinearGridLevel(double V, double Step)
{
    if (Step == 0) return glt_Main;
    return WholeNumberLevel(V * 0.5 / Step);
}

// The same rule applied to exponents: with Ratio 2, the value 4 is the second power and main, 8 is
// the third and a sub line. Signs are ignored, and input without a usable logarithm, such as Ratio
// 1, counts as main.
TGraphGridLevelTypes RatioGridLevel(double V, double Ratio)
{
    const double lr = std::log(std::fabs(Ratio));
    if (V == 0 || !(std::fabs(Ratio) > 0) || lr == 0 || !std::isfinite(lr)) return glt_Main;
    return WholeNumberLevel(std::log(std::fabs(V)) / lr * 0.5);
}

// Writes only the outputs the axis type needs and leaves the others untouched, Factor included on
// non-logarithmic axes.
void PrepareAxisPixelScale(TAxisTypes AxisType, double PixMin, double PixMax, const TMinMaxRec& R, double LigShift,
                           double& Scale, double& Factor, double& LogMin, double& LigMin, double& LigK)
{
    switch (AxisType) {
    case dat_lon:
    case dat_rne:
    case dat_one:
    case dat_log:
    case dat_rat:
    case dat_oct: {
        TMinMaxRec Rn;
        NormalizeLogRange(R, Rn, Factor);
        // Natural logarithms for all logarithmic types, unlike CalcLogAxisRange, because
        // AxisPixelToValue reverses them with exp.
        TMinMaxRec L = IsAxisLogNegative(AxisType) ? MakeMinMax(std::log(-Rn.max), std::log(-Rn.min))
                                                   : MakeMinMax(std::log(Rn.min), std::log(Rn.max));
        SortRange(L);
        Scale = (PixMax - PixMin) / std::fabs(L.max - L.min);
        LogMin = L.min;
        break;
    }
    case dat_lin:
    case dat_Po4:
    case dat_Ro4:
    case dat_lib:
    case dat_liz: Scale = (PixMax - PixMin) / AxisPowerTransform(AxisType, std::fabs(R.max - R.min)); break;
    case dat_lig: {
        double a1 = 0;
        LigTransformedRange(LigShift, R, LigMin, a1, LigK);
        Scale = (PixMax - PixMin) / (a1 - LigMin);
        break;
    }
    default: break;
    }
}

// Inverse of the pixel mapping. On logarithmic axes the result lies in the normalised range, as
// LogMin does, and must be multiplied by Factor. With 300 pixels for 1 to 1000, Scale is 43.43, so
// Pos 100 gives t = 2.303 and the value 10.
double AxisPixelToValue(TAxisTypes OtherAxisType, TAxisTypes AxisType, double Length, double Pos, double Scale,
                        double LinMin, double LogMin, double LigMin, double LigK, double LigShift)
{
    double d = Pos;
    // When just one of the two axes is a negative logarithmic one, they run in opposite directions
    // and the position is measured from the other end.
    if (AxisLogSign(OtherAxisType) * AxisLogSign(AxisType) == -1) d = Length - Pos;
    // A zero Scale yields the value at the start of the axis instead of a division by zero.
    const double t = Scale != 0 ? d / Scale : 0.0;
    switch (AxisType) {
    case dat_lon:
    case dat_rne:
    case dat_one: return -std::exp(t + LogMin);
    case dat_log:
    case dat_rat:
    case dat_oct: return std::exp(t + LogMin);
    case dat_lin:
    case dat_Po4:
    case dat_Ro4:
    case dat_lib:
    case dat_liz: return AxisPowerInverse(AxisType, t) + LinMin;
    case dat_lig: {
        if (LigK == 0) return LigShift;
        // Half the difference of e and its inverse is the hyperbolic sine, which undoes an inverse
        // hyperbolic sine scale centred on LigShift.
        const double e = std::exp(t + LigMin);
        return LigShift + (e - 1 / e) * 0.5 / LigK;
    }
    default: return 0;
    }
}

// ---------------------------------------------------------------- contour levels

bool FitContourLevelCount(const TMinMaxRec& R, double& Step, int32_t& Count)
{
    // Keeps Step when it yields 2 to 100 levels, otherwise replaces it to fit the limited count.
    // For a span of 10, Step 0.05 means 200 levels and becomes 0.1 with Count 100, returning
    // false; Step 8 becomes 5 with Count 2, returning true. False therefore means the count was
    // cut or no step could be counted.
    const double span = std::fabs(R.max - R.min);
    const double q = span / Step;
    if (IsIntRange(q)) {
        Count = static_cast<int32_t>(RoundHalfEven(q));
        if (Count >= 2 && Count <= 100) return true;
    } else {
        Count = std::isnan(q) ? 2 : 101; // no step at all, or one too small to count
    }
    const bool raised = Count < 2;
    Count = std::clamp<int32_t>(Count, 2, 100);
    Step = span / Count;
    return raised;
}

double ContourRenderTop(const TContourRenderLevelRec& RL, double Max)
{
    switch (RL.RenderLevelType) {
    case crl_BelowValue: return RL.Value;
    // The value is a distance below Max whatever its sign: Max 10 with 3 or -3 gives 7.
    case crl_BelowRelValue: return Max - std::fabs(RL.Value);
    default: return Max;
    }
}

// Produces ascending contour levels for dat_lin, dat_lib and dat_liz; other axis types end with
// Count 0. A Step of 0 returns early and leaves Overflow unchanged.
void CalcContourLevels(TAxisTypes AxisType, const TMinMaxRec& R, const TMinMaxRec& G, double Step,
                       const TContourRenderLevelRec& RL, int32_t& Count, bool& Overflow, TZahlVector& Levels)
{
    Count = 0;
    if (Step == 0) return;
    const double half = Step / 2;
    const size_t capacity = std::min<size_t>(Levels.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    const double top = ContourRenderTop(RL, R.max);
    const double gmin = G.min;
    const double gmax = RL.RenderLevelType == crl_All ? G.max : top;

    if (AxisType == dat_lin) {
        double step = Step;
        int32_t n = 0;
        Overflow = !FitContourLevelCount(MakeMinMax(R.min, top), step, n);
        // Levels are filled from the top, so a short array loses the lowest ones.
        if (static_cast<size_t>(n) > capacity) {
            n = static_cast<int32_t>(capacity);
            Overflow = true;
        }
        // For a range of 0 to 10 with Step 2 this gives 8, 6, 4, 2, 0: the top itself is not a
        // level, the bottom is.
        for (int32_t k = 0; k < n; ++k) Levels[k] = top - (k + 1) * step;
        Count = n;
    } else if (AxisType == dat_lib || AxisType == dat_liz) {
        if (capacity == 0) {
            Overflow = true;
            return;
        }
        const bool lib = AxisType == dat_lib;
        bool stop = false;
        auto keep = [&](double v) {
            Levels[Count] = v;
            ++Count;
            Overflow = static_cast<size_t>(Count) >= capacity;
            stop = Overflow;
            return stop;
        };
        // The candidates run over the grid range, which can reach beyond the data range, so those
        // outside are skipped without ending the run.
        auto keepAbove = [&](double v) { return v >= R.min ? keep(v) : false; };
        auto keepBelow = [&](double v) { return v < top ? keep(v) : false; };
        auto belowMin = [&](double v) { return v < gmin; };
        auto atOrAboveMax = [&](double v) { return v >= gmax; };
        if (R.min > 0 || top < 0) {
            if (gmax <= 0)
                RunCandidates(gmax, 1, lib, [&](int32_t i) { return gmax - i * Step; }, belowMin, keepAbove);
            else
                RunCandidates(gmin, 1, lib, [&](int32_t i) { return gmin + i * Step; }, atOrAboveMax, keepBelow);
        } else {
            // Levels lie half a step off the grid multiples, on both sides of zero. Step 2 gives
            // -1, -3, -5 and 1, 3, 5 for dat_liz; with doubling, dat_lib goes 1, 3, 5, 9, 17.
            RunCandidates(-half, 1, lib, [&](int32_t i) { return -i * Step - half; }, belowMin, keepAbove);
            // Skips the upward run when the array is full, since another entry would be written
            // past its end. It does not return, because the levels found so far still have to be
            // sorted.
            if (!stop)
                RunCandidates(half, 1, lib, [&](int32_t i) { return i * Step + half; }, atOrAboveMax, keepBelow);
        }
    } else {
        return;
    }
    // The linear fill and the downward runs store falling values, so sorting is what makes the
    // result ascending.
    if (Count >= 2) SortZahlVector(Levels, 0, Count - 1);
}
