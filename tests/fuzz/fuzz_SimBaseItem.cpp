// Fuzz target of the base block of every system and venue item: identifier,
// item type, name, note, the editor's own stream, colour and hidden flag;
// identifiers outside the counter's range are renumbered on reading.

#include "FuzzStream.h"
#include "KP_SimBaseItem.h"

namespace {

class TFuzzItem : public TKPSimBaseItem
{
public:
    TFuzzItem() : TKPSimBaseItem(it_System) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), (data[0] & 1) != 0);
    // what the counter had handed out before: a renumbered item gets a
    // fresh identifier above it (past the range once a stored one raised the
    // counter to its top)
    const int64_t before = CurrentUniqueID();
    TFuzzItem item;
    fuzz::Read([&] {
        item.StreamReader(*S);
        if (!IsUniqueIDInRange(item.Get_ID()) && item.Get_ID() <= before) std::abort();
    });
    return 0;
}
