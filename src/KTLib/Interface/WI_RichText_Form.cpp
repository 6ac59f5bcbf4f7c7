/*
 * Turns a rich-text document into bytes and back. Writing first collects the names of the pictures
 * the text uses, then stores a format string and one block with the HTML and those pictures as
 * PNG. Reading first parses the bytes into local variables, then builds the text in a closed
 * document and copies the result to the caller's. A parsing error therefore leaves no half-loaded
 * document, just the plain text.
 */
#include "WI_RichText_Form.h"

#include "Platform/Stream.h"
#include "W_Stream.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

namespace {

/// A document that loads nothing from outside: its pictures are the ones
/// added to it, every other name stays empty.
class TClosedTextDocument : public QTextDocument
{
protected:
    // Qt asks here for names the document does not hold; the base class would try to read them as
    // files.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

/// Where a picture stands in the text.
struct TPictureRange
{
    // Counted in characters of the document, and valid until text in front of the range changes.
    int Start, Length;
};

} // namespace

QByteArray RichTextToBytes(const QTextDocument& aDocument)
{
    // The set answers whether a name was seen, the list keeps the order of first use: a picture
    // shown twice is stored once.
    QStringList names;
    QSet<QString> seen;
    ForEachTextFragment(aDocument, [&](const QTextFragment& f) {
        const QTextCharFormat fmt = f.charFormat();
        if (!fmt.isImageFormat()) return;
        const QString name = fmt.toImageFormat().name();
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    });
    std::unique_ptr<TWStreamer> s = TWStreamer::Create_Memory();
    s->WriteFileVersion(ResStr(WIStr::SRichTextFormat));
    s->WriteBegin(1);
    s->WriteString(aDocument.toHtml());
    std::vector<std::pair<QString, QByteArray>> pictures;
    for (const QString& name : names) {
        // The type depends on how the picture was added, so all three forms are brought to a
        // QImage before encoding.
        const QVariant v = aDocument.resource(QTextDocument::ImageResource, QUrl(name));
        QImage img;
        if (v.userType() == QMetaType::QImage)
            img = v.value<QImage>();
        else if (v.userType() == QMetaType::QPixmap)
            img = v.value<QPixmap>().toImage();
        else if (v.userType() == QMetaType::QByteArray)
            img.loadFromData(v.toByteArray());
        if (img.isNull()) continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (img.save(&buffer, "PNG")) pictures.emplace_back(name, png);
    }
    // Counts the encoded pictures, not the names: if one of three names yields no image, 2 is
    // written, and the reader loops twice.
    s->WriteInt(static_cast<int32_t>(pictures.size()));
    for (const auto& [name, png] : pictures) {
        s->WriteString(name);
        s->WriteInt(static_cast<int32_t>(png.size()));
        s->WriteBytes(png.constData(), png.size());
    }
    s->WriteEnd();
    // Copies the bytes, since the streamer's memory goes with it on return.
    return QByteArray(s->Memory(), static_cast<qsizetype>(s->Size()));
}

bool RichTextFromBytes(QTextDocument& aDocument, const QByteArray& aBytes, const QString& aPlainText)
{
    QString html;
    std::vector<std::pair<QString, QImage>> pictures;
    try {
        TMemoryStream m;
        m.WriteBuffer(aBytes.constData(), aBytes.size());
        m.Set_Position(0);
        std::unique_ptr<TWStreamer> s = TWStreamer::Create_Memory(&m, false);
        // A foreign format string is raised as an exception, so it ends in the same handler as
        // damaged data.
        if (!s->ReadFileVersion(ResStr(WIStr::SRichTextFormat), true)) throw Exception(QString());
        s->ReadBegin(1);
        s->ReadString(html, 1, 0, -1);
        int32_t n = 0;
        s->ReadInt(n, 1);
        s->CheckReadCount(n, 8);
        for (int32_t i = 0; i < n; ++i) {
            const QString name = s->ReadString(1, 0);
            int32_t size = 0;
            s->ReadInt(size, 1);
            s->CheckReadCount(size, 1);
            QByteArray png(size, Qt::Uninitialized);
            s->ReadBytes(png.data(), size, 1);
            QImage img;
            // The bytes of an undecodable picture are consumed already, so the next name is read
            // from the right place. Its own name is not stored, and its place in the text is
            // removed below.
            if (img.loadFromData(png, "PNG")) pictures.emplace_back(name, img);
        }
        s->ReadEnd();
    } catch (const Exception&) {
        aDocument.setPlainText(aPlainText);
        return false;
    }
    // Read into a document that loads nothing, keep only the stored
    // pictures, and hand the text on: a stored name never reaches a file.
    TClosedTextDocument closed;
    QSet<QString> stored;
    for (const auto& [name, img] : pictures) {
        closed.addResource(QTextDocument::ImageResource, QUrl(name), img);
        stored.insert(name);
    }
    closed.setHtml(html);
    std::vector<TPictureRange> foreign;
    ForEachTextFragment(closed, [&](const QTextFragment& f) {
        const QTextCharFormat fmt = f.charFormat();
        if (fmt.isImageFormat() && !stored.contains(fmt.toImageFormat().name()))
            foreign.push_back({f.position(), f.length()});
    });
    // From back to front, because a removal shifts what follows: with ranges of length 1 at 5 and
    // 9, removing the first would move the second to 8.
    for (auto it = foreign.rbegin(); it != foreign.rend(); ++it) {
        QTextCursor c(&closed);
        c.setPosition(it->Start);
        c.setPosition(it->Start + it->Length, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    aDocument.clear();
    // The text holds the pictures by name, so the target needs the images themselves as well.
    for (const auto& [name, img] : pictures) aDocument.addResource(QTextDocument::ImageResource, QUrl(name), img);
    aDocument.setDefaultFont(closed.defaultFont());
    QTextCursor c(&aDocument);
    c.insertFragment(QTextDocumentFragment(&closed));
    // Clearing and inserting count as edits; without this a freshly loaded document would appear
    // modified.
    aDocument.setModified(false);
    return true;
}
