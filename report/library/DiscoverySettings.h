#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

// The program's own settings, applied through the cache-settings and allowed-controller
// operations of the devices that offer them; their results are not needed.
namespace YLMSDL_PRIVATE {

// On the module root: the command reply cache emptied and switched on again; on a controller:
// its device cache switched on and cleared, so that the next reads reach the hardware.
void ApplyCommandCacheSettings(const Common::shared_ptr<Core::Device>& device);
void EnableCommandCacheDefaults(const Common::shared_ptr<Core::Device>& root);
// Discovery creates only the controllers of the allowed code names afterwards.
void ApplyAllowedControllerDiscovery(const Common::shared_ptr<Core::Device>& root);

} // namespace YLMSDL_PRIVATE
