/*
 * Writes small directivity text files into a temporary folder, loads them through TKPDirDataList
 * and checks the curves, interpolated amplitudes, side and rotation handling, rear amplitude and
 * error texts that come out. A test passes key lines and rows to WriteFile, hands the resulting
 * path and an optional scaling object to Add_Dir, and queries the returned entry, which stays in
 * the list. The replaced allocation operators feed a per-thread counter; the last test reads it to
 * show that lookups on a worker thread neither allocate nor wait for the global mutex.
 */
#include "KP_DirData.h"

#include "KP_Prototype_Base.h"
#include "Speakers_ResStr.h"
#include "W_MathZ.h"
#include "W_Strings.h"
#include "XG_CurveDataListGraph.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <new>

// Allocation counting for the lookups of the map worker threads: counts only
// on a thread that switched it on.
namespace {
thread_local bool CountAllocations = false;
// Each thread has its own count, so a worker must hand its number back by value; reading the
// variable on the main thread would give that thread's count.
thread_local int Allocations = 0;
} // namespace

// The replacements pair malloc with free by design; GCC cannot see that
// through the inlined operators and would warn of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    if (CountAllocations) ++Allocations;
    // malloc(0) may return null, which would end in bad_alloc here although a request for zero
    // bytes must succeed, so at least one byte is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The non-throwing form too, which the standard library's temporary buffers
// use: a sanitizer build would otherwise pair its own allocation with the
// free() below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    if (CountAllocations) ++Allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class KP_DirData : public ::testing::Test
{
protected:
    /// A directivity file with the given key lines and rows.
    QString WriteFile(const QString& name, const QStringList& keys, const QStringList& rows)
    {
        QStringList lines = {"; test data", "STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_DOMAIN=FREQUENCY"};
        lines << keys << "[DATA]" << rows << "[END]";
        return WriteText(FDir, name, lines.join("\r\n"));
    }

    /// Three angles at two frequencies, levels in dB.
    QString LevelFile(const QString& levelType = QString())
    {
        QStringList keys = {"DATA_FORMAT=LEVELDB", "PARAM_COORD_TYPE=SPHERICAL", "PARAM_COORD_X2=0, 30, 60"};
        if (!levelType.isEmpty()) keys << "DATA_LEVELTYPE=" + levelType;
        return WriteFile("level.txt", keys, {"100, 94, 88, 80", "1000, 94, 82, 70"});
    }

    // InitDataScaleRec has to run first, since the assignments after it set four fields and leave
    // the others at their initial values.
    static TKPDataScaleRec Scaling(double amplification, double rotZ = 0, TKPRadSideTypes side = brs_Symmetric)
    {
        TKPDataScaleRec s;
        InitDataScaleRec(s);
        s.Amplification = amplification;
        s.Rot.z = rotZ;
        s.RadSideType = side;
        return s;
    }

    // Returns an empty string when the load succeeds. A failed load still leaves an entry in
    // FList, so each call moves the list's count on by one.
    QString ErrorOf(const QString& path)
    {
        try {
            FList.Add_Dir(path, nullptr);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }

    // Declared before FList and so destroyed after it: the folder outlives the data sets loaded
    // from it.
    QTemporaryDir FDir;
    TKPDirDataList FList;
};

double dBToAmpl(double dB) { return std::pow(10.0, dB / 20.0); }

} // namespace

TEST_F(KP_DirData, LevelFileGivesOneCurvePerAngle)
{
    TKPDirData* d = FList.Add_Dir(LevelFile(), nullptr);
    const TCurveDataListGraph& cds = d->Get_CDs();
    ASSERT_EQ(cds.Get_NumCurves(), 3);
    const double angles[] = {0, 30, 60};
    for (int i = 0; i < 3; ++i) {
        const TCurveDataGraph* cd = cds.Get_Curve(i);
        EXPECT_EQ(cd->Get_yAxisOrgValue(), angles[i]);
        EXPECT_FALSE(cd->Get_IsVector());
        EXPECT_EQ(cd->Get_CurveSourceType(), gst_Imported);
        EXPECT_EQ(cd->Get_DataProps(), MakeDataProp(dom_Freq, dbl_Peak, 1.0));
        EXPECT_TRUE(cd->Get_LegendStr().startsWith("File: ")) << cd->Get_LegendStr().toStdString();
    }
    // Levels without a level type are taken relative to 1: 88 dB gives 10^(88/20), about 25119.
    // Interpolation between angles is linear in amplitude, not in dB: at 15 degrees the mean of
    // 50119 and 25119 is 37619, while the mean level of 91 dB would give 35481.
    EXPECT_NEAR(d->Get_Directivity(100, 30, kpprd_Left), dBToAmpl(88), 1e-9);
    EXPECT_NEAR(d->Get_Directivity(1000, 60, kpprd_Left), dBToAmpl(70), 1e-9);
    // half way between the angles
    EXPECT_NEAR(d->Get_Directivity(100, 15, kpprd_Left), (dBToAmpl(94) + dBToAmpl(88)) / 2, 1e-9);
    EXPECT_EQ(d->Get_Filename(), FDir.filePath("level.txt"));
    EXPECT_FALSE(d->Has_RadSide());
}

TEST_F(KP_DirData, SoundPressureLevelsBecomePeakPascal)
{
    TKPDirData* d = FList.Add_Dir(LevelFile("SOUNDPRESSURE"), nullptr);
    // 94 dB relative to 20 micropascal is 1.0024 Pa RMS, and times the square root of 2 this is
    // 1.4176 Pa peak. The literal number checks the result independently of the formula in the
    // next line.
    EXPECT_NEAR(d->Get_Directivity(100, 0, kpprd_Left), 1.4176, 1e-4);
    EXPECT_NEAR(d->Get_Directivity(100, 0, kpprd_Left), std::sqrt(2.0) * 20e-6 * std::pow(10.0, 94 / 20.0), 1e-9);
}

TEST_F(KP_DirData, ValueFormats)
{
    const double s2 = std::sqrt(2.0);
    const struct
    {
        // The expected values are peak values: RMS formats gain a factor of the square root of 2,
        // and phases are in degrees, so 2 at 90 degrees becomes 0 + 2j. An empty format name is
        // accepted and its value taken unchanged.
        const char* format;
        const char* row;
        Complex expected;
    } cases[] = {
        {"REAL", "100, 0.5", {0.5, 0}},
        {"REAL_RMS", "100, 0.5", {0.5 * s2, 0}},
        {"", "100, 0.25", {0.25, 0}},
        {"COMPLEX", "100, 0.5, -0.25", {0.5, -0.25}},
        {"COMPLEX_RMS", "100, 0.5, -0.25", {0.5 * s2, -0.25 * s2}},
        {"AMPL_PHASE", "100, 2, 90", {0, 2}},
        {"AMPL_RMS_PHASE", "100, 2, 180", {-2 * s2, 0}},
        {"LEVELDB_PHASE", "100, 6, 0", {dBToAmpl(6), 0}},
    };
    int n = 0;
    for (auto c : cases) {
        const QString path = WriteFile(QString("f%1.txt").arg(n++), {QString("DATA_FORMAT=") + c.format}, {c.row});
        const Complex z = FList.Add_Dir(path, nullptr)->Get_TransFunction(100);
        // The small tolerance is needed for the phase formats, because the cosine of 90 degrees
        // does not come out as exactly zero in floating point.
        EXPECT_NEAR(z.x, c.expected.x, 1e-12) << c.format;
        EXPECT_NEAR(z.y, c.expected.y, 1e-12) << c.format;
    }
}

TEST_F(KP_DirData, SingleColumnIsTheSameAtEveryAngle)
{
    TKPDirData* d = FList.Add_Dir(WriteFile("one.txt", {"DATA_FORMAT=REAL"}, {"100, 0.5", "200, 0.25"}), nullptr);
    ASSERT_EQ(d->Get_CDs().Get_NumCurves(), 1);
    EXPECT_EQ(d->Get_CDs().Get_Curve(0)->Get_yAxisOrgValue(), 0);
    for (double theta : {0.0, 45.0, -120.0, 180.0}) EXPECT_DOUBLE_EQ(d->Get_Directivity(200, theta, kpprd_Left), 0.25);
    // With a single curve an index past the end still yields that curve. With several curves such
    // an index yields nullptr, as CurveDataByIndex checks.
    EXPECT_EQ(d->Get_CurveData(5), d->Get_CDs().Get_Curve(0));
    EXPECT_EQ(d->Get_TransFunction(1000).x, 0); // outside the curve
}

TEST_F(KP_DirData, AmplificationScalesTheValues)
{
    const QString path = WriteFile("amp.txt", {"DATA_FORMAT=REAL"}, {"100, 0.5"});
    // An amplification of 0 counts as not set and leaves the values as they are; it does not
    // silence the data.
    const TKPDataScaleObj twice(Scaling(2)), none(Scaling(0));
    EXPECT_DOUBLE_EQ(FList.Add_Dir(path, &twice)->Get_Directivity(100, 0, kpprd_Left), 1.0);
    EXPECT_DOUBLE_EQ(FList.Add_Dir(path, &none)->Get_Directivity(100, 0, kpprd_Left), 0.5);
    // two entries of the same file are two objects
    EXPECT_EQ(FList.Count(), 2);
    EXPECT_NE(FList.Get(0), FList.Get(1));
}

TEST_F(KP_DirData, SideAndRotationOfTheData)
{
    // The values at -30 and 30 differ on purpose, so that a wrong sign of the angle shows up as
    // 0.2 against 0.6.
    const QString path = WriteFile("side.txt", {"DATA_FORMAT=REAL", "PARAM_COORD_TYPE=SPHERICAL", "PARAM_COORD_X2=-30, 0, 30, 40"},
                                   {"100, 0.2, 1, 0.6, 0.5"});
    const TKPDataScaleObj left(Scaling(1, 0, brs_Left)), rot(Scaling(1, 10));
    TKPDirData* l = FList.Add_Dir(path, &left);
    EXPECT_TRUE(l->Has_RadSide());
    EXPECT_DOUBLE_EQ(l->Get_Directivity(100, 30, kpprd_Right), 0.2); // read at -30
    EXPECT_DOUBLE_EQ(l->Get_Directivity(100, 30, kpprd_Left), 0.6);
    // For data of the left side the angle changes its sign when the right side is asked for, and
    // stays as it is for the left.
    EXPECT_EQ(l->Calc_RadSide(kpprd_Right, 12), -12);

    TKPDirData* r = FList.Add_Dir(path, &rot);
    // The z rotation is added to the angle: 20 + 10 = 30. Without it the value at 20 degrees would
    // be interpolated between 1 and 0.6, about 0.733.
    EXPECT_DOUBLE_EQ(r->Get_Directivity(100, 20, kpprd_Left), 0.6); // read at 30
    // a direction in the y-z plane (azimuth 270, polar angle 20) turned by 10
    // degrees about the x axis has the polar angle 30
    EXPECT_NEAR(r->Get_Directivity(100, T3Vector(1, 20, 270), kpprd_Left), 0.6, 1e-9);
    // without a turn the direction reads its polar angle
    TKPDirData* plain = FList.Add_Dir(path, nullptr);
    EXPECT_DOUBLE_EQ(plain->Get_Directivity(100, T3Vector(1, 30, 45), kpprd_Left), 0.6);
}

TEST_F(KP_DirData, RearAmplitude)
{
    const QString sym = WriteFile("rear1.txt", {"DATA_FORMAT=REAL", "PARAM_COORD_TYPE=SPHERICAL", "PARAM_COORD_X2=-180, 0, 90, 170"},
                                  {"100, 0.1, 1, 0.5, 0.3"});
    // The two outermost curves, at -180 and 170 degrees, are averaged to 0.2, although neither
    // pair of angles is symmetric about the axis.
    EXPECT_DOUBLE_EQ(FList.Add_Dir(sym, nullptr)->Get_Ampl_Rear(100), (0.1 + 0.3) / 2);
    const QString pos = WriteFile("rear2.txt", {"DATA_FORMAT=REAL", "PARAM_COORD_TYPE=SPHERICAL", "PARAM_COORD_X2=0, 90, 180"},
                                  {"100, 1, 0.5, 0.2"});
    EXPECT_DOUBLE_EQ(FList.Add_Dir(pos, nullptr)->Get_Ampl_Rear(100), 0.5);
}

TEST_F(KP_DirData, CurveDataByIndex)
{
    TKPDirData* d = FList.Add_Dir(LevelFile(), nullptr);
    EXPECT_EQ(d->Get_CurveData(2), d->Get_CDs().Get_Curve(2));
    EXPECT_EQ(d->Get_CurveData(3), nullptr);
}

TEST_F(KP_DirData, ErrorsNameTheFile)
{
    // Angle lists for both X2 and X3 are refused, and the data set is left without curves.
    const QString both = WriteFile("both.txt", {"DATA_FORMAT=REAL", "PARAM_COORD_TYPE=SPHERICAL", "PARAM_COORD_X2=0, 30",
                                                "PARAM_COORD_X3=0, 90"},
                                   {"100, 1, 2"});
    EXPECT_EQ(ErrorOf(both), QString("ImportCtrl-Param in ") + both);
    EXPECT_EQ(FList.Get(0)->Get_CDs().Get_NumCurves(), 0);
    // WriteFile puts the marker keys into every file, so it serves here just to get a path; the
    // file is then replaced by one bare data row.
    const QString noKeys = WriteFile("nokeys.txt", {}, {});
    QFile::remove(noKeys);
    QFile f(noKeys);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("100, 94\r\n");
    f.close();
    EXPECT_EQ(ErrorOf(noKeys), ResStr(SpkStr::SImportMissingStartEnd) + " in " + noKeys);
    // A decimal comma splits the number: "200, 1,5" has three items where the first row has two.
    const QString bad = WriteFile("bad.txt", {"DATA_FORMAT=REAL"}, {"100, 1", "200, 1,5"});
    EXPECT_EQ(ErrorOf(bad), ResStr(SpkStr::SImportFormatValues) + " in " + bad);
    const QString number = WriteFile("number.txt", {"DATA_FORMAT=REAL"}, {"100, 1", "200, 1;5"});
    EXPECT_EQ(ErrorOf(number), "'1;5' is not a valid floating point value (line 8) in " + number);
    // a two-column format whose rows hold one value column has no curve
    const QString half = WriteFile("half.txt", {"DATA_FORMAT=COMPLEX"}, {"100, 1"});
    EXPECT_EQ(ErrorOf(half), ResStr(SpkStr::SImportMissingValues) + " in " + half);
    const QString missing = FDir.filePath("missing.txt");
    EXPECT_TRUE(ErrorOf(missing).endsWith(" in " + missing));
    // the failed data sets stay in the list, as far as they were filled, and answer neutrally
    TKPDirData* failed = FList.Get(FList.Count() - 1);
    // Neutral means 1 for amplitudes used as factors, 0 for the transfer function and nullptr for
    // a curve.
    EXPECT_EQ(failed->Get_CDs().Get_NumCurves(), 0);
    EXPECT_EQ(failed->Get_Directivity(100, 0, kpprd_Left), 1.0);
    EXPECT_EQ(failed->Get_Ampl_Rear(100), 1.0);
    EXPECT_EQ(failed->Get_TransFunction(100).x, 0);
    EXPECT_EQ(failed->Get_CurveData(0), nullptr);
    FList.Clear();
    EXPECT_EQ(FList.Count(), 0);
}

TEST_F(KP_DirData, LookupsTakeNoLockAndAllocateNothing)
{
    // Rotation and side are both set so that the loop also runs through the turning and mirroring
    // of angles.
    const TKPDataScaleObj rot(Scaling(1, 10, brs_Right));
    const TKPDirData* d = FList.Add_Dir(LevelFile("SOUNDPRESSURE"), &rot);
    // the worker runs while this thread holds the global lock
    std::unique_lock<std::recursive_mutex> lock(GlobalMutex());
    // The mutex is recursive, so a lookup on this thread would pass even if it locked; a second
    // thread is needed. launch::async forces one, where the default policy could defer the call to
    // this thread.
    auto worker = std::async(std::launch::async, [d] {
        // Counting starts inside the worker, after the thread and its shared state have been set
        // up, so those allocations are left out.
        CountAllocations = true;
        double sum = 0;
        for (int i = 0; i < 1000; ++i) {
            // Frequencies run from 80 to 1079 Hz and angles from -200 to 199.6 degrees, beyond the
            // curves' 100 to 1000 Hz and 0 to 60 degrees at both ends, so the edge cases are
            // covered too.
            const double f = 80 + i, theta = -200 + 0.4 * i;
            sum += d->Get_Directivity(f, theta, kpprd_Left) + d->Get_Directivity(f, theta, kpprd_Right);
            sum += d->Get_Directivity(f, T3Vector(1, 0.1 * i, 0.3 * i), kpprd_Left);
            sum += d->Get_Ampl_Rear(f) + d->Get_TransFunction(f).x;
        }
        CountAllocations = false;
        // Returning whether the sum is finite also keeps the lookups from being optimised away as
        // unused.
        return std::make_pair(Allocations, std::isfinite(sum));
    });
    const std::future_status status = worker.wait_for(std::chrono::seconds(20));
    lock.unlock(); // lets a blocked worker finish before the future is destroyed
    ASSERT_EQ(status, std::future_status::ready) << "a lookup waits for the lock";
    const auto [allocations, finite] = worker.get();
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(finite);
}
