/*
 * Checks a Schema::LogicalDrive both alone and in a tree: the attributes its constructor
 * publishes, which devices it counts as the same, and the key built from its controller and drive
 * number. drive() fixes the second constructor argument, so only the number varies.
 */
#include <gtest/gtest.h>

#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

DevicePtr drive(unsigned short number)
{
    return make(new Schema::LogicalDrive(number, "record"));
}

} // namespace

TEST(LogicalDriveTest, ConstructorPublishesTypeAndNumber)
{
    DevicePtr zero = drive(0);
    EXPECT_EQ(Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
              zero->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
    // The number is published as decimal text, all the way up to 65535.
    EXPECT_EQ("0", zero->GetAttributeString(Names::ATTR_NAME_DRIVE_NUMBER));
    EXPECT_EQ("65535", drive(65535)->GetAttributeString(Names::ATTR_NAME_DRIVE_NUMBER));
}

// The identity test reads attributes only.
TEST(LogicalDriveTest, IdentityTable)
{
    DevicePtr arrayWithNumber = make(newArray(0, drives({1}), logicalDrives({0})));
    Schema::publishText(*arrayWithNumber, Names::ATTR_NAME_DRIVE_NUMBER, "3");
    DevicePtr renumbered = drive(3);
    // Spelling 3 as "03" makes the drive differ, so identity compares the number text, not its
    // value.
    Schema::publishText(*renumbered, Names::ATTR_NAME_DRIVE_NUMBER, "03");

    // A drive with a different second argument still matches; an array carrying the same number
    // text does not.
    const IdentityRow rows[] = {
        {"same number, other address", make(new Schema::LogicalDrive(3, "elsewhere")), true},
        {"other number", drive(4), false},
        {"number text with another spelling", renumbered, false},
        {"array carrying the number text", arrayWithNumber, false},
        {"null", DevicePtr(), false},
    };
    DevicePtr three = drive(3);
    expectIdentities(three, rows);
}

// Logical drives of two arrays of one controller with the same number share their key.
TEST(LogicalDriveTest, KeySkipsTheArrayAndFollowsTheNumberAttribute)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("9")));
    DevicePtr first = add(controller, make(newArray(0, drives({1}), logicalDrives({2}))));
    DevicePtr second = add(controller, make(newArray(1, drives({5}), logicalDrives({2}))));
    DevicePtr a = add(first, drive(2));
    DevicePtr b = add(second, drive(2));
    // The key holds only the controller part and the drive number, so drives numbered 2 in arrays
    // 0 and 1 share it.
    EXPECT_EQ("AC:9,LD:2", a->GetKey());
    EXPECT_EQ(a->GetKey(), b->GetKey());
    EXPECT_TRUE(a->IsSameDevice(b.get()));

    // The key follows the attribute as it is now, while uniqueId still gives the constructor's
    // number; once the attribute is removed, the number part of the key is empty.
    Schema::publishText(*a, Names::ATTR_NAME_DRIVE_NUMBER, "7");
    EXPECT_EQ("AC:9,LD:7", a->GetKey());
    EXPECT_EQ("AC:9,LD:2", uniqueId(a));
    a->RemoveAttribute(Names::ATTR_NAME_DRIVE_NUMBER);
    EXPECT_EQ("AC:9,LD:", a->GetKey());
}
