// Fuzz target of the picture loader of venue pictures: a file that is told
// by its content to be a BMP, JPEG or PNG picture, or none of them.

#include "FuzzPictures.h"
#include "FuzzUtils.h"
#include "KP_Filer.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::GuiApp();
    const QByteArray bytes = fuzz::Bytes(data, size);
    if (fuzz::DeclaredPixels(bytes) > fuzz::MaxFuzzPixels) return 0;
    const QString path = fuzz::File(QStringLiteral("picture"), bytes);
    fuzz::Read([&] {
        QImage img;
        LoadPictureFile(path, img);
    });
    return 0;
}
