/*
 * Declares the operation that visits each array and adds its logical drives as children.
 */
#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverLogicalDrive : public Schema::VisitorArray,
                             public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverLogicalDrive, Schema::Array);
};

} // namespace Operations
