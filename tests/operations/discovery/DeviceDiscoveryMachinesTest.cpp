#include "DeviceStaging.h"
#include "DiscoveryServer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <string>

// Device and enclosure discovery on the bundled machines, through the whole stack: the trees
// that re-enumeration builds, compared with golden trees reviewed against the machine files.

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::MachineOptions;

namespace {

struct GoldenCase {
    const char* machine;
    const char* golden;
};

const GoldenCase GOLDEN_CASES[] = {
    {"demo", "demo-devices.xml"},
    {"mixed", "mixed-devices.xml"},
    {"large", "large-devices.xml"},
};

class DeviceDiscoveryGolden : public testing::TestWithParam<GoldenCase> {};

} // namespace

TEST_P(DeviceDiscoveryGolden, TreeMatchesTheReviewedGolden)
{
    const GoldenCase& c = GetParam();
    DiscoveryServer server(c.machine);
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    EXPECT_EQ("", server.strictProblems());
    EXPECT_EQ("", DiscoveryTest::compareWithGolden(c.golden, DiscoveryTest::treeText(*server.root())));
}

INSTANTIATE_TEST_SUITE_P(Machines, DeviceDiscoveryGolden, testing::ValuesIn(GOLDEN_CASES),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.machine); });

namespace {

// The controller commands of the log by opcode.
std::map<std::string, unsigned> bmicByOpcode(const std::vector<Emu::LogEntry>& log)
{
    std::map<std::string, unsigned> counts;
    for (const Emu::LogEntry& entry : log)
        if (entry.op == "ioctl" && !entry.get("bmic.opcode").empty())
            ++counts[entry.get("bmic.opcode")];
    return counts;
}

} // namespace

// Each visit of a controller or an enclosure identifies every SEP and expander of the controller
// once: the walk identifies each device once per box, never more; each drive's own read
// identifies it once more. large has two controllers of 8 enclosures with a SEP and an expander
// each, and 200 drives each; its first controller has 40 logical drives on 10 arrays of 20
// drives, its second, which encrypts, 11 logical drives on 9 arrays of 20 drives and two of 15
// and 3.
TEST(DeviceDiscoveryBudget, LargeIdentifiesEachDeviceOncePerBox)
{
    DiscoveryServer server("large");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", server.reenumerate());
    server.server().kernel().clearLog();
    EXPECT_EQ("", DiscoveryTest::stageDeviceDiscovery(server));
    const std::map<std::string, unsigned> counts = bmicByOpcode(server.server().kernel().log());
    const unsigned controllers = 2, boxes = 8, processorsAndExpanders = 16, logicalDrives = 40 + 11, drives = 200,
                   encrypting = 11;
    // The array reads identify each data drive of their array once.
    const unsigned arrayMembers = 200 + 9 * 20 + 15 + 3;
    EXPECT_EQ(controllers * ((boxes + 1) * processorsAndExpanders + drives) + arrayMembers, counts.at("15"));
    // The logical-drive maps are read once for the controller and once for each of its cages;
    // array discovery and the array's layout read each logical drive once more, the controller
    // information read checks each configuration once more, and the logical-drive read reads its
    // configuration in both passes and its status once, and once more on the second controller,
    // which encrypts, to tell its encryption flags.
    EXPECT_EQ((boxes + 1) * logicalDrives + 5 * logicalDrives + encrypting, counts.at("50"));
    // The second controller's spare drive is associated with the drives it stands in for from
    // the status of each of that controller's logical drives.
    const unsigned spareAssociations = 11;
    EXPECT_EQ((boxes + 1) * logicalDrives + 3 * logicalDrives + spareAssociations, counts.at("12"));
    // Bus parameters: the enclosure walk, each cage, and the drive and tape placements.
    EXPECT_EQ(controllers * 4 * boxes, counts.at("65"));
}
