#include "Platform/CheckedInt.h"
#include "Platform/Exception.h"
#include "Platform/GlobalLock.h"

#include <gtest/gtest.h>
#include <thread>

TEST(GlobalLock, IsReentrantAndExcludesOtherThreads)
{
    TGlobalLockGuard outer;
    TGlobalLockGuard inner; // same thread: must not deadlock
    bool other = true;
    std::thread t([&] { other = GlobalMutex().try_lock(); if (other) GlobalMutex().unlock(); });
    t.join();
    EXPECT_FALSE(other);
}

TEST(CheckedInt, RaisesOnOverflowInsteadOfWrapping)
{
    constexpr int32_t mx = std::numeric_limits<int32_t>::max();
    constexpr int32_t mn = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(CheckedAdd<int32_t>(mx - 1, 1), mx);
    EXPECT_THROW(CheckedAdd<int32_t>(mx, 1), EIntOverflow);
    EXPECT_THROW(CheckedSub<int32_t>(mn, 1), EIntOverflow);
    EXPECT_THROW(CheckedMul<int64_t>(INT64_MAX / 2 + 1, 2), EIntOverflow);
    EXPECT_THROW((CheckedCast<int32_t>(int64_t(1) << 40)), EIntOverflow);
    EXPECT_THROW((CheckedCast<int32_t>(1e10)), EIntOverflow);
    EXPECT_EQ((CheckedCast<int32_t>(-5.0)), -5);
}

TEST(Exception, CarriesItsMessage)
{
    try {
        throw Exception(QStringLiteral("Grüße"));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Grüße");
    }
}
