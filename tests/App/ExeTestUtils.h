/*
 * Replaces the parts of the program that need a screen or a user, so that a test can drive
 * commands directly. A test sets the answer fields of the doubles, runs a command through Exe and
 * then reads what was recorded: call names, print batches, dialogs, posted messages. TExeTestBase
 * joins both doubles, the window services and one document into the command object, and clears the
 * shared undo lists and the message box log around a test. For a calculation, StartMap leaves a
 * mark in the posted messages and FinishMap looks for the end message from that mark on, so the
 * two belong together in this order.
 */
#pragma once
// What the command tests share: doubles of the main window and of the
// dialogs that record what the commands ask and answer as told, a command
// object over a document on the shipped catalogue, and a map calculation
// held running on its background thread.

#include "AppTestUtils.h"

#include "KP_DialogServices.h"
#include "KP_Exe.h"
#include "KP_Groups.h"
#include "KP_ItemMove.h"
#include "KP_MainFormServices.h"
#include "KP_System_Base.h"
#include "KP_Systems_AltBase.h"
#include "KP_UndoList.h"
#include "KP_Venue.h"
#include "KP_Filer.h"
#include "KP_VenueItemQuad.h"
#include "W_Stream.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "Platform/Thread.h"
#include "W_Math2.h"
#include "W_Procs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <memory>
#include <vector>

// Actions leave their name in Calls, while the const queries answer from the public fields without
// a trace. Set_Enabled, PrintForm, Save_Direct and OpenDirect record into lists of their own, so a
// test looks there and not in Calls.
class TTestMainFormServices : public TKPMainFormServices
{
public:
    QStringList Calls;
    // A borrowed pointer; null stands for no product selected in the list.
    TKPPrototype* SelPrototype = nullptr;
    bool ListHasFocus = false;
    bool EquipmentFocus = false;
    TKPShowSet ShowSet;
    bool ViewLocked = false;
    bool CanDeleteView = false;
    bool TestBoxVisible = false;
    bool TestBoxChecked = false;
    std::vector<bool> EnabledStates;   ///< every Set_Enabled, in order
    struct TPrintCall
    {
        int32_t Batch = 0;
        int32_t NumBatches = 0;
        std::vector<TKPSystemBase*> Systems;
    };
    // One entry for a PrintForm call, in the order the batches were printed.
    std::vector<TPrintCall> Prints;
    QString ProjectFilename;
    QStringList SavedCopies;   ///< the names Save_Direct wrote to
    // Makes Save_Direct throw, for tests of how a command handles a failed save.
    bool SaveFails = false;
    QStringList Opened;
    TKPSystemBase* InspectorSystem = nullptr;
    std::vector<TKPSystemBase*> ReactionSystems;   ///< the systems the window's change reactions were given

    // Compares whole strings, so a count of Inspector_Editors_Enable leaves out the Disable
    // entries. A misspelt name gives 0 without a complaint, which matters when a test expects 0.
    int32_t Count(const char* aCall) const { return static_cast<int32_t>(Calls.count(QString::fromLatin1(aCall))); }

    TKPPrototype* Get_SelPrototypeFromListbox(bool* aListHasFocus) const override
    {
        // The focus flag is optional for the caller and independent of the selection: a product
        // can be returned while the list has no focus.
        if (aListHasFocus != nullptr) *aListHasFocus = ListHasFocus;
        return SelPrototype;
    }
    void Setup_ImageLists() override { Calls << QStringLiteral("Setup_ImageLists"); }
    void Setup_SpeakerListbox() override { Calls << QStringLiteral("Setup_SpeakerListbox"); }
    bool Can_Edit_Copy() const override { return EquipmentFocus; }
    void Edit_Copy() override { Calls << QStringLiteral("Edit_Copy"); }
    void Inspector_ShowSystem(TKPSystemBase& aSystem) override
    {
        Calls << QStringLiteral("Inspector_ShowSystem");
        InspectorSystem = &aSystem;
    }
    void Inspector_ShowSelection() override { Calls << QStringLiteral("Inspector_ShowSelection"); }
    void Inspector_Editors_Reset() override { Calls << QStringLiteral("Inspector_Editors_Reset"); }
    void Inspector_Editors_Enable(bool aEnable) override
    {
        // One method yields two names, so a test can tell locking from unlocking by Calls alone.
        Calls << (aEnable ? QStringLiteral("Inspector_Editors_Enable") : QStringLiteral("Inspector_Editors_Disable"));
    }
    void Inspector_Editors_UpdateGroups() override { Calls << QStringLiteral("Inspector_Editors_UpdateGroups"); }
    void LevelLegend_Clear() override { Calls << QStringLiteral("LevelLegend_Clear"); }
    void DrawGL(bool) override { Calls << QStringLiteral("DrawGL"); }
    void DrawGL_Rebuild() override { Calls << QStringLiteral("DrawGL_Rebuild"); }
    void DrawGL_Remove_Element(TKPDrawElement*) override { Calls << QStringLiteral("DrawGL_Remove_Element"); }
    void DrawGL_NewProject() override { Calls << QStringLiteral("DrawGL_NewProject"); }
    TKPShowSet DrawGL_Get_ShowSet() const override { return ShowSet; }
    // Changes what DrawGL_Get_ShowSet returns from then on, so commands that toggle a flag can be
    // run twice; Calls gets no entry.
    void DrawGL_Set_ShowSet(TKPShowSet aShowSet) override { ShowSet = aShowSet; }
    void DrawGL_Enable_View() override {}
    bool Get_ViewLocking() const override { return ViewLocked; }
    bool View_CanDelete() const override { return CanDeleteView; }
    void Execute_Venue_CopyAsPic() override { Calls << QStringLiteral("Execute_Venue_CopyAsPic"); }
    void Execute_Venue_SaveAsPic() override { Calls << QStringLiteral("Execute_Venue_SaveAsPic"); }
    // Shares ReactionSystems with Execute_WMKPPosFormSpeakerChanged. The systems stand there in
    // the order of the calls; which reaction received them is told by the matching names in Calls.
    void Execute_WMKPGLDrawSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes) override
    {
        Calls << QStringLiteral("Execute_WMKPGLDrawSpeakerChanged");
        ReactionSystems.push_back(aSystem);
    }
    void Execute_WMKPPosFormSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes, intptr_t) override
    {
        Calls << QStringLiteral("Execute_WMKPPosFormSpeakerChanged");
        ReactionSystems.push_back(aSystem);
    }
    void Execute_WMKPGroupFormChanged(TKPParamChangeTypes) override
    {
        Calls << QStringLiteral("Execute_WMKPGroupFormChanged");
    }
    void Set_Enabled(bool aEnabled) override { EnabledStates.push_back(aEnabled); }
    void Setup_Label_Units() override { Calls << QStringLiteral("Setup_Label_Units"); }
    bool TestCheckBox_Visible() const override { return TestBoxVisible; }
    bool TestCheckBox_Checked() const override { return TestBoxChecked; }
    void PrintForm(int32_t aBatch, int32_t aNumBatches, const std::vector<TKPPrintSystemForm*>& aForms) override
    {
        TPrintCall call;
        call.Batch = aBatch;
        call.NumBatches = aNumBatches;
        // Keeps the systems and not the forms, because the forms belong to the caller and may be
        // gone by the time the test looks at Prints.
        for (TKPPrintSystemForm* f : aForms) call.Systems.push_back(&f->Get_System());
        Prints.push_back(call);
    }
    QString Get_ProjectFilename() const override { return ProjectFilename; }
    void Save_Direct(const QString& aFileName) override
    {
        // Thrown before the file is opened, so a failing save leaves neither a file nor an entry
        // in SavedCopies.
        if (SaveFails) throw Exception(QStringLiteral("disk full"));
        QFile f(aFileName);
        if (f.open(QIODevice::WriteOnly)) f.write("project");
        SavedCopies << aFileName;
    }
    bool OpenDirect(const QString& aFileName) override
    {
        Opened << aFileName;
        // Reports success without looking at the file, so a test can pass a name that does not
        // exist.
        return true;
    }
};

/// A duplicate dialog that shifts copy j by (j + 1) times its offset.
class TTestDuplicateDialog : public TKPDuplicateDialog
{
public:
    TTestDuplicateDialog(int32_t aNumCopies, const T3Vector& aOffset) : FNumCopies(aNumCopies), FOffset(aOffset) {}
    void Get_Param(TKPSimBaseItem& aCopy, int32_t aCopyIndex, int32_t& aNumCopies) override
    {
        TKPPosRec pos = aCopy.Get_Position();
        // The index counts from 0: with an offset of (1, 0, 0), copy 0 moves by 1 and copy 2 by 3
        // along x. The shift is added to the place the copy has on entry, so calling this twice
        // for one copy would move it twice.
        pos.P = AddScaled3Vector(pos.P, double(aCopyIndex + 1), FOffset);
        aCopy.Set_Position(pos);
        // Written on each call with the same number, whichever copy is being asked about.
        aNumCopies = FNumCopies;
    }

private:
    int32_t FNumCopies;
    T3Vector FOffset;
};

// Untouched, it declines the dialogs that can be declined, except the batch choice, which accepts
// batch 1. A test therefore has to switch on the answer it needs. The print windows and the
// progress made here refer back to this object and share its counters.
class TTestDialogServices : public TKPDialogServices
{
public:
    QStringList Calls;
    // small dialogs
    bool AnnotAnswer = false;
    bool DeletingAnswer = false;
    int32_t DeletingChoice = 0;
    int32_t DeletingGroupsMode = 0;
    bool UnitsAnswer = false;
    TKPUnitTypes UnitsChoice = kpu_Meter;
    bool UnitsConvert = true;
    bool AirAbsAnswer = false;
    TKPAirAbsRec AirAbsChoice{101325, 20, 35, false};
    QString UpdatingURL;
    // systems
    int32_t DuplicateCopies = 0;   ///< 0: the duplicate dialogs are cancelled
    T3Vector DuplicateOffset{1, 0, 0};
    int32_t RestoreChoice = -1;    ///< the alternative chosen, -1: cancelled
    bool ExportAnswer = false;
    bool EditAsAnswer = false;
    TKPVenueItemTypes EditAsChoice = vit_Polygon;
    // printing
    bool BatchAnswer = true;
    int32_t BatchChoice = 1;
    // The proposal and the number of batches as the command passed them in, kept before
    // BatchChoice overwrites the proposal.
    int32_t BatchProposed = 0;
    int32_t BatchCount = 0;
    int32_t CancelAtStep = 0;   ///< the progress step (from 0) at which the user has cancelled; 0: never
    int32_t ProgressSteps = 0;
    /// The window (from 1) while whose making "Terminate" was clicked; 0: never.
    int32_t TerminateWhileMaking = 0;
    // Set while a print window is made and read by the progress at its next step. The double does
    // not clear it again.
    bool Terminated = false;
    // Goes up when a print window is built and down when it is destroyed, so 0 after a command
    // shows that the windows were released.
    int32_t FormsAlive = 0;
    std::vector<std::pair<TKPSystemBase*, bool>> FormsMade;   ///< system, for-printer flag

    int32_t Count(const char* aCall) const { return static_cast<int32_t>(Calls.count(QString::fromLatin1(aCall))); }

    // The annotation stays as it was even when the answer is true; a test that needs changed texts
    // has to change them itself.
    bool Execute_AnnotDialog(TKPAnnot&) override
    {
        Calls << QStringLiteral("Execute_AnnotDialog");
        return AnnotAnswer;
    }
    bool Execute_AuthorDialog(TKPAnnot&, bool aShowIfEmpty) override
    {
        // The two ways of asking get different names, and Count with the plain name does not
        // include the "(if empty)" entries.
        Calls << (aShowIfEmpty ? QStringLiteral("Execute_AuthorDialog(if empty)") : QStringLiteral("Execute_AuthorDialog"));
        return false;
    }
    void Execute_AboutDialog() override { Calls << QStringLiteral("Execute_AboutDialog"); }
    void ShowUpdatingDialog(const QString& aURL, bool, bool) override
    {
        Calls << QStringLiteral("ShowUpdatingDialog");
        UpdatingURL = aURL;
    }
    bool Execute_DeletingDialog(int32_t& aItemType) override
    {
        Calls << QStringLiteral("Execute_DeletingDialog");
        // Written even when the dialog is declined, unlike the air dialog below. A command that
        // used the type without heeding the return value would show up here.
        aItemType = DeletingChoice;
        return DeletingAnswer;
    }
    int32_t Execute_DeletingGroupsDialog() override
    {
        Calls << QStringLiteral("Execute_DeletingGroupsDialog");
        return DeletingGroupsMode;
    }
    bool Execute_UnitsDialog(bool& aDoConvert) override
    {
        Calls << QStringLiteral("Execute_UnitsDialog");
        // Choosing the unit that is already active counts as a cancel: with UnitsChoice and
        // UnitType both kpu_Meter the result is false even if UnitsAnswer is true. A test has to
        // pick another unit to see a change.
        if (!UnitsAnswer || UnitsChoice == UnitType) return false;
        // The dialog itself switches the global unit, so the command finds the new unit in force
        // when this returns; aDoConvert then tells it whether to convert.
        UnitType = UnitsChoice;
        aDoConvert = UnitsConvert;
        return true;
    }
    bool Execute_AirAbsDialog(TKPAirAbsRec& aAirAbs) override
    {
        Calls << QStringLiteral("Execute_AirAbsDialog");
        // A declined dialog leaves the caller's record untouched.
        if (AirAbsAnswer) aAirAbs = AirAbsChoice;
        return AirAbsAnswer;
    }
    std::unique_ptr<TKPDuplicateDialog> Execute_SpeakerDuplicateDialog(const TList&, const TList&) override
    {
        Calls << QStringLiteral("Execute_SpeakerDuplicateDialog");
        // A null pointer is the cancelled dialog; a negative number of copies has the same effect
        // as 0.
        if (DuplicateCopies <= 0) return nullptr;
        return std::make_unique<TTestDuplicateDialog>(DuplicateCopies, DuplicateOffset);
    }
    std::unique_ptr<TKPDuplicateDialog> Execute_VenueDuplicateDialog(const TList&, const TList&) override
    {
        Calls << QStringLiteral("Execute_VenueDuplicateDialog");
        if (DuplicateCopies <= 0) return nullptr;
        return std::make_unique<TTestDuplicateDialog>(DuplicateCopies, DuplicateOffset);
    }
    bool Execute_SpeakerRestoreDialog(const TKPSystemsAltBase& aAlternatives, TKPSystemAlt*& aChosen) override
    {
        Calls << QStringLiteral("Execute_SpeakerRestoreDialog");
        // An index past the end is a cancel too: with two alternatives, 0 and 1 choose one and 2
        // declines. aChosen is then left as the caller set it.
        if (RestoreChoice < 0 || RestoreChoice >= aAlternatives.Count()) return false;
        aChosen = aAlternatives.Get_Item(RestoreChoice);
        return true;
    }
    // Gives back the answer without altering the export record, so the command goes on with the
    // values it passed in.
    bool Execute_SpeakerExportDialog(TKPExportSpeakerRec&, bool) override
    {
        Calls << QStringLiteral("Execute_SpeakerExportDialog");
        return ExportAnswer;
    }
    void Execute_SpeakerMoveDialog(TKPSystemBase&, const TList&, const TList&) override
    {
        Calls << QStringLiteral("Execute_SpeakerMoveDialog");
    }
    void Execute_VenuePlaneMoveDialog(TKPVenueItemBase&, const TList&, const TList&) override
    {
        Calls << QStringLiteral("Execute_VenuePlaneMoveDialog");
    }
    bool Execute_EditAsDialog(TKPVenueItemBase&, TKPVenueItemTypes& aType) override
    {
        Calls << QStringLiteral("Execute_EditAsDialog");
        if (EditAsAnswer) aType = EditAsChoice;
        return EditAsAnswer;
    }
    bool ExecutePrintBatchDialog(int32_t& aBatch, int32_t aNumBatches) override
    {
        Calls << QStringLiteral("ExecutePrintBatchDialog");
        // Noted first, because aBatch is both the proposal on the way in and the choice on the way
        // out.
        BatchProposed = aBatch;
        BatchCount = aNumBatches;
        if (BatchAnswer) aBatch = BatchChoice;
        return BatchAnswer;
    }

    // Holds no state of its own: steps and cancelling live in the owner, so a test can still read
    // them after the command has destroyed the progress.
    class TProgress : public TKPPrintProgress
    {
    public:
        explicit TProgress(TTestDialogServices& aOwner) : FOwner(aOwner) {}
        void Show() override { FOwner.Calls << QStringLiteral("Progress_Show"); }
        void Hide() override { FOwner.Calls << QStringLiteral("Progress_Hide"); }
        bool Update_Progress(int32_t aStep, int32_t) override
        {
            // Counts the refused step as well, so the total includes the call at which printing
            // was told to stop.
            ++FOwner.ProgressSteps;
            // Checked ahead of CancelAtStep, so a termination stops at the very next step, even
            // step 0.
            if (FOwner.Terminated) return false;
            // With CancelAtStep 3, steps 0, 1 and 2 go on and step 3 is refused, as is a later
            // one. As 0 means no cancelling, a stop at step 0 needs Terminated instead.
            return FOwner.CancelAtStep == 0 || aStep < FOwner.CancelAtStep;
        }

    private:
        TTestDialogServices& FOwner;
    };
    // Stands for a print window by its system alone. It keeps references, so the dialogs double
    // and the system must outlive it.
    class TForm : public TKPPrintSystemForm
    {
    public:
        TForm(TTestDialogServices& aOwner, TKPSystemBase& aSystem) : FOwner(aOwner), FSystem(aSystem)
        {
            ++FOwner.FormsAlive;
        }
        ~TForm() override { --FOwner.FormsAlive; }
        TKPSystemBase& Get_System() const override { return FSystem; }

    private:
        TTestDialogServices& FOwner;
        TKPSystemBase& FSystem;
    };
    std::unique_ptr<TKPPrintProgress> Create_PrintProgress() override { return std::make_unique<TProgress>(*this); }
    std::unique_ptr<TKPPrintSystemForm> Create_PrintSystemForm(TKPSystemBase& aSystem, bool aForPrinter,
                                                               TKPGroupSpeakersList&, TKPVenue&, const QString&) override
    {
        FormsMade.emplace_back(&aSystem, aForPrinter);
        // The size is taken after the entry was added, so the first window is number 1. With
        // TerminateWhileMaking 2, the second window is still made and handed over; the stop shows
        // at the next Update_Progress.
        if (int32_t(FormsMade.size()) == TerminateWhileMaking) Terminated = true;
        return std::make_unique<TForm>(*this, aSystem);
    }
};

/// A document on the shipped catalogue with its command object over the doubles.
class TExeTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessMsgBox::Clear();
        // The undo lists are shared by the whole process, and records left by an earlier test
        // would alter the counts that Fingerprint takes.
        Clear_UndoLists();
        Doc = NewTestDocument(&Windows);
        Exe = std::make_unique<TKPExe>(*Doc, Windows, MainForm, Dialogs);
        // No program is started: the request is noted in Started. StartAnswer is read when the
        // command asks, so a test can change it after the set-up.
        Exe->Set_OnStartProgram([this](const QString& aProgram, const QStringList& aArguments) {
            Started.push_back({aProgram, aArguments});
            return StartAnswer;
        });
    }
    void TearDown() override
    {
        HeadlessMsgBox::Clear();
        // The fixture's members are destroyed after TearDown, so the records go while the document
        // they were made for still exists.
        Clear_UndoLists();
    }

    TKPPrototype* Product(const char* aID) const
    {
        TKPPrototype* p = Doc->Get_Database().Get_ProtoType(QString::fromLatin1(aID));
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value. The test goes on with null after an unknown ID.
        EXPECT_NE(p, nullptr) << aID;
        return p;
    }
    /// A system of the product, built as from the product list, at (x, y, z).
    TKPSystemBase* Add(const char* aID, const T3Vector& aAt) const
    {
        TKPPrototype* proto = Product(aID);
        TKPSystemBase* sys = Doc->Add_System(proto);
        // Null is passed on to the test, which has to check it before using the system.
        if (sys == nullptr) return nullptr;
        Doc->Build_Default(proto, nullptr, *sys);
        // Reads the whole position record and replaces the point alone, so the rest of what
        // Build_Default set is kept.
        TKPPosRec pos = sys->Get_Position();
        pos.P = aAt;
        sys->Set_Position(pos);
        // Comes after the move, so that it works on the final place.
        sys->Setup(false);
        return sys;
    }
    /// An audience floor of 20 by 20 m in front of the systems.
    TKPVenueItemBase* AddFloor() const
    {
        // The corners run around the square from x 5 to 25 and y -10 to 10, at height 0.
        auto floor = std::make_unique<TKPVenueItemQuad>(
            T3VectorVector{{5, -10, 0}, {25, -10, 0}, {25, 10, 0}, {5, 10, 0}}, kpa_Seated, 0, QStringLiteral("Floor"),
            false);
        // Taken before the move, which leaves the unique pointer empty. The venue's list owns the
        // item from then on.
        TKPVenueItemBase* p = floor.get();
        Doc->Get_Venue().Get_VenueItems().Add(std::move(floor));
        p->Setup(false);
        return p;
    }
    /// The posted messages of that number, as (wParam, lParam).
    std::vector<std::pair<uintptr_t, intptr_t>> PostsOf(uint32_t aMsg) const
    {
        std::vector<std::pair<uintptr_t, intptr_t>> r;
        for (const auto& [m, w, l] : Windows.Posts)
            if (m == aMsg) r.emplace_back(w, l);
        return r;
    }
    // Both parameters must match exactly; the number of matching posts does not matter.
    bool HasPost(uint32_t aMsg, uintptr_t aW, intptr_t aL) const
    {
        for (const auto& p : PostsOf(aMsg))
            if (p == std::pair<uintptr_t, intptr_t>{aW, aL}) return true;
        return false;
    }
    QString LastMessage() const
    {
        const auto log = HeadlessMsgBox::Log();
        // An empty result can mean no message or one without text; a test that must tell them
        // apart looks at the log's size.
        return log.empty() ? QString() : log.back().Text;
    }
    /// What the commands could change: the systems, the zones, the planes'
    /// number, places and data scale, air, unit and the undo records; the
    /// maps a calculation writes are left out.
    QByteArray Fingerprint() const
    {
        auto S = TWStreamer::Create_Memory();
        for (int32_t i = 0; i < Doc->Get_NumSystems(); ++i) Doc->Get_System(i)->StreamWriter(*S, false);
        Doc->Get_SpeakerGroups().StreamWriter(*S);
        const TKPVenue& venue = Doc->Get_Venue();
        S->WriteInt(venue.Get_VenueItems().Count());
        S->WriteInt(venue.Get_VenueGroups().Count());
        for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i) {
            const TKPVenueItemBase* item = venue.Get_VenueItems().Get(i);
            S->Write3Vector(item->Get_Position().P);
            S->WriteString(item->Get_NameStr());
            S->WriteBoolean(item->Get_IsSelected());
        }
        const TKPDataScaleRec scale = venue.Get_DataScale();
        S->Write3Vector(scale.Rot);
        S->Write3Vector(scale.Offset);
        S->WriteZahl(scale.ScaleFactor);
        WriteAirAbsRec(Doc->Get_AirAbs(), *S);
        S->WriteInt(UnitType);
        // Takes the number of records in the three lists and not their content, so a record
        // replaced by another does not show.
        for (int32_t k = 1; k <= 3; ++k) S->WriteInt(Get_UndoList(k)->Get_RecordCount());
        // Copies the bytes, as the stream and its memory end with this function.
        return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
    }
    /// Starts a map of the project; it stays running, its master held at
    /// its first progress report, until FinishMap lets it go on.
    void StartMap(double aEdgeLength = 1)
    {
        TKPContourParamRec param;
        InitContourParamRec(param);
        param.AnalysisType = cat_DirectSound;
        param.EdgeLength = aEdgeLength;
        Doc->Execute_VenueContour_Start(param);
        // Messages posted up to here are skipped by FinishMap, so the end of an earlier map in the
        // same test is not taken for the end of this one.
        MapPostStart = Windows.Posts.size();
        // A fatal failure here leaves this helper but not the calling test, which runs on.
        ASSERT_TRUE(IsCalculating.load());
    }
    /// Serves the map's callbacks until it has ended and its thread is gone.
    void FinishMap()
    {
        // Bounds the wait to 60 seconds, so a run that hangs fails the check at the end instead of
        // blocking the tests.
        QElapsedTimer t;
        t.start();
        const size_t start = MapPostStart;
        // Looks through the posts again on each round, because the callbacks served in between add
        // new ones.
        auto ended = [&] {
            for (size_t i = start; i < Windows.Posts.size(); ++i)
                if (Windows.Posts[i] == std::tuple<uint32_t, uintptr_t, intptr_t>{0x8005, 0, 0}) return true;
            return false;
        };
        while (!ended() && t.elapsed() < 60000) TThread::CheckSynchronize(20);
        EXPECT_FALSE(IsCalculating.load()) << "the run holds the flag until its last callback has returned";
    }

    // Declared in order of dependence: members are destroyed in reverse, so the command object
    // goes first, then the document, then the doubles they use.
    TTestWindowServices Windows;
    TTestMainFormServices MainForm;
    TTestDialogServices Dialogs;
    std::unique_ptr<TKPMain> Doc;
    std::unique_ptr<TKPExe> Exe;
    struct TStart
    {
        QString Program;
        QStringList Arguments;
    };
    std::vector<TStart> Started;
    bool StartAnswer = true;
    size_t MapPostStart = 0;
};
