/*
 * Checks that a tape drive publishes its type and number and keys itself with TD under the
 * controller, whether it sits in a cage or not. Identity compares the full number and the kind. A
 * rediscovered tape drive merges attributes while keeping its first record. A clone keeps number,
 * record and attributes.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/PhysicalDrive.h"
#include "schema/TapeDrive.h"
#include "schema/vocabulary/TapeDriveNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::TapeDrive;

} // namespace

TEST(TapeDriveTest, NumbersKeysAndIdentity)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "1234567")));
    DevicePtr cage = add(controller, make(new Schema::DriveCage(0, 0, "1I", PhysicalDriveMap(16))));
    // Number 0 is valid and appears in both attribute and key.
    DevicePtr zero = add(controller, make(new Schema::TapeDrive("td-0", 0)));
    // 258 exceeds one byte, so the rows below can show the number is not truncated.
    DevicePtr inCage = add(cage, make(new Schema::TapeDrive("td-258", 258)));
    // A physical drive shares number 258 but keys with PD, so the kinds never collide.
    DevicePtr disk = add(controller, make(new Schema::PhysicalDrive("pd-7", 258, 0)));

    EXPECT_EQ(Names::ATTR_VALUE_TYPE_TAPE_DRIVE,
              zero->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ("0", zero->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("AC:1234567,TD:0", zero->GetKey());
    EXPECT_EQ("258", inCage->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("AC:1234567,TD:258", inCage->GetKey());
    EXPECT_EQ("AC:1234567,PD:258", disk->GetKey());

    // 2 is the low byte of 258 (258 = 0x102), and it does not match. A physical drive with the
    // same number is also a different device.
    const IdentityRow rows[] = {
        {"same number", make(new Schema::TapeDrive("other-record", 258)), true},
        {"same low byte", make(new Schema::TapeDrive("td", 2)), false},
        {"physical drive of that number", disk, false},
        {"no device", DevicePtr(), false},
    };
    expectIdentities(inCage, rows);
}

// Without an update of its own, a rediscovered tape drive keeps what it had and takes what
// is new.
TEST(TapeDriveTest, RediscoveryKeepsEarlierAttributesAndRecord)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "1")));
    DevicePtr existing = add(controller, make(new Schema::TapeDrive("first-record", 4)));
    Schema::publishText(*existing, "ATTR_NAME_EARLIER_READ", "x");
    DevicePtr found = make(new Schema::TapeDrive("second-record", 4));
    Schema::publishText(*found, "ATTR_NAME_LATER_DISCOVERY", "y");

    // The merge keeps attributes from both discoveries but leaves the first record in place.
    EXPECT_FALSE(controller->AddDevice(found));
    EXPECT_TRUE(existing->HasAttribute("ATTR_NAME_EARLIER_READ"));
    EXPECT_TRUE(existing->HasAttribute("ATTR_NAME_LATER_DISCOVERY"));
    EXPECT_EQ("first-record", dynamic_cast<Schema::TapeDrive&>(*existing).getAddress());

    // The clone keeps the number, the first record and earlier attributes.
    DevicePtr copy = existing->Clone();
    const Schema::TapeDrive& copied = dynamic_cast<Schema::TapeDrive&>(*copy);
    EXPECT_EQ(4u, copied.GetDeviceNumber());
    EXPECT_EQ("first-record", copied.getAddress());
    EXPECT_TRUE(copy->HasAttribute("ATTR_NAME_EARLIER_READ"));
}
