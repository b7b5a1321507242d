#pragma once

// A stopwatch of the processor time used by the process (not of the time that passes):
// cheap enough to time every command.
class Timer {
public:
    Timer();
    ~Timer();

    void start();
    long double elapsedSeconds() const;

private:
    long long m_start; // processor microseconds at the last start
};

// Suspends the calling thread; an interrupted sleep is not resumed.
void SleepMilliseconds(unsigned milliseconds);
