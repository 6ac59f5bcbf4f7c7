#include "Platform/SysUtils.h"

#include "Platform/Exception.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

long long TFmtArg::toInt() const
{
    switch (FKind) {
    case fa_Int: return FInt;
    case fa_UInt: return static_cast<long long>(FUInt);
    case fa_Float: return static_cast<long long>(FFloat);
    case fa_Str: return FStr.toLongLong();
    }
    return 0;
}

double TFmtArg::toFloat() const
{
    switch (FKind) {
    case fa_Int: return static_cast<double>(FInt);
    case fa_UInt: return static_cast<double>(FUInt);
    case fa_Float: return FFloat;
    case fa_Str: return FStr.toDouble();
    }
    return 0;
}

QString TFmtArg::toStr() const
{
    switch (FKind) {
    case fa_Int: return QString::number(FInt);
    case fa_UInt: return QString::number(FUInt);
    case fa_Float: return FloatToStrShort(FFloat);
    case fa_Str: return FStr;
    }
    return {};
}

namespace {

QString pad(QString s, int width, bool left, QChar fill = QLatin1Char(' '))
{
    if (width > s.size()) {
        const QString p(width - s.size(), fill);
        s = left ? s + p : p + s;
    }
    return s;
}

} // namespace

QString Format(const QString& pattern, std::initializer_list<TFmtArg> args)
{
    QString out;
    out.reserve(pattern.size() + 16);
    auto arg = args.begin();
    const int n = pattern.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // %[-][0][width][.prec]type
        int j = i + 1;
        bool left = false, zero = false;
        while (j < n && (pattern.at(j) == QLatin1Char('-') || pattern.at(j) == QLatin1Char('0'))) {
            if (pattern.at(j) == QLatin1Char('-')) left = true; else zero = true;
            ++j;
        }
        int width = 0;
        while (j < n && pattern.at(j).isDigit()) width = width * 10 + pattern.at(j++).digitValue();
        int prec = -1;
        if (j < n && pattern.at(j) == QLatin1Char('.')) {
            ++j;
            prec = 0;
            while (j < n && pattern.at(j).isDigit()) prec = prec * 10 + pattern.at(j++).digitValue();
        }
        if (j >= n || arg == args.end()) {
            out += pattern.mid(i);
            break;
        }
        const QChar t = pattern.at(j).toLower();
        QString s;
        switch (t.unicode()) {
        case 'd':
        case 'u': {
            const long long v = arg->toInt();
            s = QString::number(v < 0 ? -v : v);
            if (prec > 0) s = pad(s, prec, false, QLatin1Char('0'));
            if (v < 0) s.prepend(QLatin1Char('-'));
            break;
        }
        case 'x':
            s = QString::number(static_cast<unsigned long long>(arg->toInt()), 16).toUpper();
            if (prec > 0) s = pad(s, prec, false, QLatin1Char('0'));
            break;
        case 'f':
        case 'n':
            s = FloatToStrFixed(arg->toFloat(), prec < 0 ? 2 : prec);
            break;
        case 'e': {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*E", prec < 0 ? 14 : std::max(prec - 1, 0), arg->toFloat());
            s = QString::fromLatin1(buf);
            break;
        }
        case 'g':
            s = prec < 0 ? FloatToStrShort(arg->toFloat()) : FloatToStrGeneral(arg->toFloat(), prec);
            break;
        case 's':
            s = arg->toStr();
            if (prec >= 0) s.truncate(prec);
            break;
        default:
            out += pattern.mid(i, j - i + 1);
            i = j;
            continue;
        }
        out += pad(s, width, left, (zero && !left && t != QLatin1Char('s')) ? QLatin1Char('0') : QLatin1Char(' '));
        ++arg;
        i = j;
    }
    return out;
}

namespace {

int64_t toInt64Checked(double r)
{
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) throw EIntOverflow();
    return static_cast<int64_t>(r);
}

} // namespace

int64_t RoundHalfEven(double x)
{
    return toInt64Checked(std::nearbyint(x)); // default FP rounding mode is to nearest, ties to even
}

int64_t RoundHalfAway(double x)
{
    return toInt64Checked(std::round(x));
}

int64_t TruncChecked(double x)
{
    return toInt64Checked(std::trunc(x));
}

QString FloatToStrFixed(double x, int decimals)
{
    // QString::number never uses the locale: the separator is always '.'.
    return QString::number(x, 'f', decimals);
}

QString FloatToStrShort(double x)
{
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

QString FloatToStrGeneral(double x, int digits)
{
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0) return QStringLiteral("0");
    const int p = std::clamp(digits, 1, 18);
    // the decimal exponent after rounding to p significant digits
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, x);
    const char* e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    auto trimZeros = [](QString t) {
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0'))) t.chop(1);
            if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        }
        return t;
    };
    if (exponent < p && std::fabs(x) >= 0.00001) {
        std::snprintf(buf, sizeof buf, "%.*f", std::max(p - 1 - exponent, 0), x);
        return trimZeros(QString::fromLatin1(buf));
    }
    QString mantissa = trimZeros(QString::fromLatin1(buf, int(e - buf)));
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

bool TryStrToInt(const QString& s, int32_t& value)
{
    const QString t = s.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        neg = t.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < t.size() && t.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t.at(i) == QLatin1Char('0') &&
               (t.at(i + 1) == QLatin1Char('x') || t.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        const int d = t.at(i).unicode() < 128 ? QChar(t.at(i)).digitValue() : -1;
        int digit = d;
        if (base == 16 && d < 0) {
            const char16_t c = t.at(i).toLower().unicode();
            digit = (c >= u'a' && c <= u'f') ? 10 + (c - u'a') : -1;
        }
        if (digit < 0 || digit >= base) return false;
        v = v * base + digit;
        if (v > int64_t(1) << 32) return false;
    }
    if (neg) v = -v;
    // Hexadecimal texts may spell the bit pattern of a negative value.
    if (base == 16 && !neg && v > INT32_MAX && v <= UINT32_MAX) v -= int64_t(1) << 32;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const QString& s)
{
    int32_t v = 0;
    if (!TryStrToInt(s, v))
        throw EConvertError(Format(QStringLiteral("'%s' is not a valid integer value"), {s}));
    return v;
}

bool TryStrToFloat(const QString& s, double& value) { return TryStrToFloat(QStringView(s), value); }

bool TryStrToFloat(QStringView s, double& value)
{
    const QStringView t = s.trimmed();
    if (t.isEmpty()) return false;
    // Plain ASCII number in "." notation; parsed without any locale object,
    // since data files hold hundreds of thousands of numbers.
    char buf[128];
    const qsizetype n = t.size();
    if (n >= qsizetype(sizeof buf)) {
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        if (!ok || !std::isfinite(v) || t.contains(QLatin1Char(','))) return false;
        value = v;
        return true;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= 128 || c == u',') return false;
        buf[i] = static_cast<char>(c);
    }
    const char* first = buf;
    const char* last = buf + n;
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+') return false;
    }
    double v = 0;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

namespace {

const QDate DateTimeEpoch(1899, 12, 30);
constexpr qint64 MSecsPerDay = 86400000;

/// Whether the day of the date-time lies within the calendar (years 1 to 9999).
bool InCalendar(double t)
{
    return std::isfinite(t) && t > -693594.0 && t < 2958466.0;
}

} // namespace

double QDateTimeToDateTime(const QDateTime& t)
{
    const QDateTime local = t.toLocalTime();
    return QDateToDateTime(local.date()) + local.time().msecsSinceStartOfDay() / double(MSecsPerDay);
}

double QDateToDateTime(const QDate& d)
{
    return static_cast<double>(DateTimeEpoch.daysTo(d));
}

double QDateAndTimeToDateTime(const QDate& d, const QTime& t)
{
    const double day = QDateToDateTime(d);
    const double frac = t.msecsSinceStartOfDay() / double(MSecsPerDay);
    return day < 0 ? day - frac : day + frac;
}

QDateTime DateTimeToQDateTime(double aDateTime, Qt::TimeSpec aSpec)
{
    if (!InCalendar(aDateTime)) return QDateTime();
    const double day = std::trunc(aDateTime);
    qint64 ms = static_cast<qint64>(std::nearbyint(std::fabs(aDateTime - day) * MSecsPerDay));
    QDate d = DateTimeEpoch.addDays(static_cast<qint64>(day));
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        d = d.addDays(1);
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), aSpec);
}

QDate DateTimeToQDate(double aDateTime)
{
    if (!InCalendar(aDateTime)) return QDate();
    return DateTimeEpoch.addDays(static_cast<qint64>(std::trunc(aDateTime)));
}

double NowDateTime()
{
    // The local time is the clock's plus the zone's offset at that second.
    // Looking the offset up costs a file status call and more, and a database
    // load stamps many thousand curves a second, so it is looked up once a
    // second of the clock (an offset changes only at a whole second).
    struct TZoneCache
    {
        qint64 Second = std::numeric_limits<qint64>::min();
        qint64 OffsetMs = 0;
    };
    thread_local TZoneCache zone;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = utcMs / 1000 - (utcMs % 1000 < 0 ? 1 : 0);
    if (second != zone.Second) {
        zone.OffsetMs = 1000LL * QDateTime::fromMSecsSinceEpoch(second * 1000, Qt::LocalTime).offsetFromUtc();
        zone.Second = second;
    }
    const qint64 localMs = utcMs + zone.OffsetMs;
    const qint64 day = localMs / MSecsPerDay - (localMs % MSecsPerDay < 0 ? 1 : 0);
    static const qint64 unixEpochDay = DateTimeEpoch.daysTo(QDate(1970, 1, 1));
    return static_cast<double>(day + unixEpochDay) + (localMs - day * MSecsPerDay) / double(MSecsPerDay);
}
