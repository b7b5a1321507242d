/*
 * Tests how adapter records become adapter facts. Location texts are split into slot and chassis
 * parts, and controller records are ordered by location. A controller's identity text is reduced
 * to a CRC-32 identifier, and ten-character PCI locations become domain, bus, device and function.
 * Host bus adapters are described from their records and named from two model tables. Each test
 * loops over a table of cases, and published attributes are compared as maps from attribute name
 * to text.
 */
#include "AttributeTexts.h"
#include "ReplyFixtures.h"
#include "operations/discovery/AdapterLocation.h"
#include "operations/discovery/AdapterOrder.h"
#include "operations/discovery/ControllerIdentifier.h"
#include "operations/discovery/DiscoverHostBusAdapter.h"
#include "operations/discovery/HostBusAdapterModels.h"
#include "operations/discovery/PciLocation.h"
#include "schema/HostBusAdapter.h"
#include "sysmod/requests/DeviceAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DiscoveryTest::publishedTexts;
using OperationsTest::AttributeTexts;

namespace {

// Joins numbered fields into one record text; a later pair with the same number overwrites an
// earlier one.
std::string recordWith(const std::vector<std::pair<unsigned, std::string> >& values)
{
    DeviceAddressFields fields;
    for (const auto& value : values)
        fields[value.first] = value.second;
    return JoinDeviceAddress(fields);
}

} // namespace

TEST(AdapterLocation, LocationTextsGiveTheirParts)
{
    const struct {
        const char* text;
        std::vector<std::string> parts; // kind, slot, blade slot, root port, cabinet, blade, mezzanine
        std::vector<std::string> chassis; // cabinet, cell, I/O cabinet, I/O bay, I/O chassis, slot
    } cases[] = {
        {"UNKNOWN", {"", "UNKNOWN", "NA", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
        {"S:3", {"S", "3", "NA", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
        {"S:1:2", {"S", "1:2", "NA", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
        {"T:4:7", {"T", "7", "4", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
        // Once no ":" is left, every further part is the whole remaining text.
        {"T:5", {"T", "5", "5", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
        {"M:1:2:3:4:5:6", {"M", "2", "NA", "1", "3", "4", "5:6"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
        {"M:1:2", {"M", "2", "NA", "1", "2", "2", "2"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
        {"C:1:2:3:UNKNOWN:5:6", {"C", "UNKNOWN", "NA", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
         {"1", "2", "3", "UNKNOWN", "5", "6"}},
        {"X", {"X", "UNKNOWN", "NA", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
         {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}},
    };
    // "T:4:7" puts 4 in the blade slot and 7 in the slot. "M:1:2:3:4:5:6" gives root port 1, slot
    // 2, cabinet 3 and blade 4, and the last part keeps "5:6" whole. Of these cases only "C" fills
    // the chassis parts, and an "UNKNOWN" inside it stays UNKNOWN.
    for (const auto& c : cases) {
        const Operations::AdapterLocation l = Operations::parseAdapterLocation(c.text);
        EXPECT_EQ(c.parts, (std::vector<std::string>{l.kind, l.slot, l.bladeSlot, l.rootPort, l.cabinet, l.blade,
                                                      l.mezzInfo}))
            << c.text;
        EXPECT_EQ(c.chassis, (std::vector<std::string>{l.chassisCabinet, l.cell, l.ioCabinet, l.ioBay, l.ioChassis,
                                                        l.chassisSlot}))
            << c.text;
    }
}

// Location texts compare as byte strings, and the sort exchanges equal neighbours too.
TEST(AdapterOrder, ControllersAreSortedByLocationTextWithAFixedBubbleSort)
{
    const struct {
        std::vector<std::string> locations;
        std::vector<std::string> serials;
        std::vector<std::string> sortedSerials;
    } cases[] = {
        {{"UNKNOWN", "UNKNOWN", "UNKNOWN"}, {"a", "b", "c"}, {"c", "b", "a"}},
        {{"S:9", "S:2", "S:10"}, {"nine", "two", "ten"}, {"ten", "two", "nine"}},
        {{"UNKNOWN", "T:1:1", "S:1", "M:1:1:1:1:1", "C:1:1:1:1:1:1"}, {"u", "t", "s", "m", "c"}, {"c", "m", "s", "t", "u"}},
        {{"S:1"}, {"one"}, {"one"}},
        {{}, {}, {}},
    };
    // Texts compare byte by byte, so "S:10" comes before "S:2" and "S:9" because '1' < '2' < '9',
    // and the kinds order as C, M, S, T, then UNKNOWN. For three equal keys a, b, c, a pass that
    // swaps equal pairs gives b, c, a, and the next pass gives c, b, a. Empty and one-record lists
    // come back unchanged.
    for (const auto& c : cases) {
        Common::list<std::string> records;
        for (std::size_t i = 0; i < c.locations.size(); ++i)
            records.push_back(recordWith({{DeviceAddress::FIELD_LOCATION, c.locations[i]},
                                          {DeviceAddress::FIELD_SERIAL_NUMBER, c.serials[i]}}));
        Operations::sortList(records, &Operations::slotSortPredicate);
        std::vector<std::string> serials;
        for (const std::string& record : records)
            serials.push_back(DeviceAddress::GetField(record, DeviceAddress::FIELD_SERIAL_NUMBER));
        EXPECT_EQ(c.sortedSerials, serials);
    }
}

TEST(ControllerIdentifier, TheCrcCoversTheIdentityTextInA256ByteBuffer)
{
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_SERIAL_NUMBER] = "  SERIAL01 ";
    fields[DeviceAddress::FIELD_LOCATION] = "UNKNOWN";
    fields[DeviceAddress::FIELD_PCI_LOCATION] = "0000030000";
    fields[DeviceAddress::FIELD_SYSFS_PATH] = "/sys/bus/pci/devices/0000:03:00.0";
    // The serial loses its surrounding spaces. The four fields are then joined with ':' in the
    // order serial, location, PCI location, sysfs path, and the colons inside the path stay as
    // they are.
    const std::string identity = Operations::controllerIdentityText(fields);
    EXPECT_EQ("SERIAL01:UNKNOWN:0000030000:/sys/bus/pci/devices/0000:03:00.0", identity);
    // zlib's CRC-32 of the 61 characters and 195 zero bytes.
    EXPECT_EQ("3240167107", Operations::controllerIdentifier(identity));
    // Texts that differ only after their 255th character are one controller.
    EXPECT_EQ("1212951061", Operations::controllerIdentifier(std::string(255, 'A')));
    EXPECT_EQ("1212951061", Operations::controllerIdentifier(std::string(255, 'A') + "B"));
}

TEST(PciLocation, TenCharactersGiveTheFourParts)
{
    const struct {
        const char* field;
        AttributeTexts texts;
    } cases[] = {
        {"0000030000",
         {{"ATTR_NAME_PCI_DOMAIN", "0"}, {"ATTR_NAME_PCI_BUS", "3"}, {"ATTR_NAME_PCI_DEVICE", "0"},
          {"ATTR_NAME_PCI_FUNCTION", "0"}}},
        {"00010A1F07",
         {{"ATTR_NAME_PCI_DOMAIN", "1"}, {"ATTR_NAME_PCI_BUS", "10"}, {"ATTR_NAME_PCI_DEVICE", "31"},
          {"ATTR_NAME_PCI_FUNCTION", "7"}}},
        {"FFFFFFFFFF", {}},
        {"FFFF05FF00", {{"ATTR_NAME_PCI_BUS", "5"}, {"ATTR_NAME_PCI_FUNCTION", "0"}}},
        {"000003000", {}},
        {"00000300000", {}},
        {"", {}},
    };
    // The ten characters split into 4, 2, 2 and 2 hexadecimal digits, so "00010A1F07" gives domain
    // 1, bus 0x0A = 10, device 0x1F = 31 and function 7. A part made only of F digits is left out,
    // so "FFFF05FF00" publishes just bus and function. Texts of nine, eleven or zero characters
    // publish nothing.
    for (const auto& c : cases) {
        // The empty expectations show that an adapter built from an empty record publishes nothing
        // of its own.
        Schema::HostBusAdapter device("");
        Operations::publishPciLocation(device, Operations::splitPciLocation(c.field));
        EXPECT_EQ(c.texts, publishedTexts(device)) << c.field;
    }
}

namespace {

// One record: its field pairs, whether describeHBA reports it added, the key it must end with, and
// every attribute it must publish.
struct AdapterCase {
    std::vector<std::pair<unsigned, std::string> > fields;
    bool added;
    const char* key;
    AttributeTexts texts;
};

// Adds what every described adapter here publishes: the given type, PCI bus type and OK status.
// The slot is unknown unless the case names one.
AttributeTexts adapter(const char* type, AttributeTexts more)
{
    more["ATTR_NAME_ADAPTER_TYPE"] = type;
    more["ATTR_NAME_BUS_TYPE"] = "ATTR_VALUE_BUS_TYPE_PCI";
    more["ATTR_NAME_STATUS"] = "ATTR_VALUE_STATUS_OK";
    if (more.count("ATTR_NAME_SLOT") == 0)
        more["ATTR_NAME_SLOT"] = "ATTR_VALUE_SLOT_UNKNOWN";
    return more;
}

// Attributes of a PCI location "0000bb0000" with bus bb in hex; for example, "0000170000" is bus
// 0x17 = 23.
AttributeTexts pci(unsigned bus, AttributeTexts more)
{
    more["ATTR_NAME_PCI_DOMAIN"] = "0";
    more["ATTR_NAME_PCI_BUS"] = std::to_string(bus);
    more["ATTR_NAME_PCI_DEVICE"] = "0";
    more["ATTR_NAME_PCI_FUNCTION"] = "0";
    return more;
}

} // namespace

TEST(HostBusAdapter, RecordsDescribeTheAdapterAndItsModel)
{
    const char* const csmi = "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA";
    // Field numbers as these cases use them: 0 device id, 1 subsystem id, 5 location, 6 serial, 7
    // firmware, 8 option ROM, 15 PCI location, 17 name text, 23 adapter kind.
    const AdapterCase cases[] = {
        {{{0, "FA560072"}, {1, "FA563020"}, {5, "S:4"}, {6, "QVH1"}, {7, "2.15"}, {8, "7.39"}, {15, "0000030000"},
          {17, "TMS SAS Adapter"}, {23, "CSMI_HBA"}},
         true, "HBA:0_3_0_0",
         adapter(csmi, pci(3, {{"ATTR_NAME_DEVICE_ID", "4199940210"},
                               {"ATTR_NAME_DEVICE_ID_HEX", "FA560072"},
                               {"ATTR_NAME_SUBSYSTEM_ID", "4199952416"},
                               {"ATTR_NAME_SUBSYSTEM_ID_HEX", "FA563020"},
                               {"ATTR_NAME_HBA_NAME", "ATTR_VALUE_HBA_NAME_SELDRIN_2"},
                               {"ATTR_NAME_MARKETING_NAME", "Seldrin 2-Port SAS Host Bus Adapter"},
                               {"ATTR_NAME_SLOT", "4"},
                               {"ATTR_NAME_SERIAL_NUMBER", "QVH1"},
                               {"ATTR_NAME_FIRMWARE_VERSION", "2.15"},
                               {"ATTR_NAME_OPTION_ROM_VERSION", "7.39"}}))},
        // Lower-case digits read the same; the hexadecimal texts are rebuilt in upper case.
        {{{0, "fa552821"}, {1, "fa550001"}, {15, "0000170000"}, {17, "Brenwick SATA"}, {23, "DUMB_HBA"}}, true,
         "HBA:0_23_0_0",
         adapter("ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA",
                 pci(23, {{"ATTR_NAME_DEVICE_ID", "4199884833"},
                          {"ATTR_NAME_DEVICE_ID_HEX", "FA552821"},
                          {"ATTR_NAME_SUBSYSTEM_ID", "4199874561"},
                          {"ATTR_NAME_SUBSYSTEM_ID_HEX", "FA550001"},
                          {"ATTR_NAME_MARKETING_NAME", "Brenwick SATA"}}))},
        // A location that is not known at all still adds the adapter, known by its device id.
        {{{5, "T:1:2"}, {15, "FFFFFFFFFF"}, {23, "NVME_DEVICE"}}, true, "HBA:0",
         adapter("ATTR_VALUE_ADAPTER_TYPE_NVME", {{"ATTR_NAME_DEVICE_ID", "0"},
                                                   {"ATTR_NAME_DEVICE_ID_HEX", "00000000"},
                                                   {"ATTR_NAME_SUBSYSTEM_ID", "0"},
                                                   {"ATTR_NAME_SUBSYSTEM_ID_HEX", "00000000"},
                                                   {"ATTR_NAME_MARKETING_NAME", "Host Bus Adapter"}})},
        // A PCI location that is not ten characters long: not added.
        {{{15, "000003000"}, {23, "CSMI_HBA"}}, false, "HBA:0",
         adapter(csmi, {{"ATTR_NAME_DEVICE_ID", "0"},
                        {"ATTR_NAME_DEVICE_ID_HEX", "00000000"},
                        {"ATTR_NAME_SUBSYSTEM_ID", "0"},
                        {"ATTR_NAME_SUBSYSTEM_ID_HEX", "00000000"},
                        {"ATTR_NAME_MARKETING_NAME", "Host Bus Adapter"}})},
    };
    // Ids are hexadecimal fields published in decimal, so FA560072 gives 4199940210; missing ids
    // give 0 and "00000000". In the first case both names follow the subsystem id rather than
    // field 17. The second case publishes no code name and uses field 17 as its marketing name.
    // With no field 17, the marketing name is "Host Bus Adapter".
    for (const auto& c : cases) {
        const std::string record = recordWith(c.fields);
        Schema::HostBusAdapter hba(record);
        // A record that is not added still keeps its published attributes. A "T" location
        // publishes no slot, so that adapter's slot stays unknown.
        EXPECT_EQ(c.added, Operations::describeHBA(hba, record)) << c.key;
        // The key joins the PCI parts, so "0000030000" gives 0_3_0_0.
        EXPECT_EQ(c.key, hba.GetKey());
        EXPECT_EQ(c.texts, publishedTexts(hba)) << c.key;
    }
}

// Every model has both a display name and a code name, and each code name is one of the
// adapter's name values.
TEST(HostBusAdapter, ModelTablesNameEveryModelTwice)
{
    const Operations::HbaModelTable& names = Operations::hbaMarketingNames();
    const Operations::HbaModelTable& codes = Operations::hbaCodeNames();
    // Equal sizes, together with every display-name key being found among the code names, tie each
    // model to one entry in each table.
    ASSERT_EQ(names.size(), codes.size());
    EXPECT_FALSE(names.empty());
    for (Operations::HbaModelTable::const_iterator it = names.begin(); it != names.end(); ++it) {
        ASSERT_NE(codes.lookup(it->first), codes.end()) << it->first;
        // rfind from position 0 only matches at index 0, so a result of 0 means the code name
        // begins with the prefix.
        EXPECT_EQ(0u, codes.lookup(it->first)->second.rfind("ATTR_VALUE_HBA_NAME_", 0)) << it->first;
        EXPECT_NE(Operations::DEFAULT_HBA_MARKETING_NAME, it->second);
        Schema::HostBusAdapter hba("");
        // Each table key becomes the subsystem id, from which both the display name and the code
        // name are looked up.
        hba.SetAttribute(Core::Attribute("ATTR_NAME_SUBSYSTEM_ID", Core::AttributeValue(it->first)));
        EXPECT_EQ(it->second, Operations::getHBAMarketingName(hba));
        Operations::publishHBAName(hba);
        EXPECT_EQ(codes.lookup(it->first)->second, hba.GetAttributeString("ATTR_NAME_HBA_NAME"));
    }
    // With no subsystem id, the default name comes back. An id found in no table, here "1",
    // publishes no code name at all.
    Schema::HostBusAdapter unknown("");
    EXPECT_EQ("Host Bus Adapter", Operations::getHBAMarketingName(unknown));
    unknown.SetAttribute(Core::Attribute("ATTR_NAME_SUBSYSTEM_ID", Core::AttributeValue("1")));
    Operations::publishHBAName(unknown);
    EXPECT_FALSE(unknown.HasAttribute("ATTR_NAME_HBA_NAME"));
}
