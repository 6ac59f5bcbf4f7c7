// Fuzz target of the graph-item clipboard image, which may come from another
// process: the format string, the item count, and the item blocks of
// markers, annotations and styles.

#include "XG_GraphItems_Clipboard.h"

#include "FuzzUtils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::GuiApp();
    TGraphItemsClipboardList list(nullptr);
    fuzz::Read([&] { list.ReadImage(fuzz::Bytes(data, size)); });
    list.FreeAllItems();
    return 0;
}
