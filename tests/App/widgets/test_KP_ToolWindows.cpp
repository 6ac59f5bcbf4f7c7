// The main program's tool windows under Xvfb on a project of the shipped
// catalogue: what they list, what a selection or a double click in them
// tells the main window, how they let go of items the project freed, the
// venue-contours window running and stopping a map, and the "Create a New
// System" choice.

#include "../AppTestUtils.h"
#include "../SpeakerTestUtils.h"
#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_AppWindowServices.h"
#include "KP_Filer.h"
#include "KP_SpeakerImport_Form.h"
#include "KP_SpeakerPos.h"
#include "KP_SpeakerPosGrid.h"
#include "KP_VenuePlane_Audience_Form.h"
#include "KP_ZoneDialogs_Form.h"
#include "XI_EditPropForm.h"
#include "Platform/DragObject.h"
#include "Platform/IniFile.h"
#include "W_Strings.h"
#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_SpeakerGroups_Form.h"
#include "KP_SpeakerPositions_Form.h"
#include "KP_VenueContoursDocHost.h"
#include "KP_VenuePlanes_Form.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "KP_VenueItem_Group.h"
#include "Platform/MsgBox.h"
#include "Platform/Thread.h"
#include "Platform/WinMessages.h"
#include "WI_CtrlsWidgets.h"

#include <QApplication>
#include <QRegularExpression>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QFile>
#include <QAbstractItemModelTester>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

/// Stands in for the main window: keeps the messages posted to it.
class TToolTestMainWindow : public QWidget
{
public:
    // One entry per posted message, in order of arrival, as number, wParam and lParam. Tests read
    // back() for the latest report and compare the lParam with the address of a system or plane.
    // The member is public because the helper functions outside the class filter and clear it.
    std::vector<std::tuple<uint32_t, WPARAM, LPARAM>> Msgs;
    // Picks the posted window messages out of the Qt event stream. Returning true marks such a
    // message as handled here, so nothing reacts to it and the test sees just what was sent. Other
    // events take the normal QWidget path, which showing and closing the window depend on.
    bool event(QEvent* e) override
    {
        if (TWinMessageEvent* m = WinMessageOf(e)) {
            Msgs.emplace_back(m->Msg(), m->WParam(), m->LParam());
            return true;
        }
        return QWidget::event(e);
    }
    // Clears first and pumps afterwards, so a message still waiting in the queue at the call is
    // found in Msgs when it returns. Flush works in the opposite order; use that one where the
    // list has to start empty.
    void Take()
    {
        Msgs.clear();
        QCoreApplication::processEvents();
    }
};

// One polling step, used as the idle function of the WaitUntil calls. It returns when the queue is
// empty or after 20 ms, so a steady stream of events cannot hold up the check of the awaited
// condition.
void ToolProcess() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

// Gives each test a fresh document, a recording main window and the tool windows joined to both.
// Tests act on a window or on the project, pump events, and then read the project's state and the
// messages in Main. The tool windows do not send their reports by a direct call, so a check made
// without pumping first would miss them.
class KP_ToolWindows : public ::testing::Test
{
protected:
    // The order matters: the application object has to exist before the first widget, and Main is
    // registered as the main window before the services create windows that report to it. The
    // document learns of the services last, once they exist, and then both speaker windows get the
    // document's zone container to work on.
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        HeadlessMsgBox::Clear();
        Doc = NewTestDocument(nullptr);
        Main = std::make_unique<TToolTestMainWindow>();
        SetMainWindowObject(Main.get());
        Main->resize(800, 600);
        Windows = std::make_unique<TKPAppWindowServices>(Main.get(), *Doc);
        Doc->Set_WindowServices(Windows.get());
        Windows->SpeakerPositions_Setup_Groups(Doc->Get_SpeakerGroups());
        Windows->SpeakerGroups_Setup_Groups(Doc->Get_SpeakerGroups());
    }
    // A map still running could post to Main, so its end is awaited before anything is taken down.
    // The document then lets go of the services before they are destroyed, and the services go
    // before Main, which is the parent widget of the tool windows. Doc itself outlives this
    // function and goes with the fixture.
    void TearDown() override
    {
        WaitMapEnd();
        Doc->Set_WindowServices(nullptr);
        Windows.reset();
        Main.reset();
        SetMainWindowObject(nullptr);
        HeadlessMsgBox::Clear();
    }
    /// Three systems, two of them in zone G2.
    void AddSystems()
    {
        // Left and Right share a product and differ in the sign of y, which makes rows 0 and 1
        // easy to tell apart: the y column of row 1 has to read 6. Sub gets no zone, so tests have
        // a system outside the zones at hand.
        A = SpeakerTestAdd(*Doc, "P12", "Left", {5, -6, 3});
        B = SpeakerTestAdd(*Doc, "P12", "Right", {5, 6, 3});
        C = SpeakerTestAdd(*Doc, "S118", "Sub", {2, 0, 0});
        // The first zone added to a new document is named G2, which the tests rely on in their
        // texts. A further one becomes G3.
        TKPGroupSpeakers* zone = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
        TELIDObj id(zone->Get_ID(), 0);
        A->Set_GroupID(&id, false);
        B->Set_GroupID(&id, false);
        // The windows get the systems after the zone is assigned, so their first filling already
        // shows A and B in G2. Tests that add systems by hand have to make these calls themselves.
        Windows->SpeakerPositions_Set_Systems(Doc->Get_Systems());
        Windows->SpeakerGroups_Set_Groups(Doc->Get_Systems());
    }
    // A template because Show_Window belongs to the tool windows and not to QWidget. The assertion
    // inside needs a function returning void, and when it fails it leaves this helper alone: the
    // calling test runs on.
    template <class TWindow>
    void ShowAndShoot(TWindow& aWindow, const char* aName)
    {
        aWindow.Show_Window();
        ASSERT_TRUE(WaitUntil([&aWindow] { return aWindow.isVisible(); }, [] { ToolProcess(); }));
        ToolProcess();
        Screenshot(&aWindow, QString::fromLatin1(aName));
    }
    /// A running map has ended and its last report reached the main window.
    void WaitMapEnd()
    {
        // The map counts as ended when the global flag is down and, for a map announced through
        // MapStarted, the report 0x8005 with wParam 0 has arrived too. The flag alone would not
        // do, because the report is posted and may still be in the queue. Without an announced map
        // the answer is true at once, which keeps TearDown quick.
        auto ended = [this] {
            if (IsCalculating) return false;
            for (const auto& m : Main->Msgs)
                if (std::get<0>(m) == 0x8005 && std::get<1>(m) == 0) return true;
            return !FMapStarted;
        };
        ASSERT_TRUE(WaitUntil(ended, [] { ToolProcess(); }, 100000)) << "the map never ended";
        // With the mark taken back, the later call from TearDown does not look for an end report
        // again, which a Flush or Take may have removed from the list in the meantime.
        FMapStarted = false;
        // A few more rounds deliver what the handling of the last report posted in its turn.
        for (int i = 0; i < 5; ++i) ToolProcess();
    }
    // Call this before the start of the map, not after it. It drops older reports, so that the end
    // of an earlier map cannot pass for the end of this one, and a quick map might otherwise have
    // its own end report cleared away.
    void MapStarted()
    {
        FMapStarted = true;
        Main->Msgs.clear();
    }
    // True from MapStarted until WaitMapEnd has seen the end. It tells a map whose report is still
    // awaited from a test that ran no map.
    bool FMapStarted = false;
    // Messages carry objects as plain addresses in the lParam. This makes the same number from a
    // pointer, so an expected message can be written down and compared without turning the
    // received value back into an object.
    LPARAM Item(const void* p) const { return reinterpret_cast<LPARAM>(p); }

    // Guards the global length unit, which several tests switch to feet and which would otherwise
    // leak into the tests that follow. It is declared before the document and the windows, so it
    // is destroyed after them.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
    std::unique_ptr<TToolTestMainWindow> Main;
    std::unique_ptr<TKPMain> Doc;
    std::unique_ptr<TKPAppWindowServices> Windows;
    // Borrowed pointers: the document owns the systems. They stay null until a test adds systems,
    // and a test that has the project free one sets its pointer back to null.
    TKPSystemBase* A = nullptr;
    TKPSystemBase* B = nullptr;
    TKPSystemBase* C = nullptr;
};

} // namespace

TEST_F(KP_ToolWindows, CaptionsAreTheProgramsOwn)
{
    EXPECT_EQ(Windows->VenueContours().windowTitle(), QStringLiteral("Venue Contours"));
    EXPECT_EQ(Windows->SpeakerPositions().windowTitle(), QStringLiteral("Speaker Positions"));
    EXPECT_EQ(Windows->SpeakerGroups().windowTitle(), QStringLiteral("Speaker Zones"));
    EXPECT_EQ(Windows->VenuePlanes().windowTitle(), QStringLiteral("Venue Planes"));
    // The list type is spelled out because the four windows are of different classes, so the
    // compiler could not deduce a common pointer type from their addresses.
    for (QWidget* w : std::initializer_list<QWidget*>{&Windows->VenueContours(), &Windows->SpeakerPositions(),
                                                      &Windows->SpeakerGroups(), &Windows->VenuePlanes()}) {
        EXPECT_EQ(w->parentWidget(), Main.get());
        EXPECT_TRUE(w->windowFlags() & Qt::Tool) << "floats above the main window";
    }
}

// Follows the selection both ways. A row chosen in the grid has to mark the system and post a
// message, while a selection made by the project has to move the rows without posting one. An echo
// in the second direction would send the two sides round in circles.
TEST_F(KP_ToolWindows, PositionsListEverySystemAndASelectionTellsTheMainWindow)
{
    AddSystems();
    QTableWidget* grid = Windows->SpeakerPositions().Grid();
    ASSERT_EQ(grid->rowCount(), 3);
    // The label is the row number counted from 1, a dash and the short product name, so row 1
    // begins with "2-".
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2-") + B->Get_ProtypeName_Short());
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Right"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("6"));
    EXPECT_EQ(grid->item(1, 11)->text(), QStringLiteral("G2"));
    EXPECT_EQ(grid->item(2, 11)->text(), QString());
    // the first column reads every label whole
    for (int r = 0; r < grid->rowCount(); ++r)
        EXPECT_LE(grid->fontMetrics().horizontalAdvance(grid->item(r, 0)->text()), grid->columnWidth(0) - 6)
            << grid->item(r, 0)->text().toStdString();
    ShowAndShoot(Windows->SpeakerPositions(), "tool_speaker_positions");

    Main->Take();
    // Selecting the row through the grid runs the same selection signals as a click does, without
    // depending on mouse coordinates or on the window being shown.
    grid->selectRow(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(C->Get_IsSelected());
    EXPECT_FALSE(A->Get_IsSelected());
    ASSERT_FALSE(Main->Msgs.empty());
    EXPECT_EQ(Main->Msgs.back(), std::make_tuple(0x800Du, WPARAM(pfc_Selection), Item(C)));

    // the project selects; the window follows without telling back
    C->Set_IsSelected(false);
    // Setting the flags on the systems tells the window nothing by itself. It follows when
    // Set_Selection is called, and then takes over the whole state: rows 0 and 1 on, and row 2
    // off, although it was selected by hand before.
    A->Set_IsSelected(true);
    B->Set_IsSelected(true);
    Main->Take();
    Windows->SpeakerPositions_Set_Selection();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Main->Msgs.empty());
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(2, QModelIndex()));

    Main->Take();
    // The signal is emitted directly, so the window need not be visible. The report has a number
    // of its own, 0x800F, and carries the system of the clicked row, here B for row 1.
    Q_EMIT grid->cellDoubleClicked(1, 0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Main->Msgs.empty());
    EXPECT_EQ(Main->Msgs.back(), std::make_tuple(0x800Fu, WPARAM(1), Item(B)));
}

namespace {

/// The grid's open cell editor: the focus widget where the window has the
/// focus, else the editor open in the grid (another test's window on the
/// shared display may have taken the activation); null without one.
QWidget* PosOpenEditor(QTableWidget& aGrid)
{
    QWidget* editor = QApplication::focusWidget();
    // The focus may sit on a widget nested inside the editor. isAncestorOf accepts such depths,
    // while a focus widget elsewhere, such as in another window, falls through to the search
    // below.
    if (editor && aGrid.viewport()->isAncestorOf(editor)) return editor;
    editor = nullptr;
    // findChildren also returns the inner parts of a composite editor. The check on the parent
    // keeps to widgets placed directly in the viewport, which is where an item view puts its
    // editors, and the last visible one wins.
    for (QWidget* w : aGrid.viewport()->findChildren<QWidget*>())
        if (w->isVisible() && w->parentWidget() == aGrid.viewport()) editor = w;
    return editor;
}

/// The editor the tree shows in one of its cells, or nullptr: the focus
/// widget is none while another window holds the activation.
QWidget* CellEditor(const QTreeWidget* aTree)
{
    // Hidden widgets are skipped because a closed editor can linger as a child of the viewport
    // until Qt deletes it. Just line edits and combo boxes count, the two kinds the tree tests
    // work with.
    for (QWidget* w : aTree->viewport()->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))) return w;
    return nullptr;
}

/// Opens the cell's editor, types the text over its contents and presses Return.
QWidget* PosType(QTableWidget& aGrid, int aRow, int aColumn, const QString& aText)
{
    // Returns null when no editor opened, for instance on a cell that is not editable. Use the
    // result just for that check: Return closes the editor when the value is taken, so the widget
    // behind the pointer may be gone. Tests that expect the editor to stay open fetch it again
    // with PosOpenEditor.
    aGrid.setFocus();
    // NoUpdate moves the current cell and leaves the selected rows as they are. A selection change
    // would post a 0x800D message of its own and upset the tests that count exactly one message
    // per edit.
    aGrid.setCurrentCell(aRow, aColumn, QItemSelectionModel::NoUpdate);
    aGrid.edit(aGrid.model()->index(aRow, aColumn));
    QCoreApplication::processEvents();
    QWidget* editor = PosOpenEditor(aGrid);
    if (!editor) return nullptr;
    // The editor may be a line edit itself or a frame around one, so both forms are emptied.
    // Without this the typed characters would be added to the old value.
    if (auto* line = editor->findChild<QLineEdit*>()) line->clear();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->clear();
    QTest::keyClicks(editor, aText);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return editor;
}

/// Delivers what was posted and forgets it.
void Flush(TToolTestMainWindow& aMain)
{
    // Pumping comes before clearing, so that messages from the preparation are delivered and then
    // dropped and cannot be counted with the step under test.
    ToolProcess();
    aMain.Msgs.clear();
}

/// The change messages 0x800D posted since the last Flush.
std::vector<std::pair<WPARAM, LPARAM>> PosChanges(const TToolTestMainWindow& aMain)
{
    // Pumps first, since the messages are posted and not sent directly. Selections use the same
    // number and stay in the result, unlike in ZoneChanges and PlaneChanges, so a test that counts
    // entries must not change the selection in between.
    ToolProcess();
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const auto& m : aMain.Msgs)
        if (std::get<0>(m) == 0x800D) out.emplace_back(std::get<1>(m), std::get<2>(m));
    return out;
}

} // namespace

// Types values into cells as a user would and checks three things for each: the stored value, the
// message, and its kind, which depends on the column. Refused values and the columns that are not
// typed into follow after the table.
TEST_F(KP_ToolWindows, PositionsEditsWriteTheSystemAndPostTheirKind)
{
    TGlobalGuard<TKPDelaySpecTypes> delayGuard(DelaySpecType, dsp_Time);
    AddSystems();
    TForm_SpeakerPositions& form = Windows->SpeakerPositions();
    form.Set_DelayInput(dsp_Time);
    QTableWidget* grid = form.Grid();
    // Checks the grid's model against the rules of Qt item models throughout the edits. In Fatal
    // mode a breach ends the program at the call that caused it and not at some later crash in a
    // view.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    form.Show_Window();
    ASSERT_TRUE(WaitUntil([&form] { return form.isVisible(); }, [] { ToolProcess(); }));
    struct TCase
    {
        const char* Name;
        int Column;
        const char* Text;
        bool Posts;
        std::function<bool()> Stored;
    };
    // The order of the cases matters. A typed 10 means milliseconds and is stored as 0.01 s;
    // typing 10 once more then finds the value unchanged and has to post nothing. The name is
    // typed with blanks at both ends and stored without them.
    const TCase cases[] = {
        {"name", pgc_Name, "  Front left ", true, [this] { return A->Get_NameStr() == QStringLiteral("Front left"); }},
        {"height", pgc_Z, "4.25", true, [this] { return A->Get_Position().P.z == 4.25; }},
        {"horizontal angle", pgc_HorAngle, "-15", true, [this] { return A->Get_Position().A.b == -15; }},
        {"delay time", pgc_DelayTime, "10", true,
         [this] { return std::abs(A->Get_Electronics().DelayTime - 0.01) < 1e-12; }},
        {"the same delay again", pgc_DelayTime, "10", false, [] { return true; }},
    };
    for (const TCase& c : cases) {
        Flush(*Main);
        ASSERT_NE(PosType(*grid, 0, c.Column, QString::fromLatin1(c.Text)), nullptr) << c.Name;
        EXPECT_TRUE(c.Stored()) << c.Name;
        const auto changes = PosChanges(*Main);
        if (c.Posts) {
            // Asserted before the element is read, because an empty list would make changes[0]
            // invalid. PosColumnChangeType gives the kind that belongs to the column, so the
            // expectation follows the edited cell.
            ASSERT_EQ(changes.size(), 1u) << c.Name;
            EXPECT_EQ(changes[0], std::make_pair(WPARAM(PosColumnChangeType(c.Column)), Item(A))) << c.Name;
        } else {
            EXPECT_TRUE(changes.empty()) << c.Name;
        }
    }
    // Time and distance are two views of one delay. With 0 as its first argument,
    // DelayTimeDistance turns a time in seconds into a distance, so the 0.01 s stored above has to
    // appear in the distance column, which nobody typed into.
    EXPECT_EQ(grid->item(0, pgc_DelayDistance)->text(), ZahlToStrDigits(DelayTimeDistance(0, 0.01), 2, false))
        << "the other delay follows";

    // a value the product refuses keeps the editor open and the system as it was
    const double att = A->Get_Electronics().Attenuation;
    HeadlessMsgBox::Clear();
    Flush(*Main);
    // 1000 lies outside the allowed range. One message box, an editor that is still open, the old
    // attenuation and no posted change together show that the value was turned down before it
    // reached the system.
    ASSERT_NE(PosType(*grid, 0, pgc_Attenuation, QStringLiteral("1000")), nullptr);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.startsWith(QStringLiteral("Attenuation out of range (")));
    EXPECT_TRUE(form.IsEditing()) << "the editor stays open";
    EXPECT_EQ(A->Get_Electronics().Attenuation, att);
    EXPECT_TRUE(PosChanges(*Main).empty());
    QWidget* open = PosOpenEditor(*grid);
    ASSERT_NE(open, nullptr) << "the editor stays open";
    // Escape gives up the refused text. Leaving the editor open would let it take part in the
    // steps that follow.
    QTest::keyClick(open, Qt::Key_Escape);
    HeadlessMsgBox::Clear();
    // Escape gives the focus back to the grid; where the window had lost the
    // activation meanwhile (a busy display), it gets it back with the grid
    // focused, as after Escape
    grid->setFocus();
    Screenshot(&form, QStringLiteral("tool_speaker_positions_edited"));

    // the mute box and the zone column
    Flush(*Main);
    // Changing the item's check state is what a click on the box does in the end, so it runs the
    // window's own handling of changed items.
    grid->item(2, pgc_Mute)->setCheckState(Qt::Checked);
    EXPECT_TRUE(C->Get_IsSystemMute());
    // The index counts the choices of the zone list: 0 is the blank entry and 1 the first zone,
    // here G2. Index 0 therefore takes the system out of its zone, after which it has no group ID.
    form.Apply_ZoneIndex(2, 1);
    EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroupStr(C), QStringLiteral("G2"));
    EXPECT_EQ(grid->item(2, pgc_Zone)->text(), QStringLiteral("G2"));
    form.Apply_ZoneIndex(2, 0);
    EXPECT_EQ(C->Get_GroupID(), nullptr);
    QCoreApplication::processEvents();
    const auto changes = PosChanges(*Main);
    // One message each for the mute, for entering the zone and for leaving it.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(WPARAM(pfc_Electronics), Item(C)));
    EXPECT_EQ(changes[2], std::make_pair(WPARAM(pfc_SpeakerInGroup), Item(C)));
}

// The chosen kind of delay input decides which of the two delay columns can be edited, and it is
// also written into the systems and into the program settings. The test switches to distance,
// tries refused values there and switches back by a double click.
TEST_F(KP_ToolWindows, PositionsDelayInputSwitchesToDistance)
{
    TGlobalGuard<TKPDelaySpecTypes> delayGuard(DelaySpecType, dsp_Time);
    AddSystems();
    TForm_SpeakerPositions& form = Windows->SpeakerPositions();
    form.Set_DelayInput(dsp_Time);
    // Writes 10 ms straight into the system, without a cell editor. The window does not learn of
    // this by itself, which is why Update_Systems follows.
    ASSERT_TRUE(PosCellApplyValue(*A, pgc_DelayTime, 10, true));
    form.Update_Systems();
    QTableWidget* grid = form.Grid();
    EXPECT_FALSE(form.CellEditable(0, pgc_DelayDistance));

    Flush(*Main);
    form.findChild<QRadioButton*>(QStringLiteral("Radio_DelayDistance"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Get_DelayInput(), dsp_Distance);
    EXPECT_EQ(A->Get_Electronics().DelaySpecType, dsp_Distance);
    // The switch changes how the delay is specified and not the delay itself: the distance shown
    // still matches 0.01 s.
    EXPECT_EQ(grid->item(0, pgc_DelayDistance)->text(), ZahlToStrDigits(DelayTimeDistance(0, 0.01), 2, false));
    EXPECT_TRUE(form.CellEditable(0, pgc_DelayDistance));
    EXPECT_FALSE(form.CellEditable(0, pgc_DelayTime));
    // The column that cannot be edited is grey, the other has the normal background of the grid.
    // The colours change over together with CellEditable.
    EXPECT_EQ(grid->item(0, pgc_DelayTime)->background().color(), QColor(230, 230, 230));
    EXPECT_EQ(grid->item(0, pgc_DelayDistance)->background().color(), grid->palette().base().color());
    const auto changes = PosChanges(*Main);
    ASSERT_FALSE(changes.empty());
    // An lParam of 0 names no single system, as the input kind was switched for the whole window.
    // It is looked for as the last message since others may come before it.
    EXPECT_EQ(changes.back(), std::make_pair(WPARAM(pfc_DelaySpec), LPARAM(0)));
    QTemporaryDir dir;
    // The settings go into a temporary folder that disappears with the test. The default of -1
    // makes a missing entry fail the check, which a default of 1 would hide.
    TIniFile ini(dir.filePath(QStringLiteral("prg.ini")));
    WriteProgramSettings(ini);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("DelaySpecType"), -1), 1);

    // a negative distance is refused; a double click on the grey column switches back
    HeadlessMsgBox::Clear();
    form.Show_Window();
    ASSERT_TRUE(WaitUntil([&form] { return form.isVisible(); }, [] { ToolProcess(); }));
    ASSERT_NE(PosType(*grid, 0, pgc_DelayDistance, QStringLiteral("-1")), nullptr);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Delay-Distance should be >= 0"));
    EXPECT_TRUE(form.IsEditing()) << "the editor stays open";
    QWidget* open = PosOpenEditor(*grid);
    ASSERT_NE(open, nullptr) << "the editor stays open";
    QTest::keyClick(open, Qt::Key_Escape);
    HeadlessMsgBox::Clear();

    // a real error box takes the focus from the editor: it is shown once and the editor stays
    int boxes = 0;
    // Replaces the headless answer by a real modal box. The box takes the focus from the cell
    // editor, and an editor losing its focus normally tries to commit its text, which would refuse
    // the value again and open a second box. The counter shows that this does not happen.
    SetMessageBoxHook([&boxes](const TMessageBoxRequest& aRequest) {
        ++boxes;
        QMessageBox box(QMessageBox::Critical, QString(), aRequest.Text, QMessageBox::Ok);
        // Has to be set up before exec, which blocks until the box is closed. The function returns
        // false for other windows, so the watch goes on until the message box is there to be
        // accepted.
        WhenModalShows(
            [](QWidget* w) {
                if (!qobject_cast<QMessageBox*>(w)) return false;
                static_cast<QMessageBox*>(w)->accept();
                return true;
            },
            QApplication::activeModalWidget);
        box.exec();
        return int32_t(mrOk);
    });
    ASSERT_NE(PosType(*grid, 0, pgc_DelayDistance, QStringLiteral("-2")), nullptr);
    // The hook holds a reference to the local counter, so it must be gone before the test ends.
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(form.IsEditing());
    if (QWidget* editor = PosOpenEditor(*grid)) QTest::keyClick(editor, Qt::Key_Escape);
    form.Cell_DoubleClick(0, pgc_DelayTime);
    EXPECT_EQ(form.Get_DelayInput(), dsp_Time);
    EXPECT_EQ(A->Get_Electronics().DelaySpecType, dsp_Time);
    // Compared with a tolerance because the delay went from time to distance input and back, and
    // floating-point conversion need not give exactly the same last digits.
    EXPECT_NEAR(A->Get_Electronics().DelayTime, 0.01, 1e-9);
}

// Moving a row changes the order in the window at once, but the project follows by sorting on tags
// and the numbers follow on request. The test takes these three steps apart.
TEST_F(KP_ToolWindows, PositionsRowsMoveOnlyWhileMovingInListIsChecked)
{
    AddSystems();
    TForm_SpeakerPositions& form = Windows->SpeakerPositions();
    QTableWidget* grid = form.Grid();
    EXPECT_FALSE(form.Move_Row(2, 0)) << "unchecked, rows stay";
    EXPECT_EQ(form.SystemOfRow(0), A);

    form.findChild<QCheckBox*>(QStringLiteral("CheckBox_MovingInList"))->setChecked(true);
    // Moving row 2 to row 0 turns the order A, B, C into C, A, B. Assigned to the rows from the
    // top, the tags then let the project's sort arrive at the same order.
    ASSERT_TRUE(form.Move_Row(2, 0));
    // the main window sorts the project by the rows' tags
    Doc->Systems_SortOnTag();
    ASSERT_EQ(Doc->Get_Systems().Count(), 3);
    EXPECT_EQ(Doc->Get_Systems().Get(0), C);
    EXPECT_EQ(Doc->Get_Systems().Get(1), A);
    EXPECT_EQ(form.SystemOfRow(0), C);
    EXPECT_EQ(grid->item(0, pgc_Index)->text(), QStringLiteral("3-") + C->Get_ProtypeName_Short())
        << "the numbers stay until renumbered";
    // Until now C kept its old label "3-" although it stood in the first row. Renumbering counts
    // the rows as they stand, so C becomes "1-" and A "2-".
    form.findChild<QPushButton*>(QStringLiteral("Button_Renum"))->click();
    EXPECT_EQ(grid->item(0, pgc_Index)->text(), QStringLiteral("1-") + C->Get_ProtypeName_Short());
    EXPECT_EQ(grid->item(1, pgc_Index)->text(), QStringLiteral("2-") + A->Get_ProtypeName_Short());
}

TEST_F(KP_ToolWindows, PositionsTakeProductsDroppedOnThem)
{
    TForm_SpeakerPositions& form = Windows->SpeakerPositions();
    TKPDragObj_Prototype product(nullptr);
    product.FProtoType = Doc->Get_Database().Get_ProtoType(QStringLiteral("P12"));
    ASSERT_NE(product.FProtoType, nullptr);
    Flush(*Main);
    // The window does not add a system itself. It passes the product on to the main window as
    // message 0x800A with the product's address and reports the drop as taken.
    EXPECT_TRUE(form.DropSource(&product));
    TKPDragObj_System systems(nullptr);
    EXPECT_FALSE(form.DropSource(&systems)) << "other drops do nothing";
    ToolProcess();
    // Exactly one message for two drops: the refused one posted nothing.
    ASSERT_EQ(Main->Msgs.size(), 1u);
    EXPECT_EQ(Main->Msgs[0], std::make_tuple(0x800Au, WPARAM(0), Item(product.FProtoType)));
}

// Tries the ways to change a system while the calculating flag is up. Nothing may reach the
// project, and the controls must not be left showing a state that was not taken over either.
TEST_F(KP_ToolWindows, PositionsChangeNothingWhileAMapRuns)
{
    TGlobalGuard<TKPDelaySpecTypes> delayGuard(DelaySpecType, dsp_Time);
    AddSystems();
    TForm_SpeakerPositions& form = Windows->SpeakerPositions();
    form.Set_DelayInput(dsp_Time);
    A->Set_IsSelected(true);
    form.Set_Selection();
    Flush(*Main);
    {
        // Sets just the flag; no map is calculated, so there is none to wait for. Lowering it in
        // the destructor covers each way out of the block, which matters because the flag is
        // global and TearDown waits for it to go down.
        struct TMapRunning
        {
            TMapRunning() { IsCalculating = true; }
            ~TMapRunning() { IsCalculating = false; }
        } running;
        form.findChild<QPushButton*>(QStringLiteral("Button_MuteAll"))->click();
        // A click switches a radio button before the window gets to refuse it. The window
        // therefore has to set the choice back, which the check of Radio_DelayTime below confirms.
        // The same holds for the mute box of row 1.
        form.findChild<QRadioButton*>(QStringLiteral("Radio_DelayDistance"))->click();
        form.Grid()->item(1, pgc_Mute)->setCheckState(Qt::Checked);
        // No watcher for a modal window is set up here, so a dialog opened by this call would
        // block the test. Returning from it already shows that none appeared.
        form.ChooseZone();
        EXPECT_FALSE(form.CellEditable(0, pgc_Name));
        EXPECT_FALSE(form.Apply_CellText(0, pgc_Z, QStringLiteral("9")));
    }
    QCoreApplication::processEvents();
    for (TKPSystemBase* s : {A, B, C}) EXPECT_FALSE(s->Get_IsSystemMute());
    EXPECT_EQ(A->Get_Electronics().DelaySpecType, dsp_Time);
    EXPECT_EQ(form.Get_DelayInput(), dsp_Time);
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("Radio_DelayTime"))->isChecked());
    EXPECT_EQ(form.Grid()->item(1, pgc_Mute)->checkState(), Qt::Unchecked);
    EXPECT_NE(A->Get_Position().P.z, 9);
    EXPECT_TRUE(PosChanges(*Main).empty());

    // afterwards the buttons act again
    form.findChild<QPushButton*>(QStringLiteral("Button_MuteAll"))->click();
    // The same button that did nothing before now mutes all three systems, so the refusal above
    // came from the running map and not from a button without effect.
    for (TKPSystemBase* s : {A, B, C}) EXPECT_TRUE(s->Get_IsSystemMute());
}

// The three systems are in different states, A and B in G2 and C in no zone. The dialog starts
// from the first one's zone, and its answer applies to all three.
TEST_F(KP_ToolWindows, PositionsZoneChooserPutsTheSelectedSystemsIntoAZone)
{
    AddSystems();
    TForm_SpeakerPositions& form = Windows->SpeakerPositions();
    for (TKPSystemBase* s : {A, B, C}) s->Set_IsSelected(true);
    form.Set_Selection();
    Flush(*Main);
    // The watcher is set up before ChooseZone, which does not return until the dialog closes. The
    // checks on the open dialog therefore have to run inside this function.
    WhenModalShows(
        [](QWidget* w) {
            if (w->objectName() != QLatin1String("Form_EditGroups")) return false;
            auto* combo = w->findChild<QComboBox*>();
            EXPECT_EQ(combo->currentText(), QStringLiteral("G2")) << "the first system's zone";
            Screenshot(w, QStringLiteral("zone_edit_groups"));
            // Entry 0 is the blank one, so accepting it takes the systems out of their zones.
            combo->setCurrentIndex(0);
            static_cast<QDialog*>(w)->accept();
            return true;
        },
        QApplication::activeModalWidget);
    form.ChooseZone();
    QCoreApplication::processEvents();
    for (TKPSystemBase* s : {A, B, C}) EXPECT_EQ(s->Get_GroupID(), nullptr);
    EXPECT_EQ(form.Grid()->item(0, pgc_Zone)->text(), QString());
    const auto changes = PosChanges(*Main);
    // One message with lParam 0 stands for the whole selection; single edits in the zone column
    // name their system instead.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(WPARAM(pfc_SpeakerInGroup), LPARAM(0)));
}

// The file to import is the project's own export, so each imported position meets a system that is
// already there. That overlay is what brings up the second form, for moving, after the first has
// been accepted. The test goes through both forms and cancels in the second.
TEST_F(KP_ToolWindows, SpeakerImportAsksModeShiftAndTurnAndTheMovingFormOnOverlay)
{
    AddSystems();
    TList systems;
    Doc->Get_AllSystems(systems);
    QStringList lines;
    WriteSpeakerPositionsText(systems, Doc->Get_SpeakerGroups(), TKPExportSpeakerRec(), lines);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("positions.txt"));
    {
        // The inner block closes the file and so writes it out before the import opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    // Tells the calls of the watcher apart: 0 while the first form is up, 1 once its values are
    // accepted, 2 when the moving form has been seen and cancelled.
    int step = 0;
    bool rangeTold = false;
    // Starts as true, the wrong answer, so the final check fails if the moving form never came up
    // to set it.
    bool movingHadModes = true;
    WhenModalShows(
        [&](QWidget* w) {
            // Both forms are of this class, so the class alone does not say which one is open. The
            // step does.
            auto* form = dynamic_cast<TForm_SpeakerImport*>(w);
            if (!form) return false;
            if (step == 0) {
                EXPECT_TRUE(form->ModeGroup()->isVisible());
                EXPECT_FALSE(form->OverlayHint()->isVisible());
                const QList<QLabel*> labels = form->findChildren<QLabel*>();
                EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                                        [](const QLabel* l) { return l->text() == QStringLiteral("Meter"); }),
                          3)
                    << "the shifts are in the length unit";
                // Forces the pending layout to be done now; the picture would otherwise show the
                // form before its widgets reached their places.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                Screenshot(form, QStringLiteral("speaker_import"));
                // Picks the second mode. The import further down checks that this choice is still
                // set when the form opens again.
                form->findChildren<QRadioButton*>()[1]->setChecked(true);
                form->Fields().Angle->setText(QStringLiteral("400"));
                // The complaint about the angle is a modal form that opens inside the click on OK
                // and blocks it. Its watcher has to be in place before that click.
                WhenModalShows(
                    [&](QWidget* p) {
                        auto* prop = qobject_cast<TForm_EditProp*>(p);
                        if (!prop || !prop->isVisible()) return false;
                        rangeTold = true;
                        prop->accept();
                        return true;
                    },
                    &QApplication::activeModalWidget);
                // Returns after the complaint has been closed. The form has to be visible still,
                // with its fields ready for a corrected angle.
                form->OkButton()->click();
                EXPECT_TRUE(form->isVisible()) << "an angle of 400 keeps the dialog open";
                form->Fields().Angle->setText(QStringLiteral("0"));
                // Set before the click, since this click accepts the form and the import can go on
                // to the moving form from there. Returning false afterwards keeps the watcher
                // alive for that second form.
                step = 1;
                form->OkButton()->click();
                return false;
            }
            // The visibility check makes sure that the form is really showing; before that, its
            // parts would report as hidden too and the checks on them would mean nothing.
            if (step == 1 && form->isVisible()) {
                movingHadModes = form->ModeGroup()->isVisible();
                EXPECT_TRUE(form->OverlayHint()->isVisible());
                form->OkButton()->setFocus();   // no blinking caret in the picture
                QCoreApplication::processEvents();
                Screenshot(form, QStringLiteral("speaker_import_moving"));
                step = 2;
                form->reject();
                return true;
            }
            return false;
        },
        QApplication::activeModalWidget);
    // False is the answer to a cancelled import. The call runs both dialogs and comes back when
    // the second one has been rejected.
    EXPECT_FALSE(Doc->Speakers_Import_Pos(file));
    EXPECT_TRUE(rangeTold);
    EXPECT_EQ(step, 2) << "the moving form opened";
    EXPECT_FALSE(movingHadModes);
    EXPECT_EQ(Doc->Get_NumSystems(), 3) << "Cancel in the moving form changes nothing";

    // the next import opens with the mode chosen for the first
    bool addPreset = false;
    // A new watcher for a second import, which looks at the preset mode and cancels at once. The
    // project has to keep its three systems here as well.
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = dynamic_cast<TForm_SpeakerImport*>(w);
            if (!form) return false;
            addPreset = form->findChildren<QRadioButton*>()[1]->isChecked();
            form->reject();
            return true;
        },
        QApplication::activeModalWidget);
    EXPECT_FALSE(Doc->Speakers_Import_Pos(file));
    EXPECT_TRUE(addPreset);
    EXPECT_EQ(Doc->Get_NumSystems(), 3);
}

// Covers the tree's contents, its unit in the header and its selection. Selecting works on two
// levels: a speaker row marks its own system, and a zone row marks the zone's members.
TEST_F(KP_ToolWindows, ZonesShowEachSystemUnderItsZone)
{
    AddSystems();
    QTreeWidget* tree = Windows->SpeakerGroups().Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1) << "a system without zone is not listed";
    QTreeWidgetItem* zone = tree->topLevelItem(0);
    EXPECT_EQ(zone->text(gct_Name), QStringLiteral("G2"));
    ASSERT_EQ(zone->childCount(), 2);
    EXPECT_EQ(zone->child(0)->text(gct_Name), QStringLiteral("Left"));
    EXPECT_EQ(zone->child(0)->text(gct_Attenuation), LevelToStr(A->Get_Electronics().Attenuation, false));
    EXPECT_EQ(Windows->SpeakerGroups().SystemOfItem(zone->child(1)), B);
    EXPECT_EQ(Windows->SpeakerGroups().SystemOfItem(zone), nullptr) << "a zone is no system";
    EXPECT_EQ(tree->headerItem()->text(gct_DelayDistance), QStringLiteral("Delay (m)"));
    // The global unit changes without telling the windows. Invalidate_Tree makes the header read
    // it again, so the caption goes from "(m)" to "(ft)", and back below before the picture is
    // taken.
    UnitType = kpu_Feet;
    Windows->SpeakerGroups_Invalidate_Tree();
    EXPECT_EQ(tree->headerItem()->text(gct_DelayDistance), QStringLiteral("Delay (ft)")) << "the length unit";
    UnitType = kpu_Meter;
    Windows->SpeakerGroups_Invalidate_Tree();
    ShowAndShoot(Windows->SpeakerGroups(), "tool_speaker_zones");

    Main->Take();
    zone->child(1)->setSelected(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(B->Get_IsSelected());
    ASSERT_FALSE(Main->Msgs.empty());
    // This window reports under 0x802C and the positions window under 0x800D, so the receiver can
    // tell where a selection was made.
    EXPECT_EQ(Main->Msgs.back(), std::make_tuple(0x802Cu, WPARAM(pfc_Selection), Item(B)));

    // a zone row selects its systems
    tree->setCurrentItem(zone);
    QCoreApplication::processEvents();
    EXPECT_TRUE(A->Get_IsSelected());
    EXPECT_TRUE(B->Get_IsSelected());
    EXPECT_FALSE(C->Get_IsSelected());
}

namespace {

/// The zone-window messages 0x802C posted since the last Flush.
std::vector<std::pair<WPARAM, LPARAM>> ZoneChanges(const TToolTestMainWindow& aMain)
{
    ToolProcess();
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const auto& m : aMain.Msgs)
        if (std::get<0>(m) == 0x802C && std::get<1>(m) != pfc_Selection) out.emplace_back(std::get<1>(m), std::get<2>(m));
    return out;
}

} // namespace

TEST_F(KP_ToolWindows, ZonesInPlaceEditsReportTheirChange)
{
    AddSystems();
    TForm_SpeakerGroups& form = Windows->SpeakerGroups();
    QTreeWidgetItem* zoneItem = form.Tree()->topLevelItem(0);
    TKPGroupSpeakers* zone = form.ZoneOfItem(zoneItem);
    ASSERT_NE(zone, nullptr);
    Flush(*Main);
    // Apply_Edit takes both a text and a number, and the column decides which counts: the name
    // uses the text, cut of its blanks, and the colour uses the number.
    form.Apply_Edit(zoneItem, gct_Name, QStringLiteral(" Front "), 0);
    form.Apply_Edit(zoneItem->child(0), gct_Color, QString(), 0x0000FF);
    form.Apply_Edit(zoneItem->child(1), gct_Attenuation, QStringLiteral("4.5"), 0);
    zoneItem->child(1)->setCheckState(gct_Mute, Qt::Checked);
    EXPECT_EQ(zone->Get_NameStr(), QStringLiteral("Front"));
    EXPECT_EQ(A->Get_Color(), 0x0000FFu);
    EXPECT_DOUBLE_EQ(B->Get_Electronics().Attenuation, 4.5);
    EXPECT_TRUE(B->Get_IsSystemMute());
    // The messages come in the order of the edits. B appears twice with the same kind because
    // attenuation and mute both belong to the electronics, and the zone's new name carries the
    // zone and not a system.
    const std::vector<std::pair<WPARAM, LPARAM>> want = {{pfc_Name, Item(zone)},
                                                         {pfc_Color, Item(A)},
                                                         {pfc_Electronics, Item(B)},
                                                         {pfc_Electronics, Item(B)}};
    EXPECT_EQ(ZoneChanges(*Main), want);

    // typed into the cell as a user does; the spin frame belongs to a zone row's value cells
    form.Show_Window();
    ASSERT_TRUE(WaitUntil([&form] { return form.isVisible(); }, [] { ToolProcess(); }));
    form.Tree()->setFocus();
    form.Tree()->setCurrentItem(zoneItem->child(0), gct_Attenuation);
    EXPECT_FALSE(form.SpinFrame()->isVisible()) << "not on a speaker row";
    form.Tree()->editItem(zoneItem->child(0), gct_Attenuation);
    ToolProcess();
    // Found by looking through the tree and not by asking for the focus widget, which is none
    // while another window is active.
    QWidget* editor = CellEditor(form.Tree());
    ASSERT_NE(editor, nullptr);
    static_cast<QLineEdit*>(editor)->clear();
    QTest::keyClicks(editor, QStringLiteral("7.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    ToolProcess();
    EXPECT_DOUBLE_EQ(A->Get_Electronics().Attenuation, 7.5);
    EXPECT_EQ(zoneItem->child(0)->text(gct_Attenuation), LevelToStr(7.5, false));
    // the spin buttons follow the tree's focus, which only an active window has
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Tree()->setFocus();
    form.Tree()->setCurrentItem(zoneItem, gct_Attenuation);
    ToolProcess();
    // The current cell is now the attenuation of the zone row. The same column on a speaker row
    // kept the frame hidden above, so both the row's kind and the focus count.
    EXPECT_TRUE(form.SpinFrame()->isVisible());
    Screenshot(&form, QStringLiteral("tool_speaker_zones_spin"));

    // while a map runs nothing changes
    Flush(*Main);
    {
        struct TMapRunning
        {
            TMapRunning() { IsCalculating = true; }
            ~TMapRunning() { IsCalculating = false; }
        } running;
        form.Apply_Edit(zoneItem, gct_Name, QStringLiteral("Back"), 0);
        zoneItem->child(0)->setCheckState(gct_Mute, Qt::Checked);
        form.NewZone();
        form.RemoveZone();
        form.Spin_Step(1, false, false);
        // As with the zone chooser, no watcher is ready for a dialog here, so the call has to
        // return without opening one.
        form.Bulk_Edit(zoneItem, gct_Attenuation);
        TKPDragObj_System drag(nullptr);
        drag.FSystems.Add(C);
        EXPECT_FALSE(form.Drop_Systems(&drag, nullptr));
    }
    EXPECT_EQ(zone->Get_NameStr(), QStringLiteral("Front"));
    EXPECT_FALSE(A->Get_IsSystemMute());
    // The tick was set in the tree directly before the refusal, so the window has to take it away
    // again to match the system, which was not muted.
    EXPECT_EQ(zoneItem->child(0)->checkState(gct_Mute), Qt::Unchecked);
    EXPECT_EQ(Doc->Get_SpeakerGroups().NumGroups(), 1);
    EXPECT_TRUE(ZoneChanges(*Main).empty());
}

TEST_F(KP_ToolWindows, ZonesAddSpeakerAndDropsMakeZonesWhereNoneIs)
{
    // Adds the systems by hand and not through AddSystems, because this test needs a project
    // without a zone.
    A = SpeakerTestAdd(*Doc, "P12", "Left", {5, -6, 3});
    B = SpeakerTestAdd(*Doc, "P12", "Right", {5, 6, 3});
    C = SpeakerTestAdd(*Doc, "S118", "Sub", {2, 0, 0});
    TForm_SpeakerGroups& form = Windows->SpeakerGroups();
    Windows->SpeakerGroups_Set_Groups(Doc->Get_Systems());
    EXPECT_EQ(form.Tree()->topLevelItemCount(), 0);
    A->Set_IsSelected(true);
    C->Set_IsSelected(true);
    Flush(*Main);
    // With no zone to add to, the call makes one and puts the selected A and C into it. B was not
    // selected and stays outside.
    form.AddSpeaker();
    ASSERT_EQ(Doc->Get_SpeakerGroups().NumGroups(), 1);
    TKPGroupSpeakers* g2 = Doc->Get_SpeakerGroups().Get_Group(0);
    EXPECT_EQ(g2->Get_NameStr(), QStringLiteral("G2"));
    EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroup(A), g2);
    EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroup(C), g2);
    EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroup(B), nullptr);
    ASSERT_EQ(form.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(form.Tree()->topLevelItem(0)->childCount(), 2);
    const auto added = ZoneChanges(*Main);
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.back(), std::make_pair(WPARAM(pfc_SpeakerInGroup), LPARAM(0)));

    // systems dragged from the positions table onto empty space get a zone of their own
    Windows->SpeakerPositions_Set_Systems(Doc->Get_Systems());
    TForm_SpeakerPositions& positions = Windows->SpeakerPositions();
    for (TKPSystemBase* s : {A, B, C}) s->Set_IsSelected(s == B || s == C);
    positions.Set_Selection();
    // The drag object carries the systems and names the grid they came from, as a drag out of the
    // positions table would.
    TKPDragObj_System drag(positions.Grid());
    positions.Get_SelSystems(drag.FSystems);
    ASSERT_EQ(drag.FSystems.Count(), 2);
    Flush(*Main);
    // A null target means empty space below the rows, so a new zone is made. C belonged to G2 and
    // moves over, since a system is in one zone at a time: G2 is left with A, and G3 gets B and C.
    ASSERT_TRUE(form.Drop_Systems(&drag, nullptr));
    ASSERT_EQ(Doc->Get_SpeakerGroups().NumGroups(), 2);
    TKPGroupSpeakers* g3 = Doc->Get_SpeakerGroups().Get_Group(1);
    EXPECT_EQ(g3->Get_NameStr(), QStringLiteral("G3"));
    EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroup(B), g3);
    EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroup(C), g3) << "moved out of G2";
    ASSERT_EQ(form.Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(form.Tree()->topLevelItem(0)->childCount(), 1) << "C left its old zone's rows";
    EXPECT_EQ(form.Tree()->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(ZoneChanges(*Main).back(), std::make_pair(WPARAM(pfc_SpeakerInGroup), LPARAM(0)));

    // dropped on a speaker row: into that row's zone
    TKPDragObj_System one(nullptr);
    one.FSystems.Add(A);
    // The target row is a speaker and not a zone, so the drop goes to the zone above it, G3. G2
    // loses its last member but stays in the tree as an empty zone.
    ASSERT_TRUE(form.Drop_Systems(&one, form.Tree()->topLevelItem(1)->child(0)));
    EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroup(A), g3);
    EXPECT_EQ(form.Tree()->topLevelItem(0)->childCount(), 0);
}

TEST_F(KP_ToolWindows, ZonesRemovingAZoneWithMembersAsksFirst)
{
    AddSystems();
    TForm_SpeakerGroups& form = Windows->SpeakerGroups();
    HeadlessMsgBox::Clear();
    form.RemoveZone();   // the only zone is the target; the headless box answers Cancel
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Sure to delete Zone \"G2\""));
    EXPECT_EQ(Doc->Get_SpeakerGroups().NumGroups(), 1);
    EXPECT_EQ(form.Tree()->topLevelItemCount(), 1);
    EXPECT_NE(A->Get_GroupID(), nullptr);

    HeadlessMsgBox::Clear();
    // Queues OK for the next question, so this second attempt goes through where the first one,
    // answered with Cancel, left zone and members as they were.
    HeadlessMsgBox::QueueAnswer(mrOk);
    form.RemoveZone();
    EXPECT_EQ(Doc->Get_SpeakerGroups().NumGroups(), 0);
    EXPECT_EQ(form.Tree()->topLevelItemCount(), 0);

    // a zone without members goes without a question
    form.NewZone();
    HeadlessMsgBox::Clear();
    form.RemoveZone();
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    EXPECT_EQ(Doc->Get_SpeakerGroups().NumGroups(), 0);
    HeadlessMsgBox::Clear();
}

// A step acts on the members of the zone together. If one of them would go below zero, no member
// changes, unless Shift is held, in which case values stop at zero.
TEST_F(KP_ToolWindows, ZonesSpinStepsRefuseNegativeValuesUnlessShiftIsHeld)
{
    AddSystems();
    // The two values are chosen around the step of 0.5. One step down takes B from 2.0 to 1.5,
    // while A at 0.3 would arrive at -0.2.
    for (auto [s, att] : {std::pair{A, 0.3}, std::pair{B, 2.0}}) {
        TKPElectronicsRec e = s->Get_Electronics();
        e.Attenuation = att;
        s->Set_Electronics(e);
    }
    TForm_SpeakerGroups& form = Windows->SpeakerGroups();
    QTreeWidgetItem* zoneItem = form.Tree()->topLevelItem(0);
    form.Tree()->setCurrentItem(zoneItem, gct_Attenuation);
    HeadlessMsgBox::Clear();
    Flush(*Main);
    // Refused because of A alone, and B keeps its 2.0 as well. A zone changed halfway would lose
    // the differences between its members.
    form.Spin_Step(-1, false, false);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("Attenuation should be >= zero"));
    EXPECT_DOUBLE_EQ(A->Get_Electronics().Attenuation, 0.3);
    EXPECT_DOUBLE_EQ(B->Get_Electronics().Attenuation, 2.0);
    // The refused step still posts one electronics message, without naming a system.
    EXPECT_EQ(ZoneChanges(*Main), (std::vector<std::pair<WPARAM, LPARAM>>{{pfc_Electronics, 0}}));

    HeadlessMsgBox::Clear();
    // The last argument stands for the held Shift key. A stops at 0 and does not become -0.2, B
    // goes down to 1.5, and no box appears.
    form.Spin_Step(-1, false, true);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    EXPECT_DOUBLE_EQ(A->Get_Electronics().Attenuation, 0);
    EXPECT_DOUBLE_EQ(B->Get_Electronics().Attenuation, 1.5);
    EXPECT_DOUBLE_EQ(C->Get_Electronics().Attenuation, 0) << "not a member";
    EXPECT_EQ(zoneItem->child(1)->text(gct_Attenuation), LevelToStr(1.5, false));
}

// Opens the dialog that belongs to a column of the zone row and checks that its value reaches both
// members. The question about replacing values is expected just where the members differ.
TEST_F(KP_ToolWindows, ZonesBulkDialogsSetEveryMember)
{
    AddSystems();
    TKPElectronicsRec e = A->Get_Electronics();
    // Makes A differ from B, which the first case needs to be asked about replacing the gains.
    e.Attenuation = 3;
    A->Set_Electronics(e);
    TForm_SpeakerGroups& form = Windows->SpeakerGroups();
    form.Show_Window();
    ASSERT_TRUE(WaitUntil([&form] { return form.isVisible(); }, [] { ToolProcess(); }));
    QTreeWidgetItem* zoneItem = form.Tree()->topLevelItem(0);
    struct TCase
    {
        const char* Name;
        int32_t Column;
        const char* Dialog;
        const char* Typed;   ///< nil: a button of its own
        const char* Question;
        std::function<bool()> Stored;
        const char* Shot = nullptr;
    };
    // The cases build on each other. After the first one both members stand at 6, so the second
    // finds equal values and must not ask. Its empty input counts as 0. The third types 10 ms and
    // expects 0.01 s in one member and the matching distance in the other.
    const TCase cases[] = {
        {"differing gains", gct_Attenuation, "Form_EditGain", "6", "Sure to replace all gains to new value?",
         [this] { return A->Get_Electronics().Attenuation == 6 && B->Get_Electronics().Attenuation == 6; }, "zone_gain"},
        {"an empty number gives 0", gct_Attenuation, "Form_EditGain", "", nullptr,
         [this] { return A->Get_Electronics().Attenuation == 0 && B->Get_Electronics().Attenuation == 0; }},
        {"delay time", gct_DelayTime, "Form_EditDelayTime", "10", nullptr,
         [this] {
             return std::abs(A->Get_Electronics().DelayTime - 0.01) < 1e-12 &&
                    std::abs(B->Get_Electronics().DelayDistance - DelayTimeDistance(0, 0.01)) < 1e-9;
         },
         "zone_delaytime"},
        {"mute", gct_Mute, "Form_EditCheckbox", nullptr, nullptr,
         [this] { return A->Get_IsSystemMute() && B->Get_IsSystemMute() && !C->Get_IsSystemMute(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Filled while the dialog is open, because its label cannot be read after the dialog is
        // gone.
        QString equiv;
        bool shown = false;
        WhenModalShows(
            [&](QWidget* w) {
                if (w->objectName() != QLatin1String(c.Dialog)) return false;
                shown = true;
                // The value dialogs share one base class and have an input field; the mute dialog
                // has two buttons and no field. Typed is therefore null for mute and is read in
                // this branch alone.
                if (auto* value = dynamic_cast<TForm_EditZoneValue*>(w)) {
                    value->Edit()->setText(QString::fromLatin1(c.Typed));
                    equiv = value->EquivLabel()->text();
                    value->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->setFocus();
                    QCoreApplication::processEvents();
                    if (c.Shot) Screenshot(w, QString::fromLatin1(c.Shot));
                    value->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                } else if (auto* check = dynamic_cast<TForm_EditCheckbox*>(w)) {
                    EXPECT_EQ(check->windowTitle(), QStringLiteral("Mute"));
                    EXPECT_EQ(check->UncheckButton()->text(), QStringLiteral("Active"));
                    check->CheckButton()->click();
                }
                return true;
            },
            QApplication::activeModalWidget);
        HeadlessMsgBox::Clear();
        // Answers the question of the first case with OK, so the new gain is written. The log
        // still shows in the other cases whether a box came up.
        HeadlessMsgBox::SetStandingAnswer(mrOk);
        Flush(*Main);
        form.Bulk_Edit(zoneItem, c.Column);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(c.Stored());
        if (c.Question) {
            ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
            EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QString::fromLatin1(c.Question));
        } else {
            EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "equal members: no question";
        }
        if (c.Column == gct_DelayTime) {
            EXPECT_EQ(equiv, QStringLiteral("Equiv distance = ") + ZahlToStrFixed(DelayTimeDistance(0, 0.01), 2) +
                                 QStringLiteral(" m"));
        }
        const auto changes = ZoneChanges(*Main);
        // One message for the zone and not one per member, with the zone's address as lParam.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], std::make_pair(WPARAM(pfc_Electronics), Item(form.ZoneOfItem(zoneItem))));
    }
    HeadlessMsgBox::Clear();
}

TEST_F(KP_ToolWindows, ZonesChangeZoneMovesASpeakerOrTakesItOut)
{
    AddSystems();
    // A second zone, still empty, so that there is somewhere to move to. The tree gets its groups
    // again afterwards to show it.
    TKPGroupSpeakers* g3 = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
    TForm_SpeakerGroups& form = Windows->SpeakerGroups();
    Windows->SpeakerGroups_Set_Groups(Doc->Get_Systems());
    struct TCase
    {
        const char* Name;
        int Row;   ///< the entry chosen in "Select": 0 the blank
        TKPGroupSpeakers* Zone;
    };
    // The rows of the list are 0 for the blank, 1 for G2 and 2 for G3. The second case starts
    // where the first ends, with A in G3, which is why the expected preset differs between them.
    const TCase cases[] = {{"into G3", 2, g3}, {"out of every zone", 0, nullptr}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTreeWidgetItem* row = nullptr;
        // The row is looked up again in each round because the change of zone moves the speaker to
        // another place in the tree, and a pointer kept from the round before could be out of
        // date.
        for (QTreeWidgetItemIterator it(form.Tree()); *it; ++it)
            if (form.SystemOfItem(*it) == A) row = *it;
        ASSERT_NE(row, nullptr);
        form.Tree()->setCurrentItem(row);
        QString preset;
        WhenModalShows(
            [&](QWidget* w) {
                auto* dialog = dynamic_cast<TForm_SelZone*>(w);
                if (!dialog) return false;
                preset = dialog->List()->currentItem() ? dialog->List()->currentItem()->text() : QString();
                if (c.Zone) Screenshot(w, QStringLiteral("zone_select"));
                dialog->List()->setCurrentRow(c.Row);
                dialog->accept();
                return true;
            },
            QApplication::activeModalWidget);
        Flush(*Main);
        form.ChangeZone();
        EXPECT_EQ(preset, c.Zone ? QStringLiteral("G2") : QStringLiteral("G3")) << "the speaker's zone is preset";
        EXPECT_EQ(Doc->Get_SpeakerGroups().SpeakerToGroup(A), c.Zone);
        // G2 holds B alone in both rounds, as A has left it by then. G3 has one member after the
        // first round and none after the second.
        EXPECT_EQ(form.ItemOfZone(Doc->Get_SpeakerGroups().Get_Group(0))->childCount(), 1);
        EXPECT_EQ(form.ItemOfZone(g3)->childCount(), c.Zone ? 1 : 0);
        EXPECT_EQ(ZoneChanges(*Main), (std::vector<std::pair<WPARAM, LPARAM>>{{pfc_SpeakerInGroup, 0}}));
    }
}

TEST_F(KP_ToolWindows, ZoneDialogsGiveWhatWasChosen)
{
    // Sets feet for the length of the test, which the label at the input field has to follow.
    TGlobalGuard<TKPUnitTypes> units(UnitType, kpu_Feet);
    TForm_EditDelayDistance distance(nullptr);
    distance.show();
    // The reverse of the conversion used elsewhere: with 1 as first argument DelayTimeDistance
    // turns a distance into seconds, and the factor 1000 makes milliseconds of them. The label
    // follows the text while it is typed, before the dialog is accepted.
    distance.Edit()->setText(QStringLiteral("10"));
    EXPECT_EQ(distance.EquivLabel()->text(),
              QStringLiteral("Equiv delay = ") + ZahlToStrFixed(DelayTimeDistance(1, 10) * 1000, 2) + QStringLiteral(" ms"));
    EXPECT_NE(distance.findChildren<QLabel*>().size(), 0);
    distance.Edit()->setText(QStringLiteral("x"));
    EXPECT_TRUE(distance.EquivLabel()->text().isEmpty()) << "no number, no equivalence";
    const QList<QLabel*> labels = distance.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) { return l->text() == QStringLiteral("Feet"); }));

    TForm_EditCheckbox check(nullptr);
    check.Set_Param(QStringLiteral("Mute"), QStringLiteral("Mute"), QStringLiteral("Active"));
    // Both buttons close the dialog as accepted, so the result code does not tell them apart. The
    // choice has to be read with Get_Param.
    check.UncheckButton()->click();
    EXPECT_EQ(check.result(), QDialog::Accepted);
    EXPECT_FALSE(check.Get_Param());
    check.CheckButton()->click();
    EXPECT_TRUE(check.Get_Param());

    TForm_EditColor color(nullptr);
    // clNone stands for "nothing chosen yet", which keeps an untouched dialog apart from one set
    // to a real colour such as black.
    EXPECT_EQ(color.Get_Param(), clNone) << "no colour at first";
    color.Set_Param(0x00FF00);
    EXPECT_EQ(color.Get_Param(), 0x00FF00u);
}

TEST_F(KP_ToolWindows, ASystemTheProjectFreedIsDroppedNotRead)
{
    AddSystems();
    // From here on the windows hold the address of an object that no longer exists. Each call
    // below has to drop such rows without looking into the system behind them.
    Doc->Remove_System(B, true);   // freed without telling the windows
    B = nullptr;
    Windows->SpeakerPositions_Set_Selection();
    Windows->SpeakerGroups_Set_Selection();
    // Updating the selection is enough to notice the missing system: the row of B goes and C moves
    // up to row 1.
    ASSERT_EQ(Windows->SpeakerPositions().Grid()->rowCount(), 2);
    EXPECT_EQ(Windows->SpeakerPositions().SystemOfRow(1), C);
    Windows->SpeakerGroups_Remove_NonExistingSystems();
    EXPECT_EQ(Windows->SpeakerGroups().Tree()->topLevelItem(0)->childCount(), 1);

    // The same once more through Update_Systems, the other way into the clean-up. C had no zone,
    // so the tree stays as it is and keeps its zone row.
    Doc->Remove_System(C, true);
    C = nullptr;
    Windows->SpeakerPositions_Update_Systems();
    Windows->SpeakerGroups_Remove_NonExistingSystems();
    EXPECT_EQ(Windows->SpeakerPositions().Grid()->rowCount(), 1);
    EXPECT_EQ(Windows->SpeakerGroups().Tree()->topLevelItemCount(), 1);

    // A new project empties both windows, zone rows included.
    Windows->SpeakerPositions_NewProject();
    Windows->SpeakerGroups_NewProject();
    EXPECT_EQ(Windows->SpeakerPositions().Grid()->rowCount(), 0);
    EXPECT_EQ(Windows->SpeakerGroups().Tree()->topLevelItemCount(), 0);
}

namespace {

/// The venue-planes messages 0x8021 posted since the last Flush, without selections.
std::vector<std::pair<WPARAM, LPARAM>> PlaneChanges(const TToolTestMainWindow& aMain)
{
    ToolProcess();
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const auto& m : aMain.Msgs)
        if (std::get<0>(m) == 0x8021 && std::get<1>(m) != pfc_Selection) out.emplace_back(std::get<1>(m), std::get<2>(m));
    return out;
}

} // namespace

// Adds a venue to the fixture: one group with a plain and a pictured quadrangle, and a wall that
// belongs to no group. The planes are created in the project first and then handed to the window
// by Fill.
class KP_ToolWindowsPlanes : public KP_ToolWindows
{
protected:
    void SetUp() override
    {
        KP_ToolWindows::SetUp();
        TKPVenue& venue = Doc->Get_Venue();
        Group = venue.Add_NewVenueItem_Group();
        // The second argument is the group the plane goes into. Floor and Pictured get the index
        // of the new group, and the wall's 0 leaves it at the root of the tree.
        Floor = venue.Add_NewVenueItem_Quad(nullptr, Group->Get_GroupIndex(), true);
        Wall = venue.Add_NewVenueItem_Wall(nullptr, 0, true);
        Pictured = venue.Add_NewVenueItem_Quad(nullptr, Group->Get_GroupIndex(), true);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The picture is what sets this quadrangle apart: the window lists it as "Picture" and not
        // as "Quadrangle", and Return asks for another editor. The image is a small one made in
        // memory, so no file is needed.
        Pictured->Picture_SetParam_Form(&picture, TKPVenuePicCtrlRec(), QStringLiteral("stage.jpg"));
        Fill();
    }
    // Hands the window the project's present planes and groups. The window does not look for new
    // planes by itself here, so a test that adds some calls this again before it looks for their
    // rows.
    void Fill()
    {
        TKPVenue& venue = Doc->Get_Venue();
        TList items, groups;
        for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i) items.Add(venue.Get_VenueItems().Get(i));
        for (int32_t i = 0; i < venue.Get_VenueGroups().Count(); ++i) groups.Add(venue.Get_VenueGroups().Get(i));
        Windows->VenuePlanes_Set_VenueItems(0, items, groups);
    }
    // Walks through the whole tree, groups included, and gives null for a plane that is not
    // listed. Tests ask again each time and do not keep the row, since refilling the tree can
    // replace it.
    QTreeWidgetItem* RowOf(const TKPVenueItemBase* aItem) const
    {
        for (QTreeWidgetItemIterator it(Windows->VenuePlanes().Tree()); *it; ++it)
            if (Windows->VenuePlanes().ItemOfRow(*it) == aItem) return *it;
        return nullptr;
    }
    // Borrowed like the systems: the venue owns the group and the planes.
    TKPVenueItemGroup* Group = nullptr;
    TKPVenueItemBase* Floor = nullptr;
    TKPVenueItemBase* Wall = nullptr;
    TKPVenueItemBase* Pictured = nullptr;
};

TEST_F(KP_ToolWindowsPlanes, ShowGroupsWithTheirPlanesAndShareTheSelection)
{
    QTreeWidget* tree = Windows->VenuePlanes().Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2) << "the group, and the wall of no group at the root";
    EXPECT_EQ(tree->topLevelItem(0)->text(vic_Name), Group->Get_NameStr());
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    QTreeWidgetItem* floorRow = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(floorRow->text(vic_Name), Floor->Get_NameStr());
    EXPECT_EQ(floorRow->text(vic_ItemType), QStringLiteral("Quadrangle"));
    EXPECT_EQ(floorRow->text(vic_Audience), QString::fromLatin1(AudienceTypeCaptions[Floor->Get_AudienceType()]));
    EXPECT_EQ(floorRow->text(vic_Dim), Floor->Get_DimensionStr());
    EXPECT_EQ(RowOf(Pictured)->text(vic_ItemType), QStringLiteral("Picture"));
    EXPECT_EQ(tree->topLevelItem(1)->text(vic_ItemType), QStringLiteral("Wall"));
    EXPECT_EQ(tree->headerItem()->text(vic_Dim), QStringLiteral("Dimensions (Units: Meter)"));
    UnitType = kpu_Feet;
    Windows->VenuePlanes_Update_VenueItems();
    EXPECT_EQ(tree->headerItem()->text(vic_Dim), QStringLiteral("Dimensions (Units: Feet)"));
    UnitType = kpu_Meter;
    Windows->VenuePlanes_Update_VenueItems();
    ShowAndShoot(Windows->VenuePlanes(), "tool_venue_planes");

    // Starts from an empty selection, so that making the floor's row current is a real change and
    // is reported.
    tree->clearSelection();
    Main->Take();
    tree->setCurrentItem(floorRow);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Floor->Get_IsSelected());
    EXPECT_EQ(Windows->VenuePlanes_Get_SelGroupIndex(), Group->Get_GroupIndex());
    ASSERT_FALSE(Main->Msgs.empty());
    EXPECT_EQ(Main->Msgs.back(), std::make_tuple(0x8021u, WPARAM(pfc_Selection), Item(Floor)));

    // the add buttons name the focused row's group and the kind
    Flush(*Main);
    // The window makes no plane itself. It posts a request with the group index as wParam and the
    // kind as lParam; the group is that of the floor, whose row has the focus.
    static_cast<QPushButton*>(Windows->VenuePlanes().Control("Button_WallNew"))->click();
    ToolProcess();
    ASSERT_FALSE(Main->Msgs.empty());
    EXPECT_EQ(Main->Msgs.back(), std::make_tuple(0x8023u, WPARAM(Group->Get_GroupIndex()), LPARAM(vit_Wall)));

    // The wall was the one plane at the root. With its row gone, the group is the single top-level
    // row left.
    Doc->Get_Venue().Remove_VenueItem(Wall);
    Windows->VenuePlanes_Remove_NonExistingItems();
    EXPECT_EQ(tree->topLevelItemCount(), 1);
}

// Which editor is asked for depends on the plane, the way of asking and the keys held. The window
// just posts the wish; the kind in the wParam says which editor is meant.
TEST_F(KP_ToolWindowsPlanes, ReturnAndEditAskForTheRightEditor)
{
    TForm_VenuePlanes& form = Windows->VenuePlanes();
    QTreeWidget* tree = form.Tree();
    form.Show_Window();
    ASSERT_TRUE(WaitUntil([&form] { return form.isVisible(); }, [] { ToolProcess(); }));
    struct TCase
    {
        const char* Name;
        TKPVenueItemBase* Plane;
        bool Edit;   ///< "&Edit..." instead of Return
        Qt::KeyboardModifiers Keys;
        WPARAM Kind;
        bool WithItem;
    };
    // Return on a picture asks for the picture editor and names no plane, while the Edit button on
    // the same row asks for its position. Ctrl+Return asks for moving.
    const TCase cases[] = {
        {"Return on a picture", Pictured, false, Qt::NoModifier, pfc_Picture, false},
        {"Edit on a picture", Pictured, true, Qt::NoModifier, pfc_Position, true},
        {"Return on a plane", Floor, false, Qt::NoModifier, pfc_Position, true},
        {"Ctrl+Return", Floor, false, Qt::ControlModifier, pfc_Move, true},
    };
    for (const TCase& c : cases) {
        TKPVenueItemBase* item = c.Plane;
        tree->setFocus();
        tree->setCurrentItem(RowOf(item));
        // Comes after the row is made current, so the messages of that step are gone before the
        // key or button acts.
        Flush(*Main);
        if (c.Edit)
            static_cast<QPushButton*>(form.Control("Button_Edit"))->click();
        else
            QTest::keyClick(tree, Qt::Key_Return, c.Keys);
        const auto changes = PlaneChanges(*Main);
        ASSERT_EQ(changes.size(), 1u) << c.Name;
        EXPECT_EQ(changes[0], std::make_pair(c.Kind, c.WithItem ? Item(item) : LPARAM(0))) << c.Name;
    }

    // a double click on the kind does what Return does; while a map runs nothing is asked
    Flush(*Main);
    // Emitted directly, with the kind column, as the cell hit by a double click decides what
    // happens.
    Q_EMIT tree->itemDoubleClicked(RowOf(Floor), vic_ItemType);
    EXPECT_EQ(PlaneChanges(*Main), (std::vector<std::pair<WPARAM, LPARAM>>{{pfc_Position, Item(Floor)}}));
    Flush(*Main);
    {
        struct TMapRunning
        {
            TMapRunning() { IsCalculating = true; }
            ~TMapRunning() { IsCalculating = false; }
        } running;
        // The key, the cell edit and the audience dialog are each tried under the raised flag. The
        // dialog would block the test if it opened.
        QTest::keyClick(tree, Qt::Key_Return);
        form.Apply_Edit(RowOf(Floor), vic_Name, QStringLiteral("Stalls"), -1);
        form.Assign_Audience();
    }
    EXPECT_TRUE(PlaneChanges(*Main).empty());
    EXPECT_NE(Floor->Get_NameStr(), QStringLiteral("Stalls"));
}

TEST_F(KP_ToolWindowsPlanes, InPlaceEditsWriteTrimmedTextsAndReportThem)
{
    TForm_VenuePlanes& form = Windows->VenuePlanes();
    QTreeWidgetItem* groupRow = form.Tree()->topLevelItem(0);
    Flush(*Main);
    form.Apply_Edit(RowOf(Floor), vic_Name, QStringLiteral("  Stalls  "), -1);
    // For the audience the number carries the choice and the text stays empty. The text edits pass
    // -1 there.
    form.Apply_Edit(RowOf(Floor), vic_Audience, QString(), kpa_Standing);
    form.Apply_Edit(groupRow, vic_Annot, QStringLiteral(" Ground floor "), -1);
    form.Apply_Edit(groupRow, vic_Name, Group->Get_NameStr(), -1);   // unchanged: nothing
    EXPECT_EQ(Floor->Get_NameStr(), QStringLiteral("Stalls"));
    EXPECT_EQ(Floor->Get_AudienceType(), kpa_Standing);
    EXPECT_EQ(Group->Get_InfoStr(), QStringLiteral("Ground floor"));
    EXPECT_EQ(RowOf(Floor)->text(vic_Audience), QStringLiteral("Standing (SPL)"));
    // Four calls and three messages, since writing the name a group already has is not a change.
    // Edits of a plane are reported as pfc_Audience even for its name; those of a group come as
    // pfc_Name without an item.
    const std::vector<std::pair<WPARAM, LPARAM>> want = {
        {pfc_Audience, Item(Floor)}, {pfc_Audience, Item(Floor)}, {pfc_Name, 0}};
    EXPECT_EQ(PlaneChanges(*Main), want);
}

namespace {

bool CellEditorOpen(const QTreeWidget* aTree) { return CellEditor(aTree) != nullptr; }

} // namespace

// Return means two things in this window: it ends a cell edit, and on a row it asks for an editor.
// The test makes sure that the key press ending an edit is not taken a second time by the tree.
TEST_F(KP_ToolWindowsPlanes, ReturnAndTabEndAnInPlaceEditWithoutOpeningAnEditor)
{
    TForm_VenuePlanes& form = Windows->VenuePlanes();
    QTreeWidget* tree = form.Tree();
    form.Show_Window();
    ASSERT_TRUE(WaitUntil([&form] { return form.isVisible(); }, [] { ToolProcess(); }));
    form.activateWindow();
    struct TCase
    {
        const char* Name;
        int Column;
        const char* Typed;   ///< a new name, or nullptr: "Standing (SPL)" chosen in the list
        Qt::Key Key;
    };
    const TCase cases[] = {
        {"a new name and Return", vic_Name, "Stalls left", Qt::Key_Return},
        {"a new name and Tab", vic_Name, "Stalls right", Qt::Key_Tab},
        {"an audience chosen and Return", vic_Audience, nullptr, Qt::Key_Return},
        {"an audience chosen and Tab", vic_Audience, nullptr, Qt::Key_Tab},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both audience cases choose Standing, so each round goes back to Seated first. Otherwise
        // the later one would change nothing and have nothing to report.
        Floor->Set_AudienceType(kpa_Seated);
        tree->setFocus();
        tree->setCurrentItem(RowOf(Floor), c.Column);
        Flush(*Main);
        tree->editItem(RowOf(Floor), c.Column);
        ToolProcess();
        QWidget* editor = CellEditor(tree);
        ASSERT_NE(editor, nullptr);
        if (c.Typed) {
            auto* edit = qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
        } else {
            auto* combo = qobject_cast<QComboBox*>(editor);
            ASSERT_NE(combo, nullptr);
            // The list opens together with the cell editor and would receive the key itself.
            // Closing it first lets Return or Tab reach the combo box and end the edit.
            combo->hidePopup();
            combo->setCurrentIndex(combo->findData(int(kpa_Standing)));
        }
        QTest::keyClick(editor, c.Key);
        ToolProcess();
        if (c.Typed)
            EXPECT_EQ(Floor->Get_NameStr(), QString::fromLatin1(c.Typed));
        else
            EXPECT_EQ(Floor->Get_AudienceType(), kpa_Standing);
        const auto changes = PlaneChanges(*Main);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front(), std::make_pair(WPARAM(pfc_Audience), Item(Floor))) << "the edit, reported";
        // An editor request would show up here as pfc_Position, pfc_Picture or pfc_Move. The
        // selection message is allowed because the focus moves on to the next row.
        for (const auto& change : changes)
            EXPECT_TRUE(change.first == pfc_Audience || change.first == pfc_Selection)
                << "no editor asked for: " << change.first;
        EXPECT_FALSE(CellEditorOpen(tree)) << "no cell editor in the next row";
        // Pictured is the second plane in the group and so follows the floor in the tree.
        EXPECT_EQ(tree->currentItem(), RowOf(Pictured)) << "the next row has the focus";
    }
}

TEST_F(KP_ToolWindowsPlanes, AClickInTheAudienceCellOpensItsListAtOnceAndEscLeavesTheAudience)
{
    TForm_VenuePlanes& form = Windows->VenuePlanes();
    QTreeWidget* tree = form.Tree();
    form.Show_Window();
    ASSERT_TRUE(WaitUntil([&form] { return form.isVisible(); }, [] { ToolProcess(); }));
    form.activateWindow();
    Floor->Set_AudienceType(kpa_Seated);
    Flush(*Main);
    const QRect cell = tree->visualItemRect(RowOf(Floor));
    // The middle of the audience column in viewport coordinates. A column starting at 200 with a
    // width of 100, for example, is clicked at 250. The viewport position already takes sideways
    // scrolling into account.
    const int x = tree->header()->sectionViewportPosition(vic_Audience) + tree->header()->sectionSize(vic_Audience) / 2;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, cell.center().y()));
    QComboBox* combo = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Looked up in each round, because the editor is created after the click and not
            // within it. The combo box alone is not enough: its list has to be showing too.
            combo = qobject_cast<QComboBox*>(CellEditor(tree));
            return combo && combo->view()->isVisible();
        },
        [] { ToolProcess(); }))
        << "one click: the list is open";
    EXPECT_EQ(combo->currentData().toInt(), int(kpa_Seated)) << "on the plane's audience";
    // Two presses to two receivers: the first goes to the open list and closes it, the second to
    // the combo box and gives up the edit.
    QTest::keyClick(combo->view(), Qt::Key_Escape);   // the list closes
    ToolProcess();
    QTest::keyClick(combo, Qt::Key_Escape);   // the edit ends
    ToolProcess();
    EXPECT_EQ(Floor->Get_AudienceType(), kpa_Seated);
    EXPECT_FALSE(CellEditorOpen(tree));
    EXPECT_TRUE(PlaneChanges(*Main).empty()) << "nothing to report";
}

TEST_F(KP_ToolWindowsPlanes, TheDimensionsOfEveryKindFollowAScaling)
{
    TKPVenue& venue = Doc->Get_Venue();
    TKPVenueItemBase* poly = venue.Add_NewVenueItem_Poly(nullptr, 0, true);
    TKPVenueItemBase* sphere = venue.Add_NewVenueItem_Sphere(nullptr, 0, true);
    // The polygon and the sphere were added after SetUp, so the window has to be filled again
    // before they have rows.
    Fill();
    TKPDataScaleRec scale;
    InitDataScaleRec(scale);
    // Moves the venue by 100 along x. The text of each kind then has to contain a number above 90,
    // which leaves 10 for shapes that reach back from their position towards smaller x.
    scale.Offset = {100, 0, 0};
    venue.Set_DataScale(scale);
    Windows->VenuePlanes_Update_VenueItems();
    for (TKPVenueItemBase* item : {Floor, Wall, poly, sphere}) {
        SCOPED_TRACE(item->Get_NameStr().toStdString());
        const QString shown = RowOf(item)->text(vic_Dim);
        EXPECT_EQ(shown, item->Get_DimensionStr());
        T3VectorVector v;
        item->Get_Vertices(v);
        ASSERT_FALSE(v.empty());
        // every kind names a point beyond the shift: x above 90
        bool shifted = false;
        // Cuts the text at whatever cannot belong to a number: "xyz = 100.00 0.00 0.00" gives
        // 100.00, 0.00 and 0.00, and the first passes. A letter e left over from a word converts
        // to 0 and so cannot pass by mistake.
        for (const QString& number : shown.split(QRegularExpression(QStringLiteral("[^0-9.eE+-]+")), Qt::SkipEmptyParts))
            shifted |= number.toDouble() > 90;
        EXPECT_TRUE(shifted) << shown.toStdString();
    }
    // the quadrangle's position as its editor shows it
    const TKPVenueQuadParamsRec q = static_cast<TKPVenueItemQuad*>(Floor)->Get_QuadParams();
    EXPECT_TRUE(RowOf(Floor)->text(vic_Dim).startsWith(
        QStringLiteral("xyz = %1 %2 %3").arg(q.Pos.x, 0, 'f', 2).arg(q.Pos.y, 0, 'f', 2).arg(q.Pos.z, 0, 'f', 2)));
}

TEST_F(KP_ToolWindowsPlanes, AudienceDialogSkipsPicturesAndDisabledPlanesAsAsked)
{
    Wall->Set_AudienceType(kpa_Disabled);
    TForm_VenuePlanes& form = Windows->VenuePlanes();
    struct TCase
    {
        const char* Name;
        bool IgnorePictures, IgnoreDisabled;
        bool PictureChanges, DisabledChanges;
    };
    // With both boxes ticked the picture and the disabled wall keep their audience. In the second
    // case the wall is changed to Standing and the picture still is not.
    const TCase cases[] = {
        {"both boxes as at start", true, true, false, false},
        {"pictures ignored only", true, false, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The round before has changed some of the planes, so each one gets its starting audience
        // back.
        Pictured->Set_AudienceType(kpa_Seated);
        Wall->Set_AudienceType(kpa_Disabled);
        Floor->Set_AudienceType(kpa_Seated);
        form.Tree()->clearSelection();
        // Makes the floor current without selecting it. The dialog then has no selection to work
        // on, and its button for selected planes has to be disabled.
        form.Tree()->setCurrentItem(RowOf(Floor), 0, QItemSelectionModel::NoUpdate);
        bool selectedOffered = true;
        WhenModalShows(
            [&](QWidget* w) {
                auto* dialog = dynamic_cast<TForm_VenuePlane_AudienceType*>(w);
                if (!dialog) return false;
                selectedOffered = dialog->ToSelectedButton()->isEnabled();
                // True in the first case alone, where the dialog is fresh. The boxes are looked at
                // before the lines below set them, as their start state could not be seen
                // afterwards.
                if (c.IgnoreDisabled) {
                    EXPECT_TRUE(dialog->IgnorePictures()->isChecked()) << "the start state";
                    EXPECT_TRUE(dialog->IgnoreDisabled()->isChecked());
                    dialog->ToAllButton()->setFocus();
                    QCoreApplication::processEvents();
                    Screenshot(w, QStringLiteral("venue_audience_dialog"));
                }
                dialog->IgnorePictures()->setChecked(c.IgnorePictures);
                dialog->IgnoreDisabled()->setChecked(c.IgnoreDisabled);
                dialog->Combo()->setCurrentIndex(dialog->Combo()->findData(int(kpa_Standing)));
                dialog->ToAllButton()->click();
                return true;
            },
            QApplication::activeModalWidget);
        Flush(*Main);
        form.Assign_Audience();
        EXPECT_FALSE(selectedOffered) << "nothing selected: only \"To all\"";
        EXPECT_EQ(Floor->Get_AudienceType(), kpa_Standing);
        EXPECT_EQ(Pictured->Get_AudienceType() == kpa_Standing, c.PictureChanges);
        EXPECT_EQ(Wall->Get_AudienceType() == kpa_Standing, c.DisabledChanges);
        // One message without an item covers the whole assignment, however many planes it changed.
        EXPECT_EQ(PlaneChanges(*Main), (std::vector<std::pair<WPARAM, LPARAM>>{{pfc_Audience, 0}}));
    }

    // one row selected: its explanation says pictures and disabled planes change too
    QString selectedText;
    RowOf(Floor)->setSelected(true);
    WhenModalShows(
        [&](QWidget* w) {
            auto* dialog = dynamic_cast<TForm_VenuePlane_AudienceType*>(w);
            if (!dialog) return false;
            selectedText = dialog->SelectedLabel()->text();
            // Just the explaining text is wanted here, so the dialog is cancelled and no audience
            // is assigned.
            dialog->reject();
            return true;
        },
        QApplication::activeModalWidget);
    form.Assign_Audience();
    EXPECT_EQ(selectedText, QStringLiteral("Copy Audience-Type only to selected items. (also Pictures and Disabled)"));
}

// Follows the edge length through its sources, the project's default and a typed value, and then
// runs two maps, one to its end and one that is stopped. The speaker and the plane are there to
// give the map something to calculate.
TEST_F(KP_ToolWindows, VenueContoursRunAndStopAMapWithTheProjectsParameters)
{
    TForm_VenueContours& form = Windows->VenueContours();
    SpeakerTestAdd(*Doc, "P12", "Main", {0, 0, 4});
    Doc->Get_Venue().Add_NewVenueItem_Quad(nullptr, 1, true);

    // The project's value becomes the default. The field stays empty and the label names the
    // default, while Get_EdgeLength already answers with it.
    Windows->VenueContours_Set_Param(1.25);
    EXPECT_DOUBLE_EQ(form.Get_EdgeLength(), 1.25);
    EXPECT_TRUE(form.NEd_EdgeLength()->text().isEmpty()) << "empty: the default";
    EXPECT_EQ(form.Label_Resolution_Default()->text(), QStringLiteral("Default: 1.25 m"));
    ShowAndShoot(form, "tool_venue_contours");

    // a typed length stays over the project's default until the window is cleared
    form.NEd_EdgeLength()->setText(QStringLiteral("0.8"));
    MapStarted();
    Windows->VenueContours_Start_Calculation();
    EXPECT_DOUBLE_EQ(form.Get_EdgeLength(), 0.8);
    EXPECT_DOUBLE_EQ(Doc->Get_ContourParam().EdgeLength, 0.8);
    Windows->VenueContours_Set_Param(2);
    EXPECT_DOUBLE_EQ(form.Get_EdgeLength(), 0.8);
    // A small map may be finished before this line is reached. The buttons are therefore checked
    // just while it is still running, which keeps the test independent of the machine's speed.
    if (IsCalculating) {
        EXPECT_FALSE(form.Button_Start()->isEnabled());
        EXPECT_TRUE(form.Button_Stop()->isEnabled());
    }
    WaitMapEnd();
    // Main records the end report and does nothing with it, so the test itself tells the window
    // that the map has stopped.
    Windows->VenueContours_ProcessingStopped();
    EXPECT_TRUE(form.Button_Start()->isEnabled());
    EXPECT_FALSE(form.Button_Stop()->isEnabled());
    EXPECT_EQ(form.Label_Status()->text(), QStringLiteral("The map is shown in the 3D view."));
    Screenshot(&form, QStringLiteral("tool_venue_contours_done"));

    // cleared, the window fills again from the project's parameters
    Windows->VenueContours_Clear();
    Windows->VenueContours_Set_Param(2);
    EXPECT_DOUBLE_EQ(form.Get_EdgeLength(), Doc->Get_ContourParam().EdgeLength);
    EXPECT_EQ(form.Label_Resolution_Default()->text(), QStringLiteral("Default: 2 m"));

    // Stop ends a running map at its next report
    MapStarted();
    form.Button_Start()->click();
    if (IsCalculating) {
        form.Button_Stop()->click();
        // Either the request to stop has been noted or the map ended by itself in the meantime.
        // Both are correct results of the click.
        EXPECT_TRUE(Doc->Get_ContourCalcStop() || !IsCalculating);
    }
    WaitMapEnd();
}

TEST_F(KP_ToolWindows, AMeshTooFineForAMapIsRefusedWithItsCause)
{
    TKPVenueQuadParamsRec big;
    // The size makes the mesh grow: an edge of 50 divides 1500 into 30 parts, about 900 cells,
    // while 0.5 divides it into 3000 parts, about 9 million. The first is accepted without a word,
    // the second refused.
    big.W1 = big.W2 = big.D = 1500;
    auto* floor = Doc->Get_Venue().Add_NewVenueItem_Quad(nullptr, 0, true);
    ASSERT_NE(floor, nullptr);
    floor->Set_QuadParams(big);
    floor->Setup(false);
    TKPVenueContoursDocHost host(*Doc);
    HeadlessMsgBox::Clear();
    EXPECT_TRUE(host.CheckMeshSize(50));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    // The refusal comes with one box that names the edge length, so the user can see which value
    // to change.
    EXPECT_FALSE(host.CheckMeshSize(0.5));
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.startsWith(QStringLiteral("A mesh edge length of 0.5 m gives about")))
        << HeadlessMsgBox::Log()[0].Text.toStdString();
    HeadlessMsgBox::Clear();
}

TEST_F(KP_ToolWindows, EdgeLengthsFollowAChangeOfUnits)
{
    Windows->VenueContours_Set_Param(3.048);
    // The new unit comes first and the old one second. 3.048 m divided by 0.3048 m per foot gives
    // the 10 ft expected below.
    Windows->VenueContours_Convert_Units(kpu_Feet, kpu_Meter);
    EXPECT_NEAR(Windows->VenueContours().Get_EdgeLength(), 10, 1e-9);
}

TEST_F(KP_ToolWindows, NewSystemOffersTheArrangementsOfTheSpeaker)
{
    TKPPrototype* speaker = Doc->Get_Database().Get_ProtoType(QStringLiteral("K12"));
    ASSERT_NE(speaker, nullptr);
    // The two arrangements on offer decide which buttons of the dialog are visible, hence the
    // count of 2 in each case.
    TLynCreateNewSet offered;
    offered.Include(hcn_ArrayFlownVert);
    offered.Include(hcn_ArrayStacked);
    struct TCase
    {
        const char* Name;
        const char* Button;   ///< nil: Cancel
        bool Result;
        TLynCreateNewTypes Chosen;
    };
    const TCase cases[] = {{"flown", "Button_FlownVert", true, hcn_ArrayFlownVert},
                           {"stacked", "Button_StackedVert", true, hcn_ArrayStacked},
                           {"cancelled", nullptr, false, hcn_SingleUnit}};
    for (const TCase& c : cases) {
        // Starts at -1 so that a dialog that never opened differs from one that shows no buttons.
        // The count is set to 0 when the dialog is found.
        int buttons = -1;
        WhenModalShows(
            [&c, &buttons](QWidget* w) {
                if (w->objectName() != QLatin1String("Form_Speaker_NewLyn")) return false;
                buttons = 0;
                // Buttons for arrangements that are not offered may exist in the panel but be
                // hidden, so the visible ones are counted.
                for (QPushButton* b : w->findChild<QWidget*>(QStringLiteral("Panel_Selection"))->findChildren<QPushButton*>())
                    if (b->isVisible()) ++buttons;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);   // laid out as it shows
                Screenshot(w, QStringLiteral("new_system_dialog"));
                if (c.Button)
                    w->findChild<QPushButton*>(QLatin1String(c.Button))->click();
                else
                    static_cast<QDialog*>(w)->reject();
                return true;
            },
            QApplication::activeModalWidget);
        // Holds a value that was not offered. On Cancel it has to come back unchanged, which the
        // third case expects.
        TLynCreateNewTypes chosen = hcn_SingleUnit;
        EXPECT_EQ(Windows->Execute_NewSystemDialog(offered, *speaker, chosen), c.Result) << c.Name;
        EXPECT_EQ(chosen, c.Chosen) << c.Name;
        EXPECT_EQ(buttons, 2) << c.Name;
    }
}

TEST_F(KP_ToolWindows, TheDocumentsMessagesAreBoxesOfTheirKind)
{
    HeadlessMsgBox::Clear();
    Windows->Show_Error(QStringLiteral("error"));
    Windows->Show_Notice(QStringLiteral("notice"));
    Windows->Show_Warning(QStringLiteral("warning"));
    // An answer is queued ahead of the question it belongs to. The last question gets none, and
    // the box then counts as answered with No.
    HeadlessMsgBox::QueueAnswer(mrOk);
    EXPECT_TRUE(Windows->Ask_Confirm(QStringLiteral("confirm")));
    HeadlessMsgBox::QueueAnswer(mrYes);
    EXPECT_TRUE(Windows->Ask_YesNo(QStringLiteral("yes or no")));
    EXPECT_FALSE(Windows->Ask_YesNo(QStringLiteral("unanswered"))) << "No";
    const struct
    {
        const char* Text;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
    } expected[] = {
        {"error", mtError, MsgBtn(mbOK)},         {"notice", mtInformation, MsgBtn(mbOK)},
        {"warning", mtWarning, MsgBtn(mbOK)},     {"confirm", mtConfirmation, mbOKCancel},
        {"yes or no", mtConfirmation, mbYesNo},   {"unanswered", mtConfirmation, mbYesNo},
    };
    const auto log = HeadlessMsgBox::Log();
    // Has to stop the test on a mismatch: the loop runs over the log and uses the same index for
    // the expected entries, so a longer log would read past their end.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(expected[i].Text);
        EXPECT_EQ(log[i].Text, QString::fromLatin1(expected[i].Text));
        EXPECT_EQ(log[i].Type, expected[i].Type);
        EXPECT_EQ(log[i].Buttons, expected[i].Buttons);
    }
    HeadlessMsgBox::Clear();
}
