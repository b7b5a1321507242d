#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Sends a firmware image for a drive's carrier to the drive's array controller in one
// controller command addressed by the drive number; the controller passes it to the carrier.
class WriteFlashDriveDrazel : public Schema::VisitorPhysicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteFlashDriveDrazel, Schema::PhysicalDrive);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
