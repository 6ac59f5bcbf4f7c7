#pragma once
// A compatibility-profile OpenGL context on a real (or virtual) X display,
// drawing into an N x N framebuffer with an orthographic projection of one
// unit per pixel (y up). Test programs that use it bring their own main():
// GLTestMain makes the GUI application on the X display when there is one
// (else offscreen, and the fixture's tests fail: run them under xvfb-run).
#include "W_OpenGLGL.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

inline bool& GLTestHasDisplay()
{
    static bool has = false;
    return has;
}

inline int GLTestMain(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GLTestHasDisplay() = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", GLTestHasDisplay() ? "xcb" : "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

class TGLTestContext : public ::testing::Test
{
protected:
    static constexpr int N = 64;
    static inline QOffscreenSurface* Surface = nullptr;
    static inline std::unique_ptr<QOpenGLContext> Ctx;
    std::unique_ptr<QOpenGLFramebufferObject> Fbo;

    static void SetUpTestSuite()
    {
        if (!GLTestHasDisplay()) return;
        Surface = new QOffscreenSurface;
        Ctx = GLCreateContextBitmap(Surface);
    }

    static void TearDownTestSuite()
    {
        if (Ctx) Ctx->doneCurrent();
        Ctx.reset();
        delete Surface;
        Surface = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(GLTestHasDisplay()) << "no X display (DISPLAY is empty): run the OpenGL tests under xvfb-run";
        ASSERT_TRUE(Ctx) << "the display gives no OpenGL context";
        ASSERT_TRUE(Ctx->makeCurrent(Surface));
        Fbo = std::make_unique<QOpenGLFramebufferObject>(N, N, QOpenGLFramebufferObject::CombinedDepthStencil);
        ASSERT_TRUE(Fbo->bind());
        glViewport(0, 0, N, N);
        ASSERT_TRUE(GLActivateAndClear(Surface, Ctx.get(), T3Vector(1, 1, 1)));
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, N, 0, N, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        glColor3d(0, 0, 0);
    }

    void TearDown() override
    {
        if (Fbo) Fbo->release();
        Fbo.reset();
    }

    /// The framebuffer with y counted from the bottom as in OpenGL.
    QImage Picture() const { return Fbo->toImage().mirrored(false, true).convertToFormat(QImage::Format_RGB32); }
    static bool Ink(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu; }
    /// Ink at (x, y) or within d pixels of it (inside the picture).
    static bool InkNear(const QImage& img, int x, int y, int d = 1)
    {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < N && y + dy < N && Ink(img, x + dx, y + dy)) return true;
        return false;
    }
    /// The inked pixels of the rectangle r.
    static int InkCount(const QImage& img, QRect r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += Ink(img, x, y);
        return n;
    }
    static int InkCount(const QImage& img) { return InkCount(img, img.rect()); }
    /// The current colour of the context.
    static T3Vector CurrentColor(double* aAlpha = nullptr)
    {
        GLdouble c[4] = {0, 0, 0, 0};
        glGetDoublev(GL_CURRENT_COLOR, c);
        if (aAlpha) *aAlpha = c[3];
        return {c[0], c[1], c[2]};
    }
};
