#pragma once
// The size a picture declares in its header, so that the picture targets
// can pass over inputs that declare pictures of many millions of pixels: the
// readers accept them (up to the largest picture the program reads), but
// filling them under the sanitizers takes seconds an input and would starve
// the fuzzing of everything else.

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace fuzz {

/// More pixels than this are passed over (a picture of 16 MB).
inline constexpr int64_t MaxFuzzPixels = int64_t(1) << 22;

/// The pixel count a BMP, PNG or JPEG header declares; 0 when none is found.
inline int64_t DeclaredPixels(const QByteArray& b)
{
    auto u8 = [&](qsizetype i) -> int64_t { return i >= 0 && i < b.size() ? uint8_t(b[i]) : 0; };
    auto le16 = [&](qsizetype i) { return u8(i) | u8(i + 1) << 8; };
    auto le32 = [&](qsizetype i) { return int32_t(uint32_t(le16(i) | le16(i + 2) << 16)); };
    auto be16 = [&](qsizetype i) { return u8(i) << 8 | u8(i + 1); };
    auto be32 = [&](qsizetype i) { return be16(i) << 16 | be16(i + 2); };
    if (b.startsWith("BM")) {
        if (le32(14) == 12) return le16(18) * le16(20);
        return std::llabs(int64_t(le32(18))) * std::llabs(int64_t(le32(22)));
    }
    if (b.startsWith("\x89PNG")) {
        const int64_t w = be32(16), h = be32(20); // each below 2^32
        return w > 0 && h > std::numeric_limits<int64_t>::max() / w ? std::numeric_limits<int64_t>::max() : w * h;
    }
    if (b.startsWith("\xFF\xD8")) {
        for (qsizetype i = 2; i + 9 < b.size();) {
            if (u8(i) != 0xFF) {
                ++i;
                continue;
            }
            const int64_t m = u8(i + 1);
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) return be16(i + 5) * be16(i + 7);
            i += m == 0xFF ? 1 : 2 + (m >= 0xD0 && m <= 0xD9 ? 0 : be16(i + 2));
        }
    }
    return 0;
}

} // namespace fuzz
