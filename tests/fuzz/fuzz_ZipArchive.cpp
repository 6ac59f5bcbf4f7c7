// Fuzz target of the ZIP reader: the input as an archive file, opened under
// small bounds, every entry read.

#include "FuzzUtils.h"
#include "Platform/codecs/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::File(QStringLiteral("input.zip"), fuzz::Bytes(data, size));
    (void)HasZipEndRecord(path);
    fuzz::Read([&] {
        TZipReader r(path, TZipReadLimits{16, 1 << 20});
        for (int64_t i = 0; i < r.Count(); ++i) {
            (void)r.EntryName(i);
            (void)r.ReadEntry(i);
        }
    });
    return 0;
}
