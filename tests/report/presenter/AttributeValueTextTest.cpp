/*
 * Table tests for the presenter's static text helpers. GetDisplayName turns attribute names into
 * report keys. GetDisplayValue renders a value from its attribute name and its parent's name.
 * GetAttributeValueText renders a name-value pair stored under the meta-value name, reading block
 * sizes and associations from the owning device. metaText stores such a pair on a device and finds
 * its map entry, so one device serves many rows. Each row streams its inputs when it fails.
 */
#include "report/presenter/KRUPresenter.h"

#include "PresenterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using YLMSDL_PRIVATE::CKRUPresenter;
using namespace PresenterTest;

namespace {

// Mapped names come back as report keys. Any other name, including the empty one, comes back
// unchanged.
TEST(PresenterDisplayName, ReportKeyOrTheNameItself)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"ATTR_NAME_NAME", "id"},
        {"ATTR_NAME_STATUS", "statusLevel"},
        {"ATTR_NAME_MEMBER", "MetaProperty"},
        {"ATTR_NAME_SERIAL_NUMBER", "ATTR_NAME_SERIAL_NUMBER"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::GetDisplayName(c.name)) << c.name;
}

TEST(PresenterDisplayValue, TableTitlesAndFallbacks)
{
    // Only listed values get titles: the warning status does, the OK status does not. A table name
    // wins under any parent. Otherwise a structure's constant name is split into title words, and
    // member-style names are split too, so wBlockSize reads Block Size and lowercase_only reads
    // Lowercase Only. Hexadecimal text is lowered only after a lowercase "0x" with something after
    // it. Other values keep only their leading printable ASCII part, so a control byte or a UTF-8
    // byte ends the text.
    const struct {
        const char* name;
        const char* value;
        const char* parent;
        const char* expected;
    } cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING", "", "Warning"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "", "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN", "", "PhysicalDrive4Kn"},
        {"Current Power Mode", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "", "Balanced"},
        // Table rows come before the title rules, under every parent.
        {"ATTR_NAME_NAME", "bCPURev", "", "CPU Revision"},
        {"ATTR_NAME_NAME", "bCPURev", "ATTR_NAME_STRUCTURE", "CPU Revision"},
        {"ATTR_NAME_NAME", "bCPURev", "ATTR_NAME_MEMBER", "CPU Revision"},
        {"ATTR_NAME_NAME", "CONFIGURATION_DATA", "ATTR_NAME_STRUCTURE", "Veltra Configuration Metadata"},
        // Structure titles from constant names, member titles from camel case.
        {"ATTR_NAME_NAME", "CONTROLLER_PARAMETERS", "ATTR_NAME_STRUCTURE", "Controller Parameters"},
        {"ATTR_NAME_NAME", "CONTROLLER_PARAMETERS", "", "CONTROLLER_PARAMETERS"},
        {"ATTR_NAME_NAME", "wBlockSize", "", "Block Size"},
        {"ATTR_NAME_NAME", "dwSCSIInitiatorID", "", "SCSI Initiator ID"},
        {"ATTR_NAME_NAME", "qwTotalBlocks", "ATTR_NAME_MEMBER", "Total Blocks"},
        {"ATTR_NAME_NAME", "lowercase_only", "", "Lowercase Only"},
        {"ATTR_NAME_NAME", "", "", ""},
        {"ATTR_NAME_NAME", "X", "ATTR_NAME_STRUCTURE", "X"},
        {"ATTR_NAME_NAME", "x", "ATTR_NAME_STRUCTURE", "X"},
        {"ATTR_NAME_NAME", "0x1F", "", "F"},
        // Hexadecimal values in lower case; "0X" is no such value.
        {"ATTR_NAME_VALUE", "0xABCD", "", "0xabcd"},
        {"ATTR_NAME_VALUE", "0XABCD", "", "0XABCD"},
        {"ATTR_NAME_VALUE", "0x", "", "0x"},
        {"ATTR_NAME_VALUE", "0xA\x01", "", "0xa\x01"},
        // Printable part only.
        {"ATTR_NAME_VALUE", "Kestrin\x01tail", "", "Kestrin"},
        {"ATTR_NAME_VALUE", "\x02Kestrin", "", ""},
        {"ATTR_NAME_VALUE", "caf\xC3\xA9", "", "caf"},
        {"ATTR_NAME_VALUE", "plain text ~", "", "plain text ~"},
        {"ATTR_NAME_VALUE", "", "", ""},
    };
    // Each failure prints the name, value and parent, so the failing row can be told apart from
    // the others.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::GetDisplayValue(c.name, c.value, c.parent))
            << c.name << " / " << c.value << " / " << c.parent;
}

// "0x" and four digits per item, items one blank apart.
std::string items(unsigned count, const std::string& digits)
{
    // Each item takes 2 plus the digit count in characters, with a blank between items. So
    // items(5, "0000") is 5 × 6 + 4 = 34 characters and items(6, "0000") is 41.
    std::string text;
    for (unsigned i = 0; i < count; ++i)
        text += (i ? " 0x" : "0x") + digits;
    return text;
}

TEST(PresenterDisplayValue, LongRunsOfZeroItems)
{
    // A run is summed up only when every item is zero and equally wide: six items in 41 characters
    // are summed, five in 34 are not, and items(40, "00") is 199. An item cut short, a non-zero
    // item, or a run with no blanks keeps the text, only lowered.
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {items(6, "0000"), "All Zeroes (6 x [0x0000])"},
        {items(5, "0000"), items(5, "0000")}, // 34 characters: too short to sum up
        {items(40, "00"), "All Zeroes (40 x [0x00])"},
        {items(6, "00AB"), items(6, "00ab")}, // equal, but not zeroes
        {items(5, "0000") + " 0x0001", items(5, "0000") + " 0x0001"},
        {items(6, "0000") + " 0x00", items(6, "0000") + " 0x00"}, // last item cut short
        {items(6, "0000") + " 0xAB", items(6, "0000") + " 0xab"},
        {"0x0000000000000000000000000000000000000000", "0x0000000000000000000000000000000000000000"},
        {"0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x", "0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x0x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::GetDisplayValue("ATTR_NAME_VALUE", c.value, "")) << c.value;
}

// A hexadecimal text comes back in lower case whatever bytes it holds and wherever they
// stand: each of the 256 byte values at each place of the first eight, in texts of every length
// up to two words and a few bytes; only 'A'..'Z' change.
TEST(PresenterDisplayValue, HexadecimalTextsLowerOnlyCapitalLetters)
{
    // The expected text: ASCII capitals are lowered one by one, and every other byte is kept.
    const auto lowered = [](std::string text) {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    };
    // Lengths 3 to 21 always leave at least one character after "0x". The changed byte is placed
    // only at positions 2 to 9, and never past the end.
    for (size_t length = 3; length <= 21; ++length) {
        for (size_t at = 2; at < length && at < 10; ++at) {
            for (unsigned byte = 0; byte < 256; ++byte) {
                std::string value = "0x";
                for (size_t i = 2; i < length; ++i)
                    value += "AZaz@[`{"[i % 8];
                // The byte may be NUL or any non-ASCII value. std::string keeps it, and
                // hexadecimal text must keep it too, unlike the printable-part rule for other
                // values.
                value[at] = static_cast<char>(byte);
                const std::string shown = CKRUPresenter::GetDisplayValue("ATTR_NAME_VALUE", value, "");
                // ASSERT stops at the first mismatch instead of reporting up to 124 × 256 = 31744
                // of them.
                ASSERT_EQ(lowered(value), shown) << "byte " << byte << " at " << at << " of " << length;
            }
        }
    }
}

typedef Common::pair<std::string, Core::AttributeValue> MetaValue;

// The text of a meta value held on the device under the meta-value name.
std::string metaText(const DevicePtr& owner, const std::string& innerName, const Core::AttributeValue& innerValue)
{
    // Overwrites the previous row's meta value, so one device serves every row.
    owner->SetAttribute(
        Core::Attribute("ATTR_NAME_META_VALUE", Core::AttributeValue(MetaValue(innerName, innerValue))));
    // GetAttributeValueText takes a map iterator, so the entry just set is looked up by name.
    Core::AttributeMap::const_iterator entry = owner->AttributesBegin();
    while (entry != owner->AttributesEnd() && entry->first != "ATTR_NAME_META_VALUE")
        ++entry;
    // The owner is passed too, because block counts and associations are read in terms of it.
    return CKRUPresenter::GetAttributeValueText(entry, owner);
}

TEST(PresenterAttributeValueText, MetaValuesOfADrive)
{
    // The drive number is shown one higher, 4 as 5. A block count becomes a capacity, and a
    // rotational speed gets RPM. Values with no rule, such as a firmware revision, come back
    // unchanged.
    const DevicePtr drive = kind("ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
    const struct {
        const char* innerName;
        const char* innerValue;
        const char* expected;
    } cases[] = {
        {"Pending Power Mode", "ATTR_VALUE_POWER_MODE_LOW", "Min Power"},
        {"Current Power Mode", "ATTR_VALUE_POWER_MODE_PERFORMANT", "Max Performance"},
        {"ATTR_NAME_ROTATIONAL_SPEED", "15000", "15000 RPM"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "Ok"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL", "Critical"},
        {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SAS_SSD", "SAS Solid State"},
        {"ATTR_NAME_DRIVE_NUMBER", "4", "5"},
        {"ATTR_NAME_TOTAL_BLOCKS", "143374738", "72 GB"},
        {"ATTR_NAME_MNP_DELAY", "0", "Disabled"},
        {"ATTR_NAME_SITE_LICENSE_SEATS", "ATTR_VALUE_SITE_LICENSE_SEATS_UNLIMITED", "Unlimited"},
        {"ATTR_NAME_FIRMWARE_REVISION", "1.98", "1.98"},
        {"ATTR_NAME_MODEL", "KESTRIN_DRIVE", "Kestrin Drive"},
        {"ATTR_NAME_VALUE", "0xAB", "0xab"},
        {"ATTR_NAME_VALUE", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, metaText(drive, c.innerName, Core::AttributeValue(c.innerValue)))
            << c.innerName << " / " << c.innerValue;
}

TEST(PresenterAttributeValueText, BlockCountsUseTheDevicesBlockSize)
{
    // A 4096-byte block size scales the counts. 786432 × 4096 = 3 × 2^30 bytes, which is 3 GiB.
    // 468843606 × 4096 is about 1.92 × 10^12 bytes, shown as 1.9 TB.
    const DevicePtr native = kind("ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN", {{"ATTR_NAME_BLOCK_SIZE", "4096"}});
    const DevicePtr plain = kind("ATTR_VALUE_TYPE_ARRAY");
    EXPECT_EQ("1.9 TB", metaText(native, "ATTR_NAME_TOTAL_BLOCKS", Core::AttributeValue("468843606")));
    EXPECT_EQ("3 GiB", metaText(native, "ATTR_NAME_STRIPE_SIZE", Core::AttributeValue("786432")));
    // The array has no block-size attribute, and its count is read as 512-byte blocks: 786432 ×
    // 512 = 384 × 2^20 bytes, which is 384 MiB.
    EXPECT_EQ("384 MiB", metaText(plain, "ATTR_NAME_STRIPE_SIZE", Core::AttributeValue("786432")));
    // A total block count is a capacity on physical drives only.
    EXPECT_EQ("468843606", metaText(plain, "ATTR_NAME_TOTAL_BLOCKS", Core::AttributeValue("468843606")));
}

TEST(PresenterAttributeValueText, ValueThatIsNoMetaValueHasNoText)
{
    const DevicePtr drive = kind("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    // Whichever entry comes first is a plain string, not a name-value pair, so it has no meta
    // text.
    Core::AttributeMap::const_iterator entry = drive->AttributesBegin();
    EXPECT_EQ("", CKRUPresenter::GetAttributeValueText(entry, drive));
}

TEST(PresenterAttributeValueText, MissingDeviceReadsAsPlainDevice)
{
    Core::AttributeMap attributes;
    attributes[std::string("ATTR_NAME_META_VALUE")] =
        Core::AttributeValue(MetaValue("ATTR_NAME_STRIPE_SIZE", Core::AttributeValue("512")));
    // A null device reads as one with 512-byte blocks: 512 × 512 = 262144 bytes, which is 256 KiB.
    EXPECT_EQ("256 KiB", CKRUPresenter::GetAttributeValueText(attributes.begin(), DevicePtr()));
    attributes[std::string("ATTR_NAME_META_VALUE")] =
        Core::AttributeValue(MetaValue("ATTR_NAME_ASSOCIATION", Core::AttributeValue(Core::AttributeMap())));
    // An empty criteria map matches no device, so the text falls back to the display value of the
    // map's own text.
    const std::string noCriteria = Core::AttributeValue(Core::AttributeMap()).GetText();
    EXPECT_EQ(CKRUPresenter::GetDisplayValue("ATTR_NAME_ASSOCIATION", noCriteria, ""),
              CKRUPresenter::GetAttributeValueText(attributes.begin(), DevicePtr()));
}

TEST(PresenterAttributeValueText, AssociationNamesTheAssociatedDevice)
{
    // Controller, cage and expander each sit one level deeper; the association is evaluated from
    // the expander.
    Tree tree;
    const DevicePtr controller =
        add(tree.root, kind("ATTR_VALUE_TYPE_HBA", {{"ATTR_NAME_MARKETING_NAME", "Tulvo 8i"}}));
    const DevicePtr cage = add(controller, kind("ATTR_VALUE_TYPE_DRIVE_CAGE", {{"ATTR_NAME_PORT", "2I"}}));
    const DevicePtr expander = add(cage, kind("ATTR_VALUE_TYPE_EXPANDER", {{"ATTR_NAME_DEVICE_NUMBER", "9"}}));

    Core::AttributeMap toCage;
    toCage[std::string("ATTR_NAME_PORT")] = Core::AttributeValue("2I");
    // The port criterion matches the cage, which is named by its kind and its port.
    EXPECT_EQ("Drive Cage on Port 2I", metaText(expander, "ATTR_NAME_ASSOCIATION", Core::AttributeValue(toCage)));

    Core::AttributeMap toNothing;
    toNothing[std::string("ATTR_NAME_PORT")] = Core::AttributeValue("9Z");
    const Core::AttributeValue unmatched(toNothing);
    // No match: the value's own words, from the text of the criteria map.
    EXPECT_EQ(CKRUPresenter::GetDisplayValue("ATTR_NAME_ASSOCIATION", unmatched.GetText(), ""),
              metaText(expander, "ATTR_NAME_ASSOCIATION", unmatched));
    // An association value without criteria points at no device.
    EXPECT_EQ("", metaText(expander, "ATTR_NAME_ASSOCIATION", Core::AttributeValue("")));
}

} // namespace
