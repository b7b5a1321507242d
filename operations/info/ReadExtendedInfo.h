#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Asks a solid-state drive through its own logs how worn it is: the workload log of SAS and
// SATA drives, the health log of NVMe drives. Applies to solid-state drives only.
class ReadExtendedInfo : public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorNonVeltraPhysicalDrive,
                         public Core::DeviceOperation {
public:
    QV_OPERATION(ReadExtendedInfo, Schema::PhysicalDrive, Schema::NonVeltraPhysicalDrive);

    QV_OPERATION_FILTER;
};

} // namespace Operations
