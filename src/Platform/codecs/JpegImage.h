#pragma once

// Pictures in the JPEG file format, decoded by libjpeg straight into a
// QImage: grey, RGB and CMYK (also Adobe's inverted CMYK) files.

#include <QByteArray>
#include <QImage>

/// Whether the bytes begin like a JPEG file (the start-of-image marker).
bool IsJpegData(const QByteArray& aData);

/// Decodes a JPEG file into an image of QImage::Format_RGB32. A damaged or
/// foreign file, and a picture larger than MaxBmpImageBytes of 32-bit pixels,
/// raise EInvalidGraphic (Platform/codecs/BmpImage.h) with libjpeg's reason.
QImage LoadJpegImage(const QByteArray& aData);
