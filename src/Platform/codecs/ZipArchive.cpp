/*
 * Reads and writes ZIP archives through libzip and turns its failures into EZipError. A reader
 * keeps the archive open for its whole life and checks the entry count on opening and an entry's
 * declared size before unpacking it. A writer gathers entries in a memory buffer; Commit closes
 * the archive into that buffer, copies the bytes out and only then gives them to the file layer.
 * Commit and Discard leave both of the writer's handles null, after which adding or committing
 * again raises an error and the destructor has nothing left to do.
 */
#include "Platform/codecs/ZipArchive.h"
#include "Platform/Stream.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// The end-of-central-directory record: signature and fixed part.
constexpr char EndRecordSignature[] = "PK\x05\x06";
// The fixed part ends with the 16-bit length of a comment that follows it, hence the largest
// comment of 0xFFFF bytes.
constexpr qint64 EndRecordSize = 22;
constexpr qint64 MaxCommentSize = 0xFFFF;

// For a bare code, when there is no archive object to ask. The text belongs to the error object,
// so it is copied before zip_error_fini.
QString CodeText(int aCode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, aCode);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The text belongs to the archive, so this must be called before the archive is discarded.
QString ArchiveText(zip_t* aZip)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(aZip)));
}

QString FileText(zip_file_t* aFile)
{
    return QString::fromUtf8(zip_error_strerror(zip_file_get_error(aFile)));
}

QByteArray NativeName(const QString& aFileName)
{
    return QFile::encodeName(aFileName);
}

} // namespace

bool HasZipEndRecord(const QString& aFileName)
{
    QFile f(aFileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    if (size < EndRecordSize) return false;
    // A file of 100 bytes is read whole; of a longer one at most 22 + 65535 = 65557 bytes are
    // read, the furthest back the record can begin.
    const qint64 tail = std::min(size, EndRecordSize + MaxCommentSize);
    if (!f.seek(size - tail)) return false;
    const QByteArray bytes = f.read(tail);
    if (bytes.size() != tail) return false;
    // The last position at which a whole record still fits; the search runs backwards from here,
    // so a signature too close to the end does not count. In a file of exactly 22 bytes this is 0.
    const qsizetype last = bytes.size() - EndRecordSize;
    return bytes.lastIndexOf(QByteArray::fromRawData(EndRecordSignature, 4), last) >= 0;
}

// ---------------------------------------------------------------- reading

TZipReader::TZipReader(const QString& aFileName, const TZipReadLimits& aLimits)
    : FLimits(aLimits), FFileName(aFileName)
{
    int code = 0;
    FZip = zip_open(NativeName(aFileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (FZip == nullptr)
        throw EZipError(QStringLiteral("The ZIP archive cannot be read: %1.").arg(CodeText(code)));
    const zip_int64_t n = zip_get_num_entries(FZip, 0);
    // The destructor does not run when a constructor throws, so the archive is discarded here.
    if (n < 0 || n > FLimits.MaxEntries) {
        zip_discard(FZip);
        FZip = nullptr;
        throw EZipError(QStringLiteral("The ZIP archive holds more entries than allowed (%1).").arg(FLimits.MaxEntries));
    }
    FCount = n;
}

TZipReader::~TZipReader()
{
    if (FZip != nullptr) zip_discard(FZip);
}

void TZipReader::CheckIndex(int64_t aIndex) const
{
    if (aIndex < 0 || aIndex >= FCount) throw ERangeError();
}

QString TZipReader::EntryName(int64_t aIndex) const
{
    CheckIndex(aIndex);
    const char* name = zip_get_name(FZip, static_cast<zip_uint64_t>(aIndex), ZIP_FL_ENC_GUESS);
    if (name == nullptr) throw EZipError(QStringLiteral("The ZIP archive is damaged: %1.").arg(ArchiveText(FZip)));
    return QString::fromUtf8(name);
}

int64_t TZipReader::EntrySize(int64_t aIndex) const
{
    CheckIndex(aIndex);
    zip_stat_t st;
    zip_stat_init(&st);
    // st.valid says which fields libzip filled in; an entry without a known size is refused as
    // well.
    if (zip_stat_index(FZip, static_cast<zip_uint64_t>(aIndex), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
        throw EZipError(QStringLiteral("The ZIP archive is damaged: %1.").arg(ArchiveText(FZip)));
    // Capped, since a plain cast would give a negative size, which would slip under the bound in
    // ReadEntry.
    if (st.size > static_cast<zip_uint64_t>(INT64_MAX)) return INT64_MAX;
    return static_cast<int64_t>(st.size);
}

QByteArray TZipReader::ReadEntry(int64_t aIndex) const
{
    // EntrySize also checks the index, so the calls below can rely on it.
    const int64_t size = EntrySize(aIndex);
    if (size > FLimits.MaxEntrySize)
        throw EZipError(QStringLiteral("The ZIP entry is larger than allowed (%1 bytes).").arg(FLimits.MaxEntrySize));
    zip_file_t* file = zip_fopen_index(FZip, static_cast<zip_uint64_t>(aIndex), 0);
    if (file == nullptr)
        throw EZipError(QStringLiteral("The ZIP entry cannot be read: %1.").arg(ArchiveText(FZip)));
    // Closes the entry on every way out. The messages below are built from the file's error before
    // the throw unwinds to this point.
    struct Closer
    {
        zip_file_t* f;
        ~Closer() { zip_fclose(f); }
    } closer{file};

    QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
    int64_t done = 0;
    // zip_fread may deliver less than asked, so each turn goes on at done: 1000 bytes may come as
    // 600 and then 400. An empty entry skips the loop and goes straight to the check of its end.
    while (done < size) {
        const zip_int64_t got = zip_fread(file, data.data() + done, static_cast<zip_uint64_t>(size - done));
        if (got < 0) throw EZipError(QStringLiteral("The ZIP entry is damaged: %1.").arg(FileText(file)));
        if (got == 0) throw EZipError(QStringLiteral("The ZIP entry is shorter than it declares."));
        done += got;
    }
    // Reading on to the end checks the entry's checksum, and that it holds
    // no more than it declares.
    char extra = 0;
    const zip_int64_t more = zip_fread(file, &extra, 1);
    if (more < 0) throw EZipError(QStringLiteral("The ZIP entry is damaged: %1.").arg(FileText(file)));
    if (more > 0) throw EZipError(QStringLiteral("The ZIP entry is longer than it declares."));
    return data;
}

// ---------------------------------------------------------------- writing

TZipWriter::TZipWriter(const QString& aFileName) : FFileName(aFileName)
{
    // The archive is built in a buffer of libzip's; Commit hands its bytes
    // to the file layer, which writes them beside the target and renames
    // them into place.
    zip_error_t error;
    zip_error_init(&error);
    FBuffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (FBuffer != nullptr) {
        // The archive takes over the source only on success; after a failure it is still ours to
        // free.
        FZip = zip_open_from_source(FBuffer, ZIP_TRUNCATE, &error);
        if (FZip == nullptr) {
            zip_source_free(FBuffer);
            FBuffer = nullptr;
        } else {
            // Opening handed our only reference to the archive; this takes a second one for
            // FBuffer, which Discard gives back.
            zip_source_keep(FBuffer); // the bytes outlive the archive's closing
        }
    }
    // Read before zip_error_fini, which releases the text; the throw waits until the error object
    // is cleaned up.
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (FZip == nullptr) throw EZipError(QStringLiteral("The ZIP archive cannot be created: %1.").arg(reason));
}

TZipWriter::~TZipWriter()
{
    Discard();
}

void TZipWriter::AddDeflated(const QString& aEntryName, const QByteArray& aData)
{
    if (FZip == nullptr) throw EZipError(QStringLiteral("The ZIP archive is closed."));
    // libzip frees the copy with the source; an empty entry has none (libzip
    // does not keep, and so would not free, a buffer of length 0)
    void* copy = nullptr;
    if (!aData.isEmpty()) {
        copy = std::malloc(static_cast<size_t>(aData.size()));
        if (copy == nullptr) throw EZipError(QStringLiteral("Out of memory for the ZIP entry."));
        std::memcpy(copy, aData.constData(), static_cast<size_t>(aData.size()));
    }
    // The last argument lets libzip release the copy with free, which is why it comes from malloc.
    // When no source is made, the copy stays ours.
    zip_source_t* source = zip_source_buffer(FZip, copy, static_cast<zip_uint64_t>(aData.size()), copy != nullptr);
    if (source == nullptr) {
        std::free(copy);
        throw EZipError(QStringLiteral("The ZIP entry cannot be added: %1.").arg(ArchiveText(FZip)));
    }
    const QByteArray name = aEntryName.toUtf8();
    // On success the archive owns the source. On failure it must be freed here, which frees the
    // copy too. Without an overwrite flag, a name already present is such a failure.
    const zip_int64_t index = zip_file_add(FZip, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw EZipError(QStringLiteral("The ZIP entry cannot be added: %1.").arg(ArchiveText(FZip)));
    }
    ++FCount;
    // This only records the method; the data are compressed when Commit closes the archive, so a
    // compression error shows up there.
    if (zip_set_file_compression(FZip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
        throw EZipError(QStringLiteral("The ZIP entry cannot be compressed: %1.").arg(ArchiveText(FZip)));
}

namespace {

/// The bytes of a closed archive's buffer.
QByteArray BufferBytes(zip_source_t* aBuffer)
{
    // Reads the source's current error, so it has to be called right after the call that failed.
    auto fail = [aBuffer]() -> EZipError {
        return EZipError(QStringLiteral("The ZIP archive cannot be written: %1.")
                             .arg(QString::fromUtf8(zip_error_strerror(zip_source_error(aBuffer)))));
    };
    if (zip_source_open(aBuffer) != 0) throw fail();
    struct Closer
    {
        zip_source_t* s;
        ~Closer() { zip_source_close(s); }
    } closer{aBuffer};
    // The size is the position at the end; the source must then go back to the start before it is
    // read.
    if (zip_source_seek(aBuffer, 0, SEEK_END) != 0) throw fail();
    const zip_int64_t size = zip_source_tell(aBuffer);
    if (size < 0 || zip_source_seek(aBuffer, 0, SEEK_SET) != 0) throw fail();
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    zip_int64_t done = 0;
    while (done < size) {
        const zip_int64_t got = zip_source_read(aBuffer, bytes.data() + done, static_cast<zip_uint64_t>(size - done));
        if (got <= 0) throw fail();
        done += got;
    }
    return bytes;
}

} // namespace

void TZipWriter::Commit()
{
    if (FZip == nullptr) throw EZipError(QStringLiteral("The ZIP archive is closed."));
    // An archive without entries would hold nothing of the venue.
    if (FCount == 0) {
        Discard();
        throw EZipError(QStringLiteral("The ZIP archive has no entries."));
    }
    // A successful zip_close frees the archive, so FZip is only cleared afterwards. A failed one
    // leaves it open, and its reason has to be read before Discard.
    if (zip_close(FZip) != 0) {
        const QString reason = ArchiveText(FZip);
        Discard();
        throw EZipError(QStringLiteral("The ZIP archive cannot be written: %1.").arg(reason));
    }
    FZip = nullptr;
    QByteArray bytes;
    try {
        bytes = BufferBytes(FBuffer);
    } catch (...) {
        Discard();
        throw;
    }
    // The bytes are now a copy of our own, so libzip's buffer is released before saving. If saving
    // fails the writer is already closed, and another attempt needs a new one.
    Discard();
    SaveBytesToFile(FFileName, bytes);
}

void TZipWriter::Discard()
{
    // The archive goes first with its reference to the buffer, then our own. Clearing both
    // pointers makes a repeated call harmless.
    if (FZip != nullptr) zip_discard(FZip);
    FZip = nullptr;
    if (FBuffer != nullptr) zip_source_free(FBuffer);
    FBuffer = nullptr;
}
