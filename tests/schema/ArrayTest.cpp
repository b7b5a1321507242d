/*
 * Checks Schema::Array: the attributes its constructor publishes, identity matching between
 * arrays, merging on rediscovery, deep cloning, range limits on the logical-drive map writers and
 * the drive-type-mixing texts. Tests build arrays through the newArray, drives and logicalDrives
 * helpers and compare drive maps by length and bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::Array;

// A reference dynamic_cast throws std::bad_cast if the device is not an array, which fails the
// test loudly.
Schema::Array& asArray(const DevicePtr& device)
{
    return dynamic_cast<Schema::Array&>(*device);
}

// Maps are equal only with equal lengths and equal bytes, so the same drives in maps of other
// lengths count as different.
bool sameMap(const DriveMap& a, const DriveMap& b)
{
    return a.getLength() == b.getLength() && std::memcmp(a.data(), b.data(), a.getLength()) == 0;
}

// Builds a logical-drive list from name and number pairs. Empty names are allowed.
Schema::Array::LogicalDriveList listOf(std::initializer_list<std::pair<const char*, unsigned short> > entries)
{
    Schema::Array::LogicalDriveList list;
    for (const auto& entry : entries)
        list.push_back(Common::pair<std::string, unsigned short>(entry.first, entry.second));
    return list;
}

} // namespace

// Modes 0 and 1 publish their text. Any other mode publishes nothing, yet the raw value is still
// stored and returned.
TEST(ArrayTest, ConstructorPublishesNumberAndSpareRebuildMode)
{
    const struct {
        std::uint32_t mode;
        const char* text; // null: not published
    } rows[] = {
        {0, Names::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
        {1, Names::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING},
        {2, nullptr},
        {0xFFFFFFFF, nullptr},
    };
    for (const auto& row : rows) {
        DevicePtr array = make(newArray(0, drives({}), logicalDrives({}), row.mode));
        EXPECT_EQ("0", array->GetAttributeString(Names::ATTR_NAME_ARRAY_NUMBER));
        EXPECT_EQ(Names::ATTR_VALUE_TYPE_ARRAY, array->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
        EXPECT_EQ(row.text != nullptr, array->HasAttribute(Names::ATTR_NAME_SPARE_REBUILD_MODE)) << row.mode;
        if (row.text) {
            EXPECT_EQ(row.text, array->GetAttributeString(Names::ATTR_NAME_SPARE_REBUILD_MODE));
        }
        EXPECT_EQ(row.mode, asArray(array).GetSpareRebuildMode());
    }
}

// The new array asks against an existing one.
TEST(ArrayTest, IdentityTable)
{
    // Each row gives a new array, the existing device and the expected match. Equal data-drive
    // maps match regardless of logical drives. Otherwise the logical-drive maps must be equal and
    // at least one data drive must be shared.
    const IdentityPair rows[] = {
        {"equal data drives, other logical drives", make(newArray(0, drives({1, 2}), logicalDrives({0}))),
         make(newArray(5, drives({1, 2}), logicalDrives({1}))), true},
        {"both without data drives", make(newArray(0, drives({}), logicalDrives({0}))),
         make(newArray(0, drives({}), logicalDrives({1}))), true},
        {"both with empty maps", make(newArray(0, drives({}, 0), logicalDrives({}))),
         make(newArray(0, drives({}, 0), logicalDrives({}))), true},
        {"grown, same logical drives, one drive kept", make(newArray(0, drives({1, 2, 3}), logicalDrives({0}))),
         make(newArray(0, drives({1, 7}), logicalDrives({0}))), true},
        {"same logical drives, no drive kept", make(newArray(0, drives({1}), logicalDrives({0}))),
         make(newArray(0, drives({2}), logicalDrives({0}))), false},
        {"other logical drives and drives", make(newArray(0, drives({1, 2}), logicalDrives({0}))),
         make(newArray(0, drives({1}), logicalDrives({1}))), false},
        {"logical-drive maps of other lengths", make(newArray(0, drives({1, 2}), logicalDrives({0}))),
         make(newArray(0, drives({1}), logicalDrives({0}, 8))), false},
        // Drives beyond the shorter map are in one array only.
        {"only drives beyond the shorter map", make(newArray(0, drives({200}, 32), logicalDrives({0}))),
         make(newArray(0, drives({1}), logicalDrives({0}))), false},
        {"common drive within maps of other lengths", make(newArray(0, drives({1, 200}, 32), logicalDrives({0}))),
         make(newArray(0, drives({1}), logicalDrives({0}))), true},
        {"a logical drive is no array", make(newArray(0, drives({1}), logicalDrives({0}))),
         make(new Schema::LogicalDrive(0, "a")), false},
        {"null", make(newArray(0, drives({1}), logicalDrives({0}))), DevicePtr(), false},
    };
    expectIdentities(rows);
}

// The existing array is marked discarded with I/O bypass off, so the merge visibly has to reset
// both.
TEST(ArrayTest, RediscoveryTakesOverTheNewMembersAndClearsDiscarded)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("1")));
    DevicePtr existing = add(controller, make(newArray(0, drives({1, 2}), logicalDrives({0}))));
    asArray(existing).SetDiscarded(true);
    asArray(existing).SetIOBypassEnabled(false);

    const PhysicalDriveMap data = drives({1, 2});
    // A found array with number 3, other logical drives, new spare, transient and failed maps,
    // rebuild mode 1 and I/O bypass on. Its data drives equal the existing ones, which makes it
    // the same array.
    Schema::Array* found = new Schema::Array(3, logicalDrives({0, 1}), data, drives({4}), drives({5}), drives({6}),
                                             drives({7}), listOf({{"ld0", 0}, {"", 1}}), 1, true);
    EXPECT_FALSE(controller->AddDevice(make(found)));

    Schema::Array& array = asArray(existing);
    EXPECT_EQ(3u, array.GetArrayNumber());
    // The merge takes over the new number and recomputes the key and uniqueId from it.
    EXPECT_EQ("AC:1,A:3", existing->GetKey());
    EXPECT_EQ("AC:1,A:3", uniqueId(existing));
    EXPECT_EQ("3", existing->GetAttributeString(Names::ATTR_NAME_ARRAY_NUMBER));
    EXPECT_TRUE(sameMap(logicalDrives({0, 1}), array.GetLogicalDriveMap()));
    EXPECT_TRUE(sameMap(drives({4}), array.GetTransientDataDriveMap()));
    EXPECT_TRUE(sameMap(drives({5}), array.GetSpareDriveMap()));
    EXPECT_TRUE(sameMap(drives({6}), array.GetActiveSpareDriveMap()));
    EXPECT_TRUE(sameMap(drives({7}), array.GetFailedDriveMap()));
    EXPECT_EQ(1u, array.GetSpareRebuildMode());
    EXPECT_TRUE(array.IsIOBypassEnabled());
    EXPECT_FALSE(array.IsDiscarded());
    ASSERT_EQ(2u, array.GetLogicalDriveList().size());
    EXPECT_EQ("ld0", array.GetLogicalDriveList().begin()->first);
}

TEST(ArrayTest, CloneCopiesEveryMemberDeeply)
{
    DevicePtr original = make(new Schema::Array(2, logicalDrives({3}), drives({1}), drives({2}), drives({3}),
                                                drives({4}), drives({5}), listOf({{"ld3", 3}}), 0, true));
    asArray(original).SetDiscarded(true);
    DevicePtr copy = original->Clone();
    // Changing the original after cloning must not reach the copy, which shows the maps are not
    // shared.
    asArray(original).AddLogicalDrive(4);

    const Schema::Array& array = asArray(copy);
    EXPECT_EQ(2u, array.GetArrayNumber());
    EXPECT_TRUE(sameMap(logicalDrives({3}), array.GetLogicalDriveMap()));
    EXPECT_TRUE(sameMap(drives({1}), array.GetDataDriveMap()));
    EXPECT_TRUE(sameMap(drives({5}), array.GetFailedDriveMap()));
    EXPECT_EQ(1u, array.GetLogicalDriveList().size());
    EXPECT_TRUE(array.IsIOBypassEnabled());
    // The discarded flag is copied along with the data members.
    EXPECT_TRUE(array.IsDiscarded());
}

TEST(ArrayTest, WritersStayWithinTheLogicalDriveMap)
{
    DevicePtr device = make(newArray(0, drives({}), logicalDrives({})));
    Schema::Array& array = asArray(device);
    // The default logical-drive map holds drives 0 to 31, so drive 32 is ignored and the map stays
    // empty.
    array.AddLogicalDrive(32);
    EXPECT_TRUE(sameMap(logicalDrives({}), array.GetLogicalDriveMap()));
    array.AddLogicalDrive(31);
    // Drive n sits in byte n/8 at bit n%8. Drive 31 gives byte 3, bit 7, which is 0x80.
    EXPECT_EQ(0x80, array.GetLogicalDriveMap().data()[3]);
    array.AddLogicalDrive(0);
    array.RemoveLogicalDrive(31);
    // Removing a drive beyond the map is ignored, just as adding one is.
    array.RemoveLogicalDrive(40);
    EXPECT_TRUE(sameMap(logicalDrives({0}), array.GetLogicalDriveMap()));

    // The setter changes the stored mode only. The published text stays the one written by the
    // constructor.
    array.SetSpareRebuildMode(1);
    EXPECT_EQ(1u, array.GetSpareRebuildMode());
    EXPECT_EQ(Names::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED,
              device->GetAttributeString(Names::ATTR_NAME_SPARE_REBUILD_MODE));
    // The new map replaces the old one together with its length of 32.
    array.SetSpareDriveMap(drives({9}, 32));
    EXPECT_TRUE(sameMap(drives({9}, 32), array.GetSpareDriveMap()));
}

TEST(ArrayTest, DriveTypeMixingTexts)
{
    const struct {
        unsigned char flag;
        const char* text;
    } rows[] = {
        {0, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED},
        {1, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NO_RESTRICTION},
        {2, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_ONLY},
        {3, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY},
        {4, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED},
        {0xFF, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED},
    };
    // Flags 0 to 3 map to their own texts, and any other flag such as 4 or 0xFF gives the
    // not-allowed text.
    for (const auto& row : rows)
        EXPECT_EQ(row.text, Schema::driveTypeMixingValue(row.flag)) << int(row.flag);
}
