/*
 * Shows progress on the program's launcher entry by sending D-Bus signals. Create connects to a
 * bus and works out the entry's URI and the object path derived from it, and it returns null when
 * there is no connection. Each setter stores its part of the state and then sends state and value
 * together, so neither call depends on the other having come first. The last update and a count
 * are kept for callers to read.
 */
#include "Platform/dbus/TaskBarList.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariantMap>

#include <algorithm>
#include <atomic>

namespace {

const char* const LauncherEntryInterface = "com.canonical.Unity.LauncherEntry";
const char* const LauncherEntryUpdate = "Update";

} // namespace

struct TTaskBarList::TImpl
{
    // An unconnected placeholder until Create assigns the real bus.
    QDBusConnection Bus{QString()};
    QString ConnectionName;   ///< of a connection of our own; empty for the session bus
    QString Uri;
    QString Path;
    TTaskBarProgressFlags Flags = tbpf_NoProgress;
    double Progress = 0;
    TLauncherEntryUpdate Last;
    int32_t NumUpdates = 0;
};

std::unique_ptr<TTaskBarList> TTaskBarList::Create(const QString& aBusAddress)
{
    // a bus connection needs the application's event loop
    if (QCoreApplication::instance() == nullptr) return nullptr;
    auto impl = std::make_unique<TImpl>();
    if (aBusAddress.isEmpty()) {
        impl->Bus = QDBusConnection::sessionBus();
    } else {
        // Qt finds connections by name, so each one to a given address gets its own: sp-taskbar-1,
        // sp-taskbar-2 and so on.
        static std::atomic<int> counter{0};
        impl->ConnectionName = QStringLiteral("sp-taskbar-%1").arg(++counter);
        impl->Bus = QDBusConnection::connectToBus(aBusAddress, impl->ConnectionName);
    }
    if (!impl->Bus.isConnected()) {
        // No TTaskBarList exists yet whose destructor would give up the named connection.
        if (!impl->ConnectionName.isEmpty()) QDBusConnection::disconnectFromBus(impl->ConnectionName);
        return nullptr;
    }
    impl->Uri = AppUri();
    impl->Path = ObjectPath(impl->Uri);
    impl->Last.AppUri = impl->Uri;
    return std::unique_ptr<TTaskBarList>(new TTaskBarList(std::move(impl)));
}

TTaskBarList::TTaskBarList(std::unique_ptr<TImpl> aImpl) : FImpl(std::move(aImpl)) {}

TTaskBarList::~TTaskBarList()
{
    // The session bus is shared by the whole process and stays connected; only a connection made
    // by Create is closed.
    if (!FImpl->ConnectionName.isEmpty()) QDBusConnection::disconnectFromBus(FImpl->ConnectionName);
}

void TTaskBarList::SetProgressState(TTaskBarProgressFlags aFlags)
{
    FImpl->Flags = aFlags;
    Send();
}

void TTaskBarList::SetProgressValue(uint64_t aCompleted, uint64_t aTotal)
{
    // 3 of 4 gives 0.75 and 5 of 4 is held at 1. The test for 0 keeps a division by zero out of
    // the clamp.
    FImpl->Progress = aTotal == 0 ? 0.0 : std::clamp(double(aCompleted) / double(aTotal), 0.0, 1.0);
    Send();
}

TTaskBarProgressFlags TTaskBarList::Get_ProgressState() const { return FImpl->Flags; }

const TLauncherEntryUpdate& TTaskBarList::Get_LastUpdate() const { return FImpl->Last; }

int32_t TTaskBarList::Get_NumUpdates() const { return FImpl->NumUpdates; }

void TTaskBarList::Send()
{
    TLauncherEntryUpdate u;
    u.AppUri = FImpl->Uri;
    u.Progress = FImpl->Progress;
    // Any state but none shows the bar; the value is sent even while the bar is hidden.
    u.ProgressVisible = FImpl->Flags != tbpf_NoProgress;
    QDBusMessage m = QDBusMessage::createSignal(FImpl->Path, QString::fromLatin1(LauncherEntryInterface),
                                                QString::fromLatin1(LauncherEntryUpdate));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), u.Progress);
    properties.insert(QStringLiteral("progress-visible"), u.ProgressVisible);
    m << u.AppUri << properties;
    // a desktop that does not listen drops the signal; a lost bus is no error of ours
    FImpl->Bus.send(m);
    // Recorded whatever became of the signal, so the count tells of sends, not of deliveries.
    FImpl->Last = u;
    ++FImpl->NumUpdates;
}

QString TTaskBarList::AppUri()
{
    QString name = QGuiApplication::desktopFileName();
    // completeBaseName drops only the last suffix, so a program file app.1.bin gives app.1. A name
    // that already ends in .desktop is not given the ending twice.
    if (name.isEmpty()) name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (!name.endsWith(QLatin1String(".desktop"))) name += QLatin1String(".desktop");
    return QStringLiteral("application://") + name;
}

// The same URI always gives the same path; the 16 hex digits kept are the first 8 bytes of the
// digest.
QString TTaskBarList::ObjectPath(const QString& aAppUri)
{
    // object paths take [A-Za-z0-9_] only: a digest of the entry names it
    const QByteArray digest = QCryptographicHash::hash(aAppUri.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("/com/canonical/unity/launcherentry/") + QString::fromLatin1(digest);
}
