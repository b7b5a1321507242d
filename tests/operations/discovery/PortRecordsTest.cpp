/*
 * Checks how ports are placed and described from a subsystem parameters reply and a controller
 * parameters reply. portPlaces lists each port with its number, its internal or external side and
 * its index in that side's records. describePort then fills a Schema::Port from one place and the
 * PortSources, whose three flags say whether port modes, long connector names and managed cables
 * are read. describeAll runs both steps for a case and returns the published texts, which the
 * tests compare with expectations built from plainPort and with. The last tests pin the record
 * counts and the offsets the records are read at.
 */
#include "ReplyFixtures.h"
#include "operations/discovery/PortRecords.h"
#include "schema/Port.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using DiscoveryTest::ReplyFixture;
using DiscoveryTest::publishedTexts;
using Operations::PortPlace;
using Operations::PortSources;
using OperationsTest::AttributeTexts;

namespace {

const char* const INTERNAL = "ATTR_VALUE_PORT_LOCATION_INTERNAL";
const char* const EXTERNAL = "ATTR_VALUE_PORT_LOCATION_EXTERNAL";

// One case: fixture names for the two replies, the three flags passed into PortSources, and the
// expected texts of each port, in port order.
struct PortCase {
    const char* subsystem;
    const char* parameters;
    bool mixedMode, longNames, cableFamily;
    std::vector<AttributeTexts> ports;
};

// The texts every port publishes. The connection number defaults to the port number, and the
// mixed-modes case overrides it.
AttributeTexts plainPort(const char* number, const char* name, const char* location, const char* sasAddress)
{
    return {{"ATTR_NAME_PORT_ID", number},
            {"ATTR_NAME_PORT_NAME", name},
            {"ATTR_NAME_PORT_LOCATION", location},
            {"ATTR_NAME_SAS_ADDRESS", sasAddress},
            {"ATTR_NAME_PORT_CONNECTION_NUMBER", number}};
}

// Takes the texts by value and writes the extra entries over them, so a case can replace a default
// such as the connection number.
AttributeTexts with(AttributeTexts texts, const AttributeTexts& more)
{
    for (const auto& entry : more)
        texts[entry.first] = entry.second;
    return texts;
}

// In a cable family an unconnected port publishes just this one cable text.
const AttributeTexts NO_CABLE = {{"ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE"}};

// Internal ports are numbered before external ones, and names count on each side: two internal and
// one external give 0 as 1I, 1 as 2I and 2 as 1E. The long-names and cables fixtures each also
// appear with their flag off, so each flag's effect shows against the plain reading.
std::vector<PortCase> portCases()
{
    const char* const zeros = "0000000000000000";
    return {
        {"two-internal-one-external", "empty", false, false, false,
         {plainPort("0", "1I", INTERNAL, "500A0B0C0D0E0F10"), plainPort("1", "2I", INTERNAL, "5000000000000021"),
          plainPort("2", "1E", EXTERNAL, "5000000000000031")}},
        {"external-only", "empty", false, false, false, {plainPort("0", "1E", EXTERNAL, "5000000000000031")}},
        // Long names are read only where the controller names its connectors at length.
        {"long-names", "empty", false, true, false,
         {plainPort("0", "CONN-A01", INTERNAL, zeros), plainPort("1", "5I", INTERNAL, zeros),
          plainPort("2", "B2", INTERNAL, zeros)}},
        {"long-names", "empty", false, false, false,
         {plainPort("0", "1I", INTERNAL, zeros), plainPort("1", "5I", INTERNAL, zeros),
          plainPort("2", "3I", INTERNAL, zeros)}},
        {"mixed-modes", "mixed-modes", true, false, false,
         {with(plainPort("0", "1I", INTERNAL, zeros),
               {{"ATTR_NAME_PORT_CONNECTION_NUMBER", "2"},
                {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_UNKNOWN"},
                {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN"},
                {"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "7"},
                {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_FALSE"}}),
          with(plainPort("1", "2I", INTERNAL, zeros),
               {{"ATTR_NAME_PORT_CONNECTION_NUMBER", "1"},
                {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"},
                {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_MIXED"},
                {"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "3"},
                {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"}}),
          // Connection 40 has no pending mode among the sixteen: it reads as unknown.
          with(plainPort("2", "3I", INTERNAL, zeros),
               {{"ATTR_NAME_PORT_CONNECTION_NUMBER", "40"},
                {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"},
                {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN"},
                {"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "7"},
                {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"}})}},
        {"cables", "empty", false, false, true,
         {with(plainPort("0", "1I", INTERNAL, zeros), NO_CABLE),
          with(plainPort("1", "2I", INTERNAL, zeros),
               {{"ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE"},
                {"ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR", "ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE"},
                {"ATTR_NAME_MANAGED_CABLE_FW_DISABLED", "ATTR_VALUE_MANAGED_CABLE_FW_DISABLED_TRUE"},
                {"ATTR_NAME_MANAGED_CABLE_LENGTH", "2"},
                {"ATTR_NAME_MANAGED_CABLE_SERIALNO", "QVC0001"},
                {"ATTR_NAME_MANAGED_CABLE_REVISION", "A1"},
                {"ATTR_NAME_MANAGED_CABLE_PARTNO", "QVCBL-2M"}}),
          with(plainPort("2", "3I", INTERNAL, zeros),
               {{"ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE"},
                {"ATTR_NAME_MANAGED_CABLE_NON_QV_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_NON_QV_CABLE_CONNECTED_TRUE"},
                {"ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", "ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE"},
                {"ATTR_NAME_MANAGED_CABLE_LENGTH", "0"}}),
          with(plainPort("3", "1E", EXTERNAL, zeros), NO_CABLE)}},
        // Outside the cable families the cable records are not read.
        {"cables", "empty", false, false, false,
         {plainPort("0", "1I", INTERNAL, zeros), plainPort("1", "2I", INTERNAL, zeros),
          plainPort("2", "3I", INTERNAL, zeros), plainPort("3", "1E", EXTERNAL, zeros)}},
    };
}

std::vector<AttributeTexts> describeAll(const PortCase& c)
{
    // Both replies are loaded for each case; the parameters fixture is "empty" everywhere except
    // the mixed-modes case.
    const ReplyFixture<_SUBSYSTEM_PARAMETERS> subsystem("subsystem-parameters", c.subsystem);
    const ReplyFixture<_CONTROLLER_PARAMETERS> parameters("controller-parameters", c.parameters);
    const PortSources sources{subsystem.get(), parameters.get(), c.mixedMode, c.longNames, c.cableFamily};
    std::vector<AttributeTexts> ports;
    // Each port is made with its place's number before being described, so its ID and default
    // connection number come from that place.
    for (const PortPlace& place : Operations::portPlaces(subsystem.get())) {
        Schema::Port port("", place.number);
        Operations::describePort(port, place, sources);
        ports.push_back(publishedTexts(port));
    }
    return ports;
}

} // namespace

TEST(PortRecords, PortsAreNamedNumberedAndDescribedFromTheirRecords)
{
    for (const PortCase& c : portCases()) {
        const std::vector<AttributeTexts> ports = describeAll(c);
        // ASSERT on the count first, so the comparison below never indexes past either vector.
        ASSERT_EQ(c.ports.size(), ports.size()) << c.subsystem;
        for (std::size_t i = 0; i < ports.size(); ++i)
            EXPECT_EQ(c.ports[i], ports[i]) << c.subsystem << " port " << i;
    }
}

// A group holds eight records: larger counts never reach past them into the following members.
TEST(PortRecords, PortCountsBeyondTheRecordsAreReadAsEight)
{
    // The twelve-ports fixture gives counts above eight. The expected places are eight internal,
    // then eight external, numbered 0 to 15 with indexes 0 to 7 on each side.
    const ReplyFixture<_SUBSYSTEM_PARAMETERS> subsystem("subsystem-parameters", "twelve-ports");
    const std::vector<PortPlace> places = Operations::portPlaces(subsystem.get());
    std::vector<std::string> seen;
    for (const PortPlace& place : places)
        seen.push_back(std::to_string(place.number) + (place.internal ? "I" : "E") + std::to_string(place.index));
    const std::vector<std::string> expected = {"0I0",  "1I1",  "2I2",  "3I3",  "4I4",  "5I5",  "6I6",  "7I7",
                                               "8E0",  "9E1",  "10E2", "11E3", "12E4", "13E5", "14E6", "15E7"};
    EXPECT_EQ(expected, seen);
}

// The offsets at which the port records are read, as the controller lays them out.
TEST(PortRecords, RecordsLieWhereTheControllerPutsThem)
{
    // These offsets pin where portPlaces and describePort read; a change that moves a member fails
    // here.
    EXPECT_EQ(492u, offsetof(_SUBSYSTEM_PARAMETERS, bInternalPortCount));
    EXPECT_EQ(493u, offsetof(_SUBSYSTEM_PARAMETERS, bExternalPortCount));
    EXPECT_EQ(496u, offsetof(_SUBSYSTEM_PARAMETERS, internalPortInfo));
    EXPECT_EQ(592u, offsetof(_SUBSYSTEM_PARAMETERS, externalPortInfo));
    EXPECT_EQ(708u, offsetof(_SUBSYSTEM_PARAMETERS, additionalInternalPortInfo));
    EXPECT_EQ(964u, offsetof(_SUBSYSTEM_PARAMETERS, additionalExternalPortInfo));
    EXPECT_EQ(1260u, offsetof(_SUBSYSTEM_PARAMETERS, managedCableInfo));
    EXPECT_EQ(1584u, offsetof(_SUBSYSTEM_PARAMETERS, longConnectorNameInternal));
    EXPECT_EQ(1648u, offsetof(_SUBSYSTEM_PARAMETERS, longConnectorNameExternal));
    EXPECT_EQ(207u, offsetof(_CONTROLLER_PARAMETERS, bConnectorMode));
}
