#pragma once

// Small readers shared by the text data files of the loudspeakers (balloon
// and case files): bare file names, keywords and numbers.

#include <QString>
#include <QStringView>

namespace SpkDataFile {

/// The name without its folder ("/" or "\\" as separator).
QString FileNameOnly(const QString& aPath);

/// A keyword of a data file, compared without regard to case.
bool SameKeyword(QStringView a, const char* b);

/// A number of a data file: "." as decimal separator, finite; EConvertError otherwise.
double ReadDataNumber(QStringView s);

} // namespace SpkDataFile
