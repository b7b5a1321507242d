#include "DiscoveryServer.h"
#include "StagedDiscovery.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Whole-stack discovery on the bundled machines: the tree that re-enumerating the root builds,
// compared with golden trees reviewed against the machine files. Each test installs a machine
// for itself.

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::MachineOptions;

namespace {

struct GoldenCase {
    const char* machine;
    const char* golden;
};

const GoldenCase GOLDEN_CASES[] = {
    {"demo", "demo.xml"},
    {"mixed", "mixed.xml"},
    {"large", "large.xml"},
};

class DiscoveryGolden : public testing::TestWithParam<GoldenCase> {};

} // namespace

// Nothing fails and every request is answered: the bundled machines are sound.
TEST_P(DiscoveryGolden, TreeMatchesTheReviewedGolden)
{
    const GoldenCase& c = GetParam();
    DiscoveryServer server(c.machine);
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_EQ("", server.reenumerate());
    EXPECT_EQ("", server.strictProblems());
    EXPECT_EQ("", DiscoveryTest::compareWithGolden(c.golden, DiscoveryTest::treeText(*server.root())));
}

// Controllers beyond 128 devices, whose replies grow: everything staged runs without a failure
// or an unanswered request.
TEST(DiscoveryLarge, StagedDiscoveryRunsClean)
{
    DiscoveryServer server("large");
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_EQ("", server.reenumerate());
    EXPECT_EQ("", DiscoveryTest::stageControllers(server));
    EXPECT_EQ("", server.strictProblems());
    // Drive numbers beyond 128 are reached, and the last logical drive of each controller is found.
    for (const char* key : {"AC:1978294861,PD:199,PY:0", "AC:2235618071,PD:199,PY:0", "AC:1978294861,LD:9",
                            "AC:2235618071,LD:9"})
        EXPECT_TRUE(server.find(key)) << key;
}

// The software-RAID host of mixed, which has no PCI function and stands under the ids its
// discovery gives it, is a controller of the tree with the drives behind it.
TEST(DiscoveryMixed, TheSoftwareRaidHostAndItsDrivesAreFound)
{
    DiscoveryServer server("mixed");
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_EQ("", server.reenumerate());
    const std::string tree = DiscoveryTest::treeText(*server.root());
    for (const char* serial : {"QVR0MIXD0004", "QVV0000001", "QVV0000002"})
        EXPECT_NE(std::string::npos, tree.find(serial)) << serial;
}

INSTANTIATE_TEST_SUITE_P(Machines, DiscoveryGolden, testing::ValuesIn(GOLDEN_CASES),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.machine);
                         });
