#pragma once

#include "common/Clock.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <set>

namespace Emu {

// The emulated machine's clock: a fake clock that starts at the machine's start time. Its time
// passes only while the process waits: a sleep ends when the clock reaches its end, and the
// clock moves to the earliest end any sleeper asked for once no other thread of the process
// can run (every other thread sleeps on this clock or is blocked). So a thread alone returns
// at once, a thread that polls another waits for it without real time passing, and no sleep
// lasts a real millisecond. Commands move it too, each by its device's time, and so do faults
// (delays, hangs, time-outs).
class VirtualClock : public Common::FakeClock {
public:
    explicit VirtualClock(time_t start);

    void sleepMilliseconds(unsigned milliseconds) override;
    void advance(unsigned long long milliseconds);
    // Virtual time since the start.
    unsigned long long elapsedMilliseconds() const { return m_elapsed.load(); }

private:
    // Under the lock: moves the clock forward to the elapsed time and wakes the sleepers.
    void moveTo(unsigned long long elapsed);

    std::atomic<unsigned long long> m_elapsed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multiset<unsigned long long> m_wakeTimes;
    unsigned long long m_generation; // counts the changes of the clock and of its sleepers
};

} // namespace Emu
