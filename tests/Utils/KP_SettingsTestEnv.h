#pragma once

// Test surroundings of the settings code: a private home and configuration
// folder per test, and exclusive use of "InstallerDefaults.ini" beside the
// test program (test processes run in parallel; the lock serialises those
// that touch the file).

#include "KP_Common.h"
#include "KP_Utils.h"
#include "W_Files.h"

#include "GlobalGuard.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class KP_SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        QDir().mkpath(FHome.filePath(QStringLiteral("config")));
        QDir().mkpath(FHome.filePath(QStringLiteral("home/Documents")));

        const QByteArray key = QCryptographicHash::hash(GetExeFolder().toUtf8(), QCryptographicHash::Sha1).toHex();
        FLock = std::make_unique<QLockFile>(QDir::tempPath() + QStringLiteral("/sonaplan-installer-") +
                                            QString::fromLatin1(key.left(12)) + QStringLiteral(".lock"));
        FLock->setStaleLockTime(0);
        ASSERT_TRUE(FLock->lock());
        RemoveInstallerFile();
    }

    void TearDown() override
    {
        RemoveInstallerFile();
        FLock->unlock();
    }

    static QString InstallerFile()
    {
        QString name;
        InstallerDefaultsFilename(name);
        return name;
    }

    /// Writes the installer's file with the given lines and last-write time.
    static void WriteInstallerFile(const QByteArray& text, const QDateTime& time)
    {
        QFile f(InstallerFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();   // written out before the time is set
        SetFileTime(InstallerFile(), time);
    }

    static void SetFileTime(const QString& fileName, const QDateTime& time)
    {
        QFile f(fileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
        f.close();
        ASSERT_EQ(QFileInfo(fileName).lastModified().toSecsSinceEpoch(), time.toSecsSinceEpoch());
    }

    static void RemoveInstallerFile() { QFile::remove(InstallerFile()); }

    QString TempFile(const QString& name) const { return FHome.filePath(name); }
    QString DocumentsFolder() const { return FHome.filePath(QStringLiteral("home/Documents")) + QLatin1Char('/'); }

private:
    QTemporaryDir FHome;
    TEnvGuard FHomeEnv{"HOME", FHome.filePath(QStringLiteral("home")).toUtf8()};
    TEnvGuard FConfigEnv{"XDG_CONFIG_HOME", FHome.filePath(QStringLiteral("config")).toUtf8()};
    std::unique_ptr<QLockFile> FLock;
    // the settings the tests read and write
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType};
    TGlobalGuard<TKPAirAbsRec> FAir{AirAbs};
    TGlobalGuard<bool> FWoB{IsWhiteOnBlack};
    TGlobalGuard<bool> FWoBActive{IsWhiteOnBlackActive};
    TGlobalGuard<QString> FPort{ComPort};
    TGlobalGuard<TKPDelaySpecTypes> FDelay{DelaySpecType};
    TGlobalGuard<bool> FLoadDefault{LoadDefaultFile};
    TGlobalGuard<QString> FColors{CustomColors};
};
