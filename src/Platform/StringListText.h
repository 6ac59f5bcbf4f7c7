#pragma once

// The text rules of the classic platform's string lists that the data-file
// readers rely on: splitting a line into its comma-text fields and loading a
// text file as lines.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

/// The fields of a line by the comma-text rule: fields are separated by
/// commas or by runs of blanks and control characters (codes 1 to 32); a
/// field that begins with a double quote runs to the closing quote (a doubled
/// quote inside stands for one), may hold blanks and loses its quotes; two
/// commas in a row give an empty field, as does a comma at the end.
QStringList CommaTextToList(const QString& aText);

/// The fields of a text without double quotes as CommaTextToList splits it,
/// as parts of the text: aField(index, field) for each, in order. Returns
/// their count. (A text with a quote needs CommaTextToList.)
template <typename F>
int32_t ForEachPlainCommaItem(QStringView aText, F aField)
{
    const char16_t* d = aText.utf16();
    const auto blank = [d](qsizetype k) { return d[k] >= 1 && d[k] <= u' '; };
    const qsizetype n = aText.size();
    qsizetype i = 0;
    int32_t count = 0;
    while (i < n && blank(i)) ++i;
    while (i < n) {
        const qsizetype from = i;
        while (i < n && !blank(i) && d[i] != u',') ++i;
        aField(count++, aText.sliced(from, i - from));
        while (i < n && blank(i)) ++i;
        if (i < n && d[i] == u',') {
            ++i;
            while (i < n && blank(i)) ++i;
            if (i == n) aField(count++, QStringView());
        }
    }
    return count;
}

/// The lines of a text, split at CR LF, LF or CR; a final line break adds no
/// empty line.
QStringList TextToLines(const QString& aText);

/// The lines of a text file read as UTF-8 (a byte-order mark is dropped).
/// Raises EFOpenError when the file cannot be opened and EInOutError when it
/// cannot be read or is too large for a text file.
QStringList LoadLinesFromFile(const QString& aFilename);
