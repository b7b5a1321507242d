#pragma once

#include "common/Clock.h"

#include <atomic>
#include <ctime>

namespace Emu {

// The emulated machine's clock: a fake clock that starts at the machine's start time. A sleep
// moves it at once and then yields about a millisecond of real time, so that pollers waiting
// on another thread do not spin. Faults move it too (delays, hangs, time-outs).
class VirtualClock : public Common::FakeClock {
public:
    explicit VirtualClock(time_t start);

    void sleepMilliseconds(unsigned milliseconds) override;
    void advance(unsigned long long milliseconds);
    // Virtual time since the start.
    unsigned long long elapsedMilliseconds() const { return m_elapsed.load(); }

private:
    std::atomic<unsigned long long> m_elapsed;
};

} // namespace Emu
