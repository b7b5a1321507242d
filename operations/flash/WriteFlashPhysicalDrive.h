#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Downloads firmware from the caller's memory to a physical drive itself, with WRITE BUFFER or,
// when a DOWNLOAD MICROCODE subcommand is given, with ATA DOWNLOAD MICROCODE in ATA
// PASS-THROUGH(16); mode 0xEF downloads for deferred activation and then activates.
class WriteFlashPhysicalDrive : public Schema::VisitorPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteFlashPhysicalDrive, Schema::PhysicalDrive);

    QV_OPERATION_CAPABILITY;
    QV_OPERATION_FILTER;
};

} // namespace Operations
