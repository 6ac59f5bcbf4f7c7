#pragma once
// A real filesystem with no space left, for the tests of saves: a small
// tmpfs that only the test sees. The test case runs once more in a process
// of its own, started by unshare(1) in a mount namespace of its own (with a
// user namespace besides when the tests do not run as root); that process
// mounts the tmpfs at a temporary folder and runs the case there, and the
// mount goes with it. The first process waits for it and takes its result.
// Where neither way works the case is skipped and says why.
//
//     TEST(Saves, KeepTheOldFileOnAFullDisk)
//     {
//         SP_ON_A_REAL_FULL_DISK(disk);
//         ... disk.Path("x.bin") ... disk.Fill() ... disk.Free() ...
//     }
//
// What the case writes on the disk must fit into Size bytes; everything
// else (settings, temporary folders) stays where it was.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

class TRealFullDisk
{
public:
    enum TStage {
        rfd_Here,        ///< this process has the small filesystem: the case goes on
        rfd_Done,        ///< the case ran in the other process, its result is this one's
        rfd_Unavailable  ///< no such filesystem here (the reason is given)
    };
    /// The size of the filesystem.
    static constexpr int64_t Size = 16 << 20;
    static constexpr int64_t PageSize = 4096;

    TRealFullDisk() = default;
    TRealFullDisk(const TRealFullDisk&) = delete;
    TRealFullDisk& operator=(const TRealFullDisk&) = delete;
    ~TRealFullDisk() { Free(); }

    TStage Enter(std::string& aWhy)
    {
        const QByteArray inner = qgetenv(EnvName);
        if (!inner.isEmpty()) return EnterInner(inner, aWhy);
        return RunOuter(aWhy);
    }

    /// A path on the small filesystem.
    QString Path(const QString& aName) const { return FFolder + QLatin1Char('/') + aName; }
    const QString& Folder() const { return FFolder; }

    /// Takes all the room that is left but aRoom bytes (whole pages, rounded
    /// up) with a filler file.
    void Fill(int64_t aRoom = 0)
    {
        Free();
        const QByteArray name = QFile::encodeName(Path(QStringLiteral(".filler")));
        FFiller = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(FFiller, 0) << std::strerror(errno);
        static const QByteArray chunk(1 << 20, '\x5A');
        int64_t written = 0;
        for (int64_t step : {int64_t(1) << 20, PageSize, int64_t(1)}) {
            for (;;) {
                const ssize_t n = ::write(FFiller, chunk.constData(), size_t(step));
                if (n <= 0) break;
                written += n;
            }
        }
        ASSERT_EQ(errno, ENOSPC) << "the filler stops only at a full disk";
        const int64_t room = (aRoom + PageSize - 1) / PageSize * PageSize;
        if (room > 0) {
            ASSERT_EQ(::ftruncate(FFiller, written > room ? written - room : 0), 0) << std::strerror(errno);
        }
    }
    /// Gives the room of the filler back.
    void Free()
    {
        if (FFiller < 0) return;
        ::close(FFiller);
        FFiller = -1;
        ::unlink(QFile::encodeName(Path(QStringLiteral(".filler"))).constData());
    }
    /// What the user reads of a file that a full disk refused.
    static QString Refused(const QString& aFile)
    {
        return QStringLiteral("Cannot write file \"") + aFile + QStringLiteral("\". ") +
               QString::fromStdString(std::generic_category().message(ENOSPC));
    }
    /// Fills the disk and runs aSave, which saves aFile (now holding aOld)
    /// as the user does; then the message shown (aShown) names the system's
    /// reason, aFile holds aOld byte for byte and no temporary file stays.
    void ExpectSaveRefused(const QString& aFile, const QByteArray& aOld, const std::function<void()>& aSave,
                           const std::function<QStringList()>& aShown)
    {
        const QString folder = QFileInfo(aFile).path();
        const QStringList files = QDir(folder).entryList(QDir::Files);
        Fill();
        aSave();
        const QString shown = aShown().join(QLatin1Char('|'));
        EXPECT_TRUE(shown.contains(Refused(aFile))) << shown.toStdString();
        QFile f(aFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == aOld) << "the old file byte for byte";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), files) << "no temporary file stays";
        Free();
    }
    /// The bytes the filesystem still takes.
    int64_t Room() const
    {
        struct statfs s{};
        if (::statfs(QFile::encodeName(FFolder).constData(), &s) != 0) return -1;
        return int64_t(s.f_bavail) * int64_t(s.f_bsize);
    }

private:
    static constexpr const char* EnvName = "SP_REAL_FULL_DISK";
    static constexpr long TmpfsMagic = 0x01021994;

    /// In the second process: the folder given, mounted here as a tmpfs,
    /// but only in a mount namespace other than the first process's.
    TStage EnterInner(const QByteArray& aValue, std::string& aWhy)
    {
        const QList<QByteArray> parts = aValue.split('|');
        if (parts.size() != 2) {
            aWhy = "malformed " + std::string(EnvName);
            return rfd_Unavailable;
        }
        FFolder = QFile::decodeName(parts[0]);
        QString own;
        char buf[256] = {};
        const ssize_t n = ::readlink("/proc/self/ns/mnt", buf, sizeof(buf) - 1);
        if (n > 0) own = QString::fromLatin1(buf, int(n));
        if (own.isEmpty() || own == QString::fromLatin1(parts[1])) {
            aWhy = "the small filesystem is mounted only in a mount namespace of the test's own";
            return rfd_Unavailable;
        }
        const QByteArray folder = QFile::encodeName(FFolder);
        const std::string options = "size=" + std::to_string(Size) + ",mode=0700";
        if (::mount("sp-full-disk", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) !=
            0) {
            aWhy = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return rfd_Unavailable;
        }
        struct statfs s{};
        if (::statfs(folder.constData(), &s) != 0 || long(s.f_type) != TmpfsMagic) {
            aWhy = "the folder is not on the tmpfs just mounted";
            return rfd_Unavailable;
        }
        return rfd_Here;
    }

    /// In the first process: the case once more, in the namespaces of its own.
    TStage RunOuter(std::string& aWhy)
    {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()) {
            aWhy = "no unshare(1) to make a mount namespace for a small filesystem";
            return rfd_Unavailable;
        }
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        char exe[4096] = {};
        const ssize_t len = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        char ns[256] = {};
        const ssize_t nsLen = ::readlink("/proc/self/ns/mnt", ns, sizeof(ns) - 1);
        if (info == nullptr || len <= 0 || nsLen <= 0) {
            aWhy = "the test program or its mount namespace cannot be named";
            return rfd_Unavailable;
        }
        QTemporaryDir mountPoint;
        if (!mountPoint.isValid()) {
            aWhy = "no temporary folder for the mount";
            return rfd_Unavailable;
        }
        QStringList args;
        if (::geteuid() != 0) args << QStringLiteral("--user") << QStringLiteral("--map-root-user");
        args << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
             << QStringLiteral("--") << QFile::decodeName(QByteArray(exe, int(len)))
             << QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(info->test_suite_name()),
                                                            QString::fromUtf8(info->name()))
             << QStringLiteral("--gtest_color=no");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(EnvName),
                   mountPoint.path() + QLatin1Char('|') + QString::fromLatin1(ns, int(nsLen)));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(unshare, args);
        if (!p.waitForStarted(10000)) {
            aWhy = "unshare(1) did not start: " + p.errorString().toStdString();
            return rfd_Unavailable;
        }
        const bool ended = p.waitForFinished(100000);
        if (!ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        const QString out = QString::fromLocal8Bit(p.readAll());
        if (!out.contains(QStringLiteral("[ RUN      ]"))) {
            // the namespaces could not be made: unshare says why
            aWhy = "no mount namespace of the test's own: " + out.trimmed().toStdString();
            return rfd_Unavailable;
        }
        if (out.contains(QStringLiteral("[  SKIPPED ] 1 test"))) {
            aWhy = out.section(QStringLiteral("Skipped"), 1).section(QLatin1Char('\n'), 1, 1).trimmed().toStdString();
            if (aWhy.empty()) aWhy = "skipped on the small filesystem";
            return rfd_Unavailable;
        }
        const bool passed = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                            out.contains(QStringLiteral("[  PASSED  ] 1 test"));
        EXPECT_TRUE(passed) << "on the small filesystem:\n" << out.toStdString();
        return rfd_Done;
    }

    QString FFolder;
    int FFiller = -1;
};

/// Runs the rest of the test case on a full disk of its own (see above);
/// aDisk names the TRealFullDisk the case then uses.
#define SP_ON_A_REAL_FULL_DISK(aDisk)                                                                                  \
    TRealFullDisk aDisk;                                                                                               \
    do {                                                                                                               \
        std::string why_;                                                                                              \
        const TRealFullDisk::TStage stage_ = aDisk.Enter(why_);                                                        \
        if (stage_ == TRealFullDisk::rfd_Done) return;                                                                 \
        if (stage_ == TRealFullDisk::rfd_Unavailable) GTEST_SKIP() << why_;                                            \
    } while (false)
