#pragma once
// Bounded polling for tests: waits for a condition that another thread or
// the event loop brings about, and gives up after a time-out, so that a test
// whose condition never comes fails instead of hanging.
#include <chrono>
#include <functional>
#include <thread>

/// Calls aStep (if any) until aDone is true, a millisecond apart; false when
/// aDone is still false after aTimeoutMs milliseconds. (Spinning instead
/// would take a core from the threads waited for, on a machine with few.)
inline bool WaitUntil(const std::function<bool()>& aDone, const std::function<void()>& aStep = {},
                      int aTimeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    while (!aDone()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (aStep) aStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
