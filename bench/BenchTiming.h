#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/Clock.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

// Processor time through the clock seam, best of several runs: the least disturbed run
// is the one that shows what the code costs.
//
// Under callgrind (bench/instructions.py) every section is run once and its instructions are
// dumped under the section's name, "what|size", so that the instruction counts of both sizes
// stand beside the times: unlike the times, they do not depend on the machine's load or caches.
namespace Bench {

// The runs wanted, or one under callgrind, where a run's count does not vary.
inline int runs(int wanted)
{
    return RUNNING_ON_VALGRIND ? 1 : wanted;
}

// Counts the instructions of its scope under callgrind; nothing otherwise.
class CountedSection {
public:
    explicit CountedSection(const std::string& name) : m_name(name)
    {
        if (!m_name.empty())
            CALLGRIND_ZERO_STATS;
    }
    ~CountedSection()
    {
        if (!m_name.empty())
            CALLGRIND_DUMP_STATS_AT(m_name.c_str());
    }
    CountedSection(const CountedSection&) = delete;
    CountedSection& operator=(const CountedSection&) = delete;

private:
    std::string m_name;
};

// Processor seconds of one run, counted under the name.
inline double seconds(const std::string& name, const std::function<void()>& run)
{
    CountedSection counted(name);
    const long long start = Common::Clock::current().processorMicroseconds();
    run();
    return (Common::Clock::current().processorMicroseconds() - start) / 1e6;
}

// afterEach runs untimed after every run (to release what the run made, so that the
// next run does not pay for fresh memory).
inline double bestSeconds(const std::string& name, int wanted, const std::function<void()>& run,
                          const std::function<void()>& afterEach = std::function<void()>())
{
    double best = -1;
    for (int i = 0; i < runs(wanted); ++i) {
        const double taken = seconds(name, run);
        if (best < 0 || taken < best)
            best = taken;
        if (afterEach)
            afterEach();
    }
    return best;
}

inline double bestSeconds(int wanted, const std::function<void()>& run,
                          const std::function<void()>& afterEach = std::function<void()>())
{
    return bestSeconds("", wanted, run, afterEach);
}

// Processor and wall-clock seconds of one run.
struct Times {
    double processor;
    double wall;
};

// The times of the run with the least processor time, counted under the name; afterEach as
// for bestSeconds. A wall time well above the processor time means the run waited.
inline Times bestTimes(const std::string& name, int wanted, const std::function<void()>& run,
                       const std::function<void()>& afterEach = std::function<void()>())
{
    Times best = {-1, -1};
    for (int i = 0; i < runs(wanted); ++i) {
        const std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
        const double processor = seconds(name, run);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (best.processor < 0 || processor < best.processor)
            best = Times{processor, wall};
        if (afterEach)
            afterEach();
    }
    return best;
}

// Processor seconds of one run of the whole process, counted under the name, on the system's
// clock: over an emulated server the devices answer on the same threads, and the server's own
// clock is virtual.
inline double processSeconds(const std::string& name, const std::function<void()>& run)
{
    CountedSection counted(name);
    Common::SystemClock clock;
    const long long start = clock.processorMicroseconds();
    run();
    return (clock.processorMicroseconds() - start) / 1e6;
}

inline void keepBest(double& best, double seconds)
{
    if (best < 0 || seconds < best)
        best = seconds;
}

// The arguments of a benchmark over a machine and one ten times its size: MACHINE.json
// MACHINE-x10.json [RUNS]. Prints the usage and gives false when they are wrong.
inline bool machinePairArguments(int argc, char** argv, const char* program, int& runs)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::atoi(argv[3]) < 1)) {
        std::fprintf(stderr, "usage: %s MACHINE.json MACHINE-x10.json [RUNS]\n", program);
        return false;
    }
    if (argc == 4)
        runs = std::atoi(argv[3]);
    return true;
}

// One line: what was compared, both times, the ratio and whether it meets the target.
inline bool report(const char* what, double seconds, double baseline, double target)
{
    const double ratio = baseline > 0 ? seconds / baseline : 0;
    const bool met = ratio <= target;
    std::printf("%-34s %10.4f s / %10.4f s = %6.2f  (target <= %.1f) %s\n", what, seconds, baseline, ratio,
                target, met ? "ok" : "OVER");
    return met;
}

} // namespace Bench
