#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadPhysicalDriveInfo : public Schema::VisitorPhysicalDrive,
                              public Core::DeviceOperation {
public:
    ReadPhysicalDriveInfo();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::PhysicalDrive& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
