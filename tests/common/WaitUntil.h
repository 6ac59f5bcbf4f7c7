#pragma once
// Bounded polling for tests: waits for a condition that another thread or
// the event loop brings about, and gives up after a time-out, so that a test
// whose condition never comes fails instead of hanging.
#include <chrono>
#include <functional>
#include <thread>

/// Calls aStep (by default a yield) until aDone is true; false when aDone is
/// still false after aTimeoutMs milliseconds.
inline bool WaitUntil(const std::function<bool()>& aDone, const std::function<void()>& aStep = {},
                      int aTimeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    while (!aDone()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (aStep) aStep();
        else std::this_thread::yield();
    }
    return true;
}
