#pragma once
// A listener of the launcher-entry signals on a bus: what a dock that shows
// progress receives.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QObject>

#include <vector>

class TLauncherEntrySpy : public QObject
{
    Q_OBJECT

public:
    explicit TLauncherEntrySpy(const QString& aBusAddress)
        : FBus(QDBusConnection::connectToBus(aBusAddress, QStringLiteral("launcher-entry-spy")))
    {
        Subscribed = FBus.isConnected() &&
                     FBus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                  QStringLiteral("Update"), this, SLOT(Update(QDBusMessage)));
    }
    ~TLauncherEntrySpy() override { QDBusConnection::disconnectFromBus(QStringLiteral("launcher-entry-spy")); }

    /// The signals received so far, waiting up to aTimeoutMs for aCount of them.
    bool WaitFor(size_t aCount, int aTimeoutMs = 10000)
    {
        QDeadlineTimer deadline(aTimeoutMs);
        while (Messages.size() < aCount && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return Messages.size() >= aCount;
    }

    bool Subscribed = false;
    std::vector<QDBusMessage> Messages;

public Q_SLOTS:
    void Update(const QDBusMessage& aMessage) { Messages.push_back(aMessage); }

private:
    QDBusConnection FBus;
};
