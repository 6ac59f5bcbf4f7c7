#pragma once

// Texts of numbers and values with units, and the reading of them back:
// every number a user sees or types goes through ValueToUnitStr and
// StrToUnitValue. Numbers always use "." as decimal separator, whatever the
// locale. Also the library's small text helpers.

#include "W_Utils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <bitset>
#include <initializer_list>

// ---------------------------------------------------------------- resource texts

/// A text constant of the program (the resource texts of every library, the
/// word tables, stored tags) as a QString. The sources are UTF-8, so "°C" and
/// "µm" arrive intact; no text constant is decoded any other way.
inline QString ResStr(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------- unit tables

/// Symbol appended to a value of each quantity (empty for ut_SCI and ut_Eng).
extern const char* const UnitSymbols[UnitTypeCount];
/// Unit words input may carry per quantity, joined by ",". A unit text is
/// accepted only when it occurs inside this text (case-sensitive).
extern const char* const UnitWords[UnitTypeCount];

// ---------------------------------------------------------------- number and unit formatting

/// A value with SI prefix and unit symbol ("2.5 kHz", "500.0 mm", "1.5e3 m2").
/// Magnitudes below 1e-15 give "0", above 1e15 "xxx". With prefixOnly the
/// compact form of the numeric edit ("2k", "2mm", "1.5e3"), which
/// StrToUnitValue reads back to the same value.
QString ValueToUnitStr(double v, int digits, TUnitTypes u, bool blank = true, bool keepZeros = false,
                       bool prefixOnly = false);
QString DeciUnitsToStr(double v, const TDeciUnitsRec& du, bool blank = true, bool keepZeros = false);
/// A plain number in engineering notation (exponent a multiple of 3).
QString ValueToStr(double v, int digits);
/// Fixed notation with n decimals, trailing zeros removed.
QString ZahlToStrFixed(double v, int n);
/// Fixed notation with n decimals; trailing zeros removed unless keepZeros.
QString ZahlToStrDigits(double v, int n, bool keepZeros);
/// "0" for an empty text; trailing decimal zeros (and a bare ".") removed
/// unless keep is set.
QString TrimTrailingZeros(const QString& s, bool keep);
QString FixedToUnitStr(double v, int digits, bool blank, bool keepZeros, const QString& unit);

/// The unit of a quantity as a caption: nothing, "Hz", "(Hz)" or "[Hz]".
QString UnitBracketStr(TUnitTypes u, bool isDate, TUnitBracketTypes b, bool showSciEng);
QString UnitSystemText(TUnitTypes u);
QString UnitTypeName(TUnitTypes u);
QString QuantityName(TUnitTypes u);
bool UnitTypeHasPrefix(TUnitTypes u);

/// "1-j2", "(1+j2) Pa", "+j2Pa".
QString ComplexToStr(const Complex& z, int digits, TUnitTypes u, bool blank);
/// "20 Hz ... 20 kHz"; with onlyValid an empty or reversed range shows its min only.
QString RangeToStr(const TMinMaxRec& r, int digits, TUnitTypes u, bool blank, bool onlyValid);
/// The time elapsed between two date-times (days since 30 December 1899),
/// as "1y, 2m, 3d, 4h, 5min, 6s, 7ms" with the parts that are not zero.
/// Calendar parts are whole years, months and days counted from the earlier
/// moment. Equal moments give an empty text.
QString DurationStr(double t1, double t2);

QString BodeTypeName(TBodeTypes t);
QString AxisTypeName(TAxisTypes t);
QString DomainTypeName(TDomainTypes t);
QString dBLevelTypeText(TdBLevelTypes t, const QString& middle);
QString dBLevelTypeTextRef(TdBLevelTypes t, const QString& middle);
QString BooleanToStr(bool b, bool asWords);

// ---------------------------------------------------------------- text helpers

/// A set of single-byte characters (codes 0..255).
class TSysCharSet
{
public:
    TSysCharSet() = default;
    TSysCharSet(std::initializer_list<char> chars)
    {
        for (char c : chars) FBits.set(static_cast<unsigned char>(c));
    }
    bool Contains(QChar c) const { return c.unicode() < 256 && FBits.test(c.unicode()); }
    bool IsEmpty() const { return FBits.none(); }
    void Include(char c) { FBits.set(static_cast<unsigned char>(c)); }

private:
    std::bitset<256> FBits;
};

/// Blank or control character: codes 1 to 32.
inline bool IsBlankOrControl(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
/// The same for the character at position i (from 1); false outside the text.
bool IsBlankOrControlAt(const QString& s, int i);
inline bool IsDigitChar(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

QString CrLfToBlank(const QString& s);
QString ReplaceCharsByBlank(const QString& s, const TSysCharSet& set);
void ReplaceCharsByBlankPChar(QChar* p, const TSysCharSet& set);
/// A copy without the characters of set; an empty set means tab and blank.
QString RemoveChars(const QString& s, const TSysCharSet& set = {});
bool IsBlankStr(const QString& s);
bool IsBlankPChar(const QChar* p);
/// In place on a zero-terminated text: trailing control characters become
/// zeros; the result points at the first character that is not one.
QChar* TrimPChar(QChar* p);
QString TrimTail(const QString& s);
QString TrimSeparators(const QString& s);
QString CollapseWhiteSpace(const QString& s, QChar c);
QString CommaToPoint(const QString& s);
QString DequoteStr(const QString& s);
QString ShortenWithEllipsis(const QString& s, int max);
QByteArray RepeatAnsiStr(const QByteArray& s, int n);
void AddBlankLines(QStringList& list, int n);
/// Position (from 1) of the last occurrence of sub in s; 0 when none.
int LastPosStr(const QString& sub, const QString& s);
bool SplitAtSeparator(const QString& s, const QString& sep, bool fromEnd, QString& left, QString& right);
bool SplitQuotedList(const QString& s, QStringList* list, QChar delimiter);
/// Cuts a zero-terminated text at the first separator (overwritten with a
/// zero); rest points behind it, or at the end of the text when there is none.
bool NextPCharToken(QChar* text, QChar*& rest, const QChar* separator);
inline bool StrIsEmpty(const QString& s) { return s.isEmpty(); }
inline bool StrNotEmpty(const QString& s) { return !s.isEmpty(); }
inline bool AnsiStrNotEmpty(const QByteArray& s) { return !s.isEmpty(); }
inline bool PCharNotEmpty(const QChar* p) { return p != nullptr && !p->isNull(); }
bool SameTextStr(const QString& a, const QString& b);

// ---------------------------------------------------------------- unit text parsing and number input

/// Factor from a unit text of quantity u to SI ("mm" of a distance: 1e-3);
/// 0 when the text is no unit of the quantity, 1 for an empty text or ut_SCI.
/// Unless strict, a bare prefix letter is a unit of its own ("k" = 1e3).
double UnitTextFactor(const QString& unit, TUnitTypes u, bool strict);
/// Reads a number with an optional unit of quantity u ("3,5kHz", "12 mm",
/// "2.2k"): if_Value (value set), if_Blank or if_Err. A comma is the decimal
/// point; a text that reads like a thousands-grouped number ("1,000",
/// "12,500kHz") is refused as ambiguous. Never raises.
TInputFieldTypes StrToUnitValue(const QString& s, TUnitTypes u, bool strict, double& value);
/// As StrToUnitValue; raises EConvertError on a bad text and on a blank one
/// unless allowBlank (then 0).
double ReadUnitValue(const QString& s, TUnitTypes u, bool allowBlank);
bool TryReadUnitValue(const QString& s, TUnitTypes u, bool allowBlank, double& value);

/// A plain number ("." decimal separator, blanks around it allowed, "NAN" and
/// "INF"). Strictly a bad text raises EConvertError; tolerantly it gives
/// WConst::NoValue.
double StrToZahl(QStringView s, bool tolerant = false);
bool TryStrToZahl(QStringView s, double& value);
bool IsZahlText(const QString& s);
bool IsNumberText(const QString& s);
bool StartsLikeNumber(const QString& s);
/// Whether the character at position i (from 1) belongs to a number.
bool IsNumberCharAt(int i, const QString& s, bool allowComma);
/// "Array-12" gives "Array" and -12.
bool SplitTrailingNumber(const QString& s, QString& head, double& value);
bool SplitTrailingInt(const QString& s, QString& head, int32_t& value);
T3Vector StrTo3Vector(const QString& s, const QString& sep);
/// Reads up to n numbers divided by sep into arr; a bad piece raises
/// EConvertError (the values before it stay). Result: the count read.
int StrToZahlArray(const QString& s, int n, double* arr, const QString& sep);
int StrToIntArray(const QString& s, int n, int32_t* arr, const QString& sep);
/// 1 for "true" or a text beginning with "1", 0 for "false" or "0...", else -1.
int StrToBooleanCode(const QString& s);
bool StrToBoolean(const QString& s, bool raiseOnError);
/// "1.4.2b17" and "1.4.2 b17" give (1, 4, 2, 17); "2.0r3" gives (2, 0, 3, 0).
void StrToVersionRec(const QString& s, TVersionControlRecord& rec);
/// "414243" gives "ABC".
QString HexToStr(const QString& s);
/// Steps x by n entries of the preferred-number series 96 (with the 12-series
/// values among them) or 12; x = 0 and n = 0 leave x unchanged.
void StepIECSeries(int series, int n, double& x);
/// Steps x by n entries of a fine or coarse logarithmic series.
void StepLogSeries(bool fine, int n, double& x);
