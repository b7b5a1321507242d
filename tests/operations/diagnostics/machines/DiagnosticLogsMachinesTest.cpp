#include "../DiagnosticTreeText.h"
#include "../../discovery/DeviceStaging.h"
#include "../../discovery/DiscoveryServer.h"
#include "../../discovery/StagedDiscovery.h"

#include "core/DeviceFinder.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/diagnostics/ControllerMaintenanceWrites.h"
#include "operations/diagnostics/ReadConfigurationData.h"
#include "operations/diagnostics/ReadDebugLog.h"
#include "operations/diagnostics/ReadPMSData.h"
#include "operations/diagnostics/ReadPhysicalDriveExtInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

// The controller logs, configuration data, performance sample and drive workload read end to
// end on the bundled machines, after their discovery: what each returns and what it sends.

using DiscoveryTest::DiscoveryServer;
using DiscoveryTest::countStarting;

namespace {

namespace Diag = Interface::DiagnosticMod::ArrayController;
namespace Workload = Interface::DiagnosticMod::PhysicalDrive;
namespace Return = Interface::ZOLTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::AttributeComposite> NodePtr;
typedef std::vector<std::pair<const char*, const char*>> Arguments;

const std::string DEMO = "AC:1825904017";

Core::OperationReturn perform(DiscoveryServer& server, const std::string& key, Core::DeviceOperation* operation,
                              const Arguments& arguments = {})
{
    const Common::shared_ptr<Core::DeviceOperation> held(operation);
    const DevicePtr device = server.find(key);
    EXPECT_TRUE(device) << key;
    if (!device)
        return Core::OperationReturn("no device");
    for (const auto& argument : arguments)
        operation->addArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_APPLY,
            Core::Attribute(argument.first, Core::AttributeValue(std::string(argument.second)))));
    return device->PerformOperation(held);
}

Core::OperationReturn readLog(DiscoveryServer& server, const std::string& key, const char* type)
{
    return perform(server, key, new Operations::ReadDebugLog(),
                   {{Diag::ATTR_NAME_LOG_TYPE, type},
                    {Diag::ATTR_NAME_CLEAR_CRASH_DUMP_LOG, Diag::ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE}});
}

NodePtr sampleTree(const Core::OperationReturn& result)
{
    const Core::AttributeValue value = result.GetAttribute(Diag::ATTR_NAME_PMS_DATA);
    const NodePtr* root = value.GetAs<NodePtr>();
    return root ? *root : NodePtr();
}

// The children of a node, in order: each one's name and its tree as text.
std::vector<std::pair<std::string, std::string>> children(const NodePtr& node)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (auto child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
        out.push_back({(*child)->first, DiagnosticTest::treeText(*child)});
    return out;
}

unsigned countOf(const std::vector<std::pair<std::string, std::string>>& nodes, const char* name)
{
    unsigned count = 0;
    for (const auto& node : nodes)
        count += node.first == name ? 1 : 0;
    return count;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The number of distinct devices of a type below a device (a drive seen on two paths counts once).
unsigned below(DiscoveryServer& server, const std::string& key, const char* type)
{
    Core::DeviceFinder finder(server.find(key));
    finder.AddCriterion("ATTR_NAME_TYPE", type);
    Core::DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    std::set<std::string> keys;
    for (const DevicePtr& device : found)
        keys.insert(device->GetKey());
    return static_cast<unsigned>(keys.size());
}

void discover(DiscoveryServer& server)
{
    ASSERT_TRUE(server.started()) << server.error();
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    EXPECT_EQ("", DiscoveryTest::stageControllers(server));
}

} // namespace

// Demo's controller keeps all three logs; each is read whole, and the crash dump in one chunk.
TEST(DiagnosticLogsMachines, DemoControllerLogsComeBackWhole)
{
    DiscoveryServer server("demo");
    DiscoveryTest::ScopedReportDiscovery operations;
    discover(server);
    const struct {
        const char* type;
        const char* size;
        const char* start;
    } rows[] = {
        {Diag::ATTR_VALUE_LOG_TYPE_CURRENT_STATE, "33", "POST complete\n"},
        {Diag::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, "4096", ""},
        {Diag::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG, "23", "base code 1.50 started\n"},
    };
    for (const auto& row : rows) {
        server.server().kernel().clearLog();
        const Core::OperationReturn result = readLog(server, DEMO, row.type);
        ASSERT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
        EXPECT_EQ(row.size, result.GetAttributeString(Diag::ATTR_NAME_DEBUG_LOG_SIZE)) << row.type;
        const std::string text = result.GetAttributeString(Diag::ATTR_NAME_DEBUG_LOG_TEXT);
        EXPECT_EQ(row.size, std::to_string(text.size())) << row.type;
        EXPECT_EQ(0u, text.compare(0, std::string(row.start).size(), row.start)) << row.type;
        EXPECT_EQ(2u, countStarting(server.cdbs(), "26")) << row.type; // the size, then one chunk
    }
    EXPECT_EQ("", server.strictProblems());
}

// Demo's eight drives keep one configuration: one group, its signature and the whole area; the
// enclosure processor the controller also lists as present is no drive and stands unlocated.
TEST(DiagnosticLogsMachines, DemoConfigurationDataGroupsTheDrivesAreas)
{
    DiscoveryServer server("demo");
    DiscoveryTest::ScopedReportDiscovery operations;
    discover(server);
    server.server().kernel().clearLog();
    const Core::OperationReturn result = perform(server, DEMO, new Operations::ReadConfigurationData());
    ASSERT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    const NodePtr root = DiagnosticTest::diagnosticRoot(result);
    ASSERT_TRUE(root);
    const auto structures = children(root);
    ASSERT_EQ(3u, structures.size());
    EXPECT_TRUE(has(structures[0].second, "CREATED_BY_DATA"));
    EXPECT_TRUE(has(structures[0].second, "\"DeviceNumber 7 controller creation ID\""));
    EXPECT_TRUE(has(structures[0].second, "ATTR_NAME_VALUE=\"QVC0DEMO0001\\x00\\x00\\x00\\x00\""));
    EXPECT_TRUE(has(structures[1].second, "ATTR_NAME_VALUE=\"0x0008\"")) << structures[1].second;
    EXPECT_TRUE(has(structures[1].second, "ATTR_NAME_NAME=\"bBuffer\", ATTR_NAME_SIZE=u32:0,"));
    const std::string& group = structures[2].second;
    EXPECT_TRUE(has(group, "\"0x0000 0x0001 0x0002 0x0003 0x0004 0x0005 0x0006 0x0007\""));
    EXPECT_TRUE(has(group, "ATTR_NAME_NAME=\"sRISSignature\", ATTR_NAME_SIZE=u32:8, ATTR_NAME_TYPE=c\"char []\", "
                           "ATTR_NAME_VALUE=\"QVRA_RIS\""))
        << group.substr(0, 2000);
    EXPECT_TRUE(has(group, "ATTR_NAME_NAME=\"bBuffer\", ATTR_NAME_SIZE=u32:163840,"));
    // 320 blocks each, read eight at a time with READ(10) past the drive's cache.
    EXPECT_EQ(8u * 40u, countStarting(server.cdbs(), "28"));
    EXPECT_EQ("", server.strictProblems());
}

// Drives whose identify gives an area no controller keeps (0, 8 or 2^32 - 1 blocks) stand
// unlocated; an area past READ(10)'s reach is read with READ(16), and a drive whose area cannot
// be read is left out of both lists.
TEST(DiagnosticLogsMachines, DemoConfigurationDataSkipsAreasNoControllerKeeps)
{
    const auto identify = [](int drive, const char* set) {
        return "{\"device\": \"c0\", \"bmic\": {\"opcode\": \"0x15\", \"target\": \"0x0" + std::to_string(drive) +
               "000000\"}, \"always\": true, \"set\": {" + set + "}}";
    };
    const std::string faults = "[" + identify(1, "\"PHYSICAL_DRIVE_STATUS.dwRISSize\": 0") + ", " +
                               identify(2, "\"PHYSICAL_DRIVE_STATUS.dwRISSize\": 8") + ", " +
                               identify(3, "\"PHYSICAL_DRIVE_STATUS.dwRISSize\": \"0xFFFFFFFF\"") + ", " +
                               identify(5, "\"PHYSICAL_DRIVE_STATUS.qwRISStartingLBA\": \"0x100000000\"") + "]";
    DiscoveryServer server(DiscoveryTest::MachineOptions{"demo", faults, false});
    DiscoveryTest::ScopedReportDiscovery operations;
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::discoverDevices(server);
    server.server().kernel().clearLog();
    const Core::OperationReturn result = perform(server, DEMO, new Operations::ReadConfigurationData());
    ASSERT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
    const auto structures = children(DiagnosticTest::diagnosticRoot(result));
    ASSERT_EQ(3u, structures.size());
    EXPECT_FALSE(has(structures[0].second, "\"DeviceNumber 5 controller creation ID\""));
    EXPECT_TRUE(has(structures[0].second, "\"DeviceNumber 4 controller creation ID\""));
    EXPECT_TRUE(has(structures[1].second, "ATTR_NAME_VALUE=\"0x0001 0x0002 0x0003 0x0008\"")) << structures[1].second;
    EXPECT_TRUE(has(structures[2].second, "ATTR_NAME_VALUE=\"0x0000 0x0004 0x0006 0x0007\"")) << structures[2].second;
    const std::vector<std::string> commands = server.cdbs();
    EXPECT_EQ(4u * 40u, countStarting(commands, "28")); // drives 0, 4, 6 and 7
    EXPECT_EQ(1u, countStarting(commands, "88000000000100000000")) << "one READ(16), then the drive is dropped";
}

// The sample of demo (version 104) and of mixed's two controllers (107 and 100): one child per
// logical and per physical drive of the tree, with the fields their version holds.
TEST(DiagnosticLogsMachines, SamplesFollowTheirControllersVersion)
{
    const Arguments raw = {{Diag::ATTR_NAME_RESET_PMS_COUNTERS, Diag::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE},
                           {Diag::ATTR_NAME_PMS_DATA_TYPE, Diag::ATTR_VALUE_PMS_DATA_TYPE_RAW}};
    {
        DiscoveryServer server("demo");
        DiscoveryTest::ScopedReportDiscovery operations;
        discover(server);
        const Core::OperationReturn result = perform(server, DEMO, new Operations::ReadPMSData(), raw);
        ASSERT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
        const NodePtr root = sampleTree(result);
        ASSERT_TRUE(root);
        const std::string header = DiagnosticTest::treeText(root);
        EXPECT_TRUE(has(header, "ATTR_NAME_STRUCTURE_VERSION=\"104\""));
        EXPECT_TRUE(has(header, "ATTR_NAME_AVG_DIRTY_CACHE_LINES=\"1002\"")); // inside volume record 0
        const auto records = children(root);
        EXPECT_EQ(1u, countOf(records, Diag::ATTR_NAME_PMS_VOLUME_DATA));
        EXPECT_EQ(8u, countOf(records, Diag::ATTR_NAME_PMS_PHYSICAL_DATA));
        ASSERT_FALSE(records.empty());
        EXPECT_TRUE(has(records[0].second, "ATTR_NAME_AVG_WRITE_LATENCY=\"1013\""));
        EXPECT_FALSE(has(records[0].second, "ATTR_NAME_MAX_REQUEST_LATENCY"));
        EXPECT_TRUE(has(records.back().second, "ATTR_NAME_AVG_REQUEST_LATENCY=\"803\""));
        EXPECT_EQ("", server.strictProblems());
    }
    DiscoveryServer server("mixed");
    DiscoveryTest::ScopedReportDiscovery operations;
    discover(server);
    const struct {
        const char* key;
        bool physical; // version 100 keeps no drive records
    } rows[] = {{"AC:2602190240", true}, {"AC:2799974499", false}};
    for (const auto& row : rows) {
        const Core::OperationReturn result = perform(server, row.key, new Operations::ReadPMSData(), raw);
        ASSERT_TRUE(result.IsSuccess()) << DiscoveryTest::failureText(result);
        const auto records = children(sampleTree(result));
        const unsigned volumes = below(server, row.key, "ATTR_VALUE_TYPE_LOGICAL_DRIVE");
        EXPECT_NE(0u, volumes) << row.key;
        EXPECT_EQ(volumes, countOf(records, Diag::ATTR_NAME_PMS_VOLUME_DATA)) << row.key;
        EXPECT_EQ(row.physical ? below(server, row.key, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") : 0u,
                  countOf(records, Diag::ATTR_NAME_PMS_PHYSICAL_DATA))
            << row.key;
    }
    EXPECT_EQ("", server.strictProblems());
}

// Monitoring started twice is refused as already running; stopped, it starts again. Cache-module
// recovery goes to a controller with a cache.
TEST(DiagnosticLogsMachines, MonitoringStateAndCacheRecoveryOnDemo)
{
    DiscoveryServer server("demo");
    DiscoveryTest::ScopedReportDiscovery operations;
    discover(server);
    const char* const enable = Diag::ATTR_VALUE_PMS_STATE_ENABLED;
    const char* const disable = Diag::ATTR_VALUE_PMS_STATE_DISABLED;
    EXPECT_TRUE(perform(server, DEMO, new Operations::WriteSetPMSState(), {{Diag::ATTR_NAME_PMS_STATE, enable}}).IsSuccess());
    const Core::OperationReturn again =
        perform(server, DEMO, new Operations::WriteSetPMSState(), {{Diag::ATTR_NAME_PMS_STATE, enable}});
    EXPECT_FALSE(again.IsSuccess());
    EXPECT_EQ(Diag::ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED,
              again.GetAttributeString(Return::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_TRUE(perform(server, DEMO, new Operations::WriteSetPMSState(), {{Diag::ATTR_NAME_PMS_STATE, disable}}).IsSuccess());
    EXPECT_TRUE(perform(server, DEMO, new Operations::WriteSetPMSState(), {{Diag::ATTR_NAME_PMS_STATE, enable}}).IsSuccess());

    server.server().kernel().clearLog();
    const Core::OperationReturn recovered = perform(server, DEMO, new Operations::WriteRecoverCacheModule());
    EXPECT_TRUE(recovered.IsSuccess()) << DiscoveryTest::failureText(recovered);
    EXPECT_EQ((std::vector<std::string>{"270000000000C3000000"}), server.cdbs());
    EXPECT_EQ("", server.strictProblems());
}

// The workload figures of the solid-state drives: the SATA drive from its workload log, the SAS
// drive from its log page; a spinning SAS drive lists no such page and gets nothing.
TEST(DiagnosticLogsMachines, DemoSolidStateDrivesPublishTheirWorkload)
{
    DiscoveryServer server("demo");
    DiscoveryTest::ScopedReportDiscovery operations;
    discover(server);
    const struct {
        const char* drive;
        const char* hours;
        const char* utilization;
        const char* read;
        const char* written;
    } rows[] = {
        {",PD:4", "4380", "4.000000", "8760026280", "4380013140"},
        {",PD:6", "15000", "37.000000", "30000090000", "15000045000"},
        {",PD:0", "", "", "", ""},
    };
    for (const auto& row : rows) {
        const std::string key = DEMO + row.drive;
        EXPECT_TRUE(perform(server, key, new Operations::ReadPhysicalDriveExtInfo()).IsSuccess());
        const DevicePtr drive = server.find(key);
        ASSERT_TRUE(drive);
        EXPECT_EQ(row.hours, drive->GetAttributeString(Workload::ATTR_NAME_WLL_POWER_ON_HOURS)) << key;
        EXPECT_EQ(row.utilization, drive->GetAttributeString(Workload::ATTR_NAME_WLL_SSD_UTILIZATION)) << key;
        EXPECT_EQ(row.read, drive->GetAttributeString(Workload::ATTR_NAME_WLL_TOTAL_LBA_READ)) << key;
        EXPECT_EQ(row.written, drive->GetAttributeString(Workload::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN)) << key;
    }
    EXPECT_EQ("", server.strictProblems());
}

// The hostile controller: a crash dump said to be 256 MiB is refused before anything is read;
// a base-code log said to be longer than it is comes back at its stated size with zeros where
// the short chunk ended; a sample that ends inside its volume records and puts its drive records past its end gives what it holds.
TEST(DiagnosticLogsMachines, HostileRepliesStayInsideWhatWasReceived)
{
    DiscoveryServer server(DiscoveryTest::MachineOptions{"hostile", "", true});
    DiscoveryTest::ScopedReportDiscovery operations;
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::discoverDevices(server);
    DiscoveryTest::stageControllers(server);
    Core::DeviceFinder finder(server.root());
    finder.AddCriterion("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    const DevicePtr controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    ASSERT_TRUE(controller);
    const std::string HOSTILE = controller->GetKey();

    server.server().kernel().clearLog();
    const Core::OperationReturn dump = readLog(server, HOSTILE, Diag::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP);
    EXPECT_FALSE(dump.IsSuccess());
    EXPECT_FALSE(dump.HasAttribute(Diag::ATTR_NAME_DEBUG_LOG_SIZE));
    EXPECT_FALSE(dump.HasAttribute(Diag::ATTR_NAME_DEBUG_LOG_TEXT));
    EXPECT_EQ(1u, countStarting(server.cdbs(), "26"));

    const Core::OperationReturn base = readLog(server, HOSTILE, Diag::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG);
    ASSERT_TRUE(base.IsSuccess()) << DiscoveryTest::failureText(base);
    EXPECT_EQ("18432", base.GetAttributeString(Diag::ATTR_NAME_DEBUG_LOG_SIZE));
    const std::string text = base.GetAttributeString(Diag::ATTR_NAME_DEBUG_LOG_TEXT);
    ASSERT_EQ(18432u, text.size());
    EXPECT_EQ(std::string(18432 - 17000, '\0'), text.substr(17000));

    // Its presence map lies past the identify reply: no drive is present, none is read.
    server.server().kernel().clearLog();
    const Core::OperationReturn configuration = perform(server, HOSTILE, new Operations::ReadConfigurationData());
    ASSERT_TRUE(configuration.IsSuccess()) << DiscoveryTest::failureText(configuration);
    const auto structures = children(DiagnosticTest::diagnosticRoot(configuration));
    ASSERT_EQ(1u, structures.size());
    EXPECT_EQ(1u, server.cdbs().size());

    const Core::OperationReturn sample =
        perform(server, HOSTILE, new Operations::ReadPMSData(),
                {{Diag::ATTR_NAME_RESET_PMS_COUNTERS, Diag::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE},
                 {Diag::ATTR_NAME_PMS_DATA_TYPE, Diag::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES}});
    ASSERT_TRUE(sample.IsSuccess()) << DiscoveryTest::failureText(sample);
    const auto records = children(sampleTree(sample));
    EXPECT_EQ(0u, countOf(records, Diag::ATTR_NAME_PMS_PHYSICAL_DATA));
    for (const auto& record : records)
        EXPECT_TRUE(has(record.second, "ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_15")) << record.second;
}
