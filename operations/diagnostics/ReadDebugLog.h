#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads one of an array controller's firmware logs (current state, last crash dump or the
// base-code shim log) whole and returns its raw bytes, NULs included, as one attribute.
class ReadDebugLog : public Schema::VisitorArrayController,
                     public Core::DeviceOperation,
                     public Core::CapabilityPublisher {
public:
    QV_OPERATION(ReadDebugLog, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
