/*
 * Checks the storage enclosure processor: the device number and key it takes from its record,
 * identity by path and address, and how a rediscovered one merges into the existing one. It also
 * checks the type text for each code and the firmware checks that combine product ID and revision.
 * sep builds the record through deviceRecord; processorWith publishes the product ID and revision
 * only when they are given, so the null rows test missing attributes.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/SEPNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::SEP;

DevicePtr sep(const std::string& path, const std::string& number, const std::string& address)
{
    // The second deviceRecord argument is the device number text, the third the address that
    // identity compares.
    return make(new Schema::SEP(deviceRecord(path, number, address)));
}

DevicePtr processorWith(const char* productId, const char* revision)
{
    DevicePtr processor = sep("/x", "1", "C");
    // A null argument leaves the attribute unpublished, which differs from publishing empty text.
    if (productId)
        Schema::publishText(*processor, Names::ATTR_NAME_PRODUCT_ID, productId);
    if (revision)
        Schema::publishText(*processor, Names::ATTR_NAME_FIRMWARE_REVISION, revision);
    return processor;
}

} // namespace

TEST(SEPTest, DeviceNumberComesFromTheRecord)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "1234567")));
    DevicePtr enclosure = add(controller, make(new Schema::StorageEnclosure(1, "SN", "ENC", 0)));
    DevicePtr adapter = add(root, make(new Schema::HostBusAdapter("hba")));

    // Empty or non-numeric number text gives 0. " 65537" gives 1, so the number keeps 16 bits
    // (65537 = 0x10001). The key follows the parsed number, and the enclosure adds nothing to it.
    const struct {
        DevicePtr parent;
        const char* field19;
        const char* number;
        const char* key;
    } rows[] = {
        {controller, "121", "121", "AC:1234567,S:121"},
        {enclosure, "", "0", "AC:1234567,S:0"},
        {enclosure, "x7", "0", "AC:1234567,S:0"},
        {enclosure, " 65537", "1", "AC:1234567,S:1"},
    };
    unsigned int index = 0;
    for (const auto& row : rows) {
        // All processors share the path "/x", so each needs its own address or AddDevice would
        // treat it as a rediscovery.
        DevicePtr processor = add(row.parent, sep("/x", row.field19, "CISS:" + std::to_string(index++)));
        EXPECT_EQ(Names::ATTR_VALUE_TYPE_SEP,
                  processor->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
        EXPECT_EQ(row.number, processor->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER)) << row.field19;
        EXPECT_EQ(row.key, processor->GetKey()) << row.field19;
    }
    // Under a host bus adapter the key is the adapter's key with S and the number appended.
    DevicePtr behindAdapter = add(adapter, sep("/y", "3", "CSMI:0:5000"));
    EXPECT_EQ(adapter->GetKey() + ",S:3", behindAdapter->GetKey());
}

TEST(SEPTest, IdentityIsPathAndAddress)
{
    // The number is ignored; path and address must both match, and a tape drive built from the
    // same record still differs.
    const IdentityRow rows[] = {
        {"same path and address, other number", sep("/x", "9", "CISS:01"), true},
        {"other address, same number", sep("/x", "1", "CISS:02"), false},
        {"other path", sep("/y", "1", "CISS:01"), false},
        {"tape drive", make(new Schema::TapeDrive(deviceRecord("/x", "1", "CISS:01"), 1)), false},
        {"no device", DevicePtr(), false},
    };
    DevicePtr processor = sep("/x", "1", "CISS:01");
    expectIdentities(processor, rows);
}

// A rediscovered processor keeps its first record (and so its key) and earlier attributes.
TEST(SEPTest, RediscoveryKeepsTheFirstRecord)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "1")));
    DevicePtr existing = add(controller, sep("/x", "5", "CISS:01"));
    Schema::publishText(*existing, Names::ATTR_NAME_PRODUCT_ID, "old");
    // AddDevice returns false when it merges into the match. The existing processor keeps key S:5
    // but publishes the new number 6, and its earlier product ID survives.
    EXPECT_FALSE(controller->AddDevice(sep("/x", "6", "CISS:01")));
    EXPECT_EQ("AC:1,S:5", existing->GetKey());
    EXPECT_EQ("6", existing->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("old", existing->GetAttributeString(Names::ATTR_NAME_PRODUCT_ID));

    // The clone reports number 5 from the first record, though the published attribute reads 6.
    DevicePtr copy = existing->Clone();
    EXPECT_EQ(5u, dynamic_cast<Schema::SEP&>(*copy).GetDeviceNumber());
    EXPECT_EQ("old", copy->GetAttributeString(Names::ATTR_NAME_PRODUCT_ID));
}

TEST(SEPTest, TypeTable)
{
    // Codes 1 to 4 have their own texts; 0 and every higher code tested fall back to simple.
    const struct {
        unsigned int code;
        const char* text;
    } rows[] = {
        {0, Names::ATTR_VALUE_SEP_TYPE_SIMPLE},
        {1, Names::ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO},
        {2, Names::ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP},
        {3, Names::ATTR_VALUE_SEP_TYPE_SSP},
        {4, Names::ATTR_VALUE_SEP_TYPE_DIRECT_I2C},
        {5, Names::ATTR_VALUE_SEP_TYPE_SIMPLE},
        {9, Names::ATTR_VALUE_SEP_TYPE_SIMPLE},
        {255, Names::ATTR_VALUE_SEP_TYPE_SIMPLE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, Schema::sepTypeValue(static_cast<unsigned char>(row.code))) << row.code;
}

TEST(SEPTest, FirmwareFloors)
{
    // The product ID is matched with its trailing space, so the row without it fails both checks.
    // Revision 3.09 falls below the 3.1 floor, 1.99 below 2.0. An unparsable, empty or missing
    // revision, or a missing product ID, makes both checks false.
    const struct {
        const char* productId;
        const char* revision;
        bool atLeast31;
        bool atLeast20;
    } rows[] = {
        {"TX360 Enclosure ", "3.1", true, false},
        {"TX370 Enclosure ", "3.50", true, false},
        {"TX361 Enclosure ", "3.09", false, false},
        {"TX360 Enclosure", "3.1", false, false},
        {"TX260 Enclosure ", "2.0", false, true},
        {"TX270 Enclosure ", "1.99", false, false},
        {"TX270 Enclosure ", "beta", false, false},
        {"TX360 Enclosure ", "", false, false},
        {"TX360 Enclosure ", nullptr, false, false},
        {nullptr, "9.0", false, false},
    };
    for (const auto& row : rows) {
        DevicePtr device = processorWith(row.productId, row.revision);
        const Schema::SEP& processor = dynamic_cast<Schema::SEP&>(*device);
        // Names the row in failure output, with (none) standing for a null value.
        const std::string what = std::string(row.productId ? row.productId : "(none)") + " "
            + (row.revision ? row.revision : "(none)");
        EXPECT_EQ(row.atLeast31, processor.IsModelRevisionAtLeast31()) << what;
        EXPECT_EQ(row.atLeast20, processor.IsModelRevisionAtLeast20()) << what;
    }
}
