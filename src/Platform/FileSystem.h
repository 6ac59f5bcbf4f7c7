#pragma once

#include "Platform/Exception.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Program location, command line, special folders (XDG locations), the
// temporary folder, file times and drive kinds.

/// A call of the operating system failed; the message is the system's.
class EOSError : public Exception
{
public:
    explicit EOSError(const QString& message) : Exception(message) {}
};

/// A file operation failed; the message is the system's.
class EInOutError : public Exception
{
public:
    explicit EInOutError(const QString& message) : Exception(message) {}
};

/// The full name of the running program file.
QString ProgramFilePath();
/// The folder of the running program file, with a trailing "/".
QString ProgramFolder();
/// Makes ProgramFilePath report this name (tests that place a program file
/// somewhere); an empty name returns to the real program file.
void SetProgramFilePathOverride(const QString& path);

/// The command-line parameters after the program name.
QStringList ProgramParams();
/// With active set, ProgramParams reports these parameters from now on (for
/// tests); with active clear it reports the real command line again.
void SetProgramParams(const QStringList& params, bool active);

/// Shell folder numbers of the classic platform that the programs use.
namespace CSIDL {
constexpr int Desktop = 0;       ///< the desktop
constexpr int Personal = 5;      ///< the user's documents
constexpr int MyMusic = 13;
constexpr int MyVideo = 14;
constexpr int AppData = 26;      ///< roaming application data: the XDG data folder
constexpr int LocalAppData = 28; ///< local application data: the XDG config folder
constexpr int MyPictures = 39;
constexpr int Profile = 40;      ///< the home folder
} // namespace CSIDL

/// The folder of a shell folder number (without trailing separator). With
/// create, a missing folder is created. Raises EOSError for an unknown
/// number, a folder the system does not name, or a failed creation.
QString SpecialFolderPath(int csidl, bool create);

/// The user's temporary folder (without trailing separator).
QString TempFolderPath();

/// The last-write time of a file (following links), in local time; false
/// when the file is missing or is a folder.
bool FileLastWriteTime(const QString& fileName, class QDateTime& t);

/// Drive kinds of the classic platform, judged on Linux from the file
/// system that holds the path.
enum TDriveKind : int32_t {
    drv_Unknown = 0,   ///< no absolute path
    drv_NoRoot = 1,    ///< no existing folder on the way to the file
    drv_Removable = 2, ///< a removable medium (memory stick, card)
    drv_Fixed = 3,
    drv_Remote = 4,    ///< a network file system
    drv_CDRom = 5,     ///< an optical medium
    drv_RamDisk = 6
};
TDriveKind DriveKindOfPath(const QString& path);
/// Replaces the drive judgement (tests); an empty function restores it.
void SetDriveKindHook(std::function<TDriveKind(const QString&)> hook);

/// Whether the program runs portably: a file "portable" lies beside the
/// program file; its settings then live beside the program.
bool IsProgramPortable();

/// How ReadFileBounded ended.
enum TBoundedReadResult : int32_t {
    brr_Read,     ///< the whole file is in the array
    brr_TooLarge, ///< the file holds more than the cap (the array is empty)
    brr_Failed    ///< a read failed (the array is empty; the file's errorString says why)
};
/// Reads an open file from its position to its end when that is at most
/// aMaxSize bytes. Only what the file holds is allocated, never the cap: a
/// reader may take a generous cap without a small file costing memory.
TBoundedReadResult ReadFileBounded(class QFile& aFile, qint64 aMaxSize, QByteArray& aData);
