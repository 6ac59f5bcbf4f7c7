/*
 * Lets document tests run without the real windows. A test presets the answer fields of the
 * double, hands it to NewTestDocument and drives the document; the double logs requests in Posts,
 * Calls and a few counters and returns the preset answers, and the test checks the log afterwards.
 * The log grows until the test clears it. SectionBytes and StreamOf turn a document into bytes and
 * bytes into a readable stream, for comparisons and round trips. The double is passed as a plain
 * pointer and has to live as long as the document may call it.
 */
#pragma once
// What the document tests share: a window-services double that records what
// the document asks, a document on the shipped catalogue, and the bytes of
// a document's section.

#include "KP_Database.h"
#include "KP_Main.h"
#include "KP_Systems_AltBase.h"
#include "KP_WindowServices.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

/// Records the main window's messages, the map results and the names of
/// the tool-window calls; answers dialogs as told.
class TTestWindowServices : public TKPWindowServices
{
public:
    // Message, wParam and lParam in the order posted. Nothing is delivered, so a test that needs
    // the reaction to a message has to trigger it itself.
    std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>> Posts;
    QStringList Calls;   ///< the tool-window and dialog calls, by name, in order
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
    /// The system editor's answer; OnEditor may change the system first.
    bool EditorAnswer = false;
    // May stay empty. It runs before EditorAnswer is returned and regardless of it, so with the
    // answer false a test can see how the document treats changes made before a cancel.
    std::function<void(TKPSystemBase&)> OnEditor;
    bool EditorIsNew = false;   ///< the editor was opened on a system just placed
    /// "Create a New System": its answer and the arrangement chosen.
    bool NewSystemAnswer = false;
    TLynCreateNewTypes NewSystemChoice = hcn_SingleUnit;
    /// The plane dialog's answer and whether it still marks the plane new.
    bool PlaneDialogAnswer = false;
    bool PlaneDialogStillNew = true;
    int32_t SelGroupIndex = -1;
    TKPVenueScaleDialog* LiveScaleDialog = nullptr;
    TKPVenuePlaneDialog* LivePlaneDialog = nullptr;
    // Both live-dialog lookups compare with this one handle. With the defaults, handle 0 matches
    // but the lookup still gives null, because the dialog pointers are null.
    uintptr_t LiveDialogHandle = 0;   ///< the wParam the live dialogs answer to

    // Compares whole names, case included: counting SpeakerGroups_Set_Group does not take in
    // SpeakerGroups_Set_Groups. A name that is not logged gives 0 and no error, so a misspelt name
    // passes a check for absence.
    int32_t Count(const char* aCall) const { return static_cast<int32_t>(Calls.count(QString::fromLatin1(aCall))); }

    void PostToMainWindow(uint32_t aMsg, uintptr_t aWParam, intptr_t aLParam) override
    {
        Posts.emplace_back(aMsg, aWParam, aLParam);
    }
    bool MainWindowReady() const override { return Ready; }
    // Counted apart from Calls, and the range and levels are dropped: a test sees that a map was
    // reported, not what it held.
    void ContourCalc_Ready(const TGraphRangeRec&, const TContourLevelsRec&) override { ++ReadyCalls; }
    TKPDrawViewTypes DrawGL_Get_DrawViewType() const override { return ViewType; }
    // The messages go on to the headless message box, which logs and answers them.
    void Show_Error(const QString& aText) override
    {
        Calls << QStringLiteral("Show_Error");
        MsgDlgError(aText);
    }
    void Show_Notice(const QString& aText) override
    {
        Calls << QStringLiteral("Show_Notice");
        MsgDlgInfo(aText);
    }
    bool Ask_Confirm(const QString& aText) override
    {
        Calls << QStringLiteral("Ask_Confirm");
        // The answer comes from the message box and not from a field of this class; the same holds
        // for Ask_YesNo.
        return MsgDlgConfirm(aText);
    }
    void Show_Warning(const QString& aText) override
    {
        Calls << QStringLiteral("Show_Warning");
        MessageDlg(aText, mtWarning, MsgBtn(mbOK));
    }
    bool Ask_YesNo(const QString& aText) override
    {
        Calls << QStringLiteral("Ask_YesNo");
        return MsgDlgYesNo(aText);
    }
    /// How often the main window was asked to redraw.
    int32_t Redraws() const
    {
        // Counted afresh from Posts on each call, so clearing Posts sets it back; two redraws and
        // one other message give 2.
        int32_t n = 0;
        for (const auto& post : Posts)
            if (std::get<0>(post) == KPMsg_Redraw) ++n;
        return n;
    }
    bool Execute_SpeakerImportDialog(int32_t& aMode, T3Vector& aOffset, double& aAngle) override
    {
        // The proposed mode has to be saved first, as aMode is both input and output and the next
        // line overwrites it. The outputs are written even when ImportAnswer is false, so a
        // cancelled import also hands back changed values.
        ProposedImportMode = aMode;
        aMode = ImportMode;
        aOffset = ImportOffset;
        aAngle = ImportAngle;
        return ImportAnswer;
    }
    bool Execute_SpeakerImportMoveDialog(T3Vector& aOffset, double&) override
    {
        // Replaces the offset alone; the angle stays as the caller passed it.
        ++MoveDialogs;
        aOffset = MoveOffset;
        return MoveAnswer;
    }
    void ShowRigAnglesForm(const QString&, const QString&, const QString&, TKPSystemBase&) override
    {
        Calls << QStringLiteral("ShowRigAnglesForm");
    }
    bool Execute_SystemEditor(TKPSystemBase& aSystem, const TList&, TKPGroupSpeakersList&, TKPVenue&,
                              const QString&, bool aIsNew) override
    {
        Calls << QStringLiteral("Execute_SystemEditor");
        EditorIsNew = aIsNew;
        if (OnEditor) OnEditor(aSystem);
        return EditorAnswer;
    }
    bool Execute_NewSystemDialog(TLynCreateNewSet, const TKPPrototype&, TLynCreateNewTypes& aChosen) override
    {
        Calls << QStringLiteral("Execute_NewSystemDialog");
        // Set whatever the answer is, so the choice reaches the caller on a cancel too.
        aChosen = NewSystemChoice;
        return NewSystemAnswer;
    }
    void SpeakerGroups_Setup_Groups(TKPGroupSpeakersList&) override { Calls << QStringLiteral("SpeakerGroups_Setup_Groups"); }
    void SpeakerGroups_Set_Groups(const TList&) override { Calls << QStringLiteral("SpeakerGroups_Set_Groups"); }
    void SpeakerGroups_Set_Group(TKPSystemBase&) override { Calls << QStringLiteral("SpeakerGroups_Set_Group"); }
    void SpeakerGroups_Set_Selection() override { Calls << QStringLiteral("SpeakerGroups_Set_Selection"); }
    void SpeakerGroups_Invalidate_Tree() override { Calls << QStringLiteral("SpeakerGroups_Invalidate_Tree"); }
    void SpeakerGroups_ElectronicsChanged() override { Calls << QStringLiteral("SpeakerGroups_ElectronicsChanged"); }
    void SpeakerGroups_DelaySpecChanged() override { Calls << QStringLiteral("SpeakerGroups_DelaySpecChanged"); }
    void SpeakerGroups_Remove_NonExistingSystems() override
    {
        Calls << QStringLiteral("SpeakerGroups_Remove_NonExistingSystems");
    }
    void SpeakerGroups_NewProject() override { Calls << QStringLiteral("SpeakerGroups_NewProject"); }
    void SpeakerGroups_Show() override { Calls << QStringLiteral("SpeakerGroups_Show"); }
    void SpeakerPositions_Setup_Groups(TKPGroupSpeakersList&) override
    {
        Calls << QStringLiteral("SpeakerPositions_Setup_Groups");
    }
    void SpeakerPositions_Add_System(TKPSystemBase&) override { Calls << QStringLiteral("SpeakerPositions_Add_System"); }
    void SpeakerPositions_Update_System(TKPSystemBase&) override
    {
        Calls << QStringLiteral("SpeakerPositions_Update_System");
    }
    void SpeakerPositions_Update_Systems() override { Calls << QStringLiteral("SpeakerPositions_Update_Systems"); }
    void SpeakerPositions_Set_Systems(const TList&) override { Calls << QStringLiteral("SpeakerPositions_Set_Systems"); }
    void SpeakerPositions_Set_Selection() override { Calls << QStringLiteral("SpeakerPositions_Set_Selection"); }
    void SpeakerPositions_Remove_NonExistingSystems() override
    {
        Calls << QStringLiteral("SpeakerPositions_Remove_NonExistingSystems");
    }
    void SpeakerPositions_Update_Names() override { Calls << QStringLiteral("SpeakerPositions_Update_Names"); }
    void SpeakerPositions_Update_Groups() override { Calls << QStringLiteral("SpeakerPositions_Update_Groups"); }
    void SpeakerPositions_ElectronicsChanged() override
    {
        Calls << QStringLiteral("SpeakerPositions_ElectronicsChanged");
    }
    void SpeakerPositions_NewProject() override { Calls << QStringLiteral("SpeakerPositions_NewProject"); }
    void SpeakerPositions_Update_Headings() override { Calls << QStringLiteral("SpeakerPositions_Update_Headings"); }
    void SpeakerPositions_Show() override { Calls << QStringLiteral("SpeakerPositions_Show"); }
    void VenuePlanes_Set_VenueItems(int32_t, const TList&, const TList&) override
    {
        Calls << QStringLiteral("VenuePlanes_Set_VenueItems");
    }
    void VenuePlanes_Add_VenueItem(TKPVenueItemBase&) override { Calls << QStringLiteral("VenuePlanes_Add_VenueItem"); }
    void VenuePlanes_Replace_VenueItem(TKPVenueItemBase&, TKPVenueItemBase&) override
    {
        Calls << QStringLiteral("VenuePlanes_Replace_VenueItem");
    }
    void VenuePlanes_Update_VenueItems() override { Calls << QStringLiteral("VenuePlanes_Update_VenueItems"); }
    void VenuePlanes_Set_Selection() override { Calls << QStringLiteral("VenuePlanes_Set_Selection"); }
    void VenuePlanes_Remove_NonExistingItems() override
    {
        Calls << QStringLiteral("VenuePlanes_Remove_NonExistingItems");
    }
    // Not logged: the method is const and could not append to Calls. It gives -1 until a test sets
    // an index.
    int32_t VenuePlanes_Get_SelGroupIndex() const override { return SelGroupIndex; }
    void VenuePlanes_NewProject() override { Calls << QStringLiteral("VenuePlanes_NewProject"); }
    void VenuePlanes_Show() override { Calls << QStringLiteral("VenuePlanes_Show"); }
    bool ShowVenuePlaneDialog(TKPVenueItemBase& aItem, bool, const TList&, TKPVenueItemBase*& aStillNew) override
    {
        Calls << QStringLiteral("ShowVenuePlaneDialog");
        // Independent of the answer, so a test can combine OK with a plane that is no longer new,
        // or a cancel with one that still is.
        aStillNew = PlaneDialogStillNew ? &aItem : nullptr;
        return PlaneDialogAnswer;
    }
    void ShowVenuePictureDialog(TKPVenueItemBase&) override { Calls << QStringLiteral("ShowVenuePictureDialog"); }
    void Execute_VenueScaleDialog(const TKPDataScaleRec&) override { Calls << QStringLiteral("Execute_VenueScaleDialog"); }
    TKPVenueScaleDialog* Live_VenueScaleDialog(uintptr_t aDialog) override
    {
        return aDialog == LiveDialogHandle ? LiveScaleDialog : nullptr;
    }
    TKPVenuePlaneDialog* Live_VenuePlaneDialog(uintptr_t aDialog) override
    {
        return aDialog == LiveDialogHandle ? LivePlaneDialog : nullptr;
    }
    bool Execute_ExportVenueDialog(TKPVenueExportTypes&, bool&, bool&) override
    {
        // Refuses each time and leaves the format and both options as passed; no field changes
        // that.
        Calls << QStringLiteral("Execute_ExportVenueDialog");
        return false;
    }
    void Execute_HistogramDialog(const TKPContourParamRec&, const TList&) override
    {
        Calls << QStringLiteral("Execute_HistogramDialog");
    }
    void VenueContours_Clear() override { Calls << QStringLiteral("VenueContours_Clear"); }
    void VenueContours_Set_Param(double) override { Calls << QStringLiteral("VenueContours_Set_Param"); }
    void VenueContours_Start_Calculation() override { Calls << QStringLiteral("VenueContours_Start_Calculation"); }
    // Leaves no trace in Calls, so Count gives 0 for it however often it is called.
    void VenueContours_Action_Update() override {}
    void VenueContours_ProcessingStopped() override { Calls << QStringLiteral("VenueContours_ProcessingStopped"); }
    void VenueContours_Convert_Units(TKPUnitTypes, TKPUnitTypes) override
    {
        Calls << QStringLiteral("VenueContours_Convert_Units");
    }
    void VenueContours_Show() override { Calls << QStringLiteral("VenueContours_Show"); }
};

/// A stored version of a system whose product no database has.
inline std::unique_ptr<TKPSystemAlt> AppTestGoneAlternative()
{
    // Builds the stored form by hand. The fields must stand in the order StreamReader takes them:
    // the type, three texts, then a nested stream, here with nothing written to it, all between
    // WriteBegin and WriteEnd.
    auto S = TWStreamer::Create_Memory();
    S->WriteBegin(1);
    S->WriteType(kps_SingleSpeaker);
    S->WriteString(QStringLiteral("Old fill"));
    S->WriteString(QStringLiteral("GoneProduct"));
    S->WriteString(QStringLiteral("Gone"));
    S->WriteStreamer(*TWStreamer::Create_Memory());
    S->WriteEnd();
    // Back to the start, since writing has left the position behind the last byte and the reader
    // below begins at the current one.
    S->Reset();
    auto gone = std::make_unique<TKPSystemAlt>(nullptr);
    gone->StreamReader(*S);
    return gone;
}

/// The program folder of the shipped catalogue (data/).
inline QString AppTestProgramPath() { return QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"); }

/// A new document with the shipped catalogue loaded and the double installed.
inline std::unique_ptr<TKPMain> NewTestDocument(TTestWindowServices* aServices = nullptr)
{
    // The override outlives this function, so it is replaced once the catalogue is loaded;
    // otherwise the shipped path would carry over into later tests.
    SetProgramFilePathOverride(AppTestProgramPath());
    auto doc = std::make_unique<TKPMain>();
    // EXPECT_TRUE records a failure and goes on, so the caller gets a document even when the
    // catalogue did not load. ASSERT_TRUE cannot stand in a function that returns a value.
    EXPECT_TRUE(doc->Setup_Database());
    SetProgramFilePathOverride(QString());
    // Installed before NewProject, so whatever a new project asks of the windows is logged before
    // the test gets the document. A test that counts from zero has to clear Calls and Posts first.
    doc->Set_WindowServices(aServices);
    doc->NewProject();
    return doc;
}

/// The document's section as bytes (without computed maps).
inline QByteArray SectionBytes(TKPMain& aDoc)
{
    auto S = TWStreamer::Create_Memory();
    aDoc.StreamWriter(*S, false);
    // Copies the bytes, because the streamer and its memory end with this function.
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

/// A memory streamer over the bytes, at its start.
inline std::unique_ptr<TWStreamer> StreamOf(const QByteArray& aBytes)
{
    auto S = TWStreamer::Create_Memory();
    S->Get_Stream().Write(aBytes.constData(), aBytes.size());
    // Without the rewind, reading would begin behind the bytes just written.
    S->Reset();
    return S;
}
