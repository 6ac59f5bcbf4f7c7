// Fuzz target of the BMP reader: every header kind, bit depth, bit-field
// and run-length layout. A picture is read or refused with the bitmap error.

#include "FuzzPictures.h"
#include "FuzzUtils.h"
#include "Platform/codecs/BmpImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    if (fuzz::DeclaredPixels(bytes) > fuzz::MaxFuzzPixels) return 0;
    fuzz::Read([&] {
        const QImage img = LoadBmpImage(bytes);
        // what was read is a whole picture: writing it again must work
        if (!img.isNull() && SaveBmpImage(img).isEmpty()) std::abort();
    });
    return 0;
}
