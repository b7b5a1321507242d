#include "../DiagnosticTreeText.h"
#include "../../discovery/DeviceStaging.h"
#include "../../discovery/DiscoveryServer.h"
#include "../../discovery/StagedDiscovery.h"

#include "commands/BmicCommand.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The diagnostic-information operation on every device of the bundled machines, after their
// whole discovery (devices, enclosures, arrays and logical drives): the trees it returns,
// compared with golden trees reviewed against the machine files and the dumps' rules.

using DiscoveryTest::DiscoveryServer;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Every device below the root by key, so that the text does not depend on discovery order.
void collect(const DevicePtr& device, std::map<std::string, DevicePtr>& devices)
{
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child) {
        devices[(*child)->GetKey()] = *child;
        collect(*child, devices);
    }
}

// The trees of every device the operation serves, each under a line with the device's key.
std::string dumpAll(DiscoveryServer& server)
{
    std::map<std::string, DevicePtr> devices;
    collect(server.root(), devices);
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::ReadDeviceDiagnosticInfo);
    std::string text;
    for (const auto& device : devices) {
        const Core::OperationReturn result = device.second->PerformOperation(operation);
        const Common::shared_ptr<Core::AttributeComposite> root = DiagnosticTest::diagnosticRoot(result);
        if (!root)
            continue;
        EXPECT_TRUE(result.IsSuccess()) << device.first;
        text += "== " + device.first + "\n" + DiagnosticTest::treeText(root);
    }
    return text;
}

struct GoldenCase {
    const char* machine;
    const char* golden;
};

const GoldenCase GOLDEN_CASES[] = {
    {"demo", "../diagnostic-trees/demo.txt"},
    {"mixed", "../diagnostic-trees/mixed.txt"},
};

class DiagnosticDumpGolden : public testing::TestWithParam<GoldenCase> {};

} // namespace

TEST_P(DiagnosticDumpGolden, TreesMatchTheReviewedGolden)
{
    const GoldenCase& c = GetParam();
    DiscoveryServer server(c.machine);
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    EXPECT_EQ("", DiscoveryTest::stageControllers(server));
    const std::string text = dumpAll(server);
    EXPECT_EQ("", server.strictProblems());
    EXPECT_EQ("", DiscoveryTest::compareWithGolden(c.golden, text));
}

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// Every device of a kind below the root.
std::vector<DevicePtr> devicesOfKind(DiscoveryServer& server, const char* kind)
{
    std::map<std::string, DevicePtr> devices;
    collect(server.root(), devices);
    std::vector<DevicePtr> found;
    for (const auto& device : devices)
        if (device.second->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE) == kind)
            found.push_back(device.second);
    return found;
}

// A controller as its largest possible configuration would show it: every count at its top,
// every command carried by the controller itself.
class WidestController : public BMICDevice {
public:
    explicit WidestController(BMICDevice& controller) : m_controller(controller) {}
    std::uint16_t getMaxLogicalDevices() override { return 0xFFFF; }
    std::uint16_t getMaxPhysicalDevices() override { return 0xFFFF; }
    bool sendBMIC(BmicCommand& command) override { return m_controller.sendBMIC(command); }
    std::uint32_t getTransferSize(const unsigned char& opcode) override { return m_controller.getTransferSize(opcode); }
    void setTransferSize(const unsigned char& opcode, const std::uint32_t& size) override
    {
        m_controller.setTransferSize(opcode, size);
    }

private:
    BMICDevice& m_controller;
};

} // namespace

// The hostile machine's replies carry offsets, counts and lengths past their buffers for every
// dumper: the dumps run clean under the sanitizers, and what the replies cannot hold is absent.
TEST(DiagnosticDumpHostile, RepliesPastTheirBuffersLeaveTheirMembersOut)
{
    DiscoveryServer server(DiscoveryTest::MachineOptions{"hostile", "", true});
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    DiscoveryTest::discoverDevices(server);
    const std::vector<DevicePtr> controllers = devicesOfKind(server, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    ASSERT_FALSE(controllers.empty());
    for (const DevicePtr& controller : controllers)
        for (const char* attribute : {"ATTR_NAME_DRIVE_ERASE_SUPPORTED", "ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED",
                                      "ATTR_NAME_POWER_MODE_SUPPORTED"})
            controller->SetAttribute(Core::Attribute(
                attribute, Core::AttributeValue("ATTR_VALUE_" + std::string(attribute + 10) + "_TRUE")));
    const std::string text = dumpAll(server);
    for (const char* absent : {"bExtendedTransformationCapabilityStatus", "bExtendedCacheDisabledMap",
                               "wPhysicalDriveEraseState", "qwExtendedCurrentBlock", "bExtendedMaintenanceFlags",
                               "pbModuleCount"})
        EXPECT_EQ(std::string::npos, text.find(absent)) << absent;
    for (const char* present : {"SENSE_EXPANSION_ABILITY", "ERASE_STATE", "CACHE_CONFIG_STATUS", "SURFACE_STATUS",
                                "MAINTENANCE_OPERATION", "GET_POWER_MODE", "VPD_PAGE_83", "MODE_SENSE_10",
                                "wMNPDelay"}) // the MNP status once the controller is ready
        EXPECT_NE(std::string::npos, text.find(present)) << present;

    // The same replies for a controller of every count at its top: only arrays held whole appear.
    BMICDevice& controller = dynamic_cast<BMICDevice&>(*controllers[0]);
    WidestController widest(controller);
    Common::shared_ptr<Core::AttributeComposite> root(new Core::AttributeComposite("ATTR_NAME_DIAGNOSTIC_DATA", Core::AttributeValue(Core::AttributeMap())));
    CompoundValueList drives(false);
    drives.add("0");
    drives.add("65534");
    using Operations::ReadDeviceDiagnosticInfo;
    ReadDeviceDiagnosticInfo::dumpSenseExpansionAbility(widest, root, drives);
    ReadDeviceDiagnosticInfo::dumpEraseState(widest, root);
    ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(widest, root);
    ReadDeviceDiagnosticInfo::dumpSurfaceStatus(widest, root);
    ReadDeviceDiagnosticInfo::dumpMaintenanceOperation(widest, root);
    const unsigned char high = 0, low = 10;
    ReadDeviceDiagnosticInfo::dumpSenseBusParameters(widest, root, high, low);
    const std::string widestText = DiagnosticTest::treeText(root);
    for (const char* absent : {"bExtendedTransformationCapabilityStatus", "bExtendedCacheDisabledMap",
                               "wPhysicalDriveEraseState", "wLogicalDriveEraseState", "wExtendedSurfaceAnalysisStatus",
                               "dwExtendedSurfaceAnalysisPassTime", "qwExtendedInconsistentBlock", "qwExtendedCurrentBlock",
                               "bExtendedMaintenanceFlags", "pbModuleCount"})
        EXPECT_EQ(std::string::npos, widestText.find(absent)) << absent;
}

// Every enclosure processor of the bundled machines answers both enclosure pages that the
// sub-component versions of the page-reporting family are read from.
TEST_P(DiagnosticDumpGolden, EveryProcessorAnswersTheEnclosurePages)
{
    DiscoveryServer server(GetParam().machine);
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    const std::vector<DevicePtr> seps = devicesOfKind(server, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP);
    EXPECT_FALSE(seps.empty());
    for (const DevicePtr& sep : seps) {
        Common::shared_ptr<Core::AttributeComposite> root(
            new Core::AttributeComposite("ATTR_NAME_DIAGNOSTIC_DATA", Core::AttributeValue(Core::AttributeMap())));
        Operations::ReadDeviceDiagnosticInfo::dumpSubcomponentVersions2(dynamic_cast<SCSIDevice&>(*sep), root);
        const std::string text = DiagnosticTest::treeText(root);
        EXPECT_EQ(std::string::npos, text.find("ATTR_NAME_ERROR")) << sep->GetKey() << "\n" << text;
        EXPECT_NE(std::string::npos, text.find("\"SEP\"")) << sep->GetKey();
    }
    EXPECT_EQ("", server.strictProblems());
}

// A controller's information and its dump read the licence-key status byte alike: support and
// stored keys in both or in neither, and a full key store only where every record is used.
TEST_P(DiagnosticDumpGolden, LicenceKeyStatusAgreesWithTheControllerInformation)
{
    DiscoveryServer server(GetParam().machine);
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    const std::vector<DevicePtr> controllers = devicesOfKind(server, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    ASSERT_FALSE(controllers.empty());
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::ReadDeviceDiagnosticInfo);
    bool someSupport = false;
    for (const DevicePtr& controller : controllers) {
        const std::string text =
            DiagnosticTest::treeText(DiagnosticTest::diagnosticRoot(controller->PerformOperation(operation)));
        const bool supported = controller->HasAttributeValue(AC::ATTR_NAME_LICENSE_KEYS_SUPPORTED,
                                                             AC::ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE);
        const bool stored =
            controller->GetAttributeString(AC::ATTR_NAME_LICENSE_KEYS_ENABLED) == "ATTR_VALUE_LICENSE_KEYS_ENABLED_TRUE";
        someSupport = someSupport || supported;
        const std::string& key = controller->GetKey();
        EXPECT_EQ(supported, text.find("LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_TRUE") != std::string::npos) << key;
        EXPECT_EQ(supported, text.find("\"KEY_RECORDS\"") != std::string::npos) << key;
        EXPECT_EQ(stored, text.find("LICENSE_KEY_STATUS_ONE_OR_MORE_KEYS_STORED") != std::string::npos) << key;
        // No bundled controller holds eight keys.
        EXPECT_EQ(std::string::npos, text.find("LICENSE_KEY_STATUS_MAXIMUM_NUMBER_OF_KEYS_REACHED")) << key;
    }
    EXPECT_TRUE(someSupport);
}

// Every cache module's dump and the controller information give one number of blocks for its
// size: demo's counts it in MiB by its machine file's shift, the others by the size they hold.
TEST_P(DiagnosticDumpGolden, CacheSizeIsTheControllerInformations)
{
    DiscoveryServer server(GetParam().machine);
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    unsigned modules = 0;
    for (const DevicePtr& controller : devicesOfKind(server, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        EXPECT_TRUE(controller
                        ->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadArrayControllerInfo))
                        .IsSuccess());
        const std::string information = controller->GetAttributeString(AC::ATTR_NAME_CACHE_SIZE_TOTAL);
        if (information.empty() || information == "0")
            continue;
        ++modules;
        const Core::OperationReturn result =
            controller->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadDeviceDiagnosticInfo));
        const std::string text = DiagnosticTest::treeText(DiagnosticTest::diagnosticRoot(result));
        EXPECT_NE(std::string::npos, text.find("(ATTR_NAME_CACHE_SIZE_TOTAL, \"" + information +
                                               "\"), ATTR_NAME_NAME=c\"wTotalMemorySize\""))
            << controller->GetKey() << " " << information;
    }
    EXPECT_LT(0u, modules);
}

// Demo's 2 GiB module, in blocks of 512 bytes.
TEST(DiagnosticDumpMachines, DemosCacheModuleHoldsTwoGiB)
{
    DiscoveryServer server("demo");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    EXPECT_EQ("", DiscoveryTest::discoverDevices(server));
    const DevicePtr controller = server.find("AC:1825904017");
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller
                    ->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadArrayControllerInfo))
                    .IsSuccess());
    EXPECT_EQ("4194304", controller->GetAttributeString(AC::ATTR_NAME_CACHE_SIZE_TOTAL));
}

INSTANTIATE_TEST_SUITE_P(Machines, DiagnosticDumpGolden, testing::ValuesIn(GOLDEN_CASES),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.machine); });
