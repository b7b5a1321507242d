// Threads naming nodes at once, each its own texts and some shared ones, agree on one text per name.
#include "core/AttributeComposite.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(NodeKindThreads, ThreadsNamingAtOnceShareOneTextPerName)
{
    const char* const shared[] = {"ATTR_NAME_STRUCTURE", "ATTR_NAME_MEMBER", "ATTR_NAME_INDEX"};
    constexpr unsigned kThreads = 4;
    // Each vector is written only by its own thread, so none needs a lock; a thread adds 200
    // entries, plus one nullptr for every own name whose text came back different, which breaks
    // the size check.
    std::vector<const std::string*> seen[kThreads];
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (unsigned i = 0; i < 200; ++i) {
                const std::string own = "ATTR_NAME_THREAD_" + std::to_string(t) + "_" + std::to_string(i % 10);
                const Core::NodeKind mine(own.c_str());
                if (mine.str() != own)
                    seen[t].push_back(nullptr);
                seen[t].push_back(&Core::NodeKind(shared[i % 3]).str());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (unsigned t = 0; t < kThreads; ++t) {
        ASSERT_EQ(200u, seen[t].size()) << t;
        for (unsigned i = 0; i < 200; ++i)
            EXPECT_EQ(seen[0][i], seen[t][i]) << t << " " << i;
    }
}

} // namespace
