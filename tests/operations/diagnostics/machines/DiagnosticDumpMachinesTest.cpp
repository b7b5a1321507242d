#include "../DiagnosticTreeText.h"
#include "../../discovery/DeviceStaging.h"
#include "../../discovery/DiscoveryServer.h"
#include "../../discovery/StagedDiscovery.h"

#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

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

INSTANTIATE_TEST_SUITE_P(Machines, DiagnosticDumpGolden, testing::ValuesIn(GOLDEN_CASES),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.machine); });
