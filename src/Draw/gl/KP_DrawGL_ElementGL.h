#pragma once

// The OpenGL side of the draw elements: an element's draw list rendered in
// the current context, and the overlay figures of the 2D move views (the
// selection mark of an element, the selection rectangle's centre, rotation
// circle and side arrows). What they draw is computed by the elements
// (library Draw); these work on the context current on the calling thread
// (GUI thread only).

#include "KP_DrawGL_Element.h"

#include <cstdint>

class TGLDrawList;

/// Fills aList with the element's drawing (GlDraw) and renders it; the list
/// is the caller's, so that its storage serves every frame.
void GLDraw_Element(const TKPDrawElement& aElement, TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                    TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick);
/// The element's selection mark in overlay coordinates (pixel (x, y) at
/// (x, -y)): a blue square of half size 5, and for radiators, quads and
/// walls the arrow along the horizontal angle. Nothing unless selected.
void GLDraw_Selector(const TKPDrawElement& aElement);
/// The selection rectangle's star, rotation circle and side arrows at its
/// centre in overlay coordinates; nothing without a selection.
void GLDraw_Selector2D(const TKPDrawSelector& aSelector);
