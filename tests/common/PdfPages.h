#pragma once
// The pages of a PDF file that Qt wrote (QPrinter::PdfFormat, QPdfWriter):
// each page object's media box in points, in the order of the file, so a
// print test can check page count, size and orientation; and the texts of
// its pages as pdftotext reads them.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

/// Empty for a file that cannot be read or holds no page.
inline QList<QSizeF> PdfPageSizes(const QString& aPath)
{
    QFile f(aPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression box(
        QStringLiteral(R"(/Type\s*/Page\b(?!s)[^>]*?/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"));
    QList<QSizeF> pages;
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        pages.append(QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                            m.captured(4).toDouble() - m.captured(2).toDouble()));
    }
    return pages;
}

/// The texts of a PDF, one string per page, laid out as on the page.
inline QStringList PdfPageTexts(const QString& aPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), aPath, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext (poppler-utils) is installed by scripts/setup";
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}
