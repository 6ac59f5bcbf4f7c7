/*
 * Checks how colours are resolved and what drawing, stippling and turning do to single pixels. The
 * drawing tests each get a fresh 20 by 10 bitmap and read alpha as coverage, an untouched pixel
 * having alpha 0. Within a test the calls build on each other, as pixels and the stipple counter
 * carry over.
 */
#include "Platform/Bitmap32.h"
#include "Platform/SysColors.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SysColors, ResolvesSystemColoursOnly)
{
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
    EXPECT_EQ(ColorToRGB(0x1FFFFFFF), 0x1FFFFFFFu); // "no colour" passes unchanged
    EXPECT_TRUE(IsSystemColor(SystemColor(8)));
    EXPECT_FALSE(IsSystemColor(0x00FFFFFF));
    // without a GUI application the classic desktop colours apply
    EXPECT_EQ(ColorToRGB(SystemColor(5)), 0xFFFFFFu); // window
    EXPECT_EQ(ColorToRGB(SystemColor(8)), 0x000000u); // window text
    // An index outside the known system colours gives black.
    EXPECT_EQ(ColorToRGB(SystemColor(200)), 0x000000u);
    // These colours keep red in the low byte: 0x0080FF is red 255, green 128, blue 0. The way back
    // drops the alpha of 10.
    EXPECT_EQ(ColorToQColor(0x0080FF), QColor(255, 128, 0));
    EXPECT_EQ(QColorToColor(QColor(255, 128, 0, 10)), 0x0080FFu);
    EXPECT_EQ(Color32(0x0000FF), qRgb(255, 0, 0));
}

namespace {

struct TBitmap32Fixture : ::testing::Test
{
    TBitmap32 B{20, 10};
    int Alpha(int x, int y) const { return qAlpha(B.Get_Pixel(x, y)); }
};

} // namespace

TEST_F(TBitmap32Fixture, SolidLineAndItsLastPixel)
{
    B.LineAS(2, 5, 8, 5, qRgb(0, 0, 0));
    for (int x = 2; x < 8; ++x) EXPECT_EQ(B.Get_Pixel(x, 5), qRgb(0, 0, 0)) << x;
    // The end pixel is left out unless the last argument asks for it, so a line of zero length
    // draws nothing by default.
    EXPECT_EQ(Alpha(8, 5), 0);
    EXPECT_EQ(Alpha(5, 4), 0);
    EXPECT_EQ(Alpha(5, 6), 0);
    B.LineAS(2, 7, 8, 7, qRgb(0, 0, 0), true);
    EXPECT_EQ(Alpha(8, 7), 255);
    B.LineAS(15, 1, 15, 1, qRgb(0, 0, 0), true); // a point
    EXPECT_EQ(Alpha(15, 1), 255);
    B.LineAS(17, 1, 17, 1, qRgb(0, 0, 0), false);
    EXPECT_EQ(Alpha(17, 1), 0);
}

TEST_F(TBitmap32Fixture, AntiAliasingSplitsCoverage)
{
    B.LineFS(0, 2.25, 10, 2.25, qRgb(255, 255, 255));
    // A line at y 2.25 lies three quarters in row 2 and one quarter in row 3: 0.75 * 255 is about
    // 191, 0.25 * 255 about 64.
    EXPECT_NEAR(Alpha(4, 2), 191, 1);
    EXPECT_NEAR(Alpha(4, 3), 64, 1);
    // half transparent colour over an opaque background
    B.Clear(qRgb(0, 0, 0));
    B.LineAS(0, 0, 5, 0, qRgba(255, 255, 255, 128));
    EXPECT_NEAR(qRed(B.Get_Pixel(1, 0)), 128, 1);
    EXPECT_EQ(Alpha(1, 0), 255);
}

TEST_F(TBitmap32Fixture, FarOffAndBrokenCoordinates)
{
    B.LineFS(-1e12, 4, 1e12, 4, qRgb(0, 0, 0)); // clipped to the bitmap, no long loop
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Alpha(x, 4), 255) << x;
    // A line with a NaN or infinite coordinate is skipped as a whole.
    B.LineFS(NAN, 1, 5, 1, qRgb(0, 0, 0));
    B.LineFS(0, 1, INFINITY, 1, qRgb(0, 0, 0));
    EXPECT_EQ(Alpha(3, 1), 0);
    B.Set_Pixel(-1, 0, qRgb(1, 2, 3)); // ignored
    EXPECT_EQ(B.Get_Pixel(25, 0), 0u);
}

TEST_F(TBitmap32Fixture, StippleContinuesAcrossPieces)
{
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    B.SetStipple({red, blue});
    B.Set_StippleStep(1);
    B.LineFSP(0, 3, 3, 3);
    // The counter stands at 3 here, so pixel 3 takes entry 3 % 2 = 1, blue. The first piece left
    // that pixel out.
    B.LineFSP(3, 3, 6, 3);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(B.Get_Pixel(x, 3), x % 2 ? blue : red) << x;
    EXPECT_EQ(B.Get_StippleCounter(), 6);
    // half steps blend between neighbouring entries
    B.ResetStippleCounter();
    B.Set_StippleStep(0.5);
    B.LineFSP(0, 6, 2, 6);
    EXPECT_EQ(B.Get_Pixel(0, 6), red);
    // The second pixel is at counter 0.5, halfway between red and blue, so each contributes about
    // 128.
    EXPECT_NEAR(qRed(B.Get_Pixel(1, 6)), 128, 1);
    EXPECT_NEAR(qBlue(B.Get_Pixel(1, 6)), 128, 1);
}

TEST(Bitmap32, FlipsAndQuarterTurns)
{
    TBitmap32 b(2, 1);
    b.Set_Pixel(0, 0, qRgb(1, 0, 0));
    b.Set_Pixel(1, 0, qRgb(2, 0, 0));
    b.Rotate90(); // clockwise: the row becomes the right column, top to bottom
    ASSERT_EQ(b.Width(), 1);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(qRed(b.Get_Pixel(0, 0)), 1);
    EXPECT_EQ(qRed(b.Get_Pixel(0, 1)), 2);
    b.FlipVert();
    EXPECT_EQ(qRed(b.Get_Pixel(0, 0)), 2);
    b.Rotate270(); // counter-clockwise: the top pixel swings to the left
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(qRed(b.Get_Pixel(0, 0)), 2);
    b.FlipHorz();
    EXPECT_EQ(qRed(b.Get_Pixel(0, 0)), 1);
    b.Rotate180();
    EXPECT_EQ(qRed(b.Get_Pixel(0, 0)), 2);
    // A negative width gives an empty bitmap, not an error.
    b.SetSize(-3, 5);
    EXPECT_TRUE(b.Empty());
}
