#pragma once

// The project-file framework of the programs' main windows: new, open,
// save, save as and exit, the recent-files menu, the modified flag, the
// envelope of a project file with its checks of program and version,
// read-only files and files changed on disk, the second start-up phase with
// the command line, and the framework's keys of section "Program" in the
// ini file.
//
// TMainFiler holds the state and runs the operations. It talks to its main
// window through TMainFilerHost: the hooks a program overrides to supply its
// file strings and to read and write its own data, and the few window
// services the framework needs (a receiver for its posted messages, the
// caption, closing, its messages and questions). The window base of the
// programs (InterfaceWidgets: TForm_MainBase) is a host; tests use hosts
// without a window. The file dialogs go through WI_Dialogs; every message
// and question goes through the host, which shows it with exactly its text.

#include "Platform/IniFile.h"
#include "Platform/Object.h"
#include "Platform/WinMessages.h"
#include "W_Files.h"
#include "W_Stream.h"
#include "W_Utils.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class TMainFiler;
class TWFileRecentMenu2;

/// The framework's window messages (lParam 0).
namespace WM_Filer {
constexpr uint32_t Modified = 0x9801;       ///< wParam 0: mark modified; other: reset
constexpr uint32_t Startup = 0x9803;        ///< the second start-up phase
constexpr uint32_t Caption = 0x9804;        ///< update the caption (wParam 0 new, 1 named, 2 renamed by Save As)
constexpr uint32_t OpenNotice = 0x980d;     ///< wParam 1: newer data skipped; 2: read partially
constexpr uint32_t StartupDone = 0x980e;    ///< the start-up has finished (the program's window handles it)
constexpr uint32_t ReadOnlyQuery = 0x9811;  ///< show the File Protection dialog
} // namespace WM_Filer

/// The main window as the framework sees it. The virtual operations are the
/// hooks of the programs; their base behaviour is the framework's default.
/// A host owns its filer.
class TMainFilerHost
{
public:
    TMainFilerHost();
    virtual ~TMainFilerHost();
    TMainFilerHost(const TMainFilerHost&) = delete;
    TMainFilerHost& operator=(const TMainFilerHost&) = delete;

    TMainFiler& MainFiler() { return *FMainFiler; }
    const TMainFiler& MainFiler() const { return *FMainFiler; }

    // ------------------------------------------------------------ window services
    /// The object that receives the framework's posted messages and hands
    /// them to HandleFilerMessage.
    virtual QObject* MessageTarget() = 0;
    virtual void Set_Caption(const QString& aCaption) = 0;
    /// Closes the main window (the close is asked through TMainFiler::CloseQuery).
    virtual void Close_Window() = 0;

    // ------------------------------------------------------------ messages
    /// What the framework has to tell or ask on the way (a file that cannot
    /// be opened or saved, a project about to be discarded): the window shows
    /// it in a message box with exactly this text.
    virtual void Show_Error(const QString& aText) = 0;
    virtual void Show_Notice(const QString& aText) = 0;
    /// Asks aText with OK and Cancel; true for OK.
    virtual bool Ask_Confirm(const QString& aText) = 0;
    /// Asks aText as a warning with Yes, No and Cancel: the modal result
    /// (mrYes, mrNo, or mrCancel when the box was closed otherwise).
    virtual int32_t Ask_YesNoCancel(const QString& aText) = 0;

    // ------------------------------------------------------------ hooks
    virtual void Project_StreamWriter(TWStreamer& /*S*/) {}
    /// The open project as a whole, its computed results included, written
    /// into memory before another file is opened: a failed open reads it
    /// back with Project_StreamReader. The base writes Project_StreamWriter's.
    virtual void Project_SnapshotWriter(TWStreamer& S) { Project_StreamWriter(S); }
    virtual void Project_StreamReader(TWStreamer& /*S*/, const TFileVersionRec& /*aFileVersion*/) {}
    virtual void Project_SaveOther(const QString& /*aFileName*/) {}
    virtual void Project_LoadOther(const QString& /*aFileName*/) {}
    virtual void Settings_Write(TIniFile& /*aIni*/) {}
    virtual void Settings_Read(TIniFile& /*aIni*/) {}
    virtual void Settings_AfterRead1() {}
    virtual void Settings_AfterRead2() {}
    virtual void Project_AfterLoad() {}
    virtual void Project_BeforeLoad() {}
    /// The default project was opened at start as the untitled new project:
    /// what belongs to the user rather than to the file can be taken over.
    virtual void Project_AfterOpenDefault() {}
    /// A file chosen in the Open dialog that the window opens itself.
    virtual bool IsOtherFile(const QString& /*aFileName*/) { return false; }
    virtual void Open_OtherFile(const QString& /*aFileName*/) {}
    /// Save As chose a name without the project extension.
    virtual void Save_OtherFile(const QString& /*aFileName*/) {}
    /// Clears the modified flag (the base calls the filer's with skip set).
    virtual void ResetModified();
    virtual bool NeedsSaving() { return false; }
    /// A new project starts: the base updates the caption.
    virtual void NewProject();
    virtual bool Query_Allowed() { return true; }
    /// Asks "Save project?" with Yes, No and Cancel: Yes saves (and gives
    /// whether that worked), No gives true, Cancel false.
    virtual bool Query_SaveModified();
    /// The program-version string of the envelope; raises EKTSystem 763.
    virtual QString Get_PrincipalVersionStr();
    /// The string that begins a file of the older layout; empty: none.
    virtual QString Get_PrincipalVersionStrOld() { return {}; }
    /// The program-version string the program's projects carried before it
    /// had its own: read, never written; empty: none.
    virtual QString Get_PrincipalVersionStrFormer() { return {}; }
    /// A file that is never opened as a project, whatever it begins with
    /// (the projects of a companion program that carry this program's string).
    virtual bool IsForeignProjectFile(const QString& /*aFileName*/) { return false; }
    /// The project extension without the dot; raises EKTSystem 773.
    virtual QString Get_DefaultExt();
    /// The filter of the Open (kind 3) and Save As (kind 4) dialogs; raises EKTSystem 778.
    virtual QString Get_FilterStr(int32_t aKind);
    /// The project opened at start-up without parameters; empty: none.
    virtual QString Get_DefaultFilename() { return {}; }
    virtual bool Enable_New() { return true; }
    virtual bool Enable_Print() { return false; }
    virtual bool Enable_Exit() { return true; }
    virtual void Execute_Print() {}
    /// The error on a file of a newer version (told through Show_Error).
    virtual void Show_NewerVersionMsg(const QString& aFileVersion, const QString& aFileName);

    // ------------------------------------------------------------ operations for the program
    bool IsClosing() const;
    bool Execute_New();
    bool OpenDirect(const QString& aFileName);
    /// Saves a copy under the name without dialogs; raises on failure.
    void Save_Direct(const QString& aFileName);
    QString Get_ProjectFilename() const;
    void Set_ProjectFilename(const QString& aFileName, bool aIsSaveAs);
    /// The folder of the project file with a trailing separator; empty when untitled.
    QString Get_ProjectFolder() const;
    /// The project file's name without folder and extension, or "(new)".
    QString Get_JustFilename() const;
    void Set_OnFileSaveBeforeEvent(TOnFileSaveBeforeEvent aHandler);
    void Set_OnFileSaveEvent(TOnFileSaveEvent aHandler);
    void Project_TimeStamp_Set();
    void Project_TimeStamp_Reset();

    /// Handles a framework message; false for messages that are not the
    /// framework's (0x980e is left to the program's window).
    bool HandleFilerMessage(uint32_t aMsg, WPARAM aWParam);

private:
    std::unique_ptr<TMainFiler> FMainFiler;
};

class TMainFiler : public TObject
{
public:
    explicit TMainFiler(TMainFilerHost* aHost);
    ~TMainFiler() override;

    bool Get_Modified() const { return FModified; }
    bool Get_Loading() const { return FLoading; }
    void Set_Loading(bool aLoading) { FLoading = aLoading; }
    bool Get_Closing() const { return FClosing; }
    bool Get_ProjectReadOnly() const { return FProjectReadOnly_SetByExternal; }
    double Get_TimeStamp() const { return FProjectFile_TimeStamp; }
    const QString& Get_ProjectFilename() const { return FProjectFilename; }
    const QString& Get_ProjectInitialDir() const { return FProjectInitialDir; }
    void Set_ProjectInitialDir(const QString& aFolder) { FProjectInitialDir = aFolder; }
    bool Get_ChildsMaximized() const { return FChildsMaximized; }
    void Set_ChildsMaximized(bool b) { FChildsMaximized = b; }
    bool Get_UseOtherStreamer() const { return FUseOtherStreamer; }
    void Set_UseOtherStreamer(bool b) { FUseOtherStreamer = b; }
    TWFileRecentMenu2* Get_FileRecentMenu() const { return FFileRecentMenu; }
    /// Links a recent-files menu: its entries open through OpenDirectProc,
    /// its folders through FolderRecentProc; nullptr unlinks.
    void Set_FileRecentMenu(TWFileRecentMenu2* aMenu);
    void Set_OnFileSaveBeforeEvent(TOnFileSaveBeforeEvent aHandler) { FOnFileSaveBeforeEvent = std::move(aHandler); }
    void Set_OnFileSaveEvent(TOnFileSaveEvent aHandler) { FOnFileSaveEvent = std::move(aHandler); }

    // the window's file actions (not owned; each may stay unset)
    QAction* actNew = nullptr;
    QAction* actOpen = nullptr;
    QAction* actSave = nullptr;
    QAction* actSaveAs = nullptr;
    QAction* actPrint = nullptr;
    QAction* actExplorer = nullptr;
    QAction* actExit = nullptr;
    QAction* actAbout = nullptr;
    /// Enables one of the eight actions (every action while closing) and
    /// sets handled; other actions are left alone.
    void Action_Update(QAction* aAction, bool& aHandled);
    /// Runs one of the eight actions (swallows every action while closing).
    void Action_Execute(QAction* aAction, bool& aHandled);

    // ------------------------------------------------------------ modified flag
    /// Marks the project modified, unless a project is being loaded.
    void SetModified();
    /// Unless skip is set, lets the main window reset first (its
    /// ResetModified calls back with skip set); then clears the flag.
    void ResetModified(bool aSkip);
    bool NeedsSaving();

    // ------------------------------------------------------------ envelope
    void StreamWriter(TWStreamer& S);
    /// Raises EFileVersion for a file of another program.
    void StreamReader(TWStreamer& S);

    // ------------------------------------------------------------ file operations
    bool Execute_New();
    bool Execute_Open(const QString& aPresetName);
    bool Execute_Save();
    bool Execute_SaveAs();
    bool OpenDirect(const QString& aFileName);
    /// The recent-files menu's open event.
    bool OpenDirectProc(void* aSender, const QString& aStoredName, QString& aNewName);
    /// The recent-files menu's folder event.
    void FolderRecentProc(void* aSender, const QString& aFolder);
    /// Saves a copy; the project's name, time stamp, read-only note and
    /// modified flag stay as they are. Raises on failure.
    void Save_Direct(const QString& aFileName);
    /// Opens a project file; on failure tells the user the file and the
    /// reason and keeps the project that was open (a new one when it cannot
    /// be brought back).
    bool OpenFile(const QString& aFileName);
    /// A file that is no project of this program was to be opened: the
    /// window's own (IsOtherFile) goes to Open_OtherFile, any other is
    /// refused with its name and the reason; the open project stays.
    void Open_NoProjectFile(const QString& aFileName);
    /// The file is a project of this program (by its program-version string).
    bool IsOwnProjectFile(const QString& aFileName);
    /// Opens a project file as an untitled copy (no message on failure).
    bool OpenFileAsCopy(const QString& aFileName);
    /// Writes the project to its file; on failure tells the user and keeps
    /// the file, the time stamp, the read-only note and the modified flag.
    bool SaveFile();
    void NewProject();
    bool Query_CanDiscard();
    void BeforeLoadProject();
    void AfterLoadProject();
    void SetFilename(const QString& aFileName, bool aIsSaveAs);

    // ------------------------------------------------------------ file on disk
    void TimeStamp_Set();
    void TimeStamp_Reset();
    /// The application became active: offers to reload a project file that
    /// changed on disk.
    void Application_Activate();
    void ReadOnly_Check();
    void ReadOnly_Query();
    void ReadOnly_Release();

    // ------------------------------------------------------------ start and end
    /// The second start-up phase: settings, a new project, the start file;
    /// posts 0x980e at the end.
    void Startup();
    void ReadSettings();
    void OpenStartupFile();
    /// The main window is to close: true when it may (the settings are then
    /// written and every file action is off from now on).
    bool CloseQuery();
    void Shutdown();
    void WriteSettings();

    /// The running program's version "%d.%d.%d", empty without one.
    static QString RunningVersionStr();
    /// Save As of a read-only file proposes the name with its trailing
    /// number raised by one ("Hall7" gives "Hall8"), or with "1" appended.
    static QString NextFreeName(const QString& aName);
    /// A file that the clone command made: in the temporary folder, its
    /// name beginning with "~".
    static bool IsCloneTempFile(const QString& aFileName);

private:
    bool DoFileSaveBefore(bool aIsSaveAs);
    void DoFileSave(bool aIsSaveAs);
    /// Reads the file with the stream reader; notes newer data and partial reading.
    void ReadProjectFile(const QString& aFileName, bool& aNewer, bool& aPartial);
    /// What a failed open brings back: the project's stream and its state.
    struct TKeptProject
    {
        std::unique_ptr<TWStreamer> Stream;
        QString FileName;
        double TimeStamp = 0;
        bool ReadOnly = false;
        bool Modified = false;
    };
    TKeptProject Keep_Project();
    /// Reads the kept project back; false when there is none or it fails.
    bool Restore_Project(TKeptProject& aKept);
    void PostToHost(uint32_t aMsg, WPARAM aWParam);
    /// Before saving over aFileName: 0 when it did not change on disk since
    /// it was loaded, else the user's answer: 1 choose a new name, -1 cancel.
    int32_t Ask_SaveOverModified(const QString& aFileName);
    /// Tells the notice that the settings went to the fallback folder, once.
    void Tell_SettingsFolderNotice();

    TMainFilerHost* FForm_Main;
    bool FModified = false;
    bool FLoading = false;
    bool FClosing = false;
    bool FProjectReadOnly_SetByExternal = false;
    double FProjectFile_TimeStamp = 0;
    QString FProjectFilename;
    QString FProjectInitialDir;
    bool FChildsMaximized = false;
    TWFileRecentMenu2* FFileRecentMenu = nullptr;
    bool FUseOtherStreamer = false;
    TOnFileSaveBeforeEvent FOnFileSaveBeforeEvent;
    TOnFileSaveEvent FOnFileSaveEvent;
    bool FInActivate = false;
};
