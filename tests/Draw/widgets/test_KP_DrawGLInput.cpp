// The 3D view driven as a user drives it (Xvfb with Mesa): drags turn and pan
// the view, the wheel and the keys zoom and turn it, a right click asks its
// owner for a menu, a drag in the system view moves a system into the undo
// list (never while a map is calculated), and dragging a quadrangle's
// vertex asks once whether to make it a polygon.
#include "KP_DrawGLWidgets.h"

#include "DrawGLWidgetTestUtils.h"
#include "DrawTestSystem.h"
#include "KP_DrawGL_VenueItem.h"
#include "KP_UndoList.h"
#include "KP_VenueItemQuad.h"
#include "Platform/MsgBox.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A view of 400 x 300 inside an owner window, with a recorder as the main
/// window: a flown array of four cabinets above a floor of 20 x 20 m.
class DrawGLInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run the window tests under xvfb-run";
        SetMainWindowObject(&Main);
        Owner = std::make_unique<QWidget>();
        W = new TKPDrawGLControlWidget(false, Owner.get());
        W->Set_OwnerWindow(&OwnerMsgs);
        W->resize(400, 300);
        Owner->resize(400, 300);
        Owner->show();
        ASSERT_TRUE(WaitUntil([&] { return W->HasContext(); }, [] { QApplication::processEvents(); }))
            << "no OpenGL context";
        Array.Set_Cabinets(CatalogueSpeaker("K12"), {0, 2, 4, 6});
        Array.Pos.P = {0, 0, 8};
        Array.Build();
        Floor =
            std::make_unique<TKPVenueItemQuad>(T3VectorVector{{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}},
                                               kpa_NoAudience, 0, QStringLiteral("Floor"), false);
        TList list;
        list.Add(Floor->Get_VenueDrawElement());
        list.Add(Array.Get_DrawElement());
        View().Setup_DrawElements(&list);
        Clear_UndoLists();
        HeadlessMsgBox::Clear();
    }
    void TearDown() override
    {
        IsCalculating = false;
        HeadlessMsgBox::Clear();
        if (W) View().Setup_DrawElements(nullptr);
        Owner.reset();
        SetMainWindowObject(nullptr);
    }

    TKPDrawGLControl& View() { return W->Get_View(); }
    QPoint ScreenOf(const T3Vector& p)
    {
        TKPGLViewTransform t;
        EXPECT_TRUE(View().Get_ViewTransform(t));
        return DrawGLScreenOf(t, p);
    }

    TDrawGLMsgRecorder Main, OwnerMsgs;
    std::unique_ptr<QWidget> Owner;
    TKPDrawGLControlWidget* W = nullptr; // owned by Owner
    TTestSystem Array;
    std::unique_ptr<TKPVenueItemQuad> Floor;
};

TEST_F(DrawGLInput, DragAcrossTheWholeWidthTurnsTheViewAndShiftDragPans)
{
    ASSERT_EQ(View().Get_MouseRot().Get_RotAngles().z, 65);
    DrawGLDrag(W, {{0, 150}, {200, 150}, {400, 150}});
    const T3Vector a = View().Get_MouseRot().Get_RotAngles();
    EXPECT_DOUBLE_EQ(a.x, -240);
    EXPECT_DOUBLE_EQ(a.y, 180);
    EXPECT_DOUBLE_EQ(a.z, 315);
    EXPECT_EQ(View().Get_MouseRot().Get_RotAnglesStr(), QStringLiteral("X=-240.0°, Y=180.0°, Z=315.0°"));
    EXPECT_EQ(TDrawGLMsgRecorder::Count(Main.Deliver(), DrawGLMsg_ViewChanged), 1);

    // 5 to the right and 5 up is a movement although the steps add up to 0
    View().Zoom_View(0.5);
    const T2Vector s0 = View().Get_Shift();
    DrawGLDrag(W, {{100, 100}, {105, 95}}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(View().Get_Shift().x - s0.x, -5 * 0.5);
    EXPECT_DOUBLE_EQ(View().Get_Shift().y - s0.y, 5 * 0.5);
    EXPECT_DOUBLE_EQ(View().Get_MouseRot().Get_RotAngles().z, 315) << "a pan does not turn";
    // the middle button pans as Shift does
    DrawGLDrag(W, {{100, 100}, {110, 100}}, Qt::MiddleButton);
    EXPECT_DOUBLE_EQ(View().Get_Shift().x - s0.x, -15 * 0.5);
}

TEST_F(DrawGLInput, WheelAndKeysZoomTurnAndReset)
{
    struct Case
    {
        const char* Name;
        int Delta; // a wheel step, or 0 for the key
        int Key;
        Qt::KeyboardModifiers Mods;
        double Zoom; // the zoom after, from 1
    };
    const Case cases[] = {
        {"wheel away zooms in", 120, 0, Qt::NoModifier, 0.9},
        {"wheel towards zooms out", -120, 0, Qt::NoModifier, 1.1},
        {"Ctrl wheel away, the big step", 120, 0, Qt::ControlModifier, 0.7},
        {"Ctrl wheel towards", -120, 0, Qt::ControlModifier, 1.4},
        {"Page Up", 0, Qt::Key_PageUp, Qt::NoModifier, 0.7},
        {"numeric plus", 0, Qt::Key_Plus, Qt::KeypadModifier, 0.7},
        {"Page Down", 0, Qt::Key_PageDown, Qt::NoModifier, 1.4},
        {"minus", 0, Qt::Key_Minus, Qt::NoModifier, 1.4},
        {"Alt is no modifier in 3D", 0, Qt::Key_PageDown, Qt::AltModifier, 1.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        View().Zoom_View(0);
        ASSERT_DOUBLE_EQ(View().Get_Zoom(), 1);
        Main.Deliver();
        if (c.Delta != 0)
            DrawGLWheel(W, c.Delta, c.Mods);
        else
            DrawGLKey(W, c.Key, c.Mods);
        EXPECT_NEAR(View().Get_Zoom(), c.Zoom, 1e-12);
        EXPECT_EQ(TDrawGLMsgRecorder::Count(Main.Deliver(), DrawGLMsg_ViewChanged), 1);
    }
    // Escape resets the zoom; a key the view does not use changes nothing
    DrawGLKey(W, Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(View().Get_Zoom(), 1);
    Main.Deliver();
    DrawGLKey(W, Qt::Key_A);
    EXPECT_TRUE(Main.Deliver().empty());

    // the arrows turn by 1 degree, with Ctrl by 10; Home restores the angles
    DrawGLKey(W, Qt::Key_Right);
    const T3Vector one = View().Get_MouseRot().Get_RotAngles();
    DrawGLKey(W, Qt::Key_Right, Qt::ControlModifier);
    const T3Vector eleven = View().Get_MouseRot().Get_RotAngles();
    const double d1 = std::abs(one.z - 65) + std::abs(one.x + 240);
    const double d11 = std::abs(eleven.z - 65) + std::abs(eleven.x + 240);
    EXPECT_NEAR(d1, 1, 1e-9);
    EXPECT_NEAR(d11, 11, 1e-9);
    DrawGLKey(W, Qt::Key_Home);
    const T3Vector home = View().Get_MouseRot().Get_RotAngles();
    EXPECT_EQ(home.x, -240);
    EXPECT_EQ(home.y, 180);
    EXPECT_EQ(home.z, 65);
    // Shift and an arrow pan; Shift Home puts the pan back
    DrawGLKey(W, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_GT(View().Get_Shift().x, 0);
    DrawGLKey(W, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(View().Get_Shift().x, 0);
}

TEST_F(DrawGLInput, RightClickAsksTheOwnerForAMenu)
{
    DrawGLClick(W, {2, 3}, Qt::RightButton);
    std::vector<TDrawGLPosted> own = OwnerMsgs.Deliver();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].Msg, DrawGLMsg_ContextMenu);
    EXPECT_EQ(own[0].WParam, WPARAM(2 | (3 << 16)));
    EXPECT_EQ(own[0].LParam, 0);
    std::vector<TDrawGLPosted> main = Main.Deliver();
    ASSERT_EQ(main.size(), 2u) << "the selection message for nothing selected";
    for (const TDrawGLPosted& m : main) {
        EXPECT_EQ(m.WParam, 1u);
        EXPECT_EQ(m.LParam, 0);
    }
    EXPECT_EQ(TDrawGLMsgRecorder::Count(main, DrawGLMsg_SystemSelected), 1);

    // on the array: a system, and it is selected
    View().Set_VenueViewType(vvt_Top);
    DrawGLClick(W, ScreenOf({0.2, 0, 8}), Qt::RightButton);
    own = OwnerMsgs.Deliver();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].LParam, 1);
    EXPECT_TRUE(Array.Get_DrawElement()->Get_IsSelected());
    // on the floor beside it: a venue plane
    DrawGLClick(W, ScreenOf({6, 6, 0}), Qt::RightButton);
    own = OwnerMsgs.Deliver();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].LParam, 2);
}

TEST_F(DrawGLInput, DragInTheSystemViewMovesTheSystemIntoTheUndoList)
{
    View().Set_DrawViewType(dvt_MoveSpeaker);
    const QPoint on = ScreenOf({0.2, 0, 8});
    const T3Vector p0 = Array.Pos.P;

    // no selection and no move while a map is calculated
    IsCalculating = true;
    DrawGLDrag(W, {on, on + QPoint(10, 0), on + QPoint(40, 0)});
    EXPECT_FALSE(Array.Get_DrawElement()->Get_IsSelected());
    EXPECT_EQ(Array.Pos.P.x, p0.x);
    IsCalculating = false;

    // a click selects it and tells the main window
    DrawGLClick(W, on);
    EXPECT_TRUE(Array.Get_DrawElement()->Get_IsSelected());
    std::vector<TDrawGLPosted> main = Main.Deliver();
    ASSERT_EQ(TDrawGLMsgRecorder::Count(main, DrawGLMsg_SystemSelected), 1);
    EXPECT_EQ(main.back().LParam, reinterpret_cast<LPARAM>(static_cast<TKPSimBaseItem*>(&Array)));

    // the first movement only starts the drag; the system follows from the second
    DrawGLDrag(W, {on, on + QPoint(10, 0), on + QPoint(40, 0)});
    EXPECT_GT(Array.Pos.P.x, p0.x + 0.1) << "moved to the right";
    EXPECT_NEAR(Array.Pos.P.y, p0.y, 1e-9);
    EXPECT_TRUE(Get_UndoList(int32_t(dvt_MoveSpeaker))->HasUndo());
    main = Main.Deliver();
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(main.back().Msg, DrawGLMsg_SystemSelected);
    EXPECT_EQ(main.back().WParam, 3u) << "moved";
}

TEST_F(DrawGLInput, DraggingAQuadrangleVertexAsksOnceBeyondTenPixels)
{
    View().Set_DrawViewType(dvt_MoveVertex);
    TKPDrawGL_VenueItem* floor = Floor->Get_VenueDrawElement();
    View().Select_Element(floor);
    const QPoint v = ScreenOf({-10, -10, 0});
    ASSERT_TRUE(W->rect().contains(v));
    const QString question = QStringLiteral(
        "For vertex-editing Quadrangle needs to be converted to Polygon\r\n  OK  = Convert to Polygon\r\n  ESC = Bail out");

    // 10 pixels: nothing; 11: the question, once; Cancel keeps the plane
    DrawGLMouse(W, QEvent::MouseButtonPress, v, Qt::LeftButton);
    ASSERT_NE(W->Get_Sel_DrawGL_VenueItemVertex(), nullptr) << "the press grabbed the corner";
    DrawGLMouse(W, QEvent::MouseMove, v + QPoint(10, 0), Qt::LeftButton);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    DrawGLMouse(W, QEvent::MouseMove, v + QPoint(11, 0), Qt::LeftButton);
    DrawGLMouse(W, QEvent::MouseMove, v + QPoint(30, 0), Qt::LeftButton);
    DrawGLMouse(W, QEvent::MouseButtonRelease, v + QPoint(30, 0), Qt::LeftButton);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, question);
    EXPECT_EQ(View().Get_ElementCount(), 2);
    EXPECT_EQ(TDrawGLMsgRecorder::Count(Main.Deliver(), DrawGLMsg_QuadToPolygon), 0);

    // OK: the plane leaves the view and the main window converts it
    HeadlessMsgBox::Clear();
    HeadlessMsgBox::QueueAnswer(mrOk);
    View().Select_Element(floor);
    DrawGLDrag(W, {v, v + QPoint(0, 11)});
    EXPECT_EQ(View().Get_ElementCount(), 1);
    std::vector<TDrawGLPosted> main = Main.Deliver();
    ASSERT_EQ(TDrawGLMsgRecorder::Count(main, DrawGLMsg_QuadToPolygon), 1);
    for (const TDrawGLPosted& m : main) {
        if (m.Msg == DrawGLMsg_QuadToPolygon) {
            EXPECT_EQ(m.LParam, reinterpret_cast<LPARAM>(static_cast<TKPVenueItemBase*>(Floor.get())));
        }
    }
}

} // namespace
