/*
 * Exercises IsSameDevice across device kinds. Each pair row holds a found and an existing device,
 * both without a parent, with the expected answer. The file also checks that every kind refuses a
 * null device, that a licence key needs the published key text on both sides, and that each kind
 * can be reached as a Core::OperationRegistry.
 */
#include <gtest/gtest.h>

#include "schema/ArrayController.h"
#include "schema/ExternalArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LicenseKey.h"
#include "schema/LicensedFeature.h"
#include "schema/Phy.h"
#include "schema/Port.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/LicenseNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

namespace {

namespace HBANames = Interface::StorageMod::HostBusAdapter;
namespace KeyNames = Interface::StorageMod::LicenseKey;

// The identifier, not the address, decides identity, as the first two rows show.
DevicePtr controller(const std::string& address, const std::string& identifier)
{
    return make(new Schema::ArrayController(address, 0, 32, 128, identifier));
}

// The device identifier is published only after construction, and identity between adapters
// follows that attribute.
DevicePtr adapterWithDeviceId(const std::string& deviceId)
{
    DevicePtr adapter = make(new Schema::HostBusAdapter("hba-record"));
    Schema::publishText(*adapter, HBANames::ATTR_NAME_DEVICE_ID, deviceId);
    return adapter;
}

DevicePtr external(const std::string& path, const std::string& number, const std::string& address)
{
    return make(new Schema::ExternalArrayController(deviceRecord(path, number, address)));
}

} // namespace

// Identity tests run on a new device without a parent against each existing child.
TEST(KindIdentityTest, IdentityTable)
{
    DevicePtr featureWithKeyText = make(new Schema::LicensedFeature("F1"));
    Schema::publishText(*featureWithKeyText, KeyNames::ATTR_NAME_LICENSE_KEY, "K1");

    // Each row asks found->IsSameDevice(existing), so it checks one direction only. Both ports
    // lack a parent, so both keys read "xxx" and they match despite their other record and number.
    // A feature carrying the key text "K1" still differs from a key, so the class must agree too.
    const IdentityPair rows[] = {
        {"controllers by identifier despite other records", controller("node-a", "7"),
         controller("node-b", "7"), true},
        {"controllers with other identifiers", controller("node-a", "7"), controller("node-a", "8"),
         false},
        {"controller against failed controller", controller("a", "7"),
         make(new Schema::FailedArrayController("7")), false},
        {"failed controllers by identifier", make(new Schema::FailedArrayController("7")),
         make(new Schema::FailedArrayController("7")), true},
        {"adapters with equal keys", adapterWithDeviceId("77"), adapterWithDeviceId("77"), true},
        {"adapters with other keys", adapterWithDeviceId("77"), adapterWithDeviceId("78"), false},
        {"ports without parent are both xxx", make(new Schema::Port("a", 1)),
         make(new Schema::Port("b", 2)), true},
        {"phys by number", make(new Schema::Phy(3)), make(new Schema::Phy(3)), true},
        {"phys with other numbers", make(new Schema::Phy(3)), make(new Schema::Phy(4)), false},
        {"external controllers by path and address, not number",
         external("/sys/x", "1", "CISS:07"), external("/sys/x", "2", "CISS:07"), true},
        {"external controllers on another path", external("/sys/x", "1", "CISS:07"),
         external("/sys/y", "1", "CISS:07"), false},
        {"external controllers with another address", external("/sys/x", "1", "CISS:07"),
         external("/sys/x", "1", "CISS:08"), false},
        {"licence keys by key text", make(new Schema::LicenseKey("K1")),
         make(new Schema::LicenseKey("K1")), true},
        {"licence keys with other texts", make(new Schema::LicenseKey("K1")),
         make(new Schema::LicenseKey("K2")), false},
        {"licence key never matches another type", make(new Schema::LicenseKey("K1")),
         featureWithKeyText, false},
        {"features by identifier", make(new Schema::LicensedFeature("F1")),
         make(new Schema::LicensedFeature("F1")), true},
        {"features with other identifiers", make(new Schema::LicensedFeature("F1")),
         make(new Schema::LicensedFeature("F2")), false},
        {"phy against port", make(new Schema::Phy(0)), make(new Schema::Port("a", 0)), false},
    };
    expectIdentities(rows);

    const DevicePtr kinds[] = {controller("a", "1"), make(new Schema::FailedArrayController("1")),
                               adapterWithDeviceId("1"), make(new Schema::Port("a", 1)),
                               make(new Schema::Phy(1)), external("/s", "1", "C"),
                               make(new Schema::LicenseKey("1")), make(new Schema::LicensedFeature("1"))};
    // Every kind answers false for a null pointer; the key printed on failure names the kind.
    for (const DevicePtr& kind : kinds)
        EXPECT_FALSE(kind->IsSameDevice(nullptr)) << kind->GetKey();
}

// A licence key asks for the published type: a device of the key's class without it is not one.
TEST(KindIdentityTest, LicenseKeyNeedsTheKeyTextOnBoth)
{
    DevicePtr found = make(new Schema::LicenseKey("K1"));
    DevicePtr existing = make(new Schema::LicenseKey("K1"));
    // With the key attribute removed from one side, the comparison fails in both directions,
    // though both keys were built from "K1".
    existing->RemoveAttribute(KeyNames::ATTR_NAME_LICENSE_KEY);
    EXPECT_FALSE(found->IsSameDevice(existing.get()));
    EXPECT_FALSE(existing->IsSameDevice(found.get()));
}

// Every kind is its own operation registry, reached by a cross cast from the device.
TEST(KindIdentityTest, EveryKindIsItsOwnOperationRegistry)
{
    const DevicePtr kinds[] = {controller("a", "1"), make(new Schema::FailedArrayController("1")),
                               adapterWithDeviceId("1"), make(new Schema::Port("a", 1)),
                               make(new Schema::Phy(1)), external("/s", "1", "C"),
                               make(new Schema::LicenseKey("1")), make(new Schema::LicensedFeature("1"))};
    for (const DevicePtr& kind : kinds)
        EXPECT_NE(nullptr, dynamic_cast<Core::OperationRegistry*>(kind.get())) << kind->GetKey();
}
