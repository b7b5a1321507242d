/*
 * Checks that the mutex types and their scoped guard cannot be copied, that the guard locks on
 * construction and unlocks at scope end, and that the POSIX-backed mutexes return zero, the
 * recursive one letting its owner lock again.
 */
#include "common/ProcessMutex.h"
#include "common/RecursiveProcessMutex.h"
#include "common/ScopedMutexLock.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using Common::Synchronization::ProcessMutex;
using Common::Synchronization::RecursiveProcessMutex;
using Common::Synchronization::ScopedMutexLock;

static_assert(!std::is_copy_constructible<ProcessMutex>::value, "locks are not copied");
static_assert(!std::is_copy_assignable<RecursiveProcessMutex>::value, "locks are not copied");
static_assert(!std::is_copy_constructible<ScopedMutexLock<ProcessMutex>>::value, "guards are not copied");

// Counts calls instead of locking, so the guard's lock and unlock can be observed without threads;
// unlock returns an int like the mutexes' unlock does.
struct CountingLock {
    int locks = 0;
    int unlocks = 0;
    void lock() { ++locks; }
    int unlock() { return ++unlocks; }
};

TEST(ScopedMutexLock, LocksForTheScope)
{
    CountingLock lock;
    {
        ScopedMutexLock<CountingLock> guard(&lock);
        EXPECT_EQ(1, lock.locks);
        EXPECT_EQ(0, lock.unlocks);
    }
    EXPECT_EQ(1, lock.locks);
    EXPECT_EQ(1, lock.unlocks);
}

TEST(ProcessMutex, HandsBackThePosixResults)
{
    ProcessMutex mutex;
    EXPECT_EQ(0, mutex.lock());
    EXPECT_EQ(0, mutex.unlock());
    {
        ScopedMutexLock<ProcessMutex> guard(&mutex);
    }
    EXPECT_EQ(0, mutex.lock());
    EXPECT_EQ(0, mutex.unlock());
}

TEST(RecursiveProcessMutex, OwnerTakesItAgainAndUnlockOfAFreeLockChangesNothing)
{
    RecursiveProcessMutex mutex;
    EXPECT_EQ(0, mutex.unlock());
    mutex.lock();
    mutex.lock();
    {
        ScopedMutexLock<RecursiveProcessMutex> guard(&mutex);
    }
    // Two unlocks release the two explicit locks, since the guard's pair balanced itself; the
    // third finds the lock free and still returns zero.
    EXPECT_EQ(0, mutex.unlock());
    EXPECT_EQ(0, mutex.unlock());
    EXPECT_EQ(0, mutex.unlock());
    mutex.lock();
    EXPECT_EQ(0, mutex.unlock());
}

} // namespace
