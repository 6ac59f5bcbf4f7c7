#include "Platform/StringListText.h"

#include "Platform/FileSystem.h"
#include "Platform/Stream.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

bool IsSeparatorBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

/// Text files larger than this are no data files of the program.
constexpr qint64 MaxTextFileSize = qint64(64) * 1024 * 1024;

} // namespace

QStringList CommaTextToList(const QString& aText)
{
    QStringList items;
    const qsizetype n = aText.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsSeparatorBlank(aText[i])) ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (aText[i] == u'"') {
            ++i;
            while (i < n) {
                if (aText[i] == u'"') {
                    if (i + 1 < n && aText[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += aText[i++];
            }
            // text right after the closing quote belongs to the same field
            const qsizetype from = i;
            while (i < n && !IsSeparatorBlank(aText[i]) && aText[i] != u',') ++i;
            item += aText.mid(from, i - from);
        } else if (aText[i] != u',') {
            const qsizetype from = i;
            while (i < n && !IsSeparatorBlank(aText[i]) && aText[i] != u',') ++i;
            item = aText.mid(from, i - from);
        }
        items << item;
        skipBlanks();
        if (i < n && aText[i] == u',') {
            ++i;
            skipBlanks();
            if (i == n) items << QString();
        }
    }
    return items;
}

QStringList TextToLines(const QString& aText)
{
    QStringList lines;
    const qsizetype n = aText.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = aText[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << aText.mid(from, i - from);
        if (c == u'\r' && i + 1 < n && aText[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    if (from < n) lines << aText.mid(from);
    return lines;
}

QStringList LoadLinesFromFile(const QString& aFilename)
{
    QFile f(aFilename);
    if (QFileInfo(aFilename).isDir() || !f.open(QIODevice::ReadOnly))
        throw EFOpenError(aFilename, f.errorString(), false);
    QByteArray bytes;
    switch (ReadFileBounded(f, MaxTextFileSize, bytes)) {
    case brr_Read: break;
    case brr_TooLarge: throw EInOutError(QStringLiteral("File too large for a text file: %1").arg(aFilename));
    case brr_Failed: throw EInOutError(f.errorString());
    }
    QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return TextToLines(dec.decode(bytes));
}
