#include "Platform/codecs/BmpImage.h"

#include <QColor>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;
constexpr uint32_t LCS_sRGB = 0x73524742; // 'sRGB'

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int V4HeaderSize = 108;

[[noreturn]] void invalid()
{
    throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
}

[[noreturn]] void unsupported(const char* what)
{
    throw EInvalidGraphic(QStringLiteral("Bitmap image is not supported (%1)").arg(QLatin1String(what)));
}

// ---------------------------------------------------------------- writing

class TLEWriter
{
public:
    explicit TLEWriter(QByteArray& a) : FData(a) {}
    void u8(uint8_t v) { FData.append(static_cast<char>(v)); }
    void u16(uint16_t v)
    {
        u8(uint8_t(v & 0xFF));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(uint16_t(v & 0xFFFF));
        u16(uint16_t(v >> 16));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void zeros(int n) { FData.append(n, '\0'); }

private:
    QByteArray& FData;
};

enum TBmpWriteKind { bwk_Mono, bwk_Indexed8, bwk_RGB24, bwk_ARGB32 };

} // namespace

bool IsBmpData(const QByteArray& aData)
{
    return aData.size() >= 2 && aData[0] == 'B' && aData[1] == 'M';
}

QByteArray SaveBmpImage(const QImage& aSource)
{
    if (aSource.isNull()) return {};

    TBmpWriteKind kind = bwk_RGB24;
    QImage img;
    if (aSource.hasAlphaChannel()) {
        kind = bwk_ARGB32;
        img = aSource.convertToFormat(QImage::Format_ARGB32);
    } else if (aSource.format() == QImage::Format_Mono || aSource.format() == QImage::Format_MonoLSB) {
        kind = bwk_Mono;
        img = aSource.convertToFormat(QImage::Format_Mono);
    } else if (aSource.format() == QImage::Format_Indexed8) {
        kind = bwk_Indexed8;
        img = aSource;
    } else {
        img = aSource.convertToFormat(QImage::Format_RGB32);
    }
    if (img.isNull()) throw EInvalidGraphic(QStringLiteral("Out of memory while writing a bitmap"));

    const int64_t w = img.width(), h = img.height();
    const int bpp = kind == bwk_Mono ? 1 : kind == bwk_Indexed8 ? 8 : kind == bwk_RGB24 ? 24 : 32;
    const int64_t rowBytes = ((w * bpp + 31) / 32) * 4;
    const int headerSize = kind == bwk_ARGB32 ? V4HeaderSize : InfoHeaderSize;
    int colors = 0;
    if (kind == bwk_Mono) colors = 2;
    if (kind == bwk_Indexed8) colors = std::clamp(static_cast<int>(img.colorCount()), 1, 256);
    const int64_t offBits = FileHeaderSize + headerSize + int64_t(colors) * 4;
    const int64_t imageSize = rowBytes * h;
    const int64_t fileSize = offBits + imageSize;
    if (fileSize > std::numeric_limits<int32_t>::max())
        throw EInvalidGraphic(QStringLiteral("Bitmap image is too large to be written"));

    QByteArray out;
    out.reserve(static_cast<qsizetype>(fileSize));
    TLEWriter wr(out);
    // file header
    wr.u8('B');
    wr.u8('M');
    wr.u32(static_cast<uint32_t>(fileSize));
    wr.u32(0);
    wr.u32(static_cast<uint32_t>(offBits));
    // info header
    wr.u32(static_cast<uint32_t>(headerSize));
    wr.i32(static_cast<int32_t>(w));
    wr.i32(static_cast<int32_t>(h)); // positive: bottom-up
    wr.u16(1);
    wr.u16(static_cast<uint16_t>(bpp));
    wr.u32(kind == bwk_ARGB32 ? BI_BITFIELDS : BI_RGB);
    wr.u32(static_cast<uint32_t>(imageSize));
    wr.i32(img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 0);
    wr.i32(img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 0);
    wr.u32(static_cast<uint32_t>(colors));
    wr.u32(0);
    if (kind == bwk_ARGB32) {
        wr.u32(0x00FF0000); // red
        wr.u32(0x0000FF00); // green
        wr.u32(0x000000FF); // blue
        wr.u32(0xFF000000); // alpha
        wr.u32(LCS_sRGB);
        wr.zeros(36 + 12); // end points, gamma
    }
    // colour table
    if (kind == bwk_Mono) {
        for (int i = 0; i < 2; ++i) {
            const QRgb c = i < img.colorCount() ? img.color(i) : (i == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            wr.u8(uint8_t(qBlue(c)));
            wr.u8(uint8_t(qGreen(c)));
            wr.u8(uint8_t(qRed(c)));
            wr.u8(0);
        }
    } else if (kind == bwk_Indexed8) {
        for (int i = 0; i < colors; ++i) {
            const QRgb c = i < img.colorCount() ? img.color(i) : qRgb(0, 0, 0);
            wr.u8(uint8_t(qBlue(c)));
            wr.u8(uint8_t(qGreen(c)));
            wr.u8(uint8_t(qRed(c)));
            wr.u8(0);
        }
    }
    // pixel rows, bottom row first
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int64_t y = h - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), uint8_t(0));
        const uchar* src = img.constScanLine(static_cast<int>(y));
        switch (kind) {
        case bwk_Mono: // Format_Mono is most significant bit first, as BMP
            std::memcpy(row.data(), src, static_cast<size_t>((w + 7) / 8));
            if (w % 8) row[static_cast<size_t>(w / 8)] &= uint8_t(0xFF << (8 - w % 8));
            break;
        case bwk_Indexed8:
            for (int64_t x = 0; x < w; ++x) row[static_cast<size_t>(x)] = std::min<uint8_t>(src[x], uint8_t(colors - 1));
            break;
        case bwk_RGB24: {
            const QRgb* p = reinterpret_cast<const QRgb*>(src);
            for (int64_t x = 0; x < w; ++x) {
                row[static_cast<size_t>(3 * x)] = uint8_t(qBlue(p[x]));
                row[static_cast<size_t>(3 * x + 1)] = uint8_t(qGreen(p[x]));
                row[static_cast<size_t>(3 * x + 2)] = uint8_t(qRed(p[x]));
            }
            break;
        }
        case bwk_ARGB32: {
            const QRgb* p = reinterpret_cast<const QRgb*>(src);
            for (int64_t x = 0; x < w; ++x) {
                row[static_cast<size_t>(4 * x)] = uint8_t(qBlue(p[x]));
                row[static_cast<size_t>(4 * x + 1)] = uint8_t(qGreen(p[x]));
                row[static_cast<size_t>(4 * x + 2)] = uint8_t(qRed(p[x]));
                row[static_cast<size_t>(4 * x + 3)] = uint8_t(qAlpha(p[x]));
            }
            break;
        }
        }
        out.append(reinterpret_cast<const char*>(row.data()), static_cast<qsizetype>(rowBytes));
    }
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

/// Little-endian reads from the file bytes; a read beyond the end is damage.
class TLEReader
{
public:
    explicit TLEReader(const QByteArray& a)
        : FData(reinterpret_cast<const uint8_t*>(a.constData())), FSize(a.size())
    {
    }
    int64_t size() const { return FSize; }
    const uint8_t* at(int64_t pos, int64_t n) const
    {
        if (pos < 0 || n < 0 || pos > FSize || n > FSize - pos) invalid();
        return FData + pos;
    }
    uint8_t u8(int64_t pos) const { return *at(pos, 1); }
    uint16_t u16(int64_t pos) const
    {
        const uint8_t* p = at(pos, 2);
        return uint16_t(p[0] | (p[1] << 8));
    }
    uint32_t u32(int64_t pos) const
    {
        const uint8_t* p = at(pos, 4);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t i32(int64_t pos) const { return static_cast<int32_t>(u32(pos)); }

private:
    const uint8_t* FData;
    int64_t FSize;
};

/// One channel of a bit-field pixel, scaled to 0..255.
struct TChannel
{
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;

    explicit TChannel(uint32_t aMask = 0) : Mask(aMask)
    {
        if (Mask == 0) return;
        Shift = std::countr_zero(Mask);
        const uint32_t m = Mask >> Shift;
        // only the lowest run of bits counts (a mask with gaps is malformed)
        Max = std::countr_one(m) >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << std::countr_one(m)) - 1;
        Mask = Max << Shift;
    }
    bool Present() const { return Mask != 0; }
    int Value(uint32_t px) const
    {
        if (Mask == 0) return 0;
        const uint64_t v = (px & Mask) >> Shift;
        return static_cast<int>((v * 255 + Max / 2) / Max);
    }
};

/// Decodes run-length pixels (BI_RLE8 on 8 bits, BI_RLE4 on 4 bits) from pos
/// on into the image, whose pixels hold palette[0] where no run writes.
/// Rows are counted as stored (from the bottom unless top-down). A run may
/// reach into the padding a row has in an uncompressed file (some writers
/// encode it) and those pixels are dropped; a run or delta beyond that, a
/// run past the last row, or data that end before every row is closed or
/// the end-of-picture escape comes, is damage.
void decodeRunLength(const TLEReader& rd, int64_t pos, int bpp, bool topDown, const std::vector<QRgb>& palette,
                     QImage& img)
{
    const int64_t w = img.width(), h = img.height();
    const int64_t rowLimit = ((w * bpp + 31) / 32) * 32 / bpp;
    const int64_t end = rd.size();
    int64_t x = 0, y = 0;
    auto row = [&]() { return reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(topDown ? y : h - 1 - y))); };
    for (;;) {
        if (pos + 2 > end) {
            if (y >= h) return;
            invalid();
        }
        const int64_t n = rd.u8(pos);
        const uint8_t c = rd.u8(pos + 1);
        pos += 2;
        if (n > 0) { // n pixels of one index, or of two alternating ones on 4 bits
            if (y >= h || x + n > rowLimit) invalid();
            QRgb* d = row();
            const QRgb first = palette[bpp == 8 ? c : c >> 4], second = palette[bpp == 8 ? c : c & 0x0F];
            for (int64_t k = 0, stop = std::min(n, w - x); k < stop; ++k) d[x + k] = (k & 1) ? second : first;
            x += n;
            continue;
        }
        switch (c) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of picture
            return;
        case 2: { // delta: skip right and up
            const uint8_t* p = rd.at(pos, 2);
            pos += 2;
            x += p[0];
            y += p[1];
            if (x > rowLimit || y > h) invalid();
            break;
        }
        default: { // c pixels stored one by one, padded to an even byte count
            const int64_t bytes = bpp == 8 ? c : (c + 1) / 2;
            const uint8_t* s = rd.at(pos, bytes);
            pos += bytes + (bytes & 1);
            if (y >= h || x + c > rowLimit) invalid();
            QRgb* d = row();
            for (int64_t k = 0, stop = std::min<int64_t>(c, w - x); k < stop; ++k)
                d[x + k] = palette[bpp == 8 ? s[k] : (s[k >> 1] >> ((k & 1) ? 0 : 4)) & 0x0F];
            x += c;
            break;
        }
        }
    }
}

} // namespace

QImage LoadBmpImage(const QByteArray& aData)
{
    if (aData.isEmpty()) return {};
    const TLEReader rd(aData);
    if (!IsBmpData(aData) || rd.size() < FileHeaderSize + 12) invalid();
    const uint32_t offBits = rd.u32(10);
    const uint32_t hs = rd.u32(14);
    const int64_t hdr = FileHeaderSize;

    int64_t width = 0, height = 0;
    int bpp = 0;
    uint32_t compression = BI_RGB, clrUsed = 0;
    bool core = false;
    if (hs == 12) {
        core = true;
        width = rd.u16(hdr + 4);
        height = rd.u16(hdr + 6);
        bpp = rd.u16(hdr + 10);
    } else if (hs == 40 || hs == 52 || hs == 56 || hs == 64 || hs == 108 || hs == 124) {
        rd.at(hdr, hs); // the whole header is there
        width = rd.i32(hdr + 4);
        height = rd.i32(hdr + 8);
        bpp = rd.u16(hdr + 14);
        compression = rd.u32(hdr + 16);
        clrUsed = rd.u32(hdr + 32);
        if (hs == 64 && compression > BI_RLE4) unsupported("OS/2 compression");
    } else {
        invalid();
    }

    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) invalid();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) invalid();
    const bool runLength = compression == BI_RLE8 || compression == BI_RLE4;
    if (runLength) {
        if (bpp != (compression == BI_RLE8 ? 8 : 4)) invalid();
    } else if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
        if (bpp != 16 && bpp != 32) invalid();
    } else if (compression != BI_RGB) {
        unsupported("compression");
    }
    if (width * height > MaxBmpImageBytes / 4) invalid();

    // bit fields
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    int64_t pos = hdr + hs;
    if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
        if (hs >= 52) {
            rMask = rd.u32(hdr + 40);
            gMask = rd.u32(hdr + 44);
            bMask = rd.u32(hdr + 48);
            if (hs >= 56) aMask = rd.u32(hdr + 52);
        } else {
            rMask = rd.u32(pos);
            gMask = rd.u32(pos + 4);
            bMask = rd.u32(pos + 8);
            pos += 12;
            if (compression == BI_ALPHABITFIELDS) {
                aMask = rd.u32(pos);
                pos += 4;
            }
        }
        if (bpp == 16) {
            rMask &= 0xFFFF;
            gMask &= 0xFFFF;
            bMask &= 0xFFFF;
            aMask &= 0xFFFF;
        }
    } else if (bpp == 16) {
        rMask = 0x7C00;
        gMask = 0x03E0;
        bMask = 0x001F;
    } else if (bpp == 32) {
        rMask = 0x00FF0000;
        gMask = 0x0000FF00;
        bMask = 0x000000FF;
    }

    // colour table
    std::vector<QRgb> palette;
    if (bpp <= 8) {
        const int64_t full = int64_t(1) << bpp;
        int64_t count = clrUsed == 0 || clrUsed > full ? full : clrUsed;
        const int entry = core ? 3 : 4;
        // a table that runs into the pixels or beyond the file is cut short
        int64_t limit = rd.size();
        if (offBits >= pos && offBits <= static_cast<uint32_t>(rd.size())) limit = offBits;
        count = std::min(count, std::max<int64_t>(0, (limit - pos) / entry));
        palette.assign(static_cast<size_t>(full), qRgb(0, 0, 0));
        for (int64_t i = 0; i < count; ++i) {
            const uint8_t* p = rd.at(pos + i * entry, 3);
            palette[static_cast<size_t>(i)] = qRgb(p[2], p[1], p[0]);
        }
        pos += count * entry;
    }

    // pixel rows
    const int64_t rowBytes = ((width * bpp + 31) / 32) * 4;
    const int64_t usedBytes = (width * bpp + 7) / 8;
    int64_t data = pos;
    if (offBits >= hdr + hs && offBits < static_cast<uint32_t>(rd.size())) data = offBits;
    // the last row may lack its padding
    if (!runLength) rd.at(data, rowBytes * (height - 1) + usedBytes);

    const TChannel R(rMask), G(gMask), B(bMask), A(aMask);
    QImage img(static_cast<int>(width), static_cast<int>(height),
               A.Present() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull()) throw EInvalidGraphic(QStringLiteral("Out of memory while reading a bitmap"));
    if (runLength) {
        img.fill(palette[0]);
        decodeRunLength(rd, data, bpp, topDown, palette, img);
    } else {
        for (int64_t y = 0; y < height; ++y) {
            const int64_t srcRow = topDown ? y : height - 1 - y;
            const uint8_t* s = rd.at(data + srcRow * rowBytes, usedBytes);
            QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
            switch (bpp) {
            case 1:
                for (int64_t x = 0; x < width; ++x) d[x] = palette[(s[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (int64_t x = 0; x < width; ++x) d[x] = palette[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                break;
            case 8:
                for (int64_t x = 0; x < width; ++x) d[x] = palette[s[x]];
                break;
            case 24:
                for (int64_t x = 0; x < width; ++x) d[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
                break;
            case 16:
            case 32:
                for (int64_t x = 0; x < width; ++x) {
                    const uint32_t px = bpp == 16 ? uint32_t(s[2 * x] | (s[2 * x + 1] << 8))
                                                  : uint32_t(s[4 * x]) | (uint32_t(s[4 * x + 1]) << 8) |
                                                        (uint32_t(s[4 * x + 2]) << 16) | (uint32_t(s[4 * x + 3]) << 24);
                    d[x] = qRgba(R.Value(px), G.Value(px), B.Value(px), A.Present() ? A.Value(px) : 255);
                }
                break;
            }
        }
    }
    const int32_t xRes = core ? 0 : rd.i32(hdr + 24), yRes = core ? 0 : rd.i32(hdr + 28);
    if (xRes > 0) img.setDotsPerMeterX(xRes);
    if (yRes > 0) img.setDotsPerMeterY(yRes);
    return img;
}
