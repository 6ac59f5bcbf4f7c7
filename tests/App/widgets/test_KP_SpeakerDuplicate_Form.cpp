// "Duplicate Speaker-System" and "Restore Speaker" under Xvfb on a project
// of the shipped catalogue: offset copies placed and numbered, a copy onto
// an existing system refused, a double click on a mirror page, the inputs
// remembered for the next use, and the alternatives offered for restoring.

#include "../AppTestUtils.h"
#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "Screenshot.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_SpeakerDuplicate_Form.h"
#include "KP_System_Base.h"
#include "KP_Systems_AltBase.h"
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

class KP_SpeakerDuplicate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        HeadlessMsgBox::Clear();
        Doc = NewTestDocument(&Services);
        TKPPrototype* proto = Doc->Get_Database().Get_ProtoType(QStringLiteral("LynK12"));
        ASSERT_NE(proto, nullptr);
        for (int i = 0; i < 2; ++i) {
            TKPSystemBase* sys = Doc->Add_System(proto);
            ASSERT_NE(sys, nullptr);
            Doc->Build_Default(proto, nullptr, *sys);
            TKPPosRec pos = sys->Get_Position();
            pos.P = {4.0 + 10 * i, 3, 8};
            pos.A.b = 20;
            sys->Set_Position(pos);
        }
        Doc->Get_System(0)->Set_NameStr(QStringLiteral("Array 5"));
        Selected.Add(Doc->Get_System(0));
    }
    void TearDown() override { HeadlessMsgBox::Clear(); }

    TTestWindowServices Services;
    std::unique_ptr<TKPMain> Doc;
    TList Selected;
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

TEST_F(KP_SpeakerDuplicate, OffsetCopiesArePlacedStepByStepAndNumbered)
{
    TForm_SpeakerDuplicate form(nullptr);
    form.Set_Param(Selected, Doc->Get_Systems());
    EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Array 6"));
    form.Pages()->setCurrentIndex(dupm_Offset);
    form.ClearButton()->click();
    form.OffsetEdit(0)->setText(QStringLiteral("2"));
    form.NumCopiesEdit()->setText(QStringLiteral("3"));
    form.NameEdit()->setText(QStringLiteral("Array 5"));
    form.show();
    Screenshot(&form, QStringLiteral("DuplicateSpeakerSystem"));
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    int32_t numCopies = 0;
    for (int32_t k = 0; k < 3; ++k) {
        TKPSystemBase* copy = Doc->Duplicate_System(*Doc->Get_System(0));
        ASSERT_NE(copy, nullptr);
        form.Get_Param(*copy, k, numCopies);
        EXPECT_EQ(numCopies, 3);
        EXPECT_DOUBLE_EQ(copy->Get_Position().P.x, 4 + 2.0 * (k + 1));
        EXPECT_DOUBLE_EQ(copy->Get_Position().P.y, 3);
        EXPECT_EQ(copy->Get_NameStr(), QStringLiteral("Array %1").arg(3 + k)) << "after the two systems";
    }

    TForm_SpeakerDuplicate again(nullptr);
    EXPECT_EQ(again.Pages()->currentIndex(), dupm_Offset) << "the page of the last use";
    EXPECT_EQ(again.OffsetEdit(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(again.NumCopiesEdit()->text(), QStringLiteral("1")) << "one copy on opening";
}

TEST_F(KP_SpeakerDuplicate, CopyOntoASystemIsRefusedWithItsName)
{
    TForm_SpeakerDuplicate form(nullptr);
    form.Set_Param(Selected, Doc->Get_Systems());
    form.Pages()->setCurrentIndex(dupm_Offset);
    form.ClearButton()->click();
    form.show();
    form.OkButton()->click();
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
    EXPECT_DOUBLE_EQ(copy->Get_Position().P.x, -4);
    EXPECT_DOUBLE_EQ(copy->Get_Position().A.b, 160);
}

TEST_F(KP_SpeakerDuplicate, RestoreOffersTheStoredVersionsNewestFirst)
{
    TKPSystemsAltBase alts;
    TKPSystemBase* sys = Doc->Get_System(0);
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
    EXPECT_EQ(chosen, alts.Get_Item(2));
}
