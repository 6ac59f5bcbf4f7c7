/*
 * Turns colours, line styles, bitmaps and points computed elsewhere into fixed-function OpenGL
 * calls on the current context. The colour setters all end in GLSetColorPlain; those that should
 * follow the view's colour rule pass through GLColorVec or GLGreyVec first. Textures have to be
 * created before the bind functions find names for them, and GLBeginSelection has to be paired
 * with GLEndSelection. Colour, line width and matrices stay set for whatever is drawn next.
 */
#include "KP_DrawGL_UtilsGL.h"

#include "KP_DrawGL.h"

#include "W_OpenGLGL.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glu.h>

// ---------------------------------------------------------------- colours and styles

void GLSetColor(const T3Vector& aColor, double aOpacity) { GLSetColorPlain(GLColorVec(aColor), aOpacity); }

void GLSetColorPlain(const T3Vector& aColor, double aOpacity) { glColor4d(aColor.x, aColor.y, aColor.z, aOpacity); }

void GLSetGrey(double aLevel, double aOpacity) { GLSetColorPlain(GLGreyVec(aLevel), aOpacity); }

void GLSetTColor(bool aDarken, uint32_t aColor) { GLSetColorPlain(GLTColorVec(aDarken, aColor), 1); }

namespace {

void GLSetLineStyle(const TKPGLLineStyle& aStyle)
{
    glLineWidth(GLfloat(aStyle.Width));
    GLSetColorPlain(aStyle.Color, 1);
}

} // namespace

void GLSetCabinetOutlineStyle(bool aSelected) { GLSetLineStyle(GLCabinetOutlineStyle(aSelected)); }

void GLSetOutlineStyle(bool aHighlighted) { GLSetLineStyle(GLOutlineStyle(aHighlighted)); }

void GLSetAudienceFillColor(bool aHighlighted, TKPAudienceTypes aAudienceType, uint32_t aColor, double aOpacity)
{
    const TKPGLColorRec c = GLAudienceFillColor(aHighlighted, aAudienceType, aColor, aOpacity);
    GLSetColorPlain(c.Color, c.Opacity);
}

// ---------------------------------------------------------------- textures

void GLCreateTextures()
{
    if (QOpenGLContext::currentContext() == nullptr) return;
    const auto& bitmaps = GLTextureBitmaps();
    glEnable(GL_TEXTURE_2D);
    GLReserveTextureNames(KPGLTextureCount);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // the rows of GLBitmapToRGB are padded to 4 bytes
    // Stops early when fewer names were reserved than there are textures.
    for (int32_t i = 0; i < GLTextureNameCount() && i < KPGLTextureCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, ::GLTextureName(i));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const QImage& bmp = bitmaps[size_t(i)];
        const QByteArray rgb = GLBitmapToRGB(bmp);
        // Three bytes per pixel rarely fill whole words: a row 5 pixels wide has 15 bytes and
        // takes 16, which is why the unpack alignment is 4 here.
        glTexImage2D(GL_TEXTURE_2D, 0, 3, bmp.width(), bmp.height(), 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.constData());
    }
    // The alignment belongs to the context, so the value found on entry is put back for other
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glDisable(GL_TEXTURE_2D);
}

void GLFreeTextures() { GLReserveTextureNames(0); }

void GLBindArrayFrontTexture(bool aSelected)
{
    glBindTexture(GL_TEXTURE_2D, GLTextureName(ArrayFrontTexture(aSelected)));
}

void GLBindArraySidesTexture(bool aSelected)
{
    glBindTexture(GL_TEXTURE_2D, GLTextureName(ArraySidesTexture(aSelected)));
}

uint32_t GLTextureName(TKPGLTextureTypes aIndex)
{
    if (aIndex >= uint32_t(KPGLTextureCount)) throw EAssertionFailed(QStringLiteral("KP_DrawGL_Utils"), __LINE__);
    // The cast selects the int32_t overload; passing aIndex itself would call this function again.
    return ::GLTextureName(int32_t(aIndex));
}

// ---------------------------------------------------------------- 2D overlays

void GLDrawFocusRect(const TIntRect& aRect)
{
    const T4Vector r = FocusRectCorners(aRect);
    glLineWidth(1);
    GLSetColor({1, 0, 0}, 1);
    GLRectDotted(r.Left, r.Top, r.Right, r.Bottom);
}

void GLDrawRotationCircle(double aRadius, const T2Vector& aCentre)
{
    // Both point lists use the same centre and differ only in scale, so equal indexes pair up into
    // ticks: a radius of 200 gives ticks 2 long.
    const auto inner = RotationCirclePoints(aRadius, aCentre, 1.0);
    const auto outer = RotationCirclePoints(aRadius, aCentre, 1.01);
    glBegin(GL_LINE_LOOP);
    for (const T2Vector& p : inner) glVertex2d(p.x, p.y);
    glEnd();
    glBegin(GL_LINES);
    for (size_t k = 0; k < inner.size(); ++k) {
        glVertex2d(inner[k].x, inner[k].y);
        glVertex2d(outer[k].x, outer[k].y);
    }
    glEnd();
}

void GLDrawInfoTexts(uint32_t aGLFontList, TKPShowSet aShowSet, const QString& aLabelStr, const QString& aPosStr,
                     const QString& aLaserPointStr, const QString& aSPLPickStr)
{
    GLSetColor(KPGL::TextColor, 1);
    for (const TKPInfoTextLine& l : InfoTextLines(aShowSet, aLabelStr, aPosStr, aLaserPointStr, aSPLPickStr))
        GLTextXYZ(l.x, l.y, 0, aGLFontList, l.Text);
}

void DrawGLSet2D(const TRectRec& v)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // For a view at Y 0 with height 600 the range runs from -600 at the bottom to 0 at the top, so
    // pixel row 40 lies at -40.
    glOrtho(v.X, v.X + v.W, -(v.Y + v.H), -v.Y, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Depths left by the scene could otherwise hide the overlay where depth testing is on.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GLClearView(double r, double g, double b)
{
    glClearColor(GLclampf(r), GLclampf(g), GLclampf(b), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLSetViewCamera(const TKPGLViewTransform& t, const TRectRec& aViewport, const double* aPickAt)
{
    glViewport(aViewport.X, aViewport.Y, aViewport.W, aViewport.H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The pick matrix must be multiplied in before glOrtho, because it enlarges the 5 pixel region
    // after projection. Vertices thus meet the rotation first, then the box, then the pick region.
    if (aPickAt) {
        GLint viewport[4] = {aViewport.X, aViewport.Y, aViewport.W, aViewport.H};
        gluPickMatrix(aPickAt[0], aPickAt[1], 5, 5, viewport);
    }
    glOrtho(t.Left, t.Right, t.Bottom, t.Top, t.Near, t.Far);
    glMultMatrixf(t.Rotation.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLBeginSelection(std::vector<uint32_t>& aBuffer)
{
    // The buffer has to be set before entering GL_SELECT. OpenGL keeps the pointer, so the vector
    // must not be resized or destroyed until GLEndSelection.
    glSelectBuffer(GLsizei(aBuffer.size()), aBuffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName fails on an empty name stack, so one entry is pushed for it to replace.
    glPushName(0);
}

int32_t GLEndSelection() { return glRenderMode(GL_RENDER); }

void GLFinishFrame()
{
    glFlush();
    (void)glGetError();
}
