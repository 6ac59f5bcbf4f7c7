// The lookups of all bands for one direction answer what the single lookups
// answer at each band frequency, for curve files and balloon files.
#include "KP_DirBands.h"

#include "KP_BallonData.h"
#include "KP_DirData.h"
#include "KP_Prototype_Base.h"
#include "XG_CurveDataListGraph.h"

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double DirBandsNaN = std::numeric_limits<double>::quiet_NaN();

/// Frequencies below, at, between and above the data points 100, 250, 1000, 4000 Hz.
const std::vector<double> DirBandsFrequs = {20, 99.99, 100, 160, 250, 251, 630, 1000, 2500, 4000, 4000.01, 16000};

/// Same value (within aRelative of it), or both not a number.
void DirBandsExpectSame(double expected, double actual, const std::string& where, double aRelative = 0)
{
    // NaN compares unequal even to itself, so two matching NaN answers would fail the comparisons
    // below and need their own test.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << where;
        return;
    }
    // Zero asks for identical values. Otherwise the tolerance shrinks with the expected value, so
    // an expected 0 still has to be met exactly.
    if (aRelative == 0)
        EXPECT_EQ(expected, actual) << where;
    else
        EXPECT_NEAR(actual, expected, aRelative * std::fabs(expected)) << where;
}

// The test framework builds a new fixture for each test, so each one starts with an empty list and
// its own directory.
class KP_DirBands : public ::testing::Test
{
protected:
    /// A level file with one curve per angle (of the axis given by aKey) at
    /// the four data frequencies; the levels differ per angle and frequency.
    TKPDirData* CurveFile(const QString& aName, const QString& aKey, const std::vector<double>& aAngles,
                          const TKPDataScaleRec& aScaling)
    {
        QStringList angles;
        for (double a : aAngles) angles << QString::number(a);
        QStringList lines = {"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_DOMAIN=FREQUENCY",
                             "DATA_FORMAT=LEVELDB", "PARAM_COORD_TYPE=SPHERICAL", aKey + "=" + angles.join(", "),
                             "[DATA]"};
        const double frequs[] = {100, 250, 1000, 4000};
        for (int r = 0; r < 4; ++r) {
            QStringList row = {QString::number(frequs[r])};
            // The quadratic term separates the curves, the factor (1 + r) makes them fall faster
            // at higher frequencies, and the sine breaks the regular pattern, so picking a wrong
            // neighbour shows up in the result. For c = 1 and r = 1 the level is 90 - 1.4 + 3 *
            // sin(2), about 91.33.
            for (size_t c = 0; c < aAngles.size(); ++c)
                row << QString::number(90 - 0.7 * double(c * c) * (1 + r) + 3 * std::sin(double(c + r)));
            lines << row.join(", ");
        }
        lines << "[END]";
        // FScale is a single member whose address is passed on, and the next call overwrites it.
        // The curve test therefore compares each file fully before it writes the next one.
        FScale.P = aScaling;
        return FList.Add_Dir(WriteText(FDir, aName, lines.join("\r\n")), &FScale);
    }

    static TKPDataScaleRec Scaling(double aRotZ, TKPRadSideTypes aSide)
    {
        TKPDataScaleRec s;
        InitDataScaleRec(s);
        s.Rot.z = aRotZ;
        s.RadSideType = aSide;
        return s;
    }

    /// Every band of the prepared lookup against the single lookups, for
    /// every angle and side.
    static void ExpectCurvesMatch(const TKPDirData& aDir, const std::vector<double>& aThetas, const char* aName)
    {
        // The bands are prepared once and then asked for every angle and side, so a call that left
        // something behind for the next one would show up as a difference.
        const TKPDirDataBands bands(aDir, DirBandsFrequs);
        // The output buffer gets one value per band, so the count has to match before its pointer
        // is handed over. A failed ASSERT leaves only this helper; the calling test goes on with
        // its next case.
        ASSERT_EQ(bands.Get_NumBands(), int32_t(DirBandsFrequs.size()));
        std::vector<double> out(DirBandsFrequs.size());
        // The rear amplitude takes neither angle nor side, so one pass over the frequencies covers
        // it.
        for (size_t b = 0; b < DirBandsFrequs.size(); ++b)
            EXPECT_EQ(bands.Get_AmplRear()[b], aDir.Get_Ampl_Rear(DirBandsFrequs[b])) << aName << " rear " << b;
        for (TKPUserRadDirTypes side : {kpprd_Left, kpprd_Right})
            for (double theta : aThetas) {
                bands.Get_Directivity(theta, side, out.data());
                // No tolerance is passed, so for curve files both ways must agree to the last bit.
                for (size_t b = 0; b < DirBandsFrequs.size(); ++b)
                    DirBandsExpectSame(aDir.Get_Directivity(DirBandsFrequs[b], theta, side), out[b],
                                    std::string(aName) + " theta " + std::to_string(theta) + " side " +
                                        std::to_string(side) + " f " + std::to_string(DirBandsFrequs[b]));
            }
    }

    QTemporaryDir FDir;
    TKPDirDataList FList;
    TKPDataScaleObj FScale;
};

/// A balloon file on the 10-degree grid at 100, 400, 1600 and 6400 Hz,
/// levels differing per grid point and balloon.
std::unique_ptr<TKPBallonData> DirBandsBallons(double aRotZ, TKPRadSideTypes aSide, double aLevelScale = 1)
{
    auto data = std::make_unique<TKPBallonData>(QStringLiteral("bands.sdn"));
    data->FAngleStep = 10;
    for (int b = 0; b < 4; ++b) {
        auto* item = data->FBallonDataItems.AddNew(data.get(), 10);
        item->FFrequency = 100 * std::pow(4.0, b);
        item->FIndex = b;
        // Rows are the 36 azimuths from 0 to 350 degrees and columns the 19 polar angles from 0 to
        // 180, stored row by row. The last azimuth lies 7 dB lower, so a mistake in the cell
        // between 350 and 360 degrees cannot hide behind similar neighbours. Even the pole columns
        // differ from row to row, which makes the azimuth matter there too.
        for (int r = 0; r < 36; ++r)
            for (int c = 0; c < 19; ++c)
                item->FMatrix[size_t(r * 19 + c)] = aLevelScale * (-0.05 * c * c * (1 + b) - 2 * std::cos(r * 0.3 + b) - (r == 35 ? 7 : 0));
    }
    data->Calc_FrequRange();
    TKPDataScaleRec s;
    InitDataScaleRec(s);
    s.Rot.z = aRotZ;
    s.RadSideType = aSide;
    data->Assign_Scaling(s);
    return data;
}

void ExpectBallonsMatch(const TKPBallonData& aData, const std::vector<double>& aFrequs, const char* aName)
{
    // (theta, phi): grid points, cells, the azimuth turn, poles, beyond the poles, not finite
    const T3Vector dirs[] = {{1, 0, 0},       {1, 0, 77},      {1, 1e-10, 200},  {1, 180, 0},    {1, 180, 123},
                             {1, 30, 40},     {1, 33.3, 41.7}, {1, 95, 355},     {1, 95, 359.99}, {1, 95, 360},
                             {1, 95, -5},     {1, 95, 725},    {1, -40, 10},     {1, 200, 10},    {1, 400, 10},
                             {1, 179.99, 88}, {1, 90, 345},    {1, DirBandsNaN, 0}, {1, 20, INFINITY}};
    const TKPBallonBands bands(aData, aFrequs);
    std::vector<double> out(aFrequs.size());
    for (bool rotHoriz : {false, true})
        for (TKPUserRadDirTypes side : {kpprd_Left, kpprd_Right})
            for (const T3Vector& d : dirs) {
                // One call answers all bands for a direction. The balloon comparison allows a
                // relative difference of 1e-14, some 45 times the spacing of doubles near 1: room
                // for rounding in a different order of operations, but not for another grid cell.
                bands.Get_Directivity(d, rotHoriz, side, out.data());
                for (size_t b = 0; b < aFrequs.size(); ++b)
                    DirBandsExpectSame(aData.Get_Directivity(aFrequs[b], d, rotHoriz, side), out[b],
                                    std::string(aName) + " theta " + std::to_string(d.theta) + " phi " +
                                        std::to_string(d.phi) + " rot " + std::to_string(rotHoriz) + " side " +
                                        std::to_string(side) + " f " + std::to_string(aFrequs[b]),
                                    1e-14);
            }
}

} // namespace

TEST_F(KP_DirBands, CurveFilesAnswerLikeTheSingleLookup)
{
    // angles beyond the first and last curve, exact curve angles, between
    // them, whole turns, the turn's end and a value that is no number
    const std::vector<double> thetas = {-200, -90, -1, 0, 0.5, 15, 30, 44.9, 60, 61, 90, 179.5, 180, 270,
                                        329.99, 330, 345, 359.999, 360, 725, DirBandsNaN};
    // The cases vary what decides between which curves an angle falls: part of a turn or a whole
    // one, a start at -180, a turn of the data, the side it was measured for, and a single curve
    // with no neighbour at all.
    const struct
    {
        const char* name;
        QString key;
        std::vector<double> angles;
        TKPDataScaleRec scaling;
    } cases[] = {
        {"polar angles of a part of the turn", "PARAM_COORD_X2", {0, 30, 60}, Scaling(0, brs_Symmetric)},
        {"axial angles of a whole turn", "PARAM_COORD_X3", {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330},
         Scaling(0, brs_Symmetric)},
        {"a turn from -180", "PARAM_COORD_X3", {-180, -120, -60, 0, 60, 120}, Scaling(0, brs_Symmetric)},
        {"turned data of the left side", "PARAM_COORD_X3", {0, 45, 90, 135, 180, 225, 270, 315},
         Scaling(-25, brs_Left)},
        {"data of the right side", "PARAM_COORD_X2", {-60, -20, 0, 20, 60}, Scaling(10, brs_Right)},
        {"a single curve", "PARAM_COORD_X2", {0}, Scaling(0, brs_Symmetric)},
    };
    int i = 0;
    for (const auto& c : cases) {
        // The running number gives each case its own file name, so no file replaces an earlier one
        // in the shared directory.
        const TKPDirData* d = CurveFile(QString("dir%1.txt").arg(i++), c.key, c.angles, c.scaling);
        // A file whose curves were not read would answer 1 in both lookups, and the comparison
        // would pass without having tested anything.
        ASSERT_GT(d->Get_CDs().Get_NumCurves(), 0) << c.name;
        ExpectCurvesMatch(*d, thetas, c.name);
    }
    // Entry 1 is the second case, with curves from 0 to 330 in steps of 30. An angle such as 345
    // has a curve on both sides only if the last curve is joined to the first.
    EXPECT_TRUE(FList.Get(1)->Get_CDs().Get_IsPeriodic()) << "the whole turn must be read periodically";
}

TEST_F(KP_DirBands, FileWithoutCurvesAnswersOne)
{
    const TKPDirData empty(QStringLiteral("none.txt"), nullptr);
    const TKPDirDataBands bands(empty, DirBandsFrequs);
    // The buffer starts at 0 so that the expected 1.0 can only come from the call. The test of the
    // empty balloon file below does the reverse, since that kind of file answers 0.
    std::vector<double> out(DirBandsFrequs.size(), 0.0);
    bands.Get_Directivity(30, kpprd_Left, out.data());
    for (size_t b = 0; b < out.size(); ++b) {
        EXPECT_EQ(out[b], 1.0);
        EXPECT_EQ(bands.Get_AmplRear()[b], 1.0);
    }
}

TEST(KP_DirBandsBallon, BalloonFilesAnswerLikeTheSingleLookup)
{
    // below the first balloon, at each one, between, above the last
    const std::vector<double> frequs = {20, 100, 150, 400, 1000, 1600, 6399, 6400, 7000, 20000};
    // The level factors push the amplitudes to the limits of a double. At 20 dB per factor of ten,
    // -6000 dB is 1e-300, or about e^-691, and can still be stored; -9000 dB would be 1e-450 and
    // becomes 0. The factor -9 turns the falling levels into rising ones, up to about 660 dB.
    const struct
    {
        const char* name;
        double rotZ;
        TKPRadSideTypes side;
        double levelScale = 1;
    } cases[] = {
        {"symmetric", 0, brs_Symmetric},
        {"turned, left side", -30, brs_Left},
        {"turned, right side", 45, brs_Right},
        {"levels down to -6000 dB", 10, brs_Symmetric, 80},
        {"levels down to -9000 dB, some bands below e^-700", 20, brs_Right, 120},
        {"levels up to 700 dB, taken as 600 dB", 0, brs_Symmetric, -9},
    };
    for (const auto& c : cases) {
        const auto data = DirBandsBallons(c.rotZ, c.side, c.levelScale);
        ExpectBallonsMatch(*data, frequs, c.name);
    }
}

TEST(KP_DirBandsBallon, UnevenAndEmptyFiles)
{
    const std::vector<double> frequs = {50, 400, 1000, 8000};
    // balloons that differ in their azimuth turn are asked one by one
    auto uneven = DirBandsBallons(0, brs_Symmetric);
    // Balloon 2 is the one at 1600 Hz. With its own turn of 15 degrees, one azimuth no longer
    // points to the same grid cell in all balloons, so a cell found for one cannot be reused for
    // the others. Of the frequencies asked, 1000 Hz lies next to it.
    uneven->Get_Ballon(2)->FBallonScaling_zRot = 15;
    ExpectBallonsMatch(*uneven, frequs, "uneven");
    // balloons out of frequency order: the nearest balloon
    auto unordered = DirBandsBallons(0, brs_Symmetric);
    // The frequencies now run 100, 5000, 1600, 6400, so a search that relies on rising order
    // cannot find the neighbours of a band.
    unordered->Get_Ballon(1)->FFrequency = 5000;
    ExpectBallonsMatch(*unordered, frequs, "unordered");

    const TKPBallonData empty(QStringLiteral("none.sdn"));
    const TKPBallonBands bands(empty, frequs);
    std::vector<double> out(frequs.size(), 1.0);
    bands.Get_Directivity({1, 30, 40}, false, kpprd_Left, out.data());
    for (double v : out) EXPECT_EQ(v, 0.0);
}
