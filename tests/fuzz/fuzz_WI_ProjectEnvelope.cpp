// Fuzz target of the project-file envelope: the principal header, the block
// with the program's version and identification, a second stream behind a
// foreign one, and the older layout. The first byte allows partial reading
// (bit 0); the rest is the file. The window's own section is a block with two
// strings, as a small program would write it.

#include "WI_ProjectEnvelope.h"

#include "Platform/Stream.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    TMemoryStream m;
    m.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    auto S = TWStreamer::Create_Memory(&m, (data[0] & 1) != 0);
    S->Reset();
    const QString prg = QStringLiteral("Orva Lynsoft 000 2.000");
    try {
        ReadProjectEnvelope(*S, prg, prg, [](TWStreamer& R, const TFileVersionRec&) {
            R.ReadBegin(21);
            QString a, b;
            R.ReadString(a, 1);
            R.ReadString(b, 1);
            R.ReadEnd();
        });
    } catch (const Exception&) {
        // a foreign or damaged file is refused with the library's error
    }
    return 0;
}
