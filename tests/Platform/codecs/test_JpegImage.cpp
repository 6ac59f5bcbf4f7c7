#include "Platform/codecs/BmpImage.h"
#include "Platform/codecs/JpegImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

/// Smooth colour fields of odd size (JPEG keeps such pictures closely),
/// with a transparent corner that the file leaves opaque.
QImage JpegTestPicture()
{
    QImage img(101, 67, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(2 * x, 3 * y, 200 - x));
    img.setPixel(0, 0, qRgba(10, 20, 30, 0));
    return img;
}

int JpegWorstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 2; y < a.height() - 2; ++y)
        for (int x = 2; x < a.width() - 2; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            worst = std::max({worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue())});
        }
    return worst;
}

TEST(JpegImage, WrittenPictureReadsBackCloselyAtFullQuality)
{
    const QImage pic = JpegTestPicture();
    const QByteArray best = SaveJpegImage(pic, 100);
    ASSERT_TRUE(IsJpegData(best));
    const QImage back = LoadJpegImage(best);
    ASSERT_EQ(back.size(), pic.size());
    EXPECT_LE(JpegWorstDifference(back, pic), 6);
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 255);
    // a lower quality gives a smaller file; qualities beyond the range are clamped
    EXPECT_LT(SaveJpegImage(pic, 20).size(), best.size());
    EXPECT_EQ(SaveJpegImage(pic, 250), best);
    EXPECT_NO_THROW(LoadJpegImage(SaveJpegImage(pic, -3)));
}

TEST(JpegImage, EmptyPictureIsRefused)
{
    EXPECT_THROW(SaveJpegImage(QImage(), 100), EInvalidGraphic);
}

} // namespace
