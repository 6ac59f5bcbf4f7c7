// Drawing helpers of the 3D view: pick names and the hit search, the colour
// rules and styles, the texture bitmaps, overlays and conversions (the GL
// calls are tested under a display in DrawGL).
#include "KP_DrawGL_Utils.h"

#include "DrawTestUtils.h"
#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(KP_DrawGL_Utils, PickNamesShareOneCounterThatWrapsAtAMillion)
{
    ResetPickNameCounter();
    EXPECT_EQ(NextPickName(PickNameBase_System), 10000001u);
    EXPECT_EQ(NextPickName(PickNameBase_Venue), 20000002u);
    EXPECT_EQ(NextPickName(PickNameBase_Vertex), 30000003u);
    for (int i = 0; i < 999996 - 1; ++i) NextPickName(0);
    EXPECT_EQ(NextPickName(PickNameBase_System), 10999999u);
    EXPECT_EQ(NextPickName(PickNameBase_System), 10000000u); // the counter wrapped to 0
    ResetPickNameCounter();
    EXPECT_EQ(NextPickName(PickNameBase_Venue), 20000001u);
}

TEST(KP_DrawGL_Utils, HitSearchTakesTheNearestNameOfTheRange)
{
    // a vertex hit (30,000,005, depth 100..200) before a system hit (10,000,003, depth 50..60)
    const std::vector<uint32_t> buf = {1, 100, 200, 30000005, 1, 50, 60, 10000003};
    uint32_t name = 0;
    ASSERT_TRUE(GLPickHitName(2, buf.data(), int32_t(buf.size()), PickNameBase_System, name));
    EXPECT_EQ(name, 10000003u);
    // a vertex name is never taken for a venue item, though 30,000,005 div 20,000,000 is 1
    name = 7;
    EXPECT_FALSE(GLPickHitName(2, buf.data(), int32_t(buf.size()), PickNameBase_Venue, name));
    EXPECT_EQ(name, 7u);
    ASSERT_TRUE(GLPickHitName(2, buf.data(), int32_t(buf.size()), PickNameBase_Vertex, name));
    EXPECT_EQ(name, 30000005u);

    // equal mean depth: the first; records without names are stepped over; large depths stay exact
    const std::vector<uint32_t> eq = {0, 1, 2, 2, 4000000000u, 4000000002u, 10000001, 99, 1,
                                      4000000001u, 4000000001u, 10000002};
    ASSERT_TRUE(GLPickHitName(3, eq.data(), int32_t(eq.size()), PickNameBase_System, name));
    EXPECT_EQ(name, 10000001u);

    name = 7;
    EXPECT_FALSE(GLPickHitName(0, buf.data(), int32_t(buf.size()), PickNameBase_System, name));
    EXPECT_FALSE(GLPickHitName(-1, buf.data(), int32_t(buf.size()), PickNameBase_System, name)); // overflowed buffer
    EXPECT_FALSE(GLPickHitName(2, buf.data(), int32_t(buf.size()), 40000000, name));
    EXPECT_EQ(name, 7u);
    // a hit count or a name count beyond the buffer never reads past it
    const std::vector<uint32_t> bad = {1, 5, 5, 10000009, 1000, 1, 1, 10000001};
    ASSERT_TRUE(GLPickHitName(50, bad.data(), int32_t(bad.size()), PickNameBase_System, name));
    EXPECT_EQ(name, 10000009u);
}

TEST(KP_DrawGL_Utils, WhiteOnBlackComplementsAllButThePlainColours)
{
    {
        const TGlobalGuard w(IsWhiteOnBlackActive, false);
        ExpectColor(GLColorVec(KPGL::TextColor), 0, 0, 0);
        ExpectColor(GLColorVec({0.2, 0.5, 1}), 0.2, 0.5, 1);
    }
    const TGlobalGuard w(IsWhiteOnBlackActive, true);
    ExpectColor(GLColorVec(KPGL::TextColor), 1, 1, 1);
    ExpectColor(GLColorVec(KPGL::CabinetOutlineColor), 1, 1, 1);
    ExpectColor(GLColorVec({0.2, 0.5, 1}), 0.8, 0.5, 0);
}

TEST(KP_DrawGL_Utils, AudienceFillColours)
{
    const TGlobalGuard w(IsWhiteOnBlackActive, false);
    TKPGLColorRec c = GLAudienceFillColor(false, kpa_Seated, clNone, 0.3);
    ExpectColor(c.Color, 0.05, 0.45, 0.45);
    EXPECT_DOUBLE_EQ(c.Opacity, 0.6);
    c = GLAudienceFillColor(false, kpa_Seated, 0x00FF00, 0.3); // an active type ignores the item colour
    ExpectColor(c.Color, 0.05, 0.45, 0.45);
    c = GLAudienceFillColor(true, kpa_Standing, clNone, 0.3);
    ExpectColor(c.Color, 1 - 0.77, 0, 1 - 0.77); // 0.95 * 1.4 is limited to 1
    EXPECT_DOUBLE_EQ(c.Opacity, 0.5);
    c = GLAudienceFillColor(false, kpa_Disabled, 0x0000FF, 0.25); // red, as a Windows colour value
    ExpectColor(c.Color, 1, 0, 0);
    EXPECT_DOUBLE_EQ(c.Opacity, 0.25);
    c = GLAudienceFillColor(true, kpa_NoAudience, 0x404040, 0.25);
    ExpectColor(c.Color, 64 / 255.0 * 1.4, 64 / 255.0 * 1.4, 64 / 255.0 * 1.4);
    c = GLAudienceFillColor(false, kpa_NoAudience, clNone, 0.25); // no colour: the type's own
    ExpectColor(c.Color, 0.45, 0.45, 0.45);
    ExpectColor(GLTColorVec(true, 0xFFFFFF), 0.7, 0.7, 0.7);
}

TEST(KP_DrawGL_Utils, ViewTextLines)
{
    TKPShowSet laser{kps_LaserBeams};
    auto lines = InfoTextLines(TKPShowSet{}, "label", "pos", "laser", "spl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].y, -16);
    EXPECT_EQ(lines[1].y, -36);
    EXPECT_EQ(lines[2].y, -56); // the laser text needs the show set
    EXPECT_EQ(lines[2].Text, QStringLiteral("spl"));
    EXPECT_EQ(lines[2].x, 20);
    lines = InfoTextLines(laser, "label", "pos", "laser", "spl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].y, -56);
    EXPECT_EQ(lines[3].y, -76);
    lines = InfoTextLines(laser, "label", "pos", "", "");
    EXPECT_EQ(lines.size(), 2u);
}

TEST(KP_DrawGL_Utils, ConversionsAndViewTypes)
{
    const QPoint C(100, 80);
    const T2Vector S(2, -1), N(10, 20);
    const T2Vector p = RealPosToPixel(3.5, 1, C, S, N);
    EXPECT_DOUBLE_EQ(p.x, 115);
    EXPECT_DOUBLE_EQ(p.y, 40);
    const T2Vector r = PixelToRealPos(p, C, S, N);
    EXPECT_DOUBLE_EQ(r.x, 3.5);
    EXPECT_DOUBLE_EQ(r.y, 1);
    EXPECT_EQ(SketchPlaneToViewType(kpk_xy), vvt_Top);
    EXPECT_EQ(SketchPlaneToViewType(kpk_xz), vvt_Front);
    EXPECT_EQ(SketchPlaneToViewType(kpk_yz), vvt_Right);
    const auto pts = RotationCirclePoints(10, {5, 5}, 1.01);
    EXPECT_NEAR(pts[0].x, 15.1, 1e-12);
    EXPECT_NEAR(pts[9].y, 15.1, 1e-12); // 90 degrees
}

TEST(KP_DrawGL_Utils, TextureBitmapsHaveTheirSizesAndColours)
{
    const auto& b = GLTextureBitmaps();
    const int sizes[8][2] = {{128, 128}, {128, 64}, {128, 64}, {128, 128}, {128, 32}, {128, 64}, {128, 64}, {128, 128}};
    const QRgb main[8] = {0xC3C4C6, 0xF1C000, 0x95979B, 0xAAABAE, 0xC0C1C4, 0xD6312C, 0xD6312C, 0x819874};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(b[size_t(i)].width(), sizes[i][0]) << i;
        EXPECT_EQ(b[size_t(i)].height(), sizes[i][1]) << i;
        EXPECT_EQ(b[size_t(i)].depth(), 24) << i;
        EXPECT_EQ(b[size_t(i)].pixel(8, 5) & 0xFFFFFF, main[i]) << i;      // inside the frame
        EXPECT_NE(b[size_t(i)].pixel(0, 0) & 0xFFFFFF, main[i]) << i;
    }
    EXPECT_EQ(LoadGLTextureResource("gltexturearrayfront").size(), QSize(128, 64)); // names ignore case
    EXPECT_THROW(LoadGLTextureResource("ICO_DRAWGL_ROT"), EResNotFound);
    EXPECT_EQ(ArrayFrontTexture(true), kgt_ArrayFrontSel);
    EXPECT_EQ(ArrayFrontTexture(false), kgt_ArrayFront);
    EXPECT_EQ(ArraySidesTexture(true), kgt_ArraySidesSel);
    EXPECT_EQ(ArraySidesTexture(false), kgt_ArraySides);
}
