#include "Platform/Thread.h"
#include "Platform/Exception.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

const std::thread::id gStartThread = std::this_thread::get_id();

struct TSyncJob
{
    std::function<void()> Method;
    std::exception_ptr Error;
    bool Done = false;
};

/// The Synchronize calls waiting for the main thread. Never destroyed:
/// threads may still wait at exit.
struct TSyncState
{
    std::mutex Mutex;
    std::condition_variable Arrived;
    std::condition_variable Done;
    std::deque<TSyncJob*> Queue;
};

TSyncState& Sync()
{
    static auto* p = new TSyncState;
    return *p;
}

/// The keeper of finished threads that free on terminate: they are handed
/// over at the end of their run and freed (joined) on the main thread.
struct TFinishedThreads
{
    std::mutex Mutex;
    std::vector<std::unique_ptr<TThread>> Threads;
};

TFinishedThreads& Finished()
{
    static auto* p = new TFinishedThreads; // never destroyed: threads may hand over at exit
    return *p;
}

void FreeFinishedThreads()
{
    std::vector<std::unique_ptr<TThread>> done;
    {
        std::lock_guard<std::mutex> lk(Finished().Mutex);
        done.swap(Finished().Threads);
    }
    done.clear(); // each destructor joins a thread that has only returning left to do
}

} // namespace

bool TThread::IsMainThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return app->thread() == QThread::currentThread();
    return std::this_thread::get_id() == gStartThread;
}

void TThread::Synchronize(const std::function<void()>& Method)
{
    if (!Method) return;
    if (IsMainThread()) {
        Method();
        return;
    }
    TSyncJob job;
    job.Method = Method;
    {
        std::lock_guard<std::mutex> lk(Sync().Mutex);
        Sync().Queue.push_back(&job);
    }
    Sync().Arrived.notify_all();
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lk(Sync().Mutex);
    Sync().Done.wait(lk, [&job] { return job.Done; });
    if (job.Error) std::rethrow_exception(job.Error);
}

bool TThread::CheckSynchronize(int TimeoutMs)
{
    if (!IsMainThread()) return false;
    FreeFinishedThreads();
    std::unique_lock<std::mutex> lk(Sync().Mutex);
    if (Sync().Queue.empty() && TimeoutMs > 0)
        Sync().Arrived.wait_for(lk, std::chrono::milliseconds(TimeoutMs), [] { return !Sync().Queue.empty(); });
    if (Sync().Queue.empty()) return false;
    while (!Sync().Queue.empty()) {
        TSyncJob* job = Sync().Queue.front();
        Sync().Queue.pop_front();
        lk.unlock();
        try {
            job->Method();
        } catch (...) {
            job->Error = std::current_exception();
        }
        lk.lock();
        job->Done = true;
    }
    lk.unlock();
    Sync().Done.notify_all();
    return true;
}

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {}

TThread::~TThread()
{
    if (FThread.joinable()) {
        if (FThread.get_id() == std::this_thread::get_id()) {
            FThread.detach();
        } else {
            // the owner frees the thread: it must not free itself as well
            FFreeOnTerminate.store(false);
            Terminate();
            WaitDone();
            FThread.join();
        }
    }
}

void TThread::AfterConstruction()
{
    if (!FCreateSuspended) Start();
}

void TThread::Start()
{
    if (FStarted) return;
    FStarted = true;
    FThread = std::thread([this] { Run(); });
}

void TThread::Terminate()
{
    FTerminated.store(true);
    TerminatedSet();
}

int32_t TThread::WaitFor()
{
    if (FFreeOnTerminate.load() && FStarted)
        throw Exception(QStringLiteral("Cannot wait for a thread that frees itself"));
    WaitDone();
    return FReturnValue.load();
}

void TThread::WaitDone()
{
    if (!FStarted) return;
    if (FThread.joinable() && FThread.get_id() == std::this_thread::get_id()) return;
    if (IsMainThread()) {
        while (!FFinished.load()) {
            CheckSynchronize(0);
            std::unique_lock<std::mutex> lk(FDoneMutex);
            FDoneCond.wait_for(lk, std::chrono::milliseconds(5), [this] { return FFinished.load(); });
        }
    } else {
        std::unique_lock<std::mutex> lk(FDoneMutex);
        FDoneCond.wait(lk, [this] { return FFinished.load(); });
    }
}

void TThread::Set_Priority(TThreadPriority p)
{
    std::lock_guard<std::mutex> lk(FPriorityMutex);
    if (FPriority.exchange(p) == p) return;
    // a thread that has not run yet takes it when it starts (Run)
    if (FThreadId != 0 && !FFinished.load()) ApplyPriority();
}

void TThread::ApplyPriority()
{
#ifdef __linux__
    // Above normal needs privileges the programs do not have: those
    // priorities run as normal. Back from a lower priority to normal needs
    // them as well unless the system's nice limit allows it; refused, the
    // thread stays lower.
    const auto tid = static_cast<id_t>(FThreadId);
    sched_param sp{};
    sp.sched_priority = 0;
    const TThreadPriority p = FPriority.load();
    if (p == tpIdle) {
        pthread_setschedparam(FHandle, SCHED_IDLE, &sp);
        FPriorityApplied = true;
        return;
    }
    if (p >= tpNormal && !FPriorityApplied) return;   // it runs at normal priority already
    int policy = SCHED_OTHER;
    sched_param current{};
    if (pthread_getschedparam(FHandle, &policy, &current) == 0 && policy == SCHED_IDLE)
        pthread_setschedparam(FHandle, SCHED_OTHER, &sp);
    ::setpriority(PRIO_PROCESS, tid, p == tpLowest ? 19 : p == tpLower ? 10 : 0);
    FPriorityApplied = p < tpNormal;
#endif
}

void TThread::DoTerminate()
{
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::Run()
{
    {
        std::lock_guard<std::mutex> lk(FPriorityMutex);
#ifdef __linux__
        FThreadId = static_cast<long>(::syscall(SYS_gettid));
        FHandle = pthread_self();
#else
        FThreadId = 1;
#endif
        if (FPriority.load() != tpNormal) ApplyPriority();
    }
    try {
        if (!FTerminated.load()) Execute();
    } catch (const Exception& e) {
        FFatalException = std::current_exception();
        FFatalMessage = e.Message();
    } catch (const std::exception& e) {
        FFatalException = std::current_exception();
        FFatalMessage = ExceptionText(e);
    } catch (...) {
        FFatalException = std::current_exception();
        FFatalMessage = QStringLiteral("Unknown error in worker thread");
    }
    try {
        DoTerminate();
    } catch (...) {
        if (!FFatalException) {
            FFatalException = std::current_exception();
            FFatalMessage = QStringLiteral("Error in the end notification of a worker thread");
        }
    }
    // The decision to free itself is taken on the main thread, where hosts
    // switch FreeOnTerminate off (HostDestroying) before they free the thread.
    bool freeSelf = false;
    if (FFreeOnTerminate.load()) {
        Synchronize([this, &freeSelf] { freeSelf = FFreeOnTerminate.load(); });
    }
    {
        std::lock_guard<std::mutex> lk(FDoneMutex);
        FFinished.store(true);
    }
    FDoneCond.notify_all();
    if (!freeSelf) return;
    // Handed to the keeper, which frees it on the main thread; nothing of the
    // object is touched after this.
    {
        std::lock_guard<std::mutex> lk(Finished().Mutex);
        try {
            Finished().Threads.reserve(Finished().Threads.size() + 1);
        } catch (const std::bad_alloc&) {
            return; // no memory for the hand-over: the object stays (a thread cannot free itself)
        }
        Finished().Threads.emplace_back(this);
    }
    Sync().Arrived.notify_all();
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
}
