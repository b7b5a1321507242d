/*
 * Checks what happens when a device already in the tree is found again. AddDevice answers false
 * and the existing child stays. Depending on its kind, the existing device either starts over from
 * the found device's attributes or keeps its earlier ones and takes the new ones on top. Further
 * tests cover controller flags taken over on rediscovery, the child order a controller keeps with
 * arrays last, and what Clone copies and leaves out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "schema/ArrayController.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LicenseKey.h"
#include "schema/LicensedFeature.h"
#include "schema/Phy.h"
#include "schema/Port.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/LicenseNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace FeatureNames = Interface::StorageMod::LicensedFeature;
namespace KeyNames = Interface::StorageMod::LicenseKey;

// Marker attribute names: EARLIER goes on the existing device and LATER on the found one, so a
// test can see which set survives the merge.
const char* const EARLIER = "ATTR_NAME_EARLIER_READ";
const char* const LATER = "ATTR_NAME_LATER_DISCOVERY";

// Adapter identity follows this published device identifier, so two adapters made with the same
// text match.
DevicePtr adapter(const std::string& deviceId)
{
    DevicePtr device = make(new Schema::HostBusAdapter("hba-record"));
    Schema::publishText(*device, Interface::StorageMod::HostBusAdapter::ATTR_NAME_DEVICE_ID, deviceId);
    return device;
}

Schema::ArrayController* newController(const std::string& identifier)
{
    return new Schema::ArrayController("ac-record", 0, 64, 256, identifier);
}

// An identify reply with the features that the controller keeps as flags all switched on,
// RAID 5 included.
_IDENTIFY_CONTROLLER identifyWithAllFlags()
{
    // Only two bytes are nonzero. Every other field of the reply stays zero because the buffer
    // starts zeroed and is copied whole.
    unsigned char bytes[sizeof(_IDENTIFY_CONTROLLER)] = {};
    bytes[123] = 0x02;
    bytes[145] = 0xF0;
    _IDENTIFY_CONTROLLER reply;
    std::memcpy(&reply, bytes, sizeof(reply));
    return reply;
}

} // namespace

// The rediscovery rules: which kinds start over from the new device's attributes and which
// keep what earlier operations published.
TEST(KindLifecycleTest, UpdateFromRules)
{
    const struct {
        const char* what;
        DevicePtr existing;
        DevicePtr found;
        bool keepsEarlier;
    } rows[] = {
        {"array controller clears", make(newController("1")), make(newController("1")), false},
        {"licensed feature clears", make(new Schema::LicensedFeature("F")),
         make(new Schema::LicensedFeature("F")), false},
        {"licence key keeps", make(new Schema::LicenseKey("K")), make(new Schema::LicenseKey("K")), true},
        {"phy keeps", make(new Schema::Phy(2)), make(new Schema::Phy(2)), true},
        {"external controller keeps",
         make(new Schema::ExternalArrayController(deviceRecord("/x", "3", "C"))),
         make(new Schema::ExternalArrayController(deviceRecord("/x", "3", "C"))), true},
        {"host-bus adapter keeps", adapter("77"), adapter("77"), true},
    };
    for (const auto& row : rows) {
        TestTree tree;
        // The parent is itself a controller, so each row's device sits one level below the root.
        DevicePtr parent = add(tree.root, make(newController("parent")));
        add(parent, row.existing);
        Schema::publishText(*row.existing, EARLIER, "1");
        Schema::publishText(*row.found, LATER, "2");

        // A matching found device is merged into the existing one, not added, so the child count
        // stays at 1.
        EXPECT_FALSE(parent->AddDevice(row.found)) << row.what;
        ASSERT_EQ(1u, children(parent).size()) << row.what;
        // keepsEarlier false means the kind drops its own attributes before taking the found
        // device's. Whatever the kind, LATER and the type attribute reach the existing device, and
        // its unique id still equals its key.
        EXPECT_EQ(row.keepsEarlier, row.existing->HasAttribute(EARLIER)) << row.what;
        EXPECT_TRUE(row.existing->HasAttribute(LATER)) << row.what;
        EXPECT_EQ(row.existing->GetKey(), uniqueId(row.existing)) << row.what;
        EXPECT_TRUE(row.existing->HasAttribute(Interface::ZOLTMod::Device::ATTR_NAME_TYPE)) << row.what;
    }
}

TEST(KindLifecycleTest, RediscoveredControllerTakesTheNewFlagsAndValues)
{
    TestTree tree;
    DevicePtr root = tree.root;
    Schema::ArrayController* existing = newController("5");
    add(root, make(existing));
    // This is set after adding, so 9 sits on the existing device and the rediscovery below must
    // replace it with 512.
    existing->SetExpansionAbilityValue(9);

    Schema::ArrayController* found = newController("5");
    _IDENTIFY_CONTROLLER reply = identifyWithAllFlags();
    _IDENTIFY_CONTROLLER* replyPointer = &reply;
    found->UpdateIdentifyFlags(replyPointer);
    found->SetExpansionAbilityFlag(true);
    found->SetExpansionAbilityValue(512);
    // The found controller matches, so its identify flags and both expansion values pass to the
    // existing controller checked below.
    EXPECT_FALSE(root->AddDevice(make(found)));

    EXPECT_TRUE(existing->IsTripleMirrorSupported());
    EXPECT_TRUE(existing->IsExtendedDriveMapSupported());
    EXPECT_TRUE(existing->GetMoreControllerFlagsBit7());
    EXPECT_TRUE(existing->HasExtendedControllerInfo());
    EXPECT_TRUE(existing->IsMirrorPairInfoSupported());
    EXPECT_TRUE(existing->GetExpansionAbilityFlag());
    EXPECT_EQ(512u, existing->GetExpansionAbilityValue());
}

// The licence key keeps what the new record no longer yields; the feature does not.
TEST(KindLifecycleTest, RediscoveryWithoutKeyAttributes)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("1")));
    DevicePtr key = add(controller, make(new Schema::LicenseKey("K")));
    DevicePtr feature = add(controller, make(new Schema::LicensedFeature("F")));
    // These attributes are ones the new record no longer yields; the two new devices added below
    // carry neither.
    Schema::publishText(*key, KeyNames::ATTR_NAME_KEY_VERSION, "3");
    Schema::publishText(*feature, FeatureNames::ATTR_NAME_LICENSE_KEY, "K");

    add(controller, make(new Schema::LicenseKey("K")));
    add(controller, make(new Schema::LicensedFeature("F")));
    // Both new devices matched existing children, so the count stays at 2.
    EXPECT_EQ(2u, children(controller).size());
    EXPECT_TRUE(key->HasAttribute(KeyNames::ATTR_NAME_KEY_VERSION));
    EXPECT_FALSE(feature->HasAttribute(FeatureNames::ATTR_NAME_LICENSE_KEY));
}

// Nothing but attributes is taken from a rediscovered external controller: the address, and
// with it the device number in the key, stay.
TEST(KindLifecycleTest, RediscoveredExternalControllerKeepsItsAddress)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("1")));
    DevicePtr existing = add(controller, make(new Schema::ExternalArrayController(deviceRecord("/x", "3", "C"))));
    add(controller, make(new Schema::ExternalArrayController(deviceRecord("/x", "4", "C"))));
    // The key keeps device number 3 from the original record, while the device number attribute
    // now reads 4 from the found device.
    EXPECT_EQ("AC:1,EAC:3", existing->GetKey());
    EXPECT_EQ("4", existing->GetAttributeString(
                       Interface::StorageMod::ExternalArrayController::ATTR_NAME_DEVICE_NUMBER));
}

// Ports never match while they have no parent, so every discovery adds them anew.
TEST(KindLifecycleTest, RediscoveredPortIsAddedAgain)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("1")));
    add(controller, make(new Schema::Port("r", 0)));
    // The existing port has a parent and the found one has none, so they do not match and
    // AddDevice answers true.
    EXPECT_TRUE(controller->AddDevice(make(new Schema::Port("r", 0))));
    EXPECT_EQ(2u, children(controller).size());
}

// The controller keeps its arrays last; everything else keeps its order of arrival.
TEST(KindLifecycleTest, ControllerKeepsArraysLast)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, make(newController("1")));
    const DevicePtr arrival[] = {
        make(new ArrayStub(0)),
        make(new Schema::Port("r", 0)),
        make(new Schema::LicenseKey("K")),
        make(new ArrayStub(1)),
        make(new Schema::LicensedFeature("F")),
    };
    for (const DevicePtr& device : arrival)
        EXPECT_TRUE(controller->AddDevice(device));

    const std::vector<DevicePtr> order = children(controller);
    // The port, key and feature come first in arrival order, then the two arrays in their own
    // arrival order.
    const DevicePtr expected[] = {arrival[1], arrival[2], arrival[4], arrival[0], arrival[3]};
    ASSERT_EQ(5u, order.size());
    for (unsigned int index = 0; index < order.size(); ++index)
        EXPECT_EQ(expected[index].get(), order[index].get()) << index;
    EXPECT_TRUE(Schema::isLogical(arrival[0]));
    EXPECT_FALSE(Schema::isLogical(arrival[1]));
    // isLogical answers false for a null pointer as well.
    EXPECT_FALSE(Schema::isLogical(DevicePtr()));
}

// Clones copy attributes and the kind's own data, never children or the parent.
TEST(KindLifecycleTest, ClonesCarryTheirKindData)
{
    TestTree tree;
    DevicePtr root = tree.root;
    Schema::ArrayController* controller = newController("1");
    DevicePtr controllerPtr = add(root, make(controller));
    DevicePtr port = add(controllerPtr, make(new Schema::Port("r", 6)));
    DevicePtr phy = add(port, make(new Schema::Phy(9)));
    DevicePtr feature = add(controllerPtr, make(new Schema::LicensedFeature("F7")));
    DevicePtr key = add(controllerPtr, make(new Schema::LicenseKey("K7")));
    DevicePtr externalController =
        add(controllerPtr, make(new Schema::ExternalArrayController(deviceRecord("/x", "5", "C"))));
    // The code 0x15 and the size 2560 only need to come back unchanged from the clone.
    controller->setTransferSize(0x15, 2560);
    _IDENTIFY_CONTROLLER reply = identifyWithAllFlags();
    _IDENTIFY_CONTROLLER* replyPointer = &reply;
    controller->UpdateIdentifyFlags(replyPointer);

    DevicePtr controllerCopy = controller->Clone();
    Schema::ArrayController* copy = dynamic_cast<Schema::ArrayController*>(controllerCopy.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(2560u, copy->getTransferSize(0x15));
    EXPECT_EQ(64u, copy->getMaxLogicalDevices());
    EXPECT_EQ(256u, copy->getMaxPhysicalDevices());
    // Both address getters give the controller's record text, so the clone carries it for both
    // bases.
    EXPECT_EQ("ac-record", copy->ConcreteBMICDevice::getAddress());
    EXPECT_EQ("ac-record", copy->ConcreteSCSIDevice::getAddress());
    EXPECT_TRUE(copy->IsMirrorPairInfoSupported());
    EXPECT_EQ("AC:1", copy->GetKey());
    // The clone keeps the unique id but has no children and no parent.
    EXPECT_EQ(uniqueId(controllerPtr), uniqueId(controllerCopy));
    EXPECT_TRUE(children(controllerCopy).empty());
    EXPECT_FALSE(controllerCopy->HasParent());

    const DevicePtr originals[] = {phy, feature, key, externalController};
    for (const DevicePtr& original : originals) {
        DevicePtr clone = original->Clone();
        // Each clone is the same device as its original by IsSameDevice, has no parent, and shares
        // the original's unique id.
        EXPECT_TRUE(clone->IsSameDevice(original.get())) << original->GetKey();
        EXPECT_FALSE(clone->HasParent());
        EXPECT_EQ(uniqueId(original), uniqueId(clone));
    }
    DevicePtr portCopy = port->Clone();
    EXPECT_TRUE(children(portCopy).empty());
    // With no parent, the copied port's key is "xxx", even though the original port sits under the
    // controller.
    EXPECT_EQ("xxx", portCopy->GetKey());
    EXPECT_EQ(9u, dynamic_cast<Schema::Phy&>(*phy->Clone()).GetPhyNumber());
}
