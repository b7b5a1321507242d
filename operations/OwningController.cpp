#include "operations/OwningController.h"

#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"

#include <cstddef>

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;

template <std::size_t N>
Common::shared_ptr<Core::Device> findFirstKind(const Common::shared_ptr<Core::Device>& device,
                                                const char* const (&kinds)[N])
{
    if (!device)
        return Common::shared_ptr<Core::Device>();
    for (const char* kind : kinds) {
        Core::DeviceFinder finder(device);
        finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, kind);
        Common::shared_ptr<Core::Device> found = finder.FindFirst(Core::DeviceFinder::DIRECTION_UP);
        if (found)
            return found;
    }
    return Common::shared_ptr<Core::Device>();
}

} // namespace

Common::shared_ptr<Core::Device> getOwningArrayController(Common::shared_ptr<Core::Device> device)
{
    static const char* const kinds[] = {
        SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
        SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
    };
    return findFirstKind(device, kinds);
}

Common::shared_ptr<Core::Device> getOwningController(Common::shared_ptr<Core::Device> device)
{
    static const char* const kinds[] = {
        SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
        SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
        SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
    };
    return findFirstKind(device, kinds);
}

} // namespace Operations
