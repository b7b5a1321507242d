#include "tests/operations/discovery/DiscoveryServer.h"
#include "tests/operations/discovery/StagedDiscovery.h"

#include "core/OperationReturn.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/info/ReadExpandRebuildInfo.h"
#include "operations/info/ReadSSDCacheStats.h"
#include "operations/info/WriteRefreshLogicalDrives.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The array and logical-drive reads on the hostile machine, whose controller answers with no
// block size, alignment exponents of 55 and 60, counts and offsets at their largest, RAID 60
// without parity groups, drive maps, percent arrays, surface arrays and erase arrays past their
// replies, mirror pairs naming drives that cannot exist and more logical drives configured than
// the controller holds. Everything finishes with what can be read, nothing is read outside a
// reply and no number is inf, nan or wrapped (the sanitizers watch this test).

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::MachineOptions;

namespace {

const std::string CONTROLLER = "AC:2024363426";
const std::string LARGE = "AC:1978294861";

std::string resultValue(const Core::OperationReturn& result, const char* name)
{
    return result.HasAttribute(name) ? result.GetAttributeString(name) : "<absent>";
}

std::string attribute(DiscoveryServer& server, const std::string& key, const char* name)
{
    const Common::shared_ptr<Core::Device> device = server.find(key);
    if (!device)
        return "<no " + key + ">";
    return device->HasAttribute(name) ? device->GetAttributeString(name) : "<absent>";
}

void expectNoBadNumbers(const std::string& tree)
{
    for (const char* bad : {"inf\"", "nan\"", "=\"-"})
        EXPECT_EQ(std::string::npos, tree.find(bad)) << bad << " in\n" << tree;
}

Emu::Model::FaultMatch bmic(const char* device, uint8_t opcode, std::optional<uint16_t> index = std::nullopt)
{
    Emu::Model::FaultMatch match;
    match.device = device;
    match.bmic = Emu::Model::FaultMatch::Bmic{opcode, std::nullopt, index};
    return match;
}

// One action that sets several members of a reply.
Emu::Model::FaultAction setAll(const std::vector<std::pair<std::string, uint64_t> >& members)
{
    Emu::Model::FaultAction action = Emu::FaultActions::set(members.front().first, members.front().second);
    for (const auto& member : members)
        action.set[member.first] = member.second;
    return action;
}

struct ArrayHostile : testing::Test {
    ArrayHostile() : server(MachineOptions{"hostile", "", true}) {}

    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        server.reenumerate();
        DiscoveryTest::stageControllers(server);
    }

    DiscoveryServer server;
};

// No attribute of the arrays and logical drives reads inf or nan, or a count wrapped past 2^64.
TEST_F(ArrayHostile, NoNumberIsInfNanOrWrapped)
{
    const Common::shared_ptr<Core::Device> controller = server.find(CONTROLLER);
    ASSERT_TRUE(controller);
    expectNoBadNumbers(DiscoveryTest::treeText(*controller));
    // Logical drive 1: RAID 60 without parity groups or blocks has no full stripe and no size.
    EXPECT_EQ("ATTR_VALUE_RAID_60", attribute(server, CONTROLLER + ",LD:1", "ATTR_NAME_RAID"));
    EXPECT_EQ("0", attribute(server, CONTROLLER + ",LD:1", "ATTR_NAME_STRIPE_SIZE_FULL_VOLUME"));
    EXPECT_EQ("0", attribute(server, CONTROLLER + ",LD:1", "ATTR_NAME_USEABLE_BLOCKS"));
    // Logical drive 0: every count at its largest saturates; the alignment exponent of 60 aligns
    // to the block.
    EXPECT_EQ("18446744073709551615", attribute(server, CONTROLLER + ",LD:0", "ATTR_NAME_TOTAL_BLOCKS"));
    EXPECT_EQ("512", attribute(server, CONTROLLER + ",LD:0", "ATTR_NAME_ALIGNMENT_SIZE"));
    EXPECT_EQ("18446744073709551615", attribute(server, CONTROLLER + ",A:0", "ATTR_NAME_NEXT_DATA_OFFSET"));
    EXPECT_EQ("0", attribute(server, CONTROLLER + ",A:0", "ATTR_NAME_FREE_BLOCKS"));
    // The surface-analysis status array lies past the reply: no parity initialisation status.
    EXPECT_EQ("<absent>", attribute(server, CONTROLLER + ",LD:1", "ATTR_NAME_PARITY_INITIALIZATION_STATUS"));
}

// The extended arrays of a controller of more than 32 logical drives (large's c0), with every
// offset past its reply and logical-unit counts past the controller's: what lies past a reply
// is absent.
TEST(ArrayHostileOffsets, ExtendedArraysPastTheirRepliesAreAbsent)
{
    DiscoveryServer server("large");
    ASSERT_TRUE(server.started()) << server.error();
    Emu::FaultEngine& faults = server.server().faults();
    faults.on(bmic("c0", 0x11)).always().then(setAll({{"IDENTIFY_CONTROLLER.wExtendedLogicalUnitCount", 65535}}));
    faults.on(bmic("c0", 0x70)).always().then(setAll({
        {"SURFACE_STATUS.dwOffsetToExtendedSurfaceAnalysisStatus", 0xFFFFFFF0u},
        {"SURFACE_STATUS.dwOffsetToExtendedSurfaceAnalysisPassTime", 0xFFFFFFF0u},
        {"SURFACE_STATUS.dwOffsetToExtendedSurfaceAnalysisPassCount", 0xFFFFFFF0u},
        {"SURFACE_STATUS.dwOffsetToExtendedBlocksReassigned", 0xFFFFFFF0u},
        {"SURFACE_STATUS.dwOffsetToExtendedInitializationPercentComplete", 0xFFFFFFF0u},
        {"SURFACE_STATUS.dwFixedStructureLength", 0xFFFFFFFFu}}));
    faults.on(bmic("c0", 0xE5)).always().then(setAll({{"ERASE_STATE.wOffsetToLogicalDriveEraseState", 0xFFFFFFFEu},
                                                      {"ERASE_STATE.wMaximumLogicalDevicesSupported", 65535}}));
    faults.on(bmic("c0", 0xC1, 0)).always().then(setAll({
        {"CACHE_CONFIG_STATUS.wOffsetToExtendedCacheDisabledMap", 65535},
        {"CACHE_CONFIG_STATUS.wOffsetToExtendedCacheFailureMap", 65535},
        {"CACHE_CONFIG_STATUS.wOffsetToExtendedReadCacheDisabledMap", 65535},
        {"CACHE_CONFIG_STATUS.wOffsetToExtendedWriteCacheDisabledMap", 65535}}));
    faults.on(bmic("c0", 0x12, 35)).always().then(setAll({
        {"LOGICAL_DRIVE_STATUS.bUnitStatus", 5},
        {"LOGICAL_DRIVE_STATUS.wOffsetToDriveRebuildPercentage", 65535},
        {"LOGICAL_DRIVE_STATUS.wOffsetToExtendedDriveFailureMap", 65535},
        {"LOGICAL_DRIVE_STATUS.wOffsetToExtendedReplacementDriveMap", 65535},
        {"LOGICAL_DRIVE_STATUS.wOffsetToExtendedActiveSpareMap", 65535},
        {"LOGICAL_DRIVE_STATUS.wExtendedDriveRebuilding", 65535}}));
    faults.on(bmic("c0", 0x50, 36)).always().then(setAll({
        {"LOGICAL_DRIVE_CONFIG.wOffsetToExtendedDriveAssignmentMap", 65535},
        {"LOGICAL_DRIVE_CONFIG.wOffsetToExtendedSpareAssignmentMap", 65535},
        {"LOGICAL_DRIVE_CONFIG.wOffsetToExtendedPhysicalDriveOrderList", 65535},
        {"LOGICAL_DRIVE_CONFIG.bLogicalDriveAlignment", 200}}));
    server.reenumerate();
    DiscoveryTest::stageControllers(server);

    const Common::shared_ptr<Core::Device> controller = server.find(LARGE);
    ASSERT_TRUE(controller);
    expectNoBadNumbers(DiscoveryTest::treeText(*controller));
    for (unsigned n = 0; n < 40; ++n) {
        const std::string key = LARGE + ",LD:" + std::to_string(n);
        EXPECT_TRUE(server.find(key)) << key;
        for (const char* name : {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME",
                                 "ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT", "ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED"})
            EXPECT_EQ("<absent>", attribute(server, key, name)) << key << " " << name;
    }
    const Common::shared_ptr<Core::DeviceOperation> read(new Operations::ReadExpandRebuildInfo());
    const Common::shared_ptr<Core::Device> rebuilding = server.find(LARGE + ",LD:35");
    ASSERT_TRUE(rebuilding);
    const Core::OperationReturn result = rebuilding->PerformOperation(read);
    EXPECT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    // No drive named as being rebuilt (the extended count and the percent array past the
    // reply): the share restored stays at 100 %.
    EXPECT_EQ("100.000000", resultValue(result, "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE"));
    // An alignment exponent of 200 aligns to the block.
    EXPECT_EQ("512", attribute(server, LARGE + ",LD:36", "ATTR_NAME_ALIGNMENT_SIZE"));
}

// The progress read on demand: a rebuild with every block left of a drive whose size
// saturates reads 0 %; an expansion of a volume without blocks has no percentage, only the
// blocks left.
TEST_F(ArrayHostile, ProgressIsClampedOrOmitted)
{
    const Common::shared_ptr<Core::DeviceOperation> read(new Operations::ReadExpandRebuildInfo());
    const Common::shared_ptr<Core::Device> rebuilding = server.find(CONTROLLER + ",LD:0");
    const Common::shared_ptr<Core::Device> expanding = server.find(CONTROLLER + ",LD:1");
    ASSERT_TRUE(rebuilding && expanding);

    Core::OperationReturn result = rebuilding->PerformOperation(read);
    EXPECT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    EXPECT_EQ("0.000000", resultValue(result, "ATTR_NAME_REBUILD_PERCENT_COMPLETE"));
    EXPECT_EQ("18446744073709551615", resultValue(result, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));
    // No drive named as rebuilt inside the tables: the share restored stays at 100 %.
    EXPECT_EQ("100.000000", resultValue(result, "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE"));

    result = expanding->PerformOperation(read);
    EXPECT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    EXPECT_EQ("<absent>", resultValue(result, "ATTR_NAME_EXPAND_PERCENT_COMPLETE"));
    EXPECT_EQ("18446744073709551615", resultValue(result, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND"));
}

// The refresh writes back what it read, odd as it is; the controller refuses the SSD statistics
// of a cache volume whose pair does not exist, which leaves a result without statistics.
TEST_F(ArrayHostile, RefreshAndCacheStatisticsStayInsideTheReplies)
{
    const Common::shared_ptr<Core::Device> controller = server.find(CONTROLLER);
    const Common::shared_ptr<Core::Device> array = server.find(CONTROLLER + ",A:0");
    ASSERT_TRUE(controller && array);
    controller->SetAttribute(Core::Attribute("ATTR_NAME_TRANSFORMATION_CACHE_SIZE", Core::AttributeValue("1")));
    array->SetAttribute(
        Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE")));
    const Common::shared_ptr<Core::DeviceOperation> refresh(new Operations::WriteRefreshLogicalDrives());
    ASSERT_TRUE(refresh->pFilterImpl()->apply(array).available);
    const Core::OperationReturn refreshed = array->PerformOperation(refresh);
    EXPECT_TRUE(refreshed.IsSuccess()) << DiscoveryTest::failureText(refreshed);

    const Common::shared_ptr<Core::DeviceOperation> stats(new Operations::ReadSSDCacheStats());
    const Common::shared_ptr<Core::Device> cache = server.find(CONTROLLER + ",LD:0");
    ASSERT_TRUE(cache);
    ASSERT_TRUE(stats->pFilterImpl()->apply(cache).available);
    const Core::OperationReturn result = cache->PerformOperation(stats);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ("<absent>", resultValue(result, "ATTR_NAME_READ_CACHE_HITS"));
}

} // namespace
