#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Downloads a firmware image from the caller's memory to an array controller's flash-backed
// cache module, whole, in one controller command.
class WriteFlashCacheModule : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteFlashCacheModule, Schema::ArrayController);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
