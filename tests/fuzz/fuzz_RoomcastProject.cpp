// Fuzz target of the companion's project file: the envelope with its own or
// the former project string, then the project section of versions 1 to 4
// with the view, the design records, the export settings and the notes. The
// first byte allows partial reading (bit 0); the rest is the file.

#include "Roomcast_Filer.h"
#include "Roomcast_ResStr.h"

#include "FuzzStream.h"
#include "W_Strings.h"
#include "WI_ProjectEnvelope.h"

#include <cstddef>
#include <cstdint>

using namespace Roomcast;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)),
                          (data[0] & 1) != 0);
    const QString former = ResStr(RoomcastStr::SPrincipalVersionFormer);
    try {
        TRoomcastProjectRec p;
        ReadProjectEnvelope(
            *S, ResStr(RoomcastStr::SPrincipalVersion), former,
            [&p](TWStreamer& R, const TFileVersionRec&) { ReadRoomcastProject(R, p); }, former);
    } catch (const Exception&) {
        // a foreign or damaged file is refused with the library's error
    }
    return 0;
}
