/*
 * Drives a recent files menu through a recording sink instead of a real menu. File changes go into
 * the lists of TWFileRecentMenu2, which fills the menu through the sink, and the tests read either
 * the lists or the recorded lines. Clicks go the other way, through a query and an open callback
 * whose answer decides what becomes of the entry. The lists are also carried through an ini file.
 * The sink has to report a menu, as file changes are ignored without one.
 */
#include "WI_RecentMenu2.h"

#include "Platform/IniFile.h"
#include "TempSettingsEnv.h"
#include "W_IniFiles.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

/// A menu that keeps the entries as lines: "-" for a separator.
class TRecordingSink : public TWRecentMenuSink
{
public:
    bool Linked = true;
    QStringList Items;
    bool Has_Menu() const override { return Linked; }
    void Clear_Items() override { Items.clear(); }
    void Add_Item(const QString& aCaption, TRecentEntryKinds aKind, int32_t aIndex, bool aEnabled) override
    {
        // A line reads kind:index:caption, with (off) after a disabled entry. Caption and suffix
        // go in by one arg call, so a percent sign with a digit in a caption is not taken for a
        // placeholder.
        Items << QStringLiteral("%1:%2:%3%4").arg(int(aKind)).arg(aIndex).arg(aCaption, aEnabled ? "" : " (off)");
    }
    void Add_Separator() override { Items << QStringLiteral("-"); }
    void Set_ItemsEnabled(bool aEnabled) override { Enabled = aEnabled; }
    bool Enabled = true;
};

QStringList Names(const QString& aStem, int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i) l << QStringLiteral("/p/%1%2.orva3").arg(aStem).arg(i);
    return l;
}

} // namespace

TEST(WI_RecentMenu2, FilesMoveToTheTopAndTheOldestDropsOut)
{
    TRecordingSink sink;
    TWFileRecentMenu2 m;
    m.Set_Sink(&sink);
    // Six files go into a list of five, so Hall1 drops out and the last one added stands first.
    for (const QString& f : Names(QStringLiteral("Hall"), 6)) m.FileChanged1(f, f);
    EXPECT_EQ(m.Get_Filenames1(), (QStringList{"/p/Hall6.orva3", "/p/Hall5.orva3", "/p/Hall4.orva3",
                                               "/p/Hall3.orva3", "/p/Hall2.orva3"}));
    // The name matches without regard to case, and the entry keeps the spelling it had.
    m.FileChanged1(QStringLiteral("/P/HALL4.ORVA3"), QStringLiteral("/P/HALL4.ORVA3"));
    EXPECT_EQ(m.Get_Filenames1().size(), 5);
    EXPECT_EQ(m.Get_Filenames1()[0], QStringLiteral("/p/Hall4.orva3")); // moved, not duplicated
    // another name takes the entry's place at the top; an empty one drops it
    m.FileChanged1(QStringLiteral("/p/Hall2.orva3"), QStringLiteral("/p/Renamed.orva3"));
    EXPECT_EQ(m.Get_Filenames1()[0], QStringLiteral("/p/Renamed.orva3"));
    EXPECT_FALSE(m.Get_Filenames1().contains(QStringLiteral("/p/Hall2.orva3")));
    m.FileChanged1(QStringLiteral("/p/Renamed.orva3"), QString());
    EXPECT_EQ(m.Get_Filenames1().size(), 4);
    // without a menu nothing changes
    sink.Linked = false;
    m.FileChanged1(QStringLiteral("/p/New.orva3"), QStringLiteral("/p/New.orva3"));
    EXPECT_EQ(m.Get_Filenames1().size(), 4);
}

TEST(WI_RecentMenu2, TheFolderOfAFileIsItsParentFolder)
{
    struct TCase
    {
        const char* Name;
        const char* File;
        const char* Folder;
    };
    const TCase cases[] = {{"below a folder", "C:\\A\\B\\x.orva3", "C:\\A\\"},
                           {"drive root", "C:\\x.orva3", "C:\\"},
                           {"folder on a drive", "C:\\A\\x.orva3", "C:\\"},
                           {"unix path", "/home/me/Projects/Hall/x.orva3", "/home/me/Projects/"},
                           {"unix root", "/x.orva3", "/"}};
    for (const TCase& c : cases)
        EXPECT_EQ(TWFileRecentMenu2::RecentFolderOf(QString::fromUtf8(c.File)), QString::fromUtf8(c.Folder)) << c.Name;

    TRecordingSink sink;
    TWFileRecentMenu2 m;
    m.Set_Sink(&sink);
    // Two files in sibling folders have the same parent, C:\A\, which is listed once.
    m.FileChanged1(QStringLiteral("C:\\A\\B\\one.orva3"), QStringLiteral("C:\\A\\B\\one.orva3"));
    m.FileChanged1(QStringLiteral("C:\\A\\C\\two.orva3"), QStringLiteral("C:\\A\\C\\two.orva3"));
    EXPECT_EQ(m.Get_Folders(), QStringList{QStringLiteral("C:\\A\\")});
}

TEST(WI_RecentMenu2, TheMenuShowsFilesFoldersAndTheOpenEntry)
{
    TRecordingSink sink;
    TWFileRecentMenu2 m;
    m.ShowOpenFiles(true);
    m.Set_Sink(&sink);
    EXPECT_EQ(sink.Items, (QStringList{"-", "3:0:Open files..."}));
    m.FileChanged1(QStringLiteral("/a/b/c/d.orva3"), QStringLiteral("/a/b/c/d.orva3"));
    m.FileChanged2(QStringLiteral("/x/y.txt"), QStringLiteral("/x/y.txt"));
    // The longer path is shortened in its caption, the short one is not. The folder /a/b/ comes
    // from the first file; the one given to FileChanged2 adds none.
    EXPECT_EQ(sink.Items, (QStringList{"0:0:/../c/d.orva3", "-", "1:0:/x/y.txt", "-", "2:0:/a/b/", "-",
                                       "3:0:Open files..."}));
    m.Set_Enabled(false);
    EXPECT_FALSE(sink.Enabled);

    // clicks: the query decides, the open event's answer moves, replaces or drops
    QStringList opened;
    bool allowed = false;
    m.Set_OnFileOpenQuery([&](void*, bool& a) { a = allowed; });
    // Returning false with an empty name makes the menu drop the entry.
    m.OnFileOpen1 = [&](void*, const QString& stored, QString& newName) {
        opened << stored;
        newName.clear();
        return false;
    };
    m.Click(rek_File1, 0);
    EXPECT_TRUE(opened.isEmpty());
    allowed = true;
    m.Click(rek_File1, 0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/a/b/c/d.orva3")});
    EXPECT_TRUE(m.Get_Filenames1().isEmpty()); // nothing opened, no name back: dropped
    // The open entry stands for no stored file, so the callback gets an empty name.
    m.Click(rek_OpenFiles, 0);
    EXPECT_EQ(opened.last(), QString());
}

TEST(WI_RecentMenu2, TheListsLiveInTheIniFile)
{
    TTempSettingsEnv env;
    const QString name = env.Path(QStringLiteral("recent.ini"));
    {
        TIniFile ini(name);
        // Seven entries are stored, two more than the list takes when it is read.
        for (int i = 0; i < 7; ++i)
            ini.WriteString(QStringLiteral("Recent files1"), QStringLiteral("C%1").arg(i),
                            QStringLiteral("/p/f%1.orva3").arg(i));
        ini.WriteString(QStringLiteral("Recent files3"), QStringLiteral("C0"), QStringLiteral("/p/"));
    }
    TRecordingSink sink;
    TWFileRecentMenu2 m;
    m.Set_Sink(&sink);
    TIniFile ini(name);
    m.ReadFromIniFile(&ini);
    EXPECT_EQ(m.Get_Filenames1().size(), 5);
    EXPECT_EQ(m.Get_Filenames1()[0], QStringLiteral("/p/f0.orva3"));
    EXPECT_EQ(m.Get_Folders(), QStringList{QStringLiteral("/p/")});

    m.FileChanged1(QStringLiteral("/p/f3.orva3"), QStringLiteral("/p/f3.orva3"));
    m.WriteToIniFile(&ini);
    ini.UpdateFile();
    TIniFile back(name);
    QStringList keys;
    back.ReadSection(QStringLiteral("Recent files1"), keys);
    // C5 and C6 from the seven entries above must be gone; writing five entries over the old
    // section without clearing it would leave them behind.
    EXPECT_EQ(keys, (QStringList{"C0", "C1", "C2", "C3", "C4"}));
    EXPECT_EQ(back.ReadString(QStringLiteral("Recent files1"), QStringLiteral("C0"), QString()),
              QStringLiteral("/p/f3.orva3"));
    // The second list is empty and leaves no section.
    EXPECT_FALSE(back.SectionExists(QStringLiteral("Recent files2")));

    // entries of files that are gone can be dropped
    const QString real = env.Path(QStringLiteral("here.orva3"));
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    m.FileChanged1(real, real);
    m.RemoveNonExistingFiles();
    // The files under /p/ were never created, so the one made here is what remains.
    EXPECT_EQ(m.Get_Filenames1(), QStringList{real});
}
