// The commands' dialogs as the program shows them, under Xvfb: the command
// object over the dialog binding, its dialogs driven as a user would
// (duplicating systems and planes with offset copies, restoring a chosen
// earlier product, editing a plane as another kind, choosing which kind of a
// mixed selection to delete).

#include "../ExeTestUtils.h"
#include "GlobalGuard.h"
#include "ModalWindow.h"
#include "TestApp.h"

#include "KP_DialogServicesWidgets.h"
#include "KP_DuplicateCopies.h"
#include "KP_ItemMove_Form.h"
#include "KP_SmallDialogs_Form.h"
#include "KP_SpeakerDuplicate_Form.h"
#include "KP_VenueItemQuad.h"
#include "WI_CtrlsWidgets.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Runs the command object's edit commands against real dialogs and checks what they leave in the
// document. A test arms WhenModalShows with a callback, then calls an Execute_ method; the
// callback returns false until the expected form is visible, then fills it in and closes it.
// Arming has to come before the command, since the checks right after it count on an answered
// dialog. The fixture puts the dialog binding into the command object, while the print test talks
// to a binding of its own.
QWidget* DialogServicesModal() { return QApplication::activeModalWidget(); }

/// The command object over the dialog binding in place of the dialog double.
class KP_DialogServicesWidgets : public TExeTestBase
{
protected:
    void SetUp() override
    {
        // The application object has to exist before the first widget, and the base SetUp has to
        // run before Exe is made, which dereferences Doc.
        EnsureTestApp<QApplication>();
        TExeTestBase::SetUp();
        // Replaces the inherited command object, so that its dialogs come from Shown while Doc,
        // Windows and MainForm stay those of the base.
        Exe = std::make_unique<TKPExe>(*Doc, Windows, MainForm, Shown);
    }

    TKPDialogServicesWidgets Shown{nullptr};
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

TEST_F(KP_DialogServicesWidgets, DuplicateMakesTheCopiesTheUserAsksFor)
{
    // Starts at y = 2; an offset of 3 with two copies gives 2 + 3 = 5 and 5 + 3 = 8, each copy one
    // step beyond the one before. x stays 1 because only the y offset is filled in after the
    // clear.
    TKPSystemBase* sys = Add("Sim_PPoint", {1, 2, 1});
    sys->Set_IsSelected(true);
    WhenModalShows(
        [](QWidget* w) {
            auto* form = qobject_cast<TForm_SpeakerDuplicate*>(w);
            if (form == nullptr || !form->isVisible()) return false;
            form->Pages()->setCurrentIndex(dupm_Offset);
            form->ClearButton()->click();
            form->OffsetEdit(1)->setText(QStringLiteral("3"));
            form->NumCopiesEdit()->setText(QStringLiteral("2"));
            form->OkButton()->click();
            return true;
        },
        DialogServicesModal);
    Exe->Execute_Edit_Duplicate();
    ASSERT_EQ(Doc->Get_NumSystems(), 3);
    EXPECT_DOUBLE_EQ(Doc->Get_System(1)->Get_Position().P.y, 5);
    EXPECT_DOUBLE_EQ(Doc->Get_System(2)->Get_Position().P.y, 8);
    EXPECT_DOUBLE_EQ(Doc->Get_System(2)->Get_Position().P.x, 1);
}

TEST_F(KP_DialogServicesWidgets, RestoreBringsBackTheVersionChosen)
{
    TKPSystemBase* sys = Add("Sim_PPoint", {1, 2, 1});
    for (const char* name : {"First", "Second"}) {
        sys->Set_NameStr(QString::fromLatin1(name));
        // Stores the system under the name it has right now; later renames don't reach the stored
        // version, which is why "First" can still be found after the live system is called "Now".
        sys->Get_SystemsAltBase().Add_System(sys);
    }
    sys->Set_NameStr(QStringLiteral("Now"));
    WhenModalShows(
        [](QWidget* w) {
            auto* form = qobject_cast<TForm_SpeakerRestore*>(w);
            if (form == nullptr || !form->isVisible()) return false;
            EXPECT_EQ(form->List()->count(), 2);
            form->List()->setCurrentRow(1);   // newest first: "First"
            form->accept();
            return true;
        },
        DialogServicesModal);
    Exe->Execute_Speakers_Restore();
    // The chosen version takes the place of the live system instead of joining it, so the count
    // stays at one.
    ASSERT_EQ(Doc->Get_NumSystems(), 1);
    EXPECT_EQ(Doc->Get_System(0)->Get_NameStr(), QStringLiteral("First"));
    EXPECT_EQ(Doc->Get_System(0)->Get_Position().P, T3Vector(1, 2, 1));
}

TEST_F(KP_DialogServicesWidgets, DeleteAsksWhichKindOfAMixedSelectionGoes)
{
    TKPSystemBase* sys = Add("Sim_PPoint", {1, 2, 1});
    sys->Set_IsSelected(true);
    Doc->Get_Venue().Add_NewVenueItem_Quad(nullptr, 0, true);
    WhenModalShows(
        [](QWidget* w) {
            auto* form = qobject_cast<TForm_Deleting*>(w);
            if (form == nullptr || !form->isVisible()) return false;
            // Button 0 stands for the systems here: afterwards no system is left and the one plane
            // is still there.
            form->GroupButton(0)->click();
            return true;
        },
        DialogServicesModal);
    Exe->Execute_Edit_Delete(TKPItemSet());
    EXPECT_EQ(Doc->Get_NumSystems(), 0);
    EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 1);
}

TEST_F(KP_DialogServicesWidgets, APlaneIsDuplicatedAndEditedAsAnotherKind)
{
    TKPVenueItemBase* quad = Doc->Get_Venue().Add_NewVenueItem_Quad(nullptr, 0, true);
    ASSERT_TRUE(quad->IsTrapezoidal());
    WhenModalShows(
        [](QWidget* w) {
            auto* form = qobject_cast<TForm_VenueDuplicate*>(w);
            if (form == nullptr || !form->isVisible()) return false;
            form->Pages()->setCurrentIndex(dupm_Offset);
            form->ClearButton()->click();
            form->OffsetEdit(0)->setText(QStringLiteral("30"));
            form->OkButton()->click();
            return true;
        },
        DialogServicesModal);
    Exe->Execute_Edit_Duplicate();
    ASSERT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 2);
    // Two planes exist but one notification is expected: the first was put straight into the
    // venue, only the duplicate came through the command.
    EXPECT_EQ(Windows.Count("VenuePlanes_Add_VenueItem"), 1);

    // the copy, selected now, edited as a polygon: it becomes one in its place
    TKPVenueItemBase* copy = Doc->Get_Venue().Get_VenueItems().Get(1);
    ASSERT_TRUE(copy->Get_IsSelected());
    WhenModalShows(
        [](QWidget* w) {
            auto* form = qobject_cast<TForm_VenuePlane_EditAs*>(w);
            if (form == nullptr || !form->isVisible()) return false;
            form->PolygonButton()->click();
            return true;
        },
        DialogServicesModal);
    Exe->Execute_Edit_EditAs();
    // Item 1 is fetched anew below instead of going through copy, since the edit replaces the
    // item; item 0 must still be the very same pointer.
    ASSERT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 2);
    EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Get(0), quad);
    EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Get(1)->Get_VenueItemType(), vit_Polygon);
    EXPECT_EQ(Windows.Count("VenuePlanes_Replace_VenueItem"), 1);
}

TEST_F(KP_DialogServicesWidgets, ThePreparationWindowStopsThePrintWhileTheMainWindowIsDisabled)
{
    QWidget main;
    main.resize(400, 300);
    main.show();
    TKPDialogServicesWidgets shown(&main);
    std::unique_ptr<TKPPrintProgress> progress = shown.Create_PrintProgress();
    ASSERT_NE(progress, nullptr);
    main.setEnabled(false);
    progress->Show();
    QWidget* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Form_PrintMsg") && w->isVisible()) form = w;
    ASSERT_NE(form, nullptr);
    auto* terminate = form->findChild<QPushButton*>(QStringLiteral("Button_Cancel"));
    ASSERT_NE(terminate, nullptr);
    EXPECT_TRUE(terminate->isEnabled()) << "the button stays usable over the disabled main window";
    EXPECT_TRUE(progress->Update_Progress(0, 3));
    terminate->click();
    // The click is reported through the return value of the next Update_Progress: true means go
    // on, false means stop the print.
    EXPECT_FALSE(progress->Update_Progress(1, 3));
    progress->Hide();
}
