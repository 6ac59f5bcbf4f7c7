// The main window's side panel under Xvfb on a project of the shipped
// catalogue, driven as a user would: selections shown in the inspector with
// their yellow ambiguous fields, values typed and clicked into every
// selected system, entries refused, and the product and equipment lists.

#include "../AppTestUtils.h"
#include "GlobalGuard.h"
#include "Screenshot.h"
#include "../SpeakerTestUtils.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "App_ResStr.h"
#include "KP_Database.h"
#include "KP_DrawGL.h"
#include "KP_EquipmentList.h"
#include "KP_Frame_Main.h"
#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "Platform/MsgBox.h"
#include "Platform/SysColors.h"
#include "Platform/WinMessages.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Stands in for the main window: keeps the messages posted to it.
class TFrameTestMainWindow : public QObject
{
public:
    std::vector<uint32_t> Msgs;
    // Records the number of a message that WinMessageOf recognises, without its parameters, and
    // consumes the event; everything else goes on to QObject, so ordinary event handling still
    // works.
    bool event(QEvent* e) override
    {
        if (TWinMessageEvent* m = WinMessageOf(e)) {
            Msgs.push_back(m->Msg());
            return true;
        }
        return QObject::event(e);
    }
};

// Hands the press and release straight to the widget, whatever has the focus. sendEvent delivers
// at once and takes no ownership, so the events can live on the stack.
void FrameKey(QWidget* aWidget, int aKey, const QString& aText = QString())
{
    QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(aWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(aWidget, &release);
}

/// Types into the edit key by key, replacing what it held (the yellow state
/// goes with the first key), and presses Return when asked.
void FrameType(TKTCustomEdit* aEdit, const QString& aText, bool aReturn = true)
{
    // The edit gets the focus first, so that moving away later counts as leaving it, which is one
    // of the two ways an entry is applied.
    aEdit->setFocus(Qt::TabFocusReason);
    aEdit->selectAll();
    FrameKey(aEdit, Qt::Key_Delete);
    // For ASCII the key code is the upper-case character, as Qt numbers its keys: 'a' is sent as
    // 65 (Qt::Key_A) with the text "a", '-' as 45. Other characters go with key 0 and are carried
    // by the text alone.
    for (QChar c : aText) FrameKey(aEdit, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, QString(c));
    if (aReturn) FrameKey(aEdit, Qt::Key_Return);
}

void FrameClick(QWidget* aWidget, QPoint aAt, Qt::MouseButton aButton = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, aAt, aWidget->mapToGlobal(aAt), aButton, aButton, Qt::NoModifier);
    QApplication::sendEvent(aWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, aAt, aWidget->mapToGlobal(aAt), aButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(aWidget, &release);
}

// Looks at the palette's background colour, not at the ambiguous flag, so a test can check that
// the two agree.
bool FrameIsYellow(const TKTCustomEdit* aEdit)
{
    return aEdit->palette().color(QPalette::Base) == ColorToQColor(AmbiguousColor());
}

// The panel on a fresh document with recorders around it: Services keeps the posts, MainWindow the
// messages sent to the main window, HeadlessMsgBox the message boxes, and two counters the
// callbacks. An inspector test adds or selects systems, calls Inspector_ShowSelection to load the
// fields, types or clicks, then compares the document and the recorders.
class KP_FrameMain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        // The log is shared by the tests of the process, so leftovers would upset the message
        // counts.
        HeadlessMsgBox::Clear();
        Doc = NewTestDocument(&Services);
        SetMainWindowObject(&MainWindow);
        Frame = std::make_unique<TFrame_Main>();
        Frame->Set_Document(Doc.get());
        Frame->OnClearLevelLegend = [this] { ++LegendClears; };
        Frame->OnRedrawWithLabels = [this] { ++Redraws; };
        Frame->resize(310, 720);
        // Page 2 is the inspector; the list tests switch to page 0 for the products and page 1 for
        // the equipment.
        Frame->PageControl()->setCurrentIndex(2);
        Frame->show();
        // Focus changes reach the edits only in an active window, and much of what is tested hangs
        // on them; without activation the test stops here.
        Frame->activateWindow();
        ASSERT_TRUE(WaitUntil([this] { return Frame->isActiveWindow(); },
                              [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    }
    void TearDown() override
    {
        // The panel goes while the document and the main window object still exist; after that the
        // global pointer to MainWindow is dropped, as that member dies with the fixture.
        Frame.reset();
        SetMainWindowObject(nullptr);
        HeadlessMsgBox::Clear();
    }

    // Selects the new system and leaves earlier ones selected, so repeated calls build up a
    // multiple selection. A null from SpeakerTestAdd is passed on to the caller; the panel isn't
    // refreshed.
    TKPSystemBase* Add(const char* aProduct, const char* aName, const T3Vector& aAt)
    {
        TKPSystemBase* sys = SpeakerTestAdd(*Doc, aProduct, aName, aAt);
        if (sys != nullptr) sys->Set_IsSelected(true);
        return sys;
    }
    // The coordinates all differ, so each position field becomes ambiguous. System i has x = 3 +
    // 2i, y = -4 + 4i and z = 2.5 + i, which the tests use to work out what must stay unchanged.
    void AddThreeAtDifferentHeights()
    {
        Add("P12", "Delay 1", {3, -4, 2.5});
        Add("P12", "Delay 2", {5, 0, 3.5});
        Add("P12", "Delay 3", {7, 4, 4.5});
        Frame->Inspector_ShowSelection();
    }
    /// The panel as the user sees it once its layout has settled.
    void Shot(const char* aName)
    {
        QCoreApplication::processEvents();
        Screenshot(Frame.get(), QString::fromLatin1(aName));
    }
    TKTNEdit* NEd(TKPInspParamTypes aParam) const { return Frame->NumEdit(aParam); }
    // Texts of the whole log since SetUp, so the expected sizes add up over a test.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) texts.append(r.Text);
        return texts;
    }

    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
    // Declared ahead of Doc and Frame, which are therefore destroyed before the services they were
    // set up with.
    TTestWindowServices Services;
    TFrameTestMainWindow MainWindow;
    std::unique_ptr<TKPMain> Doc;
    std::unique_ptr<TFrame_Main> Frame;
    int LegendClears = 0;
    int Redraws = 0;
};

} // namespace

// ---------------------------------------------------------------- the inspector

TEST_F(KP_FrameMain, ASelectionShowsSharedValuesAndYellowFields)
{
    AddThreeAtDifferentHeights();
    // Colours hold red in the lowest byte, so 0x0000FF is red, the name the list shows for this
    // system further down.
    Doc->Get_System(1)->Set_Color(0x0000FF);
    Frame->Inspector_ShowSelection();

    for (TKPInspParamTypes p : {spm_PosX, spm_PosY, spm_PosZ}) {
        EXPECT_TRUE(NEd(p)->Get_Ambiguous()) << p;
        EXPECT_TRUE(FrameIsYellow(NEd(p))) << p;
        EXPECT_TRUE(NEd(p)->text().isEmpty()) << p;
    }
    EXPECT_TRUE(Frame->Ed_Name()->Get_Ambiguous());
    // The attenuation is the same in all three systems, so its field shows the shared value
    // instead of going yellow.
    EXPECT_FALSE(NEd(spm_ElecAtt)->Get_Ambiguous());
    EXPECT_FALSE(FrameIsYellow(NEd(spm_ElecAtt)));
    EXPECT_EQ(NEd(spm_ElecAtt)->text(), QStringLiteral("0"));
    EXPECT_EQ(Frame->Combo_Color()->currentIndex(), -1) << "the colours differ";
    EXPECT_EQ(Frame->Label_Prototype()->text(), Doc->Get_System(0)->Get_Prototype_Base()->Get_NameStr());
    EXPECT_EQ(Frame->Label_Msg()->text(), ResStr(AppStr::SInspMultiSel));
    EXPECT_FALSE(Frame->Button_Edit_Speaker()->isEnabled());
    EXPECT_EQ(Frame->Label_Units1()->text(), QStringLiteral("Units: Meter"));
    Shot("SidePanel_Inspector_ThreeSelected");

    // one of them alone: its own values, nothing yellow
    Doc->UnSelectAll();
    Doc->Get_System(1)->Set_IsSelected(true);
    Frame->Inspector_ShowSelection();
    EXPECT_EQ(NEd(spm_PosZ)->text(), QStringLiteral("3.5"));
    EXPECT_FALSE(FrameIsYellow(NEd(spm_PosZ)));
    EXPECT_EQ(Frame->Ed_Name()->text(), QStringLiteral("Delay 2"));
    EXPECT_EQ(Frame->Combo_Color()->currentText(), QStringLiteral("Red"));
    EXPECT_TRUE(Frame->Button_Edit_Speaker()->isEnabled());
    EXPECT_TRUE(Frame->Label_Msg()->text().isEmpty());
    Shot("SidePanel_Inspector_OneSelected");
}

TEST_F(KP_FrameMain, ATypedXGoesIntoEverySelectedSystemAndTheHeightsStay)
{
    AddThreeAtDifferentHeights();
    FrameType(NEd(spm_PosX), QStringLiteral("7.5"));

    for (int i = 0; i < 3; ++i) {
        const TKPPosRec p = Doc->Get_System(i)->Get_Position();
        EXPECT_DOUBLE_EQ(p.P.x, 7.5) << i;
        // For i = 2 the height must still be 2.5 + 2 = 4.5 and y must be -4 + 8 = 4; only x takes
        // the typed value.
        EXPECT_DOUBLE_EQ(p.P.z, 2.5 + i) << i;
        EXPECT_DOUBLE_EQ(p.P.y, -4.0 + 4 * i) << i;
        EXPECT_TRUE(Doc->Get_System(i)->Get_IsSelected());
    }
    EXPECT_FALSE(FrameIsYellow(NEd(spm_PosX)));
    EXPECT_EQ(NEd(spm_PosX)->text(), QStringLiteral("7.5"));
    EXPECT_TRUE(FrameIsYellow(NEd(spm_PosZ))) << "the other fields keep their state";
    // One entry counts as one change, however many systems it went into: one legend clear, one
    // redraw and two posts.
    EXPECT_EQ(LegendClears, 1);
    EXPECT_EQ(Redraws, 1);
    ASSERT_EQ(Services.Posts.size(), 2u);
    EXPECT_EQ(std::get<0>(Services.Posts[0]), KPMsg_InspectorApplied);
    EXPECT_EQ(std::get<2>(Services.Posts[0]), 0) << "several systems changed";
    EXPECT_EQ(Services.Posts[1], std::make_tuple(DrawGLMsg_ViewChanged, uintptr_t(0), intptr_t(1)));

    // leaving the applied edit applies nothing again
    Frame->Ed_Info()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Services.Posts.size(), 2u);
    Shot("SidePanel_Inspector_XTyped");
}

TEST_F(KP_FrameMain, LeavingAnEditAppliesOnlyWhatTheUserChanged)
{
    AddThreeAtDifferentHeights();
    // a yellow field the user merely passes through
    NEd(spm_PosZ)->setFocus(Qt::TabFocusReason);
    // Moving on makes the height field lose the focus with its text untouched, which mustn't write
    // an empty value into the systems.
    NEd(spm_ElecAtt)->setFocus(Qt::TabFocusReason);
    Frame->Ed_Info()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Services.Posts.empty());
    EXPECT_TRUE(FrameIsYellow(NEd(spm_PosZ)));

    // a typed value applies when the user leaves for another field
    FrameType(NEd(spm_ElecAtt), QStringLiteral("-3"), false);
    Frame->Ed_Info()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(Doc->Get_System(i)->GetAttenuation(), -3);
    EXPECT_EQ(Services.Posts.size(), 2u);
}

TEST_F(KP_FrameMain, TheDelayEditFollowsTheDelaySpecification)
{
    TKPSystemBase* a = Add("P12", "A", {1, 1, 1});
    TKPElectronicsRec e = a->Get_Electronics();
    e.DelaySpecType = dsp_Time;
    a->Set_Electronics(e);
    Frame->Inspector_ShowSelection();
    EXPECT_EQ(Frame->CaptionOf(spm_Delay)->text(), QStringLiteral("Delay as time"));
    EXPECT_EQ(Frame->UnitOf(spm_Delay)->text(), QStringLiteral("ms"));
    FrameType(NEd(spm_Delay), QStringLiteral("5"));
    // The field is in milliseconds, the system answers in seconds: 5 / 1000 = 0.005.
    EXPECT_DOUBLE_EQ(a->GetDelayTime(), 0.005);
    EXPECT_EQ(NEd(spm_Delay)->text(), QStringLiteral("5"));
    ASSERT_FALSE(Services.Posts.empty());
    // With one system changed the post carries its address; with several it carries 0, as in the
    // test for x.
    EXPECT_EQ(std::get<2>(Services.Posts[0]), reinterpret_cast<intptr_t>(a)) << "the one changed system";

    TKPSystemBase* b = Add("P12", "B", {3, 1, 1});
    e = b->Get_Electronics();
    e.DelaySpecType = dsp_Distance;
    b->Set_Electronics(e);
    Frame->Inspector_ShowSelection();
    // One system is specified by time and the other by distance, so one number could not fit both:
    // the edit is disabled and the caption and unit drop their specifics.
    EXPECT_FALSE(NEd(spm_Delay)->isEnabled());
    EXPECT_EQ(Frame->CaptionOf(spm_Delay)->text(), QStringLiteral("Delay"));
    EXPECT_TRUE(Frame->UnitOf(spm_Delay)->text().isEmpty());
    EXPECT_FALSE(Frame->CaptionOf(spm_Delay)->isEnabled());
    Shot("SidePanel_Inspector_MixedDelays");

    UnitType = kpu_Feet;
    Doc->UnSelectAll();
    b->Set_IsSelected(true);
    Frame->Inspector_ShowSelection();
    EXPECT_EQ(Frame->CaptionOf(spm_Delay)->text(), QStringLiteral("Delay as Distance"));
    EXPECT_EQ(Frame->UnitOf(spm_Delay)->text(), QStringLiteral("Feet"));
    EXPECT_EQ(Frame->Label_Units1()->text(), QStringLiteral("Units: Feet"));
}

TEST_F(KP_FrameMain, RefusedEntriesShowTheirReasonAndChangeNothing)
{
    AddThreeAtDifferentHeights();
    // Snapshot of the document's bytes; comparing it at the end also catches changes that none of
    // the fields checked here would show.
    const QByteArray before = SectionBytes(*Doc);

    FrameType(Frame->Ed_Name(), QStringLiteral("  "));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Missing name of speaker")});
    Frame->Ed_Info()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(MessageTexts().size(), 2) << "leaving the invalid entry tells again";
    Frame->Inspector_ShowSelection();

    FrameType(NEd(spm_ElecAtt), QStringLiteral("-500"));
    ASSERT_EQ(MessageTexts().size(), 3);
    EXPECT_TRUE(MessageTexts().last().contains(QStringLiteral("-40"))) << "names the product's range";
    EXPECT_EQ(NEd(spm_ElecAtt)->text(), QStringLiteral("-500")) << "the entry stays to be corrected";
    // Puts the systems' values back before the focus moves on. An invalid entry still in an edit
    // is reported again on leaving, as happened with the name, and would spoil the message count.
    Frame->Inspector_ShowSelection();

    // Stands for a running calculation. Set only around the typing, because it's a global that
    // later tests would see too.
    IsCalculating = true;
    FrameType(NEd(spm_PosZ), QStringLiteral("9"));
    IsCalculating = false;
    ASSERT_EQ(MessageTexts().size(), 4);
    EXPECT_EQ(MessageTexts().last(), ResStr(AppStr::SInspMapRunning));
    EXPECT_TRUE(FrameIsYellow(NEd(spm_PosZ))) << "the field shows the systems again";

    EXPECT_EQ(SectionBytes(*Doc), before);
    EXPECT_TRUE(Services.Posts.empty());
}

TEST_F(KP_FrameMain, ClickedBoxesAndChosenEntriesGoIntoEverySelectedSystem)
{
    TKPGroupSpeakers* zone = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
    zone->Set_NameStr(QStringLiteral("Balcony"));
    AddThreeAtDifferentHeights();
    TKPElectronicsRec e = Doc->Get_System(0)->Get_Electronics();
    // One muted system out of three puts the box into the partially checked state.
    e.Mute = true;
    Doc->Get_System(0)->Set_Electronics(e);
    Frame->Inspector_ShowSelection();
    ASSERT_EQ(Frame->Check_Mute()->checkState(), Qt::PartiallyChecked);

    Frame->Check_Mute()->click();
    // The new state is read from the box, so the check holds whichever way the click resolves the
    // mixed state; what counts is that all three systems follow.
    const bool muted = Frame->Check_Mute()->isChecked();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Doc->Get_System(i)->Get_IsSystemMute(), muted) << i;
    EXPECT_FALSE(Frame->Check_Mute()->isTristate());

    const int balcony = Frame->Combo_Group()->findText(QStringLiteral("Balcony"));
    ASSERT_GT(balcony, 0);
    Frame->Combo_Group()->setCurrentIndex(balcony);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the signal
    // is sent by hand.
    Q_EMIT Frame->Combo_Group()->activated(balcony);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Doc->Get_System(i)->Get_GroupID(), nullptr);
        EXPECT_EQ(Doc->Get_System(i)->Get_GroupID()->ID, zone->Get_ID());
    }

    const int yellow = Frame->Combo_Color()->findText(QStringLiteral("Yellow"));
    Frame->Combo_Color()->setCurrentIndex(yellow);
    Q_EMIT Frame->Combo_Color()->activated(yellow);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Doc->Get_System(i)->Get_Color(), 0x00FFFFu);
    Shot("SidePanel_Inspector_Chosen");
    Frame->Combo_Color()->showPopup();
    // Lets the popup appear and paint before it's captured; it is a window of its own, reached
    // through the view.
    QCoreApplication::processEvents();
    Screenshot(Frame->Combo_Color()->view()->window(), QStringLiteral("SidePanel_Inspector_ColourList"));
    Frame->Combo_Color()->hidePopup();
}

TEST_F(KP_FrameMain, TheEditButtonAsksTheCommandObject)
{
    int edits = 0;
    bool allowed = false;
    Frame->OnCanEditSpeaker = [&] { return allowed; };
    Frame->OnEditSpeaker = [&] { ++edits; };
    Add("P12", "A", {1, 1, 1});
    Frame->Inspector_ShowSelection();
    // The button is clickable for one selected system, but the permission is asked at the moment
    // of the click: changing allowed is enough, without refreshing the panel.
    Frame->Button_Edit_Speaker()->click();
    EXPECT_EQ(edits, 0);
    allowed = true;
    Frame->Button_Edit_Speaker()->click();
    EXPECT_EQ(edits, 1);

    Doc->UnSelectAll();
    Frame->Inspector_ShowSelection();
    EXPECT_FALSE(NEd(spm_PosX)->isEnabled());
    EXPECT_FALSE(Frame->Button_Edit_Speaker()->isEnabled());
    EXPECT_TRUE(NEd(spm_PosX)->text().isEmpty());
}

// ---------------------------------------------------------------- the two lists

TEST_F(KP_FrameMain, TheProductListOffersTheProductsOfEachListType)
{
    Frame->PageControl()->setCurrentIndex(0);
    TKPImageList series(130, 40), products(100, 40);
    SetProgramFilePathOverride(AppTestProgramPath());
    Frame->Setup_ImageLists(series, products);
    SetProgramFilePathOverride(QString());
    EXPECT_GT(series.Count(), 0);
    Frame->Setup_SpeakerListbox();
    QListWidget* list = Frame->ListBox_Prototypes();
    // Kept for the end, where the fallback to the first list type must bring back the same number
    // of products.
    const int orva1 = list->count();
    ASSERT_GT(orva1, 0);
    ASSERT_EQ(Frame->TabControl_Proto()->count(), 5);
    EXPECT_EQ(Frame->TabControl_Proto()->tabText(2), QStringLiteral("Tesmar 1"));
    EXPECT_EQ(Frame->Get_SelPrototypeFromListbox(), nullptr);
    list->setCurrentRow(0);
    TKPPrototype* first = Frame->Get_SelPrototypeFromListbox();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Get_SpeakerListShowType(), slst_Orva1);
    Shot("SidePanel_Systems");

    // a right click below the last item clears the selection
    FrameClick(list->viewport(), QPoint(10, list->viewport()->height() - 2), Qt::RightButton);
    // The click landed two pixels above the lower edge. In a long list that spot is covered by an
    // item, so an empty selection is only expected when the last item ends above it.
    if (list->visualItemRect(list->item(list->count() - 1)).bottom() < list->viewport()->height() - 2) {
        EXPECT_EQ(Frame->Get_SelPrototypeFromListbox(), nullptr);
    }
    // a right click on an item selects it
    FrameClick(list->viewport(), list->visualItemRect(list->item(0)).center(), Qt::RightButton);
    EXPECT_EQ(Frame->Get_SelPrototypeFromListbox(), first);

    // a double click asks the main window to add the product
    const QPoint at = list->visualItemRect(list->item(0)).center();
    FrameClick(list->viewport(), at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dbl);
    // Messages posted to the main window arrive only once events are processed. Exactly one is
    // expected, which also shows that the earlier single and right clicks sent none.
    QCoreApplication::processEvents();
    EXPECT_EQ(MainWindow.Msgs, std::vector<uint32_t>{0x8027});

    // Tab positions equal the values of the list type, so the enum serves as index.
    Frame->TabControl_Proto()->setCurrentIndex(slst_Orva2);
    EXPECT_EQ(Frame->Get_SpeakerListShowType(), slst_Orva2);
    ASSERT_GT(list->count(), 0);
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentRow(i);
        ASSERT_NE(Frame->Get_SelPrototypeFromListbox(), nullptr);
        EXPECT_EQ(Frame->Get_SelPrototypeFromListbox()->Get_SpeakerListShowType(), slst_Orva2);
    }

    // the list types the catalogue lists nothing under show no tab, and a
    // project's list type without products gives way to the first one
    for (TKPSpeakerListShowTypes t : {slst_Tesmar1, slst_Tesmar2, slst_Dev})
        EXPECT_FALSE(Frame->TabControl_Proto()->isTabVisible(t)) << t;
    for (TKPSpeakerListShowTypes t : {slst_Orva1, slst_Orva2}) EXPECT_TRUE(Frame->TabControl_Proto()->isTabVisible(t)) << t;
    Frame->Set_SpeakerListShowType(slst_Tesmar1);
    Frame->Setup_SpeakerListbox();
    EXPECT_EQ(Frame->Get_SpeakerListShowType(), slst_Orva1);
    EXPECT_EQ(list->count(), orva1);
}

TEST_F(KP_FrameMain, TheEquipmentListShowsEveryLineOfTheProject)
{
    Add("P12", "A", {1, 1, 1});
    Add("P12", "B", {3, 1, 1});
    Add("LynK12", "Main L", {4, 0, 8});
    // The list is expected to match after this call alone; no method of the panel is called to
    // refresh it.
    Doc->EquipmentList_Update();
    const TKPEquipmentRecords& records = Doc->Get_EquipmentRecords();
    ASSERT_GT(records.Count(), 1);
    QListWidget* list = Frame->ListBox_Equipment();
    EXPECT_EQ(list->count(), records.Count());
    Frame->PageControl()->setCurrentIndex(1);
    list->setFocus();
    EXPECT_TRUE(Frame->Can_Edit_Copy());
    Shot("SidePanel_Equipment");
    Frame->NewProject();
    EXPECT_EQ(list->count(), 0);
}
