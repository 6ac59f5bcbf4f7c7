// A drawn cabinet and the overlay marks of the move views rendered in a real
// context (one unit per pixel, looking down the z axis).
#include "KP_DrawGL_ElementGL.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_DrawGL_UtilsGL.h"
#include "KP_Prototype_Items.h"
#include "W_OpenGL.h"

#include "GLTestContext.h"
#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

class TSystem : public TKPSimBaseItem
{
public:
    TSystem() : TKPSimBaseItem(it_System) {}
    TKPPosRec Get_Position() const override { return Pos; }
    TKPPosRec Pos;
};

/// A cabinet 30 wide and 10 deep, standing on its system position.
class TCabinet : public TKPDrawSpeakerBase
{
public:
    TCabinet(TObject* aHost, TKPProtoSpeaker* aProto) : TKPDrawSpeakerBase(aHost, aProto, nullptr) {}
    void Calc_Vertices() override
    {
        CabinetBoxVertices(FProtoSpeaker->FCabinet.Dim, {}, 5, FVertices);
        TKPDrawSpeakerBase::Calc_Vertices();
    }
    void GlDraw(TGLDrawList& aList, uint32_t aFont, TKPShowSet aShowSet, TKPDrawViewTypes, bool aSimple,
                bool) const override
    {
        GLDraw_Speaker(aList, aFont, aShowSet, false, aSimple);
    }
};

} // namespace

using TKPDrawElementGL = TGLTestContext;

TEST_F(TKPDrawElementGL, CabinetOutlineAndTexturedBoxLandOnTheirPixels)
{
    const TGlobalGuard skeleton(ShowSpeakerSkeleton, false);
    TKPProtoSpeaker proto(kpd_LynArraySpeaker, "Box", "Box", "Box", slst_Orva1);
    proto.FCabinet.Dim = {30, 20, 10};
    TSystem sys;
    sys.Pos.P = {40, 32, 0};
    TCabinet cab(&sys, &proto);
    cab.Calc_Vertices();
    TGLDrawList list;
    GLDraw_Element(cab, list, 0, {}, dvt_3D, true, false);
    QImage img = Picture();
    EXPECT_TRUE(InkNear(img, 40, 17));   // front corners at x = 40, y = 32 -+ 15
    EXPECT_TRUE(InkNear(img, 30, 47));   // back corners at x = 30
    EXPECT_EQ(InkCount(img, QRect(0, 0, 25, 64)), 0);
    EXPECT_EQ(InkCount(img, QRect(45, 0, 19, 64)), 0);

    glClear(GL_COLOR_BUFFER_BIT);
    GLCreateTextures();
    GLDraw_Element(cab, list, 0, {}, dvt_3D, false, false);
    GLFreeTextures();
    img = Picture();
    EXPECT_GT(InkCount(img, QRect(31, 18, 9, 28)), 100); // the textured sides seen from above
    EXPECT_EQ(InkCount(img, QRect(0, 0, 25, 64)), 0);
}

TEST_F(TKPDrawElementGL, SelectionMarkAndSelectorOverlay)
{
    TSystem sys;
    TKPDrawElement e(&sys);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, N, -N, 0, -1, 1); // overlay coordinates: pixel (x, y) at (x, -y)
    glMatrixMode(GL_MODELVIEW);
    e.Set_PixelPos(kpk_xy, {20, 20}, {0, 0}, {1, 1});
    GLDraw_Selector(e);
    EXPECT_EQ(InkCount(Picture()), 0); // not selected
    sys.Set_IsSelected(true);
    GLDraw_Selector(e);
    QImage img = Picture();
    EXPECT_TRUE(InkNear(img, 25, N - 20)); // the square of half size 5
    EXPECT_TRUE(InkNear(img, 50, N - 20)); // the arrow along +x (A.b = 0), 50 pixels long

    glClear(GL_COLOR_BUFFER_BIT);
    TKPDrawSelector s;
    GLDraw_Selector2D(s);
    EXPECT_EQ(InkCount(Picture()), 0);
    s.SetRect({22, 22, 42, 42}, true);
    GLDraw_Selector2D(s);
    EXPECT_GT(InkCount(Picture()), 0);
}
