#pragma once
// A private home, documents and configuration folder for a test, so that the
// program's ini file and the documents folder of the code under test lie in
// a temporary folder; the environment is restored when the object goes.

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
        FOldHome = qgetenv("HOME");
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", FDir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FDir.filePath(QStringLiteral("config")).toUtf8());
    }
    ~TTempSettingsEnv()
    {
        qputenv("HOME", FOldHome);
        qputenv("XDG_CONFIG_HOME", FOldConfig);
    }
    TTempSettingsEnv(const TTempSettingsEnv&) = delete;
    TTempSettingsEnv& operator=(const TTempSettingsEnv&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    /// A path inside the private folder.
    QString Path(const QString& aRelative) const { return FDir.filePath(aRelative); }

private:
    QTemporaryDir FDir;
    QByteArray FOldHome, FOldConfig;
};
