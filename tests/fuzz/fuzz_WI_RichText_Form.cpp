// Fuzz target of the reader of the library's own rich-text form (annotation
// and documentation texts in project files): whatever the bytes, the
// document ends up with the stored text or with the plain text, and no
// picture is ever taken from a file the bytes name.

#include "WI_RichText_Form.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTextDocument doc;
    RichTextFromBytes(doc, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                      QStringLiteral("plain"));
    (void)RichTextToBytes(doc);
    return 0;
}
