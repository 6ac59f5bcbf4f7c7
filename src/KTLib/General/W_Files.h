#pragma once

// File helpers of the general library.

#include "Exception.h"
#include "Object.h"
#include "Stream.h"
#include "W_Utils.h"

#include <QString>
#include <cstdint>

// ---------------------------------------------------------------- names, folders, files, command line, prompts
//
// Paths use "/" as separator; the helpers also take "\" (the separator of
// the Windows paths that older files hold) wherever they look for the folder
// part of a name, and JoinPath turns it into "/".

#include <QStringList>
#include <initializer_list>

class QMimeData;

/// Folder and relative path joined with exactly one separator; "\" becomes
/// "/" in both; an empty folder gives the relative path.
QString JoinPath(const QString& folder, const QString& relPath);
/// The name without folder and without the text from its last "." on
/// ("C:\a\b.c.d" gives "b.c"); a name that begins with its only "." gives "".
QString ExtractJustFilename(const QString& fileName);
/// The extension in lower case without the dot; empty without one.
QString GetFileExtLower(const QString& fileName);
bool HasFileExt(const QString& fileName, const QString& ext);
bool HasFileExtIn(const QString& fileName, std::initializer_list<QString> exts);
bool HasFileExtIn(const QString& fileName, const QStringList& exts);
/// "pic" with "png" or ".png" gives "pic.png"; a name ending with "." comes
/// back unchanged; an empty extension leaves a trailing dot.
QString SetFileExt(const QString& fileName, const QString& ext);
QString SlashToBackslash(const QString& path);
QString BackslashToSlash(const QString& path);
/// A display form keeping the root, the last folder and the name:
/// "/home/me/Documents/proj/file.ext" gives "/../proj/file.ext".
QString ShortenPath(const QString& path);

/// The folder of the running program, with a trailing "/".
QString GetExeFolder();
/// A shell folder (CSIDL number, see FileSystem.h) with a trailing "/"; with
/// create a missing folder is created. Raises EOSError on failure.
QString GetSpecialFolder(int csidl, bool create);
/// The settings folder: the user's configuration folder (XDG) joined with
/// PrgMakerName, with a trailing "/", created when missing. When it cannot
/// be created, a private folder in the temporary folder is used instead and
/// the user is told so once; when that fails too, raises an Exception that
/// says so (settings are never dropped silently).
QString GetAppDataFolder();
/// The user's documents folder with a trailing "/", or "" on any failure.
QString GetMyDocumentsFolder();
/// A new, empty, uniquely named file in the temporary folder whose name
/// begins with the first three characters of the prefix. Raises EInOutError.
QString NewTempFileName(const QString& prefix);
/// Appends, for every plain file of the search folder with that extension
/// (ignoring case; hidden files, folders and special files skipped), the
/// file's name joined to the result folder. The order is the file system's.
void ListFilesByExt(const QString& searchFolder, const QString& resultFolder, const QString& ext, QStringList& list);
/// Appends the local file of every dropped item that exists as a file (the
/// list is not cleared first) and returns whether the list is not empty.
/// The drop data belong to the drop event; keep is accepted for the callers'
/// sake. A null drop only returns whether the list is not empty.
bool DropFilesToList(const QMimeData* drop, QStringList& list, bool keep);
/// Shows the file's folder in the file manager; on failure an error box
/// "Could not invoke File-Explorer at folder ..." tells so.
void ExploreFileFolder(const QString& fileName);
/// Whether the file exists and its beginning is mostly text (see
/// IsMostlyTextStream); never raises.
bool IsTextFile(const QString& fileName, bool strict);
/// Looks at up to 1024 bytes from the stream's position: false for none or
/// for a first byte 0; else true when more than 70 % of them are tab, line
/// feed, carriage return or 32..127 (not strict: 32..255).
bool IsMostlyTextStream(TStream& stream, bool strict);
/// The whole file decoded as UTF-8 (a byte-order mark stays as its
/// character). Raises EFOpenError when it cannot be opened, EInOutError when
/// it cannot be read or is larger than MaxReadFileSize.
QString ReadFileUTF8(const QString& fileName);
constexpr int64_t MaxReadFileSize = int64_t(512) * 1024 * 1024;
/// The size of the file, or of the first file matching a pattern such as
/// "/data/*.xml"; 0 when none.
int64_t GetFileSize64(const QString& pathOrPattern);
/// The last-write time in local time as a packed DOS date-time (date in the
/// high 16 bits, time in the low 16 bits); -1 for a missing file or a folder.
int32_t GetFileDosDate(const QString& fileName);
/// The last-write time (days since 30 December 1899, local time), 0 for a
/// missing file or a folder: the time stamp that the modification checks
/// below compare with.
double GetFileDateTime(const QString& fileName);
/// The file exists and its owner may not write it.
bool IsFileReadOnly(const QString& fileName);
/// Gives the owner write permission; returns IsFileReadOnly afterwards.
bool ClearFileReadOnly(const QString& fileName);
/// Takes write permission from everyone; returns IsFileReadOnly afterwards.
bool SetFileReadOnly(const QString& fileName);
/// The drive kind of the file (TDriveKind numbers: 0 unknown, 1 no root,
/// 2 removable, 3 fixed, 4 network, 5 optical, 6 RAM disk).
int32_t GetFileDriveType(const QString& fileName);
bool IsFileOnFixedOrNetDrive(const QString& fileName);
bool IsPrgOnFixedDrive();

/// A command-line parameter is the switch after "-" or "/", ignoring case.
bool HasCmdLineSwitch(const QString& sw);
/// 1 for "AUTOMATION" or "EMBEDDING", 2 for "REGSERVER", 3 for "UNREGSERVER", else 0.
int GetComServerSwitch();
/// A start as a component server: no file named on the command line is opened.
bool IsComServerStart();

/// "Save project?  To file: ..." with the file's name without folder, or
/// "(new file)" for an empty name.
QString SaveProjectQueryText(const QString& fileName);
/// Warning box with Yes, No and Cancel; the modal result.
int32_t MsgDlgSaveProject(const QString& fileName);
void MsgDlgUnableToOpen(const QString& fileName, const QString& errorMessage);
void MsgDlgUnableToSave(const QString& fileName);
/// Before saving over a file that changed on disk since it was loaded (at
/// time t, see GetFileDateTime): 0 no conflict, 1 OK (choose a new name),
/// -1 Cancel. Only files on fixed or network drives are checked.
int CheckFileModifiedOnSave(const QString& fileName, double t);
/// When the file changed on disk since it was loaded: true when the user
/// chose to reload it.
bool CheckFileModifiedOnReload(const QString& fileName, double t);
