#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

// The program's discovery settings, applied by running the settings operations of the module
// root and the array controllers with fixed arguments. A device without the operation (not
// registered for its kind, not enabled, or refused by its filter) is left alone; what the
// operations return is dropped.

// Flushes the command reply cache: on the module root the whole cache is switched off and on
// again, with caching on by default; on an array controller its own cache is switched on and
// emptied.
void ApplyCommandCacheSettings(Common::shared_ptr<Core::Device> device);

// Switches the cache on at the module root, with caching on by default for every device.
void EnableCommandCache(Common::shared_ptr<Core::Device> device);

// Stores the allow list of controller names in the module root's allowed-controller operation:
// from then on discovery reports only the controllers it names.
void ApplyAllowedControllerMask(Common::shared_ptr<Core::Device> device);
