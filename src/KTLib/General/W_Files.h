#pragma once

// File helpers of the general library.

#include "Platform/Exception.h"
#include "Platform/Object.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class QMimeData;
class TStream;

// ---------------------------------------------------------------- stream primitives
//
// Byte-level forms used by the block stream (W_Stream.h). All numbers are
// little-endian. A string is a signed 32-bit byte count followed by that many
// bytes of UTF-8; an array is a signed 32-bit element count, a signed 32-bit
// element size and the elements.
//
// Readers take the number of bytes they may consume (`Avail`; a negative value
// means "up to the end of the stream"). A stored length or count that does not
// fit into these bytes is never allocated: it raises the broken-stream error.

/// A file of another program, or of a newer version, than its reader expects.
class EFileVersion : public Exception
{
public:
    explicit EFileVersion(const QString& message) : Exception(message) {}
};

/// Raises the broken-stream error (EStreamError with the library's text).
[[noreturn]] void RaiseBrokenStream();

/// Block versions outside -1 ... 1000 mark a broken stream.
void CheckStreamVersion(int32_t Version);

void WriteStringToStream(TStream& S, const QString& Value);
/// Reads a string of at most `MaxLen` bytes (1,000,000 when 0, unlimited when
/// negative). A stored length above the limit, or beyond `Avail`, raises the
/// broken-stream error, or when `Tolerant` gives the empty string without
/// consuming the bytes. A length of 0 or less gives the empty string.
QString ReadStringFromStream(TStream& S, int32_t MaxLen, bool Tolerant, int64_t Avail = -1);
/// Skips a stored string (limits as ReadStringFromStream, never tolerant).
void SkipStringInStream(TStream& S, int32_t MaxLen = 0, int64_t Avail = -1);
/// A short string is stored as a string.
void WriteShortStringToStream(TStream& S, const QString& Value);
/// Reads a string and keeps at most `MaxLen` characters of it (255 when 0).
QString ReadShortStringFromStream(TStream& S, int32_t MaxLen, int64_t Avail = -1);

void WriteIntegerVectorToStream(TStream& S, const TIntegerVector& V);
void WriteZahlVectorToStream(TStream& S, const TZahlVector& V);
void WriteComplexVectorToStream(TStream& S, const TComplexVector& V);
void Write3VectorVectorToStream(TStream& S, const T3VectorVector& V);
/// Array readers: a negative count, an element size other than the element's
/// own, or more elements than `Avail` holds raise the broken-stream error.
void ReadIntegerVectorFromStream(TStream& S, TIntegerVector& V, int64_t Avail = -1);
void ReadZahlVectorFromStream(TStream& S, TZahlVector& V, int64_t Avail = -1);
void ReadComplexVectorFromStream(TStream& S, TComplexVector& V, int64_t Avail = -1);
void Read3VectorVectorFromStream(TStream& S, T3VectorVector& V, int64_t Avail = -1);

// ---------------------------------------------------------------- program identification

/// Version numbers of a program-identification string.
struct TFileVersionRec
{
    int32_t Main = 0;
    int32_t Sub = 0;
    int32_t Special = 0;
    bool operator==(const TFileVersionRec&) const = default;
};

/// A parsed program-identification string such as "Orva Lynsoft 000 2.000":
/// company, project words (each preceded by a blank), special number, main
/// and sub version.
class TFileVersionClass : public TObject
{
public:
    QString Company;
    QString Project;
    TFileVersionRec Version;
};

/// Splits `Text` at commas and blanks (quoted items keep their blanks). With
/// more than three items fills `FV`: the first item is the company, the items
/// up to the third from the end make the project (each with a leading blank),
/// the second-last is the special number and the last is "main.sub". With
/// three items or fewer `FV` is left as it is. False when a number does not
/// convert (then `FV` is left as it is too).
bool ParseFileVersionStr(const QString& Text, TFileVersionClass& FV);

// ---------------------------------------------------------------- names, folders, files, command line, prompts
//
// Paths use "/" as separator; the helpers also take "\" (the separator of
// the Windows paths that older files hold) wherever they look for the folder
// part of a name, and JoinPath turns it into "/".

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
/// the notice that says so waits, once, for TakeSettingsFolderNotice; when
/// that fails too, raises an Exception that says so (settings are never
/// dropped silently).
QString GetAppDataFolder();
/// The notice that the settings went to the fallback folder, the first time
/// it is asked for after GetAppDataFolder fell back; empty otherwise. The
/// windows show it.
QString TakeSettingsFolderNotice();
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
/// Shows the file's folder in the file manager; on failure raises an
/// Exception "Could not invoke File-Explorer at folder ...".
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
/// The whole file as bytes, with the errors of ReadFileUTF8.
QByteArray ReadFileBytes(const QString& fileName);
/// The text of an 8-bit file of the older platform: in the encoding its
/// byte-order mark names, else in the Windows-1252 code page (a byte without
/// a character there stands for itself).
QString AnsiBytesToText(const QByteArray& bytes);
/// The whole file as AnsiBytesToText, with the errors of ReadFileBytes.
QString ReadFileAnsi(const QString& fileName);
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
/// "Unable to open file", the file's name and the reason, one a line.
QString UnableToOpenText(const QString& fileName, const QString& errorMessage);
void MsgDlgUnableToOpen(const QString& fileName, const QString& errorMessage);
/// "Unable to save file" and the file's name (or the reason), one a line.
QString UnableToSaveText(const QString& fileName);
void MsgDlgUnableToSave(const QString& fileName);
/// Before saving over a file that changed on disk since it was loaded (at
/// time t, see GetFileDateTime): the question to ask with OK (choose a new
/// name) and Cancel; empty without a conflict. Only files on fixed or
/// network drives are checked.
QString FileModifiedOnSaveQuestion(const QString& fileName, double t);
/// When the file changed on disk since it was loaded: the question whether
/// to reload it (OK) or keep the project (Cancel); empty otherwise.
QString FileModifiedOnReloadQuestion(const QString& fileName, double t);
