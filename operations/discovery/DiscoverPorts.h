#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverPorts : public Schema::VisitorArrayController,
                      public Core::DeviceOperation {
public:
    DiscoverPorts();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
