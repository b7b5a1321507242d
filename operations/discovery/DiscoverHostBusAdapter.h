#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverHostBusAdapter : public Schema::VisitorModRoot,
                               public Core::DeviceOperation {
public:
    DiscoverHostBusAdapter();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ModRoot& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

// Publishes on a new adapter what its record tells; true when the record's PCI location is
// complete (ten characters), without which the adapter is not added.
bool describeHBA(Core::Device& adapter, const std::string& address);

} // namespace Operations
