#pragma once

#include "common/NonCopyable.h"
#include "common/ProcessMutex.h"

#include <atomic>
#include <ctime>
#include <functional>

// The one place where the program sleeps and reads its clocks. SleepMilliseconds, Timer,
// Common::time and the debug log's stamps all ask Common::Clock::current(), which is the
// real system clock unless a test has installed another one:
//
//     Common::FakeClock clock(1425737109);       // calendar seconds to start from
//     Common::ScopedClock installed(clock);      // previous clock comes back at scope end
//     SleepMilliseconds(2000);                   // returns at once; clock.now() is 2 s later
namespace Common {

class Clock {
public:
    virtual ~Clock() = default;

    virtual void sleepMilliseconds(unsigned milliseconds) = 0;
    // Calendar time, in seconds since the epoch.
    virtual time_t now() = 0;
    // Processor time used by the process, in microseconds.
    virtual long long processorMicroseconds() = 0;

    static Clock& current();

private:
    friend class ScopedClock;
    static std::atomic<Clock*> sm_current;
};

class SystemClock : public Clock {
public:
    void sleepMilliseconds(unsigned milliseconds) override;
    time_t now() override;
    long long processorMicroseconds() override;

    // The whole wait as one interval, so waits of a second and more are not refused.
    static timespec interval(unsigned milliseconds);
};

// A clock that only moves when told to: each sleep returns at once and moves the
// calendar time forward by its length. Safe to use from several threads.
class FakeClock : public Clock {
public:
    explicit FakeClock(time_t start = 0);

    void sleepMilliseconds(unsigned milliseconds) override;
    time_t now() override;
    long long processorMicroseconds() override;

    void advanceMilliseconds(unsigned long long milliseconds);
    void advanceProcessorMicroseconds(long long microseconds);
    unsigned sleepCount();
    unsigned long long sleptMilliseconds();
    // Runs on every sleep, after the clock moved, on the sleeping thread.
    void onSleep(std::function<void(unsigned)> hook);

private:
    Common::Synchronization::ProcessMutex m_lock;
    unsigned long long m_epochMilliseconds;
    long long m_processorMicroseconds;
    unsigned m_sleepCount;
    unsigned long long m_sleptMilliseconds;
    std::function<void(unsigned)> m_hook;
};

// Installs a clock for the lifetime of a scope and then restores the previous one.
class ScopedClock : private Common::NonCopyable {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock() override;

private:
    Clock* m_previous;
};

} // namespace Common
