// The horizontal sub-array editor on the display: a new array opening with
// the suggested resolution, stored rows above three, and its own map: one
// computed on a small venue, one stopped, one whose window closes while it
// runs, and a start refused without a plane or while another map runs.

#include "KP_LynSubsHorizMain_Form.h"

#include "Editors_ResStr.h"
#include "W_Strings.h"

#include "KP_DrawGL_Form.h"
#include "KP_Groups.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Thread.h"
#include "KP_VenueItemQuad.h"
#include "Platform/MsgBox.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include "DrawTestSystem.h"
#include "EditorPageChecks.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the horizontal sub editor as a user would: it opens the window on a catalogue array,
// types and clicks, and checks the page's texts, buttons and message boxes. The fixture holds the
// zones, the venue and the recorded boxes, while each test owns its array and hands it to Open. A
// map runs while the window stays live, so a test serves events until it ends. The tests share the
// global IsCalculating, which has to be false again when one finishes.
std::unique_ptr<TKPSystemLynArraySubs_Horiz> HorizEditorRow(int32_t aUnits)
{
    auto sys = std::make_unique<TKPSystemLynArraySubs_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz"));
    sys->Set_NameStr(QStringLiteral("Subs"));
    sys->Set_NumSpeakersPerRow(aUnits);
    sys->Set_SizeInputType(hssi_SamplingDistance);
    sys->Set_SizeInput(LengthFromSI(1.2));
    sys->Setup(false);
    return sys;
}

struct THorizEditorFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    // Requests in the order they came. Nothing empties the list within a test, so the indexes run
    // on from one window to the next.
    std::vector<TMessageBoxRequest> Boxes;

    THorizEditorFixture()
    {
        EnsureTestApp<QApplication>();
        // Answers in place of the user. The lambda keeps this, so the destructor has to take the
        // hook out again.
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r);
            // a change is thrown away when asked
            return int32_t(r.Type == mtConfirmation ? mrYes : mrOk);
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    ~THorizEditorFixture() override
    {
        SetMessageBoxHook({});
        // A flag left set would have the next test's calculation refused, so the test that leaves
        // it fails here.
        EXPECT_FALSE(IsCalculating);
    }
    void AddFloor(double aSize)
    {
        // The floor lies at z 0 and starts at x 2. aSize is its depth and half its width: 10 gives
        // x from 2 to 12 and y from -10 to 10.
        Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
            T3VectorVector{{2, -aSize, 0}, {2 + aSize, -aSize, 0}, {2 + aSize, aSize, 0}, {2, aSize, 0}}, kpa_Seated,
            0, QStringLiteral("Floor"), false));
    }
    // The system, the lists and the venue go in before the window shows. aSys is passed by
    // address, so the caller keeps it alive while the window is in use.
    std::unique_ptr<TForm_SpeakerLynSubsHorizMain> Open(TKPSystemLynArraySubs_Horiz& aSys)
    {
        Systems.Clear();
        Systems.Add(&aSys);
        auto f = std::make_unique<TForm_SpeakerLynSubsHorizMain>(nullptr, aSys.Get_ProtoType(), false);
        f->Set_Param(aSys, &Systems, &Zones, &Venue, QString());
        f->show();
        f->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return f;
    }
    /// Serves the events until the page's map has ended (at most 60 s).
    static bool WaitForEnd(TForm_LynSubsHorizAcou* aPage)
    {
        QElapsedTimer t;
        t.start();
        while (aPage->Get_Running() && t.elapsed() < 60000) QTest::qWait(5);
        QApplication::processEvents();
        // False after the time limit, so a hanging map fails the caller's ASSERT instead of
        // blocking the run.
        return !aPage->Get_Running();
    }
    static void SetResolution(TForm_LynSubsHorizAcou* aPage, double aValue)
    {
        aPage->Get_NEd("NEd_Resolution")->SetNumber(aValue);
    }
};

} // namespace

TEST_F(THorizEditorFixture, ANewArrayOpensWithTheSuggestedResolutionAndIsTakenByOK)
{
    AddFloor(20);
    auto live = HorizEditorRow(5);
    // The premise of a new array: no dialog state is stored, so the resolution shown has to be the
    // page's own suggestion.
    ASSERT_EQ(live->Get_DialogStreamer().Size(), 0);
    auto f = Open(*live);
    TForm_LynSubsHorizAcou* page = f->Get_Acou();
    EXPECT_FALSE(f->Get_Pages()->isTabVisible(2));
    double shown = 0;
    ASSERT_TRUE(page->Get_NEd("NEd_Resolution")->GetNumber(shown, true));
    EXPECT_GE(shown, HorizSubMinEdgeLength);
    EXPECT_EQ(page->Get_Label_Resolution_Default()->text(), QStringLiteral("Default: ") + LengthToStr(shown, true));
    EXPECT_EQ(page->Get_Grid_Delays()->rowCount(), 5);
    EXPECT_EQ(page->Get_Label_ContourOK()->text(), QStringLiteral("(needs calculation)"));
    EXPECT_TRUE(page->Get_Label_Info(1)->text().startsWith(QStringLiteral("Center to center: ")));
    ScreenshotPages(f.get(), f->Get_Pages(), QStringLiteral("subhoriz_editor"));
    ExpectTabHelpContexts(*f, {5200, 5220});
    f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*live, &Zones);
    EXPECT_GT(live->Get_DialogStreamer().Size(), 0);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(THorizEditorFixture, FourStoredRowsAreShownWithANote)
{
    auto live = HorizEditorRow(4);
    live->Set_NumStacked(4);
    live->Setup(false);
    auto f = Open(*live);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Please note, maximum number of rows should not exceed 3"));
    int32_t rows = 0;
    ASSERT_TRUE(f->Get_Acou()->Get_NEd("NEd_NumRows")->GetNumber(rows, true));
    // The stored 4 stays in the edit; the note does not cut it to 3.
    EXPECT_EQ(rows, 4);
    f->reject();

    // three rows typed, then the edit left: applied at once
    auto three = HorizEditorRow(4);
    auto g = Open(*three);
    TKTNEdit* edit = g->Get_Acou()->Get_NEd("NEd_NumRows");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("3"));
    // The typed 3 still waits for the timer. If the timer had already applied it, leaving the edit
    // would prove nothing.
    ASSERT_TRUE(g->Get_Acou()->Get_Timer_Edit()->isActive());
    // the edit is left (sent as such: the test display need not activate the window)
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(static_cast<TKPSystemLynArraySubs_Horiz&>(g->Get_System()).Get_NumStacked(), 3);
    // Leaving the edit also stops the timer, so the same entry is not applied again later.
    EXPECT_FALSE(g->Get_Acou()->Get_Timer_Edit()->isActive());
    g->reject();
}

TEST_F(THorizEditorFixture, WithoutAPlaneOrWhileAnotherMapRunsNothingStarts)
{
    auto live = HorizEditorRow(4);
    auto f = Open(*live);
    TForm_LynSubsHorizAcou* page = f->Get_Acou();
    // The venue has no items yet, so the start is refused before anything runs.
    page->Get_Button_StartCalc()->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Please provide a venue-plane for observation"));
    EXPECT_TRUE(page->Get_Button_StartCalc()->isEnabled());
    EXPECT_FALSE(page->Get_Button_StopCalc()->isEnabled());
    EXPECT_FALSE(page->Get_Running());
    f->reject();

    // the venue's map runs: its own message, and closing leaves its flag alone
    AddFloor(10);
    auto g = Open(*live);
    // Set by hand in place of a running venue map. The floor is there so that a missing plane
    // cannot be the reason for the refusal.
    IsCalculating = true;
    g->Get_Acou()->Get_Button_StartCalc()->click();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, HorizSubStartRefusal(true, true));
    EXPECT_TRUE(g->Get_Acou()->Get_Button_StartCalc()->isEnabled());
    g->reject();
    // The window is destroyed too, since neither reject nor the destructor may clear a flag that
    // belongs to another map.
    g.reset();
    EXPECT_TRUE(IsCalculating);
    // Cleared by hand, as the fixture's destructor expects it false.
    IsCalculating = false;
}

TEST_F(THorizEditorFixture, ComputesItsMapStopsOneAndClosesDuringAThird)
{
    AddFloor(10);
    auto live = HorizEditorRow(4);
    auto f = Open(*live);
    TForm_LynSubsHorizAcou* page = f->Get_Acou();
    SetResolution(page, 1.0);
    const QSize size = f->size();
    page->Get_Button_StartCalc()->click();
    // Checked before any event is served: the click itself has to set the running state and lock
    // the start button.
    EXPECT_TRUE(page->Get_Running());
    EXPECT_FALSE(page->Get_Button_StartCalc()->isEnabled());
    ASSERT_TRUE(WaitForEnd(page));
    // the window keeps the size it had: neither the progress nor the map's legend widen it
    EXPECT_EQ(f->size(), size);
    EXPECT_TRUE(Boxes.empty()) << (Boxes.empty() ? std::string() : Boxes[0].Text.toStdString());
    EXPECT_TRUE(page->Get_ContourOK());
    EXPECT_TRUE(page->Get_Label_ContourOK()->text().isEmpty());
    EXPECT_TRUE(page->Get_Button_StartCalc()->isEnabled());
    EXPECT_FALSE(IsCalculating);
    Screenshot(f.get(), QStringLiteral("subhoriz_map"));
    // a setting changed: the map waits for the next calculation
    QComboBox* max = page->Get_Combo("Combo_SPLMax");
    // A combo signals a change only when its index really changes, so 2 must not be the entry it
    // already stands at.
    max->setCurrentIndex(2);
    EXPECT_FALSE(page->Get_ContourOK());

    // stopped once its progress shows (which moves nothing of the column):
    // the abort is told, and the map cleared with its colour scale
    const auto columnTop = [&] { return page->Get_Button_StartCalc()->mapTo(f.get(), QPoint()); };
    const QPoint top = columnTop();
    // Going from 1.0 to 0.2 is five times finer; in both directions of a plane that makes about 25
    // times as many cells, so this map runs longer and can be stopped midway.
    SetResolution(page, 0.2);
    page->Get_Button_StartCalc()->click();
    ASSERT_TRUE(page->Get_Running());
    auto* progress = page->findChild<QProgressBar*>(QStringLiteral("ProgressStatus"));
    ASSERT_NE(progress, nullptr);
    // A fast map may end before its bar is ever seen, so the wait ends on either, and the position
    // is compared only while the bar is visible.
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() || !page->Get_Running(), 60000);
    if (progress->isVisible()) {
        EXPECT_EQ(columnTop(), top);
    }
    page->Get_Button_StopCalc()->click();
    ASSERT_TRUE(WaitForEnd(page));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("The process has been aborted"));
    EXPECT_FALSE(page->Get_ContourOK());
    EXPECT_FALSE(page->Get_DrawGL()->Get_LevelLegend().HasLevels());
    EXPECT_TRUE(page->Get_DrawGL()->Get_Label_ContourParams()->text().isEmpty());
    EXPECT_EQ(columnTop(), top);
    EXPECT_TRUE(page->Get_Button_StartCalc()->isEnabled());
    EXPECT_FALSE(IsCalculating);

    // closed while computing (the changed settings thrown away when asked):
    // no thread is left and a new map may start
    page->Get_Button_StartCalc()->click();
    ASSERT_TRUE(page->Get_Running());
    f->reject();
    // No event has been served since reject, so closing itself has to end the thread and clear
    // both flags.
    EXPECT_EQ(page->Get_Thread(), nullptr);
    EXPECT_FALSE(page->Get_Running());
    EXPECT_FALSE(IsCalculating);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, ResStr(EditorStr::SDiscardChanges));
    f.reset();
    QApplication::processEvents();
    EXPECT_FALSE(IsCalculating);
}

TEST_F(THorizEditorFixture, TheHiddenSteeringModeComboStartsCurvedAndSetsTheArraysMode)
{
    auto live = HorizEditorRow(5);
    auto f = Open(*live);
    QComboBox* mode = f->Get_Acou()->Get_Combo("Combo_SteeringMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->isVisible());
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Contour curved"));
    // Reads the mode from the window's working system, not from live. Get_Param fills its
    // arguments by reference, and only the record matters here.
    auto working = [&] {
        TKPRadiationTypes rad{};
        int32_t n = 0, maxUnits = 0;
        TLynSteeringGroupTypes group = hwsg_By1;
        double steering = 0;
        TKPHorizSubRec p;
        static_cast<TKPSystemLynArraySubs_Horiz&>(f->Get_System()).Get_Param(rad, n, maxUnits, group, steering, p);
        return p.SteeringModeType;
    };
    // Flat comes first because the combo starts at curved, so each step is a real change of index.
    for (auto [text, expected] : {std::pair{"Contour flat", hssm_ContourFlat}, std::pair{"Contour curved", hssm_ContourCurved}}) {
        mode->setCurrentIndex(mode->findText(QString::fromLatin1(text)));
        EXPECT_EQ(working(), expected) << text;
    }
    f->reject();
}
