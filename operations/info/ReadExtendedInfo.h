#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class ReadExtendedInfo : public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorNonVeltraPhysicalDrive,
                         public Core::DeviceOperation {
public:
    ReadExtendedInfo();

    Core::OperationReturn visit(Schema::PhysicalDrive& device) override;
    Core::OperationReturn visit(Schema::NonVeltraPhysicalDrive& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
