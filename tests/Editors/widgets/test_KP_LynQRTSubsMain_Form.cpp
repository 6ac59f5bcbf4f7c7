// The QRT sub-cluster editor on the display: the arrangements of a flown
// and a stacked cluster, a quantity applied to every column, a stacked
// column read top to bottom, and the Mechanics tab of a sub-only cluster.

#include "KP_LynQRTSubsMain_Form.h"

#include "KP_Groups.h"
#include "KP_LynQRTMech_Form.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "KP_System_LynArraySubs_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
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
#include "TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Set_NumSpeakers() follows Build_Default(), so the quantity asked for replaces the one the
// default build gives. A stacked cluster stands at height 0, any other hangs at 8.
std::unique_ptr<TKPSystemLynClusterSubs_QRT> QRTSubsEditorCluster(const char* aID, int32_t aSubs)
{
    auto sys = std::make_unique<TKPSystemLynClusterSubs_QRT>(CatalogueProduct<TKPProtoLynCluster>(aID));
    sys->Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
    sys->Set_NumSpeakers(aSubs);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, sys->IsStacked() ? 0.0 : 8.0};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

// Returns the entries in the order shown, so one comparison checks the texts, their number and
// their order.
QStringList ComboTexts(QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

// The lists handed to the editor live here, because it keeps pointers to them; each test's form is
// destroyed first.
struct TQRTSubsEditorFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::vector<TMessageBoxRequest> Boxes;

    TQRTSubsEditorFixture()
    {
        EnsureTestApp<QApplication>();
        // The request is recorded and answered with OK, so no dialog waits for a user; the
        // destructor takes the hook away because it captures this fixture.
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r);
            return int32_t(mrOk);
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    ~TQRTSubsEditorFixture() override { SetMessageBoxHook({}); }

    // Opens the editor on page 1, with the arrangement and the delays. Systems is emptied first,
    // so it holds just this cluster.
    std::unique_ptr<TForm_SpeakerLynQRTSubsMain> Open(TKPSystemLynClusterSubs_QRT& aSys)
    {
        Systems.Clear();
        Systems.Add(&aSys);
        auto f = std::make_unique<TForm_SpeakerLynQRTSubsMain>(nullptr, aSys.Get_PrototypeCluster(), false);
        f->Set_Param(aSys, &Systems, &Zones, &Venue, QString());
        f->show();
        f->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return f;
    }
    // The cluster being edited inside the form; the live one takes over its state only through
    // Get_Param(). The cast relies on Open() having been given a sub cluster.
    static TKPSystemLynClusterSubs_QRT& Working(TForm_SpeakerLynQRTSubsMain& f)
    {
        return static_cast<TKPSystemLynClusterSubs_QRT&>(f.Get_System());
    }
};

} // namespace

TEST_F(TQRTSubsEditorFixture, AFlownClusterOffersFourArrangementsAStackedOneTwoMore)
{
    const QStringList flown = {QStringLiteral("Omni Single"), QStringLiteral("S2S 1BA - 1FR Left"),
                               QStringLiteral("S2S 1BA - 1FR Right"), QStringLiteral("B2B")};
    auto f1 = QRTSubsEditorCluster("QRT_ClusterSubs_Flown", 4);
    {
        // The first editor lives in its own block, so it is gone before the stacked cluster is
        // opened.
        auto f = Open(*f1);
        EXPECT_EQ(ComboTexts(f->Get_Acou()->Get_Combo_ClusterSubsType()), flown);
        EXPECT_TRUE(f->Get_Acou()->Get_Combo_ClusterSubsType()->isVisible());
        EXPECT_EQ(f->Get_Acou()->Get_Combo_SteeringGroupType()->count(), 4);
        f->reject();
    }
    auto s1 = QRTSubsEditorCluster("QRT_ClusterSubs_Stacked", 4);
    ASSERT_TRUE(s1->IsStacked());
    auto f = Open(*s1);
    QStringList stacked = flown;
    // Inserting at 3 puts the new entry before "B2B", and the next one at 4 follows it, so "B2B"
    // moves from index 3 to 5 and stays last.
    stacked.insert(3, QStringLiteral("S2S 1BA - 2FR Left"));
    stacked.insert(4, QStringLiteral("S2S 1BA - 2FR Right"));
    EXPECT_EQ(ComboTexts(f->Get_Acou()->Get_Combo_ClusterSubsType()), stacked);
    // a stacked column reads top to bottom
    QTableWidget* grid = f->Get_Acou()->Get_Grid_Delays();
    ASSERT_EQ(grid->columnCount(), 2);
    ASSERT_EQ(grid->rowCount(), 4);
    // With four subs, the bottom row shows number 1 and the top row number 4.
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("4"));
    EXPECT_EQ(f->Get_Acou()->Print_Delays().first(), QStringLiteral("#\tDelay/ms"));
    f->reject();
}

TEST_F(TQRTSubsEditorFixture, AQuantityChangesEveryColumnAndTheMechanicsShowTheMotorMode)
{
    auto live = QRTSubsEditorCluster("QRT_ClusterSubs_Flown", 4);
    // The floor is there before the editor opens, since the vertical intersections checked further
    // down need a surface.
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    auto f = Open(*live);
    TForm_LynQRTSubsAcou* page = f->Get_Acou();
    QComboBox* type = page->Get_Combo_ClusterSubsType();
    // Found by its text, because the index of "B2B" is not the same for flown and stacked
    // clusters.
    type->setCurrentIndex(type->findText(QStringLiteral("B2B")));
    EXPECT_EQ(Working(*f).Get_ClusterSubsType(), qrtsr_FRBA_B2B);
    ASSERT_GE(Working(*f).Get_NumArrays(), 2);
    TKTNEdit* n = page->Get_NEd_NumSpeakers();
    n->setFocus();
    n->selectAll();
    QTest::keyClicks(n, QStringLiteral("6"));
    // A QTimer that is running starts again when its interval is changed, so with 1 ms the wait of
    // 30 ms is enough for the typed quantity to be applied.
    page->Get_Timer_Edit()->setInterval(1);
    QTest::qWait(30);
    // Not every arrangement has all three columns, so a missing one is passed over; those that
    // exist must all have six subs.
    for (const TKPSystemLynArraySubs_QRT* c :
         {Working(*f).Get_SubsMain(), Working(*f).Get_SubsSide1(), Working(*f).Get_SubsSide2()})
        if (c != nullptr) {
            EXPECT_EQ(c->Get_NumSpeakers(), 6);
        }
    EXPECT_EQ(page->Get_Grid_Delays()->rowCount(), 6);
    EXPECT_GT(page->Get_VerticalIntersections().Count(), 0);
    f->Get_Pages()->setCurrentIndex(2);
    QApplication::processEvents();
    TForm_LynQRTMech* mech = f->Get_Mech();
    ASSERT_EQ(mech->Get_Grid_MechSet()->rowCount(), QRTGridRowCount);
    // The grid has the same number of rows as for a full-range cluster, but its first caption
    // reads "Motor Mode" here instead of "Rigging Mode".
    EXPECT_EQ(mech->Get_Grid_MechSet()->item(0, 0)->text(), QStringLiteral("Motor Mode"));
    EXPECT_GT(mech->Get_Listbox_Mech1()->count(), 0);
    f->Get_Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    ScreenshotPages(f.get(), f->Get_Pages(), QStringLiteral("qrt_subcluster_editor"));
    ExpectLevelLegendTree(*f, 1);
    ExpectTabHelpContexts(*f, {5200, 5221, 5211});
    f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(f->result(), QDialog::Accepted);
    // The quantity and the arrangement reach the live cluster here, and its dialog streamer must
    // then hold some data as well.
    f->Get_Param(*live, &Zones);
    EXPECT_EQ(live->Get_NumSpeakers(), 6);
    EXPECT_EQ(live->Get_ClusterSubsType(), qrtsr_FRBA_B2B);
    EXPECT_GT(live->Get_DialogStreamer().Size(), 0);
    EXPECT_TRUE(Boxes.empty());
}

// A single point gives just one curve: no mean is added, unlike the three curves that two points
// give in the full-range editor.
TEST_F(TQRTSubsEditorFixture, AMicrophoneGivesTheWholeClustersLowFrequencySpectrum)
{
    auto live = QRTSubsEditorCluster("QRT_ClusterSubs_Flown", 4);
    auto f = Open(*live);
    TLynSPPointsPanel* points = f->Get_Acou()->Get_SPPointsPanel();
    points->Create_NewPoint({15, 1.5});
    TCurveDataListGraph* curves = points->Get_Graph_Spectrum()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    EXPECT_GT(curves->Get_Curve(0)->Get_NumPoints(), 0);
    // The frequency axis of a sub cluster ends at 500, whereas the full-range editor's test takes
    // its limit from SPPAxisRange(false).
    EXPECT_DOUBLE_EQ(points->Get_Graph_Spectrum()->Get_xRange().max, 500);
    EXPECT_TRUE(f->Get_Acou()->findChild<QWidget*>(QStringLiteral("Graph_Spectrum"))->isVisible());
}
