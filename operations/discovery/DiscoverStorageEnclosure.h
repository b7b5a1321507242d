#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Storage enclosures: on an array controller from the bus parameters of its enclosure boxes,
// behind a CSMI host-bus adapter from its SAS topology.
class DiscoverStorageEnclosure : public Schema::VisitorArrayController,
                                 public Schema::VisitorHostBusAdapter,
                                 public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverStorageEnclosure, Schema::ArrayController, Schema::HostBusAdapter);

    QV_OPERATION_FILTER;
};

} // namespace Operations
