// Speaker positions as text: the positions text written and read back
// through the document, the reader's line rules and its errors, the exact
// lines of the positions text and of the PVX file, shift and turn, overlay
// checks, and the document's positions import and export with their dialogs.

#include "AppTestUtils.h"
#include "GlobalGuard.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"
#include "TestFiles.h"

#include "App_ResStr.h"
#include "KP_Filer.h"
#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_SpeakerPos.h"
#include "KP_System_Base.h"
#include "Platform/Exception.h"
#include "Platform/MsgBox.h"
#include "W_Procs.h"
#include "W_Strings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>

namespace {

/// A speaker the database finds by its name: the first of the shipped
/// catalogue's single speakers that makes a system.
TKPPrototype* PosTestSpeaker(TKPMain& aDoc)
{
    const TObjList& speakers = aDoc.Get_Database().Get_Speakers();
    for (int32_t i = 0; i < speakers.Count(); ++i) {
        auto* p = speakers.Get<TKPPrototype>(i);
        TKPSystemTypes kind = kps_LynArray;
        TKPPrototype* sysProto = nullptr;
        // The name lookup must lead back to this same prototype, because the import finds a
        // speaker by the name in the text. With two prototypes of one name, a system written with
        // one could come back with the other, and the round trip's prototype check would fail.
        if (SystemKindOfPrototype(aDoc.Get_Database(), *p, kind, sysProto) && kind == kps_SingleSpeaker &&
            aDoc.Get_Database().SpeakerNameToProtoType(p->Get_NameStr()) == p)
            return p;
    }
    // ADD_FAILURE records the failure but does not leave the function, so null still goes back to
    // SetUp, whose ASSERT_NE then ends the test before its body runs.
    ADD_FAILURE() << "no single speaker in the catalogue";
    return nullptr;
}

// Builds a named system at a given place. gtest's ASSERT macros need a void function, so a missing
// system is reported with EXPECT and null is returned. Setup runs last, when name and position are
// set. The stored position can differ from aPos, since a speaker with a fixed vertical angle gives
// 0 for it, so tests compare with Get_Position() where that matters.
TKPSystemBase* PosTestAdd(TKPMain& aDoc, TKPPrototype* aProto, const QString& aName, const TKPPosRec& aPos)
{
    TKPSystemBase* sys = aDoc.Add_System(aProto);
    EXPECT_NE(sys, nullptr);
    if (sys == nullptr) return nullptr;
    aDoc.Build_Default(aProto, nullptr, *sys);
    sys->Set_NameStr(aName);
    sys->Set_Position(aPos);
    sys->Setup(false);
    return sys;
}

// The angles come in the column order of the positions text: b is the horizontal rotation, a the
// vertical one.
TKPPosRec PosTestAt(double x, double y, double z, double b = 0, double a = 0)
{
    TKPPosRec p;
    p.P = {x, y, z};
    p.A.b = b;
    p.A.a = a;
    return p;
}

// aDelay is in seconds, while the positions text holds milliseconds: 0.0125 here is written as
// 12.5. The delay type is set to time before SyncElectronicsDelay, so that the delay distance
// follows from the time and not the reverse. Starting from the system's own record keeps the
// remaining fields as they were.
void PosTestElectronics(TKPSystemBase& aSys, double aAtt, double aDelay, bool aMute)
{
    TKPElectronicsRec e = aSys.Get_Electronics();
    e.Attenuation = aAtt;
    e.DelaySpecType = dsp_Time;
    e.DelayTime = aDelay;
    SyncElectronicsDelay(e);
    e.Mute = aMute;
    aSys.Set_Electronics(e);
}

// Blank lines stay in the list, so the reader meets them as it would in a file.
QStringList PosTestLines(const char* aText) { return QString::fromUtf8(aText).split(QLatin1Char('\n')); }

/// The document on the shipped catalogue, its file dialogs answered with a
/// file of a private folder, its settings in a private folder.
class SpeakerPos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The message log is static and outlives a test, so it is emptied here and again in
        // TearDown; otherwise the checks on its size would count messages of an earlier test.
        HeadlessMsgBox::Clear();
        Doc = NewTestDocument(&Services);
        Speaker = PosTestSpeaker(*Doc);
        ASSERT_NE(Speaker, nullptr);
        // Stands in for the user at the file dialogs. Each request is recorded in Asked before it
        // is answered, so a cancelled dialog can be checked too. An empty Answer means cancel;
        // otherwise Answer is handed back as the chosen file name.
        SetKPFileDialogHook([this](TKPFileDialogRequest& r) {
            Asked.push_back(r);
            if (Answer.isEmpty()) return false;
            r.FileName = Answer;
            return true;
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        SetKPFileDialogHook({});
        HeadlessMsgBox::Clear();
    }
    QString Path(const char* aName) const { return Dir.filePath(QLatin1String(aName)); }

    TTempSettingsEnv Settings;
    QTemporaryDir Dir;
    TTestWindowServices Services;
    // Declared after Settings, Dir and Services: members are destroyed in reverse order, so the
    // document goes first, while the window services it was given a pointer to still exist.
    std::unique_ptr<TKPMain> Doc;
    // Not owned: it points into the catalogue of Doc's database and is valid as long as Doc is.
    TKPPrototype* Speaker = nullptr;
    std::vector<TKPFileDialogRequest> Asked;
    QString Answer;
    // Some tests assign the global UnitType and do not set it back themselves; they rely on this
    // guard.
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType};
};

} // namespace

// ---------------------------------------------------------------- round trip

TEST_F(SpeakerPos, TextWrittenAndReadBackKeepsEverySystem)
{
    struct TPosTestWant
    {
        QString Name;
        TKPPosRec Pos;
        TKPElectronicsRec Elec;
    };
    std::vector<TPosTestWant> want;
    // 120 systems take the entry numbers into three digits. The values need few decimals because
    // the writer rounds: coordinates to three places, so 1 * 0.125 = 0.125 passes unchanged, and
    // angles to two, so 1 * 1.25 - 60 = -58.75 does as well. That is what allows the strict
    // comparisons after the import.
    for (int i = 1; i <= 120; ++i) {
        // One name holds quotation marks, which the writer doubles and the reader must turn back
        // into single ones.
        const QString name = i == 7 ? QStringLiteral("Array \"A\" left") : QStringLiteral("Fill %1").arg(i);
        TKPSystemBase* sys = PosTestAdd(*Doc, Speaker, name, PosTestAt(i * 0.125, -i * 0.5, 2.25, i * 1.25 - 60, -5.5));
        ASSERT_NE(sys, nullptr);
        // Attenuation runs from 0.25 to 30 dB and delay from 0.5 to 60 ms. Systems 7, 14 and so on
        // up to 119 are muted, which makes 17 of them.
        PosTestElectronics(*sys, i * 0.25, i * 0.0005, i % 7 == 0);
        // The expected values are read back from the system, not taken from the arguments, so an
        // angle the speaker does not allow cannot fail the test.
        want.push_back({name, sys->Get_Position(), sys->Get_Electronics()});
    }
    TKPExportSpeakerRec settings;
    settings.FormatType = sep_Pos;
    // Without this the 17 muted systems would be left out of the text and the count of 120 after
    // the import could not be reached.
    settings.InclMuted = true;
    // Asks for LF on purpose: the positions export is expected to use CR LF regardless and to
    // leave CR LF in the document's stored settings.
    settings.BreakStyle = tlbs_LF;
    // Given without an extension; the text is later read from positions.txt, so the export has to
    // add the default extension itself.
    Answer = Path("positions");
    ASSERT_TRUE(Doc->Speaker_Export_Pos(false, settings));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Kind, kfd_SaveFile) << "a save dialog never asks for an existing file";
    EXPECT_EQ(Asked[0].DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(Doc->Get_ExportSpeaker().BreakStyle, tlbs_CRLF);
    const QByteArray text = ReadFile(Path("positions.txt"));
    EXPECT_TRUE(text.startsWith("Index\tSpeaker System\tx-Pos\ty-Pos\tz-Pos\tHoriz-Rot\tVert-Rot\tAttenuation\t"
                                "Delay-Time\tDelay-Distance\tMute\tZone\r\n"));
    EXPECT_TRUE(text.contains("\r\n  Distances in meter\r\n"));
    // Each CR LF contains one LF, so equal counts mean that no LF stands alone.
    EXPECT_EQ(text.count("\n"), text.count("\r\n"));

    Services.ImportAnswer = true;
    Services.ImportMode = 0;
    ASSERT_TRUE(Doc->Speakers_Import_Pos(Path("positions.txt")));
    EXPECT_TRUE(HeadlessMsgBox::Log().empty());
    ASSERT_EQ(Doc->Get_NumSystems(), 120) << "\"Create new\" replaces the systems";
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(want[i].Name.toStdString());
        const TKPSystemBase* sys = Doc->Get_System(i);
        EXPECT_EQ(sys->Get_NameStr(), want[i].Name);
        EXPECT_EQ(sys->Get_Prototype_Base(), Speaker);
        const TKPPosRec p = sys->Get_Position();
        EXPECT_DOUBLE_EQ(p.P.x, want[i].Pos.P.x);
        EXPECT_DOUBLE_EQ(p.P.y, want[i].Pos.P.y);
        EXPECT_DOUBLE_EQ(p.P.z, want[i].Pos.P.z);
        EXPECT_DOUBLE_EQ(p.A.b, want[i].Pos.A.b);
        EXPECT_DOUBLE_EQ(p.A.a, want[i].Pos.A.a);
        const TKPElectronicsRec e = sys->Get_Electronics();
        EXPECT_NEAR(e.Attenuation, want[i].Elec.Attenuation, 1e-9);
        EXPECT_NEAR(e.DelayTime, want[i].Elec.DelayTime, 1e-9) << "out in milliseconds, back in seconds";
        EXPECT_EQ(e.Mute, want[i].Elec.Mute);
    }
}

// ---------------------------------------------------------------- the reader

TEST(SpeakerPosReader, ReadsTheEntriesAndSkipsTheRest)
{
    const struct
    {
        const char* Name;
        const char* Text;
        // False does not mean that the target is empty. In the last case the bare "2-" ends the
        // reading with false, while entry 1 has already been added and entry 3 is never reached.
        bool Result;
        int32_t Count;
        // The number of the first entry read, or 0 where no entry is expected.
        int32_t Index;
        // The entry number and speaker type share the first field, so type, name, three
        // coordinates and two angles make seven. Attenuation, delay time and delay distance bring
        // the line to ten, the mute flag to eleven and the zone to twelve.
        bool HasElectronics;
        bool Mute;
    } cases[] = {
        {"seven fields: no electronics", "3-\"P1\"\t\"Left\"\t1\t2\t3\t45\t-10", true, 1, 3, false, false},
        {"ten fields: electronics without mute", "3-\"P1\"\t\"Left\"\t1\t2\t3\t45\t-10\t6\t2.5\t0.86", true, 1, 3, true,
         false},
        {"eleven fields: the mute flag", "3-\"P1\"\t\"Left\"\t1\t2\t3\t45\t-10\t6\t2.5\t0.86\t1", true, 1, 3, true, true},
        {"mute as a word", "3-\"P1\"\t\"Left\"\t1\t2\t3\t45\t-10\t6\t2.5\t0.86\tTRUE\tFront", true, 1, 3, true, true},
        {"mute of another word", "3-\"P1\"\t\"Left\"\t1\t2\t3\t45\t-10\t6\t2.5\t0.86\tyes", true, 1, 3, true, false},
        {"entry 100 and above", "100-\"P1\"\t\"Left\"\t1\t2\t3\t0\t0\n12345-\"P1\"\t\"Right\"\t1\t2\t3\t0\t0", true, 2,
         100, false, false},
        {"header lines in any case, comments and blank lines",
         "index\tSpeaker System\n;1-\"P1\"\t\"x\"\t1\t2\t3\t0\t0\n\n  \t\nINDEX\tx\n"
         "  9-\"P1\"\t\"Left\"\t1\t2\t3\t0\t0  ",
         true, 1, 9, false, false},
        {"negative, zero and non-numeric entry numbers",
         "-4-\"P1\"\t\"x\"\t1\t2\t3\t0\t0\n0-\"P1\"\t\"x\"\t1\t2\t3\t0\t0\nA1-\"P1\"\t\"x\"\t1\t2\t3\t0\t0", false, 0, 0,
         false, false},
        {"the trailer", "--------------\n  Distances in meter\n  Attenuation in dB, Delay Time in milli-seconds", false,
         0, 0, false, false},
        {"the trailer of older files", "--------------\n  Attenuation in dB, Delay Time in milli-secondd", false, 0, 0,
         false, false},
        {"nothing after the number stops the reading",
         "1-\"P1\"\t\"Left\"\t1\t2\t3\t0\t0\n2-\n3-\"P1\"\t\"Left\"\t1\t2\t3\t0\t0", false, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPSpeakerPositions target;
        EXPECT_EQ(ReadSpeakerPositionsText(PosTestLines(c.Text), target), c.Result);
        ASSERT_EQ(target.Count(), c.Count);
        // Get(0) below needs an entry.
        if (c.Count == 0) continue;
        const TKPSpeakerPos& p = *target.Get(0);
        EXPECT_EQ(p.FIndex, c.Index);
        EXPECT_EQ(p.FSpeakerType, QStringLiteral("P1"));
        EXPECT_EQ(p.FSpeakerName, QStringLiteral("Left"));
        EXPECT_EQ(p.FPos.P, (T3Vector{1, 2, 3}));
        EXPECT_EQ(p.FHasElectronics, c.HasElectronics);
        EXPECT_EQ(p.FMute, c.Mute);
        // The texts with entry number 3 are the ones that carry the angles 45 and -10; the other
        // entries differ there.
        if (c.Index == 3) {
            EXPECT_EQ(p.FPos.A.b, 45);
            EXPECT_EQ(p.FPos.A.a, -10);
        }
        if (c.HasElectronics) {
            EXPECT_DOUBLE_EQ(p.FAttenuation, 6);
            // The text holds 2.5 milliseconds, the entry keeps seconds.
            EXPECT_DOUBLE_EQ(p.FDelayTime, 0.0025);
            EXPECT_DOUBLE_EQ(p.FDelayDistance, 0.86);
        }
    }
}

TEST(SpeakerPosReader, AnEntryThatCannotBeReadNamesItsLine)
{
    // Electronics come complete or not at all: seven fields are a full entry and ten the next
    // valid count, so eight and nine are refused along with lines that are too short. Numbers take
    // a point as decimal separator, and "inf" is refused although many number parsers accept it.
    const struct
    {
        const char* Name;
        const char* Line;
        const char* Says;
    } cases[] = {
        {"three fields", "1-\"P1\"\t\"Left\"\t1", "holds 3 fields"},
        {"eight fields", "1-\"P1\"\t\"Left\"\t1\t2\t3\t0\t0\t6", "holds 8 fields"},
        {"nine fields", "1-\"P1\"\t\"Left\"\t1\t2\t3\t0\t0\t6\t2", "holds 9 fields"},
        {"a coordinate that is no number", "1-\"P1\"\t\"Left\"\t1\tfar\t3\t0\t0", "\"far\" is not a number"},
        {"a comma as decimal separator", "1-\"P1\"\t\"Left\"\t1,5\t2\t3\t0\t0", "\"1,5\" is not a number"},
        {"a delay that is not finite", "1-\"P1\"\t\"Left\"\t1\t2\t3\t0\t0\t6\tinf\t0", "\"inf\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPSpeakerPositions target;
        // A header and a good entry come first, so the bad line is the third. The line number in
        // the error therefore counts from one and includes the header, not just the entries.
        const QStringList lines{QStringLiteral("Index\tSpeaker System"), QStringLiteral("1-\"P1\"\t\"A\"\t0\t0\t0\t0\t0"),
                                QString::fromUtf8(c.Line)};
        try {
            ReadSpeakerPositionsText(lines, target);
            ADD_FAILURE() << "read without error";
        } catch (const EConvertError& E) {
            EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Line 3 of the positions text"))) << E.Message().toStdString();
            EXPECT_TRUE(E.Message().contains(QString::fromUtf8(c.Says))) << E.Message().toStdString();
        }
        EXPECT_EQ(target.Count(), 1) << "the bad entry adds nothing";
    }
}

// ---------------------------------------------------------------- the writers

TEST_F(SpeakerPos, PositionsTextLines)
{
    TKPGroupSpeakers* zone = Doc->Get_SpeakerGroups().AddNew(grp_Speakers);
    zone->Set_NameStr(QStringLiteral("Front"));
    TKPSystemBase* a = PosTestAdd(*Doc, Speaker, QStringLiteral("Left \"main\""), PosTestAt(1, 2, 3.5, 30, -4));
    TKPSystemBase* muted = PosTestAdd(*Doc, Speaker, QStringLiteral("Muted"), PosTestAt(0, 0, 0));
    PosTestAdd(*Doc, Speaker, QStringLiteral("Right"), PosTestAt(-1.23456, 0, 0));
    PosTestElectronics(*a, 3, 0.0125, false);
    PosTestElectronics(*muted, 0, 0, true);
    // Puts the first system into the zone "Front", whose name then ends its line. The third system
    // has no zone, which shows that the zone field is left out, not written empty.
    TELIDObj id(zone->Get_ID(), 0);
    a->Set_GroupID(&id, false);
    TList systems;
    Doc->Get_AllSystems(systems);
    const QString product = Speaker->Get_NameStr();
    // Formatted by the same function with two places, so that the expected line holds for a
    // speaker with a fixed vertical angle as well as for one that can be tilted.
    const QString vertA = ZahlToStrDigits(a->Get_Position().A.a, 2, false);   // 0 for a fixed vertical angle

    TKPExportSpeakerRec s;
    QStringList lines;
    WriteSpeakerPositionsText(systems, Doc->Get_SpeakerGroups(), s, lines);
    // A header, two entries and three trailer lines; with default settings the muted system is not
    // written.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], QStringLiteral("1-\"%1\"\t\"Left \"\"main\"\"\"\t1\t2\t3.5\t30\t%2\t3\t12.5\t%3\t0\tFront")
                            .arg(product, vertA, ZahlToStrDigits(a->Get_Electronics().DelayDistance, 2, false)));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3-\"%1\"\t\"Right\"\t-1.235\t0\t0\t0\t0\t0\t0\t").arg(product)))
        << "the muted system is left out and keeps its number: " << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t0"))) << "no zone: the line ends after the mute field";
    EXPECT_EQ(lines.mid(3), (QStringList{QStringLiteral("--------------"), QStringLiteral("  Distances in meter"),
                                         QStringLiteral("  Attenuation in dB, Delay Time in milli-seconds, Rotation "
                                                        "Angles in Degree")}));

    // shift, then the turn about the origin; muted systems with InclMuted; feet
    UnitType = kpu_Feet;
    // The origin is added before the turn. The first system goes from (1, 2, 3.5) to (2, 2, 4),
    // then by 90 degrees to (-2, 2, 4), and its horizontal angle from 30 to 120. The muted one
    // goes from (0, 0, 0) to (1, 0, 0.5) and on to (0, 1, 0.5).
    s.Origin = {1, 0, 0.5};
    s.Rot = 90;
    s.InclMuted = true;
    lines.clear();
    WriteSpeakerPositionsText(systems, Doc->Get_SpeakerGroups(), s, lines);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1-\"%1\"\t\"Left \"\"main\"\"\"\t-2\t2\t4\t120\t%2\t").arg(product, vertA)))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2-\"%1\"\t\"Muted\"\t0\t1\t0.5\t90\t0\t0\t0\t0\t1").arg(product)))
        << lines[2].toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("  Distances in Feet"));
}

TEST_F(SpeakerPos, PVXLinesAreInTheEditorsFrameAndInMetres)
{
    TKPSystemBase* sys = PosTestAdd(*Doc, Speaker, QStringLiteral("Left"), PosTestAt(1, 2, 3, 0, -6));
    TKPElectronicsRec e = sys->Get_Electronics();
    // The reverse of PosTestElectronics: the distance is given and SyncElectronicsDelay derives
    // the time from it.
    e.DelaySpecType = dsp_Distance;
    e.DelayDistance = 10;
    SyncElectronicsDelay(e);
    sys->Set_Electronics(e);
    TList systems;
    Doc->Get_AllSystems(systems);
    const QString product = Speaker->Get_NameStr();
    const QString ms = ZahlToStrDigits(sys->Get_Electronics().DelayTime * 1000, 2, false);
    const QString vert = ZahlToStrDigits(sys->Get_Position().A.a, 2, false);   // 0 for a fixed vertical angle

    const struct
    {
        const char* Name;
        TKPUnitTypes Unit;
        T3Vector Origin;
        double Rot;
        // The editor's x is the program's y, its y is minus the program's x, and the horizontal
        // angle is 90 degrees less: (1, 2, 3) at 0 becomes (2, -1, 3) at -90. In feet the results
        // are also converted, 2 ft to 0.61 m and a delay distance of 10 ft to 3.05 m. Shift and
        // turn come before the change of frame: turned by 90, (1, 2, 3) is (-2, 1, 3), written as
        // 1, 2, 3 with angle 0.
        QString Want;
    } cases[] = {
        {"metric, no shift", kpu_Meter, {}, 0, QStringLiteral("1-%1\tLeft\t2\t-1\t3\t-90\t%3\t0\t%2\t10\t0")},
        {"imperial: coordinates and delay distance in metres", kpu_Feet, {}, 0,
         QStringLiteral("1-%1\tLeft\t0.61\t-0.305\t0.914\t-90\t%3\t0\t%2\t3.05\t0")},
        {"shift in the program's frame", kpu_Meter, {1, 0, -1}, 0,
         QStringLiteral("1-%1\tLeft\t2\t-2\t2\t-90\t%3\t0\t%2\t10\t0")},
        {"turned about the origin", kpu_Meter, {}, 90, QStringLiteral("1-%1\tLeft\t1\t2\t3\t0\t%3\t0\t%2\t10\t0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UnitType = c.Unit;
        TKPExportSpeakerRec s;
        s.Origin = c.Origin;
        s.Rot = c.Rot;
        QStringList lines;
        WriteSpeakerPositionsPVX(systems, Doc->Get_SpeakerGroups(), s, lines);
        ASSERT_EQ(lines.size(), 2) << "header and one line, no trailer";
        EXPECT_EQ(lines[0], QString::fromUtf8(AppStr::SPositionsHeader));
        // %2 is the delay and %3 the vertical angle, although the angle comes first in the line.
        // The three values go in with one arg call, so a percent sign in the product name cannot
        // be taken for a marker.
        EXPECT_EQ(lines[1], c.Want.arg(product, ms, vert));
    }
}

// ---------------------------------------------------------------- shift, turn, overlay

TEST(SpeakerPosMoves, ShiftComesBeforeTheTurnAboutTheOrigin)
{
    TKPSpeakerPos p;
    // 300 + 90 is 390, which must come back as 30. The position starts at zero, so shifting first
    // gives (1, 0, 0) and the turn takes it to (0, 1, 0); turning first would have left (1, 0, 0).
    p.FPos.A.b = 300;
    p.ShiftRot({1, 0, 0}, 90);
    // Compared with a tolerance because the cosine of 90 degrees is not exactly zero in floating
    // point.
    EXPECT_NEAR(p.FPos.P.x, 0, 1e-12);
    EXPECT_NEAR(p.FPos.P.y, 1, 1e-12);
    EXPECT_EQ(p.FPos.A.b, 30) << "whole turns removed";
    // A second call works on the result of the first, so moves add up.
    p.ShiftRot({0, 0, 2}, 0);
    EXPECT_NEAR(p.FPos.P.y, 1, 1e-12);
    EXPECT_EQ(p.FPos.P.z, 2);
    EXPECT_EQ(p.FPos.A.b, 30);
}

TEST(SpeakerPosMoves, PositionsCloserThanTheToleranceOverlay)
{
    // The limit itself does not count as overlay: the distance must be below 0.001.
    const struct
    {
        const char* Name;
        double Distance;
        bool Overlay;
    } cases[] = {{"closer", 0.0009, true}, {"exactly the tolerance", 0.001, false}, {"one place", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPSpeakerPositions mine, other;
        mine.Add_Item()->FPos.P = {5, 0, 0};
        other.Add_Item()->FPos.P = {20, 0, 0};
        other.Add_Item()->FPos.P = {5, c.Distance, 0};
        EXPECT_EQ(mine.CheckPos(other), c.Overlay);
        // The flags are set in the list passed to CheckPos, and just on the entry that overlays;
        // the one at x = 20 stays unmarked. A mark lasts until ClearOverlayFlag.
        EXPECT_FALSE(other.Get(0)->FIsOverlay);
        EXPECT_EQ(other.Get(1)->FIsOverlay, c.Overlay);
        other.ClearOverlayFlag();
        EXPECT_FALSE(other.Get(1)->FIsOverlay);
    }
}

// ---------------------------------------------------------------- the document's import and export

TEST_F(SpeakerPos, ImportThatMakesNoSystemLeavesTheProjectAsItWas)
{
    PosTestAdd(*Doc, Speaker, QStringLiteral("Kept"), PosTestAt(4, 4, 1));
    // The document's content as bytes; comparing it after each import shows changes that the
    // number of systems would not.
    const QByteArray before = SectionBytes(*Doc);
    const QString product = Speaker->Get_NameStr();
    const struct
    {
        const char* Name;
        QString Text;
        // Whether the user gets an error message. Text that reads well but yields no system is
        // passed over silently; a line that cannot be read is told. In the third case the first
        // entry is good, yet it must not come in either.
        bool Told;
    } cases[] = {
        {"only unknown products", QStringLiteral("1-\"No such box\"\t\"A\"\t0\t0\t0\t0\t0\r\n"), false},
        {"no entries", QStringLiteral("Index\tSpeaker System\r\n--------------\r\n"), false},
        {"a bad field count after a good entry",
         QStringLiteral("1-\"%1\"\t\"A\"\t0\t0\t0\t0\t0\r\n2-\"%1\"\t\"B\"\t0\t0\t0\t0\t0\t1\r\n").arg(product), true},
        {"a bad number", QStringLiteral("1-\"%1\"\t\"A\"\t0\tx\t0\t0\t0\r\n").arg(product), true},
    };
    Services.ImportAnswer = true;
    Services.ImportMode = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Messages, calls and posts pile up over the cases, so they are emptied to make the counts
        // below belong to one import.
        HeadlessMsgBox::Clear();
        Services.Posts.clear();
        Services.Calls.clear();
        const QString file = WriteText(Dir, QStringLiteral("in.txt"), c.Text);
        EXPECT_FALSE(Doc->Speakers_Import_Pos(file));
        EXPECT_EQ(SectionBytes(*Doc), before) << "\"Create new\" replaces only when systems come in";
        EXPECT_EQ(HeadlessMsgBox::Log().size(), c.Told ? 1u : 0u);
        EXPECT_EQ(Services.Count("Show_Error"), c.Told ? 1 : 0) << "told through the window services";
        EXPECT_EQ(Services.Redraws(), 1) << "the views are refreshed whatever came of it";
    }
    HeadlessMsgBox::Clear();
    EXPECT_FALSE(Doc->Speakers_Import_Pos(Path("missing.txt")));
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u) << "a file that cannot be opened is told";
    EXPECT_EQ(SectionBytes(*Doc), before);

    Services.ImportAnswer = false;
    HeadlessMsgBox::Clear();
    Services.Posts.clear();
    // A file that would import, so the cancelled dialog is the one reason left for the project to
    // stay unchanged.
    const QString good = WriteText(Dir, QStringLiteral("good.txt"), QStringLiteral("1-\"%1\"\t\"A\"\t0\t0\t0\t0\t0").arg(product));
    EXPECT_FALSE(Doc->Speakers_Import_Pos(good)) << "cancelled";
    EXPECT_EQ(SectionBytes(*Doc), before);
    EXPECT_EQ(Services.Redraws(), 0) << "nothing to refresh after a cancel";
}

TEST_F(SpeakerPos, AddingMovesTheEntriesAndAsksOnceMoreWhenTheyOverlay)
{
    // The entry at (0, 0, 2) lands exactly here once the import offset (1, 0, 0) is added, which
    // brings up the further move dialog.
    PosTestAdd(*Doc, Speaker, QStringLiteral("Existing"), PosTestAt(1, 0, 2));
    const QString product = Speaker->Get_NameStr();
    const QString file = WriteText(Dir, QStringLiteral("in.txt"),
                                   QStringLiteral("Index\tSpeaker System\r\n"
                                                  "1-\"%1\"\t\"New\"\t0\t0\t2\t10\t0\t2\t1.5\t0\t1\r\n"
                                                  "2-\"Unknown\"\t\"Skipped\"\t0\t0\t0\t0\t0\r\n")
                                       .arg(product));
    Services.ImportAnswer = true;
    Services.ImportMode = 1;
    Services.ImportOffset = {1, 0, 0};   // onto the existing system

    const struct
    {
        const char* Name;
        bool MoveAnswer;
        bool Result;
        int32_t Systems;
    } cases[] = {{"further move cancelled", false, false, 1}, {"further move taken", true, true, 2}};
    // The order of the cases matters: the cancelled one must leave one system, and the second then
    // adds to that same document.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Services.MoveDialogs = 0;
        Services.MoveAnswer = c.MoveAnswer;
        Services.MoveOffset = {0, 3, 0};
        EXPECT_EQ(Doc->Speakers_Import_Pos(file), c.Result);
        // One question is enough in both cases: a cancel ends the import, and after the further
        // move to y = 3 nothing overlays any more.
        EXPECT_EQ(Services.MoveDialogs, 1);
        ASSERT_EQ(Doc->Get_NumSystems(), c.Systems);
    }
    // the mode chosen last is proposed to the next import of either kind
    EXPECT_EQ(Services.ProposedImportMode, 1);
    Services.ImportAnswer = false;
    // Set to something other than the mode used before, so that the 1 checked below can come from
    // the remembered mode and not from this answer.
    Services.ImportMode = 0;
    EXPECT_FALSE(Doc->Speakers_Import_Bin(file));
    EXPECT_EQ(Services.ProposedImportMode, 1);
    EXPECT_EQ(Doc->Get_System(0)->Get_NameStr(), QStringLiteral("Existing"));
    const TKPSystemBase* added = Doc->Get_System(1);
    EXPECT_EQ(added->Get_NameStr(), QStringLiteral("New"));
    // Both moves add up: (0, 0, 2) + (1, 0, 0) + (0, 3, 0) = (1, 3, 2). The entry with the unknown
    // speaker is dropped without stopping the others.
    EXPECT_EQ(added->Get_Position().P, (T3Vector{1, 3, 2}));
    EXPECT_EQ(added->Get_Position().A.b, 10);
    const TKPElectronicsRec e = added->Get_Electronics();
    EXPECT_DOUBLE_EQ(e.Attenuation, 2);
    EXPECT_TRUE(e.Mute);
}

TEST_F(SpeakerPos, ExportGoesToTheChosenFileOrTheClipboard)
{
    PosTestAdd(*Doc, Speaker, QStringLiteral("Left"), PosTestAt(0, 1, 2))->Set_IsSelected(true);
    PosTestAdd(*Doc, Speaker, QStringLiteral("Right"), PosTestAt(0, -1, 2));
    TKPExportSpeakerRec s;
    s.FormatType = sep_TPVX;
    s.OnlySelected = true;

    // cancelled: nothing written, the settings kept
    EXPECT_FALSE(Doc->Speaker_Export_Pos(true, s));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Kind, kfd_SaveFile);
    EXPECT_EQ(Asked[0].DefaultExt, QStringLiteral("ots"));
    EXPECT_EQ(Asked[0].Filter, QStringLiteral("Tesmar PVX (*.ots)|*.ots"));
    EXPECT_EQ(Doc->Get_ExportSpeaker().FormatType, sep_TPVX);

    // only the selected system, to a new file in a folder that becomes the speaker folder
    Answer = Path("pvx.ots");
    ASSERT_TRUE(Doc->Speaker_Export_Pos(true, s));
    QByteArray text = ReadFile(Answer);
    EXPECT_TRUE(text.contains("\tLeft\t")) << text.toStdString();
    EXPECT_FALSE(text.contains("Right"));
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, which would make equal folders differ as text.
    EXPECT_EQ(QDir(Read_SpeakerDir()).canonicalPath(), QDir(Dir.path()).canonicalPath());

    // OnlySelected without a selection flag: all systems
    ASSERT_TRUE(Doc->Speaker_Export_Pos(false, s));
    text = ReadFile(Answer);
    EXPECT_TRUE(text.contains("Right"));

    // a file that cannot be written: told, and the old file stays
    HeadlessMsgBox::Clear();
    // The folders in this path do not exist, and the export is expected to fail, not to create
    // them.
    Answer = Path("no/such/folder/pvx.ots");
    Services.Calls.clear();
    EXPECT_FALSE(Doc->Speaker_Export_Pos(false, s));
    EXPECT_EQ(Services.Count("Show_Error"), 1) << "told through the window services";
    ASSERT_EQ(HeadlessMsgBox::Log().size(), 1u);
    EXPECT_TRUE(HeadlessMsgBox::Log()[0].Text.contains(Answer));

    // the clipboard takes the whole text with CR LF
    EnsureTestApp<QGuiApplication>();
    s.FormatType = sep_Pos;
    s.OutputType = dst_Clipboard;
    Asked.clear();
    ASSERT_TRUE(Doc->Speaker_Export_Pos(false, s));
    EXPECT_TRUE(Asked.empty());
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.startsWith(QStringLiteral("Index\tSpeaker System\t"))) << clip.toStdString();
    // The last line ends with CR LF too, not just the lines before it.
    EXPECT_TRUE(clip.endsWith(QStringLiteral("Rotation Angles in Degree\r\n")));

    // without systems nothing is asked
    Doc->NewProject();
    Asked.clear();
    // Back to a file, since a clipboard export opens no dialog anyway and the empty Asked would
    // then prove nothing.
    s.OutputType = dst_File;
    EXPECT_FALSE(Doc->Speaker_Export_Pos(false, s));
    EXPECT_TRUE(Asked.empty());
}

TEST_F(SpeakerPos, OpenDialogTellsTheKindOfSpeakerFile)
{
    const struct
    {
        const char* Name;
        const char* File;
        // 0 for the binary format, 1 for positions. The extension is compared without regard to
        // case, and one that is not known counts as positions. None of these files exists, so the
        // kind comes from the name alone.
        int32_t Kind;
    } cases[] = {{"binary", "set.OVS", 0}, {"positions", "set.txt", 1}, {"another extension", "set.csv", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Asked.clear();
        Answer = Path(c.File);
        QString name;
        // Neither valid kind, so a dialog that leaves the value untouched is noticed.
        int32_t kind = -1;
        ASSERT_TRUE(Execute_SpeakerOpenDialog(name, kind));
        EXPECT_EQ(name, Answer);
        EXPECT_EQ(kind, c.Kind);
        ASSERT_EQ(Asked.size(), 1u);
        EXPECT_EQ(Asked[0].Kind, kfd_OpenFile);
        EXPECT_EQ(Asked[0].Filter,
                  QStringLiteral("Speaker files (*.ovs;*.txt)|*.ovs;*.txt|Binary (*.ovs)|*.ovs|Positions (*.txt)|*.txt"));
    }
    // An empty Answer cancels the dialog; name and kind must then keep the caller's values.
    Answer.clear();
    QString name = QStringLiteral("keep");
    int32_t kind = 7;
    EXPECT_FALSE(Execute_SpeakerOpenDialog(name, kind));
    EXPECT_EQ(name, QStringLiteral("keep"));
    EXPECT_EQ(kind, 7);
}

TEST_F(SpeakerPos, DXFExportOfSelectedSystemsNeedsASelection)
{
    PosTestAdd(*Doc, Speaker, QStringLiteral("Left"), PosTestAt(0, 1, 2));
    TKPSystemBase* right = PosTestAdd(*Doc, Speaker, QStringLiteral("Right"), PosTestAt(0, -1, 2));
    // Without an extension again: the file is read below as hall.dxf.
    Answer = Path("hall");
    EXPECT_FALSE(Doc->SpeakersVenue_Export_DXF(false, true));
    EXPECT_TRUE(Asked.empty()) << "no selection: nothing written, no dialog";

    right->Set_IsSelected(true);
    ASSERT_TRUE(Doc->SpeakersVenue_Export_DXF(false, true));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Kind, kfd_SaveFile);
    EXPECT_EQ(Asked[0].Filter, QStringLiteral("AutoCad Lines (*.dxf)|*.dxf"));
    const QByteArray text = ReadFile(Path("hall.dxf"));
    // EOF is the closing entry of a DXF file, so finding it at the very end shows that the file
    // was written to its end.
    EXPECT_TRUE(text.endsWith("EOF\r\n")) << text.right(40).toStdString();
    EXPECT_EQ(QDir(Read_VenueDir()).canonicalPath(), QDir(Dir.path()).canonicalPath()) << "the venue folder";
}
