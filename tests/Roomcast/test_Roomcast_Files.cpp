/*
 * Checks what Roomcast keeps between runs: the project section of a binary stream and the program
 * settings in an ini file. The stream tests write to memory, take the bytes and read them into a
 * second record, for the present format, for sections of versions 1 to 3 and for damaged or
 * unfamiliar data. Records are usually filled with telling values before reading, so that a field
 * the reader sets can be told from one it leaves alone. The settings tests weigh the installer's
 * file against the program's own ini file by their age.
 */
#include "RoomcastTestUtils.h"

#include "../Utils/KP_SettingsTestEnv.h"
#include "StreamTestUtils.h"

#include "Platform/IniFile.h"
#include "Roomcast_Filer.h"
#include "W_IniFiles.h"

#include <gtest/gtest.h>

#include <array>

using namespace Roomcast;

namespace {

// Departs from the defaults in many fields, so that a field the reader forgets shows up as a
// difference. The fractions, such as 3.125 or 4.375, are exact in binary, which lets the tests
// compare with == instead of a tolerance.
TRoomcastProjectRec RoomcastSampleProject()
{
    TRoomcastProjectRec p;
    p.Design = RoomcastDefaultDesign();
    p.Design.VenueDim.Length = 31.5;
    p.Design.VenueDim.AudienceType = aud_Standing;
    p.Design.Speaker.SR_vcov = 75;
    p.Design.SR.NoFronts = true;
    p.Design.SR2.IsVisible = false;
    p.Design.Top.IsVisible = false;
    // every count and step of its own, so that one read into another's place shows
    p.Design.FOH = {7, 1.75, 3.25, true};
    p.Design.SR.FrontQty = 3;
    p.Design.SR.SideQty = 6;
    p.Design.SR.RearQty = 4;
    p.Design.SR.FrontStep = 3.125;
    p.Design.SR.SideStep = 4.375;
    p.Design.SR.RearStep = 2.625;
    p.Design.SR.Height = 2.75;
    p.Design.SR2.FrontQty = 2;
    p.Design.SR2.SideQty = 5;
    p.Design.SR2.RearQty = 1;
    p.Design.SR2.FrontStep = 5.5;
    p.Design.SR2.SideStep = 6.25;
    p.Design.SR2.RearStep = 4.875;
    p.Design.SR2.Height = 4.125;
    p.Design.Top.TotalQty = 12;
    p.Design.Top.F2RStep = 5.125;
    p.Design.Top.S2SStep = 3.375;
    p.Design.Top.Height = 5.875;
    p.View.EulerAngles = {-200, 170, 40};
    p.View.ShowSet.Include(ast_Room);
    p.View.ShowSet.Include(ast_Audience);
    p.Unit = kpu_Feet;
    p.Export.OutputType = dst_Clipboard;
    p.Export.Origin = {1, -2, 3.5};
    p.Export.Rot = 45;
    // The blanks at both ends are there to be trimmed; the line break inside has to survive.
    p.Notes = QStringLiteral("  Ballroom, 2nd floor\r\nrigging points every 3 m  ");
    return p;
}

TEST(RoomcastFiles, ProjectSectionComesBackAsWritten)
{
    const TRoomcastProjectRec p = RoomcastSampleProject();
    auto w = TWStreamer::Create_Memory();
    WriteRoomcastProject(*w, p);
    auto r = StreamerOf(BytesOf(*w));
    TRoomcastProjectRec q;
    q.Design.Top.F2RQty = 4; // not stored: kept until the next recalculation
    ReadRoomcastProject(*r, q);
    EXPECT_TRUE(q.Design.VenueDim == p.Design.VenueDim);
    EXPECT_TRUE(q.Design.Speaker == p.Design.Speaker);
    EXPECT_TRUE(q.Design.FOH == p.Design.FOH);
    EXPECT_TRUE(q.Design.SR == p.Design.SR);
    EXPECT_TRUE(q.Design.SR2 == p.Design.SR2);
    // Top is compared field by field, because F2RQty was set to 4 above and is not part of the
    // stored section.
    EXPECT_EQ(q.Design.Top.TotalQty, 12);
    EXPECT_EQ(q.Design.Top.IsVisible, false);
    EXPECT_EQ((std::array{q.Design.Top.F2RStep, q.Design.Top.S2SStep, q.Design.Top.Height}),
              (std::array{5.125, 3.375, 5.875}));
    EXPECT_EQ(q.Design.Top.F2RQty, 4);
    EXPECT_TRUE(q.View.EulerAngles == p.View.EulerAngles);
    EXPECT_EQ(q.View.ShowSet, p.View.ShowSet);
    EXPECT_EQ(q.Unit, kpu_Feet);
    EXPECT_TRUE(q.Export == p.Export);
    EXPECT_EQ(q.Notes, QStringLiteral("Ballroom, 2nd floor\r\nrigging points every 3 m"));
    // A section written by this program must not be taken for one from a later version.
    EXPECT_FALSE(r->Get_IsNewerStream());
}

/// A section of an older version, written as that version wrote it.
QByteArray RoomcastOldSection(int32_t aVersion, TKPTextLineBreakStyle aBreak)
{
    const TRoomcastProjectRec p = RoomcastSampleProject();
    auto w = TWStreamer::Create_Memory();
    // Begin and end calls enclose a versioned block, and blocks nest: the section carries aVersion
    // while the surround block inside has a version of its own. The order of the writes is the
    // format, so it must not be changed to follow the present writer.
    w->WriteBegin(aVersion);
    WriteRoomcastViewState(*w, p.View);
    WriteVenueDimRec(*w, p.Design.VenueDim);
    WriteSpeakerRec(*w, p.Design.Speaker);
    WriteFOHRec(*w, p.Design.FOH);
    // the surround block of version 1 had no NoFronts: counts front, side,
    // rear, steps front, side, rear and the height
    w->WriteBegin(1);
    // Side and rear counts differ from the sample project's 6 and 4, so the test can tell that
    // they came from this block.
    for (int32_t n : {3, 4, 5}) w->WriteInt(n);
    for (double x : {2.5, 3.5, 4.5, 2.25}) w->WriteZahl(x);
    w->WriteBoolean(true);
    w->WriteEnd();
    WriteTopRec(*w, p.Design.Top);
    // Version 2 added the unit, and version 3 the upper surrounds and the export settings. Each
    // addition goes at the end, so the older part keeps its layout.
    if (aVersion >= 2) w->WriteType(kpu_Feet);
    if (aVersion >= 3) {
        WriteSRRec(*w, p.Design.SR2);
        TRoomcastExportSpeakerRec e = p.Export;
        e.BreakStyle = aBreak;
        WriteRoomcastExportRec(*w, e);
    }
    w->WriteEnd();
    return BytesOf(*w);
}

TEST(RoomcastFiles, OlderSectionsKeepWhatTheyDoNotHold)
{
    struct TCase
    {
        int32_t Version;
        TKPUnitTypes Unit;
        bool HasExport;
    };
    for (const TCase& c : {TCase{1, kpu_Meter, false}, TCase{2, kpu_Feet, false}, TCase{3, kpu_Feet, true}}) {
        SCOPED_TRACE(c.Version);
        auto r = StreamerOf(RoomcastOldSection(c.Version, tlbs_LF));
        TRoomcastProjectRec q;
        // Feet, so that the metre expected for version 1 must come from the reader: a section
        // without a unit is taken as metric. NoFronts and Notes, in contrast, keep what is set
        // here.
        q.Unit = kpu_Feet;
        q.Design.SR.NoFronts = true;
        q.Notes = QStringLiteral("kept");
        ReadRoomcastProject(*r, q);
        EXPECT_EQ(q.Unit, c.Unit);
        const TRoomcastSRRec& sr = q.Design.SR;
        EXPECT_EQ((std::array{sr.FrontQty, sr.SideQty, sr.RearQty}), (std::array{3, 4, 5}));
        EXPECT_EQ((std::array{sr.FrontStep, sr.SideStep, sr.RearStep, sr.Height}), (std::array{2.5, 3.5, 4.5, 2.25}));
        EXPECT_TRUE(q.Design.SR.NoFronts); // not in a surround block of version 1
        EXPECT_EQ(q.Notes, QStringLiteral("kept"));
        // Sections before version 3 have no export block, so the output type stays at the record's
        // own default.
        EXPECT_EQ(q.Export.OutputType, c.HasExport ? dst_Clipboard : dst_File);
        // The version 3 section was written with LF, yet CRLF is expected: the stored break style
        // is not taken over.
        EXPECT_EQ(q.Export.BreakStyle, tlbs_CRLF);
        EXPECT_DOUBLE_EQ(q.Design.VenueDim.Length, 31.5);
    }
}

// Builds a show set with six flags, a count that does not match the present set, followed by a
// marker. The reader has to drop the flags but still step over them; if it stopped early or went
// too far, the 77 would not come back.
TEST(RoomcastFiles, ShowSetOfAnotherCountIsSkipped)
{
    auto w = TWStreamer::Create_Memory();
    w->WriteBegin(1);
    w->WriteBegin(1);
    w->WriteInt(6);
    for (int i = 0; i < 6; ++i) w->WriteBoolean(true);
    w->WriteEnd();
    w->WriteInt(77);
    w->WriteEnd();
    auto r = StreamerOf(BytesOf(*w));
    TRoomcastShowSet set;
    // Set beforehand, so that the empty set at the end shows the reader clearing it.
    set.Include(ast_Speaker);
    r->ReadBegin(1);
    ReadRoomcastShowSet(*r, set);
    EXPECT_EQ(set, TRoomcastShowSet());
    int32_t after = 0;
    r->ReadInt(after);
    r->ReadEnd();
    EXPECT_EQ(after, 77);
}

TEST(RoomcastFiles, CutShortSectionRaisesTheBrokenStreamError)
{
    auto w = TWStreamer::Create_Memory();
    WriteRoomcastProject(*w, RoomcastSampleProject());
    const QByteArray bytes = BytesOf(*w);
    // Half the bytes end inside the section, so the reader runs out of data and must throw instead
    // of returning as if the project were whole.
    auto r = StreamerOf(bytes.left(bytes.size() / 2));
    TRoomcastProjectRec q;
    EXPECT_THROW(ReadRoomcastProject(*r, q), Exception);
}

// Read_ProgramSettings stores its results in these two globals. The guards are members because
// gtest builds a new fixture for each test, so they cover its whole body.
class RoomcastSettings : public KP_SettingsTest
{
protected:
    TGlobalGuard<TKPUnitTypes> FSetting{RoomcastUnitSetting};
    TGlobalGuard<bool> FLoad{RoomcastLoadDefaultFile};
};

TEST_F(RoomcastSettings, FirstStartTakesTheInstallersUnit)
{
    WriteInstallerFile("[DEFAULTS]\nUnits=Imperial\n", QDateTime::currentDateTime().addSecs(-60));
    // No ini file has been written under this name, so the installer's choice of Imperial is what
    // counts.
    const QString iniName = TempFile(QStringLiteral("Roomcast.ini"));
    {
        TIniFile ini(iniName);
        Read_ProgramSettings(ini);
    }
    EXPECT_EQ(RoomcastUnitSetting, kpu_Feet);
    EXPECT_EQ(UnitType, kpu_Meter); // the current unit follows with a new project
    EXPECT_TRUE(RoomcastLoadDefaultFile);
    {
        TIniFile ini(iniName);
        // The block closes this ini object before the file is opened again, so the last check
        // reads what UpdateFile put on disk.
        Write_ProgramSettings(ini);
        ini.UpdateFile();
    }
    TIniFile back(iniName);
    // Feet are stored as 1 and metres as 0; the default of -1 would reveal a missing key.
    EXPECT_EQ(back.ReadInteger(QStringLiteral("Program"), QStringLiteral("UnitType"), -1), 1);
}

TEST_F(RoomcastSettings, NewerIniFileDecides)
{
    const QString iniName = TempFile(QStringLiteral("Roomcast.ini"));
    {
        // The block closes the file, so its text is on disk before TIniFile reads it.
        QFile f(iniName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Program]\nUnitType=0\nLoadDefaultFile=0\n");
    }
    // Dated an hour back and therefore older than the ini file written just now, so its Imperial
    // must lose to UnitType=0.
    WriteInstallerFile("[DEFAULTS]\nUnits=Imperial\n", QDateTime::currentDateTime().addSecs(-3600));
    // Starts at the opposite value, so that metres can only come from the ini file.
    RoomcastUnitSetting = kpu_Feet;
    TIniFile ini(iniName);
    Read_ProgramSettings(ini);
    EXPECT_EQ(RoomcastUnitSetting, kpu_Meter);
    EXPECT_FALSE(RoomcastLoadDefaultFile);
}

} // namespace
