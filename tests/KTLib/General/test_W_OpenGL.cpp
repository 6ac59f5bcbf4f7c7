// The OpenGL helpers that need no rendering context, and the draw list; the
// drawing ones are tested under a display in GeneralGL.
#include "W_OpenGL.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cfenv>

TEST(W_OpenGL, SquareViewport)
{
    struct Case { int w, h; TRectRec r; };
    const Case cases[] = {{800, 600, {0, -100, 800, 800}},
                          {601, 800, {-99, 0, 800, 800}},
                          {600, 601, {0, 0, 601, 601}},
                          {500, 500, {0, 0, 500, 500}},
                          {0, 0, {0, 0, 0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(GLSquareViewport(c.w, c.h), c.r) << c.w << "x" << c.h;
}

TEST(W_OpenGL, EulerToGLMatrix)
{
    const TGLMatrixf4 id = EulerToGLMatrix(T3Vector(0, 0, 0));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(id[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    // memory order: OpenGL applies the rotation of +90 degrees about x
    const float rx[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    const TGLMatrixf4 m = EulerToGLMatrix(T3Vector(90, 0, 0));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], rx[i], 1e-7) << i;
    // about z: +x goes to +y, so column 0 (values 0..2) is (0, 1, 0)
    const TGLMatrixf4 z = EulerToGLMatrix(T3Vector(0, 0, 90));
    EXPECT_NEAR(z[0], 0, 1e-7);
    EXPECT_NEAR(z[1], 1, 1e-7);
    EXPECT_NEAR(z[4], -1, 1e-7);
    // the x rotation is applied last: (90, 0, 90) takes +x to +y, then to +z
    const TGLMatrixf4 xz = EulerToGLMatrix(T3Vector(90, 0, 90));
    EXPECT_NEAR(xz[0], 0, 1e-7);
    EXPECT_NEAR(xz[1], 0, 1e-7);
    EXPECT_NEAR(xz[2], 1, 1e-7);
}

TEST(W_OpenGL, SplitVersionString)
{
    struct Case { const char* s; int major, minor; };
    const Case cases[] = {{"4.6.0 vendor", 4, 6},
                          {"1.1.0", 1, 1},
                          {"3.10", 3, 1},
                          {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
                          {"12.0", 12, 0},
                          {".5", 0, 0},
                          {"12", 0, 0},
                          {"5.", 0, 0},
                          {"x.5", 0, 0},
                          {"5.x", 0, 0},
                          {"", 0, 0},
                          {"99999999999.1", 0, 0}};
    for (const Case& c : cases) {
        int32_t major = -1, minor = -1;
        GLSplitVersionString(QString::fromLatin1(c.s), major, minor);
        EXPECT_EQ(major, c.major) << c.s;
        EXPECT_EQ(minor, c.minor) << c.s;
    }
}

TEST(W_OpenGL, ArrowShapePoints)
{
    const TGLArrowShape a = GLArrowShapePoints(10);
    const double h = 3.82, c = 0.309 * 3.82 + 0.5;
    EXPECT_EQ(a[0], T2Vector(0, 0));
    EXPECT_DOUBLE_EQ(a[1].x, 10 - h);
    EXPECT_DOUBLE_EQ(a[2].y, c);
    EXPECT_DOUBLE_EQ(a[3].y, -c);
    EXPECT_EQ(a[4], T2Vector(10, 0));
}

TEST(W_OpenGL, BitmapToRGBRowsFromTheBottomPadded)
{
    QImage img(3, 2, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x) {
        img.setPixel(x, 0, qRgb(10 + x, 20, 30)); // top row
        img.setPixel(x, 1, qRgb(100 + x, 110, 120));
    }
    const QByteArray b = GLBitmapToRGB(img);
    ASSERT_EQ(b.size(), 24); // rows of 9 pixel bytes and 3 filler bytes
    EXPECT_EQ(uint8_t(b[0]), 100); // bottom row first, red first
    EXPECT_EQ(uint8_t(b[1]), 110);
    EXPECT_EQ(uint8_t(b[2]), 120);
    EXPECT_EQ(uint8_t(b[6]), 102);
    EXPECT_EQ(uint8_t(b[9]), 0);
    EXPECT_EQ(uint8_t(b[12]), 10);
    EXPECT_EQ(uint8_t(b[18]), 12);
    EXPECT_EQ(uint8_t(b[20]), 30);
    EXPECT_TRUE(GLBitmapToRGB(QImage()).isEmpty());
}

TEST(W_OpenGL, ColoursAndDistances)
{
    const T3Vector c = ColorTo3Vector(0x0080FF);
    EXPECT_DOUBLE_EQ(c.x, 1.0);
    EXPECT_DOUBLE_EQ(c.y, 128 / 255.0);
    EXPECT_DOUBLE_EQ(c.z, 0.0);
    EXPECT_EQ(RGBTo3Vector(255, 0, 51), T3Vector(1, 0, 0.2));
    T3Vector s(0.5, 0.2, -0.1);
    ScaleColor3Vector(3, s);
    EXPECT_EQ(s, T3Vector(1, 0.6000000000000001, 0));
    EXPECT_DOUBLE_EQ(Vector3HorizDist(T3Vector(3, 100, 4)), 5);
    EXPECT_DOUBLE_EQ(Vector3VertDist(T3Vector(3, -7, 4)), 7);
}

TEST(W_OpenGL, TextInTheAnsiCodePage)
{
    const QByteArray b = GLTextToAnsi(QStringLiteral("A\u00e9\u20ac\u0178\u0081\u4e2d") + QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(b, QByteArray("A\xe9\x80\x9f\x81??", 7));
}

TEST(W_OpenGL, FloatingPointGuard)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_NE(feenableexcept(FE_DIVBYZERO), -1);
    GLMaskFPUExceptions();
    EXPECT_EQ(fegetexcept(), 0); // everything masked while OpenGL runs
    GLMaskFPUExceptions();       // nested use keeps the outer state
    GLRestoreFPUExceptions();
    EXPECT_EQ(fegetexcept(), 0);
    volatile double zero = 0.0;
    volatile double inf = 1.0 / zero; // would trap if unmasked
    EXPECT_TRUE(std::isinf(inf));
    EXPECT_FALSE(GLCheckResetSSEFlags(FE_DIVBYZERO));
    EXPECT_TRUE(GLCheckResetSSEFlags(FE_DIVBYZERO)); // the flags were cleared
    std::feraiseexcept(FE_INEXACT);
    EXPECT_TRUE(GLCheckResetSSEFlags(FE_DIVBYZERO | FE_INVALID)); // only the flags asked for count
    std::feraiseexcept(FE_OVERFLOW);
    GLRestoreFPUExceptions();
    EXPECT_EQ(fegetexcept(), FE_DIVBYZERO); // restored
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0); // with no stale flags
    fedisableexcept(FE_ALL_EXCEPT);
    GLRestoreFPUExceptions(); // unbalanced: harmless
    EXPECT_EQ(fegetexcept(), 0);
}

// ---------------------------------------------------------------- draw lists

TEST(W_OpenGL, DrawListRecordsPrimitivesAndStateInOrder)
{
    TGLDrawList l;
    EXPECT_TRUE(l.IsEmpty());
    l.Color({1, 0, 0}, 0.5);
    l.Begin(glp_Triangles);
    l.Vertex({0, 0, 0});
    l.Vertex(1, 0, 0);
    l.Vertex({0, 1, 0});
    l.End();
    l.Begin(glp_Lines); // an empty primitive leaves nothing
    l.End();
    l.PolygonMode(glf_FrontAndBack, glm_Line);
    l.Begin(glp_Quads);
    l.TexVertex({0, 0, 1}, 0, 0);
    l.TexVertex({1, 0, 1}, 1, 0);
    l.TexVertex({1, 1, 1}, 1, 1);
    l.TexVertex({0, 1, 1}, 0, 1);
    l.End();
    l.Begin(glp_Points);
    l.Vertex({5, 5, 5});
    l.End();
    l.Text({1, 2, 3}, 7, QStringLiteral("X"));

    const auto& c = l.Get_Commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].Kind, gdc_Color);
    EXPECT_EQ(c[0].V, (std::array<double, 4>{1, 0, 0, 0.5}));
    EXPECT_EQ(c[1].Kind, gdc_Primitive);
    EXPECT_EQ(c[1].Arg, uint32_t(glp_Triangles));
    EXPECT_EQ(l.PrimitiveVertices(c[1]), (T3VectorVector{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(c[1].Arg2, 0u);
    EXPECT_EQ(c[2].Kind, gdc_PolygonMode);
    EXPECT_EQ(c[2].Arg, uint32_t(glf_FrontAndBack));
    EXPECT_EQ(c[2].Arg2, uint32_t(glm_Line));
    EXPECT_EQ(c[3].First, 3u);
    EXPECT_EQ(c[3].Count, 4u);
    EXPECT_EQ(c[3].Arg2, 1u); // textured
    EXPECT_EQ(c[4].Arg2, 0u);
    // texture coordinates: one per vertex once any is given, (0, 0) for the others
    ASSERT_EQ(l.Get_TexCoords().size(), l.Get_Vertices().size());
    EXPECT_EQ(l.Get_TexCoords()[0], T2Vector(0, 0));
    EXPECT_EQ(l.Get_TexCoords()[5], T2Vector(1, 1));
    EXPECT_EQ(l.Get_TexCoords()[7], T2Vector(0, 0));
    EXPECT_EQ(c[5].Kind, gdc_Text);
    EXPECT_EQ(c[5].Arg, 7u);
    EXPECT_EQ(l.Get_Texts().value(qsizetype(c[5].Arg2)), QStringLiteral("X"));

    TGLDrawList copy = l; // a plain value
    l.Clear();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_TRUE(l.Get_Vertices().empty());
    EXPECT_EQ(copy.Get_Commands().size(), 6u);
}

TEST(W_OpenGL, DrawListStateOnlyBetweenPrimitives)
{
    TGLDrawList l;
    EXPECT_THROW(l.End(), EAssertionFailed);
    l.Begin(glp_LineStrip);
    EXPECT_THROW(l.Begin(glp_Lines), EAssertionFailed);
    EXPECT_THROW(l.Color({0, 0, 0}, 1), EAssertionFailed);
    EXPECT_THROW(l.LineWidth(2), EAssertionFailed);
    EXPECT_THROW(l.LoadName(1), EAssertionFailed);
    l.Vertex({0, 0, 0});
    l.End();
    EXPECT_EQ(l.Get_Commands().size(), 1u);
}
