/*
 * Checks ReadSEPInfo against a running demo discovery server. For each case it rediscovers the
 * devices, finds the demo SEP, gives it a product ID, arranges faults on the SEP read-buffer
 * command and runs the operation through the device. Result attributes, texts published on the SEP
 * and names that must be absent are each checked, so a case states both what a read yields and
 * what it leaves out. A second test checks the filter, which admits only the chip-card and
 * record-enclosure products of the two cases.
 */
#include "DeviceStaging.h"
#include "DiscoveryServer.h"
#include "SEPProducts.h"

#include "core/FilterReturn.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/discovery/ReadSEPInfo.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

// The SEP information read on demo's SEP, told to be another product where a case needs it:
// the expander chip revision of an expander card, the sub-component records of an enclosure.

using DiscoveryTest::DiscoveryServer;

namespace {

const std::string& SEP = DiscoveryTest::DEMO_SEP;
const char* const CHIP_CARD = DiscoveryTest::SEP_CHIP_CARD;
const char* const RECORD_ENCLOSURE = DiscoveryTest::SEP_RECORD_ENCLOSURE;
using DiscoveryTest::sepReadBuffer;

// One case: result lists the result attributes to check, published the SEP texts expected
// afterwards, and absent the names the SEP must not hold.
struct InfoCase {
    const char* name;
    const char* product;
    std::function<void(DiscoveryServer&)> arrange;
    std::map<std::string, std::string> result;    // attributes of the result besides none
    std::map<std::string, std::string> published;  // attributes expected on the SEP
    std::vector<std::string> absent;
};

std::vector<InfoCase> infoCases()
{
    using namespace Emu::FaultActions;
    const char* success = "ATTR_VALUE_STATUS_SUCCESS";
    // A patch of 0 at offset 20 gives Rev A, so 25 would be Z and 0x1A, which is 26, is the first
    // number past the letters. The EIO fault is expected to show as low-level status 5, EIO's
    // value. A failed records read still reports success.
    return {
        {"chip revision", CHIP_CARD, [](DiscoveryServer&) {},
         {{"ATTR_NAME_STATUS", success}}, {{"ATTR_NAME_ASIC_REVISION", "Rev B"}}, {}},
        {"chip revision 0", CHIP_CARD,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(patch(20, {0, 0, 0, 0})); },
         {{"ATTR_NAME_STATUS", success}}, {{"ATTR_NAME_ASIC_REVISION", "Rev A"}}, {}},
        // A revision number past Z names no letter.
        {"chip revision past the letters", CHIP_CARD,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(patch(20, {0, 0, 0, 0x1A})); },
         {{"ATTR_NAME_STATUS", success}}, {}, {"ATTR_NAME_ASIC_REVISION"}},
        {"unexpected descriptor", CHIP_CARD,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(patch(12, {0x12})); },
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILURE"},
          {"ATTR_NAME_OPERATION_FAILURE_REASON", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID"}},
         {}, {"ATTR_NAME_ASIC_REVISION"}},
        {"chip revision not read", CHIP_CARD,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(errnoValue(EIO)); },
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_COMMUNICATION_ERROR"}, {"ATTR_NAME_LOW_LEVEL_STATUS", "5"}}, {},
         {"ATTR_NAME_ASIC_REVISION"}},
        {"records", RECORD_ENCLOSURE, [](DiscoveryServer&) {}, {{"ATTR_NAME_STATUS", success}},
         {{"ATTR_NAME_IO_MODULE_SERIAL_NUMBER", "QVS0DEMO0001"},
          {"ATTR_NAME_IO_MODULE_BOARD_SERIAL_NUMBER", "QVS0DEMO0001IO"},
          {"ATTR_NAME_IO_MODULE_PART_NUMBER", "QVE-IOM-01"},
          {"ATTR_NAME_BACKPLANE_1_BOARD_SERIAL_NUMBER", "QVS0DEMO0001BP"},
          {"ATTR_NAME_BACKPLANE_1_PART_NUMBER", "QVE-BPL-01"}},
         {}},
        // The records cannot be read: nothing is published and the read still succeeds.
        {"records not read", RECORD_ENCLOSURE,
         [](DiscoveryServer& s) { s.server().faults().on(sepReadBuffer()).always().then(commandStatus(4)); },
         {{"ATTR_NAME_STATUS", success}}, {},
         {"ATTR_NAME_IO_MODULE_SERIAL_NUMBER", "ATTR_NAME_BACKPLANE_1_PART_NUMBER"}},
    };
}

} // namespace

TEST(ReadSEPInfo, ChipRevisionOrSubcomponentRecordsByProduct)
{
    for (const InfoCase& c : infoCases()) {
        // A fresh server for each case, so faults arranged by one case never reach the next.
        DiscoveryServer server("demo");
        ASSERT_TRUE(server.started()) << server.error();
        DiscoveryTest::ScopedReportDiscovery operations;
        DiscoveryTest::discoverDevices(server);
        Common::shared_ptr<Core::Device> sep = server.find(SEP);
        ASSERT_TRUE(sep) << c.name;
        // The product ID is set after discovery and decides the path: the chip revision for the
        // card, the sub-component records for the enclosure.
        sep->SetAttribute(Core::Attribute("ATTR_NAME_PRODUCT_ID", c.product));
        // Faults are arranged after discovery, so only reads from here on meet them.
        c.arrange(server);
        Common::shared_ptr<Core::DeviceOperation> read(new Operations::ReadSEPInfo());
        // The filter must admit every case, the failing ones included, so any failure below comes
        // from the read itself.
        EXPECT_TRUE(read->pFilterImpl()->apply(sep).available) << c.name;
        const Core::OperationReturn result = sep->PerformOperation(read);
        for (const auto& expected : c.result)
            EXPECT_EQ(expected.second, result.GetAttributeString(expected.first)) << c.name << ": " << expected.first;
        for (const auto& expected : c.published)
            EXPECT_EQ(expected.second, sep->GetAttributeString(expected.first)) << c.name << ": " << expected.first;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(sep->HasAttribute(name)) << c.name << ": " << name;
    }
}

TEST(ReadSEPInfo, OtherProductsAreNotApplicable)
{
    DiscoveryServer server("demo");
    ASSERT_TRUE(server.started()) << server.error();
    DiscoveryTest::ScopedReportDiscovery operations;
    DiscoveryTest::discoverDevices(server);
    Common::shared_ptr<Core::Device> sep = server.find(SEP);
    ASSERT_TRUE(sep);
    Common::shared_ptr<Core::Filter> filter = Operations::ReadSEPInfo().pFilterImpl();
    const Core::FilterReturn refused = filter->apply(sep); // demo's own product has no such records
    EXPECT_FALSE(refused.available);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", refused.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON"));
    // An expander card text of the alias table, trimmed, is no alias.
    sep->SetAttribute(Core::Attribute("ATTR_NAME_PRODUCT_ID", "QVX-24i Card"));
    EXPECT_FALSE(filter->apply(sep).available);
    // Setting the listed product text again admits the same SEP, so only its product text decided
    // the refusals.
    sep->SetAttribute(Core::Attribute("ATTR_NAME_PRODUCT_ID", CHIP_CARD));
    EXPECT_TRUE(filter->apply(sep).available);
}
