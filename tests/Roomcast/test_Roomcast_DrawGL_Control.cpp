/*
 * Drives the room view through direct calls and reads back its extents, projection, zoom, shift,
 * rotation and selection. Scenes are made by running Calc_Layout on a design and passing the
 * result to Build_DrawElements. The view is given the address of a scene, so the tests keep that
 * scene alive while the view works with it. Selection is read from the scene's elements, not from
 * the view. Lengths depend on the global UnitType, which the tests that build scenes hold at
 * metres through a guard.
 */
#include "RoomcastTestUtils.h"

#include "Roomcast_DrawGL_Control.h"

#include <Qt>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Roomcast;

namespace {

TEST(RoomcastView, ExtentsFollowTheSceneAndAnEmptyOneIsSizedForTenMetres)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDrawGLControl view;
    EXPECT_FALSE(view.Get_HasExtents()) << "before the first scene the view is only filled";
    TRoomcastDrawElements none;
    view.Setup_DrawElements(&none);
    // Get_MaxDim is a full extent, twice the distance from the centre: 2 * 10 m.
    EXPECT_DOUBLE_EQ(view.Get_MaxDim(), 20);
    UnitType = kpu_Feet;
    // A null list counts as an empty one. The same 10 m are now given in feet, about 65.6 in all.
    view.Setup_DrawElements(nullptr);
    EXPECT_NEAR(view.Get_MaxDim(), 2 * 10 / 0.3048, 1e-9);
    // The expected sizes below are in metres, so the unit goes back before the design is made.
    UnitType = kpu_Meter;

    TRoomcastDesign d = RoomcastDefaultDesign();
    Calc_Layout(d);
    const TRoomcastDrawElements scene = Build_DrawElements(d);
    view.Setup_DrawElements(&scene);
    // the room's far corner: (10, 6, 6) from the centre of its length
    EXPECT_NEAR(view.Get_MaxDim(), 2 * std::sqrt(100.0 + 36 + 36), 1e-9);
    EXPECT_DOUBLE_EQ(view.Get_MaxDim_Vert(), 6);
    TRoomcastProjection p;
    ASSERT_TRUE(view.Get_Projection(800, 600, p));
    EXPECT_EQ(p.Viewport.W, 800);
    // Fits a square as wide as the view and centred on its height: (600 - 800) / 2 = -100.
    EXPECT_EQ(p.Viewport.Y, -100);
    EXPECT_DOUBLE_EQ(p.HalfSize, view.Get_MaxDim() / 2);
}

TEST(RoomcastView, WheelKeysAndZoomLimits)
{
    TRoomcastDrawGLControl view;
    view.Wheel(10, false);
    // Ten steps in one call multiply the zoom by 1.1 ten times, to about 2.59.
    EXPECT_NEAR(view.Get_Zoom(), std::pow(1.1, 10), 1e-12);
    view.Wheel(-1, true);
    // With the flag set, a step is coarser: one step back multiplies by 0.7.
    EXPECT_NEAR(view.Get_Zoom(), std::pow(1.1, 10) * 0.7, 1e-12);
    // Far more steps than needed, so the zoom runs into its upper limit and can be compared
    // exactly; the PageUp loop does the same for the lower one.
    for (int i = 0; i < 100; ++i) view.Wheel(1, true);
    EXPECT_EQ(view.Get_Zoom(), 100);
    for (int i = 0; i < 100; ++i) view.Key(Qt::Key_PageUp, false, false, 600);
    EXPECT_EQ(view.Get_Zoom(), 0.01);
    EXPECT_TRUE(view.Key(Qt::Key_Escape, false, false, 600));
    EXPECT_EQ(view.Get_Zoom(), 1);

    // With the first flag the arrow keys shift the view, by a hundredth of the last argument (600
    // / 100 = 6). The second flag makes it a twentieth: 600 / 20 = 30.
    EXPECT_TRUE(view.Key(Qt::Key_Left, true, false, 600));
    EXPECT_DOUBLE_EQ(view.Get_Shift().x, 6);
    EXPECT_TRUE(view.Key(Qt::Key_Down, true, true, 600));
    EXPECT_DOUBLE_EQ(view.Get_Shift().y, -30);
    EXPECT_TRUE(view.Key(Qt::Key_Home, true, false, 600));
    EXPECT_TRUE(view.Get_Shift() == T2Vector());

    const T3Vector start = view.Get_MouseRot().Get_RotAngles();
    // Without the first flag the arrows turn the room instead. The test asks for a change of the
    // angles, not for its direction.
    EXPECT_TRUE(view.Key(Qt::Key_Up, false, true, 600));
    EXPECT_FALSE(view.Get_MouseRot().Get_RotAngles() == start);
    EXPECT_TRUE(view.Key(Qt::Key_End, false, false, 600));
    EXPECT_TRUE(view.Get_MouseRot().Get_RotAngles() == T3Vector(-240, 180, 65));
    // False tells the caller that the key was not used.
    EXPECT_FALSE(view.Key(Qt::Key_A, false, false, 600));
}

TEST(RoomcastView, ClicksSelectToggleAndDeselect)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDesign d = RoomcastDefaultDesign();
    Calc_Layout(d);
    const TRoomcastDrawElements scene = Build_DrawElements(d);
    TRoomcastDrawGLControl view;
    view.Setup_DrawElements(&scene);
    // The list is const but its elements are not, so a click can still change their selection.
    TRoomcastDrawElement* a = scene[1].get();
    TRoomcastDrawElement* b = scene[2].get();
    EXPECT_EQ(view.Select_OnClick(a->Get_Pickname(), false), a);
    EXPECT_TRUE(a->Get_IsSelected());
    // With the flag set, a click toggles the one element and leaves the others as they are.
    view.Select_OnClick(b->Get_Pickname(), true);
    EXPECT_TRUE(a->Get_IsSelected());
    EXPECT_TRUE(b->Get_IsSelected());
    view.Select_OnClick(a->Get_Pickname(), true);
    EXPECT_FALSE(a->Get_IsSelected());
    EXPECT_TRUE(b->Get_IsSelected());
    view.Select_OnClick(b->Get_Pickname(), false);
    EXPECT_TRUE(b->Get_IsSelected()) << "a plain click selects, it does not toggle";
    // Pick name 0 stands for a click that hits no element; without the flag it clears the
    // selection.
    EXPECT_EQ(view.Select_OnClick(0, false), nullptr);
    EXPECT_FALSE(b->Get_IsSelected());
}

TEST(RoomcastView, ARoomOfAnotherSizeIsFittedAndEscapeReturnsToTheFit)
{
    TGlobalGuard<TKPUnitTypes> unit(UnitType, kpu_Meter);
    TRoomcastDrawGLControl view;
    // Set before the first scene, because the fit depends on the size of the view.
    view.Set_ClientSize(644, 844); // the view in the main window of its first size
    TRoomcastDesign d = RoomcastDefaultDesign();
    // The scene lives on the heap, so its address stays the same when it is returned. In scene =
    // show(...) the view gets the new scene before the assignment frees the old one.
    auto show = [&](double L, double W, double H) {
        d.VenueDim.Length = L;
        d.VenueDim.Width = W;
        d.VenueDim.Height = H;
        Calc_Layout(d);
        auto scene = std::make_unique<TRoomcastDrawElements>(Build_DrawElements(d));
        view.Setup_DrawElements(scene.get());
        return scene;
    };
    // the default room stays at the start's zoom, with room to spare
    auto scene = show(20, 12, 6);
    EXPECT_EQ(view.Get_Zoom(), TRoomcastDrawGLControl::Zoom0);
    // A larger zoom value shows more of the surroundings, so a fit below 1 means the room already
    // has space at the start's zoom.
    EXPECT_LT(view.Get_RoomFitZoom(), 1);
    // a hall whose walls would leave the view widens it just enough
    scene = show(60, 40, 15);
    EXPECT_GT(view.Get_RoomFitZoom(), 1) << "at the start's zoom the hall runs out of the view";
    // The factor 1.05 leaves a margin of 5 % around the hall.
    EXPECT_NEAR(view.Get_Zoom(), 1.05 * view.Get_RoomFitZoom(), 1e-9);
    // the user's zoom and shift stay while the room keeps its size
    view.Wheel(-3, false);
    view.Shift_By(5, 0);
    const double zoomed = view.Get_Zoom();
    // Changes the speakers but not the room, so the next scene is a new one of the same size and
    // must not be fitted again.
    d.Speaker.Top_f2r_cov = 100;
    scene = show(60, 40, 15);
    EXPECT_EQ(view.Get_Zoom(), zoomed);
    EXPECT_DOUBLE_EQ(view.Get_Shift().x, 5);
    // Escape returns to the hall's fit
    EXPECT_TRUE(view.Key(Qt::Key_Escape, false, false, 800));
    // Get_Zoom0 is this view's own starting zoom, which follows the fit, unlike the constant
    // Zoom0.
    EXPECT_DOUBLE_EQ(view.Get_Zoom(), view.Get_Zoom0());
    EXPECT_GT(view.Get_Zoom0(), 1);
    // the room made small again is fitted again: back at the start's zoom
    scene = show(20, 12, 6);
    EXPECT_EQ(view.Get_Zoom(), TRoomcastDrawGLControl::Zoom0);
    EXPECT_TRUE(view.Get_Shift() == T2Vector());
    // a new project starts from the start's zoom
    scene = show(60, 40, 15);
    // The hall has just been shown, so the start's zoom has to come from this call.
    view.NewProject();
    EXPECT_EQ(view.Get_Zoom(), TRoomcastDrawGLControl::Zoom0);
}

} // namespace

