/*
 * Checks the extended drive map filter from several starting devices. It reports the operation
 * available only when an array controller with extended drive map support is found at or below the
 * start; otherwise it publishes the not-supported reason.
 */
#include "schema/FilterExtendedDrivemapController.h"

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "structures/payloads/IdentifyControllerPayload.h"
#include "tests/schema/KindTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using namespace SchemaTest;

void setExtendedDriveMaps(Schema::ArrayController& controller, bool supported)
{
    _IDENTIFY_CONTROLLER reply = {};
    // Only the more-controller-flags field is set: 0x40 where the tests expect support, 0x00 where
    // they expect none.
    reply.bMoreControllerFlags = supported ? 0x40 : 0x00;
    _IDENTIFY_CONTROLLER* pointer = &reply;
    controller.UpdateIdentifyFlags(pointer);
}

std::string reasonOf(Core::FilterReturn& result)
{
    return result.GetAttributeString(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}

TEST(FilterExtendedDrivemapController, PassesOnlyForAControllerWithExtendedMapsAtOrBelowTheDevice)
{
    const std::string refused =
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED;
    for (bool supported : {true, false}) {
        TestTree tree;
        Schema::ArrayController* controller = new Schema::ArrayController("ac-record", 0, 64, 512, "1");
        setExtendedDriveMaps(*controller, supported);
        DevicePtr added = add(tree.root, make(controller));
        DevicePtr drive = add(added, make(new Schema::PhysicalDrive("pd-record", 3, 0)));

        for (const DevicePtr& start : {added, tree.root}) {
            // Starting from the controller and starting from the root give the same answer, so the
            // search takes in the start device itself.
            Core::FilterReturn result = FilterExtendedDrivemapController().apply(start);
            EXPECT_EQ(supported, result.available) << supported;
            // When the operation is available no reason is published, so the read gives an empty
            // string.
            EXPECT_EQ(supported ? "" : refused, reasonOf(result));
        }
        // Below the controller there is none to find.
        Core::FilterReturn fromDrive = FilterExtendedDrivemapController().apply(drive);
        EXPECT_FALSE(fromDrive.available);
        EXPECT_EQ(refused, reasonOf(fromDrive));
    }
}

} // namespace
