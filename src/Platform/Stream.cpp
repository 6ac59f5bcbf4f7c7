#include "Platform/Stream.h"
#include "Platform/SysUtils.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

#include <unistd.h>

EStreamError::EStreamError(const QString& message) : Exception(message) {}
EReadError::EReadError() : EStreamError(QStringLiteral("Stream read error")) {}
EWriteError::EWriteError() : EStreamError(QStringLiteral("Stream write error")) {}
EWriteError::EWriteError(const QString& fileName, const QString& reason)
    : EStreamError(Format(QStringLiteral("Cannot write file \"%s\". %s"), {fileName, reason}))
{
}
EFOpenError::EFOpenError(const QString& fileName, const QString& reason, bool create)
    : EStreamError(Format(create ? QStringLiteral("Cannot create file \"%s\". %s")
                                 : QStringLiteral("Cannot open file \"%s\". %s"),
                          {fileName, reason}))
{
}

namespace {
int64_t NewPosition(int64_t pos, int64_t size, int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    switch (origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = pos; break;
    case soEnd: base = size; break;
    default: throw EStreamError(QStringLiteral("Invalid seek origin"));
    }
    int64_t r;
    if (__builtin_add_overflow(base, offset, &r) || r < 0)
        throw EStreamError(QStringLiteral("Invalid stream position"));
    return r;
}
} // namespace

// ---------------------------------------------------------------- TStream

int64_t TStream::Size()
{
    const int64_t pos = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
    throw EStreamError(QStringLiteral("Stream size cannot be changed"));
}

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count)) throw EReadError();
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count)) throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count)
{
    if (Count < 0) throw EReadError();
    if (Count == 0) {
        Source.Set_Position(0);
        Count = Source.Size();
    }
    constexpr int64_t kChunk = 1 << 20;
    QByteArray buf(static_cast<qsizetype>(std::min(Count, kChunk)), Qt::Uninitialized);
    int64_t left = Count;
    while (left > 0) {
        const int64_t n = std::min(left, kChunk);
        Source.ReadBuffer(buf.data(), n);
        WriteBuffer(buf.constData(), n);
        left -= n;
    }
    return Count;
}

// ---------------------------------------------------------------- TCustomMemoryStream

int64_t TCustomMemoryStream::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0 || FPosition >= FSize) return 0;
    const int64_t n = std::min(Count, FSize - FPosition);
    std::memcpy(Buffer, FMemory + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TCustomMemoryStream::Write(const void*, int64_t)
{
    return 0;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    FPosition = NewPosition(FPosition, FSize, Offset, Origin);
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream& Dest)
{
    Dest.WriteBuffer(FMemory, FSize);
}

// ---------------------------------------------------------------- TMemoryStream

void TMemoryStream::Grow(int64_t NewSize)
{
    if (NewSize < 0) throw EStreamError(QStringLiteral("Invalid stream size"));
    if (NewSize > static_cast<int64_t>(std::numeric_limits<qsizetype>::max() / 2))
        throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    if (NewSize > FData.size()) {
        // grow geometrically so that many small writes stay cheap
        const int64_t cap = std::max<int64_t>(NewSize, std::max<int64_t>(FData.size() * 2, 256));
        // the new bytes stay unset: Write and SetSize fill what becomes content
        try {
            FData.resize(static_cast<qsizetype>(cap));
        } catch (const std::bad_alloc&) {
            throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
        }
        if (FData.size() < cap)
            throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
    }
    FMemory = FData.constData();
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    int64_t end;
    if (__builtin_add_overflow(FPosition, Count, &end)) return 0;
    if (end > FSize) {
        Grow(end);
        // bytes between the old end and a position past it read as zeros
        if (FPosition > FSize) std::memset(FData.data() + FSize, 0, static_cast<size_t>(FPosition - FSize));
        FSize = end;
    }
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0) throw EStreamError(QStringLiteral("Invalid stream size"));
    if (NewSize > FSize) {
        Grow(NewSize);
        std::memset(FData.data() + FSize, 0, static_cast<size_t>(NewSize - FSize));
    }
    FSize = NewSize;
    if (FPosition > FSize) FPosition = FSize;
}

void TMemoryStream::Clear()
{
    FData = QByteArray();
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source)
{
    Source.Set_Position(0);
    const int64_t n = Source.Size();
    SetSize(n);
    FPosition = 0;
    if (n > 0) Source.ReadBuffer(FData.data(), n);
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    TFileStream f(FileName, fmOpenRead);
    LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const QString& FileName)
{
    SaveBytesToFile(FileName, QByteArray::fromRawData(FData.constData(), static_cast<qsizetype>(FSize)));
}

void TMemoryStream::LoadFromBytes(const QByteArray& b)
{
    SetSize(b.size());
    if (!b.isEmpty()) std::memcpy(FData.data(), b.constData(), static_cast<size_t>(b.size()));
    FPosition = 0;
}

// ---------------------------------------------------------------- TFileStream

TFileStream::TFileStream(const QString& FileName, TFileStreamMode Mode)
    : FFile(FileName), FFileName(FileName)
{
    QIODevice::OpenMode m;
    switch (Mode) {
    case fmCreate: m = QIODevice::ReadWrite | QIODevice::Truncate; break;
    case fmOpenRead: m = QIODevice::ReadOnly; break;
    case fmOpenWrite: m = QIODevice::WriteOnly | QIODevice::ExistingOnly; break;
    case fmOpenReadWrite: m = QIODevice::ReadWrite | QIODevice::ExistingOnly; break;
    default: throw EStreamError(QStringLiteral("Invalid file mode"));
    }
    if (!FFile.open(m)) throw EFOpenError(FileName, FFile.errorString(), Mode == fmCreate);
}

TFileStream::~TFileStream()
{
    FFile.close();
}

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    const qint64 n = FFile.read(static_cast<char*>(Buffer), Count);
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    const qint64 n = FFile.write(static_cast<const char*>(Buffer), Count);
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int64_t p = NewPosition(FFile.pos(), FFile.size(), Offset, Origin);
    if (p != FFile.pos() && !FFile.seek(p))
        throw EStreamError(Format(QStringLiteral("Cannot seek in file \"%s\""), {FFileName}));
    return p;
}

void TFileStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0 || !FFile.resize(NewSize))
        throw EStreamError(Format(QStringLiteral("Cannot set the size of file \"%s\""), {FFileName}));
}

void TFileStream::Flush()
{
    if (!FFile.flush()) throw EWriteError();
}

// ---------------------------------------------------------------- TSaveFileStream

namespace {

TSaveFileSpaceHook& saveFileSpaceHook()
{
    static TSaveFileSpaceHook hook;
    return hook;
}

} // namespace

void SetSaveFileSpaceHook(TSaveFileSpaceHook Hook) { saveFileSpaceHook() = std::move(Hook); }

TSaveFileStream::TSaveFileStream(const QString& FileName) : FFile(FileName), FFileName(FileName)
{
    // Unbuffered: the file layer's own buffer would take a small save whole
    // and lose its failure at the commit, which then reports success.
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFOpenError(FileName, FFile.errorString(), true);
    FBuffer.reserve(static_cast<qsizetype>(BufferSize));
    if (const TSaveFileSpaceHook& hook = saveFileSpaceHook()) FSpace = hook(FileName);
}

TSaveFileStream::~TSaveFileStream()
{
    Cancel();
}

void TSaveFileStream::Fail(const QString& reason)
{
    // a save that failed once never replaces the target
    Cancel();
    throw EWriteError(FFileName, reason);
}

void TSaveFileStream::WriteThrough(const char* Data, int64_t Count)
{
    while (Count > 0) {
        // A write that is taken in part is followed by one for the rest: the
        // call that takes nothing is the one that tells the system's reason.
        const qint64 n = FFile.write(Data, Count);
        if (n <= 0) Fail(FFile.errorString());
        Data += n;
        Count -= n;
    }
}

void TSaveFileStream::FlushBuffer()
{
    if (FBuffer.isEmpty()) return;
    if (FFile.pos() != FBufferPos && !FFile.seek(FBufferPos)) Fail(FFile.errorString());
    WriteThrough(FBuffer.constData(), FBuffer.size());
    FBuffer.resize(0); // keeps its memory for the next run
}

int64_t TSaveFileStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    if (FDone) Fail(QStringLiteral("The file is closed"));
    int64_t end;
    if (__builtin_add_overflow(FPosition, Count, &end)) throw EStreamError(QStringLiteral("Invalid stream position"));
    if (FSpace >= 0 && end > FSpace) Fail(QString::fromStdString(std::generic_category().message(ENOSPC)));
    const char* data = static_cast<const char*>(Buffer);
    const int64_t bufferEnd = FBufferPos + FBuffer.size();
    // A write inside or right after the buffer goes into it (the block
    // stream's end positions are patched there); any other flushes it first.
    if (FBuffer.isEmpty() || FPosition < FBufferPos || FPosition > bufferEnd) {
        FlushBuffer();
        FBufferPos = FPosition;
    }
    const int64_t offset = FPosition - FBufferPos;
    if (offset + Count > BufferSize) {
        FlushBuffer();
        FBufferPos = FPosition;
        if (Count >= BufferSize) {
            if (FFile.pos() != FPosition && !FFile.seek(FPosition)) Fail(FFile.errorString());
            WriteThrough(data, Count);
        } else {
            FBuffer.append(data, static_cast<qsizetype>(Count));
        }
    } else {
        const int64_t overlap = std::min<int64_t>(Count, FBuffer.size() - offset);
        if (overlap > 0) std::memcpy(FBuffer.data() + offset, data, static_cast<size_t>(overlap));
        if (overlap < Count) FBuffer.append(data + overlap, static_cast<qsizetype>(Count - overlap));
    }
    FPosition = end;
    FSize = std::max(FSize, end);
    return Count;
}

int64_t TSaveFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    FPosition = NewPosition(FPosition, FSize, Offset, Origin);
    return FPosition;
}

void TSaveFileStream::Commit()
{
    if (FDone) return;
    FlushBuffer();
    // Only a file that the disk holds whole replaces the old one.
    if (::fsync(FFile.handle()) != 0) {
        const int error = errno;
        Fail(QString::fromStdString(std::generic_category().message(error)));
    }
    FDone = true;
    if (!FFile.commit()) Fail(FFile.errorString());
}

void TSaveFileStream::Cancel()
{
    if (FDone) return;
    FDone = true;
    FBuffer.clear();
    FFile.cancelWriting();
    FFile.commit(); // with writing cancelled this only removes the temporary file
}

void SaveBytesToFile(const QString& FileName, const QByteArray& Data)
{
    TSaveFileStream f(FileName);
    f.WriteBuffer(Data.constData(), Data.size());
    f.Commit();
}
