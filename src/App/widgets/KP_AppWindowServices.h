#pragma once

// The windows the program gives the document: the main window (its
// messages, the map results, the mode of its 3D view), the four tool windows
// (venue contours, speaker positions, speaker zones, venue planes), which it
// owns, and the windows and dialogs the document asks through: the system
// editors and the new-system chooser, the speaker import, the rig-angle
// list, and the venue plane, picture, scale, export and histogram dialogs.
// GUI thread only.

#include "KP_Main.h"
#include "KP_WindowServices.h"

#include <functional>
#include <memory>

class QWidget;
class TForm_SpeakerGroups;
class TForm_SpeakerPositions;
class TForm_VenueContours;
class TForm_VenuePlanes;
class TForm_VenuePlaneBase;
class TKPMain;

class TKPAppWindowServices : public TKPWindowServices, public TKPDocumentListener
{
public:
    /// The tool windows, owned by the main window (aMainWindow receives the
    /// posted messages); the document outlives them.
    TKPAppWindowServices(QWidget* aMainWindow, TKPMain& aMain);
    ~TKPAppWindowServices() override;

    TForm_VenueContours& VenueContours() const { return *FVenueContours; }
    TForm_SpeakerPositions& SpeakerPositions() const { return *FSpeakerPositions; }
    TForm_SpeakerGroups& SpeakerGroups() const { return *FSpeakerGroups; }
    TForm_VenuePlanes& VenuePlanes() const { return *FVenuePlanes; }

    /// What the main window answers (set by it): the map result for its 3D
    /// view and the mode of the 3D view.
    std::function<void(const TGraphRangeRec&, const TContourLevelsRec&)> OnContourCalcReady;
    std::function<TKPDrawViewTypes()> OnGetDrawViewType;

    // ------------------------------------------------------------ main window
    void PostToMainWindow(uint32_t aMsg, uintptr_t aWParam, intptr_t aLParam) override;
    bool MainWindowReady() const override;
    void ContourCalc_Ready(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels) override;
    TKPDrawViewTypes DrawGL_Get_DrawViewType() const override;

    // ------------------------------------------------------------ messages
    void Show_Error(const QString& aText) override;
    void Show_ErrorLater(const QString& aText) override;
    void Show_Notice(const QString& aText) override;
    bool Ask_Confirm(const QString& aText) override;

    // ------------------------------------------------------------ system editors and dialogs
    bool Execute_SpeakerImportDialog(int32_t& aMode, T3Vector& aOffset, double& aAngle) override;
    bool Execute_SpeakerImportMoveDialog(T3Vector& aOffset, double& aAngle) override;
    void ShowRigAnglesForm(const QString& aProjectFileName, const QString& aProtoNameShort,
                           const QString& aSystemName, TKPSystemBase& aSystem) override;
    bool Execute_SystemEditor(TKPSystemBase& aSystem, const TList& aSystems, TKPGroupSpeakersList& aZones,
                              TKPVenue& aVenue, const QString& aMechPicsFolder, bool aIsNew) override;
    bool Execute_NewSystemDialog(TLynCreateNewSet aArrangements, const TKPPrototype& aSpeaker,
                                 TLynCreateNewTypes& aChosen) override;

    // ------------------------------------------------------------ speaker zones window
    void SpeakerGroups_Setup_Groups(TKPGroupSpeakersList& aZones) override;
    void SpeakerGroups_Set_Groups(const TList& aSystems) override;
    void SpeakerGroups_Set_Group(TKPSystemBase& aSystem) override;
    void SpeakerGroups_Set_Selection() override;
    void SpeakerGroups_Invalidate_Tree() override;
    void SpeakerGroups_ElectronicsChanged() override;
    void SpeakerGroups_DelaySpecChanged() override;
    void SpeakerGroups_Remove_NonExistingSystems() override;
    void SpeakerGroups_NewProject() override;
    void SpeakerGroups_Show() override;

    // ------------------------------------------------------------ speaker positions window
    void SpeakerPositions_Setup_Groups(TKPGroupSpeakersList& aZones) override;
    void SpeakerPositions_Add_System(TKPSystemBase& aSystem) override;
    void SpeakerPositions_Update_System(TKPSystemBase& aSystem) override;
    void SpeakerPositions_Update_Systems() override;
    void SpeakerPositions_Set_Systems(const TList& aSystems) override;
    void SpeakerPositions_Set_Selection() override;
    void SpeakerPositions_Remove_NonExistingSystems() override;
    void SpeakerPositions_Update_Names() override;
    void SpeakerPositions_Update_Groups() override;
    void SpeakerPositions_ElectronicsChanged() override;
    void SpeakerPositions_NewProject() override;
    void SpeakerPositions_Update_Headings() override;
    void SpeakerPositions_Show() override;

    // ------------------------------------------------------------ venue planes window and dialogs
    void VenuePlanes_Set_VenueItems(int32_t aMode, const TList& aVenueItems, const TList& aVenueGroups) override;
    void VenuePlanes_Add_VenueItem(TKPVenueItemBase& aItem) override;
    void VenuePlanes_Replace_VenueItem(TKPVenueItemBase& aOld, TKPVenueItemBase& aNew) override;
    void VenuePlanes_Update_VenueItems() override;
    void VenuePlanes_Set_Selection() override;
    void VenuePlanes_Remove_NonExistingItems() override;
    int32_t VenuePlanes_Get_SelGroupIndex() const override;
    void VenuePlanes_NewProject() override;
    void VenuePlanes_Show() override;
    bool ShowVenuePlaneDialog(TKPVenueItemBase& aItem, bool aIsNew, const TList& aAllItems,
                              TKPVenueItemBase*& aStillNew) override;
    bool RangeFinderOpen() const override;
    void ShowVenuePictureDialog(TKPVenueItemBase& aItem) override;
    void Execute_VenueScaleDialog(const TKPDataScaleRec& aScale) override;
    TKPVenueScaleDialog* Live_VenueScaleDialog(uintptr_t aDialog) override;
    TKPVenuePlaneDialog* Live_VenuePlaneDialog(uintptr_t aDialog) override;
    bool Execute_ExportVenueDialog(TKPVenueExportTypes& aType, bool& aOnlyActive, bool& aInclSpeakers) override;
    void Execute_HistogramDialog(const TKPContourParamRec& aParam, const TList& aVenueItems) override;

    // ------------------------------------------------------------ venue contours window
    void VenueContours_Clear() override;
    void VenueContours_Set_Param(double aEdgeLength) override;
    void VenueContours_Start_Calculation() override;
    void VenueContours_Action_Update() override;
    void VenueContours_ProcessingStopped() override;
    void VenueContours_Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits) override;
    void VenueContours_Show() override;

    // ------------------------------------------------------------ more messages
    void Show_Warning(const QString& aText) override;
    bool Ask_YesNo(const QString& aText) override;

    /// The tool windows let go of what leaves the project.
    void Document_ItemsRemoving(const TList& aItems) override;
    void Document_ProjectReplacing() override;

private:
    QWidget* FMainWindow;
    TKPMain& FMain;
    TForm_VenueContours* FVenueContours;
    TForm_SpeakerPositions* FSpeakerPositions;
    TForm_SpeakerGroups* FSpeakerGroups;
    TForm_VenuePlanes* FVenuePlanes;
    /// The plane dialog open now, and what the command object sees of it.
    TForm_VenuePlaneBase* FLivePlaneForm = nullptr;
    std::unique_ptr<TKPVenuePlaneDialog> FLivePlaneDialog;
    /// The scale dialog open now.
    QObject* FLiveScaleForm = nullptr;
    TKPVenueScaleDialog* FLiveScaleDialog = nullptr;
};
