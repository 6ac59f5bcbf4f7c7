/*
 * Keeps two lists of file names and one of folders, and mirrors them into a menu reached through a
 * sink. A click comes back as a kind and a list index, is passed to the matching handler, and for
 * a file its outcome goes through FileChanged, which reorders the list, trims and rebuilds the
 * menu. Since menu items hold bare indices, a change to a list has to be followed by BuildMenu, or
 * clicks would pick the wrong entry. The ini methods save and load the same three lists.
 */
#include "WI_RecentMenu2.h"

#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QFileInfo>

#include <memory>

namespace {

int32_t IndexOfText(const QStringList& aList, const QString& aName)
{
    for (int32_t i = 0; i < aList.size(); ++i)
        if (aList[i].compare(aName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void MoveToTop(QStringList& aList, int32_t aIndex)
{
    // Index 0 is already on top, and -1 from a failed search is ignored as well.
    if (aIndex > 0) aList.move(aIndex, 0);
}

// Drops entries from the end, where the oldest are. The maximum must not be negative, which the
// setters ensure by clamping to 0.
void Trim(QStringList& aList, int32_t aMax)
{
    while (aList.size() > aMax) aList.removeLast();
}

inline bool IsFolderDelimiter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':');
}

/// The folder part of a name with its trailing delimiter ("C:\A\x" gives "C:\A\").
QString FolderPart(const QString& aFileName)
{
    int32_t i = aFileName.size() - 1;
    while (i >= 0 && !IsFolderDelimiter(aFileName.at(i))) --i;
    // Without a delimiter i ends at -1, so the result is empty.
    return aFileName.left(i + 1);
}

/// The section of a list: the stem with its number behind it.
QString SectionOf(const QString& aStem, int aList)
{
    return aStem + QString::number(aList);
}

} // namespace

TWFileRecentMenu2::TWFileRecentMenu2() : FIniFilenameGroups(ResStr(WIStr::SRecentFiles)) {}

void TWFileRecentMenu2::Set_Sink(TWRecentMenuSink* aSink)
{
    if (FSink == aSink) return;
    // The old menu is emptied before the switch, because BuildMenu reaches only the new one.
    if (FSink && FSink->Has_Menu()) FSink->Clear_Items();
    FSink = aSink;
    BuildMenu();
}

void TWFileRecentMenu2::Set_Enabled(bool aEnabled)
{
    if (FEnabled == aEnabled) return;
    FEnabled = aEnabled;
    // Existing items are switched in place; later ones get the flag from BuildMenu.
    if (HasMenu()) FSink->Set_ItemsEnabled(aEnabled);
}

void TWFileRecentMenu2::ShowOpenFiles(bool aShow)
{
    if (FShowOpenFiles == aShow) return;
    FShowOpenFiles = aShow;
    BuildMenu();
}

QString TWFileRecentMenu2::RecentFolderOf(const QString& aFileName)
{
    const QString folder = FolderPart(aFileName);
    QString stripped = folder;
    // The trailing delimiter has to go first, or FolderPart would return the same folder again.
    // "C:\A\B\x" gives "C:\A\B\", then "C:\A\B", then "C:\A\".
    if (!stripped.isEmpty() && (stripped.back() == QLatin1Char('/') || stripped.back() == QLatin1Char('\\')))
        stripped.chop(1);
    if (stripped.isEmpty() || stripped.back() == QLatin1Char(':')) return folder; // a root
    const QString parent = FolderPart(stripped);
    // A relative name such as "A\x" has no parent part, so its own folder "A\" is used.
    return parent.isEmpty() ? folder : parent;
}

void TWFileRecentMenu2::NoteFolder(const QString& aFileName)
{
    const QString folder = RecentFolderOf(aFileName);
    // A bare file name has no folder and leaves the list alone.
    if (folder.isEmpty()) return;
    const int32_t i = IndexOfText(FFolders, folder);
    if (i >= 0)
        MoveToTop(FFolders, i);
    else
        FFolders.prepend(folder);
}

void TWFileRecentMenu2::FileChanged(QStringList& aList, const QString& aStoredName, const QString& aNewName,
                                    bool aNoteFolder)
{
    if (!HasMenu() || aStoredName.isEmpty()) return;
    FSink->Clear_Items();
    const int32_t i = IndexOfText(aList, aStoredName);
    // The comparison ignores case, so a name differing only in case counts as the same file, and
    // an entry already listed keeps its stored spelling.
    if (aStoredName.compare(aNewName, Qt::CaseInsensitive) == 0) {
        if (i < 0)
            aList.prepend(aNewName);
        else
            MoveToTop(aList, i);
        if (aNoteFolder) NoteFolder(aNewName);
    } else if (aNewName.isEmpty()) {
        if (i >= 0) aList.removeAt(i);
    } else {
        if (i < 0) {
            aList.prepend(aNewName);
        } else {
            // A renamed file keeps a single entry: the old one moves up and is then overwritten.
            // With A, B, C, renaming B to D gives D, A, C.
            MoveToTop(aList, i);
            aList[0] = aNewName;
        }
        if (aNoteFolder) NoteFolder(aNewName);
    }
    TrimLists();
    BuildMenu();
}

void TWFileRecentMenu2::FileChanged1(const QString& aStoredName, const QString& aNewName)
{
    FileChanged(FFilenames1, aStoredName, aNewName, true);
}

void TWFileRecentMenu2::FileChanged2(const QString& aStoredName, const QString& aNewName)
{
    FileChanged(FFilenames2, aStoredName, aNewName, false);
}

void TWFileRecentMenu2::RemoveNonExistingFiles()
{
    // Walking backwards keeps the indices still to be visited valid after a removal. Folders are
    // not checked.
    for (QStringList* list : {&FFilenames1, &FFilenames2})
        for (int32_t i = list->size() - 1; i >= 0; --i)
            if (!QFileInfo((*list)[i]).isFile()) list->removeAt(i);
    TrimLists();
    BuildMenu();
}

// The setters only store a new maximum; lists already longer are cut when this next runs.
void TWFileRecentMenu2::TrimLists()
{
    Trim(FFilenames1, FNumFiles1);
    Trim(FFilenames2, FNumFiles2);
    Trim(FFolders, FNumFolders);
}

void TWFileRecentMenu2::BuildMenu()
{
    if (!HasMenu()) return;
    FSink->Clear_Items();
    // Captions may be shortened, so the index, not the text, identifies the entry.
    for (int32_t i = 0; i < FFilenames1.size(); ++i)
        FSink->Add_Item(ShortenPath(FFilenames1[i]), rek_File1, i, FEnabled);
    if (!FFilenames2.isEmpty()) {
        FSink->Add_Separator();
        for (int32_t i = 0; i < FFilenames2.size(); ++i)
            FSink->Add_Item(ShortenPath(FFilenames2[i]), rek_File2, i, FEnabled);
    }
    if (!FFolders.isEmpty()) {
        FSink->Add_Separator();
        for (int32_t i = 0; i < FFolders.size(); ++i) FSink->Add_Item(FFolders[i], rek_Folder, i, FEnabled);
    }
    if (FShowOpenFiles) {
        FSink->Add_Separator();
        FSink->Add_Item(ResStr(WIStr::SOpenFiles), rek_OpenFiles, 0, FEnabled);
    }
}

bool TWFileRecentMenu2::QueryAllowed()
{
    if (!FOnFileOpenQuery) return true;
    // Once a query handler is set, opening is refused unless the handler sets this to true.
    bool allowed = false;
    FOnFileOpenQuery(this, allowed);
    return allowed;
}

void TWFileRecentMenu2::Click(TRecentEntryKinds aKind, int32_t aIndex)
{
    switch (aKind) {
    case rek_File1:
    case rek_File2: {
        if (!QueryAllowed()) return;
        const bool first = aKind == rek_File1;
        const QStringList& list = first ? FFilenames1 : FFilenames2;
        const TOnFileOpenEvent& open = first ? OnFileOpen1 : OnFileOpen2;
        if (aIndex < 0 || aIndex >= list.size()) return;
        // A copy, not a reference, because FileChanged moves or removes this very entry while
        // still using the name.
        const QString entry = list[aIndex];
        if (entry.isEmpty() || !open) return;
        QString newName;
        // On success the returned name updates the list. An empty name drops the entry whatever
        // the result, while failure with a name leaves the list as it was.
        if (open(this, entry, newName) || newName.isEmpty()) {
            if (first)
                FileChanged1(entry, newName);
            else
                FileChanged2(entry, newName);
        }
        break;
    }
    case rek_Folder:
        // Opening a folder asks no permission and does not reorder the list.
        if (aIndex >= 0 && aIndex < FFolders.size() && OnFolderOpen) OnFolderOpen(this, FFolders[aIndex]);
        break;
    case rek_OpenFiles:
        // The empty name tells the handler that no entry was chosen. Its result is ignored, so a
        // file opened this way enters list 1 only through a separate FileChanged1 call.
        if (QueryAllowed() && OnFileOpen1) {
            QString newName;
            (void)OnFileOpen1(this, QString(), newName);
        }
        break;
    }
}

void TWFileRecentMenu2::WriteToIniFile(TIniFile* aIni)
{
    std::unique_ptr<TIniFile> own;
    if (!aIni) {
        own = CreatePrgIniFile();
        aIni = own.get();
    }
    const QStringList* lists[3] = {&FFilenames1, &FFilenames2, &FFolders};
    for (int k = 0; k < 3; ++k) {
        const QString section = SectionOf(FIniFilenameGroups, k + 1);
        // Erasing first removes leftover keys: after a list shrinks from five entries to three,
        // "C3" and "C4" would otherwise be read back.
        aIni->EraseSection(section);
        for (int32_t i = 0; i < lists[k]->size(); ++i)
            aIni->WriteString(section, Format(ResStr(WIStr::SRecentKeyPattern), {i}), (*lists[k])[i]);
    }
    // Only an ini object opened here is updated; a caller who passes one in must do that itself.
    if (own) own->UpdateFile();
}

void TWFileRecentMenu2::ReadFromIniFile(TIniFile* aIni)
{
    try {
        std::unique_ptr<TIniFile> own;
        if (!aIni) {
            own = CreatePrgIniFile();
            aIni = own.get();
        }
        // The order must match WriteToIniFile, since the position alone decides the section
        // number.
        QStringList* lists[3] = {&FFilenames1, &FFilenames2, &FFolders};
        for (int k = 0; k < 3; ++k) IniReadSectionValues(*aIni, SectionOf(FIniFilenameGroups, k + 1), *lists[k]);
    } catch (const Exception&) {
        // the lists keep what was read
    }
    // Done outside the try block, so lists read only in part are still trimmed and shown.
    TrimLists();
    BuildMenu();
}
