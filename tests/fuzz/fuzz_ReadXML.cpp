// Fuzz target of the product database XML: the text as a string, or as the
// one file of the database folder beside the program (which the reader wraps
// in its root element). Bad XML and bad entries end with the reader's errors.

#include "FuzzUtils.h"
#include "KP_Database.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    TKPDataBase db;
    if (data[0] & 1) {
        // the program folder with its database folder
        static const bool placed = [] {
            SetProgramFilePathOverride(fuzz::Folder().filePath(QStringLiteral("sonaplan")));
            return QDir(fuzz::Folder().path()).mkpath(QStringLiteral("KP_Lsp"));
        }();
        if (!placed) std::abort();
        fuzz::File(QStringLiteral("KP_Lsp/01_Speakers.xml"), bytes);
        fuzz::Read([&] { db.ReadFromXML(Get_DatabaseText()); });
    } else {
        fuzz::Read([&] { db.ReadFromXML(QString::fromUtf8(bytes)); });
    }
    HeadlessMsgBox::Clear();
    return 0;
}
