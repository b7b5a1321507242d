/*
 * Tests the clock layer: how the system clock turns millisecond waits into a timespec, real sleeps
 * and calendar time, and a fake clock. Once the fake is installed through ScopedClock,
 * SleepMilliseconds returns at once, and the fake's calendar seconds move on and its sleeps are
 * counted. ScopedClock makes the given clock the one Clock::current returns and gives back the
 * previous one when it is destroyed, so scopes must nest. Timer is checked against the fake's
 * processor time, so sleeps must not add to it.
 */
#include "common/Clock.h"
#include "common/Timer.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>

namespace {

// interval splits the milliseconds into whole seconds plus the remainder times 1000000 in
// nanoseconds. For example, 1500 gives 1 s and 500000000 ns, and UINT_MAX (4294967295) gives
// 4294967 s with 295 ms left over.
TEST(SystemClock, IntervalKeepsWholeSecondsOfLongWaits)
{
    struct Case {
        unsigned milliseconds;
        time_t seconds;
        long nanoseconds;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 1000000},
        {999, 0, 999000000},
        {1000, 1, 0},
        {2000, 2, 0},
        {1500, 1, 500000000},
        {135000, 135, 0},
        {UINT_MAX, 4294967, 295000000},
    };
    for (const Case& c : cases) {
        const timespec wait = Common::SystemClock::interval(c.milliseconds);
        EXPECT_EQ(c.seconds, wait.tv_sec) << c.milliseconds;
        EXPECT_EQ(c.nanoseconds, wait.tv_nsec) << c.milliseconds;
    }
}

// Reads CLOCK_MONOTONIC directly rather than through Common::Clock, so it measures real time even
// while a fake is installed. The 1000000LL widens tv_sec before the multiply.
long long monotonicMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

// No fake is installed here, so the sleep must take at least 3000 µs of monotonic time.
TEST(SystemClock, SleepMillisecondsReallySleepsWithoutAFake)
{
    const long long before = monotonicMicroseconds();
    SleepMilliseconds(3);
    EXPECT_GE(monotonicMicroseconds() - before, 3000);
}

TEST(SystemClock, NowIsTheCalendarTime)
{
    // The clock's reading is bracketed by two ::time calls, so it must be the calendar time of
    // that instant.
    const time_t before = ::time(nullptr);
    const time_t now = Common::Clock::current().now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, ::time(nullptr));
}

// Traced: 60 sleeps of 2000 ms plus one of 500 ms make 120500 ms, and now reads 1000 + 120500 /
// 1000 = 1120. One more 500 ms makes 121000 ms, so now reads 1121.
TEST(FakeClock, SleepsReturnAtOnceAndMoveTheCalendarTime)
{
    Common::FakeClock clock(1000);
    Common::ScopedClock installed(clock);

    const long long before = monotonicMicroseconds();
    for (int attempt = 0; attempt < 60; ++attempt)
        SleepMilliseconds(2000);
    SleepMilliseconds(500);

    // Far below the 120.5 s a real clock would take, with room for a loaded machine.
    EXPECT_LT(monotonicMicroseconds() - before, 10000000);
    EXPECT_EQ(1000 + 120, Common::Clock::current().now());
    EXPECT_EQ(61u, clock.sleepCount());
    EXPECT_EQ(120500u, clock.sleptMilliseconds());
    SleepMilliseconds(500);
    EXPECT_EQ(1000 + 121, clock.now());
}

// advanceMilliseconds moves only calendar time: 1999 ms from 50 reads as 51, with the partial
// second dropped. Processor time and the sleep count stay at zero.
TEST(FakeClock, AdvanceMovesOnlyTheRequestedClock)
{
    Common::FakeClock clock(50);
    clock.advanceMilliseconds(1999);
    EXPECT_EQ(51, clock.now());
    EXPECT_EQ(0, clock.processorMicroseconds());
    clock.advanceProcessorMicroseconds(7);
    EXPECT_EQ(7, clock.processorMicroseconds());
    EXPECT_EQ(0u, clock.sleepCount());
}

TEST(FakeClock, SleepHookSeesEverySleep)
{
    // A default-constructed fake starts its calendar at 0, so 3250 ms of sleeps leave now at 3.
    // The hook gets each sleep's argument, and total sums them.
    Common::FakeClock clock;
    Common::ScopedClock installed(clock);
    unsigned total = 0;
    time_t seenAt = 0;
    clock.onSleep([&](unsigned milliseconds) {
        total += milliseconds;
        seenAt = clock.now();
    });
    SleepMilliseconds(3000);
    SleepMilliseconds(250);
    EXPECT_EQ(3250u, total);
    EXPECT_EQ(3, seenAt);
}

TEST(ScopedClock, RestoresThePreviousClockInNestingOrder)
{
    // The system clock is captured first so the last check proves that leaving both scopes
    // restores it, and not either fake.
    Common::Clock& system = Common::Clock::current();
    Common::FakeClock outer(10);
    Common::FakeClock inner(20);
    {
        Common::ScopedClock first(outer);
        EXPECT_EQ(&outer, &Common::Clock::current());
        {
            Common::ScopedClock second(inner);
            EXPECT_EQ(&inner, &Common::Clock::current());
        }
        EXPECT_EQ(&outer, &Common::Clock::current());
    }
    EXPECT_EQ(&system, &Common::Clock::current());
}

// Timer reads the fake's processor microseconds. A 2000 ms sleep leaves it at 0, 1500000 µs read
// as exactly 1.5 s, and start() rebases so that 250 µs read as 0.00025 s.
TEST(Timer, MeasuresProcessorTimeNotSleeps)
{
    Common::FakeClock clock(0);
    Common::ScopedClock installed(clock);
    Timer timer;
    EXPECT_EQ(0.0L, timer.elapsedSeconds());

    SleepMilliseconds(2000);
    EXPECT_EQ(0.0L, timer.elapsedSeconds());

    clock.advanceProcessorMicroseconds(1500000);
    EXPECT_EQ(1.5L, timer.elapsedSeconds());

    timer.start();
    clock.advanceProcessorMicroseconds(250);
    EXPECT_EQ(0.00025L, timer.elapsedSeconds());
}

// With the real clock, the first reading must fall in [0, 0.01) seconds.
TEST(Timer, RealTimerStartsNearZero)
{
    Timer timer;
    const long double elapsed = timer.elapsedSeconds();
    EXPECT_GE(elapsed, 0.0L);
    EXPECT_LT(elapsed, 0.01L);
}

} // namespace
