#pragma once

// The OpenGL drawing of the companion's room view: the room's faces and
// outlines, the speakers' cabinet boxes, the axes and the orientation
// cross, and picking through the selection buffer. Each works on the
// compatibility-profile context current on the calling thread.

#include "Roomcast_DrawGL_Control.h"

#include <cstdint>

namespace Roomcast {

/// Renders the scene over a client area w x h (pixels); without extents
/// the area is filled with aBackground instead.
void RoomcastGLRender(const TRoomcastDrawGLControl& aView, int32_t w, int32_t h, const T3Vector& aBackground);
/// The pick name of the nearest element drawn within 5 x 5 pixels around
/// (x, y), y counted from the bottom of the client area; 0 for none.
uint32_t RoomcastGLPick(const TRoomcastDrawGLControl& aView, int32_t w, int32_t h, int32_t x, int32_t y);
/// Draws one element (under its pick name); aSimple for picking.
void RoomcastGLDrawElement(const TRoomcastDrawElement& aElement, bool aSimple);

} // namespace Roomcast
