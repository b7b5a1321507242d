#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadLogicalDriveInfo : public Schema::VisitorLogicalDrive,
                             public Core::DeviceOperation {
public:
    ReadLogicalDriveInfo();

    Core::OperationReturn visit(Schema::LogicalDrive& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
