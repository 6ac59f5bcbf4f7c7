// The command object: printing in batches, the clone and the companion
// program, undo with stale records, adding, replacing and restoring
// systems, deleting and duplicating, units, air absorption and the
// database update, the enabling of the actions; and, with a map running on
// its background thread, every command that would change the project
// changing nothing.

#include "ExeTestUtils.h"
#include "GlobalGuard.h"
#include "TestFiles.h"

#include "KP_DrawGL_Element.h"
#include "KP_Groups.h"
#include "KP_UndoList.h"
#include "KP_VenueItem_Group.h"
#include "KP_Venue_Filer.h"
#include "Platform/MsgBox.h"
#include "W_Files.h"
#include "KP_Filer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class KP_Exe : public TExeTestBase
{
protected:
    /// n systems of one product, 2 m apart.
    void AddRow(int32_t aCount)
    {
        for (int32_t i = 0; i < aCount; ++i) Add("Sim_PPoint", {0, 2.0 * i, 1});
    }
    // Takes the range as PrintBatchRange gives it: aFirst is included, aEnd is not, so (200, 250)
    // yields 50 systems.
    std::vector<TKPSystemBase*> SystemsFrom(int32_t aFirst, int32_t aEnd) const
    {
        std::vector<TKPSystemBase*> r;
        for (int32_t i = aFirst; i < aEnd; ++i) r.push_back(Doc->Get_System(i));
        return r;
    }
    // UnitType is global. The guard restores it when the test ends, so a test that switches to
    // feet does not change the numbers of the next one.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

// ---------------------------------------------------------------- printing

TEST_F(KP_Exe, PrintBatchesHoldAHundredSystemsEach)
{
    // LastFirst and LastEnd are the range of the last batch, with the end excluded.
    struct TCase
    {
        int32_t Systems, Batches, LastFirst, LastEnd;
    };
    // The edges matter here: no systems still make one batch with an empty range, 100 fill exactly
    // one, and system 101 opens a second batch holding only the range 100 to 101.
    for (const TCase& c : {TCase{0, 1, 0, 0}, TCase{1, 1, 0, 1}, TCase{99, 1, 0, 99}, TCase{100, 1, 0, 100},
                           TCase{101, 2, 100, 101}, TCase{250, 3, 200, 250}}) {
        EXPECT_EQ(PrintBatchCount(c.Systems), c.Batches) << c.Systems;
        // Starting from -1, which is no valid index, shows an output that was never written.
        // Batches are numbered from 1, so passing the count asks for the last one.
        int32_t first = -1, end = -1;
        PrintBatchRange(c.Batches, c.Systems, first, end);
        EXPECT_EQ(first, c.LastFirst) << c.Systems;
        EXPECT_EQ(end, c.LastEnd) << c.Systems;
    }
}

TEST_F(KP_Exe, PrintingOffersTheBatchesAndPrintsTheChosenOne)
{
    AddRow(250);
    // System 3 is outside the batch that gets printed; its selection must be cleared all the same,
    // as checked at the end of this print.
    Doc->Get_System(3)->Set_IsSelected(true);
    // The colour scheme is global too, and the test sets it to true to see that printing brings it
    // back after the run.
    TGlobalGuard<bool> colours{IsWhiteOnBlackActive};
    IsWhiteOnBlackActive = true;
    // 250 systems make three batches; the third holds the systems 200 to 249.
    Dialogs.BatchChoice = 3;
    Exe->Execute_Printing();
    EXPECT_EQ(Dialogs.BatchCount, 3);
    EXPECT_EQ(Dialogs.BatchProposed, 1);
    ASSERT_EQ(MainForm.Prints.size(), 1u);
    EXPECT_EQ(MainForm.Prints[0].Batch, 3);
    EXPECT_EQ(MainForm.Prints[0].NumBatches, 3);
    EXPECT_EQ(MainForm.Prints[0].Systems, SystemsFrom(200, 250));
    // afterwards: no batch, the windows freed, the main window enabled, the colours back
    EXPECT_EQ(Exe->Get_PrintBatchNumber(), 0);
    EXPECT_EQ(Dialogs.FormsAlive, 0);
    EXPECT_EQ(MainForm.EnabledStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(IsWhiteOnBlackActive);
    EXPECT_FALSE(Doc->Get_System(3)->Get_IsSelected());

    // exactly a hundred systems are one batch, printed without asking
    TList rest;
    // The systems are gathered in a list first, because removing them one by one inside the loop
    // would shift the indices. A hundred remain, and the dialog count stays at the 1 of the first
    // print.
    for (int32_t i = 100; i < Doc->Get_NumSystems(); ++i) rest.Add(Doc->Get_System(i));
    Doc->Remove_Systems(rest, true);
    Exe->Execute_Printing();
    EXPECT_EQ(Dialogs.Count("ExecutePrintBatchDialog"), 1);
    ASSERT_EQ(MainForm.Prints.size(), 2u);
    EXPECT_EQ(MainForm.Prints[1].Batch, 1);
    EXPECT_EQ(MainForm.Prints[1].NumBatches, 1);
    EXPECT_EQ(MainForm.Prints[1].Systems, SystemsFrom(0, 100));
}

// Goes through the kinds in two ways: a real print of three systems shows which get a window and
// with which flag, then PrintsSystemKind is asked about each kind in turn.
TEST_F(KP_Exe, CardioidSubsPrintNoPagesAndEachKindGetsItsPrinterFlag)
{
    TKPSystemBase* point = Add("Sim_PPoint", {0, 0, 1});
    Add("CardioSub_S118", {0, 4, 0});
    TKPSystemBase* wedge = Add("M12W", {0, 8, 0});
    ASSERT_EQ(Doc->Get_System(1)->Get_SystemType(), kps_CardioSub);
    ASSERT_EQ(wedge->Get_SystemType(), kps_WedgeArray);
    Exe->Execute_Printing();
    using F = std::pair<TKPSystemBase*, bool>;
    // Each entry pairs the system with the printer flag its window was made with. The cardioid sub
    // between the two has no entry, so it is skipped before a window is made and not just left out
    // of the pages.
    EXPECT_EQ(Dialogs.FormsMade, (std::vector<F>{F{point, true}, F{wedge, false}}));
    ASSERT_EQ(MainForm.Prints.size(), 1u);
    EXPECT_EQ(MainForm.Prints[0].Systems, (std::vector<TKPSystemBase*>{point, wedge}));

    // Steps through the enumerators by number, so a kind added between the first and the last is
    // tested as well. The flag is only looked at for kinds that print.
    for (uint32_t k = kps_LynArray; k <= kps_CardioSub; ++k) {
        const auto kind = static_cast<TKPSystemTypes>(k);
        bool forPrinter = false;
        const bool prints = PrintsSystemKind(kind, forPrinter);
        EXPECT_EQ(prints, kind != kps_CardioSub) << k;
        if (prints) {
            EXPECT_EQ(forPrinter, kind != kps_WedgeArray && kind != kps_CombiArray) << k;
        }
    }
}

TEST_F(KP_Exe, ACanceledPrintingLeavesTheMainWindowEnabled)
{
    // 150 systems make two batches, enough for the batch dialog to appear. Cancelling there comes
    // before the main window is disabled, hence no enabled states at all.
    AddRow(150);
    Dialogs.BatchAnswer = false;
    Exe->Execute_Printing();
    EXPECT_TRUE(MainForm.Prints.empty());
    EXPECT_TRUE(MainForm.EnabledStates.empty());
    EXPECT_EQ(Exe->Get_PrintBatchNumber(), 0);

    // a cancel in the progress window: the windows made so far are freed
    Dialogs.BatchAnswer = true;
    // Batch 2 would need 50 windows. The cancel comes at step 3, when three have been made, and
    // all three must be freed and the main window enabled again.
    Dialogs.BatchChoice = 2;
    Dialogs.CancelAtStep = 3;
    Exe->Execute_Printing();
    EXPECT_TRUE(MainForm.Prints.empty());
    EXPECT_EQ(Dialogs.FormsMade.size(), 3u);
    EXPECT_EQ(Dialogs.FormsAlive, 0);
    EXPECT_EQ(MainForm.EnabledStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(Exe->Get_PrintBatchNumber(), 0);
}

// Runs the print four times over the same four systems, terminating while window 1, 2, 3 and
// finally 4 is made. The last pass is the tricky one: no further window follows, so the command
// has to look at the flag once more before it prints.
TEST_F(KP_Exe, TerminateClickedWhileAnyWindowIsMadeStopsThePrint)
{
    AddRow(4);
    for (int32_t k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        Dialogs.FormsMade.clear();
        Dialogs.Terminated = false;
        Dialogs.TerminateWhileMaking = k;
        MainForm.EnabledStates.clear();
        Exe->Execute_Printing();
        EXPECT_TRUE(MainForm.Prints.empty()) << "also while the last window is made";
        EXPECT_EQ(Dialogs.FormsMade.size(), size_t(k));
        EXPECT_EQ(Dialogs.FormsAlive, 0);
        EXPECT_EQ(MainForm.EnabledStates, (std::vector<bool>{false, true}));
    }
}

// ---------------------------------------------------------------- clone and companion

TEST_F(KP_Exe, CloneSavesATemporaryCopyAndStartsTheProgramOnIt)
{
    // The order is save first, then start: the new instance gets the path of a finished copy and
    // an argument telling it to delete that copy after opening.
    Exe->Execute_Project_Clone();
    ASSERT_EQ(MainForm.SavedCopies.size(), 1u);
    const QString copy = MainForm.SavedCopies[0];
    const QFileInfo info(copy);
    EXPECT_TRUE(info.fileName().startsWith(QLatin1Char('~'))) << copy.toStdString();
    // Both sides are made canonical, since the temporary folder may be reached through a symbolic
    // link and the plain paths would then differ.
    EXPECT_EQ(info.canonicalPath(), QFileInfo(QDir::tempPath()).canonicalFilePath());
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].Program, ProgramFilePath());
    EXPECT_EQ(Started[0].Arguments, (QStringList{copy, QStringLiteral("-DeleteAfterOpen")}));
    EXPECT_TRUE(info.isFile());   // the new instance deletes it
    QFile::remove(copy);

    // a program that does not start leaves no file behind and says so
    StartAnswer = false;
    // With no new instance to delete the copy, the command has to remove it itself.
    Exe->Execute_Project_Clone();
    ASSERT_EQ(MainForm.SavedCopies.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(MainForm.SavedCopies[1]));
    EXPECT_EQ(LastMessage(), QStringLiteral("A new instance of the program could not be started."));

    // nor does a save that fails
    MainForm.SaveFails = true;
    // A failed save gives no name to look for, so the files starting with a tilde are counted
    // before and after. The exception passes through the command, which must still clean up on the
    // way.
    const int32_t before = static_cast<int32_t>(QDir(QDir::tempPath()).entryList({QStringLiteral("~*")}).size());
    EXPECT_THROW(Exe->Execute_Project_Clone(), Exception);
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("~*")}).size(), before);
    // Still 2, from the successful start and the refused one: after a failed save no start is
    // attempted.
    EXPECT_EQ(Started.size(), 2u);
}

TEST_F(KP_Exe, TheCompanionIsStartedFromBesideTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The companion is looked for in the folder of the running program. Pointing that path at an
    // empty temporary folder makes sure none is found at first.
    SetProgramFilePathOverride(dir.filePath(QStringLiteral("sonaplan")));
    Exe->Execute_Options_Roomcast();
    EXPECT_TRUE(Started.empty());
    EXPECT_EQ(LastMessage(), QStringLiteral("Roomcast Design Assistant coming soon..."));

    HeadlessMsgBox::Clear();
    const QString companion = dir.filePath(QStringLiteral("Roomcast"));
    WriteText(dir, QStringLiteral("Roomcast"), QStringLiteral("#!/bin/sh\n"));
    // The script is marked executable so that it can count as a program and not just as a file of
    // the right name.
    QFile::setPermissions(companion, QFile::permissions(companion) | QFileDevice::ExeOwner);
    Exe->Execute_Options_Roomcast();
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(QFileInfo(Started[0].Program).canonicalFilePath(), QFileInfo(companion).canonicalFilePath());
    EXPECT_TRUE(Started[0].Arguments.isEmpty());
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());

    // A companion that is there but does not start is answered with the same message as one that
    // is missing.
    StartAnswer = false;
    Exe->Execute_Options_Roomcast();
    EXPECT_EQ(LastMessage(), QStringLiteral("Roomcast Design Assistant coming soon..."));
    // The override is global and would otherwise point later tests at a folder that is deleted
    // with this test.
    SetProgramFilePathOverride(QString());
}

TEST_F(KP_Exe, DocumentationOfNoProductIsToldThereIsNone)
{
    // The three help commands are run through member pointers with nothing selected. Each returns
    // true, meaning the command was dealt with, although all it did was show the message.
    for (auto command : {&TKPExe::Execute_Help_Mech, &TKPExe::Execute_Help_TUV, &TKPExe::Execute_Help_SpeakerManuals}) {
        // Cleared in each pass so that the size of 1 below proves one box per command.
        HeadlessMsgBox::Clear();
        EXPECT_TRUE(((*Exe).*command)());
        ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
        EXPECT_EQ(HeadlessMsgBox::Log()[0].Type, mtError);
        EXPECT_EQ(LastMessage(), QStringLiteral("There is currently no documentation for this item."));
    }
}

// ---------------------------------------------------------------- undo

TEST_F(KP_Exe, UndoDropsARecordWhoseSystemsAreGoneAndUndoesTheOneBelow)
{
    TKPSystemBase* a = Add("Sim_PPoint", {0, 0, 1});
    TKPSystemBase* b = Add("Sim_PPoint", {5, 0, 1});
    // List 1 keeps the records of the speakers, list 2 those of the venue; the type of the view
    // decides which of them the undo command works on.
    TKPUndoList& speakers = *Get_UndoList(1);
    TList moved;
    moved.Add(b);
    // The state has to be recorded before the change: this record keeps b at (5, 0, 1), and only
    // then is b moved.
    speakers.SimItemsToUndo(moved);
    TKPPosRec pos = b->Get_Position();
    pos.P = {6, 1, 1};
    b->Set_Position(pos);
    TList gone;
    gone.Add(a);
    // This second record lies on top of the one for b. Removing a afterwards leaves it with no
    // system it could be applied to.
    speakers.SimItemsToUndo(gone);
    Doc->Remove_System(a, true);
    ASSERT_EQ(speakers.Get_RecordCount(), 2);

    Windows.ViewType = dvt_MoveSpeaker;
    TKPAction undo;
    Exe->Enable_Edit_Undo(&undo);
    EXPECT_TRUE(undo.Enabled);
    // One undo handles both records: the upper one is discarded because its system is gone, and
    // the command goes on to the next instead of stopping with nothing done. Afterwards b is back
    // at (5, 0, 1) and the list is empty.
    Exe->Execute_Edit_Undo();
    EXPECT_EQ(speakers.Get_RecordCount(), 0);
    EXPECT_EQ(b->Get_Position().P, T3Vector(5, 0, 1));
    EXPECT_TRUE(HasPost(KPMsg_StoreView, 0, 1));
    Exe->Enable_Edit_Undo(&undo);
    EXPECT_FALSE(undo.Enabled);
}

TEST_F(KP_Exe, UndoPutsDeletedSystemsAndVenueGroupsBack)
{
    Add("Sim_PPoint", {0, 0, 1});
    TKPSystemBase* b = Add("Sim_PPoint", {5, 0, 1});
    b->Set_IsSelected(true);
    // With an empty item set the command goes by the selection. Only a system is selected, so it
    // deletes without asking which kind is meant.
    Exe->Execute_Edit_Delete(TKPItemSet());
    EXPECT_EQ(Doc->Get_NumSystems(), 1);
    EXPECT_EQ(MainForm.Count("Inspector_Editors_Reset"), 1);
    EXPECT_TRUE(HasPost(KPMsg_StoreView, 0, 1));
    TKPAction undo;
    Exe->Enable_Edit_Undo(&undo);
    EXPECT_EQ(undo.Caption, QStringLiteral("&Undo deleting speakers"));
    Exe->Execute_Edit_Undo();
    ASSERT_EQ(Doc->Get_NumSystems(), 2);
    // Undo brings back the very same object, not a copy, so a deleted system has to stay alive for
    // as long as its record does.
    EXPECT_EQ(Doc->Get_System(1), b);
    EXPECT_TRUE(b->Get_IsSelected());
    EXPECT_GE(Windows.Count("SpeakerPositions_Set_Systems"), 2);

    // a venue group deleted as a header only, its plane kept
    TKPVenue& venue = Doc->Get_Venue();
    TKPVenueItemGroup* group = venue.Add_NewVenueItem_Group();
    // The plane is put into the group so that deleting the group raises the question what happens
    // to its contents.
    venue.Add_NewVenueItem_Quad(nullptr, group->Get_GroupIndex(), true);
    Doc->UnSelectAll();
    group->Set_IsSelected(true);
    // Mode 2 removes the group but keeps its plane; mode 0 stands for a cancelled dialog.
    Dialogs.DeletingGroupsMode = 2;
    Exe->Execute_Edit_Delete(TKPItemSet{it_Venue});
    EXPECT_EQ(Dialogs.Count("Execute_DeletingGroupsDialog"), 1);
    EXPECT_EQ(venue.Get_VenueGroups().Count(), 0);
    EXPECT_EQ(venue.Get_VenueItems().Count(), 1);
    // The undo command must now use the venue's list, so the view is switched to moving the venue
    // first.
    Windows.ViewType = dvt_MoveVenue;
    Exe->Execute_Edit_Undo();
    ASSERT_EQ(venue.Get_VenueGroups().Count(), 1);
    EXPECT_EQ(venue.Get_VenueGroups().Get(0), group);
    EXPECT_EQ(Get_UndoList(2)->Get_RecordCount(), 0);
}

// ---------------------------------------------------------------- windows told of removals

namespace {

/// What the 3D view holds: the draw elements of the project's items, let go
/// of as the document announces.
class TViewDouble : public TKPDocumentListener
{
public:
    // Bare pointers that own nothing, as a view would hold them. They stay valid only if the
    // announcements below arrive in time.
    std::vector<TObject*> Elements;
    void Fill(const TKPMain& aDoc)
    {
        TList all;
        aDoc.Get_DrawElements(all);
        Elements.assign(all.begin(), all.end());
    }
    // The announcement must come while the items are still alive, since each one is asked for its
    // draw element here. Objects that are no simulation items have none to let go of and are
    // passed over.
    void Document_ItemsRemoving(const TList& aItems) override
    {
        for (TObject* o : aItems)
            if (auto* item = dynamic_cast<TKPSimBaseItem*>(o))
                std::erase(Elements, static_cast<TObject*>(item->Get_DrawElement()));
    }
    // When the whole project is replaced there is no list of items; everything held has to go at
    // once.
    void Document_ProjectReplacing() override { Elements.clear(); }
};

/// What a tool window holds: the systems and planes of its rows.
class TToolWindowDouble : public TKPDocumentListener
{
public:
    // Systems and planes share one list, as bare pointers to objects the project owns.
    std::vector<TObject*> Items;
    void Fill(const TKPMain& aDoc)
    {
        Items.clear();
        for (int32_t i = 0; i < aDoc.Get_NumSystems(); ++i) Items.push_back(aDoc.Get_System(i));
        const auto& planes = aDoc.Get_Venue().Get_VenueItems();
        for (int32_t i = 0; i < planes.Count(); ++i) Items.push_back(planes.Get(i));
    }
    // Compares addresses only and never looks into the items, unlike the view's version, which
    // needs their draw elements.
    void Document_ItemsRemoving(const TList& aItems) override
    {
        std::erase_if(Items, [&aItems](TObject* o) { return aItems.Contains(o); });
    }
    void Document_ProjectReplacing() override { Items.clear(); }
};

} // namespace

// Runs each way of freeing items with both listeners attached, each filled anew before the run.
// Whatever a listener still holds afterwards must belong to the project, so a path that frees
// without announcing shows up as a foreign or dead pointer.
TEST_F(KP_Exe, EveryDeletionPathLetsTheViewAndTheToolWindowsGoOfWhatItFrees)
{
    TViewDouble view;
    TToolWindowDouble tools;
    Doc->Add_Listener(&view);
    Doc->Add_Listener(&tools);
    Dialogs.DeletingAnswer = true;
    MainForm.SelPrototype = Product("P12");
    // The lambdas below capture this by reference, so the load path reads the stream made for its
    // own pass, not this first one.
    auto image = TWStreamer::Create_Memory();
    struct TPath
    {
        const char* Name;
        std::function<void()> Run;
    };
    // The order of the paths counts: a deleted system lives on in its undo record, and the second
    // path clears those records, which is when the system from the first path is really freed.
    const std::vector<TPath> paths{
        {"delete a system",
         [&] {
             Doc->UnSelectAll();
             Doc->Get_System(0)->Set_IsSelected(true);
             Exe->Execute_Edit_Delete(TKPItemSet{it_System});
         }},
        {"clear the undo records", [&] { Get_UndoList(1)->Clear_Records(); }},
        {"delete a plane",
         [&] {
             Doc->UnSelectAll();
             Doc->Get_Venue().Get_VenueItems().Get(0)->Set_IsSelected(true);
             Exe->Execute_Edit_Delete(TKPItemSet{it_Venue});
             Get_UndoList(2)->Clear_Records();
         }},
        {"replace a system",
         [&] {
             Doc->UnSelectAll();
             Doc->Get_System(0)->Set_IsSelected(true);
             Exe->Execute_Speakers_Replace();
         }},
        {"load",
         [&] {
             image->Reset();
             Doc->StreamReader(*image);
         }},
        {"database update", [&] { ASSERT_TRUE(Doc->Update_Database(nullptr, nullptr)); }},
        {"new project", [&] { Doc->NewProject(); }},
    };
    for (const TPath& path : paths) {
        SCOPED_TRACE(path.Name);
        // Earlier paths use up systems, and loading or a new project may leave none. Topping up to
        // two means that each path has something to remove and something to keep.
        if (Doc->Get_NumSystems() < 2) {
            Add("Sim_PPoint", {0, -3, 2});
            Add("Sim_PPoint", {0, 3, 2});
        }
        if (Doc->Get_Venue().Get_VenueItems().Count() < 2) {
            AddFloor();
            AddFloor();
        }
        // Written after the topping up and before the path runs, so loading brings in a project
        // that is sure to have systems and planes.
        image = TWStreamer::Create_Memory();
        Doc->StreamWriter(*image, false);
        view.Fill(*Doc);
        tools.Fill(*Doc);
        ASSERT_FALSE(view.Elements.empty());
        path.Run();
        // all they still hold is in the project; reading it finds no freed memory
        TList elements;
        // The draw elements are collected again after the path, as this is the state the view's
        // pointers have to agree with.
        Doc->Get_DrawElements(elements);
        for (TObject* e : view.Elements) {
            EXPECT_TRUE(elements.Contains(e));
            static_cast<void>(static_cast<TKPDrawElement*>(e)->Get_IsSelected());
        }
        for (TObject* o : tools.Items) {
            // Membership is checked by address first; only then is the object read through its
            // name.
            EXPECT_TRUE(Doc->VerifySystem(o) || Doc->Get_Venue().VerifyVenueItem(o));
            EXPECT_FALSE(static_cast<TKPSimBaseItem*>(o)->Get_NameStr().isNull());
        }
    }
    // Both listeners are local objects while the document lives on in the fixture, so they have to
    // be detached before they go out of scope.
    Doc->Remove_Listener(&view);
    Doc->Remove_Listener(&tools);
}

// ---------------------------------------------------------------- delete

TEST_F(KP_Exe, DeleteAsksWhichKindOfAMixedSelectionGoes)
{
    TKPSystemBase* sys = Add("Sim_PPoint", {0, 0, 1});
    TKPVenueItemBase* floor = AddFloor();
    sys->Set_IsSelected(true);
    floor->Set_IsSelected(true);
    // A system and a plane are selected and the item set names neither kind, so the command has to
    // ask. The dialog's default answer is cancel, and both stay.
    Exe->Execute_Edit_Delete(TKPItemSet());   // cancelled
    EXPECT_EQ(Dialogs.Count("Execute_DeletingDialog"), 1);
    EXPECT_EQ(Doc->Get_NumSystems(), 1);
    EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 1);

    Dialogs.DeletingAnswer = true;
    // Choice 1 means the venue: the plane goes and the selected system remains.
    Dialogs.DeletingChoice = 1;
    Exe->Execute_Edit_Delete(TKPItemSet());
    EXPECT_EQ(Doc->Get_NumSystems(), 1);
    EXPECT_EQ(Doc->Get_Venue().Get_VenueItems().Count(), 0);
    EXPECT_EQ(Windows.Count("VenuePlanes_Remove_NonExistingItems"), 1);

    // "Deleting Venue Groups" cancelled changes nothing
    TKPVenueItemGroup* group = Doc->Get_Venue().Add_NewVenueItem_Group();
    Doc->UnSelectAll();
    group->Set_IsSelected(true);
    // The group is the whole selection, so the question about kinds does not come up; only the
    // dialog for groups is asked, and mode 0 cancels it.
    Dialogs.DeletingGroupsMode = 0;
    Exe->Execute_Edit_Delete(TKPItemSet());
    EXPECT_EQ(Doc->Get_Venue().Get_VenueGroups().Count(), 1);
}

// ---------------------------------------------------------------- add, replace, restore, duplicate

TEST_F(KP_Exe, AddingASpeakerWhoseEditorIsCancelledLeavesTheProjectUnchanged)
{
    Add("Sim_PPoint", {0, 0, 1});
    // The project as written to a stream serves as its fingerprint: equal bytes mean that nothing
    // stored has changed, whichever field it might have been.
    const QByteArray before = SectionBytes(*Doc);
    // nothing without a prototype selected in the list, even when one is given
    Exe->Execute_Speakers_Add(Product("P12"));
    EXPECT_EQ(Windows.Count("Execute_SystemEditor"), 0);

    MainForm.SelPrototype = Product("P12");
    // With no prototype passed, the one selected in the list is used. The system is placed before
    // its editor opens, so a cancel has to take it out again for the bytes to match.
    Exe->Execute_Speakers_Add(nullptr);
    EXPECT_EQ(Windows.Count("Execute_SystemEditor"), 1);
    EXPECT_TRUE(Windows.EditorIsNew) << "Cancel throws the placed system away: the editor asks first";
    EXPECT_EQ(SectionBytes(*Doc), before);
    EXPECT_TRUE(Windows.Posts.empty());

    // OK: the system stays, the windows hear of it
    Windows.EditorAnswer = true;
    // The same command as before, with only the editor's answer changed, so the difference in the
    // result comes from OK alone.
    Exe->Execute_Speakers_Add(nullptr);
    ASSERT_EQ(Doc->Get_NumSystems(), 2);
    TKPSystemBase* sys = Doc->Get_System(1);
    EXPECT_EQ(sys->Get_Prototype_Base(), Product("P12"));
    // The message carries the system's address as a number, which lets the test check that the
    // windows are told of the new system and not of the first one.
    EXPECT_TRUE(HasPost(KPMsg_SystemEdited, pfc_Edit, reinterpret_cast<intptr_t>(sys)));
    EXPECT_TRUE(HasPost(KPMsg_StoreView, 0, 1));
}

TEST_F(KP_Exe, ASpeakerOfSeveralArrangementsAsksForOne)
{
    MainForm.SelPrototype = Product("K12");
    Windows.EditorAnswer = true;
    // The editor would say OK here, yet no system appears: cancelling the choice of arrangement
    // ends the command before anything is placed.
    Exe->Execute_Speakers_Add(nullptr);   // the arrangement dialog cancelled
    EXPECT_EQ(Windows.Count("Execute_NewSystemDialog"), 1);
    EXPECT_EQ(Doc->Get_NumSystems(), 0);

    Windows.NewSystemAnswer = true;
    // The chosen arrangement decides the kind of system that is created; a vertically flown array
    // comes out as kps_LynArray.
    Windows.NewSystemChoice = hcn_ArrayFlownVert;
    Exe->Execute_Speakers_Add(nullptr);
    ASSERT_EQ(Doc->Get_NumSystems(), 1);
    EXPECT_EQ(Doc->Get_System(0)->Get_SystemType(), kps_LynArray);
}

TEST_F(KP_Exe, ReplaceKeepsPlaceElectronicsColourAndZonesAndTheOldOnesCanBeRestored)
{
    // The zone has to exist in the document before the systems can refer to its ID.
    TKPGroupSpeakers* zone = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
    TELIDObj id(zone->Get_ID(), 0);
    std::vector<TKPPosRec> places;
    for (double y : {-3.0, 3.0}) {
        TKPSystemBase* sys = Add("Sim_PPoint", {4, y, 2});
        sys->Set_GroupID(&id, false);
        // Attenuation, delay and colour get distinctive values, so that carried over settings can
        // be told from the defaults of a new system.
        sys->SetAttenuation(4.5);
        sys->SetDelayTime(0.012);
        sys->Set_Color(0x3366cc);
        sys->Set_IsSelected(true);
        // Kept as copies, because the systems they come from are replaced below.
        places.push_back(sys->Get_Position());
    }
    MainForm.SelPrototype = Product("P12");
    Exe->Execute_Speakers_Replace();
    ASSERT_EQ(Doc->Get_NumSystems(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        // The new systems sit at the same indices as the old ones, so the saved places can be
        // compared one to one.
        TKPSystemBase* sys = Doc->Get_System(i);
        EXPECT_EQ(sys->Get_Prototype_Base(), Product("P12"));
        EXPECT_EQ(sys->Get_Position().P, places[size_t(i)].P);
        EXPECT_DOUBLE_EQ(sys->GetAttenuation(), 4.5);
        EXPECT_DOUBLE_EQ(sys->GetDelayTime(), 0.012);
        EXPECT_EQ(sys->Get_Color(), 0x3366ccu);
        ASSERT_NE(sys->Get_GroupID(), nullptr);
        EXPECT_EQ(sys->Get_GroupID()->ID, zone->Get_ID());
        EXPECT_FALSE(sys->Get_IsSelected());
        ASSERT_TRUE(sys->HasAltSystem());
        // The replaced system is kept inside the new one as an alternative, identified by the ID
        // of its product; the restore steps below depend on it.
        EXPECT_EQ(sys->Get_SystemsAltBase().GetFirstSystemAlt()->Get_ProtoTypeIDStr(), QStringLiteral("Sim_PPoint"));
    }
    // the rows follow the list, in which the new systems took the old ones' places
    EXPECT_EQ(Windows.Count("SpeakerPositions_Set_Systems"), 1);
    EXPECT_EQ(MainForm.Count("Inspector_Editors_Reset"), 1);

    // one restored through the dialog: the old product back in its place,
    // the replacing one now its alternative
    Doc->Get_System(0)->Set_IsSelected(true);
    // Picks the first stored alternative, which is the product that was replaced.
    Dialogs.RestoreChoice = 0;
    Exe->Execute_Speakers_Restore();
    ASSERT_EQ(Doc->Get_NumSystems(), 2);
    // Replacing kept the order, restoring through the dialog does not: the restored system comes
    // last, and the other P12 moves up to index 0.
    TKPSystemBase* restored = Doc->Get_System(1);
    EXPECT_EQ(restored->Get_Prototype_Base(), Product("Sim_PPoint"));
    EXPECT_EQ(restored->Get_Position().P, places[0].P);
    EXPECT_EQ(restored->Get_SystemsAltBase().GetFirstSystemAlt()->Get_ProtoTypeIDStr(), QStringLiteral("P12"));
    EXPECT_EQ(MainForm.InspectorSystem, restored);

    // both selected: restored without the dialog after a confirmation
    Doc->Get_System(0)->Set_IsSelected(true);
    restored->Set_IsSelected(true);
    // With several systems selected there is no dialog to choose from, only a confirmation box.
    // Its answer has to be queued before the command runs.
    HeadlessMsgBox::QueueAnswer(mrOk);
    Exe->Execute_Speakers_Restore();
    EXPECT_EQ(Dialogs.Count("Execute_SpeakerRestoreDialog"), 1);
    ASSERT_EQ(Doc->Get_NumSystems(), 2);
    // Each of the two changes places with its alternative: index 0 was a P12 and is the point
    // source again, index 1 was the restored point source and is a P12 again.
    EXPECT_EQ(Doc->Get_System(0)->Get_Prototype_Base(), Product("Sim_PPoint"));
    EXPECT_EQ(Doc->Get_System(1)->Get_Prototype_Base(), Product("P12"));
}

TEST_F(KP_Exe, AnAlternativeThatCannotComeBackIsToldAndChangesNothing)
{
    TKPSystemBase* sys = Add("Sim_PPoint", {0, 0, 1});
    // a stored version of a product the database no longer has
    const std::unique_ptr<TKPSystemAlt> gone = AppTestGoneAlternative();
    // The alternative is written by hand and read back as one from a project file would be, since
    // its product is not in the database to build a system from. Reset goes back to the start of
    // the stream before reading.
    auto image = TWStreamer::Create_Memory();
    image->WriteBegin(1);
    image->WriteInt(1);
    gone->StreamWriter(*image);
    image->WriteEnd();
    image->Reset();
    sys->Get_SystemsAltBase().StreamReader(*image);
    ASSERT_TRUE(sys->HasAltSystem());
    sys->Set_IsSelected(true);
    const QByteArray before = SectionBytes(*Doc);
    Dialogs.RestoreChoice = 0;
    Exe->Execute_Speakers_Restore();
    // The same object is still in place, so the command finds out that the alternative cannot be
    // built before it gives up the present system.
    EXPECT_EQ(Doc->Get_System(0), sys);
    EXPECT_EQ(SectionBytes(*Doc), before);
    EXPECT_EQ(LastMessage(), QStringLiteral("This system is not supported in this version."));
}

TEST_F(KP_Exe, DuplicatePlacesEveryCopyTheDialogAsksFor)
{
    TKPSystemBase* sys = Add("Sim_PPoint", {0, 0, 1});
    sys->Set_IsSelected(true);
    Exe->Execute_Edit_Duplicate();   // cancelled
    EXPECT_EQ(Doc->Get_NumSystems(), 1);

    // Cancelling is the dialog's default, which the run above relied on; a number of copies makes
    // it answer OK.
    Dialogs.DuplicateCopies = 2;
    Exe->Execute_Edit_Duplicate();
    ASSERT_EQ(Doc->Get_NumSystems(), 3);
    // The dialog's step is 1 along x, so the copies of a system at x = 0 land at 1 and 2, each
    // counted from the original.
    EXPECT_EQ(Doc->Get_System(1)->Get_Position().P, T3Vector(1, 0, 1));
    EXPECT_EQ(Doc->Get_System(2)->Get_Position().P, T3Vector(2, 0, 1));
    EXPECT_FALSE(sys->Get_IsSelected());
    EXPECT_EQ(Windows.Count("SpeakerPositions_Add_System"), 2);
    EXPECT_TRUE(HasPost(KPMsg_StoreView, 0, 1));
}

// ---------------------------------------------------------------- options

TEST_F(KP_Exe, UnitsConvertTheProjectOnlyWhenAsked)
{
    // 3.048 m are exactly 10 feet, which would make a wrongly made conversion easy to spot.
    TKPSystemBase* sys = Add("Sim_PPoint", {3.048, 0, 1});
    Dialogs.UnitsAnswer = true;
    Dialogs.UnitsChoice = kpu_Feet;
    Dialogs.UnitsConvert = false;
    Exe->Execute_Options_Units();
    EXPECT_EQ(UnitType, kpu_Feet);
    // Without converting, only the meaning of the number changes: 3.048 is now read as feet.
    EXPECT_DOUBLE_EQ(sys->Get_Position().P.x, 3.048);
    EXPECT_EQ(Windows.Count("VenueContours_Convert_Units"), 0);

    Dialogs.UnitsChoice = kpu_Meter;
    Dialogs.UnitsConvert = true;
    Exe->Execute_Options_Units();
    EXPECT_EQ(UnitType, kpu_Meter);
    // Back to metres with conversion, the 3.048 counts as feet: 3.048 * 0.3048 = 0.9290304. The
    // result is not the starting value, because the first change left the number as it was.
    EXPECT_NEAR(sys->Get_Position().P.x, 0.9290304, 1e-9);
    EXPECT_EQ(Windows.Count("VenueContours_Convert_Units"), 1);
    // Labels and headings are renewed at each change of unit, converted or not, hence 2, while the
    // contours were converted just once.
    EXPECT_EQ(MainForm.Count("Setup_Label_Units"), 2);
    EXPECT_EQ(Windows.Count("SpeakerPositions_Update_Headings"), 2);
}

TEST_F(KP_Exe, AirAbsorptionTakesTheDialogsConditions)
{
    const TKPAirAbsRec old = Doc->Get_AirAbs();
    Exe->Execute_Options_AirAbs();   // cancelled
    EXPECT_EQ(Doc->Get_AirAbs(), old);

    Dialogs.AirAbsAnswer = true;
    Dialogs.AirAbsChoice = {101325, 30, 80, false};
    Exe->Execute_Options_AirAbs();
    EXPECT_EQ(Doc->Get_AirAbs(), Dialogs.AirAbsChoice);
    // Levels worked out under the old conditions no longer hold, so the legend is cleared and the
    // view rebuilt, once each; the cancelled run before added nothing to these counts.
    EXPECT_EQ(MainForm.Count("LevelLegend_Clear"), 1);
    EXPECT_EQ(MainForm.Count("DrawGL_Rebuild"), 1);
    // The table of the air absorption is global, so it is worked out again from the default
    // conditions for the tests that follow.
    Calc_AirAbsTable(AirAbs_Default);
}

// Three updates in a row on one project: a catalogue that cannot be parsed, one that parses but
// lacks the product in use, and the shipped one. The first two must leave the objects and the
// bytes alone.
TEST_F(KP_Exe, DatabaseUpdateRebuildsTheProjectOrChangesNothing)
{
    Add("Sim_PPoint", {0, 0, 1});
    AddFloor();
    const QByteArray before = SectionBytes(*Doc);

    // a catalogue that does not read: told, nothing touched
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The catalogue is read from beside the program, so a temporary folder with its own file
    // stands in for an installation.
    WriteText(dir, QStringLiteral("KP_Lsp.xml"), QStringLiteral("<KP_Lsp><broken"));
    SetProgramFilePathOverride(dir.filePath(QStringLiteral("sonaplan")));
    // The address tells whether the project was rebuilt, as a rebuild creates new objects even
    // when the contents stay equal.
    const TKPSystemBase* first = Doc->Get_System(0);
    Exe->Execute_Options_UpdateDBase();
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Problem reading speaker database"))) << LastMessage().toStdString();
    EXPECT_EQ(Doc->Get_System(0), first);
    EXPECT_EQ(Windows.Count("SpeakerPositions_NewProject"), 0);

    // a catalogue without the project's product: the document's reason,
    // shown once as it stands
    QString xml = QString::fromUtf8(ReadFile(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml")));
    ASSERT_TRUE(xml.contains(QStringLiteral("ID=\"Sim_PPoint\"")));
    // Renaming the one ID keeps the catalogue readable, so the update gets past parsing and fails
    // only when the project is rebuilt on it.
    xml.replace(QStringLiteral("ID=\"Sim_PPoint\""), QStringLiteral("ID=\"Sim_PPoint_Gone\""));
    WriteText(dir, QStringLiteral("KP_Lsp.xml"), xml);
    // The box of the first failure is already in the log; counting from here on covers the second
    // update alone.
    const size_t shown = HeadlessMsgBox::Log().size();
    Exe->Execute_Options_UpdateDBase();
    SetProgramFilePathOverride(QString());
    // The reason comes from the document and is shown by the command. The count of 1 makes sure it
    // is not shown by both or wrapped in a second message.
    int32_t updateBoxes = 0;
    for (size_t i = shown; i < HeadlessMsgBox::Log().size(); ++i)
        updateBoxes += HeadlessMsgBox::Log()[i].Text.contains(QStringLiteral("could not be updated")) ? 1 : 0;
    EXPECT_EQ(updateBoxes, 1);
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("The product database could not be updated: the project cannot "
                                                        "be rebuilt on the new database.\r\n")))
        << LastMessage().toStdString();
    EXPECT_EQ(Doc->Get_System(0), first);
    EXPECT_EQ(SectionBytes(*Doc), before);
    // The counts below expect exactly one call each, so whatever the failed updates recorded is
    // cleared first.
    MainForm.Calls.clear();
    Windows.Calls.clear();

    // the shipped one: the same project on new objects, the windows refilled
    SetProgramFilePathOverride(AppTestProgramPath());
    Exe->Execute_Options_UpdateDBase();
    SetProgramFilePathOverride(QString());
    // New objects with the same bytes: the project was truly rebuilt, and nothing of it was lost
    // on the way.
    EXPECT_NE(Doc->Get_System(0), first);
    EXPECT_EQ(SectionBytes(*Doc), before);
    EXPECT_EQ(MainForm.Count("DrawGL_NewProject"), 1);
    EXPECT_EQ(Windows.Count("SpeakerPositions_Set_Systems"), 1);
    EXPECT_EQ(Windows.Count("VenuePlanes_Set_VenueItems"), 1);
    EXPECT_EQ(MainForm.Count("Setup_SpeakerListbox"), 1);
}

TEST_F(KP_Exe, TheBalloonTestReadsTheFileAskedFor)
{
    const QString missing = QDir::temp().filePath(QStringLiteral("no_such_balloon.xhn"));
    // Takes the place of the file dialog: it checks which kind of dialog is asked for, fills in a
    // file that does not exist and returns true for OK.
    SetKPFileDialogHook([&](TKPFileDialogRequest& aRequest) {
        EXPECT_EQ(aRequest.Kind, kfd_OpenAnyFile);
        aRequest.FileName = missing;
        return true;
    });
    Exe->Execute_Options_TestOpenBallon();
    // The hook refers to local variables of this test and so must be removed before they are gone.
    SetKPFileDialogHook(nullptr);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_EQ(HeadlessMsgBox::Log()[0].Type, mtError);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.contains(missing)) << LastMessage().toStdString();
}

// ---------------------------------------------------------------- a map running

TEST_F(KP_Exe, WhileAMapRunsTheCommandsThatChangeTheProjectChangeNothing)
{
    TKPSystemBase* a = Add("Sim_PPoint", {0, -3, 2});
    Add("Sim_PPoint", {0, 3, 2});
    AddFloor();
    a->Set_IsSelected(true);
    // Gives the first system an alternative, so that the restore command has something to bring
    // back.
    a->Get_SystemsAltBase().Add_System(a);
    MainForm.SelPrototype = Product("P12");
    Windows.EditorAnswer = true;
    Dialogs.AirAbsAnswer = true;
    Dialogs.AirAbsChoice = {90000, 35, 90, false};
    Dialogs.UnitsAnswer = true;
    Dialogs.UnitsChoice = kpu_Feet;
    Dialogs.DuplicateCopies = 1;
    Dialogs.DeletingAnswer = true;
    Dialogs.RestoreChoice = 0;
    TList undoItems;
    undoItems.Add(a);
    // One record is waiting, which the undo command could apply and the delete command could add
    // to; the count of 1 at the end rules out both.
    Get_UndoList(1)->SimItemsToUndo(undoItems);
    NumSubThreads = 2;

    StartMap();
    // Taken after the map has started, so the comparisons show only what the commands do.
    const QByteArray before = Fingerprint();
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"paste", [&] { Exe->Execute_Edit_Paste(); }},
        {"cut", [&] { Exe->Execute_Edit_Copy(true); }},
        {"mute", [&] { Exe->Execute_Speakers_Mute(); }},
        {"venue scale", [&] { Exe->Execute_Venue_Scale(); }},
        {"delete", [&] { Exe->Execute_Edit_Delete(TKPItemSet()); }},
        {"duplicate", [&] { Exe->Execute_Edit_Duplicate(); }},
        {"add", [&] { Exe->Execute_Speakers_Add(nullptr); }},
        {"replace", [&] { Exe->Execute_Speakers_Replace(); }},
        {"restore", [&] { Exe->Execute_Speakers_Restore(); }},
        {"edit", [&] { Exe->Execute_Edit_Edit(a, TKPItemSet()); }},
        {"undo", [&] { Exe->Execute_Edit_Undo(); }},
        {"units", [&] { Exe->Execute_Options_Units(); }},
        {"air absorption", [&] { Exe->Execute_Options_AirAbs(); }},
        {"add plane", [&] { Exe->Execute_Venue_Add(vit_Quad, 0); }},
        {"clear picture", [&] { Exe->Execute_Venue_Picture_Clear(); }},
        {"open venue", [&] { Exe->Execute_Venue_OpenFile(false, QStringLiteral("/nonexistent.mesh")); }},
        {"database update", [&] { Exe->Execute_Options_UpdateDBase(); }},
        {"clone", [&] { Exe->Execute_Project_Clone(); }},
        {"print", [&] { Exe->Execute_Printing(); }},
        {"clear map", [&] { Exe->Execute_VenueContour_Clear(); }},
    };
    for (const auto& [name, run] : commands) {
        // If the map had finished early, the command would be allowed to act, and the pass would
        // test the wrong thing.
        ASSERT_TRUE(IsCalculating.load()) << name;
        run();
        EXPECT_EQ(Fingerprint(), before) << name;
        // Carries out what the background threads have queued for the main thread, without
        // waiting, so that the map moves on between the commands.
        TThread::CheckSynchronize(0);   // the map goes on meanwhile
    }
    // Not even a dialog may have opened: the refusal comes before the user is asked anything, so
    // no one fills in values that are then ignored.
    EXPECT_TRUE(Windows.Calls.filter(QStringLiteral("Dialog")).isEmpty()) << Windows.Calls.join(u' ').toStdString();
    EXPECT_TRUE(Dialogs.Calls.isEmpty()) << Dialogs.Calls.join(u' ').toStdString();
    EXPECT_EQ(Windows.Count("Execute_SystemEditor"), 0);
    EXPECT_TRUE(Started.empty());
    EXPECT_EQ(MainForm.Count("LevelLegend_Clear"), 0);
    EXPECT_EQ(Get_UndoList(1)->Get_RecordCount(), 1);
    EXPECT_EQ(UnitType, kpu_Meter);
    // The map is allowed to finish and must report itself ready exactly once, which shows that the
    // refused commands did not stop or disturb it.
    FinishMap();
    EXPECT_EQ(Windows.ReadyCalls, 1) << LastMessage().toStdString();
    EXPECT_EQ(Fingerprint(), before);
}

// One level below the commands: the document's own methods are called directly, and here a refusal
// is an exception with a message. Code that goes round the command object is therefore held back
// too.
TEST_F(KP_Exe, WhileAMapRunsEveryDocumentMutatorRefusesWithItsMessage)
{
    TKPSystemBase* a = Add("Sim_PPoint", {0, -3, 2});
    Add("Sim_PPoint", {0, 3, 2});
    AddFloor();
    a->Set_IsSelected(true);
    auto image = TWStreamer::Create_Memory();
    // Written before the map starts, so the load has valid data and can only fail because of the
    // running map.
    Doc->StreamWriter(*image, false);
    NumSubThreads = 2;

    StartMap();
    const QByteArray before = Fingerprint();
    TList one;
    one.Add(a);
    const std::vector<std::pair<const char*, std::function<void()>>> mutators{
        {"new project", [&] { Doc->NewProject(); }},
        {"clear speakers", [&] { Doc->Clear_Speakers(); }},
        {"load", [&] {
             image->Reset();
             Doc->StreamReader(*image);
         }},
        {"database load", [&] { Doc->Setup_Database(); }},
        {"database update", [&] { Doc->Update_Database(nullptr, nullptr); }},
        {"remove system", [&] { Doc->Remove_System(a, true); }},
        {"remove systems", [&] { Doc->Remove_Systems(one, true); }},
        {"delete selected", [&] { Doc->Delete_Selected_Systems(); }},
    };
    for (const auto& [name, run] : mutators) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(IsCalculating.load());
        try {
            run();
            // Reached only when no exception came, so a mutator that returns quietly counts as a
            // failure even if the fingerprint is unchanged.
            ADD_FAILURE() << "changed the project under the map";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The project cannot be changed while a map is being calculated.")))
                << e.Message().toStdString();
        }
        EXPECT_EQ(Fingerprint(), before);
        // The system is looked up by address, so this also notices one that was freed and replaced
        // by an equal system.
        EXPECT_TRUE(Doc->VerifySystem(a));
        TThread::CheckSynchronize(0);
    }
    FinishMap();
    EXPECT_EQ(Windows.ReadyCalls, 1) << LastMessage().toStdString();
}

TEST_F(KP_Exe, DestroyingTheDocumentWhileAMapRunsEndsTheRunBeforeTheProjectGoes)
{
    Add("Sim_PPoint", {0, -3, 2});
    Add("Sim_PPoint", {0, 3, 2});
    AddFloor();
    NumSubThreads = 2;
    StartMap(0.15);   // about 18,000 points: stage 2 runs for a while
    // Searches the progress messages posted so far for one of stage 2, the sign that the threads
    // are at work on the points.
    auto inStage2 = [this] {
        for (const auto& [msg, stage, percent] : Windows.Posts)
            if (msg == KPMsg_ContourProgress && stage == 2) return true;
        return false;
    };
    // The wait has three ends: stage 2 is reached, the run is over, or 120 seconds have passed.
    // The two checks after it tell which one it was.
    QElapsedTimer t;
    t.start();
    while (!inStage2() && IsCalculating.load() && t.elapsed() < 120000) TThread::CheckSynchronize(5);
    ASSERT_TRUE(inStage2()) << "the map reports its points";
    ASSERT_TRUE(IsCalculating.load()) << "the map still runs";

    // The command object works on the document and therefore goes first. The document goes while
    // the threads still read the project, so its destruction has to end the run before anything is
    // freed.
    Exe.reset();
    Doc.reset();
    EXPECT_FALSE(IsCalculating.load()) << "the run ended with the document";
    // Counted after the document is gone; messages posted while the run was being ended are not
    // held against it.
    const size_t posts = Windows.Posts.size();
    const int readyCalls = Windows.ReadyCalls;
    // Gives late callbacks ten rounds to arrive. One that was still queued would now reach for a
    // document that no longer exists.
    for (int i = 0; i < 10; ++i) TThread::CheckSynchronize(10);
    EXPECT_EQ(Windows.Posts.size(), posts) << "no callback after the document has gone";
    EXPECT_EQ(Windows.ReadyCalls, readyCalls);
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "a run ended by the document's end is not reported";
}

// ---------------------------------------------------------------- enabling

namespace {

/// What a case sets up in a project of two systems and one plane (none selected).
struct TEnableState
{
    bool Empty = false;          ///< no systems, no planes
    bool SelSystem = false;
    bool SelPlane = false;
    bool Prototype = false;      ///< a prototype selected in the list
    bool Running = false;        ///< a map calculation runs
    bool Locked = false;         ///< the current named view is locked
    bool EquipmentFocus = false;
    bool UndoRecord = false;     ///< a deletion to undo
    bool Alternative = false;    ///< the first system has a stored alternative
};

// One row of the rules table. Enable is a plain function pointer, which works because the lambdas
// in the table capture nothing.
struct TEnableCase
{
    // Also serves as the name of the generated test, so it must be unique in the table and consist
    // of letters, digits and underscores only.
    const char* Name;
    TEnableState State;
    bool (*Enable)(TKPExe&, TKPAction*);
    bool Enabled;
};

// GoogleTest prints the parameter with this when a case fails; without it the output would be the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TEnableCase& c) { return os << c.Name; }

// Fields that are not named in a row stay false, so {} is an idle project with two systems and a
// plane and nothing selected. A running map turns off the commands that change the project, and
// also printing and copying; renaming, the venue form and the rig angles stay on, and stopping the
// map is possible only then.
const TEnableCase EnableCases[] = {
    {"PrintIdle", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Printing(a); }, true},
    {"PrintRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Printing(a); }, false},
    {"NewRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Project_New(a); }, false},
    {"CloneRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Project_Clone(a); }, false},
    {"ImportRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Import(a); }, false},
    {"OpenVenueRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_OpenFile(a); }, false},
    {"AirAbsRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Options_AirAbs(a); }, false},
    {"UnitsIdle", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Options_Units(a); }, true},
    {"UnitsRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Options_Units(a); }, false},
    {"UpdateDBaseRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Options_UpdateDBase(a); },
     false},
    {"AddPlaneRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_Add(a); }, false},
    {"UndoWithoutRecord", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Undo(a); }, false},
    {"UndoOfADeletion", {.UndoRecord = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Undo(a); }, true},
    {"UndoRunning", {.Running = true, .UndoRecord = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Undo(a); }, false},
    {"CopyOfASelectedSystem", {.SelSystem = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Copy(a, false); }, true},
    {"CopyWithoutSelection", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Copy(a, false); }, false},
    {"CopyOfTheEquipmentList", {.EquipmentFocus = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Copy(a, false); }, true},
    {"CutOfASelectedSystem", {.SelSystem = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Copy(a, true); }, true},
    {"CutRunning", {.SelSystem = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Copy(a, true); }, false},
    {"CopyRunning", {.SelSystem = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Copy(a, false); }, false},
    {"PasteWithoutSpeakersOnTheClipboard", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Paste(a); }, false},
    {"DeleteOfASelectedPlane", {.SelPlane = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Delete(a); },
     true},
    {"DeleteWithoutSelection", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Delete(a); }, false},
    {"DeleteRunning", {.SelSystem = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Delete(a); }, false},
    {"MoveRunning", {.SelSystem = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Move(a); }, false},
    {"DuplicateOfASelectedSystem", {.SelSystem = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Duplicate(a); }, true},
    {"RenameRunning", {.SelSystem = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Rename(a); }, true},
    {"EditWithSystems", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Edit(a); }, true},
    {"EditOfAnEmptyProject", {.Empty = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_Edit(a); }, false},
    {"EditAsOfASelectedPlane", {.SelPlane = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_EditAs(a); },
     true},
    {"EditAsOfASelectedSystem", {.SelSystem = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Edit_EditAs(a); }, false},
    {"PictureRunning", {.SelPlane = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_Picture(a); }, false},
    {"ViewTypeLocked", {.Locked = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_View_DrawViewType(a, dvt_3D); }, false},
    {"ZoomUnlocked", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_View_Zoom(a); }, true},
    {"ZoomLocked", {.Locked = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_View_Zoom(a); }, false},
    {"VenueFormRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_Form(a); }, true},
    {"VenueScaleRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_Scale(a); }, false},
    {"AddWithAPrototype", {.Prototype = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Add(a); }, true},
    {"AddWithoutPrototype", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Add(a); }, false},
    {"AddRunning", {.Prototype = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Add(a); }, false},
    {"ReplaceWithSystemAndPrototype", {.SelSystem = true, .Prototype = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Replace(a); }, true},
    {"ReplaceWithoutPrototype", {.SelSystem = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Replace(a); }, false},
    {"MuteOfASelectedSystem", {.SelSystem = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Mute(a); },
     true},
    {"MuteRunning", {.SelSystem = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Mute(a); }, false},
    {"RigAnglesRunning", {.SelSystem = true, .Running = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_RigAngles(a); }, true},
    {"RestoreWithoutAlternative", {.SelSystem = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Restore(a); }, false},
    {"RestoreWithAnAlternative", {.SelSystem = true, .Alternative = true},
     [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Restore(a); }, true},
    {"ExportOfAll", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Export(a, false); }, true},
    {"DXFExportWithoutSelection", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Speakers_Export(a, true); },
     false},
    {"SaveVenueWithPlanes", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_SaveFile(a); }, true},
    {"SaveVenueWithoutPlanes", {.Empty = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_SaveFile(a); },
     false},
    {"HistogramRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_Venue_Histogram(a); }, false},
    {"MapStopIdle", {}, [](TKPExe& e, TKPAction* a) { return e.Enable_VenueContour_Stop(a); }, false},
    {"MapStopRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_VenueContour_Stop(a); }, true},
    {"MapClearRunning", {.Running = true}, [](TKPExe& e, TKPAction* a) { return e.Enable_VenueContour_Clear(a); },
     false},
};

class KP_ExeEnable : public TExeTestBase, public ::testing::WithParamInterface<TEnableCase>
{
};

} // namespace

TEST_P(KP_ExeEnable, SetsTheActionAndAnswersWithout)
{
    const TEnableState& s = GetParam().State;
    // An empty project skips the selection, the alternative and the undo record as well, since
    // there is nothing they could apply to.
    if (!s.Empty) {
        TKPSystemBase* sys = Add("Sim_PPoint", {0, 0, 1});
        Add("Sim_PPoint", {4, 0, 1});
        TKPVenueItemBase* floor = AddFloor();
        sys->Set_IsSelected(s.SelSystem);
        floor->Set_IsSelected(s.SelPlane);
        if (s.Alternative) sys->Get_SystemsAltBase().Add_System(sys);
        // Makes a real deletion instead of a made-up record. The rows that ask for it leave the
        // first system unselected, so only the second one is deleted.
        if (s.UndoRecord) {
            Doc->Get_System(1)->Set_IsSelected(true);
            Doc->Delete_Selected_Systems();
            Doc->UnSelectAll();
            sys->Set_IsSelected(s.SelSystem);
        }
    }
    if (s.Prototype) MainForm.SelPrototype = Product("P12");
    MainForm.ViewLocked = s.Locked;
    MainForm.EquipmentFocus = s.EquipmentFocus;
    // Selects the speakers' undo list, the one that the deletion above has written to.
    Windows.ViewType = dvt_MoveSpeaker;

    TKPAction action;
    // Starts with the opposite of the expected value, so a method that forgets to set the action
    // is noticed.
    action.Enabled = !GetParam().Enabled;
    // Setting the flag is enough here, as the enabling rules only ask whether a map runs; no
    // thread is started. It is cleared before the checks, so the fixture is taken down as idle.
    IsCalculating = s.Running;
    const bool handled = GetParam().Enable(*Exe, &action);
    // Without an action the return value is the answer itself. With one it only says that the
    // action was handled, which is why the two results are checked against different things.
    const bool answer = GetParam().Enable(*Exe, nullptr);
    IsCalculating = false;
    EXPECT_EQ(action.Enabled, GetParam().Enabled);
    EXPECT_EQ(answer, GetParam().Enabled);
    // Not being handled is accepted only while a map runs.
    EXPECT_TRUE(handled || s.Running);
}

INSTANTIATE_TEST_SUITE_P(Rules, KP_ExeEnable, ::testing::ValuesIn(EnableCases),
                         [](const ::testing::TestParamInfo<TEnableCase>& aInfo) { return aInfo.param.Name; });

TEST_F(KP_Exe, ViewActionsAreCheckedByTheViewAndUndoCaptionedByItsList)
{
    TKPAction action;
    Windows.ViewType = dvt_MoveVenue;
    Exe->Enable_View_DrawViewType(&action, dvt_MoveVenue);
    EXPECT_TRUE(action.Checked);
    Exe->Enable_View_DrawViewType(&action, dvt_3D);
    EXPECT_FALSE(action.Checked);

    MainForm.ShowSet = TKPShowSet{kps_Contours};
    Exe->Enable_View_Show(&action, kps_Contours);
    EXPECT_TRUE(action.Checked);
    // Executing toggles the entry: Contours is in the set and leaves it, Coverage is not and joins
    // it, so Coverage alone remains.
    Exe->Execute_View_Show(kps_Contours);
    Exe->Execute_View_Show(kps_Coverage);
    EXPECT_EQ(MainForm.ShowSet, TKPShowSet{kps_Coverage});
    Exe->Enable_View_Show(&action, kps_Contours);
    EXPECT_FALSE(action.Checked);
    // A value that is not in the set leaves the action unchecked but still enabled.
    Exe->Enable_View_Show(&action, 8);
    EXPECT_FALSE(action.Checked);
    EXPECT_TRUE(action.Enabled);

    // in the plain 3D view without any record there is no list
    Windows.ViewType = dvt_3D;
    Exe->Enable_Edit_Undo(&action);
    EXPECT_EQ(action.Caption, QStringLiteral("Undo"));
    EXPECT_FALSE(action.Enabled);
}

TEST_F(KP_Exe, VenueFilesTellAndAskThroughTheWindowServices)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // a surface and a line, which gives no plane: the user is asked whether to open the rest
    const QString dxf = WriteText(
        dir, QStringLiteral("hall.dxf"),
        QStringLiteral("0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n12\n4\n22\n4\n"
                       "32\n0\n13\n0\n23\n4\n33\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n"));
    // Readable but without a single plane, which calls for a warning; the next file has a unit
    // type that cannot be read, which is an error.
    const QString planeless = WriteText(dir, QStringLiteral("empty.txt"), QStringLiteral("[Control]\nUnitType=0\n"));
    const QString broken = WriteText(dir, QStringLiteral("broken.txt"), QStringLiteral("[Control]\nUnitType=7\n"));
    // An Answer of mrNone marks the cases that ask no question. Taken says whether the venue holds
    // planes afterwards.
    const struct
    {
        const char* Name;
        QString File;
        int32_t Answer;
        const char* Call;
        TMsgDlgType Type;
        bool Taken;
    } cases[] = {
        {"skipped parts, declined", dxf, mrNo, "Ask_YesNo", mtConfirmation, false},
        {"skipped parts, taken", dxf, mrYes, "Ask_YesNo", mtConfirmation, true},
        {"no plane", planeless, mrNone, "Show_Warning", mtWarning, false},
        {"broken", broken, mrNone, "Show_Error", mtError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The planes taken in one case would make the next one look successful, so each starts
        // with an empty venue.
        Doc->Get_Venue().Clear_VenueItems();
        HeadlessMsgBox::Clear();
        if (c.Answer != mrNone) HeadlessMsgBox::QueueAnswer(c.Answer);
        Windows.Calls.clear();
        Exe->Execute_Venue_OpenFile(false, c.File);
        // Counts the call to the window service, while the log below counts the boxes; together
        // they show that the message went through the service and was shown just once.
        EXPECT_EQ(Windows.Count(c.Call), 1) << Windows.Calls.join(QStringLiteral(", ")).toStdString();
        const auto log = HeadlessMsgBox::Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Type, c.Type);
        // Declining the question drops the readable surface too, so the file is taken as a whole
        // or not at all.
        EXPECT_EQ(Doc->Get_Venue().Has_VenueItems(), c.Taken);
    }

    // a venue file that cannot be written is told by the command
    SetVenueFileDialogHook([&](TKPVenueFileDialogRequest& r) {
        // The folder does not exist, so the dialog is accepted but the writing must fail.
        r.FileName = dir.filePath(QStringLiteral("no/such/folder/hall.ovv"));
        return true;
    });
    HeadlessMsgBox::Clear();
    Windows.Calls.clear();
    // The command returns true although nothing was saved: it has told the user about the failure
    // itself, and the caller has no more to do.
    EXPECT_TRUE(Exe->Execute_Venue_SaveFile());
    SetVenueFileDialogHook(nullptr);
    EXPECT_EQ(Windows.Count("Show_Error"), 1);
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.startsWith(QStringLiteral("Unable to save file \r\n")));
}
