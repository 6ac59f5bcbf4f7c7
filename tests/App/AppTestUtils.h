#pragma once
// What the document tests share: a window-services double that records what
// the document asks, a document on the shipped catalogue, and the bytes of
// a document's section.

#include "KP_Database.h"
#include "KP_Main.h"
#include "KP_WindowServices.h"
#include "Platform/FileSystem.h"
#include "W_Stream.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

/// Records the main window's messages and the map results; answers dialogs
/// as told.
class TTestWindowServices : public TKPWindowServices
{
public:
    std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>> Posts;
    int32_t ReadyCalls = 0;
    bool Ready = true;
    TKPDrawViewTypes ViewType = dvt_3D;
    bool ImportAnswer = false;
    int32_t ImportMode = 0;
    int32_t ProposedImportMode = -1;   ///< the mode the import dialog was opened with
    T3Vector ImportOffset;
    double ImportAngle = 0;
    int32_t MoveDialogs = 0;   ///< how often the further move was asked
    bool MoveAnswer = false;
    T3Vector MoveOffset;

    void PostToMainWindow(uint32_t aMsg, uintptr_t aWParam, intptr_t aLParam) override
    {
        Posts.emplace_back(aMsg, aWParam, aLParam);
    }
    bool MainWindowReady() const override { return Ready; }
    void ContourCalc_Ready(const TGraphRangeRec&, const TContourLevelsRec&) override { ++ReadyCalls; }
    TKPDrawViewTypes DrawGL_Get_DrawViewType() const override { return ViewType; }
    /// How often the main window was asked to redraw.
    int32_t Redraws() const
    {
        int32_t n = 0;
        for (const auto& post : Posts)
            if (std::get<0>(post) == KPMsg_Redraw) ++n;
        return n;
    }
    bool Execute_SpeakerImportDialog(int32_t& aMode, T3Vector& aOffset, double& aAngle) override
    {
        ProposedImportMode = aMode;
        aMode = ImportMode;
        aOffset = ImportOffset;
        aAngle = ImportAngle;
        return ImportAnswer;
    }
    bool Execute_SpeakerImportMoveDialog(T3Vector& aOffset, double&) override
    {
        ++MoveDialogs;
        aOffset = MoveOffset;
        return MoveAnswer;
    }
    void ShowRigAnglesForm(const QString&, const QString&, const QString&, TKPSystemBase&) override {}
    bool Execute_SystemEditor(TKPSystemBase&, const TList&, TKPGroupSpeakersList&, TKPVenue&, const QString&) override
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
    void VenuePlanes_Set_VenueItems(int32_t, const TList&, const TList&) override {}
    void VenuePlanes_Add_VenueItem(TKPVenueItemBase&) override {}
    void VenuePlanes_Replace_VenueItem(TKPVenueItemBase&, TKPVenueItemBase&) override {}
    void VenuePlanes_Update_VenueItems() override {}
    void VenuePlanes_Set_Selection() override {}
    void VenuePlanes_Remove_NonExistingItems() override {}
    int32_t VenuePlanes_Get_SelGroupIndex() const override { return -1; }
    void VenuePlanes_NewProject() override {}
    void ShowVenuePlaneDialog(TKPVenueItemBase&, bool, const TList&) override {}
    void ShowVenuePictureDialog(TKPVenueItemBase&) override {}
    bool Execute_VenueScaleDialog(TKPDataScaleRec&) override { return false; }
    bool Execute_ExportVenueDialog(TKPVenueExportTypes&, bool&, bool&) override { return false; }
    void Execute_HistogramDialog(const TKPContourParamRec&, const TList&) override {}
    void VenueContours_Clear() override {}
    void VenueContours_Set_Param(double) override {}
    void VenueContours_Start_Calculation() override {}
    void VenueContours_Action_Update() override {}
    void VenueContours_ProcessingStopped() override {}
    void VenueContours_Convert_Units(TKPUnitTypes, TKPUnitTypes) override {}
};

/// The program folder of the shipped catalogue (data/).
inline QString AppTestProgramPath() { return QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"); }

/// A new document with the shipped catalogue loaded and the double installed.
inline std::unique_ptr<TKPMain> NewTestDocument(TTestWindowServices* aServices = nullptr)
{
    SetProgramFilePathOverride(AppTestProgramPath());
    auto doc = std::make_unique<TKPMain>();
    EXPECT_TRUE(doc->Setup_Database());
    SetProgramFilePathOverride(QString());
    doc->Set_WindowServices(aServices);
    doc->NewProject();
    return doc;
}

/// The document's section as bytes (without computed maps).
inline QByteArray SectionBytes(TKPMain& aDoc)
{
    auto S = TWStreamer::Create_Memory();
    aDoc.StreamWriter(*S, false);
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

/// A memory streamer over the bytes, at its start.
inline std::unique_ptr<TWStreamer> StreamOf(const QByteArray& aBytes)
{
    auto S = TWStreamer::Create_Memory();
    S->Get_Stream().Write(aBytes.constData(), aBytes.size());
    S->Reset();
    return S;
}
