#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Sets the fourteen process-wide feature switches of the capability mask from its arguments, on
// the module root. Each argument takes its ENABLE or DISABLE value; any other value is ignored.
// The arguments apply in the order given until one comes with another action or an unknown
// name: the result is then ARGUMENT_INVALID, and what came before it stays applied.
class WriteSetCapabilityMask : public Schema::VisitorModRoot,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteSetCapabilityMask, Schema::ModRoot);

    QV_OPERATION_CAPABILITY;
    // Always available.
    QV_OPERATION_FILTER;
};

} // namespace Operations
