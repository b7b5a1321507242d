/*
 * Declares the operation that reads a physical drive's identity, status and capabilities, visiting
 * PhysicalDrive only.
 */
#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadPhysicalDriveInfo : public Schema::VisitorPhysicalDrive,
                              public Core::DeviceOperation {
public:
    QV_OPERATION(ReadPhysicalDriveInfo, Schema::PhysicalDrive);
};

} // namespace Operations
