/*
 * Wraps legacy fixed-function OpenGL for a 3D view: surfaces and contexts, off-screen rendering,
 * bitmap text, overlay figures, picking, a texture pool and a draw-list player. A surface is first
 * given its format, then a context is created from that format, made current and cleared; the
 * drawing helpers after that act on whatever context is current. Font lists are built once and
 * their base number is passed back in for writing text. GLDrawList ties the parts together,
 * batching primitives while sending text through the font lists and texture indexes through the
 * pool. The pool, the culling switch and the batch buffers are file-wide state without locking.
 */
#include "W_OpenGLGL.h"

#include "Platform/OpenGLLoader.h"
#include "W_Math2.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One list per byte value, so a text byte plus the base number is directly the list to call.
// Creation and deletion share this count and must stay in step.
constexpr int FontListCount = 256;
constexpr int32_t MaxFontPixels = 512;

// ---- texture pool
std::array<GLuint, GLMaxTextureNames> TextureNames{};
// Only the first TextureCount entries of TextureNames hold generated names; the rest are 0.
int32_t TextureCount = 0;

void vertex2(const T2Vector& p) { glVertex2d(p.x, p.y); }

void vertex2(double x, double y) { glVertex2d(x, y); }

/// One glyph as a 1-bit bitmap for glBitmap: rows from the bottom up, most
/// significant bit first, rows byte-aligned.
struct TGlyphBits
{
    // W and H are the bitmap's size in pixels. XOrig and YOrig give the glyph's origin on the
    // baseline, measured from the bitmap's lower-left corner, and Advance is the step to the next
    // character.
    int W = 0, H = 0, XOrig = 0, YOrig = 0, Advance = 0;
    std::vector<GLubyte> Bits;
};

// The box is the union of the ink and the cell from origin to advance, so glyphs that overhang
// either side are not cut off. Character 0 gives an empty glyph with no advance.
TGlyphBits rasteriseGlyph(const QFont& font, const QFontMetrics& fm, char16_t ch)
{
    TGlyphBits g;
    if (ch == 0) return g;
    const QString s(QChar{ch});
    g.Advance = fm.horizontalAdvance(s);
    const QRect br = fm.boundingRect(s);
    // QRect::right() is the last pixel inside, hence the + 1. With an advance of 7 and ink from -1
    // to 6, left is -1 and right is 7, so W is 8 and XOrig is 1.
    const int left = std::min(0, br.left()), right = std::max(g.Advance, br.right() + 1);
    const int top = std::min(-fm.ascent(), br.top()), bottom = std::max(fm.descent(), br.bottom() + 1);
    g.W = right - left;
    g.H = bottom - top;
    g.XOrig = -left;
    // Qt counts y downwards from the baseline, so bottom is the number of rows below it, which is
    // the height of the origin above the bitmap's lowest row.
    g.YOrig = bottom;
    // Without pixels the advance is still kept, so the character moves the raster position
    // although it draws nothing.
    if (g.W <= 0 || g.H <= 0) {
        g.W = g.H = 0;
        return g;
    }
    QImage img(g.W, g.H, QImage::Format_ARGB32_Premultiplied);
    img.fill(0u);
    {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255));
        // Shifting by -left and -top puts the box's upper-left corner at pixel (0, 0); the y
        // passed to drawText is the baseline.
        p.drawText(-left, -top, s);
    }
    // Rounded up to whole bytes: 8 pixels take 1 byte, 9 take 2. GLCreateFontLists sets an unpack
    // alignment of 1 to match.
    const int rowBytes = (g.W + 7) / 8;
    g.Bits.assign(size_t(rowBytes) * size_t(g.H), 0);
    for (int y = 0; y < g.H; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // QImage stores the top row first and glBitmap expects the bottom row first, so image row
        // 0 goes to the last output row.
        GLubyte* out = g.Bits.data() + size_t(g.H - 1 - y) * size_t(rowBytes);
        for (int x = 0; x < g.W; ++x)
            if (qAlpha(line[x]) >= 128) out[x / 8] |= GLubyte(0x80u >> (x % 8));
    }
    return g;
}

} // namespace

// ---------------------------------------------------------------- contexts

QSurfaceFormat GLRequestedFormat(bool aForBitmap, bool aDoubleBuffered)
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(0);
    f.setDepthBufferSize(16);
    f.setStencilBufferSize(8);
    // A bitmap request overrides aDoubleBuffered and is single-buffered in either case.
    f.setSwapBehavior(!aForBitmap && aDoubleBuffered ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    return f;
}

QSurfaceFormat GLSetPixelFormat(QSurface* aDC, bool aForBitmap, bool aDoubleBuffered)
{
    // A null surface raises the same exception as one that cannot be created.
    if (!aDC) throw Exception(ResStr(WStr::SGLPixelFormat));
    const QSurfaceFormat req = GLRequestedFormat(aForBitmap, aDoubleBuffered);
    if (aDC->surfaceClass() == QSurface::Window) {
        auto* w = static_cast<QWindow*>(aDC);
        // A window without a platform handle has not been created yet. Surface type and format
        // must be set before create(), since they are applied when the platform window is made.
        if (!w->handle()) {
            w->setSurfaceType(QSurface::OpenGLSurface);
            w->setFormat(req);
            w->create();
            if (!w->handle()) throw Exception(ResStr(WStr::SGLPixelFormat));
        }
    } else {
        // Anything that is not a window is cast to QOffscreenSurface, so callers must pass one of
        // these two classes.
        auto* o = static_cast<QOffscreenSurface*>(aDC);
        if (!o->isValid()) {
            o->setFormat(req);
            o->create();
            if (!o->isValid()) throw Exception(ResStr(WStr::SGLPixelFormat));
        }
    }
    GLClearFPUFlags();
    // This is what the platform granted, which may differ from the request; createContext builds
    // the context from it.
    return aDC->format();
}

namespace {

// Two kinds of failure leave here: GLSetPixelFormat throws when the surface cannot be made, while
// absent OpenGL or a refused context gives null. The context returned has not been made current;
// GLActivateAndClear does that.
std::unique_ptr<QOpenGLContext> createContext(QSurface* aDC, bool aForBitmap, bool aDoubleBuffered)
{
    if (!IsOpenGLLoaded()) return nullptr;
    TGLFPUGuard guard;
    QSurfaceFormat f = GLSetPixelFormat(aDC, aForBitmap, aDoubleBuffered);
    GLClearFPUFlags();
    // The format read back from the surface need not name the profile asked for, so it is set
    // again; the glBegin-style calls and display lists used here need the compatibility profile.
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    auto rc = std::make_unique<QOpenGLContext>();
    rc->setFormat(f);
    const bool ok = rc->create();
    GLClearFPUFlags();
    if (!ok) return nullptr;
    return rc;
}

} // namespace

std::unique_ptr<QOpenGLContext> GLCreateContextWindow(QSurface* aDC, bool aDoubleBuffered)
{
    return createContext(aDC, false, aDoubleBuffered);
}

std::unique_ptr<QOpenGLContext> GLCreateContextBitmap(QSurface* aDC) { return createContext(aDC, true, false); }

bool GLActivateAndClear(QSurface* aDC, QOpenGLContext* aRC, const T3Vector& aBkColor)
{
    if (!aDC || !aRC) return false;
    // Both the context and its surface have to match, because one context can be current on a
    // different surface than the one about to be drawn.
    if (QOpenGLContext::currentContext() != aRC || aRC->surface() != aDC) {
        const bool ok = aRC->makeCurrent(aDC);
        GLClearFPUFlags();
        if (!ok) return false;
    }
    GLClearFPUFlags();
    glClearColor(GLclampf(aBkColor.x), GLclampf(aBkColor.y), GLclampf(aBkColor.z), 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    // the depth buffer is cleared even when the last frame left its writes off
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later fragment at the same depth replace an earlier one, so lines
    // redrawn on their own surface can appear.
    glDepthFunc(GL_LEQUAL);
    // Sets the amounts only. The offset takes effect once polygon offset is enabled, for instance
    // by a draw list's gdc_Enable command.
    glPolygonOffset(1.0f, 1.0f);
    GLClearFPUFlags();
    return true;
}

void GLDeactivate(QSurface* /*aDC*/)
{
    GLClearFPUFlags();
    if (QOpenGLContext* c = QOpenGLContext::currentContext()) c->doneCurrent();
    GLClearFPUFlags();
}

void GLEnableSmoothing()
{
    // Smoothed lines and points carry their edge coverage in the alpha value, so they need
    // blending enabled to look smooth.
    glEnable(GL_BLEND);
    // Colours blend; the frame's alpha stays as cleared. Blended into the
    // alpha too, smoothed edges and transparent planes left a frame that was
    // no longer opaque, whose colours were then mixed (and turned inside out,
    // as they exceeded their alpha) wherever the window's picture was composed.
    if (QOpenGLContext* c = QOpenGLContext::currentContext())
        c->functions()->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
}

bool GLRenderToImage(QImage& aImage, const std::function<void()>& aDraw)
{
    QOpenGLFramebufferObjectFormat fmt;
    fmt.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fmt.setInternalTextureFormat(GL_RGB8);
    // Needs a current context. Binding the frame buffer does not change the viewport, so aDraw has
    // to set one that fits the picture's size.
    QOpenGLFramebufferObject fbo(aImage.size(), fmt);
    if (!fbo.isValid() || !fbo.bind()) return false;
    aDraw();
    // Unbinding returns drawing to the context's default frame buffer before the picture is read
    // back. aImage is assigned only here, which keeps it untouched on failure.
    fbo.release();
    aImage = fbo.toImage().convertToFormat(QImage::Format_RGB32);
    return true;
}

// ---------------------------------------------------------------- fonts and text

uint32_t GLCreateFontLists(int32_t aHeight, int32_t aStyleBits, const QString& aFaceName)
{
    if (!QOpenGLContext::currentContext()) return 0;
    QFont font(aFaceName);
    // Glyphs end up with one bit per pixel, so they are drawn without grey edges rather than
    // having those cut at half coverage.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setWeight((aStyleBits & 1) ? QFont::Bold : QFont::Normal);
    font.setItalic((aStyleBits & 2) != 0);
    font.setUnderline((aStyleBits & 4) != 0);
    // glyph bitmaps of at most MaxFontPixels (a corrupt height costs no memory)
    const int32_t h = std::clamp(aHeight, -MaxFontPixels, MaxFontPixels);
    // A negative height is used directly as the pixel size. For 0 neither branch runs and the font
    // keeps its default size.
    if (h < 0) {
        font.setPixelSize(-h);
    } else if (h > 0) {
        // a positive height is the cell height (ascent plus descent)
        font.setPixelSize(h);
        // The font is measured at pixel size h and then scaled so that its cell comes near h. For
        // h = 16 and a measured cell of 20, the new size is 16 * 16 / 20 = 12.8, rounded to 13.
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != h)
            font.setPixelSize(std::clamp(int(std::lround(double(h) * h / cell)), 1, int(MaxFontPixels)));
    }
    const QFontMetrics fm(font);

    const GLuint base = glGenLists(FontListCount);
    if (base == 0) {
        GLClearFPUFlags();
        return 0;
    }
    // glBitmap reads client memory by the current unpack settings, so they are set to match
    // rasteriseGlyph's layout and put back afterwards. With the default alignment of 4, a glyph
    // one byte wide would be read with a step of four bytes per row.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (int code = 0; code < FontListCount; ++code) {
        // The bitmap is copied into the list while it is compiled, so the glyph's buffer may go at
        // the end of each pass.
        const TGlyphBits g = rasteriseGlyph(font, fm, GLAnsiChar(code));
        glNewList(base + GLuint(code), GL_COMPILE);
        // A glyph without bits is still compiled, with size 0 by 0, so its list only applies the
        // advance.
        glBitmap(g.W, g.H, GLfloat(g.XOrig), GLfloat(g.YOrig), GLfloat(g.Advance), 0.0f,
                 g.Bits.empty() ? nullptr : g.Bits.data());
        glEndList();
    }
    glPopClientAttrib();
    GLClearFPUFlags();
    return base;
}

void GLDeleteFontLists(uint32_t aBase)
{
    if (aBase == 0) return;
    glDeleteLists(aBase, FontListCount);
    GLClearFPUFlags();
}

void GLTextXYZ(double x, double y, double z, uint32_t aBase, const QString& aText)
{
    if (aBase == 0) return;
    const QByteArray bytes = GLTextToAnsi(aText);
    // The raster position takes on the colour current at this moment, so a colour must be set
    // before the text call. If the point is clipped, the position becomes invalid and the whole
    // text is not drawn.
    glRasterPos3d(x, y, z);
    // Saves the caller's list base, which glListBase is about to replace. The moved raster
    // position is not part of this group and stays after the text.
    glPushAttrib(GL_LIST_BIT);
    glListBase(aBase);
    // Each byte is added to the list base: byte 65 calls list aBase + 65, the glyph compiled for
    // code 65.
    if (!bytes.isEmpty()) glCallLists(GLsizei(bytes.size()), GL_UNSIGNED_BYTE, bytes.constData());
    glPopAttrib();
    GLClearFPUFlags();
}

void GLText(const T3Vector& p, uint32_t aBase, const QString& aText) { GLTextXYZ(p.x, p.y, p.z, aBase, aText); }

// ---------------------------------------------------------------- colours and vertices

void GLColor(const T3Vector& aColor, double aAlpha) { glColor4d(aColor.x, aColor.y, aColor.z, aAlpha); }

void GLColorTColor(uint32_t aColor, double aAlpha) { GLColor(ColorTo3Vector(aColor), aAlpha); }

void GLColorGrey(double aLevel, double aAlpha) { glColor4d(aLevel, aLevel, aLevel, aAlpha); }

void GLVertex(const T3Vector& p) { glVertex3d(p.x, p.y, p.z); }

void GLVertexXYZ(double x, double y, double z) { glVertex3d(x, y, z); }

void GLVertexSum(const T3Vector& p, const T3Vector& d) { glVertex3d(p.x + d.x, p.y + d.y, p.z + d.z); }

void GLVertexPair(const T3Vector& p1, const T3Vector& p2)
{
    GLVertex(p1);
    GLVertex(p2);
}

void GLVertexLine(const TLineRec& l) { GLVertexPair(l.P1, l.P2); }

void GLVertexTri(const TTriRec& t)
{
    GLVertex(t.P1);
    GLVertex(t.P2);
    GLVertex(t.P3);
}

void GLVertexQuad(const TQuadRec& q)
{
    GLVertex(q.P1);
    GLVertex(q.P2);
    GLVertex(q.P3);
    GLVertex(q.P4);
}

// ---------------------------------------------------------------- 2D overlay figures

void GLRectDotted(double x1, double y1, double x2, double y2)
{
    if (x1 == x2 || y1 == y2) return;
    glEnable(GL_LINE_STIPPLE);
    // Pattern 0x5555 has alternate bits set and factor 9 stretches each bit to nine pixels, giving
    // nine drawn and nine left out.
    glLineStipple(9, 0x5555);
    glBegin(GL_LINE_LOOP);
    vertex2(x1, y1);
    vertex2(x2, y1);
    vertex2(x2, y2);
    vertex2(x1, y2);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void GLSquareMarker(double aHalf, const T2Vector& c)
{
    const double h = aHalf;
    glBegin(GL_LINE_LOOP);
    vertex2(c.x - h, c.y - h);
    vertex2(c.x + h, c.y - h);
    vertex2(c.x + h, c.y + h);
    vertex2(c.x - h, c.y + h);
    glEnd();
}

void GLStarMarker(double aHalf, const T2Vector& c)
{
    // 0.707 is about 1 / sqrt(2), so the diagonal strokes are nearly as long as the upright ones:
    // for a half size of 10 they end 7.07 away in x and y.
    const double h = aHalf, d = 0.707 * aHalf;
    glBegin(GL_LINES);
    vertex2(c.x - h, c.y);
    vertex2(c.x + h, c.y);
    vertex2(c.x, c.y + h);
    vertex2(c.x, c.y - h);
    vertex2(c.x - d, c.y - d);
    vertex2(c.x + d, c.y + d);
    vertex2(c.x - d, c.y + d);
    vertex2(c.x + d, c.y - d);
    glEnd();
}

void GLCircle2D(double r, const T2Vector& c, int32_t aMode, int32_t n)
{
    if (n < 1) return;
    const double step = WConst::Pi2 / n;
    // Sine and cosine are computed once; each further vertex is the previous offset turned by the
    // step. With n = 4 the offsets are (r, 0), (0, r), (-r, 0) and (0, -r), up to rounding.
    const double cs = std::cos(step), sn = std::sin(step);
    double ox = r, oy = 0;
    glBegin(aMode == 1 ? GL_LINE_LOOP : GL_POLYGON);
    for (int32_t i = 0; i < n; ++i) {
        vertex2(c.x + ox, c.y + oy);
        // Held in a temporary because the next line still needs the old ox.
        const double nx = cs * ox - sn * oy;
        oy = sn * ox + cs * oy;
        ox = nx;
    }
    glEnd();
}

void GLArrow2D(const T2Vector& aFrom, const T2Vector& aTo, double a)
{
    const double dx = aTo.x - aFrom.x, dy = aTo.y - aFrom.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Keeps the division below from running on a zero length, for which there is no direction.
    if (d < 1e-100) return;
    const double ux = dx / d, uy = dy / d;
    // The head is 1.6 a long and a wide, and the shaft stops at its base. From (0, 0) to (10, 0)
    // with a = 2 the base is (6.8, 0) and the head's corners are (6.8, 1) and (6.8, -1).
    const T2Vector base(aTo.x - 1.6 * a * ux, aTo.y - 1.6 * a * uy);
    const double nx = -uy * 0.5 * a, ny = ux * 0.5 * a;
    glBegin(GL_LINES);
    vertex2(aFrom);
    vertex2(base);
    glEnd();
    glBegin(GL_LINE_LOOP);
    vertex2(base.x + nx, base.y + ny);
    vertex2(base.x - nx, base.y - ny);
    vertex2(aTo);
    glEnd();
}

void GLArrowShape(const TGLArrowShape& aShape, double aAngle, const T2Vector& aPos)
{
    // The shape turns about its own origin before it is moved, so that origin lands on aPos.
    const T2Matrix rot = RotMatrix2(aAngle * WConst::DegToRad);
    TGLArrowShape p;
    for (size_t i = 0; i < p.size(); ++i) {
        const T2Vector q = Rotate2Vector(rot, aShape[i]);
        p[i] = T2Vector(q.x + aPos.x, q.y + aPos.y);
    }
    // Points 0 and 1 of the shape form the shaft, points 2 to 4 the closed head; shapes passed in
    // must keep this order.
    glBegin(GL_LINES);
    vertex2(p[0]);
    vertex2(p[1]);
    glEnd();
    glBegin(GL_LINE_LOOP);
    vertex2(p[2]);
    vertex2(p[3]);
    vertex2(p[4]);
    glEnd();
}

void GLSideArrows(double x1, double y1, double x2, double y2, double aSize)
{
    const TGLArrowShape shape = GLArrowShapePoints(aSize);
    const double yc = (y1 + y2) / 2;
    // The four angles are mirror images of one another: 360 - 110 = 250 flips top to bottom, 180 -
    // 110 = 70 flips left to right, and 360 - 70 = 290 does both.
    GLArrowShape(shape, 110, T2Vector(x2, yc));
    GLArrowShape(shape, 250, T2Vector(x2, yc));
    GLArrowShape(shape, 70, T2Vector(x1, yc));
    GLArrowShape(shape, 290, T2Vector(x1, yc));
}

// ---------------------------------------------------------------- orientation cross

void GLDrawAxesLines(const T3Vector& o, double aLength)
{
    // Line width 1 and the last axis colour, blue, remain set afterwards, which is why
    // GLDrawAxesLabels sets a colour of its own.
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glColor3d(1, 0, 0);
    glVertex3d(o.x, o.y, o.z);
    glVertex3d(o.x + aLength, o.y, o.z);
    glColor3d(0, 1, 0);
    glVertex3d(o.x, o.y, o.z);
    glVertex3d(o.x, o.y + aLength, o.z);
    glColor3d(0, 0, 1);
    glVertex3d(o.x, o.y, o.z);
    glVertex3d(o.x, o.y, o.z + aLength);
    glEnd();
}

void GLDrawAxesLabels(uint32_t aBase, const T3Vector& aColor, const T3Vector& o, double aLength)
{
    GLColor(aColor, 1.0);
    // Places each letter just past the end of its axis line.
    const double d = 1.01 * aLength;
    GLTextXYZ(o.x + d, o.y, o.z, aBase, QStringLiteral("X"));
    GLTextXYZ(o.x, o.y + d, o.z, aBase, QStringLiteral("Y"));
    GLTextXYZ(o.x, o.y, o.z + d, aBase, QStringLiteral("Z"));
}

void GLDrawAxesCross(const TGLMatrixf4& aMatrix, uint32_t aBase, const T3Vector& aColor, const TRectRec& aViewport,
                     double aSize)
{
    // Both matrices are overwritten and not saved, and the mode is left on modelview. Callers that
    // go on drawing in 3D must load their own matrices again.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A viewport starting outside the window has a negative X or Y. With X = -100 and W = 500, rx
    // is -0.2, and subtracting it moves the cross 0.2 to the right, back into the visible part. A
    // zero size gives no shift instead of a division by zero.
    const double rx = aViewport.W > 0 ? double(aViewport.X) / aViewport.W : 0.0;
    const double ry = aViewport.H > 0 ? double(aViewport.Y) / aViewport.H : 0.0;
    glTranslated(1.1 * aSize - rx, 1.1 * aSize - ry, 0);
    // Multiplied after the translation, so aMatrix acts on the cross about its own origin and does
    // not carry it away from the corner.
    glMultMatrixf(aMatrix.data());
    const T3Vector origin(0, 0, 0);
    GLDrawAxesLines(origin, aSize);
    GLDrawAxesLabels(aBase, aColor, origin, aSize);
    GLClearFPUFlags();
}

// ---------------------------------------------------------------- picking, versions

namespace {

/// The matrices and the viewport in force, read once errors left over from
/// earlier drawing are cleared (they are not this pick's).
struct TGLProjection
{
    GLdouble MV[16], PR[16];
    GLint VP[4];
    TGLProjection()
    {
        // glGetError returns one flag per call, so it is repeated until none is left. The limit
        // ends the loop where an error keeps being reported.
        for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {}
        glGetDoublev(GL_MODELVIEW_MATRIX, MV);
        glGetDoublev(GL_PROJECTION_MATRIX, PR);
        glGetIntegerv(GL_VIEWPORT, VP);
    }
    /// The point at the window pixel and depth (0 near, 1 far).
    bool UnProject(int32_t x, int32_t y, double aDepth, T3Vector& aPoint) const
    {
        GLdouble ox = 0, oy = 0, oz = 0;
        if (gluUnProject(GLdouble(x), GLdouble(y), GLdouble(aDepth), MV, PR, VP, &ox, &oy, &oz) != GL_TRUE) return false;
        aPoint = T3Vector(ox, oy, oz);
        return true;
    }
};

/// OpenGL reported no error since the projection was read.
bool GLNoErrorSince()
{
    // Meaningful only when a TGLProjection was constructed before the calls being checked, because
    // its constructor empties the error flags.
    const GLenum err = glGetError();
    GLClearFPUFlags();
    return err == GL_NO_ERROR;
}

} // namespace

bool GLUnProjectRay(int32_t x, int32_t y, T3Vector& aNear, T3Vector& aFar)
{
    const TGLProjection m;
    T3Vector n, f;
    const bool ok = m.UnProject(x, y, 0.0, n) && m.UnProject(x, y, 1.0, f);
    // The error check stands first so that it runs even when the inversion failed. The results go
    // through n and f, so a failure leaves both output points unchanged.
    if (!GLNoErrorSince() || !ok) return false;
    aNear = n;
    aFar = f;
    return true;
}

bool GLUnProjectPixel(int32_t x, int32_t y, T3Vector& aPoint)
{
    const TGLProjection m;
    GLfloat depth = 0;
    // Reads the depth left by the last drawing, so the frame and its matrices must still be in
    // place. Where nothing was drawn, a buffer cleared to 1 gives a point on the far plane.
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    T3Vector p;
    const bool ok = m.UnProject(x, y, depth, p);
    if (!GLNoErrorSince() || !ok) return false;
    aPoint = p;
    return true;
}

void GLGetVersions(int32_t& aGLMajor, int32_t& aGLMinor, int32_t& aGLUMajor, int32_t& aGLUMinor)
{
    aGLMajor = aGLMinor = aGLUMajor = aGLUMinor = 0;
    if (!IsOpenGLLoaded()) return;
    TGLFPUGuard guard;
    // The temporary context below takes over as current, so the caller's context and surface are
    // remembered here and restored at the end.
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    {
        QOffscreenSurface surface;
        surface.setFormat(GLRequestedFormat(false, false));
        surface.create();
        GLClearFPUFlags();
        // Returning here needs no restore, because no other context has been made current yet.
        if (!surface.isValid()) return;
        QOpenGLContext rc;
        // The block destroys the temporary context first and its surface second, both before the
        // previous context is made current again.
        rc.setFormat(surface.format());
        const bool made = rc.create() && rc.makeCurrent(&surface);
        GLClearFPUFlags();
        if (made) {
            if (const GLubyte* v = glGetString(GL_VERSION))
                GLSplitVersionString(QString::fromLatin1(reinterpret_cast<const char*>(v)), aGLMajor, aGLMinor);
            if (const GLubyte* v = gluGetString(GLU_VERSION))
                GLSplitVersionString(QString::fromLatin1(reinterpret_cast<const char*>(v)), aGLUMajor, aGLUMinor);
            rc.doneCurrent();
        }
        GLClearFPUFlags();
    }
    if (previous && previousSurface) previous->makeCurrent(previousSurface);
    GLClearFPUFlags();
}

// ---------------------------------------------------------------- texture pool

void GLReserveTextureNames(int32_t n)
{
    if (!IsOpenGLLoaded()) return;
    const bool current = QOpenGLContext::currentContext() != nullptr;
    // Texture names belong to a context, so the one current here must be the one that generated
    // them or share with it. Deletion comes before the fill, which wipes the names.
    if (current && TextureCount > 0) glDeleteTextures(TextureCount, TextureNames.data());
    TextureNames.fill(0);
    TextureCount = 0;
    n = std::clamp(n, 0, GLMaxTextureNames);
    // Without a current context no names can be generated, so the pool stays empty with a count of
    // 0.
    if (current && n > 0) {
        glGenTextures(n, TextureNames.data());
        TextureCount = n;
    }
    GLClearFPUFlags();
}

int32_t GLTextureNameCount() { return TextureCount; }

// Binding the 0 given for an index outside the pool selects OpenGL's default texture.
uint32_t GLTextureName(int32_t i) { return i >= 0 && i < TextureCount ? TextureNames[size_t(i)] : 0; }

// ---------------------------------------------------------------- draw lists

static_assert(sizeof(T3Vector) == 3 * sizeof(double) && sizeof(T2Vector) == 2 * sizeof(double),
              "the vertex arrays of a draw list are handed to OpenGL as they are");
// GLDrawList casts primitive kinds straight to GLenum, so their values must equal OpenGL's. Faces,
// polygon modes and capabilities are translated by the switches below and need no such match.
static_assert(glp_Points == GL_POINTS && glp_Lines == GL_LINES && glp_LineLoop == GL_LINE_LOOP &&
              glp_LineStrip == GL_LINE_STRIP && glp_Triangles == GL_TRIANGLES &&
              glp_TriangleStrip == GL_TRIANGLE_STRIP && glp_TriangleFan == GL_TRIANGLE_FAN && glp_Quads == GL_QUADS &&
              glp_QuadStrip == GL_QUAD_STRIP && glp_Polygon == GL_POLYGON);

namespace {

GLenum GLFaces(uint32_t aFaces)
{
    switch (aFaces) {
    case glf_Front: return GL_FRONT;
    case glf_Back: return GL_BACK;
    default: return GL_FRONT_AND_BACK;
    }
}

GLenum GLPolygonModeOf(uint32_t aMode)
{
    switch (aMode) {
    case glm_Point: return GL_POINT;
    case glm_Line: return GL_LINE;
    default: return GL_FILL;
    }
}

// Any value without a case of its own is taken as texturing, so a new capability needs a case
// here.
GLenum GLCapability(uint32_t aCap)
{
    switch (aCap) {
    case glc_PolygonOffsetFill: return GL_POLYGON_OFFSET_FILL;
    case glc_CullFace: return GL_CULL_FACE;
    default: return GL_TEXTURE_2D;
    }
}

} // namespace

namespace {

bool DrawListCulling = false;

// the multi-draw runs of GLDrawList, kept between calls (drawing is on the
// GUI thread only)
std::vector<GLint> DrawListFirsts;
// Runs parallel to DrawListFirsts: entry i of both describes one primitive, its first vertex and
// its vertex count.
std::vector<GLsizei> DrawListCounts;

using TGLMultiDrawArrays = void (*)(GLenum, const GLint*, const GLsizei*, GLsizei);

/// glMultiDrawArrays of the current context, or nullptr where it has none.
TGLMultiDrawArrays MultiDrawArrays()
{
    static const QOpenGLContext* known = nullptr;
    static TGLMultiDrawArrays fn = nullptr;
    const QOpenGLContext* ctx = QOpenGLContext::currentContext();
    // The address is looked up again only when the current context differs from the last one,
    // since function addresses can depend on the context.
    if (ctx != known) {
        known = ctx;
        fn = ctx ? reinterpret_cast<TGLMultiDrawArrays>(ctx->getProcAddress("glMultiDrawArrays")) : nullptr;
    }
    return fn;
}

/// The view volume's planes a vertex lies beyond, one bit each.
uint32_t ClipOutcode(const GLdouble* m, const T3Vector& p)
{
    // m is column-major: clip = m * (x, y, z, 1)
    const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // A point is inside when x, y and z all lie within -w to w. For clip coordinates (3, -5, 0,
    // 2), x > w sets 2 and y < -w sets 4, giving 6.
    return (x < -w ? 1u : 0u) | (x > w ? 2u : 0u) | (y < -w ? 4u : 0u) | (y > w ? 8u : 0u) |
           (z < -w ? 16u : 0u) | (z > w ? 32u : 0u);
}

/// Whether every vertex of [aFirst, aFirst + aCount) lies beyond one plane.
bool OutsideVolume(const GLdouble* m, const T3VectorVector& aVertices, uint32_t aFirst, uint32_t aCount)
{
    // Starts with all six bits and keeps those that every vertex shares. Codes 2, 6 and 10 leave
    // 2, so the primitive is beyond one plane and can go; codes 1 and 2 leave 0, and it is kept
    // because it may cross the volume. A primitive with no vertices counts as outside.
    uint32_t all = 63;
    for (uint32_t i = aFirst; i < aFirst + aCount && all != 0; ++i) all &= ClipOutcode(m, aVertices[i]);
    return all != 0;
}

} // namespace

void GLSetDrawListCulling(bool aOn) { DrawListCulling = aOn; }

void GLDrawList(const TGLDrawList& aList)
{
    if (aList.IsEmpty()) return;
    // the matrices of this list: whatever the caller set before it
    GLdouble clip[16];
    // Computes projection times modelview, column by column, once for the whole list. The array is
    // filled only while culling is on, and it is read only under the same condition.
    if (DrawListCulling) {
        GLdouble mv[16], pr[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                clip[c * 4 + r] = pr[r] * mv[c * 4] + pr[4 + r] * mv[c * 4 + 1] + pr[8 + r] * mv[c * 4 + 2] +
                                  pr[12 + r] * mv[c * 4 + 3];
    }
    const T3VectorVector& vertices = aList.Get_Vertices();
    const std::vector<T2Vector>& tex = aList.Get_TexCoords();
    // Saves the caller's array pointers and enable flags; the matching pop also drops the pointers
    // into this list's vectors.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Arrays left enabled by the caller would be read through pointers that do not belong to this
    // list. With the colour array off, the colour set by gdc_Color applies.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (!vertices.empty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_DOUBLE, GLsizei(sizeof(T3Vector)), vertices.data());
    }
    if (!tex.empty()) glTexCoordPointer(2, GL_DOUBLE, GLsizei(sizeof(T2Vector)), tex.data());
    // Mirrors whether the texture coordinate array is enabled, so it is switched only when a
    // primitive differs from the one before.
    bool texArray = false;
    // Runs of primitives of one kind with nothing between them go to OpenGL
    // as one multi-draw: the same primitives in the same order, but one
    // transfer of their vertices instead of one per primitive (the software
    // renderers copy the client arrays on every call).
    GLenum batchMode = 0;
    std::vector<GLint>& firsts = DrawListFirsts;
    std::vector<GLsizei>& counts = DrawListCounts;
    firsts.clear();
    counts.clear();
    const TGLMultiDrawArrays multiDraw = MultiDrawArrays();
    // Draws the collected run under the current state and batchMode, then empties it. It therefore
    // has to run before either of them changes. A single primitive, or a context without
    // multi-draw, goes through glDrawArrays.
    const auto flush = [&] {
        if (firsts.empty()) return;
        if (firsts.size() > 1 && multiDraw) {
            multiDraw(batchMode, firsts.data(), counts.data(), GLsizei(firsts.size()));
        } else {
            for (size_t i = 0; i < firsts.size(); ++i) glDrawArrays(batchMode, firsts[i], counts[i]);
        }
        firsts.clear();
        counts.clear();
    };
    for (const TGLDrawCmd& c : aList.Get_Commands()) {
        // State commands must not affect primitives collected before them. Two triangle sets, a
        // colour and a third set become one multi-draw of two, the colour call, and a draw at the
        // next flush.
        if (c.Kind != gdc_Primitive) flush();
        switch (c.Kind) {
        case gdc_Primitive: {
            // Skipped before any flush, so a culled primitive does not split the run around it.
            if (DrawListCulling && OutsideVolume(clip, vertices, c.First, c.Count)) break;
            // Texture coordinates are read at the same indexes as the vertices, so a list that has
            // them needs one for each vertex its textured primitives use.
            const bool textured = c.Arg2 != 0 && !tex.empty();
            // Flushed while batchMode and the coordinate array still belong to the collected run.
            // For the first primitive the run is empty and this does nothing.
            if (textured != texArray || GLenum(c.Arg) != batchMode) flush();
            if (textured != texArray) {
                if (textured) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                texArray = textured;
            }
            batchMode = GLenum(c.Arg);
            firsts.push_back(GLint(c.First));
            counts.push_back(GLsizei(c.Count));
            break;
        }
        case gdc_Color: glColor4d(c.V[0], c.V[1], c.V[2], c.V[3]); break;
        case gdc_LineWidth: glLineWidth(GLfloat(c.V[0])); break;
        case gdc_PointSize: glPointSize(GLfloat(c.V[0])); break;
        case gdc_PolygonMode: glPolygonMode(GLFaces(c.Arg), GLPolygonModeOf(c.Arg2)); break;
        case gdc_Enable: glEnable(GLCapability(c.Arg)); break;
        case gdc_Disable: glDisable(GLCapability(c.Arg)); break;
        case gdc_CullFace: glCullFace(GLFaces(c.Arg)); break;
        // The command carries an index into the pool, not a texture name, so the pool must be
        // filled before the list is drawn for its textures to appear.
        case gdc_BindTexture: glBindTexture(GL_TEXTURE_2D, GLTextureName(int32_t(c.Arg))); break;
        case gdc_LoadName: glLoadName(c.Arg); break;
        case gdc_Text: GLTextXYZ(c.V[0], c.V[1], c.V[2], c.Arg, aList.Get_Texts().value(qsizetype(c.Arg2))); break;
        case gdc_DepthMask: glDepthMask(c.Arg != 0 ? GL_TRUE : GL_FALSE); break;
        }
    }
    // Draws the run still open when the commands end; this must precede the pop, which takes away
    // the vertex pointer.
    flush();
    glPopClientAttrib();
    GLClearFPUFlags();
}
