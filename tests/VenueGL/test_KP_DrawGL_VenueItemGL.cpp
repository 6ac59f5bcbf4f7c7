// A plane with a picture drawn in a real context: the picture lies on the
// plane corner for corner, in its own colours (half transparent when
// blended), and its texture and environment are released after the frame.
#include "GLTestContext.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_DrawGL_VenueItemGL.h"
#include "KP_VenueItemQuad.h"
#include "W_OpenGL.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace {

/// A picture of four coloured quarters.
QImage QuarterPicture()
{
    QImage img(8, 8, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 4, 4, QColor(255, 0, 0));
    p.fillRect(4, 0, 4, 4, QColor(0, 255, 0));
    p.fillRect(0, 4, 4, 4, QColor(0, 0, 255));
    p.fillRect(4, 4, 4, 4, QColor(255, 255, 0));
    return img;
}

/// The frame pixel at plane position (u, v) along P1-P2 and P1-P4.
QPoint PixelAt(const TQuadRec& q, double u, double v)
{
    const double x = q.P1.x + u * (q.P2.x - q.P1.x) + v * (q.P4.x - q.P1.x);
    const double y = q.P1.y + u * (q.P2.y - q.P1.y) + v * (q.P4.y - q.P1.y);
    return {int(x), int(y)};
}

void ExpectColor(const QColor& aSeen, const QColor& aWanted, const char* aWhere)
{
    EXPECT_NEAR(aSeen.red(), aWanted.red(), 3) << aWhere;
    EXPECT_NEAR(aSeen.green(), aWanted.green(), 3) << aWhere;
    EXPECT_NEAR(aSeen.blue(), aWanted.blue(), 3) << aWhere;
}

class VenuePictureGL : public TGLTestContext
{
};

struct TPictureCase
{
    const char* Name;
    bool Blend;
    int32_t PoolNames; ///< texture names reserved in the pool before drawing
};

TEST_F(VenuePictureGL, PictureLiesOnThePlaneAndIsReleased)
{
    const TPictureCase cases[] = {
        {"decal, default texture", false, 0},
        {"blended, default texture", true, 0},
        {"decal, name of the pool", false, GLMaxTextureNames},
        {"blended, name of the pool", true, GLMaxTextureNames},
    };
    for (const TPictureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GLReserveTextureNames(c.PoolNames);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); // an opaque frame, as the view's has no alpha

        TKPVenueItemQuad quad(T3VectorVector{{8, 8, 0}, {56, 8, 0}, {56, 56, 0}, {8, 56, 0}}, kpa_NoAudience, 0,
                              QStringLiteral("Q"), false);
        TKPVenuePicCtrlRec rec;
        rec.Blend = c.Blend;
        rec.Sides = vps_Both;
        const QImage picture = QuarterPicture();
        quad.Picture_SetParam_Form(&picture, rec, QStringLiteral("quarters.png"));
        ASSERT_TRUE(quad.Has_Picture());
        TGLDrawList list;
        GLDraw_VenueItem(*quad.Get_VenueDrawElement(), list, 0, TKPShowSet{}, dvt_3D, false, false);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        // the stored picture's bottom row lies along P1-P2, its left column along P1-P4
        const QImage& stored = *quad.Get_Bitmap();
        const QImage img = Picture();
        const TQuadRec q = quad.Get_Quad();
        const struct
        {
            double u, v;
            QPoint texel;
            const char* where;
        } probes[] = {
            {0.25, 0.25, {1, stored.height() - 2}, "near P1"},
            {0.75, 0.25, {stored.width() - 2, stored.height() - 2}, "near P2"},
            {0.75, 0.75, {stored.width() - 2, 1}, "near P3"},
            {0.25, 0.75, {1, 1}, "near P4"},
        };
        for (const auto& p : probes) {
            QColor want = stored.pixelColor(p.texel);
            if (c.Blend) // half the picture's colour over the white background
                want = QColor((want.red() + 255) / 2, (want.green() + 255) / 2, (want.blue() + 255) / 2);
            ExpectColor(img.pixelColor(PixelAt(q, p.u, p.v)), want, p.where);
        }

        // released: empty texture, nothing bound, decal environment
        GLint bound = -1, mode = 0, width = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        glBindTexture(GL_TEXTURE_2D, GLTextureName(VenuePictureTexturePoolIndex));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(bound, 0);
        EXPECT_EQ(mode, GL_DECAL);
        EXPECT_EQ(width, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_BLEND);
        GLReserveTextureNames(0);
    }
}

} // namespace
