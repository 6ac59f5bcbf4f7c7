#include "SysUtils.h"

#include "Exception.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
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
            s = FloatToStrShort(arg->toFloat());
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
