// Fuzz target of the positions text reader: entry numbers, field counts,
// quotes and numbers come from the input. A read ends normally or with the
// library's own errors; every entry read has a positive number and finite
// coordinates, angles and electronics, and a reading that succeeds holds an
// entry.

#include "FuzzUtils.h"
#include "KP_SpeakerPos.h"
#include "Platform/StringListText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool FuzzPosFinite(const TKPSpeakerPos& p)
{
    for (double v : {p.FPos.P.x, p.FPos.P.y, p.FPos.P.z, p.FPos.A.a, p.FPos.A.b, p.FAttenuation, p.FDelayTime,
                     p.FDelayDistance})
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = TextToLines(QString::fromUtf8(fuzz::Bytes(data, size)));
    TKPSpeakerPositions target;
    bool result = false;
    bool raised = true;
    fuzz::Read([&] {
        result = ReadSpeakerPositionsText(lines, target);
        raised = false;
    });
    if (!raised && result && target.Count() == 0) {
        std::fprintf(stderr, "positions: success without an entry\n");
        std::abort();
    }
    for (int32_t i = 0; i < target.Count(); ++i) {
        const TKPSpeakerPos& p = *target.Get(i);
        if (p.FIndex <= 0 || !FuzzPosFinite(p)) {
            std::fprintf(stderr, "positions: entry %d read as number %d or not finite\n", i, p.FIndex);
            std::abort();
        }
    }
    return 0;
}
