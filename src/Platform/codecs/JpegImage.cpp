/*
 * Turns JPEG bytes into a QImage and back through libjpeg, working wholly in memory. The two inner
 * routines report failure by returning false with a message, and the public functions turn that
 * into EInvalidGraphic. libjpeg reports a fatal error through a callback that must not return, so
 * the callback jumps back into the routine that called the library, which destroys the codec
 * object there. Both directions handle the picture one row at a time, from the top down.
 */
#include "Platform/codecs/JpegImage.h"

#include "Platform/codecs/BmpImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>   // before jpeglib.h, which needs FILE
#include <jpeglib.h>

namespace {

// Pub must stay the first member: libjpeg knows only the address of its jpeg_error_mgr, and
// jpegErrorExit casts that address back to reach Jump and Message.
struct TJpegError
{
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

extern "C" void jpegErrorExit(j_common_ptr aInfo)
{
    auto* err = reinterpret_cast<TJpegError*>(aInfo->err);
    (*aInfo->err->format_message)(aInfo, err->Message);
    // The text is formatted before the jump, while the codec object that describes the error is
    // still intact.
    std::longjmp(err->Jump, 1);
}

extern "C" void jpegOutputMessage(j_common_ptr) {}   // warnings are not shown

/// Decodes into *aImage, which exists before and after the jump back from an
/// error (only C frames are left by it). False with aMessage on failure.
bool decodeJpeg(const QByteArray& aData, QImage* aImage, QString* aMessage)
{
    jpeg_decompress_struct cinfo;
    TJpegError err;
    // jpeg_std_error fills in every handler, so the two replacements must come after it.
    cinfo.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = jpegErrorExit;
    err.Pub.output_message = jpegOutputMessage;
    err.Message[0] = 0;
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        *aMessage = QString::fromLatin1(err.Message);   // libjpeg's texts are ASCII
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<unsigned char*>(const_cast<char*>(aData.constData())),
                 static_cast<unsigned long>(aData.size()));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // libjpeg turns YCCK into CMYK but neither of them into RGB, so four-channel files are taken
    // as CMYK and mixed to RGB in the loop below.
    cinfo.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&cinfo);
    const int64_t w = cinfo.output_width, h = cinfo.output_height;
    // Four bytes per pixel, checked before the image is allocated. The product is taken in 64
    // bits: 65500 x 65500 is 4290250000, beyond a 32-bit int.
    if (w <= 0 || h <= 0 || w * h > MaxBmpImageBytes / 4) {
        jpeg_destroy_decompress(&cinfo);
        *aMessage = QStringLiteral("The picture is too large");
        return false;
    }
    *aImage = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (aImage->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        *aMessage = QStringLiteral("Out of memory");
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // Files with Adobe's marker store CMYK inverted, 255 meaning no ink. The others are flipped
    // below to that same sense, so one formula serves both.
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    // The row lives in the codec's image pool and is released with it, also after an error jump.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which moves output_scanline on.
        const int y = static_cast<int>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, row, 1);
        QRgb* d = reinterpret_cast<QRgb*>(aImage->scanLine(y));
        const JSAMPLE* s = row[0];
        for (int64_t x = 0; x < w; ++x) {
            if (gray) {
                d[x] = qRgb(s[x], s[x], s[x]);
            } else if (cmyk) {
                int c = s[4 * x], m = s[4 * x + 1], yy = s[4 * x + 2], k = s[4 * x + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                // With 255 meaning no ink, colour times black gives the light left over; adding
                // 127 rounds to the nearest value. For c = 150 and k = 100, (15000 + 127) / 255 is
                // 59, where plain division gives 58.
                d[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (yy * k + 127) / 255);
            } else {
                d[x] = qRgb(s[3 * x], s[3 * x + 1], s[3 * x + 2]);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

/// Encodes into *aOut (a C buffer of libjpeg's, freed here). False with
/// aMessage on failure.
bool encodeJpeg(const QImage& aRgb, int aQuality, QByteArray* aOut, QString* aMessage)
{
    jpeg_compress_struct cinfo;
    TJpegError err;
    cinfo.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = jpegErrorExit;
    err.Pub.output_message = jpegOutputMessage;
    err.Message[0] = 0;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        *aMessage = QString::fromLatin1(err.Message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // A null buffer of size 0 makes libjpeg allocate its own with malloc, hence std::free at the
    // end.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(aRgb.width());
    cinfo.image_height = JDIMENSION(aRgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and bring a quality of their own, so this call belongs
    // after the one and before jpeg_set_quality.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, aQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Format_RGB888 rows are R, G, B bytes, as libjpeg takes them
        JSAMPROW row = const_cast<JSAMPROW>(aRgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out what is still pending and settles the final buffer and size, so the copy into
    // aOut has to follow it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    *aOut = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return true;
}

} // namespace

bool IsJpegData(const QByteArray& aData)
{
    // The start-of-image marker is FF D8; the third byte is the FF that opens the next marker.
    // Shorter data, empty included, gives false.
    return aData.startsWith("\xFF\xD8\xFF");
}

QImage LoadJpegImage(const QByteArray& aData)
{
    QImage image;
    QString message;
    if (!decodeJpeg(aData, &image, &message)) throw EInvalidGraphic(message);
    return image;
}

QByteArray SaveJpegImage(const QImage& aImage, int aQuality)
{
    if (aImage.isNull()) throw EInvalidGraphic(QStringLiteral("The picture is empty"));
    // Fixes the layout at three bytes per pixel, which encodeJpeg declares to libjpeg without
    // checking the format itself.
    const QImage rgb = aImage.convertToFormat(QImage::Format_RGB888);
    QByteArray out;
    QString message;
    if (!encodeJpeg(rgb, std::clamp(aQuality, 1, 100), &out, &message)) throw EInvalidGraphic(message);
    return out;
}
