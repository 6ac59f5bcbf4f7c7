#include "KP_ImportCtrl.h"

#include "Speakers_ResStr.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <array>
#include <utility>

namespace {

/// Leading and trailing blanks and control characters (codes 1 to 32) removed.
QString TrimBlankCtrl(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlankOrControl(s.at(b))) ++b;
    while (e > b && IsBlankOrControl(s.at(e - 1))) --e;
    return s.mid(b, e - b);
}

/// TrimBlankCtrl as a part of the text.
QStringView TrimBlankCtrlView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlankOrControl(s.at(b))) ++b;
    while (e > b && IsBlankOrControl(s.at(e - 1))) --e;
    return s.sliced(b, e - b);
}

/// Whether the text upper-cased equals aUpper (an upper-cased text). Up to
/// its first character beyond ASCII the text upper-cases character by
/// character, and every character gives at least one: a difference or a
/// longer text before that decides without a copy.
bool SameAsUpper(QStringView aText, const QString& aUpper)
{
    for (qsizetype i = 0;; ++i) {
        if (i == aText.size()) return i == aUpper.size();
        const char16_t c = aText[i].unicode();
        if (c >= 0x80) return aText.toString().toUpper() == aUpper;
        if (i == aUpper.size()) return false;
        if ((c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c) != aUpper[i].unicode()) return false;
    }
}

/// The line as every step sees it: trimmed and upper-cased; false for a
/// blank line and a comment.
bool ImportCtrl_IsDataLine(const QString& aLine, QString& aText)
{
    aText = TrimBlankCtrl(aLine).toUpper();
    return !aText.isEmpty() && aText.at(0) != QLatin1Char(';');
}

/// A key line: key and value are the trimmed texts before and after the
/// first "="; false for a line without "=".
bool ImportCtrl_SplitKey(const QString& aText, QString& aKey, QString& aValue)
{
    const qsizetype p = aText.indexOf(QLatin1Char('='));
    if (p < 0) return false;
    aKey = TrimBlankCtrl(aText.left(p));
    aValue = TrimBlankCtrl(aText.mid(p + 1));
    return true;
}

/// A value in double or single quotes without them (a doubled quote inside
/// stands for one).
QString ImportCtrl_Dequote(const QString& aValue)
{
    return DequoteStr(aValue);
}

int32_t ImportCtrl_ItemCount(const QString& aText)
{
    return static_cast<int32_t>(CommaTextToList(aText).size());
}

/// An item as a number; a text that is none names its line (from 1).
double ImportCtrl_ToNumber(const QString& aItem, int32_t aLineIndex)
{
    double v = 0;
    if (!TryStrToFloat(aItem, v))
        throw EConvertError(Format(SpkStr::SImportNumberAtLine, {Format(WStr::SNotAFloat, {aItem}), aLineIndex + 1}));
    return v;
}

/// A parameter value: [0] when empty, else the dequoted value as an item list.
TDoubleVector ImportCtrl_StrToVector(const QString& aValue, int32_t aLineIndex)
{
    if (aValue.isEmpty()) return TDoubleVector{0.0};
    const QStringList items = CommaTextToList(ImportCtrl_Dequote(aValue));
    TDoubleVector v;
    v.reserve(static_cast<size_t>(items.size()));
    for (const QString& item : items) v.push_back(ImportCtrl_ToNumber(item, aLineIndex));
    return v;
}

/// The number of items of a data row.
int32_t ImportCtrl_ItemCount(QStringView aText)
{
    if (aText.contains(u'"')) return ImportCtrl_ItemCount(aText.toString());
    return ForEachPlainCommaItem(aText, [](int32_t, QStringView) {});
}

/// An item of a row as a number, as ImportCtrl_ToNumber.
double ImportCtrl_ToNumber(QStringView aItem, int32_t aLineIndex)
{
    double v = 0;
    if (!TryStrToFloat(aItem, v))
        throw EConvertError(
            Format(SpkStr::SImportNumberAtLine, {Format(WStr::SNotAFloat, {aItem.toString()}), aLineIndex + 1}));
    return v;
}

/// The items of a data row: exactly aCount + 1 of them, else the format
/// error; the first is the abscissa, the others go to aValues. A row
/// without quotes is read where it lies, item by item.
void ImportCtrl_ParseRow(QStringView aText, int32_t aLineIndex, int32_t aCount, double& aX, TDoubleVector& aValues)
{
    if (aText.contains(u'"')) {
        const QStringList items = CommaTextToList(aText.toString());
        if (items.size() != aCount + 1) throw Exception(SpkStr::SImportFormatValues);
        aX = ImportCtrl_ToNumber(items.at(0), aLineIndex);
        for (int32_t c = 0; c < aCount; ++c)
            aValues[static_cast<size_t>(c)] = ImportCtrl_ToNumber(items.at(c + 1), aLineIndex);
        return;
    }
    // one pass: the count decides first, then the first item that is no number
    QStringView bad;
    bool anyBad = false;
    const int32_t count = ForEachPlainCommaItem(aText, [&](int32_t aIndex, QStringView aItem) {
        if (anyBad || aIndex > aCount) return;
        double v = 0;
        if (!TryStrToFloat(aItem, v)) {
            bad = aItem;
            anyBad = true;
        } else if (aIndex == 0) {
            aX = v;
        } else {
            aValues[static_cast<size_t>(aIndex - 1)] = v;
        }
    });
    if (count != aCount + 1) throw Exception(SpkStr::SImportFormatValues);
    if (anyBad) ImportCtrl_ToNumber(bad, aLineIndex);
}

/// Looks a value up in a table of words (index = ordinal); false when absent.
template <typename E, size_t N>
bool LookUp(const QString& aValue, const std::array<const char*, N>& aWords, E& aResult)
{
    for (size_t i = 0; i < N; ++i) {
        if (aValue == QLatin1String(aWords[i])) {
            aResult = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

bool ImportCtrl_FormatFromStr(const QString& aValue, TDatFormatTypes& aFormat)
{
    static constexpr std::array<const char*, 9> words = {
        "", "REAL", "REAL_RMS", "LEVELDB", "COMPLEX", "COMPLEX_RMS", "AMPL_PHASE", "AMPL_RMS_PHASE", "LEVELDB_PHASE"};
    return LookUp(aValue, words, aFormat);
}

bool ImportCtrl_DomainFromStr(const QString& aValue, TDatDomainTypes& aDomain)
{
    static constexpr std::array<const char*, 3> words = {"OTHER", "TIME", "FREQUENCY"};
    return LookUp(aValue, words, aDomain);
}

bool ImportCtrl_LevelTypeFromStr(const QString& aValue, TDatdBLevelTypes& aLevelType)
{
    static constexpr std::array<const char*, 8> words = {
        "PEAK", "RMS", "POWER", "SOUNDPRESSURE", "SOUNDPOWER", "IMPEDANCE10", "IMPEDANCE20", "INTENSITY1M"};
    return LookUp(aValue, words, aLevelType);
}

bool ImportCtrl_CoordTypeFromStr(const QString& aValue, TDatCoordTypes& aCoordType)
{
    static constexpr std::array<const char*, 3> words = {"CARTESIAN", "SPHERICAL", "CYLINDRICAL"};
    return LookUp(aValue, words, aCoordType);
}

void ImportCtrl_GetStartEnd(const QStringList& Lines, TImportCtrlSetRec& Rec)
{
    bool hasStart = false, hasEnd = false;
    QString text, key, value;
    for (const QString& line : Lines) {
        if (hasStart && hasEnd) break;
        if (!ImportCtrl_IsDataLine(line, text) || !ImportCtrl_SplitKey(text, key, value)) continue;
        if (!hasStart && key == QLatin1String("STARTSTRING_DATA")) {
            Rec.StartStringData = value;
            hasStart = true;
        } else if (!hasEnd && key == QLatin1String("ENDSTRING_DATA")) {
            Rec.EndStringData = value;
            hasEnd = true;
        }
    }
    if (!hasStart || !hasEnd) throw Exception(SpkStr::SImportMissingStartEnd);
}

void ImportCtrl_GetSettings(const QStringList& Lines, TImportCtrlSetRec& Rec)
{
    bool hasFormat = false, hasDomain = false;
    QString text, key, value;
    for (const QString& line : Lines) {
        if (!ImportCtrl_IsDataLine(line, text)) continue;
        if (text == Rec.StartStringData) break;
        if (!ImportCtrl_SplitKey(text, key, value)) continue;
        if (key == QLatin1String("DATA_FORMAT")) {
            if (!ImportCtrl_FormatFromStr(value, Rec.Data_Format)) throw Exception(SpkStr::SImportErrorFormat);
            hasFormat = true;
        } else if (key == QLatin1String("DATA_DOMAIN")) {
            if (!ImportCtrl_DomainFromStr(value, Rec.Data_Domain)) throw Exception(SpkStr::SImportErrorDomain);
            hasDomain = true;
        } else if (key == QLatin1String("DATA_LEVELTYPE")) {
            if (!ImportCtrl_LevelTypeFromStr(value, Rec.Data_LevelType)) throw Exception(SpkStr::SImportErrorLevelType);
        } else if (key == QLatin1String("DATA_LEGEND")) {
            Rec.Data_Legend = TrimBlankCtrl(line);
        }
    }
    if (!hasFormat || !hasDomain) throw Exception(SpkStr::SImportMissingSettings);
}

void ImportCtrl_GetParams(const QStringList& Lines, TImportCtrlSetRec& Rec)
{
    QString text, key, value, rawKey;
    for (int32_t i = 0; i < Lines.size(); ++i) {
        if (!ImportCtrl_IsDataLine(Lines.at(i), text)) continue;
        if (text == Rec.StartStringData) break;
        if (!ImportCtrl_SplitKey(text, key, value)) continue;
        if (key.startsWith(QLatin1String("PARAM_COORD_X")))
            ImportCtrl_SplitKey(TrimBlankCtrl(Lines.at(i)), rawKey, value); // numbers as written, for messages
        if (key == QLatin1String("PARAM_COORD_X1"))
            Rec.Param_x1 = ImportCtrl_StrToVector(value, i);
        else if (key == QLatin1String("PARAM_COORD_X2"))
            Rec.Param_x2 = ImportCtrl_StrToVector(value, i);
        else if (key == QLatin1String("PARAM_COORD_X3"))
            Rec.Param_x3 = ImportCtrl_StrToVector(value, i);
        else if (key == QLatin1String("PARAM_COORD_TYPE")) {
            if (!ImportCtrl_CoordTypeFromStr(value, Rec.Param_CoordType)) throw Exception(SpkStr::SImportErrorCoordType);
        }
    }
}

/// Calls aRow(lineIndex, text) for every data row: the lines after the first
/// start line up to the first end line (or the end of the file). The text is
/// the trimmed line as written, a part of the line.
template <typename F>
void ForEachDataRow(const QStringList& Lines, const TImportCtrlSetRec& Rec, F aRow)
{
    bool inData = false;
    for (int32_t i = 0; i < Lines.size(); ++i) {
        // as ImportCtrl_IsDataLine decides, without an upper-cased copy
        const QStringView text = TrimBlankCtrlView(Lines.at(i));
        if (text.isEmpty() || text.at(0) == u';') continue;
        if (!inData) {
            inData = SameAsUpper(text, Rec.StartStringData);
            continue;
        }
        if (SameAsUpper(text, Rec.EndStringData)) break;
        aRow(i, text);
    }
}

void ImportCtrl_CountRows(const QStringList& Lines, const TImportCtrlSetRec& Rec, TDoubleVector& X, TDoubleMatrix& Values,
                          int32_t& aColumns)
{
    int64_t rows = 0, chars = 0;
    aColumns = 0;
    ForEachDataRow(Lines, Rec, [&](int32_t, QStringView text) {
        ++rows;
        chars += text.size();
        if (aColumns == 0) {
            const int32_t n = ImportCtrl_ItemCount(text);
            if (n > 1) aColumns = n - 1;
        }
    });
    if (rows == 0 || aColumns == 0) throw Exception(SpkStr::SImportMissingValues);
    // Every row of a readable block holds columns + 1 items and so at least
    // one separator character per value column: a block too short for its
    // first row's width cannot be read and is refused before the matrix is
    // allocated for it (which keeps the matrix within the size of the text).
    if (chars < rows * int64_t(aColumns)) throw Exception(SpkStr::SImportFormatValues);
    X.assign(static_cast<size_t>(rows), 0.0);
    Values.assign(static_cast<size_t>(rows), TDoubleVector(static_cast<size_t>(aColumns), 0.0));
}

void ImportCtrl_ReadRows(const QStringList& Lines, const TImportCtrlSetRec& Rec, int32_t aColumns, TDoubleVector& X,
                         TDoubleMatrix& Values)
{
    size_t r = 0;
    ForEachDataRow(Lines, Rec, [&](int32_t i, QStringView text) {
        ImportCtrl_ParseRow(text, i, aColumns, X[r], Values[r]);
        ++r;
    });
}

} // namespace

void ImportCtrl_Init(TImportCtrlSetRec& Rec)
{
    Rec = TImportCtrlSetRec{};
}

void ImportCtrl_Clear(TImportCtrlSetRec& Rec)
{
    Rec.StartStringData.clear();
    Rec.EndStringData.clear();
    Rec.Data_Legend.clear();
    TDoubleVector().swap(Rec.Param_x1);
    TDoubleVector().swap(Rec.Param_x2);
    TDoubleVector().swap(Rec.Param_x3);
}

bool IsDatFormatVector(TDatFormatTypes aFormat)
{
    switch (aFormat) {
    case ddft_Peak_Complex:
    case ddft_Rms_Complex:
    case ddft_Peak_Phase:
    case ddft_Rms_Phase:
    case ddft_LeveldB_Phase:
        return true;
    default:
        return false;
    }
}

bool IsDatLevelSPL(TDatdBLevelTypes aLevelType)
{
    return aLevelType == ddbl_Sound_Pressure;
}

void ImportCtrl_Read(const QStringList& Lines, TImportCtrlSetRec& Rec, TDoubleVector& X, TDoubleMatrix& Values)
{
    ImportCtrl_GetStartEnd(Lines, Rec);
    ImportCtrl_GetSettings(Lines, Rec);
    ImportCtrl_GetParams(Lines, Rec);
    int32_t columns = 0;
    ImportCtrl_CountRows(Lines, Rec, X, Values, columns);
    ImportCtrl_ReadRows(Lines, Rec, columns, X, Values);
}
