#pragma once

// The OpenGL 1.x calls around the drawing of the 3D views: surface formats
// and rendering contexts, making a context current and clearing it, blending
// and smoothing, bitmap-font display lists and text, colours and vertices
// from the library's vector records, 2D markers, arrows and circles for an
// orthographic overlay, the orientation cross, turning a window pixel into a
// 3D point, the OpenGL and GLU versions, the texture pool, and the renderer
// of draw lists. What needs no context (the floating-point guard, colour
// conversions, shapes, the draw list itself) is W_OpenGL's.
//
// Unless said otherwise the helpers work on the context current on the
// calling thread, which must be a compatibility-profile context.

#include "W_OpenGL.h"

#include <QString>
#include <QSurfaceFormat>

#include <cstdint>
#include <functional>
#include <memory>

class QImage;
class QOpenGLContext;
class QSurface;

/// The most texture names the unit's pool holds.
inline constexpr int32_t GLMaxTextureNames = 11;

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
/// Alpha blending of the colours (source alpha, one minus source alpha)
/// that leaves the frame's alpha as it is, nicest line smoothing, line and
/// point smoothing.
void GLEnableSmoothing();
/// Renders into a picture of aImage's size: on the context current on the
/// calling thread, a frame buffer with depth and stencil and without alpha
/// (blended planes would otherwise leave their opacity in the picture) is
/// bound, aDraw draws the frame, and aImage receives it (RGB32). False, and
/// aImage kept, when the frame buffer cannot be made or bound.
bool GLRenderToImage(QImage& aImage, const std::function<void()>& aDraw);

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

// ---------------------------------------------------------------- colours and vertices

void GLColor(const T3Vector& aColor, double aAlpha);
void GLColorTColor(uint32_t aColor, double aAlpha);
void GLColorGrey(double aLevel, double aAlpha);
void GLVertex(const T3Vector& p);
void GLVertexXYZ(double x, double y, double z);
void GLVertexSum(const T3Vector& p, const T3Vector& d);
void GLVertexPair(const T3Vector& p1, const T3Vector& p2);
void GLVertexLine(const TLineRec& l);
void GLVertexTri(const TTriRec& t);
void GLVertexQuad(const TQuadRec& q);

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
/// The shape turned counter-clockwise by the angle (degrees) and moved to the position.
void GLArrowShape(const TGLArrowShape& aShape, double aAngle, const T2Vector& aPos);
/// Four arrows at the vertical centre of the rectangle's left and right
/// edges, tilted 20 degrees from the vertical towards the inside.
void GLSideArrows(double x1, double y1, double x2, double y2, double aSize);

// ---------------------------------------------------------------- orientation cross

void GLDrawAxesLines(const T3Vector& aOrigin, double aLength);
void GLDrawAxesLabels(uint32_t aBase, const T3Vector& aColor, const T3Vector& aOrigin, double aLength);
/// The labelled cross in an orthographic projection of its own, near the
/// lower-left corner of the visible part of the viewport.
void GLDrawAxesCross(const TGLMatrixf4& aMatrix, uint32_t aBase, const T3Vector& aColor, const TRectRec& aViewport,
                     double aSize);

// ---------------------------------------------------------------- picking, versions

/// The 3D point under a window pixel (y counted from the bottom), from the
/// matrices in force and the stored depth; false (point unchanged) when
/// OpenGL reports an error or the matrices cannot be inverted.
bool GLUnProjectPixel(int32_t x, int32_t y, T3Vector& aPoint);
/// The line of sight through a window pixel (y counted from the bottom):
/// its points on the near and the far plane of the matrices in force; false
/// when OpenGL reports an error or the matrices cannot be inverted.
bool GLUnProjectRay(int32_t x, int32_t y, T3Vector& aNear, T3Vector& aFar);
/// OpenGL and GLU versions read through a temporary context; zeros when
/// OpenGL is not available.
void GLGetVersions(int32_t& aGLMajor, int32_t& aGLMinor, int32_t& aGLUMajor, int32_t& aGLUMinor);

// ---------------------------------------------------------------- texture pool

/// Deletes the names of the pool and, for n > 0, generates min(n, 11) new
/// ones in the current context; nothing when OpenGL is not available.
void GLReserveTextureNames(int32_t n);
int32_t GLTextureNameCount();
/// Name i of the pool; 0 outside the pool.
uint32_t GLTextureName(int32_t i);

// ---------------------------------------------------------------- draw lists

/// Issues the list's commands in order: primitives from vertex arrays (the
/// client state is restored afterwards), state calls as they stand, texture
/// pool indexes bound as GLTextureName gives them, texts through the font
/// lists. The state the list sets stays set.
void GLDrawList(const TGLDrawList& aList);
/// While set, GLDrawList leaves out every primitive whose vertices all lie
/// beyond one plane of the view volume of the matrices in force at the
/// list (a pick's small volume): it could neither show nor be hit. The
/// state the list sets is set all the same. Off by default.
void GLSetDrawListCulling(bool aOn);
