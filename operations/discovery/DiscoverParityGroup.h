#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverParityGroup : public Schema::VisitorLogicalDrive,
                            public Core::DeviceOperation {
public:
    DiscoverParityGroup();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::LogicalDrive& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
