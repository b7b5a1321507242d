/*
 * Decides from a device's type attribute whether re-enumeration runs that device's discover
 * operations.
 */
#include "core/DefaultReenumeratePredicate.h"

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Interface {
namespace StorageMod {

namespace {

std::string typeOf(Core::Device& device) { return device.GetAttributeString(ZOLTMod::Device::ATTR_NAME_TYPE); }

} // namespace

// Whether the start is the module root is read once, here; an empty start counts as not the root.
DefaultReenumeratePredicate::DefaultReenumeratePredicate(Common::shared_ptr<Core::Device> start)
    : m_isModRoot(start && typeOf(*start) == ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)
{
}

bool DefaultReenumeratePredicate::RunDiscoverOperation(Common::shared_ptr<Core::Device>& device, std::string&)
{
    // An empty device is never discovered, whichever start was given.
    if (!device)
        return false;
    if (!m_isModRoot)
        return true;
    const std::string type = typeOf(*device);
    return type != ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER && type != HostBusAdapter::ATTR_VALUE_TYPE_HBA;
}

} // namespace StorageMod
} // namespace Interface
