#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadArrayControllerBootableStatus : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation {
public:
    ReadArrayControllerBootableStatus();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
