// The rig-angle list as text: its header, the bumper line and one tabbed
// line per cabinet below it, the saved file and the remembered folder.

#include "KP_RigAngles_List.h"

#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynSpeaker.h"

#include "DrawTestSystem.h"
#include "TempSettingsEnv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Follows the rig-angle list from a live array to text on disk. RigAnglesLines reads the bumper
// angle and the cabinet labels from a system that has been set up. SaveRigAnglesFile takes
// finished lines, so its test needs no array.
TEST(RigAnglesList, TwelveCabinetsGiveTheBumperAndElevenNumberedLines)
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    sys->Increment_ArraySpeakers(kpa_Main, 12, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P.z = 10;
    pos.A.a = -3.456;
    // The position is changed in a copy and has to be set back before Setup, after which the count
    // and the angle labels are read.
    sys->Set_Position(pos);
    sys->Setup(false);
    ASSERT_EQ(sys->Get_NumSpeakers(), 12);
    const QStringList lines = RigAnglesLines(QStringLiteral("Show.kp1"), QStringLiteral("K12"),
                                             QStringLiteral("Main L"), *sys);
    // Five header lines, the bumper, then cabinets 1 to 11: the cabinet at index 0 gets no line of
    // its own. The assertion also guards the indexing below, which goes up to 16.
    ASSERT_EQ(lines.size(), 5 + 1 + 11);
    EXPECT_EQ(lines[0], QStringLiteral("KP-1 Rig Angles"));
    EXPECT_EQ(lines[1], QStringLiteral("Project: Show.kp1"));
    EXPECT_EQ(lines[2], QStringLiteral("Cluster-Type: K12"));
    EXPECT_EQ(lines[3], QStringLiteral("Cluster-Name: Main L"));
    EXPECT_EQ(lines[4], QStringLiteral(" "));
    EXPECT_EQ(lines[5], QStringLiteral("Bumper   \t-3.46"));
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(lines[5 + i], QStringLiteral("%1   \t%2").arg(i).arg(sys->Get_ArraySpeaker(i)->Get_AngleLabel()));

    // one cabinet, and no cabinet: the bumper line only
    auto one = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12"));
    // Nothing has been added yet, so this is the case of no cabinets; the one after it has a
    // single cabinet, and both give 5 + 1 lines.
    EXPECT_EQ(RigAnglesLines({}, {}, {}, *one).size(), 6);
    one->Increment_ArraySpeakers(kpa_Main, 1, -1);
    one->Setup(false);
    EXPECT_EQ(RigAnglesLines({}, {}, {}, *one).size(), 6);
}

TEST(RigAnglesList, SavingWritesEveryLineAndTheFolderIsRemembered)
{
    // The settings environment has to exist before the folder is read or written, because the test
    // expects to start with none remembered.
    TTempSettingsEnv env;
    ASSERT_TRUE(env.IsValid());
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("angles.txt"));
    QString error;
    ASSERT_TRUE(SaveRigAnglesFile(name, {QStringLiteral("KP-1 Rig Angles"), QStringLiteral("1   \t2")}, error));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is read without text translation, so this fixes the exact bytes: a bare newline
    // after each line, the last one included.
    EXPECT_EQ(f.readAll(), QByteArray("KP-1 Rig Angles\n1   \t2\n"));
    // a folder that does not exist: the reason, and no file
    EXPECT_FALSE(SaveRigAnglesFile(dir.filePath(QStringLiteral("no/such/angles.txt")), {}, error));
    EXPECT_FALSE(error.isEmpty());

    EXPECT_TRUE(Read_RigAnglesDir().isEmpty());
    // The folder comes back exactly as given, with its trailing slash.
    Write_RigAnglesDir(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(Read_RigAnglesDir(), dir.path() + QLatin1Char('/'));
}
