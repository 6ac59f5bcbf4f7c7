/*
 * Checks where the settings file of a program lives and how values pass through it. Tests built on
 * IniLocation place the program path and the configuration folder inside a temporary directory, so
 * they do not touch the settings of whoever runs them. The file name comes from PrgIniName or the
 * program name, and the folder from the configuration path unless a marker file beside the program
 * redirects it. Where a test looks at the stored file afterwards, the writing object goes out of
 * scope first.
 */
#include "Platform/IniFile.h"
#include "W_IniFiles.h"

#include "Platform/FileSystem.h"
#include "W_Files.h"

#include "GlobalGuard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// Settings folder, program identity and the portable marker of one test.
class IniLocation : public ::testing::Test
{
protected:
    // Has to be declared before FXdg, whose initializer asks it for a path; members are built in
    // the order of their declaration.
    QTemporaryDir dir;
    TGlobalGuard<QString> FMaker{PrgMakerName, "ORVA"};
    TGlobalGuard<QString> FIni{PrgIniName, "KP1.ini"};
    TEnvGuard FXdg{"XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit()};
    QString marker;

    void SetUp() override
    {
        QDir(dir.path()).mkdir("prg");
        // Just the folder exists; the program file itself is not needed, since the names are
        // derived from the path alone.
        SetProgramFilePathOverride(dir.filePath("prg/Tool"));
        marker = dir.filePath("prg/portable");
    }
    void TearDown() override { SetProgramFilePathOverride(QString()); }
};

} // namespace

TEST_F(IniLocation, TheIniFileNameComesFromTheProgram)
{
    EXPECT_EQ(GetIniFileName(), "KP1.ini");
    // Without a set name the program name is used with its extension replaced: "Tool" and
    // "Tool.exe" both give "Tool.ini".
    PrgIniName.clear();
    EXPECT_EQ(GetIniFileName(), "Tool.ini");
    EXPECT_EQ(GetIniPathExe(), dir.filePath("prg/Tool.ini"));
    SetProgramFilePathOverride(dir.filePath("prg/Tool.exe"));
    EXPECT_EQ(GetIniFileName(), "Tool.ini");
}

TEST_F(IniLocation, SettingsLiveUnderTheMakerWordUnlessTheProgramRunsPortably)
{
    {
        auto ini = CreatePrgIniFile();
        EXPECT_EQ(ini->FileName(), dir.filePath("config/ORVA/KP1.ini"));
        // The value reaches the disk by the time ini leaves this block, and the check below
        // depends on that.
        ini->WriteString("Program", "PrgVersion", "1.2.3");
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("config/ORVA/KP1.ini")).isFile());

    QFile m(marker);
    // Opening for writing creates the marker; its mere presence counts, as it stays empty.
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.close();
    auto portable = CreatePrgIniFile();
    EXPECT_EQ(portable->FileName(), dir.filePath("prg/KP1.ini"));
    // Opening the portable file must not by itself leave anything to be written.
    EXPECT_FALSE(portable->HasPendingChanges());
}

TEST_F(IniLocation, SettingsGoToATemporaryFolderWhenTheirFolderCannotBeMade)
{
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The configuration root is a plain file, so the folder for the settings cannot be created in
    // it.
    qputenv("XDG_CONFIG_HOME", dir.filePath("blocker").toLocal8Bit());
    const TEnvGuard tmp("TMPDIR", dir.path().toLocal8Bit());
    {
        auto ini = CreatePrgIniFile();
        EXPECT_TRUE(ini->FileName().startsWith(dir.filePath("ORVA-settings-")));
        ini->WriteBool("Desktop", "AutoUpdating", true);
    }
    // Asks for the path afresh; it has to lead to the same temporary folder that took the value
    // above.
    TIniFile back(GetIniPathAppData());
    EXPECT_TRUE(back.ReadBool("Desktop", "AutoUpdating", false)); // nothing was lost
}

TEST_F(IniLocation, AutoUpdatingSwitchInTheDesktopSection)
{
    const TGlobalGuard flag(AutoUpdatingFlag, true);
    TIniFile empty(dir.filePath("empty.ini"));
    ReadIniAutoUpdating(&empty);
    EXPECT_TRUE(AutoUpdatingFlag); // no key: the flag keeps its value
    AutoUpdatingFlag = false;
    ReadIniAutoUpdating(&empty);
    EXPECT_FALSE(AutoUpdatingFlag);

    AutoUpdatingFlag = true;
    // Takes no file argument and writes to the program's own settings file, where the flag is
    // stored as "1".
    WriteIniAutoUpdating();
    TIniFile written(dir.filePath("config/ORVA/KP1.ini"));
    EXPECT_EQ(written.ReadString("Desktop", "AutoUpdating", ""), "1");
    AutoUpdatingFlag = false;
    // A null pointer makes the function open the program's own settings file; the flag turns from
    // false to the stored true.
    ReadIniAutoUpdating(nullptr);
    EXPECT_TRUE(AutoUpdatingFlag);
}

TEST(W_IniFiles, FontStyleSetsAsOrdinalLists)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("f.ini"));
    TFontStyleSet s;
    // Included in reverse order, yet written by rising ordinal: bold is 0 and underline 2, hence
    // "0,2".
    s.Include(gfsUnderline);
    s.Include(gfsBold);
    IniWriteFontStyleSet(ini, "Graphs", "Style", s);
    EXPECT_EQ(ini.ReadString("Graphs", "Style", "?"), "0,2");
    IniWriteFontStyleSet(ini, "Graphs", "None", TFontStyleSet());
    EXPECT_EQ(ini.ReadString("Graphs", "None", "?"), "");

    const struct
    {
        const char* text;
        // Ordinals without a style, such as 9, are skipped but still use up one of the four
        // places; blanks around a number do not matter.
        std::initializer_list<TFontStyleTypes> expect;
    } cases[] = {{"2,0,9", {gfsBold, gfsUnderline}},
                 {" 1 , 3 ", {gfsItalic, gfsStrikeOut}},
                 {"9,9,9,9,1", {}}, // only four items are read
                 {"3,2,1,0", {gfsBold, gfsItalic, gfsUnderline, gfsStrikeOut}}};
    for (const auto& c : cases) {
        ini.WriteString("Graphs", "Read", c.text);
        TFontStyleSet r;
        // Italic is set beforehand so that "2,0,9" shows the set being replaced and not merged.
        r.Include(gfsItalic);
        IniReadFontStyleSet(ini, "Graphs", "Read", r);
        TFontStyleSet e;
        for (TFontStyleTypes t : c.expect) e.Include(t);
        EXPECT_TRUE(r == e) << c.text;
    }
    TFontStyleSet keep;
    keep.Include(gfsItalic);
    IniReadFontStyleSet(ini, "Graphs", "None", keep); // empty: unchanged
    IniReadFontStyleSet(ini, "Graphs", "Missing", keep);
    EXPECT_TRUE(keep.Contains(gfsItalic));
    ini.WriteString("Graphs", "Bad", "1,x");
    // The list is refused as a whole at "x", and italic is still in the set afterwards.
    EXPECT_THROW(IniReadFontStyleSet(ini, "Graphs", "Bad", keep), EConvertError);
    EXPECT_TRUE(keep.Contains(gfsItalic));
}

TEST(W_IniFiles, SectionValuesInFileOrderAppended)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("v.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The keys are out of numerical order on purpose of the check: values have to come back as
    // stored in the file, not sorted by key.
    f.write("[Recent]\nFile3=/c.orva3\nFile1=/a.orva3\nFile2=/b.orva3\n");
    f.close();
    auto ini = CreateIniFile(dir.filePath("v.ini"));
    QStringList list{"before"};
    // The section is found regardless of case, and the values go behind the entry already in the
    // list.
    IniReadSectionValues(*ini, "recent", list);
    EXPECT_EQ(list, QStringList({"before", "/c.orva3", "/a.orva3", "/b.orva3"}));
}
