// The venue windows with the whole program behind them, under Xvfb: the
// map's transparency at once, legend, caption and status that follow the
// map after a stop (also one at its very end, under the box that tells it),
// a plane edit and a scaling, every plane editor after a mirror scaling,
// plane editors that open over the main window and where they stood, New
// quadrangles sized like their model, Esc after New, the sphere editor of
// "Add sphere" refusing what is no sphere, a new polygon that waits for the
// rangefinder's measurements, and "Venue Planes" centred on the main window.

#include "MainFormTestUtils.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "ScreenshotImage.h"

#include "KP_AppWindowServices.h"
#include "KP_Database.h"
#include "KP_DrawGL_Form.h"
#include "KP_Prototype_Base.h"
#include "KP_RangeFinderPort.h"
#include "KP_System_Base.h"
#include "KP_VenueContours_Form.h"
#include "KP_VenuePlanes_Form.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenuePlane_Form.h"
#include "KP_VenuePlane_Params_Form.h"
#include "KP_VenueScale_Form.h"
#include "W_Math2.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Contour_LevelLegend.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QOpenGLWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

namespace {

class KP_MainFormVenue : public TMainFormTest
{
protected:
    TForm_VenueContours& Contours() const { return Program->Windows().VenueContours(); }
    TForm_DrawGL& View() const { return Form().Form_DrawGL(); }
    bool HasMap() const { return Doc().Get_Venue().Has_ContourValues(); }

    /// A new project: a line array 8 m up over one seated quadrangle.
    TKPVenueItemQuad* NewHall()
    {
        HeadlessMsgBox::QueueAnswer(mrNo);
        EXPECT_TRUE(Form().Execute_New());
        MainFormProcess(3);
        TKPPrototype* proto = Doc().Get_Database().Get_ProtoType(QStringLiteral("LynK12"));
        EXPECT_NE(proto, nullptr);
        if (!proto) return nullptr;
        TKPSystemBase* array = Doc().Add_System(proto);
        Doc().Build_Default(proto, nullptr, *array);
        TKPPosRec pos = array->Get_Position();
        pos.P = {0, 0, 8};
        array->Set_Position(pos);
        array->Setup(false);
        TKPVenueItemQuad* quad = Doc().Get_Venue().Add_NewVenueItem_Quad(nullptr, 0, true);
        TList items, groups;
        Doc().Get_Venue().Get_AllVenueItems(items);
        Program->Windows().VenuePlanes_Set_VenueItems(0, items, groups);
        Form().DrawGL_Rebuild();
        MainFormProcess(3);
        return quad;
    }
    /// The map from "Venue Contours", to its end.
    void RunMap()
    {
        Act(am_VenueContour_Dialog)->trigger();
        MainFormProcess(3);
        Contours().Button_Start()->click();
        ASSERT_TRUE(WaitUntil([] { return !IsCalculating; }, [] { MainFormProcess(); }, 110000));
        MainFormProcess(10);
        ASSERT_TRUE(HasMap());
        ASSERT_TRUE(View().Get_LevelLegend().HasLevels());
    }
    void ExpectNoMap(const char* aAfter)
    {
        SCOPED_TRACE(aAfter);
        EXPECT_FALSE(HasMap());
        EXPECT_FALSE(View().Get_LevelLegend().HasLevels()) << "the colour bar";
        EXPECT_TRUE(View().Get_Label_LevelLegend()->text().isEmpty()) << "its caption";
        EXPECT_TRUE(View().Get_Label_ContourParams()->text().isEmpty());
        EXPECT_FALSE(View().Get_Panel_LevelLegend_Outer()->isVisible());
        EXPECT_EQ(Contours().Label_Status()->text(), QStringLiteral("Ready to calculate the map of the audience planes."));
        EXPECT_TRUE(Contours().Label_Error()->text().isEmpty());
    }
    /// The plane's editor, opened as "&Edit..." in "Venue Planes" opens it, and run by aUse.
    void EditPlane(TKPVenueItemBase* aPlane, const std::function<void(TForm_VenuePlaneBase&)>& aUse)
    {
        bool shown = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = dynamic_cast<TForm_VenuePlaneBase*>(w);
                if (!form || !form->isVisible()) return false;
                shown = true;
                aUse(*form);
                if (form->isVisible()) form->findChild<QPushButton*>(QStringLiteral("Button_Close"))->click();
                return true;
            },
            QApplication::activeModalWidget);
        Doc().UnSelectAll();
        aPlane->Set_IsSelected(true);
        Actions().Update_All();
        Act(am_Edit_Edit)->trigger();
        MainFormProcess(5);
        EXPECT_TRUE(shown);
    }
    void EditQuad(TKPVenueItemBase* aQuad, const std::function<void(TForm_VenuePlane_Quad&)>& aUse)
    {
        EditPlane(aQuad, [&aUse](TForm_VenuePlaneBase& aForm) {
            auto* quad = dynamic_cast<TForm_VenuePlane_Quad*>(&aForm);
            ASSERT_NE(quad, nullptr);
            aUse(*quad);
        });
    }
};

/// Where a window's centre lies.
QPoint CentreOf(const QWidget& aWindow) { return aWindow.frameGeometry().center(); }

} // namespace

TEST_F(KP_MainFormVenue, TheTransparencyChangesTheDrawnMapAtOnce)
{
    Start();
    NewHall();
    RunMap();
    auto* gl = qobject_cast<QOpenGLWidget*>(View().Get_DrawGLControl());
    ASSERT_NE(gl, nullptr);
    // what the screen shows, not a frame drawn for the grab
    auto frame = [gl] {
        const QPoint at = gl->mapToGlobal(QPoint(0, 0));
        return gl->screen()->grabWindow(0, at.x(), at.y(), gl->width(), gl->height()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QSlider* slider = Contours().TrackBar_Transparency();
    slider->setValue(0);
    MainFormProcess(5);
    const QImage opaque = frame();
    slider->setValue(slider->maximum());
    MainFormProcess(5);
    const QImage clear = frame();
    EXPECT_NEAR(Doc().Get_ContourParam().Alpha, 0.2, 1e-9);
    int differ = 0;
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) differ += opaque.pixel(x, y) != clear.pixel(x, y);
    EXPECT_GT(differ, opaque.width() * opaque.height() / 50) << "the map shows the floor through it, before any Start";
    EXPECT_FALSE(IsCalculating);
    ScreenshotImage(clear, QStringLiteral("venue_map_transparent"));
}

TEST_F(KP_MainFormVenue, LegendCaptionAndStatusFollowTheMapAfterAStopAPlaneEditAndAScaling)
{
    Start();
    TKPVenueItemQuad* quad = NewHall();
    ASSERT_NE(quad, nullptr);
    ExpectNoMap("a new hall");

    // a run stopped at once leaves no map, nor the legend of the one before
    RunMap();
    Contours().Button_Start()->click();
    Contours().Button_Stop()->click();
    ASSERT_TRUE(WaitUntil([] { return !IsCalculating; }, [] { MainFormProcess(); }, 110000));
    MainFormProcess(10);
    ExpectNoMap("a stopped run");

    RunMap();
    EditQuad(quad, [](TForm_VenuePlane_Quad& aForm) {
        aForm.NEd_W1()->setText(QStringLiteral("18"));
        aForm.Button("Button_Apply")->click();
        MainFormProcess(3);
    });
    EXPECT_DOUBLE_EQ(quad->Get_QuadParams().W1, 18);
    ExpectNoMap("a plane edit");

    RunMap();
    WhenModalShows(
        [this](QWidget* w) {
            auto* form = dynamic_cast<TForm_VenueScale*>(w);
            if (!form || !form->isVisible()) return false;
            form->findChild<TKTNEdit*>(QStringLiteral("NEd_X"))->setText(QStringLiteral("2"));
            form->Button_Apply()->click();
            // Apply posts its message to the main window: the dialog stays
            // open until the main window has taken it
            EXPECT_TRUE(WaitUntil([this] { return Doc().Get_Venue().Get_DataScale().Offset.x == 2; },
                                  [] { MainFormProcess(); }));
            form->reject();
            return true;
        },
        QApplication::activeModalWidget);
    // the commands left off while the map ran are on again once the window
    // next updates them (its idle update): as the menu shows them then
    Actions().Update_All();
    ASSERT_TRUE(Act(am_Venue_Scale)->isEnabled());
    Act(am_Venue_Scale)->trigger();
    MainFormProcess(5);
    EXPECT_DOUBLE_EQ(Doc().Get_Venue().Get_DataScale().Offset.x, 2);
    ExpectNoMap("a scaling");
    Screenshot(&Form(), QStringLiteral("venue_no_map_after_scaling"));
}

TEST_F(KP_MainFormVenue, AStopInTheLastStageLeavesNoTraceOfTheRunUnderItsMessageNorAfter)
{
    Start();
    ASSERT_NE(NewHall(), nullptr);
    RunMap();   // a map, and its legend, to be gone after the stop
    // the box is modal: the events run while it shows, as under a real one
    QStringList told;
    QString statusUnderTheBox;
    bool legendUnderTheBox = true;
    SetMessageBoxHook([&](const TMessageBoxRequest& aBox) {
        told << aBox.Text;
        MainFormProcess(10);
        statusUnderTheBox = Contours().Label_Status()->text();
        legendUnderTheBox = View().Get_LevelLegend().HasLevels();
        return int32_t(mrOk);
    });
    // Stop pressed as the tool bar shows "3 of 3" at 100 %
    struct TStopAtTheEnd : QObject
    {
        std::function<void()> Stop;
        bool Pressed = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            const TWinMessageEvent* m = WinMessageOf(e);
            if (m && m->Msg() == 0x8005 && m->WParam() == 3 && m->LParam() == 100 && !Pressed) {
                Pressed = true;
                Stop();
            }
            return false;
        }
    } stopper;
    stopper.Stop = [this] { Contours().Button_Stop()->click(); };
    Form().installEventFilter(&stopper);
    Contours().Button_Start()->click();
    // The run's calls come only through the event loop here, as under the
    // application's own loop: each is an event behind the messages the one
    // before posted, so the last report's message is handled (and the stop
    // pressed) before the result can reach the window. A direct drain of
    // the waiting calls could take the result in before that message.
    ASSERT_TRUE(WaitUntil([] { return !IsCalculating; },
                          [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }, 110000));
    MainFormProcess(10);
    Form().removeEventFilter(&stopper);
    SetMessageBoxHook(nullptr);
    ASSERT_TRUE(stopper.Pressed) << "the run reached its last report";
    EXPECT_EQ(told, QStringList{QStringLiteral("The process has been aborted")});
    EXPECT_EQ(statusUnderTheBox, QStringLiteral("Ready to calculate the map of the audience planes."));
    EXPECT_FALSE(legendUnderTheBox) << "no colour bar of the map stopped";
    ExpectNoMap("a stop at 3 of 3, 100 %");
    EXPECT_FALSE(Form().ProgressStatus()->isVisible());
    EXPECT_FALSE(Form().Label_Calc_Stage()->isVisible());
    EXPECT_TRUE(Contours().Button_Start()->isEnabled());
    EXPECT_FALSE(Contours().Button_Stop()->isEnabled());
}

TEST_F(KP_MainFormVenue, AfterAMirrorScalingEveryEditorAppliesWhatItOpensWith)
{
    Start();
    TKPVenue& venue = Doc().Get_Venue();
    // every quadrangle as its editor shows it: a trapezoid ticked so (the
    // shipped project keeps a back width of its own in two that are not)
    for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i)
        if (auto* quad = dynamic_cast<TKPVenueItemQuad*>(venue.Get_VenueItems().Get(i))) {
            TKPVenueQuadParamsRec p = quad->Get_QuadParams();
            p.IsAnIso = p.W2 != p.W1;
            quad->Set_QuadParams(p);
            quad->Setup(false);
        }
    venue.Add_NewVenueItem_Wall(nullptr, 0, true);
    venue.Add_NewVenueItem_Poly(nullptr, 0, true);
    venue.Add_NewVenueItem_Sphere(nullptr, 0, true);
    TList items, groups;
    venue.Get_AllVenueItems(items);
    Program->Windows().VenuePlanes_Set_VenueItems(0, items, groups);

    // Venue > Venue scaling, Factor -1, Apply, Close
    WhenModalShows(
        [this](QWidget* w) {
            auto* form = dynamic_cast<TForm_VenueScale*>(w);
            if (!form || !form->isVisible()) return false;
            form->NEd_Scale()->setText(QStringLiteral("-1"));
            form->Button_Apply()->click();
            EXPECT_TRUE(WaitUntil([this] { return Doc().Get_Venue().Get_DataScale().ScaleFactor == -1; },
                                  [] { MainFormProcess(); }));
            form->reject();
            return true;
        },
        QApplication::activeModalWidget);
    Actions().Update_All();
    Act(am_Venue_Scale)->trigger();
    MainFormProcess(5);
    ASSERT_EQ(venue.Get_DataScale().ScaleFactor, -1);

    // the tree: sizes above 0 (a slope may fall now)
    QTreeWidget* tree = Program->Windows().VenuePlanes().Tree();
    const QRegularExpression negativeSize(QStringLiteral("\\b(W|W1|W2|D|R) = -"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        EXPECT_FALSE((*it)->text(vic_Dim).contains(negativeSize)) << (*it)->text(vic_Dim).toStdString();

    // each editor opens with what it accepts: renamed and applied, the plane stays where it is
    for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i) {
        TKPVenueItemBase* plane = venue.Get_VenueItems().Get(i);
        SCOPED_TRACE(plane->Get_NameStr().toStdString());
        T3VectorVector before, after;
        plane->Get_Vertices(before);
        const QString name = plane->Get_NameStr() + QStringLiteral(" mirrored");
        QString refused;
        EditPlane(plane, [&](TForm_VenuePlaneBase& aForm) {
            aForm.findChild<QLineEdit*>(QStringLiteral("Edit_Name"))->setText(name);
            // a wall's or a quadrangle's origin taken from the plane as it stands
            if (auto* params = dynamic_cast<TForm_VenuePlane_Params*>(&aForm); params && params->Combo_Anchor()) {
                QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);   // chosen as a user chooses it
                QApplication::sendEvent(params->Combo_Anchor(), &end);
                EXPECT_TRUE(params->Button("Button_UpdateXYZ")->isEnabled());
                params->Button("Button_UpdateXYZ")->click();
            }
            HeadlessMsgBox::Clear();
            aForm.findChild<QPushButton*>(QStringLiteral("Button_Apply"))->click();
            MainFormProcess(3);
            if (auto* error = aForm.findChild<QLabel*>(QStringLiteral("Label_Error"))) refused = error->text();
            if (!HeadlessMsgBox::Log().empty()) refused += HeadlessMsgBox::Log().back().Text;
        });
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        EXPECT_EQ(plane->Get_NameStr(), name) << "applied";
        plane->Get_Vertices(after);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_LT(Length3Vector(Sub3Vector(after[k], before[k])), 0.006) << "vertex " << k;
    }
}

TEST_F(KP_MainFormVenue, TheQuadrangleEditorOpensOverTheMainWindowThenWhereItStoodAndNewIsSizedLikeItsPlane)
{
    Start();
    TKPVenueItemQuad* quad = NewHall();
    ASSERT_NE(quad, nullptr);
    QRect first, second;
    EditQuad(quad, [&](TForm_VenuePlane_Quad& aForm) {
        first = aForm.geometry();
        EXPECT_TRUE(Form().frameGeometry().contains(CentreOf(aForm))) << "over the main window";
        aForm.move(aForm.pos() + QPoint(40, 30));   // the user puts it aside
        MainFormProcess(3);
        first = aForm.geometry();
    });
    EditQuad(quad, [&](TForm_VenuePlane_Quad& aForm) {
        second = aForm.geometry();
        // the plane resized and applied, then New: a plane like it beside it
        aForm.NEd_W1()->setText(QStringLiteral("7"));
        aForm.NEd_D()->setText(QStringLiteral("9"));
        aForm.Button("Button_Apply")->click();
        MainFormProcess(3);
        aForm.Button("Button_New")->click();
        MainFormProcess(3);
        EXPECT_NE(aForm.Get_VenueItem(), quad) << "the editor turned to the new plane";
        EXPECT_TRUE(aForm.Get_IsNew());
        EXPECT_EQ(aForm.NEd_W1()->text(), QStringLiteral("7"));
        EXPECT_EQ(aForm.NEd_D()->text(), QStringLiteral("9"));
        EXPECT_EQ(aForm.geometry().topLeft(), second.topLeft()) << "New keeps the editor where it is";
        aForm.Button("Button_OK")->click();
        MainFormProcess(3);
    });
    EXPECT_EQ(second.topLeft(), first.topLeft()) << "the second opening where the first was left";
    const auto& items = Doc().Get_Venue().Get_VenueItems();
    ASSERT_EQ(items.Count(), 2);
    auto* made = dynamic_cast<TKPVenueItemQuad*>(items.Get(1));
    ASSERT_NE(made, nullptr);
    const TKPVenueQuadParamsRec a = quad->Get_QuadParams(), b = made->Get_QuadParams();
    EXPECT_DOUBLE_EQ(b.W1, 7);
    EXPECT_DOUBLE_EQ(b.D, 9);
    EXPECT_DOUBLE_EQ(b.dH, a.dH);
    EXPECT_NEAR(b.Pos.x - a.Pos.x, 0.2 * 9, 1e-9) << "beside its model";
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(KP_MainFormVenue, EscAfterNewTakesTheNewPlaneAwayAgain)
{
    Start();
    TKPVenueItemQuad* quad = NewHall();
    ASSERT_NE(quad, nullptr);
    struct TCase
    {
        const char* Name;
        bool Add;   ///< "&Polygon new..." in "Venue Planes", else "Edit" on the quadrangle
        int32_t Stay;   ///< planes more than before that stay
    };
    // the polygon the add made was left by New for another: that one goes
    const TCase cases[] = {{"New in the editor of a plane", false, 0}, {"New in the editor of a new plane", true, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t before = Doc().Get_Venue().Get_VenueItems().Count();
        int32_t duringNew = -1;
        QString caption;
        TKPVenueItemBase *model = nullptr, *made = nullptr;
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = dynamic_cast<TForm_VenuePlaneBase*>(w);
                if (!form || !form->isVisible()) return false;
                model = form->Get_VenueItem();
                form->findChild<QPushButton*>(QStringLiteral("Button_New"))->click();
                MainFormProcess(3);
                made = form->Get_VenueItem();
                duringNew = Doc().Get_Venue().Get_VenueItems().Count();
                auto* esc = form->findChild<QPushButton*>(QStringLiteral("Button_Close"));
                caption = esc->text();
                esc->click();
                return true;
            },
            QApplication::activeModalWidget);
        if (c.Add) {
            static_cast<QPushButton*>(Program->Windows().VenuePlanes().Control("Button_PolygonNew"))->click();
        } else {
            Doc().UnSelectAll();
            quad->Set_IsSelected(true);
            Actions().Update_All();
            Act(am_Edit_Edit)->trigger();
        }
        MainFormProcess(5);
        EXPECT_EQ(duringNew, before + 1 + c.Stay) << "New added a plane";
        EXPECT_EQ(caption, QStringLiteral("Esc"));
        EXPECT_EQ(Doc().Get_Venue().Get_VenueItems().Count(), before + c.Stay) << "Esc took it away again";
        EXPECT_NE(made, model);
        EXPECT_TRUE(Doc().Get_Venue().VerifyVenueItem(model)) << "the plane New was pressed on stays";
        EXPECT_FALSE(Doc().Get_Venue().VerifyVenueItem(made)) << "the plane New made goes";
        QTreeWidget* tree = Program->Windows().VenuePlanes().Tree();
        int rows = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) rows += Program->Windows().VenuePlanes().ItemOfRow(*it) != nullptr;
        EXPECT_EQ(rows, before + c.Stay) << "nor is it in the tree";
        if (!c.Add) {
            EXPECT_TRUE(quad->Get_IsSelected()) << "the plane edited is the one selected again";
        }
    }
}

TEST_F(KP_MainFormVenue, TheSphereEditorOfAddSphereRefusesWhatIsNoSphere)
{
    WriteIni("AddSphere=1\r\n");
    Start();
    Actions().Update_All();
    ASSERT_TRUE(Act(am_Venue_AddSphere)->isVisible());
    EXPECT_EQ(Act(am_Venue_AddSphere)->text(), QStringLiteral("Add &sphere..."));
    const int32_t before = Doc().Get_Venue().Get_VenueItems().Count();
    struct TCase
    {
        const char* Edit;
        const char* Typed;
        const char* Message;
    };
    const TCase cases[] = {{"NEd_R", "0", "1e-3"}, {"NEd_Delta", "100", "90"}, {"NEd_Delta", "0", "0.5"}};
    QStringList refused;
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = dynamic_cast<TForm_VenuePlane_Sphere*>(w);
            if (!form || !form->isVisible()) return false;
            EXPECT_TRUE(Form().frameGeometry().contains(CentreOf(*form))) << "over the main window";
            for (const TCase& c : cases) {
                const QString kept = form->findChild<TKTNEdit*>(QString::fromLatin1(c.Edit))->text();
                form->findChild<TKTNEdit*>(QString::fromLatin1(c.Edit))->setText(QString::fromLatin1(c.Typed));
                form->Button("Button_OK")->click();
                MainFormProcess(3);
                EXPECT_TRUE(form->isVisible()) << c.Edit << " " << c.Typed;
                refused << form->Label_Error()->text();
                EXPECT_TRUE(refused.back().contains(QString::fromLatin1(c.Message))) << refused.back().toStdString();
                if (QString::fromLatin1(c.Typed) == QLatin1String("0") && QString::fromLatin1(c.Edit) == "NEd_R")
                    Screenshot(w, QStringLiteral("venue_sphere_refused"));
                form->findChild<TKTNEdit*>(QString::fromLatin1(c.Edit))->setText(kept);
            }
            form->Button("Button_Close")->click();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Venue_AddSphere)->trigger();
    MainFormProcess(5);
    EXPECT_EQ(refused.size(), 3);
    EXPECT_EQ(Doc().Get_Venue().Get_VenueItems().Count(), before) << "left with Esc: the new sphere is gone";
}

TEST_F(KP_MainFormVenue, ANewPolygonWaitsForTheRangefinderWhileItsPortIsOpen)
{
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    Start();
    TKPRangeFinderPort& port = TKPRangeFinderPort::Create();
    port.Set_Name(QString::fromLocal8Bit(name));
    ASSERT_TRUE(port.Open());
    int rows = -1;
    QString button, status;
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = dynamic_cast<TForm_VenuePlane_Polygon*>(w);
            if (!form || !form->isVisible()) return false;
            rows = form->Grid()->rowCount();
            button = form->Button("Button_Open")->text();
            status = form->Label_ComPort()->text();
            form->Button("Button_Close")->click();
            return true;
        },
        QApplication::activeModalWidget);
    static_cast<QPushButton*>(Program->Windows().VenuePlanes().Control("Button_PolygonNew"))->click();
    MainFormProcess(5);
    EXPECT_EQ(rows, 0) << "no default vertices: the device measures them";
    EXPECT_EQ(button, QStringLiteral("&Close")) << "the open port is closed by this button";
    EXPECT_TRUE(status.startsWith(QStringLiteral("COM-Port is open"))) << status.toStdString();
    TKPRangeFinderPort::Free();
    close(master);
    close(slave);
}

TEST_F(KP_MainFormVenue, VenuePlanesOpensCentredOnTheMainWindow)
{
    Start();
    Act(am_Venue_Form)->trigger();
    TForm_VenuePlanes& planes = Program->Windows().VenuePlanes();
    ASSERT_TRUE(WaitUntil([&planes] { return planes.isVisible(); }, [] { MainFormProcess(); }));
    MainFormProcess(5);
    const QPoint off = CentreOf(planes) - CentreOf(Form());
    EXPECT_LE(off.manhattanLength(), 40) << "centred over the main window, not at its corner: " << off.x() << ", " << off.y();
}

TEST_F(KP_MainFormVenue, ThePictureAndExportDialogsOpenOverTheMainWindow)
{
    Start();
    TKPVenueItemQuad* quad = NewHall();
    ASSERT_NE(quad, nullptr);
    int seen = 0;
    auto over = [&](const char* aName) {
        WhenModalShows(
            [&, aName](QWidget* w) {
                if (w->objectName() != QLatin1String(aName) || !w->isVisible()) return false;
                ++seen;
                EXPECT_TRUE(Form().frameGeometry().contains(CentreOf(*w))) << aName;
                EXPECT_GT(w->frameGeometry().top(), Form().frameGeometry().top() + 40) << aName << " clear of the top";
                static_cast<QDialog*>(w)->reject();
                return true;
            },
            QApplication::activeModalWidget);
    };
    Doc().UnSelectAll();
    quad->Set_IsSelected(true);
    Actions().Update_All();
    over("Form_Venue_Pic");
    Act(am_Venue_Picture)->trigger();
    MainFormProcess(5);
    over("Form_ExportVenue");
    Act(am_Venue_Export)->trigger();
    MainFormProcess(5);
    EXPECT_EQ(seen, 2);
}
