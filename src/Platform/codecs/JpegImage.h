#pragma once

// Pictures in the JPEG file format, decoded by libjpeg straight into a
// QImage: grey, RGB and CMYK (also Adobe's inverted CMYK) files; and
// encoded from one as a baseline RGB file.

#include <QByteArray>
#include <QImage>

/// Whether the bytes begin like a JPEG file (the start-of-image marker).
bool IsJpegData(const QByteArray& aData);

/// Decodes a JPEG file into an image of QImage::Format_RGB32. A damaged or
/// foreign file, and a picture larger than MaxBmpImageBytes of 32-bit pixels,
/// raise EInvalidGraphic (Platform/codecs/BmpImage.h) with libjpeg's reason.
QImage LoadJpegImage(const QByteArray& aData);

/// Encodes the picture (any format; alpha is dropped) as a JPEG file of the
/// quality 1 .. 100. A null picture, or one libjpeg refuses, raises
/// EInvalidGraphic with the reason.
QByteArray SaveJpegImage(const QImage& aImage, int aQuality);
