// The 3D view without its window: the scene size, zoom and pan, the camera
// and pixel conversion, the presets and view types with the 3D angles kept
// through the top views, the view record, the texts of the selection, the
// drawing order and axes, the picture layouts and the stream block.
#include "KP_DrawGL.h"

#include "DrawGLViewTestUtils.h"
#include "GlobalGuard.h"
#include "KP_Common.h"
#include "KP_DrawGL_Utils.h"
#include "KP_Filer.h"
#include "KP_UndoList.h"
#include "StreamTestUtils.h"
#include "TestApp.h"
#include "TestChecks.h"
#include "Platform/WinMessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Compares two vectors part by part, with the few units in the last place that EXPECT_DOUBLE_EQ
// allows.
void DrawGLExpectVec(const T3Vector& a, const T3Vector& b)
{
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_DOUBLE_EQ(a.z, b.z);
}

/// What the view asks of its window, counted.
class TViewTestLink : public TKPDrawGLViewLink
{
public:
    // Requests are just counted and nothing is painted, so a test can tell how often the view
    // asked for a redraw.
    void Invalidate() override { ++Invalidated; }
    void Repaint() override { ++Repainted; }
    QSize Get_ClientSize() const override { return Size; }
    // A test may change the size at any time; the view asks for it again at the next camera
    // calculation. The longer side of 600 pixels sets the scale in the tests below.
    QSize Size{600, 400};
    int Invalidated = 0, Repainted = 0;
};

/// The main window as the view's messages reach it.
class TViewTestMainWindow : public QObject
{
public:
    // Registers itself as the receiver of the view's messages for as long as it lives. The
    // destructor takes the registration back, so that nothing is sent to an object that is gone.
    TViewTestMainWindow() { SetMainWindowObject(this); }
    ~TViewTestMainWindow() override { SetMainWindowObject(nullptr); }
    bool event(QEvent* e) override
    {
        // A window message is kept as its number and two parameters. The second parameter may
        // carry an item's address, hence the pointer-sized integers.
        if (const TWinMessageEvent* m = WinMessageOf(e))
            Got.push_back({intptr_t(m->Msg()), intptr_t(m->WParam()), m->LParam()});
        return QObject::event(e);
    }
    /// The messages posted since the last call.
    std::vector<std::array<intptr_t, 3>> Take()
    {
        // Posted events wait until they are delivered. This hands over those for this object at
        // once, without an event loop, so the list is complete when it is returned.
        QCoreApplication::sendPostedEvents(this);
        // Returns the list and leaves an empty one, so that each call shows only what came after
        // the call before.
        return std::exchange(Got, {});
    }
    std::vector<std::array<intptr_t, 3>> Got;
};

} // namespace

// The scene size is worked out from the extents of the elements and later sets the scale of the
// camera. Without any extent the view falls back to 10 metres, in the unit of the project.
TEST(DrawGLView, SceneSizeFromTheElements)
{
    struct Case
    {
        const char* Name;
        TKPUnitTypes Unit;
        std::vector<std::array<double, 3>> Extents; ///< horizontal, vertical, total
        double Horiz, Vert, MaxDim;
    };
    // Ten metres in feet, about 32.8.
    const double ft = 10 / 0.3048;
    // The overall size is twice the largest of the three parts: extents up to 12, 5 and 30 give
    // 60. In the small case the vertical part of 0.3 is raised to 3, the horizontal part may not
    // be less than that, and the size becomes 6.
    const Case cases[] = {
        {"empty, metric", kpu_Meter, {}, 10, 10, 20},
        {"empty, imperial", kpu_Feet, {}, ft, ft, 2 * ft},
        {"all zero counts as empty", kpu_Meter, {{0, 0, 0}}, 10, 10, 20},
        {"a small element: the vertical part raised to 3 lifts the horizontal", kpu_Meter, {{0.5, 0.3, 0.4}}, 3, 3, 6},
        {"the largest of each part", kpu_Meter, {{12, 1, 4}, {2, 5, 30}}, 12, 5, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The unit is a global setting; the guard puts the former one back at the end of each
        // round.
        TGlobalGuard unit(UnitType, c.Unit);
        std::vector<TViewTestItem> items;
        // The vector may move its items as it grows, but the host and the element live on the
        // heap, so their addresses stay valid for the list made below.
        for (const auto& e : c.Extents) items.emplace_back(it_System, e[0], e[1], e[2]);
        TList list;
        ViewTestList(items, list);
        TKPDrawGLControl v(false);
        // Before the first setup the size is 0, which the camera takes as not ready.
        EXPECT_EQ(v.Get_MaxDim(), 0);
        v.Setup_DrawElements(&list);
        EXPECT_NEAR(v.Get_MaxDim_Horiz(), c.Horiz, 1e-9);
        EXPECT_NEAR(v.Get_MaxDim_Vert(), c.Vert, 1e-9);
        EXPECT_NEAR(v.Get_MaxDim(), c.MaxDim, 1e-9);
    }
}

// The camera and the conversions that depend on it report failure as long as the scene has no size
// or the window has no pixels, since both are needed for the scale.
TEST(DrawGLView, CameraFailsWithoutSceneSizeOrPixels)
{
    TViewTestLink link;
    TKPDrawGLControl v(false);
    v.Set_ViewLink(&link);
    TKPGLViewTransform t;
    T2Vector p;
    EXPECT_FALSE(v.Get_ViewTransform(t));
    EXPECT_FALSE(v.PixelToReal({1, 1}, p));
    EXPECT_FALSE(v.Update_SelectorRect());
    // A null list counts as an empty scene, which has a size of 20, so the camera works from here
    // on.
    v.Setup_DrawElements(nullptr);
    EXPECT_TRUE(v.Get_ViewTransform(t));
    link.Size = {0, 400}; // a window not laid out yet
    EXPECT_FALSE(v.Get_ViewTransform(t));
}

// Follows pan and zoom through the camera's numbers and then back from pixels to world
// coordinates.
TEST(DrawGLView, CameraAroundThePannedCentre)
{
    TViewTestLink link;
    TKPDrawGLControl v(false);
    v.Set_ViewLink(&link);
    v.Setup_DrawElements(nullptr); // scene size 20
    // The pan is given in pixels. At zoom 1 the 20 units of the scene cover 600 pixels, so 60
    // pixels are 2 units and 30 pixels are 1. Downwards on the screen is negative in the world,
    // hence the centre (2, -1), which the zoom below leaves in place.
    v.Set_Shift({60, 30});
    v.Zoom_View(0.5);
    TKPGLViewTransform t;
    ASSERT_TRUE(v.Get_ViewTransform(t));
    // The viewport is a square over the longer side, centred in the window: 600 by 600 starts at
    // (400 - 600) / 2 = -100.
    EXPECT_EQ(t.Viewport, (TRectRec{0, -100, 600, 600}));
    EXPECT_DOUBLE_EQ(t.Shift.x, 2);
    EXPECT_DOUBLE_EQ(t.Shift.y, -1);
    // Zoom 0.5 shows 20 * 0.5 = 10 units, five on either side of the centre (2, -1): -3 to 7
    // across and -6 to 4 upwards.
    EXPECT_DOUBLE_EQ(t.Left, -3);
    EXPECT_DOUBLE_EQ(t.Right, 7);
    EXPECT_DOUBLE_EQ(t.Bottom, -6);
    EXPECT_DOUBLE_EQ(t.Top, 4);
    // The depth range is the scene size to either side and does not shrink with the zoom, so
    // zooming in does not cut off the front or back of the scene.
    EXPECT_DOUBLE_EQ(t.Near, -20);
    EXPECT_DOUBLE_EQ(t.Far, 20);
    EXPECT_EQ(t.Center, QPoint(300, 200));
    // The scale in pixels per unit: 600 / 10 = 60.
    EXPECT_DOUBLE_EQ(t.Norm.x, 60);
    EXPECT_EQ(t.Rotation, EulerToGLMatrix(TKPDrawGLControl::DefaultAngles));
    // the centre pixel is the world centre; 60 pixels right and up is one unit
    T2Vector p;
    ASSERT_TRUE(v.PixelToReal({300, 200}, p));
    EXPECT_DOUBLE_EQ(p.x, 2);
    EXPECT_DOUBLE_EQ(p.y, -1);
    // Pixel rows count downwards and world heights upwards, so 200 - 140 = 60 pixels up is one
    // unit more, from -1 to 0.
    ASSERT_TRUE(v.PixelToReal({360, 140}, p));
    EXPECT_DOUBLE_EQ(p.x, 3);
    EXPECT_DOUBLE_EQ(p.y, 0);
}

// In a narrow panel the square over the longer side would cut off part of the scene. The fixed top
// view cannot afford that and fits the scene to the shorter side.
TEST(DrawGLView, TheFixedTopViewShowsTheWholeSceneAcrossTheShorterSide)
{
    TViewTestLink link;
    link.Size = {300, 450};   // a tall, narrow panel
    TKPDrawGLControl v(true);
    v.Set_ViewLink(&link);
    v.Setup_DrawElements(nullptr);   // scene size 20
    TKPGLViewTransform t;
    // the 3D view's square stands over the longer side: 20 units across 450
    // pixels, the narrow side sees only 2/3 of it
    ASSERT_TRUE(v.Get_ViewTransform(t));
    EXPECT_DOUBLE_EQ(t.Right - t.Left, 20);
    v.Set_DrawViewType(dvt_FixTopView);
    // the fixed top view: 20 units across the 300 pixels of the narrow side
    ASSERT_TRUE(v.Get_ViewTransform(t));
    // The extent belongs to the square viewport, so it is scaled by 300 / W to get what the narrow
    // side sees. In a square of 450 pixels the extent would have to be 30 units.
    EXPECT_DOUBLE_EQ((t.Right - t.Left) * 300 / t.Viewport.W, 20);
    T2Vector left, right;
    ASSERT_TRUE(v.PixelToReal({0, 225}, left));
    ASSERT_TRUE(v.PixelToReal({300, 225}, right));
    // The same measured through the pixel conversion: from the left edge of the panel to the right
    // edge lie 20 units.
    EXPECT_DOUBLE_EQ(right.x - left.x, 20);
    // in a wide panel nothing changes
    link.Size = {450, 300};
    ASSERT_TRUE(v.Get_ViewTransform(t));
    // Now the height of 300 pixels is the shorter side, so the vertical extent is the one that has
    // to come out as 20.
    EXPECT_DOUBLE_EQ((t.Top - t.Bottom) * 300 / t.Viewport.W, 20);
}

// A smaller zoom value shows less of the scene, so zooming in runs towards 0.01 and zooming out
// towards 100.
TEST(DrawGLView, ZoomStopsAtItsLimits)
{
    TKPDrawGLControl v(false);
    // More steps than needed, so the value has to stop at its limit exactly and not run past it.
    for (int i = 0; i < 20; ++i) v.Set_VenueViewType(vvt_ZoomIn);
    EXPECT_DOUBLE_EQ(v.Get_Zoom(), 0.01);
    for (int i = 0; i < 40; ++i) v.Set_VenueViewType(vvt_ZoomOut);
    EXPECT_DOUBLE_EQ(v.Get_Zoom(), 100);
    v.Set_Shift({5, 5});
    // The reset brings back the centre as well as the zoom.
    v.Set_VenueViewType(vvt_ZoomReset);
    EXPECT_DOUBLE_EQ(v.Get_Zoom(), 1);
    EXPECT_EQ(v.Get_Shift().x, 0);
    EXPECT_EQ(v.Get_Shift().y, 0);
}

// Each preset sets a fixed set of angles in the 3D view. The move views look from the top, so
// there the presets must leave the angles alone, apart from the one for the top.
TEST(DrawGLView, PresetsTurnOnlyThe3DViewExceptTop)
{
    struct Case
    {
        TKPVenueViewTypes Preset;
        T3Vector Angles;
    };
    const Case cases[] = {
        {vvt_3D1, {-240, 180, 65}}, {vvt_3D2, {-240, 180, 155}}, {vvt_Top, {0, 0, 0}},      {vvt_Bottom, {180, 0, 0}},
        {vvt_Front, {-90, 0, -90}}, {vvt_Rear, {-90, 0, 90}},    {vvt_Left, {-90, 0, 180}}, {vvt_Right, {-90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Preset));
        TViewTestLink link;
        TKPDrawGLControl v(false);
        v.Set_ViewLink(&link);
        // Angles that no preset uses, so that a preset without effect would be noticed.
        v.Get_MouseRot().Set_RotAngles({1, 2, 3});
        v.Set_VenueViewType(c.Preset);
        DrawGLExpectVec(v.Get_MouseRot().Get_RotAngles(), c.Angles);
        // Choosing a preset asks for one redraw.
        EXPECT_EQ(link.Invalidated, 1);
        // in a move view only the top preset turns
        v.Set_DrawViewType(dvt_MoveSpeaker);
        // The change of view type has turned the camera to the top, so the test angles are set
        // again to see whether the preset touches them.
        v.Get_MouseRot().Set_RotAngles({1, 2, 3});
        v.Set_VenueViewType(c.Preset);
        DrawGLExpectVec(v.Get_MouseRot().Get_RotAngles(), c.Preset == vvt_Top ? T3Vector{0, 0, 0} : T3Vector{1, 2, 3});
    }
}

// The angles the user has turned to are put aside when the 3D view is left and come back with it.
TEST(DrawGLView, TopViewsKeepTheUsers3DAngles)
{
    const T3Vector user{-200, 170, 30};
    struct Case
    {
        const char* Name;
        std::vector<TKPDrawViewTypes> Path; ///< from the 3D view, ending in 3D
    };
    // With several top views in a row the angles may be saved just once, on leaving the 3D view.
    // Saving again at the next change would store the zeros of the top view.
    const Case cases[] = {
        {"one move view", {dvt_MoveSpeaker, dvt_3D}},
        {"two move views", {dvt_MoveSpeaker, dvt_MoveVenue, dvt_3D}},
        {"all top views", {dvt_MoveVertex, dvt_FixTopView, dvt_MoveVenue, dvt_3D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPDrawGLControl v(false);
        v.Get_MouseRot().Set_RotAngles(user);
        for (TKPDrawViewTypes t : c.Path) {
            v.Set_DrawViewType(t);
            DrawGLExpectVec(v.Get_MouseRot().Get_RotAngles(), t == dvt_3D ? user : T3Vector{0, 0, 0});
            // The record of a move view carries the user's angles and not the zeros in use, so a
            // stored view can return to them.
            if (IsMoveViewType(t)) DrawGLExpectVec(v.Get_DrawView().EulerRotAngles, user);
        }
    }
}

// A selected element that cannot be moved in the new view must not stay selected, or a drag would
// take it along.
TEST(DrawGLView, MoveViewsDeselectWhatCannotMoveThere)
{
    std::vector<TViewTestItem> items;
    items.emplace_back(it_System, 1, 1, 1);
    items.emplace_back(it_Venue, 1, 1, 1);
    // Stands for an element that refuses to move, which the view finds out through
    // MouseMoveAllowed.
    items[1].Element->Movable = false;
    TList list;
    ViewTestList(items, list);
    TKPDrawGLControl v(false);
    v.Setup_DrawElements(&list);
    for (auto& i : items) i.Element->Set_IsSelected(true);
    v.Set_DrawViewType(dvt_MoveSpeaker);
    EXPECT_TRUE(items[0].Element->Get_IsSelected());
    EXPECT_FALSE(items[1].Element->Get_IsSelected());
    v.Set_DrawViewType(dvt_FixTopView);
    // The fixed top view is not for moving, so it drops the movable element too.
    EXPECT_FALSE(items[0].Element->Get_IsSelected());
}

// A view record set on the control has to come back unchanged, including angles that are not in
// use at the moment.
TEST(DrawGLView, ViewRecordRoundTrip)
{
    TKPDrawGLControl v(false);
    TKPDrawViewRec r;
    r.DrawViewType = dvt_MoveVenue;
    r.EulerRotAngles = {-100, 20, 30};
    r.ViewPort_Zoom = 0.25;
    r.ViewPort_Shift = {7, -8};
    // The record names a move view, so its angles go to the saved ones and are applied when the
    // view changes to 3D below.
    v.Set_DrawView(r);
    const TKPDrawViewRec g = v.Get_DrawView();
    EXPECT_EQ(g.DrawViewType, dvt_MoveVenue);
    DrawGLExpectVec(g.EulerRotAngles, r.EulerRotAngles);
    EXPECT_EQ(g.ViewPort_Zoom, 0.25);
    EXPECT_EQ(g.ViewPort_Shift.y, -8);
    v.Set_DrawViewType(dvt_3D);
    DrawGLExpectVec(v.Get_MouseRot().Get_RotAngles(), r.EulerRotAngles);
    // a record without a zoom (a default record) keeps the camera usable
    v.Set_DrawView(TKPDrawViewRec{});
    EXPECT_EQ(v.Get_Zoom(), TKPDrawGLControl::ZoomMin);
}

// The texts depend on how many elements are selected: none leaves them empty, one shows its label
// and position, several show just their number.
TEST(DrawGLView, TextsOfTheSelection)
{
    std::vector<TViewTestItem> items;
    for (int i = 0; i < 3; ++i) items.emplace_back(it_System);
    items[0].Item->Set_NameStr(QStringLiteral("Left hang"));
    TList list;
    ViewTestList(items, list);
    TKPDrawGLControl v(false);
    v.Setup_DrawElements(&list);
    v.Update_LabelStrs();
    EXPECT_TRUE(v.Get_LabelStr().isEmpty());
    EXPECT_TRUE(v.Get_PosStr().isEmpty());
    EXPECT_TRUE(v.Get_LaserPointStr().isEmpty());

    // Selecting through the view brings the texts up to date by itself.
    v.Select_Element(items[0].Element.get());
    const QString label = items[0].Element->Get_LabelStr();
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(v.Get_LabelStr(), label);
    EXPECT_EQ(v.Get_PosStr(), items[0].Element->Get_PosStr());
    // The mute is changed behind the view's back, so the label has to be asked to update.
    items[0].Item->Mute = true;
    v.Update_LabelStrs();
    EXPECT_EQ(v.Get_LabelStr(), label + QStringLiteral(" (mute)"));

    // Here the elements are selected directly and not through the view, so the update below has to
    // count them itself.
    for (auto& i : items) i.Element->Set_IsSelected(true);
    v.Set_SPLPickStr(QStringLiteral("94 dB"));
    v.Update_LabelStrs();
    EXPECT_EQ(v.Get_LabelStr(), QStringLiteral("Num selected items = 3"));
    EXPECT_TRUE(v.Get_PosStr().isEmpty());
    EXPECT_EQ(v.Get_SPLPickStr(),
              QStringLiteral("94 dB")); // kept: the pick sets it
    // A new project also clears the picked level, which the updates of the labels leave alone.
    v.NewProject();
    EXPECT_TRUE(v.Get_SPLPickStr().isEmpty());
}

// The drawing order sorts by kind first and then by the wish to be drawn last within the kind;
// otherwise the order of the list is kept.
TEST(DrawGLView, SystemsDrawBeforeVenuePlanesAndLastOnesLast)
{
    std::vector<TViewTestItem> items;
    const struct
    {
        TKPItemTypes Type;
        bool Last;
    } kinds[] = {{it_Venue, true}, {it_System, false}, {it_Venue, false}, {it_System, true}, {it_System, false}};
    for (const auto& k : kinds) {
        items.emplace_back(k.Type);
        items.back().Element->DrawLast = k.Last;
    }
    TList list;
    ViewTestList(items, list);
    TKPDrawGLControl v(false);
    v.Setup_DrawElements(&list);
    const std::vector<TKPDrawElement*> order = v.Get_DrawOrder();
    // The systems come first: 1 and 4 in list order, then 3, which wants to be last. The planes
    // follow: 2, then 0, which wants to be last.
    const std::vector<TKPDrawElement*> want = {items[1].Element.get(), items[4].Element.get(), items[3].Element.get(),
                                               items[2].Element.get(), items[0].Element.get()};
    EXPECT_EQ(order, want);

    // a venue plane moves to the end, unless it stands first
    v.Move_VenueElementToEnd(items[2].Element.get());
    EXPECT_EQ(v.Get_Element(4), items[2].Element.get());
    v.Move_VenueElementToEnd(items[0].Element.get());
    EXPECT_EQ(v.Get_Element(0), items[0].Element.get());
    v.Move_VenueElementToEnd(items[1].Element.get()); // a system stays
    EXPECT_EQ(v.Get_Element(1), items[1].Element.get());
}

// Reads the axes out of the recorded draw commands, so neither a window nor OpenGL is needed.
TEST(DrawGLView, CoordinateAxes)
{
    struct Case
    {
        const char* Name;
        TKPDrawViewTypes Type;
        bool Hidden;
        std::vector<T3Vector> Ends; ///< pairs of line ends
    };
    // scene size 20: move views 0.55 x 20 = 11 either side, 3D 0.05 x 20 = 1 from
    // the origin
    const Case cases[] = {
        {"3D", dvt_3D, false, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}}},
        {"move view", dvt_MoveVenue, false, {{-11, 0, 0}, {11, 0, 0}, {0, -11, 0}, {0, 11, 0}}},
        {"hidden", dvt_3D, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPDrawGLControl v(false);
        v.Setup_DrawElements(nullptr);
        v.Set_DrawViewType(c.Type);
        if (c.Hidden) v.HideCoordSystem();
        TGLDrawList l;
        v.Fill_CoordSystem(l);
        std::vector<T3Vector> ends;
        std::vector<T3Vector> colours;
        // Colours and line ends are collected separately. Each colour command must have an opacity
        // of 0.4, and the vertices of a primitive are put one after the other as pairs of ends.
        for (const TGLDrawCmd& cmd : l.Get_Commands()) {
            if (cmd.Kind == gdc_Color) {
                EXPECT_DOUBLE_EQ(cmd.V[3], 0.4);
                colours.push_back({cmd.V[0], cmd.V[1], cmd.V[2]});
            }
            if (cmd.Kind == gdc_Primitive)
                for (const T3Vector& p : l.PrimitiveVertices(cmd)) ends.push_back(p);
        }
        // Asserted because the loop below reads both lists with one index.
        ASSERT_EQ(ends.size(), c.Ends.size());
        for (size_t i = 0; i < ends.size(); ++i) DrawGLExpectVec(ends[i], c.Ends[i]);
        // each axis in its own colour: red x, green y, blue z
        for (size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(colours[i].P[i], 1.0);
    }
}

// Checks the arithmetic that places the scene and a column with header, legend and parameters
// beside it, for the clipboard and for printing.
TEST(DrawGLView, PictureLayouts)
{
    const TKPDrawGLPictureLayout c = DrawGL_ClipboardLayout(2, {600, 400}, {80, 300}, {120, 20}, {100, 60});
    // The scene is a square over the longer side, enlarged by the factor: 2 * 600 = 1200.
    EXPECT_EQ(c.Scene, QSize(1200, 1200));
    // The column is as wide as its widest block plus a margin of 20 on either side: 120 + 40 =
    // 160, together 1360.
    EXPECT_EQ(c.Total, QSize(1360, 1200));
    EXPECT_EQ(c.HeaderPos, QPoint(1220, 20));
    // The legend is 80 wide and centred in the 120 of the column: 1220 + (120 - 80) / 2 = 1240. It
    // starts 20 below the header, which ends at 40, and the parameters follow 20 below the legend
    // at 60 + 300 + 20 = 380.
    EXPECT_EQ(c.LegendPos, QPoint(1240, 60));
    EXPECT_EQ(c.ParamPos, QPoint(1220, 380));
    // legends taller than the scene make the picture taller
    EXPECT_EQ(DrawGL_ClipboardLayout(1, {100, 50}, {80, 300}, {120, 20}, {100, 60}).Total, QSize(260, 420));
    const TKPDrawGLPictureLayout p = DrawGL_PrintingLayout({2000, 1000}, {80, 300}, {120, 20}, {100, 60});
    // In print the total is given, so the column of 160 is taken from the scene: 2000 - 160 =
    // 1840.
    EXPECT_EQ(p.Scene, QSize(1840, 1000));
    EXPECT_EQ(p.Total, QSize(2000, 1000));
    EXPECT_EQ(p.HeaderPos, QPoint(1860, 20));
    // no legend shown: the scene takes the whole picture
    EXPECT_EQ(DrawGL_PrintingLayout({2000, 1000}, {}, {}, {}).Scene, QSize(2000, 1000));
}

// A printed picture has other proportions than the screen. The camera keeps the centre and chooses
// the scale so that everything seen on screen fits and the rest of the picture shows more of the
// scene.
TEST(DrawGLView, PrintedCameraShowsAllTheScreenShowsAndFillsThePicture)
{
    TViewTestLink link;   // a screen of 600 x 400
    TKPDrawGLControl v(false);
    v.Set_ViewLink(&link);
    v.Setup_DrawElements(nullptr); // scene size 20
    v.Set_Shift({60, 30});
    v.Zoom_View(0.5);
    TKPGLViewTransform screen;
    ASSERT_TRUE(v.Get_ViewTransform(screen));
    // what the screen shows: its whole width, two thirds of the square's height
    const double sx0 = screen.Left, sx1 = screen.Right;
    // The square is 10 units high, but the screen shows 400 of its 600 pixels, so a third of the
    // square's height is visible above the centre and a third below: -1 ± 3.33.
    const double sy0 = screen.Shift.y - (screen.Top - screen.Bottom) / 3, sy1 = screen.Shift.y + (screen.Top - screen.Bottom) / 3;
    struct TCase
    {
        const char* Name;
        int32_t W, H;
        double Left, Right, Bottom, Top;
    };
    // In the portrait the width decides: 10 units on 300 pixels, with 500 pixels of height showing
    // 16.67 units. In the landscape the visible height of 6.67 units decides: 45 pixels a unit on
    // 300 pixels, so the width of 900 shows 20 units, from -8 to 12.
    for (const TCase& c : {TCase{"portrait", 300, 500, -3, 7, -1 - 5.0 * 500 / 300, -1 + 5.0 * 500 / 300},
                           TCase{"landscape", 900, 300, -8, 12, -1 - 5.0 * 300 / 450, -1 + 5.0 * 300 / 450}}) {
        SCOPED_TRACE(c.Name);
        TKPGLViewTransform t;
        ASSERT_TRUE(v.Get_PrintViewTransform(c.W, c.H, QSize(600, 400), t));
        EXPECT_EQ(t.Viewport, (TRectRec{0, 0, c.W, c.H})) << "the whole picture is drawn";
        EXPECT_NEAR(t.Left, c.Left, 1e-9);
        EXPECT_NEAR(t.Right, c.Right, 1e-9);
        EXPECT_NEAR(t.Bottom, c.Bottom, 1e-9);
        EXPECT_NEAR(t.Top, c.Top, 1e-9);
        // one scale both ways, the screen's view inside
        EXPECT_NEAR((t.Right - t.Left) / c.W, (t.Top - t.Bottom) / c.H, 1e-12);
        EXPECT_LE(t.Left, sx0 + 1e-9);
        EXPECT_GE(t.Right, sx1 - 1e-9);
        EXPECT_LE(t.Bottom, sy0 + 1e-9);
        EXPECT_GE(t.Top, sy1 - 1e-9);
        EXPECT_EQ(t.Rotation, screen.Rotation);
    }
    // without a screen the view's whole square fits
    TKPGLViewTransform t;
    // A default QSize is not valid and stands for no screen. The full 10 by 10 units then have to
    // fit, so the width of 300 pixels gets 10 units and the height more.
    ASSERT_TRUE(v.Get_PrintViewTransform(300, 500, QSize(), t));
    EXPECT_NEAR(t.Right - t.Left, 10, 1e-9);
    EXPECT_GT(t.Top - t.Bottom, 10);
    // A picture without width has no scale, so the call fails as the screen's camera does.
    EXPECT_FALSE(v.Get_PrintViewTransform(0, 500, QSize(600, 400), t));
}

// The stream holds the angles of the 3D view whatever view is active when it is written.
TEST(DrawGLView, StreamKeepsTheSaved3DAngles)
{
    TKPDrawGLControl in(false);
    in.Get_MouseRot().Set_RotAngles({-100, 20, 30});
    TKPShowSet show;
    show.Include(kps_LaserBeams);
    show.Include(kps_Coverage);
    in.Set_ShowSet(show, false);
    auto S = TWStreamer::Create_Memory();
    // Written in the 3D view, where the angles are the ones in use. The second stream below is
    // written from the top view, where they are just saved, and both have to read back the same.
    in.StreamWriter(*S);
    // in a move view the saved 3D angles are written, not the top view's
    in.Set_DrawViewType(dvt_MoveSpeaker);
    auto S2 = TWStreamer::Create_Memory();
    in.StreamWriter(*S2);
    for (TWStreamer* s : {S.get(), S2.get()}) {
        s->Reset();
        TKPDrawGLControl out(false);
        out.StreamReader(*s);
        // The reader must have used up the whole block; bytes left over would shift whatever
        // follows it in a project.
        EXPECT_TRUE(s->Eof());
        DrawGLExpectVec(out.Get_MouseRot().Get_RotAngles(), {-100, 20, 30});
        // The angles read go into the saved ones as well, so a later return to the 3D view finds
        // them.
        DrawGLExpectVec(out.Get_EulerRotAngles_Save(), {-100, 20, 30});
        EXPECT_TRUE(out.Get_ShowSet() == show);
    }
}

// A block of version 1 ends after the angles and the set of things to show. The reader has to go
// by the version and must not ask for more.
TEST(DrawGLView, StreamOfVersionOneHasNoRotationBlock)
{
    auto S = TWStreamer::Create_Memory();
    // The block is written by hand, field by field, because StreamWriter is not asked for an older
    // version.
    S->WriteBegin(1);
    S->Write3Vector({-10, 20, 5});
    WriteShowSet(TKPShowSet{}, *S);
    S->WriteEnd();
    S->Reset();
    TKPDrawGLControl out(false);
    out.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    DrawGLExpectVec(out.Get_MouseRot().Get_RotAngles(), {-10, 20, 5});
}

// Follows a selection from the rubber band through the elements to the messages for the main
// window, then the marks for undo and the cases in which no message may be sent.
TEST(DrawGLView, RubberBandSelectsAndTellsTheMainWindow)
{
    // Posted events need an application object to be delivered.
    EnsureTestApp<QCoreApplication>();
    TViewTestMainWindow main;
    TViewTestLink link;
    std::vector<TViewTestItem> items;
    items.emplace_back(it_System, 1, 1, 1);
    items.emplace_back(it_System, 1, 1, 1);
    items.emplace_back(it_Venue, 1, 1, 1);
    items[0].Item->Pos.P = {-2, 0, 0};
    items[1].Item->Pos.P = {2, 0, 0};
    items[2].Item->Pos.P = {6, 6, 0};
    TList list;
    ViewTestList(items, list);
    TKPDrawGLControl v(false);
    v.Set_ViewLink(&link);
    // The extents of 1 are raised to 3, which makes a scene size of 6, and 600 pixels / 6 give the
    // 100 pixels a unit.
    v.Setup_DrawElements(&list); // scene size 6: 100 pixels a unit about (300, 200)
    v.Set_DrawViewType(dvt_MoveSpeaker);
    ASSERT_TRUE(v.Update_PixelPositions());
    EXPECT_DOUBLE_EQ(items[0].Element->Get_PixelPos().x, 100);
    // The plane at y = 6 lies 600 pixels above the centre row: 200 - 600 = -400. Positions outside
    // the window are kept as they are and not cut to its edge.
    EXPECT_DOUBLE_EQ(items[2].Element->Get_PixelPos().y, -400);
    const auto sys = [](const TViewTestItem& i) { return reinterpret_cast<intptr_t>(i.Item.get()); };

    struct Case
    {
        const char* Name;
        TIntRect Band;
        bool OnlyFirst;
        std::vector<bool> Selected;
        std::vector<std::array<intptr_t, 3>> Posted;
    };
    // The cases build on each other, since each starts with the selection the one before has left.
    // The third expects no message just because its band selects the same single system as the
    // second.
    const Case cases[] = {
        {"both systems: two messages without an item",
         {50, 150, 550, 250},
         false,
         {true, true, false},
         {{0x8002, 1, 0}, {0x8003, 1, 0}}},
        {"only the first", {50, 150, 550, 250}, true, {true, false, false}, {{0x8002, 1, sys(items[0])}}},
        {"unchanged: nothing told", {50, 150, 150, 250}, false, {true, false, false}, {}},
        {"empty band deselects: both told without an item",
         {0, 0, 5, 5},
         false,
         {false, false, false},
         {{0x8002, 1, 0}, {0x8003, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        v.Set_FocusRect(c.Band);
        v.Select_InFocusRect(c.OnlyFirst);
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].Element->Get_IsSelected(), c.Selected[i]) << i;
        // Taking the messages empties the list, so the next case sees its own alone.
        EXPECT_EQ(main.Take(), c.Posted);
    }

    // a move: the snapshots of the selected items, marked when they moved
    items[1].Element->Set_IsSelected(true);
    // The snapshot is taken before positions are written back, so it holds the place to which an
    // undo returns. Just one of the three items is selected, so there is one.
    v.Save_UndoCoords();
    ASSERT_EQ(v.Get_UndoCoords().Count(), 1);
    EXPECT_FALSE(v.Get_UndoCoords().Get(0)->FHasChanged);
    ASSERT_TRUE(v.Update_RealPositions());
    // Writing the positions back marks the snapshot, although the pixel of the system has not
    // changed and the result is the same: (500 - 300) / 100 = 2.
    EXPECT_TRUE(v.Get_UndoCoords().Get(0)->FHasChanged);
    EXPECT_NEAR(items[1].Item->Pos.P.x, 2, 1e-9);
    v.Post_SelectionChanged(3);
    EXPECT_EQ(main.Take(), (std::vector<std::array<intptr_t, 3>>{{0x8002, 3, sys(items[1])}}));

    // a preview in a dialog tells nothing
    TKPDrawGLControl preview(true);
    // The preview shares the elements, one of them still selected, so the silence comes from the
    // preview itself and not from an empty selection.
    preview.Setup_DrawElements(&list);
    preview.Post_SelectionChanged(1);
    EXPECT_TRUE(main.Take().empty());

    // clearing tells the main window, and only for a list with elements
    v.Clear_SelectionAndNotify();
    EXPECT_EQ(main.Take(), (std::vector<std::array<intptr_t, 3>>{{0x8002, 1, 0}, {0x8003, 1, 0}}));
    EXPECT_FALSE(items[1].Element->Get_IsSelected());
    v.Post_SelectionChanged(3); // nothing moved: nothing told
    EXPECT_TRUE(main.Take().empty());
    TKPDrawGLControl empty(false);
    empty.Clear_SelectionAndNotify();
    EXPECT_TRUE(main.Take().empty());
}

// Picks the element under the mouse from a buffer of hits. The view type decides which kinds of
// element count, and the depth does not override that.
TEST(DrawGLView, PickHitsOfTheViewTypesRanges)
{
    // hit records: (names, zmin, zmax, name); a venue plane nearer than a system
    const std::vector<uint32_t> buffer = {1, 10, 10, PickNameBase_Venue + 1, 1, 90, 90, PickNameBase_System + 2,
                                          1, 50, 50, PickNameBase_Vertex + 3};
    struct Case
    {
        TKPDrawViewTypes Type;
        uint32_t Name;
    };
    // The plane has the smallest depth, 10 against 90 for the system, yet the 3D view still picks
    // the system. The move views for planes and vertices look for their own kind.
    const Case cases[] = {{dvt_3D, PickNameBase_System + 2},
                          {dvt_FixTopView, PickNameBase_System + 2},
                          {dvt_MoveSpeaker, PickNameBase_System + 2},
                          {dvt_MoveVenue, PickNameBase_Venue + 1},
                          {dvt_MoveVertex, PickNameBase_Vertex + 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Type));
        TKPDrawGLControl v(false);
        v.Set_DrawViewType(c.Type);
        uint32_t name = 0;
        ASSERT_TRUE(v.Find_PickName(3, buffer, name));
        EXPECT_EQ(name, c.Name);
        EXPECT_FALSE(v.Find_PickName(-1, buffer, name)) << "an overflowed buffer";
    }
}

// Plays a drag from press to release and checks the new position, the message and the entry in the
// undo list.
TEST(DrawGLView, DragEndMovesTheSelectionAndKeepsItsUndo)
{
    EnsureTestApp<QCoreApplication>();
    TViewTestMainWindow main;
    TViewTestLink link;
    // The undo lists are shared by the whole program, so entries of earlier tests have to go
    // first. The call at the end does the same for the tests that follow.
    Clear_UndoLists();
    std::vector<TViewTestItem> items;
    items.emplace_back(it_System, 1, 1, 1);
    items.emplace_back(it_System, 1, 1, 1);
    items[0].Item->Pos.P = {-2, 0, 0};
    TList list;
    ViewTestList(items, list);
    TKPDrawGLControl v(false);
    v.Set_ViewLink(&link);
    v.Setup_DrawElements(&list); // 100 pixels a unit about (300, 200)
    v.Set_DrawViewType(dvt_MoveSpeaker);
    items[0].Element->Set_IsSelected(true);
    ASSERT_TRUE(v.Update_PixelPositions());

    // pressed on the system at (100, 200), released 60 pixels right and 30 up
    v.Set_MousePos({100, 200});
    v.Set_ClickOffsets();
    v.Save_UndoCoords();
    v.Set_MousePos({160, 170});
    v.Finish_ElementMove();
    // At 100 pixels a unit the 60 pixels to the right are 0.6, from -2 to -1.4, and the 30 pixels
    // up are 0.3.
    EXPECT_NEAR(items[0].Item->Pos.P.x, -1.4, 1e-9);
    EXPECT_NEAR(items[0].Item->Pos.P.y, 0.3, 1e-9);
    EXPECT_EQ(items[1].Item->Pos.P.x, 0); // not selected: stays
    EXPECT_EQ(main.Take(),
              (std::vector<std::array<intptr_t, 3>>{{0x8002, 3, reinterpret_cast<intptr_t>(items[0].Item.get())}}));

    // the systems' undo list gives the old position back
    TKPUndoList* undo = Get_UndoList(1);
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->HasUndo());
    // The undo restores positions on the hosts it is given, so the list has to hold the project
    // items and not their draw elements.
    TList hosts;
    hosts.Add(items[0].Item.get());
    EXPECT_TRUE(undo->UndoToRestorePositions(hosts));
    EXPECT_NEAR(items[0].Item->Pos.P.x, -2, 1e-9);
    EXPECT_NEAR(items[0].Item->Pos.P.y, 0, 1e-9);
    // The move of a system leaves no entry in the other undo list.
    EXPECT_FALSE(Get_UndoList(2)->HasUndo());
    Clear_UndoLists();
}
