#pragma once

// The dialogs of the commands as the program's windows show them: the
// command object's dialog interface over the project document's dialogs
// ("Doc", "Author", the deletion choosers, "Change of units", "Air
// Absorption Parameters", "About", "Duplicate Speaker-System", "Duplicate
// Venue Item", "Restore Speaker", "Export of Speakers", "Moving Speaker",
// "Moving Venue Plane", "Edit Venue Items as") and the interface library's
// update window. The print windows are not among them yet: until they are,
// "Print Batch" counts as cancelled and printing makes no progress window
// and no pages.

#include "KP_DialogServices.h"

class QWidget;

class TKPDialogServicesWidgets : public TKPDialogServices
{
public:
    /// aOwner: the window the dialogs stand on (the main window), may be nil.
    explicit TKPDialogServicesWidgets(QWidget* aOwner) : FOwner(aOwner) {}

    bool Execute_AnnotDialog(TKPAnnot& aAnnot) override;
    bool Execute_AuthorDialog(TKPAnnot& aAnnot, bool aShowIfEmpty) override;
    void Execute_AboutDialog() override;
    void ShowUpdatingDialog(const QString& aURLInfoFile, bool aBeta, bool aShowAutoSwitch) override;
    bool Execute_DeletingDialog(int32_t& aItemType) override;
    int32_t Execute_DeletingGroupsDialog() override;
    bool Execute_UnitsDialog(bool& aDoConvert) override;
    bool Execute_AirAbsDialog(TKPAirAbsRec& aAirAbs) override;
    std::unique_ptr<TKPDuplicateDialog> Execute_SpeakerDuplicateDialog(const TList& aSelSystems,
                                                                       const TList& aAllSystems) override;
    std::unique_ptr<TKPDuplicateDialog> Execute_VenueDuplicateDialog(const TList& aSelVenueItems,
                                                                     const TList& aAllVenueItems) override;
    bool Execute_SpeakerRestoreDialog(const TKPSystemsAltBase& aAlternatives, TKPSystemAlt*& aChosen) override;
    bool Execute_SpeakerExportDialog(TKPExportSpeakerRec& aParams, bool aHasSel) override;
    void Execute_SpeakerMoveDialog(TKPSystemBase& aSystem, const TList& aSelSystems,
                                   const TList& aAllSystems) override;
    void Execute_VenuePlaneMoveDialog(TKPVenueItemBase& aItem, const TList& aSelVenueItems,
                                      const TList& aAllVenueItems) override;
    bool Execute_EditAsDialog(TKPVenueItemBase& aItem, TKPVenueItemTypes& aType) override;
    bool ExecutePrintBatchDialog(int32_t& aBatch, int32_t aNumBatches) override;
    std::unique_ptr<TKPPrintProgress> Create_PrintProgress() override;
    std::unique_ptr<TKPPrintSystemForm> Create_PrintSystemForm(TKPSystemBase& aSystem, bool aForPrinter,
                                                               TKPGroupSpeakersList& aZones, TKPVenue& aVenue,
                                                               const QString& aMechPicsFolder) override;

private:
    QWidget* FOwner;
};
