#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Downloads firmware from the caller's memory into a tape drive with WRITE BUFFER, whole or in
// pieces by mode; mode 0xEF downloads for deferred activation and then activates, mode 0x0F
// activates alone.
class WriteFlashTapeDrive : public Schema::VisitorTapeDrive,
                            public Core::DeviceOperation,
                            public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteFlashTapeDrive, Schema::TapeDrive);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
