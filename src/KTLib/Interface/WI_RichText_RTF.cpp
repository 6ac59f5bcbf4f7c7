/*
 * Writes a text document as Rich Text Format. The body is built first, and its runs add fonts and
 * colours to two lists as they meet new ones; the tables made from these lists stand ahead of the
 * body in the output, so the parts are joined at the end. A caller's function may replace anchor
 * runs with RTF of its own.
 */
#include "WI_RichText_RTF.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

namespace {

// Finds v or appends it, so the result is a valid index either way. The default font is entered
// first and keeps index 0, which \deff0 refers to.
int IndexOf(std::vector<QString>& aList, const QString& v)
{
    for (size_t i = 0; i < aList.size(); ++i)
        if (aList[i] == v) return int(i);
    aList.push_back(v);
    return int(aList.size() - 1);
}

// Counts from 1: the first colour of an empty list gives 1.
int ColorIndex(std::vector<QRgb>& aList, QRgb c)
{
    for (size_t i = 0; i < aList.size(); ++i)
        if (aList[i] == c) return int(i) + 1; // entry 0 is the automatic colour
    aList.push_back(c);
    return int(aList.size());
}

QString FamilyOf(const QTextCharFormat& f, const QFont& aDefault)
{
    const QStringList fam = f.fontFamilies().toStringList();
    return fam.isEmpty() ? aDefault.family() : fam.first();
}

} // namespace

QByteArray RTFEscape(const QString& aText)
{
    QByteArray out;
    for (const QChar ch : aText) {
        const char16_t u = ch.unicode();
        switch (u) {
        case '\\': out += "\\\\"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '\t': out += "\\tab "; break;
        case 0x2028:
        case '\n': out += "\\line "; break;
        case '\r': break;
        default:
            if (u >= 0x20 && u < 0x80) out += char(u);
            else if (u >= 0x20) out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return out;
}

QByteArray RichTextToRTF(const QTextDocument& aDocument, const TRTFAnchorWriter& aAnchorWriter)
{
    const QFont def = aDocument.defaultFont();
    std::vector<QString> fonts{def.family()};
    std::vector<QRgb> colors;
    QByteArray body;
    for (QTextBlock b = aDocument.begin(); b.isValid(); b = b.next()) {
        const Qt::Alignment al = b.blockFormat().alignment();
        // Resets the paragraph settings, which would otherwise carry over from the paragraph
        // before.
        body += "\\pard";
        body += al & Qt::AlignHCenter ? "\\qc" : al & Qt::AlignRight ? "\\qr" : al & Qt::AlignJustify ? "\\qj" : "\\ql";
        body += ' ';
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid()) continue;
            const QTextCharFormat cf = f.charFormat();
            // Stands before the anchor test, so a picture with an anchor is not offered to the
            // writer.
            if (cf.isImageFormat()) continue;
            if (cf.isAnchor() && aAnchorWriter) {
                QByteArray own;
                if (aAnchorWriter(cf.anchorHref(), own)) {
                    body += own;
                    continue;
                }
            }
            QByteArray run = "{\\f" + QByteArray::number(IndexOf(fonts, FamilyOf(cf, def)));
            double pt = cf.fontPointSize();
            // The size is 0 when the run sets none, and the default's is -1 when it is given in
            // pixels; 10 is the last resort.
            if (pt <= 0) pt = def.pointSizeF() > 0 ? def.pointSizeF() : 10;
            // \fs counts half points: 10.5 points give \fs21.
            run += "\\fs" + QByteArray::number(qRound(pt * 2));
            if (cf.fontWeight() >= QFont::Bold) run += "\\b";
            if (cf.fontItalic()) run += "\\i";
            if (cf.fontUnderline()) run += "\\ul";
            if (cf.foreground().style() != Qt::NoBrush)
                run += "\\cf" + QByteArray::number(ColorIndex(colors, cf.foreground().color().rgb()));
            run += ' ' + RTFEscape(f.text()) + '}';
            body += run;
        }
        body += "\\par\n";
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(int(i)) + "\\fnil " + RTFEscape(fonts[i]) + ";}";
    // The semicolon right after \colortbl is the empty entry 0, which is why ColorIndex() counts
    // from 1.
    out += "}\n{\\colortbl;";
    for (QRgb c : colors)
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
               QByteArray::number(qBlue(c)) + ';';
    out += "}\n" + body + "}";
    return out;
}
