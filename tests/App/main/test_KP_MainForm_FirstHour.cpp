// A designer's first hour with the program, driven through the main window
// under Xvfb: maps saved with the project come back with their legend, the
// switch and the read-out; fine meshes map and a refused one keeps the map;
// an Escape pressed before does not stop an import; the read-out names the
// point on the plane in every view; legend and status follow the map; opens
// that fail name the file and the reason and keep the project; an editor left
// without a change keeps the map; coverage areas and named views; names and
// order of duplicated, replaced and imported systems; the smaller things; a
// product dragged into the 3D view.

#include "MainFormTestUtils.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "ScreenshotImage.h"

#include "KP_AppWindowServices.h"
#include "KP_DrawGL.h"
#include "KP_DrawGLWidgets.h"
#include "KP_DrawGL_Form.h"
#include "KP_Frame_Main.h"
#include "KP_HelpViewer.h"
#include "KP_ItemMove_Form.h"
#include "KP_Prototype_Base.h"
#include "KP_SpeakerClipboard.h"
#include "KP_SmallDialogs_Form.h"
#include "KP_SpeakerDuplicate_Form.h"
#include "KP_SpeakerImport_Form.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_System_Base.h"
#include "KP_VenueContours_Form.h"
#include "HW_Rad.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemBase.h"
#include "KP_Venue_Filer.h"
#include "KP_Views.h"
#include "KP_Filer.h"
#include "Platform/Help.h"
#include "Platform/KeyState.h"
#include "W_Math2.h"
#include "W_ProcsForms.h"
#include "WI_Dialogs.h"
#include "WI_DialogsWidgets.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Contour_LevelLegend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

/// A read-out of the 3D view: the value and the point it names.
struct TReadout
{
    // Stays false unless the whole text matched, so callers test it before they look at Value or
    // At, which otherwise hold no reading.
    bool Valid = false;
    double Value = 0;
    T3Vector At;
};

// Turns a text such as "95.3 at 12.4, -3.1, 1.2" into the value 95.3 and the point (12.4, -3.1,
// 1.2). A text of another form gives a read-out with Valid false, which ReadoutSomewhere takes as
// a click beside the map.
TReadout ParseReadout(const QString& aText)
{
    // The pattern is anchored at both ends, so a longer message that merely contains such numbers
    // does not pass. Being static, it is compiled at the first call and shared by the later ones.
    static const QRegularExpression re(QStringLiteral("^\\s*(-?[0-9.eE+-]+)\\s+at\\s+(-?[0-9.eE+-]+),\\s*(-?[0-9.eE+-]+),"
                                                      "\\s*(-?[0-9.eE+-]+)\\s*$"));
    const QRegularExpressionMatch m = re.match(aText);
    TReadout r;
    if (!m.hasMatch()) return r;
    r.Valid = true;
    r.Value = m.captured(1).toDouble();
    r.At = {m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
    return r;
}

// Common steps of the tests below. Helpers that use ASSERT have to return void, and a failed
// ASSERT leaves the helper but not the test that called it. The tests therefore check the outcome
// themselves, for example HasMap() after RunMap().
class KP_FirstHour : public TMainFormTest
{
protected:
    // The hooks outlive a test body unless they are cleared, and one of them captures a local
    // variable of its test by reference. They are taken back before the base class closes down, so
    // that no later dialog runs into them.
    void TearDown() override
    {
        SetWIFileDialogHook({});
        SetVenueFileDialogHook({});
        SetKPFileDialogHook({});
        SetHelpViewer({});
        TMainFormTest::TearDown();
    }

    TForm_VenueContours& Contours() const { return Program->Windows().VenueContours(); }
    TForm_DrawGL& View() const { return Form().Form_DrawGL(); }
    bool HasMap() const { return Doc().Get_Venue().Has_ContourValues(); }

    /// The map from "Venue Contours" at the edge length typed there (none: the proposed one).
    void RunMap(const QString& aEdge = QString())
    {
        // Start is clicked as a user would, then events are processed until IsCalculating is false
        // again. The wait does not look at the result: a refused or failed run returns from here
        // just like a finished one, which the tests on refusal and failure make use of.
        Act(am_VenueContour_Dialog)->trigger();
        MainFormProcess(3);
        if (!aEdge.isEmpty()) Contours().NEd_EdgeLength()->setText(aEdge);
        Contours().Button_Start()->click();
        ASSERT_TRUE(WaitUntil([] { return !IsCalculating; }, [] { MainFormProcess(); }, 110000));
        MainFormProcess(10);
    }
    /// File > Open with the file chosen in the dialog.
    void OpenByDialog(const QString& aFile)
    {
        // The hook stands in for the file dialog and answers with the file as if it had been
        // chosen. It is removed at the end, so the next dialog of the test is not answered with
        // this file. Should the ASSERT below fail, TearDown removes it.
        SetWIFileDialogHook([aFile](TWIFileDialogRequest& r) {
            r.FileName = aFile;
            return true;
        });
        // the menu's state as the user would see it after the last step
        Actions().Update_All();
        ASSERT_TRUE(Act(am_Project_Open)->isEnabled());
        Act(am_Project_Open)->trigger();
        MainFormProcess(5);
        SetWIFileDialogHook({});
    }
    /// A left click on the 3D view at the pixel.
    void ClickView(QPoint aAt)
    {
        // The events go straight to the GL widget and are handled before sendEvent returns. Qt
        // reports in the buttons argument the state after the event, hence the left button for the
        // press and no button for the release.
        QWidget* gl = View().Get_DrawGLControl();
        const QPoint global = gl->mapToGlobal(aAt);
        QMouseEvent press(QEvent::MouseButtonPress, aAt, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(gl, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, aAt, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(gl, &release);
        MainFormProcess(2);
    }
    /// Clicks across the view until the read-out names a value.
    TReadout ReadoutSomewhere()
    {
        // Walks a 5 by 5 grid from the lower right corner to the upper left and stops at the first
        // click that gives a value. In a view 600 pixels wide the columns are at 500, 400, 300,
        // 200 and 100. If no click gives one, the result is an invalid read-out, which
        // ExpectReadoutOnTheMap reports.
        QWidget* gl = View().Get_DrawGLControl();
        for (int fy = 5; fy >= 1; --fy)
            for (int fx = 5; fx >= 1; --fx) {
                ClickView(QPoint(gl->width() * fx / 6, gl->height() * fy / 6));
                const TReadout r = ParseReadout(View().Get_View().Get_SPLPickStr());
                if (r.Valid) return r;
            }
        return {};
    }
    /// The value the map holds at a point on one of its planes (a vertical
    /// line through it meets the plane at the point's height).
    bool MapValueAt(const T3Vector& aAt, double aTolerance, double& aValue) const
    {
        // Looks for the mesh element under the point independently of the view's own picking: a
        // ray starts 1000 above the point and runs straight down, over all elements of all planes.
        // aValue counts only when the result is true.
        const auto& planes = Doc().Get_Venue().Get_VenueItems();
        for (int32_t i = 0; i < planes.Count(); ++i) {
            const TVenueContours& mesh = planes.Get(i)->Get_VenueContours();
            for (int32_t k = 0; k < mesh.Get_WorkElements().Count(); ++k) {
                const TVenueContourElement* e = mesh.Get_WorkElement(k);
                double t = 0, u = 0, v = 0;
                if (!e->Get_RayHit({aAt.x, aAt.y, aAt.z + 1000}, {0, 0, -1}, t, u, v)) continue;
                // The direction has length 1, so the hit lies at the height aAt.z + 1000 - t. For
                // a point at 1.2 the ray starts at 1001.2, and a hit at t = 1000.01 lies at 1.19,
                // which is 0.01 off. The check is needed because one vertical line can meet
                // several planes, such as a balcony and the floor below it.
                if (std::fabs(aAt.z + 1000 - t - aAt.z) > aTolerance) continue;
                QString s;
                if (e->Get_ValueAt(u, v, aValue, s) == 1) return true;
            }
        }
        return false;
    }
    // Compares the read-out with the mesh itself. Rounding to three digits shifts a number by at
    // most 0.5 percent, so 0.6 percent of the largest coordinate is allowed, and 0.006 at least. A
    // point at 12.3 gets 0.074, a level of 95 gets 0.58.
    void ExpectReadoutOnTheMap(const TReadout& r, const char* aView)
    {
        ASSERT_TRUE(r.Valid) << aView << ": no value where the map is";
        double v = 0;
        // three significant digits: the point within a few centimetres, the level within 0.5 dB
        const double tol = 0.006 * std::max({std::fabs(r.At.x), std::fabs(r.At.y), std::fabs(r.At.z), 1.0});
        ASSERT_TRUE(MapValueAt(r.At, tol, v)) << aView << ": the point named is on no plane of the map: " << r.At.x
                                              << ", " << r.At.y << ", " << r.At.z;
        EXPECT_NEAR(r.Value, v, 0.006 * std::fabs(v) + 0.01) << aView;
    }
    /// A key pressed and released on the widget, as the keyboard sends it.
    static void PressKey(QWidget* aWidget, Qt::Key aKey)
    {
        // Needs no keyboard focus, since both events are sent directly to the widget. The widget
        // has to survive the press, because the release goes to the same pointer.
        QKeyEvent down(QEvent::KeyPress, aKey, Qt::NoModifier);
        QApplication::sendEvent(aWidget, &down);
        QKeyEvent up(QEvent::KeyRelease, aKey, Qt::NoModifier);
        QApplication::sendEvent(aWidget, &up);
    }
    // Opening for writing empties a file that exists already, so a test can use one name for
    // several contents. The file is closed when f goes out of scope, before the program under test
    // opens it.
    static void WriteBytes(const QString& aName, const QByteArray& aBytes)
    {
        QFile f(aName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aBytes);
    }
    // A file that cannot be opened gives an empty array instead of a failure here; the callers
    // check size or content before they rely on the bytes.
    static QByteArray ReadBytes(const QString& aName)
    {
        QFile f(aName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TKPSystemBase* SystemNamed(const QString& aName) const
    {
        for (int32_t i = 0; i < Doc().Get_NumSystems(); ++i)
            if (Doc().Get_System(i)->Get_NameStr() == aName) return Doc().Get_System(i);
        return nullptr;
    }
    // The actions are updated after the selection, so that a command triggered next starts from a
    // state that fits the selected system.
    void SelectOnly(TKPSystemBase* aSystem)
    {
        Doc().UnSelectAll();
        aSystem->Set_IsSelected(true);
        Actions().Update_All();
    }
    // The names come in the order of the document, so comparing two of these lists checks the
    // order of the systems as well as their names.
    QStringList SystemNames() const
    {
        QStringList names;
        for (int32_t i = 0; i < Doc().Get_NumSystems(); ++i) names.append(Doc().Get_System(i)->Get_NameStr());
        return names;
    }

    // gtest builds a new fixture for each test, so each test has a directory of its own.
    // QTemporaryDir deletes it with its files when the fixture is destroyed.
    QTemporaryDir Dir;
};

} // namespace

// ---------------------------------------------------------------- 1. maps saved with the project

TEST_F(KP_FirstHour, MapsSavedWithTheProjectComeBackWithLegendSwitchAndReadout)
{
    Start();
    RunMap();
    ASSERT_TRUE(HasMap());
    const QString caption = View().Get_Label_LevelLegend()->text();
    // Without this check the comparison after reopening could succeed with two empty captions.
    ASSERT_FALSE(caption.isEmpty());
    // "Contour include in saving" switched on in the tool bar, then saved
    Form().CheckBox_ContoursSaving()->click();
    MainFormProcess(2);
    ASSERT_TRUE(Act(am_VenueContour_Saving)->isChecked());
    // Two files are written from the same project with the same map on screen, one with the switch
    // on and one with it off. Their difference in size and what each brings back therefore come
    // down to the switch.
    const QString file = Dir.filePath(QStringLiteral("mapped.orva3"));
    Form().Save_Direct(file);
    const QString plain = Dir.filePath(QStringLiteral("plain.orva3"));
    Form().CheckBox_ContoursSaving()->click();
    MainFormProcess(2);
    Form().Save_Direct(plain);
    EXPECT_GT(QFileInfo(file).size(), 20 * QFileInfo(plain).size()) << "the maps are in the file";

    for (const char* road : {"File > Open", "dropped on the window"}) {
        SCOPED_TRACE(road);
        HeadlessMsgBox::QueueAnswer(mrNo);   // the new project after the map: not saved
        ASSERT_TRUE(Form().Execute_New());
        MainFormProcess(3);
        // The map has to be gone before the file is opened, otherwise the one left from before
        // would satisfy the checks below.
        ASSERT_FALSE(HasMap());
        // Drops what the new project asked, so that the messages checked after the loop come from
        // opening the file.
        HeadlessMsgBox::Clear();
        if (QLatin1String(road) == QLatin1String("File > Open"))
            OpenByDialog(file);
        else
            ASSERT_TRUE(Form().OpenDirect(file));
        MainFormProcess(5);
        EXPECT_EQ(Form().Get_ProjectFilename(), file);
        EXPECT_TRUE(HasMap()) << "the map shows";
        EXPECT_TRUE(View().Get_LevelLegend().HasLevels()) << "with its colour bar";
        EXPECT_EQ(View().Get_Label_LevelLegend()->text(), caption);
        EXPECT_TRUE(Act(am_VenueContour_Saving)->isChecked()) << "the switch came with the project";
        EXPECT_TRUE(Form().CheckBox_ContoursSaving()->isChecked());
        // No calculation ran since the new project, so the status text has to follow from the
        // loaded map.
        EXPECT_EQ(Contours().Label_Status()->text(), QStringLiteral("The map is shown in the 3D view."));
        // Restoring the map and the switch must not count as an edit, or the user would be asked
        // to save a project just opened.
        EXPECT_FALSE(Modified());
    }
    // the read-out answers where one clicks, with the level the map holds there
    ExpectReadoutOnTheMap(ReadoutSomewhere(), "the view as saved");
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    MainFormProcess(5);   // the tool bar follows the click
    Screenshot(&Form(), QStringLiteral("first_hour_saved_map_reopened"));

    // saved with the switch off: no map, the switch off
    ASSERT_TRUE(Form().OpenDirect(plain));
    // The project with the map is still open at this point, so this also shows that loading a file
    // without maps removes the map and turns the switch back.
    MainFormProcess(5);
    EXPECT_FALSE(HasMap());
    EXPECT_FALSE(Act(am_VenueContour_Saving)->isChecked());
}

// ---------------------------------------------------------------- 2. fine meshes

TEST_F(KP_FirstHour, FineMeshesMapTheDefaultHallAndARefusalKeepsTheMap)
{
    Start();
    RunMap(QStringLiteral("0.25"));
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(HasMap()) << "the default hall maps at 0.25 m";
    // Summed over all planes in 64 bits. The lower limit below makes sure that the typed edge
    // length was really used: a run that fell back to a coarser mesh would also leave a map, but
    // with fewer elements.
    int64_t elements = 0;
    const auto& planes = Doc().Get_Venue().Get_VenueItems();
    for (int32_t i = 0; i < planes.Count(); ++i) elements += planes.Get(i)->Get_VenueContours().Get_WorkElements().Count();
    EXPECT_GT(elements, 30000);
    Screenshot(&Form(), QStringLiteral("first_hour_map_at_0_25"));

    // at 0.1 m every audience plane meshes
    for (int32_t i = 0; i < planes.Count(); ++i) {
        TKPVenueItemBase* p = planes.Get(i);
        if (!p->IsAudienceActive(false)) continue;
        // The mesh is built in a local object, apart from the one the plane holds for the shown
        // map. The triangles are handed over first, because Setup_Mesh divides what Setup_Vertices
        // has stored.
        TVenueContours probe(p);
        for (int32_t k = 0; k < p->Get_NumTris(); ++k) probe.Setup_Vertices(k, p->Get_VITri(k).Get_TriAudience());
        // The trace names the plane, since the loop goes over several of them and an exception
        // alone would not tell which one failed to mesh.
        ASSERT_NO_THROW(probe.Setup_Mesh(0.1)) << p->Get_NameStr().toStdString();
        EXPECT_GT(probe.Get_WorkElements().Count(), 0);
    }

    // an edge below the resolution's range is refused with its cause; the map stays
    HeadlessMsgBox::Clear();
    // The refusal is expected in the error label of the window and not in a message box, hence the
    // empty message list next to the text "out of range".
    RunMap(QStringLiteral("0.01"));
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Contours().Label_Error()->text().contains(QStringLiteral("out of range")))
        << Contours().Label_Error()->text().toStdString();
    EXPECT_TRUE(HasMap()) << "the map shown before stays";
    EXPECT_TRUE(View().Get_LevelLegend().HasLevels());
    Screenshot(&Form(), QStringLiteral("first_hour_fine_mesh_refused"));
}

// ---------------------------------------------------------------- 3. Escape before a long task

TEST_F(KP_FirstHour, AnEscapeThatClosedAMenuDoesNotAbortTheNextImport)
{
    Start();
    InstallKeyStateTracking();   // as the program does at its start
    // a venue file of the program: the default hall's planes
    const QString venue = Dir.filePath(QStringLiteral("hall.ovv"));
    std::vector<TKPVenueItemBase*> planes;
    for (int32_t i = 0; i < Doc().Get_Venue().Get_VenueItems().Count(); ++i)
        planes.push_back(Doc().Get_Venue().Get_VenueItems().Get(i));
    // The vector holds the document's own planes and does not own them. The file thus contains
    // exactly what the hall already has, so its import can be judged by the number of planes.
    ASSERT_TRUE(SaveVenueFile(venue, planes));
    const int32_t count = int32_t(planes.size());

    // Three rounds, so that whatever one round leaves behind, in the key state or in the venue,
    // meets the next import.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // a menu of the menu bar opened and closed with Escape
        QMenu* menu = Form().menuBar()->actions().at(3)->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(Form().mapToGlobal(QPoint(40, 30)));
        MainFormProcess(3);
        // The key closes the menu and is thereby used up. If it were remembered as a wish to
        // cancel, the import triggered below would stop at its first look at the key state.
        PressKey(menu, Qt::Key_Escape);
        MainFormProcess(3);
        EXPECT_FALSE(menu->isVisible());
        HeadlessMsgBox::Clear();
        SetVenueFileDialogHook([venue](TKPVenueFileDialogRequest& r) {
            r.FileName = venue;
            return true;
        });
        Act(am_Venue_OpenFile)->trigger();
        MainFormProcess(5);
        EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
        // Opening replaces the planes. An import that appended them would double the number in the
        // first round, and an aborted one could leave fewer.
        EXPECT_EQ(Doc().Get_Venue().Get_VenueItems().Count(), count);
    }
    // an Escape pressed while the task runs still stops it
    NoteKeyState(VK::Escape, true);
    NoteKeyState(VK::Escape, false);
    EXPECT_TRUE(IsEscapePressed());
}

// ---------------------------------------------------------------- 4. the read-out

TEST_F(KP_FirstHour, TheReadoutNamesThePointOnThePlaneInEveryView)
{
    Start();
    RunMap();
    ASSERT_TRUE(HasMap());
    struct TCase
    {
        // Name goes into the trace and the failure texts, Camera is at the same time the entry's
        // index in the combo box.
        const char* Name;
        TKPVenueViewTypes Camera;
    };
    for (const TCase& c : {TCase{"top view", vvt_Top}, TCase{"3D view 1", vvt_3D1}, TCase{"3D view 2", vvt_3D2}}) {
        SCOPED_TRACE(c.Name);
        // Qt emits activated when a user picks an entry, not when the index is set by code. The
        // signal is therefore emitted by hand, which runs the program's handler as a real choice
        // would.
        Q_EMIT Form().Combo_View_3D()->activated(int(c.Camera));
        MainFormProcess(3);
        ExpectReadoutOnTheMap(ReadoutSomewhere(), c.Name);
    }
    MainFormProcess(5);   // the tool bar follows the click
    Screenshot(&Form(), QStringLiteral("first_hour_readout"));
}

// ---------------------------------------------------------------- 5. legend and status follow the map

TEST_F(KP_FirstHour, LegendAndStatusFollowTheMap)
{
    Start();
    // Checks everything that speaks of a map: the values, the colour bar, both captions and the
    // status of the window. These are EXPECTs, so one call reports all places that were left
    // behind, and the trace names the step after which it happened.
    auto expectNoMap = [this](const char* aAfter) {
        SCOPED_TRACE(aAfter);
        EXPECT_FALSE(HasMap());
        EXPECT_FALSE(View().Get_LevelLegend().HasLevels());
        EXPECT_TRUE(View().Get_Label_LevelLegend()->text().isEmpty());
        EXPECT_TRUE(View().Get_Label_ContourParams()->text().isEmpty());
        EXPECT_EQ(Contours().Label_Status()->text(), QStringLiteral("Ready to calculate the map of the audience planes."));
    };
    // Run once before any map exists, which shows that the state demanded later is the one the
    // program starts with.
    expectNoMap("the start");
    const QString plain = Dir.filePath(QStringLiteral("plain.orva3"));
    Form().Save_Direct(plain);

    RunMap();
    ASSERT_TRUE(HasMap());
    ASSERT_TRUE(View().Get_LevelLegend().HasLevels());
    ASSERT_FALSE(View().Get_Label_LevelLegend()->text().isEmpty());
    HeadlessMsgBox::QueueAnswer(mrNo);   // the map's start marked the project modified
    ASSERT_TRUE(Form().OpenDirect(plain));
    MainFormProcess(5);
    expectNoMap("reopening a project saved without maps");

    RunMap();
    HeadlessMsgBox::QueueAnswer(mrNo);
    ASSERT_TRUE(Form().Execute_New());
    MainFormProcess(3);
    expectNoMap("File > New");

    ASSERT_TRUE(Form().OpenDirect(plain));
    MainFormProcess(5);
    RunMap();
    ASSERT_TRUE(HasMap());
    // Muting a system changes what the audience planes receive, so the map on screen no longer
    // fits the project and has to go together with its legend.
    SelectOnly(Doc().Get_System(0));
    Act(am_Speakers_Mute)->trigger();
    MainFormProcess(3);
    expectNoMap("an edit that clears the map");

    // a run that fails: every system muted
    RunMap();
    // System 0 is already muted by the step above. Just the systems that still sound are selected,
    // so the mute command is not applied to a muted one a second time.
    Doc().UnSelectAll();
    for (int32_t i = 0; i < Doc().Get_NumSystems(); ++i)
        if (!Doc().Get_System(i)->Get_IsSystemMute()) Doc().Get_System(i)->Set_IsSelected(true);
    Actions().Update_All();
    Act(am_Speakers_Mute)->trigger();
    MainFormProcess(3);
    // The message list has to start empty, as exactly one message is expected from the failed run.
    // That the count is asserted also protects the access to element 0 below.
    HeadlessMsgBox::Clear();
    RunMap();
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].contains(QStringLiteral("SPL calculation"))) << MessageTexts()[0].toStdString();
    expectNoMap("a failed run");
    // a picture saved now carries no legend
    QImage legend, header, params;
    // The pictures are drawn from the view's present state, so captions kept from the failed run
    // would show up as pixels that are not white. ASSERT stops at the first such pixel instead of
    // reporting thousands.
    View().Draw_LegendBitmaps(legend, header, params);
    for (const QImage* img : {&header, &params})
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) ASSERT_EQ(img->pixel(x, y), qRgb(255, 255, 255));
}

// ---------------------------------------------------------------- 6. opens that fail

TEST_F(KP_FirstHour, AFailedOpenNamesTheFileAndTheReasonAndKeepsTheProject)
{
    Start();
    const QString good = Dir.filePath(QStringLiteral("hall.orva3"));
    // A second view makes the project differ from a fresh one. The count of 2 can then tell
    // whether a failed open kept the views or put default ones in their place.
    Form().ViewTabs().Execute_View_NewView();
    Form().Save_Direct(good);
    HeadlessMsgBox::QueueAnswer(mrNo);
    // Reopened so that the test starts from an unchanged project with a file name; both are
    // compared after each failed open.
    ASSERT_TRUE(Form().OpenDirect(good));
    MainFormProcess(5);
    ASSERT_FALSE(Modified());
    ASSERT_EQ(Form().Views().Get_NumViews(), 2);
    const QByteArray bytes = ReadBytes(good);
    // Makes sure that the 400 bytes overwritten below lie inside the file. At 2001 bytes they
    // would run from 1000 to 1399.
    ASSERT_GT(bytes.size(), 2000);
    const QStringList names = SystemNames();
    const int32_t views = Form().Views().Get_NumViews();

    // The copy shares its data with bytes until the first write, which detaches it. bytes itself
    // stays intact for the truncated case.
    QByteArray damaged = bytes;
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 400; ++i) damaged[i] = char(0xA5);
    // the shipped default project with one byte of a system's kind changed
    // (its cardioid sub is kind 11 at byte 1707)
    const QByteArray shipped = ReadBytes(QStringLiteral(SP_SOURCE_DIR "/data/Default.orva3"));
    // Pins the position of the number 11, stored with its low byte first as 0b 00 00 00. If the
    // shipped project is ever saved with another layout, the test stops here instead of changing
    // some unrelated byte.
    ASSERT_EQ(shipped.mid(1707, 4), QByteArray::fromHex("0b000000"));
    QByteArray noKind = shipped, otherKind = shipped;
    // 0x7F turns the kind into 127, which stands for no system. The 0 written into the other copy
    // is the case of a kind that does not fit the product stored with it.
    noKind[1707] = char(0x7F);
    otherKind[1707] = char(0x00);
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        const char* Reason;
    };
    const TCase cases[] = {
        {"truncated", bytes.left(bytes.size() / 2), "The file holds a project of this program, but it is cut short"},
        {"a text file under the project's name", QByteArray("Notes of the first rehearsal\n"),
         "File seems to be created by another program"},
        {"empty", QByteArray(), "The file is empty."},
        {"a system of no kind", noKind, "File reading error due to a broken data-stream."},
        {"a system of another kind than its product", otherKind, "File reading error due to a broken data-stream."},
        // where the damage falls decides which reader finds it first
        {"400 damaged bytes in the middle", damaged, ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case uses the same file name; WriteBytes replaces the content left by the case
        // before.
        const QString file = Dir.filePath(QStringLiteral("broken.orva3"));
        WriteBytes(file, c.Bytes);
        HeadlessMsgBox::Clear();
        OpenByDialog(file);
        ASSERT_FALSE(MessageTexts().isEmpty()) << "a failed open says so";
        const QString text = MessageTexts().back();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to open file"))) << text.toStdString();
        EXPECT_TRUE(text.contains(file)) << "names the file";
        // Takes all that follows the first mention of the file name, without surrounding blanks
        // and line ends. "The file is empty." has 18 characters and passes the minimum of 10,
        // while a message that ends with the file name leaves nothing.
        const QString reason = text.section(file, 1).trimmed();
        EXPECT_GT(reason.size(), 10) << "and the reason";
        EXPECT_TRUE(reason.startsWith(QLatin1String(c.Reason))) << text.toStdString();
        // All logged requests are searched and not just the last, because a question about saving
        // would come before the error message.
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log())
            EXPECT_FALSE(r.Text.startsWith(QStringLiteral("Save project?"))) << "the project was unchanged";
        EXPECT_EQ(Form().Get_ProjectFilename(), good) << "the open project stays";
        EXPECT_EQ(SystemNames(), names);
        EXPECT_EQ(Form().Views().Get_NumViews(), views);
        EXPECT_FALSE(Modified());
    }

    // a changed project asks first, and stays changed when the open fails
    SelectOnly(Doc().Get_System(0));
    // Muting serves as a change that can be checked afterwards, in the modified flag and in the
    // system itself.
    Act(am_Speakers_Mute)->trigger();
    MainFormProcess(3);
    ASSERT_TRUE(Modified());
    WriteBytes(Dir.filePath(QStringLiteral("broken.orva3")), damaged);
    HeadlessMsgBox::Clear();
    // Answers the question about saving with No. The change may be dropped once another project is
    // loaded, but since the open fails, the muted system and the modified flag have to be there
    // still.
    HeadlessMsgBox::QueueAnswer(mrNo);
    OpenByDialog(Dir.filePath(QStringLiteral("broken.orva3")));
    EXPECT_TRUE(Modified()) << "still to be saved";
    EXPECT_TRUE(Doc().Get_System(0)->Get_IsSystemMute());
    EXPECT_EQ(Form().Get_ProjectFilename(), good);
    Screenshot(&Form(), QStringLiteral("first_hour_failed_open"));
}

// ---------------------------------------------------------------- 7. an editor left without a change

TEST_F(KP_FirstHour, AnEditorLeftWithoutAChangeKeepsTheMap)
{
    Start();
    RunMap();
    ASSERT_TRUE(HasMap());
    // saved with its map and opened again: a project without changes
    Form().CheckBox_ContoursSaving()->click();
    const QString file = Dir.filePath(QStringLiteral("mapped.orva3"));
    Form().Save_Direct(file);
    HeadlessMsgBox::QueueAnswer(mrNo);
    ASSERT_TRUE(Form().OpenDirect(file));
    MainFormProcess(5);
    ASSERT_TRUE(HasMap());
    ASSERT_FALSE(Modified());
    HeadlessMsgBox::Clear();
    SelectOnly(Doc().Get_System(0));
    // The selection was made by code, so the Properties page is told to show it before its button
    // is used further down.
    Form().Frame().Inspector_ShowSelection();
    // the editor is looked at and left with Cancel, both times
    int32_t editorsLeft = 0;
    auto leaveEditor = [&editorsLeft] {
        // Has to be set up before the command is triggered, because the command does not return
        // until the modal editor is closed. The handler answers false for any other window and
        // true once it has dealt with the editor. Each opening needs its own call.
        WhenModalShows(
            [&editorsLeft](QWidget* w) {
                if (!dynamic_cast<TForm_SpeakerBase*>(w)) return false;
                ++editorsLeft;
                static_cast<QDialog*>(w)->reject();
                return true;
            },
            QApplication::activeModalWidget);
    };
    // Edit > Edit... (Ctrl+E)
    leaveEditor();
    ASSERT_TRUE(Act(am_Edit_Edit)->isEnabled());
    Act(am_Edit_Edit)->trigger();
    MainFormProcess(3);
    // Cancel must put back everything the editor touched. A modified flag or a cleared map would
    // mean that merely looking at a speaker costs the user a calculation.
    EXPECT_FALSE(Modified()) << "the first Cancel";
    EXPECT_TRUE(HasMap());
    EXPECT_TRUE(View().Get_LevelLegend().HasLevels());
    // "Edit Speaker..." on the Properties page
    Form().Frame().PageControl()->setCurrentIndex(2);
    ASSERT_TRUE(Form().Frame().Button_Edit_Speaker()->isEnabled());
    leaveEditor();
    Form().Frame().Button_Edit_Speaker()->click();
    MainFormProcess(3);
    EXPECT_TRUE(HasMap());
    EXPECT_FALSE(Modified()) << "nothing changed";
    EXPECT_EQ(editorsLeft, 2);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    Screenshot(&Form(), QStringLiteral("first_hour_editor_left_unchanged"));
}

// ---------------------------------------------------------------- 8. coverage areas and named views

TEST_F(KP_FirstHour, CoverageAreasShowAndNamedViewsKeepTheirCamera)
{
    Start();
    auto* gl = qobject_cast<QOpenGLWidget*>(View().Get_DrawGLControl());
    ASSERT_NE(gl, nullptr);
    // Renders the view anew and returns the picture. Converting to RGB32 drops the alpha channel,
    // so pictures can be compared as a whole or pixel by pixel by their colours alone.
    auto frame = [gl] { return gl->grabFramebuffer().convertToFormat(QImage::Format_RGB32); };
    ASSERT_FALSE(Act(am_View_ShowCoverage)->isChecked());
    const QImage off = frame();
    Act(am_View_ShowCoverage)->trigger();
    MainFormProcess(3);
    Actions().Update_All();
    EXPECT_TRUE(Act(am_View_ShowCoverage)->isChecked());
    const QImage on = frame();
    ScreenshotImage(off, QStringLiteral("first_hour_coverage_off"));
    ScreenshotImage(on, QStringLiteral("first_hour_coverage_on"));
    Screenshot(&Form(), QStringLiteral("first_hour_coverage_areas"));

    // the floor where the flown arrays' coverage falls turns blue, the floor
    // nearer the stage than their lowest cabinets' aim stays as it was
    TKPGLViewTransform camera;
    ASSERT_TRUE(View().Get_View().Get_ViewTransform(gl->width(), gl->height(), camera));
    // Follows a point of the hall through the view's matrix, stored column by column, and a
    // parallel projection to a pixel. With Left -10, Right 10 and a viewport 800 wide from 0, qx =
    // 5 gives x = 600. OpenGL counts rows from the bottom and QImage from the top: in a view 600
    // high, y = 300 becomes row 299.
    auto pixelOf = [&](const T3Vector& p) {
        const TGLMatrixf4& m = camera.Rotation;
        const double qx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const double qy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const double x = camera.Viewport.X + camera.Viewport.W * (qx - camera.Left) / (camera.Right - camera.Left);
        const double y = camera.Viewport.Y + camera.Viewport.H * (qy - camera.Bottom) / (camera.Top - camera.Bottom);
        return QPoint(int(std::floor(x)), gl->height() - 1 - int(std::floor(y)));
    };
    const TKPVenueItemBase* floor = nullptr;
    const auto& planes = Doc().Get_Venue().Get_VenueItems();
    for (int32_t i = 0; i < planes.Count(); ++i)
        if (planes.Get(i)->Get_NameStr() == QLatin1String("Floor")) floor = planes.Get(i);
    ASSERT_NE(floor, nullptr);
    // The height of the first corner is used for all probe points on the floor below, so the
    // probes hold for a level floor.
    const TTriRec ears = floor->Get_VITri(0).Get_TriAudience();
    // Asks the floor's own patches, and just those that are shown. It decides which probes have to
    // keep their colour, so patches switched off do not count.
    auto covered = [floor](const T3Vector& p) {
        for (int32_t k = 0; k < floor->Get_Coverages().Count(); ++k)
            if (floor->Get_Coverages().Get(k)->Has_ShowCoverage() && floor->Get_Coverages().Get(k)->PointInsidePatch(p))
                return true;
        return false;
    };
    auto onFloor = [floor](const T3Vector& p) {
        for (int32_t t = 0; t < floor->Get_NumTris(); ++t)
            if (PointInTri(p, floor->Get_VITri(t).Get_TriAudience())) return true;
        return false;
    };
    int inside = 0, blue = 0, outside = 0, kept = 0;
    // Leaves out a border of two pixels and, with it, every probe whose point falls outside the
    // picture and could not be read.
    const QRect frameRect = on.rect().adjusted(2, 2, -2, -2);
    for (int32_t k = 0; k < floor->Get_Coverages().Count(); ++k) {
        const TLynVenueCoverage& c = *floor->Get_Coverages().Get(k);
        if (!c.ValidPatch() || !c.Has_ShowCoverage()) continue;
        // points of the patch well inside it: towards its mean from each corner
        T3Vector mean;
        for (int32_t j = 0; j < c.Get_NumPatchPoints(); ++j) mean = Add3Vector(mean, c.Get_PatchPoint(j));
        mean = Scale3Vector(mean, 1.0 / c.Get_NumPatchPoints());
        // Runs one step beyond the corners: with 4 corners there are 5 probes, four of them 60
        // percent of the way from the mean to a corner and the last at the mean itself.
        for (int32_t j = 0; j <= c.Get_NumPatchPoints(); ++j) {
            const T3Vector p = j == c.Get_NumPatchPoints() ? mean
                                                           : AddScaled3Vector(mean, 0.6, Sub3Vector(c.Get_PatchPoint(j), mean));
            const QPoint px = pixelOf(p);
            if (!frameRect.contains(px)) continue;
            ++inside;
            const QColor a = off.pixelColor(px), b = on.pixelColor(px);
            // A probe counts as blue if it changed, its blue exceeds its red by more than 40 and
            // its red fell by more than 30. A grey of 180, 180, 180 that becomes 120, 150, 200
            // counts: the blue is 80 above the red, and the red fell by 60.
            blue += b != a && b.blue() - b.red() > 40 && b.red() < a.red() - 30;
        }
    }
    // Visits the arrays with at least two cabinets. Probes between an array and the point its last
    // cabinet aims at lie before its coverage begins, so they show whether the colouring spills
    // over.
    for (int32_t i = 0; i < Doc().Get_NumSystems(); ++i) {
        auto* array = dynamic_cast<TKPDrawGL_ArrayBase*>(Doc().Get_System(i)->Get_MainDrawElement());
        if (!array || array->Get_NumDrawSpeakers() < 2) continue;
        // below the lowest cabinet, a third of the way to where it aims
        const TKPDrawSpeakerBase& s = *array->Get_DrawSpeaker(array->Get_NumDrawSpeakers() - 1);
        const T3Vector S = s.Get_RadPointBase(), D = s.Get_RadPointDir();
        // Extends the aim down to ear height. From S.z = 8 to 1.2 with D.z = -0.5 the factor is
        // 13.6. The cabinet has to point up or down for this, as D.z is the divisor.
        const T3Vector aim = AddScaled3Vector(S, (ears.P1.z - S.z) / D.z, D);
        for (double f : {0.3, 0.35, 0.4}) {
            const T3Vector p{S.x + f * (aim.x - S.x), S.y + f * (aim.y - S.y), ears.P1.z};
            // Another array may cover the same spot, and the point may lie beside the floor.
            // Neither says anything about this array, so both are skipped before counting.
            if (!onFloor(p) || covered(p)) continue;
            const QPoint px = pixelOf(p);
            if (!frameRect.contains(px)) continue;
            ++outside;
            kept += on.pixel(px) == off.pixel(px);
        }
    }
    // The minimum counts keep the comparisons meaningful: with no probe at all, 0 blue of 0 would
    // pass. Integer division rounds the limit down, so 8 probes need 7 blue ones and 25 need 22.
    ASSERT_GE(inside, 8) << "the floor's coverage lies in the view";
    EXPECT_GE(blue, inside * 9 / 10) << "the floor turns blue where the coverage falls";
    ASSERT_GE(outside, 2);
    EXPECT_EQ(kept, outside) << "the floor stays as it was where no coverage falls";
    // where both arrays cover the floor their patches blend evenly, without stripes
    auto coveredBy = [floor](const T3Vector& p) {
        std::set<const TKPDrawElement*> arrays;
        for (int32_t k = 0; k < floor->Get_Coverages().Count(); ++k)
            if (floor->Get_Coverages().Get(k)->PointInsidePatch(p)) arrays.insert(floor->Get_Coverages().Get(k)->Get_DrawArray());
        return arrays.size();
    };
    // Collects the distinct colours of all points covered twice. Patches that fight for the same
    // depth would give stripes and thus more than one colour.
    std::set<QRgb> twice;
    // The grid has 21 by 26 points, 546 in all, of which those on the floor, covered by both
    // arrays and inside the picture are used. At least 20 must remain for the single colour to
    // mean something.
    int twiceProbes = 0;
    // (the floor beyond 20 m lies behind the balcony in this view)
    for (double x = 10; x <= 20; x += 0.5)
        for (double y = -9; y <= 9; y += 0.7) {
            const T3Vector p{x, y, ears.P1.z};
            const QPoint px = pixelOf(p);
            if (!onFloor(p) || coveredBy(p) < 2 || !frameRect.contains(px)) continue;
            ++twiceProbes;
            twice.insert(on.pixel(px));
        }
    ASSERT_GE(twiceProbes, 20);
    EXPECT_EQ(twice.size(), 1u) << "one colour where both arrays cover the floor";
    Act(am_View_ShowCoverage)->trigger();
    MainFormProcess(3);
    // Compares the whole picture with the first one, so switching the areas off has to leave no
    // trace anywhere in the view.
    EXPECT_EQ(frame(), off);

    // a new view with another camera keeps it through a change of tabs
    const int first = Form().Combo_View_3D()->currentIndex();
    const T3Vector firstAngles = Form().Get_DrawView().EulerRotAngles;
    // Picks whichever of the two 3D cameras is not in use. The new view then differs from the
    // first, and a camera carried over at a change of tabs becomes visible.
    const TKPVenueViewTypes other = first == int(vvt_3D1) ? vvt_3D2 : vvt_3D1;
    // The expected turn about z is 65 for the first 3D camera and 155 for the second.
    const double otherZ = other == vvt_3D1 ? 65 : 155;
    Act(am_View_NewView)->trigger();
    MainFormProcess(3);
    ASSERT_EQ(Form().ViewTabs().Get_TabControl()->count(), 2);
    Q_EMIT Form().Combo_View_3D()->activated(int(other));
    MainFormProcess(3);
    EXPECT_DOUBLE_EQ(Form().Get_DrawView().EulerRotAngles.z, otherZ);
    Form().ViewTabs().Get_TabControl()->setCurrentIndex(0);
    MainFormProcess(3);
    // The first tab must show its own angle again, although the other camera was chosen in
    // between. Angle and combo box are checked separately, as one can be right without the other.
    EXPECT_DOUBLE_EQ(Form().Get_DrawView().EulerRotAngles.z, firstAngles.z);
    EXPECT_EQ(Form().Combo_View_3D()->currentIndex(), first);
    Form().ViewTabs().Get_TabControl()->setCurrentIndex(1);
    MainFormProcess(3);
    EXPECT_DOUBLE_EQ(Form().Get_DrawView().EulerRotAngles.z, otherZ) << "the view kept its camera";
    EXPECT_EQ(Form().Combo_View_3D()->currentIndex(), int(other));

    // after a load the combo names the camera shown
    const QString file = Dir.filePath(QStringLiteral("views.orva3"));
    Form().ViewTabs().Get_TabControl()->setCurrentIndex(1);
    MainFormProcess(3);
    // Saved while the second tab is in front. After loading, that tab, its angle and its entry in
    // the combo box have to come back together.
    Form().Save_Direct(file);
    HeadlessMsgBox::QueueAnswer(mrNo);
    ASSERT_TRUE(Form().OpenDirect(file));
    MainFormProcess(5);
    EXPECT_EQ(Form().ViewTabs().Get_TabControl()->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(Form().Get_DrawView().EulerRotAngles.z, otherZ);
    EXPECT_EQ(Form().Combo_View_3D()->currentIndex(), int(other));
}

// ---------------------------------------------------------------- 9. names and order

TEST_F(KP_FirstHour, DuplicateReplaceImportAndMoveKeepNamesAndOrder)
{
    Start();
    InstallInterfaceDialogs();
    TKPSystemBase* first = Doc().Get_System(0);
    SelectOnly(first);

    // Duplicate: the copies take the name proposed and the next free one
    QString proposed;
    // Set up before the command, since the dialog blocks until it is closed. The proposed name is
    // read before anything is typed; then two copies with an offset are requested.
    WhenModalShows(
        [&proposed](QWidget* w) {
            auto* dlg = qobject_cast<TForm_SpeakerDuplicate*>(w);
            if (!dlg) return false;
            proposed = dlg->NameEdit()->text();
            dlg->Pages()->setCurrentIndex(dupm_Offset);
            dlg->ClearButton()->click();
            dlg->OffsetEdit(0)->setText(QStringLiteral("1"));
            dlg->OffsetEdit(1)->setText(QStringLiteral("1"));
            dlg->NumCopiesEdit()->setText(QStringLiteral("2"));
            dlg->OkButton()->click();
            return true;
        },
        QApplication::activeModalWidget);
    // Taken before the command, so that the proposed name and the one of the second copy can be
    // checked against the names that existed earlier.
    const QStringList before = SystemNames();
    Act(am_Edit_Duplicate)->trigger();
    MainFormProcess(5);
    ASSERT_EQ(Doc().Get_NumSystems(), before.size() + 2);
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_FALSE(before.contains(proposed)) << "a free name is proposed";
    const QString second = Doc().Get_System(Doc().Get_NumSystems() - 1)->Get_NameStr();
    EXPECT_EQ(Doc().Get_System(Doc().Get_NumSystems() - 2)->Get_NameStr(), proposed);
    EXPECT_FALSE(before.contains(second));
    EXPECT_NE(second, proposed);

    // Replace: the name given and the place in the list stay
    const int32_t at = 1;
    TKPSystemBase* old = Doc().Get_System(at);
    old->Set_NameStr(QStringLiteral("Delay tower"));
    // Copied before the replacement, after which the old object is not used any more. The checks
    // fetch the system anew by its index, which also proves that it kept its place in the list.
    const QString oldProduct = old->Get_ProtoType_IDStr();
    SelectOnly(old);
    ASSERT_TRUE(SelectProduct(QStringLiteral("P12")));
    Actions().Update_All();
    ASSERT_TRUE(Act(am_Speakers_Replace)->isEnabled());
    Act(am_Speakers_Replace)->trigger();
    MainFormProcess(5);
    EXPECT_EQ(Doc().Get_System(at)->Get_NameStr(), QStringLiteral("Delay tower"));
    EXPECT_NE(Doc().Get_System(at)->Get_ProtoType_IDStr(), oldProduct);

    // a speaker file imported next to its own systems: in order, numbered
    // after a blank, and asked about as Paste asks
    const QString ovs = Dir.filePath(QStringLiteral("speakers.ovs"));
    {
        // The block ends the life of the list before the import starts. The file gets systems 0
        // and 1 in this order, and the order is checked after the import.
        TKPSpeakerClipboardList clip;
        clip.Set_WriteAll();
        TList two;
        two.Add(Doc().Get_System(0));
        two.Add(Doc().Get_System(at));
        clip.WriteToFile(Doc().Get_Database(), two, ovs);
    }
    const QString name0 = Doc().Get_System(0)->Get_NameStr();
    const int32_t count = Doc().Get_NumSystems();
    SetKPFileDialogHook([ovs](TKPFileDialogRequest& r) {
        r.FileName = ovs;
        r.FilterIndex = 1;
        return true;
    });
    HeadlessMsgBox::Clear();
    // added to the existing systems, where they already stand: the moving form asks for a shift
    bool moving = false;
    // The import form is met twice. While its choice of modes is visible, the second one is picked
    // and confirmed, and false keeps the handler waiting. When the form comes back without that
    // choice, it is asking for the shift; this is noted and confirmed, and true ends the wait.
    WhenModalShows(
        [&moving](QWidget* w) {
            auto* dlg = dynamic_cast<TForm_SpeakerImport*>(w);
            if (!dlg || !dlg->isVisible()) return false;
            if (dlg->ModeGroup()->isVisible()) {
                dlg->findChildren<QRadioButton*>()[1]->setChecked(true);
                dlg->OkButton()->click();
                return false;
            }
            moving = true;
            dlg->OkButton()->click();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Speakers_Import)->trigger();
    MainFormProcess(5);
    ASSERT_EQ(Doc().Get_NumSystems(), count + 2);
    EXPECT_TRUE(moving);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Doc().Get_System(count)->Get_NameStr(), name0 + (name0.back().isDigit() ? QString() : QStringLiteral(" 2")))
        << "the file's first system comes first";
    EXPECT_EQ(Doc().Get_System(count + 1)->Get_NameStr(), QStringLiteral("Delay tower 2"));

    // Move > Apply: the Properties page shows the new place while the dialog stays open
    TKPSystemBase* moved = Doc().Get_System(0);
    SelectOnly(moved);
    Form().Frame().Inspector_ShowSelection();
    const double x0 = moved->Get_Position().P.x;
    QString shown;
    // The field is read while the dialog is still open, after a few rounds of events. Reading it
    // after the command returned would not show whether Apply alone updates the page.
    WhenModalShows(
        [this, &shown](QWidget* w) {
            auto* dlg = qobject_cast<TForm_SpeakerMove*>(w);
            if (!dlg) return false;
            dlg->ClearButton()->click();
            dlg->OffsetEdit(0)->setText(QStringLiteral("2"));
            dlg->ApplyButton()->click();
            MainFormProcess(5);
            shown = Form().Frame().NumEdit(spm_PosX)->text();
            dlg->CloseButton()->click();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Edit_Move)->trigger();
    MainFormProcess(5);
    // The shift must be applied exactly once: from 5 the system goes to 7, and closing the dialog
    // after Apply must not move it on to 9. The text of the field is compared more loosely, since
    // it may be rounded.
    EXPECT_DOUBLE_EQ(moved->Get_Position().P.x, x0 + 2);
    EXPECT_NEAR(shown.toDouble(), x0 + 2, 1e-3) << shown.toStdString();
}

// ---------------------------------------------------------------- 10. smaller things

TEST_F(KP_FirstHour, TheSmallerThingsADesignerNotices)
{
    // Written before Start, as the window takes its place while it is created. 1260 - 60 gives the
    // width of 1200 and 940 - 40 the height of 900.
    WriteIni("Main_Left=60\r\nMain_Top=40\r\nMain_Right=1260\r\nMain_Bottom=940\r\nMain_Maximized=0\r\n");
    Start();
    EXPECT_EQ(Form().size(), QSize(1200, 900)) << "the window's size of the last session";
    EXPECT_EQ(Form().pos(), QPoint(60, 40));

    // DXF plans are offered in the venue open dialog
    QString filter;
    // Returning false cancels the dialog; the test wants just the filter it was offered. The
    // variable is captured by reference and lives until the end of the body, and TearDown removes
    // the hook after that.
    SetVenueFileDialogHook([&filter](TKPVenueFileDialogRequest& r) {
        filter = r.Filter;
        return false;
    });
    Act(am_Venue_OpenFile)->trigger();
    MainFormProcess(3);
    EXPECT_TRUE(filter.contains(QStringLiteral("*.dxf"))) << filter.toStdString();

    // at 900 x 600, with a map shown, nothing covers anything
    Form().resize(900, 600);
    MainFormProcess(5);
    Act(am_VenueContour_Dialog)->trigger();
    MainFormProcess(3);
    // Converted to screen coordinates, because the contour window is a window of its own and its
    // frame geometry is given in those.
    const QRect bar(Form().Panel_Toolbar()->mapToGlobal(QPoint(0, 0)), Form().Panel_Toolbar()->size());
    EXPECT_GE(Contours().frameGeometry().top(), bar.bottom()) << "Venue Contours opens below the tool bar";
    RunMap(QStringLiteral("0.9"));
    ASSERT_TRUE(HasMap());
    // Brings widgets with different parents into the coordinates of the tool bar, where their
    // rectangles can be compared. mapTo requires the tool bar to be an ancestor of the widget.
    auto inBar = [this](QWidget* w) { return QRect(w->mapTo(Form().Panel_Toolbar(), QPoint(0, 0)), w->size()); };
    const QRect bar2 = Form().Panel_Toolbar()->rect();
    EXPECT_FALSE(inBar(Form().Combo_View_3D()).intersects(inBar(Form().Label_Units())));
    EXPECT_TRUE(bar2.contains(inBar(Form().Label_Units())));
    for (const char* name : {"Image_Orva_bw", "Image_Orva_wb"}) {
        QWidget* logo = Form().Panel_Toolbar()->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(logo, nullptr);
        EXPECT_TRUE(logo->isHidden() || bar2.contains(inBar(logo))) << "a logo shows whole or not at all";
    }
    ASSERT_TRUE(View().Get_Panel_LevelLegend_Outer()->isVisible());
    const QRect legend(View().Get_Panel_LevelLegend_Outer()->mapTo(&View(), QPoint(0, 0)),
                       View().Get_Panel_LevelLegend_Outer()->size());
    const QRect gl(View().Get_DrawGLControl()->mapTo(&View(), QPoint(0, 0)), View().Get_DrawGLControl()->size());
    EXPECT_FALSE(legend.intersects(gl)) << "the colour bar beside the view, not over it";
    Screenshot(&Form(), QStringLiteral("first_hour_900x600"));

    // the mesh edge length typed is kept with the project
    const QString file = Dir.filePath(QStringLiteral("edge.orva3"));
    Form().Save_Direct(file);
    HeadlessMsgBox::QueueAnswer(mrNo);
    // The new project in between makes sure that the 0.9 found later was read from the file and
    // was not just left over in the window.
    ASSERT_TRUE(Form().Execute_New());
    ASSERT_TRUE(Form().OpenDirect(file));
    MainFormProcess(5);
    EXPECT_FALSE(View().Get_Panel_LevelLegend_Outer()->isVisible()) << "no map, no legend";
    Act(am_VenueContour_Dialog)->trigger();
    MainFormProcess(3);
    // The stored value and the text in the field are checked separately, since a load could update
    // the one and leave the other as it was.
    EXPECT_NEAR(Contours().Get_EdgeLength(), 0.9, 1e-9);
    EXPECT_DOUBLE_EQ(Contours().NEd_EdgeLength()->text().toDouble(), 0.9) << "the window shows it";

    // every window names one version, the title names the program once
    Setup_Application();
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(SP_PROGRAM_VERSION));
    EXPECT_EQ(Form().windowTitle().count(QStringLiteral("KP-1")), 1);
    // Qt may add the display name to window titles on some desktops. Either it equals the
    // application's name, or the title must not contain it already.
    EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName() ||
                !Form().windowTitle().contains(QGuiApplication::applicationDisplayName()))
        << "the desktop adds no second program name";

    // help asked in a modal dialog stands over it and stays when it closes
    InstallProgramHelp();
    // A QPointer becomes null when its widget is destroyed. The check after the dialog has closed
    // thus notices a help window that was deleted along with it.
    QPointer<QWidget> help;
    WhenModalShows(
        [&help](QWidget* w) {
            if (!qobject_cast<TForm_KPAbout*>(w)) return false;
            PressKey(w, Qt::Key_F1);
            MainFormProcess(3);
            help = ProgramHelpWindow();
            if (help) {
                EXPECT_EQ(help->parentWidget(), w) << "the help stands over the dialog";
                EXPECT_TRUE(help->isVisible());
            }
            static_cast<QDialog*>(w)->reject();
            return true;
        },
        QApplication::activeModalWidget);
    Act(am_Help_About)->trigger();
    MainFormProcess(5);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible()) << "the help stays open";
    // Qt deletes children together with their parent. The help can outlive the dialog because it
    // has been handed over to the main window by then.
    EXPECT_EQ(help->parentWidget(), &Form());
}

// ---------------------------------------------------------------- 11. a product dragged into the 3D view

TEST_F(KP_FirstHour, AProductDraggedIntoThe3DViewIsPlacedThere)
{
    Start();
    InstallInterfaceDialogs();
    ASSERT_TRUE(SelectProduct(QStringLiteral("P12")));
    const int32_t before = Doc().Get_NumSystems();
    QListWidget* list = Form().Frame().ListBox_Prototypes();
    QWidget* gl = View().Get_DrawGLControl();
    QWidget* port = list->viewport();
    // Given in coordinates of the list's viewport, because item views receive their mouse events
    // there and not on the list widget itself.
    const QPoint from = list->visualItemRect(list->currentItem()).center();
    const QPoint to = gl->rect().center();
    // the drag runs its own loop: while it runs, the pointer moves over the
    // 3D view and the button is released there, as a user's hand does
    int step = 0;
    // QDrag::exec blocks the code that started it, so the rest of the gesture has to come from a
    // timer that fires inside that loop. Declared after step, the timer is destroyed before the
    // counter its handler uses.
    QTimer hand;
    hand.setInterval(50);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        // The steps 0 to 5 lie 30, 24, 18, 12, 6 and 0 pixels left of the centre, and step 6
        // releases the button at the centre. Later ticks merely count on, which the wait below
        // relies on.
        const QPoint at = to - QPoint(std::max(0, 30 - 6 * step), 0);
        if (step < 6) {
            QMouseEvent move(QEvent::MouseMove, at, gl->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(gl, &move);
        } else if (step == 6) {
            QMouseEvent up(QEvent::MouseButtonRelease, at, gl->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            QApplication::sendEvent(gl, &up);
        }
        ++step;
    });
    // Started before the press. The events below are sent without running an event loop, so the
    // timer first gets its turn once the drag runs its own.
    hand.start();
    // the dropped speaker opens in its editor; OK keeps it
    bool edited = false;
    WhenModalShows(
        [&edited](QWidget* w) {
            auto* editor = dynamic_cast<TForm_SpeakerBase*>(w);
            if (editor == nullptr) return false;
            edited = true;
            editor->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
    QMouseEvent press(QEvent::MouseButtonPress, from, port->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    // The pointer moves up by 4 pixels each time. Qt's default start distance is 10, so the third
    // move, at 12 pixels, goes beyond it.
    for (int i = 1; i <= 6; ++i) {
        // beyond the drag distance the list starts the drag (QDrag::exec)
        const QPoint p = from + QPoint(0, -4 * i);
        QMouseEvent move(QEvent::MouseMove, p, port->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    // More than 8 steps means that the release of step 6 has been sent and two more ticks have
    // passed.
    ASSERT_TRUE(WaitUntil([&] { return step > 8; }, [] { MainFormProcess(); }, 20000));
    hand.stop();
    // Waited for separately, because the system may appear only after the drop has been handled
    // and the editor has been closed with OK.
    ASSERT_TRUE(WaitUntil([&] { return Doc().Get_NumSystems() == before + 1; }, [] { MainFormProcess(); }, 10000))
        << "the dropped product became a system";
    EXPECT_TRUE(edited);
    EXPECT_EQ(Doc().Get_LastSystem()->Get_ProtoType_IDStr(), QStringLiteral("P12"));
    EXPECT_TRUE(Modified());
}
