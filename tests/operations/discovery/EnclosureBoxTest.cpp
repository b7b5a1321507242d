/*
 * Checks how the bus-parameters reply of one enclosure box is read into box statuses, path
 * records, serial numbers, identifiers, backplane PIC attributes and connector names. Each test
 * loads a named reply through BusFixture and passes the decoded structure to one Operations
 * function. It then compares plain texts, so the attribute names and values expected below are
 * what those functions must keep producing. Tests that publish build a bare enclosure with
 * newEnclosure and read back what was set. Tests that depend on a controller capability set that
 * attribute on the same device first, because the functions read it from the device they are
 * given.
 */
#include "ReplyFixtures.h"

#include "core/Attribute.h"
#include "operations/discovery/BusEnclosure.h"
#include "operations/discovery/ConnectorPort.h"
#include "operations/MultiDomainPaths.h"
#include "schema/StorageEnclosure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the bus parameters of one enclosure box say of it, decoded from hand-written replies.

using DiscoveryTest::ReplyFixture;
using Operations::BoxStatus;

namespace {

// Fixture group that every reply in this file is loaded from; the second fixture argument picks
// the reply within that group.
const char* const BUS = "bus-parameters";

typedef ReplyFixture<_SENSE_BUS_PARAMETERS> BusFixture;

// Expected attribute values. In the cases below, a reply with no fan or temperature alarm yields
// empty fan and temperature texts, while the power supply is still named, as not redundant.
const std::string FAN_OK = "ATTR_VALUE_FAN_STATUS_OK", FAN_DEGRADED = "ATTR_VALUE_FAN_STATUS_DEGRADED",
                  FAN_FAILED = "ATTR_VALUE_FAN_STATUS_FAILURE";
const std::string POWER_NONE = "ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT",
                  POWER_OK = "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT",
                  POWER_DEGRADED = "ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED";
const std::string WARM = "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION",
                  HOT = "ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION", COOL = "ATTR_VALUE_TEMPERATURE_STATUS_OK";
const std::string OK = "ATTR_VALUE_STATUS_OK", DEGRADED = "ATTR_VALUE_STATUS_DEGRADED",
                  CRITICAL = "ATTR_VALUE_STATUS_CRITICAL";

// One alarm-decoding case: the reply to load, the three statuses boxStatus must return, and the
// overall value overallStatus must derive from them.
struct AlarmCase {
    const char* fixture;
    BoxStatus status;
    std::string overall;
};

// A device to publish on that holds nothing else.
Common::shared_ptr<Core::Device> newEnclosure()
{
    return Common::shared_ptr<Core::Device>(new Schema::StorageEnclosure(1, "", "E", 0));
}

// Returns the first record of a path list, or an empty map when the value is not a list, the list
// is empty, or its first element is not a map.
Core::AttributeMap firstRecord(const Core::AttributeValue& list)
{
    const Common::list<Core::AttributeValue>* records = list.GetAs<Common::list<Core::AttributeValue>>();
    if (records == nullptr || records->empty() || records->begin()->GetAs<Core::AttributeMap>() == nullptr)
        return Core::AttributeMap();
    return *records->begin()->GetAs<Core::AttributeMap>();
}

} // namespace

TEST(EnclosureBox, AlarmBitsGiveTheStatusesAndTheMostSeriousOverall)
{
    // The overall value follows the worst single status. Any degraded entry gives DEGRADED, and a
    // failed fan or critical temperature gives CRITICAL even beside a mere warning. A power supply
    // that is not redundant leaves the overall OK on its own, as alarm-none shows.
    const AlarmCase cases[] = {
        {"alarm-none", {"", POWER_NONE, ""}, OK},
        {"fan-degraded", {FAN_DEGRADED, POWER_NONE, ""}, DEGRADED},
        {"temperature-warning", {"", POWER_NONE, WARM}, DEGRADED},
        {"fan-failed-temperature-warning", {FAN_FAILED, POWER_NONE, WARM}, CRITICAL},
        {"power-degraded", {"", POWER_DEGRADED, ""}, DEGRADED},
        {"temperature-critical-power-ok", {"", POWER_OK, HOT}, CRITICAL},
    };
    for (const AlarmCase& c : cases) {
        const BusFixture reply(BUS, c.fixture);
        const BoxStatus status = Operations::boxStatus(reply.get());
        EXPECT_EQ(c.status.fan, status.fan) << c.fixture;
        EXPECT_EQ(c.status.powerSupply, status.powerSupply) << c.fixture;
        EXPECT_EQ(c.status.temperature, status.temperature) << c.fixture;
        EXPECT_EQ(c.overall, Operations::overallStatus(status)) << c.fixture;
    }
}

// A second box of one enclosure must not hide a failure the first reported, nor the other way.
TEST(EnclosureBox, MergingTwoBoxesKeepsTheWorseOfEachStatus)
{
    struct MergeCase {
        BoxStatus held, found, merged;
        std::string overall;
    };
    // Each case gives the status already held, the one just found, and the expected merge field by
    // field. Rows three and four show an empty text losing to any named status whichever side it
    // is on, and row one shows POWER_DEGRADED beating POWER_OK.
    const MergeCase cases[] = {
        {{FAN_OK, POWER_OK, COOL}, {FAN_FAILED, POWER_DEGRADED, HOT}, {FAN_FAILED, POWER_DEGRADED, HOT}, CRITICAL},
        {{FAN_FAILED, POWER_OK, COOL}, {FAN_OK, POWER_OK, COOL}, {FAN_FAILED, POWER_OK, COOL}, CRITICAL},
        {{"", POWER_NONE, ""}, {FAN_DEGRADED, POWER_OK, WARM}, {FAN_DEGRADED, POWER_OK, WARM}, DEGRADED},
        {{FAN_DEGRADED, POWER_DEGRADED, WARM}, {"", POWER_NONE, ""}, {FAN_DEGRADED, POWER_DEGRADED, WARM}, DEGRADED},
        // A degraded fan and a critical temperature: critical, whichever box said what.
        {{FAN_DEGRADED, POWER_OK, COOL}, {FAN_OK, POWER_OK, HOT}, {FAN_DEGRADED, POWER_OK, HOT}, CRITICAL},
        {{"", POWER_NONE, ""}, {"", POWER_NONE, ""}, {"", POWER_NONE, ""}, OK},
    };
    for (const MergeCase& c : cases) {
        const BoxStatus merged = Operations::worseStatus(c.held, c.found);
        EXPECT_EQ(c.merged.fan, merged.fan) << c.held.fan << " + " << c.found.fan;
        EXPECT_EQ(c.merged.powerSupply, merged.powerSupply) << c.held.powerSupply << " + " << c.found.powerSupply;
        EXPECT_EQ(c.merged.temperature, merged.temperature) << c.held.temperature << " + " << c.found.temperature;
        EXPECT_EQ(c.overall, Operations::overallStatus(merged));
    }
}

TEST(EnclosureBox, MultiDomainStatusNeedsANamedPath)
{
    // Pairs of fixture and expected multi-domain text. paths-none-cabling yields an empty text
    // while path-single-cabling yields the cabling value, so the cabling value is reported only
    // alongside a named path.
    const std::pair<const char*, std::string> cases[] = {
        {"paths-one-failed", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
        {"path-single", "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"},
        {"path-single-cabling", "ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED"},
        {"paths-none-cabling", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Operations::multiDomainStatus(BusFixture(BUS, c.first).get())) << c.first;
}

TEST(EnclosureBox, PathRecordsTellPortBoxFailureAndWhichIsActive)
{
    const BusFixture reply(BUS, "paths-one-failed");
    const Operations::PathTable table = Operations::pathTableOf(reply.get());
    // The form {true, nullptr} keeps the whole port field and adds no bay, as the single-path
    // check further down confirms.
    const Core::AttributeValue list = Operations::pathList(table, Operations::PathRecordForm{true, nullptr});
    const Common::list<Core::AttributeValue>* records = list.GetAs<Common::list<Core::AttributeValue>>();
    ASSERT_NE(nullptr, records);
    // Each record is flattened to a map from attribute name to text, so the whole list, order
    // included, can be compared in one expectation.
    std::vector<std::map<std::string, std::string>> texts;
    for (const Core::AttributeValue& record : *records) {
        const Core::AttributeMap* map = record.GetAs<Core::AttributeMap>();
        ASSERT_NE(nullptr, map);
        std::map<std::string, std::string> entry;
        for (Core::AttributeMap::const_iterator it = map->begin(); it != map->end(); ++it)
            entry[it->first] = it->second.GetText();
        texts.push_back(entry);
    }
    // Records come in table order. The working path reports OK and active TRUE, the failed one
    // PATH_FAILURE and active FALSE, and the box number appears as decimal text.
    const std::vector<std::map<std::string, std::string>> expected = {
        {{"ATTR_NAME_PORT", "1E"}, {"ATTR_NAME_BOX", "3"},
         {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"},
         {"ATTR_NAME_IS_PATH_ACTIVE", "ATTR_VALUE_IS_PATH_ACTIVE_TRUE"}},
        {{"ATTR_NAME_PORT", "2E"}, {"ATTR_NAME_BOX", "4"},
         {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
         {"ATTR_NAME_IS_PATH_ACTIVE", "ATTR_VALUE_IS_PATH_ACTIVE_FALSE"}},
    };
    EXPECT_EQ(expected, texts);

    // An enclosure's record keeps both bytes of the port field; a tape's ends at the NUL and
    // carries the bay.
    const Operations::PathTable single = Operations::pathTableOf(BusFixture(BUS, "path-single").get());
    const Core::AttributeMap whole = firstRecord(Operations::pathList(single, {true, nullptr}));
    // The port text is two bytes long with a NUL second, because the whole form does not stop at
    // the terminator.
    EXPECT_EQ(std::string("5\0", 2), whole.find("ATTR_NAME_PORT")->second.GetText());
    EXPECT_EQ(whole.end(), whole.find("ATTR_NAME_BAY"));
    const Core::AttributeMap cut = firstRecord(Operations::pathList(single, {false, "4"}));
    EXPECT_EQ("5", cut.find("ATTR_NAME_PORT")->second.GetText());
    EXPECT_EQ("4", cut.find("ATTR_NAME_BAY")->second.GetText());
    // pathCount is taken from the table itself, so it needs no record form.
    EXPECT_EQ(1u, Operations::pathCount(single));
}

// A path number of 8 or more names no path: it is never used as a shift or an index.
TEST(EnclosureBox, ActivePathBeyondTheTableNamesNoPath)
{
    // In this reply the active path number lies outside the table, so no active path is reported
    // even with multi-path support set.
    const BusFixture reply(BUS, "paths-active-beyond-table");
    const Operations::PathTable table = Operations::pathTableOf(reply.get());
    Common::shared_ptr<Core::Device> controller = newEnclosure();
    controller->SetAttribute(Core::Attribute("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"));
    EXPECT_FALSE(Operations::activePath(*controller, table).present);

    // A copy with active set to 1 points inside the table, and the expectations show that its port
    // and box are taken from that entry.
    Operations::PathTable second = table;
    second.active = 1;
    const Operations::ActivePath active = Operations::activePath(*controller, second);
    EXPECT_TRUE(active.present);
    EXPECT_EQ("2I", active.port);
    EXPECT_EQ(2u, active.box);
    // Support is read from the device on each call, so clearing it afterwards hides the same valid
    // path.
    controller->SetAttribute(Core::Attribute("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_FALSE"));
    EXPECT_FALSE(Operations::activePath(*controller, second).present);
}

TEST(EnclosureBox, SerialNumberAndIdentifier)
{
    // The serial number comes back as the reply holds it, and a blank serial keeps its eight
    // spaces rather than being trimmed.
    EXPECT_EQ("QVE0123456789ABCDEFGHIJK", Operations::chassisSerialNumber(BusFixture(BUS, "serial-forty").get()));
    const std::string blanks = Operations::chassisSerialNumber(BusFixture(BUS, "serial-blank").get());
    EXPECT_EQ(std::string(8, ' '), blanks);
    // With a blank serial the identifier falls back on the second argument followed by both
    // numbers in decimal, giving AC:77, then 3, then 0. A non-blank serial is trimmed and replaces
    // that text, so ABC123 with 2 and 0 gives ABC12320.
    EXPECT_EQ("AC:77" "3" "0", Operations::enclosureIdentifier(blanks, "AC:77", 3, 0));
    EXPECT_EQ("ABC12320", Operations::enclosureIdentifier(" ABC123 ", "AC:77", 2, 0));
    // Serial numbers and bus digits can run together.
    EXPECT_EQ(Operations::enclosureIdentifier("X1", "", 0, 0), Operations::enclosureIdentifier("X", "", 10, 0));
}

TEST(EnclosureBox, BackplanePICOnlyAmongTheSixteenTypeEntries)
{
    Common::shared_ptr<Core::Device> withPic = newEnclosure();
    // This reply carries a PIC entry among the type entries searched, so presence is TRUE and the
    // versions, bootloader flag and product name are published as text.
    Operations::publishBackplanePICInfo(*withPic, BusFixture(BUS, "backplane-pic").get());
    OperationsTest::AttributeTexts texts = DiscoveryTest::publishedTexts(*withPic);
    EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE", texts["ATTR_NAME_BACKPLANE_PIC_PRESENT"]);
    EXPECT_EQ("3", texts["ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION"]);
    EXPECT_EQ("1", texts["ATTR_NAME_BACKPLANE_PIC_BOOTLOADER_FW_VERSION"]);
    EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_IN_BOOTLOADER_TRUE", texts["ATTR_NAME_BACKPLANE_PIC_IN_BOOTLOADER"]);
    EXPECT_EQ("QVBP-PIC 8", texts["ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME"]);

    Common::shared_ptr<Core::Device> without = newEnclosure();
    // Here the PIC entry lies past the sixteen entries searched, so presence is published as FALSE
    // and none of the detail attributes are set.
    Operations::publishBackplanePICInfo(*without, BusFixture(BUS, "backplane-pic-past-sixteen").get());
    texts = DiscoveryTest::publishedTexts(*without);
    EXPECT_EQ("ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE", texts["ATTR_NAME_BACKPLANE_PIC_PRESENT"]);
    EXPECT_EQ(0u, texts.count("ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION"));
}

TEST(EnclosureBox, PortTextPrefersALongNameThatIsNotBlank)
{
    Common::shared_ptr<Core::Device> controller = newEnclosure();
    // With long names supported, a long name that is not blank wins and a blank one falls back to
    // the physical port. So the ports reply gives 1E and ports-long gives Connector 1E.
    controller->SetAttribute(
        Core::Attribute("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE"));
    const BusFixture blank(BUS, "ports"), named(BUS, "ports-long");
    EXPECT_EQ("1E", Operations::connectorPortText(*controller, blank.get().bLongConnectorName, blank.get().sPhysicalPort));
    EXPECT_EQ("Connector 1E",
              Operations::connectorPortText(*controller, named.get().bLongConnectorName, named.get().sPhysicalPort));
    // Once long names are unsupported, the named reply yields an empty text rather than its
    // physical port.
    controller->SetAttribute(
        Core::Attribute("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_FALSE"));
    EXPECT_EQ("", Operations::connectorPortText(*controller, named.get().bLongConnectorName, named.get().sPhysicalPort));
    // devicePortText returns the caller's fallback for a port it does not recognize, such as two
    // question marks.
    const char unknown[2] = {'?', '?'};
    EXPECT_EQ("UNKNOWN", Operations::devicePortText(*controller, named.get().bLongConnectorName, unknown, "UNKNOWN"));
}
