#pragma once
// A private home, documents and configuration folder for a test, so that the
// program's ini file and the documents folder of the code under test lie in
// a temporary folder; the environment is restored when the object goes.

#include "GlobalGuard.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

class TTempSettingsEnv
{
public:
    TTempSettingsEnv()
    {
        QDir().mkpath(FDir.filePath(QStringLiteral("config")));
        QDir().mkpath(FDir.filePath(QStringLiteral("home/Documents")));
    }
    TTempSettingsEnv(const TTempSettingsEnv&) = delete;
    TTempSettingsEnv& operator=(const TTempSettingsEnv&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    /// A path inside the private folder.
    QString Path(const QString& aRelative) const { return FDir.filePath(aRelative); }

private:
    QTemporaryDir FDir;
    TEnvGuard FHome{"HOME", FDir.filePath(QStringLiteral("home")).toUtf8()};
    TEnvGuard FConfig{"XDG_CONFIG_HOME", FDir.filePath(QStringLiteral("config")).toUtf8()};
};
