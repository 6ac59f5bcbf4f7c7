#pragma once

// The OpenGL side of the venue planes' draw element: the plane's picture
// loaded as the texture its draw list binds, and the element drawn with it.
// What is drawn is computed by the element (library Venue); these work on
// the context current on the calling thread (GUI thread only).

#include "KP_DrawGL_Element.h"

#include <cstdint>

class TGLDrawList;
class TKPDrawGL_VenueItem;
class TKPVenueItemBase;

/// Loads the plane's picture into the texture of the pool slot that its draw
/// list binds (VenuePictureTexturePoolIndex; while the pool holds no name
/// there, the context's default texture): rows as 24-bit RGB, edges clamped,
/// linear filtering, scaled down only when larger than the context allows.
/// The texture environment is set for the picture's look: a blended picture
/// modulates the list's white at opacity 0.5, so that it shows in its own
/// colours half transparent over the plane; otherwise decal over opaque
/// white. False, and nothing changed, when the plane has no picture.
bool GLLoad_VenuePicture(const TKPVenueItemBase& aItem);
/// Empties the picture's texture, unbinds it and gives the texture
/// environment back its decal mode (the mode of the view's other textures).
void GLRelease_VenuePicture();
/// Fills aList with the element's drawing (GlDraw) and renders it; when the
/// list binds the picture's texture the picture is loaded before and
/// released after, in every case. The list is the caller's, so that its
/// storage serves every frame.
void GLDraw_VenueItem(const TKPDrawGL_VenueItem& aElement, TGLDrawList& aList, uint32_t aGLFontList,
                      TKPShowSet aShowSet, TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick);
