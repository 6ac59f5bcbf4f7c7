// The 3D view's window drawing a real scene under X (Xvfb with Mesa): a line
// array of the shipped catalogue above a floor plane appears where the
// camera puts it, an empty view shows its plain colour, pictures for the
// clipboard are laid out around the scene, the orientation cross shows its
// axes in red, green and blue, and the rotation cursor is installed.
#include "KP_DrawGLWidgets.h"

#include "DrawGLWidgetTestUtils.h"
#include "DrawTestSystem.h"
#include "KP_DrawGL_Utils.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_VenueItemQuad.h"
#include "Platform/CursorTable.h"
#include "ScreenshotImage.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QColor>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

/// A window of 400 x 300 with its context, showing the scene of the list.
class DrawGLWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run the window tests under xvfb-run";
        W = std::make_unique<TKPDrawGLControlWidget>(false);
        W->resize(400, 300);
        W->show();
        ASSERT_TRUE(WaitUntil([&] { return W->HasContext(); }, [] { QApplication::processEvents(); }))
            << "no OpenGL context";
    }

    /// One flown array of four cabinets at 8 m above a floor plane of 20 x 20 m.
    void BuildScene()
    {
        Array.Set_Cabinets(CatalogueSpeaker("K12"), {0, 2, 4, 6});
        Array.Pos.P = {0, 0, 8};
        Array.Build();
        Floor =
            std::make_unique<TKPVenueItemQuad>(T3VectorVector{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}},
                                               kpa_NoAudience, 0, QStringLiteral("Floor"), false);
        TList list;
        list.Add(Floor->Get_VenueDrawElement());
        list.Add(Array.Get_DrawElement());
        W->Get_View().Setup_DrawElements(&list);
    }

    TTestSystem Array;
    std::unique_ptr<TKPVenueItemQuad> Floor;
    std::unique_ptr<TKPDrawGLControlWidget> W;
};

} // namespace

TEST_F(DrawGLWindow, LineArrayAboveAFloorShowsWhereTheCameraPutsThem)
{
    BuildScene();
    QImage img(400, 300, QImage::Format_RGB32);
    ASSERT_TRUE(W->Draw_ToBitmap(img));
    ScreenshotImage(img, QStringLiteral("drawgl_scene"));

    TKPGLViewTransform t;
    ASSERT_TRUE(W->Get_View().Get_ViewTransform(400, 300, t));
    // the array hangs from its point downwards: probe a little below it
    const QPoint array = DrawGLScreenOf(t, {0.3, 0, 7.7});
    const QPoint floor = DrawGLScreenOf(t, {6, -6, 0});
    const QPoint floorCentre = DrawGLScreenOf(t, {0, 0, 0});
    ASSERT_TRUE(img.rect().contains(array));
    ASSERT_TRUE(img.rect().contains(floor));
    EXPECT_LT(array.y(), floorCentre.y()) << "the array is drawn above the floor";

    const QColor a = img.pixelColor(array), f = img.pixelColor(floor);
    EXPECT_FALSE(DrawGLIsWhite(a)) << "the array is drawn";
    EXPECT_FALSE(DrawGLIsWhite(f)) << "the floor is drawn";
    EXPECT_GT(std::abs(a.red() - f.red()) + std::abs(a.green() - f.green()) + std::abs(a.blue() - f.blue()), 30)
        << "the array's pixel is the array's, not the floor's";
    // the picture shows what the window shows
    const QImage window = W->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ScreenshotImage(window, QStringLiteral("drawgl_window"));
    ASSERT_EQ(window.size(), img.size());
    for (QPoint p : {array, floor}) {
        const QColor w = window.pixelColor(p), b = img.pixelColor(p);
        EXPECT_LE(std::abs(w.red() - b.red()) + std::abs(w.green() - b.green()) + std::abs(w.blue() - b.blue()), 6);
    }

    // the corners above the scene: the white background
    EXPECT_TRUE(DrawGLIsWhite(img.pixelColor(5, 5)));
    EXPECT_TRUE(DrawGLIsWhite(img.pixelColor(394, 5)));

    // from the top the array hides the floor's centre, and the floor fills the
    // square's middle
    W->Get_View().Set_VenueViewType(vvt_Top);
    ASSERT_TRUE(W->Draw_ToBitmap(img));
    ASSERT_TRUE(W->Get_View().Get_ViewTransform(400, 300, t));
    const QColor top = img.pixelColor(DrawGLScreenOf(t, {0.2, 0, 8}));
    const QColor floorTop = img.pixelColor(DrawGLScreenOf(t, {6, 6, 0}));
    EXPECT_FALSE(DrawGLIsWhite(top));
    EXPECT_FALSE(DrawGLIsWhite(floorTop));
    EXPECT_NE(top, floorTop);
}

TEST_F(DrawGLWindow, WithoutSceneSizeTheViewShowsItsPlainColour)
{
    QImage img(120, 80, QImage::Format_RGB32);
    ASSERT_TRUE(W->Draw_ToBitmap(img));
    const QColor plain = W->palette().color(W->backgroundRole());
    for (QPoint p : {QPoint(0, 0), QPoint(60, 40), QPoint(119, 79)}) EXPECT_EQ(img.pixelColor(p), plain);
}

TEST_F(DrawGLWindow, ClipboardPictureHoldsTheSceneAndTheLegends)
{
    BuildScene();
    W->resize(600, 400);
    QImage legend(80, 300, QImage::Format_RGB32), header(120, 20, QImage::Format_RGB32),
        param(100, 60, QImage::Format_RGB32), total;
    legend.fill(Qt::red);
    header.fill(Qt::green);
    param.fill(Qt::blue);
    ASSERT_TRUE(W->DrawForClipboard(2, legend, header, param, total));
    EXPECT_EQ(total.size(), QSize(1360, 1200));
    EXPECT_EQ(total.pixelColor(1220 + 5, 20 + 5), QColor(Qt::green));
    EXPECT_EQ(total.pixelColor(1240 + 5, 60 + 5), QColor(Qt::red));
    EXPECT_EQ(total.pixelColor(1220 + 5, 380 + 5), QColor(Qt::blue));
    EXPECT_EQ(total.pixelColor(1210, 5),
              QColor(Qt::white)); // the gap beside the scene
    // the scene fills its square: the floor's centre lies in its middle
    TKPGLViewTransform t;
    ASSERT_TRUE(W->Get_View().Get_ViewTransform(1200, 1200, t));
    EXPECT_FALSE(DrawGLIsWhite(total.pixelColor(DrawGLScreenOf(t, {6, -6, 0}))));
}

TEST_F(DrawGLWindow, NearestOfAHundredOverlappingPlanesIsPicked)
{
    // a hundred floors stacked 0.1 m apart, the highest one in the middle of the list
    std::vector<std::unique_ptr<TKPVenueItemQuad>> planes;
    TList list;
    for (int i = 0; i < 100; ++i) {
        const double z = i == 37 ? 10.0 : 0.1 * (i % 50);
        planes.push_back(
            std::make_unique<TKPVenueItemQuad>(T3VectorVector{{-5, -5, z}, {5, -5, z}, {5, 5, z}, {-5, 5, z}},
                                               kpa_NoAudience, 0, QStringLiteral("Level"), false));
        list.Add(planes.back()->Get_VenueDrawElement());
    }
    W->Get_View().Setup_DrawElements(&list);
    W->Get_View().Set_VenueViewType(vvt_Top); // looking down: the highest plane is the nearest
    uint32_t name = 0;
    ASSERT_TRUE(W->Pick({200, 150}, false, name));
    EXPECT_EQ(name, planes[37]->Get_VenueDrawElement()->Get_Pickname());
    // the one picked is selected
    EXPECT_EQ(W->Pick_AndSelect({200, 150}, false), planes[37]->Get_VenueDrawElement());
    EXPECT_TRUE(planes[37]->Get_VenueDrawElement()->Get_IsSelected());
    // beside the planes nothing is hit
    EXPECT_FALSE(W->Pick({2, 2}, false, name));
    W->Get_View().Setup_DrawElements(nullptr);
}

TEST_F(DrawGLWindow, SystemWinsAPickOverANearerVenuePlane)
{
    BuildScene();
    // a ceiling above the array, nearer than the array when looking down
    TKPVenueItemQuad ceiling(T3VectorVector{{-10, -10, 12}, {10, -10, 12}, {10, 10, 12}, {-10, 10, 12}}, kpa_NoAudience,
                             0, QStringLiteral("Ceiling"), false);
    TList list;
    list.Add(ceiling.Get_VenueDrawElement());
    list.Add(Floor->Get_VenueDrawElement());
    list.Add(Array.Get_DrawElement());
    W->Get_View().Setup_DrawElements(&list);
    W->Get_View().Set_VenueViewType(vvt_Top);
    TKPGLViewTransform t;
    ASSERT_TRUE(W->Get_View().Get_ViewTransform(400, 300, t));
    uint32_t name = 0;
    ASSERT_TRUE(W->Pick(DrawGLScreenOf(t, {0.2, 0, 8}), false, name));
    EXPECT_EQ(name, Array.Get_DrawElement()->Get_Pickname());
    // away from the array the ceiling, the nearest plane, is picked
    ASSERT_TRUE(W->Pick(DrawGLScreenOf(t, {6, 6, 0}), false, name));
    EXPECT_EQ(name, ceiling.Get_VenueDrawElement()->Get_Pickname());
    // in the venue move view only planes are picked
    W->Get_View().Set_DrawViewType(dvt_MoveVenue);
    ASSERT_TRUE(W->Pick(DrawGLScreenOf(t, {0.2, 0, 8}), false, name));
    EXPECT_EQ(name, ceiling.Get_VenueDrawElement()->Get_Pickname());
    W->Get_View().Setup_DrawElements(nullptr);
}

namespace {

/// How clearly the pixels around p show the colour channel (0 red, 1 green,
/// 2 blue): the best of that channel less the larger of the others.
int DrawGLChannelLead(const QImage& img, QPoint p, int aChannel)
{
    int best = -255;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (!img.rect().contains(q)) continue;
            const QColor c = img.pixelColor(q);
            const int ch[3] = {c.red(), c.green(), c.blue()};
            best = std::max(best, ch[aChannel] - std::max(ch[(aChannel + 1) % 3], ch[(aChannel + 2) % 3]));
        }
    return best;
}

} // namespace

TEST_F(DrawGLWindow, OrientationCrossShowsItsAxesInRedGreenAndBlue)
{
    // the scene's textured cabinets and filled planes are drawn before the cross
    BuildScene();
    TKPGLViewTransform t;
    ASSERT_TRUE(W->Get_View().Get_ViewTransform(400, 300, t));
    QImage img(400, 300, QImage::Format_RGB32);
    ASSERT_TRUE(W->Draw_ToBitmap(img));
    // the window as it is composed with the widgets around it: a frame that
    // is not opaque throughout shows other colours there than it holds
    const QImage window = W->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ScreenshotImage(window, QStringLiteral("drawgl_cross"));
    // planes drawn half transparent keep their colour in the window too
    const QPoint floor = DrawGLScreenOf(t, {6, -6, 0});
    const QColor fw = window.pixelColor(floor), fb = img.pixelColor(floor);
    EXPECT_LE(std::abs(fw.red() - fb.red()) + std::abs(fw.green() - fb.green()) + std::abs(fw.blue() - fb.blue()), 6);

    // the cross stands in the lower left corner, 5.5 % of the square's side
    // from both edges, its axes 5 % of the side long, turned with the view
    const double side = t.Viewport.W;
    const QPointF origin(0.055 * side, 300 - 0.055 * side);
    struct Case
    {
        const char* Name;
        int Axis;
    };
    const Case cases[] = {{"x axis red", 0}, {"y axis green", 1}, {"z axis blue", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPointF dir(t.Rotation[size_t(4 * c.Axis)] * 0.05 * side,
                          -t.Rotation[size_t(4 * c.Axis + 1)] * 0.05 * side);
        ASSERT_GT(std::hypot(dir.x(), dir.y()), 8) << "the axis is seen from the side";
        const QPoint mid = (origin + 0.55 * dir).toPoint();
        EXPECT_GT(DrawGLChannelLead(img, mid, c.Axis), 80) << "in the picture at " << mid.x() << ", " << mid.y();
        EXPECT_GT(DrawGLChannelLead(window, mid, c.Axis), 80) << "in the window at " << mid.x() << ", " << mid.y();
    }
}

TEST(DrawGLCursor, RotationCursorIsInstalled)
{
    EnsureTestApp<QApplication>();
    InitializeDrawGLCursors();
    ASSERT_TRUE(HasScreenCursor(KPGL::crDrawGLRot));
    const QCursor c = ScreenCursor(KPGL::crDrawGLRot);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(c.hotSpot(), QPoint(15, 15));
}
