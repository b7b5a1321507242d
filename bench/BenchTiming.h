#pragma once

#include <cstdio>
#include <functional>

#include "common/Clock.h"

// Processor time through the clock seam, best of several runs: the least disturbed run
// is the one that shows what the code costs.
namespace Bench {

// afterEach runs untimed after every run (to release what the run made, so that the
// next run does not pay for fresh memory).
inline double bestSeconds(int runs, const std::function<void()>& run,
                          const std::function<void()>& afterEach = std::function<void()>())
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const long long start = Common::Clock::current().processorMicroseconds();
        run();
        const double seconds = (Common::Clock::current().processorMicroseconds() - start) / 1e6;
        if (best < 0 || seconds < best)
            best = seconds;
        if (afterEach)
            afterEach();
    }
    return best;
}

// One line: what was compared, both times, the ratio and whether it meets the target.
inline bool report(const char* what, double seconds, double baseline, double target)
{
    const double ratio = baseline > 0 ? seconds / baseline : 0;
    const bool met = ratio <= target;
    std::printf("%-34s %10.4f s / %10.4f s = %6.2f  (target <= %.1f) %s\n", what, seconds, baseline, ratio,
                target, met ? "ok" : "OVER TARGET");
    return met;
}

} // namespace Bench
