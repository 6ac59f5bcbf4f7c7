#pragma once
// A program folder of its own for every test of the product database, and
// small builders of database texts.
#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_Utils.h"
#include "Platform/MsgBox.h"

#include "GlobalGuard.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

/// Every section of the root, in the reader's order.
inline const char* const DbSections[] = {"Documents", "Series",     "Speakers",    "Accessoirs", "LynArrays",
                                         "LynSubVerts", "LynSubHoriz", "LynClusters", "KdArrays",   "WxmArrays",
                                         "CombiArrays", "CardioSubs"};

/// A whole database text: every section, empty unless given.
inline QString DbText(std::initializer_list<std::pair<const char*, QString>> aSections)
{
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Database Version=\"500\">\n");
    for (const char* name : DbSections) {
        QString content;
        for (const auto& [n, c] : aSections)
            if (QLatin1String(n) == QLatin1String(name)) content = c;
        s += QStringLiteral("<%1>%2</%1>\n").arg(QLatin1String(name), content);
    }
    return s + QStringLiteral("</Database>\n");
}

/// A line-array cabinet row with the required items and anything further.
inline QString LynSpeakerRow(const QString& aID, const QString& aMore = QString(), const QString& aRole = "Main")
{
    return QStringLiteral("<LynSpeaker ID=\"%1\"><Name>%1 name</Name><ShortName>%1</ShortName>"
                          "<LynArrayType>%2</LynArrayType>%3</LynSpeaker>")
        .arg(aID, aRole, aMore);
}

inline QString FixedSpeakerRow(const QString& aID, const QString& aMore = QString(), const QString& aKind = "Standard")
{
    return QStringLiteral("<FixedSpeaker ID=\"%1\"><Name>%1 name</Name><ShortName>%1</ShortName>"
                          "<SingleType>%2</SingleType>%3</FixedSpeaker>")
        .arg(aID, aKind, aMore);
}

class TLspTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetProgramFilePathOverride(FDir.filePath(QStringLiteral("sonaplan")));
        Set_DatabaseResourcePath(FDir.filePath(QStringLiteral("no_resource")));
        HeadlessMsgBox::Clear();
    }
    void TearDown() override
    {
        SetProgramFilePathOverride(QString());
        Set_DatabaseResourcePath(DatabaseResourceName);
        HeadlessMsgBox::Clear();
    }

    /// The program folder, with a trailing "/".
    QString Folder() const { return FDir.path() + QLatin1Char('/'); }

    /// Writes a file below the program folder (folders made as needed).
    QString Write(const QString& aRelPath, const QByteArray& aData) { return WriteFile(FDir, aRelPath, aData); }
    QString Write(const QString& aRelPath, const QString& aText) { return Write(aRelPath, aText.toUtf8()); }

    /// Copies a file of the test data below the program folder.
    QString CopyData(const QString& aDataRelPath, const QString& aRelPath)
    {
        QFile f(QStringLiteral(SP_TEST_DATA_DIR "/") + aDataRelPath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << aDataRelPath.toStdString();
        return Write(aRelPath, f.readAll());
    }

    /// The texts of the message boxes shown since SetUp.
    static QStringList Boxes()
    {
        QStringList texts;
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) texts << r.Text;
        return texts;
    }

    QTemporaryDir FDir;
    TGlobalGuard<bool> FDevPage{ShowDevPage, false};
    TGlobalGuard<bool> FScheme{IsWhiteOnBlack, false};
};
