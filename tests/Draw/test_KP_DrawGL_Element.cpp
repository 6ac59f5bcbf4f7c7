// The draw element base: pick names of the three ranges, two-phase
// selection, the 2D move views (pixel mapping per sketch plane, click and
// rectangle tests, rotation drags), laser texts and the selection rectangle.
#include "KP_DrawGL_Element.h"
#include "KP_DrawGL_Utils.h"
#include "Platform/List.h"
#include "W_Math0.h"
#include "W_Math2.h"

#include "DrawTestSystem.h"
#include "GlobalGuard.h"
#include "TestChecks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises the draw element base with a minimal venue item and an element that may move in one
// view. Pick names come from a shared counter and lead to an element, which first takes a pending
// mark; applying the marks then changes the selection of its host. Dragging runs from world
// position to pixel, through the mouse offset, and back into the host's position, so the pixel
// position has to be set before a drag. The remaining tests cover laser texts, the side view frame
// and the selection mark with its rotation ring.
class TVenueItem : public TKPSimBaseItem
{
public:
    explicit TVenueItem(TKPItemTypes aType = it_Venue, TKPVenueItemTypes aKind = vit_Quad)
        : TKPSimBaseItem(aType), Kind(aKind)
    {
    }
    TKPVenueItemTypes Get_VenueItemType() const override { return Kind; }
    TKPPosRec Get_Position() const override { return Pos; }
    void Set_Position(const TKPPosRec& aValue) override { Pos = aValue; }
    TKPVenueItemTypes Kind;
    TKPPosRec Pos;
};

/// An element that may move in the move-speaker view.
class TMovable : public TKPDrawElement
{
public:
    using TKPDrawElement::TKPDrawElement;
    // Movable in this one view only. The selection test needs both kinds, as pending marks are
    // carried out for movable elements alone.
    bool MouseMoveAllowed(TKPDrawViewTypes aType, bool) const override { return aType == dvt_MoveSpeaker; }
};

} // namespace

TEST(DrawElement, PickNamesComeFromOneCounterByTheHostsKind)
{
    // The expected names below are absolute, so the counter has to start from a known value.
    ResetPickNameCounter();
    TTestSystem sys;
    TVenueItem venue;
    TVenueItem group(it_VenueGroup, vit_None);
    // The order of construction matters: the system takes number 1 and the venue item 2. The group
    // and the missing host get name 0 and use up no number.
    const TKPDrawElement first(&sys), second(&venue), none(&group), orphan(nullptr);
    EXPECT_EQ(first.Get_Pickname(), PickNameBase_System + 1);
    EXPECT_EQ(second.Get_Pickname(), PickNameBase_Venue + 2);
    EXPECT_EQ(none.Get_Pickname(), 0u);
    EXPECT_FALSE(none.IsRadiator());
    EXPECT_FALSE(none.IsVenue());
    EXPECT_EQ(orphan.Get_Pickname(), 0u);
    // Two numbers are taken, and 999996 more bring the counter to 999998. The next element gets
    // 999999 and the one after it wraps to 0. Vertex names draw from the same counter as systems
    // and venue items.
    for (int i = 0; i < 999999 - 3; ++i) NextPickName(PickNameBase_Vertex);
    const TKPDrawElement last(&sys), wrapped(&venue);
    EXPECT_EQ(last.Get_Pickname(), PickNameBase_System + 999999);
    EXPECT_EQ(wrapped.Get_Pickname(), PickNameBase_Venue + 0);
}

TEST(DrawElement, AnElementTakesOnlyItsOwnNameOfItsOwnRange)
{
    TVenueItem venue;
    TKPDrawElement e(&venue);
    // The number within the range, without the base, so the table can build the same number in
    // other ranges.
    const uint32_t n = e.Get_Pickname() - PickNameBase_Venue;
    struct Case
    {
        const char* Name;
        uint32_t Pick;
        bool Taken;
    };
    const Case cases[] = {
        {"own name", PickNameBase_Venue + n, true},
        {"vertex name of the same number", PickNameBase_Vertex + n, false},
        {"system name of the same number", PickNameBase_System + n, false},
        {"another venue name", PickNameBase_Venue + n + 1, false},
    };
    for (const Case& c : cases) {
        // The probe holds the tested name itself, so only the range check can reject it. With the
        // vertex name it refuses; with the other venue name it accepts, while the first element
        // does not.
        TKPDrawElement probe(&venue);
        probe.Assign_Pickname(c.Pick);
        // a name handed over from outside the element's range is no pick of it
        const bool inRange = IsPickNameInRange(c.Pick, PickNameBase_Venue);
        EXPECT_EQ(e.Set_SelectedOnPickname(c.Pick, false), c.Taken) << c.Name;
        EXPECT_EQ(probe.Set_SelectedOnPickname(c.Pick, false), inRange) << c.Name;
        // Clears the mark, so the next case starts from an unselected element.
        e.Reset_DoSelect();
    }
}

TEST(DrawElement, SelectionIsMarkedFirstAndCarriedOutForMovableElements)
{
    TTestSystem a, b, c;
    TMovable ea(&a), eb(&b);
    TKPDrawElement fixed(&c);
    TList list;
    list.Add(&ea);
    list.Add(&eb);
    list.Add(&fixed);

    TKPDrawElement* found = nullptr;
    // A miss also has to leave the result pointer null, not just return false.
    EXPECT_FALSE(DrawElements_FindOnPickname(list, 12345, false, found));
    EXPECT_EQ(found, nullptr);
    ASSERT_TRUE(DrawElements_FindOnPickname(list, eb.Get_Pickname(), false, found));
    EXPECT_EQ(found, &eb);
    EXPECT_TRUE(eb.Get_IsSelected()); // marked 1: answers selected already
    EXPECT_FALSE(b.Get_IsSelected());
    EXPECT_TRUE(DrawElements_HasSelectedMovable(list, dvt_MoveSpeaker));

    // With the host selected and the old mark cleared, picking the element again marks it -1, a
    // pending deselection.
    b.Set_IsSelected(true);
    eb.Reset_DoSelect();
    ASSERT_TRUE(eb.Set_SelectedOnPickname(eb.Get_Pickname(), false));
    EXPECT_EQ(eb.Get_DoSelect(), -1);
    EXPECT_TRUE(eb.Get_IsSelected()); // -1 does not hide the host's selection

    ASSERT_TRUE(fixed.Set_SelectedOnPickname(fixed.Get_Pickname(), false));
    // Carries out the -1 on the host and resets the mark to 0.
    DrawElements_ApplyPendingSelection(list, dvt_MoveSpeaker);
    EXPECT_FALSE(b.Get_IsSelected());
    EXPECT_EQ(eb.Get_DoSelect(), 0);
    EXPECT_EQ(fixed.Get_DoSelect(), 1); // not movable here: keeps its mark

    a.Set_IsSelected(true);
    b.Set_IsSelected(true);
    // First means first in list order, so the later of the two selected elements loses its
    // selection.
    DrawElements_KeepFirstSelected(list);
    EXPECT_TRUE(a.Get_IsSelected());
    EXPECT_FALSE(b.Get_IsSelected());
    // This also drops the pending mark that the fixed element had kept.
    EXPECT_TRUE(DrawElements_DeselectAll(list));
    EXPECT_FALSE(a.Get_IsSelected());
    EXPECT_EQ(fixed.Get_DoSelect(), 0);

    EXPECT_TRUE(eb.Set_IsMouseHover(eb.Get_Pickname()));
    // The first reset reports that a hover was cleared; the second finds none and returns false.
    EXPECT_TRUE(DrawElements_ResetMouseHover(list));
    EXPECT_FALSE(DrawElements_ResetMouseHover(list));
}

TEST(DrawElement, PixelPositionAndItsInverseFollowTheSketchPlane)
{
    struct Case
    {
        const char* Name;
        // Screen y runs downwards. For xy the pixel is 100 + 10 * 1 = 110 and 100 - 10 * 2 = 80;
        // dragging by (+10, +20) adds 1 to x and takes 2 from y, and z is kept.
        TKPSketchPlaneTypes Plane;
        T2Vector Pixel;     // of P = (1, 2, 3)
        T3Vector Dragged;   // P after the pixel moved by (+10, +20)
    };
    // centre (100, 100), shift (0, 0), 10 pixels per unit
    const Case cases[] = {
        {"xy", kpk_xy, {110, 80}, {2, 0, 3}},
        {"xz", kpk_xz, {110, 70}, {2, 2, 1}},
        {"yz", kpk_yz, {120, 70}, {1, 3, 1}},
    };
    for (const Case& c : cases) {
        TTestSystem sys;
        sys.Pos.P = {1, 2, 3};
        TKPDrawElement e(&sys);
        // Set_RealPos is given no plane, so this call must come first to fix it.
        ExpectNear(e.Set_PixelPos(c.Plane, {100, 100}, {0, 0}, {10, 10}), c.Pixel, 1e-12);
        // The mouse grabs the element exactly at its pixel, so the drag moves it by the mouse's
        // difference alone.
        e.SetClickOffset({int(c.Pixel.x), int(c.Pixel.y)});
        e.Move_PixPos({int(c.Pixel.x) + 10, int(c.Pixel.y) + 20});
        e.Set_RealPos({100, 100}, {0, 0}, {10, 10});
        SCOPED_TRACE(c.Name);
        ExpectNear(sys.Pos.P, c.Dragged, 1e-12);
    }
    TTestSystem sys;
    TKPDrawElement e(&sys);
    e.Set_PixelPos(kpk_xy, {100, 100}, {0, 0}, {10, 10});
    sys.Pos.P = {5, 5, 5};
    // The x scale of 0 cannot be divided by. Both coordinates stay, even though the y scale is
    // usable; the position was changed after the pixel was set, so a move would show.
    e.Set_RealPos({100, 100}, {0, 0}, {0, 10}); // a zero norm moves nothing
    ExpectNear(sys.Pos.P, T3Vector{5, 5, 5}, 0);
}

TEST(DrawElement, ClickAndRectangleTests)
{
    TTestSystem sys;
    TKPDrawElement e(&sys);
    e.Set_PixelPos(kpk_xy, {100, 100}, {0, 0}, {1, 1}); // at (100, 100)
    struct Case
    {
        QPoint P;
        bool Hit;
    };
    // The hit area reaches 9 pixels to each side: offsets of (9, -9) hit, while 10 along either
    // axis misses.
    for (const Case& c : {Case{{109, 91}, true}, Case{{110, 100}, false}, Case{{100, 90}, false}})
        EXPECT_EQ(e.CheckForClick(c.P), c.Hit) << c.P.x() << "," << c.P.y();
    // Sorted, the rectangle covers x 80 to 100 and y 100 to 120, and the element sits on its
    // corner. The next one starts at x = 101 and misses by one pixel.
    EXPECT_TRUE(e.IsInRect({100, 120, 80, 100})); // unordered corners, point on the edge
    EXPECT_FALSE(e.IsInRect({101, 0, 200, 200}));
}

TEST(DrawElement, RotationDragsReduceTheAngleAndTheStep)
{
    TTestSystem sys;
    sys.Pos.P = {2, 0, 1};
    sys.Pos.A.b = 170;
    TKPDrawElement e(&sys);
    e.SetClickOffset({0, 0});
    // 170 + 200 = 370 is reduced to 10, and the step of 200 to -160. The position turns about the
    // pivot (1, 0) at radius 1, and its height of 1 is kept.
    e.Rotate_PixPos({1, 0}, 200, 200, true);
    EXPECT_NEAR(sys.Pos.A.b, 10, 1e-12);
    EXPECT_NEAR(sys.Pos.A.c, -160, 1e-12);
    EXPECT_EQ(sys.Pos.Tag, 1);
    ExpectNear(sys.Pos.P, T3Vector{1 + std::cos(200 * WConst::DegToRad), std::sin(200 * WConst::DegToRad), 1}, 1e-12);
    // The new step of 90 replaces the old one, while the angle adds up from 10 to 100.
    e.Rotate_ByAngle({0, 0}, 90);
    EXPECT_NEAR(sys.Pos.A.b, 100, 1e-12);
    EXPECT_NEAR(sys.Pos.A.c, 90, 1e-12);
    EXPECT_EQ(sys.Pos.Tag, 1);
}

TEST(DrawElement, LaserTexts)
{
    // The text prints lengths with their unit, so the unit is pinned to metres.
    const TGlobalGuard units(UnitType, kpu_Meter);
    TVenueItem venue;
    TKPDrawElement ve(&venue);
    ve.Setup_LaserPoints({{0, 0, 0}, {1, 2, 3}});
    // Venue items give no laser text, even with two laser points set.
    EXPECT_EQ(ve.Get_LaserPointStr(), QString());

    TTestSystem sys;
    TKPDrawElement e(&sys);
    e.Setup_LaserPoints({{0, 0, 0}, {1.5, -2.25, 3}});
    EXPECT_EQ(e.Get_LaserPointStr(), QStringLiteral("Laser point: x=1.5 m, y=-2.25 m, z=3 m"));
    // The infinite state overrides the coordinates set before, until Clear removes it.
    e.Set_LaserPointInfinite();
    EXPECT_EQ(e.Get_LaserPointStr(), QStringLiteral("Laser point: (infinite)"));
    e.Clear();
    EXPECT_FALSE(e.Get_IsLaserPointInfinite());
    EXPECT_EQ(e.Get_PosStr(), QStringLiteral("Position: here"));
}

TEST(DrawElement, SideViewFrameTurnsByTheHorizontalAngle)
{
    TTestSystem sys;
    sys.Pos.P = {1, 2, 3};
    sys.Pos.A.b = 90;
    TKPDrawElement e(&sys);
    // At 90 degrees the view's horizontal axis lies along global y, so (1, 2, 3) becomes (2, 3).
    ExpectNear(e.Get_SideViewOffset(), T2Vector{2, 3}, 1e-12);
    ExpectNear(e.GlobalToSideView({1, 5, 7}), T2Vector{5, 7}, 1e-12);
    // The view has no depth. The way back puts the point into the plane through the element, which
    // is where x = 1 comes from.
    ExpectNear(e.SideViewToGlobal({5, 7}), T3Vector{1, 5, 7}, 1e-12);
}

TEST(DrawElement, SelectorMarkShowsTheArrowForRadiatorsQuadsAndWalls)
{
    struct Case
    {
        const char* Name;
        TKPItemTypes Type;
        TKPVenueItemTypes Kind;
        bool Arrow;
    };
    for (const Case& c : {Case{"quad", it_Venue, vit_Quad, true}, Case{"wall", it_Venue, vit_Wall, true},
                          Case{"polygon", it_Venue, vit_Polygon, false}}) {
        TVenueItem item(c.Type, c.Kind);
        item.Pos.A.b = 90;
        TKPDrawElement e(&item);
        // An unselected item shows no mark, whatever its kind.
        EXPECT_FALSE(e.Get_SelectorMark().Show) << c.Name;
        item.Set_IsSelected(true);
        e.Set_PixelPos(kpk_xy, {100, 100}, {0, 0}, {1, 1});
        const TKPSelectorMarkRec m = e.Get_SelectorMark();
        EXPECT_TRUE(m.Show);
        EXPECT_EQ(m.HasArrow, c.Arrow) << c.Name;
        // At 90 degrees the arrow points up from (100, 100), and up means a smaller y: 100 - 50 =
        // 50.
        if (c.Arrow) ExpectNear(m.ArrowTip, T2Vector{100, 50}, 1e-9); // counter-clockwise on the screen
    }
}

TEST(DrawSelector, RotationRadiusGrabAndSnap)
{
    TKPDrawSelector s;
    s.SetRect({0, 0, 20, 20}, true);
    // A small rectangle still gets a radius of 50. The 200 wide one below gets 110, ten more than
    // half its width.
    EXPECT_EQ(s.Get_RotRadius(), 50);
    s.SetRect({0, 0, 200, 0}, true);
    EXPECT_EQ(s.Get_RotRadius(), 110);
    ExpectNear(s.Get_CenterPos(), T2Vector{100, 0}, 0);
    // The ring crosses the axis at 100 + 110 = 210 and can be grabbed up to 5 pixels inside or
    // outside, both limits included.
    for (int d : {-6, -5, 5, 6})
        EXPECT_EQ(s.CheckForRot({100 + 110 + d, 0}), std::abs(d) <= 5) << d;
    EXPECT_TRUE(s.CheckForClick({109, 9}));
    EXPECT_FALSE(s.CheckForClick({110, 0}));

    // Ctrl snaps to 5 degrees: 17.9 becomes 15
    s.SetRect({-10, -10, 10, 10}, true);
    ASSERT_TRUE(s.CheckForRot({50, 0}));
    s.SetClickOffset({50, 0});
    const double a = 17.9 * WConst::DegToRad;
    // The pointer is 1000 pixels out, so rounding to whole pixels hardly changes the angle, and y
    // is negated because the screen counts downwards. Snapping cuts off: 17.9 / 5 = 3.58 becomes 3
    // steps, not the nearer 4.
    s.Move_PixPos({int(std::lround(1000 * std::cos(a))), -int(std::lround(1000 * std::sin(a)))}, true);
    EXPECT_DOUBLE_EQ(s.Get_Alpha(), 15);
    EXPECT_DOUBLE_EQ(s.Get_AlphaDelta(), 15);
    // Setting a rectangle with false as the second argument ends the rotation state.
    s.SetRect({0, 0, 0, 0}, false);
    EXPECT_FALSE(s.IsRotation());
}
