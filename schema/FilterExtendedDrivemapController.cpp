/*
 * Implements an operation filter that searches downward from the given device for the first device
 * typed as an array controller. It marks the operation unavailable unless that device is an
 * ArrayController reporting extended drive-map support.
 */
#include "schema/FilterExtendedDrivemapController.h"

#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/ArrayController.h"

Core::FilterReturn FilterExtendedDrivemapController::apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Common::shared_ptr<Core::Device> found = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(found.get());
    // A device typed as an array controller but of another class also yields unavailable;
    // otherwise the default FilterReturn passes.
    if (controller == nullptr || !controller->IsExtendedDriveMapSupported())
        result.setUnavailable(
            Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED);
    return result;
}
