#pragma once

#include "Platform/Exception.h"
#include "Platform/Object.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <functional>

/// Failures of streams. Read and write errors are raised by ReadBuffer and
/// WriteBuffer when fewer bytes than asked could be moved.
class EStreamError : public Exception
{
public:
    explicit EStreamError(const QString& message);
};
class EReadError : public EStreamError
{
public:
    EReadError();
};
class EWriteError : public EStreamError
{
public:
    EWriteError();
    /// A file that could not be written: "Cannot write file "<name>". <reason>".
    EWriteError(const QString& fileName, const QString& reason);
};
/// A file could not be opened or created.
class EFOpenError : public EStreamError
{
public:
    EFOpenError(const QString& fileName, const QString& reason, bool create);
};

enum TSeekOrigin : uint32_t { soBeginning, soCurrent, soEnd };

/// A sequence of bytes with a position. Read and Write move at most Count
/// bytes and return how many they moved; a count of 0 or less moves nothing.
class TStream : public TObject
{
public:
    ~TStream() override = default;

    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    /// Moves the position and returns the new one. A resulting position
    /// below 0 raises EStreamError.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void Set_Position(int64_t p) { Seek(p, soBeginning); }
    virtual int64_t Size();
    /// Streams that cannot change their size raise EStreamError.
    virtual void SetSize(int64_t NewSize);

    /// Reads exactly Count bytes or raises EReadError.
    void ReadBuffer(void* Buffer, int64_t Count);
    /// Writes exactly Count bytes or raises EWriteError.
    void WriteBuffer(const void* Buffer, int64_t Count);
    /// Copies Count bytes from Source's position; Count 0 copies the whole
    /// of Source from its start. Returns the number of bytes copied.
    int64_t CopyFrom(TStream& Source, int64_t Count);
};

/// Memory that a stream reads from without owning it. The memory must stay
/// alive and unchanged while the stream is used. Writing raises EWriteError
/// through WriteBuffer (Write moves nothing).
class TCustomMemoryStream : public TStream
{
public:
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }

    const char* Memory() const { return FMemory; }
    /// Writes the whole memory to another stream.
    void SaveToStream(TStream& Dest);

protected:
    void SetPointer(const char* p, int64_t size)
    {
        FMemory = p;
        FSize = size;
    }
    const char* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

/// A stream in memory that it owns and grows as it is written. A position
/// past the end is allowed; writing there fills the gap with zeros.
class TMemoryStream : public TCustomMemoryStream
{
public:
    TMemoryStream() = default;
    int64_t Write(const void* Buffer, int64_t Count) override;
    /// Raises EStreamError for a negative size or when the memory cannot be had.
    void SetSize(int64_t NewSize) override;

    char* Memory() { return FData.data(); }
    const char* Memory() const { return FData.constData(); }
    /// The bytes of the stream (its whole size).
    QByteArray Bytes() const { return QByteArray(FData.constData(), static_cast<qsizetype>(FSize)); }
    /// Empties the stream and releases its memory.
    void Clear();
    /// Replaces the content with the whole of Source (from its start).
    void LoadFromStream(TStream& Source);
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName);
    void LoadFromBytes(const QByteArray& b);

private:
    void Grow(int64_t NewSize);
    QByteArray FData; ///< capacity; FSize bytes of it are the content
};

enum TFileStreamMode : uint32_t {
    fmCreate,       ///< create or truncate, read and write
    fmOpenRead,     ///< existing file, read only
    fmOpenWrite,    ///< existing file, write only
    fmOpenReadWrite ///< existing file, read and write
};

/// A stream over a file. Opening failures raise EFOpenError; failed writes
/// and reads show as short counts (and so as EWriteError or EReadError from
/// WriteBuffer and ReadBuffer).
class TFileStream : public TStream
{
public:
    TFileStream(const QString& FileName, TFileStreamMode Mode);
    ~TFileStream() override;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FFile.size(); }
    void SetSize(int64_t NewSize) override;

    const QString& FileName() const { return FFileName; }
    /// Writes buffered data through to the file; raises EWriteError on failure.
    void Flush();

private:
    QFile FFile;
    QString FFileName;
};

/// A new file written beside its target and put in the target's place by
/// Commit, so that a save that fails or is dropped leaves the old file as it
/// was; an existing file keeps its permissions. This is the one writer of
/// every file the programs make.
///
/// What is written is kept in a buffer of the stream's own and handed to the
/// system in whole runs; every system call is checked as it returns, so the
/// reason of a failure is the one of the call that failed (a write that
/// half fits goes on until the system refuses it and says why). Commit
/// replaces the target only after the last byte was taken and flushed to the
/// disk. Every failure raises with the system's reason: EFOpenError when the
/// file cannot be created, EWriteError ("Cannot write file "<name>". No space
/// left on device") when writing, flushing or committing fails; a failure
/// shows at the write that hands the buffer on, at the latest at Commit.
/// Unlike the other streams, Write raises instead of returning a short count.
class TSaveFileStream : public TStream
{
public:
    explicit TSaveFileStream(const QString& FileName);
    /// Drops what was written unless it was committed.
    ~TSaveFileStream() override;

    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }

    const QString& FileName() const { return FFileName; }
    /// Replaces the target with what was written; only the first call of
    /// Commit or Cancel acts.
    void Commit();
    /// Drops what was written; the target stays as it was.
    void Cancel();
    bool Done() const { return FDone; }

    /// The bytes the stream keeps before it hands them to the system.
    static constexpr int64_t BufferSize = 64 * 1024;

private:
    [[noreturn]] void Fail(const QString& reason);
    /// Hands the buffer to the system and empties it.
    void FlushBuffer();
    /// Writes Count bytes at the file's position, each call checked.
    void WriteThrough(const char* Data, int64_t Count);

    QSaveFile FFile;
    QString FFileName;
    QByteArray FBuffer;      ///< bytes for the file from FBufferPos on, not yet written
    int64_t FBufferPos = 0;
    int64_t FPosition = 0;   ///< where the next write goes
    int64_t FSize = 0;       ///< the end of what was written
    int64_t FSpace = -1;     ///< the room the disk has for the file (tests), negative when unbounded
    bool FDone = false;
};

/// Writes Data as the whole new content of FileName through a TSaveFileStream.
void SaveBytesToFile(const QString& FileName, const QByteArray& Data);

/// A stand-in for the disk that saves go to, for tests: called when a
/// TSaveFileStream opens, it answers how many bytes the disk still takes
/// for that file (negative: as many as the real disk). A save that would
/// write more fails as on a full disk ("No space left on device"). An empty
/// function restores the real disk.
using TSaveFileSpaceHook = std::function<int64_t(const QString& FileName)>;
void SetSaveFileSpaceHook(TSaveFileSpaceHook Hook);
