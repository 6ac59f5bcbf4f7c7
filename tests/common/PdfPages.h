#pragma once
// The pages of a PDF file that Qt wrote (QPrinter::PdfFormat, QPdfWriter):
// each page object's media box in points, in the order of the file, so a
// print test can check page count, size and orientation; the texts of its
// pages as pdftotext reads them, and each word with its box.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QList>
#include <QRectF>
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

/// A word of a PDF page and its box in points (origin top left).
struct TPdfWord
{
    QString Text;
    QRectF Box;
};

/// The words of every page with their boxes (pdftotext -bbox), one list per page.
inline QList<QList<TPdfWord>> PdfPageWords(const QString& aPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), aPath, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext (poppler-utils) is installed by scripts/setup";
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page\b|<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    QList<QList<TPdfWord>> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.append(QList<TPdfWord>());
            continue;
        }
        if (pages.isEmpty()) continue;
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        pages.last().append({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return pages;
}
