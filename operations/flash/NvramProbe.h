#pragma once

#include "core/transports/Transports.h"
#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"

#include <vector>

// Where an array controller's NVRAM devices sit on its I2C bus: id 4 when the controller's box 0
// has drive bays, id 5 when box 1 has, as its bus parameters tell.
namespace Operations {

// Sends SENSE BUS PARAMETERS for boxes 0 and 1; a probe that fails counts as a box without bays,
// and a device that takes no controller commands has none.
std::vector<int> probeNvramIds(const Common::shared_ptr<Core::Device>& controller);

// The class of the I2C-id argument, holding the ids given.
Common::shared_ptr<Core::Capability> i2cIdClass(const std::vector<int>& ids);

// A root without classes that says no NVRAM was found.
Common::shared_ptr<Core::Capability> noNvramFound();

} // namespace Operations
