#pragma once

// The OpenGL calls of the 3D view's shared drawing: the current colour by the
// white-on-black rule, outline and fill styles, the eight textures in the
// current context and their binding, the rubber band, the rotation circle and
// the text lines in the view's corner. What they draw is computed by
// KP_DrawGL_Utils; these work on the context current on the calling thread
// (GUI thread only).

#include "KP_DrawGL_Utils.h"

#include <QString>

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------- colours and styles

/// Current colour := GLColorVec(aColor) with the opacity.
void GLSetColor(const T3Vector& aColor, double aOpacity);
/// Current colour := aColor with the opacity, never inverted.
void GLSetColorPlain(const T3Vector& aColor, double aOpacity);
/// Grey level (1 - level while white on black) with the opacity.
void GLSetGrey(double aLevel, double aOpacity);
/// Current colour := GLTColorVec with opacity 1, never inverted.
void GLSetTColor(bool aDarken, uint32_t aColor);
/// Line width and colour of GLCabinetOutlineStyle.
void GLSetCabinetOutlineStyle(bool aSelected);
/// Line width and colour of GLOutlineStyle.
void GLSetOutlineStyle(bool aHighlighted);
/// Current colour := GLAudienceFillColor (never inverted further).
void GLSetAudienceFillColor(bool aHighlighted, TKPAudienceTypes aAudienceType, uint32_t aColor, double aOpacity);

// ---------------------------------------------------------------- textures

/// In the current context: texturing on, eight texture names, decal
/// environment, for every index: clamped wrapping, nearest filtering, the
/// bitmap as level 0 RGB; texturing off. Nothing without a current context.
void GLCreateTextures();
/// Deletes the eight texture names.
void GLFreeTextures();
/// Binds ArrayFrontTexture(aSelected).
void GLBindArrayFrontTexture(bool aSelected);
/// Binds ArraySidesTexture(aSelected).
void GLBindArraySidesTexture(bool aSelected);
/// The texture name of an index (0 while no textures exist); an index of 8
/// or more raises EAssertionFailed.
uint32_t GLTextureName(TKPGLTextureTypes aIndex);

// ---------------------------------------------------------------- 2D overlays

/// The rubber band: FocusRectCorners, line width 1, red through GLColorVec, drawn dotted.
void GLDrawFocusRect(const TIntRect& aRect);
/// A closed loop through the 36 inner points and a short radial tick from
/// each to the point at 1.01 times the radius. Colour and width are the caller's.
void GLDrawRotationCircle(double aRadius, const T2Vector& aCentre);
/// Draws InfoTextLines in the text colour through GLColorVec with the font lists.
void GLDrawInfoTexts(uint32_t aGLFontList, TKPShowSet aShowSet, const QString& aLabelStr, const QString& aPosStr,
                     const QString& aLaserPointStr, const QString& aSPLPickStr);

struct TKPGLViewTransform;

/// The overlay's 2D projection: client pixel (px, py) at (px, -py); the
/// depth buffer is cleared.
void DrawGLSet2D(const TRectRec& aViewport);
/// Clears colour (r, g, b from 0 to 1) and depth.
void GLClearView(double r, double g, double b);
/// The view's camera on aViewport: the orthographic box turned by the
/// view's rotation, the model matrix plain; with aPickAt (x and y from the
/// bottom) a pick box of 5 x 5 pixels there in front of it.
void GLSetViewCamera(const TKPGLViewTransform& t, const TRectRec& aViewport, const double* aPickAt = nullptr);
/// Selection mode into aBuffer (its whole size), with one name on the stack.
void GLBeginSelection(std::vector<uint32_t>& aBuffer);
/// Back to rendering: the hits of the selection, -1 when the buffer was too
/// small (0 outside selection mode).
int32_t GLEndSelection();
/// The frame's commands sent off; errors of the frame dropped.
void GLFinishFrame();
