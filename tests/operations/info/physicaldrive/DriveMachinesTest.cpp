#include "tests/operations/discovery/DeviceStaging.h"
#include "tests/operations/discovery/DiscoveryServer.h"
#include "tests/operations/info/physicaldrive/DriveMachines.h"

#include "identity/CapabilityMask.h"
#include "operations/info/ReadExtendedInfo.h"
#include "operations/info/ReadPhysicalDriveInfo.h"
#include "operations/info/WriteFailPhysicalDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The physical-drive reads end to end on emulated machines: what the drives publish, and what
// the reads send.

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::countStarting;
using PhysicalDriveTest::controllerInSlot;

namespace {

const std::string DEMO = "AC:1825904017";

std::string attribute(DiscoveryServer& server, const std::string& key, const char* name)
{
    const Common::shared_ptr<Core::Device> device = server.find(key);
    return device ? device->GetAttributeString(name) : "<no " + key + ">";
}

Core::OperationReturn perform(DiscoveryServer& server, const std::string& key, Core::DeviceOperation* operation)
{
    const Common::shared_ptr<Core::Device> device = server.find(key);
    EXPECT_TRUE(device) << key;
    if (!device)
        return Core::OperationReturn("no device");
    return device->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
}

void setOn(DiscoveryServer& server, const std::string& key, const char* name, const char* value)
{
    const Common::shared_ptr<Core::Device> device = server.find(key);
    ASSERT_TRUE(device) << key;
    device->SetAttribute(Core::Attribute(name, value));
}

} // namespace

// Drives of demo: the controller erases one (its status comes from the erase state), a SAS
// solid-state drive reports its wear when the controller has the gauge, the monitoring counters
// of stamped drives are published.
TEST(DriveMachines, DemoDrivesPublishTheirState)
{
    DiscoveryServer server("demo");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    EXPECT_EQ("", server.strictProblems());
    const std::string erased = DEMO + ",PD:7";
    EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", attribute(server, erased, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_ERASE_STATUS_ERASING", attribute(server, erased, "ATTR_NAME_ERASE_STATUS"));
    EXPECT_EQ("ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", attribute(server, erased, "ATTR_NAME_ERASE_PATTERN"));
    EXPECT_EQ("40", attribute(server, erased, "ATTR_NAME_ERASE_PERCENT_COMPLETE"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", attribute(server, DEMO + ",PD:0", "ATTR_NAME_STATUS"));
    EXPECT_EQ("8760", attribute(server, DEMO + ",PD:0", "ATTR_NAME_MNP_SERVICE_HOURS"));
    EXPECT_EQ("ATTR_VALUE_INTERFACE_SAS_SSD", attribute(server, DEMO + ",PD:6", "ATTR_NAME_INTERFACE"));

    setOn(server, DEMO, "ATTR_NAME_GASGAUGE_SUPPORTED", "ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE");
    const Core::OperationReturn read = perform(server, DEMO + ",PD:6", new Operations::ReadPhysicalDriveInfo());
    EXPECT_TRUE(read.IsSuccess()) << DiscoveryTest::failureText(read);
    EXPECT_EQ("15000", attribute(server, DEMO + ",PD:6", "ATTR_NAME_EXINFO_POWER_ON_HOURS"));
    EXPECT_EQ("37.000000", attribute(server, DEMO + ",PD:6", "ATTR_NAME_EXINFO_SSD_UTILIZATION"));
    EXPECT_EQ("1064", attribute(server, DEMO + ",PD:6", "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT"));

    // The extended read asks the drive itself, through its workload log page.
    server.server().kernel().clearLog();
    const Core::OperationReturn extended = perform(server, DEMO + ",PD:6", new Operations::ReadExtendedInfo());
    EXPECT_TRUE(extended.IsSuccess());
    EXPECT_EQ(1u, countStarting(server.cdbs(), "4D0076"));
    EXPECT_EQ("00 0d 2f 36 ", attribute(server, DEMO + ",PD:6", "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST"));
}

// A failed drive reads failed at the next read, and a refused command is the operation's failure.
TEST(DriveMachines, FailingADrive)
{
    DiscoveryServer server("demo");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    const std::string drive = DEMO + ",PD:1";
    server.server().kernel().clearLog();
    const Core::OperationReturn fail = perform(server, drive, new Operations::WriteFailPhysicalDrive());
    EXPECT_TRUE(fail.IsSuccess()) << DiscoveryTest::failureText(fail);
    const std::vector<std::string> sent = server.cdbs();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("270000000000F1020000", sent[0].substr(0, 20)); // write, no target, FAIL PHYSICAL DRIVE, 512 bytes
    perform(server, drive, new Operations::ReadPhysicalDriveInfo());
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", attribute(server, drive, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_LAST_FAILURE_REASON_FAIL_DRIVE_COMMAND", attribute(server, drive, "ATTR_NAME_LAST_FAILURE_REASON"));
}

// On large the second controller keeps its areas across block 2^32: the reads below it are
// READ(10), those that reach past it READ(16); the first controller's lie wholly above it.
TEST(DriveMachines, ReservedAreasAcrossBlock2To32)
{
    DiscoveryServer server("large");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    Interface::StorageMod::ScopedCapabilitySwitch on(
        Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo, true);
    const std::string crossing = controllerInSlot(server, "2") + ",PD:0";
    server.server().kernel().clearLog();
    perform(server, crossing, new Operations::ReadPhysicalDriveInfo());
    const std::vector<std::string> sent = server.cdbs();
    EXPECT_EQ(32u, countStarting(sent, "28"));  // 256 blocks in runs of 8
    EXPECT_EQ(8u, countStarting(sent, "88"));   // the last 64
    EXPECT_EQ(1u, countStarting(sent, "88000000000100000000")); // the first read from block 2^32
    EXPECT_EQ("ATTR_VALUE_RIS_VALID_TRUE", attribute(server, crossing, "ATTR_NAME_RIS_VALID"));
    EXPECT_EQ("QVC0LARGE001", attribute(server, crossing, "ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER"));
    EXPECT_EQ("1", attribute(server, crossing, "ATTR_NAME_CREATING_CONTROLLER_DRIVE_BOX"));
    EXPECT_EQ("1", attribute(server, crossing, "ATTR_NAME_CREATING_CONTROLLER_DRIVE_BAY"));
}

// A controller of a family whose drives are asked for their own sanitize state.
TEST(DriveMachines, SanitizeStateAndCapabilities)
{
    DiscoveryServer server(std::string(QV_TEST_DATA_DIR) + "/fixtures/discovery-machines/sanitize.json");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    EXPECT_EQ("", server.strictProblems());
    const std::string key = controllerInSlot(server, "1");
    EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", attribute(server, key + ",PD:0", "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE", attribute(server, key + ",PD:0", "ATTR_NAME_SANITIZE_ERASE_RUNNING"));
    EXPECT_EQ("50", attribute(server, key + ",PD:0", "ATTR_NAME_ERASE_PERCENT_COMPLETE"));
    EXPECT_EQ("ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_TRUE",
              attribute(server, key + ",PD:0", "ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED"));
    EXPECT_EQ("ATTR_VALUE_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED_TRUE",
              attribute(server, key + ",PD:3", "ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED"));
    EXPECT_EQ("ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_FALSE",
              attribute(server, key + ",PD:3", "ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED"));
    EXPECT_EQ("ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE",
              attribute(server, key + ",PD:4", "ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED"));
    // The failed sanitizes were answered: the SATA drive's cleared, the SAS drive's exit refused.
    server.server().kernel().clearLog();
    perform(server, key + ",PD:1", new Operations::ReadPhysicalDriveInfo());
    perform(server, key + ",PD:2", new Operations::ReadPhysicalDriveInfo());
    const std::vector<std::string> sent = server.cdbs();
    EXPECT_EQ(1u, countStarting(sent, "489F"));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", attribute(server, key + ",PD:1", "ATTR_NAME_STATUS"));
}

// hostile's drives answer with lengths, counts and offsets past their buffers: the reads keep
// within what came back (the sanitizers watch), still publish each drive's status, and read no
// reserved area that cannot be one.
TEST(DriveMachines, HostileRepliesStayInside)
{
    DiscoveryServer server(DiscoveryTest::MachineOptions{"hostile", "", true});
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    Interface::StorageMod::ScopedCapabilitySwitch on(
        Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo, true);
    DiscoveryTest::discoverDevices(server);
    const std::string controller = controllerInSlot(server, "1");
    const std::string erasing = controller + ",PD:0", spoilt = controller + ",PD:1";
    // The erase state's offset lies past the reply: the erase reads as still running, no more.
    EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", attribute(server, erasing, "ATTR_NAME_STATUS"));
    EXPECT_EQ("", attribute(server, erasing, "ATTR_NAME_ERASE_STATUS"));
    EXPECT_EQ("ATTR_VALUE_RIS_VALID_FALSE", attribute(server, spoilt, "ATTR_NAME_RIS_VALID"));
    EXPECT_EQ("1048576", attribute(server, spoilt, "ATTR_NAME_NATIVE_BLOCK_SIZE")); // 4096 << (200 mod 32)
    const Common::shared_ptr<Core::Device> drive = server.find(spoilt);
    ASSERT_TRUE(drive);
    EXPECT_FALSE(drive->HasAttribute("ATTR_NAME_CURRENT_TEMPERATURE"));
    server.server().kernel().clearLog();
    perform(server, spoilt, new Operations::ReadPhysicalDriveInfo());
    EXPECT_EQ(0u, countStarting(server.cdbs(), "88")); // an area running off the block numbers is not read
    EXPECT_EQ(0u, countStarting(server.cdbs(), "28"));
}
