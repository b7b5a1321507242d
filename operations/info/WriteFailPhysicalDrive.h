#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Tells the controller to fail the physical drive it is performed on (FAIL PHYSICAL DRIVE). A
// write: it runs only when a caller performs it by name.
class WriteFailPhysicalDrive : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    QV_OPERATION(WriteFailPhysicalDrive, Schema::PhysicalDrive);
};

} // namespace Operations
