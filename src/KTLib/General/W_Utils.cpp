/*
 * Basic helpers of the library: names for enum values, tests and conversions of ranges and
 * inclusive integer rectangles, a process-wide ID counter, and the classification of level, axis
 * and Bode types. Nearly all are pure functions of their arguments. Lasting state is limited to
 * the program settings defined first, the ID counter, and the number locale set by
 * SetPointDecimalSeparator. AxisLogSign is the base of the axis part: range validity and the axis
 * type conversions that depend on sign all ask it. Coordinate arithmetic that could leave 32 bits
 * goes through the Checked helpers or is done in 64 bits.
 */
#include "W_Utils.h"

#include "Platform/CheckedInt.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>

QString PrgMakerName = QStringLiteral("KTTeam");
QString PrgTitle;
QString PrgIniName;
QString PrgHelpName;
QString PrgWinHelpName;

int RecentFilesCount = 5;
bool AutoUpdatingFlag = false;
TMarginUnitTypes GlobalMarginUnit = mu_Millimeter;
TEditorFontRec DefaultEditorFont{QStringLiteral("Courier New"), 10, {}, 0x000000, clNone};

EKTSystem::EKTSystem(int32_t code)
    : Exception(Format(ResStr(WStr::SSystemError), {code})), FCode(code)
{
}

EKTAbort::EKTAbort() : Exception(ResStr(WStr::SProcessAborted)) {}

const QString& CoordSystemName(TCoordSystemTypes t)
{
    // The enum value is the index, so the texts must keep the enum's order, and the limit tested
    // below must grow with the table. Being static, the strings outlive the call, which the
    // returned reference needs.
    static const QString names[] = {QStringLiteral("Cartesian"), QStringLiteral("Spherical"),
                                    QStringLiteral("Cylindrical")};
    if (t > gcs_Cylindrical) throw EKTSystem(1101);
    return names[t];
}

const QString& DomainName(TDomainTypes t)
{
    static const QString names[] = {QStringLiteral("Other"), QStringLiteral("Time"), QStringLiteral("Frequency")};
    if (t > dom_Freq) throw EKTSystem(1102);
    return names[t];
}

const QString& MarginUnitName(TMarginUnitTypes t)
{
    static const QString names[] = {QStringLiteral("Millimeter"), QStringLiteral("Inch"), QStringLiteral("Pixel")};
    if (t > mu_Pixel) throw EKTSystem(1103);
    return names[t];
}

const QString& BooleanName(bool b)
{
    static const QString f = QStringLiteral("false"), t = QStringLiteral("true");
    return b ? t : f;
}

// ---------------------------------------------------------------- arrays

void ClearIntegerVector(TIntegerVector& v) { std::fill(v.begin(), v.end(), 0); }
void ClearZahlVector(TZahlVector& v) { std::fill(v.begin(), v.end(), 0.0); }
void Clear3VectorVector(T3VectorVector& v) { std::fill(v.begin(), v.end(), T3Vector{}); }

void ClearZahlMatrix(int n, TZahlMatrix& m)
{
    // Clears at most the rows that exist; a negative n clears none. Row lengths stay as they are.
    const int rows = std::min<int>(n, static_cast<int>(m.size()));
    for (int i = 0; i < rows; ++i) ClearZahlVector(m[i]);
}

void ResetIndexVector(TIntegerVector& v) { std::fill(v.begin(), v.end(), -1); }

// ---------------------------------------------------------------- ranges

namespace {

// Date-times are days since 30 December 1899; two values less than one
// millisecond apart are the same moment.
int64_t dateTimeToMs(double dt) { return static_cast<int64_t>(std::floor(dt * 86400000.0 + 0.5)); }

} // namespace

bool IsValidRange(const TMinMaxRec& r, TAxisTypes at)
{
    if (at == dat_Date) {
        // a date beyond a billion days (or not a number) is no date: refused
        // before it is counted in milliseconds
        constexpr double maxDays = 1e9;
        // Written as negated "less than" because every comparison with NaN is false. Below the
        // limit the product is at most 8.64e16 milliseconds, which fits into 64 bits.
        if (!(std::abs(r.min) < maxDays) || !(std::abs(r.max) < maxDays)) return false;
        return dateTimeToMs(r.min) < dateTimeToMs(r.max);
    }
    if (!(r.min < r.max - WConst::Tiny)) return false;
    const int s = AxisLogSign(at);
    if (s == 0) return true;
    // The minimum is already known to be below the maximum, so testing the end nearer to zero puts
    // the whole range on one side of it.
    if (s > 0) return r.min > WConst::Tiny;
    return r.max < -WConst::Tiny;
}

// The result tells whether the range is a single point, not whether the ends were swapped.
bool SortRange(TMinMaxRec& r)
{
    if (r.min > r.max) std::swap(r.min, r.max);
    return r.min == r.max;
}

bool SortRangeInt(TMinMaxIntRec& r)
{
    if (r.min > r.max) std::swap(r.min, r.max);
    return r.min == r.max;
}

// ---------------------------------------------------------------- rectangles

bool PtInRectIncl(const TIntRect& r, QPoint p)
{
    return p.x() >= r.Left && p.x() <= r.Right && p.y() >= r.Top && p.y() <= r.Bottom;
}

bool PtInRectExcl(const TIntRect& r, QPoint p)
{
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

bool Pt2VectorInRectIncl(const TIntRect& r, const T2Vector& p)
{
    return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
}

// Both edges belong to the rectangle: Left 0 and Right 9 give a width of 10, and equal edges give
// 1.
int32_t RectWidthIncl(const TIntRect& r) { return CheckedAdd(CheckedSub(r.Right, r.Left), 1); }
int32_t RectHeightIncl(const TIntRect& r) { return CheckedAdd(CheckedSub(r.Bottom, r.Top), 1); }
TWHRec RectSizeIncl(const TIntRect& r) { return {RectWidthIncl(r), RectHeightIncl(r)}; }

TRectRec RectToPosSize(const TIntRect& r) { return {r.Left, r.Top, RectWidthIncl(r), RectHeightIncl(r)}; }

// Inverse of RectToPosSize: x = 5 and w = 10 give Right = 14. A width of 0 gives Right = x - 1,
// which RectWidthIncl turns back into 0.
TIntRect PosSizeToRectIncl(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return {x, y, CheckedSub(CheckedAdd(x, w), 1), CheckedSub(CheckedAdd(y, h), 1)};
}

TIntRect SizeToRectIncl(const TWHRec& wh) { return MakeRectIncl(wh.W, wh.H); }
TIntRect MakeRectIncl(int32_t w, int32_t h) { return {0, 0, CheckedSub(w, 1), CheckedSub(h, 1)}; }

TIntRect RectInclToRect(const TIntRect& r)
{
    return {r.Left, r.Top, CheckedAdd(r.Right, 1), CheckedAdd(r.Bottom, 1)};
}

T4Vector IntRectToZahlRect(const TIntRect& r) { return {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)}; }
T2Vector ZahlRectCenter(const T4Vector& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

QPoint RectCenter(const TIntRect& r)
{
    // computed in 64 bits: the sum of two 32-bit coordinates cannot overflow there
    return {static_cast<int32_t>((int64_t(r.Left) + r.Right) / 2),
            static_cast<int32_t>((int64_t(r.Top) + r.Bottom) / 2)};
}

QPoint AddIntPoint(QPoint a, QPoint b) { return {CheckedAdd(a.x(), b.x()), CheckedAdd(a.y(), b.y())}; }
QPoint SubIntPoint(QPoint a, QPoint b) { return {CheckedSub(a.x(), b.x()), CheckedSub(a.y(), b.y())}; }

bool IntPointNear(QPoint p, QPoint q, int32_t d)
{
    // Tests a square of half side d around q, edges included, not a circle. The difference is
    // taken in 64 bits because two 32-bit coordinates can lie further apart than 32 bits can hold.
    return std::llabs(int64_t(p.x()) - q.x()) <= d && std::llabs(int64_t(p.y()) - q.y()) <= d;
}

TTriRec UnitTri() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}; }

T3Matrix IdentityMatrix3()
{
    T3Matrix m;
    m.a11 = m.a22 = m.a33 = 1;
    return m;
}

void FontStyleSetToFontStyles(TFontStyleSet s, QFont& f)
{
    f.setBold(s.Contains(gfsBold));
    f.setItalic(s.Contains(gfsItalic));
    f.setUnderline(s.Contains(gfsUnderline));
}

// Whole units of 1048576 bytes, rounded down for sizes from 0 up: 1048575 gives 0.
int32_t BytesToMegaBytes(int64_t n) { return CheckedCast<int32_t>(n / (int64_t(1) << 20)); }

// ---------------------------------------------------------------- identifiers

namespace {

std::atomic<int64_t>& idCounter()
{
    // The clock is read once, at the first use; the language guarantees that threads arriving
    // together see a single initialisation.
    static std::atomic<int64_t> counter{UniqueIDSeed(QDateTime::currentDateTime())};
    return counter;
}

} // namespace

int64_t UniqueIDSeed(const QDateTime& t)
{
    const int64_t days = QDate(1, 1, 1).daysTo(t.date());
    const int64_t ms = t.time().msecsSinceStartOfDay();
    // Days go into the upper half, milliseconds into the lower. A day has at most 86400000 of
    // them, so they never reach the day bits, and a later day always gives a larger seed. Day 1
    // with 5 ms gives 4294967301.
    return (days << 32) | (ms & 0xFFFFFFFF);
}

int64_t NewUniqueID()
{
    auto& c = idCounter();
    int64_t cur = c.load(std::memory_order_relaxed);
    for (;;) {
        // The limit must be tested before the increment, hence an exchange loop instead of a plain
        // fetch_add. A failed exchange puts the current counter into cur, so the next pass tests
        // the fresh value.
        if (cur == std::numeric_limits<int64_t>::max()) throw EIntOverflow();
        if (c.compare_exchange_weak(cur, cur + 1, std::memory_order_relaxed)) return cur + 1;
    }
}

// Lifts the counter to a loaded ID so that later new ones lie above it. The counter is never
// lowered, and the loop also ends when another thread has already passed id.
void NoteLoadedUniqueID(int64_t id)
{
    if (!IsUniqueIDInRange(id)) return;
    auto& c = idCounter();
    int64_t cur = c.load(std::memory_order_relaxed);
    while (id > cur && !c.compare_exchange_weak(cur, id, std::memory_order_relaxed)) {
    }
}

// A stored ID in range is kept even if it was loaded before; duplicates are not detected here.
int64_t LoadedUniqueID(int64_t storedID)
{
    if (!IsUniqueIDInRange(storedID)) return NewUniqueID();
    NoteLoadedUniqueID(storedID);
    return storedID;
}

int64_t CurrentUniqueID() { return idCounter().load(std::memory_order_relaxed); }

void SetPointDecimalSeparator()
{
    // The C library and Qt keep separate locales, so both are set. This acts on the whole process
    // and setlocale is not thread-safe, so call it before other threads start.
    std::setlocale(LC_NUMERIC, "C");
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}

QByteArray AllocGlobalMem(int64_t size, bool allowNil)
{
    try {
        // Impossible sizes take the same path as a real lack of memory: an exception, or an empty
        // array with allowNil.
        if (size < 0 || size > std::numeric_limits<qsizetype>::max() / 2) throw std::bad_alloc();
        return QByteArray(static_cast<qsizetype>(size), '\0');
    } catch (const std::bad_alloc&) {
        if (!allowNil) throw EKTSystem(1560);
        return {};
    }
}

// ---------------------------------------------------------------- level types

bool Is10LogLevelType(TdBLevelTypes t)
{
    return t == dbl_Power || t == dbl_Sound_Power || t == dbl_Impedance10 || t == dbl_Intensity_1m;
}

bool Is20LogLevelType(TdBLevelTypes t)
{
    return t == dbl_Peak || t == dbl_Rms || t == dbl_Sound_Pressure || t == dbl_Impedance20;
}

bool IsAcousticLevelType(TdBLevelTypes t)
{
    return t == dbl_Sound_Pressure || t == dbl_Sound_Power || t == dbl_Intensity_1m;
}

bool IsImpedanceLevelType(TdBLevelTypes t) { return t == dbl_Impedance10 || t == dbl_Impedance20; }

bool IsSquaredLevelType(TdBLevelTypes t)
{
    return t == dbl_Power || t == dbl_Sound_Power || t == dbl_Intensity_1m;
}

void dBLevelTypeToFlags(TdBLevelTypes t, bool& acoustic, bool& power, bool& impedance)
{
    acoustic = IsAcousticLevelType(t);
    power = IsSquaredLevelType(t);
    impedance = IsImpedanceLevelType(t);
}

// Impedance outranks the other flags. The way back from dBLevelTypeToFlags is lossy:
// dbl_Impedance20 returns as dbl_Impedance10, dbl_Intensity_1m as dbl_Sound_Power, and dbl_Peak as
// def. The flags also stand in a different order there, which the compiler cannot notice.
TdBLevelTypes dBLevelTypeFromFlags(bool power, bool impedance, bool acoustic, TdBLevelTypes def)
{
    if (impedance) return dbl_Impedance10;
    if (power && acoustic) return dbl_Sound_Power;
    if (acoustic) return dbl_Sound_Pressure;
    if (power) return dbl_Power;
    return def;
}

// ---------------------------------------------------------------- axis types

int AxisLogSign(TAxisTypes t)
{
    switch (t) {
    case dat_log: case dat_rat: case dat_oct: return 1;
    case dat_lon: case dat_rne: case dat_one: return -1;
    default: return 0;
    }
}

bool IsAxisLinear(TAxisTypes t)
{
    return t == dat_lin || t == dat_lig || t == dat_lib || t == dat_liz || t == dat_Date;
}

TAxisTypes AxisTypeToPositiveLog(TAxisTypes t)
{
    switch (t) {
    case dat_lon: return dat_log;
    case dat_rne: return dat_rat;
    case dat_one: return dat_oct;
    default: return t;
    }
}

TAxisTypes AxisTypeToNegativeLog(TAxisTypes t)
{
    switch (t) {
    case dat_log: return dat_lon;
    case dat_rat: return dat_rne;
    case dat_oct: return dat_one;
    default: return t;
    }
}

TAxisTypes AxisTypeBasic(TAxisTypes t)
{
    const int s = AxisLogSign(t);
    if (s < 0) return dat_lon;
    if (s > 0) return dat_log;
    // Of the types without a log sign only dat_lig survives; the rest, dates included, become
    // dat_lin.
    return t == dat_lig ? dat_lig : dat_lin;
}

// True only when t was changed. A range across zero, such as -5 to 10, flips a log type of either
// sign, and IsValidRange refuses it for both.
bool AdjustAxisTypeToRange(const TMinMaxRec& r, TAxisTypes& t)
{
    if (!IsValidRange(r, dat_lin)) return false;
    const int s = AxisLogSign(t);
    if (s < 0 && r.max > WConst::Tiny) {
        t = AxisTypeToPositiveLog(t);
        return true;
    }
    if (s > 0 && r.min < -WConst::Tiny) {
        t = AxisTypeToNegativeLog(t);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- Bode types

TBodeTypes BodeTypeMagToAmpl(TBodeTypes t)
{
    if (t == btMag) return btAmpl;
    if (t == btMagPhase) return btAmplPhase;
    return t;
}

TBodeTypes BodeTypeAmplToMag(TBodeTypes t)
{
    if (t == btAmpl) return btMag;
    if (t == btAmplPhase) return btMagPhase;
    return t;
}

TBodeTypes BodeTypeComponent(TBodeTypes t, int component)
{
    // Any number other than 1 selects the second part; types without two parts come back
    // unchanged.
    const bool first = component == 1;
    switch (t) {
    case btComplex: return first ? btReal : btImag;
    case btAmplPhase: return first ? btAmpl : btPhase;
    case btMagPhase: return first ? btMag : btPhase;
    case btLevelPhase: return first ? btLevel : btPhase;
    default: return t;
    }
}

bool BodeTypeAddPhase(TBodeTypes& t)
{
    switch (t) {
    case btAmpl: t = btAmplPhase; return true;
    case btMag: t = btMagPhase; return true;
    case btLevel: t = btLevelPhase; return true;
    default: return false;
    }
}

// For a pair this is the unit of its first part: btLevelPhase gives ut_Level. For the phase, pass
// the result of BodeTypeComponent(t, 2).
TUnitTypes BodeTypeToUnitType(TBodeTypes t)
{
    if (t == btLevel || t == btLevelPhase) return ut_Level;
    if (t == btPhase) return ut_Degree;
    return ut_SCI;
}
