/*
 * Carries out the commands of the menus and answers whether they can be used at the moment. An
 * Enable_ method sets an action from the selection, the project and IsCalculating; the matching
 * Execute_ method often tests again, because it can also be called without the menu. A command
 * changes the project through FMain, asks the user through FDialogs or FWindows, and then brings
 * the drawing, tool windows, maps and equipment list up to date. Many commands are refused while a
 * map is being calculated. An Execute_ method returns true even when it refused or was cancelled,
 * so its result does not tell whether anything changed.
 */
#include "KP_Exe.h"

#include "App_ResStr.h"
#include "KP_Annot.h"
#include "KP_BallonData.h"
#include "KP_Database.h"
#include "KP_DialogServices.h"
#include "KP_EquipmentList.h"
#include "KP_Filer.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_MainFormServices.h"
#include "KP_Prototype_Base.h"
#include "KP_SmallDialogs.h"
#include "KP_SpeakerPos.h"
#include "KP_System_Base.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_Systems_AltBase.h"
#include "KP_UndoList.h"
#include "KP_Venue.h"
#include "KP_Venue_Filer.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "KP_WindowServices.h"
#include "Lsp_ResStr.h"
#include "Platform/Clipboard.h"
#include "Platform/FileSystem.h"
#include "W_Files.h"
#include "W_Procs.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_Dialogs.h"
#include "WI_ResStr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>

TKPExe* KPExe = nullptr;

namespace {

/// Runs its function when the scope ends, however it ends.
template <typename F>
class TScopeEnd
{
public:
    // The function is moved in and usually holds references to locals of the command. Declare the
    // object after those locals: C++ destroys locals in reverse order, so the function then still
    // finds them alive.
    explicit TScopeEnd(F aF) : FF(std::move(aF)) {}
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    // Only exceptions derived from std::exception are held back, and the steps of FF after the one
    // that threw are skipped.
    ~TScopeEnd()
    {
        try {
            FF();
        } catch (const std::exception&) {
            // the command's own failure, if any, is the one that travels on
        }
    }
    // A copy would run the function a second time at the end of its own scope.
    TScopeEnd(const TScopeEnd&) = delete;
    TScopeEnd& operator=(const TScopeEnd&) = delete;

private:
    F FF;
};

void ProcessMessages()
{
    // Without a Qt application object there is no event queue to process, and the call does
    // nothing.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

bool StartDetached(const QString& aProgram, const QStringList& aArguments)
{
    // The started program goes on running when this one ends. The result tells only whether it
    // could be started.
    return QProcess::startDetached(aProgram, aArguments);
}

TKPSystemBase* SystemOf(const TList& aList, int32_t i) { return aList.Get<TKPSystemBase>(i); }

/// The arrangements of a set, in order.
std::vector<TLynCreateNewTypes> ArrangementsOf(TLynCreateNewSet aSet)
{
    std::vector<TLynCreateNewTypes> result;
    // The loop counts through the enumeration, so the arrangements from hcn_ClusterFlownVert to
    // hcn_SingleUnit must keep consecutive values. The result is in enumeration order, which
    // decides what Choose_SystemPrototype takes as its first choice.
    for (uint32_t t = hcn_ClusterFlownVert; t <= hcn_SingleUnit; ++t)
        if (aSet.Contains(static_cast<TLynCreateNewTypes>(t))) result.push_back(static_cast<TLynCreateNewTypes>(t));
    return result;
}

} // namespace

// ================================================================ print batches

int32_t PrintBatchCount(int32_t aNumSystems)
{
    // A project without systems still counts as one batch, so that the page range and the clamping
    // in PrintBatchRange have a valid upper limit.
    if (aNumSystems <= 0) return 1;
    // This rounds up, so a partly filled last batch counts too. With a batch size of 10, 20
    // systems would give 29 / 10 = 2 batches and 21 systems 30 / 10 = 3.
    return (aNumSystems + PrintBatchSize - 1) / PrintBatchSize;
}

// Gives the systems of a batch counted from 1 as a half-open range: aFirst is printed, aEnd is
// not. A batch number out of range is moved to the nearest valid one. With a batch size of 10 and
// 21 systems, batch 3 would give 20 to 21, which is the last system alone, and batch 7 the same.
// Without systems both ends are 0 and the range is empty.
void PrintBatchRange(int32_t aBatch, int32_t aNumSystems, int32_t& aFirst, int32_t& aEnd)
{
    const int32_t n = std::max(aNumSystems, 0);
    const int32_t b = std::clamp(aBatch, 1, PrintBatchCount(n));
    aFirst = std::min((b - 1) * PrintBatchSize, n);
    aEnd = std::min(b * PrintBatchSize, n);
}

// The result tells whether the kind is printed at all. aForPrinter is set in either case, and is
// handed on to the form that draws the system's page.
bool PrintsSystemKind(TKPSystemTypes aKind, bool& aForPrinter)
{
    aForPrinter = aKind != kps_WedgeArray && aKind != kps_CombiArray;
    return aKind != kps_CardioSub;
}

// ================================================================ life

TKPExe::TKPExe(TKPMain& aMain, TKPWindowServices& aWindows, TKPMainFormServices& aMainForm,
               TKPDialogServices& aDialogs)
    : FMain(aMain), FWindows(aWindows), FMainForm(aMainForm), FDialogs(aDialogs), FStartProgram(StartDetached)
{
}

// Forgets the print batch and empties and disables the inspector's editors, so that nothing there
// still refers to a system of the previous project.
void TKPExe::NewProject()
{
    FPrintBatchNumber = 0;
    FMainForm.Inspector_Editors_Reset();
    FMainForm.Inspector_Editors_Enable(false);
}

// ================================================================ shared steps

bool TKPExe::Running() const { return IsCalculating; }

// The result has two meanings. With an action, the state goes into the action and true says that
// the question was dealt with, even if the action was disabled. Without an action, the result is
// the state itself; Execute_Speakers_Add uses this by calling Enable_Speakers_Add(nullptr) as a
// plain test.
bool TKPExe::EnableAction(TKPAction* aAction, bool aEnabled)
{
    if (aAction == nullptr) return aEnabled;
    aAction->Enabled = aEnabled;
    return true;
}

// Gives the product selected in the list box, or null when there is none. aListHasFocus is
// optional; the help commands ask for it because it influences which document is looked up.
TKPPrototype* TKPExe::SelPrototype(bool* aListHasFocus) const
{
    return FMainForm.Get_SelPrototypeFromListbox(aListHasFocus);
}

// Drops the calculated values and the legend together, so that no legend stays for a map that is
// gone. While a map runs it silently does nothing, so a caller that depends on the clearing must
// test Running itself first.
void TKPExe::ClearMaps()
{
    // the map threads write the values while they run
    if (Running()) return;
    FMain.Contours_ResetValues();
    FMainForm.LevelLegend_Clear();
}

void TKPExe::PostStoreView(bool aModified) { FWindows.PostToMainWindow(KPMsg_StoreView, 0, aModified ? 1 : 0); }

// Fills both speaker windows from one fresh list of all systems. It suits commands that change
// many systems at once; where a single system is added, the windows are given just that system
// instead.
void TKPExe::SystemsToToolWindows()
{
    TList systems;
    FMain.Get_AllSystems(systems);
    FWindows.SpeakerPositions_Set_Systems(systems);
    FWindows.SpeakerGroups_Set_Groups(systems);
}

// Mode 1 is used when a venue file was added to the present venue, mode 0 when the whole list is
// to be shown anew, as after an undo, a replaced venue or a database reload.
void TKPExe::VenueItemsToVenuePlanes(int32_t aMode)
{
    TList items, groups;
    FMain.Get_Venue().Get_AllVenueItems(items, groups);
    FWindows.VenuePlanes_Set_VenueItems(aMode, items, groups);
}

// The starter is a replaceable function, set to StartDetached by the constructor. If it is empty
// the answer is false, which callers treat like a program that could not be started.
bool TKPExe::StartProgram(const QString& aProgram, const QStringList& aArguments)
{
    return FStartProgram && FStartProgram(aProgram, aArguments);
}

// ================================================================ enabling

bool TKPExe::Enable_Printing(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Project_New(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Project_Clone(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Speakers_Import(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Venue_OpenFile(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_VenueContour_Clear(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Options_AirAbs(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Options_Units(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Options_UpdateDBase(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Options_Updating(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Options_TestOpenBallon(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Options_ShowNFB(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Venue_Add(TKPAction* aAction) { return EnableAction(aAction, !Running()); }

// The current view decides which undo list is meant, and Execute_Edit_Undo picks its list in the
// same way, so the caption describes the step that the command would try first. The caption is
// also set when the action ends up disabled, with a general text if the view has no list.
bool TKPExe::Enable_Edit_Undo(TKPAction* aAction)
{
    TKPUndoList* list = Get_UndoList(static_cast<int32_t>(FWindows.DrawGL_Get_DrawViewType()));
    const bool enabled = list != nullptr && list->HasUndo() && !Running();
    if (aAction != nullptr) aAction->Caption = list != nullptr ? list->Get_MenuStr() : ResStr(AppStr::SUndoCaption);
    return EnableAction(aAction, enabled);
}

bool TKPExe::Enable_Edit_Copy(TKPAction* aAction, bool /*aWithCut*/)
{
    // Cut deletes what it copied, so it is refused while a map runs; Copy
    // follows it, so that the two are always enabled together.
    const bool enabled = !Running() && (FMain.Has_SelectedSystem(false) || FMainForm.Can_Edit_Copy());
    return EnableAction(aAction, enabled);
}

bool TKPExe::Enable_Edit_Paste(TKPAction* aAction)
{
    return EnableAction(aAction, !Running() && ClipboardHasFormat(SpeakerClipboardFormat));
}

bool TKPExe::Enable_Edit_Delete(TKPAction* aAction) { return EnableAction(aAction, FMain.Has_Selected() && !Running()); }
bool TKPExe::Enable_Edit_Move(TKPAction* aAction) { return EnableAction(aAction, FMain.Has_Selected() && !Running()); }
bool TKPExe::Enable_Edit_Duplicate(TKPAction* aAction)
{
    return EnableAction(aAction, FMain.Has_Selected() && !Running());
}
bool TKPExe::Enable_Edit_Rename(TKPAction* aAction) { return EnableAction(aAction, FMain.Has_Selected()); }

// While a map runs this answers false even when an action was given, where EnableAction would
// answer true after disabling it.
bool TKPExe::Enable_Edit_Edit(TKPAction* aAction)
{
    if (Running()) {
        EnableAction(aAction, false);
        return false;
    }
    return EnableAction(aAction, FMain.Has_Systems() || FMain.Has_Venue());
}

bool TKPExe::Enable_Edit_EditAs(TKPAction* aAction)
{
    return EnableAction(aAction, FMain.Has_SelectedVenueItem() && !Running());
}
bool TKPExe::Enable_Venue_Picture(TKPAction* aAction)
{
    return EnableAction(aAction, FMain.Has_SelectedVenueItem() && !Running());
}
bool TKPExe::Enable_Venue_Picture_Clear(TKPAction* aAction)
{
    return EnableAction(aAction, FMain.Has_SelectedVenueItem() && !Running());
}

// Besides the enabling, this ticks the entry of the view that is shown and lets the main form
// update its view controls, so asking has an effect on the form.
bool TKPExe::Enable_View_DrawViewType(TKPAction* aAction, TKPDrawViewTypes aValue)
{
    if (aAction != nullptr) aAction->Checked = aValue == FWindows.DrawGL_Get_DrawViewType();
    FMainForm.DrawGL_Enable_View();
    return EnableAction(aAction, !FMainForm.Get_ViewLocking());
}

bool TKPExe::Enable_View_Show(TKPAction* aAction, int32_t aShowType)
{
    // A show type is the number of a bit in the one-byte show set: type 3 tests 1 << 3 = 8. Values
    // outside 0 to 7 are never ticked, and the range test comes first so that the shift is not
    // done with a negative or too large count.
    if (aAction != nullptr)
        aAction->Checked = aShowType >= 0 && aShowType <= 7 &&
                           (FMainForm.DrawGL_Get_ShowSet().ToByte() & (1u << static_cast<unsigned>(aShowType))) != 0;
    return EnableAction(aAction, true);
}

bool TKPExe::Enable_View_Zoom(TKPAction* aAction) { return EnableAction(aAction, !FMainForm.Get_ViewLocking()); }
bool TKPExe::Enable_View_DelView(TKPAction* aAction) { return EnableAction(aAction, FMainForm.View_CanDelete()); }
bool TKPExe::Enable_View_NewView(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_View_RenameView(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_Speakers_PosForm(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_Speakers_Groups(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_Speakers_ClearRestore(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_Venue_Form(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_Venue_Scale(TKPAction* aAction) { return EnableAction(aAction, !Running()); }
bool TKPExe::Enable_Venue_CopyAsPic(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_Venue_SaveAsPic(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_VenueContour_Saving(TKPAction* aAction) { return EnableAction(aAction, true); }
bool TKPExe::Enable_VenueContour_Dialog(TKPAction* aAction) { return EnableAction(aAction, true); }

bool TKPExe::Enable_Speakers_Add(TKPAction* aAction)
{
    return EnableAction(aAction, SelPrototype() != nullptr && !Running());
}

bool TKPExe::Enable_Speakers_Replace(TKPAction* aAction)
{
    return EnableAction(aAction, !Running() && FMain.Has_SelectedSystem(true) && SelPrototype() != nullptr);
}

bool TKPExe::Enable_Speakers_RigAngles(TKPAction* aAction)
{
    return EnableAction(aAction, FMain.Has_SelectedSystem(true));
}

bool TKPExe::Enable_Speakers_Mute(TKPAction* aAction)
{
    return EnableAction(aAction, FMain.Has_SelectedSystem(true) && !Running());
}

bool TKPExe::Enable_Speakers_Restore(TKPAction* aAction)
{
    const TKPSystemBase* sys = FMain.Get_SelSystem(true);
    return EnableAction(aAction, !Running() && sys != nullptr && sys->HasAltSystem());
}

// An export of all systems is open at any time; one of the selection needs a selected system.
bool TKPExe::Enable_Speakers_Export(TKPAction* aAction, bool aHasSel)
{
    return EnableAction(aAction, !aHasSel || FMain.Has_SelectedSystem(true));
}

bool TKPExe::Enable_Venue_SaveFile(TKPAction* aAction) { return EnableAction(aAction, FMain.Has_Venue()); }
bool TKPExe::Enable_Venue_Export(TKPAction* aAction) { return EnableAction(aAction, FMain.Has_Venue()); }
bool TKPExe::Enable_Venue_Histogram(TKPAction* aAction)
{
    return EnableAction(aAction, !Running() && FMain.Has_Venue());
}

// The contour window is brought up to date in passing, so its own controls follow the start and
// end of a calculation. Stopping is the one command here that needs a running map.
bool TKPExe::Enable_VenueContour_Stop(TKPAction* aAction)
{
    FWindows.VenueContours_Action_Update();
    return EnableAction(aAction, Running());
}

bool TKPExe::Enable_VenueContour_StartStop(TKPAction* aAction)
{
    FWindows.VenueContours_Action_Update();
    return EnableAction(aAction, true);
}

// The action is enabled when a document name is found for the selected product or system; an empty
// name means that there is none.
bool TKPExe::Enable_Help_Mech(TKPAction* aAction)
{
    bool focus = false;
    TKPPrototype* proto = SelPrototype(&focus);
    return EnableAction(aAction, !FMain.Get_Filename_Sel_MechReport(proto, focus).isEmpty());
}

bool TKPExe::Enable_Help_TUV(TKPAction* aAction)
{
    bool focus = false;
    TKPPrototype* proto = SelPrototype(&focus);
    return EnableAction(aAction, !FMain.Get_Filename_Sel_TUVReport(proto, focus).isEmpty());
}

bool TKPExe::Enable_Help_SpeakerManuals(TKPAction* aAction)
{
    bool focus = false;
    TKPPrototype* proto = SelPrototype(&focus);
    return EnableAction(aAction, !FMain.Get_Filename_Sel_Manual(proto, focus).isEmpty());
}

bool TKPExe::Enable_Help_SecForm(TKPAction* /*aAction*/) { return true; }

// ================================================================ printing

bool TKPExe::Execute_Printing()
{
    if (Running()) return true;
    const int32_t n = FMain.Get_NumSystems();
    const int32_t numBatches = PrintBatchCount(n);
    // With a single batch there is nothing to choose, so the dialog is left out and batch 1 is
    // printed.
    if (numBatches <= 1) {
        FPrintBatchNumber = 1;
    } else {
        FPrintBatchNumber = FPrintBatchNumber + 1 > numBatches ? 1 : FPrintBatchNumber + 1;
        int32_t batch = FPrintBatchNumber;
        if (!FDialogs.ExecutePrintBatchDialog(batch, numBatches)) {
            FPrintBatchNumber = 0;
            return true;
        }
        // The dialog returns the number through a plain integer, so it is brought back into the
        // range from 1 to numBatches before it is used.
        FPrintBatchNumber = std::clamp(batch, 1, numBatches);
    }
    int32_t first = 0, end = 0;
    PrintBatchRange(FPrintBatchNumber, n, first, end);

    FMain.UnSelectAll();
    // the pages are drawn black on white
    const bool whiteOnBlack = IsWhiteOnBlackActive;
    IsWhiteOnBlackActive = false;
    std::unique_ptr<TKPPrintProgress> progress;
    std::vector<std::unique_ptr<TKPPrintSystemForm>> forms;
    // Puts everything back on each way out from here: the normal end, a stop by the user or an
    // exception. It is declared after progress and forms because it releases both by reference.
    // The main form must be enabled again here, otherwise the program could not be operated after
    // a stopped print. The closing redraw uses the restored colours.
    const TScopeEnd atEnd([&] {
        FPrintBatchNumber = 0;
        FMainForm.Set_Enabled(true);
        progress.reset();
        forms.clear();
        SetCursorDefault();
        IsWhiteOnBlackActive = whiteOnBlack;
        WaitWithMessages(100);
        FMainForm.DrawGL(false);
    });
    progress = FDialogs.Create_PrintProgress();
    SetCursorWait();
    FMainForm.Set_Enabled(false);
    if (progress) progress->Show();

    // "Terminate" is looked at after the pending messages were processed,
    // before each system and once more after the last one: a click the
    // making of a window kept waiting stops the print too
    const auto goOn = [&progress](int32_t aStep, int32_t aNumSteps) {
        // The messages have to be processed first, so that a waiting click has reached the
        // progress window by the time it is asked. Without a progress window the print cannot be
        // stopped and goes on.
        ProcessMessages();
        return !progress || progress->Update_Progress(aStep, aNumSteps);
    };
    for (int32_t i = first; i < end; ++i) {
        // The steps are counted from the start of the batch: for systems 20 to 24 of a second
        // batch, i = 22 reports step 2 of 5. Returning here leaves the clean-up to atEnd.
        if (!goOn(i - first, end - first)) return true;
        // the pending messages may have changed the project
        if (i >= FMain.Get_NumSystems()) break;
        TKPSystemBase* sys = FMain.Get_System(i);
        bool forPrinter = true;
        // A kind that is not printed is passed over but keeps its place in the batch, so a batch
        // can have fewer pages than systems.
        if (!PrintsSystemKind(sys->Get_SystemType(), forPrinter)) continue;
        if (auto form = FDialogs.Create_PrintSystemForm(*sys, forPrinter, FMain.Get_SpeakerGroups(), FMain.Get_Venue(),
                                                        FMain.Get_FilePath_MechPics()))
            forms.push_back(std::move(form));
    }
    if (!goOn(0, 0)) return true;

    SetCursorDefault();
    if (progress) progress->Hide();
    // The pages are borrowed pointers; the forms own them and must stay alive until PrintForm has
    // returned. They are released afterwards by atEnd.
    std::vector<TKPPrintSystemForm*> pages;
    for (const auto& form : forms) pages.push_back(form.get());
    FMainForm.PrintForm(FPrintBatchNumber, numBatches, pages);
    return true;
}

// ================================================================ project

bool TKPExe::Execute_Project_Annot()
{
    if (FDialogs.Execute_AnnotDialog(FMain.Get_Annot())) SetProjectModified();
    return true;
}

bool TKPExe::Execute_Project_Clone()
{
    // saving reads the maps that a running calculation writes
    if (Running()) return true;
    // The copy of the project goes through a temporary file that a second instance of this program
    // opens. The extra argument belongs to that instance and concerns the deletion of the file
    // after opening, so after a successful start the file is left alone here.
    const QString fileName = NewTempFileName(ResStr(AppStr::SCloneTempPrefix));
    try {
        FMainForm.Save_Direct(fileName);
    } catch (...) {
        // A file that was only partly written is removed before the error travels on.
        QFile::remove(fileName);
        throw;
    }
    if (!StartProgram(ProgramFilePath(), {fileName, ResStr(WIStr::SDeleteAfterOpen)})) {
        // Nobody else will open the file when the program did not start, so it has to be deleted
        // here.
        QFile::remove(fileName);
        MsgDlgError(ResStr(AppStr::SCloneNotStarted));
    }
    return true;
}

// ================================================================ edit

bool TKPExe::Undo_Top(TKPUndoList& aUndoList)
{
    TKPVenue& venue = FMain.Get_Venue();
    bool restored = false;
    // Restores the newest record and refreshes just the windows that its kind touches. It does not
    // take the record off the list; Execute_Edit_Undo does that. The result is false when nothing
    // could be put back.
    switch (aUndoList.NextUndoType()) {
    case undo_Del: {
        FMain.UnSelectAll();
        const TKPItemSet kinds = aUndoList.Get_Del_ItemTypeSet();
        if (kinds.Contains(it_System)) {
            restored = FMain.UndoToRestoreDeleted(aUndoList);
            FMainForm.DrawGL_Rebuild();
            SystemsToToolWindows();
            FMain.EquipmentList_Update();
            FMainForm.Inspector_ShowSelection();
        }
        if (kinds.Contains(it_Venue) || kinds.Contains(it_VenueGroup)) {
            // The call stands to the left of the || on purpose. With "restored || call" a deletion
            // that already restored something would skip the call, and the venue items or their
            // groups would stay lost.
            restored = aUndoList.UndoToRestoreDeleted(it_Venue, venue.Get_VenueItems()) || restored;
            restored = aUndoList.UndoToRestoreDeleted(it_VenueGroup, venue.Get_VenueGroups()) || restored;
            FMainForm.DrawGL_Rebuild();
            VenueItemsToVenuePlanes(0);
        }
        break;
    }
    case undo_Vertex:
        restored = venue.Undo_Vertex_VenueItems(aUndoList);
        FMainForm.DrawGL_Rebuild();
        break;
    case undo_Pos:
        // Moving changes no names or numbers of systems, so the position window updates its
        // present entries instead of being filled again.
        restored = FMain.UndoToRestorePositions(aUndoList);
        FMainForm.DrawGL_Rebuild();
        FWindows.SpeakerPositions_Update_Systems();
        FMainForm.Inspector_ShowSelection();
        break;
    case undo_none:
        break;
    }
    return restored;
}

bool TKPExe::Execute_Edit_Undo()
{
    if (Running()) return true;
    // A record whose items are all gone restores nothing; it is dropped and
    // the next one is undone, so that no stale record blocks the list.
    for (;;) {
        // The list is fetched and tested again in each round because the previous round removed a
        // record. With two stale records above a good one, the first two rounds restore nothing
        // and the third restores and ends the loop. When the records run out, the loop ends here.
        TKPUndoList* list = Get_UndoList(static_cast<int32_t>(FWindows.DrawGL_Get_DrawViewType()));
        if (list == nullptr || !list->HasUndo()) return true;
        bool restored = false;
        {
            // The inner block makes the record go before the result is looked at. It goes even if
            // Undo_Top throws, so a record that fails cannot fail again at the next undo.
            const TScopeEnd dropTop([list] { list->Remove_Top(); });
            restored = Undo_Top(*list);
        }
        if (restored) {
            PostStoreView(true);
            return true;
        }
    }
}

bool TKPExe::Execute_Edit_Copy(bool aWithCut)
{
    // Selected systems take precedence; otherwise the main form copies whatever it can, and
    // aWithCut has no effect there.
    if (FMain.Has_SelectedSystem(false)) {
        if (aWithCut && Running()) return true;
        try {
            FMain.Edit_Copy();
        } catch (const Exception& E) {
            MsgDlgError(E.Message());
            return true;   // what could not be copied is not cut
        }
        // The set limits the deletion to systems. Venue items selected along with them were not
        // copied and therefore stay, and no question is asked about what to delete.
        if (aWithCut) Execute_Edit_Delete(TKPItemSet{it_System});
    } else {
        FMainForm.Edit_Copy();
    }
    return true;
}

bool TKPExe::Execute_Edit_Paste()
{
    if (Running()) return true;
    bool pasted = false;
    try {
        pasted = FMain.Edit_Paste();
    } catch (const Exception& E) {
        MsgDlgError(E.Message());
    }
    // Covers an empty result as well as a reported error: the project was not extended, so no
    // window needs a refresh.
    if (!pasted) return true;
    const TWaitCursor wait;
    FMainForm.DrawGL_Rebuild();
    SystemsToToolWindows();
    FMain.EquipmentList_Update();
    FMainForm.Inspector_ShowSelection();
    return true;
}

namespace {

/// The name a system of the product gets by default: the product's name,
/// alone or with a number after a blank.
bool IsDefaultSystemName(const QString& aName, const TKPPrototype* aProduct)
{
    // Without a product no default can be recognised, so the name counts as given by the user and
    // Execute_Speakers_Replace keeps it.
    if (aProduct == nullptr) return false;
    const QString product = aProduct->Get_NameStr().trimmed();
    const QString name = aName.trimmed();
    if (name.compare(product, Qt::CaseInsensitive) == 0) return true;
    // The blank is part of the comparison. For a product "ABC" the names "abc" and "ABC 12" are
    // defaults, while "ABC12" fails here and "ABC left" fails in the number test below.
    if (!name.startsWith(product + QLatin1Char(' '), Qt::CaseInsensitive)) return false;
    bool number = false;
    name.mid(product.size() + 1).trimmed().toInt(&number);
    return number;
}

/// A system's block as it would be saved: two images differ exactly when
/// an editor changed something that the project keeps.
QByteArray SystemImage(TKPSystemBase& aSystem)
{
    // The block is written to memory in the same way as for a project file. QByteArray copies the
    // bytes, so the image stays valid after the streamer is gone and can be compared with a later
    // one.
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

} // namespace

bool TKPExe::Edit_System(TKPSystemBase& aSystem, bool aIsNew)
{
    TList systems;
    FMain.Get_AllSystems(systems);
    // listed while its editor is open: Delete leaves it in the project
    FSystemsInEditor.push_back(&aSystem);
    // Takes the system off the list when the editor closes, also after an exception; otherwise it
    // could not be deleted any more. Removing the last entry is right because editors opened
    // inside one another end in reverse order.
    struct TLeave
    {
        std::vector<const TKPSystemBase*>& List;
        ~TLeave() { List.pop_back(); }
    } leave{FSystemsInEditor};
    return FWindows.Execute_SystemEditor(aSystem, systems, FMain.Get_SpeakerGroups(), FMain.Get_Venue(),
                                         FMain.Get_FilePath_MechPics(), aIsNew);
}

bool TKPExe::Edit_VenueItem(TKPVenueItemBase& aItem)
{
    // The range test relies on the order of the enumeration, in which the editable kinds lie
    // between vit_Quad and vit_Sphere. Other items have no dialog and give false.
    const TKPVenueItemTypes type = aItem.Get_VenueItemType();
    if (type < vit_Quad || type > vit_Sphere) return false;
    return Run_VenuePlaneDialog(aItem, false, &aItem);
}

// Shows the plane dialog and clears up after a cancelled one. The dialog reports through stillNew
// a plane that was created but not confirmed; this need not be aItem. aReselect is the plane to
// select again once the unconfirmed one is gone, and can be null.
bool TKPExe::Run_VenuePlaneDialog(TKPVenueItemBase& aItem, bool aIsNew, TKPVenueItemBase* aReselect)
{
    TKPVenue& venue = FMain.Get_Venue();
    TList items;
    venue.Get_AllVenueItems(items);
    TKPVenueItemBase* stillNew = nullptr;
    const bool ok = FWindows.ShowVenuePlaneDialog(aItem, aIsNew, items, stillNew);
    // The pointer is checked against the venue before it is used, because the plane may have
    // disappeared while the dialog was open. The same holds for aReselect further down.
    if (!ok && stillNew != nullptr && venue.VerifyVenueItem(stillNew)) {
        // the windows let go of the plane before it is freed
        FMainForm.DrawGL_Remove_Element(stillNew->Get_DrawElement());
        venue.Remove_VenueItem(stillNew);
        FWindows.VenuePlanes_Remove_NonExistingItems();
        if (aReselect != nullptr && venue.VerifyVenueItem(aReselect)) venue.Set_IsSelected(aReselect);
        FMainForm.DrawGL_Rebuild();
        PostStoreView(true);
    }
    return ok;
}

bool TKPExe::Execute_Edit_Edit(TObject* aObject, TKPItemSet aItems)
{
    if (Running()) return true;
    TKPSimBaseItem* item = nullptr;
    // The object may have been deleted since the caller noted its address. It is therefore looked
    // up among the present systems and planes first, and only then cast; casting a pointer to a
    // freed object is undefined. Null or an unknown object falls back to the selection.
    if (FMain.VerifySystem(aObject) || FMain.Get_Venue().VerifyVenueItem(aObject))
        item = dynamic_cast<TKPSimBaseItem*>(aObject);
    else
        item = FMain.Get_Selected(aItems);
    if (item == nullptr) return true;

    if (auto* sys = dynamic_cast<TKPSystemBase*>(item)) {
        if (FMain.Get_NumSelSystems() >= 2) return true;
        // The image must be taken before the editor opens, since the editor works on the system
        // itself. It is the reference for telling a real change from a mere OK.
        const QByteArray before = SystemImage(*sys);
        if (!Edit_System(*sys)) return true;
        // OK with the values it had changes nothing: the map stays
        if (SystemImage(*sys) == before) return true;
        // The system is set up from its edited values first, as the coverage and the drawing build
        // on it. The old map no longer fits the changed system and is cleared.
        sys->Setup(false);
        ClearMaps();
        FMain.CalcCoverage(*sys);
        FMainForm.DrawGL(true);
        FMain.EquipmentList_Update();
        FWindows.PostToMainWindow(KPMsg_SystemEdited, pfc_Edit, reinterpret_cast<intptr_t>(sys));
        PostStoreView(true);
        FMainForm.Inspector_ShowSystem(*sys);
    } else if (auto* plane = dynamic_cast<TKPVenueItemBase*>(item)) {
        Edit_VenueItem(*plane);
    }
    return true;
}

// Turns a quad or wall into a polygon and a polygon into a quad; other kinds are left as they are.
// The new plane takes over the old one's place in the venue, and aItem must not be used by the
// caller afterwards.
void TKPExe::Convert_VenueItem(TKPVenueItemBase* aItem)
{
    if (aItem == nullptr || Running()) return;
    std::unique_ptr<TKPVenueItemBase> converted;
    switch (aItem->Get_VenueItemType()) {
    case vit_Quad:
    case vit_Wall:
        converted = TKPVenueItemPoly::Create_EditAs(*aItem);
        break;
    case vit_Polygon:
        converted = TKPVenueItemQuad::Create_EditAs(*aItem);
        break;
    default:
        return;
    }
    if (!converted) return;
    // The plain pointer is taken now because the move into the venue below empties converted,
    // while the plane still has to be set up after that.
    TKPVenueItemBase* item = converted.get();
    // the windows let go of the old plane before it is freed
    FMainForm.DrawGL_Remove_Element(aItem->Get_DrawElement());
    FWindows.VenuePlanes_Replace_VenueItem(*aItem, *item);
    FMain.Get_Venue().Replace_VenueItem(std::move(converted), aItem);
    item->Setup(false);
    FMainForm.DrawGL_Rebuild();
}

bool TKPExe::Execute_Edit_EditAs()
{
    if (Running()) return true;
    TKPVenueItemBase* item = FMain.Get_Venue().Get_SelVenueItem(true);
    if (item == nullptr) return true;
    const TKPVenueItemTypes type = item->Get_VenueItemType();
    if (type < vit_Quad || type > vit_Wall) return true;
    // Only a trapezoidal plane can change its kind. The chosen target just decides whether to
    // convert; Convert_VenueItem takes the direction from the plane's present kind. If the kind is
    // kept, a quad or polygon goes on to its normal editor and a wall is left alone.
    if (item->IsTrapezoidal()) {
        TKPVenueItemTypes target = type;
        if (!FDialogs.Execute_EditAsDialog(*item, target)) return true;
        if (target != type) {
            Convert_VenueItem(item);
            return true;
        }
    }
    if (type == vit_Quad || type == vit_Polygon) Edit_VenueItem(*item);
    return true;
}

bool TKPExe::Execute_Edit_Move(TObject* aObject)
{
    if (Running()) return true;
    TKPSimBaseItem* item = nullptr;
    if (FMain.VerifySystem(aObject) || FMain.Get_Venue().VerifyVenueItem(aObject))
        item = dynamic_cast<TKPSimBaseItem*>(aObject);
    else
        item = FMain.Get_Selected(TKPItemSet());
    if (auto* sys = dynamic_cast<TKPSystemBase*>(item)) {
        TList selected, all;
        FMain.Get_SelSystems(&selected, true);
        FMain.Get_AllSystems(all);
        // The record has to be made before the dialog opens, because the dialog moves the items
        // and their old positions would be lost. A missing undo list does not prevent the move, it
        // just cannot be undone.
        if (TKPUndoList* undo = Get_UndoList(1)) undo->SimItemsToUndo(selected);
        FDialogs.Execute_SpeakerMoveDialog(*sys, selected, all);
        FMainForm.Inspector_ShowSelection();
    } else if (auto* plane = dynamic_cast<TKPVenueItemBase*>(item)) {
        TList selected, all;
        FMain.Get_Venue().Get_SelVenueItems(&selected, true);
        FMain.Get_Venue().Get_AllVenueItems(all);
        if (TKPUndoList* undo = Get_UndoList(2)) undo->SimItemsToUndo(selected);
        FDialogs.Execute_VenuePlaneMoveDialog(*plane, selected, all);
        FMainForm.Inspector_ShowSelection();
    }
    return true;
}

bool TKPExe::Execute_Edit_Delete(TKPItemSet aItemSet)
{
    if (Running() || !FMain.Has_Selected()) return true;
    TKPVenue& venue = FMain.Get_Venue();
    int32_t what = -1;   // 0 systems, 1 venue items, 2 venue groups
    if (aItemSet == TKPItemSet{it_System}) {
        what = 0;
    } else if (aItemSet == TKPItemSet{it_Venue}) {
        TKPItemSet kinds;
        int32_t n = 0;
        // The call for venue items deletes groups only if nothing but groups is selected. With a
        // plane and a group selected, kinds holds both, the comparison fails and the planes are
        // deleted.
        venue.Get_ItemSetSelected(kinds, n);
        what = kinds == TKPItemSet{it_VenueGroup} ? 2 : 1;
    } else if (aItemSet.IsEmpty()) {
        TKPItemSet kinds;
        int32_t n = 0;
        FMain.Get_ItemSetSelected(kinds, n);
        // Several selected items can be of different kinds, so the user says what is meant and the
        // dialog fills in what. For a single item its own kind decides. If what stays at -1, the
        // switch below ends the command without a change.
        if (n > 1) {
            if (!FDialogs.Execute_DeletingDialog(what)) return true;
        } else if (kinds.Contains(it_System)) {
            what = 0;
        } else if (kinds.Contains(it_Venue)) {
            what = 1;
        } else if (kinds.Contains(it_VenueGroup)) {
            what = 2;
        }
    }
    switch (what) {
    case 0:
        // a system in its editor stays until the editor is closed
        for (const TKPSystemBase* s : FSystemsInEditor)
            if (s->Get_IsSelected()) return true;
        // Deleting systems makes the map and the equipment list outdated and may leave the
        // inspector with a system that no longer exists, so all three are dealt with here. The
        // venue cases below do not need this.
        FMain.Delete_Selected_Systems();
        ClearMaps();
        FMain.EquipmentList_Update();
        FMainForm.Inspector_Editors_Reset();
        break;
    case 1:
        venue.Delete_Selected_VenueItems();
        break;
    case 2: {
        const int32_t mode = FDialogs.Execute_DeletingGroupsDialog();
        // 1: the headers with their planes, 2: the headers only
        if (mode == 1)
            venue.Delete_Selected_VenueGroups(it_Venue);
        else if (mode == 2)
            venue.Delete_Selected_VenueGroups(it_VenueGroup);
        else
            return true;
        break;
    }
    default:
        return true;
    }
    // Reached only after a deletion was carried out; refused and cancelled cases have returned
    // before. The windows drop their entries for objects that are gone before the drawing is
    // rebuilt and the selection shown.
    FWindows.VenuePlanes_Remove_NonExistingItems();
    TList systems;
    FMain.Get_AllSystems(systems);
    FWindows.SpeakerPositions_Set_Systems(systems);
    FWindows.SpeakerGroups_Remove_NonExistingSystems();
    FMainForm.DrawGL_Rebuild();
    FWindows.SpeakerPositions_Set_Selection();
    PostStoreView(true);
    return true;
}

bool TKPExe::Execute_Edit_Duplicate()
{
    if (Running()) return true;
    TKPSimBaseItem* item = FMain.Get_Selected(TKPItemSet());
    if (dynamic_cast<TKPSystemBase*>(item) != nullptr) {
        TList selected, all;
        FMain.Get_SelSystems(&selected, true);
        FMain.Get_AllSystems(all);
        const std::unique_ptr<TKPDuplicateDialog> dialog = FDialogs.Execute_SpeakerDuplicateDialog(selected, all);
        if (!dialog) return true;
        // The loop runs over the list filled before the dialog, not over the project, so systems
        // added here are not duplicated in turn.
        for (int32_t i = 0; i < selected.Count(); ++i) {
            TKPSystemBase* original = SystemOf(selected, i);
            original->Set_IsSelected(false);
            int32_t numCopies = 1;
            for (int32_t j = 0; j < numCopies; ++j) {
                TKPSystemBase* copy = FMain.Duplicate_System(*original);
                if (copy == nullptr) break;
                // numCopies starts at 1 so that a first copy exists to be given its parameters.
                // The loop condition reads the variable again after this call: if it comes back as
                // 3, the passes j = 0, 1 and 2 make three copies of this original. It starts at 1
                // anew for the next one.
                dialog->Get_Param(*copy, j, numCopies);
                copy->Setup(false);
                FWindows.SpeakerPositions_Add_System(*copy);
                FWindows.SpeakerGroups_Set_Group(*copy);
            }
        }
        FMainForm.DrawGL_Rebuild();
        ClearMaps();
        FMain.EquipmentList_Update();
        FMainForm.Inspector_ShowSelection();
        PostStoreView(true);
    } else if (dynamic_cast<TKPVenueItemBase*>(item) != nullptr) {
        TKPVenue& venue = FMain.Get_Venue();
        TList selected, all;
        venue.Get_SelVenueItems(&selected, true);
        venue.Get_AllVenueItems(all);
        const std::unique_ptr<TKPDuplicateDialog> dialog = FDialogs.Execute_VenueDuplicateDialog(selected, all);
        if (!dialog) return true;
        for (int32_t i = 0; i < selected.Count(); ++i) {
            auto* original = selected.Get<TKPVenueItemBase>(i);
            original->Set_IsSelected(false);
            int32_t numCopies = 1;
            for (int32_t j = 0; j < numCopies; ++j) {
                TKPVenueItemBase* copy = venue.Duplicate_VenueItem(original);
                // When no further copy can be made, the loop for this original ends, and the
                // copies made so far stay.
                if (copy == nullptr) break;
                dialog->Get_Param(*copy, j, numCopies);
                copy->Setup(false);
                FWindows.VenuePlanes_Add_VenueItem(*copy);
            }
        }
        FMainForm.DrawGL_Rebuild();
        PostStoreView(true);
    }
    return true;
}

bool TKPExe::Execute_Edit_Rename()
{
    TKPSimBaseItem* item = FMain.Get_Selected(TKPItemSet());
    if (item == nullptr) return true;
    QString name = item->Get_NameStr();
    // EditCaption works on a copy of the name, so after a cancel the item keeps the name it had.
    if (!EditCaption(name)) return true;
    item->Set_NameStr(name);
    FMainForm.DrawGL(true);
    if (auto* sys = dynamic_cast<TKPSystemBase*>(item))
        FWindows.SpeakerPositions_Update_System(*sys);
    else
        FWindows.VenuePlanes_Update_VenueItems();
    SetProjectModified();
    return true;
}

bool TKPExe::Execute_View_Show(int32_t aShowType)
{
    // The set is read, changed in one bit and written back as a whole, so the other display
    // options keep their state. Calling it twice with the same type restores the first state.
    TKPShowSet set = FMainForm.DrawGL_Get_ShowSet();
    ToggleSetBit(set, aShowType);
    FMainForm.DrawGL_Set_ShowSet(set);
    return true;
}

// ================================================================ speakers

bool TKPExe::Choose_SystemPrototype(TKPPrototype* aSpeaker, TKPPrototype*& aSystemPrototype)
{
    // Cleared first, so that the caller does not find an old value there when the answer is false.
    // False stands for a speaker without any arrangement, a cancelled dialog or an arrangement
    // without a system product.
    aSystemPrototype = nullptr;
    const TLynCreateNewSet set = FMain.LynSpeakerToCreateNewSet(aSpeaker);
    const std::vector<TLynCreateNewTypes> arrangements = ArrangementsOf(set);
    if (arrangements.empty()) return false;
    TLynCreateNewTypes chosen = arrangements.front();
    // The dialog is shown only if there is a real choice. A single possible arrangement is taken
    // without asking.
    if (arrangements.size() > 1 && !FWindows.Execute_NewSystemDialog(set, *aSpeaker, chosen)) return false;
    aSystemPrototype = FMain.SpeakerToSystemPrototype(aSpeaker, chosen);
    return aSystemPrototype != nullptr;
}

bool TKPExe::Execute_Speakers_Add(TKPPrototype* aPrototype)
{
    if (!Enable_Speakers_Add(nullptr)) return true;
    TKPPrototype* proto = aPrototype != nullptr ? aPrototype : SelPrototype();
    if (proto == nullptr) return true;
    // Two products are kept apart from here on: proto is what the user picked, systemProto what
    // the system is made from. They differ only if the picked product is a general speaker that
    // needs an arrangement first.
    TKPPrototype* systemProto = proto;
    if (proto->IsSpeakerGeneral() && !Choose_SystemPrototype(proto, systemProto)) return true;

    TKPPosRec pos;
    FMain.Get_InitialPosition(*systemProto, pos);
    TKPSystemBase* sys = FMain.Add_System(systemProto);
    if (sys == nullptr) throw EKTSystem(1276);
    bool ok = false;
    // The system is already part of the project while its editor is open. An exception or a cancel
    // must therefore take it out again, or a half-built system would remain in the list.
    try {
        FMain.Build_Default(systemProto, proto, *sys);
        pos.A.a = sys->Get_Position().A.a;   // the vertical angle stays as built
        sys->Set_Position(pos);
        ok = Edit_System(*sys, true);
    } catch (...) {
        FMain.Remove_System(sys, true);
        throw;
    }
    if (!ok) {
        FMain.Remove_System(sys, true);
        return true;
    }
    // From here on the new system is confirmed. Everything that depends on the set of systems is
    // refreshed, and the old map is cleared because it was calculated without it.
    sys->Setup(false);
    ClearMaps();
    FMainForm.DrawGL_Rebuild();
    FMain.EquipmentList_Update();
    FWindows.PostToMainWindow(KPMsg_SystemEdited, pfc_Edit, reinterpret_cast<intptr_t>(sys));
    PostStoreView(true);
    return true;
}

bool TKPExe::Execute_Speakers_Replace()
{
    if (Running()) return true;
    TList selected;
    FMain.Get_SelSystems(&selected, true);
    TKPPrototype* proto = SelPrototype();
    if (selected.Count() == 0 || proto == nullptr) return true;
    TKPPrototype* systemProto = proto;
    if (proto->IsSpeakerGeneral() && !Choose_SystemPrototype(proto, systemProto)) return true;
    // nothing is taken out before it is sure that a system can take its place
    TKPSystemTypes kind = kps_LynArray;
    TKPPrototype* made = nullptr;
    // This is the last point at which the command can give up without harm to the project. The
    // kind and the made product serve the test only; the systems below are created from
    // systemProto.
    if (!SystemKindOfPrototype(FMain.Get_Database(), *systemProto, kind, made) || made == nullptr) return true;

    // each new system takes the old one's place in the list
    std::vector<int32_t> places;
    // The places must be read before the removal, since taking systems out shifts those behind
    // them. places[k], olds[k] and fresh[k] belong to the same selected system, so the three must
    // be filled in the same order.
    for (int32_t i = 0; i < selected.Count(); ++i) places.push_back(FMain.Get_Systems().IndexOf(SystemOf(selected, i)));
    // The false leaves the removed systems alive, and the unique_ptrs filled next take over their
    // ownership. They are still needed as the source of properties and names.
    FMain.Remove_Systems(selected, false);
    std::vector<std::unique_ptr<TKPSystemBase>> olds;
    for (int32_t i = 0; i < selected.Count(); ++i) olds.emplace_back(SystemOf(selected, i));
    FWindows.SpeakerPositions_Remove_NonExistingSystems();
    FWindows.SpeakerGroups_Remove_NonExistingSystems();

    std::vector<TKPSystemBase*> fresh;
    for (auto& old : olds) {
        TKPSystemBase* sys = FMain.Add_System(systemProto);
        if (sys == nullptr) throw EKTSystem(1276);
        FMain.Build_Default(systemProto, proto, *sys);
        // The order matters: Build_Default gives the values of the new product, then the
        // properties of the old system are laid over them. The other way round the defaults would
        // overwrite what was carried over.
        sys->Assign_Properties(*old);
        // a name the user gave stays; the old product's own name gives way to the new one's
        if (!IsDefaultSystemName(old->Get_NameStr(), old->Get_Prototype_Base())) sys->Set_NameStr(old->Get_NameStr());
        // The drawing must let go of the element before the old system that it belongs to is freed
        // in the next line.
        FMainForm.DrawGL_Remove_Element(old->Get_DrawElement());
        old.reset();
        fresh.push_back(sys);
    }
    std::vector<std::pair<int32_t, TKPSystemBase*>> order;
    for (size_t k = 0; k < fresh.size(); ++k) order.emplace_back(places[k], fresh[k]);
    // The systems have to be put back in ascending places, because a place is right only once all
    // places before it are filled. Take A B C D E with B and D replaced, so A C E b d: moving b to
    // 1 gives A b C E d, then d to 3 gives A b C d E. Starting with d would leave it at 4 after b
    // was moved in front of it.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, sys] : order) FMain.Move_System(sys, place);
    for (TKPSystemBase* sys : fresh) {
        sys->Setup(false);
        sys->Set_IsSelected(false);
    }
    ClearMaps();
    FMainForm.DrawGL_Rebuild();
    FMain.EquipmentList_Update();
    SystemsToToolWindows();
    FMainForm.Inspector_Editors_Reset();
    PostStoreView(true);
    return true;
}

TKPSystemBase* TKPExe::Restore_One(TKPSystemBase& aSystem, const TKPSystemAlt& aAlternative)
{
    // Position and mute state are copied out because the old system no longer exists when they are
    // set on the new one.
    const TKPPosRec pos = aSystem.Get_Position();
    const bool mute = aSystem.Get_IsSystemMute();
    TKPSystemsAltBase alternatives;
    // The new system inherits the alternatives of the old one, extended by the old system itself,
    // so that the user can go back to it. They are collected in a local object because the old
    // system's own list goes with it.
    alternatives.Assign(aSystem.Get_SystemsAltBase());
    alternatives.Add_System(&aSystem);
    QString reason;
    // The new system is made while the old one still exists. If that fails, the old one stays
    // untouched in the project. aAlternative can also be an entry of the old system's own list, so
    // it must be used before the removal.
    TKPSystemBase* sys = FMain.Add_System_Restore(aAlternative, &reason);
    if (sys == nullptr) {
        if (!reason.isEmpty()) MsgDlgError(reason);
        return nullptr;
    }
    FMainForm.DrawGL_Remove_Element(aSystem.Get_DrawElement());
    FMain.Remove_System(&aSystem, true);
    FWindows.SpeakerPositions_Remove_NonExistingSystems();
    FWindows.SpeakerGroups_Remove_NonExistingSystems();
    sys->Set_Position(pos);
    sys->Set_IsSystemMute(mute);
    sys->Get_SystemsAltBase().Assign(alternatives);
    sys->Setup(false);
    ClearMaps();
    FMainForm.DrawGL_Rebuild();
    FMain.EquipmentList_Update();
    FWindows.SpeakerPositions_Add_System(*sys);
    FWindows.SpeakerGroups_Set_Group(*sys);
    return sys;
}

void TKPExe::Restore_System(TKPSystemBase& aSystem)
{
    // The dialog is of use only with something to choose from. The chosen entry belongs to the
    // system's own list and is not to be used after Restore_One has succeeded.
    if (!aSystem.HasAltSystem()) return;
    TKPSystemAlt* chosen = nullptr;
    if (!FDialogs.Execute_SpeakerRestoreDialog(aSystem.Get_SystemsAltBase(), chosen) || chosen == nullptr) return;
    TKPSystemBase* sys = Restore_One(aSystem, *chosen);
    if (sys == nullptr) return;
    FMainForm.Inspector_ShowSystem(*sys);
    PostStoreView(true);
}

// Restores several systems without a dialog, taking the first alternative of each. Systems without
// one are passed over, and a failed one does not stop the rest. The list must be the caller's own:
// a successful Restore_One frees the system, so its entry is not to be used again.
void TKPExe::Restore_Systems(const TList& aSystems)
{
    for (int32_t i = 0; i < aSystems.Count(); ++i) {
        TKPSystemBase* sys = SystemOf(aSystems, i);
        if (const TKPSystemAlt* alt = sys->Get_SystemsAltBase().GetFirstSystemAlt()) Restore_One(*sys, *alt);
    }
    FMainForm.Inspector_Editors_Reset();
    PostStoreView(true);
}

bool TKPExe::Execute_Speakers_Restore()
{
    if (Running()) return true;
    TList selected;
    FMain.Get_SelSystems(&selected, true);
    if (selected.Count() == 1)
        Restore_System(*SystemOf(selected, 0));
    else if (selected.Count() > 1 && MsgDlgConfirm(ResStr(AppStr::SRestoreAllAsk)))
        Restore_Systems(selected);
    return true;
}

bool TKPExe::Execute_Speakers_ClearRestore()
{
    if (MsgDlgConfirm(ResStr(AppStr::SClearRestoreAsk))) FMain.ClearRestoreAltSystems();
    return true;
}

bool TKPExe::Execute_Speakers_RigAngles()
{
    // An array is used directly and a QRT cluster through its main array. With no selected system
    // the dynamic_casts of null give null as well, so array stays null and the command ends
    // quietly.
    TKPSystemBase* sys = FMain.Get_SelSystem(true);
    TKPSystemBase* array = nullptr;
    if (dynamic_cast<TKPSystemLynArrayBase*>(sys) != nullptr)
        array = sys;
    else if (auto* cluster = dynamic_cast<TKPSystemLynCluster_QRT*>(sys))
        array = cluster->Get_MainArray();
    if (array == nullptr) return true;
    // the list names the selected system: a QRT cluster, not its main column
    FWindows.ShowRigAnglesForm(QFileInfo(FMainForm.Get_ProjectFilename()).fileName(), sys->Get_ProtypeName_Short(),
                               sys->Get_NameStr(), *array);
    return true;
}

bool TKPExe::Execute_Speakers_PosForm()
{
    FWindows.SpeakerPositions_Show();
    return true;
}

bool TKPExe::Execute_Speakers_Groups()
{
    FWindows.SpeakerGroups_Show();
    return true;
}

bool TKPExe::Execute_Venue_Form()
{
    FWindows.VenuePlanes_Show();
    return true;
}

bool TKPExe::Execute_Speakers_Mute()
{
    if (Running()) return true;
    FMain.Systems_ToggleMuteSelected();
    // The map was calculated with the previous mute states and would no longer match what is
    // heard.
    ClearMaps();
    FMainForm.DrawGL(true);
    FWindows.SpeakerPositions_Update_Systems();
    FMainForm.Inspector_ShowSelection();
    SetProjectModified();
    return true;
}

bool TKPExe::Execute_Speakers_Export_DXF()
{
    FMain.SpeakersVenue_Export_DXF(true, true);
    return true;
}

bool TKPExe::Execute_Speakers_Export()
{
    // The dialog changes a copy of the stored parameters. The choice of format then separates the
    // binary export, whose errors are reported here, from the one that writes positions.
    TKPExportSpeakerRec params = FMain.Get_ExportSpeaker();
    const bool hasSel = FMain.Get_SelSystems(nullptr, false);
    if (!FDialogs.Execute_SpeakerExportDialog(params, hasSel)) return true;
    if (params.FormatType != sep_KP1) {
        FMain.Speaker_Export_Pos(hasSel, params);
        return true;
    }
    try {
        FMain.Speaker_Export_Bin(hasSel, params);
    } catch (const Exception& E) {
        MsgDlgError(E.Message());
    }
    return true;
}

bool TKPExe::Execute_Speakers_Import()
{
    if (Running()) return true;
    QString fileName;
    int32_t kind = 0;
    if (!Execute_SpeakerOpenDialog(fileName, kind)) return true;
    // The dialog tells the kind of the file: 0 is read as the binary form, anything else as
    // positions. If the import answers false, nothing is refreshed.
    const bool imported = kind == 0 ? FMain.Speakers_Import_Bin(fileName) : FMain.Speakers_Import_Pos(fileName);
    if (!imported) return true;
    ClearMaps();
    SystemsToToolWindows();
    FMain.EquipmentList_Update();
    FMainForm.DrawGL_Rebuild();
    PostStoreView(true);
    return true;
}

// ================================================================ venue

bool TKPExe::Execute_Venue_Add(TKPVenueItemTypes aVenueItemType, int32_t aGroupIndex)
{
    if (Running()) return true;
    TKPVenue& venue = FMain.Get_Venue();
    auto* selected = dynamic_cast<TKPVenueItemBase*>(FMain.Get_Selected(TKPItemSet()));
    int32_t group = aGroupIndex;
    // Group index 0 stands for "not given". The group is then taken from the planes window, and if
    // that has none either, from the selected plane.
    if (group == 0) group = FWindows.VenuePlanes_Get_SelGroupIndex();
    if (group == 0 && selected != nullptr) group = selected->Get_GroupIndex();

    TKPVenueItemBase* item = nullptr;
    switch (aVenueItemType) {
    case vit_Quad: item = venue.Add_NewVenueItem_Quad(selected, group, true); break;
    case vit_Polygon: item = venue.Add_NewVenueItem_Poly(selected, group, !FWindows.RangeFinderOpen()); break;
    case vit_Wall: item = venue.Add_NewVenueItem_Wall(selected, group, true); break;
    case vit_Sphere: item = venue.Add_NewVenueItem_Sphere(selected, group, true); break;
    default: return true;
    }
    // The plane is entered in the window and the drawing before its dialog opens. If the dialog is
    // cancelled, Run_VenuePlaneDialog takes an unconfirmed plane out of both and selects the
    // earlier plane again.
    FWindows.VenuePlanes_Add_VenueItem(*item);
    FMainForm.DrawGL_Rebuild();
    Run_VenuePlaneDialog(*item, true, selected);
    return true;
}

bool TKPExe::Execute_Venue_Scale()
{
    if (Running()) return true;
    FWindows.Execute_VenueScaleDialog(FMain.Get_Venue().Get_DataScale());
    return true;
}

namespace {

/// What opening a venue file tells and asks, through the window services.
class TVenueFileWindowMessages : public TKPVenueFileMessages
{
public:
    // Keeps a reference only, so the window services must outlive the object. It is created as a
    // local for the duration of one import.
    explicit TVenueFileWindowMessages(TKPWindowServices& aWindows) : FWindows(aWindows) {}
    void Tell_Error(const QString& aText) override { FWindows.Show_Error(aText); }
    void Tell_Notice(const QString& aText) override { FWindows.Show_Notice(aText); }
    void Tell_Warning(const QString& aText) override { FWindows.Show_Warning(aText); }
    bool Ask_YesNo(const QString& aText) override { return FWindows.Ask_YesNo(aText); }

private:
    TKPWindowServices& FWindows;
};

} // namespace

bool TKPExe::Execute_Venue_OpenFile(bool aAdd, const QString& aFilename)
{
    if (Running()) return true;
    // The global switch has priority: if it turns the recombining off, the check box is not asked.
    // Otherwise a visible check box decides, and a hidden one leaves the recombining on.
    bool recombine = !SkipRecombineTris;
    if (recombine && FMainForm.TestCheckBox_Visible()) recombine = FMainForm.TestCheckBox_Checked();
    TVenueFileWindowMessages messages(FWindows);
    if (!FMain.Get_Venue().Import_OpenFile(recombine, aAdd, aFilename, &messages)) return true;
    VenueItemsToVenuePlanes(aAdd ? 1 : 0);
    FMainForm.DrawGL_Rebuild();
    SetProjectModified();
    return true;
}

bool TKPExe::Execute_Venue_SaveFile()
{
    try {
        FMain.Get_Venue().Import_SaveFile();
    } catch (const Exception& E) {
        FWindows.Show_Error(E.Message());
    }
    return true;
}

bool TKPExe::Execute_Venue_ExportFile()
{
    TKPVenueExportTypes type = vex_EaseFace;
    bool onlyActive = false, withSpeakers = false;
    if (!FWindows.Execute_ExportVenueDialog(type, onlyActive, withSpeakers)) return true;
    // DXF lines together with speakers need the systems as well as the planes, so FMain writes
    // them. For the other types the venue exports on its own.
    if (type == vex_DXFLines && withSpeakers) {
        FMain.SpeakersVenue_Export_DXF(onlyActive, false);
        return true;
    }
    try {
        FMain.Get_Venue().ExportFile(type, onlyActive);
    } catch (const Exception& E) {
        FWindows.Show_Error(E.Message());
    }
    return true;
}

bool TKPExe::Execute_Venue_CopyAsPic()
{
    FMainForm.Execute_Venue_CopyAsPic();
    return true;
}

bool TKPExe::Execute_Venue_SaveAsPic()
{
    FMainForm.Execute_Venue_SaveAsPic();
    return true;
}

bool TKPExe::Execute_Venue_Histogram()
{
    if (Running()) return true;
    TList items;
    FMain.Get_Venue().Get_ActiveVenueItems(items, false);
    const TKPContourParamRec param = FMain.Get_ContourParam();
    FWindows.Execute_HistogramDialog(param, items);
    return true;
}

bool TKPExe::Execute_Venue_Picture()
{
    if (Running()) return true;
    if (TKPVenueItemBase* item = FMain.Get_Venue().Get_SelVenueItem(true)) FWindows.ShowVenuePictureDialog(*item);
    return true;
}

bool TKPExe::Execute_Venue_Picture_Clear()
{
    if (Running()) return true;
    TKPVenueItemBase* item = FMain.Get_Venue().Get_SelVenueItem(true);
    if (item == nullptr) return true;
    item->Picture_Clear();
    FWindows.VenuePlanes_Update_VenueItems();
    FMainForm.DrawGL(false);
    SetProjectModified();
    return true;
}

// ================================================================ maps

bool TKPExe::Prepare_VenueContours()
{
    // Both ways to a map, the window and the direct start, come through here, so a project without
    // a venue is turned away with the same message.
    if (!FMain.Has_Venue()) {
        MsgDlgError(ResStr(AppStr::SNoVenueYet));
        return false;
    }
    TList items;
    FMain.Get_Venue().Get_ActiveVenueItems(items, false);
    std::vector<TKPVenueItemBase*> planes;
    for (int32_t i = 0; i < items.Count(); ++i) planes.push_back(items.Get<TKPVenueItemBase>(i));
    // The edge length is worked out anew from the planes that are active now, before the window is
    // shown or the calculation started. Otherwise a value from an earlier set of planes would be
    // used.
    FWindows.VenueContours_Set_Param(Calc_ContourEdgeLength(planes));
    return true;
}

bool TKPExe::Execute_VenueContour_Dialog()
{
    // With the Ctrl key held down, the command skips the window and starts or stops the
    // calculation directly.
    if (IsCtrlDown()) return Execute_VenueContour_StartStop();
    if (Prepare_VenueContours()) FWindows.VenueContours_Show();
    return true;
}

bool TKPExe::Execute_VenueContour_StartStop()
{
    if (Running()) {
        FMain.Execute_VenueContour_Stop();
        return true;
    }
    // The check can refuse the start. It comes before the preparation, so after a refusal the
    // contour parameters are still the earlier ones.
    if (!FMain.Check_SpeakerCollision_Calc()) return true;
    if (Prepare_VenueContours()) FWindows.VenueContours_Start_Calculation();
    return true;
}

bool TKPExe::Execute_VenueContour_Stop()
{
    if (Running()) FMain.Execute_VenueContour_Stop();
    return true;
}

bool TKPExe::Execute_VenueContour_Clear()
{
    if (Running()) return true;
    ClearMaps();
    FMainForm.DrawGL(false);
    return true;
}

// ================================================================ options

bool TKPExe::Execute_Options_AirAbs()
{
    // the map threads read the table
    if (Running()) return true;
    // The dialog edits a copy, so the project's values stay in force until ApplyAirAbsRecord
    // accepts the new ones.
    TKPAirAbsRec rec = FMain.Get_AirAbs();
    if (!FDialogs.Execute_AirAbsDialog(rec)) return true;
    // refused when a map started meanwhile; conditions the table cannot take raise
    if (!ApplyAirAbsRecord(FMain, rec)) return true;
    FMainForm.LevelLegend_Clear();
    FMainForm.DrawGL_Rebuild();
    SetProjectModified();
    return true;
}

bool TKPExe::Execute_Options_Units()
{
    if (Running()) return true;
    // The dialog changes the global UnitType itself, so the old unit has to be noted before. Both
    // are needed for the conversion, with the new unit as the first argument.
    const TKPUnitTypes oldUnit = UnitType;
    bool doConvert = false;
    if (!FDialogs.Execute_UnitsDialog(doConvert)) return true;
    if (doConvert) {
        FWindows.VenueContours_Convert_Units(UnitType, oldUnit);
        FMain.Convert_Units(UnitType, oldUnit);
    }
    // Done with or without a conversion, because the unit itself may have changed. The data is set
    // up first, then the labels, headings and lists that show it.
    FMain.UpdatePos_AllSystems();
    FMain.Setup_AllSystems();
    FMain.Get_Venue().Setup();
    FMainForm.Setup_Label_Units();
    FMainForm.DrawGL_Rebuild();
    FWindows.SpeakerPositions_Update_Headings();
    FWindows.SpeakerPositions_Update_Systems();
    FWindows.VenuePlanes_Update_VenueItems();
    PostStoreView(true);
    return true;
}

bool TKPExe::Execute_Options_Updating()
{
    const QString url = FMain.Read_UpdatingURL();
    if (!url.isEmpty()) FDialogs.ShowUpdatingDialog(url, false, true);
    return true;
}

bool TKPExe::Execute_Option_Author(bool aShowIfEmpty)
{
    FDialogs.Execute_AuthorDialog(FMain.Get_Annot(), aShowIfEmpty);
    return true;
}

bool TKPExe::Execute_Options_UpdateDBase()
{
    if (Running()) return true;
    {
        const TWaitCursor wait;
        // The database is read as a trial before anything is emptied. If there is a problem, the
        // command ends here with the project and windows as they were.
        const QString problem = TestReadDatabase();
        if (!problem.isEmpty()) {
            // The normal cursor is set before the message, so that the user does not face a
            // waiting cursor while a dialog wants an answer.
            SetCursorDefault();
            MsgDlgError(problem);
            return true;
        }
    }
    const TWaitCursor wait;
    // The windows let go of the systems and planes, which the reload
    // replaces; they are refilled whatever its outcome.
    FMain.Get_EquipmentRecords().Clear();
    FMainForm.Inspector_Editors_Reset();
    FMainForm.DrawGL_NewProject();
    FWindows.SpeakerPositions_NewProject();
    FWindows.SpeakerGroups_NewProject();
    FWindows.VenuePlanes_NewProject();
    // Runs when the method ends, thus after the reload and after a possible error message. It is
    // declared only once the windows are empty, and before the reload that may throw, so they do
    // not stay empty after a failure.
    const TScopeEnd refill([this] {
        FMainForm.Setup_ImageLists();
        FMainForm.Setup_SpeakerListbox();
        FMain.EquipmentList_Update();
        ClearMaps();
        FMainForm.DrawGL_Rebuild();
        SystemsToToolWindows();
        VenueItemsToVenuePlanes(0);
    });
    try {
        FMain.Update_Database(nullptr, nullptr);
    } catch (const Exception& E) {
        SetCursorDefault();
        MsgDlgErrorFmt(ResStr(LspStr::SProblemReadingDatabase), {E.Message()});
    }
    return true;
}

bool TKPExe::Execute_Options_TestOpenBallon()
{
    QString fileName;
    if (!ExecuteOpenAnyFileDialog(fileName)) return true;
    try {
        TestOpenBalloonFile(fileName);
    } catch (const Exception& E) {
        MsgDlgError(E.Message());
    }
    return true;
}

bool TKPExe::Execute_Options_ShowNFB()
{
    if (Running()) return true;
    // The switch is global and not part of the project, so the drawing is rebuilt but the project
    // is not marked as modified.
    ShowNFB = !ShowNFB;
    FMainForm.DrawGL_Rebuild();
    return true;
}

bool TKPExe::Execute_Options_Roomcast()
{
    const QString program = JoinPath(GetExeFolder(), ResStr(AppStr::SRoomcastProgram));
    const QFileInfo info(program);
    // The tests run from left to right, and the start is tried only if the program exists and can
    // be executed. All three failures lead to the same message.
    if (!info.isFile() || !info.isExecutable() || !StartProgram(program, {}))
        MsgDlgError(ResStr(AppStr::SRoomcastMissing));
    return true;
}

// ================================================================ help

bool TKPExe::Execute_Help()
{
    ShowPrgHelp(4);
    return true;
}

// Shared end of the document commands: a document that cannot be opened gives a message instead of
// an exception that leaves the command.
void TKPExe::Open_Documentation(const QString& aFileName)
{
    try {
        OpenDocumentFile(aFileName);
    } catch (const Exception& E) {
        MsgDlgError(E.Message());
    }
}

bool TKPExe::Execute_Help_Mech()
{
    Open_Documentation(FMain.Get_Filename_Sel_MechReport(SelPrototype(), true));
    return true;
}

bool TKPExe::Execute_Help_TUV()
{
    Open_Documentation(FMain.Get_Filename_Sel_TUVReport(SelPrototype(), true));
    return true;
}

bool TKPExe::Execute_Help_SpeakerManuals()
{
    Open_Documentation(FMain.Get_Filename_Sel_Manual(SelPrototype(), true));
    return true;
}

bool TKPExe::Execute_Help_About()
{
    FDialogs.Execute_AboutDialog();
    return true;
}
