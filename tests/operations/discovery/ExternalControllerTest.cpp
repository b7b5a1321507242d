/*
 * Checks how an external array controller and its remote volumes are described from three sources.
 * These are the identify data of a physical-drive-status reply, the designators decoded from a
 * vpd83 byte fixture, and a remote volume's joined device address. Both helpers publish onto an
 * empty controller and drop the device number before returning, so expectations list only the
 * attributes under test. identity adds the four identity attributes every identify fixture here
 * shares.
 */
#include "ReplyFixtures.h"
#include "commands/Designators.h"
#include "operations/discovery/DiscoverExternalArrayController.h"
#include "operations/discovery/DiscoverRemoteVolumes.h"
#include "schema/ExternalArrayController.h"
#include "sysmod/requests/DeviceAddress.h"

#include <gtest/gtest.h>

using DiscoveryTest::ReplyFixture;
using DiscoveryTest::publishedTexts;
using OperationsTest::AttributeTexts;

namespace {

const std::uint8_t MINIMUM_PAGE_LENGTH = 8;

AttributeTexts identityTexts(const char* fixture)
{
    const ReplyFixture<_PHYSICAL_DRIVE_STATUS> identify("physical-drive-status", fixture);
    Schema::ExternalArrayController external("");
    Operations::describeExternalIdentity(external, identify.get());
    AttributeTexts texts = publishedTexts(external);
    texts.erase("ATTR_NAME_DEVICE_NUMBER");
    return texts;
}

AttributeTexts designatorTexts(const char* fixture)
{
    const TestSupport::ByteFixture page = TestSupport::loadByteFixture("vpd83", fixture);
    // A missing or unreadable fixture is reported with the loader's error, but decoding still runs
    // on the bytes loaded, so the comparison below fails next to that message.
    EXPECT_TRUE(page.ok()) << page.error;
    Common::list<DesignationDescriptor> designators;
    decodeDesignators(page.bytes.data(), static_cast<std::uint32_t>(page.bytes.size()), MINIMUM_PAGE_LENGTH,
                      designators);
    Schema::ExternalArrayController external("");
    Operations::describeExternalDesignators(external, designators.begin(), designators.end());
    AttributeTexts texts = publishedTexts(external);
    texts.erase("ATTR_NAME_DEVICE_NUMBER");
    return texts;
}

// Takes a case's port attributes by value and adds the shared identity fields, so each case lists
// only what differs.
AttributeTexts identity(AttributeTexts more)
{
    more["ATTR_NAME_VENDOR_ID"] = "QVEXTC  ";
    more["ATTR_NAME_PRODUCT_ID"] = "QVX-REMOTE      ";
    more["ATTR_NAME_FIRMWARE_REVISION"] = "3.10    ";
    more["ATTR_NAME_WWID"] = "5001020304050607";
    return more;
}

} // namespace

TEST(ExternalController, IdentifyDataGivesNamesPortsAndWorldWideIdentifier)
{
    // Blank and NUL port fixtures publish neither port attribute. An unknown port publishes the
    // UNKNOWN value rather than nothing, and a short port field gives its single character.
    const struct {
        const char* fixture;
        AttributeTexts texts;
    } cases[] = {
        {"external-known", identity({{"ATTR_NAME_CONTROLLER_PORT", "1E"}, {"ATTR_NAME_ACTIVE_PORT", "2E"}})},
        {"external-unknown-port", identity({{"ATTR_NAME_CONTROLLER_PORT", "ATTR_VALUE_CONTROLLER_PORT_UNKNOWN"}})},
        // A path number of 9 names none of the eight paths, whatever the present map says.
        {"external-blank-port", identity({})},
        {"external-short-port", identity({{"ATTR_NAME_CONTROLLER_PORT", "A"}, {"ATTR_NAME_ACTIVE_PORT", "1E"}})},
        {"external-nul-port", identity({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.texts, identityTexts(c.fixture)) << c.fixture;
}

TEST(ExternalController, LaterNaaDesignatorsNameTheEnclosure)
{
    // One NAA designator publishes nothing; with two or three, both the enclosure address and the
    // TBM address are published.
    const struct {
        const char* fixture;
        AttributeTexts texts;
    } cases[] = {
        {"external-two-naa",
         {{"ATTR_NAME_ENCLOSURE_ADDRESS", "500A0B0C0D0E0F10"}, {"ATTR_NAME_TBM_ADDRESS", "10.0.0.5"}}},
        {"external-one-naa", {}},
        {"external-three-naa",
         {{"ATTR_NAME_ENCLOSURE_ADDRESS", "5000000000000003"}, {"ATTR_NAME_TBM_ADDRESS", "192.168.0.254"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.texts, designatorTexts(c.fixture)) << c.fixture;
}

// A remote volume is known by its identifier and volume number; its box index is LUN byte 2.
TEST(RemoteVolume, RecordGivesIdentityAndBoxIndex)
{
    const struct {
        const char* identifier;
        const char* number;
        const char* address;
        const char* key;
        AttributeTexts texts;
    } cases[] = {
        {"600A0B0C", "1", "CISS:0100050001000000", "RV:600A0B0C,V:1",
         {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600A0B0C"},
          {"ATTR_NAME_VOLUME_NUMBER", "1"},
          {"ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", "5"}}},
        {"", "3", "CISS:0300FF0001000000", "RV:,V:3",
         {{"ATTR_NAME_VOLUME_NUMBER", "3"}, {"ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", "255"}}},
        {"600A0B0D", "2", "BMIC:2", "RV:600A0B0D,V:2",
         {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600A0B0D"},
          {"ATTR_NAME_VOLUME_NUMBER", "2"},
          {"ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", "0"}}},
    };
    // The key joins identifier and number as RV:identifier,V:number and keeps the RV: part when
    // the identifier is empty, which then publishes no unique-identifier attribute. The box index
    // is byte 2 of a CISS address: 0100050001000000 gives 05, that is 5, and 0300FF0001000000
    // gives 255. A BMIC address gives 0.
    for (const auto& c : cases) {
        DeviceAddressFields fields;
        fields[DeviceAddress::FIELD_IDENTIFIER] = c.identifier;
        fields[DeviceAddress::FIELD_DEVICE_NUMBER] = c.number;
        fields[DeviceAddress::FIELD_ADDRESS] = c.address;
        fields[DeviceAddress::FIELD_KIND] = DeviceAddress::KIND_EXTERNAL_LOGICAL_DEVICE;
        Common::shared_ptr<Core::Device> volume = Operations::remoteVolumeOf(JoinDeviceAddress(fields));
        EXPECT_EQ(c.key, volume->GetKey());
        EXPECT_EQ(c.texts, publishedTexts(*volume)) << c.key;
    }
}
