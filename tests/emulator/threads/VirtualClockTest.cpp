#include <gtest/gtest.h>

#include "emulator/faults/VirtualClock.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// The machine's clock passes time only while the process waits: sleepers wake in the order of
// their times, a poller waits for the thread it polls instead of sleeping for real, and a
// thread blocked elsewhere does not hold the sleepers up.
namespace {

const time_t START = 1425737109;

// Two threads sleeping at their own pace wake exactly at their times: the clock moves to the
// earliest time asked for, never past it, and never by a sleep of the other thread.
TEST(VirtualClock, SleepersWakeAtTheirOwnTimes)
{
    Emu::VirtualClock clock(START);
    std::mutex mutex;
    std::vector<unsigned long long> fast, slow;
    auto sleeper = [&](unsigned step, unsigned times, std::vector<unsigned long long>& woke) {
        for (unsigned i = 0; i < times; ++i) {
            clock.sleepMilliseconds(step);
            std::lock_guard<std::mutex> lock(mutex);
            woke.push_back(clock.elapsedMilliseconds());
        }
    };
    std::thread a(sleeper, 10, 10, std::ref(fast));
    std::thread b(sleeper, 35, 3, std::ref(slow));
    a.join();
    b.join();
    EXPECT_EQ((std::vector<unsigned long long>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}), fast);
    EXPECT_EQ((std::vector<unsigned long long>{35, 70, 105}), slow);
    EXPECT_EQ(START + 0, clock.now());
    clock.sleepMilliseconds(895);
    EXPECT_EQ(START + 1, clock.now());
}

// A poller of a thread at work sleeps until that thread is done, however long the work takes
// in real time; the clock moves by the poller's own sleeps only.
TEST(VirtualClock, APollerWaitsForTheThreadItPolls)
{
    Emu::VirtualClock clock(START);
    std::atomic<bool> done(false);
    std::thread worker([&done] {
        volatile unsigned long long sum = 0;
        for (unsigned long long i = 0; i < 50000000ull; ++i)
            sum = sum + i;
        done = true;
    });
    unsigned polls = 0;
    while (!done) {
        clock.sleepMilliseconds(500);
        ++polls;
    }
    worker.join();
    EXPECT_LE(polls, 2u);
    EXPECT_EQ(500ull * polls, clock.elapsedMilliseconds());
}

// A thread joining the sleeper tells the clock nothing, yet the sleeper's time passes.
TEST(VirtualClock, AThreadBlockedElsewhereDoesNotHoldASleeperUp)
{
    Emu::VirtualClock clock(START);
    std::thread sleeper([&clock] {
        for (int i = 0; i < 100; ++i)
            clock.sleepMilliseconds(2000);
    });
    sleeper.join();
    EXPECT_EQ(200000u, clock.elapsedMilliseconds());
    clock.advance(500);
    EXPECT_EQ(200500u, clock.elapsedMilliseconds());
    EXPECT_EQ(START + 200, clock.now());
}

} // namespace
