/*
 * Measures processor time by storing the clock's processor microseconds at start and dividing the
 * later difference by one million.
 */
#include "common/Timer.h"

#include "common/Clock.h"

Timer::Timer() : m_start(0)
{
    start();
}

Timer::~Timer()
{
}

void Timer::start()
{
    m_start = Common::Clock::current().processorMicroseconds();
}

long double Timer::elapsedSeconds() const
{
    return (Common::Clock::current().processorMicroseconds() - m_start) / 1000000.0L;
}

void SleepMilliseconds(unsigned milliseconds)
{
    Common::Clock::current().sleepMilliseconds(milliseconds);
}
