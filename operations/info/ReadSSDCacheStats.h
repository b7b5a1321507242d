#pragma once

#include "core/AttributeComposite.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// The hits and misses of the SSD cache that a cache volume holds or a primary volume is served
// by, read from the controller itself and returned in the result; nothing is published on the
// logical drive. A failed read returns success without statistics.
class ReadSSDCacheStats : public Schema::VisitorLogicalDrive,
                          public Core::DeviceOperation,
                          public Core::AttributeCompositePublisher,
                          public Core::CapabilityPublisher {
public:
    QV_OPERATION(ReadSSDCacheStats, Schema::LogicalDrive);

    QV_OPERATION_FILTER;
};

} // namespace Operations
