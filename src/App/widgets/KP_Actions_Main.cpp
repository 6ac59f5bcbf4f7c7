/*
 * Builds the program's commands as QActions and connects them with the code that does the work.
 * The constructor makes the actions from a text table indexed by TActionMainIDs, then the popup
 * menus that share them, then a timer. A trigger goes through ActionList_Execute to the linked
 * filer first and then by id to Execute, which calls the document (FExe) or the main window
 * (FForm_Main). The timer and opening menus run Update_All, which asks Enable for the state of
 * each action and applies it. The project file commands need LinkActions first, because Execute
 * declines them.
 */
#include "KP_Actions_Main.h"

#include "KP_Actions_Main_ResStr.h"
#include "KP_MainForm.h"
#include "KP_Utils.h"
#include "Platform/IniFile.h"
#include "Platform/WinMessages.h"
#include "W_Procs.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_Main_Filer.h"
#include "WI_RecentMenu2.h"
#include "WI_RecentMenu2Widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

// Set by the constructor and cleared by the destructor, so it is null before the first object
// exists and after the registered one is gone. Users have to allow for null.
TActions_Main* Actions_Main = nullptr;

// Create_Actions reads the text table by command id. A command without its row would read past the
// table's end, so a differing count stops the build. The order is not checked here: rows have to
// follow the enum, or captions land on the wrong commands.
static_assert(std::size(ActionsMainStr::Actions) == am_Count, "one text per command");
static_assert(am_Count == 84);

namespace {

/// A separator in a menu's item list.
constexpr int32_t MenuSep = -1;
/// How often the actions' states are brought up to date while the program idles.
constexpr int32_t ActionUpdateInterval = 200;
} // namespace

// The main window becomes the QObject parent and has to have its view tabs already, since
// Create_Actions takes the lock action from them. The window and the document are held by
// reference and must outlive the use of the commands.
TActions_Main::TActions_Main(TForm_Main& aForm_Main, TKPExe& aExe)
    : QObject(&aForm_Main), FForm_Main(aForm_Main), FExe(aExe), FRecentFiles(std::make_unique<TWFileRecentMenu2>())
{
    setObjectName(QStringLiteral("Actions_Main"));
    Actions_Main = this;
    Create_Actions();
    // Has to follow Create_Actions, because the menus are filled with the pointers stored in
    // FActions.
    Create_PopupMenus();
    FUpdateTimer = new QTimer(this);
    FUpdateTimer->setInterval(ActionUpdateInterval);
    // Timer events arrive through the event loop, so no update from here can run while the
    // constructor is still working.
    connect(FUpdateTimer, &QTimer::timeout, this, [this] { Update_All(); });
    FUpdateTimer->start();
}

TActions_Main::~TActions_Main()
{
    // Comes first so that the filer lets go of FRecentFiles, which is destroyed with the members
    // after this body. The sink was built on FRecentFiles too and is therefore deleted by hand
    // while that object still exists.
    UnlinkActions();
    delete FRecentSink;
    FRecentSink = nullptr;
    // The test keeps the pointer intact when a later object has registered itself in the meantime.
    if (Actions_Main == this) Actions_Main = nullptr;
}

void TActions_Main::Create_Actions()
{
    // With an exclusive group, checking one of the four view types unchecks the one before, so
    // exactly one mark is shown.
    FViewTypeGroup = new QActionGroup(this);
    FViewTypeGroup->setExclusive(true);
    for (uint32_t i = 0; i < am_Count; ++i) {
        const ActionsMainStr::TActionText& t = ActionsMainStr::Actions[i];
        QAction* a = nullptr;
        if (i == am_View_Locking) {
            // the view tabs' own: it locks the current view when triggered
            a = FForm_Main.ViewTabs().Get_LockAction();
            // This action gets its texts here but no connection to ActionList_Execute. Since it
            // already acts on its own trigger, connecting it like the others would handle one
            // click twice.
            a->setText(ResStr(t.Caption));
        } else {
            a = new QAction(ResStr(t.Caption), this);
            // An empty string in the table stands for no shortcut. The first character is tested,
            // so the table has to hold an empty literal and not a null pointer.
            if (t.Shortcut[0] != '\0') a->setShortcut(QKeySequence(QString::fromLatin1(t.Shortcut)));
            connect(a, &QAction::triggered, this, [this, a] {
                // The flag is there because ActionList_Execute needs somewhere to put its answer;
                // a trigger has no use for it.
                bool handled = false;
                ActionList_Execute(a, handled);
            });
        }
        // The object name is the key that ActionByName searches for, so renaming a row in the
        // table breaks callers that look the command up by name.
        a->setObjectName(QLatin1String(t.Name));
        a->setProperty("Category", QLatin1String(t.Category));
        // Without a hint the tool tip is left alone, and Qt then derives it from the caption.
        if (t.Hint[0] != '\0') {
            a->setToolTip(ResStr(t.Hint));
            a->setStatusTip(ResStr(t.Hint));
        }
        // The slot number is the command id. IDOf, the menus and the later lines here depend on
        // that match.
        FActions[i] = a;
    }
    for (TActionMainIDs id : {am_View_DrawViewType_3D, am_View_DrawViewType_MoveSpeaker, am_View_DrawViewType_MoveVenue,
                              am_View_DrawViewType_MoveVertex}) {
        FActions[id]->setCheckable(true);
        FActions[id]->setActionGroup(FViewTypeGroup);
    }
    // Gives the group a checked member from the start, before the first update has asked the
    // document for the real view type.
    FActions[am_View_DrawViewType_3D]->setChecked(true);
    // Depends on the enum keeping the show commands in one unbroken run from
    // am_View_ShowLabels_Speaker to am_View_ShowRadBeams. A command inserted between them becomes
    // checkable as well.
    for (uint32_t i = am_View_ShowLabels_Speaker; i <= am_View_ShowRadBeams; ++i) FActions[i]->setCheckable(true);
    FActions[am_VenueContour_Saving]->setCheckable(true);
    // Replaces the status tip that the loop may have set from the table; the tool tip keeps the
    // table's hint.
    FActions[am_VenueContour_Stop]->setStatusTip(ResStr(ActionsMainStr::SStopMenuHint));
    // hidden until the switches of the settings show them
    for (TActionMainIDs id : {am_Option_UpdateDBase, am_Option_TestOpenBallon, am_Option_ShowNFB, am_Venue_AddSphere,
                              am_Option_Roomcast})
        FActions[id]->setVisible(false);
    // every shortcut works wherever the main window has the focus
    FForm_Main.addActions(QList<QAction*>(FActions.begin(), FActions.end()));
}

// Compares whole names, with upper and lower case distinguished, and gives the first match. The
// answer is null when no command has the name, so callers have to test it.
QAction* TActions_Main::ActionByName(const QString& aName) const
{
    for (QAction* a : FActions)
        if (a->objectName() == aName) return a;
    return nullptr;
}

// Searches by pointer, not by name. am_Count is the answer for an action that is not one of the
// commands; ActionList_Execute and ActionList_Update both test for it before going on.
TActionMainIDs TActions_Main::IDOf(const QAction* aAction) const
{
    for (uint32_t i = 0; i < am_Count; ++i)
        if (FActions[i] == aAction) return static_cast<TActionMainIDs>(i);
    return am_Count;
}

// ================================================================ menus

void TActions_Main::Fill_Menu(QMenu& aMenu, std::initializer_list<int32_t> aItems)
{
    // The menus hold the same QAction objects instead of copies, so one change of state, check
    // mark or caption shows in each menu that lists the command. The separator has to be sorted
    // out first: -1 cast to size_t would index far outside FActions.
    for (int32_t id : aItems) {
        if (id == MenuSep)
            aMenu.addSeparator();
        else
            aMenu.addAction(FActions[static_cast<size_t>(id)]);
    }
    // The timer's last pass may be up to about 200 ms old. Updating just before the menu opens
    // keeps the user from seeing stale states.
    connect(&aMenu, &QMenu::aboutToShow, this, [this] { Update_All(); });
}

void TActions_Main::Create_PopupMenus()
{
    // The menus are made without a parent widget, so Qt does not delete them; the smart pointer
    // members they are moved into do.
    auto popup = [](const char* aName) {
        auto m = std::make_unique<QMenu>();
        m->setObjectName(QLatin1String(aName));
        return m;
    };
    FPopupMenu_Speakers = popup("PopupMenu_Speakers");
    Fill_Menu(*FPopupMenu_Speakers, {am_Edit_Edit, am_Edit_Delete, am_Edit_Copy, am_Edit_Cut, am_Edit_Paste, MenuSep,
                                     am_Edit_Move, am_Edit_Duplicate, am_Edit_Rename, MenuSep, am_Speakers_PosForm,
                                     am_Speakers_Groups, am_Speakers_Mute, am_Speakers_Replace, am_Speakers_Restore});
    FPopupMenu_Venue = popup("PopupMenu_Venue");
    Fill_Menu(*FPopupMenu_Venue, {am_Edit_Edit, am_Edit_EditAs, am_Edit_Move, am_Edit_Duplicate, am_Edit_Delete,
                                  am_Edit_Rename, MenuSep, am_Venue_Picture, am_Venue_PicClear});
    FPopupMenu_DrawGL = popup("PopupMenu_DrawGL");
    // The lock action appears in several menus although the view tabs supplied it, because
    // Create_Actions stored it in FActions like the rest.
    Fill_Menu(*FPopupMenu_DrawGL,
              {am_Venue_Form, MenuSep, am_Speakers_PosForm, MenuSep, am_View_DrawViewType_3D,
               am_View_DrawViewType_MoveSpeaker, am_View_DrawViewType_MoveVenue, am_View_DrawViewType_MoveVertex,
               am_View_Locking, am_Speakers_List_Show, am_Speakers_List_Hide, MenuSep, am_Venue_CopyAsPic});
    FPopupMenu_VenueForm = popup("PopupMenu_VenueForm");
    Fill_Menu(*FPopupMenu_VenueForm,
              {am_Edit_Edit, am_Edit_EditAs, am_Edit_Move, am_Edit_Delete, am_Edit_Duplicate, am_Venue_AddPlane_Quad,
               am_Venue_AddPlane_Polygon, am_Venue_AddPlane_Wall, MenuSep, am_Venue_CopyAsPic, MenuSep,
               am_Venue_OpenFile, am_Venue_SaveFile, MenuSep, am_Venue_PicClear, am_Venue_Picture, MenuSep,
               am_View_Locking});
    FPopupMenu_SpeakerList = popup("PopupMenu_SpeakerList");
    Fill_Menu(*FPopupMenu_SpeakerList, {am_Speakers_Add, am_Speakers_PosForm, am_Speakers_Replace, MenuSep,
                                        am_Help_Mech, am_Help_TUV, am_Help_SpeakerManuals});
    FPopupMenu_EquipmentList = popup("PopupMenu_EquipmentList");
    Fill_Menu(*FPopupMenu_EquipmentList, {am_Edit_Copy});
    FPopupMenu_Views = popup("PopupMenu_Views");
    Fill_Menu(*FPopupMenu_Views, {am_View_NewView, am_View_DelView, am_View_RenameView, MenuSep, am_View_Locking});
    // This menu gets no commands through Fill_Menu. It is handed to the sink, which joins it to
    // FRecentFiles.
    FPopupMenu_RecentFiles = popup("PopupMenu_RecentFiles");
    FRecentFiles->Set_NumFiles1(5);
    FRecentFiles->Set_NumFiles2(5);
    FRecentFiles->Set_NumFolders(5);
    // The sink is a plain owning pointer. The destructor deletes it before the recent list and the
    // popup menu it works with are destroyed.
    FRecentSink = new TWRecentMenuQtSink(*FRecentFiles);
    FRecentSink->Set_PopupMenu(FPopupMenu_RecentFiles.get());
}

void TActions_Main::Setup_MainMenu(QMenuBar& aMenuBar)
{
    // The menu bar owns the menus made here. The returned pointer matters for the Speakers menu,
    // which is extended further down.
    auto menu = [this, &aMenuBar](const char* aTitle, std::initializer_list<int32_t> aItems) {
        QMenu* m = aMenuBar.addMenu(ResStr(aTitle));
        Fill_Menu(*m, aItems);
        return m;
    };
    menu(ActionsMainStr::SMenuFile, {am_Project_New, am_Project_Open, am_Project_Save, am_Project_SaveAs,
                                     am_Project_Clone, MenuSep, am_Project_Annot, MenuSep, am_Project_Print, MenuSep,
                                     am_Project_Exit});
    // The list ends with a separator that has nothing after it; QMenu by default does not draw
    // separators at the end of a menu.
    menu(ActionsMainStr::SMenuEdit, {am_Edit_Undo, am_Edit_Copy, am_Edit_Cut, am_Edit_Paste, MenuSep, am_Edit_Edit,
                                     am_Edit_EditAs, am_Edit_Move, am_Edit_Duplicate, am_Edit_Delete, MenuSep,
                                     am_Edit_Rename, MenuSep});
    menu(ActionsMainStr::SMenuView,
         {am_View_DrawViewType_3D, am_View_DrawViewType_MoveSpeaker, am_View_DrawViewType_MoveVenue,
          am_View_DrawViewType_MoveVertex, MenuSep, am_View_NewView, am_View_DelView, am_View_RenameView,
          am_View_Locking, MenuSep, am_View_ZoomIn, am_View_ZoomOut, am_View_ZoomReset, MenuSep,
          am_View_ShowLabels_Speaker, am_View_ShowLabels_Venue, am_View_ShowIntersections, am_View_ShowCoverage,
          am_View_ShowContours, am_View_ShowLaserBeams, am_View_ShowRadBeams});
    QMenu* speakers = menu(ActionsMainStr::SMenuSpeakers,
                           {am_Speakers_Add, MenuSep, am_Speakers_Replace, am_Speakers_Restore,
                            am_Speakers_ClearRestore, MenuSep, am_Speakers_PosForm, am_Speakers_Groups, MenuSep,
                            am_Speakers_Mute});
    // The submenu is appended where the menu ends at that moment, so it lands between
    // am_Speakers_Mute and am_Speakers_RigAngles. Moving this after the second Fill_Menu would put
    // it at the bottom.
    QMenu* appearance = speakers->addMenu(ResStr(ActionsMainStr::SMenuSpeakerListAppearance));
    Fill_Menu(*appearance, {am_Speakers_List_Show, am_Speakers_List_Hide});
    Fill_Menu(*speakers, {am_Speakers_RigAngles, MenuSep, am_Speakers_Import, am_Speakers_Export,
                          am_Speakers_Export_DXF});
    menu(ActionsMainStr::SMenuVenue,
         {am_Venue_AddPlane_Quad, am_Venue_AddPlane_Polygon, am_Venue_AddPlane_Wall, am_Venue_AddSphere,
          am_Venue_Form, am_Venue_Scale, MenuSep, am_Venue_OpenFile, am_Venue_OpenFileAdd, am_Venue_SaveFile,
          am_Venue_Export, MenuSep, am_Venue_CopyAsPic, am_Venue_SaveAsPicture, MenuSep, am_Venue_Picture,
          am_Venue_PicClear});
    menu(ActionsMainStr::SMenuContours, {am_VenueContour_Stop, am_VenueContour_Clear, am_VenueContour_Saving, MenuSep,
                                         am_VenueContour_Dialog, am_VenueContour_Start, am_Venue_Histogram});
    // Some of these commands are hidden by Create_Actions. They are listed all the same, take no
    // room while invisible, and appear in this place once LoadPrgIniFile makes them visible.
    menu(ActionsMainStr::SMenuOptions,
         {am_Option_Units, am_Option_AirAbs, am_Option_DesktopColor, am_Option_Updating, am_Option_UpdateDBase,
          am_Option_TestOpenBallon, am_Option_ShowNFB, am_Option_Roomcast, am_Option_Author});
    menu(ActionsMainStr::SMenuHelp, {am_Help_Context, am_Help_Content, MenuSep, am_Help_Mech, am_Help_TUV,
                                     am_Help_SpeakerManuals, MenuSep, am_Help_About});
}

// ================================================================ the framework

void TActions_Main::UnlinkActions()
{
    // The null test lets this run without a link and more than once, as happens when the
    // destructor follows an earlier call.
    if (FMainFiler) FMainFiler->Set_FileRecentMenu(nullptr);
    FMainFiler = nullptr;
}

void TActions_Main::LinkActions(TMainFiler& aMainFiler)
{
    // The filer is kept by plain pointer, and UnlinkActions calls it again later. A filer that
    // dies before this object has to be unlinked first.
    FMainFiler = &aMainFiler;
    aMainFiler.Set_FileRecentMenu(FRecentFiles.get());
    FRecentFiles->ShowOpenFiles(true);
    // The five actions given to the filer are the same five for which Execute answers false, so
    // the two lists have to change together.
    aMainFiler.actNew = FActions[am_Project_New];
    aMainFiler.actOpen = FActions[am_Project_Open];
    aMainFiler.actSave = FActions[am_Project_Save];
    aMainFiler.actSaveAs = FActions[am_Project_SaveAs];
    aMainFiler.actExit = FActions[am_Project_Exit];
}

// ================================================================ execute and update

void TActions_Main::ActionList_Execute(QAction* aAction, bool& aHandled)
{
    aHandled = false;
    try {
        // The filer is asked about each command, not just its own five. The id is looked up once
        // it has left aHandled false, and an action that is not in FActions ends up unhandled.
        if (FMainFiler) FMainFiler->Action_Execute(aAction, aHandled);
        if (aHandled) return;
        const TActionMainIDs id = IDOf(aAction);
        if (id != am_Count) aHandled = Execute(id);
    } catch (const Exception& e) {
        // Turns a failed command into an error box. Letting the exception travel on would carry it
        // through Qt's signal delivery, which does not support exceptions thrown from a slot.
        MsgDlgError(e.Message());
    }
}

void TActions_Main::ActionList_Update(QAction* aAction, bool& aHandled)
{
    // Tested before anything else so that no enabler questions the document or the windows while
    // the main window is closing.
    if (FForm_Main.IsClosing()) {
        aAction->setEnabled(false);
        aHandled = true;
        return;
    }
    const TActionMainIDs id = IDOf(aAction);
    if (id == am_Count) return;
    // Starts from the action's present state, so an enabler that sets just one field leaves the
    // others as they are. Starting from defaults would make untouched fields overwrite the action.
    TKPAction state;
    state.Enabled = aAction->isEnabled();
    state.Checked = aAction->isChecked();
    state.Visible = aAction->isVisible();
    state.Caption = aAction->text();
    aHandled = Enable(id, state);
    // An answer of false discards whatever the enabler wrote into the state, and the action keeps
    // its look until a later pass.
    if (!aHandled) return;
    if (aAction->isEnabled() != state.Enabled) aAction->setEnabled(state.Enabled);
    // setChecked emits toggled but not triggered, so bringing a check mark up to date does not run
    // the command.
    if (aAction->isCheckable() && aAction->isChecked() != state.Checked) aAction->setChecked(state.Checked);
    // An empty caption counts as no caption given, which keeps a menu entry from going blank.
    if (!state.Caption.isEmpty() && aAction->text() != state.Caption) aAction->setText(state.Caption);
}

void TActions_Main::Update_All()
{
    for (QAction* a : FActions) {
        bool handled = false;
        // The try stands inside the loop, so one failing enabler does not keep the remaining
        // actions from their update. No message is shown, as it would come back with each tick of
        // the timer.
        try {
            ActionList_Update(a, handled);
        } catch (const Exception&) {
            // an enabler that fails leaves its action as it was
        }
    }
}

bool TActions_Main::Execute(TActionMainIDs aID)
{
    TKPExe& x = FExe;
    TForm_Main& f = FForm_Main;
    // The answer true means the command was dealt with. There is no default label, so a compiler
    // that warns about missing enum values can point to a command without a case.
    switch (aID) {
    // the framework's (offered to it first)
    case am_Project_New:
    case am_Project_Open:
    case am_Project_Save:
    case am_Project_SaveAs:
    case am_Project_Exit: return false;
    case am_Project_Clone: return x.Execute_Project_Clone();
    case am_Project_Annot: return x.Execute_Project_Annot();
    case am_Project_Print: return x.Execute_Printing();
    case am_Edit_Undo: return x.Execute_Edit_Undo();
    case am_Edit_Copy: return x.Execute_Edit_Copy(false);
    // Cut is the copy routine with the flag true; a change to Execute_Edit_Copy therefore touches
    // both commands.
    case am_Edit_Cut: return x.Execute_Edit_Copy(true);
    case am_Edit_Paste: return x.Execute_Edit_Paste();
    case am_Edit_Edit: return x.Execute_Edit_Edit(nullptr, TKPItemSet());
    case am_Edit_EditAs: return x.Execute_Edit_EditAs();
    case am_Edit_Move: return x.Execute_Edit_Move(nullptr);
    case am_Edit_Duplicate: return x.Execute_Edit_Duplicate();
    case am_Edit_Delete: return x.Execute_Edit_Delete(TKPItemSet());
    case am_Edit_Rename: return x.Execute_Edit_Rename();
    // The view types are set through the main window, while Enable asks the document whether each
    // one is available.
    case am_View_DrawViewType_3D: return f.Execute_DrawView_SetViewType(dvt_3D);
    case am_View_DrawViewType_MoveSpeaker: return f.Execute_DrawView_SetViewType(dvt_MoveSpeaker);
    case am_View_DrawViewType_MoveVenue: return f.Execute_DrawView_SetViewType(dvt_MoveVenue);
    case am_View_DrawViewType_MoveVertex: return f.Execute_DrawView_SetViewType(dvt_MoveVertex);
    case am_View_NewView: return f.Execute_View_NewView();
    case am_View_DelView: return f.Execute_View_DelView();
    case am_View_RenameView: return f.Execute_View_RenameView();
    case am_View_Locking: return f.Execute_View_Locking();
    case am_View_ZoomIn: return f.Execute_View_Zoom(vvt_ZoomIn);
    case am_View_ZoomOut: return f.Execute_View_Zoom(vvt_ZoomOut);
    case am_View_ZoomReset: return f.Execute_View_Zoom(vvt_ZoomReset);
    case am_View_ShowLabels_Speaker: return x.Execute_View_Show(kps_Labels_Speaker);
    case am_View_ShowLabels_Venue: return x.Execute_View_Show(kps_Labels_Venue);
    case am_View_ShowIntersections: return x.Execute_View_Show(kps_Intersections);
    case am_View_ShowCoverage: return x.Execute_View_Show(kps_Coverage);
    case am_View_ShowContours: return x.Execute_View_Show(kps_Contours);
    case am_View_ShowLaserBeams: return x.Execute_View_Show(kps_LaserBeams);
    case am_View_ShowRadBeams: return x.Execute_View_Show(kps_RadBeams);
    case am_Speakers_Add: return x.Execute_Speakers_Add(nullptr);
    case am_Speakers_Replace: return x.Execute_Speakers_Replace();
    case am_Speakers_Restore: return x.Execute_Speakers_Restore();
    case am_Speakers_ClearRestore: return x.Execute_Speakers_ClearRestore();
    case am_Speakers_PosForm: return x.Execute_Speakers_PosForm();
    case am_Speakers_Groups: return x.Execute_Speakers_Groups();
    case am_Speakers_Mute: return x.Execute_Speakers_Mute();
    case am_Speakers_List_Show: return f.Execute_Speakers_List_ShowHide(true);
    case am_Speakers_List_Hide: return f.Execute_Speakers_List_ShowHide(false);
    case am_Speakers_RigAngles: return x.Execute_Speakers_RigAngles();
    case am_Speakers_Import: return x.Execute_Speakers_Import();
    case am_Speakers_Export: return x.Execute_Speakers_Export();
    case am_Speakers_Export_DXF: return x.Execute_Speakers_Export_DXF();
    case am_Venue_AddPlane_Quad: return x.Execute_Venue_Add(vit_Quad, 0);
    case am_Venue_AddPlane_Polygon: return x.Execute_Venue_Add(vit_Polygon, 0);
    case am_Venue_AddPlane_Wall: return x.Execute_Venue_Add(vit_Wall, 0);
    case am_Venue_AddSphere: return x.Execute_Venue_Add(vit_Sphere, 0);
    case am_Venue_Form: return x.Execute_Venue_Form();
    case am_Venue_Scale: return x.Execute_Venue_Scale();
    case am_Venue_OpenFile: return x.Execute_Venue_OpenFile(false, QString());
    case am_Venue_OpenFileAdd: return x.Execute_Venue_OpenFile(true, QString());
    case am_Venue_SaveFile: return x.Execute_Venue_SaveFile();
    case am_Venue_Export: return x.Execute_Venue_ExportFile();
    case am_Venue_CopyAsPic: return x.Execute_Venue_CopyAsPic();
    case am_Venue_SaveAsPicture: return x.Execute_Venue_SaveAsPic();
    case am_Venue_Picture: return x.Execute_Venue_Picture();
    case am_Venue_PicClear: return x.Execute_Venue_Picture_Clear();
    case am_Venue_Histogram: return x.Execute_Venue_Histogram();
    case am_VenueContour_Stop: return x.Execute_VenueContour_Stop();
    case am_VenueContour_Clear: return x.Execute_VenueContour_Clear();
    case am_VenueContour_Saving: return false;   // checks and unchecks itself
    case am_VenueContour_Dialog: return x.Execute_VenueContour_Dialog();
    // Start shares one routine for starting and stopping, whereas am_VenueContour_Stop has a
    // routine of its own.
    case am_VenueContour_Start: return x.Execute_VenueContour_StartStop();
    // Counts as handled whatever the call did, unless it throws.
    case am_Option_Units: x.Execute_Options_Units(); return true;
    case am_Option_AirAbs: return x.Execute_Options_AirAbs();
    case am_Option_DesktopColor: return f.Execute_DesktopColorSchema();
    case am_Option_Updating: return x.Execute_Options_Updating();
    case am_Option_UpdateDBase: return x.Execute_Options_UpdateDBase();
    case am_Option_TestOpenBallon: return x.Execute_Options_TestOpenBallon();
    case am_Option_ShowNFB: return x.Execute_Options_ShowNFB();
    case am_Option_Roomcast: return x.Execute_Options_Roomcast();
    case am_Option_Author: return x.Execute_Option_Author(false);
    case am_Help_Context: return x.Execute_Help();
    case am_Help_Content: return Execute_Help_Content();
    case am_Help_Mech: return x.Execute_Help_Mech();
    case am_Help_TUV: return x.Execute_Help_TUV();
    case am_Help_SpeakerManuals: return x.Execute_Help_SpeakerManuals();
    case am_Help_About: return x.Execute_Help_About();
    case am_Count: break;
    }
    return false;
}

// Fills s for one command and answers whether ActionList_Update should apply it. Nothing is
// changed on the action itself here, so a new command needs a case in this switch as well as in
// Execute.
bool TActions_Main::Enable(TActionMainIDs aID, TKPAction& s)
{
    TKPExe& x = FExe;
    TForm_Main& f = FForm_Main;
    // Sets Enabled alone; the check mark, caption and visibility stay as ActionList_Update read
    // them.
    auto always = [&s] {
        s.Enabled = true;
        return true;
    };
    switch (aID) {
    case am_Project_New:
    case am_Project_Open:
    case am_Project_Exit: return x.Enable_Project_New(&s);
    case am_Project_Save:
    case am_Project_SaveAs:
    case am_Project_Clone:
    case am_Project_Annot: return always();
    case am_Project_Print: return x.Enable_Printing(&s);
    case am_Edit_Undo: return x.Enable_Edit_Undo(&s);
    case am_Edit_Copy: return x.Enable_Edit_Copy(&s, false);
    case am_Edit_Cut: return x.Enable_Edit_Copy(&s, true);
    case am_Edit_Paste: return x.Enable_Edit_Paste(&s);
    // The enabler runs for what it writes into s, and its answer is overruled. If it sets Enabled
    // to false and answers false, the plain result would make ActionList_Update drop that state
    // and leave the command enabled. The call has to stay left of the operator, or it would be
    // skipped.
    case am_Edit_Edit: return x.Enable_Edit_Edit(&s) || true;
    case am_Edit_EditAs: return x.Enable_Edit_EditAs(&s) || true;
    case am_Edit_Move: return x.Enable_Edit_Move(&s) || true;
    case am_Edit_Duplicate: return x.Enable_Edit_Duplicate(&s);
    case am_Edit_Delete: return x.Enable_Edit_Delete(&s) || true;
    case am_Edit_Rename: return x.Enable_Edit_Rename(&s);
    case am_View_DrawViewType_3D: return x.Enable_View_DrawViewType(&s, dvt_3D);
    case am_View_DrawViewType_MoveSpeaker: return x.Enable_View_DrawViewType(&s, dvt_MoveSpeaker);
    case am_View_DrawViewType_MoveVenue: return x.Enable_View_DrawViewType(&s, dvt_MoveVenue);
    case am_View_DrawViewType_MoveVertex: return x.Enable_View_DrawViewType(&s, dvt_MoveVertex);
    case am_View_NewView: return x.Enable_View_NewView(&s);
    case am_View_DelView: return x.Enable_View_DelView(&s);
    case am_View_RenameView: return x.Enable_View_RenameView(&s);
    case am_View_Locking: return f.Enable_View_Locking(&s);
    case am_View_ZoomIn:
    case am_View_ZoomOut:
    case am_View_ZoomReset: return x.Enable_View_Zoom(&s);
    case am_View_ShowLabels_Speaker: return x.Enable_View_Show(&s, kps_Labels_Speaker);
    case am_View_ShowLabels_Venue: return x.Enable_View_Show(&s, kps_Labels_Venue);
    case am_View_ShowIntersections: return x.Enable_View_Show(&s, kps_Intersections);
    case am_View_ShowCoverage: return x.Enable_View_Show(&s, kps_Coverage);
    case am_View_ShowContours: return x.Enable_View_Show(&s, kps_Contours);
    case am_View_ShowLaserBeams: return x.Enable_View_Show(&s, kps_LaserBeams);
    case am_View_ShowRadBeams: return x.Enable_View_Show(&s, kps_RadBeams);
    case am_Speakers_Add: return x.Enable_Speakers_Add(&s) || true;
    case am_Speakers_Replace: return x.Enable_Speakers_Replace(&s);
    case am_Speakers_Restore: return x.Enable_Speakers_Restore(&s);
    case am_Speakers_ClearRestore: return x.Enable_Speakers_ClearRestore(&s);
    case am_Speakers_PosForm: return x.Enable_Speakers_PosForm(&s);
    case am_Speakers_Groups: return x.Enable_Speakers_Groups(&s);
    case am_Speakers_Mute: return x.Enable_Speakers_Mute(&s);
    case am_Speakers_List_Show: return f.Enable_Speakers_List_ShowHide(&s, true);
    case am_Speakers_List_Hide: return f.Enable_Speakers_List_ShowHide(&s, false);
    case am_Speakers_RigAngles: return x.Enable_Speakers_RigAngles(&s);
    case am_Speakers_Import: return x.Enable_Speakers_Import(&s);
    case am_Speakers_Export: return x.Enable_Speakers_Export(&s, false);
    // The two exports share one enabler; the flag true marks the DXF one.
    case am_Speakers_Export_DXF: return x.Enable_Speakers_Export(&s, true);
    case am_Venue_AddPlane_Quad:
    case am_Venue_AddPlane_Polygon:
    case am_Venue_AddPlane_Wall:
    case am_Venue_AddSphere: return x.Enable_Venue_Add(&s) || true;
    case am_Venue_Form: return x.Enable_Venue_Form(&s);
    case am_Venue_Scale: return x.Enable_Venue_Scale(&s);
    case am_Venue_OpenFile:
    case am_Venue_OpenFileAdd: return x.Enable_Venue_OpenFile(&s);
    case am_Venue_SaveFile: return x.Enable_Venue_SaveFile(&s);
    case am_Venue_Export: return x.Enable_Venue_Export(&s);
    case am_Venue_CopyAsPic: return x.Enable_Venue_CopyAsPic(&s);
    case am_Venue_SaveAsPicture: return x.Enable_Venue_SaveAsPic(&s);
    case am_Venue_Picture: return x.Enable_Venue_Picture(&s) || true;
    case am_Venue_PicClear: return x.Enable_Venue_Picture_Clear(&s);
    case am_Venue_Histogram: return x.Enable_Venue_Histogram(&s);
    case am_VenueContour_Stop: return x.Enable_VenueContour_Stop(&s);
    case am_VenueContour_Clear: return x.Enable_VenueContour_Clear(&s);
    case am_VenueContour_Saving: return x.Enable_VenueContour_Saving(&s);
    case am_VenueContour_Dialog: return x.Enable_VenueContour_Dialog(&s);
    case am_VenueContour_Start: return x.Enable_VenueContour_StartStop(&s);
    case am_Option_Units: return x.Enable_Options_Units(&s);
    case am_Option_AirAbs: return x.Enable_Options_AirAbs(&s);
    case am_Option_Updating: return x.Enable_Options_Updating(&s);
    case am_Option_UpdateDBase: return x.Enable_Options_UpdateDBase(&s);
    case am_Option_TestOpenBallon: return x.Enable_Options_TestOpenBallon(&s);
    case am_Option_ShowNFB: return x.Enable_Options_ShowNFB(&s);
    case am_Option_DesktopColor:
    case am_Option_Roomcast:
    case am_Option_Author:
    case am_Help_Context:
    case am_Help_Content:
    case am_Help_About: return always();
    case am_Help_Mech: return x.Enable_Help_Mech(&s);
    case am_Help_TUV: return x.Enable_Help_TUV(&s);
    case am_Help_SpeakerManuals: return x.Enable_Help_SpeakerManuals(&s);
    case am_Count: break;
    }
    return false;
}

// ================================================================ settings, locking, messages

void TActions_Main::LoadPrgIniFile(TIniFile& aIni)
{
    const QString section = ResStr(ActionsMainStr::SIniSectionProgram);
    // The position in this array is the position of the name in SIniSwitches: the name at index 3
    // sets WedgeShowSphere. Index 0 is null because case 0 handles it, and indexes 8 to 11 have
    // cases of their own. A name added after those needs its own case too, since the default would
    // read past the eight entries.
    bool* const switches[] = {nullptr, &TestBallonDirectivity, &AllowLynUnlimitedSpeakers, &WedgeShowSphere,
                              &OutputMechDebug, &SkipRecombineTris, &ShowInvertPhase, &ShowSpeakerSkeleton};
    {
        for (size_t i = 0; i < std::size(ActionsMainStr::SIniSwitches); ++i) {
            // A missing entry takes the default 0 and so means off; a number other than 0 means
            // on.
            const bool on = aIni.ReadInteger(section, ResStr(ActionsMainStr::SIniSwitches[i]), 0) != 0;
            switch (i) {
            // This switch can turn the flag on but not off, unlike those in the default case,
            // which are overwritten by each load.
            case 0:
                // the automatic check runs when the update window's switch or this one says so
                AutoUpdatingFlag = AutoUpdatingFlag || on;
                break;
            case 8: FActions[am_Option_UpdateDBase]->setVisible(on); break;
            case 9: FActions[am_Option_TestOpenBallon]->setVisible(on); break;
            case 10: FActions[am_Option_ShowNFB]->setVisible(on); break;
            case 11: FActions[am_Venue_AddSphere]->setVisible(on); break;
            default: *switches[i] = on; break;
            }
        }
    }
    // Shown whatever the settings say, which undoes the hiding in Create_Actions once they have
    // been loaded.
    FActions[am_Option_Roomcast]->setVisible(true);
    VL = true;
    // Speaks up for a single sub-thread on a machine with more processors: 1 thread with 8
    // processors gives the message, 1 with 1 or 4 with 8 does not. NumSubThreads has to hold its
    // final value by now.
    if (NumSubThreads == 1 && GetNumProcessors() > 1) MsgDlgInfo(ResStr(ActionsMainStr::SNumSubThreadsOne));
}

// The check mark of the lock action is itself the stored state; this class reads and writes it
// there and keeps no second copy that could disagree.
bool TActions_Main::Get_ViewLocking() const { return FActions[am_View_Locking]->isChecked(); }
void TActions_Main::Set_ViewLocking(bool aValue) { FActions[am_View_Locking]->setChecked(aValue); }

bool TActions_Main::OnWndProc(TWinMessageEvent& aMessage)
{
    // The document sees the message first, and the main window gets it when the document has not
    // handled it. The start-up test below does not look at handled, so it works whichever of them
    // took the message.
    bool handled = FExe.OnWndProc(aMessage);
    if (!handled) handled = FForm_Main.DefaultWndProc(aMessage);
    // the project opened at start-up begins unmodified
    if (aMessage.Msg() == WM_Filer::Startup) PostProjectUnmodified();
    return handled;
}

bool TActions_Main::Execute_Help_Content()
{
    // The result of the help call is not examined, so the command counts as handled.
    ShowPrgHelp(1);
    return true;
}
