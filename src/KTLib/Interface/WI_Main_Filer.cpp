/*
 * Runs the life of a project file for a main window: new, open, save, save as, the question about
 * unsaved changes, the settings and the start file. TMainFilerHost forwards to the TMainFiler it
 * owns, and the filer calls back through the host's virtual hooks for the program's data, file
 * strings and messages. Opening first keeps a copy of the project in memory, then clears the state
 * and reads the file, and puts the copy back when reading fails. Captions, notices and some flag
 * changes are posted, so they reach HandleFilerMessage after the operation that caused them.
 * CloseQuery ends the cycle by setting FClosing and writing the settings.
 */
#include "WI_Main_Filer.h"

#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"
#include "Platform/SysUtils.h"
#include "W_IniFiles.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"
#include "W_Strings.h"
#include "WI_Dialogs.h"
#include "WI_ProjectEnvelope.h"
#include "WI_RecentMenu2.h"
#include "WI_ResStr.h"
#include "XG_IniFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

/// The filter entry of the Open dialogs, shared while the program runs.
int32_t OpenFilterIndex = 1;

QString FolderOf(const QString& aFileName)
{
    // A relative name is resolved against the current directory. The result has no trailing slash
    // except for a root, so "C:/Proj/Hall7.x" gives "C:/Proj" and "C:/Hall7.x" gives "C:/".
    const QFileInfo fi(aFileName);
    return fi.absolutePath();
}

bool IsRemoteClientShare(const QString& aFileName)
{
    // The whole name is compared, in upper case and with backslashes, so "ab/c" is tested as
    // "AB\C". The resource text must itself be in upper case with backslashes, or nothing can
    // match it.
    QString upper = aFileName.toUpper();
    upper.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return upper == ResStr(WIStr::SRemoteClientShare);
}

} // namespace

// ================================================================ TMainFilerHost

TMainFilerHost::TMainFilerHost() : FMainFiler(std::make_unique<TMainFiler>(this)) {}

// Defined here because TMainFiler is only forward-declared where the header defines the host, and
// unique_ptr needs the complete type to delete it.
TMainFilerHost::~TMainFilerHost() = default;

// The skip flag breaks the circle: TMainFiler::ResetModified(false) calls this method, which would
// otherwise call back without end.
void TMainFilerHost::ResetModified() { FMainFiler->ResetModified(true); }

void TMainFilerHost::NewProject() { PostMessage(MessageTarget(), WM_Filer::Caption, 0, 0); }

bool TMainFilerHost::Query_SaveModified()
{
    // Yes passes on the result of the save, so a failed save or a cancelled Save As also stops the
    // operation that wanted to discard the project.
    switch (Ask_YesNoCancel(SaveProjectQueryText(FMainFiler->Get_ProjectFilename()))) {
    case mrYes: return FMainFiler->Execute_Save();
    case mrNo: return true;
    default: return false;
    }
}

// There is no usable default: StreamWriter, StreamReader and IsOwnProjectFile all depend on this
// string, so a program that works with project files must override it.
QString TMainFilerHost::Get_PrincipalVersionStr() { throw EKTSystem(763); }

QString TMainFilerHost::Get_DefaultExt() { throw EKTSystem(773); }

QString TMainFilerHost::Get_FilterStr(int32_t /*aKind*/) { throw EKTSystem(778); }

void TMainFilerHost::Show_NewerVersionMsg(const QString& aFileVersion, const QString& aFileName)
{
    TVersionControlRecord rec;
    const QString running =
        GetFileVersionRec(rec, QString()) ? VersionRecToStr(rec, true) : ResStr(UnknownPrgVersionStr);
    // The order of the arguments belongs to the text: version of the file, version of the running
    // program, file name.
    Show_Error(Format(ResStr(WIStr::SNewerVersionMsg), {aFileVersion, running, aFileName}));
}

bool TMainFilerHost::IsClosing() const { return FMainFiler->Get_Closing(); }

bool TMainFilerHost::Execute_New() { return FMainFiler->Execute_New(); }

bool TMainFilerHost::OpenDirect(const QString& aFileName) { return FMainFiler->OpenDirect(aFileName); }

void TMainFilerHost::Save_Direct(const QString& aFileName) { FMainFiler->Save_Direct(aFileName); }

QString TMainFilerHost::Get_ProjectFilename() const { return FMainFiler->Get_ProjectFilename(); }

void TMainFilerHost::Set_ProjectFilename(const QString& aFileName, bool aIsSaveAs)
{
    FMainFiler->SetFilename(aFileName, aIsSaveAs);
}

QString TMainFilerHost::Get_ProjectFolder() const
{
    const QString& name = FMainFiler->Get_ProjectFilename();
    if (name.isEmpty()) return {};
    QString folder = FolderOf(name);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString TMainFilerHost::Get_JustFilename() const
{
    const QString& name = FMainFiler->Get_ProjectFilename();
    return name.isEmpty() ? ResStr(WIStr::SNewProjectName) : ExtractJustFilename(name);
}

void TMainFilerHost::Set_OnFileSaveBeforeEvent(TOnFileSaveBeforeEvent aHandler)
{
    FMainFiler->Set_OnFileSaveBeforeEvent(std::move(aHandler));
}

void TMainFilerHost::Set_OnFileSaveEvent(TOnFileSaveEvent aHandler)
{
    FMainFiler->Set_OnFileSaveEvent(std::move(aHandler));
}

void TMainFilerHost::Project_TimeStamp_Set() { FMainFiler->TimeStamp_Set(); }

void TMainFilerHost::Project_TimeStamp_Reset() { FMainFiler->TimeStamp_Reset(); }

bool TMainFilerHost::HandleFilerMessage(uint32_t aMsg, WPARAM aWParam)
{
    // Exceptions never leave a message handler: the user sees their message.
    try {
        // StartupDone is not listed here and falls to the default, so the result false leaves it
        // to the window.
        switch (aMsg) {
        case WM_Filer::Modified:
            if (aWParam == 0)
                FMainFiler->SetModified();
            else
                ResetModified();
            return true;
        case WM_Filer::Startup: FMainFiler->Startup(); return true;
        // The name is read when the message arrives, not when it was posted, so the caption shows
        // the state after the whole operation. The wParam is not used here.
        case WM_Filer::Caption:
            Set_Caption(Format(ResStr(WIStr::SCaptionPattern), {PrgTitle, Get_JustFilename()}));
            return true;
        case WM_Filer::OpenNotice:
            if (aWParam == 1)
                Show_Notice(MsgNewerFileVersion());
            else if (aWParam == 2)
                Show_Error(MsgPartialRead());
            return true;
        case WM_Filer::ReadOnlyQuery: FMainFiler->ReadOnly_Query(); return true;
        default: return false;
        }
    } catch (const Exception& e) {
        Show_Error(e.Message());
        // The message counts as handled even though it failed, since it was one of the
        // framework's.
        return true;
    }
}

// ================================================================ TMainFiler

TMainFiler::TMainFiler(TMainFilerHost* aHost) : FForm_Main(aHost) {}

// The host destroys its filer after the derived window part is gone, so nothing called from here
// may use FForm_Main.
TMainFiler::~TMainFiler()
{
    // the recent-files menu may be gone already: it is not touched here
    TimeStamp_Reset();
    ReadOnly_Release();
}

void TMainFiler::Set_FileRecentMenu(TWFileRecentMenu2* aMenu)
{
    // The previous menu loses its handlers first, as they capture this filer and would go on
    // opening files in it. The menu is not owned: unlink it with nullptr if it is destroyed while
    // the filer is still in use.
    if (FFileRecentMenu) {
        FFileRecentMenu->OnFileOpen1 = nullptr;
        FFileRecentMenu->OnFolderOpen = nullptr;
    }
    FFileRecentMenu = aMenu;
    if (!aMenu) return;
    aMenu->OnFileOpen1 = [this](void* s, const QString& stored, QString& newName) {
        return OpenDirectProc(s, stored, newName);
    };
    aMenu->OnFolderOpen = [this](void* s, const QString& folder) { FolderRecentProc(s, folder); };
}

int32_t TMainFiler::Ask_SaveOverModified(const QString& aFileName)
{
    const QString question = FileModifiedOnSaveQuestion(aFileName, FProjectFile_TimeStamp);
    if (question.isEmpty()) return 0;
    // OK does not mean overwrite: it leads the callers to a new name (1), while Cancel ends the
    // save (-1). The result 0, with no question asked, lets the save go on.
    return FForm_Main->Ask_Confirm(question) ? 1 : -1;
}

void TMainFiler::Tell_SettingsFolderNotice()
{
    const QString notice = TakeSettingsFolderNotice();
    if (!notice.isEmpty()) FForm_Main->Show_Error(notice);
}

void TMainFiler::PostToHost(uint32_t aMsg, WPARAM aWParam)
{
    // Posting lets the running operation finish before the host reacts, so the handler sees the
    // final file name and flags.
    PostMessage(FForm_Main->MessageTarget(), aMsg, aWParam, 0);
}

// ---------------------------------------------------------------- actions

void TMainFiler::Action_Update(QAction* aAction, bool& aHandled)
{
    // The act pointers may be unset, so a null action would compare equal to one of them and be
    // taken for a real command.
    if (!aAction) return;
    if (FClosing) {
        aAction->setEnabled(false);
        aHandled = true;
        return;
    }
    // The branches below either set this or return with aHandled untouched, which leaves a foreign
    // action to its own handler.
    bool enabled;
    if (aAction == actAbout || aAction == actExplorer || aAction == actSaveAs)
        enabled = true;
    else if (aAction == actExit)
        enabled = FForm_Main->Enable_Exit();
    else if (aAction == actNew || aAction == actOpen)
        enabled = FForm_Main->Enable_New();
    else if (aAction == actSave)
        enabled = NeedsSaving();
    else if (aAction == actPrint)
        enabled = FForm_Main->Enable_Print();
    else
        return;
    aAction->setEnabled(enabled);
    aHandled = true;
}

void TMainFiler::Action_Execute(QAction* aAction, bool& aHandled)
{
    if (!aAction) return;
    if (FClosing) {
        aHandled = true;
        return;
    }
    if (aAction == actAbout)
        ShowAbout(PrgTitle);
    else if (aAction == actExplorer) {
        try {
            ExploreFileFolder(FProjectInitialDir + QLatin1Char('/'));
        } catch (const Exception& e) {
            FForm_Main->Show_Error(e.Message());
        }
    }
    else if (aAction == actExit)
        FForm_Main->Close_Window();
    else if (aAction == actNew)
        Execute_New();
    else if (aAction == actOpen) {
        // Execute_Open does not ask Enable_New itself, unlike Execute_New, so the test is made
        // here.
        if (FForm_Main->Enable_New()) Execute_Open(QString());
    } else if (aAction == actSave)
        Execute_Save();
    else if (aAction == actSaveAs)
        Execute_SaveAs();
    else if (aAction == actPrint)
        FForm_Main->Execute_Print();
    else
        return;
    aHandled = true;
}

// ---------------------------------------------------------------- modified flag

void TMainFiler::SetModified()
{
    if (!FLoading) FModified = true;
}

void TMainFiler::ResetModified(bool aSkip)
{
    // The host goes first and the flag is cleared last, so a hook that marks the project modified
    // while resetting does not leave it set.
    if (!aSkip && FForm_Main) FForm_Main->ResetModified();
    FModified = false;
}

bool TMainFiler::NeedsSaving() { return FModified || FForm_Main->NeedsSaving(); }

// ---------------------------------------------------------------- envelope

void TMainFiler::StreamWriter(TWStreamer& S)
{
    // The envelope carries the program-version string, and the callback supplies the program's own
    // data inside it. Keep_Project builds the same envelope but with the snapshot writer.
    WriteProjectEnvelope(S, FForm_Main->Get_PrincipalVersionStr(),
                         [this](TWStreamer& W) { FForm_Main->Project_StreamWriter(W); });
}

void TMainFiler::StreamReader(TWStreamer& S)
{
    // Three version strings are accepted on reading (current, older layout, former), while
    // StreamWriter writes just the current one, so saving moves an old project to the current
    // form.
    ReadProjectEnvelope(S, FForm_Main->Get_PrincipalVersionStr(), FForm_Main->Get_PrincipalVersionStrOld(),
                        [this](TWStreamer& R, const TFileVersionRec& v) { FForm_Main->Project_StreamReader(R, v); },
                        FForm_Main->Get_PrincipalVersionStrFormer());
}

bool TMainFiler::IsOwnProjectFile(const QString& aFileName)
{
    // Asked first because a foreign project may carry this program's own string and would pass the
    // checks below.
    if (FForm_Main->IsForeignProjectFile(aFileName)) return false;
    if (CheckStreamFileKind(aFileName, FForm_Main->Get_PrincipalVersionStr(), FForm_Main->Get_PrincipalVersionStrOld()))
        return true;
    const QString former = FForm_Main->Get_PrincipalVersionStrFormer();
    // An empty former string means there is none, so no check is made with it.
    return !former.isEmpty() && CheckStreamFileKind(aFileName, former, QString());
}

// ---------------------------------------------------------------- file operations

bool TMainFiler::Query_CanDiscard()
{
    if (!NeedsSaving()) return true;
    return FForm_Main->Query_SaveModified();
}

bool TMainFiler::Execute_New()
{
    // Enable_New is tested before the question, so the user is not asked to save for a command
    // that is not allowed.
    if (!FForm_Main->Enable_New() || !Query_CanDiscard()) return false;
    NewProject();
    return true;
}

void TMainFiler::NewProject()
{
    // This also runs after a failed load, where the flag may still be set and would make
    // SetModified ignore the user's changes.
    FLoading = false;
    TimeStamp_Reset();
    ReadOnly_Release();
    SetFilename(QString(), false);
    FForm_Main->NewProject();
    // Comes last so that what the program's NewProject hook fills in does not count as a change by
    // the user.
    ResetModified(false);
}

bool TMainFiler::Execute_Open(const QString& aPresetName)
{
    TWIFileDialogRequest r;
    r.Save = false;
    r.Title = ResStr(WIStr::SOpenFileTitle);
    r.Filter = FForm_Main->Get_FilterStr(3);
    r.FilterIndex = OpenFilterIndex;
    r.InitialDir = FProjectInitialDir;
    r.FileName = aPresetName;
    // A cancelled dialog is the only case that gives false. True means a file was chosen, even if
    // it was refused or the user then kept the open project.
    if (!ExecuteWIFileDialog(r)) return false;
    OpenFilterIndex = r.FilterIndex;
    const QString name = r.FileName;
    // The window's own files go first, since they would fail the project check. The question about
    // unsaved changes comes only in the branch that replaces the project.
    if (FForm_Main->IsOtherFile(name))
        FForm_Main->Open_OtherFile(name);
    else if (!FUseOtherStreamer && !IsOwnProjectFile(name))
        Open_NoProjectFile(name);   // asked before anything else: the project stays
    else if (Query_CanDiscard())
        OpenFile(name);
    return true;
}

bool TMainFiler::OpenDirect(const QString& aFileName)
{
    // The file is checked before the question, so a missing file does not make the user decide
    // about unsaved changes.
    if (aFileName.isEmpty() || !QFileInfo(aFileName).isFile()) return false;
    if (!Query_CanDiscard()) return false;
    OpenFile(aFileName);
    return true;
}

bool TMainFiler::OpenDirectProc(void* /*aSender*/, const QString& aStoredName, QString& aNewName)
{
    // A stored file that is gone leads to the Open dialog with its bare name filled in:
    // "C:/Old/Hall7.x" proposes "Hall7.x". The menu then gets the name of the project that is open
    // afterwards.
    if (aStoredName.isEmpty() || !QFileInfo(aStoredName).isFile()) {
        const QString preset = aStoredName.isEmpty() ? QString() : QFileInfo(aStoredName).fileName();
        const bool ok = Execute_Open(preset);
        aNewName = ok ? FProjectFilename : QString();
        return ok;
    }
    aNewName = aStoredName;
    if (!FUseOtherStreamer && !IsOwnProjectFile(aStoredName)) {
        Open_NoProjectFile(aStoredName);
        return true;
    }
    if (!Query_CanDiscard()) return false;
    // The result stays true when the file could not be opened; the empty new name is what tells
    // the menu so. False here means that the user kept the open project.
    if (!OpenFile(aStoredName)) aNewName.clear();
    return true;
}

void TMainFiler::FolderRecentProc(void* /*aSender*/, const QString& aFolder)
{
    const QString previous = FProjectInitialDir;
    FProjectInitialDir = aFolder;
    // The chosen folder serves as the dialog's start folder and is put back if the dialog is
    // cancelled. After a successful open, SetFilename has already set the folder of the file.
    if (!Execute_Open(QString())) FProjectInitialDir = previous;
}

bool TMainFiler::DoFileSaveBefore(bool aIsSaveAs)
{
    // Without a handler the save is allowed; a handler stops it by returning false.
    return FOnFileSaveBeforeEvent ? FOnFileSaveBeforeEvent(this, aIsSaveAs) : true;
}

void TMainFiler::DoFileSave(bool aIsSaveAs)
{
    if (FOnFileSaveEvent && !FProjectFilename.isEmpty()) FOnFileSaveEvent(this, FProjectFilename, aIsSaveAs);
}

bool TMainFiler::Execute_Save()
{
    // A project without a name, with another extension or noted as read-only cannot be saved in
    // place. These detours come before DoFileSaveBefore(false), so the handler is asked once, by
    // Execute_SaveAs.
    if (FProjectFilename.isEmpty() || !HasFileExt(FProjectFilename, FForm_Main->Get_DefaultExt()) ||
        FProjectReadOnly_SetByExternal)
        return Execute_SaveAs();
    const QString folder = FolderOf(FProjectFilename);
    if (!QDir(folder).exists()) {
        FForm_Main->Show_Error(Format(ResStr(WIStr::SPathInvalid), {folder}));
        return Execute_SaveAs();
    }
    switch (Ask_SaveOverModified(FProjectFilename)) {
    case -1: return false;
    case 1: return Execute_SaveAs();
    default: break;
    }
    if (!DoFileSaveBefore(false)) return false;
    if (!SaveFile()) return false;
    DoFileSave(false);
    return true;
}

QString TMainFiler::NextFreeName(const QString& aName)
{
    // Counts the digits at the end: "Hall09" has two, is read as 9 and gives "Hall10". The number
    // is written without leading zeros, and the disk is not searched for the new name.
    int32_t digits = 0;
    while (digits < aName.size() && IsDigitChar(aName.at(aName.size() - 1 - digits))) ++digits;
    if (digits == 0) return aName + QLatin1Char('1');
    bool ok = false;
    const qulonglong n = aName.right(digits).toULongLong(&ok);
    // A number too large for 64 bits, or one that would overflow when raised, gets "1" appended
    // like a name without digits.
    if (!ok || n == std::numeric_limits<qulonglong>::max()) return aName + QLatin1Char('1');
    return aName.left(aName.size() - digits) + QString::number(n + 1);
}

bool TMainFiler::Execute_SaveAs()
{
    QString proposed = FProjectFilename.isEmpty() ? QString() : ExtractJustFilename(FProjectFilename);
    // The handler is asked before any dialog appears, so a refusal costs the user no input.
    if (!DoFileSaveBefore(true)) return false;
    if (IsFileReadOnly(FProjectFilename)) {
        if (!FForm_Main->Ask_Confirm(ResStr(WIStr::SReadOnlySaveAs))) return false;
        proposed = NextFreeName(proposed);
    }
    TWIFileDialogRequest r;
    r.Save = true;
    r.Title = ResStr(WIStr::SSaveFileTitle);
    r.Filter = FForm_Main->Get_FilterStr(4);
    r.DefaultExt = FForm_Main->Get_DefaultExt();
    r.InitialDir = FProjectInitialDir;
    r.FileName = proposed;
    if (!ExecuteWIFileDialog(r)) return false;
    // Choosing the project's own file again is an overwrite, so it gets the same check for changes
    // on disk as Execute_Save. Case is ignored in the comparison.
    if (!FProjectFilename.isEmpty() && r.FileName.compare(FProjectFilename, Qt::CaseInsensitive) == 0) {
        switch (Ask_SaveOverModified(r.FileName)) {
        case -1: return false;
        case 1:
            r.FileName.clear();
            if (!ExecuteWIFileDialog(r)) return false;
            break;
        default: break;
        }
    }
    const QString chosen = r.FileName;
    // A name without the project extension is an export by the program: the project keeps its own
    // name, time stamp and modified flag.
    if (!HasFileExt(chosen, r.DefaultExt)) {
        FForm_Main->Save_OtherFile(chosen);
        DoFileSave(true);
        return true;
    }
    // A failed save keeps the project on its previous file.
    const QString previous = FProjectFilename;
    // Set before writing because SaveFile takes its target from FProjectFilename.
    SetFilename(chosen, true);
    if (!SaveFile()) {
        FProjectFilename = previous;
        PostToHost(WM_Filer::Caption, 1);
        return false;
    }
    DoFileSave(true);
    return true;
}

bool TMainFiler::SaveFile()
{
    try {
        {
            // The inner block ends the wait cursor and destroys the stream before the time stamp
            // is read. When an exception is thrown, the cursor is likewise gone before the message
            // appears.
            TWaitCursor wait;
            if (FUseOtherStreamer) {
                FForm_Main->Project_SaveOther(FProjectFilename);
            } else {
                std::unique_ptr<TWStreamer> s = TWStreamer::Create_SaveFile(FProjectFilename);
                StreamWriter(*s);
                s->CloseFile();
            }
        }
        // Taken after the file is closed, so that the program's own write is not mistaken for a
        // change from outside.
        TimeStamp_Set();
        FProjectReadOnly_SetByExternal = false;
        ResetModified(false);
        return true;
    } catch (const Exception& e) {
        // the file that could not be written, and why
        FForm_Main->Show_Error(UnableToSaveText(FProjectFilename + QStringLiteral("\r\n") + e.Message()));
        return false;
    }
}

void TMainFiler::Save_Direct(const QString& aFileName)
{
    // Exceptions go through to the caller. FUseOtherStreamer is not consulted: the copy is written
    // as an envelope stream in either mode.
    std::unique_ptr<TWStreamer> s = TWStreamer::Create_SaveFile(aFileName);
    StreamWriter(*s);
    s->CloseFile();
}

void TMainFiler::BeforeLoadProject()
{
    // Set first, so that SetModified ignores whatever the steps and hooks below change. It stays
    // set until AfterLoadProject, and a caller whose load fails must clear it itself.
    FLoading = true;
    TimeStamp_Reset();
    ReadOnly_Release();
    SetFilename(QString(), false);
    FForm_Main->Project_BeforeLoad();
    ResetModified(false);
}

void TMainFiler::AfterLoadProject()
{
    FForm_Main->Project_AfterLoad();
    ResetModified(false);
    // Cleared last, so that changes made by the Project_AfterLoad hook do not mark the project
    // modified.
    FLoading = false;
}

void TMainFiler::ReadProjectFile(const QString& aFileName, bool& aNewer, bool& aPartial)
{
    // In this mode the program reads the file itself, and the notes on newer or partial data keep
    // the caller's values.
    if (FUseOtherStreamer) {
        FForm_Main->Project_LoadOther(aFileName);
        return;
    }
    std::unique_ptr<TWStreamer> s = TWStreamer::Create_OpenFile(aFileName, true);
    StreamReader(*s);
    aNewer = s->Get_IsNewerStream();
    aPartial = s->Get_IsErrorPartialRead();
}

bool TMainFiler::OpenFile(const QString& aFileName)
{
    if (IsRemoteClientShare(aFileName)) {
        // refused before anything was touched: the open project stays
        FForm_Main->Show_Error(UnableToOpenText(aFileName, Format(ResStr(WIStr::SFilenameNotToUse), {aFileName})));
        return false;
    }
    if (FForm_Main->IsForeignProjectFile(aFileName)) {
        // refused before anything was read: the open project stays
        FForm_Main->Show_Error(UnableToOpenText(aFileName, ResStr(WIStr::SFileVersionError)));
        return false;
    }
    bool newer = false, partial = false;
    // Must come before BeforeLoadProject, which clears the name, time stamp, read-only note and
    // modified flag kept here.
    TKeptProject kept = Keep_Project();
    try {
        TWaitCursor wait;
        BeforeLoadProject();
        ReadProjectFile(aFileName, newer, partial);
        SetFilename(aFileName, false);
        TimeStamp_Set();
        ReadOnly_Check();
        AfterLoadProject();
    } catch (const Exception& e) {
        FLoading = false;
        if (!aFileName.isEmpty()) FProjectInitialDir = FolderOf(aFileName);
        FForm_Main->Show_Error(UnableToOpenText(aFileName, e.Message()));
        // the project that was open comes back as it was
        if (!Restore_Project(kept)) NewProject();
        return false;
    }
    // Posted, so the notice appears once the project is fully open and the wait cursor is gone.
    if (newer) PostToHost(WM_Filer::OpenNotice, 1);
    if (partial) PostToHost(WM_Filer::OpenNotice, 2);
    return true;
}

TMainFiler::TKeptProject TMainFiler::Keep_Project()
{
    TKeptProject k;
    k.FileName = FProjectFilename;
    k.TimeStamp = FProjectFile_TimeStamp;
    k.ReadOnly = FProjectReadOnly_SetByExternal;
    k.Modified = FModified;
    // Without a stream Restore_Project gives false, so in this mode a failed open ends in a new
    // project.
    if (FUseOtherStreamer) return k;
    try {
        k.Stream = TWStreamer::Create_Memory();
        WriteProjectEnvelope(*k.Stream, FForm_Main->Get_PrincipalVersionStr(),
                             [this](TWStreamer& W) { FForm_Main->Project_SnapshotWriter(W); });
    } catch (const Exception&) {
        // A snapshot that fails does not stop the open. The partly written stream is dropped, so
        // it cannot be read back later.
        k.Stream.reset();
    }
    return k;
}

bool TMainFiler::Restore_Project(TKeptProject& aKept)
{
    if (!aKept.Stream) return false;
    try {
        TWaitCursor wait;
        BeforeLoadProject();
        aKept.Stream->Reset();
        StreamReader(*aKept.Stream);
        // the file name stays where it was, also in the recent files
        FProjectFilename = aKept.FileName;
        // These values are set after BeforeLoadProject has cleared them. The time stamp is the old
        // one, not a fresh one, so a change on disk made meanwhile is still noticed.
        FProjectFile_TimeStamp = aKept.TimeStamp;
        FProjectReadOnly_SetByExternal = aKept.ReadOnly;
        AfterLoadProject();
    } catch (const Exception&) {
        FLoading = false;
        return false;
    }
    // Posted by hand because the name was set without SetFilename, which otherwise does it.
    PostToHost(WM_Filer::Caption, 1);
    // after the window's own report that the project read is unchanged
    if (aKept.Modified) PostToHost(WM_Filer::Modified, 0);
    return true;
}

void TMainFiler::Open_NoProjectFile(const QString& aFileName)
{
    if (FForm_Main->IsOtherFile(aFileName)) {
        FForm_Main->Open_OtherFile(aFileName);
        return;
    }
    const QFileInfo info(aFileName);
    // The reason starts as the general one and is made more exact below: a file of 0 bytes is
    // called empty, and one with this program's string in its first 512 bytes is called damaged.
    QString reason = ResStr(WIStr::SFileVersionError);
    if (info.isFile() && info.size() == 0) {
        reason = ResStr(WIStr::SFileEmpty);
    } else if (!FForm_Main->IsForeignProjectFile(aFileName)) {
        // a file that names this program at its start but cannot be read
        // through is one of its projects, cut short or damaged
        QFile f(aFileName);
        const QByteArray start = f.open(QIODevice::ReadOnly) ? f.read(512) : QByteArray();
        const QByteArray own = FForm_Main->Get_PrincipalVersionStr().toUtf8();
        if (!own.isEmpty() && start.contains(own)) reason = ResStr(WIStr::SFileDamaged);
    }
    FForm_Main->Show_Error(UnableToOpenText(aFileName, reason));
}

bool TMainFiler::OpenFileAsCopy(const QString& aFileName)
{
    try {
        TWaitCursor wait;
        // No copy is kept here, so a failure ends in a new project. SetFilename is not called
        // after reading, which is what leaves the project untitled.
        BeforeLoadProject();
        bool newer = false, partial = false;
        const bool other = FUseOtherStreamer;
        FUseOtherStreamer = false; // a copy is always read as a stream
        try {
            ReadProjectFile(aFileName, newer, partial);
        } catch (...) {
            // The mode must be put back on both ways out, or later saves would use the wrong
            // writer.
            FUseOtherStreamer = other;
            throw;
        }
        FUseOtherStreamer = other;
        AfterLoadProject();
        return true;
    } catch (const Exception&) {
        FLoading = false;
        NewProject();
        return false;
    }
}

void TMainFiler::SetFilename(const QString& aFileName, bool aIsSaveAs)
{
    // Compared before the name is overwritten. Saving "A.x" as "a.x" posts 1, while saving it as
    // "B.x", or saving an untitled project for the first time, posts 2.
    const bool renamed = aIsSaveAs && aFileName.compare(FProjectFilename, Qt::CaseInsensitive) != 0;
    FProjectFilename = aFileName;
    // An empty name leaves the start folder, the caption and the recent files alone, so a caller
    // that wants "(new)" in the caption must post it or call the host's NewProject.
    if (aFileName.isEmpty()) return;
    FProjectInitialDir = FolderOf(aFileName);
    PostToHost(WM_Filer::Caption, renamed ? 2 : 1);
    if (FFileRecentMenu) FFileRecentMenu->FileChanged1(aFileName, aFileName);
}

// ---------------------------------------------------------------- file on disk

void TMainFiler::TimeStamp_Set() { FProjectFile_TimeStamp = GetFileDateTime(FProjectFilename); }

void TMainFiler::TimeStamp_Reset() { FProjectFile_TimeStamp = 0; }

void TMainFiler::Application_Activate()
{
    if (FInActivate || FLoading || FClosing || FProjectFilename.isEmpty()) return;
    // Closing the question can activate the application again; the flag keeps that from asking a
    // second time. It is cleared on the exception path too, or the check would stay off.
    FInActivate = true;
    try {
        const QString question = FileModifiedOnReloadQuestion(FProjectFilename, FProjectFile_TimeStamp);
        if (!question.isEmpty() && FForm_Main->Ask_Confirm(question)) OpenFile(FProjectFilename);
    } catch (...) {
        FInActivate = false;
        throw;
    }
    FInActivate = false;
}

void TMainFiler::ReadOnly_Check()
{
    if (FProjectFilename.isEmpty()) return;
    FProjectReadOnly_SetByExternal = IsFileReadOnly(FProjectFilename);
    // Posted rather than shown, so the dialog does not open in the middle of the load in OpenFile.
    if (FProjectReadOnly_SetByExternal) PostMsgToMainForm(WM_Filer::ReadOnlyQuery, 0, 0);
}

void TMainFiler::ReadOnly_Query()
{
    bool remove = false;
    // Dropping the note lets Execute_Save write to the file in place again instead of going to
    // Save As.
    if (ShowReadOnlyQuery(FProjectFilename, remove) && remove) ReadOnly_Release();
}

void TMainFiler::ReadOnly_Release() { FProjectReadOnly_SetByExternal = false; }

// ---------------------------------------------------------------- start and end

QString TMainFiler::RunningVersionStr()
{
    TVersionControlRecord rec;
    return GetFileVersionRec(rec, QString()) ? VersionRecToStr(rec, false) : QString();
}

bool TMainFiler::IsCloneTempFile(const QString& aFileName)
{
    const QFileInfo fi(aFileName);
    if (!fi.isFile() || !fi.fileName().startsWith(QLatin1Char('~'))) return false;
    // Canonical paths compare the real folders with links resolved. The file must lie directly in
    // the temporary folder: "~a.x" in a subfolder gives false, as does a temporary folder that
    // cannot be resolved.
    const QString temp = QFileInfo(TempFolderPath()).canonicalFilePath();
    return !temp.isEmpty() && fi.canonicalPath() == temp;
}

void TMainFiler::Startup()
{
    try {
        ReadSettings();
    } catch (const Exception& e) {
        // Told here so that the notice comes before the error. A failed read does not stop the
        // start: the hooks, the new project and the start file follow.
        Tell_SettingsFolderNotice();
        FForm_Main->Show_Error(e.Message());
    }
    Tell_SettingsFolderNotice();
    FForm_Main->Settings_AfterRead1();
    FForm_Main->Settings_AfterRead2();
    NewProject();
    OpenStartupFile();
    PostToHost(WM_Filer::StartupDone, 0);
}

void TMainFiler::ReadSettings()
{
    const QString section = ResStr(WIStr::SProgramSection);
    const QString version = RunningVersionStr();
    std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    // WriteSettings stores the version at shutdown, so after a change of version the first start
    // erases the hint section, and later starts keep it.
    if (ini->ReadString(section, ResStr(WIStr::SKeyPrgVersion), QString()).compare(version, Qt::CaseInsensitive) != 0)
        ini->EraseSection(ResStr(WIStr::SHintFormsSection));
    FProjectInitialDir = ini->ReadString(section, ResStr(WIStr::SKeyInitialDir), GetMyDocumentsFolder());
    if (FFileRecentMenu) FFileRecentMenu->ReadFromIniFile(ini.get());
    FChildsMaximized = ini->ReadBool(section, ResStr(WIStr::SKeyChildsMaximized), FChildsMaximized);
    ReadGraphIniSettings(*ini);
    FForm_Main->Settings_Read(*ini);
    ini->UpdateFile();
}

void TMainFiler::OpenStartupFile()
{
    const QStringList params = ProgramParams();
    if (params.isEmpty()) {
        const QString name = FForm_Main->Get_DefaultFilename();
        if (name.isEmpty() || !QFileInfo(name).isFile()) return;
        // Opening moves the start folder to that of the opened file; the user's own folder is put
        // back at the end.
        const QString folder = FProjectInitialDir;
        if (OpenFile(name)) FForm_Main->Project_AfterOpenDefault();
        // Runs whether or not the file opened, and after Project_AfterOpenDefault, so what that
        // hook takes over does not count as a change.
        ResetModified(false);
        // the default project stays untitled: Save goes to Save As
        SetFilename(QString(), false);
        TimeStamp_Reset();
        ReadOnly_Release();
        // Needed because SetFilename posts no caption for an empty name.
        PostToHost(WM_Filer::Caption, 0);
        FProjectInitialDir = folder;
        return;
    }
    if (IsComServerStart()) return;
    const QString name = params[0];
    if (!IsOwnProjectFile(name)) {
        // not opened, and said so
        if (QFileInfo::exists(name)) Open_NoProjectFile(name);
        return;
    }
    const QString folder = FProjectInitialDir;
    if (params.size() > 1 && params[1] == ResStr(WIStr::SDeleteAfterOpen)) {
        // only the clone command's own temporary file goes, and only once it was read
        if (OpenFileAsCopy(name) && IsCloneTempFile(name)) QFile::remove(name);
    } else {
        OpenFile(name);
    }
    ResetModified(false);
    // A file given on the command line does not change the folder where the user's dialogs start.
    FProjectInitialDir = folder;
}

bool TMainFiler::CloseQuery()
{
    // A repeated close request neither asks again nor writes the settings twice.
    if (FClosing) return true;
    if (!Query_CanDiscard()) return false;
    Shutdown();
    return true;
}

void TMainFiler::Shutdown()
{
    // Set before writing, so the actions are off even if the settings cannot be written. Such a
    // failure is told but does not stop the close.
    FClosing = true;
    try {
        WriteSettings();
    } catch (const Exception& e) {
        Tell_SettingsFolderNotice();
        FForm_Main->Show_Error(e.Message());
    }
    Tell_SettingsFolderNotice();
}

void TMainFiler::WriteSettings()
{
    // Section and keys must match those in ReadSettings, or the values are not found at the next
    // start.
    const QString section = ResStr(WIStr::SProgramSection);
    std::unique_ptr<TIniFile> ini = CreatePrgIniFile();
    ini->WriteString(section, ResStr(WIStr::SKeyInitialDir), FProjectInitialDir);
    ini->WriteBool(section, ResStr(WIStr::SKeyChildsMaximized), FChildsMaximized);
    ini->WriteString(section, ResStr(WIStr::SKeyPrgVersion), RunningVersionStr());
    if (FFileRecentMenu) FFileRecentMenu->WriteToIniFile(ini.get());
    FForm_Main->Settings_Write(*ini);
    ini->UpdateFile();
}
