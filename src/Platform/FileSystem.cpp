#include "Platform/FileSystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

struct TState
{
    std::mutex Mutex;
    std::optional<QStringList> Params;
    QString ProgramFile;
    std::function<TDriveKind(const QString&)> DriveHook;
};

TState& State()
{
    static TState s;
    return s;
}

QStringList RealParams()
{
    QStringList args;
    if (QCoreApplication::instance()) {
        args = QCoreApplication::arguments();
    } else {
        QFile f(QStringLiteral("/proc/self/cmdline"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& a : f.readAll().split('\0')) args.append(QString::fromLocal8Bit(a));
        if (!args.isEmpty() && args.back().isEmpty()) args.removeLast();
    }
    if (!args.isEmpty()) args.removeFirst();
    return args;
}

TDriveKind JudgeDrive(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return drv_Unknown;
    QFileInfo fi(path);
    QString p = fi.absoluteFilePath();
    while (!QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).absolutePath();
        if (up == p) return drv_NoRoot;
        p = up;
    }
    const QStorageInfo si(p);
    if (!si.isValid()) return drv_NoRoot;
    const QByteArray fs = si.fileSystemType().toLower();
    static const char* const net[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "afs",
                                      "ceph", "glusterfs", "fuse.glusterfs", "9p", "davfs", "fuse.rclone"};
    for (const char* n : net)
        if (fs == n) return drv_Remote;
    if (fs == "iso9660" || fs == "udf") return drv_CDRom;
    if (fs == "tmpfs" || fs == "ramfs") return drv_RamDisk;
    const QString root = si.rootPath();
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return drv_Removable;
    // a block device that the kernel marks removable
    const QString dev = QFileInfo(QString::fromLocal8Bit(si.device())).canonicalFilePath();
    if (dev.startsWith(QLatin1String("/dev/"))) {
        // a partition's folder lies inside its disk's folder, which tells
        const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + dev.mid(5)).canonicalFilePath();
        for (const QString& d : {sys, QFileInfo(sys).absolutePath()}) {
            QFile rem(d + QStringLiteral("/removable"));
            if (!sys.isEmpty() && rem.open(QIODevice::ReadOnly)) {
                if (rem.readAll().trimmed() == "1") return drv_Removable;
                break;
            }
        }
    }
    return drv_Fixed;
}

} // namespace

QString ProgramFilePath()
{
    {
        std::lock_guard<std::mutex> lock(State().Mutex);
        if (!State().ProgramFile.isEmpty()) return State().ProgramFile;
    }
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ProgramFolder()
{
    QString d = QFileInfo(ProgramFilePath()).absolutePath();
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

void SetProgramFilePathOverride(const QString& path)
{
    std::lock_guard<std::mutex> lock(State().Mutex);
    State().ProgramFile = path;
}

QStringList ProgramParams()
{
    {
        std::lock_guard<std::mutex> lock(State().Mutex);
        if (State().Params) return *State().Params;
    }
    return RealParams();
}

void SetProgramParams(const QStringList& params, bool active)
{
    std::lock_guard<std::mutex> lock(State().Mutex);
    if (active)
        State().Params = params;
    else
        State().Params.reset();
}

QString SpecialFolderPath(int csidl, bool create)
{
    QStandardPaths::StandardLocation loc;
    switch (csidl) {
    case CSIDL::Desktop: loc = QStandardPaths::DesktopLocation; break;
    case CSIDL::Personal: loc = QStandardPaths::DocumentsLocation; break;
    case CSIDL::MyMusic: loc = QStandardPaths::MusicLocation; break;
    case CSIDL::MyVideo: loc = QStandardPaths::MoviesLocation; break;
    case CSIDL::AppData: loc = QStandardPaths::GenericDataLocation; break;
    case CSIDL::LocalAppData: loc = QStandardPaths::GenericConfigLocation; break;
    case CSIDL::MyPictures: loc = QStandardPaths::PicturesLocation; break;
    case CSIDL::Profile: loc = QStandardPaths::HomeLocation; break;
    default: throw EOSError(QStringLiteral("The special folder %1 is not known on this system.").arg(csidl));
    }
    const QString path = QStandardPaths::writableLocation(loc);
    if (path.isEmpty()) throw EOSError(QStringLiteral("The system names no folder for the special folder %1.").arg(csidl));
    if (create && !QDir().mkpath(path))
        throw EOSError(QStringLiteral("The folder \"%1\" could not be created.").arg(path));
    return path;
}

QString TempFolderPath()
{
    return QDir::tempPath();
}

bool FileLastWriteTime(const QString& fileName, QDateTime& t)
{
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.exists() || fi.isDir()) return false;
    t = fi.lastModified().toLocalTime();
    return t.isValid();
}

TDriveKind DriveKindOfPath(const QString& path)
{
    std::function<TDriveKind(const QString&)> hook;
    {
        std::lock_guard<std::mutex> lock(State().Mutex);
        hook = State().DriveHook;
    }
    return hook ? hook(path) : JudgeDrive(path);
}

void SetDriveKindHook(std::function<TDriveKind(const QString&)> hook)
{
    std::lock_guard<std::mutex> lock(State().Mutex);
    State().DriveHook = std::move(hook);
}

bool IsProgramPortable()
{
    return QFileInfo(ProgramFolder() + QStringLiteral("portable")).isFile();
}

TBoundedReadResult ReadFileBounded(QFile& aFile, qint64 aMaxSize, QByteArray& aData)
{
    aData.clear();
    if (!aFile.isSequential() && aFile.size() - aFile.pos() > aMaxSize) return brr_TooLarge;
    // the size the file reports, and one byte more to see that it did not
    // grow; files without a known size (pipes, /proc) in steps
    qint64 step = aFile.isSequential() ? 65536 : std::max<qint64>(aFile.size() - aFile.pos(), 0) + 1;
    for (;;) {
        const qint64 room = std::min(step, aMaxSize + 1 - aData.size());
        if (room <= 0) break;
        const qsizetype had = aData.size();
        aData.resize(had + static_cast<qsizetype>(room));
        const qint64 got = aFile.read(aData.data() + had, room);
        if (got < 0) {
            aData.clear();
            return brr_Failed;
        }
        aData.resize(had + static_cast<qsizetype>(got));
        if (got == 0 || (got < room && !aFile.isSequential())) break; // a file ends with a short read
        step = 65536;
    }
    if (aData.size() > aMaxSize) {
        aData.clear();
        return brr_TooLarge;
    }
    return brr_Read;
}
