/*
 * Writes small settings files into a temporary folder, opens them with TIniFile and compares both
 * the values read and the exact bytes written back. Changes are held in memory until UpdateFile,
 * UpdateFileOrTell or the destructor writes them, and several tests close an inner block just to
 * make the destructor do so. Reading goes by the first section and first key of a name, while
 * untouched lines keep their text and place. The failure tests install a process-wide handler that
 * captures local variables, so it is removed again before those variables end.
 */
#include "Platform/IniFile.h"
#include "Platform/MsgBox.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

// Gives each test a folder of its own, removed with the fixture. File() only builds a path and
// does not create the file, so a test may also begin with a file that does not exist.
class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString File(const char* n = "test.ini") const { return dir.filePath(QString::fromLatin1(n)); }
};

} // namespace

TEST_F(IniFileTest, FindsSectionsAndKeysIgnoringCaseAndKeepsTheirSpelling)
{
    WriteFile(File(), "; settings\n[Program]\nInitialDir=/home/x\nChildsMaximized=1\n\n[Desktop]\nAutoUpdating = 0\n");
    TIniFile ini(File());
    EXPECT_EQ(ini.ReadString("PROGRAM", "initialdir", "def"), "/home/x");
    EXPECT_TRUE(ini.ReadBool("program", "CHILDSMAXIMIZED", false));
    EXPECT_FALSE(ini.ReadBool("desktop", "autoupdating", true)); // blanks around "=" are no part of key or value
    EXPECT_EQ(ini.ReadString("Program", "Missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("Nowhere", "InitialDir", "def"), "def");
    EXPECT_TRUE(ini.ValueExists("PROGRAM", "initialDIR"));
    EXPECT_TRUE(ini.SectionExists("desktop"));

    // The write finds the existing key without regard to case and changes just its value; the
    // spelling in the file wins over the one passed in.
    ini.WriteString("PROGRAM", "INITIALDIR", "/tmp");
    ini.UpdateFile();
    const QByteArray text = ReadFile(File());
    EXPECT_TRUE(text.contains("[Program]\nInitialDir=/tmp\n")) << text.constData();
    EXPECT_FALSE(text.contains("INITIALDIR"));
}

TEST_F(IniFileTest, KeepsFileOrderCommentsAndAppendsNewKeysToTheirSection)
{
    // The exact text matters here: blanks around "=", the commented-out key and the blank line
    // must all come back unchanged.
    const QByteArray original = "; head comment\n[B]\nz=1\n; note\n; a=b\ny = 2\n\n[A]\nk=v\n";
    WriteFile(File(), original);
    {
        TIniFile ini(File());
        QStringList sections, keys;
        ini.ReadSections(sections);
        EXPECT_EQ(sections, QStringList({"B", "A"}));
        ini.ReadSection("b", keys);
        EXPECT_EQ(keys, QStringList({"z", "y"})); // a comment with "=" is no key
        ini.WriteString("B", "new", "3");     // goes after y, before the blank line
        ini.WriteString("C", "first", "x");   // a new section at the end
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadFile(File()), QByteArray("; head comment\n[B]\nz=1\n; note\n; a=b\ny = 2\nnew=3\n\n[A]\nk=v\n[C]\nfirst=x\n"));

    TIniFile again(File());
    QStringList lines;
    again.ReadSectionValues("B", lines);
    // Values are listed in a uniform form, so "y = 2" reads as "y=2" here although the file keeps
    // its blanks.
    EXPECT_EQ(lines, QStringList({"z=1", "y=2", "new=3"}));
}

TEST_F(IniFileTest, RoundTripsEveryValueKind)
{
    {
        // Nothing calls UpdateFile in this block, so the values reach the disk through the
        // destructor, and the second object reads them from there.
        TIniFile ini(File());
        ini.WriteString("S", "Text", "a=b; c [d]");
        ini.WriteString("S", "Empty", "");
        ini.WriteInteger("S", "Int", -123456);
        ini.WriteBool("S", "On", true);
        ini.WriteBool("S", "Off", false);
        // The sum is 0.30000000000000004 and not 0.3. Comparing for equality below requires that
        // enough digits are written to give back the same double.
        ini.WriteFloat("S", "Float", 0.1 + 0.2);
        ini.WriteFloat("S", "Small", -1.25e-300);
        // Names beyond ASCII must be found without regard to case as well: they are read back
        // below in lower case.
        ini.WriteString("Grüße", "Schlüssel", "Wert µ");
    }
    TIniFile ini(File());
    EXPECT_EQ(ini.ReadString("S", "Text", ""), "a=b; c [d]");
    EXPECT_EQ(ini.ReadString("S", "Empty", "def"), ""); // an empty value exists
    EXPECT_EQ(ini.ReadInteger("S", "Int", 0), -123456);
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_EQ(ini.ReadFloat("S", "Float", 0), 0.1 + 0.2);
    EXPECT_EQ(ini.ReadFloat("S", "Small", 0), -1.25e-300);
    EXPECT_EQ(ini.ReadString("grüße", "schlüssel", ""), "Wert µ");
    // A true value is stored as 1, not as a word.
    EXPECT_EQ(ReadFile(File()).count("On=1"), 1);
}

TEST_F(IniFileTest, ReadsNumbersAndBooleansLikeTheProfileFunctions)
{
    WriteFile(File(), "[N]\nhex1=$1F\nhex2=0x1f\nneg=-7\nbad=12abc\nbig=99999999999\nt=2\nf=0\nword=true\n"
                     "pt=2.5\ncomma=2,5\nexp=1e3\nq=\"quoted value\"\nsq='x'\nhalf=\"x\n");
    TIniFile ini(File());
    // Both hexadecimal spellings, with $ and with 0x, give 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("N", "hex1", 0), 31);
    EXPECT_EQ(ini.ReadInteger("N", "hex2", 0), 31);
    EXPECT_EQ(ini.ReadInteger("N", "neg", 0), -7);
    // The whole text must be a number. "12abc" is not cut to 12, and 99999999999 exceeds the
    // 32-bit range and is not wrapped; both give the default.
    EXPECT_EQ(ini.ReadInteger("N", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("N", "big", 5), 5);
    EXPECT_TRUE(ini.ReadBool("N", "t", false));   // any integer but 0 is true
    EXPECT_FALSE(ini.ReadBool("N", "f", true));
    EXPECT_TRUE(ini.ReadBool("N", "word", true)); // no integer: the default
    EXPECT_FALSE(ini.ReadBool("N", "word", false));
    EXPECT_EQ(ini.ReadFloat("N", "pt", 0), 2.5);
    // The decimal sign is a point whatever the locale, so "2,5" gives the default and not 2 or
    // 2.5.
    EXPECT_EQ(ini.ReadFloat("N", "comma", -1), -1);
    EXPECT_EQ(ini.ReadFloat("N", "exp", 0), 1000);
    // One matching pair of quotes, double or single, is taken off on reading. A quote without its
    // partner stays part of the value.
    EXPECT_EQ(ini.ReadString("N", "q", ""), "quoted value");
    EXPECT_EQ(ini.ReadString("N", "sq", ""), "x");
    EXPECT_EQ(ini.ReadString("N", "half", ""), "\"x");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKeyRemoveEveryCopy)
{
    // Both the section and the key k stand here twice in different case. Removing only the first
    // copy would let the second one come to light as the current value.
    WriteFile(File(), "[Hint Forms]\na=1\n[Other]\nk=1\nK=2\nm=3\n[hint forms]\nb=2\n");
    TIniFile ini(File());
    ini.EraseSection("HINT FORMS");
    ini.DeleteKey("other", "k");
    EXPECT_FALSE(ini.SectionExists("Hint Forms"));
    EXPECT_FALSE(ini.ValueExists("Other", "K"));
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(File()), QByteArray("[Other]\nm=3\n"));
}

TEST_F(IniFileTest, RepeatedSectionsKeepTheirPlaceAndAreNeverRead)
{
    WriteFile(File(), "[A]\nx=1\n; c\n\n[B]\ny=1\n[a]\nx=2\nz=3\n\n[C]\nq=1\n[b]\n");
    TIniFile ini(File());
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"A", "B", "C"}));
    EXPECT_EQ(ini.ReadString("a", "x", "def"), "1");
    // The key z stands only in the repeated section, so it gives the default: repeats are not
    // merged into the first section.
    EXPECT_EQ(ini.ReadString("A", "z", "def"), "def");
    ini.WriteString("A", "w", "4");  // into the first section, before its blank line
    // Both copies of B go, the one in the middle and the empty one at the end of the file.
    ini.EraseSection("b");           // the repeated A behind B stays where it stands
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(File()), QByteArray("[A]\nx=1\n; c\nw=4\n\n[a]\nx=2\nz=3\n\n[C]\nq=1\n"));
    // Erasing reaches the repeated section too, although reading passes it over, which leaves just
    // C.
    ini.EraseSection("A");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(File()), QByteArray("[C]\nq=1\n"));
}

TEST_F(IniFileTest, LargeFilesKeepTheFirstOccurrenceRule)
{
    // One row of the table. With section set, the lines are keys of that one section; with
    // nullptr, each line brings a section of its own, named S and its number.
    struct Case
    {
        const char* name;
        std::function<QByteArray(int)> line; // line i of 100,000
        QByteArray repeats;                  // at the end: names that came before
        const char* section;                 // where "k7" and "k99999" are read
    } cases[] = {
        {"100,000 sections", [](int i) { return "[S" + QByteArray::number(i) + "]\nk" + QByteArray::number(i) + "=" +
                                                QByteArray::number(i) + "\n"; },
         "[s7]\nk7=repeat\n[S99999]\nk99999=repeat\n", nullptr},
        {"100,000 keys in one section", [](int i) { return "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n"; },
         "K7=repeat\nk99999=repeat\n", "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = c.section ? "[" + QByteArray(c.section) + "]\n" : QByteArray();
        for (int i = 0; i < 100000; ++i) text += c.line(i);
        WriteFile(File(), text + c.repeats);
        // Maps a line number to the section that holds it, so the checks below are the same for
        // both cases.
        auto sectionOf = [&](int i) { return c.section ? QString::fromLatin1(c.section) : QStringLiteral("S%1").arg(i); };

        TIniFile ini(File());
        QStringList sections, keys;
        ini.ReadSections(sections);
        ini.ReadSection(sectionOf(99999), keys);
        // The repeated names at the end must not add to the counts: they stay at 100,000 and 1, or
        // the reverse.
        EXPECT_EQ(sections.size(), c.section ? 1 : 100000);
        EXPECT_EQ(keys.size(), c.section ? 100000 : 1);
        EXPECT_EQ(ini.ReadString(sectionOf(7), "K7", "def"), "7");
        EXPECT_EQ(ini.ReadString(sectionOf(99999), "k99999", "def"), "99999");
        ini.WriteString(sectionOf(99999), "k99999", "new");
        EXPECT_EQ(ini.ReadString(sectionOf(99999), "k99999", "def"), "new");
        ini.UpdateFile();
        // The new value went into the first occurrence, which is the last line before the repeats,
        // and the repeats themselves came through unchanged.
        EXPECT_TRUE(ReadFile(File()).endsWith("k99999=new\n" + c.repeats));
    }
}

TEST_F(IniFileTest, LineBreaksInWrittenValuesCannotBreakTheFile)
{
    {
        TIniFile ini(File());
        // Written as it stands, this value would start a section of its own. Each line break, with
        // \r\n counting as one, becomes a single blank, so the value stays on its line.
        ini.WriteString("S", "Key", "line1\r\nline2\n[Evil]\ninjected=1");
    }
    TIniFile ini(File());
    EXPECT_FALSE(ini.SectionExists("Evil"));
    EXPECT_EQ(ini.ReadString("S", "Key", ""), "line1 line2 [Evil] injected=1");
}

TEST_F(IniFileTest, KeepsTheLineBreaksOfTheFile)
{
    // The new line must take over the \r\n found in the file, or the file would end up with mixed
    // line ends.
    WriteFile(File(), "[A]\r\nx=1\r\n");
    TIniFile ini(File());
    ini.WriteString("A", "y", "2");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(File()), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
}

TEST_F(IniFileTest, WritingKeepsKeysThatAnotherProgramWroteMeanwhile)
{
    // Both objects are opened before either has written, so the second has no knowledge of key A.
    // Its update must apply its own changes to what is on disk by then, not write out its older
    // picture.
    TIniFile first(File());
    TIniFile second(File());
    first.WriteString("Program", "A", "1");
    second.WriteString("Program", "B", "2");
    // Erasing a section that does not exist is allowed and must not disturb the other changes.
    second.EraseSection("Gone");
    first.UpdateFile();
    second.UpdateFile();
    TIniFile check(File());
    EXPECT_EQ(check.ReadString("Program", "A", ""), "1");
    EXPECT_EQ(check.ReadString("Program", "B", ""), "2");
}

TEST_F(IniFileTest, ReplacesTheFileAtomically)
{
    WriteFile(File(), "[A]\nold=1\n");
    // The inode number identifies the file behind the name. A rewrite in place would keep it; a
    // rename over the old file changes it.
    struct stat before{};
    ASSERT_EQ(::stat(File().toLocal8Bit().constData(), &before), 0);
    // On a POSIX system an open handle stays with the old file after the rename, so this reader
    // still gets the old bytes after the update.
    QFile reader(File());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly)); // a reader of the old file keeps seeing it whole

    TIniFile ini(File());
    ini.WriteString("A", "new", "2");
    ini.UpdateFile();

    struct stat after{};
    ASSERT_EQ(::stat(File().toLocal8Bit().constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed over the old one
    EXPECT_EQ(reader.readAll(), QByteArray("[A]\nold=1\n"));
    EXPECT_EQ(ReadFile(File()), QByteArray("[A]\nold=1\nnew=2\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"test.ini"})); // no temporary left over
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit is enough for the file to be refused. Growing it by resize
        // avoids writing that much data.
        ASSERT_TRUE(f.resize(TIniFile::MaxFileSize + 1)); // sparse: larger than any settings file
    }
    int reports = 0;
    SetIniWriteFailureHandler([&](const QString&) { ++reports; });
    {
        TIniFile ini(File());
        EXPECT_FALSE(ini.LoadError().isEmpty());
        // After a failed load the object can still be used: reads give the default, and the reason
        // stays in LoadError.
        EXPECT_EQ(ini.ReadString("A", "x", "def"), "def");
        ini.WriteString("A", "x", "1");
        // The direct call throws and does not go to the handler. The change stays pending, so the
        // destructor tries once more, and that gives the single report counted below.
        EXPECT_THROW(ini.UpdateFile(), EIniFileError);
    } // the destructor's attempt fails the same way and is reported
    SetIniWriteFailureHandler(nullptr);
    EXPECT_EQ(reports, 1);
    // The unchanged size shows that neither attempt replaced the file.
    EXPECT_EQ(QFileInfo(File()).size(), TIniFile::MaxFileSize + 1);
}

TEST_F(IniFileTest, AWriteThatTellsItsFailureTellsItOnce)
{
    QStringList reported;
    SetIniWriteFailureHandler([&](const QString& m) { reported.append(m); });
    {
        // The folder does not exist, so the write cannot succeed.
        TIniFile ini(dir.filePath("missing-folder/z.ini"));
        ini.WriteString("A", "x", "1");
        EXPECT_FALSE(ini.UpdateFileOrTell());
        // Giving up the change after telling is what keeps the destructor from trying again and
        // reporting a second time.
        EXPECT_FALSE(ini.HasPendingChanges());
        // Checked inside the block, while the object still lives; the same count after the block
        // shows that the destructor added nothing.
        ASSERT_EQ(reported.size(), 1) << "told by the write itself, not by the destructor later";
    }
    SetIniWriteFailureHandler(nullptr);
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.front().contains("missing-folder/z.ini"));
    TIniFile ok(File());
    ok.WriteString("A", "x", "1");
    EXPECT_TRUE(ok.UpdateFileOrTell());
    // A fresh object reads from disk while ok still exists, so the value was written by the call
    // above and not by the destructor.
    EXPECT_EQ(TIniFile(File()).ReadString("A", "x", ""), "1");
}

TEST_F(IniFileTest, AFailedWriteInTheDestructorIsReportedNotLost)
{
    QStringList reported;
    SetIniWriteFailureHandler([&](const QString& m) { reported.append(m); });
    {
        TIniFile ini(dir.filePath("missing-folder/x.ini"));
        // The destructor is the only one to write here. It reports through the handler instead of
        // letting an exception out.
        ini.WriteString("A", "x", "1");
    }
    SetIniWriteFailureHandler(nullptr);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.front().contains("missing-folder/x.ini"));

    // without a handler (no windows) it goes to the warning log, never to a box
    HeadlessMsgBox::Clear();
    // The message handler is a plain function pointer, so its lambda cannot capture and needs a
    // static list. The list is emptied first because it survives a repeated run of the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType aType, const QMessageLogContext&, const QString& aText) {
            if (aType == QtWarningMsg) warnings.append(aText);
        });
    {
        TIniFile ini(dir.filePath("missing-folder/y.ini"));
        ini.WriteBool("A", "x", true);
    }
    // The former handler goes back before the checks, since a failed ASSERT leaves the test at
    // once and would skip it.
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains("y.ini"));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
}
