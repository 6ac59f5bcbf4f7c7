#pragma once

// The recent-files menu of a main window: two lists of recently used files
// and one of their folders, newest first, kept in the program's ini file and
// shown as entries of a menu. The lists and their rules live here; the menu
// that shows the entries is reached through TWRecentMenuSink, which the
// windows layer implements over a real menu (InterfaceWidgets:
// TWRecentMenuQtSink).

#include "Platform/IniFile.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>

/// What an entry of the menu stands for.
enum TRecentEntryKinds : uint32_t { rek_File1, rek_File2, rek_Folder, rek_OpenFiles };

/// The menu that shows the entries. Every item it adds for the component is
/// marked as the component's, so that Clear_Items removes those and leaves
/// the window's own items in place.
class TWRecentMenuSink
{
public:
    virtual ~TWRecentMenuSink() = default;
    /// A menu (or popup menu) is linked and still exists.
    virtual bool Has_Menu() const = 0;
    virtual void Clear_Items() = 0;
    /// An entry; clicking it is reported back through TWFileRecentMenu2::Click
    /// with the kind and the index in its list.
    virtual void Add_Item(const QString& aCaption, TRecentEntryKinds aKind, int32_t aIndex, bool aEnabled) = 0;
    virtual void Add_Separator() = 0;
    virtual void Set_ItemsEnabled(bool aEnabled) = 0;
};

class TWFileRecentMenu2
{
public:
    /// The tag every menu item of the component carries.
    static constexpr int32_t ItemTag = 12345;

    TWFileRecentMenu2();

    /// The menu that shows the entries (not owned; nullptr unlinks). The
    /// entries are shown at once.
    void Set_Sink(TWRecentMenuSink* aSink);
    TWRecentMenuSink* Get_Sink() const { return FSink; }
    bool HasMenu() const { return FSink && FSink->Has_Menu(); }

    int32_t Get_NumFiles1() const { return FNumFiles1; }
    void Set_NumFiles1(int32_t n) { FNumFiles1 = n < 0 ? 0 : n; }
    int32_t Get_NumFiles2() const { return FNumFiles2; }
    void Set_NumFiles2(int32_t n) { FNumFiles2 = n < 0 ? 0 : n; }
    int32_t Get_NumFolders() const { return FNumFolders; }
    void Set_NumFolders(int32_t n) { FNumFolders = n < 0 ? 0 : n; }
    bool Get_Enabled() const { return FEnabled; }
    /// Enables or disables every entry of a linked menu when the value changes.
    void Set_Enabled(bool aEnabled);
    bool Get_ShowOpenFiles() const { return FShowOpenFiles; }
    /// Appends an "Open files..." entry to the menu.
    void ShowOpenFiles(bool aShow);
    const QString& Get_IniFilenameGroups() const { return FIniFilenameGroups; }
    void Set_IniFilenameGroups(const QString& aStem) { FIniFilenameGroups = aStem; }

    const QStringList& Get_Filenames1() const { return FFilenames1; }
    const QStringList& Get_Filenames2() const { return FFilenames2; }
    const QStringList& Get_Folders() const { return FFolders; }

    TOnFileOpenEvent OnFileOpen1;
    TOnFileOpenEvent OnFileOpen2;
    TOnFolderOpenEvent OnFolderOpen;
    void Set_OnFileOpenQuery(TNotifyCheckEvent aHandler) { FOnFileOpenQuery = std::move(aHandler); }

    /// Writes the three lists to the sections of the stem with 1, 2 and 3
    /// appended, keys "C0", "C1", ... newest first. Without an ini object the
    /// program's ini file is opened for it.
    void WriteToIniFile(TIniFile* aIni);
    /// Appends the entries of the three sections (in file order) to the
    /// lists, trims them to their maxima and shows them; a failure keeps
    /// what was read.
    void ReadFromIniFile(TIniFile* aIni);

    /// Reports a file to list 1: equal names move the entry to the top (or
    /// add it there), an empty new name drops the stored one, another name
    /// replaces it at the top. Nothing happens without a linked menu or with
    /// an empty stored name.
    void FileChanged1(const QString& aStoredName, const QString& aNewName);
    /// The same for list 2 (no folder is noted).
    void FileChanged2(const QString& aStoredName, const QString& aNewName);
    /// Drops the entries of both file lists whose files do not exist.
    void RemoveNonExistingFiles();

    /// A click on an entry of the menu.
    void Click(TRecentEntryKinds aKind, int32_t aIndex);
    /// Shows the entries in the linked menu again (after its target changed).
    void BuildMenu();

    /// The folder a file leaves in the folder list: the parent of its folder,
    /// or the folder itself when that is a root ("C:\A\B\x" gives "C:\A\",
    /// "C:\x" gives "C:\", "/home/x" gives "/").
    static QString RecentFolderOf(const QString& aFileName);

private:
    void FileChanged(QStringList& aList, const QString& aStoredName, const QString& aNewName, bool aNoteFolder);
    void NoteFolder(const QString& aFileName);
    void TrimLists();
    bool QueryAllowed();

    QStringList FFolders;
    QStringList FFilenames1;
    QStringList FFilenames2;
    TWRecentMenuSink* FSink = nullptr;
    TNotifyCheckEvent FOnFileOpenQuery;
    int32_t FNumFiles1 = 5;
    int32_t FNumFiles2 = 5;
    int32_t FNumFolders = 5;
    bool FEnabled = true;
    bool FShowOpenFiles = false;
    QString FIniFilenameGroups;
};
