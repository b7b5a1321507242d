#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

#include <string>

namespace YLMSDL_PRIVATE {

// The name under which a device appears in the report; empty for kinds without one.
std::string getDeviceDisplayName(const Common::shared_ptr<Core::Device>& device);

// An array controller or a host-bus adapter.
bool isTopLevelController(Common::shared_ptr<Core::Device> device);
// The nearest top-level controller at or above the device; the device itself when there is
// none.
Common::shared_ptr<Core::Device> findOwningTopLevelController(Common::shared_ptr<Core::Device> device);

} // namespace YLMSDL_PRIVATE
