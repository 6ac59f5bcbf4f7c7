#pragma once

// Compression of bytes as zlib streams (RFC 1950), as the stored pictures of
// the venue files hold them.

#include "Platform/Exception.h"

#include <QByteArray>

#include <cstdint>

/// Bytes that could not be compressed or decompressed (the message is zlib's).
class EZCompressionError : public Exception
{
public:
    explicit EZCompressionError(const QString& message) : Exception(message) {}
};
class EZDecompressionError : public Exception
{
public:
    explicit EZDecompressionError(const QString& message) : Exception(message) {}
};

/// The bytes as a zlib stream of the default compression level. Raises
/// EZCompressionError for input beyond what one stream can take.
QByteArray ZlibCompress(const QByteArray& aData);

/// The decompressed bytes of a zlib stream; bytes after the stream's end are
/// ignored. A damaged or cut stream, or one that grows beyond aMaxSize bytes,
/// raises EZDecompressionError.
QByteArray ZlibDecompress(const QByteArray& aData, int64_t aMaxSize);
