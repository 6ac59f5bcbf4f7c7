// Fuzz target of the picture block of a venue plane: the control record,
// the file name and the "BMP-ZIP15" bitmap, a zlib stream of a BMP picture
// (or, in older blocks, the picture itself). Damaged streams and pictures,
// and streams that inflate far beyond any picture, end with the library's
// errors; the caller's bitmap is then empty.

#include "FuzzStream.h"
#include "KP_Filer.h"
#include "Platform/codecs/BmpImage.h"
#include "Platform/codecs/ZlibCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), (data[0] & 1) != 0);
    TKPVenuePicCtrlRec rec;
    auto bitmap = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    QString name;
    try {
        ReadVenuePicture(*S, rec, bitmap, name);
    } catch (const EZDecompressionError&) {
        if (bitmap) std::abort(); // a bitmap that cannot be read leaves none
    } catch (const EInvalidGraphic&) {
        if (bitmap) std::abort();
    } catch (const Exception&) {
    }
    return 0;
}
