#pragma once

// The text rules of the classic platform's string lists that the data-file
// readers rely on: splitting a line into its comma-text fields and loading a
// text file as lines.

#include <QString>
#include <QStringList>

/// The fields of a line by the comma-text rule: fields are separated by
/// commas or by runs of blanks and control characters (codes 1 to 32); a
/// field that begins with a double quote runs to the closing quote (a doubled
/// quote inside stands for one), may hold blanks and loses its quotes; two
/// commas in a row give an empty field, as does a comma at the end.
QStringList CommaTextToList(const QString& aText);

/// The lines of a text, split at CR LF, LF or CR; a final line break adds no
/// empty line.
QStringList TextToLines(const QString& aText);

/// The lines of a text file read as UTF-8 (a byte-order mark is dropped).
/// Raises EFOpenError when the file cannot be opened and EInOutError when it
/// cannot be read or is too large for a text file.
QStringList LoadLinesFromFile(const QString& aFilename);
