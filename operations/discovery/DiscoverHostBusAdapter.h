#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverHostBusAdapter : public Schema::VisitorModRoot,
                               public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverHostBusAdapter, Schema::ModRoot);
};

// Publishes on a new adapter what its record tells; true when the record's PCI location is
// complete (ten characters), without which the adapter is not added.
bool describeHBA(Core::Device& adapter, const std::string& address);

} // namespace Operations
