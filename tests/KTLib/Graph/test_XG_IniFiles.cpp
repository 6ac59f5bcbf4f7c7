#include "XG_IniFiles.h"

#include "Platform/IniFile.h"
#include "W_Files.h"
#include "W_IniFiles.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// A private settings folder and ini name for the program's ini file.
class XG_IniFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        GraphCurveDefaults = DefaultCurveDefaults();
    }
    void TearDown() override { GraphCurveDefaults = DefaultCurveDefaults(); }
    QString IniPath() const { return GetIniPathAppData(); }

    QTemporaryDir FDir;
    TEnvGuard FXdg{"XDG_CONFIG_HOME", FDir.path().toUtf8()};
    TGlobalGuard<QString> FIniName{PrgIniName, QStringLiteral("XGGraphTest.ini")};
};

TEST_F(XG_IniFiles, CurveDefaultsStayWithoutSectionGraphs)
{
    const QString path = FDir.filePath(QStringLiteral("plain.ini"));
    {
        TIniFile ini(path);
        ini.WriteString(QStringLiteral("Program"), QStringLiteral("CurveNameStub"), QStringLiteral("X"));
    }
    TIniFile ini(path);
    ReadGraphIniSettings(ini);
    EXPECT_EQ(GraphCurveDefaults.CurveNameStub, QStringLiteral("G"));
    EXPECT_EQ(GraphCurveDefaults.CurveSelDrawType, csd_Bold);
    EXPECT_EQ(GraphCurveDefaults.CurveSelDrawLimit, 0);
    EXPECT_EQ(GraphCurveDefaults.LegendsDrawLimit, 32);
}

TEST_F(XG_IniFiles, CurveSettingsAreTakenAsTheyStand)
{
    const QString path = FDir.filePath(QStringLiteral("graphs.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[graphs]\ncurvenamestub=Curve \nCurveDrawType=5\nCurveSelDrawLimit=-3\nLegendsDrawLimit=many\n");
    f.close();
    TIniFile ini(path);
    ReadGraphIniSettings(ini);
    EXPECT_EQ(GraphCurveDefaults.CurveNameStub, QStringLiteral("Curve")); // values are read trimmed
    EXPECT_EQ(static_cast<uint32_t>(GraphCurveDefaults.CurveSelDrawType), 5u);
    EXPECT_EQ(GraphCurveDefaults.CurveSelDrawLimit, -3);
    EXPECT_EQ(GraphCurveDefaults.LegendsDrawLimit, 32); // not a number: the current value stays
}

TEST_F(XG_IniFiles, GraphInitialDir)
{
    EXPECT_EQ(ReadGraphInitialDir(), GetMyDocumentsFolder());
    WriteGraphInitialDir(QStringLiteral("/data/graphs/"));
    EXPECT_EQ(ReadGraphInitialDir(), QStringLiteral("/data/graphs/"));
    TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Program"), QStringLiteral("GraphInitialDir"), QString()),
              QStringLiteral("/data/graphs/"));
}

TEST_F(XG_IniFiles, GraphInitialDirFallsBackToTheDocumentsWhenTheIniCannotBeRead)
{
    ASSERT_TRUE(QDir().mkpath(IniPath())); // a folder where the file should be
    EXPECT_EQ(ReadGraphInitialDir(), GetMyDocumentsFolder());
}

TEST_F(XG_IniFiles, PictureSettings)
{
    bool right = true;
    TSavePicFormatTypes fmt = spf_JPG;
    QString style = QStringLiteral("Mine"), folder = QStringLiteral("/pics/");
    ReadPictureIniSettings(right, fmt, style, folder); // nothing stored: the values stay
    EXPECT_TRUE(right);
    EXPECT_EQ(fmt, spf_JPG);
    EXPECT_EQ(style, QStringLiteral("Mine"));

    WritePictureIniSettings(false, spf_EMF, QStringLiteral("Report"), QStringLiteral("/out/"));
    right = true;
    fmt = spf_BMP;
    style.clear();
    folder.clear();
    ReadPictureIniSettings(right, fmt, style, folder);
    EXPECT_FALSE(right);
    EXPECT_EQ(fmt, spf_EMF);
    EXPECT_EQ(style, QStringLiteral("Report"));
    EXPECT_EQ(folder, QStringLiteral("/out/"));

    {
        TIniFile ini(IniPath());
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Export as Picture"), QStringLiteral("CtrlRightSide")));
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Graphs"), QStringLiteral("CopyPicFolder")));
        ini.WriteInteger(QStringLiteral("Graphs"), QStringLiteral("CopyPicSavePicFormat"), 9);
    }
    ReadPictureIniSettings(right, fmt, style, folder);
    EXPECT_EQ(fmt, spf_EMF); // no such format: the current one stays
}

} // namespace
