#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QImage;

// The clipboard with registered private formats. A format is registered by
// name and travels as the MIME type
//   application/x-qt-windows-mime;value="<name>"
// so that other programs that know the name find it.

/// The number of the format of that name (names compare ignoring case, the
/// first spelling registered is kept); the same name always gives the same
/// number. 0 for an empty name.
uint32_t RegisterClipboardFormat(const QString& name);
/// The registered name of a format number, empty when unknown.
QString ClipboardFormatName(uint32_t format);
/// The MIME type under which the format travels, empty when unknown.
QString ClipboardFormatMime(uint32_t format);

/// Whether a clipboard can be used (a GUI application object exists).
bool ClipboardAvailable();

/// Empties the clipboard and puts the bytes on it under the format; a text
/// that is not empty goes with them as plain text. False when there is no
/// clipboard or the format is unknown.
bool ClipboardSetData(uint32_t format, const QByteArray& data, const QString& text);

/// The bytes of one registered format in a clipboard write.
struct TClipboardFormatData
{
    uint32_t Format = 0;
    QByteArray Data;
};
/// Empties the clipboard and puts every format's bytes on it side by side in
/// one write (an entry without bytes is offered as well), with the text as
/// plain text when it is not empty. False when there is no clipboard or a
/// format is unknown; nothing is written then.
bool ClipboardSetFormats(const std::vector<TClipboardFormatData>& aFormats, const QString& aText);

/// Empties the clipboard and puts the picture on it as the desktop's image
/// type, with the bytes under aMime beside it when aMime is not empty. False
/// when there is no clipboard.
bool ClipboardSetImage(const QImage& image, const QString& aMime = QString(), const QByteArray& aData = QByteArray());
/// Empties the clipboard and puts the bytes on it under the MIME type (a
/// picture file's own type, "image/png"). False when there is no clipboard.
bool ClipboardSetMimeData(const QString& aMime, const QByteArray& aData);

enum TClipboardReadResult : uint32_t {
    crd_Ok,         ///< data of the format were read
    crd_NoData,     ///< the clipboard holds nothing of the format
    crd_Unreadable  ///< the clipboard offers the format but its data cannot be read
};
/// Reads the bytes of the format from the clipboard.
TClipboardReadResult ClipboardGetData(uint32_t format, QByteArray& data);
/// Whether the clipboard holds data of the format.
bool ClipboardHasFormat(uint32_t format);
