#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadExpandRebuildInfo : public Schema::VisitorLogicalDrive,
                              public Core::DeviceOperation {
public:
    ReadExpandRebuildInfo();

    Core::OperationReturn visit(Schema::LogicalDrive& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
