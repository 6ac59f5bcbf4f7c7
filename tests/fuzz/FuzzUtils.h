#pragma once
// What the fuzz targets share: the input as a file in a folder of the
// process's own, the application object of the readers that need one, and
// the rule that a reader may end with the library's own errors but with
// nothing else. FuzzStream.h adds the input as a block stream.

#include "Platform/Exception.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

/// The folder of this process for the files the readers open.
inline const QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    return dir;
}

/// The bytes as the file aName in the process's folder; its full path.
inline QString File(const QString& aName, const QByteArray& bytes)
{
    const QString path = Folder().filePath(aName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
    return path;
}

/// The application object that fonts, pictures and cursors need, on the
/// offscreen platform.
inline void GuiApp()
{
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

/// Runs the reader: the library's own errors end a read of bad input, any
/// other exception is a finding.
template <class TRead>
void Read(TRead read)
{
    try {
        read();
    } catch (const Exception&) {
    }
}

} // namespace fuzz
