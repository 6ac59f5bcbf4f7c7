// Balloon files (EASE and CATT) and the level lookups over the sphere and
// between frequencies.
#include "KP_BallonData.h"
#include "Platform/MsgBox.h"
#include "W_Math0.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString FixtureFile = QStringLiteral(SP_TEST_DATA_DIR "/Speakers/TestBox12.xhn");

/// An EASE file of the given balloons; each row of 37 values is
/// value(row, col, balloon).
template <class F>
QString EaseText(const std::vector<double>& frequs, F value, int columns = 37, bool withFormat = true)
{
    QString s = QStringLiteral("; EASE export\r\n\"FileType\",\"Speaker Types\"\r\n");
    if (withFormat) s += QStringLiteral("Format,3\r\n");
    for (size_t b = 0; b < frequs.size(); ++b) {
        s += QStringLiteral("Frequency,%1,Hz\r\nDataGood,1\r\n").arg(frequs[b]);
        for (int r = 0; r < 72; ++r) {
            s += QString::number(r * 5);
            for (int c = 0; c < columns; ++c) s += QLatin1Char(',') + QString::number(value(r, c, int(b)));
            s += QStringLiteral("\r\n");
        }
        s += QStringLiteral("End\r\n");
    }
    return s;
}

T3Vector Dir(double theta, double phi) { return {1, theta, phi}; }

/// A balloon whose levels are -(row + 100 col / 36) dB: every grid value differs.
struct TGridBallon
{
    TKPBallonData Data{QStringLiteral("grid.xhn")};
    TKPBallonDataItem* Item = nullptr;
    TGridBallon()
    {
        Data.FAngleStep = 5;
        Item = Data.FBallonDataItems.AddNew(&Data, 5);
        for (int r = 0; r < 72; ++r)
            for (int c = 0; c < 37; ++c) Item->FMatrix[size_t(r * 37 + c)] = -(r + 100.0 * c / 36);
    }
    double m(int r, int c) const { return Item->Get_Value(r, c); }
};

} // namespace

TEST(KP_BallonData, GridSizesAndFileKinds)
{
    int32_t r = 0, c = 0;
    Get_BallonGridSize(5, r, c);
    EXPECT_EQ(r, 72);
    EXPECT_EQ(c, 37);
    Get_BallonGridSize(10, r, c);
    EXPECT_EQ(r, 36);
    EXPECT_EQ(c, 19);
    Get_BallonGridSize(7, r, c); // unchanged
    EXPECT_EQ(r, 36);
    EXPECT_EQ(Get_BallonFileType({"; EASE", "\"FileType\",\"Speaker Types\""}), 2);
    EXPECT_EQ(Get_BallonFileType({"; EASE", "\"FileType\", \"Speaker Types\""}), 0); // one comma, no blank
    EXPECT_EQ(Get_BallonFileType({"; ease", "\"FileType\",\"Speaker Types\""}), 0);  // case respected
    EXPECT_EQ(Get_BallonFileType({"; CATT-Acoustic directivity"}), 1);
    EXPECT_EQ(Get_BallonFileType({}), 0);
    EXPECT_FALSE(IsBallonDataLine("  # note"));
    EXPECT_FALSE(IsBallonDataLine(" ;x"));
    EXPECT_FALSE(IsBallonDataLine(",1"));
    EXPECT_TRUE(IsBallonDataLine(" 1,2"));
    EXPECT_EQ(Clean_CattLine(" 2k = <10>\t3 ; comment"), QStringLiteral("2k    10  3"));
}

TEST(KP_BallonData, HandWrittenEaseFileLoads)
{
    TKPBallonDataList list;
    TKPBallonData* d = list.Add_Ballon(FixtureFile, nullptr);
    ASSERT_EQ(d->Get_NumBallons(), 2);
    EXPECT_EQ(d->FDataFilename, QStringLiteral("TestBox12.xhn"));
    EXPECT_EQ(d->FSpeakerName, QStringLiteral("Test Box 12"));
    EXPECT_EQ(d->FAngleStep, 5);
    const TKPBallonDataItem* b = d->Get_Ballon(1);
    EXPECT_EQ(b->FIndex, 1);
    EXPECT_EQ(b->FFrequency, 4000);
    EXPECT_EQ(b->FSensitivity, 101);
    EXPECT_EQ(d->Get_Ballon(0)->Get_Value(0, 1), -0.02); // file values are attenuations
    // the frequency range of balloons two octaves apart
    EXPECT_NEAR(d->FFrequRange.min, 1000 * std::pow(2.0, -0.25), 1e-9);
    EXPECT_NEAR(d->FFrequRange.max, 4000 * std::pow(2.0, 0.25), 1e-9);

    // off the grid the level lies between its four neighbours
    const TKPBallonDataItem* b0 = d->Get_Ballon(0);
    const double x = b0->Get_Directivity(Dir(32.5, 47.5), false, kpprd_Left);
    const double corners[4] = {b0->Get_Value(9, 6), b0->Get_Value(10, 6), b0->Get_Value(9, 7), b0->Get_Value(10, 7)};
    EXPECT_GT(x, *std::min_element(corners, corners + 4));
    EXPECT_LT(x, *std::max_element(corners, corners + 4));
    // between the two balloons in frequency as well, in dB
    const double a = d->Get_Directivity(2000, Dir(32.5, 47.5), false, kpprd_Left);
    const double x4 = d->Get_Ballon(1)->Get_Directivity(Dir(32.5, 47.5), false, kpprd_Left);
    EXPECT_NEAR(dB20(a), x + (2000.0 - 1000) / 3000 * (x4 - x), 1e-9);
    // the 2-8 kHz beamwidth comes from the 4 kHz balloon: 3 (theta / 45)^2 dB down horizontally,
    // 3.45 (theta / 30)^2 dB vertically
    ASSERT_EQ(d->FBeamwidthAngles.size(), 72u);
    EXPECT_EQ(d->FBeamwidthAngles[0], 65);
    EXPECT_EQ(d->FBeamwidthAngles[18], 40);
}

TEST(KP_BallonData, PolesIgnoreTheAzimuth)
{
    TGridBallon g;
    for (double phi : {0.0, 37.0, 180.0, 359.0, -90.0}) {
        EXPECT_EQ(g.Item->Get_Directivity(Dir(0, phi), false, kpprd_Left), g.m(0, 0)) << phi;
        EXPECT_EQ(g.Item->Get_Directivity(Dir(180, phi), true, kpprd_Right), g.m(0, 36)) << phi;
    }
    EXPECT_DOUBLE_EQ(g.Data.Get_Directivity(1000, Dir(0, 123), false, kpprd_Left), FromdB20(g.m(0, 0)));
}

TEST(KP_BallonData, InterpolationOverTheSphere)
{
    TGridBallon g;
    auto at = [&](double theta, double phi) { return g.Item->Get_Directivity(Dir(theta, phi), false, kpprd_Left); };
    EXPECT_DOUBLE_EQ(at(10, 20), g.m(4, 2));
    EXPECT_NEAR(at(12.5, 22.5), (g.m(4, 2) + g.m(5, 2) + g.m(4, 3) + g.m(5, 3)) / 4, 1e-12);
    // the last azimuth row interpolates toward the first: no seam at 360 degrees
    EXPECT_NEAR(at(12.5, 357.5), (g.m(71, 2) + g.m(0, 2) + g.m(71, 3) + g.m(0, 3)) / 4, 1e-12);
    EXPECT_NEAR(at(10, 359.999999), g.m(0, 2), 1e-4);
    EXPECT_NEAR(at(10, 360), g.m(0, 2), 1e-12);
    // just short of the pole the last two columns are interpolated
    EXPECT_NEAR(at(180 - 1e-6, 2.5), (g.m(0, 36) + g.m(1, 36)) / 2, 1e-4);
    // an azimuth below zero or above 360 is the same direction
    EXPECT_DOUBLE_EQ(at(30, -45), at(30, 315));
    EXPECT_DOUBLE_EQ(at(30, 405), at(30, 45));
    // a polar angle beyond a pole is the direction seen through it
    EXPECT_NEAR(at(-30, 10), at(30, 190), 1e-12);
    EXPECT_NEAR(at(200, 10), at(160, 190), 1e-12);
}

TEST(KP_BallonData, TurningsOfTheAzimuth)
{
    TGridBallon g;
    auto at = [&](double phi, bool rotHoriz, TKPUserRadDirTypes side) {
        return g.Item->Get_Directivity(Dir(30, phi), rotHoriz, side);
    };
    EXPECT_DOUBLE_EQ(at(20, true, kpprd_Left), at(200, false, kpprd_Left));
    EXPECT_DOUBLE_EQ(at(20, false, kpprd_Right), at(20, false, kpprd_Left)); // symmetric: never turned

    TKPDataScaleRec s;
    InitDataScaleRec(s);
    s.RadSideType = brs_Left;
    g.Data.Assign_Scaling(s);
    EXPECT_TRUE(g.Data.Has_RadSide());
    EXPECT_DOUBLE_EQ(at(20, false, kpprd_Right), g.m(40, 6)); // left data read for the right side: phi + 180
    EXPECT_DOUBLE_EQ(at(20, false, kpprd_Left), g.m(4, 6));

    // a scaling rotation that makes the azimuth negative reads the data there, not 0 dB
    s.RadSideType = brs_Symmetric;
    s.Rot.z = -90;
    g.Data.Assign_Scaling(s);
    EXPECT_FALSE(g.Data.Has_RadSide());
    EXPECT_DOUBLE_EQ(at(20, false, kpprd_Left), g.m(58, 6)); // 20 - 90 = -70, i.e. 290 degrees
    for (double phi = 0; phi < 360; phi += 7.5) EXPECT_LT(at(phi, false, kpprd_Left), -1) << phi;
}

TEST(KP_BallonData, ChoosingBalloonsByFrequency)
{
    QTemporaryDir dir;
    const QString path = WriteText(dir, "f.xhn", EaseText({250, 500, 1000}, [](int, int c, int b) {
                                      return c == 0 ? 0.0 : 2.0 * (b + 1); // off axis -2, -4, -6 dB
                                  }));
    TKPBallonDataList list;
    TKPBallonData* d = list.Add_Ballon(path, nullptr);
    ASSERT_EQ(d->Get_NumBallons(), 3);
    const TKPBallonDataItem *b1, *b2;
    ASSERT_TRUE(d->FrequToBallons(100, b1, b2));
    EXPECT_EQ(b1->FIndex, 0);
    EXPECT_EQ(b2, nullptr);
    ASSERT_TRUE(d->FrequToBallons(5000, b1, b2));
    EXPECT_EQ(b1->FIndex, 2);
    EXPECT_EQ(b2, nullptr);
    ASSERT_TRUE(d->FrequToBallons(500, b1, b2)); // exactly at a balloon: the pair at weight 0
    EXPECT_EQ(b1->FIndex, 1);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->FIndex, 2);
    const T3Vector off = Dir(45, 10);
    EXPECT_NEAR(dB20(d->Get_Directivity(100, off, false, kpprd_Left)), -2, 1e-12);
    EXPECT_NEAR(dB20(d->Get_Directivity(500, off, false, kpprd_Left)), -4, 1e-12);
    EXPECT_NEAR(dB20(d->Get_Directivity(750, off, false, kpprd_Left)), -5, 1e-12); // linear in frequency, in dB
    EXPECT_NEAR(dB20(d->Get_Directivity(20000, off, false, kpprd_Left)), -6, 1e-12);
    EXPECT_NEAR(d->FFrequRange.min, 250 * std::pow(2.0, -0.5), 1e-9);

    TKPBallonData empty(QStringLiteral("none"));
    EXPECT_FALSE(empty.FrequToBallons(1000, b1, b2));
    EXPECT_EQ(empty.Get_Directivity(1000, off, false, kpprd_Left), 0);
}

TEST(KP_BallonData, BeamwidthFromTheBalloonsBetween2And8kHz)
{
    QTemporaryDir dir;
    // 1000 Hz: -10 dB from 10 degrees on; 10000 Hz: -10 dB from 40 degrees on
    const QString path = WriteText(dir, "bw.xhn", EaseText({1000, 10000}, [](int, int c, int b) {
                                      return c * 5 >= (b == 0 ? 10 : 40) ? 10.0 : 0.0;
                                  }));
    TKPBallonDataList list;
    TKPBallonData* d = list.Add_Ballon(path, nullptr);
    ASSERT_EQ(d->FBeamwidthAngles.size(), 72u);
    for (double a : d->FBeamwidthAngles) EXPECT_EQ(a, 40); // from the 10 kHz balloon alone

    const QString wide = WriteText(dir, "wide.xhn", EaseText({4000}, [](int, int, int) { return 1.0; }));
    TKPBallonData* w = list.Add_Ballon(wide, nullptr);
    for (double a : w->FBeamwidthAngles) EXPECT_EQ(a, 90); // never 6 dB down within 90 degrees
    EXPECT_NEAR(w->FFrequRange.min, 4000 * std::pow(2.0, -0.5), 1e-9);
}

TEST(KP_BallonData, MalformedEaseFilesGiveTheirMessages)
{
    QTemporaryDir dir;
    const QString path = WriteText(dir, "short.xhn", EaseText({1000}, [](int, int, int) { return 1.0; }, 36));
    TKPBallonDataList list;
    try {
        list.Add_Ballon(path, nullptr);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Problem interpreting balloon data: short.xhn\r\n"
                                              "Expecting 37 number of columns, but 36 found. in ") +
                                   path);
    }
    EXPECT_EQ(list.Count(), 1); // the file object stays in the list

    QString text = EaseText({1000}, [](int, int, int) { return 1.0; });
    text.replace(QStringLiteral("5,1,1,"), QStringLiteral("5,1,x1,"));
    try {
        list.Add_Ballon(WriteText(dir, "bad.xhn", text), nullptr);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("'x1' is not a valid floating point value in ")))
            << e.Message().toStdString();
    }
    text = EaseText({1000}, [](int, int, int) { return 1.0; });
    text.replace(QStringLiteral("10,1,1,"), QStringLiteral("10,1,NAN,"));
    EXPECT_THROW(list.Add_Ballon(WriteText(dir, "nan.xhn", text), nullptr), Exception);

    // without the Format line: no balloon and no error; foreign text: no balloon either
    TKPBallonData* d = list.Add_Ballon(
        WriteText(dir, "nofmt.xhn", EaseText({1000}, [](int, int, int) { return 1.0; }, 37, false)), nullptr);
    EXPECT_EQ(d->Get_NumBallons(), 0);
    d = list.Add_Ballon(WriteText(dir, "other.txt", "just some text\r\n1,2,3\r\n"), nullptr);
    EXPECT_EQ(d->Get_NumBallons(), 0);
    EXPECT_TRUE(d->FBeamwidthAngles.empty());
    EXPECT_EQ(d->Get_Directivity(1000, Dir(20, 20), false, kpprd_Left), 0);
    EXPECT_THROW(list.Add_Ballon(dir.filePath("missing.xhn"), nullptr), Exception);

    // a file of empty balloons is refused before it takes the memory of thousands
    QString many = QStringLiteral("; EASE\r\n\"FileType\",\"Speaker Types\"\r\nFormat,3\r\n");
    for (int i = 0; i <= MaxBallonsPerFile; ++i) many += QStringLiteral("DataGood,1\r\nEnd\r\n");
    EXPECT_THROW(list.Add_Ballon(WriteText(dir, "many.xhn", many), nullptr), Exception);
}

TEST(KP_BallonData, EaseHeaderAndBodyRules)
{
    TKPBallonData d(QStringLiteral("x.xhn"));
    QStringList lines = {"Format,3", "?FileType?,?Speaker Types?", "Frequency,500,Hz", "Sensitivity,90,dB",
                         "DataGood,0", "0,1", "DataGood,1", "Frequency,630,Hz", "SpeakerName,\"A B\""};
    for (int r = 0; r < 73; ++r) lines << QStringLiteral("%1,%2").arg(r).arg(QStringLiteral(",3").repeated(37).mid(1));
    lines << "PhaseData" << "0,1,2" << "End";
    d.ReadFile_Ease_xhn(lines);
    ASSERT_EQ(d.Get_NumBallons(), 1); // the 73rd row is ignored
    EXPECT_EQ(d.Get_Ballon(0)->FFrequency, 630);
    EXPECT_EQ(d.Get_Ballon(0)->FSensitivity, 90);
    EXPECT_EQ(d.FSpeakerName, QStringLiteral("A B"));
    EXPECT_EQ(d.Get_Ballon(0)->Get_Value(71, 36), -3);
    EXPECT_THROW(d.ReadFile_Ease_xhn({"Format,three"}), EConvertError);
    // a body row of control characters only has no field at all: the columns' message
    EXPECT_THROW(d.ReadFile_Ease_xhn({"Format,3", "FileType,\"Speaker Types\"", "DataGood,1", "\x01\x02"}), Exception);
}

TEST(KP_BallonData, CattFile)
{
    QTemporaryDir dir;
    QString s = QStringLiteral("; CATT-Acoustic directivity file\r\n; 10 degree grid\r\n2k ; the frequency\r\n");
    for (int r = 0; r < 36; ++r) {
        QString row;
        for (int c = 0; c < 19; ++c) row += QString::number(c == 0 ? 0 : r * 0.1 + c) + QLatin1Char('\t');
        s += row + QStringLiteral("\r\n");
    }
    s += QStringLiteral("4000\r\n");
    TKPBallonDataList list;
    TKPBallonData* d = list.Add_Ballon(WriteText(dir, "a.sdn", s), nullptr);
    ASSERT_EQ(d->Get_NumBallons(), 2);
    EXPECT_EQ(d->FAngleStep, 10);
    EXPECT_EQ(d->Get_Ballon(0)->FFrequency, 2000);
    EXPECT_EQ(d->Get_Ballon(1)->FFrequency, 4000);
    EXPECT_EQ(d->Get_Ballon(0)->FNumPhiRows, 36);
    EXPECT_DOUBLE_EQ(d->Get_Ballon(0)->Get_Value(35, 18), -(3.5 + 18));
    EXPECT_NEAR(d->Get_Ballon(0)->Get_Directivity(Dir(15, 355), false, kpprd_Left),
                -((3.5 + 1.5) + (0 + 1.5)) / 2, 1e-12); // wraps from row 35 to row 0

    try {
        list.Add_Ballon(WriteText(dir, "b.sdn", "; CATT\r\n2x\r\n"), nullptr);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Problem interpreting balloon data: b.sdn\r\nFrequency: 2x in ") +
                                   dir.filePath("b.sdn"));
    }
    s = QStringLiteral("; CATT\r\n1000\r\n");
    for (int r = 0; r < 37; ++r) s += QStringLiteral("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\r\n");
    EXPECT_THROW(list.Add_Ballon(WriteText(dir, "c.sdn", s), nullptr), Exception); // a 37th row
}

TEST(KP_BallonData, TryingAFileRaisesTheReadersErrorForTheCommandToShow)
{
    QTemporaryDir dir;
    const QString path = WriteText(dir, "short.xhn", EaseText({1000}, [](int, int, int) { return 1.0; }, 36));
    QString error;
    try {
        TKPBallonDataList().Add_Ballon(path, nullptr);
    } catch (const Exception& e) {
        error = e.Message();
    }
    ASSERT_FALSE(error.isEmpty());

    // the reader's error travels to the command, which shows it
    HeadlessMsgBox::Clear();
    QString raised;
    try {
        TestOpenBalloonFile(path);
    } catch (const Exception& e) {
        raised = e.Message();
    }
    EXPECT_EQ(raised, error);
    EXPECT_NO_THROW(TestOpenBalloonFile(FixtureFile)); // a good file raises nothing
    EXPECT_TRUE(HeadlessMsgBox::Log().empty()) << "the reader shows nothing itself";
}
