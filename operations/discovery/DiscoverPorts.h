/*
 * Declares port discovery as an operation that visits array controllers and supplies its own
 * filter.
 */
#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverPorts : public Schema::VisitorArrayController,
                      public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverPorts, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

} // namespace Operations
