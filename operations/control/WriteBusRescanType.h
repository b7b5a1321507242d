#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Sets, on the module root, whether reading a controller's information first has the
// operating system rescan its bus: all rescans on, all off, or only discovery's off. The
// argument is required and must be one of the three values.
class WriteBusRescanType : public Schema::VisitorModRoot,
                           public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteBusRescanType, Schema::ModRoot);

    QV_OPERATION_CAPABILITY;
};

} // namespace Operations
