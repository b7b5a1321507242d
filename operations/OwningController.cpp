#include "operations/OwningController.h"

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"

#include <cstddef>
#include <string>

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;

// One walk up for all the kinds, where a search per kind walked up once for each: the walk
// keeps the earliest kind met so far (a device has one kind) and ends early at the first.
template <std::size_t N>
Common::shared_ptr<Core::Device> findFirstKind(const Common::shared_ptr<Core::Device>& device,
                                                const std::string (&kinds)[N])
{
    static const std::string typeName(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    Common::shared_ptr<Core::Device> found;
    std::size_t foundKind = N;
    Common::shared_ptr<Core::Device> at = device;
    while (foundKind != 0 && at && at->IsPresent()) {
        for (std::size_t kind = 0; kind < foundKind; ++kind) {
            if (at->HasAttributeValue(typeName, kinds[kind])) {
                found = at;
                foundKind = kind;
                break;
            }
        }
        at = at->HasParent() ? at->GetParent() : Common::shared_ptr<Core::Device>();
    }
    return found;
}

} // namespace

Common::shared_ptr<Core::Device> getOwningArrayController(Common::shared_ptr<Core::Device> device)
{
    static const std::string kinds[] = {
        SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
        SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
    };
    return findFirstKind(device, kinds);
}

Common::shared_ptr<Core::Device> getOwningController(Common::shared_ptr<Core::Device> device)
{
    static const std::string kinds[] = {
        SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
        SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
        SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
    };
    return findFirstKind(device, kinds);
}

} // namespace Operations
