#include <gtest/gtest.h>

#include "core/AttributeValue.h"
#include "schema/DeviceAddress.h"
#include "schema/ExternalArrayController.h"
#include "schema/Phy.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/PhyNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

TEST(DeviceAddressTest, DeviceNumberIsALenientDecimalModulo65536)
{
    const struct {
        std::string record;
        unsigned short number;
    } rows[] = {
        {addressRecord({{19, "12"}}), 12},
        {addressRecord({{19, ""}}), 0},
        {addressRecord({{19, "  +34x"}}), 34},
        {addressRecord({{19, "abc"}}), 0},
        {addressRecord({{19, "70000"}}), 4464},
        {addressRecord({{19, "-1"}}), 65535},
        {"only\r\nthree\r\nfields", 0},
        {"", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.number, DeviceAddress::GetDeviceNumber(row.record)) << row.record;
}

TEST(DeviceAddressTest, FieldsOutsideTheRecordAreEmpty)
{
    const std::string record = addressRecord({{0, "first"}, {26, "last"}});
    EXPECT_EQ("first", DeviceAddress::GetField(record, 0));
    EXPECT_EQ("last", DeviceAddress::GetField(record, 26));
    EXPECT_EQ("", DeviceAddress::GetField(record, 27));
    EXPECT_EQ("", DeviceAddress::GetField("no separators", 1));
}

// An empty device number still gives the digit 0, in the attribute and in the key.
TEST(DeviceAddressTest, ExternalControllerPublishesItsDeviceNumber)
{
    Schema::ExternalArrayController controller(deviceRecord("/x", "", "C"));
    EXPECT_EQ(0u, controller.GetDeviceNumber());
    EXPECT_EQ("0", controller.GetAttributeString(
                       Interface::StorageMod::ExternalArrayController::ATTR_NAME_DEVICE_NUMBER));
}

TEST(DeviceAddressTest, PhyNumberIsHeldAsANumber)
{
    Schema::Phy phy(3);
    const Core::AttributeValue value = phy.GetAttribute(Interface::StorageMod::Phy::ATTR_NAME_PHY_NUMBER);
    ASSERT_NE(nullptr, value.GetAs<unsigned short>());
    EXPECT_EQ(3u, *value.GetAs<unsigned short>());
    EXPECT_EQ("3", value.GetText());
}
