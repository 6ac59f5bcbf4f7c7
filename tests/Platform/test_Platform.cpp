/*
 * Checks the basic services of the platform layer: the global lock, integer arithmetic that raises
 * on overflow, exception texts, the conversion between day counts and Qt dates, and bounded file
 * reading. The groups are independent of one another. Most work on edge values, where a wrong
 * result would otherwise pass as a plausible one. One date test changes the time zone of the whole
 * process and sets it back before it goes on.
 */
#include "Platform/CheckedInt.h"
#include "Platform/Exception.h"
#include "Platform/FileSystem.h"
#include "Platform/GlobalLock.h"
#include "Platform/SysUtils.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <thread>

TEST(GlobalLock, IsReentrantAndExcludesOtherThreads)
{
    TGlobalLockGuard outer;
    TGlobalLockGuard inner; // same thread: must not deadlock
    bool other = true;
    // The attempt must come from another thread, as this one could take the lock again. It gives
    // the lock back if it did get it, so that a failure here does not block later tests.
    std::thread t([&] { other = GlobalMutex().try_lock(); if (other) GlobalMutex().unlock(); });
    t.join();
    EXPECT_FALSE(other);
}

TEST(CheckedInt, RaisesOnOverflowInsteadOfWrapping)
{
    constexpr int32_t mx = std::numeric_limits<int32_t>::max();
    constexpr int32_t mn = std::numeric_limits<int32_t>::min();
    // The largest sum that still fits must pass; one more raises.
    EXPECT_EQ(CheckedAdd<int32_t>(mx - 1, 1), mx);
    EXPECT_THROW(CheckedAdd<int32_t>(mx, 1), EIntOverflow);
    EXPECT_THROW(CheckedSub<int32_t>(mn, 1), EIntOverflow);
    // INT64_MAX / 2 + 1 is 2^62, and twice that is 2^63, one more than the type can hold.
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

TEST(Exception, ItsTextForTheUserReadsEveryKindTheSameWay)
{
    // Runs a function that throws and returns the text for what it threw. The exception must be
    // picked up inside the handler, because current_exception() is null outside it.
    const auto text = [](auto aThrow) {
        try {
            aThrow();
        } catch (...) {
            return ExceptionText(std::current_exception());
        }
        return QStringLiteral("nothing raised");
    };
    EXPECT_EQ(text([] { throw Exception(QStringLiteral("Grüße")); }), QStringLiteral("Grüße"));
    EXPECT_EQ(text([] { throw std::runtime_error("Größe"); }), QStringLiteral("Größe")) << "what() is UTF-8";
    EXPECT_EQ(text([] { throw EZeroDivide(); }), QStringLiteral("Division by zero"));
    EXPECT_EQ(text([] { throw 7; }), QStringLiteral("Unknown error"));
    EXPECT_TRUE(ExceptionText(std::exception_ptr()).isEmpty());
    // the arithmetic family under one base; index faults stay outside it
    EXPECT_NE(dynamic_cast<const EMathError*>(&static_cast<const Exception&>(EIntOverflow())), nullptr);
    // The cast to Exception first hides the static type, so the dynamic_cast tests the real
    // inheritance at run time.
    EXPECT_EQ(dynamic_cast<const EMathError*>(&static_cast<const Exception&>(ERangeError())), nullptr);
}

TEST(DateTime, DayCountsOfTheClassicPlatform)
{
    // Days count from 30 December 1899. Below zero the whole part counts backwards but the
    // fraction still runs forwards: -1.25 is day -1, the 29th, plus a quarter of a day, 06:00.
    const struct
    {
        const char* name;
        double value;
        QDate date;
        QTime time;
    } cases[] = {
        {"the epoch", 0, {1899, 12, 30}, {0, 0}},
        {"noon of the next day", 1.5, {1899, 12, 31}, {12, 0}},
        {"before 1899 the fraction is the time of day", -1.25, {1899, 12, 29}, {6, 0}},
        {"a day of this century", 45356.75, {2024, 3, 5}, {18, 0}},
        {"to the millisecond", 45356 + 45296789 / 86400000.0, {2024, 3, 5}, {12, 34, 56, 789}},
        {"a time that rounds to midnight is the next day", 45356.9999999999, {2024, 3, 6}, {0, 0}},
        {"the first day of the calendar", -693593, {1, 1, 1}, {0, 0}},
        {"the last day of the calendar", 2958465.5, {9999, 12, 31}, {12, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime dt = DateTimeToQDateTime(c.value, Qt::UTC);
        EXPECT_EQ(dt.date(), c.date);
        EXPECT_EQ(dt.time(), c.time);
        // The tolerance of 1e-9 days is below a tenth of a millisecond.
        EXPECT_NEAR(QDateAndTimeToDateTime(c.date, c.time), c.value, 1e-9); // and back
        // The date alone comes from the whole part without rounding. For 45356.9999999999 it stays
        // 5 March, while the date with time rounds up to midnight of the 6th.
        EXPECT_EQ(DateTimeToQDate(std::trunc(c.value)), DateTimeToQDate(c.value));
        if (c.time == QTime(0, 0) && c.value == std::trunc(c.value)) {
            EXPECT_EQ(QDateToDateTime(c.date), c.value);
        }
    }
    EXPECT_EQ(DateTimeToQDate(45356.99), QDate(2024, 3, 5));   // the day, however late
    EXPECT_EQ(DateTimeToQDate(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(QDateToDateTime(QDate(2024, 3, 5)), 45356.0);

    // a local date and time comes back as it went in
    const QDateTime local(QDate(2024, 3, 5), QTime(18, 30, 15, 250));
    EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(local)), local);
    EXPECT_NEAR(NowDateTime(), QDateTimeToDateTime(QDateTime::currentDateTime()), 1.0 / 86400);
    {
        // in a zone away from UTC too, from the next second of the clock on
        const QByteArray zone = qgetenv("TZ");
        // An unset variable and an empty one both read as empty text, so a separate flag records
        // which it was.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        // In the POSIX notation the sign is reversed: -05:30 means five and a half hours ahead of
        // UTC.
        qputenv("TZ", "XST-05:30");
        // The C library takes up a changed TZ once tzset is called.
        tzset();
        const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
        while (QDateTime::currentMSecsSinceEpoch() / 1000 == second) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double now = NowDateTime();
        EXPECT_NEAR(now, QDateTimeToDateTime(QDateTime::currentDateTime()), 1.0 / 86400);
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        // Local time less UTC must be 5.5 hours, as a fraction of a day, to within one second.
        EXPECT_NEAR(now - QDateAndTimeToDateTime(utc.date(), utc.time()), 5.5 / 24, 1.0 / 86400);
        if (hadZone) qputenv("TZ", zone);
        else qunsetenv("TZ");
        tzset();
    }

    // outside the calendar, and values that are no number, have no date
    for (double v : {-693594.0, 2958466.0, double(NAN), double(INFINITY), -1e300}) {
        // The first two values lie one day outside either end of the calendar; the others are not
        // finite or far too large to convert to a day number.
        EXPECT_FALSE(DateTimeToQDateTime(v).isValid()) << v;
        EXPECT_FALSE(DateTimeToQDate(v).isValid()) << v;
    }
}

TEST(FileSystem, ReadFileBoundedReadsWhatTheFileHoldsUpToTheCap)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QByteArray content;
        qint64 cap;
        TBoundedReadResult result;
    } cases[] = {
        {"empty file", {}, 10, brr_Read},
        {"just the cap", QByteArray(10, 'x'), 10, brr_Read},
        {"one byte over the cap", QByteArray(11, 'x'), 10, brr_TooLarge},
        {"a small file under a huge cap", "[A]\nk=v\n", qint64(1) << 40, brr_Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Old content shows that the result replaces the buffer, also when the file is refused: it
        // is then empty.
        QByteArray data("old");
        EXPECT_EQ(ReadFileBounded(f, c.cap, data), c.result);
        EXPECT_EQ(data, c.result == brr_Read ? c.content : QByteArray());
        // With a cap of 2^40 bytes, reserving the cap up front would fail or waste memory. The
        // buffer has to follow what the file holds.
        EXPECT_LT(data.capacity(), 4096); // never the cap
    }
    // a file whose size the system does not know beforehand
    QFile proc(QStringLiteral("/proc/self/status"));
    // Files under /proc report a size of 0, so the reader must go on to the real end instead of
    // trusting the size.
    ASSERT_TRUE(proc.open(QIODevice::ReadOnly));
    QByteArray status;
    EXPECT_EQ(ReadFileBounded(proc, 1 << 20, status), brr_Read);
    EXPECT_TRUE(status.contains("Name:"));
    QFile proc2(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(proc2.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFileBounded(proc2, 8, status), brr_TooLarge);
}
