// The product database: its three sources, the full load with the
// measured-data files, damaged sources, the reload guard, file names of the
// database on this file system, setups and default settings, pictures and
// the speaker list, and the lookups from a speaker to a system.
#include "KP_BallonData.h"
#include "KP_CaseData.h"
#include "KP_DirData.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Setups.h"
#include "LspTestUtils.h"

#include <QImage>

namespace {

const QString CR3 = QStringLiteral("\r\n\r\n\r\n");

QByteArray Utf16(const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }

const QString Missing = QStringLiteral("Problem reading speaker database\r\n(KP_Lsp database missing)");

/// A small but complete database: a document naming a directivity file, a
/// series and one cabinet of it.
QString SmallDb(const QString& aDirFile = QStringLiteral("Data\\Dir\\k1.txt"))
{
    return DbText({{"Documents", QStringLiteral("<Doc ID=\"D1\"><Directivity_Filename1>%1</Directivity_Filename1></Doc>")
                                     .arg(aDirFile)},
                   {"Series", QStringLiteral("<KSeries/>")},
                   {"Speakers", LynSpeakerRow("K1", "<Doc>D1</Doc><Series>KSeries</Series>")}});
}

/// A directivity text file of three angles and two frequencies.
const char* const DirFileText = "STARTSTRING_DATA=[DATA]\r\nENDSTRING_DATA=[END]\r\nDATA_FORMAT=LEVELDB\r\n"
                                "DATA_DOMAIN=FREQUENCY\r\nDATA_LEVELTYPE=PEAK\r\nPARAM_COORD_TYPE=SPHERICAL\r\n"
                                "PARAM_COORD_X2=0, 90, 180\r\n[DATA]\r\n100, 0, -3, -6\r\n1000, 0, -6, -20\r\n[END]\r\n";

} // namespace

// ---------------------------------------------------------------- sources

class DatabaseSources : public TLspTest
{
};

TEST_F(DatabaseSources, FolderIsWrappedInOneRootExactly)
{
    Write("KP_Lsp/b.xml", QStringLiteral("<Series/>"));
    Write("KP_Lsp/A.XML", QStringLiteral("<Documents><D ID=\"x\"><Manual>m\\a.pdf</Manual></D></Documents>"));
    Write("KP_Lsp/notes.txt", QStringLiteral("not part of it"));
    const QString expected = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + CR3 +
                             QStringLiteral("<Database Version=\"500\">") + CR3 +
                             QStringLiteral("<Documents><D ID=\"x\"><Manual>m/a.pdf</Manual></D></Documents>") + CR3 +
                             QStringLiteral("<Series/>") + CR3 + QStringLiteral("</Database>");
    EXPECT_EQ(Get_DatabaseText(), expected);
}

TEST_F(DatabaseSources, EmptyFolderFallsBackToSingleFileThenResourceThenNothing)
{
    QDir().mkpath(Folder() + "KP_Lsp");
    Write("KP_Lsp/readme.txt", QStringLiteral("x"));
    Write("KP_Lsp.xml", QStringLiteral("<Database Version=\"7\">single</Database>"));
    EXPECT_EQ(Get_DatabaseText(), QStringLiteral("<Database Version=\"7\">single</Database>"));

    QFile::remove(Folder() + "KP_Lsp.xml");
    Set_DatabaseResourcePath(Write("res/KP_LSP", QStringLiteral("<Database>res\\x</Database>")));
    EXPECT_EQ(Get_DatabaseText(), QStringLiteral("<Database>res/x</Database>"));

    Set_DatabaseResourcePath(Folder() + "nothing");
    try {
        Get_DatabaseText();
        FAIL() << "no source must raise";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("KP_Lsp database missing"));
    }
}

TEST_F(DatabaseSources, NoSourceShowsMissingAndLeavesTheDatabaseEmpty)
{
    TKPDataBase db;
    EXPECT_FALSE(db.Load_Database());
    EXPECT_EQ(db.Get_LoadMessages(), QStringList{Missing});
    EXPECT_TRUE(Boxes().empty());   // the caller shows them
    EXPECT_EQ(db.Get_Speakers().Count(), 0);
    EXPECT_EQ(db.Get_Documents().Count(), 0);
}

TEST_F(DatabaseSources, FolderSectionsTwiceReadOnlyTheFirst)
{
    Write("KP_Lsp/1.xml", QStringLiteral("<Documents><D ID=\"first\"/></Documents><Speakers>%1</Speakers>")
                              .arg(LynSpeakerRow("S1")));
    QString rest;
    for (const char* s : DbSections) rest += QStringLiteral("<%1/>").arg(QLatin1String(s));
    Write("KP_Lsp/2.xml", rest.replace("<Documents/>", "<Documents><D ID=\"second\"/></Documents>"));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database()) << db.Get_LoadMessages().join("|").toStdString();
    ASSERT_EQ(db.Get_Documents().Count(), 1);
    EXPECT_EQ(db.Get_Documents().Get<TKPDocument>(0)->FIDStr, QStringLiteral("first"));
    EXPECT_EQ(db.Get_Speakers().Count(), 1);
    EXPECT_EQ(db.Get_VersionStr(), QStringLiteral("500"));
}

// ---------------------------------------------------------------- measured data and damaged sources

class DatabaseLoad : public TLspTest
{
};

TEST_F(DatabaseLoad, MissingDirectivityFileIsNotedAndTheLoadCompletes)
{
    Write("KP_Lsp.xml", SmallDb());
    TKPDataBase db;
    EXPECT_TRUE(db.Load_Database());
    EXPECT_EQ(db.Get_LoadResult(), TKPDataBase::lr_LoadedWithErrors) << "the caller can tell it from a whole load";
    const QString line = QStringLiteral("Directivity data file not found: ") + Folder() + "Data/Dir/k1.txt";
    EXPECT_EQ(db.Get_MsgStrs(), QStringList{line});
    EXPECT_EQ(db.Get_LoadMessages(), QStringList{QStringLiteral("Problem reading speaker database\r\n(%1)").arg(line)});
    ASSERT_EQ(db.Get_Speakers().Count(), 1);
    EXPECT_EQ(db.Get_Speakers().Get<TKPProtoSpeaker>(0)->Get_NumDirData(), 0);
}

TEST_F(DatabaseLoad, DataFileNamesResolveWithEitherSeparatorAndAnyCase)
{
    Write("KP_Lsp.xml", SmallDb(QStringLiteral("data/DIR\\K1.TXT")));
    Write("Data/Dir/k1.txt", QByteArray(DirFileText));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database()) << db.Get_LoadMessages().join("|").toStdString();
    EXPECT_TRUE(db.Get_MsgStrs().isEmpty()) << db.Get_MsgStrs().join("|").toStdString();
    auto* k1 = db.Get_Speakers().Get<TKPProtoSpeaker>(0);
    ASSERT_EQ(k1->Get_NumDirData(), 1);
    EXPECT_EQ(db.Get_DirDataList().Count(), 1);
}

TEST_F(DatabaseLoad, NamesLeavingTheProgramFolderNameNoFile)
{
    Write("outside.txt", QByteArray(DirFileText));
    QString found;
    EXPECT_FALSE(ResolveProgramPath(ProgramPath("Data/../outside.txt"), found));
    EXPECT_FALSE(ResolveProgramPath(ProgramPath("..\\") + QFileInfo(FDir.path()).fileName() + "/outside.txt", found));
    EXPECT_TRUE(ResolveProgramPath(ProgramPath("OUTSIDE.txt"), found));
    EXPECT_EQ(found, Folder() + "outside.txt");
}

TEST_F(DatabaseLoad, SameBalloonFileGivesEachSpeakerItsOwnDataSet)
{
    CopyData("Speakers/TestBox12.xhn", "Data/box.xhn");
    Write("KP_Lsp.xml", DbText({{"Documents", "<D ID=\"D\"><Balloon_Filename1>Data/box.xhn</Balloon_Filename1></D>"},
                                {"Speakers", FixedSpeakerRow("A", "<Doc>D</Doc>") + FixedSpeakerRow("B", "<Doc>D</Doc>")}}));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database()) << db.Get_LoadMessages().join("|").toStdString();
    EXPECT_EQ(db.Get_BallonDataList().Count(), 2);
    auto* a = db.Get_Speakers().Get<TKPProtoSpeaker>(0);
    auto* b = db.Get_Speakers().Get<TKPProtoSpeaker>(1);
    ASSERT_EQ(a->Get_NumBallonData(), 1);
    ASSERT_EQ(b->Get_NumBallonData(), 1);
    EXPECT_NE(a->FBallonData[0], b->FBallonData[0]);
}

TEST_F(DatabaseLoad, CaseFilesOfUnknownKindOrMissingAreNotedByTheirDatabaseName)
{
    Write("Data/box.dat", QStringLiteral("x"));
    Write("KP_Lsp.xml", DbText({{"Documents", "<D ID=\"D1\"><Case_Filename>Data\\box.dat</Case_Filename></D>"
                                              "<D ID=\"D2\"><Case_Filename>Data\\none.xed</Case_Filename></D>"},
                                {"Speakers", FixedSpeakerRow("A", "<Doc>D1</Doc>") + FixedSpeakerRow("B", "<Doc>D2</Doc>")}}));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    EXPECT_EQ(db.Get_MsgStrs(), (QStringList{"Unknown case data file: Data\\box.dat", "Unknown case data file: Data\\none.xed"}));
}

TEST_F(DatabaseLoad, UnreadableDataFileIsNotedAndTheRestLoads)
{
    Write("Data/Dir/k1.txt", QStringLiteral("no import keys in here\r\n"));
    Write("KP_Lsp.xml", SmallDb());
    TKPDataBase db;
    EXPECT_TRUE(db.Load_Database());
    ASSERT_EQ(db.Get_MsgStrs().size(), 1);
    EXPECT_TRUE(db.Get_MsgStrs()[0].endsWith(" in " + Folder() + "Data/Dir/k1.txt")) << db.Get_MsgStrs()[0].toStdString();
    EXPECT_EQ(db.Get_Speakers().Count(), 1);
    EXPECT_EQ(db.Get_Speakers().Get<TKPProtoSpeaker>(0)->Get_NumDirData(), 0);
}

/// A damaged source: a clear message, an empty database that a later good
/// load fills.
struct TDamage
{
    const char* Name;
    QByteArray Data;
    const char* MessagePart;
};

class DatabaseDamaged : public TLspTest, public ::testing::WithParamInterface<TDamage>
{
};

TEST_P(DatabaseDamaged, GivesAClearMessageAndAnEmptyUsableDatabase)
{
    Write("KP_Lsp.xml", SmallDb());
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    ASSERT_EQ(db.Get_Speakers().Count(), 1);
    HeadlessMsgBox::Clear();

    Write("KP_Lsp.xml", GetParam().Data);
    EXPECT_FALSE(db.Load_Database());
    EXPECT_EQ(db.Get_LoadResult(), TKPDataBase::lr_Failed);
    const QStringList boxes = db.Get_LoadMessages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Problem reading speaker database\r\n(")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QLatin1String(GetParam().MessagePart))) << boxes[0].toStdString();
    EXPECT_EQ(db.Get_Speakers().Count(), 0);
    EXPECT_EQ(db.Get_Documents().Count(), 0);
    EXPECT_EQ(db.Get_ProtoType("K1"), nullptr);

    Write("KP_Lsp.xml", SmallDb());
    EXPECT_TRUE(db.Load_Database());
    EXPECT_NE(db.Get_ProtoType("K1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DatabaseDamaged,
    ::testing::Values(
        TDamage{"Truncated", SmallDb().toUtf8().left(SmallDb().size() / 2), "XML error in the speaker database"},
        TDamage{"Utf16", Utf16(SmallDb()), "no UTF-8 text"},
        TDamage{"Latin1", QByteArray("<Database><Documents><D ID=\"M\xfc\"/></Documents></Database>"), "no UTF-8 text"},
        TDamage{"Garbage", QByteArray("\x89PNG\r\n\x1a\n\x01\x02\x03\x04\xff\xfe garbage"), "no UTF-8 text"},
        TDamage{"Unclosed", QByteArray("<Database><Documents>"), "XML error in the speaker database"},
        TDamage{"Empty", QByteArray(), "Missing root node"},
        TDamage{"OtherRoot", QByteArray("<Catalog/>"), "Unknown root name"}),
    [](const ::testing::TestParamInfo<TDamage>& aInfo) { return std::string(aInfo.param.Name); });

// ---------------------------------------------------------------- reloading and test reading

class DatabaseReload : public TLspTest
{
};

TEST_F(DatabaseReload, IsRefusedWhileTheProjectsSystemsPointAtPrototypes)
{
    Write("KP_Lsp.xml", SmallDb());
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    TKPPrototype* held = db.Get_ProtoType("K1");
    bool systemsExist = true;
    db.Set_OnQueryPrototypesInUse([&] { return systemsExist; });
    HeadlessMsgBox::Clear();

    EXPECT_FALSE(db.Load_Database());
    ASSERT_EQ(db.Get_LoadMessages().size(), 1);
    EXPECT_TRUE(db.Get_LoadMessages()[0].startsWith("The speaker database cannot be reloaded"));
    EXPECT_EQ(db.Get_ProtoType("K1"), held);   // still the same, alive object
    EXPECT_EQ(held->Get_IDStr(), QStringLiteral("K1"));
    EXPECT_THROW(db.Clear(), Exception);
    EXPECT_THROW(db.ReadFromXML(SmallDb()), Exception);
    EXPECT_EQ(db.Get_ProtoType("K1"), held);

    systemsExist = false;
    EXPECT_TRUE(db.Load_Database());
}

TEST_F(DatabaseReload, TestReadReportsWithoutTouchingTheDatabase)
{
    Write("KP_Lsp.xml", SmallDb());
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    EXPECT_EQ(TestReadDatabase(), QString());
    Write("KP_Lsp.xml", QStringLiteral("<Database><Documents/></Database>"));
    EXPECT_EQ(TestReadDatabase(), QStringLiteral("Problem reading speaker database\r\n(Items under \"Series\" not found)"));
    EXPECT_NE(db.Get_ProtoType("K1"), nullptr);
}

// ---------------------------------------------------------------- setups and default settings

class DatabaseSettings : public TLspTest
{
};

TEST_F(DatabaseSettings, SetupsReachTheSpeakersOfTheirDocument)
{
    Write("Setups.txt", QStringLiteral("[Info]\r\nversion=3\r\nfreq=100 1000\r\n"
                                       "[K_1]\r\nFrequRange=60-18000\r\nsetnumber=1\r\n"
                                       "[K_2]\r\nFrequRange=30-120\r\nsetnumber=2\r\n"
                                       "[K_3]\r\nsetnumber=3\r\n"));
    Write("KP_Lsp.xml", DbText({{"Documents", "<D ID=\"D\"><SetupsID>K</SetupsID></D><E ID=\"E\"><SetupsID>?</SetupsID></E>"},
                                {"Speakers", LynSpeakerRow("K1", "<Doc>D</Doc>") + LynSpeakerRow("K2", "<Doc>E</Doc>")}}));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    EXPECT_EQ(db.Get_Setups().FVersionStr, QStringLiteral("3"));
    EXPECT_EQ(db.Get_Speakers().Get<TKPProtoSpeaker>(0)->FSetups.Count(), db.Get_Setups().Count());
    EXPECT_GT(db.Get_Setups().Count(), 0);
    EXPECT_EQ(db.Get_Speakers().Get<TKPProtoSpeaker>(1)->FSetups.Count(), 0);
    // the rejected section is told, the accepted ones stay
    EXPECT_EQ(db.Get_Setups().Count(), 2);
    EXPECT_EQ(db.Get_LoadMessages(), QStringList{QStringLiteral("Error at:\r\nK_3")});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DatabaseSettings, DefaultSettingChosenByIDAndSelectedRole)
{
    Write("DefSpeakerSettings.txt", QStringLiteral("[LowEnd]\r\nID=ARR\r\nSelSpeaker=Bass, Sub\r\nSpeakers=Bass=0\r\n"
                                                   "[Any]\r\nID=arr\r\nSpeakers=Main=0\r\n"));
    Write("KP_Lsp.xml", DbText({{"Speakers", LynSpeakerRow("M") + LynSpeakerRow("B", {}, "Bass")},
                                {"Accessoirs", "<LynBumper ID=\"BU\"><Name>b</Name><Type>Top</Type></LynBumper>"}}));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    ASSERT_EQ(db.Get_DefSpeakerSettings().Count(), 2);
    TKPPrototype* main = db.Get_ProtoType("M");
    TKPPrototype* bass = db.Get_ProtoType("B");
    ASSERT_NE(db.Get_DefSpeakerSetting("Arr", bass), nullptr);
    EXPECT_EQ(db.Get_DefSpeakerSetting("Arr", bass)->FNameStr, QStringLiteral("LowEnd"));
    EXPECT_EQ(db.Get_DefSpeakerSetting("Arr", main)->FNameStr, QStringLiteral("Any"));
    EXPECT_EQ(db.Get_DefSpeakerSetting("ARR", db.Get_ProtoType("BU"))->FNameStr, QStringLiteral("LowEnd"));
    EXPECT_EQ(db.Get_DefSpeakerSetting("other", main), nullptr);
}

// ---------------------------------------------------------------- pictures and the speaker list

class DatabaseSpeakerList : public TLspTest
{
};

TEST_F(DatabaseSpeakerList, PicturesComeFromTheFolderOfTheColourScheme)
{
    QImage white(40, 20, QImage::Format_RGB32);
    white.fill(Qt::red);
    QImage black(20, 40, QImage::Format_RGB32);
    black.fill(Qt::green);
    QDir().mkpath(Folder() + "Thumb_White");
    QDir().mkpath(Folder() + "Thumb_Black");
    ASSERT_TRUE(white.save(Folder() + "Thumb_White/k.png", "PNG"));
    ASSERT_TRUE(black.save(Folder() + "Thumb_Black/k.png", "PNG"));
    Write("KP_Lsp.xml", DbText({{"Documents", "<D ID=\"D\"><Icon_Speaker_Listbox_Filename>?\\k.png</Icon_Speaker_Listbox_Filename></D>"
                                              "<N ID=\"N\"><Icon_Speaker_Listbox_Filename>?/none.png</Icon_Speaker_Listbox_Filename></N>"},
                                {"Series", "<S1><Doc>D</Doc></S1>"},
                                {"Speakers", LynSpeakerRow("A", "<Doc>D</Doc>") + LynSpeakerRow("B", "<Doc>N</Doc>")}}));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    TKPImageList list(20, 20);
    db.Setup_ImageList_Series(list);
    db.Setup_ImageList_Speaker(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(db.Get_SeriesDatabase().Get<TKPSeries>(0)->FImageListIndex, 0);
    EXPECT_EQ(db.Get_Speakers().Get<TKPProtoSpeaker>(0)->FImageListIndex, 1);
    EXPECT_EQ(db.Get_Speakers().Get<TKPProtoSpeaker>(1)->FImageListIndex, -1);   // missing: skipped silently
    EXPECT_EQ(list.Get(0).pixelColor(10, 10), QColor(Qt::red));   // fitted, centred
    EXPECT_TRUE(db.Get_MsgStrs().isEmpty());

    IsWhiteOnBlack = true;
    TKPImageList dark(20, 20);
    db.Setup_ImageList_Series(dark);
    EXPECT_EQ(dark.Get(0).pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(dark.Get(0).pixelColor(0, 10), QColor(Qt::black));   // background of the dark scheme
}

TEST_F(DatabaseSpeakerList, UnreadablePictureIsNotedAndLeftOut)
{
    Write("Thumb_White/k.jpg", QByteArray("\xff\xd8\xff\xe0 broken jpeg", 16));
    Write("KP_Lsp.xml", DbText({{"Documents", "<D ID=\"D\"><Icon_Speaker_Listbox_Filename>?/k.jpg</Icon_Speaker_Listbox_Filename></D>"},
                                {"Speakers", LynSpeakerRow("A", "<Doc>D</Doc>")}}));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    TKPImageList list(16, 16);
    db.Setup_ImageList_Speaker(list);
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(db.Get_MsgStrs().size(), 1);
    EXPECT_TRUE(db.Get_MsgStrs()[0].startsWith("Picture file cannot be read: " + Folder() + "Thumb_White/k.jpg"));
}

TEST_F(DatabaseSpeakerList, LinesShowTheSeriesAtItsFirstSpeaker)
{
    Write("KP_Lsp.xml", DbText({{"Series", "<S1/><S2/>"},
                                {"Speakers", LynSpeakerRow("A", "<Series>S1</Series>") + LynSpeakerRow("B", "<Series>S1</Series>") +
                                                 LynSpeakerRow("H", "<HideFromSpeakerList/>") +
                                                 "<LynSpeaker ID=\"T\" ListShowType=\"Tesmar1\"><Name>T</Name><ShortName>T</ShortName>"
                                                 "<LynArrayType>Main</LynArrayType></LynSpeaker>" +
                                                 LynSpeakerRow("C")}}));
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database());
    db.Get_SeriesDatabase().Get<TKPSeries>(0)->FImageListIndex = 4;
    TKPSpeakerListItems lines;
    int changes = 0;
    lines.OnChange = [&] { ++changes; };
    db.Setup_SpeakerListbox(slst_Orva1, lines);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Get(0).Text, QStringLiteral("S1\tA name"));
    EXPECT_EQ(lines.Get(1).Text, QStringLiteral("\tB name"));
    EXPECT_EQ(lines.Get(2).Text, QStringLiteral("\tC name"));
    EXPECT_TRUE(lines.Get(0).Object->FIsBeginOfSeries);
    EXPECT_FALSE(lines.Get(1).Object->FIsBeginOfSeries);
    db.Setup_SpeakerListbox(slst_Tesmar1, lines);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Get(0).Object->Get_IDStr(), QStringLiteral("T"));
}

TEST_F(DatabaseSpeakerList, UpdateAddressIsHttpsWithTheFixedPath)
{
    TKPDataBase db;
    const QString url = db.Read_UpdatingURL();
    EXPECT_TRUE(url.startsWith("https://"));
    EXPECT_TRUE(url.endsWith("/software-update/kp1/ORVA_KP1_Updating.xml"));
    db.Set_UpdatingURLHex("68747470733A2F2F782F");
    EXPECT_EQ(db.Read_UpdatingURL(), QStringLiteral("https://x/"));
}

// ---------------------------------------------------------------- the built-in catalogue

TEST_F(DatabaseLoad, BuiltInCatalogueLoadsWithAllItsDataFiles)
{
    const QString data = QStringLiteral(SP_SOURCE_DIR "/data/");
    ASSERT_TRUE(QFileInfo(data + "KP_Lsp").isDir()) << "no catalogue in this tree";
    SetProgramFilePathOverride(data + "sonaplan");
    TKPDataBase db;
    ASSERT_TRUE(db.Load_Database()) << db.Get_LoadMessages().join("|").toStdString();
    EXPECT_TRUE(db.Get_MsgStrs().isEmpty()) << db.Get_MsgStrs().join("\n").toStdString();
    EXPECT_GT(db.Get_Speakers().Count(), 0);
    EXPECT_NE(db.Get_Prototype_Sim_Point(), nullptr);
    EXPECT_EQ(db.Get_FilePath_MechPics(), data + "MechPics");
    // the single file holds the same database as the folder
    TKPDataBase single;
    QFile f(data + "KP_Lsp.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    single.ReadFromXML(QString::fromUtf8(f.readAll()));
    EXPECT_EQ(single.Get_Speakers().Count(), db.Get_Speakers().Count());
    EXPECT_EQ(single.Get_LynArrays().Count(), db.Get_LynArrays().Count());
    EXPECT_EQ(single.Get_CombiArrays().Count(), db.Get_CombiArrays().Count());
    db.Get_Speakers().Get<TKPPrototype>(0)->Set_Tag(5);
    db.SpeakerProtoTypes_ResetTags();
    EXPECT_EQ(db.Get_Speakers().Get<TKPPrototype>(0)->Get_Tag(), 0);
}
