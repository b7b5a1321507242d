/*
 * Checks disk extents. The constructor publishes number, offset, size and mount point as decimal
 * texts, shows an empty mount point as "Offline", and sets no GUID. Identity rests on the number
 * attribute alone, the key starts with the key of the volume above, and rediscovery under a volume
 * merges the new texts into the existing extent while keeping its GUID.
 */
#include <gtest/gtest.h>

#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::DiskExtent;

} // namespace

TEST(DiskExtentTest, ConstructorTexts)
{
    // The last row uses each type's maximum, so the texts must come out as the full decimal
    // values.
    const struct {
        std::uint32_t number;
        std::uint64_t offset;
        std::uint64_t size;
        const char* mountPoints;
        const char* numberText;
        const char* offsetText;
        const char* sizeText;
        const char* mountText;
    } rows[] = {
        {0, 0, 0, "", "0", "0", "0", "Offline"},
        {2, 2048, 1048576, "/boot", "2", "2048", "1048576", "/boot"},
        {4294967295u, 18446744073709551615ull, 18446744073709551615ull, "/a,/b", "4294967295",
         "18446744073709551615", "18446744073709551615", "/a,/b"},
    };
    for (const auto& row : rows) {
        DevicePtr extent = make(new Schema::DiskExtent(row.number, row.offset, row.size, row.mountPoints));
        EXPECT_EQ(Names::ATTR_VALUE_TYPE_DISK_EXTENT,
                  extent->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
        EXPECT_EQ(row.numberText, extent->GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_NUMBER));
        EXPECT_EQ(row.offsetText, extent->GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_OFFSET));
        EXPECT_EQ(row.sizeText, extent->GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_SIZE));
        EXPECT_EQ(row.mountText, extent->GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));
        EXPECT_FALSE(extent->HasAttribute(Names::ATTR_NAME_DISK_EXTENT_GUID));
    }
}

TEST(DiskExtentTest, IdentityByNumberAttributeAlone)
{
    DevicePtr extent = make(new Schema::DiskExtent(1, 0, 10, "/"));
    DevicePtr withoutNumber = make(new Schema::DiskExtent(1, 0, 10, "/"));
    // This copy has no number attribute, which leaves identity with nothing to compare.
    withoutNumber->RemoveAttribute(Names::ATTR_NAME_DISK_EXTENT_NUMBER);
    DevicePtr groupWithNumber = make(newParityGroup(1, {}));
    // A parity group given the same number text, to show that identity also needs the extent kind.
    Schema::publishText(*groupWithNumber, Names::ATTR_NAME_DISK_EXTENT_NUMBER, "1");

    // The same number with a different offset, size and mount point still counts as the same
    // extent.
    EXPECT_TRUE(extent->IsSameDevice(make(new Schema::DiskExtent(1, 99, 1, "")).get()));
    EXPECT_FALSE(extent->IsSameDevice(make(new Schema::DiskExtent(2, 0, 10, "/")).get()));
    EXPECT_FALSE(extent->IsSameDevice(groupWithNumber.get()));
    // Without the number attribute on either side, there is no match in either direction.
    EXPECT_FALSE(extent->IsSameDevice(withoutNumber.get()));
    EXPECT_FALSE(withoutNumber->IsSameDevice(extent.get()));
    // A null pointer gives false.
    EXPECT_FALSE(extent->IsSameDevice(nullptr));
}

TEST(DiskExtentTest, KeyStartsWithTheVolumeAbove)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("1234567")));
    DevicePtr volume = add(controller, make(new Schema::StorageVolume("r", "", "M", "XY12")));
    DevicePtr whole = add(volume, make(new Schema::DiskExtent(0, 0, 10, "/mnt")));
    DevicePtr second = add(volume, make(new Schema::DiskExtent(2, 0, 10, "")));
    // The volume contributes "SV:VSN_" followed by its last constructor argument, and each extent
    // appends "DE:" and its number.
    EXPECT_EQ("AC:1234567,SV:VSN_XY12,DE:0", whole->GetKey());
    EXPECT_EQ("AC:1234567,SV:VSN_XY12,DE:2", second->GetKey());
}

// A rediscovered extent takes the new texts but keeps what the new one lacks.
TEST(DiskExtentTest, RediscoveryKeepsTheGUIDs)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr volume = add(add(root, make(newController("1"))), make(new Schema::StorageVolume("r", "V", "", "")));
    DevicePtr extent = add(volume, make(new Schema::DiskExtent(1, 0, 10, "/")));
    Schema::publishText(*extent, Names::ATTR_NAME_DISK_EXTENT_GUID, "G");
    // AddDevice returns false because an extent with number 1 is already present; the existing
    // object is updated rather than replaced.
    EXPECT_FALSE(volume->AddDevice(make(new Schema::DiskExtent(1, 5, 20, ""))));
    EXPECT_EQ("G", extent->GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_GUID));
    // The size comes from the new extent, and its empty mount point replaces "/" with "Offline".
    EXPECT_EQ("20", extent->GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_SIZE));
    EXPECT_EQ("Offline", extent->GetAttributeString(Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));
}
