#pragma once

// The master thread of the map calculation: checks the input, has the
// workers build the result mesh of every audience plane (stage 1, one
// worker per plane), hands contiguous chunks of meshes to the workers and
// merges their ranges (stage 2), derives the colour scale and the contour
// levels and has the workers build the contour polygons of every mesh
// (stage 3, in blocks of elements). In every stage a worker starts on its
// own chunk and then helps the others. Progress, the result and a failure
// reach the GUI thread through the three callbacks, each run there by
// Synchronize; exactly one of ready and error is called per run.
//
// From Set_Params until the end of the run IsCalculating holds and the
// meshes of the audience planes are marked as being processed, so that
// nothing changes the systems or draws a mesh meanwhile. The workers count
// their points (meshes in stages 1 and 3) in one atomic counter and read
// one atomic stop flag; only the master talks to the GUI, whenever the
// percentage changes. Terminate, or the progress callback's stop flag, ends
// the workers at their next 100 points (their next block of elements, their
// next plane) with "The process has been aborted". IsCalculating drops only when
// the run's last callback has returned; a failure of the ready callback is
// reported through the error callback.

#include "KP_Utils.h"
#include "W_Procs.h"
#include "XG_Utils.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TKPContourWork;
class TKPStageThread_VenueContours;
class TKPSubThread_VenueContours;
class TKPSystemBase;
class TKPVenueItemBase;
class TVenueContours;

/// The chunks of aNumMeshes meshes on at most aNumWorkers workers, as
/// (first mesh, number of meshes): one worker per mesh below the worker
/// count, one empty chunk without meshes; a trailing chunk may be empty.
std::vector<std::pair<int32_t, int32_t>> Calc_SubThreadChunks(int32_t aNumMeshes, int32_t aNumWorkers);
/// The colour scale and contour levels of a result by the analysis type,
/// from the workers' merged range.
void Calc_ContourScale(const TKPContourParamRec& aParam, const TMinMaxRec& aMergedRange, TGraphRangeRec& aRE,
                       TContourLevelsRec& aContourLevels);

class TKPThread_VenueContours : public TMyThread
{
public:
    /// Suspended, at idle priority, freed on terminate with aFree.
    TKPThread_VenueContours(bool aFree, TKPContourCalcSyn_Error aContourCalcSyn_ErrorProc,
                            TKPContourCalcSyn_Ready aContourCalcSyn_ReadyProc,
                            TKPContourCalcSyn_ShowProgress aContourCalcSyn_ShowProgressProc);
    ~TKPThread_VenueContours() override;

    /// Copies the parameters and both lists (GUI thread, before Start):
    /// from here IsCalculating holds and the audience planes' meshes are
    /// marked as being processed until the run ends.
    void Set_Params(const TKPContourParamRec& aContourParam, const std::vector<TKPSystemBase*>& aSystems,
                    const std::vector<TKPVenueItemBase*>& aVenueItems);
    /// The priority of the master and its workers (idle unless set).
    void Set_ThreadPriority(TThreadPriority aValue)
    {
        FThreadPriority = aValue;
        Set_Priority(aValue);
    }

    const TGraphRangeRec& Get_RE() const { return FRE; }
    const TContourLevelsRec& Get_ContourLevels() const { return FContourLevels; }
    const QString& Get_ProcMsg() const { return FProcMsg; }

    /// Any thread: asks the run to stop. It ends at its next step of points
    /// through the error callback with "The process has been aborted" (a
    /// run not begun yet ends so at once, and so does one whose result has
    /// not reached the GUI thread yet); IsCalculating drops after it.
    /// What is left of a stopped run runs at normal priority where the
    /// system allows it: a window that waits for the end must not wait on
    /// threads that get the processor only when nothing else wants it.
    void Stop();
    /// Any thread: a stop was asked for (by Stop, Terminate or the progress
    /// callback's flag).
    bool Get_StopRequested() const { return FStop.load(); }
    /// Any thread: raises "The process has been aborted" once a stop was
    /// asked for; 0 restarts the stage's count, otherwise aCount is added.
    void Step_Progress(int32_t aCount);

protected:
    void Execute() override;
    /// Terminate asks the master and its workers to stop as Stop does (a
    /// thread terminated before it runs reports nothing).
    void TerminatedSet() override;

private:
    /// The ready or error callback on the GUI thread; IsCalculating drops
    /// when it has returned.
    void Finish_Run(bool aOk);
    void Setup_ContourMeshes();
    void Calc_ContourValues();
    void Get_SubThreadsRange(TMinMaxRec& aRange) const;
    /// Runs aBlockProc(mesh, first, last) on every block of aWork on the
    /// work's workers and reports the progress meanwhile, one step per
    /// finished mesh (master thread); raises the failure of the block with
    /// the first mesh once all have ended.
    void Run_Stage(TKPContourWork& aWork, const std::function<void(int32_t, int32_t, int32_t)>& aBlockProc);
    /// Raises "The process has been aborted" once a stop was asked for.
    void Check_Stop() const;
    /// Master thread: the progress callback when the percentage changed (or aForce).
    void Report_Progress(bool aForce);
    void Start_Stage(int32_t aStage, int32_t aTotal);
    void Hold_Calculating(bool aValue);
    /// The master and its workers at normal priority (any thread).
    void Raise_StoppedPriority();
    /// Frees the workers; they end first (master thread).
    void Free_SubThreads();
    void Release_Meshes();

    std::vector<TKPSystemBase*> FSystems;
    std::vector<TKPVenueItemBase*> FVenueItems;
    TKPContourParamRec FContourParam;
    TGraphRangeRec FRE;
    TContourLevelsRec FContourLevels;
    QString FProcMsg;
    std::atomic<int32_t> FCountPoints{0};
    std::atomic<int32_t> FTotalNumPoints{0};
    int32_t FProgressPercent = 0;
    int32_t FReportedPercent = -1;
    std::atomic<int32_t> FStage{0};
    std::atomic<bool> FStop{false};
    TKPContourCalcSyn_Error FContourCalcSyn_ErrorProc;
    TKPContourCalcSyn_Ready FContourCalcSyn_ReadyProc;
    TKPContourCalcSyn_ShowProgress FContourCalcSyn_ShowProgressProc;
    TThreadPriority FThreadPriority = tpIdle;
    bool FHoldsCalculating = false;
    std::vector<TVenueContours*> FMarkedMeshes;   ///< marked as being processed by this run
    std::vector<std::unique_ptr<TKPSubThread_VenueContours>> FSubThreads;   ///< changed under FSubThreadsMutex
    std::vector<std::unique_ptr<TKPStageThread_VenueContours>> FStageThreads;   ///< changed under FSubThreadsMutex
    std::mutex FSubThreadsMutex;
};

/// The owner of one host's map runs (the project's, an editor page's with
/// its own venue), GUI thread only. One run at a time: Start runs a new
/// master thread with the host's callbacks, Stop hands the request to the
/// running thread, StopAndWait ends it. The callbacks reach the host while
/// the run goes and while the runner waits for it; the runner goes before
/// what they use, since destroying it stops a run still going and waits.
class TKPVenueContourRunner
{
public:
    TKPVenueContourRunner() = default;
    ~TKPVenueContourRunner();
    TKPVenueContourRunner(const TKPVenueContourRunner&) = delete;
    TKPVenueContourRunner& operator=(const TKPVenueContourRunner&) = delete;

    /// The priority of the runs started from now on (idle unless set).
    void Set_ThreadPriority(TThreadPriority aValue) { FThreadPriority = aValue; }
    /// Starts a run over the systems and planes (Set_Params of the thread:
    /// IsCalculating holds from here until the run's last callback has
    /// returned). The run before is freed first; a host starts only after
    /// that run has reported its end, else it is stopped and waited for.
    void Start(const TKPContourParamRec& aContourParam, const std::vector<TKPSystemBase*>& aSystems,
               const std::vector<TKPVenueItemBase*>& aVenueItems, TKPContourCalcSyn_Error aErrorProc,
               TKPContourCalcSyn_Ready aReadyProc, TKPContourCalcSyn_ShowProgress aShowProgressProc);
    /// Asks the running run to stop: it ends at its next step through the
    /// error callback. Nothing without a run going.
    void Stop();
    /// Stops a run still going and waits for its end, serving its callbacks
    /// meanwhile; then frees it.
    void StopAndWait();
    /// A run has started and its thread has not ended yet.
    bool Get_Running() const;
    /// A stop was asked of the run going.
    bool Get_StopRequested() const;
    /// The last run, ended or running; null before the first and after StopAndWait.
    const TKPThread_VenueContours* Get_Thread() const { return FThread.get(); }

private:
    std::unique_ptr<TKPThread_VenueContours> FThread;   ///< the last run, ended or running
    TThreadPriority FThreadPriority = tpIdle;
};
