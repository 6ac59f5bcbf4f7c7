/*
 * Stateless text helpers that reduce a path to its last part, match keywords and turn text into
 * finite numbers.
 */
#include "KP_DataFile_Utils.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>

namespace SpkDataFile {

QString FileNameOnly(const QString& aPath)
{
    // Without a separator both searches give -1, so mid(0) returns the whole string.
    const qsizetype k = std::max(aPath.lastIndexOf(u'/'), aPath.lastIndexOf(u'\\'));
    return aPath.mid(k + 1);
}

bool SameKeyword(QStringView a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

double ReadDataNumber(QStringView s)
{
    const double v = StrToZahl(s.trimmed());
    // Rejects infinity and NaN; the message quotes the untrimmed text.
    if (!std::isfinite(v)) throw EConvertError(Format(ResStr(WStr::SNotAFloat), {s.toString()}));
    return v;
}

} // namespace SpkDataFile
