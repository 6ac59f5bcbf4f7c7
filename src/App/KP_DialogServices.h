#pragma once

// The modal dialogs the commands open, and the print windows they make: the
// project's "Doc" and the "Author" dialog, the deletion choosers, "Change
// of units", "Air Absorption Parameters", "About", the update dialog, the
// duplicate, restore and export dialogs of systems, the move and edit-as
// dialogs (whose movers, behind the messages they post, are logic of their
// own: KP_ItemMove), and
// printing's "Print Batch", its "Printing" progress window and the system
// editor windows made for printing. The command object holds no window:
// the windows layer implements this interface, the tests a double. Each
// call shows its window modally unless it says otherwise.

#include "KP_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QImage;
class QPainter;
class TChoiceItems;
class TKPAnnot;
class TKPGroupSpeakersList;
class TKPSimBaseItem;
class TKPSystemAlt;
class TKPSystemBase;
class TKPSystemsAltBase;
class TKPVenue;
class TKPVenueItemBase;
class TList;

/// A duplicate dialog closed with OK: it places and names the copies.
class TKPDuplicateDialog
{
public:
    virtual ~TKPDuplicateDialog() = default;
    /// Places and names aCopy, a fresh duplicate, as copy number
    /// aCopyIndex (from 0) and tells how many copies each item gets.
    virtual void Get_Param(TKPSimBaseItem& aCopy, int32_t aCopyIndex, int32_t& aNumCopies) = 0;
};

/// The "Printing" progress window.
class TKPPrintProgress
{
public:
    virtual ~TKPPrintProgress() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Moves the bar to step aStep (from 0) of aNumSteps; false once the user cancelled.
    virtual bool Update_Progress(int32_t aStep, int32_t aNumSteps) = 0;
};

/// A system's editor window made for printing its pages; freed with this
/// object. The report jobs draw through its print operations, all in device
/// pixels of the page's painter; a window without an operation leaves the
/// place it is given empty (the defaults below).
class TKPPrintSystemForm
{
public:
    virtual ~TKPPrintSystemForm() = default;
    virtual TKPSystemBase& Get_System() const = 0;

    /// The side view shows sound-pressure points (their spectra get a graph).
    virtual bool ShowSPPoints() const { return false; }
    /// The text of the level quantity of the pressure plot.
    virtual QString SPTypeStr() const { return QString(); }
    /// The side view below aVoff in aRect.
    virtual void Print_SideView(const TIntRect& /*aRect*/, int32_t /*aVoff*/, QPainter& /*aCanvas*/) {}
    /// The level graph below aVoff in aGraphRect, its legends in aLegRect.
    virtual void Print_SideViewSP(const TIntRect& /*aGraphRect*/, const TIntRect& /*aLegRect*/, int32_t /*aVoff*/,
                                  int32_t /*aLineHeight*/, QPainter& /*aCanvas*/)
    {
    }
    /// The spectrum graph of the points, likewise.
    virtual void Print_SideViewSPPoint(const TIntRect& /*aGraphRect*/, const TIntRect& /*aLegRect*/,
                                       int32_t /*aVoff*/, int32_t /*aLineHeight*/, QPainter& /*aCanvas*/)
    {
    }
    /// The rig-angle table, one tab-separated line per row, the header first.
    virtual void Print_RigAngles(QStringList& /*aStringList*/) const {}
    /// The delays of a sub array, one tab-separated line per row.
    virtual void Print_Delays(QStringList& /*aStringList*/) const {}
    /// The Mechanics tab: both result lists with each line's shade as its
    /// object, "caption<TAB>value" settings lines, the rig-angle lines and
    /// the configuration picture; nil arguments are skipped.
    virtual void Print_Mech(TChoiceItems* /*aStringList1*/, TChoiceItems* /*aStringList2*/,
                            QStringList* /*aStringList_Settings*/, QStringList* /*aStringList_RigAngles*/,
                            QImage* /*aPicture*/) const
    {
    }
    /// A horizontal sub array's view of the venue rendered into the bitmap; false: none.
    virtual bool Print_DrawVenue(QImage& /*aBitmap*/) { return false; }
    /// A horizontal sub array's editor offers the radiation type, the individual cardioid type.
    virtual bool Print_HasRadiationType() const { return false; }
    virtual bool Print_HasIndivCardio() const { return false; }
    /// The configuration, angle and coverage texts of a combination's report
    /// and, when aPicture is given and the window shows one, the product picture.
    virtual void Get_PrintParameter(QString& /*aConfigStr*/, QString& /*aAngleStr*/, QString& /*aCoverageStr*/,
                                    QImage* /*aPicture*/)
    {
    }
};

class TKPDialogServices
{
public:
    virtual ~TKPDialogServices() = default;

    // ------------------------------------------------------------ project and program
    /// "Doc" on the annotations; true on OK with the values taken into them.
    virtual bool Execute_AnnotDialog(TKPAnnot& aAnnot) = 0;
    /// "Author": company and author from the settings, shown unless
    /// aShowIfEmpty is set and both are stored; on OK both go to the
    /// settings and into the annotations. True when shown and confirmed.
    virtual bool Execute_AuthorDialog(TKPAnnot& aAnnot, bool aShowIfEmpty) = 0;
    virtual void Execute_AboutDialog() = 0;
    /// The update dialog for the update-information address.
    virtual void ShowUpdatingDialog(const QString& aURLInfoFile, bool aBeta, bool aShowAutoSwitch) = 0;

    // ------------------------------------------------------------ small dialogs
    /// "Deleting": which kind of a mixed selection goes (0 speakers, 1 venue
    /// items, 2 venue groups); false on Cancel.
    virtual bool Execute_DeletingDialog(int32_t& aItemType) = 0;
    /// "Deleting Venue Groups": 2 "&Headers only", 1 "&Headers + Venue items", 0 Cancel.
    virtual int32_t Execute_DeletingGroupsDialog() = 0;
    /// "Change of units": true on OK with the program's unit system set to
    /// the chosen one; aDoConvert tells whether distances are to be converted.
    virtual bool Execute_UnitsDialog(bool& aDoConvert) = 0;
    /// "Air Absorption Parameters" on the record; true on OK with the new values in it.
    virtual bool Execute_AirAbsDialog(TKPAirAbsRec& aAirAbs) = 0;

    // ------------------------------------------------------------ systems and venue items
    /// "Duplicate Speaker-System" for the selected systems among all; the
    /// dialog when closed with OK, nil on Cancel.
    virtual std::unique_ptr<TKPDuplicateDialog> Execute_SpeakerDuplicateDialog(const TList& aSelSystems,
                                                                               const TList& aAllSystems) = 0;
    /// "Duplicate Venue Item" for the selected planes among all; as above.
    virtual std::unique_ptr<TKPDuplicateDialog> Execute_VenueDuplicateDialog(const TList& aSelVenueItems,
                                                                             const TList& aAllVenueItems) = 0;
    /// "Restore Speaker" with the system's alternatives; true with one chosen.
    virtual bool Execute_SpeakerRestoreDialog(const TKPSystemsAltBase& aAlternatives, TKPSystemAlt*& aChosen) = 0;
    /// "Export of Speakers" on the settings; aHasSel: systems are selected. True on OK with the settings taken.
    virtual bool Execute_SpeakerExportDialog(TKPExportSpeakerRec& aParams, bool aHasSel) = 0;
    /// "Moving Speaker" for aSystem with the selected and all systems; its
    /// mover applies the moves by message 0x8026 while it is open.
    virtual void Execute_SpeakerMoveDialog(TKPSystemBase& aSystem, const TList& aSelSystems,
                                           const TList& aAllSystems) = 0;
    /// "Moving Venue Plane", likewise by message 0x801E.
    virtual void Execute_VenuePlaneMoveDialog(TKPVenueItemBase& aItem, const TList& aSelVenueItems,
                                              const TList& aAllVenueItems) = 0;
    /// "Edit Venue Items as": the kind to edit the plane as (in: its own); true on OK.
    virtual bool Execute_EditAsDialog(TKPVenueItemBase& aItem, TKPVenueItemTypes& aType) = 0;

    // ------------------------------------------------------------ printing
    /// "Print Batch": proposes aBatch of aNumBatches; true on OK with the chosen batch in aBatch.
    virtual bool ExecutePrintBatchDialog(int32_t& aBatch, int32_t aNumBatches) = 0;
    /// The "Printing" progress window, not yet shown.
    virtual std::unique_ptr<TKPPrintProgress> Create_PrintProgress() = 0;
    /// The editor window of the system's kind made for printing (without
    /// owner, aForPrinter as the kind prints), given the system, the zones,
    /// the venue and the rigging-picture folder, shown, and drawn once.
    virtual std::unique_ptr<TKPPrintSystemForm> Create_PrintSystemForm(TKPSystemBase& aSystem, bool aForPrinter,
                                                                       TKPGroupSpeakersList& aZones, TKPVenue& aVenue,
                                                                       const QString& aMechPicsFolder) = 0;
};
