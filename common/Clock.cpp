/*
 * Routes every sleep and clock read through one replaceable process-wide clock held in an atomic
 * pointer; a null pointer means the lazily built system clock. FakeClock keeps its time in
 * milliseconds under a mutex and moves only on sleeps or explicit advances. ScopedClock swaps a
 * clock in and stores the prior pointer back on destruction, so nested scopes must end in the
 * reverse order of their start.
 */
#include "common/Clock.h"

#include "common/ScopedMutexLock.h"

#include <sched.h>

namespace Common {

namespace {

SystemClock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace

std::atomic<Clock*> Clock::sm_current(nullptr);

Clock& Clock::current()
{
    Clock* clock = sm_current.load();
    return clock ? *clock : systemClock();
}

void SystemClock::sleepMilliseconds(unsigned milliseconds)
{
    const timespec wait = interval(milliseconds);
    nanosleep(&wait, nullptr);
}

time_t SystemClock::now()
{
    return ::time(nullptr);
}

long long SystemClock::processorMicroseconds()
{
    // Multiplying before dividing keeps precision: with CLOCKS_PER_SEC at 1000000, 2500 ticks give
    // 2500 microseconds.
    return static_cast<long long>(clock()) * 1000000 / CLOCKS_PER_SEC;
}

timespec SystemClock::interval(unsigned milliseconds)
{
    timespec wait;
    wait.tv_sec = milliseconds / 1000;
    // 2500 ms becomes 2 s plus 500000000 ns, keeping tv_nsec below one second as nanosleep
    // requires.
    wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
    return wait;
}

using Lock = Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex>;

FakeClock::FakeClock(time_t start)
    : m_epochMilliseconds(static_cast<unsigned long long>(start) * 1000), m_processorMicroseconds(0),
      m_sleepCount(0), m_sleptMilliseconds(0)
{
}

void FakeClock::sleepMilliseconds(unsigned milliseconds)
{
    // The hook is copied under the lock and run after the lock is released, so a hook may call
    // back into the clock without deadlocking.
    std::function<void(unsigned)> hook;
    {
        Lock lock(&m_lock);
        m_epochMilliseconds += milliseconds;
        m_sleptMilliseconds += milliseconds;
        ++m_sleepCount;
        hook = m_hook;
    }
    if (hook)
        hook(milliseconds);
    // Lets a thread that polls in a loop give way to the thread it waits for.
    sched_yield();
}

time_t FakeClock::now()
{
    Lock lock(&m_lock);
    // Whole seconds only: 1500 ms of fake time reads as 1.
    return static_cast<time_t>(m_epochMilliseconds / 1000);
}

long long FakeClock::processorMicroseconds()
{
    Lock lock(&m_lock);
    return m_processorMicroseconds;
}

void FakeClock::advanceMilliseconds(unsigned long long milliseconds)
{
    Lock lock(&m_lock);
    m_epochMilliseconds += milliseconds;
}

void FakeClock::advanceProcessorMicroseconds(long long microseconds)
{
    Lock lock(&m_lock);
    m_processorMicroseconds += microseconds;
}

unsigned FakeClock::sleepCount()
{
    Lock lock(&m_lock);
    return m_sleepCount;
}

unsigned long long FakeClock::sleptMilliseconds()
{
    Lock lock(&m_lock);
    return m_sleptMilliseconds;
}

void FakeClock::onSleep(std::function<void(unsigned)> hook)
{
    Lock lock(&m_lock);
    m_hook = std::move(hook);
}

ScopedClock::ScopedClock(Clock& clock) : m_previous(Clock::sm_current.exchange(&clock))
{
}

ScopedClock::~ScopedClock()
{
    Clock::sm_current.store(m_previous);
}

} // namespace Common
