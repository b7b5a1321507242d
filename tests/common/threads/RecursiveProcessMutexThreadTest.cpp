/*
 * Exercises RecursiveProcessMutex and ProcessMutex across threads. The tests check that a waiter
 * gets in only after the owner's last nested unlock, and that unlock or unlockAll from a thread
 * that does not own the mutex releases nothing. They also check that unlockAll followed by relock
 * restores the same depth, and that counters guarded at any nesting depth, directly or through
 * ScopedMutexLock, lose no increments. Threads hand off through atomic flags; yield loops give a
 * blocked thread time to run wrongly before the test checks it did not.
 */
#include "common/ProcessMutex.h"
#include "common/RecursiveProcessMutex.h"
#include "common/ScopedMutexLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Common::Synchronization::ProcessMutex;
using Common::Synchronization::RecursiveProcessMutex;
using Common::Synchronization::ScopedMutexLock;

void waitFor(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

TEST(RecursiveProcessMutexThreads, WaiterRunsOnlyAfterTheOwnersLastUnlock)
{
    RecursiveProcessMutex mutex;
    std::atomic<bool> waiting(false);
    std::atomic<bool> ownerReleased(false);
    std::atomic<bool> acquired(false);
    bool releasedBeforeAcquire = false;

    mutex.lock();
    mutex.lock();
    mutex.lock();
    std::thread waiter([&] {
        waiting = true;
        // The waiter flags itself just before blocking on the owner's three-deep lock, and records
        // whether the owner had already set ownerReleased when it got in.
        mutex.lock();
        releasedBeforeAcquire = ownerReleased.load();
        acquired = true;
        mutex.unlock();
    });
    waitFor(waiting);
    mutex.unlock();
    mutex.unlock();
    for (int spin = 0; spin < 1000; ++spin)
        std::this_thread::yield();
    EXPECT_FALSE(acquired.load());
    // The owner sets the flag before its third and last unlock, so the waiter seeing true proves
    // it entered only after that unlock.
    ownerReleased = true;
    mutex.unlock();
    waiter.join();
    EXPECT_TRUE(acquired.load());
    EXPECT_TRUE(releasedBeforeAcquire);
}

TEST(RecursiveProcessMutexThreads, UnlockByAnotherThreadChangesNothing)
{
    RecursiveProcessMutex mutex;
    std::atomic<bool> ownerReleased(false);
    bool releasedBeforeAcquire = false;

    mutex.lock();
    mutex.lock();
    // Three unlocks from a thread that holds nothing; if any of them counted, the owner's depth of
    // 2 would drop and the waiter could enter before ownerReleased is set.
    std::thread intruder([&] {
        mutex.unlock();
        mutex.unlock();
        mutex.unlock();
    });
    intruder.join();

    std::thread waiter([&] {
        mutex.lock();
        releasedBeforeAcquire = ownerReleased.load();
        mutex.unlock();
    });
    mutex.unlock();
    for (int spin = 0; spin < 1000; ++spin)
        std::this_thread::yield();
    ownerReleased = true;
    mutex.unlock();
    waiter.join();
    EXPECT_TRUE(releasedBeforeAcquire);
}

template <typename M>
void countUnderLock(M& mutex, int depth)
{
    const int threads = 4;
    const int rounds = 2000;
    // A plain int, so any thread entering while another holds the lock could lose increments; 4
    // threads × 2000 rounds must give exactly 8000.
    int counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int round = 0; round < rounds; ++round) {
                for (int level = 0; level < depth; ++level)
                    mutex.lock();
                ++counter;
                for (int level = 0; level < depth; ++level)
                    mutex.unlock();
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(threads * rounds, counter);
}

TEST(RecursiveProcessMutexThreads, ExcludesOtherThreadsAtAnyDepth)
{
    RecursiveProcessMutex mutex;
    countUnderLock(mutex, 1);
    countUnderLock(mutex, 3);
}

TEST(ProcessMutexThreads, ExcludesOtherThreads)
{
    ProcessMutex mutex;
    countUnderLock(mutex, 1);
}

// The owner lets go of all three levels, another thread gets in, and the owner comes back at
// the same depth: three unlocks release it again, and not two.
TEST(RecursiveProcessMutexThreads, UnlockAllLetsOthersInAndRelockRestoresTheDepth)
{
    RecursiveProcessMutex mutex;
    std::atomic<bool> otherRan(false);
    std::atomic<bool> acquiredAfterTwo(false);

    mutex.lock();
    mutex.lock();
    mutex.lock();
    // Releases all three levels at once and returns the depth; relock(depth) later takes the mutex
    // back at that depth, so the third of the following unlocks is the one that lets the late
    // thread in.
    const int depth = mutex.unlockAll();
    EXPECT_EQ(3, depth);
    std::thread other([&] {
        ScopedMutexLock<RecursiveProcessMutex> lock(&mutex);
        otherRan = true;
    });
    other.join();
    EXPECT_TRUE(otherRan.load());
    mutex.relock(depth);
    mutex.unlock();
    mutex.unlock();
    std::thread late([&] {
        ScopedMutexLock<RecursiveProcessMutex> lock(&mutex);
        acquiredAfterTwo = true;
    });
    for (int spin = 0; spin < 1000; ++spin)
        std::this_thread::yield();
    EXPECT_FALSE(acquiredAfterTwo.load());
    mutex.unlock();
    late.join();
    EXPECT_TRUE(acquiredAfterTwo.load());
}

TEST(RecursiveProcessMutexThreads, UnlockAllByANonOwnerReleasesNothing)
{
    RecursiveProcessMutex mutex;
    mutex.lock();
    int depth = -1;
    std::thread other([&] { depth = mutex.unlockAll(); });
    other.join();
    EXPECT_EQ(0, depth);
    ProcessMutex free;
    // A fresh ProcessMutex can be taken once, but a second tryLock from the same thread fails:
    // this mutex does not nest.
    EXPECT_TRUE(free.tryLock());
    EXPECT_FALSE(free.tryLock());
    free.unlock();
    mutex.unlock();
}

TEST(ScopedMutexLockThreads, GuardsACounter)
{
    RecursiveProcessMutex mutex;
    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int round = 0; round < 1000; ++round) {
                // Both guards lock the same recursive mutex in one thread; they unlock in reverse
                // order at the end of each round.
                ScopedMutexLock<RecursiveProcessMutex> outer(&mutex);
                ScopedMutexLock<RecursiveProcessMutex> inner(&mutex);
                ++counter;
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(4000, counter);
}

} // namespace
