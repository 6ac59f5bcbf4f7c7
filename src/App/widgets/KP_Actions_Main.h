#pragma once

// The commands of the main program: one action per command (84), the main
// menu, the context menus of the 3D view, the side panel's lists, the view
// tabs and the venue-planes window, and the recent-files menu of the open
// button. Running an action offers it to the project-file framework first
// (new, open, save, save as, exit); the others go to the command object or
// to the main window. Enabling, checking and captions come from the same
// objects' Enable_ methods, mirrored onto the Qt actions whenever the
// program is idle and before a menu opens. The module also reads the
// switches of section "Program" and is the main window's message procedure.
// GUI thread only.

#include "KP_Exe.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QTimer;
class TForm_Main;
class TIniFile;
class TMainFiler;
class TWFileRecentMenu2;
class TWRecentMenuQtSink;
class TWinMessageEvent;

/// The commands, in the order of the action list.
enum TActionMainIDs : uint32_t {
    // File
    am_Project_New, am_Project_Open, am_Project_Save, am_Project_SaveAs, am_Project_Clone, am_Project_Annot,
    am_Project_Print, am_Project_Exit,
    // Edit
    am_Edit_Undo, am_Edit_Copy, am_Edit_Cut, am_Edit_Paste, am_Edit_Edit, am_Edit_EditAs, am_Edit_Move,
    am_Edit_Duplicate, am_Edit_Delete, am_Edit_Rename,
    // View
    am_View_DrawViewType_3D, am_View_DrawViewType_MoveSpeaker, am_View_DrawViewType_MoveVenue,
    am_View_DrawViewType_MoveVertex, am_View_NewView, am_View_DelView, am_View_RenameView, am_View_Locking,
    am_View_ZoomIn, am_View_ZoomOut, am_View_ZoomReset, am_View_ShowLabels_Speaker, am_View_ShowLabels_Venue,
    am_View_ShowIntersections, am_View_ShowCoverage, am_View_ShowContours, am_View_ShowLaserBeams,
    am_View_ShowRadBeams,
    // Speakers
    am_Speakers_Add, am_Speakers_Replace, am_Speakers_Restore, am_Speakers_ClearRestore, am_Speakers_PosForm,
    am_Speakers_Groups, am_Speakers_Mute, am_Speakers_List_Show, am_Speakers_List_Hide, am_Speakers_RigAngles,
    am_Speakers_Import, am_Speakers_Export, am_Speakers_Export_DXF,
    // Venue
    am_Venue_AddPlane_Quad, am_Venue_AddPlane_Polygon, am_Venue_AddPlane_Wall, am_Venue_AddSphere, am_Venue_Form,
    am_Venue_Scale, am_Venue_OpenFile, am_Venue_OpenFileAdd, am_Venue_SaveFile, am_Venue_Export, am_Venue_CopyAsPic,
    am_Venue_SaveAsPicture, am_Venue_Picture, am_Venue_PicClear, am_Venue_Histogram,
    // Contours
    am_VenueContour_Stop, am_VenueContour_Clear, am_VenueContour_Saving, am_VenueContour_Dialog,
    am_VenueContour_Start,
    // Options
    am_Option_Units, am_Option_AirAbs, am_Option_DesktopColor, am_Option_Updating, am_Option_UpdateDBase,
    am_Option_TestOpenBallon, am_Option_ShowNFB, am_Option_Roomcast, am_Option_Author,
    // Help
    am_Help_Context, am_Help_Content, am_Help_Mech, am_Help_TUV, am_Help_SpeakerManuals, am_Help_About,
    am_Count
};

class TActions_Main : public QObject
{
public:
    /// The actions and menus of the main window (the actions' parent); the
    /// command object and the main window outlive the module. The lock
    /// action is the view tabs' own.
    TActions_Main(TForm_Main& aForm_Main, TKPExe& aExe);
    ~TActions_Main() override;

    QAction* Action(TActionMainIDs aID) const { return FActions[aID]; }
    /// The action of a component name ("Action_Edit_Copy"); nil for none.
    QAction* ActionByName(const QString& aName) const;
    TActionMainIDs IDOf(const QAction* aAction) const;

    /// The framework object gets the recent-files menu and the five file
    /// actions; the recent-files menu also offers "Open files...".
    void LinkActions(TMainFiler& aMainFiler);
    /// The framework object goes (with the window, before the actions that
    /// are the window's children): it no longer hears of the actions.
    void UnlinkActions();
    /// The main menu into the window's menu bar.
    void Setup_MainMenu(QMenuBar& aMenuBar);

    /// Offers the action to the framework, else runs its command; Handled
    /// tells whether something took it. Failures of the command are shown.
    void ActionList_Execute(QAction* aAction, bool& aHandled);
    /// Disables everything while the window closes; else asks the enabler.
    void ActionList_Update(QAction* aAction, bool& aHandled);
    /// Every action's state from its enabler.
    void Update_All();

    /// The switches of section "Program"; failures end the reading silently.
    void LoadPrgIniFile(TIniFile& aIni);
    bool Get_ViewLocking() const;
    void Set_ViewLocking(bool aValue);
    /// The main window's message procedure: the command object first, then
    /// the window; after the start-up message the project begins unmodified.
    bool OnWndProc(TWinMessageEvent& aMessage);
    bool Execute_Help_Content();

    TWFileRecentMenu2& WFileRecentMenu2() const { return *FRecentFiles; }
    QMenu* PopupMenu_Speakers() const { return FPopupMenu_Speakers.get(); }
    QMenu* PopupMenu_Venue() const { return FPopupMenu_Venue.get(); }
    QMenu* PopupMenu_VenueForm() const { return FPopupMenu_VenueForm.get(); }
    QMenu* PopupMenu_SpeakerList() const { return FPopupMenu_SpeakerList.get(); }
    QMenu* PopupMenu_EquipmentList() const { return FPopupMenu_EquipmentList.get(); }
    QMenu* PopupMenu_DrawGL() const { return FPopupMenu_DrawGL.get(); }
    QMenu* PopupMenu_Views() const { return FPopupMenu_Views.get(); }
    QMenu* PopupMenu_RecentFiles() const { return FPopupMenu_RecentFiles.get(); }

private:
    void Create_Actions();
    void Create_PopupMenus();
    /// Runs the command; false when the action has none.
    bool Execute(TActionMainIDs aID);
    /// Sets the action's state through its enabler; false when it has none.
    bool Enable(TActionMainIDs aID, TKPAction& aState);
    void Fill_Menu(QMenu& aMenu, std::initializer_list<int32_t> aItems);

    TForm_Main& FForm_Main;
    TKPExe& FExe;
    TMainFiler* FMainFiler = nullptr;
    std::array<QAction*, am_Count> FActions{};
    QActionGroup* FViewTypeGroup = nullptr;
    std::unique_ptr<TWFileRecentMenu2> FRecentFiles;
    std::unique_ptr<QMenu> FPopupMenu_Speakers;
    std::unique_ptr<QMenu> FPopupMenu_Venue;
    std::unique_ptr<QMenu> FPopupMenu_VenueForm;
    std::unique_ptr<QMenu> FPopupMenu_SpeakerList;
    std::unique_ptr<QMenu> FPopupMenu_EquipmentList;
    std::unique_ptr<QMenu> FPopupMenu_DrawGL;
    std::unique_ptr<QMenu> FPopupMenu_Views;
    std::unique_ptr<QMenu> FPopupMenu_RecentFiles;
    TWRecentMenuQtSink* FRecentSink = nullptr;
    QTimer* FUpdateTimer = nullptr;
};

/// The program's one action module; set by the program start-up.
extern TActions_Main* Actions_Main;
