#pragma once

#include "Platform/Object.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <condition_variable>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#endif

enum TThreadPriority : uint32_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

/// A worker thread that runs Execute.
///
/// C++ cannot run a descendant's Execute before the descendant is fully
/// built, so a thread created not suspended starts when its most derived
/// constructor calls AfterConstruction() as its last statement; one created
/// suspended starts with Start().
///
/// When Execute ends (normally or by an exception, which is kept in
/// FatalException) OnTerminate runs on the main thread through Synchronize.
/// With FreeOnTerminate the thread then hands itself to the process's keeper
/// of finished threads, which joins and frees it on the main thread (in
/// CheckSynchronize, which the event loop runs); otherwise the owner deletes
/// it, and the destructor asks the thread to terminate and waits. Whether it
/// is handed over is decided on the main thread after OnTerminate, so a host
/// on the main thread that switches FreeOnTerminate off may then wait for the
/// thread and delete it without a race.
///
/// A descendant whose Execute uses the descendant's own members calls
/// Terminate() and WaitFor() at the start of its destructor (the base
/// destructor runs after those members are gone).
class TThread : public TObject
{
public:
    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    /// Starts a thread that has not started yet; later calls do nothing.
    void Start();
    /// Sets the Terminated flag (Execute polls it) and calls TerminatedSet.
    void Terminate();
    /// Waits until Execute has ended and returns ReturnValue. On the main
    /// thread it keeps serving Synchronize calls while it waits. A started
    /// thread that frees itself cannot be waited for (raises Exception).
    int32_t WaitFor();

    bool Get_Terminated() const { return FTerminated.load(); }
    bool Get_Finished() const { return FFinished.load(); }
    bool Get_Started() const { return FStarted; }
    bool Get_FreeOnTerminate() const { return FFreeOnTerminate.load(); }
    void Set_FreeOnTerminate(bool b) { FFreeOnTerminate.store(b); }
    TThreadPriority Get_Priority() const { return FPriority.load(); }
    /// Takes effect when the thread starts, or at once (from any thread) when
    /// it runs already. The system may refuse to raise a lowered priority
    /// without the privilege to do so; the thread then keeps the lower one.
    void Set_Priority(TThreadPriority p);
    int32_t Get_ReturnValue() const { return FReturnValue.load(); }
    /// The exception that ended Execute, or null.
    std::exception_ptr FatalException() const { return FFatalException; }
    /// The message of that exception (empty without one).
    const QString& FatalMessage() const { return FFatalMessage; }

    /// Called on the main thread after Execute has ended.
    std::function<void(TThread* Sender)> OnTerminate;

    /// Runs Method on the main thread and waits for it. Exceptions of Method
    /// are raised again in the calling thread. On the main thread Method runs
    /// at once.
    static void Synchronize(const std::function<void()>& Method);
    /// Runs the Synchronize calls that wait for the main thread; returns
    /// whether there were any. Waits up to TimeoutMs for one to arrive. Also
    /// frees the finished threads that were set to free on terminate.
    static bool CheckSynchronize(int TimeoutMs = 0);
    static bool IsMainThread();

protected:
    virtual void Execute() = 0;
    /// Notification that Terminate was called (from the calling thread).
    virtual void TerminatedSet() {}
    /// Runs OnTerminate on the main thread.
    virtual void DoTerminate();
    void AfterConstruction();
    void Set_ReturnValue(int32_t v) { FReturnValue.store(v); }

private:
    void Run();
    void WaitDone();
    /// Applies FPriority to the running thread (FPriorityMutex held).
    void ApplyPriority();

    std::thread FThread;
    bool FCreateSuspended;
    bool FStarted = false;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FFreeOnTerminate{false};
    std::atomic<int32_t> FReturnValue{0};
    std::atomic<TThreadPriority> FPriority{tpNormal};
    std::mutex FPriorityMutex;
    long FThreadId = 0;   ///< the system's id of the running thread (0 before it runs); FPriorityMutex
    bool FPriorityApplied = false;   ///< a priority other than normal was applied; FPriorityMutex
#ifdef __linux__
    pthread_t FHandle{};   ///< the running thread; FPriorityMutex
#endif
    std::exception_ptr FFatalException;
    QString FFatalMessage;
    std::mutex FDoneMutex;
    std::condition_variable FDoneCond;
};
