#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Whether the server boots from the array controller: the first boot-order record names its
// slot and PCI subsystem id. Only for controllers with a known slot and subsystem id, outside a
// partitioned chassis, on a server whose system ROM keeps the records.
class ReadArrayControllerBootableStatus : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation {
public:
    ReadArrayControllerBootableStatus();

    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
