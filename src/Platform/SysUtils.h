#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

class QDate;
class QDateTime;
class QTime;

/// One argument of Format: an integer, a floating-point value or a text.
class TFmtArg
{
public:
    enum Kind { fa_Int, fa_UInt, fa_Float, fa_Str };

    TFmtArg(int v) : FKind(fa_Int), FInt(v) {}
    TFmtArg(long v) : FKind(fa_Int), FInt(v) {}
    TFmtArg(long long v) : FKind(fa_Int), FInt(v) {}
    TFmtArg(unsigned v) : FKind(fa_UInt), FUInt(v) {}
    TFmtArg(unsigned long v) : FKind(fa_UInt), FUInt(v) {}
    TFmtArg(unsigned long long v) : FKind(fa_UInt), FUInt(v) {}
    TFmtArg(double v) : FKind(fa_Float), FFloat(v) {}
    TFmtArg(const QString& s) : FKind(fa_Str), FStr(s) {}
    TFmtArg(const char* s) : FKind(fa_Str), FStr(QString::fromUtf8(s)) {}

    Kind kind() const { return FKind; }
    long long toInt() const;
    double toFloat() const;
    QString toStr() const;

private:
    Kind FKind;
    long long FInt = 0;
    unsigned long long FUInt = 0;
    double FFloat = 0;
    QString FStr;
};

/// Formats a pattern written in the classic "%s", "%d", "%5.2f", "%x", "%e",
/// "%g" (shortest; "%.5g" at most five significant digits), "%u", "%%" style
/// with "." as decimal separator whatever the locale.
/// Texts of the program are kept verbatim with these patterns. A pattern that
/// asks for more arguments than given leaves the rest of the pattern as it is.
QString Format(const QString& pattern, std::initializer_list<TFmtArg> args);

/// Rounds halves to the even neighbour (the rounding most of the program
/// relies on: level counts, indexes, percentages). Raises EIntOverflow when
/// the result does not fit.
int64_t RoundHalfEven(double x);

/// Rounds halves away from zero. Raises EIntOverflow when the result does not fit.
int64_t RoundHalfAway(double x);

/// Truncates toward zero. Raises EIntOverflow when the result does not fit.
int64_t TruncChecked(double x);

/// Formats a double with "." as decimal separator, `decimals` digits after it.
QString FloatToStrFixed(double x, int decimals);

/// Shortest text that reads back as the same double ("." decimal separator).
QString FloatToStrShort(double x);

/// At most `digits` significant digits ("%.5g" of Format): fixed notation
/// while the digits before the point do not exceed them and |x| >= 0.00001,
/// else "1.2346E-7"; trailing zeros and a bare point removed.
QString FloatToStrGeneral(double x, int digits);

/// Reads a 32-bit integer the way the classic platform does: blanks around
/// it, an optional sign, decimal digits or hexadecimal after "$" or "0x".
/// False for anything else and for values that do not fit.
bool TryStrToInt(const QString& s, int32_t& value);
/// As TryStrToInt; raises EConvertError ("'<text>' is not a valid integer value").
int32_t StrToInt(const QString& s);
/// Reads a finite double with "." as decimal separator (blanks around it and
/// an exponent allowed, no thousands separators). False for anything else.
bool TryStrToFloat(const QString& s, double& value);
/// The same for a part of a text.
bool TryStrToFloat(QStringView s, double& value);

// ---------------------------------------------------------------- date-times
// A date-time of the classic platform counts days since 30 December 1899,
// 00:00: the whole part is the day (taken toward zero), the magnitude of the
// fraction the time of day, also before 1899 (-1.25 is 29 December 1899,
// 06:00). The calendar runs from 1 January 0001 to 31 December 9999.

/// The local date and time of t as a date-time.
double QDateTimeToDateTime(const QDateTime& t);
/// The date-time of the date at midnight.
double QDateToDateTime(const QDate& d);
/// The date-time of a day and a time of day as they stand (no time zone):
/// the day's number with the time as the magnitude of its fraction.
double QDateAndTimeToDateTime(const QDate& d, const QTime& t);
/// The date and time of day of a date-time, to the millisecond (a time that
/// rounds up to midnight belongs to the next day), as local time unless aSpec
/// says otherwise; Qt::UTC keeps every date and time as it stands, also one
/// that local time skips. Invalid for a value that is not finite or lies
/// outside the calendar.
QDateTime DateTimeToQDateTime(double aDateTime, Qt::TimeSpec aSpec = Qt::LocalTime);
/// The day of a date-time (its whole part); invalid outside the calendar.
QDate DateTimeToQDate(double aDateTime);
/// The current local date and time as a date-time.
double NowDateTime();
