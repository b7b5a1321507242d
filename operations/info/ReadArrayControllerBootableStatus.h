#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Whether the server boots from the array controller: the first boot-order record names its
// slot and PCI subsystem id. Only for controllers with a known slot and subsystem id, outside a
// partitioned chassis, on a server whose system ROM keeps the records.
class ReadArrayControllerBootableStatus : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation {
public:
    QV_OPERATION(ReadArrayControllerBootableStatus, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

} // namespace Operations
