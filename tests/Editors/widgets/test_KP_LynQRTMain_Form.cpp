// The QRT cluster editor on the display: the arrangement filling the side
// columns, a stacked cluster read bottom-up, a muted row muting its three
// cabinets, Cancel and OK, and the Mechanics tab normalising a rigging mode.

#include "KP_LynQRTMain_Form.h"

#include "KP_Prototype_Base.h"
#include "KP_Groups.h"
#include "KP_LynQRTMech_Form.h"
#include "KP_Prototype_Cluster.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynSpeaker.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "Platform/MsgBox.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Curves.h"

#include "DrawTestSystem.h"
#include "EditorPageChecks.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "TestApp.h"
#include "GlobalGuard.h"
#include "MechGridClicks.h"
#include "HW_Mech_Utils.h"
#include "KP_Utils.h"
#include "W_Files.h"
#include "WI_Edit_Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Builds a cluster ready for the editor. With an empty aHangset no setting is passed and the
// product's default arrangement is built; "Left,Right" is passed on as "Hangset=Left,Right".
std::unique_ptr<TKPSystemLynCluster_QRT> QRTEditorCluster(const char* aID, const char* aHangset = "")
{
    auto sys = std::make_unique<TKPSystemLynCluster_QRT>(CatalogueProduct<TKPProtoLynCluster>(aID));
    TKPDefSpeakerSetting setting(QStringLiteral("test"));
    setting.FParamValues << QStringLiteral("Hangset=") + QString::fromLatin1(aHangset);
    sys->Build_Default(QStringLiteral("Cluster"), nullptr, *aHangset ? &setting : nullptr);
    TKPPosRec pos = sys->Get_Position();
    // The height follows the kind of cluster: 9.0 when flown, 0.5 otherwise. IsFlown() is asked
    // after Build_Default().
    pos.P = {0, 0, sys->IsFlown() ? 9.0 : 0.5};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

// Writes the whole cluster to memory, so that two states can be compared byte for byte without
// naming each property.
QByteArray QRTBytes(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return BytesOf(*S);
}

// As the editor keeps pointers to the lists, they live here and outlast the form. Boxes stores
// whole requests; the tests that look at it expect it to stay empty.
struct TQRTEditorFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::vector<TMessageBoxRequest> Boxes;

    TQRTEditorFixture()
    {
        EnsureTestApp<QApplication>();
        // The answer is given without showing a box, so no modal dialog can hold up a test.
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r);
            return int32_t(mrOk);
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    ~TQRTEditorFixture() override { SetMessageBoxHook({}); }

    // Opens on page 1, the one with the arrangement and the cabinet grid; tests of the Mechanics
    // tab switch to page 2 themselves.
    std::unique_ptr<TForm_LynQRTMain> Open(TKPSystemLynCluster_QRT& aSys)
    {
        Systems.Clear();
        Systems.Add(&aSys);
        auto f = std::make_unique<TForm_LynQRTMain>(nullptr, aSys.Get_PrototypeCluster(), false);
        f->Set_Param(aSys, &Systems, &Zones, &Venue, QString());
        f->show();
        f->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return f;
    }
    // Gives the cluster the form is editing, which differs from the live one until Get_Param().
    // The cast is unchecked and relies on Open() having been given a QRT cluster; the reference
    // must not be used after the form is gone.
    static TKPSystemLynCluster_QRT& Working(TForm_LynQRTMain& f)
    {
        return static_cast<TKPSystemLynCluster_QRT&>(f.Get_System());
    }
    // A place without an item reads as empty text, so a check for an empty cell passes both for a
    // missing item and for a blank one.
    static QString Cell(QTableWidget* g, int r, int c) { return g->item(r, c) != nullptr ? g->item(r, c)->text() : QString(); }
    // The name has to match an existing button, because the result of the search is used directly.
    static void Click(QWidget* f, const char* aName) { f->findChild<QPushButton*>(QLatin1String(aName))->click(); }
};

} // namespace

TEST_F(TQRTEditorFixture, TheArrangementFillsTheSideColumnsAndCancelKeepsTheLiveCluster)
{
    auto live = QRTEditorCluster("QRT_Cluster_Flown");
    // Taken before the editor opens, as the reference for the comparison at the end.
    const QByteArray before = QRTBytes(*live);
    {
        // The form lives in its own block, so the last comparison also covers whatever happens
        // while it is destroyed.
        auto f = Open(*live);
        QTableWidget* grid = f->Get_Acou()->Get_Grid_RigAngles();
        const int n = Working(*f).Get_NumSpeakers();
        ASSERT_GT(n, 1);
        ASSERT_EQ(grid->rowCount(), n);
        EXPECT_TRUE(Cell(grid, 0, 1).isEmpty());
        f->Get_Acou()->Get_Radio_ClusterArrangement()->button(2)->click();   // "Bass left"
        EXPECT_EQ(Working(*f).Get_ClusterHangSet(), (TQRTClusterHangSet{qrth_Main, qrth_Left}));
        // With main and left chosen, columns 1 and 2 are filled in every row, and column 3, for
        // the right side, stays empty.
        for (int r = 0; r < n; ++r) {
            EXPECT_FALSE(Cell(grid, r, 1).isEmpty()) << "row " << r + 1;
            EXPECT_FALSE(Cell(grid, r, 2).isEmpty());
            EXPECT_TRUE(Cell(grid, r, 3).isEmpty());
        }
        // the bumper row shows the cluster's angle; the rig rows their angles
        EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("1"));
        // The expected text is made by the same formatting with two decimals, so the test does not
        // depend on the angle's value.
        EXPECT_EQ(Cell(grid, 0, 4), ZahlToStrFixed(Working(*f).Get_Position().A.a, 2));
        Click(f.get(), "Button_Cancel");
    }
    // The arrangement was changed in the working cluster only, so the live one has to give the
    // same bytes as before.
    EXPECT_EQ(QRTBytes(*live), before);
}

TEST_F(TQRTEditorFixture, MutingARowMutesItsThreeCabinetsAndOKRepeatsTheMainColumn)
{
    auto live = QRTEditorCluster("QRT_Cluster_Flown");
    // A flat floor from x = 2 to 40 and y = -10 to 10, at height 0. It is added before the editor
    // opens, so that the page has a surface for its vertical intersections.
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    auto f = Open(*live);
    TForm_LynQRTAcou* page = f->Get_Acou();
    EXPECT_GT(page->Get_VerticalIntersections().Count(), 0);
    page->Get_Radio_ClusterArrangement()->button(1)->click();   // "Bass left + right"
    QTableWidget* grid = page->Get_Grid_RigAngles();
    // Column 7 is the mute box, and row 1 is the second cabinet of each hang. The loop below also
    // checks cabinet 0, to show that the muting does not spread to the neighbouring row.
    grid->item(1, 7)->setCheckState(Qt::Checked);
    TKPSystemLynCluster_QRT& w = Working(*f);
    for (TQRTClusterHangTypes h : {qrth_Main, qrth_Left, qrth_Right}) {
        ASSERT_NE(w.Get_ArraySpeaker(h, 1), nullptr);
        EXPECT_TRUE(w.Get_ArraySpeaker(h, 1)->Get_IsItemMute()) << int(h);
        EXPECT_FALSE(w.Get_ArraySpeaker(h, 0)->Get_IsItemMute()) << int(h);
    }
    EXPECT_EQ(grid->item(1, 7)->checkState(), Qt::Checked);
    ScreenshotPages(f.get(), f->Get_Pages(), QStringLiteral("qrt_cluster_editor"));
    ExpectLevelLegendTree(*f, 1);
    ExpectTabHelpContexts(*f, {5200, 5210, 5211});
    // the last typed quantity reaches OK before its timer
    TKTNEdit* k46 = page->Get_NEd_NumSpeaker(kpa_Main);
    int32_t main = 0;
    // The present quantity is read first, so the new one can be given as two more, whatever the
    // product starts with.
    ASSERT_TRUE(k46->GetNumber(main, true));
    k46->setFocus();
    k46->selectAll();
    QTest::keyClicks(k46, QString::number(main + 2));
    // The running timer shows that the typed number has not been applied yet, so OK itself has to
    // take it in.
    ASSERT_TRUE(page->Get_Timer_Edit()->isActive());
    Click(f.get(), "Button_OK");
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*live, &Zones);
    int32_t m = 0, d = 0, b = 0, s = 0;
    live->Get_NumSpeakerPrototypes(m, d, b, s);
    EXPECT_EQ(m, main + 2);
    ASSERT_NE(live->Get_SystemLeft(), nullptr);
    ASSERT_NE(live->Get_SystemRight(), nullptr);
    // Only the main quantity was typed; the side hangs have to grow with it to the same number of
    // cabinets.
    EXPECT_EQ(live->Get_SystemLeft()->Get_NumSpeakers(), live->Get_MainArray()->Get_NumSpeakers());
    EXPECT_EQ(live->Get_SystemRight()->Get_NumSpeakers(), live->Get_MainArray()->Get_NumSpeakers());
    // The mute set before the quantity changed has to survive both the rebuilding and the transfer
    // to the live cluster.
    EXPECT_TRUE(live->Get_ArraySpeaker(qrth_Left, 1)->Get_IsItemMute());
    EXPECT_TRUE(Boxes.empty());
}

// The numbering is turned round for a stacked cluster: with n cabinets, row 0 shows n and the last
// row shows 1, together with the cluster's angle.
TEST_F(TQRTEditorFixture, AStackedClusterListsItsBumperRowLast)
{
    auto live = QRTEditorCluster("QRT_Cluster_Stacked");
    ASSERT_TRUE(live->IsStacked());
    auto f = Open(*live);
    QTableWidget* grid = f->Get_Acou()->Get_Grid_RigAngles();
    const int n = Working(*f).Get_NumSpeakers();
    ASSERT_GT(n, 1);
    EXPECT_EQ(Cell(grid, n - 1, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(grid, 0, 0), QString::number(n));
    EXPECT_EQ(Cell(grid, n - 1, 4), ZahlToStrFixed(Working(*f).Get_Position().A.a, 2));
    const QStringList lines = f->Get_Acou()->Print_RigAngles();
    // One heading line plus one line for each cabinet. The blank after "Step" in the heading
    // belongs to the expected text.
    ASSERT_EQ(lines.size(), n + 1);
    EXPECT_EQ(lines[0], QStringLiteral("#\tLeft\tMain\tRight\tAngle\tStep \tHor Cov\tMute"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tfalse")));
    f->reject();
}

// Picking a mode in row 0 also settles the dependent rows 2 and 3, and OK then carries the mode to
// the live cluster.
TEST_F(TQRTEditorFixture, TheMechanicsTabNormalisesTheChosenRiggingMode)
{
    auto live = QRTEditorCluster("QRT_Cluster_Flown");
    auto f = Open(*live);
    f->Get_Pages()->setCurrentIndex(2);
    QApplication::processEvents();
    TForm_LynQRTMech* mech = f->Get_Mech();
    QTableWidget* grid = mech->Get_Grid_MechSet();
    ASSERT_EQ(grid->rowCount(), QRTGridRowCount);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Rigging Mode"));
    EXPECT_GT(mech->Get_Listbox_Mech1()->count(), 0);
    // This label belongs to the debug output; the test with the switch on expects it to be
    // visible.
    EXPECT_FALSE(mech->Get_Label_Mode()->isVisible());
    auto* combo = ClickMechValue(grid, 0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 5);
    ASSERT_TRUE(ClickDroppedEntry(combo, QStringLiteral("2 Motors + Compression Chain")));
    const TLynQRTMechRec& rec = Working(*f).Get_QRTMechSettings();
    EXPECT_EQ(rec.RiggingMode, hwqrt_2Motors_Chain);
    const QString device = grid->item(3, 1)->text();
    EXPECT_TRUE(device.startsWith(QStringLiteral("Compression chain"))) << device.toStdString();
    // The beam text depends on the direction of the bumper, so the expected value is chosen from
    // the working record instead of assuming one direction.
    EXPECT_EQ(grid->item(2, 1)->text(),
              rec.BumperDirType == hcqrd_Down ? QStringLiteral("Kbeam + Mlink") : QStringLiteral("Kbeam + Ptilt"));
    Screenshot(f.get(), QStringLiteral("qrt_cluster_mechanics"));
    Click(f.get(), "Button_OK");
    f->Get_Param(*live, &Zones);
    EXPECT_EQ(live->Get_QRTMechSettings().RiggingMode, hwqrt_2Motors_Chain);
}

// Starts with both side hangs, inserts a row and removes it again, checking that all three hangs,
// the grid and the quantity field stay in step.
TEST_F(TQRTEditorFixture, TheGridsMenuInsertsAndRemovesAtTheSelectedRowInEveryColumn)
{
    auto live = QRTEditorCluster("QRT_Cluster_Flown", "Left,Right");
    auto f = Open(*live);
    TForm_LynQRTAcou* page = f->Get_Acou();
    page->Get_Radio_ClusterArrangement()->button(1)->click();
    TKPSystemLynCluster_QRT& w = Working(*f);
    const int32_t n = w.Get_NumSpeakers();
    QTableWidget* grid = page->Get_Grid_RigAngles();
    // The command takes no row of its own and works on the grid's current one, so a cell has to be
    // chosen before each call.
    grid->setCurrentCell(2, 2);
    // +1 inserts a cabinet and -1 removes one; the return value tells whether it was done.
    ASSERT_TRUE(page->Execute_InsertSpeaker(+1));
    EXPECT_EQ(w.Get_NumSpeakers(), n + 1);
    EXPECT_EQ(grid->rowCount(), n + 1);
    EXPECT_EQ(w.Get_SystemLeft()->Get_NumSpeakers(), n + 1);
    EXPECT_EQ(w.Get_SystemRight()->Get_NumSpeakers(), n + 1);
    int32_t main = 0;
    ASSERT_TRUE(page->Get_NEd_NumSpeaker(kpa_Main)->GetNumber(main, true));
    EXPECT_EQ(main, n + 1);
    // The row is chosen again, so the removal does not depend on where the insertion left the
    // selection.
    grid->setCurrentCell(2, 2);
    ASSERT_TRUE(page->Execute_InsertSpeaker(-1));
    EXPECT_EQ(w.Get_NumSpeakers(), n);
    // the bumper's cabinet has nothing above it
    grid->setCurrentCell(0, 2);
    // A move that cannot be made returns false and leaves the number of cabinets as it was.
    EXPECT_FALSE(page->Execute_MoveSpeaker(true));
    EXPECT_EQ(w.Get_NumSpeakers(), n);
    f->reject();
}

// The points go from the first editor into the live cluster by OK and Get_Param(), and a second
// editor opened on that cluster has to show them again.
TEST_F(TQRTEditorFixture, MicrophonesGiveTheClustersFullRangeSpectraAndComeBackWithTheEditor)
{
    auto live = QRTEditorCluster("QRT_Cluster_Flown");
    auto f = Open(*live);
    TLynSPPointsPanel* points = f->Get_Acou()->Get_SPPointsPanel();
    points->Create_NewPoint({20, 1.5});
    points->Create_NewPoint({35, 1.5});
    TCurveDataListGraph* curves = points->Get_Graph_Spectrum()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 3);   // two points and their mean
    // The mean comes after the curves of the points, so with two points it has index 2.
    EXPECT_EQ(curves->Get_Curve(2)->Get_LegendStrRaw(), QStringLiteral("Mean value"));
    EXPECT_DOUBLE_EQ(points->Get_Graph_Spectrum()->Get_xRange().max, SPPAxisRange(false).max);
    Click(f.get(), "Button_OK");
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*live, &Zones);
    // The first form is destroyed before the second one opens, so the points cannot come from
    // widgets still alive.
    f.reset();

    f = Open(*live);
    points = f->Get_Acou()->Get_SPPointsPanel();
    ASSERT_EQ(points->Get_SPPoints().size(), 2u);
    // The point made first, at x = 20, is found at index 1, after the one made second.
    EXPECT_DOUBLE_EQ(points->Get_SPPoints()[1].Pos.x, 20);
    EXPECT_TRUE(points->ShowSPPoints());
    EXPECT_EQ(points->Get_Graph_Spectrum()->Get_zLCurveDataList()->Get_NumCurves(), 3);
}

TEST_F(TQRTEditorFixture, WithTheDebugSwitchOnTheModeLabelShowsTheRiggingDebugFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEnvGuard config("XDG_CONFIG_HOME", dir.path().toUtf8());
    // The switch is on before the editor is built, so the label is visible as soon as the
    // Mechanics page is shown.
    TGlobalGuard<bool> debug(OutputMechDebug, true);
    const QString file = GetAppDataFolder() + MechDebugFileName();
    QFile::remove(file);
    auto live = QRTEditorCluster("QRT_Cluster_Flown");
    auto f = Open(*live);
    f->Get_Pages()->setCurrentIndex(2);
    QApplication::processEvents();
    TForm_LynQRTMech* mech = f->Get_Mech();
    QLabel* mode = mech->Get_Label_Mode();
    ASSERT_TRUE(mode->isVisible());
    EXPECT_TRUE(mode->text().startsWith(QStringLiteral("B="))) << mode->text().toStdString();

    // no file: the click is passed over
    QFile::remove(file);
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(mech->Get_Form_Edit(), nullptr);
    {
        // QFile creates a file but not the folders above it, so the path is made first.
        QDir().mkpath(QFileInfo(file).path());
        QFile trace(file);
        ASSERT_TRUE(trace.open(QIODevice::WriteOnly));
        // A text of the test's own shows that the click reads the file as it stands and does not
        // depend on a new calculation.
        trace.write("QRT trace\n");
    }
    QTest::mouseClick(mode, Qt::LeftButton);
    ASSERT_NE(mech->Get_Form_Edit(), nullptr);
    EXPECT_TRUE(mech->Get_Form_Edit()->isVisible());
    EXPECT_FALSE(mech->Get_Form_Edit()->isModal());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Trimming removes the line break that the trace ends with.
    EXPECT_EQ(mech->Get_Form_Edit()->Memo()->toPlainText().trimmed(), QString::fromUtf8(written.readAll()).trimmed());
    mech->Get_Form_Edit()->hide();
}

// The mute marks serve as tags: they belong to the cabinets, so the row they appear in tells where
// the cabinets went after each drag.
TEST_F(TQRTEditorFixture, ARowDraggedByItsCabinetMovesItInEveryColumn)
{
    auto live = QRTEditorCluster("QRT_Cluster_Flown");
    auto f = Open(*live);
    TForm_LynQRTAcou* page = f->Get_Acou();
    page->Get_Radio_ClusterArrangement()->button(1)->click();   // "Bass left + right"
    TKTNEdit* down = page->Get_NEd_NumSpeaker(kpa_Down);
    down->setFocus();
    down->selectAll();
    QTest::keyClicks(down, QStringLiteral("2"));
    // Applies the typed quantity at once instead of waiting for the edit timer; the grid is read
    // only after that.
    page->Apply_PendingEdit();
    QTableWidget* grid = page->Get_Grid_RigAngles();
    const int n = grid->rowCount();
    // The drags use rows up to index 3 and also the last row, which with at least six rows is a
    // different one further down.
    ASSERT_GE(n, 6);
    TKPSystemLynCluster_QRT& w = Working(*f);
    grid->item(1, 7)->setCheckState(Qt::Checked);   // row 2's cabinets muted, to follow them
    auto mutedRows = [grid] {
        std::vector<int> rows;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 7)->checkState() == Qt::Checked) rows.push_back(r);
        return rows;
    };
    // Plays a drag as press, move and release on the viewport, from the centre of one cell to the
    // centre of another in the same column.
    auto drag = [grid](int aFrom, int aTo, int aColumn) {
        QWidget* v = grid->viewport();
        const QPoint a = grid->visualRect(grid->model()->index(aFrom, aColumn)).center();
        const QPoint b = grid->visualRect(grid->model()->index(aTo, aColumn)).center();
        QTest::mousePress(v, Qt::LeftButton, {}, a);
        // The move event is built by hand: a move has no button as its cause, but it has to report
        // the left button as held for the grid to see a drag.
        QMouseEvent move(QEvent::MouseMove, b, v->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(v, &move);
        QTest::mouseRelease(v, Qt::LeftButton, {}, b);
        QApplication::processEvents();
    };
    // The drags run one after another on the same grid, each starting from the last result. The
    // mark begins in row 1, stays there, goes to 3, then to 0, and stays at 0.
    const struct
    {
        int From, To, Column;
        std::vector<int> Muted;
        bool Moved;
    } drags[] = {
        {1, 3, 4, {1}, false},       // by the angle cell: nothing moves
        {1, 3, 2, {3}, true},        // by the main cabinet: the muted cabinets move to row 4
        {3, 0, 0, {0}, true},        // by the "#" cell, to the bumper row
        {n - 1, 2, 2, {0}, false},   // the bottom cabinets keep their place
    };
    for (const auto& d : drags) {
        drag(d.From, d.To, d.Column);
        EXPECT_EQ(mutedRows(), d.Muted) << d.From << " -> " << d.To;
        // The selection is compared only after a real move; a refused drag makes no promise about
        // the current row.
        if (d.Moved) {
            EXPECT_EQ(grid->currentRow(), d.To);   // the moved row chosen
        }
    }
    // Checks the cabinets themselves after the grid: in all three hangs the muted one is now at
    // index 0, and index 1 is not muted.
    for (TQRTClusterHangTypes h : {qrth_Main, qrth_Left, qrth_Right}) {
        ASSERT_NE(w.Get_ArraySpeaker(h, 0), nullptr);
        EXPECT_TRUE(w.Get_ArraySpeaker(h, 0)->Get_IsItemMute()) << int(h);
        EXPECT_FALSE(w.Get_ArraySpeaker(h, 1)->Get_IsItemMute()) << int(h);
    }
    f->reject();
}
