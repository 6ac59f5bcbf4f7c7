// The OpenGL calls in a program without a GUI application, where there is no
// OpenGL: they do nothing and answer zeros.
#include "W_OpenGLGL.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(W_OpenGL, WithoutOpenGLNothingHappens)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    int32_t a = -1, b = -1, c = -1, d = -1;
    GLGetVersions(a, b, c, d);
    EXPECT_EQ(a + b + c + d, 0);
    EXPECT_EQ(GLCreateFontLists(-12, 0, QStringLiteral("Tahoma")), 0u);
    GLTextXYZ(0, 0, 0, 0, QStringLiteral("no font, no call"));
    GLReserveTextureNames(3);
    EXPECT_EQ(GLTextureNameCount(), 0);
    EXPECT_EQ(GLTextureName(0), 0u);
}
