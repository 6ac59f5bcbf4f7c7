/*
 * Checks the zip writer and reader on real files in temporary directories. Entries pass through a
 * writer into a committed archive, and a reader opened on the same path gives them back; the
 * writer is scoped so that it is destroyed before that reading starts. The failure tests check two
 * promises: the target keeps its old bytes unless a commit succeeds, and a damaged or oversized
 * archive ends in EZipError, whether opening it or reading an entry raises the error.
 */
#include "Platform/codecs/ZipArchive.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace {

/// An archive of the entries (name, bytes) written by the writer.
QByteArray ZipBytes(const QTemporaryDir& aDir, const std::vector<std::pair<QString, QByteArray>>& aEntries)
{
    const QString path = aDir.filePath(QStringLiteral("made.zip"));
    {
        TZipWriter w(path);
        for (const auto& [name, data] : aEntries) w.AddDeflated(name, data);
        w.Commit();
    }
    QByteArray bytes = ReadFile(path);
    // The bytes are in memory by now, so the directory is left without the file and the next call
    // starts with no old target.
    QFile::remove(path);
    return bytes;
}

/// Offset of the first central-directory header.
qsizetype CentralHeader(const QByteArray& aZip)
{
    // Takes the first match of the signature anywhere, compressed data included, and gives -1 when
    // there is none.
    return aZip.indexOf(QByteArray("PK\x01\x02", 4));
}

void PutU32(QByteArray& aBytes, qsizetype aPos, uint32_t aValue)
{
    // Zip numbers are stored low byte first, so 100 becomes 64 00 00 00 in hex. All four positions
    // must already exist in the array.
    for (int i = 0; i < 4; ++i) aBytes[aPos + i] = char((aValue >> (8 * i)) & 0xFF);
}

/// Opens the archive and reads every entry.
void ReadAll(const QString& aPath, const TZipReadLimits& aLimits)
{
    TZipReader r(aPath, aLimits);
    for (int64_t i = 0; i < r.Count(); ++i) (void)r.ReadEntry(i);
}

QStringList FilesIn(const QTemporaryDir& aDir)
{
    // Hidden and system files are listed too, so that a temporary file left behind under a dotted
    // name would show up.
    return QDir(aDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(ZipArchive, WritesOneDeflatedEntryThatReadsBack)
{
    QTemporaryDir dir;
    QByteArray data;
    // The digits of 0 to 96 repeat, which makes 9480 bytes that deflate well; the size comparison
    // below depends on that.
    for (int i = 0; i < 5000; ++i) data += QByteArray::number(i % 97);
    const QString path = dir.filePath(QStringLiteral("venue.ovv"));
    {
        TZipWriter w(path);
        w.AddDeflated(QStringLiteral("venue.ovv"), data);
        w.Commit();
    }
    const QByteArray bytes = ReadFile(path);
    ASSERT_TRUE(bytes.startsWith(QByteArray("PK\x03\x04", 4)));
    // Offset 8 follows the signature (4 bytes), the version (2) and the flags (2). The method
    // takes two bytes, and this is the low one.
    EXPECT_EQ(uint8_t(bytes[8]), 8) << "compression method of the local header: deflate";
    EXPECT_LT(bytes.size(), data.size());
    EXPECT_TRUE(HasZipEndRecord(path));

    TZipReader r(path);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.EntryName(0), QStringLiteral("venue.ovv"));
    EXPECT_EQ(r.EntrySize(0), data.size());
    EXPECT_EQ(r.ReadEntry(0), data);
    // Index 1 equals the count and is the first one out of range. This is a caller's mistake, so
    // it has another exception type than a bad archive.
    EXPECT_THROW((void)r.ReadEntry(1), ERangeError);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("venue.ovv")});
}

TEST(ZipArchive, EmptyEntryAndUnicodeNameReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    {
        TZipWriter w(path);
        w.AddDeflated(QStringLiteral("Bühne.ovv"), QByteArray());
        w.Commit();
    }
    TZipReader r(path);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.EntryName(0), QStringLiteral("Bühne.ovv"));
    EXPECT_TRUE(r.ReadEntry(0).isEmpty());
}

TEST(ZipArchive, CommitReplacesTheOldFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("v.ovv"), "old contents");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup));
    {
        TZipWriter w(path);
        w.AddDeflated(QStringLiteral("v.ovv"), "new contents");
        w.Commit();
    }
    TZipReader r(path);
    EXPECT_EQ(r.ReadEntry(0), QByteArray("new contents"));
    const auto rw_r = QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    // Qt reports the owner's rights in a digit of their own, 0x7000. The mask drops it and keeps
    // user, group and others, which leaves 0x0640 to compare.
    EXPECT_EQ(QFile::permissions(path) & 0x0777u, rw_r);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("v.ovv")});
}

TEST(ZipArchive, UncommittedArchiveLeavesTheOldFileByteIdentical)
{
    struct Case
    {
        const char* name;
        std::function<void(TZipWriter&)> end;
    };
    const Case cases[] = {
        {"destroyed", [](TZipWriter&) {}},
        {"discarded", [](TZipWriter& w) { w.Discard(); }},
        {"thrown while filled",
         [](TZipWriter&) { throw Exception(QStringLiteral("stopped")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The length counts 23 characters and the two bytes after them. Without it the array would
        // end at the zero byte and the comparison would miss the binary tail.
        const QByteArray old("the previous venue file\x00\x01", 25);
        const QString path = WriteFile(dir, QStringLiteral("v.ovv"), old);
        try {
            TZipWriter w(path);
            w.AddDeflated(QStringLiteral("v.ovv"), QByteArray(10000, 'x'));
            // Runs while the writer is open and already holds an entry. In each case the writer is
            // then destroyed without a commit, in the last one by the unwinding of the exception.
            c.end(w);
        } catch (const Exception&) {
        }
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("v.ovv")});
    }
}

TEST(ZipArchive, ArchiveWithoutEntriesIsRefusedAndTheOldFileKept)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("v.ovv"), "old");
    TZipWriter w(path);
    EXPECT_THROW(w.Commit(), EZipError);
    EXPECT_EQ(ReadFile(path), QByteArray("old"));
    // The refused commit also ends the writer: it takes no entries afterwards.
    EXPECT_THROW(w.AddDeflated(QStringLiteral("x"), "y"), EZipError);
}

TEST(ZipArchive, BadArchivesRaiseAClearErrorWithinTheBounds)
{
    QTemporaryDir dir;
    const QByteArray good = ZipBytes(dir, {{QStringLiteral("a"), QByteArray(4000, 'a')}});
    struct Case
    {
        const char* name;
        std::function<QByteArray()> bytes;
        // The first number bounds the entry count, the second the size of an entry; empty braces
        // keep the defaults. The bomb case sets 1048576 zeros, which deflate to very little,
        // against a bound of 1000.
        TZipReadLimits limits;
    };
    const Case cases[] = {
        {"not an archive", [] { return QByteArray("KTTeam File 000 1.000 and more"); }, {}},
        {"empty file", [] { return QByteArray(); }, {}},
        {"truncated", [&] { return good.left(good.size() / 2); }, {}},
        {"cut before the end record", [&] { return good.left(good.size() - 5); }, {}},
        {"too many entries",
         [&] {
             // Three entries exceed the bound of two, while one byte each stays far below the size
             // bound, so only the count can be the cause.
             return ZipBytes(dir, {{QStringLiteral("1"), "1"}, {QStringLiteral("2"), "2"}, {QStringLiteral("3"), "3"}});
         },
         {2, 1000}},
        {"entry beyond the size bound (bomb)",
         [&] { return ZipBytes(dir, {{QStringLiteral("zeros"), QByteArray(1 << 20, '\0')}}); },
         {10, 1000}},
        {"declared size of 4 GB",
         [&] {
             QByteArray b = good;
             // Offset 24 of a central header holds the uncompressed size. The value lies just
             // below 0xFFFFFFFF, which would point to a zip64 field instead.
             PutU32(b, CentralHeader(b) + 24, 0xFFFFFFF0u);
             return b;
         },
         {}},
        {"declared size smaller than the data",
         [&] {
             QByteArray b = good;
             // The central header and the local one (offset 22) both get 100, so they agree with
             // each other and only the data, which inflates to 4000 bytes, contradicts them.
             PutU32(b, CentralHeader(b) + 24, 100);
             PutU32(b, 22, 100);
             return b;
         },
         {}},
        {"damaged compressed data",
         [&] {
             QByteArray b = good;
             const qsizetype data = 30 + 1; // local header and the one-byte name
             // An exclusive-or with a nonzero value changes each of the eight bytes for certain.
             for (qsizetype i = data; i < data + 8; ++i) b[i] = char(b[i] ^ 0x5A);
             return b;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(dir, QStringLiteral("bad.zip"), c.bytes());
        try {
            ReadAll(path, c.limits);
            ADD_FAILURE() << "read without error";
        } catch (const EZipError& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

TEST(ZipArchive, EndRecordIsFoundOnlyInArchives)
{
    QTemporaryDir dir;
    const QByteArray zip = ZipBytes(dir, {{QStringLiteral("a"), "abc"}});
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool expected;
    };
    const Case cases[] = {
        {"archive", zip, true},
        {"block stream", QByteArray("\x15\x00\x00\x00KTTeam File 000 1.000", 25), false},
        {"empty", QByteArray(), false},
        {"end record alone, too short", QByteArray("PK\x05\x06", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasZipEndRecord(WriteFile(dir, QStringLiteral("f"), c.bytes)), c.expected);
    }
    // A file that does not exist gives false, not an exception.
    EXPECT_FALSE(HasZipEndRecord(dir.filePath(QStringLiteral("missing"))));
}
