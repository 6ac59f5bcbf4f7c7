#pragma once
// A session bus of the test's own: a dbus-daemon started for the test and
// ended with it, so that tests of what the program sends over the desktop's
// bus neither need the desktop nor disturb it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class TPrivateSessionBus
{
public:
    TPrivateSessionBus()
    {
        FDaemon.setProgram(QStringLiteral("dbus-daemon"));
        FDaemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        FDaemon.setProcessChannelMode(QProcess::SeparateChannels);
        FDaemon.start();
        if (!FDaemon.waitForStarted(10000)) return;
        while (!FDaemon.canReadLine() && FDaemon.waitForReadyRead(10000)) {
        }
        FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
    }
    ~TPrivateSessionBus()
    {
        FDaemon.kill();
        FDaemon.waitForFinished(5000);
    }
    TPrivateSessionBus(const TPrivateSessionBus&) = delete;
    TPrivateSessionBus& operator=(const TPrivateSessionBus&) = delete;

    /// The bus address clients connect to; empty when the daemon did not start.
    const QString& Address() const { return FAddress; }
    bool IsValid() const { return !FAddress.isEmpty(); }

private:
    QProcess FDaemon;
    QString FAddress;
};
