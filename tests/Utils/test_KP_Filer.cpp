/*
 * Checks that program settings survive a restart and that missing or unusable entries leave
 * sensible values behind. Settings live in globals, so a restart is played by writing them to an
 * ini file, putting the globals back to their start values and reading the file through a fresh
 * ini object. Picture settings and folders go through functions of their own, which take no ini
 * object. On reading, the unit system may come from the installer's file instead, depending on
 * which of the two files is newer.
 */
#include "Platform/IniFile.h"
#include "KP_Filer.h"
#include "KP_SettingsTestEnv.h"
#include "W_IniFiles.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using KP_Filer = KP_SettingsTest;

const QString SProgram = QStringLiteral("Program");

/// Sets every program setting to a value that differs from its start value.
void setNonDefaults()
{
    // The values must differ from those in resetToStart, or a setting that was never stored would
    // still pass the check after the restart.
    UnitType = kpu_Feet;
    IsWhiteOnBlack = true;
    ComPort = QStringLiteral("/dev/ttyUSB0");
    DelaySpecType = dsp_Distance;
    CustomColors = QStringLiteral("ColorA=FFFFFF,ColorB=F0F0F0");
}

/// The program as it starts: every setting at its start value.
void resetToStart()
{
    // Both white-on-black flags are cleared, because ReadProgramSettings sets the active one along
    // with the stored one.
    UnitType = kpu_Meter;
    AirAbs = AirAbs_Default;
    IsWhiteOnBlack = false;
    IsWhiteOnBlackActive = false;
    ComPort = QStringLiteral("COM1");
    DelaySpecType = dsp_Time;
    LoadDefaultFile = true;
    CustomColors.clear();
}

} // namespace

TEST_F(KP_Filer, SettingsReadBackAfterARestart)
{
    setNonDefaults();
    const TKPAirAbsRec air{101325, 12.5, 61.25, true};
    // The air values go to storage from the record passed in, not through the global AirAbs, which
    // setNonDefaults leaves alone.
    WriteAirAbsDefaults(air);
    {
        const auto ini = CreatePrgIniFile();
        ASSERT_TRUE(ini->FileName().startsWith(TempFile(QStringLiteral("config"))));
        WriteMainWindowRect(*ini, MakeRect(10, 20, 810, 620), true);
        WriteProgramSettings(*ini);
        // The values have to be in the file before another ini object can read them, so UpdateFile
        // comes before this object goes out of scope.
        ini->UpdateFile();
    }
    Write_VenueDir(QStringLiteral("/data/venues/"));
    Write_SpeakerDir(QStringLiteral("/data/speakers/"));
    Write_VenuePicDir(QStringLiteral("/data/pictures/"));
    WriteSaveAsPicSettings(QStringLiteral("/data/shots/"), {sapr_User, sapf_PNG, 5});

    resetToStart();   // the program ends and starts again
    const auto ini = CreatePrgIniFile();
    ReadProgramSettings(*ini);
    EXPECT_EQ(UnitType, kpu_Feet);
    EXPECT_EQ(AirAbs.T0, 12.5);
    EXPECT_EQ(AirAbs.Hr, 61.25);
    EXPECT_TRUE(AirAbs.Ignore);
    EXPECT_EQ(AirAbs.Pa, 101325);   // never stored
    EXPECT_TRUE(IsWhiteOnBlack);
    // Nothing in the test sets the active flag, so true here shows that reading copies the stored
    // choice into it.
    EXPECT_TRUE(IsWhiteOnBlackActive);
    EXPECT_EQ(ComPort, QStringLiteral("/dev/ttyUSB0"));   // kept as stored
    EXPECT_EQ(DelaySpecType, dsp_Distance);
    EXPECT_TRUE(LoadDefaultFile);
    EXPECT_EQ(CustomColors, QStringLiteral("ColorA=FFFFFF,ColorB=F0F0F0"));
    EXPECT_EQ(ini->ReadInteger(SProgram, QStringLiteral("Main_Left"), 0), 10);
    EXPECT_EQ(ini->ReadInteger(SProgram, QStringLiteral("Main_Top"), 0), 20);
    EXPECT_EQ(ini->ReadInteger(SProgram, QStringLiteral("Main_Right"), 0), 810);
    EXPECT_EQ(ini->ReadInteger(SProgram, QStringLiteral("Main_Bottom"), 0), 620);
    EXPECT_TRUE(ini->ReadBool(SProgram, QStringLiteral("Main_Maximized"), false));

    EXPECT_EQ(Read_VenueDir(), QStringLiteral("/data/venues/"));
    EXPECT_EQ(Read_SpeakerDir(), QStringLiteral("/data/speakers/"));
    EXPECT_EQ(Read_VenuePicDir(), QStringLiteral("/data/pictures/"));
    QString folder;
    TKPSaveAsPicRec pic;
    InitSaveAsPicRec(pic);
    ReadSaveAsPicSettings(folder, pic);
    EXPECT_EQ(folder, QStringLiteral("/data/shots/"));
    EXPECT_EQ(pic, (TKPSaveAsPicRec{sapr_User, sapf_PNG, 5}));
}

TEST_F(KP_Filer, MissingKeysGiveTheDefaults)
{
    resetToStart();
    // An ini object on a file that does not exist is valid and simply has no keys, so each read
    // falls back to its default.
    TIniFile ini(TempFile(QStringLiteral("KP1.ini")));   // no file yet
    ReadProgramSettings(ini);
    EXPECT_EQ(ComPort, QStringLiteral("COM1"));
    EXPECT_TRUE(LoadDefaultFile);
    EXPECT_EQ(DelaySpecType, dsp_Time);
    EXPECT_EQ(AirAbs, AirAbs_Default);
    EXPECT_FALSE(IsWhiteOnBlackActive);
    EXPECT_TRUE(CustomColors.isEmpty());

    // the picture settings keep what the record held; folders fall back
    QString folder;
    TKPSaveAsPicRec pic;
    InitSaveAsPicRec(pic);
    ReadSaveAsPicSettings(folder, pic);
    EXPECT_EQ(pic, (TKPSaveAsPicRec{sapr_Screen, sapf_JPG, 3}));
    EXPECT_EQ(folder, DocumentsFolder());
    EXPECT_EQ(Read_VenuePicDir(), DocumentsFolder());
    // no "Venues" beside the program: the documents folder, and nothing is created
    ASSERT_FALSE(QFileInfo(GetExeFolder() + QStringLiteral("Venues")).exists());
    // Asking for the folder must not create it, so its absence is checked before and after the
    // call.
    EXPECT_EQ(Read_VenueDir(), DocumentsFolder());
    EXPECT_FALSE(QFileInfo(GetExeFolder() + QStringLiteral("Venues")).exists());
    EXPECT_EQ(Read_SpeakerDir(), DocumentsFolder());
}

// The switch is read but not written back. The global is set to true before writing, yet the file
// must keep its 0, and a fresh file must not get the key at all. The Com_Port check shows that the
// fresh file was really filled.
TEST_F(KP_Filer, DefaultProjectSwitchIsOnlyRead)
{
    const QString name = TempFile(QStringLiteral("KP1.ini"));
    {
        TIniFile ini(name);
        ini.WriteString(SProgram, QStringLiteral("LoadDefaultFile"), QStringLiteral("0"));
        ini.UpdateFile();
    }
    TIniFile ini(name);
    ReadProgramSettings(ini);
    EXPECT_FALSE(LoadDefaultFile);
    LoadDefaultFile = true;
    WriteProgramSettings(ini);
    ini.UpdateFile();
    TIniFile again(name);
    EXPECT_EQ(again.ReadString(SProgram, QStringLiteral("LoadDefaultFile"), QString()), QStringLiteral("0"));

    TIniFile fresh(TempFile(QStringLiteral("other.ini")));
    WriteProgramSettings(fresh);
    EXPECT_FALSE(fresh.ValueExists(SProgram, QStringLiteral("LoadDefaultFile")));
    EXPECT_TRUE(fresh.ValueExists(SProgram, QStringLiteral("Com_Port")));
}

TEST_F(KP_Filer, UnreadableValuesKeepTheCurrentSettings)
{
    const QString name = TempFile(QStringLiteral("KP1.ini"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Program]\nUnitType=7\nDelaySpecType=-1\nAirAbs_T=warm\nAirAbs_Hr=-20\nAirAbs_Ignore=yes\n"
            "IsWhiteOnBlack=2\nSaveAsPicFactor=0\nSaveAsPicFormatType=9\n");
    f.close();
    resetToStart();
    // Feet differ from the start value, so the check can tell a kept setting from one reset to
    // metres.
    UnitType = kpu_Feet;
    TIniFile ini(name);
    ReadProgramSettings(ini);
    EXPECT_EQ(UnitType, kpu_Feet);         // 7 is no unit system
    EXPECT_EQ(DelaySpecType, dsp_Time);
    // The text warm is no number, so the start value of 20 stays. In the same way yes is no
    // integer and leaves the ignore flag false.
    EXPECT_EQ(AirAbs.T0, 20);
    EXPECT_EQ(AirAbs.Hr, 35);              // no negative humidity
    EXPECT_FALSE(AirAbs.Ignore);
    EXPECT_TRUE(IsWhiteOnBlack);           // any integer but 0 is true
}

// The newer of the two files decides on the units. File times are set explicitly, an hour ago for
// the installer and a minute ago for the settings, so the outcome does not hang on how fast the
// test runs.
TEST_F(KP_Filer, UnitSystemFromTheInstallerOnTheFirstStart)
{
    const QDateTime now = QDateTime::currentDateTime();
    WriteInstallerFile("[DEFAULTS]\nUnits=Imperial\n", now.addSecs(-3600));
    const QString name = TempFile(QStringLiteral("KP1.ini"));

    resetToStart();
    {
        TIniFile ini(name);   // the first start: no settings file yet
        ReadProgramSettings(ini);
        EXPECT_EQ(UnitType, kpu_Feet);
        UnitType = kpu_Meter;   // the user switches to metres; the program closes
        WriteProgramSettings(ini);
        ini.UpdateFile();
    }
    // No later step writes the settings file, so this time holds for the remaining three starts.
    SetFileTime(name, now.addSecs(-60));   // written after the installer's file

    resetToStart();
    // Starting from feet makes sure that metres can only come from the settings file.
    UnitType = kpu_Feet;
    {
        TIniFile ini(name);
        ReadProgramSettings(ini);
        EXPECT_EQ(UnitType, kpu_Meter);   // the user's choice stays
    }

    // The installer's file is now 60 seconds newer than the settings, so its Imperial overrides
    // the stored metres.
    WriteInstallerFile("[DEFAULTS]\nUnits=Imperial\n", now);   // a newer installation
    resetToStart();
    {
        TIniFile ini(name);
        ReadProgramSettings(ini);
        EXPECT_EQ(UnitType, kpu_Feet);
    }

    // Being newer is not enough: without a value the installer's file has no say, and the stored
    // metres are used again. Feet are set first so that the change shows.
    WriteInstallerFile("[DEFAULTS]\nUnits=\n", now);   // newer, but names no units: the ini file decides
    resetToStart();
    UnitType = kpu_Feet;
    {
        TIniFile ini(name);
        ReadProgramSettings(ini);
        EXPECT_EQ(UnitType, kpu_Meter);
    }
}
