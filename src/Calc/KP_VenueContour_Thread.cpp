/*
 * Runs a map calculation on a background master thread in three stages: the venue planes are
 * meshed, the points of the meshes are evaluated, and the contours are cut at levels taken from
 * the merged value range. Blocks of work go to worker threads while the master polls their shared
 * point count and passes the progress to the GUI thread. A stop is a flag that the workers and the
 * master test; it travels as an exception up to Execute, which ends the run through Finish_Run.
 * TKPVenueContourRunner owns one such thread and ends the old run before it starts another.
 */
#include "KP_VenueContour_Thread.h"

#include "Calc_ResStr.h"
#include "KP_System_Base.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_SubThread.h"
#include "KP_VenueItemBase.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Strings.h"
#include "XG_Ranging.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <unordered_set>

namespace {

/// The runs that hold IsCalculating (a map and a sub-array page may both run).
std::atomic<int32_t> ContourRunsHoldingCalc{0};

/// How often the master looks at the workers' count while they run.
constexpr auto ContourProgressPoll = std::chrono::milliseconds(10);

} // namespace

// Splits the meshes into consecutive (first, count) chunks of rounded-up equal size, with no more
// chunks than meshes. 10 meshes for 4 workers give size 3 and (0,3), (3,3), (6,3), (9,1). Without
// meshes there is still one chunk, (0,0).
std::vector<std::pair<int32_t, int32_t>> Calc_SubThreadChunks(int32_t aNumMeshes, int32_t aNumWorkers)
{
    const int32_t n = std::max(aNumMeshes, 0);
    const int32_t w = std::max(aNumWorkers, 1);
    const int32_t workers = n == 0 ? 1 : std::min(n, w);
    const int32_t size = (n + workers - 1) / workers;
    std::vector<std::pair<int32_t, int32_t>> chunks;
    for (int32_t i = 0; i < workers; ++i) {
        // Rounding the size up can use up the meshes early: 5 meshes for 4 workers give size 2, so
        // the last chunk starts at min(6, 5) = 5 and ends at 4, which makes it (5,0). Callers must
        // accept empty chunks.
        const int32_t first = std::min(i * size, n);
        const int32_t last = std::min((i + 1) * size - 1, n - 1);
        chunks.emplace_back(first, std::max(last - first + 1, 0));
    }
    return chunks;
}

// Turns the merged value range into the graph range of the analysis type and derives the contour
// levels from it. aRE has to be filled first, since Setup_ContourLevels reads it.
void Calc_ContourScale(const TKPContourParamRec& aParam, const TMinMaxRec& aMergedRange, TGraphRangeRec& aRE,
                       TContourLevelsRec& aContourLevels)
{
    switch (aParam.AnalysisType) {
    case cat_DirectSound: {
        // A copy, because ContourSPLRange adjusts the range in place by the maximum and range
        // settings while the merged range stays as measured.
        TMinMaxRec r = aMergedRange;
        ContourSPLRange(aParam.DirectSoundSPLMaxType, aParam.DirectSoundSPLRangeType, r);
        Init_ContourRange_SPL(aRE, r, aParam.DirectSoundSPLStepType);
        break;
    }
    case cat_Immersive:
        Init_ContourRange_ImmersiveCount(aRE, aMergedRange);
        break;
    default:
        Init_ContourRange_ArrivalTime(aRE, aMergedRange, aParam.AmplStepType);
        break;
    }
    Setup_ContourLevels(aRE, aContourLevels);
}

// The range, parameters and levels are initialised here so that the destructor can clear them even
// if the run never gets parameters or never starts.
TKPThread_VenueContours::TKPThread_VenueContours(bool aFree, TKPContourCalcSyn_Error aContourCalcSyn_ErrorProc,
                                                 TKPContourCalcSyn_Ready aContourCalcSyn_ReadyProc,
                                                 TKPContourCalcSyn_ShowProgress aContourCalcSyn_ShowProgressProc)
    : TMyThread(true), FContourCalcSyn_ErrorProc(std::move(aContourCalcSyn_ErrorProc)),
      FContourCalcSyn_ReadyProc(std::move(aContourCalcSyn_ReadyProc)),
      FContourCalcSyn_ShowProgressProc(std::move(aContourCalcSyn_ShowProgressProc))
{
    Set_Priority(FThreadPriority);
    Set_FreeOnTerminate(aFree);
    InitGraphRangeRec(FRE);
    InitContourParamRec(FContourParam);
    InitContourLevels(FContourLevels);
}

TKPThread_VenueContours::~TKPThread_VenueContours()
{
    // Asks the run to end and waits before anything it uses is taken away. A thread that frees
    // itself is not waited for, as it would wait for its own end. The releases below also cover a
    // thread that was given parameters but never started; after a finished run they find nothing
    // left to do.
    Terminate();
    if (Get_Started() && !Get_FreeOnTerminate()) WaitFor();
    FSubThreads.clear();
    FStageThreads.clear();
    Release_Meshes();
    Hold_Calculating(false);
    ClearContourLevels(FContourLevels);
}

// Has to come before the thread starts. It claims IsCalculating and marks the meshes of the active
// planes as processing, so both already hold while the run is waiting to begin. A second call
// drops the earlier marks first and does not count the run twice.
void TKPThread_VenueContours::Set_Params(const TKPContourParamRec& aContourParam,
                                         const std::vector<TKPSystemBase*>& aSystems,
                                         const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    FContourParam = aContourParam;
    FSystems = aSystems;
    FVenueItems = aVenueItems;
    Hold_Calculating(true);
    Release_Meshes();
    for (TKPVenueItemBase* item : FVenueItems) {
        if (item == nullptr || !item->IsAudienceActive(false)) continue;
        TVenueContours* mesh = &item->Get_VenueContours();
        mesh->Set_IsProcessing(true);
        FMarkedMeshes.push_back(mesh);
    }
}

// Lets several runs share the one IsCalculating flag. FHoldsCalculating makes a run count once
// however often this is called. fetch_sub returns the value before the subtraction: with two runs
// the first to end gets 2 and leaves the flag set, the second gets 1 and clears it.
void TKPThread_VenueContours::Hold_Calculating(bool aValue)
{
    if (aValue == FHoldsCalculating) return;
    FHoldsCalculating = aValue;
    if (aValue) {
        ContourRunsHoldingCalc.fetch_add(1);
        IsCalculating = true;
    } else if (ContourRunsHoldingCalc.fetch_sub(1) == 1) {
        IsCalculating = false;
    }
}

void TKPThread_VenueContours::Release_Meshes()
{
    for (TVenueContours* mesh : FMarkedMeshes) mesh->Set_IsProcessing(false);
    FMarkedMeshes.clear();
}

// Ends a stopped run by raising. In a worker the exception ends that worker with an error message,
// which the master raises again; on the master it goes straight up to Execute.
void TKPThread_VenueContours::Check_Stop() const
{
    if (FStop.load()) throw Exception(ResStr(CalcStr::SProcessAborted));
}

// Adds finished points or meshes to the count, or resets it for a count of 0, and raises once a
// stop was asked for. The workers call it concurrently; relaxed order is enough because the count
// feeds the progress display and no other data depends on it.
void TKPThread_VenueContours::Step_Progress(int32_t aCount)
{
    Check_Stop();
    if (aCount == 0)
        FCountPoints.store(0);
    else
        FCountPoints.fetch_add(aCount, std::memory_order_relaxed);
}

void TKPThread_VenueContours::Stop()
{
    // The flag must be set before the priorities are raised. New workers are created under the
    // same mutex and read the flag there, so a worker is either already in the list and raised
    // below, or sees the flag and gets normal priority at its creation. The other way round one
    // could slip through both.
    FStop.store(true);
    Raise_StoppedPriority();
}

void TKPThread_VenueContours::TerminatedSet() { Stop(); }

// Gives the master and its workers normal priority, so that on a busy machine they soon reach
// their next stop test.
void TKPThread_VenueContours::Raise_StoppedPriority()
{
    std::lock_guard<std::mutex> lk(FSubThreadsMutex);
    Set_Priority(tpNormal);
    for (const auto& w : FSubThreads) w->Set_Priority(tpNormal);
    for (const auto& w : FStageThreads) w->Set_Priority(tpNormal);
}

// The lists are emptied under the lock but the workers are destroyed outside it, so a Stop from
// another thread need not wait on the mutex until they have ended.
void TKPThread_VenueContours::Free_SubThreads()
{
    std::vector<std::unique_ptr<TKPSubThread_VenueContours>> workers;
    std::vector<std::unique_ptr<TKPStageThread_VenueContours>> stageWorkers;
    {
        std::lock_guard<std::mutex> lk(FSubThreadsMutex);
        workers.swap(FSubThreads);
        stageWorkers.swap(FStageThreads);
    }
    workers.clear();
    stageWorkers.clear();
}

// Runs aBlockProc over the blocks of aWork on stage workers and returns when they have ended,
// raising the error of a failed one. The procedures and the counter live on this frame and are
// used by reference, so no path may leave before the workers have ended. A finished mesh counts as
// one progress step.
void TKPThread_VenueContours::Run_Stage(TKPContourWork& aWork,
                                        const std::function<void(int32_t, int32_t, int32_t)>& aBlockProc)
{
    // the master waits for the last worker to end, looking at the count meanwhile
    std::mutex doneMutex;
    std::condition_variable doneCond;
    int32_t running = 0;
    const auto finished = [&] {
        std::lock_guard<std::mutex> lk(doneMutex);
        --running;
        doneCond.notify_all();
    };
    const auto block = [&](const TKPContourWork::TBlock& aBlock) {
        Check_Stop();
        aBlockProc(aBlock.Mesh, aBlock.First, aBlock.Last);
    };
    const auto meshDone = [this](int32_t) { Step_Progress(1); };
    std::vector<std::unique_ptr<TKPStageThread_VenueContours>> workers;
    try {
        {
            std::lock_guard<std::mutex> lk(FSubThreadsMutex);
            // no more workers than blocks: the ones without a chunk would only look
            const int32_t n = std::min(aWork.Get_NumWorkers(), std::max(aWork.Get_NumBlocks(), 1));
            for (int32_t i = 0; i < n; ++i) {
                FStageThreads.push_back(
                    std::make_unique<TKPStageThread_VenueContours>(aWork, i, block, meshDone, finished));
                FStageThreads.back()->Set_Priority(FStop.load() ? tpNormal : FThreadPriority);
            }
        }
        for (const auto& w : FStageThreads) {
            {
                std::lock_guard<std::mutex> lk(doneMutex);
                // Counted before the start: a worker that ends at once would otherwise lower the
                // counter before it was raised.
                ++running;
            }
            try {
                w->Start();
            } catch (...) {
                // The worker never ran and will not report its end, so its count is taken back
                // here.
                finished();
                throw;
            }
        }
        std::unique_lock<std::mutex> lk(doneMutex);
        while (running > 0) {
            doneCond.wait_for(lk, ContourProgressPoll, [&] { return running == 0; });
            // Reporting can block on the GUI thread. Holding the mutex meanwhile would keep ending
            // workers stuck in finished().
            lk.unlock();
            Report_Progress(false);
            lk.lock();
        }
    } catch (...) {
        // the workers use what lies on this frame: they end first
        aWork.Cancel();
        Free_SubThreads();
        throw;
    }
    {
        std::lock_guard<std::mutex> lk(FSubThreadsMutex);
        // Taken out of the shared list under the lock, so that Stop no longer reaches workers that
        // are about to be destroyed.
        workers.swap(FStageThreads);
    }
    const TKPStageThread_VenueContours* failed = nullptr;
    for (const auto& w : workers) {
        w->WaitFor();
        // Of several failures the one with the lowest mesh index is reported: with errors in
        // meshes 7 and 3 the message of mesh 3 is raised, whichever came first.
        if (!w->Get_IsValid() && (failed == nullptr || w->Get_ErrorMesh() < failed->Get_ErrorMesh()))
            failed = w.get();
    }
    // Copied before the workers are cleared, since failed points to one of them.
    const QString error = failed ? failed->Get_ErrorMsg() : QString();
    workers.clear();
    if (failed) throw Exception(error);
    Report_Progress(false);
}

// Called on the master thread. It hands the whole percentage to the GUI thread when it has changed
// or aForce is set, so polling every 10 ms does not mean a GUI call every time. 300 of 1200 points
// give 25; a total of 0 gives 0, and the value is capped at 100.
void TKPThread_VenueContours::Report_Progress(bool aForce)
{
    // once stopped the run only ends: every further step raises
    if (FStop.load()) return;
    const int32_t total = FTotalNumPoints.load();
    const int32_t count = FCountPoints.load(std::memory_order_relaxed);
    const int32_t percent =
        total <= 0 ? 0 : int32_t(std::min<int64_t>(RoundHalfEven(double(count) * 100.0 / double(total)), 100));
    if (!aForce && percent == FReportedPercent) return;
    FReportedPercent = percent;
    FProgressPercent = percent;
    if (!FContourCalcSyn_ShowProgressProc) return;
    bool stop = FStop.load();
    const int32_t stage = FStage.load();
    Synchronize([&] { FContourCalcSyn_ShowProgressProc(stage, 3, percent, stop); });
    // The callback can ask for a stop through this variable; the workers then raise at their next
    // step.
    if (stop) FStop.store(true);
}

// Begins a stage with its new total and a count of zero, and raises if the run was stopped. The
// report is forced because the percentage may equal the last one reported while the stage has
// changed.
void TKPThread_VenueContours::Start_Stage(int32_t aStage, int32_t aTotal)
{
    FStage.store(aStage);
    FTotalNumPoints.store(aTotal);
    Step_Progress(0);
    Report_Progress(true);
}

void TKPThread_VenueContours::Execute()
{
    // Terminated before it began: the marks and the claim on IsCalculating are given back and no
    // callback is called.
    if (Get_Terminated()) {
        Release_Meshes();
        Hold_Calculating(false);
        return;
    }
    bool ok = false;
    try {
        Setup_ContourMeshes();
        Calc_ContourValues();
        ok = true;
    } catch (...) {
        FProcMsg = ExceptionText(std::current_exception());
    }
    // nothing reads the systems or the meshes any more
    Free_SubThreads();
    // The marks go after the workers have ended and before the callbacks, so the GUI gets the
    // result with the meshes released.
    Release_Meshes();
    Finish_Run(ok);
}

// Reports the outcome. A success goes to the ready callback and a failure to the error callback;
// if the ready callback itself raises, its error text is passed to the error callback. What nobody
// accepts ends as a warning in the log.
void TKPThread_VenueContours::Finish_Run(bool aOk)
{
    if (!FContourCalcSyn_ReadyProc && !FContourCalcSyn_ErrorProc) {
        Hold_Calculating(false);
        return;
    }
    // The run ends on the GUI thread: IsCalculating drops only once the
    // callback has returned, so that nothing the callback starts or posts
    // sees the run as over while it still reports.
    Synchronize([&] {
        // a stop asked for before the result reaches the GUI (also after
        // the last report, "3 of 3" at 100 %) ends the run as stopped
        if (aOk && FStop.load()) {
            aOk = false;
            FProcMsg = ResStr(CalcStr::SProcessAborted);
        }
        QString failure;
        try {
            if (aOk && FContourCalcSyn_ReadyProc)
                FContourCalcSyn_ReadyProc(FRE, FContourLevels);
            else if (!aOk && FContourCalcSyn_ErrorProc)
                FContourCalcSyn_ErrorProc(FProcMsg);
        } catch (...) {
            failure = ExceptionText(std::current_exception());
        }
        // a result the window could not take is a failure of the run
        if (!failure.isEmpty() && aOk && FContourCalcSyn_ErrorProc) {
            try {
                FContourCalcSyn_ErrorProc(failure);
                // Reached when the error callback returned normally; the emptied text then keeps
                // the warning below from being written.
                failure.clear();
            } catch (...) {
                failure = ExceptionText(std::current_exception());
            }
        }
        // Both callbacks are enclosed in handlers, so this line is reached even when they raise,
        // and the claim is not left behind.
        Hold_Calculating(false);
        // nobody took the failure: the thread shows nothing itself
        if (!failure.isEmpty()) qWarning("The map calculation could not report: %s", qUtf8Printable(failure));
    });
}

void TKPThread_VenueContours::Setup_ContourMeshes()
{
    if (FSystems.empty()) throw Exception(ResStr(CalcStr::SMissingSpeakers));
    // Entries that are nil count as muted, so a list of nothing but nil systems is rejected here
    // too.
    if (std::all_of(FSystems.begin(), FSystems.end(),
                    [](const TKPSystemBase* s) { return s == nullptr || s->Get_IsSystemMute(); }))
        throw Exception(ResStr(CalcStr::SAllSpeakersMuted));
    Start_Stage(1, int32_t(FVenueItems.size()));
    // An edge length of 0 in the parameters means one worked out from the venue planes.
    double edge = FContourParam.EdgeLength;
    if (edge == 0) edge = Calc_ContourEdgeLength(FVenueItems);
    // each plane once: a plane meshes on one worker, the planes side by side
    // (a venue of imported triangles has tens of thousands of planes: no
    // search through the lists per plane)
    std::vector<TKPVenueItemBase*> items;
    std::vector<TVenueContours*> meshes;
    std::unordered_set<const TKPVenueItemBase*> seen;
    for (TKPVenueItemBase* item : FVenueItems) {
        if (item == nullptr || !item->IsAudienceActive(false)) continue;
        // insert reports false for a plane already seen. Listed twice, it could be meshed by two
        // workers at the same time. items and meshes grow together, so the mesh index of a block
        // also finds its plane.
        if (!seen.insert(item).second) continue;
        items.push_back(item);
        meshes.push_back(&item->Get_VenueContours());
    }
    // Adds the meshes of this stage that Set_Params did not record, for instance of a plane that
    // became active since, so that Release_Meshes clears their marks as well. It runs after the
    // workers have ended, on success and on failure, and so needs no lock for the list.
    const auto markAll = [&] {
        const std::unordered_set<const TVenueContours*> marked(FMarkedMeshes.begin(), FMarkedMeshes.end());
        for (TVenueContours* mesh : meshes)
            if (marked.count(mesh) == 0) FMarkedMeshes.push_back(mesh);
    };
    TKPContourWork work(meshes, cwu_Meshes, std::max(1, NumSubThreads));
    try {
        Run_Stage(work, [&](int32_t aMesh, int32_t, int32_t) {
            TKPVenueItemBase* item = items[size_t(aMesh)];
            item->Setup_ContourMesh(edge);
            TVenueContours& mesh = item->Get_VenueContours();
            // rebuilding clears the mark: set it again before anything else sees the mesh
            mesh.Set_IsProcessing(true);
            if (mesh.Get_WorkElements().Count() == 0) throw Exception(ResStr(CalcStr::SInvalidContourMesh));
        });
    } catch (...) {
        markAll();
        throw;
    }
    markAll();
}

// Merges the ranges of the valid workers. A worker that finished no mesh still holds (0,0) and is
// skipped as flat: (80,95), (0,0) and (78,90) give (78,95), where counting the middle one would
// pull the minimum to 0. The negated comparison also skips a NaN range. If none is left,
// ZeroBasedRange gets (0,0).
void TKPThread_VenueContours::Get_SubThreadsRange(TMinMaxRec& aRange) const
{
    aRange = {0, 0};
    bool have = false;
    for (const auto& w : FSubThreads) {
        if (!w->Get_IsValid()) continue;
        const TMinMaxRec& r = w->Get_Range();
        if (!(r.max - r.min > 1e-30)) continue;
        if (!have) {
            aRange = r;
            have = true;
        } else {
            ExtendRangeByRange(r, aRange);
        }
    }
    if (!have) ZeroBasedRange(aRange);
}

// Evaluates the meshes, sets the common scale from the merged range and then cuts the contours.
// The scale needs the values of every mesh, so no contour can start before the last evaluation
// worker has ended.
void TKPThread_VenueContours::Calc_ContourValues()
{
    Start_Stage(2, 0);
    // the headroom reaches this run's sums only, never a side view meanwhile
    const double levelFactor = AttenuationToAmpl(FContourParam.DirectSoundSPLHeadroom);
    std::vector<TVenueContours*> meshes;
    int64_t total = 0;
    for (TKPVenueItemBase* item : FVenueItems) {
        if (item == nullptr || !item->IsAudienceActive(false)) continue;
        TVenueContours* mesh = &item->Get_VenueContours();
        if (mesh->Get_WorkElements().Count() == 0) continue;
        meshes.push_back(mesh);
        // The total uses the unit the blocks are cut in: elements for the immersive count, points
        // for the other analyses.
        total += FContourParam.AnalysisType == cat_Immersive ? mesh->Get_WorkElements().Count()
                                                              : mesh->Get_Points().Count();
    }
    // The sum is kept in 64 bits and capped here, so a huge venue cannot turn the total negative.
    FTotalNumPoints.store(int32_t(std::min<int64_t>(total, INT32_MAX)));

    // Declared ahead of sums, which keeps pointers to the lists and the scene; in this order they
    // are destroyed after it.
    TObjListOf<TKPGroundTriObj> tris;
    TObjListOf<TKPEdgeObj> edges;
    std::unique_ptr<TKPObstructionScene> scene;
    if (FContourParam.Shadowing) {
        // Every plane in the list is asked for its triangles and edges, not just the active ones:
        // a plane without a map of its own can still stand in the way of the sound.
        for (TKPVenueItemBase* item : FVenueItems)
            if (item) item->Get_GroundTris(&tris, &edges);
        scene = std::make_unique<TKPObstructionScene>(tris, edges, LengthToSI(1.0));
        // Without any obstacle the scene is dropped and the sums get nil for the scene and both
        // lists, which means that nothing obstructs.
        if (scene->IsEmpty()) scene.reset();
    }
    const bool obstacles = scene != nullptr;
    const TKPContourSums sums(FContourParam, FSystems, levelFactor, scene.get(), obstacles ? &tris : nullptr,
                              obstacles ? &edges : nullptr);

    // every worker starts on its chunk of meshes and then helps the others
    // with theirs: a run of one large plane keeps all of them busy too
    TKPContourWork work(meshes, FContourParam.AnalysisType, std::max(1, NumSubThreads));
    try {
        {
            std::lock_guard<std::mutex> lk(FSubThreadsMutex);
            for (int32_t i = 0; i < work.Get_NumWorkers(); ++i) {
                FSubThreads.push_back(std::make_unique<TKPSubThread_VenueContours>(
                    FContourParam, sums, work, i, [this](int32_t aStep) { Step_Progress(aStep); }));
                FSubThreads.back()->Set_Priority(FStop.load() ? tpNormal : FThreadPriority);
            }
        }
        for (const auto& w : FSubThreads) w->Start();
        for (const auto& w : FSubThreads) {
            // The master waits for the workers one after the other, but the count it reports is
            // shared, so the progress includes those further down the list.
            while (!w->Get_Finished()) {
                std::this_thread::sleep_for(ContourProgressPoll);
                Report_Progress(false);
            }
            w->WaitFor();
        }
        Report_Progress(false);
        // A stopped or failed worker leaves its message; the first one in worker order ends the
        // run before a range is built from incomplete values.
        for (const auto& w : FSubThreads)
            if (!w->Get_IsValid()) throw Exception(w->Get_ErrorMsg());

        TMinMaxRec range;
        Get_SubThreadsRange(range);
        Calc_ContourScale(FContourParam, range, FRE, FContourLevels);

        // each mesh once, in blocks of elements on all workers
        std::vector<TVenueContours*> contourMeshes;
        std::unordered_set<const TVenueContours*> seenMeshes;
        for (TVenueContours* mesh : meshes)
            if (seenMeshes.insert(mesh).second) contourMeshes.push_back(mesh);
        // This stage counts meshes, not elements: Run_Stage adds one step when the last block of a
        // mesh is done.
        Start_Stage(3, int32_t(contourMeshes.size()));
        TKPContourWork contourWork(contourMeshes, cwu_Elements, std::max(1, NumSubThreads));
        Run_Stage(contourWork, [&](int32_t aMesh, int32_t aFirst, int32_t aLast) {
            contourMeshes[size_t(aMesh)]->Factury_Contours(FContourLevels, aFirst, aLast);
        });
    } catch (...) {
        Free_SubThreads();   // the workers read the sums: they end first
        throw;
    }
    // The evaluation workers were kept through the contour stage; they have to be gone before sums
    // and work leave this scope.
    Free_SubThreads();
}

// ================================================================ TKPVenueContourRunner

TKPVenueContourRunner::~TKPVenueContourRunner() { StopAndWait(); }

// The callbacks, priority and parameters are set before the thread starts, since workers take the
// priority when they are created. The thread is handed to FThread only after Set_Params; if that
// raises, the local pointer destroys the thread, which releases its marks and its claim.
void TKPVenueContourRunner::Start(const TKPContourParamRec& aContourParam, const std::vector<TKPSystemBase*>& aSystems,
                                  const std::vector<TKPVenueItemBase*>& aVenueItems,
                                  TKPContourCalcSyn_Error aErrorProc, TKPContourCalcSyn_Ready aReadyProc,
                                  TKPContourCalcSyn_ShowProgress aShowProgressProc)
{
    StopAndWait();
    auto thread = std::make_unique<TKPThread_VenueContours>(false, std::move(aErrorProc), std::move(aReadyProc),
                                                            std::move(aShowProgressProc));
    thread->Set_ThreadPriority(FThreadPriority);
    thread->Set_Params(aContourParam, aSystems, aVenueItems);
    FThread = std::move(thread);
    FThread->Start();
}

// Asks for the stop and returns at once; the run ends later and reports the abort through its
// error callback.
void TKPVenueContourRunner::Stop()
{
    if (Get_Running()) FThread->Stop();
}

// Returns when no run is left. A finished thread is simply destroyed, and without a thread nothing
// happens, so repeated calls do no harm.
void TKPVenueContourRunner::StopAndWait()
{
    if (!FThread) return;
    if (!FThread->Get_Finished()) {
        FThread->Stop();
        FThread->WaitFor();
    }
    FThread.reset();
}

// Still true while the ready or error callback runs, because the thread calls them from within
// Execute.
bool TKPVenueContourRunner::Get_Running() const
{
    return FThread != nullptr && FThread->Get_Started() && !FThread->Get_Finished();
}

// Tells whether a stop is under way; once the thread has finished it is false even if the run was
// stopped.
bool TKPVenueContourRunner::Get_StopRequested() const { return Get_Running() && FThread->Get_StopRequested(); }
