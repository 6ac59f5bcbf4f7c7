#include "Platform/Clipboard.h"

#include "Platform/Application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <mutex>
#include <vector>

namespace {

struct TFormats
{
    std::mutex Mutex;
    std::vector<QString> Names; // format number 0xC000 + index
};

TFormats& Formats()
{
    static TFormats f;
    return f;
}

constexpr uint32_t FirstFormat = 0xC000;

QClipboard* Board()
{
    return HasGuiApplication() ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

uint32_t RegisterClipboardFormat(const QString& name)
{
    if (name.isEmpty()) return 0;
    TFormats& f = Formats();
    std::lock_guard<std::mutex> lock(f.Mutex);
    for (size_t i = 0; i < f.Names.size(); ++i)
        if (f.Names[i].compare(name, Qt::CaseInsensitive) == 0) return FirstFormat + static_cast<uint32_t>(i);
    f.Names.push_back(name);
    return FirstFormat + static_cast<uint32_t>(f.Names.size() - 1);
}

QString ClipboardFormatName(uint32_t format)
{
    TFormats& f = Formats();
    std::lock_guard<std::mutex> lock(f.Mutex);
    if (format < FirstFormat || format - FirstFormat >= f.Names.size()) return {};
    return f.Names[format - FirstFormat];
}

QString ClipboardFormatMime(uint32_t format)
{
    const QString name = ClipboardFormatName(format);
    if (name.isEmpty()) return {};
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name);
}

bool ClipboardAvailable()
{
    return Board() != nullptr;
}

bool ClipboardSetData(uint32_t format, const QByteArray& data, const QString& text)
{
    QClipboard* cb = Board();
    const QString mime = ClipboardFormatMime(format);
    if (!cb || mime.isEmpty()) return false;
    auto* md = new QMimeData;
    md->setData(mime, data);
    if (!text.isEmpty()) md->setText(text);
    cb->setMimeData(md); // the clipboard owns it and drops what it held
    return true;
}

bool ClipboardSetFormats(const std::vector<TClipboardFormatData>& aFormats, const QString& aText)
{
    QClipboard* cb = Board();
    if (!cb) return false;
    std::vector<QString> mimes;
    for (const TClipboardFormatData& f : aFormats) {
        mimes.push_back(ClipboardFormatMime(f.Format));
        if (mimes.back().isEmpty()) return false;
    }
    auto* md = new QMimeData;
    for (size_t i = 0; i < aFormats.size(); ++i) md->setData(mimes[i], aFormats[i].Data);
    if (!aText.isEmpty()) md->setText(aText);
    cb->setMimeData(md);
    return true;
}

bool ClipboardSetImage(const QImage& image, const QString& aMime, const QByteArray& aData)
{
    QClipboard* cb = Board();
    if (!cb) return false;
    auto* md = new QMimeData;
    md->setImageData(image);
    if (!aMime.isEmpty()) md->setData(aMime, aData);
    cb->setMimeData(md);
    return true;
}

bool ClipboardSetMimeData(const QString& aMime, const QByteArray& aData)
{
    QClipboard* cb = Board();
    if (!cb || aMime.isEmpty()) return false;
    auto* md = new QMimeData;
    md->setData(aMime, aData);
    cb->setMimeData(md);
    return true;
}

TClipboardReadResult ClipboardGetData(uint32_t format, QByteArray& data)
{
    QClipboard* cb = Board();
    const QString mime = ClipboardFormatMime(format);
    if (!cb || mime.isEmpty()) return crd_NoData;
    const QMimeData* md = cb->mimeData();
    if (!md || !md->hasFormat(mime)) return crd_NoData;
    data = md->data(mime);
    // A format on offer whose data do not arrive (the owner went away, or
    // the transfer failed) reads as an empty array.
    return data.isEmpty() ? crd_Unreadable : crd_Ok;
}

bool ClipboardHasFormat(uint32_t format)
{
    QClipboard* cb = Board();
    const QString mime = ClipboardFormatMime(format);
    if (!cb || mime.isEmpty()) return false;
    const QMimeData* md = cb->mimeData();
    return md && md->hasFormat(mime);
}
