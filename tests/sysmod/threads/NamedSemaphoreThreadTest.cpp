/*
 * Runs the named mutex and semaphore from several threads, each test under its own
 * UniqueSemaphoreName.
 */
#include "sysmod/transport/NamedMutex.h"
#include "sysmod/transport/NamedSemaphore.h"

#include "UniqueSemaphoreName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace Common::Synchronization;

int valueOf(const char* name)
{
    int value = -1;
    sem_getvalue(openSemaphore(name), &value);
    return value;
}

TEST(NamedMutexThreads, ExactlyOneOfManyRacingThreadsCreatesTheLock)
{
    UniqueSemaphoreName name;
    const int threads = 8;
    std::atomic<int> ready(0);
    std::atomic<int> winners(0);
    std::vector<std::thread> racers;
    for (int t = 0; t < threads; ++t)
        racers.emplace_back([&] {
            Mutex lock(name.get());
            // The first increment of ready is a barrier: no racer tries the lock until all eight
            // exist.
            ++ready;
            while (ready.load() < threads)
                std::this_thread::yield();
            if (lock.tryCreate()) {
                ++winners;
                // Hold the lock until every other racer has tried.
                while (ready.load() < 2 * threads - 1)
                    std::this_thread::yield();
            }
            ++ready;
        });
    for (std::thread& racer : racers)
        racer.join();
    EXPECT_EQ(1, winners.load());
    // Once every Mutex has gone out of scope, the name no longer exists.
    EXPECT_FALSE(name.present());
}

TEST(NamedSemaphoreThreads, WaitNextPostIgnoresEarlierPosts)
{
    UniqueSemaphoreName name;
    postSemaphore(name.get());
    postSemaphore(name.get());
    ASSERT_EQ(2, valueOf(name.get()));

    std::atomic<bool> woke(false);
    std::thread waiter([&] {
        waitNextPost(name.get());
        woke = true;
    });
    // A count of 0 shows the waiter has consumed the two earlier posts.
    while (valueOf(name.get()) != 0)
        std::this_thread::yield();
    // The earlier posts are consumed, so only a new post can wake the waiter.
    EXPECT_FALSE(woke.load());
    postSemaphore(name.get());
    waiter.join();
    EXPECT_TRUE(woke.load());
    // The waiter consumes the new post, so the count returns to 0.
    EXPECT_EQ(0, valueOf(name.get()));
}

} // namespace
