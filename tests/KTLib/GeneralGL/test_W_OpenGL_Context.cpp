// The OpenGL helpers in a real compatibility-profile context, drawing into a
// 64 x 64 framebuffer with an orthographic projection of one unit per pixel.
#include "GLTestContext.h"

#include <QWindow>

#include <cfenv>
#include <cmath>
#include <set>

namespace {

/// The common context with the depth test on, as GLActivateAndClear leaves
/// it, and the near and far planes at z = 1 and z = -1, so that read-back
/// depths are the scene's z.
class TGLContext : public TGLTestContext
{
protected:
    void SetUp() override
    {
        TGLTestContext::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, N, 0, N, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }
};

} // namespace

TEST_F(TGLContext, ActivateAndClear)
{
    ASSERT_TRUE(GLActivateAndClear(Surface, Ctx.get(), T3Vector(0, 0.5, 1)));
    const QRgb c = Picture().pixel(10, 10);
    EXPECT_EQ(qRed(c), 0);
    EXPECT_NEAR(qGreen(c), 128, 1);
    EXPECT_EQ(qBlue(c), 255);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint f = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &f);
    EXPECT_EQ(f, GL_LEQUAL);
    GLfloat factor = 0, units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(units, 1.0f);
}

TEST_F(TGLContext, EulerMatrixEqualsTheRotationsOfOpenGL)
{
    const T3Vector angles[] = {{90, 0, 0}, {0, 90, 0}, {0, 0, 90}, {30, 45, 60}, {-20, 170, 5}, {123, -77, 301}};
    for (const T3Vector& a : angles) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(a.x, 1, 0, 0);
        glRotated(a.y, 0, 1, 0);
        glRotated(a.z, 0, 0, 1);
        GLfloat gl[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, gl);
        const TGLMatrixf4 m = EulerToGLMatrix(a);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], gl[i], 1e-6) << a.x << " " << a.y << " " << a.z << " @" << i;
    }
    const TGLMatrixf4 m = EulerToGLMatrix(T3Vector(90, 0, 0));
    const float rows[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], rows[i], 1e-7) << i;
}

TEST_F(TGLContext, FontListsCoverAll256Codes)
{
    const uint32_t base = GLCreateFontLists(-12, 0, QStringLiteral("DejaVu Sans"));
    ASSERT_NE(base, 0u);
    for (uint32_t i = 0; i < 256; ++i) EXPECT_TRUE(glIsList(base + i)) << i;
    GLint align = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    EXPECT_EQ(align, 4); // the pixel-store state of the caller is kept

    // the last code (y with diaeresis) has its glyph like every other
    GLColor(T3Vector(0, 0, 0), 1);
    GLTextXYZ(10, 10, 0, base, QStringLiteral("\u00ff"));
    GLText(T3Vector(40, 10, 0), base, QStringLiteral("A"));
    const QImage img = Picture();
    EXPECT_GT(InkCount(img, QRect(8, 6, 12, 16)), 5);
    EXPECT_GT(InkCount(img, QRect(38, 8, 12, 14)), 5);
    EXPECT_EQ(InkCount(img, QRect(22, 0, 14, N)), 0);
    // the raster position moved on by the glyph's advance
    GLfloat pos[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
    EXPECT_GT(pos[0], 44);

    GLDeleteFontLists(base);
    EXPECT_FALSE(glIsList(base));
    EXPECT_FALSE(glIsList(base + 255));

    const uint32_t styled = GLCreateFontLists(14, 7, QStringLiteral("DejaVu Sans")); // bold italic underlined
    ASSERT_NE(styled, 0u);
    GLTextXYZ(10, 40, 0, styled, QStringLiteral("Wg"));
    EXPECT_GT(InkCount(Picture(), QRect(8, 32, 30, 24)), 10);
    GLDeleteFontLists(styled);

    const uint32_t huge = GLCreateFontLists(-1000000, 0, QStringLiteral("DejaVu Sans")); // a corrupt height
    ASSERT_NE(huge, 0u);
    EXPECT_TRUE(glIsList(huge + 'W'));
    GLDeleteFontLists(huge);
}

TEST_F(TGLContext, TextWithoutFontDoesNothing)
{
    glRasterPos2d(5, 5);
    GLfloat before[4], after[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    GLTextXYZ(30, 30, 0, 0, QStringLiteral("X"));
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[1], after[1]);
    EXPECT_EQ(InkCount(Picture(), QRect(0, 0, N, N)), 0);
}

TEST_F(TGLContext, UnProjectPixel)
{
    glBegin(GL_QUADS); // a quad at z = 0 over the lower left quarter
    glVertex3d(0, 0, 0);
    glVertex3d(32, 0, 0);
    glVertex3d(32, 32, 0);
    glVertex3d(0, 32, 0);
    glEnd();
    T3Vector p;
    ASSERT_TRUE(GLUnProjectPixel(10, 20, p));
    EXPECT_NEAR(p.x, 10, 1e-3);
    EXPECT_NEAR(p.y, 20, 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-3);
    ASSERT_TRUE(GLUnProjectPixel(50, 50, p)); // nothing drawn: the far plane
    EXPECT_NEAR(p.z, -1, 1e-3);

    glMatrixMode(GL_PROJECTION);
    const GLdouble zero[16] = {};
    glLoadMatrixd(zero);
    T3Vector q(7, 8, 9);
    EXPECT_FALSE(GLUnProjectPixel(10, 20, q)); // no inverse
    EXPECT_EQ(q, T3Vector(7, 8, 9));
}

TEST_F(TGLContext, CirclesAndMarkers)
{
    GLCircle2D(20, T2Vector(32, 32), 1, 4); // the square through the four axis points
    QImage img = Picture();
    EXPECT_TRUE(InkNear(img, 42, 42));
    EXPECT_TRUE(InkNear(img, 22, 22));
    EXPECT_TRUE(InkNear(img, 51, 32));
    EXPECT_FALSE(InkNear(img, 32, 32, 3));
    EXPECT_FALSE(InkNear(img, 48, 48));

    GLActivateAndClear(Surface, Ctx.get(), T3Vector(1, 1, 1));
    GLCircle2D(10, T2Vector(32, 32), 0, 16); // filled
    GLCircle2D(10, T2Vector(32, 32), 0, 0);  // no vertices: nothing
    img = Picture();
    EXPECT_TRUE(Ink(img, 32, 32));
    EXPECT_FALSE(Ink(img, 32, 45));

    GLActivateAndClear(Surface, Ctx.get(), T3Vector(1, 1, 1));
    GLSquareMarker(5, T2Vector(20, 20));
    GLStarMarker(5, T2Vector(45, 45));
    img = Picture();
    EXPECT_TRUE(InkNear(img, 25, 20));
    EXPECT_FALSE(InkNear(img, 20, 20, 2));
    EXPECT_TRUE(InkNear(img, 45, 45));
    EXPECT_TRUE(InkNear(img, 48, 48));
}

TEST_F(TGLContext, DottedRectangleAndArrows)
{
    GLRectDotted(4.5, 4.5, 60.5, 60.5);
    GLRectDotted(10, 10, 10, 50); // no width: nothing
    QImage img = Picture();
    const int onBottom = InkCount(img, QRect(4, 3, 57, 3));
    EXPECT_GT(onBottom, 15);
    EXPECT_LT(onBottom, 3 * 45); // gaps in the line
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_EQ(InkCount(img, QRect(8, 12, 4, 36)), 0);

    GLActivateAndClear(Surface, Ctx.get(), T3Vector(1, 1, 1));
    GLArrow2D(T2Vector(10.5, 20.5), T2Vector(50.5, 20.5), 5);
    GLArrow2D(T2Vector(30, 40), T2Vector(30, 40), 5); // no length: nothing
    img = Picture();
    EXPECT_TRUE(InkNear(img, 25, 20));
    EXPECT_TRUE(InkNear(img, 42, 23)); // a corner of the head, 0.5 a beside the base point
    EXPECT_TRUE(InkNear(img, 42, 18));
    EXPECT_FALSE(InkNear(img, 30, 40, 3));

    GLActivateAndClear(Surface, Ctx.get(), T3Vector(1, 1, 1));
    GLSideArrows(10, 10, 54, 54, 12);
    img = Picture();
    EXPECT_TRUE(InkNear(img, 52, 37)); // right edge, pointing up and to the inside
    EXPECT_TRUE(InkNear(img, 52, 27)); // and down
    EXPECT_TRUE(InkNear(img, 12, 37));
    EXPECT_FALSE(InkNear(img, 58, 37));
    EXPECT_EQ(InkCount(img, QRect(20, 0, 24, N)), 0);
}

TEST_F(TGLContext, AxesCrossInTheLowerLeftCorner)
{
    auto redNear = [](const QImage& img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb c = img.pixel(x + dx, y + dy);
                if (qRed(c) > 200 && qGreen(c) < 100 && qBlue(c) < 100) return true;
            }
        return false;
    };
    const uint32_t base = GLCreateFontLists(-10, 0, QStringLiteral("DejaVu Sans"));
    // a viewport that reaches below the window, as a square viewport does
    glViewport(0, -16, N, N);
    GLDrawAxesCross(EulerToGLMatrix(T3Vector(0, 0, 0)), base, T3Vector(0, 0, 0), TRectRec{0, -16, N, N}, 0.25);
    QImage img = Picture();
    EXPECT_TRUE(redNear(img, 25, 17)); // +x from (17.6, 17.6)
    EXPECT_FALSE(redNear(img, 17, 25));
    const QRgb g = img.pixel(17, 25); // +y in green
    EXPECT_GT(qGreen(g), 200);
    EXPECT_LT(qRed(g), 100);
    EXPECT_GT(InkCount(img, QRect(34, 12, 10, 12)), 3); // the label "X"

    GLActivateAndClear(Surface, Ctx.get(), T3Vector(1, 1, 1));
    GLDrawAxesCross(EulerToGLMatrix(T3Vector(0, 0, 90)), base, T3Vector(0, 0, 0), TRectRec{0, -16, N, N}, 0.25);
    img = Picture();
    EXPECT_TRUE(redNear(img, 17, 25)); // turned about z: +x points up
    EXPECT_FALSE(redNear(img, 25, 17));
    GLDeleteFontLists(base);
}

TEST_F(TGLContext, BitmapToRGBUploadsAsATexture)
{
    QImage src(3, 2, QImage::Format_RGB32); // rows of 9 bytes need the row padding
    const QRgb colours[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                             qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    for (int i = 0; i < 6; ++i) src.setPixel(i % 3, i / 3, colours[i]);
    const QByteArray rgb = GLBitmapToRGB(src);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.constData());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0), glVertex2d(0, 0);
    glTexCoord2d(1, 0), glVertex2d(48, 0);
    glTexCoord2d(1, 1), glVertex2d(48, 32);
    glTexCoord2d(0, 1), glVertex2d(0, 32);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &tex);
    // the picture's top row is drawn at the top of the quad
    const QImage img = Picture();
    for (int i = 0; i < 6; ++i) {
        const int x = 8 + 16 * (i % 3), y = i / 3 == 0 ? 24 : 8;
        EXPECT_EQ(img.pixel(x, y) & 0xFFFFFFu, colours[i] & 0xFFFFFFu) << i;
    }
}

TEST_F(TGLContext, VersionsAndTexturePool)
{
    int32_t glMajor = 0, glMinor = 0, gluMajor = 0, gluMinor = 0;
    GLGetVersions(glMajor, glMinor, gluMajor, gluMinor);
    EXPECT_GE(glMajor, 1);
    EXPECT_EQ(gluMajor, 1);
    EXPECT_GE(gluMinor, 2);
    EXPECT_EQ(QOpenGLContext::currentContext(), Ctx.get()); // the caller's context is current again

    GLReserveTextureNames(3);
    ASSERT_EQ(GLTextureNameCount(), 3);
    std::set<uint32_t> names;
    for (int i = 0; i < 3; ++i) names.insert(GLTextureName(i));
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names.count(0u), 0u);
    EXPECT_EQ(GLTextureName(3), 0u);
    GLReserveTextureNames(20);
    EXPECT_EQ(GLTextureNameCount(), GLMaxTextureNames);
    GLReserveTextureNames(0);
    EXPECT_EQ(GLTextureNameCount(), 0);
}

TEST_F(TGLContext, WindowContextKeepsTheFloatingPointState)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_DIVBYZERO);
    QWindow w;
    std::unique_ptr<QOpenGLContext> rc = GLCreateContextWindow(&w, true);
    const int trapsAfter = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(trapsAfter, FE_DIVBYZERO);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    ASSERT_TRUE(rc);
    EXPECT_NE(w.handle(), nullptr);
    const QSurfaceFormat f = w.format();
    EXPECT_GE(f.depthBufferSize(), 16);
    EXPECT_GE(f.stencilBufferSize(), 8);
    EXPECT_EQ(f.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(GLSetPixelFormat(&w, false, false).depthBufferSize(), f.depthBufferSize()); // an existing surface keeps its format
    ASSERT_TRUE(GLActivateAndClear(&w, rc.get(), T3Vector(0, 0, 0)));
    EXPECT_EQ(QOpenGLContext::currentContext(), rc.get());
    GLEnableSmoothing();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    GLint src = 0, hint = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(hint, GL_NICEST);
    // the frame's alpha is kept: its picture stays opaque
    GLint srcAlpha = -1, dstAlpha = -1;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    EXPECT_EQ(srcAlpha, GL_ZERO);
    EXPECT_EQ(dstAlpha, GL_ONE);
    GLDeactivate(&w);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

// ---------------------------------------------------------------- draw lists

TEST_F(TGLContext, DrawListDrawsItsPrimitivesAndLeavesItsState)
{
    TGLDrawList l;
    l.Color({0, 0, 1}, 1);
    l.Begin(glp_Quads); // lower left quarter, filled blue
    for (const T3Vector& v : {T3Vector{0, 0, 0}, T3Vector{32, 0, 0}, T3Vector{32, 32, 0}, T3Vector{0, 32, 0}})
        l.Vertex(v);
    l.End();
    l.LineWidth(3);
    l.PointSize(5);
    l.PolygonMode(glf_FrontAndBack, glm_Line);
    l.Color({1, 0, 0}, 1);
    l.Begin(glp_Triangles); // upper right: only the outline
    l.Vertex(36.5, 36.5, 0);
    l.Vertex(60.5, 36.5, 0);
    l.Vertex(36.5, 60.5, 0);
    l.End();
    l.Enable(glc_CullFace);
    l.CullFace(glf_Front);
    l.Enable(glc_PolygonOffsetFill);
    GLDrawList(l);

    const QImage img = Picture();
    EXPECT_EQ(img.pixel(16, 16) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(img.pixel(48, 37) & 0xFFFFFFu, 0xFF0000u); // on the lower edge
    EXPECT_FALSE(Ink(img, 42, 42));                       // outlines only
    GLfloat width = 0, size = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(width, 3.0f);
    EXPECT_EQ(size, 5.0f);
    GLint modes[2] = {0, 0}, cull = 0;
    glGetIntegerv(GL_POLYGON_MODE, modes);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(modes[0], GL_LINE);
    EXPECT_EQ(modes[1], GL_LINE);
    EXPECT_EQ(cull, GL_FRONT);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)); // the client state is the caller's again

    TGLDrawList off;
    off.Disable(glc_CullFace);
    off.Disable(glc_PolygonOffsetFill);
    off.PolygonMode(glf_Front, glm_Fill);
    GLDrawList(off);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TGLContext, DrawListCullingLeavesOutOnlyWhatCannotShowOrBeHit)
{
    // a quad wholly right of the view volume that sets a line width, one
    // across its left edge, and one behind the far plane
    TGLDrawList l;
    l.LoadName(7);
    l.Color({1, 0, 0}, 1);
    l.Begin(glp_Quads);
    for (const T3Vector& v : {T3Vector{N + 10, 0, 0}, T3Vector{N + 40, 0, 0}, T3Vector{N + 40, 30, 0}, T3Vector{N + 10, 30, 0}})
        l.Vertex(v);
    l.End();
    l.LineWidth(4);
    l.LoadName(8);
    l.Color({0, 0, 1}, 1);
    l.Begin(glp_Quads);
    for (const T3Vector& v : {T3Vector{-20, 10, 0}, T3Vector{12, 10, 0}, T3Vector{12, 30, 0}, T3Vector{-20, 30, 0}}) l.Vertex(v);
    l.End();
    l.LoadName(9);
    l.Begin(glp_Triangles);
    for (const T3Vector& v : {T3Vector{30, 30, -2}, T3Vector{50, 30, -2}, T3Vector{30, 50, -3}}) l.Vertex(v);
    l.End();

    GLDrawList(l);
    const QImage plain = Picture();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLineWidth(1);
    GLSetDrawListCulling(true);
    GLDrawList(l);
    const QImage culled = Picture();
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 4.0f);   // the left-out primitive's state is set all the same
    EXPECT_TRUE(culled == plain);
    EXPECT_EQ(culled.pixel(5, 20) & 0xFFFFFFu, 0x0000FFu);

    // a pick box of 4 pixels on the straddling quad hits it alone, culled or not
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(3, 7, 18, 22, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    for (bool cull : {false, true}) {
        SCOPED_TRACE(cull);
        GLSetDrawListCulling(cull);
        GLuint buf[32] = {};
        glSelectBuffer(32, buf);
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        GLDrawList(l);
        const GLint hits = glRenderMode(GL_RENDER);
        ASSERT_EQ(hits, 1);
        EXPECT_EQ(buf[3], 8u);
    }
    GLSetDrawListCulling(false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TGLContext, DrawListRunsOfOneKindDrawAsEachPrimitiveAlone)
{
    // fans of 3, 5 and 4 corners, a polygon, a fan again, one fan beyond the
    // view in the middle of the run: drawn as one list and primitive by primitive
    const auto fan = [](double x, double y, int corners) {
        std::vector<T3Vector> v{{x, y, 0}};
        for (int i = 0; i < corners - 1; ++i) {
            const double a = 1.5 * i / std::max(1, corners - 2);
            v.push_back({x + 10 * std::cos(a), y + 10 * std::sin(a), 0});
        }
        return v;
    };
    const std::vector<std::pair<TGLPrimitiveTypes, std::vector<T3Vector>>> prims{
        {glp_TriangleFan, fan(2, 2, 3)},     {glp_TriangleFan, fan(20, 2, 5)},
        {glp_TriangleFan, fan(N + 20, 2, 4)}, {glp_TriangleFan, fan(40, 2, 4)},
        {glp_Polygon, fan(2, 30, 6)},        {glp_Polygon, fan(20, 30, 4)},
        {glp_TriangleFan, fan(40, 30, 5)}};
    TGLDrawList all;
    all.Color({0, 1, 0}, 1);
    for (const auto& [kind, v] : prims) {
        all.Begin(kind);
        for (const T3Vector& p : v) all.Vertex(p);
        all.End();
    }
    for (bool cull : {false, true}) {
        SCOPED_TRACE(cull);
        GLSetDrawListCulling(cull);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLDrawList(all);
        const QImage together = Picture();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const auto& [kind, v] : prims) {
            TGLDrawList one;
            one.Color({0, 1, 0}, 1);
            one.Begin(kind);
            for (const T3Vector& p : v) one.Vertex(p);
            one.End();
            GLDrawList(one);
        }
        const QImage alone = Picture();
        EXPECT_TRUE(together == alone);
        for (const QPoint& q : {QPoint(5, 4), QPoint(26, 5), QPoint(45, 4), QPoint(6, 33), QPoint(24, 33), QPoint(45, 33)})
            EXPECT_TRUE(Ink(together, q.x(), q.y())) << q.x() << "," << q.y();
    }
    GLSetDrawListCulling(false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TGLContext, DrawListTexturesTextsAndPickNames)
{
    // texture 0 of the pool: 2 x 1 texels, red and green
    GLReserveTextureNames(1);
    glBindTexture(GL_TEXTURE_2D, GLTextureName(0));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const unsigned char texels[8] = {255, 0, 0, 0, 255, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    const uint32_t font = GLCreateFontLists(-12, 0, QStringLiteral("DejaVu Sans"));
    ASSERT_NE(font, 0u);

    TGLDrawList l;
    l.LoadName(10000007);
    l.BindTexture(0);
    l.Enable(glc_Texture2D);
    l.Begin(glp_Quads);
    l.TexVertex({0, 0, 0}, 0, 0);
    l.TexVertex({32, 0, 0}, 1, 0);
    l.TexVertex({32, 16, 0}, 1, 1);
    l.TexVertex({0, 16, 0}, 0, 1);
    l.End();
    l.Disable(glc_Texture2D);
    l.Color({0, 0, 0}, 1);
    l.Begin(glp_Lines); // without texture coordinates after a textured primitive
    l.Vertex(0, 40.5, 0);
    l.Vertex(20, 40.5, 0);
    l.End();
    l.Text({40, 30, 0}, font, QStringLiteral("W"));
    GLDrawList(l);

    const QImage img = Picture();
    EXPECT_EQ(img.pixel(8, 8) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(img.pixel(24, 8) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(img.pixel(10, 40) & 0xFFFFFFu, 0x000000u);
    EXPECT_GT(InkCount(img, QRect(38, 26, 20, 20)), 5);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), GLTextureName(0));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // in selection mode the primitives are hit under the list's pick name
    GLuint buf[16] = {};
    glSelectBuffer(16, buf);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    GLDrawList(l);
    const GLint hits = glRenderMode(GL_RENDER);
    ASSERT_GE(hits, 1);
    EXPECT_EQ(buf[0], 1u);
    EXPECT_EQ(buf[3], 10000007u);

    GLDeleteFontLists(font);
    GLReserveTextureNames(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
