#pragma once
// Files that tests write and read back.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

/// Writes the bytes as the whole file (its folders made as needed) and
/// returns its path; a file that cannot be written fails the test.
inline QString WriteFile(const QString& aPath, const QByteArray& aBytes)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile f(aPath);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << aPath.toStdString();
    EXPECT_EQ(f.write(aBytes), aBytes.size()) << aPath.toStdString();
    return aPath;
}

/// Writes the file of that name (or relative path) in the folder.
inline QString WriteFile(const QTemporaryDir& aDir, const QString& aName, const QByteArray& aBytes)
{
    return WriteFile(aDir.filePath(aName), aBytes);
}

/// Writes the text as UTF-8.
inline QString WriteText(const QTemporaryDir& aDir, const QString& aName, const QString& aText)
{
    return WriteFile(aDir, aName, aText.toUtf8());
}

/// The whole file; a file that cannot be read fails the test and gives nothing.
inline QByteArray ReadFile(const QString& aPath)
{
    QFile f(aPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << aPath.toStdString();
    return f.readAll();
}
