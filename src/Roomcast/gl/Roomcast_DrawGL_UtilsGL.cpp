/*
 * Draws the room view with fixed-function OpenGL and finds the element at a point through
 * selection mode. Rendering and picking both go through RoomcastGLSetCamera and
 * RoomcastGLDrawElement, so a pick tests the same geometry that is shown. Each visible element
 * loads its pick name before its shapes, which needs an entry already pushed on the name stack.
 * Without a current context rendering does nothing and picking returns 0.
 */
#include "Roomcast_DrawGL_UtilsGL.h"

#include "W_OpenGLGL.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace Roomcast {

namespace {

void RoomcastGLColor(const TRoomcastColor& c) { glColor4d(c.r, c.g, c.b, c.a); }

void RoomcastGLQuad(const TQuadRec& q)
{
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) glVertex3d(q[i].x, q[i].y, q[i].z);
    glEnd();
}

// Culling goes by the order of a quad's corners, so reversing them hides the face. The polygon
// offset shifts the depth of filled faces against the outlines drawn later at the same place; its
// amount is taken from the current GL state.
void RoomcastGLFacesBegin()
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
}

void RoomcastGLFacesEnd()
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void RoomcastGLOutlines(const TQuadRec& q)
{
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 4; ++i) glVertex3d(q[i].x, q[i].y, q[i].z);
    glEnd();
}

void RoomcastGLDrawRoom(const TRoomcastDrawRoom& r)
{
    const bool sel = r.Get_IsSelected();
    RoomcastGLFacesBegin();
    for (size_t i = 0; i < r.Get_Quads().size(); ++i) {
        if (sel)
            glColor4d(0.82, 0.82, 0.82, 1);
        else
            RoomcastGLColor(r.Get_Colors()[i]);
        RoomcastGLQuad(r.Get_Quads()[i]);
    }
    RoomcastGLFacesEnd();
    glLineWidth(sel ? 3.5f : 1.5f);
    glColor4d(0.3, 0.3, 0.3, 1);
    for (const TQuadRec& q : r.Get_Quads()) RoomcastGLOutlines(q);
}

void RoomcastGLDrawSpeaker(const TRoomcastDrawSpeaker& s)
{
    const bool sel = s.Get_IsSelected();
    const TRoomcastColor body = RoomcastBodyColor(s.Get_SpeakerType());
    const TRoomcastColor front = RoomcastFrontColor(s.Get_SpeakerType());
    for (const TRoomcastPosRec& p : s.Get_Positions()) {
        // Face 0 of the box is the front and gets the front colour. All positions of one speaker
        // element are drawn under the same pick name.
        const std::array<TQuadRec, 6> box = Build_SpeakerBox(p, s.Get_SpeakerType());
        RoomcastGLFacesBegin();
        for (size_t i = 0; i < box.size(); ++i) {
            if (sel)
                glColor4d(0.82, 0.82, 0.82, 1);
            else
                RoomcastGLColor(i == 0 ? front : body);
            RoomcastGLQuad(box[i]);
        }
        RoomcastGLFacesEnd();
        glLineWidth(sel ? 3.0f : 1.5f);
        if (sel)
            glColor4d(0.8, 0.1, 0.1, 1);
        else
            glColor4d(0, 0, 0, 1);
        for (const TQuadRec& q : box) RoomcastGLOutlines(q);
    }
}

/// Projection of the view; with aPick narrowed to 5 x 5 pixels around it.
void RoomcastGLSetCamera(const TRoomcastProjection& p, const double* aPick)
{
    glViewport(p.Viewport.X, p.Viewport.Y, p.Viewport.W, p.Viewport.H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (aPick) {
        GLint vp[4] = {p.Viewport.X, p.Viewport.Y, p.Viewport.W, p.Viewport.H};
        // The pick matrix has to be multiplied in before glOrtho: it then acts on the projected
        // result and enlarges the small region around the point to the whole clip volume.
        gluPickMatrix(aPick[0], aPick[1], 5, 5, vp);
    }
    glOrtho(p.CenterX - p.HalfSize, p.CenterX + p.HalfSize, p.CenterY - p.HalfSize, p.CenterY + p.HalfSize, p.Near,
            p.Far);
    // The rotation is part of the projection matrix and the modelview matrix stays identity, so
    // vertices are passed in scene coordinates.
    glMultMatrixf(p.Rotation.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

void RoomcastGLDrawElement(const TRoomcastDrawElement& e, bool /*aSimple*/)
{
    // An invisible element is neither drawn nor pickable, since both paths pass here.
    if (!e.Get_IsVisible()) return;
    // Replaces the top of the name stack. GL ignores this outside selection mode, so rendering can
    // share the call.
    glLoadName(e.Get_Pickname());
    if (const auto* r = dynamic_cast<const TRoomcastDrawRoom*>(&e))
        RoomcastGLDrawRoom(*r);
    else if (const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(&e))
        RoomcastGLDrawSpeaker(*s);
}

void RoomcastGLRender(const TRoomcastDrawGLControl& aView, int32_t w, int32_t h, const T3Vector& aBackground)
{
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    if (!ctx) return;
    TGLFPUGuard fpu;
    TRoomcastProjection p;
    if (!aView.Get_Projection(w, h, p)) {
        glViewport(0, 0, w, h);
        glClearColor(float(aBackground.x), float(aBackground.y), float(aBackground.z), 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // A scene is cleared to white; aBackground serves the branch above.
    if (!GLActivateAndClear(ctx->surface(), ctx, T3Vector(1, 1, 1))) return;
    GLEnableSmoothing();
    // The lists are made for this one rendering and deleted at its end; a return added in between
    // must delete them too.
    const uint32_t font = GLCreateFontLists(-12, 0, QStringLiteral("Tahoma"));
    glRenderMode(GL_RENDER);
    RoomcastGLSetCamera(p, nullptr);
    glInitNames();
    glPushName(0);

    glLineWidth(1);
    // The axes are a twentieth of the largest dimension long: 1 for a dimension of 20.
    const double a = 0.05 * aView.Get_MaxDim();
    glBegin(GL_LINES);
    glColor4d(1, 0, 0, 0.4);
    glVertex3d(0, 0, 0);
    glVertex3d(a, 0, 0);
    glColor4d(0, 1, 0, 0.4);
    glVertex3d(0, 0, 0);
    glVertex3d(0, a, 0);
    glColor4d(0, 0, 1, 0.4);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, a);
    glEnd();

    for (const TRoomcastDrawElement* e : aView.Get_DrawElements()) RoomcastGLDrawElement(*e, false);
    GLDrawAxesCross(p.Rotation, font, T3Vector(0.5, 0.5, 0.5), p.Viewport, 0.05);
    glFlush();
    GLDeleteFontLists(font);
}

uint32_t RoomcastGLPick(const TRoomcastDrawGLControl& aView, int32_t w, int32_t h, int32_t x, int32_t y)
{
    TRoomcastProjection p;
    if (!QOpenGLContext::currentContext() || !aView.Get_Projection(w, h, p)) return 0;
    TGLFPUGuard fpu;
    // Room for 32 hit records of one name each. If the buffer overflows, glRenderMode returns -1,
    // the loop below does not run and the result is 0.
    std::vector<GLuint> buffer(128, 0);
    // The buffer must be set before selection mode is entered, and the name stack can be set up
    // only after that.
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    const double at[2] = {double(x), double(y)};
    RoomcastGLSetCamera(p, at);
    for (const TRoomcastDrawElement* e : aView.Get_DrawElements()) RoomcastGLDrawElement(*e, true);
    // Leaving selection mode is what returns the number of hit records.
    const GLint hits = glRenderMode(GL_RENDER);
    // the nearest hit by its mean depth, the first of equal ones
    uint32_t best = 0;
    double bestDepth = 0;
    size_t i = 0;
    for (GLint k = 0; k < hits && i + 3 <= buffer.size(); ++k) {
        const GLuint names = buffer[i];
        // A record holds the name count, the least and greatest depth, then the names. Depths 1000
        // and 3000 give a mean of 2000, which wins over a mean of 2500.
        const double depth = buffer[i + 1] / 2.0 + buffer[i + 2] / 2.0;
        if (names > 0 && i + 3 < buffer.size() && (best == 0 || depth < bestDepth)) {
            best = buffer[i + 3];
            bestDepth = depth;
        }
        // Skips the whole record, four entries when it has one name.
        i += 3 + names;
    }
    return best;
}

} // namespace Roomcast
