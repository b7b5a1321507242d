/*
 * Checks drive cages. The key is built from the two identifier bytes in decimal and the port, run
 * together, with the enclosure left out. Identity depends on both bytes in order and the exact
 * port, rediscovery replaces the drive map, and the cage and its clones each hold their own copy
 * of the map.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::DriveCage;

// Sets bit drive % 8 of byte drive / 8 for each listed drive; for example, drive 200 sets bit 0 of
// byte 25. Writes go through data() unchecked, so each drive / 8 must stay below length.
PhysicalDriveMap mapWith(std::initializer_list<unsigned int> drives, unsigned int length = 16)
{
    PhysicalDriveMap map(length);
    for (unsigned int drive : drives)
        map.data()[drive / 8] |= static_cast<unsigned char>(1u << (drive % 8));
    return map;
}

// By default the map has length 16 and no drives set.
DevicePtr cage(unsigned char first, unsigned char second, const std::string& port,
               const PhysicalDriveMap& map = PhysicalDriveMap(16))
{
    return make(new Schema::DriveCage(first, second, port, map));
}

const Schema::DriveCage& asCage(const DevicePtr& device)
{
    // A reference cast, so a device that is not a cage throws std::bad_cast.
    return dynamic_cast<const Schema::DriveCage&>(*device);
}

} // namespace

// The enclosure adds nothing to the key, and the key's three parts run together.
TEST(DriveCageTest, Keys)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "9")));
    DevicePtr enclosure = add(controller, make(new Schema::StorageEnclosure(0, "SN", "SN00", 0)));

    // Bytes 1 and 10 and bytes 11 and 0, both with port "1I", give the same "DC:1101I", since the
    // parts join without a separator.
    const struct {
        unsigned char first;
        unsigned char second;
        const char* port;
        const char* key;
    } rows[] = {
        {2, 0, "1E", "AC:9,DC:201E"},
        {1, 10, "1I", "AC:9,DC:1101I"},
        {11, 0, "1I", "AC:9,DC:1101I"},
        {255, 255, "", "AC:9,DC:255255"},
    };
    for (const auto& row : rows) {
        // Every cage goes under the enclosure, yet each key names only the controller above it.
        DevicePtr device = add(enclosure, cage(row.first, row.second, row.port));
        EXPECT_EQ(row.key, device->GetKey()) << row.key;
        EXPECT_EQ(row.port, device->GetAttributeString(Names::ATTR_NAME_PORT));
        EXPECT_EQ(Names::ATTR_VALUE_TYPE_DRIVE_CAGE,
                  device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
    }
    // Equal key texts, yet two cages.
    EXPECT_EQ(4u, children(enclosure).size());
}

TEST(DriveCageTest, Identity)
{
    // Rows show that the drive map plays no part, the byte order matters, the port must match
    // exactly including blanks, and an enclosure whose text happens to match is not a cage. No
    // device gives false.
    const IdentityRow rows[] = {
        {"same bytes and port, other map", cage(1, 10, "1I", mapWith({3})), true},
        {"bytes swapped", cage(10, 1, "1I"), false},
        {"same key text, other bytes", cage(11, 0, "1I"), false},
        {"other port", cage(1, 10, "2I"), false},
        {"port with a trailing blank", cage(1, 10, "1I "), false},
        {"enclosure", make(new Schema::StorageEnclosure(1, "", "1101I", 0)), false},
        {"no device", DevicePtr(), false},
    };
    DevicePtr device = cage(1, 10, "1I");
    expectIdentities(device, rows);
}

TEST(DriveCageTest, RediscoveryReplacesTheDriveMap)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "9")));
    DevicePtr existing = add(controller, cage(0, 0, "1I", mapWith({1, 2})));
    // A cage with the same bytes and port merges into the existing one. Its map of length 32, with
    // drives 2 and 200, replaces the old map whole, so drive 1 is cleared.
    EXPECT_FALSE(controller->AddDevice(cage(0, 0, "1I", mapWith({2, 200}, 32))));

    const PhysicalDriveMap& map = asCage(existing).GetDriveMap();
    EXPECT_EQ(32u, map.getLength());
    EXPECT_FALSE(map.isSet(1));
    EXPECT_TRUE(map.isSet(2));
    EXPECT_TRUE(map.isSet(200));
    // Drive 256 lies past the end of a 32-byte map and reads as not set.
    EXPECT_FALSE(map.isSet(256));
}

// The cage keeps its own copy of the map: later changes to the source do not reach it, and a
// clone's map is its own.
TEST(DriveCageTest, DeepCopiesOfTheMap)
{
    PhysicalDriveMap source = mapWith({5});
    DevicePtr device = cage(3, 1, "2E", source);
    // Overwriting the source's first byte after construction must not reach the cage's map.
    source.data()[0] = 0xFF;
    EXPECT_FALSE(asCage(device).GetDriveMap().isSet(0));

    DevicePtr copy = device->Clone();
    const Schema::DriveCage& copied = asCage(copy);
    EXPECT_EQ(3, copied.GetIdentifier1());
    EXPECT_EQ(1, copied.GetIdentifier2());
    EXPECT_EQ("2E", copied.GetAttributeString(Names::ATTR_NAME_PORT));
    EXPECT_TRUE(copied.GetDriveMap().isSet(5));
    // Distinct buffer addresses show that the clone owns separate storage.
    EXPECT_NE(asCage(device).GetDriveMap().data(), copied.GetDriveMap().data());
}
