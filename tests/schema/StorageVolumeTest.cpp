/*
 * Checks how a storage volume derives its unique identifier and how it decides identity. A given
 * identifier is used as is. Otherwise the serial number is trimmed and prefixed VSN_. Failing
 * both, the identifier is CHK_ plus the decimal CRC-32 of the address record. The raw identifier
 * and serial stay published unchanged. checksumOf reproduces that checksum with zlib so the
 * expectations track the record text.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::StorageVolume;

Schema::StorageVolume* volume(const std::string& record, const std::string& identifier,
                              const std::string& serialNumber)
{
    return new Schema::StorageVolume(record, identifier, "MODEL", serialNumber);
}

std::string checksumOf(const std::string& text)
{
    // crc32 with seed 0 gives the checksum of text alone, printed as an unsigned decimal.
    return std::to_string(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

} // namespace

TEST(StorageVolumeTest, IdentifierGivenOrDerived)
{
    // addressRecord builds the record text that the checksum row hashes.
    const std::string record = addressRecord({{3, "/sys/block/sda"}, {18, ""}});
    // The rows follow the order of choice. A given identifier wins. Then the serial, trimmed of
    // spaces and NUL padding. An all-blank serial still counts and gives bare VSN_. Only when both
    // are empty is the record hashed.
    const struct {
        const char* what;
        std::string identifier;
        std::string serialNumber;
        std::string derived;
    } rows[] = {
        {"given identifier passes through", "600508B1001C", "S1", "600508B1001C"},
        {"serial number trimmed", "", "  XY12  ", "VSN_XY12"},
        {"serial number with NUL padding", "", std::string("XY12\0\0", 6), "VSN_XY12"},
        {"blank serial number is not empty", "", "    ", "VSN_"},
        {"neither: checksum of the record", "", "", "CHK_" + checksumOf(record)},
    };
    for (const auto& row : rows) {
        Schema::StorageVolume* created = volume(record, row.identifier, row.serialNumber);
        DevicePtr device = make(created);
        EXPECT_EQ(row.derived, created->GetUniqueIdentifier()) << row.what;
        // The published attributes keep the raw texts; the derived form appears only through
        // GetUniqueIdentifier.
        EXPECT_EQ(row.identifier, device->GetAttributeString(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER)) << row.what;
        EXPECT_EQ(row.serialNumber, device->GetAttributeString(Names::ATTR_NAME_VOLUME_SERIAL_NUMBER)) << row.what;
        EXPECT_EQ(record, created->getAddress());
    }
}

TEST(StorageVolumeTest, EmptyTextsArePublishedAndChecksumsAreDecimal)
{
    DevicePtr device = make(new Schema::StorageVolume("", "", "", ""));
    EXPECT_TRUE(device->HasAttribute(Names::ATTR_NAME_VOLUME_MODEL));
    EXPECT_TRUE(device->HasAttribute(Names::ATTR_NAME_VOLUME_SERIAL_NUMBER));
    // crc32 of zero bytes is 0, hence CHK_0.
    EXPECT_EQ("CHK_0", dynamic_cast<Schema::StorageVolume&>(*device).GetUniqueIdentifier());
    // A checksum with its top bit set stays unsigned.
    DevicePtr other = make(volume("a", "", ""));
    // 3904355907 exceeds 2^31 − 1, so a signed rendering would print a negative number.
    EXPECT_EQ("CHK_3904355907", dynamic_cast<Schema::StorageVolume&>(*other).GetUniqueIdentifier());
}

TEST(StorageVolumeTest, IdentityComparesIdentifiersOnly)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr first = add(add(root, make(newController("1"))), make(volume("r1", "ID", "")));
    DevicePtr second = add(add(root, make(newController("2"))), make(volume("r2", "ID", "")));
    // Equal identifiers make the same device across controllers, although each key carries its own
    // AC part.
    EXPECT_TRUE(first->IsSameDevice(second.get()));
    EXPECT_NE(first->GetKey(), second->GetKey());
    EXPECT_EQ("AC:1,SV:ID", first->GetKey());

    // Without identifier or serial, identity falls back to the checksum of the record, so r1
    // matches r1 only.
    DevicePtr sameRecord = make(volume("r1", "", ""));
    EXPECT_TRUE(sameRecord->IsSameDevice(make(volume("r1", "", "")).get()));
    EXPECT_FALSE(sameRecord->IsSameDevice(make(volume("r2", "", "")).get()));
    // Identifier comparison is case-sensitive.
    EXPECT_FALSE(first->IsSameDevice(make(volume("r1", "id", "")).get()));
    EXPECT_FALSE(first->IsSameDevice(make(new Schema::DiskExtent(0, 0, 0, "")).get()));
    EXPECT_FALSE(first->IsSameDevice(make(new Schema::LogicalDrive(0, "r1")).get()));
    EXPECT_FALSE(first->IsSameDevice(nullptr));
}
