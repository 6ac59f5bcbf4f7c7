// Fuzz target of the native venue file: the first byte picks the reader (the
// ZIP form, the older plain form, or opening into a list of planes with the
// form told by the file), the rest is the file.

#include "FuzzUtils.h"
#include "KP_VenueItemBase.h"
#include "KP_Venue_Filer.h"
#include "Platform/MsgBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const QString path = fuzz::File(QStringLiteral("input.ovv"), fuzz::Bytes(data + 1, size - 1));
    fuzz::Read([&] {
        TKPVenueItemStreamList records;
        bool isNewer = false;
        switch (data[0] % 3) {
        case 0: ReadVenueZip(path, records, isNewer); break;
        case 1: ReadVenueStream(path, records, isNewer); break;
        default: {
            TObjListOf<TKPVenueItemBase> items;
            TKPDataScaleRec scale;
            InitDataScaleRec(scale);
            TKPVenueItemListTarget target(items, scale);
            (void)OpenVenueFile(path, target);
            HeadlessMsgBox::Clear();
            break;
        }
        }
    });
    return 0;
}
