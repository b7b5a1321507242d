/*
 * Checks device keys in each of their forms. In one tree, every kind's key starts with its owning
 * controller's tag and identifier, followed by the kind tags. The tests also cover a port's
 * fallback key without a parent, and a key that is rebuilt from current attributes while the
 * published unique id keeps its add-time value. Finally, they cover how a host bus adapter picks
 * among its identifying attributes, and that a failed and a working controller with the same
 * identifier are different devices.
 */
#include <gtest/gtest.h>

#include "common/List.h"
#include "core/Attribute.h"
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

// Publishes each pair as text in the given order, so a row only has to list the identifying
// attributes it wants present.
DevicePtr hostBusAdapter(const std::vector<std::pair<std::string, std::string> >& attributes)
{
    DevicePtr adapter = make(new Schema::HostBusAdapter("hba-record"));
    for (const auto& attribute : attributes)
        Schema::publishText(*adapter, attribute.first, attribute.second);
    return adapter;
}

// Every controller here shares the same record and limits; only the identifier, which goes into
// the key, varies.
DevicePtr arrayController(const std::string& identifier)
{
    return make(new Schema::ArrayController("ac-record", 0, 32, 128, identifier));
}

} // namespace

// One tree with every key form of these kinds; keys name the owning controller, not the path.
TEST(DeviceKeyTest, EveryKeyFormInOneTree)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, arrayController("1234"));
    DevicePtr port = add(controller, make(new Schema::Port("ac-record", 0)));
    DevicePtr key = add(controller, make(new Schema::LicenseKey("KEY-A")));
    DevicePtr feature = add(controller, make(new Schema::LicensedFeature("FEAT0001")));
    DevicePtr external = add(controller, make(new Schema::ExternalArrayController(
                                             deviceRecord("/sys/a", "7", "CISS:0000000000000007"))));
    DevicePtr phy = add(external, make(new Schema::Phy(3)));
    // An empty license key leaves nothing after "LK:".
    DevicePtr nestedKey = add(external, make(new Schema::LicenseKey("")));
    DevicePtr nestedFeature = add(external, make(new Schema::LicensedFeature("F9")));

    DevicePtr failed = add(root, make(new Schema::FailedArrayController("99")));
    DevicePtr failedPort = add(failed, make(new Schema::Port("fac-record", 2)));

    // The four PCI parts are joined with underscores, giving "0_3_0_0".
    DevicePtr adapter = add(root, hostBusAdapter({{HBANames::ATTR_NAME_PCI_DOMAIN, "0"},
                                                  {HBANames::ATTR_NAME_PCI_BUS, "3"},
                                                  {HBANames::ATTR_NAME_PCI_DEVICE, "0"},
                                                  {HBANames::ATTR_NAME_PCI_FUNCTION, "0"}}));
    // Its empty device number reads as 0, giving "EAC:0".
    DevicePtr adapterExternal = add(adapter, make(new Schema::ExternalArrayController(
                                                 deviceRecord("/sys/b", "", "CISS:01"))));
    DevicePtr adapterKey = add(adapter, make(new Schema::LicenseKey("KEY-H")));

    const struct {
        DevicePtr device;
        const char* key;
    } rows[] = {
        {controller, "AC:1234"},
        {port, "AC:1234,Port:0"},
        {key, "AC:1234,LK:KEY-A"},
        {feature, "AC:1234,LF:FEAT0001"},
        {external, "AC:1234,EAC:7"},
        {phy, "AC:1234,EAC:7,PY:3"},
        {nestedKey, "AC:1234,LK:"},
        {nestedFeature, "AC:1234,EAC:7,LF:F9"},
        {failed, "FAC:99"},
        {failedPort, "FAC:99,Port:2"},
        {adapter, "HBA:0_3_0_0"},
        {adapterExternal, "HBA:0_3_0_0,EAC:0"},
        {adapterKey, "HBA:0_3_0_0,LK:KEY-H"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.key, row.device->GetKey());
        // Nothing changes after the devices are added, so the published unique id must equal the
        // freshly built key.
        EXPECT_EQ(row.key, uniqueId(row.device));
    }
}

TEST(DeviceKeyTest, PortWithoutParentIsXxx)
{
    Schema::Port port("record", 4);
    // With no parent there is no controller to name, and the key is the fixed text "xxx".
    EXPECT_EQ("xxx", port.GetKey());
}

// The key is built on every request; the published unique id keeps the key of the moment
// the device was added.
TEST(DeviceKeyTest, AttributeKeyFollowsItsAttribute)
{
    TestTree tree;
    DevicePtr root = tree.root;
    DevicePtr controller = add(root, arrayController("1"));
    DevicePtr key = add(controller, make(new Schema::LicenseKey("OLD")));
    // Publishing after the add changes the key, which is rebuilt on request, but not the unique id
    // stored when the device was added.
    Schema::publishText(*key, Interface::StorageMod::LicenseKey::ATTR_NAME_LICENSE_KEY, "NEW");
    EXPECT_EQ("AC:1,LK:NEW", key->GetKey());
    EXPECT_EQ("AC:1,LK:OLD", uniqueId(key));
}

TEST(DeviceKeyTest, HostBusAdapterKeyPrefersTheFirstPublishedIdentification)
{
    Common::list<Core::AttributeValue> addresses;
    addresses.push_back(Core::AttributeValue("5000C500AABBCC01"));
    addresses.push_back(Core::AttributeValue("5000C500AABBCC02"));

    // A WWN port beats a marketing name and the PCI bus, and even an empty one wins over a device
    // id, giving "HBA:". A device id beats a subsystem id, which beats a marketing name. PCI parts
    // that are present are joined with underscores, so a lone domain leaves a trailing underscore.
    // With no attributes at all, the fallback text appears.
    const struct {
        std::vector<std::pair<std::string, std::string> > attributes;
        const char* key;
    } rows[] = {
        {{}, "HBA::Fallthru:"},
        {{{HBANames::ATTR_NAME_PCI_BUS, "5"}, {HBANames::ATTR_NAME_PCI_FUNCTION, "1"}}, "HBA:5_1"},
        {{{HBANames::ATTR_NAME_PCI_DOMAIN, "0"}}, "HBA:0_"},
        {{{HBANames::ATTR_NAME_MARKETING_NAME, "Plain HBA"}, {HBANames::ATTR_NAME_WWN_PORT, "W1"},
          {HBANames::ATTR_NAME_PCI_BUS, "2"}},
         "HBA:W1"},
        {{{HBANames::ATTR_NAME_WWN_PORT, ""}, {HBANames::ATTR_NAME_DEVICE_ID, "77"}}, "HBA:"},
        {{{HBANames::ATTR_NAME_SUBSYSTEM_ID, "12"}, {HBANames::ATTR_NAME_DEVICE_ID, "77"}}, "HBA:77"},
        {{{HBANames::ATTR_NAME_SUBSYSTEM_ID, "12"}, {HBANames::ATTR_NAME_MARKETING_NAME, "M"}}, "HBA:12"},
        {{{HBANames::ATTR_NAME_MARKETING_NAME, "M"}}, "HBA:M"},
        // A SAS address that is not a list of values contributes nothing.
        {{{HBANames::ATTR_NAME_SAS_ADDRESS, "5000"}, {HBANames::ATTR_NAME_DEVICE_ID, "77"}}, "HBA:"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.key, hostBusAdapter(row.attributes)->GetKey());

    DevicePtr withAddresses = hostBusAdapter({{HBANames::ATTR_NAME_PCI_BUS, "2"}});
    // Set as a list value, the SAS address wins over the PCI bus, and the key takes the list's
    // first element.
    withAddresses->SetAttribute(Core::Attribute(HBANames::ATTR_NAME_SAS_ADDRESS, Core::AttributeValue(addresses)));
    EXPECT_EQ("HBA:5000C500AABBCC01", withAddresses->GetKey());

    DevicePtr emptyList = hostBusAdapter({{HBANames::ATTR_NAME_PCI_BUS, "2"}});
    // An empty list still wins over the PCI bus but contributes no text.
    emptyList->SetAttribute(Core::Attribute(HBANames::ATTR_NAME_SAS_ADDRESS,
                                            Core::AttributeValue(Common::list<Core::AttributeValue>())));
    EXPECT_EQ("HBA:", emptyList->GetKey());
}

// A controller that fails and later works again keeps its identifier but changes its tag.
TEST(DeviceKeyTest, FailedAndWorkingControllerShareTheIdentifierNotTheDevice)
{
    DevicePtr failed = make(new Schema::FailedArrayController("42"));
    DevicePtr working = arrayController("42");
    EXPECT_EQ("FAC:42", failed->GetKey());
    EXPECT_EQ("AC:42", working->GetKey());
    // Matching identifiers are not enough: the two kinds never count as the same device, checked
    // in both directions.
    EXPECT_FALSE(working->IsSameDevice(failed.get()));
    EXPECT_FALSE(failed->IsSameDevice(working.get()));
}
