/*
 * Runs the smaller dialogs the document asks for and supplies the objects it prints with. Many
 * methods just call a free function of the same name, some adding the owner window. The two
 * duplicate dialogs work in two stages: the form is run here, and after OK it lives on inside a
 * small adapter that the caller asks for each copy's placement. For printing, a progress window
 * and a form for each system are made on request and handed over to the caller.
 */
#include "KP_DialogServicesWidgets.h"

#include "KP_Annot_Form.h"
#include "KP_ItemMove_Form.h"
#include "KP_PrintBatch_Form.h"
#include "KP_PrintMsg_Form.h"
#include "KP_SmallDialogs_Form.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_SpeakerEditors.h"
#include "KP_SpeakerDuplicate_Form.h"
#include "KP_Speaker_Export_Form.h"
#include "KP_System_Base.h"
#include "KP_VenueItemBase.h"
#include "WI_Update_Form.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QWindow>

namespace {

/// The "Printing" window while the editor windows of a batch are made. It
/// is a window of its own, kept above the main window: the main window is
/// disabled meanwhile, which would disable a child and its "&Terminate".
class TPrintProgressWindow : public TKPPrintProgress
{
public:
    // The form gets no parent, which makes it a top-level window. The owner is remembered only for
    // placing it and may be null.
    explicit TPrintProgressWindow(QWidget* aOwner) : FForm(nullptr), FOwner(aOwner)
    {
        // Set while the form is still hidden, because Qt hides a visible widget when its window
        // flags change.
        FForm.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    void Show() override
    {
        // Puts the form's centre on the owner's. With an owner of 800 by 600 at (100, 100) and a
        // form of 300 by 100, the centres are (499, 399) and (149, 49), so the form moves to (350,
        // 350).
        if (FOwner != nullptr) FForm.move(FOwner->geometry().center() - FForm.rect().center());
        FForm.show();
        FForm.raise();
        FForm.activateWindow();
        // The making of the windows holds the events back: the window is
        // on the screen, placed by the window manager, drawn and active
        // before it starts, so that what the user sees takes the click (the
        // first windows of a program run take long to make).
        QElapsedTimer clock;
        clock.start();
        // The native window exists only after show, so it is fetched here. Should it be null, both
        // loops below are skipped.
        QWindow* window = FForm.windowHandle();
        // Waits until the window is exposed, for at most about two seconds, so that a window the
        // system never exposes cannot hold up printing. Each pass handles events for up to 20 ms.
        while (window != nullptr && !window->isExposed() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // another program may keep the activation: then the click activates
        clock.restart();
        // The clock was restarted, so activation gets its own limit of about 300 ms. After that
        // the work goes on without it.
        while (window != nullptr && !FForm.isActiveWindow() && clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more pass for what is still queued, which also covers the case where neither loop
        // ran.
        QCoreApplication::processEvents();
    }
    TForm_PrintMsg& Form() { return FForm; }
    void Hide() override { FForm.hide(); }
    bool Update_Progress(int32_t aStep, int32_t aNumSteps) override { return FForm.Update_Progress(aStep, aNumSteps); }

private:
    TForm_PrintMsg FForm;
    QWidget* FOwner;
};

/// A system printed from its report blocks, without an editor window.
class TPrintSystemOnly : public TKPPrintSystemForm
{
public:
    // Only refers to the system, which therefore has to outlive this object.
    explicit TPrintSystemOnly(TKPSystemBase& aSystem) : FSystem(aSystem) {}
    TKPSystemBase& Get_System() const override { return FSystem; }

private:
    TKPSystemBase& FSystem;
};

/// "Duplicate Speaker-System" closed with OK, kept for placing the copies.
class TSpeakerDuplicateDialog : public TKPDuplicateDialog
{
public:
    // Takes over the closed form. Closing has only hidden it, so its entries can still be read for
    // as long as this adapter lives.
    explicit TSpeakerDuplicateDialog(std::unique_ptr<TForm_SpeakerDuplicate> aForm) : FForm(std::move(aForm)) {}
    void Get_Param(TKPSimBaseItem& aCopy, int32_t aCopyIndex, int32_t& aNumCopies) override
    {
        // The interface passes the common base type. A copy that is not a speaker system is
        // skipped, and aNumCopies then keeps the caller's value.
        if (auto* sys = dynamic_cast<TKPSystemBase*>(&aCopy)) FForm->Get_Param(*sys, aCopyIndex, aNumCopies);
    }

private:
    std::unique_ptr<TForm_SpeakerDuplicate> FForm;
};

/// "Duplicate Venue Item" closed with OK.
class TVenueDuplicateDialog : public TKPDuplicateDialog
{
public:
    explicit TVenueDuplicateDialog(std::unique_ptr<TForm_VenueDuplicate> aForm) : FForm(std::move(aForm)) {}
    void Get_Param(TKPSimBaseItem& aCopy, int32_t aCopyIndex, int32_t& aNumCopies) override
    {
        // Same rule for the venue: only venue items reach the form, and for others aNumCopies is
        // left alone.
        if (auto* item = dynamic_cast<TKPVenueItemBase*>(&aCopy)) FForm->Get_Param(*item, aCopyIndex, aNumCopies);
    }

private:
    std::unique_ptr<TForm_VenueDuplicate> FForm;
};

} // namespace

bool TKPDialogServicesWidgets::Execute_AnnotDialog(TKPAnnot& aAnnot) { return ::Execute_AnnotDialog(FOwner, aAnnot); }

bool TKPDialogServicesWidgets::Execute_AuthorDialog(TKPAnnot& aAnnot, bool aShowIfEmpty)
{
    return ::Execute_AuthorDialog(FOwner, aAnnot, aShowIfEmpty);
}

// The :: matters in these forwards. Here, where method and free function take the same arguments,
// the method would call itself without end if it were left out.
void TKPDialogServicesWidgets::Execute_AboutDialog() { ::Execute_AboutDialog(); }

void TKPDialogServicesWidgets::ShowUpdatingDialog(const QString& aURLInfoFile, bool aBeta, bool aShowAutoSwitch)
{
    ::ShowUpdatingDialog(aURLInfoFile, aBeta, aShowAutoSwitch);
}

bool TKPDialogServicesWidgets::Execute_DeletingDialog(int32_t& aItemType) { return ::Execute_DeletingDialog(aItemType); }

int32_t TKPDialogServicesWidgets::Execute_DeletingGroupsDialog() { return ::Execute_DeletingGroupsDialog(); }

bool TKPDialogServicesWidgets::Execute_UnitsDialog(bool& aDoConvert) { return ::Execute_UnitsDialog(aDoConvert); }

bool TKPDialogServicesWidgets::Execute_AirAbsDialog(TKPAirAbsRec& aAirAbs) { return ::Execute_AirAbsDialog(aAirAbs); }

std::unique_ptr<TKPDuplicateDialog> TKPDialogServicesWidgets::Execute_SpeakerDuplicateDialog(const TList& aSelSystems,
                                                                                           const TList& aAllSystems)
{
    // Made on the heap because after OK the form has to outlive this call.
    auto form = std::make_unique<TForm_SpeakerDuplicate>(FOwner);
    form->Set_Param(aSelSystems, aAllSystems);
    // Null tells the caller that the dialog was cancelled; the form is destroyed on the way out.
    if (form->exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<TSpeakerDuplicateDialog>(std::move(form));
}

std::unique_ptr<TKPDuplicateDialog> TKPDialogServicesWidgets::Execute_VenueDuplicateDialog(const TList& aSelVenueItems,
                                                                                         const TList& aAllVenueItems)
{
    auto form = std::make_unique<TForm_VenueDuplicate>(FOwner);
    form->Set_Param(aSelVenueItems, aAllVenueItems);
    if (form->exec() != QDialog::Accepted) return nullptr;
    // Ownership moves into the adapter, so the form is destroyed when the caller lets go of the
    // result.
    return std::make_unique<TVenueDuplicateDialog>(std::move(form));
}

bool TKPDialogServicesWidgets::Execute_SpeakerRestoreDialog(const TKPSystemsAltBase& aAlternatives,
                                                            TKPSystemAlt*& aChosen)
{
    // A local form is enough here, since the choice is read before the method returns.
    TForm_SpeakerRestore form(FOwner);
    form.Set_Param(aAlternatives);
    // The form is asked for its choice only after OK. The result is also false when OK was pressed
    // but Get_Param reports false.
    return form.exec() == QDialog::Accepted && form.Get_Param(aChosen);
}

bool TKPDialogServicesWidgets::Execute_SpeakerExportDialog(TKPExportSpeakerRec& aParams, bool aHasSel)
{
    return ::Execute_SpeakerExportDialog(aParams, aHasSel);
}

void TKPDialogServicesWidgets::Execute_SpeakerMoveDialog(TKPSystemBase& aSystem, const TList& aSelSystems,
                                                         const TList& aAllSystems)
{
    ::Execute_SpeakerMoveDialog(&aSystem, aSelSystems, aAllSystems);
}

void TKPDialogServicesWidgets::Execute_VenuePlaneMoveDialog(TKPVenueItemBase& aItem, const TList& aSelVenueItems,
                                                            const TList& aAllVenueItems)
{
    ::Execute_VenuePlaneMoveDialog(&aItem, aSelVenueItems, aAllVenueItems);
}

// aType goes in as the preset and comes back as the choice. The item itself is not used.
bool TKPDialogServicesWidgets::Execute_EditAsDialog(TKPVenueItemBase& /*aItem*/, TKPVenueItemTypes& aType)
{
    const TKPVenueItemTypes chosen = ::Execute_EditAsDialog(aType);
    // vit_None means that no type was chosen, and aType keeps its value. Otherwise the result is
    // true, even if the chosen type equals the preset.
    if (chosen == vit_None) return false;
    aType = chosen;
    return true;
}

bool TKPDialogServicesWidgets::ExecutePrintBatchDialog(int32_t& aBatch, int32_t aNumBatches)
{
    return ::ExecutePrintBatchDialog(aBatch, aNumBatches);
}

std::unique_ptr<TKPPrintProgress> TKPDialogServicesWidgets::Create_PrintProgress()
{
    // Without an owner, the window active at this moment is used for centring. That can be null as
    // well, and Show then leaves the position alone.
    return std::make_unique<TPrintProgressWindow>(FOwner != nullptr ? FOwner : QApplication::activeWindow());
}

// The unnamed bool is ignored. The caller owns the returned form, which refers to aSystem.
std::unique_ptr<TKPPrintSystemForm> TKPDialogServicesWidgets::Create_PrintSystemForm(TKPSystemBase& aSystem, bool,
                                                                                   TKPGroupSpeakersList& aZones,
                                                                                   TKPVenue& aVenue,
                                                                                   const QString& aMechPicsFolder)
{
    // the print-mode editor window draws the side view, graphs, lists and pictures
    if (auto window = Create_SystemPrintWindow(aSystem, &aZones, &aVenue, aMechPicsFolder)) return window;
    // Reached when no print window could be had. This form offers just the system, so zones, venue
    // and picture folder play no part in it.
    return std::make_unique<TPrintSystemOnly>(aSystem);
}
