#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

// Opening documents and addresses with the desktop's programs. Only
// documents (existing plain files that are not programs or scripts) and
// http(s) addresses are opened; programs are started by the code that means
// to start them, never through this door.

enum TShellOpenCheck : uint32_t {
    sho_Ok,
    sho_Empty,      ///< nothing named
    sho_NotFound,   ///< no such file
    sho_Folder,     ///< a folder (see ShellExploreFolder)
    sho_Executable, ///< a program, script or launcher
    sho_Scheme      ///< an address of another kind than http or https
};

/// Judges what ShellOpenDocument would do with the trimmed target; url
/// receives the address that would be opened.
TShellOpenCheck CheckShellOpenTarget(const QString& target, QUrl& url);
/// Opens a document or an http(s) address; false when it is refused or the
/// desktop cannot open it.
bool ShellOpenDocument(const QString& target);
/// Shows an existing folder in the desktop's file manager.
bool ShellExploreFolder(const QString& folder);

/// The function that hands an address to the desktop (default:
/// QDesktopServices::openUrl). Tests install their own; an empty function
/// restores the default.
using TOpenUrlHook = std::function<bool(const QUrl&)>;
void SetOpenUrlHook(TOpenUrlHook hook);
