/*
 * Renders an element through a draw list the caller supplies, and draws the selection marks of the
 * 2D views directly. The marks are computed in pixels with y downwards, so both selector functions
 * negate y to match the projection DrawGLSet2D sets up.
 */
#include "KP_DrawGL_ElementGL.h"

#include "KP_DrawGL_Utils.h"
#include "KP_DrawGL_UtilsGL.h"
#include "W_OpenGL.h"
#include "W_OpenGLGL.h"
#include "W_ProcsCanvas.h"

#include <GL/gl.h>

void GLDraw_Element(const TKPDrawElement& aElement, TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                    TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick)
{
    // The list is reused between calls, so what an earlier element left in it has to go first.
    aList.Clear();
    aElement.GlDraw(aList, aGLFontList, aShowSet, aDrawViewType, aSimple, aPick);
    GLDrawList(aList);
}

void GLDraw_Selector(const TKPDrawElement& aElement)
{
    const TKPSelectorMarkRec m = aElement.Get_SelectorMark();
    if (!m.Show) return;
    // A mark at pixel (30, 40) is drawn at (30, -40).
    const T2Vector pos{m.Pos.x, -m.Pos.y};
    GLColorTColor(m.MarkColor, 1);
    glLineWidth(1);
    GLSquareMarker(5, pos);
    if (!m.HasArrow) return;
    GLColorTColor(m.ArrowColor, 1);
    GLArrow2D(pos, {m.ArrowTip.x, -m.ArrowTip.y}, 7);
}

void GLDraw_Selector2D(const TKPDrawSelector& aSelector)
{
    if (!aSelector.HasSelected()) return;
    const T2Vector c{aSelector.Get_CenterPos().x, -aSelector.Get_CenterPos().y};
    glLineWidth(2);
    GLColorGrey(0.5, 1);
    GLStarMarker(5, c);
    glLineWidth(1);
    GLColorGrey(0.5, 1);
    GLDrawRotationCircle(aSelector.Get_RotRadius(), c);
    glLineWidth(2);
    GLSetColor({0, 0, 1}, 1);
    const T4Vector r = RectAroundPoint2D(2.0 * aSelector.Get_RotRadius(), c);
    GLSideArrows(r.x0, r.x1, r.x2, r.x3, 25);
}
