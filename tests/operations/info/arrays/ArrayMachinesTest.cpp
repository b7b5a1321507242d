#include "tests/operations/discovery/DiscoveryServer.h"
#include "tests/operations/discovery/StagedDiscovery.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/ExecuteAndReport.h"
#include "operations/info/ReadExpandRebuildInfo.h"
#include "operations/info/ReadSSDCacheStats.h"
#include "operations/info/WriteRefreshLogicalDrives.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

// The array and logical-drive operations on the bundled machines, through the whole stack down
// to the emulated controllers: what a failed discovery command leaves, the refresh and the
// configuration writes that change what the controller reads back, the progress of a rebuild
// and the statistics of an SSD cache pair.

using DiscoveryTest::DiscoveryServer;

namespace {

const std::string MIXED = "AC:2602190240"; // mixed's c1: the arrays of the mixed machine
const std::string LARGE = "AC:1978294861"; // large's c0: ten arrays of four logical drives

std::vector<std::string> childKeys(Core::Device& device, const char* type)
{
    std::vector<std::string> keys;
    for (Core::DeviceList::iterator it = device.ChildrenBegin(); it != device.ChildrenEnd(); ++it)
        if ((*it)->GetAttributeString("ATTR_NAME_TYPE") == type)
            keys.push_back((*it)->GetKey());
    return keys;
}

std::string attribute(DiscoveryServer& server, const std::string& key, const char* name)
{
    const Common::shared_ptr<Core::Device> device = server.find(key);
    return device ? device->GetAttributeString(name) : "<no " + key + ">";
}

std::string resultValue(const Core::OperationReturn& result, const char* name)
{
    return result.HasAttribute(name) ? result.GetAttributeString(name) : "<absent>";
}

Emu::Model::FaultMatch bmic(const char* device, uint8_t opcode)
{
    Emu::Model::FaultMatch match;
    match.device = device;
    match.bmic = Emu::Model::FaultMatch::Bmic{opcode, std::nullopt, std::nullopt};
    return match;
}

struct MixedMachine : testing::Test {
    MixedMachine() : server("mixed") {}

    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        ASSERT_EQ("", server.reenumerate());
        ASSERT_EQ("", DiscoveryTest::stageControllers(server));
        controller = server.find(MIXED);
        ASSERT_TRUE(controller);
    }

    DiscoveryServer server;
    Common::shared_ptr<Core::Device> controller;
};

} // namespace

// An identify that fails takes the arrays away with the operation's failure; the next good
// re-enumeration finds them again under the same keys, with their logical drives.
TEST_F(MixedMachine, AFailedIdentifyRemovesTheArraysAndTheNextGoodRunBringsThemBack)
{
    const std::vector<std::string> arrays = childKeys(*controller, "ATTR_VALUE_TYPE_ARRAY");
    ASSERT_EQ((std::vector<std::string>{MIXED + ",A:0", MIXED + ",A:1", MIXED + ",A:2", MIXED + ",A:3", MIXED + ",A:4"}),
              arrays);

    server.server().faults().on(bmic("c1", 0x11)).always().then(Emu::FaultActions::errnoValue(EIO));
    const std::string failures = server.reenumerate(controller);
    EXPECT_NE(std::string::npos, failures.find("OPERATION_DISCOVER_ARRAYS on " + MIXED + ":")) << failures;
    EXPECT_EQ(std::vector<std::string>{}, childKeys(*controller, "ATTR_VALUE_TYPE_ARRAY"));
    EXPECT_FALSE(server.find(MIXED + ",LD:1"));

    server.server().faults().clear();
    EXPECT_EQ("", server.reenumerate(controller));
    EXPECT_EQ(arrays, childKeys(*controller, "ATTR_VALUE_TYPE_ARRAY"));
    for (const char* drive : {",LD:0", ",LD:1", ",LD:2", ",LD:3", ",LD:4"})
        EXPECT_TRUE(server.find(MIXED + drive)) << drive;
    EXPECT_EQ("ATTR_VALUE_STATUS_INTERIM_RECOVERY", attribute(server, MIXED + ",LD:1", "ATTR_NAME_STATUS"));
}

// The refresh of the array whose mirror runs on one drive: LD 1 is read without the cache, its
// configuration changed back and its volume state bypassed; the controller then reads it
// intact, and so does the next discovery.
TEST_F(MixedMachine, TheRefreshBringsTheInterimMirrorBack)
{
    // What the controller information read publishes: the controller has transformation memory.
    controller->SetAttribute(Core::Attribute("ATTR_NAME_TRANSFORMATION_CACHE_SIZE", Core::AttributeValue("262144")));
    const Common::shared_ptr<Core::Device> array = server.find(MIXED + ",A:1");
    ASSERT_TRUE(array);
    EXPECT_EQ("ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE", array->GetAttributeString("ATTR_NAME_STATUS"));

    const Common::shared_ptr<Core::DeviceOperation> refresh(new Operations::WriteRefreshLogicalDrives());
    const Core::FilterReturn verdict = refresh->pFilterImpl()->apply(array);
    ASSERT_TRUE(verdict.available) << verdict.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON");
    const Core::OperationReturn result = array->PerformOperation(refresh);
    EXPECT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);

    EXPECT_EQ("", server.reenumerate(controller));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", attribute(server, MIXED + ",LD:1", "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", attribute(server, MIXED + ",A:1", "ATTR_NAME_STATUS"));
    // The refresh leaves the other arrays as they were.
    EXPECT_EQ("ATTR_VALUE_STATUS_RECOVERING", attribute(server, MIXED + ",LD:0", "ATTR_NAME_STATUS"));
    // Nothing more to refresh.
    EXPECT_FALSE(refresh->pFilterImpl()->apply(server.find(MIXED + ",A:1")).available);
}

// A configuration written with SET LOGICAL DRIVE CONFIGURATION is what the controller reads
// back, and what the next discovery publishes.
TEST_F(MixedMachine, AWrittenConfigurationIsReadBack)
{
    const Common::shared_ptr<Core::Device> drive = server.find(MIXED + ",LD:2");
    ASSERT_TRUE(drive);
    Schema::LogicalDrive& volume = dynamic_cast<Schema::LogicalDrive&>(*drive);
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);

    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> before(2);
    before.setBypassCache(true);
    ASSERT_TRUE(Operations::executeAndReport(before, volume, result));
    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> written = before.getPayload();
    written->dwSignature = 0x51575254u;
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(2, 0, written);
    ASSERT_TRUE(Operations::executeAndReport(set, volume, result)) << DiscoveryTest::failureText(result);

    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> after(2);
    after.setBypassCache(true);
    ASSERT_TRUE(Operations::executeAndReport(after, volume, result));
    EXPECT_EQ(0x51575254u, after.getPayload()->dwSignature);
    EXPECT_EQ(before.getPayload()->dwBlocksPerDrive, after.getPayload()->dwBlocksPerDrive);

    EXPECT_EQ("", server.reenumerate(controller));
    EXPECT_EQ(std::to_string(0x51575254u), attribute(server, MIXED + ",LD:2", "ATTR_NAME_SIGNATURE"));
    // The other logical drives keep theirs.
    EXPECT_NE(std::to_string(0x51575254u), attribute(server, MIXED + ",LD:3", "ATTR_NAME_SIGNATURE"));
}

// The mirror rebuilding at 40 %: its progress read on demand.
TEST_F(MixedMachine, TheRebuildProgressIsReadOnDemand)
{
    const Common::shared_ptr<Core::Device> drive = server.find(MIXED + ",LD:0");
    ASSERT_TRUE(drive);
    const Common::shared_ptr<Core::DeviceOperation> read(new Operations::ReadExpandRebuildInfo());
    ASSERT_TRUE(read->pFilterImpl()->apply(drive).available);
    const Core::OperationReturn result = drive->PerformOperation(read);
    ASSERT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    EXPECT_EQ("40.000000", resultValue(result, "ATTR_NAME_REBUILD_PERCENT_COMPLETE"));
    EXPECT_EQ("1172112999", resultValue(result, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));
    EXPECT_EQ("ATTR_VALUE_STATUS_RECOVERING", drive->GetAttributeString("ATTR_NAME_STATUS"));
    EXPECT_EQ("<absent>", resultValue(result, "ATTR_NAME_EXPAND_PERCENT_COMPLETE"));
}

// The SSD cache pair LD 4 (cache) for LD 0 (primary): both read the cache volume's counters.
TEST_F(MixedMachine, BothVolumesOfTheCachePairReadTheCacheStatistics)
{
    const Common::shared_ptr<Core::DeviceOperation> read(new Operations::ReadSSDCacheStats());
    for (const char* key : {",LD:4", ",LD:0"}) {
        const Common::shared_ptr<Core::Device> drive = server.find(MIXED + key);
        ASSERT_TRUE(drive) << key;
        const Core::FilterReturn verdict = read->pFilterImpl()->apply(drive);
        ASSERT_TRUE(verdict.available) << key << ": " << verdict.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON");
        const Core::OperationReturn result = drive->PerformOperation(read);
        ASSERT_TRUE(result.IsSuccess()) << key;
        // The emulator scales its counters by the cache volume's number plus one.
        EXPECT_EQ(std::to_string(812345 * 5), resultValue(result, "ATTR_NAME_READ_CACHE_HITS")) << key;
        EXPECT_EQ(std::to_string((10234 + 2048 + 512 + 16) * 5), resultValue(result, "ATTR_NAME_READ_CACHE_MISSES_TOTAL"))
            << key;
        EXPECT_EQ(std::to_string(8 * 5), resultValue(result, "ATTR_NAME_WRITE_CACHE_MISSES_LOCKED")) << key;
    }
    // Not a cache pair: the split mirror's volume.
    EXPECT_FALSE(read->pFilterImpl()->apply(server.find(MIXED + ",LD:2")).available);
}

// More than 32 logical drives on one controller: all forty, in their ten arrays.
TEST(LargeMachine, FortyLogicalDrivesInTenArrays)
{
    DiscoveryServer server("large");
    ASSERT_TRUE(server.started()) << server.error();
    ASSERT_EQ("", server.reenumerate());
    ASSERT_EQ("", DiscoveryTest::stageControllers(server));
    const Common::shared_ptr<Core::Device> controller = server.find(LARGE);
    ASSERT_TRUE(controller);
    const std::vector<std::string> arrays = childKeys(*controller, "ATTR_VALUE_TYPE_ARRAY");
    EXPECT_EQ(10u, arrays.size());
    unsigned drives = 0;
    for (const std::string& key : arrays)
        drives += static_cast<unsigned>(childKeys(*server.find(key), "ATTR_VALUE_TYPE_LOGICAL_DRIVE").size());
    EXPECT_EQ(40u, drives);
    for (unsigned n = 0; n < 40; ++n)
        EXPECT_TRUE(server.find(LARGE + ",LD:" + std::to_string(n))) << n;
}
