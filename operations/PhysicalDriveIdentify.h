#pragma once

#include "core/transports/Transports.h"
#include "common/CopyPtr.h"
#include "core/OperationReturn.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

namespace Operations {

// IDENTIFY PHYSICAL DRIVE (controller opcode 0x15) of the device with that number, through the
// controller's transport or a forwarder below it. The reply holder always receives the
// command's buffer as the exchange left it (2560 bytes, or the larger size the controller
// learnt for the opcode); read it only when the result is a success. A failure carries the
// statuses that execute-and-report publishes.
Core::OperationReturn sendIdentifyPhysicalDrive(BMICDevice& device, const unsigned short& driveNumber,
                                                Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& reply);

} // namespace Operations
