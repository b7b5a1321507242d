#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Sends a firmware image from the caller's memory for the microcontroller of a storage
// enclosure's drive backplane to the array controller that owns the enclosure, in one
// controller command addressed by the enclosure's box index.
class WriteFlashBackplanePIC : public Schema::VisitorStorageEnclosure,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteFlashBackplanePIC, Schema::StorageEnclosure);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
