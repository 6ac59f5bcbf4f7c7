// The Wxm array editor on the display: the picker's remembered tab, the
// mixed stack's two setups lists and which cabinet each one sets, the
// radiation of the small columns and the stacked hint, what recalculates,
// the cautions tab, the side view's menu with its contour and a typed
// range that stays until "Auto range", and a double click that gives a
// graph its whole abscissa.

#include "KP_ColumnArrayMech_Form.h"
#include "KP_WxmArrayMain_Form.h"
#include "KP_ColumnSideView_Form.h"
#include "KP_LynSPPoints_Panel.h"
#include "KP_SideViewRange_Form.h"

#include "KP_Groups.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_Setups.h"
#include "KP_SideView_Contour.h"
#include "KP_System_WxmArray.h"
#include "KP_Venue.h"
#include "KP_VenueItemQuad.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"
#include "Platform/List.h"

#include "DrawTestSystem.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Keeps a live system and the editor opened on it, with the configuration picker replaced by an
// answer from Next. The form is declared after everything it is given, so it is destroyed first.
struct TWxmFixture : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::unique_ptr<TKPSystemWxmArray> Live;
    std::unique_ptr<TForm_WxmArrayMain> Form;
    // What the replaced picker answers; set it before anything that opens the picker.
    TKPWxmArrayConfigTypes Next = wxmc_8;

    TWxmFixture()
    {
        EnsureTestApp<QApplication>();
        TForm_SpeakerBase::Reset_Placement();
        Live = std::make_unique<TKPSystemWxmArray>(CatalogueProduct<TKPProtoWxmArray>("WxmArray_Wxm1"));
        Live->Setup(false);
        // Stands in for the modal picker and reports a confirmed choice at once. It captures this,
        // which is why the destructor has to remove it.
        SetWxmConfigPicker([this](QWidget*, TKPWxmArrayConfigTypes& aType) {
            aType = Next;
            return true;
        });
    }
    // The picker hook outlives the fixture; left in place, it would call into a destroyed object.
    ~TWxmFixture() override { SetWxmConfigPicker({}); }
    // Opens a new editor on the live system and returns its page. The assignment destroys an
    // earlier form, so a page pointer from a previous call is no longer valid.
    TForm_WxmAcou* Open()
    {
        Form = std::make_unique<TForm_WxmArrayMain>(nullptr, Live->Get_ProtoWxmArray(), false);
        Form->Set_Param(*Live, &Systems, &Zones, &Venue, QString());
        Form->show();
        // The page has to be the current tab, or its controls would count as invisible.
        Form->Get_Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        return Form->Get_Acou();
    }
    // Next is set first because the click asks the picker before it returns.
    void Choose(TKPWxmArrayConfigTypes aConfig)
    {
        Next = aConfig;
        Form->Get_Acou()->Get_Button_Config()->click();
    }
    // The editor's own system, which changes while the user works; Live follows after Get_Param.
    // The cast holds because Open passes in a Wxm array.
    TKPSystemWxmArray& Working() const { return static_cast<TKPSystemWxmArray&>(Form->Get_System()); }
};

/// Opens the picker, checks the tab it shows, then clicks a button (or Cancel).
void PickOnce(int aExpectedTab, const char* aButton, TKPWxmArrayConfigTypes& aType, bool aExpectOK)
{
    // Registered before the picker is opened below, since that call returns only when the window
    // is closed.
    WhenModalShows(
        [aExpectedTab, aButton](QWidget* w) {
            auto* f = dynamic_cast<TForm_WxmArrayItem*>(w);
            if (f == nullptr) return false;
            EXPECT_EQ(f->Get_Tabs()->currentIndex(), aExpectedTab);
            if (aButton == nullptr) {
                f->findChild<QPushButton*>(QStringLiteral("Button_Cancel"))->click();
            } else {
                // Brings the tab holding the button to the front first, as a user would have to,
                // so that this is the tab remembered after the click.
                for (int i = 0; i < f->Get_Tabs()->count(); ++i)
                    if (f->Get_Tabs()->widget(i)->findChild<QWidget*>(QString::fromLatin1(aButton)))
                        f->Get_Tabs()->setCurrentIndex(i);
                if (QByteArray(aButton) == "Group2_1624sta") Screenshot(f, QStringLiteral("wxm_picker"));
                f->Get_Button(QString::fromLatin1(aButton))->click();
            }
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
    EXPECT_EQ(Select_WxmArrayConfig(nullptr, aType), aExpectOK);
}

} // namespace

// Each call's expected tab is the one the previous confirmed choice left: 0 after the reset, 2
// after Group_24sta, still 2 after Cancel and after Group2_1624sta, then 1 because Group_1624sta
// sits on the second tab.
TEST(WxmArrayPicker, OpensOnTheTabOfTheLastChoiceAndBothMixedStacksGiveEight)
{
    EnsureTestApp<QApplication>();
    // The remembered tab belongs to the class and outlives a window, so it is cleared here and
    // again at the end for the tests that follow.
    TForm_WxmArrayItem::Reset_RememberedTab();
    TKPWxmArrayConfigTypes type = wxmc_8;
    PickOnce(0, "Group_24sta", type, true);
    EXPECT_EQ(type, wxmc_24sta);
    PickOnce(2, nullptr, type, false);   // Cancel keeps the tab and the code
    EXPECT_EQ(type, wxmc_24sta);
    PickOnce(2, "Group2_1624sta", type, true);
    EXPECT_EQ(type, wxmc_1624sta);
    // Set back so that the second button must write the code itself. The picker still opens on tab
    // 2, so the tab comes from the last choice and not from the code passed in.
    type = wxmc_8;
    PickOnce(2, "Group_1624sta", type, true);
    EXPECT_EQ(type, wxmc_1624sta);
    PickOnce(1, "Group_8sbs", type, true);
    EXPECT_EQ(type, wxmc_8sbs);
    TForm_WxmArrayItem::Reset_RememberedTab();
}

// Sets a different index in each list, 1 for the 24 and 2 for the 16, so that swapped lists would
// be noticed. The choices are then taken over and read back in a new editor.
TEST_F(TWxmFixture, TheMixedStackHasASetupsListPerCabinetSize)
{
    TForm_WxmAcou* page = Open();
    Choose(wxmc_1624sta);
    ASSERT_TRUE(page->Get_Combo_Setups(2)->isVisible());
    EXPECT_EQ(page->Get_Label_Setups(1)->text(), QStringLiteral("Setups of Wxm-24"));
    EXPECT_EQ(page->Get_Label_Setups(2)->text(), QStringLiteral("Setups of Wxm-16"));
    // These two checks guard the indices 1 and 2 chosen below.
    ASSERT_GE(page->Get_Combo_Setups(1)->count(), 2);
    ASSERT_GE(page->Get_Combo_Setups(2)->count(), 3);
    const int32_t before = page->Get_CalculationCount();
    page->Get_Combo_Setups(1)->setCurrentIndex(1);
    page->Get_Combo_Setups(2)->setCurrentIndex(2);
    EXPECT_EQ(page->Get_CalculationCount(), before);   // a setup recalculates nothing
    // The expected setups come from the prototype's list for each cabinet size, at the same
    // positions as in the combo boxes.
    const auto* s24 = static_cast<TKPSetup*>(Live->Get_ProtoWxmArray()->Get_Setups(24)->Items(1));
    const auto* s16 = static_cast<TKPSetup*>(Live->Get_ProtoWxmArray()->Get_Setups(16)->Items(2));
    EXPECT_EQ(Working().Get_SetupIDStr24(), s24->FSetupIdentifierStr);
    EXPECT_EQ(Working().Get_SetupIDStr16(), s16->FSetupIdentifierStr);
    EXPECT_EQ(page->Get_Label_Speaker()->text(), QStringLiteral("Upper: Wxm1-24\r\nLower: Wxm1-16"));
    // each list shows its chosen setup whole
    QApplication::processEvents();
    for (int i : {1, 2}) EXPECT_GE(page->Get_Combo_Setups(i)->width(), page->Get_Combo_Setups(i)->sizeHint().width()) << i;
    Screenshot(Form.get(), QStringLiteral("wxm_editor_mixed"));
    Form->findChild<QPushButton*>(QStringLiteral("Button_OK"))->click();
    ASSERT_EQ(Form->result(), QDialog::Accepted);
    Form->Get_Param(*Live, &Zones);
    // The first form is destroyed here, so the indices below can come only from the live system.
    // The page pointer must be taken anew.
    page = Open();
    EXPECT_EQ(page->Get_Combo_Setups(1)->currentIndex(), 1);
    EXPECT_EQ(page->Get_Combo_Setups(2)->currentIndex(), 2);

    // a double click on the picture opens the picker as the button does
    Next = wxmc_8;
    QTest::mouseDClick(page->findChild<QLabel*>(QStringLiteral("Image_Config")), Qt::LeftButton);
    EXPECT_EQ(Working().Get_ConfigType(), wxmc_8);
}

// Follows one page through several configurations: radiation is locked for the two small ones, and
// for a stack it can be chosen and is explained per cabinet.
TEST_F(TWxmFixture, RadiationOfTheSmallColumnsAndTheStackedHint)
{
    TForm_WxmAcou* page = Open();
    for (const TKPWxmArrayConfigTypes c : {wxmc_8, wxmc_8sbs}) {
        Choose(c);
        EXPECT_FALSE(page->Get_Combo_RadType()->isEnabled()) << int(c);
    }
    Choose(wxmc_16sta);
    EXPECT_TRUE(page->Get_Combo_RadType()->isEnabled());
    // Read after Choose, so a recalculation caused by the new configuration is not counted.
    const int32_t before = page->Get_CalculationCount();
    page->Get_Combo_RadType()->setCurrentIndex(1);
    EXPECT_EQ(page->Get_CalculationCount(), before + 1);
    EXPECT_EQ(Working().Get_ArrayRadType(), art_Broad);
    EXPECT_EQ(page->Get_Label_RadHint()->text(), QStringLiteral("Upper: Normal\r\nLower: Wide"));
    page->Get_Combo_MountingPoint()->setCurrentIndex(1);
    // Counted from the same starting value: one for the radiation, one for the mounting point. A
    // change that calculated twice would fail here.
    EXPECT_EQ(page->Get_CalculationCount(), before + 2);
    EXPECT_EQ(Working().Get_MountingType(), kdm_Bottom);
    Choose(wxmc_16sbs);
    // Side by side there is no upper and lower cabinet to tell apart, so the hint must be cleared
    // and not keep the stack's text.
    EXPECT_TRUE(page->Get_Label_RadHint()->text().isEmpty());
    Form->Get_Pages()->setCurrentIndex(2);
    QListWidget* list = Form->Get_Mech()->Get_Listbox();
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(Form->Get_Mech()->Get_TabImage(), 0);
}

TEST_F(TWxmFixture, TheSideViewMenuShowsTheContourAndATypedRangeStaysUntilAutoRange)
{
    // A flat floor at height 0, from 2 to 40 in front and 10 to either side, gives the side view a
    // surface to show. It must be in the venue before the editor opens.
    Venue.Get_VenueItems().Add(std::make_unique<TKPVenueItemQuad>(
        T3VectorVector{{2, -10, 0}, {40, -10, 0}, {40, 10, 0}, {2, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"),
        false));
    Live->Set_ConfigType(wxmc_16);
    // The position is read, changed and written back so that its other fields keep their values;
    // the array ends up 6 above the floor.
    TKPPosRec pos = Live->Get_Position();
    pos.P = {0, 0, 6};
    Live->Set_Position(pos);
    Open();
    TColumnSideView* side = Form->Get_Acou()->Get_SideViewPanel();
    TLynSideView_Contour* view = side->Get_SideView();
    // opens the menu, checks its entries and chooses one; aThen runs in
    // the window the entry opens
    auto choose = [&](const QString& aEntry, std::function<void()> aThen = {}) {
        // Stays false if the menu did not open: the ASSERT below leaves just the lambda, so the
        // check at the end is what reports that the steps did not run.
        bool ran = false;
        // Posted before the menu is requested, because a menu that runs its own event loop would
        // block the code after the request. Entry and follow-up are captured by value.
        QTimer::singleShot(0, [&ran, aEntry, aThen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            ran = true;
            QStringList entries;
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) entries << a->text();
            EXPECT_EQ(entries, (QStringList{QStringLiteral("&Show spectrum"), QStringLiteral("&Hide spectrum"),
                                            QStringLiteral("&New microphone"), QStringLiteral("&Edit microphone..."),
                                            QStringLiteral("&Delete microphone"), QStringLiteral("&Show SPL contour"),
                                            QStringLiteral("&Update plot"), QStringLiteral("A&uto range"),
                                            QStringLiteral("&Edit range..."), QStringLiteral("&Copy as picture")}));
            // The menu goes first so that it is not the active popup when the entry opens a
            // window. The follow-up is posted before the trigger, as a modal window would hold
            // trigger() until it is closed.
            menu->close();
            if (aThen) QTimer::singleShot(0, aThen);
            for (QAction* a : menu->actions())
                if (a->text() == aEntry) a->trigger();
        });
        // Emits the signal a right click would cause, without needing a real mouse event.
        Q_EMIT side->Get_SideViewWindow()->customContextMenuRequested(QPoint(20, 20));
        // Runs the posted step in case the menu was opened without a loop of its own.
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    };
    choose(QStringLiteral("&Show SPL contour"));
    EXPECT_TRUE(view->Get_ShowContour());
    EXPECT_TRUE(side->Get_Check_ShowContour()->isChecked());
    EXPECT_GT(view->CurveDataList().Get_NumCurves(), 0);

    choose(QStringLiteral("&Edit range..."), [] {
        auto* dlg = dynamic_cast<TForm_SideViewRange*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // typed, then applied by the edit's timer
        for (auto [edit, text] : {std::pair{dlg->Get_NEd_xMin(), "4"}, std::pair{dlg->Get_NEd_xMax(), "25"}}) {
            // Selecting the old text first makes the keys replace it instead of adding to it.
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
            QTimer* timer = dlg->Get_Timer_Edit();
            EXPECT_TRUE(timer->isActive());
            // Restarts the running timer with no delay; the loop below then processes events until
            // it has stopped, so the first value is applied before the second is typed.
            timer->start(0);
            while (timer->isActive()) QApplication::processEvents();
        }
        // The range survives the reject because the timer has already applied it.
        dlg->reject();
    });
    ASSERT_TRUE(side->Get_Points()->Get_UserRange());
    // a new radiation recalculates and keeps the range the user gave
    Form->Get_Acou()->Get_Combo_RadType()->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(view->Get_xRange().max, 25);
    choose(QStringLiteral("A&uto range"));
    EXPECT_FALSE(side->Get_Points()->Get_UserRange());
    // The floor reaches to 40, so the automatic range must extend beyond the typed 25 again.
    EXPECT_GT(view->Get_xRange().max, 25);

    // a double click on the level graph's plot area gives it its whole abscissa again
    TWGraph_Curves* level = side->Get_Graph_SP();
    // The graph object gives the ranges and the plot rectangle, while the mouse event needs its
    // widget, found by object name.
    auto* levelWindow = side->findChild<TWGraph_BaseWidget*>(QStringLiteral("Graph_SP"));
    ASSERT_NE(levelWindow, nullptr);
    const TMinMaxRec whole = level->Get_xRange();
    // Narrowed to a stretch of 5 within the whole range. The check that follows makes sure it took
    // effect, or the double click would have nothing to restore.
    level->Set_xRange({whole.min + 5, whole.min + 10});
    ASSERT_DOUBLE_EQ(level->Get_xRange().max, whole.min + 10);
    const TIntRect plot = level->Get_GraphRects().Graph;
    // Clicks the middle of the plot area, clear of the axes and their labels around it.
    QTest::mouseDClick(levelWindow, Qt::LeftButton, {}, QPoint((plot.Left + plot.Right) / 2, (plot.Top + plot.Bottom) / 2));
    EXPECT_DOUBLE_EQ(level->Get_xRange().min, whole.min);
    EXPECT_DOUBLE_EQ(level->Get_xRange().max, whole.max);
}
