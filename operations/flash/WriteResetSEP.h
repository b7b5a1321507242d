#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Makes an enclosure processor activate the firmware downloaded into it before, which restarts
// it: one WRITE BUFFER in mode 0x0F without data. Offered for the products that flash in mode
// 0xEF and, behind an array controller, when the controller's status and firmware allow.
class WriteResetSEP : public Schema::VisitorSEP, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteResetSEP, Schema::SEP);

    QV_OPERATION_FILTER;
};

} // namespace Operations
