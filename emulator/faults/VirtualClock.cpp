#include "emulator/faults/VirtualClock.h"

#include <chrono>
#include <thread>

namespace Emu {

VirtualClock::VirtualClock(time_t start) : Common::FakeClock(start), m_elapsed(0) {}

void VirtualClock::sleepMilliseconds(unsigned milliseconds)
{
    m_elapsed += milliseconds;
    Common::FakeClock::sleepMilliseconds(milliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void VirtualClock::advance(unsigned long long milliseconds)
{
    m_elapsed += milliseconds;
    advanceMilliseconds(milliseconds);
}

} // namespace Emu
