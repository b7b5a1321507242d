#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverTapeDrive : public Schema::VisitorArrayController,
                          public Schema::VisitorDriveCage,
                          public Core::DeviceOperation {
public:
    DiscoverTapeDrive();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::DriveCage& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
