/*
 * Checks how an expander builds its key, publishes its type and device number, decides identity,
 * and behaves when found again under the same controller. Devices come from deviceRecord address
 * records and hang below a TestTree whose root outlives them. The last test sends a cloned
 * expander's SMP command through a FakeRoute to see which record the clone carries.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/Expander.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/ExpanderNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::Expander;

DevicePtr expander(const std::string& path, const std::string& number, const std::string& address)
{
    return make(new Schema::Expander(deviceRecord(path, number, address)));
}

} // namespace

TEST(ExpanderTest, KeysAndIdentity)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "1234567")));
    DevicePtr enclosure = add(controller, make(new Schema::StorageEnclosure(0, "SN", "ENC", 0)));
    DevicePtr direct = add(controller, expander("/x", "30", "CISS:01"));
    DevicePtr inside = add(enclosure, expander("/x", "31", "CISS:02"));

    EXPECT_EQ(Names::ATTR_VALUE_TYPE_EXPANDER,
              direct->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ("30", direct->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));
    // The key holds only the controller's identifier and the expander's number, so the expander
    // inside the enclosure, checked next, gets "AC:1234567,E:31" with no enclosure part.
    EXPECT_EQ("AC:1234567,E:30", direct->GetKey());
    EXPECT_EQ("AC:1234567,E:31", inside->GetKey());

    // Identity rests on the record's path and address. The device number alone may differ, while
    // another address, another path, another class or a null device never matches.
    const IdentityRow rows[] = {
        {"same path and address, other number", expander("/x", "99", "CISS:01"), true},
        {"other address, same number", expander("/x", "30", "CISS:03"), false},
        {"other path", expander("/y", "30", "CISS:01"), false},
        {"SEP with the same record", make(new Schema::SEP(deviceRecord("/x", "30", "CISS:01"))), false},
        {"no device", DevicePtr(), false},
    };
    expectIdentities(direct, rows);
}

// The rediscovered expander keeps its record, so key and number stay while the attribute moves.
TEST(ExpanderTest, RediscoveryWithAnotherDeviceNumber)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(new Schema::ArrayController("ac", 0, 32, 128, "1")));
    DevicePtr existing = add(controller, expander("/x", "8", "CISS:01"));
    // The new expander matches the existing one, so AddDevice answers false and adds no second
    // child.
    EXPECT_FALSE(controller->AddDevice(expander("/x", "9", "CISS:01")));

    const Schema::Expander& kept = dynamic_cast<Schema::Expander&>(*existing);
    EXPECT_EQ(8u, kept.GetDeviceNumber());
    EXPECT_EQ("AC:1,E:8", existing->GetKey());
    EXPECT_EQ("9", existing->GetAttributeString(Names::ATTR_NAME_DEVICE_NUMBER));

    FakeRoute route;
    DevicePtr copy = existing->Clone();
    // The FakeRoute above is the installed route until the test ends, so route.sent records the
    // clone's command; its entry shows the record with number 8.
    EXPECT_TRUE(dynamic_cast<SCSIDevice&>(*copy).sendSMP(blankCommand<SMPCommand>()));
    ASSERT_EQ(1u, route.sent.size());
    EXPECT_EQ("SMP " + deviceRecord("/x", "8", "CISS:01"), route.sent[0]);
}
