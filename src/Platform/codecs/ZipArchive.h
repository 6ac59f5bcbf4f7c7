#pragma once

// ZIP archives (PKWARE format) over libzip, as the venue files hold them:
// an archive read with bounded entry counts and sizes, and an archive
// built in memory that replaces its target only when committed, written
// through the file layer's save stream (Platform/Stream.h).

#include "Platform/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

/// An archive that cannot be opened, read or written: not a ZIP archive, a
/// damaged or cut one, or one beyond the reader's bounds. The message says
/// which, and names libzip's reason where it has one.
class EZipError : public Exception
{
public:
    explicit EZipError(const QString& message) : Exception(message) {}
};

/// The bounds of a reader. An archive with more entries, or an entry that
/// would grow beyond MaxEntrySize bytes, is refused before anything is
/// allocated for it.
struct TZipReadLimits
{
    int64_t MaxEntries = 1000;
    int64_t MaxEntrySize = int64_t(512) << 20;
};

/// True when the file ends in a ZIP archive: its end-of-central-directory
/// record lies within the last 64 KiB + 22 bytes. Never raises.
bool HasZipEndRecord(const QString& aFileName);

struct zip;
struct zip_source;

class TZipReader
{
public:
    /// Opens the archive read only, with libzip's consistency checks.
    /// Raises EZipError when it is no readable archive or holds more entries
    /// than aLimits allow.
    explicit TZipReader(const QString& aFileName, const TZipReadLimits& aLimits = {});
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    int64_t Count() const { return FCount; }
    /// The stored name of entry aIndex (raises ERangeError outside 0 .. Count - 1).
    QString EntryName(int64_t aIndex) const;
    /// The size entry aIndex declares when unpacked.
    int64_t EntrySize(int64_t aIndex) const;
    /// The unpacked bytes of entry aIndex. Raises EZipError when the declared
    /// size is beyond the bound, when the data are damaged (checksum) or when
    /// they unpack to another size than declared.
    QByteArray ReadEntry(int64_t aIndex) const;

private:
    void CheckIndex(int64_t aIndex) const;

    zip* FZip = nullptr;
    int64_t FCount = 0;
    TZipReadLimits FLimits;
    QString FFileName;
};

class TZipWriter
{
public:
    /// A new, empty archive for aFileName, built in memory. Nothing is
    /// written to disk until Commit: then the archive is written to a
    /// temporary file beside aFileName, which replaces it (an existing file
    /// keeps its permissions). Raises EZipError when the archive cannot be
    /// set up.
    explicit TZipWriter(const QString& aFileName);
    /// Discards the archive unless it was committed: the target stays as it was.
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    /// Adds one entry of the bytes, compressed with deflate (method 8). The
    /// bytes are copied. Raises EZipError (for a name already in the archive, too).
    void AddDeflated(const QString& aEntryName, const QByteArray& aData);
    /// Writes the archive and puts it in place of the target. An archive
    /// without entries is refused (EZipError) and the target left alone.
    /// Raises EZipError when the archive cannot be finished, and the file
    /// layer's EFOpenError or EWriteError (with the system's reason, such as
    /// "No space left on device") when it cannot be written; the target is
    /// then untouched and no temporary file stays.
    void Commit();
    /// Drops the archive; the target is not touched.
    void Discard();

private:
    zip* FZip = nullptr;
    zip_source* FBuffer = nullptr; ///< the memory the archive is built in
    QString FFileName;
    int64_t FCount = 0;
};
