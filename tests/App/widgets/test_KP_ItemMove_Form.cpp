// "Moving Speaker", "Moving Venue Plane" and "Edit Venue Items as" under
// Xvfb, driven as a user would: values typed into the fields, Apply and
// "Undo move" clicked, with a stand-in main window that answers the dialogs'
// messages as the command layer does; a refused entry and a move onto
// another system; the inputs of the last use; the controls each selection
// offers.

#include "../AppTestUtils.h"
#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_ItemMove_Form.h"
#include "KP_System_Base.h"
#include "KP_UndoList.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "Platform/MsgBox.h"
#include "Platform/WinMessages.h"
#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

/// The main window as the dialogs see it: answers their messages as the
/// command layer does, Get_Param for every selected item.
class TMoveFormMainWindow : public QObject
{
public:
    // Holds message number and LPARAM in order of arrival. The tests check the size as well as the
    // entries, so a refused move must leave this empty and two Apply clicks must leave two
    // entries.
    std::vector<std::pair<uint32_t, LPARAM>> Messages;

    // Events that WinMessageOf does not recognise go to QObject. A recognised one is logged, and
    // then the dialog object carried in its WParam is asked for its items until it has none left.
    bool event(QEvent* e) override
    {
        TWinMessageEvent* m = WinMessageOf(e);
        if (m == nullptr) return QObject::event(e);
        // Logged before the WParam is examined, so a message counts even if neither kind of dialog
        // object is found in it.
        Messages.emplace_back(m->Msg(), m->LParam());
        int32_t n = 0;
        // The item count n is unknown until the first Get_Param call fills it in, so the i == 0
        // test forces one pass. With three selected items the passes are 0, 1 and 2. If neither
        // cast matches, n stays 0 and the loop ends after that single pass.
        for (int32_t i = 0; i == 0 || i < n; ++i) {
            if (auto* s = TKPSpeakerMove::FromMessage(m->WParam())) {
                TKPSystemBase* system = nullptr;
                // LPARAM 1 marks an undo and is handed on as the flag; Apply sends 0. The system
                // pointer is only an output here, as the tests read the new places from the
                // document.
                s->Get_Param(system, m->LParam() == 1, i, n);
            } else if (auto* v = TKPVenuePlaneMove::FromMessage(m->WParam())) {
                TKPVenueItemBase* item = nullptr;
                v->Get_Param(item, m->LParam() == 1, i, n);
            }
        }
        return true;
    }
};

// Sends press and release straight to the widget, so both are handled before the function returns.
// A line edit inserts aText, while keys such as Delete work through aKey alone and leave the text
// empty.
void MoveFormKey(QWidget* aWidget, int aKey, const QString& aText = QString())
{
    QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(aWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(aWidget, &release);
}

/// Clicks into the edit and types the text, replacing what it held.
void MoveFormType(QWidget* aEdit, const QString& aText)
{
    // The click lands just inside the left edge at half height. It is sent as a real mouse press
    // because a click into a field is what enables "Undo move", which setText or key events alone
    // would not show.
    const QPoint at(5, aEdit->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, aEdit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(aEdit, &press);
    // On release the set of held buttons is already empty, hence NoButton beside the LeftButton
    // that caused the event.
    QMouseEvent release(QEvent::MouseButtonRelease, at, aEdit->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(aEdit, &release);
    aEdit->setFocus();
    // Selecting must follow the click, because a click places the cursor and drops a selection.
    // Delete then empties the field, so an empty aText simply clears it. The cast is unchecked:
    // callers must pass a QLineEdit.
    static_cast<QLineEdit*>(aEdit)->selectAll();
    MoveFormKey(aEdit, Qt::Key_Delete);
    // For ASCII letters the Qt key code equals the upper-case character, so 'a' is sent as
    // Qt::Key_A with the text "a". Other characters have no such code and travel as key 0 with
    // their text.
    for (QChar c : aText) MoveFormKey(aEdit, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, QString(c));
}

// Runs the pending events so that the dialogs' messages reach Main. Call it after a button click
// and before looking at Messages or at the positions, which change only when Main answers.
void MoveFormDeliver() { QCoreApplication::processEvents(); }

/// The dialog as the user has it in front of them: exposed and the active
/// window (its focus frame shown), whatever window a test before showed.
bool MoveFormExposed(QWidget* aWidget)
{
    // A widget is visible as soon as show() returns, but its region can still be empty, so both
    // are polled while events run in slices of up to 20 ms. Activation is tried only once this has
    // succeeded.
    const bool exposed = WaitUntil([&] { return aWidget->isVisible() && !aWidget->visibleRegion().isEmpty(); },
                                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
    return exposed && ActivateForShot(aWidget);
}

// Each test starts with a fresh document of three named speakers, empty undo lists and an empty
// message box log. The dialogs work on these speakers and report to Main, whose log and the
// document's positions are then checked.
class KP_ItemMoveForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        // The message box log and the undo lists outlive a single test, so they are emptied here
        // as well as in TearDown; the tests count their entries exactly.
        HeadlessMsgBox::Clear();
        Clear_UndoLists();
        Doc = NewTestDocument(&Services);
        TKPPrototype* proto = Doc->Get_Database().Get_ProtoType(QStringLiteral("LynK12"));
        ASSERT_NE(proto, nullptr);
        const char* names[3] = {"Left hang", "Right hang", "Centre fill"};
        // The places are chosen for the tests: left and right differ only by 12 in y, so an offset
        // of 12 puts one onto the other, and the mean of all three is (8/3, 0) in the plane.
        const T3Vector at[3] = {{2, -6, 9}, {2, 6, 9}, {4, 0, 3}};
        for (int i = 0; i < 3; ++i) {
            TKPSystemBase* sys = Doc->Add_System(proto);
            ASSERT_NE(sys, nullptr);
            Doc->Build_Default(proto, nullptr, *sys);
            sys->Set_NameStr(QString::fromLatin1(names[i]));
            TKPPosRec pos = sys->Get_Position();
            pos.P = at[i];
            // A starting angle other than zero shows whether a turn is added to it (10 + 90 = 100)
            // or replaces it.
            pos.A.b = 10;
            sys->Set_Position(pos);
        }
    }
    void TearDown() override
    {
        HeadlessMsgBox::Clear();
        Clear_UndoLists();
    }

    // Declared before Doc, which is given its address: members are destroyed in reverse order, so
    // the document goes first.
    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    TMoveFormMainWindow Main;
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

// Follows one speaker through two Apply clicks, an undo, another Apply and Close, then through the
// undo list. The rule under test is that each Apply starts from the place the speaker had when the
// dialog opened.
TEST_F(KP_ItemMoveForm, SpeakerMovesFromItsPlaceAtOpeningAndComesBack)
{
    TKPSystemBase* left = Doc->Get_System(0);
    TList sel;
    sel.Add(left);
    {
        TForm_SpeakerMove form(nullptr);
        // This dialog is shown without the modal call, so the test names the receiver of its
        // messages itself.
        form.Set_MessageTarget(&Main);
        form.Set_Param(left, sel, Doc->Get_Systems());
        form.show();
        ASSERT_TRUE(MoveFormExposed(&form));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Moving Speaker"));
        EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Left hang"));
        EXPECT_TRUE(form.NameEdit()->isEnabled());
        EXPECT_FALSE(form.ProductLabel()->text().isEmpty());
        EXPECT_FALSE(form.AboutCenterBox()->isVisible()) << "one system";
        EXPECT_FALSE(form.UndoButton()->isEnabled());

        // from empty fields and the box unchecked, whatever an earlier use left in them
        form.ClearButton()->click();
        form.SpeakerAngleBox()->setChecked(false);
        MoveFormType(form.OffsetEdit(0), QStringLiteral("1"));
        EXPECT_TRUE(form.UndoButton()->isEnabled()) << "a click into a field";
        MoveFormType(form.AngleEdit(), QStringLiteral("90"));
        // A click toggles the box, so it ends checked only because it was unchecked above.
        form.SpeakerAngleBox()->click();
        MoveFormType(form.NameEdit(), QStringLiteral("Left main"));
        Screenshot(&form, QStringLiteral("MovingSpeaker"));
        form.ApplyButton()->click();
        // The second click must change nothing. If it started from the moved place (6, 3), the
        // shift would give (7, 3) and the turn (-3, 7).
        form.ApplyButton()->click();
        MoveFormDeliver();
        ASSERT_EQ(Main.Messages.size(), 2u);
        // Apply and undo use the same message number; only the LPARAM tells them apart, 0 here and
        // 1 after the undo click below.
        EXPECT_EQ(Main.Messages[0], std::make_pair(uint32_t(0x8026), LPARAM(0)));
        // (2, -6) shifted to (3, -6), turned by 90: (6, 3); twice the same
        const TKPPosRec moved = left->Get_Position();
        EXPECT_NEAR(moved.P.x, 6, 1e-9);
        EXPECT_NEAR(moved.P.y, 3, 1e-9);
        EXPECT_DOUBLE_EQ(moved.P.z, 9);
        // The turn of 90 is added to the speaker's own 10 only because the angle box is checked;
        // the group test leaves it unchecked.
        EXPECT_DOUBLE_EQ(moved.A.b, 100);
        EXPECT_EQ(left->Get_NameStr(), QStringLiteral("Left main"));

        // One undo takes back both Apply clicks, as the place restored is the one at opening.
        form.UndoButton()->click();
        MoveFormDeliver();
        ASSERT_EQ(Main.Messages.size(), 3u);
        EXPECT_EQ(Main.Messages[2], std::make_pair(uint32_t(0x8026), LPARAM(1)));
        EXPECT_DOUBLE_EQ(left->Get_Position().P.x, 2);
        EXPECT_DOUBLE_EQ(left->Get_Position().P.y, -6);
        EXPECT_DOUBLE_EQ(left->Get_Position().A.b, 10);

        // Moves the speaker once more so that Close finds it away from its first place; only then
        // is there something to keep for the undo list.
        form.ApplyButton()->click();
        MoveFormDeliver();
        form.CloseButton()->click();
    }
    TKPUndoList* undo = Get_UndoList(1);
    // One record in all, although Apply was clicked three times: the moves within one use of the
    // dialog count as one step.
    ASSERT_EQ(undo->Get_RecordCount(), 1) << "Close after a move keeps the place at opening";
    TList systems;
    systems.Add(left);
    // Restoring needs the list of systems to put back. The last Apply left x at 6, so reading 2
    // afterwards shows that the record holds the place at opening.
    ASSERT_TRUE(undo->UndoToRestorePositions(systems));
    EXPECT_DOUBLE_EQ(left->Get_Position().P.x, 2);

    // the inputs come back at the next opening
    TForm_SpeakerMove again(nullptr);
    // This is a new object, so texts found in it must have been kept outside the first form. It is
    // never shown and applies nothing, hence no message target.
    again.Set_Param(left, sel, Doc->Get_Systems());
    EXPECT_EQ(again.OffsetEdit(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(again.AngleEdit()->text(), QStringLiteral("90"));
    EXPECT_TRUE(again.SpeakerAngleBox()->isChecked());
    again.ClearButton()->click();
    for (int a = 0; a < 3; ++a) EXPECT_TRUE(again.OffsetEdit(a)->text().isEmpty());
    EXPECT_TRUE(again.AngleEdit()->text().isEmpty());
}

// Covers two refusals, a target place already taken and a text that is no number. In both cases no
// message may reach Main, so the check has to happen before the dialog sends anything.
TEST_F(KP_ItemMoveForm, SpeakerMoveRefusesAnotherSystemsPlaceAndABadNumber)
{
    TKPSystemBase* left = Doc->Get_System(0);
    TList sel;
    sel.Add(left);
    TForm_SpeakerMove form(nullptr);
    form.Set_MessageTarget(&Main);
    form.Set_Param(left, sel, Doc->Get_Systems());
    // Inputs of an earlier use come back in Set_Param, so they are cleared after it; a leftover x
    // offset or angle would make the speaker miss the occupied place.
    form.ClearButton()->click();
    form.show();
    ASSERT_TRUE(MoveFormExposed(&form));
    // From (2, -6, 9) an offset of 12 in y leads to (2, 6, 9), exactly where "Right hang" stands.
    MoveFormType(form.OffsetEdit(1), QStringLiteral("12"));
    form.ApplyButton()->click();
    MoveFormDeliver();
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("The new speaker would coincide with another system "
                                                           "(Right hang)\r\nPlease check offset parameters."));
    EXPECT_TRUE(Main.Messages.empty());
    EXPECT_DOUBLE_EQ(left->Get_Position().P.y, -6);

    bool errorShown = false;
    // Registered before the click that opens the window. The active modal widget may still be the
    // dialog itself, which is passed over so that only the information window gets closed.
    WhenModalShows(
        [&](QWidget* info) {
            if (info == &form) return false;
            errorShown = true;
            info->close();
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
    // setText puts the letters in without key events, so the test does not depend on which keys
    // the edit accepts.
    form.OffsetEdit(1)->setText(QStringLiteral("abc"));
    form.ApplyButton()->click();
    // The flag is set from a callback that runs during event processing, so events must be pumped
    // here before the result can be judged.
    EXPECT_TRUE(
        WaitUntil([&] { return errorShown; }, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    MoveFormDeliver();
    EXPECT_TRUE(Main.Messages.empty()) << "nothing moves on a refused entry";
}

// With several speakers selected the dialog offers the turn about their centre and locks the name,
// since one name cannot serve them all.
TEST_F(KP_ItemMoveForm, SeveralSpeakersTurnAboutTheirCentre)
{
    TList sel;
    for (int i = 0; i < 3; ++i) sel.Add(Doc->Get_System(i));
    TForm_SpeakerMove form(nullptr);
    form.Set_MessageTarget(&Main);
    form.Set_Param(Doc->Get_System(0), sel, Doc->Get_Systems());
    form.ClearButton()->click();
    form.show();
    ASSERT_TRUE(MoveFormExposed(&form));
    EXPECT_FALSE(form.NameEdit()->isEnabled());
    EXPECT_TRUE(form.NameEdit()->text().isEmpty());
    EXPECT_TRUE(form.AboutCenterBox()->isVisible());
    // the group turns, the speakers keep their own angles (an earlier use may have checked the box)
    form.SpeakerAngleBox()->setChecked(false);
    MoveFormType(form.AngleEdit(), QStringLiteral("180"));
    // Toggles the box, which must end up checked: the x expected below holds only for a turn about
    // the mean.
    form.AboutCenterBox()->click();
    Screenshot(&form, QStringLiteral("MovingSpeakerGroup"));
    form.ApplyButton()->click();
    MoveFormDeliver();
    // about the mean (8/3, 0): the left hang goes where the right one stood, mirrored through the centre
    EXPECT_NEAR(Doc->Get_System(0)->Get_Position().P.x, 2 * 8.0 / 3 - 2, 1e-9);
    // A turn about the origin would give y = 6 too. It is x that tells the two apart: 2 * 8/3 - 2
    // = 10/3 about the mean, but -2 about the origin.
    EXPECT_NEAR(Doc->Get_System(0)->Get_Position().P.y, 6, 1e-9);
    EXPECT_EQ(Doc->Get_System(0)->Get_NameStr(), QStringLiteral("Left hang"));
}

// Opens the dialog first for a wall and then for a polygon, to compare the audience types and
// fields offered. The second form also shows what is remembered from the first: its position and
// the offset, but not the rotation.
TEST_F(KP_ItemMoveForm, VenuePlaneDialogOffersWhatTheSelectionAllows)
{
    TObjListOf<TKPVenueItemBase> items;
    auto* wall = items.AddNew<TKPVenueItemWall>(T3Vector{20, 0, 0}, kpa_Surface, 1, QStringLiteral("Back wall"));
    TKPVenueWallParamsRec w = wall->Get_WallParams();
    // The parameters are changed in a copy and written back. A rotation of 90 gives the field a
    // value to show and the undo a value to restore.
    w.Rot = 90;
    wall->Set_WallParams(w);
    wall->Setup(false);
    auto* poly = items.AddNew<TKPVenueItemPoly>(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
                                                kpa_Standing, 1, QStringLiteral("Floor"), false);
    {
        // The block ends the first form before the second is built, so what the second one shows
        // has outlived the first.
        TList sel;
        sel.Add(wall);
        TForm_VenuePlane_Move form(nullptr);
        form.Set_MessageTarget(&Main);
        form.Set_Param(wall, sel, items);
        form.ClearButton()->click();
        form.show();
        ASSERT_TRUE(MoveFormExposed(&form));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Moving Venue Plane"));
        const TKTComboItems& audience = form.AudienceCombo()->Items();
        ASSERT_EQ(audience.Count(), 3) << "a wall: no audience, surface and disabled";
        EXPECT_EQ(AudienceTypeComboValue(audience), kpa_Surface);
        EXPECT_EQ(form.RotzEdit()->text(), QStringLiteral("90"));
        EXPECT_FALSE(form.RotxEdit()->isEnabled());
        EXPECT_FALSE(form.InvertBox()->isEnabled()) << "no polygon selected";
        MoveFormType(form.OffsetEdit(2), QStringLiteral("0.5"));
        MoveFormType(form.RotzEdit(), QStringLiteral("45"));
        // The row is looked up by its value, because the list is shorter for a wall and a fixed
        // row number would depend on the selection.
        form.AudienceCombo()->setCurrentIndex(audience.IndexOfObject(kpa_Disabled));
        Screenshot(&form, QStringLiteral("MovingVenuePlane"));
        form.ApplyButton()->click();
        MoveFormDeliver();
        ASSERT_EQ(Main.Messages.size(), 1u);
        EXPECT_EQ(Main.Messages[0], std::make_pair(uint32_t(0x801E), LPARAM(0)));
        // The offset is relative, 0 + 0.5, whereas the rotation is absolute: 45 typed over 90
        // gives 45 and not 135.
        EXPECT_DOUBLE_EQ(wall->Get_WallParams().Pos.z, 0.5);
        EXPECT_DOUBLE_EQ(wall->Get_WallParams().Rot, 45);
        EXPECT_EQ(wall->Get_AudienceType(), kpa_Disabled);
        form.UndoButton()->click();
        MoveFormDeliver();
        EXPECT_DOUBLE_EQ(wall->Get_WallParams().Pos.z, 0);
        EXPECT_DOUBLE_EQ(wall->Get_WallParams().Rot, 90) << "the rotation comes back too";
        // An unusual place, set just before the form is destroyed, so that finding it again in the
        // next form cannot be chance.
        form.move(150, 120);
    }
    TList sel;
    sel.Add(poly);
    TForm_VenuePlane_Move form(nullptr);
    form.Set_MessageTarget(&Main);
    form.Set_Param(poly, sel, items);
    EXPECT_EQ(form.pos(), QPoint(150, 120)) << "where it was closed";
    EXPECT_EQ(form.AudienceCombo()->Items().Count(), 5);
    // The 45 typed for the wall does not come back, since the rotation field describes the current
    // selection; a polygon leaves it empty.
    EXPECT_TRUE(form.RotzEdit()->text().isEmpty());
    EXPECT_TRUE(form.RotxEdit()->isEnabled());
    EXPECT_TRUE(form.InvertBox()->isEnabled());
    EXPECT_EQ(form.OffsetEdit(2)->text(), QStringLiteral("0.5")) << "remembered";
}

// Each case opens the modal chooser for one kind of plane, checks which buttons it offers and
// presses one. The polygon button is expected for all of them.
TEST_F(KP_ItemMoveForm, EditAsOffersTheEditorsOfThePlaneKind)
{
    struct Case
    {
        TKPVenueItemTypes type;
        // Whether the quad and the wall button are expected to be visible for this type.
        bool quad, wall;
        int choose;   // 0 quad, 1 polygon, 2 wall, -1 ESC
        TKPVenueItemTypes result;
    };
    const Case cases[] = {
        {vit_Wall, false, true, 2, vit_Wall},
        {vit_Quad, true, false, 1, vit_Polygon},
        {vit_Polygon, true, false, 0, vit_Quad},
        {vit_Polygon, true, false, -1, vit_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Must be set up before Execute_EditAsDialog, which does not return until the dialog is
        // closed; the checks and the click run from inside that call.
        WhenModalShows(
            [&](QWidget* w) {
                auto* form = qobject_cast<TForm_VenuePlane_EditAs*>(w);
                // False means the dialog is not ready yet, either because another window is active
                // or because it is not shown.
                if (form == nullptr || !form->isVisible()) return false;
                EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit Venue Items as"));
                EXPECT_EQ(form->QuadButton()->isVisible(), c.quad);
                EXPECT_TRUE(form->PolygonButton()->isVisible());
                EXPECT_EQ(form->WallButton()->isVisible(), c.wall);
                if (c.type == vit_Wall) Screenshot(form, QStringLiteral("EditVenueItemsAsWall"));
                if (c.type == vit_Quad) Screenshot(form, QStringLiteral("EditVenueItemsAsQuad"));
                // The order has to match the numbers in Case::choose; ESC is negative and
                // therefore never used as an index.
                QPushButton* buttons[3] = {form->QuadButton(), form->PolygonButton(), form->WallButton()};
                (c.choose < 0 ? form->EscButton() : buttons[c.choose])->click();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        EXPECT_EQ(Execute_EditAsDialog(c.type), c.result);
    }
}

// Runs the dialog through its modal entry point, where the test sets no message target on the
// form: the messages must find the object registered as main window.
TEST_F(KP_ItemMoveForm, TheModalDialogPostsToTheMainWindow)
{
    SetMainWindowObject(&Main);
    TKPSystemBase* fill = Doc->Get_System(2);
    TList sel;
    sel.Add(fill);
    WhenModalShows(
        [&](QWidget* w) {
            auto* form = qobject_cast<TForm_SpeakerMove*>(w);
            if (form == nullptr || !form->isVisible()) return false;
            // Fields may hold inputs kept from an earlier use, and any x or y offset or angle
            // would move the speaker as well.
            form->ClearButton()->click();
            MoveFormType(form->OffsetEdit(2), QStringLiteral("2.5"));
            form->ApplyButton()->click();
            QCoreApplication::processEvents();   // the command layer answers while the dialog is open
            // Height 3 plus the offset of 2.5. Reading it here, before Close, shows that the move
            // takes effect while the modal call is still running.
            EXPECT_DOUBLE_EQ(fill->Get_Position().P.z, 5.5);
            form->CloseButton()->click();
            return true;
        },
        [] { return QApplication::activeModalWidget(); });
    Execute_SpeakerMoveDialog(fill, sel, Doc->Get_Systems());
    // Main is a member of the fixture and dies with it, so the registered pointer must not outlast
    // the test.
    SetMainWindowObject(nullptr);
    ASSERT_EQ(Main.Messages.size(), 1u);
    EXPECT_EQ(Main.Messages[0].first, 0x8026u);
    EXPECT_EQ(Get_UndoList(1)->Get_RecordCount(), 1);
}
