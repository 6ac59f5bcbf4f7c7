/*
 * Packs and unpacks byte arrays as single zlib streams. Both directions take the whole input at
 * once and let zlib fill a work buffer again and again, appending each filling to the result until
 * the stream ends. Unpacking also stops once the result would pass the caller's limit.
 */
#include "Platform/codecs/ZlibCodec.h"

#include <zlib.h>

#include <limits>
#include <vector>

namespace {

/// Size of the work buffer of compression and decompression.
constexpr int64_t ZBufferSize = 1048576;

// zlib sets msg only for some errors; otherwise the general text of the code is used.
QString zMessage(const z_stream& zs, int code)
{
    return QString::fromLatin1(zs.msg ? zs.msg : zError(code));   // zlib's texts are ASCII
}

} // namespace

QByteArray ZlibCompress(const QByteArray& aData)
{
    z_stream zs{};
    int ret = deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    if (ret != Z_OK) throw EZCompressionError(zMessage(zs, ret));
    // Set up only after a successful init; it releases zlib's state on return and on every throw
    // below.
    struct TEnd
    {
        z_stream& z;
        ~TEnd() { deflateEnd(&z); }
    } end{zs};
    // avail_in is a uInt, so a larger size would lose its high bits in the cast.
    if (aData.size() > std::numeric_limits<uInt>::max())
        throw EZCompressionError(QStringLiteral("The bitmap is too large to be stored"));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(aData.constData()));
    zs.avail_in = static_cast<uInt>(aData.size());
    std::vector<char> buf(static_cast<size_t>(ZBufferSize));
    QByteArray out;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buf.data());
        zs.avail_out = static_cast<uInt>(buf.size());
        // Z_FINISH, as no more input will come. Z_OK then means the work buffer was full, and the
        // loop offers it anew; empty input still yields a valid stream.
        ret = deflate(&zs, Z_FINISH);
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) throw EZCompressionError(zMessage(zs, ret));
        out.append(buf.data(), static_cast<qsizetype>(buf.size() - zs.avail_out));
    } while (ret != Z_STREAM_END);
    return out;
}

QByteArray ZlibDecompress(const QByteArray& aData, int64_t aMaxSize)
{
    z_stream zs{};
    int ret = inflateInit(&zs);
    if (ret != Z_OK) throw EZDecompressionError(zMessage(zs, ret));
    struct TEnd
    {
        z_stream& z;
        ~TEnd() { inflateEnd(&z); }
    } end{zs};
    if (aData.size() > std::numeric_limits<uInt>::max()) throw EZDecompressionError(zMessage(zs, Z_BUF_ERROR));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(aData.constData()));
    zs.avail_in = static_cast<uInt>(aData.size());
    std::vector<char> buf(static_cast<size_t>(ZBufferSize));
    QByteArray out;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(buf.data());
        zs.avail_out = static_cast<uInt>(buf.size());
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) {
            if (ret == Z_BUF_ERROR || ret == Z_NEED_DICT) ret = Z_DATA_ERROR;   // cut short or foreign
            throw EZDecompressionError(zMessage(zs, ret));
        }
        const int64_t got = static_cast<int64_t>(buf.size() - zs.avail_out);
        // Checked before appending, so the result never passes the limit. With a limit of 1500000,
        // a first full buffer of 1048576 bytes is kept and a second one raises the error.
        if (out.size() + got > aMaxSize)
            throw EZDecompressionError(QStringLiteral("The stored bitmap is larger than any picture the program reads"));
        out.append(buf.data(), static_cast<qsizetype>(got));
        if (ret == Z_STREAM_END) return out;
    }
}
