// The line-array editor on the display: the coincidence check of OK, Cancel
// leaving the live system untouched, OK carrying the dialog state, a typed
// quantity that OK or a tab change applies before its timer, and the
// rig-angle grid read top to bottom.

#include "KP_LynArrayMain_Form.h"

#include "KP_Common.h"
#include "KP_Groups.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynSpeaker.h"
#include "KP_SideView_Contour.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Curves.h"
#include "XG_Curves_LegendTree.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include "DrawTestSystem.h"
#include "EditorPageChecks.h"
#include "Screenshot.h"
#include "StreamTestUtils.h"
#include "SystemBytes.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Makes a LynK12 array with the given name, place and number of main cabinets. Setup comes last,
// so that it sees both the cabinets and the position.
std::unique_ptr<TKPSystemLynArray_Classic> EditorTestArray(const QString& aName, const T3Vector& aP, int32_t aCabinets)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Set_NameStr(aName);
    sys->Increment_ArraySpeakers(kpa_Main, aCabinets, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = aP;
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}

// Sys is the array being edited and Other is its neighbour, there for the coincidence check. Both
// are owned here, while Systems holds plain pointers to them. Message boxes are recorded in Boxes
// and answered with OK, so that a refusal neither blocks a test nor goes unnoticed.
struct TEditorFixture : ::testing::Test
{
    std::unique_ptr<TKPSystemLynArray_Classic> Sys = EditorTestArray(QStringLiteral("Main L"), {0, 0, 10}, 4);
    std::unique_ptr<TKPSystemLynArray_Classic> Other = EditorTestArray(QStringLiteral("Main R"), {5, 0, 8}, 3);
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::vector<TMessageBoxRequest> Boxes;

    TEditorFixture()
    {
        EnsureTestApp<QApplication>();
        Systems.Add(Sys.get());
        Systems.Add(Other.get());
        // The hook captures this and lasts for the whole test, which is why the destructor must
        // take it out again.
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r);
            return int32_t(mrOk);
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    ~TEditorFixture() override { SetMessageBoxHook({}); }

    // Opens an editor on Sys and hands it to the caller, so a test can close one and open another
    // on the same array. It stays on its first tab; a test that needs the acoustic page changes to
    // it.
    std::unique_ptr<TForm_LynArrayMain> Open()
    {
        auto f = std::make_unique<TForm_LynArrayMain>(nullptr, Sys->Get_ProtoLynArray(), false);
        f->Set_Param(*Sys, &Systems, &Zones, &Venue, QString());
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Finds a number field by its object name. An unknown name gives null, and callers use the
    // result without a check.
    static TKTNEdit* Edit(QWidget* f, const char* aName) { return f->findChild<TKTNEdit*>(QLatin1String(aName)); }
    static void ClickOK(QWidget* f) { f->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click(); }
};

} // namespace

// Other stands at 5, 0, 8. The typed 5.03, 0, 8 is 3 cm away and already counts as the same place.
// Afterwards the array goes back to its own 0, 0, 10, where Sys itself is in Systems and must not
// be taken for an obstacle.
TEST_F(TEditorFixture, OKRefusesAPositionOnAnotherSystemAndPassesItsOwn)
{
    auto f = Open();
    Edit(f.get(), "NEd_x")->setText(QStringLiteral("5.03"));
    Edit(f.get(), "NEd_y")->setText(QStringLiteral("0"));
    Edit(f.get(), "NEd_z")->setText(QStringLiteral("8"));
    ClickOK(f.get());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text,
              QStringLiteral("The new speaker would coincide with another system (Main R)\r\nPlease check offset parameters."));
    // A refused OK leaves the window open on its first tab, where the offsets can be corrected.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Get_Pages()->currentIndex(), 0);
    Edit(f.get(), "NEd_x")->setText(QStringLiteral("0"));
    Edit(f.get(), "NEd_z")->setText(QStringLiteral("10"));
    ClickOK(f.get());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Still the one box from the first attempt, so the second OK raised none.
    EXPECT_EQ(Boxes.size(), 1u);
}

// The first editor changes the position and the quantity and is then rejected; the live array must
// stay the same byte for byte. The second is accepted unchanged and must leave a dialog state
// behind.
TEST_F(TEditorFixture, CancelTouchesNothingOKStoresTheDialogState)
{
    const QByteArray before = SystemBytes(*Sys);
    // The array starts without a dialog state, so the size found later must come from OK.
    ASSERT_EQ(Sys->Get_DialogStreamer().Size(), 0);
    {
        auto f = Open();
        Edit(f.get(), "NEd_x")->setText(QStringLiteral("3"));
        f->Get_Acou()->Get_NEd_NumSpeaker(kpa_Main)->setText(QStringLiteral("9"));
        f->Get_Pages()->setCurrentIndex(2);   // the pending quantity reaches the working system
        EXPECT_EQ(static_cast<TKPSystemLynArray_Classic&>(f->Get_System()).Get_NumSpeakers(), 9);
        f->reject();
    }
    EXPECT_EQ(SystemBytes(*Sys), before);

    auto f = Open();
    ClickOK(f.get());
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*Sys, &Zones);
    TWStreamer& state = Sys->Get_DialogStreamer();
    ASSERT_GT(state.Size(), 0);
    // Goes back to the start of the stream, so that the block written by Get_Param can be read.
    state.Reset();
    EXPECT_EQ(state.ReadBegin(2), 2);
    TKPUnitTypes unit = kpu_Feet;
    state.ReadType(unit);
    EXPECT_EQ(unit, UnitType);
    // The 9 typed into the rejected editor must not turn up here.
    EXPECT_EQ(Sys->Get_NumSpeakers(), 4);
}

// The quantity field normally waits for a timer. OK has to apply a waiting entry itself, or the
// accepted system would keep the old count.
TEST_F(TEditorFixture, ATypedQuantityReachesTheSystemOnOKBeforeItsTimer)
{
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TKTNEdit* main = f->Get_Acou()->Get_NEd_NumSpeaker(kpa_Main);
    ASSERT_TRUE(main->isVisible());
    main->setText(QStringLiteral("12"));
    // No events are processed between typing and the OK click, so the timer cannot have fired and
    // the 12 must be applied by OK.
    EXPECT_TRUE(f->Get_Acou()->Get_Timer_Edit()->isActive());
    ClickOK(f.get());
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*Sys, &Zones);
    EXPECT_EQ(Sys->Get_NumSpeakers(), 12);
}

// Follows a typed quantity through the timer into the working system and the grid, then chooses a
// rig angle in a cell. The live array keeps its 4 cabinets all the while.
TEST_F(TEditorFixture, TheTimerAppliesQuantitiesAndTheGridReadsTopDown)
{
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    f->Get_Acou()->Get_NEd_NumSpeaker(kpa_Main)->setText(QStringLiteral("6"));
    QTimer* timer = f->Get_Acou()->Get_Timer_Edit();
    // Restarting with a zero interval makes the timer due in the next round of events; the loop
    // then runs until it has stopped.
    timer->start(0);   // fire it now
    while (timer->isActive()) QApplication::processEvents();
    // One more round, for anything the timer's handler has left in the event queue.
    QApplication::processEvents();
    const auto& work = static_cast<TKPSystemLynArray_Classic&>(f->Get_System());
    EXPECT_EQ(work.Get_NumSpeakers(), 6);
    QTableWidget* grid = f->Get_Acou()->Get_Grid_RigAngles();
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));   // a flown array: its top cabinet first
    EXPECT_EQ(grid->item(5, 0)->text(), QStringLiteral("6"));
    // a rig angle chosen from the list of row 3
    grid->editItem(grid->item(2, 2));
    // An item view creates its cell editors as children of the viewport, so the list is looked for
    // there.
    auto* combo = grid->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(3);
    // The text is read before events run, because the cell editor may be gone once the choice has
    // been handled.
    const QString angle = combo->currentText();
    QApplication::processEvents();
    // Row index 2 is cabinet index 2, as a flown array is listed from its first cabinet downwards.
    EXPECT_EQ(work.Get_ArraySpeaker(2)->Get_AngleLabel(), angle);
    EXPECT_EQ(grid->item(2, 2)->text(), angle);
    ScreenshotPages(f.get(), f->Get_Pages(), QStringLiteral("lynarray_editor"));
    EXPECT_EQ(Sys->Get_NumSpeakers(), 4);   // the live system waits for OK
}

TEST_F(TEditorFixture, HelpTellsOfThePageOnTheTabShownUnderTheDesignHeading)
{
    auto f = Open();
    auto* design = f->findChild<QGroupBox*>(QStringLiteral("Panel_LynArrayDesign"));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->title(), QStringLiteral(" LYN ARRAY DESIGN"));
    ExpectTabHelpContexts(*f, {5200, 5210, 5211});
}

// The grid reads from top to bottom, and the first cabinet of a stacked array stands at the
// bottom. With five cabinets, "1" appears in row 4, where a flown array shows it in row 0.
TEST_F(TEditorFixture, AStackedArrayShowsItsFirstCabinetInTheLastRow)
{
    auto proto = CatalogueProduct<TKPProtoLynArray>("LynK6_Stacked");
    // A catalogue without this product skips the test and does not fail it.
    if (proto == nullptr) GTEST_SKIP() << "no stacked K6 in the catalogue";
    auto stacked = std::make_unique<TKPSystemLynArray_Classic>(proto);
    stacked->Increment_ArraySpeakers(kpa_Main, 5, -1);
    stacked->Setup(false);
    ASSERT_TRUE(stacked->IsStacked());
    TForm_LynArrayMain f(nullptr, proto, false);
    // The editor is never shown here: Set_Param alone must fill the grid. It also gets no list of
    // other systems.
    f.Set_Param(*stacked, nullptr, &Zones, &Venue, QString());
    QTableWidget* grid = f.Get_Acou()->Get_Grid_RigAngles();
    ASSERT_EQ(grid->rowCount(), stacked->Get_NumSpeakers());
    EXPECT_EQ(grid->item(grid->rowCount() - 1, 0)->text(), QStringLiteral("1"));
}

// Types a quantity the array cannot take and changes the tab, which applies it at once. The
// array's message must appear once, and both the field and the working system must be back at 4.
TEST_F(TEditorFixture, ARefusedAddShowsTheArraysMessageAndTheOldCounts)
{
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TKTNEdit* main = f->Get_Acou()->Get_NEd_NumSpeaker(kpa_Main);
    main->setText(QStringLiteral("200"));
    f->Get_Pages()->setCurrentIndex(0);
    ASSERT_EQ(Boxes.size(), 1u);
    // Compares the beginning of the message, so whatever follows it is left open.
    EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral(
        "The max allowed total number of speaker units\r\nwill be exceeded after adding more items.")))
        << Boxes[0].Text.toStdString();
    int32_t n = 0;
    EXPECT_TRUE(main->GetNumber(n, true));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(static_cast<TKPSystemLynArray_Classic&>(f->Get_System()).Get_NumSpeakers(), 4);
}

// One of the two delay fields can be edited, and the other shows the converted value. The radio
// button swaps the roles.
TEST_F(TEditorFixture, TheDelayFollowsAsTimeOrAsDistance)
{
    auto f = Open();
    TKTNEdit* time = Edit(f.get(), "NEd_DelayTime");
    TKTNEdit* distance = Edit(f.get(), "NEd_DelayDistance");
    ASSERT_TRUE(time->isEnabled());
    EXPECT_FALSE(distance->isEnabled());
    // The field counts milliseconds, while DelayTimeDistance works in seconds: with 0 it turns a
    // time into a distance, with 1 a distance into a time. The typed 10 is therefore passed as
    // 0.010, and the way back is multiplied by 1000.
    time->setText(QStringLiteral("10"));
    double d = 0;
    // The other field is read right after typing, with no events processed, so it has to follow at
    // once.
    ASSERT_TRUE(distance->GetNumber(d, true));
    EXPECT_NEAR(d, DelayTimeDistance(0, 0.010), 0.01);
    f->findChild<QRadioButton*>(QStringLiteral("Radio_DelaySpecType_Distance"))->click();
    EXPECT_FALSE(time->isEnabled());
    distance->setText(QStringLiteral("6.86"));
    double t = 0;
    ASSERT_TRUE(time->GetNumber(t, true));
    EXPECT_NEAR(t, DelayTimeDistance(1, 6.86) * 1000, 0.01);
    ClickOK(f.get());
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*Sys, &Zones);
    const TKPElectronicsRec e = Sys->Get_Electronics();
    EXPECT_EQ(e.DelaySpecType, dsp_Distance);
    EXPECT_NEAR(e.DelayDistance, 6.86, 1e-9);
    // The stored time is in seconds and agrees with the conversion to 1e-9, much closer than the
    // 0.01 allowed for the displayed field. It must not be taken from a rounded display text.
    EXPECT_NEAR(e.DelayTime, DelayTimeDistance(1, 6.86), 1e-9);
}

// The first editor has no venue and shows a default width. The second is opened after a floor was
// added, because the editor receives the venue when it opens.
TEST_F(TEditorFixture, TheSideViewSpansTheVenueAndShowsTheLevelMapOnRequest)
{
    // without a venue: 70 m
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TLynSideView_Contour* view = f->Get_Acou()->Get_SideView();
    EXPECT_TRUE(view->Get_SideViewCoords().empty());
    EXPECT_NEAR(view->Get_xRange().max - view->Get_xRange().min, 70, 1e-9);
    f->reject();

    // over a floor: its cut, and 40 rows of the map with the contour shown
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    auto g = Open();
    g->Get_Pages()->setCurrentIndex(1);
    view = g->Get_Acou()->Get_SideView();
    ASSERT_EQ(view->Get_SideViewCoords().size(), 1u);
    // The view must reach the far end of the floor at 40; the small allowance is for rounding.
    EXPECT_GE(view->Get_xRange().max, 40 - 1e-6);
    g->Get_Acou()->Get_Check_ShowContour()->click();
    EXPECT_EQ(view->CurveDataList().Get_NumCurves(), 40);
    // the level along the floor: one point per half metre, at most 50
    TCurveDataListGraph* curves = g->Get_Acou()->Get_Graph_SP()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    // The floor runs from 2 to 40, which is 38 m. Points every half metre would be more than 70,
    // so the upper bound of 50 applies.
    EXPECT_EQ(curves->Get_Curve(0)->Get_NumPoints(), 50);
    EXPECT_EQ(g->Get_Acou()->Get_Legend_SP()->NumLegends(false), 1) << "its legend under the graph";
    // a single band lies below the sum of all bands
    const double all = curves->Get_Curve(0)->Get_Value_Org(10).x;
    QComboBox* type = g->Get_Acou()->Get_Combo_SPType();
    type->setCurrentIndex(type->findText(QStringLiteral("f = 1 kHz")));
    // Makes sure that the text chosen from the list stands for the 1 kHz band before the levels
    // are compared.
    ASSERT_EQ(view->Get_SPType(), sp_1k);
    curves = g->Get_Acou()->Get_Graph_SP()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    EXPECT_LT(curves->Get_Curve(0)->Get_Value_Org(10).x, all);
    ScreenshotPages(g.get(), g->Get_Pages(), QStringLiteral("lynarray_editor_floor"));
}

// Freezing holds back typed quantities even when the timer fires. Thawing must start the timer
// again, and OK must take the typed value without thawing.
TEST_F(TEditorFixture, FrozenCalculationsHoldQuantitiesUntilThawedOrOK)
{
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TForm_LynArrayAcou* page = f->Get_Acou();
    const auto& work = static_cast<TKPSystemLynArray_Classic&>(f->Get_System());
    page->Get_Check_FreezeCalc()->click();
    page->Get_NEd_NumSpeaker(kpa_Main)->setText(QStringLiteral("7"));
    QTimer* timer = page->Get_Timer_Edit();
    // The timer is fired while frozen, so the unchanged 4 shows that its handler held the count
    // back and not that it had no chance to run.
    timer->start(0);
    while (timer->isActive()) QApplication::processEvents();
    EXPECT_EQ(work.Get_NumSpeakers(), 4) << "frozen: the count waits";
    page->Get_Check_FreezeCalc()->click();   // thawed: applied once
    // Thawing itself must have started the timer; a start in the next line would otherwise hide
    // that it did not.
    ASSERT_TRUE(timer->isActive());
    timer->start(0);
    while (timer->isActive()) QApplication::processEvents();
    EXPECT_EQ(work.Get_NumSpeakers(), 7);

    page->Get_Check_FreezeCalc()->click();
    page->Get_NEd_NumSpeaker(kpa_Main)->setText(QStringLiteral("9"));
    ClickOK(f.get());   // OK takes what was typed, frozen or not
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*Sys, &Zones);
    EXPECT_EQ(Sys->Get_NumSpeakers(), 9);
}

// Tries texts that are no number and angles just beyond each end of the range. A refusal must show
// one box and leave the tilt alone, and an angle within the range must be taken without a box.
TEST_F(TEditorFixture, ATypedSiteAngleIsCheckedAgainstTheProductsRange)
{
    // the site angle is typed where the array's first cabinet stands without a rig
    std::unique_ptr<TKPSystemLynArray_Classic> site;
    // Takes the first product of the list whose first cabinet has no rig. The outcome depends on
    // the catalogue, and without such a product the test is skipped.
    for (const char* id : {"LynK6_Stacked", "LynK12_Subs_Stacked", "QRT_Array_Main_Stacked", "LynK12", "LynR"}) {
        auto* proto = dynamic_cast<TKPProtoLynArray*>(Catalogue().Get_ProtoType(QString::fromLatin1(id)));
        // Null for an identifier the catalogue does not have and for a product that is no line
        // array; both are passed over.
        if (proto == nullptr) continue;
        auto candidate = std::make_unique<TKPSystemLynArray_Classic>(proto);
        candidate->Increment_ArraySpeakers(kpa_Main, 3, -1);
        candidate->Setup(false);
        // The count is tested first, so that cabinet 0 is asked for only when there is one.
        if (candidate->Get_NumSpeakers() > 0 && !candidate->Get_ArraySpeaker(0)->Has_Rig()) {
            site = std::move(candidate);
            break;
        }
    }
    if (site == nullptr) GTEST_SKIP() << "every array of the catalogue starts with a rig";
    Systems.Clear();
    Systems.Add(site.get());
    auto f = std::make_unique<TForm_LynArrayMain>(nullptr, site->Get_ProtoLynArray(), false);
    f->Set_Param(*site, &Systems, &Zones, &Venue, QString());
    f->show();
    f->Get_Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    TForm_LynArrayAcou* acou = f->Get_Acou();
    QTableWidget* grid = acou->Get_Grid_RigAngles();
    // Cabinet 0 carries the site angle. It is listed last in a stacked array and first in a flown
    // one.
    const int row = site->IsStacked() ? site->Get_NumSpeakers() - 1 : 0;   // the site row
    const double before = f->Get_System().Get_Position().A.a;
    const TMinMaxRec range = site->Get_Prototype_Base()->Get_MaxAngle_Vert();
    const QString rangeText =
        QStringLiteral("Vertical angle out of range (%1...%2)").arg(AngleToStr(range.min), AngleToStr(range.max));

    // Types a text into the site cell as a user would: choose the cell, open its editor, enter the
    // text and press Return. A failed ASSERT inside leaves just this function, and the test goes
    // on after the call.
    auto type = [&](const QString& aText) {
        grid->setCurrentCell(row, 2);
        grid->editItem(grid->item(row, 2));
        QApplication::processEvents();
        auto* edit = grid->findChild<QLineEdit*>(QStringLiteral("Edit_SiteAngle"));
        ASSERT_NE(edit, nullptr);
        edit->setText(aText);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    // The entry "1,5" shows that a decimal comma is refused like plain letters. The two range
    // cases lie one degree above the maximum and one below the minimum.
    const struct { QString Text; QString Box; } refused[] = {
        {QStringLiteral("abc"), QStringLiteral("Operation aborted")},
        {QStringLiteral("1,5"), QStringLiteral("Operation aborted")},
        {QString::number(range.max + 1), rangeText},
        {QString::number(range.min - 1), rangeText},
    };
    for (const auto& c : refused) {
        Boxes.clear();
        type(c.Text);
        ASSERT_EQ(Boxes.size(), 1u) << c.Text.toStdString();
        EXPECT_EQ(Boxes[0].Text, c.Box);
        // The refused angle must not have reached the working system.
        EXPECT_DOUBLE_EQ(f->Get_System().Get_Position().A.a, before);
    }
    Boxes.clear();
    // An angle that differs from the start and still lies in the range. With a range of -5 to 5, a
    // start at 0 gives -3, while a start at -4 gives -7, which is raised to -5.
    const double taken = std::max(range.min, std::min(range.max, before - 3));
    type(QString::number(taken));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_DOUBLE_EQ(f->Get_System().Get_Position().A.a, taken);
}

// Clicks the setting of the second cabinet and checks the cell, the level curve, the neighbouring
// cabinet and the live array. The live array changes only after OK and Get_Param.
TEST_F(TEditorFixture, HorCovSwitchesTheDirectivityDeviceAndTheLevelFollows)
{
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TForm_LynArrayAcou* page = f->Get_Acou();
    QTableWidget* grid = page->Get_Grid_RigAngles();
    auto& work = static_cast<TKPSystemLynArray_Classic&>(f->Get_System());
    const int col = 4;
    ASSERT_EQ(grid->horizontalHeaderItem(col)->text(), QStringLiteral("Hor Cov"));
    const TKPProtoSpeaker* k12 = work.Get_ArraySpeaker(0)->Get_ProtoTypeSpeaker();
    ASSERT_TRUE(work.Get_ArraySpeaker(0)->Has_XPR());
    EXPECT_EQ(grid->item(1, col)->text(), k12->Get_XPRStr(0));
    // The cell carries both settings as extra data beside its text. The data holds them without
    // surrounding blanks, while the text is the string exactly as the prototype gives it.
    EXPECT_EQ(grid->item(1, col)->data(Qt::UserRole + 1).toStringList(),
              QStringList({k12->Get_XPRStr(0).trimmed(), k12->Get_XPRStr(1).trimmed()}));

    TCurveDataListGraph* curves = page->Get_Graph_SP()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    const double before = curves->Get_Curve(0)->Get_Value_Org(10).x;
    // a click on the right half of the cell chooses the device's setting
    const QRect cell = grid->visualItemRect(grid->item(1, col));
    // The cell has two halves that act as two buttons. The point 4 pixels from the right edge lies
    // in the second, which stands for setting 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    EXPECT_EQ(work.Get_ArraySpeaker(1)->Get_XPRIndex(), 1);
    EXPECT_EQ(work.Get_ArraySpeaker(0)->Get_XPRIndex(), 0) << "only the clicked cabinet";
    EXPECT_EQ(grid->item(1, col)->text(), k12->Get_XPRStr(1));
    // The curves are fetched again after the click, since the level has been calculated anew.
    curves = page->Get_Graph_SP()->Get_zLCurveDataList();
    ASSERT_EQ(curves->Get_NumCurves(), 1);
    EXPECT_NE(curves->Get_Curve(0)->Get_Value_Org(10).x, before);
    EXPECT_EQ(Sys->Get_ArraySpeaker(1)->Get_XPRIndex(), 0) << "the live array waits for OK";
    ClickOK(f.get());
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*Sys, &Zones);
    EXPECT_EQ(Sys->Get_ArraySpeaker(1)->Get_XPRIndex(), 1);
}

// Where a cabinet has a table of horizontal coverages, the cell opens a list instead of the two
// halves, and the chosen position is stored in the same index, XPRIndex.
TEST_F(TEditorFixture, HorCovOffersACoverageTableAsAList)
{
    auto qrt = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("QRT_Array_Main_Flown"));
    qrt->Increment_ArraySpeakers(kpa_Main, 2, -1);
    qrt->Setup(false);
    Systems.Clear();
    Systems.Add(qrt.get());
    auto f = std::make_unique<TForm_LynArrayMain>(nullptr, qrt->Get_ProtoLynArray(), false);
    f->Set_Param(*qrt, &Systems, &Zones, &Venue, QString());
    f->show();
    f->Get_Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    auto& work = static_cast<TKPSystemLynArray_Classic&>(f->Get_System());
    QTableWidget* grid = f->Get_Acou()->Get_Grid_RigAngles();
    // Searches from the top for the first row whose cabinet has such a table, and stays at -1 when
    // there is none. CabinetOfRow translates the row, because row and cabinet number need not
    // agree.
    int row = -1;
    for (int r = 0; r < grid->rowCount() && row < 0; ++r)
        if (const TKPSystemLynSpeaker* cab = work.Get_ArraySpeaker(f->Get_Acou()->CabinetOfRow(r));
            cab != nullptr && cab->Has_CoverageHorizArr())
            row = r;
    ASSERT_GE(row, 0);
    TKPSystemLynSpeaker* cab = work.Get_ArraySpeaker(f->Get_Acou()->CabinetOfRow(row));
    EXPECT_EQ(grid->item(row, 4)->text(), cab->Get_CoverageHorizStr(cab->Get_XPRIndex()));
    grid->setCurrentCell(row, 4);
    grid->editItem(grid->item(row, 4));
    QApplication::processEvents();
    auto* combo = grid->findChild<QComboBox*>(QStringLiteral("Combo_HorCov"));
    ASSERT_NE(combo, nullptr);
    QStringList coverages;
    cab->Get_CoverageHorizStrs(&coverages);
    // Entry 2 is chosen below, so the list needs at least three.
    ASSERT_GE(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), coverages[2]);
    combo->setCurrentIndex(2);
    // Two rounds of events: the first can close the cell editor, and the second handles what that
    // has queued.
    QApplication::processEvents();
    QApplication::processEvents();
    // Asked for again after the edit instead of relying on the pointer from before it.
    cab = work.Get_ArraySpeaker(f->Get_Acou()->CabinetOfRow(row));
    EXPECT_EQ(cab->Get_XPRIndex(), 2);
    EXPECT_EQ(grid->item(row, 4)->text(), coverages[2]);
}

// Chooses another setup for the main cabinets and follows it through the working system, OK, the
// live array and a newly opened editor.
TEST_F(TEditorFixture, EachRoleTakesItsSetupFromTheListBesideItsQuantity)
{
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TForm_LynArrayAcou* page = f->Get_Acou();
    auto& work = static_cast<TKPSystemLynArray_Classic&>(f->Get_System());
    const TKPProtoLynArray* proto = work.Get_ProtoLynArray();
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass}) {
        QComboBox* combo = page->Get_Combo_Setup(role);
        // A role's list is visible exactly when the product has that role, and the quantity field
        // beside it follows the same rule.
        EXPECT_EQ(combo->isVisible(), proto->Get_ArraySpeakerSet().Contains(role)) << role;
        EXPECT_EQ(combo->isVisible(), page->Get_NEd_NumSpeaker(role)->isVisible()) << role;
    }
    QComboBox* main = page->Get_Combo_Setup(kpa_Main);
    ASSERT_GE(main->count(), 2);
    TKPSetupListItems items;
    // Fills a list with the same function and setups, so that a position in the combo box can be
    // translated into the identifier of its setup.
    FillSetupsList(proto->Get_Setups(kpa_Main), items);
    EXPECT_EQ(main->currentIndex(), FindSetupIndex(items, work.Get_SetupIDStr(kpa_Main)));
    // Picks a setup that is not the current one, since choosing the current one again would prove
    // nothing.
    const int other = main->currentIndex() == 0 ? 1 : 0;
    QString id;
    ASSERT_TRUE(SelectedSetupID(items, other, id));
    main->setCurrentIndex(other);
    EXPECT_EQ(work.Get_SetupIDStr(kpa_Main), id);
    EXPECT_EQ(main->toolTip(), items[size_t(other)].Text);
    ClickOK(f.get());
    ASSERT_EQ(f->result(), QDialog::Accepted);
    f->Get_Param(*Sys, &Zones);
    EXPECT_EQ(Sys->Get_SetupIDStr(kpa_Main), id);
    // the editor opens on the stored setup
    auto g = Open();
    EXPECT_EQ(g->Get_Acou()->Get_Combo_Setup(kpa_Main)->currentIndex(), other);
}

// Runs the four menu actions and a drag with the mouse on one working array. The count goes from 4
// to 5 and back to 4, and the grid and the quantity field must agree with it.
TEST_F(TEditorFixture, TheGridMenuInsertsRemovesAndMovesCabinets)
{
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TForm_LynArrayAcou* page = f->Get_Acou();
    QTableWidget* grid = page->Get_Grid_RigAngles();
    auto& work = static_cast<TKPSystemLynArray_Classic&>(f->Get_System());
    // Looks the cabinet up anew on each call, because inserting, removing and moving change which
    // cabinet belongs to a row.
    auto cabinetAt = [&](int aRow) { return work.Get_ArraySpeaker(page->CabinetOfRow(aRow)); };
    QStringList menu;
    // Joins text and shortcut of each action and leaves out separators, so one comparison covers
    // wording, keys and order.
    for (QAction* a : grid->actions())
        if (!a->isSeparator()) menu << a->text() + QLatin1Char('|') + a->shortcut().toString();
    EXPECT_EQ(menu, QStringList({QStringLiteral("Insert speaker|Ins"), QStringLiteral("Remove speaker|Del"),
                                 QStringLiteral("Move towards bumper|Ctrl+Up"),
                                 QStringLiteral("Move away from bumper|Ctrl+Down")}));
    // Triggers the action with exactly this text. A text that matches none does nothing, and the
    // checks after the call would then fail.
    auto run = [&](const char* aText) {
        for (QAction* a : grid->actions())
            if (a->text() == QLatin1String(aText)) a->trigger();
        QApplication::processEvents();
    };

    grid->setCurrentCell(2, 1);
    run("Insert speaker");
    EXPECT_EQ(work.Get_NumSpeakers(), 5);
    EXPECT_EQ(page->Get_NEd_NumSpeaker(kpa_Main)->text(), QStringLiteral("5"));
    EXPECT_EQ(grid->rowCount(), 5);
    grid->setCurrentCell(0, 1);
    run("Remove speaker");
    EXPECT_EQ(work.Get_NumSpeakers(), 4);
    EXPECT_EQ(page->Get_NEd_NumSpeaker(kpa_Main)->text(), QStringLiteral("4"));

    // a muted cabinet moves up a row and down again; the first row stays where it is
    cabinetAt(2)->Set_IsItemMute(true);
    // The cabinets are otherwise alike, so the mute mark set on one of them shows where it has
    // gone.
    grid->setCurrentCell(2, 1);
    run("Move towards bumper");
    EXPECT_TRUE(cabinetAt(1)->Get_IsItemMute());
    EXPECT_FALSE(cabinetAt(2)->Get_IsItemMute());
    EXPECT_EQ(grid->currentRow(), 1) << "the moved cabinet stays chosen";
    run("Move away from bumper");
    EXPECT_TRUE(cabinetAt(2)->Get_IsItemMute());
    grid->setCurrentCell(0, 1);
    // The first row cannot move any closer to the bumper. The call reports this by returning
    // false, and no message box may appear.
    EXPECT_FALSE(page->Grid_MoveSpeaker(true));
    EXPECT_TRUE(Boxes.empty());

    // dragged by its "#" cell from row 2 onto row 0
    const QPoint from = grid->visualItemRect(grid->item(2, 0)).center();
    const QPoint to = grid->visualItemRect(grid->item(0, 0)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    // A move between press and release, at half the distance, lets the grid see a drag and not a
    // click.
    QTest::mouseMove(grid->viewport(), (from + to) / 2);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
    EXPECT_TRUE(cabinetAt(0)->Get_IsItemMute());
    EXPECT_FALSE(cabinetAt(2)->Get_IsItemMute());
    EXPECT_EQ(grid->currentRow(), 0);
    // nothing reached the live array
    EXPECT_FALSE(Sys->Get_ArraySpeaker(2)->Get_IsItemMute());
}

// Fills the array from 4 to 24 cabinets before the editor opens and then inserts one more. The
// array refuses it, and the editor must show the reason once and keep both counts at 24.
TEST_F(TEditorFixture, ARefusedInsertShowsTheArraysMessageAndKeepsTheCounts)
{
    Sys->Increment_ArraySpeakers(kpa_Main, 24 - Sys->Get_NumSpeakers(), -1);
    // Setup follows the added cabinets, so the editor starts from a completed array.
    Sys->Setup(false);
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TForm_LynArrayAcou* page = f->Get_Acou();
    const int before = static_cast<TKPSystemLynArray_Classic&>(f->Get_System()).Get_NumSpeakers();
    ASSERT_EQ(before, 24);
    page->Get_Grid_RigAngles()->setCurrentCell(3, 1);
    page->Grid_InsertSpeaker(true);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(Boxes[0].Text.isEmpty());
    EXPECT_EQ(static_cast<TKPSystemLynArray_Classic&>(f->Get_System()).Get_NumSpeakers(), before);
    EXPECT_EQ(page->Get_NEd_NumSpeaker(kpa_Main)->text(), QString::number(before));
}

// The two assertions fix the precondition: this array has neither a choice of side nor one between
// active and passive. The checks on hidden controls mean something only under it.
TEST_F(TEditorFixture, HFPositionAndTheCrossoverShowOnlyWhereTheCabinetsOfferAChoice)
{
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    ASSERT_FALSE(Sys->Has_RadSide());
    ASSERT_FALSE(Sys->HasActivePassive());
    EXPECT_FALSE(f->Get_Acou()->Get_Radio_UserRadDir(kpprd_Left)->isVisible());
    EXPECT_FALSE(f->Get_Acou()->Get_Radio_UserRadDir(kpprd_Right)->isVisible());
    EXPECT_FALSE(f->Get_Acou()->Get_Label_Xover()->isVisible());
}

// Freezing holds back new quantities and angles, but a changed gain must still reach the level
// curve.
TEST_F(TEditorFixture, AnAttenuationOnTheGPSTabLowersTheLevelEvenWhileFrozen)
{
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    auto f = Open();
    f->Get_Pages()->setCurrentIndex(1);
    TForm_LynArrayAcou* page = f->Get_Acou();
    page->Get_Check_FreezeCalc()->click();
    // Fetches the curve on each call, so the second reading cannot come from an outdated one.
    auto level = [&] { return page->Get_Graph_SP()->Get_zLCurveDataList()->Get_Curve(0)->Get_Value_Org(10).x; };
    const double before = level();
    // The gain field is on the first tab. Leaving for it and coming back is the way a user would
    // change it.
    f->Get_Pages()->setCurrentIndex(0);
    Edit(f.get(), "NEd_Gain")->setText(QStringLiteral("6"));
    f->Get_Pages()->setCurrentIndex(1);
    // The curve holds values proportional to power, so ten times the logarithm of their ratio
    // gives decibels. 6 dB corresponds to a factor of about 3.98 between the two readings.
    EXPECT_NEAR(std::abs(10 * std::log10(level() / before)), 6, 0.01);
}

// Compares a stacked K6 array at two tilts with a flown one over the same floor, once in "dB MIF"
// and once in "dBA". A stacked array must give plausible levels at every point, come near the
// flown one far away and react to its tilt.
TEST_F(TEditorFixture, AStackedArrayIsHeardOnTheFloorInEveryQuantityAndFollowsItsTilt)
{
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"), false));
    // the level along the floor, in dB, of a K6 array on its base plate or
    // flown at 8 m, tilted by aSite
    auto levels = [this](const char* aProduct, double aHeight, double aSite, const char* aQuantity) {
        auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>(aProduct));
        // Builds the product's default array first; position and tilt are set afterwards, and
        // Setup then works on the final state.
        sys->Build_Default(QStringLiteral("K6"), nullptr, nullptr);
        TKPPosRec pos = sys->Get_Position();
        pos.P = {0, 0, aHeight};
        pos.A.a = aSite;
        sys->Set_Position(pos);
        sys->Setup(false);
        Systems.Clear();
        Systems.Add(sys.get());
        // The editor is a local declared after sys, so it is destroyed first and never outlives
        // the array it was opened on.
        TForm_LynArrayMain f(nullptr, sys->Get_ProtoLynArray(), false);
        f.Set_Param(*sys, &Systems, &Zones, &Venue, QString());
        f.show();
        f.Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        QComboBox* type = f.Get_Acou()->Get_Combo_SPType();
        type->setCurrentIndex(type->findText(QLatin1String(aQuantity)));
        std::vector<double> dB;
        const TCurveDataListGraph* curves = f.Get_Acou()->Get_Graph_SP()->Get_zLCurveDataList();
        // Anything but a single curve leaves the list empty, and the size checks below then fail.
        // Values are raised to at least 1e-30, which is -300 dB, because the logarithm of zero is
        // not finite.
        if (curves->Get_NumCurves() == 1)
            for (int32_t i = 0; i < curves->Get_Curve(0)->Get_NumPoints(); ++i)
                dB.push_back(10 * std::log10(std::max(curves->Get_Curve(0)->Get_Value_Org(i).x, 1e-30)));
        f.reject();
        return dB;
    };
    // Averages the second half of the curve, for 50 points those with index 25 to 49. An empty
    // list would divide zero by zero, so the sizes are asserted before this is used.
    auto farMean = [](const std::vector<double>& aLevels) {
        double sum = 0;
        for (size_t i = aLevels.size() / 2; i < aLevels.size(); ++i) sum += aLevels[i];
        return sum / double(aLevels.size() - aLevels.size() / 2);
    };
    for (const char* quantity : {"dB MIF", "dBA"}) {
        SCOPED_TRACE(quantity);
        // All three arrays are measured in the same quantity: flown at 8 m without tilt, and
        // stacked at height 0 with -5 and with 10 degrees.
        const std::vector<double> flown = levels("LynK6", 8, 0, quantity);
        const std::vector<double> down = levels("LynK6_Stacked", 0, -5, quantity);
        const std::vector<double> up = levels("LynK6_Stacked", 0, 10, quantity);
        ASSERT_EQ(flown.size(), 50u);
        ASSERT_EQ(down.size(), 50u);
        ASSERT_EQ(up.size(), 50u);
        // the cabinets below the listeners' height are heard, not the floor of the graph
        for (size_t i = 0; i < down.size(); ++i) {
            // 80 dB is far above the -300 dB that a silent point would show, so a cabinet left out
            // of the sum is not mistaken for a quiet one.
            EXPECT_GT(down[i], 80) << i;
            EXPECT_GT(up[i], 80) << i;
        }
        // far down the floor as loud as the flown array, give or take 10 dB
        EXPECT_NEAR(farMean(down), farMean(flown), 10);
        EXPECT_NEAR(farMean(up), farMean(flown), 10);
        // and the tilt is heard: more than 1 dB somewhere along the floor
        double most = 0;
        // Keeps the largest difference at any point, whichever tilt is louder there. An average
        // could hide it where gains and losses cancel out.
        for (size_t i = 0; i < down.size(); ++i) most = std::max(most, std::abs(down[i] - up[i]));
        EXPECT_GT(most, 1);
    }
}
