/*
 * Checks that debug-log entries written from four threads at once each reach every attached sink
 * as one complete line. It also checks that each thread's entries arrive in the order that thread
 * wrote them. A fake clock is installed so that every entry is stamped by the same clock.
 */
#include "common/Clock.h"
#include "common/DebugLog.h"

#include "RecordingStream.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DebugLogThreads, EntriesFromManyThreadsNeverInterleave)
{
    Common::FakeClock clock(0);
    Common::ScopedClock installed(clock);
    AttachedSink first(LOG_GENERAL);
    // Two sinks with different masks; each must still receive all 800 entries, from both
    // DebugLogPrintf and DebugLogWrite.
    AttachedSink second(LOG_GENERAL | LOG_REENUMERATE);
    const int threads = 4;
    const int entries = 200;

    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([t] {
            for (int entry = 0; entry < entries; ++entry) {
                // Odd entries go through DebugLogPrintf and even ones through DebugLogWrite, so
                // both entry points run interleaved across threads.
                if (entry % 2)
                    DebugLogPrintf("thread %d entry %d", t, entry);
                else
                    DebugLogWrite(LOG_REENUMERATE | LOG_GENERAL, ("thread " + std::to_string(t) + " entry " +
                                                                  std::to_string(entry)).c_str(),
                                  true, true);
            }
        });
    for (std::thread& writer : writers)
        writer.join();

    for (const AttachedSink* sink : {&first, &second}) {
        std::map<int, int> next;
        const std::vector<std::string> lines = (*sink)->lines();
        ASSERT_EQ(static_cast<size_t>(threads * entries), lines.size());
        for (const std::string& line : lines) {
            int thread = -1;
            int entry = -1;
            char stamp[32] = {};
            // The stamp is read up to the closing bracket, at most 31 characters. Rebuilding the
            // whole line and comparing it with the original rejects any line carrying text from
            // another entry.
            ASSERT_EQ(3, sscanf(line.c_str(), "[%31[^]]] thread %d entry %d", stamp, &thread, &entry)) << line;
            EXPECT_EQ(line, "[" + std::string(stamp) + "] thread " + std::to_string(thread) + " entry " +
                                std::to_string(entry));
            // Each thread's entries arrive in the order it wrote them.
            EXPECT_EQ(next[thread]++, entry);
        }
    }
}

} // namespace
