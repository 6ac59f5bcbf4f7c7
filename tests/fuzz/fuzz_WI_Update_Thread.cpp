// Fuzz target of the reader of the update-information file that a server
// sends: the first byte picks the XML form (bit 0) or the INI form, the rest
// is the file. Whatever the server sends, the reader ends with the version it
// names or with one of the library's errors.

#include "WI_Update_Thread.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TUpdateInfo info;
    try {
        ParseUpdateInfo(text, (data[0] & 1) != 0, info);
        bool newer = false;
        VersionDiffVerdict(TVersionControlRecord{1, 9, 9, 9}, info.Version, newer);
        SameApplicationName(QStringLiteral("KP-1"), info.AppName);
    } catch (const Exception&) {
    }
    return 0;
}
