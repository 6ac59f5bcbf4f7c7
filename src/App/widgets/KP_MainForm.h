#pragma once

// The main window of the main program: the project-file framework's window
// with the tool bar, the 3D view, the tabs of the named views below it and
// the side panel at the right edge. It writes and reads its section of a
// project file (version 21: the document, the 3D view, the named views and
// the list type of the product list), reads and writes its settings, resets
// every window before a project is loaded or a new one is made, shows the
// progress of a map calculation with a way to stop it, and runs the timer
// of the automatic update check. The command object reaches it through
// TKPMainFormServices; the tool windows and the worker threads through
// posted messages, which the action module offers the command object first.
// GUI thread only.

#include "KP_Main.h"
#include "KP_MainFormServices.h"
#include "KP_ViewTabs.h"
#include "WI_Main_FilerWidgets.h"

#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QSplitter;
class QTimer;
class QToolButton;
struct TKPAction;
class TActions_Main;
class TDataModule_MainForm_Images;
class TForm_DrawGL;
class TFrame_Main;
class TKPAppWindowServices;
class TKPEquipmentRecords;
class TKPExe;
class TKPImageList;
class TKPMain;
class TKPRzToolButton;
class TKPViews;
class TThread_Updating;
class TWinProgressBar;

/// The version of the main window's section of a project file (22: the
/// switch that saves the maps with the project).
inline constexpr int32_t MainFormSectionVersion = 22;

class TForm_Main : public TForm_MainBase, public TKPMainFormServices, public TKPViewTabsHost,
                  public TKPDocumentListener
{

public:
    /// The window over the document (which outlives it); the 3D view, the
    /// views, the side panel and the image module are made here, the tool
    /// windows, the command object and the action module by the program
    /// (Setup_Program).
    explicit TForm_Main(TKPMain& aMain, QWidget* aOwner = nullptr);
    ~TForm_Main() override;

    /// The program's objects the window works with (all outlive it).
    void Setup_Program(TKPExe& aExe, TKPAppWindowServices& aWindows, TActions_Main& aActions);
    /// The message procedure that sees every window message first (the
    /// action module's); without one the window handles its messages itself.
    void Set_WndProc(std::function<bool(TWinMessageEvent&)> aWndProc) { FWndProc = std::move(aWndProc); }
    /// The window's own handling of a message (the framework's included).
    bool DefaultWndProc(TWinMessageEvent& aMessage);

    TKPEquipmentRecords& EquipmentRecords() const;
    TForm_DrawGL& Form_DrawGL() const { return *FForm_DrawGL; }
    TFrame_Main& Frame() const { return *FFrame_Main; }
    TKPViews& Views() const { return *FViews; }
    TKPViewTabs& ViewTabs() const { return *FViewTabs; }
    TDataModule_MainForm_Images& Images() const { return *FImages; }
    bool Get_IsInternal() const { return FIsInternal; }

    // ------------------------------------------------------------ framework hooks
    void Settings_Write(TIniFile& aIni) override;
    void Settings_Read(TIniFile& aIni) override;
    void Project_StreamWriter(TWStreamer& S) override;
    /// The section with the maps, whatever the saving switch says.
    void Project_SnapshotWriter(TWStreamer& S) override;
    void Project_StreamReader(TWStreamer& S, const TFileVersionRec& aFileVersion) override;
    void Project_BeforeLoad() override;
    void Project_AfterLoad() override;
    /// The default project is a new project of this user: its company and
    /// author come from the settings, as for any new project.
    void Project_AfterOpenDefault() override;
    void NewProject() override;
    bool Enable_New() override;
    bool Enable_Print() override;
    bool Enable_Exit() override;
    QString Get_PrincipalVersionStr() override;
    QString Get_PrincipalVersionStrOld() override;
    /// The companion's projects (".rmn"), also those that carry this
    /// program's string, are never read as projects of this program.
    bool IsForeignProjectFile(const QString& aFileName) override;
    QString Get_DefaultExt() override;
    QString Get_FilterStr(int32_t aKind) override;
    QString Get_DefaultFilename() override;
    /// Asked before each save; false cancels it.
    bool OnFileSaveBefore(bool aIsSaveAs);

    // ------------------------------------------------------------ the command object's window
    TKPPrototype* Get_SelPrototypeFromListbox(bool* aListHasFocus = nullptr) const override;
    void Setup_ImageLists() override;
    void Setup_SpeakerListbox() override;
    bool Can_Edit_Copy() const override;
    void Edit_Copy() override;
    void Inspector_ShowSystem(TKPSystemBase& aSystem) override;
    void Inspector_ShowSelection() override;
    void Inspector_Editors_Reset() override;
    void Inspector_Editors_Enable(bool aEnable) override;
    void Inspector_Editors_UpdateGroups() override;
    void LevelLegend_Clear() override;
    void DrawGL(bool aUpdateLabels) override;
    void DrawGL_Rebuild() override;
    void DrawGL_Remove_Element(TKPDrawElement* aElement) override;
    void DrawGL_NewProject() override;
    TKPShowSet DrawGL_Get_ShowSet() const override;
    void DrawGL_Set_ShowSet(TKPShowSet aShowSet) override;
    void DrawGL_Enable_View() override;
    bool Get_ViewLocking() const override;
    bool View_CanDelete() const override;
    void Execute_Venue_CopyAsPic() override;
    void Execute_Venue_SaveAsPic() override;
    void Execute_WMKPGLDrawSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind) override;
    void Execute_WMKPPosFormSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind,
                                           intptr_t aLParam) override;
    void Execute_WMKPGroupFormChanged(TKPParamChangeTypes aKind) override;
    void Set_Enabled(bool aEnabled) override;
    void Setup_Label_Units() override;
    bool TestCheckBox_Visible() const override { return false; }
    bool TestCheckBox_Checked() const override { return false; }
    void PrintForm(int32_t aBatch, int32_t aNumBatches, const std::vector<TKPPrintSystemForm*>& aForms) override;
    QString Get_ProjectFilename() const override { return TMainFilerHost::Get_ProjectFilename(); }
    void Save_Direct(const QString& aFileName) override { TMainFilerHost::Save_Direct(aFileName); }
    bool OpenDirect(const QString& aFileName) override { return TMainFilerHost::OpenDirect(aFileName); }

    // ------------------------------------------------------------ the named views' host
    TKPDrawViewRec Get_DrawView() const override;
    void Set_DrawView(const TKPDrawViewRec& aRec) override;
    void Set_DrawGLEnabled(bool aEnabled) override;

    // ------------------------------------------------------------ the action module's commands
    TKPDrawViewTypes DrawGL_Get_DrawViewType() const;
    void DrawGL_Set_DrawViewType(TKPDrawViewTypes aType);
    bool Enable_View_Locking(TKPAction* aAction);
    bool Execute_View_Locking();
    bool Execute_View_NewView();
    bool Execute_View_DelView();
    bool Execute_View_RenameView();
    /// The show action while the side panel is hidden, the hide action while it is shown.
    bool Enable_Speakers_List_ShowHide(TKPAction* aAction, bool aShow);
    bool Execute_Speakers_List_ShowHide(bool aShow);
    bool Execute_DrawView_SetViewType(TKPDrawViewTypes aType);
    bool Execute_View_Zoom(TKPVenueViewTypes aType);
    /// Flips the colour scheme of the desktop.
    bool Execute_DesktopColorSchema();
    /// Hands a map result to the 3D view with the legend's labels.
    void ContourCalc_Ready(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels);
    /// The legend, its captions and the status of "Venue Contours" follow
    /// the map: without one they are empty.
    void Update_MapLegend();

    // ------------------------------------------------------------ controls
    QWidget* Panel_Toolbar() const { return FPanel_Toolbar; }
    QSplitter* Panel_Desktop() const { return FPanel_Desktop; }
    QWidget* Panel_Props() const { return FPanel_Props; }
    QComboBox* Combo_View_3D() const { return FCombo_View_3D; }
    QLabel* Label_Units() const { return FLabel_Units; }
    QLabel* Label_Version() const { return FLabel_Version; }
    QLabel* Label_Calc_Stage() const { return FLabel_Calc_Stage; }
    QProgressBar* ProgressStatus() const { return FProgressStatus; }
    QToolButton* Button_ContourRun() const { return FButton_ContourRun; }
    QToolButton* Button_ContourStop() const { return FButton_ContourStop; }
    QCheckBox* CheckBox_ContoursSaving() const { return FCheckBox_ContoursSaving; }
    TKPRzToolButton* ToolButton_OpenFile() const { return FToolButton_OpenFile; }
    QTimer* Timer_Updating() const { return FTimer_Updating; }
    /// The background update check while it runs, else null.
    const TThread_Updating* Thread_Updating() const { return FThread_Updating.get(); }
    /// The picture a tool button shows now (29 idle, 30 running for the map button).
    int32_t ContourRunImageIndex() const { return FContourRunImage; }

    /// The 3D view lets go of the draw elements of what leaves the project.
    void Document_ItemsRemoving(const TList& aItems) override;
    void Document_ProjectReplacing() override;

protected:
    bool HandleWinMessage(TWinMessageEvent& m) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    /// The window as a list of its parts: the tool bar, its line, the desktop
    /// of the 3D view and the side panel; then their wiring.
    void Create_Controls();
    QWidget* Create_ToolBar(QWidget* aParent);
    /// The file, speaker, map, venue, zoom and view commands of the tool bar.
    void Add_ToolBarCommands(QHBoxLayout* bar);
    /// The stage, progress and stop button of a map being calculated (hidden until one is).
    void Add_ToolBarMapProgress(QHBoxLayout* bar);
    /// The units, the version and the logos at the tool bar's right end.
    void Add_ToolBarInfo(QHBoxLayout* bar);
    QWidget* Create_ToolBarLine(QWidget* aParent);
    QWidget* Create_Desktop(QWidget* aParent);
    /// The 3D view with the view tabs below it.
    QWidget* Create_VenuePanel(QWidget* aParent);
    /// The side panel (TFrame_Main) on the document.
    QWidget* Create_PropsPanel(QWidget* aParent);
    void Wire_Controls();
    QToolButton* Add_ToolButton(QWidget* aParent, const char* aName, int32_t aImage);
    /// The first showing: the action module linked, the menus and the
    /// 3D view set up; then the framework's start-up.
    void DoShow();
    /// The window's section of a project file; the maps go with it when
    /// aWithMaps or the saving switch is on.
    void Write_Section(TWStreamer& S, bool aWithMaps);
    /// The stored place and size, kept on a screen.
    void Restore_Placement(TIniFile& aIni);
    void Setup_Colors();
    void Setup_ToolButtonImages();
    void Setup_Logos();
    void Set_ContourRunImage(int32_t aIndex);
    /// The camera combo shows the preset of the camera in use (blank for none).
    void Show_CameraPreset();
    /// The tool windows emptied, the venue-contours window hidden and cleared.
    void Reset_ToolWindows();
    void Show_ContourProgress(int32_t aStage, int32_t aPercent);
    void Timer_Updating_Timer();
    void Free_ThreadUpdating();
    /// The startup's end: the author question and the update timer.
    void StartupDone();
    /// Waits for a running map to stop (the window is closing).
    void Stop_Calculation();
    const TKPImageList& ToolImages() const;

    TKPMain& FMain;
    TKPExe* FExe = nullptr;
    TKPAppWindowServices* FWindows = nullptr;
    TActions_Main* FActions = nullptr;
    std::function<bool(TWinMessageEvent&)> FWndProc;

    TForm_DrawGL* FForm_DrawGL = nullptr;
    TKPRzToolButton* FToolButton_OpenFile = nullptr;
    bool FIsInternal = false;
    bool FFileIsLynsoft = false;
    bool FShownOnce = false;
    std::unique_ptr<TKPViews> FViews;
    std::unique_ptr<TWinProgressBar> FWinProgressBar;
    std::unique_ptr<TThread_Updating> FThread_Updating;
    std::unique_ptr<TDataModule_MainForm_Images> FImages;
    std::unique_ptr<TKPImageList> FImageList_BonW;
    std::unique_ptr<TKPImageList> FImageList_WonB;
    QString FUnitsCaptionBefore;
    /// The saving switch as the project read stored it (-1: not stored).
    int32_t FLoadedContoursSaving = -1;
    int32_t FContourRunImage = 29;

    QWidget* FPanel_Toolbar = nullptr;
    std::vector<std::pair<QToolButton*, int32_t>> FToolButtons;   ///< with their picture
    QToolButton* FButton_ContourRun = nullptr;
    QToolButton* FButton_ContourStop = nullptr;
    QComboBox* FCombo_View_3D = nullptr;
    QLabel* FLabel_Units = nullptr;
    QLabel* FLabel_Version = nullptr;
    QLabel* FLabel_Calc_Stage = nullptr;
    QProgressBar* FProgressStatus = nullptr;
    QCheckBox* FCheckBox_ContoursSaving = nullptr;
    QLabel* FImage_Orva_bw = nullptr;
    QLabel* FImage_Orva_wb = nullptr;
    QFrame* FShape_Line = nullptr;
    QSplitter* FPanel_Desktop = nullptr;
    QWidget* FPanel_Venue_Main = nullptr;
    QWidget* FPanel_Venue_Draw = nullptr;
    QWidget* FPanel_Props = nullptr;
    TFrame_Main* FFrame_Main = nullptr;
    TKPViewTabs* FViewTabs = nullptr;
    QTimer* FTimer_Updating = nullptr;
};

/// The program's main window; nil while there is none.
extern TForm_Main* Form_Main;
