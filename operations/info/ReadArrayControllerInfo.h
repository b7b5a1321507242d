#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadArrayControllerInfo : public Schema::VisitorArrayController,
                                public Core::CapabilityPublisher,
                                public Core::DeviceOperation {
public:
    ReadArrayControllerInfo();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
