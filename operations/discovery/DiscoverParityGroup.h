/*
 * Declares the operation that visits each logical drive and adds its parity groups as children.
 */
#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverParityGroup : public Schema::VisitorLogicalDrive,
                            public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverParityGroup, Schema::LogicalDrive);
};

} // namespace Operations
