// The owner of a host's map runs: a run started and ended, a stop asked
// for while it goes (also before its first report), a new run after either,
// and the owner going away in the middle of a run. The callbacks are
// served on this thread as a window's event loop would serve them.

#include "CalcTestUtils.h"

#include "KP_VenueContour_Thread.h"

#include <memory>

namespace {

/// A host: an array over two floors, the runner and what its callbacks saw.
struct TRunnerHost : ::testing::Test
{
    std::unique_ptr<TKPSystemLynArray_Classic> Sys = CalcTestArray(0, 0, 8);
    std::unique_ptr<TKPVenueItemQuad> A = CalcTestFloor(5, -20, 25, 0), B = CalcTestFloor(5, 0, 25, 20);
    std::unique_ptr<TKPVenueContourRunner> Runner = std::make_unique<TKPVenueContourRunner>();
    int32_t Ready = 0, Errors = 0, Reports = 0;
    QString Error;
    bool StopRequestedAtEnd = false;
    /// Called at every progress report with the stage and its percentage.
    std::function<void(int32_t aStage, int32_t aPercent)> OnProgress;
    int32_t KeepWorkers = NumSubThreads;

    TRunnerHost()
    {
        NumSubThreads = 2;
        Runner->Set_ThreadPriority(tpNormal);   // the test machine is shared: no starving at idle priority
    }
    ~TRunnerHost() override
    {
        Runner.reset();
        NumSubThreads = KeepWorkers;
    }

    void Start(double aEdgeLength)
    {
        Runner->Start(
            CalcTestMapParams(aEdgeLength), {Sys.get()}, {A.get(), B.get()},
            [this](const QString& S) {
                ++Errors;
                Error = S;
                StopRequestedAtEnd = Runner && Runner->Get_StopRequested();
            },
            [this](const TGraphRangeRec&, const TContourLevelsRec&) {
                ++Ready;
                StopRequestedAtEnd = Runner && Runner->Get_StopRequested();
            },
            [this](int32_t aStage, int32_t, int32_t aPercent, bool&) {
                ++Reports;
                if (OnProgress) OnProgress(aStage, aPercent);
            });
    }
    /// Serves the run's callbacks until it has ended.
    void ServeUntilEnd()
    {
        while (Runner->Get_Running()) TThread::CheckSynchronize(10);
    }
};

} // namespace

TEST_F(TRunnerHost, ARunEndsOnceAndANewOneStartsAfterIt)
{
    EXPECT_FALSE(Runner->Get_Running());
    Runner->Stop();   // nothing to stop
    Runner->StopAndWait();
    EXPECT_EQ(Runner->Get_Thread(), nullptr);

    Start(2);
    EXPECT_TRUE(IsCalculating);
    EXPECT_TRUE(Runner->Get_Running());
    EXPECT_FALSE(Runner->Get_StopRequested());
    ServeUntilEnd();
    EXPECT_EQ(Ready, 1);
    EXPECT_EQ(Errors, 0);
    EXPECT_GT(Reports, 0);
    EXPECT_FALSE(IsCalculating);
    EXPECT_FALSE(Runner->Get_StopRequested());
    ASSERT_NE(Runner->Get_Thread(), nullptr);   // the ended run is kept until the next

    Start(2);
    ServeUntilEnd();
    EXPECT_EQ(Ready, 2);
    EXPECT_EQ(Errors, 0);
    Runner->StopAndWait();
    EXPECT_EQ(Runner->Get_Thread(), nullptr);
    EXPECT_FALSE(IsCalculating);
}

TEST_F(TRunnerHost, AStopEndsTheRunWithTheAbortAndTheNextRunIsWhole)
{
    struct TCase
    {
        const char* Name;
        int32_t Stage;   ///< stopped at this stage's first report; 0: right after Start
        int32_t Percent = 0;   ///< and at this percentage or more
    };
    for (const TCase& c : {TCase{"before the first report", 0}, TCase{"while meshing", 1}, TCase{"in the sums", 2},
                           TCase{"at the contours", 3}, TCase{"at the contours' end, 3 of 3 at 100 %", 3, 100}}) {
        SCOPED_TRACE(c.Name);
        Ready = Errors = Reports = 0;
        OnProgress = [this, stage = c.Stage, percent = c.Percent](int32_t aStage, int32_t aPercent) {
            if (aStage == stage && aPercent >= percent) Runner->Stop();
        };
        Start(0.5);
        if (c.Stage == 0) {
            Runner->Stop();
            EXPECT_TRUE(Runner->Get_StopRequested());
        }
        ServeUntilEnd();
        EXPECT_EQ(Ready, 0);
        ASSERT_EQ(Errors, 1);
        EXPECT_EQ(Error, QStringLiteral("The process has been aborted"));
        EXPECT_TRUE(StopRequestedAtEnd);
        EXPECT_FALSE(Runner->Get_StopRequested()) << "the ended run asks nothing any more";
        EXPECT_FALSE(IsCalculating);
        EXPECT_FALSE(A->Get_VenueContours().Get_IsProcessing());

        // the request went with the stopped run
        OnProgress = nullptr;
        Start(2);
        ServeUntilEnd();
        EXPECT_EQ(Ready, 1);
        EXPECT_EQ(Errors, 1);
    }
}

TEST_F(TRunnerHost, TheOwnerGoingAwayStopsTheRunAndWaitsForIt)
{
    Start(0.5);
    while (Reports == 0 && Runner->Get_Running()) TThread::CheckSynchronize(10);
    ASSERT_TRUE(Runner->Get_Running());
    Runner.reset();   // the run's last callback is served while the owner waits
    EXPECT_EQ(Ready, 0);
    EXPECT_EQ(Errors, 1);
    EXPECT_EQ(Error, QStringLiteral("The process has been aborted"));
    EXPECT_FALSE(IsCalculating);
    EXPECT_FALSE(A->Get_VenueContours().Get_IsProcessing());
    EXPECT_FALSE(B->Get_VenueContours().Get_IsProcessing());
    EXPECT_NO_THROW(Sys->Set_Position(Sys->Get_Position()));
}
