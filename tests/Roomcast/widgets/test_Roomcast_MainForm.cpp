// The companion's main window under Xvfb, driven as a user drives it: the
// default design computed at start, an edited room recalculated when the
// timer fires, the room view's zoom, selection and picking, and a project
// saved, closed and opened again.

#include "../../Utils/KP_SettingsTestEnv.h"
#include "ModalWindow.h"
#include "RealFullDisk.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"

#include "Roomcast_Actions_Main.h"
#include "Roomcast_DrawGL_Form.h"
#include "Roomcast_About_Form.h"
#include "Roomcast_Export_Form.h"
#include "Roomcast_Main_Form.h"
#include "Roomcast_Print_Form.h"
#include "KP_Units_Form.h"

#include "KP_Common.h"
#include "Platform/IniFile.h"
#include "Platform/widgets/PrintJobWidgets.h"
#include "Roomcast_Print_Utils.h"
#include "Platform/MsgBox.h"
#include "WI_CtrlsWidgets.h"
#include "W_Stream.h"
#include "WI_Dialogs.h"
#include "WI_Print_Base_Form.h"
#include "W_IniFiles.h"
#include "WI_ProjectEnvelope.h"
#include "WI_DialogsWidgets.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Roomcast;

namespace {

// Finder handed to WhenModalShows next to each handler for the program's own windows. It may
// return null while no window is modal; the handlers start with a qobject_cast, which turns a null
// or a window of another class into a plain "return false".
QWidget* RoomcastModal() { return QApplication::activeModalWidget(); }

// Gives each test a shown main window whose start-up and first calculation are done. Tests run the
// calculation by calling Timer_Timer() themselves instead of waiting for the timer, so a result
// can be read on the very next line and does not hang on timing.
class RoomcastMainForm : public ::testing::Test
{
protected:
    // The order matters: a QApplication must exist before any widget is built, and the interface
    // dialogs are installed before the form that may call them. A class deriving from this fixture
    // has to run this first and set its own hooks afterwards.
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
        // Runs the first calculation at once, so that tests begin with filled result labels and a
        // built list of draw elements.
        FForm->Timer_Timer();
    }
    // The form is destroyed here, while the fixture's settings environment and unit guards are
    // still in place; the members themselves go only after TearDown. The modified flag is cleared
    // first, as tests commonly leave an edited project behind.
    void TearDown() override
    {
        FForm->MainFiler().ResetModified(false);
        FForm.reset();
    }
    TForm_Main& Form() { return *FForm; }
    // Returns what the user reads in the result label, so it reflects the last calculation and not
    // the current text of the edits. An empty string means the value does not apply or the room
    // could not be calculated.
    QString Result(TForm_Main::TResults i) { return FForm->Result(i)->text(); }
    // Replaces the content of an edit by real key events, so the edit's own key handling runs and
    // the form starts its timer. selectAll() makes the first key overwrite the old text; an empty
    // aText would send no key and leave the old text standing. No result changes until
    // Timer_Timer() runs.
    void Type(TForm_Main::TInputs i, const QString& aText)
    {
        TKTNEdit* e = FForm->Input(i);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, aText);
    }
    /// "Export speaker layout..." into a file as the user gives it; the file
    /// dialog answers as the test set it up.
    void ExportToAFile()
    {
        // The handler has to be registered before the action is triggered, because trigger()
        // returns only when the modal export window has closed again. Button 0 is clicked
        // explicitly, since the window offers the output that was chosen last time.
        WhenModalShows(
            [](QWidget* w) {
                auto* f = qobject_cast<TForm_Export_Speaker*>(w);
                if (!f) return false;
                f->OutputButton(0)->click();
                f->accept();
                return true;
            },
            RoomcastModal);
        FForm->Actions()->Action(TActions_Main::ra_Project_Export_Speakers)->trigger();
    }

    // Declared first and therefore destroyed last, after the unit guards and the form, as members
    // are destroyed in reverse order of declaration.
    TTempSettingsEnv FEnv;
    // UnitType and RoomcastUnitSetting are globals shared by all tests in the process, and the
    // unit tests below change both. Each is held by a guard for the lifetime of the fixture.
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType};
    TGlobalGuard<TKPUnitTypes> FUnitSetting{RoomcastUnitSetting};
    std::unique_ptr<TForm_Main> FForm;
};

// Pins the figures of the default room, which later tests use as their starting point. The front
// row shows how they fit together: 5 cabinets have 4 gaps of 2.5 m, so they span 10 m, from y =
// -5, where the export test finds the first one, to y = 5.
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
    // The start-up fills the edits and calculates, but neither may count as a change by the user,
    // or an untouched new project would ask to be saved.
    EXPECT_FALSE(Form().MainFiler().Get_Modified());
    QTest::qWait(200);
    Screenshot(&Form(), QStringLiteral("roomcast_main"));
}

// Follows one room through several edits. The edits build on each other, so the 30 m length typed
// first is still in force when the stage and the height are changed further down.
TEST_F(RoomcastMainForm, TypedRoomIsRecalculatedWhenTheTimerFires)
{
    Type(TForm_Main::in_VenueLength, QStringLiteral("30"));
    EXPECT_TRUE(Form().Timer().isActive());
    EXPECT_EQ(Form().Timer().interval(), 500);
    // Typing only starts the timer; the label must still show the count of the old 20 m room.
    EXPECT_EQ(Result(TForm_Main::res_SR_SideQty), QStringLiteral("5")) << "nothing before the timer";
    EXPECT_TRUE(Form().MainFiler().Get_Modified());
    Form().Timer_Timer();
    // a longer audience area widens the side spacing: 7 per side wall
    EXPECT_EQ(Result(TForm_Main::res_SR_SideQty), QStringLiteral("7"));
    // The label and the design behind it are checked separately, as the label is text made from
    // the design.
    EXPECT_EQ(Form().Design().SR.SideQty, 7);
    // a spin step waits 200 ms
    QTest::keyClick(Form().Input(TForm_Main::in_StageWidth), Qt::Key_Up);
    EXPECT_EQ(Form().Timer().interval(), 200);
    Form().Timer_Timer();
    // Compared with a tolerance because a decimal such as 10.1 has no exact binary value. One step
    // up changes the 10 m stage by 0.1 m.
    EXPECT_NEAR(Form().Design().VenueDim.Stage_Width, 10.1, 1e-9);
    // a wide stage is clamped to the room for the calculation, the edit keeps it
    Type(TForm_Main::in_StageWidth, QStringLiteral("30"));
    Form().Timer_Timer();
    EXPECT_EQ(Form().Input(TForm_Main::in_StageWidth)->text(), QStringLiteral("30"));
    // The room is still 12 m wide, so the 30 m typed for the stage is cut to 12 in the design
    // only. Writing the clamped value back into the edit would destroy what the user typed while
    // the width may be about to follow.
    EXPECT_DOUBLE_EQ(Form().Design().VenueDim.Stage_Width, 12);
    // a high hall needs the upper surround layer
    Type(TForm_Main::in_VenueHeight, QStringLiteral("16"));
    Form().Timer_Timer();
    EXPECT_TRUE(Form().Design().HasTop);
    EXPECT_EQ(Result(TForm_Main::res_SR2_SideQty), QString::number(Form().Design().SR2.SideQty));
    // 9.25 m is half way between the lower surround layer at 2.5 m and the 16 m ceiling: (2.5 +
    // 16) / 2.
    EXPECT_EQ(Result(TForm_Main::res_SR2_z), QStringLiteral("9.25 m"));
    QTest::qWait(100);
    Screenshot(&Form(), QStringLiteral("roomcast_high_hall"));
    // an invalid room leaves the results blank and names the error
    Type(TForm_Main::in_VenueHeight, QStringLiteral("0"));
    Form().Timer_Timer();
    // Old figures must not stay beside an invalid room, where they would be taken for its result.
    EXPECT_TRUE(Result(TForm_Main::res_FOHqty).isEmpty());
    EXPECT_FALSE(Form().ErrorLine()->text().isEmpty());
}

// Checks that the show boxes act on the existing draw elements alone. The boxes start checked,
// apart from the one for the fronts, so a click on Surrounds switches that group off.
TEST_F(RoomcastMainForm, ShowBoxesHideSpeakersWithoutRecalculating)
{
    // Tells whether the first speaker element of a kind is visible. The side counts only for
    // surrounds; for tops the second argument is ignored. An element that does not exist also
    // gives false, which is why each group is seen visible before it is expected to be hidden.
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
    // An idle timer is the proof that the clicks asked for no new calculation.
    EXPECT_FALSE(Form().Timer().isActive());
}

/// The widget pixel of a scene point in the view's camera.
QPoint RoomcastViewPixel(const TRoomcastDrawGLControlWidget& w, const T3Vector& p)
{
    // The camera works in device pixels and Qt's mouse events in logical ones. Sizes are
    // multiplied by the ratio on the way in, and the result is divided by it on the way out;
    // without that, clicks would miss on a scaled screen.
    const qreal r = w.devicePixelRatioF();
    TRoomcastProjection pr;
    // Without a projection the function gives the default point (0, 0), which a caller cannot tell
    // from a real corner pixel.
    if (!w.View().Get_Projection(int(w.width() * r), int(w.height() * r), pr)) return {};
    // The matrix is stored by columns, so x takes elements 0, 4, 8 and the shift in 12. Depth is
    // not computed and nothing is divided by it, because the projection is a parallel one.
    const auto& m = pr.Rotation;
    const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    // Brings the point to the range -1 to 1 around the camera's centre. A point at CenterX gives
    // nx = 0 and lands in the middle of the viewport: with X = 0 and W = 400 that is pixel 200.
    const double nx = (x - pr.CenterX) / pr.HalfSize, ny = (y - pr.CenterY) / pr.HalfSize;
    const double px = pr.Viewport.X + (nx + 1) / 2 * pr.Viewport.W;
    const double pyUp = pr.Viewport.Y + (ny + 1) / 2 * pr.Viewport.H;
    // The viewport counts y from the bottom and Qt from the top, hence the flip. With a height of
    // 300 at ratio 2, a point 450 device pixels up gives (600 - 450) / 2 = 75.
    return QPoint(int(std::lround(px / r)), int(std::lround((w.height() * r - pyUp) / r)));
}

// Needs a working GL context, as picking asks the view itself. The zoom part ends at factor 1
// before any pixel is computed, so that the speakers to be clicked are inside the view.
TEST_F(RoomcastMainForm, RoomViewZoomsSelectsAndPicks)
{
    TRoomcastDrawGLControlWidget& view = Form().Form_DrawGL().Control();
    ASSERT_TRUE(view.Get_HasContext());
    EXPECT_TRUE(view.View().Get_MouseRot().Get_RotAngles() == T3Vector(-240, 180, 65));
    for (int i = 0; i < 10; ++i) {
        // An angle delta of 120 is one notch of a common mouse wheel. Ten notches multiply the
        // zoom by 1.1 each time, about 2.59 in all.
        QWheelEvent e(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
    EXPECT_NEAR(view.View().Get_Zoom(), std::pow(1.1, 10), 1e-9);
    // The zoom is kept between 1 and 100: the huge factor stops at the upper limit and the factor
    // 0 below stops at the lower one.
    view.View().Zoom_By(1e6);
    EXPECT_EQ(view.View().Get_Zoom(), 100);
    view.View().Zoom_By(0);
    EXPECT_EQ(view.View().Get_Zoom(), 1);
    view.update();
    // Gives the event loop time to repaint with the reset zoom before positions are picked.
    QTest::qWait(100);

    // a click on the first FOH cabinet selects its group
    const TRoomcastDrawSpeaker* foh = nullptr;
    const TRoomcastDrawSpeaker* top = nullptr;
    // The pointers borrow from the form's element list. The test runs no calculation after taking
    // them, as a rebuilt list would leave them dangling.
    for (const auto& e : Form().DrawElements()) {
        const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(e.get());
        if (s && s->Get_SpeakerType() == ast_FOH) foh = s;
        if (s && s->Get_SpeakerType() == ast_Top) top = s;
    }
    ASSERT_TRUE(foh && top);
    // Index 2 is the middle one of the five cabinets. One element holds all positions of its
    // group, so whichever cabinet is hit, the whole group is selected.
    const TRoomcastPosRec& pos = foh->Get_Positions()[2];
    const T3Vector centre{pos.P.x + 0.16, pos.P.y, pos.P.z}; // inside the box
    const QPoint at = RoomcastViewPixel(view, centre);
    // Checks the pick alone before the mouse is used, so a failure shows whether the hit test or
    // the click handling is at fault.
    EXPECT_EQ(view.Pick_Name(at), foh->Get_Pickname());
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(foh->Get_IsSelected());
    // Ctrl+click on a top adds it, Ctrl+click on the FOH again drops only that
    const QPoint atTop = RoomcastViewPixel(view, top->Get_Positions()[4].P);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, atTop);
    EXPECT_TRUE(top->Get_IsSelected());
    EXPECT_TRUE(foh->Get_IsSelected());
    // The FOH group is already selected here, so Ctrl+click has to toggle it off and leave the top
    // group alone; a plain click would have replaced the selection.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_FALSE(foh->Get_IsSelected());
    EXPECT_TRUE(top->Get_IsSelected());
    QTest::qWait(100);
    Screenshot(&Form(), QStringLiteral("roomcast_selected"));
    // a click on empty space deselects all
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(top->Get_IsSelected());
}

// Changes one thing of each kind the project holds: a dimension, the audience type, the memo and a
// show box. A new project in between brings the defaults back, so the values seen at the end can
// only come from the saved file.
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
    // The side count is not read back as text but calculated again after opening; equality shows
    // that the inputs it depends on came back too.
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
    // Filling the edits from a file and calculating must not count as a user's change.
    EXPECT_FALSE(Form().MainFiler().Get_Modified());
    EXPECT_EQ(Form().Get_ProjectFilename(), file);
}

// Covers two ways for a file to be refused, a damaged one and one that belongs to the main
// program. In both cases exactly one message is shown and the open project keeps its room and its
// name.
TEST_F(RoomcastMainForm, DamagedProjectIsNamedAndTheOpenOneStays)
{
    Type(TForm_Main::in_VenueWidth, QStringLiteral("14.5"));
    Form().Timer_Timer();
    const QString file = FEnv.Path(QStringLiteral("Cut.rmn"));
    Form().Save_Direct(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Half the file is still there, so the reader gets past the start and fails on the way. Values
    // read up to that point must not reach the form.
    ASSERT_TRUE(f.resize(f.size() / 2));
    f.close();
    // A width different from the saved 14.5 is needed, or a partly loaded project would look the
    // same as the one that stayed.
    Type(TForm_Main::in_VenueWidth, QStringLiteral("16"));
    Form().Timer_Timer();
    Form().MainFiler().ResetModified(false);
    HeadlessMsgBox::Clear();
    Form().OpenDirect(file);
    const std::vector<TMessageBoxRequest> boxes = HeadlessMsgBox::Log();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].Text.startsWith(QStringLiteral("Unable to open file "))) << boxes[0].Text.toStdString();
    // Runs a calculation before the edit is checked, so anything the failed opening had left
    // waiting would show.
    Form().Timer_Timer();
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("16"));

    // a project of the main program carries the companion's former string: refused unread
    const QString mainProject = FEnv.Path(QStringLiteral("Hall.orva3"));
    {
        auto S = TWStreamer::Create_SaveFile(mainProject);
        WriteProjectEnvelope(*S, QStringLiteral("Orva Lynsoft 000 2.000"), [](TWStreamer& W) {
            W.WriteBegin(21);
            W.WriteString(QStringLiteral("systems"));
            W.WriteEnd();
        });
        S->CloseFile();
    }
    HeadlessMsgBox::Clear();
    Form().OpenDirect(mainProject);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.startsWith(QStringLiteral("Unable to open file ")));
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("16"));
    // Save_Direct wrote a copy earlier without making it the file of the open project, and the
    // refused files do not lend their names either, so the project is still unnamed.
    EXPECT_TRUE(Form().Get_ProjectFilename().isEmpty());
}

// Sets two files with the companion's extension against each other: one from the main program, to
// be refused with a message that says so, and an older one of the companion, to be opened without
// any message.
TEST_F(RoomcastMainForm, AMainProgramProjectRenamedIsToldAsAFileOfAnotherProgram)
{
    // the main program's default project under the companion's extension
    const QString renamed = FEnv.Path(QStringLiteral("Default.rmn"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SP_SOURCE_DIR "/data/Default.orva3"), renamed));
    // and an older project of the companion, written with the former project string
    const QString older = FEnv.Path(QStringLiteral("Older.rmn"));
    {
        TRoomcastProjectRec p;
        p.Design = Form().Design();
        p.Design.VenueDim.Length = 33;
        auto S = TWStreamer::Create_SaveFile(older);
        // The envelope carries the same string that the previous test puts on a main program's
        // project, but the section inside is a companion's. The string alone therefore cannot
        // decide whether a file is opened.
        WriteProjectEnvelope(*S, QStringLiteral("Orva Lynsoft 000 2.000"), [&p](TWStreamer& W) { WriteRoomcastProject(W, p); });
        S->CloseFile();
    }
    Type(TForm_Main::in_VenueWidth, QStringLiteral("16"));
    Form().Timer_Timer();
    Form().MainFiler().ResetModified(false);
    HeadlessMsgBox::Clear();
    Form().OpenDirect(renamed);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    const QString text = HeadlessMsgBox::Log()[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to open file "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("created by another program"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("broken data-stream"))) << text.toStdString();
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("16")) << "the open project stays";
    EXPECT_TRUE(Form().Get_ProjectFilename().isEmpty());

    HeadlessMsgBox::Clear();
    Form().OpenDirect(older);
    // The text after << is evaluated only if the check fails, and then the log has an entry, so
    // index 0 exists.
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << HeadlessMsgBox::Log()[0].Text.toStdString();
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("33"));
    EXPECT_EQ(QFileInfo(Form().Get_ProjectFilename()).fileName(), QStringLiteral("Older.rmn"));
}

// Exports the default design twice. The second export finds the settings of the first in the
// window and clears them, which shows both that they are remembered and what the untransformed row
// looks like.
TEST_F(RoomcastMainForm, ExportGoesToTheClipboardAndToAFile)
{
    // to the clipboard, turned by 90 degrees and shifted
    WhenModalShows(
        [](QWidget* w) {
            auto* f = qobject_cast<TForm_Export_Speaker*>(w);
            if (!f) return false;
            f->OutputButton(1)->click();
            f->RotEdit()->setText(QStringLiteral("90"));
            f->ShiftEdit(2)->setText(QStringLiteral("1"));
            Screenshot(f, QStringLiteral("roomcast_export"));
            f->accept();
            return true;
        },
        RoomcastModal);
    ASSERT_TRUE(Form().Execute_Export_Speakers());
    QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // One heading, 28 speakers, two closing lines and the empty piece that split() leaves after
    // the last line break. The 28 are 5 FOH, 2 times 5 on the sides, 2 in front, 9 tops and the
    // remaining 2 at the rear.
    ASSERT_EQ(lines.size(), 1 + 28 + 2 + 1);
    // (-9.75, -5) turned by 90 degrees is (5, -9.75); aim 0 becomes 90
    EXPECT_EQ(lines[1], QStringLiteral("1-\"H10\"\t\"FOH\"\t5\t-9.75\t5\t90\t-10"));
    EXPECT_EQ(Form().ExportSpeaker().OutputType, dst_Clipboard);
    EXPECT_EQ(Form().ExportSpeaker().Rot, 90);
    EXPECT_FALSE(Form().MainFiler().Get_Modified()) << "an export changes nothing of the project";

    // into a file, the settings offered as they were left
    const QString file = FEnv.Path(QStringLiteral("Layout.txt"));
    // The hook stands in for the file dialog: it receives the request, may fill in the name, and
    // returns true for a confirmed dialog or false for a cancelled one.
    SetWIFileDialogHook([file](TWIFileDialogRequest& r) {
        EXPECT_EQ(r.Filter, QStringLiteral("Text files (*.txt)|*.txt"));
        r.FileName = file;
        return true;
    });
    WhenModalShows(
        [](QWidget* w) {
            auto* f = qobject_cast<TForm_Export_Speaker*>(w);
            if (!f) return false;
            EXPECT_TRUE(f->OutputButton(1)->isChecked());
            EXPECT_EQ(f->RotEdit()->text(), QStringLiteral("90"));
            f->OutputButton(0)->click();
            // Cleared edits count as zero, as the row in the file shows the speaker's own
            // coordinates again.
            f->RotEdit()->clear();
            f->ShiftEdit(2)->clear();
            f->accept();
            return true;
        },
        RoomcastModal);
    Form().Execute_Export_Speakers();
    // The hook is global to the process, so it is taken out once the export has run.
    SetWIFileDialogHook({});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("  Index\tSpeaker System\tx-Pos"));
    EXPECT_TRUE(text.contains("\r\n1-\"H10\"\t\"FOH\"\t-9.75\t-5\t4\t0\t-10\r\n"));
    EXPECT_TRUE(text.endsWith("  --------------\r\n  Distances in meter\r\n"));
}

// The export and the remembering of its folder are two separate writes. When only the second
// fails, the exported file must be complete and the user must see one error naming the settings
// file.
TEST_F(RoomcastMainForm, AnExportWhoseFolderCannotBeKeptIsWrittenAndSaysSo)
{
    // the settings file cannot be written: a folder stands in its place
    const QString settings = CreatePrgIniFile()->FileName();
    QFile::remove(settings);
    // A folder in the place of the file makes the write fail whoever runs the test, whereas
    // removed write permission would not stop root.
    ASSERT_TRUE(QDir().mkpath(settings));
    SetIniWriteFailureHandler([](const QString& aMessage) { MsgDlgError(aMessage); });   // as the program does
    const QString file = FEnv.Path(QStringLiteral("Layout.txt"));
    SetWIFileDialogHook([file](TWIFileDialogRequest& r) {
        r.FileName = file;
        return true;
    });
    HeadlessMsgBox::Clear();
    ExportToAFile();
    SetWIFileDialogHook({});
    SetIniWriteFailureHandler(nullptr);
    const std::vector<TMessageBoxRequest> boxes = HeadlessMsgBox::Log();
    // The hooks and the folder are undone before the first ASSERT, because a failing ASSERT leaves
    // the function at once and would skip whatever clean-up came after it.
    QDir(settings).removeRecursively();
    EXPECT_GT(QFileInfo(file).size(), 0) << "the export itself is done";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Type, mtError);
    EXPECT_TRUE(boxes[0].Text.contains(settings)) << boxes[0].Text.toStdString();
}

/// The words of a PDF with their boxes in points, page by page (pdftotext -bbox).
struct TPdfWord
{
    QString Text;
    double YMin = 0, YMax = 0;
};
// Text() joins the words with single blanks, so a test can look for a phrase such as "FOH-Qty = 5"
// although the tool delivers it as three words.
struct TPdfPage
{
    double Height = 0;
    std::vector<TPdfWord> Words;
    QString Text() const
    {
        QStringList t;
        for (const TPdfWord& w : Words) t.append(w.Text);
        return t.join(QLatin1Char(' '));
    }
};
// Runs the tool and scans its output in reading order: a page tag opens a new entry and each word
// goes to the page opened last. If the tool cannot run, the check fails and the list stays empty,
// so callers test the page count before using an index.
std::vector<TPdfPage> PdfWordPages(const QString& aPdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), aPdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext (poppler-utils) is installed by scripts/setup";
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<TPdfPage> pages;
    // The raw string needs the delimiter "re", as the pattern itself contains a closing bracket
    // followed by a quote. Group 1 is filled only by a page tag; groups 2 to 4 hold a word's top,
    // bottom and text.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="[\d.]+" height="([\d.]+)">|<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), {}});
        } else if (!pages.empty()) {
            pages.back().Words.push_back({m.captured(4), m.captured(2).toDouble(), m.captured(3).toDouble()});
        }
    }
    return pages;
}

// Does nothing unless the environment names a folder for pictures, so ordinary runs need no
// pdftoppm.
void SaveRoomcastPdfPictures(const QString& aPdf, const QString& aName)
{
    const QByteArray shots = qgetenv("SP_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), aPdf,
                                                       QString::fromLocal8Bit(shots) + QLatin1Char('/') + aName});
}

/// A machine without printers: the print window's list offers only the PDF file.
class RoomcastPrinting : public RoomcastMainForm
{
protected:
    // The base set-up comes first because it creates the application and the form. The printer
    // object is shared by all tests, so a file name left by an earlier one is cleared, or it would
    // be proposed again.
    void SetUp() override
    {
        RoomcastMainForm::SetUp();
        SetAvailablePrinterNamesHook([] { return QStringList(); });
        PrgPrinter().setOutputFileName(QString());
        // The request is stored before the answer is written into it, so Asked keeps the name the
        // program proposed. An empty PdfAnswer plays the user who cancels.
        SetWIFileDialogHook([this](TWIFileDialogRequest& r) {
            Asked.push_back(r);
            if (PdfAnswer.isEmpty()) return false;
            r.FileName = PdfAnswer;
            return true;
        });
    }
    void TearDown() override
    {
        SetAvailablePrinterNamesHook({});
        PrgPrinter().setOutputFileName(QString());
        RoomcastMainForm::TearDown();
    }
    /// "&Print..." as the user gives it: the window opens, aInWindow looks at
    /// it, then Start is clicked and the window closed.
    void PrintReport(const std::function<void(TForm_Print&)>& aInWindow)
    {
        // aInWindow is copied into the handler and may be empty, which PrintReport({}) uses to
        // print without looking. The button must be enabled again right after the click, and
        // reject() then ends the modal loop so that trigger() returns.
        WhenModalShows(
            [aInWindow](QWidget* w) {
                auto* f = qobject_cast<TForm_Print*>(w);
                if (!f) return false;
                if (aInWindow) aInWindow(*f);
                QTest::mouseClick(f->Button_Print, Qt::LeftButton);
                EXPECT_TRUE(f->Button_Print->isEnabled());
                f->reject();
                return true;
            },
            RoomcastModal);
        Form().Actions()->Action(TActions_Main::ra_Project_Print)->trigger();
    }

    std::vector<TWIFileDialogRequest> Asked;
    QString PdfAnswer;
};

// Prints three times: cancelled, answered, and answered again. The third request shows that the
// path of the second was remembered.
TEST_F(RoomcastPrinting, WithoutPrintersTheReportGoesToThePdfFileAskedFor)
{
    // Start asks where; cancelled, nothing is printed
    PrintReport([](TForm_Print& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Printing"));
        // An ASSERT in this lambda leaves only the lambda; PrintReport still clicks Start and
        // closes the window.
        ASSERT_EQ(f.Combo_Printers->count(), 1);
        EXPECT_EQ(f.Combo_Printers->currentText(), QStringLiteral("PDF file")) << "the destination without printers";
        EXPECT_EQ(f.Spinner_NumCopies->value(), 1);
        EXPECT_EQ(f.MultiPrintJob().Get_PageCount(), 1);
        EXPECT_EQ(f.MultiPrintJob().Get_Jobs()[0]->Get_Name(), QStringLiteral("PrintJob_1"));
        EXPECT_TRUE(f.Get_DocTitle().endsWith(QStringLiteral(" - (new)")));
        EXPECT_EQ(f.Label_Scale->text(), QStringLiteral("Zoom: 33"));
        EXPECT_EQ(f.Label_PageNo->text(), QStringLiteral("Page 1 of 1"));
        EXPECT_EQ(f.FPreviewToolbar->actions().size(), 7);
        Screenshot(&f, QStringLiteral("roomcast_print"));
    });
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Title, QStringLiteral("Print to PDF file"));
    EXPECT_EQ(Asked[0].Filter, QStringLiteral("PDF files (*.pdf)|*.pdf"));
    EXPECT_TRUE(Asked[0].Save);
    EXPECT_EQ(QFileInfo(Asked[0].FileName).fileName(), PrgTitle + QStringLiteral(".pdf")) << "a new project: the program's name";

    // answered, the report is written there; the next print proposes it again
    const QString pdf = FEnv.Path(QStringLiteral("Report.pdf"));
    PdfAnswer = pdf;
    HeadlessMsgBox::Clear();
    PrintReport({});
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    PrintReport({});
    // One request for each print, the cancelled one included.
    ASSERT_EQ(Asked.size(), 3u);
    EXPECT_EQ(Asked[2].FileName, pdf);
    const std::vector<TPdfPage> pages = PdfWordPages(pdf);
    ASSERT_EQ(pages.size(), 1u) << "one page";
    const QString text = pages[0].Text();
    for (const char* s : {"VENUE DIMENSIONS", "Venue-Length = 20 m", "Venue-Stage-Depth = 2 m", "SPEAKER -6dB COVERAGES",
                          "Speaker-FOH-Horiz = 90 deg", "LAYOUT", "FOH-Qty = 5", "SR-Step-Sides = 4.47 m",
                          "Top-Qty = 9", "(new)"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("-\\s*1\\s*-")))) << "the page number in the footer";
    // The default room has no upper surround layer, so its lines must be left out of the report
    // and not printed with zeros.
    EXPECT_FALSE(text.contains(QStringLiteral("SR2-")));
    EXPECT_FALSE(text.contains(QStringLiteral("Venue-Stage-Height")));
    SaveRoomcastPdfPictures(pdf, QStringLiteral("roomcast_report"));
}

// Runs the same check over four ways of saving: the file already on the disk must keep its bytes
// and the user must be told. The order of the cases matters, as the first one leaves the project
// changed and the last one relies on the question this causes.
TEST_F(RoomcastPrinting, OnAFullDiskEverySaveKeepsTheOldFileAndTellsWhy)
{
    SP_ON_A_REAL_FULL_DISK(disk);
    const QString project = disk.Path(QStringLiteral("Hall.rmn"));
    Form().Save_Direct(project);
    // Opening the copy gives the project its file name; without it the Save action would ask for a
    // place instead of writing here.
    ASSERT_TRUE(Form().OpenDirect(project));
    Form().Timer_Timer();
    auto read = [](const QString& aFile) {
        QFile f(aFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto write = [](const QString& aFile, const QByteArray& aBytes) {
        QFile f(aFile);
        return f.open(QIODevice::WriteOnly) && f.write(aBytes) == aBytes.size();
    };
    // A known pattern of 3000 bytes serves as the old file, so that a shortened or partly
    // overwritten one is noticed.
    QByteArray old;
    for (int i = 0; i < 3000; ++i) old += char('a' + i % 26);
    // the settings file as the program finds it with its configuration folder on the disk
    const QByteArray config = QFile::encodeName(disk.Path(QStringLiteral("config")));
    QString settings;
    {
        // The variable is changed only while the path is worked out. The check below confirms that
        // the settings really lie on the small disk, as the last case would otherwise test
        // nothing.
        const TEnvGuard onTheDisk("XDG_CONFIG_HOME", config);
        settings = GetIniPathAppData();
    }
    ASSERT_TRUE(settings.startsWith(disk.Folder())) << settings.toStdString();
    struct TCase
    {
        const char* Name;
        QString File;
        std::function<void()> Save;   ///< as the user saves it; the message is shown
    };
    const TCase cases[] = {
        {"File > Save", project,
         [&] {
             Type(TForm_Main::in_VenueWidth, QStringLiteral("14.5"));
             Form().Timer_Timer();
             Form().Actions()->Action(TActions_Main::ra_Project_Save)->trigger();
         }},
        {"File > Export speaker layout... (to a file)", disk.Path(QStringLiteral("Layout.txt")), [&] { ExportToAFile(); }},
        {"the report printed to a PDF file", disk.Path(QStringLiteral("Report.pdf")), [&] { PrintReport({}); }},
        // the settings of the session, written when the program closes
        {"Roomcast.ini when the program closes", settings,
         [&] {
             // The answer is queued before close(), since the question comes up inside that call.
             HeadlessMsgBox::QueueAnswer(mrNo);   // the project changed above stays unsaved
             EXPECT_TRUE(Form().close());
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Room is made before each case, because the old file has to be written in full before the
        // disk is filled for the save.
        disk.Free();
        PdfAnswer = c.File;   // what every file dialog answers
        std::unique_ptr<TEnvGuard> onTheDisk;
        // Only the settings case redirects the configuration folder. The guard lives until the end
        // of the turn, so it covers the save and is gone before the next case.
        if (c.File == settings) onTheDisk = std::make_unique<TEnvGuard>("XDG_CONFIG_HOME", config);
        // The project keeps the real content it was saved with, while the other files start from
        // the pattern.
        const QByteArray before = c.File == project ? read(project) : old;
        if (c.File != project) {
            ASSERT_TRUE(write(c.File, before));
        }
        HeadlessMsgBox::Clear();
        disk.ExpectSaveRefused(c.File, before, c.Save, [] {
            QStringList shown;
            for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) shown << r.Text;
            return shown;
        });
    }
}

// Uses a hall large and high enough for the upper surround layer, which gives the report its full
// set of lines, and prints it on both page orientations. Each line must appear once in the whole
// document and above the footer.
TEST_F(RoomcastPrinting, TheStandingHallsReportHoldsEveryLineAboveTheFooter)
{
    Type(TForm_Main::in_VenueLength, QStringLiteral("60"));
    Type(TForm_Main::in_VenueWidth, QStringLiteral("40"));
    Type(TForm_Main::in_VenueHeight, QStringLiteral("15"));
    QTest::mouseClick(Form().AudienceButton(aud_Standing), Qt::LeftButton);
    Form().Timer_Timer();
    ASSERT_TRUE(Form().Design().HasTop) << "the hall needs the upper surround layer";
    QTest::qWait(100);
    Screenshot(&Form(), QStringLiteral("roomcast_standing_hall"));
    QStringList lines;
    VenueDimToList(Form().Design().VenueDim, lines);
    SpeakerToList(Form().Design().Speaker, lines);
    const TRoomcastDesign& d = Form().Design();
    LayoutToList(d.FOH, d.SR, d.SR2, d.Top, d.HasTop, lines);
    // Makes sure the list really is the long one before it is compared. The blank after the key
    // keeps it from matching a longer name that merely begins the same way.
    for (const char* key : {"SR2-Step-Front", "SR2-Step-Rear", "SR2-Height", "Top-Qty", "Top-F2R-Step", "Top-S2S-Step", "Top-Height"})
        ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [key](const QString& l) { return l.startsWith(QString::fromLatin1(key) + QLatin1Char(' ')); }))
            << key;

    struct TCase
    {
        const char* Name;
        QPageLayout::Orientation Orientation;
    };
    for (const TCase& c : {TCase{"portrait", QPageLayout::Portrait}, TCase{"landscape", QPageLayout::Landscape}}) {
        SCOPED_TRACE(c.Name);
        const QString pdf = FEnv.Path(QStringLiteral("Hall-%1.pdf").arg(QString::fromLatin1(c.Name)));
        PdfAnswer = pdf;
        // the page the print window takes from "Printer Settings"
        TPrinterSettingsRec settings;
        settings.Orientation = c.Orientation == QPageLayout::Landscape ? OrientationCode_Landscape : OrientationCode_Portrait;
        WritePrgPrinterSettings(settings);
        PrintReport([&c](TForm_Print& f) { EXPECT_EQ(f.Printer().pageLayout().orientation(), c.Orientation); });
        const std::vector<TPdfPage> pages = PdfWordPages(pdf);
        ASSERT_FALSE(pages.empty());
        // the page area ends above the footer: 10 mm margin and 15 mm footer
        const double areaBottom = pages[0].Height - 25 / 25.4 * 72;
        for (const QString& line : lines) {
            // The first word of a line identifies it, and the tool splits at blanks in the same
            // way, so the words can be compared whole.
            const QString key = line.section(QLatin1Char(' '), 0, 0);
            int found = 0;
            for (const TPdfPage& page : pages)
                for (const TPdfWord& w : page.Words)
                    if (w.Text == key) {
                        ++found;
                        EXPECT_LT(w.YMax, areaBottom) << key.toStdString() << " lies under the footer band";
                    }
            // Zero would mean a line lost at a page break, two a line repeated on the next page.
            EXPECT_EQ(found, 1) << key.toStdString();
        }
        for (const TPdfPage& page : pages) EXPECT_TRUE(page.Text().contains(QStringLiteral("(new)"))) << "every page has its footer";
        SaveRoomcastPdfPictures(pdf, QStringLiteral("roomcast_hall_%1").arg(QString::fromLatin1(c.Name)));
    }
}

// Confirms a set-up in one print window and opens a second one to see it taken over. The printer
// object is changed back in between, so the second window can get landscape and Letter only from
// the settings.
TEST_F(RoomcastPrinting, ASetupIsKeptInThePrinterSettingsForTheNextRun)
{
    PrintReport([](TForm_Print& f) {
        // Registered from inside the print window's handler, since the set-up opens a second modal
        // window above it. The print window is a dialog too, so it is told apart by its title;
        // accepting it here would close the wrong window.
        WhenModalShows(
            [](QWidget* w) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || w->windowTitle() == QStringLiteral("Printing")) return false;
                d->accept();
                return true;
            },
            QApplication::activeModalWidget);
        f.Printer().setPageOrientation(QPageLayout::Landscape);
        f.Printer().setPageSize(QPageSize(QPageSize::Letter));
        f.Spinner_NumCopies->setValue(3);
        f.Button_Setup_Click();
        EXPECT_EQ(f.Spinner_NumCopies->value(), 1) << "a confirmed set-up starts again from one copy";
        EXPECT_EQ(f.Combo_Printers->currentText(), QStringLiteral("PDF file"));
    });
    const std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    // The default 0 differs from both expected numbers, so a key that was not written fails the
    // check.
    EXPECT_EQ(ini->ReadInteger(QStringLiteral("Printer Settings"), QStringLiteral("PageSize"), 0), 1);
    EXPECT_EQ(ini->ReadInteger(QStringLiteral("Printer Settings"), QStringLiteral("Orientation"), 0), 2);
    // the next run starts from them
    PrgPrinter().setPageOrientation(QPageLayout::Portrait);
    PrgPrinter().setPageSize(QPageSize(QPageSize::A4));
    PrintReport([](TForm_Print& f) {
        EXPECT_EQ(f.Printer().pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(f.Printer().pageLayout().pageSize().id(), QPageSize::Letter);
    });
    // The shared printer object is put back to upright A4 for the tests that follow.
    PrgPrinter().setPageOrientation(QPageLayout::Portrait);
    PrgPrinter().setPageSize(QPageSize(QPageSize::A4));
}

TEST_F(RoomcastMainForm, AboutNamesVersionSystemAndMemory)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.1.13"));
    WhenModalShows(
        [](QWidget* w) {
            auto* f = qobject_cast<Roomcast::TForm_About*>(w);
            if (!f) return false;
            EXPECT_EQ(f->VersionLabel()->text(), QStringLiteral("2.1.1 b13 - 64"));
            EXPECT_FALSE(f->OSLabel()->text().isEmpty());
            EXPECT_FALSE(f->MemoryLabel()->text().isEmpty());
            ScreenshotOfTheMoment(f, QStringLiteral("roomcast_about"));   // the free memory and the system of the moment
            f->reject();
            return true;
        },
        RoomcastModal);
    Form().Actions()->Action(TActions_Main::ra_Help_About)->trigger();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(Roomcast::RoomcastAboutVersion(), QStringLiteral("unknown"));
}

TEST_F(RoomcastMainForm, FeetWithConversionKeepTheRoom)
{
    WhenModalShows(
        [](QWidget* w) {
            auto* f = qobject_cast<TForm_Units*>(w);
            if (!f) return false;
            f->UnitButton(kpu_Feet)->click();
            f->accept();
            return true;
        },
        RoomcastModal);
    Form().Actions()->Action(TActions_Main::ra_Project_Units)->trigger();
    EXPECT_EQ(UnitType, kpu_Feet);
    EXPECT_EQ(RoomcastUnitSetting, kpu_Feet);
    EXPECT_EQ(Form().UnitLabel()->text(), QStringLiteral("Units: Feet"));
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("65.617"));
    Form().Timer_Timer();
    EXPECT_EQ(Result(TForm_Main::res_FOHz), QStringLiteral("13.12 ft"));
    EXPECT_EQ(Form().Design().FOH.Qty, 5);
    EXPECT_TRUE(Form().MainFiler().Get_Modified());
}

// A hall typed in feet shows every computed length in feet: the hall of the
// report page in feet (test_Roomcast_Export.cpp), its figures worked by hand
// from the room in metres.
TEST_F(RoomcastMainForm, AHallTypedInFeetShowsItsLayoutInFeet)
{
    // Execute_New reads this setting and sets UnitType from it, so it has to be assigned before
    // the call.
    RoomcastUnitSetting = kpu_Feet;   // a new project starts in feet
    Form().MainFiler().ResetModified(false);
    ASSERT_TRUE(Form().Execute_New());
    ASSERT_EQ(UnitType, kpu_Feet);
    const std::pair<TForm_Main::TInputs, const char*> typed[] = {
        {TForm_Main::in_VenueLength, "70"}, {TForm_Main::in_VenueWidth, "40"},  {TForm_Main::in_VenueHeight, "30"},
        {TForm_Main::in_StageWidth, "32"},  {TForm_Main::in_StageFloor, "3"},   {TForm_Main::in_StageHeight, "14"},
        {TForm_Main::in_AisleFront, "6"},   {TForm_Main::in_AisleSide, "5"},    {TForm_Main::in_AisleRear, "3"},
        {TForm_Main::in_SR_hcov, "90"},     {TForm_Main::in_Top_f2r_cov, "90"}, {TForm_Main::in_Top_s2s_cov, "100"}};
    for (const auto& [input, text] : typed) Type(input, QString::fromLatin1(text));
    Form().Timer_Timer();
    ASSERT_TRUE(Form().Design().HasTop);
    // Some figures can be checked by eye: 32 ft of stage over 4 gaps are 8 ft, the FOH row hangs
    // at the 14 ft stage height, 2.5 m are 8.2 ft, and the upper layer lies half way to the
    // ceiling at (8.2 + 30) / 2 = 19.1 ft.
    const std::pair<TForm_Main::TResults, const char*> shown[] = {
        {TForm_Main::res_FOHqty, "5"},          {TForm_Main::res_FOHstep, "8 ft"},
        {TForm_Main::res_FOHz, "14 ft"},        {TForm_Main::res_SR_FrontStep, "13.76 ft"},
        {TForm_Main::res_SR_SideStep, "13.09 ft"}, {TForm_Main::res_SR_RearStep, "11.83 ft"},
        {TForm_Main::res_SR_z, "8.2 ft"},       {TForm_Main::res_SR2_FrontStep, "22.06 ft"},
        {TForm_Main::res_SR2_SideStep, "21.66 ft"}, {TForm_Main::res_SR2_RearStep, "20.92 ft"},
        {TForm_Main::res_SR2_z, "19.1 ft"},     {TForm_Main::res_Top_Qty, "3"},
        {TForm_Main::res_Top_f2r_step, "24.06 ft"}, {TForm_Main::res_Top_s2s_step, ""},
        {TForm_Main::res_Top_Height, "30 ft"}};
    for (const auto& [result, text] : shown) EXPECT_EQ(Result(result), QString::fromLatin1(text)) << result;
}

// The unit belongs to the project and wins over the current setting. Before each opening the
// globals are set to the other unit, so a unit that was not taken from the file would show.
TEST_F(RoomcastMainForm, ProjectsOpenInTheUnitTheyHold)
{
    // an older project: the main program's project string and a section of version 1, without unit
    const QString older = FEnv.Path(QStringLiteral("Older.rmn"));
    {
        auto S = TWStreamer::Create_SaveFile(older);
        WriteProjectEnvelope(*S, QStringLiteral("Orva Lynsoft 000 2.000"), [](TWStreamer& W) {
            TRoomcastProjectRec p;
            p.Design.VenueDim.Length = 25;
            // The order of these writes is the layout of the old section and must stay as it is,
            // even if the current project record changes. It has neither a unit nor an upper
            // surround layer, and such a project opens in metres.
            W.WriteBegin(1);
            WriteRoomcastViewState(W, p.View);
            WriteVenueDimRec(W, p.Design.VenueDim);
            WriteSpeakerRec(W, p.Design.Speaker);
            WriteFOHRec(W, p.Design.FOH);
            WriteSRRec(W, p.Design.SR);
            WriteTopRec(W, p.Design.Top);
            W.WriteEnd();
        });
        S->CloseFile();
    }
    UnitType = RoomcastUnitSetting = kpu_Feet;
    ASSERT_TRUE(Form().OpenDirect(older));
    Form().Timer_Timer();
    EXPECT_EQ(UnitType, kpu_Meter);
    EXPECT_EQ(RoomcastUnitSetting, kpu_Meter);
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("25"));
    EXPECT_EQ(Result(TForm_Main::res_FOHqty), QStringLiteral("5"));

    // a project saved in feet opens in feet with its numbers unchanged
    RoomcastUnitSetting = kpu_Feet; // new projects start in feet
    Form().MainFiler().ResetModified(false);
    ASSERT_TRUE(Form().Execute_New());
    // A new project in feet has its own round default of 60 ft; it is not the 20 m room converted,
    // which would read 65.617.
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("60"));
    const QString feet = FEnv.Path(QStringLiteral("Feet.rmn"));
    Form().Save_Direct(feet);
    UnitType = RoomcastUnitSetting = kpu_Meter;
    Form().MainFiler().ResetModified(false);
    ASSERT_TRUE(Form().Execute_New());
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("20"));
    ASSERT_TRUE(Form().OpenDirect(feet));
    EXPECT_EQ(UnitType, kpu_Feet);
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("60"));
    EXPECT_EQ(Form().UnitLabel()->text(), QStringLiteral("Units: Feet"));
}

// Guards against a second message for the same room. The box takes the focus from the edit, and
// leaving an edit could start another calculation while the first is still reporting its error.
TEST_F(RoomcastMainForm, ARoomTooLargeIsRefusedOnceAndKeepsTheLastView)
{
    // the message boxes as the desktop shows them: modal, taking the focus
    int boxes = 0;
    QStringList texts;
    // Takes the hook out on every way out of the test, failing ASSERTs included. The hook refers
    // to local variables, so it must not outlive them.
    struct TBoxesBack
    {
        ~TBoxesBack() { SetMessageBoxHook({}); }
    } back;
    // Shows a real modal box, so the focus moves as it does for a user, and lets it close itself
    // after 800 ms, as nobody is there to click.
    SetMessageBoxHook([&](const TMessageBoxRequest& r) {
        ++boxes;
        texts.append(r.Text);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), r.Text, QMessageBox::Ok, &Form());
        QTimer::singleShot(800, &box, &QDialog::accept);
        box.exec();
        return int32_t(mrOk);
    });
    struct TCase
    {
        const char* Name;
        const char* Length;
        const char* Width;
        const char* Height;
        const char* Message;
    };
    for (const TCase& c : {TCase{"1 km square under a ceiling a hand above the ears", "1000", "1000", "1.3", "speaker positions"},
                           TCase{"a count beyond the integers", "1e10", "12", "6", "Range check error"}}) {
        SCOPED_TRACE(c.Name);
        // Each turn first goes back to a room that can be calculated, so there is a valid view and
        // design to be kept.
        Type(TForm_Main::in_VenueLength, QStringLiteral("20"));
        Type(TForm_Main::in_VenueWidth, QStringLiteral("12"));
        Type(TForm_Main::in_VenueHeight, QStringLiteral("6"));
        Form().Timer_Timer();
        // The addresses are only compared, not followed: a rebuilt list would hold newly created
        // elements.
        std::vector<const TRoomcastDrawElement*> before;
        for (const auto& e : Form().DrawElements()) before.push_back(e.get());
        const TRoomcastDesign last = Form().Design();
        boxes = 0;
        texts.clear();
        Form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
        Type(TForm_Main::in_VenueWidth, QString::fromLatin1(c.Width));
        Type(TForm_Main::in_VenueHeight, QString::fromLatin1(c.Height));
        // Length is typed last so that its edit holds the focus when the timer fires.
        Type(TForm_Main::in_VenueLength, QString::fromLatin1(c.Length));
        // the timer fires while the length edit has the focus, which the box takes
        ASSERT_TRUE(QTest::qWaitFor([this] { return Form().Input(TForm_Main::in_VenueLength)->hasFocus(); }));
        // Here the timer fires from the event loop instead of being called directly, because the
        // test is about what happens during the modal box. The wait of 2500 ms is long enough for
        // the 800 ms box and for a second one, should it come.
        Form().Timer().setInterval(0);
        Form().Timer().start();
        QTest::qWait(2500);
        EXPECT_EQ(boxes, 1) << texts.join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts[0].contains(QString::fromLatin1(c.Message))) << texts[0].toStdString();
        EXPECT_TRUE(Result(TForm_Main::res_SR_SideQty).isEmpty());
        std::vector<const TRoomcastDrawElement*> after;
        for (const auto& e : Form().DrawElements()) after.push_back(e.get());
        EXPECT_EQ(after, before) << "the last view stays, nothing of the room was built";
        EXPECT_EQ(Form().Design().Top, last.Top);
    }
}

// Drops that are not exactly one project file are ignored without an error; only the last drop may
// change the room.
TEST_F(RoomcastMainForm, OneDroppedProjectOpensAndOtherDropsDoNothing)
{
    Type(TForm_Main::in_VenueWidth, QStringLiteral("14.5"));
    Form().Timer_Timer();
    const QString file = FEnv.Path(QStringLiteral("Dropped.rmn"));
    Form().Save_Direct(file);
    Form().MainFiler().ResetModified(false);
    ASSERT_TRUE(Form().Execute_New());
    auto drop = [this](const QStringList& aFiles) {
        Form().Drop_Files(aFiles);
        Form().Timer_Timer();
    };
    const QString text = FEnv.Path(QStringLiteral("Notes.txt"));
    // The content is a valid project, so only the extension can be the reason for ignoring it.
    QFile::copy(file, text);
    drop({text});
    drop({file, file});
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("12"));
    drop({file});
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("14.5"));
    EXPECT_EQ(Form().Get_ProjectFilename(), file);
}

// The exception thrown while saving must end inside Drop_Files, which reports it and returns
// false. The dropped file was saved before the edit and holds another width, so 14.5 shows that it
// was not loaded.
TEST_F(RoomcastMainForm, ADroppedProjectThatCannotBeOpenedIsToldAndTheOpenOneStays)
{
    const QString dropped = FEnv.Path(QStringLiteral("Dropped.rmn"));
    Form().Save_Direct(dropped);
    Type(TForm_Main::in_VenueWidth, QStringLiteral("14.5"));
    Form().Timer_Timer();
    ASSERT_TRUE(Form().MainFiler().Get_Modified());
    // the changed project is to be saved first, and the save cannot even ask where
    HeadlessMsgBox::Clear();
    // The answer is for the question whether to save the changed project. It has no file name yet,
    // so "yes" leads to the file dialog, where the hook throws.
    HeadlessMsgBox::QueueAnswer(mrYes);
    SetWIFileDialogHook([](TWIFileDialogRequest&) -> bool { throw Exception(QStringLiteral("No folder to save in")); });
    EXPECT_FALSE(Form().Drop_Files({dropped}));
    SetWIFileDialogHook({});
    const std::vector<TMessageBoxRequest> boxes = HeadlessMsgBox::Log();
    ASSERT_EQ(boxes.size(), 2u) << "the question, then what stopped the opening";
    EXPECT_EQ(boxes[1].Type, mtError);
    EXPECT_EQ(boxes[1].Text, QStringLiteral("No folder to save in"));
    EXPECT_EQ(Form().Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("14.5"));
    EXPECT_TRUE(Form().Get_ProjectFilename().isEmpty());
}

// Stands apart from the main fixture because the settings must be read under the test's control,
// without a form that has already started up.
class RoomcastFirstStart : public KP_SettingsTest
{
protected:
    TGlobalGuard<TKPUnitTypes> FSetting{RoomcastUnitSetting};
    TGlobalGuard<bool> FLoad{RoomcastLoadDefaultFile};
};

// Takes the unit from the installer's file into a form that is not shown, then writes the settings
// and reads them back. The imperial start has defaults of its own, 60 by 36 by 18 ft, and a
// default file of its own.
TEST_F(RoomcastFirstStart, InstallersImperialStartsInFeetAndTheExitKeepsIt)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    InstallInterfaceDialogs();
    WriteInstallerFile("[DEFAULTS]\nUnits=Imperial\n", QDateTime::currentDateTime().addSecs(-60));
    const QString iniName = TempFile(QStringLiteral("Roomcast.ini"));
    TForm_Main form;
    {
        TIniFile ini(iniName);
        form.Settings_Read(ini);
    }
    EXPECT_EQ(UnitType, kpu_Feet);
    EXPECT_EQ(form.Input(TForm_Main::in_VenueLength)->text(), QStringLiteral("60"));
    EXPECT_EQ(form.Input(TForm_Main::in_VenueWidth)->text(), QStringLiteral("36"));
    EXPECT_EQ(form.Input(TForm_Main::in_VenueHeight)->text(), QStringLiteral("18"));
    EXPECT_EQ(form.UnitLabel()->text(), QStringLiteral("Units: Feet"));
    EXPECT_TRUE(form.Get_DefaultFilename().endsWith(QStringLiteral("/DefaultImp.rmn")));
    form.Timer_Timer();
    EXPECT_EQ(form.Result(TForm_Main::res_FOHz)->text(), QStringLiteral("12 ft"));
    {
        // UpdateFile() writes the values out before the block ends, and a second TIniFile then
        // reads them from the disk and not from memory. The default of -1 tells a missing key from
        // a stored unit; feet are stored as 1.
        TIniFile ini(iniName);
        form.Settings_Write(ini);
        ini.UpdateFile();
    }
    TIniFile back(iniName);
    EXPECT_EQ(back.ReadInteger(QStringLiteral("Program"), QStringLiteral("UnitType"), -1), 1);
}

} // namespace
