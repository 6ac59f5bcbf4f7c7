#pragma once

// The command object: carries out every command of the main program. For
// each action of the action module it has an Enable_ method, which sets the
// action's state (enabled, and where it applies checked or caption), and an
// Execute_ method, which runs the command on the document, opens the
// dialogs it needs and brings the main window, the 3D view and the tool
// windows up to date. The same methods serve the private messages that the
// tool windows and the 3D view post to the main window (OnWndProc).
//
// It holds no window: the main window, the dialogs and the tool windows are
// reached through the three service interfaces it is given. While a map
// calculation runs (IsCalculating) the map threads read the systems and
// the planes, so every command and message that would change them, or the
// settings the calculation uses, is disabled and refused until it ends;
// the stop, view, window and help commands stay available.

#include "KP_Utils.h"

#include "Platform/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TKPDialogServices;
class TKPMain;
class TKPMainFormServices;
class TKPSpeakerMove;
class TKPPrototype;
class TKPSystemAlt;
class TKPSystemBase;
class TKPUndoList;
class TKPVenueItemBase;
class TKPVenuePlaneMove;
class TKPVenuePlaneDialog;
class TKPVenueScaleDialog;
class TKPWindowServices;
class TList;
class TWinMessageEvent;

/// The state of one action, as an Enable_ method leaves it; the action
/// module mirrors it onto its Qt action.
struct TKPAction
{
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    QString Caption;
};

/// The private messages of the main window that the command object handles or posts.
inline constexpr uint32_t KPMsg_GLDrawSpeakerChanged = 0x8002;   ///< change kind, system
inline constexpr uint32_t KPMsg_GLDrawVenueChanged = 0x8003;     ///< change kind, venue item
inline constexpr uint32_t KPMsg_ContourDialog = 0x8006;
inline constexpr uint32_t KPMsg_GLDrawDblClick = 0x8008;         ///< request code, item
inline constexpr uint32_t KPMsg_DeleteKey = 0x8009;
inline constexpr uint32_t KPMsg_PrototypeDropped = 0x800A;       ///< dropped on the 3D view, prototype
inline constexpr uint32_t KPMsg_PosFormSpeakerChanged = 0x800D;  ///< change kind, system
inline constexpr uint32_t KPMsg_PosFormDelete = 0x800E;
inline constexpr uint32_t KPMsg_EditRequest = 0x800F;            ///< 1 system, 2 venue item; system
inline constexpr uint32_t KPMsg_PosFormSorted = 0x8010;
inline constexpr uint32_t KPMsg_VerifySystem = 0x8016;           ///< sent; object
inline constexpr uint32_t KPMsg_VerifyGroup = 0x8017;            ///< sent; object
inline constexpr uint32_t KPMsg_VerifyVenueItem = 0x8018;        ///< sent; object
inline constexpr uint32_t KPMsg_VenueScale = 0x8019;             ///< dialog
inline constexpr uint32_t KPMsg_VenuePlanePoly = 0x801A;         ///< dialog, new item or 0
inline constexpr uint32_t KPMsg_VenuePlaneQuad = 0x801B;
inline constexpr uint32_t KPMsg_VenuePlaneWall = 0x801C;
inline constexpr uint32_t KPMsg_VenuePlaneSphere = 0x801D;
// 0x801E, a plane move: KPMsg_VenuePlaneMove (KP_ItemMove.h)
inline constexpr uint32_t KPMsg_ConvertVenueItem = 0x8020;       ///< venue item
inline constexpr uint32_t KPMsg_VenueFormChanged = 0x8021;       ///< change kind, venue item
inline constexpr uint32_t KPMsg_VenueFormDelete = 0x8022;
inline constexpr uint32_t KPMsg_VenueFormAdd = 0x8023;           ///< group index, venue item type
inline constexpr uint32_t KPMsg_StoreView = 0x8025;              ///< 0, 1 = modified
// 0x8026, a system move: KPMsg_SpeakerMove (KP_ItemMove.h)
inline constexpr uint32_t KPMsg_AddSelectedPrototype = 0x8027;
inline constexpr uint32_t KPMsg_GroupFormChanged = 0x802C;       ///< change kind, system, zone or 0
inline constexpr uint32_t KPMsg_SystemEdited = 0x802D;           ///< change kind, system
inline constexpr uint32_t KPMsg_VenuePicture = 0x8033;
inline constexpr uint32_t KPMsg_ShowSelection = 0x8034;          ///< system
// 0x8035, the inspector's values applied: KPMsg_InspectorApplied (KP_InspectorSpeaker.h)

/// The systems of one print batch: batch aBatch (from 1) of aNumSystems
/// covers [aFirst, aEnd); the number of batches is ceil(n / 100), at least 1.
inline constexpr int32_t PrintBatchSize = 100;
int32_t PrintBatchCount(int32_t aNumSystems);
void PrintBatchRange(int32_t aBatch, int32_t aNumSystems, int32_t& aFirst, int32_t& aEnd);
/// Whether a system of the kind prints through its editor window, and
/// with which for-printer flag.
bool PrintsSystemKind(TKPSystemTypes aKind, bool& aForPrinter);

class TKPExe : public TObject
{
public:
    /// Starts a program with its arguments, without a shell; true when it started.
    using TStartProgram = std::function<bool(const QString& aProgram, const QStringList& aArguments)>;

    TKPExe(TKPMain& aMain, TKPWindowServices& aWindows, TKPMainFormServices& aMainForm,
           TKPDialogServices& aDialogs);

    /// How the clone and the companion program are started (detached processes by default).
    void Set_OnStartProgram(TStartProgram aStart) { FStartProgram = std::move(aStart); }
    /// The batch being printed; 0 outside printing.
    int32_t Get_PrintBatchNumber() const { return FPrintBatchNumber; }

    // ------------------------------------------------------------ enabling
    // Each sets the action's state and returns true; called without an
    // action (by the message handler) it returns the enabled state instead.
    bool Enable_Printing(TKPAction* aAction);
    bool Enable_Project_New(TKPAction* aAction);
    bool Enable_Project_Clone(TKPAction* aAction);
    bool Enable_Speakers_Import(TKPAction* aAction);
    bool Enable_Venue_OpenFile(TKPAction* aAction);
    bool Enable_VenueContour_Clear(TKPAction* aAction);
    bool Enable_Options_AirAbs(TKPAction* aAction);
    bool Enable_Options_Units(TKPAction* aAction);
    bool Enable_Options_UpdateDBase(TKPAction* aAction);
    bool Enable_Options_Updating(TKPAction* aAction);
    bool Enable_Options_TestOpenBallon(TKPAction* aAction);
    bool Enable_Options_ShowNFB(TKPAction* aAction);
    bool Enable_Venue_Add(TKPAction* aAction);
    /// The undo list of the 3D view's mode; its menu text as caption ("Undo" without a list).
    bool Enable_Edit_Undo(TKPAction* aAction);
    /// A selected system, else the equipment list with the focus; Cut and
    /// Copy alike, both disabled while a map runs.
    bool Enable_Edit_Copy(TKPAction* aAction, bool aWithCut);
    bool Enable_Edit_Paste(TKPAction* aAction);
    bool Enable_Edit_Delete(TKPAction* aAction);
    bool Enable_Edit_Move(TKPAction* aAction);
    bool Enable_Edit_Duplicate(TKPAction* aAction);
    bool Enable_Edit_Rename(TKPAction* aAction);
    /// Disabled (and false) while a map runs; else enabled with systems or planes.
    bool Enable_Edit_Edit(TKPAction* aAction);
    bool Enable_Edit_EditAs(TKPAction* aAction);
    bool Enable_Venue_Picture(TKPAction* aAction);
    bool Enable_Venue_Picture_Clear(TKPAction* aAction);
    /// Enabled while the view is not locked, checked for the 3D view's mode.
    bool Enable_View_DrawViewType(TKPAction* aAction, TKPDrawViewTypes aValue);
    /// Checked when element aShowType (0 to 7) is in the 3D view's show set.
    bool Enable_View_Show(TKPAction* aAction, int32_t aShowType);
    bool Enable_View_Zoom(TKPAction* aAction);
    bool Enable_View_DelView(TKPAction* aAction);
    bool Enable_View_NewView(TKPAction* aAction);
    bool Enable_View_RenameView(TKPAction* aAction);
    bool Enable_Speakers_PosForm(TKPAction* aAction);
    bool Enable_Speakers_Groups(TKPAction* aAction);
    bool Enable_Speakers_ClearRestore(TKPAction* aAction);
    bool Enable_Venue_Form(TKPAction* aAction);
    bool Enable_Venue_Scale(TKPAction* aAction);
    bool Enable_Venue_CopyAsPic(TKPAction* aAction);
    bool Enable_Venue_SaveAsPic(TKPAction* aAction);
    bool Enable_VenueContour_Saving(TKPAction* aAction);
    bool Enable_VenueContour_Dialog(TKPAction* aAction);
    bool Enable_Speakers_Add(TKPAction* aAction);
    bool Enable_Speakers_Replace(TKPAction* aAction);
    bool Enable_Speakers_RigAngles(TKPAction* aAction);
    bool Enable_Speakers_Mute(TKPAction* aAction);
    bool Enable_Speakers_Restore(TKPAction* aAction);
    /// With aHasSel (the DXF export) only while a system is selected.
    bool Enable_Speakers_Export(TKPAction* aAction, bool aHasSel);
    bool Enable_Venue_SaveFile(TKPAction* aAction);
    bool Enable_Venue_Export(TKPAction* aAction);
    bool Enable_Venue_Histogram(TKPAction* aAction);
    /// Stop while a map runs; both also let the venue-contours window update its own actions.
    bool Enable_VenueContour_Stop(TKPAction* aAction);
    bool Enable_VenueContour_StartStop(TKPAction* aAction);
    bool Enable_Help_Mech(TKPAction* aAction);
    bool Enable_Help_TUV(TKPAction* aAction);
    bool Enable_Help_SpeakerManuals(TKPAction* aAction);
    bool Enable_Help_SecForm(TKPAction* aAction);

    // ------------------------------------------------------------ commands
    // Each returns true (the action's handled flag).
    /// The systems printed through their editor windows, in batches of 100.
    bool Execute_Printing();
    bool Execute_Project_Annot();
    /// A new instance of the program on a copy of the project.
    bool Execute_Project_Clone();
    bool Execute_Edit_Undo();
    bool Execute_Edit_Copy(bool aWithCut);
    bool Execute_Edit_Paste();
    /// The object when it is a system or plane of the project, else the
    /// selected item of the kinds aItems; a system in its editor, a plane in its dialog.
    bool Execute_Edit_Edit(TObject* aObject, TKPItemSet aItems);
    bool Execute_Edit_EditAs();
    bool Execute_Edit_Move(TObject* aObject);
    /// Deletes one kind of the selected items (empty aItemSet: the kind
    /// that is selected, asked when several are).
    bool Execute_Edit_Delete(TKPItemSet aItemSet);
    bool Execute_Edit_Duplicate();
    bool Execute_Edit_Rename();
    bool Execute_View_Show(int32_t aShowType);
    /// A system of the prototype (nil: the list's), opened in its editor;
    /// Cancel leaves the project as it was.
    bool Execute_Speakers_Add(TKPPrototype* aPrototype);
    /// The selected systems replaced by systems of the list's prototype
    /// with their position, electronics, colour and zones; each old one
    /// becomes the newest alternative of its successor.
    bool Execute_Speakers_Replace();
    bool Execute_Speakers_Restore();
    bool Execute_Speakers_ClearRestore();
    bool Execute_Speakers_RigAngles();
    bool Execute_Speakers_PosForm();
    bool Execute_Speakers_Groups();
    bool Execute_Venue_Form();
    bool Execute_Speakers_Mute();
    bool Execute_Speakers_Export_DXF();
    bool Execute_Speakers_Export();
    bool Execute_Speakers_Import();
    bool Execute_Venue_Add(TKPVenueItemTypes aVenueItemType, int32_t aGroupIndex);
    bool Execute_Venue_Scale();
    /// A venue file (empty name: one asked for) into the venue, added or in place of its planes.
    bool Execute_Venue_OpenFile(bool aAdd, const QString& aFilename);
    bool Execute_Venue_SaveFile();
    bool Execute_Venue_ExportFile();
    bool Execute_Venue_CopyAsPic();
    bool Execute_Venue_SaveAsPic();
    bool Execute_Venue_Histogram();
    bool Execute_Venue_Picture();
    bool Execute_Venue_Picture_Clear();
    bool Execute_VenueContour_Dialog();
    bool Execute_VenueContour_StartStop();
    bool Execute_VenueContour_Stop();
    bool Execute_VenueContour_Clear();
    bool Execute_Options_AirAbs();
    bool Execute_Options_Units();
    bool Execute_Options_Updating();
    /// "Author"; with aShowIfEmpty only when company or author is missing.
    bool Execute_Option_Author(bool aShowIfEmpty);
    /// Reloads the product database and rebuilds the project on it; a
    /// database that does not read, or cannot hold the project, changes nothing.
    bool Execute_Options_UpdateDBase();
    bool Execute_Options_TestOpenBallon();
    bool Execute_Options_ShowNFB();
    /// The companion program beside this one; "Roomcast Design Assistant coming soon..." without it.
    bool Execute_Options_Roomcast();
    bool Execute_Help();
    bool Execute_Help_Mech();
    bool Execute_Help_TUV();
    bool Execute_Help_SpeakerManuals();
    bool Execute_Help_About();
    /// No batch being printed; the inspector emptied and disabled.
    void NewProject();

    // ------------------------------------------------------------ messages
    /// A private message of the main window, posted or sent by the tool
    /// windows, the dialogs that stay open and the 3D view: true when it was
    /// handled here (a verification's answer in the message's result),
    /// false for the main window's own messages. Objects in the parameters
    /// are used only while they are still part of the project, dialogs only
    /// while they are open, so that late messages are harmless.
    bool OnWndProc(TWinMessageEvent& aMessage);
    /// The files dropped on the main window: exactly one existing project
    /// file is opened, one venue file imported (added with aAdd, Ctrl or
    /// Shift held); anything else is ignored.
    void Execute_DropFiles(const QStringList& aFiles, bool aAdd);

private:
    bool Running() const;
    /// Sets the action's enabled state; without an action answers it.
    static bool EnableAction(TKPAction* aAction, bool aEnabled);
    TKPPrototype* SelPrototype(bool* aListHasFocus = nullptr) const;
    /// Clears the map values and the level legend, unless a map runs.
    void ClearMaps();
    void PostStoreView(bool aModified);
    /// Gives every system to the speaker-positions and speaker-zones windows.
    void SystemsToToolWindows();
    void VenueItemsToVenuePlanes(int32_t aMode);
    /// Opens a documentation file; no file to open is told in an error box.
    static void Open_Documentation(const QString& aFileName);
    /// The system prototype a speaker is placed as (a dialog when it can be
    /// placed in several arrangements); false when none or cancelled.
    bool Choose_SystemPrototype(TKPPrototype* aSpeaker, TKPPrototype*& aSystemPrototype);
    /// The system in its editor; true on OK with the edited values in it.
    /// aIsNew: a system just placed, which the caller removes on Cancel.
    bool Edit_System(TKPSystemBase& aSystem, bool aIsNew = false);
    bool Edit_VenueItem(TKPVenueItemBase& aItem);
    /// The plane's dialog; true on OK. A plane the dialog still marks new
    /// when it closes otherwise (aItem when aIsNew, or one its "&New" made)
    /// leaves the venue again, and aReselect is selected in its place.
    bool Run_VenuePlaneDialog(TKPVenueItemBase& aItem, bool aIsNew, TKPVenueItemBase* aReselect);
    /// A quadrangle becomes a polygon, a polygon a quadrangle, a wall a
    /// polygon, in the plane's place; other planes and nil stay.
    void Convert_VenueItem(TKPVenueItemBase* aItem);
    /// Undoes the newest record of the list; true when it restored anything.
    bool Undo_Top(TKPUndoList& aUndoList);
    /// The restored system put in place of aSystem, or nil when the
    /// alternative gives none (the user told why; nothing changed).
    TKPSystemBase* Restore_One(TKPSystemBase& aSystem, const TKPSystemAlt& aAlternative);
    void Restore_System(TKPSystemBase& aSystem);
    void Restore_Systems(const TList& aSystems);
    /// Starts the map, or the dialog, after the checks both share; the default edge length to the window.
    bool Prepare_VenueContours();
    bool StartProgram(const QString& aProgram, const QStringList& aArguments);

    // the reactions to the messages
    TKPSystemBase* VerifiedSystem(intptr_t aLParam) const;
    TKPVenueItemBase* VerifiedVenueItem(intptr_t aLParam) const;
    TKPPrototype* VerifiedPrototype(intptr_t aLParam) const;
    void GLDrawSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind);
    void PosFormSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind);
    void GroupFormChanged(TObject* aObject, TKPParamChangeTypes aKind);
    void VenueFormChanged(TKPVenueItemBase* aItem, TKPParamChangeTypes aKind);
    /// A system of the prototype where the 3D view's drop left it, selected, without its editor.
    void Add_SpeakerAtDrop(TKPPrototype* aPrototype);
    void Apply_VenueScale(const TKPVenueScaleDialog& aDialog);
    void Apply_VenuePlaneForm(int32_t aKind, TKPVenuePlaneDialog& aDialog, intptr_t aLParam);
    /// The quadrangle editor's New: a quadrangle beside aModel, sized like it when it is one.
    TKPVenueItemBase* New_QuadLike(TKPVenueItemBase& aModel, int32_t aGroupIndex);
    void Apply_VenuePlaneMove(TKPVenuePlaneMove& aMover, bool aUndo);
    void Apply_SpeakerMove(TKPSpeakerMove& aMover, bool aUndo);
    /// The rows of one system (a system of the project) or of all.
    void Refresh_SystemRows(intptr_t aLParam);

    TKPMain& FMain;
    TKPWindowServices& FWindows;
    TKPMainFormServices& FMainForm;
    TKPDialogServices& FDialogs;
    int32_t FPrintBatchNumber = 0;
    TStartProgram FStartProgram;
    /// The systems whose editor is open (not owned): one editor per system,
    /// and none of them is deleted under its editor.
    std::vector<const TKPSystemBase*> FSystemsInEditor;
};

/// The program's one command object; set by the program start-up.
extern TKPExe* KPExe;
