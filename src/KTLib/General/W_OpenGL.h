#pragma once

// OpenGL 1.x helpers around the drawing of the 3D views: the floating-point
// guard while the driver runs, surface formats and rendering contexts, making
// a context current and clearing it, blending and smoothing, bitmap-font
// display lists and text, colours and vertices from the library's vector
// records, 2D markers, arrows and circles for an orthographic overlay, the
// orientation cross, a square viewport, turning a window pixel into a 3D
// point, the OpenGL and GLU versions, and bitmaps as RGB texture buffers.
//
// Unless said otherwise the helpers work on the context current on the
// calling thread, which must be a compatibility-profile context.

#include "W_Utils.h"

#include <QByteArray>
#include <QString>
#include <QSurfaceFormat>

#include <array>
#include <cstdint>
#include <memory>

class QImage;
class QOpenGLContext;
class QSurface;

/// A 4 x 4 matrix of 16 single-precision values in OpenGL's memory order
/// (column by column).
using TGLMatrixf4 = std::array<float, 16>;

/// The five points of an arrow of size s along +x: shaft start (0, 0) and end
/// (s - h, 0), the head's base corners (s - h, c) and (s - h, -c), the tip (s, 0).
using TGLArrowShape = std::array<T2Vector, 5>;

/// The most texture names the unit's pool holds.
inline constexpr int32_t GLMaxTextureNames = 11;

// ---------------------------------------------------------------- floating-point guard

/// True when none of the floating-point exception flags in aMask (FE_* bits
/// of <cfenv>) is raised; then clears all flags.
bool GLCheckResetSSEFlags(int aMask);
/// Masks all floating-point exceptions and clears the flags while OpenGL
/// runs. Calls nest: only the outermost GLRestoreFPUExceptions restores the
/// environment that the outermost GLMaskFPUExceptions found.
void GLMaskFPUExceptions();
/// Restores the floating-point environment (with all flags cleared).
void GLRestoreFPUExceptions();
/// Clears the floating-point exception flags that a driver call may leave.
void GLClearFPUFlags();

/// Masks exceptions for its lifetime.
class TGLFPUGuard
{
public:
    TGLFPUGuard() { GLMaskFPUExceptions(); }
    ~TGLFPUGuard() { GLRestoreFPUExceptions(); }
    TGLFPUGuard(const TGLFPUGuard&) = delete;
    TGLFPUGuard& operator=(const TGLFPUGuard&) = delete;
};

// ---------------------------------------------------------------- contexts

/// The surface format requested for a window (double-buffered when asked) or
/// for an off-screen picture (single-buffered): 8 bits for each of red, green
/// and blue, no alpha, 16 depth bits, 8 stencil bits, compatibility profile.
QSurfaceFormat GLRequestedFormat(bool aForBitmap, bool aDoubleBuffered);
/// Gives a surface that is not yet created the requested format and creates
/// it; a surface that exists keeps its format. Returns the surface's actual
/// format. Raises Exception when the surface cannot be created.
QSurfaceFormat GLSetPixelFormat(QSurface* aDC, bool aForBitmap, bool aDoubleBuffered);
/// A rendering context for a window surface; null when OpenGL is not
/// available or the driver gives no context.
std::unique_ptr<QOpenGLContext> GLCreateContextWindow(QSurface* aDC, bool aDoubleBuffered);
/// The same for an off-screen surface, never double-buffered.
std::unique_ptr<QOpenGLContext> GLCreateContextBitmap(QSurface* aDC);
/// Makes the context current on the surface (kept when it already is), then
/// clears colour, depth and stencil buffers to the background colour (red,
/// green, blue 0..1) with depth 1 and stencil 0, and sets the depth test
/// (less-or-equal) and a polygon offset of 1, 1. False when the context
/// cannot be made current (nothing is drawn then).
bool GLActivateAndClear(QSurface* aDC, QOpenGLContext* aRC, const T3Vector& aBkColor);
/// Makes no context current.
void GLDeactivate(QSurface* aDC);
/// Alpha blending (source alpha, one minus source alpha), nicest line
/// smoothing, line and point smoothing.
void GLEnableSmoothing();

// ---------------------------------------------------------------- fonts and text

/// 256 display lists, one per character code 0..255 of the Windows-1252 code
/// page, each drawing that glyph as a bitmap at the raster position and
/// moving it on by the glyph's advance. aHeight < 0: character height in
/// pixels; > 0: cell height; 0: the default size. Style bits: 1 bold, 2
/// italic, 4 underline. Returns the first list, 0 when no lists were made.
uint32_t GLCreateFontLists(int32_t aHeight, int32_t aStyleBits, const QString& aFaceName);
/// Deletes the 256 lists (nothing for base 0).
void GLDeleteFontLists(uint32_t aBase);
/// Writes the text at the raster position (x, y, z) with the font lists;
/// nothing, and no state changed, for base 0.
void GLTextXYZ(double x, double y, double z, uint32_t aBase, const QString& aText);
void GLText(const T3Vector& p, uint32_t aBase, const QString& aText);
/// The text in the Windows-1252 code page; characters outside it become '?'.
QByteArray GLTextToAnsi(const QString& aText);

// ---------------------------------------------------------------- colours and vertices

void GLColor(const T3Vector& aColor, double aAlpha);
void GLColorTColor(uint32_t aColor, double aAlpha);
void GLColorGrey(double aLevel, double aAlpha);
/// A Windows-style colour (system colours resolved) as red, green, blue 0..1.
T3Vector ColorTo3Vector(uint32_t aColor);
T3Vector RGBTo3Vector(uint8_t r, uint8_t g, uint8_t b);
/// Each component times the factor, limited to 0..1.
void ScaleColor3Vector(double aFactor, T3Vector& aColor);
void GLVertex(const T3Vector& p);
void GLVertexXYZ(double x, double y, double z);
void GLVertexSum(const T3Vector& p, const T3Vector& d);
void GLVertexPair(const T3Vector& p1, const T3Vector& p2);
void GLVertexLine(const TLineRec& l);
void GLVertexTri(const TTriRec& t);
void GLVertexQuad(const TQuadRec& q);
/// sqrt(x² + z²): y is the vertical axis of the 3D scene.
double Vector3HorizDist(const T3Vector& v);
double Vector3VertDist(const T3Vector& v);

// ---------------------------------------------------------------- 2D overlay figures

/// Dotted outline (stipple factor 9, pattern 0x5555); nothing without width or height.
void GLRectDotted(double x1, double y1, double x2, double y2);
void GLSquareMarker(double aHalf, const T2Vector& c);
void GLStarMarker(double aHalf, const T2Vector& c);
/// n vertices on the circle, a line loop for mode 1, else a filled polygon;
/// nothing for n below 1.
void GLCircle2D(double r, const T2Vector& c, int32_t aMode, int32_t n);
/// A line with a triangular head of size a ending at aTo; nothing for zero length.
void GLArrow2D(const T2Vector& aFrom, const T2Vector& aTo, double a);
TGLArrowShape GLArrowShapePoints(double s);
/// The shape turned counter-clockwise by the angle (degrees) and moved to the position.
void GLArrowShape(const TGLArrowShape& aShape, double aAngle, const T2Vector& aPos);
/// Four arrows at the vertical centre of the rectangle's left and right
/// edges, tilted 20 degrees from the vertical towards the inside.
void GLSideArrows(double x1, double y1, double x2, double y2, double aSize);

// ---------------------------------------------------------------- orientation cross

/// The matrix that OpenGL applies as Rx(a) · Ry(b) · Rz(c) (angles in degrees).
TGLMatrixf4 EulerToGLMatrix(const T3Vector& aAngles);
void GLDrawAxesLines(const T3Vector& aOrigin, double aLength);
void GLDrawAxesLabels(uint32_t aBase, const T3Vector& aColor, const T3Vector& aOrigin, double aLength);
/// The labelled cross in an orthographic projection of its own, near the
/// lower-left corner of the visible part of the viewport.
void GLDrawAxesCross(const TGLMatrixf4& aMatrix, uint32_t aBase, const T3Vector& aColor, const TRectRec& aViewport,
                     double aSize);

// ---------------------------------------------------------------- viewport, picking, read-back

/// The square of side max(w, h) centred over the client area.
TRectRec GLSquareViewport(int32_t w, int32_t h);
/// The 3D point under a window pixel (y counted from the bottom), from the
/// matrices in force and the stored depth; false (point unchanged) when
/// OpenGL reports an error or the matrices cannot be inverted.
bool GLUnProjectPixel(int32_t x, int32_t y, T3Vector& aPoint);
/// OpenGL and GLU versions read through a temporary context; zeros when
/// OpenGL is not available.
void GLGetVersions(int32_t& aGLMajor, int32_t& aGLMinor, int32_t& aGLUMajor, int32_t& aGLUMinor);
/// "4.6.0 vendor" gives 4, 6; any text without digits around a dot gives 0, 0.
void GLSplitVersionString(const QString& aText, int32_t& aMajor, int32_t& aMinor);
/// The picture as rows of red, green, blue bytes from the bottom row up,
/// each row padded to a multiple of 4 bytes; empty for an empty picture.
QByteArray GLBitmapToRGB(const QImage& aBitmap);

// ---------------------------------------------------------------- texture pool

/// Deletes the names of the pool and, for n > 0, generates min(n, 11) new
/// ones in the current context; nothing when OpenGL is not available.
void GLReserveTextureNames(int32_t n);
int32_t GLTextureNameCount();
/// Name i of the pool; 0 outside the pool.
uint32_t GLTextureName(int32_t i);
