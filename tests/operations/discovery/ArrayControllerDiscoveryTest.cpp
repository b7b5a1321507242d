/*
 * Exercises array controller discovery against adapter records that a scoped listing supplies.
 * `controller` builds a record from default fields plus overrides, and `discover` runs the
 * discovery operation on a fresh root and collects each child's key and published attributes. The
 * tests compare those results with `keyOf`, which rebuilds the expected key from the same record,
 * and with `attributes`, the default attribute set plus per-case changes. The last test calls the
 * firmware text formatter directly, with no discovery.
 */
#include "AdapterListing.h"
#include "ReplyFixtures.h"
#include "core/ModRoot.h"
#include "operations/discovery/ControllerIdentifier.h"
#include "operations/discovery/DiscoverArrayController.h"
#include "sysmod/discovery/AllowedControllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Array controller discovery over given adapter records. No controller answers here: every
// identify fails, so working controllers read an all-zero reply.

using DiscoveryTest::RecordFields;
using DiscoveryTest::publishedTexts;
using DiscoveryTest::recordOf;
using OperationsTest::AttributeTexts;

namespace {

// Default device and subsystem identifiers of every built record; `attributes` expects them back
// as hex texts and as decimals (0x9005028D = 2416247437, 0x90050650 = 2416248400).
const std::string KESTRIN_DEVICE = "9005028D";
const std::string KESTRIN_BOARD = "90050650";

// A working controller of a known model, at a location, with a serial number.
RecordFields controller(const std::string& location, const std::string& serial, RecordFields more = {})
{
    // Default fields by index. Field 15 "0000030000" is expected back as PCI domain 0, bus 3,
    // device 0, function 0; field 14 "NO" gives both driver flags false; field 9 "OK" keeps the
    // "AC:" prefix.
    RecordFields fields = {{0, KESTRIN_DEVICE}, {1, KESTRIN_BOARD}, {3, "/sys/devices/pci0000:00/0000:03:00.0"},
                           {5, location},      {6, serial},        {9, "OK"},
                           {12, "qvra"},       {13, "3.4.20"},     {14, "NO"},
                           {15, "0000030000"}};
    // An override replaces the default with the same index or is appended; of two overrides with
    // one index, the later one wins.
    for (const auto& field : more) {
        bool replaced = false;
        for (auto& existing : fields)
            if (existing.first == field.first) {
                existing.second = field.second;
                replaced = true;
            }
        if (!replaced)
            fields.push_back(field);
    }
    return fields;
}

// Rebuilds the key discovery should give by splitting the joined record back into address fields.
// Failed controllers use the prefix "FAC:".
std::string keyOf(const RecordFields& values, const char* prefix = "AC:")
{
    DeviceAddressFields fields;
    SplitDeviceAddress(recordOf(values), fields);
    return prefix + Operations::controllerIdentifier(Operations::controllerIdentityText(fields));
}

struct Found {
    std::string key;
    AttributeTexts texts;
};

// Each call installs its own listing and root, so runs share no devices; the listing is removed
// when `listing` goes out of scope.
std::vector<Found> discover(const std::vector<RecordFields>& adapters)
{
    std::vector<std::string> records;
    for (const RecordFields& adapter : adapters)
        records.push_back(recordOf(adapter));
    DiscoveryTest::ScopedAdapterListing listing(records, {});
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->GetSharedThis();
    Operations::DiscoverArrayController operation;
    // A failed visit is only reported, so the children found so far are still returned and
    // compared.
    EXPECT_TRUE(operation.visit(static_cast<Schema::ModRoot&>(*root)).IsSuccess());
    std::vector<Found> found;
    for (Core::DeviceList::iterator it = root->ChildrenBegin(); it != root->ChildrenEnd(); ++it)
        found.push_back(Found{(*it)->GetKey(), publishedTexts(**it)});
    return found;
}

// An empty text in `more` removes that attribute, which lets a case require that an attribute is
// not published.
AttributeTexts attributes(AttributeTexts more)
{
    AttributeTexts texts = {{"ATTR_NAME_DRIVER_VERSION", "3.4.20"},
                            {"ATTR_NAME_DRIVER_NAME", "qvra"},
                            {"ATTR_NAME_DRIVER_SUPPORTS_MERVO", "ATTR_VALUE_DRIVER_SUPPORTS_MERVO_FALSE"},
                            {"ATTR_NAME_DRIVER_ENABLES_MERVO", "ATTR_VALUE_DRIVER_ENABLES_MERVO_FALSE"},
                            {"ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI"},
                            {"ATTR_NAME_PCI_DOMAIN", "0"},
                            {"ATTR_NAME_PCI_BUS", "3"},
                            {"ATTR_NAME_PCI_DEVICE", "0"},
                            {"ATTR_NAME_PCI_FUNCTION", "0"},
                            {"ATTR_NAME_SUBSYSTEM_ID", "2416248400"},
                            {"ATTR_NAME_SUBSYSTEM_ID_HEX", KESTRIN_BOARD},
                            {"ATTR_NAME_DEVICE_ID", "2416247437"},
                            {"ATTR_NAME_DEVICE_ID_HEX", KESTRIN_DEVICE},
                            {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2"}};
    for (const auto& entry : more)
        if (entry.second.empty())
            texts.erase(entry.first);
        else
            texts[entry.first] = entry.second;
    return texts;
}

} // namespace

// In both runs the keys are expected in the reverse of the record order. That holds for "UNKNOWN"
// locations and for slots 9, 2, 10, whose numeric and text orders both differ from it.
TEST(ArrayControllerDiscovery, ControllersAreTakenInLocationOrder)
{
    const std::vector<RecordFields> unknown = {controller("UNKNOWN", "A"), controller("UNKNOWN", "B"),
                                               controller("UNKNOWN", "C")};
    std::vector<std::string> keys;
    for (const Found& found : discover(unknown))
        keys.push_back(found.key);
    EXPECT_EQ((std::vector<std::string>{keyOf(unknown[2]), keyOf(unknown[1]), keyOf(unknown[0])}), keys);

    const std::vector<RecordFields> slots = {controller("S:9", "A"), controller("S:2", "B"), controller("S:10", "C")};
    keys.clear();
    for (const Found& found : discover(slots))
        keys.push_back(found.key);
    EXPECT_EQ((std::vector<std::string>{keyOf(slots[2]), keyOf(slots[1]), keyOf(slots[0])}), keys);
}

// Each record is discovered alone, and its key and full attribute set are compared. Worked values:
// "LOCKUP:1A" yields lockup code 26 (hex 1A) and the "FAC:" prefix. "C:1:2:3:UNKNOWN:5:6" yields
// an IO bay of -1. A nine-digit PCI field yields no PCI attributes.
TEST(ArrayControllerDiscovery, RecordsGiveDriverPciLocationAndNameAttributes)
{
    const struct {
        const char* name;
        RecordFields record;
        const char* keyPrefix;
        AttributeTexts texts;
    } cases[] = {
        // The identify did not come: the slot default is the zero reply's, and four NUL
        // characters are no firmware version.
        {"slot", controller("S:3", "A", {{14, "YES:DISABLED"}}), "AC:",
         attributes({{"ATTR_NAME_SLOT", "3"},
                     {"ATTR_NAME_DRIVER_SUPPORTS_MERVO", "ATTR_VALUE_DRIVER_SUPPORTS_MERVO_TRUE"}})},
        {"unknown slot", controller("UNKNOWN", "A", {{14, "YES:ENABLED"}}), "AC:",
         attributes({{"ATTR_NAME_SLOT", "0"},
                     {"ATTR_NAME_DRIVER_SUPPORTS_MERVO", "ATTR_VALUE_DRIVER_SUPPORTS_MERVO_TRUE"},
                     {"ATTR_NAME_DRIVER_ENABLES_MERVO", "ATTR_VALUE_DRIVER_ENABLES_MERVO_TRUE"}})},
        {"blade", controller("T:4:7", "A"), "AC:", attributes({{"ATTR_NAME_SLOT", "7"}, {"ATTR_NAME_BLADE_SLOT", "4"}})},
        {"mezzanine", controller("M:1:2:3:4:5", "A"), "AC:",
         attributes({{"ATTR_NAME_SLOT", "2"},
                     {"ATTR_NAME_ROOT_PORT", "1"},
                     {"ATTR_NAME_CABINET", "3"},
                     {"ATTR_NAME_BLADE", "4"},
                     {"ATTR_NAME_MEZZ_INFO", "5"}})},
        {"cell", controller("C:1:2:3:UNKNOWN:5:6", "A"), "AC:",
         attributes({{"ATTR_NAME_SLOT", "6"},
                     {"ATTR_NAME_CABINET", "1"},
                     {"ATTR_NAME_CELL", "2"},
                     {"ATTR_NAME_IO_CABINET", "3"},
                     {"ATTR_NAME_IO_BAY", "-1"},
                     {"ATTR_NAME_IO_CHASSIS", "5"}})},
        {"short PCI location", controller("S:1", "A", {{15, "000003000"}}), "AC:",
         attributes({{"ATTR_NAME_SLOT", "1"},
                     {"ATTR_NAME_PCI_DOMAIN", ""},
                     {"ATTR_NAME_PCI_BUS", ""},
                     {"ATTR_NAME_PCI_DEVICE", ""},
                     {"ATTR_NAME_PCI_FUNCTION", ""}})},
        {"lockup", controller("UNKNOWN", "A", {{9, "LOCKUP:1A"}}), "FAC:",
         attributes({{"ATTR_NAME_SLOT", "UNKNOWN"}, {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "26"}})},
        {"failed without code", controller("S:5", "A", {{9, "FAILED!"}}), "FAC:", attributes({{"ATTR_NAME_SLOT", "5"}})},
        // The one firmware family whose slot is always written "0b".
        {"fixed slot family", controller("S:3", "A", {{0, "103C3230"}, {1, "103C6F10"}}), "AC:",
         attributes({{"ATTR_NAME_SLOT", "0b"},
                     {"ATTR_NAME_SUBSYSTEM_ID", "272396048"},
                     {"ATTR_NAME_SUBSYSTEM_ID_HEX", "103C6F10"},
                     {"ATTR_NAME_DEVICE_ID", "272380464"},
                     {"ATTR_NAME_DEVICE_ID_HEX", "103C3230"},
                     {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_GORSEL_2"}})},
    };
    for (const auto& c : cases) {
        const std::vector<Found> found = discover({c.record});
        // ASSERT inside the loop stops the whole test, so later cases are not run after a case
        // finds no controller or more than one.
        ASSERT_EQ(1u, found.size()) << c.name;
        EXPECT_EQ(keyOf(c.record, c.keyPrefix), found[0].key) << c.name;
        EXPECT_EQ(c.texts, found[0].texts) << c.name;
    }
}

// Unknown identifiers give no controller. When the allowed set enables only another model, the
// default model is left out too.
TEST(ArrayControllerDiscovery, ControllersThatMayNotBeHandledAreLeftOut)
{
    EXPECT_TRUE(discover({controller("S:1", "A", {{0, "FFFF0000"}, {1, "FFFF0000"}})}).empty());
    Interface::SysMod::AllowedControllers::Set(Interface::SysMod::AllowedControllers::MASK_ENABLED,
                                               {"ATTR_VALUE_CONTROLLER_NAME_MORVAN_8"});
    // The result is saved before `Reset` so the allowed set is restored before any check. The run
    // after `Reset` shows the exclusion came from the set alone.
    const bool excluded = discover({controller("S:1", "A")}).empty();
    Interface::SysMod::AllowedControllers::Reset();
    EXPECT_TRUE(excluded);
    EXPECT_EQ(1u, discover({controller("S:1", "A")}).size());
}

// The four-character field has no terminator and is read only up to its first NUL. Only the zubin
// family reformats four digits: "0250" becomes "2.50" and "1234" becomes "12.34". Three characters
// ("250") or non-digits (" 25 ") pass through unchanged, as does "0250" for the other family.
TEST(ArrayControllerDiscovery, FirmwareTextEndsAtItsFirstNul)
{
    const char* const zubin = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN";
    const char* const other = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL";
    const struct {
        char field[4];
        const char* family;
        const char* text;
    } cases[] = {
        {{'1', '.', '5', '0'}, other, "1.50"},
        {{'5', '.', '0', '\0'}, other, "5.0"},
        {{'\0', '\0', '\0', '\0'}, other, ""},
        {{'0', '2', '5', '0'}, zubin, "2.50"},
        {{'1', '2', '3', '4'}, zubin, "12.34"},
        {{'2', '5', '0', '\0'}, zubin, "250"},
        {{' ', '2', '5', ' '}, zubin, " 25 "},
        {{'0', '2', '5', '0'}, other, "0250"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Operations::controllerFirmwareText(c.field, c.family)) << c.text;
}
