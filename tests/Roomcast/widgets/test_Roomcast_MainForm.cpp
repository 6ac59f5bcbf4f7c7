// The companion's main window under Xvfb, driven as a user drives it: the
// default design computed at start, an edited room recalculated when the
// timer fires, the room view's zoom, selection and picking, and a project
// saved, closed and opened again.

#include "ModalWindow.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"

#include "Roomcast_Actions_Main.h"
#include "Roomcast_DrawGL_Form.h"
#include "Roomcast_Main_Form.h"

#include "KP_Common.h"
#include "Platform/MsgBox.h"
#include "WI_CtrlsWidgets.h"
#include "WI_DialogsWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class RoomcastMainForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureTestApp<QApplication>());
        ASSERT_TRUE(FEnv.IsValid());
        InstallInterfaceDialogs();
        FForm = std::make_unique<TForm_Main>();
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        // the framework's start-up: settings, then the new project
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        FForm->Timer_Timer();
    }
    void TearDown() override
    {
        FForm->MainFiler().ResetModified(false);
        FForm.reset();
    }
    TForm_Main& Form() { return *FForm; }
    QString Result(TForm_Main::TResults i) { return FForm->Result(i)->text(); }
    void Type(TForm_Main::TInputs i, const QString& aText)
    {
        TKTNEdit* e = FForm->Input(i);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, aText);
    }

    TTempSettingsEnv FEnv;
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType};
    std::unique_ptr<TForm_Main> FForm;
};

TEST_F(RoomcastMainForm, StartsWithTheDefaultDesignComputed)
{
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("20"));
    EXPECT_EQ(Result(TForm_Main::res_FOHqty), QStringLiteral("5"));
    EXPECT_EQ(Result(TForm_Main::res_FOHstep), QStringLiteral("2.5 m"));
    EXPECT_EQ(Result(TForm_Main::res_FOHz), QStringLiteral("4 m"));
    EXPECT_EQ(Result(TForm_Main::res_SR_SideQty), QStringLiteral("5"));
    EXPECT_EQ(Result(TForm_Main::res_SR_SideStep), QStringLiteral("4.47 m"));
    EXPECT_EQ(Result(TForm_Main::res_SR_FrontQty), QStringLiteral("2"));
    EXPECT_EQ(Result(TForm_Main::res_SR_z), QStringLiteral("2.5 m"));
    EXPECT_EQ(Result(TForm_Main::res_Top_Qty), QStringLiteral("9"));
    EXPECT_EQ(Result(TForm_Main::res_Top_f2r_step), QStringLiteral("5.43 m"));
    EXPECT_TRUE(Result(TForm_Main::res_SR2_SideQty).isEmpty()) << "no upper layer in the default room";
    EXPECT_EQ(Form().UnitLabel()->text(), QStringLiteral("Units: Meter"));
    EXPECT_FALSE(Form().MainFiler().Get_Modified());
    QTest::qWait(200);
    Screenshot(&Form(), QStringLiteral("roomcast_main"));
}

TEST_F(RoomcastMainForm, TypedRoomIsRecalculatedWhenTheTimerFires)
{
    Type(TForm_Main::in_VenueLength, QStringLiteral("30"));
    EXPECT_TRUE(Form().Timer().isActive());
    EXPECT_EQ(Form().Timer().interval(), 500);
    EXPECT_EQ(Result(TForm_Main::res_SR_SideQty), QStringLiteral("5")) << "nothing before the timer";
    EXPECT_TRUE(Form().MainFiler().Get_Modified());
    Form().Timer_Timer();
    // a longer audience area widens the side spacing: 7 per side wall
    EXPECT_EQ(Result(TForm_Main::res_SR_SideQty), QStringLiteral("7"));
    EXPECT_EQ(Form().Design().SR.SideQty, 7);
    // a spin step waits 200 ms
    QTest::keyClick(Form().Input(TForm_Main::in_StageWidth), Qt::Key_Up);
    EXPECT_EQ(Form().Timer().interval(), 200);
    Form().Timer_Timer();
    EXPECT_NEAR(Form().Design().VenueDim.Stage_Width, 10.1, 1e-9);
    // a wide stage is clamped to the room for the calculation, the edit keeps it
    Type(TForm_Main::in_StageWidth, QStringLiteral("30"));
    Form().Timer_Timer();
    EXPECT_EQ(Form().Input(TForm_Main::in_StageWidth)->text(), QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(Form().Design().VenueDim.Stage_Width, 12);
    // an invalid room leaves the results blank and names the error
    Type(TForm_Main::in_VenueHeight, QStringLiteral("0"));
    Form().Timer_Timer();
    EXPECT_TRUE(Result(TForm_Main::res_FOHqty).isEmpty());
    EXPECT_FALSE(Form().ErrorLine()->text().isEmpty());
}

TEST_F(RoomcastMainForm, ShowBoxesHideSpeakersWithoutRecalculating)
{
    auto visible = [this](TRoomcastSpeakerTypes aKind, TRoomcastSideTypes aSide) {
        for (const auto& e : Form().DrawElements()) {
            const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(e.get());
            if (s && s->Get_SpeakerType() == aKind && (aKind != ast_SR || s->Get_Side() == aSide)) return s->Get_IsVisible();
        }
        return false;
    };
    EXPECT_TRUE(visible(ast_SR, sit_Front));
    QTest::mouseClick(Form().ShowBox(TForm_Main::show_NoFronts), Qt::LeftButton);
    EXPECT_FALSE(visible(ast_SR, sit_Front));
    EXPECT_TRUE(visible(ast_SR, sit_Left));
    QTest::mouseClick(Form().ShowBox(TForm_Main::show_Surrounds), Qt::LeftButton);
    EXPECT_FALSE(visible(ast_SR, sit_Left));
    EXPECT_TRUE(visible(ast_Top, sit_Left));
    EXPECT_FALSE(Form().Timer().isActive());
}

/// The widget pixel of a scene point in the view's camera.
QPoint RoomcastViewPixel(const TRoomcastDrawGLControlWidget& w, const T3Vector& p)
{
    const qreal r = w.devicePixelRatioF();
    TRoomcastProjection pr;
    if (!w.View().Get_Projection(int(w.width() * r), int(w.height() * r), pr)) return {};
    const auto& m = pr.Rotation;
    const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const double nx = (x - pr.CenterX) / pr.HalfSize, ny = (y - pr.CenterY) / pr.HalfSize;
    const double px = pr.Viewport.X + (nx + 1) / 2 * pr.Viewport.W;
    const double pyUp = pr.Viewport.Y + (ny + 1) / 2 * pr.Viewport.H;
    return QPoint(int(std::lround(px / r)), int(std::lround((w.height() * r - pyUp) / r)));
}

TEST_F(RoomcastMainForm, RoomViewZoomsSelectsAndPicks)
{
    TRoomcastDrawGLControlWidget& view = Form().Form_DrawGL().Control();
    ASSERT_TRUE(view.Get_HasContext());
    EXPECT_TRUE(view.View().Get_MouseRot().Get_RotAngles() == T3Vector(-240, 180, 65));
    for (int i = 0; i < 10; ++i) {
        QWheelEvent e(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
    EXPECT_NEAR(view.View().Get_Zoom(), std::pow(1.1, 10), 1e-9);
    view.View().Zoom_By(1e6);
    EXPECT_EQ(view.View().Get_Zoom(), 100);
    view.View().Zoom_By(0);
    EXPECT_EQ(view.View().Get_Zoom(), 1);
    view.update();
    QTest::qWait(100);

    // a click on the first FOH cabinet selects its group
    const TRoomcastDrawSpeaker* foh = nullptr;
    const TRoomcastDrawSpeaker* top = nullptr;
    for (const auto& e : Form().DrawElements()) {
        const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(e.get());
        if (s && s->Get_SpeakerType() == ast_FOH) foh = s;
        if (s && s->Get_SpeakerType() == ast_Top) top = s;
    }
    ASSERT_TRUE(foh && top);
    const TRoomcastPosRec& pos = foh->Get_Positions()[2];
    const T3Vector centre{pos.P.x + 0.16, pos.P.y, pos.P.z}; // inside the box
    const QPoint at = RoomcastViewPixel(view, centre);
    EXPECT_EQ(view.Pick_Name(at), foh->Get_Pickname());
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(foh->Get_IsSelected());
    // Ctrl+click on a top adds it, Ctrl+click on the FOH again drops only that
    const QPoint atTop = RoomcastViewPixel(view, top->Get_Positions()[4].P);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, atTop);
    EXPECT_TRUE(top->Get_IsSelected());
    EXPECT_TRUE(foh->Get_IsSelected());
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_FALSE(foh->Get_IsSelected());
    EXPECT_TRUE(top->Get_IsSelected());
    QTest::qWait(100);
    Screenshot(&Form(), QStringLiteral("roomcast_selected"));
    // a click on empty space deselects all
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(top->Get_IsSelected());
}

TEST_F(RoomcastMainForm, SavedProjectComesBackAsItWas)
{
    Type(TForm_Main::in_VenueWidth, QStringLiteral("14.5"));
    Form().AudienceButton(aud_Standing)->click();
    Form().Memo()->setPlainText(QStringLiteral("Hall B, balcony closed"));
    Form().ShowBox(TForm_Main::show_Tops)->click();
    Form().Timer_Timer();
    ASSERT_FALSE(Form().Design().Top.IsVisible);
    const QString file = FEnv.Path(QStringLiteral("Hall.rmn"));
    Form().Save_Direct(file);
    const int32_t sideQty = Form().Design().SR.SideQty;

    Form().MainFiler().ResetModified(false); // a copy was saved; nothing to ask
    ASSERT_TRUE(Form().Execute_New());
    Form().Timer_Timer();
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("12"));
    EXPECT_TRUE(Form().Memo()->toPlainText().isEmpty());

    ASSERT_TRUE(Form().OpenDirect(file));
    Form().Timer_Timer();
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("14.5"));
    EXPECT_TRUE(Form().AudienceButton(aud_Standing)->isChecked());
    EXPECT_FALSE(Form().ShowBox(TForm_Main::show_Tops)->isChecked());
    EXPECT_EQ(Form().Memo()->toPlainText(), QStringLiteral("Hall B, balcony closed"));
    EXPECT_EQ(Form().Design().SR.SideQty, sideQty);
    EXPECT_FALSE(Form().MainFiler().Get_Modified());
    EXPECT_EQ(Form().Get_ProjectFilename(), file);
}

TEST_F(RoomcastMainForm, DamagedProjectIsNamedAndTheOpenOneStays)
{
    Type(TForm_Main::in_VenueWidth, QStringLiteral("14.5"));
    Form().Timer_Timer();
    const QString file = FEnv.Path(QStringLiteral("Cut.rmn"));
    Form().Save_Direct(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2));
    f.close();
    Type(TForm_Main::in_VenueWidth, QStringLiteral("16"));
    Form().Timer_Timer();
    Form().MainFiler().ResetModified(false);
    HeadlessMsgBox::Clear();
    Form().OpenDirect(file);
    const std::vector<TMessageBoxRequest> boxes = HeadlessMsgBox::Log();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].Text.startsWith(QStringLiteral("Unable to open file "))) << boxes[0].Text.toStdString();
    Form().Timer_Timer();
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("16"));
}

} // namespace
