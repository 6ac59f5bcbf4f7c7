// The GL calls of the 3D view's shared drawing in a real context: colours
// by the white-on-black rule, the textures, the overlays.
#include "KP_DrawGL_UtilsGL.h"

#include "DrawTestUtils.h"
#include "GLTestContext.h"
#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

TEST(KP_DrawGL_UtilsGL, TextureNamesOutsideAFrame)
{
    // The valid types are 0 to 7, as the loop over the textures below uses them, so 8 is the first
    // value past the end.
    EXPECT_THROW(GLTextureName(TKPGLTextureTypes(8)), EAssertionFailed);
    EXPECT_EQ(GLTextureName(kgt_ArrayFront), 0u); // no textures outside a frame
}

using TKPDrawGLContext = TGLTestContext;

TEST_F(TKPDrawGLContext, ColourCallsFollowTheWhiteOnBlackRule)
{
    double alpha = 0;
    {
        // The guard holds the flag for this block only; the calls after the closing brace run
        // under the flag's former value.
        const TGlobalGuard w(IsWhiteOnBlackActive, true);
        GLSetColor(KPGL::TextColor, 0.5);
        ExpectColor(CurrentColor(&alpha), 1, 1, 1, 1e-6);
        EXPECT_NEAR(alpha, 0.5, 1e-6);
        // A grey is inverted under the rule: 1 - 0.25 = 0.75 in each channel.
        GLSetGrey(0.25, 1);
        ExpectColor(CurrentColor(), 0.75, 0.75, 0.75, 1e-6);
        GLSetCabinetOutlineStyle(true);
        ExpectColor(CurrentColor(), 0.8, 0.1, 0.1, 1e-6); // never inverted
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 3.0f);
        GLSetCabinetOutlineStyle(false);
        ExpectColor(CurrentColor(), 1, 1, 1, 1e-6);
        // The plain call skips the inversion, which would have given 0.8, 0.7 and 0.6.
        GLSetColorPlain({0.2, 0.3, 0.4}, 1);
        ExpectColor(CurrentColor(), 0.2, 0.3, 0.4, 1e-6);
    }
    GLSetOutlineStyle(true);
    ExpectColor(CurrentColor(), 0.3, 0.3, 0.3, 1e-6);
    // The alpha passed is 1 but 0.6 arrives, so the fill brings in an opacity of its own.
    GLSetAudienceFillColor(false, kpa_Seated, clNone, 1);
    ExpectColor(CurrentColor(&alpha), 0.05, 0.45, 0.45, 1e-6);
    EXPECT_NEAR(alpha, 0.6, 1e-6);
}

TEST_F(TKPDrawGLContext, TexturesAreMadeAndBound)
{
    GLCreateTextures();
    // glIsTexture is true only for a name that has been bound once, so a name that was merely
    // generated would fail here.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(glIsTexture(GLTextureName(TKPGLTextureTypes(i)))) << i;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLBindArrayFrontTexture(true);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), GLTextureName(kgt_ArrayFrontSel));
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    GLBindArraySidesTexture(false);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), GLTextureName(kgt_ArraySides));
    // a texel of the selected front is the red of the table
    std::vector<unsigned char> px(128 * 64 * 3);
    // The sides texture was bound last, and glGetTexImage reads whichever texture is bound.
    glBindTexture(GL_TEXTURE_2D, GLTextureName(kgt_ArrayFrontSel));
    // With an alignment of 1 the rows are packed without padding, as the size of the buffer
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // Row 32, column 64, three bytes per texel: (32 * 128 + 64) * 3 = 12480, the middle of the
    // picture.
    const size_t k = (32 * 128 + 64) * 3;
    EXPECT_EQ(px[k], 0xD6);
    EXPECT_EQ(px[k + 1], 0x31);
    EXPECT_EQ(px[k + 2], 0x2C);
    GLFreeTextures();
    EXPECT_EQ(GLTextureName(kgt_ArrayFront), 0u);
    // GL keeps an error flag until it is read, so this also covers the earlier calls of the test.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TKPDrawGLContext, OverlaysDraw)
{
    glColor3d(0, 0, 0);
    GLDrawRotationCircle(20, {32, 32});
    QImage img = Picture();
    // The radius 20 about x = 32 ends at x = 52, on the border of two pixels, so either may be
    // drawn.
    EXPECT_TRUE(Ink(img, 52, 32) || Ink(img, 51, 32));  // on the circle at 0 degrees
    EXPECT_FALSE(Ink(img, 32, 32));                     // not at its centre
    glClear(GL_COLOR_BUFFER_BIT);
    // Once ordered and negated, the corners span 10 to 50 both ways, with the centre at (30, 30).
    GLDrawFocusRect(TIntRect{50, -10, 10, -50}); // corners given in any order, y negated
    img = Picture();
    EXPECT_GT(InkCount(img), 20);
    EXPECT_FALSE(Ink(img, 30, 30)); // only the outline
}
