// Fuzz target of the colour-map readers: the colour-map block, the block of
// maps of the contour bitmap, the contour-style block and the extra-maps file
// ("CCC.ccc", INI text). The first byte picks the reader (mod 4); the rest is
// the stream or the file. Whatever the bytes, a reader ends with the maps it
// read or with the library's own error: no crash, no allocation beyond the
// input, no half-changed map.

#include "XG_ContourColors.h"
#include "XG_Style_Contours.h"

#include "W_Stream.h"

#include "Platform/Stream.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

void UseMap(const TContourColor& m)
{
    for (double x : {-1.0, 0.0, 0.3, 1.0, 2.0}) (void)m.Get_Color({0, 1}, x);
    (void)m.Get_Colors();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const int mode = data[0] % 4;
    if (mode == 3) {
        static const QString name =
            QDir::temp().filePath(QStringLiteral("fuzz_XG_ContourColors_%1.ccc").arg(QCoreApplication::applicationPid()));
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(bytes);
        f.close();
        TContourColorList l;
        QStringList errors;
        Load_ContourColorsFile(name, l, &errors);
        for (const auto& m : l) UseMap(*m);
        return 0;
    }
    TMemoryStream m;
    m.LoadFromBytes(bytes);
    auto S = TWStreamer::Create_Memory(&m);
    S->Reset();
    try {
        if (mode == 0) {
            TContourColor c;
            c.StreamReader(*S);
            UseMap(c);
        } else if (mode == 1) {
            TContourColor c;
            ReadContourColorsBlock(*S, c);
            UseMap(c);
        } else {
            TStyleContours s;
            s.StreamReader(*S);
            for (const auto& c : s.FColors_Extra) UseMap(*c);
            UseMap(*s.FColorSelected);
        }
    } catch (const Exception&) {
        // a damaged block is refused with the library's error
    }
    return 0;
}
