#pragma once

#include "core/transports/Transports.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "operations/discovery/EnclosureBuses.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <functional>
#include <string>

// SEPs and expanders: devices of a controller that sit in an enclosure box, or outside every box
// (box index 255), as their identify data tell.
namespace Operations {

typedef std::function<void(const std::string& address, const _PHYSICAL_DRIVE_STATUS& identify)> BoxDeviceFound;

// Identifies each of the controller's devices of the type in its scan order and hands on those
// of the wanted boxes. The first identify that fails ends the walk; the result carries its status.
Core::OperationReturn walkBoxDevices(Core::Device& controller, BMICDevice& transport, unsigned char deviceType,
                                     const BoxIndexes& boxIndexes, const BoxDeviceFound& found);

// Publishes what the identify data say of such a device: port, box, inquiry identity and WWID,
// and on a controller that supports multiple paths the active path.
void describeBoxDevice(Core::Device& device, const Core::Device& controller, const Core::Device& multiPathController,
                       const _PHYSICAL_DRIVE_STATUS& identify, const std::string& productId);

} // namespace Operations
