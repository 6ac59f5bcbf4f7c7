#include "Platform/OpenGLLoader.h"

#include "Platform/Application.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <cfenv>

namespace {
enum { gl_Unknown, gl_Available, gl_Missing } GLState = gl_Unknown;
}

bool LoadOpenGL()
{
    if (GLState != gl_Unknown) return GLState == gl_Available;
    if (!HasGuiApplication()) return false;
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    QOpenGLContext probe;
    probe.setFormat(f);
    GLState = probe.create() ? gl_Available : gl_Missing;
    std::feclearexcept(FE_ALL_EXCEPT); // the driver may leave floating-point flags raised
    return GLState == gl_Available;
}

bool IsOpenGLLoaded() { return LoadOpenGL(); }
