#include "../DiagnosticTreeText.h"
#include "../../discovery/DeviceStaging.h"
#include "../../discovery/DiscoveryServer.h"
#include "../../discovery/SEPProducts.h"

#include "core/OperationRegistrations.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/StorageMod.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/diagnostics/DiagnosticRegistrations.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// The SEP's diagnostic visit on demo's SEP, told to be another enclosure product where a case
// needs it: the chip revision that its information read decodes shows as the hardware revision.

using DiscoveryTest::DiscoveryServer;

namespace {

const std::string& SEP = DiscoveryTest::DEMO_SEP;
const char* const CHIP_CARD = DiscoveryTest::SEP_CHIP_CARD;
const char* const RECORD_ENCLOSURE = DiscoveryTest::SEP_RECORD_ENCLOSURE;
using DiscoveryTest::sepReadBuffer;

// The revision member as the tree shows it: a character array of the text's length.
std::string revisionMember(const std::string& text)
{
    return "ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"cASICRevision\", ATTR_NAME_SIZE=u32:" + std::to_string(text.size()) +
           ", ATTR_NAME_TYPE=c\"char []\", ATTR_NAME_VALUE=\"" + text + "\"\n";
}

// Demo with its SEP made the product: the SEP's operations are chosen by it at discovery.
std::string machineOfProduct(const std::string& product)
{
    std::ifstream demo(std::string(QV_TEST_DATA_DIR) + "/machines/demo.json");
    nlohmann::json machine = nlohmann::json::parse(demo);
    machine["controllers"][0]["enclosures"][0]["sep"]["product"] = product;
    const std::string path = testing::TempDir() + "sep-visit-machine.json";
    std::ofstream(path) << machine.dump(2);
    return path;
}

struct RevisionCase {
    const char* name;
    const char* product;
    bool readTwice; // a first visit leaves its revision on the SEP before the arranged second
    std::function<void(DiscoveryServer&)> arrange;
    const char* revision; // nullptr: no hardware revisions node
};

} // namespace

TEST(SEPVisit, HardwareRevisionFollowsTheDriveStatusOnlyWhenTheInformationReadDecodesOne)
{
    using namespace Emu::FaultActions;
    const RevisionCase cases[] = {
        {"revision byte 1", CHIP_CARD, false, [](DiscoveryServer&) {}, "Rev B"},
        {"revision byte 25", CHIP_CARD, false,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(patch(20, {0, 0, 0, 25})); },
         "Rev Z"},
        {"revision past the letters", CHIP_CARD, false,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(patch(20, {0, 0, 0, 26})); },
         nullptr},
        {"records instead of a revision", RECORD_ENCLOSURE, false, [](DiscoveryServer&) {}, nullptr},
        // A failed read hides the revision an earlier visit left on the SEP.
        {"unexpected descriptor after a good read", CHIP_CARD, true,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(patch(12, {0x12})); }, nullptr},
        {"failed read after a good read", CHIP_CARD, true,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(commandStatus(4)); }, nullptr},
    };
    for (const RevisionCase& c : cases) {
        DiscoveryServer server(DiscoveryTest::MachineOptions{machineOfProduct(c.product), "", false});
        ASSERT_TRUE(server.started()) << server.error();
        DiscoveryTest::ScopedReportDiscovery operations;
        registerDiagnosticOperations();
        enableOperation(Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP,
                        Interface::DiagnosticMod::SEP::OPERATION_READ_SEP_INFO);
        DiscoveryTest::discoverDevices(server);
        Common::shared_ptr<Core::Device> sep = server.find(SEP);
        ASSERT_TRUE(sep) << c.name;
        const Common::shared_ptr<Core::DeviceOperation> visit(new Operations::ReadDeviceDiagnosticInfo);
        if (c.readTwice)
            sep->PerformOperation(visit);
        c.arrange(server);
        const Core::OperationReturn result = sep->PerformOperation(visit);
        EXPECT_TRUE(result.IsSuccess()) << c.name;
        const std::string text = DiagnosticTest::treeText(DiagnosticTest::diagnosticRoot(result));
        const std::string::size_type status = text.find("c\"PHYSICAL_DRIVE_STATUS\"");
        const std::string::size_type revisions = text.find("c\"HARDWARE_REVISIONS\"");
        EXPECT_NE(std::string::npos, status) << c.name << "\n" << text;
        if (c.revision == nullptr) {
            EXPECT_EQ(std::string::npos, revisions) << c.name << "\n" << text;
            continue;
        }
        EXPECT_LT(status, revisions) << c.name << "\n" << text;
        EXPECT_NE(std::string::npos, text.find(revisionMember(c.revision), revisions)) << c.name << "\n" << text;
    }
}
