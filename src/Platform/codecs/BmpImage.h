#pragma once

// Pictures in the Windows BMP file format, written and read by our own code:
// file header, info header, colour table and pixel rows.
//
// Written: 1 bit with its two colours (monochrome images), 8 bits with the
// colour table (indexed images without transparency), 32 bits BGRA with a
// version-4 header whose bit fields name the alpha channel (images with
// transparency), 24 bits otherwise; rows bottom-up, uncompressed.
//
// Read: the core (OS/2), 40-, 52-, 56-, 64-, 108- and 124-byte info headers;
// 1, 4, 8, 16, 24 and 32 bits per pixel; bottom-up and top-down rows; BI_RGB,
// BI_BITFIELDS and BI_ALPHABITFIELDS; run-length pixels (BI_RLE8, BI_RLE4)
// with the end-of-line, delta and end-of-picture escapes, where pixels no run
// reaches take the first colour of the table. A 32-bit BI_RGB image is opaque
// (its fourth byte is padding), as every BMP reader takes it.

#include "Platform/Exception.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

/// A picture that cannot be read: not a bitmap, damaged, or of a kind that is
/// not supported.
class EInvalidGraphic : public Exception
{
public:
    explicit EInvalidGraphic(const QString& message) : Exception(message) {}
};

/// The largest picture that LoadBmpImage decodes, in bytes of 32-bit pixels
/// (a larger one in a file is taken as damage, never allocated).
inline constexpr int64_t MaxBmpImageBytes = int64_t(256) << 20;

/// The image as a BMP file; an empty array for a null image. Raises
/// EInvalidGraphic for an image too large for the format.
QByteArray SaveBmpImage(const QImage& aImage);

/// Decodes a BMP file into an image of QImage::Format_RGB32, or of
/// QImage::Format_ARGB32 when the file has an alpha channel; an empty array
/// gives a null image. Raises EInvalidGraphic for anything else.
QImage LoadBmpImage(const QByteArray& aData);

/// Whether the bytes begin like a BMP file ("BM").
bool IsBmpData(const QByteArray& aData);
