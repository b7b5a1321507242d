#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverLogicalDrive : public Schema::VisitorArray,
                             public Core::DeviceOperation {
public:
    DiscoverLogicalDrive();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::Array& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
