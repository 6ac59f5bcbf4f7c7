/*
 * Takes the place of the user and the windows while a command runs, so that no call opens a window
 * or waits for input. The public fields are the only state: a target sets them before it starts
 * the command, and the two speaker import methods copy them out through their reference arguments.
 * No method writes a field, so repeated calls within one command get the same answers. The
 * remaining methods return a constant or do nothing, and the texts of errors, notices and warnings
 * are dropped.
 */
#pragma once
// The windows as the document sees them, for the targets that run a command
// of the document: the import dialogs answer as told, every other dialog is
// cancelled and every tool window ignores what it is told.

#include "KP_WindowServices.h"

// Each method is marked override, so a signature changed in TKPWindowServices stops the build here
// instead of leaving a function that is no longer called.
class TFuzzWindowServices : public TKPWindowServices
{
public:
    // Handed on without a range check, so a value other than 0 or 1 reaches the command as it
    // stands.
    int32_t ImportMode = 0;   ///< 0 "Create new", 1 "Add to existing"
    T3Vector ImportOffset;
    double ImportAngle = 0;
    T3Vector MoveOffset;
    // False plays a cancelled move dialog; the import dialog has no such switch and is always
    // accepted.
    bool MoveAnswer = true;

    void PostToMainWindow(uint32_t, uintptr_t, intptr_t) override {}
    bool MainWindowReady() const override { return false; }
    void ContourCalc_Ready(const TGraphRangeRec&, const TContourLevelsRec&) override {}
    TKPDrawViewTypes DrawGL_Get_DrawViewType() const override { return dvt_3D; }
    void Show_Error(const QString&) override {}
    void Show_Notice(const QString&) override {}
    // False declines, so a command that asks first goes down its refusal path.
    bool Ask_Confirm(const QString&) override { return false; }
    void Show_Warning(const QString&) override {}
    bool Ask_YesNo(const QString&) override { return false; }
    // All three arguments are overwritten, so the values the caller proposed are lost.
    bool Execute_SpeakerImportDialog(int32_t& aMode, T3Vector& aOffset, double& aAngle) override 
    {
        aMode = ImportMode;
        aOffset = ImportOffset;
        aAngle = ImportAngle;
        return true;
    }
    // The angle parameter is unnamed because it is left alone: the caller keeps the angle it
    // passed in. The offset is written even when MoveAnswer is false, so a cancelled dialog still
    // changes the caller's variable.
    bool Execute_SpeakerImportMoveDialog(T3Vector& aOffset, double&) override 
    {
        aOffset = MoveOffset;
        return MoveAnswer;
    }
    void ShowRigAnglesForm(const QString&, const QString&, const QString&, TKPSystemBase&) override {}
    bool Execute_SystemEditor(TKPSystemBase&, const TList&, TKPGroupSpeakersList&, TKPVenue&, const QString&,
                              bool) override
    {
        return false;
    }
    bool Execute_NewSystemDialog(TLynCreateNewSet, const TKPPrototype&, TLynCreateNewTypes&) override { return false; }
    void SpeakerGroups_Setup_Groups(TKPGroupSpeakersList&) override {}
    void SpeakerGroups_Set_Groups(const TList&) override {}
    void SpeakerGroups_Set_Group(TKPSystemBase&) override {}
    void SpeakerGroups_Set_Selection() override {}
    void SpeakerGroups_Invalidate_Tree() override {}
    void SpeakerGroups_ElectronicsChanged() override {}
    void SpeakerGroups_DelaySpecChanged() override {}
    void SpeakerGroups_Remove_NonExistingSystems() override {}
    void SpeakerGroups_NewProject() override {}
    void SpeakerGroups_Show() override {}
    void SpeakerPositions_Setup_Groups(TKPGroupSpeakersList&) override {}
    void SpeakerPositions_Add_System(TKPSystemBase&) override {}
    void SpeakerPositions_Update_System(TKPSystemBase&) override {}
    void SpeakerPositions_Update_Systems() override {}
    void SpeakerPositions_Set_Systems(const TList&) override {}
    void SpeakerPositions_Set_Selection() override {}
    void SpeakerPositions_Remove_NonExistingSystems() override {}
    void SpeakerPositions_Update_Names() override {}
    void SpeakerPositions_Update_Groups() override {}
    void SpeakerPositions_ElectronicsChanged() override {}
    void SpeakerPositions_NewProject() override {}
    void SpeakerPositions_Update_Headings() override {}
    void SpeakerPositions_Show() override {}
    void VenuePlanes_Set_VenueItems(int32_t, const TList&, const TList&) override {}
    void VenuePlanes_Add_VenueItem(TKPVenueItemBase&) override {}
    void VenuePlanes_Replace_VenueItem(TKPVenueItemBase&, TKPVenueItemBase&) override {}
    void VenuePlanes_Update_VenueItems() override {}
    void VenuePlanes_Set_Selection() override {}
    void VenuePlanes_Remove_NonExistingItems() override {}
    // The empty braces give 0, so index 0 is reported whatever was set before.
    int32_t VenuePlanes_Get_SelGroupIndex() const override { return {}; }
    void VenuePlanes_NewProject() override {}
    void VenuePlanes_Show() override {}
    // The item pointer passed by reference is not assigned, so after the false result it still
    // holds what the caller put there.
    bool ShowVenuePlaneDialog(TKPVenueItemBase&, bool, const TList&, TKPVenueItemBase*&) override { return false; }
    void ShowVenuePictureDialog(TKPVenueItemBase&) override {}
    void Execute_VenueScaleDialog(const TKPDataScaleRec&) override {}
    // Null says that no dialog is live, whatever handle is asked for.
    TKPVenueScaleDialog* Live_VenueScaleDialog(uintptr_t) override { return nullptr; }
    TKPVenuePlaneDialog* Live_VenuePlaneDialog(uintptr_t) override { return nullptr; }
    // The export type and both flags keep the caller's values, as the false result comes without
    // writing them.
    bool Execute_ExportVenueDialog(TKPVenueExportTypes&, bool&, bool&) override { return false; }
    void Execute_HistogramDialog(const TKPContourParamRec&, const TList&) override {}
    void VenueContours_Clear() override {}
    void VenueContours_Set_Param(double) override {}
    void VenueContours_Start_Calculation() override {}
    void VenueContours_Action_Update() override {}
    void VenueContours_ProcessingStopped() override {}
    void VenueContours_Convert_Units(TKPUnitTypes, TKPUnitTypes) override {}
    void VenueContours_Show() override {}
};
