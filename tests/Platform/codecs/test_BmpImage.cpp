/*
 * Exercises a BMP reader and writer from three sides: pictures the writer produced, files written
 * by Qt or built byte by byte, and damaged data. Written pictures are read back through both the
 * code under test and Qt's own decoder, so an error shared by reader and writer still shows.
 * Hand-built files go through a small builder that collects everything after the file header and
 * adds that header last. Run-length pictures get a fixed table of four colours, which lets results
 * be compared as rows of digits. Refusal is expected as an EInvalidGraphic exception, while empty
 * input is expected to give a null image.
 */
#include "Platform/codecs/BmpImage.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <cstring>
#include <functional>

namespace {

/// Pixels of odd width, so that rows need padding, in varied colours.
QImage TestImage(int w, int h, QImage::Format f, bool alpha = false)
{
    // Pixels are set in ARGB32 and converted at the end, because setPixel takes a table index
    // rather than a colour on indexed and mono images.
    QImage img(w, h, QImage::Format_ARGB32);
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    QRandomGenerator rnd(17);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const quint32 v = rnd.generate();
            // One random number supplies all channels, lowest byte first: 0x80402010 gives red
            // 0x10, green 0x20, blue 0x40 and, when asked for, alpha 0x80.
            img.setPixel(x, y, qRgba(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, alpha ? (v >> 24) & 0xFF : 255));
        }
    return img.convertToFormat(f);
}

::testing::AssertionResult SamePixels(const QImage& a, const QImage& b)
{
    // pixel() yields a plain ARGB value whatever the storage format, so images of different
    // formats can be compared. Sizes must match first, since the loops use the bounds of a for
    // both. Two null images compare equal.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "size " << a.width() << "x" << a.height() << " vs " << b.width()
                                             << "x" << b.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.pixel(x, y)
                                                     << " vs " << b.pixel(x, y);
    return ::testing::AssertionSuccess();
}

QImage QtDecode(const QByteArray& bytes)
{
    QImage img;
    // A failed load leaves the image null, which then shows up as a size mismatch against a real
    // picture.
    img.loadFromData(bytes, "BMP");
    return img;
}

QByteArray QtEncode(const QImage& img)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return b;
}

/// A hand-built BMP: file header, the given info header bytes, extra bytes
/// (masks, colour table) and the pixel bytes.
class TBmpBuilder
{
public:
    // The integer writers copy the value in the host's byte order; BMP fields are little-endian,
    // so the builder needs a little-endian host.
    TBmpBuilder& u8(uint8_t v) { return raw(&v, 1); }
    TBmpBuilder& u16(uint16_t v) { return raw(&v, 2); }
    TBmpBuilder& u32(uint32_t v) { return raw(&v, 4); }
    TBmpBuilder& i32(int32_t v) { return raw(&v, 4); }
    TBmpBuilder& raw(const void* p, int n)
    {
        FBody.append(static_cast<const char*>(p), n);
        return *this;
    }
    /// Marks where the pixel rows start.
    TBmpBuilder& pixels()
    {
        // The 14 bytes of the file header are not part of FBody and are added here. After a
        // 40-byte header and two four-byte colours the offset is 14 + 48 = 62. Call it after the
        // tables and before the first pixel byte.
        FOffBits = 14 + static_cast<uint32_t>(FBody.size());
        return *this;
    }
    /// The info header of 40 bytes.
    TBmpBuilder& info(int32_t w, int32_t h, uint16_t bpp, uint32_t comp, uint32_t clrUsed = 0)
    {
        // A negative height marks rows stored top first. The image size field stays 0, also for
        // the run-length pictures.
        return u32(40).i32(w).i32(h).u16(1).u16(bpp).u32(comp).u32(0).i32(0).i32(0).u32(clrUsed).u32(0);
    }
    // Puts the 14-byte file header in front of the body: signature, total size, four reserved
    // bytes, pixel offset. The builder is left unchanged, so a test can ask for the same bytes
    // twice.
    QByteArray bytes() const
    {
        QByteArray out("BM");
        const uint32_t size = 14 + static_cast<uint32_t>(FBody.size());
        out.append(reinterpret_cast<const char*>(&size), 4);
        out.append(4, '\0');
        out.append(reinterpret_cast<const char*>(&FOffBits), 4);
        return out + FBody;
    }

private:
    QByteArray FBody;
    // Stays 0 unless pixels() is called, which one test uses on purpose.
    uint32_t FOffBits = 0;
};

} // namespace

TEST(BmpImage, WrittenImagesReadBackAndOpenInAnIndependentDecoder)
{
    // The conversions to Indexed8 and Mono lose colours before the test starts, and the expected
    // pixels come from the converted image, so that loss does not count. The 13-pixel RGB32 case
    // has rows of 39 bytes, padded to 40.
    struct Case
    {
        const char* name;
        QImage image;
    } cases[] = {
        {"rgb32", TestImage(13, 7, QImage::Format_RGB32)},
        {"argb32 with transparency", TestImage(5, 9, QImage::Format_ARGB32, true)},
        {"premultiplied", TestImage(6, 3, QImage::Format_ARGB32_Premultiplied, true)},
        {"rgb888", TestImage(3, 4, QImage::Format_RGB888)},
        {"indexed8", TestImage(11, 5, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8)},
        {"mono", TestImage(19, 6, QImage::Format_RGB32).convertToFormat(QImage::Format_Mono)},
        {"one pixel", TestImage(1, 1, QImage::Format_RGB32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = SaveBmpImage(c.image);
        ASSERT_TRUE(IsBmpData(bytes));
        // Converting once gives both decoders the same target, including the rounding when
        // premultiplied colours are divided by their alpha.
        const QImage expected = c.image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(SamePixels(LoadBmpImage(bytes), expected));
        EXPECT_TRUE(SamePixels(QtDecode(bytes), expected));
    }
}

TEST(BmpImage, HeaderOfAWrittenOpaqueImage)
{
    const QByteArray b = SaveBmpImage(TestImage(3, 2, QImage::Format_RGB32));
    ASSERT_EQ(b.size(), 14 + 40 + 2 * 12); // rows of 9 bytes padded to 12
    uint32_t size, off, hs;
    int32_t w, h;
    uint16_t bpp;
    // The fields are copied out because some lie at unaligned offsets. The info header starts at
    // 14, so width is at 14 + 4 = 18 and bit depth at 14 + 14 = 28. The size assertion above keeps
    // these reads inside the data.
    std::memcpy(&size, b.constData() + 2, 4);
    std::memcpy(&off, b.constData() + 10, 4);
    std::memcpy(&hs, b.constData() + 14, 4);
    std::memcpy(&w, b.constData() + 18, 4);
    std::memcpy(&h, b.constData() + 22, 4);
    std::memcpy(&bpp, b.constData() + 28, 2);
    EXPECT_EQ(size, static_cast<uint32_t>(b.size()));
    EXPECT_EQ(off, 54u);
    EXPECT_EQ(hs, 40u);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2); // bottom-up
    EXPECT_EQ(bpp, 24);
}

TEST(BmpImage, ReadsWhatAnotherWriterWrote)
{
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Indexed8, QImage::Format_Mono}) {
        SCOPED_TRACE(static_cast<int>(f));
        const QImage src = TestImage(7, 5, QImage::Format_RGB32).convertToFormat(f);
        const QByteArray bytes = QtEncode(src);
        // The yardstick is Qt's reading of the same file, not src, so changes made by Qt's writer
        // do not matter.
        EXPECT_TRUE(SamePixels(LoadBmpImage(bytes), QtDecode(bytes)));
    }
}

TEST(BmpImage, ReadsHandBuiltVariants)
{
    // 4 bits, top-down, two colours used of the table
    {
        TBmpBuilder b;
        b.info(3, -2, 4, 0, 2).u32(0x000000FF).u32(0x0000FF00).pixels();
        // The high half of a byte is the left pixel. Three pixels need 12 bits, so two bytes, and
        // two more pad the row to four.
        b.u8(0x01).u8(0x00).u8(0).u8(0);  // row 0: 0 1 0
        b.u8(0x10).u8(0x10).u8(0).u8(0);  // row 1: 1 0 1
        const QImage img = LoadBmpImage(b.bytes());
        ASSERT_EQ(img.size(), QSize(3, 2));
        EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(1, 0), qRgb(0, 255, 0));
        EXPECT_EQ(img.pixel(0, 1), qRgb(0, 255, 0));
        EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 255));
        EXPECT_TRUE(SamePixels(img, QtDecode(b.bytes())));
    }
    // 16 bits 5-6-5 bit fields after the 40-byte header, bottom-up
    {
        TBmpBuilder b;
        b.info(2, 1, 16, 3).u32(0xF800).u32(0x07E0).u32(0x001F).pixels();
        // 0x07FF sets all green and blue bits. Full fields of 5 or 6 bits must widen to 255, not
        // to 248 or 252.
        b.u16(0xF800).u16(0x07FF);
        const QImage img = LoadBmpImage(b.bytes());
        EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(1, 0), qRgb(0, 255, 255));
    }
    // 16 bits without fields: 5-5-5
    {
        TBmpBuilder b;
        // Read as 5-6-5, 0x7C00 would be red 15 and green 32, so pure red proves the 5-5-5 layout.
        // The second word pads the row.
        b.info(1, 1, 16, 0).pixels().u16(0x7C00).u16(0);
        EXPECT_EQ(LoadBmpImage(b.bytes()).pixel(0, 0), qRgb(255, 0, 0));
    }
    // 32 bits BI_RGB: the fourth byte is padding, the picture opaque
    {
        TBmpBuilder b;
        // The fourth byte is 0, so a reader taking it for alpha would return a transparent pixel.
        b.info(1, 1, 32, 0).pixels().u8(10).u8(20).u8(30).u8(0);
        const QImage img = LoadBmpImage(b.bytes());
        EXPECT_FALSE(img.hasAlphaChannel());
        EXPECT_EQ(img.pixel(0, 0), qRgb(30, 20, 10));
    }
    // 32 bits with an alpha field (BI_ALPHABITFIELDS)
    {
        TBmpBuilder b;
        b.info(1, 1, 32, 6).u32(0xFF0000).u32(0xFF00).u32(0xFF).u32(0xFF000000).pixels();
        // Together the bytes form 0x281E140A, which the masks split into alpha 40, red 30, green
        // 20 and blue 10.
        b.u8(10).u8(20).u8(30).u8(40);
        EXPECT_EQ(LoadBmpImage(b.bytes()).pixel(0, 0), qRgba(30, 20, 10, 40));
    }
    // OS/2 core header with a three-byte colour table
    {
        TBmpBuilder b;
        // This header has 16-bit width and height, here 2 and 1, and no colour count, so the table
        // has all 256 entries.
        b.u32(12).u16(2).u16(1).u16(1).u16(8);
        b.u8(0).u8(0).u8(0);                  // black
        for (int i = 1; i < 256; ++i) b.u8(0).u8(uint8_t(i)).u8(200);
        b.pixels().u8(0).u8(5).u8(0).u8(0);
        const QImage img = LoadBmpImage(b.bytes());
        EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(1, 0), qRgb(200, 5, 0));
    }
    // 1 bit with a colour count beyond 2^1: only the first two entries of the table count
    {
        TBmpBuilder b;
        b.info(2, 1, 1, 0, 300).u32(0x00FF0000).u32(0x000000FF);
        // The filler colour must not appear. All 300 entries are in the file, so the pixels start
        // at 54 + 1200 = 1254; an offset worked out from two entries would land in the filler.
        for (int i = 2; i < 300; ++i) b.u32(0x00123456);
        b.pixels().u8(0x40).u8(0).u8(0).u8(0);  // 0 1
        const QImage img = LoadBmpImage(b.bytes());
        ASSERT_EQ(img.size(), QSize(2, 1));
        EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 255));
    }
    // a pixel offset of 0 (some writers) falls back to the computed one
    {
        TBmpBuilder b;
        // pixels() is left out, so the stored offset is 0 and the reader has to arrive at 14 + 40
        // = 54 itself.
        b.info(1, 1, 24, 0).u8(1).u8(2).u8(3).u8(0);
        EXPECT_EQ(LoadBmpImage(b.bytes()).pixel(0, 0), qRgb(3, 2, 1));
    }
}

TEST(BmpImage, DamagedAndForeignDataRaiseTheBitmapError)
{
    // Another exception type is not caught here and fails the test.
    auto raises = [](const QByteArray& bytes) {
        try {
            LoadBmpImage(bytes);
        } catch (const EInvalidGraphic&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(LoadBmpImage(QByteArray()).isNull());
    EXPECT_TRUE(raises(QByteArray("PNG not a bitmap at all......")));
    // far more pixels than the file holds: refused before anything is allocated
    EXPECT_TRUE(raises(TBmpBuilder().info(60000, 60000, 24, 0).pixels().u32(0).bytes()));
    // This needs 36,000,000 pixel bytes and the file holds four. The 60000 by 60000 picture above
    // needs 10.8 billion, which also exceeds 32-bit arithmetic.
    EXPECT_TRUE(raises(TBmpBuilder().info(4000, 3000, 24, 0).pixels().u32(0).bytes()));
    EXPECT_TRUE(raises(TBmpBuilder().info(0, 5, 24, 0).pixels().u32(0).bytes()));
    // Four bytes would be enough for one pixel at this depth, so the refusal has to come from the
    // depth itself.
    EXPECT_TRUE(raises(TBmpBuilder().info(1, 1, 7, 0).pixels().u32(0).bytes()));
    EXPECT_TRUE(raises(TBmpBuilder().info(1, 1, 24, 3).pixels().u32(0).bytes()));  // fields on 24 bits
    EXPECT_TRUE(raises(TBmpBuilder().u32(33).pixels().u32(0).bytes()));            // unknown header
    // every truncation of a valid file either reads or raises, never crashes
    const QByteArray good = SaveBmpImage(TestImage(5, 4, QImage::Format_Indexed8));
    for (int n = 1; n < good.size(); ++n) {
        try {
            LoadBmpImage(good.left(n));
        } catch (const EInvalidGraphic&) {
        }
    }
    // Row padding is at most three bytes, so cutting four removes pixel data too.
    EXPECT_TRUE(raises(good.left(good.size() - 4)));
}

// ---------------------------------------------------------------- run-length pictures

namespace {

/// A run-length picture (8 bits BI_RLE8, 4 bits BI_RLE4) of four colours:
/// 0 white, 1 red, 2 green, 3 blue; the code bytes follow the table. The
/// compression is the one of the bit depth unless given.
QByteArray RunLengthBmp(int32_t w, int32_t h, uint16_t bpp, std::initializer_list<uint8_t> code, uint32_t comp = 0)
{
    TBmpBuilder b;
    // A given comp wins over the depth, which allows a mismatch such as RLE8 on 4 bits. The pixel
    // offset is 14 + 40 + 16 = 70.
    b.info(w, h, bpp, comp ? comp : bpp == 8 ? 1 : 2, 4).u32(0xFFFFFF).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF).pixels();
    for (uint8_t c : code) b.u8(c);
    return b.bytes();
}

/// The colour indexes of the picture's rows, top row first, one digit a pixel.
QStringList Indexes(const QImage& img)
{
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    QStringList rows;
    for (int y = 0; y < img.height(); ++y) {
        QString r;
        for (int x = 0; x < img.width(); ++x) {
            // The position in the array is the index, so the order must match the table in
            // RunLengthBmp. An unknown or not fully opaque colour becomes a question mark.
            const QRgb* c = std::find(std::begin(colours), std::end(colours), img.pixel(x, y));
            r += c == std::end(colours) ? QChar(u'?') : QChar(u'0' + int(c - colours));
        }
        rows << r;
    }
    return rows;
}

QByteArray TestFile(const char* name)
{
    // SP_TEST_DATA_DIR has to be a string literal, as it is joined at compile time. A file that
    // cannot be opened gives an empty array.
    QFile f(QStringLiteral(SP_TEST_DATA_DIR "/Platform/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(BmpImage, RunLengthPictureOfAnImageToolReadsAsItsUncompressedCopy)
{
    const QByteArray rle = TestFile("imagemagick_rle8.bmp"), plain = TestFile("imagemagick_plain8.bmp");
    ASSERT_FALSE(rle.isEmpty());
    // Byte 30 is the low byte of the compression field, 16 bytes into the info header. It ensures
    // the sample really is compressed.
    ASSERT_EQ(rle[30], 1); // BI_RLE8
    const QImage img = LoadBmpImage(rle);
    ASSERT_EQ(img.size(), QSize(13, 7));
    EXPECT_TRUE(SamePixels(img, LoadBmpImage(plain)));
    EXPECT_TRUE(SamePixels(img, QtDecode(plain)));
    EXPECT_EQ(img.pixel(11, 5), qRgb(0, 0, 255));
}

TEST(BmpImage, RunLengthEscapes)
{
    // Code bytes run from the bottom row up, while the expected rows are listed top first. In the
    // first case 2,1 gives 11, then 0,3 copies 2, 3, 1 and skips a pad byte, making 11231 at the
    // bottom. In the delta case 0,2,2,1 moves two right and one up, from column 1 to 3. The run of
    // 8 on a 5-pixel row just fills the padded 8 bytes.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList rows;
    } cases[] = {
        {"runs, a padded absolute run and ends of line",
         RunLengthBmp(5, 3, 8, {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 5, 2, 0, 0, 1, 3, 0, 1}),
         {"30000", "22222", "11231"}},
        {"a delta skips pixels, which keep the first colour",
         RunLengthBmp(5, 3, 8, {1, 1, 0, 2, 2, 1, 1, 3, 0, 1}), {"00000", "00030", "10000"}},
        {"4 bits: a run alternates two colours, an absolute run of odd length",
         RunLengthBmp(5, 2, 4, {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}), {"31200", "12121"}},
        {"a run into the row's padding is cut at the picture's edge", RunLengthBmp(5, 1, 8, {8, 1, 0, 1}), {"11111"}},
        {"the last row closed without the end escape", RunLengthBmp(2, 2, 8, {2, 1, 0, 0, 2, 3, 0, 0}), {"33", "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Indexes(LoadBmpImage(c.bytes)), c.rows);
    }
}

TEST(BmpImage, BrokenRunsAreRefused)
{
    // Limits lie at the padded row: 9 exceeds the 8 pixels of a 5-wide row at 8 bits, and also the
    // 8 that four bytes hold at 4 bits. The last case carries only a valid end escape, so its
    // compression is the one thing wrong.
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"run past the row", RunLengthBmp(5, 1, 8, {9, 1, 0, 1})},
        {"absolute run past the row", RunLengthBmp(5, 1, 8, {0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1})},
        {"4-bit run past the row", RunLengthBmp(3, 1, 4, {9, 0x11, 0, 1})},
        {"run above the last row", RunLengthBmp(5, 1, 8, {0, 0, 1, 1, 0, 1})},
        {"delta out of the picture", RunLengthBmp(5, 1, 8, {0, 2, 0, 2, 0, 1})},
        {"delta cut short", RunLengthBmp(5, 1, 8, {0, 2, 1})},
        {"absolute run cut short", RunLengthBmp(5, 1, 8, {0, 5, 1, 2})},
        {"data end before the rows are closed", RunLengthBmp(5, 2, 8, {5, 1, 0, 0, 1, 1})},
        {"8-bit run-length on 4 bits", RunLengthBmp(5, 1, 4, {0, 1}, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LoadBmpImage(c.bytes);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "read";
        } catch (const EInvalidGraphic& e) {
            // The exact text is checked, so rewording the message breaks this test.
            EXPECT_EQ(e.Message(), QStringLiteral("Bitmap image is not valid"));
        }
    }
}
