#include "common/Containers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Walking an unused container, or looking a key up in it, changes nothing (not even a
// sentinel of its own is made), so threads may do it at once.
TEST(ContainerThreads, ManyThreadsWalkOneUnusedContainerAtOnce)
{
    const Common::list<std::string> list;
    const Common::map<std::string, std::string> map;
    std::atomic<int> found(0);
    std::vector<std::thread> walkers;
    for (int t = 0; t < 4; ++t)
        walkers.emplace_back([&] {
            for (int walk = 0; walk < 100; ++walk) {
                for (Common::list<std::string>::const_iterator it = list.begin(); it != list.end(); ++it)
                    ++found;
                if (map.lookup("absent") != map.end() || !map.lookup("absent")->second.empty() || !list.end()->empty())
                    ++found;
            }
        });
    for (std::thread& walker : walkers)
        walker.join();
    EXPECT_EQ(0, found.load());
    EXPECT_TRUE(list.empty() && map.empty());
}

} // namespace
