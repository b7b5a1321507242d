#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "core/DeviceOperation.h"
#include "schema/ConcreteTransports.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Groups a controller's configured logical drives into arrays by the data drives they share
// and publishes the arrays below the controller. A command that fails publishes no array.
class DiscoverArray : public Schema::VisitorArrayController,
                      public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverArray, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

Core::OperationReturn discoverArrays(Core::Device& controller, BMICDevice& transport, Schema::ConcreteSCSIDevice& scsi);

} // namespace Operations
