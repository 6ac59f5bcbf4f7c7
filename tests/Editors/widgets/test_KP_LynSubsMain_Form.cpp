// The sub-array editor on the display: a stacked column read top to bottom
// whose subs turn front or back, the steering groups shading the delay
// grid, a quantity typed just before OK, Cancel leaving the live system
// untouched, and the choices a product limits.

#include "KP_LynSubsMain_Form.h"

#include "Editors_ResStr.h"
#include "W_Strings.h"

#include "KP_Groups.h"
#include "KP_LynMech_Form.h"
#include "KP_SpeakerEditors.h"
#include "KP_LynSubs_Grid.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArraySubs_Classic.h"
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

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Opens the sub-array editor on columns built from catalogue products and checks what its controls
// do to the system. The window edits a working system of its own, reached through Working, and the
// live one changes only when a test calls Get_Param after OK. The tests therefore check the
// working system while the window is open and the live one after it has closed. Message boxes are
// answered and recorded by the fixture's hook, so a test can also tell which questions were asked.
std::unique_ptr<TKPSystemLynArraySubs_Classic> SubsTestColumn(const char* aID, int32_t aNum)
{
    auto sys = std::make_unique<TKPSystemLynArraySubs_Classic>(CatalogueProduct<TKPProtoLynArray>(aID));
    sys->Set_NameStr(QStringLiteral("Subs"));
    sys->Set_NumSpeakersPerRow(aNum);
    TKPPosRec pos = sys->Get_Position();
    // A flown column hangs 9 above the z 0 on which a stacked one stands.
    pos.P = {0, 0, sys->IsFlown() ? 9.0 : 0.0};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

// The system's whole stream as bytes. Comparing two of them covers whatever the writer stores, so
// a test need not name the settings that must stay unchanged.
QByteArray SubsBytes(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return BytesOf(*S);
}

struct TSubsEditorFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::vector<TMessageBoxRequest> Boxes;

    TSubsEditorFixture()
    {
        EnsureTestApp<QApplication>();
        // The lambda writes into this fixture's Boxes, so the destructor replaces it with an empty
        // hook before the member goes.
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r);
            // a change is thrown away when asked
            return int32_t(r.Type == mtConfirmation ? mrYes : mrOk);
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    ~TSubsEditorFixture() override { SetMessageBoxHook({}); }

    std::unique_ptr<TForm_SpeakerLynSubsMain> Open(TKPSystemLynArraySubs_Classic& aSys)
    {
        Systems.Clear();
        Systems.Add(&aSys);
        auto f = std::make_unique<TForm_SpeakerLynSubsMain>(nullptr, aSys.Get_ProtoType(), false);
        f->Set_Param(aSys, &Systems, &Zones, &Venue, QString());
        f->show();
        f->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return f;
    }
    // The system the window edits, which differs from the live one until Get_Param. The cast is
    // unchecked and holds because Open takes nothing but classic sub arrays.
    static TKPSystemLynArraySubs_Classic& Working(TForm_SpeakerLynSubsMain& f)
    {
        return static_cast<TKPSystemLynArraySubs_Classic&>(f.Get_System());
    }
    static void ClickOK(QWidget* f) { f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click(); }
    static void ClickCancel(QWidget* f) { f->findChild<QPushButton*>(QStringLiteral("Button_Cancel"))->click(); }
};

} // namespace

// The grid reads from the top of the stack down while the subs count from the bottom. With 4 subs,
// row r shows number 4 - r and belongs to index 3 - r, so a click in row 0 turns index 3.
TEST_F(TSubsEditorFixture, AStackedColumnListsItsFirstSubLastAndBATurnsTheTopSub)
{
    auto live = SubsTestColumn("LynK12_Subs_Stacked", 4);
    const QByteArray before = SubsBytes(*live);
    {
        auto f = Open(*live);
        QTableWidget* grid = f->Get_Acou()->Get_Grid_Delays();
        ASSERT_EQ(grid->rowCount(), 4);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("4"));
        EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("1"));
        QWidget* cell = grid->cellWidget(0, 2);
        ASSERT_NE(cell, nullptr);
        auto* ba = cell->findChild<QRadioButton*>(QStringLiteral("BA"));
        ASSERT_NE(ba, nullptr);
        QTest::mouseClick(ba, Qt::LeftButton);
        EXPECT_EQ(Working(*f).Get_IndividualCardioSpeaker(3), inc_BA);
        EXPECT_EQ(Working(*f).Get_IndividualCardioSpeaker(0), inc_FR);
        EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("BA"));
        // The turned sub is an unsaved change, so Cancel asks first; the hook's yes lets the
        // window close as rejected.
        ClickCancel(f.get());
        EXPECT_EQ(f->result(), QDialog::Rejected);
    }
    EXPECT_EQ(SubsBytes(*live), before);
    {
        // Live is unchanged after Cancel, so the same click is again a real turn, this time kept
        // by OK and Get_Param.
        auto f = Open(*live);
        QTest::mouseClick(f->Get_Acou()->Get_Grid_Delays()->cellWidget(0, 2)->findChild<QRadioButton*>(
                              QStringLiteral("BA")),
                          Qt::LeftButton);
        ScreenshotPages(f.get(), f->Get_Pages(), QStringLiteral("subarray_editor_stacked"));
        ClickOK(f.get());
        EXPECT_EQ(f->result(), QDialog::Accepted);
        f->Get_Param(*live, &Zones);
    }
    EXPECT_EQ(live->Get_IndividualCardioSpeaker(3), inc_BA);
    EXPECT_GT(live->Get_DialogStreamer().Size(), 0);
    // only Cancel on the turned sub asked, before the change went
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, ResStr(EditorStr::SDiscardChanges));
}

TEST_F(TSubsEditorFixture, StepsGroupsShadeTheDelayGridAndATypedQuantityReachesOK)
{
    auto live = SubsTestColumn("LynK12_Subs_Flown", 6);
    auto f = Open(*live);
    TForm_LynSubsAcou* page = f->Get_Acou();
    QComboBox* groups = page->Get_Combo_SteeringGroupType();
    ASSERT_EQ(groups->count(), 4);
    groups->setCurrentIndex(groups->findText(QStringLiteral("Grouped by 2")));
    EXPECT_EQ(Working(*f).Get_SteeringGroupType(), hwsg_By2);
    QTableWidget* grid = page->Get_Grid_Delays();
    ASSERT_EQ(grid->rowCount(), 6);
    // Groups of two alternate their shade: row r is in group r / 2, so rows 0 and 1 are even, 2
    // and 3 odd, 4 and 5 even again.
    const uint32_t shades[] = {LynSubsShadeEven, LynSubsShadeEven, LynSubsShadeOdd,
                               LynSubsShadeOdd,  LynSubsShadeEven, LynSubsShadeEven};
    for (int r = 0; r < 6; ++r) {
        const QColor c = grid->item(r, 1)->background().color();
        // Packs the colour with red in the lowest byte, the order the shade constants are compared
        // in: pure red gives 0x0000FF, pure blue 0xFF0000.
        EXPECT_EQ(uint32_t(c.red() | (c.green() << 8) | (c.blue() << 16)), shades[r]) << "row " << r + 1;
        EXPECT_EQ(grid->item(r, 1)->text(), QStringLiteral("0"));
    }
    // a steering angle spreads the delays group by group
    TKTNEdit* angle = page->Get_NEd_SteeringAngle();
    angle->setFocus();
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral("15"));
    EXPECT_TRUE(page->Get_Timer_Edit()->isActive());
    // A new interval restarts the running timer, so the typed angle is applied after about 1 ms
    // and the short wait below is enough.
    page->Get_Timer_Edit()->setInterval(1);
    QTest::qWait(30);
    EXPECT_DOUBLE_EQ(Working(*f).Get_SteeringAngle(), 15);
    // Rows 0 and 1 are one group and share a delay; row 5 is in the third group and has to differ.
    EXPECT_EQ(grid->item(0, 1)->text(), grid->item(1, 1)->text());
    EXPECT_NE(grid->item(0, 1)->text(), grid->item(5, 1)->text());
    EXPECT_EQ(page->Print_Delays().size(), 7);
    // typed, then OK before the timer: the quantity is not lost
    TKTNEdit* n = page->Get_NEd_NumSpeakers();
    n->setFocus();
    n->selectAll();
    QTest::keyClicks(n, QStringLiteral("8"));
    // The quantity is still pending here, so it can reach the live system only if OK applies it.
    ASSERT_TRUE(page->Get_Timer_Edit()->isActive());
    ClickOK(f.get());
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*live, &Zones);
    EXPECT_EQ(live->Get_NumSpeakers(), 8);
    EXPECT_EQ(live->Get_SteeringGroupType(), hwsg_By2);
    EXPECT_DOUBLE_EQ(live->Get_SteeringAngle(), 15);
}

TEST_F(TSubsEditorFixture, AProductLimitedToPairsOffersTwoGroupsAndNoRadiationChoice)
{
    auto live = SubsTestColumn("LynU_QB18_Subs", 4);
    live->Set_SteeringGroupType(hwsg_By4);   // stored beyond what the product offers
    auto f = Open(*live);
    TForm_LynSubsAcou* page = f->Get_Acou();
    QComboBox* groups = page->Get_Combo_SteeringGroupType();
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(0), QStringLiteral("Individually"));
    EXPECT_EQ(groups->itemText(1), QStringLiteral("Grouped by 2"));
    // A stored grouping by 4 falls back to the first entry, not to the nearest one on offer.
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_FALSE(page->Get_Combo_RadType()->isVisible());
    QTableWidget* grid = page->Get_Grid_Delays();
    for (int r = 0; r < grid->rowCount(); ++r) {
        // Without a choice the cells hold no radio buttons, just the direction of the whole array
        // as text.
        EXPECT_EQ(grid->cellWidget(r, 2), nullptr);
        EXPECT_EQ(grid->item(r, 2)->text(), Working(*f).Get_RadiationDirectionStr());
    }
    EXPECT_GT(page->Get_Combo_Setups()->count(), 0);
    EXPECT_GE(page->Get_Combo_Setups()->currentIndex(), 0);
    // the flown column's rigging is on the Mechanics tab
    f->Get_Pages()->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_GT(f->Get_Mech()->Get_Listbox_Mech1()->count(), 0);
    ClickCancel(f.get());
}

TEST_F(TSubsEditorFixture, TheSideViewCutsTheVenueAndTheDoubleClickOpensTheEditor)
{
    auto live = SubsTestColumn("LynK12_Subs_Flown", 6);
    // The floor runs from x 2 to 40 at z 0, ahead of and below the column at x 0 and z 9, so the
    // side view has something to cut.
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    auto f = Open(*live);
    EXPECT_GT(f->Get_Acou()->Get_VerticalIntersections().Count(), 0);
    EXPECT_GT(f->Get_Acou()->Get_Graph_SP()->Get_zLCurveDataList()->Get_NumCurves(), 0);
    Screenshot(f.get(), QStringLiteral("subarray_editor_floor"));
    ExpectLevelLegendTree(*f, 1);
    ExpectTabHelpContexts(*f, {5200, 5220, 5211});
    ClickCancel(f.get());
    f.reset();

    // the editor of a sub array opens from the project's dispatch
    bool opened = false;
    // Queued before the call below, because that call does not return until the window is closed.
    // The timer fires in the window's own event loop, finds it among the top-level widgets and
    // rejects it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = dynamic_cast<TForm_SpeakerLynSubsMain*>(w); e != nullptr && e->isVisible()) {
                opened = true;
                e->reject();
            }
    });
    EXPECT_FALSE(Execute_SystemEditorWindow(nullptr, *live, Systems, Zones, Venue, QString()));
    // A false result alone could also mean that no window came up; the flag rules that out.
    EXPECT_TRUE(opened);
}

TEST_F(TSubsEditorFixture, MicrophonesShowLowFrequencySpectraAndComeBackWithTheEditor)
{
    auto live = SubsTestColumn("LynK12_Subs_Flown", 4);
    auto f = Open(*live);
    TLynSPPointsPanel* points = f->Get_Acou()->Get_SPPointsPanel();
    TWGraph_Curves* spectrum = points->Get_Graph_Spectrum();
    EXPECT_FALSE(points->ShowSPPoints());

    // the side view's menu holds the microphones' entries and the range's
    QStringList entries;
    // The menu is read and closed from a timer, since it is open only while the request below is
    // being served. Closing it lets the request return, after which the entries can be compared.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) entries << a->text();
            menu->close();
        }
    });
    QWidget* view = f->Get_Acou()->findChild<QWidget*>(QStringLiteral("SideView"));
    Q_EMIT view->customContextMenuRequested(QPoint(40, 40));
    EXPECT_EQ(entries, QStringList({QStringLiteral("&Show spectrum"), QStringLiteral("&Hide spectrum"),
                                    QStringLiteral("&New microphone"), QStringLiteral("&Edit microphone..."),
                                    QStringLiteral("&Delete microphone"), QStringLiteral("&Show SPL contour"),
                                    QStringLiteral("&Update plot"), QStringLiteral("A&uto range"),
                                    QStringLiteral("&Edit range..."), QStringLiteral("&Copy as picture")}));

    // a point shows the spectrum beside the level, on the sub arrays' axis
    points->Create_NewPoint({15, 1.5});
    EXPECT_TRUE(points->ShowSPPoints());
    EXPECT_EQ(spectrum->Get_zLCurveDataList()->Get_NumCurves(), 1);
    EXPECT_GT(spectrum->Get_zLCurveDataList()->Get_Curve(0)->Get_NumPoints(), 0);
    EXPECT_DOUBLE_EQ(spectrum->Get_xRange().max, 500);
    EXPECT_TRUE(f->Get_Acou()->findChild<QWidget*>(QStringLiteral("Graph_Spectrum"))->isVisible());
    QTest::qWait(50);   // the level graph takes its narrower column
    Screenshot(f.get(), QStringLiteral("subarray_microphones"));

    // more subs: the spectrum follows, louder
    auto peak = [spectrum] {
        // Fetched anew on each call, as a changed array may bring a new curve. A curve without
        // values counts as 0, which the check on the first peak then refuses.
        TCurveDataGraph* c = spectrum->Get_zLCurveDataList()->Get_Curve(0);
        const double* v = c->Get_ValuesReal();
        return v == nullptr ? 0.0 : *std::max_element(v, v + c->Get_NumPoints());
    };
    const double before = peak();
    EXPECT_GT(before, 0);
    f->Get_Acou()->Get_NEd_NumSpeakers()->setText(QStringLiteral("8"));
    // Applies the new quantity at once, without waiting for the edit timer.
    f->Get_Acou()->Apply_PendingEdit();
    // Twice the subs, 8 for 4, have to raise the peak by more than half: from 2, say, to above 3.
    EXPECT_GT(peak(), before * 1.5);

    // OK keeps the point and the shown spectrum in the dialog state
    ClickOK(f.get());
    // Taken while the window still exists, as the settings come from it.
    f->Get_Param(*live, &Zones);
    f.reset();
    f = Open(*live);
    // The panel, the graph and the peak function above belong to the first window, which is gone,
    // so the pointer is taken again from the new one.
    points = f->Get_Acou()->Get_SPPointsPanel();
    ASSERT_EQ(points->Get_SPPoints().size(), 1u);
    EXPECT_DOUBLE_EQ(points->Get_SPPoints()[0].Pos.x, 15);
    EXPECT_TRUE(points->ShowSPPoints());
    EXPECT_EQ(points->Get_Graph_Spectrum()->Get_zLCurveDataList()->Get_NumCurves(), 1);
    ClickCancel(f.get());
}
