#pragma once

#include <mutex>

/// The one process-wide re-entrant lock of the libraries. It is created on
/// first use and never destroyed, so worker threads may still take it while
/// the process shuts down.
std::recursive_mutex& GlobalMutex();

/// Scope guard over the global lock.
class TGlobalLockGuard
{
public:
    TGlobalLockGuard() { GlobalMutex().lock(); }
    ~TGlobalLockGuard() { GlobalMutex().unlock(); }
    TGlobalLockGuard(const TGlobalLockGuard&) = delete;
    TGlobalLockGuard& operator=(const TGlobalLockGuard&) = delete;
};
