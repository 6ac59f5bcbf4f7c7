#pragma once

// What the project document and its commands ask of the windows: the main
// window's messages and map results, the system editors and the new-system
// and import dialogs, and the four tool windows (speaker zones, speaker
// positions, venue planes, venue contours) with the venue dialogs (and the
// open ones behind the messages they post). The document holds no window: the program installs one implementation of
// this interface, the tests a double. Without one the document asks
// nothing and tells nobody.

#include "HW_Utils.h"
#include "KP_Utils.h"
#include "W_Utils.h"
#include "XG_Utils.h"

#include <QString>

#include <cstdint>

class TKPGroupSpeakersList;
class TKPPrototype;
class TKPSystemBase;
class TKPVenue;
class TKPVenueItemBase;
class TList;

/// An open "Scaling Venue" dialog, which applies itself by message 0x8019.
class TKPVenueScaleDialog
{
public:
    virtual ~TKPVenueScaleDialog() = default;
    virtual TKPDataScaleRec Get_Param() const = 0;
};

/// An open plane dialog (quadrangle, polygon, wall, sphere), which applies
/// itself by messages 0x801A to 0x801D.
class TKPVenuePlaneDialog
{
public:
    virtual ~TKPVenuePlaneDialog() = default;
    /// The plane the dialog edits.
    virtual TKPVenueItemBase* Get_VenueItem() const = 0;
    /// Writes the dialog's values into its plane.
    virtual void Get_Param() = 0;
    /// The polygon dialog has a rangefinder link.
    virtual bool HasRangeFinder() const = 0;
    /// Switches the dialog to a plane (new or existing) among all planes.
    virtual void Set_Param(TKPVenueItemBase& aItem, bool aIsNew, const TList& aAllItems) = 0;
};

class TKPWindowServices
{
public:
    virtual ~TKPWindowServices() = default;

    // ------------------------------------------------------------ main window
    /// Posts a private message (0x8001 redraw, 0x8005 map progress, ...) to the main window.
    virtual void PostToMainWindow(uint32_t aMsg, uintptr_t aWParam, intptr_t aLParam) = 0;
    /// The main window exists and takes progress messages.
    virtual bool MainWindowReady() const = 0;
    /// The result of a map: colour scale and contour levels for the 3D view.
    virtual void ContourCalc_Ready(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels) = 0;
    /// The mode of the 3D view.
    virtual TKPDrawViewTypes DrawGL_Get_DrawViewType() const = 0;

    // ------------------------------------------------------------ messages
    /// What the document's own work has to tell or ask on the way (a map
    /// that failed, a collision of speakers): the windows layer shows it
    /// in a message box with exactly this text.
    virtual void Show_Error(const QString& aText) = 0;
    /// The error box once the events waiting now have been handled: a map
    /// run tells its failure so, after it has ended and the windows show
    /// that (a box shown from inside its last callback would keep the run
    /// going while the box is open).
    virtual void Show_ErrorLater(const QString& aText) { Show_Error(aText); }
    virtual void Show_Notice(const QString& aText) = 0;
    /// Asks aText with OK and Cancel; true for OK.
    virtual bool Ask_Confirm(const QString& aText) = 0;

    // ------------------------------------------------------------ system editors and dialogs
    /// "Importing Speaker": mode (0 "Create new", 1 "Add to existing"), offset
    /// and turn in degrees; true for OK.
    virtual bool Execute_SpeakerImportDialog(int32_t& aMode, T3Vector& aOffset, double& aAngle) = 0;
    /// The same without the mode, with the hint that positions overlay; true for OK.
    virtual bool Execute_SpeakerImportMoveDialog(T3Vector& aOffset, double& aAngle) = 0;
    /// "Rig Angles" of a line array, modal.
    virtual void ShowRigAnglesForm(const QString& aProjectFileName, const QString& aProtoNameShort,
                                   const QString& aSystemName, TKPSystemBase& aSystem) = 0;
    /// The editor window of the system's kind, modal; on OK it has written
    /// the edited values back into aSystem and aZones and answers true.
    /// aIsNew: the system was just placed and is removed on Cancel.
    virtual bool Execute_SystemEditor(TKPSystemBase& aSystem, const TList& aSystems, TKPGroupSpeakersList& aZones,
                                      TKPVenue& aVenue, const QString& aMechPicsFolder, bool aIsNew) = 0;
    /// "Create a New System" for a speaker offered in several arrangements;
    /// true for OK with the arrangement chosen.
    virtual bool Execute_NewSystemDialog(TLynCreateNewSet aArrangements, const TKPPrototype& aSpeaker,
                                         TLynCreateNewTypes& aChosen) = 0;

    // ------------------------------------------------------------ speaker zones window
    virtual void SpeakerGroups_Setup_Groups(TKPGroupSpeakersList& aZones) = 0;
    /// Rebuilds the tree: every zone, then each system under its zone.
    virtual void SpeakerGroups_Set_Groups(const TList& aSystems) = 0;
    virtual void SpeakerGroups_Set_Group(TKPSystemBase& aSystem) = 0;
    virtual void SpeakerGroups_Set_Selection() = 0;
    virtual void SpeakerGroups_Invalidate_Tree() = 0;
    virtual void SpeakerGroups_ElectronicsChanged() = 0;
    virtual void SpeakerGroups_DelaySpecChanged() = 0;
    virtual void SpeakerGroups_Remove_NonExistingSystems() = 0;
    virtual void SpeakerGroups_NewProject() = 0;
    virtual void SpeakerGroups_Show() = 0;

    // ------------------------------------------------------------ speaker positions window
    virtual void SpeakerPositions_Setup_Groups(TKPGroupSpeakersList& aZones) = 0;
    virtual void SpeakerPositions_Add_System(TKPSystemBase& aSystem) = 0;
    virtual void SpeakerPositions_Update_System(TKPSystemBase& aSystem) = 0;
    virtual void SpeakerPositions_Update_Systems() = 0;
    /// Refills the grid, one row per system.
    virtual void SpeakerPositions_Set_Systems(const TList& aSystems) = 0;
    virtual void SpeakerPositions_Set_Selection() = 0;
    virtual void SpeakerPositions_Remove_NonExistingSystems() = 0;
    virtual void SpeakerPositions_Update_Names() = 0;
    virtual void SpeakerPositions_Update_Groups() = 0;
    virtual void SpeakerPositions_ElectronicsChanged() = 0;
    virtual void SpeakerPositions_NewProject() = 0;
    /// Rewrites the column headings (they name the length unit).
    virtual void SpeakerPositions_Update_Headings() = 0;
    virtual void SpeakerPositions_Show() = 0;

    // ------------------------------------------------------------ venue planes window and dialogs
    /// Fills the tree (mode 0: anew) with the planes and groups.
    virtual void VenuePlanes_Set_VenueItems(int32_t aMode, const TList& aVenueItems, const TList& aVenueGroups) = 0;
    virtual void VenuePlanes_Add_VenueItem(TKPVenueItemBase& aItem) = 0;
    virtual void VenuePlanes_Replace_VenueItem(TKPVenueItemBase& aOld, TKPVenueItemBase& aNew) = 0;
    virtual void VenuePlanes_Update_VenueItems() = 0;
    virtual void VenuePlanes_Set_Selection() = 0;
    virtual void VenuePlanes_Remove_NonExistingItems() = 0;
    virtual int32_t VenuePlanes_Get_SelGroupIndex() const = 0;
    virtual void VenuePlanes_NewProject() = 0;
    virtual void VenuePlanes_Show() = 0;
    /// The dialog of the plane's kind (new or existing plane among all
    /// planes), modal; it applies its values by message while open. True
    /// when closed with OK; aStillNew is the plane it still marks new when it
    /// closed (aItem, or the one its "&New" made), nil when none.
    virtual bool ShowVenuePlaneDialog(TKPVenueItemBase& aItem, bool aIsNew, const TList& aAllItems,
                                      TKPVenueItemBase*& aStillNew) = 0;
    /// Whether the laser rangefinder's port is open: a new polygon then
    /// starts without vertices, for the device to measure them.
    virtual bool RangeFinderOpen() const { return false; }
    /// "Assigning Picture" for a plane, modal; it applies itself by message 0x8033.
    virtual void ShowVenuePictureDialog(TKPVenueItemBase& aItem) = 0;
    /// "Scaling Venue" on the venue's data scale, modal; it applies itself by message 0x8019.
    virtual void Execute_VenueScaleDialog(const TKPDataScaleRec& aScale) = 0;
    /// The open dialog that posted a message (its wParam), nil when it is
    /// closed or of another kind.
    virtual TKPVenueScaleDialog* Live_VenueScaleDialog(uintptr_t aDialog) = 0;
    virtual TKPVenuePlaneDialog* Live_VenuePlaneDialog(uintptr_t aDialog) = 0;
    /// "Exporting venue": type, only-active and include-speakers flags; true for OK.
    virtual bool Execute_ExportVenueDialog(TKPVenueExportTypes& aType, bool& aOnlyActive, bool& aInclSpeakers) = 0;
    /// "Histogram" of the map values of the planes, modal.
    virtual void Execute_HistogramDialog(const TKPContourParamRec& aParam, const TList& aVenueItems) = 0;

    // ------------------------------------------------------------ venue contours window
    /// Forgets its parameters, so that its next showing loads the project's.
    virtual void VenueContours_Clear() = 0;
    virtual void VenueContours_Set_Param(double aEdgeLength) = 0;
    virtual void VenueContours_Start_Calculation() = 0;
    /// Start enabled while idle, Stop while a map runs.
    virtual void VenueContours_Action_Update() = 0;
    virtual void VenueContours_ProcessingStopped() = 0;
    virtual void VenueContours_Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) = 0;
    virtual void VenueContours_Show() = 0;

    // ------------------------------------------------------------ more messages
    /// A warning with exactly this text and OK.
    virtual void Show_Warning(const QString& aText) = 0;
    /// Asks aText with Yes and No; true for Yes.
    virtual bool Ask_YesNo(const QString& aText) = 0;
};
