#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Storage enclosures: on an array controller from the bus parameters of its enclosure boxes,
// behind a CSMI host-bus adapter from its SAS topology.
class DiscoverStorageEnclosure : public Schema::VisitorArrayController,
                                 public Schema::VisitorHostBusAdapter,
                                 public Core::DeviceOperation {
public:
    DiscoverStorageEnclosure();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
