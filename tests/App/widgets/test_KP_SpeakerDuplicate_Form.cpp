// "Duplicate Speaker-System", "Duplicate Venue Item" and "Restore Speaker"
// under Xvfb on a project of the shipped catalogue: offset copies placed and
// numbered, a copy onto an existing system or plane refused, a double click
// on a mirror page, a wall's mirror copy with the name and audience chosen,
// the inputs remembered for the next use, and the alternatives offered for
// restoring.

#include "../AppTestUtils.h"
#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_SpeakerDuplicate_Form.h"
#include "KP_System_Base.h"
#include "KP_Systems_AltBase.h"
#include "KP_Venue.h"
#include "KP_VenueItemWall.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "Platform/MsgBox.h"
#include "WI_CtrlsWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Checks the duplicate and restore dialogs by filling in their widgets, pressing OK and letting
// Get_Param write the outcome onto copies that the test itself has made. The fixture gives each
// test a fresh project with two systems, the first of them in Selected, the list handed to
// Set_Param. Get_Param is called once per copy with an index that counts from 0, and reports the
// number of copies through its last argument. The message box log and the last inputs outlive a
// single form, so the log is cleared around each test and a test that needs a zero offset presses
// Clear first.
class KP_SpeakerDuplicate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        // The log is shared by all tests in the process, and the tests check its exact size, so
        // entries left by an earlier test would break them.
        HeadlessMsgBox::Clear();
        Doc = NewTestDocument(&Services);
        TKPPrototype* proto = Doc->Get_Database().Get_ProtoType(QStringLiteral("LynK12"));
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the systems without checking them again.
        ASSERT_NE(proto, nullptr);
        for (int i = 0; i < 2; ++i) {
            TKPSystemBase* sys = Doc->Add_System(proto);
            ASSERT_NE(sys, nullptr);
            Doc->Build_Default(proto, nullptr, *sys);
            TKPPosRec pos = sys->Get_Position();
            // The systems stand at x = 4 and x = 14 with equal y and z, so an x offset of 10 puts
            // a copy of the first exactly onto the second.
            pos.P = {4.0 + 10 * i, 3, 8};
            pos.A.b = 20;
            sys->Set_Position(pos);
        }
        // The trailing number matters: the form proposes the next one, "Array 6", and the refusal
        // message quotes this name.
        Doc->Get_System(0)->Set_NameStr(QStringLiteral("Array 5"));
        Selected.Add(Doc->Get_System(0));
    }
    void TearDown() override { HeadlessMsgBox::Clear(); }

    // Declared before Doc, which is created with a pointer to it; members are destroyed in reverse
    // order, so Services outlives the document.
    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    TList Selected;
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

// Three copies at a step of 2 must land at x = 6, 8 and 10, each counted from the original and not
// from the copy before. They stay short of the second system at x = 14, so OK is accepted.
TEST_F(KP_SpeakerDuplicate, OffsetCopiesArePlacedStepByStepAndNumbered)
{
    TForm_SpeakerDuplicate form(nullptr);
    form.Set_Param(Selected, Doc->Get_Systems());
    EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Array 6"));
    form.Pages()->setCurrentIndex(dupm_Offset);
    // Clear sets the offsets to zero, which removes values remembered from a form used earlier in
    // the same process; just the x offset is then filled in.
    form.ClearButton()->click();
    form.OffsetEdit(0)->setText(QStringLiteral("2"));
    form.NumCopiesEdit()->setText(QStringLiteral("3"));
    // The name typed is one the project already holds, so numbering has to skip it: index 0 gives
    // "Array 6", index 2 gives "Array 8".
    form.NameEdit()->setText(QStringLiteral("Array 5"));
    form.show();
    Screenshot(&form, QStringLiteral("DuplicateSpeakerSystem"));
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    int32_t numCopies = 0;
    for (int32_t k = 0; k < 3; ++k) {
        // The copy starts at the original's place; Get_Param then moves and names it according to
        // index k.
        TKPSystemBase* copy = Doc->Duplicate_System(*Doc->Get_System(0));
        ASSERT_NE(copy, nullptr);
        form.Get_Param(*copy, k, numCopies);
        EXPECT_EQ(numCopies, 3);
        EXPECT_DOUBLE_EQ(copy->Get_Position().P.x, 4 + 2.0 * (k + 1));
        EXPECT_DOUBLE_EQ(copy->Get_Position().P.y, 3);
        EXPECT_EQ(copy->Get_NameStr(), QStringLiteral("Array %1").arg(6 + k))
            << "numbered on from the name given, past the one the project holds";
    }

    // No Set_Param here: the page and offset must come from what the accepted form left behind,
    // while the number of copies starts again at 1.
    TForm_SpeakerDuplicate again(nullptr);
    EXPECT_EQ(again.Pages()->currentIndex(), dupm_Offset) << "the page of the last use";
    EXPECT_EQ(again.OffsetEdit(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(again.NumCopiesEdit()->text(), QStringLiteral("1")) << "one copy on opening";
}

// Tries three x offsets in one open dialog: 0 hits the original itself, 10 hits the system at x =
// 14, and 5 leads to the free place x = 9 and is accepted.
TEST_F(KP_SpeakerDuplicate, CopyOntoASystemIsRefusedWithItsName)
{
    TForm_SpeakerDuplicate form(nullptr);
    form.Set_Param(Selected, Doc->Get_Systems());
    form.Pages()->setCurrentIndex(dupm_Offset);
    form.ClearButton()->click();
    form.show();
    form.OkButton()->click();
    // The log grows with each refusal, so the first message is entry 0 and the second one entry 1.
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text,
              QStringLiteral("The new speaker would coincide with another system (Array 5)\r\nPlease check "
                             "offset parameters."));
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";

    form.OffsetEdit(0)->setText(QStringLiteral("10"));   // onto the second system
    form.OkButton()->click();
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 2u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[1].Text.contains(Doc->Get_System(1)->Get_NameStr()));
    form.OffsetEdit(0)->setText(QStringLiteral("5"));
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(KP_SpeakerDuplicate, DoubleClickOnAMirrorPictureActsAsOk)
{
    TForm_SpeakerDuplicate form(nullptr);
    form.Set_Param(Selected, Doc->Get_Systems());
    form.Pages()->setCurrentIndex(dupm_FlipY);
    form.show();
    // The event needs a global position from mapToGlobal, so the picture has to be on screen
    // first; the second lambda keeps Qt's events running during the wait.
    ASSERT_TRUE(WaitUntil([&] { return form.PictureOfPage(dupm_FlipY)->isVisible(); },
                          [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    Screenshot(&form, QStringLiteral("DuplicateSpeakerFlipY"));
    QLabel* picture = form.PictureOfPage(dupm_FlipY);
    const QPointF at(20, 20);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(picture, &dbl);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TKPSystemBase* copy = Doc->Duplicate_System(*Doc->Get_System(0));
    int32_t numCopies = 0;
    form.Get_Param(*copy, 0, numCopies);
    EXPECT_EQ(numCopies, 1);
    // Mirroring turns x = 4 into -4 and the angle 20 into 160, which is 180 - 20.
    EXPECT_DOUBLE_EQ(copy->Get_Position().P.x, -4);
    EXPECT_DOUBLE_EQ(copy->Get_Position().A.b, 160);
}

TEST_F(KP_SpeakerDuplicate, RestoreOffersTheStoredVersionsNewestFirst)
{
    TKPSystemsAltBase alts;
    TKPSystemBase* sys = Doc->Get_System(0);
    // Six versions go in but the list shows five, one more than the limit being enough to see it
    // applied.
    for (int i = 1; i <= 6; ++i) {
        sys->Set_NameStr(QStringLiteral("Version %1").arg(i));
        alts.Add_System(sys);
    }
    TForm_SpeakerRestore form(nullptr);
    form.Set_Param(alts);
    ASSERT_EQ(form.List()->count(), 5);
    EXPECT_TRUE(form.List()->item(0)->text().startsWith(QStringLiteral("Version 6")));
    EXPECT_EQ(form.LimitLabel()->text(), QStringLiteral("Max number of restores = 5"));
    form.show();
    Screenshot(&form, QStringLiteral("RestoreSpeaker"));
    form.List()->setCurrentRow(2);
    TKPSystemAlt* chosen = nullptr;
    ASSERT_TRUE(form.Get_Param(chosen));
    // Compares pointers: row 2 of the list must stand for entry 2 of alts, and the form hands back
    // that entry itself, not a copy of it.
    EXPECT_EQ(chosen, alts.Get_Item(2));
}

TEST_F(KP_SpeakerDuplicate, VenueCopiesMirrorAWallAndTakeTheNameAndAudience)
{
    TKPVenue venue;
    TKPVenueItemWall* wall = venue.Add_NewVenueItem_Wall(nullptr, 1, true);
    ASSERT_NE(wall, nullptr);
    wall->Set_NameStr(QStringLiteral("Side wall 1"));
    TKPVenueWallParamsRec w = wall->Get_WallParams();
    // Each value is nonzero or one-sided where the mirror acts, so a part left unmirrored would
    // show: y 4 becomes -4, Rot 30 becomes -30 and the right anchor becomes left.
    w.Pos = {6, 4, 0};
    w.Rot = 30;
    w.Pos_AnchorType = vawt_Right;
    wall->Set_WallParams(w);
    wall->Setup(false);
    TList sel, all;
    sel.Add(wall);
    // The form checks for coincidence against this list. It is a snapshot, so items added to the
    // venue later have to be appended by hand.
    for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i) all.Add(venue.Get_VenueItems().Get(i));

    TForm_VenueDuplicate form(nullptr);
    form.Set_Param(sel, all);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Duplicate Venue Item"));
    EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Side wall 2"));
    EXPECT_TRUE(form.NameEdit()->isEnabled());
    EXPECT_EQ(AudienceTypeComboValue(form.AudienceCombo()->Items()), wall->Get_AudienceType());
    form.Pages()->setCurrentIndex(dupm_FlipX);
    // The spaces around the name are deliberate: the copy must get it trimmed.
    form.NameEdit()->setText(QStringLiteral(" Side wall right "));
    // The row is looked up by the audience value stored with it, so the test does not depend on
    // the order of the entries.
    form.AudienceCombo()->setCurrentIndex(form.AudienceCombo()->Items().IndexOfObject(kpa_Disabled));
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return form.PictureOfPage(dupm_FlipX)->isVisible(); },
                          [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    Screenshot(&form, QStringLiteral("DuplicateVenueItem"));
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TKPVenueItemBase* copy = venue.Duplicate_VenueItem(wall);
    ASSERT_NE(copy, nullptr);
    int32_t numCopies = 0;
    form.Get_Param(*copy, 0, numCopies);
    EXPECT_EQ(numCopies, 1);
    auto* copyWall = dynamic_cast<TKPVenueItemWall*>(copy);
    ASSERT_NE(copyWall, nullptr);
    EXPECT_EQ(copyWall->Get_WallParams().Pos_AnchorType, vawt_Left) << "right-anchored flips to left";
    EXPECT_DOUBLE_EQ(copyWall->Get_WallParams().Pos.y, -4);
    EXPECT_DOUBLE_EQ(copyWall->Get_WallParams().Rot, -30);
    EXPECT_EQ(copy->Get_NameStr(), QStringLiteral("Side wall right"));
    EXPECT_EQ(copy->Get_AudienceType(), kpa_Disabled);

    // a copy onto a standing plane is refused (the plane itself counts)
    TForm_VenueDuplicate offset(nullptr);
    all.Add(copy);
    // The selected wall is also in the full list, so a zero offset collides with the wall itself
    // and the message names "Side wall 1".
    offset.Set_Param(sel, all);
    EXPECT_EQ(offset.Pages()->currentIndex(), dupm_FlipX) << "the page of the last use";
    offset.Pages()->setCurrentIndex(dupm_Offset);
    offset.ClearButton()->click();
    offset.show();
    Screenshot(&offset, QStringLiteral("DuplicateVenueItemOffset"));
    offset.OkButton()->click();
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Text, QStringLiteral("The new venue-item would coincide with another item "
                                                           "(Side wall 1)\r\nPlease check offset parameters."));
    EXPECT_TRUE(offset.isVisible());
    offset.OffsetEdit(0)->setText(QStringLiteral("2"));
    offset.NumCopiesEdit()->setText(QStringLiteral("2"));
    offset.OkButton()->click();
    EXPECT_EQ(offset.result(), QDialog::Accepted);
    for (int32_t k = 0; k < 2; ++k) {
        TKPVenueItemBase* c = venue.Duplicate_VenueItem(wall);
        offset.Get_Param(*c, k, numCopies);
        EXPECT_EQ(numCopies, 2);
        // From x = 6 with a step of 2 the copies come to 8 and 10.
        EXPECT_DOUBLE_EQ(dynamic_cast<TKPVenueItemWall*>(c)->Get_WallParams().Pos.x, 6 + 2.0 * (k + 1));
    }

    // several planes: the copies keep the names the venue gave them
    TForm_VenueDuplicate several(nullptr);
    // With two items selected one name and one audience cannot fit both, so these inputs are
    // disabled and Get_Param must leave the name alone.
    sel.Add(copy);
    several.Set_Param(sel, all);
    EXPECT_FALSE(several.NameEdit()->isEnabled());
    EXPECT_FALSE(several.AudienceCombo()->isEnabled());
    EXPECT_EQ(several.Pages()->currentIndex(), dupm_Offset);
    several.NumCopiesEdit()->setText(QStringLiteral("2"));
    TKPVenueItemBase* second = venue.Duplicate_VenueItem(copy);
    const QString given = second->Get_NameStr();
    // Get_Param reads the inputs without OK having been pressed. Both indexes go to the same item,
    // as the check is on its name and not on its place.
    for (int32_t k = 0; k < 2; ++k) {
        several.Get_Param(*second, k, numCopies);
        EXPECT_EQ(numCopies, 2);
    }
    EXPECT_EQ(second->Get_NameStr(), given);
}
