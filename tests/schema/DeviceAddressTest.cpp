/*
 * Checks how two kinds publish numbers. An external array controller with an empty device number
 * reports 0 both as a number and as the text "0". A phy holds its number as an unsigned short
 * whose text is the plain decimal form.
 */
#include <gtest/gtest.h>

#include "core/AttributeValue.h"
#include "schema/ExternalArrayController.h"
#include "schema/Phy.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "schema/vocabulary/PhyNames.h"
#include "tests/schema/KindTestSupport.h"

using namespace SchemaTest;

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
    // ASSERT stops the test when the value is not held as an unsigned short, because the next line
    // dereferences the result of GetAs.
    ASSERT_NE(nullptr, value.GetAs<unsigned short>());
    EXPECT_EQ(3u, *value.GetAs<unsigned short>());
    EXPECT_EQ("3", value.GetText());
}
